// The background colour a game's flow sets, on the game window's picture: from
// OnEXE (before the window is on screen) and from OnUpdate (while it runs).
#include <gtest/gtest.h>

#include <string>
#include <wx/richtext/richtextctrl.h>

#include "editor/Game.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineClock.h"
#include "engine/EngineRoot.h"
#include "engine/flow/FlowManager.h"
#include "engine/flow/FlowSchema.h"
#include "tests/support/DialogScript.h"
#include "tests/support/FlowBuilder.h"
#include "tests/support/GuiUtil.h"
#include "tests/views/ViewTestSupport.h"
#include "viewports/GameViewport.h"
#include "viewports/OpenGLCanvas.h"
#include "wxOgre/control.h"

using namespace Torvane_Labs;

namespace {

struct ColourCase {
  const char* name;
  const char* renderer;
  const char* event;
  float value;  // the red of the colour in the renderer's own range
};

bool NearRed(unsigned p) { return (p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) < 40 && (p & 0xFF) < 40; }

void PrintTo(const ColourCase& value, std::ostream* out) { *out << value.name; }
class GameBackground : public testing::TestWithParam<ColourCase> {
 protected:
  void SetUp() override {
    UseRenderer(m_Root, GetParam().renderer);
    std::string console;
    m_Engine = m_Root.StartEngine({}, &console);
    m_Engine->m_RunMode = "-game";
    m_Engine->m_ConfigurationManager->m_RunMode = "-game";
  }
  void TearDown() override {
    if (m_Game) {
      m_Game->m_Timer->Stop();
      m_Game->Destroy();
    }
    PumpEvents(20);
  }

  TestRoot m_Root;
  EngineRoot* m_Engine = nullptr;
  Game* m_Game = nullptr;
};

// As the game starts: the frame made hidden, the flows compiled and running,
// OnEXE raised, the frame shown, then the game loop's ticks.
TEST_P(GameBackground, ShowsOnTheGameView) {
  DialogScript noDialogs;
  const ColourCase& c = GetParam();
  m_Game = new Game(nullptr, 30, "Velmoran Game Engine 2.5- Game", wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_FRAME_STYLE);
  m_Engine->m_Game = m_Game;
  FlowSchema* flow = m_Engine->m_FlowManager->CreateFlow("Application.vpk.Application.v_world");
  FlowBuilder build(*flow);
  FlowNode* event = build.Node("event", c.event);
  FlowNode* colour = build.Node("colour", "Function.vfn");
  colour->float_value_1 = 1001;
  FlowNode* values = build.Variable("values");
  values->float_value_3 = c.value;
  values->float_value_6 = c.value;
  build.Connect("c1", event, 0, colour, 0);
  build.Connect("c2", colour, 3, values, 0);
  testing::internal::CaptureStdout();
  m_Engine->m_Clock->CompileFlowGraph();
  testing::internal::GetCapturedStdout();
  m_Engine->m_Clock->m_Running = 1;
  m_Engine->m_FlowManager->m_Running = 1;
  m_Engine->m_FlowManager->DispatchEvent("OnEXE.vfn");
  m_Game->Show();
  // One tick of the game loop once the window is on screen: the text view
  // would be filled again on every tick otherwise.
  m_Game->m_Timer->Stop();
  PumpEvents(100);
  wxTimerEvent tick(*m_Game->m_Timer);
  m_Game->ProcessWindowEvent(tick);
  m_Game->m_Timer->Stop();

  GameViewport* view = m_Game->m_GameViewport;
  wxWindow* shown = view->m_GLCanvas ? static_cast<wxWindow*>(view->m_GLCanvas)
                    : view->m_OgreControl ? static_cast<wxWindow*>(view->m_OgreControl)
                                          : static_cast<wxWindow*>(view->m_TextView);
  ASSERT_NE(shown, nullptr);
  // The text view writes its characters in the colour; the others clear to it.
  const bool text = view->m_TextView != nullptr;
  auto coloured = [text](const ScreenShot& s) {
    if (!text) return NearRed(s.At(s.width / 2, s.height / 2));
    for (unsigned p : s.pixels) {
      if (NearRed(p)) return true;
    }
    return false;
  };
  const ScreenShot shot = GrabWindowUntil(shown, coloured);
  ASSERT_GT(shot.width, 0);
  EXPECT_TRUE(coloured(shot)) << "centre " << std::hex << shot.At(shot.width / 2, shot.height / 2);
}

const ColourCase kCases[] = {
    {"OpenGLOnEXE", "wxOpenGL", "OnEXE.vfn", 255.9f},   {"OpenGLOnUpdate", "wxOpenGL", "OnUpdate.vfn", 255.9f},
    {"OgreOnEXE", "Ogre1", "OnEXE.vfn", 1.0f},          {"OgreOnUpdate", "Ogre1", "OnUpdate.vfn", 1.0f},
    {"TextOnEXE", "wxTextCtrl", "OnEXE.vfn", 255.0f},   {"TextOnUpdate", "wxTextCtrl", "OnUpdate.vfn", 255.0f},
};
INSTANTIATE_TEST_SUITE_P(Renderers, GameBackground, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ColourCase>& info) { return info.param.name; });

}  // namespace
