#include "wxOgre/NativeWindow.h"

#include <iterator>
#include <map>
#include <utility>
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

namespace {

struct Exposed {
  wxWindow* window = nullptr;
  std::function<void()> repaint;
  bool pending = false;  // a call is queued
};

std::map<unsigned long, Exposed>& Watched() {
  static std::map<unsigned long, Exposed> watched;
  return watched;
}

// GDK hands every X event to this filter first; those of the windows it does
// not know it would drop.
GdkFilterReturn OnNativeEvent(GdkXEvent* native, GdkEvent*, gpointer) {
  const XEvent* event = static_cast<const XEvent*>(native);
  if (event->type != Expose) return GDK_FILTER_CONTINUE;
  const unsigned long child = event->xexpose.window;
  const auto watched = Watched().find(child);
  if (watched == Watched().end()) return GDK_FILTER_CONTINUE;
  Exposed& exposed = watched->second;
  if (!exposed.pending) {
    exposed.pending = true;
    exposed.window->CallAfter([child] {
      const auto still = Watched().find(child);
      if (still == Watched().end()) return;
      still->second.pending = false;
      still->second.repaint();
    });
  }
  return GDK_FILTER_REMOVE;
}

}  // namespace

void RepaintOnExposure(wxWindow* window, unsigned long child, std::function<void()> repaint) {
  GdkDisplay* display = gdk_display_get_default();
  if (!window || !child || !display || !GDK_IS_X11_DISPLAY(display)) return;
  static const bool filtering = (gdk_window_add_filter(nullptr, &OnNativeEvent, nullptr), true);
  (void)filtering;
  // Asked on GDK's own connection, so that the events come to the filter.
  XSelectInput(GDK_DISPLAY_XDISPLAY(display), child, ExposureMask);
  Watched()[child] = Exposed{window, std::move(repaint), false};
}

void ForgetExposures(wxWindow* window) {
  for (auto watched = Watched().begin(); watched != Watched().end();) {
    watched = watched->second.window == window ? Watched().erase(watched) : std::next(watched);
  }
}
