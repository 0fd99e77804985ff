// The fixed tables of houses, castles and persons: names of ranks, statuses,
// professions, skills, merchants and trainings, the troop and merit steps of the
// ranks, the banner colours, the court-rank steps, the flag masks and the table of
// neighbouring castles. Texts are kept as UTF-8 source literals and shown through
// SJ(), which gives their Shift-JIS form.
#pragma once

#include <cstdint>

// --- Persons ----------------------------------------------------------------------
extern const char* const gRankNames[6];
extern const char* const gStatusNames[9];
// Sex 0..1, then profession + 2 (professions 0..4).
extern const char* const gSexAndProfessionNames[7];
extern const char* const gSkillNames[10];
extern const char* const gAptitudeNames[4];
// Aptitude 0..6 as a letter.
extern const char* const gAptitudeLetters[7];
// The text of a value outside its table.
extern const char* const kOutOfTableName;
extern const int32_t gMaxTroopsByRank[6];
extern const int32_t gMeritForRank[6];
// The state-flag masks (seven), then the six domestic-skill bits and the four
// battle-skill bits.
extern const uint16_t gCommanderFlagMasks[17];

// Shift-JIS texts of the tables; "－－－" for a value outside the table.
const char* sRankNameText(int32_t rank);
const char* sStatusNameText(int32_t status);
const char* sSexNameText(int32_t sex);
const char* sProfessionNameText(int32_t profession);
// "×" Ｅ Ｄ Ｃ Ｂ Ａ Ｓ for 0..6; the empty text outside.
const char* sAptitudeLetterText(int32_t aptitude);
// "○" / "×".
const char* sMarkText(bool yes);
// "済" / "未".
const char* sActedText(bool acted);

// --- Houses -----------------------------------------------------------------------
extern const uint16_t gHouseFlagMasks[12];
extern const uint8_t gBannerColours[64];
// For court-standing levels 0..22: the index in the court-rank table of the first
// rank whose grade is at most the level.
extern const int32_t gFirstRankIndexByLevel[23];

// --- Court ranks ------------------------------------------------------------------
// For each grade 0..23, how many ranks at the start of the court-rank table have
// that grade or a better one.
extern const int32_t gCourtRankGradeCounts[24];

// --- Castles ----------------------------------------------------------------------
// Five neighbour ids per castle id 1..64, filled from the front, -1 for the rest.
extern const int8_t gCastleNeighbours[64][5];
// Merchant kinds 0..9, then the attack policies 0..2 at 10..12.
extern const char* const gMerchantAndPolicyNames[13];

// Puts every house, castle and person record (and the none records and all-valid
// switches) back to its start-up state.
void vResetPeopleForTest();
