// Deploys a project, as the ResourceBrowser's Deploy command does after its
// questions, and prints the new folder on the last line. Run in a working
// folder: deploy_project <project> <deployment type>
#include <iostream>

#include "engine/Deployment.h"
#include "engine/EngineRoot.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: deploy_project <project> <deployment type>" << std::endl;
    return 2;
  }
  char name[] = "deploy_project";
  char* args[] = {name, nullptr};
  new EngineRoot(1, args);
  const std::string folder = DeployProject(argv[1], argv[2]);
  if (folder.empty()) return 1;
  std::cout << folder << std::endl;
  return 0;
}
