#include "editor/LawMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <wx/aui/auibar.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>

#include "editor/FramePattern.h"
#include "editor/PageColumns.h"
#include "editor/PropertyEditors.h"
#include "editor/WxUserPrompt.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/LogManager.h"
#include "engine/MapManager.h"
#include "engine/RuntimeLayout.h"
#include "engine/VelmoranWorld.h"
#include "engine/WideText.h"
#include "engine/flow/FlowKinds.h"
#include "engine/flow/FlowManager.h"
#include "engine/flow/FlowSchema.h"
#include "workspace/WorkspaceFactory.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/wxWorkspaceView.h"

namespace Torvane_Labs {

namespace {

using FactoryCall = WorkspaceView::Node* (WorkspaceView::Factory::*)(const wxRect&, int, int, const wxString&);
using F = WorkspaceView::Factory;

// The factory call that makes each kind's canvas node.
const std::pair<const char*, FactoryCall> kCanvasCalls[] = {
    {FlowKind::kChainSlot, &F::CreateChainSlotNode}, {FlowKind::kCondition, &F::CreateConditionNode},
    {FlowKind::kDelay, &F::CreateDelayNode},         {FlowKind::kDoubleSwitch, &F::CreateDoubleSwitchNode},
    {FlowKind::kFunction, &F::CreateFunctionNode},   {FlowKind::kGroup, &F::CreateGroupNode},
    {FlowKind::kOnEXE, &F::CreateOnEXENode},         {FlowKind::kOnUpdate, &F::CreateOnUpdateNode},
    {FlowKind::kSwitch, &F::CreateSwitchNode},       {FlowKind::kTipTop, &F::CreateTipTopNode},
    {FlowKind::kVariable, &F::CreateVariableNode},
};

FactoryCall CanvasCall(const std::string& type) {
  for (const auto& [name, call] : kCanvasCalls) {
    if (type == name) return call;
  }
  return nullptr;
}

// The kind of that name when the canvas can show it; null otherwise.
const FlowKindInfo* ShownKind(const std::string& type) { return CanvasCall(type) ? FindFlowKind(type) : nullptr; }

FlowManager* Flows() { return g_EngineRoot->m_FlowManager; }

void Log(const std::string& text) { g_EngineRoot->m_LogManager->Log(text, false); }

// Appends each value's bytes, texts with their length before them, so that
// no two different sequences of values give the same bytes.
class FingerprintBytes {
 public:
  // Writes into `bytes`, whose memory is kept from one check to the next.
  explicit FingerprintBytes(std::string& bytes) : m_Bytes(bytes) { m_Bytes.clear(); }
  template <typename T>
  void Value(T value) {
    static_assert(std::is_arithmetic_v<T>);
    m_Bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  void Text(const std::string& text) {
    Value(static_cast<std::uint64_t>(text.size()));
    m_Bytes.append(text);
  }

 private:
  std::string& m_Bytes;
};

// The fields in the order the flow script writes them, with the view and each
// node's position given by `layout`.
template <typename Layout>
void Fingerprint(const FlowSchema& flow, const Layout& layout, std::string& out) {
  FingerprintBytes bytes(out);
  bytes.Text(flow.m_BaseName);
  bytes.Text(flow.m_Extension);
  bytes.Text(flow.m_UID);
  const auto [viewX, viewY, zoom] = layout.View();
  bytes.Value(viewX);
  bytes.Value(viewY);
  bytes.Value(zoom);
  bytes.Value(flow.m_CurrentId);
  bytes.Value(flow.m_Enabled);
  bytes.Text(flow.m_Flag);
  bytes.Text(flow.m_Comment);
  bytes.Value(flow.m_Nodes.size());
  for (const auto& [uid, node] : flow.m_Nodes) {
    bytes.Text(node->m_UID);
    bytes.Value(node->m_Class);
    bytes.Text(node->m_Type);
    const wxPoint position = layout.Position(*node);
    bytes.Value(position.x);
    bytes.Value(position.y);
    for (float value : {node->float_value_1, node->float_value_2, node->float_value_3, node->float_value_4,
                        node->float_value_5, node->float_value_6}) {
      bytes.Value(value);
    }
    for (bool value : {node->bool_value_1, node->bool_value_2, node->bool_value_3}) bytes.Value(value);
    for (const std::string* text : {&node->str_value_1, &node->str_value_2, &node->str_value_3}) bytes.Text(*text);
    bytes.Value(node->m_Enabled);
    bytes.Text(node->m_Comment);
    bytes.Text(node->m_Flag);
  }
  bytes.Value(flow.m_Connectors.size());
  for (const auto& [uid, connector] : flow.m_Connectors) {
    bytes.Text(connector->m_UID);
    bytes.Text(connector->m_OutNodeUID);
    bytes.Value(connector->m_OutPortId);
    bytes.Text(connector->m_InNodeUID);
    bytes.Value(connector->m_InPortId);
  }
}

// The layout the records hold.
struct RecordsLayout {
  const FlowSchema& flow;
  std::tuple<std::int32_t, std::int32_t, float> View() const { return {flow.m_ViewX, flow.m_ViewY, flow.m_Zoom}; }
  wxPoint Position(const FlowNode& node) const { return wxPoint(node.m_PosX, node.m_PosY); }
};

// The layout the canvas shows; a node without a canvas item keeps its own.
struct CanvasLayout {
  const wxWorkspaceView& canvas;
  std::unordered_map<std::string_view, WorkspaceView::Item*> items = canvas.IndexByUID();
  std::tuple<std::int32_t, std::int32_t, float> View() const {
    return {canvas.m_OffsetX, canvas.m_OffsetY, canvas.m_Zoom};
  }
  wxPoint Position(const FlowNode& node) const {
    const auto item = items.find(node.m_UID);
    return item != items.end() ? item->second->m_Rect.GetPosition() : wxPoint(node.m_PosX, node.m_PosY);
  }
};

}  // namespace

std::string FlowRecordsFingerprint(const FlowSchema& flow) {
  std::string bytes;
  Fingerprint(flow, RecordsLayout{flow}, bytes);
  return bytes;
}

// clang-format off
wxBEGIN_EVENT_TABLE(LawMaker, ToolFrame)
  EVT_MENU(wxID_EXIT, LawMaker::OnClose)
  EVT_MENU(kLawMakerDelete, LawMaker::OnDelete)
  EVT_MENU(kLawMakerShowProportions, LawMaker::OnShowProportions)
  EVT_MENU(kLawMakerShowFlowNodes, LawMaker::OnShowFlowNodes)
  EVT_MENU(kLawMakerShowProcessor, LawMaker::OnShowProcessor)
  EVT_MENU(kLawMakerSaveFlow, LawMaker::OnSaveFlow)
  EVT_MENU(kLawMakerRebuildCanvas, LawMaker::OnRebuildCanvas)
  EVT_COMBOBOX(kLawMakerCombo, LawMaker::OnFlowNodesCombo)
  EVT_TEXT_ENTER(kLawMakerCombo, LawMaker::OnFlowNodesCombo)
  EVT_TEXT(kLawMakerCombo, LawMaker::OnFlowNodesCombo)
  EVT_PG_CHANGED(kLawMakerProportions, LawMaker::OnProportionsChanged)
  EVT_ERASE_BACKGROUND(LawMaker::SkipErase)
  EVT_SIZE(LawMaker::SkipSize)
wxEND_EVENT_TABLE()
// clang-format on

LawMaker::LawMaker(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                   long style)
    : ToolFrame(parent, id, title, pos, size, style) {
  // The frame's own size while its panes are laid out for the first time:
  // the side docks take their share of it.
  SetSize(wxSize(640, 480));
  CreateMenuBar();
  if (g_EngineRoot->m_ConfigurationManager->m_EditorExtras == 1) CreateToolBar();
  CreateFlowNodesPane();
  CreateProcessorPane();
  CreateProportions();
  CreateStatusBar(1, wxSTB_DEFAULT_STYLE, 0, "status_line");
  CreateWorkspaceView();
  m_Manager.Update();

  // A click on a flow node reaches this frame, and so does a deletion,
  // whether by the Delete key or by Edit > Delete.
  WorkspaceView::HostCalls calls;
  calls.showNodeProportions = [this](std::string uid) { ShowNodeProportions(uid); };
  calls.selectionDeleted = [this] {
    m_Proportions->Clear();
    // The status line names the item clicked last: once it is deleted,
    // nothing.
    if (!m_WorkspaceView->FindItemByUID(m_WorkspaceView->m_SelectedUID)) ForgetSelectedNode();
  };
  m_WorkspaceView->SetHostCalls(calls);
  // A cable drawn on the canvas joins the flow the canvas shows.
  WorkspaceView::FlowCalls flowCalls;
  flowCalls.createConnector = [this](std::string in, unsigned short inPort, std::string out, unsigned short outPort) {
    return CreateFlowConnector(m_ShownFlow, in, inPort, out, outPort);
  };
  m_WorkspaceView->SetFlowCalls(flowCalls);
}

LawMaker::~LawMaker() {
  // The factory stays: canvas items may still be handed to it.
}

void LawMaker::CreateMenuBar() {
  wxMenuBar* bar = NewToolMenuBar();
  auto* file = new wxMenu();
  AppendMenuItem(file, kLawMakerSaveFlow, "Save Flow");
  auto* edit = new wxMenu();
  AppendMenuItem(edit, kLawMakerDelete, "Delete");
  auto* view = new wxMenu();
  AppendMenuItem(view, kLawMakerShowFlowNodes, "Flow Nodes");
  AppendMenuItem(view, kLawMakerShowProportions, "Proportions");
  AppendMenuItem(view, kLawMakerShowProcessor, "Processor");
  bar->Append(file, wxGetTranslation("&File"));
  bar->Append(edit, wxGetTranslation("&Edit"));
  bar->Append(view, wxGetTranslation("&View"));
  SetMenuBar(bar);
}

void LawMaker::CreateToolBar() {
  const std::string folder = std::string(kEditorResources) + "LawMaker/";
  // 50: no tool tips, an overflow button, vertical.
  auto* tools = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_NO_TOOLTIPS | wxAUI_TB_OVERFLOW | wxAUI_TB_VERTICAL);
  tools->AddTool(kLawMakerShowFlowNodes, "NodeTree", LoadToolBitmap(folder + "LawMaker_NodeTree.bmp"), wxString(),
                 wxITEM_NORMAL);
  tools->AddTool(kLawMakerShowProcessor, "Processor", LoadToolBitmap(folder + "LawMaker_Processor.bmp"), wxString(),
                 wxITEM_NORMAL);
  tools->AddTool(kLawMakerShowProportions, "Proportions", LoadToolBitmap(folder + "LawMaker_Proportions.bmp"),
                 wxString(), wxITEM_NORMAL);
  tools->Realize();
  m_Manager.AddPane(tools, wxAuiPaneInfo()
                               .Name("Toolbar")
                               .Caption("Toolbar")
                               .Top()
                               .ToolbarPane()
                               .Show()
                               .DestroyOnClose(false)
                               .CloseButton(false)
                               .MaximizeButton(false));
  m_Manager.Update();
}

void LawMaker::AddSidePane(wxWindow* window, const char* name, const char* caption, int position, bool shown) {
  // A third of the frame, as it stands when the pane is made.
  const wxSize size = GetSize();
  m_Manager.AddPane(window, wxAuiPaneInfo()
                                .Name(name)
                                .Caption(caption)
                                .TopDockable(true)
                                .BottomDockable(true)
                                .LeftDockable(true)
                                .RightDockable(true)
                                .Dock()
                                .Left()
                                .Position(position)
                                .CloseButton(true)
                                .MaximizeButton(true)
                                .DestroyOnClose(false)
                                .BestSize(size.x / 3, size.y / 3)
                                .Show(shown));
}

wxPanel* LawMaker::NewSidePanel() {
  auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
  panel->SetSizer(new wxBoxSizer(wxVERTICAL));
  LayOutAtLeastAtMinimum(panel);
  return panel;
}

void LawMaker::CreateFlowNodesPane() {
  wxPanel* panel = NewSidePanel();
  wxSizer* sizer = panel->GetSizer();
  m_FlowNodesCombo = new wxComboBox(panel, kLawMakerCombo, wxString(), wxDefaultPosition, wxSize(370, 33), 0, nullptr,
                                    0, wxDefaultValidator, "comboBox");
  // Its width follows the pane; its height is what GTK asks for.
  m_FlowNodesCombo->SetMinSize(wxSize(80, -1));
  sizer->Add(m_FlowNodesCombo, 0, wxEXPAND);
  m_NodePalette =
      new LawMakerTreeCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT);
  KeepRows(m_NodePalette);
  sizer->Add(m_NodePalette, 1, wxEXPAND);
  m_NodePalette->FillNodePalette("NULL");
  AddSidePane(panel, "mFlowNodes", "Flow Nodes", 1, true);
}

void LawMaker::CreateProcessorPane() {
  wxPanel* panel = NewSidePanel();
  m_FlowsTree =
      new LawMakerTreeCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT);
  KeepRows(m_FlowsTree);
  panel->GetSizer()->Add(m_FlowsTree, 1, wxEXPAND);
  m_FlowsTree->FillFlows("NULL");
  AddSidePane(panel, "mProcessor", "Processor", 2, false);
}

void LawMaker::CreateProportions() {
  // The Group and Variable pages spin their numbers.
  RegisterPropertyEditors();
  // On a panel, as the trees are: the page shares its column with the
  // palette, and a short frame would otherwise squeeze it below the rows
  // its scroll bars need.
  wxPanel* panel = NewSidePanel();
  m_Proportions =
      new wxPropertyGrid(panel, kLawMakerProportions, wxDefaultPosition, wxSize(250, 250), 0, "wxPropertyGrid");
  KeepRows(m_Proportions);
  KeepValuesRoom(m_Proportions);
  panel->GetSizer()->Add(m_Proportions, 1, wxEXPAND);
  AddSidePane(panel, "m_Proportions", "Proportions", 3, false);
}

void LawMaker::CreateWorkspaceView() {
  m_Factory = new WorkspaceView::BasicWorkspaceFactory();
  m_WorkspaceView = new wxWorkspaceView(m_Factory, this, wxID_ANY, wxDefaultPosition, wxSize(640, 480),
                                        wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);
  m_WorkspaceView->m_FlowMode = true;
  m_WorkspaceView->SetBackgroundBitmap(std::string(kEditorResources) + "LawMaker/LawMaker_Watermark.jpg", 9);
  m_Manager.AddPane(m_WorkspaceView, wxAuiPaneInfo()
                                         .Name("WorkspaceView")
                                         .Caption("WorkspaceView")
                                         .CenterPane()
                                         .PaneBorder(true)
                                         .Resizable(true)
                                         .CloseButton(false)
                                         .MaximizeButton(false)
                                         .DestroyOnClose(false));
}

// The canvas binding.

void LawMaker::OpenFlow(std::string name) {
  FlowManager* flows = Flows();
  // The world flow by its package entry; a scene's flow was made current
  // when the scene was selected, so it stays.
  if (name == kWorldFlowEntry) {
    flows->m_CurrentFlow = flows->m_WorldFlow;
  } else if (FileUtility().GetExtension(name) != "v_flow") {
    return;
  }
  RebuildCanvas();
}

void LawMaker::RefuseWithoutFlow(const std::string& logLine) {
  Log(logLine);
  // A project's flow is open from the start, yet the canvas shows a flow
  // only once its page asks for it.
  SetStatusText(Flows()->m_CurrentFlow
                    ? "No flow is shown: tick \" Edit:\" on the page of the world or of a scene first."
                    : "No flow is open: open a project or double-click a scene in the World Explorer first.");
}

void LawMaker::RebuildCanvas() {
  FlowSchema* flow = Flows()->m_CurrentFlow;
  if (!flow) {
    RefuseWithoutFlow("The canvas was not rebuilt: no flow is open: (at 'LawMaker::RebuildCanvas')");
    return;
  }
  ShowFlow(flow);
}

void LawMaker::OpenProjectFlow() {
  FlowManager* flows = Flows();
  MapManager* maps = g_EngineRoot->m_MapManager;
  // What the project holds now: its world flow and its scenes' flows.
  const auto isProjects = [flows, maps](FlowSchema* flow) {
    if (flow == flows->m_WorldFlow) return true;
    for (const auto& [name, scene] : maps->m_Scenes) {
      if (flows->GetFlowByName(scene->m_FileName) == flow) return true;
    }
    return false;
  };
  // The user agreed to drop the edits of the flows that the project left.
  m_Baselines.erase(std::remove_if(m_Baselines.begin(), m_Baselines.end(),
                                   [&isProjects](const Baseline& kept) { return !isProjects(kept.flow); }),
                    m_Baselines.end());
  ForgetSelectedNode();
  flows->m_CurrentFlow = flows->m_WorldFlow;
  ShowFlow(flows->m_WorldFlow);
  m_FlowsTree->FillFlows("");
}

void LawMaker::ForgetSelectedNode() {
  m_Proportions->Clear();
  m_WorkspaceView->m_SelectedUID = "NULL";
  g_EngineRoot->m_ConfigurationManager->m_SelectedFlowNode = "NULL";
  SetStatusText(wxString(), 0);
}

LawMaker::Baseline* LawMaker::FindBaseline(FlowSchema* flow) {
  for (Baseline& each : m_Baselines) {
    if (each.flow == flow) return &each;
  }
  return nullptr;
}

void LawMaker::ShowFlow(FlowSchema* flow) {
  // What the canvas shows of the flow it leaves (or shows again) is kept in
  // its records, so that nothing moved on it is lost.
  TakeCanvasLayout(m_ShownFlow);
  // The page of a node of another flow would edit what is no longer shown.
  if (flow != m_ShownFlow) ForgetSelectedNode();
  // Shown for the first time, the flow is as it was read or made.
  if (flow && !FindBaseline(flow)) m_Baselines.push_back({flow, FlowFingerprint(flow)});
  m_ShownFlow = nullptr;
  m_WorkspaceView->ClearItems();
  if (!flow) {
    m_WorkspaceView->Refresh(true);
    return;
  }
  m_ShownFlow = flow;
  m_WorkspaceView->m_OffsetX = flow->m_ViewX;
  m_WorkspaceView->m_OffsetY = flow->m_ViewY;
  m_WorkspaceView->m_Zoom = flow->m_Zoom;
  for (const auto& [uid, node] : flow->m_Nodes) CreateCanvasNode(*node);
  const auto items = m_WorkspaceView->IndexByUID();
  const auto canvasNode = [&items](const std::string& uid) -> WorkspaceView::Node* {
    const auto item = items.find(uid);
    return item != items.end() ? dynamic_cast<WorkspaceView::Node*>(item->second) : nullptr;
  };
  for (const auto& [uid, connector] : flow->m_Connectors) {
    WorkspaceView::Node* target = canvasNode(connector->m_InNodeUID);
    WorkspaceView::Node* source = canvasNode(connector->m_OutNodeUID);
    // A connector whose node is not on the canvas stays in the flow, but a
    // cable with a loose end could neither be drawn nor followed.
    if (!target || !source) continue;
    WorkspaceView::Cable* cable = m_Factory->CreateCable(target, source, connector->m_OutPortId, connector->m_InPortId);
    cable->m_UID = connector->m_UID;
    m_WorkspaceView->AddItem(cable);
  }
  m_WorkspaceView->Refresh(true);
  m_Manager.Update();
}

void CopyFlowRecordToItem(const FlowNode& record, WorkspaceView::Item& item) {
  item.m_UID = record.m_UID;
  item.m_Comment = record.m_Comment;
  if (record.m_Type == FlowKind::kGroup) {
    item.m_BackLayer = true;
    item.m_GroupSize.m_Width = record.float_value_1;
    item.m_GroupSize.m_Height = record.float_value_2;
    const float colour[4] = {record.float_value_3, record.float_value_4, record.float_value_5, record.float_value_6};
    for (int i = 0; i < 4; ++i) item.m_GroupColour[i] = colour[i];
  } else if (record.m_Type == FlowKind::kFunction) {
    item.m_Text2 = _ft2str(record.float_value_1);
  }
}

WorkspaceView::Node* LawMaker::MakeCanvasNode(const FlowNode& record, wxSize size) {
  const FlowKindInfo* kind = ShownKind(record.m_Type);
  if (!kind) return nullptr;
  const wxString caption =
      kind->captionHead ? wxString(std::string(kind->captionHead) + ":<" + kind->name + ">") : ToWide(record.m_UID);
  WorkspaceView::Node* node = (m_Factory->*CanvasCall(record.m_Type))(
      wxRect(wxPoint(record.m_PosX, record.m_PosY), size), kind->inputs, kind->outputs, caption);
  CopyFlowRecordToItem(record, *node);
  return node;
}

WorkspaceView::Node* LawMaker::CreateCanvasNode(const FlowNode& record) {
  const FlowKindInfo* kind = ShownKind(record.m_Type);
  if (!kind) return nullptr;
  WorkspaceView::Node* node = MakeCanvasNode(record, wxSize(kind->storedWidth, kind->storedHeight));
  m_WorkspaceView->AddItem(node);
  m_WorkspaceView->Refresh(true);
  return node;
}

void LawMaker::InsertNewNode(std::string kindName) {
  const FlowKindInfo* kind = ShownKind(kindName);
  if (!kind) return;
  // The new node joins the flow on the canvas; on an empty canvas, the
  // current flow, shown first.
  if (!m_ShownFlow && Flows()->m_CurrentFlow) ShowFlow(Flows()->m_CurrentFlow);
  FlowSchema* flow = m_ShownFlow;
  if (!flow) {
    RefuseWithoutFlow("The node was not inserted: no flow is open: (Name: " + kindName +
                      ", at 'LawMaker::InsertNewNode')");
    return;
  }
  // The graph point shown at the canvas's top-left corner.
  const int x = static_cast<int>(-m_WorkspaceView->m_OffsetX / m_WorkspaceView->m_Zoom);
  const int y = static_cast<int>(-m_WorkspaceView->m_OffsetY / m_WorkspaceView->m_Zoom);
  auto* record = new FlowNode(flow->m_CurrentId, kind->inputs, kind->outputs, kind->recordClass, kindName, x, y);
  ++flow->m_CurrentId;
  WorkspaceView::Node* node = MakeCanvasNode(*record, wxSize(kind->insertedWidth, kind->insertedHeight));
  // The caption bar stands above the node's rectangle: move the node until
  // everything it draws starts inside the canvas.
  const wxRect extent = m_WorkspaceView->ScreenExtentOf(*node);
  const float zoom = m_WorkspaceView->m_Zoom;
  const auto graphUnits = [zoom](int pixels) { return pixels > 0 ? static_cast<int>(std::ceil(pixels / zoom)) : 0; };
  node->m_Rect.Offset(graphUnits(-extent.x), graphUnits(-extent.y));
  record->m_PosX = node->m_Rect.x;
  record->m_PosY = node->m_Rect.y;
  flow->AddNode(record);
  m_WorkspaceView->AddItem(node);
  m_WorkspaceView->Refresh(true);
}

void LawMaker::OnSaveFlowSchema() {
  // Only the flow on the screen: a save of another would say that what the
  // user sees was saved.
  FlowSchema* flow = m_ShownFlow;
  if (!flow) {
    RefuseWithoutFlow("The flowschema was not saved: no flow is open: (at 'LawMaker::OnSaveFlowSchema')");
    return;
  }
  TakeCanvasLayout(flow);
  // The flow manager reports why a flow was not saved.
  if (!Flows()->SaveFlow(flow)) return;
  MarkSaved(flow);
  Log("The flowschema was successfully saved: (Name: " + flow->m_BaseName + "." + flow->m_Extension +
      ", at 'LawMaker::OnSaveFlowSchema')");
}

void LawMaker::TakeCanvasLayout(FlowSchema* flow) {
  if (!flow || flow != m_ShownFlow) return;
  const CanvasLayout canvas{*m_WorkspaceView};
  std::tie(flow->m_ViewX, flow->m_ViewY, flow->m_Zoom) = canvas.View();
  for (const auto& [uid, node] : flow->m_Nodes) {
    const wxPoint position = canvas.Position(*node);
    node->m_PosX = position.x;
    node->m_PosY = position.y;
  }
}

const std::string& LawMaker::FlowFingerprint(FlowSchema* flow) {
  // The records keep their own layout until a save takes the canvas's.
  if (flow == m_ShownFlow) {
    Fingerprint(*flow, CanvasLayout{*m_WorkspaceView}, m_Fingerprint);
  } else {
    Fingerprint(*flow, RecordsLayout{*flow}, m_Fingerprint);
  }
  return m_Fingerprint;
}

void LawMaker::MarkSaved(FlowSchema* flow) {
  // A flow never shown here was never edited here either: its first showing
  // takes its records as they are.
  if (Baseline* saved = FindBaseline(flow)) saved->fingerprint = FlowFingerprint(flow);
}

std::vector<FlowSchema*> LawMaker::UnsavedFlows() {
  std::vector<FlowSchema*> unsaved;
  for (const Baseline& saved : m_Baselines) {
    if (saved.fingerprint != FlowFingerprint(saved.flow)) unsaved.push_back(saved.flow);
  }
  return unsaved;
}

// Handlers.

void LawMaker::OnCloseFrame() {
  if (AskQuestion(this, "Save current Flow or 'pass ower'?", "Saving")) OnSaveFlowSchema();
  Show(false);
}

void LawMaker::OnClose(wxCommandEvent&) { OnCloseFrame(); }

void LawMaker::OnSaveFlow(wxCommandEvent&) { OnSaveFlowSchema(); }

void LawMaker::OnRebuildCanvas(wxCommandEvent&) { RebuildCanvas(); }

void LawMaker::OnDelete(wxCommandEvent&) {
  // The canvas empties the page afterwards, as it does for the Delete key.
  m_WorkspaceView->DeleteSelected();
}

void LawMaker::OnShowProportions(wxCommandEvent&) {
  if (m_WorkspaceView->m_SelectedUID != "NULL") ShowNodeProportions(m_WorkspaceView->m_SelectedUID);
  m_Manager.GetPane("m_Proportions").Show();
  m_Manager.Update();
}

void LawMaker::OnShowFlowNodes(wxCommandEvent&) {
  m_Manager.GetPane("mFlowNodes").Show();
  m_Manager.Update();
}

void LawMaker::OnShowProcessor(wxCommandEvent&) {
  m_Manager.GetPane("mProcessor").Show();
  m_Manager.Update();
}

void LawMaker::OnFlowNodesCombo(wxCommandEvent& event) {
  const wxString text = event.GetString();
  if (!text.empty()) m_FlowNodesCombo->Append(text);
  m_NodePalette->FillNodePalette(ToNarrow(text));
}

void LawMaker::ShowNodeProportions(std::string uid) {
  g_EngineRoot->m_ConfigurationManager->m_SelectedFlowNode = uid;
  SetStatusText(ToWide(uid), 0);
  FlowNode* node = m_ShownFlow ? m_ShownFlow->FindNode(uid) : nullptr;
  if (!node) return;
  FlowNodeProportions(m_Proportions, node, false);
  m_Manager.GetPane("m_Proportions").Show();
  m_Manager.Update();
  FitPageColumns(m_Proportions);
}

void LawMaker::OnProportionsChanged(wxPropertyGridEvent&) {
  // Only a node of the flow on the canvas: the page was filled from one.
  const std::string& selected = g_EngineRoot->m_ConfigurationManager->m_SelectedFlowNode;
  FlowNode* node = m_ShownFlow ? m_ShownFlow->FindNode(selected) : nullptr;
  if (!node) return;
  FlowNodeProportions(m_Proportions, node, true);
  m_WorkspaceView->Refresh(true);
  Flows()->LinkAll();
}

}  // namespace Torvane_Labs
