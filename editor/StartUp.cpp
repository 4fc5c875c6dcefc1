/*
 * Starts either the editor or the game player on top of the toolkit, and keeps every window it
 * creates in the engine root's fields. Each entry point starts the toolkit and returns at once
 * when no application object results. Otherwise its steps run inside StartUpSteps, which turns a
 * thrown std::exception into the root's FailStart and then skips the event loop. The editor builds
 * and docks its main frame and tool frames before loading the project and refreshing the views.
 * The game builds one frame, loads the same project data, sets the clock and flow manager running
 * and dispatches the start flow event.
 */
#include "editor/StartUp.h"

#include <functional>
#include <stdexcept>

#include "editor/App.h"
#include "editor/Axon.h"
#include "editor/Game.h"
#include "editor/SceneSaverForm.h"
#include "editor/Splash.h"
#include "editor/ToolFrames.h"
#include "editor/WorldTree.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineClock.h"
#include "engine/EngineRoot.h"
#include "engine/LogManager.h"
#include "engine/MapManager.h"
#include "engine/flow/FlowKinds.h"
#include "engine/flow/FlowManager.h"

using namespace Torvane_Labs;

namespace {

// Builds a top-level frame with no parent at the default position and size. The log line is
// written only after the constructor has returned, so a constructor that throws leaves no
// "working" line.
template <typename Frame>
Frame* CreateFrame(LogManager* log, int id, const char* title, long style, const char* logLine) {
  auto* frame = new Frame(nullptr, id, title, wxDefaultPosition, wxDefaultSize, style);
  log->Log(logLine, false);
  return frame;
}

// Runs the steps of a windowed start-up; a library's failure among them
// (a folder or file that cannot be used) ends the start-up with a box that
// says what was refused. False then.
bool StartUpSteps(EngineRoot& root, int argc, char** argv, const std::function<void()>& steps) {
  // Only exceptions derived from std::exception are caught here; any other thrown type passes
  // through to the caller.
  try {
    steps();
    return true;
  } catch (const std::exception& failure) {
    root.FailStart(failure.what(), argc, argv);
    return false;
  }
}

}  // namespace

void EditorStartUp(EngineRoot& root, int argc, char** argv) {
  StartToolkit(argc, argv);
  // When the toolkit gives no application object, nothing is built and the event loop never runs.
  if (!wxTheApp) return;
  LogManager* log = root.m_LogManager;
  const bool started = StartUpSteps(root, argc, argv, [&] {
    // The splash appears only when m_EditorExtras is exactly 1.
    if (root.m_ConfigurationManager->m_EditorExtras == 1) ShowEditorSplash();
    log->Log("Velmoran Game Engine Editor: initialization", false);

    // The Axon constructor already asks whether the scene saver exists.
    root.m_SceneSaverForm = nullptr;
    // The main frame is created before the tool frames, which are docked into it once all of them
    // exist.
    root.m_Axon = CreateFrame<Axon>(log, 20, "Axon", wxDEFAULT_FRAME_STYLE | wxBORDER_SUNKEN, "Axon: working");
    root.m_SceneSaverForm =
        CreateFrame<SceneSaverForm>(log, 201, "SceneSaver", wxBORDER_SUNKEN | wxSTAY_ON_TOP, "SceneSaver: working");
    root.m_ResourceBrowser =
        CreateFrame<ResourceBrowser>(log, 401, "SkriLink", wxDEFAULT_FRAME_STYLE | wxSTAY_ON_TOP, "SkriLink: working");
    root.m_LawMaker =
        CreateFrame<LawMaker>(log, 50, "LawMaker", wxDEFAULT_FRAME_STYLE | wxSTAY_ON_TOP, "LawMaker: working");
    root.m_AnimationTechnologyEditorForm = CreateFrame<AnimationTechnologyEditorForm>(
        log, 60, "AnimationTechnology", wxDEFAULT_FRAME_STYLE | wxSTAY_ON_TOP, "AnimationTechnology: working");
    // Docking runs only after all four tool frames are stored in the root.
    root.m_Axon->DockToolFrames();
    // The windows of the package browser's "Import" and "New" commands.
    CreatePackageWindows();

    // The configuration is read before the project it names is opened. The world is loaded before
    // the trees that list its scenes and packages are refreshed and before the flow graph is
    // compiled.
    root.m_ConfigurationManager->LoadInitiation();
    root.m_ConfigurationManager->AutoOpenCurrentProject();
    root.m_MapManager->LoadProjectWorld();
    root.m_Axon->m_WorldTree->RefreshWorldTree();
    root.m_ResourceBrowser->m_PackageExplorer->RefreshPackages();
    root.m_Clock->CompileFlowGraph();
    root.m_Axon->SetProjectTitle(root.m_ConfigurationManager->m_CurrentProject);
    // The main frame is shown last, so a failure in any earlier step leaves it hidden.
    root.m_Axon->Show(true);
    log->Log("Velmoran Game Engine Editor: was successfully initialized", false);
  });
  // The loop runs only when every step finished; the function returns when the loop ends.
  if (started) RunToolkitLoop();
}

void GameStartUp(EngineRoot& root, int argc, char** argv) {
  StartToolkit(argc, argv);
  if (!wxTheApp) return;
  LogManager* log = root.m_LogManager;
  const bool started = StartUpSteps(root, argc, argv, [&] {
    ShowGameSplash();
    log->Log("Velmoran Game: initialization", false);

    root.m_Game = new Game(nullptr, 30, "Velmoran Game Engine 2.5- Game", wxDefaultPosition, wxDefaultSize,
                           wxDEFAULT_FRAME_STYLE | wxBORDER_SUNKEN);

    root.m_ConfigurationManager->LoadInitiation();
    root.m_ConfigurationManager->AutoOpenCurrentProject();
    root.m_MapManager->LoadProjectWorld();
    root.m_Clock->CompileFlowGraph();

    // Both running flags are set after the flow graph is compiled and before the start event is
    // dispatched.
    root.m_Clock->m_Running = 1;
    root.m_FlowManager->m_Running = 1;
    root.m_FlowManager->DispatchEvent(FlowKind::kOnEXE);

    root.m_Game->Show(true);
    log->Log("Velmoran Game: was successfully initialized", false);
  });
  if (started) RunToolkitLoop();
}
