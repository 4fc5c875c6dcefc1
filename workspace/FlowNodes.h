#pragma once
// The canvas nodes of the flow editor, one kind per flow node type: where the
// ports lie (constructor) and how the node looks (Draw). Details - captions,
// comments and ports - are drawn only above the zoom 0.14.
#include "workspace/WorkspaceItem.h"

namespace WorkspaceView {

// The zoom at or below which flow nodes show only their bodies.
constexpr float kDetailZoom = 0.14f;

#define WORKSPACE_FLOW_KIND(Kind)                                                   \
  class Kind : public Node {                                                         \
   public:                                                                           \
    Kind(const wxRect& rect, int inputs, int outputs, const wxString& caption);      \
    WORKSPACE_DRAWN_KIND                                                             \
  };

// A node whose ports follow the counts it is given; nothing creates one.
WORKSPACE_FLOW_KIND(BasicWorkspaceNode)
WORKSPACE_FLOW_KIND(BasicWorkspaceNodeSwitch)
WORKSPACE_FLOW_KIND(BasicWorkspaceNodeDoubleSwitch)
WORKSPACE_FLOW_KIND(BasicWorkspaceNodeChainSlot)
WORKSPACE_FLOW_KIND(BasicWorkspaceNodeOnEXE)
WORKSPACE_FLOW_KIND(BasicWorkspaceNodeOnUpdate)
WORKSPACE_FLOW_KIND(BasicWorkspaceNodeCondition)
WORKSPACE_FLOW_KIND(BasicWorkspaceNodeCheckBool)
WORKSPACE_FLOW_KIND(BasicWorkspaceNodeFunction)
WORKSPACE_FLOW_KIND(BasicWorkspaceNodeTipTop)
WORKSPACE_FLOW_KIND(BasicWorkspaceNodeDelay)
WORKSPACE_FLOW_KIND(BasicWorkspaceNodeGroup)
WORKSPACE_FLOW_KIND(BasicWorkspaceNodeVariable)

#undef WORKSPACE_FLOW_KIND

}  // namespace WorkspaceView
