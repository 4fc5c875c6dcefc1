// The canvas's pixels, whole: a scene with every kind of item, cables and a
// selection, painted at three zooms and compared exactly with pictures made
// by the canvas before its painting was made faster. Any change to what the
// canvas draws, however it is reached, shows here as a different pixel.
//
// To make the pictures again (only when what the canvas draws is meant to
// change): VELMORAN_RECORD_CANVAS_PICTURES=1 gui_tests --gtest_filter='CanvasPixels.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/region.h>

#include "tests/support/GuiUtil.h"
#include "tests/support/TestRoot.h"
#include "workspace/FlowNodes.h"
#include "workspace/ItemPainter.h"
#include "workspace/WorkspaceFactory.h"
#include "workspace/wxWorkspaceView.h"

using namespace WorkspaceView;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 700;

BasicWorkspaceFactory g_Factory;

fs::path PictureDir() { return fs::path(VELMORAN_TEST_DATA) / "canvas"; }

bool Recording() {
  const char* value = std::getenv("VELMORAN_RECORD_CANVAS_PICTURES");
  return value && *value && std::string(value) != "0";
}

// Text sizes of the node font, which the pictures depend on: pictures made
// with other fonts cannot be compared.
std::string FontProbe() {
  wxBitmap bitmap(8, 8);
  wxMemoryDC dc(bitmap);
  std::string probe;
  for (int points : {1, 2, 8, 10}) {
    wxFont font = NodeFont();
    font.SetPointSize(points);
    dc.SetFont(font);
    const wxSize size = dc.GetTextExtent("Action,Process:<Switch.vfn> Second.Var.: 0123");
    probe += std::to_string(points) + ":" + std::to_string(size.x) + "x" + std::to_string(size.y) + "\n";
  }
  return probe;
}

// The canvas's own paint onto the bitmap, of the whole window or only where
// `damaged` says.
wxImage PaintOnto(wxWorkspaceView& canvas, wxBitmap& bitmap, const wxRegion* damaged) {
  if (damaged) {
    canvas.PaintDamaged(bitmap, *damaged);
  } else {
    wxMemoryDC dc(bitmap);
    canvas.PaintScene(dc);
  }
  return bitmap.ConvertToImage();
}

Node* Flow(Node* node, const char* comment = "NULL") {
  node->m_Comment = comment;
  return node;
}

// Every kind of item, in a small area near the origin, then a block of wired
// Switch nodes beside it that reaches beyond the window at zoom 1.
void BuildScene(wxWorkspaceView& canvas) {
  BasicWorkspaceFactory& f = g_Factory;
  std::vector<Node*> kinds = {
      Flow(f.CreateSwitchNode(wxRect(0, 100, 150, 90), 4, 3, "Action,Process:<Switch.vfn>"), "a switch"),
      Flow(f.CreateDoubleSwitchNode(wxRect(260, 100, 150, 90), 2, 3, "Action,Process:<DoubleSwitch.vfn>")),
      Flow(f.CreateChainSlotNode(wxRect(520, 100, 150, 50), 1, 1, "Action,Process:<ChainSlot.vfn>"), ""),
      Flow(f.CreateOnEXENode(wxRect(0, 320, 150, 50), 0, 2, "Event:<OnEXE.vfn>"), "starts here"),
      Flow(f.CreateOnUpdateNode(wxRect(260, 320, 150, 50), 0, 1, "Event:<OnUpdate.vfn>")),
      Flow(f.CreateConditionNode(wxRect(520, 320, 250, 200), 1, 5, "Action,Process:<Condition.vfn>"), "check"),
      Flow(f.CreateCheckBoolNode(wxRect(0, 560, 250, 200), 1, 5, "Action,Process:<CheckBool>")),
      Flow(f.CreateFunctionNode(wxRect(300, 620, 250, 200), 1, 5, "Action,Function:<Function.vfn>"), "call"),
      Flow(f.CreateTipTopNode(wxRect(620, 620, 150, 90), 2, 4, "Action,Process:<TipTop.vfn>")),
      Flow(f.CreateDelayNode(wxRect(0, 900, 150, 90), 1, 3, "Action,Process:<Delay.vfn>"), "wait a while"),
      Flow(f.CreateVariableNode(wxRect(300, 900, 72, 72), 1, 0, "7.3f2a-uid")),
      Flow(f.CreateBasicNode(wxRect(520, 900, 150, 90), 3, 2, "Generic")),
      Flow(f.CreatePreviewNode(wxRect(820, 250, 260, 260), 0, 0, "Application.vpk.stone.jpg")),
  };
  kinds[7]->m_Text2 = "Log text";
  Node* group = Flow(f.CreateGroupNode(wxRect(-40, 40, 250, 200), 0, 0, "Action,Debug:<Group.vfn>"), "the group");
  group->m_BackLayer = true;
  group->m_GroupSize.m_Width = 760;
  group->m_GroupSize.m_Height = 200;
  group->m_GroupColour[0] = 40.0f;
  group->m_GroupColour[1] = 60.0f;
  group->m_GroupColour[2] = 300.0f;

  for (Node* node : kinds) canvas.AddItem(node);
  auto wire = [&](int from, int out, int to, int in) {
    Cable* cable = f.CreateCable(kinds[to], kinds[from], out, in);
    canvas.AddItem(cable);
    return cable;
  };
  wire(0, 0, 1, 0);
  wire(1, 1, 2, 0);
  wire(3, 0, 0, 0);
  wire(5, 2, 8, 1)->m_Selected = true;
  wire(9, 1, 5, 0);
  wire(7, 0, 9, 0);
  kinds[5]->m_Selected = true;
  kinds[10]->m_Selected = true;
  canvas.AddItem(group);  // added last, drawn first

  // Animation kinds below the flow kinds.
  Node* ruler = f.CreateTimelineNode(0, 1100, 3, "0");
  Node* cursor = f.CreateBarNode(0, 1100, 3, "");
  Node* endBar = f.CreateEndBarNode(0, 1460, 3, "");
  Node* track = f.CreateTrackNode(0, 1300, 3, "Track 1");
  Node* lane = f.CreateASoundNode(0, 1600, 3, "sound");
  Node* technology = f.CreateAnimationTechnologyNode(400, 1300, 3, "Technology");
  for (Node* n : {ruler, cursor, endBar, track, lane, technology}) {
    n->m_TimeStart = -120;
    n->m_TimeEnd = 700;
    n->m_TimePosition = 230;
    canvas.AddItem(n);
  }
  lane->m_Comment = "lane";
  lane->m_KeyMarks = new KeyMarkMap();
  (*lane->m_KeyMarks)["a"] = new KeyMark{100.0f, "Play"};
  (*lane->m_KeyMarks)["b"] = new KeyMark{300.0f, "Stop"};
  cursor->m_Selected = true;

  // A block of 12 x 12 Switch nodes, each wired to the next.
  std::vector<Node*> block;
  for (int i = 0; i < 144; ++i) {
    Node* node =
        f.CreateSwitchNode(wxRect(1200 + (i % 12) * 250, (i / 12) * 160, 150, 90), 2, 3, "Action,Process:<Switch.vfn>");
    node->m_Comment = i % 3 ? "NULL" : "block";
    node->m_Selected = i % 7 == 0;
    block.push_back(node);
    canvas.AddItem(node);
  }
  for (int i = 0; i + 1 < 144; ++i) canvas.AddItem(f.CreateCable(block[i + 1], block[i], i % 3, i % 2));
}

void ShowView(wxWorkspaceView& canvas, float zoom, int offsetX, int offsetY) {
  canvas.m_Zoom = zoom;
  canvas.m_OffsetX = offsetX;
  canvas.m_OffsetY = offsetY;
  canvas.Refresh();
}

class CanvasPixels : public testing::Test {
 protected:
  void SetUp() override {
    m_Frame = new wxFrame(nullptr, wxID_ANY, "pixels");
    m_Frame->SetClientSize(kWidth, kHeight);
    m_Canvas = new wxWorkspaceView(&g_Factory, m_Frame, wxID_ANY, wxPoint(0, 0), wxSize(kWidth, kHeight), 0);
    m_Canvas->SetSize(0, 0, kWidth, kHeight);
    m_Frame->Show();
    PumpEvents(20);
    // The preview picture, made the same way every time.
    wxImage picture(64, 48);
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) picture.SetRGB(x, y, 4 * x, 5 * y, 120);
    }
    ASSERT_TRUE(picture.SaveFile((m_Root.Root() / "Engine/Templates/v_prev.jpg").string(), wxBITMAP_TYPE_JPEG));
  }
  void TearDown() override {
    m_Frame->Destroy();
    PumpEvents(10);
  }

  wxImage Paint(float zoom, int offsetX, int offsetY) {
    ShowView(*m_Canvas, zoom, offsetX, offsetY);
    wxBitmap bitmap(kWidth, kHeight, 24);
    {
      wxMemoryDC dc(bitmap);
      m_Canvas->PaintScene(dc);
    }
    return bitmap.ConvertToImage();
  }

  // A picture of the given depth, painted whole or only where `damaged`
  // says (over a picture of the plain background).
  wxImage PaintAt(float zoom, int offsetX, int offsetY, int depth, const wxRegion* damaged);

  TestRoot m_Root;
  wxFrame* m_Frame = nullptr;
  wxWorkspaceView* m_Canvas = nullptr;
};

// The number of pixels that differ, and the box around them.
std::string Differences(const wxImage& a, const wxImage& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return "sizes differ";
  int count = 0;
  wxRect box;
  for (int y = 0; y < a.GetHeight(); ++y) {
    for (int x = 0; x < a.GetWidth(); ++x) {
      const unsigned char* p = a.GetData() + 3 * (y * a.GetWidth() + x);
      const unsigned char* q = b.GetData() + 3 * (y * b.GetWidth() + x);
      if (p[0] == q[0] && p[1] == q[1] && p[2] == q[2]) continue;
      box = count++ ? box.Union(wxRect(x, y, 1, 1)) : wxRect(x, y, 1, 1);
    }
  }
  if (!count) return "";
  return std::to_string(count) + " pixels differ within (" + std::to_string(box.x) + ", " + std::to_string(box.y) +
         ", " + std::to_string(box.width) + " x " + std::to_string(box.height) + ")";
}

struct View {
  const char* name;
  float zoom;
  int offsetX;
  int offsetY;
};

const View kViews[] = {
    {"zoom-1", 1.0f, 60, 130},
    {"zoom-0.15", 0.15f, 120, 90},
    {"zoom-0.014", 0.014f, 300, 250},
};

// Paints through the toolkit's own drawing calls while it lives.
struct ThroughTheToolkit {
  ThroughTheToolkit() { DcSink::DrawDirectly(false); }
  ~ThroughTheToolkit() { DcSink::DrawDirectly(true); }
};

}  // namespace

wxImage CanvasPixels::PaintAt(float zoom, int offsetX, int offsetY, int depth, const wxRegion* damaged) {
  ShowView(*m_Canvas, zoom, offsetX, offsetY);
  wxBitmap bitmap(kWidth, kHeight, depth);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
  }
  return PaintOnto(*m_Canvas, bitmap, damaged);
}

TEST_F(CanvasPixels, ReferenceSceneAtThreeZooms) {
  BuildScene(*m_Canvas);
  const fs::path dir = PictureDir();
  const fs::path probeFile = dir / "font-probe.txt";
  if (Recording()) {
    fs::create_directories(dir);
    std::ofstream(probeFile) << FontProbe();
  }
  std::ifstream probeIn(probeFile);
  const std::string recorded((std::istreambuf_iterator<char>(probeIn)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(recorded.empty()) << "no pictures in " << dir;
  // A skip here would leave the canvas unguarded without anyone noticing:
  // the project's install script gives every machine the same fonts.
  ASSERT_EQ(recorded, FontProbe()) << "the pictures were made with other fonts than the canvas uses now";

  for (const View& view : kViews) {
    const wxImage painted = Paint(view.zoom, view.offsetX, view.offsetY);
    const fs::path file = dir / (std::string("scene-") + view.name + ".png");
    if (Recording()) {
      ASSERT_TRUE(painted.SaveFile(file.string(), wxBITMAP_TYPE_PNG));
    }
    wxImage reference;
    ASSERT_TRUE(reference.LoadFile(file.string(), wxBITMAP_TYPE_PNG)) << file;
    EXPECT_EQ(Differences(painted, reference), "") << view.name;
  }
}

// Straight to cairo, and from the coverage it keeps of shapes drawn before,
// the canvas paints exactly what the toolkit's drawing calls paint: at zooms
// that put shapes on and between pixels, on pictures with and without alpha,
// whole and where a damaged part of the window that cuts through drawings is
// painted alone.
TEST_F(CanvasPixels, DirectDrawingMatchesTheToolkitsOwn) {
  BuildScene(*m_Canvas);
  const View views[] = {kViews[0],
                        kViews[1],
                        kViews[2],
                        {"zoom-0.5", 0.5f, -30, 40},
                        {"zoom-2", 2.0f, 10, -150},
                        {"zoom-0.37", 0.37f, 77, 13},
                        {"zoom-1.25", 1.25f, -700, 60}};
  wxRegion damaged(wxRect(130, 150, 260, 90));
  damaged.Union(wxRect(300, 400, 333, 211));
  for (int depth : {24, 32}) {
    for (const View& view : views) {
      for (const wxRegion* region : {static_cast<const wxRegion*>(nullptr), static_cast<const wxRegion*>(&damaged)}) {
        SCOPED_TRACE(std::string(view.name) + ", depth " + std::to_string(depth) + (region ? ", damaged part" : ""));
        // The second paint draws every shape from what the first kept.
        const wxImage first = PaintAt(view.zoom, view.offsetX, view.offsetY, depth, region);
        const wxImage second = PaintAt(view.zoom, view.offsetX, view.offsetY, depth, region);
        ThroughTheToolkit toolkit;
        const wxImage reference = PaintAt(view.zoom, view.offsetX, view.offsetY, depth, region);
        EXPECT_EQ(Differences(first, reference), "");
        EXPECT_EQ(Differences(second, reference), "");
      }
    }
  }
}

namespace {

// The canvas with every repaint it asks for recorded.
class RecordingCanvas : public wxWorkspaceView {
 public:
  using wxWorkspaceView::wxWorkspaceView;
  void Refresh(bool erase = true, const wxRect* rect = nullptr) override {
    if (rect) {
      m_Damage.Union(*rect);
    } else {
      m_Whole = true;
    }
    wxWorkspaceView::Refresh(erase, rect);
  }
  void Forget() {
    m_Damage.Clear();
    m_Whole = false;
  }
  wxRegion m_Damage;
  bool m_Whole = false;
};

class CanvasRepaint : public testing::Test {
 protected:
  void SetUp() override {
    m_Frame = new wxFrame(nullptr, wxID_ANY, "repaint");
    m_Frame->SetClientSize(kWidth, kHeight);
    m_Canvas = new RecordingCanvas(&g_Factory, m_Frame, wxID_ANY, wxPoint(0, 0), wxSize(kWidth, kHeight), 0);
    m_Canvas->SetSize(0, 0, kWidth, kHeight);
    m_Frame->Show();
    PumpEvents(20);
    BuildScene(*m_Canvas);
  }
  void TearDown() override {
    m_Frame->Destroy();
    PumpEvents(10);
  }

  void Show(float zoom, int offsetX, int offsetY) {
    ShowView(*m_Canvas, zoom, offsetX, offsetY);
  }

  // The canvas's own paint, of the whole window or over `before` where the
  // region says.
  wxImage Paint(const wxImage* before = nullptr, const wxRegion* damaged = nullptr) {
    const wxSize size = m_Canvas->GetClientSize();
    wxBitmap bitmap = before ? wxBitmap(*before) : wxBitmap(size.x, size.y, 24);
    return PaintOnto(*m_Canvas, bitmap, damaged);
  }

  // The plain way: the background of an empty canvas with the same view,
  // then every item drawn, back layer first, nothing left out.
  wxImage PaintEveryItem() {
    wxWorkspaceView empty(&g_Factory, m_Frame, wxID_ANY, wxPoint(0, 0), wxSize(kWidth, kHeight), 0);
    empty.SetSize(0, 0, kWidth, kHeight);
    const wxSize size = m_Canvas->GetClientSize();
    empty.SetClientSize(size);
    empty.m_Zoom = m_Canvas->m_Zoom;
    empty.m_OffsetX = m_Canvas->m_OffsetX;
    empty.m_OffsetY = m_Canvas->m_OffsetY;
    empty.m_BackgroundBitmap = m_Canvas->m_BackgroundBitmap;
    wxBitmap bitmap(size.x, size.y, 24);
    {
      wxMemoryDC dc(bitmap);
      empty.PaintScene(dc);
      for (bool backLayer : {true, false}) {
        for (const auto& item : m_Canvas->m_Items) {
          if (item->m_BackLayer == backLayer) item->Draw(dc, m_Canvas->View());
        }
      }
    }
    return bitmap.ConvertToImage();
  }

  void Send(wxEventType type, int x, int y, bool control = false) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.SetControlDown(control);
    event.SetEventObject(m_Canvas);
    m_Canvas->ProcessWindowEvent(event);
  }

  Node* NodeCalled(const wxString& caption) {
    for (const auto& item : m_Canvas->m_Items) {
      auto* node = dynamic_cast<Node*>(item.get());
      if (node && node->m_Caption == caption) return node;
    }
    return nullptr;
  }

  wxFrame* m_Frame = nullptr;
  RecordingCanvas* m_Canvas = nullptr;
};

long long Area(const wxRegion& region) {
  long long area = 0;
  for (wxRegionIterator i(region); i; ++i) area += static_cast<long long>(i.GetW()) * i.GetH();
  return area;
}

}  // namespace

// After a host changes items and refreshes, the canvas paints what drawing
// every item would.
TEST_F(CanvasRepaint, HostChangesShowAfterRefresh) {
  const struct {
    const char* change;
    std::function<void(wxWorkspaceView&)> apply;
  } changes[] = {
      {"a node moved into view",
       [](wxWorkspaceView& c) {
         for (const auto& item : c.m_Items) {
           if (item->m_Kind == 2 && item->m_Rect.x >= 1200) {  // the block, out of view
             item->m_Rect.SetPosition(wxPoint(380, 40));
             break;
           }
         }
       }},
      {"a node moved", [](wxWorkspaceView& c) { c.m_Items[0]->m_Rect.SetPosition(wxPoint(200, 20)); }},
      {"a comment made longer",
       [](wxWorkspaceView& c) { c.m_Items[3]->m_Comment = "a comment much longer than the one it had"; }},
      {"a node appended to the list",
       [](wxWorkspaceView& c) {
         c.m_Items.emplace_back(g_Factory.CreateTipTopNode(wxRect(380, 60, 150, 90), 2, 4, "appended"));
       }},
      {"the selection deleted", [](wxWorkspaceView& c) { c.DeleteSelected(); }},
      {"everything cleared, one node added",
       [](wxWorkspaceView& c) {
         c.ClearItems();
         c.AddItem(g_Factory.CreateSwitchNode(wxRect(100, 100, 150, 90), 2, 3, "alone"));
       }},
  };
  Show(1.0f, 60, 130);
  for (const auto& change : changes) {
    Paint();  // the canvas has seen the scene before the change
    change.apply(*m_Canvas);
    m_Canvas->Refresh();
    EXPECT_EQ(Differences(Paint(), PaintEveryItem()), "") << change.change;
  }
}

// The window's own paints: what it keeps in its picture and shows is the
// scene painted whole, after a first paint, a drag that repaints only what
// it changed, and a resize.
TEST_F(CanvasRepaint, TheWindowShowsTheScenePaintedWhole) {
  const auto shown = [&] {
    m_Canvas->Update();
    PumpEvents(5);
    EXPECT_EQ(m_Canvas->m_Backing.GetDIPSize(), m_Canvas->GetClientSize());
    return m_Canvas->m_Backing.ConvertToImage();
  };
  Show(1.0f, -1100, 30);  // the block of wired Switch nodes
  EXPECT_EQ(Differences(shown(), Paint()), "") << "first paint";

  Item* pressed = nullptr;
  for (const auto& item : m_Canvas->m_Items) {
    if (item->m_Kind == 2 && item->m_Rect.GetPosition() == wxPoint(1200 + 2 * 250, 2 * 160)) pressed = item.get();
  }
  ASSERT_NE(pressed, nullptr);
  m_Canvas->DeselectAll();
  const ViewTransform view = m_Canvas->View();
  const wxPoint press(view.ScreenX(pressed->m_Rect.x + 60), view.ScreenY(pressed->m_Rect.y + 50));
  Send(wxEVT_LEFT_DOWN, press.x, press.y, true);
  ASSERT_EQ(m_Canvas->m_DragState, Moving);
  m_Canvas->Update();
  m_Canvas->Forget();
  for (int step = 1; step <= 6; ++step) {
    Send(wxEVT_MOTION, press.x + 9 * step, press.y + 4 * step, true);
    m_Canvas->Update();
  }
  EXPECT_FALSE(m_Canvas->m_Whole);
  Send(wxEVT_LEFT_UP, press.x + 54, press.y + 24, true);
  EXPECT_EQ(Differences(shown(), Paint()), "") << "after a drag";
  // A small part uncovered by another window keeps the rest as it was.
  m_Canvas->RefreshRect(wxRect(200, 200, 120, 80));
  EXPECT_EQ(Differences(shown(), Paint()), "") << "a part exposed";

  m_Canvas->SetSize(0, 0, kWidth - 130, kHeight - 70);
  EXPECT_EQ(Differences(shown(), Paint()), "") << "smaller";
  m_Canvas->SetSize(0, 0, kWidth, kHeight);
  EXPECT_EQ(Differences(shown(), Paint()), "") << "larger again";
}

// A gesture repaints only what it changed, and that is enough: the old
// picture with the damaged part painted again is the new picture.
TEST_F(CanvasRepaint, GesturesRepaintWhatTheyChange) {
  Show(0.15f, 120, 90);
  const ViewTransform view = m_Canvas->View();
  Node* delay = NodeCalled("Action,Process:<Delay.vfn>");
  Node* tipTop = NodeCalled("Action,Process:<TipTop.vfn>");
  ASSERT_TRUE(delay && tipTop);
  auto onDelay = [&] { return wxPoint(view.ScreenX(delay->m_Rect.x + 60), view.ScreenY(delay->m_Rect.y + 60)); };
  auto onPort = [&] {
    const wxRect port = tipTop->PortScreenRect(tipTop->m_Outputs[1], view);
    return wxPoint(port.x + 1, port.y + 1);
  };
  auto emptySpace = [&] { return view.ToScreen(wxPoint(3200, 2700)); };
  const struct {
    const char* gesture;
    std::function<wxPoint()> press;
    bool control;
    DragState state;
    std::vector<wxPoint> moves;  // from the press
  } gestures[] = {
      {"moving two nodes", onDelay, true, Moving, {wxPoint(3, 2), wxPoint(40, 25), wxPoint(300, 200)}},
      {"dragging a new cable", onPort, false, Connecting, {wxPoint(30, 10), wxPoint(-60, 80)}},
      {"a rubber band", emptySpace, false, RubberBand, {wxPoint(45, 30), wxPoint(25, 90)}},
  };
  m_Canvas->DeselectAll();
  tipTop->m_Selected = true;  // moved along with the node pressed on
  for (const auto& g : gestures) {
    const wxPoint press = g.press();
    Send(wxEVT_LEFT_DOWN, press.x, press.y, g.control);
    ASSERT_EQ(m_Canvas->m_DragState, g.state) << g.gesture;
    for (const wxPoint& by : g.moves) {
      const wxImage before = Paint();
      m_Canvas->Forget();
      Send(wxEVT_MOTION, press.x + by.x, press.y + by.y, g.control);
      EXPECT_FALSE(m_Canvas->m_Whole) << g.gesture;
      EXPECT_GT(Area(m_Canvas->m_Damage), 0) << g.gesture;
      // Not the whole window.
      EXPECT_LT(Area(m_Canvas->m_Damage), m_Canvas->GetClientSize().x * m_Canvas->GetClientSize().y) << g.gesture;
      EXPECT_EQ(Differences(Paint(&before, &m_Canvas->m_Damage), Paint()), "") << g.gesture;
      // And the canvas found what moved where it is now (the band is the
      // canvas's own, not an item's).
      if (g.state != RubberBand) {
        EXPECT_EQ(Differences(Paint(), PaintEveryItem()), "") << g.gesture;
      }
    }
    Send(wxEVT_LEFT_UP, press.x + g.moves.back().x, press.y + g.moves.back().y, g.control);
  }
}
