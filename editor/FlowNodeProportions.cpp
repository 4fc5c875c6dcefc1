// The flow editor's node page: filled from a node by its kind, and every
// property of it written back into the node and its canvas item on a change.
#include <cstdint>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include "editor/LawMaker.h"
#include "engine/EngineRoot.h"
#include "engine/Report.h"
#include "engine/WideText.h"
#include "engine/flow/FlowKinds.h"
#include "engine/flow/FlowSchema.h"
#include "engine/scripts/XmlScript.h"
#include "workspace/wxWorkspaceView.h"

namespace Torvane_Labs {

namespace {

// Pairs the code a flow function runs with the text shown for it in the Function page's Type list;
// the code is the value the choice carries and the value written into float_value_1.
struct Command {
  int code;
  const char* text;
};
// Both the Function page's Type list and _ft2str read this table, so a command added here appears
// in both; the list shows the commands in this order.
const Command kCommands[] = {
    {100, "_EXE_End() ( comm: EXE appliction closing );"},
    {101, "(var1::str_value) __Get_EXE_RunType() ( comm: Get EXE_RunType as string );"},
    {300, "__ShowMessage(var1::str_value) ( comm: show MessageBox according strring );"},
    {301, "__LogMessage(var1::str_value) ( comm: show strring vlue as Windows console message );"},
    {1001, "__SetBckgroundColour(var1::colour_value) ( comm: Chnge BckgroundColour of the main RenderWindow );"},
};

// Fill and Apply both find rows by these labels, and index i matches Floats(node, i), so
// "float_value_1:" edits float_value_1.
const char* const kFloatNames[] = {"float_value_1:", "float_value_2:", "float_value_3:",
                                   "float_value_4:", "float_value_5:", "float_value_6:"};
const char* const kBoolNames[] = {"bool_value_1:", "bool_value_2:", "bool_value_3:"};
const char* const kTextNames[] = {"str_value_1:", "str_value_2:", "str_value_3:"};

// Maps 0..5 to the node's six float fields; there is no range check, so i must stay in 0..5, and
// the Group page uses 2..5 for r, g, b and a.
float* Floats(FlowNode* node, int i) {
  float* fields[] = {&node->float_value_1, &node->float_value_2, &node->float_value_3,
                     &node->float_value_4, &node->float_value_5, &node->float_value_6};
  return fields[i];
}

// The row's value may only be set inside [min, max], moving by step per click, and can also be
// changed by dragging the spin control.
void Spin(wxPropertyGrid* grid, wxPGProperty* row, const wxVariant& min, const wxVariant& max, const wxVariant& step) {
  grid->SetPropertyEditor(row, wxPGEditor_SpinCtrl);
  grid->SetPropertyAttribute(row, wxPG_ATTR_MIN, min);
  grid->SetPropertyAttribute(row, wxPG_ATTR_MAX, max);
  grid->SetPropertyAttribute(row, wxPG_ATTR_SPINCTRL_STEP, step);
  grid->SetPropertyAttribute(row, wxPG_ATTR_SPINCTRL_MOTION, true);
}

void AppendText(wxPropertyGrid* grid, const char* name, const std::string& value) {
  grid->Append(new wxStringProperty(name, wxPG_LABEL, ToWide(value)));
}

// The float is truncated for display, so a stored 120.7 shows as 120 and comes back as 120.0 if
// the user edits the row.
void AppendSpinInt(wxPropertyGrid* grid, const char* name, float value) {
  wxPGProperty* row = grid->Append(new wxIntProperty(name, wxPG_LABEL, static_cast<long>(value)));
  Spin(grid, row, wxVariant(1L), wxVariant(1215752192L), wxVariant(10L));
}

// Unlike AppendSpinInt, the caller gives the range and step, since colours and variable floats
// need different ones.
void AppendSpinFloat(wxPropertyGrid* grid, const char* name, float value, double min, double max, double step) {
  wxPGProperty* row = grid->Append(new wxFloatProperty(name, wxPG_LABEL, static_cast<double>(value)));
  Spin(grid, row, wxVariant(min), wxVariant(max), wxVariant(step));
}

// The readers leave the field alone when the page has no such row.
// A text row the user left as it was keeps the record's own bytes: bytes that
// are no UTF-8 are shown one character per byte, and would not come back as
// they were. A new text that the flow script could not carry (a pasted
// control character, a text of megabytes) is refused here, where the user
// typed it, rather than when the flow is saved: the field and the row keep
// the text they had.
void ReadText(wxPropertyGrid* grid, const char* name, std::string& field, const FlowNode& node) {
  if (!grid->GetPropertyByName(name)) return;
  const wxString shown = grid->GetPropertyValueAsString(name);
  if (shown == ToWide(field)) return;
  const std::string text = ToNarrow(shown);
  const std::string fault = ScriptTextFault(text);
  if (fault.empty()) {
    field = text;
    return;
  }
  grid->SetPropertyValue(name, ToWide(field));
  Report(std::string("The text was not taken: '") + name + "' " + fault + ": (Node: " + node.m_UID +
             ", at 'FlowNodeProportions')",
         true);
}
void ReadInt(wxPropertyGrid* grid, const char* name, float& field) {
  // The spin control's whole number goes back into a float field, e.g. a Width of 300 is stored as
  // 300.0.
  if (grid->GetPropertyByName(name)) field = static_cast<float>(grid->GetPropertyValueAsInt(name));
}
void ReadFloat(wxPropertyGrid* grid, const char* name, float& field) {
  if (grid->GetPropertyByName(name)) field = static_cast<float>(grid->GetPropertyValueAsDouble(name));
}
void ReadBool(wxPropertyGrid* grid, const char* name, bool& field) {
  if (grid->GetPropertyByName(name)) field = grid->GetPropertyValueAsBool(name);
}

// Finds the node's item on the flow editor's canvas by its UID; null when there is no engine root,
// flow editor or workspace view, or no item with that UID.
WorkspaceView::Item* CanvasItemOf(FlowNode* node) {
  LawMaker* frame = g_EngineRoot ? g_EngineRoot->m_LawMaker : nullptr;
  return frame && frame->m_WorkspaceView ? frame->m_WorkspaceView->FindItemByUID(node->m_UID) : nullptr;
}

// Rebuilds the page from scratch; the row labels used here are the names Apply reads back, and a
// label changed in only one place makes Apply skip that field without a word.
void Fill(wxPropertyGrid* grid, FlowNode* node, FlowNodePage kind) {
  grid->Clear();
  grid->Append(new wxPropertyCategory("0 Basic", wxPG_LABEL));
  wxPGProperty* uid = grid->Append(new wxStringProperty("UID:", wxPG_LABEL, ToWide(node->m_UID)));
  grid->SetPropertyReadOnly(uid, true);
  // Group pages put their Comment row after the size and colour rows instead.
  if (kind != FlowNodePage::Group) AppendText(grid, "Comment:", node->m_Comment);
  switch (kind) {
    case FlowNodePage::Function: {
      wxPGChoices choices;
      for (const Command& command : kCommands) choices.Add(command.text, command.code);
      // The float code selects the choice with the same value, e.g. 1001.0 selects the background
      // colour command.
      grid->Append(new wxEnumProperty("Type:", wxPG_LABEL, choices, static_cast<int>(node->float_value_1)));
      break;
    }
    case FlowNodePage::Group:
      AppendSpinInt(grid, "Width:", node->float_value_1);
      AppendSpinInt(grid, "Height:", node->float_value_2);
      AppendSpinFloat(grid, "r:", node->float_value_3, 0.0, 1000.0, 1.0);
      AppendSpinFloat(grid, "g:", node->float_value_4, 0.0, 1000.0, 1.0);
      AppendSpinFloat(grid, "b:", node->float_value_5, 0.0, 1000.0, 1.0);
      // Alpha cannot go below 0.1 and moves in tenths, while r, g and b start at 0 and move by
      // whole steps.
      AppendSpinFloat(grid, "a:", node->float_value_6, 0.1f, 1000.0, 0.1f);
      AppendText(grid, "Comment:", node->m_Comment);
      break;
    case FlowNodePage::Variable: {
      const std::string* texts[] = {&node->str_value_1, &node->str_value_2, &node->str_value_3};
      for (int i = 0; i < 3; ++i) AppendText(grid, kTextNames[i], *texts[i]);
      const bool bools[] = {node->bool_value_1, node->bool_value_2, node->bool_value_3};
      for (int i = 0; i < 3; ++i) grid->Append(new wxBoolProperty(kBoolNames[i], wxPG_LABEL, bools[i]));
      // Variable floats may be set anywhere in ±1e12, in steps of 0.01.
      for (int i = 0; i < 6; ++i) AppendSpinFloat(grid, kFloatNames[i], *Floats(node, i), -1e12f, 1e12f, 0.01f);
      wxPGChoices choices;
      // Six class choices, each labelled with its own number, 1 to 6.
      for (int value = 1; value <= 6; ++value) choices.Add(wxString::Format("%d", value), value);
      grid->Append(
          new wxEnumProperty("Type:", wxPG_LABEL, choices, static_cast<std::int16_t>(node->m_Class)));
      break;
    }
    case FlowNodePage::Common: break;
  }
}

// Reads back only the rows of the node's kind, into the same fields Fill read them from; the
// canvas item is refreshed last, so it shows every field changed here.
void Apply(wxPropertyGrid* grid, FlowNode* node, FlowNodePage kind) {
  if (kind == FlowNodePage::Group) {
    ReadInt(grid, "Width:", node->float_value_1);
    ReadInt(grid, "Height:", node->float_value_2);
    const char* colours[] = {"r:", "g:", "b:", "a:"};
    // r, g, b and a go to float_value_3 through float_value_6, as Fill took them.
    for (int i = 0; i < 4; ++i) ReadFloat(grid, colours[i], *Floats(node, 2 + i));
  }
  ReadText(grid, "Comment:", node->m_Comment, *node);
  if (kind == FlowNodePage::Function) {
    // The chosen command's code is stored as a float, e.g. 300 becomes 300.0.
    ReadInt(grid, "Type:", node->float_value_1);
  } else if (kind == FlowNodePage::Variable) {
    std::string* texts[] = {&node->str_value_1, &node->str_value_2, &node->str_value_3};
    for (int i = 0; i < 3; ++i) ReadText(grid, kTextNames[i], *texts[i], *node);
    bool* bools[] = {&node->bool_value_1, &node->bool_value_2, &node->bool_value_3};
    for (int i = 0; i < 3; ++i) ReadBool(grid, kBoolNames[i], *bools[i]);
    for (int i = 0; i < 6; ++i) ReadFloat(grid, kFloatNames[i], *Floats(node, i));
    if (grid->GetPropertyByName("Type:")) {
      // Only the low 16 bits are kept, so the choices 1 to 6 are stored as they are.
      node->m_Class = static_cast<std::uint16_t>(grid->GetPropertyValueAsInt("Type:") & 0xFFFF);
    }
  }
  if (WorkspaceView::Item* item = CanvasItemOf(node)) CopyFlowRecordToItem(*node, *item);
}

}  // namespace

// Compares the float exactly with each command code: 301.0 gives the log message command's text,
// and any other value, such as 301.5, gives the fixed fallback text.
std::string _ft2str(float code) {
  for (const Command& command : kCommands) {
    if (code == static_cast<float>(command.code)) return command.text;
  }
  return "static std::string _ft2str(float f) Function.vfn is NULL";
}

// With apply false, the page is filled from the node; with apply true, the page is written into
// the node. A null grid or node does nothing, and the page's kind comes from the node's m_Type.
void FlowNodeProportions(wxPropertyGrid* grid, FlowNode* node, bool apply) {
  if (!grid || !node) return;
  const FlowKindInfo* kind = FindFlowKind(node->m_Type);
  if (!kind) return;  // a kind the editor does not know has no page
  if (apply) {
    Apply(grid, node, kind->page);
  } else {
    Fill(grid, node, kind->page);
  }
}

}  // namespace Torvane_Labs
