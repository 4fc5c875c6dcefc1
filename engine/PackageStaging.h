#pragma once
// Every operation that changes a package stages its files in the staging
// folder: the scripts and previews bound for the package are written there
// and added to the package, which is rewritten in its own folder and
// replaced only by a complete new one (FileUtility::WritePackage). Copying
// the package to the staging folder and back would cost two more copies and,
// across file systems, leave a half copy beside the package when cut short.
#include <functional>
#include <string>
#include <vector>

#include "engine/RuntimeLayout.h"

class ResourceInfo;

// The staged files of one operation. Each file named through it is removed
// when the operation ends, whether it succeeded or failed halfway, so the
// staging folder keeps nothing of the operation.
class StagedFiles {
 public:
  StagedFiles() = default;
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;
  ~StagedFiles();

  // The staging folder + "/" + name.
  std::string File(const std::string& name);

 private:
  std::vector<std::string> m_Files;
};

// A descriptor with the fields that the project and package operations set;
// the old base name is the base name, the import source the empty template.
ResourceInfo Descriptor(const std::string& fileName, const std::string& baseName, const std::string& extension,
                        const std::string& path, const std::string& parentPath, const std::string& packId,
                        const std::string& packPath);

// Runs the body of an operation. A failure of the file, archive or script
// libraries ends it with a report through the log and its message box: the
// failure, the name acted on, what failed, and the place.
bool GuardedOperation(const std::string& failure, const std::string& name, const std::string& where,
                      const std::function<bool()>& body);

// A script writer's false (it has reported why) ends the operation, its cause
// named.
void RequireWritten(bool written, const std::string& what);
