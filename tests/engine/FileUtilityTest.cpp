#include <gtest/gtest.h>

#include <filesystem>

#include "engine/FileUtility.h"
#include "tests/support/TestRoot.h"

namespace fs = std::filesystem;

TEST(Paths, BothSeparatorsNameTheSameFolders) {
  EXPECT_EQ(NormalisePath("..\\..\\Engine\\Temp"), "../../Engine/Temp");
  EXPECT_EQ(NormalisePath("../../Engine/Temp\\a.v_world"), "../../Engine/Temp/a.v_world");
  FileUtility files;
  const std::pair<const char*, const char*> names[] = {
      {"../../Projects/P/Application/Application.vpk", "Application.vpk"},
      {"..\\..\\Projects\\P\\Application.v_world", "Application.v_world"},
      {"../../Engine/Temp\\Scene.v_scene", "Scene.v_scene"},
      {"../../Projects/P/", ""},
      {"plain", "plain"}};
  for (const auto& [path, name] : names) EXPECT_EQ(files.GetFileName(path), name) << path;
  const std::pair<const char*, const char*> extensions[] = {
      {"../../Projects/P/Application/Application.vpk", "vpk"},
      {"Application.v_world.v_flow", "v_flow"},
      {"noextension", ""},
      {"../../dotted.folder/file", ""},
      {"..\\x.y\\file.ovpk", "ovpk"}};
  for (const auto& [path, ext] : extensions) EXPECT_EQ(files.GetExtension(path), ext) << path;
}

TEST(Paths, PlainNames) {
  for (const char* good : {"Demo", "my=proj", "a.b", "My Game", "o", "..."}) EXPECT_TRUE(IsPlainName(good)) << good;
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "/abs", "../up"}) EXPECT_FALSE(IsPlainName(bad)) << bad;
}

TEST(FileUtility, ExistsCreatesOneLevelOnRequest) {
  TestRoot root;
  FileUtility files;
  EXPECT_FALSE(files.Exists("../../Fresh", false));
  EXPECT_FALSE(fs::exists(root.Root() / "Fresh"));
  EXPECT_FALSE(files.Exists("..\\..\\Fresh", true));
  EXPECT_TRUE(fs::is_directory(root.Root() / "Fresh"));
  EXPECT_TRUE(files.Exists("../../Fresh", false));
  EXPECT_FALSE(files.Exists("../../No/Deeper", true));  // the parent is missing
}

TEST(FileUtility, RemoveTakesAFolderWithItsContentButNotWhatALinkPointsTo) {
  TestRoot root;
  root.WriteFile(root.Root() / "Keep/precious.txt", "keep");
  root.WriteFile(root.Root() / "Gone/a/b.txt", "x");
  fs::create_directory_symlink(root.Root() / "Keep", root.Root() / "Gone/link");
  FileUtility files;
  files.Remove("../../Gone");
  EXPECT_FALSE(fs::exists(root.Root() / "Gone"));
  EXPECT_EQ(root.ReadFile(root.Root() / "Keep/precious.txt"), "keep");
}
