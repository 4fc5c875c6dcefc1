#pragma once
// The native window behind a toolkit window, for libraries that draw into it.
#include <functional>

class wxWindow;

// The X11 id of the window's drawing area, or 0 when it has none. On GTK a
// window is a widget that gets its own native window only when realised and
// asked for one: both are done here, which works while the frame is still
// hidden. GTK must run on its X11 backend (GDK_BACKEND=x11).
unsigned long NativeWindowId(wxWindow* window);


// Calls `repaint` from the event loop whenever a part of `child`, a native
// window inside `window` that the toolkit knows nothing of (OGRE makes its
// own), is uncovered: the X server clears that part, and only whoever draws
// into the child can draw it again. Any number of uncoverings before the
// call make one call. Ends with ForgetExposures(window), which the window's
// owner calls before the child goes.
void RepaintOnExposure(wxWindow* window, unsigned long child, std::function<void()> repaint);
void ForgetExposures(wxWindow* window);
