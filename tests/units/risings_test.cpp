// The armies of risings: religious and famine risings, and a ronin who rises at a
// branch castle with the unit he already leads.
#include <set>

#include "world/game_state.h"
#include "tests/units/unit_fixture.h"

namespace zmtest {
namespace {

using Risings = UnitTest;

// The formation row a rising drew must be one of the three the game knows.
bool bIsRisingRow(const MUnit& u) {
  // The whole row is compared, so an army whose cells are mixed from two rows does not pass.
  for (const auto& row : gRisingFormations) {
    bool same = true;
    for (int32_t i = 0; i < kSectionCount; ++i) same = same && u.iSectionCell(i) == row[i];
    if (same) return true;
  }
  return false;
}

// A religious rising is shared out in elevenths: 1100 / 11 = 100, three shares for section 0 and
// two for each of the other four, so 300 + 4 * 200 uses up all 1100 men.
TEST_F(Risings, AReligiousRisingOf1100GivesGunnersOf300And200) {
  MCommander& monk = rLoner(733, STATUS_IKKO);
  MUnit& u = gUnits[0];
  ASSERT_TRUE(u.bCreateRaidArmy(monk, MPoint(30, 30), 1, 1100));

  const int32_t expected[kSectionCount] = {300, 200, 200, 200, 200};
  for (int32_t i = 0; i < kSectionCount; ++i) {
    EXPECT_EQ(u.iSectionTroopType(i), TROOP_GUNS);
    EXPECT_EQ(u.iSectionSoldiers(i), expected[i]);
  }
  EXPECT_EQ(u.iSectionCell(0), 4);
  EXPECT_TRUE(bIsRisingRow(u));
  // Provisions equal the number of men here; the test of big risings shows where that stops.
  EXPECT_EQ(u.iProvisions(), 1100);
  EXPECT_TRUE(u.pHomeCastle().bIsNone());
  // The cell (30, 30) is on no castle's land, so there is nothing to attack and the mission stays
  // at -1.
  EXPECT_EQ(u.iMission(), -1);
}

// The even variant gives section 0 no extra share: 1100 / 5 = 220 in each section.
TEST_F(Risings, AFamineRisingOf1100GivesFiveEqualSectionsOfFoot) {
  MCommander& peasant = rLoner(734, STATUS_PEASANT);
  MUnit& u = gUnits[0];
  ASSERT_TRUE(u.bCreateRaidArmyEven(peasant, MPoint(30, 30), 1, 1100));
  for (int32_t i = 0; i < kSectionCount; ++i) {
    EXPECT_EQ(u.iSectionTroopType(i), TROOP_FOOT);
    EXPECT_EQ(u.iSectionSoldiers(i), 220);
  }
  EXPECT_TRUE(bIsRisingRow(u));
  EXPECT_EQ(u.iProvisions(), 0);
}

TEST_F(Risings, BigRisingsStayWithinTheLimitsOfASection) {
  MUnit& u = gUnits[0];
  // 5500 / 11 = 500: the other sections would need 1000 each and section 0 1500.
  ASSERT_TRUE(u.bCreateRaidArmy(rLoner(733, STATUS_IKKO), MPoint(30, 30), 0, 5500));
  // Section 0 is cut from 1500 to 1000, so only 5000 of the 5500 men are placed.
  EXPECT_EQ(u.iSectionSoldiers(0), 1000);
  EXPECT_EQ(u.iSectionSoldiers(4), 1000);
  // 5500 men would bring 5500 provisions, but an army carries no more than 3000.
  EXPECT_EQ(u.iProvisions(), 3000);
  // 6000 / 11 = 545: 1090 is more than a section holds, so only section 0 gets men.
  MUnit& v = gUnits[1];
  ASSERT_TRUE(v.bCreateRaidArmy(rLoner(734, STATUS_IKKO), MPoint(31, 30), 0, 6000));
  // Section 0 is left with a single share of 545, not three; a share too big for the others is
  // refused, not cut to 1000.
  EXPECT_EQ(v.iSectionSoldiers(0), 545);
  EXPECT_EQ(v.iSectionSoldiers(1), 0);
}

// The castle number written into the hex cell is what the rising looks up, and the same number
// comes back as its target id.
TEST_F(Risings, ARisingOnACastlesLandAttacksThatCastle) {
  const MPoint land(21, 21);
  gHexMap.iSetCastleNo(land, 2);
  MUnit& u = gUnits[0];
  ASSERT_TRUE(u.bCreateRaidArmyEven(rLoner(734, STATUS_PEASANT), land, 0, 500));
  EXPECT_EQ(u.iMission(), COMMAND_ATTACK);
  EXPECT_EQ(u.iTargetKind(), TARGET_CASTLE);
  EXPECT_EQ(u.iTargetId(), 2);
}

TEST_F(Risings, TheFormationRowIsDrawnFromTheGenerator) {
  std::set<int32_t> secondCells;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    world.unitRecords();
    gRandomSeed = seed;
    MUnit& u = gUnits[0];
    ASSERT_TRUE(u.bCreateRaidArmyEven(rLoner(734, STATUS_PEASANT), MPoint(30, 30), 0, 500));
    // Setting the seed again replays the draw. This holds only while the row is the first number
    // the rising takes from the generator; an earlier draw inside the call would break the match.
    gRandomSeed = seed;
    EXPECT_EQ(u.iSectionCell(1), gRisingFormations[iRandomBelow(3)][1]);
    secondCells.insert(u.iSectionCell(1));
  }
  // Three different cells prove that each of the three rows turned up within the 30 seeds.
  EXPECT_EQ(secondCells.size(), 3U);
}

TEST_F(Risings, ARoninRisesWithTheUnitHeLeads) {
  MCommander& ronin = rLoner(50, STATUS_RONIN);
  MUnit& u = gUnits[5];
  const MPoint old(30, 30);
  const MPoint branch(33, 31);
  ASSERT_TRUE(u.bCreateRonin(ronin, old));
  // Counted after the ronin's unit exists, so an equal count later shows that his record was
  // turned into the army and no second one was taken.
  const int32_t inUse = gWorld.iUnitsInUse();

  gRandomSeed = 7;
  ASSERT_TRUE(u.bPlaceArmyRandom(ronin, branch, 4000));
  gRandomSeed = 7;
  // The facing must be the first draw after the seed is set, or this replay gives another number.
  EXPECT_EQ(u.iFacing(), iRandomBelow(4));
  EXPECT_EQ(gWorld.iUnitsInUse(), inUse);
  EXPECT_EQ(u.iKind(), UNIT_ARMY);
  EXPECT_EQ(u.ptPosition().x, branch.x);
  EXPECT_FALSE(gHexMap.bHasUnit(old));
  EXPECT_TRUE(gHexMap.bHasUnit(branch));
  EXPECT_EQ(ronin.iStatus(), STATUS_INDEPENDENT);
  EXPECT_EQ(ronin.iRank(), RANK_SENIOR_ELDER);
  EXPECT_TRUE(u.pHomeCastle().bIsNone());
  EXPECT_EQ(u.iProvisions(), 3000);
  EXPECT_EQ(u.iMoney(), 0);
  for (int32_t i = 0; i < kSectionCount; ++i) {
    EXPECT_EQ(u.iSectionTroopType(i), TROOP_FOOT);
    // These cells follow the month, not the table of rising rows. In month 7 the sections stand in
    // cells 7, 8, 0, 1 and 2; five steps modulo 9 can't meet.
    EXPECT_EQ(u.iSectionCell(i), (i + gGameState.iMonth()) % 9);
    EXPECT_EQ(u.iSectionSoldiers(i), 800);
  }
}

// The mark belongs to the cell and not to a unit, so a unit that leaves may clear it only when no
// other unit remains there.
TEST_F(Risings, TheOldCellKeepsItsMarkWhileAnotherUnitStandsThere) {
  MCommander& ronin = rLoner(50, STATUS_RONIN);
  const MPoint old(30, 30);
  ASSERT_TRUE(gUnits[5].bCreateRonin(ronin, old));
  ASSERT_TRUE(gUnits[6].bCreateRonin(rLoner(51, STATUS_RONIN), old));
  // The call succeeds even when the men don't fit: the move and the mark are still dealt with.
  ASSERT_TRUE(gUnits[5].bPlaceArmyRandom(ronin, MPoint(33, 31), 6000));
  EXPECT_TRUE(gHexMap.bHasUnit(old));
  // 6000 / 5 is more than a section holds: the sections stay as they were.
  EXPECT_EQ(gUnits[5].iSectionSoldiers(0), 0);
}

TEST_F(Risings, ANewRisingArmyForALeaderWithoutAUnit) {
  MCommander& ronin = rLoner(50, STATUS_RONIN);
  MUnit& u = gUnits[9];
  ASSERT_TRUE(u.bPlaceArmyRandom(ronin, MPoint(33, 31), 1000));
  // Unit numbers start at 1, so the record at index 9 is unit 10.
  EXPECT_EQ(ronin.iUnitNumber(), 10);
  EXPECT_EQ(u.iSectionSoldiers(2), 200);
  EXPECT_FALSE(gUnits[10].bPlaceArmyRandom(MCommanderHandle(), MPoint(34, 31), 1000));
}

}  // namespace
}  // namespace zmtest
