#pragma once
// The editor as start-up builds it, in a throw-away root: the main frame with
// its tool frames docked and the scene saver, over a real engine.
#include <gtest/gtest.h>

#include <string>
#include <wx/event.h>

#include "editor/Axon.h"
#include "editor/SceneSaverForm.h"
#include "editor/ToolFrames.h"
#include "engine/EngineRoot.h"
#include "tests/support/GuiUtil.h"
#include "tests/support/TestRoot.h"

class EditorFixture : public testing::Test {
 protected:
  void SetUp() override {
    std::string console;
    m_Engine = m_Root.StartEngine({}, &console);
    using namespace Torvane_Labs;
    testing::internal::CaptureStdout();
    m_Axon = new Axon(nullptr, 20, "Axon", wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    m_Engine->m_Axon = m_Axon;
    m_Engine->m_SceneSaverForm =
        new SceneSaverForm(nullptr, 201, "SceneSaver", wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    m_Engine->m_ResourceBrowser =
        new ResourceBrowser(nullptr, 401, "SkriLink", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE);
    m_Engine->m_LawMaker = new LawMaker(nullptr, 50, "LawMaker", wxDefaultPosition, wxDefaultSize, 0);
    m_Engine->m_AnimationTechnologyEditorForm =
        new AnimationTechnologyEditorForm(nullptr, 60, "AnimationTechnology", wxDefaultPosition, wxDefaultSize, 0);
    m_Axon->DockToolFrames();
    m_Axon->Show();
    PumpEvents(20);
    m_StartLog = testing::internal::GetCapturedStdout();
  }
  void TearDown() override {
    m_Axon->m_Timer->Stop();
    m_Engine->m_SceneSaverForm->Destroy();
    m_Axon->Destroy();
    PumpEvents(20);
  }

  // A menu or tool command, as the menu bar sends it.
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(m_Axon);
    m_Axon->ProcessWindowEvent(event);
  }

  // The log lines made while `action` runs.
  template <typename Action>
  std::string Logged(Action action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
  }

  TestRoot m_Root;
  EngineRoot* m_Engine = nullptr;
  Torvane_Labs::Axon* m_Axon = nullptr;
  std::string m_StartLog;
};
