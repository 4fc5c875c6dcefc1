#include "wxOgre/NativeWindow.h"

#include <wx/window.h>

// After the toolkit's headers: GDK's X11 header brings Xlib's macros (None,
// Bool, Status) along.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

unsigned long NativeWindowId(wxWindow* window) {
  if (!window) return 0;
  GtkWidget* widget = window->m_wxwindow ? window->m_wxwindow : window->m_widget;
  if (!widget) return 0;
  gtk_widget_realize(widget);
  GdkWindow* native = gtk_widget_get_window(widget);
  // Another GDK backend (Wayland) has no X11 id to give.
  if (!native || !GDK_IS_X11_WINDOW(native)) return 0;
  return gdk_x11_window_get_xid(native);
}
