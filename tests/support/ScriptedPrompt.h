#pragma once
// Answers the engine's questions from a script and records every message, so
// engine tests run without a window. Installed for its lifetime.
#include <deque>
#include <string>
#include <vector>

#include "engine/UserPrompt.h"

class ScriptedPrompt : public UserPrompt {
 public:
  struct Shown {
    std::string text;
    std::string caption;
  };

  ScriptedPrompt();
  ~ScriptedPrompt() override;

  // Answers for the next questions, in order; a question beyond the script
  // fails the test and is answered Cancel.
  void Answer(std::initializer_list<bool> answers);

  void ShowMessage(const std::string& text, const std::string& caption) override;
  bool AskOkCancel(const std::string& question, const std::string& caption) override;

  std::vector<Shown> m_Messages;
  std::vector<Shown> m_Questions;

 private:
  std::deque<bool> m_Answers;
  UserPrompt* m_Previous;
};
