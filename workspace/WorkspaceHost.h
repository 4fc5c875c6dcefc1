#pragma once
// What the canvas reaches outside itself, each behind a small seam so that the
// workspace library builds and is tested alone: the host frames, the flow
// records, and the toolkit's global input state.
#include <functional>
#include <string>
#include <wx/bitmap.h>
#include <wx/image.h>

class AnimationTechnologyRecord;

namespace WorkspaceView {

// What a click on a canvas reaches in the frame that hosts it. Each canvas
// holds its own (wxWorkspaceView::SetHostCalls, set by its frame); the
// members it leaves empty fall back to the process-wide ones here, which
// stand for a canvas that no frame hosts and are empty unless set.
struct HostCalls {
  std::function<void(std::string uid)> showNodeProportions;  // LawMaker::ShowNodeProportions
  std::function<void(std::string uid)> showSelected;         // ResourceBrowser::ShowSelected
  // After the selection was deleted (by the Delete key or the host's own
  // command), whatever it held: a page of a deleted item must not stay up.
  std::function<void()> selectionDeleted;
};
void SetHostCalls(HostCalls calls);
const HostCalls& CurrentHostCalls();
// `own` with its empty members taken from the process-wide calls.
HostCalls WithDefaults(HostCalls own);

// The flow records that a canvas in flow mode keeps in step.
struct FlowCalls {
  std::function<void(std::string uid)> removeItem;
  std::function<std::string(std::string inNode, unsigned short inPort, std::string outNode, unsigned short outPort)>
      createConnector;
  std::function<void()> linkAll;
};
// Each canvas holds its own, as with the host calls. Empty members fall back
// to the engine's flow manager (CreateFlowConnector, FlowManager::RemoveItem
// and FlowManager::LinkAll).
void SetFlowCalls(FlowCalls calls);
const FlowCalls& CurrentFlowCalls();
FlowCalls WithDefaults(FlowCalls own);

// The global state read by the timeline drag; tests script it. Empty members
// fall back to the toolkit (and to a real sleep).
struct InputState {
  std::function<bool()> controlDown;
  std::function<bool()> leftButtonDown;
  std::function<wxPoint()> pointerPosition;  // screen coordinates
  std::function<void(int milliseconds)> sleep;
};
void SetInputState(InputState state);
const InputState& CurrentInputState();

// The engine's current animation record, or null without an engine.
AnimationTechnologyRecord* CurrentTechnology();

// Registers the toolkit's picture readers once; registering them again
// would only log a line for each.
void EnsureImageHandlers();

// Reads a picture without any message: a missing or unreadable file gives an
// invalid image.
wxImage LoadPictureQuietly(const std::string& file, wxBitmapType type = wxBITMAP_TYPE_ANY);

}  // namespace WorkspaceView
