#include "workspace/wxWorkspaceView.h"

#include <algorithm>
#include <unordered_set>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "engine/AnimationTechnologyManager.h"
#include "engine/RuntimeLayout.h"
#include "engine/WideText.h"
#include "workspace/ItemPainter.h"
#include "workspace/KeptCoverage.h"
#include "workspace/SceneIndex.h"
#include "workspace/WorkspaceHost.h"

using namespace WorkspaceView;

wxIMPLEMENT_DYNAMIC_CLASS(wxWorkspaceView, wxControl);

wxBEGIN_EVENT_TABLE(wxWorkspaceView, wxControl)
  EVT_PAINT(wxWorkspaceView::OnPaint)
  EVT_SIZE(wxWorkspaceView::OnSize)
  EVT_LEFT_DOWN(wxWorkspaceView::OnLeftDown)
  EVT_LEFT_UP(wxWorkspaceView::OnLeftUp)
  EVT_RIGHT_DOWN(wxWorkspaceView::OnRightDown)
  EVT_RIGHT_UP(wxWorkspaceView::OnRightUp)
  EVT_MOTION(wxWorkspaceView::OnMotion)
  EVT_KEY_DOWN(wxWorkspaceView::OnKeyDown)
  EVT_MOUSEWHEEL(wxWorkspaceView::OnMouseWheel)
  EVT_MOUSE_CAPTURE_LOST(wxWorkspaceView::OnCaptureLost)
  EVT_ERASE_BACKGROUND(wxWorkspaceView::OnEraseBackground)
wxEND_EVENT_TABLE()

wxWorkspaceView::wxWorkspaceView() = default;

wxWorkspaceView::wxWorkspaceView(Factory* factory, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, long style)
    : m_Factory(factory) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Create(parent, id, pos, size, style | wxCLIP_CHILDREN, wxDefaultValidator, "control");
  EnsureImageHandlers();
  m_Cursors[Idle] = wxCursor(wxCURSOR_ARROW);
  m_Cursors[RubberBand] = wxCursor(wxCURSOR_CROSS);
  m_Cursors[Connecting] = wxCursor(wxCURSOR_CROSS);
  m_Cursors[Panning] = wxCursor(wxCURSOR_HAND);
  m_Cursors[Zooming] = wxCursor(wxCURSOR_SIZING);
  m_Cursors[Moving] = wxCursor(wxCURSOR_SIZING);
  // The canvas's own watermark; the host frames replace it with theirs.
  SetBackgroundBitmap(std::string(kEditorResources) + "FlowGraph/Watermark.jpg", 9);
  m_SelectedUID = "NULL";
}

wxWorkspaceView::~wxWorkspaceView() {
  m_NewCable.reset();
  // In list order; items that another canvas still holds live on there.
  for (ItemPtr& item : m_Items) item.reset();
  m_Items.clear();
}

void wxWorkspaceView::SetBackgroundBitmap(const wxString& file, int alignment) {
  const wxImage picture = LoadPictureQuietly(ToNarrow(file));
  m_BackgroundBitmap = picture.IsOk() ? wxBitmap(picture) : wxBitmap();
  m_BitmapAlignment = alignment;
}

void wxWorkspaceView::AddItem(Item* item) {
  if (item) m_Items.emplace_back(item);
}

void wxWorkspaceView::AddItem(ItemPtr item) {
  if (item) m_Items.push_back(std::move(item));
}

Item* wxWorkspaceView::FindItemByUID(std::string uid) {
  for (const ItemPtr& item : m_Items) {
    if (item->m_UID == uid) return item.get();
  }
  return nullptr;
}

std::unordered_map<std::string_view, Item*> wxWorkspaceView::IndexByUID() const {
  std::unordered_map<std::string_view, Item*> index;
  index.reserve(m_Items.size());
  for (const ItemPtr& item : m_Items) index.emplace(item->m_UID, item.get());
  return index;
}

void wxWorkspaceView::DeleteSelected() {
  std::vector<ItemPtr> removed, kept;
  for (ItemPtr& item : m_Items) {
    if (item->IsSelected()) {
      if (m_FlowMode) Flow().removeItem(item->m_UID);
      removed.push_back(item);
    } else {
      kept.push_back(item);
    }
  }
  m_Items = std::move(kept);
  removed.clear();
  ItemsChanged();
  RepaintAll();
  Update();
  const HostCalls host = Host();
  if (host.selectionDeleted) host.selectionDeleted();
}

void wxWorkspaceView::ClearItems() {
  m_Items.clear();
  ItemsChanged();
}

void wxWorkspaceView::DeselectAll() {
  for (const ItemPtr& item : m_Items) item->m_Selected = false;
}

namespace {

// The first item that `hit` accepts, from the one painted on top down (the
// back layer is painted first, and within a layer the items in list order),
// or, with `earliestFirst`, in list order.
template <typename Hit>
Item* FirstHit(const std::vector<wxWorkspaceView::ItemPtr>& items, bool earliestFirst, Hit hit) {
  if (earliestFirst) {
    for (const wxWorkspaceView::ItemPtr& item : items) {
      if (hit(*item)) return item.get();
    }
    return nullptr;
  }
  Item* back = nullptr;
  for (auto item = items.rbegin(); item != items.rend(); ++item) {
    if (back && (*item)->m_BackLayer) continue;
    if (!hit(**item)) continue;
    if (!(*item)->m_BackLayer) return item->get();
    back = item->get();
  }
  return back;
}

}  // namespace

bool wxWorkspaceView::EarliestItemFirst() const {
  // The timeline canvases lay the time cursor across its whole lane, under
  // the ruler it is seen through, and a press anywhere on the lane takes it
  // (the item added first) for the drag of the time.
  return m_AnimationMode;
}

bool wxWorkspaceView::HitTestPorts(const wxPoint& graphPoint, PortHit& out) {
  return FirstHit(m_Items, EarliestItemFirst(), [&](Item& item) { return item.HitTestPort(graphPoint, out); }) !=
         nullptr;
}

namespace {

// The box's inclusive corners, put in order.
void Corners(const wxRect& box, int& left, int& top, int& right, int& bottom) {
  left = box.x;
  top = box.y;
  right = box.x + box.width - 1;
  bottom = box.y + box.height - 1;
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
}

}  // namespace

std::vector<Item*> wxWorkspaceView::ItemsInRect(const wxRect& graphBox) {
  int left, top, right, bottom;
  Corners(graphBox, left, top, right, bottom);
  std::vector<Item*> hits;
  for (const ItemPtr& item : m_Items) {
    if (item->IntersectsArea(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                             static_cast<float>(bottom))) {
      hits.push_back(item.get());
    }
  }
  return hits;
}

Item* wxWorkspaceView::ItemAt(const wxRect& graphBox) {
  int left, top, right, bottom;
  Corners(graphBox, left, top, right, bottom);
  return FirstHit(m_Items, EarliestItemFirst(), [&](Item& item) {
    return item.IntersectsArea(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                               static_cast<float>(bottom));
  });
}

void wxWorkspaceView::SelectInRect(const wxRect& graphBox) {
  for (Item* item : ItemsInRect(graphBox)) item->m_Selected = true;
}

// ---- painting

void wxWorkspaceView::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxSize size = GetClientSize();
  if (size.x <= 0 || size.y <= 0) return;
  // The scene is painted into a picture in memory that keeps what was not
  // damaged, and only the damaged part reaches the window: cairo paints a
  // picture in memory several times faster than a surface of the display
  // server, and with the same pixels on every display.
  wxRegion damaged = GetUpdateRegion();
  const double scale = GetDPIScaleFactor();
  if (!m_Backing.IsOk() || m_Backing.GetDIPSize() != size || m_Backing.GetScaleFactor() != scale) {
    m_Backing.CreateWithDIPSize(size, scale);
    damaged = wxRegion(0, 0, size.x, size.y);
  }
  PaintDamaged(m_Backing, damaged);
  dc.DrawBitmap(m_Backing, 0, 0);
}

void wxWorkspaceView::PaintDamaged(wxBitmap& picture, const wxRegion& damaged) {
  const wxSize size = GetClientSize();
  const wxRect window(0, 0, size.x, size.y);
  if (picture.GetScaleFactor() != 1 || damaged.Contains(window) == wxInRegion) {
    wxMemoryDC memory(picture);
    PaintScene(memory);
    return;
  }
  // Each damaged rectangle is painted unclipped into a picture of its own,
  // then copied out of it: cairo composites the glyphs of a text that a clip
  // cuts, and strokes a curve that a clip cuts, a little otherwise than
  // whole. The picture holds whole every item that reaches into the
  // rectangle (only those are drawn), so none of them is cut but where the
  // window cuts it too; growing the rectangle itself over them instead
  // would draw every item along a long cable.
  constexpr int kMargin = 2;
  const ViewTransform view = View();
  wxMemoryDC target(picture);
  for (wxRegionIterator part(damaged); part; ++part) {
    const wxRect box = part.GetRect().Intersect(window);
    if (box.IsEmpty()) continue;
    wxRect reach = box;
    for (Item* item : Index().Find(m_Items, view, box, Texts())) {
      const wxRect extent = item->CachedScreenExtent(view, Texts());
      if (extent.Intersects(box)) reach.Union(extent);
    }
    reach.Inflate(kMargin);
    reach.Intersect(window);
    wxBitmap scratch(reach.width, reach.height, picture.GetDepth());
    {
      wxMemoryDC memory(scratch);
      memory.SetDeviceOrigin(-reach.x, -reach.y);
      PaintScene(memory, wxRegion(box));
    }
    wxMemoryDC source(scratch);
    target.Blit(box.x, box.y, box.width, box.height, &source, box.x - reach.x, box.y - reach.y);
  }
}

void wxWorkspaceView::PaintScene(wxDC& dc) {
  const wxSize size = GetClientSize();
  PaintScene(dc, wxRegion(0, 0, size.x, size.y));
}

void wxWorkspaceView::PaintScene(wxDC& dc, const wxRegion& damaged) {
  const wxSize size = GetClientSize();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(m_BackgroundColour));
  dc.DrawRectangle(0, 0, size.x + 1, size.y + 1);
  DrawBackgroundBitmap(dc, size);
  // The grid and the items may write the pixels of an image in memory
  // themselves.
  const DirectPaint direct(dc);
  DrawGrid(dc, size);

  // Only what can show in the damaged part of the window is drawn; an
  // item's extent covers all it paints (captions, comments, labels and
  // lines beyond its rectangle).
  const wxRect area = damaged.GetBox().Intersect(wxRect(0, 0, size.x, size.y));
  if (!area.IsEmpty()) {
    const ViewTransform view = View();
    TextBounds& texts = Texts();
    const std::vector<Item*>& found = Index().Find(m_Items, view, area, texts);
    for (bool backLayer : {true, false}) {
      for (Item* item : found) {
        if (item->m_BackLayer == backLayer) DrawIfDamaged(*item, dc, view, damaged, area);
      }
    }
  }
  DrawRubberBand(dc);
}

void wxWorkspaceView::DrawIfDamaged(Item& item, wxDC& dc, const ViewTransform& view, const wxRegion& damaged,
                                    const wxRect& area) {
  const wxRect extent = item.CachedScreenExtent(view, Texts());
  if (!extent.Intersects(area) || damaged.Contains(extent) == wxOutRegion) return;
  item.Draw(dc, view);
}

TextBounds& wxWorkspaceView::Texts() {
  if (!m_TextBounds) m_TextBounds = std::make_unique<TextBounds>();
  return *m_TextBounds;
}

SceneIndex& wxWorkspaceView::Index() {
  if (!m_Index) m_Index = std::make_unique<SceneIndex>();
  return *m_Index;
}

void wxWorkspaceView::ItemsChanged() {
  if (m_Index) m_Index->Reset();
}

void wxWorkspaceView::Refresh(bool eraseBackground, const wxRect* rect) {
  // Hosts refresh the whole canvas after changing its items (moving,
  // editing, adding or removing them): the next paint looks at every item
  // again. The canvas's own repaints say what they change.
  if (!rect && !m_RepaintOnly) ItemsChanged();
  wxControl::Refresh(eraseBackground, rect);
}

void wxWorkspaceView::RepaintAll() {
  m_RepaintOnly = true;
  Refresh(true);
  m_RepaintOnly = false;
}

wxRect wxWorkspaceView::ScreenExtentOf(Item& item) { return item.CachedScreenExtent(View(), Texts()); }

void wxWorkspaceView::RepaintAreas(const std::vector<wxRect>& areas) {
  const wxSize size = GetClientSize();
  const wxRect window(0, 0, size.x, size.y);
  wxRect box;
  for (const wxRect& area : areas) {
    const wxRect part = area.Intersect(window);
    if (part.IsEmpty()) continue;
    box = box.IsEmpty() ? part : box.Union(part);
  }
  if (box.IsEmpty()) return;
  RefreshRect(box, false);
}

void wxWorkspaceView::DrawBackgroundBitmap(wxDC& dc, const wxSize& size) {
  if (m_BitmapAlignment == 0 || !m_BackgroundBitmap.IsOk()) return;
  const int dx = size.x - m_BackgroundBitmap.GetWidth();
  const int dy = size.y - m_BackgroundBitmap.GetHeight();
  wxPoint at(dx, dy);
  switch (m_BitmapAlignment) {
    case 1: at = wxPoint(0, 0); break;
    case 2: at = wxPoint(dx, 0); break;
    case 3: at = wxPoint(dx / 2, 0); break;
    case 4: at = wxPoint(0, dy); break;
    case 5: at = wxPoint(dx, dy); break;
    case 6: at = wxPoint(dx / 2, dy); break;
    case 7: at = wxPoint(0, dy / 2); break;
    case 8: at = wxPoint(dx, dy / 2); break;
    case 9: at = wxPoint(dx / 2, dy / 2); break;
    default: break;
  }
  dc.DrawBitmap(m_BackgroundBitmap, at.x, at.y, false);
}

void wxWorkspaceView::DrawGrid(wxDC& dc, const wxSize& size) {
  // Through a sink: the lines, all alike, come from kept coverage.
  DcSink sink(dc);
  sink.Pen(m_GridColour, 1, wxPENSTYLE_SOLID);
  const int step = std::max(1, static_cast<int>(m_GridStep * m_Zoom));
  auto first = [step](int offset) { return offset > 0 ? offset % step : step - ((-offset) % step); };
  for (int x = first(m_OffsetX); x < size.x; x += step) sink.Line(x, 0, x, size.y);
  for (int y = first(m_OffsetY); y < size.y; y += step) sink.Line(0, y, size.x, y);
}

void wxWorkspaceView::DrawRubberBand(wxDC& dc) {
  if (m_DragState != RubberBand) return;
  const ViewTransform view = View();
  const wxPoint at = view.ToScreen(m_RubberBand.GetPosition());
  // Inverting shows the band over any background, as a white XOR pen does on
  // a device with raster operations (on cairo, XOR would paint black).
  dc.SetLogicalFunction(wxINVERT);
  dc.SetPen(wxPen(wxColour(255, 255, 255), 2, wxPENSTYLE_SHORT_DASH));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(at.x, at.y, static_cast<int>(m_RubberBand.width * m_Zoom),
                   static_cast<int>(m_RubberBand.height * m_Zoom));
  dc.SetLogicalFunction(wxCOPY);
}

void wxWorkspaceView::OnSize(wxSizeEvent&) { RepaintAll(); }
void wxWorkspaceView::OnMouseWheel(wxMouseEvent&) {}
void wxWorkspaceView::OnCaptureLost(wxMouseCaptureLostEvent&) {}
void wxWorkspaceView::OnEraseBackground(wxEraseEvent&) {}

// ---- interaction

void wxWorkspaceView::UpdateCursor() { SetCursor(m_Cursors[m_DragState]); }

wxPoint wxWorkspaceView::GraphPoint(const wxMouseEvent& event) const { return View().ToGraph(event.GetPosition()); }

bool wxWorkspaceView::Holds(const Item* item) const {
  return std::any_of(m_Items.begin(), m_Items.end(), [item](const ItemPtr& p) { return p.get() == item; });
}

void wxWorkspaceView::EndConnecting() {
  m_NewCable.reset();
  if (m_DragState == Connecting) m_DragState = Idle;
}

void wxWorkspaceView::OnLeftDown(wxMouseEvent& event) {
  // The canvas's keys (Delete among them) follow a click on it.
  if (FindFocus() != this) SetFocus();
  if (m_DragState != Idle) {
    UpdateCursor();
    return;
  }
  const int x = event.GetX(), y = event.GetY();
  m_PressPosition = wxPoint(x, y);
  const ViewTransform view = View();
  const wxRect hitBox = view.ToGraph(wxRect(x - 4, y - 4, 5, 5));
  const wxPoint p = view.ToGraph(m_PressPosition);

  PortHit hit;
  Item* item = nullptr;
  if (HitTestPorts(p, hit)) {
    if (m_Factory) {
      Cable* cable = hit.m_IsOutput ? m_Factory->CreateCable(nullptr, hit.m_Node, hit.m_Index, hit.m_Index)
                                    : m_Factory->CreateCable(hit.m_Node, nullptr, hit.m_Index, hit.m_Index);
      m_NewCable.reset(cable);
      m_NewCable->SetDragPoint(p);
      m_Items.push_back(m_NewCable);
      m_DragState = Connecting;
    }
  } else if ((item = ItemAt(hitBox)) != nullptr) {
    if (!event.ControlDown()) DeselectAll();
    item->m_Selected = true;
    if (m_FlowMode || m_ResourceMode || m_AnimationMode) m_SelectedUID = item->m_UID;
    const HostCalls host = Host();
    if (m_FlowMode && host.showNodeProportions) host.showNodeProportions(m_SelectedUID);
    if (m_ResourceMode && host.showSelected) host.showSelected(m_SelectedUID);
    m_DragState = Moving;
    m_StartRects.clear();
    for (const ItemPtr& each : m_Items) {
      if (each->m_Selected) m_StartRects[each.get()] = each->m_Rect;
    }
  } else if (event.ControlDown()) {
    m_DragState = Panning;
    m_PressOffset = wxPoint(m_OffsetX, m_OffsetY);
  } else {
    if (!event.ShiftDown()) DeselectAll();
    m_RubberBand = hitBox;
    m_DragState = RubberBand;
  }
  RepaintAll();
  UpdateCursor();
}

wxPoint wxWorkspaceView::PointerMovement() {
  const InputState& input = CurrentInputState();
  m_LastMousePosition = input.pointerPosition();
  input.sleep(10);
  m_MouseDelta = input.pointerPosition() - m_LastMousePosition;
  return m_MouseDelta;
}

bool wxWorkspaceView::DragTimeline() {
  AnimationTechnologyRecord* record = CurrentTechnology();
  if (!record) return false;
  bool changed = false;
  const InputState& input = CurrentInputState();
  // The global queries are asked only for a selected timeline item: they
  // have no effect, and each costs a round trip to the display.
  auto dragging = [&] { return !input.controlDown() && input.leftButtonDown(); };
  for (size_t i = 0; i < m_Items.size(); ++i) {
    Item* item = m_Items[i].get();
    const bool selected = item->m_Selected;
    if (selected && item->m_UID == "Line2" && !record->m_Reversed && record->m_StartTime - 2 < record->m_CurrentTime &&
        record->m_CurrentTime < record->m_EndTime + 2 && dragging()) {
      item->m_TimePosition += 3 * PointerMovement().x;
      record->m_CurrentTime = item->m_TimePosition;
      record->UpdateCurves();
      changed = true;
    }
    if (record->m_CurrentTime < record->m_StartTime - 2) {
      record->m_CurrentTime = record->m_StartTime;
      item->m_TimePosition = static_cast<int>(record->m_CurrentTime);
      record->UpdateCurves();
      changed = true;
    }
    if (record->m_CurrentTime > record->m_EndTime + 2) {
      record->m_CurrentTime = record->m_EndTime;
      item->m_TimePosition = static_cast<int>(record->m_CurrentTime);
      record->UpdateCurves();
      changed = true;
    }
    if (selected && item->m_UID == "Line2End" && !record->m_Reversed && dragging()) {
      const int dx = PointerMovement().x;
      item->m_TimePosition += 3 * dx;
      changed = true;
      if (item->m_TimePosition > record->m_StartTime) {
        item->m_TimePosition += 3 * dx;
        item->m_TimeEnd += 3 * dx;
        record->m_EndTime = item->m_TimePosition;
        for (const ItemPtr& each : m_Items) each->m_TimeEnd = item->m_TimePosition;
      }
    }
  }
  return changed;
}

wxRect wxWorkspaceView::RubberBandArea() const {
  const ViewTransform view = View();
  const wxPoint at = view.ToScreen(m_RubberBand.GetPosition());
  wxRect band(at,
              wxSize(static_cast<int>(m_RubberBand.width * m_Zoom), static_cast<int>(m_RubberBand.height * m_Zoom)));
  if (band.width < 0) {
    band.x += band.width;
    band.width = -band.width;
  }
  if (band.height < 0) {
    band.y += band.height;
    band.height = -band.height;
  }
  return band.Inflate(4);  // the dashed pen's width around the outline
}

void wxWorkspaceView::OnMotion(wxMouseEvent& event) {
  if (DragTimeline()) {
    // The timeline items moved, and their ends changed on every item.
    ItemsChanged();
    RepaintAll();
  }
  const int x = event.GetX(), y = event.GetY();
  switch (m_DragState) {
    case Panning:
      if (event.ControlDown()) {
        m_OffsetX = m_PressOffset.x + (x - m_PressPosition.x);
        m_OffsetY = m_PressOffset.y + (y - m_PressPosition.y);
        RepaintAll();
      }
      break;
    case Zooming:
      if (event.ControlDown()) {
        float f = static_cast<float>(y - m_PressPosition.y) / 50.0f + 1.0f;
        if (m_MinZoom > f * m_PressZoom) f = m_MinZoom / m_PressZoom;
        m_Zoom = f * m_PressZoom;
        for (const ItemPtr& item : m_Items) item->SetZoom(m_Zoom);
        const int gx = static_cast<int>((m_PressPosition.x - m_PressOffset.x) / m_PressZoom);
        const int gy = static_cast<int>((m_PressPosition.y - m_PressOffset.y) / m_PressZoom);
        m_OffsetX = m_PressOffset.x + static_cast<int>(gx * (1 - f) * m_PressZoom);
        m_OffsetY = m_PressOffset.y + static_cast<int>(gy * (1 - f) * m_PressZoom);
        RepaintAll();
      }
      break;
    case RubberBand: {
      const wxRect before = RubberBandArea();
      const wxPoint g = GraphPoint(event);
      const int e = static_cast<int>(1 / m_Zoom);
      m_RubberBand.width = g.x + e - m_RubberBand.x;
      m_RubberBand.height = g.y + e - m_RubberBand.y;
      RepaintAreas({before, RubberBandArea()});
      break;
    }
    case Connecting:
      if (m_NewCable && Holds(m_NewCable.get())) {
        const wxRect before = ScreenExtentOf(*m_NewCable);
        m_NewCable->SetDragPoint(GraphPoint(event));
        Index().Moved(m_NewCable.get());
        RepaintAreas({before, ScreenExtentOf(*m_NewCable)});
      } else {
        EndConnecting();
        UpdateCursor();
        RepaintAll();
      }
      break;
    case Moving: MoveSelection(PressedToGraph(event)); break;
    case Idle: break;
  }
}

wxPoint wxWorkspaceView::PressedToGraph(const wxMouseEvent& event) const {
  return wxPoint(static_cast<int>((event.GetX() - m_PressPosition.x) / m_Zoom),
                 static_cast<int>((event.GetY() - m_PressPosition.y) / m_Zoom));
}

void wxWorkspaceView::MoveSelection(const wxPoint& by) {
  std::vector<Item*> moved;
  std::vector<wxPoint> starts;
  for (const ItemPtr& item : m_Items) {
    if (!item->m_Selected) continue;
    // An item selected after the press has no start: it stays put.
    auto start = m_StartRects.find(item.get());
    if (start == m_StartRects.end()) continue;
    moved.push_back(item.get());
    starts.push_back(start->second.GetPosition());
  }
  if (moved.empty()) return;
  // Cables react only when one of their ends moved; asking the others would
  // change nothing, so a large selection stays cheap.
  const std::unordered_set<const Item*> movedSet(moved.begin(), moved.end());
  std::vector<Item*> told, changed = moved;
  std::vector<Cable*> cables;
  for (const ItemPtr& item : m_Items) {
    // Only cables are of kind 1: the nodes need no cast.
    if (auto* cable = item->m_Kind == 1 ? dynamic_cast<Cable*>(item.get()) : nullptr) {
      if (!movedSet.count(cable->m_Source) && !movedSet.count(cable->m_Target)) continue;
      if (!movedSet.count(cable)) changed.push_back(cable);
      cables.push_back(cable);
    } else {
      told.push_back(item.get());
    }
  }
  // The window is repainted where the moving items were and where they are.
  std::vector<wxRect> areas;
  areas.reserve(2 * changed.size());
  for (Item* item : changed) areas.push_back(ScreenExtentOf(*item));
  for (size_t i = 0; i < moved.size(); ++i) {
    if (!moved[i]->m_Locked) moved[i]->m_Rect.SetPosition(starts[i] + by);
  }
  for (Item* item : told) item->OnNodesMoved(moved);
  // A cable looks for its own ends in the list: it is given just those.
  std::vector<Item*> ends;
  for (Cable* cable : cables) {
    ends.clear();
    if (movedSet.count(cable->m_Source)) ends.push_back(cable->m_Source);
    if (movedSet.count(cable->m_Target)) ends.push_back(cable->m_Target);
    cable->OnNodesMoved(ends);
  }
  for (Item* item : changed) {
    Index().Moved(item);
    areas.push_back(ScreenExtentOf(*item));
  }
  RepaintAreas(areas);
}

void wxWorkspaceView::OnLeftUp(wxMouseEvent& event) {
  // The toolkit may not report the last motion of a fast drag: the moved
  // nodes end where the button was released.
  if (m_DragState == Moving) MoveSelection(PressedToGraph(event));
  if (m_DragState == RubberBand) SelectInRect(m_RubberBand);
  if (m_DragState == Connecting && m_NewCable && Holds(m_NewCable.get())) {
    const wxPoint p = GraphPoint(event);
    PortHit hit;
    Cable* cable = m_NewCable.get();
    const bool connected = HitTestPorts(p, hit) && cable->CanConnect(hit);
    if (connected) {
      cable->SetEnd(hit);
      if (m_FlowMode) {
        const FlowCalls flow = Flow();
        cable->m_UID = flow.createConnector(cable->m_Target->m_UID, static_cast<unsigned short>(cable->m_TargetPort),
                                            cable->m_Source->m_UID, static_cast<unsigned short>(cable->m_SourcePort));
        flow.linkAll();
      }
    }
    // A cable joining two ports that a cable joins already stands for the
    // same connector: the canvas keeps one.
    const auto same = [cable](const ItemPtr& item) {
      return item.get() != cable && !cable->m_UID.empty() && item->m_UID == cable->m_UID &&
             dynamic_cast<const Cable*>(item.get());
    };
    if (!connected || std::any_of(m_Items.begin(), m_Items.end(), same)) {
      m_Items.erase(
          std::find_if(m_Items.begin(), m_Items.end(), [cable](const ItemPtr& i) { return i.get() == cable; }));
      ItemsChanged();
    }
  }
  m_NewCable.reset();
  m_StartRects.clear();
  if (m_DragState == Zooming && HasCapture()) ReleaseMouse();
  m_DragState = Idle;
  UpdateCursor();
  RepaintAll();
}

void wxWorkspaceView::OnRightDown(wxMouseEvent& event) {
  if (m_DragState == Idle && event.ControlDown()) {
    m_PressPosition = event.GetPosition();
    const wxPoint p = GraphPoint(event);
    PortHit hit;
    if (HitTestPorts(p, hit)) {
      // In flow mode each cable's connector goes with it: a connector left in
      // the flow would be saved, drawn again and run.
      for (size_t i = 0; i < m_Items.size();) {
        auto* cable = dynamic_cast<Cable*>(m_Items[i].get());
        if (cable && (cable->m_Source == hit.m_Node || cable->m_Target == hit.m_Node)) {
          if (m_FlowMode && !cable->m_UID.empty()) Flow().removeItem(cable->m_UID);
          m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(i));
          ItemsChanged();
          RepaintAll();
        } else {
          ++i;
        }
      }
    } else {
      m_PressZoom = m_Zoom;
      m_PressOffset = wxPoint(m_OffsetX, m_OffsetY);
      m_DragState = Zooming;
      // A capture needs a window on the screen.
      if (IsShownOnScreen() && !HasCapture()) CaptureMouse();
    }
  }
  UpdateCursor();
}

void wxWorkspaceView::OnRightUp(wxMouseEvent&) {
  if (m_DragState != Zooming) return;
  m_DragState = Idle;
  UpdateCursor();
  if (HasCapture()) ReleaseMouse();
}

void wxWorkspaceView::OnKeyDown(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_DELETE) DeleteSelected();
}
