#include "engine/LogManager.h"

#include <fstream>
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
  std::ofstream out(NormalisePath(path), std::ios::out | std::ios::trunc | std::ios::binary);
  if (!out) return;
  for (m_Iterator = m_Entries.begin(); m_Iterator != m_Entries.end(); ++m_Iterator) {
    out << m_Iterator->second->GetText() << "\n";
  }
}
