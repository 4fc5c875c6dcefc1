#include "editor/WorldTree.h"

namespace Torvane_Labs {

wxWorldTreeCtrl::wxWorldTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                 long style)
    : wxTreeCtrl(parent, id, pos, size, style) {}

void wxWorldTreeCtrl::RefreshWorldTree() {}

}  // namespace Torvane_Labs
