// The four-way splitter in a shown frame, driven by synthetic mouse events.
#include <gtest/gtest.h>

#include <vector>
#include <wx/renderer.h>

#include "tests/support/GuiUtil.h"
#include "tests/views/ViewTestSupport.h"
#include "wxOgre/wxFourWaySplitter.h"

namespace {

struct Seen {
  wxEventType type;
  int index;
  wxPoint position;
};

class SplitterFrame {
 public:
  explicit SplitterFrame(long style = wxSP_3DBORDER) {
    m_Frame = new wxFrame(nullptr, -1, "splitter", wxPoint(0, 0), wxDefaultSize);
    m_Frame->SetClientSize(1000, 800);
    m_Splitter = new wxFourWaySplitter(m_Frame, -1, wxDefaultPosition, wxDefaultSize, style, "splitter");
    for (auto*& pane : m_Splitter->m_Windows) pane = new wxWindow(m_Splitter, -1);
    const wxSplitterRenderParams params = wxRendererNative::Get().GetSplitterParams(m_Splitter);
    m_Sash = (style & wxSP_NOSASH) ? 0 : params.widthSash;
    m_Border = params.border;
    auto record = [this](wxFourWaySplitterEvent& event) {
      m_Seen.push_back({event.GetEventType(), event.GetSashIdx(), event.GetSashPosition()});
      if (event.GetEventType() == EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGING && m_Veto) event.Veto();
    };
    m_Splitter->Bind(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGED, record);
    m_Splitter->Bind(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGING, record);
    m_Frame->Show();
    PumpEvents(30);
  }
  ~SplitterFrame() {
    m_Frame->Destroy();
    PumpEvents(20);
  }

  void Drag(wxPoint from, wxPoint to) {
    SendMouse(m_Splitter, wxEVT_LEFT_DOWN, from, true);
    for (int step = 1; step <= 4; ++step) {
      SendMouse(m_Splitter, wxEVT_MOTION, from + (to - from) * step / 4, true);
    }
    SendMouse(m_Splitter, wxEVT_LEFT_UP, to);
  }
  int Count(wxEventType type) const {
    int n = 0;
    for (const Seen& s : m_Seen) n += s.type == type;
    return n;
  }
  wxRect Pane(int i) const { return m_Splitter->m_Windows[i]->GetRect(); }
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
  EXPECT_EQ(f.Count(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGING), 4);
  ASSERT_EQ(f.Count(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGED), 1);
  const Seen& changed = f.m_Seen.back();
  EXPECT_EQ(changed.index, 8);
  EXPECT_EQ(changed.position, wxPoint(sash.x + 150, sash.y));  // the horizontal sash stays
  EXPECT_NEAR(f.Pane(0).width, sash.x + 150, 2 * f.m_Border + 1);
  EXPECT_EQ(f.Pane(0).height, sash.y);
  EXPECT_EQ(f.Pane(1).x, f.Pane(0).width + f.Band());
  EXPECT_EQ(f.m_Splitter->GetDragMode(), 0);
}

TEST(FourWaySplitter, TheCrossingMovesBothSashes) {
  SplitterFrame f;
  const wxPoint sash = f.m_Splitter->GetSashPoint();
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
  EXPECT_EQ(f.m_Seen.back().position.x, 1000 - f.m_Sash);
  f.m_Seen.clear();
  const wxPoint right = f.m_Splitter->GetSashPoint();
  f.Drag(wxPoint(right.x + 1, 50), wxPoint(-300, 50));
  EXPECT_EQ(f.m_Seen.back().position.x, 0);
  EXPECT_EQ(f.Pane(0).width, 0);
  EXPECT_EQ(f.Pane(2).width, 0);
}

TEST(FourWaySplitter, ClicksWithoutAMoveAndAwayFromTheSashesChangeNothing) {
  SplitterFrame f;
  const wxPoint sash = f.m_Splitter->GetSashPoint();
  const wxRect pane0 = f.Pane(0);
  SendMouse(f.m_Splitter, wxEVT_LEFT_DOWN, wxPoint(sash.x + 1, 100), true);
  SendMouse(f.m_Splitter, wxEVT_LEFT_UP, wxPoint(sash.x + 1, 100));
  f.Drag(wxPoint(sash.x - 6, 100), wxPoint(sash.x + 200, 100));  // 6 pixels off: not on the sash
  EXPECT_EQ(f.Count(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGED), 0);
  EXPECT_EQ(f.m_Splitter->GetSashPoint(), sash);
  EXPECT_EQ(f.Pane(0), pane0);
  EXPECT_FALSE(f.m_Splitter->HasCapture());
}

TEST(FourWaySplitter, AVetoedMoveKeepsTheSash) {
  SplitterFrame f;
  f.m_Veto = true;
  const wxPoint sash = f.m_Splitter->GetSashPoint();
  f.Drag(wxPoint(sash.x + 1, 100), wxPoint(sash.x + 100, 100));
  EXPECT_EQ(f.Count(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGING), 4);
  EXPECT_EQ(f.Count(EVT_COMMAND_FOURWAYSPLITTER_SASH_POINT_CHANGED), 0);
  EXPECT_EQ(f.m_Splitter->GetSashPoint(), sash);
}

TEST(FourWaySplitter, WithoutSashesNothingDragsAndThePanesTouch) {
  SplitterFrame f(wxSP_NOSASH);
  const wxPoint sash = f.m_Splitter->GetSashPoint();
  EXPECT_EQ(f.Pane(1).x, f.Pane(0).width + 2 * f.m_Border);
  f.Drag(sash, sash + wxPoint(100, 100));
  EXPECT_TRUE(f.m_Seen.empty());
  EXPECT_EQ(f.m_Splitter->GetSashPoint(), sash);
}

TEST(FourWaySplitter, AnExpandedPaneFillsTheSplitterAndTheGridComesBack) {
  SplitterFrame f;
  const wxPoint sash = f.m_Splitter->GetSashPoint();
  f.Drag(wxPoint(sash.x + 1, 100), wxPoint(sash.x - 200, 100));
  const wxPoint moved = f.m_Splitter->GetSashPoint();
  const int ratioX = f.m_Splitter->GetSplitRatioX();
  const wxRect pane1 = f.Pane(1);
  f.m_Splitter->SetExpandedPane(1);
  EXPECT_EQ(f.m_Splitter->m_ExpandedPane, 1);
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
  static int asserts = 0;
  asserts = 0;
  wxAssertHandler_t previous = wxSetAssertHandler(
      [](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++asserts; });
  wxFourWaySplitterEvent wrong(wxEVT_MENU);
  wrong.SetSashPosition(3, 4);
  wrong.SetSashIdx(8);
  wxSetAssertHandler(previous);
  EXPECT_EQ(asserts, 2);
  EXPECT_EQ(wrong.GetSashPosition(), wxPoint(3, 4));  // stored all the same
  EXPECT_EQ(wrong.GetSashIdx(), 8);
}

}  // namespace
