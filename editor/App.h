#pragma once
#include <chrono>
#include <wx/app.h>

namespace Torvane_Labs {

// The toolkit's application object. The engine root drives start-up itself,
// so initialisation has nothing to add.
class _wxApp : public wxApp {
 public:
  bool OnInit() override { return true; }

  // The frames' timers wake the event loop a thousand times a second, and the
  // toolkit follows every wake with an idle pass over every window. A wake that
  // brought nothing but timer ticks gets that pass only now and then; any
  // other event gets it at once, as the toolkit would.
  int FilterEvent(wxEvent& event) override;
  bool ProcessIdle() override;
  // An exception that leaves an event handler is told in a box, and the
  // program goes on with its windows and their unsaved edits as they are.
  bool OnExceptionInMainLoop() override;

 private:
  bool m_OtherThanTimer = true;
  bool m_InIdlePass = false;
  std::chrono::steady_clock::time_point m_LastIdlePass;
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
