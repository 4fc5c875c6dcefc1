#include "workspace/WorkspaceFactory.h"

#include "engine/WideText.h"
#include "workspace/AnimationNodes.h"
#include "workspace/FlowNodes.h"
#include "workspace/PreviewNode.h"

namespace WorkspaceView {

#define WORKSPACE_FLOW_SLOT(Name, Kind)                                                                    \
  Node* BasicWorkspaceFactory::Name(const wxRect& rect, int inputs, int outputs, const wxString& caption) { \
    return new Kind(rect, inputs, outputs, caption);                                                       \
  }

// The animation kinds have fixed sizes and port counts; the third argument
// is not used.
#define WORKSPACE_ANIMATION_SLOT(Name, Kind, dy, width, height, inputs, outputs)          \
  Node* BasicWorkspaceFactory::Name(int x, int y, int, std::string caption) {             \
    return new Kind(wxRect(x, y + (dy), width, height), inputs, outputs, ToWide(caption)); \
  }

WORKSPACE_FLOW_SLOT(CreateBasicNode, BasicWorkspaceNode)

Cable* BasicWorkspaceFactory::CreateCable(Node* target, Node* source, int sourcePort, int targetPort) {
  return new BasicWorkspaceCable(target, source, sourcePort, targetPort);
}

WORKSPACE_FLOW_SLOT(CreatePreviewNode, PreviewNode)
WORKSPACE_ANIMATION_SLOT(CreateAnimationTechnologyNode, BasicWorkspaceAnimationTechnologyNode, 0, 200, 105, 8, 4)
WORKSPACE_ANIMATION_SLOT(CreateBarNode, BasicWorkspaceAnimationTechnologyBarNode, 0, 20000, 105, 1, 1)
WORKSPACE_ANIMATION_SLOT(CreateEndBarNode, BasicWorkspaceAnimationTechnologyEndBarNode, -500, 20000, 140, 1, 1)
WORKSPACE_ANIMATION_SLOT(CreateCurveTimelineNode, BasicWorkspaceAnimationTechnologyCurveTimelineNode, 0, 20000, 105, 1, 1)
WORKSPACE_ANIMATION_SLOT(CreateTrackNode, BasicWorkspaceAnimationTechnologyTrackNode, 0, 2000, 105, 8, 4)
WORKSPACE_ANIMATION_SLOT(CreateActorMoveNode, BasicWorkspaceAnimationTechnologyActorMoveNode, 0, 20, 105, 1, 1)
WORKSPACE_ANIMATION_SLOT(CreateASoundNode, BasicWorkspaceAnimationTechnologyASoundNode, 0, 20, 105, 1, 1)
WORKSPACE_ANIMATION_SLOT(CreateSAnimNode, BasicWorkspaceAnimationTechnologySAnimNode, 0, 20, 105, 1, 1)
WORKSPACE_ANIMATION_SLOT(CreateTimelineNode, BasicWorkspaceAnimationTechnologyTimelineNode, 0, 200, 105, 0, 0)
WORKSPACE_FLOW_SLOT(CreateDelayNode, BasicWorkspaceNodeDelay)
WORKSPACE_FLOW_SLOT(CreateTipTopNode, BasicWorkspaceNodeTipTop)
WORKSPACE_FLOW_SLOT(CreateOnEXENode, BasicWorkspaceNodeOnEXE)
WORKSPACE_FLOW_SLOT(CreateOnUpdateNode, BasicWorkspaceNodeOnUpdate)
WORKSPACE_FLOW_SLOT(CreateConditionNode, BasicWorkspaceNodeCondition)
WORKSPACE_FLOW_SLOT(CreateGroupNode, BasicWorkspaceNodeGroup)
WORKSPACE_FLOW_SLOT(CreateChainSlotNode, BasicWorkspaceNodeChainSlot)
WORKSPACE_FLOW_SLOT(CreateCheckBoolNode, BasicWorkspaceNodeCheckBool)
WORKSPACE_FLOW_SLOT(CreateFunctionNode, BasicWorkspaceNodeFunction)
WORKSPACE_FLOW_SLOT(CreateSwitchNode, BasicWorkspaceNodeSwitch)
WORKSPACE_FLOW_SLOT(CreateDoubleSwitchNode, BasicWorkspaceNodeDoubleSwitch)
WORKSPACE_FLOW_SLOT(CreateVariableNode, BasicWorkspaceNodeVariable)

}  // namespace WorkspaceView
