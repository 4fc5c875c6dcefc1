/*
 * Checks the workspace's geometry in plain numbers: how ViewTransform truncates between graph and
 * screen, the values a fresh node starts with, and how nodes test areas and port hits. It also
 * checks which ports and sizes each factory slot gives each kind, and how a cable builds its ends,
 * control points, sampled path and box from its two nodes. `TestNode` takes ports placed by hand
 * and `TwoNodes` gives a source and a target 400 units apart. `Places` and `Finite` reduce ports
 * and paths to values that can be compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <typeinfo>
#include <vector>

#include "workspace/AnimationNodes.h"
#include "workspace/FlowNodes.h"
#include "workspace/PreviewNode.h"
#include "workspace/WorkspaceFactory.h"

using namespace WorkspaceView;

namespace {

// Only positions are kept, which are relative to the node; sizes are checked apart.
std::vector<wxPoint> Places(const std::vector<Port>& ports) {
  std::vector<wxPoint> places;
  for (const Port& p : ports) places.push_back(p.m_Rect.GetPosition());
  return places;
}

// A node with ports placed by hand.
class TestNode : public Node {
 public:
  // Passes 0 inputs and 0 outputs, so ports come only from AddInputAt and AddOutputAt.
  explicit TestNode(const wxRect& rect) : Node(rect, 0, 0, "test") {}
  void Draw(wxDC&, const ViewTransform&) override {}
};

}  // namespace

TEST(ViewTransform, TruncatesProductsAndQuotientsTowardZero) {
  // Screen is graph times 0.5 plus (-300, 150), and graph is screen minus that offset, divided by
  // 0.5; both truncate toward zero, e.g. 601 * 0.5 = 300.5 gives 300, and (0 + 300) / 0.5 gives
  // 600.
  const ViewTransform v{0.5f, -300, 150};
  EXPECT_EQ(v.ToScreen(wxPoint(601, -3)), wxPoint(0, 149));  // 300.5 -> 300, -1.5 -> -1
  EXPECT_EQ(v.ToGraph(wxPoint(0, 0)), wxPoint(600, -300));
  EXPECT_EQ(v.ToGraph(wxPoint(-301, 151)), wxPoint(-2, 2));
  // The rectangle's position maps as a point, (0, 0), and its size only divides: 5 / 0.5 = 10 and
  // 3 / 0.5 = 6.
  EXPECT_EQ(v.ToGraph(wxRect(-300, 150, 5, 3)), wxRect(0, 0, 10, 6));
  const ViewTransform third{0.3f, 0, 0};
  // 5 / 0.3 is about 16.7, and truncation keeps 16, not 17.
  EXPECT_EQ(third.ToGraph(wxRect(0, 0, 5, 5)), wxRect(0, 0, 16, 16));
  // The expectation uses the same float product cast to int, so it holds whatever float rounding
  // gives.
  EXPECT_EQ(third.ScreenX(10), static_cast<int>(10 * 0.3f));
}

TEST(Items, StartValues) {
  TestNode node(wxRect(1, 2, 3, 4));
  EXPECT_EQ(node.m_KeyMarks, nullptr);
  EXPECT_EQ(node.m_Text, "");
  // "NULL" is literal text in these fields, while m_Text and m_UID start empty.
  EXPECT_EQ(node.m_Text2, "NULL");
  EXPECT_EQ(node.m_Comment, "NULL");
  EXPECT_EQ(node.m_UID, "");
  EXPECT_EQ(node.m_TimePosition, 0);
  EXPECT_EQ(node.m_TimeStart, 0);
  EXPECT_EQ(node.m_TimeEnd, 0);
  EXPECT_FALSE(node.m_BackLayer);
  EXPECT_FALSE(node.m_Locked);
  EXPECT_FALSE(node.m_Selected);
  EXPECT_EQ(node.m_GroupSize.m_Width, 300.0f);
  EXPECT_EQ(node.m_GroupSize.m_Height, 100.0f);
  EXPECT_EQ(node.m_GroupColour[3], 0.5f);
  EXPECT_EQ(node.m_Kind, 2);
  EXPECT_EQ(node.m_Font.GetPointSize(), 10);
  EXPECT_EQ(node.m_InputPortSize, wxSize(15, 15));
  EXPECT_EQ(node.m_Rect, wxRect(1, 2, 3, 4));
  BasicWorkspaceCable cable(nullptr, nullptr, 0, 0);
  // A cable's kind is 1 and a node's is 2.
  EXPECT_EQ(cable.m_Kind, 1);
}

TEST(Items, OwnedKeyMarksGoWithTheItem) {
  auto* node = new TestNode(wxRect());
  node->m_KeyMarks = new KeyMarkMap();
  (*node->m_KeyMarks)["a"] = new KeyMark{10.0f, "Play"};
  // Deleted through an Item pointer; the map and its mark must be freed along with the node.
  delete static_cast<Item*>(node);  // nothing leaks under a leak checker
}

TEST(Items, AreaTestTruncatesAndNeedsAnOverlap) {
  TestNode node(wxRect(10, 10, 10, 10));
  // 19.9 truncates to 19, which lies inside the node's span from 10 up to 20.
  EXPECT_TRUE(node.IntersectsArea(19.9f, 19.9f, 25.0f, 25.0f));
  // An area that only touches the far edge, with its left at 20, does not overlap.
  EXPECT_FALSE(node.IntersectsArea(20.0f, 10.0f, 25.0f, 15.0f));
  EXPECT_FALSE(node.IntersectsArea(5.0f, 5.0f, 9.0f, 9.0f));
  // The box of a click (right = left + 4) is 4 units wide once narrowed.
  EXPECT_FALSE(node.IntersectsArea(6.0f, 12.0f, 10.0f, 16.0f));
  // With a right edge of 10 the box only touches the node's left edge; 11 is the first value that
  // overlaps.
  EXPECT_TRUE(node.IntersectsArea(7.0f, 12.0f, 11.0f, 16.0f));
}

TEST(Ports, HitTestIsRelativeExclusiveAtTheFarEdgesAndPrefersOutputs) {
  TestNode node(wxRect(100, 200, 150, 90));
  // Port positions are relative to the node at (100, 200), and ports are 15 x 15: input 0 covers x
  // 124 to 138 and y 200 to 214 on screen.
  node.AddInputAt(24, 0);
  node.AddInputAt(24, 20);
  // The output covers x 130 to 144 and y 220 to 234, over most of input 1, which covers x 124 to
  // 138 on the same rows.
  node.AddOutputAt(30, 20);  // overlaps input 1
  // Labels come from the port's index within its own list.
  EXPECT_EQ(node.m_Inputs[1].m_Label, "Input 1");
  EXPECT_EQ(node.m_Outputs[0].m_Label, "Output 0");

  const struct {
    wxPoint p;
    bool hit;
    int index;
    bool output;
  } cases[] = {
      {{124, 200}, true, 0, false}, {{138, 214}, true, 0, false}, {{139, 214}, false, 0, false},
      {{124, 215}, false, 0, false}, {{123, 200}, false, 0, false}, {{135, 225}, true, 0, true},
      {{125, 225}, true, 1, false}, {{144, 234}, true, 0, true},   {{145, 234}, false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    PortHit hit;
    // ASSERT stops before the hit's fields are read after a wrong answer.
    ASSERT_EQ(node.HitTestPort(c.p, hit), c.hit);
    if (!c.hit) continue;
    EXPECT_EQ(hit.m_Node, &node);
    EXPECT_EQ(hit.m_Index, c.index);
    EXPECT_EQ(hit.m_IsOutput, c.output);
  }
}

namespace {

using FlowSlot = Node* (Factory::*)(const wxRect&, int, int, const wxString&);
using AnimationSlot = Node* (Factory::*)(int, int, int, std::string);

// `inputs` and `outputs` are the counts asked for; `in` and `out` are the relative places the test
// expects.
struct FlowPortsCase {
  const char* name;
  FlowSlot slot;
  int inputs, outputs;
  std::vector<wxPoint> in, out;
};

}  // namespace

// The places listed can be fewer than the counts asked, e.g. a switch asked for 5 inputs and 4
// outputs gets 4 and 3. Ports sit 20 apart down one column: inputs at x 24 for most kinds and
// outputs at 155.
TEST(Factory, FlowKindsMakeTheirPortsUpToTheirMaximum) {
  BasicWorkspaceFactory f;
  const FlowPortsCase cases[] = {
      {"switch", &Factory::CreateSwitchNode, 5, 4, {{24, 0}, {24, 20}, {24, 40}, {24, 60}}, {{155, 0}, {155, 20}, {155, 40}}},
      {"double switch", &Factory::CreateDoubleSwitchNode, 3, 3, {{24, 0}, {24, 20}}, {{155, 0}, {155, 20}, {155, 40}}},
      {"chain slot", &Factory::CreateChainSlotNode, 2, 2, {{24, 0}}, {{155, 0}}},
      {"OnEXE", &Factory::CreateOnEXENode, 1, 2, {}, {{155, 0}, {155, 20}}},
      {"OnUpdate", &Factory::CreateOnUpdateNode, 0, 7, {}, {{155, 0}, {155, 20}, {155, 40}, {155, 60}, {155, 80}, {155, 100}, {155, 120}}},
      {"condition", &Factory::CreateConditionNode, 2, 6, {{24, 0}}, {{155, 0}, {155, 20}, {155, 40}, {155, 60}, {155, 80}}},
      {"check bool", &Factory::CreateCheckBoolNode, 1, 5, {{24, 0}}, {{155, 0}, {155, 20}, {155, 40}, {155, 60}, {155, 80}}},
      {"function", &Factory::CreateFunctionNode, 1, 5, {{24, 0}}, {{155, 0}, {155, 20}, {155, 40}, {155, 60}, {155, 80}}},
      {"tip top", &Factory::CreateTipTopNode, 3, 5, {{24, 0}, {24, 20}}, {{155, 0}, {155, 20}, {155, 40}, {155, 60}}},
      {"delay", &Factory::CreateDelayNode, 1, 3, {{24, 0}}, {{155, 0}, {155, 20}, {155, 40}}},
      {"group", &Factory::CreateGroupNode, 2, 2, {}, {}},
      {"variable", &Factory::CreateVariableNode, 2, 2, {{36, 0}, {36, 20}}, {}},
      {"generic", &Factory::CreateBasicNode, 2, 1, {{-14, 0}, {-14, 20}}, {{125, 0}}},
      {"preview", &Factory::CreatePreviewNode, 3, 3, {}, {}},
  };
  for (const FlowPortsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The unique_ptr takes the node the slot returns, so each case frees its own.
    std::unique_ptr<Node> node((f.*c.slot)(wxRect(7, 8, 150, 90), c.inputs, c.outputs, "caption"));
    EXPECT_EQ(node->m_Rect, wxRect(7, 8, 150, 90));
    EXPECT_EQ(node->m_Caption, "caption");
    EXPECT_EQ(Places(node->m_Inputs), c.in);
    EXPECT_EQ(Places(node->m_Outputs), c.out);
    // Inputs are 15 x 15 for every kind, whatever their place.
    for (const Port& p : node->m_Inputs) EXPECT_EQ(p.m_Rect.GetSize(), wxSize(15, 15));
  }
}

TEST(Factory, SlotsMakeTheirKinds) {
  BasicWorkspaceFactory f;
  const struct {
    FlowSlot slot;
    const std::type_info& type;
  } flow[] = {
      {&Factory::CreateBasicNode, typeid(BasicWorkspaceNode)},
      {&Factory::CreatePreviewNode, typeid(PreviewNode)},
      {&Factory::CreateDelayNode, typeid(BasicWorkspaceNodeDelay)},
      {&Factory::CreateTipTopNode, typeid(BasicWorkspaceNodeTipTop)},
      {&Factory::CreateOnEXENode, typeid(BasicWorkspaceNodeOnEXE)},
      {&Factory::CreateOnUpdateNode, typeid(BasicWorkspaceNodeOnUpdate)},
      {&Factory::CreateConditionNode, typeid(BasicWorkspaceNodeCondition)},
      {&Factory::CreateGroupNode, typeid(BasicWorkspaceNodeGroup)},
      {&Factory::CreateChainSlotNode, typeid(BasicWorkspaceNodeChainSlot)},
      {&Factory::CreateCheckBoolNode, typeid(BasicWorkspaceNodeCheckBool)},
      {&Factory::CreateFunctionNode, typeid(BasicWorkspaceNodeFunction)},
      {&Factory::CreateSwitchNode, typeid(BasicWorkspaceNodeSwitch)},
      {&Factory::CreateDoubleSwitchNode, typeid(BasicWorkspaceNodeDoubleSwitch)},
      {&Factory::CreateVariableNode, typeid(BasicWorkspaceNodeVariable)},
  };
  for (const auto& c : flow) {
    std::unique_ptr<Node> node((f.*c.slot)(wxRect(0, 0, 10, 10), 1, 1, "x"));
    // typeid of the dereferenced node gives its dynamic type, so each slot must make its own class
    // and not just the base.
    EXPECT_EQ(typeid(*node), c.type) << c.type.name();
    EXPECT_FALSE(node->m_BackLayer);
  }
  // A cable can be made with no nodes at either end.
  std::unique_ptr<Cable> cable(f.CreateCable(nullptr, nullptr, 0, 0));
  EXPECT_EQ(typeid(*cable), typeid(BasicWorkspaceCable));
}

// These slots take a position, an int and a caption, and fix the size. Most keep the asked
// position (10, 20), but the end bar lands at y -480.
TEST(Factory, AnimationSlotsFixSizeAndPorts) {
  BasicWorkspaceFactory f;
  const struct {
    AnimationSlot slot;
    const std::type_info& type;
    wxRect rect;
    size_t inputs, outputs;
  } cases[] = {
      {&Factory::CreateAnimationTechnologyNode, typeid(BasicWorkspaceAnimationTechnologyNode), {10, 20, 200, 105}, 8, 4},
      {&Factory::CreateBarNode, typeid(BasicWorkspaceAnimationTechnologyBarNode), {10, 20, 20000, 105}, 0, 0},
      {&Factory::CreateEndBarNode, typeid(BasicWorkspaceAnimationTechnologyEndBarNode), {10, -480, 20000, 140}, 0, 0},
      {&Factory::CreateCurveTimelineNode, typeid(BasicWorkspaceAnimationTechnologyCurveTimelineNode), {10, 20, 20000, 105}, 0, 0},
      {&Factory::CreateTrackNode, typeid(BasicWorkspaceAnimationTechnologyTrackNode), {10, 20, 2000, 105}, 1, 4},
      {&Factory::CreateActorMoveNode, typeid(BasicWorkspaceAnimationTechnologyActorMoveNode), {10, 20, 20, 105}, 1, 1},
      {&Factory::CreateASoundNode, typeid(BasicWorkspaceAnimationTechnologyASoundNode), {10, 20, 20, 105}, 1, 1},
      {&Factory::CreateSAnimNode, typeid(BasicWorkspaceAnimationTechnologySAnimNode), {10, 20, 20, 105}, 1, 1},
      {&Factory::CreateTimelineNode, typeid(BasicWorkspaceAnimationTechnologyTimelineNode), {10, 20, 200, 105}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type.name());
    std::unique_ptr<Node> node((f.*c.slot)(10, 20, 3, "caption"));
    EXPECT_EQ(typeid(*node), c.type);
    EXPECT_EQ(node->m_Rect, c.rect);
    EXPECT_EQ(node->m_Inputs.size(), c.inputs);
    EXPECT_EQ(node->m_Outputs.size(), c.outputs);
    EXPECT_EQ(node->m_Caption, "caption");
  }
}

TEST(Ports, AnimationLayouts) {
  BasicWorkspaceFactory f;
  std::unique_ptr<Node> block(f.CreateAnimationTechnologyNode(0, 0, 3, "b"));
  // Six inputs run down x 16, and the last two sit side by side below them at y 135.
  EXPECT_EQ(Places(block->m_Inputs), (std::vector<wxPoint>{{16, 0}, {16, 20}, {16, 40}, {16, 60}, {16, 80}, {16, 100}, {36, 135}, {86, 135}}));
  EXPECT_EQ(Places(block->m_Outputs), (std::vector<wxPoint>{{155, 0}, {155, 20}, {155, 40}, {155, 60}}));
  // Built directly and asked for 12 inputs and 9 outputs, the block keeps 8 and 5.
  BasicWorkspaceAnimationTechnologyNode big(wxRect(), 12, 9, "b");
  EXPECT_EQ(big.m_Inputs.size(), 8u);
  EXPECT_EQ(big.m_Outputs.size(), 5u);

  std::unique_ptr<Node> track(f.CreateTrackNode(0, 0, 3, "t"));
  EXPECT_EQ(Places(track->m_Inputs), (std::vector<wxPoint>{{46, 25}}));
  EXPECT_EQ(track->m_Inputs[0].m_Label, "Input 0");
  EXPECT_EQ(Places(track->m_Outputs), (std::vector<wxPoint>{{125, 0}, {125, 20}, {125, 40}, {125, 60}}));

  BasicWorkspaceAnimationTechnologyASoundNode lane(wxRect(), 2, 1, "s");
  // The sound lane puts its ports where the generic node does, at x -14 and 125.
  EXPECT_EQ(Places(lane.m_Inputs), (std::vector<wxPoint>{{-14, 0}, {-14, 20}}));
  EXPECT_EQ(Places(lane.m_Outputs), (std::vector<wxPoint>{{125, 0}}));
}

// ---- cables

namespace {

struct TwoNodes {
  // Both nodes are 150 x 90, so their centres are (75, 45) and (475, 45).
  TwoNodes() : out(wxRect(0, 0, 150, 90), 1, 3, "out"), in(wxRect(400, 0, 150, 90), 2, 1, "in") {}
  BasicWorkspaceNodeSwitch out;
  BasicWorkspaceNodeSwitch in;
};

// A path point beyond 100000 on either axis counts as not finite.
bool Finite(const Cable& c) {
  for (const wxPoint& p : c.m_Path) {
    if (std::abs(p.x) > 100000 || std::abs(p.y) > 100000) return false;
  }
  return true;
}

}  // namespace

TEST(Cables, EndsLeavePortsAwayFromTheNodeCentre) {
  TwoNodes n;
  // Arguments are target, source, source port and target port: here output 1 of `out` leads to
  // input 0 of `in`.
  BasicWorkspaceCable cable(&n.in, &n.out, 1, 0);
  // Output 1 of the source is (155, 20, 15, 15): centre (162, 27); node centre (75, 45).
  EXPECT_EQ(cable.m_StartPoint, wxPoint(162, 27));
  // The first control point lies 50 units from the start along the line from the node's centre
  // through the port's centre: (162 - 75, 27 - 45) = (87, -18).
  const float dx = 87.0f, dy = -18.0f, len = std::sqrt(dx * dx + dy * dy);
  EXPECT_EQ(cable.m_Control1, wxPoint(static_cast<int>(162 + 50.0f * (dx / len)), static_cast<int>(27 + 50.0f * (dy / len))));
  // Input 0 of the target is (424, 0, 15, 15): centre (431, 7); node centre (475, 45).
  EXPECT_EQ(cable.m_EndPoint, wxPoint(431, 7));
  // The input's centre, 431, is left of its node's centre, 475, so the second control point leads
  // left, away from the node.
  EXPECT_LT(cable.m_Control2.x, 431);
  EXPECT_EQ(cable.m_Path[0], cable.m_StartPoint);
  EXPECT_EQ(cable.m_Path[63], cable.m_EndPoint);
  // The path starts and ends on the two ends, and its middle points 31 and 32 coincide.
  EXPECT_EQ(cable.m_Path[31], cable.m_Path[32]);
  // The rectangle holds the four points, 4 units around.
  const int left = std::min({cable.m_StartPoint.x, cable.m_Control1.x, cable.m_Control2.x, cable.m_EndPoint.x});
  const int top = std::min({cable.m_StartPoint.y, cable.m_Control1.y, cable.m_Control2.y, cable.m_EndPoint.y});
  const int right = std::max({cable.m_StartPoint.x, cable.m_Control1.x, cable.m_Control2.x, cable.m_EndPoint.x});
  const int bottom = std::max({cable.m_StartPoint.y, cable.m_Control1.y, cable.m_Control2.y, cable.m_EndPoint.y});
  // The box adds 4 on each side, plus 1 for the inclusive far edge: 4 + 4 + 1 = 9.
  EXPECT_EQ(cable.m_Rect, wxRect(left - 4, top - 4, right - left + 9, bottom - top + 9));
}

TEST(Cables, AStraightCableSamplesItsLine) {
  TestNode a(wxRect(0, 0, 20, 20)), b(wxRect(300, 0, 20, 20));
  a.AddOutputAt(10, 5);  // centre (17, 12): straight right of (10, 10)... not level
  b.AddInputAt(-5, 3);   // centre (302, 10)
  BasicWorkspaceCable level(&b, &a, 0, 0);
  TestNode c(wxRect(0, 0, 20, 20)), d(wxRect(300, 0, 20, 20));
  c.AddOutputAt(13, 3);  // centre (20, 10), node centre (10, 10): points right
  d.AddInputAt(-13, 3);  // centre (294, 10), node centre (310, 10): points left
  BasicWorkspaceCable straight(&d, &c, 0, 0);
  // The output's centre (20, 10) lies straight right of its node's centre (10, 10), so control 1
  // is 50 to the right, at 70.
  EXPECT_EQ(straight.m_Control1, wxPoint(70, 10));
  // The input's centre, 294, lies left of its node's centre, 310, so control 2 is 50 to the left,
  // at 244.
  EXPECT_EQ(straight.m_Control2, wxPoint(244, 10));
  // Every sample stays on y 10, and x never goes back.
  for (int i = 0; i < Cable::kPathPoints; ++i) {
    EXPECT_EQ(straight.m_Path[i].y, 10) << i;
    if (i > 0) {
      EXPECT_GE(straight.m_Path[i].x, straight.m_Path[i - 1].x) << i;
    }
  }
  // Straight from P0 to the first midpoint, then along the curve.
  EXPECT_EQ(straight.m_Path[1], wxPoint(45, 10));
  // 269 is halfway between control 2 at 244 and the end at 294, just as 45 is halfway between 20
  // and 70.
  EXPECT_EQ(straight.m_Path[62], wxPoint(269, 10));
  EXPECT_TRUE(Finite(level));
}

TEST(Cables, AnOutOfRangePortStartsAtTheNodesCorner) {
  TwoNodes n;
  BasicWorkspaceCable cable(&n.in, &n.out, 7, -1);
  // Port 7 and port -1 exist on neither node, so both ends fall on their node's top-left corner:
  // (0, 0) and (400, 0).
  EXPECT_EQ(cable.m_StartPoint, wxPoint(0, 0));
  EXPECT_EQ(cable.m_EndPoint, wxPoint(400, 0));
  EXPECT_LT(cable.m_Control1.x, 0);  // away from the centre (75, 45)
  EXPECT_LT(cable.m_Control1.y, 0);
}

TEST(Cables, TheDraggedEndSitsOnItsControlPointAndNoLengthGivesNoNaN) {
  TwoNodes n;
  BasicWorkspaceCable fromOutput(nullptr, &n.out, 0, 0);
  fromOutput.SetDragPoint(wxPoint(250, 300));
  // With no target the cable ends at the drag point, and its second control point sits on it too.
  EXPECT_EQ(fromOutput.m_EndPoint, wxPoint(250, 300));
  EXPECT_EQ(fromOutput.m_Control2, wxPoint(250, 300));
  EXPECT_TRUE(Finite(fromOutput));

  BasicWorkspaceCable fromInput(&n.in, nullptr, 1, 1);
  fromInput.SetDragPoint(wxPoint(-20, 5));
  EXPECT_EQ(fromInput.m_StartPoint, wxPoint(-20, 5));
  EXPECT_EQ(fromInput.m_Control1, wxPoint(-20, 5));
  // With no source the start follows the drag, while the end stays on input 1 of `in` at (431,
  // 27).
  EXPECT_EQ(fromInput.m_EndPoint, wxPoint(431, 27));

  // A port whose centre is the node's centre has no direction.
  TestNode centred(wxRect(0, 0, 30, 30));
  // A port at (8, 8) on a 30 x 30 node has its centre at (15, 15), the node's centre, so there is
  // no direction to follow.
  centred.AddOutputAt(8, 8);
  BasicWorkspaceCable still(nullptr, &centred, 0, 0);
  still.SetDragPoint(wxPoint(15, 15));
  // With no direction, control 1 stays on the start point.
  EXPECT_EQ(still.m_Control1, wxPoint(15, 15));
  EXPECT_TRUE(Finite(still));
}

TEST(Cables, ConnectingFillsTheMissingEnd) {
  TwoNodes n;
  BasicWorkspaceCable cable(nullptr, &n.out, 2, 2);
  // A PortHit holds the node, the port index and whether the port is an output.
  const PortHit output{&n.in, 0, true}, input{&n.in, 1, false};
  // A cable missing its target accepts only an input.
  EXPECT_FALSE(cable.CanConnect(output));
  EXPECT_TRUE(cable.CanConnect(input));
  cable.SetEnd(input);
  EXPECT_EQ(cable.m_Target, &n.in);
  EXPECT_EQ(cable.m_TargetPort, 1);
  EXPECT_EQ(cable.m_EndPoint, wxPoint(431, 27));

  BasicWorkspaceCable reverse(&n.in, nullptr, 0, 0);
  // A cable missing its source accepts only an output, even one on its own target node.
  EXPECT_TRUE(reverse.CanConnect(PortHit{&n.in, 0, true}));  // even its own node
  EXPECT_FALSE(reverse.CanConnect(input));
  reverse.SetEnd(PortHit{&n.out, 2, true});
  EXPECT_EQ(reverse.m_Source, &n.out);
  EXPECT_EQ(reverse.m_SourcePort, 2);
  // Output 2 of `out` sits at (155, 40), so its centre is (162, 47).
  EXPECT_EQ(reverse.m_StartPoint, wxPoint(162, 47));
}

TEST(Cables, SelectionFollowsTheEndsAndMovesFollowOnlyTheirOwnEnds) {
  TwoNodes n;
  BasicWorkspaceNodeSwitch other(wxRect(0, 500, 150, 90), 1, 1, "other");
  BasicWorkspaceCable cable(&n.in, &n.out, 0, 0);
  EXPECT_FALSE(cable.IsSelected());
  n.in.m_Selected = true;
  // The cable counts as selected when either of its end nodes is selected.
  EXPECT_TRUE(cable.IsSelected());
  n.in.m_Selected = false;

  const auto before = cable.m_Path;
  n.out.m_Rect.y += 100;
  cable.OnNodesMoved({&other});
  // `out` has moved, but the list names neither of the cable's nodes, so the path keeps its old
  // points.
  EXPECT_EQ(cable.m_Path, before);
  cable.OnNodesMoved({&other, &n.out});
  // Once `out` is listed the start follows it down 100, from y 27 to 127.
  EXPECT_EQ(cable.m_StartPoint, wxPoint(162, 107));
  n.in.m_Rect.x += 10;
  cable.OnNodesMoved({&n.in});
  // The end follows `in` 10 to the right, from x 431 to 441.
  EXPECT_EQ(cable.m_EndPoint, wxPoint(441, 7));
}

TEST(Cables, HitTestFollowsThePathNotTheBox) {
  TestNode c(wxRect(0, 0, 20, 20)), d(wxRect(300, 0, 20, 20));
  c.AddOutputAt(13, 3);
  d.AddInputAt(-13, 3);
  BasicWorkspaceCable cable(&d, &c, 0, 0);
  // The cable runs along y 10 from x 20 to x 294, so a 1 x 1 box on that row hits it.
  EXPECT_TRUE(cable.Intersects(wxRect(100, 10, 1, 1)));
  EXPECT_TRUE(cable.Intersects(wxRect(100, 8, 3, 3)));
  // Inside the box (y 6 to 14) but off the line.
  EXPECT_FALSE(cable.Intersects(wxRect(100, 6, 50, 3)));
  EXPECT_FALSE(cable.Intersects(wxRect(100, 30, 50, 50)));
}
