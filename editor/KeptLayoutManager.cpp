#include "editor/KeptLayoutManager.h"

namespace Torvane_Labs {

KeptLayoutManager::KeptLayoutManager(wxWindow* managedWindow, unsigned int flags)
    : wxAuiManager(managedWindow, flags) {
  // The managed window sees these first; its handlers skip the ones they leave.
  Bind(wxEVT_AUI_PANE_MAXIMIZE, &KeptLayoutManager::OnMaximize, this);
  Bind(wxEVT_AUI_PANE_RESTORE, &KeptLayoutManager::OnRestore, this);
  Bind(wxEVT_AUI_PANE_CLOSE, &KeptLayoutManager::OnClose, this);
}

void KeptLayoutManager::OnMaximize(wxAuiManagerEvent& event) {
  event.Skip();
  m_BeforeMaximize.clear();
  for (size_t i = 0; i < m_docks.size(); ++i) {
    const wxAuiDockInfo& dock = m_docks[i];
    m_BeforeMaximize.push_back({dock.dock_direction, dock.dock_layer, dock.dock_row, dock.size});
  }
}

void KeptLayoutManager::RestoreLayout(wxAuiPaneInfo& pane) {
  RestorePane(pane);
  // The next layout files the panes into these docks and keeps their sizes.
  for (const DockSize& kept : m_BeforeMaximize) {
    wxAuiDockInfo* found = nullptr;
    for (size_t i = 0; i < m_docks.size() && !found; ++i) {
      wxAuiDockInfo& dock = m_docks[i];
      if (dock.dock_direction == kept.direction && dock.dock_layer == kept.layer && dock.dock_row == kept.row) {
        found = &dock;
      }
    }
    if (!found) {
      wxAuiDockInfo dock;
      dock.dock_direction = kept.direction;
      dock.dock_layer = kept.layer;
      dock.dock_row = kept.row;
      m_docks.Add(dock);
      found = &m_docks.Last();
    }
    found->size = kept.size;
  }
  m_BeforeMaximize.clear();
}

void KeptLayoutManager::OnRestore(wxAuiManagerEvent& event) {
  // Restored here rather than by the toolkit, which would not keep the sizes.
  event.Veto();
  if (!event.GetPane()) return;
  RestoreLayout(*event.GetPane());
  Update();
}

void KeptLayoutManager::OnClose(wxAuiManagerEvent& event) {
  // Closing a maximised pane restores the others first.
  event.Skip();
  if (event.GetPane() && event.GetPane()->IsMaximized()) RestoreLayout(*event.GetPane());
}

}  // namespace Torvane_Labs
