// The splash screens are seen while start-up still builds the frames, before
// the toolkit's loop runs: their picture must be on the screen by then.
#include <gtest/gtest.h>

#include <vector>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/splash.h>

#include "editor/Splash.h"
#include "tests/support/DialogScript.h"
#include "tests/support/TestRoot.h"
#include "tests/views/ScreenGrab.h"

namespace {

std::string RedJpeg() {
  wxInitAllImageHandlers();
  wxImage image(200, 100);
  image.SetRGB(wxRect(0, 0, 200, 100), 200, 40, 40);
  wxMemoryOutputStream out;
  image.SaveFile(out, wxBITMAP_TYPE_JPEG);
  std::string bytes(out.GetLength(), '\0');
  out.CopyTo(bytes.data(), bytes.size());
  return bytes;
}

TEST(Splash, PictureIsOnTheScreenBeforeTheLoopRuns) {
  DialogScript noDialogs;
  TestRoot root;
  const std::string red = RedJpeg();
  root.WriteFile(root.Root() / "Engine/Editor/Resources/Splash/EditorSplash.jpg", red);
  root.WriteFile(root.Root() / "Engine/Editor/Resources/Splash/GameSplash.jpg", red);
  for (auto show : {&ShowEditorSplash, &ShowGameSplash}) {
    show();
    wxSplashScreen* splash = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
      if (auto* s = wxDynamicCast(window, wxSplashScreen)) splash = s;
    }
    ASSERT_NE(splash, nullptr);
    // Centred on the screen: its middle is the screen's middle.
    const wxRect area = splash->GetScreenRect();
    std::vector<unsigned> pixels;
    ASSERT_TRUE(GrabScreen(area.x + area.width / 2, area.y + area.height / 2, 1, 1, pixels));
    const unsigned colour = pixels.at(0);
    EXPECT_NEAR(static_cast<int>(colour >> 16 & 0xFF), 200, 16) << std::hex << colour;
    EXPECT_NEAR(static_cast<int>(colour >> 8 & 0xFF), 40, 16) << std::hex << colour;
    splash->Destroy();
    wxTheApp->ProcessIdle();
  }
}

}  // namespace
