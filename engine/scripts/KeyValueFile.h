#pragma once
// A text file of "key=value" lines. Made on the stack for one load or one save.
#include <fstream>
#include <string>

class KeyValueFile {
 public:
  void OpenForWrite(std::string path);
  void WriteValue(std::string key, std::string value);
  void OpenForRead(std::string path);
  // The value of the first line from the current position that contains the
  // key; reading goes on from there. "o" when the key is not found or the
  // file is not open.
  std::string ReadValue(std::string key);

  static bool LineHasKey(std::string line, std::string key);
  static std::string ValueAfterLastEqual(std::string line, std::string key);

 private:
  std::ifstream m_In;
  std::ofstream m_Out;
};
