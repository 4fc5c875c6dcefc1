// The editor's full-viewport view with each renderer, through real clicks and
// keys: the FULLSCREEN tool of a view, then Escape or the View menu.
#include <gtest/gtest.h>

#include <string>
#include <wx/aui/auibar.h>

#include "editor/Axon.h"
#include "tests/support/DialogScript.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/RealInput.h"
#include "tests/views/ViewTestSupport.h"
#include "viewports/AxonViewport.h"

#include <gtk/gtk.h>

using namespace Torvane_Labs;

namespace {

struct FullViewCase {
  const char* name;
  const char* renderer;
};

const char* const kSidePanes[] = {"AnimationTechnology", "inst_law_maker", "SkriLink", "m_Proportions",
                                  "inst_WorldTree", "m_toolbar24_name.c_str()", "m_toolbar_name.c_str()"};

void PrintTo(const FullViewCase& value, std::ostream* out) { *out << value.name; }
class FullView : public EditorFixture, public testing::WithParamInterface<FullViewCase> {
 protected:
  void SetUp() override {
    UseRenderer(m_Root, GetParam().renderer);
    EditorFixture::SetUp();
    m_Axon->SetSize(900, 700);
    PumpEvents(200);
  }

  AxonViewport* Perspective() const { return m_Axon->m_Viewports[2]; }

  // A real click on the FULLSCREEN tool of the perspective view's tool bar.
  void ClickFullScreen() {
    auto* bar = wxDynamicCast(Perspective()->m_Manager.GetPane("tb1").window, wxAuiToolBar);
    ASSERT_NE(bar, nullptr);
    const wxRect tool = bar->GetToolRect(5);
    ASSERT_FALSE(tool.IsEmpty());
    RealClick(bar, wxPoint(tool.x + tool.width / 2, tool.y + tool.height / 2));
    PumpEvents(100);
  }

  void ExpectFull() {
    for (const char* name : kSidePanes) EXPECT_FALSE(m_Axon->m_Manager.GetPane(name).IsShown()) << name;
    EXPECT_FALSE(Perspective()->m_Manager.GetPane("tb1").IsShown());
    EXPECT_FALSE(gtk_window_get_decorated(GTK_WINDOW(m_Axon->GetHandle())));
  }

  // The bars and the border are back.
  void ExpectBarsBack() {
    for (const char* name : {"m_toolbar24_name.c_str()", "m_toolbar_name.c_str()"}) {
      EXPECT_TRUE(m_Axon->m_Manager.GetPane(name).IsShown()) << name;
    }
    EXPECT_TRUE(Perspective()->m_Manager.GetPane("tb1").IsShown());
    EXPECT_TRUE(m_Axon->HasFlag(wxCAPTION));
    EXPECT_TRUE(gtk_window_get_decorated(GTK_WINDOW(m_Axon->GetHandle())));
  }
};

TEST_P(FullView, EscapeLeavesItWithoutAQuestion) {
  DialogScript noQuestion;  // an exit question would be an unscripted dialog
  ClickFullScreen();
  ExpectFull();
  RealKey(WXK_ESCAPE);
  PumpEvents(100);
  EXPECT_TRUE(noQuestion.m_Seen.empty());
  ExpectBarsBack();
  for (const char* name : kSidePanes) EXPECT_TRUE(m_Axon->m_Manager.GetPane(name).IsShown()) << name;
}

TEST_P(FullView, ViewMenuBringsThePaneWithTheBarsAndTheBorder) {
  DialogScript noDialogs;
  ClickFullScreen();
  ExpectFull();
  Command(kAxonShowWorldExplorer);
  PumpEvents(50);
  EXPECT_TRUE(m_Axon->m_Manager.GetPane("inst_WorldTree").IsShown());
  EXPECT_FALSE(m_Axon->m_Manager.GetPane("m_Proportions").IsShown());
  ExpectBarsBack();
  // Outside the full view Escape is the view's own key again: the canvas of
  // the OpenGL views asks to end the program.
  if (std::string(GetParam().renderer) == "wxOpenGL") {
    noDialogs.Press(wxID_CANCEL);
    Perspective()->RenderView()->SetFocus();
    RealKey(WXK_ESCAPE);
    ASSERT_EQ(noDialogs.m_Seen.size(), 1u);
    EXPECT_EQ(noDialogs.m_Seen[0].caption, "Exit");
  }
}

const FullViewCase kCases[] = {{"OpenGL", "wxOpenGL"}, {"Ogre", "Ogre1"}, {"Text", "wxTextCtrl"}};
INSTANTIATE_TEST_SUITE_P(Renderers, FullView, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FullViewCase>& info) { return info.param.name; });

}  // namespace
