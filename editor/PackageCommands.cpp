// The package browser's commands: new, renamed and removed packages, UUID
// names and their restoring, obfuscation, the importer and the package form,
// and the project's backup and deployment.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <vector>
#include <wx/button.h>
#include <wx/filepicker.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include "editor/FramePattern.h"
#include "editor/ResourceBrowser.h"
#include "editor/WxUserPrompt.h"
#include "engine/ConfigurationManager.h"
#include "engine/Deployment.h"
#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/LogManager.h"
#include "engine/PackageStaging.h"
#include "engine/ResourceInfo.h"
#include "engine/ResourceManager.h"
#include "engine/UserPrompt.h"
#include "engine/WideText.h"
#include "engine/scripts/ResourceScript.h"

namespace Torvane_Labs {

namespace {

ResourceManager& Resources() { return *g_EngineRoot->m_ResourceManager; }
std::string CurrentProject() { return g_EngineRoot->m_ConfigurationManager->m_CurrentProject; }
void Log(const std::string& text, bool showBox) { g_EngineRoot->m_LogManager->Log(text, showBox); }

// A text question; true with the entered text only for OK.
bool AskText(wxWindow* parent, const char* caption, const char* value, std::string& answer) {
  wxTextEntryDialog dialog(parent, wxString(), caption, value, wxOK | wxCANCEL);
  dialog.Centre(wxBOTH | wxCENTRE_ON_SCREEN);
  if (dialog.ShowModal() != wxID_OK) return false;
  answer = ToNarrow(dialog.GetValue());
  return true;
}

// The entries of a package that the engine itself makes: scripts,
// descriptors and previews. An import never replaces one, and a name ending
// like a descriptor or preview would also be read as one.
bool IsEngineEntryName(const std::string& name) {
  const std::string extension = FileUtility().GetExtension(name);
  return extension == "v_world" || extension == "v_scene" || extension == "v_flow" || extension == "v_res" ||
         extension == "v_prev";
}

// An import adds the entry and its descriptor and preview entries. None may
// land on an entry of the engine's own (the package's own descriptor, a
// saved scene's script or flow, a preview); an entry of the same name that
// an earlier import made is replaced with its descriptor and preview, once
// the user has said so. False when the user keeps the earlier import.
bool MayImport(const std::string& package, const std::string& name, const std::string& entry) {
  FileUtility files;
  for (const char* reserved : {"v_res", "v_prev"}) {
    if (files.GetExtension(name) == reserved) {
      throw std::runtime_error("the name ends in '." + std::string(reserved) +
                               "', which names the package's descriptors and previews");
    }
  }
  const std::vector<std::string> entries = files.ListPackageEntries(package);
  const auto holds = [&](const std::string& e) { return std::find(entries.begin(), entries.end(), e) != entries.end(); };
  if (holds(entry) && !IsEngineEntryName(name)) {
    return CurrentUserPrompt().AskOkCancel("The package '" + package + "' holds an earlier import '" + name +
                                               "' (the entry '" + entry +
                                               "'): replace it, with its descriptor and preview?",
                                           "Import");
  }
  for (const std::string& added : {entry, DescriptorFileOf(entry), PreviewFileOf(entry)}) {
    if (holds(added)) {
      throw std::runtime_error("the package holds the entry '" + added +
                               "' already, which is the engine's own and is never replaced by an import");
    }
  }
  return true;
}

// One line per package or descriptor that the last rescan could not read,
// each beginning with a line end.
std::string ScanRefusalLines() {
  std::string lines;
  for (const ResourceManager::ScanRefusal& refusal : Resources().m_ScanRefusals) {
    lines += "\n" + refusal.package;
    if (refusal.entry.empty()) {
      lines += ": the package could not be read and was left as it is: " + refusal.why;
    } else {
      lines += ": its descriptor '" + refusal.entry + "' could not be read and was passed over: " + refusal.why;
    }
  }
  return lines;
}

// One line for each, each beginning with a line end.
std::string EachOnItsLine(const std::vector<std::string>& texts) {
  std::string lines;
  for (const std::string& text : texts) lines += "\n" + text;
  return lines;
}

// A close box hides a form; the toolkit's own closing at the end destroys it.
void HideOnClose(wxFrame* frame, wxCloseEvent& event) {
  if (event.CanVeto()) {
    event.Veto();
    frame->Show(false);
  } else {
    frame->Destroy();
  }
}

}  // namespace

bool ResourceBrowser::RequireProject(const std::string& where) {
  std::string refusal = ResourceManager::ProjectRefusal();
  if (refusal.empty()) return true;
  refusal[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(refusal[0])));
  Log(refusal + ": nothing was done: (at '" + where + "')", true);
  return false;
}

void ResourceBrowser::OnAddNewPackageFile(wxCommandEvent&) {
  std::string name;
  if (!AskText(this, "Please enter the new package name", "Package", name)) return;
  // The manager has said why a package was refused.
  const bool added = Resources().AddNewPackageFile(name);
  Refresh();
  if (added) Log("'AddNewPackageFile' operation: was successfully completed", true);
}

void ResourceBrowser::OnRenamePackageFile(wxCommandEvent&) {
  const std::string* selection = g_EngineRoot->m_ConfigurationManager->m_PackageSelection;
  const std::string& name = selection[0];
  const std::string& folder = selection[1];
  if (!FileUtility().Exists(folder + "/" + name, false)) {
    Log("Package File '" + folder + name + "': not exists", true);
    return;
  }
  std::string newBase;
  if (!AskText(this, "Please enter the new package name, for renaming", "Pckage", newBase)) return;
  ResourceManager& resources = Resources();
  const bool renamed = resources.RenamePackageFile(folder, name, newBase);
  Refresh();
  resources.Rescan();
  Refresh();
  if (!renamed) return;
  // The package has its new name; what else the rename could not do, or
  // passed over, is told with it.
  const std::string left = EachOnItsLine(resources.m_Failures) + EachOnItsLine(resources.m_Skipped);
  Log("'RenmePackageFile' operation: was successfully completed" + (left.empty() ? "" : "; passed over:" + left), true);
}

void ResourceBrowser::OnClearContent(wxCommandEvent&) {
  const std::string where = "ResourceBrowser::OnClearContent";
  if (!RequireProject(where)) return;
  if (!AskQuestion(this,
                   "Should Preform ''RemoveAllPackages' operation' ? Thos totallt delete all packages from asset "
                   "directory",
                   "Clear Content")) {
    return;
  }
  if (!AskQuestion(this, "Confirm deletion all packages from asset directory", "'Clear Content' confirmation")) return;
  RunBulkOperation("RemoveAllPackages", &ResourceManager::RemoveAllPackages, true, where);
}

void ResourceBrowser::RunBulkOperation(const std::string& name, void (ResourceManager::*operation)(),
                                       bool rescanAfter, const std::string& where) {
  if (!RequireProject(where)) return;
  ResourceManager& resources = Resources();
  resources.Rescan();
  (resources.*operation)();
  if (rescanAfter) resources.Rescan();
  Refresh();
  // What failed, then what was left alone: a package the scan could not read
  // is no failure of the operation, which never saw it.
  const std::string failed = EachOnItsLine(resources.m_Failures);
  const std::string skipped = EachOnItsLine(resources.m_Skipped) + ScanRefusalLines();
  const std::string head = "'" + name + "' operation: ";
  if (!failed.empty()) {
    Log(head + "was not completed for every package:" + failed + skipped, true);
  } else if (!skipped.empty()) {
    Log(head + "was successfully completed for every other package; passed over:" + skipped, true);
  } else {
    Log(head + "was successfully completed", true);
  }
}

void ResourceBrowser::OnGeneratePackagesUIDs(wxCommandEvent&) {
  RunBulkOperation("Generting Packages UIDs", &ResourceManager::GeneratePackagesUIDs, false,
                   "ResourceBrowser::OnGeneratePackagesUIDs");
}

void ResourceBrowser::OnRestorePackageNames(wxCommandEvent&) {
  RunBulkOperation("Restoring Package Names", &ResourceManager::RestorePackageNames, false,
                   "ResourceBrowser::OnRestorePackageNames");
}

void ResourceBrowser::OnObfuscatePackages(wxCommandEvent&) {
  RunBulkOperation("Obfuscating Packages", &ResourceManager::ObfuscatePackages, true,
                   "ResourceBrowser::OnObfuscatePackages");
}

void ResourceBrowser::OnDeObfuscatePackages(wxCommandEvent&) {
  RunBulkOperation("DeObfuscating Packages", &ResourceManager::DeObfuscatePackages, true,
                   "ResourceBrowser::OnDeObfuscatePackages");
}

void ResourceBrowser::OnImport(wxCommandEvent&) {
  auto* importer = dynamic_cast<ImporterFrame*>(g_EngineRoot->m_ImporterFrame);
  if (!importer) return;
  importer->FillPackages();
  ShowOverMainFrame(importer);
}

void ResourceBrowser::TellScanRefusals(const std::string& command) {
  const std::string lines = ScanRefusalLines();
  if (!lines.empty()) Log("'" + command + "': what could not be read was passed over:" + lines, true);
}

void ResourceBrowser::OnNewResource(wxCommandEvent&) {
  Resources().Rescan();
  TellScanRefusals("New");
  auto* form = dynamic_cast<PackageForm*>(g_EngineRoot->m_PackageForm);
  if (!form) return;
  form->FillPackages();
  ShowOverMainFrame(form);
}

void ResourceBrowser::OnBackUp(wxCommandEvent&) {
  if (!RequireProject("ResourceBrowser::OnBackUp")) return;
  const std::string project = CurrentProject();
  if (!AskQuestion(this, "BackUp: '" + project + "'?", "BackUp")) return;
  // The engine reports the copy, or why there is none.
  BackUpProject(project);
}

void ResourceBrowser::OnDeploy(wxCommandEvent&) {
  if (!RequireProject("ResourceBrowser::OnDeploy")) return;
  const std::string project = CurrentProject();
  if (!AskQuestion(this, "Deploy: '" + project + "'?", "Deploying")) return;
  const std::vector<std::string>& types = DeploymentTypes();
  const int chosen = ChooseFromList(this, "Select type of deployment\n", std::string(), types);
  if (chosen < 0) return;
  DeployProject(project, types[chosen]);
}

// The importer.

// clang-format off
wxBEGIN_EVENT_TABLE(ImporterFrame, wxFrame)
  EVT_MENU(wxID_EXIT, ImporterFrame::OnHide)
  EVT_BUTTON(wxID_ADD, ImporterFrame::OnImportButton)
wxEND_EVENT_TABLE()
// clang-format on

ImporterFrame::ImporterFrame(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxFrame(parent, id, title, wxDefaultPosition, wxSize(480, 360), wxDEFAULT_FRAME_STYLE, "frame") {
  Bind(wxEVT_CLOSE_WINDOW, &ImporterFrame::OnCloseWindow, this);
  auto* bar = new wxMenuBar();
  auto* file = new wxMenu();
  AppendMenuItem(file, wxID_EXIT, "Exit");
  bar->Append(file, wxGetTranslation("&File"));
  SetMenuBar(bar);

  auto* panel = new wxPanel(this, wxID_ANY);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(panel, wxID_ANY, "File to import:"), 0, wxLEFT | wxRIGHT | wxTOP, 8);
  m_FilePicker = new wxFilePickerCtrl(panel, wxID_ANY, wxString(), "Select the file to import", "*",
                                      wxDefaultPosition, wxDefaultSize,
                                      wxFLP_OPEN | wxFLP_FILE_MUST_EXIST | wxFLP_USE_TEXTCTRL);
  sizer->Add(m_FilePicker, 0, wxEXPAND | wxALL, 8);
  sizer->Add(new wxStaticText(panel, wxID_ANY, "Into the package:"), 0, wxLEFT | wxRIGHT, 8);
  m_PackageChoice = new wxListBox(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
  sizer->Add(m_PackageChoice, 1, wxEXPAND | wxALL, 8);
  m_ImportButton = new wxButton(panel, wxID_ADD, "Import");
  sizer->Add(m_ImportButton, 0, wxALIGN_RIGHT | wxALL, 8);
  panel->SetSizer(sizer);
  Show(false);
  Centre(wxBOTH | wxCENTRE_ON_SCREEN);
}

void ImporterFrame::OnCloseWindow(wxCloseEvent& event) { HideOnClose(this, event); }

void ImporterFrame::FillPackages() {
  m_PackageChoice->Clear();
  if (!CurrentProjectFolderExists()) return;
  ResourceManager& resources = Resources();
  resources.m_PackageFiles.Clear();
  resources.ScanPackageFiles(kProjectsFolder + CurrentProject());
  // An obfuscated package is no zip archive: nothing can be added to it.
  FileUtility files;
  for (const wxString& path : resources.m_PackageFiles) {
    if (files.GetExtension(ToNarrow(path)) == "vpk") m_PackageChoice->Append(path);
  }
  if (m_PackageChoice->GetCount() > 0) m_PackageChoice->SetSelection(0);
}

bool ImporterFrame::ImportSelected() {
  const std::string where = "ImporterFrame::ImportSelected";
  FileUtility files;
  // What the field shows: typed there or chosen with the browse button.
  const std::string source = ToNarrow(m_FilePicker->GetTextCtrlValue());
  const std::string name = files.GetFileName(source);
  const int chosen = m_PackageChoice->GetSelection();
  const std::string package = chosen == wxNOT_FOUND ? std::string() : ToNarrow(m_PackageChoice->GetString(chosen));
  const std::string packageName = files.GetFileName(package);
  std::error_code error;
  if (!IsPlainName(name) || !std::filesystem::is_regular_file(NormalisePath(source), error)) {
    Log("The file was not imported: choose an existing file with a plain name: (Name: " + source + ", at '" +
            where + "')",
        true);
    return false;
  }
  if (package.empty()) {
    Log("The file was not imported: choose a package of the project: (Name: " + name +
            ", at '" + where + "')",
        true);
    return false;
  }
  const bool imported = GuardedOperation("The file was not imported", name, where, [&] {
    // The user who keeps the earlier import has been asked; nothing more is said.
    if (!MayImport(package, name, packageName + "." + name)) return false;
    StagedFiles staged;
    const std::string file = staged.File(name);
    files.CopyTo(source, file);
    // Every packaged file has its descriptor and preview beside it.
    const std::string extension = files.GetExtension(name);
    const std::string base = extension.empty() ? name : name.substr(0, name.size() - extension.size() - 1);
    const std::string folder = package.substr(0, package.size() - packageName.size());
    ResourceInfo info = Descriptor(name, base, extension, package, folder, packageName, package);
    info.m_ImportSource = source;
    const std::string descriptor = staged.File(DescriptorFileOf(name));
    RequireWritten(WriteResourceScript(&info, kStagingFolder), "the file's descriptor");
    const std::string preview = staged.File(PreviewFileOf(name));
    files.CopyTo(kPreviewTemplate, preview);
    // The package is replaced only by a complete new one.
    files.WritePackage(package, package, {file, descriptor, preview});
    return true;
  });
  if (!imported) return false;
  Log("The file was successfully imported: (Name: " + name + ", at '" + package + "')", true);
  if (ResourceBrowser* browser = g_EngineRoot->m_ResourceBrowser) browser->Refresh();
  return true;
}

// The package form.

// clang-format off
wxBEGIN_EVENT_TABLE(PackageForm, wxFrame)
  EVT_BUTTON(wxID_EXIT, PackageForm::OnHide)
  EVT_BUTTON(kPackageFormUnused, PackageForm::Consume)
  EVT_BUTTON(kPackageFormHide, PackageForm::OnHide)
wxEND_EVENT_TABLE()
// clang-format on

PackageForm::PackageForm(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxFrame(parent, id, title, wxDefaultPosition, wxSize(360, 300), wxDEFAULT_FRAME_STYLE, "frame") {
  Bind(wxEVT_CLOSE_WINDOW, &PackageForm::OnCloseWindow, this);
  auto* panel = new wxPanel(this, wxID_ANY);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(panel, wxID_ANY, "Packages of the project:"), 0, wxLEFT | wxRIGHT | wxTOP, 8);
  m_PackageChoice = new wxListBox(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
  sizer->Add(m_PackageChoice, 1, wxEXPAND | wxALL, 8);
  sizer->Add(new wxButton(panel, wxID_EXIT, "Close"), 0, wxALIGN_RIGHT | wxALL, 8);
  panel->SetSizer(sizer);
  Show(false);
  Centre(wxBOTH | wxCENTRE_ON_SCREEN);
}

void PackageForm::OnCloseWindow(wxCloseEvent& event) { HideOnClose(this, event); }

void PackageForm::FillPackages() {
  wxArrayString names;
  Resources().GetPackageNames(names);
  m_PackageChoice->Clear();
  if (!names.empty()) m_PackageChoice->Append(names);
  if (m_PackageChoice->GetCount() > 0) m_PackageChoice->SetSelection(0);
}

void CreatePackageWindows() {
  g_EngineRoot->m_ImporterFrame = new ImporterFrame(nullptr, wxID_ANY, "Resource Importer");
  g_EngineRoot->m_PackageForm = new PackageForm(nullptr, wxID_ANY, "Packages");
}

}  // namespace Torvane_Labs
