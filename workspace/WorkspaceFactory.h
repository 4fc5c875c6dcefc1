#pragma once
// The factory of canvas items: the one place that knows which class stands
// behind each node kind. The slot order is fixed.
#include <string>

#include "workspace/WorkspaceItem.h"

namespace WorkspaceView {

class Factory {
 public:
  virtual ~Factory() = default;

#define WORKSPACE_FLOW_SLOT(Name) \
  virtual Node* Name(const wxRect& rect, int inputs, int outputs, const wxString& caption) = 0;
#define WORKSPACE_ANIMATION_SLOT(Name) virtual Node* Name(int x, int y, int third, std::string caption) = 0;

  WORKSPACE_FLOW_SLOT(CreateBasicNode)
  virtual Cable* CreateCable(Node* target, Node* source, int sourcePort, int targetPort) = 0;
  WORKSPACE_FLOW_SLOT(CreatePreviewNode)
  WORKSPACE_ANIMATION_SLOT(CreateAnimationTechnologyNode)
  WORKSPACE_ANIMATION_SLOT(CreateBarNode)
  WORKSPACE_ANIMATION_SLOT(CreateEndBarNode)
  WORKSPACE_ANIMATION_SLOT(CreateCurveTimelineNode)
  WORKSPACE_ANIMATION_SLOT(CreateTrackNode)
  WORKSPACE_ANIMATION_SLOT(CreateActorMoveNode)
  WORKSPACE_ANIMATION_SLOT(CreateASoundNode)
  WORKSPACE_ANIMATION_SLOT(CreateSAnimNode)
  WORKSPACE_ANIMATION_SLOT(CreateTimelineNode)
  WORKSPACE_FLOW_SLOT(CreateDelayNode)
  WORKSPACE_FLOW_SLOT(CreateTipTopNode)
  WORKSPACE_FLOW_SLOT(CreateOnEXENode)
  WORKSPACE_FLOW_SLOT(CreateOnUpdateNode)
  WORKSPACE_FLOW_SLOT(CreateConditionNode)
  WORKSPACE_FLOW_SLOT(CreateGroupNode)
  WORKSPACE_FLOW_SLOT(CreateChainSlotNode)
  WORKSPACE_FLOW_SLOT(CreateCheckBoolNode)
  WORKSPACE_FLOW_SLOT(CreateFunctionNode)
  WORKSPACE_FLOW_SLOT(CreateSwitchNode)
  WORKSPACE_FLOW_SLOT(CreateDoubleSwitchNode)
  WORKSPACE_FLOW_SLOT(CreateVariableNode)

#undef WORKSPACE_FLOW_SLOT
#undef WORKSPACE_ANIMATION_SLOT
};

class BasicWorkspaceFactory : public Factory {
 public:
#define WORKSPACE_FLOW_SLOT(Name) Node* Name(const wxRect& rect, int inputs, int outputs, const wxString& caption) override;
#define WORKSPACE_ANIMATION_SLOT(Name) Node* Name(int x, int y, int third, std::string caption) override;

  WORKSPACE_FLOW_SLOT(CreateBasicNode)
  Cable* CreateCable(Node* target, Node* source, int sourcePort, int targetPort) override;
  WORKSPACE_FLOW_SLOT(CreatePreviewNode)
  WORKSPACE_ANIMATION_SLOT(CreateAnimationTechnologyNode)
  WORKSPACE_ANIMATION_SLOT(CreateBarNode)
  WORKSPACE_ANIMATION_SLOT(CreateEndBarNode)
  WORKSPACE_ANIMATION_SLOT(CreateCurveTimelineNode)
  WORKSPACE_ANIMATION_SLOT(CreateTrackNode)
  WORKSPACE_ANIMATION_SLOT(CreateActorMoveNode)
  WORKSPACE_ANIMATION_SLOT(CreateASoundNode)
  WORKSPACE_ANIMATION_SLOT(CreateSAnimNode)
  WORKSPACE_ANIMATION_SLOT(CreateTimelineNode)
  WORKSPACE_FLOW_SLOT(CreateDelayNode)
  WORKSPACE_FLOW_SLOT(CreateTipTopNode)
  WORKSPACE_FLOW_SLOT(CreateOnEXENode)
  WORKSPACE_FLOW_SLOT(CreateOnUpdateNode)
  WORKSPACE_FLOW_SLOT(CreateConditionNode)
  WORKSPACE_FLOW_SLOT(CreateGroupNode)
  WORKSPACE_FLOW_SLOT(CreateChainSlotNode)
  WORKSPACE_FLOW_SLOT(CreateCheckBoolNode)
  WORKSPACE_FLOW_SLOT(CreateFunctionNode)
  WORKSPACE_FLOW_SLOT(CreateSwitchNode)
  WORKSPACE_FLOW_SLOT(CreateDoubleSwitchNode)
  WORKSPACE_FLOW_SLOT(CreateVariableNode)

#undef WORKSPACE_FLOW_SLOT
#undef WORKSPACE_ANIMATION_SLOT
};

}  // namespace WorkspaceView
