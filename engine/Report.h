#pragma once
// How the engine's operations report: through the engine's log (and its
// message box when asked), or to standard error where no engine is running
// (a script or a file operation used on its own).
#include <string>

void Report(const std::string& text, bool showBox);
