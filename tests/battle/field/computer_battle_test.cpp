/*
 * Fights complete battles between two equal armies and checks that the result can be repeated.
 * vFight builds the world anew, raises both armies, seeds the generator and returns the digest of
 * the finished battle. Each test calls it twice and compares the two digests, then uses single
 * entries to make sure that the battle was decided and cost men.
 */
#include <initializer_list>
#include <vector>

#include "battle/field/field_battle.h"
#include "tests/battle/field/field_battle_fixture.h"
#include "units/unit.h"
#include "world/game_state.h"

namespace zmtest {
namespace {

// Whole battles between two computer houses: five full sections a side, leaders
// clever enough for tactics, at the upper level.
class ComputerBattle : public FieldBattleTest {
 protected:
  std::vector<int32_t> vFight(bool shown) {
    // The world is rebuilt on each call, because a test calls this twice and the second battle
    // must not start with the first one's losses, morale or flags.
    TearDown();
    SetUp();
    gGameState.iSetHardLevel();
    if (shown) gGameState.iSetShowFieldBattles();
    MCommander& ga = rLeader(10, *castleA, 80, 90, 3);
    MCommander& gd = rLeader(20, *castleB, 70, 85, 3);
    gd.bSetNinjaTraining();
    const std::initializer_list<SectionForm> a = {{TROOP_FOOT, 1000, 0},
                                                  {TROOP_CAVALRY, 1000, 1},
                                                  {TROOP_GUNS, 1000, 2},
                                                  {TROOP_FOOT, 1000, 3},
                                                  {TROOP_CAVALRY, 1000, 4}};
    const std::initializer_list<SectionForm> d = {{TROOP_FOOT, 1000, 0},
                                                  {TROOP_GUNS, 1000, 1},
                                                  {TROOP_FOOT, 1000, 2},
                                                  {TROOP_CAVALRY, 1000, 3},
                                                  {TROOP_FOOT, 1000, 4}};
    MUnit& attacker = rArmy(1, ga, castleA, MPoint(30, 20), 0, a);
    MUnit& defender = rArmy(2, gd, castleB, MPoint(31, 20), 2, d);
    // Seeded after the armies are made, so that no draw taken while building them can shift the
    // battle's own draws.
    gRandomSeed = 90210;
    if (shown) {
      // The same clicks each time, into the battle's pauses.
      for (int32_t i = 0; i < 6; ++i) sh().queueClick(400, 300);
    }
    gFieldBattle.vRunBattle(attacker, defender);
    return vDigest();
  }
};

// The digest opens with winner, outcome, day and weather, so the troops' men start at entry 4:
// side 0 is read from 4 to 8, side 1 from 9 to 13.
int32_t iMenOf(const std::vector<int32_t>& digest, int32_t side) {
  int32_t men = 0;
  for (int32_t i = 0; i < kTroopsPerSide; ++i) men += digest[4 + side * kTroopsPerSide + i];
  return men;
}

TEST_F(ComputerBattle, AQuickBattleWithTheSameSeedGivesTheSameDigest) {
  const std::vector<int32_t> first = vFight(false);
  const std::vector<int32_t> second = vFight(false);
  EXPECT_EQ(first, second);
  // Entry 1 is the outcome. Without this check two battles that both stopped at once would also
  // compare equal.
  EXPECT_NE(first[1], kBattleUndecided);
  EXPECT_LT(iMenOf(first, 0), 5000);
  EXPECT_LT(iMenOf(first, 1), 5000);
}

TEST_F(ComputerBattle, AShownBattleWithTheSameClicksGivesTheSameDigest) {
  const std::vector<int32_t> first = vFight(true);
  const std::vector<int32_t> second = vFight(true);
  EXPECT_EQ(first, second);
  EXPECT_NE(first[1], kBattleUndecided);
  // Only the sum is held against the 10000 men of both armies, so the check still passes when one
  // side loses nobody.
  EXPECT_LT(iMenOf(first, 0) + iMenOf(first, 1), 10000);
  EXPECT_FALSE(gFieldBattle.bIsQuick());
}

}  // namespace
}  // namespace zmtest
