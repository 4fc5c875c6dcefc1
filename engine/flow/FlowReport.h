#pragma once
// How the flow code reports: through the engine's log, or to standard error
// where no engine is running (a flow used on its own, as in a benchmark).
#include <string>

void FlowReport(const std::string& text, bool showBox);
