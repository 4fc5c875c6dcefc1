// The four-way splitter in a shown frame, driven by synthetic mouse events
// and, where the windows under the pointer matter, by real ones.
#include <gtest/gtest.h>

#include <vector>
#include <wx/renderer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "tests/support/GuiUtil.h"
#include "tests/support/RealInput.h"
#include "tests/views/ViewTestSupport.h"
#include "wxOgre/wxFourWaySplitter.h"

#include <gtk/gtk.h>

namespace {

// One event the splitter sent: its type, its sash index (8 vertical, 4 horizontal, 12 both) and
// the sash point it carried.
struct Seen {
  wxEventType type;
  int index;
  wxPoint position;
};

// Where GTK really put a widget, against what the toolkit was asked for.
wxRect Allocated(wxWindow* window) {
  GtkAllocation box{};
  gtk_widget_get_allocation(window->GetHandle(), &box);
  return wxRect(box.x, box.y, box.width, box.height);
}

// A frame whose client area is 1000x800, holding one splitter with four panes; it records every
// sash event and is destroyed with the object, so each test or case builds its own.
class SplitterFrame {
 public:
  // `textPanes`: the panes are multi-line text controls, as the text views
  // are, which cover the sashes wherever GTK leaves them.
  explicit SplitterFrame(long style = wxSP_3DBORDER, bool textPanes = false, wxPoint at = wxPoint(0, 0)) {
    m_Frame = new wxFrame(nullptr, -1, "splitter", at, wxDefaultSize);
    // The splitter is the frame's only child and so fills the client area; the first test relies
    // on it being exactly 1000x800.
    m_Frame->SetClientSize(1000, 800);
    m_Splitter = new wxFourWaySplitter(m_Frame, -1, wxDefaultPosition, wxDefaultSize, style, "splitter");
    for (auto*& pane : m_Splitter->m_Windows) {
      if (textPanes) {
        pane = new wxTextCtrl(m_Splitter, -1, "view", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
      } else {
        pane = new wxWindow(m_Splitter, -1);
      }
    }
    // The expected geometry comes from the native renderer's splitter parameters; with wxSP_NOSASH
    // the sash counts as zero wide.
    const wxSplitterRenderParams params = wxRendererNative::Get().GetSplitterParams(m_Splitter);
    m_Sash = (style & wxSP_NOSASH) ? 0 : params.widthSash;
    m_Border = params.border;
    // Records both event types; while m_Veto is set it also vetoes each changing event, so a test
    // can check that the splitter keeps the sash.
    auto record = [this](wxFourWaySplitterEvent& event) {
      m_Seen.push_back({event.GetEventType(), event.GetSashIdx(), event.GetSashPosition()});
      if (event.GetEventType() == EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGING && m_Veto) event.Veto();
    };
    m_Splitter->Bind(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGED, record);
    m_Splitter->Bind(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGING, record);
    // Showing and pumping lets layout and GTK's allocation finish before any test reads the
    // geometry.
    m_Frame->Show();
    PumpEvents(30);
  }
  ~SplitterFrame() {
    m_Frame->Destroy();
    PumpEvents(20);
  }

  // Synthetic events: a press at `from`, four motions at the quarter points and a release at `to`;
  // from (100,100) to (300,140), the motions land at (150,110), (200,120), (250,130) and
  // (300,140), one changing event each.
  void Drag(wxPoint from, wxPoint to) {
    SendMouse(m_Splitter, wxEVT_LEFT_DOWN, from, true);
    for (int step = 1; step <= 4; ++step) {
      SendMouse(m_Splitter, wxEVT_MOTION, from + (to - from) * step / 4, true);
    }
    SendMouse(m_Splitter, wxEVT_LEFT_UP, to);
  }
  // A user's quick drag through the X server: press at `from`, one move to
  // each of `to` (which may lie outside the splitter), release at the last.
  void RealDrag(wxPoint from, std::initializer_list<wxPoint> to) {
    wxUIActionSimulator input;
    input.MouseMove(m_Splitter->ClientToScreen(from));
    // Each pump lets the X server deliver the last step and the splitter handle it before the next
    // step is sent; the longer pump after the release waits for the final layout.
    PumpEvents(80);
    input.MouseDown();
    PumpEvents(80);
    for (const wxPoint& point : to) {
      input.MouseMove(m_Splitter->ClientToScreen(point));
      PumpEvents(80);
    }
    input.MouseUp();
    PumpEvents(200);
  }
  int Count(wxEventType type) const {
    int n = 0;
    for (const Seen& s : m_Seen) n += s.type == type;
    return n;
  }
  wxRect Pane(int i) const { return m_Splitter->m_Windows[i]->GetRect(); }
  // The room one sash takes between two panes, with a border on each side; a sash of 5 and borders
  // of 2 give 9.
  int Band() const { return m_Sash + 2 * m_Border; }

  wxFrame* m_Frame;
  wxFourWaySplitter* m_Splitter;
  int m_Sash = 0;
  int m_Border = 0;
  bool m_Veto = false;
  std::vector<Seen> m_Seen;
};

TEST(FourWaySplitter, PanesMeetAtTheSashesAndFillTheSplitter) {
  SplitterFrame f;
  ASSERT_EQ(f.m_Splitter->GetSize(), wxSize(1000, 800));
  const wxPoint sash = f.m_Splitter->GetSashPoint();
  // The sash point starts centred: half of what is left after one band, on each axis.
  EXPECT_EQ(sash, wxPoint((1000 - f.Band()) / 2, (800 - f.Band()) / 2));
  EXPECT_EQ(f.Pane(0), wxRect(0, 0, sash.x, sash.y));
  EXPECT_EQ(f.Pane(3).GetTopLeft(), sash + wxPoint(f.Band(), f.Band()));
  EXPECT_EQ(f.Pane(3).GetBottomRight(), wxPoint(999, 799));
  EXPECT_EQ(f.Pane(1).GetTopRight(), wxPoint(999, 0));
  EXPECT_EQ(f.Pane(2).GetBottomLeft(), wxPoint(0, 799));
}

TEST(FourWaySplitter, DraggingTheVerticalSashMovesTheColumnsAndTellsOnce) {
  SplitterFrame f;
  const wxPoint sash = f.m_Splitter->GetSashPoint();
  const wxPoint grab(sash.x - 3, 100);  // 3 pixels left of the band still grabs it
  f.Drag(grab, grab + wxPoint(150, 40));
  // Four motions give four changing events; only the release gives a changed event.
  EXPECT_EQ(f.Count(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGING), 4);
  ASSERT_EQ(f.Count(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGED), 1);
  const Seen& changed = f.m_Seen.back();
  EXPECT_EQ(changed.index, 8);
  EXPECT_EQ(changed.position, wxPoint(sash.x + 150, sash.y));  // the horizontal sash stays
  // The pane may differ from the sash point by both borders plus one pixel.
  EXPECT_NEAR(f.Pane(0).width, sash.x + 150, 2 * f.m_Border + 1);
  EXPECT_EQ(f.Pane(0).height, sash.y);
  EXPECT_EQ(f.Pane(1).x, f.Pane(0).width + f.Band());
  EXPECT_EQ(f.m_Splitter->GetDragMode(), 0);
}

TEST(FourWaySplitter, TheCrossingMovesBothSashes) {
  SplitterFrame f;
  const wxPoint sash = f.m_Splitter->GetSashPoint();
  // Grabbing 3 pixels above and left of the crossing and moving by (-100, +60) moves both sashes
  // by the same amount, so the crossing ends at sash + (-100, 60).
  f.Drag(sash + wxPoint(-3, -3), sash + wxPoint(-103, 57));
  ASSERT_EQ(f.Count(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGED), 1);
  EXPECT_EQ(f.m_Seen.back().index, 12);
  EXPECT_EQ(f.m_Seen.back().position, sash + wxPoint(-100, 60));
  EXPECT_NEAR(f.Pane(0).width, sash.x - 100, 2 * f.m_Border + 1);
  EXPECT_NEAR(f.Pane(0).height, sash.y + 60, 2 * f.m_Border + 1);
}

TEST(FourWaySplitter, SashesStopAtTheEdges) {
  SplitterFrame f;
  const wxPoint sash = f.m_Splitter->GetSashPoint();
  f.Drag(wxPoint(sash.x + 1, 50), wxPoint(1400, 50));
  // Dragged far right, the sash stops at 1000 minus the sash width; dragged far left, it stops at
  // 0, leaving the left panes zero wide.
  EXPECT_EQ(f.m_Seen.back().position.x, 1000 - f.m_Sash);
  f.m_Seen.clear();
  const wxPoint right = f.m_Splitter->GetSashPoint();
  f.Drag(wxPoint(right.x + 1, 50), wxPoint(-300, 50));
  EXPECT_EQ(f.m_Seen.back().position.x, 0);
  EXPECT_EQ(f.Pane(0).width, 0);
  EXPECT_EQ(f.Pane(2).width, 0);
}

// A quick drag past an edge lands the sash where a slow one does, the panes
// without room leave the sash free, and the same sash can be dragged back.
TEST(FourWaySplitter, AFastDragPastAnEdgeClampsAndTheSashDragsBack) {
  struct Case {
    const char* name;
    int mode;            // the sash grabbed: 8 vertical, 4 horizontal, 12 both
    wxPoint throwTo;     // from the splitter's top-left corner, past an edge
    bool right, bottom;  // the edge reached: right or left, bottom or top
  };
  const Case cases[] = {
      {"vertical to the right", 8, {1120, 300}, true, false},
      {"vertical to the left", 8, {-130, 300}, false, false},
      {"horizontal to the bottom", 4, {300, 900}, false, true},
      {"crossing to the top left", 12, {-120, -50}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The frame sits at (140, 60), so throws to negative splitter coordinates such as -130 still
    // land on the screen.
    SplitterFrame f(wxSP_3DBORDER, true, wxPoint(140, 60));
    // Mode 4 moves only y and mode 8 only x; mode 12 moves both.
    const bool movesX = c.mode != 4, movesY = c.mode != 8;
    // One pixel inside the band of the grabbed sash, away from the other one.
    const auto grabAt = [&](wxPoint sash) { return wxPoint(movesX ? sash.x + 1 : 300, movesY ? sash.y + 1 : 300); };
    const wxPoint start = f.m_Splitter->GetSashPoint();
    f.RealDrag(grabAt(start), {c.throwTo});
    ASSERT_EQ(f.Count(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGED), 1);
    EXPECT_EQ(f.m_Seen.back().index, c.mode);
    const wxPoint edge = f.m_Splitter->GetSashPoint();
    // A right throw stops at 1000 - Band and a left one at 0; the axis that was not grabbed keeps
    // its start.
    EXPECT_EQ(edge.x, movesX ? (c.right ? 1000 - f.Band() : 0) : start.x);
    EXPECT_EQ(edge.y, movesY ? (c.bottom ? 800 - f.Band() : 0) : start.y);
    // The panes without room are out of the way; the others are where they
    // were put, on the screen too.
    for (int i = 0; i < 4; ++i) {
      wxWindow* pane = f.m_Splitter->m_Windows[i];
      const wxSize size = pane->GetSize();
      // A pane is shown exactly when both of its sides are positive.
      EXPECT_EQ(pane->IsShown(), size.x > 0 && size.y > 0) << i;
      if (pane->IsShown()) {
        // GTK's allocation has to match the rectangle the toolkit reports, or the pane would be
        // drawn somewhere else on the screen.
        EXPECT_EQ(Allocated(pane), pane->GetRect()) << i;
      }
    }

    f.m_Seen.clear();
    const wxPoint back(500, 400);
    f.RealDrag(grabAt(edge), {back});
    ASSERT_EQ(f.Count(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGED), 1) << "the sash could not be grabbed again";
    const wxPoint sash = f.m_Splitter->GetSashPoint();
    // The grab is one pixel inside the band, so the sash ends one pixel before the pointer: a
    // release at 500 gives 499.
    EXPECT_NEAR(sash.x, movesX ? back.x - 1 : start.x, 2 * f.m_Border + 1);
    EXPECT_NEAR(sash.y, movesY ? back.y - 1 : start.y, 2 * f.m_Border + 1);
    for (int i = 0; i < 4; ++i) {
      wxWindow* pane = f.m_Splitter->m_Windows[i];
      EXPECT_TRUE(pane->IsShown()) << i;
      EXPECT_EQ(Allocated(pane), pane->GetRect()) << i;
    }
    EXPECT_EQ(f.Pane(0).GetSize(), wxSize(sash.x, sash.y));
    EXPECT_EQ(f.Pane(3).GetTopLeft(), sash + wxPoint(f.Band(), f.Band()));
    EXPECT_EQ(f.Pane(3).GetBottomRight(), wxPoint(999, 799));

    // Past the edge and back in one drag: the sash follows the pointer home.
    f.m_Seen.clear();
    const wxPoint home(300, 250);
    // One drag goes past the edge and then home; the sash has to follow the pointer back, not stay
    // at the edge.
    f.RealDrag(grabAt(sash), {c.throwTo, home});
    ASSERT_EQ(f.Count(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGED), 1);
    EXPECT_EQ(f.m_Seen.back().index, c.mode);
    EXPECT_NEAR(f.m_Splitter->GetSashPoint().x, movesX ? home.x - 1 : sash.x, 2 * f.m_Border + 1);
    EXPECT_NEAR(f.m_Splitter->GetSashPoint().y, movesY ? home.y - 1 : sash.y, 2 * f.m_Border + 1);
  }
}

TEST(FourWaySplitter, AThrownSashEndsWhereTheButtonWasReleased) {
  const struct {
    const char* name;
    wxPoint grab, release, wanted;  // wanted: the sash point, -1 for "as before"
  } cases[] = {
      {"vertical", {0, 300}, {780, 300}, {779, -1}},
      {"horizontal", {300, 0}, {300, 130}, {-1, 129}},
      {"crossing", {0, 0}, {210, 620}, {209, 619}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SplitterFrame f(wxSP_3DBORDER, true, wxPoint(140, 60));
    const wxPoint start = f.m_Splitter->GetSashPoint();
    // A zero coordinate means that axis is grabbed one pixel inside the sash at its start
    // position.
    const wxPoint grab(c.grab.x ? c.grab.x : start.x + 1, c.grab.y ? c.grab.y : start.y + 1);
    std::vector<wxPoint> path;
    // Six evenly spaced points from the grab to the release; with the grab at x 501 and the
    // release at 780, the first step lands at 547 and the last at 780.
    for (int step = 1; step <= 6; ++step) path.push_back(grab + (c.release - grab) * step / 6);
    ThrowPointer(f.m_Splitter, grab, path);
    ASSERT_EQ(f.Count(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGED), 1);
    const wxPoint sash = f.m_Splitter->GetSashPoint();
    // Wanted values are the release less the one-pixel grab offset, e.g. 780 gives 779; -1 keeps
    // the start.
    EXPECT_EQ(sash.x, c.wanted.x < 0 ? start.x : c.wanted.x);
    EXPECT_EQ(sash.y, c.wanted.y < 0 ? start.y : c.wanted.y);
    EXPECT_EQ(f.m_Seen.back().position, sash);
  }
}

TEST(FourWaySplitter, ClicksWithoutAMoveAndAwayFromTheSashesChangeNothing) {
  SplitterFrame f;
  const wxPoint sash = f.m_Splitter->GetSashPoint();
  const wxRect pane0 = f.Pane(0);
  // A press and release with no motion between them must not move the sash.
  SendMouse(f.m_Splitter, wxEVT_LEFT_DOWN, wxPoint(sash.x + 1, 100), true);
  SendMouse(f.m_Splitter, wxEVT_LEFT_UP, wxPoint(sash.x + 1, 100));
  // Six pixels left of the sash is outside the grab zone (three still grabs), so this drag does
  // nothing.
  f.Drag(wxPoint(sash.x - 6, 100), wxPoint(sash.x + 200, 100));  // 6 pixels off: not on the sash
  EXPECT_EQ(f.Count(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGED), 0);
  EXPECT_EQ(f.m_Splitter->GetSashPoint(), sash);
  EXPECT_EQ(f.Pane(0), pane0);
  // After the release the splitter must not keep the mouse captured.
  EXPECT_FALSE(f.m_Splitter->HasCapture());
}

TEST(FourWaySplitter, AVetoedMoveKeepsTheSash) {
  SplitterFrame f;
  f.m_Veto = true;
  const wxPoint sash = f.m_Splitter->GetSashPoint();
  f.Drag(wxPoint(sash.x + 1, 100), wxPoint(sash.x + 100, 100));
  // Each motion is still offered as a changing event, but every one is vetoed, so no changed event
  // follows.
  EXPECT_EQ(f.Count(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGING), 4);
  EXPECT_EQ(f.Count(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGED), 0);
  EXPECT_EQ(f.m_Splitter->GetSashPoint(), sash);
}

TEST(FourWaySplitter, WithoutSashesNothingDragsAndThePanesTouch) {
  SplitterFrame f(wxSP_NOSASH);
  const wxPoint sash = f.m_Splitter->GetSashPoint();
  // With no sash, neighbouring panes are separated only by their two borders.
  EXPECT_EQ(f.Pane(1).x, f.Pane(0).width + 2 * f.m_Border);
  f.Drag(sash, sash + wxPoint(100, 100));
  // A drag from the sash point itself produces no event at all.
  EXPECT_TRUE(f.m_Seen.empty());
  EXPECT_EQ(f.m_Splitter->GetSashPoint(), sash);
}

TEST(FourWaySplitter, AnExpandedPaneFillsTheSplitterAndTheGridComesBack) {
  SplitterFrame f;
  const wxPoint sash = f.m_Splitter->GetSashPoint();
  f.Drag(wxPoint(sash.x + 1, 100), wxPoint(sash.x - 200, 100));
  const wxPoint moved = f.m_Splitter->GetSashPoint();
  // The ratio, sash point and pane 1 are saved after a drag, to check that expanding and
  // collapsing restores exactly these.
  const int ratioX = f.m_Splitter->GetSplitRatioX();
  const wxRect pane1 = f.Pane(1);
  f.m_Splitter->SetExpandedPane(1);
  EXPECT_EQ(f.m_Splitter->m_ExpandedPane, 1);
  // The expanded pane takes the whole splitter less a border on each side, and the other three are
  // hidden.
  EXPECT_EQ(f.Pane(1), wxRect(0, 0, 1000 - 2 * f.m_Border, 800 - 2 * f.m_Border));
  for (int i : {0, 2, 3}) EXPECT_FALSE(f.m_Splitter->m_Windows[i]->IsShown()) << i;
  f.m_Splitter->SetExpandedPane(4);  // outside -1..3: ignored
  EXPECT_EQ(f.m_Splitter->m_ExpandedPane, 1);
  f.m_Splitter->SetExpandedPane(-1);
  for (wxWindow* pane : f.m_Splitter->m_Windows) EXPECT_TRUE(pane->IsShown());
  EXPECT_EQ(f.m_Splitter->GetSplitRatioX(), ratioX);
  EXPECT_EQ(f.m_Splitter->GetSashPoint(), moved);
  EXPECT_EQ(f.Pane(1), pane1);
}

TEST(FourWaySplitter, SashEventsKeepTheirValuesAndAssertOnOtherTypes) {
  wxFourWaySplitterEvent empty;
  EXPECT_EQ(empty.GetSashPosition(), wxPoint(0, 0));
  EXPECT_EQ(empty.GetSashIdx(), 0);
  EXPECT_TRUE(empty.IsAllowed());
  // The handler is a plain function pointer, so the captureless lambda can reach the counter only
  // as a static; it is reset because a static keeps its value when the test is repeated.
  static int asserts = 0;
  asserts = 0;
  wxAssertHandler_t previous = wxSetAssertHandler(
      [](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++asserts; });
  wxFourWaySplitterEvent wrong(wxEVT_MENU);
  wrong.SetSashPosition(3, 4);
  wrong.SetSashIdx(8);
  // The previous handler is restored at once, so assertions outside this block behave as usual.
  wxSetAssertHandler(previous);
  // Constructing with a non-sash type and calling the two setters yields two assertion reports in
  // all, yet both values are still stored.
  EXPECT_EQ(asserts, 2);
  EXPECT_EQ(wrong.GetSashPosition(), wxPoint(3, 4));  // stored all the same
  EXPECT_EQ(wrong.GetSashIdx(), 8);
}

}  // namespace
