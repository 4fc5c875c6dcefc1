/*
 * Drives the Axon editor frame from EditorFixture through its title, dock panes, menus, tool bars,
 * far-clip slider, simulation commands and dialogs, and checks what each shows, logs or changes in
 * the engine. gtest builds a new fixture for every test, so no test depends on another's state.
 * Command sends a menu or tool id, Logged returns the log lines written during a call, and
 * DialogScript answers modal dialogs in the order given and records those it saw. Tests that
 * click, drag or read screen rectangles first resize the frame and pump events, so the layout is
 * settled before positions are used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <wx/aui/auibar.h>
#include <wx/propgrid/propgrid.h>
#include <wx/slider.h>

#include "editor/Axon.h"
#include "editor/ToolFrames.h"
#include "editor/WorldTree.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineClock.h"
#include "engine/EngineRoot.h"
#include "engine/LogManager.h"
#include "engine/MapManager.h"
#include "engine/Platform.h"
#include "engine/WideText.h"
#include "engine/flow/FlowManager.h"
#include "engine/flow/FlowSchema.h"
#include "tests/support/DialogScript.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/FlowBuilder.h"
#include "tests/support/GuiUtil.h"
#include "tests/support/RealInput.h"
#include "tests/support/TestRoot.h"

namespace fs = std::filesystem;
using namespace Torvane_Labs;

namespace {

using AxonTest = EditorFixture;

TEST_F(AxonTest, FrameTitleStyleAndSize) {
  // The title shows NULL as the project while none is open.
  EXPECT_EQ(ToNarrow(m_Axon->GetTitle()), "Axon ( Project: NULL )");
  EXPECT_EQ(m_Axon->GetName(), "frame");
  EXPECT_TRUE(m_Axon->HasFlag(wxCAPTION) && m_Axon->HasFlag(wxRESIZE_BORDER)) << "the style argument is ignored";
  EXPECT_FALSE(m_Axon->HasFlag(wxBORDER_SUNKEN));
  ASSERT_NE(m_Axon->GetStatusBar(), nullptr);
  EXPECT_EQ(m_Axon->GetStatusBar()->GetName(), "status_line");
  EXPECT_EQ(m_Axon->GetStatusBar()->GetFieldsCount(), 1);
}

TEST_F(AxonTest, Panes) {
  struct Pane {
    const char* name;
    const char* caption;
    int side;
    bool toolbar;
  };
  // Each row holds a pane name looked up exactly as written, its caption, its dock side and
  // whether it is a tool bar; the second tool bar pane has an empty caption.
  const Pane panes[] = {
      {"inst_WorldTree", "World Explorer", wxAUI_DOCK_LEFT, false},
      {"m_Proportions", "Proportions", wxAUI_DOCK_LEFT, false},
      {"inst_splitter", "inst_splitter", wxAUI_DOCK_CENTRE, false},
      {"m_toolbar_name.c_str()", "m_toolbar_name.c_str()", wxAUI_DOCK_TOP, true},
      {"m_toolbar24_name.c_str()", "", wxAUI_DOCK_TOP, true},
      {"SkriLink", "SkriLink", wxAUI_DOCK_RIGHT, false},
      {"inst_law_maker", "LawMaker", wxAUI_DOCK_RIGHT, false},
      {"AnimationTechnology", "AnimationTechnology", wxAUI_DOCK_RIGHT, false},
  };
  // ASSERT ends the test at the first pane the manager does not know, since every later check
  // would read an invalid pane info.
  for (const Pane& p : panes) {
    const wxAuiPaneInfo& pane = m_Axon->m_Manager.GetPane(p.name);
    ASSERT_TRUE(pane.IsOk()) << p.name;
    EXPECT_EQ(ToNarrow(pane.caption), p.caption) << p.name;
    EXPECT_EQ(pane.dock_direction, p.side) << p.name;
    EXPECT_TRUE(pane.IsShown()) << p.name;
    EXPECT_TRUE(pane.IsDocked()) << p.name;
    EXPECT_EQ(pane.IsToolbar(), p.toolbar) << p.name;
    // Tool bar panes must sit on dock layer 10 and not float; every side pane must offer both
    // close and maximize buttons, while the centre pane is exempt from that check.
    if (p.toolbar) {
      EXPECT_FALSE(pane.IsFloatable()) << p.name;
      EXPECT_EQ(pane.dock_layer, 10) << p.name;
    } else if (p.side != wxAUI_DOCK_CENTRE) {
      EXPECT_TRUE(pane.HasCloseButton() && pane.HasMaximizeButton()) << p.name;
    }
  }
  // The manager renumbers positions on each update; the order stays.
  EXPECT_LT(m_Axon->m_Manager.GetPane("SkriLink").dock_pos, m_Axon->m_Manager.GetPane("inst_law_maker").dock_pos);
  EXPECT_LT(m_Axon->m_Manager.GetPane("inst_law_maker").dock_pos,
            m_Axon->m_Manager.GetPane("AnimationTechnology").dock_pos);
  // The panes must host the same window objects the engine and the frame point to.
  EXPECT_EQ(m_Axon->m_Manager.GetPane("SkriLink").window, m_Engine->m_ResourceBrowser);
  EXPECT_EQ(m_Axon->m_Manager.GetPane("inst_WorldTree").window, m_Axon->m_WorldTree);
  EXPECT_EQ(m_Axon->m_Manager.GetPane("m_Proportions").window, m_Axon->m_Proportions);
  // The Proportions window must keep id 34.
  EXPECT_EQ(m_Axon->m_Proportions->GetId(), 34);
  // Docking logs each tool frame once more.
  EXPECT_EQ(m_StartLog,
            "[ID: 14] SkriLink: working\n[ID: 15] LawMaker: working\n[ID: 16] AnimationTechnology: working\n");
}

TEST_F(AxonTest, Menus) {
  struct Menu {
    const char* title;
    std::vector<std::pair<int, const char*>> items;  // id 0: separator
  };
  const Menu menus[] = {
      {"&File",
       {{2, "New Project"}, {3, "Open Project"}, {4, "Save Project"}, {0, ""}, {5, "New Scene"}, {7, "Save Scene"},
        {0, ""}, {26, "Exit"}}},
      {"&Edit", {}},
      {"&View",
       {{19, "World Explorer"}, {20, "Proportions"}, {0, ""}, {21, "SkriLink"}, {22, "LawMaker"},
        {23, "AnimationTechnology"}}},
      {"&Run", {{27, "Simulation"}, {28, "Pause"}, {29, "Stop"}, {0, ""}, {30, "Run Executable"}}},
      {"&Window", {}},
      {"&Options", {}},
      {"&Help", {{32, "&About"}}},
  };
  // The bar must hold exactly the seven menus of the table, in that order; Edit, Window and
  // Options are expected empty.
  wxMenuBar* bar = m_Axon->GetMenuBar();
  ASSERT_EQ(bar->GetMenuCount(), std::size(menus));
  for (size_t m = 0; m < std::size(menus); ++m) {
    EXPECT_EQ(ToNarrow(bar->GetMenuLabel(m)), menus[m].title);
    const wxMenuItemList& items = bar->GetMenu(m)->GetMenuItems();
    ASSERT_EQ(items.size(), menus[m].items.size()) << menus[m].title;
    // i walks the expected items in step with wxMenuItemList; the sizes were asserted equal just
    // before, so it never runs past the table.
    size_t i = 0;
    for (const wxMenuItem* item : items) {
      const auto& [id, label] = menus[m].items[i++];
      // A separator is checked only for being one, since it has no id or label to compare.
      if (id == 0) {
        EXPECT_TRUE(item->IsSeparator());
      } else {
        EXPECT_EQ(item->GetId(), id);
        EXPECT_EQ(ToNarrow(item->GetItemLabel()), label);
      }
    }
  }
}

TEST_F(AxonTest, ToolBarsAndSlider) {
  auto* tools = dynamic_cast<wxAuiToolBar*>(m_Axon->m_Manager.GetPane("m_toolbar_name.c_str()").window);
  ASSERT_NE(tools, nullptr);
  // Here -1 marks a separator; ids 2 and 5 both read "New", matching the File menu's New Project
  // and New Scene.
  const std::vector<std::pair<int, const char*>> expected = {
      {1, "Projects"}, {-1, ""}, {2, "New"}, {3, "Open"}, {4, "SaveProject"}, {-1, ""}, {5, "New"}, {7, "Save"},
      {-1, ""}, {21, "Browser"}, {22, "LawMaker"}, {23, "AnimationTechnology"}, {-1, ""}, {27, "Simulation"},
      {28, "Pause"}, {29, "Stop"}, {30, "EXE"}, {-1, ""}, {25, "Viewport"}};
  ASSERT_EQ(tools->GetToolCount(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    // Separators count toward the index just as they count toward GetToolCount, so index and table
    // row stay aligned.
    const wxAuiToolBarItem* tool = tools->FindToolByIndex(static_cast<int>(i));
    if (expected[i].first == -1) {
      EXPECT_EQ(tool->GetKind(), wxITEM_SEPARATOR) << i;
    } else {
      EXPECT_EQ(tool->GetId(), expected[i].first) << i;
      EXPECT_EQ(ToNarrow(tool->GetLabel()), expected[i].second) << i;
      // Every real tool must carry a usable bitmap.
      EXPECT_TRUE(tool->GetBitmapBundle().IsOk()) << i;
    }
  }
  ASSERT_NE(m_Axon->m_FarClipSlider, nullptr);
  // The slider starts at 1000000 inside 0 to 276447232, with id 35.
  EXPECT_EQ(m_Axon->m_FarClipSlider->GetValue(), 1000000);
  EXPECT_EQ(m_Axon->m_FarClipSlider->GetMin(), 0);
  EXPECT_EQ(m_Axon->m_FarClipSlider->GetMax(), 276447232);
  EXPECT_EQ(m_Axon->m_FarClipSlider->GetId(), 35);
  EXPECT_EQ(m_Axon->m_FarClipSlider->GetName(), "slider");

  // SetValue alone raises no scroll event in wxWidgets, so a thumb-track event with the slider as
  // its source is sent through the slider's own handlers; the handler must copy 5000 into the
  // camera clip distance.
  m_Axon->m_FarClipSlider->SetValue(5000);
  wxScrollEvent scroll(wxEVT_SCROLL_THUMBTRACK, 35, 5000);
  scroll.SetEventObject(m_Axon->m_FarClipSlider);
  m_Axon->m_FarClipSlider->ProcessWindowEvent(scroll);
  EXPECT_EQ(m_Engine->m_ConfigurationManager->m_CameraClipDistance, 5000.0);
}

// The slider takes the room left beside the tool bar, or a row of its own in
// a narrow frame: at any width of the frame it is shown whole inside its bar,
// which is inside the frame, and a click on it sets the far clip.
TEST_F(AxonTest, FarClipSliderFitsItsBarAndTakesClicks) {
  wxSlider* slider = m_Axon->m_FarClipSlider;
  ASSERT_NE(slider, nullptr);
  wxWindow* bar = m_Axon->m_Manager.GetPane("m_toolbar24_name.c_str()").window;
  wxWindow* tools = m_Axon->m_Manager.GetPane("m_toolbar_name.c_str()").window;
  ASSERT_EQ(slider->GetParent(), bar);
  // The widths go up and down, so the layout is checked both when the bar must shrink and when it
  // can grow.
  for (int frameWidth : {640, 1200, 500, 900, 2000}) {
    SCOPED_TRACE(frameWidth);
    m_Axon->SetSize(frameWidth, 480);
    // Pumping lets the dock manager and the toolkit finish the resize before any screen rectangle
    // is read.
    PumpEvents(150);
    EXPECT_TRUE(slider->IsShownOnScreen());
    const wxRect onScreen = slider->GetScreenRect();
    // Whatever the frame width, the slider must stay between 160 and 1600 pixels wide.
    EXPECT_GE(onScreen.width, 160);
    EXPECT_LE(onScreen.width, 1600);
    EXPECT_GE(onScreen.height, slider->GetBestSize().y);  // GTK draws it without squeezing
    EXPECT_TRUE(bar->GetScreenRect().Contains(onScreen)) << "the bar cuts the slider off";
    // The slider's bar must not overlap the main tool bar, whether beside it or on its own row.
    EXPECT_FALSE(bar->GetScreenRect().Intersects(tools->GetScreenRect()));
    // The client area is rebuilt in screen coordinates from its origin and size so it can be
    // compared with the bar's screen rectangle.
    const wxRect client(m_Axon->ClientToScreen(wxPoint(0, 0)), m_Axon->GetClientSize());
    EXPECT_TRUE(client.Contains(bar->GetScreenRect())) << "the bar runs out of the frame";
    // It uses the rest of its row.
    if (onScreen.width < 1600) {
      // This holds only below the 1600 cap; at the cap the slider may stop short of the right
      // edge.
      EXPECT_LT(client.GetRight() - onScreen.GetRight(), 40);
    }
  }
  // Resizing must leave the range and value as they were.
  EXPECT_EQ(slider->GetMin(), 0);
  EXPECT_EQ(slider->GetMax(), 276447232);
  EXPECT_EQ(slider->GetValue(), 1000000);

  // A click on the right part of it moves the value up, and the handler takes it.
  m_Axon->SetSize(900, 480);
  // A fixed 900 width gives the click a known layout.
  PumpEvents(150);
  // 1000000 is under half a percent of the 276447232 maximum, so the thumb sits near the left end
  // and a click at three quarters of the width lies to its right, so the value must rise; the clip
  // distance must then equal the new value.
  RealClick(slider, wxPoint(slider->GetClientSize().x * 3 / 4, slider->GetClientSize().y / 2));
  EXPECT_GT(slider->GetValue(), 1000000);
  EXPECT_EQ(m_Engine->m_ConfigurationManager->m_CameraClipDistance, slider->GetValue());
}

TEST_F(AxonTest, SimulationCommandsDriveTheClockAndTheTimer) {
  EngineClock& clock = *m_Engine->m_Clock;
  // The timer must be stopped only by the steps below.
  EXPECT_TRUE(m_Axon->m_Timer->IsRunning()) << "the timer ticks from construction";
  EXPECT_EQ(m_Axon->m_Timer->GetId(), 18);
  struct Step {
    int id;
    const char* log;
    std::uint8_t running, paused;
    bool timer;
  };
  // Each step is a command id, the exact log it must write and the state after: 27 compiles and
  // starts, 28 pauses and stops the timer, 27 compiles and starts again, 29 stops and clears both
  // running flags. The bracketed log ids keep counting across steps, so the steps must run in this
  // order.
  const Step steps[] = {
      {27,
       "[ID: 17] The engine: compilation was started\n[ID: 18] FlowGraph: recompilled\n"
       "[ID: 19] The engine compilation was successfully ended\n"
       "[ID: 20] editor simulation was started: (at 'Axon::RunSimulation')\n",
       1, 0, true},
      {28, "[ID: 21] editor simulation was paused: (at 'Axon::PauseSimulation')\n", 1, 1, false},
      {27,
       "[ID: 22] The engine: compilation was started\n[ID: 23] FlowGraph: recompilled\n"
       "[ID: 24] The engine compilation was successfully ended\n"
       "[ID: 25] editor simulation was started: (at 'Axon::RunSimulation')\n",
       1, 0, true},
      {29, "[ID: 26] editor simulation was stopped: (at 'Axon::StopSimulation')\n", 0, 0, false},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(Logged([&] { Command(s.id); }), s.log);
    EXPECT_EQ(clock.m_Running, s.running) << s.id;
    EXPECT_EQ(m_Engine->m_FlowManager->m_Running, s.running) << s.id;
    EXPECT_EQ(clock.m_Paused, s.paused) << s.id;
    EXPECT_EQ(m_Axon->m_Timer->IsRunning(), s.timer) << s.id;
    if (s.timer) {
      // While the simulation runs, the timer must fire every millisecond.
      EXPECT_EQ(m_Axon->m_Timer->GetInterval(), 1);
    }
  }
}

TEST_F(AxonTest, TimerTicksAdvanceTheRunningClock) {
  double now = 1000.0;
  // The platform's millisecond clock now reads the local now, so elapsed time is exact: with
  // m_Start at 1000, now 1250 gives 250.
  Platform::SetMillisecondClock([&now] { return now; });
  m_Engine->m_Clock->m_Start = 1000.0;
  Logged([&] { Command(27); });
  now = 1250.0;
  // One tick is sent by hand first, to check a single step without waiting on the real timer.
  wxTimerEvent tick(*m_Axon->m_Timer);
  m_Axon->ProcessWindowEvent(tick);
  EXPECT_EQ(m_Engine->m_Clock->m_Elapsed, 250.0);
  EXPECT_TRUE(m_Axon->m_Timer->IsRunning()) << "restarted after the step";
  EXPECT_EQ(m_Axon->m_Timer->GetInterval(), 1);
  // The real timer delivers ticks from the event loop as well.
  now = 2000.0;
  // After now jumps to 2000, ticks from the event loop must bring elapsed to 2000 - 1000 = 1000.
  PumpEvents(60);
  EXPECT_EQ(m_Engine->m_Clock->m_Elapsed, 1000.0);
  // The override captures the local now by reference, so it is cleared here before now goes out of
  // scope.
  Platform::SetMillisecondClock(nullptr);
}

// A flow that ends the game (command 100) in the simulation the user starts
// from the tool bar: the simulation stops there, and nothing else of that
// tick runs: not the rest of the event (a log line and a message box), not
// the flow's next event node, not the flow after it.
TEST_F(AxonTest, AFlowThatEndsTheGameStopsTheSimulationAndTheRestOfItsTick) {
  // The run mode is the editor's, and CatchProcessEnd records any attempt to end the process; the
  // test expects none.
  m_Engine->m_ConfigurationManager->m_RunMode = "-editor";
  CatchProcessEnd end;
  FlowManager& flows = *m_Engine->m_FlowManager;
  FlowSchema* first = flows.CreateFlow("A.v_scene");
  FlowBuilder build(*first);
  FlowNode* tipTop = build.Node("b", "TipTop.vfn");  // output 1 fires first, then output 0
  build.Connect("c1", build.Node("a", "OnUpdate.vfn"), 0, tipTop, 0);
  FlowNode* finish = build.Node("end", "Function.vfn");
  // The Function node with 100 is the one that ends the game; it hangs on TipTop's output 1, which
  // fires first, so the probe and the box on output 0 come after it.
  finish->float_value_1 = 100;
  build.Connect("c2", tipTop, 1, finish, 0);
  build.Connect("c3", tipTop, 0, build.Probe("rest of the event"), 0);
  // This Function node is the message box of the note above; the DialogScript below has no
  // answers, so an opened box would show up in m_Seen.
  FlowNode* box = build.Node("box", "Function.vfn");
  box->float_value_1 = 300;
  build.Connect("c4", tipTop, 0, box, 0);
  build.Connect("c5", box, 3, build.Variable("box text"), 0);
  // A second OnUpdate in the same flow and one in flow B each feed a probe, so the log reveals any
  // part of the tick that runs past the end.
  build.Connect("c6", build.Node("z", "OnUpdate.vfn"), 0, build.Probe("next event node"), 0);
  FlowBuilder next(*flows.CreateFlow("B.v_scene"));
  next.Connect("c", next.Node("u", "OnUpdate.vfn"), 0, next.Probe("next flow"), 0);

  auto* tools = dynamic_cast<wxAuiToolBar*>(m_Axon->m_Manager.GetPane("m_toolbar_name.c_str()").window);
  ASSERT_NE(tools, nullptr);
  const wxRect simulation = tools->GetToolRect(27);
  DialogScript dialogs;  // a box would be one beyond the script
  const std::string log = Logged([&] {
    // The click lands in the centre of tool 27's rectangle, so the simulation starts the way a
    // user starts it.
    RealClick(tools, wxPoint(simulation.x + simulation.width / 2, simulation.y + simulation.height / 2));
    PumpEvents(100);
  });
  const std::string stopped =
      "] The simulation was stopped: the flow ended the game: (Node: end, at 'FlowNode::ExecuteFunction')\n";
  // Only the text after the ID prefix is matched, since the log id depends on what was logged
  // before.
  const std::size_t at = log.find(stopped);
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_LT(log.find("] editor simulation was started: (at 'Axon::RunSimulation')\n"), at) << "by the click";
  // Nothing may follow the stop line, and the three probe texts must appear nowhere in the log.
  EXPECT_EQ(log.substr(at + stopped.size()), "") << "nothing runs after the end";
  EXPECT_EQ(log.find("rest of the event"), std::string::npos) << log;
  EXPECT_EQ(log.find("next event node"), std::string::npos) << log;
  EXPECT_EQ(log.find("next flow"), std::string::npos) << log;
  EXPECT_TRUE(dialogs.m_Seen.empty());
  // The end of the game must stop the clock and the flow manager without ending the process.
  EXPECT_FALSE(end.m_Ended);
  EXPECT_EQ(m_Engine->m_Clock->m_Running, 0);
  EXPECT_EQ(flows.m_Running, 0);
}

TEST_F(AxonTest, FullViewportHidesAndRestoresEveryPaneButTheViews) {
  // Both tool bars count as side panes here; only the centre splitter stays.
  const char* side[] = {"AnimationTechnology", "inst_law_maker", "SkriLink", "m_Proportions",
                        "inst_WorldTree", "m_toolbar24_name.c_str()", "m_toolbar_name.c_str()"};
  m_Axon->m_Manager.GetPane("SkriLink").Hide();  // closed by the user before
  m_Axon->SetFullViewport(true);
  // The second call must do no harm: after it, leaving still shows every side pane, SkriLink
  // included though it was hidden before.
  m_Axon->SetFullViewport(true);
  for (const char* name : side) EXPECT_FALSE(m_Axon->m_Manager.GetPane(name).IsShown()) << name;
  EXPECT_TRUE(m_Axon->m_Manager.GetPane("inst_splitter").IsShown());
  // The full viewport also drops the frame's caption, and leaving it brings the caption back.
  EXPECT_FALSE(m_Axon->HasFlag(wxCAPTION));
  m_Axon->SetFullViewport(false);
  for (const char* name : side) EXPECT_TRUE(m_Axon->m_Manager.GetPane(name).IsShown()) << name;
  EXPECT_TRUE(m_Axon->HasFlag(wxCAPTION));
}

TEST_F(AxonTest, ViewCommandsBringClosedPanesBack) {
  const std::pair<int, const char*> commands[] = {{19, "inst_WorldTree"}, {20, "m_Proportions"}, {21, "SkriLink"},
                                                  {22, "inst_law_maker"}, {23, "AnimationTechnology"}};
  for (const auto& [id, name] : commands) {
    // Hide only changes the pane info; Update applies it to the layout before the command must
    // show the pane again.
    m_Axon->m_Manager.GetPane(name).Hide();
    m_Axon->m_Manager.Update();
    Command(id);
    EXPECT_TRUE(m_Axon->m_Manager.GetPane(name).IsShown()) << name;
  }
  // A tool frame hidden through its own Show follows its pane.
  m_Engine->m_LawMaker->Show(false);
  EXPECT_FALSE(m_Axon->m_Manager.GetPane("inst_law_maker").IsShown());
  Command(22);
  EXPECT_TRUE(m_Axon->m_Manager.GetPane("inst_law_maker").IsShown());
}

TEST_F(AxonTest, APaneClosedWhileMaximizedLeavesEveryOtherPaneInItsPlace) {
  struct Place {
    std::string name;
    bool shown;
    int direction, layer, row, position;
  };
  // places snapshots every pane's visibility and dock slot in the manager's own order, so two
  // snapshots can be compared index by index.
  auto places = [&] {
    std::vector<Place> all;
    wxAuiPaneInfoArray& panes = m_Axon->m_Manager.GetAllPanes();
    for (size_t i = 0; i < panes.size(); ++i) {
      const wxAuiPaneInfo& p = panes[i];
      all.push_back({ToNarrow(p.name), p.IsShown(), p.dock_direction, p.dock_layer, p.dock_row, p.dock_pos});
    }
    return all;
  };
  const std::vector<Place> before = places();
  // Both answers to the close question are tried, and each must leave the layout the same.
  for (int answer : {wxID_CANCEL, wxID_OK}) {
    m_Axon->m_Manager.MaximizePane(m_Axon->m_Manager.GetPane("inst_law_maker"));
    m_Axon->m_Manager.Update();
    DialogScript dialogs;
    dialogs.Press(answer);  // the flow editor's close question
    // The close event is built by hand with the manager and the pane, then sent to the frame.
    wxAuiManagerEvent close(wxEVT_AUI_PANE_CLOSE);
    close.SetManager(&m_Axon->m_Manager);
    close.SetPane(&m_Axon->m_Manager.GetPane("inst_law_maker"));
    m_Axon->ProcessWindowEvent(close);
    // Exactly one question must be asked per close.
    ASSERT_EQ(dialogs.m_Seen.size(), 1u);
    const std::vector<Place> after = places();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
      SCOPED_TRACE(after[i].name);
      // Only the closed pane goes hidden; each other pane must keep the direction, layer and row
      // it had before the maximize. Position is compared only after the pane is shown again.
      EXPECT_EQ(after[i].shown, before[i].shown && after[i].name != "inst_law_maker");
      EXPECT_EQ(after[i].direction, before[i].direction);
      EXPECT_EQ(after[i].layer, before[i].layer);
      EXPECT_EQ(after[i].row, before[i].row);
    }
    EXPECT_FALSE(m_Axon->m_Manager.GetPane("inst_law_maker").IsMaximized());
    // Showing the pane again must also restore every pane's position.
    Command(kAxonShowLawMaker);
    const std::vector<Place> shownAgain = places();
    for (size_t i = 0; i < shownAgain.size(); ++i) {
      EXPECT_EQ(shownAgain[i].shown, before[i].shown) << shownAgain[i].name;
      EXPECT_EQ(shownAgain[i].direction, before[i].direction) << shownAgain[i].name;
      EXPECT_EQ(shownAgain[i].position, before[i].position) << shownAgain[i].name;
    }
  }
}

// The sizes the user dragged the docks to come back when a maximised pane is
// restored, by its caption's button or by closing it.
TEST_F(AxonTest, ARestoredPaneGivesEveryPaneBackTheSizeTheUserDraggedItTo) {
  struct Case {
    const char* pane;
    PaneButton way;
    int show;  // the command that brings a closed pane back
  };
  // Each case maximizes a pane with its caption button, then leaves that state by the same button
  // or by closing it; show names the command that brings a closed pane back, and 0 means none is
  // needed.
  const Case cases[] = {{"inst_law_maker", PaneButton::MaximizeRestore, 0},
                        {"SkriLink", PaneButton::MaximizeRestore, 0},
                        {"inst_WorldTree", PaneButton::MaximizeRestore, 0},
                        {"inst_WorldTree", PaneButton::Close, kAxonShowWorldExplorer},
                        {"inst_law_maker", PaneButton::Close, kAxonShowLawMaker}};
  m_Axon->SetSize(0, 0, 1200, 900);  // all of it on the screen
  PumpEvents(300);
  KeptLayoutManager& panes = m_Axon->m_Manager;
  // sizes reads the rectangles the manager gave six panes, so the dragged sizes can be compared
  // after each case.
  const auto sizes = [&] {
    std::vector<std::tuple<std::string, int, int>> all;
    for (const char* name : {"inst_WorldTree", "m_Proportions", "inst_splitter", "SkriLink", "inst_law_maker",
                             "AnimationTechnology"}) {
      const wxRect rect = panes.GetPane(name).rect;
      all.emplace_back(name, rect.width, rect.height);
    }
    return all;
  };
  // Real drags of the sashes, the right one first: a view that has not yet
  // followed its pane to the right would lie over it.
  const int tree = panes.GetPane("inst_WorldTree").rect.width, browser = panes.GetPane("SkriLink").rect.width;
  RealDragDockSash(panes, "SkriLink", -100);
  RealDragDockSash(panes, "inst_WorldTree", 120);
  // Up to 2 pixels may separate the asked width from the laid-out one.
  ASSERT_NEAR(panes.GetPane("SkriLink").rect.width, browser + 100, 2) << "the right sash was dragged";
  ASSERT_NEAR(panes.GetPane("inst_WorldTree").rect.width, tree + 120, 2) << "the left sash was dragged";
  const auto dragged = sizes();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pane) + (c.way == PaneButton::Close ? " closed" : " restored"));
    RealClickPaneButton(panes, c.pane, PaneButton::MaximizeRestore);
    ASSERT_TRUE(panes.GetPane(c.pane).IsMaximized());
    // Maximizing hides the other panes, Proportions among them.
    EXPECT_FALSE(panes.GetPane("m_Proportions").IsShown());
    {
      // The script lives only in this block, so it answers only what the close or restore click
      // raises.
      DialogScript dialogs;
      if (c.show == kAxonShowLawMaker) dialogs.Press(wxID_CANCEL);  // the flow editor's save question
      RealClickPaneButton(panes, c.pane, c.way);
    }
    EXPECT_FALSE(panes.GetPane(c.pane).IsMaximized());
    if (c.show) Command(c.show);
    // Every pane must come back to the dragged size, not to a default layout.
    EXPECT_EQ(sizes(), dragged);
  }
}

TEST_F(AxonTest, ProjectsToolDoesNothing) {
  // Tool 1 must log nothing.
  EXPECT_EQ(Logged([&] { Command(1); }), "");
}

TEST_F(AxonTest, AboutBoxIsModalOverTheFrame) {
  DialogScript dialogs;
  // The callback checks the dialog's parent and answers OK to close it.
  dialogs.Then([this](wxDialog* dialog) {
    EXPECT_EQ(dialog->GetParent(), m_Axon);
    return static_cast<int>(wxID_OK);
  });
  Command(32);
  ASSERT_EQ(dialogs.m_Seen.size(), 1u);
}

TEST_F(AxonTest, RunExecutableReportsWhetherThePlayerStarted) {
  {
    DialogScript dialogs;
    dialogs.Press(wxID_OK);
    // Before Game.bat is written, the run fails, logs its failure and shows one dialog, which OK
    // closes.
    EXPECT_EQ(Logged([&] { Command(30); }),
              "[ID: 17] The Game executable could not be executed: (Name: Game.bat, at 'Axon::RunExe')\n");
    ASSERT_EQ(dialogs.m_Seen.size(), 1u);
  }
  // The player reads the project to play from "Engine.initiation": the one
  // open in the editor, though the editor has not been left yet.
  Logged([&] {
    // Creating and opening Demo logs lines of its own; wrapping them keeps those lines out of the
    // checked log.
    ASSERT_TRUE(m_Engine->m_MapManager->CreateNewProject("Demo"));
    ASSERT_TRUE(m_Engine->m_MapManager->OpenProject("Demo"));
  });
  // The script copies Engine.initiation as it reads at start and marks that it ran, so the test
  // sees both that it started and which project it read.
  m_Root.WriteFile("Game.bat", "#!/bin/sh\ncp Engine.initiation seen.txt\necho started > started.txt\n");
  const std::string log = Logged([&] { Command(30); });
  // On success the log names QRV.exe, not Game.bat.
  EXPECT_NE(log.find("The Game executable was successfully executed: (Name: QRV.exe, at 'Axon::RunExe')\n"),
            std::string::npos)
      << log;
  // The player runs outside the test, so the test checks for started.txt up to 100 times, pumping
  // events between checks.
  for (int i = 0; i < 100 && !fs::exists(m_Root.Work() / "started.txt"); ++i) PumpEvents(20);
  EXPECT_EQ(m_Root.ReadFile("started.txt"), "started\n");
  // The copied file must name Demo as the current project.
  EXPECT_NE(m_Root.ReadFile("seen.txt").find("str_current_project=Demo"), std::string::npos);
}

}  // namespace
