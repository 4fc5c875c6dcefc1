/*
 * Makes and edits flow records. Connectors and nodes get their UIDs when they are built, and a
 * schema keeps both in maps keyed by UID. The link pass turns the active connectors into each
 * source node's link maps and then rebuilds the interpreter's table. Adding or removing a node
 * marks that table stale; a connector change reaches the table only through the next Link.
 */
#include "engine/flow/FlowSchema.h"

#include "engine/Conversions.h"
#include "engine/flow/FlowKinds.h"

FlowConnector::FlowConnector() : m_UID(NewUidText()) {}

FlowConnector::FlowConnector(std::string uid) : m_UID(std::move(uid)) {}

FlowNode::FlowNode() = default;

// The id is cut to 16 bits before it becomes text, so a current id of 65537 gives a UID that
// begins "1.".
FlowNode::FlowNode(int currentId, int, int, unsigned short nodeClass, std::string type, int x, int y)
    : m_UID(IntToText(static_cast<std::uint16_t>(currentId)) + "." + NewUidText()),
      m_Class(nodeClass),
      m_Type(std::move(type)),
      m_PosX(x),
      m_PosY(y) {
  // These kind defaults apply only to nodes inserted in the editor. A node read from a script
  // takes its values from the script, and the reader sets a Delay's timing flag itself.
  if (m_Type == FlowKind::kDelay) {
    m_Timed = true;
    float_value_1 = 0.0f;
  } else if (m_Type == FlowKind::kGroup) {
    float_value_1 = 250.0f;
    float_value_2 = 100.0f;
  } else if (m_Type == FlowKind::kCondition || m_Type == FlowKind::kFunction) {
    float_value_1 = 1.0f;  // a Function's 1.0 is "no command"
  }
}

void FlowNode::AddLinkedNode(FlowNode* node) { m_LinkedNodes.emplace(node->m_UID, node); }

void FlowNode::AddOutgoingConnector(FlowConnector* connector) {
  m_OutgoingConnectors.emplace(connector->m_UID, connector);
}

void FlowNode::ClearLinks() {
  m_LinkedNodes.clear();
  m_OutgoingConnectors.clear();
}

FlowSchema::FlowSchema(std::string baseName) : m_BaseName(std::move(baseName)), m_UID(NewUidText()) { Enlist(true); }

FlowSchema::~FlowSchema() { Enlist(false); }

void FlowSchema::AddNode(FlowNode* node) {
  // emplace reports an insertion only for a new UID, so a duplicate changes neither the map nor
  // the table's state.
  if (m_Nodes.emplace(node->m_UID, node).second) m_TableStale = true;
}

void FlowSchema::AddConnector(FlowConnector* connector) { m_Connectors.emplace(connector->m_UID, connector); }

FlowNode* FlowSchema::FindNode(std::string uid) {
  const auto found = m_Nodes.find(uid);
  return found == m_Nodes.end() ? nullptr : found->second;
}

FlowConnector* FlowSchema::FindConnector(std::string uid) {
  const auto found = m_Connectors.find(uid);
  return found == m_Connectors.end() ? nullptr : found->second;
}

void FlowSchema::RemoveNode(std::string uid) {
  if (m_Nodes.erase(uid) > 0) m_TableStale = true;
}

void FlowSchema::RemoveConnector(std::string uid) { m_Connectors.erase(uid); }

void FlowSchema::Link() {
  // Clearing every node first lets a connector removed or deactivated since the last pass drop out
  // of its source node.
  for (const auto& [uid, node] : m_Nodes) node->ClearLinks();
  for (const auto& [uid, connector] : m_Connectors) {
    if (!connector->m_Active) continue;
    FlowNode* out = FindNode(connector->m_OutNodeUID);
    FlowNode* in = FindNode(connector->m_InNodeUID);
    if (!out || !in) continue;  // a connector to a node not in this flow carries nothing
    out->AddLinkedNode(in);
    out->AddOutgoingConnector(connector);
  }
  RebuildTable();
}
