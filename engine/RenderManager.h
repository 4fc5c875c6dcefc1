#pragma once
#include <cstdint>
#include <functional>

// The renderer kind from the renderer name: 2 "Ogre1", 1 "wxOpenGL",
// 0 "wxTextCtrl" (and 0 for any other name, which builds a text view).
class RenderManager {
 public:
  RenderManager();

  // The colour behind everything in the render views (the flows' command
  // 1001). The views belong to the GUI, which installs the operation; without
  // one (no window) nothing happens.
  void SetBackgroundColour(float r, float g, float b, float a);
  using BackgroundColourHook = std::function<void(RenderManager& manager, float r, float g, float b, float a)>;
  static void SetBackgroundColourHook(BackgroundColourHook hook);

  std::int32_t m_RenderKind = 0;
};
