// The completion marker "C:GAMEDATA.KDX": a small file of 96 random bytes that a
// human house's victory makes valid. While it is valid the set-up screen offers the
// fifth scenario; every save writes it again, keeping its validity.
#pragma once

#include <cstdint>

inline constexpr const char* kCompletionMarkerFile = "C:GAMEDATA.KDX";
constexpr int32_t kCompletionMarkerBytes = 96;

// The marker rule: the sum of the 96 bytes plus the offset is a multiple of the
// modulus.
bool bCompletionMarkerRuleHolds(const uint8_t (&bytes)[kCompletionMarkerBytes]);

// The marker file holds exactly 96 bytes that keep the rule.
bool bReadCompletionMarker();
// Writes the marker, valid or not; an existing valid marker stays valid. False
// when the file could not be written (the old marker is then left as it was).
bool bWriteCompletionMarker(bool valid);
