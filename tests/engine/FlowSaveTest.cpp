/*
 * Checks that saving the current flow writes the project's world flow as a script entry into that
 * project's package, beside the entries already there. Every refused or failing save must leave
 * the package bytes unchanged and the staging folder empty. The FlowSaving fixture builds a
 * package with one entry, opens project P1 and makes its world flow, holding one node, current.
 * SaveRefusals replays one arrangement per case on top of that, then compares the exact lines
 * logged and the texts of the message boxes shown.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ConfigurationManager.h"
#include "engine/FileUtility.h"
#include "engine/flow/FlowScript.h"
#include "tests/engine/FlowFixture.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

const char* const kPackage = "../../Projects/P1/Application/Application.vpk";
// The entry name is the package name, then the flow's base name, then the v_flow extension, joined
// by dots.
const char* const kEntry = "Application.vpk.Application.v_world.v_flow";

// Project P1, open, whose package holds one other entry; its world flow,
// current, with a node.
class FlowSaving : public FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    // The package starts empty and gains the world file staged in Engine/Temp; the staged copy is
    // then removed so the staging folder starts empty.
    m_Root.WriteFile(kPackage, EmptyZipBytes());
    m_Root.WriteFile("../../Engine/Temp/Application.v_world", "<world/>");
    FileUtility().AddFileToPackage(kPackage, "../../Engine/Temp/Application.v_world");
    fs::remove("../../Engine/Temp/Application.v_world");
    // A backup left from an earlier run is removed, since the success case checks that no .bak
    // remains.
    fs::remove(std::string(kPackage) + ".bak");
    m_Engine->m_ConfigurationManager->m_CurrentProject = "P1";
    m_World = new FlowSchema("Application.v_world");
    FlowBuilder(*m_World).Node("1.n", "Delay.vfn");
    m_Manager->SetWorldFlow(m_World, "P1");
    m_Manager->m_CurrentFlow = m_World;
    // Drains the setup's log lines so each test compares only its own.
    Logged();
  }
  std::string PackageBytes() const { return m_Root.ReadFile(kPackage); }
  // Saves stage files here, and every outcome, success or failure, must leave the folder empty.
  bool StagingIsEmpty() const { return fs::is_empty("../../Engine/Temp"); }

  FlowSchema* m_World = nullptr;
};

TEST_F(FlowSaving, TheWorldFlowGoesIntoItsProjectPackageBesideTheOtherEntries) {
  ASSERT_TRUE(m_Manager->SaveCurrentFlow());
  FileUtility files;
  // The existing entry stays first and the flow script is appended after it.
  EXPECT_EQ(files.ListPackageEntries(kPackage), (std::vector<std::string>{"Application.vpk.Application.v_world",
                                                                            kEntry}));
  // The entry reads back as the same flow uid holding its node.
  FlowSchema* back = ReadFlowScript(files.ReadPackageEntry(kPackage, kEntry));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->m_UID, m_World->m_UID);
  EXPECT_NE(back->FindNode("1.n"), nullptr);
  EXPECT_TRUE(StagingIsEmpty());
  EXPECT_FALSE(fs::exists(std::string(kPackage) + ".bak"));
  EXPECT_EQ(Logged(), Lines{});

  // Saving again replaces the entry.
  FlowBuilder(*m_World).Node("2.m", "Switch.vfn");
  ASSERT_TRUE(m_Manager->SaveCurrentFlow());
  // Still two entries after a second save, and the entry now holds the new node.
  EXPECT_EQ(files.ListPackageEntries(kPackage).size(), 2u);
  EXPECT_NE(ReadFlowScript(files.ReadPackageEntry(kPackage, kEntry))->FindNode("2.m"), nullptr);
}

// One refusal: arrange changes the fixture before the save, logged is the exact log, and boxes
// holds the texts the prompt showed, empty where a refusal is only logged.
struct Refusal {
  friend void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
  const char* name;
  std::function<void(FlowSaving&, FlowManager&)> arrange;
  Lines logged;
  Lines boxes;
};

class SaveRefusals : public FlowSaving, public testing::WithParamInterface<Refusal> {};

TEST_P(SaveRefusals, LeaveThePackageAndTheStagingFolderAlone) {
  // The bytes are taken before arranging, so any write by the save shows as a difference.
  const std::string before = PackageBytes();
  GetParam().arrange(*this, *m_Manager);
  EXPECT_FALSE(m_Manager->SaveCurrentFlow());
  EXPECT_EQ(PackageBytes(), before);
  EXPECT_TRUE(StagingIsEmpty());
  EXPECT_EQ(Logged(), GetParam().logged);
  Lines boxes;
  for (const auto& shown : m_Prompt.m_Messages) boxes.push_back(shown.text);
  EXPECT_EQ(boxes, GetParam().boxes);
}

const char* const kNotTheWorldFlow =
    "The flow was not saved: it is not the world flow of the project: (Name: Application.v_world, Project: P1, "
    "at 'FlowManager::SaveFlow')";
const char* const kFolderMissing =
    "The flow was not saved: the project's folder '../../Projects/Missing' is missing: (Name: Application.v_world, at "
    "'FlowManager::SaveFlow')";
const char* const kNoProject =
    "The flow was not saved: no project is open: (Name: Application.v_world, at 'FlowManager::SaveFlow')";
const char* const kSceneRefusal =
    "For sving this '.v_flow' script, use Axon::SceneSaver, that save flow with scene authomticlly;";

// Only the missing folder, no project and scene flow cases show a box; the others only log.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveRefusals,
    testing::Values(
        Refusal{"NoCurrentFlow", [](FlowSaving&, FlowManager& m) { m.m_CurrentFlow = nullptr; },
                {"The flow was not saved: no flow is open: (at 'FlowManager::SaveFlow')"}, {}},
        Refusal{"NoProjectFolder",
                [](FlowSaving&, FlowManager&) {
                  // No folder named Missing exists under Projects.
                  g_EngineRoot->m_ConfigurationManager->m_CurrentProject = "Missing";
                },
                {kFolderMissing}, {kFolderMissing}},
        Refusal{"NoProject",
                [](FlowSaving&, FlowManager&) { g_EngineRoot->m_ConfigurationManager->m_CurrentProject = "NULL"; },
                {kNoProject}, {kNoProject}},
        Refusal{"SceneFlow", [](FlowSaving&, FlowManager& m) { m.CreateFlow("0.u.Map.v_scene"); },
                {kSceneRefusal}, {kSceneRefusal}},
        Refusal{"OtherExtension", [](FlowSaving&, FlowManager& m) { m.CreateFlow("Notes.txt"); },
                {"The flow was not saved: it is neither the world flow nor a scene's flow: (Name: Notes.txt, "
                 "Project: P1, at 'FlowManager::SaveFlow')"},
                {}},
        Refusal{"NoWorldFlow", [](FlowSaving&, FlowManager& m) { m.SetWorldFlow(nullptr, "P1"); },
                {kNotTheWorldFlow}, {}},
        Refusal{"AnotherFlowOfTheWorldName",
                [](FlowSaving&, FlowManager& m) { m.m_CurrentFlow = new FlowSchema("Application.v_world"); },
                {kNotTheWorldFlow}, {}},
        Refusal{"WorldFlowOfAnotherProject",
                [](FlowSaving&, FlowManager& m) {
                  // P2's folder exists, so this refusal comes from the world flow being set for
                  // P1, not from a missing folder.
                  fs::create_directories("../../Projects/P2");
                  g_EngineRoot->m_ConfigurationManager->m_CurrentProject = "P2";
                },
                {"The flow was not saved: it is not the world flow of the project: (Name: Application.v_world, "
                 "Project: P2, at 'FlowManager::SaveFlow')"},
                {}}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(FlowSaving, AFailingPackageOperationIsReportedAndCleanedUp) {
  // With the package gone the package operation itself fails; the save must not recreate it, and
  // it logs one line beginning with the generic failure text.
  fs::remove(kPackage);
  EXPECT_FALSE(m_Manager->SaveCurrentFlow());
  EXPECT_TRUE(StagingIsEmpty());
  EXPECT_FALSE(fs::exists(kPackage));
  const Lines lines = Logged();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("The flow could not be saved: (", 0), 0u) << lines[0];
}

}  // namespace
