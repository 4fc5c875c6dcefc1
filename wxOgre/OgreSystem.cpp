/*
 * Starts OGRE for the views. The render system's constructor makes the process's single
 * Ogre::Root, with a log that goes to a file and a render system from the saved configuration. The
 * resource loader registers the locations named in a configuration file and initialises their
 * groups. InitialiseOgreRoot gives the root its hidden shared window. OGRE failures at each step
 * are caught and shown in a message box instead of being passed to the caller.
 */
#include "wxOgre/OgreSystem.h"

#include <OgreConfigFile.h>
#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <filesystem>
#include <system_error>
#include <wx/msgdlg.h>

#include "engine/WideText.h"

const char* const kOgrePluginsFile = "Configurations/plugins.cfg";
const char* const kOgreConfigFile = "Configurations/ogre.cfg";
const char* const kOgreLogFile = "Loggings/wxOgre.log";
const char* const kOgreResourcesFile = "Configurations/resources_d.cfg";

wxOgreRenderSystem::wxOgreRenderSystem(const std::string& pluginsFile, const std::string& configFile,
                                       const std::string& logFile) {
  // OGRE allows one root per process: a second set of views shares the first.
  if (Ogre::Root::getSingletonPtr()) return;
  try {
    // A log manager that already exists is kept, and its default log is used.
    if (!Ogre::LogManager::getSingletonPtr()) {
      // Made before the root, so that OGRE writes its log to the file only,
      // not to standard output as well.
      std::error_code ignored;
      // The error-code overload does not throw; a folder that cannot be made is left to the log's
      // own open.
      std::filesystem::create_directories(std::filesystem::path(logFile).parent_path(), ignored);
      auto* logs = new Ogre::LogManager();
      // Default log, no debugger output, file output kept.
      logs->createLog(logFile, true, false, false);
    }
    m_Root = new Ogre::Root(pluginsFile, configFile, logFile);
    // OGRE's own configuration dialog blocks the program: without a usable
    // saved configuration the first render system found is taken instead.
    if (!m_Root->restoreConfig() && !m_Root->showConfigDialog(nullptr)) m_Root->shutdown();
    // Thrown into the catch below, so a missing render system is reported in the same box as
    // OGRE's own failures.
    if (!m_Root->getRenderSystem()) {
      OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE,
                  "No render system could be loaded from '" + pluginsFile + "' or selected by '" + configFile +
                      "'; the views stay empty",
                  "wxOgreRenderSystem::wxOgreRenderSystem");
    }
  } catch (const Ogre::Exception& e) {
    ShowOgreException(e);
  }
}

// m_Root stays null when a root already existed or the Root constructor threw, so nothing is
// deleted then.
wxOgreRenderSystem::~wxOgreRenderSystem() { delete m_Root; }

OgreResourceLoader::OgreResourceLoader() : m_ResourceGroupManager(Ogre::ResourceGroupManager::getSingletonPtr()) {}

bool OgreResourceLoader::LoadLocations(const std::string& file) {
  // The manager is taken when the loader is made; without a root then, loading does nothing.
  if (!m_ResourceGroupManager) return false;
  try {
    Ogre::ConfigFile config;
    // Separators are tab, colon and equals, with whitespace trimmed. Each [section] names a
    // resource group, and each entry maps a location type to a path.
    config.load(file, "\t:=", true);
    for (const auto& [section, settings] : config.getSettingsBySection()) {
      for (const auto& [type, location] : settings) {
        m_ResourceGroupManager->addResourceLocation(location, type, section, false);
      }
    }
  } catch (const Ogre::Exception& e) {
    ShowOgreException(e);
    // Locations added before the exception stay registered.
    return false;
  }
  return true;
}

void OgreResourceLoader::InitialiseAll() {
  if (!m_ResourceGroupManager) return;
  try {
    m_ResourceGroupManager->initialiseAllResourceGroups();
  } catch (const Ogre::Exception& e) {
    ShowOgreException(e);
  }
}

void InitialiseOgreRoot(Ogre::Root& root) {
  if (root.isInitialised()) return;
  // No automatic window; views make their own render windows.
  root.initialise(false, "OGRE Render Window", "");
  Ogre::NameValuePairList params;
  params["hidden"] = "true";
  // One pixel square, not full screen, and hidden by the parameter above.
  root.createRenderWindow("Velmoran primary context", 1, 1, false, &params);
}

void ShowOgreException(const Ogre::Exception& e) {
  wxMessageBox(ToWide(e.getFullDescription()), "OGRE Exception", wxICON_ERROR, nullptr);
}
