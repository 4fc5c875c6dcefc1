#include "editor/AnimationTechnologyEditorForm.h"

#include <algorithm>
#include <vector>
#include <wx/aui/auibar.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/propgrid/propgrid.h>
#include <wx/splitter.h>
#include <wx/weakref.h>

#include "editor/FramePattern.h"
#include "editor/WxUserPrompt.h"
#include "engine/AnimationTechnologyManager.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/LogManager.h"
#include "engine/UserPrompt.h"
#include "engine/WideText.h"
#include "workspace/WorkspaceFactory.h"
#include "workspace/wxWorkspaceView.h"
#include "workspace/WorkspaceHost.h"

namespace Torvane_Labs {

namespace {

std::string Folder() { return std::string(kEditorResources) + "AnimationTechnology/"; }

bool EditorExtras() { return g_EngineRoot->m_ConfigurationManager->m_EditorExtras == 1; }

AnimationTechnologyManager* Animations() { return g_EngineRoot->m_AnimationTechnologyManager; }

void Log(const std::string& text) { g_EngineRoot->m_LogManager->Log(text, false); }

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(AnimationTechnologyEditorForm, ToolFrame)
  EVT_ERASE_BACKGROUND(AnimationTechnologyEditorForm::SkipErase)
  EVT_SIZE(AnimationTechnologyEditorForm::SkipSize)
  EVT_MENU(wxID_EXIT, AnimationTechnologyEditorForm::OnClose)
  EVT_MENU(kAnimationShowProportions, AnimationTechnologyEditorForm::OnShowProportions)
  EVT_MENU(kAnimationShowTrackList, AnimationTechnologyEditorForm::OnShowTrackList)
  EVT_MENU(kAnimationShowNodes, AnimationTechnologyEditorForm::OnShowNodes)
  EVT_MENU(kAnimationUnused, AnimationTechnologyEditorForm::DoNothing)
  EVT_MENU(kAnimationShowProcessor, AnimationTechnologyEditorForm::OnShowProcessor)
  EVT_MENU(kAnimationPlay, AnimationTechnologyEditorForm::OnPlay)
  EVT_MENU(kAnimationPause, AnimationTechnologyEditorForm::OnPause)
  EVT_MENU(kAnimationStop, AnimationTechnologyEditorForm::OnStop)
  EVT_MENU(kAnimationReverse, AnimationTechnologyEditorForm::OnReverse)
  EVT_MENU(kAnimationSave, AnimationTechnologyEditorForm::DoNothing)
  EVT_MENU(kAnimationOpen, AnimationTechnologyEditorForm::DoNothing)
  EVT_BUTTON(kAnimationNullMessage, AnimationTechnologyEditorForm::OnNullMessage)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(AnimationTechnologyEditorTreeCtrl, wxTreeCtrl)
  EVT_RIGHT_DOWN(AnimationTechnologyEditorTreeCtrl::OnRightDown)
  EVT_LEFT_DCLICK(AnimationTechnologyEditorTreeCtrl::OnLeftDClick)
wxEND_EVENT_TABLE()
// clang-format on

AnimationTechnologyEditorForm::AnimationTechnologyEditorForm(wxWindow* parent, wxWindowID id, const wxString& title,
                                                             const wxPoint& pos, const wxSize& size, long style)
    : ToolFrame(parent, id, title, pos, size, style) {
  // The frame's own size while its panes are laid out for the first time:
  // the side panes take a third of it.
  SetSize(wxSize(640, 480));
  Bind(wxEVT_CLOSE_WINDOW, &AnimationTechnologyEditorForm::OnCloseEvent, this, GetId());
  WorkspaceView::EnsureImageHandlers();
  CreateMenuBar();
  if (EditorExtras()) CreateToolBar();
  CreateTimelineView();
  CreateTrackList();
  CreateProcessor();
  CreateProportions();
  m_Manager.Update();
}

AnimationTechnologyEditorForm::~AnimationTechnologyEditorForm() {
  m_Manager.UnInit();
  // The canvases hold the factory's pointer but never use it again once
  // their frame goes.
  delete m_Factory;
}

void AnimationTechnologyEditorForm::CreateMenuBar() {
  wxMenuBar* bar = NewToolMenuBar();
  auto* file = new wxMenu();
  AppendMenuItem(file, kAnimationSave, "Save");
  AppendMenuItem(file, kAnimationOpen, "Open");
  // Animations have no file format yet: nothing can be saved or opened.
  file->Enable(kAnimationSave, false);
  file->Enable(kAnimationOpen, false);
  auto* edit = new wxMenu();
  AppendMenuItem(edit, kAnimationShowTrackList, "Delete");
  auto* view = new wxMenu();
  AppendMenuItem(view, kAnimationShowNodes, "AnimationTechnology Nodes");
  AppendMenuItem(view, kAnimationShowProportions, "Proportions");
  AppendMenuItem(view, kAnimationShowProcessor, "Tracks");
  auto* run = new wxMenu();
  AppendMenuItem(run, kAnimationPlay, "Run");
  AppendMenuItem(run, kAnimationPause, "Pause");
  AppendMenuItem(run, kAnimationStop, "Stop");
  AppendMenuItem(run, kAnimationReverse, "Reverse");
  bar->Append(file, wxGetTranslation("&File"));
  bar->Append(edit, wxGetTranslation("&Edit"));
  bar->Append(view, wxGetTranslation("&View"));
  bar->Append(run, wxGetTranslation("&Run"));
  SetMenuBar(bar);
}

void AnimationTechnologyEditorForm::CreateToolBar() {
  const std::string folder = Folder();
  auto* tools = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
  struct Tool {
    int id;
    const char* label;
    const char* bitmap;
  };
  const Tool editing[] = {
      {kAnimationAddTrack, "AddTrack", "AnimationTechnology_newtrack.bmp"},
      {kAnimationShowNodes, "AddKey", "AnimationTechnology_add_key.bmp"},
      {kAnimationDeleteTool, "Delete", "delete.bmp"},
  };
  const Tool playing[] = {
      {kAnimationPlay, "Play", "AnimationTechnology_play.bmp"},
      {kAnimationPause, "Pause", "AnimationTechnology_pause.bmp"},
      {kAnimationStop, "Stop", "AnimationTechnology_stop.bmp"},
      {kAnimationReverse, "Reverse", "AnimationTechnology_reverse.bmp"},
  };
  for (const Tool& tool : editing) {
    tools->AddTool(tool.id, tool.label, LoadToolBitmap(folder + tool.bitmap), wxString(), wxITEM_NORMAL);
  }
  tools->AddSeparator();
  for (const Tool& tool : playing) {
    tools->AddTool(tool.id, tool.label, LoadToolBitmap(folder + tool.bitmap), wxString(), wxITEM_NORMAL);
  }
  // Tracks can be neither added nor deleted yet.
  tools->EnableTool(kAnimationAddTrack, false);
  tools->EnableTool(kAnimationDeleteTool, false);
  tools->Realize();
  m_Manager.AddPane(tools, wxAuiPaneInfo()
                               .Name("Toolbar")
                               .Caption("Toolbar")
                               .Bottom()
                               .ToolbarPane()
                               .CloseButton(false)
                               .MaximizeButton(false)
                               .DestroyOnClose(false)
                               .Show());
  m_Manager.Update();
}

void AnimationTechnologyEditorForm::CreateTimelineView() {
  auto* splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D, "splitter");
  m_Factory = new WorkspaceView::BasicWorkspaceFactory();
  auto makeCanvas = [&](const char* watermark) {
    auto* canvas = new wxWorkspaceView(m_Factory, splitter, wxID_ANY, wxDefaultPosition, wxSize(640, 480),
                                       wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);
    // The size asked at creation would also become the least height the
    // splitter lets each canvas have, leaving no room for the ruler in a
    // docked pane: the splitter's own minimum pane size is the one that counts.
    canvas->SetMinSize(wxSize(10, 10));
    canvas->m_AnimationMode = true;
    canvas->SetBackgroundBitmap(Folder() + watermark, 9);
    return canvas;
  };
  m_RulerView = makeCanvas("AnimationTechnology_Watermark_1.jpg");
  m_CurveView = makeCanvas("AnimationTechnology_Watermark_2.jpg");
  ShareTimelineWith(m_RulerView, m_CurveView);
  ShareTimelineWith(m_CurveView, m_RulerView);
  splitter->SetMinimumPaneSize(10);
  splitter->SetSashPosition(20);
  splitter->SplitHorizontally(m_CurveView, m_RulerView, 25);
  m_Manager.AddPane(splitter, wxAuiPaneInfo()
                                  .Name("panel")
                                  .Caption("panel")
                                  .CenterPane()
                                  .PaneBorder(true)
                                  .Resizable(true)
                                  .CloseButton(false)
                                  .MaximizeButton(false)
                                  .DestroyOnClose(false));
  m_Manager.Update();
  PlaceDefaultTimeline();
  m_Manager.Update();
}

void AnimationTechnologyEditorForm::PlaceDefaultTimeline() {
  using ItemPtr = wxWorkspaceView::ItemPtr;
  // The time cursor and the end bar are one object each on both canvases.
  ItemPtr cursor(m_Factory->CreateBarNode(0, 100, 3, ""));
  cursor->m_UID = "Line2";
  cursor->m_BackLayer = true;
  m_CurveView->AddItem(cursor);
  m_RulerView->AddItem(cursor);
  ItemPtr endBar(m_Factory->CreateEndBarNode(0, 460, 3, ""));
  endBar->m_UID = "Line2End";
  endBar->m_BackLayer = true;
  m_CurveView->AddItem(endBar);
  m_RulerView->AddItem(endBar);
  ItemPtr ruler(m_Factory->CreateTimelineNode(0, 100, 3, "0"));
  ruler->m_UID = "Line";
  m_RulerView->AddItem(ruler);
  ItemPtr curve(m_Factory->CreateCurveTimelineNode(0, 100, 3, "0"));
  curve->m_UID = "LineCurve";
  m_CurveView->AddItem(curve);

  auto* record = new AnimationTechnologyRecord();
  Animations()->m_CurrentTechnology = record;
  for (const ItemPtr& item : {cursor, endBar, ruler, curve}) {
    item->m_TimeStart = static_cast<int>(record->m_StartTime);
    item->m_TimeEnd = static_cast<int>(record->m_EndTime);
    item->m_TimePosition = static_cast<int>(record->m_CurrentTime);
    // Every item of the timeline counts its times from the same origin:
    // moved with the mouse like a node, the cursor would stand at a time
    // other than the one it holds, or the ruler would slide away under it.
    // Dragging the cursor or the end bar changes their times instead.
    item->m_Locked = true;
  }
  m_CurveView->Refresh();
  m_RulerView->Refresh();
}

void AnimationTechnologyEditorForm::ShareTimelineWith(wxWorkspaceView* canvas, wxWorkspaceView* other) {
  // The handlers belong to the canvas and end with it; the other canvas may
  // go first, so it is only watched.
  wxWeakRef<wxWorkspaceView> peer(other);
  // What the user deletes on one canvas is gone from the other as well when
  // both hold it; each canvas lets go of its own share, and the last one
  // frees it.
  canvas->Bind(wxEVT_KEY_DOWN, [canvas, peer](wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_DELETE) {
      event.Skip();
      return;
    }
    std::vector<wxWorkspaceView::ItemPtr> shared;
    if (peer) {
      for (const wxWorkspaceView::ItemPtr& item : canvas->m_Items) {
        if (peer->Holds(item.get())) shared.push_back(item);
      }
    }
    canvas->DeleteSelected();
    if (shared.empty()) return;
    std::vector<wxWorkspaceView::ItemPtr>& items = peer->m_Items;
    for (const wxWorkspaceView::ItemPtr& item : shared) {
      if (canvas->Holds(item.get())) continue;
      items.erase(std::remove(items.begin(), items.end(), item), items.end());
    }
    peer->Refresh();
  });
  // A shared item selected or dragged on one canvas shows so on the other.
  auto repaintPeer = [peer](wxMouseEvent& event) {
    event.Skip();
    if (peer && (event.GetEventType() != wxEVT_MOTION || event.LeftIsDown())) peer->Refresh(false);
  };
  canvas->Bind(wxEVT_LEFT_DOWN, repaintPeer);
  canvas->Bind(wxEVT_LEFT_UP, repaintPeer);
  canvas->Bind(wxEVT_MOTION, repaintPeer);
}

void AnimationTechnologyEditorForm::AddSidePane(wxWindow* window, const char* name, const char* caption, int position,
                                                bool shown, bool bestSize) {
  wxAuiPaneInfo info;
  info.Name(name)
      .Caption(caption)
      .Left()
      .Position(position)
      .Dock()
      .TopDockable(true)
      .BottomDockable(true)
      .LeftDockable(true)
      .RightDockable(true)
      .CloseButton(true)
      .MaximizeButton(true)
      .DestroyOnClose(false)
      .Show(shown);
  // A third of the frame, as it stands when the pane is made.
  if (bestSize) info.BestSize(GetSize().x / 3, GetSize().y / 3);
  m_Manager.AddPane(window, info);
}

void AnimationTechnologyEditorTreeCtrl::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
  // Stacked with the other side panes in a short docked frame the tree can be
  // given less room than its scroll bars need, and GTK complains when it lays
  // them out: they go away before the new size reaches GTK, and come back
  // with the room (the wheel and the keys still scroll the tree meanwhile).
  const wxSize least = LeastSideControlSize(this);
  const bool room = (width < 0 || width >= least.x) && (height < 0 || height >= least.y);
  ShowScrollbars(room ? wxSHOW_SB_DEFAULT : wxSHOW_SB_NEVER, room ? wxSHOW_SB_DEFAULT : wxSHOW_SB_NEVER);
  wxTreeCtrl::DoSetSize(x, y, width, height, sizeFlags);
}

void AnimationTechnologyEditorForm::CreateTrackList() {
  m_TrackList = new AnimationTechnologyEditorTreeCtrl(this, wxID_ANY, wxPoint(0, 0), wxDefaultSize,
                                                      wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT);
  m_TrackList->FillTracks();
  AddSidePane(m_TrackList, "AnimationTechnologyTrackList", "AnimationTechnologyTrackList", 2, true, true);
  m_Manager.GetPane("AnimationTechnologyTrackList").Show();
  m_Manager.Update();
}

void AnimationTechnologyEditorForm::CreateProcessor() {
  m_Processor = new AnimationTechnologyEditorTreeCtrl(this, wxID_ANY, wxPoint(0, 0), wxDefaultSize,
                                                      wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT);
  m_Processor->FillProcessor();
  AddSidePane(m_Processor, "AnimationTechnologyProcessor", "AnimationTechnologyProcessor", 2, true, false);
  m_Manager.GetPane("AnimationTechnologyProcessor").Show();
  m_Manager.Update();
}

void AnimationTechnologyEditorForm::CreateProportions() {
  m_Proportions = new wxPropertyGrid(this, wxID_ANY, wxDefaultPosition, wxSize(250, 250), 0, "wxPropertyGrid");
  AddSidePane(m_Proportions, "m_Proportions", "Proportions", 3, false, true);
  m_Manager.Update();
}

// Handlers.

void AnimationTechnologyEditorForm::OnCloseFrame() {
  // There is nothing to save yet: either answer only hides the frame.
  AskQuestion(this, "Save current Flow or 'pass ower'?", "Saving");
  Show(false);
}

void AnimationTechnologyEditorForm::OnClose(wxCommandEvent&) { OnCloseFrame(); }

void AnimationTechnologyEditorForm::OnShowProportions(wxCommandEvent&) {
  wxAuiPaneInfo& pane = m_Manager.GetPane("m_Proportions");
  pane.Show().BestSize(GetSize().x / 3, GetSize().y / 3);
  m_Manager.Update();
}

void AnimationTechnologyEditorForm::OnShowTrackList(wxCommandEvent&) {
  m_Manager.GetPane("AnimationTechnologyTrackList").Show();
  m_Manager.Update();
}

void AnimationTechnologyEditorForm::OnShowNodes(wxCommandEvent&) {
  // The frame has no "mNodes" pane: the manager's null pane is left alone.
  wxAuiPaneInfo& pane = m_Manager.GetPane("mNodes");
  if (pane.IsOk()) pane.Show();
  m_Manager.Update();
}

void AnimationTechnologyEditorForm::OnShowProcessor(wxCommandEvent&) {
  m_Manager.GetPane("AnimationTechnologyProcessor").Show();
  m_Manager.Update();
}

void AnimationTechnologyEditorForm::OnPlay(wxCommandEvent&) {
  Animations()->Start();
  Log("AnimationTechnology: Started");
}

void AnimationTechnologyEditorForm::OnPause(wxCommandEvent&) {
  Animations()->Pause();
  Log("AnimationTechnology: Paused");
}

void AnimationTechnologyEditorForm::OnStop(wxCommandEvent&) {
  Animations()->Pause();
  Log("AnimationTechnology: Stop");
}

void AnimationTechnologyEditorForm::OnReverse(wxCommandEvent&) {
  Animations()->Reverse();
  Log("AnimationTechnology: Reverse");
}

void AnimationTechnologyEditorForm::OnNullMessage(wxCommandEvent&) {
  CurrentUserPrompt().ShowMessage("NULL;", "Message");
}

// The trees.

AnimationTechnologyEditorTreeCtrl::AnimationTechnologyEditorTreeCtrl(wxWindow* parent, wxWindowID id,
                                                                     const wxPoint& pos, const wxSize& size, long style)
    : wxTreeCtrl(parent, id, pos, size, style, wxDefaultValidator, "treeCtrl") {}

void AnimationTechnologyEditorTreeCtrl::FillTracks() {
  if (EditorExtras()) {
    const std::string folder = Folder();
    // The tree owns the list, so a refill leaks nothing.
    auto* images = new wxImageList(16, 16, true, 3);
    images->Add(LoadToolBitmap(folder + "AnimationTechnology_Folder.bmp"));
    images->Add(LoadToolBitmap(folder + "AnimationTechnology_Node.bmp"));
    images->Add(LoadToolBitmap(folder + "AnimationTechnology_Node.bmp"));
    AssignImageList(images);
  }
  DeleteAllItems();
  m_TracksRoot = AddRoot("Tracks", 0, 0);
  m_RemoteItem = AppendItem(m_TracksRoot, "Remote", 0, 0);
  for (const char* track : {"RemoteVriable.vat", "RemoteAction.vat", "RemoteEvent.vat"}) {
    AppendItem(m_RemoteItem, track, 2, 2);
  }
  Expand(m_RemoteItem);
  Expand(m_TracksRoot);
}

void AnimationTechnologyEditorTreeCtrl::FillProcessor() {
  DeleteAllItems();
  if (EditorExtras()) {
    const std::string folder = std::string(kEditorResources) + "Axon/";
    auto* images = new wxImageList(16, 16, true, 2);
    images->Add(LoadToolBitmap(folder + "Axon_World.bmp"));
    images->Add(LoadToolBitmap(folder + "Axon_Scene.bmp"));
    AssignImageList(images);
  }
  m_ProcessorRoot = AddRoot("Tracks");
  for (const auto& [key, record] : *Animations()->m_Technologies) AppendItem(m_ProcessorRoot, ToWide(record->m_Name));
  Expand(m_ProcessorRoot);
}

void AnimationTechnologyEditorTreeCtrl::OnLeftDClick(wxMouseEvent&) {
  // The double click stops here: the tree does not expand or collapse.
  const wxTreeItemId item = GetSelection();
  const std::string text = item.IsOk() ? ToNarrow(GetItemText(item)) : std::string();
  m_SelectedName = !text.empty() && FileUtility().GetExtension(text) == "vfn" ? text : "NULL";
}

}  // namespace Torvane_Labs
