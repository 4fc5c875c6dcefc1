#pragma once
// The items of the animation editor's timeline canvases: the ruler, the time
// cursor, the end bar, and the kinds for tracks, key lanes and whole blocks.
#include "workspace/WorkspaceItem.h"

namespace WorkspaceView {

#define WORKSPACE_ANIMATION_KIND(Kind)                                              \
  class Kind : public Node {                                                         \
   public:                                                                           \
    Kind(const wxRect& rect, int inputs, int outputs, const wxString& caption);      \
    WORKSPACE_DRAWN_KIND                                                             \
  };

WORKSPACE_ANIMATION_KIND(BasicWorkspaceAnimationTechnologyTimelineNode)
WORKSPACE_ANIMATION_KIND(BasicWorkspaceAnimationTechnologyCurveTimelineNode)
WORKSPACE_ANIMATION_KIND(BasicWorkspaceAnimationTechnologyBarNode)
WORKSPACE_ANIMATION_KIND(BasicWorkspaceAnimationTechnologyEndBarNode)
WORKSPACE_ANIMATION_KIND(BasicWorkspaceAnimationTechnologyTrackNode)
WORKSPACE_ANIMATION_KIND(BasicWorkspaceAnimationTechnologyActorMoveNode)
WORKSPACE_ANIMATION_KIND(BasicWorkspaceAnimationTechnologyASoundNode)
WORKSPACE_ANIMATION_KIND(BasicWorkspaceAnimationTechnologySAnimNode)
WORKSPACE_ANIMATION_KIND(BasicWorkspaceAnimationTechnologyNode)

#undef WORKSPACE_ANIMATION_KIND

}  // namespace WorkspaceView
