#pragma once
// The layout of the runtime tree, written once. The program runs from its
// build folder (Buildings/<build>/) and reaches the rest of the tree through
// "../../"; every path and package entry name of that tree is built from the
// names here.

// In the working folder: the file that keeps the two persistent values.
inline constexpr const char* kInitiationFile = "Engine.initiation";

// The program itself, in every prebuilt build folder under Buildings/.
inline constexpr const char* kProgramFile = "velmoran";

// The top folders of the tree.
inline constexpr const char* kProjectsFolder = "../../Projects/";  // every project is a folder under it
inline constexpr const char* kBuildingsFolder = "../../Buildings/";
inline constexpr const char* kDocumentationFolder = "../../Documentation";
inline constexpr const char* kEditorFolder = "../../Editor";
inline constexpr const char* kEngineFolder = "../../Engine";

// Inside the engine folder.
inline constexpr const char* kEditorResources = "../../Engine/Editor/Resources/";  // one folder per frame
inline constexpr const char* kStagingFolder = "../../Engine/Temp";  // package files are staged here; emptied at start
inline constexpr const char* kEmptyPackageTemplate = "../../Engine/Templates/NULL.zip";  // an empty zip archive
inline constexpr const char* kPreviewTemplate = "../../Engine/Templates/v_prev.jpg";     // the default preview picture
inline constexpr const char* kProjectTemplate = "../../Engine/Templates/Project";  // copied into every new project
inline constexpr const char* kEditorLog = "../../Engine/Engine/Loggings/Editor.log";
inline constexpr const char* kEngineLog = "../../Engine/Loggings/Engine.loggings";

// Inside a project folder: the package every project has, and its entries.
inline constexpr const char* kApplicationPackage = "/Application/Application.vpk";
inline constexpr const char* kWorldEntry = "Application.vpk.Application.v_world";
inline constexpr const char* kWorldFlowEntry = "Application.vpk.Application.v_world.v_flow";
inline constexpr const char* kWorldFlowName = "Application.v_world";  // the world flow of every project
// The files staged to make that package: the package keeps each under its
// own file name, ".", and the file's name.
inline constexpr const char* kApplicationPackageFile = "Application.vpk";
inline constexpr const char* kApplicationWorldFile = "Application.v_world";
inline constexpr const char* kApplicationFlowFile = "Application.v_world.v_flow";
