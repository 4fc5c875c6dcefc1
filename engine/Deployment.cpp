#include "engine/Deployment.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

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

// While a copy is built, the projects folder is held shared: the start-up
// of another engine in the same tree then leaves every unfinished copy
// alone, this one included.
class CopyUnderWay {
 public:
  CopyUnderWay() : m_Fd(::open(NormalisePath(kProjectsFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (m_Fd >= 0) ::flock(m_Fd, LOCK_SH);
  }
  CopyUnderWay(const CopyUnderWay&) = delete;
  CopyUnderWay& operator=(const CopyUnderWay&) = delete;
  ~CopyUnderWay() {
    if (m_Fd >= 0) ::close(m_Fd);  // the lock goes with it
  }

 private:
  int m_Fd;
};

// The folder a copy is built in until it is whole.
std::string Unfinished(const std::string& target) { return target + kUnfinishedCopyMark; }

// True for a UUID text: 8-4-4-4-12 hexadecimal digits.
bool IsUuidText(const std::string& text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Builds the copy under its unfinished name, then gives it the name
// `target` (never over anything of that name). A copy that failed is
// removed whole; a removal that fails is named with the failure.
std::string Assemble(const std::string& failure, const std::string& project, const std::string& where,
                     const std::string& target, const std::function<void(const std::string&)>& copy) {
  const CopyUnderWay underWay;
  const std::string building = Unfinished(target);
  const bool done = GuardedOperation(failure, project, where, [&] {
    try {
      copy(building);
      const std::string from = NormalisePath(building);
      const std::string to = NormalisePath(target);
      if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        throw std::system_error(errno, std::generic_category(),
                                "'" + building + "' could not be named '" + target + "'");
      }
    } catch (const std::exception& cause) {
      std::string reason = cause.what();
      try {
        RemoveTree(building);
      } catch (const std::exception& left) {
        reason += "; the unfinished copy was not removed: " + std::string(left.what());
      }
      throw std::runtime_error(reason);
    }
    return true;
  });
  return done ? target : std::string();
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
  const std::string refusal = TreeCopyRefusal(source, Unfinished(target));
  if (!refusal.empty()) {
    Report("The project was not backed up: (Name: " + project + ", " + refusal + ", at '" + where + "')", true);
    return std::string();
  }
  const std::string made = Assemble("The project was not backed up", project, where, target,
                                    [&](const std::string& building) { CopyTree(source, building); });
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
  // What is copied where in the deployment, in the order of the copies.
  std::vector<std::pair<std::string, std::string>> copies = {{build, "/Buildings/" + type->build},
                                                             {kDocumentationFolder, "/Documentation"}};
  if (type->editor) copies.emplace_back(kEditorFolder, "/Editor");
  copies.emplace_back(kEngineFolder, "/Engine");
  copies.emplace_back(kProjectsFolder + project, "/Projects/" + project);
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
    const std::string refusal = TreeCopyRefusal(source, Unfinished(target) + to);
    if (!refusal.empty()) {
      Report("The project was not deployed: (Name: " + project + ", " + refusal + ", at '" + where + "')", true);
      return std::string();
    }
  }
  Log("Deploying begins: " + type->name, false);
  const std::string made =
      Assemble("The project was not deployed", project, where, target, [&](const std::string& building) {
        FileUtility files;
        // The lines name each folder as the deployment will be named once whole.
        auto createFolder = [&](const std::string& inside) {
          files.CreateFolder(building + inside);
          if (!IsFolder(building + inside))
            throw std::runtime_error("'" + building + inside + "' could not be created");
          Log("Deploying: CreatedNewFolder " + target + inside, false);
        };
        createFolder("");
        createFolder("/Buildings");
        for (const auto& [source, to] : copies) {
          if (source == copies.back().first) createFolder("/Projects");  // the project comes last
          CopyTree(source, building + to);
          Log("Deploying: Copyed " + source, false);
        }
        // The player plays the project it was deployed with.
        NameProjectIn(building + "/Buildings/" + type->build + "/" + kInitiationFile, project);
      });
  if (!made.empty()) {
    Log("Project '" + project + "' was sucesfully deployed: ( as '" + type->name + "')", true);
  }
  return made;
}

bool IsUnfinishedCopyName(const std::string& name) {
  if (!EndsWith(name, kUnfinishedCopyMark)) return false;
  std::string stem = name.substr(0, name.size() - std::strlen(kUnfinishedCopyMark));
  const std::size_t uuid = 36;
  if (stem.size() <= uuid || !IsUuidText(stem.substr(stem.size() - uuid)) || stem[stem.size() - uuid - 1] != '_') {
    return false;
  }
  stem.resize(stem.size() - uuid - 1);
  if (EndsWith(stem, "_BackUp")) return true;
  return std::any_of(Types().begin(), Types().end(),
                     [&](const DeploymentType& type) { return EndsWith(stem, "_Deploy_" + type.name); });
}

std::vector<UnfinishedCopy> RemoveUnfinishedCopies() {
  std::vector<UnfinishedCopy> left;
  const std::string projects = NormalisePath(kProjectsFolder);
  const int fd = ::open(projects.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return left;
  // A copy under way in another engine holds the folder shared: its copy
  // is not left behind, and the next start finds what remains.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    std::error_code error;
    for (fs::directory_iterator it(projects, error), end; !error && it != end; it.increment(error)) {
      const std::string name = it->path().filename().string();
      std::error_code ignored;
      if (!IsUnfinishedCopyName(name) || !fs::is_directory(it->symlink_status(ignored))) continue;
      UnfinishedCopy copy{kProjectsFolder + name, std::string()};
      try {
        RemoveTree(copy.path);
      } catch (const std::exception& failure) {
        copy.failure = failure.what();
      }
      left.push_back(copy);
    }
  }
  ::close(fd);  // the lock goes with it
  return left;
}
