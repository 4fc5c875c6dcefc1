#include "workspace/ItemPainter.h"

#include <wx/dcmemory.h>

#include "workspace/WorkspaceItem.h"

namespace WorkspaceView {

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

}  // namespace WorkspaceView
