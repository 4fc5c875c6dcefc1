#include "workspace/KeptCoverage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <wx/graphics.h>

namespace WorkspaceView {

namespace {

// Enough for the shapes of several kinds of node at a few zooms (about 16
// MB); past it, everything is kept afresh.
constexpr size_t kMaxSpans = 2000000;
constexpr size_t kMaxSeen = 100000;
// Shapes this far from the image's origin are left to cairo (its fixed
// point has 24 bits for whole pixels), and so are very large ones.
constexpr double kFarthest = 1 << 20;
constexpr double kLargest = 4096;

// cairo's blend of an opaque colour into a pixel with coverage `a`, two
// components at a time, rounded as its image compositor rounds (lerp8x4,
// with 0x7f for a half).
constexpr uint32_t kRbMask = 0x00ff00ff;
constexpr uint32_t kRbOneHalf = 0x007f007f;
constexpr uint32_t kRbMaskPlusOne = 0x01000100;

inline uint32_t Mul8x2(uint32_t a, uint8_t b) {
  const uint32_t t = (a & kRbMask) * b + kRbOneHalf;
  return ((t + ((t >> 8) & kRbMask)) >> 8) & kRbMask;
}

inline uint32_t Add8x2(uint32_t a, uint32_t b) {
  uint32_t t = a + b;
  t |= kRbMaskPlusOne - ((t >> 8) & kRbMask);
  return t & kRbMask;
}

inline uint32_t Lerp(uint32_t src, uint8_t a, uint32_t dst) {
  const uint8_t rest = static_cast<uint8_t>(~a);
  return Add8x2(Mul8x2(src, a), Mul8x2(dst, rest)) | Add8x2(Mul8x2(src >> 8, a), Mul8x2(dst >> 8, rest)) << 8;
}

// The pixel cairo writes for an opaque colour: components as 16-bit
// shorts, their high bytes.
uint32_t OpaquePixel(const double (&rgb)[3]) {
  auto byte = [](double v) { return static_cast<uint32_t>(static_cast<uint16_t>(v * 65535.0 + 0.5) >> 8); };
  return 0xff000000u | byte(rgb[0]) << 16 | byte(rgb[1]) << 8 | byte(rgb[2]);
}

bool Whole(double v) { return v == std::floor(v) && std::fabs(v) < kFarthest; }

DirectPaint* g_Open = nullptr;

}  // namespace

// ---- the target

DirectTarget::DirectTarget(cairo_t* cairo) : m_Cairo(cairo) {
  cairo_surface_t* surface = cairo_get_group_target(cairo);
  if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return;
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return;
  double scaleX = 0, scaleY = 0, offsetX = 0, offsetY = 0;
  cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
  cairo_surface_get_device_offset(surface, &offsetX, &offsetY);
  if (scaleX != 1 || scaleY != 1 || !Whole(offsetX) || !Whole(offsetY)) return;
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  if (!data) return;
  m_Width = cairo_image_surface_get_width(surface);
  m_Height = cairo_image_surface_get_height(surface);
  m_Stride = cairo_image_surface_get_stride(surface);
  m_OffsetX = static_cast<int>(offsetX);
  m_OffsetY = static_cast<int>(offsetY);

  // The clipping as rectangles: cairo gives them for a clipping of whole
  // pixels only, so it is asked within the image's own rectangle (which
  // is such a clipping when there is none). Between two drawings the
  // context holds no path that this could take away.
  cairo_save(cairo);
  cairo_identity_matrix(cairo);
  cairo_rectangle(cairo, -offsetX, -offsetY, m_Width, m_Height);
  cairo_clip(cairo);
  cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cairo);
  cairo_restore(cairo);
  if (list->status == 0) {
    for (int i = 0; i < list->num_rectangles; ++i) {
      const cairo_rectangle_t& r = list->rectangles[i];
      m_Clip.emplace_back(static_cast<int>(r.x + offsetX), static_cast<int>(r.y + offsetY), static_cast<int>(r.width),
                          static_cast<int>(r.height));
    }
    m_Surface = surface;
    m_Data = data;
  }
  cairo_rectangle_list_destroy(list);
}

bool DirectTarget::Holds(int left, int top, int right, int bottom) const {
  if (left < 0 || top < 0 || right > m_Width || bottom > m_Height) return false;
  const wxRect box(left, top, right - left, bottom - top);
  return std::any_of(m_Clip.begin(), m_Clip.end(), [&box](const wxRect& r) { return r.Contains(box); });
}

// ---- the paint

DirectPaint::DirectPaint(wxDC& dc) : m_Outer(g_Open) {
  wxGraphicsContext* gc = dc.GetGraphicsContext();
  if (gc && gc->GetRenderer() == wxGraphicsRenderer::GetCairoRenderer()) {
    auto target = std::make_unique<DirectTarget>(static_cast<cairo_t*>(gc->GetNativeContext()));
    if (target->Usable()) m_Target = target.release();
  }
  g_Open = this;
}

DirectPaint::~DirectPaint() {
  g_Open = m_Outer;
  delete m_Target;
}

const DirectTarget* DirectPaint::For(void* cairo) {
  for (const DirectPaint* paint = g_Open; paint; paint = paint->m_Outer) {
    if (paint->m_Target && paint->m_Target->Context() == cairo) return paint->m_Target;
  }
  return nullptr;
}

// ---- kept shapes

KeptCoverage& KeptCoverage::Shared() {
  static KeptCoverage* shared = new KeptCoverage();
  return *shared;
}

bool KeptCoverage::Rect(const DirectTarget& target, const ShapeStyle& style, int x, int y, int w, int h,
                        const double (&rgb)[3]) {
  Shape& shape = m_Shape;
  shape.rect = true;
  shape.originX = std::min(x, x + w);
  shape.originY = std::min(y, y + h);
  shape.minX = x - shape.originX;  // where the rectangle starts, relative
  shape.minY = y - shape.originY;
  shape.w = w;
  shape.h = h;
  shape.maxX = std::max(shape.minX, shape.minX + w);
  shape.maxY = std::max(shape.minY, shape.minY + h);
  shape.path.clear();
  return Paint(target, style, shape, rgb);
}

bool KeptCoverage::Path(const DirectTarget& target, const ShapeStyle& style, const cairo_path_t& path,
                        const double (&rgb)[3]) {
  Shape& shape = m_Shape;
  shape.rect = false;
  shape.path.assign(path.data, path.data + path.num_data);
  for (int i = 0; i < path.num_data; i += path.data[i].header.length) {
    // Only the header's own numbers, for the key: the rest of its element
    // is whatever was there.
    cairo_path_data_t header;
    std::memset(&header, 0, sizeof header);
    header.header = path.data[i].header;
    shape.path[i] = header;
  }
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (int i = 0; i < path.num_data; i += path.data[i].header.length) {
    for (int p = 1; p < path.data[i].header.length; ++p) {
      const auto& point = path.data[i + p].point;
      minX = std::min(minX, point.x);
      minY = std::min(minY, point.y);
      maxX = std::max(maxX, point.x);
      maxY = std::max(maxY, point.y);
    }
  }
  if (!(minX >= -kFarthest && maxX <= kFarthest && minY >= -kFarthest && maxY <= kFarthest)) return false;
  // The points are cairo's fixed-point numbers, so moving them by whole
  // pixels is exact.
  shape.originX = static_cast<int>(std::floor(minX));
  shape.originY = static_cast<int>(std::floor(minY));
  for (int i = 0; i < path.num_data; i += path.data[i].header.length) {
    for (int p = 1; p < path.data[i].header.length; ++p) {
      auto& point = shape.path[i + p].point;
      point.x -= shape.originX;
      point.y -= shape.originY;
    }
  }
  shape.minX = minX - shape.originX;
  shape.minY = minY - shape.originY;
  shape.maxX = maxX - shape.originX;
  shape.maxY = maxY - shape.originY;
  return Paint(target, style, shape, rgb);
}

bool KeptCoverage::Paint(const DirectTarget& target, const ShapeStyle& style, Shape& shape, const double (&rgb)[3]) {
  cairo_t* cr = target.Context();
  // Drawing into a group of its own, or blending otherwise, is cairo's.
  if (cairo_get_group_target(cr) != target.Surface() || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER) return false;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || !Whole(m.x0) || !Whole(m.y0)) return false;
  if (std::abs(shape.originX) > kFarthest || std::abs(shape.originY) > kFarthest) return false;
  if (shape.maxX > kLargest || shape.maxY > kLargest) return false;
  const int baseX = shape.originX + static_cast<int>(m.x0) + target.OffsetX();
  const int baseY = shape.originY + static_cast<int>(m.y0) + target.OffsetY();
  // cairo cuts a drawing that reaches out of the image or the clipping, and
  // shades what it keeps of it a little otherwise: only drawings well
  // inside are taken.
  const double reach = (style.stroke ? style.lineWidth : 0) + std::fabs(style.offset) + 2;
  if (!target.Holds(baseX + static_cast<int>(std::floor(shape.minX - reach)),
                    baseY + static_cast<int>(std::floor(shape.minY - reach)),
                    baseX + static_cast<int>(std::ceil(shape.maxX + reach)),
                    baseY + static_cast<int>(std::ceil(shape.maxY + reach)))) {
    return false;
  }

  const double tolerance = cairo_get_tolerance(cr);
  const cairo_antialias_t antialias = cairo_get_antialias(cr);
  // The key: everything the coverage depends on, in one block of numbers
  // (padding zeroed), then the path's own.
  struct Head {
    double lineWidth, offset, tolerance, minX, minY;
    int stroke, cap, join, fillRule, antialias, rect, w, h;
  } head;
  std::memset(&head, 0, sizeof head);
  head.stroke = style.stroke;
  if (style.stroke) {
    head.lineWidth = style.lineWidth;
    head.cap = style.cap;
    head.join = style.join;
  } else {
    head.fillRule = style.fillRule;
  }
  head.offset = style.offset;
  head.tolerance = tolerance;
  head.antialias = antialias;
  head.rect = shape.rect;
  if (shape.rect) {
    head.minX = shape.minX;
    head.minY = shape.minY;
    head.w = shape.w;
    head.h = shape.h;
  }
  std::string& key = m_Key;
  key.assign(reinterpret_cast<const char*>(&head), sizeof head);
  if (!shape.rect) {
    key.append(reinterpret_cast<const char*>(shape.path.data()), shape.path.size() * sizeof(cairo_path_data_t));
  }
  auto found = m_Entries.find(key);
  if (found == m_Entries.end()) {
    // A shape seen once may never come back (a cable's curve): cairo draws
    // it, and only its key's hash is noted; it is kept when it does come
    // back.
    if (m_Seen.size() >= kMaxSeen) m_Seen.clear();
    if (m_Seen.insert(std::hash<std::string>()(key)).second) return false;
    if (m_SpanCount >= kMaxSpans) {
      m_Entries.clear();
      m_SpanCount = 0;
    }
    found = m_Entries.emplace(key, Entry()).first;
    Keep(found->second, style, shape, tolerance, antialias);
    m_SpanCount += found->second.spans.size() + 1;
  }
  const Entry& entry = found->second;

  cairo_surface_t* surface = target.Surface();
  cairo_surface_flush(surface);
  const uint32_t pixel = OpaquePixel(rgb);
  unsigned char* data = target.Data();
  const int stride = target.Stride();
  for (const Span& span : entry.spans) {
    uint32_t* d = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(baseY + span.y) * stride) + baseX + span.x;
    if (span.coverage == 0xff) {
      std::fill(d, d + span.length, pixel);
    } else {
      for (int i = 0; i < span.length; ++i) d[i] = Lerp(pixel, span.coverage, d[i]);
    }
  }
  if (!entry.spans.empty()) {
    cairo_surface_mark_dirty_rectangle(surface, baseX + entry.left - target.OffsetX(),
                                       baseY + entry.top - target.OffsetY(), entry.right - entry.left,
                                       entry.bottom - entry.top);
  }
  return true;
}

void KeptCoverage::Keep(Entry& entry, const ShapeStyle& style, const Shape& shape, double tolerance, cairo_antialias_t antialias) {
  // The shape drawn by cairo, as on the image but moved by whole pixels,
  // into a mask of its coverage.
  const int margin = static_cast<int>(std::ceil(style.lineWidth)) + 4;
  const int width = static_cast<int>(std::ceil(shape.maxX)) + 2 * margin + 1;
  const int height = static_cast<int>(std::ceil(shape.maxY)) + 2 * margin + 1;
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* cr = cairo_create(mask);
  cairo_translate(cr, margin, margin);
  if (style.offset != 0) cairo_translate(cr, style.offset, style.offset);
  cairo_set_tolerance(cr, tolerance);
  cairo_set_antialias(cr, antialias);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  if (shape.rect) {
    cairo_rectangle(cr, shape.minX, shape.minY, shape.w, shape.h);
  } else {
    cairo_path_t path{CAIRO_STATUS_SUCCESS, const_cast<cairo_path_data_t*>(shape.path.data()), static_cast<int>(shape.path.size())};
    cairo_append_path(cr, &path);
  }
  if (style.stroke) {
    cairo_set_line_width(cr, style.lineWidth);
    cairo_set_line_cap(cr, style.cap);
    cairo_set_line_join(cr, style.join);
    cairo_stroke(cr);
  } else {
    cairo_set_fill_rule(cr, style.fillRule);
    cairo_fill(cr);
  }
  cairo_surface_flush(mask);
  const unsigned char* data = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  entry.spans.clear();
  entry.left = entry.top = INT32_MAX;
  entry.right = entry.bottom = INT32_MIN;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = data + static_cast<ptrdiff_t>(y) * stride;
    for (int x = 0; x < width;) {
      const uint8_t coverage = row[x];
      int end = x + 1;
      while (end < width && row[end] == coverage) ++end;
      if (coverage) {
        entry.spans.push_back(Span{static_cast<int16_t>(x - margin), static_cast<int16_t>(y - margin),
                                   static_cast<uint16_t>(end - x), coverage});
        entry.left = std::min(entry.left, x - margin);
        entry.right = std::max(entry.right, end - margin);
        entry.top = std::min(entry.top, y - margin);
        entry.bottom = std::max(entry.bottom, y + 1 - margin);
      }
      x = end;
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(mask);
}

}  // namespace WorkspaceView
