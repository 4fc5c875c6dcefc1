#pragma once
// The engine's root object: start-up, and the one place from which every part
// of the program reaches the managers and the top-level frames.
#include <string>

struct EngineClock;
class LogManager;
class ConfigurationManager;
class RenderManager;
class ResourceManager;
class MapManager;
class FlowManager;
class AnimationTechnologyManager;
class SoundManager;
class wxFrame;

namespace Torvane_Labs {
class Axon;
class SceneSaverForm;
class ResourceBrowser;
class LawMaker;
class AnimationTechnologyEditorForm;
class Game;
}  // namespace Torvane_Labs

class EngineRoot {
 public:
  // Runs the whole start-up; in "-editor" and "-game" returns only after the
  // toolkit's event loop has ended.
  EngineRoot(int argc, char** argv);
  void Init(int argc, char** argv);

  // The windowed start-ups live in the GUI libraries; the program entry
  // installs them before it creates the root, so that the engine links no
  // GUI code.
  using ModeStartUp = void (*)(EngineRoot& root, int argc, char** argv);
  static void SetModeStartUps(ModeStartUp editor, ModeStartUp game);
  // Starts the toolkit so that a start-up failure can be shown in a box;
  // false when it cannot start (it has said why on standard error).
  using MessageWindows = bool (*)(int argc, char** argv);
  static void SetMessageWindows(MessageWindows start);

  // Ends a start-up that a library refused (the file system most of all):
  // the text goes to the log and to standard error, and in "-editor" and
  // "-game" into a box, then the process ends with kStartUpFailed.
  void FailStart(const std::string& text, int argc, char** argv);
  static constexpr int kStartUpFailed = 4;

  EngineClock* m_Clock = nullptr;
  Torvane_Labs::Axon* m_Axon = nullptr;
  Torvane_Labs::SceneSaverForm* m_SceneSaverForm = nullptr;
  Torvane_Labs::ResourceBrowser* m_ResourceBrowser = nullptr;
  wxFrame* m_ImporterFrame = nullptr;
  wxFrame* m_PackageForm = nullptr;
  Torvane_Labs::LawMaker* m_LawMaker = nullptr;
  Torvane_Labs::AnimationTechnologyEditorForm* m_AnimationTechnologyEditorForm = nullptr;
  RenderManager* m_RenderManager = nullptr;
  LogManager* m_LogManager = nullptr;
  ConfigurationManager* m_ConfigurationManager = nullptr;
  ResourceManager* m_ResourceManager = nullptr;
  MapManager* m_MapManager = nullptr;
  FlowManager* m_FlowManager = nullptr;
  AnimationTechnologyManager* m_AnimationTechnologyManager = nullptr;
  SoundManager* m_SoundManager = nullptr;
  Torvane_Labs::Game* m_Game = nullptr;
  std::string m_RunMode;

 private:
  // Steps 3 to 10 of start-up: the managers after the log, each logged.
  void CreateManagers();
};

extern EngineRoot* g_EngineRoot;
