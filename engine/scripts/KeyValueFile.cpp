#include "engine/scripts/KeyValueFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include "engine/FileUtility.h"

void KeyValueFile::OpenForWrite(std::string path) {
  m_Path = NormalisePath(path);
  m_Out.clear();
  m_Writing = true;
}

bool KeyValueFile::Close(std::string& failure) {
  if (!m_Writing) {
    failure = "the file was not opened for writing";
    return false;
  }
  m_Writing = false;
  try {
    WriteFileWhole(m_Path, m_Out);
  } catch (const std::exception& error) {
    failure = error.what();
    return false;
  }
  return true;
}

void KeyValueFile::WriteValue(std::string key, std::string value) {
  if (!m_Writing) return;
  m_Out += key + "=" + value;
  // The reader takes a line's last carriage return for the end of a "\r\n"
  // line: a value that ends in one gets one more for the reader to take.
  if (!value.empty() && value.back() == '\r') m_Out += '\r';
  m_Out += "\n";
}

std::string KeyValueFile::OpenForRead(std::string path) {
  path = NormalisePath(path);
  m_Read = false;
  // Opening a pipe without O_NONBLOCK would wait for a writer for good.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? std::string() : "'" + path + "' cannot be opened: " + std::strerror(errno);
  struct stat status;
  std::string refusal;
  std::string text;
  if (::fstat(fd, &status) != 0) {
    refusal = "'" + path + "' cannot be read: " + std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    refusal = "'" + path + "' is not a regular file";
  } else if (static_cast<std::size_t>(status.st_size) > kLargestFile) {
    refusal = "'" + path + "' is larger than " + std::to_string(kLargestFile) + " bytes";
  } else {
    // Read one byte past the largest size: a file that grew since is refused.
    text.resize(kLargestFile + 1);
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, &text[got], text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) refusal = "'" + path + "' cannot be read: " + std::strerror(errno);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    if (refusal.empty() && got > kLargestFile) {
      refusal = "'" + path + "' is larger than " + std::to_string(kLargestFile) + " bytes";
    }
  }
  ::close(fd);
  if (!refusal.empty()) return refusal;
  m_In.str(text);
  m_In.clear();
  m_Read = true;
  return std::string();
}

std::string KeyValueFile::ReadValue(std::string key) {
  if (!m_Read) return "o";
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
