/*
 * An OpenGL 1.x canvas that draws one lit triangle strip from its own vertex and normal arrays and
 * turns it with the arrow keys or a left-button drag. Every GL call goes through a Drawing guard.
 * The guard makes this canvas's context current only while the window is on screen, then puts back
 * whatever context was current before. Work that cannot run yet is kept in the set-up and
 * clear-colour pending flags and done at the next paint.
 */
#include "viewports/OpenGLCanvas.h"

#include <GL/gl.h>
#include <GL/glx.h>

#include <wx/dcclient.h>
#include <wx/toplevel.h>

#include "wxOgre/WindowRoom.h"

namespace Torvane_Labs {

namespace {
// The drag state is shared by every canvas: a drag that moves from one canvas
// to another goes on from the last position in the first.
bool g_Dragging = false;
float g_LastX = 0.0f;
float g_LastY = 0.0f;
}  // namespace

wxBEGIN_EVENT_TABLE(OpenGLCanvas, wxGLCanvas)
  EVT_SIZE(OpenGLCanvas::OnSize)
  EVT_PAINT(OpenGLCanvas::OnPaint)
  EVT_CHAR(OpenGLCanvas::OnChar)
  EVT_MOUSE_EVENTS(OpenGLCanvas::OnMouse)
wxEND_EVENT_TABLE()

OpenGLCanvas::OpenGLCanvas(wxWindow* parent, wxWindowID id, const int* attribList)
    : wxGLCanvas(parent, id, attribList, wxDefaultPosition, wxDefaultSize, 0, "GLCanvas", wxNullPalette) {
  m_Context = new wxGLContext(this);
}

void OpenGLCanvas::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
  wxGLCanvas::DoSetSize(x, y, width, height, sizeFlags);
  // The canvas's native window would otherwise stay over the panes beside a
  // view that has no room for it.
  FollowRoom(this);
}

OpenGLCanvas::~OpenGLCanvas() { delete m_Context; }

OpenGLCanvas::Drawing::Drawing(OpenGLCanvas& canvas)
    : m_Display(glXGetCurrentDisplay()),
      m_Draw(glXGetCurrentDrawable()),
      m_Read(glXGetCurrentReadDrawable()),
      m_Context(glXGetCurrentContext()) {
  // The previous GLX state is read before MakeCurrent, because MakeCurrent changes it.
  m_Current = canvas.MakeCurrent();
}

OpenGLCanvas::Drawing::~Drawing() {
  auto* before = static_cast<GLXContext>(m_Context);
  // When MakeCurrent failed, nothing changed, so the saved context is still current and nothing is
  // done.
  if (glXGetCurrentContext() == before) return;
  if (before) {
    glXMakeContextCurrent(static_cast<Display*>(m_Display), m_Draw, m_Read, before);
  } else if (Display* display = glXGetCurrentDisplay()) {
    glXMakeContextCurrent(display, None, None, nullptr);
  }
}

bool OpenGLCanvas::MakeCurrent() {
  // Without an X window shown on screen, no context is made current; callers get false and keep
  // their work pending.
  if (!IsShownOnScreen() || GetXWindow() == 0) return false;
  return SetCurrent(*m_Context);
}

void OpenGLCanvas::InitGL() {
  m_SetUpPending = true;
  // The flag is set first and cleared by SetUpGL. If the canvas cannot draw yet, it stays set
  // until OnPaint.
  if (const Drawing drawing(*this); drawing) SetUpGL();
}

void OpenGLCanvas::SetClearColour(float r, float g, float b, float a) {
  m_ClearColour[0] = r;
  m_ClearColour[1] = g;
  m_ClearColour[2] = b;
  m_ClearColour[3] = a;
  m_ClearColourPending = true;
  if (const Drawing drawing(*this); drawing) ApplyClearColour();
  Refresh(false);
}

void OpenGLCanvas::ApplyClearColour() {
  m_ClearColourPending = false;
  glClearColor(m_ClearColour[0], m_ClearColour[1], m_ClearColour[2], m_ClearColour[3]);
}

void OpenGLCanvas::SetUpGL() {
  m_SetUpPending = false;
  ApplyClearColour();
  glShadeModel(GL_FLAT);
  glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The near plane is at 5 and the far plane at 25, so a model moved 6 units back lies inside the
  // frustum.
  glFrustum(-1.0, 1.0, -1.0, 1.0, 5.0, 25.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -6.0f);
  if (m_UseVertexArrays) {
    // The arrays are passed by address, so GL reads this canvas's members at each draw;
    // m_VertexCount of them are drawn.
    glVertexPointer(3, GL_FLOAT, 0, m_Vertices);
    glNormalPointer(GL_FLOAT, 0, m_Normals);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
  }
  InitLights();
}

void OpenGLCanvas::InitLights() {
  const GLfloat ambient[] = {0.1f, 0.1f, 0.1f, 1.0f};
  const GLfloat diffuse[] = {0.5f, 1.0f, 1.0f, 1.0f};
  // A w of 0 makes both lights directional, one from +z and one from -z, so both faces of the
  // strip are lit.
  const GLfloat position0[] = {0.0f, 0.0f, 20.0f, 0.0f};
  const GLfloat position1[] = {0.0f, 0.0f, -20.0f, 0.0f};
  const GLfloat modelAmbient[] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat shininess[] = {60.0f};
  const GLfloat specular[] = {0.2f, 0.2f, 0.2f, 1.0f};
  const GLfloat materialDiffuse[] = {0.5f, 0.28f, 0.38f, 1.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_POSITION, position0);
  glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT1, GL_POSITION, position1);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, materialDiffuse);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  glEnable(GL_LIGHTING);
}

void OpenGLCanvas::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const Drawing drawing(*this);
  if (!drawing) return;
  if (m_SetUpPending) {
    SetUpGL();
    // The viewport is set here as well, because OnSize returns without setting it while the canvas
    // cannot draw.
    const wxSize size = GetClientSize();
    glViewport(0, 0, size.x, size.y);
  }
  if (m_ClearColourPending) ApplyClearColour();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  // The rotations are in degrees, about y and then x. The push and pop keep them from piling up on
  // the -6 translation.
  glRotatef(m_YRotation, 0.0f, 1.0f, 0.0f);
  glRotatef(m_XRotation, 1.0f, 0.0f, 0.0f);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, m_VertexCount);
  glPopMatrix();
  glFlush();
  SwapBuffers();
}

void OpenGLCanvas::OnSize(wxSizeEvent& event) {
  const Drawing drawing(*this);
  if (!drawing) return;
  glViewport(0, 0, event.GetSize().x, event.GetSize().y);
}

void OpenGLCanvas::OnChar(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
      // Through the frame's own exit handler, which asks first and saves what
      // the program keeps, rather than ending the event loop behind its back.
      if (wxWindow* top = wxGetTopLevelParent(this)) top->Close();
      return;
    case 'L':
    case 'l':
      m_Lighting = !m_Lighting;
      if (const Drawing drawing(*this); drawing) {
        if (m_Lighting) {
          glEnable(GL_LIGHTING);
        } else {
          glDisable(GL_LIGHTING);
        }
      }
      break;
    case 'S':
    case 's':
      m_Smooth = !m_Smooth;
      if (const Drawing drawing(*this); drawing) glShadeModel(m_Smooth ? GL_SMOOTH : GL_FLAT);
      break;
    case WXK_LEFT: m_YRotation -= 15.0f; break;
    case WXK_UP: m_XRotation += 15.0f; break;
    case WXK_RIGHT: m_YRotation += 15.0f; break;
    case WXK_DOWN: m_XRotation -= 15.0f; break;
    // Other keys go on to later handlers and cause no repaint.
    default: event.Skip(); return;
  }
  Refresh(false);
}

void OpenGLCanvas::OnMouse(wxMouseEvent& event) {
  // The event is skipped first, so other handlers still see every mouse event.
  event.Skip();
  if (!event.LeftIsDown()) {
    g_Dragging = false;
    return;
  }
  const float x = static_cast<float>(event.GetX());
  const float y = static_cast<float>(event.GetY());
  if (g_Dragging) {
    // Pixels moved become degrees: a drag from (100, 50) to (110, 45) adds 10 to the y rotation
    // and -5 to the x rotation.
    m_YRotation += x - g_LastX;
    m_XRotation += y - g_LastY;
    Refresh(false);
  } else {
    // The first event with the button down only records the position.
    g_Dragging = true;
  }
  g_LastX = x;
  g_LastY = y;
}

}  // namespace Torvane_Labs
