#pragma once
// File and folder operations on the engine's 8-bit paths, relative to the
// working folder. "/" and "\" both separate folders in every path.
#include <string>

// The one place where a path becomes the form the file system takes:
// every "\" becomes "/".
std::string NormalisePath(std::string path);

// True for a single plain name component that can safely become a file or
// folder name: not empty, no "/" or "\", not "." or "..".
bool IsPlainName(const std::string& name);

class FileUtility {
 public:
  void CreateFolder(std::string path);
  void Remove(std::string path);
  bool Exists(std::string path, bool create);
  std::string GetExtension(std::string path);
  std::string GetFileName(std::string path);
};
