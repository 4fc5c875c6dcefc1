#pragma once
// Steps through the editor that the flow editor's tests share: the flow
// editor made large enough for real input, a double click in the World
// Explorer, and a flow read back from a saved package.
#include <string>
#include <wx/event.h>

#include "editor/Axon.h"
#include "editor/WorldTree.h"
#include "engine/FileUtility.h"
#include "engine/RuntimeLayout.h"
#include "engine/WideText.h"
#include "engine/flow/FlowSchema.h"
#include "engine/flow/FlowScript.h"
#include "tests/support/GuiUtil.h"
#include "workspace/wxWorkspaceView.h"

// The flow editor filling the main frame, so that real input reaches it.
inline void ShowLawMakerLarge(Torvane_Labs::Axon& axon) {
  axon.Maximize();
  axon.m_Manager.MaximizePane(axon.m_Manager.GetPane("inst_law_maker"));
  axon.m_Manager.Update();
  PumpEvents(200);
}

// The item of that text, or the world at the root.
inline void DoubleClickInWorldTree(Torvane_Labs::Axon& axon, const std::string& text) {
  Torvane_Labs::wxWorldTreeCtrl& tree = *axon.m_WorldTree;
  tree.RefreshWorldTree();
  wxTreeItemId item = tree.m_RootItem;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree.GetFirstChild(tree.m_RootItem, cookie); child.IsOk();
       child = tree.GetNextChild(tree.m_RootItem, cookie)) {
    if (ToNarrow(tree.GetItemText(child)) == text) item = child;
  }
  tree.SelectItem(item);
  wxMouseEvent click(wxEVT_LEFT_DCLICK);
  click.SetEventObject(&tree);
  tree.ProcessWindowEvent(click);
}

// The flow script that a package holds for `file`, read back.
inline FlowSchema* SavedFlow(const std::string& package, const std::string& file) {
  const std::string text = FileUtility().ReadPackageEntry(package, PackageEntryName(package, file));
  return text.empty() ? nullptr : ReadFlowScript(text);
}

// The centre of a port of `node`, in the canvas's client pixels.
inline wxPoint PortCentre(const wxWorkspaceView& canvas, WorkspaceView::Node* node, bool output, int index) {
  const auto& ports = output ? node->m_Outputs : node->m_Inputs;
  const wxRect r = node->PortScreenRect(ports.at(index), canvas.View());
  return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
}
