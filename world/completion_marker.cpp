#include "world/completion_marker.h"

#include <cstring>
#include <span>

#include "platform/file.h"
#include "platform/util.h"
#include "world/save_game.h"

namespace {

// The marker rule and the shape of its random bytes.
constexpr int32_t kMarkerOffset = 0x35;
constexpr int32_t kMarkerModulus = 251;
constexpr int32_t kMarkerByteBound = 200;
constexpr int32_t kMarkerFirstRaised = 8;

int32_t iMarkerSum(const uint8_t (&bytes)[kCompletionMarkerBytes]) {
  int32_t sum = 0;
  for (uint8_t b : bytes) sum += b;
  return sum;
}

// What the sum still lacks to the next multiple of the modulus.
int32_t iMarkerShortfall(const uint8_t (&bytes)[kCompletionMarkerBytes]) {
  const int32_t rest = (iMarkerSum(bytes) + kMarkerOffset) % kMarkerModulus;
  return rest == 0 ? 0 : kMarkerModulus - rest;
}

void vRandomMarkerBytes(uint8_t (&bytes)[kCompletionMarkerBytes]) {
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(iRandomBelow(kMarkerByteBound));
}

// Raises bytes below 128 one after another from a random start among the first few
// until the rule holds; false when the bytes ran out first.
bool bRaiseToRule(uint8_t (&bytes)[kCompletionMarkerBytes]) {
  for (int32_t i = iRandomBelow(kMarkerFirstRaised); i < kCompletionMarkerBytes; ++i) {
    const int32_t shortfall = iMarkerShortfall(bytes);
    if (shortfall == 0) return true;
    if (bytes[i] >= 128) continue;
    const int32_t room = 128 - bytes[i];
    bytes[i] = static_cast<uint8_t>(bytes[i] + 1 + iRandomBelow(shortfall < room ? shortfall : room));
  }
  return iMarkerShortfall(bytes) == 0;
}

}  // namespace

bool bCompletionMarkerRuleHolds(const uint8_t (&bytes)[kCompletionMarkerBytes]) {
  return iMarkerShortfall(bytes) == 0;
}

bool bReadCompletionMarker() {
  const MFileHandle file = pOpenExistingFile(kCompletionMarkerFile, 0);
  if (file == kInvalidFileHandle) return false;
  uint8_t bytes[kCompletionMarkerBytes + 1] = {};
  const int32_t n = iReadFile(file, bytes, static_cast<int32_t>(sizeof bytes));
  bCloseFile(file);
  // Exactly 96 bytes: a longer file is not a marker either.
  if (n != kCompletionMarkerBytes) return false;
  uint8_t marker[kCompletionMarkerBytes];
  std::memcpy(marker, bytes, sizeof marker);
  return bCompletionMarkerRuleHolds(marker);
}

namespace {

bool bWriteMarkerBytes(bool valid) {
  uint8_t bytes[kCompletionMarkerBytes];
  for (;;) {
    vRandomMarkerBytes(bytes);
    if (!valid) {
      if (!bCompletionMarkerRuleHolds(bytes)) break;
      continue;
    }
    if (bCompletionMarkerRuleHolds(bytes) || bRaiseToRule(bytes)) break;
  }
  // Through a temporary file renamed over the old one: a failed write leaves the
  // marker as it was.
  return iWriteFileAtomically(kCompletionMarkerFile, std::span<const uint8_t>(bytes, sizeof bytes)) == SAVE_OK;
}

}  // namespace

bool bWriteCompletionMarker(bool valid) {
  // A marker keeps its validity when it is written again.
  if (!valid && bReadCompletionMarker()) valid = true;
  if (!bWriteMarkerBytes(valid)) return false;
  if (!valid) return true;
  // A valid marker that does not read back as one is written once more.
  if (!bReadCompletionMarker() && !bWriteMarkerBytes(true)) return false;
  return true;
}

