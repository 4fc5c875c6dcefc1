/*
 * Advances the simulation one step per Tick, but only while it runs and is not paused: flows
 * update first, then animation, then the time since construction is recorded. CompileFlowGraph
 * relinks all flows, with log lines around it.
 */
#include "engine/EngineClock.h"

#include "engine/AnimationTechnologyManager.h"
#include "engine/EngineRoot.h"
#include "engine/LogManager.h"
#include "engine/Platform.h"
#include "engine/flow/FlowManager.h"

EngineClock::EngineClock() : m_Start(Platform::MonotonicMilliseconds()) {}

void EngineClock::Tick() {
  // Only the exact value 1 counts as running, and any nonzero pause value skips the whole tick.
  if (m_Running != 1 || m_Paused != 0) return;
  g_EngineRoot->m_FlowManager->Update(1.0);
  if (m_Running != 1) return;  // a flow ended the simulation: nothing more of this tick runs
  g_EngineRoot->m_AnimationTechnologyManager->Update(0.0);
  m_Elapsed = Platform::MonotonicMilliseconds() - m_Start;
}

void EngineClock::CompileFlowGraph() {
  LogManager* log = g_EngineRoot->m_LogManager;
  log->Log("The engine: compilation was started", false);
  g_EngineRoot->m_FlowManager->LinkAll();
  log->Log("FlowGraph: recompilled", false);
  log->Log("The engine compilation was successfully ended", false);
}
