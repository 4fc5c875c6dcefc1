#pragma once
// The render view of the renderer "wxOpenGL": a lit OpenGL 1.x viewer of one
// triangle strip with keys and a left-button drag that turn the model.
#include <wx/glcanvas.h>

namespace Torvane_Labs {

class OpenGLCanvas : public wxGLCanvas {
 public:
  OpenGLCanvas(wxWindow* parent, wxWindowID id, const int* attribList = nullptr);
  ~OpenGLCanvas() override;

  // The GL set-up. A GL context can be made current only on a realised window
  // (on GTK the view is still hidden when it is built), so until then the
  // set-up waits for the first paint.
  void InitGL();
  void InitLights();

  void OnSize(wxSizeEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnMouse(wxMouseEvent& event);

  // Makes this canvas's context current; false while the window cannot draw.
  bool MakeCurrent();

  wxGLContext* m_Context = nullptr;
  float m_Vertices[10000][3] = {};
  float m_Normals[10000][3] = {};
  int m_VertexCount = 0;
  float m_XRotation = 0.0f;
  float m_YRotation = 0.0f;
  bool m_UseVertexArrays = true;
  bool m_Lighting = true;
  bool m_Smooth = false;

 private:
  void SetUpGL();
  bool m_SetUpPending = false;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace Torvane_Labs
