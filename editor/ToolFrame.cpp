#include "editor/ToolFrame.h"

#include <algorithm>
#include <vector>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>


namespace Torvane_Labs {

namespace {

// Docks in layers from here on hold tool bars, the menu strip and the status
// line, which keep their own sizes.
constexpr int kFirstToolLayer = 10;

}  // namespace

wxSize LeastSideControlSize(const wxWindow* control) { return wxSize(80, 3 * (control->GetCharHeight() + 8)); }

void KeepRows(wxWindow* control) { control->SetMinSize(LeastSideControlSize(control)); }

void LayOutAtLeastAtMinimum(wxWindow* panel) {
  panel->Bind(wxEVT_SIZE, [panel](wxSizeEvent&) {
    wxSizer* sizer = panel->GetSizer();
    if (!sizer) return;
    const wxSize room = panel->GetClientSize();
    const wxSize least = sizer->GetMinSize();
    sizer->SetDimension(wxPoint(0, 0), wxSize(std::max(room.x, least.x), std::max(room.y, least.y)));
  });
}

bool ToolFrameManager::GiveWayToCentre(const wxSize& room, int minCentre) {
  bool changed = false;
  for (bool across : {true, false}) {
    const int length = across ? room.x : room.y;
    if (length <= 0) continue;
    const int keep = std::min(minCentre, length * 2 / 3);
    struct Side {
      wxAuiDockInfo* dock;
      std::tuple<int, int, int> key;
      int wanted;
    };
    std::vector<Side> sides;
    int wanted = 0;
    for (size_t i = 0; i < m_docks.size(); ++i) {
      wxAuiDockInfo& dock = m_docks[i];
      if (dock.toolbar || dock.fixed || dock.dock_layer >= kFirstToolLayer || dock.panes.empty()) continue;
      if (dock.dock_direction == wxAUI_DOCK_CENTER || dock.IsVertical() != across) continue;
      const bool shown = std::any_of(dock.panes.begin(), dock.panes.end(),
                                     [](const wxAuiPaneInfo* pane) { return pane->IsShown(); });
      if (!shown) continue;
      const auto key = std::make_tuple(dock.dock_direction, dock.dock_layer, dock.dock_row);
      auto narrowed = m_Narrowed.find(key);
      // A dock the user resized since wants its new size.
      if (narrowed != m_Narrowed.end() && narrowed->second.given != dock.size) {
        m_Narrowed.erase(narrowed);
        narrowed = m_Narrowed.end();
      }
      const int size = narrowed != m_Narrowed.end() ? narrowed->second.wanted : dock.size;
      sides.push_back({&dock, key, size});
      wanted += size;
    }
    const int allowed = std::max(0, length - keep);
    for (const Side& side : sides) {
      const int before = side.dock->size;
      if (wanted <= allowed) {
        side.dock->size = side.wanted;
        m_Narrowed.erase(side.key);
      } else {
        side.dock->size = std::max(std::max(side.dock->min_size, 1), side.wanted * allowed / wanted);
        m_Narrowed[side.key] = {side.wanted, side.dock->size};
      }
      changed = changed || side.dock->size != before;
    }
  }
  return changed;
}

ToolFrame::ToolFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style)
    : m_Title(title) {
  wxWindow* owner = parent;
  if (!owner) {
    m_Holder = new wxFrame(nullptr, wxID_ANY, title, pos, size == wxDefaultSize ? wxSize(640, 480) : size);
    owner = m_Holder;
  }
  Create(owner, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "frame");
  m_Manager.SetManagedWindow(this);
  Bind(wxEVT_SIZE, &ToolFrame::OnSizeGiveWay, this);
  m_MenuStrip = new wxPanel(this, wxID_ANY);
  m_MenuStrip->SetSizer(new wxBoxSizer(wxHORIZONTAL));
  m_Manager.AddPane(m_MenuStrip, wxAuiPaneInfo()
                                     .Name("menu_strip")
                                     .Top()
                                     .Layer(20)
                                     .CaptionVisible(false)
                                     .Floatable(false)
                                     .Movable(false)
                                     .DockFixed(true)
                                     .PaneBorder(false)
                                     .Hide());
  m_Manager.Update();
  if (m_Holder) {
    // The holder's close box is the tool frame's close box until it docks.
    m_Holder->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
      if (event.CanVeto()) {
        OnCloseFrame();
        event.Veto();
      } else {
        m_Holder->Destroy();
      }
    });
  }
}

ToolFrame::~ToolFrame() {
  m_Manager.UnInit();
  DeleteMenus();
}

void ToolFrame::DeleteMenus() {
  for (StripMenu& entry : m_Menus) delete entry.menu;
  m_Menus.clear();
}

void ToolFrame::SetMenuBar(wxMenuBar* menuBar) {
  DeleteMenus();
  wxColour background, foreground;
  if (menuBar) {
    if (menuBar->UseBackgroundColour()) background = menuBar->GetBackgroundColour();
    if (menuBar->UseForegroundColour()) foreground = menuBar->GetForegroundColour();
    while (menuBar->GetMenuCount() > 0) {
      const wxString title = menuBar->GetMenuLabel(0);
      m_Menus.push_back({menuBar->Remove(0), title});
    }
    delete menuBar;
  }
  RebuildMenuStrip(background, foreground);
}

void ToolFrame::RebuildMenuStrip(const wxColour& background, const wxColour& foreground) {
  m_MenuStrip->DestroyChildren();
  wxSizer* row = m_MenuStrip->GetSizer();
  for (size_t i = 0; i < m_Menus.size(); ++i) {
    auto* button = new wxButton(m_MenuStrip, wxID_ANY, wxMenuItem::GetLabelText(m_Menus[i].title),
                                wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT | wxBORDER_NONE);
    button->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { PopupStripMenu(i); });
    // A menu bar's own colours are the strip's.
    if (background.IsOk()) button->SetBackgroundColour(background);
    if (foreground.IsOk()) button->SetForegroundColour(foreground);
    row->Add(button, 0, wxALL, 1);
  }
  if (background.IsOk()) m_MenuStrip->SetBackgroundColour(background);
  m_MenuStrip->Layout();
  m_Manager.GetPane(m_MenuStrip)
      .Show(!m_Menus.empty())
      .BestSize(m_MenuStrip->GetBestSize())
      .MinSize(m_MenuStrip->GetBestSize());
  m_Manager.Update();
}

void ToolFrame::PopupStripMenu(size_t index) {
  wxWindow* button = GetMenuButton(index);
  wxMenu* menu = GetMenu(index);
  if (!button || !menu) return;
  // The popup's commands reach this window's event table, as a frame's menu
  // commands reach the frame.
  const wxPoint below = ScreenToClient(button->ClientToScreen(wxPoint(0, button->GetSize().y)));
  PopupMenu(menu, below);
}

void ToolFrame::OnSizeGiveWay(wxSizeEvent& event) {
  event.Skip();
  // The docking manager has laid the panes out for the new size already.
  // Only a dock that gave way (or got its room back) needs another layout.
  if (m_Manager.GiveWayToCentre(GetClientSize())) m_Manager.Update();
}

void ToolFrame::OnHostPaneClose(wxAuiManagerEvent& event) {
  if (!event.GetPane() || event.GetPane()->window != this) {
    event.Skip();
    return;
  }
  // The frame decides: it hides itself, after its question when it has one.
  event.Veto();
  OnCloseFrame();
}

wxWindow* ToolFrame::GetMenuButton(size_t index) const {
  const wxWindowList& children = m_MenuStrip->GetChildren();
  return index < children.size() ? children[index] : nullptr;
}

wxStatusBar* ToolFrame::CreateStatusBar(int fields, long style, wxWindowID id, const wxString& name) {
  if (m_StatusBar) return m_StatusBar;
  m_StatusBar = new wxStatusBar(this, id, style & ~wxSTB_SIZEGRIP, name);
  m_StatusBar->SetFieldsCount(fields);
  m_Manager.AddPane(m_StatusBar, wxAuiPaneInfo()
                                     .Name("status_line")
                                     .Bottom()
                                     .Layer(20)
                                     .CaptionVisible(false)
                                     .Floatable(false)
                                     .Movable(false)
                                     .DockFixed(true)
                                     .PaneBorder(false)
                                     .BestSize(m_StatusBar->GetBestSize()));
  m_Manager.Update();
  return m_StatusBar;
}

void ToolFrame::SetStatusText(const wxString& text, int field) {
  if (m_StatusBar) m_StatusBar->SetStatusText(text, field);
}

bool ToolFrame::Show(bool show) {
  if (!m_Docked) {
    if (m_Holder) m_Holder->Show(show);
    return wxPanel::Show(true);
  }
  // Docked: the pane of the main frame shows or hides the tool frame. The
  // docking manager itself shows and hides the window after it has set the
  // pane's state; that call goes straight to the window.
  if (m_HostManager) {
    wxAuiPaneInfo& pane = m_HostManager->GetPane(this);
    if (pane.IsOk() && pane.IsShown() != show) {
      // A maximized pane hides the others: give them back their places and
      // sizes before this one goes.
      if (!show && pane.IsMaximized()) m_HostManager->RestoreLayout(pane);
      pane.Show(show);
      m_HostManager->Update();
      return true;
    }
  }
  return wxPanel::Show(show);
}

void ToolFrame::DockInto(wxWindow* host, KeptLayoutManager& hostManager) {
  if (m_Docked) return;
  Reparent(host);
  m_Docked = true;
  m_HostManager = &hostManager;
  // The pane's close box is the frame's close box now.
  host->Bind(wxEVT_AUI_PANE_CLOSE, &ToolFrame::OnHostPaneClose, this);
  if (m_Holder) {
    m_Holder->Destroy();
    m_Holder = nullptr;
  }
}

}  // namespace Torvane_Labs
