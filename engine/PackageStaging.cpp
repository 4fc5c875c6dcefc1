/*
 * Supplies helpers that package operations share: StagedFiles records each staging path it hands
 * out and tries to remove them all in its destructor, Descriptor fills a ResourceInfo, and
 * GuardedOperation with RequireWritten turns a thrown std::exception into one logged report and a
 * false result.
 */
#include "engine/PackageStaging.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/FileUtility.h"
#include "engine/Report.h"
#include "engine/ResourceInfo.h"
#include "engine/ResourceManager.h"
#include "engine/scripts/XmlScript.h"

StagedFiles::~StagedFiles() {
  for (const std::string& file : m_Files) {
    // Errors are ignored here, so a staged file that was never written, or is already gone, cannot
    // make the destructor throw.
    std::error_code ignored;
    std::filesystem::remove(NormalisePath(file), ignored);
  }
}

std::string StagedFiles::File(const std::string& name) {
  // A name given twice is recorded twice; the second remove then finds nothing, and its error is
  // ignored.
  m_Files.push_back(std::string(kStagingFolder) + "/" + name);
  return m_Files.back();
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

bool GuardedOperation(const std::string& failure, const std::string& name, const std::string& where,
                      const std::function<bool()>& body) {
  std::string reason;
  try {
    return body();
  } catch (const std::exception& error) {
    reason = error.what();
  }
  // Only a std::exception reaches this point; any other thrown type passes through uncaught.
  Report(failure + ": (Name: " + name + ", " + reason + ", at '" + where + "')", true);
  return false;
}

void RequireWritten(bool written, const std::string& what) {
  if (written) return;
  // The box the user sees names the cause too, not only the log line before.
  const std::string& why = LastScriptWriteFailure();
  throw std::runtime_error(what + " could not be written" + (why.empty() ? std::string() : ": " + why));
}
