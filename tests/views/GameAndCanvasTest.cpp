// The game view with each renderer, the OpenGL canvas and the text view.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <OgreCamera.h>
#include <OgreRenderWindow.h>

#include <wx/aui/auibar.h>
#include <wx/richtext/richtextctrl.h>

#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "tests/support/DialogScript.h"
#include "tests/support/GuiUtil.h"
#include "tests/views/ViewTestSupport.h"
#include "viewports/AxonViewport.h"
#include "viewports/GameViewport.h"
#include "viewports/OpenGLCanvas.h"
#include "wxOgre/control.h"

using namespace Torvane_Labs;

namespace {

// A game view of one renderer in a frame of its own, with an engine when the
// test has none of the shared stage.
struct GameFrame {
  explicit GameFrame(const std::string& renderer, bool show = true) {
    g_EngineRoot->m_ConfigurationManager->m_GraphicsRenderer = renderer;
    m_Frame = new ViewFrame(wxSize(400, 300));
    m_View = new GameViewport("Render Window", m_Frame, -1, -1);
    m_Frame->m_Manager.AddPane(m_View, wxAuiPaneInfo().CentrePane());
    m_Frame->m_Manager.Update();
    if (show) {
      m_Frame->Show();
      PumpEvents(100);
    }
  }
  // wxWidgets deletes a destroyed top-level window only when idle events run, so the pump lets the
  // frame go before the next frame or test is built.
  ~GameFrame() {
    m_Frame->Destroy();
    PumpEvents(20);
  }
  ViewFrame* m_Frame;
  GameViewport* m_View;
};

class NonOgreViews : public testing::Test {
 protected:
  void SetUp() override {
    WriteViewFiles(m_Root, false);
    std::string console;
    m_Root.StartEngine({}, &console);
  }
  TestRoot m_Root;
  DialogScript m_NoDialogs;
};

// The shared stage supplies the editor's own Ogre views, so the test can compare the game
// control's scene against theirs and check that they still draw after the game's render window is
// gone.
TEST(GameView, OgreGivesTheGameAControlWithASceneOfItsOwn) {
  DialogScript noDialogs;
  OgreStage& stage = SharedOgreStage();
  {
    GameFrame game("Ogre1");
    wxOgreControl* control = game.m_View->m_OgreControl;
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(game.m_View->m_GLCanvas, nullptr);
    EXPECT_EQ(game.m_View->m_TextView, nullptr);
    const std::string name = WxToStdString(control->GetName());
    // The control's name carries the instance counter as it stands after construction, for example
    // "OgreControl5" when the counter reads 5, and the camera name is built from it.
    EXPECT_EQ(name, "OgreControl" + std::to_string(wxOgreControl::ms_InstanceCount));
    ASSERT_NE(control->m_Camera, nullptr);
    EXPECT_EQ(control->m_Camera->getName(), name + "Cam");
    EXPECT_EQ(control->m_Camera->getPosition(), Ogre::Vector3::ZERO);  // OGRE's default place
    EXPECT_NE(control->m_SceneManager, stage.m_Viewports[0]->m_OgreControl->m_SceneManager);
    EXPECT_EQ(control->m_RenderWindow->getNumViewports(), 1u);
    EXPECT_TRUE(game.m_View->m_Manager.GetPane("canvas").IsOk());
    EXPECT_EQ(game.m_View->GetBestSize(), wxSize(320, 240));
  }
  // The editor's views keep drawing after another render window has gone.
  stage.m_Viewports[2]->m_OgreControl->Refresh();
  // Accepts a shot as soon as ColumnsWhere finds at least one column on the middle row that IsBlue
  // accepts.
  auto blueLine = [](const ScreenShot& s) { return !ColumnsWhere(s, s.height / 2, IsBlue).empty(); };
  const ScreenShot shot = GrabWindowUntil(stage.m_Viewports[2]->m_OgreControl, blueLine);
  // A zero width means no picture was taken at all, which is checked before the colour so the two
  // failures read apart.
  ASSERT_GT(shot.width, 0);
  EXPECT_TRUE(blueLine(shot));
}

// Each block destroys its GameFrame before the next one is built, so only one game view exists at
// a time; the frames stay hidden because only the chosen child window and the pane are checked.
TEST_F(NonOgreViews, EachRendererNameGivesItsOwnRenderView) {
  {
    GameFrame game("wxTextCtrl", false);
    ASSERT_NE(game.m_View->m_TextView, nullptr);
    EXPECT_EQ(game.m_View->m_TextView->GetName(), "text");
    EXPECT_TRUE(game.m_View->m_TextView->HasFlag(wxRE_MULTILINE));
    EXPECT_TRUE(game.m_View->m_Manager.GetPane("canvas").IsOk());
  }
  {
    GameFrame game("wxOpenGL", false);
    ASSERT_NE(game.m_View->m_GLCanvas, nullptr);
    EXPECT_EQ(game.m_View->m_GLCanvas->GetName(), "GLCanvas");
    EXPECT_EQ(game.m_View->m_Manager.GetPane("canvas").window, game.m_View->m_GLCanvas);
  }
  {
    GameFrame game("Direct3D", false);  // a name no view knows: an empty centre
    EXPECT_EQ(game.m_View->m_GLCanvas, nullptr);
    EXPECT_EQ(game.m_View->m_TextView, nullptr);
    EXPECT_EQ(game.m_View->m_OgreControl, nullptr);
    // With no window made for the name, no "canvas" pane is added, so the lookup returns an
    // invalid pane.
    EXPECT_FALSE(game.m_View->m_Manager.GetPane("canvas").IsOk());
  }
}

// Pixels are packed as 0xRRGGBB, so the page counts as white only when the centre pixel reads
// exactly 0xFFFFFF.
TEST_F(NonOgreViews, TextViewShowsItsWhitePage) {
  GameFrame game("wxTextCtrl");
  const ScreenShot shot = GrabWindowUntil(
      game.m_View->m_TextView, [](const ScreenShot& s) { return s.At(s.width / 2, s.height / 2) == 0xFFFFFF; });
  ASSERT_GT(shot.width, 0);
  EXPECT_EQ(shot.At(shot.width / 2, shot.height / 2), 0xFFFFFFu);
}

TEST_F(NonOgreViews, CanvasSetsUpGLOnItsFirstPaintAndClearsToItsColour) {
  GameFrame game("wxOpenGL", false);
  OpenGLCanvas* canvas = game.m_View->m_GLCanvas;
  EXPECT_FALSE(OpenGLCanvas::Drawing(*canvas));  // a hidden window has nothing to draw on yet
  game.m_Frame->Show();
  // Waits until the corner at (5, 5) reads black, which shows that the first paint, where GL is
  // set up, has happened.
  const ScreenShot black = GrabWindowUntil(canvas, [](const ScreenShot& s) { return s.At(5, 5) == 0; });
  ASSERT_GT(black.width, 0);
  EXPECT_EQ(black.At(black.width / 2, black.height / 2), 0u);  // no vertices: only the clear colour
  // Declared outside the block so the same array is read again after the hidden size event near
  // the end.
  GLint viewport[4] = {};
  {
    // While this guard lives, the gl calls below query and change the canvas's own context; it
    // goes out of scope before the refresh so the paint is not held up by the test.
    const OpenGLCanvas::Drawing drawing(*canvas);
    ASSERT_TRUE(drawing);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    GLint shading = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shading);
    EXPECT_EQ(shading, GL_FLAT);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], canvas->GetClientSize().x);
    EXPECT_EQ(viewport[3], canvas->GetClientSize().y);

    // A new clear colour in the canvas's context shows on its next paint.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  }
  // Refresh(false) asks for a repaint without erasing first; the paint clears to the green set
  // above, 0x00FF00.
  canvas->Refresh(false);
  const ScreenShot green = GrabWindowUntil(canvas, [](const ScreenShot& s) { return s.At(5, 5) == 0x00FF00; });
  EXPECT_EQ(green.At(green.width / 2, green.height / 2), 0x00FF00u);

  // A size event while the canvas is hidden leaves the GL viewport alone.
  canvas->Hide();
  // The event asks for 50 x 40, but the canvas is hidden; after it is shown again the viewport
  // width still equals the client width, not 50.
  wxSizeEvent size(wxSize(50, 40), canvas->GetId());
  canvas->ProcessWindowEvent(size);
  canvas->Show();
  PumpEvents(30);
  const OpenGLCanvas::Drawing drawing(*canvas);
  ASSERT_TRUE(drawing);
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], canvas->GetClientSize().x);
}

// Builds a character event and processes it on the window at once, so no focus or real keyboard is
// needed and the handler has run when this returns.
void SendChar(wxWindow* window, int key) {
  wxKeyEvent event(wxEVT_CHAR);
  event.m_keyCode = key;
  event.SetEventObject(window);
  window->ProcessWindowEvent(event);
}

// Lower-case 'l' turns lighting off and 'L' turns it back on; 's' turns smooth shading on.
TEST_F(NonOgreViews, CanvasKeysTurnTheModelAndSwitchLightingAndShading) {
  GameFrame game("wxOpenGL");
  OpenGLCanvas* canvas = game.m_View->m_GLCanvas;
  PumpEvents(50);
  SendChar(canvas, 'l');
  EXPECT_FALSE(canvas->m_Lighting);
  const OpenGLCanvas::Drawing drawing(*canvas);
  ASSERT_TRUE(drawing);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  SendChar(canvas, 'L');
  EXPECT_TRUE(canvas->m_Lighting);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  SendChar(canvas, 's');
  EXPECT_TRUE(canvas->m_Smooth);
  GLint shading = 0;
  glGetIntegerv(GL_SHADE_MODEL, &shading);
  EXPECT_EQ(shading, GL_SMOOTH);
  // Each arrow key turns by 15 degrees: four Left keys give 4 x -15 = -60; Right brings Y back to
  // -45; Up, Up, Down leave X at +15.
  for (int i = 0; i < 4; ++i) SendChar(canvas, WXK_LEFT);
  EXPECT_EQ(canvas->m_YRotation, -60.0f);
  SendChar(canvas, WXK_RIGHT);
  SendChar(canvas, WXK_UP);
  SendChar(canvas, WXK_UP);
  SendChar(canvas, WXK_DOWN);
  EXPECT_EQ(canvas->m_YRotation, -45.0f);
  EXPECT_EQ(canvas->m_XRotation, 15.0f);
  // Another key goes on to the parents; a drag turns one degree a pixel, from
  // its second event on.
  SendChar(canvas, 'x');
  EXPECT_EQ(canvas->m_YRotation, -45.0f);
  // The press at (10, 10) only records the place; the motion to (15, 30) turns Y by 5 (-45 + 5 =
  // -40) and X by 20 (15 + 20 = 35). The motion after the release changes neither.
  SendMouse(canvas, wxEVT_LEFT_DOWN, wxPoint(10, 10), true);
  SendMouse(canvas, wxEVT_MOTION, wxPoint(15, 30), true);
  SendMouse(canvas, wxEVT_LEFT_UP, wxPoint(15, 30));
  SendMouse(canvas, wxEVT_MOTION, wxPoint(90, 90));
  EXPECT_EQ(canvas->m_YRotation, -40.0f);
  EXPECT_EQ(canvas->m_XRotation, 35.0f);
}

TEST_F(NonOgreViews, EscapeInTheCanvasClosesItsFrameThroughTheCloseHandler) {
  GameFrame game("wxOpenGL");
  int closes = 0;
  // The handler counts the close and vetoes it, so one close with the frame still shown proves
  // Escape went through the close event rather than destroying the frame.
  game.m_Frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
    ++closes;
    event.Veto();  // an exit handler that was answered Cancel
  });
  SendChar(game.m_View->m_GLCanvas, WXK_ESCAPE);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(game.m_Frame->IsShown());
}

// A 16 x 16 tool picture of 32 bits with a clear surround around an opaque
// centre, as the runtime tree's tool pictures are.
std::string ClearCornerBmp() {
  // Appends v as n little-endian bytes, as the BMP headers need.
  auto le = [](std::string& s, unsigned v, int n) {
    for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  std::string s = "BM";
  // File size: 54 header bytes plus 16 x 16 pixels of 4 bytes, that is 1024.
  le(s, 54 + 1024, 4);
  le(s, 0, 4);
  le(s, 54, 4);
  // The info header: its own size of 40, then a width and height of 16 each.
  for (unsigned v : {40u, 16u, 16u}) le(s, v, 4);
  le(s, 1, 2);
  le(s, 32, 2);
  // No compression, 1024 bytes of pixels, the horizontal and vertical resolution, then zero
  // palette counts.
  for (unsigned v : {0u, 1024u, 2835u, 2835u, 0u, 0u}) le(s, v, 4);
  for (int y = 0; y < 16; ++y) {
    // 0xFF3465A4 is written low byte first, so the top byte 0xFF lands as the alpha byte; the 8 x
    // 8 centre, x and y from 4 to 11, is opaque and every other pixel has alpha 0.
    for (int x = 0; x < 16; ++x) le(s, x >= 4 && x < 12 && y >= 4 && y < 12 ? 0xFF3465A4u : 0u, 4);
  }
  return s;
}

TEST_F(NonOgreViews, ToolPicturesKeepTheirTransparency) {
  g_EngineRoot->m_ConfigurationManager->m_GraphicsRenderer = "wxTextCtrl";
  // The file must be written before the view is constructed, as its tool bar is built in the
  // constructor; tool 1 is the XY tool.
  m_Root.WriteFile(m_Root.Root() / "Engine/Editor/Resources/Axon/XY_16.bmp", ClearCornerBmp());
  auto* frame = new ViewFrame();
  auto* view = new AxonViewport("Top", frame, -1, -1);
  auto* tools = wxDynamicCast(view->m_Manager.GetPane("tb1").window, wxAuiToolBar);
  ASSERT_NE(tools, nullptr);
  const wxImage picture = tools->FindTool(1)->GetBitmapBundle().GetBitmap(wxSize(16, 16)).ConvertToImage();
  ASSERT_TRUE(picture.HasAlpha());
  EXPECT_EQ(picture.GetAlpha(0, 0), 0) << "the corner would be drawn as a black square";
  EXPECT_EQ(picture.GetAlpha(8, 8), 255);
  frame->Destroy();
}

TEST_F(NonOgreViews, EditorViewWithoutOgreHasItsToolsButNoPoll) {
  g_EngineRoot->m_ConfigurationManager->m_GraphicsRenderer = "wxTextCtrl";
  auto* frame = new ViewFrame();
  auto* view = new AxonViewport("Side", frame, -1, -1);
  frame->m_Manager.AddPane(view, wxAuiPaneInfo().CentrePane());
  frame->m_Manager.Update();
  const wxAuiPaneInfo& bar = view->m_Manager.GetPane("tb1");
  ASSERT_TRUE(bar.IsOk());
  EXPECT_EQ(bar.caption, "Side");
  auto* tools = wxDynamicCast(bar.window, wxAuiToolBar);
  ASSERT_NE(tools, nullptr);
  const char* labels[] = {"3D", "XY", "XZ", "ZY", "MAX", "FULLSCREEN"};
  // Tool ids run from 0 to 5 in the order of the labels, so the FULLSCREEN tool has id 5.
  for (int id = 0; id < 6; ++id) {
    ASSERT_NE(tools->FindTool(id), nullptr) << id;
    EXPECT_EQ(tools->GetToolLabel(id), labels[id]);
  }
  EXPECT_EQ(view->m_StatisticsText->GetName(), "text");
  EXPECT_NE(view->m_TextView, nullptr);
  EXPECT_EQ(view->m_OgreControl, nullptr);

  // The static hooks are saved and restored before any check, so a failing expectation cannot
  // leave them changed for later tests.
  const AxonViewport::PollInput saved = AxonViewport::ms_Input;
  // Every hook answers yes: pointer over the view, application active and every key held. Even so,
  // a view without Ogre writes no statistics, keeps the zoom at 100 and never asks for the full
  // viewport.
  AxonViewport::ms_Input.pointerOver = [](const wxWindow*) { return true; };
  AxonViewport::ms_Input.applicationActive = [] { return true; };
  AxonViewport::ms_Input.keyDown = [](int) { return true; };
  bool switched = false;
  AxonViewport::ms_SetFullViewport = [&](bool) { switched = true; };
  view->UpdateViewport();
  AxonViewport::ms_Input = saved;
  AxonViewport::ms_SetFullViewport = nullptr;
  EXPECT_EQ(view->m_StatisticsText->GetValue(), "");
  EXPECT_EQ(g_EngineRoot->m_ConfigurationManager->m_Zoom, 100);
  EXPECT_FALSE(switched);
  frame->Destroy();
  PumpEvents(20);
}

}  // namespace
