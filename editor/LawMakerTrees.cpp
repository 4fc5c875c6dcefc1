// The flow editor's two trees: the palette of node kinds and the flows list.
#include <wx/imaglist.h>

#include "editor/FramePattern.h"
#include "editor/LawMaker.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/WideText.h"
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

void LawMakerTreeCtrl::FillNodePalette(std::string) {
  DeleteAllItems();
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
  struct Folder {
    const char* name;
    wxTreeItemId LawMakerTreeCtrl::*item;
    std::initializer_list<const char*> kinds;
  };
  const Folder folders[] = {
      {"Conditions", &LawMakerTreeCtrl::m_ConditionsItem, {"Condition.vfn"}},
      {"Debug", &LawMakerTreeCtrl::m_DebugItem, {"Group.vfn"}},
      {"Events", &LawMakerTreeCtrl::m_EventsItem, {"OnEXE.vfn", "OnUpdate.vfn"}},
      {"Functions", &LawMakerTreeCtrl::m_FunctionsItem, {"Function.vfn"}},
      {"Imagics", &LawMakerTreeCtrl::m_ImagicsItem, {}},
      {"Chinema", &LawMakerTreeCtrl::m_ChinemaItem, {}},
      {"Process", &LawMakerTreeCtrl::m_ProcessItem, {"ChainSlot.vfn", "Delay.vfn", "Switch.vfn"}},
      {"Variable", &LawMakerTreeCtrl::m_VariableItem, {"Variable.vfn"}},
  };
  for (const Folder& folder : folders) this->*(folder.item) = AppendItem(m_RootItem, folder.name, 0);
  for (const Folder& folder : folders) {
    for (const char* kind : folder.kinds) AppendItem(this->*(folder.item), kind, 2, 2);
  }
  Expand(m_RootItem);
}

void LawMakerTreeCtrl::FillFlows(std::string) {
  DeleteAllItems();
  m_RootItem = AddRoot("Flows", 0);
  for (const auto& [name, flow] : g_EngineRoot->m_FlowManager->m_Flows) {
    AppendItem(m_RootItem, ToWide(flow->m_BaseName), 1, 3);
  }
  Expand(m_RootItem);
}

void LawMakerTreeCtrl::OnLeftDClick(wxMouseEvent&) { ActivateSelection(); }

void LawMakerTreeCtrl::ActivateSelection() {
  const wxTreeItemId item = GetSelection();
  const std::string text = item.IsOk() ? ToNarrow(GetItemText(item)) : std::string();
  if (!text.empty() && FileUtility().GetExtension(text) == "vfn") {
    m_SelectedKind = text;
    if (LawMaker* frame = g_EngineRoot->m_LawMaker) frame->InsertNewNode(text);
  } else {
    m_SelectedKind = "NULL";
  }
}

}  // namespace Torvane_Labs
