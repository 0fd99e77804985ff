// The turn's shared helpers: the spare given names, the name checks of generated
// persons, the religious house and where a wandering ronin goes next.

#include "turn/turn_helpers.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "map/hex_map.h"
#include "map/map_window.h"
#include "platform/input.h"
#include "units/unit.h"
#include "world/save_game.h"
#include "world/world.h"
#include "tests/map/map_window_fixture.h"
#include "tests/map/sample_map_window.h"
#include "tests/support/game_test.h"
#include "tests/support/world_builder.h"

namespace {

using zmtest::sj;

// The tests count on spare names that have not been touched yet, so that the first pick is 朱, and
// add the persons, houses and castles they need through the builder.
class TurnHelpers : public zmtest::GameTest {
 protected:
  zmtest::WorldBuilder world;
};

TEST_F(TurnHelpers, SpareNamesBeginWithTheSecondAndWrapAfterTheLast) {
  EXPECT_EQ(std::string(sNextSpareName()), sj("朱"));
  // Picks 2 to 107 are thrown away. As 朱 is pick 1 and comes round again as pick 110, a full round
  // takes 109 picks, and 茜, skipped at the start, comes up at its end.
  for (int32_t pick = 2; pick < 108; ++pick) sNextSpareName();
  EXPECT_EQ(std::string(sNextSpareName()), sj("牡丹")) << "the 108th pick";
  EXPECT_EQ(std::string(sNextSpareName()), sj("茜")) << "the 109th pick";
  EXPECT_EQ(std::string(sNextSpareName()), sj("朱"));
}

TEST_F(TurnHelpers, ASpareNameBorneByADaughterIsPassedOver) {
  // Daughters carry their house's family name: it is the given name that counts.
  world.person(717, "織田", "朱", STATUS_PRINCESS);
  world.person(1, "武田", "紅", STATUS_PRINCESS);  // not of the next generation
  // Person 717 bars 朱, but person 1 does not bar 紅, so the search moves on by just one name.
  EXPECT_EQ(std::string(sNextSpareName()), sj("紅"));
}

TEST_F(TurnHelpers, ANewGameOrALoadStartsTheSpareNamesAfresh) {
  sNextSpareName();
  sNextSpareName();
  vResetTurnCounters();
  EXPECT_EQ(std::string(sNextSpareName()), sj("朱"));
}

TEST_F(TurnHelpers, ALoadedGameTakesTheSpareNamesFromTheStart) {
  std::vector<uint8_t> sections(kWorldSectionsBytes);
  // The fixed-size spans need exactly kWorldSectionsBytes bytes behind them. The state is taken
  // before the picks, so the load has to undo both.
  vBuildWorldSections(std::span<uint8_t, kWorldSectionsBytes>(sections.data(), kWorldSectionsBytes));
  sNextSpareName();
  sNextSpareName();
  vApplyWorldSections(std::span<const uint8_t, kWorldSectionsBytes>(sections.data(), kWorldSectionsBytes), false);
  EXPECT_EQ(std::string(sNextSpareName()), sj("朱"));
}

TEST_F(TurnHelpers, TheSpareNameTableHoldsNoEmptyAndNoRepeatedName) {
  for (int32_t i = 0; i < kSpareNameCount; ++i) {
    ASSERT_STRNE(sSpareName(i), "") << i;
    for (int32_t j = 0; j < i; ++j) EXPECT_STRNE(sSpareName(i), sSpareName(j)) << i << " " << j;
  }
  // The last valid index is kSpareNameCount - 1; an index just past either end gives an empty
  // name.
  EXPECT_STREQ(sSpareName(kSpareNameCount), "");
  EXPECT_STREQ(sSpareName(-1), "");
}

TEST_F(TurnHelpers, AnUprisingLeadersNameIsTakenUntilHeDies) {
  MCommander& leader = world.person(733, "", "一揆", STATUS_PEASANT);
  EXPECT_FALSE(bExtraNameFree(sj("一揆").c_str()));
  EXPECT_TRUE(bExtraNameFree(sj("二揆").c_str()));
  EXPECT_FALSE(bExtraNameFree(""));
  // The record keeps its name; the change of status is enough to free it.
  leader.iSetStatus(STATUS_DEAD);
  EXPECT_TRUE(bExtraNameFree(sj("一揆").c_str()));
}

TEST_F(TurnHelpers, AFullNameIsFreeUnlessAnotherPersonOfTheRangeBearsIt) {
  MCommander& daughter = world.person(720, "織田", "市", STATUS_PRINCESS);
  world.person(5, "織田", "信長");
  EXPECT_TRUE(bFullNameFree(daughter, sj("市").c_str(), true)) << "her own record does not count";
  // The family name comes from the daughter's own record, so the given name 信長 makes up person 5's
  // full name. With false the same name is free, as person 5 lies outside the range searched.
  EXPECT_FALSE(bFullNameFree(daughter, sj("信長").c_str(), true));
  EXPECT_TRUE(bFullNameFree(daughter, sj("信長").c_str(), false)) << "only the next generation is searched";
  EXPECT_FALSE(bFullNameFree(daughter, "", true));
  EXPECT_FALSE(bFullNameFree(MCommanderHandle(), sj("市").c_str(), true));
}

TEST_F(TurnHelpers, TheReligiousHouseIsTheFirstWhoseHeadOrSpouseIsOfLineage37) {
  MCommander& a = world.person(1, "武田", "信玄", STATUS_DAIMYO);
  MCommander& b = world.person(2, "本願寺", "顕如", STATUS_DAIMYO);
  MCommander& wife = world.person(3, "", "如春尼", STATUS_PRINCESS);
  world.house(3, a);
  MHouse& hongan = world.house(7, b);
  EXPECT_TRUE(pFirstHouseWithMarkedHead().bIsNone());
  // Only the wife is given the lineage, so house 7 is found through its head's spouse and not
  // through the head himself.
  wife.iSetLineage(kLineage37);
  b.pSetSpouse(wife);
  wife.pSetSpouse(b);
  EXPECT_EQ(pFirstHouseWithMarkedHead().pGet(), &hongan);
}

TEST_F(TurnHelpers, NoCastleIsFoundOutsideTheMapOrOnThePointItself) {
  vResetMapForTest();
  world.castle(9, "岐阜", nullptr, MPoint(40, 40));
  gHexMap.iSetTerrain(MPoint(40, 40), TERRAIN_MAIN_CASTLE);
  gHexMap.iSetCastleNo(MPoint(40, 40), 9);
  EXPECT_TRUE(pObjectNearRandomCell(MPoint(-1, 5)).bIsNone());
  EXPECT_TRUE(pObjectNearRandomCell(MPoint(40, 40)).bIsNone()) << "the rings begin at distance 1";
  // The search starts three columns away and widens ring by ring until it meets castle 9, whose
  // record is at index 8.
  EXPECT_EQ(pObjectNearRandomCell(MPoint(43, 40)).pGet(), &gCastles[8]);
}

class RoninDestination : public TurnHelpers {
 protected:
  void SetUp() override {
    TurnHelpers::SetUp();
    vResetMapForTest();
    world.calendar(1560, 5).unitRecords();
  }

  MUnit& ronin(MPoint at) {
    MCommander& leader = world.person(30, "浪人", "太郎", STATUS_RONIN);
    MUnit& unit = world.unit(1, leader, nullptr, UNIT_RONIN, at);
    // His target is the cell he stands on, so he counts as arrived and a new destination is due.
    // finish() runs below, so the tests set up their houses and castles before calling this.
    unit.iSetMission(COMMAND_ENTER_CASTLE, TARGET_CELL, iPackCell(at), 0);
    world.finish();
    return unit;
  }

  // The builder makes the castle's record; the terrain and castle number of its cell are written
  // here so that a search of the map can meet it.
  static void vPlaceCastle(MCastle& castle) {
    gHexMap.iSetTerrain(castle.pPosition(), TERRAIN_MAIN_CASTLE);
    gHexMap.iSetCastleNo(castle.pPosition(), castle.iId());
  }

  static bool bNextTo(MPoint a, MPoint b) { return gHexMap.iDistance(a, b) <= 1; }
};

TEST_F(RoninDestination, ARoninAwayFromHisTargetKeepsHisCell) {
  MUnit& unit = ronin(MPoint(50, 50));
  // This replaces the target set by ronin(): with (60, 60) still ahead of him he is under way and
  // no new goal is chosen.
  unit.iSetMission(COMMAND_ENTER_CASTLE, TARGET_CELL, iPackCell(MPoint(60, 60)), 0);
  const MPoint next = ptRoninDestination(unit);
  EXPECT_EQ(next.x, 50);
  EXPECT_EQ(next.y, 50);
}

TEST_F(RoninDestination, WithNowhereToGoHeStaysWhereHeIsNotAtTheMapsCorner) {
  MUnit& unit = ronin(MPoint(50, 50));
  const MPoint next = ptRoninDestination(unit);
  EXPECT_EQ(next.x, 50);
  EXPECT_EQ(next.y, 50);
}

TEST_F(RoninDestination, WithoutLordOrKinTheNearestCastleNotOfTheHouseHeLeftIsChosen) {
  MCommander& a = world.person(1, "甲", "一", STATUS_DAIMYO);
  MCommander& b = world.person(2, "乙", "二", STATUS_DAIMYO);
  MHouse& left = world.house(1, a);
  MHouse& other = world.house(2, b);
  MCastle& near = world.castle(1, "近", &left, MPoint(52, 50));
  MCastle& far = world.castle(2, "遠", &other, MPoint(70, 50));
  vPlaceCastle(near);
  vPlaceCastle(far);
  MUnit& unit = ronin(MPoint(50, 50));
  // The castle 2 columns away belongs to the house he left, so it is passed over for the one 20
  // columns away.
  unit.pLeader()->pSetFormerHouse(left);
  const MPoint next = ptRoninDestination(unit);
  EXPECT_TRUE(bNextTo(next, far.pPosition())) << next.x << "," << next.y;
}

TEST_F(RoninDestination, HisLordsCastleIsChosenUnlessTheHouseHeLeftHoldsIt) {
  MCommander& a = world.person(1, "甲", "一", STATUS_DAIMYO);
  MCommander& b = world.person(2, "乙", "二", STATUS_DAIMYO);
  MHouse& left = world.house(1, a);
  MHouse& other = world.house(2, b);
  MCastle& lordsCastle = world.castle(1, "主", &other, MPoint(90, 90));
  MCastle& near = world.castle(2, "近", &other, MPoint(53, 50));
  vPlaceCastle(lordsCastle);
  vPlaceCastle(near);
  // The lord is found by the castle he stays in. It lies 40 cells off in both directions, yet wins
  // over the castle 3 columns away.
  world.stay(b, lordsCastle);
  MUnit& unit = ronin(MPoint(50, 50));
  unit.pLeader()->pSetLord(b);
  EXPECT_TRUE(bNextTo(ptRoninDestination(unit), lordsCastle.pPosition()));

  // Once the house he left holds his lord's castle he goes elsewhere.
  unit.pLeader()->pSetFormerHouse(left);
  // Only the owner changes; the lord still stays there, so the choice falls to castle 2, held by
  // the other house.
  lordsCastle.pSetOwner(left);
  EXPECT_TRUE(bNextTo(ptRoninDestination(unit), near.pPosition()));
}

}  // namespace

namespace {

// The arrival shown on the real map window of the sample installation.
class ArrivalAnimation : public zmtest::MapWindowTest {
 protected:
  zmtest::WorldBuilder world;
};

TEST_F(ArrivalAnimation, TheCellsComeIntoViewFlashFourTimesAndAreLeftUnmarked) {
  vOpenMap();
  const MPoint cells[] = {MPoint(60, 75), MPoint(61, 75)};
  const int32_t start = iTickCount();
  // The result is the number of cells given. They flash together, as the time is that of four
  // rounds and not of eight: 4 x 5 = 20 ticks.
  EXPECT_EQ(iAnimateArrival(cells, 2, false), 2);
  // Four rounds of 3 ticks marked and 2 unmarked.
  EXPECT_EQ(iTicksSince(iTickCount(), start), 4 * (3 + 2));
  const MPoint wanted = zmtest::ptOriginForCell(cells[0]);
  EXPECT_EQ(gMapWindow.mapOrigin.x, wanted.x);
  EXPECT_EQ(gMapWindow.mapOrigin.y, wanted.y);
  for (const MPoint& cell : cells) {
    EXPECT_TRUE(gMapWindow.bCellOnScreen(cell));
    EXPECT_FALSE(gMapWindow.bCellFlash(cell));
  }
}

TEST_F(ArrivalAnimation, NothingFlashesOutsideTheMapOrForACastleNotInUse) {
  vOpenMap();
  const int32_t start = iTickCount();
  iAnimateArrival(nullptr, 0, true);
  iAnimateArrivalAtPoint(MPoint(-3, 4), true);
  vAnimateArrivalAtCastle(MCastleHandle(), true);
  vAnimateArrivalAtCastle(gCastles[3], true);
  // No tick has passed, so the four calls returned without waiting.
  EXPECT_EQ(iTickCount(), start);
  EXPECT_EQ(gMapWindow.mapOrigin.x, 0);
  // Index 3 is castle 4; once its record is in use, a call for it scrolls the map there.
  world.castle(4, "清洲", nullptr, MPoint(90, 30));
  vAnimateArrivalAtCastle(gCastles[3], false);
  EXPECT_EQ(gMapWindow.mapOrigin.x, zmtest::ptOriginForCell(MPoint(90, 30)).x);
}

// Without the map window, as in a headless run, the arrival leaves the map as it was.
TEST_F(TurnHelpers, AnArrivalWithoutTheMapWindowLeavesNoMark) {
  const MPoint cell(60, 75);
  // The result still counts the cell, so it does not tell whether anything was shown; the mark is
  // gone by the time the call returns.
  EXPECT_EQ(iAnimateArrivalAtPoint(cell, false), 1);
  EXPECT_EQ(gHexMap.iTestFlags(cell, CELL_FLASH), 0);
  EXPECT_EQ(gMapWindow.mapOrigin.x, 0);
}

}  // namespace
