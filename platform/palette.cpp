// Setting and fading ranges of the shared palette. Colours come as triples in the
// order blue, red, green (the order of the 16-colour bits); the display's static
// entries 0-9 and 246-255 are never touched.
#include <algorithm>
#include <vector>

#include "host/host.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/surface.h"

namespace {

constexpr int64_t kFirstProgramEntry = 10;
constexpr int64_t kEndProgramEntries = 246;

// The first palette entry a range starts at in the current colour mode: the
// 16-colour set lives in entries 16-31.
int64_t iFirstEntry(int32_t first) {
  return gSurface->colourMode != COLOUR_MODE_256 ? static_cast<int64_t>(first) + 16 : first;
}

}  // namespace

void vSetPaletteColours(int32_t first, int32_t count, const uint8_t* colours) {
  if (colours == nullptr || count <= 0) return;
  const int64_t start = iFirstEntry(first);
  const int64_t begin = std::max(start, kFirstProgramEntry);
  const int64_t end = std::min(start + count, kEndProgramEntries);
  if (begin >= end) return;
  const int32_t shift = gSurface->paletteShift;
  const uint8_t* triple = colours + (begin - start) * 3;
  for (int64_t e = begin; e < end; ++e, triple += 3) {
    // Components wider than the precision lose their high bits, as a byte store does.
    const auto blue = static_cast<uint8_t>(triple[0] << shift);
    const auto red = static_cast<uint8_t>(triple[1] << shift);
    const auto green = static_cast<uint8_t>(triple[2] << shift);
    gColourTable[e] = MColourQuad{blue, green, red, 0};
    gPaletteEntries[e] = MPaletteEntry{red, green, blue, kPaletteReserved};
  }
  vAnimatePalette(static_cast<int32_t>(begin), static_cast<int32_t>(end - begin));
  // The window shows the surface through the palette only when it is presented:
  // that is the moment the player sees the colours change.
  iCopySurfaceToWindow(gSurfaceIndex, 0, 0, gSurface->width, gSurface->height);
}

void vFadePalette(int32_t first, int32_t count, const uint8_t* target, int32_t steps,
                  int32_t delay) {
  if (target == nullptr || count <= 0 || steps <= 0) return;
  // Only the program's entries can change; the rest of the range is left out of the
  // work (but the fade still takes its time).
  const int64_t start = iFirstEntry(first);
  const int64_t skip = std::max<int64_t>(kFirstProgramEntry - start, 0);
  const int64_t end = std::min<int64_t>(count, kEndProgramEntries - start);
  const int64_t n = std::max<int64_t>(end - skip, 0);
  const int32_t shift = gSurface->paletteShift;
  std::vector<uint8_t> from(static_cast<size_t>(n) * 3);
  std::vector<uint8_t> now(static_cast<size_t>(n) * 3);
  for (int64_t i = 0; i < n; ++i) {
    const MColourQuad& q = gColourTable[start + skip + i];
    from[i * 3] = static_cast<uint8_t>(q.blue >> shift);
    from[i * 3 + 1] = static_cast<uint8_t>(q.red >> shift);
    from[i * 3 + 2] = static_cast<uint8_t>(q.green >> shift);
  }
  const uint8_t* goal = target + skip * 3;
  // The fade keeps to its time: step i is due `delay` sixtieths after step i - 1 was,
  // counted from the start and not from the end of the drawing. A step whose time
  // is already over when it comes up (the screen took longer to show the one before
  // than a step lasts) is passed over, so that a slow display makes a fade coarser,
  // never longer. The last step, which sets the target, is always shown.
  const uint64_t stepMs = static_cast<uint64_t>(std::max<int64_t>(static_cast<int64_t>(delay) * 50 / 3, 0));
  uint64_t due = host::get().milliseconds();
  for (int32_t step = 1; step <= steps; ++step) {
    due += stepMs;
    const bool late = step < steps && stepMs > 0 && host::get().milliseconds() >= due;
    if (!late) {
      for (size_t k = 0; k < now.size(); ++k) {
        now[k] = static_cast<uint8_t>(
            (static_cast<int64_t>(steps - step) * from[k] + static_cast<int64_t>(step) * goal[k]) / steps);
      }
      if (n > 0) {
        vSetPaletteColours(static_cast<int32_t>(first + skip), static_cast<int32_t>(n), now.data());
      }
    }
    vWaitUntil(due);
  }
}
