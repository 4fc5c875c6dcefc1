// The flow editor's two trees: the palette of node kinds and the flows list.
#include <cstring>
#include <utility>
#include <wx/imaglist.h>

#include "editor/FramePattern.h"
#include "editor/LawMaker.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/WideText.h"
#include "engine/flow/FlowKinds.h"
#include "engine/flow/FlowManager.h"
#include "engine/flow/FlowSchema.h"

namespace Torvane_Labs {

// clang-format off
wxBEGIN_EVENT_TABLE(LawMakerTreeCtrl, wxTreeCtrl)
  EVT_RIGHT_DOWN(LawMakerTreeCtrl::OnRightDown)
  EVT_LEFT_DCLICK(LawMakerTreeCtrl::OnLeftDClick)
wxEND_EVENT_TABLE()
// clang-format on

LawMakerTreeCtrl::LawMakerTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style)
    : wxTreeCtrl(parent, id, pos, size, style, wxDefaultValidator, "treeCtrl") {}

// The string argument is never read. The palette is rebuilt from scratch: it gets a root and the
// eight folders, and then every kind whose palette folder matches a folder's name exactly.
void LawMakerTreeCtrl::FillNodePalette(std::string) {
  DeleteAllItems();
  // The bitmaps load only when the editor extras setting is 1. Otherwise the tree has no image
  // list, and the image indexes given to items below show nothing.
  if (g_EngineRoot->m_ConfigurationManager->m_EditorExtras == 1) {
    const std::string folder = std::string(kEditorResources) + "LawMaker/";
    // The tree owns the list: a refill on every keystroke leaks nothing.
    auto* images = new wxImageList(16, 16, true, 3);
    images->Add(LoadToolBitmap(folder + "LawMaker_folder.bmp"));
    images->Add(LoadToolBitmap(folder + "LawMaker_Node.bmp"));
    images->Add(LoadToolBitmap(folder + "LawMaker_Node.bmp"));
    AssignImageList(images);
  }
  m_RootItem = AddRoot("Flow_Nodes", 0);
  // The folders in the palette's order; each offers the kinds that name it.
  const std::pair<const char*, wxTreeItemId LawMakerTreeCtrl::*> folders[] = {
      {"Conditions", &LawMakerTreeCtrl::m_ConditionsItem}, {"Debug", &LawMakerTreeCtrl::m_DebugItem},
      {"Events", &LawMakerTreeCtrl::m_EventsItem},         {"Functions", &LawMakerTreeCtrl::m_FunctionsItem},
      {"Imagics", &LawMakerTreeCtrl::m_ImagicsItem},       {"Chinema", &LawMakerTreeCtrl::m_ChinemaItem},
      {"Process", &LawMakerTreeCtrl::m_ProcessItem},       {"Variable", &LawMakerTreeCtrl::m_VariableItem},
  };
  // All eight folders are appended before any kind. This keeps the folders in the array's order,
  // and each kind then lands under its own folder in the second pass.
  for (const auto& [name, item] : folders) this->*item = AppendItem(m_RootItem, name, 0);
  for (const auto& [name, item] : folders) {
    for (const FlowKindInfo& kind : kFlowKinds) {
      // A kind with a null palette folder is skipped. So is a kind whose folder names none of the
      // eight, and it never appears in the palette.
      if (kind.paletteFolder && std::strcmp(kind.paletteFolder, name) == 0) AppendItem(this->*item, kind.name, 2, 2);
    }
  }
  Expand(m_RootItem);
}

void LawMakerTreeCtrl::FillFlows(std::string) {
  DeleteAllItems();
  m_RootItem = AddRoot("Flows", 0);
  // There is one item per flow, in the manager's map order. The item shows the flow's base name,
  // not its map key.
  for (const auto& [name, flow] : g_EngineRoot->m_FlowManager->m_Flows) {
    AppendItem(m_RootItem, ToWide(flow->m_BaseName), 1, 3);
  }
  Expand(m_RootItem);
}

void LawMakerTreeCtrl::OnLeftDClick(wxMouseEvent&) { ActivateSelection(); }

// Only an item whose text has the extension "vfn" counts as a kind. A folder such as "Conditions"
// has no extension and sets the selection to "NULL".
void LawMakerTreeCtrl::ActivateSelection() {
  const wxTreeItemId item = GetSelection();
  const std::string text = item.IsOk() ? ToNarrow(GetItemText(item)) : std::string();
  if (!text.empty() && FileUtility().GetExtension(text) == "vfn") {
    m_SelectedKind = text;
    // The selection is recorded even when no flow editor frame exists to receive the new node.
    if (LawMaker* frame = g_EngineRoot->m_LawMaker) frame->InsertNewNode(text);
  } else {
    m_SelectedKind = "NULL";
  }
}

}  // namespace Torvane_Labs
