#include "engine/scripts/WorldScript.h"

#include <memory>

#include "engine/Conversions.h"
#include "engine/Report.h"
#include "engine/VelmoranWorld.h"
#include "engine/scripts/XmlScript.h"

using Poco::XML::AutoPtr;
using Poco::XML::Document;
using Poco::XML::Element;

namespace {

const char* const kWorldRoot = "Velmoran_Game_Engine_-_VelmoranWorldXMLScript";
const char* const kSceneRoot = "Velmoran_Game_Engine_2-5-_VelmoranSceneXMLScript";
const char* const kEndMarker = "Script_Proportions-END";

}  // namespace

void WriteWorldProportions(Element* root, Document* document, VelmoranWorld* world) {
  AutoPtr<Element> proportions = document->createElement("proportions");
  AppendValue(proportions, document, "str_velmoran_world_title", world->m_Title);
  AppendValue(proportions, document, "str_velmoran_world_extension", world->m_Extension);
  AppendValue(proportions, document, "str_velmoran_world_script_file_name", world->m_ScriptFileName);
  AppendValue(proportions, document, "str_velmoran_world_uid", world->m_UID);
  root->appendChild(proportions);
}

bool WriteWorldScript(VelmoranWorld* world, std::string folder) {
  return WriteScriptFile(
      kWorldRoot, [world](Element* root, Document* document) { WriteWorldProportions(root, document, world); },
      folder, "Application." + world->m_Extension, "WriteWorldScript");
}

VelmoranWorld* ReadWorldScript(std::string text) {
  const auto elements = ParseScript(text, "world script", "ReadWorldScript");
  if (!elements) return nullptr;
  std::unique_ptr<VelmoranWorld> world;
  VisitElements(*elements, [&](const std::string& key, const std::string& value) {
    if (key == "str_velmoran_world_title") {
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
  return world.release();
}

void WriteSceneProportions(Element* root, Document* document, VelmoranScene* scene) {
  AutoPtr<Element> proportions = document->createElement("VelmoranScene_Proportions");
  AppendValue(proportions, document, "str_base_name", scene->m_BaseName);
  AppendValue(proportions, document, "str_file_name", scene->m_FileName);
  AppendValue(proportions, document, "str_file_extension", scene->m_Extension);
  AppendValue(proportions, document, "str_velmoran_scene_uid", scene->m_UID);
  AppendValue(proportions, document, "float_VelmoranScene_pos_x", FloatToText(scene->m_PosX));
  AppendValue(proportions, document, "float_VelmoranScene_pos_y", FloatToText(scene->m_PosY));
  AppendValue(proportions, document, "float_VelmoranScene_pos_z", FloatToText(scene->m_PosZ));
  AppendValue(proportions, document, "bool_enable_velmoran_scene", BoolToText(scene->m_Enabled));
  AppendValue(proportions, document, "str_velmoran_scene_flag", scene->m_Flag);
  AppendValue(proportions, document, "str_velmoran_scene_comment", scene->m_Comment);
  AppendValue(proportions, document, kEndMarker, kEndMarker);
  root->appendChild(proportions);
}

bool WriteSceneScript(VelmoranScene* scene, std::string folder) {
  return WriteScriptFile(
      kSceneRoot, [scene](Element* root, Document* document) { WriteSceneProportions(root, document, scene); },
      folder, scene->m_FileName, "WriteSceneScript");
}

VelmoranScene* ReadSceneScript(std::string text) {
  const auto elements = ParseScript(text, "scene script", "ReadSceneScript");
  if (!elements) return nullptr;
  std::unique_ptr<VelmoranScene> scene;
  VisitElements(*elements, [&](const std::string& key, const std::string& value) {
    if (key == "str_base_name") {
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
