#include "editor/PropertyEditors.h"

#include <algorithm>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/spinbutt.h>

namespace {

// wx's spin editor puts GTK's spin button into the row at the row's height
// and gives the text beside it the width the button leaves. The spin button
// does not shrink below its theme's least height (34 pixels against rows of
// 22 with the default theme), which GTK warns about at every measure, and
// wxPropertyGrid keeps its rows well below that whatever the spacing asked.
// A value column narrower than the button would give the text a negative
// width, which GTK refuses with a critical. So the editor lies over its row
// at the least size GTK allows: as tall as the button needs, centred on the
// row, and, where the column is narrow, reaching left over the labels rather
// than past the grid's edge. A page wider than its window (it scrolls
// sideways) has the editor in the part of the row in view.
class FittedSpinEditor : public wxPGSpinCtrlEditor {
 public:
  wxPGWindowList CreateControls(wxPropertyGrid* grid, wxPGProperty* property, const wxPoint& pos,
                                const wxSize& size) const override {
    const wxSize button = SpinButtonLeastSize(grid);
    const int height = std::max(size.y, button.y);
    const int right = std::min(pos.x + size.x, grid->GetClientSize().x);
    const int width = std::max(right - pos.x, button.x + 1 + kLeastTextChars * grid->GetCharWidth());
    const wxPoint at(right - width, pos.y - (height - size.y) / 2);
    return wxPGSpinCtrlEditor::CreateControls(grid, property, at, wxSize(width, height));
  }

 private:
  static constexpr int kLeastTextChars = 4;

  // The size GTK's theme gives a spin button like the editor's own.
  static wxSize SpinButtonLeastSize(wxPropertyGrid* grid) {
    auto* probe = new wxSpinButton(grid->GetPanel(), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    const wxSize least = probe->GetBestSize();
    probe->Destroy();
    return least;
  }
};

}  // namespace

void RegisterPropertyEditors() {
  wxPropertyGrid::RegisterAdditionalEditors();
  if (dynamic_cast<FittedSpinEditor*>(wxPGEditor_SpinCtrl)) return;
  // The property grid owns the editors registered with it.
  wxPGEditor_SpinCtrl = wxPropertyGrid::RegisterEditorClass(new FittedSpinEditor());
}
