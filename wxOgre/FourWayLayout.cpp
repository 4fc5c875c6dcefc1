/*
 * Pure arithmetic of a two-by-two splitter. GridPanes turns split ratios in ten-thousandths into
 * pane rectangles and a sash position, and DragModeAt, ClampSash and RatioOf turn a pointer drag
 * back into ratios for GridPanes.
 */
#include "wxOgre/FourWayLayout.h"

#include <algorithm>

namespace FourWayLayout {

wxPoint GridPanes(const wxSize& size, int sash, int border, int ratioX, int ratioY, wxRect panes[4]) {
  const int band = sash + 2 * border;
  // A splitter narrower than its sash band has no room for any pane; the
  // toolkit cannot lay out a window of negative size.
  const int spanX = std::max(0, size.x - band);
  const int spanY = std::max(0, size.y - band);
  // Floor division: spanX 995 at ratio 5000 gives left 497, and right takes the remaining 498.
  const int left = ratioX * spanX / 10000;
  const int top = ratioY * spanY / 10000;
  const int right = spanX - left;
  const int bottom = spanY - top;
  panes[0] = wxRect(0, 0, left, top);
  panes[1] = wxRect(left + band, 0, right, top);
  panes[2] = wxRect(0, top + band, left, bottom);
  panes[3] = wxRect(left + band, top + band, right, bottom);
  return wxPoint(left, top);
}

wxRect ExpandedPane(const wxSize& size, int border) {
  return wxRect(0, 0, std::max(0, size.x - 2 * border), std::max(0, size.y - 2 * border));
}

int DragModeAt(const wxPoint& pointer, const wxPoint& sashPosition, int sash) {
  int mode = kBoth;
  if (pointer.x < sashPosition.x - 5 || pointer.x >= sashPosition.x + sash + 5) mode = kHorizontal;
  // Starting from 12, a pointer off the upright band keeps only 4, and a pointer off the level
  // band then drops 4: 12&~4 is 8, 4&~4 is 0.
  if (pointer.y < sashPosition.y - 5 || pointer.y >= sashPosition.y + sash + 5) mode &= ~kHorizontal;
  return mode;
}

wxPoint ClampSash(wxPoint position, const wxSize& size, int sash) {
  position.x = std::min(std::max(position.x, 0), size.x - sash);
  position.y = std::min(std::max(position.y, 0), size.y - sash);
  return position;
}

int RatioOf(int position, int extent, int sash) {
  const int span = extent - sash;
  if (span <= 0) return 0;
  // Rounds up: position 1 over span 3 gives 3334, which GridPanes' floor division over the same
  // span maps back to 1, where 3333 would give 0.
  return (position * 10000 + span - 1) / span;
}

}  // namespace FourWayLayout
