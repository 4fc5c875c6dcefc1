/*
 * Declares the abstract item factory and its one implementation by expanding the shared slot list
 * twice, so both get one method per slot in the list's order. Flow slots build a node from a
 * rectangle, port counts and a caption; cable slots join two nodes by port index; animation slots
 * build a node from two coordinates, an integer and a caption.
 */
#pragma once
// The factory of canvas items: the one place that knows which class stands
// behind each node kind. The slot order is fixed.
#include <string>

#include "workspace/WorkspaceFactorySlots.h"
#include "workspace/WorkspaceItem.h"

namespace WorkspaceView {

class Factory {
 public:
  virtual ~Factory() = default;

#define WORKSPACE_FLOW_SLOT(Name, Kind) \
  virtual Node* Name(const wxRect& rect, int inputs, int outputs, const wxString& caption) = 0;
#define WORKSPACE_CABLE_SLOT(Name, Kind) \
  virtual Cable* Name(Node* target, Node* source, int sourcePort, int targetPort) = 0;
// Only Name reaches the declaration; the list's other columns go unused here.
#define WORKSPACE_ANIMATION_SLOT(Name, Kind, dy, width, height, inputs, outputs) \
  virtual Node* Name(int x, int y, int third, std::string caption) = 0;

  WORKSPACE_FACTORY_SLOTS(WORKSPACE_FLOW_SLOT, WORKSPACE_CABLE_SLOT, WORKSPACE_ANIMATION_SLOT)

#undef WORKSPACE_FLOW_SLOT
#undef WORKSPACE_CABLE_SLOT
#undef WORKSPACE_ANIMATION_SLOT
};

class BasicWorkspaceFactory : public Factory {
 public:
#define WORKSPACE_FLOW_SLOT(Name, Kind) \
  Node* Name(const wxRect& rect, int inputs, int outputs, const wxString& caption) override;
#define WORKSPACE_CABLE_SLOT(Name, Kind) \
  Cable* Name(Node* target, Node* source, int sourcePort, int targetPort) override;
#define WORKSPACE_ANIMATION_SLOT(Name, Kind, dy, width, height, inputs, outputs) \
  Node* Name(int x, int y, int third, std::string caption) override;

  // With override, a slot whose signature drifts from Factory's fails to compile.
  WORKSPACE_FACTORY_SLOTS(WORKSPACE_FLOW_SLOT, WORKSPACE_CABLE_SLOT, WORKSPACE_ANIMATION_SLOT)

#undef WORKSPACE_FLOW_SLOT
#undef WORKSPACE_CABLE_SLOT
#undef WORKSPACE_ANIMATION_SLOT
};

}  // namespace WorkspaceView
