#include "editor/LawMaker.h"

#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/flow/FlowManager.h"

namespace Torvane_Labs {

void LawMaker::OpenFlow(std::string name) {
  FlowManager* flows = g_EngineRoot->m_FlowManager;
  // The world flow by its package entry; a scene's flow was made current
  // when the scene was selected, so it stays.
  if (name == "Application.vpk.Application.v_world.v_flow") {
    flows->m_CurrentFlow = flows->m_WorldFlow;
  } else if (FileUtility().GetExtension(name) != "v_flow") {
    return;
  }
}

}  // namespace Torvane_Labs
