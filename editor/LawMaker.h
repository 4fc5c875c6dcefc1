#pragma once
#include <string>

#include "editor/ToolFrame.h"

namespace Torvane_Labs {

// The "LawMaker" tool frame: the flow editor, docked into the main frame.
class LawMaker : public ToolFrame {
 public:
  using ToolFrame::ToolFrame;

  // Makes the flow of that name the current flow, shown in the editor.
  void OpenFlow(std::string name);
};

}  // namespace Torvane_Labs
