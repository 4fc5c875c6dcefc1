#include "engine/ResourceManager.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/ConfigurationManager.h"
#include "engine/Conversions.h"
#include "engine/Deployment.h"
#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/LogManager.h"
#include "engine/PackageStaging.h"
#include "engine/Report.h"
#include "engine/ResourceInfo.h"
#include "engine/WideText.h"
#include "engine/scripts/ResourceScript.h"

namespace fs = std::filesystem;

namespace {

std::string CurrentProject() { return g_EngineRoot->m_ConfigurationManager->m_CurrentProject; }
std::string ProjectFolder() { return kProjectsFolder + CurrentProject(); }

bool IsPackageExtension(const std::string& extension) { return extension == "vpk" || extension == "ovpk"; }

// The folder and the name with one separator between them.
std::string Joined(const std::string& folder, const std::string& name) {
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) return folder + name;
  return folder + "/" + name;
}

bool Exists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(NormalisePath(path), error));
}

bool IsRegularFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(fs::symlink_status(NormalisePath(path), error));
}

fs::path Resolved(std::string path) {
  path = NormalisePath(path);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(fs::path(path), error);
  return error ? fs::path() : resolved;
}

// True when the path lies inside the current project's folder once "..",
// "." and the links of the folders on the way are resolved; the project
// folder itself counts only when `orItself`.
bool InsideProject(const std::string& path, bool orItself) {
  if (!IsPlainName(CurrentProject())) return false;
  const fs::path project = Resolved(ProjectFolder());
  const fs::path target = Resolved(path);
  if (project.empty() || target.empty()) return false;
  auto p = project.begin();
  auto t = target.begin();
  for (; p != project.end(); ++p, ++t) {
    if (t == target.end() || *p != *t) return false;
  }
  return orItself || t != target.end();
}

bool SameFolder(const std::string& a, const std::string& b) { return Resolved(a) == Resolved(b); }

// True when the descriptor names the file at `path` three times over: its
// file name is the file's own, and both its folder with that name and its
// path lead to the file. A descriptor of an entry names the package only as
// its path, and one with a crafted folder leads elsewhere.
bool Names(const ResourceInfo& info, const std::string& path) {
  const fs::path file = Resolved(path);
  return !file.empty() && IsPlainName(info.m_FileName) && info.m_FileName == FileUtility().GetFileName(path) &&
         Resolved(Joined(info.m_ParentPath, info.m_FileName)) == file && Resolved(info.m_Path) == file;
}

// The project package is known by where it lies: the project opens from
// "Application/Application.vpk" in its folder, whatever a descriptor says.
// A path that leads there, through ".." or links, is that package.
bool IsProjectPackageFile(const std::string& path) {
  const fs::path project = Resolved(ProjectFolder() + kApplicationPackage);
  return !project.empty() && Resolved(path) == project;
}

// The project package's own descriptor, as the project operations write it.
bool IsProjectPackage(const ResourceInfo& info) {
  return info.m_FileName == kApplicationPackageFile && IsProjectPackageFile(info.m_PackPath);
}

const char* const kKeepsItself = "the project opens from its package 'Application.vpk', which no package command changes";

// The descriptors the map holds now: the operations rescan when they end,
// which replaces the map under a loop over it.
std::vector<ResourceInfo*> Snapshot(std::map<std::string, ResourceInfo*>& resources,
                                    std::map<std::string, ResourceInfo*>::iterator& cursor) {
  std::vector<ResourceInfo*> infos;
  for (cursor = resources.begin(); cursor != resources.end(); ++cursor) infos.push_back(cursor->second);
  return infos;
}

// The descriptor of folder/fileName as the operations record it: the
// descriptor file beside it, else a copy of `fallback`. A package made by
// the engine has its descriptor only inside itself; writing the copy beside
// it keeps what an operation did, so that a rescan sees the new names and an
// obfuscated package, whose entries cannot be read, stays described.
std::unique_ptr<ResourceInfo> Recorded(const std::string& folder, const std::string& fileName,
                                       const ResourceInfo* fallback) {
  if (IsRegularFile(Joined(folder, DescriptorFileOf(fileName)))) {
    return std::unique_ptr<ResourceInfo>(LoadResourceScript(DescriptorFileOf(fileName), Joined(folder, "")));
  }
  return fallback ? std::make_unique<ResourceInfo>(*fallback) : nullptr;
}

// The descriptor a rename of folder/fileName records beside it: the one
// recorded there already when it names the package, else a copy of the one
// the scan found.
std::unique_ptr<ResourceInfo> NamingRecord(const std::string& folder, const std::string& fileName,
                                           const ResourceInfo& described) {
  std::unique_ptr<ResourceInfo> info = Recorded(folder, fileName, &described);
  if (!info || !Names(*info, Joined(folder, fileName))) info = std::make_unique<ResourceInfo>(described);
  return info;
}

}  // namespace

std::vector<fs::directory_entry> FolderListing(const std::string& folder) {
  std::vector<fs::directory_entry> entries;
  std::error_code error;
  for (fs::directory_iterator it(NormalisePath(folder), error), end; !error && it != end; it.increment(error)) {
    entries.push_back(*it);
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return entries;
}

ResourceManager::ResourceManager() : m_Iterator(m_Resources.end()) {
  ResetTempFolder();
  // A backup or deployment that was killed leaves its copy under a name
  // that tells it unfinished.
  for (const UnfinishedCopy& copy : RemoveUnfinishedCopies()) {
    if (copy.failure.empty()) {
      Report("An unfinished copy was removed: (Name: " + copy.path + ", at 'ResourceManager::ResourceManager')", false);
    } else {
      Report("An unfinished copy could not be removed: (Name: " + copy.path + ", " + copy.failure +
                 ", at 'ResourceManager::ResourceManager')",
             false);
    }
  }
  // A save that was killed leaves its unfinished package beside the package;
  // the package itself is whole, old or new.
  for (const std::string& left : RemoveUnfinishedWrites(kProjectsFolder)) {
    Report("An unfinished save was removed: (Name: " + left + ", at 'ResourceManager::ResourceManager')", false);
  }
}

void ResourceManager::ResetTempFolder() {
  // Every package operation stages its files here: a folder that cannot be
  // emptied or made is a failure that names the folder and the refusal.
  const fs::path staging(NormalisePath(kStagingFolder));
  std::error_code error;
  const char* refused = "emptied";
  fs::remove_all(staging, error);  // links inside are removed, never followed
  if (!error) {
    refused = "created";
    fs::create_directory(staging, error);
  }
  if (error) {
    throw std::runtime_error("the staging folder '" + std::string(kStagingFolder) + "' could not be " + refused + ": " +
                             error.message() + " (at 'ResourceManager::ResetTempFolder')");
  }
}

void ResourceManager::PassOver(const std::string& text, const std::string& name, const std::string& where) {
  const std::string line = text + ": (Name: " + name + ", at '" + where + "')";
  Report(line, false);
  m_Failures.push_back(line);
}

std::string ResourceManager::ProjectRefusal() {
  const std::string project = CurrentProject();
  if (project.empty() || project == "NULL" || !IsPlainName(project)) return "no project is open";
  std::error_code error;
  if (!fs::is_directory(NormalisePath(ProjectFolder()), error)) {
    return "the project's folder '" + ProjectFolder() + "' is missing";
  }
  return std::string();
}

void ResourceManager::Rescan() {
  m_ScanRefusals.clear();
  m_Resources.clear();
  m_Origins.clear();
  m_Iterator = m_Resources.end();
  if (IsPlainName(CurrentProject())) ScanResources(ProjectFolder());
}

void ResourceManager::ScanResources(std::string folder) {
  FileUtility files;
  for (const fs::directory_entry& entry : FolderListing(folder)) {
    const std::string name = entry.path().filename().string();
    const std::string path = Joined(folder, name);
    std::error_code error;
    const fs::file_status status = entry.symlink_status(error);
    if (fs::is_directory(status)) {
      ScanResources(path);  // a link to a folder is not followed
      continue;
    }
    if (!fs::is_regular_file(status) || !IsPackageExtension(files.GetExtension(name))) continue;
    // A package is anyone's file: whatever it holds, or whatever its reading
    // runs out of, the scan goes on with the next one.
    try {
      ScanPackage(folder, name);
    } catch (const std::exception& failure) {
      Report("The package could not be read and was passed over: (Name: " + path + ", " + failure.what() +
                 ", at 'ResourceManager::ScanResources')",
             false);
      m_ScanRefusals.push_back({path, std::string(), failure.what()});
    }
  }
}

void ResourceManager::ScanPackage(const std::string& folder, const std::string& name) {
  FileUtility files;
  const std::string path = Joined(folder, name);
  std::string why;
  if (IsRegularFile(DescriptorFileOf(path))) {
    ResourceInfo* beside = LoadResourceScript(DescriptorFileOf(name), Joined(folder, ""), &why);
    if (beside) {
      KeepFound(beside, path, true);
    } else {
      m_ScanRefusals.push_back({path, DescriptorFileOf(name), why});
    }
  }
  std::vector<std::string> descriptors;
  for (const std::string& entryName : files.ListPackageEntries(path)) {
    if (files.GetExtension(entryName) == "v_res") descriptors.push_back(entryName);
  }
  if (descriptors.empty()) return;
  // One pass over the archive for all its descriptors, in name order.
  std::map<std::string, std::string> refusals;
  const std::map<std::string, std::string> texts = files.ReadPackageEntries(path, descriptors, &refusals);
  for (const auto& [entryName, why] : refusals) m_ScanRefusals.push_back({path, entryName, why});
  for (const std::string& entryName : descriptors) {
    const auto text = texts.find(entryName);
    if (text == texts.end()) continue;  // refused above
    ResourceInfo* info = ReadResourceInfo(text->second, entryName + " in " + path, &why);
    if (info) {
      KeepFound(info, path, false);
    } else {
      m_ScanRefusals.push_back({path, entryName, why});
    }
  }
}

void ResourceManager::AddResourceInfo(ResourceInfo* info) {
  if (info) m_Resources.emplace(info->m_UID, info);
}

void ResourceManager::KeepFound(ResourceInfo* info, const std::string& package, bool beside) {
  if (info && m_Resources.emplace(info->m_UID, info).second) m_Origins[info->m_UID] = Origin{package, beside};
}

std::string ResourceManager::Mistrust(const ResourceInfo& info) const {
  const auto origin = m_Origins.find(info.m_UID);
  if (origin == m_Origins.end()) return "it was found in no package of the project";
  const Origin& found = origin->second;
  if (found.beside) {
    if (Resolved(info.m_Path) == Resolved(found.package)) return std::string();
    return "it lies beside the package '" + found.package + "' but describes '" + info.m_Path + "'";
  }
  if (Resolved(info.m_PackPath) == Resolved(found.package)) return std::string();
  return "it lies in the package '" + found.package + "' but names the package '" + info.m_PackPath + "'";
}

bool ResourceManager::Trusted(const ResourceInfo& info, const std::string& where) {
  const std::string why = Mistrust(info);
  if (why.empty()) return true;
  Skip(info.m_FileName, why, where);
  return false;
}

void ResourceManager::Skip(const std::string& name, const std::string& why, const std::string& where) {
  Report("The descriptor was passed over: " + why + ": (Name: " + name + ", at '" + where + "')", false);
  m_Skipped.push_back(name + ": " + why + ", and was passed over");
}

ResourceInfo* ResourceManager::FindResource(std::string uid) {
  m_Iterator = m_Resources.find(uid);
  return m_Iterator == m_Resources.end() ? nullptr : m_Iterator->second;
}

wxArrayString& ResourceManager::GetPackageNames(wxArrayString& names) {
  names.Clear();
  for (m_Iterator = m_Resources.begin(); m_Iterator != m_Resources.end(); ++m_Iterator) {
    if (IsPackageExtension(m_Iterator->second->m_Extension)) names.Add(ToWide(m_Iterator->second->m_FileName));
  }
  return names;
}

void ResourceManager::ScanPackageFiles(std::string folder) {
  FileUtility files;
  for (const fs::directory_entry& entry : FolderListing(folder)) {
    const std::string name = entry.path().filename().string();
    std::error_code error;
    const fs::file_status status = entry.symlink_status(error);
    if (fs::is_directory(status)) {
      ScanPackageFiles(Joined(folder, name));
    } else if (fs::is_regular_file(status) && IsPackageExtension(files.GetExtension(name)) &&
               name != kApplicationPackageFile) {
      m_PackageFiles.Add(ToWide(Joined(folder, name)));
    }
  }
}

wxArrayString& ResourceManager::ListProjects(wxArrayString& names) {
  names.Clear();
  for (const std::string& name : ProjectFolderNames()) names.Add(ToWide(name));
  return names;
}

std::vector<std::string> ResourceManager::ProjectFolderNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : FolderListing(kProjectsFolder)) {
    std::error_code error;
    const std::string name = entry.path().filename().string();
    // A backup or deployment being built is no project yet.
    if (fs::is_directory(entry.symlink_status(error)) && !IsUnfinishedCopyName(name)) names.push_back(name);
  }
  return names;
}

bool ResourceManager::AddNewPackageFile(std::string name) {
  const std::string where = "ResourceManager::AddNewPackageFile";
  const std::string temp = ProjectFolder() + "/Temp/";
  const std::string refusal = NameRefusal(name);
  if (!refusal.empty()) {
    Report("The package was not added: " + refusal + ": (Name: " + name + ", at '" + where + "')", true);
    return false;
  }
  std::string missing = ProjectRefusal();
  if (missing.empty() && !fs::is_directory(NormalisePath(temp))) missing = "the project has no folder 'Temp'";
  if (!missing.empty()) {
    Report("The package was not added: " + missing + ": (Name: " + name + ", at '" + where + "')", true);
    return false;
  }
  if (Exists(temp + name + ".vpk") || Exists(temp + name + ".ovpk")) {
    Report("The package was not added: a package of that name exists: (Name: " + name + ", at '" + where + "')", true);
    return false;
  }
  FileUtility files;
  if (!files.Exists(kEmptyPackageTemplate, false)) {
    g_EngineRoot->m_LogManager->Log(
        "Can`t add new package file: (zipfile at '../../Engine/Templates/NULL.zip' not exists)", true);
    return false;
  }
  return GuardedOperation("The package was not added", name, where, [&] {
    StagedFiles staged;
    const std::string package = temp + name + ".vpk";
    const ResourceInfo info = Descriptor(name + ".vpk", name, "vpk", package, temp, name + ".vpk", package);
    const std::string descriptor = staged.File(DescriptorFileOf(name + ".vpk"));
    RequireWritten(WriteResourceScript(&info, kStagingFolder), "the package descriptor");
    const std::string preview = staged.File(PreviewFileOf(name + ".vpk"));
    files.CopyTo(kPreviewTemplate, preview);
    // The new package is the empty template with its descriptor and preview.
    files.WritePackage(kEmptyPackageTemplate, package, {descriptor, preview});
    return true;
  });
}

bool ResourceManager::RenameResourceFile(std::string folder, std::string oldName, std::string newName) {
  const std::string where = "ResourceManager::RenameResourceFile";
  if (!IsPlainName(oldName) || !IsPlainName(newName) || !InsideProject(folder, true)) {
    PassOver("The file was not renamed: only a plain name in a folder of the project is",
             Joined(folder, oldName) + " to " + newName, where);
    return false;
  }
  const std::string from = Joined(folder, oldName);
  const std::string to = Joined(folder, newName);
  if (!Exists(from)) return false;
  // The commands rename packages and the files beside them: a folder (the
  // project's own "Application" among them) is never theirs to rename.
  if (!IsRegularFile(from)) {
    PassOver("The file was not renamed: only a file is, never a folder or a link", from, where);
    return false;
  }
  if (IsProjectPackageFile(from)) {
    PassOver("The file was not renamed: " + std::string(kKeepsItself), from, where);
    return false;
  }
  if (Exists(to)) {
    PassOver("The file was not renamed: a file of the new name exists", to, where);
    return false;
  }
  std::error_code error;
  fs::rename(NormalisePath(from), NormalisePath(to), error);
  if (error) PassOver("The file was not renamed: " + error.message(), from, where);
  return !error;
}

bool ResourceManager::RenamePackageFile(std::string folder, std::string oldName, std::string newBase) {
  const std::string where = "ResourceManager::RenamePackageFile";
  StartBulkOperation();
  if (!Exists(Joined(folder, oldName))) {
    g_EngineRoot->m_LogManager->Log("Can`t rename file: (at '" + folder + "/" + oldName + "', file not exists)", true);
    return false;
  }
  const std::string newName = newBase + "." + FileUtility().GetExtension(oldName);
  if (oldName == kApplicationPackageFile && SameFolder(folder, ProjectFolder() + "/Application")) {
    Report(
        "The package was not renamed: the project opens from its package 'Application.vpk', which keeps its "
        "name: (Name: " +
            Joined(folder, oldName) + ", at '" + where + "')",
        true);
    return false;
  }
  const std::string refusal = NameRefusal(newBase);
  if (!refusal.empty()) {
    Report("The package was not renamed: " + refusal + ": (Name: " + Joined(folder, oldName) + " to " + newName +
               ", at '" + where + "')",
           true);
    return false;
  }
  if (!IsPlainName(oldName) || !InsideProject(folder, true) || Exists(Joined(folder, newName))) {
    Report("The package was not renamed: the new name must be a plain name that no file has: (Name: " +
               Joined(folder, oldName) + " to " + newName + ", at '" + where + "')",
           true);
    return false;
  }
  ResourceInfo* described = nullptr;
  for (ResourceInfo* info : Snapshot(m_Resources, m_Iterator)) {
    if (info->m_FileName == oldName && SameFolder(info->m_ParentPath, folder) && Mistrust(*info).empty()) {
      described = info;
    }
  }
  if (!RenameResourceFile(folder, oldName, newName)) return false;
  RenameResourceFile(folder, DescriptorFileOf(oldName), DescriptorFileOf(newName));
  RenameResourceFile(folder, PreviewFileOf(oldName), PreviewFileOf(newName));
  std::unique_ptr<ResourceInfo> info = Recorded(folder, newName, described);
  if (!info) {
    // The package has its new name; the user learns that no descriptor says so.
    const std::string besideIt = DescriptorFileOf(newName);
    if (IsRegularFile(Joined(folder, besideIt))) {
      Skip(besideIt, "it could not be read, so it keeps the package's old name", where);
    } else {
      Skip(oldName, "no descriptor found in or beside the package names it, so none was given its new name", where);
    }
    return true;
  }
  info->m_FileName = newName;
  info->m_BaseName = newBase;
  // The chosen name is the one that restoring the names comes back to.
  info->m_OldBaseName = newBase;
  info->m_Path = info->m_ParentPath + "/" + newName;
  return WriteResourceScript(info.get(), folder);
}

void ResourceManager::StartBulkOperation() {
  m_Failures.clear();
  m_Skipped.clear();
}

void ResourceManager::GeneratePackagesUIDs() {
  const std::string where = "ResourceManager::GeneratePackagesUIDs";
  StartBulkOperation();
  FileUtility files;
  for (ResourceInfo* described : Snapshot(m_Resources, m_Iterator)) {
    const std::string package = RenamablePackage(*described, where);
    if (package.empty()) continue;
    const std::string uid = NewUidText();
    const std::string folder = FolderOf(package);
    const std::string name = files.GetFileName(package);
    // The extension is the renamed package's own, whatever the descriptor says.
    const std::string newName = uid + "." + files.GetExtension(name);
    std::unique_ptr<ResourceInfo> info = NamingRecord(folder, name, *described);
    if (!RenameResourceFile(folder, name, newName)) continue;
    RenameResourceFile(folder, DescriptorFileOf(name), DescriptorFileOf(newName));
    RenameResourceFile(folder, PreviewFileOf(name), PreviewFileOf(newName));
    info->m_FileName = newName;
    info->m_BaseName = uid;
    info->m_Path = info->m_ParentPath + "/" + newName;  // the old base name stays, for restoring
    if (!WriteResourceScript(info.get(), folder)) {
      PassOver("The descriptor of the new name could not be written", Joined(folder, newName), where);
    }
  }
  Rescan();
}

void ResourceManager::RestorePackageNames() {
  StartBulkOperation();
  FileUtility files;
  for (ResourceInfo* described : Snapshot(m_Resources, m_Iterator)) {
    const std::string package = RenamablePackage(*described, "ResourceManager::RestorePackageNames");
    if (!package.empty()) {
      RestorePackageName(FolderOf(package), files.GetFileName(package));
    }
  }
  Rescan();
}

void ResourceManager::RestorePackageName(std::string folder, std::string fileName) {
  const std::string where = "ResourceManager::RestorePackageName";
  const std::string path = Joined(folder, fileName);
  if (!Exists(path)) return;
  // Only a package the last scan found, and only by a descriptor that names it.
  const ResourceInfo* described = nullptr;
  for (const ResourceInfo* info : Snapshot(m_Resources, m_Iterator)) {
    const std::string package = NamedPackage(*info);
    if (!package.empty() && Mistrust(*info).empty() && Resolved(package) == Resolved(path)) described = info;
  }
  if (!described) {
    PassOver("The name was not restored: no descriptor found in or beside the package names it", path, where);
    return;
  }
  std::unique_ptr<ResourceInfo> info = NamingRecord(folder, fileName, *described);
  const std::string old = info->m_OldBaseName;
  const std::string newName = old + "." + FileUtility().GetExtension(fileName);
  if (newName == fileName) return;  // it has its old name
  if (old.empty()) {
    PassOver("The name was not restored: the descriptor keeps no old name", path, where);
    return;
  }
  if (!RenameResourceFile(folder, fileName, newName)) return;
  RenameResourceFile(folder, DescriptorFileOf(fileName), DescriptorFileOf(newName));
  RenameResourceFile(folder, PreviewFileOf(fileName), PreviewFileOf(newName));
  info->m_FileName = newName;
  info->m_BaseName = old;
  info->m_Path = info->m_ParentPath + "/" + newName;
  if (!WriteResourceScript(info.get(), folder)) {
    PassOver("The descriptor of the restored name could not be written", Joined(folder, newName), where);
  }
}

std::string ResourceManager::RenamablePackage(const ResourceInfo& info, const std::string& where) {
  if (!Trusted(info, where)) return std::string();
  const std::string package = NamedPackage(info);
  if (!package.empty() && !IsProjectPackageFile(package)) return package;
  // Pointed at by the folder and name or the path, it is said to be left.
  if (IsProjectPackageFile(package) || IsProjectPackageFile(info.m_Path) ||
      IsProjectPackageFile(Joined(info.m_ParentPath, info.m_FileName))) {
    m_Skipped.push_back(info.m_FileName + ": " + kKeepsItself + ", and was passed over");
    return std::string();
  }
  // Nothing to say of a descriptor of a file that is not there, nor of one of
  // the package's own entries (an import, a scene), which names the package
  // it lies in as its path: neither is a package to rename.
  const Origin& found = m_Origins.find(info.m_UID)->second;
  const bool ownEntry = !found.beside && Resolved(info.m_Path) == Resolved(found.package) &&
                        info.m_FileName != FileUtility().GetFileName(found.package);
  if (!Exists(info.m_Path) || ownEntry) return std::string();
  const std::string described = Joined(info.m_ParentPath, info.m_FileName);
  const std::string path = Resolved(info.m_Path) == Resolved(described) ? "" : " (its path: '" + info.m_Path + "')";
  Skip(info.m_FileName,
       "it describes '" + described + "'" + path + ", not the package it lies " + (found.beside ? "beside" : "in") +
           ", '" + found.package + "'",
       where);
  return std::string();
}

std::string ResourceManager::NamedPackage(const ResourceInfo& info) const {
  const auto origin = m_Origins.find(info.m_UID);
  if (origin == m_Origins.end()) return std::string();
  const std::string& package = origin->second.package;
  if (!IsRegularFile(package) || !Names(info, package)) return std::string();
  return package;
}

void ResourceManager::TransformPackages(const std::string& from, const std::string& to, const std::string& where) {
  StartBulkOperation();
  FileUtility files;
  for (const ResourceInfo* package : Snapshot(m_Resources, m_Iterator)) {
    if (package->m_Extension != from) continue;
    if (IsProjectPackage(*package) && Mistrust(*package).empty()) {
      // An obfuscated project package is no zip archive: the project would
      // no longer open.
      m_Skipped.push_back(std::string(kApplicationPackageFile) +
                          ": the project package stays as it is, the project opens from it");
      continue;
    }
    const std::string folder = package->m_ParentPath;
    const std::string base = package->m_BaseName;
    if (!IsRegularFile(package->m_Path)) continue;  // its package file is missing
    if (!Trusted(*package, where)) continue;
    if (IsProjectPackageFile(package->m_Path)) {
      PassOver("The package was passed over: " + std::string(kKeepsItself), package->m_Path, where);
      continue;
    }
    const std::string target = Joined(folder, base + "." + to);
    // Only the described package itself, at its place in a folder of the project.
    if (!IsPlainName(base + "." + from) || !IsPlainName(base + "." + to) || !InsideProject(folder, true) ||
        Resolved(package->m_Path) != Resolved(Joined(folder, base + "." + from))) {
      PassOver("The package was passed over: only a plain name in a folder of the project is changed", package->m_Path,
               where);
      continue;
    }
    if (Exists(target)) {
      PassOver("The package was passed over: a file of its new name exists", target, where);
      continue;
    }
    // Its owner may not change it: it stays as it is, and the user learns why.
    const std::string refusal = ReplaceRefusal(package->m_Path);
    if (!refusal.empty()) {
      Report("The package was passed over: " + refusal + ": (Name: " + package->m_Path + ", at '" + where + "')", true);
      continue;
    }
    try {
      files.ObfuscateFile(package->m_Path, target);
    } catch (const std::exception& failure) {
      std::error_code ignored;
      fs::remove(NormalisePath(target), ignored);
      PassOver(std::string("The package was passed over: ") + failure.what(), package->m_Path, where);
      continue;
    }
    // The original goes only now that its whole transformed copy exists.
    std::error_code error;
    fs::remove(NormalisePath(package->m_Path), error);
    if (error) PassOver("The package's former file could not be removed: " + error.message(), package->m_Path, where);
    for (const auto companion : {DescriptorFileOf, PreviewFileOf}) {
      const std::string oldName = companion(base + "." + from);
      const std::string newName = companion(base + "." + to);
      if (Exists(Joined(folder, oldName))) {
        RenameResourceFile(folder, oldName, newName);
      }
    }
    std::unique_ptr<ResourceInfo> info = Recorded(folder, base + "." + to, package);
    if (!info) continue;
    info->m_Extension = to;
    info->m_FileName = info->m_BaseName + "." + to;
    info->m_Path = info->m_ParentPath + "/" + info->m_BaseName + "." + to;
    if (!WriteResourceScript(info.get(), folder)) {
      PassOver("The package's descriptor could not be written", target, where);
    }
  }
}

void ResourceManager::ObfuscatePackages() {
  TransformPackages("vpk", "ovpk", "ResourceManager::ObfuscatePackages");
  Rescan();
}

void ResourceManager::DeObfuscatePackages() {
  TransformPackages("ovpk", "vpk", "ResourceManager::DeObfuscatePackages");
  Rescan();
}

void ResourceManager::RemoveAllPackages() {
  const std::string where = "ResourceManager::RemoveAllPackages";
  StartBulkOperation();
  FileUtility files;
  for (m_Iterator = m_Resources.begin(); m_Iterator != m_Resources.end(); ++m_Iterator) {
    const ResourceInfo* info = m_Iterator->second;
    if (!IsPackageExtension(info->m_Extension) || !Exists(info->m_Path) || !Trusted(*info, where)) continue;
    if (IsProjectPackageFile(info->m_Path)) {
      PassOver("The file was not removed: " + std::string(kKeepsItself), info->m_Path, where);
      continue;
    }
    // Only a package file itself, never a folder, a link or a file elsewhere.
    if (!IsRegularFile(info->m_Path) || !IsPackageExtension(files.GetExtension(info->m_Path)) ||
        !InsideProject(info->m_Path, false)) {
      PassOver("The file was not removed: only a package file of the project is", info->m_Path, where);
      continue;
    }
    std::error_code error;
    fs::remove(NormalisePath(info->m_Path), error);
    if (error) {
      PassOver("The package could not be removed: " + error.message(), info->m_Path, where);
      continue;
    }
    // The descriptor and preview that renaming or obfuscating recorded beside
    // it go with it: left there, they would describe a package added later
    // under the same name a second time.
    for (const std::string& companion : {DescriptorFileOf(info->m_Path), PreviewFileOf(info->m_Path)}) {
      if (!IsRegularFile(companion)) continue;
      fs::remove(NormalisePath(companion), error);
      if (error) PassOver("The file beside the package could not be removed: " + error.message(), companion, where);
    }
  }
}
