// The message boxes the log shows carry their caption as the window's title.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "engine/EngineRoot.h"
#include "engine/LogManager.h"
#include "tests/support/DialogScript.h"
#include "tests/support/TestRoot.h"
#include "tests/views/ScreenGrab.h"

namespace {

// Shows a box through `show` and returns the titles of the dialogs on the
// screen while it is up, read from inside its modal loop; the box is then
// closed with Return over it, as a user would.
std::vector<std::string> TitlesWhileShown(const std::function<void()>& show) {
  std::vector<std::string> titles;
  int polls = 0;
  wxTimer poll;
  poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    const std::vector<ShownDialog> shown = ShownDialogs();
    const bool titled = !shown.empty() && !shown.front().title.empty();
    if (shown.empty() || (!titled && ++polls < 40)) return;
    poll.Stop();
    titles.clear();
    for (const ShownDialog& dialog : shown) titles.push_back(dialog.title);
    wxUIActionSimulator input;
    input.MouseMove(shown.front().centreX, shown.front().centreY);
    input.Char(WXK_RETURN);
  });
  poll.Start(50);
  // The program's boxes show over its frame, and the input simulator reads
  // the screen's scale from the top window: alone, the box would be that
  // window before GTK made its widget.
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Behind the box");
  frame->Show();
  DialogScript letItShow;  // the box is answered by the poll above, from the screen
  letItShow.Then([](wxDialog*) { return static_cast<int>(wxID_NONE); });
  show();
  poll.Stop();
  frame->Destroy();
  return titles;
}

TEST(MessageBox, LogShowsItsTextUnderTheCaptionMessage) {
  TestRoot root;
  std::string console;
  EngineRoot* engine = root.StartEngine({}, &console);
  testing::internal::CaptureStdout();
  const std::vector<std::string> titles = TitlesWhileShown([&] { engine->m_LogManager->Log("Saved", true); });
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(titles, std::vector<std::string>{"Message"});
}

}  // namespace
