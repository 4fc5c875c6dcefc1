#pragma once
// Small helpers for GUI tests.
#include <chrono>
#include <functional>
#include <wx/app.h>
#include <wx/utils.h>

#include "engine/Platform.h"

// Lets the toolkit handle what is pending for about `ms` milliseconds of real
// time (tests may replace the engine's clock).
inline void PumpEvents(int ms = 50) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    wxYield();
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
    Platform::SleepMilliseconds(2);
  } while (std::chrono::steady_clock::now() < end);
}

// Lets the toolkit handle what is pending until `done` holds, for at most
// `ms` milliseconds of real time; returns whether it holds. A loaded machine
// may take many times longer than an idle one: a result waits on what it
// checks, not on a fixed time.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    PumpEvents(10);
  }
  return true;
}

// Records the code of a process end instead of ending the test binary.
class CatchProcessEnd {
 public:
  CatchProcessEnd() {
    Platform::SetProcessEndHandler([this](int code) {
      m_Ended = true;
      m_Code = code;
    });
  }
  ~CatchProcessEnd() { Platform::SetProcessEndHandler(nullptr); }
  bool m_Ended = false;
  int m_Code = -1;
};
