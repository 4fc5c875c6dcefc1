// Kept apart from the toolkit's headers: Xlib's macros (None, Bool, Status...)
// clash with them.
#include "tests/views/ScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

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
  static Display* display = XOpenDisplay(nullptr);
  if (!display || width <= 0 || height <= 0) return false;
  const int screen = DefaultScreen(display);
  // A rectangle outside the screen is an X error, which ends a test program.
  if (x < 0 || y < 0 || x + width > DisplayWidth(display, screen) || y + height > DisplayHeight(display, screen)) {
    return false;
  }
  XImage* image = XGetImage(display, RootWindow(display, screen), x, y, width, height, AllPlanes, ZPixmap);
  if (!image) return false;
  const int red = Shift(image->red_mask), green = Shift(image->green_mask), blue = Shift(image->blue_mask);
  pixels.resize(static_cast<size_t>(width) * height);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const unsigned long p = XGetPixel(image, column, row);
      pixels[row * width + column] = (((p & image->red_mask) >> red) & 0xFF) << 16 |
                                     (((p & image->green_mask) >> green) & 0xFF) << 8 |
                                     (((p & image->blue_mask) >> blue) & 0xFF);
    }
  }
  XDestroyImage(image);
  return true;
}
