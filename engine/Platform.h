#pragma once
// The few operating-system services the engine needs, behind one small layer
// so that tests can replace the clock and the end of the process.
#include <functional>
#include <string>

namespace Platform {

// Wall time in milliseconds since the process started, monotonic (never goes
// back when the system clock is set). The simulation's time base.
double MonotonicMilliseconds();

// Replaces the clock (tests); an empty function restores the real one.
void SetMillisecondClock(std::function<double()> clock);

void SleepMilliseconds(int ms);

// A new random (version 4) UUID: 36 lower-case characters, groups 8-4-4-4-12.
std::string NewUuid();

// Ends the process with the code after flushing standard output. Skips static
// destructors, so that no live render or GL object is torn down behind the
// toolkit's back. Tests install a handler that records the code instead.
void EndProcess(int code);
void SetProcessEndHandler(std::function<void(int)> handler);

}  // namespace Platform
