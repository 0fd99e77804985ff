/*
 * Looks up media files through a FileSystem and reads the basic facts of WAV and AVI files
 * straight from their header bytes. The lookups turn a track number or a game-style name into a
 * backslash-separated name and leave finding it on disk to FileSystem::resolve. The header readers
 * fetch bytes with readAt, decode them with the little-endian helpers, and return nothing as soon
 * as a check fails. No state is kept between calls.
 */
#include "host/common/media_files.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace host {
namespace fs = std::filesystem;

namespace {

constexpr const char* kTrackExtensions[] = {".ogg", ".flac", ".wav"};

uint32_t readLe32(const uint8_t* p) {
  // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
  // shifted into the sign bit.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t readLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
bool isTag(const uint8_t* p, const char tag[4]) {
  return p[0] == static_cast<uint8_t>(tag[0]) && p[1] == static_cast<uint8_t>(tag[1]) &&
         p[2] == static_cast<uint8_t>(tag[2]) && p[3] == static_cast<uint8_t>(tag[3]);
}

// Reads `n` bytes at `offset`; false when the file is shorter.
bool readAt(std::ifstream& in, uint64_t offset, uint8_t* out, size_t n) {
  // After a short read the stream's fail bit is set and seekg would do nothing, so the state is
  // cleared first.
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
  // A file that could not be opened ends here too, with a count of 0.
  return in.gcount() == static_cast<std::streamsize>(n);
}

std::string trackName(int track, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "%s\\Track%02d%s", kDiscFolder, track, extension);
  return name;
}

}  // namespace

std::optional<fs::path> findTrackFile(const FileSystem& files, int track) {
  if (track < 1 || track > kLastTrack) return std::nullopt;
  for (const char* extension : kTrackExtensions) {
    if (auto path = files.resolve(trackName(track, extension))) {
      std::error_code ec;
      // A folder that bears a track's name is passed over, and the next extension is tried.
      if (fs::is_regular_file(*path, ec)) return path;
    }
  }
  return std::nullopt;
}

bool discHasTracks(const FileSystem& files) {
  // A look at the folder's entries, rather than 99 x 3 lookups.
  auto folder = files.resolve(kDiscFolder);
  if (!folder) return false;
  std::error_code ec;
  // With the error_code forms a folder that cannot be read does not throw; the loop ends and the
  // answer is false.
  for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    for (int track = 1; track <= kLastTrack; ++track) {
      for (const char* extension : kTrackExtensions) {
        const std::string wanted = trackName(track, extension);
        // Entries carry no folder, so "Music\Track05.ogg" is cut after its backslash to
        // "Track05.ogg" before the comparison.
        if (FileSystem::sameName(name, wanted.substr(wanted.find('\\') + 1)) &&
            it->is_regular_file(ec)) {
          return true;
        }
      }
    }
  }
  return false;
}

std::optional<fs::path> resolveMediaName(const FileSystem& files, const std::string& name) {
  if (name.size() >= 2 && name[1] == ':') {
    // Clearing bit 0x20 turns 'd' (0x64) into 'D' (0x44).
    const char drive = static_cast<char>(name[0] & ~0x20);  // the letter in upper case
    if (drive != kDiscDriveLetter) return std::nullopt;
    // Skips the colon and any run of separators: "D:\Movie\X.avi" becomes "Music\Movie\X.avi",
    // while a bare "D:\" names no file.
    size_t rest = 2;
    while (rest < name.size() && (name[rest] == '\\' || name[rest] == '/')) ++rest;
    if (rest == name.size()) return std::nullopt;
    return files.resolve(std::string(kDiscFolder) + "\\" + name.substr(rest));
  }
  return files.resolve(name);
}

uint32_t WavInfo::lengthMs() const {
  // Bits are rounded up to whole bytes. At 22050 Hz, mono, 8 bits, 44100 data bytes give 2000 ms;
  // a default WavInfo gives 0 instead of dividing by zero.
  const uint64_t bytesPerSecond = static_cast<uint64_t>(rate) * channels * ((bits + 7) / 8);
  return bytesPerSecond == 0 ? 0
                             : static_cast<uint32_t>(uint64_t{dataBytes} * 1000 / bytesPerSecond);
}

std::optional<WavInfo> readWavInfo(const fs::path& file) {
  std::error_code ec;
  const uint64_t size = fs::file_size(file, ec);
  if (ec || size < 12) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  uint8_t head[12];
  if (!readAt(in, 0, head, sizeof head) || !isTag(head, "RIFF") || !isTag(head + 8, "WAVE")) {
    return std::nullopt;
  }
  WavInfo info;
  bool haveFormat = false;
  uint64_t at = 12;
  // Each turn moves on by at least the 8 header bytes, so the walk ends even on chunks of size 0;
  // 64-bit offsets keep a huge chunk size from wrapping.
  while (at + 8 <= size) {
    uint8_t chunk[8];
    if (!readAt(in, at, chunk, sizeof chunk)) return std::nullopt;
    const uint32_t bytes = readLe32(chunk + 4);
    const uint64_t body = at + 8;
    if (isTag(chunk, "fmt ")) {
      uint8_t fmt[16];
      // A longer format chunk is accepted, but only its first 16 bytes are read.
      if (bytes < sizeof fmt || body + sizeof fmt > size || !readAt(in, body, fmt, sizeof fmt)) {
        return std::nullopt;
      }
      const uint16_t format = readLe16(fmt);
      info.channels = readLe16(fmt + 2);
      info.rate = static_cast<int>(readLe32(fmt + 4));
      info.bits = readLe16(fmt + 14);
      // Plain PCM is what every decoder plays.
      if (format != 1 || info.channels < 1 || info.channels > 2 || info.rate < 1 ||
          info.rate > 192000 || (info.bits != 8 && info.bits != 16)) {
        return std::nullopt;
      }
      haveFormat = true;
    } else if (isTag(chunk, "data")) {
      // The format must come before the data, and the walk stops at the first data chunk.
      if (!haveFormat || body + bytes > size) return std::nullopt;
      info.dataBytes = bytes;
      return info;
    }
    // A 5-byte chunk with its body at 20 puts the next header at 26, not 25.
    at = body + bytes + (bytes & 1);  // chunks are padded to an even size
  }
  return std::nullopt;
}

uint32_t AviInfo::lengthMs() const {
  // The product is taken in 64 bits: 66667 microseconds times 150 frames gives 10000 ms.
  return static_cast<uint32_t>(uint64_t{microsecondsPerFrame} * frames / 1000);
}

std::optional<AviInfo> readAviInfo(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // RIFF 'AVI ', LIST 'hdrl', then the 'avih' chunk of 56 bytes.
  std::array<uint8_t, 32 + 56> head{};
  if (!readAt(in, 0, head.data(), head.size())) return std::nullopt;
  const uint8_t* p = head.data();
  // The offsets are fixed, so a file whose 'avih' chunk is not first in the header list is
  // refused.
  if (!isTag(p, "RIFF") || !isTag(p + 8, "AVI ") || !isTag(p + 12, "LIST") ||
      !isTag(p + 20, "hdrl") || !isTag(p + 24, "avih") || readLe32(p + 28) < 56) {
    return std::nullopt;
  }
  const uint8_t* avih = p + 32;
  AviInfo info;
  info.microsecondsPerFrame = readLe32(avih);
  info.frames = readLe32(avih + 16);
  const uint32_t w = readLe32(avih + 32);
  const uint32_t h = readLe32(avih + 36);
  // Checked while still unsigned, so the casts to int below cannot change the value.
  if (w < 1 || w > 4096 || h < 1 || h > 4096) return std::nullopt;
  info.width = static_cast<int>(w);
  info.height = static_cast<int>(h);
  return info;
}

}  // namespace host
