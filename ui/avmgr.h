// The sound and music manager AVMGR: the one object through which the game plays
// its 35 sound effects (WAV files, four channels each), its 19 pieces of music (the
// game disc's audio tracks) and its ten movies. Callers name everything by number;
// the three tables here turn the numbers into files and tracks.
//
// Music is remembered even while it is switched off, so that switching it on again
// plays what was chosen meanwhile; without the disc every music call does nothing.
#pragma once

#include <cstdint>

constexpr int32_t kSoundEffectCount = 35;
constexpr int32_t kSoundChannels = 4;  // instances of one effect at a time
constexpr int32_t kMusicCount = 19;
constexpr int32_t kMovieCount = 10;
constexpr int32_t kMusicEntryBytes = 7;

constexpr int32_t kOpeningMovie = 8;
constexpr int32_t kEndingMovie = 9;

// The volume label of the game disc.
constexpr const char* kDiscLabel = "KORIDAN95";

// The file of effect n, relative to the installation folder; nullptr outside 0..34.
const char* sSoundFileName(int32_t n);
// The 7-byte entry of music n: its disc track, then six zero bytes (a start position
// the game leaves at 0). False outside 0..18.
bool bMusicTrack(int32_t n, uint8_t out[kMusicEntryBytes]);
// The file of movie n ("Movie\...avi"); nullptr outside 0..9.
const char* sMovieFileName(int32_t n);

class MAvMgr {
 public:
  // --- Life cycle ---------------------------------------------------------------------
  // The arguments switch music, sound or movies off altogether (the game passes
  // 0, 0, 0). False when a library failed to start; what did start stays usable.
  bool bInit(int32_t cdAudioOff, int32_t soundOff, int32_t moviesOff);
  bool bOpenCdAudio();
  void vTerminate();

  // --- Music ----------------------------------------------------------------------------
  bool bPlayMusic(int32_t n, int32_t mode, int32_t queue);
  // The music that played before, for the caller to restore later; -1 silences.
  int32_t iChangeMusic(int32_t n, int32_t mode, int32_t queue);
  int32_t iStopMusic(int32_t fade);
  int32_t iCurrentMusic();
  void vSetMusicOn(bool on);
  bool bPauseMusic();
  bool bResumeMusic();
  bool bMusicPlaying();

  // --- Sound effects (effect numbers 0..34) -----------------------------------------------
  bool bPlaySound(int32_t e, int32_t loop, int32_t count, int32_t gap);
  void vStopSound(int32_t e, int32_t fade, int32_t close);
  bool bSoundPlaying(int32_t e);
  void vWaitSound(int32_t e, int32_t byButton);
  bool bSetSoundPan(int32_t e, int32_t pan);
  bool bSetSoundVolume(int32_t e, int32_t volume);
  int32_t iSoundVolume(int32_t e);
  int32_t iSoundPan(int32_t e);

  // --- Movies (movie numbers 0..9; movie.cpp) ----------------------------------------------
  bool bPlayMovie(int32_t m, int32_t loop, int32_t skippable);
  bool bRunMovie(int32_t m, int32_t loop, int32_t skippable);

  // --- State, in the manager's order ----------------------------------------------------
  int32_t cdAudioOff = 0;
  int32_t soundOff = 0;
  int32_t moviesOff = 0;
  int32_t musicOn = 0;
  int32_t soundEffectsOn = 0;  // the menu and the set-up screen set it directly
  int32_t moviesOn = 0;
  int32_t currentMusic = -1;
  int32_t queuedMusic = -1;
  int32_t currentMode = 0;
  int32_t queuedMode = 0;
  int32_t cdDevice = -1;
  int32_t soundHandle = 0;
  int32_t channels[kSoundEffectCount][kSoundChannels] = {};

 private:
  bool bMusicUsable() const;
  bool bEffectsUsable(int32_t e) const;
  bool bPlayTrackOf(int32_t n, int32_t mode, int32_t queue);
  void vRemember(int32_t n, int32_t mode, int32_t queue);
  void vForgetMusic();
  void vClearChannels();
  void vCloseChannels(int32_t e, int32_t fade);
};

extern MAvMgr gAvMgr;

// The manager and both audio libraries back at their start state (nothing is called
// on the host).
void vResetAvMgrForTest();
