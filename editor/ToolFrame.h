#pragma once
// The base of the editor's tool frames (the package browser, the flow editor,
// the animation editor). Each is built like a frame, with its own ids and
// event table, docking manager, menus, tool bar and status line, and then
// docked into the main frame as a pane.
//
// GTK cannot put one top-level frame inside another, so a tool frame is a
// panel: until it is docked it lives in a hidden holder frame of its own; its
// menu bar becomes a strip of menu buttons at its top, whose menus send their
// commands to the tool frame itself, and its status line is a child status bar
// at its bottom, both panes of the frame's own docking manager.
#include <map>
#include <tuple>
#include <vector>
#include <wx/frame.h>
#include <wx/panel.h>

#include "editor/KeptLayoutManager.h"

class wxMenu;
class wxMenuBar;
class wxStatusBar;

namespace Torvane_Labs {

// The docking manager of a tool frame. A tool frame is docked into a column
// of the main frame that can be narrower than the frame was built for: its
// side docks then give way, so that the centre pane keeps a usable share.
class ToolFrameManager : public KeptLayoutManager {
 public:
  // Narrows the side docks (left and right, top and bottom, tool bars aside)
  // until the centre keeps at least `minCentre` pixels, or two thirds of the
  // room when there is less than that.
  // A dock narrowed this way gets its size back once there is room again.
  // Returns whether any dock changed its size.
  bool GiveWayToCentre(const wxSize& room, int minCentre = 320);

 private:
  struct Narrowed {
    int wanted;  // the size the dock had, or that the user gave it
    int given;   // the size it was narrowed to
  };
  std::map<std::tuple<int, int, int>, Narrowed> m_Narrowed;
};

// A side pane's tree or page is never given less room than GTK needs to draw
// it: a scroll bar with no length makes GTK complain. Three rows are the least
// such a control is of use with.
wxSize LeastSideControlSize(const wxWindow* control);
void KeepRows(wxWindow* control);
// A panel squeezed below that keeps its controls at their least size and
// shows what fits of them, instead of asking GTK to draw them into nothing.
void LayOutAtLeastAtMinimum(wxWindow* panel);

class ToolFrame : public wxPanel {
 public:
  ToolFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
            long style);
  ~ToolFrame() override;

  // Frame-like operations for the tool frames' own code.
  // Takes the bar's menus as the frame's own (the bar itself is deleted): a
  // menu that still belongs to a bar cannot be popped up from the strip.
  void SetMenuBar(wxMenuBar* menuBar);
  size_t GetMenuCount() const { return m_Menus.size(); }
  wxMenu* GetMenu(size_t index) const { return index < m_Menus.size() ? m_Menus[index].menu : nullptr; }
  wxString GetMenuTitle(size_t index) const { return index < m_Menus.size() ? m_Menus[index].title : wxString(); }
  wxStatusBar* CreateStatusBar(int fields = 1, long style = wxSTB_DEFAULT_STYLE, wxWindowID id = 0,
                               const wxString& name = "status_line");
  wxStatusBar* GetStatusBar() const { return m_StatusBar; }
  void SetStatusText(const wxString& text, int field = 0);
  void SetTitle(const wxString& title) { m_Title = title; }
  wxString GetTitle() const { return m_Title; }

  // Showing and hiding follow the pane once the frame is docked.
  bool Show(bool show = true) override;

  // Moves the frame into a host window (the main frame), so it can be a pane
  // of the host's docking manager, which then shows and hides it.
  void DockInto(wxWindow* host, KeptLayoutManager& hostManager);
  bool IsDocked() const { return m_Docked; }

  // The menu strip's button of menu `index`, for the frame's users and tests.
  wxWindow* GetMenuButton(size_t index) const;
  // Pops up menu `index` under its strip button, as a click on the button does.
  void PopupStripMenu(size_t index);

  // The frame's docking manager: every pane of the frame belongs to it.
  ToolFrameManager m_Manager;

 protected:
  // The handler that the frame's close box runs (hide, or save and hide).
  virtual void OnCloseFrame() { Show(false); }

 private:
  struct StripMenu {
    wxMenu* menu;
    wxString title;
  };

  void RebuildMenuStrip(const wxColour& background, const wxColour& foreground);
  void DeleteMenus();
  void OnHostPaneClose(wxAuiManagerEvent& event);
  void OnSizeGiveWay(wxSizeEvent& event);

  wxFrame* m_Holder = nullptr;
  std::vector<StripMenu> m_Menus;
  wxPanel* m_MenuStrip = nullptr;
  wxStatusBar* m_StatusBar = nullptr;
  wxString m_Title;
  bool m_Docked = false;
  KeptLayoutManager* m_HostManager = nullptr;  // the host's, once docked
};

}  // namespace Torvane_Labs
