/*
 * Sends each report to the log manager or, when there is none, to standard error, where showBox is
 * ignored.
 */
#include "engine/Report.h"

#include <iostream>

#include "engine/EngineRoot.h"
#include "engine/LogManager.h"

void Report(const std::string& text, bool showBox) {
  if (g_EngineRoot && g_EngineRoot->m_LogManager) {
    g_EngineRoot->m_LogManager->Log(text, showBox);
  } else {
    std::cerr << text << std::endl;
  }
}
