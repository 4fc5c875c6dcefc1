// Makes, with the engine's own operations, a project "Demo" whose world flow
// logs a line at start, waits 300 ms and ends the game; makes it the current
// project with the renderer named on the command line. A second argument adds
// that many unconnected Variable nodes (a large flow for the start-up
// benchmark). With "edited" as the third, each of them is made as the editor
// inserts one (its UID the flow's current id, "." and a UUID) and holds a
// comment and a text as long as a user's might, so that the flow has the
// size per node of a flow made in the editor. Run in a working folder:
// make_game_project [renderer [nodes [edited]]]
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/MapManager.h"
#include "engine/flow/FlowKinds.h"
#include "engine/flow/FlowManager.h"
#include "engine/flow/FlowSchema.h"
#include "tests/support/FlowBuilder.h"

int main(int argc, char** argv) {
  const std::string renderer = argc > 1 ? argv[1] : "wxTextCtrl";
  char name[] = "make_game_project";
  char* args[] = {name, nullptr};
  auto* root = new EngineRoot(1, args);
  if (!root->m_MapManager->CreateNewProject("Demo") || !root->m_MapManager->OpenProject("Demo")) return 1;
  FlowManager& flows = *root->m_FlowManager;
  FlowSchema* flow = flows.m_WorldFlow;
  if (!flow) return 1;
  FlowBuilder build(*flow);
  FlowNode* exe = build.Node("1.exe", "OnEXE.vfn");
  FlowNode* log = build.Node("2.log", "Function.vfn");
  log->float_value_1 = 301;
  FlowNode* text = build.Variable("3.text");
  text->str_value_1 = "The flow says hello";
  FlowNode* delay = build.Node("4.delay", "Delay.vfn");
  FlowNode* time = build.Variable("5.time");
  time->float_value_1 = 300;
  FlowNode* end = build.Node("6.end", "Function.vfn");
  end->float_value_1 = 100;
  build.Connect("c1", exe, 0, log, 0);
  build.Connect("c2", log, 3, text, 0);
  build.Connect("c3", log, 0, delay, 0);
  build.Connect("c4", delay, 2, time, 0);
  build.Connect("c5", delay, 1, end, 0);
  const long extra = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 0;
  const bool edited = argc > 3 && std::string(argv[3]) == "edited";
  const FlowKindInfo* variable = FindFlowKind(FlowKind::kVariable);
  const std::string comment(330, 'c'), value(170, 'v');
  for (long i = 0; i < extra; ++i) {
    if (!edited) {
      build.Variable("7.extra." + std::to_string(i))->str_value_1 = "a value to read";
      continue;
    }
    auto* node = new FlowNode(flow->m_CurrentId++, variable->inputs, variable->outputs, variable->recordClass,
                              variable->name, static_cast<int>(i % 4000) * 10, static_cast<int>(i / 4000) * 10);
    node->m_Comment = comment + " " + std::to_string(i);
    node->str_value_1 = value + " " + std::to_string(i);
    flow->AddNode(node);
  }
  flows.m_CurrentFlow = flow;
  if (!flows.SaveCurrentFlow()) return 1;
  root->m_ConfigurationManager->m_GraphicsRenderer = renderer;
  root->m_ConfigurationManager->SaveInitiation();
  std::cout << "made project Demo" << std::endl;
  return 0;
}
