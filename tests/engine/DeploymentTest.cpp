// Backups and deployments of a project made by the project operations,
// compared with the real diff.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <thread>

#include "engine/Deployment.h"
#include "engine/EngineRoot.h"
#include "engine/LogManager.h"
#include "engine/MapManager.h"
#include "engine/ResourceManager.h"
#include "engine/TreeCopy.h"
#include "tests/support/Commands.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestRoot.h"

namespace fs = std::filesystem;

namespace {

class Deployment : public testing::Test {
 protected:
  void SetUp() override {
    m_Engine = m_Root.StartEngine({}, &m_Console);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(m_Engine->m_MapManager->CreateNewProject("P"));
    ASSERT_TRUE(m_Engine->m_MapManager->OpenProject("P"));
    ASSERT_TRUE(m_Engine->m_ResourceManager->AddNewPackageFile("Pkg"));
    testing::internal::GetCapturedStdout();
    m_Root.WritePrebuiltBuilds();
    m_Root.WriteFile(m_Root.Root() / "Documentation/ReadMe.txt", "documentation");
    m_Root.WriteFile(m_Root.Root() / "Editor/ReadMe.txt", "editor");
    m_Logged = m_Engine->m_LogManager->m_Count;
  }

  std::vector<std::string> Logged() const {
    std::vector<std::string> lines;
    for (const auto& [id, entry] : m_Engine->m_LogManager->m_Entries) {
      if (id > m_Logged) lines.push_back(entry->m_Message);
    }
    return lines;
  }

  // The same tree, but for the file names `except` (a pattern of diff -x).
  void ExpectSameTree(const fs::path& a, const fs::path& b, const std::string& except = std::string()) const {
    const std::string exclude = except.empty() ? std::string() : "-x " + ShellQuoted(except) + " ";
    const CommandResult diff =
        RunCommand("diff -r " + exclude + ShellQuoted(a.string()) + " " + ShellQuoted(b.string()));
    EXPECT_EQ(diff.code, 0) << diff.output;
  }

  std::vector<std::string> ProjectFolders() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_Root.Root() / "Projects")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TestRoot m_Root;
  ScriptedPrompt m_Prompt;
  std::string m_Console;
  EngineRoot* m_Engine = nullptr;
  std::int32_t m_Logged = 0;
};

}  // namespace

TEST_F(Deployment, TwoBackupsAreWholeCopiesThatDifferOnlyInTheirUuid) {
  const std::string first = BackUpProject("P");
  const std::string second = BackUpProject("P");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  const std::string prefix = "../../Projects/P_BackUp_";
  for (const std::string& backup : {first, second}) {
    ASSERT_EQ(backup.substr(0, prefix.size()), prefix);
    EXPECT_EQ(backup.size(), prefix.size() + 36);
    ExpectSameTree(m_Root.Root() / "Projects/P", m_Root.Work() / backup);
  }
  EXPECT_NE(first, second);
  const std::string line = "Project 'P' was sucesfully bckuped: ( at 'ResourceBrowser::OnBackUp')";
  EXPECT_EQ(Logged(), (std::vector<std::string>{line, line}));
  ASSERT_EQ(m_Prompt.m_Messages.size(), 2u);
  EXPECT_EQ(m_Prompt.m_Messages[0].text, line);
  EXPECT_EQ(m_Prompt.m_Messages[0].caption, "Message");
  // The project list shows them among the projects.
  wxArrayString projects;
  EXPECT_EQ(m_Engine->m_ResourceManager->ListProjects(projects).size(), 3u);
}

TEST_F(Deployment, ABackupOfNoProjectOrOneThatFailsHalfwayIsReportedAndLeavesNothing) {
  for (const char* project : {"NULL", "Gone", "", "../P"}) {
    m_Prompt.m_Messages.clear();
    EXPECT_EQ(BackUpProject(project), "") << project;
    ASSERT_EQ(m_Prompt.m_Messages.size(), 1u);
    EXPECT_NE(m_Prompt.m_Messages[0].text.find("The project was not backed up"), std::string::npos);
  }
  // A file that cannot be copied (a named pipe) ends the copy halfway.
  ASSERT_EQ(mkfifo((m_Root.Root() / "Projects/P/SDK/pipe").c_str(), 0600), 0);
  m_Prompt.m_Messages.clear();
  EXPECT_EQ(BackUpProject("P"), "");
  EXPECT_EQ(m_Prompt.m_Messages.size(), 1u);
  EXPECT_EQ(ProjectFolders(), (std::vector<std::string>{"P"}));
  for (const std::string& line : Logged()) EXPECT_EQ(line.find("sucesfully"), std::string::npos) << line;
}

namespace {

struct DeployCase {
  friend void PrintTo(const DeployCase& c, std::ostream* os) { *os << c.type; }
  const char* type;
  const char* build;
  bool editor;
};

class Deploy : public Deployment, public testing::WithParamInterface<DeployCase> {};

}  // namespace

TEST_P(Deploy, AssemblesTheFolderWithItsLogLines) {
  const DeployCase& c = GetParam();
  const std::string target = DeployProject("P", c.type);
  const std::string prefix = std::string("../../Projects/P_Deploy_") + c.type + "_";
  ASSERT_EQ(target.substr(0, prefix.size()), prefix);
  EXPECT_EQ(target.size(), prefix.size() + 36);

  std::vector<std::string> expected = {
      std::string("Deploying begins: ") + c.type,
      "Deploying: CreatedNewFolder " + target,
      "Deploying: CreatedNewFolder " + target + "/Buildings",
      std::string("Deploying: Copyed ../../Buildings/") + c.build,
      "Deploying: Copyed ../../Documentation",
  };
  if (c.editor) expected.push_back("Deploying: Copyed ../../Editor");
  expected.push_back("Deploying: Copyed ../../Engine");
  expected.push_back("Deploying: CreatedNewFolder " + target + "/Projects");
  expected.push_back("Deploying: Copyed ../../Projects/P");
  expected.push_back(std::string("Project 'P' was sucesfully deployed: ( as '") + c.type + "')");
  EXPECT_EQ(Logged(), expected);
  ASSERT_EQ(m_Prompt.m_Messages.size(), 1u);  // only the last line has a box
  EXPECT_EQ(m_Prompt.m_Messages[0].text, expected.back());

  const fs::path deployed = m_Root.Work() / target;
  // The player's settings name the deployed project; the rest is the build.
  ExpectSameTree(m_Root.Root() / "Buildings" / c.build, deployed / "Buildings" / c.build, "Engine.initiation");
  EXPECT_EQ(m_Root.ReadFile(deployed / "Buildings" / c.build / "Engine.initiation"), "str_current_project=P\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(deployed / "Buildings"), fs::directory_iterator()), 1);
  ExpectSameTree(m_Root.Root() / "Documentation", deployed / "Documentation");
  ExpectSameTree(m_Root.Root() / "Engine", deployed / "Engine");
  ExpectSameTree(m_Root.Root() / "Projects/P", deployed / "Projects/P");
  if (c.editor) {
    ExpectSameTree(m_Root.Root() / "Editor", deployed / "Editor");
  } else {
    EXPECT_FALSE(fs::exists(deployed / "Editor"));
  }
}

INSTANTIATE_TEST_SUITE_P(Types, Deploy,
                         testing::Values(DeployCase{"Windows_X86_Standalone_Game", "Windows_x86", false},
                                         DeployCase{"Windows_X86_Portable_Game", "Windows_x86_u", false},
                                         DeployCase{"Windows_X86_Standalone_Editor", "Windows_x86_Ed", true},
                                         DeployCase{"Windows_X86_Portable_Editor", "Windows_x86_Ed_u", true}),
                         [](const testing::TestParamInfo<DeployCase>& info) { return std::string(info.param.type); });

TEST_F(Deployment, TheTypesAreOfferedInTheirOrder) {
  EXPECT_EQ(DeploymentTypes(),
            (std::vector<std::string>{"Windows_X86_Standalone_Game", "Windows_X86_Portable_Game",
                                      "Windows_X86_Standalone_Editor", "Windows_X86_Portable_Editor"}));
}

TEST_F(Deployment, AMissingSourceOrAFailedCopyIsReportedAndLeavesNothing) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string project;
    std::string type;
  };
  const fs::path root = m_Root.Root();
  const Case cases[] = {
      {"no program in the prebuilt build", [&] { fs::remove(root / "Buildings/Windows_x86_u/velmoran"); }, "P",
       "Windows_X86_Portable_Game"},
      {"a program no one may run",
       [&] { fs::permissions(root / "Buildings/Windows_x86_Ed_u/velmoran", fs::perms::owner_read); }, "P",
       "Windows_X86_Portable_Editor"},
      {"no project", [] {}, "NULL", "Windows_X86_Standalone_Game"},
      {"unknown type", [] {}, "P", "Windows_X86_Other"},
      {"no prebuilt build", [&] { fs::remove_all(root / "Buildings/Windows_x86_u"); }, "P",
       "Windows_X86_Portable_Game"},
      {"no editor folder", [&] { fs::remove_all(root / "Editor"); }, "P", "Windows_X86_Standalone_Editor"},
      {"no documentation", [&] { fs::remove_all(root / "Documentation"); }, "P", "Windows_X86_Standalone_Game"},
      {"a pipe in the engine folder", [&] { mkfifo((root / "Engine/pipe").c_str(), 0600); }, "P",
       "Windows_X86_Standalone_Game"},
  };
  for (const Case& c : cases) {
    c.arrange();
    m_Prompt.m_Messages.clear();
    EXPECT_EQ(DeployProject(c.project, c.type), "") << c.name;
    ASSERT_EQ(m_Prompt.m_Messages.size(), 1u) << c.name;
    EXPECT_NE(m_Prompt.m_Messages[0].text.find("The project was not deployed"), std::string::npos)
        << m_Prompt.m_Messages[0].text;
    EXPECT_EQ(ProjectFolders(), (std::vector<std::string>{"P"})) << c.name;
  }
  for (const std::string& line : Logged()) EXPECT_EQ(line.find("sucesfully"), std::string::npos) << line;
}

// A project folder that is a link is copied as the tree it leads to. A link
// inside the tree is copied as a link only when, read by its own text from
// its own folder, it never climbs above the tree; any other is refused, by
// name, before anything is made or reported copied.
TEST_F(Deployment, BackUpAndDeployCopyTheTreeALinkLeadsToAndNoLinkOutOfIt) {
  const fs::path root = m_Root.Root();
  fs::create_directories(root / "Elsewhere");
  fs::rename(root / "Projects/P", root / "Elsewhere/P");
  fs::create_directory_symlink("../Elsewhere/P", root / "Projects/P");
  struct Case {
    const char* name;
    fs::path link;  // made in the project for the case, with its target
    fs::path target;
    bool copied;
    const char* root = nullptr;  // a link to the project's root, made with it
  };
  const Case cases[] = {
      {"TheProjectFolderIsALink", {}, {}, true},
      {"ALinkInsideToInside", "SDK/Docs", "../Project", true},
      {"ALinkInsideToOutside", "SDK/Secrets", "../../../Outside", false},
      {"AnAbsoluteLinkInside", "SDK/Absolute", root / "Elsewhere/P/Project", false},
      // Out of the project and back in by its name: in a copy it would lead
      // to the original.
      {"ALinkOutAndBackByName", "Temp/x", "../../P/SDK", false},
      // Through a link to the project's root, then above it.
      {"ALinkThroughALinkAbove", "SDK/Up", "../Project/Root/..", false, "Project/Root"},
  };
  m_Root.WriteFile(root / "Outside/secret.txt", "not the project's");
  using Copy = std::function<std::string()>;
  const std::pair<const char*, Copy> commands[] = {
      {"BackUp", [] { return BackUpProject("P"); }},
      {"Deploy", [] { return DeployProject("P", "Windows_X86_Standalone_Game"); }},
  };
  for (const Case& c : cases) {
    if (!c.link.empty()) fs::create_symlink(c.target, root / "Elsewhere/P" / c.link);
    if (c.root) fs::create_directory_symlink("..", root / "Elsewhere/P" / c.root);
    for (const auto& [command, copy] : commands) {
      SCOPED_TRACE(std::string(c.name) + " " + command);
      m_Prompt.m_Messages.clear();
      m_Logged = m_Engine->m_LogManager->m_Count;
      const std::string made = copy();
      ASSERT_EQ(m_Prompt.m_Messages.size(), 1u);
      const std::string& said = m_Prompt.m_Messages[0].text;
      if (!c.copied) {
        EXPECT_EQ(made, "");
        EXPECT_NE(said.find("P/" + c.link.string() + "' leads to"), std::string::npos) << said;
        EXPECT_EQ(said.find("sucesfully"), std::string::npos) << said;
        EXPECT_EQ(ProjectFolders(), (std::vector<std::string>{"P"}));
        for (const std::string& line : Logged()) EXPECT_EQ(line.find("Deploying"), std::string::npos) << line;
        continue;
      }
      ASSERT_NE(made, "") << said;
      const fs::path project =
          std::string(command) == "BackUp" ? m_Root.Work() / made : m_Root.Work() / made / "Projects/P";
      EXPECT_FALSE(fs::is_symlink(project));
      EXPECT_TRUE(fs::is_directory(project));
      ExpectSameTree(root / "Elsewhere/P", project);
      if (!c.link.empty()) {
        EXPECT_EQ(fs::read_symlink(project / c.link), c.target);
      }
      fs::remove_all(m_Root.Work() / made);
    }
    if (!c.link.empty()) fs::remove(root / "Elsewhere/P" / c.link);
    if (c.root) fs::remove(root / "Elsewhere/P" / c.root);
  }
}

// The deployed player opens the deployed project: its own "Engine.initiation"
// names it, and every other line there stays as it was.
TEST_F(Deployment, TheDeployedPlayersSettingsNameTheDeployedProjectAndNothingElseChanges) {
  struct Case {
    const char* name;
    const char* before;  // null: the prebuilt build has none
    const char* after;
  };
  const Case cases[] = {
      {"Fresh", "str_current_project=NULL\nstr_current_grphics_renderer=Ogre1\n",
       "str_current_project=P\nstr_current_grphics_renderer=Ogre1\n"},
      {"OtherLinesAndLineEnds", "# the player\r\nstr_current_project=Old\r\nstr_current_grphics_renderer=Ogre1\r\nmore",
       "# the player\r\nstr_current_project=P\r\nstr_current_grphics_renderer=Ogre1\r\nmore"},
      {"RendererFirst", "str_current_grphics_renderer=wxTextCtrl\nstr_current_project=NULL",
       "str_current_grphics_renderer=wxTextCtrl\nstr_current_project=P"},
      {"NoProjectLine", "str_current_grphics_renderer=Ogre1\n",
       "str_current_project=P\nstr_current_grphics_renderer=Ogre1\n"},
      {"NoFile", nullptr, "str_current_project=P\n"},
  };
  const fs::path prebuilt = m_Root.Root() / "Buildings/Windows_x86_u/Engine.initiation";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(prebuilt);
    if (c.before) m_Root.WriteFile(prebuilt, c.before);
    const std::string made = DeployProject("P", "Windows_X86_Portable_Game");
    ASSERT_NE(made, "");
    EXPECT_EQ(m_Root.ReadFile(m_Root.Work() / made / "Buildings/Windows_x86_u/Engine.initiation"), c.after);
    if (c.before) {
      EXPECT_EQ(m_Root.ReadFile(prebuilt), c.before);
    }
  }
}

// A project folder that leads to a folder holding its copy would be copied
// into itself without end.
TEST_F(Deployment, AProjectFolderThatIsALinkToAnAncestorIsRefused) {
  for (const char* up : {"..", "../..", "."}) {
    SCOPED_TRACE(up);
    fs::create_directory_symlink(up, m_Root.Root() / "Projects/Up");
    m_Prompt.m_Messages.clear();
    EXPECT_EQ(BackUpProject("Up"), "");
    EXPECT_EQ(DeployProject("Up", "Windows_X86_Standalone_Game"), "");
    ASSERT_EQ(m_Prompt.m_Messages.size(), 2u);
    for (const auto& shown : m_Prompt.m_Messages) {
      EXPECT_NE(shown.text.find("which would hold its own copy"), std::string::npos) << shown.text;
    }
    fs::remove(m_Root.Root() / "Projects/Up");
    EXPECT_EQ(ProjectFolders(), (std::vector<std::string>{"P"}));
  }
}

// A backup keeps every mode bit but set-user-ID and set-group-ID, as saves
// do: a shared folder stays one where each removes only their own files.
TEST_F(Deployment, ABackupKeepsTheStickyBitAndDropsSetIdBits) {
  const fs::path sdk = m_Root.Root() / "Projects/P/SDK";
  m_Root.WriteFile(sdk / "tool", "#!/bin/sh\n");
  const struct {
    fs::path path;
    mode_t mode;
    mode_t copied;
  } cases[] = {
      {sdk / "tool", 06755, 0755},
      {sdk / "Audio", 02750, 0750},
      {sdk / "Music", 01777, 01777},
      {sdk / "Models", 03775, 01775},
  };
  for (const auto& c : cases) ASSERT_EQ(::chmod(c.path.c_str(), c.mode), 0) << c.path;
  const std::string made = BackUpProject("P");
  ASSERT_NE(made, "");
  for (const auto& c : cases) {
    struct stat status;
    const fs::path copy = m_Root.Work() / made / "SDK" / c.path.filename();
    ASSERT_EQ(::stat(copy.c_str(), &status), 0) << copy;
    EXPECT_EQ(status.st_mode & 07777, c.copied) << copy;
  }
}

namespace {

// A small file system mounted over the projects folder, holding the
// project: a copy beside it fills the disk. Needs the right to mount.
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& projects) : m_Projects(projects) {
    fs::rename(projects, projects.string() + ".big");
    fs::create_directory(projects);
    m_Mounted = ::mount("tmpfs", projects.c_str(), "tmpfs", 0, "size=256k") == 0;
    if (m_Mounted) fs::copy(projects.string() + ".big", projects, fs::copy_options::recursive);
  }
  ~SmallDisk() {
    if (m_Mounted) ::umount2(m_Projects.c_str(), MNT_DETACH);
    fs::remove_all(m_Projects);
    fs::rename(m_Projects.string() + ".big", m_Projects);
  }
  bool Mounted() const { return m_Mounted; }

 private:
  fs::path m_Projects;
  bool m_Mounted = false;
};

}  // namespace

// A backup that cannot be made says which file and why, in the system's
// words, and leaves nothing.
TEST_F(Deployment, AFailedBackupNamesTheFileAndItsCause) {
  const fs::path sdk = m_Root.Root() / "Projects/P/SDK";
  {
    ASSERT_EQ(mkfifo((sdk / "pipe").c_str(), 0600), 0);
    m_Prompt.m_Messages.clear();
    EXPECT_EQ(BackUpProject("P"), "");
    ASSERT_EQ(m_Prompt.m_Messages.size(), 1u);
    EXPECT_NE(m_Prompt.m_Messages[0].text.find("'../../Projects/P/SDK/pipe' is a named pipe"), std::string::npos)
        << m_Prompt.m_Messages[0].text;
    fs::remove(sdk / "pipe");
  }
  {
    // Root reads every file: the one that may not be read is read by nobody.
    m_Root.WriteFile(sdk / "secret", "not for nobody");
    fs::permissions(sdk / "secret", fs::perms::none);
    for (const fs::path& open : {m_Root.Root(), m_Root.Root() / "Buildings", m_Root.Work()}) {
      fs::permissions(open, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    }
    fs::permissions(m_Root.Root() / "Projects", fs::perms::all);
    EXPECT_EXIT(
        {
          if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(2);
          const std::string made = BackUpProject("P");
          for (const auto& shown : m_Prompt.m_Messages) fprintf(stderr, "%s\n", shown.text.c_str());
          _exit(made.empty() && ProjectFolders() == std::vector<std::string>{"P"} ? 0 : 1);
        },
        testing::ExitedWithCode(0), "cannot open '../../Projects/P/SDK/secret': Permission denied");
    fs::remove(sdk / "secret");
  }
  {
    SmallDisk disk(m_Root.Root() / "Projects");
    if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small disk";
    m_Root.WriteFile(sdk / "big", std::string(160 * 1024, 'x'));
    m_Prompt.m_Messages.clear();
    EXPECT_EQ(BackUpProject("P"), "");
    ASSERT_EQ(m_Prompt.m_Messages.size(), 1u);
    const std::string& said = m_Prompt.m_Messages[0].text;
    EXPECT_NE(said.find("cannot write '../../Projects/P_BackUp_"), std::string::npos) << said;
    EXPECT_NE(said.find("/SDK/big': No space left on device"), std::string::npos) << said;
    EXPECT_EQ(ProjectFolders(), (std::vector<std::string>{"P"}));
  }
}

namespace {

// Lets an unprivileged user reach the runtime tree and write where copies
// and the staging folder are made; root reads and writes everything, so a
// failure that only others meet shows only in a child running as nobody.
void OpenTheTreeToNobody(const TestRoot& root) {
  for (const fs::path& open : {root.Root(), root.Root() / "Buildings", root.Work()}) {
    fs::permissions(open, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  }
  fs::permissions(root.Root() / "Projects", fs::perms::all);
  for (const char* writable : {"Engine", "Engine/Temp"}) fs::permissions(root.Root() / writable, fs::perms::all);
}

[[noreturn]] void ExitAsNobody(const std::function<bool()>& body) {
  if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(2);
  _exit(body() ? 0 : 1);
}

}  // namespace

// A copy that fails halfway for a user who is not root is removed whole,
// though the folders it had copied already keep their read-only modes.
TEST_F(Deployment, ACopyThatFailsForAnUnprivilegedUserLeavesNothing) {
  const fs::path root = m_Root.Root();
  const fs::path sdk = root / "Projects/P/SDK";
  // Of two folders, the copy meets one first, copies it whole and makes it
  // read-only; in the other lies the file nobody may read.
  fs::create_directories(sdk / "A");
  fs::create_directories(sdk / "B");
  std::vector<fs::path> met;
  for (const auto& entry : fs::directory_iterator(sdk)) {
    const std::string name = entry.path().filename().string();
    if (name == "A" || name == "B") met.push_back(entry.path());
  }
  ASSERT_EQ(met.size(), 2u);
  m_Root.WriteFile(met[0] / "copied", "before the failure");
  fs::permissions(met[0], fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  m_Root.WriteFile(met[1] / "secret", "not for nobody");
  fs::permissions(met[1] / "secret", fs::perms::none);
  // A deployment copies the documentation before the project.
  m_Root.WriteFile(root / "Documentation/Manual/ReadMe.txt", "manual");
  for (const fs::path& folder : {root / "Documentation/Manual", root / "Documentation"}) {
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  }
  OpenTheTreeToNobody(m_Root);
  const std::string unreadable =
      "cannot open '../../Projects/P/SDK/" + met[1].filename().string() + "/secret': Permission denied";
  using Copy = std::function<std::string()>;
  const std::pair<const char*, Copy> commands[] = {
      {"BackUp", [] { return BackUpProject("P"); }},
      {"Deploy", [] { return DeployProject("P", "Windows_X86_Standalone_Game"); }},
  };
  for (const auto& [command, copy] : commands) {
    SCOPED_TRACE(command);
    EXPECT_EXIT(ExitAsNobody([&, copy = copy] {
                  const std::string made = copy();
                  for (const auto& shown : m_Prompt.m_Messages) fprintf(stderr, "%s\n", shown.text.c_str());
                  for (const std::string& left : ProjectFolders()) fprintf(stderr, "left: %s\n", left.c_str());
                  return made.empty() && ProjectFolders() == std::vector<std::string>{"P"};
                }),
                testing::ExitedWithCode(0), unreadable);
  }
}

// A backup cut short by a kill stays under its unfinished name: the project
// list never shows it, the start of another engine while the copy is under
// way leaves it alone, and the next start removes it.
TEST_F(Deployment, ABackupKilledHalfwayIsNeverListedAndTheNextStartRemovesIt) {
  const fs::path big = m_Root.Root() / "Projects/P/SDK/big";
  m_Root.WriteFile(big, "");
  fs::resize_file(big, 512u << 20);  // long enough to copy to be caught at it
  const pid_t copier = ::fork();
  ASSERT_GE(copier, 0);
  if (copier == 0) {
    BackUpProject("P");
    _exit(0);
  }
  std::string unfinished;
  for (int waited = 0; unfinished.empty() && waited < 10000; ++waited) {
    for (const std::string& name : ProjectFolders()) {
      if (IsUnfinishedCopyName(name)) unfinished = name;
    }
    if (unfinished.empty()) ::usleep(1000);
  }
  ::kill(copier, SIGSTOP);
  int status = 0;
  ::waitpid(copier, &status, WUNTRACED);
  ASSERT_NE(unfinished, "") << "no copy was seen under way";
  const fs::path left = m_Root.Root() / "Projects" / unfinished;
  EXPECT_EQ(unfinished.substr(0, 9), "P_BackUp_");
  EXPECT_EQ(m_Engine->m_ResourceManager->ProjectFolderNames(), (std::vector<std::string>{"P"}));
  testing::internal::CaptureStdout();
  { ResourceManager another; }  // another engine starts while the copy is under way
  EXPECT_TRUE(fs::exists(left));
  ::kill(copier, SIGKILL);
  ::waitpid(copier, &status, 0);
  EXPECT_EQ(ProjectFolders(), (std::vector<std::string>{"P", unfinished}));
  { ResourceManager next; }
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(fs::exists(left));
  EXPECT_EQ(ProjectFolders(), (std::vector<std::string>{"P"}));
  const std::vector<std::string> logged = Logged();
  EXPECT_NE(std::find(logged.begin(), logged.end(),
                      "An unfinished copy was removed: (Name: ../../Projects/" + unfinished +
                          ", at 'ResourceManager::ResourceManager')"),
            logged.end());
}

// The start removes only what a backup or deployment being built leaves:
// a name that only resembles one is someone's folder.
TEST_F(Deployment, StartUpRemovesOnlyUnfinishedCopies) {
  const std::string uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {"P_BackUp_" + uuid + "%unfinished", true},
      {"P_Deploy_Windows_X86_Portable_Editor_" + uuid + "%unfinished", true},
      {"P_BackUp_" + uuid, false},
      {"P%unfinished", false},
      {"P_BackUp_0f8fad5b%unfinished", false},
      {"P_Deploy_Windows_X86_Other_" + uuid + "%unfinished", false},
      {"P_BackUp_" + uuid + "%unfinished.txt", false},
  };
  for (const auto& c : cases) {
    const fs::path folder = m_Root.Root() / "Projects" / c.name / "SDK";
    m_Root.WriteFile(folder / "kept.txt", "a file in a read-only folder");
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  }
  const std::vector<std::string> listed = m_Engine->m_ResourceManager->ProjectFolderNames();
  for (const auto& c : cases) {
    EXPECT_EQ(std::count(listed.begin(), listed.end(), c.name), c.removed ? 0 : 1) << c.name;
  }
  testing::internal::CaptureStdout();
  { ResourceManager next; }
  testing::internal::GetCapturedStdout();
  for (const auto& c : cases) EXPECT_EQ(fs::exists(m_Root.Root() / "Projects" / c.name), !c.removed) << c.name;

  // One that is not the user's to remove is named with the cause.
  const std::string name = "P_BackUp_" + uuid + "%unfinished";
  m_Root.WriteFile(m_Root.Root() / "Projects" / name / "SDK/root's.txt", "root's");
  OpenTheTreeToNobody(m_Root);
  EXPECT_EXIT(ExitAsNobody([&] {
                testing::internal::CaptureStdout();
                { ResourceManager next; }
                std::fputs(testing::internal::GetCapturedStdout().c_str(), stderr);
                return fs::exists(m_Root.Root() / "Projects" / name);
              }),
              testing::ExitedWithCode(0),
              "An unfinished copy could not be removed: \\(Name: \\.\\./\\.\\./Projects/" + name +
                  ", cannot remove '[^']*/SDK/root's.txt': Permission denied");
}

// A second process swaps, while copies run, a link to a file in the tree for
// an absolute one, and a folder for a link to one outside: a copy holds the
// tree as it was at some moment, or fails; never the link it would refuse,
// nor a file from outside.
TEST(TreeCopyWhileTheTreeChanges, HoldsOnlyWhatItJudged) {
  TestRoot root;
  const fs::path base = root.Root() / "race";
  const fs::path tree = base / "T";
  root.WriteFile(tree / "x", "x");
  root.WriteFile(tree / "d/f", "inside");
  root.WriteFile(base / "Outside/f", "outside");
  fs::create_symlink("x", tree / "l");
  fs::create_symlink("/etc", base / "l");
  fs::create_directory_symlink(base / "Outside", base / "d");
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    while (!stop) {
      ::renameat2(AT_FDCWD, (tree / "l").c_str(), AT_FDCWD, (base / "l").c_str(), RENAME_EXCHANGE);
      ::renameat2(AT_FDCWD, (tree / "d").c_str(), AT_FDCWD, (base / "d").c_str(), RENAME_EXCHANGE);
    }
  });
  int copied = 0;
  for (int i = 0; i < 400; ++i) {
    const fs::path copy = base / ("copy" + std::to_string(i));
    try {
      CopyTree(tree.string(), copy.string());
    } catch (const std::runtime_error&) {
      fs::remove_all(copy);
      continue;
    }
    ++copied;
    EXPECT_EQ(fs::read_symlink(copy / "l"), "x") << copy;
    EXPECT_FALSE(fs::is_symlink(copy / "d")) << copy;
    EXPECT_EQ(root.ReadFile(copy / "d/f"), "inside") << copy;
    fs::remove_all(copy);
  }
  stop = true;
  swapper.join();
  EXPECT_GT(copied, 0);
}
