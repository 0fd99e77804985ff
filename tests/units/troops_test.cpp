// Troop sections, ships, goods caps, movement budgets and the chance that broken
// sections leave a unit unable to act.
#include <string>
#include <vector>

#include "platform/sjis.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "tests/units/unit_fixture.h"

namespace zmtest {
namespace {

// Checks what a unit answers about its five sections, its goods and its movement, and how sections
// marked spent can stop the whole unit. Troops::SetUp puts an army under commander 3 into
// gUnits[0], and CannotAct adds two manned sections, one of them spent. The tests push values
// through setters that clip or refuse them, then read the result back through getters and sums.
// The cannot-act tests set gRandomSeed by hand, so that the draw inside bUpdateCannotAct can be
// foretold.
class Troops : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    leader = &rRetainer(3, *castleA);
    ASSERT_TRUE(army().bCreateArmy(*leader, MPoint(21, 20), 0, MArmyFormation{}));
  }
  MUnit& army() { return gUnits[0]; }
  MCommander* leader = nullptr;
};

TEST_F(Troops, ShipsPerSection) {
  const struct {
    int32_t soldiers;
    int32_t ships;
  } cases[] = {{0, 0}, {1, 1}, {50, 1}, {51, 2}, {100, 2}, {101, 3}, {999, 20}, {1000, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.soldiers);
    // Ships are the soldiers divided by 50, rounded up: 51 men need 2 and 999 need 20. The setter
    // is asserted first because a refused count would leave the old men in place.
    ASSERT_EQ(army().iSetSectionSoldiers(0, c.soldiers), c.soldiers);
    EXPECT_EQ(army().iSectionShips(0), c.ships);
  }
  army().iSetSectionSoldiers(1, 49);
  army().iSetSectionSoldiers(4, 250);
  // Section 0 still holds the 1000 men of the last case, hence the 20.
  EXPECT_EQ(army().iShips(), 20 + 1 + 5);
  EXPECT_EQ(army().iSectionShips(5), 0);
}

TEST_F(Troops, TroopTypesAMountedGunnerSectionNeedsTheSkill) {
  const struct {
    int32_t asked;
    bool skill;
    int32_t stored;
  } cases[] = {
      {TROOP_FOOT, false, TROOP_FOOT},
      {TROOP_GUNS, false, TROOP_GUNS},
      {TROOP_MOUNTED_GUNS, false, TROOP_FOOT},
      {TROOP_MOUNTED_GUNS, true, TROOP_MOUNTED_GUNS},
      {7, true, TROOP_NONE},
      {TROOP_NONE, false, TROOP_NONE},
      {-5, false, TROOP_NONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    // The setter judges the request by the leader's skills at that moment, so they are written
    // before it on each pass. It returns what was stored, not what was asked.
    leader->iSetBattleSkills(c.skill ? SKILL_MOUNTED_GUN : 0);
    EXPECT_EQ(army().iSetSectionTroopType(0, c.asked), c.stored);
    EXPECT_EQ(army().iSectionTroopType(0), c.stored);
  }
  EXPECT_EQ(army().iSetSectionTroopType(5, TROOP_FOOT), -1);
  army().iSetSectionTroopType(1, TROOP_NONE);
  EXPECT_STREQ(army().sSectionTroopName(1), SJ("－－－－"));
  army().iSetSectionTroopType(1, TROOP_CAVALRY);
  EXPECT_STREQ(army().sSectionTroopName(1), SJ("騎馬"));
  EXPECT_STREQ(army().sSectionTroopName(7), "");
}

TEST_F(Troops, SectionSettersKeepTheirLimits) {
  MUnit& u = army();
  u.iSetSectionSoldiers(0, 600);
  // The setter refuses a count outside 0 to 1000 with 0 and keeps the 600 men, whereas adding and
  // taking clip: 600 + 700 stops at 1000, and taking 1500 from that stops at 0.
  EXPECT_EQ(u.iSetSectionSoldiers(0, 1001), 0);
  EXPECT_EQ(u.iSetSectionSoldiers(0, -3), 0);
  EXPECT_EQ(u.iSectionSoldiers(0), 600);
  EXPECT_EQ(u.iAddSectionSoldiers(0, 700), 1000);
  EXPECT_EQ(u.iTakeSectionSoldiers(0, 1500), 0);
  EXPECT_EQ(u.iAddSectionSoldiers(0, -20), 0);
  EXPECT_EQ(u.iSetSectionCell(0, 8), 8);
  // A refused cell returns -1, but -1 is also a value that can be stored, so only the getter tells
  // the two apart: after 9 and -2 it still answers 8.
  EXPECT_EQ(u.iSetSectionCell(0, 9), -1);
  EXPECT_EQ(u.iSetSectionCell(0, -2), -1);
  EXPECT_EQ(u.iSectionCell(0), 8);
  EXPECT_EQ(u.iSetSectionCell(0, -1), -1);
  EXPECT_EQ(u.iSectionCell(0), -1);
}

TEST_F(Troops, SumsOverTheSections) {
  MUnit& u = army();
  // Without the skill, section 3 would be stored as foot and the sums by type would be wrong.
  leader->iSetBattleSkills(SKILL_MOUNTED_GUN);
  const int32_t types[kSectionCount] = {TROOP_FOOT, TROOP_CAVALRY, TROOP_GUNS, TROOP_MOUNTED_GUNS, TROOP_NONE};
  const int32_t men[kSectionCount] = {100, 200, 300, 400, 500};
  for (int32_t i = 0; i < kSectionCount; ++i) {
    u.iSetSectionTroopType(i, types[i]);
    u.iSetSectionSoldiers(i, men[i]);
  }
  EXPECT_EQ(u.iSoldiersOfTypes(15), 1000);  // the empty-typed section never counts
  // The argument is a mask with a bit for each troop type; 1 | 4 picks foot and guns, 100 + 300.
  EXPECT_EQ(u.iSoldiersOfTypes(1 | 4), 400);
  EXPECT_EQ(u.iCavalry(), 200);
  EXPECT_EQ(u.iGunners(), 300);
  EXPECT_EQ(u.iMountedGunners(), 400);
  // The 500 men without a troop type eat too: 1500 / 20 = 75. A valid unit with no men still needs
  // 1.
  EXPECT_EQ(u.iMonthlyProvisionNeed(), 1500 / 20);
  u.bSetSectionSpent(1);
  u.bSetSectionIronclad(2);
  u.bSetSectionIronclad(3);
  EXPECT_EQ(u.iActiveSections(), 4);
  EXPECT_EQ(u.iIroncladSections(), 2);
  u.bClearIroncladSections();
  EXPECT_EQ(u.iIroncladSections(), 0);
  for (int32_t i = 0; i < kSectionCount; ++i) u.iSetSectionSoldiers(i, 0);
  EXPECT_EQ(u.iMonthlyProvisionNeed(), 1);
  EXPECT_EQ(u.iActiveSections(), 0);
  EXPECT_EQ(gNoneUnit.iMonthlyProvisionNeed(), 0);
}

TEST_F(Troops, GoodsStayWithinTheirCaps) {
  MUnit& u = army();
  EXPECT_EQ(u.iAddProvisions(2500), 2500);
  EXPECT_EQ(u.iAddProvisions(2500), 3000);
  EXPECT_EQ(u.iTakeProvisions(3500), 0);
  EXPECT_EQ(u.iSetGoods(GOODS_MONEY, 70000), 50000);
  EXPECT_EQ(u.iTakeMoney(-90000), 50000);  // a negative amount taken still respects the cap
  EXPECT_EQ(u.iAddCannons(-4), 0);
  EXPECT_EQ(u.iSetGoods(6, 10), 0);
  EXPECT_EQ(u.iGoods(-1), 0);
  EXPECT_STREQ(u.sGoodsName(6), SJ("－－"));
  EXPECT_STREQ(u.sGoodsName(GOODS_CANNONS), SJ("大砲"));
  u.iAddHorses(10);
  // Provisions were emptied above and the cannons stayed at 0, which leaves 50000 money and 10
  // horses.
  EXPECT_EQ(u.iGoodsTotal(), 50010);
}

TEST_F(UnitTest, MoveBudgetsByKindAndTraining) {
  const int32_t plain[kUnitKindCount] = {12, 12, 12, 12, 12, 12, 20, 30, 30, 40, 20};
  for (int32_t kind = 0; kind < kUnitKindCount; ++kind) {
    SCOPED_TRACE(kind);
    world.unitRecords();
    MCommander& p = rRetainer(3, *castleA);
    p.iSetStateFlags(0);
    MUnit& u = gUnits[0];
    ASSERT_TRUE(u.bCreate(p, kind, MPoint(21, 20), 0));
    EXPECT_EQ(u.iMoveBudget(), plain[kind]);
    p.iSetStateFlags(PERSON_MOVEMENT_TRAINING);
    // Training adds half: 12 becomes 18 and 30 becomes 45.
    EXPECT_EQ(u.iMoveBudget(), plain[kind] * 3 / 2);
  }
  EXPECT_EQ(gNoneUnit.iMoveBudget(), 0);
}

TEST_F(UnitTest, AMapTreasureLengthensTheMarch) {
  MCommander& p = rRetainer(3, *castleA);
  MUnit& ninja = gUnits[0];
  ASSERT_TRUE(ninja.bCreateNinja(p, MPoint(21, 20), 0, 0, -1, 0));
  EXPECT_EQ(ninja.iMoveBudget(), 30);
  TreasureFields map;
  map.holder = &p;
  world.treasure(186, map);
  // The treasure is handed over after the ninja was made, so the budget has to follow what the
  // leader holds now: 30 * 3 / 2 = 45.
  EXPECT_EQ(ninja.iMoveBudget(), 45);
}

// --- The cannot-act chance -----------------------------------------------------------------

class CannotAct : public Troops {
 protected:
  void SetUp() override {
    Troops::SetUp();
    army().iSetSectionSoldiers(0, 300);
    army().iSetSectionSoldiers(1, 300);
    army().bSetSectionSpent(1);
  }
};

TEST_F(CannotAct, OneBrokenSectionOfTwoStopsTheUnitHalfTheTime) {
  int32_t stopped = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    army().bClearCannotAct();
    gRandomSeed = seed;
    const bool expected = iRandomBelow(100) < 50;
    // Seeding again gives the unit the same number the test just drew. This holds only while
    // bUpdateCannotAct makes iRandomBelow(100) its first draw.
    gRandomSeed = seed;
    ASSERT_EQ(army().bUpdateCannotAct(), expected) << "seed " << seed;
    EXPECT_EQ(army().bCannotAct(), expected);
    stopped += expected ? 1 : 0;
  }
  EXPECT_GT(stopped, 160);
  EXPECT_LT(stopped, 240);
}

TEST_F(CannotAct, TheChanceIsBrokenOverMannedSections) {
  army().iSetSectionSoldiers(2, 300);
  army().iSetSectionSoldiers(3, 300);
  army().bSetSectionSpent(0);
  army().bSetSectionSpent(3);
  army().bSetSectionSpent(4);  // an empty section: it loses the mark and does not count
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    army().bClearCannotAct();
    gRandomSeed = seed;
    // Sections 0, 1 and 3 are spent, 1 of them since SetUp, out of four manned ones: 3 * 100 / 4 =
    // 75. Counting the empty section 4 would change the chance.
    const bool expected = iRandomBelow(100) < 3 * 100 / 4;
    gRandomSeed = seed;
    ASSERT_EQ(army().bUpdateCannotAct(), expected) << "seed " << seed;
  }
  EXPECT_FALSE(army().bSectionSpent(4));
}

TEST_F(CannotAct, AStoppedUnitStaysStoppedWithoutADraw) {
  army().bSetCannotAct();
  gRandomSeed = 99;
  EXPECT_TRUE(army().bUpdateCannotAct());
  // An unchanged seed shows that no number was drawn, so asking again does not shift later random
  // results.
  EXPECT_EQ(gRandomSeed, 99U);
}

TEST_F(CannotAct, WithoutBrokenSectionsOrAsAnotherKindTheUnitActs) {
  army().bClearSectionSpent(1);
  // The flag is set by hand so that the false below proves the update took it off, not merely that
  // it was never set.
  army().bSetCannotAct();
  EXPECT_FALSE(army().bUpdateCannotAct());
  EXPECT_FALSE(army().bCannotAct());

  army().bSetSectionSpent(1);
  army().bSetCannotAct();
  army().iSetKind(UNIT_TRANSPORT);
  EXPECT_FALSE(army().bUpdateCannotAct());
  EXPECT_FALSE(army().bCannotAct());
}

// The player is told through the information box; other houses' units stop silently.
// The box stands only while the game pauses on it, so the test looks while it waits.
TEST_F(CannotAct, OnlyAPlayersHouseIsTold) {
  int32_t told = 0;
  sh().setIdleHook([&told] {
    if (gMessageBox.sText() != nullptr) ++told;
  });
  int32_t stops = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    army().bClearCannotAct();
    gRandomSeed = seed;
    stops += army().bUpdateCannotAct() ? 1 : 0;
  }
  // Without at least one stop, the zero below would prove nothing. The second loop uses the same
  // seeds, so it meets the same draws.
  ASSERT_GT(stops, 0);
  EXPECT_EQ(told, 0);

  houseA->bMarkPlayer();
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    army().bClearCannotAct();
    gRandomSeed = seed;
    army().bUpdateCannotAct();
  }
  // The hook holds a reference to the local told, so it must go before the test returns.
  sh().setIdleHook(nullptr);
  EXPECT_GT(told, 0);
}

}  // namespace
}  // namespace zmtest
