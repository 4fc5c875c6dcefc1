// Hostile files in the places the engine writes and reads: links planted
// where a writer puts its file, packages whose entries inflate without end,
// files their owner may not write, an "Engine.initiation" that is no small
// regular file, and the temporaries of a writer that is still at work.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zlib.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/LogManager.h"
#include "engine/MapManager.h"
#include "engine/ResourceInfo.h"
#include "engine/ResourceManager.h"
#include "engine/scripts/ResourceScript.h"
#include "tests/support/HostileZip.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestRoot.h"

namespace fs = std::filesystem;

namespace {

const std::string kTemp = "../../Projects/P/Temp/";
const std::string kPackage = "../../Projects/P/Application/Application.vpk";
const std::string kVictimText = "a file outside the tree";

class Hostile : public testing::Test {
  // Open to the tables of cases below, which act through it.
 public:
  void SetUp() override {
    m_Engine = m_Root.StartEngine({}, &m_Console);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(m_Engine->m_MapManager->CreateNewProject("P"));
    ASSERT_TRUE(m_Engine->m_MapManager->OpenProject("P"));
    testing::internal::GetCapturedStdout();
    m_Root.WriteFile(Victim(), kVictimText);
  }

  fs::path Victim() const { return m_Root.Root() / "Outside/victim.txt"; }
  fs::path Full(const std::string& path) const { return fs::weakly_canonical(m_Root.Work() / path); }

  void AddPackage(const std::string& name) {
    ASSERT_TRUE(m_Engine->m_ResourceManager->AddNewPackageFile(name));
    m_Engine->m_ResourceManager->Rescan();
  }

  std::int32_t LastLogId() const {
    const auto& entries = m_Engine->m_LogManager->m_Entries;
    return entries.empty() ? 0 : entries.rbegin()->first;
  }
  // The log lines after the entry `after`, and the messages shown, as one text.
  std::string Said(std::int32_t after) const {
    std::string text;
    for (const auto& [id, entry] : m_Engine->m_LogManager->m_Entries) {
      if (id > after) text += entry->m_Message + "\n";
    }
    for (const auto& message : m_Prompt.m_Messages) text += message.text + "\n";
    return text;
  }

  TestRoot m_Root;
  ScriptedPrompt m_Prompt;
  std::string m_Console;
  EngineRoot* m_Engine = nullptr;
};

ResourceInfo DescriptorNamed(const std::string& base) {
  ResourceInfo info;
  info.m_FileName = base + ".vpk";
  info.m_BaseName = info.m_OldBaseName = base;
  info.m_Extension = "vpk";
  info.m_Path = kTemp + info.m_FileName;
  info.m_ParentPath = kTemp;
  return info;
}

// ---------------------------------------------------------------------------
// Every writer, with a link planted at the fixed temporary name writers once
// used and at the file it writes: what the link points to stays as it was.

struct Writer {
  const char* name;
  std::string target;       // the file the writer replaces
  bool refusesLinkInPlace;  // a link in the target's place is refused (else removed as a name)
  bool namesTheFile;        // the refusal is said, naming the file (a log history is not kept, silently)
  std::function<void(Hostile&)> prepare;
  std::function<std::string(Hostile&)> write;  // what it said beside the log
};

std::string Failure(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& failure) {
    return failure.what();
  }
  return std::string();
}

class PlantedLink : public Hostile, public testing::WithParamInterface<std::tuple<int, bool>> {
 public:
  static const std::vector<Writer>& Writers();
};

const std::vector<Writer>& PlantedLink::Writers() {
  static const std::vector<Writer> writers = {
      {"Script", kTemp + "S.vpk.v_res", true, true, nullptr,
       [](Hostile&) {
         const ResourceInfo info = DescriptorNamed("S");
         WriteResourceScript(&info, kTemp);
         return std::string();
       }},
      {"Rename", kTemp + "New.vpk.v_res", true, true, [](Hostile& h) { h.AddPackage("Pkg"); },
       [](Hostile& h) {
         h.m_Engine->m_ResourceManager->RenamePackageFile(kTemp, "Pkg.vpk", "New");
         return std::string();
       }},
      {"ObfuscateDescriptor", kTemp + "Pkg.ovpk.v_res", true, true, [](Hostile& h) { h.AddPackage("Pkg"); },
       [](Hostile& h) {
         h.m_Engine->m_ResourceManager->ObfuscatePackages();
         return std::string();
       }},
      {"ObfuscatePackage", kTemp + "Pkg.ovpk", true, true, [](Hostile& h) { h.AddPackage("Pkg"); },
       [](Hostile& h) {
         h.m_Engine->m_ResourceManager->ObfuscatePackages();
         return std::string();
       }},
      {"DeObfuscate", kTemp + "Pkg.vpk", true, true,
       [](Hostile& h) {
         h.AddPackage("Pkg");
         h.m_Engine->m_ResourceManager->ObfuscatePackages();
       },
       [](Hostile& h) {
         h.m_Engine->m_ResourceManager->Rescan();
         h.m_Engine->m_ResourceManager->DeObfuscatePackages();
         return std::string();
       }},
      {"SaveProject", kPackage, true, true, nullptr,
       [](Hostile& h) {
         h.m_Engine->m_MapManager->SaveProject();
         return std::string();
       }},
      {"PackageBackup", kTemp + "Pkg.vpk.bak", false, false,
       [](Hostile& h) {
         h.AddPackage("Pkg");
         h.m_Root.WriteFile("../../Engine/Temp/added.txt", "added");
       },
       [](Hostile&) {
         return Failure([] { FileUtility().AddFileToPackage(kTemp + "Pkg.vpk", "../../Engine/Temp/added.txt"); });
       }},
      {"Copy", kTemp + "copy.jpg", true, true, nullptr,
       [](Hostile&) { return Failure([] { FileUtility().CopyTo(kPreviewTemplate, kTemp + "copy.jpg"); }); }},
      {"Initiation", kInitiationFile, true, true, nullptr,
       [](Hostile& h) {
         h.m_Engine->m_ConfigurationManager->SaveInitiation();
         return std::string();
       }},
      {"LogHistory", "../../Engine/Loggings/Engine.loggings", true, false, nullptr,
       [](Hostile& h) {
         h.m_Engine->m_LogManager->PreserveLogHistory("../../Engine/Loggings/Engine.loggings");
         return std::string();
       }},
  };
  return writers;
}

TEST_P(PlantedLink, LeavesWhatItPointsToAlone) {
  const Writer& writer = Writers()[std::get<0>(GetParam())];
  const bool atTarget = std::get<1>(GetParam());
  if (writer.prepare) writer.prepare(*this);
  const fs::path target = m_Root.Work() / writer.target;
  const fs::path planted = atTarget ? target : fs::path(target.string() + ".partial");
  std::error_code ignored;
  fs::remove(planted, ignored);
  fs::create_directories(planted.parent_path());
  fs::create_symlink(Victim(), planted);
  const std::int32_t before = LastLogId();

  testing::internal::CaptureStdout();
  std::string said = writer.write(*this);
  testing::internal::GetCapturedStdout();
  said += "\n" + Said(before);

  EXPECT_EQ(m_Root.ReadFile(Victim()), kVictimText) << said;
  const fs::file_status status = fs::symlink_status(target);
  if (!atTarget) {
    EXPECT_TRUE(fs::is_regular_file(status)) << "the write did not happen: " << said;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(planted)));
  } else if (writer.refusesLinkInPlace) {
    EXPECT_TRUE(fs::is_symlink(status)) << "the link was replaced";
    if (writer.namesTheFile) {
      EXPECT_NE(said.find(target.filename().string()), std::string::npos) << "not named: " << said;
    }
  }
  EXPECT_TRUE(EngineTemporaries(target.parent_path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Writers, PlantedLink,
                         testing::Combine(testing::Range(0, static_cast<int>(PlantedLink::Writers().size())),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<PlantedLink::ParamType>& info) {
                           return std::string(PlantedLink::Writers()[std::get<0>(info.param)].name) +
                                  (std::get<1>(info.param) ? "_AtTarget" : "_AtTemporary");
                         });

// ---------------------------------------------------------------------------
// Entries that inflate to 1 GiB from about 1 MB, with their true size in the
// headers or with a small lie there.

struct BombCase {
  const char* name;
  std::string bombEntry;
  // Lays out the packages around the bomb, runs the reader and tells
  // whether it refused.
  std::function<bool(Hostile&, const ZipEntry& bomb)> run;
};

class InflatedEntry : public Hostile, public testing::WithParamInterface<std::tuple<int, bool>> {
 public:
  static const std::vector<BombCase>& Cases();
};

// The project package with its world and world flow as they are now, and
// the extra entries.
std::string ProjectPackageWith(const std::vector<ZipEntry>& extra) {
  FileUtility files;
  std::vector<ZipEntry> entries = extra;
  for (const char* name : {"Application.vpk.Application.v_world", "Application.vpk.Application.v_world.v_flow"}) {
    bool replaced = false;
    for (const ZipEntry& e : extra) replaced = replaced || e.name == name;
    if (!replaced) entries.push_back(Stored(name, files.ReadPackageEntry(kPackage, name)));
  }
  return ZipOf(entries);
}

const std::vector<BombCase>& InflatedEntry::Cases() {
  static const std::vector<BombCase> cases = {
      {"OpenWorld", "Application.vpk.Application.v_world",
       [](Hostile& h, const ZipEntry& bomb) {
         h.m_Root.WriteFile(kPackage, ProjectPackageWith({bomb}));
         return !h.m_Engine->m_MapManager->OpenProject("P");
       }},
      {"RescanDescriptor", "Bomb.vpk.Bomb.vpk.v_res",
       [](Hostile& h, const ZipEntry& bomb) {
         ResourceInfo good = DescriptorNamed("Good");
         WriteResourceScript(&good, "../../Engine/Temp");
         const std::string text = h.m_Root.ReadFile("../../Engine/Temp/Good.vpk.v_res");
         fs::remove(h.m_Root.Work() / "../../Engine/Temp/Good.vpk.v_res");
         h.m_Root.WriteFile(kTemp + "Bomb.vpk", ZipOf({bomb, Stored("Bomb.vpk.Good.vpk.v_res", text)}));
         h.m_Engine->m_ResourceManager->Rescan();
         bool goodRead = false;
         for (const auto& [uid, info] : h.m_Engine->m_ResourceManager->m_Resources) {
           goodRead = goodRead || info->m_FileName == "Good.vpk";
         }
         EXPECT_TRUE(goodRead) << "the entry beside the bomb was not read";
         return true;
       }},
      {"SaveChecksEntries", "Application.vpk.Bomb.v_res",
       [](Hostile& h, const ZipEntry& bomb) {
         h.m_Root.WriteFile(kPackage, ProjectPackageWith({bomb}));
         EXPECT_TRUE(h.m_Engine->m_MapManager->OpenProject("P"));
         const std::string before = h.m_Root.ReadFile(kPackage);
         const bool saved = h.m_Engine->m_MapManager->SaveProject();
         EXPECT_EQ(h.m_Root.ReadFile(kPackage), before);
         return !saved;
       }},
  };
  return cases;
}

TEST_P(InflatedEntry, IsRefusedAtTheLimitWithItsName) {
  const BombCase& c = Cases()[std::get<0>(GetParam())];
  const ZipEntry bomb = Bomb(c.bombEntry, 1024, std::get<1>(GetParam()));
  ASSERT_LT(bomb.data.size(), 2u << 20);
  const std::int32_t before = LastLogId();
  testing::internal::CaptureStdout();
  const bool refused = c.run(*this, bomb);
  testing::internal::GetCapturedStdout();
  const std::string said = Said(before);
  EXPECT_TRUE(refused);
  EXPECT_NE(said.find(c.bombEntry), std::string::npos) << said;
  EXPECT_NE(said.find("larger than"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Readers, InflatedEntry,
                         testing::Combine(testing::Range(0, static_cast<int>(InflatedEntry::Cases().size())),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<InflatedEntry::ParamType>& info) {
                           return std::string(InflatedEntry::Cases()[std::get<0>(info.param)].name) +
                                  (std::get<1>(info.param) ? "_SizeLies" : "_SizeTrue");
                         });

// An entry that states 1,000 bytes and inflates to 64 KiB of zeros, then to a
// deflate stream that cannot be read: a reader that went past the stated
// size would meet the broken stream and say so, instead of the lie.
ZipEntry LyingThenBroken(const std::string& name) {
  const std::string zeros(64 * 1024, '\0');
  std::string data(zeros.size() + 1024, '\0');
  z_stream stream{};
  deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
  stream.avail_in = static_cast<uInt>(zeros.size());
  stream.next_out = reinterpret_cast<Bytef*>(data.data());
  stream.avail_out = static_cast<uInt>(data.size());
  deflate(&stream, Z_SYNC_FLUSH);
  data.resize(data.size() - stream.avail_out);
  deflateEnd(&stream);
  data += std::string(64, '\xFF');  // a block of the reserved type
  return {name, data, Crc(zeros), 1000, true};
}

class LyingEntry : public Hostile, public testing::WithParamInterface<int> {};

TEST_P(LyingEntry, IsRefusedAsDamagedOneBytePastItsStatedSize) {
  const BombCase& c = InflatedEntry::Cases()[GetParam()];
  const std::int32_t before = LastLogId();
  testing::internal::CaptureStdout();
  const bool refused = c.run(*this, LyingThenBroken(c.bombEntry));
  testing::internal::GetCapturedStdout();
  const std::string said = Said(before);
  EXPECT_TRUE(refused);
  EXPECT_NE(said.find(c.bombEntry), std::string::npos) << said;
  EXPECT_NE(said.find("larger than its stated size of 1000 bytes"), std::string::npos) << said;
  EXPECT_EQ(said.find("cannot be inflated"), std::string::npos) << "read past the stated size: " << said;
}

INSTANTIATE_TEST_SUITE_P(Readers, LyingEntry, testing::Range(0, static_cast<int>(InflatedEntry::Cases().size())),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(InflatedEntry::Cases()[info.param].name);
                         });

// A descriptor holds a few short values: one that truly is 2 MiB is not read,
// though a script of that size would be.
TEST_F(Hostile, ADescriptorIsReadUnderItsOwnLimitNotTheScriptLimit) {
  const std::string entry = "Big.vpk.Big.vpk.v_res";
  m_Root.WriteFile(kTemp + "Big.vpk", ZipOf({Bomb(entry, 2, false)}));
  const std::int32_t before = LastLogId();
  testing::internal::CaptureStdout();
  m_Engine->m_ResourceManager->Rescan();
  testing::internal::GetCapturedStdout();
  const std::string said = Said(before);
  EXPECT_NE(said.find("larger than " + std::to_string(kDescriptorSizeLimit) + " bytes: (Name: " + kTemp +
                      "Big.vpk: " + entry),
            std::string::npos)
      << said;
}

// ---------------------------------------------------------------------------
// Files that their owner may not write: the write is refused, named, and the
// file stays as it was. The mode bits are the rule, for root too.

struct ReadOnlyCase {
  const char* name;
  std::string file;
  std::function<void(Hostile&)> prepare;
  std::function<bool(Hostile&)> write;  // true when it says it wrote
};

// The case by its name in test reports.
void PrintTo(const ReadOnlyCase& value, std::ostream* out) { *out << value.name; }
class ReadOnly : public Hostile, public testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnly, IsRefusedWithItsNameAndKept) {
  const ReadOnlyCase& c = GetParam();
  if (c.prepare) c.prepare(*this);
  const fs::path file = m_Root.Work() / c.file;
  const std::string before = m_Root.ReadFile(file);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::int32_t first = LastLogId();
  testing::internal::CaptureStdout();
  const bool wrote = c.write(*this);
  testing::internal::GetCapturedStdout();
  const std::string said = Said(first);
  EXPECT_FALSE(wrote);
  EXPECT_EQ(m_Root.ReadFile(file), before);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_NE(said.find(file.filename().string() + "' is read-only"), std::string::npos) << said;
}

const ReadOnlyCase kReadOnlyCases[] = {
    {"SaveProject", kPackage, nullptr, [](Hostile& h) { return h.m_Engine->m_MapManager->SaveProject(); }},
    {"ClearProject", kPackage, nullptr,
     [](Hostile& h) {
       h.m_Prompt.Answer({true});
       return h.m_Engine->m_MapManager->ClearProjectScripts();
     }},
    {"Initiation", kInitiationFile, [](Hostile& h) { h.m_Engine->m_ConfigurationManager->SaveInitiation(); },
     [](Hostile& h) { return h.m_Engine->m_ConfigurationManager->SaveInitiation(); }},
    {"Descriptor", kTemp + "S.vpk.v_res",
     [](Hostile&) {
       const ResourceInfo info = DescriptorNamed("S");
       WriteResourceScript(&info, kTemp);
     },
     [](Hostile&) {
       ResourceInfo info = DescriptorNamed("S");
       info.m_Commentary = "changed";
       return WriteResourceScript(&info, kTemp);
     }},
    {"Obfuscate", kTemp + "Pkg.vpk", [](Hostile& h) { h.AddPackage("Pkg"); },
     [](Hostile& h) {
       h.m_Engine->m_ResourceManager->ObfuscatePackages();
       return fs::exists(h.m_Root.Work() / (kTemp + "Pkg.ovpk"));
     }},
};

INSTANTIATE_TEST_SUITE_P(Files, ReadOnly, testing::ValuesIn(kReadOnlyCases),
                         [](const testing::TestParamInfo<ReadOnlyCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// "Engine.initiation" that is no small regular file: the defaults hold, and
// one line says why, however often the file is read.

struct SpecialCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* why;
};

const SpecialCase kSpecialCases[] = {
    {"Fifo", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }, "is not a regular file"},
    {"LinkToDevZero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }, "is not a regular file"},
    {"Folder", [](const fs::path& file) { fs::create_directory(file); }, "is not a regular file"},
    {"LongLine",
     [](const fs::path& file) {
       std::ofstream(file) << "str_current_project=" << std::string(200 * 1024, 'P') << "\n";
     },
     "is larger than 65536 bytes"},
};

// The case by its name in test reports.
void PrintTo(const SpecialCase& value, std::ostream* out) { *out << value.name; }
class SpecialInitiation : public testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialInitiation, LeavesTheDefaultsAndSaysWhyOnce) {
  TestRoot root;
  GetParam().make(root.Work() / kInitiationFile);
  std::string console;
  EngineRoot* engine = root.StartEngine({}, &console);
  testing::internal::CaptureStdout();
  engine->m_ConfigurationManager->LoadInitiation();
  console += testing::internal::GetCapturedStdout();
  EXPECT_EQ(engine->m_ConfigurationManager->m_CurrentProject, "NULL");
  EXPECT_EQ(engine->m_ConfigurationManager->m_GraphicsRenderer, "wxOpenGL");
  const std::string line = std::string("Engine.initiation' ") + GetParam().why;
  const auto first = console.find(line);
  EXPECT_NE(first, std::string::npos) << console;
  EXPECT_EQ(console.find(line, first + 1), std::string::npos) << "said more than once: " << console;
}

INSTANTIATE_TEST_SUITE_P(Files, SpecialInitiation, testing::ValuesIn(kSpecialCases),
                         [](const testing::TestParamInfo<SpecialCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// A second engine in the same tree leaves the first one's unfinished write
// alone: only temporaries that no live writer holds are removed.

TEST_F(Hostile, StartUpRemovesOnlyTemporariesNoWriterHolds) {
  auto held = std::make_unique<FreshTemporary>(kPackage);
  held->Append("half", 4);
  m_Root.WriteFile(kPackage + ".vtemp-Ab12Cd", "left by a killed writer");
  const std::string before = m_Root.ReadFile(kPackage);

  testing::internal::CaptureStdout();
  ResourceManager second;  // what the start-up of another engine in this tree does
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(fs::exists(m_Root.Work() / (kPackage + ".vtemp-Ab12Cd")));
  EXPECT_TRUE(fs::exists(held->Name()));

  held->Commit();  // the first writer ends its save as it would have
  EXPECT_EQ(m_Root.ReadFile(kPackage), "half");
  EXPECT_NE(before, "half");
  EXPECT_TRUE(EngineTemporaries(m_Root.Work() / "../../Projects/P/Application").empty());
}

// ---------------------------------------------------------------------------
// A save past the file-size limit is refused with that cause, as for a full
// disk; the engine, not the test, keeps the process alive through it.

TEST(FileSizeLimit, ASavePastItIsRefusedNotFatal) {
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_DFL);  // as a process starts
        TestRoot root;
        ScriptedPrompt prompt;
        std::string console;
        EngineRoot* engine = root.StartEngine({}, &console);
        if (!engine->m_MapManager->CreateNewProject("P") || !engine->m_MapManager->OpenProject("P")) std::_Exit(3);
        const std::string before = root.ReadFile(kPackage);
        rlimit small{};
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &small);
        const bool saved = engine->m_MapManager->SaveProject();
        std::string said;
        for (const auto& message : prompt.m_Messages) said += message.text + "\n";
        const bool named = said.find("File too large") != std::string::npos;
        std::fprintf(stderr, "saved %d, said: %s", saved ? 1 : 0, said.c_str());
        std::_Exit(!saved && named && root.ReadFile(kPackage) == before ? 0 : 1);
      },
      testing::ExitedWithCode(0), "saved 0, said: .*File too large");
}

// ---------------------------------------------------------------------------
// A file written anew takes the mode the process's mask gives a new file, or
// the permission bits of the file it replaces, but never a set-user-ID or
// set-group-ID bit; and the mask stays as it was.

TEST(FreshFileMode, FollowsTheMaskOrTheReplacedFileWithoutSetIdBits) {
  TestRoot root;
  const mode_t before = ::umask(027);
  struct Case {
    const char* file;
    int existing;  // the mode of the file replaced, or -1 for none
    mode_t expected;
  };
  const Case cases[] = {
      {"new.txt", -1, 0640},
      {"setuid", 04755, 0755},
      {"setgid", 02775, 0775},
      {"private", 0600, 0600},
  };
  for (const Case& c : cases) {
    const fs::path path = root.Work() / c.file;
    if (c.existing >= 0) {
      root.WriteFile(path, "old");
      ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(c.existing)), 0);
    }
    WriteFileWhole(path.string(), "new");
    struct stat status;
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, c.expected) << c.file;
  }
  EXPECT_EQ(::umask(before), 027) << "the mask was changed";
}

}  // namespace
