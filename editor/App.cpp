#include "editor/App.h"

#include <cstdlib>
#include <iostream>
#include <wx/filefn.h>
#include <wx/font.h>
#include <wx/init.h>
#include <wx/log.h>

#include "editor/BackgroundColour.h"
#include "editor/WxUserPrompt.h"
#include "engine/Platform.h"
#include "engine/UserPrompt.h"

bool RegisterCanvasFont() {
  static const char* const kTahoma = "/usr/share/wine/fonts/tahoma.ttf";
  static int registered = -1;  // once per process
  if (registered >= 0) return registered == 1;
  registered = 0;
  if (!wxFileExists(kTahoma)) {
    std::cerr << "Velmoran: " << kTahoma << " is missing (package fonts-wine): canvas texts use a wider font"
              << std::endl;
    return false;
  }
  wxLogNull quiet;  // a refusal is told below, not in a dialog
  registered = wxFont::AddPrivateFont(kTahoma) ? 1 : 0;
  if (!registered) std::cerr << "Velmoran: " << kTahoma << " could not be registered" << std::endl;
  return registered == 1;
}

void StartToolkit(int argc, char** argv) {
  // OGRE embeds its render windows by X11 window id: GTK must use X11 (on a
  // Wayland desktop that is XWayland).
  setenv("GDK_BACKEND", "x11", 1);
  wxApp::SetInstance(new Torvane_Labs::_wxApp());
  if (!wxEntryStart(argc, argv) || !wxTheApp || !wxTheApp->CallOnInit()) {
    const char* display = std::getenv("DISPLAY");
    std::cerr << "Velmoran: the window toolkit could not start"
              << (display && *display ? std::string(" on display ") + display
                                      : std::string(": no display (DISPLAY is not set)"))
              << std::endl;
    Platform::EndProcess(3);
    return;
  }
  RegisterCanvasFont();
  static WxUserPrompt prompt;
  SetUserPrompt(&prompt);
  InstallBackgroundColour();
}

void RunToolkitLoop() {
  wxTheApp->OnRun();
  wxTheApp->OnExit();
  wxEntryCleanup();
}
