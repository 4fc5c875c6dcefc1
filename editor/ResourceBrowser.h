#pragma once
#include "editor/ToolFrame.h"

namespace Torvane_Labs {

// The "SkriLink" tool frame: the package browser, docked into the main frame.
class ResourceBrowser : public ToolFrame {
 public:
  using ToolFrame::ToolFrame;

  // Refills the package explorer from the current project.
  void RefreshPackages() {}
};

}  // namespace Torvane_Labs
