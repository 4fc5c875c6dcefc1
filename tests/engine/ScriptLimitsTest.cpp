// Scripts come from packages that anyone may have made: whatever the text,
// a reader gives a record or one report and no record, never a crash or a
// freeze; and a writer writes every byte of a script or leaves the old file.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/Conversions.h"
#include "engine/FileUtility.h"
#include "engine/ResourceInfo.h"
#include "engine/VelmoranWorld.h"
#include "engine/flow/FlowScript.h"
#include "engine/scripts/ResourceScript.h"
#include "engine/scripts/WorldScript.h"
#include "engine/scripts/XmlScript.h"
#include "tests/engine/FlowFixture.h"
#include "tests/engine/ScriptReaders.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

struct Hostile {
  friend void PrintTo(const Hostile& c, std::ostream* os) { *os << c.name; }
  const char* name;
  std::function<std::string(const Reader&)> text;
  std::optional<std::string> value;  // what the key reads as, or nothing for a refusal
  std::string reason;                // in the refusal's report
};

const std::string kTooLarge = "it is larger than the script limit of " + std::to_string(kScriptSizeLimit) + " bytes";

const Hostile kHostile[] = {
    {"OwnTextOfAKey", [](const Reader& r) { return Script(r, Key(r, "ab<i>cd</i>ef")); }, "abef", ""},
    // The script's root and "p" are two levels: the key sits at the limit.
    {"NestedToTheLimit", [](const Reader& r) { return Script(r, Key(r, "v"), kScriptDepthLimit - 3); }, "v", ""},
    {"NestedTooDeep", [](const Reader& r) { return Script(r, Key(r, "v"), 200000); }, std::nullopt,
     "it is nested deeper than 1000 elements"},
    {"ValueOfTheLimit", [](const Reader& r) { return Script(r, Key(r, std::string(kScriptValueLimit, 'x'))); },
     std::string(kScriptValueLimit, 'x'), ""},
    // A value written with a reference, as a carriage return is, is read by
    // the XML parser, which counts only values against the limit.
    {"BlanksBetweenElementsPastTheValueLimit",
     [](const Reader& r) { return Script(r, std::string(kScriptValueLimit, '\n') + "\t" + Key(r, "a&#13;b") + "\n"); },
     "a\rb", ""},
    {"TextBesideElementsPastTheValueLimit",
     [](const Reader& r) { return Script(r, std::string(kScriptValueLimit, '\n') + Key(r, "a&#13;b") + "x"); },
     std::nullopt, "a value is longer than 1048576 bytes"},
    {"ValueTooLong", [](const Reader& r) { return Script(r, Key(r, std::string(kScriptValueLimit + 1, 'x'))); },
     std::nullopt, "a value is longer than 1048576 bytes"},
    {"ValueInPiecesTooLong", [](const Reader& r) { return Script(r, Key(r, Repeat("&amp;", kScriptValueLimit + 1))); },
     std::nullopt, "a value is longer than 1048576 bytes"},
    {"AttributeTooLong",
     [](const Reader& r) { return Script(r, "<a v=\"" + std::string(kScriptValueLimit + 1, 'x') + "\"/>"); },
     std::nullopt, "a value is longer than 1048576 bytes"},
    {"ScriptTooLarge",
     [](const Reader& r) {
       std::string script = Script(r, Key(r, "v"));
       script.resize(kScriptSizeLimit + 1, ' ');  // blanks after the root, made in place
       return script;
     },
     std::nullopt, kTooLarge},
    {"NotUtf8", [](const Reader& r) { return Script(r, Key(r, "\xc3\xa9\xff")); }, std::nullopt,
     "not well-formed (invalid token)"},
    {"Surrogate", [](const Reader& r) { return Script(r, Key(r, "&#xD800;")); }, std::nullopt,
     "reference to invalid character number"},
    {"ControlCharacter", [](const Reader& r) { return Script(r, Key(r, "a&#1;b")); }, std::nullopt,
     "reference to invalid character number"},
    {"NullCharacter", [](const Reader& r) { return Script(r, Key(r, "a&#x00;b")); }, std::nullopt,
     "reference to invalid character number"},
    {"TwoRoots", [](const Reader& r) { return Script(r, Key(r, "v")) + "<r/>"; }, std::nullopt,
     "junk after document element"},
    {"CutShort", [](const Reader& r) { return Script(r, Key(r, "value")).substr(0, 40); }, std::nullopt,
     "(line 1, column"},
    {"DeclaresEntities",
     [](const Reader& r) {
       return "<!DOCTYPE r [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>" +
              Script(r, Key(r, "&b;"));
     },
     std::nullopt, "it declares entities"},
};

class ScriptFiles : public FlowFixture {
 protected:
  const std::string m_Descriptor = "../../Engine/Temp/R.vpk.v_res";

  // Writes the descriptor of "R.vpk", with this commentary, to m_Descriptor.
  bool WriteDescriptor(ResourceInfo& info, const std::string& commentary) {
    info.m_FileName = "R.vpk";
    info.m_Commentary = commentary;
    return WriteResourceScript(&info, "../../Engine/Temp");
  }

  std::unique_ptr<ResourceInfo> LoadDescriptor() {
    return std::unique_ptr<ResourceInfo>(LoadResourceScript("R.vpk.v_res", "../../Engine/Temp/"));
  }
};

class HostileScripts : public FlowFixture, public testing::WithParamInterface<std::tuple<Reader, Hostile>> {};

TEST_P(HostileScripts, AreReadAsTheyStandOrRefusedWithOneReport) {
  const Reader& reader = std::get<0>(GetParam());
  const Hostile& hostile = std::get<1>(GetParam());
  const std::optional<std::string> value = reader.read(hostile.text(reader));
  const Lines lines = Logged();
  if (hostile.value) {
    ASSERT_TRUE(value) << (lines.empty() ? "" : lines[0]);
    EXPECT_EQ(*value, *hostile.value);
    EXPECT_EQ(lines, Lines{});
    return;
  }
  EXPECT_FALSE(value);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind(std::string("The ") + reader.what + " could not be read: (", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(hostile.reason), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(EveryReader, HostileScripts,
                         testing::Combine(testing::ValuesIn(kReaders), testing::ValuesIn(kHostile)),
                         [](const testing::TestParamInfo<std::tuple<Reader, Hostile>>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

TEST_F(ScriptFiles, AResourceScriptFileTooLargeIsNotReadAtAll) {
  const fs::path file = m_Root.Root() / "Engine/Temp/Huge.v_res";
  m_Root.WriteFile("../../Engine/Temp/Huge.v_res", "<r>");
  // A descriptor holds a few short values: its limit is far below a script's.
  fs::resize_file(file, kDescriptorSizeLimit + 1);
  EXPECT_EQ(LoadResourceScript("Huge.v_res", "../../Engine/Temp/"), nullptr);
  EXPECT_EQ(Logged(), (Lines{"The resource script could not be read: (Name: ../../Engine/Temp/Huge.v_res, it is "
                             "larger than the descriptor limit of " +
                             std::to_string(kDescriptorSizeLimit) + " bytes, at 'LoadResourceScript')"}));
}

// A descriptor larger than its readers take is not written: the old file
// stays. One of just the limit is written and read back.
TEST_F(ScriptFiles, ADescriptorIsWrittenOnlyWithinTheDescriptorLimit) {
  ResourceInfo info;
  ASSERT_TRUE(WriteDescriptor(info, "x"));
  const std::size_t shortest = m_Root.ReadFile(m_Descriptor).size();
  for (const std::size_t past : {0, 1}) {
    SCOPED_TRACE(past);
    m_Root.WriteFile(m_Descriptor, "old");
    const bool written = WriteDescriptor(info, std::string(1 + kDescriptorSizeLimit - shortest + past, 'x'));
    if (past == 0) {
      ASSERT_TRUE(written);
      EXPECT_EQ(m_Root.ReadFile(m_Descriptor).size(), kDescriptorSizeLimit);
      const auto back = LoadDescriptor();
      ASSERT_TRUE(back);
      EXPECT_EQ(back->m_Commentary, info.m_Commentary);
      continue;
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(m_Root.ReadFile(m_Descriptor), "old");
    EXPECT_EQ(Logged(), (Lines{"The script could not be written: it would be larger than the descriptor limit of " +
                               std::to_string(kDescriptorSizeLimit) +
                               " bytes: (File: ../../Engine/Temp\\R.vpk.v_res, at 'WriteResourceScript')"}));
  }
}

// A descriptor file beside its package is read as its bytes stand, in any
// encoding a script may have.
TEST_F(ScriptFiles, ADescriptorFileInUtf16IsRead) {
  ResourceInfo info;
  ASSERT_TRUE(WriteDescriptor(info, "caf\xC3\xA9"));
  m_Root.WriteFile(m_Descriptor,
                   Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + m_Root.ReadFile(m_Descriptor)));
  const auto back = LoadDescriptor();
  const Lines lines = Logged();
  ASSERT_TRUE(back) << (lines.empty() ? "" : lines[0]);
  EXPECT_EQ(back->m_Commentary, info.m_Commentary);
  EXPECT_EQ(back->m_UID, info.m_UID);
}

// Texts as a record may hold them: each is written whole, or refused with the
// old file left as it was.
struct Text {
  friend void PrintTo(const Text& c, std::ostream* os) { *os << c.name; }
  const char* name;
  std::string text;
  const char* fault;  // empty: written
};

const Text kTexts[] = {
    {"Utf8",
     "Gr\xc3\xbc\xc3\x9f"
     "e \xe2\x82\xac \xf0\x9d\x84\x9e",
     ""},
    {"TabsAndLines", "a\tb\nc", ""},
    {"DeleteAndC1", "\x7f \xc2\x85", ""},
    {"OfTheLimit", std::string(kScriptValueLimit, 'x'), ""},
    {"InvalidByte", "\xc3\xa9\xff", "is not valid UTF-8 (byte 3)"},
    {"StrayContinuation", "a\x80", "is not valid UTF-8 (byte 2)"},
    {"Overlong", "\xc0\xaf", "is not valid UTF-8 (byte 1)"},
    {"Surrogate", "\xed\xa0\x80", "is not valid UTF-8 (byte 1)"},
    {"BeyondUnicode", "\xf4\x90\x80\x80", "is not valid UTF-8 (byte 1)"},
    {"CutSequence", "ab\xe2\x82", "is not valid UTF-8 (byte 3)"},
    {"ControlCharacter",
     "a\x01"
     "b",
     "holds a control character that a script cannot carry (byte 2)"},
    {"NoCharacter", "\xef\xbf\xbe", "holds a control character that a script cannot carry (byte 1)"},
    {"TooLong", std::string(kScriptValueLimit + 1, 'x'), "is longer than 1048576 bytes"},
};

class ScriptTexts : public FlowFixture, public testing::WithParamInterface<Text> {};

TEST_P(ScriptTexts, AreWrittenWholeOrNotAtAll) {
  const Text& c = GetParam();
  const std::string path = "../../Engine/Temp/F.v_scene.v_flow";
  m_Root.WriteFile(path, "the old script");
  FlowSchema flow("F.v_scene");
  FlowNode* node = FlowBuilder(flow).Variable("7.n");
  node->str_value_2 = c.text;
  const bool written = WriteFlowScript(&flow, "../../Engine/Temp");
  const Lines lines = Logged();
  EXPECT_FALSE(fs::exists(m_Root.Root() / "Engine/Temp/F.v_scene.v_flow.partial"));
  if (std::string(c.fault).empty()) {
    ASSERT_TRUE(written) << (lines.empty() ? "" : lines[0]);
    std::unique_ptr<FlowSchema> back(ReadFlowScript(m_Root.ReadFile(path)));
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->FindNode("7.n"));
    EXPECT_EQ(back->FindNode("7.n")->str_value_2, c.text);
    return;
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(m_Root.ReadFile(path), "the old script");
  EXPECT_EQ(lines, (Lines{"The script was not written: the value of 'str_value_2' in '7.n' " + std::string(c.fault) +
                          ": (File: ../../Engine/Temp\\F.v_scene.v_flow, at 'WriteFlowScript')"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptTexts, testing::ValuesIn(kTexts),
                         [](const testing::TestParamInfo<Text>& info) { return std::string(info.param.name); });

TEST_F(ScriptFiles, EveryWriterKeepsTheOldFileWhenAValueCannotBeWritten) {
  const std::string bad = "Caf\xe9";
  VelmoranWorld world;
  world.m_Title = bad;
  VelmoranScene scene;
  scene.m_FileName = "S.v_scene";
  scene.m_Comment = bad;
  ResourceInfo info;
  info.m_FileName = "R.vpk";
  info.m_Path = bad;
  FlowSchema flow("F.v_world");
  flow.m_Comment = bad;
  struct Writer {
    const char* file;
    std::function<bool()> write;
    const char* value;
  };
  const Writer writers[] = {
      {"Application.v_world", [&] { return WriteWorldScript(&world, "../../Engine/Temp"); },
       "the value of 'str_velmoran_world_title'"},
      {"S.v_scene", [&] { return WriteSceneScript(&scene, "../../Engine/Temp"); },
       "the value of 'str_velmoran_scene_comment' in 'NULL'"},
      {"R.vpk.v_res", [&] { return WriteResourceScript(&info, "../../Engine/Temp"); },
       "the value of 'str_resource_info_patch' in 'R.vpk'"},
      {"F.v_world.v_flow", [&] { return WriteFlowScript(&flow, "../../Engine/Temp"); },
       "the value of 'flow_comment' in 'F.v_world'"},
  };
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.file);
    const std::string path = std::string("../../Engine/Temp/") + writer.file;
    m_Root.WriteFile(path, "old");
    EXPECT_FALSE(writer.write());
    EXPECT_EQ(m_Root.ReadFile(path), "old");
    const Lines lines = Logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(std::string("The script was not written: ") + writer.value + " is not valid UTF-8", 0), 0u)
        << lines[0];
  }
}

// A flow as the editor makes it: node UIDs of the flow's id and a UUID, six
// digit positions, a connector from each node to the next.
void AddEditorNodes(FlowSchema& flow, int nodes) {
  FlowBuilder build(flow);
  FlowNode* previous = nullptr;
  for (int i = 0; i < nodes; ++i) {
    FlowNode* node = build.Node(std::to_string(flow.m_CurrentId++) + "." + NewUidText(), "ChainSlot.vfn");
    node->m_PosX = 100000 + i;
    node->m_PosY = 100000 + i;
    if (previous) build.Connect(NewUidText(), previous, 0, node, 0);
    previous = node;
  }
}

// The largest flow the editor is meant to hold must save and open again. A
// script of that flow is hundreds of MB, too slow to make here (the flow
// benchmark writes and reads it whole): its size is worked out from the
// bytes that each node adds.
TEST_F(ScriptFiles, AFlowOfTwoHundredThousandNodesIsWithinTheSizeLimit) {
  FlowSchema flow("Application.v_world");
  AddEditorNodes(flow, 1000);
  const std::size_t thousand = FlowScriptText(&flow).size();
  AddEditorNodes(flow, 1000);
  const std::size_t perNode = (FlowScriptText(&flow).size() - thousand) / 1000;
  EXPECT_LE(thousand + 199000 * perNode, kScriptSizeLimit) << perNode << " bytes per node";

  ASSERT_TRUE(WriteFlowScript(&flow, "../../Engine/Temp"));
  std::unique_ptr<FlowSchema> back(ReadFlowScript(m_Root.ReadFile("../../Engine/Temp/Application.v_world.v_flow")));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->m_Nodes.size(), 2000u);
  EXPECT_EQ(back->m_Connectors.size(), 1998u);  // two chains of 1,000
}

// A save reported done can be opened again: the size limit counts the whole
// text, the root's end tag included. This flow's text passes the limit by one
// byte, with all of it but the root's end tag (41 bytes) within the limit.
TEST_F(ScriptFiles, AFlowJustPastTheSizeLimitIsNotWritten) {
  const std::string path = "../../Engine/Temp/F.v_scene.v_flow";
  m_Root.WriteFile(path, "the old script");
  FlowSchema flow("F.v_scene");
  FlowBuilder build(flow);
  // 128 nodes of four values, each as long as a value may be, come to about the
  // limit; the last comment makes up the difference. Each byte of a value
  // of plain letters is a byte of the text: the size is worked out on
  // values of one letter.
  std::vector<std::string*> values;
  for (int i = 0; i < 128; ++i) {
    FlowNode* node = build.Variable("n" + std::to_string(1000 + i));
    for (std::string* value : {&node->str_value_1, &node->str_value_2, &node->str_value_3, &node->m_Comment}) {
      *value = "x";
      values.push_back(value);
    }
  }
  const std::size_t shortest = FlowScriptText(&flow).size();
  const std::size_t wanted = kScriptSizeLimit + 1 - shortest + values.size();  // bytes of all values
  const std::size_t lastValue = wanted - (values.size() - 1) * kScriptValueLimit;
  ASSERT_LE(lastValue, kScriptValueLimit);
  for (std::string* value : values) value->assign(value == values.back() ? lastValue : kScriptValueLimit, 'x');
  std::string text = FlowScriptText(&flow);
  ASSERT_EQ(text.size(), kScriptSizeLimit + 1);
  EXPECT_EQ(std::unique_ptr<FlowSchema>(ReadFlowScript(std::move(text))), nullptr);  // the next open
  EXPECT_EQ(Logged(), (Lines{"The flow script could not be read: (" + kTooLarge + ", at 'ReadFlowScript')"}));

  EXPECT_FALSE(WriteFlowScript(&flow, "../../Engine/Temp"));
  EXPECT_TRUE(m_Root.ReadFile(path) == "the old script");  // not half a gigabyte in the test's output
  EXPECT_EQ(Logged(), (Lines{"The script could not be written: it would be larger than the script limit of " +
                             std::to_string(kScriptSizeLimit) +
                             " bytes: (File: ../../Engine/Temp\\F.v_scene.v_flow, at 'WriteFlowScript')"}));
  for (const auto& [uid, node] : flow.m_Nodes) delete node;
}

TEST(ScriptWriter, StopsOnceTheTextIsLargerThanItsLimit) {
  ScriptWriter script("r", 100);
  for (int i = 0; i < 1000 && !script.TooLarge(); ++i) script.Value("v", "0123456789");
  EXPECT_TRUE(script.TooLarge());
  script.Value("v", std::string(1000, 'x'));
  EXPECT_LT(script.Finish().size(), 150u);  // nothing added after the limit was passed
}

// A write the system refuses says why, in the system's words (here a file
// size limit; a full disk says "No space left on device").
TEST_F(ScriptFiles, AFailedWriteNamesItsCause) {
  const std::string path = "../../Engine/Temp/F.v_scene.v_flow";
  m_Root.WriteFile(path, "the old script");
  FlowSchema flow("F.v_scene");
  AddEditorNodes(flow, 10);
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  const auto signal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = previous;
  small.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool written = WriteFlowScript(&flow, "../../Engine/Temp");
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, signal);
  EXPECT_FALSE(written);
  EXPECT_EQ(m_Root.ReadFile(path), "the old script");
  // The line names the cause and the script; the temporary it names is gone.
  const Lines logged = Logged();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].rfind("The script could not be written: ", 0), 0u) << logged[0];
  EXPECT_NE(logged[0].find(": File too large: (File: ../../Engine/Temp\\F.v_scene.v_flow, at 'WriteFlowScript')"),
            std::string::npos)
      << logged[0];
  EXPECT_TRUE(EngineTemporaries("../../Engine/Temp").empty());
}

}  // namespace
