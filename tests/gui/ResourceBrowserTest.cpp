// The package browser docked in the main frame: its panes, menus and tools,
// the package explorer against project folders on disk, the previews, the
// Open command, the package commands with their dialogs, the importer and
// the package form, and the project's backup and deployment.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <wx/aui/auibar.h>
#include <wx/filepicker.h>
#include <wx/listbox.h>
#include <wx/propgrid/propgrid.h>
#include <wx/statusbr.h>

#include "editor/ResourceBrowser.h"
#include "editor/WorldTree.h"
#include "engine/ConfigurationManager.h"
#include "engine/FileUtility.h"
#include "engine/LogManager.h"
#include "engine/MapManager.h"
#include "engine/ResourceInfo.h"
#include "engine/ResourceManager.h"
#include "engine/VelmoranWorld.h"
#include "engine/WideText.h"
#include "engine/flow/FlowManager.h"
#include "engine/scripts/ResourceScript.h"
#include "tests/support/Commands.h"
#include "tests/support/DialogScript.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/FlowBuilder.h"
#include "tests/support/HostileZip.h"
#include "tests/support/RealInput.h"
#include "workspace/PreviewNode.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/wxWorkspaceView.h"

namespace fs = std::filesystem;
using namespace Torvane_Labs;

namespace {

// Fixture around the engine's ResourceBrowser. SetUp picks the browser out of the engine before
// anything else uses it. The helpers read the package tree, the preview canvas and the status
// line; they walk the tree, send mouse events to previews, and slice the engine log by entry id.
// Derived fixtures add a project, packages or saved scenes on top.
class ResourceBrowserTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    m_Browser = m_Engine->m_ResourceBrowser;
    CreatePackageWindows();
  }
  void TearDown() override {
    // The importer and the package form are destroyed here, before the base tear-down takes the
    // engine away.
    m_Engine->m_ImporterFrame->Destroy();
    m_Engine->m_PackageForm->Destroy();
    EditorFixture::TearDown();
  }

  ConfigurationManager& Configuration() { return *m_Engine->m_ConfigurationManager; }
  ResourceBrowserTreeCtrl& Tree() { return *m_Browser->m_PackageExplorer; }
  wxWorkspaceView& Canvas() { return *m_Browser->m_ResourcePreview; }
  // Field 0 of the browser's own status bar, where double clicks and the Open command report.
  std::string Status() { return ToNarrow(m_Browser->GetStatusBar()->GetStatusText(0)); }
  // The current project's folder on disk. With the project set to "NULL" or "Gone" it names a
  // folder that does not exist, which some tests rely on.
  fs::path Project() { return m_Root.Root() / "Projects" / Configuration().m_CurrentProject; }

  // A menu event with the browser as its source, handed straight to the browser's handler. This
  // skips the menu strip, so a test reaches any command id, including tool ids.
  void FrameCommand(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(m_Browser);
    m_Browser->ProcessWindowEvent(event);
  }

  // A new project made and opened by the engine: its main package holds
  // three descriptors (the package, the world and the world flow).
  void OpenDemoProject() {
    bool opened = false;
    // Both calls run inside Logged so that a failure prints the log. Because of &&, OpenProject
    // runs only when the creation succeeded.
    const std::string log = Logged([&] {
      opened = m_Engine->m_MapManager->CreateNewProject("Demo") && m_Engine->m_MapManager->OpenProject("Demo");
    });
    ASSERT_TRUE(opened) << log;
  }
  void AddPackage(const std::string& name) {
    // The package is made through the ResourceManager directly, with no dialog. Its .vpk goes into
    // the project's Temp folder, as the package command tests check.
    bool added = false;
    const std::string log = Logged([&] { added = m_Engine->m_ResourceManager->AddNewPackageFile(name); });
    ASSERT_TRUE(added) << log;
  }

  // The tree as indented lines, depth first.
  std::vector<std::string> Outline() {
    std::vector<std::string> lines;
    // A std::function lets the lambda call itself. Each item gives one line indented by two spaces
    // per depth, so a package two levels down reads "    Application.vpk".
    std::function<void(const wxTreeItemId&, int)> walk = [&](const wxTreeItemId& item, int depth) {
      lines.push_back(std::string(2 * depth, ' ') + ToNarrow(Tree().GetItemText(item)));
      wxTreeItemIdValue cookie;
      for (wxTreeItemId child = Tree().GetFirstChild(item, cookie); child.IsOk();
           child = Tree().GetNextChild(item, cookie)) {
        walk(child, depth + 1);
      }
    };
    // An empty tree, for example after DeleteAllItems, yields an empty outline instead of walking
    // an invalid root.
    if (Tree().GetRootItem().IsOk()) walk(Tree().GetRootItem(), 0);
    return lines;
  }
  // The walk visits every item, and a later match overwrites an earlier one, so the last match in
  // depth-first order wins. An invalid id comes back when no item has that text.
  wxTreeItemId FindItem(const std::string& text) {
    wxTreeItemId found;
    std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& item) {
      if (ToNarrow(Tree().GetItemText(item)) == text) found = item;
      wxTreeItemIdValue cookie;
      for (wxTreeItemId child = Tree().GetFirstChild(item, cookie); child.IsOk();
           child = Tree().GetNextChild(item, cookie)) {
        walk(child);
      }
    };
    if (Tree().GetRootItem().IsOk()) walk(Tree().GetRootItem());
    return found;
  }
  void DoubleClick(const wxTreeItemId& item) {
    // An invalid id leaves the tree's selection as it is, which lets a test double-click an
    // emptied tree.
    if (item.IsOk()) Tree().SelectItem(item);
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetEventObject(&Tree());
    Tree().ProcessWindowEvent(click);
  }

  // Keeps only the canvas items that are PreviewNodes. Their order is the canvas's own, which the
  // layout test checks against UID order.
  std::vector<WorkspaceView::PreviewNode*> Previews() {
    std::vector<WorkspaceView::PreviewNode*> previews;
    for (auto& item : Canvas().m_Items) {
      if (auto* preview = dynamic_cast<WorkspaceView::PreviewNode*>(item.get())) previews.push_back(preview);
    }
    return previews;
  }
  // A press and release on the preview, as the mouse gives them.
  void ClickPreview(WorkspaceView::Item* item) {
    // A point 100 pixels into the item's rectangle, taken from view to screen coordinates because
    // the canvas handles mouse positions in screen coordinates. A press at that point followed by
    // a release counts as a click.
    const wxPoint at = Canvas().View().ToScreen(wxPoint(item->m_Rect.x + 100, item->m_Rect.y + 100));
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
      wxMouseEvent event(type);
      event.m_x = at.x;
      event.m_y = at.y;
      event.SetEventObject(&Canvas());
      Canvas().ProcessWindowEvent(event);
    }
  }
  // Looks up the resource by file name, then the canvas item by its UID. Null comes back when no
  // resource has that name or the canvas shows no item for it.
  WorkspaceView::Item* PreviewOf(const std::string& fileName) {
    for (auto& [uid, info] : m_Engine->m_ResourceManager->m_Resources) {
      if (info->m_FileName == fileName) return Canvas().FindItemByUID(uid);
    }
    return nullptr;
  }

  // The log's messages since `after`.
  std::vector<std::string> LogSince(std::int32_t after) {
    // Keeps the messages whose entry id is greater than `after`. Taking LogCount() before a
    // command and passing it here therefore gives what the command logged.
    std::vector<std::string> lines;
    for (const auto& [id, entry] : m_Engine->m_LogManager->m_Entries) {
      if (id > after) lines.push_back(entry->m_Message);
    }
    return lines;
  }
  // Substring search over the new lines, unlike PackageCommandsTest::Has, which needs a whole line
  // to match.
  bool Logs(std::int32_t after, const std::string& text) {
    for (const std::string& line : LogSince(after)) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::int32_t LogCount() { return m_Engine->m_LogManager->m_Count; }
  // A path that cannot be opened reads as an empty string, since the stream fails and the two
  // iterators compare equal at once.
  static std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  ResourceBrowser* m_Browser = nullptr;
};

// Every pane is checked for caption, visibility, dock side and docking. The four side-dockable
// panes must also dock on every edge, keep a maximize button, survive closing, and start at a best
// size of 640/3 by 480/3, which is 213 by 160.
TEST_F(ResourceBrowserTest, PanesToolsAndStatusLineOfTheFrame) {
  struct Pane {
    const char* name;
    const char* caption;
    bool shown;
    int direction;
    bool sideDockable;  // dockable on all sides, maximize button, kept on close
  };
  const Pane panes[] = {
      {"ResourcePreview", "Resource Preview", true, wxAUI_DOCK_CENTER, false},
      {"PackageExplorer", "Package Explorer", true, wxAUI_DOCK_LEFT, true},
      {"ResourceFinder", "Resource Finder", false, wxAUI_DOCK_LEFT, true},
      {"ResourceProportions", "Resource Proportions", false, wxAUI_DOCK_BOTTOM, true},
      {"Toolbar", "Toolbar", true, wxAUI_DOCK_TOP, false},
      {"Toolbar2", "Toolbar2", true, wxAUI_DOCK_BOTTOM, false},
  };
  for (const Pane& expected : panes) {
    SCOPED_TRACE(expected.name);
    wxAuiPaneInfo& pane = m_Browser->m_Manager.GetPane(expected.name);
    ASSERT_TRUE(pane.IsOk());
    EXPECT_EQ(ToNarrow(pane.caption), expected.caption);
    EXPECT_EQ(pane.IsShown(), expected.shown);
    EXPECT_EQ(pane.dock_direction, expected.direction);
    EXPECT_FALSE(pane.IsFloating());
    if (expected.sideDockable) {
      EXPECT_TRUE(pane.IsTopDockable() && pane.IsBottomDockable() && pane.IsLeftDockable() && pane.IsRightDockable());
      EXPECT_TRUE(pane.HasMaximizeButton() && !pane.IsDestroyOnClose());
      EXPECT_EQ(pane.best_size, wxSize(640 / 3, 480 / 3));
    }
  }
  // Only Resource Proportions is checked for a close button.
  EXPECT_TRUE(m_Browser->m_Manager.GetPane("ResourceProportions").HasCloseButton());
  for (const char* bar : {"Toolbar", "Toolbar2"}) {
    EXPECT_TRUE(m_Browser->m_Manager.GetPane(bar).IsToolbar()) << bar;
    EXPECT_EQ(m_Browser->m_Manager.GetPane(bar).dock_layer, 10) << bar;
  }

  // The first toolbar holds no tools, but it must carry the text, no-tooltip, overflow and
  // vertical style bits; the mask ignores any others.
  auto* first = dynamic_cast<wxAuiToolBar*>(m_Browser->m_Manager.GetPane("Toolbar").window);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetToolCount(), 0);
  const long firstStyle = wxAUI_TB_TEXT | wxAUI_TB_NO_TOOLTIPS | wxAUI_TB_OVERFLOW | wxAUI_TB_VERTICAL;
  EXPECT_EQ(first->GetWindowStyleFlag() & firstStyle, firstStyle);
  auto* second = dynamic_cast<wxAuiToolBar*>(m_Browser->m_Manager.GetPane("Toolbar2").window);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->GetWindowStyleFlag() & wxAUI_TB_OVERFLOW);
  // Ids and labels in toolbar order. An id of -1 stands for a separator, checked by its kind
  // alone.
  const std::vector<std::pair<int, const char*>> tools = {
      {22, "Resource Importer"}, {23, "New"}, {-1, ""}, {20, "BackUp"}, {21, "Deployer"}, {-1, ""}};
  ASSERT_EQ(second->GetToolCount(), static_cast<int>(tools.size()));
  for (size_t i = 0; i < tools.size(); ++i) {
    const wxAuiToolBarItem* tool = second->FindToolByIndex(static_cast<int>(i));
    if (tools[i].first < 0) {
      EXPECT_EQ(tool->GetKind(), wxITEM_SEPARATOR) << i;
    } else {
      EXPECT_EQ(tool->GetId(), tools[i].first);
      EXPECT_EQ(ToNarrow(tool->GetLabel()), tools[i].second);
    }
  }

  // The canvas starts in resource mode at zoom 0.6, with neither flow nor animation mode on.
  EXPECT_TRUE(Canvas().m_ResourceMode);
  EXPECT_FALSE(Canvas().m_FlowMode || Canvas().m_AnimationMode);
  EXPECT_FLOAT_EQ(Canvas().m_Zoom, 0.6f);
  EXPECT_EQ(Canvas().m_BitmapAlignment, 9);
  EXPECT_EQ(m_Browser->m_FindText->GetId(), 15);
  EXPECT_EQ(m_Browser->m_ProportionsGrid->GetRoot()->GetChildCount(), 0u);
  ASSERT_NE(m_Browser->GetStatusBar(), nullptr);
  EXPECT_EQ(m_Browser->GetStatusBar()->GetFieldsCount(), 1);
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(m_Browser->GetId(), 401);
  // Each canvas reaches its own frame, and only that: the flow editor's
  // clicks never reach the browser, nor the browser's the flow editor.
  EXPECT_TRUE(Canvas().Host().showSelected);
  EXPECT_FALSE(Canvas().Host().showNodeProportions);
  EXPECT_TRUE(m_Engine->m_LawMaker->m_WorkspaceView->Host().showNodeProportions);
  EXPECT_FALSE(m_Engine->m_LawMaker->m_WorkspaceView->Host().showSelected);
}

TEST_F(ResourceBrowserTest, MenusAndTheViewCommands) {
  const std::vector<std::pair<const char*, std::vector<std::pair<int, const char*>>>> menus = {
      {"&File", {{5, "New"}, {4, "Import"}, {-1, ""}, {19, "Open"}, {-1, ""}, {20, "BackUp"}, {21, "Deploy"}}},
      {"&Edit", {{10, "Add new package file"}}},
      {"&View", {{1, "Package Explorer"}, {2, "Resource Finder"}, {3, "Resource Proportions"}}},
  };
  // The table gives each menu's title and its items in order, with -1 for separators. Every menu
  // button must be white text on the dark grey 56,56,56.
  ASSERT_EQ(m_Browser->GetMenuCount(), menus.size());
  for (size_t m = 0; m < menus.size(); ++m) {
    EXPECT_EQ(ToNarrow(m_Browser->GetMenuTitle(m)), menus[m].first);
    EXPECT_EQ(m_Browser->GetMenuButton(m)->GetBackgroundColour(), wxColour(56, 56, 56));
    EXPECT_EQ(m_Browser->GetMenuButton(m)->GetForegroundColour(), wxColour(255, 255, 255));
    const wxMenuItemList& items = m_Browser->GetMenu(m)->GetMenuItems();
    ASSERT_EQ(items.size(), menus[m].second.size());
    size_t i = 0;
    for (const wxMenuItem* item : items) {
      if (menus[m].second[i].first < 0) {
        EXPECT_TRUE(item->IsSeparator());
      } else {
        EXPECT_EQ(item->GetId(), menus[m].second[i].first);
        EXPECT_EQ(ToNarrow(item->GetItemLabel()), menus[m].second[i].second);
      }
      ++i;
    }
  }
  // Each View command shows its pane; a shown pane stays as it is.
  for (const auto& [id, pane] : std::vector<std::pair<int, const char*>>{
           {1, "PackageExplorer"}, {2, "ResourceFinder"}, {3, "ResourceProportions"}, {3, "ResourceProportions"}}) {
    // Resource Proportions is sent twice. The second command must leave an already shown pane
    // shown, not toggle it.
    FrameCommand(id);
    EXPECT_TRUE(m_Browser->m_Manager.GetPane(pane).IsShown()) << pane;
  }
  // Id 40 hides the frame, as its close box does.
  FrameCommand(kBrowserHide);
  // Hiding the browser hides the main frame's "SkriLink" pane, and kAxonShowSkriLink shows it
  // again.
  EXPECT_FALSE(m_Axon->m_Manager.GetPane("SkriLink").IsShown());
  Command(kAxonShowSkriLink);
  EXPECT_TRUE(m_Axon->m_Manager.GetPane("SkriLink").IsShown());
}

TEST_F(ResourceBrowserTest, WithoutEditorExtrasNoToolBarsAndNoTreeImages) {
  // With EditorExtras at 0, a browser built now must have neither toolbar pane and no tree images.
  // The package explorer and the three menus are still there, and the tree's root names the open
  // project.
  Configuration().m_EditorExtras = 0;
  OpenDemoProject();
  // Built with no parent, yet it has one by the time of the cleanup below.
  auto* plain = new ResourceBrowser(nullptr, 401, "SkriLink", wxDefaultPosition, wxDefaultSize, 0);
  EXPECT_FALSE(plain->m_Manager.GetPane("Toolbar").IsOk());
  EXPECT_FALSE(plain->m_Manager.GetPane("Toolbar2").IsOk());
  EXPECT_TRUE(plain->m_Manager.GetPane("PackageExplorer").IsOk());
  EXPECT_EQ(plain->GetMenuCount(), 3u);
  EXPECT_EQ(plain->m_PackageExplorer->GetImageList(), nullptr);
  EXPECT_EQ(ToNarrow(plain->m_PackageExplorer->GetItemText(plain->m_PackageExplorer->m_RootItem)), "Demo");
  // Destroying that parent destroys the browser with it, and the pump lets the deferred deletion
  // run before the fixture tears down.
  plain->GetParent()->Destroy();
  PumpEvents(20);
}

TEST_F(ResourceBrowserTest, TreeShowsFoldersAndPackagesNestedAsOnDisk) {
  Configuration().m_CurrentProject = "Tree";
  // The project is named in the configuration only, and its folder is written by hand, so the tree
  // reflects the disk rather than the engine's own package list.
  const fs::path project = m_Root.Root() / "Projects/Tree";
  for (const char* file : {"Application/Application.vpk", "SDK/Textures/walls.vpk", "SDK/Textures/notes.txt",
                           "SDK/hidden.ovpk", "SDK/archive.zip", "Empty/.keep", "readme.vpk.txt"}) {
    // Each file holds one byte. Only the .vpk and .ovpk names count as packages, so the .txt, the
    // .zip, the .keep and "readme.vpk.txt" must not show.
    m_Root.WriteFile(project / file, "x");
  }
  fs::create_directories(project / "SDK/Models");
  fs::create_symlink(project / "SDK", project / "Link");  // a link is not followed
  Tree().RefreshPackages();
  // Folders and packages stand in name order within their folder.
  std::vector<std::string> outline = Outline();
  // Empty, SDK and Models show up as folders even though they hold no package. The symlinked Link
  // does not show at all, and Application.vpk comes before Empty.
  EXPECT_EQ(outline, (std::vector<std::string>{"Tree", "  Application", "    Application.vpk", "  Empty", "  SDK",
                                               "    Models", "    Textures", "      walls.vpk", "    hidden.ovpk"}))
      << ::testing::PrintToString(outline);
  EXPECT_TRUE(Tree().IsExpanded(Tree().m_RootItem));
  ASSERT_NE(Tree().GetImageList(), nullptr);
  // Two images: 0 for the root and for folders, 1 for packages.
  EXPECT_EQ(Tree().GetImageList()->GetImageCount(), 2);
  struct Item {
    const char* text;
    int image;
    const char* folder;  // empty for the root and folders
  };
  // PackageFolder gives the package's folder as the engine's relative path, for example
  // "../../Projects/Tree/SDK/Textures" for walls.vpk, and an empty string for the root and for
  // folders.
  for (const Item& item : std::vector<Item>{{"Tree", 0, ""},
                                            {"SDK", 0, ""},
                                            {"walls.vpk", 1, "../../Projects/Tree/SDK/Textures"},
                                            {"hidden.ovpk", 1, "../../Projects/Tree/SDK"}}) {
    const wxTreeItemId found = FindItem(item.text);
    ASSERT_TRUE(found.IsOk()) << item.text;
    EXPECT_EQ(Tree().GetItemImage(found), item.image) << item.text;
    EXPECT_EQ(Tree().PackageFolder(found), item.folder) << item.text;
  }
  EXPECT_TRUE(Tree().IsExpanded(FindItem("Textures")));

  // A current project whose folder is gone leaves the tree as it was, through
  // the frame's refresh and the tree's own.
  Configuration().m_CurrentProject = "Gone";
  // Both refreshes run with "Gone" current. The outline taken before must survive them unchanged.
  m_Browser->Refresh();
  Tree().RefreshPackages();
  EXPECT_EQ(Outline(), outline);
}

TEST_F(ResourceBrowserTest, DoubleClicksSetTheSelectionAndShowEveryPreview) {
  OpenDemoProject();
  AddPackage("Pack");
  Tree().RefreshPackages();
  // A stale row in the proportions grid shows which double clicks clear the grid and which leave
  // it.
  m_Browser->m_ProportionsGrid->Append(new wxStringProperty("stale", "stale"));
  struct Case {
    const char* item;
    const char* folder;  // the package folder selection after the click
    bool clearsGrid;
  };
  // Each case gives the item, the folder selection it must leave, and whether the grid is cleared.
  // The root gives "NULL" and keeps the grid; a package gives its folder; the Temp folder gives
  // "NULL" and clears the grid.
  const Case cases[] = {
      {"Demo", "NULL", false},
      {"Pack.vpk", "../../Projects/Demo/Temp", false},
      {"Temp", "NULL", true},
      {"Application.vpk", "../../Projects/Demo/Application", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Canvas().ClearItems();
    const wxTreeItemId item = FindItem(c.item);
    ASSERT_TRUE(item.IsOk());
    // The row count is taken before each click, because the cases run in order and a cleared grid
    // stays cleared.
    const size_t rows = m_Browser->m_ProportionsGrid->GetRoot()->GetChildCount();
    DoubleClick(item);
    EXPECT_EQ(Configuration().m_PackageSelection[0], c.item);
    EXPECT_EQ(Configuration().m_PackageSelection[1], c.folder);
    EXPECT_EQ(Status(), std::string("    Selected:    ") + c.item);
    // Every descriptor of the project, whichever item: three of the main
    // package, one of the new package.
    EXPECT_EQ(Previews().size(), 4u);
    // Previews are counted after ClearItems, so the four come from this double click alone,
    // whichever item was clicked.
    EXPECT_EQ(m_Browser->m_ProportionsGrid->GetRoot()->GetChildCount(), c.clearsGrid ? 0u : rows);
  }

  // With nothing selected (a tree emptied) a double click does nothing.
  Tree().DeleteAllItems();
  Canvas().ClearItems();
  // A marker value that a double click with nothing selected must leave untouched.
  Configuration().m_PackageSelection[0] = "kept";
  DoubleClick(wxTreeItemId());
  EXPECT_EQ(Configuration().m_PackageSelection[0], "kept");
  EXPECT_TRUE(Canvas().m_Items.empty());
}

TEST_F(ResourceBrowserTest, SevenPreviewsStandInRowsOfSixLockedAndNamed) {
  OpenDemoProject();
  // A new project's main package holds three descriptors, and each added package adds one, so 3 +
  // 4 = 7 previews.
  for (const char* name : {"A", "B", "C", "D"}) AddPackage(name);
  m_Browser->ShowResourcePreviews();
  const std::vector<WorkspaceView::PreviewNode*> previews = Previews();
  ASSERT_EQ(previews.size(), 7u);
  // Previews are 260 wide and stand 400 apart from x = 130, six to a row. The sixth is at 130 + 5
  // * 400 = 2130, and the seventh starts the next row at (130, 530).
  const wxPoint places[] = {{130, 130}, {530, 130}, {930, 130}, {1330, 130}, {1730, 130}, {2130, 130}, {130, 530}};
  auto info = m_Engine->m_ResourceManager->m_Resources.begin();
  for (size_t i = 0; i < previews.size(); ++i, ++info) {
    SCOPED_TRACE(i);
    EXPECT_EQ(previews[i]->m_Rect, wxRect(places[i], wxSize(260, 260)));
    EXPECT_EQ(previews[i]->m_UID, info->first);  // in UID order
    EXPECT_TRUE(previews[i]->m_Locked);
    EXPECT_EQ(ToNarrow(previews[i]->m_Caption), info->second->m_PackId + "." + info->second->m_FileName);
    EXPECT_TRUE(previews[i]->m_Inputs.empty() && previews[i]->m_Outputs.empty());
  }
  // A click names the preview's UID; a drag does not move it.
  WorkspaceView::Item* clicked = previews[6];
  // Clicks on the seventh preview. The status line and the canvas both name its UID.
  ClickPreview(clicked);
  EXPECT_EQ(Status(), "    Selected:    " + clicked->m_UID);
  EXPECT_EQ(Canvas().m_SelectedUID, clicked->m_UID);
  const wxPoint at = Canvas().View().ToScreen(wxPoint(clicked->m_Rect.x + 100, clicked->m_Rect.y + 100));
  // Down at the point, then motion and release 80 right and 60 down. A movable item would end at
  // (210, 590); a locked one stays at (130, 530).
  for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_MOTION, wxEVT_LEFT_UP}) {
    wxMouseEvent event(type);
    event.m_x = at.x + (type == wxEVT_LEFT_DOWN ? 0 : 80);
    event.m_y = at.y + (type == wxEVT_LEFT_DOWN ? 0 : 60);
    event.SetEventObject(&Canvas());
    Canvas().ProcessWindowEvent(event);
  }
  EXPECT_EQ(clicked->m_Rect.GetPosition(), wxPoint(130, 530));
}

TEST_F(ResourceBrowserTest, ProjectWithoutPackagesHasFoldersOnlyAndNoPreviews) {
  Configuration().m_CurrentProject = "Bare";
  fs::create_directories(m_Root.Root() / "Projects/Bare/SDK/Audio");
  Tree().RefreshPackages();
  // A folder with no packages still shows in the tree, but double-clicking the root gives no
  // previews. The status line names the project all the same.
  EXPECT_EQ(Outline(), (std::vector<std::string>{"Bare", "  SDK", "    Audio"}));
  DoubleClick(Tree().m_RootItem);
  EXPECT_TRUE(Canvas().m_Items.empty());
  EXPECT_EQ(Status(), "    Selected:    Bare");
}

TEST_F(ResourceBrowserTest, ObfuscatedPackagesAppearButGiveNoPreviews) {
  OpenDemoProject();
  AddPackage("Secret");
  DialogScript dialogs;
  dialogs.Press(wxID_OK);
  Logged([&] { FrameCommand(kBrowserObfuscatePackages); });
  EXPECT_TRUE(fs::exists(Project() / "Temp/Secret.ovpk"));
  EXPECT_TRUE(FindItem("Secret.ovpk").IsOk());
  m_Browser->ShowResourcePreviews();
  for (WorkspaceView::PreviewNode* preview : Previews()) {
    EXPECT_EQ(ToNarrow(preview->m_Caption).find("Secret.ovpk.Secret.ovpk"), std::string::npos);
  }
}

// A project with a scene saved in its own package.
class OpenTest : public ResourceBrowserTest {
 protected:
  // The scene is made, selected and saved into Levels.vpk inside one Logged block. The one
  // scripted OK answers the box shown once the scene is saved.
  void SetUp() override {
    ResourceBrowserTest::SetUp();
    OpenDemoProject();
    AddPackage("Levels");
    DialogScript dialogs;
    dialogs.Press(wxID_OK);  // the saved scene's box
    MapManager& maps = *m_Engine->m_MapManager;
    bool saved = false;
    const std::string log = Logged([&] {
      saved = maps.CreateNewMap("Cave");
      m_Scene = maps.m_CurrentMap->m_FileName;
      Configuration().m_WorldSelection = m_Scene;
      // saved keeps the creation's result, so a failed creation is not hidden by a later save.
      saved = saved && maps.SaveMap(m_Scene, "../../Projects/Demo/Temp/Levels.vpk");
    });
    ASSERT_TRUE(saved) << log;
    // Forget the scene, as a new run of the editor would know nothing of it.
    maps.m_Scenes.erase(m_Scene);
    // With the current map cleared as well, an Open that did nothing would leave it null, which
    // the later tests check.
    maps.m_CurrentMap = nullptr;
    // Previews are rebuilt after the save so that the scene's preview exists to be clicked.
    m_Browser->ShowResourcePreviews();
  }
  std::string m_Scene;
};

TEST_F(OpenTest, SceneOpensWithItsFlowIntoTheMapAndTheWorldTree) {
  ASSERT_NE(PreviewOf(m_Scene), nullptr);
  // The click sets the canvas's selected UID, which is what the Open command reads.
  ClickPreview(PreviewOf(m_Scene));
  const std::string log = Logged([&] { FrameCommand(kBrowserOpen); });
  MapManager& maps = *m_Engine->m_MapManager;
  // The scene is listed again under its file name, made the current map, and given a flow of the
  // same name. The configuration's selected resource follows the canvas.
  ASSERT_EQ(maps.m_Scenes.count(m_Scene), 1u) << log;
  EXPECT_EQ(maps.m_CurrentMap, maps.m_Scenes[m_Scene]);
  EXPECT_NE(m_Engine->m_FlowManager->GetFlowByName(m_Scene), nullptr);
  EXPECT_EQ(Configuration().m_SelectedResource, Canvas().m_SelectedUID);
  // The world tree names the scene.
  wxWorldTreeCtrl& world = *m_Axon->m_WorldTree;
  bool named = false;
  // A recursive walk over the whole world tree. Any item whose text contains the scene's file name
  // counts.
  std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& item) {
    if (ToNarrow(world.GetItemText(item)).find(m_Scene) != std::string::npos) named = true;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = world.GetFirstChild(item, cookie); child.IsOk();
         child = world.GetNextChild(item, cookie)) {
      walk(child);
    }
  };
  walk(world.GetRootItem());
  EXPECT_TRUE(named);
}

// Opened again, the scene listed keeps its edits, and the status line says
// that nothing was opened.
TEST_F(OpenTest, ASceneListedAlreadyIsKeptWithItsEdits) {
  // The first Open lists the scene; the edit and the flow pointer kept below are what the second
  // Open must not replace.
  ClickPreview(PreviewOf(m_Scene));
  Logged([&] { FrameCommand(kBrowserOpen); });
  MapManager& maps = *m_Engine->m_MapManager;
  VelmoranScene* listed = maps.m_Scenes.at(m_Scene);
  listed->m_Comment = "edited";
  FlowSchema* flow = m_Engine->m_FlowManager->GetFlowByName(m_Scene);
  DialogScript dialogs;
  dialogs.Press(wxID_OK);
  // One box says the listed scene is kept with its edits. No "was opened" is logged, and the
  // status line starts with "Not opened:".
  const std::string log = Logged([&] { FrameCommand(kBrowserOpen); });
  ASSERT_EQ(dialogs.m_Seen.size(), 1u);
  EXPECT_NE(dialogs.m_Seen[0].message.find("the listed scene, with its edits, is kept"), std::string::npos)
      << dialogs.m_Seen[0].message;
  EXPECT_EQ(log.find("was opened"), std::string::npos) << log;
  EXPECT_EQ(Status().rfind("    Not opened:    ", 0), 0u) << Status();
  // The same scene object, its edited comment and the same flow object prove that nothing was
  // reloaded from the package.
  EXPECT_EQ(maps.m_Scenes.at(m_Scene), listed);
  EXPECT_EQ(listed->m_Comment, "edited");
  EXPECT_EQ(m_Engine->m_FlowManager->GetFlowByName(m_Scene), flow);
}

TEST_F(OpenTest, WorldSaysWhereItOpensAndAnUnknownUidChangesNothing) {
  MapManager& maps = *m_Engine->m_MapManager;
  auto* world = maps.m_World;
  ClickPreview(PreviewOf("Application.v_world"));
  FrameCommand(kBrowserOpen);
  // A world preview only gets a status hint. The MapManager's world and current map stay as they
  // were.
  EXPECT_EQ(Status(), "    World and flow scripts open with their project or scene");
  EXPECT_EQ(maps.m_World, world);
  EXPECT_EQ(maps.m_CurrentMap, nullptr);

  // Before any click, and with a UID that a rescan has dropped.
  for (const char* uid : {"NULL", "no-such-uid"}) {
    // "NULL" stands for no click yet, "no-such-uid" for a UID that a rescan dropped. Either way,
    // nothing opens and the configuration takes the UID as it is.
    Canvas().m_SelectedUID = uid;
    FrameCommand(kBrowserOpen);
    EXPECT_EQ(Status(), "    No resource is selected: click a preview first") << uid;
    EXPECT_EQ(maps.m_CurrentMap, nullptr);
    EXPECT_EQ(Configuration().m_SelectedResource, uid);
  }

  // A world whose package cannot be read: the failure is shown and logged.
  fs::remove(Project() / "Application/Application.vpk");
  // The world's preview stays on the canvas after its package file is deleted, so Open must read
  // the missing package.
  ClickPreview(PreviewOf("Application.v_world"));
  DialogScript dialogs;
  dialogs.Press(wxID_OK);
  // Taking the log count first limits the search to this Open's lines.
  const std::int32_t before = LogCount();
  FrameCommand(kBrowserOpen);
  ASSERT_EQ(dialogs.m_Seen.size(), 1u);
  EXPECT_EQ(dialogs.m_Seen[0].message, "Stream is no good!");
  EXPECT_TRUE(Logs(before, "The script could not be read: (Name: Application.vpk.Application.v_world"));
}

// The package commands: each with its dialogs answered, the files on disk and
// the log line.
class PackageCommandsTest : public ResourceBrowserTest {
 protected:
  // Every package command test starts with Demo open and Pack.vpk in its Temp folder. The tree is
  // refreshed so both packages can be found and double-clicked.
  void SetUp() override {
    ResourceBrowserTest::SetUp();
    OpenDemoProject();
    AddPackage("Pack");
    Tree().RefreshPackages();
  }
  fs::path Temp() { return Project() / "Temp"; }
  // Runs the command with the dialogs scripted; returns what the log got.
  std::vector<std::string> Run(int id, DialogScript& dialogs) {
    // Pending() == 0 after the command fails any test whose script holds answers its command never
    // used.
    const std::int32_t before = LogCount();
    Logged([&] { FrameCommand(id); });
    EXPECT_EQ(dialogs.Pending(), 0u);
    return LogSince(before);
  }
  // Needs a whole line to match exactly. The reports are checked in full, not as fragments.
  static bool Has(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
};

TEST_F(PackageCommandsTest, AddNewPackageFile) {
  {
    // Cancelling the name prompt logs nothing at all.
    DialogScript dialogs;
    dialogs.Press(wxID_CANCEL);
    const auto lines = Run(kBrowserAddNewPackageFile, dialogs);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(dialogs.m_Seen[0].caption, "Please enter the new package name");
  }
  {
    // Answering OK keeps the default "Package", so the new file is Package.vpk. The explorer lists
    // it straight away.
    DialogScript dialogs;
    dialogs.Then([](wxDialog* dialog) {
      EXPECT_EQ(ToNarrow(dynamic_cast<wxTextEntryDialog*>(dialog)->GetValue()), "Package");
      return static_cast<int>(wxID_OK);
    });
    dialogs.Press(wxID_OK);  // the report
    const auto lines = Run(kBrowserAddNewPackageFile, dialogs);
    EXPECT_TRUE(fs::is_regular_file(Temp() / "Package.vpk"));
    EXPECT_TRUE(Has(lines, "'AddNewPackageFile' operation: was successfully completed"));
    EXPECT_TRUE(FindItem("Package.vpk").IsOk());  // the explorer was refreshed
  }
  // An empty name is refused, and no success follows.
  DialogScript dialogs;
  // With an empty name no ".vpk" file may appear in Temp. The second box reports the refusal.
  dialogs.EnterText("").Press(wxID_OK);
  const auto lines = Run(kBrowserAddNewPackageFile, dialogs);
  EXPECT_FALSE(fs::exists(Temp() / ".vpk"));
  EXPECT_FALSE(Has(lines, "'AddNewPackageFile' operation: was successfully completed"));
  ASSERT_EQ(dialogs.m_Seen.size(), 2u);
  EXPECT_NE(dialogs.m_Seen[1].message.find("The package was not added"), std::string::npos);
}

TEST_F(PackageCommandsTest, RenameNeedsTheExplorersSelection) {
  // Nothing double-clicked yet: the folder selection is "NULL".
  Configuration().m_PackageSelection[0] = "Pack.vpk";
  {
    DialogScript dialogs;
    dialogs.Press(wxID_OK);
    const auto lines = Run(kBrowserRenamePackageFile, dialogs);
    // The full path joins the folder selection and the file name with no separator between them:
    // "NULL" + "Pack.vpk" gives "NULLPack.vpk". That file does not exist, so the command reports
    // it.
    EXPECT_TRUE(Has(lines, "Package File 'NULLPack.vpk': not exists"));
  }
  ASSERT_TRUE(FindItem("Pack.vpk").IsOk());
  // The double click sets the folder selection to the package's folder, which the rename needs.
  DoubleClick(FindItem("Pack.vpk"));
  {
    DialogScript dialogs;
    // The prompt offers "Pckage" as its default; Cancel must leave Pack.vpk in place.
    dialogs.Then([](wxDialog* dialog) {
      EXPECT_EQ(ToNarrow(dynamic_cast<wxTextEntryDialog*>(dialog)->GetValue()), "Pckage");
      return static_cast<int>(wxID_CANCEL);
    });
    EXPECT_TRUE(Run(kBrowserRenamePackageFile, dialogs).empty());
    EXPECT_EQ(dialogs.m_Seen[0].caption, "Please enter the new package name, for renaming");
    EXPECT_TRUE(fs::exists(Temp() / "Pack.vpk"));
  }
  DialogScript dialogs;
  // "Renamed" becomes Temp/Renamed.vpk, the old file goes, and the explorer is refreshed to show
  // the new name.
  dialogs.EnterText("Renamed").Press(wxID_OK);
  const auto lines = Run(kBrowserRenamePackageFile, dialogs);
  EXPECT_FALSE(fs::exists(Temp() / "Pack.vpk"));
  EXPECT_TRUE(fs::is_regular_file(Temp() / "Renamed.vpk"));
  EXPECT_TRUE(Has(lines, "'RenmePackageFile' operation: was successfully completed"));
  EXPECT_TRUE(FindItem("Renamed.vpk").IsOk());

  // The old selection names a file that is gone now.
  DialogScript again;
  again.Press(wxID_OK);
  // The selection still holds the old name and folder. Joined, they give
  // "../../Projects/Demo/TempPack.vpk", which now names nothing.
  EXPECT_TRUE(
      Has(Run(kBrowserRenamePackageFile, again), "Package File '../../Projects/Demo/TempPack.vpk': not exists"));
}

TEST_F(PackageCommandsTest, ClearContentOnlyAfterTwoOks) {
  const std::string first =
      "Should Preform ''RemoveAllPackages' operation' ? Thos totallt delete all packages from "
      "asset directory";
  // `answers` counts the OKs given before the Cancel: 0 cancels the first question, 1 cancels the
  // confirmation. Pack.vpk must survive both.
  for (int answers : {0, 1}) {
    DialogScript dialogs;
    dialogs.Press(answers == 0 ? wxID_CANCEL : wxID_OK);
    if (answers == 1) dialogs.Press(wxID_CANCEL);
    EXPECT_TRUE(Run(kBrowserClearContent, dialogs).empty());
    EXPECT_EQ(dialogs.m_Seen[0].message, first);
    EXPECT_EQ(dialogs.m_Seen[0].caption, "Clear Content");
    if (answers == 1) {
      EXPECT_EQ(dialogs.m_Seen[1].caption, "'Clear Content' confirmation");
    }
    EXPECT_TRUE(fs::exists(Temp() / "Pack.vpk"));
  }
  DialogScript dialogs;
  // Two questions and the report. Only then are the packages removed, including from the explorer.
  dialogs.Press(wxID_OK).Press(wxID_OK).Press(wxID_OK);
  const auto lines = Run(kBrowserClearContent, dialogs);
  EXPECT_EQ(dialogs.m_Seen[1].message, "Confirm deletion all packages from asset directory");
  EXPECT_FALSE(fs::exists(Temp() / "Pack.vpk"));
  EXPECT_TRUE(Has(lines, "'RemoveAllPackages' operation: was successfully completed"));
  EXPECT_FALSE(FindItem("Pack.vpk").IsOk());
}

TEST_F(PackageCommandsTest, BulkCommandsChangeThePackagesAndReportEachOutcome) {
  struct Step {
    int id;
    const char* report;
    std::vector<const char*> present;  // under Temp afterwards
    std::vector<const char*> absent;
  };
  const Step steps[] = {
      {kBrowserObfuscatePackages,
       "'Obfuscating Packages' operation: was successfully completed for every other package; passed over:\n"
       "Application.vpk: the project package stays as it is, the project opens from it",
       {"Pack.ovpk"},
       {"Pack.vpk"}},
      {kBrowserDeObfuscatePackages,
       "'DeObfuscating Packages' operation: was successfully completed",
       {"Pack.vpk"},
       {"Pack.ovpk"}},
      {kBrowserGeneratePackagesUIDs,
       "'Generting Packages UIDs' operation: was successfully completed",
       {},
       {"Pack.vpk"}},
      {kBrowserRestorePackageNames,
       "'Restoring Package Names' operation: was successfully completed",
       {"Pack.vpk"},
       {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.report);
    DialogScript dialogs;
    dialogs.Press(wxID_OK);
    const auto lines = Run(step.id, dialogs);
    EXPECT_TRUE(Has(lines, step.report)) << ::testing::PrintToString(lines);
    for (const char* name : step.present) EXPECT_TRUE(fs::exists(Temp() / name)) << name;
    for (const char* name : step.absent) EXPECT_FALSE(fs::exists(Temp() / name)) << name;
  }

  // A package passed over is no success: the report names what failed.
  m_Root.WriteFile(Temp() / "Pack.ovpk", "in the way");
  DialogScript dialogs;
  dialogs.Press(wxID_OK);
  const auto lines = Run(kBrowserObfuscatePackages, dialogs);
  EXPECT_FALSE(Has(lines, "'Obfuscating Packages' operation: was successfully completed"));
  ASSERT_EQ(dialogs.m_Seen.size(), 1u);
  EXPECT_NE(dialogs.m_Seen[0].message.find("'Obfuscating Packages' operation: was not completed for every package:"),
            std::string::npos);
  EXPECT_NE(dialogs.m_Seen[0].message.find("a file of its new name exists"), std::string::npos)
      << dialogs.m_Seen[0].message;
  EXPECT_TRUE(fs::exists(Temp() / "Pack.vpk"));
}

TEST_F(PackageCommandsTest, WithoutAProjectTheProjectCommandsSaySoAndDoNothing) {
  // "NULL" is the value that stands for no open project.
  Configuration().m_CurrentProject = "NULL";
  for (int id : {kBrowserGeneratePackagesUIDs, kBrowserRestorePackageNames, kBrowserObfuscatePackages,
                 kBrowserDeObfuscatePackages, kBrowserClearContent, kBrowserBackUp, kBrowserDeploy}) {
    SCOPED_TRACE(id);
    DialogScript dialogs;
    dialogs.Press(wxID_OK);
    const auto lines = Run(id, dialogs);
    ASSERT_EQ(dialogs.m_Seen.size(), 1u);
    // Each of the seven commands raises one box starting with the same refusal, followed by its
    // handler's name, and logs exactly one line.
    EXPECT_EQ(dialogs.m_Seen[0].message.rfind("No project is open: nothing was done: (at 'ResourceBrowser::On", 0), 0u)
        << dialogs.m_Seen[0].message;
    EXPECT_EQ(lines.size(), 1u);
  }
  EXPECT_TRUE(fs::exists(m_Root.Root() / "Projects/Demo/Temp/Pack.vpk"));
}

// A package that cannot be read is none of the operation's: the report names
// it and gives the result for the others.
TEST_F(PackageCommandsTest, AnUnreadablePackageIsNamedAndTheOthersResultGiven) {
  // Not a zip archive, so every bulk command must pass it over and leave its bytes unchanged.
  m_Root.WriteFile(Temp() / "Broken.vpk", "not a zip archive");
  const std::string broken =
      "\n../../Projects/Demo/Temp/Broken.vpk: the package could not be read and was left as it is: cannot read the "
      "package '../../Projects/Demo/Temp/Broken.vpk': Not a zip archive";
  const std::string application = "\nApplication.vpk: the project package stays as it is, the project opens from it";
  struct Step {
    int id;
    std::string report;
    const char* present;  // under Temp afterwards
  };
  const std::string others = " operation: was successfully completed for every other package; passed over:";
  const Step steps[] = {
      {kBrowserObfuscatePackages, "'Obfuscating Packages'" + others + application + broken, "Pack.ovpk"},
      {kBrowserDeObfuscatePackages, "'DeObfuscating Packages'" + others + broken, "Pack.vpk"},
      {kBrowserGeneratePackagesUIDs, "'Generting Packages UIDs'" + others + broken, "Broken.vpk"},
      {kBrowserRestorePackageNames, "'Restoring Package Names'" + others + broken, "Pack.vpk"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.report);
    DialogScript dialogs;
    dialogs.Press(wxID_OK);
    Run(step.id, dialogs);
    ASSERT_EQ(dialogs.m_Seen.size(), 1u);
    EXPECT_EQ(dialogs.m_Seen[0].message, step.report);
    EXPECT_TRUE(fs::exists(Temp() / step.present));
    // Read after every step, since the steps run in order and any one of them could have changed
    // the file.
    EXPECT_EQ(ReadText(Temp() / "Broken.vpk"), "not a zip archive");
  }
}

TEST_F(PackageCommandsTest, RenameRefusesTheProjectPackage) {
  // Selecting the project package leads to a refused rename. Its file and name stay, and the
  // project still opens.
  DoubleClick(FindItem("Application.vpk"));
  DialogScript dialogs;
  dialogs.EnterText("Renamed").Press(wxID_OK);
  const auto lines = Run(kBrowserRenamePackageFile, dialogs);
  ASSERT_EQ(dialogs.m_Seen.size(), 2u);
  EXPECT_EQ(dialogs.m_Seen[1].message.rfind("The package was not renamed: the project opens from its package "
                                            "'Application.vpk', which keeps its name",
                                            0),
            0u)
      << dialogs.m_Seen[1].message;
  EXPECT_FALSE(Has(lines, "'RenmePackageFile' operation: was successfully completed"));
  EXPECT_TRUE(fs::is_regular_file(Project() / "Application/Application.vpk"));
  EXPECT_FALSE(fs::exists(Project() / "Application/Renamed.vpk"));
  // The project opening again proves that its package is intact.
  EXPECT_TRUE(m_Engine->m_MapManager->OpenProject("Demo"));
}

// A package copied into the project may hold a descriptor that names the
// project package, as the package it lies in or only as its path. No package
// command deletes, renames or obfuscates the project package for it, and the
// report names the descriptor passed over.
TEST_F(PackageCommandsTest, NoCommandChangesTheProjectPackageWhateverADescriptorSays) {
  // These relative paths match the form the engine writes into descriptors.
  const std::string project = "../../Projects/Demo/";
  const std::string copy = project + "Temp/Copy.vpk";
  // `own` describes Copy.vpk itself, as an ordinary package descriptor would.
  ResourceInfo own;
  own.m_FileName = "Copy.vpk";
  own.m_BaseName = own.m_OldBaseName = "Copy";
  own.m_Extension = "vpk";
  own.m_Path = own.m_PackPath = copy;
  own.m_ParentPath = project + "Temp/";
  own.m_PackId = "Copy.vpk";
  // `named` describes the project package but will lie inside Copy.vpk. Its pack path is set per
  // variant below.
  ResourceInfo named;
  named.m_FileName = "Application.vpk";
  named.m_BaseName = "Application";
  named.m_OldBaseName = "Restored";  // what restoring the names would rename it to
  named.m_Extension = "vpk";
  named.m_Path = project + "Application/Application.vpk";
  named.m_ParentPath = project + "Application/";
  struct Variant {
    const char* name;
    std::string packPath;
    std::string said;  // in the report of every command that acts on packages
  };
  // In the first variant the descriptor names the project package as the package it lies in. In
  // the second it names only the path, while its package is the copy. Each gives its own
  // passed-over text.
  const Variant variants[] = {
      {"NamesItAsItsPackage", named.m_Path,
       "Application.vpk: it lies in the package '" + copy + "' but names the package '" + named.m_Path + "'"},
      {"NamesItAsItsPath", copy,
       "the project opens from its package 'Application.vpk', which no package command changes"},
  };
  struct Command {
    const char* name;
    int id;
    int oks;       // the questions and the report
    bool reports;  // whether it acts on a descriptor of a ".vpk" package
  };
  const Command commands[] = {
      {"ClearContent", kBrowserClearContent, 3, true},        {"UuidNames", kBrowserGeneratePackagesUIDs, 1, true},
      {"RestoreNames", kBrowserRestorePackageNames, 1, true}, {"Obfuscate", kBrowserObfuscatePackages, 1, true},
      {"DeObfuscate", kBrowserDeObfuscatePackages, 1, false},
  };
  // The project package's bytes are read once, before any command, and every command is compared
  // against them.
  const fs::path application = Project() / "Application";
  const std::string package = ReadText(application / "Application.vpk");
  FileUtility files;
  for (const Variant& variant : variants) {
    for (const Command& command : commands) {
      SCOPED_TRACE(std::string(variant.name) + " " + command.name);
      // What the commands before made of the packages goes.
      for (const auto& entry : fs::directory_iterator(Temp())) fs::remove(entry.path());
      // The pack id is the pack path's file name: "Application.vpk" in the first variant,
      // "Copy.vpk" in the second.
      named.m_PackId = files.GetFileName(variant.packPath);
      named.m_PackPath = variant.packPath;
      // Both descriptors are written loose into Engine/Temp, packed into Copy.vpk from the
      // NULL.zip template, and then removed. That leaves only Copy.vpk holding them.
      ASSERT_TRUE(WriteResourceScript(&own, "../../Engine/Temp"));
      ASSERT_TRUE(WriteResourceScript(&named, "../../Engine/Temp"));
      files.WritePackage("../../Engine/Templates/NULL.zip", copy,
                         {"../../Engine/Temp/Copy.vpk.v_res", "../../Engine/Temp/Application.vpk.v_res"});
      files.Remove("../../Engine/Temp/Copy.vpk.v_res");
      files.Remove("../../Engine/Temp/Application.vpk.v_res");

      DialogScript dialogs;
      for (int i = 0; i < command.oks; ++i) dialogs.Press(wxID_OK);
      Run(command.id, dialogs);
      ASSERT_FALSE(dialogs.m_Seen.empty());
      const std::string report = dialogs.m_Seen.back().message;
      EXPECT_EQ(ReadText(application / "Application.vpk"), package);
      std::vector<std::string> left;
      for (const auto& entry : fs::directory_iterator(application)) left.push_back(entry.path().filename().string());
      EXPECT_EQ(left, std::vector<std::string>{"Application.vpk"});
      // The report must name the variant's descriptor and contain no success line closed by a line
      // break.
      if (command.reports) {
        EXPECT_NE(report.find(variant.said), std::string::npos) << report;
        EXPECT_EQ(report.find("was successfully completed\n"), std::string::npos) << report;
      }
      // Each command must leave the project able to open.
      EXPECT_TRUE(m_Engine->m_MapManager->OpenProject("Demo"));
    }
  }
}

// A package renamed or obfuscated and back has its descriptor beside it too;
// Clear Content takes that away with it, so a package added again under the
// name is one package.
TEST_F(PackageCommandsTest, ClearContentLeavesNothingToDescribeAPackageAddedAgain) {
  struct Case {
    const char* name;
    std::vector<int> before;  // commands before Clear Content, none asking
    const char* added;        // the package added again afterwards
  };
  // Each case runs commands on Pack.vpk before Clear Content, then adds back a package of the
  // given name. Exactly one listing and one preview of it may follow.
  const Case cases[] = {
      {"Renamed", {kBrowserRenamePackageFile}, "Other.vpk"},
      {"ObfuscatedAndBack", {kBrowserObfuscatePackages, kBrowserDeObfuscatePackages}, "Pack.vpk"},
      {"Obfuscated", {kBrowserObfuscatePackages}, "Pack.vpk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case's Clear Content removed Pack.vpk, so it is added again when missing.
    if (!fs::exists(Temp() / "Pack.vpk")) AddPackage("Pack");
    Tree().RefreshPackages();
    // Double-clicking sets the selection that the rename needs. The other commands act on every
    // package.
    DoubleClick(FindItem("Pack.vpk"));
    for (int id : c.before) {
      DialogScript dialogs;
      // Only the rename asks for a name, and "Other" yields Other.vpk.
      if (id == kBrowserRenamePackageFile) dialogs.EnterText("Other");
      dialogs.Press(wxID_OK);
      Run(id, dialogs);
    }
    DialogScript dialogs;
    dialogs.Press(wxID_OK).Press(wxID_OK).Press(wxID_OK);
    const auto lines = Run(kBrowserClearContent, dialogs);
    EXPECT_TRUE(Has(lines, "'RemoveAllPackages' operation: was successfully completed"));
    EXPECT_TRUE(fs::is_empty(Temp())) << "nothing is left beside the packages";

    // The stem of "Other.vpk" is "Other", the name AddPackage takes.
    const std::string base = fs::path(c.added).stem().string();
    AddPackage(base);
    // File > New shows the package form. Its list must name the added package exactly once.
    FrameCommand(kBrowserNewResource);
    auto* form = dynamic_cast<PackageForm*>(m_Engine->m_PackageForm);
    int listed = 0;
    for (unsigned i = 0; i < form->m_PackageChoice->GetCount(); ++i) {
      if (ToNarrow(form->m_PackageChoice->GetString(i)) == c.added) ++listed;
    }
    EXPECT_EQ(listed, 1);
    form->Show(false);
    // The preview caption is the pack id and the file name joined by a dot, so
    // "Other.vpk.Other.vpk" is counted.
    m_Browser->ShowResourcePreviews();
    int previews = 0;
    for (WorkspaceView::PreviewNode* preview : Previews()) {
      if (ToNarrow(preview->m_Caption) == std::string(c.added) + "." + c.added) ++previews;
    }
    EXPECT_EQ(previews, 1);
    // Removed so that the next case starts with only what it makes.
    fs::remove(Temp() / c.added);
  }
}

// Each refusal says what is missing: no project at all, the project's folder,
// or its "Temp" folder.
TEST_F(PackageCommandsTest, RefusalsSayWhatIsMissing) {
  // Maximizing the frame and the browser's pane gives the menu strip room for the real clicks that
  // PickFromMenuStrip makes.
  m_Axon->Maximize();
  m_Axon->m_Manager.MaximizePane(m_Axon->m_Manager.GetPane("SkriLink"));
  m_Axon->m_Manager.Update();
  PumpEvents(200);
  struct Case {
    const char* project;
    bool removeTemp;
    int id;  // kBrowserAddNewPackageFile goes through the menu strip
    const char* message;
  };
  // Each case gives the current project, whether Temp is removed first, the command, and the exact
  // message. "NULL" means no project, "Gone" names a project without a folder, and Demo without
  // Temp gives the third refusal.
  const Case cases[] = {
      {"NULL", false, kBrowserObfuscatePackages,
       "No project is open: nothing was done: (at 'ResourceBrowser::OnObfuscatePackages')"},
      {"Gone", false, kBrowserObfuscatePackages,
       "The project's folder '../../Projects/Gone' is missing: nothing was done: (at "
       "'ResourceBrowser::OnObfuscatePackages')"},
      {"NULL", false, kBrowserAddNewPackageFile,
       "The package was not added: no project is open: (Name: Picked, at 'ResourceManager::AddNewPackageFile')"},
      {"Gone", false, kBrowserAddNewPackageFile,
       "The package was not added: the project's folder '../../Projects/Gone' is missing: (Name: Picked, at "
       "'ResourceManager::AddNewPackageFile')"},
      {"Demo", true, kBrowserAddNewPackageFile,
       "The package was not added: the project has no folder 'Temp': (Name: Picked, at "
       "'ResourceManager::AddNewPackageFile')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Configuration().m_CurrentProject = c.project;
    // Only the last case removes Temp, and it runs last, so the earlier cases still see Demo's
    // folder whole.
    if (c.removeTemp) fs::remove_all(m_Root.Root() / "Projects/Demo/Temp");
    DialogScript dialogs;
    if (c.id == kBrowserAddNewPackageFile) {
      dialogs.EnterText("Picked").Press(wxID_OK);
      // Edit is menu 1 and "Add new package file" its item 0.
      Logged([&] { PickFromMenuStrip(*m_Browser, 1, 0); });  // Edit, Add new package file
    } else {
      dialogs.Press(wxID_OK);
      Run(c.id, dialogs);
    }
    ASSERT_EQ(dialogs.m_Seen.size(), c.id == kBrowserAddNewPackageFile ? 2u : 1u);
    EXPECT_EQ(dialogs.m_Seen.back().message, c.message);
  }
}

// A file named like an entry of the package's own would replace it: the
// import is refused and names the clash; the package stays as it was.
TEST_F(PackageCommandsTest, ImportRefusesANameThatClashesWithAnEntryOfThePackage) {
  // The scene is saved into Pack.vpk first, so the package holds a scene entry and a flow entry
  // for the imports to clash with.
  MapManager& maps = *m_Engine->m_MapManager;
  const std::string package = "../../Projects/Demo/Temp/Pack.vpk";
  std::string scene;
  {
    DialogScript dialogs;
    dialogs.Press(wxID_OK);
    Logged([&] {
      ASSERT_TRUE(maps.CreateNewMap("Cave"));
      scene = maps.m_CurrentMap->m_FileName;
      Configuration().m_WorldSelection = scene;
      ASSERT_TRUE(maps.SaveMap(scene, package));
    });
  }
  // Import shows the importer with one package to choose, Pack.vpk; the project package is not
  // offered.
  auto* importer = dynamic_cast<ImporterFrame*>(m_Engine->m_ImporterFrame);
  FrameCommand(kBrowserImport);
  ASSERT_EQ(importer->m_PackageChoice->GetCount(), 1u);
  // The package's bytes are kept so that every refused import can be checked to leave it
  // untouched.
  const std::string original = ReadText(Temp() / "Pack.vpk");
  struct Case {
    const char* what;
    std::string file;
    std::string clash;  // named in the refusal
  };
  // An import is stored as "Pack.vpk." plus the file name, with a descriptor and a preview beside
  // it. Importing "Pack.vpk" would therefore add "Pack.vpk.Pack.vpk.v_res", the package's own
  // descriptor. Names ending in ".v_res" or ".v_prev" are refused for their ending alone.
  const Case cases[] = {
      {"package", "Pack.vpk", "the entry 'Pack.vpk.Pack.vpk.v_res' already"},
      {"descriptor", "Pack.vpk.v_res", "ends in '.v_res'"},
      {"scene", scene, "the entry 'Pack.vpk." + scene + "' already"},
      {"flow", scene + ".v_flow", "the entry 'Pack.vpk." + scene + ".v_flow' already"},
      {"preview", "wood.png.v_res.v_prev", "ends in '.v_prev'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path source = m_Root.Root() / "import" / c.file;
    m_Root.WriteFile(source, "hostile");
    // ChangeValue sets the picker's text without sending a change event. The import reads the path
    // when the button is clicked.
    importer->m_FilePicker->GetTextCtrl()->ChangeValue(ToWide(source.string()));
    DialogScript dialogs;
    dialogs.Press(wxID_OK);
    Logged([&] { RealClickCentre(importer->m_ImportButton); });
    ASSERT_EQ(dialogs.m_Seen.size(), 1u);
    EXPECT_EQ(dialogs.m_Seen[0].message.rfind("The file was not imported", 0), 0u) << dialogs.m_Seen[0].message;
    EXPECT_NE(dialogs.m_Seen[0].message.find(c.clash), std::string::npos) << dialogs.m_Seen[0].message;
    EXPECT_EQ(ReadText(Temp() / "Pack.vpk"), original);
    // Engine/Temp must be empty after each refusal, with nothing left behind.
    EXPECT_TRUE(fs::is_empty(m_Root.Root() / "Engine/Temp"));
  }
  // The scene still opens from the package.
  m_Browser->ShowResourcePreviews();
  ASSERT_NE(PreviewOf(scene), nullptr);
  ClickPreview(PreviewOf(scene));
  // With the scenes forgotten, Open must load the scene from the package again, which proves its
  // entries still read.
  maps.m_Scenes.clear();
  Logged([&] { FrameCommand(kBrowserOpen); });
  EXPECT_EQ(maps.m_Scenes.count(scene), 1u);
}

TEST_F(PackageCommandsTest, ImportAddsTheFileWithItsDescriptorAndPreview) {
  auto* importer = dynamic_cast<ImporterFrame*>(m_Engine->m_ImporterFrame);
  ASSERT_NE(importer, nullptr);
  EXPECT_FALSE(importer->IsShown());
  // The menu's Import and the toolbar's import tool both show the importer.
  for (int id : {kBrowserImport, kBrowserImportTool}) {
    FrameCommand(id);
    EXPECT_TRUE(importer->IsShown());
    importer->Show(false);
  }
  FrameCommand(kBrowserImport);
  ASSERT_EQ(importer->m_PackageChoice->GetCount(), 1u);  // the main package takes no imports
  EXPECT_EQ(ToNarrow(importer->m_PackageChoice->GetString(0)), "../../Projects/Demo/Temp/Pack.vpk");

  // A folder and a missing file are refused.
  for (const std::string& source : {(m_Root.Root() / "Projects").string(), (m_Root.Root() / "none.png").string()}) {
    // A folder and a missing file are fed to ImportSelected directly. It must return false and
    // show a refusal.
    importer->m_FilePicker->GetTextCtrl()->ChangeValue(ToWide(source));
    DialogScript dialogs;
    dialogs.Press(wxID_OK);
    EXPECT_FALSE(importer->ImportSelected());
    EXPECT_NE(dialogs.m_Seen[0].message.find("The file was not imported"), std::string::npos);
  }

  // A small file with known content, whose entry must read back byte for byte.
  m_Root.WriteFile(m_Root.Root() / "wood.png", "picture");
  importer->m_FilePicker->GetTextCtrl()->ChangeValue(ToWide((m_Root.Root() / "wood.png").string()));
  DialogScript dialogs;
  dialogs.Press(wxID_OK);
  Logged([&] {
    RealClickCentre(importer->m_ImportButton);  // as the user does
  });
  ASSERT_EQ(dialogs.m_Seen.size(), 1u);
  EXPECT_EQ(dialogs.m_Seen[0].message.rfind("The file was successfully imported", 0), 0u);
  // An import adds three entries: the file, its descriptor and the descriptor's preview, each
  // under the "Pack.vpk." prefix.
  const std::vector<std::string> entries = FileUtility().ListPackageEntries("../../Projects/Demo/Temp/Pack.vpk");
  for (const char* entry : {"Pack.vpk.wood.png", "Pack.vpk.wood.png.v_res", "Pack.vpk.wood.png.v_res.v_prev"}) {
    EXPECT_NE(std::find(entries.begin(), entries.end(), entry), entries.end()) << entry;
  }
  EXPECT_EQ(FileUtility().ReadPackageEntry("../../Projects/Demo/Temp/Pack.vpk", "Pack.vpk.wood.png"), "picture");
  EXPECT_TRUE(fs::is_empty(m_Root.Root() / "Engine/Temp"));
  m_Browser->ShowResourcePreviews();
  EXPECT_NE(PreviewOf("wood.png"), nullptr);

  // File "Exit" hides the importer.
  wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
  // The File menu's Exit is sent as a menu event with wxID_EXIT to the importer.
  importer->ProcessWindowEvent(exit);
  EXPECT_FALSE(importer->IsShown());
}

// A new version of a file imported before replaces it, with its descriptor,
// once the user says so to a question that names it; Cancel keeps it.
TEST_F(PackageCommandsTest, ImportReplacesAnEarlierImportOnlyAfterAskingByName) {
  auto* importer = dynamic_cast<ImporterFrame*>(m_Engine->m_ImporterFrame);
  FrameCommand(kBrowserImport);
  const std::string package = "../../Projects/Demo/Temp/Pack.vpk";
  const fs::path source = m_Root.Root() / "import/wood.png";
  importer->m_FilePicker->GetTextCtrl()->ChangeValue(ToWide(source.string()));
  FileUtility files;
  // Reads the descriptor entry afresh on each call, so it can be compared before and after a
  // replacement.
  const auto descriptor = [&] { return files.ReadPackageEntry(package, "Pack.vpk.wood.png.v_res"); };
  m_Root.WriteFile(source, "first picture");
  {
    DialogScript dialogs;
    dialogs.Press(wxID_OK);
    Logged([&] { RealClickCentre(importer->m_ImportButton); });
    // A first import finds nothing of the same name, so only its report is shown.
    ASSERT_EQ(dialogs.m_Seen.size(), 1u);  // nothing asked: nothing to replace
  }
  const std::string first = ReadText(Temp() / "Pack.vpk");
  const std::string firstDescriptor = descriptor();
  // The same path with new content is the new version that must be asked about.
  m_Root.WriteFile(source, "second picture, a new version");
  struct Answer {
    int button;
    std::string content;  // of the entry afterwards
  };
  // Cancel first, which must keep "first picture"; then OK, which replaces it.
  for (const Answer& answer :
       {Answer{wxID_CANCEL, "first picture"}, Answer{wxID_OK, "second picture, a new version"}}) {
    SCOPED_TRACE(answer.button);
    DialogScript dialogs;
    dialogs.Press(answer.button);
    // OK answers the question; a second OK answers the report that only a replacement shows.
    if (answer.button == wxID_OK) dialogs.Press(wxID_OK);  // the report
    Logged([&] { RealClickCentre(importer->m_ImportButton); });
    ASSERT_GE(dialogs.m_Seen.size(), 1u);
    EXPECT_EQ(dialogs.m_Seen[0].caption, "Import");
    EXPECT_NE(dialogs.m_Seen[0].message.find("earlier import 'wood.png' (the entry 'Pack.vpk.wood.png')"),
              std::string::npos)
        << dialogs.m_Seen[0].message;
    EXPECT_EQ(files.ReadPackageEntry(package, "Pack.vpk.wood.png"), answer.content);
    EXPECT_TRUE(fs::is_empty(m_Root.Root() / "Engine/Temp"));
  }
  // The package and the descriptor both changed, yet each of the three entries is present once and
  // the wood.png preview shows once.
  EXPECT_NE(ReadText(Temp() / "Pack.vpk"), first);
  EXPECT_NE(descriptor(), firstDescriptor);  // a new descriptor for the new version
  const std::vector<std::string> entries = files.ListPackageEntries(package);
  for (const char* entry : {"Pack.vpk.wood.png", "Pack.vpk.wood.png.v_res", "Pack.vpk.wood.png.v_res.v_prev"}) {
    EXPECT_EQ(std::count(entries.begin(), entries.end(), entry), 1) << entry;
  }
  m_Browser->ShowResourcePreviews();
  int previews = 0;
  for (WorkspaceView::PreviewNode* preview : Previews()) {
    if (ToNarrow(preview->m_Caption).find("wood.png") != std::string::npos) ++previews;
  }
  EXPECT_EQ(previews, 1);
}

TEST_F(PackageCommandsTest, NewShowsThePackageFormWithThePackagesOfTheDescriptors) {
  auto* form = dynamic_cast<PackageForm*>(m_Engine->m_PackageForm);
  ASSERT_NE(form, nullptr);
  AddPackage("Second");
  FrameCommand(kBrowserNewTool);
  EXPECT_TRUE(form->IsShown());
  // Sorted before comparing, so the test does not depend on the order the form lists the packages.
  std::vector<std::string> names;
  for (unsigned i = 0; i < form->m_PackageChoice->GetCount(); ++i) {
    names.push_back(ToNarrow(form->m_PackageChoice->GetString(i)));
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Application.vpk", "Pack.vpk", "Second.vpk"}));
  EXPECT_EQ(form->m_PackageChoice->GetSelection(), 0);
  // Both the Exit id and kPackageFormHide, sent as button events, must hide the form.
  for (int id : {static_cast<int>(wxID_EXIT), static_cast<int>(kPackageFormHide)}) {
    form->Show(true);
    wxCommandEvent button(wxEVT_BUTTON, id);
    form->ProcessWindowEvent(button);
    EXPECT_FALSE(form->IsShown()) << id;
  }
  // The close box hides it too.
  FrameCommand(kBrowserNewResource);
  // The close box hides the form as well.
  form->Close();
  EXPECT_FALSE(form->IsShown());
}

class BackUpAndDeployTest : public PackageCommandsTest {
 protected:
  // Deployment copies the prebuilt builds and the Documentation and Editor folders, so these are
  // written beside the project.
  void SetUp() override {
    PackageCommandsTest::SetUp();
    m_Root.WritePrebuiltBuilds();
    m_Root.WriteFile(m_Root.Root() / "Documentation/ReadMe.txt", "documentation");
    m_Root.WriteFile(m_Root.Root() / "Editor/ReadMe.txt", "editor");
  }
  // The folders beside the project whose names begin with `prefix`.
  std::vector<fs::path> Made(const std::string& prefix) {
    // rfind(prefix, 0) == 0 is a starts-with test on each folder name beside the project.
    std::vector<fs::path> made;
    for (const auto& entry : fs::directory_iterator(m_Root.Root() / "Projects")) {
      if (entry.path().filename().string().rfind(prefix, 0) == 0) made.push_back(entry.path());
    }
    return made;
  }
  // The same tree, but for the file names `except` (a pattern of diff -x).
  void ExpectSameTree(const fs::path& a, const fs::path& b, const std::string& except = std::string()) {
    // diff's -x leaves out files whose names match the pattern. An exit code of 0 means the two
    // trees are the same.
    const std::string exclude = except.empty() ? std::string() : "-x " + ShellQuoted(except) + " ";
    const CommandResult diff =
        RunCommand("diff -r " + exclude + ShellQuoted(a.string()) + " " + ShellQuoted(b.string()));
    EXPECT_EQ(diff.code, 0) << diff.output;
  }
};

TEST_F(BackUpAndDeployTest, BackUpCopiesTheProjectAfterItsQuestion) {
  {
    DialogScript dialogs;
    dialogs.Press(wxID_CANCEL);
    Run(kBrowserBackUp, dialogs);
    EXPECT_EQ(dialogs.m_Seen[0].message, "BackUp: 'Demo'?");
    EXPECT_EQ(dialogs.m_Seen[0].caption, "BackUp");
    EXPECT_TRUE(Made("Demo_BackUp_").empty());
  }
  DialogScript dialogs;
  // The question and then the report. The copy must match the project exactly.
  dialogs.Press(wxID_OK).Press(wxID_OK);
  const auto lines = Run(kBrowserBackUp, dialogs);
  const std::vector<fs::path> made = Made("Demo_BackUp_");
  ASSERT_EQ(made.size(), 1u);
  ExpectSameTree(Project(), made[0]);
  EXPECT_EQ(dialogs.m_Seen[1].message, "Project 'Demo' was sucesfully bckuped: ( at 'ResourceBrowser::OnBackUp')");
  EXPECT_TRUE(Has(lines, "Project 'Demo' was sucesfully bckuped: ( at 'ResourceBrowser::OnBackUp')"));
}

TEST_F(BackUpAndDeployTest, DeployAsksTwiceThenAssemblesTheChosenType) {
  // The first pass cancels the question; the second answers it and cancels the type list. Neither
  // may make a deployment folder.
  for (bool atChoice : {false, true}) {
    DialogScript dialogs;
    if (atChoice) dialogs.Press(wxID_OK);
    dialogs.Press(wxID_CANCEL);
    EXPECT_TRUE(Run(kBrowserDeploy, dialogs).empty());
    EXPECT_EQ(dialogs.m_Seen[0].message, "Deploy: 'Demo'?");
    EXPECT_EQ(dialogs.m_Seen[0].caption, "Deploying");
    if (atChoice) {
      EXPECT_EQ(dialogs.m_Seen[1].kind, "wxSingleChoiceDialog");
    }
    EXPECT_TRUE(Made("Demo_Deploy_").empty());
  }
  DialogScript dialogs;
  dialogs.Press(wxID_OK);
  // The list opens on entry 0 with an empty title; the script moves the selection to entry 2 and
  // answers OK.
  dialogs.Then([](wxDialog* dialog) {
    auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
    EXPECT_EQ(choice->GetSelection(), 0);
    EXPECT_EQ(ToNarrow(dialog->GetTitle()), "");
    choice->SetSelection(2);
    return static_cast<int>(wxID_OK);
  });
  dialogs.Press(wxID_OK);
  const auto lines = Run(kBrowserDeploy, dialogs);
  // Entry 2 deploys Windows_X86_Standalone_Editor. The folder's name starts with the project,
  // "Deploy" and that type.
  const std::vector<fs::path> made = Made("Demo_Deploy_Windows_X86_Standalone_Editor_");
  ASSERT_EQ(made.size(), 1u);
  // Log lines name the folder by the engine's relative path.
  const std::string t = "../../Projects/" + made[0].filename().string();
  // The exact log of one deployment, in order: the folders made, the build, the Documentation,
  // Editor and Engine folders, the Projects folder and the project, then the report, which the
  // third box also shows.
  const std::vector<std::string> expected = {
      "Deploying begins: Windows_X86_Standalone_Editor",
      "Deploying: CreatedNewFolder " + t,
      "Deploying: CreatedNewFolder " + t + "/Buildings",
      "Deploying: Copyed ../../Buildings/Windows_x86_Ed",
      "Deploying: Copyed ../../Documentation",
      "Deploying: Copyed ../../Editor",
      "Deploying: Copyed ../../Engine",
      "Deploying: CreatedNewFolder " + t + "/Projects",
      "Deploying: Copyed ../../Projects/Demo",
      "Project 'Demo' was sucesfully deployed: ( as 'Windows_X86_Standalone_Editor')",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(dialogs.m_Seen[2].message, expected.back());
  ExpectSameTree(Project(), made[0] / "Projects/Demo");
  ExpectSameTree(m_Root.Root() / "Editor", made[0] / "Editor");
  // The deployed player's settings name the project it was deployed with.
  ExpectSameTree(m_Root.Root() / "Buildings/Windows_x86_Ed", made[0] / "Buildings/Windows_x86_Ed", "Engine.initiation");
  // Engine.initiation is left out of the diff and checked on its own, since it must name the
  // deployed project.
  EXPECT_EQ(ReadText(made[0] / "Buildings/Windows_x86_Ed/Engine.initiation"), "str_current_project=Demo\n");
}

// The menu strip as a user works it: a real click on the menu's button, the
// item picked in the popup with the keyboard, and the dialog answered.
TEST_F(PackageCommandsTest, MenuStripItemsPickedByRealClicksReachTheFrame) {
  // Maximized so that the strip's buttons lie where real clicks reach them.
  m_Axon->Maximize();
  m_Axon->m_Manager.MaximizePane(m_Axon->m_Manager.GetPane("SkriLink"));
  m_Axon->m_Manager.Update();
  PumpEvents(200);
  {
    DialogScript dialogs;
    dialogs.EnterText("Picked").Press(wxID_OK);
    // Edit's first item, with the name prompt and the report answered, makes Temp/Picked.vpk.
    Logged([&] { PickFromMenuStrip(*m_Browser, 1, 0); });  // Edit, Add new package file
    EXPECT_TRUE(fs::is_regular_file(Temp() / "Picked.vpk"));
  }
  // Hidden first, so that picking View's second item has something to show.
  m_Browser->m_Manager.GetPane("ResourceFinder").Hide();
  m_Browser->m_Manager.Update();
  PickFromMenuStrip(*m_Browser, 2, 1);  // View, Resource Finder
  EXPECT_TRUE(m_Browser->m_Manager.GetPane("ResourceFinder").IsShown());
  DialogScript dialogs;
  dialogs.Press(wxID_CANCEL);
  // In File, counting from 0, come New, Import, a separator, Open, a separator, then BackUp at 5.
  PickFromMenuStrip(*m_Browser, 0, 5);  // File, BackUp (past two separators)
  ASSERT_EQ(dialogs.m_Seen.size(), 1u);
  EXPECT_EQ(dialogs.m_Seen[0].caption, "BackUp");
}

// A descriptor that is not well-formed is left out of the scan and named,
// with its package, in the box of File > New and of a bulk command.
TEST_F(PackageCommandsTest, ADescriptorNotWellFormedIsNamedInTheSummaryBox) {
  const std::string entry = "Bad.vpk.Bad.vpk.v_res";
  // One stored entry whose text closes a tag that is not the one open, so the descriptor is
  // well-formed in name only.
  m_Root.WriteFile(Temp() / "Bad.vpk", ZipOf({Stored(entry, "<r><a>v</b></r>")}));
  // The same line must end both the File > New box and the bulk command's report.
  const std::string named = "\n../../Projects/Demo/Temp/Bad.vpk: its descriptor '" + entry +
                            "' could not be read and was passed over: mismatched tag (line 1, column 10)";
  {
    DialogScript dialogs;
    dialogs.Press(wxID_OK);
    Run(kBrowserNewResource, dialogs);
    ASSERT_EQ(dialogs.m_Seen.size(), 1u);
    EXPECT_EQ(dialogs.m_Seen[0].message, "'New': what could not be read was passed over:" + named);
    // Hidden so the next command starts with the form closed.
    m_Engine->m_PackageForm->Show(false);
  }
  DialogScript dialogs;
  dialogs.Press(wxID_OK);
  Run(kBrowserGeneratePackagesUIDs, dialogs);
  ASSERT_EQ(dialogs.m_Seen.size(), 1u);
  EXPECT_EQ(
      dialogs.m_Seen[0].message,
      "'Generting Packages UIDs' operation: was successfully completed for every other package; passed over:" + named);
}

// A rename that leaves the package without a descriptor of its new name says
// so in its report.
TEST_F(PackageCommandsTest, RenameSaysWhichDescriptorItPassedOver) {
  // A valid zip with no entries, so it has no descriptor to rename.
  m_Root.WriteFile(Temp() / "Bare.vpk", EmptyZipBytes());
  Tree().RefreshPackages();
  ASSERT_TRUE(FindItem("Bare.vpk").IsOk());
  // Double-clicking sets the folder selection the rename needs.
  DoubleClick(FindItem("Bare.vpk"));
  DialogScript dialogs;
  dialogs.EnterText("Named").Press(wxID_OK);
  Run(kBrowserRenamePackageFile, dialogs);
  EXPECT_TRUE(fs::is_regular_file(Temp() / "Named.vpk"));
  ASSERT_EQ(dialogs.m_Seen.size(), 2u);
  // The rename goes through, and its report names Bare.vpk as passed over.
  EXPECT_EQ(dialogs.m_Seen[1].message,
            "'RenmePackageFile' operation: was successfully completed; passed over:\nBare.vpk: no descriptor found in "
            "or beside the package names it, so none was given its new name, and was passed over");
}

// A package that no reader can take whole, in the project's Temp folder:
// File > New, picked by real clicks, says which package and why, and the
// editor goes on with its unsaved edits. So does a command that fails with
// an exception of its own.
TEST_F(PackageCommandsTest, NewWithAHostilePackageSaysWhyAndKeepsTheEditorAndItsEdits) {
  const std::string entry = "Hostile.vpk.Hostile.vpk.v_res";
  // The entry states a size of 1 << 63, which the message prints as 9223372036854775808. The limit
  // it quotes is kDescriptorSizeLimit.
  ZipEntry hostile = Bomb(entry, 256, false);
  hostile.size = std::uint64_t{1} << 63;
  m_Root.WriteFile(Temp() / "Hostile.vpk", ZipOf({hostile}));
  // An unsaved node in the world flow, which must still be there after both failures.
  FlowBuilder(*m_Engine->m_FlowManager->m_WorldFlow).Node("9.unsaved", "Switch.vfn");
  m_Axon->Maximize();
  m_Axon->m_Manager.MaximizePane(m_Axon->m_Manager.GetPane("SkriLink"));
  m_Axon->m_Manager.Update();
  PumpEvents(200);
  {
    DialogScript dialogs;
    // File > New shows two boxes: first "Stream is no good!", then the summary naming Hostile.vpk.
    // The form still opens with the two readable packages.
    dialogs.Press(wxID_OK).Press(wxID_OK);
    Logged([&] { PickFromMenuStrip(*m_Browser, 0, 0); });  // File, New
    ASSERT_EQ(dialogs.m_Seen.size(), 2u);
    EXPECT_EQ(dialogs.m_Seen[0].message, "Stream is no good!");
    EXPECT_EQ(dialogs.m_Seen[1].message,
              "'New': what could not be read was passed over:\n../../Projects/Demo/Temp/Hostile.vpk: its descriptor '" +
                  entry + "' could not be read and was passed over: it states 9223372036854775808 bytes, larger than " +
                  std::to_string(kDescriptorSizeLimit) + " bytes");
    auto* form = dynamic_cast<PackageForm*>(m_Engine->m_PackageForm);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->IsShown());
    EXPECT_EQ(form->m_PackageChoice->GetCount(), 2u);  // Application.vpk and Pack.vpk
    form->Show(false);
  }
  // A handler bound with Bind runs before the frame's event-table handler, so File > New now
  // throws std::bad_alloc from inside the command.
  const auto fails = [](wxCommandEvent&) { throw std::bad_alloc(); };
  // The id is kBrowserNewResource, the one that File > New sends.
  m_Browser->Bind(wxEVT_MENU, fails, kBrowserNewResource);
  {
    DialogScript dialogs;
    dialogs.Press(wxID_OK);
    Logged([&] { PickFromMenuStrip(*m_Browser, 0, 0); });
    ASSERT_EQ(dialogs.m_Seen.size(), 1u);
    EXPECT_EQ(dialogs.m_Seen[0].message.rfind("The command was not completed: (std::bad_alloc", 0), 0u)
        << dialogs.m_Seen[0].message;
  }
  // Unbound with the same functor and id, so later events reach the frame's own handler again.
  m_Browser->Unbind(wxEVT_MENU, fails, kBrowserNewResource);
  EXPECT_TRUE(m_Axon->IsShown());
  // The main frame is still shown and the unsaved node is still there, so the editor went on after
  // the exception.
  EXPECT_NE(m_Engine->m_FlowManager->m_WorldFlow->FindNode("9.unsaved"), nullptr);
}

}  // namespace
