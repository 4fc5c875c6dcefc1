#pragma once
// Backing a project up and deploying it: whole folder trees copied beside the
// project, each into a new folder named with a fresh UUID so that nothing is
// overwritten. The ResourceBrowser's BackUp and Deploy commands call these
// after their questions. Both check the project and every source folder
// first, and report a failure instead of success; a copy that fails halfway
// is removed. They copy trees, never links to them: a folder that is a link
// is copied as the tree it leads to, and a tree holding a link that leads out
// of it (or is absolute) is refused, naming the link.
#include <string>
#include <vector>

// The deployment types in the order the choice offers them.
const std::vector<std::string>& DeploymentTypes();

// Copies "../../Projects/" + project to "../../Projects/" + project +
// "_BackUp_" + a UUID. The path of the copy, or empty on failure.
std::string BackUpProject(const std::string& project);

// Assembles "../../Projects/" + project + "_Deploy_" + type + "_" + a UUID
// from the type's prebuilt build, the documentation, the editor (editor
// types only), the engine and the project. A prebuilt build without the
// program (kProgramFile) is refused before anything is made. The player's
// own "Engine.initiation" in the deployment then names the project (only
// that line changes; one is made when there is none), so that the
// deployment plays it. The path, or empty on failure.
std::string DeployProject(const std::string& project, const std::string& type);
