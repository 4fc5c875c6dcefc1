#include "engine/FileUtility.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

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

namespace {

const auto kTreeCopy = fs::copy_options::recursive | fs::copy_options::copy_symlinks |
                       fs::copy_options::overwrite_existing;

void CopyPath(const fs::path& from, const fs::path& to) {
  const fs::file_status status = fs::symlink_status(from);
  if (!fs::exists(status)) {
    throw fs::filesystem_error("cannot copy", from, to, std::make_error_code(std::errc::no_such_file_or_directory));
  }
  if (fs::is_directory(status)) {
    fs::copy(from, to, kTreeCopy);
  } else if (fs::is_symlink(status)) {
    fs::copy_symlink(from, to);
  } else {
    CopyFileWhole(from.string(), to.string());
  }
}

}  // namespace

void FileUtility::CopyTo(std::string path, std::string newPath) {
  CopyPath(fs::path(NormalisePath(path)), fs::path(NormalisePath(newPath)));
}

void FileUtility::MoveTo(std::string path, std::string newPath) {
  const fs::path from(NormalisePath(path));
  const fs::path to(NormalisePath(newPath));
  std::error_code error;
  // A rename is the move itself when both lie on one file system and the
  // target is not a folder in the way; otherwise copy, then remove.
  fs::rename(from, to, error);
  if (!error) return;
  CopyPath(from, to);
  fs::remove_all(from);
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

void FileUtility::ObfuscateFile(std::string source, std::string target) {
  CopyFileWhole(NormalisePath(source), NormalisePath(target), m_ObfuscationKey);
}
