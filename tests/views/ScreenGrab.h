#pragma once
// Pixels of the X screen, read on a connection of the test's own.
#include <vector>

// The 0xRRGGBB colours of a screen rectangle row by row; false when the
// rectangle is not on the screen or the display cannot be read.
bool GrabScreen(int x, int y, int width, int height, std::vector<unsigned>& pixels);
