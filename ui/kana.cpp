#include "ui/kana.h"

namespace {

constexpr uint8_t kFirstHalfKana = 0xA6;

// Indexed by byte - 0xA6, for 0xA6 (ｦ) through 0xDF (ﾟ).
constexpr uint8_t kHalfKanaTrail[0xDF - kFirstHalfKana + 1] = {
    0x92,                          // ｦ
    0x40, 0x42, 0x44, 0x46, 0x48,  // ｧ ｨ ｩ ｪ ｫ
    0x83, 0x85, 0x87,              // ｬ ｭ ｮ
    0x62,                          // ｯ
    0x00,                          // ｰ has no katakana of its own
    0x41, 0x43, 0x45, 0x47, 0x49,  // ｱ ｲ ｳ ｴ ｵ
    0x4A, 0x4C, 0x4E, 0x50, 0x52,  // ｶ ｷ ｸ ｹ ｺ
    0x54, 0x56, 0x58, 0x5A, 0x5C,  // ｻ ｼ ｽ ｾ ｿ
    0x5E, 0x60, 0x63, 0x65, 0x67,  // ﾀ ﾁ ﾂ ﾃ ﾄ
    0x69, 0x6A, 0x6B, 0x6C, 0x6D,  // ﾅ ﾆ ﾇ ﾈ ﾉ
    0x6E, 0x71, 0x74, 0x77, 0x7A,  // ﾊ ﾋ ﾌ ﾍ ﾎ
    0x7D, 0x7E, 0x80, 0x81, 0x82,  // ﾏ ﾐ ﾑ ﾒ ﾓ
    0x84, 0x86, 0x88,              // ﾔ ﾕ ﾖ
    0x89, 0x8A, 0x8B, 0x8C, 0x8D,  // ﾗ ﾘ ﾙ ﾚ ﾛ
    0x8F,                          // ﾜ
    0x93,                          // ﾝ
    0x00, 0x00,                    // ﾞ ﾟ standing alone
};
static_assert(sizeof kHalfKanaTrail == 0xDF - 0xA6 + 1);

constexpr uint8_t kKatakanaU = 0x45;   // ウ
constexpr uint8_t kKatakanaVu = 0x94;  // ヴ

}  // namespace

uint8_t iHalfKanaTrail(uint8_t halfWidth) {
  if (!bIsHalfWidthKana(halfWidth)) return 0;
  return kHalfKanaTrail[halfWidth - kFirstHalfKana];
}

uint8_t iVoicedKanaTrail(uint8_t trail) {
  return trail == kKatakanaU ? kKatakanaVu : static_cast<uint8_t>(trail + 1);
}

uint8_t iSemiVoicedKanaTrail(uint8_t trail) { return static_cast<uint8_t>(trail + 2); }

uint8_t iHiraganaTrail(uint8_t katakanaTrail) {
  const int32_t t = katakanaTrail;
  return static_cast<uint8_t>(t >= 0x80 ? t - 1 + 0x5F : t + 0x5F);
}
