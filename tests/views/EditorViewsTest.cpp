// The editor's four views with OGRE: one scene with the grid, four cameras,
// tools, keys, zoom and the statistics line.
#include <gtest/gtest.h>

#include <OgreCamera.h>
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
#include "wxOgre/control.h"
#include "wxOgre/wxFourWaySplitter.h"

using namespace Torvane_Labs;

namespace {

TEST(EditorViews, FourControlsShareOneSceneWithTheirOwnCameras) {
  DialogScript noDialogs;
  OgreStage& stage = SharedOgreStage();
  wxOgreControl* top = stage.m_Viewports[0]->m_OgreControl;
  ASSERT_NE(top, nullptr);
  ASSERT_NE(top->m_RenderWindow, nullptr);
  const std::string first = WxToStdString(top->GetName());
  ASSERT_EQ(first.rfind("OgreControl", 0), 0u);
  const unsigned number = std::stoul(first.substr(11));
  for (int i = 0; i < 4; ++i) {
    wxOgreControl* control = stage.m_Viewports[i]->m_OgreControl;
    const std::string name = "OgreControl" + std::to_string(number + i);
    EXPECT_EQ(WxToStdString(control->GetName()), name);
    ASSERT_NE(control->m_Camera, nullptr);
    EXPECT_EQ(control->m_Camera->getName(), name + "Cam");
    EXPECT_EQ(control->m_SceneManager, top->m_SceneManager);
    EXPECT_EQ(control->m_RenderWindow->getNumViewports(), 1u);
    EXPECT_FLOAT_EQ(control->m_Camera->getNearClipDistance(), 0.01f);
    EXPECT_EQ(control->m_Viewport->getBackgroundColour(), Ogre::ColourValue(0.1f, 0.1f, 0.1f, 1.0f));
  }
  EXPECT_EQ(stage.m_Splitter->m_ExpandedPane, 2);
  EXPECT_TRUE(stage.m_Viewports[2]->IsShown());
  EXPECT_FALSE(stage.m_Viewports[0]->IsShown());
}

}  // namespace

namespace {

bool Near(unsigned pixel, int r, int g, int b, int tolerance = 3) {
  return std::abs(static_cast<int>(pixel >> 16 & 0xFF) - r) <= tolerance &&
         std::abs(static_cast<int>(pixel >> 8 & 0xFF) - g) <= tolerance &&
         std::abs(static_cast<int>(pixel & 0xFF) - b) <= tolerance;
}

bool IsBlue(unsigned p) { return (p & 0xFF) > 150 && (p >> 16 & 0xFF) < 80 && (p >> 8 & 0xFF) < 80; }
bool IsWhite(unsigned p) { return (p >> 16 & 0xFF) > 150 && (p >> 8 & 0xFF) > 150 && (p & 0xFF) > 150; }

// The perspective camera looks down at the origin, which the blue line x = 0
// runs through; white lines cross it every 25 units, the rest is background.
TEST(EditorViews, PerspectiveViewShowsTheGridOnTheBackgroundColour) {
  DialogScript noDialogs;
  OgreStage& stage = SharedOgreStage();
  wxOgreControl* perspective = stage.m_Viewports[2]->m_OgreControl;
  ASSERT_TRUE(perspective->IsShownOnScreen());
  perspective->Refresh();
  const int background = static_cast<int>(0.1f * 255.0f + 0.5f);
  auto looksRight = [&](const ScreenShot& shot) {
    const unsigned* row = &shot.pixels[shot.height / 2 * shot.width];
    int blue = 0, white = 0, plain = 0;
    for (int x = 0; x < shot.width; ++x) {
      blue += IsBlue(row[x]);
      plain += Near(row[x], background, background, background);
    }
    for (int y = 0; y < shot.height; ++y) white += IsWhite(shot.At(shot.width / 4, y));
    return blue > 0 && blue < 6 && white > 0 && plain > shot.width * 3 / 4;
  };
  const ScreenShot shot = GrabWindowUntil(perspective, looksRight);
  ASSERT_GT(shot.width, 100);
  EXPECT_TRUE(looksRight(shot)) << "centre row, left to right: " << std::hex << shot.At(0, shot.height / 2) << " "
                                << shot.At(shot.width / 2, shot.height / 2);
  // The blue line is the middle column, where the camera looks.
  int blueColumn = -1;
  for (int x = 0; x < shot.width; ++x) {
    if (IsBlue(shot.At(x, shot.height / 2))) blueColumn = x;
  }
  EXPECT_NEAR(blueColumn, shot.width / 2, 2);
}

}  // namespace
