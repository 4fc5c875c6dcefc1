/*
 * Keeps the one prompt the engine asks through: an installed one when set, otherwise a console
 * prompt that writes to standard error and declines every question.
 */
#include "engine/UserPrompt.h"

#include <iostream>

namespace {

class ConsolePrompt : public UserPrompt {
 public:
  void ShowMessage(const std::string& text, const std::string& caption) override {
    std::cerr << caption << ": " << text << std::endl;
  }
  bool AskOkCancel(const std::string& question, const std::string& caption) override {
    std::cerr << caption << ": " << question << " (no one to answer: Cancel)" << std::endl;
    return false;
  }
};

ConsolePrompt g_ConsolePrompt;
UserPrompt* g_Prompt = nullptr;

}  // namespace

UserPrompt& CurrentUserPrompt() { return g_Prompt ? *g_Prompt : g_ConsolePrompt; }

// The caller keeps ownership and can restore the returned pointer to undo the change.
UserPrompt* SetUserPrompt(UserPrompt* prompt) {
  UserPrompt* previous = g_Prompt;
  g_Prompt = prompt;
  return previous;
}
