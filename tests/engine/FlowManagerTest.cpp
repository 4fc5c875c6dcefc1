/*
 * Checks node and connector records, the link pass and the manager's bookkeeping through the
 * shared fixture. A node takes an id prefix and the defaults of its kind when built, and a schema
 * keeps the first record of a uid. Link() is the step that turns stored connectors into the node
 * links that Activate() follows. FlowLinking wires a switch to a probe whose firing shows up in
 * Logged(), so each test reads the effect of its edits by firing the switch. RemoveItem is checked
 * across every flow the manager holds and its world flow, and CreateFlow and LoadFlow are checked
 * for how they move the current flow.
 */
#include <gtest/gtest.h>

#include "tests/engine/FlowFixture.h"

namespace {

using Lines = std::vector<std::string>;

TEST(FlowRecords, NewNodesTakeTheCurrentIdAsSixteenBitPrefix) {
  // Each id becomes the text before the first dot, and only its low sixteen bits are kept: 65535
  // shows as is, while 65536 wraps to 0.
  const std::pair<int, std::string> cases[] = {{7, "7."}, {8, "8."}, {65535, "65535."}, {65536, "0."}};
  for (const auto& [id, prefix] : cases) {
    FlowNode node(id, 1, 3, 2, "Switch.vfn", 4, 5);
    EXPECT_EQ(node.m_UID.substr(0, prefix.size()), prefix);
    // Exactly 36 characters follow the prefix, the same length CreateFlowConnector gives a whole
    // connector uid.
    EXPECT_EQ(node.m_UID.size(), prefix.size() + 36);
  }
}

TEST(FlowRecords, NewNodesGetTheDefaultsOfTheirKind) {
  struct Case {
    const char* type;
    float f1, f2;
    bool timed;
  };
  // Only Delay is timed, and Group's pair 250 and 100 differs from the others.
  const Case cases[] = {{"Delay.vfn", 0.0f, 0.1f, true},
                        {"Group.vfn", 250.0f, 100.0f, false},
                        {"Condition.vfn", 1.0f, 0.1f, false},
                        {"Function.vfn", 1.0f, 0.1f, false},
                        {"Switch.vfn", 0.1f, 0.1f, false}};
  for (const Case& c : cases) {
    // Class 2 and position -3, 9 must pass through unchanged whatever the kind.
    FlowNode node(1, 0, 0, 2, c.type, -3, 9);
    EXPECT_EQ(node.float_value_1, c.f1) << c.type;
    EXPECT_EQ(node.float_value_2, c.f2) << c.type;
    EXPECT_EQ(node.float_value_6, 0.1f) << c.type;
    EXPECT_EQ(node.m_Timed, c.timed) << c.type;
    EXPECT_FALSE(node.m_Waiting);
    EXPECT_TRUE(node.m_Enabled && node.bool_value_1 && node.bool_value_3);
    // The string defaults are the text NULL, not empty strings.
    EXPECT_EQ(node.str_value_2, "NULL");
    EXPECT_EQ(node.m_Comment, "NULL");
    EXPECT_EQ(node.m_Class, 2);
    EXPECT_EQ(node.m_PosX, -3);
    EXPECT_EQ(node.m_PosY, 9);
  }
}

// A second Node or Connect with a uid already present leaves the first record and adds nothing.
TEST(FlowRecords, MapsKeepTheFirstRecordOfAUid) {
  FlowSchema flow("A");
  FlowBuilder build(flow);
  FlowNode* first = build.Node("n", "Switch.vfn");
  build.Node("n", "Delay.vfn");
  EXPECT_EQ(flow.FindNode("n"), first);
  EXPECT_EQ(flow.m_Nodes.size(), 1u);
  EXPECT_EQ(flow.FindNode("m"), nullptr);
  // Removing an absent uid must not disturb the one node there.
  flow.RemoveNode("m");
  EXPECT_EQ(flow.m_Nodes.size(), 1u);
  flow.RemoveNode("n");
  EXPECT_EQ(flow.FindNode("n"), nullptr);

  // The connector map is checked on its own, so its ends may name a node already removed.
  FlowConnector* connector = build.Connect("c", first, 0, first, 0);
  build.Connect("c", first, 1, first, 1);
  EXPECT_EQ(flow.FindConnector("c"), connector);
  EXPECT_EQ(flow.FindConnector("x"), nullptr);
  flow.RemoveConnector("c");
  EXPECT_TRUE(flow.m_Connectors.empty());
}

// Switch s sends port 0 to the probe through connector c, but linking is left to each test, so
// nothing fires before Link().
class FlowLinking : public FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    m_Switch = m_Build.Node("s", "Switch.vfn");
    m_Probe = m_Build.Probe("hit");
    m_Connector = m_Build.Connect("c", m_Switch, 0, m_Probe, 0);
  }
  // Logged() drains what was recorded since its last call, so each call sees only the lines of its
  // own firing.
  Lines Fire() {
    m_Switch->Activate(0);
    return Logged();
  }
  FlowNode* m_Switch = nullptr;
  FlowNode* m_Probe = nullptr;
  FlowConnector* m_Connector = nullptr;
};

TEST_F(FlowLinking, OnlyTheLinkPassConnectsAndTwiceChangesNothing) {
  EXPECT_EQ(Fire(), Lines{});
  // Linking twice must not duplicate anything: one linked node and one outgoing connector remain.
  m_Flow.Link();
  m_Flow.Link();
  EXPECT_EQ(m_Switch->m_LinkedNodes.size(), 1u);
  EXPECT_EQ(m_Switch->m_OutgoingConnectors.size(), 1u);
  EXPECT_EQ(Fire(), (Lines{"hit"}));
}

TEST_F(FlowLinking, ConnectorsToMissingOrInactiveNodesAreSkipped) {
  // This node is never added to the flow, so connectors naming it point at nothing the link pass
  // can find.
  FlowNode* stranger = new FlowNode();
  stranger->m_UID = "elsewhere";
  m_Build.Connect("d", stranger, 0, m_Probe, 0);
  m_Build.Connect("e", m_Switch, 0, stranger, 0);
  // Both ends of c are present, yet an inactive connector is skipped.
  m_Connector->m_Active = false;
  m_Flow.Link();
  EXPECT_TRUE(m_Switch->m_LinkedNodes.empty());
  EXPECT_TRUE(stranger->m_OutgoingConnectors.empty());
  EXPECT_EQ(Fire(), Lines{});
}

TEST_F(FlowLinking, RemovedItemsFireNoMore) {
  // RemoveItem reaches only flows the manager was given.
  m_Manager->AddFlow(&m_Flow);
  m_Flow.Link();
  // Removing the connector also drops the link made from it, so firing reaches nothing without
  // relinking.
  m_Manager->RemoveItem("c");
  EXPECT_EQ(m_Flow.FindConnector("c"), nullptr);
  EXPECT_EQ(Fire(), Lines{});

  // The same connector object put back and linked again restores the path.
  m_Flow.AddConnector(m_Connector);
  m_Flow.Link();
  EXPECT_EQ(Fire(), (Lines{"hit"}));
  // Removing the probe's node also cuts the switch's link to it.
  m_Manager->RemoveItem(m_Probe->m_UID);
  EXPECT_EQ(m_Flow.FindNode(m_Probe->m_UID), nullptr);
  EXPECT_EQ(Fire(), Lines{});

  // Removing outside the manager: the next link pass drops the stale link.
  m_Flow.AddNode(m_Probe);
  m_Flow.Link();
  m_Flow.RemoveConnector("c");
  m_Flow.Link();
  EXPECT_TRUE(m_Switch->m_LinkedNodes.empty());
  EXPECT_EQ(Fire(), Lines{});
}

// The world flow is only set with a project, never added to the flows, yet RemoveItem still clears
// its items.
TEST_F(FlowLinking, RemoveItemReachesEveryFlowAndTheWorldFlowOutsideThem) {
  FlowSchema* other = m_Manager->CreateFlow("B");
  FlowSchema world("Application.v_world");
  // The uid c lives in three flows at once, and one RemoveItem clears all three.
  FlowBuilder(*other).Connect("c", m_Switch, 0, m_Probe, 0);
  FlowBuilder(world).Connect("c", m_Switch, 0, m_Probe, 0);
  FlowBuilder(world).Node("w", "Switch.vfn");
  m_Manager->AddFlow(&m_Flow);
  m_Manager->SetWorldFlow(&world, "P");
  // An unknown uid removes nothing anywhere.
  m_Manager->RemoveItem("nothing");
  for (FlowSchema* flow : {&m_Flow, other, &world}) EXPECT_NE(flow->FindConnector("c"), nullptr);
  m_Manager->RemoveItem("c");
  for (FlowSchema* flow : {&m_Flow, other, &world}) EXPECT_EQ(flow->FindConnector("c"), nullptr);
  m_Manager->RemoveItem("w");
  EXPECT_TRUE(world.m_Nodes.empty());
}

// A connector left without one of its nodes would be saved and drawn again.
TEST_F(FlowLinking, RemovingANodeTakesTheConnectorsThatTouchItAlong) {
  FlowNode* other = m_Build.Node("o", "Switch.vfn");
  // Connector into enters the switch, while beside joins o to the probe without touching it.
  m_Build.Connect("into", other, 0, m_Switch, 1);
  m_Build.Connect("beside", other, 1, m_Probe, 0);
  m_Manager->AddFlow(&m_Flow);
  // Removing s takes c, which leaves it, and into, which enters it; beside and the probe's own
  // pc.hit stay.
  m_Manager->RemoveItem("s");
  EXPECT_EQ(m_Flow.FindConnector("c"), nullptr);  // out of the node
  EXPECT_EQ(m_Flow.FindConnector("into"), nullptr);
  EXPECT_NE(m_Flow.FindConnector("beside"), nullptr);
  EXPECT_NE(m_Flow.FindConnector("pc.hit"), nullptr);
}

TEST_F(FlowLinking, CompletedCablesBecomeLinkedConnectorsOfTheCurrentFlow) {
  EXPECT_EQ(CreateFlowConnector("p.hit", 0, "s", 0), "");  // no flow is open
  EXPECT_EQ(Logged(), (Lines{"The connector was not made: no flow is open: (at 'CreateFlowConnector')"}));

  m_Flow.RemoveConnector("c");
  m_Manager->m_CurrentFlow = &m_Flow;
  // The arguments run in node and port, then out node and port, as the checks on made show.
  const std::string uid = CreateFlowConnector("p.hit", 0, "s", 1);
  FlowConnector* made = m_Flow.FindConnector(uid);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(uid.size(), 36u);
  EXPECT_EQ(made->m_InNodeUID, "p.hit");
  EXPECT_EQ(made->m_InPortId, 0);
  EXPECT_EQ(made->m_OutNodeUID, "s");
  EXPECT_EQ(made->m_OutPortId, 1);
  // Port 1 reaches the probe with no Link() call, so a connector made this way is linked at once.
  m_Switch->Activate(1);
  EXPECT_EQ(Logged(), (Lines{"hit"}));

  // The same two ports joined again: the connector there is all there is.
  EXPECT_EQ(CreateFlowConnector("p.hit", 0, "s", 1), uid);
  // Two, not three: the repeated call added nothing.
  EXPECT_EQ(m_Flow.m_Connectors.size(), 2u);  // with the probe's own
  m_Switch->Activate(1);
  EXPECT_EQ(Logged(), (Lines{"hit"}));
  // A different out port makes a new connector.
  EXPECT_NE(CreateFlowConnector("p.hit", 0, "s", 2), uid);
  // Into the flow the caller gives, not the current one.
  FlowSchema other("B");
  const std::string elsewhere = CreateFlowConnector(&other, "p.hit", 0, "s", 1);
  EXPECT_NE(other.FindConnector(elsewhere), nullptr);
  EXPECT_EQ(m_Flow.FindConnector(elsewhere), nullptr);
}

TEST_F(FlowFixture, FlowsAreKeptByNameAndTheFirstOfANameStays) {
  FlowSchema* first = m_Manager->CreateFlow("Map.v_scene");
  // CreateFlow makes each new schema current.
  EXPECT_EQ(m_Manager->m_CurrentFlow, first);
  FlowSchema* second = m_Manager->CreateFlow("Map.v_scene");
  // A taken name still makes the new schema current, but m_Flows keeps the first, so the current
  // and stored flows then differ.
  EXPECT_EQ(m_Manager->m_CurrentFlow, second);
  EXPECT_EQ(m_Manager->m_Flows.size(), 1u);
  EXPECT_EQ(m_Manager->GetFlowByName("Map.v_scene"), first);
  EXPECT_EQ(m_Manager->GetFlowByName("Other"), nullptr);
}

TEST_F(FlowFixture, LoadingAFlowMakesItCurrentAndAFailedLoadChangesNothing) {
  FlowSchema* before = m_Manager->CreateFlow("Before");
  // Empty text cannot be read, so LoadFlow returns null and leaves the current flow and the count
  // as they were.
  EXPECT_EQ(m_Manager->LoadFlow(""), nullptr);
  EXPECT_EQ(m_Manager->m_CurrentFlow, before);
  EXPECT_EQ(m_Manager->m_Flows.size(), 1u);

  // A header holding only a base name is enough for a load to succeed and register the flow under
  // that name.
  FlowSchema* loaded = m_Manager->LoadFlow(
      "<r><Script_Proportions><file_base_name>Loaded.v_scene</file_base_name></Script_Proportions></r>");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(m_Manager->m_CurrentFlow, loaded);
  EXPECT_EQ(m_Manager->GetFlowByName("Loaded.v_scene"), loaded);
}

}  // namespace
