#pragma once
// A text file of "key=value" lines. Made on the stack for one load or one save.
#include <cstddef>
#include <sstream>
#include <string>

class KeyValueFile {
 public:
  // The largest file that is read: a key-value file holds a few short lines.
  static constexpr std::size_t kLargestFile = 64 * 1024;

  KeyValueFile() = default;
  KeyValueFile(const KeyValueFile&) = delete;
  KeyValueFile& operator=(const KeyValueFile&) = delete;

  // The lines written are kept until Close puts them in the file's place,
  // whole; a save that was not closed leaves the file as it was.
  void OpenForWrite(std::string path);
  void WriteValue(std::string key, std::string value);
  // True once the written lines are the file, on disk; otherwise the file is
  // as it was and `failure` says why (a file that may not be replaced, see
  // ReplaceRefusal, among the reasons).
  bool Close(std::string& failure);

  // Reads the file when it is a regular file of at most kLargestFile bytes
  // (a pipe, a device or a huge file would stop or swamp the start). Returns
  // why it was not read, or empty when it was read or does not exist.
  std::string OpenForRead(std::string path);
  // The value of the first line from the current position that contains the
  // key; reading goes on from there. "o" when the key is not found or the
  // file is not open.
  std::string ReadValue(std::string key);

  static bool LineHasKey(std::string line, std::string key);
  static std::string ValueAfterLastEqual(std::string line, std::string key);

 private:
  std::istringstream m_In;
  bool m_Read = false;
  std::string m_Path;
  std::string m_Out;
  bool m_Writing = false;
};
