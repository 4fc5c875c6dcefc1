/*
 * Keeps the process-wide host, flow and input hooks and fills any hook left empty with a default,
 * lazily on first read for the flow and input sets. The flow defaults look the engine up at each
 * call, so they work before an engine exists and reach one made later.
 */
#include "workspace/WorkspaceHost.h"

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/gdicmn.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "engine/AnimationTechnologyManager.h"
#include "engine/EngineRoot.h"
#include "engine/Platform.h"
#include "engine/WideText.h"
#include "engine/flow/FlowManager.h"

namespace WorkspaceView {

namespace {

HostCalls g_Host;
FlowCalls g_Flow;
InputState g_Input;

// Replaces only an empty slot, so a function the caller supplied is never overwritten.
template <class F>
void Fill(F& slot, F fallback) {
  if (!slot) slot = std::move(fallback);
}

}  // namespace

void SetHostCalls(HostCalls calls) { g_Host = std::move(calls); }
const HostCalls& CurrentHostCalls() { return g_Host; }

// The process-wide host calls may be empty themselves, so a member can stay empty after this;
// callers test before calling.
HostCalls WithDefaults(HostCalls own) {
  Fill(own.showNodeProportions, g_Host.showNodeProportions);
  Fill(own.showSelected, g_Host.showSelected);
  Fill(own.selectionDeleted, g_Host.selectionDeleted);
  return own;
}

void SetFlowCalls(FlowCalls calls) {
  // Without an engine (a canvas alone) there are no flows to keep in step.
  auto flows = [] { return g_EngineRoot ? g_EngineRoot->m_FlowManager : nullptr; };
  Fill(calls.removeItem, std::function<void(std::string)>([flows](std::string uid) {
         if (FlowManager* manager = flows()) manager->RemoveItem(uid);
       }));
  Fill(calls.createConnector,
       std::function<std::string(std::string, unsigned short, std::string, unsigned short)>(
           [flows](std::string in, unsigned short inPort, std::string out, unsigned short outPort) {
             // Without an engine no connector is made and the uid comes back empty.
             return flows() ? CreateFlowConnector(in, inPort, out, outPort) : std::string();
           }));
  Fill(calls.linkAll, std::function<void()>([flows] {
         if (FlowManager* manager = flows()) manager->LinkAll();
       }));
  g_Flow = std::move(calls);
}

const FlowCalls& CurrentFlowCalls() {
  // An empty removeItem means SetFlowCalls never ran, since it always fills that member.
  if (!g_Flow.removeItem) SetFlowCalls({});
  return g_Flow;
}

FlowCalls WithDefaults(FlowCalls own) {
  const FlowCalls& defaults = CurrentFlowCalls();
  Fill(own.removeItem, defaults.removeItem);
  Fill(own.createConnector, defaults.createConnector);
  Fill(own.linkAll, defaults.linkAll);
  return own;
}

void SetInputState(InputState state) {
  Fill(state.controlDown, std::function<bool()>([] { return wxGetKeyState(WXK_CONTROL); }));
  Fill(state.leftButtonDown, std::function<bool()>([] { return wxGetMouseState().LeftIsDown(); }));
  Fill(state.pointerPosition, std::function<wxPoint()>([] { return ::wxGetMousePosition(); }));
  Fill(state.sleep, std::function<void(int)>([](int ms) { Platform::SleepMilliseconds(ms); }));
  g_Input = std::move(state);
}

const InputState& CurrentInputState() {
  // Likewise, controlDown is empty only before the first SetInputState.
  if (!g_Input.controlDown) SetInputState({});
  return g_Input;
}

AnimationTechnologyRecord* CurrentTechnology() {
  if (!g_EngineRoot || !g_EngineRoot->m_AnimationTechnologyManager) return nullptr;
  return g_EngineRoot->m_AnimationTechnologyManager->m_CurrentTechnology;
}

void EnsureImageHandlers() {
  // The JPEG reader serves as a marker: once it is present, the full set is taken as registered.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxInitAllImageHandlers();
}

wxImage LoadPictureQuietly(const std::string& file, wxBitmapType type) {
  wxImage image;
  const wxString path = ToWide(file);
  // A missing file returns before any handler is registered or any message could be logged.
  if (!wxFileExists(path)) return image;
  EnsureImageHandlers();
  // Silences the toolkit's error log until the function returns.
  wxLogNull quiet;
  // A failed load returns a fresh empty image rather than whatever the failed read left.
  if (!image.LoadFile(path, type)) return wxImage();
  return image;
}

}  // namespace WorkspaceView
