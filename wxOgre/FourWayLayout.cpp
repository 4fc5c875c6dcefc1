#include "wxOgre/FourWayLayout.h"

#include <algorithm>

namespace FourWayLayout {

wxPoint GridPanes(const wxSize& size, int sash, int border, int ratioX, int ratioY, wxRect panes[4]) {
  const int band = sash + 2 * border;
  const int left = ratioX * (size.x - band) / 10000;
  const int top = ratioY * (size.y - band) / 10000;
  const int right = size.x - band - left;
  const int bottom = size.y - band - top;
  panes[0] = wxRect(0, 0, left, top);
  panes[1] = wxRect(left + band, 0, right, top);
  panes[2] = wxRect(0, top + band, left, bottom);
  panes[3] = wxRect(left + band, top + band, right, bottom);
  return wxPoint(left, top);
}

wxRect ExpandedPane(const wxSize& size, int border) {
  return wxRect(0, 0, size.x - 2 * border, size.y - 2 * border);
}

int DragModeAt(const wxPoint& pointer, const wxPoint& sashPosition, int sash) {
  int mode = kBoth;
  if (pointer.x < sashPosition.x - 5 || pointer.x >= sashPosition.x + sash + 5) mode = kHorizontal;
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
  return (position * 10000 + span - 1) / span;
}

}  // namespace FourWayLayout
