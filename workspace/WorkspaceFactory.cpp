/*
 * Defines each creating method of BasicWorkspaceFactory by expanding WORKSPACE_FACTORY_SLOTS with
 * three slot macros, one for each family of kind. Flow and cable slots pass their arguments
 * straight to the kind's constructor. Animation slots build a box of fixed size at (x, y + dy)
 * with fixed port counts, and widen the caption with ToWide. Each method returns a fresh object
 * from new and keeps no pointer to it.
 */
#include "workspace/WorkspaceFactory.h"

#include "engine/WideText.h"
#include "workspace/AnimationNodes.h"
#include "workspace/FlowNodes.h"
#include "workspace/PreviewNode.h"

namespace WorkspaceView {

// Each slot names the method and the kind it constructs, and the macro expands them into one
// method definition.
#define WORKSPACE_FLOW_SLOT(Name, Kind)                                                                     \
  Node* BasicWorkspaceFactory::Name(const wxRect& rect, int inputs, int outputs, const wxString& caption) { \
    return new Kind(rect, inputs, outputs, caption);                                                        \
  }

#define WORKSPACE_CABLE_SLOT(Name, Kind)                                                           \
  Cable* BasicWorkspaceFactory::Name(Node* target, Node* source, int sourcePort, int targetPort) { \
    return new Kind(target, source, sourcePort, targetPort);                                       \
  }

// The animation kinds have fixed sizes and port counts; the third argument
// is not used.
#define WORKSPACE_ANIMATION_SLOT(Name, Kind, dy, width, height, inputs, outputs)           \
  Node* BasicWorkspaceFactory::Name(int x, int y, int, std::string caption) {              \
    return new Kind(wxRect(x, y + (dy), width, height), inputs, outputs, ToWide(caption)); \
  }

// One expansion defines every method; the undefs after it keep these macro names from reaching
// later code.
WORKSPACE_FACTORY_SLOTS(WORKSPACE_FLOW_SLOT, WORKSPACE_CABLE_SLOT, WORKSPACE_ANIMATION_SLOT)

#undef WORKSPACE_FLOW_SLOT
#undef WORKSPACE_CABLE_SLOT
#undef WORKSPACE_ANIMATION_SLOT

}  // namespace WorkspaceView
