// The resource manager on projects made by the project operations: scanning,
// the lists, and every package operation, with descriptors that point where
// they must not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/LogManager.h"
#include "engine/MapManager.h"
#include "engine/ResourceInfo.h"
#include "engine/ResourceManager.h"
#include "engine/WideText.h"
#include "engine/scripts/ResourceScript.h"
#include "tests/support/HostileZip.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestRoot.h"

namespace fs = std::filesystem;

namespace {

const std::string kTemp = "../../Projects/P/Temp/";

// Copies a wxArrayString into narrow strings in the same order, so that gtest can compare whole
// lists with EXPECT_EQ and print them when they differ.
std::vector<std::string> Narrow(const wxArrayString& list) {
  std::vector<std::string> names;
  for (const wxString& name : list) names.push_back(ToNarrow(name));
  return names;
}

// Each test gets a fresh TestRoot, starts an engine on it, and creates and opens project "P".
// Every path the tests pass is therefore relative to the folder the engine works in, as in
// "../../Projects/P/Temp/". m_Manager points into the engine and is not owned here.
class Resources : public testing::Test {
 protected:
  void SetUp() override {
    m_Engine = m_Root.StartEngine({}, &m_Console);
    m_Manager = m_Engine->m_ResourceManager;
    // Project creation and opening write to stdout. The captured text is read and dropped on the
    // next lines, which also ends the capture.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(m_Engine->m_MapManager->CreateNewProject("P"));
    ASSERT_TRUE(m_Engine->m_MapManager->OpenProject("P"));
    testing::internal::GetCapturedStdout();
  }

  // The file names of the descriptors in the map, sorted.
  std::vector<std::string> Described() {
    std::vector<std::string> names;
    for (const auto& [uid, info] : m_Manager->m_Resources) names.push_back(info->m_FileName);
    std::sort(names.begin(), names.end());
    return names;
  }
  // Gives the first descriptor in the container's order whose m_FileName matches, or nullptr. If
  // two descriptors share a file name, which one comes back depends on that order.
  ResourceInfo* Describing(const std::string& fileName) {
    for (const auto& [uid, info] : m_Manager->m_Resources) {
      if (info->m_FileName == fileName) return info;
    }
    return nullptr;
  }
  // Tests read m_LogManager->m_Count before an operation and pass it as after. Only entries with a
  // higher id are returned, so only the lines written by that operation are checked.
  std::vector<std::string> Logged(std::int32_t after) {
    std::vector<std::string> lines;
    for (const auto& [id, entry] : m_Engine->m_LogManager->m_Entries) {
      if (id > after) lines.push_back(entry->m_Message);
    }
    return lines;
  }

  // A package in the project's "Temp" folder holding the descriptors.
  void Pack(const std::string& package, const std::vector<ResourceInfo>& descriptors) {
    FileUtility files;
    m_Root.WriteFile(package, EmptyZipBytes());
    for (const ResourceInfo& info : descriptors) {
      ASSERT_TRUE(WriteResourceScript(&info, "../../Engine/Temp"));
      files.AddFileToPackage(package, "../../Engine/Temp/" + info.m_FileName + ".v_res");
      files.Remove("../../Engine/Temp/" + info.m_FileName + ".v_res");
    }
    files.Remove(package + ".bak");
  }

  // Package operations stage files in Engine/Temp, and they must leave it empty whether they
  // succeed or fail.
  void ExpectStagingEmpty() const { EXPECT_TRUE(fs::is_empty(m_Root.Root() / "Engine/Temp")); }

  TestRoot m_Root;
  // Its m_Messages is read after manager calls to count the messages those calls raised. Tests
  // clear it before each call whose messages they check.
  ScriptedPrompt m_Prompt;
  std::string m_Console;
  EngineRoot* m_Engine = nullptr;
  ResourceManager* m_Manager = nullptr;
};

// Builds a descriptor that names itself as a package. For base "Pkg" with the defaults, m_FileName
// is "Pkg.vpk", m_Path is "../../Projects/P/Temp/Pkg.vpk", m_PackId is "Pkg.vpk" and m_PackPath
// equals m_Path.
ResourceInfo PackageInfo(const std::string& base, const std::string& folder = kTemp,
                         const std::string& extension = "vpk") {
  ResourceInfo info;
  info.m_FileName = base + "." + extension;
  info.m_BaseName = info.m_OldBaseName = base;
  info.m_Extension = extension;
  info.m_Path = folder + info.m_FileName;
  info.m_ParentPath = folder;
  info.m_PackId = info.m_FileName;
  info.m_PackPath = info.m_Path;
  return info;
}

}  // namespace

TEST_F(Resources, RescanFindsTheDescriptorsOfTheProjectPackage) {
  // A new project holds only its Application package, which carries the world and flow descriptors
  // as well as its own.
  m_Manager->Rescan();
  EXPECT_EQ(Described(),
            (std::vector<std::string>{"Application.v_world", "Application.v_world.v_flow", "Application.vpk"}));
  wxArrayString names;
  names.Add("stale");
  // The array passed in already holds "stale", and the result lacks it, so GetPackageNames
  // replaces the contents instead of appending.
  EXPECT_EQ(Narrow(m_Manager->GetPackageNames(names)), (std::vector<std::string>{"Application.vpk"}));
  ResourceInfo* world = Describing("Application.v_world");
  ASSERT_TRUE(world);
  EXPECT_EQ(m_Manager->FindResource(world->m_UID), world);
  EXPECT_EQ(m_Manager->FindResource("no such uid"), nullptr);
  // The project package is scanned, but never listed among the package files.
  m_Manager->ScanPackageFiles("../../Projects/P");
  EXPECT_EQ(m_Manager->m_PackageFiles.size(), 0u);
}

TEST_F(Resources, AddNewPackageFileMakesAPackageWithItsDescriptorAndPreview) {
  ASSERT_TRUE(m_Manager->AddNewPackageFile("Pkg"));
  ExpectStagingEmpty();
  FileUtility files;
  // Entry names are the package's file name followed by the described file's name. Here that gives
  // one descriptor entry and one preview entry.
  EXPECT_EQ(files.ListPackageEntries(kTemp + "Pkg.vpk"),
            (std::vector<std::string>{"Pkg.vpk.Pkg.vpk.v_res", "Pkg.vpk.Pkg.vpk.v_res.v_prev"}));
  // The preview entry is the Engine/Templates/v_prev.jpg template, byte for byte.
  EXPECT_EQ(files.ReadPackageEntry(kTemp + "Pkg.vpk", "Pkg.vpk.Pkg.vpk.v_res.v_prev"),
            m_Root.ReadFile(m_Root.Root() / "Engine/Templates/v_prev.jpg"));
  EXPECT_TRUE(m_Manager->m_Resources.size() == 0u);  // the next rescan finds it
  m_Manager->Rescan();
  ResourceInfo* info = Describing("Pkg.vpk");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->m_BaseName, "Pkg");
  EXPECT_EQ(info->m_OldBaseName, "Pkg");
  EXPECT_EQ(info->m_Extension, "vpk");
  // m_ImportSource records the template zip that the new package was copied from.
  EXPECT_EQ(info->m_ImportSource, "../../Engine/Templates/NULL.zip");
  EXPECT_EQ(info->m_Path, "../../Projects/P/Temp/Pkg.vpk");
  EXPECT_EQ(info->m_ParentPath, "../../Projects/P/Temp/");
  EXPECT_EQ(info->m_PackId, "Pkg.vpk");
  EXPECT_EQ(info->m_PackPath, "../../Projects/P/Temp/Pkg.vpk");
  // 36 characters is the length of a UUID in its usual hyphenated text form.
  EXPECT_EQ(info->m_UID.size(), 36u);
  wxArrayString names;
  std::vector<std::string> packages = Narrow(m_Manager->GetPackageNames(names));
  std::sort(packages.begin(), packages.end());
  EXPECT_EQ(packages, (std::vector<std::string>{"Application.vpk", "Pkg.vpk"}));
  m_Manager->ScanPackageFiles("../../Projects/P");
  // Only Temp/Pkg.vpk is listed; the Application package under the project is not.
  EXPECT_EQ(Narrow(m_Manager->m_PackageFiles), (std::vector<std::string>{"../../Projects/P/Temp/Pkg.vpk"}));
  m_Manager->ScanPackageFiles("../../Projects/P");  // appends: its callers empty the list
  EXPECT_EQ(m_Manager->m_PackageFiles.size(), 2u);
  // A successful add raises no message.
  EXPECT_TRUE(m_Prompt.m_Messages.empty());
}

TEST_F(Resources, AddNewPackageFileRefusesBadNamesAndMissingTemplates) {
  ASSERT_TRUE(m_Manager->AddNewPackageFile("Pkg"));
  // The existing package's bytes are kept, to show that the refused "Pkg" call leaves it
  // untouched.
  const std::string before = m_Root.ReadFile(kTemp + "Pkg.vpk");
  m_Root.WriteFile(kTemp + "Hidden.ovpk", "obfuscated");
  // Every name here is refused with exactly one message: empty names, dot names, names with a
  // separator, and names already taken. "Hidden" is taken through Hidden.ovpk, so a name is
  // refused when either the .vpk or the .ovpk form exists.
  for (const char* name : {"", ".", "..", "a/b", "..\\x", "Pkg", "Hidden"}) {
    m_Prompt.m_Messages.clear();
    EXPECT_FALSE(m_Manager->AddNewPackageFile(name)) << name;
    EXPECT_EQ(m_Prompt.m_Messages.size(), 1u) << name;
  }
  EXPECT_EQ(m_Root.ReadFile(kTemp + "Pkg.vpk"), before);
  EXPECT_EQ(m_Root.ReadFile(kTemp + "Hidden.ovpk"), "obfuscated");
  // "a/b" must not create a subfolder on its way to failing.
  EXPECT_FALSE(fs::exists(m_Root.Root() / "Projects/P/a"));

  // Without the NULL.zip template, the add fails with a message that quotes the template's path.
  FileUtility().Remove("../../Engine/Templates/NULL.zip");
  m_Prompt.m_Messages.clear();
  EXPECT_FALSE(m_Manager->AddNewPackageFile("New"));
  ASSERT_EQ(m_Prompt.m_Messages.size(), 1u);
  EXPECT_EQ(m_Prompt.m_Messages[0].text,
            "Can`t add new package file: (zipfile at '../../Engine/Templates/NULL.zip' not exists)");
  m_Root.WriteFile(m_Root.Root() / "Engine/Templates/NULL.zip", EmptyZipBytes());
  // With the zip template back but the preview template gone, the add still fails. It leaves
  // neither a half-made package nor staged files behind.
  FileUtility().Remove("../../Engine/Templates/v_prev.jpg");
  EXPECT_FALSE(m_Manager->AddNewPackageFile("New"));
  EXPECT_FALSE(fs::exists(m_Root.Root() / "Projects/P/Temp/New.vpk"));
  ExpectStagingEmpty();

  // The current project is set to a name with no folder, and the add is refused.
  m_Engine->m_ConfigurationManager->m_CurrentProject = "Gone";
  EXPECT_FALSE(m_Manager->AddNewPackageFile("New"));
}

TEST_F(Resources, ListProjectsGivesTheProjectFoldersInNameOrder) {
  // Only folders directly under Projects count. "Beta/Inner" shows up as "Beta" alone, and a
  // backup-like name is still listed.
  for (const char* folder : {"Zeta", "alpha", "Beta/Inner", "P_BackUp_x"}) {
    fs::create_directories(m_Root.Root() / "Projects" / folder);
  }
  m_Root.WriteFile("../../Projects/file.txt", "not a project");
  wxArrayString names;
  names.Add("stale");
  // The order is by byte value, so upper-case names come before "alpha". The plain file is left
  // out, and the stale entry is replaced.
  EXPECT_EQ(Narrow(m_Manager->ListProjects(names)),
            (std::vector<std::string>{"Beta", "P", "P_BackUp_x", "Zeta", "alpha"}));
}

TEST_F(Resources, ScanKeepsTheFirstOfOneUidAndPassesOverDamagedPackages) {
  // Two descriptors in different packages share the uid "same". The scan keeps the one from A.vpk,
  // which is reached before B.vpk.
  ResourceInfo first = PackageInfo("First");
  first.m_UID = "same";
  ResourceInfo second = PackageInfo("Second");
  second.m_UID = "same";
  Pack(kTemp + "A.vpk", {first});
  Pack(kTemp + "B.vpk", {second, PackageInfo("Third")});
  m_Root.WriteFile(kTemp + "AA.vpk", "damaged");  // scanned between the two
  // An empty package several folders deep contributes no descriptors and no log line.
  m_Root.WriteFile("../../Projects/P/SDK/Models/Deep/C.vpk", EmptyZipBytes());
  // The link makes Temp reachable a second time through SDK. The scan still finishes, and the
  // counts below show no extra descriptors or log lines from it.
  fs::create_directory_symlink(m_Root.Root() / "Projects/P/Temp", m_Root.Root() / "Projects/P/SDK/loop");
  const auto logged = m_Engine->m_LogManager->m_Count;
  m_Manager->Rescan();
  ASSERT_TRUE(m_Manager->FindResource("same"));
  EXPECT_EQ(m_Manager->FindResource("same")->m_FileName, "First.vpk");
  EXPECT_TRUE(Describing("Third.vpk"));
  const std::vector<std::string> lines = Logged(logged);
  // The single new line is for the damaged package. Dropping the second "same" descriptor writes
  // nothing to the log.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("The package could not be read and was passed over: (Name: ../../Projects/P/Temp/AA.vpk"),
            std::string::npos)
      << lines[0];
  // Second is missing from the five because its uid was already taken.
  EXPECT_EQ(m_Manager->m_Resources.size(), 5u);  // the project's three, First and Third
}

// A descriptor that cannot be read, in a package or beside it, is left out,
// logged by its package and entry and listed among the scan's refusals; the
// package's other descriptors are read.
TEST_F(Resources, ScanListsEveryDescriptorItCannotReadByItsPackageAndEntry) {
  const std::string package = kTemp + "D.vpk";
  struct Case {
    const char* entry;
    std::string text;
    std::string why;
  };
  // Each entry's text is paired with the reason the scan must record for it. Positions are given
  // as parser line and column. The last entry is well-formed XML that still holds no descriptor.
  const Case cases[] = {
      {"D.vpk.Broken.v_res", "<r><a>v</b></r>", "mismatched tag (line 1, column 10)"},
      {"D.vpk.Empty.v_res", "", "no element found (line 1, column 1)"},
      {"D.vpk.Lone.v_res", std::string("<\0r\0>\0\xE9\xD8<\0/\0r\0>\0", 16),
       "it holds a UTF-16 surrogate without its pair (line 1, column 4)"},
      {"D.vpk.Nothing.v_res", "<r><a>v</a></r>", "it holds no descriptor"},
  };
  // The package's own descriptor is written through staging and stored as a readable entry. This
  // shows that the broken entries do not stop it being read.
  const ResourceInfo own = PackageInfo("D");
  ASSERT_TRUE(WriteResourceScript(&own, "../../Engine/Temp"));
  std::vector<ZipEntry> entries{Stored("D.vpk.D.vpk.v_res", m_Root.ReadFile("../../Engine/Temp/D.vpk.v_res"))};
  fs::remove(m_Root.Root() / "Engine/Temp/D.vpk.v_res");
  for (const Case& c : cases) entries.push_back(Stored(c.entry, c.text));
  m_Root.WriteFile(package, ZipOf(entries));
  m_Root.WriteFile(package + ".v_res", "<r>");  // beside it, cut short
  const auto logged = m_Engine->m_LogManager->m_Count;
  m_Manager->Rescan();

  EXPECT_TRUE(m_Manager->FindResource(own.m_UID));
  std::vector<std::string> refusals, expected;
  for (const auto& refusal : m_Manager->m_ScanRefusals) {
    refusals.push_back(refusal.package + " | " + refusal.entry + " | " + refusal.why);
  }
  // The descriptor beside the package is refused first, under the package's name with
  // "D.vpk.v_res" as its entry. The inside entries follow in the order they were stored.
  expected.push_back(package + " | D.vpk.v_res | no element found (line 1, column 4)");
  for (const Case& c : cases) expected.push_back(package + " | " + c.entry + " | " + c.why);
  EXPECT_EQ(refusals, expected);
  const std::vector<std::string> lines = Logged(logged);
  // One log line for each refusal: the beside file plus each case.
  ASSERT_EQ(lines.size(), std::size(cases) + 1);
  // The beside file is logged by its own path. Entries inside the package are logged as "entry in
  // package".
  EXPECT_EQ(lines[0], "The resource script could not be read: (Name: " + package +
                          ".v_res, no element found (line 1, column 4), at 'ReadResourceInfo')");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_NE(lines[i + 1].find("(Name: " + std::string(cases[i].entry) + " in " + package + ", "), std::string::npos)
        << lines[i + 1];
  }
}

TEST_F(Resources, RenamePackageFileRenamesThePackageWithItsCompanions) {
  ASSERT_TRUE(m_Manager->AddNewPackageFile("Pkg"));
  // A preview file beside the package is a companion and must follow it when the package is
  // renamed.
  m_Root.WriteFile(kTemp + "Pkg.vpk.v_res.v_prev", "preview");
  m_Manager->Rescan();
  const std::string uid = Describing("Pkg.vpk")->m_UID;
  const std::string bytes = m_Root.ReadFile(kTemp + "Pkg.vpk");
  // The arguments are the folder without a trailing slash, the current file name with its
  // extension, and the new base name without one.
  ASSERT_TRUE(m_Manager->RenamePackageFile("../../Projects/P/Temp", "Pkg.vpk", "Renamed"));
  EXPECT_FALSE(fs::exists(m_Root.Root() / "Projects/P/Temp/Pkg.vpk"));
  EXPECT_EQ(m_Root.ReadFile(kTemp + "Renamed.vpk"), bytes);
  EXPECT_EQ(m_Root.ReadFile(kTemp + "Renamed.vpk.v_res.v_prev"), "preview");
  // LoadResourceScript hands back an owned descriptor, held here so it is freed.
  std::unique_ptr<ResourceInfo> beside(LoadResourceScript("Renamed.vpk.v_res", kTemp));
  ASSERT_TRUE(beside);
  EXPECT_EQ(beside->m_FileName, "Renamed.vpk");
  EXPECT_EQ(beside->m_BaseName, "Renamed");
  EXPECT_EQ(beside->m_OldBaseName, "Renamed");
  // The rewritten descriptor beside the package carries the new names but keeps the uid, so the
  // next rescan finds the same resource under its new file name.
  EXPECT_EQ(beside->m_UID, uid);
  m_Manager->Rescan();
  EXPECT_EQ(m_Manager->FindResource(uid)->m_FileName, "Renamed.vpk");

  m_Prompt.m_Messages.clear();
  EXPECT_FALSE(m_Manager->RenamePackageFile("NULL", "Pkg.vpk", "X"));
  ASSERT_EQ(m_Prompt.m_Messages.size(), 1u);
  // A missing source is reported with folder and name joined by a slash.
  EXPECT_EQ(m_Prompt.m_Messages[0].text, "Can`t rename file: (at 'NULL/Pkg.vpk', file not exists)");

  // Names that would leave the folder, an existing name, a folder outside.
  m_Root.WriteFile(kTemp + "Taken.vpk", "taken");
  for (const auto& [folder, newBase] : std::vector<std::pair<std::string, std::string>>{
           {kTemp, "../Out"}, {kTemp, "a/b"}, {kTemp, ""}, {kTemp, "Taken"}, {"../../Engine/Templates", "X"}}) {
    // In the Templates case NULL.zip does exist. Its refusal therefore comes from the folder lying
    // outside the project, not from a missing file.
    const std::string old = folder == kTemp ? "Renamed.vpk" : "NULL.zip";
    m_Prompt.m_Messages.clear();
    EXPECT_FALSE(m_Manager->RenamePackageFile(folder, old, newBase)) << newBase;
    EXPECT_EQ(m_Prompt.m_Messages.size(), 1u) << newBase;
  }
  // After the refusals, the package, the taken name and the template are each left as they were.
  EXPECT_EQ(m_Root.ReadFile(kTemp + "Renamed.vpk"), bytes);
  EXPECT_EQ(m_Root.ReadFile(kTemp + "Taken.vpk"), "taken");
  EXPECT_TRUE(fs::exists(m_Root.Root() / "Engine/Templates/NULL.zip"));
}

// A rename that leaves a descriptor behind says so beside its success.
TEST_F(Resources, RenamePackageFileSaysWhichDescriptorItPassedOver) {
  struct Case {
    const char* name;
    const char* package;
    // An empty value means the package is written as a bare zip with no descriptor at all.
    // Otherwise the package is made by AddNewPackageFile, and its beside descriptor is then
    // overwritten with this text.
    std::string beside;  // the descriptor file beside it, if any
    std::string skipped;
  };
  const Case cases[] = {
      {"Undescribed", "Bare", "",
       "Bare.vpk: no descriptor found in or beside the package names it, so none was given its new name, and was "
       "passed over"},
      {"BrokenBeside", "Broken", "<r>",
       "New_Broken.vpk.v_res: it could not be read, so it keeps the package's old name, and was passed over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string(c.package) + ".vpk";
    if (c.beside.empty()) {
      m_Root.WriteFile(kTemp + name, EmptyZipBytes());
    } else {
      ASSERT_TRUE(m_Manager->AddNewPackageFile(c.package));
      m_Root.WriteFile(kTemp + name + ".v_res", c.beside);
    }
    m_Manager->Rescan();
    // The rename succeeds in both cases; the descriptor it could not update is only reported.
    ASSERT_TRUE(m_Manager->RenamePackageFile("../../Projects/P/Temp", name, std::string("New_") + c.package));
    EXPECT_TRUE(fs::exists(m_Root.Work() / (kTemp + "New_" + name)));
    // Each iteration expects exactly one line, so the previous iteration's report does not carry
    // over. The Broken line names New_Broken.vpk.v_res, so the unreadable beside file still moved
    // with its package.
    EXPECT_EQ(m_Manager->m_Skipped, std::vector<std::string>{c.skipped});
  }
}

TEST_F(Resources, UuidNamesAndBack) {
  ASSERT_TRUE(m_Manager->AddNewPackageFile("Pkg"));
  m_Root.WriteFile(kTemp + "Pkg.vpk.v_res.v_prev", "preview");
  const std::string bytes = m_Root.ReadFile(kTemp + "Pkg.vpk");
  const std::string projectPackage = m_Root.ReadFile("../../Projects/P/Application/Application.vpk");
  m_Manager->Rescan();
  const std::string uid = Describing("Pkg.vpk")->m_UID;

  // Each package described in or beside itself gets a UUID as its base name. The old base name is
  // kept in m_OldBaseName for RestorePackageNames.
  m_Manager->GeneratePackagesUIDs();
  ResourceInfo* renamed = m_Manager->FindResource(uid);
  ASSERT_TRUE(renamed);
  const std::string base = renamed->m_BaseName;
  EXPECT_EQ(base.size(), 36u);
  EXPECT_EQ(renamed->m_FileName, base + ".vpk");
  EXPECT_EQ(renamed->m_OldBaseName, "Pkg");
  // The path is folder, "/" and name. With kTemp's trailing slash it holds a doubled slash, and
  // the test expects it so.
  EXPECT_EQ(renamed->m_Path, kTemp + "/" + base + ".vpk");
  EXPECT_EQ(m_Root.ReadFile(kTemp + base + ".vpk"), bytes);
  EXPECT_EQ(m_Root.ReadFile(kTemp + base + ".vpk.v_res.v_prev"), "preview");
  EXPECT_FALSE(fs::exists(m_Root.Root() / "Projects/P/Temp/Pkg.vpk"));
  // Descriptors whose file is not at their path stay as they were.
  EXPECT_EQ(m_Root.ReadFile("../../Projects/P/Application/Application.vpk"), projectPackage);
  EXPECT_TRUE(Describing("Application.vpk"));

  // Uses m_OldBaseName to move the package and its preview back to "Pkg.vpk".
  m_Manager->RestorePackageNames();
  EXPECT_EQ(m_Root.ReadFile(kTemp + "Pkg.vpk"), bytes);
  EXPECT_EQ(m_Root.ReadFile(kTemp + "Pkg.vpk.v_res.v_prev"), "preview");
  EXPECT_FALSE(fs::exists(m_Root.Root() / "Projects/P/Temp" / (base + ".vpk")));
  ASSERT_TRUE(m_Manager->FindResource(uid));
  EXPECT_EQ(m_Manager->FindResource(uid)->m_FileName, "Pkg.vpk");
  EXPECT_EQ(m_Root.ReadFile("../../Projects/P/Application/Application.vpk"), projectPackage);
  // Restoring again changes nothing.
  m_Manager->RestorePackageNames();
  EXPECT_EQ(m_Root.ReadFile(kTemp + "Pkg.vpk"), bytes);
}

TEST_F(Resources, ObfuscateAndBack) {
  ASSERT_TRUE(m_Manager->AddNewPackageFile("Pkg"));
  ASSERT_TRUE(m_Manager->AddNewPackageFile("Kept"));
  m_Root.WriteFile(kTemp + "Pkg.vpk.v_res.v_prev", "preview");
  // "Kept.ovpk" already exists, so Kept must stay a .vpk and the existing file must keep its text.
  m_Root.WriteFile(kTemp + "Kept.ovpk", "in the way");  // Kept cannot become an ".ovpk"
  const std::string bytes = m_Root.ReadFile(kTemp + "Pkg.vpk");
  const std::string kept = m_Root.ReadFile(kTemp + "Kept.vpk");
  const std::string projectPackage = m_Root.ReadFile("../../Projects/P/Application/Application.vpk");
  m_Manager->Rescan();
  const std::string uid = Describing("Pkg.vpk")->m_UID;

  m_Manager->ObfuscatePackages();
  EXPECT_FALSE(fs::exists(m_Root.Root() / "Projects/P/Temp/Pkg.vpk"));
  const std::string hidden = m_Root.ReadFile(kTemp + "Pkg.ovpk");
  ASSERT_EQ(hidden.size(), bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    ASSERT_EQ(static_cast<unsigned char>(hidden[i]), static_cast<unsigned char>(bytes[i]) ^ kPackageObfuscationKey);
  }
  // The preview companion moves to the .ovpk name as well.
  EXPECT_EQ(m_Root.ReadFile(kTemp + "Pkg.ovpk.v_res.v_prev"), "preview");
  EXPECT_FALSE(fs::exists(m_Root.Root() / "Projects/P/Temp/Pkg.vpk.v_res.v_prev"));
  EXPECT_EQ(m_Root.ReadFile(kTemp + "Kept.vpk"), kept);
  EXPECT_EQ(m_Root.ReadFile(kTemp + "Kept.ovpk"), "in the way");
  EXPECT_EQ(m_Root.ReadFile("../../Projects/P/Application/Application.vpk"), projectPackage);
  // The obfuscated package is described by the descriptor beside it only.
  ResourceInfo* info = m_Manager->FindResource(uid);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->m_Extension, "ovpk");
  EXPECT_EQ(info->m_FileName, "Pkg.ovpk");
  // The same doubled slash appears as in the UUID rename.
  EXPECT_EQ(info->m_Path, kTemp + "/Pkg.ovpk");
  EXPECT_TRUE(fs::exists(m_Root.Root() / "Projects/P/Temp/Pkg.ovpk.v_res"));

  // Applying the same XOR again gives back the original bytes, the .vpk name and the descriptor's
  // extension.
  m_Manager->DeObfuscatePackages();
  EXPECT_EQ(m_Root.ReadFile(kTemp + "Pkg.vpk"), bytes);
  EXPECT_FALSE(fs::exists(m_Root.Root() / "Projects/P/Temp/Pkg.ovpk"));
  EXPECT_EQ(m_Root.ReadFile(kTemp + "Pkg.vpk.v_res.v_prev"), "preview");
  ASSERT_TRUE(m_Manager->FindResource(uid));
  EXPECT_EQ(m_Manager->FindResource(uid)->m_Extension, "vpk");
  EXPECT_EQ(m_Manager->FindResource(uid)->m_FileName, "Pkg.vpk");
  EXPECT_EQ(m_Root.ReadFile(kTemp + "Kept.ovpk"), "in the way");
}

TEST_F(Resources, RemoveAllPackagesRemovesOnlyPackageFilesOfTheProject) {
  ASSERT_TRUE(m_Manager->AddNewPackageFile("Pkg"));
  ASSERT_TRUE(m_Manager->AddNewPackageFile("Hidden"));
  m_Manager->Rescan();
  m_Manager->ObfuscatePackages();  // Pkg and Hidden become ".ovpk"
  ASSERT_TRUE(m_Manager->AddNewPackageFile("Plain"));
  // A package whose descriptors point elsewhere: outside the project, at a
  // folder, at a file that is no package, through a link.
  m_Root.WriteFile("../../Outside.vpk", "outside");
  fs::create_symlink(m_Root.Root() / "Outside.vpk", m_Root.Root() / "Projects/P/Temp/Link.vpk");
  // The five descriptors all claim to be packages but point elsewhere. One reaches Outside.vpk
  // directly, one climbs to it through Temp, one names the SDK folder, one names a text file, and
  // one names the link.
  ResourceInfo outside = PackageInfo("Outside", "../../");
  ResourceInfo climbing = PackageInfo("Outside", kTemp + "../../../");
  ResourceInfo folder = PackageInfo("SDK", "../../Projects/P/");
  folder.m_Path = "../../Projects/P/SDK";
  ResourceInfo readme = PackageInfo("ReadMe", "../../Projects/P/Project/");
  readme.m_Path = "../../Projects/P/Project/ReadMe.txt";
  ResourceInfo link = PackageInfo("Link");
  Pack(kTemp + "Hostile.vpk", {outside, climbing, folder, readme, link});
  m_Manager->Rescan();
  const std::string projectPackage = m_Root.ReadFile("../../Projects/P/Application/Application.vpk");

  // Pkg and Hidden, now .ovpk files, and Plain, scanned at the rescan above, are the package files
  // to go.
  m_Manager->RemoveAllPackages();
  for (const char* gone : {"Pkg.ovpk", "Hidden.ovpk", "Plain.vpk"}) {
    EXPECT_FALSE(fs::exists(m_Root.Root() / "Projects/P/Temp" / gone)) << gone;
  }
  // Nothing the crafted descriptors point at is removed: the outside file, the link, the folder,
  // the text file and the project package.
  EXPECT_EQ(m_Root.ReadFile("../../Outside.vpk"), "outside");
  EXPECT_TRUE(fs::is_symlink(m_Root.Root() / "Projects/P/Temp/Link.vpk"));
  EXPECT_TRUE(fs::is_directory(m_Root.Root() / "Projects/P/SDK"));
  EXPECT_TRUE(fs::exists(m_Root.Root() / "Projects/P/Project/ReadMe.txt"));
  EXPECT_EQ(m_Root.ReadFile("../../Projects/P/Application/Application.vpk"), projectPackage);
  EXPECT_TRUE(fs::exists(m_Root.Root() / "Projects/P/Temp/Hostile.vpk"));  // its descriptor is not among the list

  // The renaming and obfuscating operations leave the outside alone too.
  m_Manager->Rescan();
  m_Manager->GeneratePackagesUIDs();
  m_Manager->ObfuscatePackages();
  EXPECT_EQ(m_Root.ReadFile("../../Outside.vpk"), "outside");
  // No .ovpk copy appears beside the outside file either.
  EXPECT_FALSE(fs::exists(m_Root.Root() / "Outside.ovpk"));
  EXPECT_TRUE(fs::exists(m_Root.Root() / "Projects/P/Project/ReadMe.txt"));
  EXPECT_TRUE(fs::is_directory(m_Root.Root() / "Projects/P/SDK"));
}

// The renaming commands rename a package only by a descriptor found in or
// beside it that names it; a descriptor that names anything else, as a
// crafted or an imported file's descriptor does, renames nothing.
TEST_F(Resources, UuidNamesRenameOnlyThePackageADescriptorFoundInOrBesideItNames) {
  const std::string textures = "../../Projects/P/SDK/Textures/";
  const std::string package = textures + "T.vpk";
  // Builds a descriptor with base name "x" whose file name, extension, path and pack path are set
  // freely. This lets each case claim a package it does not lie in.
  auto describing = [](const std::string& file, const std::string& folder, const std::string& path,
                       const std::string& packPath) {
    ResourceInfo info = PackageInfo("x", folder);
    info.m_FileName = file;
    info.m_Extension = FileUtility().GetExtension(file);
    info.m_Path = path;
    info.m_PackPath = packPath;
    return info;
  };
  struct Case {
    const char* name;
    ResourceInfo info;
    std::string stays;  // what the old commands renamed
  };
  m_Root.WriteFile(textures + "a.png", "the user's own picture");
  m_Root.WriteFile(textures + "b.png", "another picture");
  m_Root.WriteFile(kTemp + "B.vpk", EmptyZipBytes());
  // In every case the descriptor names something other than the package that holds it or lies
  // beside it. stays is the file that must survive under its own name.
  const Case cases[] = {
      {"TheApplicationFolder",
       describing("Application", "../../Projects/P/", "../../Projects/P/Application", kTemp + "Hostile.vpk"),
       "../../Projects/P/Application/Application.vpk"},
      {"AnImportedFileBesideItsPackage", describing("a.png", textures, package, package), textures + "a.png"},
      {"AnotherEntry", describing("b.png", textures, textures + "b.png", kTemp + "Hostile.vpk"), textures + "b.png"},
      {"AnotherPackage", describing("B.vpk", kTemp, kTemp + "B.vpk", kTemp + "Hostile.vpk"), kTemp + "B.vpk"},
  };
  std::vector<ResourceInfo> hostile;
  for (const Case& c : cases) {
    // The imported file's descriptor goes into T.vpk, next to T's own descriptor. The others go
    // into Hostile.vpk.
    if (c.info.m_PackPath == package) continue;
    hostile.push_back(c.info);
  }
  Pack(kTemp + "Hostile.vpk", hostile);
  Pack(package, {PackageInfo("T", textures), cases[1].info});
  // A descriptor file beside a package that describes a file in its folder.
  m_Root.WriteFile(kTemp + "Beside.vpk", EmptyZipBytes());
  const ResourceInfo beside = describing("a.png", kTemp, kTemp + "Beside.vpk", kTemp + "Beside.vpk");
  m_Root.WriteFile(kTemp + "a.png", "a picture beside");
  // The script is written under the described file's name, "a.png.v_res". It is then renamed so
  // that it lies beside Beside.vpk as that package's descriptor.
  ASSERT_TRUE(WriteResourceScript(&beside, kTemp));
  fs::rename(m_Root.Work() / (kTemp + "a.png.v_res"), m_Root.Work() / (kTemp + "Beside.vpk.v_res"));
  const std::string tBytes = m_Root.ReadFile(package);
  m_Manager->Rescan();
  const std::string tUid = Describing("T.vpk")->m_UID;

  m_Manager->GeneratePackagesUIDs();
  for (const Case& c : cases) {
    EXPECT_TRUE(fs::exists(m_Root.Work() / c.stays)) << c.name;
  }
  EXPECT_EQ(m_Root.ReadFile(textures + "a.png"), "the user's own picture");
  EXPECT_EQ(m_Root.ReadFile(kTemp + "a.png"), "a picture beside");
  EXPECT_TRUE(fs::exists(m_Root.Work() / (kTemp + "Hostile.vpk")));  // its descriptors name other things
  // The package named by its own descriptor is renamed, with its own extension.
  ASSERT_TRUE(m_Manager->FindResource(tUid));
  const std::string renamed = m_Manager->FindResource(tUid)->m_FileName;
  // A 36-character UUID plus ".vpk". T keeps its own extension.
  EXPECT_EQ(renamed.size(), 36u + 4u) << renamed;
  EXPECT_EQ(m_Root.ReadFile(textures + renamed), tBytes);
  EXPECT_TRUE(m_Manager->m_Failures.empty()) << m_Manager->m_Failures[0];
  // Each is said to be passed over, but the imported file's descriptor: one
  // of its package's own entries, which names that package as its path.
  const std::string hostilePackage = "', not the package it lies in, '" + kTemp + "Hostile.vpk', and was passed over";
  std::vector<std::string> skipped = m_Manager->m_Skipped;
  std::sort(skipped.begin(), skipped.end());
  EXPECT_EQ(skipped,
            (std::vector<std::string>{
                "Application: it describes '../../Projects/P/Application" + hostilePackage,
                "B.vpk: it describes '" + kTemp + "B.vpk" + hostilePackage,
                "a.png: it describes '" + kTemp + "a.png' (its path: '" + kTemp +
                    "Beside.vpk'), not the package it lies beside, '" + kTemp + "Beside.vpk', and was passed over",
                "b.png: it describes '" + textures + "b.png" + hostilePackage,
            }));
  // No project folder is renamed or removed by the UUID pass.
  for (const char* stays : {"SDK/Textures", "Temp", "Application", "SDK"}) {
    EXPECT_TRUE(fs::is_directory(m_Root.Root() / "Projects/P" / stays)) << stays;
  }

  m_Manager->RestorePackageNames();
  // Restoring brings T.vpk back byte for byte and still leaves every other case's file where it
  // was.
  EXPECT_EQ(m_Root.ReadFile(package), tBytes);
  for (const Case& c : cases) {
    EXPECT_TRUE(fs::exists(m_Root.Work() / c.stays)) << c.name;
  }
  EXPECT_EQ(m_Root.ReadFile(textures + "a.png"), "the user's own picture");
  testing::internal::CaptureStdout();
  // The project opens again after the renames, so its Application package and folders are still in
  // place for the map manager.
  EXPECT_TRUE(m_Engine->m_MapManager->OpenProject("P"));
  testing::internal::GetCapturedStdout();
}
