#include "wxOgre/control.h"

#include <OgreCamera.h>
#include <OgreException.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreStringConverter.h>
#include <OgreViewport.h>

#include <algorithm>
#include <wx/dcclient.h>

#include "wxOgre/NativeWindow.h"
#include "wxOgre/OgreSystem.h"
#include "wxOgre/WindowRoom.h"

std::string WxToStdString(const wxString& text) { return std::string(text.mb_str(wxConvLibc)); }

unsigned wxOgreControl::ms_InstanceCount = 0;

wxIMPLEMENT_DYNAMIC_CLASS(wxOgreControl, wxControl);

wxBEGIN_EVENT_TABLE(wxOgreControl, wxControl)
  EVT_MOUSE_EVENTS(wxOgreControl::OnMouse)
  EVT_ERASE_BACKGROUND(wxOgreControl::OnEraseBackground)
  EVT_PAINT(wxOgreControl::OnPaint)
  EVT_SIZE(wxOgreControl::OnSize)
wxEND_EVENT_TABLE()

wxOgreControl::wxOgreControl() { Init(); }

wxOgreControl::wxOgreControl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             const wxValidator& validator, const wxString& name) {
  Init();
  Create(parent, id, pos, size, style, validator, name);
}

wxOgreControl::~wxOgreControl() { Destroy(); }

void wxOgreControl::Init() {
  m_Camera = nullptr;
  m_RenderWindow = nullptr;
  m_Viewport = nullptr;
  m_LastX = 0;
  m_LastY = 0;
  m_Root = Ogre::Root::getSingletonPtr();
  ++ms_InstanceCount;
}

bool wxOgreControl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxValidator& validator, const wxString& name) {
  const wxString windowName = name + wxString::Format("%u", ms_InstanceCount);
  if (!wxControl::Create(parent, id, pos, size, style, validator, windowName)) {
    wxFAIL_MSG("wxOgreControl creation failed");
    return false;
  }
  CreateRenderWindow(WxToStdString(windowName));
  return true;
}

Ogre::RenderWindow* wxOgreControl::CreateRenderWindow(const std::string& name) {
  // Without a root or a render system OGRE was not started, which its start
  // has already reported: the control stays empty.
  if (!m_Root || (!m_Root->isInitialised() && !m_Root->getRenderSystem())) return m_RenderWindow;
  try {
    InitialiseOgreRoot(*m_Root);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Ogre::NameValuePairList params;
    GetRenderWindowParams(params);
    if (params["parentWindowHandle"] == "0") {
      OGRE_EXCEPT(Ogre::Exception::ERR_RENDERINGAPI_ERROR, "The control '" + name + "' has no native X11 window",
                  "wxOgreControl::CreateRenderWindow");
    }
    // OGRE cannot make a window of no pixels: a parent not laid out yet gets
    // one pixel, and the first size event brings the real size.
    const wxSize size = GetParent()->GetClientSize();
    m_RenderWindow = m_Root->createRenderWindow(name, std::max(size.x, 1), std::max(size.y, 1), false, &params);
    m_RenderWindow->setActive(true);
    m_RenderWindow->setAutoUpdated(true);
    // OGRE's child window is uncovered behind the toolkit's back (a dialog
    // closed over it): without a frame drawn then, the part stays black.
    unsigned long child = 0;
    m_RenderWindow->getCustomAttribute("WINDOW", &child);
    RepaintOnExposure(this, child, [this] { Update(); });
  } catch (const Ogre::Exception& e) {
    ShowOgreException(e);
  }
  return m_RenderWindow;
}

void wxOgreControl::GetRenderWindowParams(Ogre::NameValuePairList& params) {
  // OGRE makes its own child window with a fitting GL visual inside ours.
  params["parentWindowHandle"] = Ogre::StringConverter::toString(NativeWindowId(this));
}

Ogre::SceneManager* wxOgreControl::CreateSceneManager(Ogre::SceneTypeMask mask, const std::string& instanceName) {
  SetSceneManager(Ogre::Root::getSingleton().createSceneManager(mask, instanceName));
  return m_SceneManager;
}

Ogre::SceneManager* wxOgreControl::CreateSceneManager(const std::string& typeName, const std::string& instanceName) {
  SetSceneManager(Ogre::Root::getSingleton().createSceneManager(typeName, instanceName));
  return m_SceneManager;
}

void wxOgreControl::SetSceneManager(Ogre::SceneManager* sceneManager) {
  Ogre::Camera* camera = sceneManager->createCamera(WxToStdString(GetName()) + "Cam");
  SetCamera(camera);
  // Only now: SetCamera destroys an earlier camera through the manager that made it.
  m_SceneManager = sceneManager;
}

void wxOgreControl::SetCamera(Ogre::Camera* camera) {
  if (m_Camera && m_SceneManager) m_SceneManager->destroyCamera(m_Camera);
  const wxSize size = GetClientSize();
  m_Camera = camera;
  if (size.y > 0) camera->setAspectRatio(Ogre::Real(size.x) / Ogre::Real(size.y));
  if (m_Viewport) m_RenderWindow->removeAllViewports();
  if (m_RenderWindow) m_Viewport = m_RenderWindow->addViewport(camera, 0, 0, 0, 1, 1);
}

void wxOgreControl::RotateCamera(Ogre::Vector3 angles) {
  if (!m_Camera) return;
  m_Camera->roll(Ogre::Radian(angles.z));
  m_Camera->yaw(Ogre::Radian(angles.y));
  m_Camera->pitch(Ogre::Radian(angles.x));
}

void wxOgreControl::TranslateCamera(float x, float y, float z) {
  if (m_Camera) m_Camera->moveRelative(Ogre::Vector3(x, y, z));
}

void wxOgreControl::SetPolygonMode(const Ogre::PolygonMode& mode) {
  if (m_Camera) m_Camera->setPolygonMode(mode);
}

void wxOgreControl::OnLeftButton(const wxPoint&) {}

void wxOgreControl::Update() {
  if (!m_Root) return;
  try {
    m_Root->_fireFrameStarted();
    if (m_RenderWindow) m_RenderWindow->update(true);
    m_Root->_fireFrameEnded();
  } catch (const Ogre::Exception& e) {
    // An exception must not leave a toolkit handler; a frame that cannot be
    // drawn is reported, and not again on every repaint after it.
    static bool reported = false;
    if (!reported) {
      reported = true;
      ShowOgreException(e);
    }
  }
}

bool wxOgreControl::Destroy() {
  if (m_Camera) {
    if (m_SceneManager) m_SceneManager->destroyCamera(m_Camera);
    m_Camera = nullptr;
  }
  m_SceneManager = nullptr;
  if (m_Viewport) {
    m_RenderWindow->removeAllViewports();
    m_Viewport = nullptr;
  }
  if (m_RenderWindow) {
    ForgetExposures(this);
    // Destroyed while the toolkit's window, its parent, still exists: OGRE
    // then makes its own context current again in place of this one. A
    // window only detached would stay OGRE's current context after the
    // toolkit destroyed it, and the next view's buffers would be made in a
    // context without a drawable.
    m_Root->destroyRenderTarget(m_RenderWindow);
    m_RenderWindow = nullptr;
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
  }
  return true;
}

wxSize wxOgreControl::DoGetBestSize() const { return wxSize(320, 240); }

void wxOgreControl::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
  wxControl::DoSetSize(x, y, width, height, sizeFlags);
  // OGRE's window inside ours goes off the screen with ours while a pane has
  // no room for the control, and comes back with it.
  FollowRoom(this);
}

void wxOgreControl::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Update();
}

void wxOgreControl::OnEraseBackground(wxEraseEvent&) { Update(); }

void wxOgreControl::OnSize(wxSizeEvent&) {
  const wxSize size = GetClientSize();
  if (size.x <= 0 || size.y <= 0) return;
  if (m_RenderWindow) {
    // OGRE's own child window takes the size given here. Asking OGRE to read
    // the size back instead (windowMovedOrResized) would read our window,
    // which GTK resizes only later, on its own connection to the X server.
    m_RenderWindow->resize(size.x, size.y);
  }
  if (m_Camera) m_Camera->setAspectRatio(Ogre::Real(size.x) / Ogre::Real(size.y));
}

void wxOgreControl::OnMouse(wxMouseEvent& event) {
  const int x = event.GetX();
  const int y = event.GetY();
  if (event.RightIsDown()) {
    if (m_LastX >= 0 && m_LastY >= 0 && event.Dragging()) {
      RotateCamera(
          Ogre::Vector3(static_cast<float>(-(y - m_LastY) * 0.003), static_cast<float>(-(x - m_LastX) * 0.003), 0.0f));
    }
  } else if (event.LeftIsDown()) {
    OnLeftButton(wxPoint(x, y));
  }
  m_LastX = x;
  m_LastY = y;
  const int rotation = event.GetWheelRotation();
  if (rotation != 0) TranslateCamera(0.0f, 0.0f, static_cast<float>(-rotation * 0.05));
  Refresh(true);
}
