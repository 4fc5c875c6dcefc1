#pragma once
#include <wx/treectrl.h>

namespace Torvane_Labs {

// The World Explorer: the current project's world and its scenes.
class wxWorldTreeCtrl : public wxTreeCtrl {
 public:
  wxWorldTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
  void RefreshWorldTree();
};

}  // namespace Torvane_Labs
