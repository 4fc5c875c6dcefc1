#pragma once
// The engine's own temporary files. A file is written beside the file it
// will replace, under that file's name + ".vtemp-" + six letters or digits,
// and takes its place only once it is complete and on disk.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Why the file at `path` may not be replaced, or empty when it may: it must
// be a regular file or not exist (a link, folder or device in its place is
// left alone, and so is what a link points to), and its owner must have
// write permission. The mode bits are the rule, not what the system would
// allow: root may write every file, and a read-only file stays read-only
// for root too.
std::string ReplaceRefusal(const std::string& path);

// A temporary beside `path`, created new under a name no file had (never
// through a link), and locked while it is open so that another process's
// clean-up leaves it alone. Unless committed, it is removed when it ends.
class FreshTemporary {
 public:
  // Throws std::runtime_error when `path` may not be replaced (see
  // ReplaceRefusal) and std::system_error when no temporary can be made.
  explicit FreshTemporary(const std::string& path);
  FreshTemporary(const FreshTemporary&) = delete;
  FreshTemporary& operator=(const FreshTemporary&) = delete;
  ~FreshTemporary();

  int Descriptor() const { return m_Descriptor; }
  const std::string& Name() const { return m_Name; }
  // Writes all the bytes at the end of what is written; throws on a failure.
  void Append(const char* bytes, std::size_t length);
  // Flushes the temporary to disk, renames it over the file (only over a
  // regular file or nothing, asked again now) and flushes the folder's
  // record of the rename; throws on a failure, the file then as it was.
  void Commit();

 private:
  std::string m_Path;
  std::string m_Name;
  int m_Descriptor = -1;
};

// Writes the file whole through a fresh temporary: the file is the old one
// or the new one, never part of either. Throws on a failure (the message
// names the file); the file is then as it was.
void WriteFileWhole(const std::string& path, const std::string& bytes);

// True for a file name of the engine's temporary pattern.
bool IsEngineTemporary(const std::string& fileName);
// Removes the engine temporaries that a write cut short (a killed process)
// left anywhere below the folder, without following links, and passes over
// those that a live writer holds; returns the paths removed.
std::vector<std::string> RemoveUnfinishedWrites(const std::string& folder);

// Copies the file `from` whole through a fresh temporary beside `to`, each
// byte combined with `key` by exclusive or (0 keeps it): a reader of `to`
// sees the old file or the new one, never half of it, and a copy cut short
// leaves only an engine temporary behind.
void CopyFileWhole(const std::string& from, const std::string& to, std::uint8_t key = 0);
