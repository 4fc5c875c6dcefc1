// What the canvas and its items paint: exact shapes recorded by an SVG device,
// and pixels of a memory bitmap.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/rawbmp.h>

#include "editor/App.h"
#include "tests/support/GuiUtil.h"
#include "tests/support/TestRoot.h"
#include "workspace/AnimationNodes.h"
#include "workspace/FlowNodes.h"
#include "workspace/ItemPainter.h"
#include "workspace/PreviewNode.h"
#include "workspace/WorkspaceFactory.h"
#include "workspace/wxWorkspaceView.h"

using namespace WorkspaceView;
namespace fs = std::filesystem;

namespace {

// Draws into a 2000 by 2000 SVG file device in the temp directory and returns the file's text. The
// inner block destroys the device before the file is read, so its output is complete. The path is
// fixed, so each call overwrites and then removes the same file.
std::string Svg(const std::function<void(wxDC&)>& draw) {
  const fs::path file = fs::temp_directory_path() / "velmoran-canvas-test.svg";
  {
    wxSVGFileDC dc(file.string(), 2000, 2000);
    draw(dc);
  }
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  fs::remove(file);
  return text.str();
}

// One rounded rectangle as parsed from the SVG text, with its corner radius (0 for square
// corners).
struct Shape {
  wxRect rect;
  double radius;
};

// Collects every rect element in document order. Only elements whose integer x, y, width and
// height are followed directly by rx match; others are skipped.
std::vector<Shape> Rects(const std::string& svg) {
  static const std::regex rect(R"re(<rect x="(-?\d+)" y="(-?\d+)" width="(-?\d+)" height="(-?\d+)" rx="([\d.]+)")re");
  std::vector<Shape> found;
  for (std::sregex_iterator i(svg.begin(), svg.end(), rect), end; i != end; ++i) {
    found.push_back({wxRect(std::stoi((*i)[1]), std::stoi((*i)[2]), std::stoi((*i)[3]), std::stoi((*i)[4])),
                     std::stod((*i)[5])});
  }
  return found;
}

// The rectangle must match exactly. The radius only needs to be within 0.01, so a radius of 12
// matches an rx of "12.00".
bool HasRect(const std::string& svg, const wxRect& r, double radius = 0.0) {
  for (const Shape& s : Rects(svg)) {
    if (s.rect == r && std::abs(s.radius - radius) < 0.01) return true;
  }
  return false;
}

// Matches only straight two-point paths of the form "M x y L x y" with integer coordinates. A
// cable's spline, which starts "M 162.00 7.00" with a space and decimals, is never counted here.
std::vector<std::array<int, 4>> Lines(const std::string& svg) {
  static const std::regex line(R"re(<path d="M(-?\d+) (-?\d+) L(-?\d+) (-?\d+)")re");
  std::vector<std::array<int, 4>> found;
  for (std::sregex_iterator i(svg.begin(), svg.end(), line), end; i != end; ++i) {
    found.push_back({std::stoi((*i)[1]), std::stoi((*i)[2]), std::stoi((*i)[3]), std::stoi((*i)[4])});
  }
  return found;
}

// The texts with the x they are drawn at.
std::vector<std::pair<std::string, int>> Texts(const std::string& svg) {
  // The x may be fractional and is truncated toward zero by the cast below. The text is kept as
  // written, so "<" appears as "&lt;".
  static const std::regex text(R"re(<text x="(-?[\d.]+)"[^>]*>([^<]*)</text>)re");
  std::vector<std::pair<std::string, int>> found;
  for (std::sregex_iterator i(svg.begin(), svg.end(), text), end; i != end; ++i) {
    found.emplace_back((*i)[2], static_cast<int>(std::stod((*i)[1])));
  }
  return found;
}

// Both the text and its truncated x must match one drawn text exactly.
bool HasText(const std::string& svg, const std::string& text, int x) {
  for (const auto& t : Texts(svg)) {
    if (t.first == text && t.second == x) return true;
  }
  return false;
}

// Width in pixels of text in the canvas's node font at the given point size. The 8 by 8 bitmap
// only gives the memory device a target to measure on.
int TextWidth(const wxString& text, int points) {
  wxBitmap bitmap(8, 8);
  wxMemoryDC dc(bitmap);
  wxFont font = NodeFont();
  font.SetPointSize(points);
  dc.SetFont(font);
  return dc.GetTextExtent(text).x;
}

// Converts the whole bitmap to an image on each call and reads one RGB pixel from it. The alpha
// channel is ignored.
wxColour Pixel(const wxBitmap& bitmap, int x, int y) {
  const wxImage image = bitmap.ConvertToImage();
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// One factory is shared by every test in this file.
BasicWorkspaceFactory g_Factory;

}  // namespace

// Lets gtest print a wxColour as (r, g, b) in failure messages; it finds this function by
// argument-dependent lookup.
void PrintTo(const wxColour& c, std::ostream* out) {
  *out << "(" << int(c.Red()) << ", " << int(c.Green()) << ", " << int(c.Blue()) << ")";
}

// A selected switch node with a comment, drawn at zoom 1 with no offset. The comment bubble is 21
// pixels wider than "hello" at 8 points, 26 high, with radius 12. The caption box is 2 narrower
// than the caption at 10 points. There are two input ports at x 34 and three output ports at x
// 165, all 15 square and 20 apart from y 20. The selection stroke is #FF6464.
TEST(CanvasDrawing, SwitchNodeFollowsTheCommonScheme) {
  std::unique_ptr<Node> node(g_Factory.CreateSwitchNode(wxRect(10, 20, 150, 90), 2, 3, "Action,Process:<Switch.vfn>"));
  node->m_Comment = "hello";
  node->m_Selected = true;
  // The first member of ViewTransform is the zoom; the other two are 0 throughout this test.
  const std::string svg = Svg([&](wxDC& dc) { node->Draw(dc, ViewTransform{1.0f, 0, 0}); });
  EXPECT_TRUE(HasRect(svg, wxRect(11, 12, 198, 102)));
  const int tw = TextWidth(node->m_Caption, 10);
  EXPECT_TRUE(HasRect(svg, wxRect(11, -12, tw - 2, 24)));
  EXPECT_TRUE(HasRect(svg, wxRect(0, -46, TextWidth("hello", 8) + 21, 26), 12.0));
  EXPECT_TRUE(HasText(svg, "hello", 10));
  EXPECT_TRUE(HasText(svg, "Action,Process:&lt;Switch.vfn&gt;", 21));
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(HasRect(svg, wxRect(34, 20 + 20 * i, 15, 15)));
  for (int j = 0; j < 3; ++j) EXPECT_TRUE(HasRect(svg, wxRect(165, 20 + 20 * j, 15, 15)));
  EXPECT_TRUE(HasText(svg, "In:", 55));
  EXPECT_TRUE(HasText(svg, "Swich:", 55));
  EXPECT_TRUE(HasText(svg, "Out:", 129));
  EXPECT_TRUE(HasText(svg, "Off:", 129));
  EXPECT_NE(svg.find("stroke:#FF6464"), std::string::npos);
}

// At zoom 0.14 a delay node is reduced to one rectangle with no text. At 0.15 its texts and the
// ellipse of its "Var.:" port appear.
TEST(CanvasDrawing, DetailsStartAboveTheThreshold) {
  std::unique_ptr<Node> node(g_Factory.CreateDelayNode(wxRect(100, 100, 150, 90), 1, 3, "Action,Process:<Delay.vfn>"));
  const std::string low = Svg([&](wxDC& dc) { node->Draw(dc, ViewTransform{0.14f, 0, 0}); });
  ASSERT_EQ(Rects(low).size(), 1u);
  EXPECT_EQ(Rects(low)[0].rect, wxRect(14, 12, 29, 14));
  EXPECT_TRUE(Texts(low).empty());
  const std::string high = Svg([&](wxDC& dc) { node->Draw(dc, ViewTransform{0.15f, 0, 0}); });
  EXPECT_FALSE(Texts(high).empty());
  EXPECT_EQ(high.find("ellipse") != std::string::npos, true);  // the "Var.:" port

  // A variable node shows its circle only at full detail. At zoom 1 the 72-pixel square gives a
  // radius of 36, with its UID text at x 35.
  std::unique_ptr<Node> variable(g_Factory.CreateVariableNode(wxRect(0, 0, 72, 72), 1, 0, "3.uid"));
  EXPECT_EQ(Svg([&](wxDC& dc) { variable->Draw(dc, ViewTransform{0.14f, 0, 0}); }).find("<ellipse"), std::string::npos);
  const std::string shown = Svg([&](wxDC& dc) { variable->Draw(dc, ViewTransform{1.0f, 0, 0}); });
  EXPECT_NE(shown.find(R"(<ellipse cx="46.00" cy="6.00" rx="36.00" ry="36.00")"), std::string::npos);
  EXPECT_TRUE(HasText(shown, "3.uid", 35));
}

// A function node stacks its two bubbles 40 pixels apart at x -10: the comment at y 94 and m_Text2
// at y 134. Each is 21 wider than its text at 8 points. The "Second.Var.:" label is checked at x
// 124, which is 155 + 15 - 46.
TEST(CanvasDrawing, FunctionShowsItsCommentAboveItsCommand) {
  std::unique_ptr<Node> node(g_Factory.CreateFunctionNode(wxRect(0, 200, 250, 200), 1, 5, "Action,Function:<Function.vfn>"));
  node->m_Comment = "note";
  node->m_Text2 = "Log text";
  const std::string svg = Svg([&](wxDC& dc) { node->Draw(dc, ViewTransform{1.0f, 0, 0}); });
  EXPECT_TRUE(HasRect(svg, wxRect(-10, 94, TextWidth("note", 8) + 21, 26), 12.0));
  EXPECT_TRUE(HasRect(svg, wxRect(-10, 134, TextWidth("Log text", 8) + 21, 26), 12.0));
  EXPECT_TRUE(HasText(svg, "Second.Var.:", 155 + 15 - 46));
}

// The output labels end inside their ports as the nodes were laid out: with
// the Tahoma the program registers at start-up, not a wider stand-in (which
// runs a tenth or more past the port). Hinting to whole pixels may add a
// twentieth.
TEST(CanvasDrawing, OutputLabelsEndInsideTheirPorts) {
  // Skipped when the canvas font file is absent, since a different font gives different widths.
  if (!fs::exists(kCanvasFontFile)) GTEST_SKIP() << "fonts-wine is not installed";
  struct Case {
    // A pointer to a factory member, so one table covers both node kinds.
    Node* (BasicWorkspaceFactory::*create)(const wxRect&, int, int, const wxString&);
    int outputs;
    size_t port;
    const char* label;
  };
  const Case cases[] = {
      {&BasicWorkspaceFactory::CreateFunctionNode, 5, 2, "Second.Ev:"},
      {&BasicWorkspaceFactory::CreateDelayNode, 3, 1, "Time Out:"},
  };
  for (const Case& c : cases) {
    for (float zoom : {1.0f, 1.25f, 2.0f}) {
      SCOPED_TRACE(std::string(c.label) + " at zoom " + std::to_string(zoom));
      // The port index and the label pair up with the output count in each case: output 2 of five
      // on a function node, and output 1 of three on a delay node.
      std::unique_ptr<Node> node((g_Factory.*c.create)(wxRect(40, 40, 150, 90), 1, c.outputs, "node"));
      const ViewTransform view{zoom, 0, 0};
      const std::string svg = Svg([&](wxDC& dc) { node->Draw(dc, view); });
      // The checked port's rectangle in screen space at this zoom.
      const wxRect port = node->PortScreenRect(node->m_Outputs[c.port], view);
      int x = -1;
      // If the label were drawn more than once, the last x found would be kept.
      for (const auto& text : Texts(svg)) {
        if (text.first == c.label) x = text.second;
      }
      ASSERT_GE(x, 0) << "label not drawn";
      // The point size is truncated, so 8 × 1.25 gives 10 and 8 × 2 gives 16.
      const int width = TextWidth(c.label, static_cast<int>(8 * zoom));
      // The label's right end must pass the port's left edge, and may overshoot its right edge by
      // at most a twentieth of the label's width.
      EXPECT_GT(x + width, port.x);
      EXPECT_LE(x + width, port.x + port.width + width / 20);
    }
  }
}

// Without the file the canvas keeps the system's font: one line on standard
// error, nothing the toolkit would show in a dialog (which fails the test).
TEST(CanvasDrawing, AMissingCanvasFontIsToldInOneLine) {
  // A font path under the temp directory that the test never creates.
  const fs::path missing = fs::temp_directory_path() / "velmoran-no-such-font.ttf";
  // gtest's internal capture collects everything written to standard error until
  // GetCapturedStderr.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(RegisterCanvasFont(missing.string().c_str()));
  const std::string told = testing::internal::GetCapturedStderr();
  // Exactly one newline: a single line. The line must also name the missing path.
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
  EXPECT_NE(told.find(missing.string()), std::string::npos) << told;
}

// Node a at (0, 0) is the cable's second argument and gives its start. The spline begins at a +
// (162, 7). The arrow tip lies on b at (431, 7). The cable is drawn black at width 2.
TEST(CanvasDrawing, CablesDrawTheirSplineAndArrowWithoutNaN) {
  std::unique_ptr<Node> a(g_Factory.CreateSwitchNode(wxRect(0, 0, 150, 90), 2, 3, "a"));
  std::unique_ptr<Node> b(g_Factory.CreateSwitchNode(wxRect(400, 0, 150, 90), 2, 3, "b"));
  std::unique_ptr<Cable> cable(g_Factory.CreateCable(b.get(), a.get(), 0, 0));
  const std::string svg = Svg([&](wxDC& dc) { cable->Draw(dc, ViewTransform{1.0f, 0, 0}); });
  EXPECT_NE(svg.find("stroke-width:2"), std::string::npos);
  EXPECT_NE(svg.find("<path d=\"M 162.00 7.00"), std::string::npos);  // the spline from P0
  EXPECT_NE(svg.find("<polygon points=\"431 7 "), std::string::npos);  // the head's tip at P3
  EXPECT_NE(svg.find("stroke:#000000"), std::string::npos);

  // With no target node, the cable ends at the drag point. It must not produce "nan" in the SVG at
  // zoom 1 or at 0.014, and it draws no arrowhead polygon.
  std::unique_ptr<Cable> dragged(g_Factory.CreateCable(nullptr, a.get(), 0, 0));
  dragged->SetDragPoint(wxPoint(300, 300));
  for (float zoom : {1.0f, 0.014f}) {
    const std::string loose = Svg([&](wxDC& dc) { dragged->Draw(dc, ViewTransform{zoom, 0, 0}); });
    EXPECT_EQ(loose.find("nan"), std::string::npos);
    EXPECT_EQ(loose.find("<polygon"), std::string::npos);
  }
}

// Each of the three timeline items gets a 0 to 1000 range, with its position at 1.
TEST(CanvasDrawing, DefaultTimelineAtZoomOne) {
  std::unique_ptr<Node> cursor(g_Factory.CreateBarNode(0, 100, 3, ""));
  std::unique_ptr<Node> endBar(g_Factory.CreateEndBarNode(0, 460, 3, ""));
  std::unique_ptr<Node> ruler(g_Factory.CreateTimelineNode(0, 100, 3, "0"));
  for (Node* n : {cursor.get(), endBar.get(), ruler.get()}) {
    n->m_TimeStart = 0;
    n->m_TimeEnd = 1000;
    n->m_TimePosition = 1;
  }
  const ViewTransform view{1.0f, 0, 0};
  const std::string c = Svg([&](wxDC& dc) { cursor->Draw(dc, view); });
  // The cursor bar sits at x 1, its time position, as a 20 by 75 box with radius 5 that carries
  // its time as text.
  EXPECT_TRUE(HasRect(c, wxRect(1, 80, 20, 75), 5.0));
  EXPECT_TRUE(HasText(c, "1", 1));

  const std::string e = Svg([&](wxDC& dc) { endBar->Draw(dc, view); });
  // The end bar draws four straight lines. The second and third form a V whose point is at (1,
  // 64), its time position.
  const auto lines = Lines(e);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], (std::array<int, 4>{1, 44, 1, 64}));
  EXPECT_EQ(lines[2], (std::array<int, 4>{1, 64, -14, 44}));

  const std::string r = Svg([&](wxDC& dc) { ruler->Draw(dc, view); });
  // The ruler spans the whole 0 to 1000 range at zoom 1, 40 high. It labels each hundred up to
  // 900, but not the range end. Its 110 straight lines are checked as 10 + 100.
  EXPECT_TRUE(HasRect(r, wxRect(0, 100, 1000, 40)));
  EXPECT_TRUE(HasText(r, "900", 900));
  EXPECT_FALSE(HasText(r, "1000", 1000));
  EXPECT_TRUE(HasText(r, "NULL", 15));  // the comment label above the scale
  EXPECT_EQ(Lines(r).size(), 10u + 100u);

  // With the start moved to -250, the first label is -200, the first hundred at or after the
  // start; -300 lies before it.
  ruler->m_TimeStart = -250;
  ruler->m_Comment = "EMPTY_STRING";
  const std::string left = Svg([&](wxDC& dc) { ruler->Draw(dc, view); });
  EXPECT_TRUE(HasText(left, "-200", -200));
  EXPECT_FALSE(HasText(left, "-300", -300));
  EXPECT_FALSE(HasText(left, "EMPTY_STRING", 15));
}

// A sound-animation lane ending at 500 with no key-mark map draws its 500-wide band at (5, 105).
// It draws its comment with "; VModel: " appended, and no straight lines.
TEST(CanvasDrawing, KeyLanesDrawTheirMarksAndNoMapAsNone) {
  std::unique_ptr<Node> lane(g_Factory.CreateSAnimNode(0, 400, 3, "s"));
  lane->m_TimeEnd = 500;
  lane->m_Comment = "lane";
  const ViewTransform view{1.0f, 0, 0};
  const std::string empty = Svg([&](wxDC& dc) { lane->Draw(dc, view); });
  EXPECT_TRUE(HasRect(empty, wxRect(5, 105, 500, 45)));
  EXPECT_TRUE(HasText(empty, "lane; VModel: ", 10));
  EXPECT_TRUE(Lines(empty).empty());

  // Four marks are put into a fresh map. The line count grows from 3 fixed lines plus 8 to 14.
  // Each mark's name is drawn at its time; "Jump" is at 40. The marks use a yellow stroke.
  lane->m_KeyMarks = new KeyMarkMap();
  (*lane->m_KeyMarks)["a"] = new KeyMark{10.0f, "Play"};
  (*lane->m_KeyMarks)["b"] = new KeyMark{20.0f, "Pause"};
  (*lane->m_KeyMarks)["c"] = new KeyMark{30.0f, "Reverse"};
  (*lane->m_KeyMarks)["d"] = new KeyMark{40.0f, "Jump"};
  const std::string marked = Svg([&](wxDC& dc) { lane->Draw(dc, view); });
  EXPECT_EQ(Lines(marked).size(), 3u + 8u + 3u);
  EXPECT_TRUE(HasText(marked, "Jump", 40));
  EXPECT_NE(marked.find("stroke:#FFFF00"), std::string::npos);
}

TEST(CanvasDrawing, GroupFillBlendsWithItsAlphaAndKeepsTheLowBytes) {
  // Each case gives an alpha and the colour expected over white. With alpha 384 cut to 128, red 44
  // blends to about 44 × 128/255 + 255 × 127/255 ≈ 149, and the zero channels to about 127. Alpha
  // 0.5 becomes 0, leaving white.
  struct Case {
    float alpha;
    wxColour seen;  // over white
  };
  // (300, 0, 0) is red 44 once cut to its low byte; alpha 384 is 128.
  const Case cases[] = {{255.0f, {44, 0, 0}}, {384.0f, {149, 127, 127}}, {0.5f, {255, 255, 255}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    std::unique_ptr<Node> group(
        g_Factory.CreateGroupNode(wxRect(10, 20, 250, 200), 0, 0, "Action,Debug:<Group.vfn>"));
    group->m_GroupColour[0] = 300.0f;
    group->m_GroupColour[1] = 0.0f;
    group->m_GroupColour[2] = 0.0f;
    group->m_GroupColour[3] = c.alpha;
    // A 24-bit bitmap cleared to white, so the group's fill can only show as a blend with white.
    wxBitmap bitmap(400, 300, 24);
    {
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      group->Draw(dc, ViewTransform{1.0f, 0, 0});
    }
    // (100, 50) lies inside the group's rectangle from (10, 20), size 250 by 200. The tolerance of
    // 2 absorbs rounding in the blend.
    const wxColour seen = Pixel(bitmap, 100, 50);
    EXPECT_NEAR(seen.Red(), c.seen.Red(), 2);
    EXPECT_NEAR(seen.Green(), c.seen.Green(), 2);
    EXPECT_NEAR(seen.Blue(), c.seen.Blue(), 2);
  }
}

namespace {

// Each test gets a shown 640 by 480 frame with a workspace view filling it. Events are pumped so
// showing and sizing settle before painting. TearDown destroys the frame, which takes the view
// with it, and pumps so the deferred destruction runs.
class PaintTest : public testing::Test {
 protected:
  void SetUp() override {
    m_Frame = new wxFrame(nullptr, wxID_ANY, "paint");
    m_Frame->SetClientSize(640, 480);
    m_Canvas = new wxWorkspaceView(&g_Factory, m_Frame, wxID_ANY, wxPoint(0, 0), wxSize(640, 480), 0);
    m_Canvas->SetSize(0, 0, 640, 480);
    m_Frame->Show();
    PumpEvents(20);
  }
  void TearDown() override {
    m_Frame->Destroy();
    PumpEvents(10);
  }
  // Renders the whole scene through PaintScene into a fresh bitmap of the canvas's size. No paint
  // event is involved.
  wxBitmap Paint() {
    wxBitmap bitmap(640, 480, 24);
    wxMemoryDC dc(bitmap);
    m_Canvas->PaintScene(dc);
    return bitmap;
  }

  wxFrame* m_Frame = nullptr;
  wxWorkspaceView* m_Canvas = nullptr;
};

// The colour of grid lines on the white canvas.
const wxColour kGrid(207, 207, 207);
const wxColour kWhite(255, 255, 255);

}  // namespace

// At zoom 1 with no offset there is a vertical line at x 300 and a horizontal one at y 300, but
// none at x 0 or 299. An offset of 1 moves the vertical lines by one pixel. At zoom 0.014 the
// lines come 4 pixels apart.
TEST_F(PaintTest, GridMovesWithTheViewAndNeverVanishes) {
  wxBitmap b = Paint();
  EXPECT_EQ(Pixel(b, 300, 100), kGrid);
  EXPECT_EQ(Pixel(b, 0, 100), kWhite);
  EXPECT_EQ(Pixel(b, 299, 100), kWhite);
  EXPECT_EQ(Pixel(b, 100, 300), kGrid);
  m_Canvas->m_OffsetX = 1;
  b = Paint();
  EXPECT_EQ(Pixel(b, 1, 100), kGrid);
  EXPECT_EQ(Pixel(b, 301, 100), kGrid);
  m_Canvas->m_Zoom = 0.014f;
  m_Canvas->m_OffsetX = 0;
  b = Paint();
  for (int x : {4, 8, 12}) EXPECT_EQ(Pixel(b, x, 102), kGrid) << x;
  EXPECT_EQ(Pixel(b, 5, 102), kWhite);
  m_Canvas->m_GridStep = 10.0f;
  b = Paint();
  EXPECT_EQ(Pixel(b, 5, 7), kGrid);  // a spacing of 0 is drawn as 1
}

// The group is added after the node but is marked as back layer, and filled opaque blue. With the
// offset at (50, 100), graph point (100, 50) shows the node's grey body at screen (150, 150).
TEST_F(PaintTest, BackLayerItemsAreDrawnFirstAndOffscreenItemsDoNotMatter) {
  Node* node = g_Factory.CreateSwitchNode(wxRect(20, 20, 150, 90), 2, 3, "s");
  Node* group = g_Factory.CreateGroupNode(wxRect(0, 0, 250, 200), 0, 0, "g");
  group->m_BackLayer = true;
  group->m_GroupColour[0] = group->m_GroupColour[1] = 0.0f;
  group->m_GroupColour[2] = 255.0f;
  group->m_GroupColour[3] = 255.0f;
  m_Canvas->AddItem(node);
  m_Canvas->AddItem(group);
  m_Canvas->m_OffsetX = 50;
  m_Canvas->m_OffsetY = 100;
  const wxBitmap b = Paint();
  EXPECT_EQ(Pixel(b, 50 + 100, 100 + 50), wxColour(100, 100, 100));  // the node's body on top
  EXPECT_EQ(Pixel(b, 50 + 280, 100 + 50), wxColour(0, 0, 255));  // the group alone (300 wide)

  // Far-away items are culled without changing a pixel.
  for (int i = 0; i < 50; ++i) m_Canvas->AddItem(g_Factory.CreateSwitchNode(wxRect(5000 + i * 300, 4000, 150, 90), 2, 3, "far"));
  // Adding fifty nodes far outside the 640 by 480 view must leave the image byte for byte the
  // same. 640 × 480 × 3 is the RGB data size of the image.
  const wxImage before = b.ConvertToImage(), after = Paint().ConvertToImage();
  EXPECT_EQ(0, memcmp(before.GetData(), after.GetData(), 640 * 480 * 3));
}

// A left press at (100, 100) and a motion to (400, 350) on empty canvas start a rubber band. It is
// painted by inverting the pixels under its dashes. Row 96 is checked across the band's width.
// After the release, the same row paints plain white.
TEST_F(PaintTest, RubberBandInvertsWhatIsUnderIt) {
  wxMouseEvent down(wxEVT_LEFT_DOWN);
  down.m_x = 100;
  down.m_y = 100;
  m_Canvas->ProcessWindowEvent(down);
  wxMouseEvent move(wxEVT_MOTION);
  move.m_x = 400;
  move.m_y = 350;
  m_Canvas->ProcessWindowEvent(move);
  ASSERT_EQ(m_Canvas->m_DragState, RubberBand);
  const wxBitmap b = Paint();
  int black = 0;
  for (int x = 100; x < 400; ++x) black += Pixel(b, x, 96) == wxColour(0, 0, 0);
  EXPECT_GT(black, 50);  // white under the dashes turns black
  wxMouseEvent up(wxEVT_LEFT_UP);
  m_Canvas->ProcessWindowEvent(up);
  EXPECT_EQ(Pixel(Paint(), 200, 96), kWhite);
}

TEST_F(PaintTest, WatermarksAndThePreviewPictureAreDrawnOnlyWhenReadable) {
  TestRoot root;  // its template picture is damaged
  // The watermark file does not exist under the test root, so no background bitmap is loaded.
  m_Canvas->SetBackgroundBitmap("../../Engine/Editor/Resources/FlowGraph/Watermark.jpg", 9);
  EXPECT_FALSE(m_Canvas->m_BackgroundBitmap.IsOk());
  // The preview cannot load its picture, so it has no bitmap and, although asked for one input, no
  // inputs. Painting it must still go quietly.
  std::unique_ptr<Node> broken(g_Factory.CreatePreviewNode(wxRect(0, 200, 260, 260), 1, 1, "A.vpk.b.jpg"));
  EXPECT_FALSE(static_cast<PreviewNode*>(broken.get())->m_Bitmap.IsOk());
  EXPECT_TRUE(broken->m_Inputs.empty());
  m_Canvas->AddItem(broken.release());
  Paint();  // nothing to see: no message, no assertion

  // A solid 64 by 32 picture, saved both as the template picture and as a watermark.
  wxImage picture(64, 32);
  picture.SetRGB(wxRect(0, 0, 64, 32), 10, 200, 30);
  ASSERT_TRUE(picture.SaveFile((root.Root() / "Engine/Templates/v_prev.jpg").string(), wxBITMAP_TYPE_JPEG));
  ASSERT_TRUE(picture.SaveFile((root.Root() / "Engine/Editor/Resources/mark.png").string(), wxBITMAP_TYPE_PNG));
  // Removes the broken preview, so only the watermark is under the checked pixels.
  m_Canvas->ClearItems();
  const wxSize size = m_Canvas->GetClientSize();
  const int right = size.x - 1, bottom = size.y - 1;
  // Position 5 puts the watermark flush in the bottom-right corner: its leftmost column is right -
  // 63, and right - 64 stays white. Position 9 centres it, and position 0 shows nothing at that
  // corner.
  m_Canvas->SetBackgroundBitmap("../../Engine/Editor/Resources/mark.png", 5);
  EXPECT_EQ(Pixel(Paint(), right, bottom), wxColour(10, 200, 30));
  EXPECT_EQ(Pixel(Paint(), right - 63, bottom - 31), wxColour(10, 200, 30));
  EXPECT_EQ(Pixel(Paint(), right - 64, bottom - 31), kWhite);
  m_Canvas->SetBackgroundBitmap("../../Engine/Editor/Resources/mark.png", 42);  // like 5
  EXPECT_EQ(Pixel(Paint(), right - 63, bottom - 31), wxColour(10, 200, 30));
  m_Canvas->SetBackgroundBitmap("../../Engine/Editor/Resources/mark.png", 9);
  EXPECT_EQ(Pixel(Paint(), (size.x - 64) / 2, (size.y - 32) / 2), wxColour(10, 200, 30));
  m_Canvas->SetBackgroundBitmap("../../Engine/Editor/Resources/mark.png", 0);
  EXPECT_EQ(Pixel(Paint(), right - 10, bottom - 5), kWhite);

  // With a readable template picture, a new preview has its bitmap. The tolerance of 8 allows for
  // JPEG loss.
  Node* preview = g_Factory.CreatePreviewNode(wxRect(0, 200, 260, 260), 0, 0, "A.vpk.b.jpg");
  ASSERT_TRUE(static_cast<PreviewNode*>(preview)->m_Bitmap.IsOk());
  m_Canvas->AddItem(preview);
  // The picture, 256 x 256 at zoom 1, from (27, 166).
  const wxColour inside = Pixel(Paint(), 27 + 128, 166 + 128);
  EXPECT_NEAR(inside.Green(), 200, 8);
  EXPECT_NEAR(inside.Red(), 10, 8);
}

// Each node kind and one cable is drawn alone on a 1400 by 1100 bitmap cleared to (1, 2, 3). This
// is done at five zooms with an offset of (500, 700). Every pixel that changes must lie in the
// item's ScreenExtent. Wide "W" and "M" texts stress the text measurements.
TEST_F(PaintTest, EveryKindPaintsInsideItsExtent) {
  BasicWorkspaceFactory& f = g_Factory;
  std::vector<std::unique_ptr<Node>> nodes;
  const wxRect r(0, 0, 150, 90);
  for (auto slot : {&Factory::CreateBasicNode, &Factory::CreateSwitchNode, &Factory::CreateDoubleSwitchNode,
                    &Factory::CreateChainSlotNode, &Factory::CreateOnEXENode, &Factory::CreateConditionNode,
                    &Factory::CreateFunctionNode, &Factory::CreateTipTopNode, &Factory::CreateDelayNode,
                    &Factory::CreateGroupNode, &Factory::CreateVariableNode, &Factory::CreatePreviewNode}) {
    // Rectangle-based kinds get 3 inputs, 5 outputs and a wide caption. The timeline kinds below
    // take a different set of arguments.
    nodes.emplace_back((f.*slot)(r, 3, 5, "Action,Process:<Wide caption WWW>"));
  }
  for (auto slot : {&Factory::CreateAnimationTechnologyNode, &Factory::CreateTrackNode, &Factory::CreateActorMoveNode,
                    &Factory::CreateASoundNode, &Factory::CreateSAnimNode, &Factory::CreateBarNode,
                    &Factory::CreateEndBarNode, &Factory::CreateTimelineNode}) {
    nodes.emplace_back((f.*slot)(0, 0, 3, "Track WWW"));
  }
  for (auto& n : nodes) {
    n->m_Comment = "a comment, MMMM";
    n->m_Text2 = "Second text";
    n->m_Text = "more";
    n->m_TimeEnd = 300;
    n->m_TimePosition = 40;
    n->m_Selected = true;
    n->m_GroupSize.m_Width = 320;
    // Only the sound node gets a key mark; it sits at 250, inside the time range that ends at 300.
    if (dynamic_cast<BasicWorkspaceAnimationTechnologyASoundNode*>(n.get())) {
      n->m_KeyMarks = new KeyMarkMap();
      (*n->m_KeyMarks)["a"] = new KeyMark{250.0f, "Pause"};
    }
  }
  // Connects the switch (nodes[1]) and the double switch (nodes[2]) through their ports 1.
  std::unique_ptr<Cable> cable(f.CreateCable(nodes[1].get(), nodes[2].get(), 1, 1));

  // One TextBounds is passed to every ScreenExtent call, across all items and zooms.
  TextBounds texts;
  const int w = 1400, h = 1100;
  for (float zoom : {2.0f, 1.0f, 0.5f, 0.15f, 0.05f}) {
    const ViewTransform view{zoom, 500, 700};
    std::vector<Item*> items;
    for (auto& n : nodes) items.push_back(n.get());
    items.push_back(cable.get());
    for (Item* item : items) {
      wxBitmap bitmap(w, h, 24);
      {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(1, 2, 3)));
        dc.Clear();
        item->Draw(dc, view);
      }
      const wxImage image = bitmap.ConvertToImage();
      const wxRect extent = item->ScreenExtent(view, texts);
      int outside = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          // The image's data is packed RGB with no row padding, so pixel (x, y) starts at 3 × (y ×
          // w + x).
          const unsigned char* p = image.GetData() + 3 * (y * w + x);
          if ((p[0] != 1 || p[1] != 2 || p[2] != 3) && !extent.Contains(x, y)) ++outside;
        }
      }
      EXPECT_EQ(outside, 0) << typeid(*item).name() << " at zoom " << zoom;
    }
  }
}
