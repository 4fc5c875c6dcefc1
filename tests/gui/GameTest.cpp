/*
 * Tests of the standalone game frame, run under a clock that returns the fixture's m_Now. SetUp
 * writes the renderer into Engine.initiation, starts the engine in "-game" mode, shows a Game
 * frame and pumps events; TearDown stops its timer, destroys it and removes the clock. Ticks are
 * sent by hand as timer events, so flow timing depends only on the m_Now set before each Tick. The
 * tests cover the frame's layout, a Delay flow that ends the game, the exit question and the files
 * written on exit, and how a background colour reaches the text view or the GL clear colour.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <GL/gl.h>
#include <wx/richtext/richtextctrl.h>

#include "editor/Game.h"
#include "engine/RenderManager.h"
#include "viewports/GameViewport.h"
#include "viewports/OpenGLCanvas.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineClock.h"
#include "engine/EngineRoot.h"
#include "engine/Platform.h"
#include "engine/WideText.h"
#include "engine/flow/FlowManager.h"
#include "engine/flow/FlowSchema.h"
#include "tests/support/DialogScript.h"
#include "tests/support/FlowBuilder.h"
#include "tests/support/GuiUtil.h"
#include "tests/support/TestRoot.h"

namespace fs = std::filesystem;
using namespace Torvane_Labs;

namespace {

class GameTest : public testing::Test {
 protected:
  // Virtual so a subclass picks the renderer written into Engine.initiation before the engine
  // starts; TextGameTest returns "wxTextCtrl".
  virtual const char* Renderer() const { return "wxOpenGL"; }
  void SetUp() override {
    // Installed before the engine starts so that every millisecond reading during the test is
    // m_Now.
    Platform::SetMillisecondClock([this] { return m_Now; });
    m_Root.WriteFile("Engine.initiation",
                     std::string("str_current_project=NULL\nstr_current_grphics_renderer=") + Renderer() + "\n");
    std::string console;
    m_Engine = m_Root.StartEngine({}, &console);
    m_Engine->m_RunMode = "-game";
    // The colour tests depend on this mode: with "-1" a background colour leaves the GL clear
    // colour untouched.
    m_Engine->m_ConfigurationManager->m_RunMode = "-game";
    m_Game = new Game(nullptr, 30, "Velmoran Game Engine 2.5- Game", wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    m_Engine->m_Game = m_Game;
    m_Game->Show();
    PumpEvents(20);
  }
  void TearDown() override {
    // m_Game is null when the exit test's OK has already destroyed the frame; the timer is stopped
    // first so no tick reaches a frame being destroyed.
    if (m_Game) {
      m_Game->m_Timer->Stop();
      m_Game->Destroy();
    }
    PumpEvents(20);
    Platform::SetMillisecondClock(nullptr);
  }

  // Sends one timer event straight to the frame, so one pass of the loop runs exactly when the
  // test asks.
  void Tick() {
    wxTimerEvent tick(*m_Game->m_Timer);
    m_Game->ProcessWindowEvent(tick);
  }

  double m_Now = 0.0;
  TestRoot m_Root;
  EngineRoot* m_Engine = nullptr;
  Game* m_Game = nullptr;
};

TEST_F(GameTest, OneRenderPaneNoBarsAndARunningLoop) {
  EXPECT_EQ(ToNarrow(m_Game->GetTitle()), "Velmoran Game Engine 2.5- Game");
  EXPECT_EQ(m_Game->GetMenuBar(), nullptr);
  EXPECT_EQ(m_Game->GetToolBar(), nullptr);
  EXPECT_EQ(m_Game->GetStatusBar(), nullptr);
  const wxAuiPaneInfo& pane = m_Game->m_Manager.GetPane("GameViewport");
  ASSERT_TRUE(pane.IsOk());
  EXPECT_EQ(ToNarrow(pane.caption), "Render Window");
  EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_CENTRE);
  EXPECT_TRUE(pane.HasCloseButton());
  EXPECT_FALSE(pane.HasMaximizeButton());
  EXPECT_EQ(m_Game->m_Manager.GetAllPanes().size(), 1u);
  EXPECT_TRUE(m_Game->m_Timer->IsRunning());
  EXPECT_EQ(m_Game->m_Timer->GetId(), 6);
  EXPECT_GT(m_Game->m_Timer->GetInterval(), 0) << "a 0 ms timer is a busy loop";
}

// OnEXE starts a 50 ms Delay whose end runs the Function that ends the game.
TEST_F(GameTest, TicksRunTheDelayAndTheFlowEndsTheGame) {
  FlowManager& flows = *m_Engine->m_FlowManager;
  FlowSchema* flow = flows.CreateFlow("Application.vpk.Application.v_world");
  FlowBuilder build(*flow);
  FlowNode* exe = build.Node("exe", "OnEXE.vfn");
  FlowNode* delay = build.Node("delay", "Delay.vfn");
  FlowNode* time = build.Variable("time");
  // The Delay's time: dispatched at 1000, a tick at 1040 is 40 ms in and ends nothing, one at 1051
  // is 51 ms in and the Delay's port 1 runs the Function.
  time->float_value_1 = 50;
  FlowNode* finish = build.Node("end", "Function.vfn");
  finish->float_value_1 = 100;
  build.Connect("c1", exe, 0, delay, 0);
  build.Connect("c2", delay, 2, time, 0);
  build.Connect("c3", delay, 1, finish, 0);
  // The compile's console output is swallowed to keep the test log quiet.
  testing::internal::CaptureStdout();
  m_Engine->m_Clock->CompileFlowGraph();
  testing::internal::GetCapturedStdout();
  // Both the clock and the flow manager are marked running before OnEXE is dispatched.
  m_Engine->m_Clock->m_Running = 1;
  flows.m_Running = 1;
  m_Now = 1000.0;
  flows.DispatchEvent("OnEXE.vfn");

  CatchProcessEnd end;
  m_Now = 1040.0;
  Tick();
  EXPECT_FALSE(end.m_Ended) << "40 ms into a 50 ms delay";
  EXPECT_TRUE(m_Game->m_Timer->IsRunning());
  m_Now = 1051.0;
  Tick();
  EXPECT_TRUE(end.m_Ended);
  EXPECT_EQ(end.m_Code, 0);
  // The clock's elapsed time is the last reading of m_Now.
  EXPECT_EQ(m_Engine->m_Clock->m_Elapsed, 1051.0);
}

TEST_F(GameTest, ExitAsksThenWritesTheGameHistoryAndEndsWithOne) {
  // A marker content: after Cancel it must still be there, after OK the engine must have rewritten
  // the file from its configuration.
  m_Root.WriteFile("Engine.initiation", "left as it was\n");
  CatchProcessEnd end;
  {
    DialogScript dialogs;
    dialogs.Press(wxID_CANCEL);
    m_Game->Close();
    ASSERT_EQ(dialogs.m_Seen.size(), 1u);
    EXPECT_EQ(dialogs.m_Seen[0].message, "Exit from 'Velmoran Game Engine 2- Game'?");
    EXPECT_EQ(dialogs.m_Seen[0].caption, "Exit");
  }
  EXPECT_FALSE(end.m_Ended);
  EXPECT_TRUE(m_Game->m_Timer->IsRunning()) << "the game goes on";
  EXPECT_EQ(m_Root.ReadFile("Engine.initiation"), "left as it was\n");
  {
    DialogScript dialogs;
    dialogs.Press(wxID_OK);
    // Exit prints to stdout; it is captured and dropped.
    testing::internal::CaptureStdout();
    m_Game->Close();
    testing::internal::GetCapturedStdout();
  }
  EXPECT_TRUE(end.m_Ended);
  EXPECT_EQ(end.m_Code, 1);
  EXPECT_EQ(m_Root.ReadFile("Engine.initiation"), "str_current_project=NULL\nstr_current_grphics_renderer=wxOpenGL\n");
  const std::string history = m_Root.ReadFile(m_Root.Root() / "Engine/Loggings/Engine.loggings");
  EXPECT_NE(history.find("] Initiation was succsessfully saved: (at 'Engine.initiation')\n"), std::string::npos);
  const std::string last = "] LogHistory preserving: (at 'Engine.loggings')\n";
  ASSERT_GT(history.size(), last.size());
  EXPECT_EQ(history.substr(history.size() - last.size()), last);
  EXPECT_FALSE(fs::exists(m_Root.Root() / "Engine/Engine/Loggings/Editor.log"));
  // The exit destroyed the frame, so TearDown must not touch it again.
  m_Game = nullptr;  // destroyed by the exit
}

class TextGameTest : public GameTest {
  const char* Renderer() const override { return "wxTextCtrl"; }
};

TEST_F(TextGameTest, BackgroundColourFillsTheTextViewInCellsOf23) {
  GameViewport* view = m_Game->m_GameViewport;
  ASSERT_NE(view->m_TextView, nullptr);
  view->SetSize(200, 120);
  // 300, 10.7 and -1 are expected to come out as the colour 44, 10, 255 checked below.
  m_Engine->m_RenderManager->SetBackgroundColour(300.0f, 10.7f, -1.0f, 255.0f);
  m_Engine->m_RenderManager->SetBackgroundColour(300.0f, 10.7f, -1.0f, 255.0f);  // replaces, never adds
  std::string row;
  // A 200 by 120 view in cells of 23 holds 8 cells across and 5 rows, since 200/23 and 120/23
  // round down to 8 and 5.
  for (int i = 0; i < 8; ++i) row += "#@I";
  std::string expected;
  for (int i = 0; i < 5; ++i) expected += row + "\n";
  EXPECT_EQ(ToNarrow(view->m_TextView->GetValue()), expected);
  wxRichTextAttr style;
  ASSERT_TRUE(view->m_TextView->GetStyle(1, style));
  EXPECT_EQ(style.GetTextColour(), wxColour(44, 10, 255, 255));
}

TEST_F(GameTest, BackgroundColourBecomesTheGameCanvasClearColour) {
  OpenGLCanvas* canvas = m_Game->m_GameViewport->m_GLCanvas;
  ASSERT_NE(canvas, nullptr);
  PumpEvents(50);
  // The expected clear colour is each input divided by 255.9: 255.9 gives 1 and 127.95 gives 0.5.
  m_Engine->m_RenderManager->SetBackgroundColour(255.9f, 0.0f, 127.95f, 255.9f);
  // Held so that the canvas's GL context is current while its clear colour is read back.
  const OpenGLCanvas::Drawing drawing(*canvas);
  ASSERT_TRUE(drawing);
  float clear[4] = {0, 0, 0, 0};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_FLOAT_EQ(clear[0], 1.0f);
  EXPECT_FLOAT_EQ(clear[1], 0.0f);
  EXPECT_NEAR(clear[2], 0.5f, 1e-6);
  EXPECT_FLOAT_EQ(clear[3], 1.0f);
}

TEST_F(GameTest, BackgroundColourOutsideTheGameModesTouchesNothing) {
  m_Engine->m_ConfigurationManager->m_RunMode = "-1";
  OpenGLCanvas* canvas = m_Game->m_GameViewport->m_GLCanvas;
  PumpEvents(50);
  const OpenGLCanvas::Drawing drawing(*canvas);
  ASSERT_TRUE(drawing);
  // A known clear colour, which the call under run mode "-1" must leave as 0.25.
  glClearColor(0.25f, 0.25f, 0.25f, 1.0f);
  m_Engine->m_RenderManager->SetBackgroundColour(255.9f, 0.0f, 0.0f, 255.9f);
  float clear[4] = {0, 0, 0, 0};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_FLOAT_EQ(clear[0], 0.25f);
  // Without a game frame there is nothing to colour, and nothing breaks.
  m_Engine->m_ConfigurationManager->m_RunMode = "-server";
  // No game frame for this call; the frame is put back afterwards so TearDown still destroys it.
  m_Engine->m_Game = nullptr;
  m_Engine->m_RenderManager->SetBackgroundColour(1.0f, 1.0f, 1.0f, 1.0f);
  m_Engine->m_Game = m_Game;
}

}  // namespace
