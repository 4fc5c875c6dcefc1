// The editor views' arithmetic and the grid's line intensities, without a window.
#include <gtest/gtest.h>

#include "engine/ConfigurationManager.h"
#include "viewports/Grid.h"
#include "viewports/ViewMath.h"

using namespace Torvane_Labs;

namespace {

TEST(ViewMath, CamerasLookAtTheOriginFromTheirSides) {
  const struct {
    ViewOrigin origin;
    double distance;
    CameraPlacement placement[4];
  } cases[] = {
      {{0, 0, 0}, 30,
       {{0, 30, 1, true, false}, {-30, 0, 0, true, false}, {0, 30, 30, false, true}, {0, 0, 30, true, false}}},
      {{10.5, -2, 4}, 12,
       {{10.5, 10, 5, true, false}, {-1.5, -2, 4, true, false}, {10.5, 10, 16, false, true},
        {10.5, -2, 16, true, false}}},
  };
  for (const auto& c : cases) {
    for (int pane = 0; pane < 4; ++pane) {
      const CameraPlacement p = ViewCameraPlacement(pane, c.origin, c.distance);
      const CameraPlacement& want = c.placement[pane];
      EXPECT_DOUBLE_EQ(p.x, want.x) << kViewNames[pane];
      EXPECT_DOUBLE_EQ(p.y, want.y) << kViewNames[pane];
      EXPECT_DOUBLE_EQ(p.z, want.z) << kViewNames[pane];
      EXPECT_EQ(p.wireframe, want.wireframe) << kViewNames[pane];
      EXPECT_EQ(p.perspective, want.perspective) << kViewNames[pane];
    }
  }
}

TEST(ViewMath, MaximiseExpandsTogglesOrLeavesAnotherPaneAlone) {
  EXPECT_EQ(ViewPaneIndex("Side"), 1);
  EXPECT_EQ(ViewPaneIndex("Face"), 3);
  EXPECT_EQ(ViewPaneIndex("Back"), -1);
  EXPECT_EQ(MaximisedPane(-1, 1), 1);   // nothing expanded: Side fills the splitter
  EXPECT_EQ(MaximisedPane(1, 1), -1);   // again: all four
  EXPECT_EQ(MaximisedPane(1, 0), 1);    // Top while Side is expanded: no change
  EXPECT_EQ(MaximisedPane(-1, -1), -1); // a name outside the four
}

TEST(ViewMath, ViewportToolCyclesThroughThePanesAndAllFour) {
  int pane = 2;
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) seen.push_back(pane = NextCycledPane(pane));
  EXPECT_EQ(seen, (std::vector<int>{3, -1, 0, 1, 2}));
  EXPECT_EQ(NextCycledPane(7), 7);
}

TEST(ViewMath, WheelAndKeysChangeTheZoom) {
  EXPECT_DOUBLE_EQ(WheelZoom(100, 120), 94);
  EXPECT_DOUBLE_EQ(WheelZoom(100, -240), 112);
  // Held Q takes 2 % per poll, E adds 2 %; the line shows the whole part.
  double zoom = 100;
  zoom = KeyZoom(zoom, -1);
  EXPECT_NEAR(zoom, 98, 1e-6);
  EXPECT_GT(zoom, 98);  // 0.02 is a single-precision constant, a little under 0.02
  zoom = KeyZoom(zoom, -1);
  EXPECT_NEAR(zoom, 96.04, 1e-6);
  EXPECT_NEAR(KeyZoom(50, +1), 51, 1e-6);
  EXPECT_EQ(StatisticsLine(1500.25, 59.5f, 4004, 1, zoom),
            "En.FPS:1500.25 ; FPS:59.5 ; Faces:4004 ; Batches:1 ; Zoom:96");
  EXPECT_EQ(StatisticsLine(0, 0, 0, 0, -3.9), "En.FPS:0 ; FPS:0 ; Faces:0 ; Batches:0 ; Zoom:-3");
}

TEST(GridLines, IntensityFollowsTheFirstSpacingThatDividesTheCoordinate) {
  const Ogre::Vector3 editor(25, 250, 500);
  const struct {
    float coordinate;
    Ogre::Vector3 steps;
    float intensity;
  } cases[] = {
      {0, editor, 1.0f},     {25, editor, 1.0f},   {-500, editor, 1.0f}, {250, editor, 1.0f},
      {10, editor, 0.0f},    {-499, editor, 0.0f}, {-475.5f, editor, 1.0f}, {-0.5f, editor, 1.0f},
      {0.5f, editor, 1.0f},  {24.9f, editor, 0.0f},
      {7, {0, 250, 500}, 1.0f},       // no first spacing: every line is opaque
      {10, {25, 0, 500}, 0.5f},       // no second spacing: every other line gets 0.5
      {6, {7, 3, 2}, 0.5f},  {4, {7, 3, 2}, 0.2f}, {5, {7, 3, 2}, 0.0f}, {5, {7, 3, 0.5f}, 0.2f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(oged::GetLineIntensity(c.coordinate, c.steps), c.intensity)
        << c.coordinate << " with steps " << c.steps;
  }
}

}  // namespace
