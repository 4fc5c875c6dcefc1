/*
 * Writes and reads the world and scene scripts. Each writer hands WriteScriptFile a lambda that
 * fills a ScriptWriter with one group of key/value elements under its root. Each reader parses the
 * text with ParseScript and walks the elements in document order. It creates the object only at
 * its starting key (title or base name) and fills it from the keys that follow. The caller owns
 * the returned pointer, which is null, with a report, when parsing fails or the starting key never
 * appears.
 */
#include "engine/scripts/WorldScript.h"

#include <memory>

#include "engine/Conversions.h"
#include "engine/Report.h"
#include "engine/VelmoranWorld.h"
#include "engine/scripts/XmlScript.h"

namespace {

// Root names are written but never checked on reading; the readers match keys only.
const char* const kWorldRoot = "Velmoran_Game_Engine_-_VelmoranWorldXMLScript";
const char* const kSceneRoot = "Velmoran_Game_Engine_2-5-_VelmoranSceneXMLScript";
// Written as both key and value; ReadSceneScript has no branch for it, so reading passes it over.
const char* const kEndMarker = "Script_Proportions-END";

}  // namespace

void WriteWorldProportions(ScriptWriter& script, VelmoranWorld* world) {
  script.Open("proportions");
  script.Value("str_velmoran_world_title", world->m_Title);
  script.Value("str_velmoran_world_extension", world->m_Extension);
  script.Value("str_velmoran_world_script_file_name", world->m_ScriptFileName);
  script.Value("str_velmoran_world_uid", world->m_UID);
  script.Close();
}

bool WriteWorldScript(VelmoranWorld* world, std::string folder) {
  // The file name comes from the extension alone, so a world with extension "v_world" is written
  // as folder\Application.v_world.
  return WriteScriptFile(
      kWorldRoot, [world](ScriptWriter& script) { WriteWorldProportions(script, world); }, folder,
      "Application." + world->m_Extension, "WriteWorldScript");
}

VelmoranWorld* ReadWorldScript(std::string text) {
  const auto elements = ParseScript(std::move(text), "world script", "ReadWorldScript");
  if (!elements) return nullptr;
  std::unique_ptr<VelmoranWorld> world;
  VisitElements(*elements, [&](std::string_view key, std::string_view value) {
    if (key == "str_velmoran_world_title") {
      // A second title key starts a fresh world and drops the first, so the last title and the
      // keys after it win.
      world = std::make_unique<VelmoranWorld>();
      world->m_Title = value;
    } else if (!world) {
      // Keys before the title have no world to go into.
    } else if (key == "str_velmoran_world_extension") {
      world->m_Extension = value;
    } else if (key == "str_velmoran_world_script_file_name") {
      world->m_ScriptFileName = value;
    } else if (key == "str_velmoran_world_uid") {
      world->m_UID = value;
    }
  });
  if (!world) Report("The world script holds no world: (at 'ReadWorldScript')", false);
  // Releasing an empty pointer yields null, which is the failure result.
  return world.release();
}

void WriteSceneProportions(ScriptWriter& script, VelmoranScene* scene) {
  script.Open("VelmoranScene_Proportions");
  script.Value("str_base_name", scene->m_BaseName);
  script.Value("str_file_name", scene->m_FileName);
  script.Value("str_file_extension", scene->m_Extension);
  script.Value("str_velmoran_scene_uid", scene->m_UID);
  // Positions and the enabled flag go out as text and come back through TextToFloat and TextToBool
  // in ReadSceneScript.
  script.Value("float_VelmoranScene_pos_x", FloatToText(scene->m_PosX));
  script.Value("float_VelmoranScene_pos_y", FloatToText(scene->m_PosY));
  script.Value("float_VelmoranScene_pos_z", FloatToText(scene->m_PosZ));
  script.Value("bool_enable_velmoran_scene", BoolToText(scene->m_Enabled));
  script.Value("str_velmoran_scene_flag", scene->m_Flag);
  script.Value("str_velmoran_scene_comment", scene->m_Comment);
  script.Value(kEndMarker, kEndMarker);
  script.Close();
}

bool WriteSceneScript(VelmoranScene* scene, std::string folder) {
  return WriteScriptFile(
      kSceneRoot, [scene](ScriptWriter& script) { WriteSceneProportions(script, scene); }, folder, scene->m_FileName,
      "WriteSceneScript");
}

VelmoranScene* ReadSceneScript(std::string text) {
  const auto elements = ParseScript(std::move(text), "scene script", "ReadSceneScript");
  if (!elements) return nullptr;
  std::unique_ptr<VelmoranScene> scene;
  VisitElements(*elements, [&](std::string_view key, std::string_view value) {
    if (key == "str_base_name") {
      // As with the world title, a repeated base name key replaces the scene built so far.
      scene = std::make_unique<VelmoranScene>();
      scene->m_BaseName = value;
    } else if (!scene) {
      // Keys before the base name have no scene to go into.
    } else if (key == "str_file_name") {
      scene->m_FileName = value;
    } else if (key == "str_file_extension") {
      scene->m_Extension = value;
    } else if (key == "str_velmoran_scene_uid") {
      scene->m_UID = value;
    } else if (key == "str_velmoran_scene_comment") {
      scene->m_Comment = value;
    } else if (key == "float_VelmoranScene_pos_x") {
      // After the base name, keys may come in any order; unknown keys are ignored.
      scene->m_PosX = TextToFloat(value);
    } else if (key == "float_VelmoranScene_pos_y") {
      scene->m_PosY = TextToFloat(value);
    } else if (key == "float_VelmoranScene_pos_z") {
      scene->m_PosZ = TextToFloat(value);
    } else if (key == "bool_enable_velmoran_scene") {
      scene->m_Enabled = TextToBool(value);
    }
    // The flag is not read back: a scene read from a script keeps "NULL".
  });
  if (!scene) Report("The scene script holds no scene: (at 'ReadSceneScript')", false);
  return scene.release();
}
