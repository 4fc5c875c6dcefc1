#include "viewports/AxonViewport.h"

#include <wx/image.h>
#include <wx/log.h>

#include <OgreCamera.h>
#include <OgreRenderWindow.h>

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/dcclient.h>
#include <wx/eventfilter.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <iterator>
#include <set>

#include "engine/ConfigurationManager.h"
#include "engine/EngineClock.h"
#include "engine/EngineRoot.h"
#include "engine/RuntimeLayout.h"
#include "engine/WideText.h"
#include <wx/richtext/richtextctrl.h>

#include "viewports/OpenGLCanvas.h"
#include "viewports/RenderViews.h"
#include "viewports/ViewMath.h"
#include "wxOgre/control.h"
#include "wxOgre/wxFourWaySplitter.h"

// After the toolkit's headers, whose declarations of GDK's types it matches.
#include <gdk/gdk.h>

namespace Torvane_Labs {

namespace {

enum ToolId { kTool3D = 0, kToolXY = 1, kToolXZ = 2, kToolZY = 3, kToolMax = 4, kToolFullScreen = 5 };

ConfigurationManager& Config() { return *g_EngineRoot->m_ConfigurationManager; }

// Asked on every timer tick, so it asks the X server once: where the pointer
// is in the window's own coordinates. Finding the window under the pointer
// instead asks about every window on the way, and a screen rectangle and a
// pointer position are three questions.
bool PointerInside(const wxWindow* window) {
  if (!window->IsShownOnScreen()) return false;
  GdkWindow* own = window->GTKGetDrawingWindow();
  GdkDisplay* display = gdk_display_get_default();
  GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!own || !pointer) return false;
  int x = -1, y = -1;
  gdk_window_get_device_position(own, pointer, &x, &y, nullptr);
  const wxSize size = window->GetSize();
  return x >= 0 && y >= 0 && x < size.x && y < size.y;
}

// How long a desktop's answer about a resting pointer, or about a held key,
// is taken as still true. Leaving a view or releasing a key shows in the
// toolkit's events at once; this only bounds what a missed event (a menu's
// grab, a native dialog in front) can leave behind.
constexpr std::chrono::milliseconds kDesktopAnswerKept(100);

// A view of the editor is asked about only while the pointer may be over
// it, so that with the pointer elsewhere the timer costs the X server nothing,
// and with the pointer resting over it ten questions a second.
bool PointerOverWindow(const wxWindow* window) {
  const auto* view = dynamic_cast<const AxonViewport*>(window);
  if (!view) return PointerInside(window);
  if (!view->m_PointerMayBeOver) return false;
  const auto now = std::chrono::steady_clock::now();
  if (view->m_PointerSeenOver && now - view->m_PointerSeenAt < kDesktopAnswerKept) return true;
  const bool over = PointerInside(window);
  view->m_PointerSeenOver = over;
  view->m_PointerSeenAt = now;
  if (!over) view->m_PointerMayBeOver = false;
  return over;
}

// The keys held, from the toolkit's key events that every window of the
// program sends: asking the X server for the keyboard on every timer tick
// costs it a round trip per key. A key up that the program never saw (released
// in a native dialog or while another program had the focus) is caught by
// asking the desktop about the keys still marked, now and then.
class HeldKeys : public wxEventFilter {
 public:
  HeldKeys() { wxEvtHandler::AddFilter(this); }
  ~HeldKeys() override { wxEvtHandler::RemoveFilter(this); }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

  int FilterEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KEY_DOWN) {
      m_Down.insert(static_cast<wxKeyEvent&>(event).GetKeyCode());
      m_CheckedAt = std::chrono::steady_clock::now();  // the event is the desktop's own answer
    } else if (type == wxEVT_KEY_UP) {
      m_Down.erase(static_cast<wxKeyEvent&>(event).GetKeyCode());
    } else if (type == wxEVT_ACTIVATE_APP && !static_cast<wxActivateEvent&>(event).GetActive()) {
      m_Down.clear();
    }
    return Event_Skip;
  }

  bool IsDown(int keyCode) {
    if (m_Down.empty()) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_CheckedAt >= kDesktopAnswerKept) {
      m_CheckedAt = now;
      for (auto key = m_Down.begin(); key != m_Down.end();) {
        key = wxGetKeyState(static_cast<wxKeyCode>(*key)) ? std::next(key) : m_Down.erase(key);
      }
    }
    return m_Down.count(keyCode) > 0;
  }

 private:
  std::set<int> m_Down;
  std::chrono::steady_clock::time_point m_CheckedAt;
};

HeldKeys& TheHeldKeys() {
  static HeldKeys keys;
  return keys;
}

}  // namespace

std::function<void(bool)> AxonViewport::ms_SetFullViewport;

AxonViewport::PollInput AxonViewport::DesktopInput() {
  PollInput input;
  // The keys by their own codes: only Windows turns Q, E, W and S into the
  // control codes 17, 5, 23 and 19.
  TheHeldKeys();  // from now on, every key event counts
  input.keyDown = [](int keyCode) { return TheHeldKeys().IsDown(keyCode); };
  input.applicationActive = [] { return wxTheApp && wxTheApp->IsActive(); };
  input.pointerOver = &PointerOverWindow;
  return input;
}

AxonViewport::PollInput AxonViewport::ms_Input = AxonViewport::DesktopInput();

wxBEGIN_EVENT_TABLE(AxonViewport, wxWindow)
  EVT_ERASE_BACKGROUND(AxonViewport::OnEraseBackground)
  EVT_PAINT(AxonViewport::OnPaint)
  EVT_SIZE(AxonViewport::OnSize)
  EVT_MENU(kTool3D, AxonViewport::OnViewMode)
  EVT_MENU(kToolXY, AxonViewport::OnViewMode)
  EVT_MENU(kToolXZ, AxonViewport::OnViewMode)
  EVT_MENU(kToolZY, AxonViewport::OnViewMode)
  EVT_MENU(kToolMax, AxonViewport::OnMaximise)
  EVT_MENU(kToolFullScreen, AxonViewport::OnFullScreen)
  EVT_MOUSEWHEEL(AxonViewport::OnMouseWheel)
wxEND_EVENT_TABLE()

AxonViewport::AxonViewport(std::string name, wxWindow* parent, int, wxWindowID id, const wxPoint&, const wxSize&,
                           long, const wxValidator&, const wxString&)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, 0, "panel"), m_Manager(this, wxAUI_MGR_DEFAULT) {
  SetWindowStyleFlag(wxBORDER_NONE);
  Show(true);
  m_Name = name;
  CreateToolBar();
  m_Manager.Update();
  CreateRenderView();
  WatchPointer(this);
}

void AxonViewport::WatchPointer(wxWindow* window) {
  // OGRE draws into an X window of its own inside the render view, which wx
  // knows nothing of: a leaving that wx reports may only mean that the
  // pointer went into it. So entering, moving and leaving set the mark and
  // have the next poll ask the desktop, and only its answer clears the mark.
  auto mark = [this](wxMouseEvent& event) {
    m_PointerMayBeOver = true;
    m_PointerSeenOver = false;
    event.Skip();
  };
  window->Bind(wxEVT_ENTER_WINDOW, mark);
  window->Bind(wxEVT_MOTION, mark);
  window->Bind(wxEVT_LEAVE_WINDOW, mark);
  for (wxWindow* child : window->GetChildren()) WatchPointer(child);
}

AxonViewport::~AxonViewport() {
  // Destroying a window tells its manager first, which then lets it go.
  if (m_Manager.GetManagedWindow()) m_Manager.Update();
  m_Manager.UnInit();
}

void AxonViewport::CreateToolBar() {
  const std::string folder = std::string(kEditorResources) + "Axon/";
  // A missing tool picture leaves its tool blank; it is no error to show.
  wxLogNull quiet;
  // Read through wxImage: the toolkit's own BMP reader keeps the pictures'
  // transparency, where GTK's loader behind wxBitmap(file) drops it and the
  // icons would stand on black squares.
  auto load = [&folder](const char* file) {
    const wxImage image(ToWide(folder + file), wxBITMAP_TYPE_BMP);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
  };
  const wxBitmap bitmaps[6] = {load("3D_16.bmp"), load("XY_16.bmp"),  load("XZ_16.bmp"),
                               load("ZY_16.bmp"), load("4VP_16.bmp"), load("FULLSCREEN.bmp")};
  auto* toolBar = new wxAuiToolBar(this, -1, wxDefaultPosition, wxSize(1, 30), wxAUI_TB_HORIZONTAL);
  toolBar->SetBackgroundColour(wxColour(56, 56, 56));
  const char* const labels[6] = {"3D", "XY", "XZ", "ZY", "MAX", "FULLSCREEN"};
  for (int id = kTool3D; id <= kToolFullScreen; ++id) toolBar->AddTool(id, labels[id], bitmaps[id]);
  m_StatisticsText = new wxTextCtrl(toolBar, -1, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, "text");
  // A stretching field: the bar hides it while the view is too narrow for the
  // tools and the field, instead of squeezing it below what GTK can lay a
  // text field out in.
  toolBar->AddControl(m_StatisticsText, wxEmptyString)->SetProportion(1);
  toolBar->Realize();
  m_Manager.AddPane(toolBar, wxAuiPaneInfo()
                                 .Name("tb1")
                                 .Caption(ToWide(m_Name))
                                 .Top()
                                 .Show()
                                 .CloseButton(false)
                                 .MinSize(1, 30)
                                 .MaxSize(1, 30));
}

void AxonViewport::CreateRenderView() {
  const std::string& renderer = Config().m_GraphicsRenderer;
  wxWindow* view = nullptr;
  if (renderer == "wxOpenGL") {
    view = m_GLCanvas = NewOpenGLView(this);
  } else if (renderer == "Ogre1") {
    view = m_OgreControl = NewOgreView(this);
  } else if (renderer == "wxTextCtrl") {
    view = m_TextView = NewTextView(this);
  }
  if (view) AddRenderViewPane(m_Manager, view);
}

void AxonViewport::OnViewMode(wxCommandEvent& event) {
  if (m_OgreControl && m_OgreControl->m_Camera) {
    // "3D" gives the view its perspective back; the other three are flat.
    m_OgreControl->m_Camera->setProjectionType(event.GetId() == kTool3D ? Ogre::PT_PERSPECTIVE
                                                                         : Ogre::PT_ORTHOGRAPHIC);
  }
  Refresh(true);
}

void AxonViewport::OnMaximise(wxCommandEvent&) {
  // The views are the panes of the editor's splitter, their parent.
  if (auto* splitter = wxDynamicCast(GetParent(), wxFourWaySplitter)) {
    splitter->SetExpandedPane(MaximisedPane(splitter->m_ExpandedPane, ViewPaneIndex(m_Name)));
  }
  Refresh(true);
}

void AxonViewport::OnFullScreen(wxCommandEvent&) {
  ShowToolBar(false);
  if (ms_SetFullViewport) ms_SetFullViewport(true);
  // The panes that may have held the keyboard are gone: the keys, Escape
  // among them, go to this view from now on.
  if (wxWindow* view = RenderView()) view->SetFocus();
}

void AxonViewport::LeaveFullViewport() {
  ShowToolBar(true);
  if (ms_SetFullViewport) ms_SetFullViewport(false);
}

void AxonViewport::ShowToolBar(bool show) {
  m_Manager.GetPane("tb1").Show(show);
  m_Manager.Update();
}

wxWindow* AxonViewport::RenderView() const {
  if (m_GLCanvas) return m_GLCanvas;
  if (m_OgreControl) return m_OgreControl;
  return m_TextView;
}

void AxonViewport::OnMouseWheel(wxMouseEvent& event) {
  ConfigurationManager& config = Config();
  config.m_Zoom = WheelZoom(config.m_Zoom, event.GetWheelRotation());
  if (config.m_GraphicsRenderer == "Ogre1") ApplyZoom();
}

void AxonViewport::ApplyZoom() {
  if (!m_OgreControl || !m_OgreControl->m_Camera) return;
  const auto zoom = static_cast<Ogre::Real>(Config().m_Zoom);
  m_OgreControl->m_Camera->setOrthoWindowHeight(zoom);
  m_OgreControl->m_Camera->setOrthoWindowWidth(zoom);
}

void AxonViewport::UpdateViewport() {
  if (!m_OgreControl || !ms_Input.pointerOver(this)) return;
  ConfigurationManager& config = Config();
  if (Ogre::RenderWindow* window = m_OgreControl->m_RenderWindow) {
    const Ogre::RenderTarget::FrameStats& stats = window->getStatistics();
    const wxString line = ToWide(StatisticsLine(g_EngineRoot->m_Clock->m_Elapsed, stats.lastFPS,
                                                stats.triangleCount, stats.batchCount, config.m_Zoom));
    // Between frames the line rarely changes: the field is written only
    // when it does, not redrawn on every tick.
    if (m_StatisticsText->GetValue() != line) m_StatisticsText->ChangeValue(line);
  }
  // Keys held while another program has the focus are not meant for the editor.
  if (!ms_Input.applicationActive()) return;
  if (ms_Input.keyDown(WXK_ESCAPE)) LeaveFullViewport();
  if (ms_Input.keyDown('Q')) {
    config.m_Zoom = KeyZoom(config.m_Zoom, -1);
    ApplyZoom();
    m_OgreControl->Update();
  }
  if (ms_Input.keyDown('E')) {
    config.m_Zoom = KeyZoom(config.m_Zoom, +1);
    ApplyZoom();
    m_OgreControl->Update();
  }
  if (ms_Input.keyDown('W')) {
    m_OgreControl->TranslateCamera(0.0f, 0.0f, static_cast<float>(-config.m_CameraMoveStep));
    m_OgreControl->Update();
  }
  if (ms_Input.keyDown('S')) {
    m_OgreControl->TranslateCamera(0.0f, 0.0f, static_cast<float>(config.m_CameraMoveStep));
    m_OgreControl->Update();
  }
}

wxSize AxonViewport::DoGetBestSize() const { return wxSize(320, 240); }

void AxonViewport::OnEraseBackground(wxEraseEvent&) { Update(); }

void AxonViewport::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Update();
}

void AxonViewport::OnSize(wxSizeEvent&) {}

}  // namespace Torvane_Labs
