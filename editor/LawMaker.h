#pragma once
// The flow editor: one flow at a time on a canvas in flow mode, the palette
// of node kinds, the list of the flows in memory and the selected node's page.
// Every edit of the canvas and the page goes into the flow shown.
#include <string>
#include <vector>
#include <wx/treectrl.h>

#include "editor/ToolFrame.h"

class wxComboBox;
class wxPropertyGrid;
class wxPropertyGridEvent;
class wxWorkspaceView;
class FlowNode;
class FlowSchema;

namespace WorkspaceView {
class BasicWorkspaceFactory;
class Item;
class Node;
}  // namespace WorkspaceView

namespace Torvane_Labs {

// The palette of node kinds and the "Flows" list share this tree.
class LawMakerTreeCtrl : public wxTreeCtrl {
 public:
  LawMakerTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

  void FillNodePalette(std::string text);
  void FillFlows(std::string text);
  void OnLeftDClick(wxMouseEvent& event);
  // What a double click on the selected item does.
  void ActivateSelection();

  wxTreeItemId m_EventsItem, m_ConditionsItem, m_DebugItem, m_ChinemaItem, m_ImagicsItem, m_FunctionsItem,
      m_ProcessItem, m_VariableItem, m_RootItem;
  std::string m_SelectedKind = "NULL";

 private:
  void OnRightDown(wxMouseEvent&) {}

  wxDECLARE_EVENT_TABLE();
};

class LawMaker : public ToolFrame {
 public:
  LawMaker(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size, long style);
  ~LawMaker() override;

  // Makes the flow of that name the current flow, shown on the canvas.
  void OpenFlow(std::string name);
  // Shows the current flow.
  void RebuildCanvas();
  // A project was opened, made or cleared: the canvas shows its world flow,
  // and nothing of a flow that is no longer the project's stays on the page,
  // in the status line, in the "Flows" list or among the flows that the exit
  // check looks at.
  void OpenProjectFlow();
  // The record's item on the canvas, at the record's position; null for a
  // kind the canvas does not show.
  WorkspaceView::Node* CreateCanvasNode(const FlowNode& record);
  void InsertNewNode(std::string kind);
  void OnSaveFlowSchema();
  void ShowNodeProportions(std::string uid);

  // The flows edited here that differ from what was last read or saved (the
  // canvas's positions and view included), in the order they were first
  // shown.
  std::vector<FlowSchema*> UnsavedFlows();
  bool HasUnsavedFlowChanges() { return !UnsavedFlows().empty(); }
  // Gives the records the positions and the view the canvas shows, when the
  // canvas shows that flow: every save of a flow, and every change of the
  // flow shown, starts with it.
  void TakeCanvasLayout(FlowSchema* flow);
  // A save (of the flow, the scene or the project) wrote the flow as it stands.
  void MarkSaved(FlowSchema* flow);
  // The flow on the canvas: the one the node page edits. Null before any.
  FlowSchema* ShownFlow() const { return m_ShownFlow; }

  // Handlers.
  void OnClose(wxCommandEvent& event);
  void OnDelete(wxCommandEvent& event);
  void OnShowProportions(wxCommandEvent& event);
  void OnShowFlowNodes(wxCommandEvent& event);
  void OnShowProcessor(wxCommandEvent& event);
  void OnSaveFlow(wxCommandEvent& event);
  void OnRebuildCanvas(wxCommandEvent& event);
  void OnFlowNodesCombo(wxCommandEvent& event);
  void OnProportionsChanged(wxPropertyGridEvent& event);

  LawMakerTreeCtrl* m_NodePalette = nullptr;
  LawMakerTreeCtrl* m_FlowsTree = nullptr;
  WorkspaceView::BasicWorkspaceFactory* m_Factory = nullptr;
  wxWorkspaceView* m_WorkspaceView = nullptr;
  wxPropertyGrid* m_Proportions = nullptr;
  wxComboBox* m_FlowNodesCombo = nullptr;

 protected:
  void OnCloseFrame() override;

 private:
  void CreateMenuBar();
  void CreateToolBar();
  void CreateFlowNodesPane();
  void CreateProcessorPane();
  void CreateProportions();
  void CreateWorkspaceView();
  // A side pane's panel, whose vertical sizer lays its controls out at least
  // at their least sizes, however short the pane.
  wxPanel* NewSidePanel();
  void AddSidePane(wxWindow* window, const char* name, const char* caption, int position, bool shown);
  void SkipEvent(wxEvent& event) { event.Skip(); }
  void SkipSize(wxSizeEvent& event) { event.Skip(); }
  void SkipErase(wxEraseEvent& event) { event.Skip(); }
  // A new item for the record, of the given size, not yet on the canvas.
  WorkspaceView::Node* MakeCanvasNode(const FlowNode& record, wxSize size);
  // The one way the canvas comes to show a flow (or nothing, for null).
  void ShowFlow(FlowSchema* flow);
  // Empties the node page and what the status line says of a node.
  void ForgetSelectedNode();
  // The flow as a save would write it now, with the canvas's layout when the
  // canvas shows it (in m_Fingerprint, until the next call).
  const std::string& FlowFingerprint(FlowSchema* flow);
  // The log line, and the reason in the status line where the user looks.
  void RefuseWithoutFlow(const std::string& logLine);

  // Each flow shown here, with its fingerprint when it was last read or
  // saved. A flow is edited only while it is shown, so until it is first
  // shown its records are still what was read, and that is what they are
  // then compared with.
  struct Baseline {
    FlowSchema* flow;
    std::string fingerprint;
  };
  std::vector<Baseline> m_Baselines;
  Baseline* FindBaseline(FlowSchema* flow);
  std::string m_Fingerprint;
  FlowSchema* m_ShownFlow = nullptr;

  wxDECLARE_EVENT_TABLE();
};

// Command ids of the flow editor.
enum LawMakerId {
  kLawMakerDelete = 2,
  kLawMakerShowProportions = 3,
  kLawMakerShowFlowNodes = 4,
  kLawMakerShowProcessor = 5,
  kLawMakerSaveFlow = 9,
  kLawMakerRebuildCanvas = 10,
  kLawMakerCombo = 11,
  kLawMakerProportions = 13,
};

// The node page: fill mode rebuilds the grid from the node, apply mode reads
// every property of the page back into the node and its canvas item.
void FlowNodeProportions(wxPropertyGrid* grid, FlowNode* node, bool apply);
// The text of a Function node's command code.
std::string _ft2str(float code);
// Copies what the canvas shows of a flow record onto its item: the UID, the
// comment and the fields of the record's kind.
void CopyFlowRecordToItem(const FlowNode& record, WorkspaceView::Item& item);

// Every field that the flow script holds, as bytes: two flows have the same
// fingerprint exactly when a save writes the same script for both (floats
// by their bits, so a change too small for the script's digits counts too).
std::string FlowRecordsFingerprint(const FlowSchema& flow);

}  // namespace Torvane_Labs
