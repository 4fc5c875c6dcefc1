// The main frame's project and scene commands, sent as the menu sends them,
// with the dialogs answered from a script.
#include <gtest/gtest.h>

#include <filesystem>
#include <wx/aui/auibar.h>
#include <wx/combobox.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "editor/LawMaker.h"
#include "editor/WorldTree.h"
#include "engine/ConfigurationManager.h"
#include "engine/FileUtility.h"
#include "engine/MapManager.h"
#include "engine/ResourceManager.h"
#include "engine/VelmoranWorld.h"
#include "engine/WideText.h"
#include "engine/flow/FlowManager.h"
#include "tests/support/Commands.h"
#include "tests/support/DialogScript.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/EditorSteps.h"
#include "tests/support/RealInput.h"

namespace fs = std::filesystem;
using namespace Torvane_Labs;

namespace {

// Fixture helpers that drive the main frame through its command ids and read back what the user
// would see: the current project, the title, the World Explorer and the status bar. Each helper
// that raises a dialog makes its own DialogScript, so the scripted answers last for that one
// command and a test can go on with a fresh script.
class ProjectCommands : public EditorFixture {
 protected:
  // The title is made narrow so it compares with plain literals such as "Axon ( Project: Demo )",
  // the form that every project test below expects after a change or a refusal.
  std::string Title() const { return ToNarrow(m_Axon->GetTitle()); }
  // Tests read this before and after a refused or cancelled command; an unchanged name is the
  // proof that nothing switched projects.
  std::string Project() const { return m_Engine->m_ConfigurationManager->m_CurrentProject; }

  // Only the name prompt is scripted, so this suits names the engine accepts; a test that expects
  // a further box, such as a refusal report, scripts its own answers.
  void NewProject(const std::string& name) {
    DialogScript dialogs;
    dialogs.EnterText(name);
    Logged([&] { Command(kAxonNewProject); });
  }
  // Returns the file name the MapManager gave the new current map, not the typed name. Questions,
  // the World Explorer and the exit box are all matched against that file name.
  std::string NewScene(const std::string& name) {
    DialogScript dialogs;
    dialogs.EnterText(name);
    Logged([&] { Command(kAxonNewScene); });
    // With no project open no map is made current, so callers use this only after a project
    // exists.
    return m_Engine->m_MapManager->m_CurrentMap->m_FileName;
  }
  // Goes through the toolbar button of that id, the route a user's click takes, rather than a menu
  // event sent straight to the frame.
  void ClickTool(int id) { ClickAxonTool(*m_Axon, id); }
  // The question of the close box, answered with Cancel.
  std::string ExitQuestion() {
    // Cancel keeps the frame open so the test can go on. The result is the first box's message, or
    // an empty string when closing asked nothing at all.
    DialogScript dialogs;
    dialogs.Press(wxID_CANCEL);
    Logged([&] { m_Axon->Close(); });
    return dialogs.m_Seen.empty() ? std::string() : dialogs.m_Seen[0].message;
  }
  // Collects only the root's direct children, through wx's cookie-based child walk. The root item,
  // which names the world, is left out, so an empty result means no scene is listed.
  std::vector<std::string> WorldTreeScenes() {
    std::vector<std::string> names;
    wxWorldTreeCtrl& tree = *m_Axon->m_WorldTree;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(tree.m_RootItem, cookie); child.IsOk();
         child = tree.GetNextChild(tree.m_RootItem, cookie)) {
      names.push_back(ToNarrow(tree.GetItemText(child)));
    }
    return names;
  }
  // Field 0 of the frame's status bar, where a refused command without a project leaves its hint.
  std::string Status() const { return ToNarrow(m_Axon->GetStatusBar()->GetStatusText()); }
};

TEST_F(ProjectCommands, NewProjectMakesOpensAndTitlesIt) {
  {
    // The first pass checks the prompt's title and its default text "Project" and then answers
    // Cancel. An empty log and a still-empty Projects folder show that Cancel makes nothing.
    DialogScript dialogs;
    dialogs.Then([](wxDialog* dialog) {
      EXPECT_EQ(ToNarrow(dialog->GetTitle()), "Please enter a New Project name");
      EXPECT_EQ(ToNarrow(dynamic_cast<wxTextEntryDialog*>(dialog)->GetValue()), "Project");
      return static_cast<int>(wxID_CANCEL);
    });
    EXPECT_EQ(Logged([&] { Command(kAxonNewProject); }), "");
  }
  EXPECT_TRUE(fs::is_empty(m_Root.Root() / "Projects"));
  NewProject("Demo");
  // A new project gets its package at Projects/<name>/Application/Application.vpk. The world
  // tree's root text joins the package name with the world file name.
  EXPECT_TRUE(fs::is_regular_file(m_Root.Root() / "Projects/Demo/Application/Application.vpk"));
  EXPECT_EQ(Project(), "Demo");
  EXPECT_EQ(Title(), "Axon ( Project: Demo )");
  EXPECT_EQ(ToNarrow(m_Axon->m_WorldTree->GetItemText(m_Axon->m_WorldTree->m_RootItem)),
            "Application.vpk.Application.v_world");
}

TEST_F(ProjectCommands, RefusedProjectNamesSayWhyAndChangeNothing) {
  NewProject("Demo");
  // The names are tried in turn on the same fixture: an empty name, a path out of the Projects
  // folder, a slash, "..", and the name of the project that already exists. Each one must raise
  // exactly two boxes, the prompt and a "Message" report, and leave Demo open and titled.
  for (const char* name : {"", "../Outside", "a/b", "..", "Demo"}) {
    DialogScript dialogs;
    dialogs.EnterText(name).Press(wxID_OK);  // the name, then the report of the refusal
    const std::string log = Logged([&] { Command(kAxonNewProject); });
    EXPECT_NE(log.find("was not created"), std::string::npos) << name << ": " << log;
    ASSERT_EQ(dialogs.m_Seen.size(), 2u) << name;
    EXPECT_EQ(dialogs.m_Seen[1].caption, "Message");
    EXPECT_EQ(Title(), "Axon ( Project: Demo )") << name;
    EXPECT_EQ(Project(), "Demo");
  }
  // "../Outside" would land beside the Projects folder if it were taken as a path; the folder must
  // not exist there.
  EXPECT_FALSE(fs::exists(m_Root.Root() / "Outside"));
}

TEST_F(ProjectCommands, OpenProjectListsTheProjectsOrSaysThereAreNone) {
  {
    // With no project folder at all, the command shows one "Message" box instead of an empty list.
    DialogScript dialogs;
    dialogs.Press(wxID_OK);
    Command(kAxonOpenProject);
    ASSERT_EQ(dialogs.m_Seen.size(), 1u);
    EXPECT_EQ(dialogs.m_Seen[0].message, "Exists not any a project in '../../Projects/' directory");
    EXPECT_EQ(dialogs.m_Seen[0].caption, "Message");
  }
  NewProject("Alpha");
  NewProject("Beta");
  {
    // Cancel on the list keeps Beta, the project NewProject opened last.
    DialogScript dialogs;
    dialogs.Press(wxID_CANCEL);
    Command(kAxonOpenProject);
  }
  EXPECT_EQ(Project(), "Beta");
  {
    // OK on the untouched list opens entry 0. Alpha opening proves two things: the list is
    // preselected at its first entry, and Alpha stands before Beta in it.
    DialogScript dialogs;
    dialogs.Then([](wxDialog* dialog) {
      auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
      EXPECT_NE(choice, nullptr);
      EXPECT_EQ(choice->GetSelection(), 0) << "the first project is preselected";
      return static_cast<int>(wxID_OK);
    });
    Logged([&] { Command(kAxonOpenProject); });
  }
  EXPECT_EQ(Project(), "Alpha");
  EXPECT_EQ(Title(), "Axon ( Project: Alpha )");
}

TEST_F(ProjectCommands, SaveProjectReportsOnlyWhatHappened) {
  {
    // Without a project the save must not claim success. It shows the "No project is open" box,
    // the only dialog scripted here.
    DialogScript dialogs;
    dialogs.Press(wxID_OK);
    const std::string log = Logged([&] { Command(kAxonSaveProject); });
    EXPECT_EQ(log.find("' was saved"), std::string::npos) << log;
    EXPECT_NE(log.find("No project is open"), std::string::npos) << log;
    EXPECT_EQ(dialogs.m_Seen.size(), 1u);
  }
  NewProject("Demo");
  // Log lines take the form "[ID: n] message\n", as the NewScene test shows with "[ID: 17] Current
  // Project is NULL;\n". Searching for "] Project 'Demo' was saved\n" therefore matches the whole
  // message. No box is scripted, because a successful save is expected to show none.
  EXPECT_NE(Logged([&] { Command(kAxonSaveProject); }).find("] Project 'Demo' was saved\n"), std::string::npos);
}

TEST_F(ProjectCommands, SaveProjectThroughTheMenuNamesAReadOnlyPackageAndKeepsIt) {
  NewProject("Demo");
  // Built as the engine's relative path from the work folder, so the package read here is the one
  // the save command would write.
  const fs::path package = m_Root.Work() / "../../Projects/Demo/Application/Application.vpk";
  const std::string before = m_Root.ReadFile(package);
  // Read permission only, for owner, group and others, so a write through the menu would fail
  // rather than change the bytes.
  fs::permissions(package, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  DialogScript dialogs;
  dialogs.Press(wxID_OK);
  // Raising, focusing and pumping first makes the real key events reach this frame and its menu
  // bar.
  m_Axon->Raise();
  m_Axon->SetFocus();
  PumpEvents(200);
  // File, then its third item, "Save Project", as a user picks it.
  Logged([&] {
    // Alt+F opens File, two Down presses move from the first item to the third, "Save Project",
    // and Return picks it.
    RealKey('F', wxMOD_ALT);
    RealKey(WXK_DOWN);
    RealKey(WXK_DOWN);
    RealKey(WXK_RETURN);
    PumpEvents(500);
  });
  // One box only, naming the package as read-only. The file must then hold exactly the bytes read
  // before the permissions changed.
  ASSERT_EQ(dialogs.m_Seen.size(), 1u);
  EXPECT_NE(dialogs.m_Seen[0].message.find("Application.vpk' is read-only"), std::string::npos)
      << dialogs.m_Seen[0].message;
  EXPECT_EQ(m_Root.ReadFile(package), before);
}

TEST_F(ProjectCommands, NewSceneNeedsAProject) {
  // The exact log line and the status bar hint are both checked: the refusal is logged and also
  // shown to the user.
  EXPECT_EQ(Logged([&] { Command(kAxonNewScene); }), "[ID: 17] Current Project is NULL;\n");
  EXPECT_NE(ToNarrow(m_Axon->GetStatusBar()->GetStatusText()).find("No project is open"), std::string::npos)
      << "the refusal is shown where the user looks";
  NewProject("Demo");
  {
    DialogScript dialogs;
    // The script sets the text itself before answering OK, so the dialog's default value plays no
    // part.
    dialogs.Then([](wxDialog* dialog) {
      EXPECT_EQ(ToNarrow(dialog->GetTitle()), "Please enter a New Map Name");
      dynamic_cast<wxTextEntryDialog*>(dialog)->SetValue("Level");
      return static_cast<int>(wxID_OK);
    });
    Logged([&] { Command(kAxonNewScene); });
  }
  // One scene in the MapManager, and the World Explorer's first child under the root carries the
  // current map's file name.
  ASSERT_EQ(m_Engine->m_MapManager->m_Scenes.size(), 1u);
  wxTreeItemIdValue cookie;
  const wxTreeItemId child = m_Axon->m_WorldTree->GetFirstChild(m_Axon->m_WorldTree->m_RootItem, cookie);
  ASSERT_TRUE(child.IsOk());
  EXPECT_EQ(ToNarrow(m_Axon->m_WorldTree->GetItemText(child)), m_Engine->m_MapManager->m_CurrentMap->m_FileName);
}

TEST_F(ProjectCommands, AProjectThatCannotBeOpenedLeavesTheOpenOneAndItsTitle) {
  NewProject("Alpha");
  NewProject("Beta");
  // Alpha's package is replaced by plain text, so opening it must fail. Beta, opened last, stays
  // current.
  m_Root.WriteFile("../../Projects/Alpha/Application/Application.vpk", "not a package");
  DialogScript dialogs;
  // Choose(0) picks Alpha, the first entry of the list, and the OK dismisses the failure report.
  // Pending() == 0 shows that both answers were used.
  dialogs.Choose(0).Press(wxID_OK);  // Alpha, then the report of the failure
  const std::string log = Logged([&] { Command(kAxonOpenProject); });
  EXPECT_NE(log.find("could not be opened"), std::string::npos) << log;
  EXPECT_EQ(dialogs.Pending(), 0u);
  EXPECT_EQ(Project(), "Beta");
  EXPECT_EQ(Title(), "Axon ( Project: Beta )");
}

// Folders copied in under names that the project could not keep: a click
// on the "Open" tool and the choice of one shows the name rule's refusal.
TEST_F(ProjectCommands, AFolderCopiedInUnderARefusedNameIsNotOpened) {
  NewProject("Beta");
  // Four copies of Beta's folder, each under a name the project name rule refuses, make five
  // folders in all.
  for (const char* name : {"a=b", "#zip:", "\xE9t\xE9", "end."}) {
    fs::copy(m_Root.Root() / "Projects/Beta", m_Root.Root() / "Projects" / name, fs::copy_options::recursive);
  }
  // The test relies on the list showing the folders in the order ProjectFolderNames returns them,
  // so index i in Choose picks folders[i].
  const std::vector<std::string> folders = m_Engine->m_ResourceManager->ProjectFolderNames();
  ASSERT_EQ(folders.size(), 5u);
  // The Open button is found in the main frame's toolbar pane by its tool id and clicked at its
  // centre with a real click.
  auto* tools = wxDynamicCast(m_Axon->m_Manager.GetPane("m_toolbar_name.c_str()").window, wxAuiToolBar);
  ASSERT_NE(tools, nullptr);
  const wxRect open = tools->GetToolRect(kAxonOpenProject);
  // Beta is skipped, since choosing it would open a project that is allowed.
  for (size_t i = 0; i < folders.size(); ++i) {
    if (folders[i] == "Beta") continue;
    DialogScript dialogs;
    dialogs.Choose(static_cast<int>(i)).Press(wxID_OK);  // the folder, then the refusal
    Logged([&] { RealClick(tools, open.GetPosition() + wxPoint(open.width / 2, open.height / 2)); });
    ASSERT_EQ(dialogs.m_Seen.size(), 2u) << folders[i];
    // rfind(prefix, 0) == 0 is a starts-with test. The refusal must start with "The project was
    // not opened: " followed by the text NameRefusal gives for that same folder name.
    EXPECT_EQ(dialogs.m_Seen[1].message.rfind("The project was not opened: " + NameRefusal(folders[i]), 0), 0u)
        << dialogs.m_Seen[1].message;
    EXPECT_EQ(Project(), "Beta");
    EXPECT_EQ(Title(), "Axon ( Project: Beta )");
  }
}

TEST_F(ProjectCommands, ASceneCreatedAndNotSavedIsNamedBySaveProjectAndTheExitQuestion) {
  NewProject("Demo");
  {
    DialogScript dialogs;
    dialogs.EnterText("Level");
    Logged([&] { Command(kAxonNewScene); });
  }
  MapManager& maps = *m_Engine->m_MapManager;
  const std::string scene = maps.m_CurrentMap->m_FileName;
  // This one goes through kAxonExit, the menu's route, while ExitQuestion goes through the close
  // box. Both are expected to ask the same question.
  auto exitQuestion = [&] {
    DialogScript dialogs;
    dialogs.Press(wxID_CANCEL);
    Logged([&] { Command(kAxonExit); });
    return dialogs.m_Seen.empty() ? std::string() : dialogs.m_Seen[0].message;
  };
  {
    DialogScript dialogs;
    dialogs.Press(wxID_OK);
    const std::string log = Logged([&] { Command(kAxonSaveProject); });
    // Saving the project succeeds, but the one box still names the scene, because the scene lives
    // outside the project package until it is saved into a package of its own.
    EXPECT_NE(log.find("Project 'Demo' was saved"), std::string::npos) << log;
    ASSERT_EQ(dialogs.m_Seen.size(), 1u);
    EXPECT_NE(dialogs.m_Seen[0].message.find("the scene '" + scene + "'"), std::string::npos)
        << dialogs.m_Seen[0].message;
  }
  // While the scene is unsaved, the exit question names it too.
  EXPECT_NE(exitQuestion().find(scene), std::string::npos);

  // A second package, Levels, gives the scene somewhere to be saved.
  Logged([&] { ASSERT_TRUE(m_Engine->m_ResourceManager->AddNewPackageFile("Levels")); });
  m_Axon->SetCurrentSelection(scene);
  // The package list is cleared and rescanned from the project folder, so that it holds the new
  // package before entry 0 is used as the save target.
  m_Engine->m_ResourceManager->m_PackageFiles.Clear();
  m_Engine->m_ResourceManager->ScanPackageFiles("../../Projects/Demo");
  {
    DialogScript dialogs;
    dialogs.Press(wxID_OK);
    Logged([&] { ASSERT_TRUE(maps.SaveMap(scene, ToNarrow(m_Engine->m_ResourceManager->m_PackageFiles[0]))); });
  }
  // Once the scene is saved nothing is lost on exit, and the plain question is the whole message.
  EXPECT_EQ(exitQuestion(), "Exit from 'Velmoran Game Engine 2- Editor'?");
}

TEST_F(ProjectCommands, SaveSceneNeedsAProjectAndASceneSelection) {
  // The cases run in order on one fixture. The first runs with no project; the second creates
  // Demo, which then stays open with no scene selected. Each must give one box with that exact
  // text and leave the scene saver hidden.
  const std::pair<const char*, const char*> cases[] = {{nullptr, "Current Project is NULL;"},
                                                       {"Demo", "Current SceneSelection is: NULL;"}};
  for (const auto& [project, message] : cases) {
    if (project) NewProject(project);
    DialogScript dialogs;
    dialogs.Press(wxID_OK);
    Logged([&] { Command(kAxonSaveScene); });
    ASSERT_EQ(dialogs.m_Seen.size(), 1u);
    EXPECT_EQ(dialogs.m_Seen[0].message, message);
    EXPECT_FALSE(m_Engine->m_SceneSaverForm->IsShown());
  }
}

TEST_F(ProjectCommands, SceneSaverSavesTheSelectedSceneIntoAPackageOfTheProject) {
  NewProject("Demo");
  MapManager& maps = *m_Engine->m_MapManager;
  // The map is made through the MapManager directly, with no dialog, and its file name is what the
  // saver form must show.
  Logged([&] { ASSERT_TRUE(maps.CreateNewMap("Level")); });
  const std::string scene = maps.m_CurrentMap->m_FileName;
  m_Axon->SetCurrentSelection(scene);
  SceneSaverForm& saver = *m_Engine->m_SceneSaverForm;

  // Only the project's own package: nothing to save into.
  Command(kAxonSaveScene);
  PumpEvents(100);  // the window is mapped before it can be hidden again
  // The form shows even with nothing to save into: the list is empty, Create is disabled, and the
  // hint says why.
  EXPECT_TRUE(saver.IsShown());
  EXPECT_EQ(saver.m_PackageChoice->GetCount(), 0u);
  EXPECT_FALSE(saver.m_CreateButton->IsEnabled());
  EXPECT_TRUE(saver.m_PackageHint->IsShown()) << "the form says why Create is not available";
  // Cancel is sent as a button event with the saver's cancel id, reaching the form's handler
  // without a real click.
  wxCommandEvent cancel(wxEVT_BUTTON, kSceneSaverCancel);
  saver.ProcessWindowEvent(cancel);
  PumpEvents(300);
  EXPECT_FALSE(saver.IsShown());

  // With Levels added, the form offers exactly that one package, preselected, with the scene's
  // name shown and not editable.
  Logged([&] { ASSERT_TRUE(m_Engine->m_ResourceManager->AddNewPackageFile("Levels")); });
  Command(kAxonSaveScene);
  ASSERT_EQ(saver.m_PackageChoice->GetCount(), 1u);
  const std::string package = ToNarrow(saver.m_PackageChoice->GetString(0));
  EXPECT_EQ(ToNarrow(saver.m_PackageChoice->GetStringSelection()), package);
  EXPECT_EQ(ToNarrow(saver.m_NameText->GetValue()), scene);
  EXPECT_TRUE(saver.m_CreateButton->IsEnabled());
  EXPECT_FALSE(saver.m_PackageHint->IsShown());
  EXPECT_FALSE(saver.m_NameText->IsEnabled());
  for (int round = 0; round < 2; ++round) {  // a second save replaces the entries
    Command(kAxonSaveScene);
    PumpEvents(100);
    wxCommandEvent create(wxEVT_BUTTON, kSceneSaverCreate);
    {
      DialogScript dialogs;
      dialogs.Press(wxID_OK);  // the report of the save
      const std::string log = Logged([&] { saver.ProcessWindowEvent(create); });
      EXPECT_NE(log.find("The VelmoranScene was successfully saved"), std::string::npos) << log;
    }
    // unzip -Z1 prints one entry name per line. The scene's entries are those whose names contain
    // the scene's file name.
    const CommandResult listing = RunCommand("unzip -Z1 " + ShellQuoted(package));
    ASSERT_EQ(listing.code, 0) << listing.output;
    int sceneEntries = 0;
    std::istringstream lines(listing.output);
    for (std::string line; std::getline(lines, line);) {
      if (line.find(scene) != std::string::npos) ++sceneEntries;
    }
    // Six on both rounds shows that a save replaces the scene's entries. Had the second round
    // added to them, the count would be 12.
    EXPECT_EQ(sceneEntries, 6) << listing.output;
  }
  PumpEvents(300);
  EXPECT_FALSE(saver.IsShown());
}

TEST_F(ProjectCommands, SceneSaverFormLayout) {
  SceneSaverForm& saver = *m_Engine->m_SceneSaverForm;
  // Size, minimum and maximum are all 520x280, so the form cannot be resized. The three controls
  // keep fixed positions.
  EXPECT_EQ(saver.GetSize(), wxSize(520, 280));
  EXPECT_EQ(saver.GetMinSize(), wxSize(520, 280));
  EXPECT_EQ(saver.GetMaxSize(), wxSize(520, 280));
  EXPECT_EQ(saver.m_PackageChoice->GetPosition(), wxPoint(160, 72));
  EXPECT_EQ(saver.m_NameText->GetPosition(), wxPoint(160, 112));
  EXPECT_EQ(saver.m_CreateButton->GetPosition(), wxPoint(250, 182));
  EXPECT_EQ(saver.m_CreateButton->GetId(), kSceneSaverCreate);
  EXPECT_FALSE(saver.IsShown());
  // Show, Close and a short pump give any deferred destruction its chance to run before the check.
  saver.Show();
  saver.Close();
  PumpEvents(50);
  EXPECT_FALSE(saver.IsShown() && saver.IsBeingDeleted()) << "closing only hides the form";
}

// A scene belongs to the project it was made in: opening another project,
// after the question that names it, takes it out of the World Explorer, so
// that it cannot be saved into that one, and nothing names it afterwards.
TEST_F(ProjectCommands, AnotherProjectLetsThePreviousScenesGoAndNothingNamesThemAfter) {
  // Before any project, New Scene only leaves the "No project is open" hint in the status bar.
  Logged([&] { Command(kAxonNewScene); });
  ASSERT_NE(Status().find("No project is open"), std::string::npos);
  {
    DialogScript dialogs;
    dialogs.EnterText("Alpha");
    // The project is made through the toolbar tool this time, and opening it must clear the hint.
    Logged([&] { ClickTool(kAxonNewProject); });
  }
  ASSERT_EQ(Project(), "Alpha");
  EXPECT_EQ(Status(), "") << "the hint is wrong once a project is open";
  const std::string cave = NewScene("Cave");
  // Selecting the scene makes it the one the later question must name.
  m_Axon->SetCurrentSelection(cave);

  {
    DialogScript dialogs;
    dialogs.EnterText("Beta").Press(wxID_OK);  // the name, then the question naming the scene
    Logged([&] { Command(kAxonNewProject); });
    ASSERT_EQ(dialogs.m_Seen.size(), 2u);
    EXPECT_NE(dialogs.m_Seen[1].message.find("the scene '" + cave + "'"), std::string::npos)
        << dialogs.m_Seen[1].message;
  }
  MapManager& maps = *m_Engine->m_MapManager;
  // After the switch, no scene is listed, no map is current, and the world selection reads "NULL".
  // That is why Save Scene below gets its NULL-selection box.
  EXPECT_TRUE(WorldTreeScenes().empty());
  EXPECT_EQ(maps.m_CurrentMap, nullptr);
  EXPECT_EQ(m_Engine->m_ConfigurationManager->m_WorldSelection, "NULL");
  {
    DialogScript dialogs;
    dialogs.Press(wxID_OK);
    Logged([&] { Command(kAxonSaveScene); });
    ASSERT_EQ(dialogs.m_Seen.size(), 1u);
    EXPECT_EQ(dialogs.m_Seen[0].message, "Current SceneSelection is: NULL;");
  }
  const std::string hall = NewScene("Hall");
  EXPECT_EQ(WorldTreeScenes(), std::vector<std::string>{hall});

  {
    DialogScript dialogs;
    // The list stands Alpha, Beta, so Choose(0) reopens Alpha. The second box is the question
    // naming Hall, the scene made under Beta.
    dialogs.Choose(0).Press(wxID_OK);  // Alpha, then the question naming the scene
    Logged([&] { ClickTool(kAxonOpenProject); });
    ASSERT_EQ(dialogs.m_Seen.size(), 2u);
    EXPECT_NE(dialogs.m_Seen[1].message.find("the scene '" + hall + "'"), std::string::npos)
        << dialogs.m_Seen[1].message;
  }
  ASSERT_EQ(Project(), "Alpha");
  // Hall belonged to Beta, so Alpha's explorer shows no scenes, and both the save and the exit
  // question below name nothing.
  EXPECT_TRUE(WorldTreeScenes().empty());
  {
    DialogScript dialogs;  // no box: no scene is left unsaved
    const std::string log = Logged([&] { Command(kAxonSaveProject); });
    EXPECT_NE(log.find("Project 'Alpha' was saved"), std::string::npos) << log;
  }
  EXPECT_EQ(ExitQuestion(), "Exit from 'Velmoran Game Engine 2- Editor'?");
}

// The scene saver stores the scene with its flow: the way out names neither.
TEST_F(ProjectCommands, ASceneSavedByTheSceneSaverIsNoLongerNamedAtExitNorItsFlow) {
  NewProject("Demo");
  Logged([&] { ASSERT_TRUE(m_Engine->m_ResourceManager->AddNewPackageFile("Levels")); });
  const std::string scene = NewScene("Level");
  // The tree is refreshed so the new scene appears as the root's first child.
  m_Axon->m_WorldTree->RefreshWorldTree();
  wxWorldTreeCtrl& tree = *m_Axon->m_WorldTree;
  wxTreeItemIdValue cookie;
  // Selecting the scene and double-clicking the tree makes the scene's flow the FlowManager's
  // current flow, as the assertion after checks.
  tree.SelectItem(tree.GetFirstChild(tree.m_RootItem, cookie));
  wxMouseEvent click(wxEVT_LEFT_DCLICK);
  click.SetEventObject(&tree);
  Logged([&] { tree.ProcessWindowEvent(click); });
  ASSERT_EQ(m_Engine->m_FlowManager->m_CurrentFlow, m_Engine->m_FlowManager->GetFlowByName(scene));
  LawMaker& lawMaker = *m_Engine->m_LawMaker;
  Logged([&] {
    // The flow is opened by its file name, the scene name plus ".v_flow", and a Delay node is
    // inserted. That leaves unsaved flow changes, which the exit question must list.
    lawMaker.OpenFlow(scene + ".v_flow");
    lawMaker.InsertNewNode("Delay.vfn");
  });
  ASSERT_TRUE(lawMaker.HasUnsavedFlowChanges());
  const std::string before = ExitQuestion();
  EXPECT_NE(before.find("Changed and not saved, will be lost: the flow of the scene '" + scene + "'.\n"),
            std::string::npos)
      << before;

  // The Save Scene tool shows the saver form. Create must already be enabled, since Levels was
  // added before the scene.
  ClickTool(kAxonSaveScene);
  SceneSaverForm& saver = *m_Engine->m_SceneSaverForm;
  PumpEvents(200);
  ASSERT_TRUE(saver.IsShown());
  ASSERT_TRUE(saver.m_CreateButton->IsEnabled());
  {
    DialogScript dialogs;
    dialogs.Press(wxID_OK);  // the report of the save
    // A real click on Create saves the scene and its flow together. One report box, starting with
    // the success text, is expected.
    Logged([&] { RealClickCentre(saver.m_CreateButton); });
    ASSERT_EQ(dialogs.m_Seen.size(), 1u);
    EXPECT_EQ(dialogs.m_Seen[0].message.rfind("The VelmoranScene was successfully saved", 0), 0u);
  }
  // After that save neither the scene nor its flow is unsaved, so the exit question is the plain
  // one.
  EXPECT_EQ(ExitQuestion(), "Exit from 'Velmoran Game Engine 2- Editor'?");
}

}  // namespace
