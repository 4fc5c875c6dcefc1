#pragma once
// The engine's one reporting channel: numbered entries, printed at once,
// kept for the whole run and written to a history file on exit.
#include <cstdint>
#include <map>
#include <string>

class LogEntry {
 public:
  LogEntry();
  void SetMessage(std::string text);
  std::string GetText() const;  // name, "[ID: ", id, "] ", message

  std::int32_t m_ID = 0;
  std::string m_Name;
  std::string m_UID;
  std::string m_Message = "string_blank";
};

class LogManager {
 public:
  void Log(std::string text, bool showBox);
  void ShowMessage(std::string text);
  void PrintToConsole(std::string text);
  void PreserveLogHistory(std::string path);

  std::map<std::int32_t, LogEntry*> m_Entries;
  std::map<std::int32_t, LogEntry*>::iterator m_Iterator;
  std::int32_t m_Count = 0;
};
