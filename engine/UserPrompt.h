#pragma once
// How the engine shows a message or asks an OK/Cancel question. The engine
// never opens a window itself: the GUI installs a prompt made of real dialogs,
// tests install one that answers from a script.
#include <string>

class UserPrompt {
 public:
  virtual ~UserPrompt() = default;
  virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
  // True only when the user answered OK.
  virtual bool AskOkCancel(const std::string& question, const std::string& caption) = 0;
};

// The prompt in use; without one installed, messages go to standard error and
// every question is answered Cancel (nothing is done that was not confirmed).
UserPrompt& CurrentUserPrompt();

// Installs a prompt (not owned; null restores the console one) and returns the
// previous one.
UserPrompt* SetUserPrompt(UserPrompt* prompt);
