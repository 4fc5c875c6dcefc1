#pragma once
// Backing a project up and deploying it: whole folder trees copied beside the
// project, each into a new folder named with a fresh UUID so that nothing is
// overwritten. The ResourceBrowser's BackUp and Deploy commands call these
// after their questions. Both check the project and every source folder
// first, and every tree they copy as CopyTree judges it (TreeCopy.h), before
// anything is made; they report a failure, naming the file and its cause,
// instead of success.
//
// A copy is built under its final name followed by kUnfinishedCopyMark, a
// name no project may have and the project list passes over, and takes its
// final name only once it is whole. One that fails is removed whole; one cut
// short (the editor killed) is removed by the next start.
#include <string>
#include <vector>

// Ends the name of a copy being built: "%" is refused in a project's name.
inline constexpr const char* kUnfinishedCopyMark = "%unfinished";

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

// True for the name of a backup or deployment being built (or left behind
// by one cut short): a backup's or deployment's name, with its UUID,
// followed by kUnfinishedCopyMark.
bool IsUnfinishedCopyName(const std::string& name);

// A copy cut short, and why it could not be removed (empty when it was).
struct UnfinishedCopy {
  std::string path;
  std::string failure;
};

// Removes, at start-up, the unfinished copies in the projects folder, where
// every copy is made; nothing else, and nothing while a copy is under way
// in another engine in the same tree.
std::vector<UnfinishedCopy> RemoveUnfinishedCopies();
