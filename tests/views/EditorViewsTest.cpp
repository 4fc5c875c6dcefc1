// The editor's four views with OGRE: one scene with the grid, four cameras,
// tools, keys, zoom and the statistics line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>

#include <OgreCamera.h>
#include <OgreFrameListener.h>
#include <OgreHardwareBuffer.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRoot.h>
#include <OgreTechnique.h>
#include <OgreManualObject.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/WideText.h"
#include "tests/support/DialogScript.h"
#include "tests/support/GuiUtil.h"
#include "tests/views/ViewTestSupport.h"
#include "viewports/AxonViewport.h"
#include "viewports/EditorViews.h"
#include "viewports/Grid.h"
#include "wxOgre/control.h"
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include "wxOgre/wxFourWaySplitter.h"

// Last: Xlib defines None, Bool and Status as macros.
#include <X11/Xlib.h>

using namespace Torvane_Labs;

namespace {

TEST(EditorViews, FourControlsShareOneSceneWithTheirOwnCameras) {
  DialogScript noDialogs;
  OgreStage& stage = SharedOgreStage();
  wxOgreControl* top = stage.m_Viewports[0]->m_OgreControl;
  ASSERT_NE(top, nullptr);
  ASSERT_NE(top->m_RenderWindow, nullptr);
  // Controls are named OgreControl followed by a number; substr(11) skips those eleven letters.
  // The four views must carry consecutive numbers starting from the Top view's, e.g. OgreControl7
  // to OgreControl10, and each camera is named after its control plus Cam.
  const std::string first = WxToStdString(top->GetName());
  ASSERT_EQ(first.rfind("OgreControl", 0), 0u);
  const unsigned number = std::stoul(first.substr(11));
  for (int i = 0; i < 4; ++i) {
    wxOgreControl* control = stage.m_Viewports[i]->m_OgreControl;
    const std::string name = "OgreControl" + std::to_string(number + i);
    EXPECT_EQ(WxToStdString(control->GetName()), name);
    ASSERT_NE(control->m_Camera, nullptr);
    EXPECT_EQ(control->m_Camera->getName(), name + "Cam");
    // The same scene manager pointer in all four: one scene, four cameras.
    EXPECT_EQ(control->m_SceneManager, top->m_SceneManager);
    EXPECT_EQ(control->m_RenderWindow->getNumViewports(), 1u);
    EXPECT_FLOAT_EQ(control->m_Camera->getNearClipDistance(), 0.01f);
    EXPECT_EQ(control->m_Viewport->getBackgroundColour(), Ogre::ColourValue(0.1f, 0.1f, 0.1f, 1.0f));
  }
  // The shared stage starts with pane 2, the perspective view, expanded, so of the two views
  // checked here only that one is shown.
  EXPECT_EQ(stage.m_Splitter->m_ExpandedPane, 2);
  EXPECT_TRUE(stage.m_Viewports[2]->IsShown());
  EXPECT_FALSE(stage.m_Viewports[0]->IsShown());
}

}  // namespace

namespace {

// Compares a pixel packed as 0xRRGGBB, red from bits 16-23, green 8-15, blue 0-7, with each
// channel allowed to differ by at most tolerance. For example 0x1A1A1A against 26,26,26 passes
// with the default 3; the top byte is never looked at.
bool Near(unsigned pixel, int r, int g, int b, int tolerance = 3) {
  return std::abs(static_cast<int>(pixel >> 16 & 0xFF) - r) <= tolerance &&
         std::abs(static_cast<int>(pixel >> 8 & 0xFF) - g) <= tolerance &&
         std::abs(static_cast<int>(pixel & 0xFF) - b) <= tolerance;
}

// All three channels above 150 count as white, whatever their mix.
bool IsWhite(unsigned p) { return (p >> 16 & 0xFF) > 150 && (p >> 8 & 0xFF) > 150 && (p & 0xFF) > 150; }

// The perspective camera looks down at the origin, which the blue line x = 0
// runs through; white lines cross it every 25 units, the rest is background.
TEST(EditorViews, PerspectiveViewShowsTheGridOnTheBackgroundColour) {
  DialogScript noDialogs;
  OgreStage& stage = SharedOgreStage();
  wxOgreControl* perspective = stage.m_Viewports[2]->m_OgreControl;
  ASSERT_TRUE(perspective->IsShownOnScreen());
  perspective->Refresh();
  // The views' background channel of 0.1 becomes 0.1 * 255 + 0.5 = 26 after truncation, the value
  // a grabbed pixel should hold.
  const int background = static_cast<int>(0.1f * 255.0f + 0.5f);
  auto looksRight = [&](const ScreenShot& shot) {
    const size_t blue = ColumnsWhere(shot, shot.height / 2, IsBlue).size();
    const size_t plain =
        ColumnsWhere(shot, shot.height / 2, [&](unsigned p) { return Near(p, background, background, background); })
            .size();
    int white = 0;
    for (int y = 0; y < shot.height; ++y) white += IsWhite(shot.At(shot.width / 4, y));
    // A narrow blue line of 1 to 5 columns on the centre row, at least one white pixel down the
    // column at a quarter of the width, and more than three quarters of the centre row in the
    // background colour.
    return blue > 0 && blue < 6 && white > 0 && plain > static_cast<size_t>(shot.width * 3 / 4);
  };
  const ScreenShot shot = GrabWindowUntil(perspective, looksRight);
  ASSERT_GT(shot.width, 100);
  // The same predicate is checked once more on the returned grab, so a failure reports two pixels
  // of the centre row in hex.
  EXPECT_TRUE(looksRight(shot)) << "centre row, left to right: " << std::hex << shot.At(0, shot.height / 2) << " "
                                << shot.At(shot.width / 2, shot.height / 2);
  // The blue line is the middle column, where the camera looks.
  const std::vector<int> blue = ColumnsWhere(shot, shot.height / 2, IsBlue);
  ASSERT_FALSE(blue.empty());
  // Within 2 pixels of the middle column, where the camera's line of sight meets the x = 0 line.
  EXPECT_NEAR(blue.front(), shot.width / 2, 2);
}

// A window over a view (a dialog, a menu) and then gone: the X server clears
// what it uncovers in OGRE's own window and tells whoever asked for its
// exposures, which the toolkit, not knowing that window, never does. The
// exposure is sent here as the server sends it, from another connection,
// so that nothing of the toolkit's own (a focus change, a redraw of the frame)
// draws the view by the way.
TEST(EditorViews, AnUncoveredViewDrawsAFrame) {
  DialogScript noDialogs;
  OgreStage& stage = SharedOgreStage();
  wxOgreControl* perspective = stage.m_Viewports[2]->m_OgreControl;
  ASSERT_TRUE(perspective->IsShownOnScreen());
  unsigned long child = 0;
  // The X id of the window OGRE renders into; the exposure below is addressed to it, so a zero id
  // stops the test.
  perspective->m_RenderWindow->getCustomAttribute("WINDOW", &child);
  ASSERT_NE(child, 0u);
  struct Frames : Ogre::FrameListener {
    int started = 0;
    // Counts every frame started; returning true lets rendering carry on.
    bool frameStarted(const Ogre::FrameEvent&) override { return ++started, true; }
  } frames;
  Ogre::Root::getSingleton().addFrameListener(&frames);
  // Pumping first lets frames already due run, then the count is reset, so only frames after the
  // exposure count.
  PumpEvents(100);
  frames.started = 0;

  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  XEvent exposure{};
  exposure.xexpose.type = Expose;
  exposure.xexpose.window = child;
  // A 100 by 100 region from the window's corner is reported as uncovered.
  exposure.xexpose.width = 100;
  exposure.xexpose.height = 100;
  XSendEvent(display, child, False, ExposureMask, &exposure);
  // XSync pushes the event to the server before the connection is closed.
  XSync(display, False);
  XCloseDisplay(display);
  // Waits at most 50 rounds of 20 ms, stopping at the first frame.
  for (int i = 0; i < 50 && frames.started == 0; ++i) PumpEvents(20);
  // The listener is removed before it goes out of scope, as Root holds a pointer to it.
  Ogre::Root::getSingleton().removeFrameListener(&frames);
  EXPECT_GE(frames.started, 1) << "the exposure brought no frame";
}

}  // namespace

namespace {

// Puts a camera back where it was, so that every test starts from the
// placement the views start with.
class KeepCamera {
 public:
  // Captures position, orientation and projection type at construction; the destructor writes all
  // three back, so a test that moves the camera or switches its projection leaves the shared stage
  // as it found it.
  explicit KeepCamera(Ogre::Camera* camera)
      : m_Camera(camera),
        m_Position(camera->getPosition()),
        m_Orientation(camera->getOrientation()),
        m_Projection(camera->getProjectionType()) {}
  ~KeepCamera() {
    m_Camera->setPosition(m_Position);
    m_Camera->setOrientation(m_Orientation);
    m_Camera->setProjectionType(m_Projection);
  }

 private:
  Ogre::Camera* m_Camera;
  Ogre::Vector3 m_Position;
  Ogre::Quaternion m_Orientation;
  Ogre::ProjectionType m_Projection;
};

// Fake desktop input for the timer's poll; the real one comes back after.
class FakeInput {
 public:
  // The current callbacks are copied into m_Saved before all three are replaced. The new lambdas
  // capture this, so they are only valid while the object lives, and the destructor restores the
  // saved set.
  FakeInput() : m_Saved(AxonViewport::ms_Input) {
    AxonViewport::ms_Input.keyDown = [this](int key) { return m_Keys.count(key) > 0; };
    AxonViewport::ms_Input.applicationActive = [this] { return m_Active; };
    AxonViewport::ms_Input.pointerOver = [this](const wxWindow* w) { return w == m_Under; };
  }
  ~FakeInput() { AxonViewport::ms_Input = m_Saved; }
  // Keys reported as held; keyDown answers true only for members of this set.
  std::set<int> m_Keys;
  // False makes the program look as if another application had the focus.
  bool m_Active = true;
  // The one window the pointer is reported over; null means over none, and a parent or child of it
  // does not count.
  const wxWindow* m_Under = nullptr;

 private:
  AxonViewport::PollInput m_Saved;
};

// One poll of every view, in pane order. All four are polled, so the tests can check that views
// not under the pointer stay as they were.
void Tick(OgreStage& stage) {
  for (AxonViewport* view : stage.m_Viewports) view->UpdateViewport();
}

// Delivers a menu command with the tool's id to the view as its tool bar would. The ids used below
// are 0 for 3D, 1 to 3 for the flat projections, 4 for maximise and 5 for full screen.
void SendTool(AxonViewport* view, int id) {
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(view);
  view->ProcessWindowEvent(event);
}

// Reads the diffuse colour of every vertex of the first section by locking its vertex buffer
// read-only. Each colour is a packed 32-bit value at the element's offset within its vertex,
// decoded as ARGB or ABGR by the element's type; the buffer is unlocked before returning.
std::vector<Ogre::ColourValue> VertexColours(const Ogre::ManualObject* manual) {
  const Ogre::VertexData* data = manual->getSection(0)->getRenderOperation()->vertexData;
  const Ogre::VertexElement* element = data->vertexDeclaration->findElementBySemantic(Ogre::VES_DIFFUSE);
  const Ogre::HardwareVertexBufferSharedPtr buffer = data->vertexBufferBinding->getBuffer(element->getSource());
  const auto* bytes = static_cast<const unsigned char*>(buffer->lock(Ogre::HardwareBuffer::HBL_READ_ONLY));
  std::vector<Ogre::ColourValue> colours(data->vertexCount);
  for (size_t i = 0; i < data->vertexCount; ++i) {
    Ogre::uint32 packed;
    // memcpy reads the packed value byte by byte, without assuming the offset is aligned for a
    // 32-bit load.
    std::memcpy(&packed, bytes + i * buffer->getVertexSize() + element->getOffset(), sizeof packed);
    if (element->getType() == Ogre::VET_COLOUR_ARGB) {
      colours[i].setAsARGB(packed);
    } else {
      colours[i].setAsABGR(packed);
    }
  }
  buffer->unlock();
  return colours;
}

TEST(EditorViews, CamerasStartAroundTheOriginAndOnlyPerspectiveIsShown) {
  DialogScript noDialogs;
  OgreStage& stage = SharedOgreStage();
  const struct {
    Ogre::Vector3 position;
    Ogre::PolygonMode mode;
    Ogre::ProjectionType projection;
  } expected[4] = {
      {{0, 30, 1}, Ogre::PM_WIREFRAME, Ogre::PT_ORTHOGRAPHIC},
      {{-30, 0, 0}, Ogre::PM_WIREFRAME, Ogre::PT_ORTHOGRAPHIC},
      {{0, 30, 30}, Ogre::PM_SOLID, Ogre::PT_PERSPECTIVE},
      {{0, 0, 30}, Ogre::PM_WIREFRAME, Ogre::PT_ORTHOGRAPHIC},
  };
  for (int i = 0; i < 4; ++i) {
    Ogre::Camera* camera = stage.m_Viewports[i]->m_OgreControl->m_Camera;
    // Each camera must look from its position straight at the origin, along the negated normalised
    // position, within a thousandth of a radian.
    EXPECT_TRUE(camera->getPosition().positionEquals(expected[i].position, 1e-4f)) << camera->getPosition();
    EXPECT_TRUE(camera->getDirection().directionEquals(-expected[i].position.normalisedCopy(), Ogre::Radian(1e-3f)))
        << stage.m_Viewports[i]->m_Name << " looks along " << camera->getDirection();
    EXPECT_EQ(camera->getPolygonMode(), expected[i].mode);
    EXPECT_EQ(camera->getProjectionType(), expected[i].projection);
    // Only pane 2 is shown while it is the expanded pane.
    EXPECT_EQ(stage.m_Viewports[i]->IsShown(), i == 2);
  }
}

TEST(EditorViews, GridIsOneLineListAroundTheOriginWithColouredAxes) {
  DialogScript noDialogs;
  OgreStage& stage = SharedOgreStage();
  Ogre::SceneManager* scene = stage.m_Viewports[0]->m_OgreControl->m_SceneManager;
  ASSERT_TRUE(scene->hasManualObject("Grid"));
  const Ogre::ManualObject* grid = scene->getManualObject("Grid");
  ASSERT_EQ(grid->getNumSections(), 1u);
  EXPECT_EQ(grid->getSection(0)->getMaterialName(), "GridMajorMaterial");
  EXPECT_EQ(grid->getSection(0)->getRenderOperation()->operationType, Ogre::RenderOperation::OT_LINE_LIST);
  // The grid's node lies 120 units down the z axis, not at the origin.
  EXPECT_EQ(grid->getParentSceneNode()->getPosition(), Ogre::Vector3(0, 0, -120));
  const std::vector<Ogre::ColourValue> colours = VertexColours(grid);
  ASSERT_EQ(colours.size(), 4004u);  // 1001 lines each way, two vertices a line
  // A line's colour is read from its first vertex, at twice the line's index.
  auto line = [&](int index) { return colours[2 * index]; };
  // Lines parallel to z first (x = -500 ... 500), then parallel to x.
  EXPECT_EQ(line(500), Ogre::ColourValue::Blue);          // x = 0
  EXPECT_EQ(line(1001 + 500), Ogre::ColourValue::Red);    // z = 0
  EXPECT_EQ(line(0), Ogre::ColourValue::White);           // x = -500, a multiple of 25
  EXPECT_EQ(line(525), Ogre::ColourValue::White);         // x = 25
  EXPECT_EQ(line(1), Ogre::ColourValue(1, 1, 1, 0));      // x = -499: not seen
  EXPECT_EQ(line(1001 + 510), Ogre::ColourValue(1, 1, 1, 0));
  int opaque = 0;
  for (int i = 0; i < 2002; ++i) opaque += line(i).a == 1.0f;
  // From -500 to 500 the multiples of 25 are -20 * 25 up to 20 * 25, 41 values, so 41 opaque lines
  // each way, 82 in all, the two axes included.
  EXPECT_EQ(opaque, 2 * 41);
}

TEST(EditorViews, GridMaterialsAreMadeOnceAndBlendByVertexAlpha) {
  DialogScript noDialogs;
  SharedOgreStage();
  Ogre::MaterialPtr major = Ogre::MaterialManager::getSingleton().getByName("GridMajorMaterial");
  ASSERT_TRUE(major);
  oged::Grid second;
  // Building a second Grid reuses the materials: the lookup returns the same material as before.
  EXPECT_EQ(Ogre::MaterialManager::getSingleton().getByName("GridMajorMaterial"), major);
  for (const char* name : {"GridMajorMaterial", "GridMediumMaterial", "GridMinorMaterial"}) {
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(name);
    ASSERT_TRUE(material) << name;
    const Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    EXPECT_FALSE(material->getReceiveShadows());
    EXPECT_FALSE(pass->getLightingEnabled());
    EXPECT_EQ(pass->getVertexColourTracking(), Ogre::TVC_DIFFUSE);
    EXPECT_EQ(pass->getSourceBlendFactor(), Ogre::SBF_SOURCE_ALPHA);
    EXPECT_EQ(pass->getDestBlendFactor(), Ogre::SBF_ONE_MINUS_SOURCE_ALPHA);
    // Vertex colours drive the diffuse and the pass blends by source alpha, so lines of alpha 0
    // leave the background as it was.
    EXPECT_EQ(pass->getDiffuse(), Ogre::ColourValue(1, 1, 1, 0.75f));
  }
}

// Every view shows the grid's opaque lines whole: the lines of alpha 0 drawn
// before them must not hide them.
TEST(EditorViews, EveryViewShowsTheGridLinesWhole) {
  DialogScript noDialogs;
  OgreStage& stage = SharedOgreStage();
  // All four panes are shown so that each can be grabbed; pane 2 is expanded again at the end, as
  // the shared stage starts.
  stage.m_Splitter->SetExpandedPane(-1);
  PumpEvents(100);
  struct Case {
    const char* name;
    int index;
    int leastLinePixels;  // a picture of 490 x 340 pixels
  };
  // Top looks down on the grid; the others see it nearly or wholly edge-on.
  const Case cases[] = {{"Top", 0, 20000}, {"Side", 1, 300}, {"Perspective", 2, 1000}, {"Face", 3, 300}};
  const int background = static_cast<int>(0.1f * 255.0f + 0.5f);
  // Any channel more than 40 off the background counts as a line pixel, so faint blended lines
  // count too.
  auto isLine = [&](unsigned p) { return !Near(p, background, background, background, 40); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wxOgreControl* control = stage.m_Viewports[c.index]->m_OgreControl;
    control->Update();
    const ScreenShot shot = GrabWindowUntil(control, [&](const ScreenShot& s) {
      return std::count_if(s.pixels.begin(), s.pixels.end(), isLine) >= c.leastLinePixels;
    });
    ASSERT_GT(shot.width, 0);
    EXPECT_GE(std::count_if(shot.pixels.begin(), shot.pixels.end(), isLine), c.leastLinePixels);
    // A row that a line crosses from side to side has no gaps in it.
    for (int y = 0; y < shot.height; ++y) {
      const std::vector<int> line = ColumnsWhere(shot, y, isLine);
      // Only rows where line pixels cover at least a third of the width are taken as a line
      // crossing the row. For those, the count of line columns must equal the span from the first
      // to the last, so a single gap fails.
      if (line.size() < static_cast<size_t>(shot.width / 3)) continue;
      EXPECT_EQ(static_cast<int>(line.size()), line.back() - line.front() + 1) << "row " << y;
    }
  }
  stage.m_Splitter->SetExpandedPane(2);
  PumpEvents(50);
}

TEST(EditorViews, GridAroundAnOffOriginHasNoBlueLine) {
  DialogScript noDialogs;
  SharedOgreStage();
  // A separate scene manager keeps this grid out of the shared scene; it is destroyed at the end.
  Ogre::SceneManager* scene = Ogre::Root::getSingleton().createSceneManager();
  oged::Grid grid;
  Ogre::ManualObject* manual = grid.Build(scene, "Grid", Ogre::Vector3(1000, 1000, 1000), Ogre::Vector3(25, 250, 500),
                                          Ogre::Vector3(10.5f, 0, 0), Ogre::Vector3::ZERO);
  const std::vector<Ogre::ColourValue> colours = VertexColours(manual);
  ASSERT_EQ(colours.size(), 4004u);
  for (int i = 0; i < 2002; ++i) EXPECT_NE(colours[i], Ogre::ColourValue::Blue) << i;
  // x runs -489.5, -488.5, ...: opaque where the truncated value is a multiple of 25.
  auto alphaAt = [&](float x) { return colours[2 * static_cast<int>(x + 489.5f)].a; };
  EXPECT_EQ(alphaAt(-475.5f), 1.0f);
  EXPECT_EQ(alphaAt(-0.5f), 1.0f);
  // -0.5 and 0.5 both truncate to 0, a multiple of 25, so both are opaque; 1.5 truncates to 1 and
  // is not.
  EXPECT_EQ(alphaAt(0.5f), 1.0f);
  EXPECT_EQ(alphaAt(1.5f), 0.0f);
  EXPECT_EQ(alphaAt(475.5f), 1.0f);
  Ogre::Root::getSingleton().destroySceneManager(scene);
}

TEST(EditorViews, ProjectionToolsSwitchBetweenFlatAndThreeD) {
  DialogScript noDialogs;
  OgreStage& stage = SharedOgreStage();
  AxonViewport* face = stage.m_Viewports[3];
  Ogre::Camera* camera = face->m_OgreControl->m_Camera;
  // The projection tools change the Face camera; KeepCamera puts it back for later tests.
  KeepCamera keep(camera);
  const Ogre::Vector3 position = camera->getPosition();
  SendTool(face, 0);  // "3D"
  EXPECT_EQ(camera->getProjectionType(), Ogre::PT_PERSPECTIVE);
  // Each flat tool is sent after the 3D one, so every round switches from perspective back to
  // orthographic.
  for (int tool : {1, 2, 3}) {  // "XY", "XZ", "ZY"
    SendTool(face, 0);
    SendTool(face, tool);
    EXPECT_EQ(camera->getProjectionType(), Ogre::PT_ORTHOGRAPHIC) << tool;
  }
  // Switching projections leaves the camera where it was.
  EXPECT_EQ(camera->getPosition(), position);
}

TEST(EditorViews, MaximiseToolAndViewportCycleChooseTheExpandedPane) {
  DialogScript noDialogs;
  OgreStage& stage = SharedOgreStage();
  wxFourWaySplitter* splitter = stage.m_Splitter;
  AxonViewport* top = stage.m_Viewports[0];
  AxonViewport* side = stage.m_Viewports[1];
  // All four panes start shown, so the first maximise expands Side instead of restoring.
  splitter->SetExpandedPane(-1);
  SendTool(side, 4);
  EXPECT_EQ(splitter->m_ExpandedPane, 1);
  EXPECT_TRUE(side->IsShown());
  EXPECT_FALSE(top->IsShown());
  SendTool(top, 4);  // another view is expanded: no change
  EXPECT_EQ(splitter->m_ExpandedPane, 1);
  SendTool(side, 4);
  // A second maximise on the expanded view brings all four back.
  EXPECT_EQ(splitter->m_ExpandedPane, -1);
  for (AxonViewport* view : stage.m_Viewports) EXPECT_TRUE(view->IsShown());

  splitter->SetExpandedPane(2);
  std::vector<int> cycle;
  for (int i = 0; i < 5; ++i) {
    // From pane 2 the cycle runs 3, then all four (-1), then 0, 1 and back to 2.
    CycleViewport(splitter);
    cycle.push_back(splitter->m_ExpandedPane);
  }
  EXPECT_EQ(cycle, (std::vector<int>{3, -1, 0, 1, 2}));
}

TEST(EditorViews, FullScreenHidesTheToolBarUntilEscapeOverAnyView) {
  DialogScript noDialogs;
  OgreStage& stage = SharedOgreStage();
  std::vector<bool> switched;
  // Records each full-screen switch instead of changing the window; it is reset to null at the
  // end.
  AxonViewport::ms_SetFullViewport = [&](bool full) { switched.push_back(full); };
  AxonViewport* perspective = stage.m_Viewports[2];
  AxonViewport* side = stage.m_Viewports[1];
  // Tool 5 turns full screen on and hides the view's tool bar.
  SendTool(perspective, 5);
  EXPECT_FALSE(perspective->m_Manager.GetPane("tb1").IsShown());
  // Side's tool bar is hidden by hand, so Escape over Side has a bar to show again.
  side->m_Manager.GetPane("tb1").Hide();
  {
    // Scoped so the real input comes back right after the one poll.
    FakeInput input;
    input.m_Under = side;
    input.m_Keys = {WXK_ESCAPE};
    Tick(stage);
  }
  EXPECT_EQ(switched, (std::vector<bool>{true, false}));
  EXPECT_TRUE(side->m_Manager.GetPane("tb1").IsShown());
  EXPECT_FALSE(perspective->m_Manager.GetPane("tb1").IsShown());  // only the view under the pointer
  AxonViewport::ms_SetFullViewport = nullptr;
  // The perspective view's tool bar is shown again so later tests find the shared stage as before.
  perspective->m_Manager.GetPane("tb1").Show();
  perspective->m_Manager.Update();
}

TEST(EditorViews, HeldKeysZoomAndMoveTheCameraUnderThePointer) {
  DialogScript noDialogs;
  OgreStage& stage = SharedOgreStage();
  ConfigurationManager& config = *stage.m_Engine->m_ConfigurationManager;
  AxonViewport* view = stage.m_Viewports[2];
  Ogre::Camera* camera = view->m_OgreControl->m_Camera;
  KeepCamera keep(camera);
  // The zoom lives in the configuration shared by all views; the test sets it and puts 100 back at
  // the end.
  config.m_Zoom = 100;
  FakeInput input;

  input.m_Keys = {'Q', 'W'};
  // With m_Under null no view is under the pointer, so held Q and W change nothing and no line is
  // written.
  Tick(stage);  // the pointer is over no view
  EXPECT_EQ(config.m_Zoom, 100);
  EXPECT_EQ(view->m_StatisticsText->GetValue(), "");

  input.m_Under = view;
  input.m_Keys = {'Q'};
  std::vector<std::string> lines;
  std::vector<double> zooms;
  for (int i = 0; i < 3; ++i) {
    Tick(stage);
    lines.push_back(ToNarrow(view->m_StatisticsText->GetValue()));
    zooms.push_back(config.m_Zoom);
  }
  // Q takes 2 % a poll: 100 to 98, then 96.04; the third poll makes about 94.12, which the
  // camera's ortho width follows.
  EXPECT_NEAR(zooms[0], 98, 1e-4);
  EXPECT_NEAR(zooms[1], 96.04, 1e-4);
  EXPECT_FLOAT_EQ(camera->getOrthoWindowWidth(), static_cast<float>(zooms[2]));
  // The line is written before the keys act.
  EXPECT_NE(lines[0].find(" ; Zoom:100"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(" ; Zoom:98"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find(" ; Zoom:96"), std::string::npos) << lines[2];
  EXPECT_EQ(lines[0].rfind("En.FPS:", 0), 0u);
  EXPECT_NE(lines[0].find(" ; FPS:"), std::string::npos);
  EXPECT_NE(lines[0].find(" ; Faces:"), std::string::npos);
  EXPECT_NE(lines[0].find(" ; Batches:"), std::string::npos);
  // A view not under the pointer keeps an empty line.
  EXPECT_EQ(stage.m_Viewports[0]->m_StatisticsText->GetValue(), "");

  input.m_Keys = {'E'};
  config.m_Zoom = 50;
  Tick(stage);
  // E adds 2 %: 50 * 1.02 = 51.
  EXPECT_NEAR(config.m_Zoom, 51, 1e-4);

  const Ogre::Vector3 start = camera->getPosition();
  const Ogre::Vector3 forward = camera->getDirection();
  input.m_Keys = {'W'};
  Tick(stage);
  // One poll with W moves the camera 10 units along its direction. Two polls with S then take it
  // back to 10 units behind the start.
  EXPECT_TRUE(camera->getPosition().positionEquals(start + forward * 10, 1e-3f)) << camera->getPosition();
  input.m_Keys = {'S'};
  Tick(stage);
  Tick(stage);
  EXPECT_TRUE(camera->getPosition().positionEquals(start - forward * 10, 1e-3f)) << camera->getPosition();

  // Keys held while another program has the focus do nothing here.
  input.m_Active = false;
  // W, Q and Escape held while the application is inactive leave camera and zoom alone.
  input.m_Keys = {'W', 'Q', WXK_ESCAPE};
  const Ogre::Vector3 before = camera->getPosition();
  const double zoom = config.m_Zoom;
  Tick(stage);
  EXPECT_EQ(camera->getPosition(), before);
  EXPECT_EQ(config.m_Zoom, zoom);
  // Puts the shared zoom back for later tests.
  config.m_Zoom = 100;
}

TEST(EditorViews, WheelChangesTheZoomWithoutAMessage) {
  DialogScript noDialogs;
  OgreStage& stage = SharedOgreStage();
  ConfigurationManager& config = *stage.m_Engine->m_ConfigurationManager;
  AxonViewport* view = stage.m_Viewports[2];
  config.m_Zoom = 100;
  // Each 120 of wheel delta moves the zoom 6 units the other way: 100 to 94, then -240 gives 94 +
  // 12 = 106. The camera's ortho width follows the zoom.
  SendMouse(view, wxEVT_MOUSEWHEEL, wxPoint(20, 20), false, false, 120);
  EXPECT_EQ(config.m_Zoom, 94);
  EXPECT_FLOAT_EQ(view->m_OgreControl->m_Camera->getOrthoWindowWidth(), 94.0f);
  SendMouse(view, wxEVT_MOUSEWHEEL, wxPoint(20, 20), false, false, -240);
  EXPECT_EQ(config.m_Zoom, 106);
  // The wheel must open no dialog, so the dialog script saw nothing.
  EXPECT_TRUE(noDialogs.m_Seen.empty());
  config.m_Zoom = 100;
}

// The desktop's own answers: the window under the pointer and its parents,
// and a key held on the X server.
TEST(EditorViews, DesktopInputFindsThePointerAndHeldKeys) {
  DialogScript noDialogs;
  OgreStage& stage = SharedOgreStage();
  const AxonViewport::PollInput desktop = AxonViewport::DesktopInput();
  wxOgreControl* control = stage.m_Viewports[2]->m_OgreControl;
  // WarpPointer moves the real pointer, so DesktopInput must find the control and its parent view
  // under it, but not another view.
  control->WarpPointer(40, 40);
  PumpEvents(50);
  EXPECT_TRUE(desktop.pointerOver(stage.m_Viewports[2]));
  EXPECT_TRUE(desktop.pointerOver(control));
  EXPECT_FALSE(desktop.pointerOver(stage.m_Viewports[0]));
  // xdotool holds q on the X server; the key is let go again a few lines below.
  ASSERT_EQ(std::system("xdotool keydown q"), 0);
  PumpEvents(20);
  EXPECT_TRUE(desktop.keyDown('Q'));
  EXPECT_FALSE(desktop.keyDown('W'));
  ASSERT_EQ(std::system("xdotool keyup q"), 0);
  PumpEvents(20);
  EXPECT_FALSE(desktop.keyDown('Q'));
}

// A key down whose key up the program never sees (released in a native dialog,
// or while another program had the focus) must not leave the camera moving.
TEST(EditorViews, AHeldKeyWhoseReleaseWasMissedIsLetGo) {
  DialogScript noDialogs;
  OgreStage& stage = SharedOgreStage();
  const AxonViewport::PollInput desktop = AxonViewport::DesktopInput();
  // Sends only a key-down to the frame, as when its key-up never reaches the program.
  const auto pressWithoutRelease = [&stage](int key) {
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = key;
    down.SetEventObject(stage.m_Frame);
    stage.m_Frame->ProcessWindowEvent(down);
  };
  pressWithoutRelease('W');
  // Right after the press the key counts as down.
  EXPECT_TRUE(desktop.keyDown('W'));
  PumpEvents(150);
  // After 150 ms of events the key must read as up, since the X server holds no key.
  EXPECT_FALSE(desktop.keyDown('W')) << "the X server holds no key";

  pressWithoutRelease('S');
  // Deactivating the application must clear the held key at once, without pumping events.
  wxActivateEvent away(wxEVT_ACTIVATE_APP, false);
  wxTheApp->ProcessEvent(away);
  EXPECT_FALSE(desktop.keyDown('S')) << "leaving the program lets every key go";
}

// The pointer moved by the X server, as a user moves it: the view under it
// keeps its statistics line up to date, and once the pointer has gone its line
// stays as it was until the pointer comes back, OGRE's own window included.
TEST(EditorViews, TheStatisticsLineFollowsTheRealPointerInAndOut) {
  DialogScript noDialogs;
  OgreStage& stage = SharedOgreStage();
  ConfigurationManager& config = *stage.m_Engine->m_ConfigurationManager;
  AxonViewport* view = stage.m_Viewports[2];
  wxOgreControl* control = view->m_OgreControl;
  const wxPoint outside(1200, 950);  // the frame stands at 0,0 and is 1000 by 800
  ASSERT_FALSE(stage.m_Frame->GetScreenRect().Contains(outside));
  wxUIActionSimulator input;
  // Events are pumped after each move, so the motion has reached the program before the next poll.
  const auto moveTo = [&input](const wxPoint& screen) {
    input.MouseMove(screen);
    PumpEvents(80);
  };
  // The text after " ; Zoom:", 8 characters, or empty when the line has no zoom.
  const auto zoomShown = [view] {
    const std::string line = ToNarrow(view->m_StatisticsText->GetValue());
    const std::size_t at = line.find(" ; Zoom:");
    return at == std::string::npos ? std::string() : line.substr(at + 8);
  };

  moveTo(outside);
  Tick(stage);
  // A poll with the pointer outside the frame clears m_PointerMayBeOver.
  EXPECT_FALSE(view->m_PointerMayBeOver);
  const struct {
    const char* where;
    wxPoint point;  // in the render view
  } visits[] = {{"middle", wxPoint(control->GetClientSize().x / 2, control->GetClientSize().y / 2)},
                {"corner", wxPoint(12, 12)}};
  int zoom = 60;
  for (const auto& visit : visits) {
    SCOPED_TRACE(visit.where);
    config.m_Zoom = zoom;
    moveTo(control->ClientToScreen(visit.point));
    Tick(stage);
    EXPECT_EQ(zoomShown(), std::to_string(zoom));
    moveTo(outside);
    Tick(stage);
    EXPECT_FALSE(view->m_PointerMayBeOver);
    // The zoom changes while the pointer is away, e.g. from 60 to 61, yet the line must still show
    // 60.
    config.m_Zoom = zoom + 1;
    Tick(stage);
    EXPECT_EQ(zoomShown(), std::to_string(zoom)) << "a view the pointer has left keeps its line";
    // Each visit uses a fresh zoom, 60 then 70, so a line left from the visit before cannot pass.
    zoom += 10;
  }
  // Top is never under the pointer, so its line stays empty.
  EXPECT_EQ(stage.m_Viewports[0]->m_StatisticsText->GetValue(), "");
  config.m_Zoom = 100;
}

}  // namespace
