// The animation timeline editor docked in the main frame: its panes, menus and
// tools, the default timeline on its two canvases with the shared time cursor
// and end bar, its trees, and its play, pause, stop and reverse commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <wx/aui/auibar.h>
#include <wx/dcmemory.h>
#include <wx/propgrid/propgrid.h>
#include <wx/splitter.h>
#include <wx/uiaction.h>

#include "editor/AnimationTechnologyEditorForm.h"
#include "engine/AnimationTechnologyManager.h"
#include "engine/Platform.h"
#include "engine/WideText.h"
#include "tests/support/DialogScript.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/RealInput.h"
#include "workspace/AnimationNodes.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/wxWorkspaceView.h"

using namespace Torvane_Labs;
using namespace WorkspaceView;

namespace {

// The colour ColumnHas looks for to find the selected cursor's line in a painted canvas.
const wxColour kSelectedOutline(255, 100, 100);

// Runs against the editor built by EditorFixture; m_Engine and m_Axon come from the fixture.
class AnimationEditorTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    // Every test works on the animation editor frame owned by the engine.
    m_Form = m_Engine->m_AnimationTechnologyEditorForm;
  }
  void TearDown() override {
    // Clears any input hooks a test installed, such as the drag test's sleep hook, so the next
    // test starts without them.
    SetInputState({});
    EditorFixture::TearDown();
  }

  wxWorkspaceView& Ruler() { return *m_Form->m_RulerView; }
  wxWorkspaceView& Curve() { return *m_Form->m_CurveView; }
  AnimationTechnologyManager& Animations() { return *m_Engine->m_AnimationTechnologyManager; }
  wxAuiManager& Panes() { return m_Form->m_Manager; }
  // dynamic_cast gives null if the "Toolbar" pane's window is not a tool bar; callers assert it is
  // not null.
  wxAuiToolBar* Tools() { return dynamic_cast<wxAuiToolBar*>(Panes().GetPane("Toolbar").window); }

  // Sends a command straight to the frame, as a menu pick or a tool press would. Pass wxEVT_BUTTON
  // for button commands.
  void FrameCommand(int id, wxEventType type = wxEVT_MENU) {
    wxCommandEvent event(type, id);
    event.SetEventObject(m_Form);
    m_Form->ProcessWindowEvent(event);
  }

  // A synthetic key press on the canvas, with no real keyboard involved.
  static void Key(wxWorkspaceView& canvas, int code) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.SetEventObject(&canvas);
    canvas.ProcessWindowEvent(event);
  }

  // What the canvas draws now, as its own paint would.
  static wxImage Painted(wxWorkspaceView& canvas) {
    const wxSize size = canvas.GetClientSize();
    // Each side is at least 1 pixel, so a hidden or collapsed canvas still gets a valid bitmap.
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
    {
      wxMemoryDC dc(bitmap);
      canvas.PaintScene(dc);
    }
    return bitmap.ConvertToImage();
  }
  // Scans every row of column x and returns true at the first pixel whose RGB matches exactly.
  static bool ColumnHas(const wxImage& image, int x, const wxColour& colour) {
    for (int y = 0; y < image.GetHeight(); ++y) {
      if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
          image.GetBlue(x, y) == colour.Blue()) {
        return true;
      }
    }
    return false;
  }

  // The editor with room to work in, as a user would make it.
  void ShowTheFrameLarge() {
    // Resizes the main frame and maximises the animation pane in the main frame's own manager,
    // then pumps events so the layout settles.
    m_Axon->SetSize(0, 0, 1280, 1000);
    m_Axon->m_Manager.MaximizePane(m_Axon->m_Manager.GetPane("AnimationTechnology"));
    m_Axon->m_Manager.Update();
    PumpEvents(300);
  }

  AnimationTechnologyEditorForm* m_Form = nullptr;
};

TEST_F(AnimationEditorTest, PanesOfTheFrame) {
  struct Pane {
    const char* name;
    const char* caption;
    bool shown;
    int direction;
    bool side;
    wxSize best;  // wxDefaultSize: whatever the docking manager made of it
  };
  // Five panes: the tool bar, the centre panel and three side panes. Only m_Proportions starts
  // hidden.
  const Pane panes[] = {
      {"Toolbar", "Toolbar", true, wxAUI_DOCK_BOTTOM, false, wxDefaultSize},
      {"panel", "panel", true, wxAUI_DOCK_CENTER, false, wxDefaultSize},
      {"AnimationTechnologyTrackList", "AnimationTechnologyTrackList", true, wxAUI_DOCK_LEFT, true, {213, 160}},
      {"AnimationTechnologyProcessor", "AnimationTechnologyProcessor", true, wxAUI_DOCK_LEFT, true, wxDefaultSize},
      {"m_Proportions", "Proportions", false, wxAUI_DOCK_LEFT, true, {213, 160}},
  };
  for (const Pane& expected : panes) {
    SCOPED_TRACE(expected.name);
    wxAuiPaneInfo& pane = Panes().GetPane(expected.name);
    ASSERT_TRUE(pane.IsOk());
    EXPECT_EQ(ToNarrow(pane.caption), expected.caption);
    EXPECT_EQ(pane.IsShown(), expected.shown);
    EXPECT_EQ(pane.dock_direction, expected.direction);
    EXPECT_FALSE(pane.IsDestroyOnClose());
    // Side panes are docked, can be closed and maximised, and may dock on any edge; best size is
    // compared only where the table gives one.
    if (expected.side) {
      if (expected.best != wxDefaultSize) {
        EXPECT_EQ(pane.best_size, expected.best);
      }
      EXPECT_FALSE(pane.IsFloating());
      EXPECT_TRUE(pane.HasCloseButton() && pane.HasMaximizeButton());
      EXPECT_TRUE(pane.IsTopDockable() && pane.IsBottomDockable() && pane.IsLeftDockable() && pane.IsRightDockable());
    } else {
      // The tool bar and the centre panel offer no close or maximise button.
      EXPECT_FALSE(pane.HasCloseButton() || pane.HasMaximizeButton());
    }
  }
  // The side panes stand in their order once all are shown.
  Panes().GetPane("m_Proportions").Show();
  // m_Proportions starts hidden, so it is shown before the dock positions are compared.
  Panes().Update();
  // Each side pane's dock position must be strictly greater than the one before it.
  int last = -1;
  for (const char* name : {"AnimationTechnologyTrackList", "AnimationTechnologyProcessor", "m_Proportions"}) {
    EXPECT_GT(Panes().GetPane(name).dock_pos, last) << name;
    last = Panes().GetPane(name).dock_pos;
  }
  EXPECT_TRUE(Panes().GetPane("Toolbar").IsToolbar());
  EXPECT_EQ(Panes().GetPane("Toolbar").dock_layer, 10);
  EXPECT_EQ(Panes().GetPane("AnimationTechnologyTrackList").window, m_Form->m_TrackList);
  EXPECT_EQ(Panes().GetPane("AnimationTechnologyProcessor").window, m_Form->m_Processor);
  EXPECT_EQ(Panes().GetPane("m_Proportions").window, m_Form->m_Proportions);
  EXPECT_EQ(m_Form->m_Proportions->GetName(), "wxPropertyGrid");
  EXPECT_EQ(m_Form->m_TrackList->GetName(), "treeCtrl");

  // The curve line's canvas above the ruler's.
  auto* splitter = dynamic_cast<wxSplitterWindow*>(Panes().GetPane("panel").window);
  ASSERT_NE(splitter, nullptr);
  EXPECT_EQ(splitter->GetSplitMode(), wxSPLIT_HORIZONTAL);
  EXPECT_EQ(splitter->GetWindow1(), &Curve());
  EXPECT_EQ(splitter->GetWindow2(), &Ruler());
  EXPECT_EQ(splitter->GetMinimumPaneSize(), 10);
  // Both canvases are in animation mode only, and share the form's node factory.
  for (wxWorkspaceView* canvas : {&Curve(), &Ruler()}) {
    EXPECT_TRUE(canvas->m_AnimationMode);
    EXPECT_FALSE(canvas->m_FlowMode || canvas->m_ResourceMode);
    EXPECT_EQ(canvas->m_BitmapAlignment, 9);
    EXPECT_EQ(canvas->m_Factory, m_Form->m_Factory);
  }
  EXPECT_EQ(m_Form->GetId(), 60);
  EXPECT_TRUE(m_Axon->m_Manager.GetPane("AnimationTechnology").IsShown());
}

TEST_F(AnimationEditorTest, MenusAndTools) {
  struct Item {
    int id;
    const char* label;
    bool enabled;
  };
  // Four menus in this order, each with its item ids, labels and enabled state; only File's Save
  // and Open are disabled.
  const std::vector<std::pair<const char*, std::vector<Item>>> menus = {
      {"&File", {{11, "Save", false}, {12, "Open", false}}},
      {"&Edit", {{3, "Delete", true}}},
      {"&View", {{4, "AnimationTechnology Nodes", true}, {2, "Proportions", true}, {5, "Tracks", true}}},
      {"&Run", {{7, "Run", true}, {8, "Pause", true}, {9, "Stop", true}, {10, "Reverse", true}}},
  };
  ASSERT_EQ(m_Form->GetMenuCount(), menus.size());
  for (size_t m = 0; m < menus.size(); ++m) {
    SCOPED_TRACE(menus[m].first);
    EXPECT_EQ(ToNarrow(m_Form->GetMenuTitle(m)), menus[m].first);
    ASSERT_NE(m_Form->GetMenuButton(m), nullptr);
    // Every menu strip button is drawn light on dark.
    EXPECT_EQ(m_Form->GetMenuButton(m)->GetBackgroundColour(), wxColour(56, 56, 56));
    EXPECT_EQ(m_Form->GetMenuButton(m)->GetForegroundColour(), wxColour(255, 255, 255));
    const wxMenuItemList& items = m_Form->GetMenu(m)->GetMenuItems();
    ASSERT_EQ(items.size(), menus[m].second.size());
    // Walks the item list and the expected table side by side, by position.
    size_t i = 0;
    for (const wxMenuItem* item : items) {
      EXPECT_EQ(item->GetId(), menus[m].second[i].id);
      EXPECT_EQ(ToNarrow(item->GetItemLabel()), menus[m].second[i].label);
      EXPECT_EQ(item->IsEnabled(), menus[m].second[i].enabled) << menus[m].second[i].label;
      ++i;
    }
  }

  wxAuiToolBar* tools = Tools();
  ASSERT_NE(tools, nullptr);
  // Eight tools in order; an id of -1 marks the separator, which is checked only for its kind.
  // AddTrack and Delete start disabled.
  const std::vector<Item> expected = {{15, "AddTrack", false}, {4, "AddKey", true},  {17, "Delete", false},
                                      {-1, "", true},          {7, "Play", true},    {8, "Pause", true},
                                      {9, "Stop", true},       {10, "Reverse", true}};
  ASSERT_EQ(tools->GetToolCount(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    wxAuiToolBarItem* tool = tools->FindToolByIndex(static_cast<int>(i));
    if (expected[i].id < 0) {
      EXPECT_EQ(tool->GetKind(), wxITEM_SEPARATOR);
      continue;
    }
    EXPECT_EQ(tool->GetId(), expected[i].id);
    EXPECT_EQ(ToNarrow(tool->GetLabel()), expected[i].label);
    EXPECT_EQ(tools->GetToolEnabled(tool->GetId()), expected[i].enabled) << expected[i].label;
  }
}

TEST_F(AnimationEditorTest, DefaultTimelineOnEachCanvas) {
  struct Expected {
    const char* uid;
    const std::type_info& kind;
    bool backLayer;
    wxRect rect;
    const char* caption;
  };
  // The cursor and the end bar sit on the back layer and span 20000 units. Both canvases hold the
  // same two items.
  const Expected cursor{"Line2", typeid(BasicWorkspaceAnimationTechnologyBarNode), true, {0, 100, 20000, 105}, ""};
  const Expected endBar{
      "Line2End", typeid(BasicWorkspaceAnimationTechnologyEndBarNode), true, {0, -40, 20000, 140}, ""};
  // The ruler's own line spans only 200 units, while the curve's spans 20000.
  const Expected ruler{"Line", typeid(BasicWorkspaceAnimationTechnologyTimelineNode), false, {0, 100, 200, 105}, "0"};
  const Expected curve{
      "LineCurve", typeid(BasicWorkspaceAnimationTechnologyCurveTimelineNode), false, {0, 100, 20000, 105}, "0"};
  // On each canvas the items come in order: cursor, end bar, then that canvas's own line.
  const std::vector<std::pair<wxWorkspaceView*, std::vector<Expected>>> canvases = {
      {&Curve(), {cursor, endBar, curve}},
      {&Ruler(), {cursor, endBar, ruler}},
  };
  for (const auto& [canvas, items] : canvases) {
    ASSERT_EQ(canvas->m_Items.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(items[i].uid);
      Item& item = *canvas->m_Items[i];
      EXPECT_EQ(item.m_UID, items[i].uid);
      EXPECT_EQ(typeid(item), items[i].kind);
      EXPECT_EQ(item.m_BackLayer, items[i].backLayer);
      EXPECT_EQ(item.m_Rect, items[i].rect);
      EXPECT_EQ(ToNarrow(dynamic_cast<Node&>(item).m_Caption), items[i].caption);
      // Every item starts on the same timeline: 0 to 1000, at position 1, and locked.
      EXPECT_EQ(item.m_TimeStart, 0);
      EXPECT_EQ(item.m_TimeEnd, 1000);
      EXPECT_EQ(item.m_TimePosition, 1);
      EXPECT_TRUE(item.m_Locked);
    }
  }
  // One cursor and one end bar, held by both canvases.
  EXPECT_EQ(Curve().m_Items[0], Ruler().m_Items[0]);
  EXPECT_EQ(Curve().m_Items[1], Ruler().m_Items[1]);

  // The editor's current record is not kept in the manager's map. Its current time of 1 matches
  // the items' position.
  AnimationTechnologyRecord* record = Animations().m_CurrentTechnology;
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(Animations().m_Technologies->empty());
  EXPECT_DOUBLE_EQ(record->m_CurrentTime, 1.0);
  EXPECT_DOUBLE_EQ(record->m_StartTime, 0.0);
  EXPECT_DOUBLE_EQ(record->m_EndTime, 1000.0);
  EXPECT_FALSE(record->m_Reversed);
}

TEST_F(AnimationEditorTest, TrackListAndProcessorTree) {
  AnimationTechnologyEditorTreeCtrl& tracks = *m_Form->m_TrackList;
  EXPECT_EQ(ToNarrow(tracks.GetItemText(tracks.m_TracksRoot)), "Tracks");
  EXPECT_EQ(ToNarrow(tracks.GetItemText(tracks.m_RemoteItem)), "Remote");
  EXPECT_EQ(tracks.GetItemParent(tracks.m_RemoteItem), tracks.m_TracksRoot);
  EXPECT_EQ(tracks.GetItemImage(tracks.m_TracksRoot), 0);
  EXPECT_EQ(tracks.GetItemImage(tracks.m_RemoteItem), 0);
  EXPECT_TRUE(tracks.IsExpanded(tracks.m_TracksRoot) && tracks.IsExpanded(tracks.m_RemoteItem));
  ASSERT_NE(tracks.GetImageList(), nullptr);
  // Three images; the track files use image 2 both normal and selected.
  EXPECT_EQ(tracks.GetImageList()->GetImageCount(), 3);
  std::vector<std::string> remote;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId item = tracks.GetFirstChild(tracks.m_RemoteItem, cookie); item.IsOk();
       item = tracks.GetNextChild(tracks.m_RemoteItem, cookie)) {
    remote.push_back(ToNarrow(tracks.GetItemText(item)));
    EXPECT_EQ(tracks.GetItemImage(item), 2);
    EXPECT_EQ(tracks.GetItemImage(item, wxTreeItemIcon_Selected), 2);
  }
  EXPECT_EQ(remote, (std::vector<std::string>{"RemoteVriable.vat", "RemoteAction.vat", "RemoteEvent.vat"}));
  // Five items: the root, "Remote" and its three track files.
  EXPECT_EQ(tracks.GetCount(), 5u);

  // The processor lists the manager's records, in map order, under its root.
  AnimationTechnologyEditorTreeCtrl& processor = *m_Form->m_Processor;
  EXPECT_EQ(ToNarrow(processor.GetItemText(processor.m_ProcessorRoot)), "Tracks");
  // The processor root has no image, and before filling the tree has no other item.
  EXPECT_EQ(processor.GetItemImage(processor.m_ProcessorRoot), -1);
  EXPECT_EQ(processor.GetCount(), 1u);
  ASSERT_NE(processor.GetImageList(), nullptr);
  EXPECT_EQ(processor.GetImageList()->GetImageCount(), 2);
  // Keys are added as "b" then "a", yet the tree lists "Walk a" first, so the order follows the
  // keys rather than insertion.
  for (const char* key : {"b", "a"}) {
    auto* record = new AnimationTechnologyRecord();
    record->m_Name = std::string("Walk ") + key;
    (*Animations().m_Technologies)[key] = record;
  }
  processor.FillProcessor();
  std::vector<std::string> names;
  for (wxTreeItemId item = processor.GetFirstChild(processor.m_ProcessorRoot, cookie); item.IsOk();
       item = processor.GetNextChild(processor.m_ProcessorRoot, cookie)) {
    names.push_back(ToNarrow(processor.GetItemText(item)));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Walk a", "Walk b"}));
  EXPECT_TRUE(processor.IsExpanded(processor.m_ProcessorRoot));
}

TEST_F(AnimationEditorTest, DoubleClickKeepsOnlyFlowNodeNamesAndDoesNotFold) {
  AnimationTechnologyEditorTreeCtrl& tracks = *m_Form->m_TrackList;
  wxTreeItemIdValue cookie;
  // The first track file under Remote, a ".vat" item.
  const wxTreeItemId track = tracks.GetFirstChild(tracks.m_RemoteItem, cookie);
  const wxTreeItemId flowNode = tracks.AppendItem(tracks.m_RemoteItem, "Delay.vfn");
  struct Case {
    wxTreeItemId item;
    const char* name;
  };
  // Each item is selected, then sent a synthetic double click. Only the ".vfn" flow node keeps its
  // name; the Remote folder and a ".vat" track both give "NULL".
  for (const Case& c : {Case{flowNode, "Delay.vfn"}, Case{tracks.m_RemoteItem, "NULL"}, Case{track, "NULL"}}) {
    tracks.SelectItem(c.item);
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetEventObject(&tracks);
    tracks.ProcessWindowEvent(click);
    EXPECT_EQ(tracks.m_SelectedName, c.name);
  }
  // Right presses stop at the tree, and a real double click on a folder
  // neither folds it nor names it.
  wxMouseEvent right(wxEVT_RIGHT_DOWN);
  right.SetEventObject(&tracks);
  // A true return means the tree handled the right press and did not pass it on.
  EXPECT_TRUE(tracks.ProcessWindowEvent(right));
  // The frame is enlarged so the Remote row is on screen for the real click.
  ShowTheFrameLarge();
  wxRect row;
  ASSERT_TRUE(tracks.GetBoundingRect(tracks.m_RemoteItem, row, true));
  wxUIActionSimulator input;
  // The pointer is placed at the middle of the Remote row's text.
  input.MouseMove(tracks.ClientToScreen(wxPoint(row.x + row.width / 2, row.y + row.height / 2)));
  PumpEvents(60);
  input.MouseDblClick();
  PumpEvents(200);
  // The folder is selected but still unnamed and still expanded.
  EXPECT_EQ(tracks.GetSelection(), tracks.m_RemoteItem);
  EXPECT_EQ(tracks.m_SelectedName, "NULL");
  EXPECT_TRUE(tracks.IsExpanded(tracks.m_RemoteItem));
}

TEST_F(AnimationEditorTest, PlayPauseStopAndReverseDriveTheRecordsAndLog) {
  // One enabled and one disabled record: each command must act on both alike.
  auto* enabled = new AnimationTechnologyRecord();
  auto* disabled = new AnimationTechnologyRecord();
  disabled->m_Enabled = false;
  (*Animations().m_Technologies)["one"] = enabled;
  (*Animations().m_Technologies)["two"] = disabled;
  struct State {
    bool playing, reverse, reversed;
  };
  struct Step {
    int id;
    const char* line;
    State after;
  };
  // After each command, every record shows the state given. Reverse sets both reverse flags; the
  // next Play clears m_Reverse but keeps m_Reversed. Stop and Pause clear m_Playing, and
  // m_Reversed stays set to the end.
  const Step steps[] = {
      {kAnimationPlay, "AnimationTechnology: Started", {true, false, false}},
      {kAnimationReverse, "AnimationTechnology: Reverse", {true, true, true}},
      {kAnimationPlay, "AnimationTechnology: Started", {true, false, true}},
      {kAnimationStop, "AnimationTechnology: Stop", {false, false, true}},
      {kAnimationPlay, "AnimationTechnology: Started", {true, false, true}},
      {kAnimationPause, "AnimationTechnology: Paused", {false, false, true}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.line);
    // Logged collects the log text written while the command runs.
    const std::string log = Logged([&] { FrameCommand(step.id); });
    // The "] " before and the newline after match a whole log line, not a fragment.
    EXPECT_NE(log.find(std::string("] ") + step.line + "\n"), std::string::npos) << log;
    for (AnimationTechnologyRecord* record : {enabled, disabled}) {
      EXPECT_EQ(record->m_Playing, step.after.playing);
      EXPECT_EQ(record->m_Reverse, step.after.reverse);
      EXPECT_EQ(record->m_Reversed, step.after.reversed);
    }
  }
  // The editor's own timeline is not one of the manager's records.
  EXPECT_FALSE(Animations().m_CurrentTechnology->m_Playing);
  EXPECT_FALSE(Animations().m_CurrentTechnology->m_Reversed);
}

TEST_F(AnimationEditorTest, ViewAndEditCommandsShowTheirPanes) {
  for (const auto& [id, name] :
       std::vector<std::pair<int, const char*>>{{kAnimationShowTrackList, "AnimationTechnologyTrackList"},
                                                {kAnimationShowProcessor, "AnimationTechnologyProcessor"},
                                                {kAnimationShowProportions, "m_Proportions"}}) {
    SCOPED_TRACE(name);
    // Each pane is hidden first, so its command has to show it again.
    Panes().GetPane(name).Hide();
    Panes().Update();
    FrameCommand(id);
    EXPECT_TRUE(Panes().GetPane(name).IsShown());
  }
  // Edit "Delete" deletes nothing.
  EXPECT_EQ(Ruler().m_Items.size(), 3u);
  EXPECT_EQ(Curve().m_Items.size(), 3u);

  // Proportions comes back at a third of the frame as it is now.
  Panes().GetPane("m_Proportions").BestSize(40, 30);
  FrameCommand(kAnimationShowProportions);
  // Integer thirds of the frame's current size; for example, 900 by 600 gives 300 by 200.
  EXPECT_EQ(Panes().GetPane("m_Proportions").best_size, wxSize(m_Form->GetSize().x / 3, m_Form->GetSize().y / 3));

  // There is no nodes pane: "AnimationTechnology Nodes" and "AddKey" change
  // nothing, not even the manager's null pane, which every lookup of a
  // missing pane returns.
  const unsigned nullState = Panes().GetPane("mNodes").state;
  std::vector<bool> before;
  // Records whether each pane is shown before the nodes command, then checks none changed after
  // it.
  for (size_t i = 0; i < Panes().GetAllPanes().size(); ++i) before.push_back(Panes().GetAllPanes()[i].IsShown());
  FrameCommand(kAnimationShowNodes);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Panes().GetAllPanes()[i].IsShown(), before[i]) << i;
  EXPECT_FALSE(Panes().GetPane("mNodes").IsOk());
  EXPECT_EQ(Panes().GetPane("mNodes").state, nullState);
}

TEST_F(AnimationEditorTest, CloseQuestionHidesTheFrameOnEitherAnswer) {
  struct Way {
    const char* name;
    std::function<void()> close;
  };
  // Three routes to closing: the exit command, Close(), and the close button on the pane in the
  // main frame.
  const Way ways[] = {
      {"the exit command", [&] { FrameCommand(wxID_EXIT); }},
      {"the close event", [&] { m_Form->Close(); }},
      {"the pane's close box",
       [&] {
         // A synthetic close-button event for the animation pane, sent to the main frame's
         // manager.
         wxAuiManagerEvent button(wxEVT_AUI_PANE_BUTTON);
         button.SetManager(&m_Axon->m_Manager);
         button.SetPane(&m_Axon->m_Manager.GetPane("AnimationTechnology"));
         button.SetButton(wxAUI_BUTTON_CLOSE);
         m_Axon->m_Manager.ProcessEvent(button);
       }},
  };
  for (const Way& way : ways) {
    // The same question is asked whatever the answer, and the frame is hidden either way.
    for (int answer : {wxID_OK, wxID_CANCEL}) {
      SCOPED_TRACE(way.name);
      // Shown again each round, since the previous round hid it.
      m_Form->Show(true);
      ASSERT_TRUE(m_Axon->m_Manager.GetPane("AnimationTechnology").IsShown());
      DialogScript dialogs;
      // DialogScript answers the next dialog with this button and records each dialog it sees.
      dialogs.Press(answer);
      way.close();
      ASSERT_EQ(dialogs.m_Seen.size(), 1u);
      EXPECT_EQ(dialogs.m_Seen[0].caption, "Saving");
      EXPECT_EQ(dialogs.m_Seen[0].message, "Save current Flow or 'pass ower'?");
      EXPECT_FALSE(m_Axon->m_Manager.GetPane("AnimationTechnology").IsShown());
    }
  }
}

TEST_F(AnimationEditorTest, ButtonFourteenSaysNull) {
  DialogScript dialogs;
  dialogs.Press(wxID_OK);
  // This command arrives as a button event, not a menu event.
  FrameCommand(kAnimationNullMessage, wxEVT_BUTTON);
  ASSERT_EQ(dialogs.m_Seen.size(), 1u);
  EXPECT_EQ(dialogs.m_Seen[0].caption, "Message");
  EXPECT_EQ(dialogs.m_Seen[0].message, "NULL;");
}

// The user presses on the cursor in the ruler's canvas and drags it: the
// pointer is real, and it keeps moving while the canvas measures it (the
// canvas turns the movement it sees in 10 ms into time).
TEST_F(AnimationEditorTest, RealDragOfTheCursorMovesTheTimeOnBothCanvases) {
  ShowTheFrameLarge();
  // The ruler must be taller than 210 pixels so the press at y 170 lands inside it.
  ASSERT_GT(Ruler().GetClientSize().y, 210);
  Item& cursor = *Ruler().m_Items[0];
  AnimationTechnologyRecord& record = *Animations().m_CurrentTechnology;
  wxUIActionSimulator input;
  wxPoint pointer = Ruler().ClientToScreen(wxPoint(60, 170));
  int moves = 0;
  // The fourth hook stands in for the canvas's sleep. On its first three calls it moves the real
  // pointer 10 pixels further, then sleeps as asked.
  SetInputState({nullptr, nullptr, nullptr, [&](int ms) {
                   if (moves < 3) {
                     ++moves;
                     pointer.x += 10;
                     input.MouseMove(pointer);
                   }
                   Platform::SleepMilliseconds(ms);
                 }});
  int curvePaints = 0;
  // Counts paints of the curve canvas; Skip lets its normal paint still run.
  Curve().Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
    ++curvePaints;
    event.Skip();
  });

  input.MouseMove(pointer);
  PumpEvents(60);
  // A real press on the cursor, at x 60, y 170 of the ruler, which selects it.
  input.MouseDown();
  PumpEvents(120);
  ASSERT_TRUE(cursor.m_Selected);
  // Counting restarts after the press, so only paints caused by the drag are counted.
  curvePaints = 0;
  // Each step of the hand is one motion event, and the canvas sees the
  // pointer go on moving while it measures.
  for (int step = 0; step < 3; ++step) {
    pointer.x += 5;
    input.MouseMove(pointer);
    PumpEvents(150);
  }
  input.MouseUp();
  PumpEvents(120);

  EXPECT_EQ(moves, 3);
  // 1 + 3 * 10 * 3 = 91, built from the start time 1 and the hook's three 10-pixel moves; the
  // hand's 5-pixel steps do not enter it.
  EXPECT_EQ(cursor.m_TimePosition, 1 + 3 * 10 * 3);
  // The editor's record follows the cursor.
  EXPECT_DOUBLE_EQ(record.m_CurrentTime, cursor.m_TimePosition);
  EXPECT_EQ(cursor.m_Rect, wxRect(0, 100, 20000, 105)) << "the cursor stays on the time axis";
  EXPECT_GT(curvePaints, 0) << "the other canvas was repainted";
  // Both canvases draw the selected cursor's line at its new time.
  for (wxWorkspaceView* canvas : {&Curve(), &Ruler()}) {
    const wxImage image = Painted(*canvas);
    // The selected outline is drawn at the new time's screen column and no longer at time 1.
    EXPECT_TRUE(ColumnHas(image, canvas->View().ScreenX(static_cast<float>(cursor.m_TimePosition)), kSelectedOutline));
    EXPECT_FALSE(ColumnHas(image, canvas->View().ScreenX(1.0f), kSelectedOutline));
  }
}

// Docked beside the views, the frame is only as tall as its pane: both
// canvases still show, the curve line's about 25 pixels high, and the user
// can drag the sash between them.
TEST_F(AnimationEditorTest, BothCanvasesShowAtTheDockedHeightsAndTheSashDrags) {
  m_Axon->SetSize(0, 0, 1280, 1000);
  auto* splitter = dynamic_cast<wxSplitterWindow*>(Panes().GetPane("panel").window);
  ASSERT_NE(splitter, nullptr);
  // One height below the frame's minimum for its menu strip and tool bar, and one well above it.
  for (int height : {225, 600}) {
    SCOPED_TRACE(height);
    wxAuiPaneInfo& pane = m_Axon->m_Manager.GetPane("AnimationTechnology");
    // Min and best size force the pane to this height for one layout pass; the min is lifted
    // afterwards.
    pane.MinSize(320, height).BestSize(320, height);
    m_Axon->m_Manager.Update();
    PumpEvents(300);
    pane.MinSize(-1, -1);
    // The frame keeps room for its menu strip and tool bar.
    EXPECT_LE(m_Form->GetSize().y, std::max(height, 290));
    EXPECT_GT(Ruler().GetSize().y, 0);
    EXPECT_GT(Curve().GetSize().y, 0);
    EXPECT_NEAR(Curve().GetSize().y, 25, 3);
    // The sash stays inside the splitter's client area.
    EXPECT_LE(splitter->GetSashPosition() + splitter->GetSashSize(), splitter->GetClientSize().y);
  }
  // A real drag of the sash down the pane.
  const int sash = splitter->GetSashPosition();
  wxUIActionSimulator input;
  input.MouseMove(splitter->ClientToScreen(wxPoint(100, sash + splitter->GetSashSize() / 2)));
  PumpEvents(80);
  input.MouseDown();
  PumpEvents(80);
  input.MouseMove(splitter->ClientToScreen(wxPoint(100, sash + 100)));
  PumpEvents(80);
  input.MouseUp();
  PumpEvents(200);
  EXPECT_NEAR(Curve().GetSize().y, 25 + 100, 5);
  EXPECT_GT(Ruler().GetSize().y, 0);
}

TEST_F(AnimationEditorTest, ACanvasLettingGoOfTheSharedItemsLeavesTheOtherSound) {
  // Weak pointers watch when the items are freed without keeping them alive.
  std::weak_ptr<Item> cursor = Ruler().m_Items[0];
  std::weak_ptr<Item> endBar = Ruler().m_Items[1];
  std::weak_ptr<Item> curve = Curve().m_Items[2];

  // The cursor clicked and deleted on the ruler's canvas is gone from both,
  // and freed.
  ShowTheFrameLarge();
  // A real click on the cursor in the ruler canvas selects it.
  RealClick(&Ruler(), wxPoint(50, 150));
  ASSERT_TRUE(cursor.lock()->m_Selected);
  // A real Delete removes the cursor from both canvases and frees it, while the end bar stays on
  // both.
  RealKey(WXK_DELETE);
  EXPECT_TRUE(cursor.expired());
  for (wxWorkspaceView* canvas : {&Curve(), &Ruler()}) {
    EXPECT_EQ(canvas->FindItemByUID("Line2"), nullptr);
    EXPECT_EQ(canvas->FindItemByUID("Line2End"), endBar.lock().get());
    // Painting with the cursor gone must still work on each canvas.
    Painted(*canvas);
  }
  // Each canvas's own line survives the cursor's deletion.
  EXPECT_NE(Ruler().FindItemByUID("Line"), nullptr);
  EXPECT_NE(Curve().FindItemByUID("LineCurve"), nullptr);

  // Cleared from one canvas, the end bar lives on the other; it is freed when
  // the last canvas holding it is destroyed.
  Curve().ClearItems();
  EXPECT_TRUE(curve.expired());
  ASSERT_FALSE(endBar.expired());
  EXPECT_EQ(Ruler().FindItemByUID("Line2End"), endBar.lock().get());
  Painted(Ruler());
  // Destroying the ruler releases the last holder of the end bar; events are pumped before the
  // check.
  Ruler().Destroy();
  PumpEvents(20);
  EXPECT_TRUE(endBar.expired());
  // A Delete on the canvas left behind finds no partner to clear.
  Curve().AddItem(m_Form->m_Factory->CreateBarNode(0, 100, 3, ""));
  Curve().m_Items[0]->m_Selected = true;
  Key(Curve(), WXK_DELETE);
  EXPECT_TRUE(Curve().m_Items.empty());
  Painted(Curve());
}

// The frame's menus and tools as a user works them: real clicks on the menu
// strip and the tool bar.
TEST_F(AnimationEditorTest, RealClicksOnTheMenuStripAndTheTools) {
  ShowTheFrameLarge();
  // Menu and item are picked by position: menu 3 is Run, item 0 is Run and item 2 is Stop.
  std::string log = Logged([&] { PickFromMenuStrip(*m_Form, 3, 0); });  // Run, Run
  EXPECT_NE(log.find("] AnimationTechnology: Started\n"), std::string::npos) << log;
  log = Logged([&] { PickFromMenuStrip(*m_Form, 3, 2); });  // Run, Stop
  EXPECT_NE(log.find("] AnimationTechnology: Stop\n"), std::string::npos) << log;

  Panes().GetPane("AnimationTechnologyTrackList").Hide();
  Panes().Update();
  // Edit's Delete shows the track list pane again.
  PickFromMenuStrip(*m_Form, 1, 0);  // Edit, Delete
  EXPECT_TRUE(Panes().GetPane("AnimationTechnologyTrackList").IsShown());
  PumpEvents(100);

  wxAuiToolBar* tools = Tools();
  ASSERT_NE(tools, nullptr);
  // Counts add-track commands that reach the frame.
  int addTrack = 0;
  m_Form->Bind(
      wxEVT_MENU, [&](wxCommandEvent&) { ++addTrack; }, kAnimationAddTrack);
  // Clicks the middle of a tool's rectangle with the real pointer.
  auto clickTool = [&](int id) {
    const wxRect rect = tools->GetToolRect(id);
    RealClick(tools, wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
  };
  log = Logged([&] { clickTool(kAnimationReverse); });
  EXPECT_NE(log.find("] AnimationTechnology: Reverse\n"), std::string::npos) << log;
  clickTool(kAnimationAddTrack);
  // The disabled tool's click produces no command.
  EXPECT_EQ(addTrack, 0) << "a disabled tool sends nothing";
}

}  // namespace
