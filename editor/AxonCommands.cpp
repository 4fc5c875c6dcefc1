// The main frame's commands: projects and scenes, the simulation, the engine
// loop's timer, the far clip, the player and the exit.
#include <wx/propgrid/propgrid.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/slider.h>
#include <wx/textdlg.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "editor/Axon.h"
#include "editor/FramePattern.h"
#include "editor/LawMaker.h"
#include "editor/Sound.h"
#include "editor/ResourceBrowser.h"
#include "editor/SceneSaverForm.h"
#include "editor/WorldTree.h"
#include "editor/WxUserPrompt.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineClock.h"
#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/LogManager.h"
#include "engine/MapManager.h"
#include "engine/Platform.h"
#include "engine/ResourceManager.h"
#include "engine/RuntimeLayout.h"
#include "engine/WideText.h"
#include "engine/flow/FlowManager.h"
#include "engine/flow/FlowSchema.h"
#include "viewports/AxonViewport.h"
#include "wxOgre/control.h"

#include <OgreCamera.h>

#include <filesystem>

namespace Torvane_Labs {

namespace {

void PlaySwitchSound() { PlaySoundAsync(std::string(kEditorResources) + "Axon/Axon_Swich.wav"); }

// The lines in front of a question that name what going on would lose.
std::string WillBeLost(const std::string& createdScenes, const std::string& changedFlows) {
  std::string lines;
  if (!createdScenes.empty()) lines += "Created and not saved, will be lost: " + createdScenes + ".\n";
  if (!changedFlows.empty()) lines += "Changed and not saved, will be lost: " + changedFlows + ".\n";
  return lines;
}

std::string FlowTitle(const FlowSchema& flow) {
  if (&flow == g_EngineRoot->m_FlowManager->m_WorldFlow) return "the world flow";
  const std::string& name = flow.m_BaseName;
  if (FileUtility().GetExtension(name) == "v_scene") return "the flow of the scene '" + name + "'";
  return "the flow '" + name + "'";
}

}  // namespace

void Axon::SetProjectTitle(std::string name) { SetTitle(ToWide("Axon ( Project: " + name + " )")); }

void Axon::SetCurrentSelection(std::string text) {
  g_EngineRoot->m_ConfigurationManager->m_WorldSelection = text;
  SceneSaverForm* saver = g_EngineRoot->m_SceneSaverForm;
  if (saver) {
    saver->m_NameText->Clear();
    saver->m_NameText->WriteText(ToWide(text));
  }
}

void Axon::ShowSelectionProportions(std::string selection) {
  MapManager* maps = g_EngineRoot->m_MapManager;
  FileUtility files;
  if (selection == kWorldEntry) FillWorldProportions(m_Proportions, maps->m_World);
  if (files.GetExtension(selection) == "v_scene") {
    // The double-clicked scene becomes the current one, so that its page, its
    // flow and the scene saver all speak of the same scene.
    const auto scene = maps->m_Scenes.find(selection);
    if (scene != maps->m_Scenes.end()) maps->m_CurrentMap = scene->second;
    FlowManager* flows = g_EngineRoot->m_FlowManager;
    flows->m_CurrentFlow = flows->GetFlowByName(selection);
    FillSceneProportions(m_Proportions, maps->m_CurrentMap);
  }
  m_Manager.Update();
}

void Axon::OnProportionsChanged(wxPropertyGridEvent&) {
  MapManager* maps = g_EngineRoot->m_MapManager;
  const std::string& selection = m_WorldTree->m_Selection;
  FileUtility files;
  if (selection == kWorldEntry) {
    ApplyWorldProportions(m_Proportions, maps->m_World);
  } else if (files.GetExtension(selection) == "v_scene") {
    ApplySceneProportions(m_Proportions, maps->m_CurrentMap);
  }
}

void Axon::OnNewProject(wxCommandEvent&) {
  wxTextEntryDialog dialog(this, wxString(), "Please enter a New Project name", "Project", wxOK | wxCANCEL);
  dialog.Centre(wxBOTH | wxCENTRE_ON_SCREEN);
  if (dialog.ShowModal() != wxID_OK) return;
  const std::string name = ToNarrow(dialog.GetValue());
  if (!ConfirmLeavingProject(false, "Create the project '" + name + "'?", "New Project")) return;
  MapManager* maps = g_EngineRoot->m_MapManager;
  // A refused name (not a plain folder name, or a project that exists) has
  // been reported with its reason; nothing else changes.
  if (!maps->CreateNewProject(name)) return;
  const bool opened = maps->OpenProject(name);
  if (opened) ShowOpenedProject(name);
  RefreshProjectViews();
}

void Axon::OnOpenProject(wxCommandEvent&) {
  // The folder is opened by its own bytes, whatever the list shows of them.
  const std::vector<std::string> folders = g_EngineRoot->m_ResourceManager->ProjectFolderNames();
  if (folders.empty()) {
    ShowMessageBox(nullptr, "Exists not any a project in '../../Projects/' directory", "Message");
    return;
  }
  const int chosen = ChooseFromList(this, "Select Project\tTo Open\n", std::string(), folders);
  if (chosen < 0) return;
  const std::string name = folders[chosen];
  const bool same = name == g_EngineRoot->m_ConfigurationManager->m_CurrentProject;
  if (!ConfirmLeavingProject(same, "Open the project '" + name + "'?", "Open Project")) return;
  // A project that could not be opened has said why; the title keeps naming
  // the project that is still open.
  const bool opened = g_EngineRoot->m_MapManager->OpenProject(name);
  if (opened) ShowOpenedProject(name);
  RefreshProjectViews();
  m_Manager.Update();
}

void Axon::ShowOpenedProject(const std::string& name) {
  SetProjectTitle(name);
  // The selection and the page may speak of a scene of the project before,
  // which the world tree no longer lists.
  SetCurrentSelection("NULL");
  m_WorldTree->m_Selection = "NULL";
  m_Proportions->Clear();
  // A hint that no project is open is wrong now.
  SetStatusText(wxString());
  // Nothing of the project left stays shown, or editable.
  if (LawMaker* lawMaker = g_EngineRoot->m_LawMaker) lawMaker->OpenProjectFlow();
  if (ResourceBrowser* browser = g_EngineRoot->m_ResourceBrowser) browser->ForgetShownResources();
}

void Axon::OnSaveProject(wxCommandEvent&) {
  const std::string project = g_EngineRoot->m_ConfigurationManager->m_CurrentProject;
  // The world flow is saved as the flow editor shows it.
  LawMaker* lawMaker = g_EngineRoot->m_LawMaker;
  FlowSchema* worldFlow = g_EngineRoot->m_FlowManager->m_WorldFlow;
  if (lawMaker) lawMaker->TakeCanvasLayout(worldFlow);
  const bool saved = g_EngineRoot->m_MapManager->SaveProject();
  if (saved && lawMaker) lawMaker->MarkSaved(worldFlow);
  RefreshProjectViews();
  LogManager* log = g_EngineRoot->m_LogManager;
  if (saved) {
    log->Log("Project '" + project + "' was saved", false);
    // The project holds the world and its flow; new scenes go into packages
    // of their own, through Save Scene.
    const std::string unsaved = UnsavedScenesText();
    if (!unsaved.empty()) {
      log->Log("Not saved with the project: " + unsaved + ". Save each with File > Save Scene.", true);
    }
  } else if (!CurrentProjectExists()) {
    log->Log("No project is open: nothing was saved: (at 'Axon::OnSaveProject')", true);
  }
}

void Axon::OnNewScene(wxCommandEvent&) {
  if (!CurrentProjectExists()) {
    g_EngineRoot->m_LogManager->Log("Current Project is NULL;", false);
    SetStatusText("No project is open: create or open a project before making a scene.");
    return;
  }
  wxTextEntryDialog dialog(this, "New Scene Cretor", "Please enter a New Map Name", "Map", wxOK | wxCANCEL);
  dialog.Centre(wxBOTH | wxCENTRE_ON_SCREEN);
  if (dialog.ShowModal() != wxID_OK) return;
  g_EngineRoot->m_MapManager->CreateNewMap(ToNarrow(dialog.GetValue()));
  m_WorldTree->RefreshWorldTree();
  m_Manager.Update();
}

void Axon::SceneSaver(wxCommandEvent&) {
  EngineRoot& root = *g_EngineRoot;
  LogManager* log = root.m_LogManager;
  if (!CurrentProjectExists()) {
    log->Log("Current Project is NULL;", true);
    return;
  }
  const std::string selection = root.m_ConfigurationManager->m_WorldSelection;
  if (FileUtility().GetExtension(selection) != "v_scene") {
    log->Log("Current SceneSelection is: NULL;", true);
    return;
  }
  SceneSaverForm* saver = root.m_SceneSaverForm;
  if (!saver) return;
  saver->m_NameText->Clear();
  saver->m_NameText->WriteText(ToWide(selection));
  ResourceManager* resources = root.m_ResourceManager;
  resources->m_PackageFiles.Clear();
  resources->ScanPackageFiles(kProjectsFolder + root.m_ConfigurationManager->m_CurrentProject);
  saver->m_PackageChoice->Set(resources->m_PackageFiles);
  if (!resources->m_PackageFiles.empty()) saver->m_PackageChoice->SetSelection(0);
  // A scene is saved into a package of the project's own; without one there
  // is nothing to create, and the form says where to add one.
  saver->ShowPackageHint(resources->m_PackageFiles.empty());
  ShowOverMainFrame(saver);
}

bool Axon::CurrentProjectExists() const {
  const std::string& project = g_EngineRoot->m_ConfigurationManager->m_CurrentProject;
  return IsPlainName(project) && FileUtility().Exists(kProjectsFolder + project, false);
}

void Axon::RefreshProjectViews() {
  m_WorldTree->RefreshWorldTree();
  ResourceBrowser* browser = g_EngineRoot->m_ResourceBrowser;
  if (browser) browser->m_PackageExplorer->RefreshPackages();
}

void Axon::RunSimulation(wxCommandEvent&) {
  EngineRoot& root = *g_EngineRoot;
  root.m_Clock->CompileFlowGraph();
  root.m_Clock->m_Running = 1;
  root.m_FlowManager->m_Running = 1;
  root.m_Clock->m_Paused = 0;
  m_Timer->Start(-1, wxTIMER_CONTINUOUS);
  root.m_LogManager->Log("editor simulation was started: (at 'Axon::RunSimulation')", false);
  PlaySwitchSound();
}

void Axon::PauseSimulation(wxCommandEvent&) {
  EngineRoot& root = *g_EngineRoot;
  m_Timer->Stop();
  root.m_Clock->m_Running = 1;
  root.m_FlowManager->m_Running = 1;
  root.m_Clock->m_Paused = 1;
  root.m_LogManager->Log("editor simulation was paused: (at 'Axon::PauseSimulation')", false);
  PlaySwitchSound();
}

void Axon::StopSimulation(wxCommandEvent&) {
  EngineRoot& root = *g_EngineRoot;
  m_Timer->Stop();
  root.m_Clock->m_Running = 0;
  root.m_FlowManager->m_Running = 0;
  root.m_Clock->m_Paused = 0;
  root.m_LogManager->Log("editor simulation was stopped: (at 'Axon::StopSimulation')", false);
  PlaySwitchSound();
}

void Axon::OnTimer(wxTimerEvent&) {
  m_Timer->Stop();
  g_EngineRoot->m_Clock->Tick();
  if (g_EngineRoot->m_ConfigurationManager->m_GraphicsRenderer == "Ogre1") {
    for (AxonViewport* view : m_Viewports) {
      if (view) view->UpdateViewport();
    }
  }
  m_Timer->Start(1, wxTIMER_CONTINUOUS);
}

void Axon::OnFarClipSlider(wxScrollEvent&) {
  ConfigurationManager& configuration = *g_EngineRoot->m_ConfigurationManager;
  configuration.m_CameraClipDistance = m_FarClipSlider->GetValue();
  if (configuration.m_GraphicsRenderer != "Ogre1") return;
  for (AxonViewport* view : m_Viewports) {
    if (view && view->m_OgreControl && view->m_OgreControl->m_Camera) {
      view->m_OgreControl->m_Camera->setFarClipDistance(static_cast<float>(configuration.m_CameraClipDistance));
    }
  }
}

std::string Axon::UnsavedFlowsText(bool worldOnly) const {
  LawMaker* lawMaker = g_EngineRoot->m_LawMaker;
  std::string text;
  if (!lawMaker) return text;
  for (FlowSchema* flow : lawMaker->UnsavedFlows()) {
    if (worldOnly && flow != g_EngineRoot->m_FlowManager->m_WorldFlow) continue;
    text += (text.empty() ? "" : ", ") + FlowTitle(*flow);
  }
  return text;
}

std::string Axon::LeavingLosses(bool reopening) const {
  // Read again, the open project keeps its scenes and their flows.
  if (reopening) return WillBeLost(std::string(), UnsavedFlowsText(true));
  return WillBeLost(UnsavedScenesText(), UnsavedFlowsText(false));
}

bool Axon::ConfirmLeavingProject(bool reopening, const std::string& question, const std::string& caption) {
  const std::string lost = LeavingLosses(reopening);
  return lost.empty() || AskQuestion(this, lost + question, caption);
}

std::string Axon::UnsavedScenesText() const {
  std::string text;
  for (const std::string& scene : g_EngineRoot->m_MapManager->m_UnsavedScenes) {
    text += (text.empty() ? "the scene '" : ", '") + scene + "'";
  }
  return text;
}

void Axon::RunExe(wxCommandEvent&) {
  // The player opens the project that "Engine.initiation" names: make that
  // the one open here.
  g_EngineRoot->m_ConfigurationManager->SaveInitiation();
  // "Game.bat" is a shell script of the working folder that starts the player.
  // It is run by the shell as a file, with an argument list: nothing in it is
  // read as a command line of ours.
  LogManager* log = g_EngineRoot->m_LogManager;
  std::error_code error;
  long pid = 0;
  if (std::filesystem::is_regular_file("Game.bat", error)) {
    const wchar_t* argv[] = {L"/bin/sh", L"Game.bat", nullptr};
    pid = wxExecute(argv, wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER);
  }
  if (pid > 0) {
    log->Log("The Game executable was successfully executed: (Name: QRV.exe, at 'Axon::RunExe')", false);
  } else {
    log->Log("The Game executable could not be executed: (Name: Game.bat, at 'Axon::RunExe')", true);
  }
  PlaySwitchSound();
}

void Axon::OnExit(wxCommandEvent&) {
  // Nothing is saved on the way out: say first what that loses.
  const std::string question = LeavingLosses(false) + "Exit from 'Velmoran Game Engine 2- Editor'?";
  if (!AskQuestion(this, question, "Exit")) return;
  LogManager* log = g_EngineRoot->m_LogManager;
  // A failed save has said so; the success line would contradict it.
  if (g_EngineRoot->m_ConfigurationManager->SaveInitiation()) {
    log->Log("Proportions was succsessfully saved: (at 'Game.cfg')", false);
  }
  log->Log("LogHistory preserving: (at '" + std::string(kEditorLog) + "')", false);
  log->PreserveLogHistory(kEditorLog);
  Destroy();
  Platform::EndProcess(1);
}

}  // namespace Torvane_Labs
