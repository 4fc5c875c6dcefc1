#pragma once
// The OGRE side of the views: the one Ogre::Root of the process, the resource
// locations it reads, and the report every OGRE set-up failure ends in.
#include <string>

namespace Ogre {
class Exception;
class ResourceGroupManager;
class Root;
}  // namespace Ogre

// The files the views start OGRE with, relative to the working folder.
extern const char* const kOgrePluginsFile;    // "Configurations/plugins.cfg"
extern const char* const kOgreConfigFile;     // "Configurations/ogre.cfg"
extern const char* const kOgreLogFile;        // "Loggings/wxOgre.log"
extern const char* const kOgreResourcesFile;  // "Configurations/resources_d.cfg"

// Owns the Ogre::Root made from the plug-in list, the saved configuration and
// the log file. The views make one with new and keep it for the whole run.
class wxOgreRenderSystem {
 public:
  wxOgreRenderSystem(const std::string& pluginsFile, const std::string& configFile, const std::string& logFile);
  virtual ~wxOgreRenderSystem();

 private:
  Ogre::Root* m_Root = nullptr;
};

// Registers the locations of a resource configuration file and initialises
// every resource group.
class OgreResourceLoader {
 public:
  OgreResourceLoader();
  bool LoadLocations(const std::string& file);
  void InitialiseAll();

 private:
  Ogre::ResourceGroupManager* m_ResourceGroupManager;
};

// Initialises `root` once, before the first view's render window is made,
// with a hidden render window of its own that lives for the whole run. Its GL
// context is the one OGRE shares with every view and goes back to when a
// view's window is destroyed, so that views made and destroyed in any order
// never leave OGRE working in a context whose window is gone.
void InitialiseOgreRoot(Ogre::Root& root);

// A modal "OGRE Exception" box with the exception's full description.
void ShowOgreException(const Ogre::Exception& e);
