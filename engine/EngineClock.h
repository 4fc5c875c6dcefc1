#pragma once
#include <cstdint>

// The simulation state and its tick, the one place where the engine advances.
struct EngineClock {
  EngineClock();
  void Tick();
  void CompileFlowGraph();

  std::uint8_t m_Paused = 0;
  std::uint8_t m_Running = 0;
  float m_Unused = 1.0f;
  double m_Elapsed = 0.0;
  double m_Start = 0.0;
};
