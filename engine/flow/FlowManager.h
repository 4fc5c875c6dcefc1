#pragma once
// The flows by name and the flow interpreter's entry points.
#include <cstdint>
#include <string>

class FlowManager {
 public:
  void LinkAll();
  void Update(double step);
  void DispatchEvent(std::string eventName);

  std::uint8_t m_Running = 0;
};
