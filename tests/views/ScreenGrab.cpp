// Kept apart from the toolkit's headers: Xlib's macros (None, Bool, Status...)
// clash with them.
#include "tests/views/ScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

// Opens one X connection on the first call, from the DISPLAY environment variable, and keeps it
// for the rest of the process; it stays null when no display can be opened, and both readers below
// then give up.
Display* TestDisplay() {
  static Display* display = XOpenDisplay(nullptr);
  return display;
}

// Counts the zero bits below a channel mask's lowest set bit, which is how far a pixel must be
// shifted right to bring that channel down to bit 0; for example 0x00FF00 gives 8, and a zero mask
// gives 0.
int Shift(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

bool GrabScreen(int x, int y, int width, int height, std::vector<unsigned>& pixels) {
  Display* display = TestDisplay();
  if (!display || width <= 0 || height <= 0) return false;
  const int screen = DefaultScreen(display);
  // A rectangle outside the screen is an X error, which ends a test program.
  if (x < 0 || y < 0 || x + width > DisplayWidth(display, screen) || y + height > DisplayHeight(display, screen)) {
    return false;
  }
  // Reads from the root window, so the pixels are whatever the screen shows in that rectangle,
  // from any client.
  XImage* image = XGetImage(display, RootWindow(display, screen), x, y, width, height, AllPlanes, ZPixmap);
  if (!image) return false;
  const int red = Shift(image->red_mask), green = Shift(image->green_mask), blue = Shift(image->blue_mask);
  pixels.resize(static_cast<size_t>(width) * height);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const unsigned long p = XGetPixel(image, column, row);
      // Each channel is masked, shifted down, cut to 8 bits and packed as 0xRRGGBB, row by row;
      // with masks 0xFF0000, 0x00FF00 and 0x0000FF, a pixel 0xC82828 comes out unchanged.
      pixels[row * width + column] = (((p & image->red_mask) >> red) & 0xFF) << 16 |
                                     (((p & image->green_mask) >> green) & 0xFF) << 8 |
                                     (((p & image->blue_mask) >> blue) & 0xFF);
    }
  }
  XDestroyImage(image);
  return true;
}

// Walks the root's direct children and keeps those that are viewable and list the dialog type in
// _NET_WM_WINDOW_TYPE; a failed tree query gives an empty list.
std::vector<ShownDialog> ShownDialogs() {
  std::vector<ShownDialog> titles;
  Display* display = TestDisplay();
  if (!display) return titles;
  const Atom typeAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  const Atom dialogAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  Window root = DefaultRootWindow(display), parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return titles;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool dialog = false;
    // Asks for at most 8 atoms; a window without the property, or one that cannot be read, counts
    // as no dialog.
    if (XGetWindowProperty(display, children[i], typeAtom, 0, 8, False, XA_ATOM, &actual, &format, &items, &after,
                           &data) == Success &&
        data) {
      const Atom* types = reinterpret_cast<const Atom*>(data);
      for (unsigned long k = 0; k < items; ++k) dialog = dialog || types[k] == dialogAtom;
      XFree(data);
    }
    if (!dialog) continue;
    char* name = nullptr;
    // With no WM_NAME the name stays null and the title becomes "".
    XFetchName(display, children[i], &name);
    ShownDialog shown;
    shown.title = name ? name : "";
    // The attributes are relative to the parent, here the root, so the centre is in screen
    // coordinates, as the input simulator needs.
    shown.centreX = attributes.x + attributes.width / 2;
    shown.centreY = attributes.y + attributes.height / 2;
    titles.push_back(shown);
    if (name) XFree(name);
  }
  if (children) XFree(children);
  return titles;
}
