// A castle's economy and land: income, harvest and food use, soldier growth, the
// monthly upkeep with its shortages, the besieged test, uprising risk, the
// strength estimate, and claiming and releasing cells as the scale changes.
#include <gtest/gtest.h>

#include <vector>

#include "map/cell_list.h"
#include "map/hex_map.h"
#include "people/castle.h"
#include "people/castle_area_cache.h"
#include "people/commander.h"
#include "people/house.h"
#include "units/unit.h"
#include "world/world.h"
#include "tests/support/world_builder.h"
#include "tests/support/game_test.h"

namespace {

const MPoint kAt(50, 50);

class CastleEconomy : public zmtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    gHexMap.vClear();
    // Hills: land a castle claims that brings nothing by itself.
    for (int32_t x = 30; x <= 70; ++x) {
      for (int32_t y = 30; y <= 70; ++y) gHexMap.iSetTerrain(MPoint(x, y), TERRAIN_HILLS);
    }
    world.calendar(1560, 5);
    oda = &world.house(1, world.person(1, "織田", "信長"));
    imagawa = &world.house(2, world.person(2, "今川", "義元"));
    castle = &world.castle(5, "岐阜", oda, kAt);
    castle->iSetDefence(0);
    castle->vMarkTerritory();
  }
  void TearDown() override {
    gHexMap.vClear();
    GameTest::TearDown();
  }

  // The cells at exactly distance d from the castle.
  static std::vector<MPoint> vRing(int32_t d) {
    std::vector<MPoint> ring;
    for (int32_t x = 30; x <= 70; ++x) {
      for (int32_t y = 30; y <= 70; ++y) {
        if (gHexMap.iDistance(kAt, MPoint(x, y)) == d) ring.push_back(MPoint(x, y));
      }
    }
    return ring;
  }

  void vCloseEveryWayOut() {
    for (const MPoint& cell : vRing(1)) gHexMap.iSetTerrain(cell, TERRAIN_SEA);
  }

  zmtest::WorldBuilder world;
  MHouse* oda = nullptr;
  MHouse* imagawa = nullptr;
  MCastle* castle = nullptr;
};

TEST_F(CastleEconomy, IncomeCountsTownsBarriersPlainsAndTheSites) {
  const std::vector<MPoint> ring = vRing(1);
  ASSERT_GE(ring.size(), 4u);
  ASSERT_EQ(gHexMap.iCastleNo(ring[0]), 5) << "the castle claimed its land at scale 1";
  gHexMap.iSetFeature(ring[0], FEATURE_TOWN_3);  // 18
  gHexMap.iSetFeature(ring[1], FEATURE_BARRIER);  // 3
  gHexMap.iSetTerrain(ring[2], TERRAIN_PLAIN);    // 1
  gHexMap.iSetTerrain(ring[3], TERRAIN_PLAIN);
  gHexMap.iSetFeature(ring[3], FEATURE_GOLD_3);  // paid through its site only
  // Sites count wherever they lie once they carry the castle's number.
  const MPoint mine = ptGoldMineSite(0);
  const MPoint port = ptPortSite(0);
  gHexMap.iSetTerrain(mine, TERRAIN_HILLS);
  gHexMap.iSetFeature(mine, FEATURE_GOLD_2);
  gHexMap.iSetCastleNo(mine, 5);
  gHexMap.iSetTerrain(port, TERRAIN_BEACH);
  gHexMap.iSetFeature(port, FEATURE_PORT);
  gHexMap.iSetCastleNo(port, 5);

  EXPECT_EQ(castle->iMineIncome(), 22);
  EXPECT_EQ(castle->iPortIncome(), 14);
  EXPECT_EQ(castle->iPortCount(), 1);
  EXPECT_TRUE(castle->bHasPort());
  EXPECT_EQ(castle->iGoldIncome(), (18 + 3 + 1 + 22 + 14) * 4);
  EXPECT_EQ(oda->iTotalGoldIncome(), castle->iGoldIncome());

  gHexMap.iSetCastleNo(ring[0], 6);
  EXPECT_EQ(castle->iGoldIncome(), (3 + 1 + 22 + 14) * 4) << "a cell of another castle's land is not counted";
}

// Income and harvest come from the castle's kept area, yet an army hostile to the
// house whose turn it is takes its cell out of them while it stands there, and a
// cell developed after the area was kept counts at once. The kept area alone
// answers here: its check against the picked area is off.
TEST_F(CastleEconomy, TheKeptAreaFollowsArmiesAndDevelopment) {
  gCheckCastleAreas = 0;
  const std::vector<MPoint> ring = vRing(1);
  gHexMap.iSetFeature(ring[0], FEATURE_TOWN_3);   // 18 gold
  gHexMap.iSetFeature(ring[1], FEATURE_PADDY_3);  // 12 farm points
  gWorld.currentHouse = *oda;
  ASSERT_EQ(castle->iGoldIncome(), 18 * 4);
  ASSERT_EQ(castle->iFarmValue(), 12);

  world.unitRecords();
  MCastle& sunpu = world.castle(6, "駿府", imagawa, MPoint(20, 20));
  world.stay(gCommanders[1], sunpu);
  MUnit& army = world.unit(1, gCommanders[1], &sunpu, UNIT_ARMY, ring[0]);
  world.finish();
  gWorld.currentHouse = *oda;
  // The map's unit marks, which a unit's own moves keep.
  gHexMap.iSetFlags(ring[0], CELL_UNIT);
  gHexMap.iSetFlags(ring[1], CELL_UNIT);
  EXPECT_EQ(castle->iGoldIncome(), 0);
  EXPECT_EQ(castle->iFarmValue(), 12);
  army.vSetPosition(ring[1]);
  EXPECT_EQ(castle->iGoldIncome(), 18 * 4);
  EXPECT_EQ(castle->iFarmValue(), 0);
  gWorld.currentHouse = *imagawa;
  EXPECT_EQ(castle->iFarmValue(), 12) << "an army is no enemy of its own house";

  gHexMap.iSetFeature(ring[2], FEATURE_TOWN_1);  // 5 gold
  EXPECT_EQ(castle->iGoldIncome(), (18 + 5) * 4);
  gHexMap.iSetCastleNo(ring[0], 6);
  EXPECT_EQ(castle->iGoldIncome(), 5 * 4) << "a cell given to another castle leaves the area";
}

// The picks of a castle's area are made from its kept area: a unit that comes or
// goes, a cell given away, built on, flooded or turned to water after the area was
// kept counts at once. The kept area alone answers here: its check against the
// pick from the map is off.
TEST_F(CastleEconomy, TheAreaPickFollowsUnitsAndTheMap) {
  gCheckCastleAreas = 0;
  const std::vector<MPoint> ring = vRing(1);
  const MCastleHandle self(*castle);
  MList cells(kMapCells);
  const auto picked = [&](uint32_t flags, int32_t value) {
    const int32_t n = cells.iPickCastleArea(self, flags, value, MHouseHandle());
    std::vector<MPoint> out;
    for (int32_t i = 0; i < cells.iCount(); ++i) out.push_back(cells.ptItem(i));
    EXPECT_EQ(n, static_cast<int32_t>(out.size()));
    return out;
  };
  const auto holds = [](const std::vector<MPoint>& list, const MPoint& cell) {
    for (const MPoint& p : list) {
      if (p == cell) return true;
    }
    return false;
  };
  ASSERT_EQ(ring.size(), 4u);
  ASSERT_EQ(picked(PICK_NO_UNIT, 0).size(), 5u) << "the castle's cell and its neighbours";

  world.unitRecords();
  MCastle& sunpu = world.castle(6, "駿府", imagawa, MPoint(20, 20));
  world.stay(gCommanders[1], sunpu);
  MUnit& army = world.unit(1, gCommanders[1], &sunpu, UNIT_ARMY, ring[0]);
  world.finish();
  gHexMap.iSetFlags(ring[0], CELL_UNIT);
  gHexMap.iSetFeature(ring[1], FEATURE_BRANCH_CASTLE);

  struct Case {
    const char* what;
    uint32_t flags;
    int32_t value;
    MPoint in;
    MPoint out;
  };
  const Case before[] = {
      {"no unit: the army's cell is left out", PICK_NO_UNIT, 0, ring[1], ring[0]},
      {"a branch castle built after the area was kept", PICK_FEATURE | PICK_NO_UNIT, FEATURE_BRANCH_CASTLE,
       ring[1], ring[2]},
  };
  for (const Case& c : before) {
    const std::vector<MPoint> list = picked(c.flags, c.value);
    EXPECT_TRUE(holds(list, c.in)) << c.what;
    EXPECT_FALSE(holds(list, c.out)) << c.what;
  }

  army.vSetPosition(ring[1]);
  gHexMap.iClearFlags(ring[0], CELL_UNIT);
  gHexMap.iSetFlags(ring[1], CELL_UNIT);
  gHexMap.iSetCastleNo(ring[2], 6);
  gHexMap.iSetFlags(ring[3], CELL_FLOODED);
  const Case after[] = {
      {"no unit: the army moved on", PICK_NO_UNIT, 0, ring[0], ring[1]},
      {"a cell given to another castle leaves the area", 0, 0, ring[3], ring[2]},
      {"a flooded cell", PICK_FLOODED, 0, ring[3], ring[0]},
  };
  for (const Case& c : after) {
    const std::vector<MPoint> list = picked(c.flags, c.value);
    EXPECT_TRUE(holds(list, c.in)) << c.what;
    EXPECT_FALSE(holds(list, c.out)) << c.what;
  }
  gHexMap.iSetTerrain(ring[3], TERRAIN_LAKE);
  const std::vector<MPoint> dry = picked(PICK_NOT_WATER | PICK_NO_UNIT, 0);
  EXPECT_TRUE(holds(dry, ring[0]));
  EXPECT_FALSE(holds(dry, ring[3])) << "a cell turned to water";
  EXPECT_TRUE(picked(PICK_FEATURE | PICK_NO_UNIT, FEATURE_BRANCH_CASTLE).empty())
      << "the branch castle's cell is taken by the army";
}

// The mines' income and the port count are kept per castle; a site won, lost or
// built on after they were kept counts at once. The kept figures alone answer
// here: their check against the sites is off.
TEST_F(CastleEconomy, TheKeptSitesFollowTheMap) {
  gCheckCastleAreas = 0;
  const MPoint mine = ptGoldMineSite(0);
  const MPoint port = ptPortSite(0);
  gHexMap.iSetTerrain(mine, TERRAIN_HILLS);
  gHexMap.iSetFeature(mine, FEATURE_GOLD_1);
  gHexMap.iSetTerrain(port, TERRAIN_BEACH);
  gHexMap.iSetFeature(port, FEATURE_PORT);
  ASSERT_EQ(castle->iMineIncome(), 0);
  ASSERT_EQ(castle->iPortCount(), 0);

  gHexMap.iSetCastleNo(mine, 5);
  gHexMap.iSetCastleNo(port, 5);
  EXPECT_EQ(castle->iMineIncome(), 14);
  EXPECT_EQ(castle->iPortCount(), 1);
  gHexMap.iSetFeature(mine, FEATURE_GOLD_3);
  EXPECT_EQ(castle->iMineIncome(), 30) << "a mine dug deeper";
  gHexMap.iSetFeature(port, FEATURE_NONE);
  EXPECT_FALSE(castle->bHasPort()) << "a port torn down";
  gHexMap.iSetFeature(port, FEATURE_PORT);
  gHexMap.iSetCastleNo(mine, 6);
  EXPECT_EQ(castle->iMineIncome(), 0) << "a mine given to another castle";
  EXPECT_EQ(castle->iGoldIncome(), 14 * 4);
}

TEST_F(CastleEconomy, MerchantCitiesHaveABaseIncome) {
  struct Case {
    int32_t id;
    int32_t income;
  };
  const Case cases[] = {{6, 88}, {25, 120}, {27, 80}, {26, 0}};
  for (const Case& c : cases) {
    MCastle& city = world.castle(c.id, "町", oda, MPoint(60 + c.id % 5, 40));
    EXPECT_EQ(city.iGoldIncome(), c.income) << "castle " << c.id;
  }
}

TEST_F(CastleEconomy, HarvestAndFoodUse) {
  const std::vector<MPoint> ring = vRing(1);
  gHexMap.iSetFeature(ring[0], FEATURE_FIELD);    // 4
  gHexMap.iSetFeature(ring[1], FEATURE_PADDY_3);  // 12
  castle->iSetSoldiers(3000);
  castle->iSetWounded(600);
  EXPECT_EQ(castle->iFarmValue(), 16);
  EXPECT_EQ(castle->iExpectedHarvest(), 16 * 123);
  EXPECT_EQ(castle->iMonthlyFoodUse(), 120);
  EXPECT_EQ(castle->iYearlyFoodBalance(), 16 * 123 - 12 * 120);
}

TEST_F(CastleEconomy, ASurroundedCastleEarnsNothingAndEatsDouble) {
  const std::vector<MPoint> ring = vRing(1);
  gHexMap.iSetFeature(ring[0], FEATURE_TOWN_1);
  gHexMap.iSetFeature(ring[1], FEATURE_PADDY_1);
  castle->iSetSoldiers(3000);
  castle->iSetFood(1000);
  castle->iSetDefence(250);
  castle->vMarkTerritory();
  const MPoint village = vRing(2)[0];
  gHexMap.iSetFeature(village, FEATURE_VILLAGE);
  ASSERT_FALSE(castle->bIsSurrounded());
  ASSERT_GT(castle->iGoldIncome(), 0);
  ASSERT_GT(castle->iExpectedHarvest(), 0);
  ASSERT_GT(castle->iSoldierGrowth(), 0);
  EXPECT_EQ(castle->iMonthlyFoodUse(), 100);

  vCloseEveryWayOut();
  EXPECT_TRUE(castle->bIsSurrounded());
  EXPECT_EQ(castle->iGoldIncome(), 0);
  EXPECT_EQ(castle->iExpectedHarvest(), 0);
  EXPECT_EQ(castle->iSoldierGrowth(), 0);
  EXPECT_EQ(castle->iMonthlyFoodUse(), 200);
}

TEST_F(CastleEconomy, SoldierGrowthFromVillages) {
  const MPoint village = vRing(1)[0];
  gHexMap.iSetFeature(village, FEATURE_VILLAGE);
  castle->iSetFood(10);
  EXPECT_EQ(castle->iSoldierGrowth(), 88) << "(1 + 3) x isqrt(500)";
  oda->bMarkCourtEnemy();
  EXPECT_EQ(castle->iSoldierGrowth(), 44) << "halved for an enemy of the court";
  oda->bUnmarkCourtEnemy();
  gHexMap.iSetFlags(village, CELL_FLOODED);
  EXPECT_EQ(castle->iSoldierGrowth(), 60) << "a flooded village counts 1: 4 x isqrt(250)";
  castle->iSetFood(0);
  EXPECT_EQ(castle->iSoldierGrowth(), 0) << "no food, no growth";
  castle->iSetFood(10);
  castle->pSetOwner(MHouseHandle());
  EXPECT_EQ(castle->iSoldierGrowth(), 0) << "no owner, no growth";
}

TEST_F(CastleEconomy, MonthlyUpkeepStarvesTheTroopsItCannotFeed) {
  struct Case {
    int32_t soldiers;
    int32_t wounded;
    int32_t food;
    int32_t soldiersAfter;
    int32_t woundedAfter;
    int32_t foodAfter;
  };
  const Case cases[] = {
      {30, 0, 0, 24, 0, 0},           // needs 1: loses (2 x 30 + 9) / 10 = 6
      {3000, 0, 90, 2940, 0, 0},      // needs 100: loses (2 x 300 + 9) / 10 = 60
      {3000, 0, 200, 3000, 0, 100},   // enough food: nothing lost
      {2700, 300, 0, 2160, 240, 0},   // the wounded starve alike: (2 x 300 + 9) / 10 = 60
      {2700, 300, 90, 2700, 300, 0},  // 90 food feeds all 2700 soldiers: nobody starves
  };
  for (const Case& c : cases) {
    castle->iSetSoldiers(c.soldiers);
    castle->iSetWounded(c.wounded);
    castle->iSetFood(c.food);
    castle->vMonthlyUpkeep();
    EXPECT_EQ(castle->iSoldiers(), c.soldiersAfter) << c.soldiers << " soldiers, " << c.food << " food";
    EXPECT_EQ(castle->iWounded(), c.woundedAfter) << c.soldiers << " soldiers, " << c.food << " food";
    EXPECT_EQ(castle->iFood(), c.foodAfter) << c.soldiers << " soldiers, " << c.food << " food";
  }
}

TEST_F(CastleEconomy, PayAndDebt) {
  MCommander& daimyo = *oda->pHead();
  MCommander& elder = world.person(10, "柴田", "勝家");
  daimyo.iSetRank(RANK_DAIMYO);
  elder.iSetRank(RANK_SENIOR_ELDER);
  elder.iSetLoyalty(80);
  world.stay(daimyo, *castle).stay(elder, *castle);
  EXPECT_EQ(castle->iGoldExpense(), 30) << "the daimyo draws no pay";
  EXPECT_EQ(castle->iPayPoints(1), 6 + 5) << "but counts in the pay points";
  castle->iSetGold(20);
  EXPECT_EQ(castle->iSpendableGold(), 0) << "20 + 12 x (0 - 30) is below 0";
  castle->vMonthlyUpkeep();
  EXPECT_EQ(castle->iGold(), 0) << "the debt is not carried";
  EXPECT_LT(elder.iLoyalty(), 80) << "unpaid retainers grow less loyal";

  castle->iSetGold(1000);
  gHexMap.iSetFeature(vRing(1)[0], FEATURE_TOWN_3);
  EXPECT_EQ(castle->iSpendableGold(), 800) << "a castle in credit may spend four fifths";
}

// The upkeep works the castle's pay out once for all its people: each of them ends
// with the loyalty he would have worked out alone, and a unit's leader who belongs
// to another castle with the pay of his own castle.
TEST_F(CastleEconomy, UpkeepGivesEachPersonTheLoyaltyOfHisOwnCastlesPay) {
  gCheckCastlePay = 1;
  MCastle& other = world.castle(6, "清洲", oda, MPoint(60, 60));
  MCommander& daimyo = *oda->pHead();
  MCommander& elder = world.person(10, "柴田", "勝家");
  MCommander& captain = world.person(11, "前田", "利家");
  MCommander& away = world.person(12, "丹羽", "長秀");
  daimyo.iSetRank(RANK_DAIMYO);
  elder.iSetRank(RANK_SENIOR_ELDER);
  captain.iSetRank(RANK_FOOT_CAPTAIN);
  away.iSetRank(RANK_SENIOR_ELDER);
  for (MCommander* p : {&elder, &captain, &away}) p->iSetLoyalty(60);
  world.stay(daimyo, *castle).stay(elder, *castle).stay(captain, *castle).stay(away, other);
  world.unit(1, away, castle, UNIT_ARMY, MPoint(51, 51));
  away.pSetCastle(other);
  ASSERT_EQ(away.pCastle().pGet(), &other);
  // This castle cannot pay its people; the other pays easily.
  castle->iSetGold(10);
  other.iSetGold(5000);
  const MCastle::MPay pay = castle->mPayDue();
  EXPECT_EQ(pay.expense, castle->iGoldExpense());
  EXPECT_EQ(pay.points, castle->iPayPoints(3));
  EXPECT_EQ(pay.expense, 6 * (5 + 1 + 5)) << "the elder, the captain and the unit's leader; not the daimyo";
  std::vector<int32_t> expected;
  for (MCommander* p : {&elder, &captain, &away}) expected.push_back(p->iMonthlyLoyalty());
  EXPECT_LT(expected[0], 60);
  EXPECT_GT(expected[2], 60) << "his own castle pays him";
  castle->vMonthlyUpkeep();
  EXPECT_EQ(elder.iLoyalty(), expected[0]);
  EXPECT_EQ(captain.iLoyalty(), expected[1]);
  EXPECT_EQ(away.iLoyalty(), expected[2]);
  EXPECT_EQ(castle->iGold(), 0);
}

// Each castle keeps the cells its marking walks for its cell and scale: marking
// again after the castle grows or moves claims the cells of the new disc, as the
// walk does (checked against it at each marking here).
TEST_F(CastleEconomy, MarkingFollowsTheScaleAndTheCell) {
  gCheckCastleAreas = 1;
  castle->iSetDefence(250);
  castle->vMarkTerritory();
  ASSERT_EQ(castle->iScale(), 3);
  for (const MPoint& cell : vRing(3)) ASSERT_EQ(gHexMap.iCastleNo(cell), 5);
  for (const MPoint& cell : vRing(4)) ASSERT_EQ(gHexMap.iCastleNo(cell), 0);
  castle->iSetDefence(450);
  ASSERT_EQ(castle->iScale(), 5);
  castle->vMarkTerritory();
  for (const MPoint& cell : vRing(5)) EXPECT_EQ(gHexMap.iCastleNo(cell), 5) << "the new rings";
  for (const MPoint& cell : vRing(6)) EXPECT_EQ(gHexMap.iCastleNo(cell), 0);
  // Moved, the castle claims the cells around its new cell that nobody holds.
  const MPoint moved(kAt.x + 8, kAt.y);
  castle->pSetPosition(moved);
  castle->vMarkTerritory();
  int32_t claimed = 0;
  for (int32_t x = 30; x <= 70; ++x) {
    for (int32_t y = 30; y <= 70; ++y) {
      const MPoint cell(x, y);
      if (gHexMap.iDistance(kAt, cell) <= 5) continue;
      const int32_t d = gHexMap.iDistance(moved, cell);
      if (d <= 5) {
        EXPECT_EQ(gHexMap.iCastleNo(cell), 5) << x << "," << y;
        ++claimed;
      } else {
        EXPECT_EQ(gHexMap.iCastleNo(cell), 0) << x << "," << y;
      }
    }
  }
  EXPECT_GT(claimed, 0);
}

TEST_F(CastleEconomy, AScaleDropReleasesTheOuterRingButKeepsPortsAndMines) {
  world.unitRecords();
  MCommander& leader = world.person(20, "滝川", "一益");
  MUnit& army = world.unit(1, leader, castle, UNIT_ARMY, MPoint(45, 45));
  world.finish();
  // A mission that cannot hold (an attack on its own castle): only a check cancels it.
  army.iSetMission(COMMAND_ATTACK, TARGET_CASTLE, 5, 0);

  castle->iSetDefence(250);
  castle->iSetSoldiers(15000);
  ASSERT_EQ(castle->iScale(), 3);
  const std::vector<MPoint> outer = vRing(3);
  ASSERT_GE(outer.size(), 4u);
  gHexMap.iSetFeature(outer[0], FEATURE_PORT);
  gHexMap.iSetFeature(outer[1], FEATURE_GOLD_1);
  gHexMap.iSetCastleNo(outer[2], 6);  // claimed first by a neighbour
  gHexMap.iSetTerrain(outer[3], TERRAIN_MOUNTAINS);
  castle->vMarkTerritory();
  ASSERT_EQ(gHexMap.iCastleNo(outer[0]), 5);
  ASSERT_EQ(gHexMap.iCastleNo(outer[2]), 6) << "a cell already claimed is left to its castle";
  ASSERT_EQ(gHexMap.iCastleNo(outer[3]), 0) << "mountains belong to nobody";

  castle->iSubDefence(50);
  EXPECT_EQ(castle->iScale(), 3);
  EXPECT_EQ(army.iMission(), COMMAND_ATTACK) << "no drop, no release, no check";

  EXPECT_EQ(castle->iSubDefence(100), 100);
  ASSERT_EQ(castle->iScale(), 2);
  EXPECT_EQ(gHexMap.iCastleNo(outer[0]), 5) << "the port stays";
  EXPECT_EQ(gHexMap.iCastleNo(outer[1]), 5) << "the mine stays";
  EXPECT_EQ(gHexMap.iCastleNo(outer[2]), 6);
  for (size_t i = 4; i < outer.size(); ++i) EXPECT_EQ(gHexMap.iCastleNo(outer[i]), 0) << "outer cell " << i;
  for (const MPoint& cell : vRing(2)) EXPECT_EQ(gHexMap.iCastleNo(cell), 5);
  EXPECT_EQ(castle->iSoldiers(), MCastle::iSoldierCapacityOfScale(2));
  EXPECT_EQ(army.iMission(), COMMAND_NONE) << "the drop made every unit check its mission";
}

TEST_F(CastleEconomy, UprisingRiskNearTheFaithful) {
  castle->iSetDefence(250);
  gHexMap.iSetFlags(kAt, 7 << 12);
  EXPECT_TRUE(castle->bUprisingRisk()) << "region 7 at scale 3, and no house of the faith";
  castle->iSetDefence(150);
  EXPECT_FALSE(castle->bUprisingRisk()) << "scale 2 is too small";
  castle->iSetDefence(250);

  MCommander& abbot = world.person(30, "本願寺", "顕如");
  abbot.iSetLineage(kLineage37);
  MHouse& faith = world.house(3, abbot);
  oda->iSetRelation(faith, 3);
  EXPECT_TRUE(castle->bUprisingRisk());
  oda->iSetRelation(faith, 4);
  EXPECT_FALSE(castle->bUprisingRisk());
  oda->iSetRelation(faith, 0);
  oda->iSetAlliancePoints(faith, 10);
  EXPECT_FALSE(castle->bUprisingRisk()) << "allies of the faith are safe";

  MCastle& elsewhere = world.castle(8, "城", oda, MPoint(40, 40));
  elsewhere.iSetDefence(250);
  gHexMap.iSetFlags(MPoint(40, 40), 3 << 12);
  EXPECT_FALSE(elsewhere.bUprisingRisk());
  MCastle& listed = world.castle(29, "城", imagawa, MPoint(40, 60));
  listed.iSetDefence(250);
  EXPECT_TRUE(listed.bUprisingRisk()) << "castle 29 counts wherever it stands";
}

TEST_F(CastleEconomy, StrengthEstimate) {
  world.unitRecords();
  MCommander& leader = world.person(20, "滝川", "一益");
  MUnit& army = world.unit(1, leader, castle, UNIT_ARMY, MPoint(45, 45));
  army.iSetSectionSoldiers(0, 200);
  army.iSetSectionSoldiers(1, 100);
  world.finish();
  world.stay(*oda->pHead(), *castle);
  castle->iSetSoldiers(1000);
  castle->iSetWounded(100);
  // Units' troops, 500 per person and unit, half the wounded, a fifth of the
  // capacity and the soldiers.
  EXPECT_EQ(castle->iStrengthEstimate(), 300 + 500 * 2 + 50 + 8000 / 5 + 1000);
}

TEST_F(CastleEconomy, AnInvalidCastleAnswersZero) {
  MCastle& unused = gCastles[40];
  EXPECT_EQ(unused.iGoldIncome(), 0);
  EXPECT_EQ(unused.iMonthlyFoodUse(), 0);
  EXPECT_EQ(unused.iSoldierGrowth(), 0);
  EXPECT_FALSE(unused.bIsSurrounded());
  EXPECT_FALSE(unused.bUprisingRisk());
  EXPECT_EQ(unused.iStrengthEstimate(), 0);
}

}  // namespace
