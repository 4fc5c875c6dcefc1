#pragma once
// A running engine core for the flow tests: a replaceable clock, scripted
// answers, and the log lines made since the last look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineRoot.h"
#include "engine/LogManager.h"
#include "engine/Platform.h"
#include "engine/RenderManager.h"
#include "engine/flow/FlowManager.h"
#include "engine/flow/FlowSchema.h"
#include "tests/support/FlowBuilder.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestRoot.h"

class FlowFixture : public testing::Test {
 protected:
  void SetUp() override {
    Platform::SetMillisecondClock([this] { return m_Now; });
    std::string console;
    m_Engine = m_Root.StartEngine({}, &console);
    m_Manager = m_Engine->m_FlowManager;
    m_Seen = m_Engine->m_LogManager->m_Count;
  }
  void TearDown() override {
    Platform::SetMillisecondClock(nullptr);
    Platform::SetProcessEndHandler(nullptr);
    RenderManager::SetBackgroundColourHook(nullptr);
  }

  // The messages logged since the last call, in order.
  std::vector<std::string> Logged() {
    std::vector<std::string> lines;
    LogManager& log = *m_Engine->m_LogManager;
    for (; m_Seen < log.m_Count; ++m_Seen) lines.push_back(log.m_Entries[m_Seen + 1]->m_Message);
    return lines;
  }

  double m_Now = 0.0;
  TestRoot m_Root;
  ScriptedPrompt m_Prompt;
  EngineRoot* m_Engine = nullptr;
  FlowManager* m_Manager = nullptr;
  FlowSchema m_Flow{"A"};
  FlowBuilder m_Build{m_Flow};
  int m_Seen = 0;
};
