/*
 * Starts the engine through TestRoot in a scratch folder and checks what start-up leaves behind.
 * In modes without a window it must print exactly thirteen console lines, build all nine managers
 * and leave the editor and game slots empty. It must also empty or create the staging folder
 * Engine/Temp, pick a render kind from the configured renderer name, and call the windowed
 * start-ups only after the managers exist. When the Engine folder cannot hold the staging folder,
 * every mode must end with one exit code and one message. The start-up hooks, the message-window
 * hook and the process-end handler are process-wide, so each test that installs one resets it
 * before it returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/AnimationTechnologyManager.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineClock.h"
#include "engine/EngineRoot.h"
#include "engine/LogManager.h"
#include "engine/Platform.h"
#include "engine/RenderManager.h"
#include "engine/ResourceManager.h"
#include "engine/flow/FlowManager.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestRoot.h"

namespace fs = std::filesystem;

namespace {

// The exact console text of a full start-up. Both the no-window and the windowed tests compare it
// whole, and its thirteen lines match the log count of 13 checked below.
const char* const kStartUpLines =
    "[ID: 1] Velmoran Game Engine: starting\n"
    "[ID: 2] The engine managers: initialization\n"
    "[ID: 3] LogManager: working\n"
    "[ID: 4] ConfigurationManager: working\n"
    "[ID: 5] RenderManager: working\n"
    "[ID: 6] ResourceManager: working\n"
    "[ID: 7] MapManager: working\n"
    "[ID: 8] FlowManager: working\n"
    "[ID: 9] AnimationTechnologyManager: working\n"
    "[ID: 10] SoundManager: working\n"
    "[ID: 11] VelmoranWorld: was successfully loaded\n"
    "[ID: 12] The engine managers was successfully initialized\n"
    "[ID: 13] Velmoran Game Engine: working\n";

// One run of the no-window test: the command-line arguments to pass and the run mode the engine
// must end up with.
struct ModeCase {
  // The arguments, as "-editor,extra" or "no arguments".
  friend void PrintTo(const ModeCase& c, std::ostream* os) {
    if (c.args.empty()) *os << "no arguments";
    // The separator goes only before the second and later arguments.
    for (size_t i = 0; i < c.args.size(); ++i) *os << (i ? "," : "") << c.args[i];
  }
  // Passed to StartEngine as they stand; an empty list means no arguments at all.
  std::vector<std::string> args;
  // Expected in both EngineRoot and ConfigurationManager. In these cases no arguments, or
  // "-editor" followed by "extra", give "-1", while a single "-Editor", "-gamer" or "--" is kept
  // as given.
  std::string runMode;
};

// Parameterised over ModeCase so every argument list runs the same checks.
class NoWindowModes : public testing::TestWithParam<ModeCase> {};

TEST_P(NoWindowModes, BuildTheManagersLogThirteenLinesAndOpenNoWindow) {
  TestRoot root;
  std::string console;
  // The console text is collected into the string, so the whole start-up output can be compared at
  // once.
  EngineRoot* engine = root.StartEngine(GetParam().args, &console);
  EXPECT_EQ(console, kStartUpLines);
  // The global root pointer must be the engine that was just returned.
  EXPECT_EQ(g_EngineRoot, engine);
  EXPECT_EQ(engine->m_RunMode, GetParam().runMode);
  EXPECT_EQ(engine->m_ConfigurationManager->m_RunMode, GetParam().runMode);
  // Every editor and game window slot stays null when the mode opens no window.
  for (const void* slot : {static_cast<const void*>(engine->m_Axon), static_cast<const void*>(engine->m_Game),
                           static_cast<const void*>(engine->m_LawMaker),
                           static_cast<const void*>(engine->m_ResourceBrowser),
                           static_cast<const void*>(engine->m_SceneSaverForm),
                           static_cast<const void*>(engine->m_AnimationTechnologyEditorForm),
                           static_cast<const void*>(engine->m_ImporterFrame),
                           static_cast<const void*>(engine->m_PackageForm)}) {
    EXPECT_EQ(slot, nullptr);
  }
  // Each of the nine managers, and the clock, must exist after start-up whatever the mode.
  for (const void* manager :
       {static_cast<const void*>(engine->m_Clock), static_cast<const void*>(engine->m_LogManager),
        static_cast<const void*>(engine->m_ConfigurationManager), static_cast<const void*>(engine->m_RenderManager),
        static_cast<const void*>(engine->m_ResourceManager), static_cast<const void*>(engine->m_MapManager),
        static_cast<const void*>(engine->m_FlowManager),
        static_cast<const void*>(engine->m_AnimationTechnologyManager),
        static_cast<const void*>(engine->m_SoundManager)}) {
    EXPECT_NE(manager, nullptr);
  }
  // One log entry per console line.
  EXPECT_EQ(engine->m_LogManager->m_Count, 13);
  // No history file in a mode without a window.
  EXPECT_FALSE(fs::exists(root.Root() / "Engine/Loggings/Engine.loggings"));
  // No editor log file is written either.
  EXPECT_FALSE(fs::exists(root.Root() / "Engine/Engine/Loggings/Editor.log"));
}

// Test names are built from the case index, because arguments such as "-editor" contain dashes
// that gtest does not accept in names.
INSTANTIATE_TEST_SUITE_P(Arguments, NoWindowModes,
                         testing::Values(ModeCase{{}, "-1"}, ModeCase{{"-editor", "extra"}, "-1"},
                                         ModeCase{{"-Editor"}, "-Editor"}, ModeCase{{"-gamer"}, "-gamer"},
                                         ModeCase{{"--"}, "--"}),
                         [](const testing::TestParamInfo<ModeCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

TEST(StartUp, EmptiesTheStagingFolder) {
  TestRoot root;
  // A file and a nested subfolder are left over, so the emptying has to reach into subfolders.
  root.WriteFile(root.Root() / "Engine/Temp/left-over.v_world", "old");
  root.WriteFile(root.Root() / "Engine/Temp/sub/deep.txt", "old");
  // A null console means the output is not captured.
  root.StartEngine({}, nullptr);
  // The folder itself is kept; only its contents go.
  EXPECT_TRUE(fs::is_directory(root.Root() / "Engine/Temp"));
  EXPECT_TRUE(fs::is_empty(root.Root() / "Engine/Temp"));
}

TEST(StartUp, CreatesTheStagingFolderWhenMissing) {
  TestRoot root;
  // With the folder gone, start-up must create it rather than fail.
  fs::remove_all(root.Root() / "Engine/Temp");
  root.StartEngine({}, nullptr);
  EXPECT_TRUE(fs::is_directory(root.Root() / "Engine/Temp"));
}

TEST(StartUp, RenderKindFollowsTheRendererName) {
  // Only "Ogre1" gives kind 2 and only "wxTextCtrl" gives 0; any other name, including "Direct3D"
  // and the empty name, gives 1.
  const std::vector<std::pair<std::string, int>> cases = {
      {"Ogre1", 2}, {"wxOpenGL", 1}, {"wxTextCtrl", 0}, {"Direct3D", 1}, {"", 1}};
  for (const auto& [name, kind] : cases) {
    // A fresh root for each name, so one configuration cannot leak into the next.
    TestRoot root;
    // The configuration names no project and sets the renderer name under test.
    root.WriteFile("Engine.initiation", "str_current_project=NULL\nstr_current_grphics_renderer=" + name + "\n");
    std::string console;
    EngineRoot* engine = root.StartEngine({}, &console);
    // The name is streamed so a failure shows which case broke.
    EXPECT_EQ(engine->m_RenderManager->m_RenderKind, kind) << name;
  }
}

// The windowed start-ups are installed by the program; the engine hands them
// the root once every manager exists.
struct SeenStartUp {
  // "editor" or "game", whichever hook ran; it stays empty if neither did.
  std::string which;
  // The log count seen when the hook ran; 13 proves every manager had already logged.
  int logCount = 0;
  // The argument count the hook received.
  int argc = 0;
};
// A global because the hooks are plain function pointers and cannot capture test state.
SeenStartUp g_Seen;

// Records which hook ran, the log count at that moment and the argument count.
void FakeEditor(EngineRoot& root, int argc, char**) { g_Seen = {"editor", root.m_LogManager->m_Count, argc}; }
void FakeGame(EngineRoot& root, int argc, char**) { g_Seen = {"game", root.m_LogManager->m_Count, argc}; }

TEST(StartUp, WindowedModesRunTheirStartUpAfterTheManagers) {
  // The hooks are installed once for both cases and removed at the end, so later tests run without
  // them.
  EngineRoot::SetModeStartUps(&FakeEditor, &FakeGame);
  const std::vector<std::pair<std::string, std::string>> cases = {{"-editor", "editor"}, {"-game", "game"}};
  for (const auto& [arg, which] : cases) {
    TestRoot root;
    // Cleared per case, so a stale result from the previous mode cannot pass.
    g_Seen = {};
    std::string console;
    root.StartEngine({arg}, &console);
    // The windowed modes print the same thirteen lines as the modes without a window.
    EXPECT_EQ(console, kStartUpLines);
    EXPECT_EQ(g_Seen.which, which);
    EXPECT_EQ(g_Seen.logCount, 13);
    // One argument is given, yet the hook sees a count of 2.
    EXPECT_EQ(g_Seen.argc, 2);
  }
  EngineRoot::SetModeStartUps(nullptr, nullptr);
}

// An engine folder the program cannot use ends every run mode with the
// folder's name and the refusal, told to the user, and a non-zero code;
// nothing throws out of start-up. The tests run as root, so each case makes
// a refusal that binds root too.
struct RefusalCase {
  // Used both as the reported case name and as the gtest name.
  const char* name;
  // Damages the Engine folder of a fresh root before start-up.
  std::function<void(const fs::path& engine)> arrange;
  const char* refusal;  // what could not be done to the staging folder, and why
};

// Three ways to break the Engine folder: replace it with a file, remove it, or make it a link to
// itself.
const RefusalCase kRefusals[] = {
    {"EngineIsAFile",
     [](const fs::path& engine) {
       // The folder is removed first, so a plain file can take its name.
       fs::remove_all(engine);
       std::ofstream(engine) << "not a folder";
     },
     "emptied: Not a directory"},
    {"EngineIsMissing", [](const fs::path& engine) { fs::remove_all(engine); }, "created: No such file or directory"},
    {"EngineLinksToItself",
     [](const fs::path& engine) {
       fs::remove_all(engine);
       // The relative target "Engine" resolves in the link's own folder, so the link points back
       // at itself and resolving it loops.
       fs::create_symlink("Engine", engine);
     },
     "emptied: Too many levels of symbolic links"},
};

// Set when start-up asks for message windows; reset before each mode.
bool g_WindowsStarted = false;
// Stands in for the message-window start-up and reports success, so the refusal message can be
// shown through the prompt.
bool FakeMessageWindows(int, char**) {
  g_WindowsStarted = true;
  return true;
}

// The case by its name in test reports.
void PrintTo(const RefusalCase& value, std::ostream* out) { *out << value.name; }
// Parameterised over kRefusals; every case runs all three modes.
class StartUpRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(StartUpRefusal, EndsEveryModeWithTheFolderAndTheReason) {
  // Both the start-up hooks and the message-window hook are installed, so the test can see whether
  // they run.
  EngineRoot::SetModeStartUps(&FakeEditor, &FakeGame);
  EngineRoot::SetMessageWindows(&FakeMessageWindows);
  // "-1" stands for starting with no argument at all, as mapped below when the engine is started.
  for (const std::string mode : {"-1", "-editor", "-game"}) {
    TestRoot root;
    // The folder is damaged before ScriptedPrompt and the handlers are set up, and before
    // start-up.
    GetParam().arrange(root.Root() / "Engine");
    ScriptedPrompt prompt;
    std::vector<int> codes;
    // Exit codes are recorded instead of ending the test process.
    Platform::SetProcessEndHandler([&](int code) { codes.push_back(code); });
    g_Seen = {};
    g_WindowsStarted = false;
    testing::internal::CaptureStderr();
    root.StartEngine(mode == "-1" ? std::vector<std::string>{} : std::vector<std::string>{mode}, nullptr);
    const std::string error = testing::internal::GetCapturedStderr();
    // Removed straight after start-up, so no later code in the test can trigger the recording
    // handler.
    Platform::SetProcessEndHandler(nullptr);

    // Exactly one exit, with the start-up failure code.
    EXPECT_EQ(codes, std::vector<int>{EngineRoot::kStartUpFailed}) << mode;
    const std::string line = std::string(
                                 "Velmoran Game Engine could not start: the staging folder '../../Engine/Temp' "
                                 "could not be ") +
                             GetParam().refusal + " (at 'ResourceManager::ResetTempFolder')";
    // The same line goes to stderr, ended by a newline.
    EXPECT_EQ(error, line + "\n") << mode;
    // The mode's own windows are never built after a refusal.
    EXPECT_EQ(g_Seen.which, "") << mode << ": the windows of the mode were made";
    const bool windowed = mode != "-1";
    // Message windows start only in the windowed modes, where the user is told.
    EXPECT_EQ(g_WindowsStarted, windowed) << mode;
    // ASSERT, so indexing the first message below is only reached when one exists.
    ASSERT_EQ(prompt.m_Messages.size(), windowed ? 1u : 0u) << mode;
    if (windowed) {
      EXPECT_EQ(prompt.m_Messages[0].text, line);
      EXPECT_EQ(prompt.m_Messages[0].caption, "Message");
    }
    // The refusal is also the latest entry in the log.
    EXPECT_EQ(g_EngineRoot->m_LogManager->m_Entries.rbegin()->second->m_Message, line) << mode;
  }
  EngineRoot::SetModeStartUps(nullptr, nullptr);
  EngineRoot::SetMessageWindows(nullptr);
}

// Each case is named in reports by its RefusalCase name.
INSTANTIATE_TEST_SUITE_P(Engine, StartUpRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

}  // namespace
