// The row operations that every block of pixels goes through. They are the inner
// loops of all drawing: copies go to the C library, and the combining modes work on
// sixteen pixels at a time.
#include <cstdint>
#include <cstring>

#include "platform/surface.h"

namespace {

// In the 16-colour modes the colour lives in the low 4 bits of a pixel.
constexpr uint8_t kColourBits = 15;

// Sixteen pixels at a time, written with the compiler's vector extension so that
// the loops are vector code at every optimisation level; the tail of a row goes
// through one more vector step on a copy.
typedef uint8_t Pixels16 __attribute__((vector_size(16)));
constexpr int32_t kLanes = 16;

inline Pixels16 vLoad(const uint8_t* p) {
  Pixels16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void vStore(uint8_t* p, Pixels16 v) { std::memcpy(p, &v, sizeof v); }
inline Pixels16 vBroadcast(uint8_t b) {
  return Pixels16{b, b, b, b, b, b, b, b, b, b, b, b, b, b, b, b};
}

// Applies op (target, source) -> new target along one row.
template <typename Op>
inline void vCombineRow(const uint8_t* source, uint8_t* target, int32_t w, Op op) {
  int32_t i = 0;
  for (; i + kLanes <= w; i += kLanes) vStore(target + i, op(vLoad(target + i), vLoad(source + i)));
  if (i < w) {
    const auto rest = static_cast<size_t>(w - i);
    Pixels16 t = {}, s = {};
    std::memcpy(&t, target + i, rest);
    std::memcpy(&s, source + i, rest);
    t = op(t, s);
    std::memcpy(target + i, &t, rest);
  }
}

void vXorRow(const uint8_t* source, uint8_t* target, int32_t w, bool sixteen) {
  const Pixels16 keep = vBroadcast(sixteen ? kColourBits : 0xFF);
  vCombineRow(source, target, w, [keep](Pixels16 t, Pixels16 s) { return (t & keep) ^ s; });
}

void vTransparentRow(const uint8_t* source, uint8_t* target, int32_t w, uint8_t keyMask) {
  const Pixels16 key = vBroadcast(keyMask);
  vCombineRow(source, target, w, [key](Pixels16 t, Pixels16 s) {
    // All ones where the source pixel is the key and the target shows through.
    const auto through = reinterpret_cast<Pixels16>((s & key) == Pixels16{});
    return (t & through) | (s & ~through);
  });
}

// Whether the bytes spanned by two blocks of rows meet.
bool bRowsOverlap(const uint8_t* source, int32_t sourceStep, const uint8_t* target,
                  int32_t targetStep, int32_t w, int32_t n) {
  auto span = [&](const uint8_t* first, int32_t step, const uint8_t*& lo, const uint8_t*& hi) {
    const ptrdiff_t last = static_cast<ptrdiff_t>(step) * (n - 1);
    lo = last < 0 ? first + last : first;
    hi = (last < 0 ? first : first + last) + w;
  };
  const uint8_t *sourceLo, *sourceHi, *targetLo, *targetHi;
  span(source, sourceStep, sourceLo, sourceHi);
  span(target, targetStep, targetLo, targetHi);
  const auto a = reinterpret_cast<uintptr_t>(sourceLo), b = reinterpret_cast<uintptr_t>(sourceHi);
  const auto c = reinterpret_cast<uintptr_t>(targetLo), d = reinterpret_cast<uintptr_t>(targetHi);
  return a < d && c < b;
}

}  // namespace

void vClearPixels(uint8_t* target, int32_t w, int32_t h, int32_t mode) {
  if (target == nullptr || w <= 0 || h < 0) return;
  const uint8_t value = mode == COLOUR_MODE_256 ? 0 : 16;
  std::memset(target, value, static_cast<size_t>(w) * static_cast<size_t>(h + kSurfaceMargin));
}

void vFillRows(uint8_t* target, int32_t targetStep, int32_t w, int32_t n, uint8_t value) {
  if (w <= 0) return;
  for (int32_t r = 0; r < n; ++r, target += targetStep) std::memset(target, value, w);
}

void vCopyRows(const uint8_t* source, int32_t sourceStep, uint8_t* target, int32_t targetStep,
               int32_t w, int32_t n) {
  if (w <= 0 || n <= 0) return;
  // Areas of one surface may overlap; the caller picks the row order that is safe,
  // and each row is moved as a whole.
  if (bRowsOverlap(source, sourceStep, target, targetStep, w, n)) {
    for (int32_t r = 0; r < n; ++r, source += sourceStep, target += targetStep) {
      std::memmove(target, source, w);
    }
    return;
  }
  for (int32_t r = 0; r < n; ++r, source += sourceStep, target += targetStep) {
    std::memcpy(target, source, w);
  }
}

void vAndRows(const uint8_t* source, int32_t sourceStep, uint8_t* target, int32_t targetStep,
              int32_t w, int32_t n) {
  for (int32_t r = 0; r < n; ++r, source += sourceStep, target += targetStep) {
    vCombineRow(source, target, w, [](Pixels16 t, Pixels16 s) { return t & s; });
  }
}

void vOrRows(const uint8_t* source, int32_t sourceStep, uint8_t* target, int32_t targetStep,
             int32_t w, int32_t n) {
  for (int32_t r = 0; r < n; ++r, source += sourceStep, target += targetStep) {
    vCombineRow(source, target, w, [](Pixels16 t, Pixels16 s) { return t | s; });
  }
}

void vXorRows(const uint8_t* source, int32_t sourceStep, uint8_t* target, int32_t targetStep,
              int32_t w, int32_t n, int32_t mode) {
  // Source pixels carry 16 + n in the 16-colour modes, so reducing the target to its
  // colour bits first keeps the result at 16 + n as well.
  const bool sixteen = mode != COLOUR_MODE_256;
  for (int32_t r = 0; r < n; ++r, source += sourceStep, target += targetStep) {
    vXorRow(source, target, w, sixteen);
  }
}

void vTransparentRows(const uint8_t* source, int32_t sourceStep, uint8_t* target,
                      int32_t targetStep, int32_t w, int32_t n, int32_t mode) {
  const uint8_t keyMask = mode == COLOUR_MODE_256 ? 0xFF : kColourBits;
  for (int32_t r = 0; r < n; ++r, source += sourceStep, target += targetStep) {
    vTransparentRow(source, target, w, keyMask);
  }
}

void vReadRows(const uint8_t* source, int32_t sourceStep, uint8_t* target, int32_t targetStep,
               int32_t w, int32_t n) {
  if (w <= 0) return;
  for (int32_t r = 0; r < n; ++r, source += sourceStep, target += targetStep) {
    std::memcpy(target, source, w);
  }
}

void vMonoRowsOpaque(const uint8_t* bits, uint8_t* target, int32_t targetStep, int32_t w,
                     int32_t n, uint8_t foreground, uint8_t background) {
  if (w <= 0) return;
  const int32_t rowBytes = (w + 7) / 8;
  for (int32_t r = 0; r < n; ++r, bits += rowBytes, target += targetStep) {
    for (int32_t x = 0; x < w; ++x) {
      const bool ink = (bits[x >> 3] & (0x80 >> (x & 7))) != 0;
      target[x] = ink ? foreground : background;
    }
  }
}

void vMonoRowsTransparent(const uint8_t* bits, uint8_t* target, int32_t targetStep, int32_t w,
                          int32_t n, uint8_t foreground) {
  if (w <= 0) return;
  const int32_t rowBytes = (w + 7) / 8;
  for (int32_t r = 0; r < n; ++r, bits += rowBytes, target += targetStep) {
    for (int32_t byte = 0; byte < rowBytes; ++byte) {
      uint8_t b = bits[byte];
      if (b == 0) continue;  // glyph rows are mostly empty
      const int32_t x0 = byte * 8;
      const int32_t end = w - x0 < 8 ? w - x0 : 8;
      for (int32_t k = 0; k < end; ++k, b <<= 1) {
        if (b & 0x80) target[x0 + k] = foreground;
      }
    }
  }
}

void vPackNibbles(const uint8_t* pixels, uint8_t* packed, int32_t w, int32_t n) {
  if (w <= 0) return;
  for (int32_t r = 0; r < n; ++r) {
    int32_t x = 0;
    for (; x + 1 < w; x += 2) {
      *packed++ = static_cast<uint8_t>(((pixels[x] & kColourBits) << 4) | (pixels[x + 1] & kColourBits));
    }
    if (x < w) *packed++ = static_cast<uint8_t>((pixels[x] & kColourBits) << 4);
    pixels += w;
  }
}

void vUnpackNibbles(const uint8_t* packed, uint8_t* pixels, int32_t w, int32_t n) {
  if (w <= 0) return;
  for (int32_t r = 0; r < n; ++r) {
    int32_t x = 0;
    for (; x + 1 < w; x += 2) {
      const uint8_t b = *packed++;
      pixels[x] = static_cast<uint8_t>(16 + (b >> 4));
      pixels[x + 1] = static_cast<uint8_t>(16 + (b & kColourBits));
    }
    if (x < w) pixels[x] = static_cast<uint8_t>(16 + (*packed++ >> 4));
    pixels += w;
  }
}
