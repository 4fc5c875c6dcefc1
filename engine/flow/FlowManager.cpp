#include "engine/flow/FlowManager.h"

#include <algorithm>
#include <vector>

#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/PackageStaging.h"
#include "engine/Report.h"
#include "engine/ResourceManager.h"
#include "engine/flow/FlowSchema.h"
#include "engine/flow/FlowScript.h"

FlowSchema* FlowManager::CreateFlow(std::string name) {
  m_CurrentFlow = new FlowSchema(name);
  AddFlow(m_CurrentFlow);
  return m_CurrentFlow;
}

void FlowManager::AddFlow(FlowSchema* flow) {
  if (flow) m_Flows.emplace(flow->m_BaseName, flow);
}

FlowSchema* FlowManager::GetFlowByName(std::string name) {
  for (const auto& [key, flow] : m_Flows) {
    if (flow->m_BaseName == name) return flow;
  }
  return nullptr;
}

FlowSchema* FlowManager::LoadFlow(std::string text) {
  FlowSchema* flow = ReadFlowScript(text);
  if (!flow) return nullptr;
  m_CurrentFlow = flow;
  AddFlow(flow);
  return flow;
}

void FlowManager::LinkAll() {
  for (const auto& [name, flow] : m_Flows) flow->Link();
}

void FlowManager::RemoveItem(std::string uid) {
  // The current and world flows need not be among the kept flows (a new or
  // cleared project's world flow is not); the canvas shows them all the same.
  std::vector<FlowSchema*> flows;
  for (const auto& [name, flow] : m_Flows) flows.push_back(flow);
  for (FlowSchema* extra : {m_CurrentFlow, m_WorldFlow}) {
    if (extra && std::find(flows.begin(), flows.end(), extra) == flows.end()) flows.push_back(extra);
  }
  for (FlowSchema* flow : flows) {
    bool changed = false;
    if (flow->FindNode(uid)) {
      flow->RemoveNode(uid);
      // A connector left without its node would be saved, drawn again at the
      // next start with a loose end, and joined again by a node of that UID.
      std::vector<std::string> touching;
      for (const auto& [key, connector] : flow->m_Connectors) {
        if (connector->m_OutNodeUID == uid || connector->m_InNodeUID == uid) touching.push_back(key);
      }
      for (const std::string& key : touching) flow->RemoveConnector(key);
      changed = true;
    }
    if (flow->FindConnector(uid)) {
      flow->RemoveConnector(uid);
      changed = true;
    }
    if (changed) flow->Link();
  }
}

void FlowManager::SetWorldFlow(FlowSchema* flow, std::string project) {
  m_WorldFlow = flow;
  m_WorldFlowProject = flow ? project : "NULL";
}

void FlowManager::DropFlows() {
  m_Flows.clear();
  m_CurrentFlow = nullptr;
  SetWorldFlow(nullptr, "NULL");
}

bool FlowManager::SaveFlow(FlowSchema* flow) {
  const std::string where = ", at 'FlowManager::SaveFlow')";
  if (!flow) {
    Report("The flow was not saved: no flow is open: (at 'FlowManager::SaveFlow')", false);
    return false;
  }
  FileUtility files;
  const std::string project = g_EngineRoot->m_ConfigurationManager->m_CurrentProject;
  // The user asked for a save: one that cannot happen is shown, as the
  // project's save shows it.
  const std::string missing = ResourceManager::ProjectRefusal();
  if (!missing.empty()) {
    Report("The flow was not saved: " + missing + ": (Name: " + flow->m_BaseName + where, true);
    return false;
  }

  const std::string extension = files.GetExtension(flow->m_BaseName);
  if (extension == "v_scene") {
    Report("For sving this '.v_flow' script, use Axon::SceneSaver, that save flow with scene authomticlly;", true);
    return false;
  }
  if (extension != "v_world") {
    Report("The flow was not saved: it is neither the world flow nor a scene's flow: (Name: " + flow->m_BaseName +
               ", Project: " + project + where,
           false);
    return false;
  }
  // Only the world flow of the open project goes into that project's package:
  // a flow of the same name left over from another project never does.
  if (flow != m_WorldFlow || m_WorldFlowProject != project) {
    Report("The flow was not saved: it is not the world flow of the project: (Name: " + flow->m_BaseName +
               ", Project: " + project + where,
           false);
    return false;
  }

  const std::string package = kProjectsFolder + project + kApplicationPackage;
  // A script that cannot be written is shown as the project's save shows it:
  // the user asked for a save and must learn that none happened.
  return GuardedOperation("The flow could not be saved", flow->m_BaseName, "FlowManager::SaveFlow", [&] {
    StagedFiles staged;
    const std::string script = staged.File(flow->m_BaseName + "." + flow->m_Extension);
    RequireWritten(WriteFlowScript(flow, kStagingFolder), "the world flow script");
    // The package is rewritten in its own folder and replaced whole: a
    // failure leaves it as it was.
    files.WritePackage(package, package, {script});
    return true;
  });
}

std::string CreateFlowConnector(FlowSchema* flow, std::string inNodeUid, unsigned short inPort, std::string outNodeUid,
                                unsigned short outPort) {
  if (!flow) {
    Report("The connector was not made: no flow is open: (at 'CreateFlowConnector')", false);
    return std::string();
  }
  // A second connector between the same two ports would fire the input twice.
  for (const auto& [uid, existing] : flow->m_Connectors) {
    if (existing->m_InNodeUID == inNodeUid && existing->m_InPortId == inPort && existing->m_OutNodeUID == outNodeUid &&
        existing->m_OutPortId == outPort) {
      return uid;
    }
  }
  auto* connector = new FlowConnector();
  connector->m_InNodeUID = inNodeUid;
  connector->m_InPortId = inPort;
  connector->m_OutNodeUID = outNodeUid;
  connector->m_OutPortId = outPort;
  flow->AddConnector(connector);
  flow->Link();
  return connector->m_UID;
}

std::string CreateFlowConnector(std::string inNodeUid, unsigned short inPort, std::string outNodeUid,
                                unsigned short outPort) {
  FlowManager* manager = g_EngineRoot ? g_EngineRoot->m_FlowManager : nullptr;
  return CreateFlowConnector(manager ? manager->m_CurrentFlow : nullptr, inNodeUid, inPort, outNodeUid, outPort);
}
