// The main frame's commands: projects and scenes, the simulation, the engine
// loop's timer, the far clip, the player and the exit.
#include <wx/slider.h>
#include <wx/utils.h>

#include "editor/Axon.h"
#include "editor/FramePattern.h"
#include "editor/Sound.h"
#include "editor/WxUserPrompt.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineClock.h"
#include "engine/EngineRoot.h"
#include "engine/LogManager.h"
#include "engine/Platform.h"
#include "engine/WideText.h"
#include "engine/flow/FlowManager.h"

#include <filesystem>

namespace Torvane_Labs {

namespace {

void PlaySwitchSound() { PlaySoundAsync(std::string(kEditorResources) + "Axon/Axon_Swich.wav"); }

}  // namespace

void Axon::SetProjectTitle(std::string name) { SetTitle(ToWide("Axon ( Project: " + name + " )")); }

void Axon::SetCurrentSelection(std::string text) { g_EngineRoot->m_ConfigurationManager->m_WorldSelection = text; }

void Axon::OnNewProject(wxCommandEvent&) {}
void Axon::OnOpenProject(wxCommandEvent&) {}
void Axon::OnSaveProject(wxCommandEvent&) {}
void Axon::OnNewScene(wxCommandEvent&) {}
void Axon::SceneSaver(wxCommandEvent&) {}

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
  m_Timer->Start(1, wxTIMER_CONTINUOUS);
}

void Axon::OnFarClipSlider(wxScrollEvent&) {
  g_EngineRoot->m_ConfigurationManager->m_CameraClipDistance = m_FarClipSlider->GetValue();
}

void Axon::RunExe(wxCommandEvent&) {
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
  if (!AskQuestion(this, "Exit from 'Velmoran Game Engine 2- Editor'?", "Exit")) return;
  g_EngineRoot->m_ConfigurationManager->SaveInitiation();
  LogManager* log = g_EngineRoot->m_LogManager;
  log->Log("Proportions was succsessfully saved: (at 'Game.cfg')", false);
  log->Log("LogHistory preserving: (at '../../Engine/Engine/Loggings/Editor.log')", false);
  log->PreserveLogHistory("../../Engine/Engine/Loggings/Editor.log");
  Destroy();
  Platform::EndProcess(1);
}

}  // namespace Torvane_Labs
