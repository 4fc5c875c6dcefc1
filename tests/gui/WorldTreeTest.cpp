/*
 * Tests the editor's world tree against a freshly made and opened "Demo" project. The root item
 * stands for the world and its children for scenes. Double-clicking an item selects it, logs it
 * and fills the property page with that item's rows. The fixture drives tree and page as a user
 * would: DoubleClick selects and then sends the event while capturing the log, and Change pushes a
 * row value so its changed event fires. NewScene refreshes the tree after each scene, so FindItem
 * and Children see it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <wx/propgrid/editors.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>
#include <wx/combobox.h>

#include "editor/WorldTree.h"
#include "engine/ConfigurationManager.h"
#include "engine/MapManager.h"
#include "engine/VelmoranWorld.h"
#include "engine/WideText.h"
#include "engine/flow/FlowManager.h"
#include "engine/flow/FlowSchema.h"
#include "tests/support/DialogScript.h"
#include "tests/support/EditorFixture.h"

namespace fs = std::filesystem;
using namespace Torvane_Labs;

namespace {

class WorldTreeTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    Logged([&] {
      ASSERT_TRUE(Maps().CreateNewProject("Demo"));
      ASSERT_TRUE(Maps().OpenProject("Demo"));
    });
    // The refresh comes after the project opens, so the root and children come from that project's
    // world.
    Tree().RefreshWorldTree();
  }
  MapManager& Maps() { return *m_Engine->m_MapManager; }
  wxWorldTreeCtrl& Tree() { return *m_Axon->m_WorldTree; }
  wxPropertyGrid& Page() { return *m_Axon->m_Proportions; }

  // Lists only the root's direct children, in the tree's own order, as narrow text.
  std::vector<std::string> Children() {
    std::vector<std::string> names;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = Tree().GetFirstChild(Tree().m_RootItem, cookie); child.IsOk();
         child = Tree().GetNextChild(Tree().m_RootItem, cookie)) {
      names.push_back(ToNarrow(Tree().GetItemText(child)));
    }
    return names;
  }

  // The returned file name is read from the current map after creation, so tests can compare it
  // with tree text.
  std::string NewScene(const char* name) {
    Logged([&] { EXPECT_TRUE(Maps().CreateNewMap(name)); });
    Tree().RefreshWorldTree();
    return Maps().m_CurrentMap->m_FileName;
  }

  // Selects the item and double-clicks it, as the first click of a double
  // click selects.
  std::string DoubleClick(const wxTreeItemId& item) {
    Tree().SelectItem(item);
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetEventObject(&Tree());
    return Logged([&] { Tree().ProcessWindowEvent(click); });
  }

  // Looks at the root and then one level of children; an invalid id comes back when no text
  // matches.
  wxTreeItemId FindItem(const std::string& text) {
    if (ToNarrow(Tree().GetItemText(Tree().m_RootItem)) == text) return Tree().m_RootItem;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = Tree().GetFirstChild(Tree().m_RootItem, cookie); child.IsOk();
         child = Tree().GetNextChild(Tree().m_RootItem, cookie)) {
      if (ToNarrow(Tree().GetItemText(child)) == text) return child;
    }
    return wxTreeItemId();
  }

  // Row names are the labels with their trailing colon, as the pages below build them.
  void Change(const char* row, wxVariant value) {
    Page().ChangePropertyValue(row, value);  // sends the changed event
  }
};

TEST_F(WorldTreeTest, TreeHoldsTheWorldAndItsScenesInFileNameOrder) {
  EXPECT_EQ(ToNarrow(Tree().GetItemText(Tree().m_RootItem)), "Application.vpk.Application.v_world");
  EXPECT_EQ(Tree().GetItemImage(Tree().m_RootItem), 0);
  EXPECT_TRUE(Children().empty());
  const std::string a = NewScene("Alpha");
  const std::string b = NewScene("Beta");
  std::vector<std::string> expected{a, b};
  // Scenes are compared after sorting, since the tree orders them by file name and not by creation
  // order.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Children(), expected);
  EXPECT_EQ(Tree().GetItemImage(FindItem(a)), 1);
  EXPECT_TRUE(Tree().IsExpanded(Tree().m_RootItem));
  ASSERT_NE(Tree().GetImageList(), nullptr);
  EXPECT_EQ(Tree().GetImageList()->GetImageCount(), 3);
  EXPECT_EQ(Tree().GetName(), "treeCtrl");
}

TEST_F(WorldTreeTest, DoubleClicksSelectLogAndFillThePage) {
  const std::string scene = NewScene("Alpha");
  const std::string other = NewScene("Beta");
  const wxTreeItemId stray = Tree().AppendItem(Tree().m_RootItem, "notes.txt");
  struct Case {
    wxTreeItemId item;
    std::string log;
    std::string selection;
    std::string firstCategory;
  };
  // The stray item is no scene or world, so it tests the fallback path.
  const Case cases[] = {
      {Tree().m_RootItem, "Selected Actor: Application.vpk.Application.v_world", "Application.vpk.Application.v_world",
       "& 'VelmoranWorld' simple proportions "},
      {FindItem(scene), "Selection: " + scene, scene, "& 'VelmoranScene' simple proportions "},
      // Any other item clears the selection and keeps the page.
      {stray, "", "NULL", "& 'VelmoranScene' simple proportions "},
  };
  // Cases run in order: the stray case expects the scene page because the previous case left it
  // there and a stray item keeps the page.
  for (const Case& c : cases) {
    const std::string log = DoubleClick(c.item);
    if (c.log.empty()) {
      EXPECT_EQ(log, "");
    } else {
      // Matching from "] " to the newline ignores whatever prefix the log puts before each line.
      EXPECT_NE(log.find("] " + c.log + "\n"), std::string::npos) << log;
    }
    EXPECT_EQ(Tree().m_Selection, c.selection);
    EXPECT_EQ(m_Engine->m_ConfigurationManager->m_WorldSelection, c.selection);
    EXPECT_EQ(ToNarrow(m_Engine->m_SceneSaverForm->m_NameText->GetValue()), c.selection);
    wxPropertyGridIterator first = Page().GetIterator(wxPG_ITERATE_ALL);
    ASSERT_FALSE(first.AtEnd());
    EXPECT_EQ(ToNarrow((*first)->GetLabel()), c.firstCategory);
  }
  // The double-clicked scene is the current one, with its own flow.
  DoubleClick(FindItem(scene));
  // Beta was made last and would be current without this double click, so the message names it.
  EXPECT_EQ(Maps().m_CurrentMap->m_FileName, scene) << "not " << other;
  ASSERT_NE(m_Engine->m_FlowManager->m_CurrentFlow, nullptr);
  EXPECT_EQ(m_Engine->m_FlowManager->m_CurrentFlow->m_BaseName, scene);
}

TEST_F(WorldTreeTest, DoubleClicksDoNothingWithoutAProjectFolder) {
  // A project name with no folder behind it makes the double click do nothing: no log line, and
  // the selection stays "NULL".
  m_Engine->m_ConfigurationManager->m_CurrentProject = "Gone";
  EXPECT_EQ(DoubleClick(Tree().m_RootItem), "");
  EXPECT_EQ(Tree().m_Selection, "NULL");
}

TEST_F(WorldTreeTest, PagesHoldTheirRowsEditorsAndAttributes) {
  struct Row {
    const char* label;
    const char* cls;
    bool readOnly;
    const char* editor;  // null: the kind's default
  };
  // Rows are listed in wxPG_ITERATE_ALL order, categories included, so positions matter.
  const Row world[] = {{"& 'VelmoranWorld' simple proportions ", "wxPropertyCategory", false, nullptr},
                       {"1 LawMaker", "wxPropertyCategory", false, nullptr},
                       {"VFlow_Script:", "wxStringProperty", true, nullptr},
                       {" Edit:", "wxBoolProperty", false, nullptr},
                       {" Clear:", "wxBoolProperty", false, nullptr}};
  const Row scene[] = {{"& 'VelmoranScene' simple proportions ", "wxPropertyCategory", false, nullptr},
                       {"1 LawMaker", "wxPropertyCategory", false, nullptr},
                       {"VFlow_Script:", "wxStringProperty", true, nullptr},
                       {" Edit:", "wxBoolProperty", false, nullptr},
                       {"2 3DPoint", "wxPropertyCategory", false, nullptr},
                       {"float_VelmoranScene_pos_x:", "wxFloatProperty", false, "SpinCtrl"},
                       {"float_VelmoranScene_pos_y:", "wxFloatProperty", false, "SpinCtrl"},
                       {"float_VelmoranScene_pos_z:", "wxFloatProperty", false, "SpinCtrl"}};
  // ASSERT_LT stops on an unexpected extra row, and the final count check catches missing rows.
  auto check = [this](const Row* rows, size_t count) {
    size_t i = 0;
    for (wxPropertyGridIterator it = Page().GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it, ++i) {
      ASSERT_LT(i, count);
      wxPGProperty* p = *it;
      EXPECT_EQ(ToNarrow(p->GetLabel()), rows[i].label);
      EXPECT_EQ(ToNarrow(p->GetClassInfo()->GetClassName()), rows[i].cls) << rows[i].label;
      EXPECT_EQ(p->HasFlag(wxPG_PROP_READONLY) != 0, rows[i].readOnly) << rows[i].label;
      // Every boolean row must be drawn as a check box, not the default choice editor.
      if (std::string(rows[i].cls) == "wxBoolProperty") {
        EXPECT_TRUE(p->GetAttribute(wxPG_BOOL_USE_CHECKBOX).GetBool()) << rows[i].label;
      }
      if (rows[i].editor) {
        ASSERT_NE(p->GetEditorClass(), nullptr);
        EXPECT_EQ(ToNarrow(p->GetEditorClass()->GetName()), "SpinCtrl");
        // Spin limits and step are compared exactly, so any change in how they are stored fails
        // here.
        EXPECT_EQ(p->GetAttribute("Min").GetDouble(), -999999995904.0);
        EXPECT_EQ(p->GetAttribute("Max").GetDouble(), 999999995904.0);
        EXPECT_EQ(p->GetAttribute("Step").GetDouble(), 0.009999999776482582);
        EXPECT_TRUE(p->GetAttribute("MotionSpin").GetBool());
      }
    }
    EXPECT_EQ(i, count);
  };
  DoubleClick(Tree().m_RootItem);
  check(world, std::size(world));
  EXPECT_EQ(ToNarrow(Page().GetPropertyValueAsString("VFlow_Script:")), "Application.vpk.Application.v_world.v_flow");
  const std::string name = NewScene("Alpha");
  // Y is set before the double click, so the page must read the position from the scene itself.
  Maps().m_CurrentMap->m_PosY = 2.5f;
  DoubleClick(FindItem(name));
  check(scene, std::size(scene));
  EXPECT_EQ(ToNarrow(Page().GetPropertyValueAsString("VFlow_Script:")), name + ".v_flow");
  EXPECT_EQ(Page().GetPropertyValueAsDouble("float_VelmoranScene_pos_y:"), 2.5);
}

TEST_F(WorldTreeTest, PositionEditsGoIntoTheScene) {
  const std::string name = NewScene("Alpha");
  DoubleClick(FindItem(name));
  Change("float_VelmoranScene_pos_x:", 1.25);
  Change("float_VelmoranScene_pos_z:", -7.5);
  EXPECT_EQ(Maps().m_CurrentMap->m_PosX, 1.25f);
  // Y was never edited and stays at the new scene's 0.
  EXPECT_EQ(Maps().m_CurrentMap->m_PosY, 0.0f);
  EXPECT_EQ(Maps().m_CurrentMap->m_PosZ, -7.5f);
}

TEST_F(WorldTreeTest, EditOpensTheFlowInTheFlowEditor) {
  // The flow editor pane is hidden first, so the later check proves that Edit shows it.
  m_Axon->m_Manager.GetPane("inst_law_maker").Hide();
  m_Axon->m_Manager.Update();
  DoubleClick(Tree().m_RootItem);
  // Clearing the current flow proves that Edit itself makes the world flow current.
  m_Engine->m_FlowManager->m_CurrentFlow = nullptr;
  Change(" Edit:", true);
  // Edit acts as a command: after it runs, its box reads false again.
  EXPECT_FALSE(Page().GetPropertyValueAsBool(" Edit:")) << "the box is a command: it unticks";
  ASSERT_NE(m_Engine->m_FlowManager->m_CurrentFlow, nullptr);
  EXPECT_EQ(m_Engine->m_FlowManager->m_CurrentFlow, m_Engine->m_FlowManager->m_WorldFlow);
  EXPECT_TRUE(m_Axon->m_Manager.GetPane("inst_law_maker").IsShown());
  const LawMakerTreeCtrl& flows = *m_Engine->m_LawMaker->m_FlowsTree;
  // The world flow is added as the last child of the flow editor's tree.
  EXPECT_EQ(ToNarrow(flows.GetItemText(flows.GetLastChild(flows.m_RootItem))), "Application.v_world");

  const std::string name = NewScene("Alpha");
  DoubleClick(FindItem(name));  // makes the scene's flow current
  Change(" Edit:", true);
  ASSERT_NE(m_Engine->m_FlowManager->m_CurrentFlow, nullptr);
  EXPECT_EQ(m_Engine->m_FlowManager->m_CurrentFlow->m_BaseName, name);
  // The flow editor's tree holds one child for each flow the manager knows.
  EXPECT_EQ(flows.GetChildrenCount(flows.m_RootItem), m_Engine->m_FlowManager->m_Flows.size());
}

TEST_F(WorldTreeTest, ClearAsksAndOnlyOkResetsTheProjectScripts) {
  DoubleClick(Tree().m_RootItem);
  FlowManager& flows = *m_Engine->m_FlowManager;
  // The old pointer is kept so the test can tell whether Clear made a new world flow.
  FlowSchema* before = flows.m_WorldFlow;
  ASSERT_NE(before, nullptr);
  // A node is added so that the reset flow, which must be empty, differs from the old one.
  before->AddNode(new FlowNode(1, 1, 1, 1, "OnEXE.vfn", 0, 0));
  flows.m_CurrentFlow = before;
  {
    // Each DialogScript lives in its own block, so its scripted answers end with the block.
    DialogScript dialogs;
    // Cancel on the question must leave the world flow object and the shown flow untouched.
    dialogs.Press(wxID_CANCEL);
    Logged([&] { Change(" Clear:", true); });
    EXPECT_EQ(dialogs.m_Seen.size(), 1u);
  }
  // Clear also acts as a command and unticks whether or not the reset ran.
  EXPECT_FALSE(Page().GetPropertyValueAsBool(" Clear:"));
  EXPECT_EQ(flows.m_WorldFlow, before);
  EXPECT_EQ(flows.m_CurrentFlow, before) << "the flow that still exists stays shown";
  {
    DialogScript dialogs;
    dialogs.Press(wxID_OK).Press(wxID_OK);  // the question, then the report of success
    Logged([&] { Change(" Clear:", true); });
    ASSERT_EQ(dialogs.m_Seen.size(), 2u);
  }
  ASSERT_NE(flows.m_WorldFlow, nullptr);
  // OK replaces the world flow with a new object rather than emptying the old one.
  EXPECT_NE(flows.m_WorldFlow, before);
  EXPECT_TRUE(flows.m_WorldFlow->m_Nodes.empty());
  EXPECT_EQ(flows.m_CurrentFlow, flows.m_WorldFlow) << "the new empty world flow is shown";
}

}  // namespace
