// The small vocabularies of units: their kinds, goods, troop types, automatic
// works, targets, commands and flag bits, the names shown for them, and the order
// block from which armies and transports are formed.
#pragma once

#include <cstdint>

enum EUnitKind : int32_t {
  UNIT_ARMY = 0,
  UNIT_NAVY = 1,
  UNIT_TRANSPORT = 2,
  UNIT_FARMING = 3,
  UNIT_COMMERCE = 4,
  UNIT_BUILDING = 5,
  UNIT_SPY = 6,
  UNIT_NINJA = 7,
  UNIT_ENVOY = 8,
  UNIT_MOVER = 9,
  UNIT_RONIN = 10,
};
constexpr int32_t kUnitKindCount = 11;

enum EGoods : int32_t {
  GOODS_MONEY = 0,
  GOODS_PROVISIONS = 1,
  GOODS_HORSES = 2,
  GOODS_GUNS = 3,
  GOODS_SOLDIERS = 4,
  GOODS_CANNONS = 5,
};
constexpr int32_t kGoodsCount = 6;

enum ETroopType : int32_t {
  TROOP_NONE = -1,
  TROOP_FOOT = 0,
  TROOP_CAVALRY = 1,
  TROOP_GUNS = 2,
  TROOP_MOUNTED_GUNS = 3,
};

enum EAutoWork : int32_t {
  AUTO_NONE = -1,
  AUTO_RECLAIM = 0,
  AUTO_FLOOD_CONTROL = 1,
  AUTO_BUILD_TOWN = 2,
  AUTO_BUILD_BARRIER = 3,
  AUTO_ABOLISH_BARRIER = 4,
  AUTO_BUILD_PORT = 5,
  AUTO_REPAIR = 6,
  AUTO_BUILD_CASTLE = 7,
  AUTO_BUILD_VILLAGE = 8,
  AUTO_BUILD_SMITHY = 9,
  AUTO_BUILD_CHURCH = 10,
  AUTO_ALL_WORKS = 11,
};
constexpr int32_t kAutoWorkCount = 12;

enum ETargetKind : int32_t {
  TARGET_NONE = -1,
  TARGET_HOUSE = 0,
  TARGET_CASTLE = 1,
  TARGET_COMMANDER = 2,
  TARGET_UNIT = 3,
  TARGET_PALACE = 4,
  TARGET_CELL = 5,
};

// The unit commands; the index is also the mission state of a unit on that errand.
enum EUnitCommand : int32_t {
  COMMAND_NONE = -1,
  COMMAND_ATTACK = 0,
  COMMAND_FLOOD_ATTACK = 1,
  COMMAND_OCCUPY = 2,
  COMMAND_SUPPLY = 3,
  COMMAND_RECLAIM = 4,
  COMMAND_FLOOD_CONTROL = 5,
  COMMAND_BUILD_TOWN = 6,
  COMMAND_BUILD_BARRIER = 7,
  COMMAND_ABOLISH_BARRIER = 8,
  COMMAND_BUILD_PORT = 9,
  COMMAND_REPAIR = 10,
  COMMAND_BUILD_CASTLE = 11,
  COMMAND_DEMOLISH = 12,
  COMMAND_BUILD_VILLAGE = 13,
  COMMAND_BUILD_SMITHY = 14,
  COMMAND_BUILD_CHURCH = 15,
  COMMAND_BETRAY = 16,
  COMMAND_REBEL = 17,
  COMMAND_RUMOUR = 18,
  COMMAND_INCITE = 19,
  COMMAND_ASSASSINATE = 20,
  COMMAND_DISRUPT = 21,
  COMMAND_SCHEME = 22,
  COMMAND_ALLIANCE = 23,
  COMMAND_MARRIAGE = 24,
  COMMAND_BREAK_ALLIANCE = 25,
  COMMAND_THREATEN = 26,
  COMMAND_TRIBUTE = 27,
  COMMAND_REINFORCE = 28,
  COMMAND_RECOMMEND = 29,
  COMMAND_PERSUADE = 30,
  COMMAND_OFFER = 31,
  COMMAND_COURT_RANK = 32,
  COMMAND_MEDIATE = 33,
  COMMAND_SUBJUGATE = 34,
  COMMAND_IMPERIAL_ENEMY = 35,
  COMMAND_LIFT_ENEMY = 36,
  COMMAND_WIN_OVER = 37,
  COMMAND_LAND = 38,
  COMMAND_EMBARK = 39,
  COMMAND_DELEGATE = 40,
  COMMAND_DETAILS = 41,
  COMMAND_CANCEL = 42,
  COMMAND_END = 43,
  COMMAND_ENTER_CASTLE = 44,
};
constexpr int32_t kUnitCommandCount = 44;

// Bits of the unit's flag word. 0x0800 has no meaning and is never set.
enum EUnitFlag : uint16_t {
  UNIT_FLAG_OWN_DESTINATION = 0x8000,
  UNIT_FLAG_PLACING = 0x4000,
  UNIT_FLAG_AT_BARRIER = 0x2000,
  UNIT_FLAG_MOVED = 0x1000,
  UNIT_FLAG_CANNON = 0x0400,
  UNIT_FLAG_IRONCLAD = 0x0200,
  UNIT_FLAG_COMMAND_RUNNING = 0x0100,
  UNIT_FLAG_CANNOT_ACT = 0x0080,
  UNIT_FLAG_DIPLOMATIC_APPROACH = 0x0008,
  UNIT_FLAG_WITHDRAWING = 0x0004,
  UNIT_FLAG_SPARE_2 = 0x0002,
  UNIT_FLAG_SPARE_1 = 0x0001,
};
constexpr int32_t kUnitFlagCount = 13;

// Bits of a troop section's flag word.
enum ESectionFlag : uint16_t {
  SECTION_BROKEN = 0x0001,
  SECTION_IRONCLAD = 0x0002,
};

constexpr int32_t kSectionCount = 5;
constexpr int32_t kSectionSoldiersMax = 1000;
constexpr int32_t kGoodsCapDefault = 50000;
constexpr int32_t kArmyProvisionsCap = 3000;
constexpr int32_t kWorkCap = 4095;
// The work left of an open-ended castle repair.
constexpr int32_t kOpenEndedRepair = 4095;

// The names shown, as UTF-8 literals; the accessors hand them out in Shift-JIS.
extern const char* const gUnitKindNames[kUnitKindCount];
extern const char* const gGoodsNames[kGoodsCount];
extern const char* const gTroopTypeNames[4];
extern const char* const gAutoWorkNames[kAutoWorkCount];
extern const int32_t gAutoWorkTextIds[kAutoWorkCount];
extern const char* const gUnitCommandNames[kUnitCommandCount + 1];
extern const uint16_t gUnitFlagMasks[kUnitFlagCount];
// The formation cells of a rising's sections; section 0 always takes the centre.
extern const int8_t gRisingFormations[3][kSectionCount];
// The movement points a unit may spend in a month, by kind.
extern const int32_t gMoveBudgetByKind[kUnitKindCount];

// The order block that the formation windows and the computer's castle decisions
// fill to form an army or a transport.
struct MArmyFormation {
  uint16_t goods[kGoodsCount] = {};
  int16_t troopTypes[kSectionCount] = {};
  int16_t formationCells[kSectionCount] = {};
  int16_t soldiers[kSectionCount] = {};
  int32_t cannon = 0;
  int32_t ironclad = 0;
  int32_t mission = -1;
  // Only a castle or a unit is taken as target.
  int32_t targetKind = -1;
  int32_t targetId = 0;

  // An empty order: no goods, no sections (troop types and cells -1), no flags, no
  // mission and no target.
  void vClear() {
    *this = MArmyFormation();
    for (int32_t i = 0; i < kSectionCount; ++i) {
      troopTypes[i] = -1;
      formationCells[i] = -1;
    }
    targetId = -1;
  }
};
