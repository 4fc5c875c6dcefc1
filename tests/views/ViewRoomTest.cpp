// The editor's views keep to their panes at every size of the frame: real
// resizes of the frame and real drags of its sashes, with each renderer. What
// is compared is what the X server and GTK show: a render view's native window
// (OGRE's own child window, the OpenGL canvas's window) and its widget lie
// where the view's pane has put the view, and nowhere while the pane has no
// room for it.
#include <gtest/gtest.h>

#include <OgreRenderWindow.h>

#include <functional>
#include <string>
#include <vector>
#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>
#include <wx/richtext/richtextctrl.h>

#include "editor/Axon.h"
#include "editor/Game.h"
#include "tests/support/DialogScript.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/RealInput.h"
#include "tests/views/ViewTestSupport.h"
#include "viewports/AxonViewport.h"
#include "viewports/GameViewport.h"
#include "viewports/OpenGLCanvas.h"
#include "wxOgre/NativeWindow.h"
#include "wxOgre/control.h"
#include "wxOgre/wxFourWaySplitter.h"

// Last: GDK's X11 header brings Xlib's macros along.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

using namespace Torvane_Labs;

namespace {

// Where the X server shows a native window, on the screen; empty when it is
// not viewable.
wxRect Viewable(unsigned long window) {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  XWindowAttributes attributes{};
  if (!window || !XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
    return wxRect();
  }
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child);
  return wxRect(x, y, attributes.width, attributes.height);
}

// Where GTK draws a window's client area, on the screen; empty when it draws
// it nowhere.
wxRect Drawn(wxWindow* window) {
  GdkWindow* drawing = window->GTKGetDrawingWindow();
  if (!gtk_widget_get_mapped(window->GetHandle()) || !drawing || !gdk_window_is_viewable(drawing)) return wxRect();
  int x = 0, y = 0;
  gdk_window_get_origin(drawing, &x, &y);
  return wxRect(x, y, gdk_window_get_width(drawing), gdk_window_get_height(drawing));
}

// Where the panes have put a window's client area, on the screen; nowhere
// when the window or one around it up to the frame is hidden or has no room.
wxRect Given(wxWindow* window, wxWindow* frame) {
  for (wxWindow* w = window; w && w != frame; w = w->GetParent()) {
    const wxSize size = w->GetSize();
    if (!w->IsShown() || size.x <= 0 || size.y <= 0) return wxRect();
  }
  return wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
}

// The native window a render view draws into, or 0 where it draws through
// GTK (the text view).
unsigned long NativeOf(wxWindow* render) {
  if (auto* control = dynamic_cast<wxOgreControl*>(render)) {
    unsigned long child = 0;
    if (control->m_RenderWindow) control->m_RenderWindow->getCustomAttribute("WINDOW", &child);
    return child;
  }
  return dynamic_cast<OpenGLCanvas*>(render) ? NativeWindowId(render) : 0;
}

// A render view is on the screen exactly where the panes up to `frame` give
// it room, never outside the frame's pane `paneName`, and nowhere while it
// has no room; returns whether it is on the screen.
bool ExpectInItsPane(wxWindow* render, wxFrame* frame, wxAuiManager& manager, const char* paneName) {
  const wxRect rect = manager.GetPane(paneName).rect;
  const wxRect pane(frame->ClientToScreen(rect.GetPosition()), rect.GetSize());
  const wxRect given = Given(render, frame);
  EXPECT_EQ(Drawn(render), given) << "GTK draws the view elsewhere";
  if (!given.IsEmpty()) {
    EXPECT_TRUE(pane.Contains(given)) << "the view is larger than its pane";
  }
  // OGRE's window fills the control's client area, inside its border.
  if (const unsigned long native = NativeOf(render)) {
    EXPECT_EQ(Viewable(native), given) << "the native window does not follow its pane";
  }
  return !given.IsEmpty();
}

// The OGRE view shows its first frame again (the clear colour or the grid),
// not what the X server left in its window.
void ExpectDrawn(wxWindow* render, const std::function<bool(unsigned)>& drawn) {
  if (!dynamic_cast<wxOgreControl*>(render)) return;
  const auto shows = [&](const ScreenShot& shot) {
    return shot.width > 0 && !ColumnsWhere(shot, shot.height / 2, drawn).empty();
  };
  EXPECT_TRUE(shows(GrabWindowUntil(render, shows))) << "the view came back undrawn";
}

struct RendererCase {
  const char* name;
  const char* renderer;
};
void PrintTo(const RendererCase& value, std::ostream* out) { *out << value.name; }

class ViewRoom : public EditorFixture, public testing::WithParamInterface<RendererCase> {
 protected:
  void SetUp() override {
    UseRenderer(m_Root, GetParam().renderer);
    EditorFixture::SetUp();
    Resize(wxSize(1200, 900));
  }

  void Resize(const wxSize& size) {
    m_Axon->SetSize(0, 0, size.x, size.y);
    PumpUntil([&] { return m_Axon->GetSize() == size; });
    PumpEvents(300);
  }

  // The docking manager's sash between the views and a dock, dragged to `x`
  // (client coordinates of the frame).
  void DragDockSash(const char* pane, int x) {
    const wxRect centre = m_Axon->m_Manager.GetPane("inst_splitter").rect;
    const wxRect dock = m_Axon->m_Manager.GetPane(pane).rect;
    const bool right = dock.x > centre.x;
    const int sash = right ? (centre.GetRight() + dock.x + 1) / 2 : (dock.GetRight() + centre.x + 1) / 2;
    const int y = centre.y + centre.height / 2;
    RealDrag(m_Axon, wxPoint(sash, y), wxPoint(x, y));
    PumpEvents(300);
  }

  // Each view is on the screen exactly where its panes give it room, and
  // nowhere else; returns how many views are on the screen.
  int ExpectViewsInTheirPanes(const std::string& step) {
    SCOPED_TRACE(step);
    {
      SCOPED_TRACE("the splitter");  // it draws its sashes over what it covers
      ExpectInItsPane(m_Axon->m_Splitter, m_Axon, m_Axon->m_Manager, "inst_splitter");
    }
    int shown = 0;
    for (AxonViewport* view : m_Axon->m_Viewports) {
      SCOPED_TRACE(view->m_Name);
      shown += ExpectInItsPane(view->RenderView(), m_Axon, m_Axon->m_Manager, "inst_splitter");
    }
    return shown;
  }

  // The perspective view shows the grid's blue axis again.
  void ExpectPerspectiveDrawn() { ExpectDrawn(m_Axon->m_Viewports[2]->RenderView(), IsBlue); }
};

// The road on which it was found, and the others that give a view no room:
// the docks widened on a large frame, then the frame made small and large
// again; all four views with their sashes dragged to the edges; the full view.
TEST_P(ViewRoom, AViewStaysInsideItsPaneAtEverySize) {
  DialogScript noDialogs;
  struct Step {
    const char* name;
    wxSize frame;        // the frame's size after the step, or none
    const char* dock;    // a dock whose sash the step drags, or none
    int to;              // where it drags it to
    int shown;           // views on the screen after it: -1 any
  };
  const Step kWideDocks[] = {
      {"the right dock widened", {1200, 900}, "SkriLink", 600, 1},
      {"the left dock widened", {1200, 900}, "inst_WorldTree", 360, 1},
      {"800 x 600: no room", {800, 600}, nullptr, 0, 0},
      {"1000 x 700", {1000, 700}, nullptr, 0, -1},
      {"1200 x 900: room again", {1200, 900}, nullptr, 0, 1},
      {"640 x 480", {640, 480}, nullptr, 0, 0},
      {"1280 x 1000", {1280, 1000}, nullptr, 0, 1},
  };
  for (const Step& step : kWideDocks) {
    if (step.dock) DragDockSash(step.dock, step.to);
    Resize(step.frame);
    const int shown = ExpectViewsInTheirPanes(step.name);
    if (step.shown >= 0) {
      EXPECT_EQ(shown, step.shown) << step.name;
    }
  }
  ExpectPerspectiveDrawn();

  // All four views: the splitter's sashes thrown to its edges leave views
  // without width or height, and bring them back.
  wxFourWaySplitter* splitter = m_Axon->m_Splitter;
  splitter->SetExpandedPane(-1);
  PumpEvents(200);
  EXPECT_EQ(ExpectViewsInTheirPanes("all four"), 4);
  const struct {
    const char* name;
    wxPoint to;  // from the splitter's top-left corner
    int shown;
  } kSashes[] = {
      {"sashes at the top left", {0, 0}, 1},
      {"sashes at the right", {5000, 5000}, 1},
      {"sashes in the middle", {-1, -1}, 4},
  };
  for (const auto& drag : kSashes) {
    const wxPoint sash = splitter->GetSashPoint() + wxPoint(1, 1);
    const wxSize size = splitter->GetSize();
    const wxPoint to = drag.to.x < 0 ? wxPoint(size.x / 2, size.y / 2) : drag.to;
    RealDrag(splitter, sash, wxPoint(std::min(to.x, size.x + 40), std::min(to.y, size.y + 40)));
    PumpEvents(200);
    EXPECT_EQ(ExpectViewsInTheirPanes(drag.name), drag.shown) << drag.name;
  }
  // No room at all for the splitter.
  Resize(wxSize(640, 480));
  EXPECT_EQ(ExpectViewsInTheirPanes("all four at 640 x 480"), 0);
  Resize(wxSize(1200, 900));
  EXPECT_EQ(ExpectViewsInTheirPanes("all four at 1200 x 900"), 4);

  // The full view gives the perspective view the frame.
  splitter->SetExpandedPane(2);
  auto* bar = wxDynamicCast(m_Axon->m_Viewports[2]->m_Manager.GetPane("tb1").window, wxAuiToolBar);
  ASSERT_NE(bar, nullptr);
  const wxRect tool = bar->GetToolRect(5);
  RealClick(bar, wxPoint(tool.x + tool.width / 2, tool.y + tool.height / 2));
  for (const wxSize& size : {wxSize(640, 480), wxSize(1000, 700)}) {
    Resize(size);
    EXPECT_EQ(ExpectViewsInTheirPanes("full view"), 1);
  }
  ExpectPerspectiveDrawn();
}

const RendererCase kRenderers[] = {{"Ogre", "Ogre1"}, {"OpenGL", "wxOpenGL"}, {"Text", "wxTextCtrl"}};
INSTANTIATE_TEST_SUITE_P(Renderers, ViewRoom, testing::ValuesIn(kRenderers),
                         [](const testing::TestParamInfo<RendererCase>& info) { return info.param.name; });

// The game's only view follows its frame: a frame shrunk to no room takes it
// off the screen, and it comes back drawn.
class GameRoom : public testing::TestWithParam<RendererCase> {};

TEST_P(GameRoom, TheGameViewFollowsItsFrame) {
  DialogScript noDialogs;
  TestRoot root;
  UseRenderer(root, GetParam().renderer);
  std::string console;
  root.StartEngine({}, &console);
  testing::internal::CaptureStdout();
  auto* game = new Game(nullptr, kGameFrameId, "Game", wxDefaultPosition, wxDefaultSize, 0);
  game->Show();
  wxWindow* render = game->m_GameViewport->m_OgreControl ? static_cast<wxWindow*>(game->m_GameViewport->m_OgreControl)
                     : game->m_GameViewport->m_GLCanvas  ? static_cast<wxWindow*>(game->m_GameViewport->m_GLCanvas)
                                                         : game->m_GameViewport->m_TextView;
  ASSERT_NE(render, nullptr);
  const struct {
    wxSize client;
    bool shown;
  } kSizes[] = {{{640, 480}, true}, {{1, 1}, false}, {{400, 300}, true}, {{2, 1}, false}, {{500, 400}, true}};
  for (const auto& size : kSizes) {
    SCOPED_TRACE(testing::Message() << size.client.x << " x " << size.client.y);
    game->SetClientSize(size.client);
    PumpUntil([&] { return game->GetClientSize() == size.client; });
    PumpEvents(300);
    EXPECT_EQ(ExpectInItsPane(render, game, game->m_Manager, "GameViewport"), size.shown);
  }
  // OGRE's default background is black: any dark pixel is a drawn frame.
  ExpectDrawn(render, [](unsigned p) { return p == 0; });
  game->m_Timer->Stop();
  game->Destroy();
  PumpEvents(50);
  testing::internal::GetCapturedStdout();
}

INSTANTIATE_TEST_SUITE_P(Renderers, GameRoom, testing::ValuesIn(kRenderers),
                         [](const testing::TestParamInfo<RendererCase>& info) { return info.param.name; });

}  // namespace
