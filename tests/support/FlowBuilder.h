#pragma once
// Builds flows by hand with short UIDs, as a script would give them.
#include <cstdint>
#include <string>

#include "engine/flow/FlowSchema.h"

class FlowBuilder {
 public:
  explicit FlowBuilder(FlowSchema& flow) : m_Flow(flow) {}

  FlowNode* Node(const std::string& uid, const std::string& type) {
    auto* node = new FlowNode();
    node->m_UID = uid;
    node->m_Type = type;
    node->m_Timed = type == "Delay.vfn";
    m_Flow.AddNode(node);
    return node;
  }

  FlowNode* Variable(const std::string& uid) { return Node(uid, "Variable.vfn"); }

  // From output outPort of `out` to input inPort of `in`; the UID decides the
  // order in which connectors of the same output fire.
  FlowConnector* Connect(const std::string& uid, FlowNode* out, std::uint16_t outPort, FlowNode* in,
                         std::uint16_t inPort) {
    auto* connector = new FlowConnector();
    connector->m_UID = uid;
    connector->m_OutNodeUID = out->m_UID;
    connector->m_OutPortId = outPort;
    connector->m_InNodeUID = in->m_UID;
    connector->m_InPortId = inPort;
    m_Flow.AddConnector(connector);
    return connector;
  }

  // A Function node that logs `name` (command 301 with its text in a Variable
  // at output 3) each time it is activated on input 0.
  FlowNode* Probe(const std::string& name) {
    FlowNode* probe = Node("p." + name, "Function.vfn");
    probe->float_value_1 = 301.0f;
    FlowNode* text = Variable("v." + name);
    text->str_value_1 = name;
    Connect("pc." + name, probe, 3, text, 0);
    return probe;
  }

 private:
  FlowSchema& m_Flow;
};
