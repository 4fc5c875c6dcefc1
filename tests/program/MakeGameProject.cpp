// Makes, with the engine's own operations, a project "Demo" whose world flow
// logs a line at start, waits 300 ms and ends the game; makes it the current
// project with the renderer named on the command line. Run in a working folder.
#include <iostream>

#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/MapManager.h"
#include "engine/flow/FlowManager.h"
#include "engine/flow/FlowSchema.h"

int main(int argc, char** argv) {
  const std::string renderer = argc > 1 ? argv[1] : "wxTextCtrl";
  char name[] = "make_game_project";
  char* args[] = {name, nullptr};
  auto* root = new EngineRoot(1, args);
  if (!root->m_MapManager->CreateNewProject("Demo") || !root->m_MapManager->OpenProject("Demo")) return 1;
  FlowManager& flows = *root->m_FlowManager;
  FlowSchema* flow = flows.m_WorldFlow;
  if (!flow) return 1;
  auto node = [flow](const char* uid, const char* type, float value) {
    auto* n = new FlowNode(1, 1, 1, 2, type, 0, 0);
    n->m_UID = uid;
    n->float_value_1 = value;
    flow->AddNode(n);
    return n;
  };
  node("1.exe", "OnEXE.vfn", 0);
  node("2.log", "Function.vfn", 301);
  node("3.text", "Variable.vfn", 0)->str_value_1 = "The flow says hello";
  node("4.delay", "Delay.vfn", 0);
  node("5.time", "Variable.vfn", 300);
  node("6.end", "Function.vfn", 100);
  int id = 0;
  auto cable = [flow, &id](const char* out, int outPort, const char* in, int inPort) {
    auto* c = new FlowConnector();
    c->m_UID = "c" + std::to_string(++id);
    c->m_OutNodeUID = out;
    c->m_OutPortId = static_cast<std::uint16_t>(outPort);
    c->m_InNodeUID = in;
    c->m_InPortId = static_cast<std::uint16_t>(inPort);
    flow->AddConnector(c);
  };
  cable("1.exe", 0, "2.log", 0);
  cable("2.log", 3, "3.text", 0);
  cable("2.log", 0, "4.delay", 0);
  cable("4.delay", 2, "5.time", 0);
  cable("4.delay", 1, "6.end", 0);
  flows.m_CurrentFlow = flow;
  if (!flows.SaveCurrentFlow()) return 1;
  root->m_ConfigurationManager->m_GraphicsRenderer = renderer;
  root->m_ConfigurationManager->SaveInitiation();
  std::cout << "made project Demo" << std::endl;
  return 0;
}
