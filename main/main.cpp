#include "editor/App.h"
#include "editor/StartUp.h"
#include "engine/EngineRoot.h"

int main(int argc, char** argv) {
  EngineRoot::SetModeStartUps(&EditorStartUp, &GameStartUp);
  // The toolkit, started early, shows the box of a start-up failure.
  EngineRoot::SetMessageWindows(&TryStartToolkit);
  // The root lives until the process ends.
  new EngineRoot(argc, argv);
  return 0;
}
