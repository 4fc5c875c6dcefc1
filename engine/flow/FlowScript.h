#pragma once
// The flow script (".v_flow"): one XML document per flow, every value the
// text of its own element, written by the DOM writer and read back by walking
// the parsed document.
#include <string>

#include <Poco/DOM/Document.h>
#include <Poco/DOM/Element.h>

class FlowSchema;
class FlowNode;
class FlowConnector;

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

// The element writers: each appends its elements to the root.
void WriteFlowProportions(Poco::XML::Element* root, Poco::XML::Document* document, FlowSchema* flow);
void WriteFlowNodes(Poco::XML::Element* root, Poco::XML::Document* document, FlowSchema* flow);
void WriteFlowConnectors(Poco::XML::Element* root, Poco::XML::Document* document, FlowSchema* flow);
void WriteFlowNode(Poco::XML::Element* root, Poco::XML::Document* document, FlowNode* node);
void WriteFlowConnector(Poco::XML::Element* root, Poco::XML::Document* document, FlowConnector* connector);
