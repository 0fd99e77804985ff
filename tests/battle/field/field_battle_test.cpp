/*
 * Tests the field battle engine in single steps and in whole battles: turn order, placement,
 * casualties, end rules, weather, fire, recovery and the write-back to the units. The usual path
 * is two leaders, two armies, vStage, and then direct calls on gFieldBattle and the global troop
 * and side records; whole battles go through vRunBattle or the battle manager. Month, region, cell
 * flags and features are set before staging, because set-up reads them. Rules with a random part
 * are run over a fixed row of seeds and judged by the lowest and highest result.
 */
#include <algorithm>
#include <functional>
#include <limits>

#include "battle/field/attack_damage.h"
#include "battle/field/field_battle.h"
#include "map/hex_map.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "tests/battle/field/field_battle_fixture.h"
#include "tests/support/screen_log.h"
#include "turn/turn_helpers.h"
#include "tests/support/screen_log.h"
#include "ui/grpmgr.h"
#include "units/unit.h"
#include "world/game_state.h"
#include "world/save_game.h"

namespace zmtest {
namespace {

using FieldBattleEngineTest = FieldBattleTest;

// A river feature (class 11) of the map tables.
constexpr int32_t kRiverFeature = 35;

// Starts inside out, with the lowest value at the type's maximum and the highest at its minimum,
// so the first vAdd sets both ends. A range that was given nothing has lo above hi.
struct Range {
  int32_t lo = std::numeric_limits<int32_t>::max();
  int32_t hi = std::numeric_limits<int32_t>::min();
  void vAdd(int32_t v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

// Neither side is run by the computer: in a battle nobody watches, the troops wait
// out the days.
void vLeaveToNobody() {
  for (MBattleSide& side : gBattleSides) side.vClearDelegated();
}

// The values a draw-dependent rule gives over many seeds.
Range rOverSeeds(const std::function<int32_t()>& f, int32_t seeds = 400) {
  Range r;
  for (int32_t s = 1; s <= seeds; ++s) {
    // The seeds are the same on every run, spread out by the factor, so the ends of the range are
    // repeatable and a test may compare them exactly. The callback runs once per seed and must
    // itself reset whatever it changes.
    gRandomSeed = static_cast<uint32_t>(s * 7919);
    r.vAdd(f());
  }
  return r;
}

// --- Initiative ----------------------------------------------------------------------------------

TEST_F(FieldBattleEngineTest, InitiativeFavoursTheAttackerOnDayZeroAndAPlayersGeneralAtTheLowerLevel) {
  // Both leaders have the same combat and aptitude, so a difference between the cases comes from
  // the side, the general's flag, the player mark or the level.
  MCommander& ga = rLeader(10, *castleA, 80, 50, 1);
  MCommander& gd = rLeader(20, *castleB, 80, 50, 1);
  MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 0, {{TROOP_FOOT, 1000, 0}, {TROOP_FOOT, 1000, 1}});
  MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), 2, {{TROOP_FOOT, 1000, 0}});
  vStage(a, d);
  // This weight is the 0 in the sum worked out below; another aptitude would shift all the bounds.
  ASSERT_EQ(rTroop(1, 0).iAptitudeWeight(), 0);

  struct Case {
    const char* name;
    int32_t side;
    int32_t section;
    bool player;
    bool hard;
    int32_t lo;
    int32_t hi;
  };
  // Draws run from 0 to 22. The defender gets 0 + 51 = 51 up to 22 + 51 = 73. The attacker's are
  // raised by a quarter in whole numbers: 51 x 5 / 4 = 63, plus 1 is 64, and 73 x 5 / 4 = 91, plus
  // 1 is 92. For the player's general 63 and 91 are raised once more before the 1 is added, which
  // gives 78 + 1 = 79 and 113 + 1 = 114.
  const Case cases[] = {
      // (random(23) + 11 + 0 + 40) x 5 / 4 + 1.
      {"attacker's troop", 1, 1, false, false, 64, 92},
      {"defender's troop", 0, 0, false, false, 51, 73},
      // The player's general moves earlier once more at the lower level ...
      {"player's general, lower level", 1, 0, true, false, 64 * 5 / 4 - 1, 91 * 5 / 4 + 1},
      // ... and not at the harder one, nor for a troop that is not his general.
      {"player's general, hard level", 1, 0, true, true, 64, 92},
      {"player's other troop", 1, 1, true, false, 64, 92},
  };
  // The cases share one staged battle, so the player mark and the level are set or cleared
  // explicitly each time; otherwise a case would inherit them from the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.player) {
      houseA->bMarkPlayer();
    } else {
      houseA->bUnmarkPlayer();
    }
    if (c.hard) {
      gGameState.iSetHardLevel();
    } else {
      gGameState.iClearHardLevel();
    }
    const MTroopHandle t = rTroop(c.side, c.section);
    // Equality at both ends also needs the 400 seeds to reach the lowest and the highest of the 23
    // draws.
    const Range r = rOverSeeds([&] { return iTroopInitiative(t); });
    EXPECT_EQ(r.lo, c.lo);
    EXPECT_EQ(r.hi, c.hi);
  }
}

// Covers troops without men and the sorting of a troop list. Sorting moves only the list's index
// array, so code that walks the sorted order must use pInOrder, while pAt goes on giving the
// handles in record order.
TEST_F(FieldBattleEngineTest, AnEmptyTroopHasNoInitiativeAndSortingOrdersTheIndexArrayOnly) {
  MCommander& ga = rLeader(10, *castleA, 80);
  MCommander& gd = rLeader(20, *castleB, 20);
  MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 0,
                   {{TROOP_CAVALRY, 300, 0}, {TROOP_GUNS, 700, 1}, {TROOP_FOOT, 300, 2}});
  MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), 2, {{TROOP_FOOT, 500, 0}});
  vStage(a, d);
  // Sections 1-4 of the defender are empty: kind -1, never looked up.
  ASSERT_EQ(rTroop(0, 3).iKind(), TROOP_KIND_NONE);
  EXPECT_EQ(iTroopInitiative(rTroop(0, 3)), 0);
  // A default handle stands for no troop and must be accepted as well.
  EXPECT_EQ(iTroopInitiative(MTroopHandle()), 0);

  // An aptitude outside 0..6 (a commander not in use answers -1) weighs nothing.
  const int32_t weights[][2] = {{-1, 0}, {0, 0}, {1, 0}, {2, 1}, {6, 5}, {7, 0}};
  // Inside the valid levels the weight is one less than the level, so 2 weighs 1 and 6 weighs 5;
  // on either side of them it is 0.
  for (const auto& w : weights) EXPECT_EQ(MTroop::iWeightOfLevel(w[0]), w[1]) << w[0];

  MTroopList& list = gFieldBattle.rTroops();
  const auto men = [](const MTroopHandle& t) { return t->iSoldiers(); };
  struct Case {
    const char* name;
    int32_t order;
    int32_t expected[kTroopCount];
  };
  // Records 0-4 the defender's (500, 0, 0, 0, 0), 5-9 the attacker's (300, 700, 300, 0, 0).
  // Equal keys keep their order.
  const Case cases[] = {
      {"largest first", 0, {6, 0, 5, 7, 1, 2, 3, 4, 8, 9}},
      {"smallest first", 1, {1, 2, 3, 4, 8, 9, 5, 7, 0, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Order 0 sorts downwards and 1 upwards. Downwards, record 6 leads with 700 men, then 0 with
    // 500, then 5 and 7 with 300 each in record order, then the six empty records.
    EXPECT_TRUE(list.bSortByKey(men, c.order));
    for (int32_t i = 0; i < kTroopCount; ++i) EXPECT_EQ(list.iIndexAt(i), c.expected[i]) << i;
    // The handles themselves stay where the master list has them.
    for (int32_t i = 0; i < kTroopCount; ++i) EXPECT_EQ(list.pAt(i).pGet(), &gTroops[i]);
  }

  // The day order by initiative puts every empty troop behind every troop with men.
  list.bSortByKey(iTroopInitiative, 0);
  // The draws decide the order among troops with men, so no exact order is expected. The flag
  // stays set from the first empty troop on, and a troop with men found after that breaks the
  // rule.
  bool emptySeen = false;
  for (int32_t i = 0; i < kTroopCount; ++i) {
    const bool empty = list.pInOrder(i)->iKind() < 0;
    EXPECT_FALSE(emptySeen && !empty) << "a troop with men after an empty one at " << i;
    emptySeen = emptySeen || empty;
  }

  // A list of one sorts nothing.
  MTroopList one(kTroopCount);
  // The predicate keeps only the troop equal to the reference handle, which leaves one entry in a
  // list that has room for all.
  one.iSelectBy(rTroop(1, 1), [](const MTroopHandle& r, const MTroopHandle& t) { return r == t; });
  ASSERT_EQ(one.iCount(), 1);
  EXPECT_FALSE(one.bSortByKey(men, 0));
  EXPECT_EQ(one.iIndexAt(0), 0);
}

// Checks how the selection flags combine: side and others name whose troops are taken, and the
// not-acted flag narrows that choice. A list made here can be refilled as often as needed, while
// the battle's master list keeps its full contents.
TEST_F(FieldBattleEngineTest, FilteredListsSelectBySideAndByWhetherTheTroopsHaveActed) {
  MCommander& ga = rLeader(10, *castleA);
  MCommander& gd = rLeader(20, *castleB);
  MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 0, {{TROOP_FOOT, 300, 0}, {TROOP_FOOT, 300, 1}});
  MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), 2, {{TROOP_FOOT, 500, 0}});
  vStage(a, d);
  // This one troop makes the difference between 10 and 9, and between 5 and 4, in the cases below.
  rTroop(1, 0).vSetActed();

  MTroopList list(kTroopCount);
  struct Case {
    const char* name;
    uint32_t flags;
    int32_t side;
    int32_t count;
  };
  // The counts are of records, not of troops with men: a side has five records even if only one or
  // two sections were filled.
  const Case cases[] = {
      {"every troop, with or without men", TROOPS_OF_SIDE | TROOPS_OF_OTHERS, 0, 10},
      {"every troop that has not acted", TROOPS_OF_SIDE | TROOPS_OF_OTHERS | TROOPS_NOT_ACTED, 0, 9},
      {"the attacker's", TROOPS_OF_SIDE, 1, 5},
      {"the attacker's enemies", TROOPS_OF_OTHERS, 1, 5},
      {"the attacker's that have not acted", TROOPS_OF_SIDE | TROOPS_NOT_ACTED, 1, 4},
      // No side named: side 0.
      {"no side key", TROOPS_OF_SIDE, kNoBattleValue, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(list.iSelect(c.flags, c.side, -1), c.count);
    // Reselecting takes no arguments and has to reach the same count, so the list must remember
    // the flags and side of its last selection.
    EXPECT_EQ(list.iReselect(), c.count);
  }
  EXPECT_EQ(iSideSoldiers(1), 600);
  EXPECT_EQ(iSideSoldiers(0), 500);
  // The master list is not refilled, nor given a side key.
  EXPECT_EQ(gFieldBattle.rTroops().iSelect(TROOPS_OF_SIDE, 1, -1), 0);
  EXPECT_EQ(gFieldBattle.rTroops().iCount(), kTroopCount);
  EXPECT_EQ(gFieldBattle.rTroops().iSetSideKey(1), kNoBattleValue);
  // A stored command of 16 or more reads as none.
  rTroop(1, 0).vSetPlannedCommand(16);
  EXPECT_EQ(rTroop(1, 0).iPlannedCommand(), kNoBattleValue);
  rTroop(1, 0).vSetPlannedCommand(15);
  EXPECT_EQ(rTroop(1, 0).iPlannedCommand(), 15);
}

// --- Placement -------------------------------------------------------------------------------------

TEST_F(FieldBattleEngineTest, TroopsTakeTheirDeploymentCellsOrTheFirstFreeOne) {
  // Placement has to cope with two sections on one formation cell and with a section that has
  // none. In each case the troop's position, the word of its board cell and both lookups by cell
  // must agree.
  MCommander& ga = rLeader(10, *castleA);
  MCommander& gd = rLeader(20, *castleB);
  // Two attacking sections on formation cell 4; a third not yet placed (-1).
  MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 0,
                   {{TROOP_FOOT, 300, 4}, {TROOP_FOOT, 300, 4}, {TROOP_FOOT, 300, -1}});
  MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), 2, {{TROOP_FOOT, 300, 0}});
  vStage(a, d);

  struct Case {
    const char* name;
    int32_t side;
    int32_t section;
    MPoint at;
  };
  // The attacker's cells 0 to 2 lie in row 3 and cell 4 in row 4. The second section on cell 4
  // finds it taken and goes to the first free slot, (0, 3). The third then takes cell 2 by its own
  // index, which is (2, 3). The defender, facing the other way, has its cell 0 in row 2 at column
  // 2.
  const Case cases[] = {
      {"attacker on cell 4", 1, 0, MPoint(1, 4)},
      {"attacker's second on cell 4 takes the first free slot", 1, 1, MPoint(0, 3)},
      // Unplaced: its own index (2) stands in for the cell.
      {"attacker's unplaced section", 1, 2, MPoint(2, 3)},
      {"defender facing 2 on cell 0", 0, 0, MPoint(2, 2)},
      {"empty section", 0, 1, MPoint(-1, -1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MTroop& t = rTroop(c.side, c.section);
    EXPECT_EQ(t.pPosition().x, c.at.x);
    EXPECT_EQ(t.pPosition().y, c.at.y);
    // An empty section stays off the board at (-1, -1), so there is no cell word to look at.
    if (c.at.x >= 0) {
      const uint16_t word = gFieldBattle.iCell(c.at.x, c.at.y);
      // The cell word carries the section number, an occupied bit and a bit for the attacker's
      // side. Side and section together name the troop record, so all three must be right for the
      // lookups to return this very record.
      EXPECT_EQ(word & CELL_CODE_MASK, c.section);
      EXPECT_NE(word & CELL_OCCUPIED, 0);
      EXPECT_EQ((word & CELL_OF_ATTACKER) != 0, c.side == 1);
      EXPECT_EQ(gFieldBattle.pTroopAtCell(c.at.x, c.at.y).pGet(), &t);
      EXPECT_EQ(gFieldBattle.pTroopFromCellCode(c.at.x, c.at.y).pGet(), &t);
    }
  }
  // The first troop with men of each side is its general.
  EXPECT_TRUE(rTroop(1, 0).bIsGeneral());
  EXPECT_FALSE(rTroop(1, 1).bIsGeneral());
  EXPECT_TRUE(rTroop(0, 0).bIsGeneral());
}

// Looks at what set-up derives from the defending unit: the troop's kind from the unit's kind and
// the ground, confusion from the spent bit, and the inability to act from the facing. The world is
// rebuilt for each case, since lake, ironclad and spent marks would otherwise carry over.
TEST_F(FieldBattleEngineTest, ShipsSpentSectionsAndASideFacingAwayAreMarkedAtPlacement) {
  struct Case {
    const char* name;
    int32_t kind;
    bool ironclad;
    bool lake;
    bool spent;
    int32_t defenderFacing;
    int32_t expectKind;
    bool confused;
    bool cannotAct;
  };
  const Case cases[] = {
      {"army on land", UNIT_ARMY, false, false, false, 2, TROOP_KIND_FOOT, false, false},
      {"navy", UNIT_NAVY, false, false, false, 2, TROOP_KIND_SHIP, false, false},
      {"navy with ironclads", UNIT_NAVY, true, false, false, 2, TROOP_KIND_IRONCLAD, false, false},
      {"army on a lake", UNIT_ARMY, false, true, false, 2, TROOP_KIND_SHIP, false, false},
      {"spent section", UNIT_ARMY, false, false, true, 2, TROOP_KIND_FOOT, true, false},
      {"defender facing away", UNIT_ARMY, false, false, false, 0, TROOP_KIND_FOOT, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    MCommander& ga = rLeader(10, *castleA);
    MCommander& gd = rLeader(20, *castleB);
    MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 0, {{TROOP_FOOT, 300, 0}});
    // The lake has to be on the map before staging, because set-up turns an army's foot into a
    // ship there.
    if (c.lake) gHexMap.iSetTerrain(MPoint(31, 20), TERRAIN_LAKE);
    MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), c.defenderFacing, {{TROOP_CAVALRY, 300, 0}}, c.kind);
    // The section is made as cavalry and changed to foot only for an army. For a navy it stays
    // cavalry, so a ship or ironclad in the result shows that the unit's kind overrides the troop
    // type.
    if (c.kind == UNIT_ARMY) d.iSetSectionTroopType(0, TROOP_FOOT);
    if (c.ironclad) d.bSetIronclad();
    if (c.spent) d.bSetSectionSpent(0);
    vStage(a, d);
    const MTroop& t = rTroop(0, 0);
    EXPECT_EQ(t.iKind(), c.expectKind);
    EXPECT_EQ(t.iPictureKind(), c.expectKind);
    EXPECT_EQ(t.bIsConfused(), c.confused);
    EXPECT_EQ(t.bCannotAct(), c.cannotAct);
    // The side's facing mark and the troop's inability to act are set together, and the day's
    // upkeep must clear them together. With the attacker facing 0, a defender facing 2 meets him
    // and one facing 0 has its back to him.
    EXPECT_EQ(rSide(0).bFacingDiffers(), c.cannotAct);
    if (c.cannotAct) {
      // Until the end of the first day: then the defender turns to the attacker.
      gFieldBattle.vDayUpkeep();
      EXPECT_FALSE(rTroop(0, 0).bCannotAct());
      EXPECT_FALSE(rSide(0).bFacingDiffers());
      EXPECT_EQ(rSide(0).iFacing(), 2);
    }
  }
}

// --- Casualties --------------------------------------------------------------------------------------

TEST_F(FieldBattleEngineTest, CasualtiesComeHomeAsWoundedByTheTroopsStateAndMorale) {
  // Three sections are enough here: plain foot for the effect of the troop's state, mounted
  // gunners for returning horses and guns, and an enemy to stage against.
  MCommander& ga = rLeader(10, *castleA);
  MCommander& gd = rLeader(20, *castleB);
  MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 0, {{TROOP_FOOT, 900, 0}, {TROOP_MOUNTED_GUNS, 900, 1}});
  MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), 2, {{TROOP_FOOT, 900, 0}});
  vStage(a, d);
  rSide(1).iSetMorale(90);

  struct Case {
    const char* name;
    int32_t status;
    int32_t lo;
    int32_t hi;
  };
  // Each case counts 100 casualties at morale 90, so the bounds read as percentages. A steady
  // troop gets 80 to 95 back, a confused or burning one 60 to 90, a feasting or stunned one 40 to
  // 85.
  const Case cases[] = {
      {"steady", 0, 80, 95},
      {"feasting", TROOP_FEASTING, 40, 85},
      {"stunned", TROOP_STUNNED, 40, 85},
      {"confused", TROOP_CONFUSED, 60, 90},
      {"burning", TROOP_BURNING, 60, 90},
  };
  MTroop& t = rTroop(1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.vSetFlags(c.status);
    const Range r = rOverSeeds([&] {
      // The side's counter is cleared before every seed, so that the value returned is the yield
      // of a single call.
      rSide(1).iSetWounded(0);
      t.vCountCasualties(100);
      return rSide(1).iWounded();
    });
    EXPECT_EQ(r.lo, c.lo);
    EXPECT_EQ(r.hi, c.hi);
  }
  // Foot brings back neither horses nor guns.
  EXPECT_EQ(rSide(1).iHorsesReturned(), 0);
  EXPECT_EQ(rSide(1).iGunsReturned(), 0);

  // Mounted gunners bring back both, from separate draws.
  Range horses;
  Range guns;
  // rOverSeeds serves only to set the seeds here: the two ranges are filled inside the callback,
  // and its returned 0 is ignored.
  rOverSeeds([&] {
    rSide(1).iSetWounded(0);
    rSide(1).iSetHorsesReturned(0);
    rSide(1).iSetGunsReturned(0);
    rTroop(1, 1).vAddSideLosses(300);
    EXPECT_EQ(rSide(1).iWounded(), 300);
    horses.vAdd(rSide(1).iHorsesReturned());
    guns.vAdd(rSide(1).iGunsReturned());
    return 0;
  });
  // Of 300 men lost, 200 to 299 horses and as many guns return, while all 300 men count as
  // wounded, because vAddSideLosses takes the number as it is given.
  EXPECT_GE(horses.lo, 200);
  EXPECT_LE(horses.hi, 299);
  EXPECT_GE(guns.lo, 200);
  EXPECT_LE(guns.hi, 299);
  // A spread of more than 80 out of a possible 99 shows that the number is really drawn and not a
  // fixed share.
  EXPECT_GT(horses.hi - horses.lo, 80);
  EXPECT_GT(guns.hi - guns.lo, 80);
  // Nothing for no men, and the none troop changes nothing.
  rSide(1).iSetWounded(0);
  rTroop(1, 0).vAddSideLosses(0);
  // The none troop's losses must reach neither a real side nor the shared none side, which would
  // otherwise collect counts from one battle to the next.
  MTroopHandle().pGet()->vAddSideLosses(100);
  EXPECT_EQ(rSide(1).iWounded(), 0);
  EXPECT_EQ(gNoneBattleSide.iWounded(), 0);
}

// --- Ends and days -----------------------------------------------------------------------------------

TEST_F(FieldBattleEngineTest, TheDaysFollowTheSeasonAndTheEndRulesDecide) {
  struct Case {
    const char* name;
    int32_t month;
    std::function<void()> tamper;
    int32_t days;
    int32_t winner;
    int32_t outcome;
    int32_t lastDay;
  };
  // The season sets the length: four days in spring and autumn, five in summer, three in winter.
  // When they run out the defender is named the winner. In the tampered cases the last day is 0,
  // because the end is found before the first day is fought.
  const Case cases[] = {
      {"spring, days over", 4, [] {}, 4, kDefenderSide, OUTCOME_DAYS_OVER, 4},
      {"summer, days over", 7, [] {}, 5, kDefenderSide, OUTCOME_DAYS_OVER, 5},
      {"autumn, days over", 10, [] {}, 4, kDefenderSide, OUTCOME_DAYS_OVER, 4},
      {"winter, days over", 1, [] {}, 3, kDefenderSide, OUTCOME_DAYS_OVER, 3},
      {"attacker without men", 4, [] { rTroop(1, 0).iSetSoldiers(0); rTroop(1, 1).iSetSoldiers(0); }, 4, kDefenderSide, OUTCOME_NO_TROOPS, 0},
      {"defender without men", 4, [] { rTroop(0, 0).iSetSoldiers(0); }, 4, kAttackerSide, OUTCOME_NO_TROOPS, 0},
      {"attacker's morale 0", 4, [] { rSide(1).iSetMorale(0); }, 4, kDefenderSide, OUTCOME_MORALE, 0},
      {"defender's morale 0", 4, [] { rSide(0).iSetMorale(0); }, 4, kAttackerSide, OUTCOME_MORALE, 0},
      {"attacker's general gone", 4, [] { rTroop(1, 0).vClearGeneral(); }, 4, kDefenderSide, OUTCOME_GENERAL_LOST, 0},
      {"defender's general gone", 4, [] { rTroop(0, 0).vClearGeneral(); }, 4, kAttackerSide, OUTCOME_GENERAL_LOST, 0},
      // Without provisions a side loses 10 morale a day: 90 is gone on day 9, after
      // the summer's five days.
      {"defender without provisions", 7, [] { rSide(0).iSetProvisions(0); }, 5, kDefenderSide, OUTCOME_DAYS_OVER, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // The month must be set before staging, since the number of days is already fixed when vStage
    // returns.
    world.calendar(1570, c.month);
    MCommander& ga = rLeader(10, *castleA);
    MCommander& gd = rLeader(20, *castleB);
    MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 0, {{TROOP_FOOT, 500, 0}, {TROOP_FOOT, 400, 1}});
    MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), 2, {{TROOP_FOOT, 500, 0}});
    vStage(a, d);
    gFieldBattle.vSetBattleFlags(BATTLE_QUICK);
    // With nobody giving orders no fighting changes the men or the generals, so only the tampering
    // or the calendar can end the battle.
    vLeaveToNobody();
    EXPECT_EQ(gFieldBattle.iDays(), c.days);
    // Taken before the tampering and the battle, as the starting point for the loss through hunger
    // checked below.
    const int32_t morale = rSide(0).iMorale();
    // Runs after staging, because it changes the troop and side records that set-up has just
    // filled.
    c.tamper();
    EXPECT_TRUE(gFieldBattle.bFight());
    EXPECT_EQ(gFieldBattle.iWinner(), c.winner);
    EXPECT_EQ(gFieldBattle.iOutcome(), c.outcome);
    EXPECT_EQ(gFieldBattle.iDay(), c.lastDay);
    if (rSide(0).iProvisions() == 0) {
      // Five summer days at 10 morale each make 50.
      EXPECT_EQ(rSide(0).iMorale(), morale - 50);
    }
    // A decided battle is not fought again.
    EXPECT_TRUE(gFieldBattle.bCheckEnd());
  }
}

// The castle protects its defender from an approach from behind: set-up turns him to the attacker,
// and the surprise roll must then fail on every seed tried.
TEST_F(FieldBattleEngineTest, ADefenderInABranchCastleFacesTheAttackerAndIsNeverSurprised) {
  MCommander& ga = rLeader(10, *castleA);
  MCommander& gd = rLeader(20, *castleB);
  // The attacker comes from behind (both face 0) with four armies of the
  // defender's house nowhere near: support level 1 when the defender had no house.
  MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 0, {{TROOP_FOOT, 500, 0}});
  MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), 0, {{TROOP_FOOT, 500, 0}, {TROOP_FOOT, 500, 1}});
  gHexMap.iSetFeature(MPoint(31, 20), FEATURE_BRANCH_CASTLE);
  vStage(a, d);
  EXPECT_EQ(gFieldBattle.iDefenderTerrain(), 12);
  // The unit was made facing 0, so the 2 comes from set-up. It is the unit itself that is turned,
  // not just its side record, and the relation becomes 0, front to front, instead of the 2 of the
  // next test.
  EXPECT_EQ(d.iFacing(), 2);
  EXPECT_EQ(gFieldBattle.iRelativeFacing(), 2);
  EXPECT_EQ(iFacingRelation(rSide(1).iFacing(), rSide(0).iFacing()), 0);
  for (int32_t s = 1; s <= 50; ++s) {
    gRandomSeed = static_cast<uint32_t>(s);
    EXPECT_FALSE(gFieldBattle.bSurpriseAttack());
  }
  EXPECT_FALSE(rTroop(0, 0).bIsConfused());
}

// The same approach from behind without a castle: the defender is not turned, the relation stays
// 2, and the opening moves the morale of both sides.
TEST_F(FieldBattleEngineTest, AnAttackFromTheRearConfusesAndCostsTheDefenderMorale) {
  MCommander& ga = rLeader(10, *castleA);
  MCommander& gd = rLeader(20, *castleB);
  MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 0, {{TROOP_FOOT, 500, 0}});
  MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), 0, {{TROOP_FOOT, 500, 0}, {TROOP_FOOT, 500, 1}});
  vStage(a, d);
  ASSERT_EQ(iFacingRelation(rSide(1).iFacing(), rSide(0).iFacing()), 2);
  EXPECT_EQ(gFieldBattle.iSupportLevel(), 0);
  // Support level 0: from the rear the chance is 0 x 10.
  EXPECT_FALSE(gFieldBattle.bSurpriseAttack());
  // Both morales go back to 90 before each draw, so every result is the change made by one
  // opening. The attacker's gain is returned and collected, while the defender's loss of 5 to 10
  // is checked inside the callback.
  const Range attacker = rOverSeeds([&] {
    rSide(1).iSetMorale(90);
    rSide(0).iSetMorale(90);
    gFieldBattle.vOpeningMorale();
    EXPECT_GE(90 - rSide(0).iMorale(), 5);
    EXPECT_LE(90 - rSide(0).iMorale(), 10);
    return rSide(1).iMorale() - 90;
  });
  EXPECT_EQ(attacker.lo, 3);
  EXPECT_EQ(attacker.hi, 5);
}

// --- Through the battle manager ------------------------------------------------------------------------

TEST_F(FieldBattleEngineTest, TheBattleManagerReadsTheResultWord) {
  struct Case {
    const char* name;
    int32_t attackerMen;
    int32_t defenderMen;
    bool players;
    uint16_t result;
  };
  // A side without men loses at once. In the last case the days run out: the battle itself names
  // the defender as winner then, but the result word carries neither win bit, so the manager
  // treats it as undecided.
  const Case cases[] = {
      {"the defender has nobody: the attacker wins", 500, 0, false, kAttackerWon},
      {"the attacker has nobody: the defender wins", 0, 500, false, kDefenderWon},
      {"the players wait: the days run out undecided", 500, 500, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    MCommander& ga = rLeader(10, *castleA);
    MCommander& gd = rLeader(20, *castleB);
    MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 0, {{TROOP_FOOT, c.attackerMen, 0}});
    MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), 2, {{TROOP_FOOT, c.defenderMen, 0}});
    // Two players who let every troop wait: the computer fights any battle it runs.
    ScreenLog log(sh());
    log.whenNoneLeft = true;
    if (c.players) {
      houseA->bMarkPlayer();
      houseB->bMarkPlayer();
    }
    gBattleManager.iRunFieldBattle(a, d);
    // Only the two win bits are compared; other bits of the word are left out of the check.
    EXPECT_EQ(gBattleManager.iResult() & (kAttackerWon | kDefenderWon), c.result);
    vExpectSettled();
  }
}

// --- Weather ---------------------------------------------------------------------------------------------

TEST_F(FieldBattleEngineTest, TheWeatherFollowsThePlaceAndTheSeason) {
  struct Case {
    const char* name;
    int32_t month;
    int32_t flags;
    int32_t region;
    int32_t expectClass;
  };
  // A mark on the defender's cell goes before the season: month 4 alone gives class 0, but 4, 5 or
  // 6 with storm, snow or flood. Winter is split by region: region 1 gives 7, while region 10 and
  // a cell without a region give 3.
  const Case cases[] = {
      {"storm", 4, CELL_STORM, 0, 4},     {"snow", 4, CELL_SNOW, 0, 5},  {"flooded", 4, CELL_FLOODED, 0, 6},
      {"northern winter", 1, 0, 1, 7},    {"no region (3) in winter", 12, 0, 0, 3},
      {"southern winter", 1, 0, 10, 3},   {"spring", 4, 0, 1, 0},        {"summer", 7, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Month, region and cell flags are all in place before staging, so that the weather class is
    // read from a battle that began under them.
    world.calendar(1570, c.month);
    const MPoint cell(31, 20);
    world.region(cell, c.region);
    if (c.flags != 0) gHexMap.iSetFlags(cell, c.flags);
    MCommander& ga = rLeader(10, *castleA);
    MCommander& gd = rLeader(20, *castleB);
    MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 0, {{TROOP_FOOT, 500, 0}});
    MUnit& d = rArmy(2, gd, castleB, cell, 2, {{TROOP_FOOT, 500, 0}});
    vStage(a, d);
    EXPECT_EQ(iWeatherClass(), c.expectClass);
  }
}

// A storm cell and a snow cell are tried one after the other with the same two armies. Each pass
// stages them anew, which resets the battle state without rebuilding the world.
TEST_F(FieldBattleEngineTest, StormRainsEveryDaySnowNeverFallsOnTheFirstDayOfASnowboundPlace) {
  MCommander& ga = rLeader(10, *castleA);
  MCommander& gd = rLeader(20, *castleB);
  MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 0, {{TROOP_FOOT, 500, 0}});
  MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), 2, {{TROOP_FOOT, 500, 0}});

  // A storm: rain from the first day on, marks laid, fires out at once.
  gHexMap.iSetFlags(MPoint(31, 20), CELL_STORM);
  for (int32_t s = 1; s <= 30; ++s) {
    gRandomSeed = static_cast<uint32_t>(s);
    vStage(a, d);
    EXPECT_EQ(gFieldBattle.iWeather(), WEATHER_RAIN);
    // Rain puts the fire out before it can cost men, so after one weather step the mark is gone
    // and all 500 men are still there.
    rTroop(0, 0).vSetBurning();
    gFieldBattle.vWeatherStep();
    EXPECT_FALSE(rTroop(0, 0).bIsBurning());
    EXPECT_EQ(rTroop(0, 0).iSoldiers(), 500);
    int32_t marks = 0;
    for (int32_t row = 0; row < kBoardRows; ++row) {
      // Counts marked cells. The mask covers several kinds of mark, and a cell with one of them
      // counts once.
      for (int32_t c = 0; c < kBoardColumns; ++c) marks += gFieldBattle.bCellHasFlag(c, row, CELL_RAIN_MARKS) ? 1 : 0;
    }
    EXPECT_GE(marks, 1);
    EXPECT_LE(marks, 12);
  }

  // It rains to the last day.
  gFieldBattle.vSetBattleFlags(BATTLE_QUICK);
  vLeaveToNobody();
  gFieldBattle.bFight();
  EXPECT_EQ(gFieldBattle.iDay(), gFieldBattle.iDays());
  EXPECT_EQ(gFieldBattle.iWeather(), WEATHER_RAIN);

  // Snowbound: the first day's row ends at rain, every following day snows.
  gHexMap.iClearFlags(MPoint(31, 20), CELL_STORM);
  gHexMap.iSetFlags(MPoint(31, 20), CELL_SNOW);
  // Sixty different seeds must all avoid snow on the opening day; the battle fought afterwards
  // then has to end in it.
  for (int32_t s = 1; s <= 60; ++s) {
    gRandomSeed = static_cast<uint32_t>(s);
    vStage(a, d);
    EXPECT_NE(gFieldBattle.iWeather(), WEATHER_SNOW);
  }
  gFieldBattle.vSetBattleFlags(BATTLE_QUICK);
  vLeaveToNobody();
  gFieldBattle.bFight();
  EXPECT_EQ(gFieldBattle.iWeather(), WEATHER_SNOW);
  // No rain, no marks.
  for (int32_t row = 0; row < kBoardRows; ++row) {
    for (int32_t c = 0; c < kBoardColumns; ++c) EXPECT_FALSE(gFieldBattle.bCellHasFlag(c, row, CELL_RAIN_MARKS));
  }
}

// Month 1 and region 1 give weather class 7. The test then checks both sides of each border
// between two kinds of weather.
TEST_F(FieldBattleEngineTest, ANorthernWintersFirstDaySnowsOnTheUpperDraws) {
  world.calendar(1570, 1);
  world.region(MPoint(31, 20), 1);
  MCommander& ga = rLeader(10, *castleA);
  MCommander& gd = rLeader(20, *castleB);
  MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 0, {{TROOP_FOOT, 500, 0}});
  MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), 2, {{TROOP_FOOT, 500, 0}});
  vStage(a, d);
  ASSERT_EQ(iWeatherClass(), 7);
  // Row 10, 40, 0, 100: draws 0-9 fine, 10-39 cloudy, 40-99 snow.
  for (const int32_t draw : {0, 9, 10, 39, 40, 99}) {
    SCOPED_TRACE(draw);
    // The seed is chosen for the wanted draw, so it must be set directly before iInitialWeather; a
    // draw taken in between would use it up.
    iSeedDrawing(draw);
    const int32_t w = iInitialWeather();
    EXPECT_EQ(w, draw < 10 ? WEATHER_FINE : draw < 40 ? WEATHER_CLOUDY : WEATHER_SNOW);
  }
}

// First the rule for single terrain codes, then its effect on the board. The river makes the
// defender's ground code 10, one of the three that take no marks, while the attacker's half can
// still be marked.
TEST_F(FieldBattleEngineTest, RainMarksSpareWaterHarboursAndRivers) {
  for (const int32_t code : {0, 9, 10}) EXPECT_FALSE(bTerrainTakesMarks(code));
  for (const int32_t code : {1, 2, 8, 11, 12, 14}) EXPECT_TRUE(bTerrainTakesMarks(code));
  MCommander& ga = rLeader(10, *castleA);
  MCommander& gd = rLeader(20, *castleB);
  MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 0, {{TROOP_FOOT, 500, 0}});
  MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), 2, {{TROOP_FOOT, 500, 0}});
  // The defender on a river: rows 0-2 (the defender's in orientation 0) stay dry.
  gHexMap.iSetFeature(MPoint(31, 20), kRiverFeature);
  vStage(a, d);
  ASSERT_EQ(gFieldBattle.iDefenderTerrain(), 10);
  gFieldBattle.vSetWeather(WEATHER_RAIN);
  // Ten passes with different seeds give the marks many chances to land where they must not.
  for (int32_t s = 1; s <= 10; ++s) {
    gRandomSeed = static_cast<uint32_t>(s);
    vRainCellMarks();
  }
  int32_t near = 0;
  int32_t far = 0;
  for (int32_t row = 0; row < kBoardRows; ++row) {
    for (int32_t c = 0; c < kBoardColumns; ++c) {
      // The three mark bits exclude each other, so the masked word is either 0 or exactly one of
      // them.
      const uint16_t w = gFieldBattle.iCell(c, row) & CELL_RAIN_MARKS;
      // One mark at most on a cell.
      EXPECT_TRUE(w == 0 || w == 0x100 || w == 0x200 || w == 0x400);
      (row < 3 ? near : far) += w != 0 ? 1 : 0;
    }
  }
  EXPECT_EQ(near, 0);
  // Marks on the far rows show that it did rain; without this check the 0 above would also hold if
  // no marks were laid at all.
  EXPECT_GT(far, 0);
}

// Checks the chance to recover, the size of a fire's loss, and what happens when a burning troop
// loses its last man.
TEST_F(FieldBattleEngineTest, FireLossesAndRecoveryChances) {
  MCommander& ga = rLeader(10, *castleA, 50, 60, 3);  // aptitude C: weight 2
  MCommander& gd = rLeader(20, *castleB);
  MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 0, {{TROOP_FOOT, 400, 0}, {TROOP_FOOT, 400, 1}});
  MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), 2, {{TROOP_FOOT, 500, 0}});
  vStage(a, d);
  MTroop& general = rTroop(1, 0);
  MTroop& other = rTroop(1, 1);
  ASSERT_TRUE(general.bIsGeneral());
  ASSERT_EQ(general.iAptitudeWeight(), 2);

  rSide(1).iSetMorale(80);
  // Both troops have the same leader, type and men, so the gap between 28 and 12 comes from being
  // the general.
  EXPECT_EQ(iStatusRecoveryChance(general), 28);
  EXPECT_EQ(iStatusRecoveryChance(other), 12);

  // At morale 80 a fire costs the general's 400 men between 21 and 40. At morale 120 the highest
  // loss over the same seeds is 1, so morale limits the damage.
  const Range loss = rOverSeeds([&] { return iFireLoss(general); });
  EXPECT_EQ(loss.lo, 21);
  EXPECT_EQ(loss.hi, 40);
  rSide(1).iSetMorale(120);
  EXPECT_EQ(rOverSeeds([&] { return iFireLoss(general); }).hi, 1);

  // One man burns on only when forced; the loss counts as wounded.
  other.iSetSoldiers(1);
  vBurnTroop(other, false);
  EXPECT_EQ(other.iSoldiers(), 1);
  vBurnTroop(other, true);
  EXPECT_EQ(other.iSoldiers(), 0);
  EXPECT_TRUE(other.bIsOffBoard());
  // The section stood on (1, 3), and losing its last man must free that cell, or the board would
  // keep pointing to a troop that has left. The general's cell at (0, 3) stays occupied.
  EXPECT_FALSE(gFieldBattle.bCellHasFlag(1, 3, CELL_OCCUPIED));
  EXPECT_TRUE(gFieldBattle.bCellHasFlag(0, 3, CELL_OCCUPIED));
  EXPECT_EQ(rSide(1).iWounded(), 1);
}

// Runs the day's upkeep 200 times on one troop carrying five marks. Either every recoverable mark
// goes and morale is untouched, or some remain and the side pays 2 or 3 morale.
TEST_F(FieldBattleEngineTest, HeldTroopsRecoverOrCostMoraleAtTheDaysEnd) {
  MCommander& ga = rLeader(10, *castleA, 0, 50, 1);  // combat 0: chance (0 + 90 / 4) x 3 / 10 = 6
  MCommander& gd = rLeader(20, *castleB);
  MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 0, {{TROOP_FOOT, 400, 0}, {TROOP_FOOT, 400, 1}});
  MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), 2, {{TROOP_FOOT, 500, 0}});
  vStage(a, d);
  int32_t recovered = 0;
  int32_t kept = 0;
  for (int32_t s = 1; s <= 200; ++s) {
    // The rounds differ by the game's random counter, not by gRandomSeed as in the other loops.
    gGameState.iSetRandomCounter(s);
    rSide(1).iSetMorale(90);
    // The marks are laid again each round, since a round that ended in recovery would leave the
    // next one nothing to recover from.
    rTroop(1, 1).vSetFlags(TROOP_CONFUSED | TROOP_PROVOKED | TROOP_FEASTING | TROOP_BURNING | TROOP_STUNNED);
    gFieldBattle.vDayUpkeep();
    const int32_t f = rTroop(1, 1).iFlags();
    // Burning and stunned always stay.
    EXPECT_EQ(f & (TROOP_BURNING | TROOP_STUNNED), TROOP_BURNING | TROOP_STUNNED);
    if ((f & TROOP_RECOVERABLE) == 0) {
      ++recovered;
      EXPECT_EQ(rSide(1).iMorale(), 90);
    } else {
      ++kept;
      EXPECT_GE(90 - rSide(1).iMorale(), 2);
      EXPECT_LE(90 - rSide(1).iMorale(), 3);
    }
  }
  EXPECT_GT(recovered, 0);
  // The chance works out as 90 / 4 = 22, x 3 = 66, / 10 = 6 in 100, so about 12 of the 200 rounds
  // can be expected to recover and far more keep their marks.
  EXPECT_GT(kept, recovered);
}

// --- Write-back -------------------------------------------------------------------------------------------

TEST_F(FieldBattleEngineTest, TheWriteBackReturnsTheMenTheSpentBitsAndTheLossesHome) {
  struct Case {
    const char* name;
    bool uprising;
    bool homeless;
  };
  const Case cases[] = {
      {"a lord's army", false, false},
      {"an uprising", true, false},
      {"no home castle", false, true},
  };
  // The three cases differ only in who leads the attacker and whether he has a home castle. The
  // men and spent bits must come out the same in all, and only the returns to the castle change.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    MCommander& ga = rLeader(10, *castleA);
    MCommander& gd = rLeader(20, *castleB);
    MUnit& a = rArmy(1, ga, c.homeless ? nullptr : castleA, MPoint(30, 20), 0,
                     {{TROOP_FOOT, 500, 0}, {TROOP_CAVALRY, 400, 1}, {TROOP_GUNS, 300, 2}});
    MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), 2, {{TROOP_FOOT, 500, 0}});
    if (c.uprising) ga.iSetStatus(STATUS_PEASANT);
    vStage(a, d);
    // The castle's stores are read just before the write-back, so the differences below contain
    // nothing but what it adds.
    const int32_t wounded = castleA->iWounded();
    const int32_t guns = castleA->iGuns();
    const int32_t horses = castleA->iHorses();
    // The foot is wiped out, the cavalry spent before the battle but steady now,
    // the gunners confused and halved.
    a.bSetSectionSpent(1);
    rTroop(1, 0).iSetSoldiers(0);
    rTroop(1, 2).iSetSoldiers(150);
    rTroop(1, 2).vSetConfused();
    rSide(1).iSetWounded(120);
    rSide(1).iSetGunsReturned(30);
    rSide(1).iSetHorsesReturned(40);
    rSide(1).iSetFacing(3);
    gFieldBattle.vWriteBackResults();
    // The emptied first section takes the next one with men.
    EXPECT_EQ(a.iSectionTroopType(0), TROOP_CAVALRY);
    EXPECT_EQ(a.iSectionSoldiers(0), 400);
    EXPECT_FALSE(a.bSectionSpent(0));
    EXPECT_EQ(a.iSectionSoldiers(1), 0);
    EXPECT_EQ(a.iSectionTroopType(2), TROOP_GUNS);
    EXPECT_EQ(a.iSectionSoldiers(2), 150);
    // The spent bit follows the troop's state at the end of the battle: the confused gunners get
    // it, the steady cavalry lose it.
    EXPECT_TRUE(a.bSectionSpent(2));
    EXPECT_EQ(d.iSectionSoldiers(0), 500);
    EXPECT_EQ(a.iFacing(), 3);
    // The wounded, guns and horses go to the castle only when there is one and the leader is not a
    // peasant. Otherwise its stores stay as they were.
    const bool home = !c.uprising && !c.homeless;
    EXPECT_EQ(castleA->iWounded() - wounded, home ? 120 : 0);
    EXPECT_EQ(castleA->iGuns() - guns, home ? 30 : 0);
    EXPECT_EQ(castleA->iHorses() - horses, home ? 40 : 0);
  }
}

// --- Determinism and the rain order ---------------------------------------------------------------------

TEST_F(FieldBattleEngineTest, TheSameQuickBattleWithTheSameSeedGivesTheSameDigest) {
  std::vector<int32_t> digests[2];
  // Each round rebuilds the world and both armies, so that the seed is the only thing the two
  // battles need to share.
  for (std::vector<int32_t>& digest : digests) {
    TearDown();
    SetUp();
    // The storm brings the rain marks and their shuffled order into the battle, so these are
    // compared as well.
    gHexMap.iSetFlags(MPoint(31, 20), CELL_STORM);
    MCommander& ga = rLeader(10, *castleA, 70);
    MCommander& gd = rLeader(20, *castleB, 60);
    MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 1,
                     {{TROOP_FOOT, 800, 0}, {TROOP_CAVALRY, 600, 1}, {TROOP_GUNS, 500, 2}});
    MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), 0, {{TROOP_FOOT, 700, 0}, {TROOP_MOUNTED_GUNS, 300, 3}});
    // Without provisions the defender also loses morale day by day, which puts the hunger rule
    // under the comparison.
    d.iSetGoods(GOODS_PROVISIONS, 0);
    gRandomSeed = 4242;
    gFieldBattle.vRunBattle(a, d);
    digest = vDigest();
    // vDigest does not contain the rain order, so its nine entries are added here; a difference
    // there would show only in later rain.
    for (int32_t i = 0; i < 9; ++i) digest.push_back(iRainOrderAt(i));
  }
  EXPECT_EQ(digests[0], digests[1]);
  // The computer fought: both sides lost men (troop records 0-4 the defender's).
  const int32_t defenderMen = digests[0][4] + digests[0][5] + digests[0][6] + digests[0][7] + digests[0][8];
  const int32_t attackerMen = digests[0][9] + digests[0][10] + digests[0][11] + digests[0][12] + digests[0][13];
  EXPECT_LT(defenderMen, 1000);
  EXPECT_LT(attackerMen, 1900);
}

// The rain order is state that outlives a single pass of rain, so loading a game has to put it
// back to 0 to 8; otherwise the same saved game could rain differently depending on what was
// played before.
TEST_F(FieldBattleEngineTest, ALoadedGameStartsTheRainOrderAfresh) {
  MCommander& ga = rLeader(10, *castleA);
  MCommander& gd = rLeader(20, *castleB);
  MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 0, {{TROOP_FOOT, 500, 0}});
  MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), 2, {{TROOP_FOOT, 500, 0}});
  // Saved before anything is staged, while the order is shuffled only afterwards.
  ASSERT_EQ(iWriteSaveFile("C:SAVEDA01.KDX"), SAVE_OK);
  vStage(a, d);
  gFieldBattle.vSetWeather(WEATHER_RAIN);
  vRainCellMarks();
  bool shuffled = false;
  for (int32_t i = 0; i < 9; ++i) shuffled = shuffled || iRainOrderAt(i) != i;
  // Makes sure that the order really was disturbed; if it were still 0 to 8, the check after
  // loading would prove nothing.
  ASSERT_TRUE(shuffled);
  ASSERT_EQ(iLoadWorldFile("C:SAVEDA01.KDX", true, false), SAVE_OK);
  for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(iRainOrderAt(i), i);
}

}  // namespace
}  // namespace zmtest

namespace zmtest {
namespace {

// A battle of the player's army is watched: the leaders speak, the window opens in
// field-battle mode, and the end is told to him;
// afterwards the map mode and the menu state are as before. (Both armies are
// players': every troop is told to wait, and nobody fights.)
TEST_F(FieldBattleTest, APlayersBattleIsWatchedAndLeavesTheMenusAsTheyWere) {
  // Both houses are players', so neither army is fought by the computer and the battle runs its
  // full number of days.
  houseA->bMarkPlayer();
  houseB->bMarkPlayer();
  gWorld.vSetPlayerSlot(0, *houseA);
  ASSERT_TRUE(gGrpMgr.bInit());
  ASSERT_TRUE(gGrpMgr.bOpenPacks());
  // The windows as the game's window registry makes them.
  gSpeechWindow.vCreate(kSpeechWindowId);
  gFieldBattle.vInit();
  MCommander& ga = rLeader(10, *castleA);
  MCommander& gd = rLeader(20, *castleB);
  MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 0, {{TROOP_FOOT, 500, 0}});
  MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), 2, {{TROOP_FOOT, 500, 0}});
  uint32_t menuWord = 0;
  uint32_t lockWord = 0;
  // Both words are kept from before the battle and compared with a second reading at the end.
  gWorld.vSaveMenuState(menuWord, lockWord);
  bool sawBattleMode = false;
  ScreenLog seen(sh());
  seen.whenNoneLeft = true;
  // The mode is already back to the map when iRunFieldBattle returns, so it has to be caught while
  // the battle runs. The flag stays set once it has been seen.
  seen.alsoWatch = [&] { sawBattleMode = sawBattleMode || gWorld.bInFieldBattleMode(); };
  // Asked for his troops' commands, the player lets each of them wait.
  seen.whenNoneLeft = true;

  gBattleManager.iRunFieldBattle(a, d);
  gFieldBattle.vDestroy();

  // Front to front: the first pair of speeches, then the end.
  const MCommanderHandle pa(ga);
  const MCommanderHandle pd(gd);
  // The attacker speaks first and the defender answers, so the two commanders change places
  // between the first message and the second. The closing message is built with the attacker's
  // leader.
  EXPECT_TRUE(seen.bShown(utf8FromSjis(sTwo(16021, pa, pd)))) << seen.sAll();
  EXPECT_TRUE(seen.bShown(utf8FromSjis(sTwo(16022, pd, pa)))) << seen.sAll();
  EXPECT_TRUE(seen.bShown(utf8FromSjis(sMessageOfCommander(16045, pa)))) << seen.sAll();
  EXPECT_TRUE(sawBattleMode);
  EXPECT_EQ(gFieldBattle.iOutcome(), OUTCOME_DAYS_OVER);
  EXPECT_EQ(gBattleManager.iResult() & (kAttackerWon | kDefenderWon), 0);
  EXPECT_TRUE(gWorld.bInMapMode());
  // None of the command-phase and delegation bits may be left set, or the player would return to a
  // menu in the wrong state.
  EXPECT_EQ(gWorld.iTestMenuBits(kCommandPhaseMenuBit | kDelegatedMenuBit), 0);
  uint32_t menuAfter = 0;
  uint32_t lockAfter = 0;
  gWorld.vSaveMenuState(menuAfter, lockAfter);
  EXPECT_EQ(menuAfter, menuWord);
  EXPECT_EQ(lockAfter, lockWord);
  vExpectSettled();
}

}  // namespace
}  // namespace zmtest
