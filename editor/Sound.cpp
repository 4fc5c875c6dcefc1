#include "editor/Sound.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/FileUtility.h"

// The few SDL2 audio calls the editor uses, bound to Debian's run-time
// library (libsdl2-2.0-0), which the desktop has anyway; the development
// package would pull a large part of the system along for eight functions.
extern "C" {
struct VelmoranSdlAudioFormat {
  int freq;
  std::uint16_t format;
  std::uint8_t channels;
  std::uint8_t silence;
  std::uint16_t samples;
  std::uint16_t padding;
  std::uint32_t size;
  void (*callback)(void*, std::uint8_t*, int);
  void* userdata;
};
struct SDL_RWops;
int SDL_InitSubSystem(std::uint32_t flags);
SDL_RWops* SDL_RWFromFile(const char* file, const char* mode);
VelmoranSdlAudioFormat* SDL_LoadWAV_RW(SDL_RWops* src, int freesrc, VelmoranSdlAudioFormat* wave, std::uint8_t** buf,
                                     std::uint32_t* len);
void SDL_FreeWAV(std::uint8_t* buf);
std::uint32_t SDL_OpenAudioDevice(const char* device, int iscapture, const VelmoranSdlAudioFormat* desired,
                                  VelmoranSdlAudioFormat* obtained, int allowed_changes);
void SDL_CloseAudioDevice(std::uint32_t dev);
int SDL_QueueAudio(std::uint32_t dev, const void* data, std::uint32_t len);
void SDL_ClearQueuedAudio(std::uint32_t dev);
void SDL_PauseAudioDevice(std::uint32_t dev, int pause_on);
}

namespace {

const std::uint32_t kSdlInitAudio = 0x00000010u;

struct AudioOutput {
  bool tried = false;
  bool available = false;
  std::uint32_t device = 0;
  VelmoranSdlAudioFormat wave{};
};

AudioOutput& Output() {
  static AudioOutput output;
  return output;
}

bool SameFormat(const VelmoranSdlAudioFormat& a, const VelmoranSdlAudioFormat& b) {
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
    out.available = SDL_InitSubSystem(kSdlInitAudio) == 0;
  }
  if (!out.available) return;
  SDL_RWops* file = SDL_RWFromFile(NormalisePath(path).c_str(), "rb");
  if (!file) return;
  VelmoranSdlAudioFormat wave{};
  std::uint8_t* samples = nullptr;
  std::uint32_t length = 0;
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
