#pragma once
// The current project's world and its scenes, and the project operations.
#include <string>

class MapManager {
 public:
  // Opens the project; false when it could not be read.
  bool OpenProject(std::string name);
  void LoadProjectWorld();
};
