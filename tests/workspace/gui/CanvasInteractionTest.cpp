// The canvas driven by real mouse and key events on a shown window.
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <wx/frame.h>

#include "engine/AnimationTechnologyManager.h"
#include "engine/EngineRoot.h"
#include "engine/flow/FlowManager.h"
#include "engine/flow/FlowSchema.h"
#include "tests/support/GuiUtil.h"
#include "tests/support/RealInput.h"
#include "tests/support/TestRoot.h"
#include "workspace/FlowNodes.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/wxWorkspaceView.h"

using namespace WorkspaceView;

namespace {

// Each test gets its own factory and a shown 640 by 480 canvas. TearDown resets the host callbacks
// and input state to empty, because the lambdas the tests install capture local variables that end
// with the test.
class CanvasTest : public testing::Test {
 protected:
  void SetUp() override {
    m_Frame = new wxFrame(nullptr, wxID_ANY, "canvas");
    m_Frame->SetClientSize(640, 480);
    m_Canvas = new wxWorkspaceView(&m_Factory, m_Frame, wxID_ANY, wxPoint(0, 0), wxSize(640, 480), 0);
    m_Frame->Show();
    PumpEvents(30);
  }
  void TearDown() override {
    m_Frame->Destroy();
    PumpEvents(10);
    SetHostCalls({});
    SetInputState({});
  }

  // A 150 by 90 switch with 2 inputs and 3 outputs, handed to the canvas with the given UID.
  Node* AddSwitch(int x, int y, const std::string& uid = "") {
    Node* node = m_Factory.CreateSwitchNode(wxRect(x, y, 150, 90), 2, 3, "Action,Process:<Switch.vfn>");
    node->m_UID = uid;
    m_Canvas->AddItem(node);
    return node;
  }

  // Builds a mouse event with position and modifier keys and delivers it straight to the canvas
  // handlers, with no system event queue involved.
  void Mouse(wxEventType type, int x, int y, bool control = false, bool shift = false) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.SetControlDown(control);
    event.SetShiftDown(shift);
    event.SetEventObject(m_Canvas);
    m_Canvas->ProcessWindowEvent(event);
  }
  // A press, one motion and a release at the end point. When both points are equal it acts as a
  // click.
  void Drag(int x0, int y0, int x1, int y1, bool control = false, bool shift = false) {
    Mouse(wxEVT_LEFT_DOWN, x0, y0, control, shift);
    Mouse(wxEVT_MOTION, x1, y1, control, shift);
    Mouse(wxEVT_LEFT_UP, x1, y1, control, shift);
  }
  // Sends only a key-down with the given code.
  void Key(int code) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.SetEventObject(m_Canvas);
    m_Canvas->ProcessWindowEvent(event);
  }
  // The cables among the canvas items, in the canvas's item order.
  std::vector<Cable*> Cables() {
    std::vector<Cable*> cables;
    for (auto& item : m_Canvas->m_Items) {
      if (auto* c = dynamic_cast<Cable*>(item.get())) cables.push_back(c);
    }
    return cables;
  }

  BasicWorkspaceFactory m_Factory;
  wxFrame* m_Frame = nullptr;
  wxWorkspaceView* m_Canvas = nullptr;
};

}  // namespace

// The first host callback is installed to record which UID each selecting click reports in flow
// mode.
TEST_F(CanvasTest, ClicksSelectTheItemOnTopWithTheirFourUnitBox) {
  Node* first = AddSwitch(100, 100, "first");
  Node* second = AddSwitch(120, 110, "second");  // drawn on top of the first
  std::vector<std::string> shown;
  SetHostCalls({[&](std::string uid) { shown.push_back(uid); }, nullptr, nullptr});
  m_Canvas->m_FlowMode = true;

  // Where they overlap, the one painted on top.
  Drag(150, 150, 150, 150);
  EXPECT_FALSE(first->m_Selected);
  EXPECT_TRUE(second->m_Selected);
  EXPECT_EQ(m_Canvas->m_SelectedUID, "second");
  EXPECT_EQ(shown, std::vector<std::string>{"second"});

  // The box ends at the pointer: a click on the leftmost column misses.
  Drag(100, 105, 100, 105);
  EXPECT_FALSE(first->m_Selected);
  EXPECT_FALSE(second->m_Selected);
  Drag(253, 105, 253, 105);  // 4 right of the last column (249) still hits
  EXPECT_TRUE(first->m_Selected);
  Drag(254, 105, 254, 105);
  EXPECT_FALSE(first->m_Selected);
  Drag(273, 150, 273, 150);  // the second reaches to 269
  EXPECT_TRUE(second->m_Selected);
  Drag(300, 150, 300, 150);
  EXPECT_FALSE(second->m_Selected);  // a miss on empty space clears

  Drag(105, 105, 105, 105);
  Drag(262, 198, 262, 198, true);  // Control adds (below the first, off the ports)
  EXPECT_TRUE(first->m_Selected);
  EXPECT_TRUE(second->m_Selected);
  EXPECT_EQ(m_Canvas->m_DragState, Idle);

  // The back layer (a group) is painted under every other item, even one
  // added before it.
  Node* group = AddSwitch(90, 90, "group");
  group->m_BackLayer = true;
  Drag(150, 150, 150, 150);
  EXPECT_TRUE(second->m_Selected);
  EXPECT_FALSE(group->m_Selected);
  Drag(95, 95, 95, 95);
  EXPECT_TRUE(group->m_Selected);
}

// In resource mode a click is reported through the second host callback only.
TEST_F(CanvasTest, ResourceModeReportsTheClickToTheBrowser) {
  Node* node = AddSwitch(10, 10, "resource-uid");
  std::vector<std::string> proportions, selected;
  SetHostCalls({[&](std::string uid) { proportions.push_back(uid); }, [&](std::string uid) { selected.push_back(uid); },
                nullptr});
  m_Canvas->m_ResourceMode = true;
  Drag(50, 50, 50, 50);
  EXPECT_TRUE(node->m_Selected);
  EXPECT_TRUE(proportions.empty());
  EXPECT_EQ(selected, std::vector<std::string>{"resource-uid"});
}

// The band from (50, 50) to (300, 300) encloses all of a, which spans 100 to 249 by 100 to 189,
// and none of b. Shift adds to the selection; without it the band replaces the selection.
TEST_F(CanvasTest, RubberBandSelectsAndShiftKeepsTheSelection) {
  Node* a = AddSwitch(100, 100);
  Node* b = AddSwitch(400, 100);
  Drag(50, 50, 300, 300);
  EXPECT_TRUE(a->m_Selected);
  EXPECT_FALSE(b->m_Selected);
  Drag(350, 50, 600, 300, false, true);
  EXPECT_TRUE(a->m_Selected);
  EXPECT_TRUE(b->m_Selected);
  Drag(350, 50, 600, 300);
  EXPECT_FALSE(a->m_Selected);
  EXPECT_TRUE(b->m_Selected);
  // Dragged up and to the left, the band works the same.
  Drag(300, 300, 50, 50);
  EXPECT_TRUE(a->m_Selected);
}

// A Control drag on empty canvas pans by the pointer's movement: (130 - 100, 90 - 100) gives (30,
// -10). Once Control is released, further motion leaves the offset alone.
TEST_F(CanvasTest, ControlDragPansAndFreezesWhenControlIsReleased) {
  Mouse(wxEVT_LEFT_DOWN, 100, 100, true);
  Mouse(wxEVT_MOTION, 130, 90, true);
  EXPECT_EQ(m_Canvas->m_OffsetX, 30);
  EXPECT_EQ(m_Canvas->m_OffsetY, -10);
  Mouse(wxEVT_MOTION, 200, 200, false);
  EXPECT_EQ(m_Canvas->m_OffsetX, 30);
  Mouse(wxEVT_LEFT_UP, 200, 200);
  EXPECT_EQ(m_Canvas->m_DragState, Idle);
}

TEST_F(CanvasTest, MovingDragsTheSelectionInGraphUnitsAndItsCables) {
  Node* a = AddSwitch(100, 100);
  Node* b = AddSwitch(400, 100);
  Node* locked = AddSwitch(100, 300);
  locked->m_Locked = true;
  m_Canvas->AddItem(m_Factory.CreateCable(b, a, 0, 0));
  m_Canvas->m_Zoom = 0.5f;
  // a is at screen (50, 50) to (125, 95).
  locked->m_Selected = true;
  // A Control press on a at zoom 0.5. A move of (10, -5) screen pixels becomes (20, -10) in graph
  // units, so a goes from (100, 100) to (120, 90). The locked node stays although it is selected.
  // The cable's start follows a at a + (162, 7).
  Mouse(wxEVT_LEFT_DOWN, 60, 60, true);
  Mouse(wxEVT_MOTION, 70, 55, true);
  EXPECT_EQ(a->m_Rect.GetPosition(), wxPoint(120, 90));
  EXPECT_EQ(locked->m_Rect.GetPosition(), wxPoint(100, 300));
  EXPECT_EQ(Cables()[0]->m_StartPoint, wxPoint(120 + 162, 90 + 7));
  // The release clears the start positions recorded for the move.
  Mouse(wxEVT_LEFT_UP, 70, 55, true);
  EXPECT_TRUE(m_Canvas->m_StartRects.empty());
}

TEST_F(CanvasTest, AFastNodeDragEndsWhereTheButtonWasReleased) {
  Node* node = AddSwitch(100, 100);
  m_Canvas->m_Zoom = 0.5f;  // the node is at screen (50, 50) to (125, 95)
  PumpEvents(30);
  std::vector<wxPoint> path;
  // Six steps of (40, 30) end at (300, 240), 240 by 180 screen pixels from the press. At zoom 0.5
  // that is 480 by 360 graph units.
  for (int step = 1; step <= 6; ++step) path.push_back(wxPoint(60 + 40 * step, 60 + 30 * step));
  ThrowPointer(m_Canvas, wxPoint(60, 60), path);
  EXPECT_EQ(node->m_Rect.GetPosition(), wxPoint(100 + 480, 100 + 360));
  EXPECT_TRUE(m_Canvas->m_StartRects.empty());
}

TEST_F(CanvasTest, CablesConnectOnlyTheRightWayRound) {
  Node* a = AddSwitch(0, 0);
  Node* b = AddSwitch(300, 0);
  // a's output 1 is at (155, 20); b's input 1 at (324, 20).
  Drag(160, 25, 330, 25);
  ASSERT_EQ(Cables().size(), 1u);
  Cable* cable = Cables()[0];
  EXPECT_EQ(cable->m_Source, a);
  EXPECT_EQ(cable->m_SourcePort, 1);
  EXPECT_EQ(cable->m_Target, b);
  EXPECT_EQ(cable->m_TargetPort, 1);
  EXPECT_EQ(cable->m_UID, "");  // no flow mode, no connector

  // The input-to-input drag and the release on empty canvas both end without a new cable.
  Drag(330, 5, 30, 5);     // input to input: discarded
  Drag(160, 5, 400, 400);  // released on nothing: discarded
  EXPECT_EQ(Cables().size(), 1u);
  // Started on b's input 0 and released on a's output 2. The cable is still stored with a as its
  // source.
  Drag(330, 5, 160, 45);  // input to output: connected the right way round
  ASSERT_EQ(Cables().size(), 2u);
  EXPECT_EQ(Cables()[1]->m_Source, a);
  EXPECT_EQ(Cables()[1]->m_SourcePort, 2);
  EXPECT_EQ(Cables()[1]->m_Target, b);
  EXPECT_EQ(Cables()[1]->m_TargetPort, 0);
}

TEST_F(CanvasTest, DeleteDuringAConnectCancelsTheGesture) {
  Node* a = AddSwitch(0, 0);
  AddSwitch(300, 0);
  Drag(50, 50, 50, 50);  // select a
  ASSERT_TRUE(a->m_Selected);
  // A press on a's output 0 starts a connection while a is selected.
  Mouse(wxEVT_LEFT_DOWN, 160, 5);
  ASSERT_EQ(m_Canvas->m_DragState, Connecting);
  Key(WXK_DELETE);  // takes a and the new cable (its source is selected)
  EXPECT_EQ(m_Canvas->m_Items.size(), 1u);
  // After the delete, the next motion finds the gesture gone and returns to Idle. The release then
  // adds nothing.
  Mouse(wxEVT_MOTION, 200, 30);
  EXPECT_EQ(m_Canvas->m_DragState, Idle);
  Mouse(wxEVT_LEFT_UP, 330, 5);
  EXPECT_EQ(m_Canvas->m_Items.size(), 1u);

  // A rebuild in the middle of the gesture: the release finds no cable.
  Node* c = AddSwitch(0, 200);
  // A connection started from c's output 0. ClearItems replaces every item before the release,
  // which lands on the new node's input 0.
  Mouse(wxEVT_LEFT_DOWN, 160, 205);
  m_Canvas->ClearItems();
  m_Canvas->AddItem(m_Factory.CreateSwitchNode(wxRect(300, 0, 150, 90), 2, 3, "x"));
  Mouse(wxEVT_LEFT_UP, 330, 5);
  EXPECT_EQ(m_Canvas->m_Items.size(), 1u);
  (void)c;
}

TEST_F(CanvasTest, ControlRightClickOnAPortRemovesThatNodesCablesFromTheCanvasOnly) {
  Node* a = AddSwitch(0, 0);
  Node* b = AddSwitch(300, 0);
  Node* c = AddSwitch(300, 200);
  m_Canvas->AddItem(m_Factory.CreateCable(b, a, 0, 0));
  m_Canvas->AddItem(m_Factory.CreateCable(b, a, 1, 1));
  m_Canvas->AddItem(m_Factory.CreateCable(a, b, 2, 0));
  m_Canvas->AddItem(m_Factory.CreateCable(c, c, 0, 0));
  // A Control right click on a's output 0 removes every cable that touches a, whichever way round,
  // leaving only c's cable to itself.
  Mouse(wxEVT_RIGHT_DOWN, 160, 5, true);  // a's output 0
  Mouse(wxEVT_RIGHT_UP, 160, 5, true);
  ASSERT_EQ(Cables().size(), 1u);
  EXPECT_EQ(Cables()[0]->m_Source, c);
  EXPECT_EQ(m_Canvas->m_DragState, Idle);
}

TEST_F(CanvasTest, ControlRightDragZoomsAroundThePressPointDownToTheFloor) {
  m_Canvas->m_OffsetX = 10;
  m_Canvas->m_OffsetY = 20;
  // A Control right press at (110, 120) starts zooming and captures the mouse. At zoom 1, the
  // offsets (10, 20) put graph point (100, 100) under the press.
  Mouse(wxEVT_RIGHT_DOWN, 110, 120, true);
  EXPECT_EQ(m_Canvas->m_DragState, Zooming);
  EXPECT_TRUE(m_Canvas->HasCapture());
  // 50 pixels down doubles the zoom. The offsets change so the press point still shows graph (100,
  // 100).
  Mouse(wxEVT_MOTION, 110, 170, true);
  EXPECT_FLOAT_EQ(m_Canvas->m_Zoom, 2.0f);
  // The graph point (100, 100) stays under the pointer.
  EXPECT_EQ(m_Canvas->View().ToScreen(wxPoint(100, 100)), wxPoint(110, 120));
  // Moving above the press shrinks the zoom until it stops at 0.014.
  Mouse(wxEVT_MOTION, 110, 60, true);
  EXPECT_FLOAT_EQ(m_Canvas->m_Zoom, 0.014f);
  Mouse(wxEVT_MOTION, 110, 400, false);  // without Control nothing changes
  EXPECT_FLOAT_EQ(m_Canvas->m_Zoom, 0.014f);
  // The right release ends zooming and gives the mouse capture back.
  Mouse(wxEVT_RIGHT_UP, 110, 60);
  EXPECT_EQ(m_Canvas->m_DragState, Idle);
  EXPECT_FALSE(m_Canvas->HasCapture());
  // The wheel does nothing.
  Mouse(wxEVT_MOUSEWHEEL, 110, 60);
  EXPECT_FLOAT_EQ(m_Canvas->m_Zoom, 0.014f);
}

TEST_F(CanvasTest, TheTimelineDragMovesTheCurrentTimeAndTheEndBar) {
  // Starts an engine under a test root and gives its animation manager a current technology
  // record. The canvas updates this record.
  TestRoot root;
  std::string console;
  EngineRoot* engine = root.StartEngine({}, &console);
  auto* record = new AnimationTechnologyRecord();
  engine->m_AnimationTechnologyManager->m_CurrentTechnology = record;
  std::vector<wxPoint> pointer{{0, 0}, {5, 0}, {100, 0}, {102, 0}};
  size_t next = 0;
  int sleeps = 0;
  // The third callback hands out the pointer positions in turn, wrapping around. The fourth adds
  // up the requested sleep times.
  SetInputState({[] { return false; }, [] { return true; }, [&] { return pointer[next++ % pointer.size()]; },
                 [&](int ms) { sleeps += ms; }});

  std::shared_ptr<Item> cursor(m_Factory.CreateBarNode(0, 100, 3, ""));
  cursor->m_UID = "Line2";
  cursor->m_TimePosition = 1;
  std::shared_ptr<Item> endBar(m_Factory.CreateEndBarNode(0, 460, 3, ""));
  endBar->m_UID = "Line2End";
  endBar->m_TimePosition = 1000;
  m_Canvas->AddItem(cursor);
  m_Canvas->AddItem(endBar);
  cursor->m_Selected = true;
  endBar->m_Selected = true;

  // With the cursor and end bar selected, one motion moves the cursor's time from 1 to 16 and the
  // end bar's from 1000 to 1012. Both the record's current time and end time and the cursor's own
  // range end follow. 20 ms of sleep is requested.
  Mouse(wxEVT_MOTION, 10, 10);
  EXPECT_EQ(cursor->m_TimePosition, 16);
  EXPECT_DOUBLE_EQ(record->m_CurrentTime, 16.0);
  EXPECT_EQ(endBar->m_TimePosition, 1012);  // 3 * 2, twice once past the start
  EXPECT_DOUBLE_EQ(record->m_EndTime, 1012.0);
  EXPECT_EQ(cursor->m_TimeEnd, 1012);
  EXPECT_EQ(sleeps, 20);

  // Out of range the time is put back to the start.
  record->m_CurrentTime = -50;
  record->m_Reversed = true;
  Mouse(wxEVT_MOTION, 10, 10);
  EXPECT_DOUBLE_EQ(record->m_CurrentTime, 0.0);
  EXPECT_EQ(cursor->m_TimePosition, 0);
  EXPECT_EQ(sleeps, 20);  // reversed: no drag
  // Clears the global engine pointer before the test root goes out of scope.
  g_EngineRoot = nullptr;
}

TEST_F(CanvasTest, AnItemOnTwoCanvasesLivesUntilTheLastOneLetsItGo) {
  // A second canvas in the same frame shares one item with the first through shared ownership.
  auto* second = new wxWorkspaceView(&m_Factory, m_Frame, wxID_ANY, wxPoint(0, 0), wxSize(100, 100), 0);
  std::shared_ptr<Item> cursor(m_Factory.CreateBarNode(0, 100, 3, ""));
  std::weak_ptr<Item> watch = cursor;
  m_Canvas->AddItem(cursor);
  second->AddItem(cursor);
  // Drops the test's own reference, so the two canvases hold the only references.
  cursor.reset();
  watch.lock()->m_Selected = true;
  // Deleting the selected item on the first canvas removes it there only. The second canvas keeps
  // it alive.
  m_Canvas->DeleteSelected();
  EXPECT_TRUE(m_Canvas->m_Items.empty());
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(second->m_Items[0].get(), watch.lock().get());
  // Destroy is deferred until events are pumped. Only then does the last reference go and the weak
  // pointer expire.
  second->Destroy();
  PumpEvents(10);
  EXPECT_TRUE(watch.expired());
}

TEST_F(CanvasTest, FlowModeKeepsTheFlowInStep) {
  TestRoot root;
  std::string console;
  EngineRoot* engine = root.StartEngine({}, &console);
  // A flow with two switch nodes. The canvas nodes carry their UIDs, so in flow mode canvas edits
  // are mirrored into the flow.
  FlowSchema* flow = engine->m_FlowManager->CreateFlow("Application.v_world");
  auto* out = new FlowNode(1, 2, 3, 2, "Switch.vfn", 0, 0);
  auto* in = new FlowNode(2, 2, 3, 2, "Switch.vfn", 300, 0);
  flow->AddNode(out);
  flow->AddNode(in);
  m_Canvas->m_FlowMode = true;
  Node* a = AddSwitch(0, 0, out->m_UID);
  AddSwitch(300, 0, in->m_UID);

  // The new cable's UID names a connector that records both node UIDs and port ids, and the out
  // node now lists the in node as linked.
  Drag(160, 45, 330, 25);  // a's output 2 to b's input 1
  ASSERT_EQ(Cables().size(), 1u);
  Cable* cable = Cables()[0];
  FlowConnector* connector = flow->FindConnector(cable->m_UID);
  ASSERT_NE(connector, nullptr);
  EXPECT_EQ(connector->m_OutNodeUID, out->m_UID);
  EXPECT_EQ(connector->m_OutPortId, 2);
  EXPECT_EQ(connector->m_InNodeUID, in->m_UID);
  EXPECT_EQ(connector->m_InPortId, 1);
  EXPECT_EQ(out->m_LinkedNodes.count(in->m_UID), 1u);

  // Deleting the source node deletes its cable too, each from the flow.
  const std::string connectorUid = cable->m_UID;
  // Selecting a and pressing Delete removes a's node from the flow, along with the connector its
  // cable created. The other node stays in the flow.
  Drag(50, 50, 50, 50);
  ASSERT_TRUE(a->m_Selected);
  Key(WXK_DELETE);
  EXPECT_EQ(m_Canvas->m_Items.size(), 1u);
  EXPECT_EQ(flow->m_Nodes.count(out->m_UID), 0u);
  EXPECT_EQ(flow->FindConnector(connectorUid), nullptr);
  EXPECT_EQ(flow->m_Nodes.count(in->m_UID), 1u);
  // Clears the global engine pointer before the test root goes out of scope.
  g_EngineRoot = nullptr;
}
