#include "editor/App.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <wx/filefn.h>
#include <wx/font.h>
#include <wx/init.h>
#include <wx/log.h>

#include "editor/BackgroundColour.h"
#include "editor/WxUserPrompt.h"
#include "engine/Platform.h"
#include "engine/Report.h"
#include "engine/UserPrompt.h"

namespace Torvane_Labs {

namespace {
// How long timer ticks alone may go without the windows' idle pass: short
// enough that work a tick leaves for the pass (a window shown, an object
// deleted) is not seen to wait.
constexpr std::chrono::milliseconds kIdlePassAfterTicks(20);
}  // namespace

int _wxApp::FilterEvent(wxEvent& event) {
  const wxEventType type = event.GetEventType();
  if (!m_InIdlePass && type != wxEVT_TIMER && type != wxEVT_IDLE) m_OtherThanTimer = true;
  return Event_Skip;
}

bool _wxApp::ProcessIdle() {
  const auto now = std::chrono::steady_clock::now();
  if (!m_OtherThanTimer && now - m_LastIdlePass < kIdlePassAfterTicks) return false;
  m_OtherThanTimer = false;
  m_LastIdlePass = now;
  // What the pass itself sends (the docking manager's questions, a layout)
  // is no reason for another.
  struct InPass {
    bool& flag;
    explicit InPass(bool& f) : flag(f) { flag = true; }
    ~InPass() { flag = false; }
  } inPass(m_InIdlePass);
  return wxApp::ProcessIdle();
}

bool _wxApp::OnExceptionInMainLoop() {
  std::string why;
  try {
    throw;
  } catch (const std::exception& failure) {
    why = failure.what();
  } catch (...) {
    why = "an unknown failure";
  }
  // Ending the program here would lose every unsaved edit: the command that
  // failed is what is lost.
  Report("The command was not completed: (" + why + ", at '_wxApp::OnExceptionInMainLoop')", true);
  return true;
}

}  // namespace Torvane_Labs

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
