#include "engine/MapManager.h"

#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"

bool MapManager::OpenProject(std::string name) {
  g_EngineRoot->m_ConfigurationManager->m_CurrentProject = name;
  return true;
}

void MapManager::LoadProjectWorld() {}
