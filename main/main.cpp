#include "editor/StartUp.h"
#include "engine/EngineRoot.h"

int main(int argc, char** argv) {
  EngineRoot::SetModeStartUps(&EditorStartUp, &GameStartUp);
  EngineRoot::SetMessageWindows(&StartMessageWindows);
  // The root lives until the process ends.
  new EngineRoot(argc, argv);
  return 0;
}
