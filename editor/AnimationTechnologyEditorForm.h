#pragma once
#include "editor/ToolFrame.h"

namespace Torvane_Labs {

// The "AnimationTechnology" tool frame: the animation timeline editor, docked into the main frame.
class AnimationTechnologyEditorForm : public ToolFrame {
 public:
  using ToolFrame::ToolFrame;
};

}  // namespace Torvane_Labs
