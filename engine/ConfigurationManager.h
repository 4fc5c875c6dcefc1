#pragma once
// The engine's settings and the editor's shared state. The current project
// and the renderer name persist in "Engine.initiation".
#include <cstdint>
#include <string>

#include "engine/RuntimeLayout.h"

// The key of "Engine.initiation" whose line names the project to open.
inline constexpr const char* kProjectKey = "str_current_project";

struct ViewOrigin {
  double x = 0.0, y = 0.0, z = 0.0;
};

struct ColourRGB {
  float r = 0.1f, g = 0.1f, b = 0.1f;
};

class ConfigurationManager {
 public:
  ConfigurationManager();

  void LoadInitiation();
  // Writes "Engine.initiation" whole; a failure is reported and keeps the
  // file as it was.
  bool SaveInitiation();
  void AutoOpenCurrentProject();

  static bool IsKnownRenderer(const std::string& name);

  std::uint8_t m_EditorExtras = 1;
  std::string m_WorldSelection = "NULL";
  double m_CameraClipDistance = 1000000.0;
  double m_CameraMoveStep = 10.0;
  std::uint8_t m_Unused = 1;
  ViewOrigin m_ViewOrigin;
  double m_CameraDistance = 30.0;
  double m_Zoom = 100.0;
  ColourRGB m_BackgroundColour;
  std::string m_PackageSelection[2] = {"NULL", "NULL"};
  std::string m_SelectedResource = "NULL";
  std::string m_CurrentProject = "NULL";
  std::string m_GraphicsRenderer = "wxOpenGL";
  std::string m_RunMode;
  std::string m_SelectedFlowNode;

 private:
  // Why "Engine.initiation" was last not read: the reason is logged once,
  // not again at every load.
  std::string m_InitiationRefusal;
};

