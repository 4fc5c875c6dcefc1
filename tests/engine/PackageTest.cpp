// Packages are zip archives: written with the engine, read back by the engine
// and by Info-ZIP's tools, and the other way round.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "engine/FileUtility.h"
#include "tests/support/Commands.h"
#include "tests/support/HostileZip.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestRoot.h"
#include "engine/scripts/XmlScript.h"

namespace fs = std::filesystem;

namespace {

// Text with a backquote, a tab and a CRLF ending, so any change to line ends or whitespace on the
// way into or out of a package fails the comparison.
const std::string kBlanks = "The engine`s every resource file contains Resource script (*.v_res)\n\tindented\r\n";

// Bytes that are not text: a run of 0xFF bytes, then every byte value from 0 to 255 in order, so a
// reader that stopped early or changed any byte would fail the comparison.
std::string Binary() {
  std::string bytes = "\xFF\xFF\x00\xFE\xFF";
  bytes += std::string(3, '\xFF');
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

// A package copied from the empty template with the given staged files added.
void MakePackage(TestRoot& root, const std::string& package,
                 const std::vector<std::pair<std::string, std::string>>& files) {
  // Each file is staged under Engine/Temp and added through the engine one at a time, and the
  // entry is named after the package and the file, e.g. Test.vpk and picture.v_prev give
  // Test.vpk.picture.v_prev.
  root.WriteFile(package, EmptyZipBytes());
  FileUtility utility;
  for (const auto& [name, bytes] : files) {
    root.WriteFile("../../Engine/Temp/" + name, bytes);
    utility.AddFileToPackage(package, "../../Engine/Temp/" + name);
    // The staged copy is removed, so no later add in the same test picks up a leftover file.
    utility.Remove("../../Engine/Temp/" + name);
  }
  // Each add leaves a .bak of the package as it stood before; removing it here means a test that
  // checks .bak sees only its own writes.
  utility.Remove(package + ".bak");
}

std::string Unzip(const fs::path& package, const std::string& entry) {
  // unzip -p writes the entry's bytes to standard output unchanged, so Info-ZIP serves as a reader
  // independent of the engine.
  return RunCommand("unzip -p " + ShellQuoted(package.string()) + " " + ShellQuoted(entry)).output;
}

}  // namespace

TEST(Package, AddFileNamesTheEntryAfterBothFilesAndDeflates) {
  TestRoot root;
  MakePackage(root, "Test.vpk", {{"Application.v_world", kBlanks}, {"picture.v_prev", Binary()}});
  const fs::path package = root.Work() / "Test.vpk";
  // unzip -t checks every entry; exit code 0 means neither an error nor a warning.
  const CommandResult test = RunCommand("unzip -t " + ShellQuoted(package.string()));
  EXPECT_EQ(test.code, 0) << test.output;
  EXPECT_EQ(Unzip(package, "Test.vpk.Application.v_world"), kBlanks);
  EXPECT_EQ(Unzip(package, "Test.vpk.picture.v_prev"), Binary());
  const CommandResult listing = RunCommand("unzip -v " + ShellQuoted(package.string()));
  EXPECT_NE(listing.output.find("Defl:X"), std::string::npos) << listing.output;  // maximum compression
  // The engine gives the entry names in name order.
  EXPECT_EQ(FileUtility().ListPackageEntries("Test.vpk"),
            (std::vector<std::string>{"Test.vpk.Application.v_world", "Test.vpk.picture.v_prev"}));
}

TEST(Package, AddingTheSameFileAgainReplacesTheEntryAndKeepsTheStateBefore) {
  TestRoot root;
  FileUtility files;
  root.WriteFile("P.vpk", EmptyZipBytes());
  // Both spellings hold the same bytes, so whichever file the engine opens, the entry reads
  // "first".
  root.WriteFile("..\\..\\Engine\\Temp\\a.txt", "first");  // a name with "\" is just a name here
  root.WriteFile("../../Engine/Temp/a.txt", "first");
  root.WriteFile("../../Engine/Temp/b.txt", "other");
  // The backslash path still gives the entry P.vpk.a.txt, so the engine splits the file path at
  // "\" as well as "/" to find the name.
  files.AddFileToPackage("P.vpk", "..\\..\\Engine\\Temp\\a.txt");
  files.AddFileToPackage("P.vpk", "../../Engine/Temp/b.txt");
  const std::string before = root.ReadFile("P.vpk");
  root.WriteFile("../../Engine/Temp/a.txt", "second, longer than the first");
  // The package is named by a path through Buildings/Work with backslashes; it must reach the same
  // P.vpk, and replacing a.txt keeps a single entry of that name.
  files.AddFileToPackage("..\\..\\Buildings\\Work\\P.vpk", "../../Engine/Temp/a.txt");

  EXPECT_EQ(files.ListPackageEntries("P.vpk"), (std::vector<std::string>{"P.vpk.a.txt", "P.vpk.b.txt"}));
  EXPECT_EQ(files.ReadPackageEntry("P.vpk", "P.vpk.a.txt"), "second, longer than the first");
  EXPECT_EQ(files.ReadPackageEntry("P.vpk", "P.vpk.b.txt"), "other");
  // The .bak holds the package exactly as it was before this latest add, not as the template it
  // started from, and no P.vpk.tmp may be left after a write that succeeded.
  EXPECT_EQ(root.ReadFile("P.vpk.bak"), before);
  EXPECT_EQ(RunCommand("unzip -t " + ShellQuoted((root.Work() / "P.vpk").string())).code, 0);
  EXPECT_FALSE(fs::exists(root.Work() / "P.vpk.tmp"));
}

TEST(Package, AddingSeveralFilesRewritesThePackageOnce) {
  TestRoot root;
  FileUtility files;
  MakePackage(root, "P.vpk", {{"kept", "kept"}, {"old", "old"}});
  const std::string before = root.ReadFile("P.vpk");
  root.WriteFile("../../Engine/Temp/old", "new content");
  root.WriteFile("../../Engine/Temp/added", "added");
  // Two files in one call: .bak must equal the package before the call, which shows the archive
  // was rewritten once and not once per file.
  files.AddFilesToPackage("P.vpk", {"../../Engine/Temp/old", "..\\..\\Engine\\Temp\\added"});
  EXPECT_EQ(files.ListPackageEntries("P.vpk"), (std::vector<std::string>{"P.vpk.added", "P.vpk.kept", "P.vpk.old"}));
  EXPECT_EQ(files.ReadPackageEntry("P.vpk", "P.vpk.old"), "new content");
  EXPECT_EQ(files.ReadPackageEntry("P.vpk", "P.vpk.kept"), "kept");
  EXPECT_EQ(root.ReadFile("P.vpk.bak"), before);

  // Two files that would be one entry are refused before anything is written.
  const std::string now = root.ReadFile("P.vpk");
  // other/added has the same base name as Engine/Temp/added, so both would become the entry
  // P.vpk.added.
  root.WriteFile("other/added", "twin");
  // The clash is found before anything is written, so the package keeps what the first half of
  // this test put in it.
  EXPECT_THROW(files.AddFilesToPackage("P.vpk", {"../../Engine/Temp/added", "other/added"}), std::exception);
  EXPECT_EQ(root.ReadFile("P.vpk"), now);
}

TEST(Package, AFailedAddLeavesThePackageAsItWas) {
  TestRoot root;
  FileUtility files;
  MakePackage(root, "P.vpk", {{"a.txt", "alpha"}});
  const std::string before = root.ReadFile("P.vpk");
  // A source file that does not exist makes the add throw, and the package bytes stay as they
  // were.
  EXPECT_THROW(files.AddFileToPackage("P.vpk", "../../Engine/Temp/missing.txt"), std::exception);
  EXPECT_EQ(root.ReadFile("P.vpk"), before);

  // The file starts with a local header signature but holds no archive after it, so a check of the
  // first four bytes alone would take it for a zip.
  root.WriteFile("Damaged.vpk", "PK\x03\x04 this is not an archive");
  root.WriteFile("../../Engine/Temp/a.txt", "alpha");
  EXPECT_THROW(files.AddFileToPackage("Damaged.vpk", "../../Engine/Temp/a.txt"), std::exception);
  EXPECT_EQ(root.ReadFile("Damaged.vpk"), "PK\x03\x04 this is not an archive");
  EXPECT_FALSE(fs::exists(root.Work() / "Damaged.vpk.tmp"));
  // An add to a package that does not exist throws and does not create it.
  EXPECT_THROW(files.AddFileToPackage("Missing.vpk", "../../Engine/Temp/a.txt"), std::exception);
  EXPECT_FALSE(fs::exists(root.Work() / "Missing.vpk"));
}

TEST(Package, ReadEntryGivesTheBytesUnchanged) {
  TestRoot root;
  MakePackage(root, "Test.vpk", {{"blanks.v_res", kBlanks}, {"binary", Binary()}, {"empty", ""}});
  struct Case {
    const char* package;
    const char* entry;
    std::string bytes;
  };
  // Paths with backslashes and with slashes through Buildings/Work reach the same package in the
  // work folder; the entry name stays Test.vpk.blanks.v_res either way.
  const Case cases[] = {
      {"Test.vpk", "Test.vpk.blanks.v_res", kBlanks},
      {"Test.vpk", "Test.vpk.binary", Binary()},  // 0xFF is a byte, not the end
      {"Test.vpk", "Test.vpk.empty", ""},
      {"..\\..\\Buildings\\Work\\Test.vpk", "Test.vpk.blanks.v_res", kBlanks},
      {"../../Buildings/Work/Test.vpk", "Test.vpk.blanks.v_res", kBlanks},
  };
  ScriptedPrompt prompt;
  FileUtility files;
  for (const Case& c : cases) {
    EXPECT_EQ(files.ReadPackageEntry(c.package, c.entry), c.bytes) << c.package << " " << c.entry;
    // The same entry is read a second time, so any state left by the first read would show as a
    // different result.
    EXPECT_EQ(files.ReadPackageEntry(c.package, c.entry), c.bytes) << "twice: " << c.entry;
  }
  // Reads that succeed show no box.
  EXPECT_TRUE(prompt.m_Messages.empty());
}

TEST(Package, ReadEntryOfAMissingOrUnreadableEntryShowsTheBoxAndGivesNothing) {
  TestRoot root;
  MakePackage(root, "Test.vpk", {{"a.txt", "alpha"}});
  FileUtility files;
  files.ObfuscateFile("Test.vpk", "Test.ovpk");
  root.WriteFile("Damaged.vpk", "not a zip archive at all");
  // The same package with one byte of the compressed data changed.
  std::string corrupt = root.ReadFile("Test.vpk");
  // A local header is 30 fixed bytes followed by the name; for Test.vpk.a.txt, 14 characters, the
  // data starts at byte 44 when there is no extra field, so byte 45 is changed.
  corrupt[30 + std::string("Test.vpk.a.txt").size() + 1] ^= 0x55;
  root.WriteFile("Corrupt.vpk", corrupt);
  struct Case {
    const char* package;
    const char* entry;
  };
  const Case cases[] = {{"Test.vpk", "Test.vpk.missing"}, {"Test.vpk", "a.txt"},        {"Missing.vpk", "x"},
                        {"Test.ovpk", "Test.vpk.a.txt"},  {"Damaged.vpk", "Damaged.vpk.a"}, {"Corrupt.vpk", "Test.vpk.a.txt"}};
  for (const Case& c : cases) {
    // Each case has its own prompt, so the count below holds that case's boxes alone.
    ScriptedPrompt prompt;
    EXPECT_EQ(files.ReadPackageEntry(c.package, c.entry), "") << c.package << " " << c.entry;
    ASSERT_EQ(prompt.m_Messages.size(), 1u) << c.package << " " << c.entry;
    // Every failure shows the same text; the box does not say what went wrong.
    EXPECT_EQ(prompt.m_Messages[0].text, "Stream is no good!");
    EXPECT_EQ(prompt.m_Messages[0].caption, "Message");
  }
}

TEST(Package, ReadSeveralEntriesInOnePassLeavesOutWhatCannotBeRead) {
  TestRoot root;
  MakePackage(root, "Test.vpk", {{"blanks.v_res", kBlanks}, {"binary", Binary()}, {"empty", ""}});
  MakePackage(root, "Corrupt.vpk", {{"a.txt", "alpha"}, {"b.txt", "beta"}});
  std::string corrupt = root.ReadFile("Corrupt.vpk");
  // Corrupt.vpk.a.txt is 17 characters, so byte 30 + 17 + 1 = 48 falls in a.txt's data while b.txt
  // stays readable.
  corrupt[30 + std::string("Corrupt.vpk.a.txt").size() + 1] ^= 0x55;  // the first entry's data
  root.WriteFile("Corrupt.vpk", corrupt);
  using Texts = std::map<std::string, std::string>;
  const Texts all = {{"Test.vpk.blanks.v_res", kBlanks}, {"Test.vpk.binary", Binary()}, {"Test.vpk.empty", ""}};
  struct Case {
    const char* package;
    std::vector<std::string> entries;
    Texts expected;
    bool box;  // "Stream is no good!" shown once
  };
  // The same entry asked for twice gives one key; unknown names next to a good one give only the
  // good one and a single box for the whole call; an empty request reads nothing and shows
  // nothing.
  const Case cases[] = {
      {"Test.vpk", {"Test.vpk.blanks.v_res", "Test.vpk.binary", "Test.vpk.empty"}, all, false},
      {"Test.vpk", {"Test.vpk.empty", "Test.vpk.empty"}, {{"Test.vpk.empty", ""}}, false},
      {"Test.vpk", {"Test.vpk.missing", "Test.vpk.binary", "gone"}, {{"Test.vpk.binary", Binary()}}, true},
      {"Corrupt.vpk", {"Corrupt.vpk.a.txt", "Corrupt.vpk.b.txt"}, {{"Corrupt.vpk.b.txt", "beta"}}, true},
      {"Missing.vpk", {"Test.vpk.empty"}, {}, true},
      {"Test.vpk", {}, {}, false},
  };
  FileUtility files;
  for (const Case& c : cases) {
    ScriptedPrompt prompt;
    EXPECT_EQ(files.ReadPackageEntries(c.package, c.entries), c.expected) << c.package;
    EXPECT_EQ(prompt.m_Messages.size(), c.box ? 1u : 0u) << c.package;
  }
}

TEST(Package, ReadEntryAfterThePackageWasRewrittenSeesTheNewContent) {
  TestRoot root;
  FileUtility files;
  MakePackage(root, "P.vpk", {{"a.txt", "short"}});
  // This read happens before the rewrite, so anything it left behind, such as the entry's old
  // offset, would give the old text afterwards.
  EXPECT_EQ(files.ReadPackageEntry("P.vpk", "P.vpk.a.txt"), "short");
  // Other entries in front move the entry to another offset.
  MakePackage(root, "P.vpk", {{"0.txt", std::string(5000, 'z')}, {"a.txt", "a different and longer text"}});
  EXPECT_EQ(files.ReadPackageEntry("P.vpk", "P.vpk.a.txt"), "a different and longer text");
}

TEST(Package, ReadEntryOfAPackageWhosePathHoldsUrlCharacters) {
  TestRoot root;
  // A space, "#", "%" and ";" in a folder name: the package path has to be used just as it stands.
  for (const char* folder : {"My Game", "a#b", "100%", "semi;colon"}) {
    const std::string package = std::string("../../Projects/") + folder + "/Application.vpk";
    MakePackage(root, package, {{"a.txt", folder}});
    // Each package holds its own folder name as the text, so a read that opened another package
    // would not match.
    EXPECT_EQ(FileUtility().ReadPackageEntry(package, "Application.vpk.a.txt"), folder);
  }
}

// Archives that Info-ZIP makes in three layouts: with its time and owner
// fields, without them, and streamed (sizes after the data).
class InfoZipPackage : public testing::TestWithParam<const char*> {};

TEST_P(InfoZipPackage, IsReadAndChangedByTheEngineAndReadBackByUnzip) {
  TestRoot root;
  FileUtility files;
  // The files already carry the names the engine gives entries, so zip stores them under the names
  // the engine looks for.
  root.WriteFile("made/Zip.vpk.Application.v_world", kBlanks);
  root.WriteFile("made/Zip.vpk.binary", Binary());
  // The parameter is the shell command for one layout; it runs in the made folder and writes
  // Zip.vpk one level up, into the work folder.
  const CommandResult zipped = RunCommand("cd " + ShellQuoted((root.Work() / "made").string()) + " && " + GetParam());
  ASSERT_EQ(zipped.code, 0) << zipped.output;
  EXPECT_EQ(files.ListPackageEntries("Zip.vpk"),
            (std::vector<std::string>{"Zip.vpk.Application.v_world", "Zip.vpk.binary"}));
  EXPECT_EQ(files.ReadPackageEntry("Zip.vpk", "Zip.vpk.Application.v_world"), kBlanks);
  EXPECT_EQ(files.ReadPackageEntry("Zip.vpk", "Zip.vpk.binary"), Binary());

  // The engine replaces one entry and adds another; the rest stays intact.
  const std::string before = root.ReadFile("Zip.vpk");
  root.WriteFile("../../Engine/Temp/binary", "replaced");
  files.AddFileToPackage("Zip.vpk", "../../Engine/Temp/binary");
  EXPECT_EQ(root.ReadFile("Zip.vpk.bak"), before);
  root.WriteFile("../../Engine/Temp/new.txt", "added");
  files.AddFileToPackage("Zip.vpk", "../../Engine/Temp/new.txt");
  const fs::path package = root.Work() / "Zip.vpk";
  const CommandResult test = RunCommand("unzip -t " + ShellQuoted(package.string()));
  EXPECT_EQ(test.code, 0) << test.output;  // no warning either
  EXPECT_EQ(Unzip(package, "Zip.vpk.Application.v_world"), kBlanks);
  EXPECT_EQ(Unzip(package, "Zip.vpk.binary"), "replaced");
  EXPECT_EQ(Unzip(package, "Zip.vpk.new.txt"), "added");
  EXPECT_FALSE(fs::exists(root.Work() / "Zip.vpk.tmp"));

  // Extracted by unzip and packed again by zip, the engine reads the same.
  const fs::path out = root.Work() / "out";
  ASSERT_EQ(RunCommand("unzip -q " + ShellQuoted(package.string()) + " -d " + ShellQuoted(out.string())).code, 0);
  EXPECT_EQ(root.ReadFile(out / "Zip.vpk.Application.v_world"), kBlanks);
  // zip packs the extracted files into a third archive made without the engine, which must list
  // and read the same.
  ASSERT_EQ(RunCommand("cd " + ShellQuoted(out.string()) + " && zip -q ../Again.vpk *").code, 0);
  EXPECT_EQ(files.ListPackageEntries("Again.vpk"), files.ListPackageEntries("Zip.vpk"));
  EXPECT_EQ(files.ReadPackageEntry("Again.vpk", "Zip.vpk.new.txt"), "added");
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, InfoZipPackage,
    testing::Values("zip -q -9 ../Zip.vpk Zip.vpk.Application.v_world && zip -q -0 ../Zip.vpk Zip.vpk.binary",
                    "zip -q -X ../Zip.vpk Zip.vpk.Application.v_world Zip.vpk.binary",
                    "zip -q - Zip.vpk.Application.v_world Zip.vpk.binary > ../Zip.vpk"));

TEST(Package, ListEntriesReadsOnlyPlainPackages) {
  TestRoot root;
  FileUtility files;
  MakePackage(root, "P.vpk", {{"z", "1"}, {"a", "2"}, {"m.v_res", "3"}});
  // P.zip holds the same bytes as P.vpk, so its empty listing shows that the file name, not the
  // content, decides.
  files.CopyTo("P.vpk", "P.zip");
  files.ObfuscateFile("P.vpk", "P.ovpk");
  EXPECT_EQ(files.ListPackageEntries("..\\..\\Buildings\\Work\\P.vpk"),
            (std::vector<std::string>{"P.vpk.a", "P.vpk.m.v_res", "P.vpk.z"}));
  EXPECT_TRUE(files.ListPackageEntries("P.zip").empty());
  EXPECT_TRUE(files.ListPackageEntries("P.ovpk").empty());
  // A missing file whose name does not end in .vpk gives an empty list, while Missing.vpk below
  // throws, so the name is checked before the file is opened.
  EXPECT_TRUE(files.ListPackageEntries("Empty.vpk.missing").empty());
  root.WriteFile("Empty.vpk", EmptyZipBytes());
  // An empty archive lists nothing and does not throw.
  EXPECT_TRUE(files.ListPackageEntries("Empty.vpk").empty());
  root.WriteFile("Damaged.vpk", "not a zip archive");
  // A .vpk that cannot be read as an archive throws instead of giving an empty list.
  EXPECT_THROW(files.ListPackageEntries("Damaged.vpk"), std::exception);
  EXPECT_THROW(files.ListPackageEntries("Missing.vpk"), std::exception);
}

namespace {

// A zip archive of stored entries laid out by hand, for the layouts that no
// tool writes.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::vector<ZipEntry> stored;
  for (const auto& [name, data] : entries) stored.push_back(Stored(name, data));
  return ZipOf(stored);
}

// Changes the 32-bit field at `local` of the first local header and at
// `central` of the first central header by `delta`, keeping both alike.
std::string Patched(std::string zip, size_t local, size_t central, int delta) {
  // The central directory starts at the first "PK\x01\x02" signature, and `central` counts from
  // it; by the zip format, 14, 18 and 22 in a local header are the CRC, compressed and
  // uncompressed size, and 16, 20 and 24 the same fields in a central header.
  const size_t cd = zip.find(std::string("PK\x01\x02", 4));
  for (const size_t at : {local, cd + central}) {
    std::uint32_t value = 0;
    // The four bytes are read low byte first, as zip stores them.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(zip[at + i]);
    // Unsigned addition wraps, so a delta of -1 lowers the value by one.
    value += static_cast<std::uint32_t>(delta);
    // The same new value goes into both headers, so they agree with each other and only the data
    // disagrees with them.
    for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  return zip;
}

// A named way to damage a sound package: make turns its bytes into damaged ones, and some cases
// ignore them and build an archive of their own.
struct Damage {
  const char* name;
  std::function<std::string(const std::string& sound)> make;
};

// Damages of a sound package. Each one makes some entry read back otherwise
// than it was written, or makes the layout ambiguous.
const Damage kDamages[] = {
    {"stray bytes in front", [](const std::string& z) { return "JUNK" + z; }},
    {"stray bytes at the end", [](const std::string& z) { return z + "JUNK"; }},
    {"a bad CRC", [](const std::string& z) { return Patched(z, 14, 16, 1); }},
    {"a wrong size", [](const std::string& z) { return Patched(z, 22, 24, 1); }},
    {"a truncated entry", [](const std::string& z) { return Patched(z, 18, 20, -1); }},
    {"a truncated file", [](const std::string& z) { return z.substr(0, z.size() / 2); }},
    {"a central directory that disagrees with the local headers",
     [](const std::string& z) {
       // Byte 30 is the first letter of the name Sound.vpk.a.txt, and flipping 0x20 turns "S" into
       // "s" while the central directory still says "S".
       std::string damaged = z;
       damaged[30] ^= 0x20;  // the first letter of the first local name only
       return damaged;
     }},
    {"an empty entry name", [](const std::string&) { return StoredZip({{"a", "alpha"}, {"", "nameless"}}); }},
    {"two entries of one name", [](const std::string&) { return StoredZip({{"a", "alpha"}, {"a", "other"}}); }},
    {"an empty file", [](const std::string&) { return std::string(); }},
};


}  // namespace

TEST(Package, ADamagedPackageIsNeverWritten) {
  TestRoot root;
  FileUtility files;
  MakePackage(root, "Sound.vpk", {{"a.txt", "alpha"}, {"b.bin", Binary()}});
  const std::string sound = root.ReadFile("Sound.vpk");
  root.WriteFile("../../Engine/Temp/c.txt", "added");
  for (const Damage& damage : kDamages) {
    // Each damage is written over P.vpk, then both an add in place and a write to another file are
    // tried on it.
    const std::string damaged = damage.make(sound);
    root.WriteFile("P.vpk", damaged);
    for (const bool inPlace : {true, false}) {
      try {
        if (inPlace) {
          files.AddFileToPackage("P.vpk", "../../Engine/Temp/c.txt");
        } else {
          files.WritePackage("P.vpk", "New.vpk", {"../../Engine/Temp/c.txt"});
        }
        // Reached only when the write did not throw.
        ADD_FAILURE() << damage.name << ": written";
      } catch (const std::exception& refused) {
        // The refusal names the damaged package in quotes.
        EXPECT_NE(std::string(refused.what()).find("'P.vpk'"), std::string::npos) << refused.what();
      }
      EXPECT_EQ(root.ReadFile("P.vpk"), damaged) << damage.name;
      EXPECT_FALSE(fs::exists(root.Work() / "New.vpk")) << damage.name;
      // No .bak either: a refused write must not have begun replacing the package.
      EXPECT_FALSE(fs::exists(root.Work() / "P.vpk.bak")) << damage.name;
      // No file that IsEngineTemporary would match may be left in the work folder.
      EXPECT_TRUE(EngineTemporaries(root.Work()).empty()) << damage.name;
    }
  }
  // The sound package itself is written.
  root.WriteFile("P.vpk", sound);
  files.AddFileToPackage("P.vpk", "../../Engine/Temp/c.txt");
  EXPECT_EQ(files.ReadPackageEntry("P.vpk", "P.vpk.c.txt"), "added");
}

TEST(Package, AnyHeaderByteChangedEitherRefusesTheWriteOrKeepsEveryEntry) {
  // Every byte of the first entry's two headers and of the end record changed
  // in turn: a write that goes ahead has kept the names and bytes of every
  // entry, and what unzip accepted before it accepts after.
  TestRoot root;
  FileUtility files;
  const std::vector<std::pair<std::string, std::string>> content = {{"a.txt", kBlanks}, {"b.bin", Binary()}};
  MakePackage(root, "Sound.vpk", content);
  const std::string sound = root.ReadFile("Sound.vpk");
  // The first central header and the end record are found by their signatures; their offsets bound
  // the positions tried below.
  const size_t central = sound.find(std::string("PK\x01\x02", 4));
  const size_t end = sound.find(std::string("PK\x05\x06", 4));
  const size_t nameLength = std::string("Sound.vpk.a.txt").size();
  std::vector<size_t> positions;
  // The first local header and its name: for Sound.vpk.a.txt, 15 characters, bytes 0 to 44.
  for (size_t at = 0; at < 30 + nameLength; ++at) positions.push_back(at);
  // The first central header: 46 fixed bytes plus the name.
  for (size_t at = central; at < central + 46 + nameLength; ++at) positions.push_back(at);
  // The end record through the last byte of the file.
  for (size_t at = end; at < sound.size(); ++at) positions.push_back(at);
  root.WriteFile("../../Engine/Temp/c.txt", "added");
  const std::string package = ShellQuoted((root.Work() / "P.vpk").string());
  ScriptedPrompt prompt;
  int written = 0;
  for (const size_t at : positions) {
    std::string changed = sound;
    // Odd positions flip the lowest bit and even ones the highest, so both small and large changes
    // of a field are tried.
    changed[at] = static_cast<char>(changed[at] ^ (at % 2 ? 0x01 : 0x80));
    root.WriteFile("P.vpk", changed);
    try {
      files.AddFileToPackage("P.vpk", "../../Engine/Temp/c.txt");
    } catch (const std::exception&) {
      // A refused write leaves the changed bytes exactly in place.
      ASSERT_EQ(root.ReadFile("P.vpk"), changed) << "byte " << at;
      continue;
    }
    ++written;
    // A write that went ahead lists the added entry and both old entries with their names
    // unchanged.
    ASSERT_EQ(files.ListPackageEntries("P.vpk"),
              (std::vector<std::string>{"P.vpk.c.txt", "Sound.vpk.a.txt", "Sound.vpk.b.bin"}))
        << "byte " << at;
    for (const auto& [name, bytes] : content) {
      ASSERT_EQ(files.ReadPackageEntry("P.vpk", "Sound.vpk." + name), bytes) << "byte " << at;
    }
    // Only when unzip accepted the package before the write (now the .bak) must it accept the
    // result, so a write never turns an accepted archive into a rejected one.
    if (RunCommand("unzip -tq " + package + ".bak").code == 0) {
      ASSERT_EQ(RunCommand("unzip -tq " + package).code, 0) << "byte " << at;
    }
  }
  EXPECT_GT(written, 0);  // bytes that no reader relies on (times, attributes) change nothing
  // Neither a refused write nor the reads after a write show a box.
  EXPECT_TRUE(prompt.m_Messages.empty());
}

TEST(Package, EntriesThatDoNotChangeAreCopiedAsTheyAre) {
  TestRoot root;
  FileUtility files;
  // The text compresses well, and zip -1 deflates at its fastest level.
  root.WriteFile("made/Zip.vpk.fast.txt", std::string(20000, 'a') + kBlanks);
  ASSERT_EQ(RunCommand("cd " + ShellQuoted((root.Work() / "made").string()) + " && zip -q -1 ../Zip.vpk Zip.vpk.fast.txt")
                .code,
            0);
  // The method, compressed size and CRC of the entry, as unzip lists them.
  auto listed = [&] {
    std::string out = RunCommand("unzip -v " + ShellQuoted((root.Work() / "Zip.vpk").string())).output;
    // The row starts at the newline before the entry's name; the text from there to the name holds
    // the columns compared below.
    const size_t line = out.rfind('\n', out.find("Zip.vpk.fast.txt"));
    return out.substr(line, out.find("Zip.vpk.fast.txt") - line);
  };
  const std::string before = listed();
  ASSERT_NE(before.find("Defl:F"), std::string::npos) << before;  // zip's fastest level
  root.WriteFile("../../Engine/Temp/new.txt", "added");
  // The add writes a new entry while fast.txt is carried over from the old package.
  files.AddFileToPackage("Zip.vpk", "../../Engine/Temp/new.txt");
  EXPECT_EQ(listed().substr(0, 60), before.substr(0, 60));  // not deflated again at the highest level
  EXPECT_EQ(files.ReadPackageEntry("Zip.vpk", "Zip.vpk.fast.txt"), std::string(20000, 'a') + kBlanks);
}

TEST(Package, UnfinishedWritesAreTheEngineTemporariesOnly) {
  TestRoot root;
  // A temporary has a stem, then .vtemp- and exactly six letters or digits: three or seven
  // characters fail, as do a second dash, a missing stem and other endings.
  const std::pair<const char*, bool> names[] = {
      {"Application.vpk.vtemp-aB3xY9", true}, {"Engine.initiation.vtemp-000000", true},
      {".vtemp-abcdef", false},               {"Application.vpk.vtemp-abc", false},
      {"Application.vpk.vtemp-abc-de", false}, {"Application.vpk.part", false},
      {"Application.vpk.bak", false},         {"notes.vtemp-abcdefg", false},
  };
  for (const auto& [name, temporary] : names) EXPECT_EQ(IsEngineTemporary(name), temporary) << name;

  root.WriteFile("../../Projects/P/Application/Application.vpk.vtemp-aB3xY9", "half");
  root.WriteFile("../../Projects/P/Application/Application.vpk", "whole");
  root.WriteFile("../../Projects/P/SDK/Models/model.vtemp-abc", "mine");
  root.WriteFile("../../Outside/Other.vpk.vtemp-aB3xY9", "not below the folder");
  // The Outside file is reached only through this directory link inside Projects, and it must
  // stay, so the walk does not follow the link.
  fs::create_directory_symlink(root.Root() / "Outside", root.Root() / "Projects/P/link");
  // The removed paths are returned; model.vtemp-abc is no temporary name and stays, so only one
  // file qualifies.
  const std::vector<std::string> removed = RemoveUnfinishedWrites("../../Projects/");
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_FALSE(fs::exists(root.Root() / "Projects/P/Application/Application.vpk.vtemp-aB3xY9"));
  EXPECT_EQ(root.ReadFile("../../Projects/P/Application/Application.vpk"), "whole");
  EXPECT_TRUE(fs::exists(root.Root() / "Projects/P/SDK/Models/model.vtemp-abc"));
  EXPECT_TRUE(fs::exists(root.Root() / "Outside/Other.vpk.vtemp-aB3xY9"));
}

namespace {

// A 512 x 512 picture of 32 bits per pixel, black but for its last rows in
// the file, which are white.
std::string PictureWithWhiteLastRows() {
  constexpr int kSide = 512;
  constexpr int kWhiteRows = 8;
  // 512 x 512 x 4 = 1048576 bytes of pixels, exactly 1 MiB.
  const std::uint32_t pixels = kSide * kSide * 4;
  std::string bmp = "BM";
  // The 14-byte file header: the file size 54 + pixels, a reserved zero, and the pixels' start at
  // byte 54.
  Put(bmp, 54 + pixels, 4), Put(bmp, 0, 4), Put(bmp, 54, 4);
  // The 40-byte info header begins with width and height 512, one plane and 32 bits per pixel.
  Put(bmp, 40, 4), Put(bmp, kSide, 4), Put(bmp, kSide, 4), Put(bmp, 1, 2), Put(bmp, 32, 2);
  Put(bmp, 0, 4), Put(bmp, pixels, 4), Put(bmp, 2835, 4), Put(bmp, 2835, 4), Put(bmp, 0, 4), Put(bmp, 0, 4);
  // 504 black rows of 2048 bytes, 1032192 zero bytes, then 8 white rows, 16384 bytes of 0xFF.
  bmp += std::string(kSide * 4 * (kSide - kWhiteRows), '\0');
  bmp += std::string(kSide * 4 * kWhiteRows, '\xFF');
  return bmp;
}

}  // namespace

// The check before a write inflates every entry into a buffer of 1 MiB: an
// entry whose last output fills the buffer just as its input runs out is
// still sound. A process trusts the packages it wrote itself, so the package
// is written again by another.
TEST(Package, ASoundPackageIsWrittenAgainByAnotherProcess) {
  TestRoot root;
  std::vector<std::pair<std::string, std::string>> files;
  // Ten files of zeros from 2^20 - 1 = 1048575 to 2^20 + 8 = 1048584 bytes, so the inflated sizes
  // land just below, on and just above the 1 MiB buffer.
  for (std::size_t size = (1u << 20) - 1; size <= (1u << 20) + 8; ++size) {
    files.emplace_back("zeros-" + std::to_string(size), std::string(size, '\0'));
  }
  files.emplace_back("picture.bmp", PictureWithWhiteLastRows());
  root.WriteFile("../../Engine/Temp/later.txt", "later");
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const std::string package = "P-" + name + ".vpk";
    MakePackage(root, package, {{name, bytes}});
    // ADD_TO_PACKAGE runs through the shell from the work folder, so the add, and the check before
    // it, happen in a process other than the one that wrote the package.
    const CommandResult again = RunCommand("cd " + ShellQuoted(root.Work().string()) + " && " + ADD_TO_PACKAGE + " " +
                                           ShellQuoted(package) + " ../../Engine/Temp/later.txt");
    EXPECT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(FileUtility().ReadPackageEntry(package, package + "." + name), bytes);
    EXPECT_EQ(RunCommand("unzip -tq " + ShellQuoted((root.Work() / package).string())).code, 0);
  }
}

namespace {

// Sizes that a zip64 header may state for an entry of a few hundred KiB
// holding 256 MiB of zeros. Each reader refuses the entry as damaged before
// it inflates anything, and names the package and the entry.
struct StatedSize {
  const char* name;
  std::string entry;
  std::uint64_t stated;  // 0: one byte more than its compressed bytes can inflate to
  const char* read;      // in the read's log line; nullptr: not read
  const char* written;   // in the write's refusal
};

// gtest prints a parameter through PrintTo; the case name alone keeps failure messages short.
void PrintTo(const StatedSize& c, std::ostream* out) { *out << c.name; }

// 2^63 = 9223372036854775808, the number the first cases expect in their texts.
constexpr std::uint64_t k2To63 = std::uint64_t{1} << 63;

// As the texts show, a .v_flow entry may hold up to 536870912 bytes and a .v_res entry up to
// 1048576; a stated UINT64_MAX reads as no size at all.
const StatedSize kStatedSizes[] = {
    {"FlowOf2To63", "P.vpk.a.v_flow", k2To63, "it states 9223372036854775808 bytes, larger than 536870912 bytes",
     "is larger than 536870912 bytes (it states 9223372036854775808)"},
    {"FlowOfNoSize", "P.vpk.a.v_flow", UINT64_MAX, "it states no size", "states no size"},
    {"FlowOverItsLimit", "P.vpk.a.v_flow", kScriptSizeLimit + 1,
     "it states 536870913 bytes, larger than 536870912 bytes", "is larger than 536870912 bytes (it states 536870913)"},
    {"DescriptorOf2To63", "P.vpk.a.v_res", k2To63, "it states 9223372036854775808 bytes, larger than 1048576 bytes",
     "is larger than 1048576 bytes (it states 9223372036854775808)"},
    {"DescriptorOfNoSize", "P.vpk.a.v_res", UINT64_MAX, "it states no size", "states no size"},
    {"DescriptorOverItsLimit", "P.vpk.a.v_res", kDescriptorSizeLimit + 1,
     "it states 1048577 bytes, larger than 1048576 bytes", "is larger than 1048576 bytes (it states 1048577)"},
    {"PictureOf2To63", "P.vpk.a.bmp", k2To63, "it states 9223372036854775808 bytes, larger than 536870912 bytes",
     "states 9223372036854775808 bytes, more than its "},
    {"PictureOfNoSize", "P.vpk.a.bmp", UINT64_MAX, "it states no size", "states no size"},
    {"PictureOverWhatItsBytesInflateTo", "P.vpk.a.bmp", 0, nullptr, " compressed bytes inflate to"},
};

// What the readers said while `run` ran: the engine's log goes to standard
// output, or to standard error where no engine runs.
std::string Said(const std::function<void()>& run) {
  // Both streams are captured and joined, standard output first.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  run();
  const std::string out = testing::internal::GetCapturedStdout();
  return out + testing::internal::GetCapturedStderr();
}

// Leaves this process `budget` bytes of address space more than it has.
void LimitAddressSpaceTo(std::size_t budget) {
  // The first field of /proc/self/statm is the process's total size in pages; pages of 4096 bytes
  // are taken as given.
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  // Soft and hard limit alike: the current size plus budget, so with 64 MiB to spare an allocation
  // of 256 MiB fails.
  const rlimit limit{pages * 4096 + budget, pages * 4096 + budget};
  setrlimit(RLIMIT_AS, &limit);
}

class StatedSizes : public testing::TestWithParam<StatedSize> {};

}  // namespace

TEST_P(StatedSizes, AreRefusedAsDamagedBeforeAnythingIsInflated) {
  const StatedSize& c = GetParam();
  TestRoot root;
  ZipEntry entry = Bomb(c.entry, 256, false);
  // For a stated 0 the size becomes (data size + 1) x 1032 + 1; e.g. 300000 bytes of data give
  // 309601033.
  entry.size = c.stated != 0 ? c.stated : (entry.data.size() + 1) * 1032 + 1;
  // A second, small .v_res entry that must stay readable next to the refused one.
  root.WriteFile("P.vpk", ZipOf({entry, Stored("P.vpk.b.v_res", "<r/>")}));
  root.WriteFile("../../Engine/Temp/c.txt", "added");
  FileUtility files;
  const auto read = [&] {
    ScriptedPrompt prompt;
    EXPECT_EQ(files.ReadPackageEntry("P.vpk", c.entry), "");
    std::map<std::string, std::string> refusals;
    // The refusals map gets a reason for each entry left out.
    const auto texts = files.ReadPackageEntries("P.vpk", {c.entry, "P.vpk.b.v_res"}, &refusals);
    EXPECT_EQ(texts, (std::map<std::string, std::string>{{"P.vpk.b.v_res", "<r/>"}}));
    EXPECT_EQ(refusals.count(c.entry), 1u);
    EXPECT_EQ(prompt.m_Messages.size(), 2u);  // "Stream is no good!" for each read
  };
  const auto write = [&] {
    try {
      files.AddFileToPackage("P.vpk", "../../Engine/Temp/c.txt");
      ADD_FAILURE() << "written";
    } catch (const std::exception& refusal) {
      const std::string why = refusal.what();
      // The refusal names the package and the entry, then gives the reason from the case.
      EXPECT_NE(why.find("the package 'P.vpk' is damaged (entry '" + c.entry + "' "), std::string::npos) << why;
      EXPECT_NE(why.find(c.written), std::string::npos) << why;
    }
  };
  // Whatever the entry states, no reader allocates more than a little of it.
  EXPECT_EXIT(
      {
        LimitAddressSpaceTo(64u << 20);
        if (c.read) read();
        write();
        std::_Exit(testing::Test::HasFailure() ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
  // The reads run again outside the limited child to catch their log lines; the child's output is
  // not examined.
  if (c.read) {
    const std::string said = Said(read);
    for (const char* where : {"ReadPackageEntry", "ReadPackageEntries"}) {
      // The log line joins the reason, the package and entry, and the method that refused.
      EXPECT_NE(said.find("The package entry was not read: " + std::string(c.read) + ": (Name: P.vpk: " + c.entry +
                          ", at 'FileUtility::" + where + "')"),
                std::string::npos)
          << said;
    }
  }
  // In this process, without the address-space limit, the write is refused the same way.
  write();
  // Listing the same package still works and names both entries.
  EXPECT_EQ(files.ListPackageEntries("P.vpk"), (std::vector<std::string>{c.entry, "P.vpk.b.v_res"}));
}

// Each instance is named after its case, such as FlowOf2To63.
INSTANTIATE_TEST_SUITE_P(Zip64, StatedSizes, testing::ValuesIn(kStatedSizes),
                         [](const testing::TestParamInfo<StatedSize>& info) { return std::string(info.param.name); });

namespace {

// Packages whose entries' bytes do not lie apart, and the cause each is
// refused for.
struct Overlap {
  const char* name;
  std::string zip;
  std::vector<std::string> entries;
  std::string cause;
};

std::vector<Overlap> Overlaps() {
  // Four entries of different kinds that OverlappingZip sets on one shared deflate stream, as the
  // case name says.
  const std::vector<std::string> shared = {"P.vpk.a.bmp", "P.vpk.b.v_flow", "P.vpk.c.bmp", "P.vpk.d.v_scene"};
  std::string twice = StoredZip({{"P.vpk.a", "alpha"}, {"P.vpk.b", "alpha"}});
  const size_t second = twice.rfind(std::string("PK\x01\x02", 4));
  // Bytes 42 to 45 of a central header hold its local header's offset; zero points the second
  // entry at the first entry's local header.
  for (int i = 0; i < 4; ++i) twice[second + 42 + i] = 0;  // the second entry's local header is the first's
  std::string nowhere = StoredZip({{"P.vpk.a", "alpha"}, {"P.vpk.b", "beta"}});
  nowhere[nowhere.rfind(std::string("PK\x01\x02", 4)) + 42] += 3;  // into the second entry's header
  return {
      {"one shared deflate stream", OverlappingZip(shared, Bomb("kernel", 4, false)), shared,
       "the entries 'P.vpk.a.bmp' and 'P.vpk.b.v_flow' overlap"},
      {"an entry running into the central directory", Patched(StoredZip({{"P.vpk.a", "alpha"}}), 18, 20, 10),
       {"P.vpk.a"}, "the entry 'P.vpk.a' overlaps the central directory"},
      {"two entries on one local header", twice, {"P.vpk.a", "P.vpk.b"}, "the entries 'P.vpk.a' and 'P.vpk.b' overlap"},
      {"an entry without its local header", nowhere, {"P.vpk.a", "P.vpk.b"},
       "the entry 'P.vpk.b' has no local header where the central directory puts it"},
  };
}

}  // namespace

// Every road that reads or writes a package refuses such a package as
// damaged, naming it and the cause, before anything is inflated.
TEST(Package, EntriesThatOverlapAreRefusedOnEveryRoad) {
  TestRoot root;
  root.WriteFile("../../Engine/Temp/c.txt", "added");
  FileUtility files;
  for (const Overlap& overlap : Overlaps()) {
    SCOPED_TRACE(overlap.name);
    root.WriteFile("P.vpk", overlap.zip);
    const std::string damaged = "the package 'P.vpk' is damaged (" + overlap.cause + ")";
    // Gives the refusal text, or "nothing refused" when the call returns, so a write that went
    // ahead fails the comparison with a readable value.
    const auto thrown = [](const std::function<void()>& run) {
      try {
        run();
      } catch (const std::exception& refusal) {
        return std::string(refusal.what());
      }
      return std::string("nothing refused");
    };
    // The add, the write to a new file and the listing all throw the same full text.
    EXPECT_EQ(thrown([&] { files.AddFileToPackage("P.vpk", "../../Engine/Temp/c.txt"); }), damaged);
    EXPECT_EQ(thrown([&] { files.WritePackage("P.vpk", "New.vpk", {"../../Engine/Temp/c.txt"}); }), damaged);
    EXPECT_EQ(thrown([&] { files.ListPackageEntries("P.vpk"); }), damaged);
    EXPECT_EQ(root.ReadFile("P.vpk"), overlap.zip);
    EXPECT_FALSE(fs::exists(root.Work() / "New.vpk"));
    EXPECT_FALSE(fs::exists(root.Work() / "P.vpk.bak"));

    ScriptedPrompt prompt;
    std::map<std::string, std::string> refusals;
    std::map<std::string, std::string> texts;
    const std::string said = Said([&] {
      // ReadPackageEntry gives nothing and ReadPackageEntries leaves every entry out, each entry's
      // refusal being the same damaged text.
      EXPECT_EQ(files.ReadPackageEntry("P.vpk", overlap.entries.front()), "");
      texts = files.ReadPackageEntries("P.vpk", overlap.entries, &refusals);
    });
    EXPECT_TRUE(texts.empty());
    for (const std::string& entry : overlap.entries) EXPECT_EQ(refusals[entry], damaged) << entry;
    EXPECT_EQ(prompt.m_Messages.size(), 2u);  // "Stream is no good!" for each read
    // Only ReadPackageEntry's log line is checked here.
    EXPECT_NE(said.find("The package entry was not read: " + damaged + ": (Name: P.vpk: " + overlap.entries.front() +
                        ", at 'FileUtility::ReadPackageEntry')"),
              std::string::npos)
        << said;
  }
}
