#include "engine/FileUtility.h"

#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>
#include <Poco/Zip/ZipArchive.h>
#include <Poco/Zip/ZipManipulator.h>
#include <Poco/Zip/ZipStream.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <system_error>

#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/fs_mem.h>
#include <wx/log.h>
#include <wx/stream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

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

// A file copied next to the target first and renamed over it: a reader of
// the target sees the old file or the new one, never half of it.
void CopyFileWhole(const fs::path& from, const fs::path& to) {
  fs::path part = to;
  part += ".part";
  try {
    fs::copy_file(from, part, fs::copy_options::overwrite_existing);
    fs::rename(part, to);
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

std::uint16_t Little16(const char* bytes) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) |
                                    (static_cast<unsigned char>(bytes[1]) << 8));
}

// The number of entries that the archive's end record announces; throws when
// the file has no end record, which every zip archive ends with.
std::uint32_t AnnouncedEntryCount(std::istream& in, const std::string& package) {
  in.clear();
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  const std::streamoff tail = std::min<std::streamoff>(size, 22 + 0xFFFF);
  std::string bytes(static_cast<size_t>(tail), '\0');
  in.seekg(size - tail);
  in.read(bytes.data(), tail);
  for (std::streamoff p = tail - 22; p >= 0; --p) {
    const char* record = bytes.data() + p;
    if (record[0] == 'P' && record[1] == 'K' && record[2] == 5 && record[3] == 6 &&
        p + 22 + Little16(record + 20) == tail) {
      const std::uint16_t count = Little16(record + 10);
      return count == 0xFFFF ? UINT32_MAX : count;  // a larger archive says how many elsewhere
    }
  }
  throw std::runtime_error("the package '" + package + "' is not a zip archive");
}

// The archive's catalogue, checked against the count its end record
// announces: the archive library passes over what it cannot parse.
std::unique_ptr<Poco::Zip::ZipArchive> ReadCatalogue(std::istream& in, const std::string& package) {
  const std::uint32_t announced = AnnouncedEntryCount(in, package);
  in.clear();
  in.seekg(0);
  auto archive = std::make_unique<Poco::Zip::ZipArchive>(in);
  const auto found = static_cast<std::uint32_t>(std::distance(archive->headerBegin(), archive->headerEnd()));
  if (announced != UINT32_MAX && found != announced) {
    throw std::runtime_error("the package '" + package + "' is damaged");
  }
  return archive;
}

// True when the entry's local header is laid out as the archive library
// writes it itself: no extra field, sizes in the header, names flagged UTF-8.
// The library's own rewrite copies only such entries intact; entries written
// by other tools (Info-ZIP adds time and owner fields) it damages.
bool IsLibraryLayout(std::istream& in, const Poco::Zip::ZipLocalFileHeader& header) {
  char bytes[30];
  in.clear();
  in.seekg(header.getStartPos());
  if (!in.read(bytes, sizeof bytes)) return false;
  const std::uint16_t flags = Little16(bytes + 6);
  return Little16(bytes + 28) == 0 && (flags & 0x0008) == 0 && (flags & 0x0800) != 0;
}

// Writes the whole archive anew into `target`: every entry inflated and
// deflated again, an entry named in `added` replaced by its file in its
// place, the other added files after the rest.
void RewriteArchive(std::istream& in, const Poco::Zip::ZipArchive& archive, const std::string& target,
                    std::map<std::string, std::string> added) {
  std::vector<const Poco::Zip::ZipLocalFileHeader*> entries;
  for (auto it = archive.headerBegin(); it != archive.headerEnd(); ++it) entries.push_back(&it->second);
  std::sort(entries.begin(), entries.end(),
            [](auto* a, auto* b) { return a->getStartPos() < b->getStartPos(); });
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write '" + target + "'");
  Poco::Zip::Compress compress(out, true);
  auto addFile = [&](const std::string& name, const std::string& file) {
    compress.addFile(Poco::Path(file), Poco::Path(name), Poco::Zip::ZipCommon::CM_DEFLATE,
                     Poco::Zip::ZipCommon::CL_MAXIMUM);
  };
  for (const Poco::Zip::ZipLocalFileHeader* entry : entries) {
    const auto replaced = added.find(entry->getFileName());
    if (replaced != added.end()) {
      addFile(replaced->first, replaced->second);
      added.erase(replaced);
    } else if (entry->isDirectory()) {
      compress.addDirectory(Poco::Path(entry->getFileName()), entry->lastModifiedAt());
    } else {
      in.clear();
      Poco::Zip::ZipInputStream content(in, *entry, true);
      compress.addFile(content, entry->lastModifiedAt(), Poco::Path(entry->getFileName()),
                       Poco::Zip::ZipCommon::CM_DEFLATE, Poco::Zip::ZipCommon::CL_MAXIMUM);
    }
  }
  for (const auto& [name, file] : added) addFile(name, file);
  compress.close();
  out.close();
  if (!out) throw std::runtime_error("cannot write '" + target + "'");
}

}  // namespace

void FileUtility::AddFileToPackage(std::string package, std::string file) { AddFilesToPackage(package, {file}); }

void FileUtility::AddFilesToPackage(std::string package, std::vector<std::string> files) {
  package = NormalisePath(package);
  std::map<std::string, std::string> added;  // entry name -> file
  for (std::string& file : files) {
    file = NormalisePath(file);
    if (!fs::is_regular_file(file)) throw std::runtime_error("no file '" + file + "' to add to '" + package + "'");
    if (!added.emplace(PackageEntryName(package, file), file).second) {
      throw std::runtime_error("two files for one entry of '" + package + "': '" + file + "'");
    }
  }
  const std::string temporary = package + ".tmp";
  try {
    bool ownLayout = true;
    {
      std::ifstream in(package, std::ios::binary);
      if (!in) throw std::runtime_error("cannot open the package '" + package + "'");
      const auto archive = ReadCatalogue(in, package);
      for (auto it = archive->headerBegin(); it != archive->headerEnd() && ownLayout; ++it) {
        ownLayout = IsLibraryLayout(in, it->second);
      }
      if (!ownLayout) RewriteArchive(in, *archive, temporary, added);
    }
    if (ownLayout) {
      // The library copies the other entries as they are, so adding costs
      // about a copy of the package. It replaces an entry of the same name,
      // writes the new archive as package + ".tmp", keeps the old one as
      // package + ".bak" and renames the new one into place.
      Poco::Zip::ZipManipulator zip(package, true);
      for (const auto& [name, file] : added) {
        zip.addFile(name, file, Poco::Zip::ZipCommon::CM_DEFLATE, Poco::Zip::ZipCommon::CL_MAXIMUM);
      }
      zip.commit();
    } else {
      fs::rename(package, package + ".bak");
      fs::rename(temporary, package);
    }
  } catch (...) {
    // The package itself is untouched until the finished archive replaces it.
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw;
  }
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

std::map<std::string, std::string> FileUtility::ReadPackageEntries(std::string package,
                                                                   std::vector<std::string> entries) {
  const std::set<std::string> wanted(entries.begin(), entries.end());
  std::map<std::string, std::string> texts;
  {
    wxLogNull quiet;
    wxFFileInputStream file(ToWide(NormalisePath(package)));
    if (file.IsOk()) {
      wxZipInputStream zip(file);
      std::unique_ptr<wxZipEntry> entry;
      while (texts.size() < wanted.size() && (entry.reset(zip.GetNextEntry()), entry)) {
        const std::string name = ToNarrow(entry->GetInternalName());
        if (!wanted.count(name) || texts.count(name)) continue;
        std::string text;
        char buffer[64 * 1024];
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0) text.append(buffer, zip.LastRead());
        // A damaged entry ends with a read error (a wrong checksum) instead
        // of the end of the stream.
        if (zip.GetLastError() == wxSTREAM_EOF || zip.GetLastError() == wxSTREAM_NO_ERROR) texts[name] = text;
      }
    }
  }
  if (texts.size() < wanted.size()) CurrentUserPrompt().ShowMessage("Stream is no good!", "Message");
  return texts;
}

std::vector<std::string> FileUtility::ListPackageEntries(std::string package) {
  std::vector<std::string> names;
  if (GetExtension(package) != "vpk") return names;
  std::ifstream in(NormalisePath(package), std::ios::binary);
  if (!in) throw std::runtime_error("cannot open the package '" + package + "'");
  const auto archive = ReadCatalogue(in, package);
  for (auto it = archive->headerBegin(); it != archive->headerEnd(); ++it) names.push_back(it->first);
  std::sort(names.begin(), names.end());
  return names;
}
