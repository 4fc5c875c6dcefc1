/*
 * Tests how the configuration manager reads and writes "Engine.initiation", the key-value line
 * helpers it relies on, and opening the saved project at start-up. Each test makes a TestRoot,
 * creates any project folders under its Projects directory and writes the file there. It then
 * builds ConfigurationManager, whose constructor reads the file. A project name counts only when
 * it names an existing folder directly under Projects. Missing or bad values fall back to "NULL"
 * for the project and "wxOpenGL" for the renderer.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/MapManager.h"
#include "engine/scripts/KeyValueFile.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestRoot.h"

namespace fs = std::filesystem;

namespace {

// PrintTo makes gtest show the case's name in failure output instead of the struct's bytes.
struct InitiationCase {
  friend void PrintTo(const InitiationCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  const char* file;  // null: no file at all
  const char* project;
  const char* renderer;
};

// Project folders that exist in every case: "Demo", "proj" and "o".
const InitiationCase kInitiationCases[] = {
    {"written by the engine", "str_current_project=Demo\nstr_current_grphics_renderer=Ogre1\n", "Demo", "Ogre1"},
    {"text renderer", "str_current_project=Demo\nstr_current_grphics_renderer=wxTextCtrl\n", "Demo", "wxTextCtrl"},
    {"no file", nullptr, "NULL", "wxOpenGL"},
    {"empty file", "", "NULL", "wxOpenGL"},
    // The renderer is searched after the project's line, so it is missed.
    {"lines swapped", "str_current_grphics_renderer=Ogre1\nstr_current_project=Demo\n", "Demo", "wxOpenGL"},
    {"value with =", "str_current_project=my=proj\nstr_current_grphics_renderer=Ogre1\n", "proj", "Ogre1"},
    {"no = on the line", "str_current_project\nstr_current_grphics_renderer=Ogre1\n", "NULL", "Ogre1"},
    {"key with a prefix", "old_str_current_project=Demo\nstr_current_grphics_renderer=Ogre1\n", "Demo", "Ogre1"},
    {"first match wins", "str_current_project=Demo\nstr_current_project=proj\nstr_current_grphics_renderer=Ogre1\n",
     "Demo", "Ogre1"},
    {"extra lines", "# settings\nstr_current_project=Demo\nwidth=3\nstr_current_grphics_renderer=Ogre1\nmore\n",
     "Demo", "Ogre1"},
    {"missing folder", "str_current_project=Gone\nstr_current_grphics_renderer=Ogre1\n", "NULL", "Ogre1"},
    {"unknown renderer", "str_current_project=Demo\nstr_current_grphics_renderer=Direct3D9\n", "Demo", "wxOpenGL"},
    {"renderer case differs", "str_current_project=Demo\nstr_current_grphics_renderer=ogre1\n", "Demo", "wxOpenGL"},
    {"no renderer key", "str_current_project=Demo\n", "Demo", "wxOpenGL"},
    // A missing key reads as "o"; a project folder of that name is kept.
    {"no project key", "str_current_grphics_renderer=Ogre1\n", "NULL", "wxOpenGL"},
    {"carriage returns", "str_current_project=Demo\r\nstr_current_grphics_renderer=Ogre1\r\n", "Demo", "Ogre1"},
    {"empty project", "str_current_project=\nstr_current_grphics_renderer=Ogre1\n", "NULL", "Ogre1"},
    {"project climbs out", "str_current_project=..\nstr_current_grphics_renderer=Ogre1\n", "NULL", "Ogre1"},
    {"project is a path", "str_current_project=Demo/../Demo\nstr_current_grphics_renderer=Ogre1\n", "NULL", "Ogre1"},
    {"backslash path", "str_current_project=Demo\\x\nstr_current_grphics_renderer=Ogre1\n", "NULL", "Ogre1"},
    {"dot", "str_current_project=.\nstr_current_grphics_renderer=Ogre1\n", "NULL", "Ogre1"},
};

class Initiation : public testing::TestWithParam<InitiationCase> {};

// "value with =" reads the text after the last '=', so "my=proj" gives the existing folder "proj".
// "key with a prefix" matches because the key only has to occur in the line. "Ogre1" and
// "wxTextCtrl" are kept, but "ogre1" or an unknown name falls back to the default. Paths such as
// "..", "." and "Demo/../Demo" give "NULL" even where a folder exists.
TEST_P(Initiation, ReadsTheTwoValues) {
  const InitiationCase& c = GetParam();
  TestRoot root;
  // "Demo/x" exists, so a value naming a path into it is rejected for its form, not for a missing
  // folder.
  for (const char* project : {"Demo", "proj", "Demo/x"}) fs::create_directories(root.Root() / "Projects" / project);
  if (c.file) root.WriteFile("Engine.initiation", c.file);
  ConfigurationManager configuration;
  EXPECT_EQ(configuration.m_CurrentProject, c.project);
  EXPECT_EQ(configuration.m_GraphicsRenderer, c.renderer);
}

// gtest allows only letters, digits and underscores in parameter names, so every other character
// of the case name becomes '_'.
INSTANTIATE_TEST_SUITE_P(Files, Initiation, testing::ValuesIn(kInitiationCases),
                         [](const testing::TestParamInfo<InitiationCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

// A missing key reads as "o", so a folder named "o" is taken as the project.
TEST(Initiation, AProjectFolderNamedOIsKeptForAMissingKey) {
  TestRoot root;
  fs::create_directories(root.Root() / "Projects/o");
  ConfigurationManager configuration;
  EXPECT_EQ(configuration.m_CurrentProject, "o");
}

// With no file, every other setting keeps its built-in default, such as a camera distance of 30
// and a zoom of 100.
TEST(Initiation, DefaultsOfTheOtherSettings) {
  TestRoot root;
  ConfigurationManager c;
  EXPECT_EQ(c.m_EditorExtras, 1);
  EXPECT_EQ(c.m_WorldSelection, "NULL");
  EXPECT_EQ(c.m_CameraClipDistance, 1000000.0);
  EXPECT_EQ(c.m_CameraMoveStep, 10.0);
  EXPECT_EQ(c.m_ViewOrigin.x, 0.0);
  EXPECT_EQ(c.m_CameraDistance, 30.0);
  EXPECT_EQ(c.m_Zoom, 100.0);
  EXPECT_FLOAT_EQ(c.m_BackgroundColour.g, 0.1f);
  EXPECT_EQ(c.m_PackageSelection[0], "NULL");
  EXPECT_EQ(c.m_PackageSelection[1], "NULL");
  EXPECT_EQ(c.m_SelectedResource, "NULL");
  EXPECT_EQ(c.m_RunMode, "");
  EXPECT_EQ(c.m_SelectedFlowNode, "");
}

// Saving writes only the two keys, project first, and drops every other line of the old file; a
// new manager then reads back the same two values.
TEST(Initiation, SaveWritesExactlyTwoLinesThatReadBack) {
  TestRoot root;
  fs::create_directories(root.Root() / "Projects/Demo");
  root.WriteFile("Engine.initiation", "junk=1\nstr_current_project=Demo\nmore junk\n");
  ConfigurationManager configuration;
  configuration.m_GraphicsRenderer = "wxTextCtrl";
  configuration.SaveInitiation();
  EXPECT_EQ(root.ReadFile("Engine.initiation"),
            "str_current_project=Demo\nstr_current_grphics_renderer=wxTextCtrl\n");
  ConfigurationManager again;
  EXPECT_EQ(again.m_CurrentProject, "Demo");
  EXPECT_EQ(again.m_GraphicsRenderer, "wxTextCtrl");
}

// With no project and no file, the defaults are written as they stand.
TEST(Initiation, SaveWithoutAProjectWritesNull) {
  TestRoot root;
  ConfigurationManager configuration;
  configuration.SaveInitiation();
  EXPECT_EQ(root.ReadFile("Engine.initiation"),
            "str_current_project=NULL\nstr_current_grphics_renderer=wxOpenGL\n");
}

// LoadInitiation reads the file again from its first line and overwrites the value changed in
// memory.
TEST(Initiation, ReloadReadsTheFileFromItsStartAgain) {
  TestRoot root;
  fs::create_directories(root.Root() / "Projects/Demo");
  root.WriteFile("Engine.initiation", "str_current_project=Demo\nstr_current_grphics_renderer=Ogre1\n");
  ConfigurationManager configuration;
  configuration.m_CurrentProject = "NULL";
  configuration.LoadInitiation();
  EXPECT_EQ(configuration.m_CurrentProject, "Demo");
  EXPECT_EQ(configuration.m_GraphicsRenderer, "Ogre1");
}


// The 5000-character tail of the old file must not survive, so the file is replaced, not
// overwritten in place, and no temporary is left in the work folder.
TEST(Initiation, SaveReplacesTheFileWholeAndLeavesNoTemporary) {
  TestRoot root;
  root.WriteFile("Engine.initiation", "str_current_project=NULL\nstr_current_grphics_renderer=Ogre1\n" +
                                          std::string(5000, '#'));
  ConfigurationManager configuration;
  ASSERT_TRUE(configuration.SaveInitiation());
  EXPECT_EQ(root.ReadFile("Engine.initiation"), "str_current_project=NULL\nstr_current_grphics_renderer=Ogre1\n");
  EXPECT_TRUE(EngineTemporaries(root.Work()).empty());
}

// A folder where the file should be makes saving fail. It returns false, shows exactly one
// message, and leaves the folder and its contents as they were.
TEST(Initiation, AFileThatCannotBeWrittenIsReportedAndLeftAsItWas) {
  TestRoot root;
  EngineRoot* engine = root.StartEngine({}, nullptr);
  fs::create_directories(root.Work() / "Engine.initiation/kept");  // a folder in the file's place
  ScriptedPrompt prompt;
  EXPECT_FALSE(engine->m_ConfigurationManager->SaveInitiation());
  ASSERT_EQ(prompt.m_Messages.size(), 1u);
  EXPECT_EQ(prompt.m_Messages[0].text.rfind("The configuration could not be saved: (Name: Engine.initiation, ", 0), 0u)
      << prompt.m_Messages[0].text;
  EXPECT_TRUE(fs::is_directory(root.Work() / "Engine.initiation/kept"));
  EXPECT_TRUE(EngineTemporaries(root.Work()).empty());
}

// LineHasKey only looks for the key anywhere in the line, so "xa=1" has "a" and any line has the
// empty key. ValueAfterLastEqual returns the text after the last '=', the whole line when there is
// none, and "o" when the key is absent.
TEST(KeyValueFile, LineTests) {
  struct Case {
    const char* line;
    const char* key;
    bool has;
    const char* value;
  };
  const Case cases[] = {
      {"a=b", "a", true, "b"},        {"a=b=c", "a", true, "c"},  {"xa=1", "a", true, "1"},
      {"abc", "b", true, "abc"},      {"k=", "k", true, ""},      {"other=1", "key", false, "o"},
      {"", "key", false, "o"},        {"key", "", true, "key"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyValueFile::LineHasKey(c.line, c.key), c.has) << c.line;
    EXPECT_EQ(KeyValueFile::ValueAfterLastEqual(c.line, c.key), c.value) << c.line;
  }
}

// Each ReadValue starts on the line after the last match. After "b" on the second line, "a" finds
// "3" on the third, and the next "a" finds nothing and gives "o"; an unopened file gives "o" as
// well.
TEST(KeyValueFile, ReadsGoOnFromTheLastMatch) {
  TestRoot root;
  root.WriteFile("values.txt", "a=1\nb=2\na=3\n");
  KeyValueFile file;
  file.OpenForRead("values.txt");
  EXPECT_EQ(file.ReadValue("b"), "2");
  EXPECT_EQ(file.ReadValue("a"), "3");
  EXPECT_EQ(file.ReadValue("a"), "o");
  KeyValueFile missing;
  missing.OpenForRead("nothing.txt");
  EXPECT_EQ(missing.ReadValue("a"), "o");
}

TEST(AutoOpen, OpensAnExistingProjectAndAlwaysEndsWithTheSetupLine) {
  struct Case {
    bool folder;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {false, {"Engine configuration setup completed"}},
      {true,
       {"The Preference: 'MapManager::authoopen_current_project = true'",
        "The project was successfully opened: (Name: Demo, at 'MapManager::OpenProject')",
        "Engine configuration setup completed"}},
  };
  for (const Case& c : cases) {
    TestRoot root;
    root.WriteFile("Engine.initiation", "str_current_project=Demo\nstr_current_grphics_renderer=Ogre1\n");
    std::string console;
    EngineRoot* engine = root.StartEngine({}, &console);
    if (c.folder) {
      // A real project, read again from "Engine.initiation" as start-up does.
      testing::internal::CaptureStdout();
      // The project is created with its output discarded, then the file is read again so that
      // "Demo" now names a folder.
      ASSERT_TRUE(engine->m_MapManager->CreateNewProject("Demo"));
      testing::internal::GetCapturedStdout();
      engine->m_ConfigurationManager->LoadInitiation();
    }
    testing::internal::CaptureStdout();
    engine->m_ConfigurationManager->AutoOpenCurrentProject();
    const std::string out = testing::internal::GetCapturedStdout();
    std::string expected;
    for (const auto& line : c.lines) {
      // Whatever the project operation logs itself comes before these lines.
      EXPECT_NE(out.find("] " + line + "\n"), std::string::npos) << line;
      expected = line;
    }
    // Whatever else is logged, the output must end with the setup line.
    EXPECT_EQ(out.substr(out.size() - expected.size() - 1), expected + "\n");
    EXPECT_EQ(engine->m_ConfigurationManager->m_CurrentProject, c.folder ? "Demo" : "NULL");
  }
}

}  // namespace
