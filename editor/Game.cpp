#include "editor/Game.h"

#include "editor/WxUserPrompt.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/LogManager.h"
#include "engine/Platform.h"

namespace Torvane_Labs {

Game::Game(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
           long style)
    : wxFrame(parent, id, title, pos, size, style) {
  Bind(wxEVT_CLOSE_WINDOW, &Game::OnExit, this, GetId());
}

void Game::OnExit(wxCloseEvent&) {
  if (!AskQuestion(this, "Exit from 'Velmoran Game Engine 2- Game'?", "Exit")) return;
  g_EngineRoot->m_ConfigurationManager->SaveInitiation();
  LogManager* log = g_EngineRoot->m_LogManager;
  log->Log("Initiation was succsessfully saved: (at 'Engine.initiation')", false);
  log->Log("LogHistory preserving: (at 'Engine.loggings')", false);
  log->PreserveLogHistory("../../Engine/Loggings/Engine.loggings");
  Destroy();
  Platform::EndProcess(1);
}

}  // namespace Torvane_Labs
