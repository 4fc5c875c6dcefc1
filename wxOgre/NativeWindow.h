#pragma once
// The native window behind a toolkit window, for libraries that draw into it.
class wxWindow;

// The X11 id of the window's drawing area, or 0 when it has none. On GTK a
// window is a widget that gets its own native window only when realised and
// asked for one: both are done here, which works while the frame is still
// hidden. GTK must run on its X11 backend (GDK_BACKEND=x11).
unsigned long NativeWindowId(wxWindow* window);

