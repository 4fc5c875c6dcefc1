#include "engine/PackageStaging.h"

#include <filesystem>
#include <system_error>

#include "engine/FileUtility.h"
#include "engine/ResourceInfo.h"
#include "engine/ResourceManager.h"

const char* const kEmptyPackageTemplate = "../../Engine/Templates/NULL.zip";
const char* const kPreviewTemplate = "../../Engine/Templates/v_prev.jpg";
const char* const kProjectTemplate = "../../Engine/Templates/Project";

StagedFiles::~StagedFiles() {
  for (const std::string& file : m_Files) {
    std::error_code ignored;
    std::filesystem::remove(NormalisePath(file), ignored);
  }
}

std::string StagedFiles::File(const std::string& name) {
  m_Files.push_back(std::string(kStagingFolder) + "/" + name);
  return m_Files.back();
}

std::string StagedFiles::Package(const std::string& name) {
  for (const char* companion : {".bak", ".tmp", ".part"}) File(name + companion);
  return File(name);
}

ResourceInfo Descriptor(const std::string& fileName, const std::string& baseName, const std::string& extension,
                        const std::string& path, const std::string& parentPath, const std::string& packId,
                        const std::string& packPath) {
  ResourceInfo info;
  info.m_FileName = fileName;
  info.m_BaseName = baseName;
  info.m_OldBaseName = baseName;
  info.m_Extension = extension;
  info.m_ImportSource = kEmptyPackageTemplate;
  info.m_Path = path;
  info.m_ParentPath = parentPath;
  info.m_PackId = packId;
  info.m_PackPath = packPath;
  return info;
}
