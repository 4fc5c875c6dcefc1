#include "engine/ResourceManager.h"

#include "engine/FileUtility.h"

const char* const kStagingFolder = "../../Engine/Temp";

ResourceManager::ResourceManager() { ResetTempFolder(); }

void ResourceManager::ResetTempFolder() {
  FileUtility files;
  if (files.Exists(kStagingFolder, false)) files.Remove(kStagingFolder);
  files.Exists(kStagingFolder, true);
}
