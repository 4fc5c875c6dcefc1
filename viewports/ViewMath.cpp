/*
 * Plain calculations for the four editor views: name to pane index, camera placement, maximise and
 * cycle steps, zoom changes and the statistics line.
 */
#include "viewports/ViewMath.h"

#include <cstdint>

#include "engine/ConfigurationManager.h"
#include "engine/Conversions.h"

namespace Torvane_Labs {

const char* const kViewNames[4] = {"Top", "Side", "Perspective", "Face"};

int ViewPaneIndex(const std::string& name) {
  for (int i = 0; i < 4; ++i) {
    if (name == kViewNames[i]) return i;
  }
  return -1;
}

CameraPlacement ViewCameraPlacement(int pane, const ViewOrigin& o, double d) {
  switch (pane) {
    case 0: return {o.x, o.y + d, o.z + 1, true, false};
    case 1: return {o.x - d, o.y, o.z, true, false};
    case 2: return {o.x, o.y + d, o.z + d, false, true};
    // Pane 3, and any other index, falls through to the Face placement, d in front of the origin
    // along z.
    default: return {o.x, o.y, o.z + d, true, false};
  }
}

int MaximisedPane(int expanded, int pane) {
  if (pane < 0) return expanded;
  // Maximising the expanded pane again shows all four (-1). Asking while another pane is expanded
  // changes nothing.
  if (expanded == pane) return -1;
  if (expanded == -1) return pane;
  return expanded;
}

int NextCycledPane(int expanded) {
  switch (expanded) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return -1;
    case -1: return 0;
    default: return expanded;
  }
}

// One wheel notch of 120 lowers the zoom by 6.
double WheelZoom(double zoom, int rotation) { return zoom + static_cast<float>(-rotation * 0.05); }

// The zoom changes by two percent per step: 100 becomes 102 with direction 1 and 98 with direction
// -1.
double KeyZoom(double zoom, int direction) { return zoom + direction * (zoom * 0.02f); }

std::string StatisticsLine(double elapsed, float fps, std::size_t faces, std::size_t batches, double zoom) {
  return "En.FPS:" + DoubleToText(elapsed) + " ; FPS:" + FloatToText(fps) +
         " ; Faces:" + IntToText(static_cast<std::int32_t>(faces)) +
         " ; Batches:" + IntToText(static_cast<std::int32_t>(batches)) +
         " ; Zoom:" + IntToText(static_cast<std::int32_t>(zoom));
}

}  // namespace Torvane_Labs
