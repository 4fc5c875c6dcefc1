#include "workspace/ItemPainter.h"

#include <functional>
#include <string_view>
#include <wx/dcmemory.h>
#include <wx/fontutil.h>

#include "workspace/WorkspaceItem.h"

// The few cairo, pango and GObject calls used, declared here as the toolkit
// libraries export them.
extern "C" {
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_font_options cairo_font_options_t;
typedef struct _PangoContext PangoContext;
typedef struct {
  double xx, yx, xy, yy, x0, y0;
} cairo_matrix_t;
void cairo_get_matrix(cairo_t* cr, cairo_matrix_t* matrix);
cairo_surface_t* cairo_get_target(cairo_t* cr);
cairo_font_options_t* cairo_font_options_create(void);
void cairo_font_options_destroy(cairo_font_options_t* options);
void cairo_surface_get_font_options(cairo_surface_t* surface, cairo_font_options_t* options);
void cairo_get_font_options(cairo_t* cr, cairo_font_options_t* options);
unsigned long cairo_font_options_hash(const cairo_font_options_t* options);
void cairo_set_source_rgba(cairo_t* cr, double red, double green, double blue, double alpha);
void cairo_move_to(cairo_t* cr, double x, double y);
PangoContext* pango_cairo_create_context(cairo_t* cr);
void pango_cairo_update_context(cairo_t* cr, PangoContext* context);
void pango_cairo_show_layout(cairo_t* cr, PangoLayout* layout);
PangoLayout* pango_layout_new(PangoContext* context);
void pango_layout_set_font_description(PangoLayout* layout, const PangoFontDescription* description);
void pango_layout_set_text(PangoLayout* layout, const char* text, int length);
unsigned int pango_font_description_hash(const PangoFontDescription* description);
int pango_font_description_equal(const PangoFontDescription* a, const PangoFontDescription* b);
PangoFontDescription* pango_font_description_copy(const PangoFontDescription* description);
void pango_font_description_free(PangoFontDescription* description);
void g_object_unref(void* object);
}

namespace WorkspaceView {

const wxString& FixedLabel(const char* label) {
  static std::unordered_map<const char*, wxString> converted;
  auto found = converted.find(label);
  if (found == converted.end()) found = converted.emplace(label, wxString(label)).first;
  return found->second;
}

TextBounds::TextBounds() : m_Font(NodeFont()) {}
TextBounds::~TextBounds() = default;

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

int TextBounds::Slack(int points) { return MetricsFor(points).lineHeight / 2 + 2; }

// ---- text layouts

namespace {

// Enough for the texts of a large flow at a few zooms; past it, everything is
// laid out afresh.
constexpr size_t kMaxLayouts = 20000;

const PangoFontDescription* Description(const wxFont& font) { return font.GetNativeFontInfo()->description; }

size_t Hash(const PangoFontDescription* description, const wxString& text) {
  const size_t textHash = std::hash<std::wstring_view>()(std::wstring_view(text.wc_str(), text.length()));
  return textHash * 31 + pango_font_description_hash(description);
}

}  // namespace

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

TextLayouts& TextLayouts::Shared() {
  static TextLayouts* shared = new TextLayouts();  // lives as long as the toolkit's fonts
  return *shared;
}

TextLayouts::~TextLayouts() {
  Clear();
  if (m_Context) g_object_unref(m_Context);
}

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
  if (m_Context && target == m_Target) return;
  if (m_Context) {
    pango_cairo_update_context(cr, static_cast<PangoContext*>(m_Context));
  } else {
    m_Context = pango_cairo_create_context(cr);
  }
  Clear();
  m_Target = target;
}

TextLayouts::Entry& TextLayouts::Find(const wxFont& font, const wxString& text) {
  const PangoFontDescription* description = Description(font);
  std::vector<std::unique_ptr<Entry>>& bucket = m_Entries[Hash(description, text)];
  for (const std::unique_ptr<Entry>& entry : bucket) {
    if (entry->text == text && pango_font_description_equal(entry->description, description)) return *entry;
  }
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
  if (text.empty() || !m_Context) return;
  Entry& entry = Find(font, text);
  if (!entry.layout) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    entry.layout = pango_layout_new(static_cast<PangoContext*>(m_Context));
    pango_layout_set_font_description(entry.layout, entry.description);
    pango_layout_set_text(entry.layout, utf8.data(), static_cast<int>(utf8.length()));
    font.GTKSetPangoAttrs(entry.layout);
  }
  cairo_t* cr = static_cast<cairo_t*>(cairo);
  cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0, colour.Alpha() / 255.0);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, entry.layout);
}

DcSink::DcSink(wxDC& dc) : m_Dc(dc), m_TextColour(dc.GetTextForeground()) {
  wxGraphicsContext* gc = dc.GetGraphicsContext();
  if (gc && gc->GetRenderer() == wxGraphicsRenderer::GetCairoRenderer()) m_Cairo = gc->GetNativeContext();
}

void DcSink::Text(const wxString& text, int x, int y, const wxFont& font) {
  // A text of several lines, or on a solid background, is the device's own.
  if (m_Cairo && text.find('\n') == wxString::npos && m_Dc.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT) {
    Follow();
    TextLayouts::Shared().Draw(m_Cairo, font, text, m_TextColour, x, y);
    return;
  }
  if (m_Cairo) {
    m_Dc.SetFont(font);
    m_Dc.SetTextForeground(m_TextColour);
  }
  m_Dc.DrawText(text, x, y);
}

}  // namespace WorkspaceView
