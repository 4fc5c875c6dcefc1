// The flow interpreter: it runs the flows synchronously and depth first, from
// the two entry points of the manager (a tick and a raised event).
//
// It runs on a table of its own per flow, made by the link pass from the
// records and their link maps: one small entry per node, in the order a tick
// visits the nodes, with the fields a run reads (kind, enabled flag, the
// first float and truth value, a Delay's state) and the node's routes laid
// out beside it. A tick then walks memory in order instead of a scattered
// record per node. The records stay the truth: a run writes a Delay's state
// back into its record, the node page's edits reach the table through the
// relink that follows them, and the entry points called on a record (and a
// raised event) read the records afresh before they run.
//
// Depth first without recursion: the activations in progress are frames of
// one work list, so a flow of any length costs no stack, and every
// activation counts against the budget its flow has in the tick.
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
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

// Whether the text is that kind's name: the length first, then the bytes of
// a name known at compile time.
template <std::size_t N>
bool IsKind(const std::string& text, const char (&name)[N]) {
  return text.size() == N - 1 && std::memcmp(text.data(), name, N - 1) == 0;
}

// The kinds the interpreter tells apart; every other kind does nothing.
enum class Kind : std::uint8_t { Other, OnExe, OnUpdate, Condition, Function, Switch, Delay, TipTop, ChainSlot };

Kind KindOf(const std::string& type) {
  if (IsKind(type, FlowKind::kOnEXE)) return Kind::OnExe;
  if (IsKind(type, FlowKind::kOnUpdate)) return Kind::OnUpdate;
  if (IsKind(type, FlowKind::kCondition)) return Kind::Condition;
  if (IsKind(type, FlowKind::kFunction)) return Kind::Function;
  if (IsKind(type, FlowKind::kSwitch)) return Kind::Switch;
  if (IsKind(type, FlowKind::kDelay)) return Kind::Delay;
  if (IsKind(type, FlowKind::kTipTop)) return Kind::TipTop;
  if (IsKind(type, FlowKind::kChainSlot)) return Kind::ChainSlot;
  return Kind::Other;
}

constexpr std::uint32_t kNoEntry = UINT32_MAX;

// Set when command 100 ends the game: nothing more of the tick (or of the
// raised event) runs. Cleared when the next outermost run begins.
bool g_Ended = false;

// The flows alive, in the order they were made: a node's own entry points
// look for the flow that holds it here.
std::vector<FlowSchema*>& AliveFlows() {
  static std::vector<FlowSchema*> flows;
  return flows;
}

}  // namespace

class FlowTable {
 public:
  struct Entry {
    FlowNode* record = nullptr;
    std::uint32_t firstRoute = 0;
    std::uint32_t routeCount = 0;
    std::uint32_t activeInputs = 0;  // input ports 0 to 31 an activation runs through; the rare higher ones below
    float value = 0.0f;              // float_value_1: a Function's code, a time node's milliseconds
    double startClock = 0.0;         // a Delay's start
    Kind kind = Kind::Other;
    bool enabled = true;
    bool truth = true;  // bool_value_1: a Condition's operand
    bool timed = false;
    bool waiting = false;
    bool cycleReported = false;  // the cut cycle was logged (until the next link pass)
  };
  // A connector leaving the node with the linked node its in-side names: the
  // pairs the firing rules accept, in connector UID order.
  struct Route {
    std::uint32_t target;
    std::uint16_t outPort;
    std::uint16_t inPort;
  };

  // The table of the flow, or (flow null) of one node outside every flow,
  // reached through its own link maps.
  static std::shared_ptr<FlowTable> Build(FlowSchema* flow, FlowNode* only);

  // Reads the fields the table copies from the records again.
  void Refresh();

  std::uint32_t Find(const FlowNode* node) const {
    const auto found = m_Index.find(node);
    return found == m_Index.end() ? kNoEntry : found->second;
  }

  // False when that input is running already.
  bool EnterInput(std::uint32_t at, std::uint16_t port) {
    if (port >= 32) return EnterHighInput(at, port);
    const std::uint32_t bit = std::uint32_t{1} << port;
    std::uint32_t& active = m_Entries[at].activeInputs;
    if (active & bit) return false;
    active |= bit;
    return true;
  }
  void LeaveInput(std::uint32_t at, std::uint16_t port) {
    if (port >= 32) return LeaveHighInput(at, port);
    m_Entries[at].activeInputs &= ~(std::uint32_t{1} << port);
  }

  FlowSchema* m_Flow = nullptr;
  std::vector<Entry> m_Entries;  // in visiting order
  std::vector<Route> m_Routes;   // each entry's routes, in the order of the entries
  // The nodes a tick or an event starts from, in UID order.
  std::vector<std::uint32_t> m_Delays;
  std::vector<std::uint32_t> m_OnExe;
  std::vector<std::uint32_t> m_OnUpdate;
  std::size_t m_NodeCount = 0;    // of the flow when the table was made
  bool m_BudgetReported = false;  // a tick cut short in this flow was logged (until the next link pass)

 private:
  bool EnterHighInput(std::uint32_t at, std::uint16_t port);
  void LeaveHighInput(std::uint32_t at, std::uint16_t port);

  std::unordered_map<const FlowNode*, std::uint32_t> m_Index;
  std::vector<std::pair<std::uint32_t, std::uint16_t>> m_HighInputs;
};

std::shared_ptr<FlowTable> FlowTable::Build(FlowSchema* flow, FlowNode* only) {
  auto table = std::make_shared<FlowTable>();
  table->m_Flow = flow;
  // Where the runs start come first, so that each is followed by what it
  // reaches: the event nodes, then every node in UID order.
  std::vector<FlowNode*> roots;
  if (flow) {
    roots.reserve(flow->m_Nodes.size());
    for (const Kind kind : {Kind::OnUpdate, Kind::OnExe}) {
      for (const auto& [uid, node] : flow->m_Nodes) {
        if (KindOf(node->m_Type) == kind) roots.push_back(node);
      }
    }
    for (const auto& [uid, node] : flow->m_Nodes) roots.push_back(node);
    table->m_NodeCount = flow->m_Nodes.size();
  } else {
    roots.push_back(only);
  }
  table->m_Index.reserve(roots.size());
  table->m_Entries.reserve(roots.size());

  // Depth first, in route order: the order a firing visits them.
  std::vector<FlowNode*> targets;  // each route's linked node, until it has its entry
  std::vector<FlowNode*> pending;
  for (FlowNode* root : roots) {
    pending.push_back(root);
    while (!pending.empty()) {
      FlowNode* node = pending.back();
      pending.pop_back();
      if (!table->m_Index.emplace(node, static_cast<std::uint32_t>(table->m_Entries.size())).second) continue;
      Entry entry;
      entry.record = node;
      entry.kind = KindOf(node->m_Type);
      entry.firstRoute = static_cast<std::uint32_t>(table->m_Routes.size());
      for (const auto& [uid, connector] : node->m_OutgoingConnectors) {
        const auto linked = node->m_LinkedNodes.find(connector->m_InNodeUID);
        if (linked == node->m_LinkedNodes.end()) continue;
        targets.push_back(linked->second);
        table->m_Routes.push_back({kNoEntry, connector->m_OutPortId, connector->m_InPortId});
      }
      entry.routeCount = static_cast<std::uint32_t>(table->m_Routes.size()) - entry.firstRoute;
      table->m_Entries.push_back(entry);
      for (std::size_t i = targets.size(); i-- > entry.firstRoute;) pending.push_back(targets[i]);
    }
  }
  for (std::size_t i = 0; i < targets.size(); ++i) table->m_Routes[i].target = table->m_Index.at(targets[i]);

  if (flow) {
    for (const auto& [uid, node] : flow->m_Nodes) {
      const std::uint32_t at = table->m_Index.at(node);
      switch (table->m_Entries[at].kind) {
        case Kind::Delay: table->m_Delays.push_back(at); break;
        case Kind::OnExe: table->m_OnExe.push_back(at); break;
        case Kind::OnUpdate: table->m_OnUpdate.push_back(at); break;
        default: break;
      }
    }
  }
  table->Refresh();
  return table;
}

void FlowTable::Refresh() {
  for (Entry& entry : m_Entries) {
    const FlowNode& node = *entry.record;
    entry.enabled = node.m_Enabled;
    entry.timed = node.m_Timed;
    entry.value = node.float_value_1;
    entry.truth = node.bool_value_1;
    entry.waiting = node.m_Waiting;
    entry.startClock = node.m_StartClock;
  }
}

bool FlowTable::EnterHighInput(std::uint32_t at, std::uint16_t port) {
  const std::pair<std::uint32_t, std::uint16_t> key(at, port);
  if (std::find(m_HighInputs.begin(), m_HighInputs.end(), key) != m_HighInputs.end()) return false;
  m_HighInputs.push_back(key);
  return true;
}

void FlowTable::LeaveHighInput(std::uint32_t at, std::uint16_t port) {
  const auto found = std::find(m_HighInputs.begin(), m_HighInputs.end(), std::make_pair(at, port));
  if (found != m_HighInputs.end()) m_HighInputs.erase(found);
}

void FlowSchema::RebuildTable() {
  m_Table = FlowTable::Build(this, nullptr);
  m_TableStale = false;
}

void FlowSchema::Enlist(bool alive) {
  std::vector<FlowSchema*>& flows = AliveFlows();
  if (alive) {
    flows.push_back(this);
  } else {
    flows.erase(std::remove(flows.begin(), flows.end(), this), flows.end());
  }
}

namespace {

// Command 100 ends the game at once. In the editor that would throw away the
// user's unsaved work, so there it stops the simulation instead. Either way
// nothing more of the tick runs.
void EndGame(const std::string& nodeUid) {
  g_Ended = true;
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

// The work of one flow in one tick (or one raised event): the activations it
// may still run, and whether it was cut.
struct FlowWork {
  FlowTable* table = nullptr;
  std::size_t left = kFlowWorkBudget;
  bool cut = false;
};

FlowWork* g_Work = nullptr;
int g_Depth = 0;

// Opens the work of a flow, or joins it when that flow is running already:
// whatever starts inside the flow's run (a run begun from a message box's
// event loop) shares its budget. Another flow gets a budget of its own. The
// outermost scope is the tick (or the event, or the call on a record).
class WorkScope {
 public:
  explicit WorkScope(FlowTable* table = nullptr) : m_Outer(g_Work) {
    if (g_Depth++ == 0) g_Ended = false;
    if (!g_Work || g_Work->table != table) {
      m_Own.table = table;
      g_Work = &m_Own;
    }
  }
  ~WorkScope() {
    g_Work = m_Outer;
    --g_Depth;
  }
  WorkScope(const WorkScope&) = delete;
  WorkScope& operator=(const WorkScope&) = delete;

  static bool Stopped() { return g_Work->cut || g_Ended; }

 private:
  FlowWork m_Own;
  FlowWork* m_Outer;
};

}  // namespace

// The work list. Each frame is an activation in progress (or a firing that
// no activation began: an event, a Delay's time running out): the output
// ports its reaction fires, in order, and how far it has got through the
// routes of the port firing now. The frame on top always runs first, so the
// order is that of a depth-first recursion. All frames of one run belong to
// the table the run started on.
class FlowRun {
 public:
  using Table = FlowTable;

  // The flow's table, made again when nodes came or went since the last one.
  static std::shared_ptr<Table> TableOf(FlowSchema& flow) {
    if (!flow.m_Table || flow.m_TableStale || flow.m_Table->m_NodeCount != flow.m_Nodes.size()) flow.RebuildTable();
    return flow.m_Table;
  }

  // The table holding the record, read afresh: its flow's, or one of its own
  // when no flow alive holds it.
  struct Place {
    std::shared_ptr<Table> table;
    std::uint32_t at;
  };
  static Place Locate(FlowNode* node) {
    for (FlowSchema* flow : AliveFlows()) {
      const auto held = flow->m_Nodes.find(node->m_UID);
      if (held == flow->m_Nodes.end() || held->second != node) continue;
      std::shared_ptr<Table> table = TableOf(*flow);
      std::uint32_t at = table->Find(node);
      if (at == kNoEntry) {  // the map was changed behind the flow's back
        flow->RebuildTable();
        table = flow->m_Table;
        at = table->Find(node);
      }
      table->Refresh();
      return {table, at};
    }
    return {Table::Build(nullptr, node), 0};
  }

  static void Activate(Table& table, std::uint32_t at, std::uint16_t input) {
    const Leave leave(table, Stack().size());
    Begin(table, at, input);
    Run(table, leave.base);
  }

  static void Fire(Table& table, std::uint32_t at, std::uint16_t port) {
    if (WorkScope::Stopped() || !table.m_Entries[at].enabled) return;
    const Leave leave(table, Stack().size());
    Frame frame;
    frame.entry = at;
    frame.ports[frame.count++] = port;
    Stack().push_back(frame);
    Run(table, leave.base);
  }

  // The first enabled node that an enabled node reaches through the output.
  static std::uint32_t NodeAtPort(const Table& table, std::uint32_t at, std::uint16_t port) {
    const Table::Entry& entry = table.m_Entries[at];
    if (!entry.enabled) return kNoEntry;
    const Table::Route* route = table.m_Routes.data() + entry.firstRoute;
    for (const Table::Route* end = route + entry.routeCount; route != end; ++route) {
      if (route->outPort == port && table.m_Entries[route->target].enabled) return route->target;
    }
    return kNoEntry;
  }

  static void ExecuteFunction(Table& table, std::uint32_t at) {
    const float code = table.m_Entries[at].value;
    if (code == kEndProcess) {
      EndGame(table.m_Entries[at].record->m_UID);
      return;
    }
    if (code != kStoreRunMode && code != kShowMessage && code != kLogText && code != kBackgroundColour) return;
    const std::uint32_t found = NodeAtPort(table, at, 3);
    if (found == kNoEntry) return;
    FlowNode* value = table.m_Entries[found].record;
    EngineRoot* root = g_EngineRoot;
    if (code == kStoreRunMode) {
      if (root) value->str_value_1 = root->m_RunMode;
    } else if (code == kShowMessage) {
      CurrentUserPrompt().ShowMessage(value->str_value_1, "Message");
    } else if (code == kLogText) {
      Report(value->str_value_1, false);
    } else if (root && root->m_RenderManager) {
      root->m_RenderManager->SetBackgroundColour(value->float_value_3, value->float_value_4, value->float_value_5,
                                                 value->float_value_6);
    }
  }

  static void UpdateDelay(Table& table, std::uint32_t at, double now) {
    Table::Entry& delay = table.m_Entries[at];
    if (!delay.timed || !delay.waiting || delay.kind != Kind::Delay) return;
    const std::uint32_t time = NodeAtPort(table, at, 2);
    const double elapsed = now - delay.startClock;
    delay.record->m_Elapsed = elapsed;
    if (time != kNoEntry && table.m_Entries[time].value < elapsed) {
      delay.waiting = false;
      delay.record->m_Waiting = false;
      Fire(table, at, 1);
    }
  }

  // The Delay update of the flow. One reading of the clock serves the pass:
  // what the Delays fire takes time, so a Delay examined later may find its
  // time run out one update later, never earlier.
  static void UpdateDelays(Table& table) {
    if (table.m_Delays.empty()) return;
    const double now = Platform::MonotonicMilliseconds();
    for (std::size_t i = 0; i < table.m_Delays.size() && !WorkScope::Stopped(); ++i) {
      UpdateDelay(table, table.m_Delays[i], now);
    }
  }

  // Fires output 0 of every enabled event node of the kind.
  static void Raise(Table& table, Kind kind) {
    const std::vector<std::uint32_t>& nodes = kind == Kind::OnExe ? table.m_OnExe : table.m_OnUpdate;
    for (std::size_t i = 0; i < nodes.size() && !WorkScope::Stopped(); ++i) {
      if (table.m_Entries[nodes[i]].enabled) Fire(table, nodes[i], 0);
    }
  }

  // One tick of an enabled flow, within a budget of its own: the Delay
  // nodes, then the event "OnUpdate.vfn".
  static void Tick(FlowSchema& flow) {
    const std::shared_ptr<Table> table = TableOf(flow);
    WorkScope work(table.get());
    UpdateDelays(*table);
    if (flow.m_Enabled) Raise(*table, Kind::OnUpdate);
  }

 private:
  struct Frame {
    std::uint32_t entry = 0;
    std::uint32_t route = 0;  // the next route of the port firing now; 0: the port has not begun
    std::uint16_t input = 0;  // held against re-entry while the frame lives
    std::uint16_t ports[2] = {0, 0};
    std::uint8_t count = 0;  // ports to fire
    std::uint8_t next = 0;   // the one firing now
    bool guarded = false;    // an activation (not a bare firing): it holds its input
  };

  // One stack for all runs: a run begun inside another (from a message box's
  // event loop) works above it and leaves it as it found it.
  static std::vector<Frame> s_Stack;
  static std::vector<Frame>& Stack() { return s_Stack; }

  // Ends every activation above `base`, giving back the inputs they hold.
  static void Drop(Table& table, std::size_t base) {
    std::vector<Frame>& stack = Stack();
    for (std::size_t i = base; i < stack.size(); ++i) {
      if (stack[i].guarded) table.LeaveInput(stack[i].entry, stack[i].input);
    }
    stack.resize(base);
  }

  // A run leaves the list as it found it, also when a command throws.
  struct Leave {
    Leave(Table& on, std::size_t at) : table(on), base(at) {}
    ~Leave() {
      if (Stack().size() > base) Drop(table, base);
    }
    Table& table;
    std::size_t base;
  };

  static void CutFlow(FlowWork& work) {
    work.cut = true;
    Table* table = work.table;
    if (table && table->m_BudgetReported) return;
    if (table) table->m_BudgetReported = true;
    const FlowSchema* flow = table ? table->m_Flow : nullptr;
    Report("The rest of the flow's tick was cut: it reached the budget of " + std::to_string(kFlowWorkBudget) +
               " node activations: (Flow: " + (flow ? flow->m_BaseName : std::string("NULL")) +
               ", at 'FlowNode::Activate')",
           false);
  }

  // Activates the node: the kind's reaction begins (its data are read and a
  // Function runs its command now), and the frame of what it fires goes on
  // top of the list.
  static void Begin(Table& table, std::uint32_t at, std::uint16_t input) {
    FlowWork& work = *g_Work;
    if (work.cut || g_Ended) return;
    if (work.left == 0) {
      CutFlow(work);
      return;
    }
    --work.left;
    if (!table.EnterInput(at, input)) {
      // Back into an activation still in progress, through the same input:
      // going on would repeat it without end. Cut here and say so once.
      Table::Entry& node = table.m_Entries[at];
      if (!node.cycleReported) {
        node.cycleReported = true;
        Report("A cycle in the flow was cut: (Node: " + node.record->m_UID + ", at 'FlowNode::Activate')", false);
      }
      return;
    }
    Frame frame;
    frame.entry = at;
    frame.input = input;
    frame.guarded = true;
    const auto fire = [&frame](std::uint16_t port) { frame.ports[frame.count++] = port; };
    switch (table.m_Entries[at].kind) {
      case Kind::Condition: {
        const std::uint32_t a = NodeAtPort(table, at, 3);
        const std::uint32_t b = NodeAtPort(table, at, 4);
        if (a != kNoEntry && b != kNoEntry) {
          if (table.m_Entries[a].truth == table.m_Entries[b].truth) {
            fire(1);
            fire(0);
          } else {
            fire(2);
          }
        }
        break;
      }
      case Kind::Function:
        if (input == 0) {
          ExecuteFunction(table, at);
          if (!g_Ended) fire(0);  // after the end of the game nothing more runs
        }
        break;
      case Kind::Switch:
        if (input == 0 || input == 1) fire(input);
        break;
      case Kind::Delay: {
        if (input == 0) {
          Table::Entry& delay = table.m_Entries[at];
          delay.startClock = Platform::MonotonicMilliseconds();
          delay.waiting = true;
          delay.record->m_StartClock = delay.startClock;
          delay.record->m_Waiting = true;
        }
        fire(0);
        break;
      }
      case Kind::TipTop:
        if (input == 0) fire(1);
        fire(0);
        break;
      case Kind::ChainSlot: fire(0); break;
      default: break;
    }
    // A node that leads nowhere has nothing to run on (most data nodes).
    if (frame.count == 0 || table.m_Entries[at].routeCount == 0) {
      table.LeaveInput(at, input);
      return;
    }
    Stack().push_back(frame);
  }

  // Runs the frames above `base` until none is left.
  static void Run(Table& table, std::size_t base) {
    std::vector<Frame>& stack = Stack();
    const Table::Entry* const entries = table.m_Entries.data();
    const Table::Route* const routes = table.m_Routes.data();
    while (stack.size() > base) {
      if (WorkScope::Stopped()) {
        Drop(table, base);  // the flow's tick is cut, or the game ended: every activation in progress ends here
        return;
      }
      Frame& frame = stack.back();
      const Table::Entry& node = entries[frame.entry];
      // A disabled node fires nothing; it is asked as each port begins.
      if (frame.next < frame.count && (frame.route != 0 || node.enabled)) {
        const std::uint16_t port = frame.ports[frame.next];
        std::uint32_t at = frame.route;
        while (at < node.routeCount) {
          const Table::Route& route = routes[node.firstRoute + at];
          if (route.outPort == port && entries[route.target].enabled) break;
          ++at;
        }
        if (at < node.routeCount) {
          frame.route = at + 1;
          const Table::Route route = routes[node.firstRoute + at];
          Begin(table, route.target, route.inPort);  // may grow the stack: `frame` is not used after it
          continue;
        }
      }
      if (frame.next + 1 < frame.count) {
        ++frame.next;
        frame.route = 0;
        continue;
      }
      if (frame.guarded) table.LeaveInput(frame.entry, frame.input);
      stack.pop_back();
    }
  }
};

std::vector<FlowRun::Frame> FlowRun::s_Stack;

void FlowManager::Update(double) {
  if (m_Running != 1 || m_Blocked != 0) return;
  WorkScope tick;
  for (const auto& [name, flow] : m_Flows) {
    if (m_Running != 1 || g_Ended) break;  // a flow ended the simulation
    if (flow->m_Enabled) FlowRun::Tick(*flow);
  }
}

void FlowManager::DispatchEvent(std::string eventName) {
  if (m_Running != 1 || m_Blocked != 0) return;
  WorkScope event;
  for (const auto& [name, flow] : m_Flows) {
    if (m_Running != 1 || g_Ended) break;
    if (flow->m_Enabled) flow->RaiseEvent(eventName);
  }
}

void FlowSchema::RaiseEvent(const std::string& event) {
  if (!m_Enabled) return;
  // Only the two event kinds react to an event, each to its own name.
  const Kind kind = KindOf(event);
  if (kind != Kind::OnExe && kind != Kind::OnUpdate) return;
  const std::shared_ptr<FlowTable> table = FlowRun::TableOf(*this);
  table->Refresh();
  WorkScope work(table.get());
  FlowRun::Raise(*table, kind);
}

void FlowSchema::UpdateNodes() {
  const std::shared_ptr<FlowTable> table = FlowRun::TableOf(*this);
  table->Refresh();
  WorkScope work(table.get());
  FlowRun::UpdateDelays(*table);
}

void FlowNode::OnEvent(const std::string& event) {
  if ((IsKind(event, FlowKind::kOnEXE) || IsKind(event, FlowKind::kOnUpdate)) && m_Type == event) Fire(0);
}

void FlowNode::Fire(std::uint16_t port) {
  const FlowRun::Place place = FlowRun::Locate(this);
  WorkScope work(place.table.get());
  FlowRun::Fire(*place.table, place.at, port);
}

void FlowNode::Activate(std::uint16_t port) {
  const FlowRun::Place place = FlowRun::Locate(this);
  WorkScope work(place.table.get());
  FlowRun::Activate(*place.table, place.at, port);
}

FlowNode* FlowNode::GetNodeAtPort(std::uint16_t port) {
  const FlowRun::Place place = FlowRun::Locate(this);
  const std::uint32_t found = FlowRun::NodeAtPort(*place.table, place.at, port);
  return found == kNoEntry ? nullptr : place.table->m_Entries[found].record;
}

void FlowNode::ExecuteFunction() {
  const FlowRun::Place place = FlowRun::Locate(this);
  WorkScope work(place.table.get());
  FlowRun::ExecuteFunction(*place.table, place.at);
}

void FlowNode::UpdateDelay() {
  const FlowRun::Place place = FlowRun::Locate(this);
  WorkScope work(place.table.get());
  FlowRun::UpdateDelay(*place.table, place.at, Platform::MonotonicMilliseconds());
}
