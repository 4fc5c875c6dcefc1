#pragma once
#include <wx/aui/aui.h>
#include <wx/frame.h>
#include <wx/timer.h>

namespace Torvane_Labs {

class GameViewport;

// The player's main frame: one render view and the timer of the game loop.
class Game : public wxFrame {
 public:
  Game(wxWindow* parent, int id, const wxString& title, const wxPoint& pos, const wxSize& size, long style);
  ~Game() override;

  void CreateGameViewport();
  void OnTimer(wxTimerEvent& event);
  void OnExit(wxCloseEvent& event);

  wxAuiManager m_Manager;
  wxTimer* m_Timer = nullptr;
  GameViewport* m_GameViewport = nullptr;

 private:
  wxDECLARE_EVENT_TABLE();
};

constexpr int kGameFrameId = 30;
constexpr int kGameTimer = 6;
// The game loop's period. A timer asked for 0 ms runs as a busy loop on GTK;
// 1 ms is the editor's period as well, so flows run alike in both.
constexpr int kGameLoopMilliseconds = 1;

}  // namespace Torvane_Labs
