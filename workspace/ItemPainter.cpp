/*
 * Draws the workspace items through a wxDC or, where the device has a cairo context, straight into
 * that context, and also bounds text sizes for culling. TextBounds measures each point size once
 * on a small memory DC. TextLayouts caches one pango layout and measured extent per (font, text)
 * and drops them all when the target's matrix or font options change. A DcSink is built per Draw
 * call: Pen and Brush store cairo-ready state, and each shape first calls Ready, then builds its
 * path in the shared PathContext. DrawPath copies that path and fills and strokes it, either
 * through KeptCoverage or with plain cairo calls. Once Leave hands over to the device, every later
 * call of that sink goes through the wxDC.
 */
#include "workspace/ItemPainter.h"

#include <cmath>
#include <functional>
#include <pango/pangocairo.h>
#include <string_view>
#include <wx/dcmemory.h>
#include <wx/fontutil.h>

#include "workspace/KeptCoverage.h"
#include "workspace/WorkspaceItem.h"

namespace WorkspaceView {

// Keyed by the pointer, not the characters, so two literals with equal text get separate entries.
// The returned reference stays valid because unordered_map elements do not move when the map
// rehashes.
const wxString& FixedLabel(const char* label) {
  static std::unordered_map<const char*, wxString> converted;
  auto found = converted.find(label);
  if (found == converted.end()) found = converted.emplace(label, wxString(label)).first;
  return found->second;
}

TextBounds::TextBounds() : m_Font(NodeFont()) {}
TextBounds::~TextBounds() = default;

// On the first miss the 8 x 8 bitmap and memory DC are created, then kept for later sizes. "Ag|"
// gives a height covering ascender and descender. The widest advance is taken over ' ' to '~'. The
// returned reference stays valid across later insertions.
const TextBounds::Metrics& TextBounds::MetricsFor(int points) {
  auto found = m_Metrics.find(points);
  if (found != m_Metrics.end()) return found->second;
  if (!m_Dc) {
    m_Bitmap = wxBitmap(8, 8);
    m_Dc = std::make_unique<wxMemoryDC>(m_Bitmap);
  }
  m_Font.SetPointSize(points);
  m_Dc->SetFont(m_Font);
  Metrics metrics;
  metrics.lineHeight = m_Dc->GetTextExtent("Ag|").y;
  for (char c = ' '; c <= '~'; ++c) {
    metrics.maxAdvance = std::max(metrics.maxAdvance, m_Dc->GetTextExtent(wxString(c)).x);
  }
  return m_Metrics.emplace(points, metrics).first->second;
}

// Widths of all lines are summed rather than maximised, so the result overestimates on purpose.
// For example, "ab\ncd" with maxAdvance 10 and lineHeight 16 gives (40, 32). Empty text gives (0,
// lineHeight).
wxSize TextBounds::Bound(const wxString& text, int points) {
  const Metrics& m = MetricsFor(points);
  int width = 0;
  int lines = 1;
  for (wxUniChar c : text) {
    const wxUint32 code = c.GetValue();
    if (code == '\n') {
      ++lines;
    } else if (code >= 0x20 && code < 0x7F) {
      width += m.maxAdvance;
    } else if (code < 0x20) {
      width += 8 * m.maxAdvance;  // a tab stop at most
    } else {
      width += 2 * m.lineHeight;
    }
  }
  return wxSize(width, lines * m.lineHeight);
}

// For example, lineHeight 16 gives 16 / 2 + 2 = 10 pixels of slack on each side.
int TextBounds::Slack(int points) { return MetricsFor(points).lineHeight / 2 + 2; }

// ---- text layouts

namespace {

// Enough for the texts of a large flow at a few zooms; past it, everything is
// laid out afresh.
constexpr size_t kMaxLayouts = 20000;

const PangoFontDescription* Description(const wxFont& font) { return font.GetNativeFontInfo()->description; }

// Different texts may share a hash; Find settles collisions by comparing the text and the
// description within the bucket.
size_t Hash(const PangoFontDescription* description, const wxString& text) {
  const size_t textHash = std::hash<std::wstring_view>()(std::wstring_view(text.wc_str(), text.length()));
  return textHash * 31 + pango_font_description_hash(description);
}

}  // namespace

// Owns a copy of the font description and the layout, released in the destructor. An extent of -1
// means "not measured yet", and the layout stays null until the first Draw.
struct TextLayouts::Entry {
  PangoFontDescription* description = nullptr;
  wxString text;
  PangoLayout* layout = nullptr;
  wxSize extent{-1, -1};

  ~Entry() {
    if (layout) g_object_unref(layout);
    if (description) pango_font_description_free(description);
  }
};

// Allocated and never deleted, so the destructor's unrefs do not run at program exit.
TextLayouts& TextLayouts::Shared() {
  static TextLayouts* shared = new TextLayouts();  // lives as long as the toolkit's fonts
  return *shared;
}

TextLayouts::~TextLayouts() {
  Clear();
  if (m_Context) g_object_unref(m_Context);
}

// Destroying the entries unrefs their layouts; m_Count restarts so Find can fill up to kMaxLayouts
// again.
void TextLayouts::Clear() {
  m_Entries.clear();
  m_Count = 0;
}

void TextLayouts::Follow(void* cairo) {
  // What a layout depends on besides its font and text: the scale and turn
  // of the context (not its translation) and the font options of the
  // context and of its target.
  cairo_t* cr = static_cast<cairo_t*>(cairo);
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_surface_get_font_options(cairo_get_target(cr), options);
  const unsigned long surfaceOptions = cairo_font_options_hash(options);
  cairo_get_font_options(cr, options);
  const Target target{matrix.xx, matrix.yx, matrix.xy, matrix.yy, surfaceOptions, cairo_font_options_hash(options)};
  cairo_font_options_destroy(options);
  // A changed target keeps the same pango context object, updated in place, but every layout made
  // under the old settings is dropped.
  if (m_Context && target == m_Target) return;
  if (m_Context) {
    pango_cairo_update_context(cr, static_cast<PangoContext*>(m_Context));
  } else {
    m_Context = pango_cairo_create_context(cr);
  }
  Clear();
  m_Target = target;
}

// m_Entries[...] creates an empty bucket on a miss.
TextLayouts::Entry& TextLayouts::Find(const wxFont& font, const wxString& text) {
  const PangoFontDescription* description = Description(font);
  std::vector<std::unique_ptr<Entry>>& bucket = m_Entries[Hash(description, text)];
  for (const std::unique_ptr<Entry>& entry : bucket) {
    if (entry->text == text && pango_font_description_equal(entry->description, description)) return *entry;
  }
  // Clear destroys the map that holds `bucket`, so the lookup starts over; with m_Count now 0 the
  // second call always inserts.
  if (m_Count >= kMaxLayouts) {
    Clear();
    return Find(font, text);
  }
  auto entry = std::make_unique<Entry>();
  entry->description = pango_font_description_copy(description);
  entry->text = text;
  ++m_Count;
  bucket.push_back(std::move(entry));
  return *bucket.back();
}

// Measured once per entry through the device; a zero width is a valid cached result because only a
// negative x means unmeasured.
wxSize TextLayouts::Extent(wxDC& dc, const wxFont& font, const wxString& text) {
  Entry& entry = Find(font, text);
  if (entry.extent.x < 0) {
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(text, &w, &h, nullptr, nullptr, &font);
    entry.extent = wxSize(w, h);
  }
  return entry.extent;
}

void TextLayouts::Draw(void* cairo, const wxFont& font, const wxString& text, const wxColour& colour, int x, int y) {
  // Without a context from an earlier Follow there is nothing to build a layout in, so nothing is
  // drawn.
  if (text.empty() || !m_Context) return;
  Entry& entry = Find(font, text);
  if (!entry.layout) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    entry.layout = pango_layout_new(static_cast<PangoContext*>(m_Context));
    pango_layout_set_font_description(entry.layout, entry.description);
    pango_layout_set_text(entry.layout, utf8.data(), static_cast<int>(utf8.length()));
    // Adds the font's own pango attributes, such as underline, to the layout, which the
    // description alone does not carry.
    font.GTKSetPangoAttrs(entry.layout);
  }
  cairo_t* cr = static_cast<cairo_t*>(cairo);
  cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                        colour.Alpha() / 255.0);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, entry.layout);
}

// ---- the device sink

namespace {

// Read only when a DcSink is constructed, so a change affects only sinks made afterwards.
bool g_DrawDirectly = true;

// The toolkit builds each path in a context of its own (identity matrix, on
// a 1 x 1 picture) and copies it into the device's: one such context serves
// every path here, with the same numbers as a result.
// `fresh` empties it for a new path.
cairo_t* PathContext(bool fresh) {
  // cairo_create takes its own reference to the surface, so dropping ours at once leaves the
  // surface alive as long as the context.
  static cairo_t* context = [] {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_surface_destroy(surface);
    return cr;
  }();
  // Shapes pass true before building a path; DrawPath passes false to copy the path just built.
  if (fresh) cairo_new_path(context);
  return context;
}

// Half a device pixel, so that odd-width lines cover whole pixels; undone
// after the one drawing, as the toolkit does.
class PixelOffset {
 public:
  // Only a positive offset translates, and the destructor undoes exactly that, so the context's
  // matrix is unchanged after the block.
  PixelOffset(cairo_t* cr, double offset) : m_Cairo(cr), m_Offset(offset) {
    if (m_Offset > 0) cairo_translate(cr, m_Offset, m_Offset);
  }
  ~PixelOffset() {
    if (m_Offset > 0) cairo_translate(m_Cairo, -m_Offset, -m_Offset);
  }

 private:
  cairo_t* m_Cairo;
  double m_Offset;
};

cairo_line_cap_t CairoCap(wxPenCap cap) {
  switch (cap) {
    case wxCAP_ROUND: return CAIRO_LINE_CAP_ROUND;
    case wxCAP_PROJECTING: return CAIRO_LINE_CAP_SQUARE;
    default: return CAIRO_LINE_CAP_BUTT;
  }
}

// Every other join, wxJOIN_MITER included, maps to a miter join, which KeepsStroke then refuses.
cairo_line_join_t CairoJoin(wxPenJoin join) {
  switch (join) {
    case wxJOIN_BEVEL: return CAIRO_LINE_JOIN_BEVEL;
    case wxJOIN_ROUND: return CAIRO_LINE_JOIN_ROUND;
    default: return CAIRO_LINE_JOIN_MITER;
  }
}

}  // namespace

void DcSink::DrawDirectly(bool direct) { g_DrawDirectly = direct; }

// m_Cairo is set even when the logical function is not wxCOPY: texts still go to cairo while
// shapes go to the device. m_Target is asked for only when shapes go direct.
DcSink::DcSink(wxDC& dc) : m_Dc(dc), m_TextColour(dc.GetTextForeground()) {
  if (!g_DrawDirectly) return;
  wxGraphicsContext* gc = dc.GetGraphicsContext();
  if (!gc || gc->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer()) return;
  m_Cairo = gc->GetNativeContext();
  m_Direct = dc.GetLogicalFunction() == wxCOPY;
  m_OffsetEnabled = gc->OffsetEnabled();
  m_ContentScale = gc->GetContentScaleFactor();
  if (m_Direct) m_Target = DirectPaint::For(m_Cairo);
}

void DcSink::Pen(const wxColour& colour, int width, wxPenStyle style) {
  if (!m_Direct) {
    m_Dc.SetPen(wxPen(colour, width, style));
    return;
  }
  // The stroke gets round ends and joins, the same values the Stroke fields start with.
  if (!SetStroke(colour, width, style, wxCAP_ROUND, wxJOIN_ROUND)) {
    // A pattern or dashes of the pen's own: the device draws the rest.
    Leave();
    m_Dc.SetPen(wxPen(colour, width, style));
  }
}

// The dot pattern follows the width: width 3 gives {3, 5} and width 0 gives {1, 3}. It lives
// inside m_Pen, so the dashes pointer stays valid as long as the sink does. Unhandled styles
// return before any state changes.
bool DcSink::SetStroke(const wxColour& colour, int width, wxPenStyle style, wxPenCap cap, wxPenJoin join) {
  static const double kShortDash[] = {9.0, 6.0};
  static const double kLongDash[] = {19.0, 9.0};
  static const double kDotDash[] = {9.0, 6.0, 3.0, 3.0};
  Stroke& p = m_Pen;
  auto dashes = [&p](const double* lengths, int count) {
    p.dashes = lengths;
    p.dashCount = count;
  };
  switch (style) {
    case wxPENSTYLE_SOLID:
    case wxPENSTYLE_TRANSPARENT: dashes(nullptr, 0); break;
    case wxPENSTYLE_DOT:
      p.dotted[0] = width < 1 ? 1.0 : width;
      p.dotted[1] = p.dotted[0] + 2.0;
      dashes(p.dotted, 2);
      break;
    case wxPENSTYLE_LONG_DASH: dashes(kLongDash, 2); break;
    case wxPENSTYLE_SHORT_DASH: dashes(kShortDash, 2); break;
    case wxPENSTYLE_DOT_DASH: dashes(kDotDash, 4); break;
    default: return false;
  }
  m_HavePen = true;
  p.style = style;
  p.none = style == wxPENSTYLE_TRANSPARENT;
  // Only a visible pen with a width above 0 shrinks rectangles; a width-0 hairline does not.
  p.shrinks = !p.none && width > 0;
  SetPaint(p, colour);
  p.width = width;
  p.cap = cap;
  p.join = join;
  return true;
}

// An invalid colour becomes all zeros, alpha included, so it paints nothing. The wxColour is kept
// so that Leave can rebuild the device pen or brush.
void DcSink::SetPaint(Paint& paint, const wxColour& colour) {
  paint.colour = colour;
  if (colour.IsOk()) {
    paint.rgb[0] = colour.Red() / 255.0;
    paint.rgb[1] = colour.Green() / 255.0;
    paint.rgb[2] = colour.Blue() / 255.0;
    paint.alpha = colour.Alpha() / 255.0;
  } else {
    paint.rgb[0] = paint.rgb[1] = paint.rgb[2] = paint.alpha = 0;
  }
}

void DcSink::Brush(const wxColour& colour) {
  if (!m_Direct) {
    m_Dc.SetBrush(wxBrush(colour));
    return;
  }
  m_HaveBrush = true;
  m_Brush.none = false;
  SetPaint(m_Brush, colour);
}

// Lazily imports the device's pen and brush, on the first shape only, where the item set none. A
// pen or brush that cairo cannot take ends direct drawing for the rest of the sink's life.
bool DcSink::Ready() {
  if (!m_Direct) return false;
  if (!m_HavePen) {
    const wxPen& pen = m_Dc.GetPen();
    if (!pen.IsOk()) {
      m_HavePen = true;
      m_Pen.none = true;
      m_Pen.shrinks = false;
    } else if (!SetStroke(pen.GetColour(), pen.GetWidth(), pen.GetStyle(), pen.GetCap(), pen.GetJoin())) {
      Leave();
      return false;
    }
  }
  if (!m_HaveBrush) {
    const wxBrush& brush = m_Dc.GetBrush();
    m_HaveBrush = true;
    m_Brush.none = !brush.IsOk() || brush.GetStyle() == wxBRUSHSTYLE_TRANSPARENT;
    if (!m_Brush.none) {
      if (brush.GetStyle() != wxBRUSHSTYLE_SOLID) {
        m_HaveBrush = false;  // the device's own brush stays
        Leave();
        return false;
      }
      SetPaint(m_Brush, brush.GetColour());
    }
  }
  return true;
}

// One-way: after this, m_Direct stays false and Ready always returns false. The pen and brush
// stored here are pushed to the device so its drawing matches.
void DcSink::Leave() {
  if (!m_Direct) return;
  m_Direct = false;
  if (m_HavePen) {
    wxPen pen(m_Pen.colour, static_cast<int>(m_Pen.width), m_Pen.style);
    pen.SetCap(m_Pen.cap);
    pen.SetJoin(m_Pen.join);
    m_Dc.SetPen(pen);
  }
  if (m_HaveBrush) m_Dc.SetBrush(m_Brush.none ? *wxTRANSPARENT_BRUSH : wxBrush(m_Brush.colour));
}

// Scale is device pixels per user unit. For width 1 at scale 1 the offset is 0.5; for width 1 at
// scale 2 it is 0, because fmod(2, 2) is not 1. For width 0 at scale 2 it is 0.25.
double DcSink::Offset() const {
  if (!m_OffsetEnabled || m_Pen.none) return 0;
  double x = m_ContentScale, y = x;
  cairo_user_to_device_distance(static_cast<cairo_t*>(m_Cairo), &x, &y);
  const double scale = std::min(std::fabs(x), std::fabs(y));
  // Lines of one device pixel always; others of an odd width, where the
  // scale is odd and whole.
  if (m_Pen.width > 0 && (std::fmod(scale, 2.0) != 1.0 || std::fmod(m_Pen.width, 2.0) != 1.0)) return 0;
  return 0.5 / scale;
}

// A width-0 pen is one device pixel wide: at scale 2 that is 0.5 user units.
double DcSink::LineWidth() const {
  if (m_Pen.width > 0) return m_Pen.width;
  double x = m_ContentScale, y = x;
  cairo_user_to_device_distance(static_cast<cairo_t*>(m_Cairo), &x, &y);
  return 1 / std::min(std::fabs(x), std::fabs(y));
}

void DcSink::ApplyPen() {
  cairo_t* cr = static_cast<cairo_t*>(m_Cairo);
  cairo_set_source_rgba(cr, m_Pen.rgb[0], m_Pen.rgb[1], m_Pen.rgb[2], m_Pen.alpha);
  cairo_set_line_width(cr, LineWidth());
  cairo_set_line_cap(cr, CairoCap(m_Pen.cap));
  cairo_set_line_join(cr, CairoJoin(m_Pen.join));
  // A null array with count 0 turns dashing off for solid and transparent pens.
  cairo_set_dash(cr, m_Pen.dashes, m_Pen.dashCount, 0);
}

bool DcSink::KeepsFill() const { return m_Target && m_Brush.alpha == 1.0; }

bool DcSink::KeepsStroke(ShapeStyle& style, double offset) const {
  // Ends and joins that reach no farther than half the line's width.
  if (!m_Target || m_Pen.alpha != 1.0 || m_Pen.dashCount) return false;
  if (m_Pen.cap == wxCAP_PROJECTING || m_Pen.join == wxJOIN_MITER) return false;
  style.stroke = true;
  style.lineWidth = LineWidth();
  style.cap = CairoCap(m_Pen.cap);
  style.join = CairoJoin(m_Pen.join);
  style.offset = offset;
  return true;
}

void DcSink::ApplyBrush() {
  cairo_set_source_rgba(static_cast<cairo_t*>(m_Cairo), m_Brush.rgb[0], m_Brush.rgb[1], m_Brush.rgb[2], m_Brush.alpha);
}

// The path is copied because cairo_fill clears the context's current path and the stroke needs it
// again. It is also copied because the shape was built in PathContext, not in the device's
// context.
void DcSink::DrawPath(bool fill, bool evenOdd) {
  fill = fill && !m_Brush.none;
  if (!fill && m_Pen.none) return;
  cairo_t* cr = static_cast<cairo_t*>(m_Cairo);
  cairo_path_t* path = cairo_copy_path(PathContext(false));
  const double offset = Offset();
  if (fill) {
    const cairo_fill_rule_t rule = evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
    ShapeStyle style;
    style.fillRule = rule;
    style.offset = offset;
    if (!KeepsFill() || !KeptCoverage::Shared().Path(*m_Target, style, *path, m_Brush.rgb)) {
      PixelOffset shift(cr, offset);
      cairo_append_path(cr, path);
      ApplyBrush();
      cairo_set_fill_rule(cr, rule);
      cairo_fill(cr);
    } else {
      // Keeps the context's fill rule in the same state whether or not cairo drew the fill.
      cairo_set_fill_rule(cr, rule);  // as drawing it would leave the context
    }
  }
  if (!m_Pen.none) {
    ShapeStyle style;
    if (!KeepsStroke(style, offset) || !KeptCoverage::Shared().Path(*m_Target, style, *path, m_Pen.rgb)) {
      PixelOffset shift(cr, offset);
      cairo_append_path(cr, path);
      ApplyPen();
      cairo_stroke(cr);
    }
  }
  cairo_path_destroy(path);
}

void DcSink::Rect(int x, int y, int w, int h) {
  if (!Ready()) {
    m_Dc.DrawRectangle(x, y, w, h);
    return;
  }
  // The device is handed nothing here either, so a zero-sized rectangle draws nothing on both
  // routes.
  if (w == 0 || h == 0) return;
  if (m_Pen.shrinks) {
    // The outline is one pixel larger than a raster device's.
    --w;
    --h;
  }
  cairo_t* cr = static_cast<cairo_t*>(m_Cairo);
  if (!m_Brush.none) {
    ShapeStyle style;
    style.fillRule = cairo_get_fill_rule(cr);
    // Unlike DrawPath, the fill is never shifted by the pixel offset; only the outline is.
    if (!KeepsFill() || !KeptCoverage::Shared().Rect(*m_Target, style, x, y, w, h, m_Brush.rgb)) {
      ApplyBrush();
      cairo_rectangle(cr, x, y, w, h);
      cairo_fill(cr);
    }
  }
  if (!m_Pen.none) {
    const double offset = Offset();
    ShapeStyle style;
    if (!KeepsStroke(style, offset) || !KeptCoverage::Shared().Rect(*m_Target, style, x, y, w, h, m_Pen.rgb)) {
      PixelOffset shift(cr, offset);
      ApplyPen();
      cairo_rectangle(cr, x, y, w, h);
      cairo_stroke(cr);
    }
  }
}

void DcSink::RoundedRect(int x, int y, int w, int h, double radius) {
  if (!Ready()) {
    m_Dc.DrawRoundedRectangle(x, y, w, h, radius);
    return;
  }
  // A negative radius is a fraction of the shorter side, taken before shrinking: -0.25 with w 40
  // and h 20 gives 5.
  if (radius < 0.0) radius = -radius * ((w < h) ? w : h);
  if (w == 0 || h == 0) return;
  if (m_Pen.shrinks) {
    --w;
    --h;
  }
  cairo_t* pc = PathContext(true);
  const double X = x, Y = y, W = w, H = h;
  if (radius == 0) {
    cairo_rectangle(pc, X, Y, W, H);
  } else {
    // Starts at the right middle, then four quarter arcs go through the bottom-right, bottom-left,
    // top-left and top-right corners (y grows downwards) before closing.
    cairo_move_to(pc, X + W, Y + H / 2);
    cairo_arc(pc, X + W - radius, Y + H - radius, radius, 0.0, M_PI / 2.0);
    cairo_arc(pc, X + radius, Y + H - radius, radius, M_PI / 2.0, M_PI);
    cairo_arc(pc, X + radius, Y + radius, radius, M_PI, 3.0 * M_PI / 2.0);
    cairo_arc(pc, X + W - radius, Y + radius, radius, 3.0 * M_PI / 2.0, 2.0 * M_PI);
    cairo_close_path(pc);
  }
  DrawPath(true, true);
}

void DcSink::Line(int x1, int y1, int x2, int y2) {
  if (!Ready()) {
    m_Dc.DrawLine(x1, y1, x2, y2);
    return;
  }
  if (m_Pen.none) return;
  cairo_t* pc = PathContext(true);
  cairo_move_to(pc, x1, y1);
  cairo_line_to(pc, x2, y2);
  DrawPath(false, false);
}

void DcSink::Ellipse(int x, int y, int w, int h) {
  if (!Ready()) {
    m_Dc.DrawEllipse(x, y, w, h);
    return;
  }
  if (w <= 0 || h <= 0) return;  // an empty path: nothing to fill or stroke
  cairo_t* pc = PathContext(true);
  double X = x, Y = y, W = w, H = h;
  cairo_move_to(pc, X + W, Y + H / 2.0);
  W /= 2.0;
  H /= 2.0;
  // The scale applies only while the arc is added, so the stored path is an ellipse in plain
  // coordinates and the later stroke width is not stretched.
  cairo_save(pc);
  cairo_translate(pc, X + W, Y + H);
  cairo_scale(pc, W, H);
  cairo_arc(pc, 0.0, 0.0, 1.0, 0.0, 2 * M_PI);
  cairo_restore(pc);
  cairo_close_path(pc);
  DrawPath(true, true);
}

// For points (0,0), (10,0), (10,10), (20,10) the pieces are a line to (5,0), a curve to (10,5), a
// curve to (15,10) and a line to (20,10). Each curve's controls lie 2/3 of the way from its ends
// towards the middle point.
void DcSink::Spline(const wxPoint (&points)[4]) {
  if (!Ready()) {
    m_Dc.DrawSpline(4, points);
    return;
  }
  if (m_Pen.none) return;
  // A line to the first middle, quadratic pieces through the middles (each
  // raised to a cubic from the path's current point), a line to the end.
  cairo_t* pc = PathContext(true);
  double x1 = points[0].x, y1 = points[0].y;
  double x2 = points[1].x, y2 = points[1].y;
  cairo_move_to(pc, x1, y1);
  cairo_line_to(pc, (x1 + x2) / 2.0, (y1 + y2) / 2.0);
  for (int i = 2; i < 4; ++i) {
    x1 = x2;
    y1 = y2;
    x2 = points[i].x;
    y2 = points[i].y;
    const double ex = (x1 + x2) / 2.0, ey = (y1 + y2) / 2.0;
    double sx = 0, sy = 0;
    cairo_get_current_point(pc, &sx, &sy);
    cairo_curve_to(pc, sx * (1 / 3.0) + x1 * (2 / 3.0), sy * (1 / 3.0) + y1 * (2 / 3.0),
                   x1 * (2 / 3.0) + ex * (1 / 3.0), y1 * (2 / 3.0) + ey * (1 / 3.0), ex, ey);
  }
  cairo_line_to(pc, x2, y2);
  DrawPath(false, false);
}

void DcSink::Polygon(const wxPoint (&points)[3]) {
  if (!Ready()) {
    m_Dc.DrawPolygon(3, points, 0, 0, wxODDEVEN_RULE);
    return;
  }
  cairo_t* pc = PathContext(true);
  cairo_move_to(pc, points[0].x, points[0].y);
  for (int i = 1; i < 3; ++i) cairo_line_to(pc, points[i].x, points[i].y);
  // The explicit line back closes the outline as the device's polygon does. Even-odd filling
  // matches the wxODDEVEN_RULE passed on the device route.
  if (points[2] != points[0]) cairo_line_to(pc, points[0].x, points[0].y);
  cairo_close_path(pc);
  DrawPath(true, true);
}

// Texts use cairo whenever the device has a context, even when shapes do not go direct. Follow
// runs once per sink.
void DcSink::Text(const wxString& text, int x, int y, const wxFont& font) {
  // A text of several lines, or on a solid background, is the device's own.
  if (m_Cairo && text.find('\n') == wxString::npos && m_Dc.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT) {
    Follow();
    TextLayouts::Shared().Draw(m_Cairo, font, text, m_TextColour, x, y);
    return;
  }
  // Font and TextColour skipped the device when a cairo context exists, so it has to be given both
  // here.
  if (m_Cairo) {
    m_Dc.SetFont(font);
    m_Dc.SetTextForeground(m_TextColour);
  }
  m_Dc.DrawText(text, x, y);
}

}  // namespace WorkspaceView
