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
#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/panel.h>

class wxMenuBar;
class wxStatusBar;

namespace Torvane_Labs {

class ToolFrame : public wxPanel {
 public:
  ToolFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
            long style);
  ~ToolFrame() override;

  // Frame-like operations for the tool frames' own code.
  void SetMenuBar(wxMenuBar* menuBar);
  wxMenuBar* GetMenuBar() const { return m_MenuBar; }
  wxStatusBar* CreateStatusBar(int fields = 1, long style = wxSTB_DEFAULT_STYLE, wxWindowID id = 0,
                               const wxString& name = "status_line");
  wxStatusBar* GetStatusBar() const { return m_StatusBar; }
  void SetStatusText(const wxString& text, int field = 0);
  void SetTitle(const wxString& title) { m_Title = title; }
  wxString GetTitle() const { return m_Title; }

  // Showing and hiding follow the pane once the frame is docked.
  bool Show(bool show = true) override;

  // Moves the frame into a host window (the main frame), so it can be its pane.
  void DockInto(wxWindow* host);
  bool IsDocked() const { return m_Docked; }

  // The menu strip's button of menu `index`, for the frame's users and tests.
  wxWindow* GetMenuButton(size_t index) const;

  // The frame's docking manager: every pane of the frame belongs to it.
  wxAuiManager m_Manager;

 protected:
  // The handler that the frame's close box runs (hide, or save and hide).
  virtual void OnCloseFrame() { Show(false); }

 private:
  void RebuildMenuStrip();
  void OnHostPaneClose(wxAuiManagerEvent& event);

  wxFrame* m_Holder = nullptr;
  wxMenuBar* m_MenuBar = nullptr;
  wxPanel* m_MenuStrip = nullptr;
  wxStatusBar* m_StatusBar = nullptr;
  wxString m_Title;
  bool m_Docked = false;
};

}  // namespace Torvane_Labs
