#include "editor/StartUp.h"
#include "engine/EngineRoot.h"

int main(int argc, char** argv) {
  EngineRoot::SetModeStartUps(&EditorStartUp, &GameStartUp);
  // The root lives until the process ends.
  new EngineRoot(argc, argv);
  return 0;
}
