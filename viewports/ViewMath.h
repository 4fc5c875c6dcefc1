#pragma once
// The arithmetic of the editor views, apart from any window: camera placement,
// zoom steps, pane switching and the statistics line.
#include <cstddef>
#include <string>

struct ViewOrigin;

namespace Torvane_Labs {

// The four editor views in the order of the splitter's panes: top-left,
// top-right, bottom-left, bottom-right.
extern const char* const kViewNames[4];

// The pane of a view name, -1 for a name outside the four.
int ViewPaneIndex(const std::string& name);

// Where a view's camera starts, looking at the view origin.
struct CameraPlacement {
  double x, y, z;
  bool wireframe;
  bool perspective;
};
CameraPlacement ViewCameraPlacement(int pane, const ViewOrigin& origin, double distance);

// The expanded pane after the "MAX" tool of the view in `pane`: expands it
// when all four are shown, shows all four when it is the expanded one, and
// leaves another expanded pane alone.
int MaximisedPane(int expanded, int pane);

// The expanded pane after the frame's "Viewport" tool: 0, 1, 2, 3, all four.
int NextCycledPane(int expanded);

// The zoom after a wheel event: a notch of +120 takes 6 off.
double WheelZoom(double zoom, int rotation);

// The zoom after one poll of a held zoom key: 2 % less (direction -1, Q) or
// 2 % more (direction +1, E).
double KeyZoom(double zoom, int direction);

// "En.FPS:<elapsed> ; FPS:<fps> ; Faces:<n> ; Batches:<n> ; Zoom:<whole zoom>".
std::string StatisticsLine(double elapsed, float fps, std::size_t faces, std::size_t batches, double zoom);

}  // namespace Torvane_Labs
