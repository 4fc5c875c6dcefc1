/*
 * These tests check that the engine's messages and questions appear as modal dialogs, and that
 * closing a frame asks first, saves its settings and records the outcome in the log history. They
 * also check that timer ticks alone still bring idle events now and then. Each test builds its own
 * TestRoot and starts the engine, queues dialog answers with DialogScript, and sets up
 * CatchProcessEnd before closing a frame so that the exit and its code can be inspected. Stdout is
 * captured around the calls that print, and events are pumped after frames show or close.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include "editor/Axon.h"
#include "editor/Game.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/LogManager.h"
#include "engine/UserPrompt.h"
#include "engine/WideText.h"
#include "tests/support/DialogScript.h"
#include "tests/support/GuiUtil.h"
#include "tests/support/TestRoot.h"

namespace fs = std::filesystem;

TEST(Toolkit, EngineMessagesAndQuestionsBecomeModalDialogs) {
  TestRoot root;
  std::string console;
  EngineRoot* engine = root.StartEngine({}, &console);
  DialogScript dialogs;
  // The answers go to the boxes in the order they appear: the logged message takes the first OK,
  // and the two questions take OK and then Cancel. That is why the first AskOkCancel returns true
  // and the second returns false.
  dialogs.Press(wxID_OK).Press(wxID_OK).Press(wxID_CANCEL);
  testing::internal::CaptureStdout();
  engine->m_LogManager->Log("Something to see", true);
  // The captured text is thrown away; capturing only keeps the console quiet.
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(CurrentUserPrompt().AskOkCancel("Go on?", "Question"));
  EXPECT_FALSE(CurrentUserPrompt().AskOkCancel("Go on?", "Question"));
  ASSERT_EQ(dialogs.m_Seen.size(), 3u);
  EXPECT_EQ(dialogs.m_Seen[0].caption, "Message");
  EXPECT_EQ(dialogs.m_Seen[0].message, "Something to see");
  EXPECT_EQ(dialogs.m_Seen[1].caption, "Question");
}

TEST(Toolkit, EditorFrameExitsOnlyAfterOk) {
  TestRoot root;
  std::string console;
  EngineRoot* engine = root.StartEngine({}, &console);
  auto* axon = new Torvane_Labs::Axon(nullptr, 20, "Axon", wxDefaultPosition, wxSize(640, 480),
                                      wxDEFAULT_FRAME_STYLE | wxBORDER_SUNKEN);
  engine->m_Axon = axon;
  axon->Show();
  PumpEvents();
  // No project is open yet, so the title names the project NULL.
  EXPECT_EQ(ToNarrow(axon->GetTitle()), "Axon ( Project: NULL )");

  // It records whether the exit path ended the process and with what code, so it must exist before
  // either Close.
  CatchProcessEnd end;
  {
    DialogScript dialogs;
    dialogs.Press(wxID_CANCEL);
    testing::internal::CaptureStdout();
    axon->Close();
    // With Cancel, nothing is printed, the frame stays shown and no initiation file is written.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(dialogs.m_Seen.size(), 1u);
    EXPECT_EQ(dialogs.m_Seen[0].message, "Exit from 'Velmoran Game Engine 2- Editor'?");
    EXPECT_EQ(dialogs.m_Seen[0].caption, "Exit");
  }
  EXPECT_FALSE(end.m_Ended);
  EXPECT_TRUE(axon->IsShown());
  EXPECT_FALSE(fs::exists(root.Work() / "Engine.initiation"));

  {
    DialogScript dialogs;
    dialogs.Press(wxID_OK);
    testing::internal::CaptureStdout();
    axon->Close();
    testing::internal::GetCapturedStdout();
  }
  EXPECT_TRUE(end.m_Ended);
  EXPECT_EQ(end.m_Code, 1);
  EXPECT_EQ(root.ReadFile("Engine.initiation"), "str_current_project=NULL\nstr_current_grphics_renderer=wxOpenGL\n");
  const std::string history = root.ReadFile(root.Root() / "Engine/Engine/Loggings/Editor.log");
  // rfind with position 0 returns 0 only when the history starts with that line.
  EXPECT_EQ(history.rfind("[ID: 1] Velmoran Game Engine: starting\n", 0), 0u);
  // The two lines must be adjacent: the settings save is logged as entry 14, immediately before
  // the history is preserved as entry 15.
  EXPECT_NE(history.find("[ID: 14] Proportions was succsessfully saved: (at 'Game.cfg')\n"
                         "[ID: 15] LogHistory preserving: (at '../../Engine/Engine/Loggings/Editor.log')\n"),
            std::string::npos);
  // Events still pending from the closed frame are handled before the TestRoot goes out of scope.
  PumpEvents();
}

// Both ways out save the settings; where that save fails (a folder stands in
// the file's place) the history holds the failure and no success line.
TEST(Toolkit, AnExitWhoseSettingsCannotBeSavedLogsNoSuccessLine) {
  struct Case {
    const char* frame;
    std::function<wxFrame*()> make;
    const char* success;
    fs::path history;
  };
  const Case cases[] = {
      {"Axon",
       [] {
         return new Torvane_Labs::Axon(nullptr, 20, "Axon", wxDefaultPosition, wxSize(640, 480),
                                       wxDEFAULT_FRAME_STYLE | wxBORDER_SUNKEN);
       },
       "] Proportions was succsessfully saved: (at 'Game.cfg')", "Engine/Engine/Loggings/Editor.log"},
      {"Game",
       [] {
         return new Torvane_Labs::Game(nullptr, 30, "Velmoran Game Engine 2.5- Game", wxDefaultPosition, wxDefaultSize,
                                       wxBORDER_SUNKEN);
       },
       "] Initiation was succsessfully saved: (at 'Engine.initiation')", "Engine/Loggings/Engine.loggings"},
  };
  for (const Case& c : cases) {
    TestRoot root;
    std::string console;
    EngineRoot* engine = root.StartEngine({}, &console);
    wxFrame* frame = c.make();
    // Only the Game frame is registered on the engine; the Axon frame is left unregistered here.
    if (std::string(c.frame) == "Game") engine->m_Game = static_cast<Torvane_Labs::Game*>(frame);
    frame->Show();
    PumpEvents();
    // A directory with a child stands at the initiation file's path, so writing the file there
    // fails.
    fs::create_directories(root.Work() / "Engine.initiation/kept");
    CatchProcessEnd end;
    {
      DialogScript dialogs;
      dialogs.Press(wxID_OK).Press(wxID_OK);  // the exit question, then the failure's box
      testing::internal::CaptureStdout();
      frame->Close();
      testing::internal::GetCapturedStdout();
      ASSERT_EQ(dialogs.m_Seen.size(), 2u) << c.frame;
      // The second box is the failure report, and its message must begin with the failure text.
      EXPECT_EQ(dialogs.m_Seen[1].message.rfind("The configuration could not be saved", 0), 0u) << c.frame;
    }
    EXPECT_TRUE(end.m_Ended) << c.frame;
    EXPECT_EQ(end.m_Code, 1) << c.frame;
    const std::string history = root.ReadFile(root.Root() / c.history);
    EXPECT_NE(history.find("] The configuration could not be saved"), std::string::npos) << c.frame;
    // On failure, the whole history is printed to show which success line slipped in.
    EXPECT_EQ(history.find(c.success), std::string::npos) << c.frame << ":\n" << history;
    EXPECT_NE(history.find("] LogHistory preserving"), std::string::npos) << c.frame;
    // This clears the engine's pointer to this case's frame before the next case starts a new
    // root.
    engine->m_Game = nullptr;
    PumpEvents();
  }
}

// The frames' 1 ms timers wake the loop a thousand times a second. Those
// wakes alone bring the windows' idle work only now and then, but they do
// bring it: a window waiting for it is never left waiting for a user's event.
TEST(Toolkit, TimerTicksAloneBringTheIdleWorkNowAndThen) {
  wxFrame frame(nullptr, wxID_ANY, "idle");
  // Without this extra style, the frame might receive no idle events when the toolkit sends them
  // only to windows that ask for them.
  frame.SetExtraStyle(wxWS_EX_PROCESS_IDLE);
  int passes = 0, ticks = 0;
  frame.Bind(wxEVT_IDLE, [&passes](wxIdleEvent&) { ++passes; });
  wxTimer tick(&frame), end(&frame);
  // The loop runs until the ticks have had their chance to bring idle work a
  // few times, however slowly a loaded machine lets them come.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  frame.Bind(wxEVT_TIMER, [&](wxTimerEvent& event) {
    // Every 100 ms the end timer checks for at least 400 ticks and 3 idle passes, or for the
    // 20-second deadline.
    if (&event.GetTimer() != &end) {
      ++ticks;
    } else if ((ticks >= 400 && passes >= 3) || std::chrono::steady_clock::now() >= giveUp) {
      wxEventLoopBase::GetActive()->Exit();
    }
  });
  PumpEvents(50);  // whatever is left of earlier tests
  // A loop of its own lets Exit end just this run, since GetActive returns this loop while it
  // runs.
  wxGUIEventLoop loop;
  tick.Start(1);
  end.Start(100);
  loop.Run();
  tick.Stop();
  end.Stop();
  ASSERT_GT(ticks, 40) << "the timer hardly ran";
  EXPECT_GE(passes, 3) << ticks << " ticks";
  // Idle passes must be rare relative to ticks: with 400 ticks, anything from 3 up to 199 passes
  // succeeds.
  EXPECT_LT(passes, ticks / 2) << "every tick brought a pass over every window";
}
