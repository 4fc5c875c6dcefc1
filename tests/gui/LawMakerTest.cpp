// The flow editor docked in the main frame: its panes, menus and tools, the
// canvas kept in step with the current flow, the palette, the node page and
// saving the world flow into the project.
#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/combobox.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/statusbr.h>

#include "editor/LawMaker.h"
#include "editor/WorldTree.h"
#include "engine/ConfigurationManager.h"
#include "engine/FileUtility.h"
#include "engine/MapManager.h"
#include "engine/ResourceManager.h"
#include "engine/VelmoranWorld.h"
#include "engine/WideText.h"
#include "engine/flow/FlowKinds.h"
#include "engine/flow/FlowManager.h"
#include "engine/flow/FlowSchema.h"
#include "engine/flow/FlowScript.h"
#include "engine/scripts/XmlScript.h"
#include "tests/support/DialogScript.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/EditorSteps.h"
#include "tests/support/FlowBuilder.h"
#include "tests/support/RealInput.h"
#include "workspace/FlowNodes.h"
#include "workspace/wxWorkspaceView.h"

using namespace Torvane_Labs;

namespace {

// Fixture for the flow editor tests. It takes the editor from the engine that EditorFixture
// builds. Its helpers open a project, send menu, mouse and palette events straight into the
// editor's handlers, and insert nodes. The tests then read the results from the editor's, canvas's
// and flow's public members rather than from the screen.
class LawMakerTest : public EditorFixture {
 protected:
  // The editor pointer is copied out of the engine only after the base setup has run, and every
  // test reaches the editor through it.
  void SetUp() override {
    EditorFixture::SetUp();
    m_LawMaker = m_Engine->m_LawMaker;
  }

  // A new project whose world flow is the current flow, on the canvas unless
  // `shown` is false.
  void OpenDemoProject(bool shown = true) {
    // Logged captures what the project calls write to the log; here the text is dropped. An ASSERT
    // inside the lambda leaves only the lambda, so the check of Flow() afterwards is what stops
    // the test when creating or opening the project failed.
    Logged([&] {
      ASSERT_TRUE(m_Engine->m_MapManager->CreateNewProject("Demo"));
      ASSERT_TRUE(m_Engine->m_MapManager->OpenProject("Demo"));
      // With `shown` false the world flow is current in the FlowManager, but OpenFlow is not
      // called. The canvas keeps whatever it held, and records written by hand are drawn only when
      // a test asks for a rebuild.
      if (shown) m_LawMaker->OpenFlow(kWorldFlowEntry);
    });
    // Both roads, shown or not, must leave a current flow; every later helper dereferences it.
    ASSERT_NE(Flow(), nullptr);
  }

  // May be null: one test clears it on purpose to model an editor with no open flow.
  FlowSchema* Flow() { return m_Engine->m_FlowManager->m_CurrentFlow; }
  // Canvas and Page dereference the editor's panes without a check; the editor lives for the whole
  // fixture.
  wxWorkspaceView& Canvas() { return *m_LawMaker->m_WorkspaceView; }
  wxPropertyGrid& Page() { return *m_LawMaker->m_Proportions; }

  // Builds a menu event with the given id and hands it to the frame's own handlers. This is the
  // path a menu or tool pick takes, but no menu is opened and nothing waits on the window system.
  void FrameCommand(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(m_LawMaker);
    m_LawMaker->ProcessWindowEvent(event);
  }

  // The node the last insert put on the canvas.
  WorkspaceView::Node* Inserted(const std::string& kind) {
    const size_t before = Canvas().m_Items.size();
    m_LawMaker->InsertNewNode(kind);
    if (Canvas().m_Items.size() != before + 1) return nullptr;
    return dynamic_cast<WorkspaceView::Node*>(Canvas().m_Items.back().get());
  }

  // Collects the cables in canvas order by their dynamic type; nodes and other items are passed
  // over.
  std::vector<WorkspaceView::Cable*> Cables() {
    std::vector<WorkspaceView::Cable*> cables;
    for (auto& item : Canvas().m_Items) {
      if (auto* cable = dynamic_cast<WorkspaceView::Cable*>(item.get())) cables.push_back(cable);
    }
    return cables;
  }

  // The point is a window pixel, not a canvas coordinate; callers convert with View().ToScreen
  // first. The event goes straight to the canvas's handlers, without the window system.
  void Mouse(wxEventType type, wxPoint at, bool control = false) {
    wxMouseEvent event(type);
    event.m_x = at.x;
    event.m_y = at.y;
    event.SetControlDown(control);
    event.SetEventObject(&Canvas());
    Canvas().ProcessWindowEvent(event);
  }
  // There is a single motion event, so the canvas sees one jump from start to end. Control stays
  // held on all three events, which is how the pan is asked for.
  void Drag(wxPoint from, wxPoint to, bool control = false) {
    Mouse(wxEVT_LEFT_DOWN, from, control);
    Mouse(wxEVT_MOTION, to, control);
    Mouse(wxEVT_LEFT_UP, to, control);
  }
  // A press and release at one point with no motion between them. The point is the node's centre
  // in canvas units, converted to the screen: a 150x90 node at (100, 40) is hit at (175, 85)
  // before conversion.
  void Click(WorkspaceView::Node* node) {
    const WorkspaceView::ViewTransform view = Canvas().View();
    const wxPoint centre(node->m_Rect.x + node->m_Rect.width / 2, node->m_Rect.y + node->m_Rect.height / 2);
    Drag(view.ToScreen(centre), view.ToScreen(centre));
  }
  // The `::` picks the free function of the same name from the support code; inside the class the
  // unqualified name would find this member again.
  wxPoint PortCentre(WorkspaceView::Node* node, bool output, int index) {
    return ::PortCentre(Canvas(), node, output, index);
  }

  // Not owned: the engine holds the editor and outlives each test.
  LawMaker* m_LawMaker = nullptr;
};

// The table checks each named AUI pane for caption, visibility and dock side. A position of -1
// marks the toolbar and the canvas; the other values only mark the side panes whose docking flags
// are also checked, and are never compared with dock_pos.
TEST_F(LawMakerTest, PanesOfTheFrame) {
  struct Pane {
    const char* name;
    const char* caption;
    bool shown;
    int direction;
    int position;
  };
  const Pane panes[] = {
      {"Toolbar", "Toolbar", true, wxAUI_DOCK_TOP, -1},
      {"mFlowNodes", "Flow Nodes", true, wxAUI_DOCK_LEFT, 1},
      {"mProcessor", "Processor", false, wxAUI_DOCK_LEFT, 2},
      {"m_Proportions", "Proportions", false, wxAUI_DOCK_LEFT, 3},
      {"WorkspaceView", "WorkspaceView", true, wxAUI_DOCK_CENTER, -1},
  };
  for (const Pane& expected : panes) {
    wxAuiPaneInfo& pane = m_LawMaker->m_Manager.GetPane(expected.name);
    ASSERT_TRUE(pane.IsOk()) << expected.name;
    EXPECT_EQ(ToNarrow(pane.caption), expected.caption) << expected.name;
    EXPECT_EQ(pane.IsShown(), expected.shown) << expected.name;
    EXPECT_EQ(pane.dock_direction, expected.direction) << expected.name;
    // Only the three side panes must be docked, closable, maximisable, not destroyed on close and
    // dockable on every side.
    if (expected.position >= 0) {
      EXPECT_FALSE(pane.IsFloating());
      EXPECT_TRUE(pane.HasCloseButton() && pane.HasMaximizeButton() && !pane.IsDestroyOnClose());
      EXPECT_TRUE(pane.IsTopDockable() && pane.IsBottomDockable() && pane.IsLeftDockable() && pane.IsRightDockable());
    }
  }
  // The side panes stand in their order once all are shown.
  int last = -1;
  // The positions are read only after all three side panes are shown and the manager has laid them
  // out.
  for (const char* name : {"mFlowNodes", "mProcessor", "m_Proportions"}) {
    m_LawMaker->m_Manager.GetPane(name).Show();
    m_LawMaker->m_Manager.Update();
  }
  // The positions must rise strictly in palette, processor, page order. Since `last` starts at -1,
  // the first pane only needs a position of zero or more.
  for (const char* name : {"mFlowNodes", "mProcessor", "m_Proportions"}) {
    EXPECT_GT(m_LawMaker->m_Manager.GetPane(name).dock_pos, last) << name;
    last = m_LawMaker->m_Manager.GetPane(name).dock_pos;
  }
  EXPECT_TRUE(m_LawMaker->m_Manager.GetPane("Toolbar").IsToolbar());
  EXPECT_FALSE(m_LawMaker->m_Manager.GetPane("WorkspaceView").HasCloseButton());

  // The canvas is in flow mode alone. The alignment and the ids below are compared as plain
  // numbers.
  EXPECT_TRUE(Canvas().m_FlowMode);
  EXPECT_FALSE(Canvas().m_AnimationMode || Canvas().m_ResourceMode);
  EXPECT_EQ(Canvas().m_BitmapAlignment, 9);
  EXPECT_EQ(m_LawMaker->m_Proportions->GetId(), 13);
  EXPECT_EQ(m_LawMaker->m_FlowNodesCombo->GetId(), 11);
  EXPECT_EQ(m_LawMaker->m_FlowNodesCombo->GetCount(), 0u);
  ASSERT_NE(m_LawMaker->GetStatusBar(), nullptr);
  EXPECT_EQ(m_LawMaker->GetStatusBar()->GetFieldsCount(), 1);
  EXPECT_EQ(m_LawMaker->GetId(), 50);
}

TEST_F(LawMakerTest, MenusAndTools) {
  // Each menu lists its item ids with their labels in the order the menu must show them.
  const std::vector<std::pair<const char*, std::vector<std::pair<int, const char*>>>> menus = {
      {"&File", {{9, "Save Flow"}}},
      {"&Edit", {{2, "Delete"}}},
      {"&View", {{4, "Flow Nodes"}, {3, "Proportions"}, {5, "Processor"}}},
  };
  ASSERT_EQ(m_LawMaker->GetMenuCount(), menus.size());
  // The third menu's button carries the dark background and white text checked here.
  ASSERT_NE(m_LawMaker->GetMenuButton(2), nullptr);
  EXPECT_EQ(m_LawMaker->GetMenuButton(2)->GetBackgroundColour(), wxColour(56, 56, 56));
  EXPECT_EQ(m_LawMaker->GetMenuButton(2)->GetForegroundColour(), wxColour(255, 255, 255));
  for (size_t m = 0; m < menus.size(); ++m) {
    EXPECT_EQ(ToNarrow(m_LawMaker->GetMenuTitle(m)), menus[m].first);
    // No menu is attached to a wxMenuBar; the frame shows them through its menu buttons instead.
    EXPECT_FALSE(m_LawMaker->GetMenu(m)->IsAttached());
    const wxMenuItemList& items = m_LawMaker->GetMenu(m)->GetMenuItems();
    ASSERT_EQ(items.size(), menus[m].second.size());
    size_t i = 0;
    // The items are walked in menu order, and `i` indexes the expected pair for each.
    for (const wxMenuItem* item : items) {
      EXPECT_EQ(item->GetId(), menus[m].second[i].first);
      EXPECT_EQ(ToNarrow(item->GetItemLabel()), menus[m].second[i].second);
      ++i;
    }
  }

  // The cast gives null if the toolbar pane's window is not an AUI toolbar, and the ASSERT stops
  // the test before any dereference.
  auto* tools = dynamic_cast<wxAuiToolBar*>(m_LawMaker->m_Manager.GetPane("Toolbar").window);
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->GetWindowStyleFlag() & 50, 50);  // no tool tips, overflow, vertical
  // The tools carry the same ids as the View menu items, though in another order: palette,
  // processor, page.
  const std::vector<std::pair<int, const char*>> expected = {{4, "NodeTree"}, {5, "Processor"}, {3, "Proportions"}};
  ASSERT_EQ(tools->GetToolCount(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(tools->FindToolByIndex(static_cast<int>(i))->GetId(), expected[i].first);
    EXPECT_EQ(ToNarrow(tools->FindToolByIndex(static_cast<int>(i))->GetLabel()), expected[i].second);
  }

  // The View commands bring their panes forward.
  for (const auto& [id, pane] : std::vector<std::pair<int, const char*>>{{kLawMakerShowProcessor, "mProcessor"},
                                                                         {kLawMakerShowProportions, "m_Proportions"},
                                                                         {kLawMakerShowFlowNodes, "mFlowNodes"}}) {
    m_LawMaker->m_Manager.GetPane(pane).Hide();
    FrameCommand(id);
    EXPECT_TRUE(m_LawMaker->m_Manager.GetPane(pane).IsShown()) << pane;
  }
}

TEST_F(LawMakerTest, PaletteHoldsTheFoldersAndKinds) {
  LawMakerTreeCtrl& palette = *m_LawMaker->m_NodePalette;
  // The folders in the order the palette must list them, each with the kinds it holds; two folders
  // stay empty.
  const std::vector<std::pair<const char*, std::vector<const char*>>> expected = {
      {"Conditions", {"Condition.vfn"}},
      {"Debug", {"Group.vfn"}},
      {"Events", {"OnEXE.vfn", "OnUpdate.vfn"}},
      {"Functions", {"Function.vfn"}},
      {"Imagics", {}},
      {"Chinema", {}},
      {"Process", {"ChainSlot.vfn", "Delay.vfn", "Switch.vfn"}},
      {"Variable", {"Variable.vfn"}},
  };
  EXPECT_EQ(ToNarrow(palette.GetItemText(palette.m_RootItem)), "Flow_Nodes");
  EXPECT_TRUE(palette.IsExpanded(palette.m_RootItem));
  ASSERT_NE(palette.GetImageList(), nullptr);
  // Three images are loaded; folders show image 0 and kinds image 2.
  EXPECT_EQ(palette.GetImageList()->GetImageCount(), 3);
  wxTreeItemIdValue cookie;
  size_t f = 0;
  // `f` counts the folders. The ASSERT_LT stops an extra folder from indexing past the table, and
  // the check after the loop catches a missing one.
  for (wxTreeItemId folder = palette.GetFirstChild(palette.m_RootItem, cookie); folder.IsOk();
       folder = palette.GetNextChild(palette.m_RootItem, cookie), ++f) {
    ASSERT_LT(f, expected.size());
    EXPECT_EQ(ToNarrow(palette.GetItemText(folder)), expected[f].first);
    EXPECT_EQ(palette.GetItemImage(folder), 0);
    std::vector<std::string> kinds;
    wxTreeItemIdValue inner;
    for (wxTreeItemId kind = palette.GetFirstChild(folder, inner); kind.IsOk();
         kind = palette.GetNextChild(folder, inner)) {
      kinds.push_back(ToNarrow(palette.GetItemText(kind)));
      EXPECT_EQ(palette.GetItemImage(kind), 2);
    }
    EXPECT_EQ(kinds, std::vector<std::string>(expected[f].second.begin(), expected[f].second.end()));
  }
  EXPECT_EQ(f, expected.size());
  EXPECT_EQ(ToNarrow(palette.GetItemText(palette.m_ProcessItem)), "Process");

  // Typing into the combo box keeps each text and refills the palette.
  m_LawMaker->m_FlowNodesCombo->ChangeValue("");
  m_LawMaker->m_FlowNodesCombo->SetValue("a");
  m_LawMaker->m_FlowNodesCombo->SetValue("ab");
  m_LawMaker->m_FlowNodesCombo->SetValue("");
  ASSERT_EQ(m_LawMaker->m_FlowNodesCombo->GetCount(), 2u);
  EXPECT_EQ(ToNarrow(m_LawMaker->m_FlowNodesCombo->GetString(0)), "a");
  EXPECT_EQ(ToNarrow(m_LawMaker->m_FlowNodesCombo->GetString(1)), "ab");
  // With an empty filter the palette holds everything again: 8 folders and 9 kinds make the 17
  // descendants of the root.
  EXPECT_EQ(palette.GetChildrenCount(palette.m_RootItem, true), 17u);
}

TEST_F(LawMakerTest, DoubleClicksInsertTheirKindWhollyVisibleAtTheTopLeftCorner) {
  OpenDemoProject();
  // The id counter starts at 7, so the first inserted UID must begin with "7." and each next one
  // count up from there.
  Flow()->m_CurrentId = 7;
  // A panned and halved view: the inserted node must still land at the screen's top-left corner,
  // not at the canvas origin.
  Canvas().m_OffsetX = -300;
  Canvas().m_OffsetY = 150;
  Canvas().m_Zoom = 0.5f;
  struct Case {
    const char* kind;
    // A null caption means the node shows its own UID, which is how the Variable kind is drawn.
    const char* caption;  // null: the node's UID
    wxSize size;
    size_t inputs, outputs;
    unsigned short nodeClass;
  };
  const Case cases[] = {
      {"Condition.vfn", "Action,Condition:<Condition.vfn>", {250, 200}, 1, 5, 2},
      {"Group.vfn", "Action,Debug:<Group.vfn>", {250, 200}, 0, 0, 2},
      {"OnEXE.vfn", "Event,Application:<OnEXE.vfn>", {150, 50}, 0, 1, 1},
      {"OnUpdate.vfn", "Event,Engine:<OnUpdate.vfn>", {150, 50}, 0, 1, 1},
      {"Function.vfn", "Action,Function:<Function.vfn>", {250, 200}, 1, 5, 2},
      {"ChainSlot.vfn", "Action,Process:<ChainSlot.vfn>", {150, 50}, 1, 1, 2},
      {"Delay.vfn", "Action,Process:<Delay.vfn>", {150, 90}, 1, 3, 2},
      {"Switch.vfn", "Action,Process:<Switch.vfn>", {150, 90}, 2, 3, 2},
      {"Variable.vfn", nullptr, {150, 90}, 1, 0, 3},
  };
  LawMakerTreeCtrl& palette = *m_LawMaker->m_NodePalette;
  // The palette acts on its selected item, not on the click's position, so the click event carries
  // no point.
  auto doubleClick = [&](const wxTreeItemId& item) {
    palette.SelectItem(item);
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetEventObject(&palette);
    palette.ProcessWindowEvent(click);
  };
  // Follows the UID prefix that each insert must take, one per case.
  int id = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Find the kind in its folder.
    wxTreeItemId found;
    wxTreeItemIdValue cookie, inner;
    // The outer loop stops at the first folder holding the kind; `inner` is started afresh by
    // GetFirstChild for each folder.
    for (wxTreeItemId folder = palette.GetFirstChild(palette.m_RootItem, cookie); folder.IsOk() && !found.IsOk();
         folder = palette.GetNextChild(palette.m_RootItem, cookie)) {
      for (wxTreeItemId kind = palette.GetFirstChild(folder, inner); kind.IsOk();
           kind = palette.GetNextChild(folder, inner)) {
        if (ToNarrow(palette.GetItemText(kind)) == c.kind) found = kind;
      }
    }
    ASSERT_TRUE(found.IsOk());
    const size_t before = Canvas().m_Items.size();
    doubleClick(found);
    EXPECT_EQ(palette.m_SelectedKind, c.kind);
    ASSERT_EQ(Canvas().m_Items.size(), before + 1);
    auto* node = dynamic_cast<WorkspaceView::Node*>(Canvas().m_Items.back().get());
    ASSERT_NE(node, nullptr);
    FlowNode* record = Flow()->FindNode(node->m_UID);
    ASSERT_NE(record, nullptr);
    // The UID's part before its first dot is the id counter's value: the first case must give "7"
    // and the last "15".
    EXPECT_EQ(node->m_UID.substr(0, node->m_UID.find('.')), std::to_string(id++));
    EXPECT_EQ(ToNarrow(node->m_Caption), c.caption ? std::string(c.caption) : record->m_UID);
    // Everything the node draws, its caption bar above it included, starts
    // at the canvas's top-left corner.
    EXPECT_EQ(node->m_Rect.GetSize(), c.size);
    const wxRect extent = Canvas().ScreenExtentOf(*node);
    // The drawn extent, caption bar included, may start up to one pixel right or down of the
    // corner.
    EXPECT_TRUE(extent.x >= 0 && extent.x <= 1 && extent.y >= 0 && extent.y <= 1) << extent.x << "," << extent.y;
    EXPECT_EQ(node->m_Inputs.size(), c.inputs);
    EXPECT_EQ(node->m_Outputs.size(), c.outputs);
    EXPECT_EQ(record->m_Class, c.nodeClass);
    EXPECT_EQ(record->m_Type, c.kind);
    // The record's position is the canvas rectangle's corner, so the flow saves where the node was
    // drawn.
    EXPECT_EQ(record->m_PosX, node->m_Rect.x);
    EXPECT_EQ(record->m_PosY, node->m_Rect.y);
    EXPECT_EQ(node->m_Comment, record->m_Comment);
  }
  // Nine inserts from 7 leave the counter at 16.
  EXPECT_EQ(Flow()->m_CurrentId, id);

  // Folders and the root insert nothing.
  for (const wxTreeItemId& item : {palette.m_RootItem, palette.m_ProcessItem, palette.m_ImagicsItem}) {
    const size_t before = Canvas().m_Items.size();
    doubleClick(item);
    EXPECT_EQ(palette.m_SelectedKind, "NULL");
    EXPECT_EQ(Canvas().m_Items.size(), before);
  }
  // One record per inserted kind: the folder clicks added none.
  EXPECT_EQ(Flow()->m_Nodes.size(), std::size(cases));

  // The kinds' own item fields.
  auto* group = Canvas().FindItemByUID(Flow()->m_Nodes.begin()->first);
  for (auto& [uid, record] : Flow()->m_Nodes) {
    WorkspaceView::Item* item = Canvas().FindItemByUID(uid);
    if (record->m_Type == "Group.vfn") group = item;
    if (record->m_Type == "Function.vfn") {
      // With no command chosen the Function node shows the text that _ft2str gives for any value
      // that is not a listed code.
      EXPECT_EQ(item->m_Text2, "static std::string _ft2str(float f) Function.vfn is NULL");
    }
  }
  // A new Group is drawn on the back layer, 250 by 100, with a colour alpha of 0.1.
  EXPECT_TRUE(group->m_BackLayer);
  EXPECT_EQ(group->m_GroupSize.m_Width, 250.0f);
  EXPECT_EQ(group->m_GroupSize.m_Height, 100.0f);
  EXPECT_EQ(group->m_GroupColour[3], 0.1f);
}

TEST_F(LawMakerTest, InsertedUidsCountFromTheFlowsCurrentId) {
  OpenDemoProject();
  Flow()->m_CurrentId = 1;
  std::vector<std::string> uids;
  // Three inserts from a counter of 1 take 1, 2 and 3 and leave it at 4.
  for (int i = 0; i < 3; ++i) uids.push_back(Inserted("Delay.vfn")->m_UID);
  EXPECT_EQ(uids[0].substr(0, 2), "1.");
  EXPECT_EQ(uids[1].substr(0, 2), "2.");
  EXPECT_EQ(uids[2].substr(0, 2), "3.");
  EXPECT_EQ(Flow()->m_CurrentId, 4);
  // A kind the editor does not know adds no item, so the helper returns null.
  EXPECT_EQ(Inserted("NoSuchKind.vfn"), nullptr);
  // TipTop has no palette entry, yet InsertNewNode still makes it a node, with four outputs.
  EXPECT_EQ(Inserted("TipTop.vfn")->m_Outputs.size(), 4u);  // not in the palette, yet a kind
}

TEST_F(LawMakerTest, WithoutAFlowNothingIsDoneAndTheLogSaysSo) {
  // The current flow is cleared by hand; every action below must check for it and log why it did
  // nothing.
  m_Engine->m_FlowManager->m_CurrentFlow = nullptr;
  const std::string log = Logged([&] {
    m_LawMaker->InsertNewNode("Delay.vfn");
    FrameCommand(kLawMakerRebuildCanvas);
    FrameCommand(kLawMakerSaveFlow);
  });
  EXPECT_TRUE(Canvas().m_Items.empty());
  EXPECT_NE(log.find("The node was not inserted: no flow is open"), std::string::npos) << log;
  // Besides the log line, the failed insert leaves a message in the status bar.
  EXPECT_NE(ToNarrow(m_LawMaker->GetStatusBar()->GetStatusText()).find("No flow is open"), std::string::npos);
  EXPECT_NE(log.find("The canvas was not rebuilt: no flow is open"), std::string::npos) << log;
  EXPECT_NE(log.find("The flowschema was not saved: no flow is open"), std::string::npos) << log;
  EXPECT_EQ(log.find("successfully saved"), std::string::npos) << log;

  // A project open, its world flow not yet on the canvas: no save says that
  // what the canvas shows was saved.
  OpenDemoProject(false);
  const std::string unsaved = Logged([&] { FrameCommand(kLawMakerSaveFlow); });
  EXPECT_EQ(unsaved.find("successfully saved"), std::string::npos) << unsaved;
  // In that case the status line points to the " Edit:" tick.
  EXPECT_NE(ToNarrow(m_LawMaker->GetStatusBar()->GetStatusText()).find("tick \" Edit:\""), std::string::npos);
}

TEST_F(LawMakerTest, RebuildDrawsStoredNodesAndCablesOfKnownEnds) {
  // The records are written into the flow with no canvas drawn, as if they had just been read from
  // a file.
  OpenDemoProject(false);  // the records below are the flow as it was read
  FlowBuilder build(*Flow());
  FlowNode* exe = build.Node("a", "OnEXE.vfn");
  FlowNode* function = build.Node("b", "Function.vfn");
  // Code 301 picks the Function command whose script text is compared after the rebuild.
  function->float_value_1 = 301.0f;
  FlowNode* variable = build.Variable("c");
  // A kind the canvas cannot draw: it gets no node, and the connector that starts from it gets no
  // cable.
  FlowNode* unknown = build.Node("d", "Unknown.vfn");
  FlowNode* group = build.Node("e", "Group.vfn");
  // For a Group, float_value_1 is drawn as the width and float_value_3 as the first colour
  // channel.
  group->float_value_1 = 400.0f;
  group->float_value_3 = 0.5f;
  exe->m_PosX = 10;
  exe->m_PosY = 20;
  exe->m_Comment = "start";
  build.Connect("k1", exe, 0, function, 0);
  build.Connect("k2", function, 3, variable, 0);
  build.Connect("k3", unknown, 0, function, 0);
  // The rebuild takes its pan and zoom from the flow's stored view.
  Flow()->m_ViewX = -40;
  Flow()->m_ViewY = 25;
  Flow()->m_Zoom = 0.75f;
  // A stale item on the canvas proves the rebuild clears it before drawing the flow.
  Canvas().AddItem(new WorkspaceView::BasicWorkspaceNodeDelay(wxRect(0, 0, 10, 10), 1, 3, "stale"));

  FrameCommand(kLawMakerRebuildCanvas);
  EXPECT_EQ(Canvas().m_OffsetX, -40);
  EXPECT_EQ(Canvas().m_OffsetY, 25);
  EXPECT_EQ(Canvas().m_Zoom, 0.75f);
  // Six items: the stale one is gone, and neither "d" nor its connector "k3" is drawn.
  EXPECT_EQ(Canvas().m_Items.size(), 4u + 2u);  // four known nodes, two cables
  EXPECT_EQ(Canvas().FindItemByUID("d"), nullptr);
  // No item carries an empty UID.
  EXPECT_EQ(Canvas().FindItemByUID(""), nullptr);
  EXPECT_EQ(Canvas().FindItemByUID("a")->m_Rect, wxRect(10, 20, 150, 50));
  EXPECT_EQ(Canvas().FindItemByUID("a")->m_Comment, "start");
  // A variable is drawn 72 by 72, the size shared by every variable.
  EXPECT_EQ(Canvas().FindItemByUID("c")->m_Rect.GetSize(), wxSize(72, 72));
  EXPECT_EQ(ToNarrow(dynamic_cast<WorkspaceView::Node*>(Canvas().FindItemByUID("c"))->m_Caption), "c");
  EXPECT_EQ(Canvas().FindItemByUID("b")->m_Text2,
            "__LogMessage(var1::str_value) ( comm: show strring vlue as Windows console message );");
  EXPECT_EQ(Canvas().FindItemByUID("e")->m_GroupSize.m_Width, 400.0f);
  EXPECT_EQ(Canvas().FindItemByUID("e")->m_GroupColour[0], 0.5f);
  auto* cable = dynamic_cast<WorkspaceView::Cable*>(Canvas().FindItemByUID("k2"));
  ASSERT_NE(cable, nullptr);
  EXPECT_EQ(cable->m_Source, Canvas().FindItemByUID("b"));
  EXPECT_EQ(cable->m_Target, Canvas().FindItemByUID("c"));
  EXPECT_EQ(cable->m_SourcePort, 3);
  EXPECT_EQ(cable->m_TargetPort, 0);
  // The connector of the node with no canvas node stays in the flow.
  EXPECT_EQ(Canvas().FindItemByUID("k3"), nullptr);
  EXPECT_NE(Flow()->FindConnector("k3"), nullptr);

  // Opening any other name leaves the canvas alone; a scene's flow rebuilds.
  Canvas().ClearItems();
  // A name without the ".v_flow" end opens nothing, and the cleared canvas stays empty.
  m_LawMaker->OpenFlow("Application.v_world");
  EXPECT_TRUE(Canvas().m_Items.empty());
  // A scene flow's name rebuilds the canvas, which again shows the six items drawn before.
  m_LawMaker->OpenFlow("Scene.v_scene.v_flow");
  EXPECT_EQ(Canvas().m_Items.size(), 6u);
}

// A kind added to the kind table without a way onto the canvas would be
// kept in its flow and never shown.
TEST_F(LawMakerTest, EveryKindOfAFlowStandsOnTheCanvas) {
  OpenDemoProject();
  FlowBuilder build(*Flow());
  // One node per kind, each named after its kind, so the check below can find it by UID.
  for (const FlowKindInfo& kind : kFlowKinds) build.Node(kind.name, kind.name);
  FrameCommand(kLawMakerRebuildCanvas);
  for (const FlowKindInfo& kind : kFlowKinds) {
    auto* node = dynamic_cast<WorkspaceView::Node*>(Canvas().FindItemByUID(kind.name));
    ASSERT_NE(node, nullptr) << kind.name;
    // Each node is drawn at the stored size of its kind and shows its kind's name in its caption.
    EXPECT_EQ(node->m_Rect.GetSize(), wxSize(kind.storedWidth, kind.storedHeight)) << kind.name;
    const std::string caption = ToNarrow(node->m_Caption);
    EXPECT_NE(caption.find(kind.name), std::string::npos) << caption;
  }
}

TEST_F(LawMakerTest, CableDrawnWithTheMouseBecomesAConnectorAndDeleteRemovesIt) {
  OpenDemoProject();
  // Inserts land at the screen's top-left corner. Panning between the two inserts puts the second
  // node apart from the first, and the offset is put back so that both are on screen for the drag.
  WorkspaceView::Node* exe = Inserted("OnEXE.vfn");
  Canvas().m_OffsetX = -300;
  WorkspaceView::Node* delay = Inserted("Delay.vfn");
  Canvas().m_OffsetX = 0;
  // Pending events are handled before the ports are hit by the drag.
  PumpEvents(20);
  // From the event node's output 0 to the delay's input 0; a drop on a port is what makes the
  // connector.
  Drag(PortCentre(exe, true, 0), PortCentre(delay, false, 0));
  ASSERT_EQ(Cables().size(), 1u);
  WorkspaceView::Cable* cable = Cables()[0];
  FlowConnector* connector = Flow()->FindConnector(cable->m_UID);
  ASSERT_NE(connector, nullptr);
  EXPECT_EQ(connector->m_OutNodeUID, exe->m_UID);
  EXPECT_EQ(connector->m_InNodeUID, delay->m_UID);
  EXPECT_EQ(connector->m_OutPortId, 0);
  EXPECT_EQ(connector->m_InPortId, 0);
  // The connector also enters the delay into the event node's linked nodes.
  EXPECT_EQ(Flow()->FindNode(exe->m_UID)->m_LinkedNodes.count(delay->m_UID), 1u);

  // A click shows the node's page; Delete empties it and removes the node
  // with its cable from canvas and flow.
  const std::string delayUid = delay->m_UID;
  // One click selects the node, names it in the status bar, shows the page pane and fills the
  // page.
  Click(delay);
  EXPECT_EQ(m_Engine->m_ConfigurationManager->m_SelectedFlowNode, delayUid);
  EXPECT_EQ(ToNarrow(m_LawMaker->GetStatusBar()->GetStatusText(0)), delayUid);
  EXPECT_TRUE(m_LawMaker->m_Manager.GetPane("m_Proportions").IsShown());
  EXPECT_EQ(ToNarrow(Page().GetPropertyValueAsString("UID:")), delayUid);
  const std::string connectorUid = connector->m_UID;
  FrameCommand(kLawMakerDelete);
  EXPECT_EQ(Page().GetRoot()->GetChildCount(), 0u);
  EXPECT_EQ(Flow()->FindNode(delayUid), nullptr);
  EXPECT_EQ(Flow()->FindConnector(connectorUid), nullptr);
  // Only the event node is left: its cable went with the deleted delay.
  EXPECT_EQ(Canvas().m_Items.size(), 1u);
  EXPECT_EQ(ToNarrow(m_LawMaker->GetStatusBar()->GetStatusText(0)), "") << "the deleted node is named no more";
  // "NULL" is the no-selection value that the configuration holds.
  EXPECT_EQ(m_Engine->m_ConfigurationManager->m_SelectedFlowNode, "NULL");
  // With nothing selected, Delete still clears the page and keeps the nodes,
  // and the status line the node it names.
  Click(exe);
  EXPECT_GT(Page().GetRoot()->GetChildCount(), 0u);
  // With nothing selected, Delete clears the page and removes no node. The status line keeps
  // naming the clicked node.
  Canvas().DeselectAll();
  FrameCommand(kLawMakerDelete);
  EXPECT_EQ(Page().GetRoot()->GetChildCount(), 0u);
  EXPECT_EQ(Flow()->m_Nodes.size(), 1u);
  EXPECT_EQ(Canvas().m_Items.size(), 1u);
  EXPECT_EQ(ToNarrow(m_LawMaker->GetStatusBar()->GetStatusText(0)), exe->m_UID);
}

// The menu strip as a user works it: a real click on the menu's button, then
// the item picked in the popup with the keyboard. A toolkit assertion on the
// way fails the test.
TEST_F(LawMakerTest, MenuStripItemsPickedByRealClicksReachTheFrame) {
  OpenDemoProject();
  // The main frame and the editor's pane are maximised so that the menu buttons are on screen for
  // real clicks; the pumping lets the window system lay them out.
  m_Axon->Maximize();
  m_Axon->m_Manager.MaximizePane(m_Axon->m_Manager.GetPane("inst_law_maker"));
  m_Axon->m_Manager.Update();
  PumpEvents(200);
  WorkspaceView::Node* node = Inserted("Delay.vfn");
  ASSERT_NE(node, nullptr);
  const std::string uid = node->m_UID;
  Click(node);
  // Delete removes what is selected, so the node must be selected before the menu is worked.
  ASSERT_TRUE(node->m_Selected);

  // The two numbers are the menu's and the item's positions in the strip.
  PickFromMenuStrip(*m_LawMaker, 1, 0);  // Edit, Delete
  EXPECT_EQ(Flow()->FindNode(uid), nullptr);
  EXPECT_EQ(Canvas().FindItemByUID(uid), nullptr);
  EXPECT_EQ(ToNarrow(m_LawMaker->GetStatusBar()->GetStatusText(0)), "");

  // A new node makes the flow differ from its saved state, so the save has something to write.
  Inserted("OnEXE.vfn");
  const std::string log = Logged([&] { PickFromMenuStrip(*m_LawMaker, 0, 0); });  // File, Save Flow
  EXPECT_NE(log.find("The flowschema was successfully saved"), std::string::npos) << log;
  EXPECT_FALSE(m_LawMaker->HasUnsavedFlowChanges());

  // The processor pane starts hidden, so the pick below is what shows it.
  ASSERT_FALSE(m_LawMaker->m_Manager.GetPane("mProcessor").IsShown());
  PickFromMenuStrip(*m_LawMaker, 2, 2);  // View, Processor
  EXPECT_TRUE(m_LawMaker->m_Manager.GetPane("mProcessor").IsShown());
}

// The key closes the node's page as Edit > Delete does: a page left up would
// take edits that reach no node.
TEST_F(LawMakerTest, ARealClickOnANodeLetsTheDeleteKeyRemoveIt) {
  // Maximised as in the menu test, so the canvas is on screen for a real click.
  OpenDemoProject();
  m_Axon->Maximize();
  m_Axon->m_Manager.MaximizePane(m_Axon->m_Manager.GetPane("inst_law_maker"));
  m_Axon->m_Manager.Update();
  PumpEvents(200);
  // Focus starts on the filter box, so the test proves that the real click moves it to the canvas.
  m_LawMaker->m_FlowNodesCombo->SetFocus();  // where the keys went before
  WorkspaceView::Node* node = Inserted("Delay.vfn");
  const std::string uid = node->m_UID;
  Canvas().Refresh();
  PumpEvents(100);
  // A Delay node is 150 by 90, so +(75, 45) is its centre in canvas units.
  const wxPoint centre = Canvas().View().ToScreen(node->m_Rect.GetPosition() + wxPoint(75, 45));
  RealClick(&Canvas(), centre);
  EXPECT_EQ(wxWindow::FindFocus(), &Canvas());
  ASSERT_TRUE(node->m_Selected);
  ASSERT_EQ(ToNarrow(Page().GetPropertyValueAsString("UID:")), uid);
  ASSERT_EQ(ToNarrow(m_LawMaker->GetStatusBar()->GetStatusText(0)), uid);
  // A real key press goes to whichever window has focus; only the canvas's focus brings it to the
  // delete.
  RealKey(WXK_DELETE);
  EXPECT_EQ(Canvas().FindItemByUID(uid), nullptr);
  EXPECT_EQ(Flow()->FindNode(uid), nullptr);
  EXPECT_EQ(Page().GetRoot()->GetChildCount(), 0u);
  EXPECT_EQ(ToNarrow(m_LawMaker->GetStatusBar()->GetStatusText(0)), "") << "the deleted node is named no more";
}

TEST_F(LawMakerTest, DockedInANarrowColumnTheCanvasKeepsItsShare) {
  // A small main frame, so that the editor's later widths leave the palette short of room.
  m_Axon->SetSize(640, 480);
  wxWindow* palette = m_LawMaker->m_NodePalette->GetParent();
  // At 900 wide the palette has its full width, recorded to compare with at the end.
  m_LawMaker->SetSize(900, 400);
  PumpEvents(50);
  const int paletteWidth = palette->GetSize().x;
  for (int width : {180, 400, 900}) {
    m_LawMaker->SetSize(width, 400);
    PumpEvents(50);
    const int canvas = Canvas().GetSize().x;
    // The canvas must get at least two thirds of the width or 320 pixels, whichever is less, with
    // 16 pixels to spare: at 180 that is 120, so 104 pixels; at 400 it is 266, so 250; at 900 it
    // is 320, so 304.
    EXPECT_GE(canvas + 16, std::min(320, width * 2 / 3)) << width;
  }
  // With room again, the palette has its width back.
  EXPECT_EQ(palette->GetSize().x, paletteWidth);
}

TEST_F(LawMakerTest, SavedFlowComesBackFromThePackageWithPositionsAndView) {
  OpenDemoProject();
  // At zoom 1 a screen distance equals a canvas distance, so the drag's (50, 40) must move the
  // node by (50, 40).
  Canvas().m_Zoom = 1.0f;
  WorkspaceView::Node* exe = Inserted("OnEXE.vfn");
  Canvas().m_OffsetX = -400;
  WorkspaceView::Node* variable = Inserted("Variable.vfn");
  Canvas().m_OffsetX = 0;
  PumpEvents(20);
  // Panning between the inserts keeps the variable apart from the event node, as in the cable
  // test.
  Drag(PortCentre(exe, true, 0), PortCentre(variable, false, 0));
  ASSERT_EQ(Cables().size(), 1u);
  // Move the variable, then pan and zoom.
  Click(variable);
  const wxPoint placed = variable->m_Rect.GetPosition();
  const wxRect exePlaced = exe->m_Rect;
  // (30, 30) lies inside the 72 by 72 variable, so the drag moves the node and does not pan.
  const wxPoint grab = Canvas().View().ToScreen(wxPoint(variable->m_Rect.x + 30, variable->m_Rect.y + 30));
  Drag(grab, grab + wxPoint(50, 40));
  const wxPoint moved = variable->m_Rect.GetPosition();
  EXPECT_EQ(moved, placed + wxPoint(50, 40));
  // The pan starts at (0, 0), so the 30 right and 20 up give offsets of 30 and -20.
  Drag(wxPoint(600, 400), wxPoint(630, 380), true);  // Control on empty space pans
  EXPECT_EQ(Canvas().m_OffsetX, 30);
  EXPECT_EQ(Canvas().m_OffsetY, -20);
  // The zoom is set directly; it must be saved like the pan.
  Canvas().m_Zoom = 0.8f;
  const std::string variableUid = variable->m_UID, exeUid = exe->m_UID, cableUid = Cables()[0]->m_UID;

  const std::string log = Logged([&] { FrameCommand(kLawMakerSaveFlow); });
  EXPECT_NE(log.find("The flowschema was successfully saved: (Name: Application.v_world.v_flow, at "
                     "'LawMaker::OnSaveFlowSchema')"),
            std::string::npos)
      << log;
  EXPECT_FALSE(m_LawMaker->HasUnsavedFlowChanges());

  // Reopen the project: a new world flow read from the package.
  Canvas().ClearItems();
  Canvas().m_OffsetX = Canvas().m_OffsetY = 0;
  Canvas().m_Zoom = 1.0f;
  // Kept to prove that reopening reads a new flow object and does not reuse the one in memory.
  FlowSchema* before = Flow();
  Logged([&] {
    ASSERT_TRUE(m_Engine->m_MapManager->OpenProject("Demo"));
    m_LawMaker->OpenFlow(kWorldFlowEntry);
  });
  ASSERT_NE(Flow(), before);
  EXPECT_EQ(Canvas().m_OffsetX, 30);
  EXPECT_EQ(Canvas().m_OffsetY, -20);
  EXPECT_FLOAT_EQ(Canvas().m_Zoom, 0.8f);
  ASSERT_NE(Canvas().FindItemByUID(variableUid), nullptr);
  // The variable is back at its moved place with its 72 by 72 size; the event node never moved.
  EXPECT_EQ(Canvas().FindItemByUID(variableUid)->m_Rect, wxRect(moved, wxSize(72, 72)));
  ASSERT_NE(Canvas().FindItemByUID(exeUid), nullptr);
  EXPECT_EQ(Canvas().FindItemByUID(exeUid)->m_Rect, exePlaced);
  EXPECT_NE(Canvas().FindItemByUID(cableUid), nullptr);
  // The id counter is saved with the flow and read back, so later inserts do not reuse the saved
  // UIDs.
  EXPECT_EQ(Flow()->m_CurrentId, 3);
}

TEST_F(LawMakerTest, SceneFlowKeepsItsRefusalAndNoSuccessLine) {
  OpenDemoProject();
  // The new scene flow becomes the one shown once the canvas is rebuilt.
  m_Engine->m_FlowManager->CreateFlow("Level.v_scene");
  m_LawMaker->RebuildCanvas();
  DialogScript dialogs;
  // The refusal comes as a box; OK answers it so the save handler can return.
  dialogs.Press(wxID_OK);  // the refusal is shown
  const std::string log = Logged([&] { FrameCommand(kLawMakerSaveFlow); });
  // The log sends the user to the scene saver and claims no save.
  EXPECT_NE(log.find("use Axon::SceneSaver"), std::string::npos) << log;
  EXPECT_EQ(log.find("successfully saved"), std::string::npos) << log;
}

TEST_F(LawMakerTest, CloseQuestionSavesOnlyOnOkAndHidesEitherWay) {
  OpenDemoProject();
  Inserted("OnEXE.vfn");
  // Cancel first: that round leaves the flow unsaved, which gives the OK round something to save.
  for (int answer : {wxID_CANCEL, wxID_OK}) {
    // The question hides the editor either way, so each round shows it again.
    m_LawMaker->Show(true);
    DialogScript dialogs;
    dialogs.Press(answer);
    const std::string log = Logged([&] { FrameCommand(wxID_EXIT); });
    ASSERT_EQ(dialogs.m_Seen.size(), 1u);
    EXPECT_EQ(dialogs.m_Seen[0].caption, "Saving");
    EXPECT_EQ(dialogs.m_Seen[0].message, "Save current Flow or 'pass ower'?");
    // Only OK saves, and only then is the unsaved mark cleared.
    EXPECT_EQ(log.find("successfully saved") != std::string::npos, answer == wxID_OK) << log;
    EXPECT_EQ(m_LawMaker->HasUnsavedFlowChanges(), answer == wxID_CANCEL);
    // Both answers hide the editor's pane in the main frame.
    EXPECT_FALSE(m_Axon->m_Manager.GetPane("inst_law_maker").IsShown());
  }
}

TEST_F(LawMakerTest, ProportionsCommandWithoutAClickOnlyShowsThePane) {
  OpenDemoProject();
  // No node was clicked, so the canvas's selection is still "NULL".
  EXPECT_EQ(Canvas().m_SelectedUID, "NULL");
  FrameCommand(kLawMakerShowProportions);
  EXPECT_TRUE(m_LawMaker->m_Manager.GetPane("m_Proportions").IsShown());
  // With no selection the command only shows the pane and leaves the page empty.
  EXPECT_EQ(Page().GetRoot()->GetChildCount(), 0u);
}

TEST_F(LawMakerTest, FlowsListNamesTheFlowsInMemory) {
  LawMakerTreeCtrl& flows = *m_LawMaker->m_FlowsTree;
  EXPECT_EQ(ToNarrow(flows.GetItemText(flows.m_RootItem)), "Flows");
  // Before a project is open the list holds no flows.
  EXPECT_EQ(flows.GetChildrenCount(flows.m_RootItem), 0u);
  OpenDemoProject();
  m_Engine->m_FlowManager->CreateFlow("B.v_scene");
  // Refilled by hand after the scene flow is made.
  flows.FillFlows("NULL");
  std::vector<std::string> names;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId item = flows.GetFirstChild(flows.m_RootItem, cookie); item.IsOk();
       item = flows.GetNextChild(flows.m_RootItem, cookie)) {
    names.push_back(ToNarrow(flows.GetItemText(item)));
    flows.SelectItem(item);
    // Activating a flow's entry sets no node kind, so the selected kind stays "NULL".
    flows.ActivateSelection();
    EXPECT_EQ(flows.m_SelectedKind, "NULL");
  }
  // The flows are listed in name order, the world flow first.
  EXPECT_EQ(names, (std::vector<std::string>{"Application.v_world", "B.v_scene"}));
}

}  // namespace

namespace {

// Every test here starts with the demo world flow on the canvas.
class NodePageTest : public LawMakerTest {
 protected:
  void SetUp() override {
    LawMakerTest::SetUp();
    OpenDemoProject();
  }

  // The node inserted and clicked, its page filled.
  FlowNode* Shown(const std::string& kind) {
    WorkspaceView::Node* node = Inserted(kind);
    m_LawMaker->ShowNodeProportions(node->m_UID);
    return Flow()->FindNode(node->m_UID);
  }

  // A page row as its property name and the wx class that draws it.
  struct Row {
    std::string name;
    std::string type;
  };
  // wxPG_ITERATE_ALL also visits categories, so "0 Basic" shows up as a row.
  std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (wxPropertyGridIterator it = Page().GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it) {
      rows.push_back({ToNarrow((*it)->GetName()), ToNarrow((*it)->GetClassInfo()->GetClassName())});
    }
    return rows;
  }

  // ChangePropertyValue raises the grid's change event, so the editor's handler runs as it would
  // for a user's edit.
  void Change(const char* name, wxVariant value) { Page().ChangePropertyValue(name, value); }
};

TEST_F(NodePageTest, EveryKindHasItsRows) {
  // Most kinds show just the category, the UID and the comment.
  const std::vector<Row> common = {
      {"0 Basic", "wxPropertyCategory"}, {"UID:", "wxStringProperty"}, {"Comment:", "wxStringProperty"}};
  std::vector<Row> function = common;
  function.push_back({"Type:", "wxEnumProperty"});
  // A Group puts its size and colour rows between the UID and the comment.
  const std::vector<Row> group = {
      {"0 Basic", "wxPropertyCategory"}, {"UID:", "wxStringProperty"}, {"Width:", "wxIntProperty"},
      {"Height:", "wxIntProperty"},      {"r:", "wxFloatProperty"},    {"g:", "wxFloatProperty"},
      {"b:", "wxFloatProperty"},         {"a:", "wxFloatProperty"},    {"Comment:", "wxStringProperty"}};
  // A Variable adds three texts, three flags, six numbers and its Type after the common rows.
  std::vector<Row> variable = common;
  for (const char* text : {"str_value_1:", "str_value_2:", "str_value_3:"})
    variable.push_back({text, "wxStringProperty"});
  for (const char* flag : {"bool_value_1:", "bool_value_2:", "bool_value_3:"})
    variable.push_back({flag, "wxBoolProperty"});
  for (int i = 1; i <= 6; ++i) variable.push_back({"float_value_" + std::to_string(i) + ":", "wxFloatProperty"});
  variable.push_back({"Type:", "wxEnumProperty"});
  // Two of these kinds are missing from the palette, yet each still gets a page.
  const std::vector<std::pair<const char*, const std::vector<Row>*>> kinds = {
      {"ChainSlot.vfn", &common},  {"OnUpdate.vfn", &common}, {"Switch.vfn", &common},    {"DoubleSwitch.vfn", &common},
      {"TipTop.vfn", &common},     {"Delay.vfn", &common},    {"Condition.vfn", &common}, {"OnEXE.vfn", &common},
      {"Function.vfn", &function}, {"Group.vfn", &group},     {"Variable.vfn", &variable}};
  for (const auto& [kind, expected] : kinds) {
    SCOPED_TRACE(kind);
    FlowNode* node = Shown(kind);
    const std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), expected->size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].name, (*expected)[i].name);
      EXPECT_EQ(rows[i].type, (*expected)[i].type) << rows[i].name;
    }
    EXPECT_EQ(ToNarrow(Page().GetPropertyValueAsString("UID:")), node->m_UID);
    // The UID row is read-only, so the key of the record cannot be changed from the page.
    EXPECT_TRUE(Page().GetPropertyByName("UID:")->HasFlag(wxPG_PROP_READONLY));
    // A new node's comment is "NULL".
    EXPECT_EQ(ToNarrow(Page().GetPropertyValueAsString("Comment:")), "NULL");
  }
}

TEST_F(NodePageTest, FunctionChoosesItsCommand) {
  FlowNode* node = Shown("Function.vfn");
  WorkspaceView::Item* item = Canvas().FindItemByUID(node->m_UID);
  // The default value of float_value_1 matches no code, so no choice is selected.
  EXPECT_EQ(Page().GetPropertyByName("Type:")->GetChoiceSelection(), -1);
  EXPECT_EQ(item->m_Text2, "static std::string _ft2str(float f) Function.vfn is NULL");
  const wxPGChoices& choices = Page().GetPropertyByName("Type:")->GetChoices();
  ASSERT_EQ(choices.GetCount(), 5u);
  // The five codes in choice order; each label is the text that _ft2str gives for the code.
  const int codes[] = {100, 101, 300, 301, 1001};
  for (unsigned i = 0; i < 5; ++i) {
    EXPECT_EQ(choices.GetValue(i), codes[i]);
    EXPECT_EQ(ToNarrow(choices.GetLabel(i)), _ft2str(static_cast<float>(codes[i])));
  }
  // Picking a command writes its code into float_value_1 and updates the canvas text at once.
  Change("Type:", 300L);
  EXPECT_EQ(node->float_value_1, 300.0f);
  EXPECT_EQ(item->m_Text2, "__ShowMessage(var1::str_value) ( comm: show MessageBox according strring );");

  // Any value that is not a listed code, such as 100.5 or 0.1, gives the same default text.
  EXPECT_EQ(_ft2str(100.5f), "static std::string _ft2str(float f) Function.vfn is NULL");
  EXPECT_EQ(_ft2str(0.1f), "static std::string _ft2str(float f) Function.vfn is NULL");
  EXPECT_EQ(_ft2str(1001.0f),
            "__SetBckgroundColour(var1::colour_value) ( comm: Chnge BckgroundColour of the main RenderWindow );");
}

TEST_F(NodePageTest, GroupSpinsItsSizeAndColour) {
  FlowNode* node = Shown("Group.vfn");
  // A new Group is 250 by 100 with every colour channel at 0.1.
  EXPECT_EQ(Page().GetPropertyValueAsInt("Width:"), 250);
  EXPECT_EQ(Page().GetPropertyValueAsInt("Height:"), 100);
  for (const char* colour : {"r:", "g:", "b:", "a:"}) {
    EXPECT_DOUBLE_EQ(Page().GetPropertyValueAsDouble(colour), static_cast<double>(0.1f)) << colour;
  }
  struct Spin {
    const char* name;
    wxVariant min, max, step;
  };
  // Each spin row's bounds and step, as the page must set them.
  const Spin spins[] = {{"Width:", 1L, 1215752192L, 10L},
                        {"Height:", 1L, 1215752192L, 10L},
                        {"r:", 0.0, 1000.0, 1.0},
                        {"a:", 0.10000000149011612, 1000.0, 0.10000000149011612}};
  for (const Spin& spin : spins) {
    wxPGProperty* row = Page().GetPropertyByName(spin.name);
    EXPECT_EQ(row->GetEditorClass(), wxPGEditor_SpinCtrl) << spin.name;
    EXPECT_EQ(row->GetAttribute("Min"), spin.min) << spin.name;
    EXPECT_EQ(row->GetAttribute("Max"), spin.max) << spin.name;
    EXPECT_EQ(row->GetAttribute("Step"), spin.step) << spin.name;
    EXPECT_TRUE(row->GetAttribute("MotionSpin").GetBool()) << spin.name;
  }

  // A width of 250.9 shows 250; any change writes the whole page back.
  node->float_value_1 = 250.9f;
  m_LawMaker->ShowNodeProportions(node->m_UID);
  Change("r:", 2.5);
  Change("Comment:", wxString("box"));
  EXPECT_EQ(node->float_value_1, 250.0f);
  EXPECT_EQ(node->float_value_3, 2.5f);
  EXPECT_EQ(node->m_Comment, "box");
  WorkspaceView::Item* item = Canvas().FindItemByUID(node->m_UID);
  EXPECT_EQ(item->m_GroupSize.m_Width, 250.0f);
  EXPECT_EQ(item->m_GroupColour[0], 2.5f);
  EXPECT_EQ(item->m_Comment, "box");
}

TEST_F(NodePageTest, VariableWritesBackEveryFieldAndKeepsBytes) {
  FlowNode* node = Shown("Variable.vfn");
  // The Type row shows the record's class, 3 for a new Variable.
  EXPECT_EQ(Page().GetPropertyValueAsInt("Type:"), 3);
  wxPGProperty* spin = Page().GetPropertyByName("float_value_1:");
  EXPECT_EQ(spin->GetAttribute("Min"), wxVariant(-999999995904.0));
  EXPECT_EQ(spin->GetAttribute("Step"), wxVariant(0.009999999776482582));

  // Texts the page shows come back as they were: UTF-8 and bytes that are no
  // UTF-8 alike, when only another row changes.
  node->str_value_1 =
      "Gr\xc3\xbc\xc3\x9f"
      "e";
  node->str_value_2 = "raw \xff\xfe bytes";
  node->float_value_2 = 0.3f;
  node->bool_value_2 = false;
  m_LawMaker->ShowNodeProportions(node->m_UID);
  Change("Comment:", wxString("note"));
  EXPECT_EQ(node->m_Comment, "note");
  EXPECT_EQ(node->str_value_1,
            "Gr\xc3\xbc\xc3\x9f"
            "e");
  EXPECT_EQ(node->str_value_2, "raw \xff\xfe bytes");
  // A row that was never set keeps "NULL".
  EXPECT_EQ(node->str_value_3, "NULL");
  EXPECT_EQ(node->float_value_2, 0.3f);
  EXPECT_FALSE(node->bool_value_2);
  EXPECT_EQ(node->m_Class, 3);

  // For a Variable the Type row writes the class.
  Change("Type:", 6L);
  EXPECT_EQ(node->m_Class, 6);
  Change("bool_value_1:", false);
  EXPECT_FALSE(node->bool_value_1);
  Change("float_value_6:", 12.25);
  EXPECT_EQ(node->float_value_6, 12.25f);
  // An empty comment is taken as it is and reaches the canvas item too.
  Change("Comment:", wxString());
  EXPECT_EQ(node->m_Comment, "");
  EXPECT_EQ(Canvas().FindItemByUID(node->m_UID)->m_Comment, "");
}

// A node's page as a user reaches it in the maximised editor, its docks at
// their first widths: a real click on the node. The labels' column shows
// every label; the values' column has the room the widest entry of a choice
// needs (text and drop button), scrolled to sideways when the page is
// narrower, and is the rest of the page otherwise, also once the user has
// widened the pane.
TEST_F(NodePageTest, TheValuesColumnHoldsTheWidestChoiceAndFollowsThePane) {
  // The main frame fills the display, so the docks start at their first widths.
  m_Axon->SetSize(wxGetClientDisplayRect());
  PumpEvents(300);
  wxPropertyGrid& page = Page();
  const auto clickAndCheck = [&](WorkspaceView::Node* node, bool sideways) {
    SCOPED_TRACE(Flow()->FindNode(node->m_UID)->m_Type);
    Canvas().Refresh();
    PumpEvents(100);
    // (8, 8) from the node's corner hits the node drawn last where two overlap.
    RealClick(&Canvas(), Canvas().View().ToScreen(node->m_Rect.GetPosition() + wxPoint(8, 8)));
    ASSERT_EQ(ToNarrow(page.GetPropertyValueAsString("UID:")), node->m_UID);
    const wxPropertyGridPageState& columns = *page.GetState();
    for (wxPropertyGridIterator it = page.GetIterator(); !it.AtEnd(); ++it) {
      // The labels' column must be at least as wide as the widest label.
      EXPECT_GE(columns.GetColumnWidth(0), page.GetTextExtent((*it)->GetLabel()).x) << (*it)->GetLabel();
    }
    const wxPGChoices& choices = page.GetPropertyByName("Type:")->GetChoices();
    int widest = 0;
    for (unsigned i = 0; i < choices.GetCount(); ++i) {
      widest = std::max(widest, page.GetTextExtent(choices.GetLabel(i)).x);
    }
    // The row height stands for the drop button's width.
    EXPECT_GE(columns.GetColumnWidth(1), widest + page.GetRowHeight()) << "text and drop button";
    // The two columns fill the page's virtual width exactly, with no gap after the values.
    EXPECT_EQ(page.GetSplitterPosition() + columns.GetColumnWidth(1), page.GetVirtualSize().x);
    // Sideways scrolling is expected exactly when the virtual width is larger than what the page
    // shows.
    EXPECT_EQ(page.GetVirtualSize().x > page.GetClientSize().x, sideways);
  };
  clickAndCheck(Inserted("Function.vfn"), true);
  // The Variable lands on the Function node at the same corner, so the click at (8, 8) picks it.
  WorkspaceView::Node* variable = Inserted("Variable.vfn");  // on top of the other
  clickAndCheck(variable, true);
  const int before = page.GetClientSize().x;
  // Real drags of the sashes: the main frame's right dock's, then the flow
  // editor's beside the page.
  RealDragDockSash(m_Axon->m_Manager, "SkriLink", -400);
  RealDragDockSash(m_LawMaker->m_Manager, "m_Proportions", 200);
  ASSERT_GT(page.GetClientSize().x, before + 150) << "the page was widened";
  // With the widened pane the values' column is the rest of the page, and there is no sideways
  // scroll.
  clickAndCheck(variable, false);
}

// A spin row as a user works it: a real click on its value shows the spin
// editor, a real click on its "+" adds one step. GTK's spin button is taller
// than the page's rows and, in a narrow value column, wider than the column.
TEST_F(NodePageTest, ASpinRowClickedOpenAndStepped) {
  struct Case {
    const char* kind;
    const char* row;
    int valueColumn;  // pixels left to the values
    // The record's field that the step must change.
    float FlowNode::*field;
    // The Group's width goes from 250 to 260 with its step of 10.
    float stepped;
  };
  const Case cases[] = {{"Group.vfn", "Width:", 60, &FlowNode::float_value_1, 260.0f},
                        {"Variable.vfn", "float_value_1:", 120, &FlowNode::float_value_1, 0.11f}};
  m_Axon->Maximize();
  m_Axon->m_Manager.MaximizePane(m_Axon->m_Manager.GetPane("inst_law_maker"));
  m_Axon->m_Manager.Update();
  PumpEvents(200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    FlowNode* node = Shown(c.kind);
    PumpEvents(100);
    wxPropertyGrid& page = Page();
    // The splitter is put so that the values' column is exactly `valueColumn` pixels wide.
    page.SetSplitterPosition(page.GetClientSize().x - c.valueColumn);
    wxPGProperty* row = page.GetPropertyByName(c.row);
    ASSERT_NE(row, nullptr);
    page.EnsureVisible(row);
    PumpEvents(100);
    const wxRect cell = page.GetPropertyRect(row, row);
    // The row's rectangle is in the grid's virtual units; converting it to scrolled coordinates
    // gives the place on screen.
    const wxPoint shown = page.CalcScrolledPosition(cell.GetPosition());
    // The click hits the middle of the values' column at the row's middle height.
    RealClick(&page, wxPoint(page.GetSplitterPosition() + c.valueColumn / 2, shown.y + cell.height / 2));
    // The spin button is the editor's second control; its absence means the row never entered
    // editing.
    wxWindow* spin = page.GetEditorControlSecondary();
    ASSERT_NE(spin, nullptr) << "the spin editor is shown";
    EXPECT_LE(spin->GetScreenRect().GetRight(), page.GetScreenRect().GetRight()) << "within the page";
    const wxSize size = spin->GetSize();
    RealClick(spin, wxPoint(size.x * 3 / 4, size.y / 2));  // "+"
    PumpEvents(100);
    // Both the record and the row must hold the stepped value.
    EXPECT_FLOAT_EQ(node->*c.field, c.stepped);
    EXPECT_FLOAT_EQ(static_cast<float>(page.GetPropertyValue(c.row).GetDouble()), c.stepped);
  }
}

TEST_F(NodePageTest, TextsThatNoScriptCanCarryAreRefusedWhereTheyAreTyped) {
  FlowNode* node = Shown("Variable.vfn");
  struct Case {
    const char* row;
    wxString typed;
    const char* fault;
  };
  const Case cases[] = {
      {"str_value_1:", wxString::FromUTF8("bell\x07"), "holds a control character that a script cannot carry (byte 5)"},
      {"Comment:", wxString(kScriptValueLimit + 1, 'x'), "is longer than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    DialogScript dialogs;
    dialogs.Press(wxID_OK);
    Change(c.row, c.typed);
    // A refused text changes nothing in the record, and the row shows the kept value again.
    EXPECT_EQ(node->str_value_1, "NULL");
    EXPECT_EQ(node->m_Comment, "NULL");
    EXPECT_EQ(ToNarrow(Page().GetPropertyValueAsString(c.row)), "NULL");  // the row shows what was kept
    ASSERT_EQ(dialogs.m_Seen.size(), 1u);
    EXPECT_EQ(dialogs.m_Seen[0].caption, "Message");
    // The box names the row, the fault, the node's UID and where it was raised.
    EXPECT_EQ(dialogs.m_Seen[0].message, std::string("The text was not taken: '") + c.row + "' " + c.fault +
                                             ": (Node: " + node->m_UID + ", at 'FlowNodeProportions')");
  }
  // The next text that a script can carry is taken, and the flow saves.
  Change("str_value_1:", wxString::FromUTF8("Gr\xc3\xbc\xc3\x9f"
                                            "e\tand more"));
  EXPECT_EQ(node->str_value_1,
            "Gr\xc3\xbc\xc3\x9f"
            "e\tand more");
  EXPECT_TRUE(m_Engine->m_FlowManager->SaveCurrentFlow());
}

TEST_F(NodePageTest, ChangesGoByTheSelectionAndRelinkTheFlows) {
  FlowNode* delay = Shown("Delay.vfn");
  // The pan keeps the second node apart from the first.
  Canvas().m_OffsetX -= 400;
  FlowNode* exe = Shown("OnEXE.vfn");
  FlowBuilder(*Flow()).Connect("k", exe, 0, delay, 0);
  // The page goes back to the delay after the event node's page was shown.
  m_LawMaker->ShowNodeProportions(delay->m_UID);
  Change("Comment:", wxString("wait"));
  EXPECT_EQ(delay->m_Comment, "wait");
  // Writing the page back redoes the links, and the event node still links to the delay.
  EXPECT_EQ(exe->m_LinkedNodes.count(delay->m_UID), 1u);  // relinked

  // A cable's UID moves the selection but keeps the page; its changes reach
  // no node.
  m_LawMaker->ShowNodeProportions("k");
  EXPECT_EQ(m_Engine->m_ConfigurationManager->m_SelectedFlowNode, "k");
  EXPECT_EQ(ToNarrow(m_LawMaker->GetStatusBar()->GetStatusText(0)), "k");
  EXPECT_EQ(ToNarrow(Page().GetPropertyValueAsString("UID:")), delay->m_UID);
  // The edit goes by the selection, which names no node, so the delay's comment stays.
  Change("Comment:", wxString("lost"));
  EXPECT_EQ(delay->m_Comment, "wait");

  // A node of no known kind keeps the page too, and shows the pane.
  FlowNode* odd = FlowBuilder(*Flow()).Node("odd", "Odd.vfn");
  m_LawMaker->m_Manager.GetPane("m_Proportions").Hide();
  m_LawMaker->ShowNodeProportions(odd->m_UID);
  EXPECT_EQ(ToNarrow(Page().GetPropertyValueAsString("UID:")), delay->m_UID);
  EXPECT_TRUE(m_LawMaker->m_Manager.GetPane("m_Proportions").IsShown());
}

}  // namespace

namespace {

TEST_F(LawMakerTest, ExitQuestionWarnsOfAnUnsavedFlow) {
  const std::string plain = "Exit from 'Velmoran Game Engine 2- Editor'?";
  // Cancel answers the exit question so the editor stays up. The function returns the question's
  // text, or an empty string when nothing was asked.
  auto askedOnExit = [&] {
    DialogScript dialogs;
    dialogs.Press(wxID_CANCEL);
    Command(kAxonExit);
    return dialogs.m_Seen.empty() ? std::string() : dialogs.m_Seen[0].message;
  };
  EXPECT_EQ(askedOnExit(), plain);  // no flow shown yet
  OpenDemoProject();
  EXPECT_EQ(askedOnExit(), plain);
  // An unsaved world flow puts a warning line before the plain question.
  const std::string warned = "Changed and not saved, will be lost: the world flow.\n" + plain;
  // A new node, a moved view, a changed page: each is an unsaved change.
  Inserted("OnEXE.vfn");
  EXPECT_EQ(askedOnExit(), warned);
  // A save clears the warning again.
  Logged([&] { FrameCommand(kLawMakerSaveFlow); });
  EXPECT_EQ(askedOnExit(), plain);
  // Only the view moved, yet the warning comes back.
  Canvas().m_OffsetX += 10;
  EXPECT_EQ(askedOnExit(), warned);
  Logged([&] { FrameCommand(kLawMakerSaveFlow); });
  m_LawMaker->ShowNodeProportions(Flow()->m_Nodes.begin()->first);
  Page().ChangePropertyValue("Comment:", wxString("edited"));
  EXPECT_EQ(askedOnExit(), warned);
  // Every exit was cancelled, so the main frame is still shown.
  EXPECT_TRUE(m_Axon->IsShown());
}

}  // namespace

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

// The spawned program gets the test's environment through this.
extern char** environ;

namespace {

// Runs the program in `folder` with `mode` until a line holding `wanted` is
// printed or `seconds` pass, then ends it; returns all it printed.
std::string RunProgramUntil(const std::string& folder, const char* mode, const std::string& wanted, int seconds) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, standard output goes to the pipe's write end and the read end is closed.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  // The child starts in `folder`, where it finds its project and configuration.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::string exe = VELMORAN_EXE;
  char* argv[] = {exe.data(), const_cast<char*>(mode), nullptr};
  pid_t pid = 0;
  // posix_spawn returns an error number and starts nothing on failure; the read loop is then
  // skipped and an empty string is returned.
  const int failed = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must close its write end, or reading would never see end of file after the child
  // ends.
  close(pipeEnds[1]);
  std::string out;
  if (failed == 0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    pollfd reading{pipeEnds[0], POLLIN, 0};
    while (out.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < end) {
      // A 100 ms poll limit lets the loop check the deadline even while the child prints nothing.
      if (poll(&reading, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t count = read(pipeEnds[0], buffer, sizeof buffer);
      // End of file or a read error ends the loop before the deadline.
      if (count <= 0) break;
      out.append(buffer, static_cast<size_t>(count));
    }
    // The child is killed even if it is still running and then reaped, so no zombie is left.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  close(pipeEnds[0]);
  return out;
}

TEST_F(LawMakerTest, FlowMadeInTheEditorPlaysInTheGame) {
  OpenDemoProject();
  Canvas().m_Zoom = 1.0f;
  LawMakerTreeCtrl& palette = *m_LawMaker->m_NodePalette;
  // The view is panned by `left` before the double-click, so each kind lands that far to the right
  // of the canvas origin; the pan is then put back.
  auto insert = [&](const wxTreeItemId& folder, const char* kind, int left) {
    Canvas().m_OffsetX = -left;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = palette.GetFirstChild(folder, cookie); item.IsOk();
         item = palette.GetNextChild(folder, cookie)) {
      if (ToNarrow(palette.GetItemText(item)) == kind) palette.SelectItem(item);
    }
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetEventObject(&palette);
    palette.ProcessWindowEvent(click);
    Canvas().m_OffsetX = 0;
    return dynamic_cast<WorkspaceView::Node*>(Canvas().m_Items.back().get());
  };
  // The three nodes stand at 0, 250 and 600, far enough apart for the drags between their ports.
  WorkspaceView::Node* exe = insert(palette.m_EventsItem, "OnEXE.vfn", 0);
  WorkspaceView::Node* function = insert(palette.m_FunctionsItem, "Function.vfn", 250);
  WorkspaceView::Node* variable = insert(palette.m_VariableItem, "Variable.vfn", 600);
  ASSERT_EQ(Flow()->m_Nodes.size(), 3u);
  PumpEvents(20);
  Drag(PortCentre(exe, true, 0), PortCentre(function, false, 0));
  // Output 3 of the Function node feeds the Variable, as in the rebuild test.
  Drag(PortCentre(function, true, 3), PortCentre(variable, false, 0));
  ASSERT_EQ(Flow()->m_Connectors.size(), 2u);
  Click(function);
  // 301 picks the command whose script text, as the rebuild test shows, logs var1's string.
  Page().ChangePropertyValue("Type:", 301L);
  Click(variable);
  Page().ChangePropertyValue("str_value_1:", wxString("Hello from the flow"));
  const std::string log = Logged([&] { FrameCommand(kLawMakerSaveFlow); });
  ASSERT_NE(log.find("The flowschema was successfully saved"), std::string::npos) << log;

  // The text renderer is stored in the configuration that the spawned game reads at start.
  m_Engine->m_ConfigurationManager->m_GraphicsRenderer = "wxTextCtrl";
  m_Engine->m_ConfigurationManager->SaveInitiation();
  // The game runs in the work folder and stops at the first sight of the text or after 60 seconds.
  const std::string played = RunProgramUntil(m_Root.Work().string(), "-game", "Hello from the flow", 60);
  // The printed line must end with the text, right after a closing bracket.
  EXPECT_NE(played.find("] Hello from the flow\n"), std::string::npos) << played;
}

}  // namespace

namespace {

TEST_F(LawMakerTest, PaneCloseBoxAsksTheCloseQuestion) {
  OpenDemoProject();
  Inserted("OnEXE.vfn");
  wxAuiPaneInfo& pane = m_Axon->m_Manager.GetPane("inst_law_maker");
  // Cancel first, so the OK round still has an unsaved flow to save.
  for (int answer : {wxID_CANCEL, wxID_OK}) {
    pane.Show();
    m_Axon->m_Manager.Update();
    DialogScript dialogs;
    dialogs.Press(answer);
    // Built as the pane's close box would send it to the main frame's manager.
    wxAuiManagerEvent button(wxEVT_AUI_PANE_BUTTON);
    button.SetManager(&m_Axon->m_Manager);
    button.SetPane(&pane);
    button.SetButton(wxAUI_BUTTON_CLOSE);
    const std::string log = Logged([&] { m_Axon->m_Manager.ProcessEvent(button); });
    ASSERT_EQ(dialogs.m_Seen.size(), 1u);
    EXPECT_EQ(dialogs.m_Seen[0].caption, "Saving");
    EXPECT_EQ(log.find("successfully saved") != std::string::npos, answer == wxID_OK) << log;
    // Either answer leaves the editor's pane hidden.
    EXPECT_FALSE(m_Axon->m_Manager.GetPane("inst_law_maker").IsShown());
  }
  // The other tool frames' close boxes still only hide them.
  wxAuiPaneInfo& other = m_Axon->m_Manager.GetPane("SkriLink");
  // No press is scripted, so a box here would be recorded in `none`.
  DialogScript none;
  wxAuiManagerEvent button(wxEVT_AUI_PANE_BUTTON);
  button.SetManager(&m_Axon->m_Manager);
  button.SetPane(&other);
  button.SetButton(wxAUI_BUTTON_CLOSE);
  m_Axon->m_Manager.ProcessEvent(button);
  EXPECT_TRUE(none.m_Seen.empty());
  EXPECT_FALSE(m_Axon->m_Manager.GetPane("SkriLink").IsShown());
}

}  // namespace

namespace {

// How the flow on the canvas is saved other than by Save Flow.
struct LayoutSave {
  // The name the suite prints for the case.
  const char* name;
  bool scene;  // Save Scene of a new scene's flow, else Save Project of the world flow
};

// Makes gtest print the case by its name in failure messages.
void PrintTo(const LayoutSave& value, std::ostream* out) { *out << value.name; }
class SavesKeepTheCanvasLayout : public LawMakerTest, public testing::WithParamInterface<LayoutSave> {};

TEST_P(SavesKeepTheCanvasLayout, ARealDragStandsInTheSavedFlow) {
  OpenDemoProject();
  MapManager& maps = *m_Engine->m_MapManager;
  // The world flow's package and file; the scene case replaces both.
  std::string scene, package = "../../Projects/Demo/Application/Application.vpk", file = "Application.v_world.v_flow";
  if (GetParam().scene) {
    Logged([&] {
      // A new map and a new package, so the scene saver has a package to offer.
      ASSERT_TRUE(maps.CreateNewMap("Level"));
      ASSERT_TRUE(m_Engine->m_ResourceManager->AddNewPackageFile("Levels"));
    });
    scene = maps.m_CurrentMap->m_FileName;
    m_Axon->SetCurrentSelection(scene);
    file = scene + ".v_flow";
    m_LawMaker->OpenFlow(file);
    // The editor must show the new scene's flow before the node is inserted.
    ASSERT_EQ(m_LawMaker->ShownFlow()->m_BaseName, scene);
  }
  ShowLawMakerLarge(*m_Axon);
  Canvas().m_Zoom = 1.0f;
  Canvas().m_OffsetX = Canvas().m_OffsetY = 0;
  WorkspaceView::Node* node = Inserted("Delay.vfn");
  ASSERT_NE(node, nullptr);
  const std::string uid = node->m_UID;
  const wxPoint placed = node->m_Rect.GetPosition();
  Logged([] { PumpEvents(50); });
  // The insert is marked as saved, so only the drag can make the flow unsaved.
  m_LawMaker->MarkSaved(Flow());  // the insert alone is not what is looked at here
  // (75, 45) is the centre of the 150 by 90 Delay node.
  const wxPoint grab = Canvas().View().ToScreen(placed + wxPoint(75, 45));
  Logged([&] { RealDrag(&Canvas(), grab, grab + wxPoint(120, 80)); });
  const wxPoint dropped = node->m_Rect.GetPosition();
  // At zoom 1 the node moves by the drag's own (120, 80).
  ASSERT_EQ(dropped, placed + wxPoint(120, 80));
  EXPECT_TRUE(m_LawMaker->HasUnsavedFlowChanges()) << "a moved node is an unsaved change";

  if (GetParam().scene) {
    Command(kAxonSaveScene);
    PumpEvents(100);
    SceneSaverForm& saver = *m_Engine->m_SceneSaverForm;
    // The new package is the only one offered; its name is where the saved flow is read back from.
    ASSERT_EQ(saver.m_PackageChoice->GetCount(), 1u);
    package = ToNarrow(saver.m_PackageChoice->GetString(0));
    DialogScript dialogs;
    // OK answers the box that reports the save.
    dialogs.Press(wxID_OK);  // the report of the save
    wxCommandEvent create(wxEVT_BUTTON, kSceneSaverCreate);
    const std::string log = Logged([&] { saver.ProcessWindowEvent(create); });
    ASSERT_NE(log.find("The VelmoranScene was successfully saved"), std::string::npos) << log;
    PumpEvents(300);
  } else {
    const std::string log = Logged([&] { Command(kAxonSaveProject); });
    ASSERT_NE(log.find("The project was successfully saved"), std::string::npos) << log;
  }
  EXPECT_FALSE(m_LawMaker->HasUnsavedFlowChanges());
  // The flow is read back from the package file, not from memory.
  std::unique_ptr<FlowSchema> saved(SavedFlow(package, file));
  ASSERT_NE(saved, nullptr);
  ASSERT_NE(saved->FindNode(uid), nullptr);
  EXPECT_EQ(wxPoint(saved->FindNode(uid)->m_PosX, saved->FindNode(uid)->m_PosY), dropped);
}

INSTANTIATE_TEST_SUITE_P(Roads, SavesKeepTheCanvasLayout,
                         testing::Values(LayoutSave{"SaveScene", true}, LayoutSave{"SaveProject", false}),
                         [](const testing::TestParamInfo<LayoutSave>& info) { return std::string(info.param.name); });

// What makes the flow editor show another flow than the world flow it shows.
struct FlowChange {
  // The name the suite prints for the case.
  const char* name;
  // Run by the test after a node's page is filled; it must leave the editor showing another flow.
  void (*change)();
};

void PrintTo(const FlowChange& value, std::ostream* out) { *out << value.name; }
class NodePageFollowsTheShownFlow : public LawMakerTest, public testing::WithParamInterface<FlowChange> {};

TEST_P(NodePageFollowsTheShownFlow, ThePageOfANodeNoLongerShownIsCleared) {
  OpenDemoProject();
  ShowLawMakerLarge(*m_Axon);
  WorkspaceView::Node* item = Inserted("Delay.vfn");
  ASSERT_NE(item, nullptr);
  const std::string uid = item->m_UID;
  Canvas().Refresh();
  Logged([] { PumpEvents(100); });
  // (75, 45) is the Delay node's centre; the real click fills its page.
  RealClick(&Canvas(), Canvas().View().ToScreen(item->m_Rect.GetPosition() + wxPoint(75, 45)));
  ASSERT_EQ(ToNarrow(Page().GetPropertyValueAsString("UID:")), uid);
  FlowSchema* before = m_LawMaker->ShownFlow();

  Logged([&] { GetParam().change(); });
  ASSERT_NE(m_LawMaker->ShownFlow(), before);
  // The page of a node no longer shown must be emptied.
  EXPECT_EQ(Page().GetPropertyByName("UID:"), nullptr);
  EXPECT_EQ(Page().GetPropertyByName("Comment:"), nullptr);
  // Nor can the old node's page come back: it is no node of the shown flow.
  m_LawMaker->ShowNodeProportions(uid);
  EXPECT_EQ(Page().GetPropertyByName("Comment:"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Roads, NodePageFollowsTheShownFlow,
                         testing::Values(FlowChange{"SceneEdit",
                                                    [] {
                                                      EngineRoot& root = *g_EngineRoot;
                                                      // A new map is made and its entry double-clicked in
                                                      // the world tree; ticking " Edit:" then opens its
                                                      // flow.
                                                      ASSERT_TRUE(root.m_MapManager->CreateNewMap("Level"));
                                                      Axon& axon = *root.m_Axon;
                                                      DoubleClickInWorldTree(
                                                          axon, root.m_MapManager->m_CurrentMap->m_FileName);
                                                      axon.m_Proportions->ChangePropertyValue(" Edit:", true);
                                                    }},
                                         FlowChange{"WorldClear",
                                                    [] {
                                                      Axon& axon = *g_EngineRoot->m_Axon;
                                                      DoubleClickInWorldTree(axon, kWorldEntry);
                                                      DialogScript dialogs;
                                                      // The clear asks a question and then reports; OK
                                                      // answers each.
                                                      dialogs.Press(wxID_OK).Press(
                                                          wxID_OK);  // the question, the report
                                                      axon.m_Proportions->ChangePropertyValue(" Clear:", true);
                                                    }},
                                         FlowChange{"OtherProjectEdit",
                                                    [] {
                                                      MapManager& maps = *g_EngineRoot->m_MapManager;
                                                      // A second project is opened and its world flow is
                                                      // put in the editor by its " Edit:" tick.
                                                      ASSERT_TRUE(maps.CreateNewProject("Other"));
                                                      ASSERT_TRUE(maps.OpenProject("Other"));
                                                      Axon& axon = *g_EngineRoot->m_Axon;
                                                      DoubleClickInWorldTree(axon, kWorldEntry);
                                                      axon.m_Proportions->ChangePropertyValue(" Edit:", true);
                                                    }}),
                         [](const testing::TestParamInfo<FlowChange>& info) { return std::string(info.param.name); });

// Values that the script writer refuses, so that the flow script cannot be
// written.
struct Unwritable {
  // The name the suite prints for the case.
  const char* name;
  // Stored straight into the node's record as its comment.
  const char* comment;
  const char* cause;  // what the box must say of the value
};
void PrintTo(const Unwritable& value, std::ostream* out) { *out << value.name; }

class SaveFlowFailure : public LawMakerTest, public testing::WithParamInterface<Unwritable> {};

TEST_P(SaveFlowFailure, IsShownInABoxLikeTheProjectsSave) {
  OpenDemoProject();
  ShowLawMakerLarge(*m_Axon);
  Inserted("OnEXE.vfn");
  // Set on the record directly, because the page would refuse such a comment where it is typed.
  Flow()->m_Nodes.begin()->second->m_Comment = GetParam().comment;
  DialogScript dialogs;
  // One OK for the Save Flow box and one for the project save's box later.
  dialogs.Press(wxID_OK).Press(wxID_OK);
  const std::string log = Logged([&] { PickFromMenuStrip(*m_LawMaker, 0, 0); });  // File, Save Flow
  EXPECT_EQ(log.find("successfully saved"), std::string::npos) << log;
  ASSERT_EQ(dialogs.m_Seen.size(), 1u) << log;
  // rfind from position 0 tests that the message starts with the given text.
  EXPECT_EQ(dialogs.m_Seen[0].message.rfind("The flow could not be saved: (Name: Application.v_world, the world "
                                            "flow script could not be written",
                                            0),
            0u)
      << dialogs.m_Seen[0].message;
  // The box names the value and what is wrong with it, not only that the
  // script was not written.
  EXPECT_NE(dialogs.m_Seen[0].message.find("'flow_node_comment'"), std::string::npos) << dialogs.m_Seen[0].message;
  EXPECT_NE(dialogs.m_Seen[0].message.find(GetParam().cause), std::string::npos) << dialogs.m_Seen[0].message;
  // A failed save keeps the mark, so the exit question still warns.
  EXPECT_TRUE(m_LawMaker->HasUnsavedFlowChanges());
  // The project save stumbles on the same value and shows a box of its own.
  Logged([&] { Command(kAxonSaveProject); });
  ASSERT_EQ(dialogs.m_Seen.size(), 2u);
  EXPECT_EQ(dialogs.m_Seen[1].message.rfind("The project could not be saved: ", 0), 0u) << dialogs.m_Seen[1].message;
}

INSTANTIATE_TEST_SUITE_P(Values, SaveFlowFailure,
                         testing::Values(Unwritable{"ControlCharacter", "bell\a", "holds a control character"},
                                         Unwritable{"InvalidUtf8", "caf\xE9", "is not valid UTF-8"}),
                         [](const testing::TestParamInfo<Unwritable>& info) { return std::string(info.param.name); });

// The unsaved-changes check compares fingerprints: a field of the script that
// the fingerprint left out would be lost on Exit without a warning. Every
// value of a written script is changed in turn and read back; whenever the
// script a save would write changes, the fingerprint must change too.
TEST_F(LawMakerTest, FingerprintChangesWithEveryValueOfTheScript) {
  // A flow with non-default values in many fields, so that each edit of the script has something
  // to change.
  FlowSchema flow("Application.v_world");
  flow.m_ViewX = -30;
  flow.m_ViewY = 40;
  flow.m_Comment = "world";
  FlowBuilder build(flow);
  FlowNode* function = build.Node("a", "Function.vfn");
  function->float_value_1 = 301.0f;
  function->m_PosX = 10;
  function->bool_value_2 = false;
  FlowNode* variable = build.Variable("b");
  variable->m_Class = 3;
  variable->str_value_2 = "two";
  variable->m_Enabled = false;
  variable->m_Flag = "mark";
  build.Connect("k", function, 3, variable, 0);
  const std::string text = FlowScriptText(&flow);
  const std::string fingerprint = FlowRecordsFingerprint(flow);
  std::unique_ptr<FlowSchema> same(ReadFlowScript(text));
  ASSERT_NE(same, nullptr);
  // The check is only meaningful if a flow read back from its own script gives the same
  // fingerprint.
  EXPECT_EQ(FlowRecordsFingerprint(*same), fingerprint) << "a flow read back from its script is unchanged";

  int changed = 0;
  // Each '<' in the script is tried as the opening tag of a value.
  for (std::size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
    const std::size_t nameEnd = text.find('>', open);
    const std::string name = text.substr(open + 1, nameEnd - open - 1);
    const std::size_t close = text.find("</" + name + ">", nameEnd);
    // Closing tags, tags without a matching close, and elements holding other tags are skipped;
    // only leaf values are edited. A tag with attributes never matches its close and is skipped
    // too.
    if (name.empty() || name[0] == '/' || close == std::string::npos || text.find('<', nameEnd) != close) continue;
    const std::string value = text.substr(nameEnd + 1, close - nameEnd - 1);
    // Booleans are flipped; any other value gets a "1" added, so "two" becomes "two1" and "-30"
    // becomes "-301".
    const std::string other = value == "true" ? "false" : value == "false" ? "true" : value + "1";
    std::unique_ptr<FlowSchema> edited(ReadFlowScript(text.substr(0, nameEnd + 1) + other + text.substr(close)));
    // An edit that is not read back, or that a new save would not write, is not a change that the
    // fingerprint has to see.
    if (!edited || FlowScriptText(edited.get()) == text) continue;  // not read back, or not written
    ++changed;
    EXPECT_NE(FlowRecordsFingerprint(*edited), fingerprint) << name;
  }
  // More than 40 values must have been edited, so a scan that found nothing cannot pass.
  EXPECT_GT(changed, 40);
}

}  // namespace
