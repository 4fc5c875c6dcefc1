#include "editor/WxUserPrompt.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/weakref.h>

#include "engine/WideText.h"

// After the toolkit's headers, whose declarations of GTK's types it matches.
#include <gtk/gtk.h>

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
