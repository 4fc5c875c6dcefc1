#pragma once
// A text file of "key=value" lines. Made on the stack for one load or one save.
#include <fstream>
#include <string>

class KeyValueFile {
 public:
  KeyValueFile() = default;
  KeyValueFile(const KeyValueFile&) = delete;
  KeyValueFile& operator=(const KeyValueFile&) = delete;
  // A save that was not closed leaves the file as it was.
  ~KeyValueFile();

  // The lines written go to an engine temporary beside the file; Close puts
  // them in the file's place, whole.
  void OpenForWrite(std::string path);
  void WriteValue(std::string key, std::string value);
  // True once the written lines are the file, on disk; otherwise the file is
  // as it was and `failure` says why.
  bool Close(std::string& failure);

  void OpenForRead(std::string path);
  // The value of the first line from the current position that contains the
  // key; reading goes on from there. "o" when the key is not found or the
  // file is not open.
  std::string ReadValue(std::string key);

  static bool LineHasKey(std::string line, std::string key);
  static std::string ValueAfterLastEqual(std::string line, std::string key);

 private:
  void DropTemporary();

  std::ifstream m_In;
  std::ofstream m_Out;
  std::string m_Path;
  std::string m_Temporary;
  std::string m_OpenFailure;
};
