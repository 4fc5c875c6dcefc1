#include "engine/RenderManager.h"

#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"

RenderManager::RenderManager() {
  const std::string& name = g_EngineRoot->m_ConfigurationManager->m_GraphicsRenderer;
  if (name == "Ogre1") m_RenderKind = 2;
  if (name == "wxOpenGL") m_RenderKind = 1;
  if (name == "wxTextCtrl") m_RenderKind = 0;
}
