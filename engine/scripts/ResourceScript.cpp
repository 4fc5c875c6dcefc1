/*
 * Writes a resource descriptor as an XML script and reads one back. A single table of keys paired
 * with ResourceInfo member pointers drives both directions, so the key names and their order
 * always match. Writing puts every field under one "Script_Proportions" element and ends it with a
 * marker. Loading refuses files over the descriptor limit, reads the raw bytes and hands them to
 * ParseScript. The parsed elements are then walked, and each known key is copied into its field.
 */
#include "engine/scripts/ResourceScript.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "engine/FileUtility.h"
#include "engine/Report.h"
#include "engine/ResourceInfo.h"
#include "engine/scripts/XmlScript.h"

namespace {

// Written as both key and value after the fields. The reader passes over it because it is not in
// the key table.
const char* const kEndMarker = "Script_Proportions-END";

// The seventeen keys with their fields, in the order the script writes them.
struct ResourceKey {
  const char* key;
  // A pointer to a member, so one table serves both the writer's read (info->*field) and the
  // reader's assignment.
  std::string ResourceInfo::*field;
};

// The first entry's key is the one that begins a new descriptor when reading: reordering the table
// changes where a descriptor starts.
const ResourceKey kResourceKeys[] = {
    {"str_resource_info_file_name", &ResourceInfo::m_FileName},
    {"str_resource_info_base_name", &ResourceInfo::m_BaseName},
    {"str_resource_info_old_base_name", &ResourceInfo::m_OldBaseName},
    {"str_resource_info_extension", &ResourceInfo::m_Extension},
    {"str_resource_info_patch", &ResourceInfo::m_Path},
    {"str_resource_info_parent_patch", &ResourceInfo::m_ParentPath},
    {"str_resource_info_pack_id", &ResourceInfo::m_PackId},
    {"str_resource_info_pack_path", &ResourceInfo::m_PackPath},
    {"str_resource_info_uid", &ResourceInfo::m_UID},
    {"str_resource_info_flag", &ResourceInfo::m_Flag},
    {"str_resource_info_commentary", &ResourceInfo::m_Commentary},
    {"str_resource_info_import_source", &ResourceInfo::m_ImportSource},
    {"str_resource_info_resource_size", &ResourceInfo::m_ResourceSize},
    {"str_resource_info_time_resource_creation", &ResourceInfo::m_TimeResourceCreation},
    {"str_resource_info_time_resource_import", &ResourceInfo::m_TimeResourceImport},
    {"str_script_extension", &ResourceInfo::m_ScriptExtension},
    {"str_script_commentary", &ResourceInfo::m_ScriptCommentary},
};

}  // namespace

void WriteResourceProportions(ScriptWriter& script, const ResourceInfo* info) {
  script.Open("Script_Proportions");
  for (const ResourceKey& key : kResourceKeys) script.Value(key.key, info->*key.field);
  script.Value(kEndMarker, kEndMarker);
  script.Close();
}

bool WriteResourceScript(const ResourceInfo* info, std::string directory) {
  return WriteScriptFile(
      "Velmoran_Game_Engine-_ResourceXMLScript",
      [info](ScriptWriter& script) { WriteResourceProportions(script, info); }, directory,
      info->m_FileName + "." + info->m_ScriptExtension, "WriteResourceScript",
      ScriptSizeLimit{kDescriptorSizeLimit, "descriptor limit"});
}

ResourceInfo* LoadResourceScript(std::string fileName, std::string directory, std::string* why) {
  std::string text;
  const std::string path = NormalisePath(directory + fileName);
  // A descriptor holds a few short values: a file larger than a descriptor
  // can be is not read into memory at all.
  std::error_code error;
  // With an error code, a missing or unreadable file only skips the size check rather than
  // throwing; the read below is then left to meet the problem.
  const auto size = std::filesystem::file_size(path, error);
  if (!error && size > kDescriptorSizeLimit) {
    const std::string cause =
        "it is larger than the descriptor limit of " + std::to_string(kDescriptorSizeLimit) + " bytes";
    Report("The resource script could not be read: (Name: " + path + ", " + cause + ", at 'LoadResourceScript')",
           false);
    if (why) *why = cause;
    return nullptr;
  }
  // The bytes as they stand: a line reader would add a line end where the
  // file has none, which a text in UTF-16 cannot take.
  std::ifstream in(path, std::ios::binary);
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return ReadResourceInfo(std::move(text), path, why);
}

ResourceInfo* ReadResourceInfo(std::string text, const std::string& name, std::string* why) {
  std::string failure;
  const auto elements = ParseScript(std::move(text), "resource script", "ReadResourceInfo", name, failure);
  if (!elements) {
    if (why) *why = failure;
    return nullptr;
  }
  std::unique_ptr<ResourceInfo> info;
  VisitElements(*elements, [&](std::string_view key, std::string_view value) {
    // Each file-name key replaces the descriptor built so far, so with two descriptors in one text
    // the last one is returned.
    if (key == kResourceKeys[0].key) info = std::make_unique<ResourceInfo>();
    if (!info) return;  // no descriptor begun yet
    for (const ResourceKey& known : kResourceKeys) {
      // Within one descriptor, a key given twice keeps its later value.
      if (key == known.key) (*info).*known.field = value;
    }
  });
  if (!info) {
    failure = "it holds no descriptor";
    const std::string named = name.empty() ? std::string() : "Name: " + name + ", ";
    Report("The resource script holds no descriptor: (" + named + "at 'ReadResourceInfo')", false);
    if (why) *why = failure;
  }
  // Gives up ownership to the caller; null when no file-name key was seen.
  return info.release();
}
