#include "engine/SafeWrite.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "engine/FileNames.h"

namespace fs = std::filesystem;

namespace {

const char* const kTemporaryMark = ".vtemp-";
constexpr size_t kTemporaryLetters = 6;

[[noreturn]] void ThrowSystemError(int code, const std::string& what) {
  throw std::system_error(code, std::generic_category(), what);
}

// The process's file mode creation mask as the kernel reports it. Asking
// umask() itself would mean setting it for a moment, for every thread of the
// process; without the report, -1.
int CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 6, "Umask:") == 0) {
      try {
        return std::stoi(line.substr(6), nullptr, 8);
      } catch (const std::exception&) {
        return -1;
      }
    }
  }
  return -1;
}

// A new file takes the permission bits of the file it will replace, or the
// usual mode of a new file. A set-user-ID or set-group-ID bit is never
// carried over: a copy made by this process is no program of its owner's.
// Without the mask, the temporary keeps the owner-only mode it was made with.
mode_t ModeForReplacing(const std::string& path) {
  struct stat status;
  if (::lstat(path.c_str(), &status) == 0) return status.st_mode & 0777;
  const int mask = CurrentUmask();
  return mask < 0 ? 0600 : 0666 & ~static_cast<mode_t>(mask);
}

void FlushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) ThrowSystemError(errno, "cannot open '" + folder + "' to flush it");
  const int synced = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  if (synced != 0) ThrowSystemError(error, "cannot flush '" + folder + "' to disk");
}

}  // namespace

std::string ReplaceRefusal(const std::string& path) {
  const std::string target = NormalisePath(path);
  struct stat status;
  if (::lstat(target.c_str(), &status) != 0) return std::string();  // nothing to replace
  if (!S_ISREG(status.st_mode)) return "'" + target + "' is not a regular file";
  if ((status.st_mode & S_IWUSR) == 0 || ::access(target.c_str(), W_OK) != 0) {
    return "'" + target + "' is read-only";
  }
  return std::string();
}

namespace {

// Throws the reason when `path` may not be replaced.
void RequireReplaceable(const std::string& path) {
  const std::string refusal = ReplaceRefusal(path);
  if (!refusal.empty()) throw std::runtime_error(refusal);
}

}  // namespace

FreshTemporary::FreshTemporary(const std::string& path) : m_Path(NormalisePath(path)) {
  RequireReplaceable(m_Path);
  std::string pattern = m_Path + kTemporaryMark + std::string(kTemporaryLetters, 'X');
  // mkostemp creates the file with O_CREAT | O_EXCL: never through a link,
  // never a file that was there before.
  m_Descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (m_Descriptor < 0) ThrowSystemError(errno, "cannot create a temporary file beside '" + m_Path + "'");
  m_Name = pattern;
  // Held until the temporary is renamed or removed: start-up of another
  // engine in the same tree passes over a temporary that is locked.
  if (::flock(m_Descriptor, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(m_Descriptor);
    ::unlink(m_Name.c_str());
    ThrowSystemError(error, "cannot lock '" + m_Name + "'");
  }
  // Set on the open file: it is made owner-only, and nobody can open it
  // under a wider mode before it has its own.
  if (::fchmod(m_Descriptor, ModeForReplacing(m_Path)) != 0) {
    const int error = errno;
    ::close(m_Descriptor);
    ::unlink(m_Name.c_str());
    ThrowSystemError(error, "cannot set the mode of '" + m_Name + "'");
  }
}

FreshTemporary::~FreshTemporary() {
  if (m_Descriptor < 0) return;
  ::unlink(m_Name.c_str());
  ::close(m_Descriptor);
}

void FreshTemporary::Append(const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(m_Descriptor, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) ThrowSystemError(written < 0 ? errno : EIO, "cannot write '" + m_Name + "'");
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

void FreshTemporary::Commit() {
  if (::fsync(m_Descriptor) != 0) ThrowSystemError(errno, "cannot flush '" + m_Name + "' to disk");
  // Asked again: the file may have been changed since the temporary was made.
  RequireReplaceable(m_Path);
  if (::rename(m_Name.c_str(), m_Path.c_str()) != 0) {
    ThrowSystemError(errno, "cannot rename '" + m_Name + "' to '" + m_Path + "'");
  }
  ::close(m_Descriptor);  // the lock goes with it
  m_Descriptor = -1;
  FlushFolder(FolderOf(m_Path));
}

void WriteFileWhole(const std::string& path, const std::string& bytes) {
  FreshTemporary temporary(path);
  temporary.Append(bytes.data(), bytes.size());
  temporary.Commit();
}

bool IsEngineTemporary(const std::string& fileName) {
  const size_t mark = std::strlen(kTemporaryMark);
  if (fileName.size() <= mark + kTemporaryLetters) return false;
  const size_t letters = fileName.size() - kTemporaryLetters;
  if (fileName.compare(letters - mark, mark, kTemporaryMark) != 0) return false;
  return std::all_of(fileName.begin() + static_cast<std::ptrdiff_t>(letters), fileName.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::vector<std::string> RemoveUnfinishedWrites(const std::string& folder) {
  std::vector<std::string> removed;
  std::error_code error;
  // Links are not followed: only what lies inside the folder itself.
  fs::recursive_directory_iterator it(NormalisePath(folder), fs::directory_options::skip_permission_denied, error);
  for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    if (!fs::is_regular_file(it->symlink_status(ignored))) continue;
    if (!IsEngineTemporary(it->path().filename().string())) continue;
    const std::string path = it->path().string();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // A temporary that a live writer holds is that writer's; the lock is
    // kept over the removal.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.c_str()) == 0) removed.push_back(path);
    ::close(fd);
  }
  return removed;
}

namespace {

void CopyBytes(const std::string& from, FreshTemporary& temporary, std::uint8_t key) {
  struct Input {
    int fd;
    ~Input() {
      if (fd >= 0) ::close(fd);
    }
  } in{::open(from.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) ThrowSystemError(errno, "cannot open '" + from + "' for reading");
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const ssize_t got = ::read(in.fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowSystemError(errno, "cannot read '" + from + "'");
    if (got == 0) break;
    if (key != 0) {
      for (ssize_t i = 0; i < got; ++i) buffer[i] = static_cast<char>(buffer[i] ^ key);
    }
    temporary.Append(buffer.data(), static_cast<std::size_t>(got));
  }
}

}  // namespace

void CopyFileWhole(const std::string& from, const std::string& to, std::uint8_t key) {
  FreshTemporary temporary(to);
  CopyBytes(from, temporary, key);
  temporary.Commit();
}
