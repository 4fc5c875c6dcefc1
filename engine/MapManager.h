#pragma once
// The current project's world and its scenes (maps), and the project
// operations: create, open, save and clear a project, load its world at
// start-up, create, open and save a map.
//
// Every operation returns whether it did its work. Those that change a
// package stage their files (PackageStaging.h); a failure halfway leaves the
// package as it was, is reported through the log with a message box, and
// leaves nothing in the staging folder.
#include <cstdint>
#include <map>
#include <set>
#include <string>

class VelmoranWorld;
class VelmoranScene;
class FlowSchema;

class MapManager {
 public:
  // Makes the project folder with its package "Application/Application.vpk".
  // Nothing of the new project is in memory until it is opened: a project
  // that then cannot be opened leaves the open one as it was. Refuses, with a
  // report, a name that is no plain folder name or whose folder exists.
  bool CreateNewProject(std::string name);
  // Makes the project current with its world and its world flow, once both
  // were read; false, changing nothing, when they could not be. Of another
  // project open before, nothing stays: its scenes and all its flows are let
  // go, so none of them runs, is listed or is saved in this one. Refuses,
  // with a report, a name that a new project could not have (NameRefusal).
  // A package without its world flow entry opens with an empty world flow
  // and one report naming the entry.
  bool OpenProject(std::string name);
  // Stores the world and the world flow into the current project's package.
  bool SaveProject();
  // After the user's OK, replaces the project package by one holding only a
  // fresh world and world flow, lets the project's scenes go with their
  // flows, then opens the project again. `losses` stands in front of the
  // question: what the caller knows the clearing drops unsaved.
  bool ClearProjectScripts(std::string losses = std::string());
  // The current project's world and world flow (start-up); nothing is read
  // again when they are open already.
  bool LoadProjectWorld();
  // A new scene of the open world with its flow, which becomes current.
  bool CreateNewMap(std::string name);
  // A scene and its flow read from their scripts.
  bool OpenMap(std::string sceneScript, std::string flowScript);
  // Stores the current map and its flow into the package, with their
  // descriptors and previews.
  bool SaveMap(std::string sceneName, std::string packagePath);
  // Keeps the scene under its file name; a name already kept keeps its scene.
  void AddScene(VelmoranScene* scene);

  std::map<std::string, VelmoranScene*> m_Scenes;
  std::map<std::string, VelmoranScene*>::iterator m_SceneIterator;
  VelmoranWorld* m_World = nullptr;
  VelmoranScene* m_CurrentMap = nullptr;
  // The file names of the open project's scenes created in this run and not
  // saved since: they live only in memory until Save Scene.
  std::set<std::string> m_UnsavedScenes;
  std::uint8_t m_Unused = 0;
  std::int32_t m_MapCount = 0;

 private:
  // Reads the project's world and world flow and makes them the open ones.
  bool LoadProject(const std::string& project, const std::string& where);
  // The project open so far is left: its scenes, the current map and every
  // flow are let go.
  void LetProjectGo();
};
