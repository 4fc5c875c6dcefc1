#pragma once
#include <wx/frame.h>

namespace Torvane_Labs {

// The player's main frame.
class Game : public wxFrame {
 public:
  Game(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
       long style);
  void OnExit(wxCloseEvent& event);
};

}  // namespace Torvane_Labs
