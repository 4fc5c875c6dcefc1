#pragma once
// What the view tests share: the files the views read, real screen pixels,
// synthetic mouse events, and the one editor frame with four OGRE views that
// every OGRE test of a process uses. OGRE starts once per process, with that
// frame, which lives until the toolkit ends.
#include <functional>
#include <ostream>
#include <string>
#include <vector>
#include <wx/aui/framemanager.h>
#include <wx/frame.h>

#include "tests/support/TestRoot.h"

class EngineRoot;
class wxFourWaySplitter;

namespace Torvane_Labs {
class AxonViewport;
}

// The OGRE configuration of the build and the views' tool bitmaps, in a test
// root; `withOgreFiles` false leaves the OGRE files out.
void WriteViewFiles(const TestRoot& root, bool withOgreFiles = true);

// Readies a test root for an engine of the renderer `renderer`: its
// "Engine.initiation", the view files, and for "Ogre1" the shared views first
// (OGRE starts once per process, with them). The root's folder becomes the
// working folder again.
void UseRenderer(const TestRoot& root, const std::string& renderer);

// A frame like the editor's: its own docking manager, shown at 0,0.
class ViewFrame : public wxFrame {
 public:
  explicit ViewFrame(const wxSize& size = wxSize(800, 600));
  ~ViewFrame() override;
  wxAuiManager m_Manager;
};

struct OgreStage {
  TestRoot m_Root;
  EngineRoot* m_Engine = nullptr;
  ViewFrame* m_Frame = nullptr;
  wxFourWaySplitter* m_Splitter = nullptr;
  Torvane_Labs::AxonViewport* m_Viewports[4] = {};
};
// Made by the first test that asks; makes its engine the current one.
OgreStage& SharedOgreStage();

// The colours on the screen over a window's client rectangle, as the X server
// shows them (row by row), or empty when they cannot be read.
struct ScreenShot {
  int width = 0, height = 0;
  std::vector<unsigned> pixels;  // 0xRRGGBB
  unsigned At(int x, int y) const { return pixels[y * width + x]; }
};
ScreenShot GrabWindow(wxWindow* window);
// The grid's blue axis line: strongly blue, little red and green.
bool IsBlue(unsigned pixel);
// The columns of a row whose pixels pass `test`.
std::vector<int> ColumnsWhere(const ScreenShot& shot, int row, const std::function<bool(unsigned)>& test);
// Grabs until `ready` accepts the picture or about two seconds have passed:
// software GL reaches the screen a little after the swap.
ScreenShot GrabWindowUntil(wxWindow* window, const std::function<bool(const ScreenShot&)>& ready);

// Rectangles in test messages.
void PrintTo(const wxRect& r, std::ostream* out);

// Sends a synthetic mouse event to a window's own handlers.
void SendMouse(wxWindow* window, wxEventType type, wxPoint position, bool left = false, bool right = false,
               int wheelRotation = 0);
