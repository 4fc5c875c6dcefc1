#include "editor/Axon.h"

#include "editor/WxUserPrompt.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/LogManager.h"
#include "engine/Platform.h"
#include "engine/WideText.h"

namespace Torvane_Labs {

Axon::Axon(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
           long style)
    : wxFrame(parent, id, title, pos, size, style) {
  SetProjectTitle(g_EngineRoot->m_ConfigurationManager->m_CurrentProject);
  Bind(wxEVT_CLOSE_WINDOW, &Axon::OnClose, this, GetId());
}

void Axon::SetProjectTitle(std::string name) { SetTitle(ToWide("Axon ( Project: " + name + " )")); }

void Axon::OnClose(wxCloseEvent&) {
  wxCommandEvent exit;
  OnExit(exit);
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
