#include "editor/Sound.h"

#include <cstdlib>
// The program has its own main: SDL only plays sounds.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "engine/FileUtility.h"

namespace {

struct AudioOutput {
  bool tried = false;
  bool available = false;
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec wave{};
};

AudioOutput& Output() {
  static AudioOutput output;
  return output;
}

bool SameFormat(const SDL_AudioSpec& a, const SDL_AudioSpec& b) {
  return a.freq == b.freq && a.format == b.format && a.channels == b.channels;
}

}  // namespace

void PlaySoundAsync(const std::string& path) {
  AudioOutput& out = Output();
  if (!out.tried) {
    out.tried = true;
    // SDL would otherwise take over SIGINT and SIGTERM, and the program
    // could no longer be stopped from its terminal or by its session.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    out.available = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  if (!out.available) return;
  SDL_RWops* file = SDL_RWFromFile(NormalisePath(path).c_str(), "rb");
  if (!file) return;
  SDL_AudioSpec wave{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(file, 1, &wave, &samples, &length)) return;
  wave.callback = nullptr;  // queued playback
  wave.userdata = nullptr;
  if (out.device != 0 && !SameFormat(out.wave, wave)) {
    SDL_CloseAudioDevice(out.device);
    out.device = 0;
  }
  if (out.device == 0) {
    // allowed_changes 0: SDL converts to the hardware's format itself.
    out.device = SDL_OpenAudioDevice(nullptr, 0, &wave, nullptr, 0);
    out.wave = wave;
  }
  if (out.device != 0) {
    SDL_ClearQueuedAudio(out.device);  // a new sound replaces one still playing
    SDL_QueueAudio(out.device, samples, length);
    SDL_PauseAudioDevice(out.device, 0);
  }
  SDL_FreeWAV(samples);
}
