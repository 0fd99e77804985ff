// The September harvest, the famines and the famine window, and the peasant
// uprisings that famines breed.

#include <gtest/gtest.h>

#include <vector>

#include "platform/util.h"
#include "tests/turn/world_steps_fixture.h"
#include "turn/harvest.h"
#include "world/save_game.h"

namespace zmtest {
namespace {

class Harvest : public WorldStepsTest {
 protected:
  void SetUp() override {
    WorldStepsTest::SetUp();
    world.calendar(1560, 9);
    vResetRandomForTest();
    // Twenty castles of the first house, spread over the map.
    for (int32_t id = 3; id <= 22; ++id) rCastleOnMap(id, houseA, MPoint(10 + 6 * (id - 3), 100));
  }

  static int32_t iCastlesWith(int32_t flag) {
    int32_t n = 0;
    for (const MCastle& c : gCastles) n += c.bIsValid() && (c.iFlags() & flag) != 0 ? 1 : 0;
    return n;
  }
};

TEST_F(Harvest, AFamineLeftFromLastYearForcesAPoorHarvest) {
  castleA->bMarkFamine();
  castleB->bMarkGoodHarvest();
  engine.vStepHarvest(9);
  EXPECT_EQ(iCastlesWith(CASTLE_GOOD_HARVEST), 0) << "last year's marks are gone, and no bumper year";
  EXPECT_GT(iCastlesWith(CASTLE_POOR_HARVEST), 0);
  EXPECT_GT(iCastlesWith(CASTLE_FAMINE), 0);
  for (const MCastle& c : gCastles) {
    if ((c.iFlags() & CASTLE_FAMINE) != 0) {
      EXPECT_NE(c.iFlags() & CASTLE_POOR_HARVEST, 0) << c.iId();
    }
  }
}

TEST_F(Harvest, OutsideSeptemberNothingChanges) {
  castleA->bMarkFamine();
  castleA->bMarkFlooded();
  for (int32_t month : {6, 7, 8, 10, 12}) engine.vStepHarvest(month);
  EXPECT_NE(castleA->iFlags() & CASTLE_FAMINE, 0);
  EXPECT_NE(castleA->iFlags() & CASTLE_FLOODED, 0) << "the flood mark waits for the harvest";
}

// The flood mark of the summer is read by the September harvest: a flooded castle
// has no bumper harvest, and a poor harvest there becomes a famine; afterwards the
// mark is gone.
TEST_F(Harvest, AFloodedCastleHasNoBumperHarvestAndStarvesInAPoorOne) {
  bool bumperSeen = false;
  bool poorSeen = false;
  for (int32_t year = 0; year < 400 && !(bumperSeen && poorSeen); ++year) {
    for (MCastle& c : gCastles) c.iSetFlags(0);
    castleA->bMarkFlooded();
    engine.vStepHarvest(9);
    EXPECT_EQ(castleA->iFlags() & CASTLE_FLOODED, 0);
    EXPECT_EQ(castleA->iFlags() & CASTLE_GOOD_HARVEST, 0);
    if (iCastlesWith(CASTLE_GOOD_HARVEST) > 0) bumperSeen = true;
    if ((castleA->iFlags() & CASTLE_POOR_HARVEST) != 0) {
      poorSeen = true;
      EXPECT_NE(castleA->iFlags() & CASTLE_FAMINE, 0);
    }
  }
  EXPECT_TRUE(bumperSeen);
  EXPECT_TRUE(poorSeen);
}

class FamineUprisings : public Harvest {
 protected:
  void SetUp() override {
    Harvest::SetUp();
    castleA->bMarkFamine();
    castleA->iSetSoldiers(8000);
    // Two villages in the castle's land.
    for (const MPoint& cell : {MPoint(21, 22), MPoint(19, 18)}) {
      gHexMap.iSetFeature(cell, FEATURE_VILLAGE);
      vGiveLand(cell, *castleA);
    }
  }
  static int32_t iLeaders() {
    int32_t n = 0;
    for (int32_t i = 732; i <= 741; ++i) n += gCommanders[i].bIsValid() ? 1 : 0;
    return n;
  }
};

TEST_F(FamineUprisings, NoneBreaksOutInSeptember) {
  for (int32_t i = 0; i < 300; ++i) engine.vStepFamineUprisings(9);
  EXPECT_EQ(iLeaders(), 0);
  EXPECT_EQ(gWorld.iUnitsInUse(), 0);
}

TEST_F(FamineUprisings, LaterMonthsBreedPeasantArmiesAtTheVillages) {
  for (int32_t i = 0; i < 300 && iLeaders() == 0; ++i) engine.vStepFamineUprisings(12);
  ASSERT_EQ(iLeaders(), 1);
  const MCommanderHandle leader(gCommanders[732]);
  EXPECT_TRUE(leader->bIsPeasant());
  MUnitHandle unit;
  for (MUnit& u : gUnits) {
    if (u.bIsValid() && u.pLeader() == leader) unit = MUnitHandle(u);
  }
  ASSERT_FALSE(unit.bIsNone());
  EXPECT_TRUE(unit->bIsArmy());
  EXPECT_EQ(unit->iSoldiersOfTypes(0xF), 800) << "a tenth of the castle's soldiers";
  const MPoint at = unit->ptPosition();
  EXPECT_EQ(gHexMap.iFeature(at), FEATURE_VILLAGE);
}

TEST_F(Harvest, TheFamineWindowListsTheNamesInRows) {
  std::vector<MCastleHandle> castles;
  for (MCastle& c : gCastles) {
    if (c.bIsValid()) castles.push_back(MCastleHandle(c));
  }
  MFamineWindow window;
  window.vCreate();
  window.vLayoutNames(castles.data(), static_cast<int32_t>(castles.size()), "famine", "title");
  EXPECT_EQ(window.castleCount, static_cast<int32_t>(castles.size()));
  EXPECT_EQ(window.namesOrigin.x, 20);
  EXPECT_EQ(window.frameOrigin.x, 12);
  EXPECT_GT(window.frameSize.y, 20) << "the names wrap onto more than one row";
  EXPECT_EQ(window.frameSize.x, window.rect.w - 24);
  EXPECT_EQ(window.rect.h, window.frameOrigin.y + window.frameSize.y - 28 + 70);
  window.vClose();
  window.vDestroy();
}

}  // namespace
}  // namespace zmtest

namespace zmtest {
namespace {

// The religious house (house B, its head of lineage 37) stirs a rising at castle A,
// a castle of the faith's regions; only two generated records are free.
class ReligiousUprisings : public WorldStepsTest {
 protected:
  void SetUp() override {
    WorldStepsTest::SetUp();
    vResetRandomForTest();
    for (int32_t i = 0; i < 100; ++i) gGameState.iAdvanceMonth();
    world.calendar(1560, 5);
    lordB->iSetLineage(kLineage37);
    castleB->iSetDefence(700);
    castleA->iSetDefence(700);
    castleA->iSetSoldiers(30000);
    world.region(castleA->pPosition(), 6);
    for (const MPoint& cell : vRing(castleA->pPosition(), 1)) vGiveLand(cell, *castleA);
    for (int32_t n = 733; n <= 740; ++n) world.person(n, "農民", "某", STATUS_PEASANT);
    gGameState.iSetHardLevel();
  }
  void TearDown() override {
    vResetUprisingClock();
    WorldStepsTest::TearDown();
  }

  static std::vector<MUnitHandle> vRisings() {
    std::vector<MUnitHandle> units;
    for (MUnit& u : gUnits) {
      if (u.bIsValid() && u.pLeader()->bIsIkko()) units.push_back(MUnitHandle(u));
    }
    return units;
  }
};

TEST_F(ReligiousUprisings, OnlyAsManyArmiesAsFreeRecordsRise) {
  ASSERT_EQ(castleA->iScale(), 8);
  ASSERT_TRUE(castleA->bUprisingRisk());
  for (int32_t i = 0; i < 20 && vRisings().empty(); ++i) {
    vResetUprisingClock();
    engine.vStepReligiousUprisings();
  }
  const std::vector<MUnitHandle> risings = vRisings();
  // (8 - 1) / 2 = 3 at the upper difficulty, but two records are free.
  ASSERT_EQ(risings.size(), 2u);
  for (const MUnitHandle& unit : risings) {
    EXPECT_EQ(gHexMap.iDistance(unit->ptPosition(), castleA->pPosition()), 1);
    EXPECT_EQ(unit->iSoldiersOfTypes(0xF), 3000 / 11 * 11) << "a tenth of the castle's soldiers";
    EXPECT_EQ(unit->pTargetCastle(), MCastleHandle(*castleA));
  }
  EXPECT_TRUE(lordB->bHasActed());
  // Right after a rising the next needs three more months, free records or not.
  gCommanders[732].iSetStatus(STATUS_DEAD);
  for (int32_t i = 0; i < 50; ++i) engine.vStepReligiousUprisings();
  EXPECT_EQ(vRisings().size(), 2u);
}

// The clock of the risings is not saved: a game loaded right after a rising may see
// the next one at once, as a game started then would.
TEST_F(ReligiousUprisings, ALoadedGameStartsTheClockAfresh) {
  for (int32_t i = 0; i < 20 && vRisings().empty(); ++i) {
    vResetUprisingClock();
    engine.vStepReligiousUprisings();
  }
  const size_t risen = vRisings().size();
  ASSERT_GT(risen, 0u);
  gCommanders[732].iSetStatus(STATUS_DEAD);
  for (int32_t i = 0; i < 20; ++i) engine.vStepReligiousUprisings();
  ASSERT_EQ(vRisings().size(), risen) << "not in the same month of the same game";

  std::vector<uint8_t> sections(kWorldSectionsBytes);
  vBuildWorldSections(std::span<uint8_t, kWorldSectionsBytes>(sections.data(), kWorldSectionsBytes));
  ASSERT_EQ(iLoadWorldBytes(sections, false, false), SAVE_OK);
  for (int32_t i = 0; i < 50 && vRisings().size() == risen; ++i) engine.vStepReligiousUprisings();
  EXPECT_GT(vRisings().size(), risen);
}

TEST_F(ReligiousUprisings, WithTheReligiousHouseGoneTheRisingsEnd) {
  for (int32_t i = 0; i < 20 && vRisings().empty(); ++i) {
    vResetUprisingClock();
    engine.vStepReligiousUprisings();
  }
  ASSERT_FALSE(vRisings().empty());
  const int32_t wounded = castleA->iWounded();
  int32_t soldiers = 0;
  for (const MUnitHandle& unit : vRisings()) soldiers += unit->iSoldiersOfTypes(0xF);
  engine.vEndReligiousUprisings(MHouseHandle());
  for (int32_t n = 741; n <= 742; ++n) EXPECT_TRUE(gCommanders[n - 1].bIsDead()) << n;
  EXPECT_EQ(castleA->iWounded(), std::min(wounded + soldiers, castleA->iWoundedMax()));
}

}  // namespace
}  // namespace zmtest
