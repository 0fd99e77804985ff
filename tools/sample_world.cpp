/*
 * Fills the game's global tables with an invented but repeatable world for one scenario and saves
 * each scenario through the game's own writer. A cast list fixes the persons, castles and
 * marriages that matter, and hashed draws fill in the rest, so the same scenario and map give the
 * same world again. The builder works in stages that lean on each other: persons and castles
 * first, then houses, then who stays where, then kinship, relations and the smaller tables. The
 * result stays in the global tables, so building a second world replaces the first.
 */
#include "tools/sample_world.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/text.h"
#include "host/scripted/scripted_host.h"
#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "people/people_tables.h"
#include "platform/file.h"
#include "platform/sjis.h"
#include "units/unit.h"
#include "world/court_rank.h"
#include "world/game_state.h"
#include "world/post.h"
#include "world/save_bytes.h"
#include "world/treasure.h"
#include "world/save_game.h"
#include "world/world.h"

namespace zmtools {

namespace {

// Hashes two numbers into one without keeping any state, so a draw depends on its arguments alone
// and not on how many draws came before it. The arithmetic is unsigned, where overflow simply
// wraps.
uint32_t iMix(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x632BE5ABu) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}
// Gives a value from 0 to below - 1. The bound must be positive, as 0 would divide by zero.
// Callers pass a record's number as a and a different b for each property; reusing a b for the
// same record would tie two properties together.
int32_t iDraw(uint32_t a, uint32_t b, int32_t below) {
  return static_cast<int32_t>(iMix(a, b) % static_cast<uint32_t>(below));
}

// --- Names (UTF-8; each piece one character, two bytes in Shift-JIS) ---------------

constexpr const char* kFamilyFirst[] = {"織", "今", "武", "上", "北", "毛", "島", "大", "長", "伊", "浅", "朝",
                                        "三", "斎", "松", "本", "佐", "前", "柴", "明", "細", "筒", "丹", "滝",
                                        "池", "蜂", "竹", "黒", "仙", "小", "宇", "吉", "尼", "山", "村", "宮",
                                        "土", "河", "香", "安", "石", "加", "福", "蒲", "森", "堀", "中", "久"};
constexpr const char* kFamilySecond[] = {"田", "川", "杉", "条", "利", "津", "友", "宗", "達", "井",
                                         "倉", "好", "藤", "平", "多", "原", "野", "部", "木", "羽",
                                         "中", "谷", "辺", "島", "沢", "岡", "山", "本", "村", "崎"};
constexpr const char* kGiven[] = {"信", "秀", "勝", "家", "利", "長", "義", "景", "元", "氏", "政", "忠",
                                  "輝", "光", "晴", "頼", "昌", "直", "正", "重", "高", "隆", "宗", "貞",
                                  "康", "虎", "経", "綱", "豊", "成", "清", "宣", "範", "房", "時", "弘"};
constexpr const char* kDaughterNames[] = {"市", "松", "菊", "梅", "竹", "蘭", "藤", "桜",
                                          "鶴", "亀", "雪", "花", "春", "夏", "秋", "冬"};

template <size_t N>
const char* sPick(const char* const (&table)[N], uint32_t a, uint32_t b) {
  return table[iMix(a, b) % N];
}

// Castle names of at most four characters (eight bytes).
constexpr const char* kCastleNames[kSampleCastles] = {
    "内城",   "飫肥",   "隈本",   "府内", "岩屋",   "立花山", "佐嘉",   "角牟礼", "勝尾", "湯築",   "岡豊",
    "白地",   "勝山",   "高嶺",   "吉田", "三原",   "岡山",   "月山",   "鳥取",   "竹田", "多聞山", "芥川",
    "八上",   "信貴山", "岸和田", "雑賀", "二条",   "坂本",   "清須",   "観音寺", "小谷", "那古野", "岡崎",
    "稲葉山", "一乗谷", "駿府",   "尾山", "岩村",   "浜松",   "七尾",   "富山",   "高遠", "躑躅",   "河越",
    "深志",   "小田原", "江戸",   "厩橋", "春日山", "古河",   "宇都宮", "太田",   "米沢", "黒川",   "山形",
    "尾浦",   "三戸",   "岩出山", "大崎", "横手",   "高水寺", "石巻",   "浪岡",   "松前"};

constexpr const char* kTreasurePrefix[] = {"天下", "名物", "秘伝", "古今", "南蛮",
                                           "唐渡", "稀代", "家伝", "無双", "千鳥"};
constexpr const char* kTreasureNoun[30] = {
    "茶碗",   "太刀",   "具足",   "名馬",   "短筒",   "剣術書", "馬術書", "砲術書", "兵法書", "医術書",
    "忍術書", "知識書", "農政書", "外交書", "鉱術書", "建築書", "歴史書", "宗教書", "文学書", "経典",
    "軍記",   "商業書", "屏風",   "地図",   "羅針盤", "時計",   "茶入",   "槍",     "陣羽織", "鉄扇"};

constexpr const char* kHighOffices[] = {
    "太政大臣", "関白",     "左大臣",   "右大臣",   "内大臣",   "大納言",   "権大納言", "中納言",   "権中納言", "参議",
    "近衛大将", "近衛中将", "近衛少将", "弾正大弼", "弾正少弼", "大膳大夫", "修理大夫", "左京大夫", "右京大夫"};
constexpr const char* kProvinces[] = {
    "山城", "大和", "河内", "和泉", "摂津", "伊賀", "伊勢", "志摩", "尾張", "三河", "遠江", "駿河", "甲斐",
    "伊豆", "相模", "武蔵", "安房", "上総", "下総", "常陸", "近江", "美濃", "飛騨", "信濃", "上野", "下野",
    "陸奥", "出羽", "若狭", "越前", "加賀", "能登", "越中", "越後", "佐渡", "丹波", "丹後", "但馬", "因幡",
    "伯耆", "出雲", "石見", "播磨", "美作", "備前", "備中", "備後", "安芸", "周防", "長門", "紀伊", "淡路",
    "阿波", "讃岐", "伊予", "土佐", "筑前", "筑後", "豊前", "豊後", "肥前", "肥後", "日向", "大隅", "薩摩"};
constexpr const char* kProvinceOffices[] = {"守", "介", "掾", "目"};

constexpr const char* kPostNames[kPostCount] = {"征夷大将軍", "管領",     "関東管領", "奥州探題",
                                                "中国探題",   "九州探題", "羽州探題"};

// How many court ranks at the table's start have grade n or above (the table runs
// from the highest rank down).
constexpr int32_t kRanksOfGradeOrAbove[24] = {250, 248, 245, 242, 236, 230, 224, 207, 191, 157, 148, 91,
                                              66,  50,  47,  29,  18,  17,  8,   5,   4,   2,   1,   0};

constexpr int32_t kHouseRelationAt = 6;  // the relations in the house's save record
constexpr int32_t kNeutralRelation = 8;

// --- The cast of the historical events ---------------------------------------------

// A house of the cast: its head and its castles, the capital first.
struct MCastHouse {
  int32_t head;
  std::vector<int32_t> castles;
};

// A person of the cast placed at a castle (whose owner he serves, or heads).
struct MCastPlace {
  int32_t person;
  int32_t castle;
};

// What is fixed by hand for one scenario. The order of the houses matters, because vMakeHouses
// numbers them as they are listed, and a castle may stand under one house only.
struct MScenarioCast {
  std::vector<MCastHouse> houses;
  std::vector<MCastPlace> retainers;
  std::vector<int32_t> dead;
  // The daughter's record (701 to 716) comes first and her husband second; vMakeDaughtersAndSpares
  // looks her up by the first number.
  std::vector<std::pair<int32_t, int32_t>> spouses;
  std::vector<std::pair<int32_t, int32_t>> allies;  // heads of allied houses
  uint32_t eventBits = 0;
  int32_t shogunHouseCastle = 0;  // the post-1 holder: the owner of this castle
  int32_t rankedPerson = 0;       // a person given a court rank
};

// Each case sets its own list of houses but adds its retainers to the shared ones, so a person in
// the shared list must not be named again in a case, or he would be placed twice.
MScenarioCast pCastOf(int32_t scenario) {
  MScenarioCast c;
  // Houses that stand in every year: the northern house of the two capitals (62,
  // 63), the houses of the north-east, of the east and of the west.
  const MCastHouse north{4, {63, 62}};
  const MCastHouse east543{543, {57, 59}};
  const MCastHouse east494{494, {55, 56}};
  const MCastHouse kanto292{292, {47, 48}};
  const MCastHouse west350{350, {13, 14}};
  const MCastHouse south306{306, {9}};
  const std::vector<MCastPlace> always = {{5, 62},   {11, 62},  {122, 62}, {8, 63},   {7, 63},   {547, 57}, {551, 57},
                                          {554, 59}, {495, 55}, {496, 56}, {305, 47}, {299, 47}, {302, 48}, {112, 13}};
  c.retainers = always;
  switch (scenario) {
    case 0:
    case 1:
      c.houses = {{199, {32, 29}}, {268, {34, 38}}, {149, {36, 33, 39}}, north, east543, east494, kanto292,
                  west350,         south306};
      c.retainers.insert(c.retainers.end(), {{205, 32},
                                             {242, 32},
                                             {212, 32},
                                             {231, 32},
                                             {391, 29},
                                             {277, 29},
                                             {392, 29},
                                             {151, 29},
                                             {269, 34},
                                             {163, 33},
                                             {154, 36},
                                             {293, 48}});
      c.spouses = {{701, 199}};
      c.allies = {{199, 268}};
      // Castle 27 belongs to no house of this cast, so the post goes to whichever house
      // vMakeHouses founds on it or gives it to.
      c.shogunHouseCastle = 27;
      break;
    case 2:
      c.houses = {{199, {30, 34, 32, 29}},
                  {163, {33, 36, 39}},
                  {154, {45}},
                  north,
                  east543,
                  east494,
                  kanto292,
                  west350,
                  south306};
      c.retainers.insert(c.retainers.end(), {{205, 34},
                                             {242, 32},
                                             {212, 30},
                                             {231, 30},
                                             {391, 29},
                                             {277, 29},
                                             {392, 34},
                                             {168, 33},
                                             {164, 33},
                                             {180, 36},
                                             {178, 39}});
      c.dead = {149, 268, 293};
      c.spouses = {{701, 199}, {707, 163}, {703, 168}};
      c.eventBits = 0x0001 | 0x0002 | 0x0004 | 0x8000;
      c.shogunHouseCastle = 27;
      break;
    case 3:
      // No castle is named for the shogun post here, so shogunHouseCastle keeps its 0 and the post
      // starts vacant.
      c.houses = {{199, {27, 30, 34, 32, 29, 24, 21, 35, 31, 26, 28}},
                  {163, {33, 36, 39}},
                  {154, {45}},
                  north,
                  east543,
                  east494,
                  kanto292,
                  west350,
                  south306};
      c.retainers.insert(c.retainers.end(), {{212, 27},
                                             {231, 27},
                                             {242, 21},
                                             {516, 21},
                                             {391, 24},
                                             {277, 24},
                                             {205, 35},
                                             {392, 30},
                                             {168, 33},
                                             {164, 33},
                                             {180, 36},
                                             {178, 39}});
      c.dead = {149, 268, 293};
      c.spouses = {{701, 199}, {707, 163}, {703, 168}};
      c.eventBits = 0x0001 | 0x0002 | 0x0004 | 0x0008 | 0x4000 | 0x8000;
      break;
    default:
      // After the revolt at the capital: the lord and those with him are dead, and
      // his two generals lead the west and the east of his lands.
      c.houses = {{242, {27, 30, 24, 21, 26, 28, 44}},
                  {205, {35, 34, 32, 29, 31}},
                  {163, {33, 36, 39}},
                  {154, {45}},
                  north,
                  east543,
                  east494,
                  kanto292,
                  west350,
                  south306};
      c.retainers.insert(c.retainers.end(), {{516, 27}, {168, 33}, {164, 33}, {180, 36}, {178, 39}});
      c.dead = {149, 268, 293, 199, 391, 231, 392, 277, 212};
      c.spouses = {{702, 205}, {707, 163}, {703, 168}};
      c.eventBits = 0x0001 | 0x0002 | 0x0004 | 0x0008 | 0x0020 | 0x4000 | 0x8000;
      c.rankedPerson = 242;
      break;
  }
  return c;
}

// --- The builder --------------------------------------------------------------------

class MWorldMaker {
 public:
  // The scenario indexes the date table directly, so it must already be in range;
  // vBuildSampleWorld clamps it. The map is held by reference and has to outlive the builder.
  MWorldMaker(int32_t s, const MSampleMap& m) : scenario(s), map(m), year(kSampleScenarioDates[s].year) {}

  // The order of the steps is part of the design. Houses pick their heads from the persons sorted
  // by vMakePeople, daughters take the castle their father was placed in, the chains are rebuilt
  // once the marriages are known, and the tables need the finished house numbers.
  void vBuild() {
    vResetWorldDatabaseForTest();
    vResetPeopleForTest();
    vResetUnitsForTest();
    vResetMapForTest();
    gWorld.houses.vBindToTable();
    gWorld.castles.vBindToTable();
    gWorld.commanders.vBindToTable();
    gWorld.treasures.vBindToTable();
    gWorld.courtRanks.vBindToTable();
    gWorld.units.vBindToTable();
    gWorld.posts.vBindToTable();

    gGameState.iSetYear(year);
    gGameState.iSetMonth(kSampleScenarioDates[scenario].month);
    gGameState.iSetScenario(scenario);
    gGameState.iSetRandomCounter(1);
    // The market rates in tenths of gold: food, horses and guns.
    gGameState.iSetFoodTradeRate(15);
    gGameState.iSetHorseTradeRate(50);
    gGameState.iSetGunTradeRate(200);

    // This must come before vMakePeople, which treats persons of the cast differently from the
    // rest.
    cast = pCastOf(scenario);
    gGameState.vSetEventBits(cast.eventBits);
    vMakeMap();
    vMakePeople();
    vMakeCastles();
    vMakeHouses();
    vPlacePeople();
    vMakeDaughtersAndSpares();
    vRechainByKinship();
    vSetRelations();
    vMakeTables();
    vMakeUnits();
    gWorld.vIndexUnits();
  }

 private:
  // --- Map ---
  void vMakeMap() {
    for (int32_t x = 0; x < kMapWidth; ++x) {
      for (int32_t y = 0; y < kMapHeight; ++y) {
        // The sample map keeps its layers as flat arrays, so the cell's index is worked out once
        // and used for all four.
        const size_t i = static_cast<size_t>(iCellIndex(x, y));
        const MPoint p(x, y);
        gHexMap.iSetTerrain(p, map.terrain[i]);
        gHexMap.iSetFeature(p, map.feature[i]);
        gHexMap.iSetCastleNo(p, map.castleNo[i]);
        gHexMap.iSetFlags(p, map.flags[i]);
      }
    }
  }

  // --- Persons ---
  bool bIsCast(int32_t n) const { return castPersons.count(n) != 0; }

  void vName(MCommander& p, const std::string& family, const std::string& given) {
    // The flag is raised just for the two setters and goes back to 0, not to whatever it held
    // before. Names arrive in UTF-8 and are stored in Shift-JIS.
    gCommanderAllValid = 1;
    p.sSetFamilyName(sjisFromUtf8(family).c_str());
    p.sSetGivenName(sjisFromUtf8(given).c_str());
    gCommanderAllValid = 0;
  }

  // Person numbers start at 1 and table places at 0, so 0, which elsewhere means nobody, must not
  // be passed in.
  MCommander& pPerson(int32_t n) { return gCommanders[n - 1]; }

  // A person of records 1..700 with the identity every scenario gives him.
  void vMakePerson(int32_t n) {
    MCommander& p = pPerson(n);
    // The number alone seeds the draws below, without the scenario. The second argument tells the
    // properties apart, and 1 to 23 are taken here; a new property needs a number of its own.
    const uint32_t u = static_cast<uint32_t>(n);
    vName(p, std::string(sPick(kFamilyFirst, u, 1)) + sPick(kFamilySecond, u, 2),
          std::string(sPick(kGiven, u, 3)) + sPick(kGiven, u, 4));
    p.vSetNumberLimit(kCommanderCount);
    p.iSetNumber(n);
    p.vSetUnitNumberLimit(kUnitCount);
    p.iSetMeritLimit(500);
    p.iSetLoyaltyLimit(100);
    p.iSetPoliticsLimit(110);
    p.iSetCombatLimit(110);
    p.iSetIntelligenceLimit(110);
    const bool cast = bIsCast(n);
    // The cast is born from 1522 to 1533 and everyone else from 1490 to 1569, so the others
    // include people already dead and people still to grow up.
    const int32_t birth = cast ? 1522 + iDraw(u, 5, 12) : 1490 + iDraw(u, 5, 80);
    p.iSetBirthYear(birth);
    p.iSetDebutYear(birth + 16);
    p.iSetLifespanClass(3 + iDraw(u, 6, 3));
    p.iSetDuty(iDraw(u, 7, 16));
    p.iSetAffinity(iDraw(u, 8, 16));
    p.iSetPolitics(20 + iDraw(u, 9, 81));
    p.iSetCombat(20 + iDraw(u, 10, 81));
    p.iSetIntelligence(20 + iDraw(u, 11, 81));
    p.iSetFootAptitude(1 + iDraw(u, 12, 6));
    p.iSetCavalryAptitude(1 + iDraw(u, 13, 6));
    p.iSetGunAptitude(1 + iDraw(u, 14, 6));
    p.iSetNavyAptitude(1 + iDraw(u, 15, 6));
    // Men's portraits: the record's own, or the one before when that shows a woman.
    const int32_t portrait = (n - 1) % 12 == 11 ? n - 2 : n - 1;
    // Number 12 would have portrait 11 and takes 10 instead, the same one as number 11.
    p.iSetPortrait(portrait);
    p.iSetSex(0);
    // About one person in twenty has a profession, drawn from the codes 0 to 4.
    p.iSetProfession(iDraw(u, 16, 20) == 0 ? iDraw(u, 17, 5) : PROFESSION_NONE);
    p.iSetLineage(255);
    p.iSetSpeechCode(iDraw(u, 18, 8));
    p.iSetRank(iDraw(u, 19, 5));
    // The rank has to be set before this line, since the merit is the table's value for that rank
    // plus 0 to 39.
    p.iSetMerit(gMeritForRank[p.iRank()] + iDraw(u, 20, 40));
    p.iSetLoyalty(60 + iDraw(u, 21, 41));
    // The cast dies only by its list. Others die by age: born in 1500 with lifespan class 4 and a
    // draw of 5, a man is dead from 1500 + 40 + 22 + 5 = 1567 on. Over all classes that gives 52
    // to 83 years. The member is written with this-> because the local flag of the same name hides
    // it.
    const bool dead = cast ? std::find(this->cast.dead.begin(), this->cast.dead.end(), n) != this->cast.dead.end()
                           : year >= birth + 10 * p.iLifespanClass() + 22 + iDraw(u, 22, 12);
    if (dead) {
      p.iSetStatus(STATUS_DEAD);
    } else if (!cast && year < birth + 16) {
      // Only persons outside the cast wait for their debut; a living member of the cast serves at
      // once, whatever his age.
      p.iSetStatus(STATUS_WAITING);
      waiting.push_back(n);
    } else {
      p.iSetStatus(STATUS_RETAINER);
      // Service began up to 11 years before the start but never before the debut. With a start in
      // 1560, a birth in 1540 and a draw of 9, the larger of 1556 and 1551 gives 1556.
      p.iSetServiceYear(std::max(birth + 16, year - iDraw(u, 23, 12)));
      // The cast stays out of this list because its places are fixed; whoever is in it may become
      // a head or be spread over the castles.
      if (!cast) active.push_back(n);
    }
  }

  void vMakePeople() {
    // The set must be complete before the first person is made, since vMakePerson asks it about
    // each number.
    for (const MCastHouse& h : cast.houses) castPersons.insert(h.head);
    for (const MCastPlace& r : cast.retainers) castPersons.insert(r.person);
    for (int32_t d : cast.dead) castPersons.insert(d);
    for (int32_t n = 1; n <= 700; ++n) vMakePerson(n);
  }

  // --- Castles ---
  void vMakeCastles() {
    for (int32_t id = 1; id <= kSampleCastles; ++id) {
      MCastle& c = gCastles[id - 1];
      std::string name = kCastleNames[id - 1];
      // Scenarios count from 0, so these castles change their names from the third and the fourth
      // scenario on.
      if (id == 34 && scenario >= 2) name = "岐阜";
      if (id == 30 && scenario >= 3) name = "安土";
      gCastleAllValid = 1;
      c.bSetName(sjisFromUtf8(name).c_str());
      gCastleAllValid = 0;
      c.vSetIdMax(kCastleCount);
      c.iSetId(id);
      c.vSetLoadedCaps(kHighestScale);
      c.pSetPosition(map.castleCell[static_cast<size_t>(id - 1)]);
      // Multiplying by 7 keeps the seeds of different castles apart while there are no more than
      // seven scenarios: castle 1 in scenario 3 gives 10, castle 2 in scenario 0 gives 14. Unlike
      // the persons, castles draw new values in each scenario.
      const uint32_t u = static_cast<uint32_t>(id * 7 + scenario);
      c.iSetDefence(map.castleDefence[static_cast<size_t>(id - 1)]);
      c.iSetGold(1500 + 250 * iDraw(u, 1, 20));
      c.iSetFood(6000 + 500 * iDraw(u, 2, 30));
      c.iSetHorses(100 * iDraw(u, 3, 20));
      // The first scenario has no guns, and the upper bound rises afterwards: up to 1400 in
      // scenario 1 and up to 2900 in scenario 4.
      c.iSetGuns(scenario == 0 ? 0 : 100 * iDraw(u, 4, 10 + 5 * scenario));
      // The draw gives 2000 to 9250 men, and a castle that cannot hold that many is simply filled.
      c.iSetSoldiers(std::min(c.iSoldierCapacity(), 2000 + 250 * iDraw(u, 5, 30)));
      // The condition is the same as for the later name of castle 30 above; the two should change
      // together.
      c.iSetSiegeMapKind(id == 30 && scenario >= 3 ? 11 : 0);
      c.vSetMerchantKind(0);
    }
    // The castle whose building the events follow holds the gold it costs.
    if (scenario == 2) gCastles[29].iSetGold(16000);
  }

  // --- Houses ---
  MHouse& pHouse(int32_t head) {
    // Takes the next free house record and makes the given person its head, overwriting the
    // status, rank, merit and loyalty that vMakePerson gave him. The count goes up before it is
    // used, so record 0 becomes house 1.
    MHouse& h = gHouses[houseCount];
    ++houseCount;
    h.vSetNumberMax(kHouseCount);
    h.iSetNumber(houseCount);
    MCommander& p = pPerson(head);
    h.pSetHeadRaw(p);
    p.iSetStatus(STATUS_DAIMYO);
    p.iSetRank(RANK_DAIMYO);
    p.iSetMerit(500);
    p.iSetLoyalty(100);
    // 37 shares no factor with 147, nor 13 with 64, so the first 64 houses all differ in both
    // crest and colour. House 5, for instance, has crest 38 and colour 1.
    h.iSetCrest((houseCount * 37) % 147);
    h.iSetBannerColourMax();
    h.iSetBannerColourIndex((houseCount * 13) % 64);
    h.iSetCourtStandingMax(kCourtStandingCap);
    h.iSetCourtStanding(20 + iDraw(static_cast<uint32_t>(head), 30, 60));
    h.iSetIroncladsMax(kIroncladsCap);
    headOf[houseCount] = head;
    return h;
  }

  // Links house and castle in both directions and marks the castle as taken, so that the loop in
  // vMakeHouses founds no second house on it.
  void vGive(MHouse& h, int32_t castleId) {
    MCastle& c = gCastles[castleId - 1];
    c.pSetOwner(h);
    h.bAddCastle(c);
    owned[castleId] = true;
  }

  void vMakeHouses() {
    // The cast goes first and so gets the lowest house numbers. The first castle in each list
    // becomes the one where the head will stay.
    for (const MCastHouse& ch : cast.houses) {
      MHouse& h = pHouse(ch.head);
      for (int32_t id : ch.castles) vGive(h, id);
      lordOf[ch.castles.front()] = ch.head;
    }
    // Every other castle: a house of its own, now and then with an unowned
    // neighbour, headed by the ablest person not yet placed.
    std::vector<int32_t> heads = active;
    // The stable sort leaves equally able persons in the order of their numbers. It works on a
    // copy, because the loop below removes each new head from the active list.
    std::stable_sort(heads.begin(), heads.end(), [](int32_t a, int32_t b) {
      return gCommanders[a - 1].iCombat() + gCommanders[a - 1].iPolitics() >
             gCommanders[b - 1].iCombat() + gCommanders[b - 1].iPolitics();
    });
    size_t nextHead = 0;
    for (int32_t id = 1; id <= kSampleCastles; ++id) {
      // Once the candidates run out, the castles left over stay without an owner.
      if (owned[id] || nextHead >= heads.size()) continue;
      const int32_t head = heads[nextHead++];
      MHouse& h = pHouse(head);
      vGive(h, id);
      lordOf[id] = head;
      // Without this the head would be placed a second time, among the ordinary retainers.
      active.erase(std::find(active.begin(), active.end(), head));
      if (iDraw(static_cast<uint32_t>(id), static_cast<uint32_t>(scenario + 40), 3) == 0) {
        // Lower castles have already been through this loop and have their owner, so only a higher
        // neighbour can still be free; the test also rejects a neighbour number of 0. When the
        // loop reaches the castle given away here, it skips it.
        const int32_t n = gCastleNeighbours[id - 1][0];
        if (n > id && !owned[n]) vGive(h, n);
      }
    }
    // The free records carry their numbers too, so that a house founded on one
    // during play is known by it.
    for (int32_t i = houseCount; i < kHouseCount; ++i) {
      gHouses[i].vSetNumberMax(kHouseCount);
      gHouses[i].iSetNumber(i + 1);
    }
    // The house that holds the shogun post at the start, when one does.
    if (cast.shogunHouseCastle > 0) shogunHouse = gCastles[cast.shogunHouseCastle - 1].pOwner();
  }

  // --- Placing persons in castles ---
  void vStay(int32_t n, int32_t castleId) {
    // Sets the person's castle, adds him to the castle's chain and counts him. It must run once
    // per person at most, or he would stand in two castles.
    MCommander& p = pPerson(n);
    MCastle& c = gCastles[castleId - 1];
    p.pSetCastle(c);
    c.vAddCommander(p);
    ++staying[castleId];
  }

  void vPlacePeople() {
    // Heads in their capitals first, so that they lead their castles' chains.
    for (const auto& [id, head] : lordOf) vStay(head, id);
    for (const MCastPlace& r : cast.retainers) {
      // The list of the dead wins over a place in the list of retainers.
      if (pPerson(r.person).iStatus() == STATUS_DEAD) continue;
      pPerson(r.person).iSetStatus(STATUS_RETAINER);
      vStay(r.person, r.castle);
    }
    // The rest go where fewest are, each castle by its size.
    for (int32_t n : active) {
      int32_t best = 1;
      double bestFill = 1e9;
      for (int32_t id = 1; id <= kSampleCastles; ++id) {
        const double size = 3 + gCastles[id - 1].iScale();
        // The fewer persons for its size, the sooner a castle is chosen. Two persons at scale 1
        // give 2 / 4 = 0.5 and three at scale 5 give 3 / 8 = 0.375, so the next one goes to the
        // larger castle. Heads and cast retainers count as well, and on a tie the lower number
        // wins.
        const double fill = staying[id] / size;
        if (fill < bestFill) {
          bestFill = fill;
          best = id;
        }
      }
      vStay(n, best);
    }
    // Who waits for his debut comes of age in a castle, as a son of its lord.
    for (size_t k = 0; k < waiting.size(); ++k) {
      MCommander& p = pPerson(waiting[k]);
      // He gets a castle but is neither put in its chain nor counted as staying there. The choice
      // leaves the scenario out, so he waits in the same castle each time, though its lord may
      // differ.
      const int32_t id = 1 + static_cast<int32_t>(iMix(static_cast<uint32_t>(waiting[k]), 50) % kSampleCastles);
      MCastle& c = gCastles[id - 1];
      p.pSetCastle(c);
      const MCommanderHandle lord = c.pLord();
      // A castle without a lord leaves him without a father.
      if (!lord.bIsNone()) p.iSetFatherNumber(lord->iNumber());
    }
  }

  // The chains were made before the daughters were married: a husband of a head's
  // daughter is an in-law of that house and stands before the other retainers, so
  // every chain takes its persons again by precedence.
  void vRechainByKinship() {
    for (int32_t id = 1; id <= kSampleCastles; ++id) {
      MCommanderChain& chain = *gCastles[id - 1].pCommanderChain();
      std::vector<MCommanderHandle> persons;
      // The whole chain is copied out before anything is inserted, because inserting changes the
      // links this walk follows. The limit on the count ends the walk even if a chain should run
      // in a circle.
      for (MCommanderHandle p = chain.pHead(); !p.bIsNone() && persons.size() < kCommanderCount;
           p = p->pNextInChain()) {
        persons.push_back(p);
      }
      for (const MCommanderHandle& p : persons) chain.pInsert(p);
    }
  }

  // --- Records 701..744 ---
  void vMakeDaughtersAndSpares() {
    for (int32_t n = 701; n <= 716; ++n) {
      MCommander& p = pPerson(n);
      const uint32_t u = static_cast<uint32_t>(n);
      // A daughter of a house's head (never of the man she is married to); her
      // family is her father's.
      int32_t spouse = 0;
      // A daughter who is in no pair keeps spouse 0, which matches no head.
      for (const auto& [a, b] : cast.spouses) {
        if (a == n) spouse = b;
      }
      int32_t houseNo = 1 + (n - 701) % std::max(1, houseCount);
      // Daughters go round the houses in turn, and one who would land in her husband's house moves
      // to the next, from the last back to the first. In scenario 0, person 701 falls to house 1,
      // whose head 199 is her husband, so her father is 268, the head of house 2.
      if (headOf[houseNo] == spouse) houseNo = houseNo % houseCount + 1;
      const MCommander& father = pPerson(headOf[houseNo]);
      vName(p, sSjisToUtf8Family(father), sPick(kDaughterNames, u, 1));
      vFillRecordLimits(p, n);
      p.iSetStatus(STATUS_WAITING);
      p.iSetSex(1);
      p.iSetPortrait(716 + (n - 701));
      // She is 10 to 14 years old at the start and so has her debut one to five years later.
      p.iSetBirthYear(year - 10 - iDraw(u, 2, 5));
      p.iSetDebutYear(p.iBirthYear() + 15);
      p.iSetFatherNumber(headOf[houseNo]);
      p.iSetLineage(255);
      p.iSetLifespanClass(4);
      p.iSetPolitics(20 + iDraw(u, 3, 60));
      p.iSetCombat(10 + iDraw(u, 4, 30));
      p.iSetIntelligence(20 + iDraw(u, 5, 70));
      p.iSetProfession(PROFESSION_NONE);
      // The father must already have been placed, so this runs after vPlacePeople.
      p.pSetCastle(pPerson(headOf[houseNo]).pCastle());
    }
    for (const auto& [a, b] : cast.spouses) {
      // Both records name each other, so the marriage can be read from either side;
      // vRechainByKinship relies on it afterwards.
      pPerson(a).iSetSpouseNumber(b);
      pPerson(b).iSetSpouseNumber(a);
    }
    // Uprising leaders: records the game fills when an uprising breaks out; free
    // (dead) at the start, peasants first and monks after.
    for (int32_t n = 733; n <= 742; ++n) {
      MCommander& p = pPerson(n);
      const uint32_t u = static_cast<uint32_t>(n);
      vName(p, std::string(sPick(kFamilyFirst, u, 1)) + sPick(kFamilySecond, u, 2),
            std::string(sPick(kGiven, u, 3)) + "助");
      vFillRecordLimits(p, n);
      p.iSetStatus(STATUS_DEAD);
      // Numbers 733 to 737 are the peasants and 738 to 742 the monks; the three tests on 738 have
      // to agree.
      p.iSetSpeechCode(n < 738 ? 7 : 1);
      p.iSetPortrait(n < 738 ? 740 : 741);
      p.iSetProfession(n < 738 ? PROFESSION_NONE : PROFESSION_MONK);
    }
    // The spare speaker the events dress as their messengers.
    MCommander& spare = pPerson(743);
    vName(spare, "使者", "某");
    vFillRecordLimits(spare, 743);
    spare.iSetStatus(STATUS_DEAD);
    spare.iSetSpeechCode(7);
    spare.iSetPortrait(755);
    // The free records keep their numbers.
    for (int32_t n = 717; n <= 732; ++n) vNumberOnly(pPerson(n), n);
    vNumberOnly(pPerson(744), 744);
  }

  static std::string sSjisToUtf8Family(const MCommander& p) {
    // The father's family name is already Shift-JIS; the naming helper takes UTF-8.
    return host::sjisToUtf8(p.sFamilyName());
  }

  // The basis for the named records above 700. The limits are the same as in vMakePerson and
  // should be kept in step with it; the aptitudes take 1, the lowest value drawn there.
  static void vFillRecordLimits(MCommander& p, int32_t n) {
    p.vSetNumberLimit(kCommanderCount);
    p.iSetNumber(n);
    p.vSetUnitNumberLimit(kUnitCount);
    p.iSetMeritLimit(500);
    p.iSetLoyaltyLimit(100);
    p.iSetPoliticsLimit(110);
    p.iSetCombatLimit(110);
    p.iSetIntelligenceLimit(110);
    p.iSetLineage(255);
    p.iSetFootAptitude(1);
    p.iSetCavalryAptitude(1);
    p.iSetGunAptitude(1);
    p.iSetNavyAptitude(1);
  }

  static void vNumberOnly(MCommander& p, int32_t n) {
    p.vSetNumberLimit(kCommanderCount);
    p.iSetNumber(n);
    p.vSetUnitNumberLimit(kUnitCount);
  }

  // --- Relations ---
  void vSetRelations() {
    // Alliances are listed by head, since house numbers exist only once the houses are made. A
    // pair is passed over if either person heads no house. This must come before the loop below,
    // which asks who is allied.
    for (const auto& [a, b] : cast.allies) {
      const MHouseHandle ha = pHouseOf(a);
      const MHouseHandle hb = pHouseOf(b);
      if (!ha.bIsNone() && !hb.bIsNone()) ha->vSetAlliancePointsBoth(hb, kAllianceCap);
    }
    // Relations have no setter of their own: they are written into each house's
    // save record and read back, as a scenario load sets them.
    uint8_t record[kHouseSaveBytes];
    for (int32_t i = 0; i < houseCount; ++i) {
      MHouse& h = gHouses[i];
      // Writing the full record first keeps all the other fields as they were; only the relations
      // are changed before it is read back.
      h.vWriteSaveRecord(record);
      for (int32_t j = 0; j < houseCount; ++j) {
        const bool allied = h.bIsAlliedWith(MHouseHandle(gHouses[j]));
        // Each relation takes two bytes, so the one towards house 4 (j = 3) lies at 6 + 6 = 12. A
        // house has 0 towards itself, 13 towards an ally and 8 towards the others.
        vWriteU16(record + kHouseRelationAt + 2 * j, i == j ? 0 : allied ? 13 : kNeutralRelation);
      }
      gHouseAllValid = 1;
      h.vReadSaveRecord(record, true);
      gHouseAllValid = 0;
    }
  }

  MHouseHandle pHouseOf(int32_t head) const {
    for (int32_t i = 1; i <= houseCount; ++i) {
      // pHouse enters a head for each number up to the count, so the lookup always finds its key.
      if (headOf.at(i) == head) return MHouseHandle(gHouses[i - 1]);
    }
    return MHouseHandle();
  }

  // --- Treasures, court ranks, posts ---
  static void vRecordName(uint8_t* field, size_t width, const std::string& utf8) {
    const std::string sjis = sjisFromUtf8(utf8);
    std::memset(field, 0, width);
    // At most width - 1 bytes are copied, so the zero at the end survives. A longer name could be
    // cut in the middle of a character, but the longest ones used here have five characters, ten
    // bytes, and fit both the 14 and the 12 byte fields.
    std::memcpy(field, sjis.data(), std::min(sjis.size(), width - 1));
  }

  void vMakeTables() {
    // Treasures: a few held by the heads of houses, the others with the merchants.
    for (int32_t n = 1; n <= kTreasureCount; ++n) {
      const uint32_t u = static_cast<uint32_t>(n);
      // The thirty kinds repeat, so treasures 1 and 31 are of the same kind and differ only in
      // what is drawn for them.
      const int32_t kind = (n - 1) % 30;
      uint8_t record[kTreasureSaveBytes] = {};
      vWriteU16(record + 0x00, n);
      vRecordName(record + 0x02, 14, std::string(sPick(kTreasurePrefix, u, 1)) + kTreasureNoun[kind]);
      vWriteU16(record + 0x10, kind);
      vWriteU16(record + 0x12, 1 + iDraw(u, 2, 10));
      vWriteU16(record + 0x14, kind % 27);
      vWriteU16(record + 0x16, 1 + iDraw(u, 3, 10));
      vWriteU16(record + 0x18, iDraw(u, 4, 2));
      const int32_t holderHouse = n <= 24 ? n : 0;
      // Treasure n goes to the head of house n for the first 24; if there are fewer houses, the
      // rest of them have no holder, like all later treasures.
      vWriteU16(record + 0x1A, holderHouse > 0 && holderHouse <= houseCount ? headOf[holderHouse] : 0);
      // Exactly one of the three lowest bits is set: 1, 2 or 4.
      vWriteU16(record + 0x1C, static_cast<int32_t>(1u << iDraw(u, 5, 3)));
      MTreasure& t = gTreasures[n - 1];
      t.vFromFileRecord(record, true);
      t.vSetTableSize(kTreasureCount);
      t.iSetNumber(n);
    }
    // Court ranks, the highest first; the named heir holds one.
    for (int32_t grade = 0; grade < 23; ++grade) {
      // The difference between neighbouring entries is the number of ranks in a grade. Grade 0
      // runs from 248 to 249 and grade 22 is index 0 alone, so the records are filled from the end
      // of the table to its start.
      for (int32_t index = kRanksOfGradeOrAbove[grade + 1]; index < kRanksOfGradeOrAbove[grade]; ++index) {
        const int32_t n = index + 1;
        std::string name;
        if (index < static_cast<int32_t>(std::size(kHighOffices))) {
          name = kHighOffices[index];
        } else {
          const int32_t k = index - static_cast<int32_t>(std::size(kHighOffices));
          // After the 19 high offices, the 65 provinces are run through once for each of the four
          // offices. Index 19 is the first province with the first office and index 84 the same
          // province with the second. That makes 279 names, enough for 250 ranks without a repeat.
          name = std::string(kProvinces[k % std::size(kProvinces)]) + kProvinceOffices[(k / std::size(kProvinces)) % 4];
        }
        uint8_t record[kCourtRankSaveBytes] = {};
        vWriteU16(record + 0x00, n);
        vRecordName(record + 0x02, 14, name);
        vWriteU16(record + 0x10, grade);
        // Rank 40 is index 39, which lies between 29 and 47 and so belongs to grade 14.
        vWriteU16(record + 0x12, cast.rankedPerson > 0 && n == 40 ? cast.rankedPerson : 0);
        MCourtRank& r = gCourtRanks[n - 1];
        r.vFromFileRecord(record, true);
        r.vSetTableSize(kCourtRankCount);
        r.iSetNumber(n);
      }
    }
    for (int32_t n = 1; n <= kPostCount; ++n) {
      uint8_t record[kPostSaveBytes] = {};
      vWriteU16(record + 0x00, n);
      vRecordName(record + 0x02, 12, kPostNames[n - 1]);
      // The value falls by ten from post to post, from 90 for the first to 30 for the seventh.
      vWriteU16(record + 0x0E, 100 - 10 * n);
      vWriteU16(record + 0x10, n == 1 && !shogunHouse.bIsNone() ? shogunHouse->iNumber() : 0);
      MPost& p = gPosts[n - 1];
      p.vFromFileRecord(record, true);
      p.vSetTableSize(kPostCount);
      p.iSetNumber(n);
    }
  }

  // Every unit record free, numbered by its place.
  void vMakeUnits() {
    const uint8_t freeRecord[kUnitSaveBytes] = {};
    for (MUnit& u : gUnits) u.vLoadRecord(freeRecord, true);
  }

  int32_t scenario;
  const MSampleMap& map;
  int32_t year;
  MScenarioCast cast;
  // Heads, retainers and dead of the cast together.
  std::set<int32_t> castPersons;
  // Living adults outside the cast; those who become heads are taken out again.
  std::vector<int32_t> active;
  std::vector<int32_t> waiting;
  int32_t houseCount = 0;
  std::map<int32_t, int32_t> headOf;  // house number -> head
  std::map<int32_t, int32_t> lordOf;  // capital castle -> head
  // Persons in each castle's chain, counted by vStay for the even spread in vPlacePeople.
  std::map<int32_t, int32_t> staying;
  // Indexed by castle number, so place 0 goes unused.
  bool owned[kSampleCastles + 1] = {};
  MHouseHandle shogunHouse;
};

}  // namespace

// A scenario out of range is moved to the nearest valid one instead of being refused: -1 builds
// scenario 0.
void vBuildSampleWorld(int32_t scenario, const MSampleMap& map) {
  MWorldMaker(std::clamp(scenario, 0, kSampleScenarioCount - 1), map).vBuild();
}

// Builds and saves one scenario after another, as the writer saves what the global tables hold at
// that moment. The first failure ends the loop and names the file; files already written stay.
// Afterwards the tables still hold the last world built.
bool bWriteSampleScenarios(const std::filesystem::path& folder, const MSampleMap& map, std::string& error) {
  // The game's writers go through the host's files, rooted in the folder.
  host::install(std::make_unique<host::ScriptedHost>(folder));
  bool ok = true;
  for (int32_t s = 0; s < kSampleScenarioCount && ok; ++s) {
    vBuildSampleWorld(s, map);
    char name[32];
    // File numbers start at 1, so scenario 0 goes to SNDATA01.KDX.
    std::snprintf(name, sizeof name, "C:SNDATA%02d.KDX", s + 1);
    if (iWriteScenarioFile(name) != SAVE_OK) {
      error = std::string("cannot write ") + name;
      ok = false;
    }
  }
  // The loop ends through the flag and not by returning, so the host is taken down after a failure
  // too.
  host::uninstall();
  return ok;
}

}  // namespace zmtools
