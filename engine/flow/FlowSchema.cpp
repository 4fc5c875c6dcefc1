#include "engine/flow/FlowSchema.h"

#include "engine/Conversions.h"
#include "engine/flow/FlowKinds.h"

FlowConnector::FlowConnector() : m_UID(NewUidText()) {}

FlowNode::FlowNode() = default;

FlowNode::FlowNode(int currentId, int, int, unsigned short nodeClass, std::string type, int x, int y)
    : m_UID(IntToText(static_cast<std::uint16_t>(currentId)) + "." + NewUidText()),
      m_Class(nodeClass),
      m_Type(std::move(type)),
      m_PosX(x),
      m_PosY(y) {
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

void FlowNode::AddLinkedNode(FlowNode* node) {
  if (m_LinkedNodes.emplace(node->m_UID, node).second) m_RoutesStale = true;
}

void FlowNode::AddOutgoingConnector(FlowConnector* connector) {
  if (m_OutgoingConnectors.emplace(connector->m_UID, connector).second) m_RoutesStale = true;
}

void FlowNode::ClearLinks() {
  m_LinkedNodes.clear();
  m_OutgoingConnectors.clear();
  m_Routes.clear();
  m_RoutesStale = false;
  m_CycleReported = false;
}

void FlowNode::RebuildRoutes() {
  // Every connector leaving this node, with the linked node its in-side
  // names: the pairs that the firing rules accept, in connector UID order.
  m_Routes.clear();
  for (const auto& [uid, connector] : m_OutgoingConnectors) {
    const auto linked = m_LinkedNodes.find(connector->m_InNodeUID);
    if (linked == m_LinkedNodes.end()) continue;
    m_Routes.push_back({linked->second, connector->m_OutPortId, connector->m_InPortId});
  }
  m_RoutesStale = false;
}

FlowSchema::FlowSchema(std::string baseName) : m_BaseName(std::move(baseName)), m_UID(NewUidText()) {}

void FlowSchema::AddNode(FlowNode* node) {
  if (m_Nodes.emplace(node->m_UID, node).second) m_IndexStale = true;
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
  if (m_Nodes.erase(uid) > 0) m_IndexStale = true;
}

void FlowSchema::RemoveConnector(std::string uid) { m_Connectors.erase(uid); }

void FlowSchema::Link() {
  for (const auto& [uid, node] : m_Nodes) node->ClearLinks();
  for (const auto& [uid, connector] : m_Connectors) {
    if (!connector->m_Active) continue;
    FlowNode* out = FindNode(connector->m_OutNodeUID);
    FlowNode* in = FindNode(connector->m_InNodeUID);
    if (!out || !in) continue;  // a connector to a node not in this flow carries nothing
    out->AddLinkedNode(in);
    out->AddOutgoingConnector(connector);
  }
  m_IndexStale = true;
  m_BudgetReported = false;
}

void FlowSchema::RefreshIndex() {
  if (!m_IndexStale && m_IndexedCount == m_Nodes.size()) return;
  m_DelayNodes.clear();
  m_OnExeNodes.clear();
  m_OnUpdateNodes.clear();
  for (const auto& [uid, node] : m_Nodes) {
    if (node->m_Type == FlowKind::kDelay) m_DelayNodes.push_back(node);
    else if (node->m_Type == FlowKind::kOnEXE) m_OnExeNodes.push_back(node);
    else if (node->m_Type == FlowKind::kOnUpdate) m_OnUpdateNodes.push_back(node);
  }
  m_IndexStale = false;
  m_IndexedCount = m_Nodes.size();
}
