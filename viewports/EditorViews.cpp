/*
 * Builds the editor's centre: a four-way splitter pane holding four views and, for the renderer
 * "Ogre1", one OGRE scene with a grid that all four share. CreateViewports must run first, because
 * it fills the splitter and the viewports array that PlaceViewportCameras reads to aim each camera
 * at the configured view origin. CycleViewport only steps the splitter's expanded pane. All three
 * read the renderer name, view origin, camera distance and background colour from the engine
 * root's configuration manager.
 */
#include "viewports/EditorViews.h"

#include <OgreCamera.h>
#include <OgreException.h>
#include <OgreManualObject.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

#include <wx/aui/framemanager.h>

#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "viewports/AxonViewport.h"
#include "viewports/Grid.h"
#include "viewports/RenderViews.h"
#include "viewports/ViewMath.h"
#include "wxOgre/OgreSystem.h"
#include "wxOgre/control.h"
#include "wxOgre/wxFourWaySplitter.h"

namespace Torvane_Labs {

namespace {

// Each view goes into the splitter slot of the same index, so pane i is kViewNames[i], from "Top"
// at 0 to "Face" at 3. ViewCameraPlacement and the pane cycling rely on this order.
void MakeViews(wxFourWaySplitter* splitter, AxonViewport* (&viewports)[4]) {
  for (int i = 0; i < 4; ++i) {
    viewports[i] = new AxonViewport(kViewNames[i], splitter, -1, -1, wxDefaultPosition, wxDefaultSize,
                                    wxBORDER_SUNKEN | wxTRANSPARENT_WINDOW, wxDefaultValidator, "Control");
    splitter->m_Windows[i] = viewports[i];
  }
}

// One scene for the four views, holding the grid around the view origin.
void BuildEditorScene(AxonViewport* (&viewports)[4]) {
  // The scene is made on the first view's control and handed to the other three, and only this
  // control's render window is checked.
  wxOgreControl* top = viewports[0]->m_OgreControl;
  // Without a render window OGRE did not start, which has been reported: the
  // views stay empty.
  if (!top->m_RenderWindow) return;
  const ConfigurationManager& config = *g_EngineRoot->m_ConfigurationManager;
  try {
    Ogre::SceneManager* scene = top->CreateSceneManager(Ogre::ST_GENERIC, "");
    for (int i = 1; i < 4; ++i) viewports[i]->m_OgreControl->SetSceneManager(scene);
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3::ZERO,
                                                                            Ogre::Quaternion::IDENTITY);
    auto* grid = new oged::Grid();  // kept, like the scene, for the whole run
    const ViewOrigin& o = config.m_ViewOrigin;
    // The grid is 1000 units on each axis around the view origin, with spacings 25, 250 and 500.
    // With origin (0,0,0), Build runs x and z from -500 to 500, which gives 1001 lines each way.
    Ogre::ManualObject* manual = grid->Build(scene, "Grid", Ogre::Vector3(1000, 1000, 1000), Ogre::Vector3(25, 250, 500),
                                             Ogre::Vector3(static_cast<float>(o.x), static_cast<float>(o.y),
                                                           static_cast<float>(o.z)),
                                             Ogre::Vector3::ZERO);
    // The grid node is placed 120 units along negative z, whatever the origin is.
    node->setPosition(0, 0, -120);
    node->attachObject(manual);
    for (AxonViewport* view : viewports) {
      if (view->m_OgreControl->m_Camera) view->m_OgreControl->m_Camera->setNearClipDistance(0.01f);
    }
    const ColourRGB& colour = config.m_BackgroundColour;
    for (AxonViewport* view : viewports) {
      if (view->m_OgreControl->m_Viewport) {
        view->m_OgreControl->m_Viewport->setBackgroundColour(Ogre::ColourValue(colour.r, colour.g, colour.b, 1.0f));
      }
    }
  } catch (const Ogre::Exception& e) {
    ShowOgreException(e);
  }
}

}  // namespace

void CreateViewports(wxWindow* frame, wxAuiManager& manager, wxFourWaySplitter*& splitter,
                     AxonViewport* (&viewports)[4]) {
  splitter = new wxFourWaySplitter(frame, -1, wxDefaultPosition, wxDefaultSize, wxSP_3DBORDER, "splitter");
  const std::string& renderer = g_EngineRoot->m_ConfigurationManager->m_GraphicsRenderer;
  // For any other renderer name no views are made and the array is left as it was, but the
  // splitter pane is still added.
  if (renderer == "wxTextCtrl" || renderer == "wxOpenGL") {
    MakeViews(splitter, viewports);
  } else if (renderer == "Ogre1") {
    // The root comes before the views, whose controls make the render windows. The resources wait
    // for the first render window, and the scene is built last, after the resources.
    StartOgre();
    MakeViews(splitter, viewports);
    LoadOgreResources();
    BuildEditorScene(viewports);
  }
  manager.AddPane(splitter, wxAuiPaneInfo()
                                .Name("inst_splitter")
                                .Caption("inst_splitter")
                                .CentrePane()
                                .CloseButton(false)
                                .MaximizeButton(false)
                                .DestroyOnClose(false));
  manager.Update();
}

void PlaceViewportCameras(wxAuiManager& manager, wxFourWaySplitter* splitter,
                          AxonViewport* const (&viewports)[4]) {
  const ConfigurationManager& config = *g_EngineRoot->m_ConfigurationManager;
  if (config.m_GraphicsRenderer == "Ogre1") {
    const ViewOrigin& o = config.m_ViewOrigin;
    const Ogre::Vector3 origin(static_cast<float>(o.x), static_cast<float>(o.y), static_cast<float>(o.z));
    for (int i = 0; i < 4; ++i) {
      // Missing views and cameras are skipped.
      Ogre::Camera* camera = viewports[i] ? viewports[i]->m_OgreControl->m_Camera : nullptr;
      if (!camera) continue;
      // With origin (0,0,0) and distance 100, the Top camera sits at (0,100,1) looking at the
      // origin. Only pane 2 gets the solid, perspective flags.
      const CameraPlacement place = ViewCameraPlacement(i, o, config.m_CameraDistance);
      camera->setPosition(static_cast<float>(place.x), static_cast<float>(place.y), static_cast<float>(place.z));
      camera->lookAt(origin);
      camera->setPolygonMode(place.wireframe ? Ogre::PM_WIREFRAME : Ogre::PM_SOLID);
      camera->setProjectionType(place.perspective ? Ogre::PT_PERSPECTIVE : Ogre::PT_ORTHOGRAPHIC);
    }
  }
  // Pane 2 is "Perspective", and it is expanded for every renderer, not only OGRE.
  splitter->SetExpandedPane(2);
  manager.Update();
}

void CycleViewport(wxFourWaySplitter* splitter) {
  // The expanded pane steps 0, 1, 2, 3, then -1 (all four shown), then back to 0.
  splitter->SetExpandedPane(NextCycledPane(splitter->m_ExpandedPane));
}

}  // namespace Torvane_Labs
