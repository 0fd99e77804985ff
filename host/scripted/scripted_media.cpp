// The scripted host's side of sound, music and movies (see scripted_media.h).

#include "host/scripted/scripted_media.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <optional>

#include "host/common/file_system.h"
#include "host/common/media_files.h"
#include "host/scripted/scripted_host.h"

namespace host {
namespace fs = std::filesystem;

namespace {

// Tracks that are not WAV files have no length the host could read cheaply.
constexpr uint32_t kDefaultTrackMs = 60000;

// The count of bytes read is checked as well as their values, so a file that is shorter than n, or
// that cannot be opened, answers false.
bool startsWith(const fs::path& file, const char* magic, size_t n) {
  std::ifstream in(file, std::ios::binary);
  std::string head(n, '\0');
  in.read(head.data(), static_cast<std::streamsize>(n));
  return in.gcount() == static_cast<std::streamsize>(n) && head.compare(0, n, magic, n) == 0;
}

// The length of a track file that a decoder would take, or nothing.
std::optional<uint32_t> trackFileLength(const fs::path& file) {
  std::string extension = file.extension().string();
  // Lower case lets "A.WAV" and "a.wav" take the same branch below. The lambda takes an unsigned
  // char because std::tolower is undefined for negative values other than EOF.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".wav") {
    auto info = readWavInfo(file);
    if (!info) return std::nullopt;
    return info->lengthMs();
  }
  // The extension alone is not enough: the file must also begin with its format's marker, or the
  // track counts as unplayable.
  if (extension == ".ogg" && startsWith(file, "OggS", 4)) return kDefaultTrackMs;
  if (extension == ".flac" && startsWith(file, "fLaC", 4)) return kDefaultTrackMs;
  return std::nullopt;
}

}  // namespace

int ScriptedMedia::count(const std::string& prefix) const {
  return static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const std::string& line) {
    // compare() stops at the end of a line shorter than the prefix, so such a line does not match.
    // An empty prefix counts the whole log.
    return line.compare(0, prefix.size(), prefix) == 0;
  }));
}

// No timer ends a track: this works out from the clock what has happened since the last call, so
// queueTrack, pauseTrack and the two queries run it before they look at the state. While the music
// is paused or stopped trackSounds_ is false and nothing moves, which also keeps a queued track
// waiting through a pause.
void ScriptedMedia::settleMusic(uint64_t now) {
  while (trackSounds_) {
    const uint64_t end = passStart_ + trackLength_;
    if (now < end) return;
    if (queued_ >= 0) {
      track_ = queued_;
      trackRepeats_ = queuedRepeats_;
      trackLength_ = queuedLength_;
      // The queued track begins where the old pass ended, not at the time of the call. If that
      // pass ran from 0 to 60000 and the call comes at 62000, the new track is already 2000 ms in,
      // and the next turn of the loop tests whether it has ended too.
      passStart_ = end;
      queued_ = -1;
      continue;
    }
    // Whole passes are skipped by integer division: a start of 0, a length of 1000 and a clock of
    // 3500 move the start to 3000. The length test prevents a division by zero, so a repeating
    // track of length 0 stops instead.
    if (trackRepeats_ && trackLength_ > 0) {
      passStart_ += (now - passStart_) / trackLength_ * trackLength_;
      return;
    }
    trackSounds_ = false;
    track_ = -1;
  }
}

ScriptedMedia& ScriptedHost::media() {
  if (!media_) media_ = std::make_shared<ScriptedMedia>();
  return *media_;
}

// --- Sound effects ---------------------------------------------------------------------

bool ScriptedHost::startSoundEffects() {
  ScriptedMedia& m = media();
  if (m.soundStartFails_) {
    m.note("sound start failed");
    return false;
  }
  m.soundStarted_ = true;
  m.note("sound start");
  return true;
}

void ScriptedHost::stopSoundEffects() {
  ScriptedMedia& m = media();
  // Handles given out earlier become unknown here, while nextSound_ keeps counting, so an old
  // handle cannot name a sound opened after a restart.
  m.sounds_.clear();
  m.soundStarted_ = false;
  m.note("sound end");
}

SoundHandle ScriptedHost::openSound(const std::string& name) {
  ScriptedMedia& m = media();
  if (!m.soundStarted_ || static_cast<int>(m.sounds_.size()) >= kMaxOpenSounds) return kNoSound;
  auto path = files_->resolve(name);
  auto info = path ? readWavInfo(*path) : std::nullopt;
  if (!info) {
    m.note("sound open " + name + " failed");
    return kNoSound;
  }
  // The number is taken after the file has been read, so a failed open uses none up.
  const SoundHandle handle = m.nextSound_++;
  m.sounds_[handle] = ScriptedMedia::Sound{name, info->lengthMs()};
  m.note("sound open " + name + " #" + std::to_string(handle));
  return handle;
}

void ScriptedHost::closeSound(SoundHandle sound) {
  ScriptedMedia& m = media();
  if (m.sounds_.erase(sound) > 0) m.note("sound close #" + std::to_string(sound));
}

bool ScriptedHost::playSound(SoundHandle sound, bool loop) {
  ScriptedMedia& m = media();
  auto it = m.sounds_.find(sound);
  if (it == m.sounds_.end()) return false;
  it->second.started = true;
  it->second.loop = loop;
  // Playing a sound again restarts it from the present clock. Nothing marks its end: soundPlaying
  // compares this time plus the length with the clock.
  it->second.startedAt = clock_;
  m.note("sound play #" + std::to_string(sound) + " loop " + (loop ? "1" : "0"));
  return true;
}

bool ScriptedHost::stopSound(SoundHandle sound, int fadeMs) {
  ScriptedMedia& m = media();
  auto it = m.sounds_.find(sound);
  if (it == m.sounds_.end()) return false;
  // The fade goes no further than the log; the sound counts as silent at once.
  it->second.started = false;
  m.note("sound stop #" + std::to_string(sound) + " fade " + std::to_string(fadeMs));
  return true;
}

bool ScriptedHost::soundPlaying(SoundHandle sound) {
  ScriptedMedia& m = media();
  auto it = m.sounds_.find(sound);
  return it != m.sounds_.end() && m.soundSounds(it->second, clock_);
}

bool ScriptedHost::setSoundVolume(SoundHandle sound, int volume) {
  ScriptedMedia& m = media();
  auto it = m.sounds_.find(sound);
  if (it == m.sounds_.end()) return false;
  it->second.volume = std::clamp(volume, kSilentVolume, 0);
  m.note("sound volume #" + std::to_string(sound) + " " + std::to_string(it->second.volume));
  return true;
}

int ScriptedHost::soundVolume(SoundHandle sound) {
  ScriptedMedia& m = media();
  auto it = m.sounds_.find(sound);
  // An unknown handle reads as 0, the same as a sound at full volume.
  return it == m.sounds_.end() ? 0 : it->second.volume;
}

bool ScriptedHost::setSoundPan(SoundHandle sound, int pan) {
  ScriptedMedia& m = media();
  auto it = m.sounds_.find(sound);
  if (it == m.sounds_.end()) return false;
  it->second.pan = std::clamp(pan, -kFullPan, kFullPan);
  m.note("sound pan #" + std::to_string(sound) + " " + std::to_string(it->second.pan));
  return true;
}

int ScriptedHost::soundPan(SoundHandle sound) {
  ScriptedMedia& m = media();
  auto it = m.sounds_.find(sound);
  return it == m.sounds_.end() ? 0 : it->second.pan;
}

// --- Music ---------------------------------------------------------------------------

bool ScriptedHost::startMusic() {
  ScriptedMedia& m = media();
  if (m.musicStartFails_) {
    m.note("music start failed");
    return false;
  }
  m.musicStarted_ = true;
  m.note("music start");
  return true;
}

void ScriptedHost::stopMusic() {
  ScriptedMedia& m = media();
  m.trackSounds_ = m.paused_ = false;
  m.track_ = m.queued_ = -1;
  m.musicStarted_ = false;
  m.note("music end");
}

bool ScriptedHost::musicDiscPresent() { return discHasTracks(*files_); }

namespace {

// The length of a track as the test set it or its file gives it; nothing when the
// track cannot be played.
std::optional<uint32_t> playableTrackLength(const FileSystem& files,
                                            const std::map<int, uint32_t>& lengths, int track) {
  // The file is checked before the test's own length is looked up, so setting a length cannot make
  // a missing or unreadable track playable.
  auto file = findTrackFile(files, track);
  if (!file) return std::nullopt;
  auto length = trackFileLength(*file);
  if (!length) return std::nullopt;
  auto set = lengths.find(track);
  return set != lengths.end() ? set->second : *length;
}

}  // namespace

bool ScriptedHost::playTrack(int track, bool repeat) {
  ScriptedMedia& m = media();
  if (!m.musicStarted_) return false;
  // The length is found before any state changes, so a failed call leaves the present track and
  // the queue as they were.
  auto length = playableTrackLength(*files_, m.trackLengths_, track);
  if (!length) {
    m.note("track play " + std::to_string(track) + " failed");
    return false;
  }
  m.track_ = track;
  m.trackRepeats_ = repeat;
  m.trackLength_ = *length;
  m.passStart_ = clock_;
  m.trackSounds_ = true;
  m.paused_ = false;
  m.queued_ = -1;
  m.note("track play " + std::to_string(track) + " repeat " + (repeat ? "1" : "0"));
  return true;
}

bool ScriptedHost::queueTrack(int track, bool repeat) {
  ScriptedMedia& m = media();
  if (!m.musicStarted_) return false;
  m.settleMusic(clock_);
  // With nothing playing the track starts at once and is logged as a play, not a queue. A paused
  // track still counts as the present one, so the new track waits behind it.
  if (!m.trackSounds_ && !m.paused_) return playTrack(track, repeat);
  auto length = playableTrackLength(*files_, m.trackLengths_, track);
  if (!length) {
    m.note("track queue " + std::to_string(track) + " failed");
    return false;
  }
  m.queued_ = track;
  m.queuedRepeats_ = repeat;
  m.queuedLength_ = *length;
  m.note("track queue " + std::to_string(track) + " repeat " + (repeat ? "1" : "0"));
  return true;
}

void ScriptedHost::stopTrack(int fadeMs) {
  ScriptedMedia& m = media();
  m.trackSounds_ = m.paused_ = false;
  m.track_ = m.queued_ = -1;
  m.note("track stop" + (fadeMs > 0 ? " fade " + std::to_string(fadeMs) : std::string()));
}

bool ScriptedHost::pauseTrack() {
  ScriptedMedia& m = media();
  // Settling first keeps a track that has already run out from being paused and later resumed.
  m.settleMusic(clock_);
  if (!m.trackSounds_) return false;
  m.trackSounds_ = false;
  m.paused_ = true;
  m.pausedAt_ = clock_;
  m.note("track pause");
  return true;
}

bool ScriptedHost::resumeTrack() {
  ScriptedMedia& m = media();
  if (!m.paused_) return false;
  // The pass start moves on by the length of the pause, which keeps the place in the track:
  // started at 1000, paused at 4000 and resumed at 9000, it now counts from 6000 and is still 3000
  // ms in.
  m.passStart_ += clock_ - m.pausedAt_;
  m.paused_ = false;
  m.trackSounds_ = true;
  m.note("track resume");
  return true;
}

bool ScriptedHost::trackPlaying() {
  ScriptedMedia& m = media();
  m.settleMusic(clock_);
  return m.trackSounds_;
}

int ScriptedHost::currentTrack() {
  ScriptedMedia& m = media();
  m.settleMusic(clock_);
  return m.trackSounds_ || m.paused_ ? m.track_ : -1;
}

// --- Movies --------------------------------------------------------------------------

bool ScriptedHost::openMovie(const std::string& name) {
  ScriptedMedia& m = media();
  // The old movie goes first, so a failed open leaves no movie open rather than the previous one.
  closeMovie();
  auto path = resolveMediaName(*files_, name);
  auto info = path ? readAviInfo(*path) : std::nullopt;
  if (!info) {
    m.note("movie open " + name + " failed");
    return false;
  }
  m.movie_ = ScriptedMedia::Movie{};
  m.movie_.open = true;
  m.movie_.name = name;
  m.movie_.width = info->width;
  m.movie_.height = info->height;
  m.movie_.lengthMs = info->lengthMs();
  m.note("movie open " + name);
  return true;
}

void ScriptedHost::closeMovie() {
  ScriptedMedia& m = media();
  if (!m.movie_.open) return;
  m.movie_ = ScriptedMedia::Movie{};
  m.note("movie close");
}

bool ScriptedHost::movieSize(int& w, int& h) {
  ScriptedMedia& m = media();
  if (!m.movie_.open) return false;
  w = m.movie_.width;
  h = m.movie_.height;
  return true;
}

void ScriptedHost::placeMovie(int x, int y, bool visible) {
  ScriptedMedia& m = media();
  if (!m.movie_.open) return;
  m.movie_.x = x;
  m.movie_.y = y;
  m.movie_.visible = visible;
  m.note("movie place " + std::to_string(x) + " " + std::to_string(y) +
         (visible ? " shown" : " hidden"));
}

void ScriptedHost::rewindMovie() {
  ScriptedMedia& m = media();
  if (!m.movie_.open) return;
  m.movie_.position = 0;
  // Resetting the start as well makes a movie that is playing carry on from its beginning.
  m.movie_.startedAt = clock_;
  m.note("movie rewind");
}

bool ScriptedHost::playMovie() {
  ScriptedMedia& m = media();
  if (!m.movie_.open) return false;
  if (!m.movie_.playing) {
    m.movie_.playing = true;
    // The start is set back by the position already reached. After a movie of 8000 ms has ended,
    // playing it at clock 20000 gives a start of 12000, so the next advanceMovie ends it again
    // unless rewindMovie came in between.
    m.movie_.startedAt = clock_ - m.movie_.position;
  }
  m.note("movie play");
  return true;
}

bool ScriptedHost::advanceMovie() {
  ScriptedMedia& m = media();
  ScriptedMedia::Movie& movie = m.movie_;
  if (!movie.open || !movie.playing) return false;
  // The position is not stepped forward by each call; the clock alone decides, so it does not
  // matter how often this is called.
  if (clock_ < movie.startedAt + movie.lengthMs) return true;
  movie.playing = false;
  movie.position = movie.lengthMs;
  return false;
}

}  // namespace host
