/*
 * Makes the render views for the three renderer names, plus the calls that OGRE needs around them.
 * Each view is a child of the given window and becomes that window's centre pane through
 * AddRenderViewPane. The OpenGL and text views call FollowRoom after every resize.
 */
#include "viewports/RenderViews.h"

#include <wx/aui/framemanager.h>
#include <wx/richtext/richtextctrl.h>

#include "viewports/OpenGLCanvas.h"
#include "wxOgre/OgreSystem.h"
#include "wxOgre/WindowRoom.h"
#include "wxOgre/control.h"

namespace Torvane_Labs {

OpenGLCanvas* NewOpenGLView(wxWindow* view) {
  auto* canvas = new OpenGLCanvas(view, -1, nullptr);
  // The set-up is asked for at once; on a canvas that is not yet on screen it waits for the first
  // paint.
  canvas->InitGL();
  return canvas;
}

namespace {

// The rich-text stand-in, off the screen while its pane has no room for it.
class TextView : public wxRichTextCtrl {
 public:
  explicit TextView(wxWindow* view)
      : wxRichTextCtrl(view, -1, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxRE_MULTILINE, wxDefaultValidator,
                       "text") {}

 protected:
  void DoSetSize(int x, int y, int width, int height, int sizeFlags) override {
    wxRichTextCtrl::DoSetSize(x, y, width, height, sizeFlags);
    FollowRoom(this);
  }
};

}  // namespace

wxRichTextCtrl* NewTextView(wxWindow* view) { return new TextView(view); }

wxOgreControl* NewOgreView(wxWindow* view) {
  return new wxOgreControl(view, -1, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN | wxTRANSPARENT_WINDOW,
                           wxDefaultValidator, "OgreControl");
}

void AddRenderViewPane(wxAuiManager& manager, wxWindow* renderView) {
  manager.AddPane(renderView, wxAuiPaneInfo()
                                  .Name("canvas")
                                  .Caption("canvas")
                                  .CentrePane()
                                  .CloseButton(false)
                                  .DestroyOnClose(false)
                                  .Dock()
                                  .Show());
  // Update applies the new pane to the layout.
  manager.Update();
}

// The render system object is not kept here.
void StartOgre() { new wxOgreRenderSystem(kOgrePluginsFile, kOgreConfigFile, kOgreLogFile); }

void LoadOgreResources() {
  OgreResourceLoader loader;
  loader.LoadLocations(kOgreResourcesFile);
  loader.InitialiseAll();
}

}  // namespace Torvane_Labs
