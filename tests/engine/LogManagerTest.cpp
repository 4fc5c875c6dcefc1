/*
 * Tests LogManager's numbering, printing, message boxes and history file. Each Log call takes the
 * next ID, starting at 1, and at once prints "[ID: n] " and the message to standard output. It
 * keeps the entry in m_Entries under that ID with a 36-character UID that differs from entry to
 * entry. A true second argument also shows the bare message in a box captioned "Message".
 * PreserveLogHistory writes every logged line, in ID order, over any older history file and does
 * nothing when the target folder is missing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/LogManager.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestRoot.h"

namespace fs = std::filesystem;

TEST(LogManager, NumbersEntriesFromOneAndPrintsEachLineAtOnce) {
  LogManager log;
  testing::internal::CaptureStdout();
  log.Log("MapManager: working", false);
  log.Log("", false);
  log.Log("two\nlines", false);
  // A message with a newline is printed as it is, so its second line gets no prefix; an empty
  // message still prints "[ID: 2] ".
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[ID: 1] MapManager: working\n[ID: 2] \n[ID: 3] two\nlines\n");
  EXPECT_EQ(log.m_Count, 3);
  ASSERT_EQ(log.m_Entries.size(), 3u);
  // The entries are looked up by their ID, not by a position counted from zero.
  EXPECT_EQ(log.m_Entries.at(3)->m_Message, "two\nlines");
  EXPECT_EQ(log.m_Entries.at(1)->m_Name, "");
  EXPECT_EQ(log.m_Entries.at(1)->m_UID.size(), 36u);
  EXPECT_NE(log.m_Entries.at(1)->m_UID, log.m_Entries.at(2)->m_UID);
}

TEST(LogManager, AFreshEntryHasTheBlankMessage) {
  LogEntry entry;
  EXPECT_EQ(entry.m_Message, "string_blank");
  // An entry that was never logged shows ID 0 in its text.
  EXPECT_EQ(entry.GetText(), "[ID: 0] string_blank");
}

TEST(LogManager, ShowBoxShowsTheBareTextCaptionedMessage) {
  ScriptedPrompt prompt;
  LogManager log;
  testing::internal::CaptureStdout();
  log.Log("quiet", false);
  log.Log("The project was saved", true);
  log.Log("", true);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[ID: 1] quiet\n[ID: 2] The project was saved\n[ID: 3] \n");
  ASSERT_EQ(prompt.m_Messages.size(), 2u);
  EXPECT_EQ(prompt.m_Messages[0].text, "The project was saved");
  EXPECT_EQ(prompt.m_Messages[0].caption, "Message");
  EXPECT_EQ(prompt.m_Messages[1].text, "");
}

TEST(LogManager, HistoryHoldsEveryLineInIdOrderAndReplacesTheOldFile) {
  TestRoot root;
  const fs::path history = root.Root() / "Engine/Loggings/Engine.loggings";
  // The old content is longer and ends in blank lines, so a write that kept the rest of the old
  // file would leave that tail behind.
  root.WriteFile(history, "an older run that was much longer than this one\n\n\n");
  LogManager log;
  testing::internal::CaptureStdout();
  for (int i = 1; i <= 11; ++i) log.Log("line " + std::to_string(i), false);
  log.Log("a\nb", false);
  log.Log("LogHistory preserving: (at 'Engine.loggings')", false);
  testing::internal::GetCapturedStdout();
  // A relative path with mixed separators names the same history file under the root.
  log.PreserveLogHistory("../../Engine\\Loggings/Engine.loggings");
  std::string expected;
  for (int i = 1; i <= 11; ++i) expected += "[ID: " + std::to_string(i) + "] line " + std::to_string(i) + "\n";
  expected += "[ID: 12] a\nb\n[ID: 13] LogHistory preserving: (at 'Engine.loggings')\n";
  EXPECT_EQ(root.ReadFile(history), expected);
}

TEST(LogManager, HistoryInAMissingFolderIsSkippedSilently) {
  TestRoot root;
  ScriptedPrompt prompt;
  LogManager log;
  testing::internal::CaptureStdout();
  log.Log("x", false);
  log.PreserveLogHistory("../../Nowhere/Editor.log");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[ID: 1] x\n");
  // The missing folder is not created, and no box reports the skipped write.
  EXPECT_FALSE(fs::exists(root.Root() / "Nowhere"));
  EXPECT_TRUE(prompt.m_Messages.empty());
}
