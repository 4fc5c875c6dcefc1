#include "engine/ConfigurationManager.h"

#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/LogManager.h"
#include "engine/MapManager.h"
#include "engine/Report.h"
#include "engine/scripts/KeyValueFile.h"

namespace {
const char* const kRendererKey = "str_current_grphics_renderer";
const char* const kDefaultRenderer = "wxOpenGL";
}  // namespace

ConfigurationManager::ConfigurationManager() { LoadInitiation(); }

bool ConfigurationManager::IsKnownRenderer(const std::string& name) {
  return name == "Ogre1" || name == "wxOpenGL" || name == "wxTextCtrl";
}

void ConfigurationManager::LoadInitiation() {
  KeyValueFile file;
  const std::string refusal = file.OpenForRead(kInitiationFile);
  if (!refusal.empty() && refusal != m_InitiationRefusal) {
    Report("The configuration was not read, the defaults hold: (Name: " + std::string(kInitiationFile) + ", " +
               refusal + ", at 'ConfigurationManager::LoadInitiation')",
           false);
  }
  m_InitiationRefusal = refusal;
  m_CurrentProject = file.ReadValue(kProjectKey);
  // The renderer line is searched from where the project line was found.
  const std::string renderer = file.ReadValue(kRendererKey);
  // A missing file or key reads as "o"; only a renderer the views know is
  // kept, so the default applies instead of a name nothing can build.
  m_GraphicsRenderer = IsKnownRenderer(renderer) ? renderer : kDefaultRenderer;
  // The project name becomes part of every project path: only a plain folder
  // name that exists is kept.
  FileUtility files;
  if (!IsPlainName(m_CurrentProject) || !files.Exists(kProjectsFolder + m_CurrentProject, false)) {
    m_CurrentProject = "NULL";
  }
}

bool ConfigurationManager::SaveInitiation() {
  KeyValueFile file;
  file.OpenForWrite(kInitiationFile);
  file.WriteValue(kProjectKey, m_CurrentProject);
  file.WriteValue(kRendererKey, m_GraphicsRenderer);
  // The file is replaced whole or not at all; a failure keeps the one before,
  // and the user learns that the settings of this run are not kept.
  std::string failure;
  if (file.Close(failure)) return true;
  Report("The configuration could not be saved: (Name: " + std::string(kInitiationFile) + ", " + failure +
             ", at 'ConfigurationManager::SaveInitiation')",
         true);
  return false;
}

void ConfigurationManager::AutoOpenCurrentProject() {
  LogManager* log = g_EngineRoot->m_LogManager;
  FileUtility files;
  const std::string project = m_CurrentProject;
  if (IsPlainName(project) && files.Exists(kProjectsFolder + project, false)) {
    if (g_EngineRoot->m_MapManager->OpenProject(project)) {
      log->Log("The Preference: 'MapManager::authoopen_current_project = true'", false);
      log->Log("The project was successfully opened: (Name: " + project + ", at 'MapManager::OpenProject')",
               false);
    } else {
      // A damaged project must not stop every later start: start without it.
      log->Log("The project could not be opened: (Name: " + project +
                   ", at 'ConfigurationManager::AutoOpenCurrentProject'); no project is open",
               false);
      m_CurrentProject = "NULL";
    }
  }
  log->Log("Engine configuration setup completed", false);
}
