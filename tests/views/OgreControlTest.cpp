// The OGRE control on its own: names, render window, cameras, mouse.
#include <gtest/gtest.h>

#include <OgreCamera.h>
#include <OgreManualObject.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include <vector>

#include "tests/support/DialogScript.h"
#include "tests/support/GuiUtil.h"
#include "tests/views/ViewTestSupport.h"
#include "viewports/OpenGLCanvas.h"
#include "wxOgre/control.h"
#include "wxOgre/wxFourWaySplitter.h"

namespace {

// A control that records its left-button hook.
class RecordingControl : public wxOgreControl {
 public:
  using wxOgreControl::wxOgreControl;
  void OnLeftButton(const wxPoint& position) override { m_Left.push_back(position); }
  std::vector<wxPoint> m_Left;
};

// A frame with a parent of known size for one control.
struct ControlFrame {
  ControlFrame() {
    m_Frame = new wxFrame(nullptr, -1, "control", wxPoint(0, 0), wxSize(500, 400));
    m_Parent = new wxWindow(m_Frame, -1);
    m_Frame->Show();
    PumpEvents(30);
  }
  ~ControlFrame() {
    m_Frame->Destroy();
    PumpEvents(30);
  }
  wxFrame* m_Frame;
  wxWindow* m_Parent;
};

TEST(OgreControl, NamesCountEveryControlEverMade) {
  DialogScript noDialogs;
  SharedOgreStage();
  ControlFrame frame;
  const unsigned before = wxOgreControl::ms_InstanceCount;
  auto* first = new wxOgreControl(frame.m_Parent, -1);
  EXPECT_EQ(wxOgreControl::ms_InstanceCount, before + 1);
  EXPECT_EQ(WxToStdString(first->GetName()), "OgreControl" + std::to_string(before + 1));
  delete first;
  wxOgreControl again(frame.m_Parent, -1, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "Other");
  EXPECT_EQ(WxToStdString(again.GetName()), "Other" + std::to_string(before + 2));
  // The default constructor counts too, without making a window.
  wxOgreControl empty;
  EXPECT_EQ(wxOgreControl::ms_InstanceCount, before + 3);
  EXPECT_EQ(empty.m_RenderWindow, nullptr);
  EXPECT_EQ(again.GetBestSize(), wxSize(320, 240));
}

TEST(OgreControl, RenderWindowStartsAtTheParentsSizeAndFollowsTheControl) {
  DialogScript noDialogs;
  SharedOgreStage();
  ControlFrame frame;
  const wxSize parent = frame.m_Parent->GetClientSize();
  auto* control = new wxOgreControl(frame.m_Parent, -1, wxDefaultPosition, wxSize(120, 90));
  ASSERT_NE(control->m_RenderWindow, nullptr);
  EXPECT_EQ(control->m_RenderWindow->getWidth(), static_cast<unsigned>(parent.x));
  EXPECT_EQ(control->m_RenderWindow->getHeight(), static_cast<unsigned>(parent.y));
  control->SetSize(160, 100);
  PumpEvents(30);
  const wxSize client = control->GetClientSize();
  EXPECT_EQ(control->m_RenderWindow->getWidth(), static_cast<unsigned>(client.x));
  EXPECT_EQ(control->m_RenderWindow->getHeight(), static_cast<unsigned>(client.y));
}

TEST(OgreControl, ASecondSceneManagerReplacesTheCameraAndKeepsOneViewport) {
  DialogScript noDialogs;
  SharedOgreStage();
  ControlFrame frame;
  auto* control = new wxOgreControl(frame.m_Parent, -1, wxDefaultPosition, wxSize(200, 100));
  PumpEvents(20);
  Ogre::Root& root = Ogre::Root::getSingleton();
  Ogre::SceneManager* first = root.createSceneManager();
  Ogre::SceneManager* second = root.createSceneManager();
  const std::string camera = WxToStdString(control->GetName()) + "Cam";
  control->SetSceneManager(first);
  EXPECT_TRUE(first->hasCamera(camera));
  control->SetSceneManager(second);
  EXPECT_FALSE(first->hasCamera(camera));
  EXPECT_TRUE(second->hasCamera(camera));
  EXPECT_EQ(control->m_SceneManager, second);
  EXPECT_EQ(control->m_RenderWindow->getNumViewports(), 1u);
  const wxSize client = control->GetClientSize();
  EXPECT_FLOAT_EQ(control->m_Camera->getAspectRatio(), float(client.x) / float(client.y));

  // Destroy releases the OGRE objects once; the window stays.
  EXPECT_TRUE(control->Destroy());
  EXPECT_FALSE(second->hasCamera(camera));
  EXPECT_EQ(control->m_Camera, nullptr);
  EXPECT_EQ(control->m_RenderWindow, nullptr);
  EXPECT_EQ(control->m_Viewport, nullptr);
  EXPECT_TRUE(control->Destroy());
  control->Update();  // nothing to draw, nothing to fail
  EXPECT_TRUE(control->IsShown());
  root.destroySceneManager(first);
  root.destroySceneManager(second);
}

TEST(OgreControl, RightDragTurnsAndWheelMovesTheCamera) {
  DialogScript noDialogs;
  SharedOgreStage();
  ControlFrame frame;
  auto* control = new RecordingControl(frame.m_Parent, -1, wxDefaultPosition, wxSize(200, 100));
  Ogre::SceneManager* scene = control->CreateSceneManager("DefaultSceneManager", "");
  Ogre::Camera* camera = control->m_Camera;
  ASSERT_NE(camera, nullptr);

  SendMouse(control, wxEVT_RIGHT_DOWN, wxPoint(10, 10), false, true);
  EXPECT_EQ(camera->getOrientation(), Ogre::Quaternion::IDENTITY);
  SendMouse(control, wxEVT_MOTION, wxPoint(110, 10), false, true);
  EXPECT_TRUE(camera->getOrientation().equals(Ogre::Quaternion(Ogre::Radian(-0.3f), Ogre::Vector3::UNIT_Y),
                                              Ogre::Radian(1e-4f)))
      << camera->getOrientation();
  // A drag whose last position had a negative coordinate turns nothing at first.
  camera->setOrientation(Ogre::Quaternion::IDENTITY);
  control->m_LastX = -1;
  SendMouse(control, wxEVT_MOTION, wxPoint(50, 50), false, true);
  EXPECT_EQ(camera->getOrientation(), Ogre::Quaternion::IDENTITY);
  EXPECT_EQ(control->m_LastX, 50);
  // Up and down pitches the other way round.
  SendMouse(control, wxEVT_MOTION, wxPoint(50, 60), false, true);
  EXPECT_TRUE(camera->getOrientation().equals(Ogre::Quaternion(Ogre::Radian(-0.03f), Ogre::Vector3::UNIT_X),
                                              Ogre::Radian(1e-4f)));

  camera->setOrientation(Ogre::Quaternion::IDENTITY);
  SendMouse(control, wxEVT_MOUSEWHEEL, wxPoint(50, 60), false, false, -240);
  EXPECT_TRUE(camera->getPosition().positionEquals(Ogre::Vector3(0, 0, 12), 1e-4f)) << camera->getPosition();
  SendMouse(control, wxEVT_MOUSEWHEEL, wxPoint(50, 60), false, false, 120);
  EXPECT_TRUE(camera->getPosition().positionEquals(Ogre::Vector3(0, 0, 6), 1e-4f));

  // The left-button hook runs only while the right button is up.
  SendMouse(control, wxEVT_LEFT_DOWN, wxPoint(5, 6), true, false);
  SendMouse(control, wxEVT_MOTION, wxPoint(7, 8), true, true);
  ASSERT_EQ(control->m_Left.size(), 1u);
  EXPECT_EQ(control->m_Left[0], wxPoint(5, 6));
  control->Destroy();
  Ogre::Root::getSingleton().destroySceneManager(scene);
}

// The OpenGL renderer's canvas and OGRE's views in one process (an editor of
// each kind, one after the other): a canvas that drew and was destroyed
// leaves OGRE's context current, so that the next views make their buffers.
TEST(OgreControl, AnOpenGLCanvasThatDrewAndWentLeavesOgreItsContext) {
  DialogScript noDialogs;
  // Hidden, the shared views draw nothing on the way, which would make
  // OGRE's context current again and hide the fault.
  wxFrame* views = SharedOgreStage().m_Frame;
  views->Hide();
  ControlFrame frame;
  // Nothing between the canvas's end and the new view lets OGRE draw.
  {
    auto* glFrame = new wxFrame(nullptr, -1, "canvas", wxPoint(0, 0), wxSize(200, 150));
    auto* canvas = new Torvane_Labs::OpenGLCanvas(glFrame, -1);
    glFrame->Show();
    PumpEvents(30);
    ASSERT_TRUE(canvas->IsShownOnScreen());
    canvas->SetClearColour(0.0f, 1.0f, 0.0f, 1.0f);  // drawn into the canvas's context
    delete glFrame;
  }
  auto* control = new wxOgreControl(frame.m_Parent, -1, wxDefaultPosition, wxSize(200, 100));
  Ogre::SceneManager* scene = control->CreateSceneManager(Ogre::ST_GENERIC, "");
  Ogre::ManualObject* lines = scene->createManualObject("AfterTheCanvas");
  lines->begin("BaseWhiteNoLighting", Ogre::RenderOperation::OT_LINE_LIST);
  lines->position(0, 0, 0);
  lines->position(1, 1, 1);
  EXPECT_NO_THROW(lines->end());  // the vertex buffer is made here
  scene->destroyManualObject(lines);
  control->Destroy();
  Ogre::Root::getSingleton().destroySceneManager(scene);
  views->Show();
}

TEST(OgreControl, ClassesCarryTheirRunTimeNames) {
  const struct {
    const char* name;
    const char* base;
  } classes[] = {
      {"wxOgreControl", "wxControl"}, {"wxFourWaySplitter", "wxWindow"}, {"wxFourWaySplitterEvent", "wxNotifyEvent"}};
  for (const auto& c : classes) {
    const wxClassInfo* info = wxClassInfo::FindClass(c.name);
    ASSERT_NE(info, nullptr) << c.name;
    EXPECT_EQ(wxString(info->GetBaseClassName1()), c.base);
    wxObject* made = info->CreateObject();
    EXPECT_NE(made, nullptr) << c.name;
    delete made;
  }
}

}  // namespace
