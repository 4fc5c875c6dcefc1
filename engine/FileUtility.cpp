#include "engine/FileUtility.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

std::string NormalisePath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

void FileUtility::CreateFolder(std::string path) {
  const fs::path p(NormalisePath(path));
  if (!fs::exists(p)) fs::create_directory(p);
}

void FileUtility::Remove(std::string path) {
  // remove_all does not follow symbolic links: a link inside a removed folder
  // loses the link, never its target.
  fs::remove_all(fs::path(NormalisePath(path)));
}

bool FileUtility::Exists(std::string path, bool create) {
  const fs::path p(NormalisePath(path));
  std::error_code error;
  if (fs::exists(p, error)) return true;
  if (create) fs::create_directory(p, error);
  return false;
}

std::string FileUtility::GetFileName(std::string path) {
  path = NormalisePath(path);
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FileUtility::GetExtension(std::string path) {
  const std::string name = GetFileName(path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}
