#pragma once
// The render views that the renderer names choose, shared by the editor views
// and the game view: an OGRE control ("Ogre1"), an OpenGL canvas ("wxOpenGL")
// or a rich-text stand-in ("wxTextCtrl").
class wxAuiManager;
class wxOgreControl;
class wxRichTextCtrl;
class wxWindow;

namespace Torvane_Labs {

class OpenGLCanvas;

OpenGLCanvas* NewOpenGLView(wxWindow* view);
wxRichTextCtrl* NewTextView(wxWindow* view);
wxOgreControl* NewOgreView(wxWindow* view);

// The view's centre pane "canvas" with its render view.
void AddRenderViewPane(wxAuiManager& manager, wxWindow* renderView);

// Starts OGRE for a set of views: the one root of the process (made by the
// first set, shared by any later one). Failures are reported as "OGRE
// Exception"; the views then stay empty.
void StartOgre();
// Registers the resource locations and initialises the resource groups;
// after the render views, because the first render window initialises OGRE.
void LoadOgreResources();

}  // namespace Torvane_Labs
