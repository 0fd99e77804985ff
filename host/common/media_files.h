// Where the sound, music and movie files of an installation are, shared by both
// back-ends: the disc's tracks in the disc folder, names on the disc's drive, and
// the plain RIFF headers that tell a WAV or AVI file before a decoder sees it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "host/common/file_system.h"

namespace host {

// The highest track number a disc can carry.
constexpr int kLastTrack = 99;
// Sounds open at one time; the game's 35 effects with 4 channels each stay below.
constexpr int kMaxOpenSounds = 160;

// The file of a disc track ("Music\Track05.ogg", then .flac, then .wav), or
// nothing when the track is outside 1..99 or has no file.
std::optional<std::filesystem::path> findTrackFile(const FileSystem& files, int track);

// Whether the disc folder holds at least one track file.
bool discHasTracks(const FileSystem& files);

// The path of a media file named as the game names it: relative to the
// installation, or starting with the disc's drive letter ("D:\Movie\X.avi"), which
// is looked up in the disc folder. Nothing for any other drive or a missing file.
std::optional<std::filesystem::path> resolveMediaName(const FileSystem& files,
                                                      const std::string& name);

// What the header of a WAV file says, when it is one that can be played: PCM of 8
// or 16 bits, 1 or 2 channels, a rate in 1..192000, and a data chunk inside the file.
struct WavInfo {
  int channels = 0;
  int rate = 0;
  int bits = 0;
  uint32_t dataBytes = 0;
  uint32_t lengthMs() const;
};
std::optional<WavInfo> readWavInfo(const std::filesystem::path& file);

// What the main header of an AVI file says: the picture size and its frame count
// and rate. Nothing when the file does not start as an AVI file.
struct AviInfo {
  int width = 0;
  int height = 0;
  uint32_t microsecondsPerFrame = 0;
  uint32_t frames = 0;
  uint32_t lengthMs() const;
};
std::optional<AviInfo> readAviInfo(const std::filesystem::path& file);

}  // namespace host
