#pragma once
// The flow script (".v_flow"): one XML document per flow, every value the
// text of its own element, read back by walking the parsed document.
#include <string>

class FlowSchema;
class FlowNode;
class FlowConnector;
class ScriptWriter;

// Writes folder + "\" + base name + "." + extension, replacing that file.
// False, with a report, when the file name is not a single plain name or the
// file cannot be written.
bool WriteFlowScript(FlowSchema* flow, std::string folder);
// The text WriteFlowScript writes for the flow as it is now.
std::string FlowScriptText(FlowSchema* flow);

// A new flow with the script's nodes and connectors, not yet linked. Null,
// with a report, when the text is empty or no flow script, or when its base
// name or extension could not be a file name of its own.
FlowSchema* ReadFlowScript(std::string text);

// The element writers: each writes its elements into the element open in the
// script (the root).
void WriteFlowProportions(ScriptWriter& script, FlowSchema* flow);
void WriteFlowNodes(ScriptWriter& script, FlowSchema* flow);
void WriteFlowConnectors(ScriptWriter& script, FlowSchema* flow);
void WriteFlowNode(ScriptWriter& script, FlowNode* node);
void WriteFlowConnector(ScriptWriter& script, FlowConnector* connector);
