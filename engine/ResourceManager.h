#pragma once
// The current project's resource descriptors and package operations.

// Files bound for a package are staged here; emptied when the manager starts.
extern const char* const kStagingFolder;

class ResourceManager {
 public:
  ResourceManager();
  void ResetTempFolder();
};
