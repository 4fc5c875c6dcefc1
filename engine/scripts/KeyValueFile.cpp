#include "engine/scripts/KeyValueFile.h"

#include "engine/FileUtility.h"

void KeyValueFile::OpenForWrite(std::string path) {
  m_Out.open(NormalisePath(path), std::ios::out | std::ios::trunc | std::ios::binary);
  if (!m_Out.is_open()) m_Out.close();
}

void KeyValueFile::WriteValue(std::string key, std::string value) {
  if (m_Out.is_open()) m_Out << key << "=" << value << "\n";
}

void KeyValueFile::OpenForRead(std::string path) {
  m_In.open(NormalisePath(path), std::ios::in | std::ios::binary);
  if (m_In.is_open()) m_In.seekg(0);
}

std::string KeyValueFile::ReadValue(std::string key) {
  if (!m_In.is_open()) return "o";
  std::string line;
  while (std::getline(m_In, line)) {
    // A file edited on another system may end its lines with "\r\n"; the
    // carriage return is not part of the value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (LineHasKey(line, key)) return ValueAfterLastEqual(line, key);
  }
  return "o";
}

bool KeyValueFile::LineHasKey(std::string line, std::string key) {
  return line.find(key) != std::string::npos;
}

std::string KeyValueFile::ValueAfterLastEqual(std::string line, std::string key) {
  if (!LineHasKey(line, key)) return "o";
  const auto equal = line.rfind('=');
  return equal == std::string::npos ? line : line.substr(equal + 1);
}
