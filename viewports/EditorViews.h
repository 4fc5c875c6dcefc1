#pragma once
// The centre of the editor frame: a four-way splitter with the views "Top",
// "Side", "Perspective" and "Face". The frame keeps the splitter and the four
// views as members and calls these from its constructor and its "Viewport"
// tool; with "Ogre1" the views share one scene with the grid.
class wxAuiManager;
class wxFourWaySplitter;
class wxWindow;

namespace Torvane_Labs {

class AxonViewport;

// Makes the splitter (a pane "inst_splitter" of the frame's manager) and, for
// a known renderer name, the four views in it.
void CreateViewports(wxWindow* frame, wxAuiManager& manager, wxFourWaySplitter*& splitter,
                     AxonViewport* (&viewports)[4]);

// Places the four cameras around the view origin ("Ogre1" only), then lets
// the "Perspective" view fill the centre.
void PlaceViewportCameras(wxAuiManager& manager, wxFourWaySplitter* splitter, AxonViewport* const (&viewports)[4]);

// The frame's "Viewport" tool: expanded pane 0, 1, 2, 3, then all four.
void CycleViewport(wxFourWaySplitter* splitter);

}  // namespace Torvane_Labs
