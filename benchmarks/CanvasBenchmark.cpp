// The node-graph canvas under load: painting flows of Switch nodes into a
// 1280 x 800 memory bitmap at three zooms, hit tests, and a move event with a
// large selection. Needs a display (run it under xvfb-run).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/time.h>
#include <wx/utils.h>

#include "editor/App.h"
#include "workspace/FlowNodes.h"
#include "workspace/ItemPainter.h"
#include "workspace/WorkspaceFactory.h"
#include "workspace/wxWorkspaceView.h"

using namespace WorkspaceView;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kColumnPitch = 250;
constexpr int kRowPitch = 160;

BasicWorkspaceFactory g_Factory;

// One window for every run: a canvas of exactly the bitmap's size.
wxWorkspaceView* Canvas() {
  static wxWorkspaceView* canvas = [] {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "canvas benchmark");
    frame->SetClientSize(kWidth, kHeight);
    auto* view = new wxWorkspaceView(&g_Factory, frame, wxID_ANY, wxPoint(0, 0), wxSize(kWidth, kHeight), 0);
    view->SetSize(0, 0, kWidth, kHeight);
    frame->Show();
    // Until the window is on the screen, it has nothing to repaint.
    for (int i = 0; i < 100 && !view->IsShownOnScreen(); ++i) wxYield();
    const wxLongLong until = wxGetLocalTimeMillis() + 300;
    while (wxGetLocalTimeMillis() < until) wxYield();
    return view;
  }();
  return canvas;
}

// A square grid of `count` Switch nodes, each wired to the next (the last
// back to the first), placed so that the window's middle is on the grid's
// middle.
void BuildFlow(wxWorkspaceView& canvas, int count) {
  canvas.ClearItems();
  int columns = 1;
  while (columns * columns < count) ++columns;
  std::vector<Node*> nodes;
  for (int i = 0; i < count; ++i) {
    const wxRect rect((i % columns) * kColumnPitch, (i / columns) * kRowPitch, 150, 90);
    Node* node = g_Factory.CreateSwitchNode(rect, 2, 3, "Action,Process:<Switch.vfn>");
    node->m_Comment = "a switch";
    nodes.push_back(node);
  }
  for (int i = 0; i < count; ++i) {
    Node* next = nodes[(i + 1) % count];
    Cable* cable = g_Factory.CreateCable(next, nodes[i], 0, 0);
    canvas.AddItem(nodes[i]);
    canvas.AddItem(cable);
  }
}

void Centre(wxWorkspaceView& canvas, int columns, float zoom) {
  canvas.m_Zoom = zoom;
  const float middle = columns * kColumnPitch / 2.0f;
  const float middleY = columns * kRowPitch / 2.0f;
  canvas.m_OffsetX = static_cast<int>(kWidth / 2 - middle * zoom);
  canvas.m_OffsetY = static_cast<int>(kHeight / 2 - middleY * zoom);
}

int VisibleNodes(wxWorkspaceView& canvas) {
  const ViewTransform view = canvas.View();
  int visible = 0;
  for (const auto& item : canvas.m_Items) {
    if (item->m_Kind != 2) continue;
    const wxRect r(view.ScreenX(item->m_Rect.x), view.ScreenY(item->m_Rect.y),
                   static_cast<int>(208 * view.m_Zoom), static_cast<int>(102 * view.m_Zoom));
    if (r.Intersects(wxRect(0, 0, kWidth, kHeight))) ++visible;
  }
  return visible;
}

void Paint(benchmark::State& state, wxWorkspaceView& canvas) {
  wxBitmap bitmap(kWidth, kHeight);
  wxMemoryDC dc(bitmap);
  canvas.PaintScene(dc);  // the first paint measures the fonts once
  for (auto _ : state) canvas.PaintScene(dc);
  state.counters["visible"] = VisibleNodes(canvas);
}

const float kZooms[] = {1.0f, 0.15f, 0.014f};

int Columns(int count) {
  int columns = 1;
  while (columns * columns < count) ++columns;
  return columns;
}

void BM_PaintFlow(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const float zoom = kZooms[state.range(1)];
  wxWorkspaceView& canvas = *Canvas();
  BuildFlow(canvas, count);
  Centre(canvas, Columns(count), zoom);
  state.SetLabel(wxString::Format("%d nodes, zoom %g", count, zoom).ToStdString());
  Paint(state, canvas);
}
BENCHMARK(BM_PaintFlow)->ArgsProduct({{1000, 10000}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

// What the window shows of a 10,000-node flow at zoom 1 (every item whose
// painting reaches into it, long cables across the view included), alone:
// the cost that culling should bring the big flow's paint close to.
void BM_PaintVisibleAlone(benchmark::State& state) {
  wxWorkspaceView& canvas = *Canvas();
  BuildFlow(canvas, 10000);
  Centre(canvas, Columns(10000), 1.0f);
  const ViewTransform view = canvas.View();
  TextBounds texts;
  std::vector<wxWorkspaceView::ItemPtr> kept;
  for (const auto& item : canvas.m_Items) {
    if (item->ScreenExtent(view, texts).Intersects(wxRect(0, 0, kWidth, kHeight))) kept.push_back(item);
  }
  // The cables keep plain pointers to their nodes: the full list stays alive.
  std::vector<wxWorkspaceView::ItemPtr> all = canvas.m_Items;
  canvas.m_Items = kept;
  state.SetLabel(wxString::Format("%zu items of 20000", kept.size()).ToStdString());
  Paint(state, canvas);
  canvas.m_Items = all;
}
BENCHMARK(BM_PaintVisibleAlone)->Unit(benchmark::kMillisecond);

void BM_HitTests(benchmark::State& state) {
  wxWorkspaceView& canvas = *Canvas();
  BuildFlow(canvas, 10000);
  canvas.m_Zoom = 1.0f;
  canvas.m_OffsetX = canvas.m_OffsetY = 0;
  const int columns = Columns(10000);
  std::vector<wxPoint> points;
  for (int i = 0; i < 1000; ++i) points.emplace_back((i * 7919) % (columns * kColumnPitch), (i * 104729) % (columns * kRowPitch));
  int hits = 0;
  for (auto _ : state) {
    for (const wxPoint& p : points) {
      if (state.range(0) == 0) {
        hits += canvas.ItemAt(wxRect(p.x - 4, p.y - 4, 5, 5)) != nullptr;
      } else {
        PortHit hit;
        hits += canvas.HitTestPorts(p, hit);
      }
    }
  }
  benchmark::DoNotOptimize(hits);
  state.SetLabel(state.range(0) == 0 ? "ItemAt, 1000 points, 20000 items" : "HitTestPorts, 1000 points, 20000 items");
}
BENCHMARK(BM_HitTests)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MoveSelection(benchmark::State& state) {
  wxWorkspaceView& canvas = *Canvas();
  BuildFlow(canvas, 10000);
  canvas.m_Zoom = 1.0f;
  canvas.m_OffsetX = canvas.m_OffsetY = 0;
  // Every tenth node.
  int selected = 0, nodes = 0;
  Item* first = nullptr;
  for (const auto& item : canvas.m_Items) {
    if (item->m_Kind != 2 || nodes++ % 10 != 0) continue;
    item->m_Selected = true;
    if (!first) first = item.get();
    ++selected;
  }
  // Press (with Control, keeping the selection) on a selected node.
  wxMouseEvent down(wxEVT_LEFT_DOWN);
  down.m_x = first->m_Rect.x + 20;
  down.m_y = first->m_Rect.y + 50;
  down.SetControlDown(true);
  down.SetEventObject(&canvas);
  canvas.ProcessWindowEvent(down);
  int step = 0;
  for (auto _ : state) {
    wxMouseEvent move(wxEVT_MOTION);
    move.m_x = down.m_x + (++step % 2 ? 5 : -5);
    move.m_y = down.m_y;
    move.SetEventObject(&canvas);
    canvas.ProcessWindowEvent(move);
  }
  wxMouseEvent up(wxEVT_LEFT_UP);
  up.SetEventObject(&canvas);
  canvas.ProcessWindowEvent(up);
  state.SetLabel(wxString::Format("%d of 10000 nodes selected", selected).ToStdString());
}
BENCHMARK(BM_MoveSelection)->Unit(benchmark::kMillisecond);

// Frames of a zoom gesture over a 10,000-node flow, at about zoom 1 (a few
// dozen nodes in view): every frame has a zoom of its own.
void BM_ZoomFrames(benchmark::State& state) {
  wxWorkspaceView& canvas = *Canvas();
  BuildFlow(canvas, 10000);
  Centre(canvas, Columns(10000), 1.0f);
  wxBitmap bitmap(kWidth, kHeight);
  wxMemoryDC dc(bitmap);
  canvas.PaintScene(dc);
  int frame = 0;
  for (auto _ : state) {
    canvas.m_Zoom = 1.0f + 0.01f * static_cast<float>(++frame % 20);
    canvas.PaintScene(dc);
  }
  state.SetLabel("10000 nodes, zoom 1 to 1.2");
}
BENCHMARK(BM_ZoomFrames)->Unit(benchmark::kMillisecond);

// A few nodes dragged over a 1,000-node flow shown whole with details, each
// motion followed by the window's own repaint: what the user waits for
// between two frames of a drag.
void BM_MoveFewAndRepaint(benchmark::State& state) {
  wxWorkspaceView& canvas = *Canvas();
  BuildFlow(canvas, 1000);
  Centre(canvas, Columns(1000), 0.15f);
  canvas.Refresh();
  canvas.Update();
  std::vector<Item*> nodes;
  for (const auto& item : canvas.m_Items) {
    if (item->m_Kind == 2) nodes.push_back(item.get());
  }
  // Three neighbours in the middle of the flow.
  const int middle = static_cast<int>(nodes.size()) / 2;
  for (int i = middle; i < middle + 3; ++i) nodes[i]->m_Selected = true;
  const ViewTransform view = canvas.View();
  wxMouseEvent down(wxEVT_LEFT_DOWN);
  down.m_x = view.ScreenX(nodes[middle]->m_Rect.x + 30);
  down.m_y = view.ScreenY(nodes[middle]->m_Rect.y + 50);
  down.SetControlDown(true);
  down.SetEventObject(&canvas);
  canvas.ProcessWindowEvent(down);
  canvas.Update();
  int step = 0;
  for (auto _ : state) {
    wxMouseEvent move(wxEVT_MOTION);
    move.m_x = down.m_x + (++step % 2 ? 4 : -4);
    move.m_y = down.m_y + (step % 3);
    move.SetEventObject(&canvas);
    canvas.ProcessWindowEvent(move);
    canvas.Update();
  }
  wxMouseEvent up(wxEVT_LEFT_UP);
  up.SetEventObject(&canvas);
  canvas.ProcessWindowEvent(up);
  canvas.Update();
  for (Item* node : nodes) node->m_Selected = false;
  state.SetLabel("3 of 1000 nodes moved, zoom 0.15, window repaint");
}
BENCHMARK(BM_MoveFewAndRepaint)->Unit(benchmark::kMillisecond);

// The window's own repaint of the whole flow (what a pan or a zoom step
// costs), beside the memory-bitmap paints above.
void BM_WindowRepaint(benchmark::State& state) {
  wxWorkspaceView& canvas = *Canvas();
  const int count = static_cast<int>(state.range(0));
  BuildFlow(canvas, count);
  Centre(canvas, Columns(count), count == 1000 ? 0.15f : 0.014f);
  for (auto _ : state) {
    canvas.Refresh();
    canvas.Update();
  }
  state.SetLabel(wxString::Format("%d nodes, zoom %g", count, canvas.m_Zoom).ToStdString());
}
BENCHMARK(BM_WindowRepaint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  wxApp::SetInstance(new wxApp());
  if (!wxEntryStart(argc, argv)) return 2;
  wxTheApp->CallOnInit();
  // The canvas font as the editor registers it: the node texts measure and
  // draw in it, and without it in a wider stand-in.
  RegisterCanvasFont();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
