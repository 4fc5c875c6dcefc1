#pragma once
// Steps through the editor that its tests share: real clicks on a tool of
// the main tool bar, on a tree item and on a check box of a page, the flow
// editor made large enough for real input, a double click in the World
// Explorer, and a flow read back from a saved package.
#include <gtest/gtest.h>

#include <string>
#include <wx/aui/auibar.h>
#include <wx/event.h>
#include <wx/propgrid/propgrid.h>

#include "editor/Axon.h"
#include "editor/WorldTree.h"
#include "engine/FileUtility.h"
#include "engine/RuntimeLayout.h"
#include "engine/WideText.h"
#include "engine/flow/FlowSchema.h"
#include "engine/flow/FlowScript.h"
#include "tests/support/GuiUtil.h"
#include "tests/support/RealInput.h"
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

// A real double click on a tree item, brought into view first; false when
// the item shows no row.
inline bool RealDoubleClick(wxTreeCtrl& tree, const wxTreeItemId& item) {
  tree.EnsureVisible(item);
  PumpEvents(50);
  wxRect row;
  if (!tree.GetBoundingRect(item, row, true)) return false;
  wxUIActionSimulator input;
  input.MouseMove(tree.ClientToScreen(row.GetPosition() + wxPoint(row.width / 2, row.height / 2)));
  PumpEvents(60);
  input.MouseDblClick();
  PumpEvents(200);
  return true;
}

// A real click on the check box of a page's row, where the page shows it.
inline void RealTick(wxPropertyGrid& page, const char* row) {
  wxPGProperty* property = page.GetPropertyByName(row);
  ASSERT_NE(property, nullptr) << row;
  const wxRect cell = page.GetPropertyRect(property, property);
  const wxPoint shown = page.CalcScrolledPosition(cell.GetPosition());
  RealClick(&page, wxPoint(page.GetSplitterPosition() + 12, shown.y + cell.height / 2));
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

// A real click on a tool of the main tool bar, the frame maximized first.
inline void ClickAxonTool(Torvane_Labs::Axon& axon, int id) {
  if (!axon.IsMaximized()) {
    axon.Maximize();
    PumpEvents(200);
  }
  auto* tools = dynamic_cast<wxAuiToolBar*>(axon.m_Manager.GetPane("m_toolbar_name.c_str()").window);
  ASSERT_NE(tools, nullptr);
  const wxRect rect = tools->GetToolRect(id);
  RealClick(tools, wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
}
