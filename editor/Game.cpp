/*
 * A game window with one centre pane, the game viewport, and a timer that drives the engine clock.
 * The constructor sets up the pane manager, sizes and centres the frame while it is hidden, makes
 * the viewport and then starts the timer. Each timer event stops the timer, ticks the clock once
 * and starts it again. Closing asks first, then saves the initiation, preserves the log and ends
 * the process.
 */
#include "editor/Game.h"

#include <wx/image.h>

#include "editor/WxUserPrompt.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineClock.h"
#include "engine/EngineRoot.h"
#include "engine/LogManager.h"
#include "engine/Platform.h"
#include "engine/RuntimeLayout.h"
#include "workspace/WorkspaceHost.h"
#include "viewports/GameViewport.h"

namespace Torvane_Labs {

// Timer events with the id kGameTimer go to OnTimer.
wxBEGIN_EVENT_TABLE(Game, wxFrame)
  EVT_TIMER(kGameTimer, Game::OnTimer)
wxEND_EVENT_TABLE()

Game::Game(wxWindow* parent, int id, const wxString& title, const wxPoint& pos, const wxSize& size, long)
    : wxFrame(parent, id, title, pos, size, wxDEFAULT_FRAME_STYLE, "frame"), m_Manager(nullptr, wxAUI_MGR_DEFAULT) {
  // Close events for the id kGameFrameId go to OnExit, which can refuse the close.
  Connect(kGameFrameId, wxEVT_CLOSE_WINDOW, wxCloseEventHandler(Game::OnExit));
  m_Manager.SetManagedWindow(this);
  m_Manager.Update();
  Show(false);
  SetSize(wxDefaultCoord, wxDefaultCoord, 640, 480);
  Centre(wxBOTH | wxCENTRE_ON_SCREEN);
  m_Manager.Update();
  WorkspaceView::EnsureImageHandlers();
  CreateGameViewport();
  // The frame owns the timer and deletes it in its destructor.
  m_Timer = new wxTimer(this, kGameTimer);
  m_Timer->Start(kGameLoopMilliseconds, wxTIMER_CONTINUOUS);
}

Game::~Game() {
  delete m_Timer;
  m_Timer = nullptr;
  // The pane manager lets go of the frame after the timer is gone.
  m_Manager.UnInit();
}

void Game::CreateGameViewport() {
  m_GameViewport = new GameViewport("Render Window", this, -1, -1);
  m_Manager.AddPane(m_GameViewport, wxAuiPaneInfo()
                              .Name("GameViewport")
                              .Caption("Render Window")
                              .Show()
                              .CentrePane()
                              .PaneBorder(true)
                              .Resizable(true)
                              .CloseButton(true)
                              .MaximizeButton(false)
                              .DestroyOnClose(false));
  m_Manager.Update();
}

void Game::OnTimer(wxTimerEvent&) {
  // Stopped during the tick, so no new timer event arrives before the tick ends; it restarts with
  // the same period.
  m_Timer->Stop();
  g_EngineRoot->m_Clock->Tick();
  m_Timer->Start(kGameLoopMilliseconds, wxTIMER_CONTINUOUS);
}

void Game::OnExit(wxCloseEvent&) {
  if (!AskQuestion(this, "Exit from 'Velmoran Game Engine 2- Game'?", "Exit")) return;
  LogManager* log = g_EngineRoot->m_LogManager;
  // A failed save has said so; the success line would contradict it.
  if (g_EngineRoot->m_ConfigurationManager->SaveInitiation()) {
    log->Log("Initiation was succsessfully saved: (at '" + std::string(kInitiationFile) + "')", false);
  }
  log->Log("LogHistory preserving: (at 'Engine.loggings')", false);
  log->PreserveLogHistory(kEngineLog);
  // The timer stops before the frame is destroyed, so no tick runs while the frame is torn down.
  m_Timer->Stop();
  Destroy();
  Platform::EndProcess(1);
}

}  // namespace Torvane_Labs
