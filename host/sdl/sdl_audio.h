// Sound effects and disc music through SDL2_mixer: one mixer device, opened while
// either service runs; every opened sound owns one mixer channel (its handle - 1),
// and the WAV files stay decoded while the effects service runs, so opening an
// effect again costs nothing. Music plays one track file at a time; a queued track
// takes over at the end of the present pass of the current one. On a machine
// without an audio device both services still start, and play nothing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace host {

class AudioPresence;
class FileSystem;

class SdlAudio {
 public:
  SdlAudio(const FileSystem& files, AudioPresence& presence);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool startEffects();
  void stopEffects();
  SoundHandle openSound(const std::string& name);
  void closeSound(SoundHandle sound);
  bool playSound(SoundHandle sound, bool loop);
  bool stopSound(SoundHandle sound, int fadeMs);
  bool soundPlaying(SoundHandle sound);
  bool setSoundVolume(SoundHandle sound, int volume);
  int soundVolume(SoundHandle sound);
  bool setSoundPan(SoundHandle sound, int pan);
  int soundPan(SoundHandle sound);

  bool startMusic();
  void stopMusic();
  bool discPresent();
  bool playTrack(int track, bool repeat);
  bool queueTrack(int track, bool repeat);
  void stopTrack(int fadeMs);
  bool pauseTrack();
  bool resumeTrack();
  bool trackPlaying();
  int currentTrack();

  // Starts the queued track once the current one has finished its pass. Called on
  // every event poll and before every music call.
  void service();
  // The clock time at which service has a queued track to start (UINT64_MAX when
  // none waits for its turn).
  uint64_t nextServiceMs() const;

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  struct MusicDeleter {
    void operator()(_Mix_Music* music) const;
  };
  using ChunkPtr = std::shared_ptr<Mix_Chunk>;
  using MusicPtr = std::unique_ptr<_Mix_Music, MusicDeleter>;
  class Device;
  struct Sound {
    ChunkPtr chunk;  // empty: the slot is free
    int volume = 0;
    int pan = 0;
  };

  bool acquireDevice();
  void releaseDeviceWhenUnused();
  Sound* sound(SoundHandle handle);
  MusicPtr loadTrack(int track);
  bool startLoaded(MusicPtr music, int track, bool repeat);
  void applyPan(int channel, int pan);

  const FileSystem& files_;
  AudioPresence& presence_;
  std::unique_ptr<Device> device_;

  bool effectsStarted_ = false;
  std::vector<Sound> sounds_;
  std::map<std::string, ChunkPtr> decoded_;  // by path on disk

  bool musicStarted_ = false;
  MusicPtr music_;
  int track_ = -1;
  bool paused_ = false;
  MusicPtr queuedMusic_;
  int queued_ = -1;
  bool queuedRepeats_ = false;
  uint64_t switchAt_ = 0;    // SDL ticks at which the queued track takes over
  uint64_t pausedLeft_ = 0;  // what was left of the pass when the music was paused
};

}  // namespace host
