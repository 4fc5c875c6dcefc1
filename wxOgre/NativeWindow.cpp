#include "wxOgre/NativeWindow.h"

#include <wx/window.h>

// The few GTK, GDK and GObject calls needed here, declared by hand so that the
// build does not need the GTK development headers.
extern "C" {
void gtk_widget_realize(GtkWidget* widget);
GdkWindow* gtk_widget_get_window(GtkWidget* widget);
unsigned long gdk_x11_window_get_xid(GdkWindow* window);
unsigned long gdk_x11_window_get_type(void);
int g_type_check_instance_is_a(void* instance, unsigned long type);
}

unsigned long NativeWindowId(wxWindow* window) {
  if (!window) return 0;
  GtkWidget* widget = window->m_wxwindow ? window->m_wxwindow : window->m_widget;
  if (!widget) return 0;
  gtk_widget_realize(widget);
  GdkWindow* native = gtk_widget_get_window(widget);
  // Another GDK backend (Wayland) has no X11 id to give.
  if (!native || !g_type_check_instance_is_a(native, gdk_x11_window_get_type())) return 0;
  return gdk_x11_window_get_xid(native);
}
