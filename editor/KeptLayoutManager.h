#pragma once
#include <vector>
#include <wx/aui/framemanager.h>

namespace Torvane_Labs {

// A docking manager whose maximised pane, once restored, gives every dock back
// the size it had before. The toolkit drops a dock while all its panes are
// hidden and makes it again at its panes' best size, so a maximise and a
// restore undid the user's sash drags.
class KeptLayoutManager : public wxAuiManager {
 public:
  explicit KeptLayoutManager(wxWindow* managedWindow = nullptr, unsigned int flags = wxAUI_MGR_DEFAULT);

  // Restores the maximised `pane` and the docks' sizes from before it was
  // maximised (for a caller that hides the pane itself); the caller updates.
  void RestoreLayout(wxAuiPaneInfo& pane);

 private:
  struct DockSize {
    int direction, layer, row, size;
  };

  void OnMaximize(wxAuiManagerEvent& event);
  void OnRestore(wxAuiManagerEvent& event);
  void OnClose(wxAuiManagerEvent& event);

  std::vector<DockSize> m_BeforeMaximize;
};

}  // namespace Torvane_Labs
