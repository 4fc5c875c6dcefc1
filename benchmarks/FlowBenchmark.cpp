// The flow interpreter's tick and the flow script on large flows.
//   build/benchmarks/FlowBenchmark
//   build/benchmarks/FlowBenchmark --benchmark_filter='Versus|RoundTrip|Parser'
// The "Versus" benchmarks time the engine's work and pugixml doing the same
// in one loop, in turns (each goes first in every other iteration), and give
// the ratio of the two times as the counter "engine/pugixml".
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/Conversions.h"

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

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The flow's script as a hand or another program may leave it: with an XML
// declaration and a comment in front (still read straight from the text),
// or with each line ended by a carriage return and a line feed as well
// (read only through the XML parser).
std::string EditedScript(FlowSchema* flow, const std::string& folder, bool crlf) {
  WriteFlowScript(flow, folder);
  std::string script = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- saved by hand -->\n" +
                       ReadWhole(folder + "/Bench.v_scene.v_flow");
  if (!crlf) return script;
  std::string ended;
  ended.reserve(script.size() + script.size() / 16);
  for (const char c : script) {
    if (c == '\n') ended += '\r';
    ended += c;
  }
  return ended;
}

void BM_ReadFlowScriptThroughTheParser(benchmark::State& state) {
  FlowSchema* flow = MakeFlow(static_cast<int>(state.range(0)), true);
  const std::string folder = ScriptFolder();
  const std::string script = EditedScript(flow, folder, true);
  for (auto _ : state) {
    FlowSchema* read = ReadFlowScript(script);
    benchmark::DoNotOptimize(read);
    state.PauseTiming();
    if (!read) state.SkipWithError("the flow was not read");
    if (read) Discard(read);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadFlowScriptThroughTheParser)->Arg(10000)->Unit(benchmark::kMillisecond);

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs `a` and `b` once in every iteration, `a` first in every other one and
// `b` first in the rest: neither always finds the caches and the memory as
// the other left them.
void Alternately(benchmark::State& state, const std::function<void()>& a, const std::function<void()>& b) {
  bool aFirst = true;
  for (auto _ : state) {
    if (aFirst) {
      a();
      b();
    } else {
      b();
      a();
    }
    aFirst = !aFirst;
  }
}

// The engine's read of the script against pugixml's bare parse of it, as the
// ratio "engine/pugixml", with the engine's time per node in microseconds
// (to compare across sizes: a larger script should cost no more per node).
void ReadVersusPugixml(benchmark::State& state, const std::string& script) {
  double engine = 0.0, pugixml = 0.0;
  Alternately(
      state,
      [&] {
        pugixml += Seconds([&] {
          pugi::xml_document document;
          benchmark::DoNotOptimize(document.load_buffer(script.data(), script.size()));
        });
      },
      [&] {
        FlowSchema* read = nullptr;
        engine += Seconds([&] { read = ReadFlowScript(script); });
        if (!read) state.SkipWithError("the flow was not read");
        if (read) Discard(read);
      });
  state.counters["engine/pugixml"] = engine / pugixml;
  state.counters["engine_us_per_node"] = engine * 1e6 / static_cast<double>(state.iterations() * state.range(0));
  state.counters["bytes"] = static_cast<double>(script.size());
}

void BM_ReadFlowScriptVersusPugixml(benchmark::State& state) {
  FlowSchema* flow = MakeFlow(static_cast<int>(state.range(0)), true);
  const std::string folder = ScriptFolder();
  WriteFlowScript(flow, folder);
  ReadVersusPugixml(state, ReadWhole(folder + "/Bench.v_scene.v_flow"));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadFlowScriptVersusPugixml)->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_ReadFlowScriptWithDeclarationAndCommentVersusPugixml(benchmark::State& state) {
  FlowSchema* flow = MakeFlow(static_cast<int>(state.range(0)), true);
  const std::string folder = ScriptFolder();
  ReadVersusPugixml(state, EditedScript(flow, folder, false));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadFlowScriptWithDeclarationAndCommentVersusPugixml)
    ->Arg(10000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFlowScriptWithDeclarationAndCommentVersusPugixml)
    ->Arg(100000)
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

void BM_ReadFlowScriptThroughTheParserVersusPugixml(benchmark::State& state) {
  FlowSchema* flow = MakeFlow(static_cast<int>(state.range(0)), true);
  const std::string folder = ScriptFolder();
  ReadVersusPugixml(state, EditedScript(flow, folder, true));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadFlowScriptThroughTheParserVersusPugixml)->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFlowScriptThroughTheParserVersusPugixml)->Arg(100000)->Iterations(6)->Unit(benchmark::kMillisecond);

// pugixml builds the same elements with the same values and saves them.
void SaveWithPugixml(FlowSchema* flow, const std::string& path) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Velmoran_Game_Engine_2-_FlowXMLScript");
  const auto value = [](pugi::xml_node parent, const char* name, const std::string& text) {
    parent.append_child(name).append_child(pugi::node_pcdata).set_value(text.c_str());
  };
  pugi::xml_node header = root.append_child("Script_Proportions");
  value(header, "file_base_name", flow->m_BaseName);
  value(header, "file_extension", flow->m_Extension);
  value(header, "flow_schema_UID", flow->m_UID);
  value(header, "schema_pos_x", IntToText(flow->m_ViewX));
  value(header, "schema_pos_y", IntToText(flow->m_ViewY));
  value(header, "schema_pos_z", FloatToText(flow->m_Zoom));
  value(header, "current_id", IntToText(flow->m_CurrentId));
  value(header, "enable_flow", BoolToText(flow->m_Enabled));
  value(header, "flow_flag", flow->m_Flag);
  value(header, "flow_comment", flow->m_Comment);
  value(header, "Script_Proportions-END", "Script_Proportions-END");
  root.append_child("Nodes");
  static const char* const kFloats[] = {"float_value_1", "float_value_2", "float_value_3",
                                        "float_value_4", "float_value_5", "float_value_6"};
  for (const auto& [uid, node] : flow->m_Nodes) {
    pugi::xml_node group = root.append_child("FlowXMLScript-Node");
    value(group, "FlowNode_UID", node->m_UID);
    value(group, "flow_node_class", IntToText(node->m_Class));
    value(group, "flow_node_type", node->m_Type);
    value(group, "flow_node_pos_x", IntToText(node->m_PosX));
    value(group, "flow_node_pos_y", IntToText(node->m_PosY));
    const float floats[] = {node->float_value_1, node->float_value_2, node->float_value_3,
                            node->float_value_4, node->float_value_5, node->float_value_6};
    for (int i = 0; i < 6; ++i) value(group, kFloats[i], FloatToText(floats[i]));
    value(group, "bool_value_1", BoolToText(node->bool_value_1));
    value(group, "bool_value_2", BoolToText(node->bool_value_2));
    value(group, "bool_value_3", BoolToText(node->bool_value_3));
    value(group, "str_value_1", node->str_value_1);
    value(group, "str_value_2", node->str_value_2);
    value(group, "str_value_3", node->str_value_3);
    value(group, "enable_flow_node", BoolToText(node->m_Enabled));
    value(group, "flow_node_comment", node->m_Comment);
    value(group, "flow_node_flag", node->m_Flag);
    value(group, "FlowXMLScript-Node-END", "FlowXMLScript-Node-END");
  }
  root.append_child("Connectors");
  for (const auto& [uid, connector] : flow->m_Connectors) {
    pugi::xml_node group = root.append_child("FlowXMLScript-Connector");
    value(group, "FlowConnector_UID", connector->m_UID);
    value(group, "out_port_FlowNode_UID", connector->m_OutNodeUID);
    value(group, "out_port_id", IntToText(connector->m_OutPortId));
    value(group, "in_port_FlowNode_UID", connector->m_InNodeUID);
    value(group, "in_port_id", IntToText(connector->m_InPortId));
    value(group, "FlowXMLScript-Connector-END", "FlowXMLScript-Connector-END");
  }
  document.save_file(path.c_str(), "\t", pugi::format_indent | pugi::format_no_declaration);
}

// The engine's writer makes its file durable (fsync) before it replaces the
// old one; pugixml's save does not. On a journalling file system the engine's
// fsync also waits for the pugixml file written just before it, so the ratio
// is given twice: against pugixml's save alone, and against the same save
// made durable too.
void BM_WriteFlowScriptVersusPugixml(benchmark::State& state) {
  FlowSchema* flow = MakeFlow(static_cast<int>(state.range(0)), true);
  const std::string folder = ScriptFolder();
  const std::string reference = folder + "/Pugixml.v_flow";
  double engine = 0.0, pugixml = 0.0, durable = 0.0;
  Alternately(
      state,
      [&] {
        const double saved = Seconds([&] { SaveWithPugixml(flow, reference); });
        const double synced = Seconds([&] {
          const int file = ::open(reference.c_str(), O_RDONLY);
          if (file >= 0) {
            ::fsync(file);
            ::close(file);
          }
        });
        pugixml += saved;
        durable += saved + synced;
      },
      [&] { engine += Seconds([&] { benchmark::DoNotOptimize(WriteFlowScript(flow, folder)); }); });
  state.counters["engine/pugixml"] = engine / pugixml;
  state.counters["engine/durable_pugixml"] = engine / durable;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteFlowScriptVersusPugixml)->Arg(10000)->Unit(benchmark::kMillisecond);

// A flow as the editor makes it: node UIDs of the flow's id and a UUID, a
// connector from each node to the next, every other value as a new node has
// it. Written and read back whole; the script's size is the counter "MB".
void BM_FlowRoundTrip(benchmark::State& state) {
  const int nodes = static_cast<int>(state.range(0));
  auto* flow = new FlowSchema("Application.v_world");
  FlowBuilder build(*flow);
  FlowNode* previous = nullptr;
  for (int i = 0; i < nodes; ++i) {
    FlowNode* node = build.Node(std::to_string(flow->m_CurrentId++) + "." + NewUidText(), "ChainSlot.vfn");
    node->m_PosX = 100 + (i % 1000) * 180;
    node->m_PosY = 100 + (i / 1000) * 120;
    if (previous) build.Connect(NewUidText(), previous, 0, node, 0);
    previous = node;
  }
  const std::string folder = ScriptFolder();
  double bytes = 0.0;
  for (auto _ : state) {
    if (!WriteFlowScript(flow, folder)) state.SkipWithError("the flow was not written");
    const std::string script = ReadWhole(folder + "/Application.v_world.v_flow");
    bytes = static_cast<double>(script.size());
    FlowSchema* read = ReadFlowScript(script);
    if (!read || read->m_Nodes.size() != flow->m_Nodes.size()) state.SkipWithError("the flow did not read back");
    if (read) Discard(read);
  }
  state.counters["MB"] = bytes / 1e6;
  Discard(flow);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FlowRoundTrip)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
