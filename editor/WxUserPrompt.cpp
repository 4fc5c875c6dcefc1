#include "editor/WxUserPrompt.h"

#include <wx/msgdlg.h>

#include "engine/WideText.h"

void WxUserPrompt::ShowMessage(const std::string& text, const std::string& caption) {
  wxMessageBox(ToWide(text), ToWide(caption), wxOK | wxCENTRE, nullptr);
}

bool WxUserPrompt::AskOkCancel(const std::string& question, const std::string& caption) {
  return AskQuestion(nullptr, question, caption);
}

bool AskQuestion(wxWindow* parent, const std::string& question, const std::string& caption) {
  wxMessageDialog dialog(parent, ToWide(question), ToWide(caption), wxOK | wxCANCEL | wxCENTRE | wxICON_QUESTION);
  return dialog.ShowModal() == wxID_OK;
}
