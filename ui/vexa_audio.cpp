/*
 * Lets a caller reach the host's music and sound services only through numbers handed out here.
 * Music needs a start and then one open device; sound effects need a session handle, and after
 * that each sound goes by the host's own handle. The order is start, open, then the track or sound
 * calls. A call made before its start or with a stale device or session number does nothing or
 * returns a failure value, without reaching the host. The state lives in two plain globals with no
 * locking.
 */
#include "ui/vexa_audio.h"

#include "host/host.h"

namespace {

struct MCdAudioLibrary {
  bool initialised = false;
  int32_t device = -1;     // the open device, -1 none
  // Kept over a close and a terminate, so the next open does not hand out the number just given
  // up.
  int32_t lastDevice = 0;  // the numbering of devices
};
MCdAudioLibrary gCdAudio;

struct MSoundLibrary {
  int32_t handle = 0;  // the running session, 0 none
  int32_t lastHandle = 0;
};
MSoundLibrary gSoundLibrary;

// The test against -1 is needed because the stored device is itself -1 while nothing is open;
// without it a caller passing -1 would match.
bool bDeviceOpen(int32_t device) {
  return gCdAudio.initialised && device != -1 && device == gCdAudio.device;
}

bool bInstanceUsable(int32_t instance) { return gSoundLibrary.handle != 0 && instance != 0; }

}  // namespace

// --- vexacda ---------------------------------------------------------------------------

int32_t CDAudioInitialize() {
  // A failed start leaves the flag false, so a later call tries the host again; once started,
  // further calls only report it.
  if (!gCdAudio.initialised) gCdAudio.initialised = host::get().startMusic();
  return gCdAudio.initialised ? 1 : 0;
}

void CDAudioTerminate() {
  if (!gCdAudio.initialised) return;
  host::get().stopMusic();
  gCdAudio.initialised = false;
  gCdAudio.device = -1;
}

int32_t CDAudioOpen(const char* volumeLabel) {
  (void)volumeLabel;
  if (!gCdAudio.initialised || !host::get().musicDiscPresent()) return -1;
  // Numbers run from 1 to 32767 and then start again at 1, so neither 0 nor -1 is given out.
  // Opening again replaces the current device, and the earlier number is refused from then on.
  gCdAudio.lastDevice = gCdAudio.lastDevice >= 0x7FFF ? 1 : gCdAudio.lastDevice + 1;
  gCdAudio.device = gCdAudio.lastDevice;
  return gCdAudio.device;
}

void CDAudioClose(int32_t device) {
  if (!bDeviceOpen(device)) return;
  // Only the track is stopped; the library stays initialised, so a new open needs no new start.
  host::get().stopTrack(0);
  gCdAudio.device = -1;
}

int32_t CDAudioPlayTrack(int32_t device, int32_t track, int32_t mode) {
  if (!bDeviceOpen(device)) return 0;
  return host::get().playTrack(track, mode != 0) ? 1 : 0;
}

int32_t CDAudioNextPlayTrack(int32_t device, int32_t track, int32_t mode) {
  if (!bDeviceOpen(device)) return 0;
  return host::get().queueTrack(track, mode != 0) ? 1 : 0;
}

int32_t CDAudioStop(int32_t device, int32_t fade) {
  if (!bDeviceOpen(device)) return 0;
  host::get().stopTrack(fade);
  return 1;
}

int32_t CDAudioPause(int32_t device) {
  return bDeviceOpen(device) && host::get().pauseTrack() ? 1 : 0;
}

int32_t CDAudioResume(int32_t device) {
  return bDeviceOpen(device) && host::get().resumeTrack() ? 1 : 0;
}

int32_t CDAudioIsPlaying(int32_t device) {
  return bDeviceOpen(device) && host::get().trackPlaying() ? 1 : 0;
}

int32_t CDAudioGetPlayingPos(int32_t device, uint8_t& track, uint8_t position[3]) {
  if (!bDeviceOpen(device)) return 0;
  const int current = host::get().currentTrack();
  // The track must fit the one-byte result: 300 would be cut to 44. On this return the caller's
  // track and position are left as they were.
  if (current < 1 || current > 255) return 0;
  track = static_cast<uint8_t>(current);
  position[0] = position[1] = position[2] = 0;
  return 1;
}

char CDAudioGetDriveLetter(int32_t device) {
  return bDeviceOpen(device) ? host::kDiscDriveLetter : '\0';
}

// --- vexadsnd --------------------------------------------------------------------------

int32_t DSoundInitialize(intptr_t window, int32_t flags) {
  (void)window;
  (void)flags;
  // Started before a number is taken, so a failed start uses none up and leaves the current handle
  // as it was.
  if (!host::get().startSoundEffects()) return 0;
  gSoundLibrary.lastHandle = gSoundLibrary.lastHandle >= 0x7FFF ? 1 : gSoundLibrary.lastHandle + 1;
  gSoundLibrary.handle = gSoundLibrary.lastHandle;
  return gSoundLibrary.handle;
}

void DSoundTerminate(int32_t handle) {
  if (handle == 0 || handle != gSoundLibrary.handle) return;
  host::get().stopSoundEffects();
  // With the handle at 0, bInstanceUsable refuses instances until the next start.
  gSoundLibrary.handle = 0;
}

int32_t DSoundOpen(int32_t handle, const char* file) {
  if (handle == 0 || handle != gSoundLibrary.handle || file == nullptr) return 0;
  return host::get().openSound(file);
}

void DSoundClose(int32_t instance) {
  if (bInstanceUsable(instance)) host::get().closeSound(instance);
}

int32_t DSoundPlay(int32_t instance, int32_t loop) {
  return bInstanceUsable(instance) && host::get().playSound(instance, loop != 0) ? 1 : 0;
}

int32_t DSoundStop(int32_t instance, int32_t fade) {
  return bInstanceUsable(instance) && host::get().stopSound(instance, fade) ? 1 : 0;
}

int32_t DSoundIsPlaying(int32_t instance) {
  return bInstanceUsable(instance) && host::get().soundPlaying(instance) ? 1 : 0;
}

int32_t DSoundSetVolume(int32_t instance, int32_t volume) {
  return bInstanceUsable(instance) && host::get().setSoundVolume(instance, volume) ? 1 : 0;
}

int32_t DSoundGetVolume(int32_t instance) {
  return bInstanceUsable(instance) ? host::get().soundVolume(instance) : 0;
}

int32_t DSoundSetPan(int32_t instance, int32_t pan) {
  return bInstanceUsable(instance) && host::get().setSoundPan(instance, pan) ? 1 : 0;
}

int32_t DSoundGetPan(int32_t instance) {
  return bInstanceUsable(instance) ? host::get().soundPan(instance) : 0;
}

void vResetAudioLibrariesForTest() {
  gCdAudio = MCdAudioLibrary{};
  gSoundLibrary = MSoundLibrary{};
}
