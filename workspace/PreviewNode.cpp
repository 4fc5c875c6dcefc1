/*
 * Builds the resource browser's preview node and draws it through the sinks that
 * WORKSPACE_DRAW_THROUGH_SINKS supplies. Every node starts from one shared picture held by
 * TemplatePicture, which reads it again only when the file's absolute path, write time or size
 * differs from the last read, or when a filesystem query failed. Each constructor copies that
 * image and bitmap. Render lays out the frame, the caption box and the picture scaled to the zoom.
 * It hands the sink a callback that builds the scaled bitmap through ScaledPicture.
 */
#include "workspace/PreviewNode.h"

#include <filesystem>
#include <system_error>

#include "engine/RuntimeLayout.h"
#include "workspace/ItemPainter.h"
#include "workspace/WorkspaceHost.h"

namespace WorkspaceView {

namespace {

// Every preview shows the same picture: the browser makes a thousand at once.
// It is read once and shared (the toolkit's pictures share their data), and
// read again when the file, as the working folder names it now, changes.
struct SharedPicture {
  std::filesystem::path file;
  std::filesystem::file_time_type stamp;
  std::uintmax_t size = 0;
  wxImage picture;
  wxBitmap bitmap;
};

const SharedPicture& TemplatePicture() {
  static SharedPicture shared;
  std::error_code error;
  const std::filesystem::path file = std::filesystem::absolute(kPreviewTemplate, error);
  const auto stamp = std::filesystem::last_write_time(file, error);
  // When last_write_time has already failed, file_size is not asked and the size is taken as 0.
  const std::uintmax_t size = error ? 0 : std::filesystem::file_size(file, error);
  // Any error counts as a change, so a missing or unreadable file is loaded again on each
  // construction rather than cached.
  if (error || file != shared.file || stamp != shared.stamp || size != shared.size) {
    shared.picture = LoadPictureQuietly(kPreviewTemplate, wxBITMAP_TYPE_JPEG);
    shared.bitmap = shared.picture.IsOk() ? wxBitmap(shared.picture) : wxBitmap();
    // After an error the path is stored empty, so the next comparison against a real path misses
    // as well.
    shared.file = error ? std::filesystem::path() : file;
    shared.stamp = stamp;
    shared.size = size;
  }
  return shared;
}

}  // namespace

PreviewNode::PreviewNode(const wxRect& rect, int inputs, int outputs, const wxString& caption)
    : Node(rect, inputs, outputs, caption) {
  const SharedPicture& shared = TemplatePicture();
  m_Picture = shared.picture;
  m_Bitmap = shared.bitmap;
}

// Rescales only when the side changes: at zoom 0.5 the side is 128, and later paints at that zoom
// reuse m_Scaled.
const wxBitmap& PreviewNode::ScaledPicture(int side) {
  if (side != m_ScaledSide) {
    m_Scaled = wxBitmap(m_Picture.Scale(side, side, wxIMAGE_QUALITY_NORMAL));
    m_ScaledSide = side;
  }
  return m_Scaled;
}

template <class Sink>
void PreviewNode::Render(Sink& s, const ViewTransform& v) {
  const float z = v.m_Zoom;
  const float sx = static_cast<float>(v.ScreenX(static_cast<float>(m_Rect.x)));
  const float sy = static_cast<float>(v.ScreenY(static_cast<float>(m_Rect.y)));
  s.Font(m_Font, static_cast<int>(7 * z));
  const int tw = s.Measure(m_Caption, m_Font).x;
  const int x1 = static_cast<int>(sx + 5 * z);
  const int y1 = static_cast<int>(sy + 5 * z);
  s.Pen(m_Selected ? wxColour(100, 255, 100) : wxColour(255, 255, 255));
  s.Brush(wxColour(100, 100, 100));
  s.Rect(x1, static_cast<int>(y1 - 65 * z), static_cast<int>(300 * z), static_cast<int>(300 * z));
  // Written as a negation so that a NaN zoom also stops here; below this zoom only the outer frame
  // is drawn.
  if (!(z > 0.01f)) return;
  s.Pen(wxColour(0, 128, 255));
  s.Brush(wxColour(128, 128, 128));
  s.RoundedRect(static_cast<int>(sx + 7 * z), static_cast<int>(sy - 108 * z), tw, static_cast<int>(35 * z), 6 * z);
  s.Font(m_Font, static_cast<int>(6 * z));
  s.TextColour(wxColour(0, 255, 0));
  s.Text(m_Caption, static_cast<int>(x1 + 10 * z), static_cast<int>(y1 - 105 * z), m_Font);
  const int side = static_cast<int>(256 * z);
  // At zooms below 1/256 the side truncates to 0 and nothing is scaled.
  if (!m_Picture.IsOk() || side <= 0) return;  // a missing picture leaves its place empty
  s.Bitmap([&]() -> const wxBitmap& { return ScaledPicture(side); }, side, side, static_cast<int>(x1 + 22 * z),
           static_cast<int>(y1 - 39 * z));
}

WORKSPACE_DRAW_THROUGH_SINKS(PreviewNode)

}  // namespace WorkspaceView
