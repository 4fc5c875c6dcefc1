#pragma once
// Shapes drawn again and again (the boxes, ports and labels of every node at
// a zoom) from the coverage cairo gave them once. cairo's stroker and scan
// converter work in fixed point on the shape's own numbers, so a shape moved
// by whole pixels covers the same pixels by the same amounts; and on an image
// in memory an opaque colour meets a pixel of coverage c as
// colour * c + pixel * (255 - c), rounded as cairo rounds. So where a paint
// goes to such an image, unclipped and untransformed but for whole pixels,
// the kept coverage paints exactly the pixels cairo would, without building
// and scan-converting the shape each time. Everything else still goes to
// cairo.
#include <cairo.h>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <wx/dc.h>
#include <wx/gdicmn.h>


namespace WorkspaceView {

// An image in memory that a paint may write itself, with the clipping of
// the paint in its pixels.
class DirectTarget {
 public:
  explicit DirectTarget(cairo_t* cairo);

  bool Usable() const { return m_Data != nullptr; }
  // Whether the box (in the image's pixels) lies wholly in the image and
  // in one rectangle of the clipping.
  bool Holds(int left, int top, int right, int bottom) const;

  cairo_t* Context() const { return m_Cairo; }
  cairo_surface_t* Surface() const { return m_Surface; }
  unsigned char* Data() const { return m_Data; }
  int Stride() const { return m_Stride; }
  int OffsetX() const { return m_OffsetX; }  // the surface's device offset
  int OffsetY() const { return m_OffsetY; }

 private:
  cairo_t* m_Cairo;
  cairo_surface_t* m_Surface = nullptr;
  unsigned char* m_Data = nullptr;
  int m_Stride = 0, m_Width = 0, m_Height = 0;
  int m_OffsetX = 0, m_OffsetY = 0;
  std::vector<wxRect> m_Clip;
};

// One paint of a canvas onto a device. While it lives nothing changes the
// device's clipping, and the items drawn onto that device may write its
// pixels themselves.
class DirectPaint {
 public:
  explicit DirectPaint(wxDC& dc);
  ~DirectPaint();
  DirectPaint(const DirectPaint&) = delete;
  DirectPaint& operator=(const DirectPaint&) = delete;

  // The target of the open paint on this cairo context, or none.
  static const DirectTarget* For(void* cairo);

 private:
  DirectTarget* m_Target = nullptr;
  DirectPaint* m_Outer = nullptr;
};

// How a shape is drawn, besides its path: filled with a rule, or stroked
// with a width, ends and joins (no dashes); `offset` is the translation the
// drawing adds for it (half a pixel for thin lines, or none).
struct ShapeStyle {
  bool stroke = false;
  cairo_fill_rule_t fillRule = CAIRO_FILL_RULE_WINDING;
  double lineWidth = 1;
  cairo_line_cap_t cap = CAIRO_LINE_CAP_ROUND;
  cairo_line_join_t join = CAIRO_LINE_JOIN_ROUND;
  double offset = 0;
};

class KeptCoverage {
 public:
  static KeptCoverage& Shared();

  // Paints the shape in the opaque colour (cairo's components) from its kept
  // coverage. False when cairo must draw it: the view or the image do not
  // allow it, or the shape is new (only a shape seen before is kept).
  bool Rect(const DirectTarget& target, const ShapeStyle& style, int x, int y, int w, int h, const double (&rgb)[3]);
  bool Path(const DirectTarget& target, const ShapeStyle& style, const cairo_path_t& path, const double (&rgb)[3]);

 private:
  struct Span {
    int16_t x, y;
    uint16_t length;
    uint8_t coverage;
  };
  struct Entry {
    std::vector<Span> spans;                       // relative to the shape's origin pixel
    int left = 0, top = 0, right = 0, bottom = 0;  // the pixels they cover
  };
  // The shape as the key holds it, relative to its origin.
  struct Shape {
    int originX = 0, originY = 0;
    bool rect = false;
    int w = 0, h = 0;
    std::vector<cairo_path_data_t> path;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
  };

  bool Paint(const DirectTarget& target, const ShapeStyle& style, Shape& shape, const double (&rgb)[3]);
  void Keep(Entry& entry, const ShapeStyle& style, const Shape& shape, double tolerance, cairo_antialias_t antialias);

  std::unordered_map<std::string, Entry> m_Entries;
  std::unordered_set<size_t> m_Seen;  // hashes of the keys of shapes seen once
  size_t m_SpanCount = 0;
  std::string m_Key;
  Shape m_Shape;
};

}  // namespace WorkspaceView
