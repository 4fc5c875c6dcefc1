#pragma once
// Every reader of a script, to run one text through each of them.
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/ResourceInfo.h"
#include "engine/VelmoranWorld.h"
#include "engine/flow/FlowSchema.h"
#include "engine/flow/FlowScript.h"
#include "engine/scripts/ResourceScript.h"
#include "engine/scripts/WorldScript.h"

// A reader, the key that begins its record and a text key of that record
// (not the first: a record's name may have rules of its own).
struct Reader {
  friend void PrintTo(const Reader& c, std::ostream* os) { *os << c.name; }
  const char* name;
  const char* what;  // as its reports name it
  const char* begin;
  const char* key;
  std::function<std::optional<std::string>(std::string)> read;  // the key's value, or nothing
};

inline const Reader kReaders[] = {
    {"World", "world script", "str_velmoran_world_title", "str_velmoran_world_uid",
     [](std::string text) -> std::optional<std::string> {
       std::unique_ptr<VelmoranWorld> world(ReadWorldScript(std::move(text)));
       if (!world) return std::nullopt;
       return world->m_UID;
     }},
    {"Scene", "scene script", "str_base_name", "str_velmoran_scene_comment",
     [](std::string text) -> std::optional<std::string> {
       std::unique_ptr<VelmoranScene> scene(ReadSceneScript(std::move(text)));
       if (!scene) return std::nullopt;
       return scene->m_Comment;
     }},
    {"Resource", "resource script", "str_resource_info_file_name", "str_resource_info_commentary",
     [](std::string text) -> std::optional<std::string> {
       std::unique_ptr<ResourceInfo> info(ReadResourceInfo(std::move(text)));
       if (!info) return std::nullopt;
       return info->m_Commentary;
     }},
    {"Flow", "flow script", "file_base_name", "flow_comment",
     [](std::string text) -> std::optional<std::string> {
       std::unique_ptr<FlowSchema> flow(ReadFlowScript(std::move(text)));
       if (!flow) return std::nullopt;
       return flow->m_Comment;
     }},
};

inline std::string Repeat(const std::string& text, std::size_t times) {
  std::string all;
  all.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) all += text;
  return all;
}

// A script of the reader's record, its key's element given whole and put
// inside `wrappers` more levels of nesting.
inline std::string Script(const Reader& reader, const std::string& keyElement, std::size_t wrappers = 0) {
  return Repeat("<w>", wrappers) + "<r><p><" + reader.begin + ">B</" + reader.begin + ">" + keyElement + "</p></r>" +
         Repeat("</w>", wrappers);
}

inline std::string Key(const Reader& reader, const std::string& value) {
  return std::string("<") + reader.key + ">" + value + "</" + reader.key + ">";
}

// UTF-8 without characters past U+FFFF as UTF-16, little-endian unless
// `bigEndian`, after a byte order mark unless not `marked`. Surrogates, each
// written as if it were a character of its own in UTF-8 (three bytes from
// ED A0 80), become those units as they stand.
inline std::string Utf16(const std::string& utf8, bool bigEndian = false, bool marked = true) {
  std::string text;
  const auto append = [&](unsigned unit) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    text += bigEndian ? high : low;
    text += bigEndian ? low : high;
  };
  if (marked) append(0xFEFF);
  for (std::size_t at = 0; at < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    unsigned unit = length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F;
    for (std::size_t i = 1; i < length; ++i) unit = (unit << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
    append(unit);
    at += length;
  }
  return text;
}
