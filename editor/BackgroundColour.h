#pragma once
// The views' background colour, as the flows set it (their command 1001):
// installed into the engine's render manager when the toolkit starts.
void InstallBackgroundColour();
