/*
 * Reads the renderer name into m_RenderKind once, at construction, which needs g_EngineRoot and
 * its configuration manager. Background colour requests go to a single process-wide hook.
 */
#include "engine/RenderManager.h"

#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"

RenderManager::RenderManager() {
  const std::string& name = g_EngineRoot->m_ConfigurationManager->m_GraphicsRenderer;
  // Only exact, case-sensitive matches count; any other name keeps the default 0.
  if (name == "Ogre1") m_RenderKind = 2;
  if (name == "wxOpenGL") m_RenderKind = 1;
  if (name == "wxTextCtrl") m_RenderKind = 0;
}

namespace {
RenderManager::BackgroundColourHook& BackgroundColour() {
  static RenderManager::BackgroundColourHook hook;
  return hook;
}
}  // namespace

void RenderManager::SetBackgroundColourHook(BackgroundColourHook hook) { BackgroundColour() = std::move(hook); }

void RenderManager::SetBackgroundColour(float r, float g, float b, float a) {
  if (BackgroundColour()) BackgroundColour()(*this, r, g, b, a);
}
