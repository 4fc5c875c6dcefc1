#pragma once
// The resource script (".v_res"): one descriptor per file.
#include <string>

class ResourceInfo;
class ScriptWriter;

// Writes directory + "\" + file name + "." + script extension, replacing it.
// False, with a report, when that is no plain file name, the script would be
// larger than a descriptor may be (kDescriptorSizeLimit, which its readers
// keep to) or the file cannot be written.
bool WriteResourceScript(const ResourceInfo* info, std::string directory);
void WriteResourceProportions(ScriptWriter& script, const ResourceInfo* info);

// Reads the file directory + fileName (joined as they are: the directory
// ends in "/") byte for byte, whatever its encoding, and parses it. Null,
// with a report naming the file, when there is no descriptor to read; `why`,
// when given, takes the cause.
ResourceInfo* LoadResourceScript(std::string fileName, std::string directory, std::string* why = nullptr);

// A new descriptor (owned by the caller) begun at the last
// "str_resource_info_file_name" key; keys before the first one are passed
// over. Null, with a report, for text that is no well-formed XML or holds no
// descriptor; the report names `name` (where the text was read) when it is
// given, and `why`, when given, takes the cause.
ResourceInfo* ReadResourceInfo(std::string text, const std::string& name = std::string(), std::string* why = nullptr);
