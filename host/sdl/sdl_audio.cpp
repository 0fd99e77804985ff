/*
 * Plays sound effects and music through SDL_mixer on one device that both services share; it opens
 * when the first of them starts and closes when neither is in use. An effect's handle is its slot
 * in sounds_ plus one, and the slot's index is also its mixer channel. Music is one loaded track
 * with at most one queued behind it. No timer makes the switch between them: service() does, so it
 * has to be called again once the time from nextServiceMs() is reached. On a machine without an
 * audio device both services still start, but play nothing.
 */
#include "host/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "host/common/file_system.h"
#include "host/common/media_files.h"
#include "host/sdl/audio_presence.h"

namespace host {
namespace {

constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;
constexpr int kMixChunkSamples = 2048;

void reportMixerError(const char* what, const std::string& subject = {}) {
  SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "%s%s%s: %s", what, subject.empty() ? "" : " ",
              subject.c_str(), Mix_GetError());
}

// Hundredths of a decibel below full volume as the mixer's 0..128.
int mixerVolume(int volume) {
  // 2000 units make a factor of ten in amplitude: -600 gives a gain of about 0.501, which becomes
  // 64 of 128.
  const double gain = std::pow(10.0, std::clamp(volume, kSilentVolume, 0) / 2000.0);
  return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
}

}  // namespace

// The mixer's audio device with the decoders it needs, for as long as it lives.
class SdlAudio::Device {
 public:
  static std::unique_ptr<Device> open(AudioPresence& presence) {
    if (!presence.startSubsystem()) return nullptr;
    // Whichever of the two compressed formats is missing only makes its tracks fail.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC);
    if (Mix_OpenAudio(kMixRate, MIX_DEFAULT_FORMAT, kMixChannels, kMixChunkSamples) != 0) {
      presence.noteNoDevice(Mix_GetError());
      // The steps that succeeded are undone in reverse order; Mix_CloseAudio is left out because
      // no device was opened.
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    // One channel for each slot of sounds_, so that a handle minus one is a valid channel.
    Mix_AllocateChannels(kMaxOpenSounds);
    return std::unique_ptr<Device>(new Device);
  }
  ~Device() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

 private:
  Device() = default;
};

void SdlAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
void SdlAudio::MusicDeleter::operator()(_Mix_Music* music) const { Mix_FreeMusic(music); }

SdlAudio::SdlAudio(const FileSystem& files, AudioPresence& presence)
    : files_(files), presence_(presence), sounds_(kMaxOpenSounds) {}

SdlAudio::~SdlAudio() {
  stopEffects();
  stopMusic();
}

bool SdlAudio::acquireDevice() {
  if (!device_) device_ = Device::open(presence_);
  return device_ != nullptr;
}

void SdlAudio::releaseDeviceWhenUnused() {
  if (!effectsStarted_ && !musicStarted_) device_.reset();
}

// --- Sound effects ---------------------------------------------------------------------

// Without a device the service runs silent: a missing sound card is no reason to
// refuse the game's sound manager, only to play nothing.
bool SdlAudio::startEffects() {
  if (effectsStarted_) return true;
  effectsStarted_ = acquireDevice() || presence_.absent();
  return effectsStarted_;
}

void SdlAudio::stopEffects() {
  if (!effectsStarted_) return;
  for (size_t i = 0; i < sounds_.size(); ++i) {
    if (sounds_[i].chunk) closeSound(static_cast<SoundHandle>(i + 1));
  }
  // The cache shares ownership of the chunks, so closing the sounds does not free them. They have
  // to go before the device may be closed below.
  decoded_.clear();
  effectsStarted_ = false;
  releaseDeviceWhenUnused();
}

SdlAudio::Sound* SdlAudio::sound(SoundHandle handle) {
  // The effect methods check their handles here: null means the service is not started, there is
  // no device, the number is out of range or the slot is closed.
  if (!effectsStarted_ || !device_ || handle < 1 || handle > static_cast<int>(sounds_.size())) return nullptr;
  Sound& s = sounds_[static_cast<size_t>(handle - 1)];
  return s.chunk ? &s : nullptr;
}

SoundHandle SdlAudio::openSound(const std::string& name) {
  if (!effectsStarted_ || !device_) return kNoSound;
  auto free = std::find_if(sounds_.begin(), sounds_.end(), [](const Sound& s) { return !s.chunk; });
  if (free == sounds_.end()) {
    SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "%s: too many sounds open", name.c_str());
    return kNoSound;
  }
  auto path = files_.resolve(name);
  if (!path) return kNoSound;
  // The cache is keyed by the resolved path, so opening one file twice decodes it once, while each
  // slot keeps its own volume and pan.
  ChunkPtr& chunk = decoded_[path->string()];
  if (!chunk) {
    chunk.reset(Mix_LoadWAV(path->c_str()), ChunkDeleter{});
    if (!chunk) {
      reportMixerError("cannot load the sound", name);
      // The lookup above created an empty entry, which is removed again when loading fails.
      decoded_.erase(path->string());
      return kNoSound;
    }
  }
  *free = Sound{chunk, 0, 0};
  return static_cast<SoundHandle>(free - sounds_.begin() + 1);
}

void SdlAudio::closeSound(SoundHandle handle) {
  if (!sound(handle)) return;
  const int channel = handle - 1;
  Mix_HaltChannel(channel);
  Mix_SetPanning(channel, 255, 255);  // takes the panning effect off the channel
  sounds_[static_cast<size_t>(channel)] = Sound{};
}

void SdlAudio::applyPan(int channel, int pan) {
  // A sound to one side keeps that side at full strength and lowers the other by
  // the pan's hundredths of a decibel.
  const double left = std::pow(10.0, -std::max(pan, 0) / 2000.0);
  const double right = std::pow(10.0, std::min(pan, 0) / 2000.0);
  // A pan of 600 lowers the left side to 128 of 255 and leaves the right at 255; a pan of 0 gives
  // 255 for both.
  Mix_SetPanning(channel, static_cast<Uint8>(std::lround(left * 255)),
                 static_cast<Uint8>(std::lround(right * 255)));
}

bool SdlAudio::playSound(SoundHandle handle, bool loop) {
  Sound* s = sound(handle);
  if (!s) return false;
  const int channel = handle - 1;
  // The channel may still have the volume of a sound that used this slot earlier, since closeSound
  // resets only the panning. Both are therefore set from the slot before playing.
  Mix_Volume(channel, mixerVolume(s->volume));
  applyPan(channel, s->pan);
  if (Mix_PlayChannel(channel, s->chunk.get(), loop ? -1 : 0) != channel) {
    reportMixerError("cannot play a sound");
    return false;
  }
  return true;
}

bool SdlAudio::stopSound(SoundHandle handle, int fadeMs) {
  if (!sound(handle)) return false;
  const int channel = handle - 1;
  if (fadeMs > 0) {
    Mix_FadeOutChannel(channel, fadeMs);
  } else {
    Mix_HaltChannel(channel);
  }
  return true;
}

bool SdlAudio::soundPlaying(SoundHandle handle) {
  return sound(handle) && Mix_Playing(handle - 1) != 0;
}

bool SdlAudio::setSoundVolume(SoundHandle handle, int volume) {
  Sound* s = sound(handle);
  if (!s) return false;
  s->volume = std::clamp(volume, kSilentVolume, 0);
  Mix_Volume(handle - 1, mixerVolume(s->volume));
  return true;
}

int SdlAudio::soundVolume(SoundHandle handle) {
  Sound* s = sound(handle);
  return s ? s->volume : 0;
}

bool SdlAudio::setSoundPan(SoundHandle handle, int pan) {
  Sound* s = sound(handle);
  if (!s) return false;
  s->pan = std::clamp(pan, -kFullPan, kFullPan);
  applyPan(handle - 1, s->pan);
  return true;
}

int SdlAudio::soundPan(SoundHandle handle) {
  Sound* s = sound(handle);
  return s ? s->pan : 0;
}

// --- Music -----------------------------------------------------------------------------

bool SdlAudio::startMusic() {
  if (musicStarted_) return true;
  musicStarted_ = acquireDevice() || presence_.absent();
  return musicStarted_;
}

void SdlAudio::stopMusic() {
  if (!musicStarted_) return;
  if (device_) Mix_HaltMusic();
  // The tracks are freed while the device is still open, before it may be released below.
  music_.reset();
  queuedMusic_.reset();
  track_ = queued_ = -1;
  paused_ = false;
  musicStarted_ = false;
  releaseDeviceWhenUnused();
}

bool SdlAudio::discPresent() { return discHasTracks(files_); }

SdlAudio::MusicPtr SdlAudio::loadTrack(int track) {
  auto file = findTrackFile(files_, track);
  if (!file) return nullptr;
  MusicPtr music(Mix_LoadMUS(file->c_str()));
  if (!music) reportMixerError("cannot load the track", file->filename().string());
  return music;
}

bool SdlAudio::startLoaded(MusicPtr music, int track, bool repeat) {
  // Halting first lets the old track go without waiting for a fade to end.
  Mix_HaltMusic();
  music_ = std::move(music);
  paused_ = false;
  if (Mix_PlayMusic(music_.get(), repeat ? -1 : 0) != 0) {
    reportMixerError("cannot play the track");
    music_.reset();
    track_ = -1;
    return false;
  }
  track_ = track;
  return true;
}

bool SdlAudio::playTrack(int track, bool repeat) {
  if (!musicStarted_ || !device_) return false;
  // Loading comes before the queue is dropped and the old track halted, so a track that cannot be
  // loaded leaves the present music playing.
  MusicPtr music = loadTrack(track);
  if (!music) return false;
  queuedMusic_.reset();
  queued_ = -1;
  return startLoaded(std::move(music), track, repeat);
}

bool SdlAudio::queueTrack(int track, bool repeat) {
  if (!musicStarted_ || !device_) return false;
  service();
  // With nothing playing there is no pass to wait for, so the track starts now. A paused track
  // still has a pass to finish, and the new one is queued behind it.
  if (!paused_ && (!music_ || !Mix_PlayingMusic())) return playTrack(track, repeat);
  MusicPtr music = loadTrack(track);
  if (!music) return false;
  // The rest of the present pass; a track whose length or position the decoder
  // cannot tell gives way at once.
  uint64_t left = 0;
  const double position = Mix_GetMusicPosition(music_.get());
  const double duration = Mix_MusicDuration(music_.get());
  if (position >= 0 && duration > 0) {
    // The remainder takes off passes already completed: at position 75 s of a 60 s track, 15 s of
    // the present pass are gone and 45000 ms are left.
    left = static_cast<uint64_t>(std::max(0.0, duration - std::fmod(position, duration)) * 1000);
  }
  queuedMusic_ = std::move(music);
  queued_ = track;
  queuedRepeats_ = repeat;
  // Both forms of the wait are stored because the music may be playing or paused: service()
  // compares switchAt_ with the ticks, while resumeTrack rebuilds it from pausedLeft_.
  switchAt_ = SDL_GetTicks64() + left;
  pausedLeft_ = left;
  return true;
}

void SdlAudio::service() {
  if (queued_ < 0 || paused_) return;
  // The switch waits for the time worked out in queueTrack, but comes early if the old track has
  // already stopped by itself.
  if (Mix_PlayingMusic() && SDL_GetTicks64() < switchAt_) return;
  const int track = queued_;
  // Cleared before the start, so a track that fails to play is not tried again at the next call.
  queued_ = -1;
  startLoaded(std::move(queuedMusic_), track, queuedRepeats_);
}

uint64_t SdlAudio::nextServiceMs() const {
  return queued_ < 0 || paused_ ? UINT64_MAX : switchAt_;
}

void SdlAudio::stopTrack(int fadeMs) {
  queuedMusic_.reset();
  queued_ = -1;
  paused_ = false;
  if (!device_) return;
  if (fadeMs > 0) {
    Mix_FadeOutMusic(fadeMs);
  } else {
    Mix_HaltMusic();
  }
}

bool SdlAudio::pauseTrack() {
  service();
  if (paused_ || !music_ || !Mix_PlayingMusic()) return false;
  Mix_PauseMusic();
  paused_ = true;
  const uint64_t now = SDL_GetTicks64();
  // Ticks go on during a pause, so the time left is kept instead of the moment of the switch: with
  // 5000 ms left here, resumeTrack sets the switch 5000 ms after the resume.
  pausedLeft_ = switchAt_ > now ? switchAt_ - now : 0;
  return true;
}

bool SdlAudio::resumeTrack() {
  if (!paused_) return false;
  Mix_ResumeMusic();
  paused_ = false;
  switchAt_ = SDL_GetTicks64() + pausedLeft_;
  return true;
}

bool SdlAudio::trackPlaying() {
  service();
  // Music that is fading out still counts as playing, because the mixer reports it so until the
  // fade ends.
  return music_ && !paused_ && Mix_PlayingMusic();
}

int SdlAudio::currentTrack() {
  service();
  return music_ && (paused_ || Mix_PlayingMusic()) ? track_ : -1;
}

}  // namespace host
