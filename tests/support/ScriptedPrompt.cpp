/*
 * Stands in for the engine's user prompt for as long as it lives. Construction installs it and
 * keeps the prompt it replaced. Destruction puts that prompt back and fails the test if any
 * scripted answers were never asked for.
 */
#include "tests/support/ScriptedPrompt.h"

#include <gtest/gtest.h>

ScriptedPrompt::ScriptedPrompt() : m_Previous(SetUserPrompt(this)) {}

ScriptedPrompt::~ScriptedPrompt() {
  SetUserPrompt(m_Previous);
  EXPECT_TRUE(m_Answers.empty()) << m_Answers.size() << " scripted answers were not asked for";
}

void ScriptedPrompt::Answer(std::initializer_list<bool> answers) {
  m_Answers.insert(m_Answers.end(), answers.begin(), answers.end());
}

void ScriptedPrompt::ShowMessage(const std::string& text, const std::string& caption) {
  m_Messages.push_back({text, caption});
}

bool ScriptedPrompt::AskOkCancel(const std::string& question, const std::string& caption) {
  m_Questions.push_back({question, caption});
  // The question is recorded before this check, so m_Questions lists unscripted questions too.
  if (m_Answers.empty()) {
    ADD_FAILURE() << "unscripted question: " << question;
    return false;
  }
  const bool answer = m_Answers.front();
  m_Answers.pop_front();
  return answer;
}
