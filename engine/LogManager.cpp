#include "engine/LogManager.h"

#include <exception>
#include <iostream>

#include "engine/Conversions.h"
#include "engine/FileUtility.h"
#include "engine/UserPrompt.h"

LogEntry::LogEntry() : m_UID(NewUidText()) {}

void LogEntry::SetMessage(std::string text) { m_Message = std::move(text); }

std::string LogEntry::GetText() const { return m_Name + "[ID: " + IntToText(m_ID) + "] " + m_Message; }

void LogManager::Log(std::string text, bool showBox) {
  auto* entry = new LogEntry();
  m_Count = m_Count + 1;
  entry->m_ID = m_Count;
  entry->SetMessage(text);
  m_Entries[entry->m_ID] = entry;
  PrintToConsole(entry->GetText());
  if (showBox) ShowMessage(text);
}

void LogManager::ShowMessage(std::string text) { CurrentUserPrompt().ShowMessage(text, "Message"); }

void LogManager::PrintToConsole(std::string text) { std::cout << text << std::endl; }

void LogManager::PreserveLogHistory(std::string path) {
  std::string text;
  for (m_Iterator = m_Entries.begin(); m_Iterator != m_Entries.end(); ++m_Iterator) {
    text += m_Iterator->second->GetText() + "\n";
  }
  // Written whole through a fresh temporary, never through a link planted
  // in its place; a history that cannot be written is not kept.
  try {
    WriteFileWhole(path, text);
  } catch (const std::exception&) {
  }
}
