#pragma once
// The world script (".v_world") and the scene script (".v_scene").
#include <string>

class ScriptWriter;
class VelmoranWorld;
class VelmoranScene;

// Writes folder + "\" + "Application." + the world's extension, replacing
// it. False, with a report, when that is no plain file name or the file
// cannot be written.
bool WriteWorldScript(VelmoranWorld* world, std::string folder);
void WriteWorldProportions(ScriptWriter& script, VelmoranWorld* world);
// A new world (owned by the caller) begun at the script's title key; the
// keys before it are passed over. Null, with a report, for text that is no
// well-formed XML or holds no title key.
VelmoranWorld* ReadWorldScript(std::string text);

// Writes folder + "\" + the scene's file name, replacing it; false, with a
// report, when the file name is no plain name or the file cannot be written.
bool WriteSceneScript(VelmoranScene* scene, std::string folder);
void WriteSceneProportions(ScriptWriter& script, VelmoranScene* scene);
// A new scene begun at the script's base name key; its flag stays "NULL"
// whatever the script says. Null, with a report, as for the world.
VelmoranScene* ReadSceneScript(std::string text);
