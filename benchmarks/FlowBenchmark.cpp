// The flow interpreter's tick and the flow script on large flows.
//   build/benchmarks/FlowBenchmark
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/flow/FlowManager.h"
#include "engine/flow/FlowSchema.h"
#include "engine/flow/FlowScript.h"
#include "tests/support/FlowBuilder.h"

namespace {

// Groups of ten nodes, one of them a Delay. A busy group starts from an
// "OnUpdate.vfn" node and runs every node on each tick: Switch, TipTop,
// ChainSlot, the Delay (started anew, its time node at output 2), a Condition
// with its two operands and a Function. An idle group has a ChainSlot instead
// of the event node, and its Delay was started once and waits: a tick touches
// only the Delay.
FlowSchema* MakeFlow(int nodes, bool busy) {
  auto* flow = new FlowSchema("Bench.v_scene");
  FlowBuilder build(*flow);
  for (int g = 0; g < nodes / 10; ++g) {
    const std::string p = "g" + std::to_string(g) + ".";
    FlowNode* entry = build.Node(p + "u", busy ? "OnUpdate.vfn" : "ChainSlot.vfn");
    FlowNode* sw = build.Node(p + "s", "Switch.vfn");
    FlowNode* tip = build.Node(p + "tt", "TipTop.vfn");
    FlowNode* slot = build.Node(p + "cs", "ChainSlot.vfn");
    FlowNode* delay = build.Node(p + "d", "Delay.vfn");
    FlowNode* time = build.Variable(p + "t");
    FlowNode* condition = build.Node(p + "k", "Condition.vfn");
    FlowNode* a = build.Variable(p + "va");
    FlowNode* b = build.Variable(p + "vb");
    FlowNode* function = build.Node(p + "f", "Function.vfn");
    function->float_value_1 = 1.0f;
    time->float_value_1 = busy ? 0.0f : 1e12f;
    build.Connect(p + "c1", entry, 0, sw, 0);
    build.Connect(p + "c2", sw, 0, tip, 0);
    build.Connect(p + "c3", tip, 1, slot, 0);
    build.Connect(p + "c4", slot, 0, delay, 0);
    build.Connect(p + "c5", delay, 2, time, 0);
    build.Connect(p + "c6", tip, 0, condition, 0);
    build.Connect(p + "c7", condition, 3, a, 0);
    build.Connect(p + "c8", condition, 4, b, 0);
    build.Connect(p + "c9", condition, 0, function, 0);
  }
  flow->Link();
  if (!busy) {
    for (const auto& [uid, node] : flow->m_Nodes) {
      if (node->m_Type == "Delay.vfn") node->Activate(0);
    }
  }
  return flow;
}

void Tick(benchmark::State& state, bool busy) {
  FlowManager manager;
  manager.AddFlow(MakeFlow(static_cast<int>(state.range(0)), busy));
  manager.m_Running = 1;
  for (auto _ : state) manager.Update(1.0);
  state.SetItemsProcessed(state.iterations() * state.range(0));  // nodes per second
  // The time of one node: compare it across sizes (a flow too large for the
  // caches costs more per node).
  state.counters["per_node"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TickBusy(benchmark::State& state) { Tick(state, true); }
void BM_TickIdleDelays(benchmark::State& state) { Tick(state, false); }
BENCHMARK(BM_TickBusy)->Arg(1000)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickIdleDelays)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The engine keeps its flows for good; the benchmark reads many and lets
// each go again.
void Discard(FlowSchema* flow) {
  for (const auto& [uid, node] : flow->m_Nodes) delete node;
  for (const auto& [uid, connector] : flow->m_Connectors) delete connector;
  delete flow;
}

// A chain of ChainSlot nodes behind an "OnUpdate.vfn" node, each node reached
// from the one before by `feeds` connectors. With one connector a tick runs
// every node once, however long the chain; with two, each node runs twice
// as often as the one before, so a tick of a 24-node chain would run 2^24
// activations and stops at the flow's work budget for the tick.
FlowSchema* MakeChain(int nodes, int feeds) {
  auto* flow = new FlowSchema("Chain.v_scene");
  FlowBuilder build(*flow);
  FlowNode* previous = build.Node("u", "OnUpdate.vfn");
  for (int i = 0; i < nodes; ++i) {
    const std::string id = std::to_string(i);
    FlowNode* node = build.Node("n" + id, "ChainSlot.vfn");
    for (int feed = 0; feed < feeds; ++feed) build.Connect("c" + id + "." + std::to_string(feed), previous, 0, node, 0);
    previous = node;
  }
  flow->Link();
  return flow;
}

void ChainTick(benchmark::State& state, int feeds) {
  FlowSchema* chain = MakeChain(static_cast<int>(state.range(0)), feeds);
  {
    FlowManager manager;
    manager.AddFlow(chain);
    manager.m_Running = 1;
    for (auto _ : state) manager.Update(1.0);
  }
  Discard(chain);  // half a million nodes for every run of the benchmark would add up
}

void BM_TickChain(benchmark::State& state) { ChainTick(state, 1); }
void BM_TickFanOutChain(benchmark::State& state) { ChainTick(state, 2); }
BENCHMARK(BM_TickChain)->Arg(500000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickFanOutChain)->Arg(24)->Unit(benchmark::kMillisecond);

std::string ScriptFolder() {
  const auto folder = std::filesystem::temp_directory_path() / "velmoran-flow-benchmark";
  std::filesystem::create_directories(folder);
  return folder.string();
}

void BM_WriteFlowScript(benchmark::State& state) {
  FlowSchema* flow = MakeFlow(static_cast<int>(state.range(0)), true);
  const std::string folder = ScriptFolder();
  for (auto _ : state) benchmark::DoNotOptimize(WriteFlowScript(flow, folder));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteFlowScript)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadFlowScript(benchmark::State& state) {
  FlowSchema* flow = MakeFlow(static_cast<int>(state.range(0)), true);
  const std::string folder = ScriptFolder();
  WriteFlowScript(flow, folder);
  std::ifstream in(folder + "/Bench.v_scene.v_flow", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string script = text.str();
  for (auto _ : state) {
    FlowSchema* read = ReadFlowScript(script);
    benchmark::DoNotOptimize(read);
    state.PauseTiming();
    Discard(read);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["bytes"] = static_cast<double>(script.size());
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadFlowScript)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
