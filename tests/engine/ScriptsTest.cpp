// The world, scene and resource scripts: their exact bytes, and the readers
// given good, empty and malformed text; the characters a value of any script
// (and of the key-value file) keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/FileUtility.h"
#include "engine/ResourceInfo.h"
#include "engine/VelmoranWorld.h"
#include "engine/flow/FlowSchema.h"
#include "engine/flow/FlowScript.h"
#include "engine/scripts/KeyValueFile.h"
#include "engine/scripts/ResourceScript.h"
#include "engine/scripts/WorldScript.h"
#include "tests/support/FlowBuilder.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestRoot.h"

namespace fs = std::filesystem;

namespace {

// The exact bytes WriteWorldScript must produce for the world in the first test. The extension
// element holds "v_world" although that test never sets m_Extension, so that value comes from the
// world as constructed.
const char kWorldScript[] =
    "<Velmoran_Game_Engine_-_VelmoranWorldXMLScript>\n"
    "\t<proportions>\n"
    "\t\t<str_velmoran_world_title>P1</str_velmoran_world_title>\n"
    "\t\t<str_velmoran_world_extension>v_world</str_velmoran_world_extension>\n"
    "\t\t<str_velmoran_world_script_file_name>Application.vpk.Application.v_world</str_velmoran_world_script_file_name>\n"
    "\t\t<str_velmoran_world_uid>0a1b2c3d-0000-4000-8000-00000000000a</str_velmoran_world_uid>\n"
    "\t</proportions>\n"
    "</Velmoran_Game_Engine_-_VelmoranWorldXMLScript>\n";

// The exact bytes WriteSceneScript must produce for Scene(). 1000000.0f appears as "1e+06", the
// six-significant-digit form a default-formatted stream gives. The comment's & < > are escaped as
// entities. The record closes with the Script_Proportions-END marker element.
const char kSceneScript[] =
    "<Velmoran_Game_Engine_2-5-_VelmoranSceneXMLScript>\n"
    "\t<VelmoranScene_Proportions>\n"
    "\t\t<str_base_name>Map</str_base_name>\n"
    "\t\t<str_file_name>0.uid.Map.v_scene</str_file_name>\n"
    "\t\t<str_file_extension>v_scene</str_file_extension>\n"
    "\t\t<str_velmoran_scene_uid>scene-uid</str_velmoran_scene_uid>\n"
    "\t\t<float_VelmoranScene_pos_x>1.5</float_VelmoranScene_pos_x>\n"
    "\t\t<float_VelmoranScene_pos_y>1e+06</float_VelmoranScene_pos_y>\n"
    "\t\t<float_VelmoranScene_pos_z>-0.25</float_VelmoranScene_pos_z>\n"
    "\t\t<bool_enable_velmoran_scene>false</bool_enable_velmoran_scene>\n"
    "\t\t<str_velmoran_scene_flag>marked</str_velmoran_scene_flag>\n"
    "\t\t<str_velmoran_scene_comment>two words &amp; &lt;more&gt;</str_velmoran_scene_comment>\n"
    "\t\t<Script_Proportions-END>Script_Proportions-END</Script_Proportions-END>\n"
    "\t</VelmoranScene_Proportions>\n"
    "</Velmoran_Game_Engine_2-5-_VelmoranSceneXMLScript>\n";

// A new package's descriptor: the fields a project operation sets, the rest
// as constructed (empty ones are empty elements).
const char kResourceScript[] =
    "<Velmoran_Game_Engine-_ResourceXMLScript>\n"
    "\t<Script_Proportions>\n"
    "\t\t<str_resource_info_file_name>Application.vpk</str_resource_info_file_name>\n"
    "\t\t<str_resource_info_base_name>Application</str_resource_info_base_name>\n"
    "\t\t<str_resource_info_old_base_name>Application</str_resource_info_old_base_name>\n"
    "\t\t<str_resource_info_extension>vpk</str_resource_info_extension>\n"
    "\t\t<str_resource_info_patch>../../Projects/P1/Temp/Application.vpk</str_resource_info_patch>\n"
    "\t\t<str_resource_info_parent_patch>../../Projects/P1/Temp/</str_resource_info_parent_patch>\n"
    "\t\t<str_resource_info_pack_id>Application.vpk</str_resource_info_pack_id>\n"
    "\t\t<str_resource_info_pack_path>../../Projects/P1/Application/Application.vpk</str_resource_info_pack_path>\n"
    "\t\t<str_resource_info_uid>res-uid</str_resource_info_uid>\n"
    "\t\t<str_resource_info_flag/>\n"
    "\t\t<str_resource_info_commentary/>\n"
    "\t\t<str_resource_info_import_source>../../Engine/Templates/NULL.zip</str_resource_info_import_source>\n"
    "\t\t<str_resource_info_resource_size/>\n"
    "\t\t<str_resource_info_time_resource_creation/>\n"
    "\t\t<str_resource_info_time_resource_import/>\n"
    "\t\t<str_script_extension>v_res</str_script_extension>\n"
    "\t\t<str_script_commentary>The engine`s every resource file contains Resource script (*.v_res)</str_script_commentary>\n"
    "\t\t<Script_Proportions-END>Script_Proportions-END</Script_Proportions-END>\n"
    "\t</Script_Proportions>\n"
    "</Velmoran_Game_Engine-_ResourceXMLScript>\n";

// Builds the descriptor whose written script equals kResourceScript. Every string left unset comes
// out as an empty element. The script extension and script commentary are never set here, so their
// text comes from construction.
ResourceInfo PackageDescriptor() {
  ResourceInfo info;
  info.m_FileName = "Application.vpk";
  info.m_BaseName = info.m_OldBaseName = "Application";
  info.m_Extension = "vpk";
  info.m_Path = "../../Projects/P1/Temp/Application.vpk";
  info.m_ParentPath = "../../Projects/P1/Temp/";
  info.m_PackId = "Application.vpk";
  info.m_PackPath = "../../Projects/P1/Application/Application.vpk";
  info.m_UID = "res-uid";
  info.m_ImportSource = "../../Engine/Templates/NULL.zip";
  return info;
}

// Builds the scene that writes as kSceneScript. m_Extension is not set, yet "v_scene" is written,
// so that value comes from construction. The comment holds & and < > so that escaping on write and
// unescaping on read are both exercised.
VelmoranScene Scene() {
  VelmoranScene scene;
  scene.m_BaseName = "Map";
  scene.m_FileName = "0.uid.Map.v_scene";
  scene.m_UID = "scene-uid";
  scene.m_PosX = 1.5f;
  scene.m_PosY = 1000000.0f;
  scene.m_PosZ = -0.25f;
  scene.m_Enabled = false;
  scene.m_Flag = "marked";
  scene.m_Comment = "two words & <more>";
  return scene;
}

}  // namespace

TEST(WorldScript, IsWrittenByteForByteAndReadBack) {
  TestRoot root;
  VelmoranWorld world;
  world.m_Title = "P1";
  world.m_ScriptFileName = "Application.vpk.Application.v_world";
  world.m_UID = "0a1b2c3d-0000-4000-8000-00000000000a";
  // The folder ends in a slash, and the file comes out as Application.v_world. The later tests get
  // the same name with an empty or arbitrary m_ScriptFileName, so that field does not pick the
  // file name.
  ASSERT_TRUE(WriteWorldScript(&world, "../../Engine/Temp/"));
  EXPECT_EQ(root.ReadFile("../../Engine/Temp/Application.v_world"), kWorldScript);

  // The reader takes script text rather than a path, and returns an owned record, or null when no
  // record is found.
  std::unique_ptr<VelmoranWorld> back(ReadWorldScript(kWorldScript));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->m_Title, "P1");
  EXPECT_EQ(back->m_Extension, "v_world");
  EXPECT_EQ(back->m_ScriptFileName, "Application.vpk.Application.v_world");
  EXPECT_EQ(back->m_UID, "0a1b2c3d-0000-4000-8000-00000000000a");
}

TEST(SceneScript, IsWrittenByteForByteAndReadBackWithoutItsFlag) {
  TestRoot root;
  VelmoranScene scene = Scene();
  // The folder is given with backslashes and no trailing separator, yet the file is expected under
  // the forward-slash path. The file is named after m_FileName.
  ASSERT_TRUE(WriteSceneScript(&scene, "..\\..\\Engine\\Temp"));
  EXPECT_EQ(root.ReadFile("../../Engine/Temp/0.uid.Map.v_scene"), kSceneScript);

  std::unique_ptr<VelmoranScene> back(ReadSceneScript(kSceneScript));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->m_BaseName, "Map");
  EXPECT_EQ(back->m_FileName, "0.uid.Map.v_scene");
  EXPECT_EQ(back->m_Extension, "v_scene");
  EXPECT_EQ(back->m_UID, "scene-uid");
  EXPECT_EQ(back->m_PosX, 1.5f);
  EXPECT_EQ(back->m_PosY, 1000000.0f);
  EXPECT_EQ(back->m_PosZ, -0.25f);
  EXPECT_FALSE(back->m_Enabled);
  // "marked" was written, but the scene read back holds "NULL" in m_Flag.
  EXPECT_EQ(back->m_Flag, "NULL");
  EXPECT_EQ(back->m_Comment, "two words & <more>");
}

TEST(ResourceScript, IsWrittenByteForByteAndReadBack) {
  TestRoot root;
  const ResourceInfo info = PackageDescriptor();
  ASSERT_TRUE(WriteResourceScript(&info, "../../Engine/Temp"));
  // The descriptor's script is named m_FileName followed by ".v_res", here Application.vpk.v_res.
  EXPECT_EQ(root.ReadFile("../../Engine/Temp/Application.vpk.v_res"), kResourceScript);

  // Every field set, written and read back through a file.
  using Field = std::string ResourceInfo::*;
  // Member pointers to all seventeen string fields, so that a single loop can fill every field and
  // another can compare every field.
  const Field fields[] = {&ResourceInfo::m_FileName, &ResourceInfo::m_BaseName, &ResourceInfo::m_OldBaseName,
                          &ResourceInfo::m_Extension, &ResourceInfo::m_Path, &ResourceInfo::m_ParentPath,
                          &ResourceInfo::m_PackId, &ResourceInfo::m_PackPath, &ResourceInfo::m_UID,
                          &ResourceInfo::m_Flag, &ResourceInfo::m_Commentary, &ResourceInfo::m_ImportSource,
                          &ResourceInfo::m_ResourceSize, &ResourceInfo::m_TimeResourceCreation,
                          &ResourceInfo::m_TimeResourceImport, &ResourceInfo::m_ScriptExtension,
                          &ResourceInfo::m_ScriptCommentary};
  ResourceInfo full;
  int n = 0;
  // The fields get "value 1" through "value 17", each distinct, so a key read into the wrong
  // member makes a comparison fail.
  for (Field field : fields) full.*field = "value " + std::to_string(++n);
  // These two are overwritten so the file lands at File.v_scene.v_res, the name LoadResourceScript
  // is then given. The loop at the end checks them with these final values.
  full.m_FileName = "File.v_scene";
  full.m_ScriptExtension = "v_res";
  ASSERT_TRUE(WriteResourceScript(&full, "../../Engine/Temp/"));
  // Unlike ReadResourceInfo, this takes a file name and a folder and reads the script from disk.
  // It returns null when the file is missing.
  std::unique_ptr<ResourceInfo> back(LoadResourceScript("File.v_scene.v_res", "../../Engine/Temp/"));
  ASSERT_TRUE(back);
  for (Field field : fields) EXPECT_EQ((*back).*field, full.*field);
}

// Scripts are written to Temp, added to one package and read back from its entries. Each entry is
// named after the package followed by "." and the file's name, e.g. P.vpk.0.uid.Map.v_scene.
TEST(Scripts, WithBlanksSurviveAPackage) {
  TestRoot root;
  // The package starts as an empty zip archive, so the three added files are its only entries.
  root.WriteFile("P.vpk", EmptyZipBytes());
  FileUtility files;
  VelmoranScene scene = Scene();
  ResourceInfo info = PackageDescriptor();
  VelmoranWorld world;
  // Leading, trailing and repeated blanks must come back unchanged after the package round trip.
  world.m_Title = "  My   World ";
  ASSERT_TRUE(WriteSceneScript(&scene, "../../Engine/Temp/"));
  ASSERT_TRUE(WriteResourceScript(&info, "../../Engine/Temp/"));
  ASSERT_TRUE(WriteWorldScript(&world, "../../Engine/Temp/"));
  for (const char* file : {"0.uid.Map.v_scene", "Application.vpk.v_res", "Application.v_world"}) {
    files.AddFileToPackage("P.vpk", std::string("../../Engine/Temp/") + file);
  }
  std::unique_ptr<VelmoranScene> sceneBack(ReadSceneScript(files.ReadPackageEntry("P.vpk", "P.vpk.0.uid.Map.v_scene")));
  std::unique_ptr<ResourceInfo> infoBack(ReadResourceInfo(files.ReadPackageEntry("P.vpk", "P.vpk.Application.vpk.v_res")));
  std::unique_ptr<VelmoranWorld> worldBack(ReadWorldScript(files.ReadPackageEntry("P.vpk", "P.vpk.Application.v_world")));
  ASSERT_TRUE(sceneBack && infoBack && worldBack);
  EXPECT_EQ(sceneBack->m_Comment, "two words & <more>");
  EXPECT_EQ(infoBack->m_ScriptCommentary, "The engine`s every resource file contains Resource script (*.v_res)");
  EXPECT_EQ(worldBack->m_Title, "  My   World ");
  // The world never set m_UID, yet the value read back equals the in-memory one, so a constructed
  // world already carries a UID and the writer stores it.
  EXPECT_EQ(worldBack->m_UID, world.m_UID);
}

TEST(Scripts, WritersRefuseNamesThatAreNoPlainFileNames) {
  TestRoot root;
  VelmoranScene scene;
  VelmoranWorld world;
  ResourceInfo info;
  // Empty names, "..", and names holding either separator must all be refused for scenes.
  for (const char* name : {"", "..", "../Escaped.v_scene", "a/b", "a\\b"}) {
    scene.m_FileName = name;
    EXPECT_FALSE(WriteSceneScript(&scene, "../../Engine/Temp")) << name;
  }
  // For descriptors, only the names that carry a separator are tried.
  for (const char* name : {"../Escaped.v_scene", "a/b", "a\\b"}) {
    info.m_FileName = name;
    EXPECT_FALSE(WriteResourceScript(&info, "../../Engine/Temp")) << name;
  }
  info.m_FileName = "ok";
  // The script extension becomes part of the file name, so separators there are refused as well.
  // The same holds for the world's extension below.
  info.m_ScriptExtension = "/../../x";
  EXPECT_FALSE(WriteResourceScript(&info, "../../Engine/Temp"));
  world.m_Extension = "v_world/../../../x";
  EXPECT_FALSE(WriteWorldScript(&world, "../../Engine/Temp"));
  // A refused write must leave nothing behind: Temp stays empty, and no file appears above the
  // test root.
  EXPECT_TRUE(fs::is_empty(root.Root() / "Engine/Temp"));
  EXPECT_FALSE(fs::exists(root.Root() / "Escaped.v_scene"));

  scene.m_FileName = "ok.v_scene";
  // A folder that does not exist makes the writer return false rather than throw.
  EXPECT_FALSE(WriteSceneScript(&scene, "../../Engine/NoSuchFolder"));  // reported, not thrown
}

namespace {

// Texts no reader can take: empty, plain words, an unclosed element, mismatched tags, and two
// bytes that form no markup.
const std::string kNoXml[] = {"", "not xml", "<open>", "<a></b>", "\xFF\xFE"};

}  // namespace

// Each reader returns null for each text rather than throwing.
TEST(Scripts, ReadersReportTextThatHoldsNoRecord) {
  for (const std::string& text : kNoXml) {
    EXPECT_EQ(ReadWorldScript(text), nullptr) << text;
    EXPECT_EQ(ReadSceneScript(text), nullptr) << text;
    EXPECT_EQ(ReadResourceInfo(text), nullptr) << text;
  }
  // Well-formed, but without the key that begins a record.
  const std::string other = "<root><proportions><str_velmoran_world_uid>u</str_velmoran_world_uid>"
                            "<str_file_name>f</str_file_name><str_resource_info_uid>u</str_resource_info_uid>"
                            "</proportions></root>";
  // The keys present are not the ones that begin a record. A world begins at its title, a scene at
  // str_base_name, and a descriptor at str_resource_info_file_name, as the next test shows.
  EXPECT_EQ(ReadWorldScript(other), nullptr);
  EXPECT_EQ(ReadSceneScript(other), nullptr);
  EXPECT_EQ(ReadResourceInfo(other), nullptr);
  TestRoot root;
  // A missing file gives null, not an empty descriptor.
  EXPECT_EQ(LoadResourceScript("missing.v_res", "../../Engine/Temp/"), nullptr);
}

TEST(Scripts, ARecordBeginsAtItsCreatingKey) {
  // Keys before the title are passed over; an empty title still begins the
  // world and the keys after it are read.
  std::unique_ptr<VelmoranWorld> world(ReadWorldScript(
      "<r><p><str_velmoran_world_uid>early</str_velmoran_world_uid><str_velmoran_world_title/>"
      "<str_velmoran_world_extension>ext</str_velmoran_world_extension></p></r>"));
  // The uid "early" comes before the title and is dropped, so the world keeps the UID it was
  // created with. The self-closing title still begins the record.
  ASSERT_TRUE(world);
  EXPECT_EQ(world->m_Title, "");
  EXPECT_EQ(world->m_Extension, "ext");
  EXPECT_NE(world->m_UID, "early");
  // 36 characters is the length of a hyphenated UUID in text form.
  EXPECT_EQ(world->m_UID.size(), 36u);  // the fresh one

  std::unique_ptr<VelmoranScene> scene(ReadSceneScript(
      "<r><p><str_file_name>early</str_file_name><str_base_name>B</str_base_name>"
      "<float_VelmoranScene_pos_x>x</float_VelmoranScene_pos_x>"
      "<bool_enable_velmoran_scene>TRUE</bool_enable_velmoran_scene></p></r>"));
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->m_BaseName, "B");
  // str_file_name came before str_base_name, so it was passed over. "x" is not a number and leaves
  // the position at 0.
  EXPECT_EQ(scene->m_FileName, "");
  EXPECT_EQ(scene->m_PosX, 0.0f);
  EXPECT_FALSE(scene->m_Enabled);  // only "true" is true

  // Several descriptors in one script: only the one begun last comes back.
  std::unique_ptr<ResourceInfo> info(ReadResourceInfo(
      "<r><s><str_resource_info_uid>before</str_resource_info_uid>"
      "<str_resource_info_file_name>first</str_resource_info_file_name><str_resource_info_uid>1</str_resource_info_uid>"
      "<str_resource_info_file_name>second</str_resource_info_file_name>"
      "<str_resource_info_base_name/><str_resource_info_extension>v_flow</str_resource_info_extension>"
      "<Script_Proportions-END>Script_Proportions-END</Script_Proportions-END></s></r>"));
  // "before" is ignored, since no record has begun yet. "first" begins a record that takes uid
  // "1". "second" then begins a fresh record, dropping "first" and its uid. The result therefore
  // has a fresh 36-character UID, and "NULL" in m_PackId, which its keys never set.
  ASSERT_TRUE(info);
  EXPECT_EQ(info->m_FileName, "second");
  EXPECT_EQ(info->m_BaseName, "");
  EXPECT_EQ(info->m_Extension, "v_flow");
  EXPECT_EQ(info->m_UID.size(), 36u);
  EXPECT_EQ(info->m_PackId, "NULL");
}

namespace {

// Values as a user may type them, pasted from anywhere: every script kind
// must give back each character it was given.
struct Characters {
  // The case name shown in test output and used for the generated test name.
  const char* name;
  std::string value;
};

// Carriage returns alone, in pairs and at either end, tabs, blanks only, line feeds, both quote
// marks, markup with an entity and the "]]>" sequence, and the empty string.
const Characters kCharacters[] = {
    {"CarriageReturn", "a\rb"},     {"CrLf", "line 1\r\nline 2"}, {"TrailingCr", "Demo\r"},
    {"LeadingCr", "\rDemo"},        {"OnlyCr", "\r"},             {"Tab", "a\tb"},
    {"OnlyTab", "\t"},              {"OnlyBlanks", "   "},        {"LineFeeds", "\n\nx\n"},
    {"Quotes", "\"it's\""},         {"Markup", "<a>&amp;]]>"},    {"Empty", ""},
};

// The case by its name in test reports.
void PrintTo(const Characters& value, std::ostream* out) { *out << value.name; }
// Carries no state. Each test reads its case through GetParam.
class ValueCharacters : public testing::TestWithParam<Characters> {};

// The value is placed in one string field of each script kind, written, and read back, and must
// compare equal byte for byte.
TEST_P(ValueCharacters, ReadBackAsWrittenInEveryScriptKind) {
  TestRoot root;
  const std::string& value = GetParam().value;
  VelmoranWorld world;
  // The file is still Application.v_world, whatever this field holds.
  world.m_ScriptFileName = value;
  ASSERT_TRUE(WriteWorldScript(&world, "../../Engine/Temp"));
  std::unique_ptr<VelmoranWorld> worldBack(ReadWorldScript(root.ReadFile("../../Engine/Temp/Application.v_world")));
  ASSERT_TRUE(worldBack);
  EXPECT_EQ(worldBack->m_ScriptFileName, value);

  VelmoranScene scene = Scene();
  scene.m_Comment = value;
  ASSERT_TRUE(WriteSceneScript(&scene, "../../Engine/Temp"));
  std::unique_ptr<VelmoranScene> sceneBack(ReadSceneScript(root.ReadFile("../../Engine/Temp/0.uid.Map.v_scene")));
  ASSERT_TRUE(sceneBack);
  EXPECT_EQ(sceneBack->m_Comment, value);

  // A descriptor is read from its file as well as from a package entry.
  ResourceInfo info = PackageDescriptor();
  info.m_Commentary = value;
  ASSERT_TRUE(WriteResourceScript(&info, "../../Engine/Temp"));
  // Here the descriptor is read from disk, while the package test reads it from an entry.
  std::unique_ptr<ResourceInfo> infoBack(LoadResourceScript("Application.vpk.v_res", "../../Engine/Temp/"));
  ASSERT_TRUE(infoBack);
  EXPECT_EQ(infoBack->m_Commentary, value);

  // A flow named "F.v_scene" is written as F.v_scene.v_flow. Both the schema comment and a node's
  // string value carry the case value.
  FlowSchema flow("F.v_scene");
  flow.m_Comment = value;
  FlowBuilder(flow).Variable("7.n")->str_value_1 = value;
  ASSERT_TRUE(WriteFlowScript(&flow, "../../Engine/Temp"));
  std::unique_ptr<FlowSchema> flowBack(ReadFlowScript(root.ReadFile("../../Engine/Temp/F.v_scene.v_flow")));
  ASSERT_TRUE(flowBack);
  EXPECT_EQ(flowBack->m_Comment, value);
  ASSERT_TRUE(flowBack->FindNode("7.n"));
  EXPECT_EQ(flowBack->FindNode("7.n")->str_value_1, value);

  // The key-value file holds a value per line: a line feed cannot be part of one.
  if (value.find('\n') == std::string::npos) {
    KeyValueFile out;
    out.OpenForWrite("Engine.initiation");
    out.WriteValue("str_current_project", value);
    // A second key follows, so a value that is empty, or ends in a carriage return, is shown not
    // to swallow or shift the next line.
    out.WriteValue("str_current_grphics_renderer", "Ogre1");
    std::string failure;
    // Close reports a failure through the string it is given, and that text is printed if the
    // assertion fails.
    ASSERT_TRUE(out.Close(failure)) << failure;
    KeyValueFile in;
    in.OpenForRead("Engine.initiation");
    EXPECT_EQ(in.ReadValue("str_current_project"), value);
    EXPECT_EQ(in.ReadValue("str_current_grphics_renderer"), "Ogre1");
  }
}

// The name generator turns each case's name into the test name, so every name must be letters and
// digits only, and all names must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, ValueCharacters, testing::ValuesIn(kCharacters),
                         [](const testing::TestParamInfo<Characters>& info) { return std::string(info.param.name); });

}  // namespace
