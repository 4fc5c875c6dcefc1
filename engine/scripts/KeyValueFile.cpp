#include "engine/scripts/KeyValueFile.h"

#include <cstdio>
#include <exception>

#include "engine/FileUtility.h"

KeyValueFile::~KeyValueFile() { DropTemporary(); }

void KeyValueFile::DropTemporary() {
  if (m_Out.is_open()) m_Out.close();
  if (!m_Temporary.empty()) std::remove(m_Temporary.c_str());
  m_Temporary.clear();
}

void KeyValueFile::OpenForWrite(std::string path) {
  DropTemporary();
  m_Path = NormalisePath(path);
  m_OpenFailure.clear();
  try {
    m_Temporary = CreateTemporaryBeside(m_Path);
  } catch (const std::exception& failure) {
    m_OpenFailure = failure.what();
    return;
  }
  m_Out.open(m_Temporary, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!m_Out.is_open()) {
    m_OpenFailure = "cannot open '" + m_Temporary + "' for writing";
    DropTemporary();
  }
}

bool KeyValueFile::Close(std::string& failure) {
  if (!m_Out.is_open()) {
    failure = m_OpenFailure.empty() ? "the file was not opened for writing" : m_OpenFailure;
    return false;
  }
  m_Out.close();
  if (m_Out.fail()) {
    failure = "cannot write '" + m_Temporary + "'";
    DropTemporary();
    return false;
  }
  try {
    FlushAndRename(m_Temporary, m_Path);
  } catch (const std::exception& error) {
    failure = error.what();
    DropTemporary();
    return false;
  }
  m_Temporary.clear();
  return true;
}

void KeyValueFile::WriteValue(std::string key, std::string value) {
  if (!m_Out.is_open()) return;
  m_Out << key << "=" << value;
  // The reader takes a line's last carriage return for the end of a "\r\n"
  // line: a value that ends in one gets one more for the reader to take.
  if (!value.empty() && value.back() == '\r') m_Out << '\r';
  m_Out << "\n";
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
