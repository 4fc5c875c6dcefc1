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

// The frames that host canvases. The editor's start-up installs them; until
// then a click reaches no frame.
struct HostCalls {
  std::function<void(std::string uid)> showNodeProportions;  // LawMaker::ShowNodeProportions
  std::function<void(std::string uid)> showSelected;         // ResourceBrowser::ShowSelected
};
void SetHostCalls(HostCalls calls);
const HostCalls& CurrentHostCalls();

// The flow records that a canvas in flow mode keeps in step.
struct FlowCalls {
  std::function<void(std::string uid)> removeItem;
  std::function<std::string(std::string inNode, unsigned short inPort, std::string outNode, unsigned short outPort)>
      createConnector;
  std::function<void()> linkAll;
};
// Empty members fall back to the engine's flow manager (CreateFlowConnector,
// FlowManager::RemoveItem and FlowManager::LinkAll).
void SetFlowCalls(FlowCalls calls);
const FlowCalls& CurrentFlowCalls();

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

// Reads a picture without any message: a missing or unreadable file gives an
// invalid image.
wxImage LoadPictureQuietly(const std::string& file, wxBitmapType type = wxBITMAP_TYPE_ANY);

}  // namespace WorkspaceView
