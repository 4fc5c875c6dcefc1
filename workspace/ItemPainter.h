#pragma once
// The items draw through one of two sinks with the same operations: DcSink
// paints on a device context, BoundsSink only gathers the screen rectangle
// that the same calls would cover. Each kind writes its drawing once, as a
// template over the sink, so its extent for culling can never drift from
// what it paints.
#include <algorithm>
#include <climits>
#include <memory>
#include <unordered_map>
#include <vector>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/pen.h>

namespace WorkspaceView {

class DirectTarget;
struct ShapeStyle;

// The toolkit's text of a fixed label (a string literal), converted once.
const wxString& FixedLabel(const char* label);

// Upper bounds of text sizes without laying the text out: every character is
// counted at the widest advance of the nodes' font among the printable ASCII
// characters (twice the line height outside ASCII), measured once per point
// size. Every item draws in the one node face, so the size is the key.
class TextBounds {
 public:
  TextBounds();
  ~TextBounds();
  wxSize Bound(const wxString& text, int points);
  // Room that glyph ink may take beyond the laid-out box.
  int Slack(int points);

 private:
  struct Metrics {
    int lineHeight = 0;
    int maxAdvance = 0;
  };
  const Metrics& MetricsFor(int points);

  std::unique_ptr<wxDC> m_Dc;
  wxBitmap m_Bitmap;
  wxFont m_Font;
  std::unordered_map<int, Metrics> m_Metrics;
};

// Text layouts kept between paints. Laying a text out is most of what a
// node's drawing costs, and the same captions, labels and comments come back
// on every paint: each (font, text) keeps its layout and its measured size
// while the text target's font settings stay the same.
class TextLayouts {
 public:
  static TextLayouts& Shared();
  ~TextLayouts();

  // Makes the kept layouts fit the given cairo context (font options,
  // transformation); drops them when they no longer do.
  void Follow(void* cairo);
  // The size the device reports for the text in the font.
  wxSize Extent(wxDC& dc, const wxFont& font, const wxString& text);
  // Draws the text as the device's graphics context does, from its kept
  // layout.
  void Draw(void* cairo, const wxFont& font, const wxString& text, const wxColour& colour, int x, int y);

 private:
  struct Entry;
  Entry& Find(const wxFont& font, const wxString& text);
  void Clear();

  struct Target {
    double xx = 0, yx = 0, xy = 0, yy = 0;
    unsigned long surfaceOptions = 0, contextOptions = 0;
    bool operator==(const Target& o) const {
      return xx == o.xx && yx == o.yx && xy == o.xy && yy == o.yy && surfaceOptions == o.surfaceOptions &&
             contextOptions == o.contextOptions;
    }
  };
  void* m_Context = nullptr;  // the pango context the layouts belong to
  Target m_Target;
  std::unordered_map<size_t, std::vector<std::unique_ptr<Entry>>> m_Entries;
  size_t m_Count = 0;
};

class DcSink {
 public:
  // Shapes and texts go straight to the device's cairo context where it has
  // one: the same cairo calls, in the same order, as the toolkit's graphics
  // context makes for each drawing call, without the pen, brush and path
  // objects that it makes and frees for each of them. Texts come from kept
  // layouts, without the device laying each text out again (and measuring it
  // for a bounding box that nothing reads). Elsewhere (a device of another
  // kind, a raster operation other than copying) every call goes to the
  // device.
  explicit DcSink(wxDC& dc);

  // Off, everything goes through the device's own calls: the drawing that
  // the direct one must match pixel for pixel (tests compare the two).
  static void DrawDirectly(bool direct);

  void Font(wxFont& font, int points) {
    font.SetPointSize(points);
    if (!m_Cairo) m_Dc.SetFont(font);
  }
  wxSize Measure(const wxString& text, const wxFont& font) {
    if (!m_Cairo) return m_Dc.GetTextExtent(text);
    Follow();
    return TextLayouts::Shared().Extent(m_Dc, font, text);
  }
  void Pen(const wxColour& colour, int width = 1, wxPenStyle style = wxPENSTYLE_SOLID);
  void Brush(const wxColour& colour);
  void TextColour(const wxColour& colour) {
    m_TextColour = colour;
    if (!m_Cairo) m_Dc.SetTextForeground(colour);
  }
  void Rect(int x, int y, int w, int h);
  void RoundedRect(int x, int y, int w, int h, double radius);
  void Line(int x1, int y1, int x2, int y2);
  void Ellipse(int x, int y, int w, int h);
  void Text(const wxString& text, int x, int y, const wxFont& font);
  void Spline(const wxPoint (&points)[4]);
  void Polygon(const wxPoint (&points)[3]);
  // The picture is asked for only when it is drawn (it may be costly to make).
  template <class MakeBitmap>
  void Bitmap(MakeBitmap make, int, int, int x, int y) {
    m_Dc.DrawBitmap(make(), x, y, false);
  }

 private:
  // A pen or brush as the graphics context holds it: none (transparent), or
  // a colour in cairo's terms, with the pen's width, ends, joins and dashes.
  struct Paint {
    bool none = true;
    wxColour colour;
    double rgb[3] = {0, 0, 0};
    double alpha = 0;
  };
  struct Stroke : Paint {
    bool shrinks = false;  // a rectangle's outline is drawn one pixel smaller
    double width = 1;
    wxPenStyle style = wxPENSTYLE_SOLID;
    wxPenCap cap = wxCAP_ROUND;
    wxPenJoin join = wxJOIN_ROUND;
    const double* dashes = nullptr;
    int dashCount = 0;
    double dotted[2] = {0, 0};
  };
  void Follow() {
    if (m_Following) return;
    TextLayouts::Shared().Follow(m_Cairo);
    m_Following = true;
  }
  // False for a pen that cairo cannot take as it is (a pattern, dashes of
  // its own).
  bool SetStroke(const wxColour& colour, int width, wxPenStyle style, wxPenCap cap, wxPenJoin join);
  static void SetPaint(Paint& paint, const wxColour& colour);
  // Whether the next shape goes straight to cairo; takes the device's pen
  // and brush where the item has set none.
  bool Ready();
  // Hands the drawing over to the device, with the pen and brush set here.
  void Leave();
  // The translation that puts thin lines on whole pixels, and the line's
  // width, as the graphics context works them out for the pen.
  double Offset() const;
  double LineWidth() const;
  void ApplyPen();
  void ApplyBrush();
  // Draws the path built in the path context as the graphics context draws
  // its paths: filled (when asked, with the brush), then stroked.
  void DrawPath(bool fill, bool evenOdd);
  // Whether a fill, or a stroke (whose style is set), may come from kept
  // coverage.
  bool KeepsFill() const;
  bool KeepsStroke(ShapeStyle& style, double offset) const;

  wxDC& m_Dc;
  void* m_Cairo = nullptr;                 // the device's cairo context, when texts can go there
  const DirectTarget* m_Target = nullptr;  // its pixels, in a canvas's paint that allows it
  bool m_Direct = false;                   // shapes go there too
  bool m_Following = false;
  bool m_HavePen = false, m_HaveBrush = false;
  bool m_OffsetEnabled = true;
  double m_ContentScale = 1;
  Stroke m_Pen;
  Paint m_Brush;
  wxColour m_TextColour;
};

class BoundsSink {
 public:
  explicit BoundsSink(TextBounds& texts) : m_Texts(texts) {}

  void Font(wxFont&, int points) { m_Points = points; }
  wxSize Measure(const wxString& text, const wxFont& font) { return m_Texts.Bound(text, Points(font)); }
  void Pen(const wxColour&, int width = 1, wxPenStyle = wxPENSTYLE_SOLID) { m_PenReach = std::max(width, 1) / 2 + 2; }
  void Brush(const wxColour&) {}
  void TextColour(const wxColour&) {}
  void Rect(int x, int y, int w, int h) { Box(x, y, w, h, m_PenReach); }
  void RoundedRect(int x, int y, int w, int h, double) { Box(x, y, w, h, m_PenReach); }
  void Line(int x1, int y1, int x2, int y2) {
    Box(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1), m_PenReach);
  }
  void Ellipse(int x, int y, int w, int h) { Box(x, y, w, h, m_PenReach); }
  void Text(const wxString& text, int x, int y, const wxFont& font) {
    const int points = Points(font);
    const wxSize size = m_Texts.Bound(text, points);
    Box(x, y, size.x, size.y, m_Texts.Slack(points));
  }
  void Spline(const wxPoint (&p)[4]) {
    for (const wxPoint& q : p) Box(q.x, q.y, 0, 0, m_PenReach);
  }
  void Polygon(const wxPoint (&p)[3]) {
    for (const wxPoint& q : p) Box(q.x, q.y, 0, 0, m_PenReach);
  }
  template <class MakeBitmap>
  void Bitmap(MakeBitmap, int w, int h, int x, int y) {
    Box(x, y, w, h, 1);
  }

  // The gathered rectangle; empty when nothing was drawn.
  wxRect Extent() const {
    if (m_Left > m_Right) return wxRect();
    return wxRect(m_Left, m_Top, m_Right - m_Left + 1, m_Bottom - m_Top + 1);
  }

 private:
  int Points(const wxFont& font) const { return m_Points >= 0 ? m_Points : font.GetPointSize(); }
  void Box(int x, int y, int w, int h, int reach) {
    if (w < 0) {
      x += w;
      w = -w;
    }
    if (h < 0) {
      y += h;
      h = -h;
    }
    m_Left = std::min(m_Left, x - reach);
    m_Top = std::min(m_Top, y - reach);
    m_Right = std::max(m_Right, x + w + reach);
    m_Bottom = std::max(m_Bottom, y + h + reach);
  }

  TextBounds& m_Texts;
  int m_Points = -1;
  int m_PenReach = 2;
  int m_Left = INT_MAX;
  int m_Top = INT_MAX;
  int m_Right = INT_MIN;
  int m_Bottom = INT_MIN;
};

}  // namespace WorkspaceView

#define WORKSPACE_DRAW_THROUGH_SINKS(Kind)                                  \
  void Kind::Draw(wxDC& dc, const ViewTransform& view) {                    \
    DcSink sink(dc);                                                        \
    Render(sink, view);                                                     \
  }                                                                         \
  wxRect Kind::ScreenExtent(const ViewTransform& view, TextBounds& texts) { \
    BoundsSink sink(texts);                                                 \
    Render(sink, view);                                                     \
    return sink.Extent();                                                   \
  }
