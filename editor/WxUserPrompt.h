#pragma once
#include <string>
#include <vector>

#include "engine/UserPrompt.h"

class wxWindow;

// Messages and questions as modal toolkit dialogs.
class WxUserPrompt : public UserPrompt {
 public:
  void ShowMessage(const std::string& text, const std::string& caption) override;
  bool AskOkCancel(const std::string& question, const std::string& caption) override;
};

// A modal message box with an OK button, its title the caption.
void ShowMessageBox(wxWindow* parent, const std::string& text, const std::string& caption);

// A modal OK/Cancel question with the question icon; true only for OK.
bool AskQuestion(wxWindow* parent, const std::string& question, const std::string& caption);

// A modal single-choice dialog in the toolkit's default style, its list the
// choices with the first one selected: the index chosen, or -1 for any answer
// but OK.
int ChooseFromList(wxWindow* parent, const std::string& message, const std::string& caption,
                   const std::vector<std::string>& choices);
