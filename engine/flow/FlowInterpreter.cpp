// The flow interpreter: it runs on the records themselves, following the link
// maps, synchronously and depth first, from the two entry points of the
// manager (a tick and a raised event).
#include "engine/ConfigurationManager.h"
#include "engine/EngineClock.h"
#include "engine/EngineRoot.h"
#include "engine/Platform.h"
#include "engine/RenderManager.h"
#include "engine/Report.h"
#include "engine/UserPrompt.h"
#include "engine/flow/FlowManager.h"
#include "engine/flow/FlowSchema.h"

namespace {

// The function node commands (a Function node's own float_value_1).
constexpr float kEndProcess = 100.0f;
constexpr float kStoreRunMode = 101.0f;
constexpr float kShowMessage = 300.0f;
constexpr float kLogText = 301.0f;
constexpr float kBackgroundColour = 1001.0f;

// Command 100 ends the game at once. In the editor that would throw away the
// user's unsaved work, so there it stops the simulation instead.
void EndGame(const std::string& nodeUid) {
  EngineRoot* root = g_EngineRoot;
  if (!root || !root->m_ConfigurationManager || root->m_ConfigurationManager->m_RunMode != "-editor") {
    Platform::EndProcess(0);
    return;
  }
  if (root->m_Clock) {
    root->m_Clock->m_Running = 0;
    root->m_Clock->m_Paused = 0;
  }
  if (root->m_FlowManager) root->m_FlowManager->m_Running = 0;
  Report("The simulation was stopped: the flow ended the game: (Node: " + nodeUid +
                 ", at 'FlowNode::ExecuteFunction')",
             false);
}

}  // namespace

void FlowSchema::RaiseEvent(const std::string& event) {
  if (!m_Enabled) return;
  RefreshIndex();
  // Only the two event kinds react to an event, each to its own name.
  const std::vector<FlowNode*>* nodes = nullptr;
  if (event == "OnEXE.vfn") nodes = &m_OnExeNodes;
  else if (event == "OnUpdate.vfn") nodes = &m_OnUpdateNodes;
  if (!nodes) return;
  // By index: a message box of command 300 runs the GUI's event loop, which
  // may edit the flow and rebuild the index under this loop.
  for (std::size_t i = 0; i < nodes->size(); ++i) {
    FlowNode* node = (*nodes)[i];
    if (node->m_Enabled) node->OnEvent(event);
  }
}

void FlowSchema::UpdateNodes() {
  RefreshIndex();
  for (std::size_t i = 0; i < m_DelayNodes.size(); ++i) m_DelayNodes[i]->UpdateDelay();
}

void FlowNode::OnEvent(const std::string& event) {
  if ((event == "OnEXE.vfn" || event == "OnUpdate.vfn") && m_Type == event) Fire(0);
}

void FlowNode::Fire(std::uint16_t port) {
  if (!m_Enabled) return;
  const std::vector<Route>& routes = Routes();
  for (std::size_t i = 0; i < routes.size(); ++i) {
    const Route route = routes[i];  // a copy: the activation may relink this node
    if (route.outPort == port && route.node->m_Enabled) route.node->Activate(route.inPort);
  }
}

FlowNode* FlowNode::GetNodeAtPort(std::uint16_t port) {
  if (!m_Enabled) return nullptr;
  for (const Route& route : Routes()) {
    if (route.outPort == port && route.node->m_Enabled) return route.node;
  }
  return nullptr;
}

void FlowNode::Activate(std::uint16_t port) {
  if (m_Activating) {
    // A connection back to a node whose activation is still running: going on
    // would recurse without end. Cut here and say so once.
    if (!m_CycleReported) {
      m_CycleReported = true;
      Report("A cycle in the flow was cut: (Node: " + m_UID + ", at 'FlowNode::Activate')", false);
    }
    return;
  }
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(m_Activating);

  if (m_Type == "Condition.vfn") {
    FlowNode* a = GetNodeAtPort(3);
    FlowNode* b = GetNodeAtPort(4);
    if (!a || !b) return;
    if (a->bool_value_1 == b->bool_value_1) {
      Fire(1);
      Fire(0);
    } else {
      Fire(2);
    }
  } else if (m_Type == "Function.vfn") {
    if (port != 0) return;
    const bool ends = float_value_1 == kEndProcess;
    ExecuteFunction();
    if (!ends) Fire(0);  // after the end of the game nothing more runs
  } else if (m_Type == "Switch.vfn") {
    if (port == 0 || port == 1) Fire(port);
  } else if (m_Type == "Delay.vfn") {
    if (port == 0) {
      m_StartClock = Platform::MonotonicMilliseconds();
      m_Waiting = true;
    }
    Fire(0);
  } else if (m_Type == "TipTop.vfn") {
    if (port == 0) Fire(1);
    Fire(0);
  } else if (m_Type == "ChainSlot.vfn") {
    Fire(0);
  }
}

void FlowNode::ExecuteFunction() {
  const float code = float_value_1;
  if (code == kEndProcess) {
    EndGame(m_UID);
    return;
  }
  FlowNode* value = GetNodeAtPort(3);
  if (!value) return;
  EngineRoot* root = g_EngineRoot;
  if (code == kStoreRunMode) {
    if (root) value->str_value_1 = root->m_RunMode;
  } else if (code == kShowMessage) {
    CurrentUserPrompt().ShowMessage(value->str_value_1, "Message");
  } else if (code == kLogText) {
    Report(value->str_value_1, false);
  } else if (code == kBackgroundColour) {
    if (root && root->m_RenderManager) {
      root->m_RenderManager->SetBackgroundColour(value->float_value_3, value->float_value_4, value->float_value_5,
                                                 value->float_value_6);
    }
  }
}

void FlowNode::UpdateDelay() {
  if (!m_Timed || !m_Waiting || m_Type != "Delay.vfn") return;
  FlowNode* time = GetNodeAtPort(2);
  m_Elapsed = Platform::MonotonicMilliseconds() - m_StartClock;
  if (time && time->float_value_1 < m_Elapsed) {
    m_Waiting = false;
    Fire(1);
  }
}
