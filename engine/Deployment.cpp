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
#include "engine/TreeCopy.h"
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
  const std::string refusal = TreeCopyRefusal(source, target);
  if (!refusal.empty()) {
    Report("The project was not backed up: (Name: " + project + ", " + refusal + ", at '" + where + "')", true);
    return std::string();
  }
  const std::string made =
      Assemble("The project was not backed up", project, where, target, [&] { CopyTree(source, target); });
  if (!made.empty()) Log("Project '" + project + "' was sucesfully bckuped: ( at 'ResourceBrowser::OnBackUp')", true);
  return made;
}

std::string DeployProject(const std::string& project, const std::string& typeName) {
  const std::string where = "ResourceBrowser::OnDeploy";
  const auto type =
      std::find_if(Types().begin(), Types().end(), [&](const DeploymentType& t) { return t.name == typeName; });
  if (type == Types().end()) {
    Report("The project was not deployed: no deployment type '" + typeName + "': (Name: " + project + ", at '" + where +
               "')",
           true);
    return std::string();
  }
  const std::string build = kBuildingsFolder + type->build;
  const std::string target = kProjectsFolder + project + "_Deploy_" + type->name + "_" + NewUidText();
  // What is copied where, in the order of the copies.
  std::vector<std::pair<std::string, std::string>> copies = {{build, target + "/Buildings/" + type->build},
                                                             {kDocumentationFolder, target + "/Documentation"}};
  if (type->editor) copies.emplace_back(kEditorFolder, target + "/Editor");
  copies.emplace_back(kEngineFolder, target + "/Engine");
  copies.emplace_back(kProjectsFolder + project, target + "/Projects/" + project);
  for (const auto& [source, to] : copies) {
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
  // Every tree is judged before anything is made: one refused at the end
  // would otherwise leave the others copied for nothing.
  for (const auto& [source, to] : copies) {
    const std::string refusal = TreeCopyRefusal(source, to);
    if (!refusal.empty()) {
      Report("The project was not deployed: (Name: " + project + ", " + refusal + ", at '" + where + "')", true);
      return std::string();
    }
  }
  Log("Deploying begins: " + type->name, false);
  const std::string made = Assemble("The project was not deployed", project, where, target, [&] {
    FileUtility files;
    auto createFolder = [&](const std::string& folder) {
      files.CreateFolder(folder);
      if (!IsFolder(folder)) throw std::runtime_error("'" + folder + "' could not be created");
      Log("Deploying: CreatedNewFolder " + folder, false);
    };
    createFolder(target);
    createFolder(target + "/Buildings");
    for (const auto& [source, to] : copies) {
      if (source == copies.back().first) createFolder(target + "/Projects");  // the project comes last
      CopyTree(source, to);
      Log("Deploying: Copyed " + source, false);
    }
    // The player plays the project it was deployed with.
    NameProjectIn(target + "/Buildings/" + type->build + "/" + kInitiationFile, project);
  });
  if (!made.empty()) {
    Log("Project '" + project + "' was sucesfully deployed: ( as '" + type->name + "')", true);
  }
  return made;
}
