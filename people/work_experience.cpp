/*
 * Counts steps of work into a level, lets levels be spent, and packs both numbers into 16 bits; a
 * null pair yields 0 or is ignored.
 */
#include "people/work_experience.h"

int32_t iAddWorkExperience(MWorkExperience* pair) {
  if (pair == nullptr) return 0;
  // At the level cap the steps still start again from 0.
  if (pair->steps + 1 >= kWorkStepsPerLevel) {
    pair->steps = 0;
    if (pair->level < kWorkLevelCap) ++pair->level;
  } else {
    ++pair->steps;
  }
  return pair->level;
}

int32_t iWorkExperienceLevel(const MWorkExperience* pair) { return pair == nullptr ? 0 : pair->level; }

int32_t iSpendWorkExperience(MWorkExperience* pair, int32_t amount) {
  if (pair == nullptr) return 0;
  if (amount <= 0) return pair->level;
  // Comparing first keeps the subtraction from wrapping below 0.
  pair->level = amount >= pair->level ? 0 : static_cast<uint8_t>(pair->level - amount);
  return pair->level;
}

void vStoreWorkExperience(MWorkExperience* pair, uint16_t packed) {
  if (pair == nullptr) return;
  pair->level = static_cast<uint8_t>(packed >> 8);
  pair->steps = static_cast<uint8_t>(packed & 0xFF);
}

// Level 3 with 5 steps packs to 3 * 256 + 5 = 773.
int32_t iPackWorkExperience(const MWorkExperience* pair) {
  return pair == nullptr ? 0 : (pair->level << 8) | pair->steps;
}

void vClearWorkExperience(MWorkExperience* pair) {
  if (pair != nullptr) *pair = MWorkExperience();
}
