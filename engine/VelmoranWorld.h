#pragma once
// A project's world and its scenes (maps). Both are created with new and
// kept by the MapManager for the rest of the run.
#include <cstdint>
#include <string>

class VelmoranWorld {
 public:
  VelmoranWorld();

  std::string m_Title;
  std::string m_Extension = "v_world";
  std::string m_ScriptFileName;  // the world's entry name in the project package
  std::string m_UID;
};

class VelmoranScene {
 public:
  VelmoranScene();

  float m_PosX = 0.0f;  // the scene's point in the 3D page
  float m_PosY = 0.0f;
  float m_PosZ = 0.0f;
  bool m_Enabled = true;
  std::string m_Flag = "NULL";
  std::string m_Comment = "NULL";
  std::string m_FileName;  // the scene's key among the scenes and its script's file name
  std::string m_Extension = "v_scene";
  std::string m_BaseName = "NULL";
  std::string m_UID;
  // Spare fields that nothing uses.
  std::string m_SpareText[2];
  std::int32_t m_SpareNumber[2] = {0, 0};
};
