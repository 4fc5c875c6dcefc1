#include "editor/StartUp.h"

#include "editor/App.h"
#include "editor/Axon.h"
#include "editor/Game.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineClock.h"
#include "engine/EngineRoot.h"
#include "engine/LogManager.h"
#include "engine/MapManager.h"
#include "engine/flow/FlowManager.h"

using namespace Torvane_Labs;

void EditorStartUp(EngineRoot& root, int argc, char** argv) {
  StartToolkit(argc, argv);
  if (!wxTheApp) return;
  LogManager* log = root.m_LogManager;
  log->Log("Velmoran Game Engine Editor: initialization", false);

  // The Axon constructor already asks whether the scene saver exists.
  root.m_SceneSaverForm = nullptr;
  root.m_Axon = new Axon(nullptr, 20, "Axon", wxDefaultPosition, wxDefaultSize,
                         wxDEFAULT_FRAME_STYLE | wxBORDER_SUNKEN);
  log->Log("Axon: working", false);

  root.m_ConfigurationManager->LoadInitiation();
  root.m_ConfigurationManager->AutoOpenCurrentProject();
  root.m_MapManager->LoadProjectWorld();
  root.m_Clock->CompileFlowGraph();
  root.m_Axon->SetProjectTitle(root.m_ConfigurationManager->m_CurrentProject);
  root.m_Axon->Show(true);
  log->Log("Velmoran Game Engine Editor: was successfully initialized", false);

  RunToolkitLoop();
}

void GameStartUp(EngineRoot& root, int argc, char** argv) {
  StartToolkit(argc, argv);
  if (!wxTheApp) return;
  LogManager* log = root.m_LogManager;
  log->Log("Velmoran Game: initialization", false);

  root.m_Game = new Game(nullptr, 30, "Velmoran Game Engine 2.5- Game", wxDefaultPosition, wxDefaultSize,
                         wxDEFAULT_FRAME_STYLE | wxBORDER_SUNKEN);

  root.m_ConfigurationManager->LoadInitiation();
  root.m_ConfigurationManager->AutoOpenCurrentProject();
  root.m_MapManager->LoadProjectWorld();
  root.m_Clock->CompileFlowGraph();

  root.m_Clock->m_Running = 1;
  root.m_FlowManager->m_Running = 1;
  root.m_FlowManager->DispatchEvent("OnEXE.vfn");

  root.m_Game->Show(true);
  log->Log("Velmoran Game: was successfully initialized", false);

  RunToolkitLoop();
}
