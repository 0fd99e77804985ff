/*
 * Holds the constant tables that are indexed by rank, status, skill, grade or castle id, together
 * with text lookups that guard their indexes and a reset of the people records. The order of
 * entries is the contract: the raw tables carry no check of their own, while the text functions
 * turn an index outside the table into a fixed text. The reset writes the shared record arrays
 * first and then drops what was worked out from them.
 */
#include "people/people_tables.h"

#include "people/castle.h"
#include "people/castle_area_cache.h"
#include "people/castle_person_index.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/sjis.h"

const char* const gRankNames[6] = {"足軽頭", "侍大将", "部将", "家老", "宿老", "大名"};
const char* const gStatusNames[9] = {"大名", "現役", "独立", "浪人", "姫", "待機", "一向", "農民", "死亡"};
const char* const gSexAndProfessionNames[7] = {"男性", "女性", "忍者", "茶人", "剣豪", "僧侶", "切支丹"};
const char* const gSkillNames[10] = {"農業", "商業", "建設", "外交", "登用", "抜穴", "騎突", "三段", "焙烙", "騎鉄"};
const char* const gAptitudeNames[4] = {"足軽", "騎馬", "鉄砲", "水軍"};
const char* const gAptitudeLetters[7] = {"×", "Ｅ", "Ｄ", "Ｃ", "Ｂ", "Ａ", "Ｓ"};
const char* const kOutOfTableName = "－－－";
const int32_t gMaxTroopsByRank[6] = {2000, 2500, 3000, 3750, 4500, 5000};
// Indexed by rank. iRankForMerit compares from the highest step down, so the steps must not
// decrease: merit 160 misses 300 but reaches 150 and gives 部将. The last entry, the daimyo's, is
// not compared there.
const int32_t gMeritForRank[6] = {0, 50, 150, 300, 500, 500};
// The masks start again at 1 at entry 7 and at entry 13, so a mask alone does not say which group
// it belongs to; the index does.
const uint16_t gCommanderFlagMasks[17] = {0x4000, 0x2000, 0x1000, 0x0800, 0x0400, 0x0200, 0x0100, 1, 2,
                                          4,      8,      16,     32,     1,      2,      4,      8};

const uint16_t gHouseFlagMasks[12] = {0x001, 0x002, 0x004, 0x008, 0x010, 0x020,
                                      0x040, 0x080, 0x100, 0x200, 0x400, 0x800};
// Colours 7 and 35 share one palette index.
const uint8_t gBannerColours[64] = {160, 215, 217, 165, 169, 28,  226, 27,  37,  175, 48,  50,  108, 106, 121, 229,
                                    77,  141, 138, 135, 230, 112, 53,  62,  64,  70,  212, 221, 186, 213, 227, 153,
                                    162, 234, 235, 27,  173, 38,  177, 15,  111, 105, 92,  113, 133, 130, 74,  69,
                                    222, 208, 232, 220, 163, 224, 236, 140, 55,  119, 102, 237, 125, 51,  185, 184};
// Entry L equals gCourtRankGradeCounts[L + 1], because the ranks better than L stand before the
// first one at or below it. For level 20, two ranks have grade 21 or better, so the answer is
// index 2. Change both tables together.
const int32_t gFirstRankIndexByLevel[23] = {248, 245, 242, 236, 230, 224, 207, 191, 157, 148, 91, 66,
                                            50,  47,  29,  18,  17,  8,   5,   4,   2,   1,   0};
// The counts add up from the best grade down, so the difference of two neighbours is the number of
// ranks of one grade: 148 - 91 gives 57 ranks of grade 10. Entry 0 covers all 250 ranks, and the 0
// at grade 23 means that no rank reaches it.
const int32_t gCourtRankGradeCounts[24] = {250, 248, 245, 242, 236, 230, 224, 207, 191, 157, 148, 91,
                                           66,  50,  47,  29,  18,  17,  8,   5,   4,   2,   1,   0};

// The table is used as it stands, including its one one-sided pair: 52 lists 55,
// 55 does not list 52.
const int8_t gCastleNeighbours[64][5] = {
    {2, 3, 4, -1, -1},    {1, 4, -1, -1, -1},   {1, 5, 8, -1, -1},    {1, 2, 8, -1, -1},    {3, 6, -1, -1, -1},
    {5, 7, 9, -1, -1},    {6, 8, 9, -1, -1},    {3, 4, 7, 10, 11},    {6, 7, 13, 14, -1},   {8, 11, 12, -1, -1},
    {8, 10, 15, 16, -1},  {10, 16, 18, -1, -1}, {9, 19, -1, -1, -1},  {9, 15, 19, -1, -1},  {11, 14, 17, 19, -1},
    {11, 12, 17, 18, -1}, {15, 16, 20, 21, -1}, {12, 16, 22, -1, -1}, {13, 14, 15, 20, 23}, {17, 19, 21, -1, -1},
    {17, 20, 23, 25, -1}, {18, 25, 26, 29, -1}, {19, 21, 24, 28, -1}, {23, 27, 28, -1, -1}, {21, 22, 26, 27, -1},
    {22, 25, 27, -1, -1}, {24, 25, 26, 30, -1}, {23, 24, 31, -1, -1}, {22, 30, 32, -1, -1}, {27, 29, 31, 34, -1},
    {28, 30, 34, 35, -1}, {29, 33, 34, -1, -1}, {32, 36, -1, -1, -1}, {30, 31, 32, 38, 42}, {31, 37, -1, -1, -1},
    {33, 39, 42, -1, -1}, {35, 40, 41, -1, -1}, {34, 41, -1, -1, -1}, {36, 43, 44, -1, -1}, {37, 41, -1, -1, -1},
    {37, 38, 40, 49, -1}, {34, 36, 43, 45, -1}, {39, 42, 45, 48, -1}, {39, 46, 48, -1, -1}, {42, 43, 47, 49, -1},
    {44, 50, -1, -1, -1}, {45, 48, 52, -1, -1}, {43, 44, 47, 50, 51}, {41, 45, 52, -1, -1}, {46, 48, 53, -1, -1},
    {48, 53, 54, -1, -1}, {47, 49, 55, -1, -1}, {50, 51, 54, 57, -1}, {51, 53, 56, -1, -1}, {56, 58, -1, -1, -1},
    {54, 55, 58, -1, -1}, {53, 59, -1, -1, -1}, {55, 56, 59, 60, -1}, {57, 58, 61, -1, -1}, {58, 61, 62, -1, -1},
    {59, 60, 63, -1, -1}, {60, 63, 64, -1, -1}, {61, 62, -1, -1, -1}, {62, -1, -1, -1, -1},
};

const char* const gMerchantAndPolicyNames[13] = {"－－",     "常駐商人", "大砲商人", "鉄甲船商人", "闇商人",
                                                 "茶器商人", "武器商人", "書物商人", "珍品商人",   "高級商人",
                                                 "積極攻撃", "消極攻撃", "攻撃禁止"};

namespace {

// N is taken from the array itself, so the bound follows when a table grows.
template <int32_t N>
const char* sTableText(const char* const (&table)[N], int32_t index) {
  return index >= 0 && index < N ? SJ(table[index]) : SJ(kOutOfTableName);
}

}  // namespace

const char* sRankNameText(int32_t rank) { return sTableText(gRankNames, rank); }
const char* sStatusNameText(int32_t status) { return sTableText(gStatusNames, status); }

const char* sSexNameText(int32_t sex) {
  // The bound is 1 and not the table's end, because the professions follow in the same array:
  // without it a sex of 2 would read 忍者.
  return sex >= 0 && sex <= 1 ? SJ(gSexAndProfessionNames[sex]) : SJ(kOutOfTableName);
}

const char* sProfessionNameText(int32_t profession) {
  // The range is tested before the shift by 2, so -1 cannot land on 女性. Profession 0 reads entry
  // 2, 忍者, and 4 reads the last entry, 切支丹.
  return profession >= 0 && profession <= 4 ? SJ(gSexAndProfessionNames[profession + 2]) : SJ(kOutOfTableName);
}

const char* sAptitudeLetterText(int32_t aptitude) {
  return aptitude >= 0 && aptitude <= 6 ? SJ(gAptitudeLetters[aptitude]) : "";
}

const char* sMarkText(bool yes) { return yes ? SJ("○") : SJ("×"); }
const char* sActedText(bool acted) { return acted ? SJ("済") : SJ("未"); }

void vResetPeopleForTest() {
  for (MHouse& h : gHouses) h = MHouse();
  for (MCastle& c : gCastles) c = MCastle();
  for (MCommander& p : gCommanders) p = MCommander();
  // The shared none records are writable objects too, so a test may have changed them.
  gNoneHouse = MHouse();
  gNoneCastle = MCastle();
  gNoneCommander = MCommander();
  gHouseAllValid = 0;
  gCastleAllValid = 0;
  gCommanderAllValid = 0;
  // Both depend on the records just overwritten; if kept, they could still describe the castles
  // and persons of the test before.
  gCastlePersonIndex.vInvalidate();
  gCastleAreaCache.vForget();
  // The checks are switches, so they return to one common default and a test's setting does not
  // carry over into the next.
  gCheckCastleAreas = kKeptAnswerChecksByDefault;
  gCheckPersonIndex = kKeptAnswerChecksByDefault;
  gCheckCastlePay = kKeptAnswerChecksByDefault;
  gCheckHouseBorders = kKeptAnswerChecksByDefault;
  gCheckRelatives = kKeptAnswerChecksByDefault;
}
