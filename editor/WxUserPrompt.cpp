#include "editor/WxUserPrompt.h"

#include <algorithm>
#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include "engine/WideText.h"

// After the toolkit's headers, whose declarations of GTK's types it matches.
#include <gtk/gtk.h>

namespace {

// The least size GTK lays `control` out in. wx puts its own size request on
// the widget, which GTK reports in place of a larger minimum of its own;
// lifting the request for the question also makes GTK measure afresh.
wxSize ToolkitMinimum(wxWindow* control) {
  GtkWidget* widget = control->GetHandle();
  if (!widget) return wxDefaultSize;
  int requestedWidth = -1, requestedHeight = -1;
  gtk_widget_get_size_request(widget, &requestedWidth, &requestedHeight);
  gtk_widget_set_size_request(widget, -1, -1);
  wxSize least;
  gtk_widget_get_preferred_width(widget, &least.x, nullptr);
  gtk_widget_get_preferred_height(widget, &least.y, nullptr);
  gtk_widget_set_size_request(widget, requestedWidth, requestedHeight);
  return least;
}

// wx sizes the dialog's list for three rows of text, while GTK's list, whose
// vertical scroll bar is always shown, needs the scroll bar's whole height
// plus the header row its tree view keeps above it even when hidden. Given
// less, GTK fails an assertion on the scroll bar at the dialog's first
// allocation, so the list gets GTK's minimum and the dialog is fitted again.
class ChoiceDialog : public wxSingleChoiceDialog {
 public:
  ChoiceDialog(wxWindow* parent, const wxString& message, const wxString& caption, const wxArrayString& choices)
      : wxSingleChoiceDialog(parent, message, caption, choices, nullptr, wxCHOICEDLG_STYLE) {
    const wxSize least = ToolkitMinimum(m_listbox);
    const wxSize size = m_listbox->GetSize();
    if (least.x <= size.x && least.y <= size.y) return;
    m_listbox->SetMinSize(wxSize(std::max(least.x, size.x), std::max(least.y, size.y)));
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
  }
};

}  // namespace

void WxUserPrompt::ShowMessage(const std::string& text, const std::string& caption) {
  ShowMessageBox(nullptr, text, caption);
}

bool WxUserPrompt::AskOkCancel(const std::string& question, const std::string& caption) {
  return AskQuestion(nullptr, question, caption);
}

void ShowMessageBox(wxWindow* parent, const std::string& text, const std::string& caption) {
  wxMessageDialog box(parent, ToWide(text), ToWide(caption), wxOK | wxCENTRE);
  // On GTK the toolkit leaves the title empty when the caption is its own
  // default one ("Message"), so the window manager shows a bare title bar.
  // The native box exists only once its modal loop runs: the title is set
  // from there.
  if (wxTheApp) {
    wxWeakRef<wxMessageDialog> shown(&box);
    const wxString title = ToWide(caption);
    wxTheApp->CallAfter([shown, title] {
      if (shown && shown->GetHandle()) gtk_window_set_title(GTK_WINDOW(shown->GetHandle()), title.utf8_str());
    });
  }
  box.ShowModal();
}

bool AskQuestion(wxWindow* parent, const std::string& question, const std::string& caption) {
  wxMessageDialog dialog(parent, ToWide(question), ToWide(caption), wxOK | wxCANCEL | wxCENTRE | wxICON_QUESTION);
  return dialog.ShowModal() == wxID_OK;
}

int ChooseFromList(wxWindow* parent, const std::string& message, const std::string& caption,
                   const std::vector<std::string>& choices) {
  wxArrayString names;
  for (const std::string& choice : choices) names.Add(ToWide(choice));
  ChoiceDialog dialog(parent, ToWide(message), ToWide(caption), names);
  dialog.SetSelection(0);
  if (dialog.ShowModal() != wxID_OK) return -1;
  const int chosen = dialog.GetSelection();
  return chosen >= 0 && chosen < static_cast<int>(choices.size()) ? chosen : -1;
}
