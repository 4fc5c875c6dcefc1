#pragma once
// The package browser ("SkriLink"): the current project's folders and
// packages in a tree, one preview per resource descriptor on a canvas, the
// package commands, and the project's backup and deployment.
#include <string>
#include <wx/frame.h>
#include <wx/treectrl.h>

#include "editor/ToolFrame.h"

class ResourceManager;
class wxButton;
class wxCloseEvent;
class wxFilePickerCtrl;
class wxListBox;
class wxPropertyGrid;
class wxStaticText;
class wxTextCtrl;
class wxWorkspaceView;

namespace WorkspaceView {
class BasicWorkspaceFactory;
}  // namespace WorkspaceView

namespace Torvane_Labs {

// The project's folder tree with its ".vpk" and ".ovpk" packages.
class ResourceBrowserTreeCtrl : public wxTreeCtrl {
 public:
  ResourceBrowserTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

  // Rebuilds the tree from the disk; nothing when the project folder is gone.
  void RefreshPackages();
  void FillFolder(std::string folder, const wxTreeItemId& parent);
  void SetCurrentPackage(std::string text);
  void OnLeftDClick(wxMouseEvent& event);
  // What a double click on the selected item does.
  void ActivateSelection();
  // The folder that holds a package item, empty for the root and folders.
  std::string PackageFolder(const wxTreeItemId& item) const;

  wxTreeItemId m_RootItem;

 private:
  void OnRightDown(wxMouseEvent&) {}

  wxDECLARE_EVENT_TABLE();
};

class ResourceBrowser : public ToolFrame {
 public:
  ResourceBrowser(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                  long style);
  ~ResourceBrowser() override;

  // Rebuilds the package explorer when the current project's folder exists.
  void Refresh();
  // Names the selection in the status line.
  void ShowSelected(std::string name);
  // One locked preview per descriptor of the project, in rows of six.
  void ShowResourcePreviews();
  // Empties the previews, the selection and the status line, which speak of
  // the project that was open.
  void ForgetShownResources();

  // Handlers.
  void OnShowPackageExplorer(wxCommandEvent& event);
  void OnShowResourceFinder(wxCommandEvent& event);
  void OnShowResourceProportions(wxCommandEvent& event);
  void OnImport(wxCommandEvent& event);
  void OnNewResource(wxCommandEvent& event);
  void OnGeneratePackagesUIDs(wxCommandEvent& event);
  void OnRestorePackageNames(wxCommandEvent& event);
  void OnObfuscatePackages(wxCommandEvent& event);
  void OnDeObfuscatePackages(wxCommandEvent& event);
  void OnAddNewPackageFile(wxCommandEvent& event);
  void OnRenamePackageFile(wxCommandEvent& event);
  void OnClearContent(wxCommandEvent& event);
  void OnRefresh(wxCommandEvent& event);
  void OnHide(wxCommandEvent& event);
  void OnOpen(wxCommandEvent& event);
  void OnBackUp(wxCommandEvent& event);
  void OnDeploy(wxCommandEvent& event);

  ResourceBrowserTreeCtrl* m_PackageExplorer = nullptr;
  wxTextCtrl* m_FindText = nullptr;
  WorkspaceView::BasicWorkspaceFactory* m_Factory = nullptr;
  wxWorkspaceView* m_ResourcePreview = nullptr;
  wxPropertyGrid* m_ProportionsGrid = nullptr;

 private:
  void InitFrame();
  void CreateMenuBar();
  void CreateToolBars();
  void CreateResourcePreview();
  void CreatePackageExplorer();
  void CreateResourceFinder();
  void CreateResourceProportions();
  wxPanel* NewPanel();
  void AddSidePane(wxWindow* window, const char* name, const char* caption, bool left, bool shown);
  void OnHideWindow(wxCloseEvent& event);
  void SkipSize(wxSizeEvent& event) { event.Skip(); }
  void SkipErase(wxEraseEvent& event) { event.Skip(); }
  void Consume(wxCommandEvent&) {}
  // True when the current project's folder exists; otherwise says so.
  bool RequireProject(const std::string& where);
  // Runs one of the engine's bulk package operations, then reports success,
  // or the failures it logged.
  void RunBulkOperation(const std::string& name, void (ResourceManager::*operation)(), bool rescanAfter,
                        const std::string& where);
  // After a command's rescan: says in a box which packages, or descriptors
  // of them, could not be read, and why; nothing when all were read.
  void TellScanRefusals(const std::string& command);

  wxDECLARE_EVENT_TABLE();
};

// The frame of the "Import" command: a file and one of the project's packages.
class ImporterFrame : public wxFrame {
 public:
  ImporterFrame(wxWindow* parent, wxWindowID id, const wxString& title);

  // Refills the package choice from the current project.
  void FillPackages();
  // Adds the chosen file to the chosen package; true when it was added.
  bool ImportSelected();

  wxFilePickerCtrl* m_FilePicker = nullptr;
  wxListBox* m_PackageChoice = nullptr;
  wxButton* m_ImportButton = nullptr;

 private:
  void OnHide(wxCommandEvent& event) { Show(false); }
  void OnImportButton(wxCommandEvent& event) { ImportSelected(); }
  void OnCloseWindow(wxCloseEvent& event);

  wxDECLARE_EVENT_TABLE();
};

// The form of the "New" command: the packages of the project's descriptors.
class PackageForm : public wxFrame {
 public:
  PackageForm(wxWindow* parent, wxWindowID id, const wxString& title);

  void FillPackages();

  wxListBox* m_PackageChoice = nullptr;

 private:
  void OnHide(wxCommandEvent& event) { Show(false); }
  void Consume(wxCommandEvent&) {}
  void OnCloseWindow(wxCloseEvent& event);

  wxDECLARE_EVENT_TABLE();
};

// Whether the current project's folder exists (tested without creating it).
bool CurrentProjectFolderExists();

// Makes the hidden importer frame and package form and keeps them in the root.
void CreatePackageWindows();

// Command ids of the package browser.
enum ResourceBrowserId {
  kBrowserShowPackageExplorer = 1,
  kBrowserShowResourceFinder = 2,
  kBrowserShowResourceProportions = 3,
  kBrowserImport = 4,
  kBrowserNewResource = 5,
  kBrowserGeneratePackagesUIDs = 6,
  kBrowserRestorePackageNames = 7,
  kBrowserObfuscatePackages = 8,
  kBrowserDeObfuscatePackages = 9,
  kBrowserAddNewPackageFile = 10,
  kBrowserRenamePackageFile = 11,
  kBrowserClearContent = 13,
  kBrowserRefresh = 14,
  kBrowserFindText = 15,
  kBrowserFind = 18,
  kBrowserOpen = 19,
  kBrowserBackUp = 20,
  kBrowserDeploy = 21,
  kBrowserImportTool = 22,
  kBrowserNewTool = 23,
  kBrowserHide = 40,
};

// The package form's ids beside its close button.
enum PackageFormId { kPackageFormHide = 10, kPackageFormUnused = 11 };

}  // namespace Torvane_Labs
