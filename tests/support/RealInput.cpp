#include "tests/support/RealInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

void ThrowPointer(wxWindow* window, wxPoint from, const std::vector<wxPoint>& path) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  auto moveTo = [&](wxPoint client) {
    const wxPoint at = window->ClientToScreen(client);
    XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
  };
  moveTo(from);
  XSync(display, False);
  PumpEvents(80);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XSync(display, False);
  PumpEvents(80);
  // Everything after the press reaches the server before the program has
  // handled any of it.
  for (const wxPoint& point : path) moveTo(point);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XSync(display, False);
  XCloseDisplay(display);
  PumpEvents(250);
}
