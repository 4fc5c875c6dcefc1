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

  // This canvas's context, current for as long as it lives; the context that
  // was current before is made current again when it goes. OGRE's views keep
  // their own book of which context is current and switch only when they
  // think they must: a canvas context left current would have them draw and
  // make their buffers in it, or in no context at all once the canvas is
  // destroyed, which releases its context.
  class Drawing {
   public:
    explicit Drawing(OpenGLCanvas& canvas);
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    ~Drawing();
    // False while the window cannot draw (hidden, or not on screen yet).
    explicit operator bool() const { return m_Current; }

   private:
    bool m_Current = false;
    // What was current before, as GLX gives it (kept out of this header with
    // the X11 macros GLX's header brings along).
    void* m_Display;
    unsigned long m_Draw;
    unsigned long m_Read;
    void* m_Context;
  };

  // The colour the canvas clears to. A colour asked for while the canvas
  // cannot draw (hidden, or not on screen yet) is kept and reaches the context
  // at the set-up or the next paint, so it is not lost to the set-up's black.
  void SetClearColour(float r, float g, float b, float a);

  wxGLContext* m_Context = nullptr;
  float m_Vertices[10000][3] = {};
  float m_Normals[10000][3] = {};
  int m_VertexCount = 0;
  float m_XRotation = 0.0f;
  float m_YRotation = 0.0f;
  bool m_UseVertexArrays = true;
  bool m_Lighting = true;
  bool m_Smooth = false;

 protected:
  void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

 private:
  bool MakeCurrent();
  void SetUpGL();
  void ApplyClearColour();
  bool m_SetUpPending = false;
  float m_ClearColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  bool m_ClearColourPending = false;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace Torvane_Labs
