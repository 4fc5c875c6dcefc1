// The package browser's tree of the project's folders and packages, the
// previews of the project's resource descriptors, and opening a resource.
#include <filesystem>
#include <system_error>
#include <wx/imaglist.h>
#include <wx/propgrid/propgrid.h>

#include "editor/Axon.h"
#include "editor/FramePattern.h"
#include "editor/ResourceBrowser.h"
#include "editor/WorldTree.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/LogManager.h"
#include "engine/MapManager.h"
#include "engine/ResourceInfo.h"
#include "engine/ResourceManager.h"
#include "engine/WideText.h"
#include "workspace/WorkspaceFactory.h"
#include "workspace/wxWorkspaceView.h"

namespace fs = std::filesystem;

namespace Torvane_Labs {

namespace {

// These values match the order in which the bitmaps are added to the image list in
// RefreshPackages.
enum TreeImage { kFolderImage = 0, kPackageImage = 1 };

// A package item knows the folder it lies in, so that the package can be
// renamed from its selection.
class PackageItem : public wxTreeItemData {
 public:
  // The tree takes the item data, so the folder string lives as long as its package item.
  explicit PackageItem(std::string folder) : m_Folder(std::move(folder)) {}
  std::string m_Folder;
};

bool IsPackageName(const std::string& name) {
  const std::string extension = FileUtility().GetExtension(name);
  return extension == "vpk" || extension == "ovpk";
}

ConfigurationManager& Configuration() { return *g_EngineRoot->m_ConfigurationManager; }

void Log(const std::string& text, bool showBox) { g_EngineRoot->m_LogManager->Log(text, showBox); }

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(ResourceBrowserTreeCtrl, wxTreeCtrl)
  EVT_RIGHT_DOWN(ResourceBrowserTreeCtrl::OnRightDown)
  EVT_LEFT_DCLICK(ResourceBrowserTreeCtrl::OnLeftDClick)
wxEND_EVENT_TABLE()
// clang-format on

ResourceBrowserTreeCtrl::ResourceBrowserTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                 const wxSize& size, long style)
    : wxTreeCtrl(parent, id, pos, size, style, wxDefaultValidator, "treeCtrl") {}

// When the project folder is missing, this returns before DeleteAllItems, so the tree keeps
// whatever it showed before.
void ResourceBrowserTreeCtrl::RefreshPackages() {
  if (!CurrentProjectFolderExists()) return;
  const std::string project = Configuration().m_CurrentProject;
  DeleteAllItems();
  if (Configuration().m_EditorExtras == 1) {
    const std::string folder = std::string(kEditorResources) + "SkriLink/";
    // The tree owns the list: a refresh after every project command leaks nothing.
    auto* images = new wxImageList(16, 16, true, 2);
    images->Add(LoadToolBitmap(folder + "SkriLink_folder.bmp"));
    images->Add(LoadToolBitmap(folder + "SkriLink_package.bmp"));
    AssignImageList(images);
  }
  // The root item is labelled with the project name, and FillFolder starts from the projects
  // folder joined with that name.
  m_RootItem = AddRoot(ToWide(project), kFolderImage, kFolderImage);
  FillFolder(kProjectsFolder + project, m_RootItem);
  Expand(m_RootItem);
}

// Depth-first recursion: each subfolder's path is built by appending "/" and the entry name. Files
// that are not packages are ignored.
void ResourceBrowserTreeCtrl::FillFolder(std::string folder, const wxTreeItemId& parent) {
  std::error_code error;
  for (const fs::directory_entry& entry : FolderListing(folder)) {
    const std::string name = entry.path().filename().string();
    // Links are not followed: a link could lead out of the project, or round.
    const fs::file_status status = entry.symlink_status(error);
    if (fs::is_regular_file(status) && IsPackageName(name)) {
      AppendItem(parent, ToWide(name), kPackageImage, kPackageImage, new PackageItem(folder));
      Expand(parent);
    } else if (fs::is_directory(status)) {
      const wxTreeItemId item = AppendItem(parent, ToWide(name), kFolderImage, kFolderImage);
      Expand(parent);
      Expand(item);
      FillFolder(folder + "/" + name, item);
    }
  }
}

// Returns an empty string for the root, for folder items and for an invalid item, because only
// package items carry a PackageItem.
std::string ResourceBrowserTreeCtrl::PackageFolder(const wxTreeItemId& item) const {
  auto* package = item.IsOk() ? dynamic_cast<PackageItem*>(GetItemData(item)) : nullptr;
  return package ? package->m_Folder : std::string();
}

// This writes only slot 0 of the selection pair. ActivateSelection has already written the same
// text there.
void ResourceBrowserTreeCtrl::SetCurrentPackage(std::string text) { Configuration().m_PackageSelection[0] = text; }

void ResourceBrowserTreeCtrl::OnLeftDClick(wxMouseEvent&) { ActivateSelection(); }

// Records the selected name and folder as the package selection, shows the item in the browser and
// refreshes the resource previews. An invalid item, or a missing browser, does nothing.
void ResourceBrowserTreeCtrl::ActivateSelection() {
  const wxTreeItemId item = GetSelection();
  ResourceBrowser* browser = g_EngineRoot->m_ResourceBrowser;
  if (!item.IsOk() || !browser) return;
  const std::string text = ToNarrow(GetItemText(item));
  const std::string folder = PackageFolder(item);
  ConfigurationManager& configuration = Configuration();
  configuration.m_PackageSelection[0] = text;
  // Only a package has a folder to be renamed in; a stale folder of an
  // earlier package must not pair with the name of a folder.
  configuration.m_PackageSelection[1] = folder.empty() ? "NULL" : folder;
  browser->ShowSelected(text);
  // A folder item other than the root has no package to describe, so the property grid is emptied.
  if (item != m_RootItem && folder.empty()) browser->m_ProportionsGrid->Clear();
  SetCurrentPackage(text);
  browser->ShowResourcePreviews();
}

// Rescans the resources, reports unreadable packages, then lays out one locked preview per
// resource. The layout is a grid of six per row, 400 pixels apart. Tracing from x=130 and n=1, the
// first five previews advance x to 530, 930, 1330, 1730 and 2130. The sixth, at 2130 with n=6,
// passes n>5, so x returns to 130 and y moves down by 400.
void ResourceBrowser::ShowResourcePreviews() {
  ResourceManager* resources = g_EngineRoot->m_ResourceManager;
  resources->Rescan();
  TellScanRefusals("Resource Preview");
  m_ResourcePreview->ClearItems();
  int x = 130, y = 130, n = 1;
  for (const auto& [uid, info] : resources->m_Resources) {
    WorkspaceView::Node* node =
        m_Factory->CreatePreviewNode(wxRect(x, y, 260, 260), 0, 0, ToWide(info->m_PackId + "." + info->m_FileName));
    node->m_UID = info->m_UID;
    node->m_Locked = true;
    m_ResourcePreview->AddItem(node);
    if (n > 5) {
      y += 400;
      x = 130;
      n = 1;
    } else {
      x += 400;
      n += 1;
    }
  }
  m_ResourcePreview->Refresh(true);
  m_Manager.Update();
}

// Empties the previews, the selected UID, the property grid and the first status field together,
// so that nothing still points at a resource that was shown.
void ResourceBrowser::ForgetShownResources() {
  m_ResourcePreview->ClearItems();
  m_ResourcePreview->m_SelectedUID = "NULL";
  m_ResourcePreview->Refresh(true);
  m_ProportionsGrid->Clear();
  SetStatusText(wxString(), 0);
}

// The preview's selected UID becomes the configuration's selected resource. Only a UID the manager
// can find goes further.
void ResourceBrowser::OnOpen(wxCommandEvent&) {
  ConfigurationManager& configuration = Configuration();
  configuration.m_SelectedResource = m_ResourcePreview->m_SelectedUID;
  const ResourceInfo* info = g_EngineRoot->m_ResourceManager->FindResource(configuration.m_SelectedResource);
  if (!info) {
    SetStatusText("    No resource is selected: click a preview first", 0);
    return;
  }
  const std::string where = "ResourceBrowser::OnOpen";
  const std::string entry = info->m_PackId + "." + info->m_FileName;
  FileUtility files;
  if (info->m_Extension == "v_scene") {
    const std::string scene = files.ReadPackageEntry(info->m_PackPath, entry);
    // The flow is a second entry named by appending ".v_flow" to the scene's entry. For example,
    // "P.S.v_scene" pairs with "P.S.v_scene.v_flow". This entry is not read when the scene itself
    // came back empty.
    const std::string flow =
        scene.empty() ? std::string() : files.ReadPackageEntry(info->m_PackPath, entry + ".v_flow");
    if (scene.empty() || flow.empty()) {
      // The read has shown its failure already.
      Log("The scene was not opened: its scripts could not be read: (Name: " + entry + ", at '" + where + "')", false);
      return;
    }
    // The map manager reports why a scene was refused (one listed already is
    // kept as it is).
    if (!g_EngineRoot->m_MapManager->OpenMap(scene, flow)) {
      Log("The scene was not opened: (Name: " + entry + ", at '" + where + "')", false);
      SetStatusText(ToWide("    Not opened:    " + entry), 0);
      return;
    }
    // The world tree is refreshed only after a successful open, and only when the Axon frame
    // exists.
    if (Axon* axon = g_EngineRoot->m_Axon) axon->m_WorldTree->RefreshWorldTree();
    SetStatusText(ToWide("    Opened:    " + entry), 0);
  } else if (info->m_Extension == "v_world" || info->m_Extension == "v_flow") {
    // World and flow scripts are only checked to be readable; they are not opened here. Any other
    // extension does nothing.
    if (files.ReadPackageEntry(info->m_PackPath, entry).empty()) {
      Log("The script could not be read: (Name: " + entry + ", at '" + where + "')", false);
      return;
    }
    SetStatusText("    World and flow scripts open with their project or scene", 0);
  }
}

}  // namespace Torvane_Labs
