#include "engine/FileUtility.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/fs_mem.h>
#include <wx/log.h>
#include <wx/stream.h>

#include "engine/UserPrompt.h"
#include "engine/WideText.h"
#include "engine/WxStdStream.h"

namespace fs = std::filesystem;

std::string NormalisePath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

namespace {

// True when the bytes are well-formed UTF-8: no stray continuation bytes, no
// overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    unsigned long code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF))) {
      return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

std::string NameRefusal(const std::string& name, std::size_t longest) {
  if (name.empty()) return "the name is empty";
  if (!IsPlainName(name)) return "the name is a path, not a plain name (\"/\", \"\\\", \".\" or \"..\")";
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "the name holds a control character";
  }
  if (!IsUtf8(name)) return "the name is not UTF-8 text";
  if (name.find_first_of("#:%=") != std::string::npos) return "the name holds \"#\", \":\", \"%\" or \"=\"";
  if (name.back() == '.') return "the name ends with \".\"";
  if (name.size() > longest) return "the name is longer than " + std::to_string(longest) + " bytes";
  return std::string();
}

std::string PackageEntryName(const std::string& package, const std::string& file) {
  FileUtility files;
  return files.GetFileName(package) + "." + files.GetFileName(file);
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

namespace {

const auto kTreeCopy = fs::copy_options::recursive | fs::copy_options::copy_symlinks |
                       fs::copy_options::overwrite_existing;

// A file copied next to the target first and renamed over it once it is on
// disk: a reader of the target sees the old file or the new one, never half
// of it, and a copy cut short leaves only an engine temporary behind.
void CopyFileWhole(const fs::path& from, const fs::path& to) {
  const std::string part = CreateTemporaryBeside(to.string());
  try {
    fs::copy_file(from, part, fs::copy_options::overwrite_existing);
    FlushAndRename(part, to.string());
  } catch (...) {
    std::error_code ignored;
    fs::remove(part, ignored);
    throw;
  }
}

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
    CopyFileWhole(from, to);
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
  std::ifstream in(NormalisePath(source), std::ios::binary);
  if (!in) throw std::runtime_error("cannot open '" + source + "' for reading");
  std::ofstream out(NormalisePath(target), std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot open '" + target + "' for writing");
  char buffer[64 * 1024];
  while (in) {
    in.read(buffer, sizeof buffer);
    const std::streamsize count = in.gcount();
    for (std::streamsize i = 0; i < count; ++i) buffer[i] = static_cast<char>(buffer[i] ^ m_ObfuscationKey);
    out.write(buffer, count);
  }
  if (in.bad()) throw std::runtime_error("cannot read '" + source + "'");
  out.close();
  if (!out) throw std::runtime_error("cannot write '" + target + "'");
}

namespace {

const char* const kTemporaryMark = ".vtemp-";
constexpr size_t kTemporaryLetters = 6;

[[noreturn]] void ThrowSystemError(int code, const std::string& what) {
  throw std::system_error(code, std::generic_category(), what);
}

// The folder a path lies in, for flushing the folder's own record of a rename.
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A new file takes the mode of the file it will replace, or the usual mode
// of a new file.
mode_t ModeForReplacing(const std::string& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) == 0) return status.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

int OpenTemporaryBeside(const std::string& path, std::string& temporary) {
  std::string pattern = path + kTemporaryMark + std::string(kTemporaryLetters, 'X');
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) ThrowSystemError(errno, "cannot create a temporary file beside '" + path + "'");
  ::fchmod(fd, ModeForReplacing(path));
  temporary = pattern;
  return fd;
}

void FlushFile(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) ThrowSystemError(errno, "cannot open '" + path + "' to flush it");
  const int synced = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  if (synced != 0) ThrowSystemError(error, "cannot flush '" + path + "' to disk");
}

}  // namespace

std::string CreateTemporaryBeside(const std::string& path) {
  std::string temporary;
  ::close(OpenTemporaryBeside(NormalisePath(path), temporary));
  return temporary;
}

void FlushAndRename(const std::string& temporary, const std::string& path) {
  const std::string target = NormalisePath(path);
  FlushFile(temporary, O_RDONLY);
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    ThrowSystemError(errno, "cannot rename '" + temporary + "' to '" + target + "'");
  }
  FlushFile(FolderOf(target), O_RDONLY | O_DIRECTORY);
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
    if (fs::remove(it->path(), ignored)) removed.push_back(it->path().string());
  }
  return removed;
}

namespace {

// The file side of an archive that libzip rewrites: it reads the archive
// `source` and writes the new one into a temporary file beside `target`,
// which replaces the target only when libzip has written it whole and it is
// on disk. libzip's own file source renames its temporary without flushing
// it and copies in 8 KB pieces; this one reads and writes in large ones.
class ArchiveFiles {
 public:
  ArchiveFiles(std::string source, std::string target, bool keepBackup)
      : m_Source(std::move(source)), m_Target(std::move(target)), m_KeepBackup(keepBackup) {
    zip_error_init(&m_Error);
  }
  ArchiveFiles(const ArchiveFiles&) = delete;
  ArchiveFiles& operator=(const ArchiveFiles&) = delete;
  ~ArchiveFiles() {
    CloseInput();
    Discard();
    zip_error_fini(&m_Error);
  }

  static zip_int64_t Callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    return static_cast<ArchiveFiles*>(self)->Command(data, length, command);
  }

 private:
  static constexpr size_t kChunk = 1 << 20;

  zip_int64_t Fail(int zipError, int systemError) {
    zip_error_set(&m_Error, zipError, systemError);
    return -1;
  }

  void CloseInput() {
    if (m_In >= 0) ::close(m_In);
    m_In = -1;
  }

  // Drops an unfinished new archive.
  void Discard() {
    if (m_Out >= 0) ::close(m_Out);
    m_Out = -1;
    if (!m_Temporary.empty()) ::unlink(m_Temporary.c_str());
    m_Temporary.clear();
    m_Pending.clear();
  }

  bool WriteAt(const char* bytes, size_t length, zip_uint64_t offset) {
    while (length > 0) {
      const ssize_t written = ::pwrite(m_Out, bytes, length, static_cast<off_t>(offset));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      bytes += written;
      length -= static_cast<size_t>(written);
      offset += static_cast<zip_uint64_t>(written);
    }
    return true;
  }

  bool FlushPending() {
    if (m_Pending.empty()) return true;
    const bool written = WriteAt(m_Pending.data(), m_Pending.size(), m_PendingAt);
    m_Pending.clear();
    return written;
  }

  zip_int64_t Read(char* data, zip_uint64_t length) {
    if (m_In < 0) return Fail(ZIP_ER_INTERNAL, 0);
    zip_uint64_t done = 0;
    while (done < length) {
      if (m_InAt >= m_BufferAt && m_InAt < m_BufferAt + m_Buffer.size()) {
        const size_t from = static_cast<size_t>(m_InAt - m_BufferAt);
        const size_t count = static_cast<size_t>(std::min<zip_uint64_t>(length - done, m_Buffer.size() - from));
        std::memcpy(data + done, m_Buffer.data() + from, count);
        done += count;
        m_InAt += count;
        continue;
      }
      m_Buffer.resize(kChunk);
      ssize_t got;
      do {
        got = ::pread(m_In, m_Buffer.data(), kChunk, static_cast<off_t>(m_InAt));
      } while (got < 0 && errno == EINTR);
      if (got < 0) {
        m_Buffer.clear();
        return Fail(ZIP_ER_READ, errno);
      }
      m_Buffer.resize(static_cast<size_t>(got));
      m_BufferAt = m_InAt;
      if (got == 0) break;
    }
    return static_cast<zip_int64_t>(done);
  }

  zip_int64_t Write(const char* data, zip_uint64_t length) {
    if (m_Out < 0) return Fail(ZIP_ER_INTERNAL, 0);
    if (!m_Pending.empty() && m_OutAt != m_PendingAt + m_Pending.size() && !FlushPending()) {
      return Fail(ZIP_ER_WRITE, errno);
    }
    if (m_Pending.size() + length > kChunk && !FlushPending()) return Fail(ZIP_ER_WRITE, errno);
    if (length >= kChunk) {
      if (!WriteAt(data, static_cast<size_t>(length), m_OutAt)) return Fail(ZIP_ER_WRITE, errno);
    } else {
      if (m_Pending.empty()) {
        m_Pending.reserve(kChunk);
        m_PendingAt = m_OutAt;
      }
      m_Pending.insert(m_Pending.end(), data, data + length);
    }
    m_OutAt += length;
    m_OutSize = std::max(m_OutSize, m_OutAt);
    return static_cast<zip_int64_t>(length);
  }

  zip_int64_t Commit() {
    if (!FlushPending()) return Fail(ZIP_ER_WRITE, errno);
    const int closed = ::close(m_Out);
    m_Out = -1;
    if (closed != 0) return Fail(ZIP_ER_WRITE, errno);
    try {
      if (m_KeepBackup) {
        // The state before stays beside the package. A second name for the
        // old file costs nothing; a file system without them gets a copy.
        const std::string backup = m_Target + ".bak";
        if (::unlink(backup.c_str()) != 0 && errno != ENOENT) ThrowSystemError(errno, "cannot replace " + backup);
        if (::link(m_Target.c_str(), backup.c_str()) != 0) {
          fs::copy_file(m_Target, backup, fs::copy_options::overwrite_existing);
        }
      }
      FlushAndRename(m_Temporary, m_Target);
    } catch (const std::system_error& failure) {  // the file library's errors among them
      return Fail(ZIP_ER_RENAME, failure.code().value());
    }
    m_Temporary.clear();
    return 0;
  }

  zip_int64_t Command(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_OPEN: {
        if (m_In >= 0) return 0;
        m_In = ::open(m_Source.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status;
        if (m_In < 0 || ::fstat(m_In, &status) != 0) {
          const int error = errno;
          CloseInput();
          return Fail(ZIP_ER_OPEN, error);
        }
        m_InSize = static_cast<zip_uint64_t>(status.st_size);
        m_InAt = 0;
        m_Buffer.clear();
        return 0;
      }
      case ZIP_SOURCE_READ:
        return Read(static_cast<char*>(data), length);
      case ZIP_SOURCE_CLOSE:
        CloseInput();
        return 0;
      case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t)) return Fail(ZIP_ER_INVAL, 0);
        struct stat status;
        if (::stat(m_Source.c_str(), &status) != 0) return Fail(errno == ENOENT ? ZIP_ER_NOENT : ZIP_ER_READ, errno);
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = static_cast<zip_uint64_t>(status.st_size);
        stat->mtime = status.st_mtime;
        stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&m_Error, data, length);
      case ZIP_SOURCE_FREE:
        return 0;
      case ZIP_SOURCE_SEEK: {
        const zip_int64_t at = zip_source_seek_compute_offset(m_InAt, m_InSize, data, length, &m_Error);
        if (at < 0) return -1;
        m_InAt = static_cast<zip_uint64_t>(at);
        return 0;
      }
      case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(m_InAt);
      case ZIP_SOURCE_BEGIN_WRITE:
        Discard();
        try {
          m_Out = OpenTemporaryBeside(m_Target, m_Temporary);
        } catch (const std::system_error& failure) {
          return Fail(ZIP_ER_TMPOPEN, failure.code().value());
        }
        m_OutAt = m_OutSize = 0;
        return 0;
      case ZIP_SOURCE_WRITE:
        return Write(static_cast<const char*>(data), length);
      case ZIP_SOURCE_SEEK_WRITE: {
        if (!FlushPending()) return Fail(ZIP_ER_WRITE, errno);
        const zip_int64_t at = zip_source_seek_compute_offset(m_OutAt, m_OutSize, data, length, &m_Error);
        if (at < 0) return -1;
        m_OutAt = static_cast<zip_uint64_t>(at);
        return 0;
      }
      case ZIP_SOURCE_TELL_WRITE:
        return static_cast<zip_int64_t>(m_OutAt);
      case ZIP_SOURCE_COMMIT_WRITE:
        return Commit();
      case ZIP_SOURCE_ROLLBACK_WRITE:
        Discard();
        return 0;
      case ZIP_SOURCE_ACCEPT_EMPTY:
        return 0;  // an empty file is no package
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
            ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
            ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_REMOVE,
            ZIP_SOURCE_ACCEPT_EMPTY, ZIP_SOURCE_SUPPORTS, -1);
      default:  // removing a package (libzip's answer to an archive left empty) among others
        return Fail(ZIP_ER_OPNOTSUPP, 0);
    }
  }

  const std::string m_Source;
  const std::string m_Target;
  const bool m_KeepBackup;
  zip_error_t m_Error;
  int m_In = -1;
  zip_uint64_t m_InSize = 0;
  zip_uint64_t m_InAt = 0;
  std::vector<char> m_Buffer;  // bytes of the source from m_BufferAt on
  zip_uint64_t m_BufferAt = 0;
  int m_Out = -1;
  std::string m_Temporary;
  zip_uint64_t m_OutAt = 0;
  zip_uint64_t m_OutSize = 0;
  std::vector<char> m_Pending;  // bytes not yet written, from m_PendingAt on
  zip_uint64_t m_PendingAt = 0;
};

struct DiscardArchive {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, DiscardArchive>;

[[noreturn]] void Damaged(const std::string& package, const std::string& why) {
  throw std::runtime_error("the package '" + package + "' is damaged (" + why + ")");
}

// One entry read whole. Stored and deflated entries are read as their raw
// bytes and inflated here, so that what the new archive will copy as it is
// is checked byte for byte: the deflate stream must end exactly where the
// entry's compressed size says, and the size and CRC must be those recorded.
// libzip's own reading would accept a stream cut short before its end.
void CheckEntry(zip_t* archive, zip_uint64_t index, const std::string& package, std::vector<char>& in,
                std::vector<char>& out) {
  const std::string name = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
  const auto fail = [&](const std::string& why) { Damaged(package, "entry '" + name + "' " + why); };
  zip_stat_t stat;
  if (zip_stat_index(archive, index, 0, &stat) != 0) fail(zip_strerror(archive));
  const bool stored = stat.comp_method == ZIP_CM_STORE;
  const bool raw = (stored || stat.comp_method == ZIP_CM_DEFLATE) && stat.encryption_method == ZIP_EM_NONE;
  zip_file_t* file = zip_fopen_index(archive, index, raw ? ZIP_FL_COMPRESSED : 0);
  if (!file) fail(zip_strerror(archive));
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closing(file, &zip_fclose);
  z_stream stream{};
  if (raw && !stored && inflateInit2(&stream, -MAX_WBITS) != Z_OK) fail("cannot be inflated");
  std::unique_ptr<z_stream, int (*)(z_stream*)> ending(raw && !stored ? &stream : nullptr, &inflateEnd);
  uLong crc = crc32(0, nullptr, 0);
  zip_uint64_t size = 0;
  zip_uint64_t compressed = 0;
  bool ended = !raw || stored;
  zip_int64_t got;
  while ((got = zip_fread(file, in.data(), in.size())) > 0) {
    compressed += static_cast<zip_uint64_t>(got);
    if (!raw || stored) {
      crc = crc32(crc, reinterpret_cast<const Bytef*>(in.data()), static_cast<uInt>(got));
      size += static_cast<zip_uint64_t>(got);
      continue;
    }
    if (ended) fail("has bytes after the end of its compressed data");
    stream.next_in = reinterpret_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(got);
    while (stream.avail_in > 0 && !ended) {
      stream.next_out = reinterpret_cast<Bytef*>(out.data());
      stream.avail_out = static_cast<uInt>(out.size());
      const int result = inflate(&stream, Z_NO_FLUSH);
      if (result != Z_OK && result != Z_STREAM_END) fail("cannot be inflated");
      const auto produced = static_cast<uInt>(out.size() - stream.avail_out);
      crc = crc32(crc, reinterpret_cast<const Bytef*>(out.data()), produced);
      size += produced;
      ended = result == Z_STREAM_END;
    }
    if (ended && stream.avail_in > 0) fail("has bytes after the end of its compressed data");
  }
  if (got < 0) fail(zip_file_strerror(file));
  if (!ended) fail("ends before its compressed data does");
  if ((stat.valid & ZIP_STAT_SIZE) && size != stat.size) fail("has a wrong size");
  if (raw && (stat.valid & ZIP_STAT_COMP_SIZE) && compressed != stat.comp_size) fail("has a wrong compressed size");
  if (raw && (stat.valid & ZIP_STAT_CRC) && crc != stat.crc) fail("has a wrong CRC");
}

// Only a package whose every entry is sound is written anew, since the new
// archive copies the entries that do not change as they are.
void CheckEntries(zip_t* archive, const std::string& package) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  std::vector<char> in(1 << 20);
  std::vector<char> out(1 << 20);
  for (zip_int64_t index = 0; index < count; ++index) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW);
    if (!name || !*name) Damaged(package, "an entry has no name");
    CheckEntry(archive, static_cast<zip_uint64_t>(index), package, in, out);
  }
}

// Writes `target` as the archive `source` with the files added under their
// entry names, in their order; an entry of the same name is replaced in its
// place. The entries that do not change are copied as they are, compressed
// bytes and CRC included.
void WriteArchive(const std::string& source, const std::string& target,
                  const std::vector<std::pair<std::string, std::string>>& added, bool keepBackup) {
  ArchiveFiles files(source, target, keepBackup);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* side = zip_source_function_create(&ArchiveFiles::Callback, &files, &error);
  if (!side) {
    const std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw std::runtime_error("cannot open the package '" + source + "': " + why);
  }
  Archive archive(zip_open_from_source(side, ZIP_CHECKCONS, &error));
  if (!archive) {
    zip_source_free(side);
    const bool missing = zip_error_code_zip(&error) == ZIP_ER_NOENT || zip_error_code_zip(&error) == ZIP_ER_OPEN;
    const std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (missing) throw std::runtime_error("cannot open the package '" + source + "': " + why);
    Damaged(source, why);
  }
  zip_error_fini(&error);
  CheckEntries(archive.get(), source);
  for (const auto& [name, file] : added) {
    zip_source_t* content = zip_source_file(archive.get(), file.c_str(), 0, 0);
    if (!content) throw std::runtime_error("cannot add '" + file + "': " + zip_strerror(archive.get()));
    const zip_int64_t index =
        zip_file_add(archive.get(), name.c_str(), content, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS);
    if (index < 0) {
      zip_source_free(content);
      throw std::runtime_error("cannot add '" + file + "' to '" + target + "': " + zip_strerror(archive.get()));
    }
    if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9) != 0) {
      throw std::runtime_error("cannot deflate '" + name + "': " + zip_strerror(archive.get()));
    }
  }
  if (zip_close(archive.get()) != 0) {
    throw std::runtime_error("cannot write the package '" + target + "': " + zip_strerror(archive.get()));
  }
  archive.release();  // closed: libzip has freed it
}

// The entries the files become in `package`; two files for one entry are refused.
std::vector<std::pair<std::string, std::string>> EntriesFor(const std::string& package,
                                                            std::vector<std::string> files) {
  std::vector<std::pair<std::string, std::string>> added;
  std::set<std::string> names;
  if (files.empty()) throw std::runtime_error("no file to add to '" + package + "'");
  for (std::string& file : files) {
    file = NormalisePath(file);
    if (!fs::is_regular_file(file)) throw std::runtime_error("no file '" + file + "' to add to '" + package + "'");
    const std::string name = PackageEntryName(package, file);
    if (!names.insert(name).second) {
      throw std::runtime_error("two files for one entry of '" + package + "': '" + file + "'");
    }
    added.emplace_back(name, file);
  }
  return added;
}

}  // namespace

void FileUtility::AddFileToPackage(std::string package, std::string file) { AddFilesToPackage(package, {file}); }

void FileUtility::AddFilesToPackage(std::string package, std::vector<std::string> files) {
  package = NormalisePath(package);
  WriteArchive(package, package, EntriesFor(package, files), true);
}

void FileUtility::WritePackage(std::string source, std::string target, std::vector<std::string> files) {
  source = NormalisePath(source);
  target = NormalisePath(target);
  WriteArchive(source, target, EntriesFor(target, files), false);
}
namespace {

void RegisterFileSystemHandlers() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  wxFileSystem::AddHandler(new wxArchiveFSHandler);
  wxFileSystem::AddHandler(new wxMemoryFSHandler);
  // Local files are the toolkit's own handler once the toolkit has started;
  // the engine also reads packages without it.
  if (!wxFileSystem::HasHandlerForPath(wxFileSystem::FileNameToURL(wxFileName::GetCwd()))) {
    wxFileSystem::AddHandler(new wxLocalFSHandler);
  }
}

}  // namespace

std::string FileUtility::ReadPackageEntry(std::string package, std::string entry) {
  RegisterFileSystemHandlers();
  // The package's own errors are this operation's report, not the toolkit's.
  wxLogNull quiet;
  // A file URL keeps characters such as "#" or "%" in the package's path
  // from being taken for the location's own syntax.
  const wxString location = wxFileSystem::FileNameToURL(wxFileName(ToWide(NormalisePath(package)))) +
                            "#zip:" + ToWide(entry);
  std::string text;
  bool good = false;
  {
    // A fresh handler for every read: the archive handler keeps an archive's
    // catalogue while it lives, and a package rewritten since would be read
    // at stale offsets.
    wxArchiveFSHandler handler;
    wxFileSystem system;
    std::unique_ptr<wxFSFile> opened(handler.OpenFile(system, location));
    wxInputStream* stream = opened ? opened->GetStream() : nullptr;
    if (stream && stream->IsOk()) {
      Torvane_Labs::wxStdInputStream in(*stream);
      char buffer[64 * 1024];
      while (in.read(buffer, sizeof buffer) || in.gcount() > 0) text.append(buffer, in.gcount());
      // A damaged entry ends with a read error (a wrong checksum) instead of
      // the end of the stream.
      good = stream->GetLastError() == wxSTREAM_EOF || stream->GetLastError() == wxSTREAM_NO_ERROR;
    }
  }
  if (!good) {
    CurrentUserPrompt().ShowMessage("Stream is no good!", "Message");
    return std::string();
  }
  return text;
}

std::vector<std::string> FileUtility::ListPackageEntries(std::string package) {
  std::vector<std::string> names;
  if (GetExtension(package) != "vpk") return names;
  package = NormalisePath(package);
  int code = 0;
  Archive archive(zip_open(package.c_str(), ZIP_RDONLY, &code));
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw std::runtime_error("cannot read the package '" + package + "': " + why);
  }
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (name) names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}
