// Half-width katakana in message texts. The message data writes kana in the one-
// byte half-width forms (0xA6..0xDF) and the engine turns each into the full-width
// character of the same sound, hiragana or katakana, taking a following voiced mark
// (0xDE) or semi-voiced mark (0xDF) into the same character.
#pragma once

#include <cstdint>

// The trail byte, in Shift-JIS row 0x83, of the full-width katakana of a half-width
// katakana byte. The long-vowel mark 0xB0 and the two marks 0xDE and 0xDF standing
// alone have no entry and give 0, as do bytes outside 0xA6..0xDF.
uint8_t iHalfKanaTrail(uint8_t halfWidth);

// The katakana trail byte after a voiced mark: ヴ (0x94) for ウ, else the next code
// point of the row, which is the voiced form of every kana that has one.
uint8_t iVoicedKanaTrail(uint8_t trail);
// The katakana trail byte after a semi-voiced mark: two code points on (ハ → パ).
uint8_t iSemiVoicedKanaTrail(uint8_t trail);

// The trail byte in row 0x82 of the hiragana of the same sound as a katakana trail
// byte of row 0x83. The katakana row skips 0x7F, the hiragana row does not.
uint8_t iHiraganaTrail(uint8_t katakanaTrail);

constexpr uint8_t kHiraganaLead = 0x82;
constexpr uint8_t kKatakanaLead = 0x83;
constexpr uint8_t kVoicedMark = 0xDE;
constexpr uint8_t kSemiVoicedMark = 0xDF;

inline bool bIsHalfWidthKana(uint8_t b) { return b >= 0xA6 && b <= 0xDF; }
