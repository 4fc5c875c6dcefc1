// The flow interpreter: it runs on the records themselves, following the link
// maps, synchronously and depth first, from the two entry points of the
// manager (a tick and a raised event). Depth first without recursion: the
// activations in progress are frames of one work list, so a flow of any
// length costs no stack, and every activation counts against the budget of
// the tick it runs in.
#include <cstring>
#include <vector>

#include "engine/ConfigurationManager.h"
#include "engine/EngineClock.h"
#include "engine/EngineRoot.h"
#include "engine/Platform.h"
#include "engine/RenderManager.h"
#include "engine/Report.h"
#include "engine/UserPrompt.h"
#include "engine/flow/FlowKinds.h"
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

// Whether the text is that kind's name: the length first, then the bytes of
// a name known at compile time (a tick asks this of every node it runs).
template <std::size_t N>
bool IsKind(const std::string& text, const char (&name)[N]) {
  return text.size() == N - 1 && std::memcmp(text.data(), name, N - 1) == 0;
}

// One tick's work: the activations it may still run, whether it was cut,
// and the flow running now (the one a cut is laid to).
struct TickWork {
  std::size_t left = kFlowWorkBudget;
  bool cut = false;
  FlowSchema* flow = nullptr;
};

TickWork* g_Work = nullptr;

// Opens the work of a tick, or joins the one that is open: whatever starts
// inside a tick (an event, a Delay, a run begun from a message box's event
// loop) shares its budget. A scope given a flow lays what runs inside it to
// that flow.
class WorkScope {
 public:
  explicit WorkScope(FlowSchema* flow = nullptr) {
    if (!g_Work) {
      g_Work = &m_Own;
      m_Opened = true;
    }
    m_Outer = g_Work->flow;
    if (flow) g_Work->flow = flow;
  }
  ~WorkScope() {
    g_Work->flow = m_Outer;
    if (m_Opened) g_Work = nullptr;
  }
  WorkScope(const WorkScope&) = delete;
  WorkScope& operator=(const WorkScope&) = delete;

  bool Cut() const { return g_Work->cut; }

 private:
  TickWork m_Own;
  bool m_Opened = false;
  FlowSchema* m_Outer = nullptr;
};

}  // namespace

bool FlowNode::EnterInput(std::uint16_t port) {
  if (port < 32) {
    const std::uint32_t bit = std::uint32_t{1} << port;
    if (m_ActiveInputs & bit) return false;
    m_ActiveInputs |= bit;
    return true;
  }
  for (std::uint16_t active : m_ActiveHighInputs) {
    if (active == port) return false;
  }
  m_ActiveHighInputs.push_back(port);
  return true;
}

void FlowNode::LeaveInput(std::uint16_t port) {
  if (port < 32) {
    m_ActiveInputs &= ~(std::uint32_t{1} << port);
    return;
  }
  for (std::size_t i = 0; i < m_ActiveHighInputs.size(); ++i) {
    if (m_ActiveHighInputs[i] == port) {
      m_ActiveHighInputs.erase(m_ActiveHighInputs.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

// The work list. Each frame is an activation in progress (or a firing that
// no activation began: an event, a Delay's time running out): the output
// ports its reaction fires, in order, and how far it has got through the
// routes of the port firing now. The frame on top always runs first, so the
// order is that of a depth-first recursion.
class FlowRun {
 public:
  static void Activate(FlowNode* node, std::uint16_t input) {
    WorkScope work;
    const Leave leave(Stack().size());
    Begin(node, input);
    Run(leave.base);
  }

  static void Fire(FlowNode* node, std::uint16_t port) {
    WorkScope work;
    if (work.Cut() || !node->m_Enabled) return;
    const Leave leave(Stack().size());
    Frame frame;
    frame.node = node;
    frame.ports[frame.count++] = port;
    Stack().push_back(frame);
    Run(leave.base);
  }

 private:
  struct Frame {
    FlowNode* node = nullptr;
    std::uint16_t input = 0;  // held against re-entry while the frame lives
    bool guarded = false;     // an activation (not a bare firing): it holds its input
    std::uint8_t count = 0;   // ports to fire
    std::uint8_t next = 0;    // the one firing now
    std::uint16_t ports[2] = {0, 0};
    std::size_t route = 0;    // the next route of that port; 0: the port has not begun
  };

  // One stack for all runs: a run begun inside another (from a message box's
  // event loop) works above it and leaves it as it found it.
  static std::vector<Frame>& Stack() {
    static std::vector<Frame> stack;
    return stack;
  }

  // Ends every activation above `base`, giving back the inputs they hold.
  static void Drop(std::size_t base) {
    std::vector<Frame>& stack = Stack();
    for (std::size_t i = base; i < stack.size(); ++i) {
      if (stack[i].guarded) stack[i].node->LeaveInput(stack[i].input);
    }
    stack.resize(base);
  }

  // A run leaves the list as it found it, also when a command throws.
  struct Leave {
    explicit Leave(std::size_t at) : base(at) {}
    ~Leave() {
      if (Stack().size() > base) Drop(base);
    }
    std::size_t base;
  };

  static void CutTick(TickWork& work) {
    work.cut = true;
    FlowSchema* flow = work.flow;
    if (flow && flow->m_BudgetReported) return;
    if (flow) flow->m_BudgetReported = true;
    Report("The rest of the tick was cut: its flows reached the budget of " + std::to_string(kFlowWorkBudget) +
               " node activations: (Flow: " + (flow ? flow->m_BaseName : std::string("NULL")) +
               ", at 'FlowNode::Activate')",
           false);
  }

  // Activates the node: the kind's reaction begins (its data are read and a
  // Function runs its command now), and the frame of what it fires goes on
  // top of the list.
  static void Begin(FlowNode* node, std::uint16_t input) {
    TickWork& work = *g_Work;
    if (work.cut) return;
    if (work.left == 0) {
      CutTick(work);
      return;
    }
    --work.left;
    if (!node->EnterInput(input)) {
      // Back into an activation still in progress, through the same input:
      // going on would repeat it without end. Cut here and say so once.
      if (!node->m_CycleReported) {
        node->m_CycleReported = true;
        Report("A cycle in the flow was cut: (Node: " + node->m_UID + ", at 'FlowNode::Activate')", false);
      }
      return;
    }
    Frame frame;
    frame.node = node;
    frame.input = input;
    frame.guarded = true;
    const auto fire = [&frame](std::uint16_t port) { frame.ports[frame.count++] = port; };
    const std::string& type = node->m_Type;
    if (IsKind(type, FlowKind::kCondition)) {
      FlowNode* a = node->GetNodeAtPort(3);
      FlowNode* b = node->GetNodeAtPort(4);
      if (a && b) {
        if (a->bool_value_1 == b->bool_value_1) {
          fire(1);
          fire(0);
        } else {
          fire(2);
        }
      }
    } else if (IsKind(type, FlowKind::kFunction)) {
      if (input == 0) {
        const bool ends = node->float_value_1 == kEndProcess;
        node->ExecuteFunction();
        if (!ends) fire(0);  // after the end of the game nothing more runs
      }
    } else if (IsKind(type, FlowKind::kSwitch)) {
      if (input == 0 || input == 1) fire(input);
    } else if (IsKind(type, FlowKind::kDelay)) {
      if (input == 0) {
        node->m_StartClock = Platform::MonotonicMilliseconds();
        node->m_Waiting = true;
      }
      fire(0);
    } else if (IsKind(type, FlowKind::kTipTop)) {
      if (input == 0) fire(1);
      fire(0);
    } else if (IsKind(type, FlowKind::kChainSlot)) {
      fire(0);
    }
    // A node that leads nowhere has nothing to run on (most data nodes).
    if (frame.count == 0 || node->Routes().empty()) {
      node->LeaveInput(input);
      return;
    }
    Stack().push_back(frame);
  }

  // Runs the frames above `base` until none is left.
  static void Run(std::size_t base) {
    std::vector<Frame>& stack = Stack();
    while (stack.size() > base) {
      if (g_Work->cut) {
        Drop(base);  // the rest of the tick is cut: every activation in progress ends here
        return;
      }
      Frame& frame = stack.back();
      FlowNode* node = frame.node;
      // A disabled node fires nothing; it is asked as each port begins.
      if (frame.next < frame.count && (frame.route != 0 || node->m_Enabled)) {
        const std::uint16_t port = frame.ports[frame.next];
        const std::vector<FlowNode::Route>& routes = node->Routes();
        const std::size_t count = routes.size();
        std::size_t at = frame.route;
        while (at < count && (routes[at].outPort != port || !routes[at].node->m_Enabled)) ++at;
        if (at < count) {
          frame.route = at + 1;
          const FlowNode::Route route = routes[at];
          Begin(route.node, route.inPort);  // may grow the stack: `frame` is not used after it
          continue;
        }
      }
      if (frame.next + 1 < frame.count) {
        ++frame.next;
        frame.route = 0;
        continue;
      }
      if (frame.guarded) node->LeaveInput(frame.input);
      stack.pop_back();
    }
  }
};

void FlowManager::Update(double) {
  if (m_Running != 1 || m_Blocked != 0) return;
  WorkScope work;
  for (const auto& [name, flow] : m_Flows) {
    if (m_Running != 1 || work.Cut()) break;  // a flow ended the simulation, or the tick is spent
    if (!flow->m_Enabled) continue;
    flow->UpdateNodes();
    flow->RaiseEvent(FlowKind::kOnUpdate);
  }
}

void FlowManager::DispatchEvent(std::string eventName) {
  if (m_Running != 1 || m_Blocked != 0) return;
  WorkScope work;
  for (const auto& [name, flow] : m_Flows) {
    if (m_Running != 1 || work.Cut()) break;
    if (flow->m_Enabled) flow->RaiseEvent(eventName);
  }
}

void FlowSchema::RaiseEvent(const std::string& event) {
  if (!m_Enabled) return;
  WorkScope work(this);
  RefreshIndex();
  // Only the two event kinds react to an event, each to its own name.
  const std::vector<FlowNode*>* nodes = nullptr;
  if (IsKind(event, FlowKind::kOnEXE)) nodes = &m_OnExeNodes;
  else if (IsKind(event, FlowKind::kOnUpdate)) nodes = &m_OnUpdateNodes;
  if (!nodes) return;
  // By index: a message box of command 300 runs the GUI's event loop, which
  // may edit the flow and rebuild the index under this loop.
  for (std::size_t i = 0; i < nodes->size() && !work.Cut(); ++i) {
    FlowNode* node = (*nodes)[i];
    if (node->m_Enabled) node->OnEvent(event);
  }
}

void FlowSchema::UpdateNodes() {
  WorkScope work(this);
  RefreshIndex();
  for (std::size_t i = 0; i < m_DelayNodes.size() && !work.Cut(); ++i) m_DelayNodes[i]->UpdateDelay();
}

void FlowNode::OnEvent(const std::string& event) {
  if ((IsKind(event, FlowKind::kOnEXE) || IsKind(event, FlowKind::kOnUpdate)) && m_Type == event) Fire(0);
}

void FlowNode::Fire(std::uint16_t port) { FlowRun::Fire(this, port); }

void FlowNode::Activate(std::uint16_t port) { FlowRun::Activate(this, port); }

FlowNode* FlowNode::GetNodeAtPort(std::uint16_t port) {
  if (!m_Enabled) return nullptr;
  for (const Route& route : Routes()) {
    if (route.outPort == port && route.node->m_Enabled) return route.node;
  }
  return nullptr;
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
  if (!m_Timed || !m_Waiting || !IsKind(m_Type, FlowKind::kDelay)) return;
  FlowNode* time = GetNodeAtPort(2);
  m_Elapsed = Platform::MonotonicMilliseconds() - m_StartClock;
  if (time && time->float_value_1 < m_Elapsed) {
    m_Waiting = false;
    Fire(1);
  }
}
