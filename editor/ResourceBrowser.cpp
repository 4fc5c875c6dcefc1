// The package browser's frame: menus, tool bars, panes, the status line and
// the pane commands. The tree and the previews are in PackageExplorer.cpp,
// the package commands in PackageCommands.cpp.
#include "editor/ResourceBrowser.h"

#include <wx/aui/auibar.h>
#include <wx/image.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "editor/FramePattern.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/WideText.h"
#include "workspace/WorkspaceFactory.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/wxWorkspaceView.h"

namespace Torvane_Labs {

namespace {

// Plain concatenation, so kEditorResources must end with a path separator for the browser's
// subfolder to be found under it.
std::string Resource(const char* file) { return std::string(kEditorResources) + "SkriLink/" + file; }

}  // namespace

// Rows that nothing in the frame sends are kept: other windows may send them.
// clang-format off
wxBEGIN_EVENT_TABLE(ResourceBrowser, ToolFrame)
  EVT_ERASE_BACKGROUND(ResourceBrowser::SkipErase)
  EVT_SIZE(ResourceBrowser::SkipSize)
  EVT_MENU(kBrowserShowPackageExplorer, ResourceBrowser::OnShowPackageExplorer)
  EVT_MENU(kBrowserShowResourceFinder, ResourceBrowser::OnShowResourceFinder)
  EVT_MENU(kBrowserShowResourceProportions, ResourceBrowser::OnShowResourceProportions)
  EVT_MENU(kBrowserImport, ResourceBrowser::OnImport)
  EVT_MENU(kBrowserNewResource, ResourceBrowser::OnNewResource)
  EVT_MENU(kBrowserGeneratePackagesUIDs, ResourceBrowser::OnGeneratePackagesUIDs)
  EVT_MENU(kBrowserRestorePackageNames, ResourceBrowser::OnRestorePackageNames)
  EVT_MENU(kBrowserObfuscatePackages, ResourceBrowser::OnObfuscatePackages)
  EVT_MENU(kBrowserDeObfuscatePackages, ResourceBrowser::OnDeObfuscatePackages)
  EVT_MENU(kBrowserAddNewPackageFile, ResourceBrowser::OnAddNewPackageFile)
  EVT_MENU(kBrowserRenamePackageFile, ResourceBrowser::OnRenamePackageFile)
  EVT_MENU(kBrowserRenamePackageFile, ResourceBrowser::OnRenamePackageFile)
  EVT_MENU(kBrowserClearContent, ResourceBrowser::OnClearContent)
  EVT_BUTTON(kBrowserRefresh, ResourceBrowser::OnRefresh)
  EVT_MENU(kBrowserHide, ResourceBrowser::OnHide)
  EVT_MENU(kBrowserFind, ResourceBrowser::Consume)
  EVT_MENU(kBrowserOpen, ResourceBrowser::OnOpen)
  EVT_MENU(kBrowserBackUp, ResourceBrowser::OnBackUp)
  EVT_MENU(kBrowserDeploy, ResourceBrowser::OnDeploy)
  EVT_MENU(kBrowserImportTool, ResourceBrowser::OnImport)
  EVT_MENU(kBrowserNewTool, ResourceBrowser::OnNewResource)
  EVT_BUTTON(kBrowserImportTool, ResourceBrowser::OnImport)
  EVT_BUTTON(kBrowserNewTool, ResourceBrowser::OnNewResource)
  EVT_BUTTON(kBrowserImportTool, ResourceBrowser::OnImport)
wxEND_EVENT_TABLE()
// clang-format on

ResourceBrowser::ResourceBrowser(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                 const wxSize& size, long style)
    : ToolFrame(parent, id, title, pos, size, style) {
  // InitFrame must come first: it gives the frame the 640 by 480 size that AddSidePane reads when
  // it sizes each side pane made below.
  InitFrame();
  // Once for the process: a second registration only adds duplicates.
  WorkspaceView::EnsureImageHandlers();
  CreateMenuBar();
  // Tool bars exist only when the configuration's m_EditorExtras is exactly 1; any other value
  // leaves the frame with its menus alone.
  if (g_EngineRoot->m_ConfigurationManager->m_EditorExtras == 1) CreateToolBars();
  // The preview takes the centre pane and must exist before the host calls below are handed to
  // m_ResourcePreview.
  CreateResourcePreview();
  // Of the three side panes only the package explorer is shown at start-up; the finder and
  // proportions panes wait for the View menu.
  CreatePackageExplorer();
  CreateResourceFinder();
  CreateResourceProportions();

  // A click on a preview reaches this frame.
  WorkspaceView::HostCalls calls;
  // The lambda captures this, so the preview must not call it once the frame is gone; the uid only
  // ends up in the status line.
  calls.showSelected = [this](std::string uid) { ShowSelected(uid); };
  m_ResourcePreview->SetHostCalls(calls);
}

ResourceBrowser::~ResourceBrowser() {
  // The factory stays: canvas items may still be handed to it.
}

void ResourceBrowser::InitFrame() {
  // Close events carrying kBrowserHide go to OnHideWindow, which only hides the frame, so its
  // panes and preview survive for the next Show.
  Connect(kBrowserHide, wxEVT_CLOSE_WINDOW, wxCloseEventHandler(ResourceBrowser::OnHideWindow));
  Show(false);
  // The frame's own size while its panes are laid out for the first time:
  // the side panes take a third of it.
  SetSize(wxSize(640, 480));
  // A single field, index 0, the one ShowSelected writes into.
  CreateStatusBar(1, wxSTB_DEFAULT_STYLE, 0, "status_line");
  m_Manager.Update();
}

// Menu items carry the ids the event table routes, so File > Import and File > New reach the same
// handlers as the lower tool bar's buttons.
void ResourceBrowser::CreateMenuBar() {
  wxMenuBar* bar = NewToolMenuBar();
  auto* file = new wxMenu();
  AppendMenuItem(file, kBrowserNewResource, "New");
  AppendMenuItem(file, kBrowserImport, "Import");
  file->AppendSeparator();
  AppendMenuItem(file, kBrowserOpen, "Open");
  file->AppendSeparator();
  AppendMenuItem(file, kBrowserBackUp, "BackUp");
  AppendMenuItem(file, kBrowserDeploy, "Deploy");
  auto* edit = new wxMenu();
  AppendMenuItem(edit, kBrowserAddNewPackageFile, "Add new package file");
  auto* view = new wxMenu();
  AppendMenuItem(view, kBrowserShowPackageExplorer, "Package Explorer");
  AppendMenuItem(view, kBrowserShowResourceFinder, "Resource Finder");
  AppendMenuItem(view, kBrowserShowResourceProportions, "Resource Proportions");
  // Menu titles pass through wxGetTranslation; the mnemonic ampersands give Alt shortcuts.
  bar->Append(file, wxGetTranslation("&File"));
  bar->Append(edit, wxGetTranslation("&Edit"));
  bar->Append(view, wxGetTranslation("&View"));
  SetMenuBar(bar);
}

void ResourceBrowser::CreateToolBars() {
  // Docks a tool bar as a toolbar pane at the top or bottom; it has no close or maximise button
  // and is kept rather than destroyed when hidden.
  const auto addBarPane = [this](wxAuiToolBar* bar, const char* name, bool top) {
    wxAuiPaneInfo info;
    info.Name(name).Caption(name).ToolbarPane();
    if (top) {
      info.Top();
    } else {
      info.Bottom();
    }
    m_Manager.AddPane(bar, info.Show().DestroyOnClose(false).CloseButton(false).MaximizeButton(false));
  };
  // Vertical, showing text without tool tips; it is realized with no tools added here.
  auto* first = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_TEXT | wxAUI_TB_NO_TOOLTIPS | wxAUI_TB_OVERFLOW | wxAUI_TB_VERTICAL);
  first->Realize();
  addBarPane(first, "Toolbar", true);

  auto* second = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_OVERFLOW);
  // Import and New use the *Tool ids, which the table routes to OnImport and OnNewResource for
  // both menu and button events; BackUp and Deploy reuse the menu ids and so run the same handlers
  // as the File menu.
  second->AddTool(kBrowserImportTool, "Resource Importer", LoadToolBitmap(Resource("SkriLink_ImportResource.bmp")),
                  wxString(), wxITEM_NORMAL);
  second->AddTool(kBrowserNewTool, "New", LoadToolBitmap(Resource("SkriLink_CreateResource.bmp")), wxString(),
                  wxITEM_NORMAL);
  second->AddSeparator();
  second->AddTool(kBrowserBackUp, "BackUp", LoadToolBitmap(Resource("SkriLink_BackUp.bmp")), wxString(),
                  wxITEM_NORMAL);
  second->AddTool(kBrowserDeploy, "Deployer", LoadToolBitmap(Resource("SkriLink_Deployer.bmp")), wxString(),
                  wxITEM_NORMAL);
  second->AddSeparator();
  second->Realize();
  addBarPane(second, "Toolbar2", false);
  // A single Update after both bars are added lays them out together.
  m_Manager.Update();
}

void ResourceBrowser::CreateResourcePreview() {
  // The view makes its canvas items through m_Factory; the frame keeps the pointer too.
  m_Factory = new WorkspaceView::BasicWorkspaceFactory();
  m_ResourcePreview = new wxWorkspaceView(m_Factory, this, wxID_ANY, wxDefaultPosition, wxSize(640, 480),
                                          wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);
  // Resource mode and the 0.6 zoom are set on the view's fields directly, before any preview is
  // shown.
  m_ResourcePreview->m_ResourceMode = true;
  m_ResourcePreview->SetBackgroundBitmap(Resource("SkriLink_Watermark.jpg"), 9);
  m_ResourcePreview->m_Zoom = 0.6f;
  // As the centre pane it fills whatever room the docked side panes leave.
  m_Manager.AddPane(m_ResourcePreview, wxAuiPaneInfo()
                                           .Name("ResourcePreview")
                                           .Caption("Resource Preview")
                                           .CentrePane()
                                           .TopDockable(true)
                                           .BottomDockable(true)
                                           .LeftDockable(true)
                                           .RightDockable(true)
                                           .Dock()
                                           .Show());
  m_Manager.Update();
}

wxPanel* ResourceBrowser::NewPanel() {
  // Each side pane's content sits on a borderless panel parented to the frame; the pane manager
  // then docks that panel.
  return new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
}

// Left panes may dock on any side and start at the left; other panes start at the bottom with a
// close button. All can be maximised and are kept when closed.
void ResourceBrowser::AddSidePane(wxWindow* window, const char* name, const char* caption, bool left, bool shown) {
  // A third of the frame, as it stands when the pane is made.
  const wxSize size = GetSize();
  wxAuiPaneInfo info;
  info.Name(name).Caption(caption);
  if (left) {
    info.TopDockable(true).BottomDockable(true).LeftDockable(true).RightDockable(true).Left();
  } else {
    info.Bottom().CloseButton(true);
  }
  // Example: with the 640 by 480 size from InitFrame, integer division gives a best size of 213 by
  // 160.
  info.Dock().MaximizeButton(true).DestroyOnClose(false).BestSize(size.x / 3, size.y / 3).Show(shown);
  m_Manager.AddPane(window, info);
}

void ResourceBrowser::CreatePackageExplorer() {
  wxPanel* panel = NewPanel();
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  m_PackageExplorer = new ResourceBrowserTreeCtrl(panel, wxID_ANY, wxPoint(0, 0), wxDefaultSize,
                                                  wxTR_HAS_BUTTONS | wxTR_NO_LINES | wxTR_LINES_AT_ROOT);
  // A short docked frame leaves the tree less height than its scroll bar
  // needs once the project's packages fill it.
  KeepRows(m_PackageExplorer);
  sizer->Add(m_PackageExplorer, 1, wxEXPAND);
  panel->SetSizer(sizer);
  LayOutAtLeastAtMinimum(panel);
  // The tree is filled before its pane is added, so the manager lays it out with its rows already
  // present.
  m_PackageExplorer->RefreshPackages();
  AddSidePane(panel, "PackageExplorer", "Package Explorer", true, false);
  // Added hidden, then shown by the name given above; the name must match for the pane to be
  // found.
  m_Manager.GetPane("PackageExplorer").Show();
  m_Manager.Update();
}

void ResourceBrowser::CreateResourceFinder() {
  wxPanel* panel = NewPanel();
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  // The positions passed here are overridden by the row sizer, which places the text and the
  // button side by side at their fixed sizes.
  m_FindText = new wxTextCtrl(panel, kBrowserFindText, wxString(), wxPoint(300, 70), wxSize(200, 35), 0,
                              wxDefaultValidator, "text");
  row->Add(m_FindText, 0);
  row->Add(new wxButton(panel, kBrowserFind, "Find", wxPoint(10, 520), wxSize(100, 35), 0, wxDefaultValidator,
                        "button"),
           0);
  sizer->Add(row);
  panel->SetSizer(sizer);
  AddSidePane(panel, "ResourceFinder", "Resource Finder", true, false);
  m_Manager.Update();
}

void ResourceBrowser::CreateResourceProportions() {
  wxPanel* panel = NewPanel();
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  // The splitter stays centred and rows are sorted; the pane is docked at the bottom and hidden
  // until View > Resource Proportions.
  m_ProportionsGrid = new wxPropertyGrid(panel, wxID_ANY, wxDefaultPosition, wxSize(250, 250),
                                         wxPG_SPLITTER_AUTO_CENTER | wxPG_AUTO_SORT, "wxPropertyGrid");
  sizer->Add(m_ProportionsGrid, 1, wxEXPAND);
  panel->SetSizer(sizer);
  AddSidePane(panel, "ResourceProportions", "Resource Proportions", false, false);
  m_Manager.Update();
}

bool CurrentProjectFolderExists() {
  const std::string& project = g_EngineRoot->m_ConfigurationManager->m_CurrentProject;
  // The name is checked with IsPlainName before it is appended to kProjectsFolder; && stops there,
  // so a refused name is never looked up on disk.
  return IsPlainName(project) && FileUtility().Exists(kProjectsFolder + project, false);
}

void ResourceBrowser::Refresh() {
  // With no project folder the tree is left exactly as it was, not emptied.
  if (!CurrentProjectFolderExists()) return;
  m_PackageExplorer->RefreshPackages();
  m_Manager.Update();
}

// The padding spaces are part of the shown text: selecting "rock" shows "    Selected:    rock" in
// field 0.
void ResourceBrowser::ShowSelected(std::string name) { SetStatusText(ToWide("    Selected:    " + name), 0); }

// Each View item shows its pane by the name AddSidePane gave it, so these strings must match those
// names.
void ResourceBrowser::OnShowPackageExplorer(wxCommandEvent&) { ShowPane(m_Manager, "PackageExplorer"); }
void ResourceBrowser::OnShowResourceFinder(wxCommandEvent&) { ShowPane(m_Manager, "ResourceFinder"); }
void ResourceBrowser::OnShowResourceProportions(wxCommandEvent&) { ShowPane(m_Manager, "ResourceProportions"); }
// Bound as a button event, so only a button with kBrowserRefresh reaches it.
void ResourceBrowser::OnRefresh(wxCommandEvent&) { Refresh(); }
// Menu hide and window close both only hide the frame; nothing is destroyed.
void ResourceBrowser::OnHide(wxCommandEvent&) { Show(false); }
void ResourceBrowser::OnHideWindow(wxCloseEvent&) { Show(false); }

}  // namespace Torvane_Labs
