#pragma once
#include <cstdint>

// The renderer kind from the renderer name: 2 "Ogre1", 1 "wxOpenGL",
// 0 "wxTextCtrl" (and 0 for any other name, which builds a text view).
class RenderManager {
 public:
  RenderManager();
  std::int32_t m_RenderKind = 0;
};
