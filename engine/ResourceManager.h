#pragma once
// The current project's packages and resource descriptors, and the package
// operations: scanning, the project and package lists, a new package,
// renaming, UUID names and their restoring, obfuscating and back, removing.
//
// Paths read from descriptors are outside input: the operations act only on
// plain file names in folders inside the current project's folder, and skip
// anything else with a report.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <wx/arrstr.h>

#include "engine/RuntimeLayout.h"

class ResourceInfo;

// A folder's entries in name order (none when it cannot be listed): the file
// system lists them in no fixed order, and which of two descriptors with one
// UID is kept, or how a tree of the folder reads, depends on it.
std::vector<std::filesystem::directory_entry> FolderListing(const std::string& folder);

class ResourceManager {
 public:
  // Empties the staging folder; throws std::runtime_error naming the folder
  // when it cannot be emptied or made.
  ResourceManager();
  void ResetTempFolder();

  // Clears the descriptors and scans the current project's folder.
  void Rescan();
  // Adds the descriptors of every package below the folder, depth first in
  // name order: for each package the descriptor recorded beside it (which
  // the renaming and obfuscating operations keep), then those inside it. A
  // package that cannot be read, for whatever reason, is reported and
  // passed over, and a descriptor that cannot be read (damaged, not
  // well-formed, holding no descriptor), in it or beside it, left out; both
  // are kept in m_ScanRefusals. Nothing a package holds ends the scan.
  void ScanResources(std::string folder);
  // Keeps the descriptor under its UID unless the UID is kept already.
  void AddResourceInfo(ResourceInfo* info);
  ResourceInfo* FindResource(std::string uid);
  // The file names of the packages among the descriptors.
  wxArrayString& GetPackageNames(wxArrayString& names);
  // Appends the paths of the packages below the folder, but for the
  // project package "Application.vpk".
  void ScanPackageFiles(std::string folder);
  // The names of the folders in "../../Projects/", in name order, but for
  // the backups and deployments being built (IsUnfinishedCopyName).
  wxArrayString& ListProjects(wxArrayString& names);
  // The same names byte for byte as the file system has them: a name that
  // is no UTF-8 text does not come back the same from its wide text.
  std::vector<std::string> ProjectFolderNames();

  // A new package <name>.vpk in the project's "Temp" folder holding its own
  // descriptor and preview. Refuses, with a report, an empty name, a name
  // that is no plain name, or that of an existing package.
  bool AddNewPackageFile(std::string name);
  // Renames the file folder/oldName to folder/newName when it exists; a
  // folder or a link is never renamed.
  bool RenameResourceFile(std::string folder, std::string oldName, std::string newName);
  // Renames a package with its descriptor and preview beside it; what it
  // could not do, or passed over, is kept as a bulk operation keeps it.
  bool RenamePackageFile(std::string folder, std::string oldName, std::string newBase);
  // Every package that a descriptor found in or beside it names gets a UUID
  // name (with its own extension), its descriptor keeps the old base name;
  // RestorePackageNames gives the old names back. A descriptor of one of a
  // package's entries, or one that names anything else, renames nothing:
  // no folder, no file outside a package, not the project package.
  void GeneratePackagesUIDs();
  void RestorePackageNames();
  void RestorePackageName(std::string folder, std::string fileName);
  // Every ".vpk" package becomes an ".ovpk" and back (FileUtility's
  // obfuscation: not a protection, only not a readable zip archive).
  void ObfuscatePackages();
  void DeObfuscatePackages();
  // Deletes every package file named by a descriptor, with the descriptor
  // and preview recorded beside it.
  void RemoveAllPackages();

  // Why nothing can be done in the current project ("" when its folder
  // exists): no project is open, or its folder is missing.
  static std::string ProjectRefusal();

  std::map<std::string, ResourceInfo*> m_Resources;  // by UID; descriptors are never deleted
  std::map<std::string, ResourceInfo*>::iterator m_Iterator;
  wxArrayString m_PackageFiles;
  // What the last bulk operation (UUID names, restoring names, obfuscating,
  // de-obfuscating, removing) or rename could not do, each with its reason;
  // and what it left alone on purpose.
  std::vector<std::string> m_Failures;
  std::vector<std::string> m_Skipped;
  // What the last rescan could not read, with the cause: a whole package
  // (`entry` empty), which no operation touched, or a descriptor of one (an
  // entry's name, or the name of the file beside it), left out.
  struct ScanRefusal {
    std::string package;
    std::string entry;
    std::string why;
  };
  std::vector<ScanRefusal> m_ScanRefusals;
  // Where the last rescan found each descriptor of the map, by UID: the
  // package that holds it as an entry, or the package it lies beside as a
  // file. The package operations trust a descriptor only as far as that
  // place bears it out.
  struct Origin {
    std::string package;
    bool beside = false;
  };
  std::map<std::string, Origin> m_Origins;

 private:
  // Empties the records of the last bulk operation.
  void StartBulkOperation();
  // Reports a file the running operation passes over, and keeps the reason.
  void PassOver(const std::string& text, const std::string& name, const std::string& where);
  // Adds the descriptors of the package folder/name: the one recorded
  // beside it, then those inside it. Throws what its reading throws.
  void ScanPackage(const std::string& folder, const std::string& name);
  // Keeps a descriptor found by a scan, with the package it was found in or
  // beside.
  void KeepFound(ResourceInfo* info, const std::string& package, bool beside);
  // Why the descriptor does not describe what the place it was found in
  // bears out (empty when it does): an entry of a package must name that
  // package as its pack path, a descriptor beside a package must name that
  // package as its path.
  std::string Mistrust(const ResourceInfo& info) const;
  // The package the last scan found the descriptor in or beside, when the
  // descriptor names it (file name, folder and path); empty otherwise.
  std::string NamedPackage(const ResourceInfo& info) const;
  // The package a trusted descriptor names and the commands may rename (not
  // the project package), or empty; one that points at the project package,
  // or at anything else that is there, is recorded as passed over (but for
  // a descriptor of one of its package's own entries).
  std::string RenamablePackage(const ResourceInfo& info, const std::string& where);
  // True when the descriptor may be acted on; otherwise it is passed over,
  // with a report naming it and the place it was found in.
  bool Trusted(const ResourceInfo& info, const std::string& where);
  // Reports a descriptor the running operation passes over, and keeps why.
  void Skip(const std::string& name, const std::string& why, const std::string& where);
  // Every package of the extension `from` among the descriptors becomes one
  // of the extension `to` through the obfuscation transform.
  void TransformPackages(const std::string& from, const std::string& to, const std::string& where);
};
