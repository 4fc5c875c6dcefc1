// OGRE starts that go wrong. Each runs in a process of its own (see
// tests/CMakeLists.txt): OGRE keeps its root for the rest of a process.
#include <gtest/gtest.h>

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include <filesystem>

#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "tests/support/DialogScript.h"
#include "tests/support/GuiUtil.h"
#include "tests/views/ViewTestSupport.h"
#include "viewports/AxonViewport.h"
#include "viewports/EditorViews.h"
#include "viewports/GameViewport.h"
#include "wxOgre/control.h"
#include "wxOgre/wxFourWaySplitter.h"

namespace fs = std::filesystem;
using namespace Torvane_Labs;

namespace {

struct EditorViews {
  EditorViews() {
    m_Frame = new ViewFrame();
    CreateViewports(m_Frame, m_Frame->m_Manager, m_Splitter, m_Viewports);
    PlaceViewportCameras(m_Frame->m_Manager, m_Splitter, m_Viewports);
    m_Frame->Show();
    PumpEvents(50);
  }
  ~EditorViews() {
    m_Frame->Destroy();
    PumpEvents(20);
  }
  ViewFrame* m_Frame;
  wxFourWaySplitter* m_Splitter = nullptr;
  AxonViewport* m_Viewports[4] = {};
};

// The engine of a test root with the view files, the renderer "Ogre1".
void StartOgreEngine(TestRoot& root) {
  std::string console;
  root.StartEngine({}, &console)->m_ConfigurationManager->m_GraphicsRenderer = "Ogre1";
}

// Exactly one "OGRE Exception" box, naming the cause.
void ExpectOneOgreReport(const DialogScript& dialogs, const std::string& cause) {
  ASSERT_EQ(dialogs.m_Seen.size(), 1u);
  EXPECT_EQ(dialogs.m_Seen[0].caption, "OGRE Exception");
  EXPECT_NE(dialogs.m_Seen[0].message.find(cause), std::string::npos) << dialogs.m_Seen[0].message;
}

TEST(OgreStart, NoRenderSystem) {
  TestRoot root;
  WriteViewFiles(root);
  // A plug-in list without a render system.
  root.WriteFile("Configurations/plugins.cfg", "PluginFolder=" + fs::current_path().string() + "\n");
  StartOgreEngine(root);
  DialogScript dialogs;
  dialogs.Press(wxID_OK);
  {
    EditorViews views;
    // One report for the whole start, none for each of the four controls.
    ExpectOneOgreReport(dialogs, "No render system");
    for (AxonViewport* view : views.m_Viewports) {
      ASSERT_NE(view, nullptr);
      ASSERT_NE(view->m_OgreControl, nullptr);
      EXPECT_EQ(view->m_OgreControl->m_RenderWindow, nullptr);
      EXPECT_EQ(view->m_OgreControl->m_Camera, nullptr);
      view->m_OgreControl->Update();
    }
    EXPECT_EQ(views.m_Splitter->m_ExpandedPane, 2);
    // The timer's poll finds no camera to move and nothing to fail on.
    const AxonViewport::PollInput saved = AxonViewport::ms_Input;
    AxonViewport::ms_Input.pointerOver = [](const wxWindow*) { return true; };
    AxonViewport::ms_Input.applicationActive = [] { return true; };
    AxonViewport::ms_Input.keyDown = [](int key) { return key == 'W' || key == 'Q'; };
    for (AxonViewport* view : views.m_Viewports) view->UpdateViewport();
    AxonViewport::ms_Input = saved;
    EXPECT_EQ(views.m_Viewports[2]->m_StatisticsText->GetValue(), "");
  }
  // The game view, later in the same process, stays empty without a report.
  auto* frame = new ViewFrame();
  auto* game = new GameViewport("Render Window", frame, -1, -1);
  ASSERT_NE(game->m_OgreControl, nullptr);
  EXPECT_EQ(game->m_OgreControl->m_RenderWindow, nullptr);
  EXPECT_EQ(dialogs.m_Seen.size(), 1u);
  frame->Destroy();
  PumpEvents(20);
}

TEST(OgreStart, MissingConfiguration) {
  TestRoot root;
  WriteViewFiles(root);
  fs::remove(root.Work() / "Configurations/ogre.cfg");
  fs::remove(root.Work() / "Configurations/resources_d.cfg");
  StartOgreEngine(root);
  DialogScript dialogs;
  dialogs.Press(wxID_OK);
  EditorViews views;
  // Without a saved configuration the first render system is taken, without
  // OGRE's own dialog; only the missing resource list is reported.
  ExpectOneOgreReport(dialogs, "resources_d.cfg");
  EXPECT_TRUE(fs::exists(root.Work() / "Loggings/wxOgre.log"));
  wxOgreControl* perspective = views.m_Viewports[2]->m_OgreControl;
  ASSERT_NE(perspective->m_RenderWindow, nullptr);
  EXPECT_TRUE(perspective->m_SceneManager->hasManualObject("Grid"));
  perspective->Refresh();
  const ScreenShot shot = GrabWindowUntil(
      perspective, [](const ScreenShot& s) { return !ColumnsWhere(s, s.height / 2, IsBlue).empty(); });
  EXPECT_FALSE(ColumnsWhere(shot, shot.height / 2, IsBlue).empty());
}

}  // namespace
