#pragma once
// Pixels of the X screen, read on a connection of the test's own.
#include <string>
#include <vector>

// The 0xRRGGBB colours of a screen rectangle row by row; false when the
// rectangle is not on the screen or the display cannot be read.
bool GrabScreen(int x, int y, int width, int height, std::vector<unsigned>& pixels);

// A dialog window on the screen: its title (WM_NAME, "" for none) as a window
// manager reads it, and its centre.
struct ShownDialog {
  std::string title;
  int centreX = 0, centreY = 0;
};
std::vector<ShownDialog> ShownDialogs();
