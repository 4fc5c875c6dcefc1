/*
 * Turns engine paths into the "/"-separated form, finds the folder of a path, and judges whether a
 * typed name can become one file, folder or entry name. NameRefusal gives only the first reason it
 * finds.
 */
#include "engine/FileNames.h"

#include <algorithm>

#include "engine/Utf8.h"

std::string NormalisePath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string FolderOf(const std::string& path) {
  const std::string normal = NormalisePath(path);
  const auto slash = normal.rfind('/');
  if (slash == std::string::npos) return ".";
  // "a/b/c" gives "a/b"; for "/c" the slash is at 0, so the root "/" is kept rather than an empty
  // string.
  return slash == 0 ? std::string("/") : normal.substr(0, slash);
}

bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

std::string NameRefusal(const std::string& name, std::size_t longest) {
  if (name.empty()) return "the name is empty";
  if (!IsPlainName(name)) return "the name is a path, not a plain name (\"/\", \"\\\", \".\" or \"..\")";
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "the name holds a control character";
  }
  if (!IsUtf8(name)) return "the name is not UTF-8 text";
  if (name.find_first_of("#:%=") != std::string::npos) return "the name holds \"#\", \":\", \"%\" or \"=\"";
  if (name.back() == '.') return "the name ends with \".\"";
  // The limit counts bytes, not characters, so a name of multibyte UTF-8 characters reaches it
  // sooner.
  if (name.size() > longest) return "the name is longer than " + std::to_string(longest) + " bytes";
  return std::string();
}
