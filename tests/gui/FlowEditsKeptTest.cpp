// No edit made on the flow editor's canvas or node page is lost unasked: every
// road that changes the flow shown or the current flow keeps it, and Exit,
// Open Project and New Project name it; what is saved is the flow on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <tuple>
#include <wx/propgrid/propgrid.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include "editor/LawMaker.h"
#include "editor/ResourceBrowser.h"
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
#include "workspace/wxWorkspaceView.h"

using namespace Torvane_Labs;

namespace {

const char* const kDemoPackage = "../../Projects/Demo/Application/Application.vpk";
const char* const kWorldFlowFile = "Application.v_world.v_flow";
const char* const kWorldFlowLost = "Changed and not saved, will be lost: the world flow.\n";

// The project "Demo" made with New Project, its world flow on a large canvas
// with an OnEXE and a Delay node, saved; beside it the empty project "Other".
class FlowEditing : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    m_LawMaker = m_Engine->m_LawMaker;
    NewProject("Other");
    NewProject("Demo");
    ShowLawMakerLarge(*m_Axon);
    Canvas().m_Zoom = 1.0f;
    Canvas().m_OffsetX = Canvas().m_OffsetY = 0;
    m_Exe = Insert("OnEXE.vfn", 0);
    m_Delay = Insert("Delay.vfn", 300);
    ASSERT_NE(m_Exe, nullptr);
    ASSERT_NE(m_Delay, nullptr);
    Save();
    Canvas().Refresh();
    Logged([] { PumpEvents(100); });
  }

  wxWorkspaceView& Canvas() { return *m_LawMaker->m_WorkspaceView; }
  wxPropertyGrid& NodePage() { return *m_LawMaker->m_Proportions; }
  FlowManager& Flows() { return *m_Engine->m_FlowManager; }
  std::string Project() const { return m_Engine->m_ConfigurationManager->m_CurrentProject; }

  void NewProject(const std::string& name) {
    DialogScript dialogs;
    dialogs.EnterText(name);
    Logged([&] { Command(kAxonNewProject); });
  }
  std::string NewScene() {
    DialogScript dialogs;
    dialogs.EnterText("Level");
    Logged([&] { Command(kAxonNewScene); });
    return m_Engine->m_MapManager->m_CurrentMap->m_FileName;
  }
  // A node of that kind `left` graph units right of the canvas's left edge.
  WorkspaceView::Node* Insert(const char* kind, int left) {
    Canvas().m_OffsetX = -left;
    m_LawMaker->InsertNewNode(kind);
    Canvas().m_OffsetX = 0;
    return dynamic_cast<WorkspaceView::Node*>(Canvas().m_Items.back().get());
  }
  void Save() {
    DialogScript dialogs;
    if (!m_Scene.empty()) dialogs.Press(wxID_OK);  // the scene is not saved with the project
    const std::string log = Logged([&] { Command(kAxonSaveProject); });
    ASSERT_NE(log.find("The project was successfully saved"), std::string::npos) << log;
  }
  // The question of File > Exit, answered with Cancel.
  std::string ExitQuestion() {
    DialogScript dialogs;
    dialogs.Press(wxID_CANCEL);
    Logged([&] { Command(kAxonExit); });
    EXPECT_TRUE(m_Axon->IsShown());
    return dialogs.m_Seen.empty() ? std::string() : dialogs.m_Seen[0].message;
  }
  // Ticks a check box of the World Explorer's page, as a click on it does.
  void Tick(const char* row) {
    Logged([&] { m_Axon->m_Proportions->ChangePropertyValue(row, true); });
  }
  void TickEditOf(const std::string& item) {
    Logged([&] { DoubleClickInWorldTree(*m_Axon, item); });
    Tick(" Edit:");
  }
  wxPoint ScreenPoint(WorkspaceView::Node* node, wxPoint within) {
    return Canvas().View().ToScreen(node->m_Rect.GetPosition() + within);
  }
  void RealClickOn(WorkspaceView::Node* node) {
    Logged([&] { RealClick(&Canvas(), ScreenPoint(node, {75, 45})); });
  }

  LawMaker* m_LawMaker = nullptr;
  WorkspaceView::Node* m_Exe = nullptr;
  WorkspaceView::Node* m_Delay = nullptr;
  std::string m_Scene;  // the new scene, where one is made
};

// The edits, each made by real input on the world flow.
enum class Edit { Drag, PageValue, Cable };
// The roads that change the flow shown or the current flow.
enum class Road { EditAgain, WorldSceneWorld, PaletteInsert, SceneDoubleClick, OpenProject, NewProject, Clear };

std::string Name(Edit edit) {
  switch (edit) {
    case Edit::Drag: return "Drag";
    case Edit::PageValue: return "PageValue";
    case Edit::Cable: return "Cable";
  }
  return "?";
}
std::string Name(Road road) {
  switch (road) {
    case Road::EditAgain: return "EditAgain";
    case Road::WorldSceneWorld: return "WorldSceneWorld";
    case Road::PaletteInsert: return "PaletteInsert";
    case Road::SceneDoubleClick: return "SceneDoubleClick";
    case Road::OpenProject: return "OpenProject";
    case Road::NewProject: return "NewProject";
    case Road::Clear: return "Clear";
  }
  return "?";
}

class EditsOnEveryRoad : public FlowEditing, public testing::WithParamInterface<std::tuple<Road, Edit>> {
 protected:
  void MakeEdit(Edit edit) {
    switch (edit) {
      case Edit::Drag: {
        const wxPoint grab = ScreenPoint(m_Delay, {75, 45});
        Logged([&] { RealDrag(&Canvas(), grab, grab + wxPoint(120, 80)); });
        m_Dropped = m_Delay->m_Rect.GetPosition();
        ASSERT_NE(m_Dropped, wxPoint(m_Flow->FindNode(m_DelayUid)->m_PosX, m_Flow->FindNode(m_DelayUid)->m_PosY));
        break;
      }
      case Edit::PageValue:
        RealClickOn(m_Delay);
        ASSERT_EQ(ToNarrow(NodePage().GetPropertyValueAsString("UID:")), m_DelayUid);
        NodePage().ChangePropertyValue("Comment:", wxString("edited"));
        break;
      case Edit::Cable:
        Logged([&] {
          RealDrag(&Canvas(), PortCentre(Canvas(), m_Exe, true, 0), PortCentre(Canvas(), m_Delay, false, 0));
        });
        ASSERT_EQ(m_Flow->m_Connectors.size(), 1u);
        break;
    }
  }
  bool Holds(FlowSchema& flow, Edit edit) {
    FlowNode* delay = flow.FindNode(m_DelayUid);
    if (!delay) return false;
    switch (edit) {
      case Edit::Drag: return wxPoint(delay->m_PosX, delay->m_PosY) == m_Dropped;
      case Edit::PageValue: return delay->m_Comment == "edited";
      case Edit::Cable:
        return std::any_of(flow.m_Connectors.begin(), flow.m_Connectors.end(), [&](const auto& entry) {
          return entry.second->m_OutNodeUID == m_ExeUid && entry.second->m_InNodeUID == m_DelayUid;
        });
    }
    return false;
  }
  // Open and New Project ask first; Cancel leaves the project as it is.
  void CancelProjectChange(int command, DialogScript::Step answerFirst, const char* caption) {
    DialogScript dialogs;
    dialogs.Then(answerFirst).Press(wxID_CANCEL);
    Logged([&] { Command(command); });
    ASSERT_EQ(dialogs.m_Seen.size(), 2u);
    EXPECT_EQ(dialogs.m_Seen[1].caption, caption);
    EXPECT_EQ(dialogs.m_Seen[1].message.rfind(kWorldFlowLost, 0), 0u) << dialogs.m_Seen[1].message;
    EXPECT_EQ(Project(), "Demo");
  }
  void TakeRoad(Road road) {
    switch (road) {
      case Road::EditAgain: TickEditOf(kWorldEntry); break;
      case Road::WorldSceneWorld: {
        TickEditOf(m_Scene);
        ASSERT_EQ(m_LawMaker->ShownFlow(), Flows().GetFlowByName(m_Scene));
        TickEditOf(kWorldEntry);
        break;
      }
      case Road::PaletteInsert: {
        Logged([&] { DoubleClickInWorldTree(*m_Axon, m_Scene); });
        LawMakerTreeCtrl& palette = *m_LawMaker->m_NodePalette;
        wxTreeItemIdValue cookie;
        wxTreeItemId item = palette.GetFirstChild(palette.m_ProcessItem, cookie);
        while (item.IsOk() && palette.GetItemText(item) != "Switch.vfn") {
          item = palette.GetNextChild(palette.m_ProcessItem, cookie);
        }
        ASSERT_TRUE(item.IsOk());
        Logged([&] { ASSERT_TRUE(RealDoubleClick(palette, item)); });
        ASSERT_EQ(m_Flow->m_Nodes.size(), 3u) << "the node joins the flow on the canvas";
        break;
      }
      case Road::SceneDoubleClick:
        Logged([&] { DoubleClickInWorldTree(*m_Axon, m_Scene); });
        ASSERT_EQ(Flows().m_CurrentFlow, Flows().GetFlowByName(m_Scene));
        break;
      case Road::OpenProject: {
        const std::vector<std::string> names = m_Engine->m_ResourceManager->ProjectFolderNames();
        const int other = static_cast<int>(std::find(names.begin(), names.end(), "Other") - names.begin());
        CancelProjectChange(
            kAxonOpenProject,
            [other](wxDialog* dialog) {
              dynamic_cast<wxSingleChoiceDialog*>(dialog)->SetSelection(other);
              return static_cast<int>(wxID_OK);
            },
            "Open Project");
        break;
      }
      case Road::NewProject:
        CancelProjectChange(
            kAxonNewProject,
            [](wxDialog* dialog) {
              dynamic_cast<wxTextEntryDialog*>(dialog)->SetValue("Third");
              return static_cast<int>(wxID_OK);
            },
            "New Project");
        EXPECT_FALSE(std::filesystem::exists(m_Root.Root() / "Projects/Third"));
        break;
      case Road::Clear: {
        Logged([&] { DoubleClickInWorldTree(*m_Axon, kWorldEntry); });
        DialogScript dialogs;
        dialogs.Press(wxID_CANCEL);  // "Cler the roject scripts?"
        Tick(" Clear:");
        ASSERT_EQ(dialogs.m_Seen.size(), 1u);
        break;
      }
    }
  }

  FlowSchema* m_Flow = nullptr;
  std::string m_ExeUid, m_DelayUid;
  wxPoint m_Dropped;
};

TEST_P(EditsOnEveryRoad, AreSavedOrNamedAtExit) {
  const auto [road, edit] = GetParam();
  m_Flow = Flows().m_WorldFlow;
  m_ExeUid = m_Exe->m_UID;
  m_DelayUid = m_Delay->m_UID;
  if (road == Road::WorldSceneWorld || road == Road::PaletteInsert || road == Road::SceneDoubleClick) {
    m_Scene = NewScene();
  }
  ASSERT_EQ(m_LawMaker->ShownFlow(), m_Flow);
  MakeEdit(edit);
  TakeRoad(road);
  if (HasFatalFailure()) return;
  EXPECT_EQ(m_LawMaker->ShownFlow(), m_Flow);

  const std::string question = ExitQuestion();
  EXPECT_NE(question.find(kWorldFlowLost), std::string::npos) << question;
  Save();
  std::unique_ptr<FlowSchema> saved(SavedFlow(kDemoPackage, kWorldFlowFile));
  ASSERT_NE(saved, nullptr);
  EXPECT_TRUE(Holds(*saved, edit));
  EXPECT_EQ(ExitQuestion().find("Changed and not saved"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Table, EditsOnEveryRoad,
                         testing::Combine(testing::Values(Road::EditAgain, Road::WorldSceneWorld, Road::PaletteInsert,
                                                          Road::SceneDoubleClick, Road::OpenProject, Road::NewProject,
                                                          Road::Clear),
                                          testing::Values(Edit::Drag, Edit::PageValue, Edit::Cable)),
                         [](const testing::TestParamInfo<std::tuple<Road, Edit>>& info) {
                           return Name(std::get<0>(info.param)) + "_" + Name(std::get<1>(info.param));
                         });

// A project change answered with OK: nothing of the project left stays on
// the canvas, the node page, the flow editor's status line or in SkriLink,
// and what is made and saved next belongs to the project opened.
struct ProjectChange {
  const char* name;
  int command;
  const char* project;
};
void PrintTo(const ProjectChange& value, std::ostream* out) { *out << value.name; }

class LeavingTheProject : public FlowEditing, public testing::WithParamInterface<ProjectChange> {};

TEST_P(LeavingTheProject, LeavesNothingOfItEditable) {
  const ProjectChange& change = GetParam();
  FlowSchema* left = Flows().m_WorldFlow;
  const std::string delayUid = m_Delay->m_UID;
  RealClickOn(m_Delay);
  ASSERT_EQ(ToNarrow(m_LawMaker->GetStatusBar()->GetStatusText(0)), delayUid);
  Canvas().m_OffsetX = 40;  // an unsaved change of the view
  ResourceBrowser& browser = *m_Engine->m_ResourceBrowser;
  Logged([&] { browser.ShowResourcePreviews(); });
  ASSERT_FALSE(browser.m_ResourcePreview->m_Items.empty());
  browser.m_ResourcePreview->m_SelectedUID = browser.m_ResourcePreview->m_Items[0]->m_UID;
  browser.ShowSelected("Application.vpk");

  DialogScript dialogs;
  if (change.command == kAxonOpenProject) {
    const std::vector<std::string> names = m_Engine->m_ResourceManager->ProjectFolderNames();
    dialogs.Choose(static_cast<int>(std::find(names.begin(), names.end(), change.project) - names.begin()));
  } else {
    dialogs.EnterText(change.project);
  }
  dialogs.Press(wxID_OK);
  Logged([&] { Command(change.command); });
  ASSERT_EQ(dialogs.m_Seen.size(), 2u);
  EXPECT_EQ(dialogs.m_Seen[1].message.rfind(kWorldFlowLost, 0), 0u) << dialogs.m_Seen[1].message;
  ASSERT_EQ(Project(), change.project);

  EXPECT_NE(m_LawMaker->ShownFlow(), left);
  EXPECT_EQ(m_LawMaker->ShownFlow(), Flows().m_WorldFlow);
  EXPECT_TRUE(Canvas().m_Items.empty());
  EXPECT_EQ(NodePage().GetRoot()->GetChildCount(), 0u);
  EXPECT_EQ(ToNarrow(m_LawMaker->GetStatusBar()->GetStatusText(0)), "");
  m_LawMaker->ShowNodeProportions(delayUid);
  EXPECT_EQ(NodePage().GetRoot()->GetChildCount(), 0u);
  EXPECT_TRUE(browser.m_ResourcePreview->m_Items.empty());
  EXPECT_EQ(browser.m_ResourcePreview->m_SelectedUID, "NULL");
  EXPECT_EQ(ToNarrow(browser.GetStatusBar()->GetStatusText(0)), "");
  // The edits were dropped with the user's word: Exit does not name them.
  EXPECT_EQ(ExitQuestion().find("Changed and not saved"), std::string::npos);

  const std::string uid = Insert("Switch.vfn", 0)->m_UID;
  EXPECT_NE(Flows().m_WorldFlow->FindNode(uid), nullptr);
  const std::string log = Logged([&] { PickFromMenuStrip(*m_LawMaker, 0, 0); });  // File, Save Flow
  EXPECT_NE(log.find("The flowschema was successfully saved"), std::string::npos) << log;
  std::unique_ptr<FlowSchema> saved(
      SavedFlow("../../Projects/" + std::string(change.project) + "/Application/Application.vpk", kWorldFlowFile));
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->m_Nodes.size(), 1u);
  EXPECT_NE(saved->FindNode(uid), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Commands, LeavingTheProject,
                         testing::Values(ProjectChange{"OpenProject", kAxonOpenProject, "Other"},
                                         ProjectChange{"NewProject", kAxonNewProject, "Third"}),
                         [](const testing::TestParamInfo<ProjectChange>& info) {
                           return std::string(info.param.name);
                         });

// With a scene selected in the World Explorer its flow is the current one,
// while the canvas still shows the world flow: Save Flow and a new cable go
// by the canvas. The scene's flow on the canvas keeps the scene saver's answer.
TEST_F(FlowEditing, SaveFlowAndNewCablesGoToTheFlowOnScreen) {
  m_Scene = NewScene();
  Logged([&] { DoubleClickInWorldTree(*m_Axon, m_Scene); });
  FlowSchema* world = Flows().m_WorldFlow;
  FlowSchema* sceneFlow = Flows().GetFlowByName(m_Scene);
  ASSERT_EQ(Flows().m_CurrentFlow, sceneFlow);
  ASSERT_EQ(m_LawMaker->ShownFlow(), world);
  Logged([&] { RealDrag(&Canvas(), PortCentre(Canvas(), m_Exe, true, 0), PortCentre(Canvas(), m_Delay, false, 0)); });
  ASSERT_EQ(world->m_Connectors.size(), 1u);
  EXPECT_TRUE(sceneFlow->m_Connectors.empty());
  const std::string connector = world->m_Connectors.begin()->first;
  const std::string log = Logged([&] { PickFromMenuStrip(*m_LawMaker, 0, 0); });  // File, Save Flow
  EXPECT_NE(log.find("The flowschema was successfully saved: (Name: Application.v_world.v_flow"), std::string::npos)
      << log;
  std::unique_ptr<FlowSchema> saved(SavedFlow(kDemoPackage, kWorldFlowFile));
  ASSERT_NE(saved, nullptr);
  EXPECT_NE(saved->FindConnector(connector), nullptr);

  Tick(" Edit:");
  ASSERT_EQ(m_LawMaker->ShownFlow(), sceneFlow);
  DialogScript dialogs;
  dialogs.Press(wxID_OK);
  const std::string refused = Logged([&] { PickFromMenuStrip(*m_LawMaker, 0, 0); });
  ASSERT_EQ(dialogs.m_Seen.size(), 1u);
  EXPECT_EQ(dialogs.m_Seen[0].message,
            "For sving this '.v_flow' script, use Axon::SceneSaver, that save flow with scene authomticlly;");
  EXPECT_EQ(refused.find("successfully saved"), std::string::npos) << refused;
}

// The first road of a new user, every step a real click: the world opened in
// the World Explorer, " Edit:", a node from the palette dragged on the canvas,
// " Edit:" again, Save Project. The node is saved where it was dropped.
class FirstRoad : public EditorFixture {};

TEST_F(FirstRoad, ANodeDraggedBeforeASecondEditIsSavedWhereItWasDropped) {
  {
    DialogScript dialogs;
    dialogs.EnterText("Demo");
    Logged([&] { Command(kAxonNewProject); });
  }
  // Room for the flow editor beside the World Explorer and the page.
  m_Axon->Maximize();
  for (const char* pane : {"SkriLink", "AnimationTechnology"}) m_Axon->m_Manager.GetPane(pane).Hide();
  m_Axon->m_Manager.GetPane("inst_law_maker").MinSize(wxSize(800, 700));
  m_Axon->m_Manager.Update();
  Logged([] { PumpEvents(300); });
  LawMaker& lawMaker = *m_Engine->m_LawMaker;
  wxWorkspaceView& canvas = *lawMaker.m_WorkspaceView;
  wxPropertyGrid& page = *m_Axon->m_Proportions;
  const auto tickEdit = [&] { RealTick(page, " Edit:"); };

  Logged([&] { ASSERT_TRUE(RealDoubleClick(*m_Axon->m_WorldTree, m_Axon->m_WorldTree->m_RootItem)); });
  Logged(tickEdit);
  FlowSchema* world = m_Engine->m_FlowManager->m_WorldFlow;
  ASSERT_EQ(lawMaker.ShownFlow(), world);
  LawMakerTreeCtrl& palette = *lawMaker.m_NodePalette;
  wxTreeItemIdValue cookie;
  wxTreeItemId exe = palette.GetFirstChild(palette.m_EventsItem, cookie);
  ASSERT_EQ(palette.GetItemText(exe), "OnEXE.vfn");
  Logged([&] { ASSERT_TRUE(RealDoubleClick(palette, exe)); });
  ASSERT_EQ(world->m_Nodes.size(), 1u);
  auto* node = dynamic_cast<WorkspaceView::Node*>(canvas.m_Items.back().get());
  ASSERT_NE(node, nullptr);
  const std::string uid = node->m_UID;
  const wxPoint grab = canvas.View().ToScreen(node->m_Rect.GetPosition() + wxPoint(75, 25));
  Logged([&] { RealDrag(&canvas, grab, grab + wxPoint(200, 150)); });
  const wxPoint dropped = node->m_Rect.GetPosition();
  ASSERT_NE(dropped, wxPoint(world->FindNode(uid)->m_PosX, world->FindNode(uid)->m_PosY)) << "the node moved";
  Logged(tickEdit);
  ASSERT_EQ(lawMaker.ShownFlow(), world);
  EXPECT_EQ(canvas.FindItemByUID(uid)->m_Rect.GetPosition(), dropped);
  const std::string log = Logged([&] { ClickAxonTool(*m_Axon, kAxonSaveProject); });
  ASSERT_NE(log.find("The project was successfully saved"), std::string::npos) << log;
  std::unique_ptr<FlowSchema> saved(SavedFlow(kDemoPackage, kWorldFlowFile));
  ASSERT_NE(saved, nullptr);
  ASSERT_NE(saved->FindNode(uid), nullptr);
  EXPECT_EQ(wxPoint(saved->FindNode(uid)->m_PosX, saved->FindNode(uid)->m_PosY), dropped);
}

// Opened again, the open project keeps its scenes and their flows: opening
// it names no loss, and Exit still names the edit of a scene's flow.
TEST_F(FlowEditing, ReopeningTheProjectKeepsTheEditsOfItsScenesFlows) {
  m_Scene = NewScene();
  TickEditOf(m_Scene);
  FlowSchema* sceneFlow = Flows().GetFlowByName(m_Scene);
  ASSERT_EQ(m_LawMaker->ShownFlow(), sceneFlow);
  Insert("Switch.vfn", 0);
  const std::vector<std::string> names = m_Engine->m_ResourceManager->ProjectFolderNames();
  DialogScript dialogs;
  dialogs.Choose(static_cast<int>(std::find(names.begin(), names.end(), "Demo") - names.begin()));
  Logged([&] { Command(kAxonOpenProject); });
  EXPECT_EQ(dialogs.m_Seen.size(), 1u) << "no question: the world flow is saved";
  ASSERT_EQ(Flows().GetFlowByName(m_Scene), sceneFlow);
  const std::string question = ExitQuestion();
  EXPECT_NE(question.find("Changed and not saved, will be lost: the flow of the scene '" + m_Scene + "'.\n"),
            std::string::npos)
      << question;
}

// Removing a node's cables with Control + right-click on a port takes their
// connectors out of the flow, and a second cable between the same two ports
// makes no second connector; the exit check sees both.
TEST_F(FlowEditing, CablesOnTheCanvasAndConnectorsInTheFlowAgree) {
  FlowSchema& world = *Flows().m_WorldFlow;
  const auto cables = [&] {
    return std::count_if(Canvas().m_Items.begin(), Canvas().m_Items.end(),
                         [](const auto& item) { return dynamic_cast<WorkspaceView::Cable*>(item.get()) != nullptr; });
  };
  for (int twice = 0; twice < 2; ++twice) {
    Logged([&] { RealDrag(&Canvas(), PortCentre(Canvas(), m_Exe, true, 0), PortCentre(Canvas(), m_Delay, false, 0)); });
  }
  EXPECT_EQ(cables(), 1);
  EXPECT_EQ(world.m_Connectors.size(), 1u);
  Save();

  wxUIActionSimulator input;
  input.MouseMove(Canvas().ClientToScreen(PortCentre(Canvas(), m_Delay, false, 0)));
  PumpEvents(60);
  input.KeyDown(WXK_CONTROL);
  input.MouseClick(wxMOUSE_BTN_RIGHT);
  input.KeyUp(WXK_CONTROL);
  Logged([] { PumpEvents(150); });
  EXPECT_EQ(cables(), 0);
  EXPECT_TRUE(world.m_Connectors.empty());
  EXPECT_TRUE(world.FindNode(m_Exe->m_UID)->m_LinkedNodes.empty()) << "the removed connector fires no more";
  EXPECT_NE(ExitQuestion().find(kWorldFlowLost), std::string::npos);
  Save();
  std::unique_ptr<FlowSchema> saved(SavedFlow(kDemoPackage, kWorldFlowFile));
  ASSERT_NE(saved, nullptr);
  EXPECT_TRUE(saved->m_Connectors.empty());
}

}  // namespace
