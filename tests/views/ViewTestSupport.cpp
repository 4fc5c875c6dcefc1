/*
 * Prepares test roots for the view tests and builds the shared OGRE stage, then reads back what
 * the screen shows. `UseRenderer` writes a root's files and, for OGRE, makes the stage before it
 * sets the working folder. `SharedOgreStage` builds its engine, frame and four viewports on the
 * first call only, and makes that engine current again on every call. `GrabWindow` and
 * `GrabWindowUntil` read screen pixels over a window's client area, which `IsBlue` and
 * `ColumnsWhere` then test. `SendMouse` hands a built mouse event straight to a window's handlers,
 * without the X server.
 */
#include "tests/views/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <wx/image.h>

#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/Platform.h"
#include "tests/support/DialogScript.h"
#include "tests/support/GuiUtil.h"
#include "tests/views/ScreenGrab.h"
#include "viewports/AxonViewport.h"
#include "viewports/EditorViews.h"

namespace fs = std::filesystem;
using namespace Torvane_Labs;

void WriteViewFiles(const TestRoot& root, bool withOgreFiles) {
  if (withOgreFiles) {
    // Each copy overwrites, so the same root can be written more than once.
    fs::copy_file(VELMORAN_PLUGINS_CFG, root.Work() / "Configurations/plugins.cfg", fs::copy_options::overwrite_existing);
    for (const char* name : {"ogre.cfg", "resources_d.cfg"}) {
      fs::copy_file(fs::path(VELMORAN_CONFIG_DIR) / name, root.Work() / "Configurations" / name,
                    fs::copy_options::overwrite_existing);
    }
  }
  // The bitmaps go under the root's own folder, not its work folder.
  const fs::path folder = root.Root() / "Engine/Editor/Resources/Axon";
  fs::create_directories(folder);
  wxImage bitmap(16, 16);
  // Every bitmap is this one 16 x 16 block of a single colour; the views only need files they can
  // load.
  bitmap.SetRGB(wxRect(0, 0, 16, 16), 56, 72, 88);
  for (const char* name : {"3D_16.bmp", "XY_16.bmp", "XZ_16.bmp", "ZY_16.bmp", "4VP_16.bmp", "FULLSCREEN.bmp"}) {
    // ASSERT in a void function returns from this function, so the bitmaps after a failed one are
    // not written.
    ASSERT_TRUE(bitmap.SaveFile((folder / name).string(), wxBITMAP_TYPE_BMP));
  }
}

void UseRenderer(const TestRoot& root, const std::string& renderer) {
  // The stage comes first, so the working folder ends up as this root's work folder whatever the
  // stage's setup did.
  if (renderer == "Ogre1") SharedOgreStage();
  fs::current_path(root.Work());
  WriteViewFiles(root, renderer == "Ogre1");
  root.WriteFile("Engine.initiation", "str_current_project=NULL\nstr_current_grphics_renderer=" + renderer + "\n");
}

ViewFrame::ViewFrame(const wxSize& size) : wxFrame(nullptr, -1, "views", wxPoint(0, 0), size) {
  m_Manager.SetManagedWindow(this);
}

ViewFrame::~ViewFrame() { m_Manager.UnInit(); }

OgreStage& SharedOgreStage() {
  static std::unique_ptr<OgreStage> stage;
  if (!stage) {
    stage = std::make_unique<OgreStage>();
    WriteViewFiles(stage->m_Root);
    std::string console;
    stage->m_Engine = stage->m_Root.StartEngine({}, &console);
    // Set on the started engine's configuration directly, since the stage's root has no
    // "Engine.initiation" written.
    stage->m_Engine->m_ConfigurationManager->m_GraphicsRenderer = "Ogre1";
    // The script lasts to the end of the block, so it covers the viewports' creation.
    DialogScript noDialogs;
    stage->m_Frame = new ViewFrame(wxSize(1000, 800));
    // PlaceViewportCameras reads the splitter and viewports this call fills, so it must follow.
    CreateViewports(stage->m_Frame, stage->m_Frame->m_Manager, stage->m_Splitter, stage->m_Viewports);
    PlaceViewportCameras(stage->m_Frame->m_Manager, stage->m_Splitter, stage->m_Viewports);
    stage->m_Frame->Show();
    // Pumping lets the frame and its views come up before the first test uses them.
    PumpEvents(200);
  }
  // This runs on every call, so a test whose own engine became current gets the stage's engine
  // back.
  g_EngineRoot = stage->m_Engine;
  return *stage;
}

ScreenShot GrabWindow(wxWindow* window) {
  ScreenShot shot;
  const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
  const wxSize size = window->GetClientSize();
  // On failure width and height stay 0; callers check width > 0 before reading pixels.
  if (GrabScreen(origin.x, origin.y, size.x, size.y, shot.pixels)) {
    shot.width = size.x;
    shot.height = size.y;
  }
  return shot;
}

// With 0xRRGGBB pixels the low byte is blue: blue above 150 and both red and green below 80, so
// 0x2020C8 passes and 0x5050C8 does not.
bool IsBlue(unsigned p) { return (p & 0xFF) > 150 && (p >> 16 & 0xFF) < 80 && (p >> 8 & 0xFF) < 80; }

// Only the one row is read, so `row` must be below the shot's height.
std::vector<int> ColumnsWhere(const ScreenShot& shot, int row, const std::function<bool(unsigned)>& test) {
  std::vector<int> columns;
  for (int x = 0; x < shot.width; ++x) {
    if (test(shot.At(x, row))) columns.push_back(x);
  }
  return columns;
}

ScreenShot GrabWindowUntil(wxWindow* window, const std::function<bool(const ScreenShot&)>& ready) {
  const double end = Platform::MonotonicMilliseconds() + 2000;
  ScreenShot shot;
  // The loop grabs at least once, and past the deadline it returns the last shot even if `ready`
  // never accepted it.
  do {
    PumpEvents(20);
    shot = GrabWindow(window);
    if (shot.width > 0 && ready(shot)) break;
  } while (Platform::MonotonicMilliseconds() < end);
  return shot;
}

void SendMouse(wxWindow* window, wxEventType type, wxPoint position, bool left, bool right, int wheelRotation) {
  wxMouseEvent event(type);
  event.SetPosition(position);
  event.m_leftDown = left;
  event.m_rightDown = right;
  event.m_wheelRotation = wheelRotation;
  // With a delta of 120, a rotation of 120 is one wheel step and 240 is two.
  event.m_wheelDelta = 120;
  event.SetEventObject(window);
  event.SetId(window->GetId());
  // The handlers run before this returns; `position` is in the window's own coordinates.
  window->GetEventHandler()->ProcessEvent(event);
}

// For example "(10, 20, 30 x 40)".
void PrintTo(const wxRect& r, std::ostream* out) {
  *out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
