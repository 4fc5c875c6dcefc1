#pragma once
// The flows in memory, kept by name; the current flow (the one LawMaker shows
// and edits) and the current project's world flow; and the interpreter's two
// entry points.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class FlowSchema;

// The most node activations that one flow runs in one tick (or in one raised
// event). A flow may legally multiply its work (a node reached by two
// connectors runs twice, so a chain of such nodes doubles it at every step):
// at the budget the rest of that flow's tick is cut, one log line names the
// flow, and the other flows run as usual; the next tick starts the flow
// afresh. Real flows stay far below it.
constexpr std::size_t kFlowWorkBudget = 1000000;

class FlowManager {
 public:
  // A new flow with that base name becomes the current flow and is added.
  FlowSchema* CreateFlow(std::string name);
  // Keeps the flow under its base name; a name already kept keeps its flow.
  void AddFlow(FlowSchema* flow);
  // Null when no flow has that base name.
  FlowSchema* GetFlowByName(std::string name);
  // Reads the script; the new flow becomes the current flow and is added.
  // Text that is no flow script is reported and gives null, and then nothing
  // changes (the current flow stays what it was).
  FlowSchema* LoadFlow(std::string text);
  // The link pass on every flow in name order.
  void LinkAll();
  // Takes the node or connector with that UID out of every flow that holds it
  // (the flows, and the current and world flows where those are not among
  // them), a node with the connectors that touch it, and relinks each flow it
  // changed, so the removed item fires no more.
  void RemoveItem(std::string uid);

  // The project operations set the world flow through this, naming the
  // project it belongs to: a flow is saved only into its own project.
  void SetWorldFlow(FlowSchema* flow, std::string project);
  // Lets every flow go, the current and the world flow with them: their
  // project was left, and a flow of it must not run, be listed or be saved in
  // another. The records stay in memory, as every record does.
  void DropFlows();

  // Saves the flow into the current project's package; only the world flow
  // of that very project can be saved this way (a scene's flow is saved with
  // its scene). True only when the package was written; else the report
  // says why.
  bool SaveFlow(FlowSchema* flow);
  bool SaveCurrentFlow() { return SaveFlow(m_CurrentFlow); }

  // The interpreter's entry points (FlowInterpreter.cpp), each giving every
  // flow a work budget of kFlowWorkBudget activations.
  // One tick (the step is not used): in every enabled flow, in name order,
  // the Delay nodes and then the event "OnUpdate.vfn".
  void Update(double step);
  // Raises the event in every enabled flow, in name order.
  void DispatchEvent(std::string eventName);

  std::map<std::string, FlowSchema*> m_Flows;
  std::uint8_t m_Running = 0;  // 1 while the simulation runs
  std::uint8_t m_Blocked = 0;  // non-zero suppresses updates and events
  FlowSchema* m_CurrentFlow = nullptr;
  FlowSchema* m_WorldFlow = nullptr;
  std::string m_WorldFlowProject = "NULL";  // the project m_WorldFlow belongs to
};

// Called by the canvas when the user completes a cable: adds a connector from
// output port outPort of the node outNodeUid to input port inPort of the node
// inNodeUid to the flow, links that flow and returns the connector's UID. A
// connector joining the same two ports already is not made again: its UID is
// returned. Without a flow nothing is made and the text is empty.
std::string CreateFlowConnector(FlowSchema* flow, std::string inNodeUid, unsigned short inPort, std::string outNodeUid,
                                unsigned short outPort);
// The same into the current flow.
std::string CreateFlowConnector(std::string inNodeUid, unsigned short inPort, std::string outNodeUid,
                                unsigned short outPort);
