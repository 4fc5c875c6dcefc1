#pragma once
// Input that goes the way a user's does: real pointer moves, clicks and key
// presses through the X server (XTest), so focus, popups and the menu strip in
// front of a handler are part of what a test shows.
#include <vector>
#include <wx/app.h>
#include <wx/aui/aui.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include "editor/ToolFrame.h"
#include "tests/support/GuiUtil.h"

// Moves the pointer to `at` in `window`'s client coordinates and clicks.
inline void RealClick(wxWindow* window, wxPoint at, int button = wxMOUSE_BTN_LEFT) {
  wxUIActionSimulator input;
  input.MouseMove(window->ClientToScreen(at));
  PumpEvents(60);
  input.MouseClick(button);
  PumpEvents(120);
}

// A throw of the mouse, as a hand faster than the program makes it: press at
// `from` (client coordinates of `window`), then the moves along `path` and
// the release at its last point, all sent to the X server at once.
void ThrowPointer(wxWindow* window, wxPoint from, const std::vector<wxPoint>& path);

// Presses the left button at `from` and lets it go at `to`, moving the
// pointer in steps, as a hand does (client coordinates of `window`).
inline void RealDrag(wxWindow* window, wxPoint from, wxPoint to) {
  wxUIActionSimulator input;
  input.MouseMove(window->ClientToScreen(from));
  PumpEvents(60);
  input.MouseDown();
  PumpEvents(120);
  for (int step = 1; step <= 4; ++step) {
    input.MouseMove(window->ClientToScreen(from + wxPoint((to.x - from.x) * step / 4, (to.y - from.y) * step / 4)));
    PumpEvents(60);
  }
  input.MouseUp();
  PumpEvents(120);
}

// Drags the sash between the left or right dock that holds `pane` and the
// centre sideways by `by` pixels, as a hand does.
inline void RealDragDockSash(wxAuiManager& manager, const char* pane, int by) {
  const wxAuiPaneInfo& info = manager.GetPane(pane);
  wxAuiDockArt* art = manager.GetArtProvider();
  const int beside = art->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE) + art->GetMetric(wxAUI_DOCKART_SASH_SIZE) / 2;
  const wxRect& rect = info.rect;
  const int x = info.dock_direction == wxAUI_DOCK_LEFT ? rect.GetRight() + 1 + beside : rect.x - 1 - beside;
  const wxPoint sash(x, rect.y + rect.height / 2);
  RealDrag(manager.GetManagedWindow(), sash, sash + wxPoint(by, 0));
}

// The buttons of a docked pane's caption, counted from its right end.
enum class PaneButton { Close = 0, MaximizeRestore = 1 };

// Clicks a button of the caption of `pane` (docked, with a caption) as the
// user does. The buttons stand at the caption's right end, each as wide as
// the art's button size, with a gap of 3 pixels after the last. A maximised
// pane's restore button is where its maximise button was: the click waits
// out the double-click time after it, as a hand does.
inline void RealClickPaneButton(wxAuiManager& manager, const char* pane, PaneButton button) {
  const wxRect window = manager.GetPane(pane).rect;
  wxAuiDockArt* art = manager.GetArtProvider();
  const int size = art->GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE);
  const int caption = art->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
  const int right = window.GetRight() - 3 - static_cast<int>(button) * size;
  RealClick(manager.GetManagedWindow(), wxPoint(right - size / 2, window.y - caption / 2));
  PumpEvents(500);
}

inline void RealClickCentre(wxWindow* window) {
  const wxSize size = window->GetClientSize();
  RealClick(window, wxPoint(size.x / 2, size.y / 2));
}

// Presses one key, with the given modifiers, into whatever has the focus.
inline void RealKey(int key, int modifiers = wxMOD_NONE) {
  wxUIActionSimulator input;
  input.Char(key, modifiers);
  PumpEvents(120);
}

// Clicks the strip button of menu `menu` of a tool frame, then picks item
// `item` of the popup with the keyboard, as a user does. The keys are sent
// once the popup runs (its own event loop), from a timer started by the
// click itself.
inline void PickFromMenuStrip(Torvane_Labs::ToolFrame& frame, size_t menu, size_t item) {
  wxWindow* button = frame.GetMenuButton(menu);
  wxMenu* popup = frame.GetMenu(menu);
  if (!button || !popup) return;
  // The keyboard passes over separators and disabled items.
  int downs = 1;
  for (size_t i = 0; i < item && i < popup->GetMenuItemCount(); ++i) {
    const wxMenuItem* entry = popup->FindItemByPosition(i);
    if (!entry->IsSeparator() && entry->IsEnabled()) ++downs;
  }
  wxTimer keys;
  keys.Bind(wxEVT_TIMER, [downs](wxTimerEvent&) {
    wxUIActionSimulator input;
    for (int i = 0; i < downs; ++i) input.Char(WXK_DOWN);
    input.Char(WXK_RETURN);
  });
  auto arm = [&keys](wxCommandEvent& event) {
    keys.StartOnce(250);
    event.Skip();
  };
  // Bound last, so it runs before the strip's own handler opens the popup.
  button->Bind(wxEVT_BUTTON, arm);
  RealClickCentre(button);
  PumpEvents(400);
  button->Unbind(wxEVT_BUTTON, arm);
}
