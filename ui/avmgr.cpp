/*
 * Plays sound effects, disc music and movies by number through one object, gAvMgr. bInit starts
 * the libraries and bOpenCdAudio then opens the disc; while cdDevice is -1 no track is started or
 * stopped. bPlayMusic and iChangeMusic record their choice with vRemember, so that vSetMusicOn can
 * start it later. Each effect holds up to four open instances in channels, where 0 means none, and
 * an instance stays open after its sound has ended until a later call closes it.
 */
#include "ui/avmgr.h"

#include "host/host.h"
#include "platform/input.h"
#include "ui/movie.h"
#include "ui/vexa_audio.h"

MAvMgr gAvMgr;

namespace {

// Five a row: effect n is in row n / 5.
// clang-format off
constexpr const char* kSoundFiles[kSoundEffectCount] = {
    "Jishin.wav",   "Taifuu.wav",   "Kouzui.wav",  "Error.wav",    "OK.wav",
    "Info.wav",     "Turn.wav",     "UnitIdou.wav", "MapWar.wav",  "Horagai.wav",
    "Kaikon.wav",   "Kensetsu.wav", "Zanshu.wav",  "Kiduchi.wav",  "Door.wav",
    "Yumi.wav",     "Teppou.wav",   "Taiko.wav",   "Fire.wav",     "Shouri.wav",
    "Haiboku.wav",  "Taihou1.wav",  "Taihou2.wav", "Taihou3.wav",  "Totsuge.wav",
    "Konran.wav",   "Chouha.wav",   "UIdou2.wav",  "Fune.wav",     "Critical.wav",
    "Sakamori.wav", "Ikkatsu.wav",  "Hakai.wav",   "Shouri2.wav",  "Haiboku2.wav",
};
// clang-format on

// The disc track of each music number: the opening, event 4, the eight regional
// themes, diplomacy, two field battles, the siege, events 1 to 3, the imperial
// court and the set-up screen.
constexpr uint8_t kMusicTracks[kMusicCount] = {2,  20, 5,  6,  7,  8,  9,  10, 11, 12,
                                               15, 16, 17, 18, 13, 14, 19, 4,  3};

// Several numbers share a movie: 1 and 2 do, and so do 3 to 7, where number 6 differs only in
// letter case, which Windows file names ignore.
constexpr const char* kMovieFiles[kMovieCount] = {
    "Movie\\Honnouji.avi", "Movie\\HAfter2.avi", "Movie\\HAfter2.avi", "Movie\\Sanshi.avi",
    "Movie\\Sanshi.avi",   "Movie\\Sanshi.avi",  "Movie\\SanShi.avi",  "Movie\\Sanshi.avi",
    "Movie\\Opening.avi",  "Movie\\Ending.avi",
};

}  // namespace

const char* sSoundFileName(int32_t n) {
  return n >= 0 && n < kSoundEffectCount ? kSoundFiles[n] : nullptr;
}

bool bMusicTrack(int32_t n, uint8_t out[kMusicEntryBytes]) {
  if (n < 0 || n >= kMusicCount) return false;
  out[0] = kMusicTracks[n];
  for (int32_t i = 1; i < kMusicEntryBytes; ++i) out[i] = 0;
  return true;
}

const char* sMovieFileName(int32_t n) {
  return n >= 0 && n < kMovieCount ? kMovieFiles[n] : nullptr;
}

// --- Life cycle --------------------------------------------------------------------------

bool MAvMgr::bInit(int32_t cdOff, int32_t sndOff, int32_t movOff) {
  cdAudioOff = cdOff;
  soundOff = sndOff;
  moviesOff = movOff;
  musicOn = 0;
  soundEffectsOn = 0;
  moviesOn = 1;
  cdDevice = -1;

  if (!cdAudioOff) {
    // A failure here returns before the sound library is tried, so effects stay off as well.
    if (!CDAudioInitialize()) return false;
    musicOn = 1;
  }
  if (!soundOff) {
    soundEffectsOn = 0;
    // On a second call the old library goes first, and the channels are cleared because their
    // instances belonged to it.
    if (soundHandle != 0) {
      DSoundTerminate(soundHandle);
      soundHandle = 0;
    }
    vClearChannels();
    soundHandle = DSoundInitialize(iMainWindowHandle(), 0);
    if (soundHandle == 0) return false;
    soundEffectsOn = 1;
  }
  return true;
}

bool MAvMgr::bOpenCdAudio() {
  cdDevice = CDAudioOpen(kDiscLabel);
  return cdDevice != -1;
}

void MAvMgr::vTerminate() {
  if (!cdAudioOff) {
    if (cdDevice != -1) {
      if (musicOn && CDAudioIsPlaying(cdDevice)) CDAudioStop(cdDevice, 0);
      vForgetMusic();
      CDAudioClose(cdDevice);
      cdDevice = -1;
    }
    CDAudioTerminate();
  }
  if (!soundOff) {
    if (soundHandle != 0) DSoundTerminate(soundHandle);
    soundEffectsOn = 0;
    soundHandle = 0;
    vClearChannels();
  }
}

// --- Music ---------------------------------------------------------------------------------

bool MAvMgr::bMusicUsable() const { return musicOn && !cdAudioOff && cdDevice != -1; }

void MAvMgr::vForgetMusic() {
  currentMusic = -1;
  queuedMusic = -1;
}

// A piece played at once drops whatever was queued; a queued one leaves the current piece as it
// is.
void MAvMgr::vRemember(int32_t n, int32_t mode, int32_t queue) {
  if (queue) {
    queuedMusic = n;
    queuedMode = mode;
  } else {
    currentMusic = n;
    currentMode = mode;
    queuedMusic = -1;
  }
}

bool MAvMgr::bPlayTrackOf(int32_t n, int32_t mode, int32_t queue) {
  uint8_t entry[kMusicEntryBytes];
  // A number outside the table, such as the -1 for silence, fails here, and iChangeMusic relies on
  // that to stop the disc.
  if (cdDevice == -1 || !bMusicTrack(n, entry)) return false;
  const int32_t started = queue ? CDAudioNextPlayTrack(cdDevice, entry[0], mode)
                                : CDAudioPlayTrack(cdDevice, entry[0], mode);
  return started != 0;
}

bool MAvMgr::bPlayMusic(int32_t n, int32_t mode, int32_t queue) {
  // Remembered before any test, so the choice is kept even when the track cannot be played.
  vRemember(n, mode, queue);
  if (!musicOn) return true;  // only remembered, for when music is switched on
  if (cdAudioOff) return false;
  return bPlayTrackOf(n, mode, queue);
}

// With music off the remembered piece is returned; with it on, the one the disc is really playing.
// Asking for the piece already playing does not restart it. With n = -1 and queue 0 while 5 plays,
// bPlayTrackOf fails, the disc stops, currentMusic becomes -1 and 5 is returned.
int32_t MAvMgr::iChangeMusic(int32_t n, int32_t mode, int32_t queue) {
  int32_t before = -1;
  if (!musicOn) {
    before = currentMusic;
  } else if (!cdAudioOff) {
    before = cdDevice != -1 && CDAudioIsPlaying(cdDevice) ? iCurrentMusic() : -1;
    if (n != before && !bPlayTrackOf(n, mode, queue)) {
      // Silence rather than a piece that no longer fits (also for n = -1).
      if (cdDevice != -1) CDAudioStop(cdDevice, 0);
      vForgetMusic();
    }
  }
  vRemember(n, mode, queue);
  return before;
}

// The choice is forgotten even with music off, so switching it on afterwards starts nothing.
int32_t MAvMgr::iStopMusic(int32_t fade) {
  if (bMusicUsable()) CDAudioStop(cdDevice, fade);
  vForgetMusic();
  return -1;
}

int32_t MAvMgr::iCurrentMusic() {
  if (cdDevice == -1) return -1;
  if (!musicOn) return currentMusic;
  uint8_t track = 0;
  uint8_t position[3] = {};
  if (!CDAudioGetPlayingPos(cdDevice, track, position)) return -1;
  // Each track stands once in kMusicTracks, so the search is unambiguous: track 20 is music 1,
  // track 5 is music 2.
  for (int32_t n = 0; n < kMusicCount; ++n) {
    if (kMusicTracks[n] == track) return n;
  }
  return -1;
}

void MAvMgr::vSetMusicOn(bool on) {
  if ((musicOn != 0) == on) return;
  if (!on) {
    if (!cdAudioOff && cdDevice != -1) CDAudioStop(cdDevice, 0);
    musicOn = 0;  // the current and queued choices stay for later
    return;
  }
  // Set before bPlayMusic, which would otherwise only remember the piece.
  musicOn = 1;
  if (currentMusic == -1) return;
  // Both are copied first because playing the current piece with queue 0 makes vRemember clear
  // queuedMusic.
  const int32_t queued = queuedMusic;
  const int32_t mode = queuedMode;
  bPlayMusic(currentMusic, currentMode, 0);
  if (queued != -1) bPlayMusic(queued, mode, 1);
}

bool MAvMgr::bPauseMusic() { return bMusicUsable() && CDAudioPause(cdDevice) != 0; }
bool MAvMgr::bResumeMusic() { return bMusicUsable() && CDAudioResume(cdDevice) != 0; }
bool MAvMgr::bMusicPlaying() { return bMusicUsable() && CDAudioIsPlaying(cdDevice) != 0; }

// --- Sound effects -----------------------------------------------------------------------

bool MAvMgr::bEffectsUsable(int32_t e) const {
  // The range test also protects the index into channels, so it has to come before any use of
  // channels[e].
  return soundEffectsOn && !soundOff && e >= 0 && e < kSoundEffectCount;
}

void MAvMgr::vClearChannels() {
  for (auto& effect : channels) {
    for (int32_t& instance : effect) instance = 0;
  }
}

// Does not test e; the caller must have passed it through bEffectsUsable.
void MAvMgr::vCloseChannels(int32_t e, int32_t fade) {
  for (int32_t& instance : channels[e]) {
    if (instance == 0) continue;
    DSoundStop(instance, fade);
    DSoundClose(instance);
    instance = 0;
  }
}

bool MAvMgr::bPlaySound(int32_t e, int32_t loop, int32_t count, int32_t gap) {
  // An effect has four channels; a count beyond them would name a fifth.
  if (!bEffectsUsable(e) || count > kSoundChannels) return false;
  int32_t played = 0;
  // With count 3 and a gap, three instances start with two sleeps between them. A count of 0 plays
  // nothing and gives false. A failure ends the loop but leaves the earlier instances open.
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0 && gap > 0) host::get().sleep(static_cast<uint32_t>(gap));
    int32_t& instance = channels[e][i];
    // The instance a channel held before goes, or it would stay open unheard of.
    if (instance != 0) DSoundClose(instance);
    instance = DSoundOpen(soundHandle, sSoundFileName(e));
    played = instance != 0 ? DSoundPlay(instance, loop) : 0;
    if (!played) {
      if (instance != 0) DSoundClose(instance);
      instance = 0;
      break;
    }
  }
  return played != 0;
}

void MAvMgr::vStopSound(int32_t e, int32_t fade, int32_t close) {
  if (!bEffectsUsable(e)) return;
  for (int32_t& instance : channels[e]) {
    if (instance == 0) continue;
    DSoundStop(instance, fade);
    if (close) {
      DSoundClose(instance);
      instance = 0;
    }
  }
}

// Only the first channel is looked at, here and in the pan and volume calls; further instances of
// the effect are neither asked nor changed.
bool MAvMgr::bSoundPlaying(int32_t e) {
  return bEffectsUsable(e) && channels[e][0] != 0 && DSoundIsPlaying(channels[e][0]) != 0;
}

// Ends when the first channel falls silent or, with byButton, when one of the two low button bits
// is set. The effect's channels are then all closed, which cuts off instances still sounding.
void MAvMgr::vWaitSound(int32_t e, int32_t byButton) {
  if (!bEffectsUsable(e)) return;
  while (channels[e][0] != 0 && DSoundIsPlaying(channels[e][0])) {
    if (byButton) {
      int32_t x = 0, y = 0, buttons = 0;
      if (vReadMouse(x, y, buttons) & 3) break;
    } else {
      iPumpMessage();
    }
    vIdleWait();
  }
  vCloseChannels(e, 0);
}

bool MAvMgr::bSetSoundPan(int32_t e, int32_t pan) {
  return bEffectsUsable(e) && channels[e][0] != 0 && DSoundSetPan(channels[e][0], pan) != 0;
}

bool MAvMgr::bSetSoundVolume(int32_t e, int32_t volume) {
  return bEffectsUsable(e) && channels[e][0] != 0 && DSoundSetVolume(channels[e][0], volume) != 0;
}

int32_t MAvMgr::iSoundVolume(int32_t e) {
  return bEffectsUsable(e) && channels[e][0] != 0 ? DSoundGetVolume(channels[e][0]) : 0;
}

int32_t MAvMgr::iSoundPan(int32_t e) {
  return bEffectsUsable(e) && channels[e][0] != 0 ? DSoundGetPan(channels[e][0]) : 0;
}

// --- Movies ------------------------------------------------------------------------------

bool MAvMgr::bPlayMovie(int32_t m, int32_t loop, int32_t skippable) {
  if (!moviesOn || moviesOff) return false;
  return bRunMovie(m, loop, skippable);
}

void vResetAvMgrForTest() {
  gAvMgr = MAvMgr{};
  vResetAudioLibrariesForTest();
  vResetMovieForTest();
}
