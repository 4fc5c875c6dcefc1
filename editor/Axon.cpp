#include "editor/Axon.h"

#include <algorithm>
#include <wx/aui/auibar.h>
#include <wx/propgrid/manager.h>
#include <wx/propgrid/propgrid.h>
#include <wx/slider.h>

#include "editor/FramePattern.h"
#include "editor/PropertyEditors.h"
#include "editor/Splash.h"
#include "editor/ToolFrame.h"
#include "editor/ToolFrames.h"
#include "editor/WorldTree.h"
#include "viewports/AxonViewport.h"
#include "viewports/EditorViews.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/LogManager.h"
#include "engine/WideText.h"
#include "workspace/WorkspaceHost.h"

// Last: GTK's names stay out of the toolkit's and the engine's headers.
#include <gtk/gtk.h>

namespace Torvane_Labs {

namespace {

const char* const kToolBarPane = "m_toolbar_name.c_str()";
const char* const kSliderBarPane = "m_toolbar24_name.c_str()";
// The far-clip slider's width where the frame has room for it, and the least
// it shrinks to beside the tool bar before it takes a row of its own.
const int kFarClipSliderWidth = 1600;
const int kFarClipSliderMinWidth = 160;
// Everything but the views, in the order the full-viewport switch hides them.
const char* const kSidePanes[] = {"AnimationTechnology", "inst_law_maker", "SkriLink",   "m_Proportions",
                                  "inst_WorldTree",      kSliderBarPane,   kToolBarPane};

// The toolkit ignores style changes of a shown top-level window on GTK; the
// window manager's decorations are switched by GTK itself.
void SetDecorated(wxFrame* frame, bool decorated) {
  frame->SetWindowStyleFlag(decorated ? wxDEFAULT_FRAME_STYLE : wxBORDER_NONE);
  if (GtkWidget* widget = frame->GetHandle()) gtk_window_set_decorated(GTK_WINDOW(widget), decorated ? TRUE : FALSE);
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(Axon, wxFrame)
  EVT_MENU(kAxonNewProject, Axon::OnNewProject)
  EVT_MENU(kAxonOpenProject, Axon::OnOpenProject)
  EVT_MENU(kAxonSaveProject, Axon::OnSaveProject)
  EVT_MENU(kAxonNewScene, Axon::OnNewScene)
  EVT_MENU(kAxonSaveScene, Axon::SceneSaver)
  EVT_MENU(kAxonShowWorldExplorer, Axon::OnShowWorldExplorer)
  EVT_MENU(kAxonShowProportions, Axon::OnShowProportions)
  EVT_MENU(kAxonShowSkriLink, Axon::OnShowSkriLink)
  EVT_MENU(kAxonShowLawMaker, Axon::OnShowLawMaker)
  EVT_MENU(kAxonShowAnimationTechnology, Axon::OnShowAnimationTechnology)
  EVT_MENU(kAxonExit, Axon::OnExit)
  EVT_MENU(kAxonSimulation, Axon::RunSimulation)
  EVT_MENU(kAxonPause, Axon::PauseSimulation)
  EVT_MENU(kAxonStop, Axon::StopSimulation)
  EVT_MENU(kAxonRunExe, Axon::RunExe)
  EVT_MENU(kAxonAbout, Axon::OnAbout)
  EVT_MENU(kAxonCycleViewport, Axon::OnCycleViewport)
  EVT_TIMER(kAxonTimer, Axon::OnTimer)
  EVT_COMMAND_SCROLL(kAxonFarClipSlider, Axon::OnFarClipSlider)
  EVT_PG_CHANGED(kAxonProportions, Axon::OnProportionsChanged)
  EVT_SIZE(Axon::OnSize)
  EVT_CHAR_HOOK(Axon::OnCharHook)
wxEND_EVENT_TABLE()
// clang-format on

Axon::Axon(wxWindow* parent, int id, const wxString& title, const wxPoint& pos, const wxSize& size, long)
    : wxFrame(parent, id, title, pos, size, wxDEFAULT_FRAME_STYLE, "frame"), m_Manager(nullptr, wxAUI_MGR_DEFAULT) {
  InitFrame();
  CreateMenuBar();
  if (g_EngineRoot->m_ConfigurationManager->m_EditorExtras == 1) CreateToolBars();
  CreateStatusBar(1, wxSTB_DEFAULT_STYLE, 0, "status_line");
  SetCurrentSelection("NULL");
  CreateViewports();
  PlaceViewportCameras();

  m_WorldTree = new wxWorldTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT);
  m_WorldTree->RefreshWorldTree();
  // The panes open wide enough to read their captions and items.
  const auto left = [](wxAuiPaneInfo& pane) {
    pane.Left().DestroyOnClose(false).CloseButton(true).MaximizeButton(true).BestSize(220, 240);
  };
  InsertDockedPane(m_Manager, m_WorldTree, "inst_WorldTree", "World Explorer", nullptr, left);
  // The pages' position rows spin.
  RegisterPropertyEditors();
  m_Proportions = new wxPropertyGrid(this, kAxonProportions, wxDefaultPosition, wxDefaultSize, 0, "wxPropertyGrid");
  InsertDockedPane(m_Manager, m_Proportions, "m_Proportions", "Proportions", nullptr, left);

  // Each tick of the 1 ms timer ends in the toolkit's idle pass over every
  // window, which would also ask each window and tool to update its state.
  // Nothing here updates its state that way, so only windows that ask for
  // these events get them.
  wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
  m_Timer->Start(1, wxTIMER_CONTINUOUS);
}

Axon::~Axon() {
  AxonViewport::ms_SetFullViewport = nullptr;
  delete m_Timer;
  m_Timer = nullptr;
  m_Manager.UnInit();
}

void Axon::InitFrame() {
  Connect(kAxonFrameId, wxEVT_CLOSE_WINDOW, wxCloseEventHandler(Axon::OnCloseWindow));
  m_Manager.SetManagedWindow(this);
  m_Manager.Update();
  WorkspaceView::EnsureImageHandlers();
  SetProjectTitle(g_EngineRoot->m_ConfigurationManager->m_CurrentProject);
  Show(false);
  SetSize(wxDefaultCoord, wxDefaultCoord, 640, 480);
  Centre(wxBOTH | wxCENTRE_ON_SCREEN);
  // Realised now, as the OGRE views realise it anyway: a frame first realised
  // by its Show waits for the window manager's frame size, and GTK then lays
  // the frame out once at a size of a few pixels, which fails an assertion in
  // the box under the menu bar.
  if (GtkWidget* widget = GetHandle()) gtk_widget_realize(widget);
  m_Timer = new wxTimer(this, kAxonTimer);
}

void Axon::CreateMenuBar() {
  auto* bar = new wxMenuBar();
  auto* file = new wxMenu();
  AppendMenuItem(file, kAxonNewProject, "New Project");
  AppendMenuItem(file, kAxonOpenProject, "Open Project");
  AppendMenuItem(file, kAxonSaveProject, "Save Project");
  file->AppendSeparator();
  AppendMenuItem(file, kAxonNewScene, "New Scene");
  AppendMenuItem(file, kAxonSaveScene, "Save Scene");
  file->AppendSeparator();
  AppendMenuItem(file, kAxonExit, "Exit");
  auto* view = new wxMenu();
  AppendMenuItem(view, kAxonShowWorldExplorer, "World Explorer");
  AppendMenuItem(view, kAxonShowProportions, "Proportions");
  view->AppendSeparator();
  AppendMenuItem(view, kAxonShowSkriLink, "SkriLink");
  AppendMenuItem(view, kAxonShowLawMaker, "LawMaker");
  AppendMenuItem(view, kAxonShowAnimationTechnology, "AnimationTechnology");
  auto* run = new wxMenu();
  AppendMenuItem(run, kAxonSimulation, "Simulation");
  AppendMenuItem(run, kAxonPause, "Pause");
  AppendMenuItem(run, kAxonStop, "Stop");
  run->AppendSeparator();
  AppendMenuItem(run, kAxonRunExe, "Run Executable");
  auto* help = new wxMenu();
  AppendMenuItem(help, kAxonAbout, "&About");
  bar->Append(file, wxGetTranslation("&File"));
  bar->Append(new wxMenu(), wxGetTranslation("&Edit"));
  bar->Append(view, wxGetTranslation("&View"));
  bar->Append(run, wxGetTranslation("&Run"));
  bar->Append(new wxMenu(), wxGetTranslation("&Window"));
  bar->Append(new wxMenu(), wxGetTranslation("&Options"));
  bar->Append(help, wxGetTranslation("&Help"));
  SetMenuBar(bar);
}

// The main frame's tool bars stay where they are docked.
void Axon::AddToolBarPane(wxWindow* bar, const char* name, const char* caption) {
  m_Manager.AddPane(
      bar, wxAuiPaneInfo().Name(name).Caption(caption).Top().ToolbarPane().Floatable(false).Movable(false).DockFixed(
               true).Show());
}

void Axon::CreateToolBars() {
  struct Tool {
    int id;  // 0: a separator
    const char* label;
    const char* bitmap;
  };
  static const Tool kTools[] = {
      {kAxonProjectsTool, "Projects", "Axon_Projects.bmp"},
      {0, nullptr, nullptr},
      {kAxonNewProject, "New", "Axon_New.bmp"},
      {kAxonOpenProject, "Open", "Axon_Open.bmp"},
      {kAxonSaveProject, "SaveProject", "Axon_SaveProject.bmp"},
      {0, nullptr, nullptr},
      {kAxonNewScene, "New", "Axon_New.bmp"},
      {kAxonSaveScene, "Save", "Axon_Save.bmp"},
      {0, nullptr, nullptr},
      {kAxonShowSkriLink, "Browser", "Axon_ResourceBrowser.bmp"},
      {kAxonShowLawMaker, "LawMaker", "Axon_LawMaker.bmp"},
      {kAxonShowAnimationTechnology, "AnimationTechnology", "Axon_AnimationTechnology.bmp"},
      {0, nullptr, nullptr},
      {kAxonSimulation, "Simulation", "Axon_Simulation.bmp"},
      {kAxonPause, "Pause", "Axon_Pause.bmp"},
      {kAxonStop, "Stop", "Axon_Stop.bmp"},
      {kAxonRunExe, "EXE", "Axon_EXE.bmp"},
      {0, nullptr, nullptr},
      {kAxonCycleViewport, "Viewport", "Axon_Viewport.bmp"},
  };
  const std::string folder = std::string(kEditorResources) + "Axon/";
  auto* tools = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
  for (const Tool& tool : kTools) {
    if (tool.id == 0) {
      tools->AddSeparator();
    } else {
      tools->AddTool(tool.id, tool.label, LoadToolBitmap(folder + tool.bitmap), wxString(), wxITEM_NORMAL);
    }
  }
  tools->Realize();
  AddToolBarPane(tools, kToolBarPane, kToolBarPane);

  auto* sliderBar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
  const double clip = g_EngineRoot->m_ConfigurationManager->m_CameraClipDistance;
  const int maximum = 276447232;
  const int value = clip <= 0.0 ? 0 : clip >= maximum ? maximum : static_cast<int>(clip);
  m_FarClipSlider = new wxSlider(sliderBar, kAxonFarClipSlider, value, 0, maximum, wxDefaultPosition,
                                 wxSize(kFarClipSliderWidth, 20), wxSL_HORIZONTAL, wxDefaultValidator, "slider");
  sliderBar->AddControl(m_FarClipSlider, wxString());
  sliderBar->Realize();
  AddToolBarPane(sliderBar, kSliderBarPane, "");
  m_Manager.Update();
  FitFarClipSlider();
}

// The slider bar shares the top row with the tool bar, which hides a control
// that does not fit entirely. So the slider takes the width left in the row,
// up to its full width, or, when too little is left, a row of its own; and the
// height GTK needs to draw it.
void Axon::FitFarClipSlider() {
  if (!m_FarClipSlider) return;
  wxAuiPaneInfo& toolsPane = m_Manager.GetPane(kToolBarPane);
  wxAuiPaneInfo& sliderPane = m_Manager.GetPane(kSliderBarPane);
  auto* sliderBar = wxDynamicCast(sliderPane.window, wxAuiToolBar);
  wxAuiToolBarItem* item = sliderBar ? sliderBar->FindTool(kAxonFarClipSlider) : nullptr;
  if (!toolsPane.IsOk() || !item) return;
  wxAuiDockArt* art = m_Manager.GetArtProvider();
  // Around each tool-bar pane: its gripper and its border.
  const int paneFrame = art->GetMetric(wxAUI_DOCKART_GRIPPER_SIZE) + 2 * art->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
  // What the bar adds around its control (the bar squeezes the control
  // itself when the frame narrows, not the item's own size).
  const wxSize fitted = item->GetMinSize();
  const int barFrame = sliderBar->GetBestSize().x - fitted.x;
  const int rowWidth = GetClientSize().x - paneFrame - barFrame;
  // The two bars are shown and hidden together (full-viewport switch).
  const int toolsWidth = toolsPane.window ? toolsPane.window->GetBestSize().x + paneFrame : 0;
  const int row = rowWidth - toolsWidth >= kFarClipSliderMinWidth ? 0 : 1;
  const int room = row == 0 ? rowWidth - toolsWidth : rowWidth;
  const int width = std::max(kFarClipSliderMinWidth, std::min(kFarClipSliderWidth, room));
  const int height = std::max(20, m_FarClipSlider->GetBestSize().y);
  if (wxSize(width, height) == fitted && sliderPane.dock_row == row) return;
  m_FarClipSlider->SetSize(width, height);
  item->SetMinSize(wxSize(width, height));
  sliderBar->Realize();
  // Beside the tool bar, or at the start of the next row.
  sliderPane.Row(row).Position(row == 0 ? 1 : 0);
  sliderPane.BestSize(sliderBar->GetBestSize()).MinSize(sliderBar->GetBestSize());
  m_Manager.Update();
}

void Axon::OnSize(wxSizeEvent& event) {
  event.Skip();  // the docking manager lays the panes out
  FitFarClipSlider();
}

void Axon::CreateViewports() {
  AxonViewport::ms_SetFullViewport = [this](bool full) { SetFullViewport(full); };
  Torvane_Labs::CreateViewports(this, m_Manager, m_Splitter, m_Viewports);
}

void Axon::PlaceViewportCameras() { Torvane_Labs::PlaceViewportCameras(m_Manager, m_Splitter, m_Viewports); }

void Axon::OnCycleViewport(wxCommandEvent&) { CycleViewport(m_Splitter); }

void Axon::DockToolFrame(ToolFrame* frame, const char* name, const char* caption, int position) {
  if (!frame) return;
  frame->DockInto(this, m_Manager);
  const std::string paneName = name;
  InsertDockedPane(
      m_Manager, frame, name, caption,
      [&paneName](wxAuiPaneInfo& info) {
        if (paneName == "SkriLink") info.Right().Position(2);
        if (paneName == "inst_law_maker") info.Right();
      },
      [position](wxAuiPaneInfo& pane) {
        pane.Right().Position(position).BestSize(320, 240).TopDockable(true).BottomDockable(true).LeftDockable(true).RightDockable(
            true);
      });
  frame->SetWindowStyleFlag(wxBORDER_NONE);
}

void Axon::DockToolFrames() {
  EngineRoot& root = *g_EngineRoot;
  LogManager* log = root.m_LogManager;
  struct Slot {
    ToolFrame* frame;
    const char* name;
    const char* caption;
    int position;
    const char* logLine;
  };
  const Slot slots[] = {
      {AsToolFrame(root.m_ResourceBrowser), "SkriLink", "SkriLink", 2, "SkriLink: working"},
      {AsToolFrame(root.m_LawMaker), "inst_law_maker", "LawMaker", 3, "LawMaker: working"},
      {AsToolFrame(root.m_AnimationTechnologyEditorForm), "AnimationTechnology", "AnimationTechnology", 4,
       "AnimationTechnology: working"},
  };
  for (const Slot& slot : slots) {
    if (!slot.frame) continue;
    DockToolFrame(slot.frame, slot.name, slot.caption, slot.position);
    log->Log(slot.logLine, false);
  }
  m_Manager.Update();
}

void Axon::SetFullViewport(bool full) {
  for (const char* name : kSidePanes) {
    wxAuiPaneInfo& pane = m_Manager.GetPane(name);
    if (pane.IsOk()) pane.Show(!full);
  }
  SetDecorated(this, !full);
  m_FullViewport = full;
  m_Manager.Update();
}

void Axon::OnCharHook(wxKeyEvent& event) {
  // The views' own keys (the OpenGL canvas ends the program with Escape) are
  // left alone outside the full-viewport view.
  if (!m_FullViewport || event.GetKeyCode() != WXK_ESCAPE) {
    event.Skip();
    return;
  }
  for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent()) {
    for (AxonViewport* view : m_Viewports) {
      if (view && view == w) {
        view->LeaveFullViewport();
        return;
      }
    }
  }
  // No view has the keys: every view's tool bar comes back.
  for (AxonViewport* view : m_Viewports) {
    if (view) view->ShowToolBar(true);
  }
  SetFullViewport(false);
}

void Axon::RestoreBars() {
  for (AxonViewport* view : m_Viewports) {
    if (view) view->ShowToolBar(true);
  }
  for (const char* name : {kSliderBarPane, kToolBarPane}) {
    wxAuiPaneInfo& pane = m_Manager.GetPane(name);
    if (pane.IsOk()) pane.Show();
  }
  SetDecorated(this, true);
  m_FullViewport = false;
}

void Axon::ShowPane(const char* name) {
  // The View menu is also a way out of the full-viewport view: the pane comes
  // with the bars and the border it had lost.
  if (m_FullViewport) RestoreBars();
  Torvane_Labs::ShowPane(m_Manager, name);
}

void Axon::OnShowWorldExplorer(wxCommandEvent&) { ShowPane("inst_WorldTree"); }
void Axon::OnShowProportions(wxCommandEvent&) { ShowPane("m_Proportions"); }
void Axon::OnShowSkriLink(wxCommandEvent&) {
  if (ResourceBrowser* browser = g_EngineRoot->m_ResourceBrowser) browser->m_PackageExplorer->RefreshPackages();
  ShowPane("SkriLink");
}
void Axon::OnShowLawMaker(wxCommandEvent&) { ShowPane("inst_law_maker"); }
void Axon::OnShowAnimationTechnology(wxCommandEvent&) { ShowPane("AnimationTechnology"); }

void Axon::OnAbout(wxCommandEvent&) { ShowAboutBox(this); }

void Axon::OnCloseWindow(wxCloseEvent&) {
  wxCommandEvent exit(wxEVT_MENU, kAxonExit);
  OnExit(exit);
}

}  // namespace Torvane_Labs
