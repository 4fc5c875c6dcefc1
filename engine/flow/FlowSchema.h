#pragma once
// The records of a flow: the flow document, its nodes and its connectors.
// They know nothing of the canvas; canvas items refer to them by UID text.
// Records are created with new and never deleted: removing one only takes it
// out of its flow's map.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FlowNode;

// A connection from an output port of one node (the "out" side, the source of
// a firing) to an input port of another (the "in" side). Port ids are the
// 0-based port indices of the canvas node kinds.
class FlowConnector {
 public:
  FlowConnector();
  // The reading constructor: the UID is the script's, and no new one is made.
  explicit FlowConnector(std::string uid);

  std::string m_UID;
  std::uint16_t m_OutPortId = 0;
  std::string m_OutNodeUID = "NULL";
  std::uint16_t m_InPortId = 0;
  std::string m_InNodeUID = "NULL";
  bool m_Active = true;  // only active connectors are linked
};

class FlowNode {
 public:
  // The reading constructor: the script reader fills in the rest.
  FlowNode();
  // A node inserted in the editor: its UID is the flow's current id (as an
  // unsigned 16-bit number), "." and a new UUID; the kind's defaults follow.
  // The port counts are the canvas node's and are not kept.
  FlowNode(int currentId, int inputs, int outputs, unsigned short nodeClass, std::string type, int x, int y);

  void AddLinkedNode(FlowNode* node);
  void AddOutgoingConnector(FlowConnector* connector);
  // Empties both link maps (the start of every link pass).
  void ClearLinks();

  // The interpreter (FlowInterpreter.cpp). Called on a record, each reads
  // the record's flow afresh before it runs.
  void OnEvent(const std::string& event);
  void Fire(std::uint16_t port);
  void Activate(std::uint16_t port);
  FlowNode* GetNodeAtPort(std::uint16_t port);
  void ExecuteFunction();
  void UpdateDelay();

  std::string m_UID;
  std::uint16_t m_Class = 0;  // 1 event, 2 action, 3 variable (the page may store 1 to 6)
  std::string m_Type;         // the kind's name, such as "Switch.vfn"
  std::int32_t m_PosX = 0;
  std::int32_t m_PosY = 0;
  bool m_Waiting = false;  // a Delay's timer is running
  // Milliseconds on the monotonic clock. Kept in double: a float loses whole
  // milliseconds after a few hours of uptime, and the Delay's timing with it.
  double m_Elapsed = 0.0;
  double m_StartClock = 0.0;
  float float_value_1 = 0.1f;
  float float_value_2 = 0.1f;
  float float_value_3 = 0.1f;
  float float_value_4 = 0.1f;
  float float_value_5 = 0.1f;
  float float_value_6 = 0.1f;
  bool bool_value_1 = true;
  bool bool_value_2 = true;
  bool bool_value_3 = true;
  std::string str_value_1 = "NULL";
  std::string str_value_2 = "NULL";
  std::string str_value_3 = "NULL";
  bool m_Enabled = true;  // a disabled node neither receives events nor is activated
  bool m_Timed = false;   // takes part in the Delay update
  std::string m_Comment = "NULL";
  std::string m_Flag = "NULL";
  // Filled by the link pass only; never stored.
  std::map<std::string, FlowNode*> m_LinkedNodes;
  std::map<std::string, FlowConnector*> m_OutgoingConnectors;
};

// The interpreter's own compact picture of a flow (FlowInterpreter.cpp).
class FlowTable;

class FlowSchema {
 public:
  explicit FlowSchema(std::string baseName);
  ~FlowSchema();
  FlowSchema(const FlowSchema&) = delete;
  FlowSchema& operator=(const FlowSchema&) = delete;

  // Insert under the record's own UID; a UID already present keeps its record.
  // Change m_Nodes only through these (the interpreter keeps a table of it).
  void AddNode(FlowNode* node);
  void AddConnector(FlowConnector* connector);
  FlowNode* FindNode(std::string uid);
  FlowConnector* FindConnector(std::string uid);
  void RemoveNode(std::string uid);
  void RemoveConnector(std::string uid);

  // The link pass: rebuilds every node's link maps from the active connectors
  // whose two nodes are in this flow, so a removed node or connector no longer
  // fires and linking twice changes nothing.
  void Link();

  // The interpreter (FlowInterpreter.cpp).
  void RaiseEvent(const std::string& event);
  void UpdateNodes();

  std::map<std::string, FlowNode*> m_Nodes;
  std::map<std::string, FlowConnector*> m_Connectors;
  std::string m_Extension = "v_flow";
  std::string m_BaseName;  // the flow's name in the manager and its script's file name
  std::string m_UID;
  std::int32_t m_CurrentId = 1;  // begins the UID of the next node made in the editor
  std::int32_t m_ViewX = 0;
  std::int32_t m_ViewY = 0;
  float m_Zoom = 0.6f;
  bool m_Enabled = true;  // a disabled flow takes part in no update and no event
  std::string m_Flag = "NULL";
  std::string m_Comment = "NULL";

 private:
  friend class FlowRun;

  // Builds the interpreter's table from the link maps (FlowInterpreter.cpp).
  void RebuildTable();
  // Enters the flow in the list of flows alive, or takes it out: a node's own
  // entry points find their flow there (FlowInterpreter.cpp).
  void Enlist(bool alive);

  // Made by the link pass, and again on the next run after a node was added
  // or removed. A run holds the table it started on, so a relink while a
  // message box of the flow is open leaves that run its table.
  std::shared_ptr<FlowTable> m_Table;
  bool m_TableStale = true;
};
