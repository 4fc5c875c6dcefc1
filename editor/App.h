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

// Creates the application object and starts the toolkit; on failure (no
// display) says why on standard error and ends the process with code 3.
void StartToolkit(int argc, char** argv);

// The event loop, then the application's exit and the toolkit's clean-up.
void RunToolkitLoop();
