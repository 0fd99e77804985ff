// The maker's two audio libraries as the sound manager calls them: `vexacda`, which
// plays the game disc's audio tracks, and `vexadsnd`, which plays WAV files. Both
// are thin layers over the host's music and sound services.
//
// Values of their own: a CD-audio device and a sound-library handle are small
// numbers, a new one for every open or start (so a stale one is refused); a sound
// instance is the host's sound handle. A play mode of 0 plays a track once, any
// other mode repeats it. Fades are in milliseconds. Volume is in hundredths of a
// decibel from 0 (full) down to -10000; pan runs from -10000 (left) to 10000 (right).
#pragma once

#include <cstdint>

// --- vexacda ---------------------------------------------------------------------------
// Non-zero when music can be played on this machine.
int32_t CDAudioInitialize();
void CDAudioTerminate();
// A device for the disc with the given volume label, or -1 when the library is not
// initialised or no disc is in the drive. The installation's disc folder is the
// only drive, whatever the label.
int32_t CDAudioOpen(const char* volumeLabel);
void CDAudioClose(int32_t device);
// Non-zero when the track starts (now) or is queued to follow the current one.
int32_t CDAudioPlayTrack(int32_t device, int32_t track, int32_t mode);
int32_t CDAudioNextPlayTrack(int32_t device, int32_t track, int32_t mode);
int32_t CDAudioStop(int32_t device, int32_t fade);
int32_t CDAudioPause(int32_t device);
int32_t CDAudioResume(int32_t device);
int32_t CDAudioIsPlaying(int32_t device);
// The track that plays (or is paused) and its position as minutes, seconds and
// frames; non-zero on success, 0 when no track is loaded. The position is always
// 0:00:00, which nothing in the game reads.
int32_t CDAudioGetPlayingPos(int32_t device, uint8_t& track, uint8_t position[3]);
// The letter of the drive that holds the disc; 0 for a device that is not open.
char CDAudioGetDriveLetter(int32_t device);

// --- vexadsnd --------------------------------------------------------------------------
// A handle for the library, 0 when no audio device can be had.
int32_t DSoundInitialize(intptr_t window, int32_t flags);
// Closes every instance the handle opened.
void DSoundTerminate(int32_t handle);
// An instance of a WAV file (named relative to the installation folder), 0 on failure.
int32_t DSoundOpen(int32_t handle, const char* file);
void DSoundClose(int32_t instance);
int32_t DSoundPlay(int32_t instance, int32_t loop);
int32_t DSoundStop(int32_t instance, int32_t fade);
int32_t DSoundIsPlaying(int32_t instance);
int32_t DSoundSetVolume(int32_t instance, int32_t volume);
int32_t DSoundGetVolume(int32_t instance);
int32_t DSoundSetPan(int32_t instance, int32_t pan);
int32_t DSoundGetPan(int32_t instance);

// Both libraries back at their state at program start (nothing is called on the host).
void vResetAudioLibrariesForTest();
