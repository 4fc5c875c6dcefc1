#pragma once
#include <cstdint>

// Completes the manager set; it has no operations yet.
class SoundManager {
 public:
  std::uint32_t m_Reserved = 0;
  std::uint32_t m_Second = 0;
  std::uint32_t m_Third = 0;
};
