/*
 * A single window holds one render view chosen by the configured renderer name, placed as the
 * centre pane of the window's own wxAuiManager. The constructor builds the view at once. For
 * "Ogre1" it starts OGRE, makes the control, loads the resources and gives the control a scene
 * manager of its own.
 */
#include "viewports/GameViewport.h"

#include <OgreException.h>
#include <OgreSceneManager.h>

#include <wx/dcclient.h>

#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include <wx/richtext/richtextctrl.h>

#include "viewports/OpenGLCanvas.h"
#include "viewports/RenderViews.h"
#include "wxOgre/OgreSystem.h"
#include "wxOgre/WindowRoom.h"
#include "wxOgre/control.h"

namespace Torvane_Labs {

wxBEGIN_EVENT_TABLE(GameViewport, wxWindow)
  EVT_ERASE_BACKGROUND(GameViewport::OnEraseBackground)
  EVT_PAINT(GameViewport::OnPaint)
  EVT_SIZE(GameViewport::OnSize)
wxEND_EVENT_TABLE()

GameViewport::GameViewport(std::string, wxWindow* parent, int, wxWindowID id, const wxPoint&, const wxSize&, long,
                           const wxValidator&, const wxString&)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, 0, "panel"), m_Manager(this, wxAUI_MGR_DEFAULT) {
  SetWindowStyleFlag(wxBORDER_NONE);
  Show(true);
  CreateRenderView();
}

GameViewport::~GameViewport() {
  // Destroying a window tells its manager first, which then lets it go.
  if (m_Manager.GetManagedWindow()) m_Manager.Update();
  // UnInit detaches the manager from this window before the member itself is destroyed.
  m_Manager.UnInit();
}

void GameViewport::CreateRenderView() {
  const std::string& renderer = g_EngineRoot->m_ConfigurationManager->m_GraphicsRenderer;
  wxWindow* view = nullptr;
  if (renderer == "wxOpenGL") {
    view = m_GLCanvas = NewOpenGLView(this);
  } else if (renderer == "Ogre1") {
    StartOgre();
    view = m_OgreControl = NewOgreView(this);
    LoadOgreResources();
    // Without a render window OGRE did not start, which has been reported.
    if (m_OgreControl->m_RenderWindow) {
      try {
        m_OgreControl->CreateSceneManager(Ogre::ST_GENERIC, "");
      } catch (const Ogre::Exception& e) {
        ShowOgreException(e);
      }
    }
    m_OgreControl->Refresh(true);
  } else if (renderer == "wxTextCtrl") {
    view = m_TextView = NewTextView(this);
  }
  // An unknown renderer name leaves the window with no render view and no pane.
  if (view) AddRenderViewPane(m_Manager, view);
}

// 320 by 240 is the size asked for when no layout gives one.
wxSize GameViewport::DoGetBestSize() const { return wxSize(320, 240); }

void GameViewport::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
  wxWindow::DoSetSize(x, y, width, height, sizeFlags);
  // The game frame's only pane: a frame shrunk to nothing takes it away.
  FollowRoom(this);
}

// Instead of erasing the background, any pending repaint is carried out at once.
void GameViewport::OnEraseBackground(wxEraseEvent&) { Update(); }

void GameViewport::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  // The paint DC must be made in a paint handler even when it draws nothing; the render view in
  // the pane paints itself.
  Update();
}

void GameViewport::OnSize(wxSizeEvent&) {}

}  // namespace Torvane_Labs
