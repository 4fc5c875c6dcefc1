#pragma once
// The arithmetic of the four-way splitter, free of any window, so that its
// layout rules can be checked without a display. Sizes are the splitter's full
// size; `sash` is the sash width (0 without sashes), `border` the border width.
#include <wx/gdicmn.h>

namespace FourWayLayout {

// Which sash the pointer is on: 0 none, 4 (wxHORIZONTAL) the horizontal sash,
// 8 (wxVERTICAL) the vertical sash, 12 both, at the crossing.
enum DragMode { kNone = 0, kHorizontal = 4, kVertical = 8, kBoth = 12 };

// The four panes (top-left, top-right, bottom-left, bottom-right) for split
// ratios in ten-thousandths; returns the sash position (left, top). A
// splitter smaller than the band between the panes gives them no size.
wxPoint GridPanes(const wxSize& size, int sash, int border, int ratioX, int ratioY, wxRect panes[4]);

// The rectangle of an expanded pane.
wxRect ExpandedPane(const wxSize& size, int border);

// The sash under the pointer, within 5 pixels on either side of a sash band.
int DragModeAt(const wxPoint& pointer, const wxPoint& sashPosition, int sash);

// A sash position kept inside the splitter (the border is not counted).
wxPoint ClampSash(wxPoint position, const wxSize& size, int sash);

// The split ratio of a sash position: a ceiling division by the span without
// the sash; 0 when there is no span.
int RatioOf(int position, int extent, int sash);

}  // namespace FourWayLayout
