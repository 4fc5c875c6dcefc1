/*
 * Creates, opens, saves and clears a project's world and world flow, and creates, opens and saves
 * the maps (scenes) of the open project. Each writing operation stages its scripts, descriptors
 * and previews in the staging folder, then writes them into the package in one WritePackage call.
 * Names are first checked with NameRefusal, and refusals are reported through Report. The work
 * runs inside GuardedOperation, and a std::runtime_error thrown inside abandons it. The manager
 * keeps the scene list, the current map and the set of unsaved scenes, while the flow manager
 * holds the matching world and scene flows.
 */
#include "engine/MapManager.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/ConfigurationManager.h"
#include "engine/Conversions.h"
#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/LogManager.h"
#include "engine/PackageStaging.h"
#include "engine/Report.h"
#include "engine/ResourceInfo.h"
#include "engine/ResourceManager.h"
#include "engine/UserPrompt.h"
#include "engine/VelmoranWorld.h"
#include "engine/flow/FlowManager.h"
#include "engine/flow/FlowSchema.h"
#include "engine/flow/FlowScript.h"
#include "engine/scripts/ResourceScript.h"
#include "engine/scripts/WorldScript.h"

namespace {

// These helpers reach the managers through g_EngineRoot, so the root's managers must exist before
// any MapManager method runs.
ConfigurationManager& Configuration() { return *g_EngineRoot->m_ConfigurationManager; }
FlowManager& Flows() { return *g_EngineRoot->m_FlowManager; }
void Log(const std::string& text, bool showBox) { g_EngineRoot->m_LogManager->Log(text, showBox); }

// The script writers get the staging folder with a trailing "/", while the WriteResourceScript
// calls below get kStagingFolder without one.
std::string StagingFolder() { return std::string(kStagingFolder) + "/"; }

// For an empty name at CreateNewProject the text reads "The project was not created: the name is
// empty: (Name: , at 'MapManager::CreateNewProject')".
void Refuse(const std::string& text, const std::string& name, const std::string& where) {
  Report(text + ": (Name: " + name + ", at '" + where + "')", true);
}

// The world flows of all projects share one name: the flow the manager keeps
// under it is the open project's, never the one of a project opened before.
void AdoptWorldFlow(FlowSchema* flow, const std::string& project) {
  FlowManager& flows = Flows();
  // The entry under the shared base name is overwritten, so the previous project's world flow can
  // no longer be found by name.
  flows.m_Flows[flow->m_BaseName] = flow;
  flows.m_CurrentFlow = flow;
  flows.SetWorldFlow(flow, project);
}

// Writes `package` as `source` with the staged files added, in place and
// whole (FileUtility::WritePackage).
void AddAll(const std::string& source, const std::string& package, std::vector<std::string> files) {
  FileUtility().WritePackage(source, package, files);
}

// A scene's file name with the longest companion a save stages for it stays
// a file name the file system takes.
const std::size_t kLongestSceneFileName = 255 - PreviewFileOf(".v_flow").size();

}  // namespace

// emplace never replaces, so a second scene with a listed file name would leave the listed one in
// place; OpenMap refuses that case before it gets here.
void MapManager::AddScene(VelmoranScene* scene) { m_Scenes.emplace(scene->m_FileName, scene); }

bool MapManager::CreateNewProject(std::string name) {
  const std::string where = "MapManager::CreateNewProject";
  FileUtility files;
  const std::string refusal = NameRefusal(name);
  if (!refusal.empty()) {
    Refuse("The project was not created: " + refusal, name, where);
    return false;
  }
  const std::string project = kProjectsFolder + name;
  // An existing folder, even an empty one, refuses the name, so a new project is never made over
  // files that are already there.
  if (files.Exists(project, false)) {
    Refuse("The project was not created: a folder of that name exists", name, where);
    return false;
  }
  // Set only after CreateFolder succeeds, so the cleanup below removes the folder only when this
  // call made it.
  bool folderMade = false;
  const bool done = GuardedOperation("The project was not created", name, where, [&] {
    // All three templates are checked before any folder is made, so a missing template leaves
    // nothing behind.
    for (const char* required : {kEmptyPackageTemplate, kPreviewTemplate, kProjectTemplate}) {
      if (!files.Exists(required, false)) throw std::runtime_error(std::string("'") + required + "' not exists");
    }
    files.CreateFolder(project);
    folderMade = true;
    for (const char* folder : {"/SDK", "/SDK/Audio", "/SDK/Music", "/SDK/Textures", "/SDK/Models", "/SDK/Documentation",
                               "/Temp", "/Application"}) {
      files.CreateFolder(project + folder);
    }
    // Each staged.File path names a file in the staging folder that AddAll adds at the end; the
    // writers below receive only the folder.
    StagedFiles staged;
    files.CopyTo(kProjectTemplate, project + "/Project");

    VelmoranWorld stored;
    stored.m_Title = name;
    stored.m_ScriptFileName = std::string(kApplicationPackageFile) + ".Application." + stored.m_Extension;
    const std::string worldScript = staged.File(kApplicationWorldFile);
    RequireWritten(WriteWorldScript(&stored, StagingFolder()), "the world script");

    const std::string temp = project + "/Temp/";
    const std::string packPath = project + kApplicationPackage;
    // Every descriptor of the new project has the base "Application", the project's Temp folder as
    // location and the new package as path; only the file name and the extension differ.
    const auto describe = [&](const std::string& file, const char* extension) {
      return Descriptor(file, "Application", extension, temp + file, temp, kApplicationPackageFile, packPath);
    };
    const std::string packageDescriptor = staged.File(DescriptorFileOf(kApplicationPackageFile));
    const ResourceInfo packageInfo = describe(kApplicationPackageFile, "vpk");
    RequireWritten(WriteResourceScript(&packageInfo, kStagingFolder), "the package descriptor");

    // This flow is only written into the package, never adopted, so the flows held in memory for
    // the open project stay as they are.
    FlowSchema flow(kWorldFlowName);
    const std::string flowScript = staged.File(kApplicationFlowFile);
    RequireWritten(WriteFlowScript(&flow, StagingFolder()), "the world flow script");

    const std::string worldDescriptor = staged.File(DescriptorFileOf(kApplicationWorldFile));
    const ResourceInfo worldInfo = describe(kApplicationWorldFile, "v_world");
    RequireWritten(WriteResourceScript(&worldInfo, kStagingFolder), "the world descriptor");
    const std::string flowDescriptor = staged.File(DescriptorFileOf(kApplicationFlowFile));
    const ResourceInfo flowInfo = describe(kApplicationFlowFile, "v_flow");
    RequireWritten(WriteResourceScript(&flowInfo, kStagingFolder), "the world flow descriptor");

    const std::string packagePreview = staged.File(PreviewFileOf(kApplicationPackageFile));
    const std::string worldPreview = staged.File(PreviewFileOf(kApplicationWorldFile));
    const std::string flowPreview = staged.File(PreviewFileOf(kApplicationFlowFile));
    // All three previews are copies of the one preview template.
    for (const std::string& preview : {packagePreview, worldPreview, flowPreview}) {
      files.CopyTo(kPreviewTemplate, preview);
    }
    // The new package is the empty template with the eight files added.
    AddAll(kEmptyPackageTemplate, packPath,
           {packageDescriptor, packagePreview, worldScript, flowScript, worldDescriptor, worldPreview, flowDescriptor,
            flowPreview});

    Log("New project was successfully created: (Name: " + name + ", at 'MapManager::CreateNewProject'", false);
    return true;
  });
  if (!done && folderMade) {
    // The folder is this operation's own: it did not exist before.
    std::error_code ignored;
    // Errors are ignored here: the operation has already failed, and the result is false either
    // way.
    std::filesystem::remove_all(NormalisePath(project), ignored);
  }
  return done;
}

// Reads the world and, when it is listed, the world flow before touching the open project. The
// previous project's state is replaced only after both reads succeed.
bool MapManager::LoadProject(const std::string& project, const std::string& where) {
  return GuardedOperation("The project could not be opened", project, where, [&] {
    const std::string package = kProjectsFolder + project + kApplicationPackage;
    FileUtility files;
    // A package without its world flow entry still opens, with an empty
    // world flow that the next save writes: the world is what opening needs.
    const std::vector<std::string> listed = files.ListPackageEntries(package);
    // The binary search relies on ListPackageEntries returning names in ascending order.
    const bool hasFlow = std::binary_search(listed.begin(), listed.end(), std::string(kWorldFlowEntry));
    std::vector<std::string> wanted = {kWorldEntry};
    if (hasFlow) wanted.push_back(kWorldFlowEntry);
    // Both scripts in one pass over the archive. Each text is handed on to
    // its reader, not copied: a world flow may be hundreds of megabytes.
    std::map<std::string, std::string> texts = files.ReadPackageEntries(package, wanted);
    const auto text = [&](const char* entry) {
      const auto found = texts.find(entry);
      // Moving out of the map means each entry can be taken only once; a missing entry hands the
      // reader an empty text, and a null result becomes the failure below.
      return found == texts.end() ? std::string() : std::move(found->second);
    };
    // Both results are held in unique_ptr until every check passes, so a throw from the flow read
    // or check frees the world.
    std::unique_ptr<VelmoranWorld> world(ReadWorldScript(text(kWorldEntry)));
    if (!world) throw std::runtime_error("its world could not be read");
    std::unique_ptr<FlowSchema> flow(hasFlow ? ReadFlowScript(text(kWorldFlowEntry)) : new FlowSchema(kWorldFlowName));
    if (!flow) throw std::runtime_error("its world flow could not be read");
    if (!hasFlow) {
      Report("The project's package has no world flow: an empty one is open and is written by the next save: (Name: " +
                 std::string(kWorldFlowEntry) + ", at '" + where + "')",
             true);
    }
    // Reopening the current project keeps its scenes and flows; only a switch to another project
    // drops them. The world is replaced in both cases.
    if (project != Configuration().m_CurrentProject) LetProjectGo();
    m_World = world.release();
    // Ownership of both passes on only here, after every read and check has succeeded.
    AdoptWorldFlow(flow.release(), project);
    return true;
  });
}

void MapManager::LetProjectGo() {
  m_Scenes.clear();
  // Reset after clear, because any iterator into the scene map is invalid once it has been
  // emptied.
  m_SceneIterator = m_Scenes.end();
  m_CurrentMap = nullptr;
  m_UnsavedScenes.clear();
  Flows().DropFlows();
}

bool MapManager::OpenProject(std::string name) {
  // A folder copied in under a name that a new project could not have would
  // not survive the next start ("Engine.initiation" and the package reader
  // take such names apart): it is refused by the same rule.
  const std::string refusal = NameRefusal(name);
  if (!refusal.empty()) {
    Refuse("The project was not opened: " + refusal, name, "MapManager::OpenProject");
    return false;
  }
  // A missing folder makes this return false without any report, unlike a refused name.
  if (!FileUtility().Exists(kProjectsFolder + name, false)) return false;
  if (!LoadProject(name, "MapManager::OpenProject")) return false;
  // The current project is set only after the load succeeds, so LoadProject's comparison still
  // sees the previously open project and drops its scenes.
  Configuration().m_CurrentProject = name;
  Log("The project was successfully opened: (Name: " + name + ", at 'MapManager::OpenProject')", false);
  return true;
}

bool MapManager::LoadProjectWorld() {
  const std::string project = Configuration().m_CurrentProject;
  // The stored name comes from the configuration, not from NameRefusal; IsPlainName keeps a "/" or
  // ".." in it from pointing outside the projects folder.
  if (!IsPlainName(project) || !FileUtility().Exists(kProjectsFolder + project, false)) return false;
  // Start-up opened the project a moment ago: its world and world flow are
  // read already, and a second copy of a large flow would only cost.
  const FlowManager& flows = Flows();
  if (m_World && flows.m_WorldFlow && flows.m_WorldFlowProject == project) return true;
  return LoadProject(project, "MapManager::LoadProjectWorld");
}

bool MapManager::SaveProject() {
  // Nothing is saved before a world has been loaded.
  if (!m_World) return false;
  const std::string project = Configuration().m_CurrentProject;
  return GuardedOperation("The project could not be saved", project, "MapManager::SaveProject", [&] {
    FlowManager& flows = Flows();
    // Only this project's own world and world flow go into its package, under
    // the two names the package keeps them by.
    if (!flows.m_WorldFlow || flows.m_WorldFlowProject != project) {
      throw std::runtime_error("the world flow in memory is not this project's");
    }
    if (m_World->m_Extension != "v_world" || flows.m_WorldFlow->m_BaseName != kWorldFlowName ||
        flows.m_WorldFlow->m_Extension != "v_flow") {
      throw std::runtime_error("the world or its flow is named otherwise than the project's");
    }
    const std::string projectPackage = kProjectsFolder + project + kApplicationPackage;
    StagedFiles staged;
    const std::string worldScript = staged.File(kApplicationWorldFile);
    const std::string flowScript = staged.File(kApplicationFlowFile);
    RequireWritten(WriteWorldScript(m_World, StagingFolder()), "the world script");
    RequireWritten(WriteFlowScript(flows.m_WorldFlow, StagingFolder()), "the world flow script");
    // The package is both source and target, so its other entries, scenes among them, are copied
    // unchanged and only the world and world flow entries are replaced.
    AddAll(projectPackage, projectPackage, {worldScript, flowScript});
    Log("The project was successfully saved: (Name: " + project + ", at 'MapManager::SaveProject')", false);
    return true;
  });
}

// Asks first, putting the caller's losses text before the question. The package is then rewritten
// from the empty template with only a fresh world and an empty world flow, and the project is
// opened again from it.
bool MapManager::ClearProjectScripts(std::string losses) {
  const std::string project = Configuration().m_CurrentProject;
  if (!IsPlainName(project) || !FileUtility().Exists(kProjectsFolder + project, false)) return false;
  if (!CurrentUserPrompt().AskOkCancel(losses + "Cler the roject scripts?", "Projrct scripts clearing")) return false;
  const std::string where = "MapManager::ClearProjectScripts";
  const bool cleared = GuardedOperation("The project scripts could not be cleared", project, where, [&] {
    auto world = std::make_unique<VelmoranWorld>();
    world->m_Title = project;
    world->m_ScriptFileName = std::string(kApplicationPackageFile) + ".Application." + world->m_Extension;
    auto flow = std::make_unique<FlowSchema>(kWorldFlowName);
    StagedFiles staged;
    const std::string worldScript = staged.File(kApplicationWorldFile);
    const std::string flowScript = staged.File(kApplicationFlowFile);
    RequireWritten(WriteWorldScript(world.get(), StagingFolder()), "the world script");
    RequireWritten(WriteFlowScript(flow.get(), StagingFolder()), "the world flow script");
    // The source is the empty template, not the project's package, so no scene or other entry
    // stored there is carried over.
    AddAll(kEmptyPackageTemplate, kProjectsFolder + project + kApplicationPackage, {worldScript, flowScript});

    // The scenes stood in the world cleared away: the fresh world has none.
    LetProjectGo();
    // The old state is dropped only after the package was rewritten; if the rewrite fails, the
    // open project stays as it was.
    m_World = world.release();
    FlowSchema* fresh = flow.release();
    Flows().m_CurrentFlow = fresh;
    Flows().SetWorldFlow(fresh, project);
    Log("The roject scripts was successfully clered: (Name: " + project + ", at 'MapManager::ClearProjectScripts'",
        true);
    return true;
  });
  // Reading the project back from the rewritten package can still fail, and that failure also
  // makes the result false.
  return cleared && OpenProject(project);
}

bool MapManager::CreateNewMap(std::string name) {
  // Maps belong to a world, so none is made before a project has been loaded.
  if (!m_World) return false;
  const std::string refusal = NameRefusal(name);
  if (!refusal.empty()) {
    Refuse("The map was not created: " + refusal, name, "MapManager::CreateNewMap");
    return false;
  }
  m_CurrentMap = new VelmoranScene();
  m_CurrentMap->m_BaseName = name;
  // With m_MapCount 3, UID U and name Hall the stem is "3.U.Hall"; the counter differs between two
  // maps of one name made in one session.
  const std::string stem = IntToText(m_MapCount) + "." + m_CurrentMap->m_UID + "." + name;
  m_CurrentMap->m_FileName = stem + ".v_scene";
  AddScene(m_CurrentMap);
  // SaveMap later requires the current flow's base name to equal this scene's file name.
  Flows().CreateFlow(m_CurrentMap->m_FileName);
  // A created map stays marked unsaved until SaveMap writes it; an opened map is never marked.
  m_UnsavedScenes.insert(m_CurrentMap->m_FileName);
  // The counter is raised only after it has been used in the file name, so the first map gets 0
  // from the member's starting value.
  m_MapCount = m_MapCount + 1;
  Log("New Map '" + stem + "' was created", false);
  return true;
}

bool MapManager::OpenMap(std::string sceneScript, std::string flowScript) {
  if (!m_World) return false;
  const std::string where = "MapManager::OpenMap";
  // Held in unique_ptr, so every early refusal below frees the scene and, later, the flow.
  std::unique_ptr<VelmoranScene> scene(ReadSceneScript(sceneScript));
  if (!scene) {
    Refuse("The map was not opened: its scene script holds no scene", "NULL", where);
    return false;
  }
  // The file name becomes the name of the scene's script and of its flow's.
  const std::string refusal = NameRefusal(scene->m_FileName, kLongestSceneFileName);
  if (!refusal.empty()) {
    Refuse("The map was not opened: its file name cannot be stored: " + refusal, scene->m_FileName, where);
    return false;
  }
  std::unique_ptr<FlowSchema> flow(ReadFlowScript(flowScript));
  if (!flow) {
    Refuse("The map was not opened: its flow script holds no flow", scene->m_FileName, where);
    return false;
  }
  // A scene listed already may hold edits made since it was read or made:
  // nothing is read over it.
  if (m_Scenes.count(scene->m_FileName)) {
    Refuse("The map was not opened: a scene of that file name is listed, and the listed scene, with its edits, is kept",
           scene->m_FileName, where);
    return false;
  }
  // Ownership passes to the scene list and the flow manager only after every check has passed.
  m_CurrentMap = scene.release();
  AddScene(m_CurrentMap);
  Flows().AddFlow(flow.release());
  Log("Map '" + m_CurrentMap->m_UID + "' was opened", false);
  return true;
}

bool MapManager::SaveMap(std::string sceneName, std::string packagePath) {
  const std::string selection = Configuration().m_WorldSelection;
  FileUtility files;
  // Saving needs a loaded world, a current map and a world selection other than the text "NULL"
  // whose extension is "v_scene".
  if (!m_World || !m_CurrentMap || selection == "NULL" || files.GetExtension(selection) != "v_scene") return false;
  const std::string where = "MapManager::SaveMap";
  const std::string& n = sceneName;
  // f is the package's file name alone; both descriptors record it, and its length is checked with
  // the scene name below.
  const std::string f = files.GetFileName(packagePath);
  FlowSchema* flow = Flows().m_CurrentFlow;
  if (packagePath.empty()) {
    Refuse("The VelmoranScene was not saved: no package was given", n, where);
    return false;
  }
  // What is saved must read back: the entries are named after both.
  for (const auto& [what, name, longest] :
       {std::make_tuple("scene", n, kLongestSceneFileName), std::make_tuple("package", f, kLongestSceneFileName)}) {
    // Both the scene name and the package file name are held to kLongestSceneFileName, which
    // leaves room for the longest companion a save stages.
    const std::string refusal = NameRefusal(name, longest);
    if (!refusal.empty()) {
      Refuse(std::string("The VelmoranScene was not saved: the ") + what + " name cannot be stored: " + refusal,
             n + ", " + f, where);
      return false;
    }
  }
  // The scripts written are those of the current map and its flow; another
  // scene's name would add files that were never written.
  if (n != m_CurrentMap->m_FileName || !flow || flow->m_BaseName != n || flow->m_Extension != "v_flow") {
    // Without this check, entries named after n would be added although the scripts written are
    // those of m_CurrentMap and the current flow.
    Refuse("The VelmoranScene was not saved: it is not the current map with its flow", n, where);
    return false;
  }
  return GuardedOperation("The VelmoranScene was not saved", n, where, [&] {
    // Only an existing regular file is taken as the package; a folder or a missing path fails
    // here, before anything is staged.
    if (!std::filesystem::is_regular_file(NormalisePath(packagePath))) {
      throw std::runtime_error("the package '" + packagePath + "' not exists");
    }
    StagedFiles staged;
    const std::string scene = staged.File(n);
    const std::string flowScript = staged.File(n + ".v_flow");
    RequireWritten(WriteSceneScript(m_CurrentMap, StagingFolder()), "the scene script");
    RequireWritten(WriteFlowScript(flow, StagingFolder()), "the scene flow script");

    const std::string temp = kProjectsFolder + Configuration().m_CurrentProject + "/Temp/";
    const std::string base = m_CurrentMap->m_BaseName;
    const std::string sceneDescriptor = staged.File(DescriptorFileOf(n));
    const ResourceInfo sceneInfo = Descriptor(m_CurrentMap->m_FileName, base, "v_scene", temp + f, temp, f, temp + f);
    RequireWritten(WriteResourceScript(&sceneInfo, kStagingFolder), "the scene descriptor");
    const std::string flowDescriptor = staged.File(DescriptorFileOf(n + ".v_flow"));
    // The two descriptors differ only in file name and extension; both point at the package's file
    // name in the current project's Temp folder.
    const ResourceInfo flowInfo =
        Descriptor(m_CurrentMap->m_FileName + ".v_flow", base, "v_flow", temp + f, temp, f, temp + f);
    RequireWritten(WriteResourceScript(&flowInfo, kStagingFolder), "the scene flow descriptor");

    const std::string scenePreview = staged.File(PreviewFileOf(n));
    const std::string flowPreview = staged.File(PreviewFileOf(n + ".v_flow"));
    files.CopyTo(kPreviewTemplate, scenePreview);
    files.CopyTo(kPreviewTemplate, flowPreview);

    // The package is rewritten in place with the six staged files, and its other entries stay as
    // they were.
    AddAll(packagePath, packagePath, {scene, flowScript, scenePreview, flowPreview, sceneDescriptor, flowDescriptor});
    // The unsaved mark is dropped only after AddAll has returned; a throw from it keeps the scene
    // marked.
    m_UnsavedScenes.erase(n);
    Log("The VelmoranScene was successfully saved: (Name: " + n + ", at 'MapManager::SaveMap')", true);
    return true;
  });
}
