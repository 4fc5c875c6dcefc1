#include "editor/PageColumns.h"

#include <algorithm>
#include <wx/propgrid/propgrid.h>

namespace {

// The labels' column as wide as its widest label, as the page measures it.
int LabelsColumn(wxPropertyGrid* page) {
  int widest = 0;
  for (wxPropertyGridIterator it = page->GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); ++it) {
    widest = std::max(widest, page->GetState()->GetColumnFullWidth(*it, 0));
  }
  return page->GetMarginWidth() + widest;
}

// The room the widest entry of any choice on the page needs: its text, the
// margins the page leaves beside a value, and the drop button, which is as
// wide as a row is high.
int WidestChoice(wxPropertyGrid* page) {
  int widest = 0;
  for (wxPropertyGridIterator it = page->GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); ++it) {
    const wxPGChoices& choices = (*it)->GetChoices();
    if (!choices.IsOk()) continue;
    for (unsigned i = 0; i < choices.GetCount(); ++i) {
      widest = std::max(widest, page->GetTextExtent(choices.GetLabel(i)).x);
    }
  }
  return widest > 0 ? widest + 2 * wxPG_XBEFORETEXT + page->GetRowHeight() : 0;
}

// The labels' column ends at `splitter`; the values' column takes the rest of
// the window or the room its widest choice needs (and the least the toolkit
// gives a column), whichever is wider.
void FitColumns(wxPropertyGrid* page, int splitter) {
  const int needed = splitter + std::max(WidestChoice(page), page->GetState()->GetColumnMinWidth(1));
  // The toolkit widens the values' column with the page, but never narrows
  // it back: the page is first as wide as the window.
  page->SetVirtualWidth(-1);
  if (needed > page->GetClientSize().x) page->SetVirtualWidth(needed);
  page->SetSplitterPosition(splitter);
}

}  // namespace

void FitPageColumns(wxPropertyGrid* page) { FitColumns(page, LabelsColumn(page)); }

void KeepValuesRoom(wxPropertyGrid* page) {
  page->Bind(wxEVT_SIZE, [page](wxSizeEvent& event) {
    // Before the page's own handler, which lays the columns and the scroll
    // bars out for the width set here.
    FitColumns(page, page->GetSplitterPosition());
    event.Skip();
  });
  // The user moved the labels' column's edge: the values keep their room.
  page->Bind(wxEVT_PG_COL_END_DRAG, [page](wxPropertyGridEvent& event) {
    event.Skip();
    FitColumns(page, page->GetSplitterPosition());
  });
}
