#pragma once
#include "editor/ToolFrame.h"

namespace Torvane_Labs {

// The "SkriLink" tool frame: the package browser, docked into the main frame.
class ResourceBrowser : public ToolFrame {
 public:
  using ToolFrame::ToolFrame;
};

}  // namespace Torvane_Labs
