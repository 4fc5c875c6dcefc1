/*
 * Tests the engine clock, its compile log lines and the platform's monotonic clock. The fixture
 * replaces the platform's millisecond source with a lambda that reads m_Now, so each tick sees a
 * time the test chooses. TearDown removes that lambda again.
 */
#include <gtest/gtest.h>

#include "engine/EngineClock.h"
#include "engine/EngineRoot.h"
#include "engine/LogManager.h"
#include "engine/Platform.h"
#include "tests/support/TestRoot.h"

namespace {

class ClockTest : public testing::Test {
 protected:
  // The clock source is installed before the engine starts, so the clock's creation time is read
  // from m_Now.
  void SetUp() override {
    Platform::SetMillisecondClock([this] { return m_Now; });
    std::string console;
    m_Engine = m_Root.StartEngine({}, &console);
  }
  void TearDown() override { Platform::SetMillisecondClock(nullptr); }

  // 500 is the time the clock sees at its creation, which m_Start must equal.
  double m_Now = 500.0;
  TestRoot m_Root;
  EngineRoot* m_Engine = nullptr;
};

TEST_F(ClockTest, OnlyARunningUnpausedClockAdvances) {
  EngineClock& clock = *m_Engine->m_Clock;
  EXPECT_EQ(clock.m_Start, 500.0);
  struct Step {
    std::uint8_t running, paused;
    double now, elapsed;
  };
  // Only m_Running equal to 1 with m_Paused clear updates m_Elapsed, always as now − 500: 800
  // gives 300 and 1500 gives 1000. Other states keep the last value.
  const Step steps[] = {
      {0, 0, 600.0, 0.0},    // stopped: not even the time moves
      {1, 1, 700.0, 0.0},    // paused
      {2, 0, 750.0, 0.0},    // only exactly 1 runs
      {1, 0, 800.0, 300.0},  // running
      {0, 0, 900.0, 300.0},  // stopped again: keeps the last value
      {1, 0, 1500.0, 1000.0} // running again: still measured from creation
  };
  for (const Step& s : steps) {
    clock.m_Running = s.running;
    clock.m_Paused = s.paused;
    m_Now = s.now;
    clock.Tick();
    EXPECT_EQ(clock.m_Elapsed, s.elapsed) << "at " << s.now;
  }
}

// Each compile writes three log lines, and the IDs keep counting across calls: 14 to 16, then 17
// to 19.
TEST_F(ClockTest, CompilingLogsItsThreeLinesEachTime) {
  testing::internal::CaptureStdout();
  m_Engine->m_Clock->CompileFlowGraph();
  m_Engine->m_Clock->CompileFlowGraph();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[ID: 14] The engine: compilation was started\n[ID: 15] FlowGraph: recompilled\n"
            "[ID: 16] The engine compilation was successfully ended\n"
            "[ID: 17] The engine: compilation was started\n[ID: 18] FlowGraph: recompilled\n"
            "[ID: 19] The engine compilation was successfully ended\n");
}

TEST(MonotonicClock, CountsWallMillisecondsNotProcessorTime) {
  const double before = Platform::MonotonicMilliseconds();
  // The thread sleeps 30 milliseconds, and at least 29 must pass on the monotonic clock.
  Platform::SleepMilliseconds(30);
  const double after = Platform::MonotonicMilliseconds();
  // Sleeping uses no processor time; a processor clock would not move.
  EXPECT_GE(after - before, 29.0);
  EXPECT_GE(before, 0.0);
}

}  // namespace
