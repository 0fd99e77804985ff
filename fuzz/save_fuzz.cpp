// The loader of saved games and scenario files. The input is tried as it stands,
// as a saved game and as a scenario (only the exact lengths get past the length
// check), then laid over a world that keeps every rule, at a place the input's
// first bytes choose, so that the header check, the world checker and the record
// readers all see it. A world that loads must save, load and save again to the
// same bytes; that costs several passes over the whole world, so only inputs that
// ask for it (three bits of their fourth byte) take it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "platform/system.h"
#include "world/save_bytes.h"
#include "world/save_game.h"
#include "world/world.h"

namespace {

struct MFuzzState {
  MFuzzState() : sound(kSaveFileBytes, 0), sections(kWorldSectionsBytes), again(kWorldSectionsBytes) {
    host::install(std::make_unique<host::ScriptedHost>());
    vResetPlatformForTest();
    // The sound world: every record free but numbered, in the first month, under a
    // proper header.
    MSaveHeader header;
    header.vBuild(sound.data());
    vWriteU16(sound.data() + kSaveHeaderBytes + kGameStateSectionAt + 2, 1);
    uint8_t* units = sound.data() + kSaveHeaderBytes + kUnitSectionAt;
    for (int32_t i = 0; i < 744; ++i) vWriteU16(units + 82 * i, i + 1);
    if (iLoadWorldBytes(sound, true, false) != SAVE_OK) __builtin_trap();
  }

  std::vector<uint8_t> sound;
  std::vector<uint8_t> fitted;
  std::vector<uint8_t> sections;
  std::vector<uint8_t> again;
};

MFuzzState& rState() {
  static MFuzzState state;
  return state;
}

void vRoundTrip(MFuzzState& s) {
  vBuildWorldSections(std::span<uint8_t, kWorldSectionsBytes>(s.sections.data(), kWorldSectionsBytes));
  if (iLoadWorldBytes(s.sections, false, false) != SAVE_OK) return;
  vBuildWorldSections(std::span<uint8_t, kWorldSectionsBytes>(s.again.data(), kWorldSectionsBytes));
  if (iLoadWorldBytes(s.again, false, false) != SAVE_OK) __builtin_trap();
  vBuildWorldSections(std::span<uint8_t, kWorldSectionsBytes>(s.sections.data(), kWorldSectionsBytes));
  if (s.sections != s.again) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MFuzzState& s = rState();
  const std::span<const uint8_t> input(data, size);
  iLoadWorldBytes(input, true, false);
  iLoadWorldBytes(input, false, true);
  if (size < 4) return 0;

  // Laid over the sound world: the first three bytes pick the place, the fourth
  // whether the header goes too.
  s.fitted = s.sound;
  const size_t at = (static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8 |
                     static_cast<size_t>(data[2]) << 16) % s.fitted.size();
  const size_t n = size - 4 < s.fitted.size() - at ? size - 4 : s.fitted.size() - at;
  std::memcpy(s.fitted.data() + at, data + 4, n);
  const bool asSave = (data[3] & 1) != 0;
  const std::span<const uint8_t> file =
      asSave ? std::span<const uint8_t>(s.fitted) : std::span<const uint8_t>(s.fitted).subspan(kSaveHeaderBytes);
  if (iLoadWorldBytes(file, asSave, (data[3] & 2) != 0) == SAVE_OK && (data[3] & 0x1C) == 0x1C) vRoundTrip(s);
  return 0;
}
