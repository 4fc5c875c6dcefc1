/*
 * Checks WriteFlowScript and ReadFlowScript. A flow is written as an XML script with a header
 * group, a Nodes group and a Connectors group, and reading it back restores every stored field.
 * Reading walks the elements in order: a node or connector joins the flow only when its final key
 * is read, and values that come before the header's base name are passed over. Bad text and unsafe
 * names are refused with one log line and no flow. Writing goes through a temporary file beside
 * the target and fails when the folder is missing.
 */
#include <gtest/gtest.h>

#include "engine/flow/FlowScript.h"
#include "tests/engine/FlowFixture.h"

namespace {

using Lines = std::vector<std::string>;

// The exact bytes written for an empty flow: tab indentation, a newline after each element, every
// header key, and the END marker closing the header.
const char* const kEmptyFlowScript =
    "<Velmoran_Game_Engine_2-_FlowXMLScript>\n"
    "\t<Script_Proportions>\n"
    "\t\t<file_base_name>Application.v_world</file_base_name>\n"
    "\t\t<file_extension>v_flow</file_extension>\n"
    "\t\t<flow_schema_UID>u-1</flow_schema_UID>\n"
    "\t\t<schema_pos_x>0</schema_pos_x>\n"
    "\t\t<schema_pos_y>0</schema_pos_y>\n"
    "\t\t<schema_pos_z>0.6</schema_pos_z>\n"
    "\t\t<current_id>1</current_id>\n"
    "\t\t<enable_flow>true</enable_flow>\n"
    "\t\t<flow_flag>NULL</flow_flag>\n"
    "\t\t<flow_comment>NULL</flow_comment>\n"
    "\t\t<Script_Proportions-END>Script_Proportions-END</Script_Proportions-END>\n"
    "\t</Script_Proportions>\n"
    "\t<Nodes/>\n"
    "\t<Connectors/>\n"
    "</Velmoran_Game_Engine_2-_FlowXMLScript>\n";

// The script text of a header, then the given groups.
std::string Script(const std::string& groups, const std::string& baseName = "F.v_scene") {
  // The header carries only a base name, and the given groups follow an empty Nodes element.
  return "<Velmoran_Game_Engine_2-_FlowXMLScript><Script_Proportions><file_base_name>" + baseName +
         "</file_base_name></Script_Proportions><Nodes/>" + groups + "</Velmoran_Game_Engine_2-_FlowXMLScript>";
}

class FlowScriptTest : public FlowFixture {
 protected:
  // Writes into Engine/Temp and returns the text of the file named base name, dot, extension.
  std::string WriteAndRead(FlowSchema& flow) {
    EXPECT_TRUE(WriteFlowScript(&flow, "../../Engine/Temp"));
    return m_Root.ReadFile("../../Engine/Temp/" + flow.m_BaseName + "." + flow.m_Extension);
  }
};

TEST_F(FlowScriptTest, AnEmptyFlowIsWrittenByteForByte) {
  FlowSchema flow("Application.v_world");
  flow.m_UID = "u-1";
  // A longer file already there must be replaced entirely; any kept tail would fail the byte
  // comparison.
  m_Root.WriteFile("../../Engine/Temp/Application.v_world.v_flow", "an older, longer file to replace entirely");
  const std::string text = WriteAndRead(flow);
  EXPECT_EQ(text, kEmptyFlowScript);

  FlowSchema* back = ReadFlowScript(text);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->m_BaseName, "Application.v_world");
  EXPECT_EQ(back->m_UID, "u-1");
  // Zoom is written as 0.6 and compared with float tolerance.
  EXPECT_FLOAT_EQ(back->m_Zoom, 0.6f);
  EXPECT_TRUE(back->m_Nodes.empty());
  EXPECT_TRUE(back->m_Connectors.empty());
}

TEST_F(FlowScriptTest, EveryFieldSurvivesTheRoundTrip) {
  FlowSchema flow("0.abc.Map.v_scene");
  flow.m_UID = "flow-uid";
  flow.m_CurrentId = 42;
  flow.m_ViewX = -300;
  flow.m_ViewY = 150;
  flow.m_Zoom = 0.25f;
  flow.m_Enabled = false;
  flow.m_Comment = "a comment with blanks";
  // The header flag is not restored on reading, which leaves the default NULL.
  flow.m_Flag = "not read back";
  FlowBuilder build(flow);
  FlowNode* node = build.Node("7.n", "Delay.vfn");
  node->m_Class = 3;
  node->m_PosX = -12;
  node->m_PosY = 276;
  node->float_value_1 = 1000.0f;
  node->float_value_2 = -2.5f;
  // The six floats span a negative, a fraction, a million and zero, and each must read back
  // exactly.
  node->float_value_3 = 0.1f;
  node->float_value_4 = 1000000.0f;
  node->float_value_5 = 0.0f;
  node->float_value_6 = 255.0f;
  node->bool_value_1 = false;
  node->bool_value_3 = false;
  node->str_value_1 = "first";
  // An empty string must come back empty, distinct from the NULL default.
  node->str_value_2 = "";
  // Markup characters in text must survive writing and reading the XML.
  node->str_value_3 = "third <&> text";
  node->m_Enabled = false;
  node->m_Comment = "node comment";
  node->m_Flag = "flagged";
  node->m_Waiting = true;  // not stored
  FlowNode* other = build.Node("8.m", "Switch.vfn");
  // From port 2 of node to port 1 of other.
  FlowConnector* connector = build.Connect("c-1", node, 2, other, 1);

  FlowSchema* back = ReadFlowScript(WriteAndRead(flow));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->m_BaseName, "0.abc.Map.v_scene");
  EXPECT_EQ(back->m_Extension, "v_flow");
  EXPECT_EQ(back->m_UID, "flow-uid");
  EXPECT_EQ(back->m_CurrentId, 42);
  EXPECT_EQ(back->m_ViewX, -300);
  EXPECT_EQ(back->m_ViewY, 150);
  EXPECT_EQ(back->m_Zoom, 0.25f);
  EXPECT_FALSE(back->m_Enabled);
  EXPECT_EQ(back->m_Comment, "a comment with blanks");
  EXPECT_EQ(back->m_Flag, "NULL");

  ASSERT_EQ(back->m_Nodes.size(), 2u);
  const FlowNode* n = back->FindNode("7.n");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->m_Class, 3);
  EXPECT_EQ(n->m_Type, "Delay.vfn");
  EXPECT_EQ(n->m_PosX, -12);
  EXPECT_EQ(n->m_PosY, 276);
  EXPECT_EQ((std::vector<float>{n->float_value_1, n->float_value_2, n->float_value_3, n->float_value_4,
                                n->float_value_5, n->float_value_6}),
            (std::vector<float>{1000.0f, -2.5f, 0.1f, 1000000.0f, 0.0f, 255.0f}));
  EXPECT_EQ((std::vector<bool>{n->bool_value_1, n->bool_value_2, n->bool_value_3}),
            (std::vector<bool>{false, true, false}));
  EXPECT_EQ(n->str_value_1, "first");
  EXPECT_EQ(n->str_value_2, "");
  EXPECT_EQ(n->str_value_3, "third <&> text");
  EXPECT_FALSE(n->m_Enabled);
  EXPECT_EQ(n->m_Comment, "node comment");
  EXPECT_EQ(n->m_Flag, "flagged");
  EXPECT_TRUE(n->m_Timed);  // from its type
  EXPECT_FALSE(n->m_Waiting);
  EXPECT_FALSE(back->FindNode("8.m")->m_Timed);

  ASSERT_EQ(back->m_Connectors.size(), 1u);
  const FlowConnector* c = back->FindConnector("c-1");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_OutNodeUID, connector->m_OutNodeUID);
  EXPECT_EQ(c->m_OutPortId, 2);
  EXPECT_EQ(c->m_InNodeUID, "8.m");
  EXPECT_EQ(c->m_InPortId, 1);
  EXPECT_TRUE(back->FindNode("7.n")->m_LinkedNodes.empty());  // read, not linked
}

// A node group commits on its flag key and a connector group on its in_port_id key. The END
// element commits nothing, and keys after the commit key are lost.
TEST_F(FlowScriptTest, GroupsJoinTheFlowOnlyAtTheirLastKey) {
  FlowSchema* flow = ReadFlowScript(Script(
      "<FlowXMLScript-Node><FlowNode_UID>no-flag</FlowNode_UID><flow_node_type>Switch.vfn</flow_node_type>"
      "<FlowXMLScript-Node-END/></FlowXMLScript-Node>"
      "<FlowXMLScript-Node><FlowNode_UID>kept</FlowNode_UID><flow_node_flag>f</flow_node_flag>"
      "<flow_node_comment>too late</flow_node_comment><FlowXMLScript-Node-END/></FlowXMLScript-Node>"
      "<Connectors/>"
      "<FlowXMLScript-Connector><FlowConnector_UID>no-in-port</FlowConnector_UID>"
      "<out_port_id>1</out_port_id><FlowXMLScript-Connector-END/></FlowXMLScript-Connector>"
      "<FlowXMLScript-Connector><FlowConnector_UID>c</FlowConnector_UID><in_port_id>2</in_port_id>"
      "</FlowXMLScript-Connector>"));
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->FindNode("no-flag"), nullptr);
  ASSERT_NE(flow->FindNode("kept"), nullptr);
  // The comment came after the flag, so it keeps its default.
  EXPECT_EQ(flow->FindNode("kept")->m_Comment, "NULL");
  EXPECT_EQ(flow->FindNode("kept")->float_value_1, 0.1f);  // a missing key keeps the reading default
  // This group had its out port and an END but never an in port.
  EXPECT_EQ(flow->FindConnector("no-in-port"), nullptr);
  ASSERT_NE(flow->FindConnector("c"), nullptr);  // a group without END runs on: here it has what it needs
  EXPECT_EQ(flow->FindConnector("c")->m_InPortId, 2);
}

// Header values are parsed by type, and each parse is checked on an edge case.
TEST_F(FlowScriptTest, HeaderValuesReadAsTheirTypes) {
  FlowSchema* flow = ReadFlowScript(
      "<r><Script_Proportions><schema_pos_x>99</schema_pos_x>"  // before the flow exists: passed over
      "<file_base_name>F.v_scene</file_base_name><enable_flow>TRUE</enable_flow><schema_pos_z>0.6</schema_pos_z>"
      "<flow_flag>set</flow_flag><flow_comment/></Script_Proportions></r>");
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->m_ViewX, 0);
  // TRUE in capitals reads as false.
  EXPECT_FALSE(flow->m_Enabled);
  EXPECT_EQ(flow->m_Zoom, 0.6f);
  EXPECT_EQ(flow->m_Flag, "NULL");
  // An empty element reads as empty text, not NULL.
  EXPECT_EQ(flow->m_Comment, "");
}

// A node group whose flag is read before any header is dropped without logging anything.
TEST_F(FlowScriptTest, ANodeBeforeTheHeaderIsPassedOver) {
  FlowSchema* flow = ReadFlowScript(
      "<r><FlowXMLScript-Node><FlowNode_UID>early</FlowNode_UID><flow_node_flag>f</flow_node_flag>"
      "<FlowXMLScript-Node-END/></FlowXMLScript-Node>"
      "<Script_Proportions><file_base_name>F.v_scene</file_base_name></Script_Proportions></r>");
  ASSERT_NE(flow, nullptr);
  EXPECT_TRUE(flow->m_Nodes.empty());
  EXPECT_EQ(Logged(), Lines{});
}

// One unreadable case: the script text and a fragment the single log line must contain.
struct BadScript {
  friend void PrintTo(const BadScript& c, std::ostream* os) { *os << c.name; }
  const char* name;
  std::string text;
  const char* reason;
};

class UnreadableScripts : public FlowScriptTest, public testing::WithParamInterface<BadScript> {};

TEST_P(UnreadableScripts, AreReportedAndGiveNoFlow) {
  EXPECT_EQ(ReadFlowScript(GetParam().text), nullptr);
  const Lines lines = Logged();
  ASSERT_EQ(lines.size(), 1u);
  // Every refusal starts with the common prefix and carries the parser's or the name check's
  // reason.
  EXPECT_EQ(lines[0].rfind("The flow script could not be read: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(GetParam().reason), std::string::npos) << lines[0];
}

// Parse errors carry the XML parser's message with line and column. A header with no base name
// names no flow. A base name or extension holding a slash or backslash, or that is a bare .. or
// empty, is no plain file name.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableScripts,
    testing::Values(BadScript{"Empty", "", "no element found (line 1, column 1)"},
                    BadScript{"Malformed", "<a><b></a>", "mismatched tag (line 1, column 9)"},
                    BadScript{"NoBaseName", "<r><Script_Proportions/></r>", "it names no flow"},
                    BadScript{"ParentFolder", Script("", "../../../outside"), "no plain file name"},
                    BadScript{"Folder", Script("", "sub/name"), "no plain file name"},
                    BadScript{"Backslash", Script("", "..\\up"), "no plain file name"},
                    BadScript{"Dots", Script("", ".."), "no plain file name"},
                    BadScript{"EmptyName", Script("", ""), "no plain file name"},
                    BadScript{"Extension",
                              "<r><Script_Proportions><file_base_name>F</file_base_name>"
                              "<file_extension>x/../../y</file_extension></Script_Proportions></r>",
                              "no plain file name"}),
    [](const testing::TestParamInfo<BadScript>& info) { return std::string(info.param.name); });

// A name that is not a plain file name is refused, and a missing folder fails when the temporary
// file is created; each logs one line, in that order.
TEST_F(FlowScriptTest, AFlowIsWrittenOnlyUnderAPlainNameIntoAnExistingFolder) {
  FlowSchema escaping("../escaped");
  EXPECT_FALSE(WriteFlowScript(&escaping, "../../Engine/Temp"));
  // Temp/../escaped would have landed directly in Engine, and nothing was created there.
  EXPECT_FALSE(std::filesystem::exists(m_Root.Root() / "Engine/escaped.v_flow"));
  FlowSchema fine("Fine.v_scene");
  EXPECT_FALSE(WriteFlowScript(&fine, "../../Engine/Missing"));
  // The File field joins folder and name with a backslash.
  EXPECT_EQ(Logged(), (Lines{"The script was not written: its name is no plain file name: (Name: "
                             "../escaped.v_flow, at 'WriteFlowScript')",
                             "The script could not be written: cannot create a temporary file beside "
                             "'../../Engine/Missing/Fine.v_scene.v_flow': No such file or directory: (File: "
                             "../../Engine/Missing\\Fine.v_scene.v_flow, at 'WriteFlowScript')"}));
}

}  // namespace
