#include "engine/flow/FlowScript.h"

#include <functional>
#include <string_view>
#include <unordered_map>

#include "engine/Conversions.h"
#include "engine/FileUtility.h"
#include "engine/Report.h"
#include "engine/flow/FlowKinds.h"
#include "engine/flow/FlowSchema.h"
#include "engine/scripts/XmlScript.h"

namespace {

const char* const kRootElement = "Velmoran_Game_Engine_2-_FlowXMLScript";

// A base name and an extension read from a script become a file name of
// their own in the staging folder; nothing else may.
bool IsPlainFlowFileName(const FlowSchema& flow) {
  return IsPlainName(flow.m_BaseName) && IsPlainName(flow.m_Extension);
}

// Every key of the three groups, so that reading looks each element name up
// once.
enum class Key {
  BaseName, Extension, SchemaUid, ViewX, ViewY, Zoom, CurrentId, EnableFlow, FlowComment,
  NodeGroup, NodeEnd, NodeUid, NodeClass, NodeType, NodeX, NodeY,
  Float1, Float2, Float3, Float4, Float5, Float6, Bool1, Bool2, Bool3, Str1, Str2, Str3,
  NodeEnabled, NodeComment, NodeFlag,
  ConnectorGroup, ConnectorEnd, ConnectorUid, OutNode, OutPort, InNode, InPort,
};

const std::unordered_map<std::string_view, Key>& Keys() {
  static const std::unordered_map<std::string_view, Key> keys = {
      {"file_base_name", Key::BaseName}, {"file_extension", Key::Extension},
      {"flow_schema_UID", Key::SchemaUid}, {"schema_pos_x", Key::ViewX}, {"schema_pos_y", Key::ViewY},
      {"schema_pos_z", Key::Zoom}, {"current_id", Key::CurrentId}, {"enable_flow", Key::EnableFlow},
      {"flow_comment", Key::FlowComment},
      {"FlowXMLScript-Node", Key::NodeGroup}, {"FlowXMLScript-Node-END", Key::NodeEnd},
      {"FlowNode_UID", Key::NodeUid}, {"flow_node_class", Key::NodeClass}, {"flow_node_type", Key::NodeType},
      {"flow_node_pos_x", Key::NodeX}, {"flow_node_pos_y", Key::NodeY},
      {"float_value_1", Key::Float1}, {"float_value_2", Key::Float2}, {"float_value_3", Key::Float3},
      {"float_value_4", Key::Float4}, {"float_value_5", Key::Float5}, {"float_value_6", Key::Float6},
      {"bool_value_1", Key::Bool1}, {"bool_value_2", Key::Bool2}, {"bool_value_3", Key::Bool3},
      {"str_value_1", Key::Str1}, {"str_value_2", Key::Str2}, {"str_value_3", Key::Str3},
      {"enable_flow_node", Key::NodeEnabled}, {"flow_node_comment", Key::NodeComment},
      {"flow_node_flag", Key::NodeFlag},
      {"FlowXMLScript-Connector", Key::ConnectorGroup}, {"FlowXMLScript-Connector-END", Key::ConnectorEnd},
      {"FlowConnector_UID", Key::ConnectorUid}, {"out_port_FlowNode_UID", Key::OutNode},
      {"out_port_id", Key::OutPort}, {"in_port_FlowNode_UID", Key::InNode}, {"in_port_id", Key::InPort},
  };
  return keys;
}

std::uint16_t TextToShort(std::string_view text) { return static_cast<std::uint16_t>(TextToInt(text)); }

// Reads the parsed document: the header keys outside a group, the node or
// connector keys inside one. Keys with nothing to set yet (before the header's
// "file_base_name", or before a group's UID) are passed over.
class FlowScriptReader {
 public:
  FlowSchema* Read(const ScriptElements& elements) {
    VisitElements(elements, [this](std::string_view name, std::string_view value) {
      const auto key = Keys().find(name);
      if (key != Keys().end()) Apply(key->second, value);
    });
    return m_Flow;
  }

 private:
  enum class Group { None, Node, Connector };

  void Apply(Key key, std::string_view value) {
    switch (m_Group) {
      case Group::None: ApplyHeader(key, value); break;
      case Group::Node: ApplyNode(key, value); break;
      case Group::Connector: ApplyConnector(key, value); break;
    }
  }

  void ApplyHeader(Key key, std::string_view value) {
    if (key == Key::NodeGroup) {
      m_Group = Group::Node;
      return;
    }
    if (key == Key::ConnectorGroup) {
      m_Group = Group::Connector;
      return;
    }
    if (key == Key::BaseName) {
      m_Flow = new FlowSchema(std::string(value));
      return;
    }
    if (!m_Flow) return;
    switch (key) {
      case Key::Extension: m_Flow->m_Extension = value; break;
      case Key::SchemaUid: m_Flow->m_UID = value; break;
      case Key::ViewX: m_Flow->m_ViewX = TextToInt(value); break;
      case Key::ViewY: m_Flow->m_ViewY = TextToInt(value); break;
      case Key::Zoom: m_Flow->m_Zoom = TextToFloat(value); break;
      case Key::CurrentId: m_Flow->m_CurrentId = TextToInt(value); break;
      case Key::EnableFlow: m_Flow->m_Enabled = TextToBool(value); break;
      case Key::FlowComment: m_Flow->m_Comment = value; break;
      default: break;  // node and connector keys outside their group
    }
  }

  void ApplyNode(Key key, std::string_view value) {
    if (key == Key::NodeEnd) {
      m_Group = Group::None;
      m_Node = nullptr;
      return;
    }
    if (key == Key::NodeUid) {
      m_Node = new FlowNode();
      m_Node->m_UID = value;
      return;
    }
    if (!m_Node) return;
    switch (key) {
      case Key::NodeClass: m_Node->m_Class = TextToShort(value); break;
      case Key::NodeType:
        m_Node->m_Type = value;
        if (value == FlowKind::kDelay) m_Node->m_Timed = true;
        break;
      case Key::NodeX: m_Node->m_PosX = TextToInt(value); break;
      case Key::NodeY: m_Node->m_PosY = TextToInt(value); break;
      case Key::Float1: m_Node->float_value_1 = TextToFloat(value); break;
      case Key::Float2: m_Node->float_value_2 = TextToFloat(value); break;
      case Key::Float3: m_Node->float_value_3 = TextToFloat(value); break;
      case Key::Float4: m_Node->float_value_4 = TextToFloat(value); break;
      case Key::Float5: m_Node->float_value_5 = TextToFloat(value); break;
      case Key::Float6: m_Node->float_value_6 = TextToFloat(value); break;
      case Key::Bool1: m_Node->bool_value_1 = TextToBool(value); break;
      case Key::Bool2: m_Node->bool_value_2 = TextToBool(value); break;
      case Key::Bool3: m_Node->bool_value_3 = TextToBool(value); break;
      case Key::Str1: m_Node->str_value_1 = value; break;
      case Key::Str2: m_Node->str_value_2 = value; break;
      case Key::Str3: m_Node->str_value_3 = value; break;
      case Key::NodeEnabled: m_Node->m_Enabled = TextToBool(value); break;
      case Key::NodeComment: m_Node->m_Comment = value; break;
      case Key::NodeFlag:
        // The flag is the node's last value: the node joins the flow here.
        m_Node->m_Flag = value;
        if (m_Flow) m_Flow->AddNode(m_Node);
        m_Node = nullptr;
        break;
      default: break;
    }
  }

  void ApplyConnector(Key key, std::string_view value) {
    if (key == Key::ConnectorEnd) {
      m_Group = Group::None;
      m_Connector = nullptr;
      return;
    }
    if (key == Key::ConnectorUid) {
      m_Connector = new FlowConnector();
      m_Connector->m_UID = value;
      return;
    }
    if (!m_Connector) return;
    switch (key) {
      case Key::OutNode: m_Connector->m_OutNodeUID = value; break;
      case Key::OutPort: m_Connector->m_OutPortId = TextToShort(value); break;
      case Key::InNode: m_Connector->m_InNodeUID = value; break;
      case Key::InPort:
        m_Connector->m_InPortId = TextToShort(value);
        if (m_Flow) m_Flow->AddConnector(m_Connector);
        m_Connector = nullptr;
        break;
      default: break;
    }
  }

  Group m_Group = Group::None;
  FlowSchema* m_Flow = nullptr;
  FlowNode* m_Node = nullptr;
  FlowConnector* m_Connector = nullptr;
};

}  // namespace

void WriteFlowProportions(ScriptWriter& script, FlowSchema* flow) {
  script.Open("Script_Proportions");
  script.Value("file_base_name", flow->m_BaseName);
  script.Value("file_extension", flow->m_Extension);
  script.Value("flow_schema_UID", flow->m_UID);
  script.Value("schema_pos_x", IntToText(flow->m_ViewX));
  script.Value("schema_pos_y", IntToText(flow->m_ViewY));
  script.Value("schema_pos_z", FloatToText(flow->m_Zoom));
  script.Value("current_id", IntToText(flow->m_CurrentId));
  script.Value("enable_flow", BoolToText(flow->m_Enabled));
  script.Value("flow_flag", flow->m_Flag);
  script.Value("flow_comment", flow->m_Comment);
  script.Value("Script_Proportions-END", "Script_Proportions-END");
  script.Close();
}

void WriteFlowNode(ScriptWriter& script, FlowNode* node) {
  static const char* const kFloatKeys[] = {"float_value_1", "float_value_2", "float_value_3",
                                           "float_value_4", "float_value_5", "float_value_6"};
  static const char* const kBoolKeys[] = {"bool_value_1", "bool_value_2", "bool_value_3"};
  static const char* const kTextKeys[] = {"str_value_1", "str_value_2", "str_value_3"};
  script.Open("FlowXMLScript-Node");
  script.Value("FlowNode_UID", node->m_UID);
  script.Value("flow_node_class", IntToText(node->m_Class));
  script.Value("flow_node_type", node->m_Type);
  script.Value("flow_node_pos_x", IntToText(node->m_PosX));
  script.Value("flow_node_pos_y", IntToText(node->m_PosY));
  const float floats[] = {node->float_value_1, node->float_value_2, node->float_value_3,
                          node->float_value_4, node->float_value_5, node->float_value_6};
  for (int i = 0; i < 6; ++i) script.Value(kFloatKeys[i], FloatToText(floats[i]));
  const bool bools[] = {node->bool_value_1, node->bool_value_2, node->bool_value_3};
  for (int i = 0; i < 3; ++i) script.Value(kBoolKeys[i], BoolToText(bools[i]));
  const std::string* texts[] = {&node->str_value_1, &node->str_value_2, &node->str_value_3};
  for (int i = 0; i < 3; ++i) script.Value(kTextKeys[i], *texts[i]);
  script.Value("enable_flow_node", BoolToText(node->m_Enabled));
  script.Value("flow_node_comment", node->m_Comment);
  script.Value("flow_node_flag", node->m_Flag);
  script.Value("FlowXMLScript-Node-END", "FlowXMLScript-Node-END");
  script.Close();
}

void WriteFlowConnector(ScriptWriter& script, FlowConnector* connector) {
  script.Open("FlowXMLScript-Connector");
  script.Value("FlowConnector_UID", connector->m_UID);
  script.Value("out_port_FlowNode_UID", connector->m_OutNodeUID);
  script.Value("out_port_id", IntToText(connector->m_OutPortId));
  script.Value("in_port_FlowNode_UID", connector->m_InNodeUID);
  script.Value("in_port_id", IntToText(connector->m_InPortId));
  script.Value("FlowXMLScript-Connector-END", "FlowXMLScript-Connector-END");
  script.Close();
}

// The groups go straight below the root, after an empty element that marks
// where they begin.
void WriteFlowNodes(ScriptWriter& script, FlowSchema* flow) {
  script.Marker("Nodes");
  for (const auto& [uid, node] : flow->m_Nodes) WriteFlowNode(script, node);
}

void WriteFlowConnectors(ScriptWriter& script, FlowSchema* flow) {
  script.Marker("Connectors");
  for (const auto& [uid, connector] : flow->m_Connectors) WriteFlowConnector(script, connector);
}

namespace {

std::function<void(ScriptWriter&)> FlowElements(FlowSchema* flow) {
  return [flow](ScriptWriter& script) {
    WriteFlowProportions(script, flow);
    WriteFlowNodes(script, flow);
    WriteFlowConnectors(script, flow);
  };
}

}  // namespace

bool WriteFlowScript(FlowSchema* flow, std::string folder) {
  return WriteScriptFile(kRootElement, FlowElements(flow), folder, flow->m_BaseName + "." + flow->m_Extension,
                         "WriteFlowScript");
}

std::string FlowScriptText(FlowSchema* flow) { return ScriptText(kRootElement, FlowElements(flow)); }

FlowSchema* ReadFlowScript(std::string text) {
  const auto elements = ParseScript(std::move(text), "flow script", "ReadFlowScript");
  if (!elements) return nullptr;
  FlowSchema* flow = FlowScriptReader().Read(*elements);
  std::string failure;
  if (!flow) {
    failure = "it names no flow";
  } else if (!IsPlainFlowFileName(*flow)) {
    failure = "its name is no plain file name: " + flow->m_BaseName + "." + flow->m_Extension;
    flow = nullptr;
  }
  if (!flow) Report("The flow script could not be read: (" + failure + ", at 'ReadFlowScript')", false);
  return flow;
}
