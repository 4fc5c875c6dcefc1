// Projects through the engine alone: create, open, edit, save, reopen, clear,
// and the maps of a project, with the failures that must change nothing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/LogManager.h"
#include "engine/MapManager.h"
#include "engine/ResourceInfo.h"
#include "engine/ResourceManager.h"
#include "engine/VelmoranWorld.h"
#include "engine/flow/FlowManager.h"
#include "engine/flow/FlowSchema.h"
#include "engine/flow/FlowScript.h"
#include "engine/scripts/ResourceScript.h"
#include "engine/scripts/WorldScript.h"
#include "tests/support/Commands.h"
#include "tests/support/FlowBuilder.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestRoot.h"

namespace fs = std::filesystem;

namespace {

// The eight entries a freshly created project's package holds, in the order ListPackageEntries
// returns them. Vectors compare element by element, so the order matters as well as the set. Each
// entry name is the package id followed by the file name, as the descriptor checks in the first
// test show: "Application.vpk." plus "Application.v_world.v_flow" gives the flow entry. ".v_res"
// marks a descriptor and ".v_res.v_prev" its preview. The same list is expected after a save and
// after a save that restores a missing flow entry.
const std::vector<std::string> kNewPackageEntries = {
    "Application.vpk.Application.v_world",
    "Application.vpk.Application.v_world.v_flow",
    "Application.vpk.Application.v_world.v_flow.v_res",
    "Application.vpk.Application.v_world.v_flow.v_res.v_prev",
    "Application.vpk.Application.v_world.v_res",
    "Application.vpk.Application.v_world.v_res.v_prev",
    "Application.vpk.Application.vpk.v_res",
    "Application.vpk.Application.vpk.v_res.v_prev",
};

// Starts a fresh engine under a TestRoot for each test and caches its map and flow managers. Tests
// read the engine's user-facing messages and questions from m_Prompt and its log through LastLog.
// Later engines started from the same root in a test share the files on disk but not these cached
// pointers.
class Project : public testing::Test {
 protected:
  void SetUp() override {
    // The engine writes its console output into m_Console. The returned pointer is not owned by
    // the fixture, and nothing here deletes it.
    m_Engine = m_Root.StartEngine({}, &m_Console);
    // The cached pointers belong to this first engine only. Tests that start a second engine with
    // m_Root.StartEngine must reach its managers through that engine, as they do.
    m_Maps = m_Engine->m_MapManager;
    m_Flows = m_Engine->m_FlowManager;
  }

  std::string Package(const std::string& project) const {
    // Builds the same relative form the descriptors store in m_PackPath, for example
    // "../../Projects/P1/Application/Application.vpk" for "P1". One test resolves it against
    // m_Root.Work() before handing it to an external tool.
    return "../../Projects/" + project + "/Application/Application.vpk";
  }
  std::string Entry(const std::string& project, const std::string& entry) {
    // The entry name must be the full one, including its "Application.vpk." prefix. A fresh
    // FileUtility reads the package from disk each time, so the result shows what was written, not
    // what is in memory.
    return FileUtility().ReadPackageEntry(Package(project), entry);
  }
  // Takes the message of the entry with the greatest key, which is the most recent one. It assumes
  // the log holds at least one entry.
  std::string LastLog() const { return m_Engine->m_LogManager->m_Entries.rbegin()->second->m_Message; }
  // Returns a reference, so a test can both read the configuration's current project and assign it
  // to act out a start-up. "NULL" is the value tests expect when no project is open.
  std::string& CurrentProject() { return m_Engine->m_ConfigurationManager->m_CurrentProject; }

  void ExpectStagingEmpty() const {
    // Every operation, whether it succeeds or fails, is expected to leave the engine's staging
    // folder empty. A leftover file there is what this reports.
    EXPECT_TRUE(fs::is_empty(m_Root.Root() / "Engine/Temp")) << "the staging folder keeps files";
  }

  TestRoot m_Root;
  ScriptedPrompt m_Prompt;
  std::string m_Console;
  EngineRoot* m_Engine = nullptr;
  MapManager* m_Maps = nullptr;
  FlowManager* m_Flows = nullptr;
};

}  // namespace

TEST_F(Project, ANewProjectHasItsFoldersAndTheEightEntries) {
  ASSERT_TRUE(m_Maps->CreateNewProject("P1"));
  // The exact log text, including its unbalanced parenthesis, is part of the behaviour checked.
  EXPECT_EQ(LastLog(), "New project was successfully created: (Name: P1, at 'MapManager::CreateNewProject'");
  const fs::path project = m_Root.Root() / "Projects/P1";
  // Creation must lay out every one of these folders under Projects/P1, including the nested SDK
  // subfolders.
  for (const char* folder : {"SDK", "SDK/Audio", "SDK/Music", "SDK/Textures", "SDK/Models", "SDK/Documentation", "Temp",
                             "Application", "Project"}) {
    EXPECT_TRUE(fs::is_directory(project / folder)) << folder;
  }
  EXPECT_EQ(m_Root.ReadFile(project / "Project/ReadMe.txt"), "template\n");
  EXPECT_EQ(FileUtility().ListPackageEntries(Package("P1")), kNewPackageEntries);
  // unzip checks the archive independently of FileUtility. An exit code of 0 means every entry's
  // data matched its stored checksum.
  const CommandResult test = RunCommand("unzip -t " + ShellQuoted((project / "Application/Application.vpk").string()));
  EXPECT_EQ(test.code, 0) << test.output;
  // The package preview entry must be byte-identical to the engine's template image.
  EXPECT_EQ(Entry("P1", "Application.vpk.Application.vpk.v_res.v_prev"),
            m_Root.ReadFile(m_Root.Root() / "Engine/Templates/v_prev.jpg"));
  // Creation stages its files in Engine/Temp, so an empty folder here shows it cleaned up after a
  // success.
  ExpectStagingEmpty();

  // The descriptors name the files, the package and the template.
  std::unique_ptr<ResourceInfo> flow(ReadResourceInfo(Entry("P1", "Application.vpk.Application.v_world.v_flow.v_res")));
  // The test stops here if the descriptor could not be parsed, so the field checks below never
  // dereference a null pointer.
  ASSERT_TRUE(flow);
  EXPECT_EQ(flow->m_FileName, "Application.v_world.v_flow");
  EXPECT_EQ(flow->m_BaseName, "Application");
  EXPECT_EQ(flow->m_OldBaseName, "Application");
  EXPECT_EQ(flow->m_Extension, "v_flow");
  // m_Path and m_ParentPath point into the project's own Temp folder, while m_PackPath names the
  // package. Both paths are stored in the same relative form that Package builds.
  EXPECT_EQ(flow->m_Path, "../../Projects/P1/Temp/Application.v_world.v_flow");
  EXPECT_EQ(flow->m_ParentPath, "../../Projects/P1/Temp/");
  EXPECT_EQ(flow->m_PackId, "Application.vpk");
  EXPECT_EQ(flow->m_PackPath, "../../Projects/P1/Application/Application.vpk");
  EXPECT_EQ(flow->m_ImportSource, "../../Engine/Templates/NULL.zip");
  // The package also carries a descriptor of itself, stored under the entry
  // "Application.vpk.Application.vpk.v_res".
  std::unique_ptr<ResourceInfo> package(ReadResourceInfo(Entry("P1", "Application.vpk.Application.vpk.v_res")));
  ASSERT_TRUE(package);
  EXPECT_EQ(package->m_Extension, "vpk");
  EXPECT_EQ(package->m_Path, "../../Projects/P1/Temp/Application.vpk");

  // Nothing of it is in memory before it is opened (the editor opens it next).
  EXPECT_EQ(m_Maps->m_World, nullptr);
  // Creating a project loads nothing. The world, both flow pointers and the flow map stay empty,
  // and the current project stays "NULL".
  EXPECT_EQ(m_Flows->m_WorldFlow, nullptr);
  EXPECT_EQ(m_Flows->m_CurrentFlow, nullptr);
  EXPECT_TRUE(m_Flows->m_Flows.empty());
  EXPECT_EQ(CurrentProject(), "NULL");
  EXPECT_TRUE(m_Prompt.m_Messages.empty());
  // Only OpenProject reads the package. The world takes its title from the project name, and the
  // world flow's base name is the world's file name.
  ASSERT_TRUE(m_Maps->OpenProject("P1"));
  EXPECT_EQ(m_Maps->m_World->m_Title, "P1");
  EXPECT_EQ(m_Maps->m_World->m_ScriptFileName, "Application.vpk.Application.v_world");
  EXPECT_EQ(m_Flows->m_WorldFlow->m_BaseName, "Application.v_world");
}

// Each refused name must give exactly one prompt message, which is why the messages are cleared
// before every attempt. The existing package and a user file inside its SDK folder must survive
// byte for byte.
TEST_F(Project, CreateRefusesWhatWouldDestroyOrEscape) {
  ASSERT_TRUE(m_Maps->CreateNewProject("Kept"));
  const std::string kept = m_Root.ReadFile(Package("Kept"));
  m_Root.WriteFile("../../Projects/Kept/SDK/Audio/mine.wav", "mine");
  // The cases cover an existing project, an empty name, the two dot names, both kinds of
  // separator, and names that would step out of Projects.
  for (const char* name : {"Kept", "", ".", "..", "a/b", "..\\Kept", "../../Engine"}) {
    m_Prompt.m_Messages.clear();
    EXPECT_FALSE(m_Maps->CreateNewProject(name)) << name;
    EXPECT_EQ(m_Prompt.m_Messages.size(), 1u) << name;
  }
  EXPECT_EQ(m_Root.ReadFile(Package("Kept")), kept);
  EXPECT_EQ(m_Root.ReadFile("../../Projects/Kept/SDK/Audio/mine.wav"), "mine");
  // "a/b" would have created Projects/a if it had been taken as a path.
  EXPECT_FALSE(fs::exists(m_Root.Root() / "Projects/a"));
  ExpectStagingEmpty();
}

TEST_F(Project, CreateWithoutATemplateLeavesNothingBehind) {
  // Each template is moved aside in turn and put back before the next case. This way every failure
  // comes from one missing piece, and the message must name that piece.
  for (const char* missing : {"NULL.zip", "v_prev.jpg", "Project"}) {
    const fs::path templ = m_Root.Root() / "Engine/Templates" / missing;
    const fs::path aside = m_Root.Root() / "aside";
    fs::rename(templ, aside);
    // Nothing is open at this point, so before is null. The check shows that a failed creation
    // does not install a world.
    VelmoranWorld* before = m_Maps->m_World;
    m_Prompt.m_Messages.clear();
    EXPECT_FALSE(m_Maps->CreateNewProject("New")) << missing;
    ASSERT_EQ(m_Prompt.m_Messages.size(), 1u);
    EXPECT_NE(m_Prompt.m_Messages[0].text.find("The project was not created"), std::string::npos);
    EXPECT_NE(m_Prompt.m_Messages[0].text.find(missing), std::string::npos) << m_Prompt.m_Messages[0].text;
    // A failed creation must remove the project folder it started, so no half-made project is left
    // to be opened later.
    EXPECT_FALSE(fs::exists(m_Root.Root() / "Projects/New"));
    EXPECT_EQ(m_Maps->m_World, before);
    ExpectStagingEmpty();
    // Restores the template for the next iteration. A failed ASSERT_EQ above returns from the test
    // before this line runs.
    fs::rename(aside, templ);
  }
  // A damaged template fails halfway, after the folders were made.
  m_Root.WriteFile(m_Root.Root() / "Engine/Templates/NULL.zip", "damaged");
  // A damaged template fails only after the folders exist, so this case checks that the rollback
  // removes them too.
  EXPECT_FALSE(m_Maps->CreateNewProject("New"));
  EXPECT_FALSE(fs::exists(m_Root.Root() / "Projects/New"));
  ExpectStagingEmpty();
}

TEST_F(Project, CreateOpenEditSaveReopen) {
  ASSERT_TRUE(m_Maps->CreateNewProject("Road"));
  // Captured before the save, to show that saving rewrites the world and flow but leaves the world
  // descriptor and preview byte-identical.
  const std::string descriptor = Entry("Road", "Application.vpk.Application.v_world.v_res");
  const std::string preview = Entry("Road", "Application.vpk.Application.v_world.v_res.v_prev");

  ASSERT_TRUE(m_Maps->OpenProject("Road"));
  EXPECT_EQ(LastLog(), "The project was successfully opened: (Name: Road, at 'MapManager::OpenProject')");
  EXPECT_EQ(CurrentProject(), "Road");
  ASSERT_TRUE(m_Maps->m_World);
  EXPECT_EQ(m_Maps->m_World->m_Title, "Road");
  EXPECT_EQ(m_Maps->m_World->m_ScriptFileName, "Application.vpk.Application.v_world");
  // The world flow comes with the world, and is the one kept and current.
  ASSERT_TRUE(m_Flows->m_WorldFlow);
  EXPECT_EQ(m_Flows->m_CurrentFlow, m_Flows->m_WorldFlow);
  EXPECT_EQ(m_Flows->GetFlowByName("Application.v_world"), m_Flows->m_WorldFlow);

  // Edits are made in memory only. The reopen by a second engine below shows that the save carried
  // them into the package.
  m_Maps->m_World->m_Title = "Road, renamed";
  const std::string worldUid = m_Maps->m_World->m_UID;
  m_Flows->m_WorldFlow->m_Comment = "edited flow";
  m_Flows->m_WorldFlow->m_ViewX = 42;
  ASSERT_TRUE(m_Maps->SaveProject());
  EXPECT_EQ(LastLog(), "The project was successfully saved: (Name: Road, at 'MapManager::SaveProject')");
  ExpectStagingEmpty();
  // A save may keep a .bak beside the package while it works, but none may remain after a success.
  EXPECT_FALSE(fs::exists(m_Root.Root() / "Projects/Road/Application/Application.vpk.bak"));
  EXPECT_EQ(FileUtility().ListPackageEntries(Package("Road")), kNewPackageEntries);
  EXPECT_EQ(Entry("Road", "Application.vpk.Application.v_world.v_res"), descriptor);
  EXPECT_EQ(Entry("Road", "Application.vpk.Application.v_world.v_res.v_prev"), preview);

  // Reopened by a fresh engine, as the next run would.
  EngineRoot* next = m_Root.StartEngine({}, nullptr);
  ASSERT_TRUE(next->m_MapManager->OpenProject("Road"));
  EXPECT_EQ(next->m_MapManager->m_World->m_Title, "Road, renamed");
  // The UID is kept by a save, unlike ClearProjectScripts, which gives the world a new one.
  EXPECT_EQ(next->m_MapManager->m_World->m_UID, worldUid);
  EXPECT_EQ(next->m_FlowManager->m_WorldFlow->m_Comment, "edited flow");
  EXPECT_EQ(next->m_FlowManager->m_WorldFlow->m_ViewX, 42);
  // The whole create, open, edit, save and reopen sequence must pass without a single prompt
  // message.
  EXPECT_TRUE(m_Prompt.m_Messages.empty());
}

namespace {

// A project whose package is damaged in one way; the failure reaches the user.
struct DamageCase {
  // Lets googletest print the case by its name in failure output instead of dumping the struct's
  // bytes.
  friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  // Receives the root and the package path as Package returns it, and corrupts that package in
  // place.
  std::function<void(TestRoot&, const std::string& package)> damage;
};

// Puts new bytes into the package under one entry name. It writes a staging file named after the
// entry and adds it to the package. It then removes the staging file, so the empty-staging checks
// still hold, and removes any .bak the add left beside the package.
void ReplaceEntry(TestRoot& root, const std::string& package, const std::string& file, const std::string& bytes) {
  root.WriteFile("../../Engine/Temp/" + file, bytes);
  FileUtility().AddFileToPackage(package, "../../Engine/Temp/" + file);
  FileUtility().Remove("../../Engine/Temp/" + file);
  FileUtility().Remove(package + ".bak");
}

// The damages run from a missing or non-zip package, through an empty archive, to a valid archive
// whose world XML is broken, lacks a title, or whose world flow entry is empty.
const DamageCase kDamages[] = {
    {"no package", [](TestRoot&, const std::string& package) { FileUtility().Remove(package); }},
    {"not a zip archive", [](TestRoot& root, const std::string& package) { root.WriteFile(package, "garbage"); }},
    {"empty package", [](TestRoot& root, const std::string& package) { root.WriteFile(package, EmptyZipBytes()); }},
    {"world not xml",
     [](TestRoot& root, const std::string& package) { ReplaceEntry(root, package, "Application.v_world", "<a>"); }},
    {"world without title",
     [](TestRoot& root, const std::string& package) {
       // The root element holds a world UID but no title element.
       ReplaceEntry(root, package, "Application.v_world", "<r><str_velmoran_world_uid>u</str_velmoran_world_uid></r>");
     }},
    {"world flow empty",
     [](TestRoot& root, const std::string& package) { ReplaceEntry(root, package, "Application.v_world.v_flow", ""); }},
};

// Runs the Project fixture once for each element of kDamages.
class DamagedProject : public Project, public testing::WithParamInterface<DamageCase> {};

}  // namespace

TEST_P(DamagedProject, OpensNotAndChangesNothing) {
  ASSERT_TRUE(m_Maps->CreateNewProject("Good"));
  ASSERT_TRUE(m_Maps->OpenProject("Good"));
  ASSERT_TRUE(m_Maps->CreateNewProject("Bad"));
  // Bad is created intact and then damaged, so only the one damage under test differs from a good
  // project.
  GetParam().damage(m_Root, Package("Bad"));
  // Good is reopened after Bad's creation, so the state captured below belongs to a freshly opened
  // project.
  ASSERT_TRUE(m_Maps->OpenProject("Good"));
  VelmoranWorld* world = m_Maps->m_World;
  FlowSchema* worldFlow = m_Flows->m_WorldFlow;
  FlowSchema* current = m_Flows->m_CurrentFlow;
  // The log count is captured here to show below that the failed open writes at least one log
  // entry.
  const auto logged = m_Engine->m_LogManager->m_Count;
  m_Prompt.m_Messages.clear();

  EXPECT_FALSE(m_Maps->OpenProject("Bad"));
  // A failed open must leave the current project, the world, both flow pointers and the project
  // recorded for the world flow exactly as they were.
  EXPECT_EQ(CurrentProject(), "Good");
  EXPECT_EQ(m_Maps->m_World, world);
  EXPECT_EQ(m_Flows->m_WorldFlow, worldFlow);
  EXPECT_EQ(m_Flows->m_CurrentFlow, current);
  EXPECT_EQ(m_Flows->m_WorldFlowProject, "Good");
  ASSERT_FALSE(m_Prompt.m_Messages.empty());
  // The prompt message must name the project that failed, and the last log entry must come from
  // OpenProject.
  EXPECT_NE(m_Prompt.m_Messages.back().text.find("The project could not be opened: (Name: Bad"), std::string::npos)
      << m_Prompt.m_Messages.back().text;
  EXPECT_GT(m_Engine->m_LogManager->m_Count, logged);
  EXPECT_NE(LastLog().find("at 'MapManager::OpenProject'"), std::string::npos);

  // The same at start-up: the project of "Engine.initiation" is dropped, so
  // that a damaged project does not stop every later start.
  CurrentProject() = "Bad";
  m_Engine->m_ConfigurationManager->AutoOpenCurrentProject();
  EXPECT_EQ(CurrentProject(), "NULL");
  // Even though the project is dropped, the configuration step still ends with its usual
  // completion log.
  EXPECT_EQ(LastLog(), "Engine configuration setup completed");
  // With no project set, there is no world to load.
  EXPECT_FALSE(m_Maps->LoadProjectWorld());
  ExpectStagingEmpty();
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedProject, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<DamageCase>& info) {
                           // googletest test names allow only letters, digits and underscores.
                           // Every other character becomes '_', so "no package" gives
                           // "no_package".
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

TEST_F(Project, OpenIsSilentForAMissingFolderAndRefusesAPath) {
  // A project folder that does not exist is refused without any prompt message.
  EXPECT_FALSE(m_Maps->OpenProject("Missing"));
  EXPECT_TRUE(m_Prompt.m_Messages.empty());
  ASSERT_TRUE(m_Maps->CreateNewProject("P"));
  // "P/../P" would resolve to the existing project P. Its refusal shows that names are checked as
  // text, not resolved as paths.
  for (const char* name : {"", "..", "P/../P", "../Projects/P"}) {
    EXPECT_FALSE(m_Maps->OpenProject(name)) << name;
  }
  EXPECT_EQ(CurrentProject(), "NULL");
}

TEST_F(Project, AutoOpenAtStartUpOpensTheWorldAndLoadProjectWorldItsFlow) {
  ASSERT_TRUE(m_Maps->CreateNewProject("Auto"));
  CurrentProject() = "Auto";
  // AutoOpenCurrentProject opens the named project's world and keeps the current project, unlike
  // the damaged case, which resets it to "NULL".
  m_Engine->m_ConfigurationManager->AutoOpenCurrentProject();
  EXPECT_EQ(CurrentProject(), "Auto");
  EXPECT_EQ(m_Maps->m_World->m_Title, "Auto");
  const VelmoranWorld* world = m_Maps->m_World;
  const FlowSchema* flow = m_Flows->m_WorldFlow;
  // Called after the auto-open, LoadProjectWorld must reuse the world and flow already in memory
  // rather than read fresh copies.
  ASSERT_TRUE(m_Maps->LoadProjectWorld());
  // Read once: the world and the flow opened a moment ago are the ones kept.
  EXPECT_EQ(m_Maps->m_World, world);
  EXPECT_EQ(m_Flows->m_WorldFlow, flow);
  EXPECT_EQ(m_Flows->m_CurrentFlow, m_Flows->m_WorldFlow);
  EXPECT_EQ(m_Flows->m_WorldFlowProject, "Auto");
  EXPECT_EQ(m_Flows->m_Flows.size(), 1u);  // the flow the editor edits is the one that runs
  // The single entry in the flow map must be the same object as the world flow, not a copy.
  EXPECT_EQ(m_Flows->m_Flows.begin()->second, m_Flows->m_WorldFlow);
}

TEST_F(Project, SaveStoresOnlyTheOpenProjectsOwnWorldFlow) {
  ASSERT_TRUE(m_Maps->CreateNewProject("A"));
  ASSERT_TRUE(m_Maps->CreateNewProject("B"));
  // B's flow entry is captured before anything is opened, to show that A's edited flow never
  // reaches B's package.
  const std::string bFlow = Entry("B", "Application.vpk.Application.v_world.v_flow");
  ASSERT_TRUE(m_Maps->OpenProject("A"));
  // This edits A's world flow in memory. Opening B then replaces it without saving it anywhere.
  m_Flows->m_WorldFlow->m_Comment = "A's flow";
  ASSERT_TRUE(m_Maps->OpenProject("B"));
  ASSERT_TRUE(m_Maps->SaveProject());
  // B's flow entry is unchanged byte for byte after saving B.
  EXPECT_EQ(Entry("B", "Application.vpk.Application.v_world.v_flow"), bFlow);
  EXPECT_EQ(m_Flows->GetFlowByName("Application.v_world"), m_Flows->m_WorldFlow);

  // A project created but not opened leaves the open one as it was: the save
  // stores B's own world flow, and nothing goes into the new project.
  m_Flows->m_WorldFlow->m_Comment = "B's flow";
  // Creating C while B is open must neither switch the world flow to C nor write into C's package.
  ASSERT_TRUE(m_Maps->CreateNewProject("C"));
  const std::string cPackage = m_Root.ReadFile(Package("C"));
  m_Prompt.m_Messages.clear();
  ASSERT_TRUE(m_Maps->SaveProject());
  EXPECT_EQ(m_Flows->m_WorldFlowProject, "B");
  // Reading the saved flow back from B's package shows that the save wrote B's in-memory edit.
  std::unique_ptr<FlowSchema> saved(ReadFlowScript(Entry("B", "Application.vpk.Application.v_world.v_flow")));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->m_Comment, "B's flow");
  EXPECT_EQ(m_Root.ReadFile(Package("C")), cPackage);
  EXPECT_TRUE(m_Prompt.m_Messages.empty());
  ExpectStagingEmpty();
}

namespace {

// The ways out of an open project with a scene: another project opened, a
// new one made and opened, or the project's scripts cleared.
struct LeaveCase {
  // Prints the case by name in googletest failure output.
  friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  // Clear stays on A, because clearing the scripts reopens the same project.
  const char* opened;  // the project open afterwards
  // Performs the exit from project A and returns whether it succeeded.
  std::function<bool(MapManager&, ScriptedPrompt&)> leave;
};

const LeaveCase kLeaves[] = {
    {"OpenAnother", "B", [](MapManager& maps, ScriptedPrompt&) { return maps.OpenProject("B"); }},
    {"NewProject", "C",
     [](MapManager& maps, ScriptedPrompt&) { return maps.CreateNewProject("C") && maps.OpenProject("C"); }},
    {"Clear", "A",
     [](MapManager& maps, ScriptedPrompt& prompt) {
       // Queues a yes for the confirmation that ClearProjectScripts asks.
       prompt.Answer({true});
       return maps.ClearProjectScripts();
     }},
};

class Leaving : public Project, public testing::WithParamInterface<LeaveCase> {};

}  // namespace

TEST_P(Leaving, LeavesNoSceneNorFlowOfTheProjectLeft) {
  // B exists before A is opened, so the OpenAnother case has a project to switch to.
  ASSERT_TRUE(m_Maps->CreateNewProject("B"));
  ASSERT_TRUE(m_Maps->CreateNewProject("A"));
  ASSERT_TRUE(m_Maps->OpenProject("A"));
  // Creating a map makes its scene flow the current flow, which is captured next.
  ASSERT_TRUE(m_Maps->CreateNewMap("Cave"));
  FlowSchema* sceneFlow = m_Flows->m_CurrentFlow;
  FlowBuilder inScene(*sceneFlow);
  // Wires an OnUpdate node's output 0 to a probe that logs the given text. Running the flow then
  // leaves that text in the log, which is how the tick below sees it.
  inScene.Connect("u", inScene.Node("u", "OnUpdate.vfn"), 0, inScene.Probe("the scene of A"), 0);
  FlowSchema* leftWorld = m_Flows->m_WorldFlow;
  FlowBuilder inWorld(*leftWorld);
  inWorld.Connect("u", inWorld.Node("u", "OnUpdate.vfn"), 0, inWorld.Probe("the world of A"), 0);
  // Both flows are linked and the manager is marked running, so Update executes them.
  m_Flows->LinkAll();
  m_Flows->m_Running = 1;
  // Runs one Update and collects every log message added during it. It reads ids from the count
  // before the update plus one up to the new count, which assumes log ids are consecutive and that
  // m_Count is the last one.
  const auto tick = [&] {
    LogManager& log = *m_Engine->m_LogManager;
    const auto from = log.m_Count;
    m_Flows->Update(1.0);
    std::vector<std::string> lines;
    for (auto id = from + 1; id <= log.m_Count; ++id) lines.push_back(log.m_Entries[id]->m_Message);
    return lines;
  };
  // Before leaving, both of A's flows run, and the assertion fixes their order as the scene first,
  // then the world.
  ASSERT_EQ(tick(), (std::vector<std::string>{"the scene of A", "the world of A"}));

  ASSERT_TRUE(GetParam().leave(*m_Maps, m_Prompt));
  EXPECT_EQ(CurrentProject(), GetParam().opened);
  // After leaving, an update must log nothing, so neither of A's flows is still running.
  EXPECT_TRUE(tick().empty()) << "no flow of the project left runs";
  ASSERT_EQ(m_Flows->m_Flows.size(), 1u);
  EXPECT_EQ(m_Flows->m_Flows.begin()->second, m_Flows->m_WorldFlow);
  // The world flow is a different object from A's, even in the Clear case, which reopens A.
  EXPECT_NE(m_Flows->m_WorldFlow, leftWorld);
  EXPECT_EQ(m_Flows->m_CurrentFlow, m_Flows->m_WorldFlow);
  EXPECT_EQ(m_Flows->m_WorldFlowProject, GetParam().opened);
  // Every scene of A, saved or not, is gone, and no map is current.
  EXPECT_TRUE(m_Maps->m_Scenes.empty());
  EXPECT_TRUE(m_Maps->m_UnsavedScenes.empty());
  EXPECT_EQ(m_Maps->m_CurrentMap, nullptr);
  // Neither flow of the project left is saved into the project open now.
  const std::string package = m_Root.ReadFile(Package(GetParam().opened));
  EXPECT_FALSE(m_Flows->SaveFlow(leftWorld));
  EXPECT_FALSE(m_Flows->SaveFlow(sceneFlow));
  EXPECT_EQ(m_Root.ReadFile(Package(GetParam().opened)), package);
}

INSTANTIATE_TEST_SUITE_P(Roads, Leaving, testing::ValuesIn(kLeaves),
                         [](const testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

TEST_F(Project, ANewProjectThatIsNotOpenedChangesNothingOfTheOpenOne) {
  ASSERT_TRUE(m_Maps->CreateNewProject("A"));
  ASSERT_TRUE(m_Maps->OpenProject("A"));
  ASSERT_TRUE(m_Maps->CreateNewMap("Cave"));
  VelmoranWorld* world = m_Maps->m_World;
  FlowSchema* worldFlow = m_Flows->m_WorldFlow;
  FlowSchema* current = m_Flows->m_CurrentFlow;
  // The flow and scene maps are copied by value, so the checks below compare their whole contents
  // after the failed open.
  const auto flows = m_Flows->m_Flows;
  const auto scenes = m_Maps->m_Scenes;
  ASSERT_TRUE(m_Maps->CreateNewProject("Bad"));
  // Bad's package is overwritten with text that is not an archive, so opening it fails.
  m_Root.WriteFile(Package("Bad"), "not a package");
  EXPECT_FALSE(m_Maps->OpenProject("Bad"));
  EXPECT_EQ(CurrentProject(), "A");
  EXPECT_EQ(m_Maps->m_World, world);
  EXPECT_EQ(m_Flows->m_WorldFlow, worldFlow);
  EXPECT_EQ(m_Flows->m_WorldFlowProject, "A");
  EXPECT_EQ(m_Flows->m_CurrentFlow, current);
  EXPECT_EQ(m_Flows->m_Flows, flows);
  EXPECT_EQ(m_Maps->m_Scenes, scenes);
  // The map Cave is still the single unsaved scene of A.
  EXPECT_EQ(m_Maps->m_UnsavedScenes.size(), 1u);
}

TEST_F(Project, SaveWithoutAWorldDoesNothingAndAFailureKeepsThePackage) {
  // With no world open, a save fails without any message.
  EXPECT_FALSE(m_Maps->SaveProject());
  EXPECT_TRUE(m_Prompt.m_Messages.empty());
  ASSERT_TRUE(m_Maps->CreateNewProject("P"));
  ASSERT_TRUE(m_Maps->OpenProject("P"));
  // The package became unreadable since it was opened.
  m_Root.WriteFile(Package("P"), "garbage");
  EXPECT_FALSE(m_Maps->SaveProject());
  EXPECT_EQ(m_Root.ReadFile(Package("P")), "garbage");
  EXPECT_EQ(m_Prompt.m_Messages.size(), 1u);
  EXPECT_NE(LastLog().find("The project could not be saved: (Name: P, "), std::string::npos) << LastLog();
  ExpectStagingEmpty();
  // Its folder went away.
  FileUtility().Remove("../../Projects/P/Application");
  EXPECT_FALSE(m_Maps->SaveProject());
  ExpectStagingEmpty();
}

TEST_F(Project, ClearAsksAndOnlyOkReplacesThePackage) {
  ASSERT_TRUE(m_Maps->CreateNewProject("P"));
  ASSERT_TRUE(m_Maps->OpenProject("P"));
  const std::string before = m_Root.ReadFile(Package("P"));
  const std::string oldUid = m_Maps->m_World->m_UID;
  // Answering no must return false, ask exactly one question with this text and caption, and
  // change neither the package nor the world.
  m_Prompt.Answer({false});
  EXPECT_FALSE(m_Maps->ClearProjectScripts());
  ASSERT_EQ(m_Prompt.m_Questions.size(), 1u);
  EXPECT_EQ(m_Prompt.m_Questions[0].text, "Cler the roject scripts?");
  EXPECT_EQ(m_Prompt.m_Questions[0].caption, "Projrct scripts clearing");
  EXPECT_EQ(m_Root.ReadFile(Package("P")), before);
  EXPECT_EQ(m_Maps->m_World->m_UID, oldUid);

  m_Prompt.Answer({true});
  ASSERT_TRUE(m_Maps->ClearProjectScripts());
  // After a yes, the package holds only the world and its flow. The six descriptor and preview
  // entries of a new project are gone.
  EXPECT_EQ(
      FileUtility().ListPackageEntries(Package("P")),
      (std::vector<std::string>{"Application.vpk.Application.v_world", "Application.vpk.Application.v_world.v_flow"}));
  ASSERT_EQ(m_Prompt.m_Messages.size(), 1u);
  EXPECT_EQ(m_Prompt.m_Messages[0].text,
            "The roject scripts was successfully clered: (Name: P, at 'MapManager::ClearProjectScripts'");
  // Clearing ends by reopening the project, so the last log entry is OpenProject's.
  EXPECT_EQ(LastLog(), "The project was successfully opened: (Name: P, at 'MapManager::OpenProject')");
  EXPECT_EQ(m_Maps->m_World->m_Title, "P");
  EXPECT_EQ(m_Maps->m_World->m_ScriptFileName, "Application.vpk.Application.v_world");
  // The reloaded world has a new UID, and its flow has no nodes.
  EXPECT_NE(m_Maps->m_World->m_UID, oldUid);
  EXPECT_EQ(m_Flows->m_CurrentFlow, m_Flows->m_WorldFlow);
  EXPECT_TRUE(m_Flows->m_WorldFlow->m_Nodes.empty());
  ExpectStagingEmpty();

  // Without a project folder nothing is asked.
  CurrentProject() = "Gone";
  EXPECT_FALSE(m_Maps->ClearProjectScripts());
}

TEST_F(Project, ClearThatFailsHalfwayKeepsThePackageAndTheWorld) {
  ASSERT_TRUE(m_Maps->CreateNewProject("P"));
  ASSERT_TRUE(m_Maps->OpenProject("P"));
  const std::string before = m_Root.ReadFile(Package("P"));
  VelmoranWorld* world = m_Maps->m_World;
  // Without the template the clear fails after the user agrees. The package bytes and the world
  // pointer must both stay as they were.
  FileUtility().Remove("../../Engine/Templates/NULL.zip");
  m_Prompt.Answer({true});
  EXPECT_FALSE(m_Maps->ClearProjectScripts());
  EXPECT_EQ(m_Root.ReadFile(Package("P")), before);
  EXPECT_EQ(m_Maps->m_World, world);
  ASSERT_EQ(m_Prompt.m_Messages.size(), 1u);
  EXPECT_NE(m_Prompt.m_Messages[0].text.find("The project scripts could not be cleared"), std::string::npos);
  ExpectStagingEmpty();
}

TEST_F(Project, NewMapsAreCountedAndNamedByTheirUid) {
  // A map needs an open world, and a refused map adds no scene.
  EXPECT_FALSE(m_Maps->CreateNewMap("Map"));  // no world yet
  EXPECT_TRUE(m_Maps->m_Scenes.empty());
  ASSERT_TRUE(m_Maps->CreateNewProject("P"));
  ASSERT_TRUE(m_Maps->OpenProject("P"));
  ASSERT_TRUE(m_Maps->CreateNewMap("Map"));
  VelmoranScene* first = m_Maps->m_CurrentMap;
  EXPECT_EQ(first->m_BaseName, "Map");
  // A map's file name is its count, its UID, its base name and "v_scene", joined by dots. If the
  // UID were U, the first map would be "0.U.Map.v_scene".
  EXPECT_EQ(first->m_FileName, "0." + first->m_UID + ".Map.v_scene");
  EXPECT_EQ(LastLog(), "New Map '0." + first->m_UID + ".Map' was created");
  // The new map's flow is named after the map's file name and becomes the current flow.
  EXPECT_EQ(m_Flows->m_CurrentFlow->m_BaseName, first->m_FileName);
  EXPECT_EQ(m_Flows->GetFlowByName(first->m_FileName), m_Flows->m_CurrentFlow);
  EXPECT_EQ(m_Maps->m_Scenes.at(first->m_FileName), first);
  ASSERT_TRUE(m_Maps->CreateNewMap("Map"));
  // The second map gets the prefix "1.", and the count becomes 2.
  EXPECT_EQ(m_Maps->m_CurrentMap->m_FileName.substr(0, 2), "1.");
  EXPECT_EQ(m_Maps->m_MapCount, 2);
  // Refused names leave both the count and the scene map unchanged.
  for (const char* name : {"", "..", "a/b", "a\\b"}) EXPECT_FALSE(m_Maps->CreateNewMap(name)) << name;
  EXPECT_EQ(m_Maps->m_MapCount, 2);
  EXPECT_EQ(m_Maps->m_Scenes.size(), 2u);
}

namespace {

// A project with a map made current as the world tree makes it, and a
// package of the project's own to save it into.
class ProjectMap : public Project {
 protected:
  // Opens project P, creates the map Map, and selects it in the world tree. SaveMap refuses when
  // no scene is selected there. It also writes an empty archive to m_Package, because a missing
  // package is refused.
  void SetUp() override {
    Project::SetUp();
    ASSERT_TRUE(m_Maps->CreateNewProject("P"));
    ASSERT_TRUE(m_Maps->OpenProject("P"));
    ASSERT_TRUE(m_Maps->CreateNewMap("Map"));
    m_Name = m_Maps->m_CurrentMap->m_FileName;
    m_Engine->m_ConfigurationManager->m_WorldSelection = m_Name;
    m_Root.WriteFile(m_Package, EmptyZipBytes());
  }

  // Lists the six entries a saved map must have, in the order ListPackageEntries returns them: the
  // scene, its flow, the flow's descriptor and preview, and the scene's descriptor and preview.
  // Each name is prefixed with "Maps.vpk." and the map's file name.
  std::vector<std::string> SceneEntries() const {
    std::vector<std::string> entries;
    for (const char* suffix : {"", ".v_flow", ".v_flow.v_res", ".v_flow.v_res.v_prev", ".v_res", ".v_res.v_prev"}) {
      entries.push_back("Maps.vpk." + m_Name + suffix);
    }
    return entries;
  }

  std::string m_Name;
  // The package lies in the project's Temp folder, which is also where descriptors point m_Path.
  const std::string m_Package = "../../Projects/P/Temp/Maps.vpk";
};

}  // namespace

TEST_F(ProjectMap, SaveTwiceIntoAPackageReplacesTheSixEntries) {
  m_Maps->m_CurrentMap->m_Comment = "first";
  ASSERT_TRUE(m_Maps->SaveMap(m_Name, m_Package));
  // A successful map save reports itself through exactly one prompt message.
  ASSERT_EQ(m_Prompt.m_Messages.size(), 1u);
  EXPECT_EQ(m_Prompt.m_Messages[0].text,
            "The VelmoranScene was successfully saved: (Name: " + m_Name + ", at 'MapManager::SaveMap')");
  EXPECT_EQ(FileUtility().ListPackageEntries(m_Package), SceneEntries());
  ExpectStagingEmpty();

  m_Maps->m_CurrentMap->m_Comment = "second";
  ASSERT_TRUE(m_Maps->SaveMap(m_Name, m_Package));
  // The second save replaces the six entries rather than adding duplicates, and the archive still
  // passes unzip's check.
  EXPECT_EQ(FileUtility().ListPackageEntries(m_Package), SceneEntries());
  EXPECT_EQ(RunCommand("unzip -t " + ShellQuoted((m_Root.Root() / "Projects/P/Temp/Maps.vpk").string())).code, 0);
  FileUtility files;
  std::unique_ptr<VelmoranScene> scene(ReadSceneScript(files.ReadPackageEntry(m_Package, "Maps.vpk." + m_Name)));
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->m_Comment, "second");
  std::unique_ptr<ResourceInfo> info(
      ReadResourceInfo(files.ReadPackageEntry(m_Package, "Maps.vpk." + m_Name + ".v_flow.v_res")));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->m_FileName, m_Name + ".v_flow");
  EXPECT_EQ(info->m_BaseName, "Map");
  EXPECT_EQ(info->m_Extension, "v_flow");
  // For a map's flow, m_Path equals the package path, unlike the world flow's descriptor, whose
  // m_Path lies in Temp.
  EXPECT_EQ(info->m_Path, "../../Projects/P/Temp/Maps.vpk");
  EXPECT_EQ(info->m_PackId, "Maps.vpk");
  EXPECT_EQ(info->m_PackPath, "../../Projects/P/Temp/Maps.vpk");
  EXPECT_FALSE(fs::exists(m_Root.Root() / "Projects/P/Temp/Maps.vpk.bak"));
  ExpectStagingEmpty();
}

TEST_F(ProjectMap, SaveRefusesWithoutHarmingThePackage) {
  const std::string before = m_Root.ReadFile(m_Package);
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string scene;
    std::string package;
  };
  // The cases are: no package path, a package that does not exist, a scene name that is not
  // listed, a scene name holding a path, the world flow current instead of the scene's, and a
  // damaged package.
  const Case cases[] = {
      {"empty package path", [] {}, m_Name, ""},
      {"missing package", [] {}, m_Name, "../../Projects/P/Temp/None.vpk"},
      {"another scene's name", [] {}, "0.other.Map.v_scene", m_Package},
      {"a path as scene name", [] {}, "../" + m_Name, m_Package},
      {"the current flow is another", [this] { m_Flows->m_CurrentFlow = m_Flows->m_WorldFlow; }, m_Name, m_Package},
      {"a damaged package", [this] { m_Root.WriteFile(m_Package, "garbage"); }, m_Name, m_Package},
  };
  // Each case must fail with exactly one message. The current flow is restored afterwards so the
  // next case starts from the fixture's state.
  for (const Case& c : cases) {
    FlowSchema* current = m_Flows->m_CurrentFlow;
    c.arrange();
    m_Prompt.m_Messages.clear();
    EXPECT_FALSE(m_Maps->SaveMap(c.scene, c.package)) << c.name;
    EXPECT_EQ(m_Prompt.m_Messages.size(), 1u) << c.name;
    m_Flows->m_CurrentFlow = current;
    // A refused save leaves the damaged bytes in place, so only then is the original restored
    // before the comparison. Any other content would mean the save wrote over the package.
    if (m_Root.ReadFile(m_Package) == "garbage") {
      m_Root.WriteFile(m_Package, before);
    }
    EXPECT_EQ(m_Root.ReadFile(m_Package), before) << c.name;
    ExpectStagingEmpty();
  }
  // Without a scene selected in the world tree nothing happens at all.
  m_Prompt.m_Messages.clear();
  // Selecting nothing ("NULL") or the world itself makes SaveMap return false without any message.
  for (const char* selection : {"NULL", "Application.v_world"}) {
    m_Engine->m_ConfigurationManager->m_WorldSelection = selection;
    EXPECT_FALSE(m_Maps->SaveMap(m_Name, m_Package));
  }
  EXPECT_TRUE(m_Prompt.m_Messages.empty());
}

TEST_F(ProjectMap, OpenReadsASavedMapWithItsFlow) {
  m_Maps->m_CurrentMap->m_Comment = "saved";
  ASSERT_TRUE(m_Maps->SaveMap(m_Name, m_Package));
  FileUtility files;
  // The scene and flow texts are read from the saved package, as a fresh run would get them.
  const std::string sceneText = files.ReadPackageEntry(m_Package, "Maps.vpk." + m_Name);
  const std::string flowText = files.ReadPackageEntry(m_Package, "Maps.vpk." + m_Name + ".v_flow");
  const std::string uid = m_Maps->m_CurrentMap->m_UID;

  // A fresh run opens the map from the package.
  EngineRoot* next = m_Root.StartEngine({}, nullptr);
  MapManager* maps = next->m_MapManager;
  // A map cannot be opened before a project is.
  EXPECT_FALSE(maps->OpenMap(sceneText, flowText));  // no world yet
  ASSERT_TRUE(maps->OpenProject("P"));
  // The current flow is captured before the open, to show that opening a map does not make its
  // flow current.
  FlowSchema* current = next->m_FlowManager->m_CurrentFlow;
  ASSERT_TRUE(maps->OpenMap(sceneText, flowText));
  ASSERT_TRUE(maps->m_CurrentMap);
  EXPECT_EQ(maps->m_CurrentMap->m_Comment, "saved");
  EXPECT_EQ(maps->m_Scenes.at(m_Name), maps->m_CurrentMap);
  // The log message names the map by its UID, not by its file name.
  EXPECT_EQ(next->m_LogManager->m_Entries.rbegin()->second->m_Message, "Map '" + uid + "' was opened");
  EXPECT_NE(next->m_FlowManager->GetFlowByName(m_Name), nullptr);
  EXPECT_EQ(next->m_FlowManager->m_CurrentFlow, current);  // not changed

  // Texts that hold no scene or flow, or a scene named by a path, change nothing.
  VelmoranScene* kept = maps->m_CurrentMap;
  std::string escaping = sceneText;
  // Inserts "../" right after the 15-character opening tag "<str_file_name>", so the stored file
  // name begins with a path step.
  escaping.replace(escaping.find("<str_file_name>") + 15, 0, "../");
  // The pairs hold an empty scene, broken XML, an empty flow, a flow text with no flow in it, and
  // a scene whose name holds a path.
  const std::pair<std::string, std::string> bad[] = {
      {"", flowText}, {"<broken", flowText}, {sceneText, ""}, {sceneText, "<x/>"}, {escaping, flowText}};
  // Each bad pair gives one message and leaves the current map and the single listed scene alone.
  for (const auto& [scene, flow] : bad) {
    m_Prompt.m_Messages.clear();
    EXPECT_FALSE(maps->OpenMap(scene, flow)) << scene;
    EXPECT_EQ(m_Prompt.m_Messages.size(), 1u);
    EXPECT_EQ(maps->m_CurrentMap, kept);
    EXPECT_EQ(maps->m_Scenes.size(), 1u);
  }

  // Opened again, the scene listed keeps its edits: nothing is read over it,
  // and no open is reported.
  kept->m_Comment = "edited";
  FlowSchema* keptFlow = next->m_FlowManager->GetFlowByName(m_Name);
  const auto logged = next->m_LogManager->m_Count;
  m_Prompt.m_Messages.clear();
  // Opening a file name that is already listed is refused, so the edited scene and its flow object
  // stay. The log grows by exactly the one refusal entry.
  EXPECT_FALSE(maps->OpenMap(sceneText, flowText));
  ASSERT_EQ(m_Prompt.m_Messages.size(), 1u);
  EXPECT_EQ(m_Prompt.m_Messages[0].text,
            "The map was not opened: a scene of that file name is listed, and the listed scene, with its edits, is "
            "kept: (Name: " +
                m_Name + ", at 'MapManager::OpenMap')");
  EXPECT_EQ(next->m_LogManager->m_Count, logged + 1);
  EXPECT_EQ(maps->m_Scenes.at(m_Name), kept);
  EXPECT_EQ(kept->m_Comment, "edited");
  EXPECT_EQ(next->m_FlowManager->GetFlowByName(m_Name), keptFlow);
}

namespace {

// Names a user types or a file holds, each either stored so that it reads
// back the same or refused before anything is written.
struct NameCase {
  // Prints the case by its label in googletest failure output.
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }
  const char* label;
  std::string name;
  // True if the name must round-trip unchanged, false if every operation must refuse it before
  // writing anything.
  bool stored;
};

// The table holds names that must be stored and names that must be refused. The limit is tested on
// both sides: kLongestName characters are taken, and one more is refused.
const NameCase kNames[] = {
    {"plain", "Level1", true},
    {"blanks", " My Game ", true},
    {"punctuation", "a?b*c;d!e(f)", true},
    {"xml characters", "<a&b>'\"", true},
    {"dots", "a..b...c", true},
    {"unicode", "\xC3\x9Cn\xC3\xAF \xE6\x97\xA5\xE6\x9C\xAC", true},
    {"longest", std::string(kLongestName, 'a'), true},
    {"hash", "Level#1", false},
    {"colon", "a:b", false},
    {"archive location", "zip:x", false},
    {"percent", "100%41", false},
    {"equals", "my=proj", false},
    {"line end", "a\nb", false},
    {"tab", "a\tb", false},
    {"delete", "a\x7F", false},
    {"final dot", "a..", false},
    {"latin-1", "\xE9t\xE9", false},
    {"cut utf-8", "a\xC3", false},
    {"overlong utf-8", "\xC0\xAF", false},
    {"surrogate", "\xED\xA0\x80", false},
    {"too long", std::string(kLongestName + 1, 'a'), false},
    {"300 characters", std::string(300, 'x'), false},
    {"empty", "", false},
    {"path", "a/b", false},
};

// Runs each name in kNames through project creation, map creation, package creation and a
// copied-in folder.
class Names : public Project, public testing::WithParamInterface<NameCase> {
 protected:
  // A refusal returns false and gives exactly one message that mentions "the name". The ASSERT_EQ
  // inside this helper ends only the helper, so the calling test goes on to its other checks.
  void ExpectRefused(bool done) {
    EXPECT_FALSE(done);
    ASSERT_EQ(m_Prompt.m_Messages.size(), 1u);
    EXPECT_NE(m_Prompt.m_Messages[0].text.find("the name"), std::string::npos) << m_Prompt.m_Messages[0].text;
  }
};

std::string NameLabel(const testing::TestParamInfo<NameCase>& info) {
  // Makes a test name from the label, the same way the damage instantiation does. For example,
  // "latin-1" becomes "latin_1".
  std::string name = info.param.label;
  for (char& ch : name) {
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

}  // namespace

TEST_P(Names, AProjectNameRoundTripsOrIsRefused) {
  const NameCase& c = GetParam();
  const bool created = m_Maps->CreateNewProject(c.name);
  if (!c.stored) {
    ExpectRefused(created);
    // A refused project name must not leave any folder in Projects, even for names such as "a/b".
    EXPECT_TRUE(fs::is_empty(m_Root.Root() / "Projects"));
    ExpectStagingEmpty();
    return;
  }
  ASSERT_TRUE(created);
  ASSERT_TRUE(m_Maps->OpenProject(c.name));
  ASSERT_TRUE(m_Maps->SaveProject());
  // Saving the initiation stores the current project, so the next engine starts with this name.
  ASSERT_TRUE(m_Engine->m_ConfigurationManager->SaveInitiation());
  // The next run starts with it and reads its world.
  EngineRoot* next = m_Root.StartEngine({}, nullptr);
  // The name must come back unchanged through the saved configuration, and the world title through
  // the package.
  EXPECT_EQ(next->m_ConfigurationManager->m_CurrentProject, c.name);
  ASSERT_TRUE(next->m_MapManager->OpenProject(c.name));
  EXPECT_EQ(next->m_MapManager->m_World->m_Title, c.name);
  EXPECT_TRUE(m_Prompt.m_Messages.empty());
}

TEST_P(Names, ASceneNameRoundTripsOrIsRefused) {
  const NameCase& c = GetParam();
  ASSERT_TRUE(m_Maps->CreateNewProject("P"));
  ASSERT_TRUE(m_Maps->OpenProject("P"));
  const bool created = m_Maps->CreateNewMap(c.name);
  if (!c.stored) {
    ExpectRefused(created);
    EXPECT_TRUE(m_Maps->m_Scenes.empty());
    return;
  }
  ASSERT_TRUE(created);
  const std::string file = m_Maps->m_CurrentMap->m_FileName;
  const std::string package = "../../Projects/P/Temp/Maps.vpk";
  // A fresh empty archive is written and the map is selected, so SaveMap has everything it needs.
  m_Root.WriteFile(package, EmptyZipBytes());
  m_Engine->m_ConfigurationManager->m_WorldSelection = file;
  ASSERT_TRUE(m_Maps->SaveMap(file, package));
  std::unique_ptr<VelmoranScene> scene(ReadSceneScript(FileUtility().ReadPackageEntry(package, "Maps.vpk." + file)));
  ASSERT_TRUE(scene);
  // The base name read back from the saved scene must equal the name as typed.
  EXPECT_EQ(scene->m_BaseName, c.name);
  EXPECT_EQ(scene->m_FileName, file);
}

TEST_P(Names, APackageNameRoundTripsOrIsRefused) {
  const NameCase& c = GetParam();
  ASSERT_TRUE(m_Maps->CreateNewProject("P"));
  ASSERT_TRUE(m_Maps->OpenProject("P"));
  const bool added = m_Engine->m_ResourceManager->AddNewPackageFile(c.name);
  if (!c.stored) {
    ExpectRefused(added);
    // A refused package name must leave the project's Temp folder empty.
    EXPECT_TRUE(fs::is_empty(m_Root.Root() / "Projects/P/Temp"));
    ExpectStagingEmpty();
    return;
  }
  ASSERT_TRUE(added);
  // The package file is the name plus ".vpk". Its descriptor entry repeats the file name, so
  // "Level1" is read from "Level1.vpk.Level1.vpk.v_res".
  const std::string file = c.name + ".vpk";
  std::unique_ptr<ResourceInfo> info(
      ReadResourceInfo(FileUtility().ReadPackageEntry("../../Projects/P/Temp/" + file, file + "." + file + ".v_res")));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->m_BaseName, c.name);
  EXPECT_TRUE(m_Prompt.m_Messages.empty());
}

// A project folder copied in from outside under any name the file system
// takes opens only where a new project could have had that name, at the
// Open Project command and at start-up alike.
TEST_P(Names, AProjectFolderCopiedInOpensOnlyUnderAStorableName) {
  const NameCase& c = GetParam();
  // Names that cannot be one folder on disk are skipped: names IsPlainName rejects and names over
  // 255 bytes.
  if (!IsPlainName(c.name) || c.name.size() > 255) GTEST_SKIP() << "no folder can have this name";
  ASSERT_TRUE(m_Maps->CreateNewProject("Made"));
  // Copies a well-formed project under the name being tested, so only the name can cause a
  // refusal.
  fs::copy(m_Root.Root() / "Projects/Made", m_Root.Root() / "Projects" / c.name, fs::copy_options::recursive);
  m_Prompt.m_Messages.clear();
  const VelmoranWorld* kept = m_Maps->m_World;
  const bool opened = m_Maps->OpenProject(c.name);
  EXPECT_EQ(opened, c.stored);
  if (c.stored) {
    EXPECT_EQ(CurrentProject(), c.name);
    EXPECT_TRUE(m_Prompt.m_Messages.empty());
    return;
  }
  const std::string refusal = "The project was not opened: " + NameRefusal(c.name);
  ASSERT_EQ(m_Prompt.m_Messages.size(), 1u);
  // rfind(refusal, 0) == 0 checks that the message begins with the refusal text for that name.
  EXPECT_EQ(m_Prompt.m_Messages[0].text.rfind(refusal, 0), 0u) << m_Prompt.m_Messages[0].text;
  EXPECT_EQ(CurrentProject(), "NULL");
  EXPECT_EQ(m_Maps->m_World, kept);

  // Acts out a configuration that names the folder. The auto-open must refuse it with the same
  // text, reset the current project to "NULL" and load no world.
  CurrentProject() = c.name;  // as a file of an earlier version may name it
  m_Engine->m_ConfigurationManager->AutoOpenCurrentProject();
  ASSERT_EQ(m_Prompt.m_Messages.size(), 2u);
  EXPECT_EQ(m_Prompt.m_Messages[1].text.rfind(refusal, 0), 0u) << m_Prompt.m_Messages[1].text;
  EXPECT_EQ(CurrentProject(), "NULL");
  EXPECT_FALSE(m_Maps->LoadProjectWorld());
}

INSTANTIATE_TEST_SUITE_P(Table, Names, testing::ValuesIn(kNames), NameLabel);

TEST_F(Project, APackageWithoutItsWorldFlowOpensWithAnEmptyOneThatTheSaveWrites) {
  ASSERT_TRUE(m_Maps->CreateNewProject("P"));
  const std::string entry = "Application.vpk.Application.v_world.v_flow";
  const std::string package = (m_Root.Work() / Package("P")).string();
  // The external zip tool deletes the world flow entry from the archive, leaving the rest of the
  // package intact.
  const CommandResult removed = RunCommand("zip -qd " + ShellQuoted(package) + " " + entry);
  ASSERT_EQ(removed.code, 0) << removed.output;
  m_Prompt.m_Messages.clear();
  const auto logged = m_Engine->m_LogManager->m_Count;

  // The open still succeeds. The world flow is made empty and named after the world, and one
  // message names the missing entry.
  ASSERT_TRUE(m_Maps->OpenProject("P"));
  EXPECT_EQ(m_Maps->m_World->m_Title, "P");
  ASSERT_NE(m_Flows->m_WorldFlow, nullptr);
  EXPECT_EQ(m_Flows->m_WorldFlow->m_BaseName, "Application.v_world");
  EXPECT_TRUE(m_Flows->m_WorldFlow->m_Nodes.empty());
  EXPECT_EQ(m_Flows->m_WorldFlowProject, "P");
  ASSERT_EQ(m_Prompt.m_Messages.size(), 1u);
  EXPECT_NE(m_Prompt.m_Messages[0].text.find("(Name: " + entry + ", at 'MapManager::OpenProject')"), std::string::npos)
      << m_Prompt.m_Messages[0].text;
  // The log gains exactly two entries: the missing entry first, then the opening.
  EXPECT_EQ(m_Engine->m_LogManager->m_Count, logged + 2);  // the missing entry, then the opening

  ASSERT_TRUE(m_Maps->SaveProject());
  // Saving writes the flow entry again, so the package holds all eight entries and a later open is
  // silent.
  EXPECT_EQ(FileUtility().ListPackageEntries(Package("P")), kNewPackageEntries);
  EngineRoot* next = m_Root.StartEngine({}, nullptr);
  m_Prompt.m_Messages.clear();
  ASSERT_TRUE(next->m_MapManager->OpenProject("P"));
  EXPECT_TRUE(m_Prompt.m_Messages.empty());
}

namespace {

// The project "P" open, with a package "Maps.vpk" that holds its map; both
// packages then damaged alike.
class DamagedPackage : public ProjectMap, public testing::WithParamInterface<const char*> {
 protected:
  // Saves the map once, so Maps.vpk holds real entries before it is damaged. The success message
  // is cleared afterwards.
  void SetUp() override {
    ProjectMap::SetUp();
    ASSERT_TRUE(m_Maps->SaveMap(m_Name, m_Package));
    m_Prompt.m_Messages.clear();
  }

  // Runs the save and checks that it was refused, said so naming the
  // package, and left everything as it was.
  void ExpectRefused(const std::string& package, const std::function<bool()>& save) {
    // Captures the package bytes to show the refused save leaves them unchanged. It also checks
    // that no engine temporaries are left beside the package.
    const std::string before = m_Root.ReadFile(package);
    m_Prompt.m_Messages.clear();
    EXPECT_FALSE(save());
    ASSERT_EQ(m_Prompt.m_Messages.size(), 1u);
    EXPECT_NE(m_Prompt.m_Messages[0].text.find("'" + package + "' is damaged"), std::string::npos)
        << m_Prompt.m_Messages[0].text;
    EXPECT_EQ(m_Root.ReadFile(package), before);
    ExpectStagingEmpty();
    EXPECT_TRUE(EngineTemporaries(fs::path(package).parent_path()).empty());
  }
};

// A few of the damages the package tests cover in full, applied to the
// packages the engine itself wrote.
std::string Damaged(const std::string& damage, const std::string& sound) {
  // Four junk bytes go in front of the archive for "front" and after it for "end". "truncated"
  // drops the last 10 bytes, and any other name returns the bytes unchanged.
  if (damage == "front") return "JUNK" + sound;
  if (damage == "end") return sound + "JUNK";
  std::string bytes = sound;
  if (damage == "crc") {
    // The first entry's CRC, alike in its local and its central header.
    bytes[14] ^= 1;
    bytes[bytes.find(std::string("PK\x01\x02", 4)) + 16] ^= 1;
  }
  if (damage == "truncated") bytes.resize(bytes.size() - 10);
  return bytes;
}

}  // namespace

TEST_P(DamagedPackage, RefusesEverySave) {
  const std::string project = Package("P");
  // Both the project package and the map package get the same damage.
  m_Root.WriteFile(project, Damaged(GetParam(), m_Root.ReadFile(project)));
  m_Root.WriteFile(m_Package, Damaged(GetParam(), m_Root.ReadFile(m_Package)));
  ExpectRefused(project, [this] { return m_Maps->SaveProject(); });
  // With the world flow current, SaveCurrentFlow writes into the project package, so it too must
  // refuse the damaged archive.
  m_Flows->m_CurrentFlow = m_Flows->m_WorldFlow;
  ExpectRefused(project, [this] { return m_Flows->SaveCurrentFlow(); });
  // The scene's flow is made current again, because SaveMap refuses when another flow is current.
  m_Flows->m_CurrentFlow = m_Flows->GetFlowByName(m_Name);
  ExpectRefused(m_Package, [this] { return m_Maps->SaveMap(m_Name, m_Package); });
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedPackage, testing::Values("front", "end", "crc", "truncated"));

TEST_F(Project, ASaveKilledAtAnyPointLeavesTheOldPackageOrTheNewOne) {
  ASSERT_TRUE(m_Maps->CreateNewProject("K"));
  // Large enough that a save takes a while: incompressible bytes.
  std::string filler(16 << 20, '\0');
  // The fixed seed makes the 16 MiB of filler the same on every run. Random bytes hardly compress,
  // so a save takes long enough to be killed partway through.
  std::mt19937 random(16);
  for (char& byte : filler) byte = static_cast<char>(random());
  m_Root.WriteFile("../../Engine/Temp/Filler.bin", filler);
  FileUtility().AddFileToPackage(Package("K"), "../../Engine/Temp/Filler.bin");
  FileUtility().Remove("../../Engine/Temp/Filler.bin");
  // Adding the filler may leave a .bak beside the package, so it is removed to start clean.
  FileUtility().Remove(Package("K") + ".bak");
  ASSERT_TRUE(m_Maps->OpenProject("K"));
  const std::vector<std::string> entries = FileUtility().ListPackageEntries(Package("K"));
  const fs::path package = m_Root.Root() / "Projects/K/Application/Application.vpk";

  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(m_Maps->SaveProject());
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  // Kill delays are drawn uniformly from zero up to 1.2 times the measured save time, so some runs
  // are killed during the save and some after it.
  std::uniform_int_distribution<long> delay(0, took.count() * 6 / 5);
  int killed = 0;
  int halfWritten = 0;  // runs killed while the new package was being written
  for (int run = 0; run < 8; ++run) {
    const std::string old = m_Maps->m_World->m_Title;
    const std::string fresh = "run " + std::to_string(run);
    // Each run forks. The child sets the title to "run N" and saves, so a kill interrupts a real
    // save while the parent's package is checked afterwards.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      m_Maps->m_World->m_Title = fresh;
      // _exit ends the child without running atexit handlers or static destructors. Its exit code
      // is 0 only if the save succeeded.
      _exit(m_Maps->SaveProject() ? 0 : 1);
    }
    // The first run is killed at once, before the save can have started.
    std::this_thread::sleep_for(std::chrono::microseconds(run == 0 ? 0 : delay(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // A run counts as finished only if the child exited normally with code 0. A kill before the
    // exit leaves a signal status instead.
    const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    killed += finished ? 0 : 1;
    // Counts runs that left engine temporaries beside the package, which shows that the kill
    // landed while a new package was being written.
    halfWritten += EngineTemporaries(package.parent_path()).empty() ? 0 : 1;

    // Whatever the moment of the kill, the package must be a valid archive with the same entries
    // and a readable world.
    const CommandResult test = RunCommand("unzip -tq " + ShellQuoted(package.string()));
    ASSERT_EQ(test.code, 0) << "run " << run << ": " << test.output;
    EXPECT_EQ(FileUtility().ListPackageEntries(Package("K")), entries) << "run " << run;
    std::unique_ptr<VelmoranWorld> world(ReadWorldScript(Entry("K", "Application.vpk.Application.v_world")));
    ASSERT_TRUE(world) << "run " << run;
    if (finished) {
      EXPECT_EQ(world->m_Title, fresh) << "run " << run;
    } else {
      // A killed save leaves either the old title or the new one, never anything in between.
      EXPECT_TRUE(world->m_Title == old || world->m_Title == fresh) << "run " << run << ": " << world->m_Title;
    }
    // The parent never saved, so its in-memory title is set to what is on disk. That way the next
    // run's old value matches the package.
    m_Maps->m_World->m_Title = world->m_Title;
  }
  // At least one of the eight runs must actually have been cut short.
  EXPECT_GT(killed, 0);
  // The counts go into googletest's output as test properties.
  RecordProperty("killed", killed);
  RecordProperty("killed_while_writing", halfWritten);
  // The next start removes what the killed saves left beside the package.
  m_Root.StartEngine({}, nullptr);
  EXPECT_TRUE(EngineTemporaries(package.parent_path()).empty());
  EXPECT_EQ(RunCommand("unzip -tq " + ShellQuoted(package.string())).code, 0);
}
