#pragma once
#include <wx/app.h>

namespace Torvane_Labs {

// The toolkit's application object. The engine root drives start-up itself,
// so initialisation has nothing to add.
class _wxApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

}  // namespace Torvane_Labs

// Where Debian's fonts-wine puts its free, metric-compatible Tahoma.
extern const char* const kCanvasFontFile;

// Registers that Tahoma for this process, so that the canvas's "Tahoma" texts
// measure as they were laid out. Must run before the first font is made, once.
// Without the file the system's fallback font is used: one line on standard
// error, no dialog. Returns whether the font was registered.
bool RegisterCanvasFont(const char* file = kCanvasFontFile);

// Creates the application object and starts the toolkit; on failure (no
// display) says why on standard error and ends the process with code 3.
void StartToolkit(int argc, char** argv);
// The same without ending the process: false when the toolkit could not
// start (said on standard error). Once started it is not started again.
bool TryStartToolkit(int argc, char** argv);

// The event loop, then the application's exit and the toolkit's clean-up.
void RunToolkitLoop();
