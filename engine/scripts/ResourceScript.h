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
// with a report, when there is no descriptor to read.
ResourceInfo* LoadResourceScript(std::string fileName, std::string directory);

// A new descriptor (owned by the caller) begun at the last
// "str_resource_info_file_name" key; keys before the first one are passed
// over. Null, with a report, for text that is no well-formed XML or holds no
// descriptor.
ResourceInfo* ReadResourceInfo(std::string text);
