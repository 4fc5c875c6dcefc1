/*
 * Writes a flow as an XML script and reads a script back into new records. The writers emit the
 * header, then every node group and then every connector group, each in UID order. The reader
 * walks the parsed elements one name and value at a time: a KeyFinder turns each name into a key,
 * and FlowScriptReader applies that key to the flow, node or connector being built. A node joins
 * the flow when its flag is read, and a connector when its input port is, so a group that stops
 * before that key adds nothing. ReadFlowScript then refuses a script that names no flow, or whose
 * name and extension are not plain file names.
 */
#include "engine/flow/FlowScript.h"

#include <functional>
#include <iterator>
#include <string_view>
#include <unordered_map>

#include "engine/Conversions.h"
#include "engine/FileUtility.h"
#include "engine/Report.h"
#include "engine/flow/FlowKinds.h"
#include "engine/flow/FlowSchema.h"
#include "engine/scripts/XmlScript.h"

namespace {

// The name of the root element of every script written here, whether to a file or to text.
const char* const kRootElement = "Velmoran_Game_Engine_2-_FlowXMLScript";

// A base name and an extension read from a script become a file name of
// their own in the staging folder; nothing else may.
bool IsPlainFlowFileName(const FlowSchema& flow) {
  // Both parts are checked, because the writer joins them as base name, "." and extension to make
  // the file name.
  return IsPlainName(flow.m_BaseName) && IsPlainName(flow.m_Extension);
}

// Every key of the three groups, in the order the writer writes them.
enum class Key {
  BaseName, Extension, SchemaUid, ViewX, ViewY, Zoom, CurrentId, EnableFlow, FlowComment,
  NodeGroup, NodeUid, NodeClass, NodeType, NodeX, NodeY,
  Float1, Float2, Float3, Float4, Float5, Float6, Bool1, Bool2, Bool3, Str1, Str2, Str3,
  NodeEnabled, NodeComment, NodeFlag, NodeEnd,
  ConnectorGroup, ConnectorUid, OutNode, OutPort, InNode, InPort, ConnectorEnd,
  None,  // no key of the flow script
};

// There is one element name per key, indexed by the key's enum value. Names the writer emits that
// are not in this table come out as Key::None and are dropped.
constexpr std::string_view kKeyNames[] = {
    "file_base_name", "file_extension", "flow_schema_UID", "schema_pos_x", "schema_pos_y", "schema_pos_z",
    "current_id", "enable_flow", "flow_comment",
    "FlowXMLScript-Node", "FlowNode_UID", "flow_node_class", "flow_node_type", "flow_node_pos_x", "flow_node_pos_y",
    "float_value_1", "float_value_2", "float_value_3", "float_value_4", "float_value_5", "float_value_6",
    "bool_value_1", "bool_value_2", "bool_value_3", "str_value_1", "str_value_2", "str_value_3",
    "enable_flow_node", "flow_node_comment", "flow_node_flag", "FlowXMLScript-Node-END",
    "FlowXMLScript-Connector", "FlowConnector_UID", "out_port_FlowNode_UID", "out_port_id",
    "in_port_FlowNode_UID", "in_port_id", "FlowXMLScript-Connector-END",
};
// Stops the build if a name is added or dropped without its key, which would shift every later
// name onto the wrong key.
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::None));

// The key of an element name. A script as the engine writes it has its keys
// in the order above, a group following a group of its kind: the key after
// the one before is tried first, and only a name that is not that key is
// looked up.
class KeyFinder {
 public:
  Key Find(std::string_view name) {
    // For example, after "enable_flow" the expected key is FlowComment. An unknown name in between
    // goes to the map and comes back as None. "flow_comment" then matches here directly.
    if (name == kKeyNames[static_cast<int>(m_Next)]) return Found(m_Next);
    // A miss leaves m_Next unchanged, so an unknown element does not disturb the order being
    // followed.
    const auto key = Keys().find(name);
    return key == Keys().end() ? Key::None : Found(key->second);
  }

 private:
  static const std::unordered_map<std::string_view, Key>& Keys() {
    // The map is built once, on first use. Its string_view keys point into kKeyNames, which lasts
    // for the whole program.
    static const std::unordered_map<std::string_view, Key> keys = [] {
      std::unordered_map<std::string_view, Key> all;
      for (std::size_t i = 0; i < std::size(kKeyNames); ++i) all.emplace(kKeyNames[i], static_cast<Key>(i));
      return all;
    }();
    return keys;
  }

  Key Found(Key key) {
    switch (key) {
      // After a group's END, the name expected next is the start of another group of the same
      // kind. The first connector group, which follows the nodes, is found through the map.
      case Key::NodeEnd: m_Next = Key::NodeGroup; break;
      case Key::ConnectorEnd: m_Next = Key::ConnectorGroup; break;
      // Every other key expects the key that follows it. EnableFlow, for example, expects
      // FlowComment.
      default: m_Next = static_cast<Key>(static_cast<int>(key) + 1); break;
    }
    return key;
  }

  Key m_Next = Key::BaseName;
};

// The cast wraps modulo 65536. Text giving 70000 becomes 4464, and text giving -1 becomes 65535.
std::uint16_t TextToShort(std::string_view text) { return static_cast<std::uint16_t>(TextToInt(text)); }

// Reads the parsed document: the header keys outside a group, the node or
// connector keys inside one. Keys with nothing to set yet (before the header's
// "file_base_name", or before a group's UID) are passed over.
class FlowScriptReader {
 public:
  // The result is null when no "file_base_name" element was seen.
  FlowSchema* Read(const ScriptElements& elements) {
    KeyFinder keys;
    // Names without a key, such as the root, the group markers and the header's END, never reach
    // Apply.
    VisitElements(elements, [&](std::string_view name, std::string_view value) {
      const Key key = keys.Find(name);
      if (key != Key::None) Apply(key, value);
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
    // A group's start switches the mode whether or not a flow exists yet. The values inside that
    // group are then handled by the group's own method.
    if (key == Key::NodeGroup) {
      m_Group = Group::Node;
      return;
    }
    if (key == Key::ConnectorGroup) {
      m_Group = Group::Connector;
      return;
    }
    // Each "file_base_name" starts a new FlowSchema, and every later header, node or connector
    // value goes to that one.
    if (key == Key::BaseName) {
      m_Flow = new FlowSchema(std::string(value));
      return;
    }
    // Header values read before the base name have no flow to set and are passed over.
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
    // Reaching the END drops any node that is still incomplete here, so its later values cannot
    // land on it.
    if (key == Key::NodeEnd) {
      m_Group = Group::None;
      m_Node = nullptr;
      return;
    }
    // Each UID starts a fresh node with the reading constructor's defaults. Node values read
    // before any UID are passed over.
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
        // The timing flag is never stored. It is derived from the type, just as the editor's
        // constructor derives it.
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
        // Without a flow, the node is built but never added. If a node with the same UID is
        // already in the flow, AddNode keeps that one.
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
      // The reading constructor keeps the UID from the script, so connectors keep their identity
      // across a save and a load.
      m_Connector = new FlowConnector(std::string(value));
      return;
    }
    if (!m_Connector) return;
    switch (key) {
      case Key::OutNode: m_Connector->m_OutNodeUID = value; break;
      case Key::OutPort: m_Connector->m_OutPortId = TextToShort(value); break;
      case Key::InNode: m_Connector->m_InNodeUID = value; break;
      case Key::InPort:
        m_Connector->m_InPortId = TextToShort(value);
        // The input port is the connector's last value, so the connector joins the flow here. If a
        // connector with the same UID is already present, AddConnector keeps the first.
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

// The header values are written in the key order that KeyFinder follows first, so a clean read
// rarely needs the map lookup.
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
  // This key is written to the script but has no entry in kKeyNames, so the reader drops it as
  // Key::None.
  script.Value("flow_flag", flow->m_Flag);
  script.Value("flow_comment", flow->m_Comment);
  // Each END element carries its own name as its value, in the header, the node groups and the
  // connector groups alike.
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
  // Keys and values are paired by index, in the same order as the Float, Bool and Str keys, so a
  // read follows m_Next through them.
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
  // Nodes come out in UID order, because m_Nodes is a std::map.
  for (const auto& [uid, node] : flow->m_Nodes) WriteFlowNode(script, node);
}

void WriteFlowConnectors(ScriptWriter& script, FlowSchema* flow) {
  script.Marker("Connectors");
  for (const auto& [uid, connector] : flow->m_Connectors) WriteFlowConnector(script, connector);
}

namespace {

std::function<void(ScriptWriter&)> FlowElements(FlowSchema* flow) {
  // The lambda captures only the flow pointer, so the flow must still exist when the writer calls
  // it.
  return [flow](ScriptWriter& script) {
    WriteFlowProportions(script, flow);
    WriteFlowNodes(script, flow);
    WriteFlowConnectors(script, flow);
  };
}

}  // namespace

bool WriteFlowScript(FlowSchema* flow, std::string folder) {
  // The file goes into the given folder under the same base name and extension that ReadFlowScript
  // checks.
  return WriteScriptFile(kRootElement, FlowElements(flow), folder, flow->m_BaseName + "." + flow->m_Extension,
                         "WriteFlowScript");
}

std::string FlowScriptText(FlowSchema* flow) { return ScriptText(kRootElement, FlowElements(flow)); }

FlowSchema* ReadFlowScript(std::string text) {
  const auto elements = ParseScript(std::move(text), "flow script", "ReadFlowScript");
  // Text that does not parse gives null before the reader runs.
  if (!elements) return nullptr;
  FlowSchema* flow = FlowScriptReader().Read(*elements);
  std::string failure;
  // Both refusals are reported the same way below, with the reason built here.
  if (!flow) {
    failure = "it names no flow";
  } else if (!IsPlainFlowFileName(*flow)) {
    failure = "its name is no plain file name: " + flow->m_BaseName + "." + flow->m_Extension;
    // The refused flow is not returned. As with every record, it stays in memory.
    flow = nullptr;
  }
  if (!flow) Report("The flow script could not be read: (" + failure + ", at 'ReadFlowScript')", false);
  return flow;
}
