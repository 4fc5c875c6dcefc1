/*
 * Implements the canvas items: the base item's cached screen extent, node ports and their hit
 * testing, and cable geometry. UpdatePath derives a cable's end points, control points, bounding
 * rectangle and 64-point sampled path from its end nodes and ports, and every change of an end, of
 * the drag point or of a moved node runs it again. BasicWorkspaceCable paints and measures through
 * one templated RenderCable with two different sinks.
 */
#include "workspace/WorkspaceItem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <wx/intl.h>

#include "workspace/ItemPainter.h"

namespace WorkspaceView {

wxFont NodeFont() {
  return wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxGetTranslation("Tahoma"));
}

// ---- Item


Item::Item(int kind, const wxRect& rect) : m_Rect(rect), m_Kind(kind) {}

// The item owns its key-mark map and the marks in it; each mark is freed before the map.
Item::~Item() {
  if (!m_KeyMarks) return;
  for (auto& mark : *m_KeyMarks) delete mark.second;
  delete m_KeyMarks;
}

bool Item::IsSelected() { return m_Selected; }
bool Item::HitTestPort(const wxPoint&, PortHit&) { return false; }
void Item::OnNodesMoved(const std::vector<Item*>&) {}
bool Item::Intersects(const wxRect& graphRect) { return m_Rect.Intersects(graphRect); }

bool Item::IntersectsArea(float x1, float y1, float x2, float y2) {
  return Intersects(wxRect(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1),
                           static_cast<int>(y2 - y1)));
}

void Item::SetZoom(float) {}

// Starts at INT_MIN/2 with width INT_MAX, covering any window; CachedScreenExtent recognises this
// width and returns it without shifting.
wxRect Item::ScreenExtent(const ViewTransform&, TextBounds&) { return wxRect(INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX); }

void Item::Remember(ExtentMemo& memo) const {
  memo.rect = m_Rect;
  memo.comment = m_Comment;
  memo.text2 = m_Text2;
  memo.text = m_Text;
  memo.timePosition = m_TimePosition;
  memo.timeStart = m_TimeStart;
  memo.timeEnd = m_TimeEnd;
  memo.groupWidth = m_GroupSize.m_Width;
  memo.groupHeight = m_GroupSize.m_Height;
}

// Compares the rectangle's size only; a move of the item is absorbed by the anchor shift in
// CachedScreenExtent.
bool Item::StillHolds(const ExtentMemo& memo) const {
  return memo.rect.GetSize() == m_Rect.GetSize() && memo.timePosition == m_TimePosition &&
         memo.timeStart == m_TimeStart && memo.timeEnd == m_TimeEnd && memo.groupWidth == m_GroupSize.m_Width &&
         memo.groupHeight == m_GroupSize.m_Height && memo.comment == m_Comment && memo.text2 == m_Text2 &&
         memo.text == m_Text;
}

// The extent is cached relative to the anchor's screen point at zero offsets and shifted on each
// call. Example: at zoom 2 an anchor at (100, 50) gives (200, 100), so an extent measured at (180,
// 90) is kept as (-20, -10); with the anchor moved to (110, 50) and offsets (30, 10) it returns at
// (-20 + 220 + 30, -10 + 100 + 10) = (230, 100), then grown by 2.
wxRect Item::CachedScreenExtent(const ViewTransform& view, TextBounds& texts) {
  // Key marks can change inside their map unseen: such items are measured
  // every time.
  if (m_KeyMarks) return ScreenExtent(view, texts);
  const wxPoint anchor = ExtentAnchor();
  const ViewTransform still{view.m_Zoom, 0, 0};
  const int ax = still.ScreenX(static_cast<float>(anchor.x)), ay = still.ScreenY(static_cast<float>(anchor.y));
  // Far out, single-precision sums lose whole pixels: no shifting there.
  constexpr int kFar = 1 << 20;
  // kFar is 2^20 pixels; beyond it the item is measured at the real view every time.
  if (std::abs(ax) > kFar || std::abs(ay) > kFar) return ScreenExtent(view, texts);
  // Measured again on the first call, on a zoom change, or on any change StillHolds detects.
  if (!m_ExtentMemo.valid || m_ExtentMemo.zoom != view.m_Zoom || !StillHolds(m_ExtentMemo)) {
    m_ExtentMemo.valid = true;
    m_ExtentMemo.zoom = view.m_Zoom;
    Remember(m_ExtentMemo);
    m_ExtentMemo.extent = ScreenExtent(still, texts);
    // The claim-everything extent stays unshifted so that the offsets cannot overflow it.
    if (m_ExtentMemo.extent.width < INT_MAX / 2) m_ExtentMemo.extent.Offset(-ax, -ay);
  }
  wxRect extent = m_ExtentMemo.extent;
  if (extent.width >= INT_MAX / 2) return extent;  // claims everything
  // Moved by the offsets and the anchor; the float sums of the drawing may
  // round a pixel differently there.
  extent.Offset(ax + view.m_OffsetX, ay + view.m_OffsetY);
  return extent.Inflate(2);
}

// ---- Node

Node::Node(const wxRect& rect, int, int, const wxString& caption) : Item(2, rect), m_Caption(caption), m_Font(NodeFont()) {}

// Port rectangles are relative to the node, so the point is moved into node space first; outputs
// are tried before inputs, so where the two overlap the output wins.
bool Node::HitTestPort(const wxPoint& graphPoint, PortHit& out) {
  const wxPoint p(graphPoint.x - m_Rect.x, graphPoint.y - m_Rect.y);
  for (size_t i = 0; i < m_Outputs.size(); ++i) {
    if (m_Outputs[i].m_Rect.Contains(p)) {
      out = PortHit{this, static_cast<int>(i), true};
      return true;
    }
  }
  for (size_t i = 0; i < m_Inputs.size(); ++i) {
    if (m_Inputs[i].m_Rect.Contains(p)) {
      out = PortHit{this, static_cast<int>(i), false};
      return true;
    }
  }
  return false;
}

void Node::Remember(ExtentMemo& memo) const {
  Item::Remember(memo);
  memo.caption = m_Caption;
  memo.inputs = m_Inputs.size();
  memo.outputs = m_Outputs.size();
}

bool Node::StillHolds(const ExtentMemo& memo) const {
  return Item::StillHolds(memo) && memo.inputs == m_Inputs.size() && memo.outputs == m_Outputs.size() &&
         memo.caption == m_Caption;
}

int Node::AddInput(const Port& port) {
  m_Inputs.push_back(port);
  return static_cast<int>(m_Inputs.size()) - 1;
}

int Node::AddOutput(const Port& port) {
  m_Outputs.push_back(port);
  return static_cast<int>(m_Outputs.size()) - 1;
}

// The label number is the index the new port will get, so numbering starts at 0.
void Node::AddInputAt(int x, int y) {
  const int index = static_cast<int>(m_Inputs.size());
  AddInput(Port{wxString::Format(wxGetTranslation("Input %d"), index), wxRect(wxPoint(x, y), m_InputPortSize)});
}

void Node::AddOutputAt(int x, int y) {
  const int index = static_cast<int>(m_Outputs.size());
  AddOutput(Port{wxString::Format(wxGetTranslation("Output %d"), index), wxRect(wxPoint(x, y), m_OutputPortSize)});
}

// Position and size are truncated separately: at zoom 1.5 with no offsets, a port at x 5 on a node
// at x 10 lands at ScreenX(15) = 22, and its width of 15 becomes 22.
wxRect Node::PortScreenRect(const Port& port, const ViewTransform& view) const {
  const float z = view.m_Zoom;
  return wxRect(view.ScreenX(static_cast<float>(m_Rect.x + port.m_Rect.x)),
                view.ScreenY(static_cast<float>(m_Rect.y + port.m_Rect.y)), static_cast<int>(port.m_Rect.width * z),
                static_cast<int>(port.m_Rect.height * z));
}

// ---- Cable

namespace {

struct Vec {
  float x = 0.0f;
  float y = 0.0f;
};

// A unit vector from `from` to `to`; a zero length has no direction and gives
// (0, 0), so no NaN reaches the geometry.
Vec Direction(const wxPoint& from, const wxPoint& to) {
  const float dx = static_cast<float>(to.x - from.x);
  const float dy = static_cast<float>(to.y - from.y);
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length == 0.0f) return Vec{};
  return Vec{dx / length, dy / length};
}

wxPoint Along(const wxPoint& p, const Vec& d, float distance) {
  return wxPoint(static_cast<int>(p.x + distance * d.x), static_cast<int>(p.y + distance * d.y));
}

// One end of the cable: the centre of the port and the way out of the node.
void PortEnd(const Node& node, const std::vector<Port>& ports, int index, wxPoint& point, Vec& direction) {
  // An out-of-range index falls back to an empty port at the node's top-left corner. Example: a
  // node at (100, 40) of 80 x 40 with an output at (80, 10) of 15 x 15 gives the point (187, 57)
  // and, from the centre (140, 60), a direction of about (0.998, -0.064).
  const wxRect r = (index >= 0 && index < static_cast<int>(ports.size())) ? ports[index].m_Rect : wxRect(0, 0, 0, 0);
  point = wxPoint(node.m_Rect.x + r.x + r.width / 2, node.m_Rect.y + r.y + r.height / 2);
  const wxPoint centre(node.m_Rect.x + node.m_Rect.width / 2, node.m_Rect.y + node.m_Rect.height / 2);
  direction = Direction(centre, point);
}

// Samples the quadratic piece from `a` over `c` to `b` into 31 points, as the
// equivalent cubic, the way the toolkit's spline runs through its points.
void SamplePiece(Vec a, Vec c, Vec b, wxPoint* out) {
  // Degree elevation: the cubic with inner points (a + 2c) / 3 and (b + 2c) / 3 traces the same
  // curve as the quadratic.
  const double q1x = (a.x + 2.0 * c.x) / 3.0, q1y = (a.y + 2.0 * c.y) / 3.0;
  const double q2x = (b.x + 2.0 * c.x) / 3.0, q2y = (b.y + 2.0 * c.y) / 3.0;
  const float step = 1.0f / 30.0f;
  float t = 0.0f;
  for (int i = 0; i < 31; ++i) {
    const double u = 1.0 - t;
    const double w0 = u * u * u, w1 = 3.0 * t * u * u, w2 = 3.0 * t * t * u, w3 = static_cast<double>(t) * t * t;
    const float x = static_cast<float>(w0 * a.x + w1 * q1x + w2 * q2x + w3 * b.x);
    const float y = static_cast<float>(w0 * a.y + w1 * q1y + w2 * q2y + w3 * b.y);
    out[i] = wxPoint(static_cast<int>(x), static_cast<int>(y));
    t += step;
    // Float steps of 1/30 may sum just past 1; the clamp keeps the last sample on b.
    if (t > 1.0f) t = 1.0f;
  }
}

Vec Mid(const wxPoint& p, const wxPoint& q) { return Vec{(p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f}; }
Vec AsVec(const wxPoint& p) { return Vec{static_cast<float>(p.x), static_cast<float>(p.y)}; }

}  // namespace

// Kind 1 marks cables, which the canvas relies on when it sorts a moved selection; UpdatePath sets
// the rectangle at once.
Cable::Cable(Node* target, Node* source, int sourcePort, int targetPort) : Item(1, wxRect(0, 0, 0, 0)) {
  UpdatePath(target, source, sourcePort, targetPort);
}

void Cable::Remember(ExtentMemo& memo) const {
  Item::Remember(memo);
  memo.points[0] = m_StartPoint;
  memo.points[1] = m_Control1;
  memo.points[2] = m_Control2;
  memo.points[3] = m_EndPoint;
}

bool Cable::StillHolds(const ExtentMemo& memo) const {
  return Item::StillHolds(memo) && memo.points[0] == m_StartPoint && memo.points[1] == m_Control1 &&
         memo.points[2] == m_Control2 && memo.points[3] == m_EndPoint;
}

// A cable counts as selected when either end node is, so deleting selected nodes also deletes
// their cables.
bool Cable::IsSelected() {
  return m_Selected || (m_Source && m_Source->m_Selected) || (m_Target && m_Target->m_Selected);
}

void Cable::OnNodesMoved(const std::vector<Item*>& moved) {
  const bool sourceMoved = m_Source && std::find(moved.begin(), moved.end(), m_Source) != moved.end();
  if (sourceMoved || (m_Target && std::find(moved.begin(), moved.end(), m_Target) != moved.end())) {
    UpdatePath(m_Target, m_Source, m_SourcePort, m_TargetPort);
  }
}

// The bounding rectangle rejects first, then each of the 63 path segments is tried; a segment
// counts when its own bounding box meets the rectangle, whose right and bottom edges are taken
// inclusive.
bool Cable::Intersects(const wxRect& rect) {
  if (!m_Rect.Intersects(rect)) return false;
  const int right = rect.x + rect.width - 1;
  const int bottom = rect.y + rect.height - 1;
  for (int i = 1; i < kPathPoints; ++i) {
    const wxPoint& a = m_Path[i - 1];
    const wxPoint& b = m_Path[i];
    if (std::max(a.x, b.x) >= rect.x && std::min(a.x, b.x) <= right && std::max(a.y, b.y) >= rect.y &&
        std::min(a.y, b.y) <= bottom) {
      return true;
    }
  }
  return false;
}

// A cable dragged from an output has a source and needs an input at its free end; one dragged from
// an input needs an output.
bool Cable::CanConnect(const PortHit& hit) const { return m_Source ? !hit.m_IsOutput : hit.m_IsOutput; }

// Fills whichever end is missing, judged by the source alone.
void Cable::SetEnd(const PortHit& hit) {
  if (!m_Source) {
    m_Source = hit.m_Node;
    m_SourcePort = hit.m_Index;
  } else {
    m_Target = hit.m_Node;
    m_TargetPort = hit.m_Index;
  }
  UpdatePath(m_Target, m_Source, m_SourcePort, m_TargetPort);
}

void Cable::SetDragPoint(const wxPoint& graphPoint) {
  m_DragPoint = graphPoint;
  UpdatePath(m_Target, m_Source, m_SourcePort, m_TargetPort);
}

// A free end takes the drag point and leaves its direction at (0, 0), so its control point falls
// on the end itself; the other control point sits 50 units out along its port's direction.
void Cable::UpdatePath(Node* target, Node* source, int sourcePort, int targetPort) {
  m_Target = target;
  m_Source = source;
  m_SourcePort = sourcePort;
  m_TargetPort = targetPort;

  Vec d0, d3;
  if (source) {
    PortEnd(*source, source->m_Outputs, sourcePort, m_StartPoint, d0);
  } else {
    m_StartPoint = m_DragPoint;
  }
  if (target) {
    PortEnd(*target, target->m_Inputs, targetPort, m_EndPoint, d3);
  } else {
    m_EndPoint = m_DragPoint;
  }
  m_Control1 = Along(m_StartPoint, d0, 50.0f);
  m_Control2 = Along(m_EndPoint, d3, 50.0f);

  const wxPoint corners[] = {m_StartPoint, m_EndPoint, m_Control1, m_Control2};
  int left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
  for (const wxPoint& p : corners) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  // Grown by 4 on each side, plus 1 for the inclusive edge: points spanning x 10 to 60 give x 6
  // and width 59. Every path sample is a blend of these four points, so the margin holds the whole
  // path despite truncation.
  m_Rect = wxRect(left - 4, top - 4, right - left + 1 + 8, bottom - top + 1 + 8);

  // The path is the start, two 31-point pieces between midpoints of the control polygon, and the
  // end: 1 + 31 + 31 + 1 = 64 = kPathPoints. Indices 31 and 32 both fall on the midpoint between
  // the two controls.
  m_Path[0] = m_StartPoint;
  const Vec m1 = Mid(m_StartPoint, m_Control1), m2 = Mid(m_Control1, m_Control2), m3 = Mid(m_Control2, m_EndPoint);
  SamplePiece(m1, AsVec(m_Control1), m2, &m_Path[1]);
  SamplePiece(m2, AsVec(m_Control2), m3, &m_Path[32]);
  m_Path[63] = m_EndPoint;
}

// ---- BasicWorkspaceCable

namespace {

template <class Sink>
void RenderCable(Sink& sink, const Cable& cable, const ViewTransform& view) {
  const float z = view.m_Zoom;
  const wxPoint p0 = view.ToScreen(cable.m_StartPoint);
  const wxPoint c1 = view.ToScreen(cable.m_Control1);
  const wxPoint c2 = view.ToScreen(cable.m_Control2);
  const wxPoint p3 = view.ToScreen(cable.m_EndPoint);

  // The colour follows this cable's own flag rather than IsSelected, so a cable of a selected node
  // keeps its black pen; the pen width is 2 * zoom, truncated.
  sink.Pen(cable.m_Selected ? wxColour(255, 100, 100) : wxColour(0, 0, 0), static_cast<int>(2 * z));
  sink.Brush(wxColour(0, 0, 0));
  const wxPoint spline[4] = {p0, c1, c2, p3};
  sink.Spline(spline);

  // The arrow head points along the curve's last leg; a leg of no length
  // (the free end of a cable dragged from an output) has no head.
  const float ux = static_cast<float>(c2.x - p3.x);
  const float uy = static_cast<float>(c2.y - p3.y);
  const float length = std::sqrt(ux * ux + uy * uy);
  if (length == 0.0f) return;
  const float dx = ux / length, dy = uy / length;
  const float l = 15 * z;
  // Each wing is the unit vector from the end towards the second control, turned by the angle in
  // radians and scaled to 15 * zoom. Example: at zoom 1 with c2 straight left of p3, the wings
  // land at (p3.x - 14, p3.y + 4) and (p3.x - 14, p3.y - 4).
  auto wing = [&](float a) {
    const float c = std::cos(a), s = std::sin(a);
    return wxPoint(p3.x + static_cast<int>(l * (c * dx - s * dy)), p3.y + static_cast<int>(l * (s * dx + c * dy)));
  };
  const wxPoint head[3] = {p3, wing(-0.33f), wing(0.33f)};
  sink.Polygon(head);
}

}  // namespace

void BasicWorkspaceCable::Draw(wxDC& dc, const ViewTransform& view) {
  DcSink sink(dc);
  RenderCable(sink, *this, view);
}

// Painting and measuring run the same RenderCable with different sinks, so the extent follows the
// same calls the painting makes.
wxRect BasicWorkspaceCable::ScreenExtent(const ViewTransform& view, TextBounds& texts) {
  BoundsSink sink(texts);
  RenderCable(sink, *this, view);
  return sink.Extent();
}

}  // namespace WorkspaceView
