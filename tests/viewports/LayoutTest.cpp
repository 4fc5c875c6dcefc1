// The splitter's layout arithmetic, without a window.
#include <gtest/gtest.h>

#include "wxOgre/FourWayLayout.h"

using namespace FourWayLayout;

namespace {

struct GridCase {
  wxSize size;
  int sash, border, ratioX, ratioY;
  wxPoint sashPosition;
  wxRect panes[4];
};

TEST(FourWayLayout, GridPanesSplitTheSpanWithoutSashAndBorders) {
  const GridCase cases[] = {
      // Half and half: (1000 - 4) * 5000 / 10000 = 498.
      {{1000, 800}, 4, 0, 5000, 5000, {498, 398},
       {{0, 0, 498, 398}, {502, 0, 498, 398}, {0, 402, 498, 398}, {502, 402, 498, 398}}},
      // A border widens the band between the panes on both sides.
      {{1000, 800}, 4, 2, 5000, 5000, {496, 396},
       {{0, 0, 496, 396}, {504, 0, 496, 396}, {0, 404, 496, 396}, {504, 404, 496, 396}}},
      // Without sashes the panes touch, apart from the borders.
      {{1000, 800}, 0, 1, 2500, 7500, {249, 598},
       {{0, 0, 249, 598}, {251, 0, 749, 598}, {0, 600, 249, 200}, {251, 600, 749, 200}}},
      // Ratio 0: the left and top panes have no size.
      {{300, 200}, 5, 0, 0, 0, {0, 0},
       {{0, 0, 0, 0}, {5, 0, 295, 0}, {0, 5, 0, 195}, {5, 5, 295, 195}}},
      // A splitter laid out narrower and lower than the band: no pane has a
      // size, none a negative one.
      {{3, 0}, 4, 1, 5000, 5000, {0, 0},
       {{0, 0, 0, 0}, {6, 0, 0, 0}, {0, 6, 0, 0}, {6, 6, 0, 0}}},
  };
  for (const GridCase& c : cases) {
    wxRect panes[4];
    EXPECT_EQ(GridPanes(c.size, c.sash, c.border, c.ratioX, c.ratioY, panes), c.sashPosition);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(panes[i], c.panes[i]) << "pane " << i << " of " << c.size.x;
  }
}

TEST(FourWayLayout, ExpandedPaneFillsTheSplitterInsideItsBorder) {
  EXPECT_EQ(ExpandedPane({1000, 800}, 0), wxRect(0, 0, 1000, 800));
  EXPECT_EQ(ExpandedPane({1000, 800}, 3), wxRect(0, 0, 994, 794));
  EXPECT_EQ(ExpandedPane({1, 0}, 3), wxRect(0, 0, 0, 0));
}

TEST(FourWayLayout, DragModeGrabsASashWithinFivePixels) {
  const wxPoint sash(498, 398);
  const struct {
    wxPoint pointer;
    int mode;
  } cases[] = {
      {{495, 100}, kVertical},    // 3 pixels left of the vertical sash band
      {{493, 100}, kVertical},    // 5 pixels left
      {{492, 100}, kNone},        // 6 pixels left
      {{506, 100}, kVertical},    // 4 pixels right of a 4-pixel band
      {{507, 100}, kNone},
      {{100, 401}, kHorizontal},  // inside the horizontal band
      {{100, 407}, kNone},
      {{495, 395}, kBoth},        // 3 pixels from both: the crossing
      {{800, 700}, kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(DragModeAt(c.pointer, sash, 4), c.mode) << c.pointer.x << "," << c.pointer.y;
}

TEST(FourWayLayout, ClampKeepsTheSashInsideAndIgnoresTheBorder) {
  EXPECT_EQ(ClampSash({1200, 300}, {1000, 800}, 4), wxPoint(996, 300));
  EXPECT_EQ(ClampSash({-40, -1}, {1000, 800}, 4), wxPoint(0, 0));
  EXPECT_EQ(ClampSash({500, 900}, {1000, 800}, 0), wxPoint(500, 800));
}

TEST(FourWayLayout, RatioIsACeilingDivisionByTheSpanWithoutTheSash) {
  EXPECT_EQ(RatioOf(498, 1000, 4), 5000);
  EXPECT_EQ(RatioOf(1, 1000, 4), 11);  // 10000 / 996 rounded up
  EXPECT_EQ(RatioOf(0, 1000, 4), 0);
  EXPECT_EQ(RatioOf(996, 1000, 4), 10000);
  EXPECT_EQ(RatioOf(3, 4, 4), 0);  // no span left
  // A released position turns into a ratio that lays the panes out there again.
  wxRect panes[4];
  EXPECT_EQ(GridPanes({1000, 800}, 4, 0, RatioOf(600, 1000, 4), RatioOf(123, 800, 4), panes), wxPoint(600, 123));
}

}  // namespace
