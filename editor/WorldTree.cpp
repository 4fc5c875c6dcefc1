/*
 * Fills the World Explorer tree and the property pages of the world and its scenes, and applies
 * what the user does in them. RefreshWorldTree rebuilds the tree from the map manager's scenes
 * under one root item. A double click on an item with a known extension stores it as the selection
 * and asks the main frame to show its page. The Fill functions write a property grid's rows, and
 * the Apply functions read them back by the same labels, so a label must change in both places.
 * Check boxes act as one-shot commands, and a scene's position rows are copied back into the
 * scene.
 */
#include "editor/WorldTree.h"

#include <wx/imaglist.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include "editor/Axon.h"
#include "editor/FramePattern.h"
#include "editor/LawMaker.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/LogManager.h"
#include "engine/MapManager.h"
#include "engine/RuntimeLayout.h"
#include "engine/VelmoranWorld.h"
#include "engine/WideText.h"

namespace Torvane_Labs {

// A right click is routed to an empty handler, so it does nothing; a left double click selects.
wxBEGIN_EVENT_TABLE(wxWorldTreeCtrl, wxTreeCtrl)
  EVT_RIGHT_DOWN(wxWorldTreeCtrl::OnRightDown)
  EVT_LEFT_DCLICK(wxWorldTreeCtrl::OnLeftDClick)
wxEND_EVENT_TABLE()

namespace {

bool ProjectFolderExists() {
  FileUtility files;
  const std::string& project = g_EngineRoot->m_ConfigurationManager->m_CurrentProject;
  // The project name must pass IsPlainName before it is joined to the projects folder and checked
  // on disk.
  return IsPlainName(project) && files.Exists(kProjectsFolder + project, false);
}

void AppendSpinFloat(wxPropertyGrid* grid, const char* label, float value) {
  wxPGProperty* row = grid->Append(new wxFloatProperty(label, wxPG_LABEL, value));
  // The spin editor's motion attribute lets the user change the value by dragging with the mouse.
  grid->SetPropertyEditor(row, wxPGEditor_SpinCtrl);
  grid->SetPropertyAttribute(row, wxPG_ATTR_MIN, -999999995904.0);
  grid->SetPropertyAttribute(row, wxPG_ATTR_MAX, 999999995904.0);
  grid->SetPropertyAttribute(row, wxPG_ATTR_SPINCTRL_STEP, 0.009999999776482582);
  grid->SetPropertyAttribute(row, wxPG_ATTR_SPINCTRL_MOTION, true);
}

void AppendCheckBox(wxPropertyGrid* grid, const char* label) {
  // The box starts unticked, so TakeCommand sees true only after the user ticks it.
  wxPGProperty* row = grid->Append(new wxBoolProperty(label, wxPG_LABEL, false));
  grid->SetPropertyAttribute(row, wxPG_BOOL_USE_CHECKBOX, true);
}

void AppendReadOnlyText(wxPropertyGrid* grid, const char* label, const std::string& value) {
  wxPGProperty* row = grid->Append(new wxStringProperty(label, wxPG_LABEL, ToWide(value)));
  // The flow name is shown for reading only; no Apply function reads this row back.
  grid->SetPropertyReadOnly(row, true, wxPG_RECURSE);
}

// Reads a check box row and unticks it at once: the box is a command.
bool TakeCommand(wxPropertyGrid* grid, const char* label) {
  wxPGProperty* row = grid->GetPropertyByName(label);
  // A page without the row, such as a scene page asked for " Clear:", yields null and so false,
  // without reading any value.
  if (!row || !grid->GetPropertyValueAsBool(label)) return false;
  // Unticking makes the command run once per tick rather than on every later apply.
  row->SetValue(false);
  return true;
}

// Opens a flow in the flow editor and brings its pane forward.
void EditFlow(const std::string& flowName) {
  EngineRoot& root = *g_EngineRoot;
  // Each part is skipped when its frame does not exist.
  if (root.m_LawMaker) {
    root.m_LawMaker->OpenFlow(flowName);
    root.m_LawMaker->m_FlowsTree->FillFlows("");
  }
  if (root.m_Axon) {
    // IsOk is false when no pane has this name; Update is called either way.
    wxAuiPaneInfo& pane = root.m_Axon->m_Manager.GetPane("inst_law_maker");
    if (pane.IsOk()) pane.Show();
    root.m_Axon->m_Manager.Update();
  }
}

}  // namespace

wxWorldTreeCtrl::wxWorldTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxTreeCtrl(parent, id, pos, size, style, wxDefaultValidator, "treeCtrl") {
  SetWindowStyleFlag(wxBORDER_NONE);
  Show();
}

void wxWorldTreeCtrl::RefreshWorldTree() {
  // Clearing first keeps repeated refreshes from stacking duplicate items.
  DeleteAllItems();
  if (g_EngineRoot->m_ConfigurationManager->m_EditorExtras == 1) {
    const std::string folder = std::string(kEditorResources) + "Axon/";
    // The tree owns the list it is given, so a refill leaks nothing.
    auto* images = new wxImageList(16, 16, true, 1);
    // The order fixes the image indexes: world 0, scene 1, folder 2. The root uses 0 and each
    // scene uses 1.
    for (const char* file : {"Axon_World.bmp", "Axon_Scene.bmp", "Axon_Folder.bmp"}) {
      images->Add(LoadToolBitmap(folder + file));
    }
    AssignImageList(images);
  }
  m_RootItem = AddRoot(kWorldEntry, 0, 0, nullptr);
  // One child per scene, labelled with its file name; the children have no children of their own.
  for (const auto& [name, scene] : g_EngineRoot->m_MapManager->m_Scenes) {
    const wxTreeItemId child = AppendItem(m_RootItem, ToWide(scene->m_FileName), 1, 1, nullptr);
    Expand(child);
  }
  Expand(m_RootItem);
}

void wxWorldTreeCtrl::OnLeftDClick(wxMouseEvent&) {
  // Without an existing project folder, a double click changes nothing, including the current
  // selection.
  if (!ProjectFolderExists()) return;
  const wxTreeItemId item = GetSelection();
  if (!item.IsOk()) return;
  const std::string text = ToNarrow(GetItemText(item));
  FileUtility files;
  const std::string extension = files.GetExtension(text);
  Axon* axon = g_EngineRoot->m_Axon;
  // Only these three extensions select; any other item text sets the selection to "NULL", the same
  // marker the member starts with.
  if (extension == "v_actor" || extension == "v_scene" || extension == "v_world") {
    m_Selection = text;
    // A world logs "Selected Actor: " and the others log "Selection: ", so "a.v_scene" logs
    // "Selection: a.v_scene".
    g_EngineRoot->m_LogManager->Log((extension == "v_world" ? "Selected Actor: " : "Selection: ") + text, false);
    if (axon) {
      // The page is filled before its pane is shown and the layout updated.
      axon->ShowSelectionProportions(text);
      wxAuiPaneInfo& pane = axon->m_Manager.GetPane("m_Proportions");
      if (pane.IsOk()) pane.Show();
      axon->m_Manager.Update();
      axon->SetCurrentSelection(text);
    }
  } else {
    if (axon) axon->SetCurrentSelection("NULL");
    m_Selection = "NULL";
  }
}

void FillWorldProportions(wxPropertyGrid* grid, VelmoranWorld*) {
  // The world argument is unused, so the page is the same for every world.
  grid->Clear();
  grid->Append(new wxPropertyCategory("& 'VelmoranWorld' simple proportions ", wxString()));
  grid->Append(new wxPropertyCategory("1 LawMaker", wxString()));
  AppendReadOnlyText(grid, "VFlow_Script:", kWorldFlowEntry);
  AppendCheckBox(grid, " Edit:");
  AppendCheckBox(grid, " Clear:");
}

void FillSceneProportions(wxPropertyGrid* grid, VelmoranScene* scene) {
  // A null scene leaves the grid as it was, not even cleared.
  if (!scene) return;
  grid->Clear();
  grid->Append(new wxPropertyCategory("& 'VelmoranScene' simple proportions ", wxString()));
  grid->Append(new wxPropertyCategory("1 LawMaker", wxString()));
  // The scene's flow is its file name plus ".v_flow", the same name ApplySceneProportions passes
  // to EditFlow.
  AppendReadOnlyText(grid, "VFlow_Script:", scene->m_FileName + ".v_flow");
  AppendCheckBox(grid, " Edit:");
  grid->Append(new wxPropertyCategory("2 3DPoint", wxString()));
  AppendSpinFloat(grid, "float_VelmoranScene_pos_x:", scene->m_PosX);
  AppendSpinFloat(grid, "float_VelmoranScene_pos_y:", scene->m_PosY);
  AppendSpinFloat(grid, "float_VelmoranScene_pos_z:", scene->m_PosZ);
}

void ApplyWorldProportions(wxPropertyGrid* grid, VelmoranWorld*) {
  // Edit is handled before Clear, so both commands can run in one apply.
  if (TakeCommand(grid, " Edit:")) EditFlow(kWorldFlowEntry);
  if (TakeCommand(grid, " Clear:")) {
    // The clearing drops the project's scenes and flows: its one question
    // names what of them is unsaved. After OK the canvas shows the new empty
    // world flow and the tree no scene; after Cancel all stays as it is.
    Axon* axon = g_EngineRoot->m_Axon;
    const std::string losses = axon ? axon->LeavingLosses(false) : std::string();
    if (!g_EngineRoot->m_MapManager->ClearProjectScripts(losses)) return;
    // The flow editor reopens the project flow before the main frame refreshes its views.
    if (LawMaker* lawMaker = g_EngineRoot->m_LawMaker) lawMaker->OpenProjectFlow();
    if (axon) axon->RefreshProjectViews();
  }
}

void ApplySceneProportions(wxPropertyGrid* grid, VelmoranScene* scene) {
  if (!scene) return;
  if (TakeCommand(grid, " Edit:")) EditFlow(scene->m_FileName + ".v_flow");
  // The positions are copied back on every apply, changed or not, with the grid's double narrowed
  // to float.
  scene->m_PosX = static_cast<float>(grid->GetPropertyValueAsDouble("float_VelmoranScene_pos_x:"));
  scene->m_PosY = static_cast<float>(grid->GetPropertyValueAsDouble("float_VelmoranScene_pos_y:"));
  scene->m_PosZ = static_cast<float>(grid->GetPropertyValueAsDouble("float_VelmoranScene_pos_z:"));
}

}  // namespace Torvane_Labs
