// The commands that ask the user to pick from a list, with the list dialog
// shown as it is (not answered through the hook) and answered by real keys:
// GTK lays it out for real, and a critical on the way ends the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <wx/uiaction.h>

#include "editor/ResourceBrowser.h"
#include "engine/ConfigurationManager.h"
#include "engine/Deployment.h"
#include "engine/MapManager.h"
#include "engine/ResourceManager.h"
#include "tests/support/Commands.h"
#include "tests/support/DialogScript.h"
#include "tests/support/EditorFixture.h"

namespace fs = std::filesystem;
using namespace Torvane_Labs;

namespace {

class ListDialogs;

struct ListDialogCase {
  const char* name;
  std::function<void(ListDialogs&)> command;
  int questionsBefore;  // OK/Cancel questions the command asks first, answered OK
  int messagesAfter;    // reports it shows after the choice
  std::string caption;  // the list dialog's title
  std::function<std::vector<std::string>(ListDialogs&)> offered;
  std::function<std::string(ListDialogs&)> done;  // which of the offered the command acted on
};

class ListDialogs : public EditorFixture, public testing::WithParamInterface<ListDialogCase> {
 public:
  using EditorFixture::Command;
  using EditorFixture::m_Engine;

  void SetUp() override {
    EditorFixture::SetUp();
    m_Root.WritePrebuiltBuilds();
    m_Root.WriteFile(m_Root.Root() / "Documentation/ReadMe.txt", "documentation");
    m_Root.WriteFile(m_Root.Root() / "Editor/ReadMe.txt", "editor");
    // Three projects: the list is as short as wx makes it, and the one
    // opened last is not the one the keys choose.
    MapManager& maps = *m_Engine->m_MapManager;
    const std::string log = Logged([&] {
      for (const char* name : {"Alpha", "Beta", "Gamma"}) ASSERT_TRUE(maps.CreateNewProject(name)) << name;
      ASSERT_TRUE(maps.OpenProject("Gamma"));
    });
    ASSERT_EQ(Project(), "Gamma") << log;
  }

  std::string Project() const { return m_Engine->m_ConfigurationManager->m_CurrentProject; }
  void BrowserCommand(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(m_Engine->m_ResourceBrowser);
    m_Engine->m_ResourceBrowser->ProcessWindowEvent(event);
  }
  // The deployment type of the one deployment folder made beside the projects.
  std::string DeployedType() {
    std::vector<std::string> types;
    for (const std::string& type : DeploymentTypes()) {
      for (const auto& entry : fs::directory_iterator(m_Root.Root() / "Projects")) {
        if (entry.path().filename().string().rfind("Gamma_Deploy_" + type + "_", 0) == 0) types.push_back(type);
      }
    }
    return types.size() == 1 ? types[0] : "(" + std::to_string(types.size()) + " deployments)";
  }
};

TEST_P(ListDialogs, TheShownListIsAnsweredByRealKeys) {
  const ListDialogCase& c = GetParam();
  const std::vector<std::string> offered = c.offered(*this);
  ASSERT_GE(offered.size(), 2u);
  DialogScript dialogs;
  for (int i = 0; i < c.questionsBefore; ++i) dialogs.Press(wxID_OK);
  dialogs.ShowThen([](wxDialog* dialog) {
    // No window manager gives the dialog the focus: the keys go where the
    // pointer is.
    wxUIActionSimulator input;
    input.MouseMove(dialog->GetScreenRect().GetPosition() + wxPoint(20, 10));
    input.Char(WXK_DOWN);
    input.Char(WXK_RETURN);
  });
  for (int i = 0; i < c.messagesAfter; ++i) dialogs.Press(wxID_OK);
  Logged([&] { c.command(*this); });
  EXPECT_EQ(dialogs.Pending(), 0u);
  ASSERT_GT(dialogs.m_Seen.size(), static_cast<size_t>(c.questionsBefore));
  const DialogScript::Seen& list = dialogs.m_Seen[c.questionsBefore];
  EXPECT_EQ(list.kind, "wxSingleChoiceDialog");
  EXPECT_EQ(list.caption, c.caption);
  EXPECT_EQ(c.done(*this), offered[1]) << "the first entry is selected, one key down is the second";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ListDialogs,
    testing::Values(ListDialogCase{"OpenProject", [](ListDialogs& t) { t.Command(kAxonOpenProject); }, 0, 0, "",
                                   [](ListDialogs& t) { return t.m_Engine->m_ResourceManager->ProjectFolderNames(); },
                                   [](ListDialogs& t) { return t.Project(); }},
                    ListDialogCase{"Deploy", [](ListDialogs& t) { t.BrowserCommand(kBrowserDeploy); }, 1, 1, "",
                                   [](ListDialogs&) { return DeploymentTypes(); },
                                   [](ListDialogs& t) { return t.DeployedType(); }}),
    [](const testing::TestParamInfo<ListDialogCase>& info) { return std::string(info.param.name); });

}  // namespace
