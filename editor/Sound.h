#pragma once
#include <string>

// Plays a ".wav" file asynchronously through the desktop's audio (SDL2); the
// call returns at once. Where there is no audio device, or the file cannot be
// read, nothing plays and nothing is said: sounds are decoration.
void PlaySoundAsync(const std::string& path);
