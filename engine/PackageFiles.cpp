// The package archives through libzip: writing them, each entry checked
// before it is copied, and listing their entries.
#include "engine/FileUtility.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/PackageLayout.h"

namespace fs = std::filesystem;

std::string PackageEntryName(const std::string& package, const std::string& file) {
  FileUtility files;
  return files.GetFileName(package) + "." + files.GetFileName(file);
}

namespace {

[[noreturn]] void ThrowSystemError(int code, const std::string& what) {
  throw std::system_error(code, std::generic_category(), what);
}

// Throws the reason when `path` may not be replaced.
void RequireReplaceable(const std::string& path) {
  const std::string refusal = ReplaceRefusal(path);
  if (!refusal.empty()) throw std::runtime_error(refusal);
}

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

  // The source file as it was opened, and the new archive as it was
  // written (both zero until then).
  const struct stat& Read() const { return m_Read; }
  const struct stat& Written() const { return m_Written; }
  // Why the new archive could not be made or put in place, when it was
  // the engine's own refusal or failure (empty otherwise).
  const std::string& Failure() const { return m_Failure; }

 private:
  static constexpr size_t kChunk = 1 << 20;

  zip_int64_t Fail(int zipError, int systemError) {
    zip_error_set(&m_Error, zipError, systemError);
    return -1;
  }

  // The engine's own refusal or failure, kept to be told as it is.
  zip_int64_t Fail(int zipError, const std::exception& failure) {
    m_Failure = failure.what();
    const auto* system = dynamic_cast<const std::system_error*>(&failure);
    return Fail(zipError, system ? system->code().value() : 0);
  }

  void CloseInput() {
    if (m_In >= 0) ::close(m_In);
    m_In = -1;
  }

  // Drops an unfinished new archive.
  void Discard() {
    m_Out.reset();
    m_Pending.clear();
  }

  bool WriteAt(const char* bytes, size_t length, zip_uint64_t offset) {
    while (length > 0) {
      const ssize_t written = ::pwrite(m_Out->Descriptor(), bytes, length, static_cast<off_t>(offset));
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
    if (!m_Out) return Fail(ZIP_ER_INTERNAL, 0);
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
    if (!m_Out || !FlushPending()) return Fail(ZIP_ER_WRITE, errno);
    // The modification time is set from the fine clock: the file system's
    // own is coarse, and a change by another program within the same tick
    // would leave the time as this process knows it.
    timespec now[2];
    now[0].tv_nsec = UTIME_OMIT;
    ::clock_gettime(CLOCK_REALTIME, &now[1]);
    if (::futimens(m_Out->Descriptor(), now) != 0 || ::fstat(m_Out->Descriptor(), &m_Written) != 0) {
      return Fail(ZIP_ER_WRITE, errno);
    }
    try {
      if (m_KeepBackup) {
        // The state before stays beside the package. A second name for the
        // old file costs nothing; a file system without them gets a copy.
        const std::string backup = m_Target + ".bak";
        if (::unlink(backup.c_str()) != 0 && errno != ENOENT) ThrowSystemError(errno, "cannot replace " + backup);
        if (::link(m_Target.c_str(), backup.c_str()) != 0) {
          CopyFileWhole(m_Target, backup);
        }
      }
      m_Out->Commit();
    } catch (const std::exception& failure) {  // the file library's errors among them
      return Fail(ZIP_ER_RENAME, failure);
    }
    m_Out.reset();
    return 0;
  }

  zip_int64_t Command(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_OPEN: {
        if (m_In >= 0) return 0;
        m_In = ::open(m_Source.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_In < 0 || ::fstat(m_In, &m_Read) != 0) {
          const int error = errno;
          CloseInput();
          return Fail(ZIP_ER_OPEN, error);
        }
        m_InSize = static_cast<zip_uint64_t>(m_Read.st_size);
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
          m_Out = std::make_unique<FreshTemporary>(m_Target);
        } catch (const std::exception& failure) {
          return Fail(ZIP_ER_TMPOPEN, failure);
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
  std::unique_ptr<FreshTemporary> m_Out;
  struct stat m_Read {};
  struct stat m_Written {};
  std::string m_Failure;
  zip_uint64_t m_OutAt = 0;
  zip_uint64_t m_OutSize = 0;
  std::vector<char> m_Pending;  // bytes not yet written, from m_PendingAt on
  zip_uint64_t m_PendingAt = 0;
};

struct DiscardArchive {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, DiscardArchive>;

// True for the name of an entry that holds a script: a world, scene, flow
// or descriptor.
bool IsScriptEntry(const std::string& name) {
  const std::string extension = FileUtility().GetExtension(name);
  return extension == "v_world" || extension == "v_scene" || extension == "v_flow" || extension == "v_res";
}

[[noreturn]] void Damaged(const std::string& package, const std::string& why) {
  throw std::runtime_error("the package '" + package + "' is damaged (" + why + ")");
}

// The most bytes that a stream of `compressed` bytes inflates to: deflate
// spends at least two bits on a match of 258 bytes.
constexpr zip_uint64_t kDeflateRatio = 1032;
zip_uint64_t InflatedAtMost(zip_uint64_t compressed) {
  return compressed > (UINT64_MAX - kDeflateRatio) / kDeflateRatio ? UINT64_MAX - 1 : (compressed + 1) * kDeflateRatio;
}

// One entry read whole. Stored and deflated entries are read as their raw
// bytes and inflated here, so that what the new archive will copy as it is
// is checked byte for byte: the deflate stream must end exactly where the
// entry's compressed size says, and the size and CRC must be those recorded.
// libzip's own reading would accept a stream cut short before its end.
//
// A package of a few bytes may claim or hold gigabytes. An entry that states
// no size, or one larger than its kind allows (a script's reader limit, or
// for any other what its compressed bytes can inflate to), is refused before
// anything is inflated; no entry is inflated further than one byte past the
// size it states.
void CheckEntry(zip_t* archive, zip_uint64_t index, const std::string& package, std::vector<char>& in,
                std::vector<char>& out) {
  const std::string name = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
  const auto fail = [&](const std::string& why) { Damaged(package, "entry '" + name + "' " + why); };
  zip_stat_t stat;
  if (zip_stat_index(archive, index, 0, &stat) != 0) fail(zip_strerror(archive));
  // All sizes are unsigned: a zip64 size of 2^63 or more is a size, not a
  // negative number, and 2^64 - 1 is no size at all.
  if (!(stat.valid & ZIP_STAT_SIZE) || stat.size == UINT64_MAX) fail("states no size");
  const zip_uint64_t most = stat.size;  // one byte more tells that it gives more
  if (IsScriptEntry(name)) {
    const zip_uint64_t limit = EntrySizeLimit(name);
    if (most > limit) {
      fail("is larger than " + std::to_string(limit) + " bytes (it states " + std::to_string(most) + ")");
    }
  } else if ((stat.valid & ZIP_STAT_COMP_SIZE) && stat.comp_method == ZIP_CM_DEFLATE &&
             most > InflatedAtMost(stat.comp_size)) {
    fail("states " + std::to_string(most) + " bytes, more than its " + std::to_string(stat.comp_size) +
         " compressed bytes inflate to");
  }
  zip_uint64_t size = 0;
  const auto room = [&](std::size_t buffer) {
    return static_cast<std::size_t>(std::min<zip_uint64_t>(buffer, most - size + 1));
  };
  const auto within = [&] {
    if (size > most) fail("is larger than its stated size of " + std::to_string(most) + " bytes");
  };
  const bool stored = stat.comp_method == ZIP_CM_STORE;
  const bool raw = (stored || stat.comp_method == ZIP_CM_DEFLATE) && stat.encryption_method == ZIP_EM_NONE;
  zip_file_t* file = zip_fopen_index(archive, index, raw ? ZIP_FL_COMPRESSED : 0);
  if (!file) fail(zip_strerror(archive));
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closing(file, &zip_fclose);
  z_stream stream{};
  if (raw && !stored && inflateInit2(&stream, -MAX_WBITS) != Z_OK) fail("cannot be inflated");
  std::unique_ptr<z_stream, int (*)(z_stream*)> ending(raw && !stored ? &stream : nullptr, &inflateEnd);
  uLong crc = crc32(0, nullptr, 0);
  zip_uint64_t compressed = 0;
  bool ended = !raw || stored;
  const bool inflating = raw && !stored;
  zip_int64_t got;
  while ((got = zip_fread(file, in.data(), inflating ? in.size() : room(in.size()))) > 0) {
    compressed += static_cast<zip_uint64_t>(got);
    if (!inflating) {
      crc = crc32(crc, reinterpret_cast<const Bytef*>(in.data()), static_cast<uInt>(got));
      size += static_cast<zip_uint64_t>(got);
      within();
      continue;
    }
    if (ended) fail("has bytes after the end of its compressed data");
    stream.next_in = reinterpret_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(got);
    // zlib may take the last input and fill the output with more still
    // held (a match's tail, the end of the block): a full output buffer
    // calls for one more call, which needs no input.
    do {
      const std::size_t space = room(out.size());
      stream.next_out = reinterpret_cast<Bytef*>(out.data());
      stream.avail_out = static_cast<uInt>(space);
      const int result = inflate(&stream, Z_NO_FLUSH);
      if (result == Z_BUF_ERROR && stream.avail_in == 0) break;  // all held output given: more input wanted
      if (result != Z_OK && result != Z_STREAM_END) fail("cannot be inflated");
      const auto produced = static_cast<uInt>(space - stream.avail_out);
      crc = crc32(crc, reinterpret_cast<const Bytef*>(out.data()), produced);
      size += produced;
      within();
      ended = result == Z_STREAM_END;
    } while (!ended && (stream.avail_in > 0 || stream.avail_out == 0));
    if (ended && stream.avail_in > 0) fail("has bytes after the end of its compressed data");
  }
  if (got < 0) fail(zip_file_strerror(file));
  if (!ended) fail("ends before its compressed data does");
  if (size != stat.size) fail("has a wrong size");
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

// The packages this process wrote or checked, as they were then. A package
// found the same again (the same file, size and modification time) has not
// changed since, and its entries need no second check.
struct FileState {
  off_t size;
  timespec modified;
};
std::map<std::pair<dev_t, ino_t>, FileState> g_SoundPackages;

bool KnownSound(const struct stat& status) {
  const auto found = g_SoundPackages.find({status.st_dev, status.st_ino});
  return found != g_SoundPackages.end() && found->second.size == status.st_size &&
         found->second.modified.tv_sec == status.st_mtim.tv_sec &&
         found->second.modified.tv_nsec == status.st_mtim.tv_nsec;
}

void RememberSound(const struct stat& status) {
  g_SoundPackages[{status.st_dev, status.st_ino}] = FileState{status.st_size, status.st_mtim};
}

// Writes `target` as the archive `source` with the files added under their
// entry names, in their order; an entry of the same name is replaced in its
// place. The entries that do not change are copied as they are, compressed
// bytes and CRC included.
void WriteArchive(const std::string& source, const std::string& target,
                  const std::vector<std::pair<std::string, std::string>>& added, bool keepBackup) {
  RequireReplaceable(target);
  const std::string layout = PackageLayoutFault(source);
  if (!layout.empty()) throw std::runtime_error(layout);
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
  if (!KnownSound(files.Read())) {
    CheckEntries(archive.get(), source);
    // A package changed a moment ago may change again within the same tick
    // of the file system's clock, unseen: only an older one is remembered.
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec - files.Read().st_mtim.tv_sec > 2) RememberSound(files.Read());
  }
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
    const std::string why = files.Failure().empty() ? zip_strerror(archive.get()) : files.Failure();
    throw std::runtime_error("cannot write the package '" + target + "': " + why);
  }
  archive.release();  // closed: libzip has freed it
  if (files.Written().st_ino != 0) RememberSound(files.Written());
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
  // Listing inflates nothing, but what is listed is read next.
  const std::string layout = PackageLayoutFault(package);
  if (!layout.empty()) throw std::runtime_error(layout);
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (name) names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}
