#pragma once
// Everything drawn on a node-graph canvas: the item base, the node base with
// its ports, and the cable. Geometry is kept in graph units; the canvas passes
// its view to every drawing call.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

namespace WorkspaceView {

class TextBounds;

// What an item's extent was computed from, so that it is computed again only
// when one of these changes.
struct ExtentMemo {
  bool valid = false;
  float zoom = 0.0f;
  wxRect rect;
  std::string comment, text2, text;
  int timePosition = 0, timeStart = 0, timeEnd = 0;
  float groupWidth = 0.0f, groupHeight = 0.0f;
  wxString caption;
  size_t inputs = 0, outputs = 0;
  wxPoint points[4];
  wxRect extent;  // at offsets (0, 0), relative to the anchor's screen point
};

// The nodes' title font: 10 points, face "Tahoma" (through the translations).
wxFont NodeFont();

// A kind that draws through the sinks of ItemPainter.h: one templated Render
// gives both its painting and its extent (WORKSPACE_DRAW_THROUGH_SINKS).
#define WORKSPACE_DRAWN_KIND                                                      \
  void Draw(wxDC& dc, const ViewTransform& view) override;                         \
  wxRect ScreenExtent(const ViewTransform& view, TextBounds& texts) override;      \
  template <class Sink>                                                            \
  void Render(Sink& sink, const ViewTransform& view);

// Graph to screen: (int)(g * zoom) + offset, the product in single precision
// and truncated toward zero.
struct ViewTransform {
  float m_Zoom = 1.0f;
  int m_OffsetX = 0;
  int m_OffsetY = 0;

  int ScreenX(float gx) const { return static_cast<int>(gx * m_Zoom) + m_OffsetX; }
  int ScreenY(float gy) const { return static_cast<int>(gy * m_Zoom) + m_OffsetY; }
  wxPoint ToScreen(const wxPoint& g) const { return wxPoint(ScreenX(g.x), ScreenY(g.y)); }
  wxPoint ToGraph(const wxPoint& s) const {
    return wxPoint(static_cast<int>((s.x - m_OffsetX) / m_Zoom), static_cast<int>((s.y - m_OffsetY) / m_Zoom));
  }
  wxRect ToGraph(const wxRect& s) const {
    const wxPoint p = ToGraph(s.GetPosition());
    return wxRect(p.x, p.y, static_cast<int>(s.width / m_Zoom), static_cast<int>(s.height / m_Zoom));
  }
};

class Node;

struct PortHit {
  Node* m_Node = nullptr;
  int m_Index = 0;
  bool m_IsOutput = false;
};

struct Port {
  wxString m_Label;
  wxRect m_Rect;  // relative to the node's top-left corner
};

// A mark on an animation key lane.
struct KeyMark {
  float m_MarkTime = 0.0f;
  std::string m_MarkAction;  // "Play", "Pause", "Stop" or "Reverse"
};
using KeyMarkMap = std::map<std::string, KeyMark*>;

class Item {
 public:
  Item(int kind, const wxRect& rect);
  // Releases the key-mark map and its marks when the item has one.
  virtual ~Item();
  Item(const Item&) = delete;
  Item& operator=(const Item&) = delete;

  virtual void Draw(wxDC& dc, const ViewTransform& view) = 0;
  virtual bool IsSelected();
  virtual bool HitTestPort(const wxPoint& graphPoint, PortHit& out);
  virtual void OnNodesMoved(const std::vector<Item*>& moved);
  virtual bool Intersects(const wxRect& graphRect);
  virtual bool IntersectsArea(float x1, float y1, float x2, float y2);
  virtual void SetZoom(float zoom);

  // The screen rectangle that holds everything Draw can paint at this view
  // (texts bounded, never measured); the canvas skips items whose extent
  // misses the window. The base cannot know: it claims everything.
  virtual wxRect ScreenExtent(const ViewTransform& view, TextBounds& texts);

  // ScreenExtent, remembered while the zoom and everything the drawing
  // depends on stay the same (the offsets and a move of the item only shift
  // it).
  wxRect CachedScreenExtent(const ViewTransform& view, TextBounds& texts);
  // What the drawing depends on, beyond the item's own fields and the
  // position of its anchor.
  virtual void Remember(ExtentMemo& memo) const;
  virtual bool StillHolds(const ExtentMemo& memo) const;
  // The graph point the drawing is laid out from: moving it moves the
  // drawing along.
  virtual wxPoint ExtentAnchor() const { return m_Rect.GetPosition(); }

  KeyMarkMap* m_KeyMarks = nullptr;  // owned; no map means no marks
  KeyMarkMap::iterator m_KeyMarkCursor;
  std::string m_Text;
  int m_TimePosition = 0;
  int m_TimeStart = 0;
  int m_TimeEnd = 0;
  std::string m_Text2 = "NULL";
  std::string m_Comment = "NULL";
  std::string m_UID;
  bool m_BackLayer = false;
  bool m_Locked = false;
  struct GroupSize {
    float m_Width = 300.0f;
    float m_Height = 100.0f;
  } m_GroupSize;
  float m_GroupColour[4] = {100.0f, 100.0f, 100.0f, 0.5f};  // red, green, blue, alpha
  wxRect m_Rect;
  bool m_Selected = false;
  int m_Kind;

 private:
  ExtentMemo m_ExtentMemo;
};

class Node : public Item {
 public:
  Node(const wxRect& rect, int inputs, int outputs, const wxString& caption);

  bool HitTestPort(const wxPoint& graphPoint, PortHit& out) override;
  virtual int AddInput(const Port& port);
  virtual int AddOutput(const Port& port);

  // Appends "Input %d" / "Output %d" ports of the standard size at these
  // places relative to the node.
  void AddInputAt(int x, int y);
  void AddOutputAt(int x, int y);

  // The screen rectangle of a port: position and size scaled separately.
  wxRect PortScreenRect(const Port& port, const ViewTransform& view) const;

  void Remember(ExtentMemo& memo) const override;
  bool StillHolds(const ExtentMemo& memo) const override;

  std::vector<Port> m_Outputs;
  std::vector<Port> m_Inputs;
  wxSize m_InputPortSize{15, 15};
  int m_InputPortGap = 5;
  wxSize m_OutputPortSize{15, 15};
  int m_OutputPortGap = 5;
  wxString m_Caption;
  wxFont m_Font;
};

class Cable : public Item {
 public:
  static constexpr int kPathPoints = 64;

  Cable(Node* target, Node* source, int sourcePort, int targetPort);

  bool IsSelected() override;
  void OnNodesMoved(const std::vector<Item*>& moved) override;
  bool Intersects(const wxRect& graphRect) override;

  bool CanConnect(const PortHit& hit) const;
  void SetEnd(const PortHit& hit);
  void SetDragPoint(const wxPoint& graphPoint);
  void UpdatePath(Node* target, Node* source, int sourcePort, int targetPort);

  void Remember(ExtentMemo& memo) const override;
  bool StillHolds(const ExtentMemo& memo) const override;
  // A cable is drawn from its points, which its memo holds as they are.
  wxPoint ExtentAnchor() const override { return wxPoint(0, 0); }

  Node* m_Source = nullptr;
  Node* m_Target = nullptr;
  int m_SourcePort = 0;
  int m_TargetPort = 0;
  wxPoint m_StartPoint;
  wxPoint m_EndPoint;
  wxPoint m_Control1;
  wxPoint m_Control2;
  wxPoint m_DragPoint;
  std::array<wxPoint, kPathPoints> m_Path;
};

class BasicWorkspaceCable : public Cable {
 public:
  using Cable::Cable;
  void Draw(wxDC& dc, const ViewTransform& view) override;
  wxRect ScreenExtent(const ViewTransform& view, TextBounds& texts) override;
};

}  // namespace WorkspaceView
