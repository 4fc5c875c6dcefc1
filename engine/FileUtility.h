#pragma once
// File, folder and package operations on the engine's 8-bit paths, relative
// to the working folder. "/" and "\" both separate folders in every path.
//
// Failures (a missing source, a missing parent folder, no permission, a
// damaged archive) are thrown as std::exception (the file library's and the
// archive library's exceptions derive from it); the callers decide how to
// recover. Only Exists reports absence by its result.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/FileNames.h"
#include "engine/SafeWrite.h"

// The byte that the obfuscated package form (".ovpk") is combined with. It
// only makes a package unreadable as a zip archive; it protects nothing.
constexpr std::uint8_t kPackageObfuscationKey = 0xA7;

class FileUtility {
 public:
  explicit FileUtility(std::uint8_t obfuscationKey = kPackageObfuscationKey)
      : m_ObfuscationKey(obfuscationKey) {}

  void CreateFolder(std::string path);
  void Remove(std::string path);
  bool Exists(std::string path, bool create);
  // Moves a file or folder; a file that replaces another appears whole or
  // not at all.
  void MoveTo(std::string path, std::string newPath);
  // Copies a file (replacing an existing target file) or a folder with its
  // whole content. Symbolic links are copied as links, never followed.
  void CopyTo(std::string path, std::string newPath);
  std::string GetExtension(std::string path);
  std::string GetFileName(std::string path);

  // Writes the target: every byte of the source combined with the key by
  // exclusive or. Applied twice it gives the original bytes back.
  void ObfuscateFile(std::string source, std::string target);

  // Adds the file to the package (a zip archive) as the entry named by the
  // package's file name, "." and the file's name, deflated at the highest
  // level; an entry of that name is replaced. The package as it was before is
  // left beside it under its path followed by ".bak".
  void AddFileToPackage(std::string package, std::string file);
  // The same for several files at once: the package is rewritten once, and
  // the ".bak" holds its state before all of them. Two files for one entry
  // name are refused.
  void AddFilesToPackage(std::string package, std::vector<std::string> files);
  // Writes the package `target` as the package `source` (the same path, or
  // the empty template for a new package) with the files added, in their
  // order, under the entry names of `target`; no ".bak" is kept.
  //
  // For every writing operation here: the entries that do not change are
  // copied as they are, never decompressed; the new archive is written to an
  // engine temporary beside the target, flushed to disk and renamed over the
  // target only when complete, so the target is always the old package or
  // the new one, whole. A target that may not be replaced (ReplaceRefusal)
  // is refused before anything is written. A source that is not a sound zip
  // archive (entries whose bytes overlap one another or the central
  // directory, libzip's consistency check fails, an entry's size or CRC is
  // wrong, bytes lie before or after the archive, an entry has no name, an
  // entry states no size or more than its kind allows, or inflates past the
  // size it states) is refused with an exception that names it, and nothing
  // is written. A source that this process wrote or checked itself,
  // unchanged since (the same file, size and modification time), is not
  // checked again.
  void WritePackage(std::string source, std::string target, std::vector<std::string> files);

  // The content of one entry of a package, byte for byte, read into one
  // buffer of the size it states. A package whose entries overlap
  // (PackageLayoutFault), and an entry that states no size or more than
  // `limit` bytes (the entry's own limit, EntrySizeLimit, when none is
  // given), are refused before anything is inflated, and an entry is
  // inflated no further than one byte past the size it states. A missing
  // package or entry, or one refused or not read whole, shows "Stream is no
  // good!", is logged with the package, the entry and the cause, and gives
  // an empty text.
  std::string ReadPackageEntry(std::string package, std::string entry);
  std::string ReadPackageEntry(std::string package, std::string entry, std::size_t limit);

  // The contents of several entries of one package, each held to its own
  // limit, read in one pass over the archive, by entry name. An entry that
  // is missing, refused or not read whole is left out and logged as above,
  // and "Stream is no good!" is shown once; `refusals`, when given, gets
  // the cause of each by entry name.
  std::map<std::string, std::string> ReadPackageEntries(std::string package, std::vector<std::string> entries,
                                                        std::map<std::string, std::string>* refusals = nullptr);

  // The entry names of a ".vpk" package in ascending order; any other
  // extension gives an empty list (an obfuscated package is not read). A
  // package that cannot be read, or whose entries overlap, is refused with an
  // exception that names it.
  std::vector<std::string> ListPackageEntries(std::string package);

  std::uint8_t m_ObfuscationKey;
};

// A descriptor (".v_res") holds a few short values: it is read under this
// limit, not the script limit of worlds, scenes and flows.
constexpr std::size_t kDescriptorSizeLimit = 1u << 20;
// The most bytes an entry of this name is read to: the descriptor limit for
// a descriptor, the script limit for any other.
std::size_t EntrySizeLimit(const std::string& entry);

// The name of the entry that holds a file in a package.
std::string PackageEntryName(const std::string& package, const std::string& file);
