// Leaving the open project by Open Project, New Project or the world page's
// " Clear:", with a scene created and not saved or a saved scene's flow
// edited: one question names what goes, Cancel keeps it, and after OK
// nothing of it stays in the World Explorer, among the flows, or in what
// Save Project and Exit report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <tuple>
#include <wx/choicdlg.h>
#include <wx/textdlg.h>

#include "editor/LawMaker.h"
#include "editor/WorldTree.h"
#include "engine/ConfigurationManager.h"
#include "engine/MapManager.h"
#include "engine/ResourceManager.h"
#include "engine/VelmoranWorld.h"
#include "engine/WideText.h"
#include "engine/flow/FlowManager.h"
#include "engine/flow/FlowSchema.h"
#include "tests/support/DialogScript.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/EditorSteps.h"
#include "tests/support/RealInput.h"

using namespace Torvane_Labs;

namespace {

enum class Road { OpenProject, NewProject, Clear };
enum class Unsaved { NewScene, SceneFlowEdit };

std::string Name(Road road) {
  switch (road) {
    case Road::OpenProject: return "OpenProject";
    case Road::NewProject: return "NewProject";
    case Road::Clear: return "Clear";
  }
  return "?";
}
std::string Name(Unsaved unsaved) { return unsaved == Unsaved::NewScene ? "NewScene" : "SceneFlowEdit"; }

using LeaveCase = std::tuple<Road, Unsaved, bool>;  // the road, what is unsaved, answered OK

// The project "Demo" open beside the project "Other", with a scene in the
// World Explorer: created and not saved, or saved and its flow then edited.
class LeavingAProject : public EditorFixture, public testing::WithParamInterface<LeaveCase> {
 protected:
  // Creates "Other" and then "Demo" through the New Project tool, each name typed into the text
  // prompt, so "Demo" is left open; then makes the scene "Tmp" and, for a flow edit, saves it and
  // changes its flow.
  void SetUp() override {
    EditorFixture::SetUp();
    for (const char* name : {"Other", "Demo"}) {
      DialogScript dialogs;
      dialogs.EnterText(name);
      Logged([&] { ClickAxonTool(*m_Axon, kAxonNewProject); });
    }
    ASSERT_EQ(Project(), "Demo");
    // Only the flow-edit case needs a "Levels" package, because the scene is then saved into
    // Levels.vpk inside Demo's Temp folder.
    if (std::get<1>(GetParam()) == Unsaved::SceneFlowEdit) {
      Logged([&] { ASSERT_TRUE(m_Engine->m_ResourceManager->AddNewPackageFile("Levels")); });
    }
    {
      DialogScript dialogs;
      dialogs.EnterText("Tmp");
      Logged([&] { ClickAxonTool(*m_Axon, kAxonNewScene); });
    }
    // The scene's file name is the key used for the World Explorer text, the flow lookup and the
    // unsaved-scene set in every later check.
    m_Scene = Maps().m_CurrentMap->m_FileName;
    if (std::get<1>(GetParam()) == Unsaved::SceneFlowEdit) {
      Logged([&] { DoubleClickInWorldTree(*m_Axon, m_Scene); });
      {
        DialogScript dialogs;
        dialogs.Press(wxID_OK);  // the report of the save
        Logged([&] { ASSERT_TRUE(Maps().SaveMap(m_Scene, "../../Projects/Demo/Temp/Levels.vpk")); });
      }
      // Ticking " Edit:" and inserting a Delay node changes the saved scene's flow without saving
      // it, which the next assertion confirms.
      Logged([&] {
        m_Axon->m_Proportions->ChangePropertyValue(" Edit:", true);
        m_Engine->m_LawMaker->InsertNewNode("Delay.vfn");
      });
      ASSERT_TRUE(m_Engine->m_LawMaker->HasUnsavedFlowChanges());
    }
    // The pointer is kept so a Cancel can be shown to leave this very flow object in place, not a
    // reloaded one.
    m_SceneFlow = Flows().GetFlowByName(m_Scene);
    ASSERT_NE(m_SceneFlow, nullptr);
  }

  MapManager& Maps() { return *m_Engine->m_MapManager; }
  FlowManager& Flows() { return *m_Engine->m_FlowManager; }
  std::string Project() const { return m_Engine->m_ConfigurationManager->m_CurrentProject; }
  // What the question names for the scene made in SetUp.
  std::string Named() const {
    // The leaving question must begin with this sentence, and the Exit question must still contain
    // it after a Cancel.
    return std::get<1>(GetParam()) == Unsaved::NewScene
               ? "Created and not saved, will be lost: the scene '" + m_Scene + "'.\n"
               : "Changed and not saved, will be lost: the flow of the scene '" + m_Scene + "'.\n";
  }
  std::vector<std::string> Children(wxTreeCtrl& tree, const wxTreeItemId& root) {
    std::vector<std::string> names;
    wxTreeItemIdValue cookie;
    // GetNextChild returns an invalid id after the last child, so a root with no children gives an
    // empty vector.
    for (wxTreeItemId child = tree.GetFirstChild(root, cookie); child.IsOk(); child = tree.GetNextChild(root, cookie)) {
      names.push_back(ToNarrow(tree.GetItemText(child)));
    }
    return names;
  }
  std::vector<std::string> WorldTreeScenes() { return Children(*m_Axon->m_WorldTree, m_Axon->m_WorldTree->m_RootItem); }
  // Answers Cancel so the editor stays open, and returns the first message shown, or an empty
  // string if no dialog appeared.
  std::string ExitQuestion() {
    DialogScript dialogs;
    dialogs.Press(wxID_CANCEL);
    Logged([&] { Command(kAxonExit); });
    return dialogs.m_Seen.empty() ? std::string() : dialogs.m_Seen[0].message;
  }

  // The road taken by real clicks, its dialogs answered in turn; returns the
  // question that names what leaving drops.
  DialogScript::Seen Leave(Road road, bool ok) {
    DialogScript dialogs;
    const int answer = ok ? wxID_OK : wxID_CANCEL;
    switch (road) {
      case Road::OpenProject: {
        const std::vector<std::string> names = m_Engine->m_ResourceManager->ProjectFolderNames();
        // The choice is given as an index into the project folder list; for the list Demo, Other
        // it is 1.
        dialogs.Choose(static_cast<int>(std::find(names.begin(), names.end(), "Other") - names.begin()));
        dialogs.Press(answer);
        Logged([&] { ClickAxonTool(*m_Axon, kAxonOpenProject); });
        break;
      }
      case Road::NewProject:
        dialogs.EnterText("Third").Press(answer);
        Logged([&] { ClickAxonTool(*m_Axon, kAxonNewProject); });
        break;
      case Road::Clear:
        // Double-clicking the root shows the world's properties, where " Clear:" is ticked; the
        // answers are queued before that tick.
        Logged([&] { EXPECT_TRUE(RealDoubleClick(*m_Axon->m_WorldTree, m_Axon->m_WorldTree->m_RootItem)); });
        dialogs.Press(answer);
        // After OK the clearing also shows a report, so OK queues two presses and Cancel only one.
        if (ok) dialogs.Press(wxID_OK);  // the report of the clearing
        Logged([&] { RealTick(*m_Axon->m_Proportions, " Clear:"); });
        break;
    }
    // Zero pending answers means every dialog the script expected actually appeared.
    EXPECT_EQ(dialogs.Pending(), 0u);
    // Open and New Project first show the chooser or name prompt, so their question is the second
    // dialog seen; Clear's question is the first.
    const size_t question = road == Road::Clear ? 0 : 1;
    // With too few dialogs an empty Seen is returned, so the caption and message checks fail
    // instead of indexing past the end.
    return dialogs.m_Seen.size() > question ? dialogs.m_Seen[question] : DialogScript::Seen{};
  }

  std::string m_Scene;
  FlowSchema* m_SceneFlow = nullptr;
};

TEST_P(LeavingAProject, NamesTheSceneAndCancelKeepsIt) {
  const auto [road, unsaved, ok] = GetParam();
  const DialogScript::Seen question = Leave(road, ok);
  const char* caption = road == Road::OpenProject  ? "Open Project"
                        : road == Road::NewProject ? "New Project"
                                                   : "Projrct scripts clearing";
  EXPECT_EQ(question.caption, caption);
  // rfind with position 0 tests that the message starts with the named sentence.
  EXPECT_EQ(question.message.rfind(Named(), 0), 0u) << question.message;
  const bool created = unsaved == Unsaved::NewScene;
  EXPECT_EQ(question.message.find(created ? "Changed and not saved" : "Created and not saved"), std::string::npos)
      << question.message;

  if (!ok) {
    EXPECT_EQ(Project(), "Demo");
    EXPECT_EQ(WorldTreeScenes(), std::vector<std::string>{m_Scene});
    EXPECT_EQ(Flows().GetFlowByName(m_Scene), m_SceneFlow);
    // Only a scene that was created and never saved sits in m_UnsavedScenes; a saved scene with an
    // edited flow does not.
    EXPECT_EQ(Maps().m_UnsavedScenes.count(m_Scene), created ? 1u : 0u);
    EXPECT_FALSE(std::filesystem::exists(m_Root.Root() / "Projects/Third"));
    EXPECT_NE(ExitQuestion().find(Named()), std::string::npos);
    return;
  }
  // Clear empties the open project but stays in "Demo".
  const char* opened = road == Road::OpenProject ? "Other" : road == Road::NewProject ? "Third" : "Demo";
  ASSERT_EQ(Project(), opened);
  EXPECT_TRUE(WorldTreeScenes().empty());
  // After leaving, exactly one flow may remain, and it must be the world flow.
  ASSERT_EQ(Flows().m_Flows.size(), 1u);
  EXPECT_EQ(Flows().m_Flows.begin()->second, Flows().m_WorldFlow);
  LawMaker& lawMaker = *m_Engine->m_LawMaker;
  EXPECT_EQ(lawMaker.ShownFlow(), Flows().m_WorldFlow);
  EXPECT_EQ(Children(*lawMaker.m_FlowsTree, lawMaker.m_FlowsTree->m_RootItem),
            std::vector<std::string>{"Application.v_world"})
      << "the Processor pane lists the open project's flows only";
  {
    DialogScript dialogs;  // no box: no scene is left to name
    // No answers are queued, because with no scene left to name Save Project should ask nothing
    // and only log the save.
    const std::string log = Logged([&] { Command(kAxonSaveProject); });
    EXPECT_NE(log.find("Project '" + std::string(opened) + "' was saved"), std::string::npos) << log;
  }
  EXPECT_EQ(ExitQuestion(), "Exit from 'Velmoran Game Engine 2- Editor'?");
}

// Three roads, two unsaved kinds and OK or Cancel give 12 cases, named like "Clear_NewScene_Ok".
INSTANTIATE_TEST_SUITE_P(Table, LeavingAProject,
                         testing::Combine(testing::Values(Road::OpenProject, Road::NewProject, Road::Clear),
                                          testing::Values(Unsaved::NewScene, Unsaved::SceneFlowEdit), testing::Bool()),
                         [](const testing::TestParamInfo<LeaveCase>& info) {
                           return Name(std::get<0>(info.param)) + "_" + Name(std::get<1>(info.param)) + "_" +
                                  (std::get<2>(info.param) ? "Ok" : "Cancel");
                         });

}  // namespace
