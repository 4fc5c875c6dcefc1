#pragma once
#include <string>
#include <wx/frame.h>

namespace Torvane_Labs {

// The editor's main frame.
class Axon : public wxFrame {
 public:
  Axon(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
       long style);
  void SetProjectTitle(std::string name);
  void OnExit(wxCommandEvent& event);

 private:
  void OnClose(wxCloseEvent& event);
};

}  // namespace Torvane_Labs
