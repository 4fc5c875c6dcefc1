/*
 * Builds the engine's root object. The constructor publishes itself in g_EngineRoot and takes the
 * run mode from a single argument. Init then creates the clock, the log and the other managers in
 * a fixed order, and hands over to the windowed start-up installed for that mode. The start-ups
 * and the message-box starter are plain function pointers that the static setters store before
 * construction. A failure while managers are created goes through FailStart, which ends the
 * process with kStartUpFailed.
 */
#include "engine/EngineRoot.h"

#include <csignal>
#include <iostream>

#include "engine/AnimationTechnologyManager.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineClock.h"
#include "engine/LogManager.h"
#include "engine/MapManager.h"
#include "engine/Platform.h"
#include "engine/RenderManager.h"
#include "engine/ResourceManager.h"
#include "engine/SoundManager.h"
#include "engine/UserPrompt.h"
#include "engine/flow/FlowManager.h"

// Set before Init runs, so managers created during start-up can already reach the root through it;
// cleared again when construction throws.
EngineRoot* g_EngineRoot = nullptr;

namespace {
EngineRoot::ModeStartUp g_EditorStartUp = nullptr;
EngineRoot::ModeStartUp g_GameStartUp = nullptr;
EngineRoot::MessageWindows g_MessageWindows = nullptr;
}  // namespace

void EngineRoot::SetModeStartUps(ModeStartUp editor, ModeStartUp game) {
  g_EditorStartUp = editor;
  g_GameStartUp = game;
}

void EngineRoot::SetMessageWindows(MessageWindows start) { g_MessageWindows = start; }

void EngineRoot::FailStart(const std::string& text, int argc, char** argv) {
  const std::string line = "Velmoran Game Engine could not start: " + text;
  if (m_LogManager) m_LogManager->Log(line, false);
  std::cerr << line << std::endl;
  // Only the windowed modes try to open a box; the text has already gone to standard error in
  // every mode.
  const bool windowed = m_RunMode == "-editor" || m_RunMode == "-game";
  if (windowed && g_MessageWindows && g_MessageWindows(argc, argv)) {
    CurrentUserPrompt().ShowMessage(line, "Message");
  }
  Platform::EndProcess(kStartUpFailed);
}

EngineRoot::EngineRoot(int argc, char** argv) {
  g_EngineRoot = this;
  try {
    m_RunMode = "-1";
    // Any argument count other than 2 leaves the mode "-1", so Init creates the managers and then
    // returns without windows.
    if (argc == 2) m_RunMode = argv[1];
    Init(argc, argv);
  } catch (...) {
    g_EngineRoot = nullptr;
    throw;
  }
}

void EngineRoot::Init(int argc, char** argv) {
  // A write past the file-size limit then fails with "File too large" and
  // the save is refused with that cause, as for a full disk, instead of the
  // process being ended with the user's unsaved work.
  std::signal(SIGXFSZ, SIG_IGN);
  m_Clock = new EngineClock();

  // The log must exist before CreateManagers, which logs each manager it makes, and before
  // FailStart, which logs through it.
  m_LogManager = new LogManager();
  m_LogManager->Log("Velmoran Game Engine: starting", false);
  m_LogManager->Log("The engine managers: initialization", false);
  m_LogManager->Log("LogManager: working", false);

  // A manager that meets a folder it cannot use (the staging folder most of
  // all) throws; the user learns which folder and why, instead of an abort.
  try {
    CreateManagers();
  } catch (const std::exception& failure) {
    FailStart(failure.what(), argc, argv);
    return;
  }

  m_LogManager->Log("Velmoran Game Engine: working", false);

  ModeStartUp startUp = nullptr;
  if (m_RunMode == "-editor") {
    startUp = g_EditorStartUp;
  } else if (m_RunMode == "-game") {
    startUp = g_GameStartUp;
  } else {
    // Any other mode, the default "-1" among them, ends start-up here with all managers made and
    // no windows.
    return;
  }
  // The mode needs windows but no start-up was installed; this exits with code 2, not
  // kStartUpFailed.
  if (!startUp) {
    std::cerr << "Velmoran: this build has no windows; \"" << m_RunMode << "\" cannot start" << std::endl;
    Platform::EndProcess(2);
    return;
  }
  startUp(*this, argc, argv);
}

void EngineRoot::CreateManagers() {
  m_ConfigurationManager = new ConfigurationManager();
  m_ConfigurationManager->m_RunMode = m_RunMode;
  m_LogManager->Log("ConfigurationManager: working", false);

  m_RenderManager = new RenderManager();
  m_LogManager->Log("RenderManager: working", false);

  m_ResourceManager = new ResourceManager();
  m_LogManager->Log("ResourceManager: working", false);

  m_MapManager = new MapManager();
  m_LogManager->Log("MapManager: working", false);

  m_FlowManager = new FlowManager();
  m_LogManager->Log("FlowManager: working", false);

  m_AnimationTechnologyManager = new AnimationTechnologyManager();
  m_LogManager->Log("AnimationTechnologyManager: working", false);

  m_SoundManager = new SoundManager();
  m_LogManager->Log("SoundManager: working", false);

  m_LogManager->Log("VelmoranWorld: was successfully loaded", false);
  m_LogManager->Log("The engine managers was successfully initialized", false);
}
