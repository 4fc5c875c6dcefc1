#pragma once
class EngineRoot;

// The editor's and the player's start-ups, run by the engine root after the
// managers exist; each returns when the toolkit's event loop ends.
void EditorStartUp(EngineRoot& root, int argc, char** argv);
void GameStartUp(EngineRoot& root, int argc, char** argv);
