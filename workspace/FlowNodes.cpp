/*
 * Lays out and draws the flow-graph node kinds. Constructors place ports with MakeInputs and
 * MakeOutputs at fixed x offsets and a 20-unit pitch, capping the count per kind. Most kinds draw
 * through RenderScheme with a FlowLook table. RenderHead sets pens and, only above kDetailZoom,
 * the comment boxes and caption box; RenderBody draws the body, and RenderPorts labels ports only
 * when details were drawn. The base node, group and variable draw their own way, and a text equal
 * to "NULL" counts as absent.
 */
#include "workspace/FlowNodes.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/WideText.h"
#include "workspace/ItemPainter.h"

namespace WorkspaceView {

namespace {

constexpr int kPortPitch = 20;
// INT_MAX as a cap makes std::min return the asked count unchanged.
constexpr int kNoMaximum = INT_MAX;

// Port i goes at y = 20·i; a zero or negative count makes no ports.
void MakeInputs(Node& node, int asked, int maximum, int x) {
  for (int i = 0; i < std::min(asked, maximum); ++i) node.AddInputAt(x, kPortPitch * i);
}

void MakeOutputs(Node& node, int asked, int maximum, int x) {
  for (int j = 0; j < std::min(asked, maximum); ++j) node.AddOutputAt(x, kPortPitch * j);
}

// How an output port is drawn: a rectangle, a circle (a port that carries a
// variable), or a circle whose label sits above it.
enum class Shape { Box, Circle, CircleLabelAbove };

struct OutputLook {
  const char* label;
  Shape shape;
};

// Port labels per kind. Inputs or outputs beyond the listed labels are not drawn. When everyOutput
// is set, the outputs list is ignored and every output is a box with that label.
struct FlowLook {
  int bodyWidth;
  int bodyHeight;
  std::vector<const char*> inputs;
  std::vector<OutputLook> outputs;
  const char* everyOutput = nullptr;  // one label for any number of outputs
  bool captionBox = true;
};

const FlowLook kSwitch{198, 102, {"In:", "Swich:", "On:", "Off:"}, {{"Out:", Shape::Box}, {"On:", Shape::Box}, {"Off:", Shape::Box}}};
// Lists two outputs though the constructor allows three, so a third output stops the drawing loop.
const FlowLook kDoubleSwitch{198, 42, {"in:", "out:"}, {{"  Out:", Shape::Box}, {"String; msg.Text:", Shape::CircleLabelAbove}}};
const FlowLook kOnEXE{182, 52, {}, {}, "Out:"};
const FlowLook kCondition{208, 132, {"Check:"},
                          {{"Out:", Shape::Box}, {"Yes:", Shape::Box}, {"No:", Shape::Box}, {"Var.:", Shape::Circle},
                           {"Second.Var.:", Shape::Circle}}};
const FlowLook kFunction{208, 132, {"Call:"},
                         {{"Out:", Shape::Box}, {"Ev:", Shape::Box}, {"Second.Ev:", Shape::Box}, {"Var.:", Shape::Circle},
                          {"Second.Var.:", Shape::Circle}}};
const FlowLook kTipTop{208, 132, {"In:", "Check:"},
                       {{"  Out:", Shape::Box}, {"True:", Shape::Box}, {"False:", Shape::Box}, {"Var.:", Shape::Circle}}};
const FlowLook kDelay{208, 102, {"Delay:"}, {{"Out:", Shape::Box}, {"Time Out:", Shape::Box}, {"Var.:", Shape::Circle}}};

const wxColour kSelectedOutline(255, 100, 100);
const wxColour kOutline(255, 255, 255);
const wxColour kBody(100, 100, 100);
const wxColour kText(255, 255, 255);

// The rounded box of a comment-like text at (sx - 10z, sy - top z).
template <class Sink>
void TextBox(Sink& s, Node& n, const std::string& text, float sx, float sy, float z, float top) {
  const wxString wide = ToWide(text);
  const int cw = s.Measure(wide, n.m_Font).x;
  s.RoundedRect(static_cast<int>(sx - 10 * z), static_cast<int>(sy - top * z), static_cast<int>(cw + 21 * z),
                static_cast<int>(26 * z), 12 * z);
  s.Text(wide, static_cast<int>(sx), static_cast<int>(sy - (top - 6) * z), n.m_Font);
}

template <class Sink>
void OutlineAndBody(Sink& s, const Node& n) {
  s.Pen(n.m_Selected ? kSelectedOutline : kOutline);
  s.Brush(kBody);
}

// Steps shared by every kind: title measure, pens, then (with details) the
// comment and the caption box. Returns whether details are drawn.
template <class Sink>
bool RenderHead(Sink& s, Node& n, const ViewTransform& v, bool captionBox, bool functionTexts) {
  const float z = v.m_Zoom;
  const float sx = static_cast<float>(v.ScreenX(static_cast<float>(n.m_Rect.x)));
  const float sy = static_cast<float>(v.ScreenY(static_cast<float>(n.m_Rect.y)));
  const bool details = z > kDetailZoom;
  int tw = 0;
  if (details) {
    s.Font(n.m_Font, static_cast<int>(10 * z));
    tw = s.Measure(n.m_Caption, n.m_Font).x;
  }
  OutlineAndBody(s, n);
  if (!details) return false;

  s.TextColour(kText);
  // The caption box below was sized from a measure at 10z, but its text is drawn with this 8z
  // font.
  s.Font(n.m_Font, static_cast<int>(8 * z));
  if (functionTexts) {
    if (n.m_Comment != "NULL") TextBox(s, n, n.m_Comment, sx, sy, z, 106);
    if (n.m_Text2 != "NULL") TextBox(s, n, n.m_Text2, sx, sy, z, 66);
  } else if (n.m_Comment != "NULL") {
    TextBox(s, n, n.m_Comment, sx, sy, z, 66);
  }
  if (captionBox) {
    s.Rect(static_cast<int>(sx + z), static_cast<int>(sy - 32 * z), static_cast<int>(tw - 2 * z),
           static_cast<int>(24 * z));
    s.Text(n.m_Caption, static_cast<int>(sx + 11 * z), static_cast<int>(sy - 26 * z), n.m_Font);
  }
  return true;
}

template <class Sink>
void RenderBody(Sink& s, Node& n, const ViewTransform& v, float width, float height) {
  const float z = v.m_Zoom;
  const float sx = static_cast<float>(v.ScreenX(static_cast<float>(n.m_Rect.x)));
  const float sy = static_cast<float>(v.ScreenY(static_cast<float>(n.m_Rect.y)));
  s.Rect(static_cast<int>(sx + z), static_cast<int>(sy - 8 * z), static_cast<int>(width * z),
         static_cast<int>(height * z));
}

// A port that carries a variable: a circle a little below the port's place.
template <class Sink>
void RenderCirclePort(Sink& s, Node& n, const Port& port, const wxString& label, bool labelAbove,
                      const ViewTransform& v) {
  const float z = v.m_Zoom;
  const float x = static_cast<float>(v.ScreenX(static_cast<float>(n.m_Rect.x + port.m_Rect.x)));
  const float y = static_cast<float>(v.ScreenY(static_cast<float>(n.m_Rect.y + port.m_Rect.y - 9)));
  const float w = static_cast<float>(static_cast<int>(port.m_Rect.width * z));
  const int cx = static_cast<int>(x + 7 * z);
  const int cy = static_cast<int>(y + 16 * z);
  const int r = static_cast<int>(10 * z);
  s.Ellipse(cx - r, cy - r, 2 * r, 2 * r);
  if (labelAbove) {
    s.Text(label, static_cast<int>(x + w - 16 * z), static_cast<int>(y - 10 * z), n.m_Font);
  } else {
    s.Text(label, static_cast<int>(x + w - 46 * z), static_cast<int>(y + 10 * z), n.m_Font);
  }
}

template <class Sink>
void RenderPorts(Sink& s, Node& n, const ViewTransform& v, const FlowLook& look) {
  const float z = v.m_Zoom;
  for (size_t i = 0; i < n.m_Inputs.size() && i < look.inputs.size(); ++i) {
    const wxRect r = n.PortScreenRect(n.m_Inputs[i], v);
    s.Rect(r.x, r.y, r.width, r.height);
    s.Text(FixedLabel(look.inputs[i]), static_cast<int>(r.x + r.width + 6 * z), r.y, n.m_Font);
  }
  for (size_t j = 0; j < n.m_Outputs.size(); ++j) {
    OutputLook out{look.everyOutput, Shape::Box};
    if (!look.everyOutput) {
      // Without everyOutput, the first output past the listed labels ends the loop.
      if (j >= look.outputs.size()) break;
      out = look.outputs[j];
    }
    if (out.shape != Shape::Box) {
      RenderCirclePort(s, n, n.m_Outputs[j], FixedLabel(out.label), out.shape == Shape::CircleLabelAbove, v);
      continue;
    }
    const wxRect r = n.PortScreenRect(n.m_Outputs[j], v);
    s.Rect(r.x, r.y, r.width, r.height);
    s.Text(FixedLabel(out.label), static_cast<int>(r.x + r.width - 51 * z), r.y, n.m_Font);
  }
}

template <class Sink>
void RenderScheme(Sink& s, Node& n, const ViewTransform& v, const FlowLook& look, bool functionTexts = false) {
  const bool details = RenderHead(s, n, v, true, functionTexts);
  RenderBody(s, n, v, static_cast<float>(look.bodyWidth), static_cast<float>(look.bodyHeight));
  if (details) RenderPorts(s, n, v, look);
}

}  // namespace

// ---- constructors

BasicWorkspaceNode::BasicWorkspaceNode(const wxRect& rect, int inputs, int outputs, const wxString& caption)
    : Node(rect, inputs, outputs, caption) {
  // The plain node takes any number of ports: inputs at x = -14, outputs at x = 125.
  MakeInputs(*this, inputs, kNoMaximum, -14);
  MakeOutputs(*this, outputs, kNoMaximum, 125);
}

// Per kind, the input cap and x, then the output cap and x. A cap of 0 gives the kind no ports on
// that side.
#define WORKSPACE_FLOW_PORTS(Kind, inMax, inX, outMax, outX)                                  \
  Kind::Kind(const wxRect& rect, int inputs, int outputs, const wxString& caption)            \
      : Node(rect, inputs, outputs, caption) {                                                \
    MakeInputs(*this, inputs, inMax, inX);                                                    \
    MakeOutputs(*this, outputs, outMax, outX);                                                \
  }

WORKSPACE_FLOW_PORTS(BasicWorkspaceNodeSwitch, 4, 24, 3, 155)
WORKSPACE_FLOW_PORTS(BasicWorkspaceNodeDoubleSwitch, 2, 24, 3, 155)
WORKSPACE_FLOW_PORTS(BasicWorkspaceNodeChainSlot, 1, 24, 1, 155)
WORKSPACE_FLOW_PORTS(BasicWorkspaceNodeOnEXE, 0, 24, kNoMaximum, 155)
WORKSPACE_FLOW_PORTS(BasicWorkspaceNodeOnUpdate, 0, 24, kNoMaximum, 155)
WORKSPACE_FLOW_PORTS(BasicWorkspaceNodeCondition, 1, 24, 5, 155)
WORKSPACE_FLOW_PORTS(BasicWorkspaceNodeCheckBool, 1, 24, 5, 155)
WORKSPACE_FLOW_PORTS(BasicWorkspaceNodeFunction, 1, 24, 5, 155)
WORKSPACE_FLOW_PORTS(BasicWorkspaceNodeTipTop, 2, 24, 4, 155)
WORKSPACE_FLOW_PORTS(BasicWorkspaceNodeDelay, 2, 24, 3, 155)
WORKSPACE_FLOW_PORTS(BasicWorkspaceNodeGroup, 0, 24, 0, 155)
WORKSPACE_FLOW_PORTS(BasicWorkspaceNodeVariable, kNoMaximum, 36, 0, 155)

#undef WORKSPACE_FLOW_PORTS

// ---- drawings

template <class Sink>
void BasicWorkspaceNode::Render(Sink& s, const ViewTransform& v) {
  // Draws at every zoom, with no detail test. The width is the caption width plus 10z, and the
  // height is 20z per port plus 10z plus the caption height for the longer port list. At z = 1,
  // with 2 inputs, 4 outputs and a caption 14 high, that gives 80 + 10 + 14 = 104.
  const float z = v.m_Zoom;
  const int sx = v.ScreenX(static_cast<float>(m_Rect.x));
  const int sy = v.ScreenY(static_cast<float>(m_Rect.y));
  s.Font(m_Font, static_cast<int>(10 * z));
  const wxSize caption = s.Measure(m_Caption, m_Font);
  OutlineAndBody(s, *this);
  const int width = static_cast<int>(caption.x + 10 * z);
  auto heightFor = [&](float n) { return static_cast<int>(n * 15 * z + n * 5 * z + 10 * z + caption.y); };
  const int height = std::max(heightFor(static_cast<float>(m_Inputs.size())), heightFor(static_cast<float>(m_Outputs.size())));
  s.Rect(sx, sy, width, height);
  // Divider under the caption, 10z plus the caption height below the top.
  const int ly = static_cast<int>(sy + 10 * z + caption.y);
  s.Line(sx, ly, sx + width, ly);
  s.TextColour(kText);
  s.Text(m_Caption, static_cast<int>(sx + 5 * z), static_cast<int>(sy + 5 * z), m_Font);
  s.Font(m_Font, static_cast<int>(8 * z));
  // Inputs first, then outputs, as plain boxes without labels.
  for (const std::vector<Port>* ports : {&m_Inputs, &m_Outputs}) {
    for (const Port& port : *ports) {
      const wxRect r = PortScreenRect(port, v);
      s.Rect(r.x, r.y, r.width, r.height);
    }
  }
}

#define WORKSPACE_FLOW_SCHEME(Kind, look, functionTexts) \
  template <class Sink>                                  \
  void Kind::Render(Sink& s, const ViewTransform& v) {   \
    RenderScheme(s, *this, v, look, functionTexts);      \
  }

WORKSPACE_FLOW_SCHEME(BasicWorkspaceNodeSwitch, kSwitch, false)
WORKSPACE_FLOW_SCHEME(BasicWorkspaceNodeDoubleSwitch, kDoubleSwitch, false)
WORKSPACE_FLOW_SCHEME(BasicWorkspaceNodeChainSlot, kDoubleSwitch, false)
WORKSPACE_FLOW_SCHEME(BasicWorkspaceNodeOnEXE, kOnEXE, false)
WORKSPACE_FLOW_SCHEME(BasicWorkspaceNodeOnUpdate, kOnEXE, false)
WORKSPACE_FLOW_SCHEME(BasicWorkspaceNodeCondition, kCondition, false)
WORKSPACE_FLOW_SCHEME(BasicWorkspaceNodeCheckBool, kCondition, false)
WORKSPACE_FLOW_SCHEME(BasicWorkspaceNodeFunction, kFunction, true)
WORKSPACE_FLOW_SCHEME(BasicWorkspaceNodeTipTop, kTipTop, false)
WORKSPACE_FLOW_SCHEME(BasicWorkspaceNodeDelay, kDelay, false)

#undef WORKSPACE_FLOW_SCHEME

// The group's colour components keep their low 8 bits, as the toolkit's
// colour bytes do; the fourth is the fill's alpha, so a group tints what lies
// under it (the defaults, alpha 0, leave only its outline).
template <class Sink>
void BasicWorkspaceNodeGroup::Render(Sink& s, const ViewTransform& v) {
  // RenderHead leaves the grey body brush, which the group colour then replaces. A component of
  // 300.7 keeps 300 & 0xFF = 44, and -1 gives 255.
  RenderHead(s, *this, v, true, false);
  auto byte = [](float value) { return static_cast<unsigned char>(static_cast<int>(value) & 0xFF); };
  s.Brush(wxColour(byte(m_GroupColour[0]), byte(m_GroupColour[1]), byte(m_GroupColour[2]), byte(m_GroupColour[3])));
  RenderBody(s, *this, v, m_GroupSize.m_Width, m_GroupSize.m_Height);
}

template <class Sink>
void BasicWorkspaceNodeVariable::Render(Sink& s, const ViewTransform& v) {
  // Nothing beyond the pens is drawn below the detail zoom, and no circle is drawn without an
  // input.
  if (!RenderHead(s, *this, v, false, false)) return;
  if (m_Inputs.empty()) return;
  const float z = v.m_Zoom;
  const float x = static_cast<float>(v.ScreenX(static_cast<float>(m_Rect.x + 36)));
  const float y = static_cast<float>(v.ScreenY(static_cast<float>(m_Rect.y - 9)));
  const float w = static_cast<float>(static_cast<int>(m_Inputs[0].m_Rect.width * z));
  // A circle of radius 36z centred 10z right and 15z below the point 36 units right of and 9 above
  // the node's corner. The caption goes 16z left of the first input's width and 10z above.
  const int r = static_cast<int>(36 * z);
  const int cx = static_cast<int>(x + 10 * z);
  const int cy = static_cast<int>(y + 15 * z);
  s.Ellipse(cx - r, cy - r, 2 * r, 2 * r);
  s.Text(m_Caption, static_cast<int>(x + w - 16 * z), static_cast<int>(y - 10 * z), m_Font);
}

// Each kind is listed after all Render templates above are defined.
WORKSPACE_DRAW_THROUGH_SINKS(BasicWorkspaceNode)
WORKSPACE_DRAW_THROUGH_SINKS(BasicWorkspaceNodeSwitch)
WORKSPACE_DRAW_THROUGH_SINKS(BasicWorkspaceNodeDoubleSwitch)
WORKSPACE_DRAW_THROUGH_SINKS(BasicWorkspaceNodeChainSlot)
WORKSPACE_DRAW_THROUGH_SINKS(BasicWorkspaceNodeOnEXE)
WORKSPACE_DRAW_THROUGH_SINKS(BasicWorkspaceNodeOnUpdate)
WORKSPACE_DRAW_THROUGH_SINKS(BasicWorkspaceNodeCondition)
WORKSPACE_DRAW_THROUGH_SINKS(BasicWorkspaceNodeCheckBool)
WORKSPACE_DRAW_THROUGH_SINKS(BasicWorkspaceNodeFunction)
WORKSPACE_DRAW_THROUGH_SINKS(BasicWorkspaceNodeTipTop)
WORKSPACE_DRAW_THROUGH_SINKS(BasicWorkspaceNodeDelay)
WORKSPACE_DRAW_THROUGH_SINKS(BasicWorkspaceNodeGroup)
WORKSPACE_DRAW_THROUGH_SINKS(BasicWorkspaceNodeVariable)

}  // namespace WorkspaceView
