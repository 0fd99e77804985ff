// A person's experience of domestic work, one (level, steps) pair each for
// agriculture, commerce and building. A unit leader's work adds steps; twelve steps
// make a level, up to level 11, and the unit work turns five levels into the
// matching skill.
#pragma once

#include <cstdint>

enum EWorkKind : int32_t {
  WORK_AGRICULTURE = 0,
  WORK_COMMERCE = 1,
  WORK_BUILDING = 2,
};

struct MWorkExperience {
  uint8_t level = 0;
  uint8_t steps = 0;
};

constexpr int32_t kWorkLevelCap = 11;
constexpr int32_t kWorkStepsPerLevel = 12;

// One step; answers the level. A missing pair (nullptr) answers 0 throughout.
int32_t iAddWorkExperience(MWorkExperience* pair);
int32_t iWorkExperienceLevel(const MWorkExperience* pair);
// The level less the amount, not below 0; answers the level.
int32_t iSpendWorkExperience(MWorkExperience* pair, int32_t amount);
// The 16-bit form with the level in the high byte and the steps in the low byte.
void vStoreWorkExperience(MWorkExperience* pair, uint16_t packed);
int32_t iPackWorkExperience(const MWorkExperience* pair);
void vClearWorkExperience(MWorkExperience* pair);
