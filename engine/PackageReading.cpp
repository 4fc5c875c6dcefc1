// Reading the package archives' entries through the toolkit's archive file
// system.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <utility>

#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/fs_mem.h>
#include <wx/log.h>
#include <wx/stream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "engine/FileUtility.h"
#include "engine/PackageLayout.h"
#include "engine/Report.h"
#include "engine/UserPrompt.h"
#include "engine/WideText.h"
#include "engine/scripts/XmlScript.h"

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

// What the toolkit says while a package is read (a bad CRC, a bad length, a
// file that is no zip archive), kept for the engine's own report instead of
// a dialog of the toolkit's.
class ToolkitWords : public wxLog {
 public:
  ToolkitWords() : m_Previous(wxLog::SetActiveTarget(this)) {}
  ToolkitWords(const ToolkitWords&) = delete;
  ToolkitWords& operator=(const ToolkitWords&) = delete;
  ~ToolkitWords() override { wxLog::SetActiveTarget(m_Previous); }

  // What was said since the last call, or `otherwise` when nothing was.
  std::string Take(const std::string& otherwise) {
    std::string words = std::exchange(m_Words, std::string());
    return words.empty() ? otherwise : words;
  }

 protected:
  void DoLogRecord(wxLogLevel, const wxString& text, const wxLogRecordInfo&) override {
    if (!m_Words.empty()) m_Words += "; ";
    m_Words += ToNarrow(text);
  }

 private:
  wxLog* m_Previous;
  std::string m_Words;
};

// True for an entry name that would climb out of the folder it is unpacked
// into: the toolkit finds no entry by such a name.
bool ClimbsOut(const std::string& name) {
  if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return true;
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
    if (name.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

// Why an entry that the package was asked for is not there.
std::string Missing(const std::string& package, const std::string& entry, ToolkitWords& words) {
  std::error_code error;
  if (!std::filesystem::exists(NormalisePath(package), error)) return "there is no such package";
  if (ClimbsOut(entry)) return "its name climbs out of the package's folder";
  return words.Take("the package holds no such entry");
}

// An entry is read no further than one byte past the size the archive states
// for it: a few bytes of a package may inflate to gigabytes, and the byte
// past the stated size already tells such an entry. An entry that states no
// size, or more than the reader's limit, is refused before anything is
// inflated. Gives why the entry was not read whole, or an empty text.
std::string ReadStated(wxInputStream& stream, wxFileOffset stated, std::size_t limit, std::string& text) {
  // The toolkit keeps sizes signed: a zip64 size of 2^64 - 1 arrives as its
  // "unknown", one of 2^63 or more as a negative number.
  if (stated == wxInvalidOffset) return "it states no size";
  const auto size = static_cast<std::uint64_t>(stated);
  if (size > limit) {
    return "it states " + std::to_string(size) + " bytes, larger than " + std::to_string(limit) + " bytes";
  }
  const auto most = static_cast<std::size_t>(size);
  // One buffer of the stated size and one byte more, which tells that the
  // entry gives more. It is reserved, then filled piece by piece as bytes
  // arrive: an entry that states more than it holds costs what it holds.
  constexpr std::size_t kPiece = 1 << 20;
  text.clear();
  text.reserve(most + 1);
  while (text.size() <= most) {
    const std::size_t at = text.size();
    const std::size_t piece = std::min(most + 1 - at, kPiece);
    text.resize(at + piece);
    std::size_t filled = 0;
    while (filled < piece && stream.Read(&text[at + filled], piece - filled).LastRead() > 0) {
      filled += stream.LastRead();
    }
    text.resize(at + filled);
    if (filled < piece) break;
  }
  if (text.size() <= most) return std::string();
  text.clear();
  return "it is larger than its stated size of " + std::to_string(most) + " bytes";
}

// A damaged entry ends with a read error (a wrong checksum or length, which
// the toolkit says) instead of the end of the stream.
bool EndedWell(const wxInputStream& stream) {
  return stream.GetLastError() == wxSTREAM_EOF || stream.GetLastError() == wxSTREAM_NO_ERROR;
}

// The box is "Stream is no good!"; the log says which entry of which package
// it is and why.
void ReportNotRead(const std::string& package, const std::string& entry, const std::string& why,
                   const std::string& where) {
  Report("The package entry was not read: " + why + ": (Name: " + package + ": " + entry + ", at '" + where + "')",
         false);
}

}  // namespace

std::size_t EntrySizeLimit(const std::string& entry) {
  return FileUtility().GetExtension(entry) == "v_res" ? kDescriptorSizeLimit : kScriptSizeLimit;
}

std::string FileUtility::ReadPackageEntry(std::string package, std::string entry) {
  return ReadPackageEntry(package, entry, EntrySizeLimit(entry));
}

std::string FileUtility::ReadPackageEntry(std::string package, std::string entry, std::size_t limit) {
  RegisterFileSystemHandlers();
  std::string text;
  std::string why;
  {
    ToolkitWords words;
    // A file URL keeps characters such as "#" or "%" in the package's path
    // from being taken for the location's own syntax.
    const wxString location =
        wxFileSystem::FileNameToURL(wxFileName(ToWide(NormalisePath(package)))) + "#zip:" + ToWide(entry);
    // A fresh handler for every read: the archive handler keeps an archive's
    // catalogue while it lives, and a package rewritten since would be read
    // at stale offsets.
    wxArchiveFSHandler handler;
    wxFileSystem system;
    const std::string layout = PackageLayoutFault(package);
    std::unique_ptr<wxFSFile> opened(layout.empty() ? handler.OpenFile(system, location) : nullptr);
    wxInputStream* stream = opened ? opened->GetStream() : nullptr;
    if (!layout.empty()) {
      why = layout;
    } else if (!opened) {
      why = Missing(package, entry, words);
    } else if (!stream || !stream->IsOk()) {
      why = words.Take("its stream cannot be read");
    } else {
      why = ReadStated(*stream, stream->GetLength(), limit, text);
      if (why.empty() && !EndedWell(*stream)) why = words.Take("it cannot be read whole");
    }
  }
  if (why.empty()) return text;
  ReportNotRead(package, entry, why, "FileUtility::ReadPackageEntry");
  CurrentUserPrompt().ShowMessage("Stream is no good!", "Message");
  return std::string();
}

std::map<std::string, std::string> FileUtility::ReadPackageEntries(std::string package,
                                                                   std::vector<std::string> entries,
                                                                   std::map<std::string, std::string>* refusals) {
  const std::set<std::string> wanted(entries.begin(), entries.end());
  std::map<std::string, std::string> texts;
  std::map<std::string, std::string> refused;  // why, by entry
  {
    ToolkitWords words;
    const std::string layout = PackageLayoutFault(package);
    wxFFileInputStream file(ToWide(NormalisePath(package)));
    if (!layout.empty()) {
      for (const std::string& name : wanted) refused[name] = layout;
    } else if (file.IsOk()) {
      wxZipInputStream zip(file);
      std::unique_ptr<wxZipEntry> entry;
      while (texts.size() + refused.size() < wanted.size() && (entry.reset(zip.GetNextEntry()), entry)) {
        const std::string name = ToNarrow(entry->GetInternalName());
        if (!wanted.count(name) || texts.count(name) || refused.count(name)) continue;
        std::string text;
        std::string why = ReadStated(zip, entry->GetSize(), EntrySizeLimit(name), text);
        if (why.empty() && !EndedWell(zip)) why = words.Take("it cannot be read whole");
        if (why.empty()) {
          texts[name] = std::move(text);
        } else {
          refused[name] = why;
        }
        // The entries after a damaged one are still read.
        zip.Reset();
      }
    }
    for (const std::string& name : wanted) {
      if (!texts.count(name) && !refused.count(name)) refused[name] = Missing(package, name, words);
    }
  }
  for (const auto& [name, why] : refused) {
    ReportNotRead(package, name, why, "FileUtility::ReadPackageEntries");
    if (refusals) (*refusals)[name] = why;
  }
  if (!refused.empty()) CurrentUserPrompt().ShowMessage("Stream is no good!", "Message");
  return texts;
}
