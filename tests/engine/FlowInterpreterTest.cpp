/*
 * Builds flow graphs with FlowBuilder and drives them through FlowNode::Activate,
 * FlowManager::DispatchEvent and Update, and EngineClock::Tick. A probe logs its name when it is
 * activated, so each expected line list, read back through the fixture's Logged(), is the exact
 * firing order. The fixture's millisecond clock (m_Now) times Delay nodes, ScriptedPrompt collects
 * message boxes, and hooks catch background colours and process ends. A graph must be Link()ed
 * after building and before it is activated. Flows ticked by the manager must first be added and
 * the manager's m_Running set.
 */
#include <gtest/gtest.h>

#include "engine/ConfigurationManager.h"
#include "engine/EngineClock.h"
#include "tests/engine/FlowFixture.h"

namespace {

using Lines = std::vector<std::string>;

class FlowInterpreterTest : public FlowFixture {
 protected:
  // A node of the kind with a probe "o0" ... "o4" on each of its outputs.
  FlowNode* NodeWithProbes(const std::string& kind) {
    // Output ports 0 to 4 each get their own probe, so every output the kind fires shows up by
    // name, and a missing name means that output never fired.
    FlowNode* node = m_Build.Node("n", kind);
    for (std::uint16_t port = 0; port < 5; ++port) {
      const std::string name = "o" + std::to_string(port);
      m_Build.Connect("c" + std::to_string(port), node, port, m_Build.Probe(name), 0);
    }
    return node;
  }
};

struct KindCase {
  friend void PrintTo(const KindCase& c, std::ostream* os) { *os << c.kind << ":" << c.input; }
  const char* kind;
  std::uint16_t input;
  // Probe names in firing order; an empty list means the node fires nothing.
  Lines fired;
};

class NodeKinds : public FlowInterpreterTest, public testing::WithParamInterface<KindCase> {};

// One input fires on a lone node. Switch maps input n to output n, TipTop fires output 1 before
// output 0 on input 0, and Delay fires output 0 on either input. Function, with input 0, fires
// output 0, while Variable, Group and the event kinds fire nothing when activated directly.
TEST_P(NodeKinds, FireTheirOutputsInOrder) {
  const KindCase& c = GetParam();
  FlowNode* node = NodeWithProbes(c.kind);
  m_Flow.Link();
  node->Activate(c.input);
  EXPECT_EQ(Logged(), c.fired) << c.kind << " on input " << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, NodeKinds,
    testing::Values(KindCase{"Switch.vfn", 0, {"o0"}}, KindCase{"Switch.vfn", 1, {"o1"}},
                    KindCase{"Switch.vfn", 2, {}},  // output 2 never carries a firing
                    KindCase{"DoubleSwitch.vfn", 0, {}}, KindCase{"DoubleSwitch.vfn", 1, {}},
                    KindCase{"Delay.vfn", 0, {"o0"}}, KindCase{"Delay.vfn", 1, {"o0"}},
                    KindCase{"TipTop.vfn", 0, {"o1", "o0"}}, KindCase{"TipTop.vfn", 1, {"o0"}},
                    KindCase{"ChainSlot.vfn", 0, {"o0"}}, KindCase{"ChainSlot.vfn", 3, {"o0"}},
                    KindCase{"Function.vfn", 0, {"o0"}},  // a new Function (1.0) has no command
                    KindCase{"Function.vfn", 1, {}}, KindCase{"Variable.vfn", 0, {}},
                    KindCase{"Group.vfn", 0, {}}, KindCase{"OnEXE.vfn", 0, {}}, KindCase{"OnUpdate.vfn", 0, {}}),
    [](const testing::TestParamInfo<KindCase>& info) {
      const std::string kind = info.param.kind;
      // Gives names such as Switch_Input1, built from the kind up to its first dot plus the input,
      // which keeps each instance name unique and free of dots.
      return kind.substr(0, kind.find('.')) + "_Input" + std::to_string(info.param.input);
    });

struct ConditionCase {
  // As "a1b-:0": each operand's value or "-" for none, then the input.
  friend void PrintTo(const ConditionCase& c, std::ostream* os) {
    *os << "a" << (c.hasA ? (c.a ? "1" : "0") : "-") << "b" << (c.hasB ? (c.b ? "1" : "0") : "-") << ":" << c.input;
  }
  // hasA and hasB say whether a Variable node is wired to port 3 or port 4; a and b are the
  // bool_value_1 those nodes hold.
  bool hasA, a, hasB, b;
  std::uint16_t input;
  Lines fired;
};

class Conditions : public FlowInterpreterTest, public testing::WithParamInterface<ConditionCase> {};

// Equal operands fire output 1 and then output 0, different ones fire output 2, and a missing
// operand fires nothing. The last case fires input 7 and behaves like input 0, so the input number
// is not consulted.
TEST_P(Conditions, CompareTheirOperandsAtOutputsThreeAndFour) {
  const ConditionCase& c = GetParam();
  FlowNode* node = m_Build.Node("n", "Condition.vfn");
  for (std::uint16_t port = 0; port < 3; ++port) {
    m_Build.Connect("c" + std::to_string(port), node, port, m_Build.Probe("o" + std::to_string(port)), 0);
  }
  if (c.hasA) m_Build.Connect("c3", node, 3, m_Build.Variable("a"), 0);
  if (c.hasB) m_Build.Connect("c4", node, 4, m_Build.Variable("b"), 0);
  if (c.hasA) m_Flow.FindNode("a")->bool_value_1 = c.a;
  if (c.hasB) m_Flow.FindNode("b")->bool_value_1 = c.b;
  m_Flow.Link();
  node->Activate(c.input);
  EXPECT_EQ(Logged(), c.fired);
}

INSTANTIATE_TEST_SUITE_P(Operands, Conditions,
                         testing::Values(ConditionCase{true, false, true, false, 0, {"o1", "o0"}},
                                         ConditionCase{true, true, true, true, 0, {"o1", "o0"}},
                                         ConditionCase{true, true, true, false, 0, {"o2"}},
                                         ConditionCase{true, false, true, true, 0, {"o2"}},
                                         ConditionCase{false, false, true, false, 0, {}},
                                         ConditionCase{true, false, false, false, 0, {}},
                                         ConditionCase{true, false, true, false, 7, {"o1", "o0"}}));

TEST_F(FlowInterpreterTest, ConnectorsOfOneOutputFireInUidOrderOncePerConnector) {
  FlowNode* sw = m_Build.Node("s", "Switch.vfn");
  FlowNode* a = m_Build.Probe("A");
  FlowNode* b = m_Build.Probe("B");
  m_Build.Connect("c2", sw, 0, a, 0);
  m_Build.Connect("c1", sw, 0, b, 0);
  m_Build.Connect("c3", sw, 0, a, 0);  // the same node a second time
  m_Flow.Link();
  sw->Activate(0);
  // Connectors of one output run in UID order, not in the order they were added: c1 (to B) runs
  // before c2 and c3 (both to A), and two connectors to the same node activate it twice.
  EXPECT_EQ(Logged(), (Lines{"B", "A", "A"}));
}

TEST_F(FlowInterpreterTest, DisabledNodesNeitherFireNorAreActivatedNorGiveData) {
  FlowNode* sw = m_Build.Node("s", "Switch.vfn");
  FlowNode* off = m_Build.Probe("off");
  m_Build.Connect("c1", sw, 0, off, 0);
  m_Build.Connect("c2", sw, 0, m_Build.Probe("on"), 0);
  off->m_Enabled = false;
  m_Flow.Link();
  // A disabled target is skipped while its sibling still runs; below, a disabled source fires
  // nothing at all.
  sw->Activate(0);
  EXPECT_EQ(Logged(), (Lines{"on"}));

  sw->m_Enabled = false;
  sw->Activate(0);
  EXPECT_EQ(Logged(), Lines{});

  // A disabled value node is not found at its port: the command is skipped.
  FlowNode* probe = m_Flow.FindNode("p.on");
  // "v.on" is the value node of the "on" probe; once it is disabled, the probe's log command finds
  // no value and logs nothing.
  m_Flow.FindNode("v.on")->m_Enabled = false;
  probe->Activate(0);
  EXPECT_EQ(Logged(), Lines{});
}

TEST_F(FlowInterpreterTest, EventsReachOnlyTheirOwnKindInRunningEnabledFlows) {
  FlowSchema* a = m_Manager->CreateFlow("A");
  FlowSchema* b = m_Manager->CreateFlow("B");
  FlowBuilder inA(*a), inB(*b);
  inA.Connect("c", inA.Node("e", "OnEXE.vfn"), 0, inA.Probe("exe A"), 0);
  inA.Connect("u", inA.Node("u", "OnUpdate.vfn"), 0, inA.Probe("update A"), 0);
  inB.Connect("c", inB.Node("e", "OnEXE.vfn"), 0, inB.Probe("exe B"), 0);
  inB.Connect("u", inB.Node("u", "OnUpdate.vfn"), 0, inB.Probe("update B"), 0);
  m_Manager->LinkAll();

  // m_Running is still 0, so neither the event nor the update reaches any node.
  m_Manager->DispatchEvent("OnEXE.vfn");  // not running yet
  m_Manager->Update(1.0);
  EXPECT_EQ(Logged(), Lines{});

  m_Manager->m_Running = 1;
  m_Manager->DispatchEvent("OnEXE.vfn");
  EXPECT_EQ(Logged(), (Lines{"exe A", "exe B"}));
  m_Manager->Update(1.0);
  EXPECT_EQ(Logged(), (Lines{"update A", "update B"}));
  // An event only reaches nodes whose kind equals the event name, so a Switch kind starts nothing.
  m_Manager->DispatchEvent("Switch.vfn");
  EXPECT_EQ(Logged(), Lines{});

  // Disabling the whole flow A, or only B's OnEXE node, leaves B's OnUpdate node ticking.
  a->m_Enabled = false;
  b->FindNode("e")->m_Enabled = false;
  m_Manager->DispatchEvent("OnEXE.vfn");
  m_Manager->Update(1.0);
  EXPECT_EQ(Logged(), (Lines{"update B"}));

  // With m_Blocked set, Update runs no flow, even though both are running.
  m_Manager->m_Blocked = 1;
  m_Manager->Update(1.0);
  EXPECT_EQ(Logged(), Lines{});
}

TEST_F(FlowInterpreterTest, DelayTimesOnTheMonotonicClock) {
  FlowNode* delay = m_Build.Node("d", "Delay.vfn");
  FlowNode* time = m_Build.Variable("t");
  time->float_value_1 = 1000.0f;
  m_Build.Connect("c0", delay, 0, m_Build.Probe("started"), 0);
  m_Build.Connect("c1", delay, 1, m_Build.Probe("done"), 0);
  m_Build.Connect("c2", delay, 2, time, 0);
  m_Flow.Link();
  m_Manager->AddFlow(&m_Flow);
  m_Manager->m_Running = 1;

  // The timer starts at 100 with a time of 1000 from the Variable at port 2, so output 1 fires
  // only once more than 1000 ms have passed: 1100 still waits, 1100.5 fires, and m_Elapsed stays
  // at 1100.5 - 100 = 1000.5 afterwards.
  m_Now = 100.0;
  delay->Activate(0);
  EXPECT_TRUE(delay->m_Waiting);
  EXPECT_EQ(Logged(), (Lines{"started"}));

  struct Step {
    double now;
    Lines fired;
    bool waiting;
  };
  const Step steps[] = {
      {600.0, {}, true},
      {1100.0, {}, true},  // exactly the delay time: still waiting
      {1100.5, {"done"}, false},
      {5000.0, {}, false},
  };
  for (const Step& s : steps) {
    m_Now = s.now;
    m_Manager->Update(1.0);
    EXPECT_EQ(Logged(), s.fired) << "at " << s.now;
    EXPECT_EQ(delay->m_Waiting, s.waiting) << "at " << s.now;
  }
  EXPECT_DOUBLE_EQ(delay->m_Elapsed, 1000.5);

  // Started again while waiting: the time runs anew from the second start.
  m_Now = 6000.0;
  delay->Activate(0);
  m_Now = 6800.0;
  // Restarting at 6800 resets the timer: 7700 is only 900 ms later and fires nothing, 7801 is 1001
  // ms later and fires. A timer from the 6000 start would already have fired at 7700.
  delay->Activate(0);
  // Discards the two "started" lines from the restarts.
  Logged();
  m_Now = 7700.0;
  m_Manager->Update(1.0);
  EXPECT_EQ(Logged(), Lines{});
  m_Now = 7801.0;
  m_Manager->Update(1.0);
  EXPECT_EQ(Logged(), (Lines{"done"}));

  // Input 1 passes the firing on without starting the timer.
  delay->Activate(1);
  EXPECT_FALSE(delay->m_Waiting);
  EXPECT_EQ(Logged(), (Lines{"started"}));
}

TEST_F(FlowInterpreterTest, DelayWithoutATimeNodeWaitsOn) {
  FlowNode* delay = m_Build.Node("d", "Delay.vfn");
  m_Build.Connect("c1", delay, 1, m_Build.Probe("done"), 0);
  m_Flow.Link();
  delay->Activate(0);
  m_Now = 1e9;
  // With no time node at port 2, the delay never ends, even 1e9 ms later.
  m_Flow.UpdateNodes();
  EXPECT_TRUE(delay->m_Waiting);
  EXPECT_EQ(Logged(), Lines{});
}

TEST_F(FlowInterpreterTest, WithinAFlowDelaysRunBeforeTheUpdateEventAndDisabledFlowsNotAtAll) {
  // The event node sorts first: order comes from the tick, not from the UIDs.
  m_Build.Connect("c1", m_Build.Node("a", "OnUpdate.vfn"), 0, m_Build.Probe("update"), 0);
  FlowNode* delay = m_Build.Node("z", "Delay.vfn");
  m_Build.Connect("c2", delay, 1, m_Build.Probe("delay"), 0);
  m_Build.Connect("c3", delay, 2, m_Build.Variable("t"), 0);
  m_Flow.FindNode("t")->float_value_1 = 10.0f;
  m_Flow.Link();
  m_Manager->AddFlow(&m_Flow);
  m_Manager->m_Running = 1;
  delay->Activate(0);
  m_Now = 50.0;

  m_Flow.m_Enabled = false;
  m_Manager->Update(1.0);
  EXPECT_EQ(Logged(), Lines{});
  EXPECT_TRUE(delay->m_Waiting);

  m_Flow.m_Enabled = true;
  m_Manager->Update(1.0);
  // m_Now is 50, past the 10 ms delay, so once the flow is enabled again the due Delay fires
  // before the OnUpdate event, although "a" sorts before "z". While the flow was disabled, the
  // delay was not even checked.
  EXPECT_EQ(Logged(), (Lines{"delay", "update"}));
}

TEST_F(FlowInterpreterTest, TheClockTicksTheFlowsOnlyWhileItRuns) {
  m_Build.Connect("c", m_Build.Node("u", "OnUpdate.vfn"), 0, m_Build.Probe("tick"), 0);
  m_Manager->AddFlow(&m_Flow);
  m_Manager->m_Running = 1;
  EngineClock& clock = *m_Engine->m_Clock;
  clock.Tick();
  Logged();

  // Before this, the flow is not linked; the calls to Logged() drop whatever came before, so only
  // the last tick is asserted.
  clock.CompileFlowGraph();  // links the flow
  clock.Tick();              // the clock itself is not running
  Logged();
  clock.m_Running = 1;
  clock.Tick();
  EXPECT_EQ(Logged(), (Lines{"tick"}));
}

class FunctionCommands : public FlowInterpreterTest {
 protected:
  // A Function node with the command, its value node at output 3 and a probe
  // on output 0.
  FlowNode* Function(float code, bool withValue = true) {
    FlowNode* function = m_Build.Node("f", "Function.vfn");
    // The command number sits in float_value_1; value node v at port 3 holds the text "hello flow"
    // that commands read, or the place they write to.
    function->float_value_1 = code;
    m_Build.Connect("c0", function, 0, m_Build.Probe("after"), 0);
    if (withValue) {
      m_Value = m_Build.Variable("v");
      m_Value->str_value_1 = "hello flow";
      m_Build.Connect("c3", function, 3, m_Value, 0);
    }
    m_Flow.Link();
    return function;
  }
  FlowNode* m_Value = nullptr;
};

TEST_F(FunctionCommands, StoreTheRunModeInTheValueNode) {
  m_Engine->m_RunMode = "-game";
  // Command 101 writes the engine's m_RunMode into the value node's str_value_1, then fires output
  // 0.
  Function(101.0f)->Activate(0);
  EXPECT_EQ(m_Value->str_value_1, "-game");
  EXPECT_EQ(Logged(), (Lines{"after"}));
}

TEST_F(FunctionCommands, ShowTheTextInAMessageBox) {
  // Command 300 shows the value node's text in a message box captioned "Message", then fires
  // output 0.
  Function(300.0f)->Activate(0);
  ASSERT_EQ(m_Prompt.m_Messages.size(), 1u);
  EXPECT_EQ(m_Prompt.m_Messages[0].text, "hello flow");
  EXPECT_EQ(m_Prompt.m_Messages[0].caption, "Message");
  EXPECT_EQ(Logged(), (Lines{"after"}));
}

TEST_F(FunctionCommands, LogTheText) {
  Function(301.0f)->Activate(0);
  // Command 301 logs the value node's text before output 0 fires.
  EXPECT_EQ(Logged(), (Lines{"hello flow", "after"}));
}

TEST_F(FunctionCommands, SetTheBackgroundColourThroughTheViews) {
  std::vector<float> colour;
  RenderManager* seen = nullptr;
  RenderManager::SetBackgroundColourHook([&](RenderManager& manager, float r, float g, float b, float a) {
    seen = &manager;
    colour = {r, g, b, a};
  });
  // Command 1001 passes float_value_3 to float_value_6 of the value node as r, g, b, a to the
  // engine's RenderManager, unscaled, so 255 stays 255.
  FlowNode* function = Function(1001.0f);
  m_Value->float_value_1 = 9.0f;  // not a colour component
  m_Value->float_value_3 = 255.0f;
  m_Value->float_value_4 = 10.5f;
  m_Value->float_value_5 = 0.0f;
  m_Value->float_value_6 = 128.0f;
  function->Activate(0);
  EXPECT_EQ(seen, m_Engine->m_RenderManager);
  EXPECT_EQ(colour, (std::vector<float>{255.0f, 10.5f, 0.0f, 128.0f}));
  EXPECT_EQ(Logged(), (Lines{"after"}));
}

TEST_F(FunctionCommands, WithoutAValueNodeOrAKnownCodeOnlyFireOutputZero) {
  for (float code : {300.0f, 301.0f, 5.0f}) {
    SCOPED_TRACE(code);
    // Clearing the maps lets Function build a fresh graph with the same UIDs for each code.
    m_Flow.m_Nodes.clear();
    m_Flow.m_Connectors.clear();
    // Codes 300 and 301 without a value node, and the unknown code 5 with one, all just fire
    // output 0 and show no message box.
    Function(code, /*withValue=*/code == 5.0f)->Activate(0);
    EXPECT_EQ(Logged(), (Lines{"after"}));
  }
  EXPECT_TRUE(m_Prompt.m_Messages.empty());
}

TEST_F(FunctionCommands, EndTheGameAtOnce) {
  m_Engine->m_ConfigurationManager->m_RunMode = "-game";
  std::vector<int> codes;
  Platform::SetProcessEndHandler([&](int code) { codes.push_back(code); });
  // In -game, command 100 calls the process end handler with code 0, and output 0 never fires.
  Function(100.0f)->Activate(0);
  EXPECT_EQ(codes, (std::vector<int>{0}));
  EXPECT_EQ(Logged(), Lines{});  // nothing runs after the end
}

TEST_F(FunctionCommands, InTheEditorStopTheSimulationInsteadOfEndingTheProcess) {
  m_Engine->m_ConfigurationManager->m_RunMode = "-editor";
  std::vector<int> codes;
  Platform::SetProcessEndHandler([&](int code) { codes.push_back(code); });
  m_Engine->m_Clock->m_Running = 1;
  m_Manager->m_Running = 1;
  // In -editor, command 100 stops the clock and the flow manager instead, leaves the clock
  // unpaused, and logs the reason with the node and method.
  Function(100.0f)->Activate(0);
  EXPECT_TRUE(codes.empty());
  EXPECT_EQ(m_Engine->m_Clock->m_Running, 0);
  EXPECT_EQ(m_Engine->m_Clock->m_Paused, 0);
  EXPECT_EQ(m_Manager->m_Running, 0);
  EXPECT_EQ(Logged(), (Lines{"The simulation was stopped: the flow ended the game: (Node: f, at "
                             "'FlowNode::ExecuteFunction')"}));
}

TEST_F(FlowInterpreterTest, ACycleIsCutAtTheNodeItReturnsToAndReportedOnce) {
  FlowNode* sw = m_Build.Node("a", "Switch.vfn");
  FlowNode* slot = m_Build.Node("b", "ChainSlot.vfn");
  m_Build.Connect("c1", sw, 0, slot, 0);
  m_Build.Connect("c2", slot, 0, sw, 0);             // back to the switch
  m_Build.Connect("c3", slot, 0, m_Build.Probe("after"), 0);  // the firing carries on
  m_Build.Connect("c4", slot, 0, slot, 0);           // and to itself
  m_Flow.Link();
  // a fires b through c1. b's connectors then run in UID order: c2 returns to a, which is still
  // active, so it is cut and reported; c3 reaches the probe; c4 returns to b itself and is cut
  // too. On the second activation only "after" is logged, because each cut is reported once.
  sw->Activate(0);
  EXPECT_EQ(Logged(), (Lines{"A cycle in the flow was cut: (Node: a, at 'FlowNode::Activate')", "after",
                             "A cycle in the flow was cut: (Node: b, at 'FlowNode::Activate')"}));
  sw->Activate(0);
  EXPECT_EQ(Logged(), (Lines{"after"}));
}


// A node that feeds one of its own inputs: re-entering it through another
// input ends by itself and runs; only re-entering an activation through the
// input it came in by is cut.
struct SelfFeedCase {
  friend void PrintTo(const SelfFeedCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  const char* kind;
  std::uint16_t output, input;  // the connector back into the node
  Lines fired;
};

class SelfFeedingNodes : public FlowInterpreterTest, public testing::WithParamInterface<SelfFeedCase> {};

TEST_P(SelfFeedingNodes, FireAsTheirKindSays) {
  const SelfFeedCase& c = GetParam();
  FlowNode* node = m_Build.Node("n", c.kind);
  for (std::uint16_t port = 0; port < 4; ++port) {
    const std::string id = std::to_string(port);
    m_Build.Connect("c" + id, node, port, m_Build.Probe("o" + id), 0);
  }
  // Its UID sorts right after the probe's connector of the same output.
  m_Build.Connect("c" + std::to_string(c.output) + "s", node, c.output, node, c.input);
  m_Flow.Link();
  // A Switch fed from output 0 back to input 1 fires o0 and then o1, while a loop on output 1
  // never runs from input 0. TipTop's self-feed into input 1 fires o0 before the outer o0; it is
  // cut only when an activation that came in by input 1 feeds input 1 again.
  node->Activate(0);
  EXPECT_EQ(Logged(), c.fired);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, SelfFeedingNodes,
    testing::Values(
        SelfFeedCase{"SwitchOutput0ToInput1", "Switch.vfn", 0, 1, {"o0", "o1"}},
        SelfFeedCase{"SwitchOutput1ToInput0", "Switch.vfn", 1, 0, {"o0"}},
        SelfFeedCase{"SwitchOutput0ToInput0", "Switch.vfn", 0, 0,
                     {"o0", "A cycle in the flow was cut: (Node: n, at 'FlowNode::Activate')"}},
        SelfFeedCase{"TipTopOutput1ToInput1", "TipTop.vfn", 1, 1, {"o1", "o0", "o0"}},
        SelfFeedCase{"TipTopOutput0ToInput1", "TipTop.vfn", 0, 1,
                     {"o1", "o0", "o0", "A cycle in the flow was cut: (Node: n, at 'FlowNode::Activate')"}}),
    [](const testing::TestParamInfo<SelfFeedCase>& info) { return std::string(info.param.name); });

// Chains of ChainSlot nodes: `feeds` connectors from each node to the next,
// started by an "OnUpdate.vfn" node whose first connector goes to a probe.
class FlowChains : public FlowInterpreterTest {
 protected:
  void TearDown() override {
    // The engine keeps its records for good; a test of half a million lets
    // them go.
    for (const auto& [uid, node] : m_Flow.m_Nodes) delete node;
    for (const auto& [uid, connector] : m_Flow.m_Connectors) delete connector;
    FlowInterpreterTest::TearDown();
  }

  // Returns the last slot, already linked, added and running. With feeds of 2, each level
  // activates the next twice, so activations double per level.
  FlowNode* Chain(int nodes, int feeds) {
    FlowNode* previous = m_Build.Node("a.update", "OnUpdate.vfn");
    m_Build.Connect("a.0", previous, 0, m_Build.Probe("tick"), 0);
    for (int i = 0; i < nodes; ++i) {
      const std::string id = std::to_string(i);
      FlowNode* node = m_Build.Node("n" + id, "ChainSlot.vfn");
      // Connector UIDs "c<i>.<feed>" let a test remove a single feed later.
      for (int feed = 0; feed < feeds; ++feed) m_Build.Connect("c" + id + "." + std::to_string(feed), previous, 0, node, 0);
      previous = node;
    }
    m_Flow.Link();
    m_Manager->AddFlow(&m_Flow);
    m_Manager->m_Running = 1;
    return previous;
  }
};

TEST_F(FlowChains, HalfAMillionNodesRunInOneTick) {
  FlowNode* last = Chain(500000, 1);
  // Half a million single activations stay under the one-million budget, so "end" is reached;
  // "tick" comes first because "a.0" sorts before "c0.0".
  m_Build.Connect("z", last, 0, m_Build.Probe("end"), 0);
  m_Flow.Link();
  m_Manager->Update(1.0);
  EXPECT_EQ(Logged(), (Lines{"tick", "end"}));
}

// Each flow has a budget of its own in a tick: the runaway flow is cut (the
// rest of its tick with it), and the flow after it still runs on every tick.
TEST_F(FlowChains, ARunawayFlowIsCutAtItsOwnBudgetAndTheOtherFlowsRunEveryTick) {
  // 24 doubling levels mean 2^24 = 16777216 activations at the last slot, far past the budget, so
  // flow A stops before its second update node logs "A later", while flow B still runs.
  Chain(24, 2);  // 2^24 activations in full
  m_Build.Connect("b.0", m_Build.Node("b.update", "OnUpdate.vfn"), 0, m_Build.Probe("A later"), 0);
  m_Flow.Link();
  FlowSchema* later = m_Manager->CreateFlow("B");
  FlowBuilder inLater(*later);
  inLater.Connect("c", inLater.Node("u", "OnUpdate.vfn"), 0, inLater.Probe("later flow"), 0);
  later->Link();
  const std::string cut = "The rest of the flow's tick was cut: it reached the budget of 1000000 node activations: "
                          "(Flow: A, at 'FlowNode::Activate')";

  m_Manager->Update(1.0);
  EXPECT_EQ(Logged(), (Lines{"tick", cut, "later flow"}));

  // The next tick starts afresh (no activation of the cut one is still held);
  // the cut is told once until the flows are linked again.
  m_Manager->Update(1.0);
  // The cut is reported once; LinkAll below resets that, so it is reported again.
  EXPECT_EQ(Logged(), (Lines{"tick", "later flow"}));
  m_Manager->LinkAll();
  m_Manager->Update(1.0);
  EXPECT_EQ(Logged(), (Lines{"tick", cut, "later flow"}));

  // Without the doubling, both flows run whole.
  m_Flow.RemoveConnector("c0.1");
  // Removing the second feed at every level leaves 24 single activations, well under the budget.
  for (int i = 1; i < 24; ++i) m_Flow.RemoveConnector("c" + std::to_string(i) + ".1");
  m_Manager->LinkAll();
  m_Manager->Update(1.0);
  EXPECT_EQ(Logged(), (Lines{"tick", "A later", "later flow"}));
}

TEST_F(FlowInterpreterTest, ACycleRunningOnEveryTickIsCutEachTimeAndToldOnce) {
  FlowNode* update = m_Build.Node("a", "OnUpdate.vfn");
  FlowNode* first = m_Build.Node("b", "ChainSlot.vfn");
  FlowNode* second = m_Build.Node("c", "ChainSlot.vfn");
  m_Build.Connect("c1", update, 0, first, 0);
  m_Build.Connect("c2", first, 0, second, 0);
  m_Build.Connect("c3", second, 0, first, 0);  // back to the first
  m_Build.Connect("c4", second, 0, m_Build.Probe("after"), 0);
  m_Flow.Link();
  m_Manager->AddFlow(&m_Flow);
  m_Manager->m_Running = 1;
  m_Manager->Update(1.0);
  // Each tick runs a to b to c, then c3 returns to b, which is still active and is cut, and c4
  // reaches the probe. The cut happens on every tick but is reported only on the first.
  EXPECT_EQ(Logged(), (Lines{"A cycle in the flow was cut: (Node: b, at 'FlowNode::Activate')", "after"}));
  for (int tick = 0; tick < 3; ++tick) {
    m_Manager->Update(1.0);
    EXPECT_EQ(Logged(), (Lines{"after"}));
  }
}

}  // namespace
