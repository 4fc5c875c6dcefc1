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

const char* const kCanvasFontFile = "/usr/share/wine/fonts/tahoma.ttf";

bool RegisterCanvasFont(const char* file) {
  if (!wxFileExists(file)) {
    std::cerr << "Velmoran: " << file << " is missing (package fonts-wine): canvas texts use a wider font" << std::endl;
    return false;
  }
  wxLogNull quiet;  // a refusal is told below, not in a dialog
  const bool registered = wxFont::AddPrivateFont(file);
  if (!registered) std::cerr << "Velmoran: " << file << " could not be registered" << std::endl;
  return registered;
}

bool TryStartToolkit(int argc, char** argv) {
  if (wxTheApp) return true;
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
    wxApp::SetInstance(nullptr);
    return false;
  }
  RegisterCanvasFont();
  static WxUserPrompt prompt;
  SetUserPrompt(&prompt);
  InstallBackgroundColour();
  return true;
}

void StartToolkit(int argc, char** argv) {
  if (!TryStartToolkit(argc, argv)) Platform::EndProcess(3);
}

void RunToolkitLoop() {
  wxTheApp->OnRun();
  wxTheApp->OnExit();
  wxEntryCleanup();
}
