/*
 * Exercises FileUtility and its free path helpers against a scratch TestRoot. A path written as
 * "../../X" corresponds to root.Root() / "X", and many cases mix backslashes and forward slashes,
 * so each check also shows that both separators name the same place. The helpers split names and
 * extensions, check plain names, test or create folders, remove, copy, move, and XOR a file byte
 * by byte with a key. Failing calls are expected to throw std::exception and to leave an existing
 * target as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/FileUtility.h"
#include "tests/support/TestRoot.h"

namespace fs = std::filesystem;

TEST(Paths, BothSeparatorsNameTheSameFolders) {
  // NormalisePath only turns backslashes into forward slashes; the leading ../ parts are kept
  // rather than collapsed.
  EXPECT_EQ(NormalisePath("..\\..\\Engine\\Temp"), "../../Engine/Temp");
  EXPECT_EQ(NormalisePath("../../Engine/Temp\\a.v_world"), "../../Engine/Temp/a.v_world");
  FileUtility files;
  const std::pair<const char*, const char*> names[] = {
      {"../../Projects/P/Application/Application.vpk", "Application.vpk"},
      {"..\\..\\Projects\\P\\Application.v_world", "Application.v_world"},
      {"../../Engine/Temp\\Scene.v_scene", "Scene.v_scene"},
      {"../../Projects/P/", ""},
      {"plain", "plain"}};
  // GetFileName takes the text after the last separator of either kind, so a path ending in a
  // separator gives an empty name and a path with no separator comes back whole.
  for (const auto& [path, name] : names) EXPECT_EQ(files.GetFileName(path), name) << path;
  const std::pair<const char*, const char*> extensions[] = {
      {"../../Projects/P/Application/Application.vpk", "vpk"},
      {"Application.v_world.v_flow", "v_flow"},
      {"noextension", ""},
      {"../../dotted.folder/file", ""},
      {"..\\x.y\\file.ovpk", "ovpk"}};
  // Only the last dot of the file-name part counts: a dot in a folder name gives nothing, and a
  // double extension gives just its last piece.
  for (const auto& [path, ext] : extensions) EXPECT_EQ(files.GetExtension(path), ext) << path;
}

TEST(Paths, PlainNames) {
  // A plain name is one non-empty path element that is neither . nor .. and has no separator of
  // either kind; other dots and spaces are allowed, so "..." passes.
  for (const char* good : {"Demo", "my=proj", "a.b", "My Game", "o", "..."}) EXPECT_TRUE(IsPlainName(good)) << good;
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "/abs", "../up"}) EXPECT_FALSE(IsPlainName(bad)) << bad;
}

TEST(FileUtility, ExistsCreatesOneLevelOnRequest) {
  TestRoot root;
  FileUtility files;
  EXPECT_FALSE(files.Exists("../../Fresh", false));
  EXPECT_FALSE(fs::exists(root.Root() / "Fresh"));
  // With create set, the missing folder is made, but the call still returns false because it did
  // not exist when asked; only one level is made, so a missing parent makes it fail.
  EXPECT_FALSE(files.Exists("..\\..\\Fresh", true));
  EXPECT_TRUE(fs::is_directory(root.Root() / "Fresh"));
  EXPECT_TRUE(files.Exists("../../Fresh", false));
  EXPECT_FALSE(files.Exists("../../No/Deeper", true));  // the parent is missing
}

TEST(FileUtility, RemoveTakesAFolderWithItsContentButNotWhatALinkPointsTo) {
  TestRoot root;
  root.WriteFile(root.Root() / "Keep/precious.txt", "keep");
  root.WriteFile(root.Root() / "Gone/a/b.txt", "x");
  // The link inside Gone points at Keep, so removal must drop the link itself without descending
  // into Keep's file.
  fs::create_directory_symlink(root.Root() / "Keep", root.Root() / "Gone/link");
  FileUtility files;
  files.Remove("../../Gone");
  EXPECT_FALSE(fs::exists(root.Root() / "Gone"));
  EXPECT_EQ(root.ReadFile(root.Root() / "Keep/precious.txt"), "keep");
}

namespace {

// All 256 byte values in order, zero and high bytes included, so copies and XOR round trips are
// checked for every value.
std::string AllByteValues() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

}  // namespace

TEST(FileUtility, CopyToCopiesFilesAndWholeFolders) {
  TestRoot root;
  root.WriteFile(root.Root() / "Src/a.txt", "alpha");
  root.WriteFile(root.Root() / "Src/deep/er/b.bin", AllByteValues());
  fs::create_directory(root.Root() / "Src/empty");
  // Outside is never created, so this link dangles; the copy must still reproduce it as a link
  // rather than follow it.
  fs::create_directory_symlink(root.Root() / "Outside", root.Root() / "Src/link");
  // The old content is longer than "alpha", so reading back exactly "alpha" shows that the
  // replaced file is truncated and not merely overwritten at its start.
  root.WriteFile(root.Root() / "Old.txt", "previous content that is longer");
  FileUtility files;

  files.CopyTo("..\\..\\Src\\a.txt", "../../Copy.txt");
  files.CopyTo("../../Src/a.txt", "../../Old.txt");  // replaces
  files.CopyTo("../../Src", "..\\..\\Tree");
  EXPECT_EQ(root.ReadFile(root.Root() / "Copy.txt"), "alpha");
  EXPECT_EQ(root.ReadFile(root.Root() / "Old.txt"), "alpha");
  EXPECT_EQ(root.ReadFile(root.Root() / "Tree/deep/er/b.bin"), AllByteValues());
  EXPECT_TRUE(fs::is_directory(root.Root() / "Tree/empty"));
  EXPECT_TRUE(fs::is_symlink(root.Root() / "Tree/link"));  // a link, not what it points to
  EXPECT_EQ(root.ReadFile(root.Root() / "Src/a.txt"), "alpha");
  EXPECT_FALSE(fs::exists(root.Root() / "Old.txt.part"));

  // A missing source throws without touching the existing Copy.txt, and a target folder that does
  // not exist also throws, because CopyTo makes no parent folders.
  EXPECT_THROW(files.CopyTo("../../Missing.txt", "../../Copy.txt"), std::exception);
  EXPECT_EQ(root.ReadFile(root.Root() / "Copy.txt"), "alpha");
  EXPECT_THROW(files.CopyTo("../../Src/a.txt", "../../NoFolder/a.txt"), std::exception);
}

TEST(FileUtility, MoveToMovesFilesAndFolders) {
  TestRoot root;
  root.WriteFile(root.Root() / "a.txt", "alpha");
  root.WriteFile(root.Root() / "Target.txt", "old");
  root.WriteFile(root.Root() / "Dir/x/y.txt", "why");
  FileUtility files;

  files.MoveTo("../../a.txt", "..\\..\\Target.txt");
  EXPECT_FALSE(fs::exists(root.Root() / "a.txt"));
  EXPECT_EQ(root.ReadFile(root.Root() / "Target.txt"), "alpha");
  files.MoveTo("../../Dir", "../../Moved");
  EXPECT_FALSE(fs::exists(root.Root() / "Dir"));
  EXPECT_EQ(root.ReadFile(root.Root() / "Moved/x/y.txt"), "why");

  // a.txt is already gone, so a second move throws, and Target.txt keeps the content of the first
  // move.
  EXPECT_THROW(files.MoveTo("../../a.txt", "../../Target.txt"), std::exception);
  EXPECT_EQ(root.ReadFile(root.Root() / "Target.txt"), "alpha");
}

TEST(FileUtility, ObfuscateFileCombinesEveryByteWithTheKey) {
  TestRoot root;
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The cases cover zero length, short text, every byte value, and a file past 200000 bytes whose
  // last 256 bytes still vary.
  const Case cases[] = {{"empty", ""}, {"text", "PK\x03\x04 a package"}, {"every byte", AllByteValues()},
                        {"long", std::string(200000, '\xFF') + AllByteValues()}};
  FileUtility files;
  for (const Case& c : cases) {
    root.WriteFile("plain", c.bytes);
    files.ObfuscateFile("plain", "..\\..\\Buildings\\Work\\hidden");
    const std::string hidden = root.ReadFile("hidden");
    ASSERT_EQ(hidden.size(), c.bytes.size()) << c.name;
    for (size_t i = 0; i < hidden.size(); ++i) {
      // Each output byte is the input byte XOR the key; applying the same key again restores the
      // input, which the "back" file checks.
      ASSERT_EQ(static_cast<unsigned char>(hidden[i]), static_cast<unsigned char>(c.bytes[i]) ^ kPackageObfuscationKey)
          << c.name << " at " << i;
    }
    files.ObfuscateFile("hidden", "back");
    EXPECT_EQ(root.ReadFile("back"), c.bytes) << c.name;
  }
  // The object's own key is used; the default is the named setting.
  FileUtility other(0x01);
  // With key 0x01, 'A' (0x41) becomes 0x40 '@' and 'B' (0x42) becomes 0x43 'C'.
  root.WriteFile("plain", "AB");
  other.ObfuscateFile("plain", "hidden");
  EXPECT_EQ(root.ReadFile("hidden"), "@C");
  EXPECT_EQ(FileUtility().m_ObfuscationKey, kPackageObfuscationKey);

  // A source that cannot be read, or a target folder that does not exist, throws std::exception.
  EXPECT_THROW(files.ObfuscateFile("missing", "hidden"), std::exception);
  EXPECT_EQ(root.ReadFile("hidden"), "@C");  // the target is not touched when the source is missing
  EXPECT_THROW(files.ObfuscateFile("plain", "no/folder/hidden"), std::exception);
}
