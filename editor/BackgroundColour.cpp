#include "editor/BackgroundColour.h"

#include <OgreColourValue.h>
#include <OgreViewport.h>
#include <cstdint>
#include <vector>
#include <wx/richtext/richtextctrl.h>
#include <wx/wupdlock.h>

#include "editor/Axon.h"
#include "editor/Game.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/RenderManager.h"
#include "viewports/AxonViewport.h"
#include "viewports/GameViewport.h"
#include "viewports/OpenGLCanvas.h"
#include "wxOgre/control.h"

namespace Torvane_Labs {
namespace {

// The render views a colour reaches in this run mode: the four editor views,
// or the game's one view. Missing frames and views are skipped.
struct Targets {
  std::vector<AxonViewport*> editor;
  GameViewport* game = nullptr;
};

Targets FindTargets() {
  Targets targets;
  const std::string& mode = g_EngineRoot->m_ConfigurationManager->m_RunMode;
  if (mode == "-editor") {
    if (Axon* axon = g_EngineRoot->m_Axon) {
      for (AxonViewport* view : axon->m_Viewports) {
        if (view) targets.editor.push_back(view);
      }
    }
  } else if (mode == "-game" || mode == "-debug" || mode == "-server" || mode == "-client") {
    if (Game* game = g_EngineRoot->m_Game) targets.game = game->m_GameViewport;
  }
  return targets;
}

void ColourOgre(wxOgreControl* control, const Ogre::ColourValue& colour) {
  if (control && control->m_Viewport) control->m_Viewport->setBackgroundColour(colour);
}

void ColourOpenGL(OpenGLCanvas* canvas, float r, float g, float b, float a) {
  if (!canvas) return;
  const float scale = 255.9f;
  canvas->SetClearColour(r / scale, g / scale, b / scale, a / scale);
}

void FillText(wxRichTextCtrl* text, const wxWindow* view, int cell, const wxColour& colour) {
  if (!text) return;
  const wxSize size = view->GetSize();
  // Frozen, the control lays the text out and repaints once at the end,
  // instead of after each piece into what may still be an empty rectangle.
  wxWindowUpdateLocker frozen(text);
  text->Clear();
  text->BeginTextColour(colour);
  for (int row = 0; row < size.y / cell; ++row) {
    for (int column = 0; column < size.x / cell; ++column) text->WriteText("#@I");
    text->Newline();
  }
  text->EndTextColour();
}

unsigned char LowByte(float value) {
  return static_cast<unsigned char>(static_cast<std::uint32_t>(static_cast<std::int32_t>(value)) & 0xFF);
}

void SetBackground(RenderManager& manager, float r, float g, float b, float a) {
  if (!g_EngineRoot || !g_EngineRoot->m_ConfigurationManager) return;
  const Targets targets = FindTargets();
  switch (manager.m_RenderKind) {
    case 2: {
      const Ogre::ColourValue colour(r, g, b, a);
      for (AxonViewport* view : targets.editor) ColourOgre(view->m_OgreControl, colour);
      for (AxonViewport* view : targets.editor) {
        if (view->m_OgreControl) view->m_OgreControl->Update();
      }
      if (targets.game && targets.game->m_OgreControl) {
        ColourOgre(targets.game->m_OgreControl, colour);
        targets.game->m_OgreControl->Update();
      }
      break;
    }
    case 1:
      // Each canvas has its own context and keeps the colour until its
      // context can take it, so the colour reaches the views it is meant for
      // even when it is set before they are on screen.
      for (AxonViewport* view : targets.editor) ColourOpenGL(view->m_GLCanvas, r, g, b, a);
      if (targets.game) ColourOpenGL(targets.game->m_GLCanvas, r, g, b, a);
      break;
    case 0: {
      const wxColour colour(LowByte(r), LowByte(g), LowByte(b), LowByte(a));
      for (AxonViewport* view : targets.editor) FillText(view->m_TextView, view, 17, colour);
      if (targets.game) FillText(targets.game->m_TextView, targets.game, 23, colour);
      break;
    }
    default:
      break;
  }
}

}  // namespace
}  // namespace Torvane_Labs

void InstallBackgroundColour() { RenderManager::SetBackgroundColourHook(&Torvane_Labs::SetBackground); }
