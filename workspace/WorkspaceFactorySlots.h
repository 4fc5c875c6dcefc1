#pragma once
// The factory's slots, in their fixed order, written once. Each use defines
// the three entry macros and expands WORKSPACE_FACTORY_SLOTS:
//   FLOW(Name, Kind)                                  a flow item sized by the caller
//   CABLE(Name, Kind)                                 the cable between two items
//   ANIMATION(Name, Kind, dy, width, height, in, out) an animation item of fixed size
// Kind is the class the slot builds; only the definitions name it.
#define WORKSPACE_FACTORY_SLOTS(FLOW, CABLE, ANIMATION)                                                       \
  FLOW(CreateBasicNode, BasicWorkspaceNode)                                                                   \
  CABLE(CreateCable, BasicWorkspaceCable)                                                                     \
  FLOW(CreatePreviewNode, PreviewNode)                                                                        \
  ANIMATION(CreateAnimationTechnologyNode, BasicWorkspaceAnimationTechnologyNode, 0, 200, 105, 8, 4)          \
  ANIMATION(CreateBarNode, BasicWorkspaceAnimationTechnologyBarNode, 0, 20000, 105, 1, 1)                     \
  ANIMATION(CreateEndBarNode, BasicWorkspaceAnimationTechnologyEndBarNode, -500, 20000, 140, 1, 1)            \
  ANIMATION(CreateCurveTimelineNode, BasicWorkspaceAnimationTechnologyCurveTimelineNode, 0, 20000, 105, 1, 1) \
  ANIMATION(CreateTrackNode, BasicWorkspaceAnimationTechnologyTrackNode, 0, 2000, 105, 8, 4)                  \
  ANIMATION(CreateActorMoveNode, BasicWorkspaceAnimationTechnologyActorMoveNode, 0, 20, 105, 1, 1)            \
  ANIMATION(CreateASoundNode, BasicWorkspaceAnimationTechnologyASoundNode, 0, 20, 105, 1, 1)                  \
  ANIMATION(CreateSAnimNode, BasicWorkspaceAnimationTechnologySAnimNode, 0, 20, 105, 1, 1)                    \
  ANIMATION(CreateTimelineNode, BasicWorkspaceAnimationTechnologyTimelineNode, 0, 200, 105, 0, 0)             \
  FLOW(CreateDelayNode, BasicWorkspaceNodeDelay)                                                              \
  FLOW(CreateTipTopNode, BasicWorkspaceNodeTipTop)                                                            \
  FLOW(CreateOnEXENode, BasicWorkspaceNodeOnEXE)                                                              \
  FLOW(CreateOnUpdateNode, BasicWorkspaceNodeOnUpdate)                                                        \
  FLOW(CreateConditionNode, BasicWorkspaceNodeCondition)                                                      \
  FLOW(CreateGroupNode, BasicWorkspaceNodeGroup)                                                              \
  FLOW(CreateChainSlotNode, BasicWorkspaceNodeChainSlot)                                                      \
  FLOW(CreateCheckBoolNode, BasicWorkspaceNodeCheckBool)                                                      \
  FLOW(CreateFunctionNode, BasicWorkspaceNodeFunction)                                                        \
  FLOW(CreateSwitchNode, BasicWorkspaceNodeSwitch)                                                            \
  FLOW(CreateDoubleSwitchNode, BasicWorkspaceNodeDoubleSwitch)                                                \
  FLOW(CreateVariableNode, BasicWorkspaceNodeVariable)
