/*
 * Lays out and draws the items of the animation editor's timeline canvases. Each constructor
 * places its ports with AddInputAt/AddOutputAt at fixed offsets. Each Render takes a Sink and a
 * ViewTransform and builds a Frame from the node's rectangle and the zoom. It then issues pen,
 * brush, font, shape and text calls in order: Start sets the title font and outline, the shapes
 * follow, and any green label ends with EndLabel to restore that state. Key lanes walk the node's
 * key-mark map through the node's own cursor member, so drawing them moves that member.
 */
#include "workspace/AnimationNodes.h"

#include <algorithm>

#include "engine/Conversions.h"
#include "engine/WideText.h"
#include "workspace/ItemPainter.h"

namespace WorkspaceView {

namespace {

// Outline pen of a selected node; key lanes pass kSelectedLaneOutline instead through Start and
// Outline.
const wxColour kSelectedOutline(255, 100, 100);
const wxColour kSelectedLaneOutline(100, 255, 100);
const wxColour kOutline(255, 255, 255);
const wxColour kBody(100, 100, 100);
const wxColour kWhite(255, 255, 255);
const wxColour kGreen(0, 255, 0);
const wxColour kLabelFill(128, 128, 128);
// Pen of the key-mark glyphs; it is set again before each mark because the loop ends by restoring
// the node outline.
const wxColour kMarkPen(255, 255, 0);

// A comment or time label switches off with this comment text.
const char* const kNoLabels = "EMPTY_STRING";

// The common terms of the drawings: screen origin, margin and inset corner.
struct Frame {
  // Zoom copied from the view; every length in the drawings is multiplied by it.
  float z;
  // Screen position of the node's top-left corner, kept unrounded so later sums truncate only
  // once.
  float sx;
  float sy;
  // Margin of 5 world units in screen pixels: at zoom 2 it is 10.
  float m;
  // Inset corner truncated to int: with sx = 100.7 and m = 10, x1 = 110.
  int x1;
  int y1;
};

// Converts the node's world corner through the view once, so every helper of a drawing shares the
// same origin.
Frame FrameOf(const Node& n, const ViewTransform& v) {
  Frame f;
  f.z = v.m_Zoom;
  f.sx = static_cast<float>(v.ScreenX(static_cast<float>(n.m_Rect.x)));
  f.sy = static_cast<float>(v.ScreenY(static_cast<float>(n.m_Rect.y)));
  f.m = 5 * f.z;
  f.x1 = static_cast<int>(f.sx + f.m);
  f.y1 = static_cast<int>(f.sy + f.m);
  return f;
}

// The pen depends only on m_Selected; the brush is always the grey body colour.
template <class Sink>
void Outline(Sink& s, const Node& n, const wxColour& selected = kSelectedOutline) {
  s.Pen(n.m_Selected ? selected : kOutline);
  s.Brush(kBody);
}

// Every drawing starts with the title size, the outline pen and the body.
template <class Sink>
void Start(Sink& s, Node& n, const Frame& f, const wxColour& selected = kSelectedOutline) {
  // Title font size truncates 10·z, so at zoom 0.55 it is 5.
  s.Font(n.m_Font, static_cast<int>(10 * f.z));
  s.TextColour(kWhite);
  Outline(s, n, selected);
}

// Back to the title size, white text and the outline after a green label.
template <class Sink>
void EndLabel(Sink& s, Node& n, const Frame& f) {
  s.Font(n.m_Font, static_cast<int>(10 * f.z));
  s.TextColour(kWhite);
  Outline(s, n);
}

// Draws the comment in a green box above the node. The box starts 90z above the inset corner, and
// its height is 25z plus the text height.
template <class Sink>
void CommentLabel(Sink& s, Node& n, const Frame& f) {
  // The negated comparison also skips a NaN zoom. A comment equal to the marker text suppresses
  // the label.
  if (!(f.z > 0.01f) || n.m_Comment == kNoLabels) return;
  // The text is measured at whatever font size the caller set (8z in every caller here) before the
  // switch to 16z. The box width, 2.5 times that measure, is not multiplied by zoom.
  const wxString comment = ToWide(n.m_Comment);
  const wxSize size = s.Measure(comment, n.m_Font);
  s.Pen(kGreen);
  s.Brush(kLabelFill);
  s.Rect(f.x1, static_cast<int>(f.y1 - 90 * f.z), static_cast<int>(size.x * 2.5),
         static_cast<int>(25 * f.z + size.y));
  s.Font(n.m_Font, static_cast<int>(16 * f.z));
  s.TextColour(kGreen);
  s.Text(comment, f.x1 + 10, static_cast<int>(f.y1 - 85 * f.z), n.m_Font);
  // Leaves title size, white text and the node outline in place for whatever the caller draws
  // next.
  EndLabel(s, n, f);
}

// The line through the whole timeline at x.
template <class Sink>
void TimeLine(Sink& s, const Frame& f, int x) {
  // Spans a fixed ±140000 screen pixels around the inset y and is not scaled by zoom.
  s.Line(x, static_cast<int>(f.sy + f.m - 140000), x, static_cast<int>(f.sy + f.m + 140000));
}

// Draws the ruler body and its ticks. Major ticks fall every 100 time units with a number, minor
// ticks every 10 without one. They run from 0 up to but not including m_TimeEnd, and from 0 down
// to but not including m_TimeStart. With start = -250 and end = 250, the majors are at 0, 100,
// 200, -100 and -200, and 0 is drawn by both loops.
template <class Sink>
void RenderRuler(Sink& s, Node& n, const ViewTransform& v) {
  const Frame f = FrameOf(n, v);
  Start(s, n, f);
  const int sx = static_cast<int>(f.sx), sy = static_cast<int>(f.sy);
  const int start = n.m_TimeStart, end = n.m_TimeEnd;
  // The body's width comes only from m_TimeEnd, so ticks left of time 0 fall outside it.
  s.Rect(sx, sy, static_cast<int>(end * f.z), static_cast<int>(40 * f.z));
  auto major = [&](int i) {
    const int x = static_cast<int>(f.sx + i * f.z);
    s.Line(x, sy, x, static_cast<int>(f.sy + 25 * f.z));
    s.Text(ToWide(IntToText(i)), x, static_cast<int>(f.sy + f.m), n.m_Font);
  };
  auto minor = [&](int i) {
    const int x = static_cast<int>(f.sx + i * f.z);
    s.Line(x, sy, x, static_cast<int>(f.sy + 15 * f.z));
  };
  if (end > 0) {
    for (int i = 0; i < end; i += 100) major(i);
  }
  if (start < 0) {
    for (int i = 0; i > start; i -= 100) major(i);
  }
  if (end > 0) {
    for (int i = 0; i < end; i += 10) minor(i);
  }
  if (start < 0) {
    for (int i = 0; i > start; i -= 10) minor(i);
  }
  // Smaller font set before the comment label, which measures its text at this size.
  s.Font(n.m_Font, static_cast<int>(8 * f.z));
  CommentLabel(s, n, f);
}

// The height of a node that stacks its ports below its caption.
int StackHeight(const Node& n, const Frame& f, int captionHeight) {
  auto height = [&](size_t ports) {
    return static_cast<int>(10 * f.z + 20 * f.z * static_cast<float>(ports) + captionHeight);
  };
  return std::max(height(n.m_Inputs.size()), height(n.m_Outputs.size()));
}

// Glyph drawn for a key mark; None draws nothing.
enum class Marker { Play, Pause, Stop, Reverse, None };

// Glyphs sit in a band from 297z to 287z above the inset corner, at x = sx + t·z. Horizontal
// offsets k are screen pixels not scaled by zoom. Play is a 5-pixel triangle pointing right. Pause
// is two 3-pixel boxes, Stop one 10-pixel box, and Reverse a triangle pointing left between x+10
// and x+5.
template <class Sink>
void RenderMarker(Sink& s, Marker marker, const Frame& f, float t) {
  const int x = static_cast<int>(f.sx + t * f.z);
  auto xk = [&](int k) { return static_cast<int>(f.sx + k + t * f.z); };
  const int y287 = static_cast<int>(f.y1 - 287 * f.z);
  const int y292 = static_cast<int>(f.y1 - 292 * f.z);
  const int y297 = static_cast<int>(f.y1 - 297 * f.z);
  // An outline of four lines, not a filled rectangle, so the current brush does not show.
  auto box = [&](int left, int right) {
    s.Line(left, y297, left, y287);
    s.Line(left, y287, right, y287);
    s.Line(right, y287, right, y297);
    s.Line(right, y297, left, y297);
  };
  switch (marker) {
    case Marker::Play:
      s.Line(x, y287, x, y297);
      s.Line(x, y297, xk(5), y292);
      s.Line(xk(5), y292, x, y287);
      break;
    case Marker::Pause:
      box(x, xk(3));
      box(xk(5), xk(8));
      break;
    case Marker::Stop:
      box(x, xk(10));
      break;
    case Marker::Reverse:
      s.Line(xk(10), y287, xk(10), y297);
      s.Line(xk(10), y297, xk(5), y292);
      s.Line(xk(5), y292, xk(10), y287);
      break;
    case Marker::None:
      break;
  }
}

enum class LaneKind { ActorMove, ASound, SAnim };

// Draws a lane bar 300z above the inset corner, 45z high and m_TimeEnd·z wide. Its title is the
// comment, the header and m_Text joined. One glyph, plus for non-actor lanes its action text, is
// drawn per key mark.
template <class Sink>
void RenderKeyLane(Sink& s, Node& n, const ViewTransform& v, LaneKind kind, const char* header) {
  const Frame f = FrameOf(n, v);
  Start(s, n, f, kSelectedLaneOutline);
  s.Rect(f.x1, static_cast<int>(f.y1 - 300 * f.z), static_cast<int>(n.m_TimeEnd * f.z), static_cast<int>(45 * f.z));
  // The comment is joined in even when it equals the no-label marker.
  s.Text(ToWide(n.m_Comment + header + n.m_Text), f.x1 + 5, static_cast<int>(f.y1 - 277 * f.z), n.m_Font);
  s.Font(n.m_Font, static_cast<int>(8 * f.z));
  // With a null map, only the bar and its title are drawn.
  if (!n.m_KeyMarks) return;  // no map: no marks
  // The loop uses the node's member cursor and leaves it at end(). Each map value is dereferenced,
  // so none may be null.
  for (n.m_KeyMarkCursor = n.m_KeyMarks->begin(); n.m_KeyMarkCursor != n.m_KeyMarks->end(); ++n.m_KeyMarkCursor) {
    const KeyMark& mark = *n.m_KeyMarkCursor->second;
    s.Pen(kMarkPen);
    s.Brush(kLabelFill);
    Marker marker = Marker::Play;
    // Actor-move lanes always draw Play and no text. The other lanes map the action text, draw
    // nothing for an unknown action, and allow Reverse only on SAnim lanes.
    if (kind != LaneKind::ActorMove) {
      const std::string& a = mark.m_MarkAction;
      marker = a == "Play" ? Marker::Play
               : a == "Pause" ? Marker::Pause
               : a == "Stop" ? Marker::Stop
               : (a == "Reverse" && kind == LaneKind::SAnim) ? Marker::Reverse
                                                              : Marker::None;
    }
    RenderMarker(s, marker, f, mark.m_MarkTime);
    if (kind != LaneKind::ActorMove) {
      // Action text is drawn at 8z in green, then the font and colour go back to 10z white for the
      // next mark.
      s.Font(n.m_Font, static_cast<int>(8 * f.z));
      s.TextColour(kGreen);
      s.Text(ToWide(mark.m_MarkAction), static_cast<int>(f.sx + mark.m_MarkTime * f.z),
             static_cast<int>(f.y1 - 292 * f.z), n.m_Font);
      s.Font(n.m_Font, static_cast<int>(10 * f.z));
      s.TextColour(kWhite);
    }
    // Restores the lane outline so the pen is right for whatever follows the loop.
    Outline(s, n, kSelectedLaneOutline);
  }
}

}  // namespace

// ---- constructors

#define WORKSPACE_NO_PORTS(Kind)                                                        \
  Kind::Kind(const wxRect& rect, int inputs, int outputs, const wxString& caption)      \
      : Node(rect, inputs, outputs, caption) {}

// These four kinds make no ports of their own; the counts reach only the Node constructor.
WORKSPACE_NO_PORTS(BasicWorkspaceAnimationTechnologyTimelineNode)
WORKSPACE_NO_PORTS(BasicWorkspaceAnimationTechnologyCurveTimelineNode)
WORKSPACE_NO_PORTS(BasicWorkspaceAnimationTechnologyBarNode)
WORKSPACE_NO_PORTS(BasicWorkspaceAnimationTechnologyEndBarNode)

#undef WORKSPACE_NO_PORTS

BasicWorkspaceAnimationTechnologyTrackNode::BasicWorkspaceAnimationTechnologyTrackNode(const wxRect& rect, int inputs,
                                                                                       int outputs,
                                                                                       const wxString& caption)
    : Node(rect, inputs, outputs, caption) {
  // At most one input is made, whatever the count: its right edge sits at x = 61, 25 units down.
  // Outputs stack at x = 125 every 20 units.
  if (inputs >= 1) AddInputAt(61 - m_InputPortSize.x, 25);
  for (int j = 0; j < outputs; ++j) AddOutputAt(125, 20 * j);
}

// Every input's right edge sits at x = 1, and inputs and outputs are spaced 20 units apart.
#define WORKSPACE_LANE_PORTS(Kind)                                                      \
  Kind::Kind(const wxRect& rect, int inputs, int outputs, const wxString& caption)      \
      : Node(rect, inputs, outputs, caption) {                                          \
    for (int i = 0; i < inputs; ++i) AddInputAt(1 - m_InputPortSize.x, 20 * i);         \
    for (int j = 0; j < outputs; ++j) AddOutputAt(125, 20 * j);                         \
  }

WORKSPACE_LANE_PORTS(BasicWorkspaceAnimationTechnologyActorMoveNode)
WORKSPACE_LANE_PORTS(BasicWorkspaceAnimationTechnologyASoundNode)
WORKSPACE_LANE_PORTS(BasicWorkspaceAnimationTechnologySAnimNode)

#undef WORKSPACE_LANE_PORTS

BasicWorkspaceAnimationTechnologyNode::BasicWorkspaceAnimationTechnologyNode(const wxRect& rect, int inputs,
                                                                             int outputs, const wxString& caption)
    : Node(rect, inputs, outputs, caption) {
  // Makes at most 8 inputs. The first six stack every 20 units with their right edge at 31. The
  // seventh and eighth sit side by side at y = 135, with right edges at 51 and 101.
  for (int i = 0; i < std::min(inputs, 8); ++i) {
    if (i < 6) {
      AddInputAt(31 - m_InputPortSize.x, 20 * i);
    } else {
      AddInputAt((i == 6 ? 51 : 101) - m_InputPortSize.x, 135);
    }
  }
  // At most five outputs are made at x = 155, but Render labels only the first four.
  for (int j = 0; j < std::min(outputs, 5); ++j) AddOutputAt(155, 20 * j);
}

// ---- drawings

template <class Sink>
void BasicWorkspaceAnimationTechnologyTimelineNode::Render(Sink& s, const ViewTransform& v) {
  // Timeline and curve timeline share the same ruler drawing.
  RenderRuler(s, *this, v);
}

template <class Sink>
void BasicWorkspaceAnimationTechnologyCurveTimelineNode::Render(Sink& s, const ViewTransform& v) {
  RenderRuler(s, *this, v);
}

template <class Sink>
void BasicWorkspaceAnimationTechnologyBarNode::Render(Sink& s, const ViewTransform& v) {
  // The cursor is a rounded block 20 pixels wide, not scaled, and 75z high at x = sx + t·z (t =
  // 50, z = 2, sx = 100 gives x = 200), with the full-height time line through it. Unlike
  // CommentLabel, this drawing has no zoom check.
  const Frame f = FrameOf(*this, v);
  Start(s, *this, f);
  const int t = m_TimePosition;
  const int x = static_cast<int>(f.sx + t * f.z);
  s.RoundedRect(x, static_cast<int>(f.sy - 20 * f.z), 20, static_cast<int>(75 * f.z), 5);
  TimeLine(s, f, x);
  s.Text(m_Caption, f.x1, static_cast<int>(f.y1 - 35 * f.z), m_Font);
  s.Font(m_Font, static_cast<int>(8 * f.z));
  if (m_Comment == kNoLabels) return;
  // The time label's box starts at x1 + t·z and is the text width plus 12.5 pixels wide, while the
  // text itself starts at x.
  const wxString time = ToWide(IntToText(t));
  const wxSize size = s.Measure(time, m_Font);
  s.Pen(kGreen);
  s.Brush(kLabelFill);
  s.Rect(static_cast<int>(f.x1 + t * f.z), static_cast<int>(f.y1 - 50 * f.z), static_cast<int>(size.x + 12.5),
         static_cast<int>(25 * f.z + size.y));
  s.Font(m_Font, static_cast<int>(16 * f.z));
  s.TextColour(kGreen);
  s.Text(time, x, static_cast<int>(f.y1 - 45 * f.z), m_Font);
  EndLabel(s, *this, f);
}

template <class Sink>
void BasicWorkspaceAnimationTechnologyEndBarNode::Render(Sink& s, const ViewTransform& v) {
  // Marks the end with the time line and a small triangle 79z to 99z below the inset corner. Its
  // horizontal leg reaches 15 unscaled pixels left of x; the time label starts at its top-left
  // point.
  const Frame f = FrameOf(*this, v);
  Start(s, *this, f);
  const int t = m_TimePosition;
  const int x = static_cast<int>(f.sx + t * f.z);
  const int xl = static_cast<int>(f.sx - 15 + t * f.z);
  const int y79 = static_cast<int>(f.y1 + 79 * f.z);
  const int y99 = static_cast<int>(f.y1 + 99 * f.z);
  TimeLine(s, f, x);
  s.Line(x, y79, x, y99);
  s.Line(x, y99, xl, y79);
  s.Line(xl, y79, x, y79);
  s.Font(m_Font, static_cast<int>(8 * f.z));
  if (m_Comment == kNoLabels) return;
  s.Font(m_Font, static_cast<int>(16 * f.z));
  s.TextColour(kGreen);
  s.Text(ToWide(IntToText(t)), x, y79, m_Font);
  EndLabel(s, *this, f);
}

template <class Sink>
void BasicWorkspaceAnimationTechnologyTrackNode::Render(Sink& s, const ViewTransform& v) {
  // The track body starts at the inset x but at the unshifted top sy. It is 150z wide, with
  // StackHeight measured from the caption at the title size.
  const Frame f = FrameOf(*this, v);
  Start(s, *this, f);
  const wxSize caption = s.Measure(m_Caption, m_Font);
  s.Rect(f.x1, static_cast<int>(f.sy), static_cast<int>(150 * f.z), StackHeight(*this, f, caption.y));
  s.Text(m_Caption, f.x1, static_cast<int>(f.y1 - 35 * f.z), m_Font);
  s.Font(m_Font, static_cast<int>(8 * f.z));
  CommentLabel(s, *this, f);
}

template <class Sink>
void BasicWorkspaceAnimationTechnologyActorMoveNode::Render(Sink& s, const ViewTransform& v) {
  // The three lane kinds differ only in glyph rules and the header between comment and m_Text.
  RenderKeyLane(s, *this, v, LaneKind::ActorMove, "; Actor: ");
}

template <class Sink>
void BasicWorkspaceAnimationTechnologyASoundNode::Render(Sink& s, const ViewTransform& v) {
  RenderKeyLane(s, *this, v, LaneKind::ASound, "; File: ");
}

template <class Sink>
void BasicWorkspaceAnimationTechnologySAnimNode::Render(Sink& s, const ViewTransform& v) {
  RenderKeyLane(s, *this, v, LaneKind::SAnim, "; VModel: ");
}

template <class Sink>
void BasicWorkspaceAnimationTechnologyNode::Render(Sink& s, const ViewTransform& v) {
  // Draws a caption tab as wide as the measured caption, 35z above the node. Below it is a
  // 180z-wide body whose height is StackHeight less 10z. The comment label, then labelled ports,
  // follow.
  const Frame f = FrameOf(*this, v);
  Start(s, *this, f);
  const wxSize caption = s.Measure(m_Caption, m_Font);
  const int height = StackHeight(*this, f, caption.y);
  s.RoundedRect(f.x1, static_cast<int>(f.sy - 35 * f.z), caption.x, static_cast<int>(25 * f.z), 5);
  s.Rect(f.x1, static_cast<int>(f.sy + f.m - 14 * f.z), static_cast<int>(180 * f.z),
         static_cast<int>(height - 10 * f.z));
  s.Text(m_Caption, f.x1, static_cast<int>(f.y1 - 35 * f.z), m_Font);
  s.Font(m_Font, static_cast<int>(8 * f.z));
  CommentLabel(s, *this, f);

  static const char* const kInputLabels[] = {"Start:", "Pause:", "Stop:", "Reverse:", "++:", "--:", "Instances", "Data"};
  // Bounded by the label table's eight entries, which matches the constructor's cap. The first six
  // inputs are boxes with labels 25z to their right.
  for (size_t i = 0; i < m_Inputs.size() && i < 8; ++i) {
    const wxRect r = PortScreenRect(m_Inputs[i], v);
    if (i < 6) {
      s.Rect(r.x, r.y, r.width, r.height);
      s.Text(FixedLabel(kInputLabels[i]), static_cast<int>(r.x + 25 * f.z), r.y, m_Font);
    } else {
      // The seventh and eighth inputs are circles of radius 10z centred 7z in from the port's
      // right edge and 7z below its top, labelled 20z above.
      const int radius = static_cast<int>(10 * f.z);
      const int cx = static_cast<int>(r.x + r.width - 7 * f.z);
      const int cy = static_cast<int>(r.y + 7 * f.z);
      s.Ellipse(cx - radius, cy - radius, 2 * radius, 2 * radius);
      s.Text(FixedLabel(kInputLabels[i]), static_cast<int>(r.x + r.width - 20 * f.z), static_cast<int>(r.y - 20 * f.z),
             m_Font);
    }
  }
  // Each output label ends shift·z to the left of its port.
  static const struct {
    const char* label;
    float shift;
  } kOutputLabels[] = {{"Out:", 30}, {"Played:", 30}, {"Reversed:", 40}, {"Stoped:", 30}};
  // Only four labels exist, so a fifth output made by the constructor is not drawn here.
  for (size_t j = 0; j < m_Outputs.size() && j < 4; ++j) {
    const wxRect r = PortScreenRect(m_Outputs[j], v);
    s.Rect(r.x, r.y, r.width, r.height);
    s.Text(FixedLabel(kOutputLabels[j].label), static_cast<int>(r.x - kOutputLabels[j].shift * f.z), r.y, m_Font);
  }
}

// Each kind is listed after all Render templates above are defined.
WORKSPACE_DRAW_THROUGH_SINKS(BasicWorkspaceAnimationTechnologyTimelineNode)
WORKSPACE_DRAW_THROUGH_SINKS(BasicWorkspaceAnimationTechnologyCurveTimelineNode)
WORKSPACE_DRAW_THROUGH_SINKS(BasicWorkspaceAnimationTechnologyBarNode)
WORKSPACE_DRAW_THROUGH_SINKS(BasicWorkspaceAnimationTechnologyEndBarNode)
WORKSPACE_DRAW_THROUGH_SINKS(BasicWorkspaceAnimationTechnologyTrackNode)
WORKSPACE_DRAW_THROUGH_SINKS(BasicWorkspaceAnimationTechnologyActorMoveNode)
WORKSPACE_DRAW_THROUGH_SINKS(BasicWorkspaceAnimationTechnologyASoundNode)
WORKSPACE_DRAW_THROUGH_SINKS(BasicWorkspaceAnimationTechnologySAnimNode)
WORKSPACE_DRAW_THROUGH_SINKS(BasicWorkspaceAnimationTechnologyNode)

}  // namespace WorkspaceView
