#include "engine/Deployment.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/ConfigurationManager.h"
#include "engine/Conversions.h"
#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/LogManager.h"
#include "engine/PackageStaging.h"
#include "engine/Report.h"
#include "engine/RuntimeLayout.h"
#include "engine/scripts/KeyValueFile.h"

namespace {

struct DeploymentType {
  std::string name;
  std::string build;  // the prebuilt build folder under "../../Buildings/"
  bool editor;        // whether "../../Editor" goes with it
};

const std::vector<DeploymentType>& Types() {
  static const std::vector<DeploymentType> types = {
      {"Windows_X86_Standalone_Game", "Windows_x86", false},
      {"Windows_X86_Portable_Game", "Windows_x86_u", false},
      {"Windows_X86_Standalone_Editor", "Windows_x86_Ed", true},
      {"Windows_X86_Portable_Editor", "Windows_x86_Ed_u", true},
  };
  return types;
}

void Log(const std::string& text, bool showBox) { g_EngineRoot->m_LogManager->Log(text, showBox); }

bool IsFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(NormalisePath(path), error);
}

// A regular file (or a link to one) that someone may execute.
bool IsProgram(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(NormalisePath(path), error);
  using std::filesystem::perms;
  return !error && std::filesystem::is_regular_file(status) &&
         (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none;
}

namespace fs = std::filesystem;

// True when `path` is `tree` or lies inside it (both resolved).
bool Within(const fs::path& path, const fs::path& tree) {
  auto p = path.begin();
  for (auto t = tree.begin(); t != tree.end(); ++t, ++p) {
    if (p == path.end() || *p != *t) return false;
  }
  return true;
}

// Copies the folder tree `from` to the new folder `to`: a copy of what the
// tree holds, never another name for it. A link in the place of `from` is
// followed, and the tree it leads to is copied. A link inside the tree is
// copied as a link only when it is relative and leads to a place inside the
// tree: in the copy it then leads to the copy's own. Any other link would
// leave the copy depending on what it does not hold, so the copy is refused
// before anything is made, naming the link.
void CopyTree(const std::string& from, const std::string& to) {
  const fs::path tree = fs::canonical(NormalisePath(from));
  if (!fs::is_directory(tree)) throw std::runtime_error("'" + from + "' is no folder");
  for (fs::recursive_directory_iterator it(tree), end; it != end; ++it) {
    if (!it->is_symlink()) continue;
    const fs::path target = fs::read_symlink(it->path());
    if (target.is_relative() && Within(fs::weakly_canonical(it->path().parent_path() / target), tree)) continue;
    throw std::runtime_error("the link '" + from + "/" + it->path().lexically_relative(tree).string() + "' leads to '" +
                             target.string() + "', outside '" + from + "', which a copy would not hold");
  }
  fs::copy(tree, fs::path(NormalisePath(to)), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

// The deployment's player opens the project that its own "Engine.initiation"
// names: the line the reader takes for the project (the first that holds
// the key) names `project`, or such a line is put first when there is none.
// Every other line stays as it is, its line end included.
void NameProjectIn(const std::string& initiation, const std::string& project) {
  const std::string path = NormalisePath(initiation);
  std::string text;
  std::error_code error;
  if (fs::exists(fs::symlink_status(path, error))) {
    if (!fs::is_regular_file(fs::symlink_status(path, error))) {
      throw std::runtime_error("'" + initiation + "' is not a regular file");
    }
    if (fs::file_size(path) > KeyValueFile::kLargestFile) {
      throw std::runtime_error("'" + initiation + "' is larger than " + std::to_string(KeyValueFile::kLargestFile) +
                               " bytes");
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
  }
  const std::string line = std::string(kProjectKey) + "=" + project;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t content = end;
    if (content > start && text[content - 1] == '\r') --content;
    if (KeyValueFile::LineHasKey(text.substr(start, content - start), kProjectKey)) {
      WriteFileWhole(path, text.substr(0, start) + line + text.substr(content));
      return;
    }
    start = end + 1;
  }
  WriteFileWhole(path, line + "\n" + text);
}

// Runs the copying; a failure removes the new folder, which did not exist
// before, and is reported.
std::string Assemble(const std::string& failure, const std::string& project, const std::string& where,
                     const std::string& target, const std::function<void()>& copy) {
  const bool done = GuardedOperation(failure, project, where, [&] {
    copy();
    return true;
  });
  if (done) return target;
  std::error_code ignored;
  std::filesystem::remove_all(NormalisePath(target), ignored);
  return std::string();
}

}  // namespace

const std::vector<std::string>& DeploymentTypes() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const DeploymentType& type : Types()) list.push_back(type.name);
    return list;
  }();
  return names;
}

std::string BackUpProject(const std::string& project) {
  const std::string where = "ResourceBrowser::OnBackUp";
  const std::string source = kProjectsFolder + project;
  if (!IsPlainName(project) || !IsFolder(source)) {
    Report("The project was not backed up: its folder not exists: (Name: " + project + ", at '" + where + "')", true);
    return std::string();
  }
  const std::string target = source + "_BackUp_" + NewUidText();
  const std::string made = Assemble("The project was not backed up", project, where, target,
                                    [&] { CopyTree(source, target); });
  if (!made.empty()) Log("Project '" + project + "' was sucesfully bckuped: ( at 'ResourceBrowser::OnBackUp')", true);
  return made;
}

std::string DeployProject(const std::string& project, const std::string& typeName) {
  const std::string where = "ResourceBrowser::OnDeploy";
  const auto type = std::find_if(Types().begin(), Types().end(),
                                 [&](const DeploymentType& t) { return t.name == typeName; });
  if (type == Types().end()) {
    Report("The project was not deployed: no deployment type '" + typeName + "': (Name: " + project + ", at '" +
               where + "')",
           true);
    return std::string();
  }
  const std::string projectFolder = kProjectsFolder + project;
  const std::string build = kBuildingsFolder + type->build;
  std::vector<std::string> sources = {build, kDocumentationFolder};
  if (type->editor) sources.push_back(kEditorFolder);
  sources.push_back(kEngineFolder);
  sources.push_back(projectFolder);
  for (const std::string& source : sources) {
    if (!IsPlainName(project) || !IsFolder(source)) {
      Report("The project was not deployed: the folder '" + source + "' not exists: (Name: " + project + ", at '" +
                 where + "')",
             true);
      return std::string();
    }
  }
  // A deployment is there to be played: a prebuilt folder without the
  // program would be reported deployed and hold nothing that runs.
  if (!IsProgram(build + "/" + kProgramFile)) {
    Report("The project was not deployed: the prebuilt folder '" + build + "' holds no program '" + kProgramFile +
               "': (Name: " + project + ", at '" + where + "')",
           true);
    return std::string();
  }
  Log("Deploying begins: " + type->name, false);
  const std::string target = kProjectsFolder + project + "_Deploy_" + type->name + "_" + NewUidText();
  const std::string made = Assemble("The project was not deployed", project, where, target, [&] {
    FileUtility files;
    auto createFolder = [&](const std::string& folder) {
      files.CreateFolder(folder);
      if (!IsFolder(folder)) throw std::runtime_error("'" + folder + "' could not be created");
      Log("Deploying: CreatedNewFolder " + folder, false);
    };
    auto copy = [&](const std::string& source, const std::string& to) {
      CopyTree(source, to);
      Log("Deploying: Copyed " + source, false);
    };
    createFolder(target);
    createFolder(target + "/Buildings");
    copy(build, target + "/Buildings/" + type->build);
    copy(kDocumentationFolder, target + "/Documentation");
    if (type->editor) copy(kEditorFolder, target + "/Editor");
    copy(kEngineFolder, target + "/Engine");
    createFolder(target + "/Projects");
    copy(projectFolder, target + "/Projects/" + project);
    // The player plays the project it was deployed with.
    NameProjectIn(target + "/Buildings/" + type->build + "/" + kInitiationFile, project);
  });
  if (!made.empty()) {
    Log("Project '" + project + "' was sucesfully deployed: ( as '" + type->name + "')", true);
  }
  return made;
}
