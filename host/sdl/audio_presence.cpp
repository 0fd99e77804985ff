#include "host/sdl/audio_presence.h"

#include <SDL.h>
#include <dlfcn.h>

namespace host {
namespace {

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The ALSA library reports every step of its configuration that fails on standard
// error, two dozen lines on a machine without a sound card, before SDL gets its
// answer. The answer is all the game needs, and it says it itself; the library SDL
// loads later is the one loaded here, so the quiet handler stays in force. Without
// the library there is nothing to quieten.
void quietenAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(library, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(&ignoreAlsaError);
  // Kept loaded for the life of the process: the handler lives in it.
}

}  // namespace

bool AudioPresence::startSubsystem() {
  if (absent_) return false;
  quietenAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    noteNoDevice(SDL_GetError());
    return false;
  }
  return true;
}

void AudioPresence::noteNoDevice(const char* reason) {
  if (absent_) return;
  absent_ = true;
  SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "no audio device found (%s): the game plays without sound",
              reason != nullptr && reason[0] != '\0' ? reason : "no reason given");
}

}  // namespace host
