// The flow editor on a large world flow: 1,000 and 10,000 nodes in a chain
// of connectors. Measures showing the flow on the canvas (RebuildCanvas), the
// unsaved-changes check that Exit runs, and Save Flow (the flow script
// written and the project package rewritten). Needs a display; run by hand:
//   xvfb-run -a build/tests/lawmaker_benchmark
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <wx/app.h>
#include <wx/init.h>

#include "editor/LawMaker.h"
#include "engine/EngineRoot.h"
#include "engine/MapManager.h"
#include "engine/flow/FlowManager.h"
#include "engine/flow/FlowSchema.h"
#include "tests/support/TestRoot.h"
#include "workspace/wxWorkspaceView.h"

using Torvane_Labs::LawMaker;

namespace {

const char* const kKinds[] = {"Switch.vfn", "Delay.vfn", "Function.vfn", "Variable.vfn", "TipTop.vfn"};

LawMaker* g_LawMaker = nullptr;

// The engine's log lines stay out of the figures.
class Quiet {
 public:
  Quiet() : m_Console(std::cout.rdbuf(m_Sink.rdbuf())) {}
  ~Quiet() { std::cout.rdbuf(m_Console); }

 private:
  std::ostringstream m_Sink;
  std::streambuf* m_Console;
};

// The world flow holds `count` nodes, node i feeding node i + 1, on a grid.
FlowSchema& WorldFlowOf(int count) {
  static int filled = -1;
  FlowSchema& flow = *g_EngineRoot->m_FlowManager->m_WorldFlow;
  if (filled == count) return flow;
  flow.m_Nodes.clear();
  flow.m_Connectors.clear();
  flow.m_CurrentId = 1;
  FlowNode* previous = nullptr;
  for (int i = 0; i < count; ++i) {
    auto* node = new FlowNode(flow.m_CurrentId, 1, 3, 2, kKinds[i % 5], (i % 100) * 300, (i / 100) * 250);
    ++flow.m_CurrentId;
    node->m_Comment = "node " + std::to_string(i);
    flow.AddNode(node);
    if (previous) {
      auto* connector = new FlowConnector();
      connector->m_OutNodeUID = previous->m_UID;
      connector->m_InNodeUID = node->m_UID;
      flow.AddConnector(connector);
    }
    previous = node;
  }
  filled = count;
  Quiet quiet;
  g_EngineRoot->m_FlowManager->m_CurrentFlow = &flow;
  g_LawMaker->RebuildCanvas();
  // Filled here, the flow stands for one just read: nothing of it is unsaved.
  g_LawMaker->MarkSaved(&flow);
  return flow;
}

void BM_RebuildCanvas(benchmark::State& state) {
  WorldFlowOf(static_cast<int>(state.range(0)));
  for (auto _ : state) g_LawMaker->RebuildCanvas();
  state.counters["items"] = static_cast<double>(g_LawMaker->m_WorkspaceView->m_Items.size());
}
BENCHMARK(BM_RebuildCanvas)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_UnsavedChangesCheck(benchmark::State& state) {
  WorldFlowOf(static_cast<int>(state.range(0)));
  bool changed = true;
  for (auto _ : state) changed = g_LawMaker->HasUnsavedFlowChanges();
  if (changed) state.SkipWithError("the flow counts as changed");
}
BENCHMARK(BM_UnsavedChangesCheck)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SaveFlow(benchmark::State& state) {
  WorldFlowOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Quiet quiet;
    g_LawMaker->OnSaveFlowSchema();
  }
  if (g_LawMaker->HasUnsavedFlowChanges()) state.SkipWithError("the flow was not saved");
}
BENCHMARK(BM_SaveFlow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  auto root = std::make_unique<TestRoot>();
  std::string console;
  root->StartEngine({}, &console);
  wxApp::SetInstance(new wxApp());
  if (!wxEntryStart(argc, argv)) return 2;
  wxTheApp->CallOnInit();
  {
    Quiet quiet;
    g_LawMaker = new LawMaker(nullptr, 50, "LawMaker", wxDefaultPosition, wxDefaultSize, 0);
    g_EngineRoot->m_LawMaker = g_LawMaker;
    MapManager& maps = *g_EngineRoot->m_MapManager;
    if (!maps.CreateNewProject("Bench") || !maps.OpenProject("Bench")) return 2;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
