#pragma once
// The kinds of flow node, written once: the name a flow script stores in a
// node's type, and what the editor needs to offer the kind, make a record of
// it and show it. What a kind does when it runs is the interpreter's; how its
// node is drawn is the canvas factory's.
#include <string>

namespace FlowKind {
inline constexpr char kChainSlot[] = "ChainSlot.vfn";
inline constexpr char kCondition[] = "Condition.vfn";
inline constexpr char kDelay[] = "Delay.vfn";
inline constexpr char kDoubleSwitch[] = "DoubleSwitch.vfn";
inline constexpr char kFunction[] = "Function.vfn";
inline constexpr char kGroup[] = "Group.vfn";
inline constexpr char kOnEXE[] = "OnEXE.vfn";
inline constexpr char kOnUpdate[] = "OnUpdate.vfn";
inline constexpr char kSwitch[] = "Switch.vfn";
inline constexpr char kTipTop[] = "TipTop.vfn";
inline constexpr char kVariable[] = "Variable.vfn";
}  // namespace FlowKind

// Which rows the editor's node page shows for a kind.
enum class FlowNodePage { Common, Function, Group, Variable };

struct FlowKindInfo {
  const char* name;
  unsigned short recordClass;  // of a record inserted in the editor: 1 event, 2 action, 3 variable
  int inputs;                  // the ports of its canvas node
  int outputs;
  const char* paletteFolder;  // the palette folder that offers it; null: not offered
  const char* captionHead;    // its canvas node's caption is this, ":<" and the name; null: the record's UID
  int storedWidth;            // the size of its node when read from a flow
  int storedHeight;
  int insertedWidth;  // the size of its node when inserted from the palette
  int insertedHeight;
  FlowNodePage page;
};

// In name order, which is also the order of the kinds in a palette folder.
inline constexpr FlowKindInfo kFlowKinds[] = {
    {FlowKind::kChainSlot, 2, 1, 1, "Process", "Action,Process", 150, 50, 150, 50, FlowNodePage::Common},
    {FlowKind::kCondition, 2, 1, 5, "Conditions", "Action,Condition", 250, 200, 250, 200, FlowNodePage::Common},
    {FlowKind::kDelay, 2, 1, 3, "Process", "Action,Process", 150, 90, 150, 90, FlowNodePage::Common},
    {FlowKind::kDoubleSwitch, 2, 2, 3, nullptr, "Action,Process", 150, 90, 150, 90, FlowNodePage::Common},
    {FlowKind::kFunction, 2, 1, 5, "Functions", "Action,Function", 250, 200, 250, 200, FlowNodePage::Function},
    {FlowKind::kGroup, 2, 0, 0, "Debug", "Action,Debug", 250, 200, 250, 200, FlowNodePage::Group},
    {FlowKind::kOnEXE, 1, 0, 1, "Events", "Event,Application", 150, 50, 150, 50, FlowNodePage::Common},
    {FlowKind::kOnUpdate, 1, 0, 1, "Events", "Event,Engine", 150, 50, 150, 50, FlowNodePage::Common},
    {FlowKind::kSwitch, 2, 2, 3, "Process", "Action,Process", 150, 90, 150, 90, FlowNodePage::Common},
    {FlowKind::kTipTop, 2, 2, 4, nullptr, "Action,Process", 150, 90, 150, 90, FlowNodePage::Common},
    {FlowKind::kVariable, 3, 1, 0, "Variable", nullptr, 72, 72, 150, 90, FlowNodePage::Variable},
};

// The kind of that name; null for a name no kind has.
inline const FlowKindInfo* FindFlowKind(const std::string& name) {
  for (const FlowKindInfo& kind : kFlowKinds) {
    if (name == kind.name) return &kind;
  }
  return nullptr;
}
