// The editor's own frames and boxes stay above the main frame: the window
// manager keeps a window above the one it is transient for, so a box that
// holds the program can never end up behind the editor.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>
#include <wx/button.h>
#include <wx/msgdlg.h>

#include "editor/LawMaker.h"
#include "editor/ResourceBrowser.h"
#include "engine/ConfigurationManager.h"
#include "engine/MapManager.h"
#include "engine/ResourceManager.h"
#include "engine/VelmoranWorld.h"
#include "tests/support/DialogScript.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/EditorSteps.h"
#include "tests/support/RealInput.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

extern char** environ;

using namespace Torvane_Labs;

namespace {

GtkWindow* NativeWindow(wxWindow* window) {
  GtkWidget* widget = window ? window->GetHandle() : nullptr;
  return widget && GTK_IS_WINDOW(widget) ? GTK_WINDOW(widget) : nullptr;
}

// The windows `window` is kept above, nearest first.
std::vector<GtkWindow*> Owners(GtkWindow* window) {
  std::vector<GtkWindow*> owners;
  for (GtkWindow* owner = window ? gtk_window_get_transient_for(window) : nullptr; owner && owners.size() < 8;
       owner = gtk_window_get_transient_for(owner)) {
    owners.push_back(owner);
  }
  return owners;
}

// Answers a box from inside its modal loop. The toolkit's message box is
// GTK's own dialog, which only GTK's answer ends.
void AnswerOk(wxDialog* box) {
  GtkWidget* widget = box->GetHandle();
  if (widget && GTK_IS_DIALOG(widget)) {
    gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_OK);
  } else {
    box->EndModal(wxID_OK);
  }
}

class EditorWindows : public EditorFixture {
 public:
  // A project with a package of its own and a scene selected in the World
  // Explorer: Save Scene shows its form.
  void ProjectWithAScene() {
    Logged([&] {
      ASSERT_TRUE(m_Engine->m_MapManager->CreateNewProject("Demo"));
      ASSERT_TRUE(m_Engine->m_MapManager->OpenProject("Demo"));
      ASSERT_TRUE(m_Engine->m_ResourceManager->AddNewPackageFile("Levels"));
      ASSERT_TRUE(m_Engine->m_MapManager->CreateNewMap("Level"));
    });
    m_Axon->SetCurrentSelection(m_Engine->m_MapManager->m_CurrentMap->m_FileName);
  }
  void Send(wxWindow* window, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
  }
  void ClickCreate() { RealClickCentre(m_Engine->m_SceneSaverForm->m_CreateButton); }
};

struct FrameCase {
  const char* name;
  // Shows the frame and gives it.
  std::function<wxTopLevelWindow*(EditorWindows&)> show;
  // Makes the frame show a box (answered at once), or nothing.
  std::function<void(EditorWindows&)> box;
};
void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }

class EveryFrame : public EditorWindows, public testing::WithParamInterface<FrameCase> {};

// Each of the editor's own frames is kept above the main frame, and a box it
// shows above it.
TEST_P(EveryFrame, StaysAboveTheMainFrameWithItsBoxes) {
  CreatePackageWindows();
  ProjectWithAScene();
  wxTopLevelWindow* frame = nullptr;
  Logged([&] { frame = GetParam().show(*this); });
  ASSERT_NE(frame, nullptr);
  PumpEvents(100);
  ASSERT_TRUE(frame->IsShown());
  GtkWindow* axon = NativeWindow(m_Axon);
  EXPECT_EQ(Owners(NativeWindow(frame)), std::vector<GtkWindow*>{axon});
  if (GetParam().box) {
    std::vector<GtkWindow*> boxOwners;
    DialogScript dialogs;
    dialogs.ShowThen([&](wxDialog* box) {
      boxOwners = Owners(NativeWindow(box));
      AnswerOk(box);
    });
    Logged([&] { GetParam().box(*this); });
    EXPECT_EQ(dialogs.m_Seen.size(), 1u);
    EXPECT_EQ(boxOwners, (std::vector<GtkWindow*>{NativeWindow(frame), axon}));
  }
  frame->Hide();
  PumpEvents(300);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, EveryFrame,
    testing::Values(
        FrameCase{"SceneSaver",
                  [](EditorWindows& t) -> wxTopLevelWindow* {
                    t.Send(g_EngineRoot->m_Axon, kAxonSaveScene);
                    return g_EngineRoot->m_SceneSaverForm;
                  },
                  [](EditorWindows& t) { t.ClickCreate(); }},
        FrameCase{"Importer",
                  [](EditorWindows& t) -> wxTopLevelWindow* {
                    t.Send(g_EngineRoot->m_ResourceBrowser, kBrowserImport);
                    return dynamic_cast<wxTopLevelWindow*>(g_EngineRoot->m_ImporterFrame);
                  },
                  // Import with no file chosen: the box says what is missing.
                  [](EditorWindows&) {
                    RealClickCentre(wxWindow::FindWindowById(wxID_ADD, g_EngineRoot->m_ImporterFrame));
                  }},
        FrameCase{"PackageList",
                  [](EditorWindows& t) -> wxTopLevelWindow* {
                    t.Send(g_EngineRoot->m_ResourceBrowser, kBrowserNewResource);
                    return dynamic_cast<wxTopLevelWindow*>(g_EngineRoot->m_PackageForm);
                  },
                  nullptr}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// A window manager on the test's display, for as long as it lives.
class WindowManager {
 public:
  WindowManager() {
    m_Display = XOpenDisplay(nullptr);
    if (!m_Display) return;
    char name[] = "openbox";
    char* argv[] = {name, nullptr};
    if (posix_spawnp(&m_Pid, name, nullptr, nullptr, argv, environ) != 0) m_Pid = 0;
    const Atom selection = XInternAtom(m_Display, "WM_S0", False);
    for (int i = 0; m_Pid && i < 100 && XGetSelectionOwner(m_Display, selection) == None; ++i) PumpEvents(50);
    m_Running = m_Pid && XGetSelectionOwner(m_Display, selection) != None;
  }
  ~WindowManager() {
    if (m_Pid) {
      kill(m_Pid, SIGTERM);
      waitpid(m_Pid, nullptr, 0);
      PumpEvents(300);
    }
    if (m_Display) XCloseDisplay(m_Display);
  }
  bool Running() const { return m_Running; }

  // Waits until the manager has handled the input sent before: it answers a
  // new window's request for its frame extents only after what came first.
  bool Settle() {
    XSync(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()), False);  // the toolkit's simulated input is out
    const Window root = DefaultRootWindow(m_Display);
    const Window probe = XCreateSimpleWindow(m_Display, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom extents = XInternAtom(m_Display, "_NET_FRAME_EXTENTS", False);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = XInternAtom(m_Display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(m_Display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(m_Display);
    const bool answered = PumpUntil([&] {
      Atom type = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      const bool set = XGetWindowProperty(m_Display, probe, extents, 0, 4, False, AnyPropertyType, &type, &format,
                                          &count, &after, &data) == Success &&
                       type != None;
      if (data) XFree(data);
      return set;
    });
    XDestroyWindow(m_Display, probe);
    XFlush(m_Display);
    return answered;
  }

  // Whether `upper` is stacked above `lower`: the windows the manager frames
  // them in, in the screen's stacking order.
  bool Stacked(wxWindow* upper, wxWindow* lower) {
    const long up = Place(upper), low = Place(lower);
    return up >= 0 && low >= 0 && up > low;
  }

 private:
  Window TopLevel(wxWindow* window) {
    GtkWidget* widget = window->GetHandle();
    GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!gdk || !GDK_IS_X11_WINDOW(gdk)) return None;
    Window at = gdk_x11_window_get_xid(gdk);
    for (;;) {
      Window root = None, parent = None, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(m_Display, at, &root, &parent, &children, &count)) return None;
      if (children) XFree(children);
      if (parent == root) return at;
      at = parent;
    }
  }
  long Place(wxWindow* window) {
    const Window top = TopLevel(window);
    Window root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (top == None || !XQueryTree(m_Display, DefaultRootWindow(m_Display), &root, &parent, &children, &count)) {
      return -1;
    }
    long place = -1;
    for (unsigned i = 0; i < count; ++i) {
      if (children[i] == top) place = i;
    }
    if (children) XFree(children);
    return place;
  }

  Display* m_Display = nullptr;
  pid_t m_Pid = 0;
  bool m_Running = false;
};

// A point of `window` that none of `over` covers, in screen coordinates.
wxPoint UncoveredPoint(wxWindow* window, const std::vector<wxWindow*>& over) {
  const wxRect area = window->GetScreenRect();
  for (int y = area.y + area.height - 20; y > area.y + 40; y -= 20) {
    for (int x = area.x + 10; x < area.x + area.width - 10; x += 20) {
      bool covered = false;
      for (wxWindow* top : over) covered = covered || top->GetScreenRect().Contains(x, y);
      if (!covered) return wxPoint(x, y);
    }
  }
  return wxDefaultPosition;
}

// The road on which it was found: Save Scene's "successfully saved" box is
// up, and the user clicks the editor behind it. The box, and the form it
// belongs to, stay above the editor, where the user can answer it.
class UnderAWindowManager : public EditorWindows {};

TEST_F(UnderAWindowManager, ABoxStaysAboveTheEditorClickedBehindIt) {
  WindowManager manager;
  ASSERT_TRUE(manager.Running()) << "openbox did not start (scripts/install-deps.sh installs it)";
  m_Axon->SetSize(1000, 800);
  m_Axon->Centre();
  ASSERT_TRUE(manager.Settle());
  ProjectWithAScene();
  Logged([&] { Send(m_Axon, kAxonSaveScene); });
  SceneSaverForm* form = m_Engine->m_SceneSaverForm;
  // Where it was centred, not at the screen's corner under the menu bar.
  const wxSize screen = wxGetDisplaySize();
  const auto centre = [form] { return form->GetScreenRect().GetPosition() + form->GetSize() / 2; };
  PumpUntil([&] {
    return form->IsShown() && std::abs(centre().x - screen.x / 2) <= 40 && std::abs(centre().y - screen.y / 2) <= 40;
  });
  ASSERT_TRUE(form->IsShown());
  EXPECT_NEAR(centre().x, screen.x / 2, 40);
  EXPECT_NEAR(centre().y, screen.y / 2, 40);

  bool clicked = false, boxAbove = false, formAbove = false;
  DialogScript dialogs;
  dialogs.ShowThen([&](wxDialog* box) {
    const wxPoint behind = UncoveredPoint(m_Axon, {box, form});
    if (behind != wxDefaultPosition) {
      wxUIActionSimulator input;
      input.MouseMove(behind);
      PumpEvents(100);
      input.MouseClick();
      clicked = manager.Settle();
      boxAbove = manager.Stacked(box, m_Axon);
      formAbove = manager.Stacked(form, m_Axon);
    }
    AnswerOk(box);
  });
  Logged([&] { ClickCreate(); });
  ASSERT_EQ(dialogs.m_Seen.size(), 1u);
  EXPECT_EQ(dialogs.m_Seen[0].message.rfind("The VelmoranScene was successfully saved", 0), 0u)
      << dialogs.m_Seen[0].message;
  ASSERT_TRUE(clicked) << "no point of the editor lay outside the box and the form";
  EXPECT_TRUE(boxAbove) << "the box went behind the editor";
  EXPECT_TRUE(formAbove) << "the scene saver went behind the editor";
  PumpEvents(500);
}

// Maximising the editor and restoring it, as the title bar's button does, and
// the small sizes a user gives it: every pane with a scroll bar keeps room to
// lay it out, so GTK has nothing to complain of (a critical ends the run).
// Then the same with a node's page shown below the flow editor's palette, in
// the column the two share, which a small editor leaves short; the editor's
// right dock and the flow editor's palette column widened first, as a user
// widens them.
TEST_F(UnderAWindowManager, MaximisedRestoredAndShrunkTheEditorKeepsGtkQuiet) {
  WindowManager manager;
  ASSERT_TRUE(manager.Running()) << "openbox did not start (scripts/install-deps.sh installs it)";
  ProjectWithAScene();
  // The project's packages fill SkriLink's tree, which then has a scroll bar.
  m_Engine->m_ResourceBrowser->m_PackageExplorer->RefreshPackages();
  m_Axon->SetSize(640, 480);
  ASSERT_TRUE(manager.Settle());
  LawMaker& lawMaker = *m_Engine->m_LawMaker;
  // In the maximised editor: the world flow in the flow editor, a Function
  // node put in from the palette and clicked, as a user does.
  const auto showNodePage = [&] {
    RealDragDockSash(m_Axon->m_Manager, "SkriLink", -400);
    Logged([&] {
      DoubleClickInWorldTree(*m_Axon, "");
      m_Axon->m_Proportions->ChangePropertyValue(" Edit:", true);
    });
    LawMakerTreeCtrl& palette = *lawMaker.m_NodePalette;
    palette.Expand(palette.m_FunctionsItem);
    wxTreeItemIdValue cookie;
    wxTreeItemId function = palette.GetFirstChild(palette.m_FunctionsItem, cookie);
    while (function.IsOk() && palette.GetItemText(function) != "Function.vfn") {
      function = palette.GetNextChild(palette.m_FunctionsItem, cookie);
    }
    ASSERT_TRUE(function.IsOk());
    wxWorkspaceView& canvas = *lawMaker.m_WorkspaceView;
    const size_t items = canvas.m_Items.size();
    ASSERT_TRUE(RealDoubleClick(palette, function));
    ASSERT_EQ(canvas.m_Items.size(), items + 1) << "the palette's double click put in no node";
    const WorkspaceView::Item& node = *canvas.m_Items.back();
    RealClick(&canvas, canvas.View().ToScreen(node.m_Rect.GetPosition() + wxPoint(8, 8)));
    ASSERT_TRUE(lawMaker.m_Manager.GetPane("m_Proportions").IsShown()) << "the click showed no node page";
    ASSERT_EQ(ToNarrow(lawMaker.m_Proportions->GetPropertyValueAsString("UID:")), node.m_UID);
    RealDragDockSash(lawMaker.m_Manager, "mFlowNodes", 300);
  };
  const struct {
    const char* name;
    bool maximised;
    wxSize size;  // when not maximised
    bool thenNodePage;
  } kSteps[] = {
      {"maximised", true, {}, false},
      {"restored", false, {640, 480}, false},
      {"maximised again", true, {}, false},
      {"restored again", false, {640, 480}, false},
      {"800 x 600", false, {800, 600}, false},
      {"1000 x 700", false, {1000, 700}, false},
      {"maximised, a node's page shown", true, {}, true},
      {"restored with the page", false, {640, 480}, false},
      {"maximised with the page", true, {}, false},
      {"800 x 600 with the page", false, {800, 600}, false},
      {"1000 x 700 with the page", false, {1000, 700}, false},
      {"640 x 480 with the page", false, {640, 480}, false},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.name);
    if (step.maximised) {
      m_Axon->Maximize(true);
      EXPECT_TRUE(PumpUntil([&] { return m_Axon->GetSize().x > 1000; })) << "the frame was not maximised";
    } else {
      if (m_Axon->IsMaximized()) m_Axon->Maximize(false);
      m_Axon->SetSize(step.size);
      EXPECT_TRUE(PumpUntil([&] { return m_Axon->GetSize() == step.size; }));
    }
    ASSERT_TRUE(manager.Settle());
    PumpEvents(300);
    if (step.thenNodePage) {
      showNodePage();
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
