#include "wxOgre/WindowRoom.h"

#include <wx/window.h>

// After the toolkit's headers, whose declarations of GTK's types it matches.
#include <gtk/gtk.h>

namespace {

// The GDK window the widget draws in and its children lie in: its own, or for
// a widget without one (a scrolled window) the toolkit's drawing area in it.
GdkWindow* OwnWindow(wxWindow* window, GtkWidget* widget) {
  return gtk_widget_get_has_window(widget) ? gtk_widget_get_window(widget) : window->GTKGetDrawingWindow();
}

void Follow(wxWindow* window) {
  GtkWidget* widget = window->GetHandle();
  if (!widget || !gtk_widget_get_mapped(widget)) return;
  GdkWindow* own = OwnWindow(window, widget);
  if (!own) return;
  const wxSize size = window->GetSize();
  const bool room = size.x > 0 && size.y > 0;
  // Only the GDK window is hidden: GTK and the toolkit still take the window
  // for shown, so that the docking managers go on laying it out, and its next
  // size with room brings it back. Hidden, it takes its native windows off
  // the screen with it.
  if (room && !gdk_window_is_visible(own)) gdk_window_show(own);
  if (!room && gdk_window_is_visible(own)) gdk_window_hide(own);
}

// GTK shows the window again whenever it maps the widget (its parent shown
// again): with no room it goes again.
void OnMap(GtkWidget*, gpointer window) { Follow(static_cast<wxWindow*>(window)); }

}  // namespace

void FollowRoom(wxWindow* window) {
  GtkWidget* widget = window ? window->GetHandle() : nullptr;
  if (!widget) return;
  static const char* const kWatched = "velmoran-follows-room";
  if (!g_object_get_data(G_OBJECT(widget), kWatched)) {
    g_object_set_data(G_OBJECT(widget), kWatched, window);
    g_signal_connect_after(widget, "map", G_CALLBACK(OnMap), window);
  }
  Follow(window);
}
