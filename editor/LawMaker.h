#pragma once
#include "editor/ToolFrame.h"

namespace Torvane_Labs {

// The "LawMaker" tool frame: the flow editor, docked into the main frame.
class LawMaker : public ToolFrame {
 public:
  using ToolFrame::ToolFrame;
};

}  // namespace Torvane_Labs
