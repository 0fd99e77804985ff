// The scripted host's sound, music and movies: nothing is heard or seen, but every
// call is logged, sounds and tracks play for the length their files give (tracks
// that are not WAV files for a length the test chooses), movies for the length
// their AVI header gives, all on the host's virtual clock. Tests read the log and
// the state, and can make either audio service refuse to start.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace host {

class ScriptedMedia {
 public:
  // --- What tests drive ---------------------------------------------------------------
  void failSoundStart(bool fail) { soundStartFails_ = fail; }
  void failMusicStart(bool fail) { musicStartFails_ = fail; }
  // Length of a track; otherwise a WAV track lasts as its header says and any other
  // kind a minute.
  void setTrackLength(int track, uint32_t ms) { trackLengths_[track] = ms; }

  // --- What tests read -----------------------------------------------------------------
  // One line a call that changed something, for example "sound open Jishin.wav #1",
  // "sound play #1 loop 0", "track play 13 repeat 1", "track queue 5 repeat 1",
  // "track stop", "movie open Movie\Opening.avi", "movie rewind", "movie play",
  // "movie place 224 136 shown", "movie close".
  const std::vector<std::string>& log() const { return log_; }
  void clearLog() { log_.clear(); }
  // How many log lines start with `prefix`.
  int count(const std::string& prefix) const;
  bool soundStarted() const { return soundStarted_; }
  bool musicStarted() const { return musicStarted_; }
  int openSounds() const { return static_cast<int>(sounds_.size()); }
  bool movieOpen() const { return movie_.open; }
  bool movieVisible() const { return movie_.open && movie_.visible; }
  int movieX() const { return movie_.x; }
  int movieY() const { return movie_.y; }

 private:
  friend class ScriptedHost;

  struct Sound {
    std::string name;
    uint32_t lengthMs = 0;
    bool started = false;
    bool loop = false;
    uint64_t startedAt = 0;
    int volume = 0;
    int pan = 0;
  };
  struct Movie {
    bool open = false;
    std::string name;
    int width = 0, height = 0;
    uint32_t lengthMs = 0;
    uint64_t position = 0;  // where it stands while not playing
    bool playing = false;
    uint64_t startedAt = 0;  // clock at which position 0 was (or would have been) shown
    int x = 0, y = 0;
    bool visible = false;
  };

  void note(std::string line) { log_.push_back(std::move(line)); }
  bool soundSounds(const Sound& s, uint64_t now) const {
    return s.started && (s.loop || now < s.startedAt + s.lengthMs);
  }
  // Brings the music up to the clock: a pass that ended repeats, hands over to the
  // queued track, or stops.
  void settleMusic(uint64_t now);

  bool soundStartFails_ = false;
  bool musicStartFails_ = false;
  std::map<int, uint32_t> trackLengths_;
  std::vector<std::string> log_;

  bool soundStarted_ = false;
  std::map<int, Sound> sounds_;
  int nextSound_ = 1;

  bool musicStarted_ = false;
  int track_ = -1;  // loaded track, -1 none
  bool trackRepeats_ = false;
  uint32_t trackLength_ = 0;
  uint64_t passStart_ = 0;    // clock at which the present pass began
  bool trackSounds_ = false;  // playing (false when stopped or paused)
  bool paused_ = false;
  uint64_t pausedAt_ = 0;
  int queued_ = -1;
  bool queuedRepeats_ = false;
  uint32_t queuedLength_ = 0;

  Movie movie_;
};

}  // namespace host
