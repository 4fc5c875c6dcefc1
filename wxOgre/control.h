#pragma once
// A toolkit control that embeds an OGRE render window and owns the camera and
// the viewport of that window. It draws one frame whenever it repaints; the
// program runs no render loop.
#include <OgreCommon.h>
#include <OgrePrerequisites.h>
#include <OgreSceneManager.h>
#include <OgreVector.h>

#include <string>
#include <wx/control.h>

// Toolkit text to the 8-bit text OGRE names are made of.
std::string WxToStdString(const wxString& text);

class wxOgreControl : public wxControl {
 public:
  wxOgreControl();
  wxOgreControl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = "OgreControl");
  ~wxOgreControl() override;

  virtual bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = 0,
                      const wxValidator& validator = wxDefaultValidator, const wxString& name = "OgreControl");
  virtual Ogre::SceneManager* CreateSceneManager(Ogre::SceneTypeMask mask, const std::string& instanceName = "");
  virtual Ogre::SceneManager* CreateSceneManager(const std::string& typeName, const std::string& instanceName = "");
  virtual void SetSceneManager(Ogre::SceneManager* sceneManager);
  virtual void SetCamera(Ogre::Camera* camera);
  virtual void RotateCamera(Ogre::Vector3 angles);  // radians: pitch x, yaw y, roll z
  virtual void TranslateCamera(float x, float y, float z);
  virtual void SetPolygonMode(const Ogre::PolygonMode& mode);
  virtual void OnLeftButton(const wxPoint& position);
  virtual void OnSize(wxSizeEvent& event);
  virtual void OnPaint(wxPaintEvent& event);
  virtual void OnMouse(wxMouseEvent& event);
  virtual void OnEraseBackground(wxEraseEvent& event);
  virtual void Init();

  Ogre::RenderWindow* CreateRenderWindow(const std::string& name);
  void GetRenderWindowParams(Ogre::NameValuePairList& params);

  // Renders one frame of this control's render window.
  void Update() override;
  // Releases the OGRE objects; the window itself stays until it is deleted.
  bool Destroy() override;

  Ogre::SceneManager* m_SceneManager = nullptr;
  Ogre::Camera* m_Camera = nullptr;
  Ogre::Root* m_Root = nullptr;  // not owned
  Ogre::RenderWindow* m_RenderWindow = nullptr;
  Ogre::Viewport* m_Viewport = nullptr;
  int m_LastX = 0;
  int m_LastY = 0;

  // Counts every control ever made; names are never reused.
  static unsigned ms_InstanceCount;

 protected:
  wxSize DoGetBestSize() const override;
  void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

 private:
  wxDECLARE_DYNAMIC_CLASS(wxOgreControl);
  wxDECLARE_EVENT_TABLE();
};
