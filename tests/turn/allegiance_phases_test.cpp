// The monthly allegiance phases: the leave draw, where a leaver goes, and what
// the castle lords, the leaders of armies and the other retainers with a unit take
// with them.

#include "turn/allegiance_phases.h"

#include <gtest/gtest.h>

#include "platform/util.h"
#include "units/unit.h"
#include "world/handle_list.h"
#include "world/treasure.h"
#include "world/world.h"
#include "tests/turn/persons_fixture.h"

namespace {

// Shared setup for the phases of allegiance: the helpers make leavers with loyalty 0 and duty 0,
// so tests can run a phase once and check the result without choosing a random seed.
class Allegiance : public zmtest::PersonsWorld {
 protected:
  // A retainer of house 1 who is the lord of a castle of his own (castle number
  // - 7), sure to leave: no loyalty, no duty.
  MCommander& castleLord(int32_t number) {
    const int32_t id = number - 7;
    // The position follows the number: 10 gets castle 3 at (20, 60), 11 gets castle 4 at (32, 60),
    // so two lords in one test do not share a hex.
    MCastle& castle = castleAt(id, "支", house1, MPoint(20 + 12 * (id - 3), 60));
    // Keeps the first castle made; a second lord's castle does not replace it.
    if (castle3 == nullptr) castle3 = &castle;
    MCommander& c = retainer(number, castle, 0);
    c.iSetDuty(0);
    return c;
  }
  // A retainer of house 1 out of his castle with a unit.
  MCommander& unitLeader(int32_t number, int32_t kind, MUnit*& unit) {
    MCommander& c = retainer(number, *castle1, 0);
    c.iSetDuty(0);
    // He leaves the castle before the unit is made, so he is not inside and on the map at once;
    // castle1 is still passed as the unit's castle. The unit number is fixed at 1, so a test can
    // have one such leader.
    castle1->bRemoveCommander(c);
    unit = &world.unit(1, c, castle1, kind, MPoint(22, 22));
    world.finish();
    return c;
  }
  // Outcome of the decision, drawn many times: -1 when two draws disagreed.
  int32_t iSteadyOutcome(const MCommanderHandle& c, MCommanderHandle& target) {
    // Asks for the decision alone, without running the phase, so nobody moves and the draw can be
    // repeated. Only outcomes are compared; target keeps what the last draw put there.
    MTurnPhase phase;
    int32_t first = -1;
    for (int32_t i = 0; i < 40; ++i) {
      int32_t outcome = 0;
      phase.bDecideOutcome(c, outcome, target);
      // -1 doubles as the mark for "no draw yet", which works as long as no real outcome has that
      // value.
      if (first == -1) first = outcome;
      if (outcome != first) return -1;
    }
    return first;
  }
  MCastle* castle3 = nullptr;
};

TEST_F(Allegiance, TheLeaveDrawFallsWithTheSquareOfLoyalty) {
  gCommanders[0].iSetAffinity(0);
  MCommander& c = retainer(10, *castle1);
  c.iSetAffinity(3);
  c.iSetDuty(5);
  const struct {
    int32_t loyalty;
    int32_t percent;
  } cases[] = {{30, 9}, {31, 3}, {32, 0}, {100, 0}, {0, 99}};
  // The fall is steep near the threshold: one point of loyalty from 30 to 31 takes the chance from
  // 9 to 3, and at 32 it is already 0.
  for (const auto& k : cases) {
    c.iSetLoyalty(k.loyalty);
    EXPECT_EQ(iDefectionPercent(c), k.percent) << "loyalty " << k.loyalty;
  }
  // Loyalty 0 alone gave 99 above; dropping the duty and the affinity gap to the daimyo takes it
  // to the limit.
  c.iSetDuty(0);
  c.iSetAffinity(0);
  c.iSetLoyalty(0);
  EXPECT_EQ(iDefectionPercent(c), 100) << "clamped to 100";
}

TEST_F(Allegiance, WithLoyalty100OnlyASecretPromiseMakesHimLeave) {
  MCommander& c = retainer(10, *castle1, 100);
  // The 200 refusals come before the promise is set, so loyalty 100 by itself is shown to hold
  // him.
  for (int32_t i = 0; i < 200; ++i) ASSERT_FALSE(bDefectionRoll(c));
  c.bSetPromisedDefection();
  c.iSetAffinity(8);
  c.iSetDuty(0);
  // 8 x 8 - 0 + 60 - 1 year served: above 100, so he surely goes.
  EXPECT_EQ(iPromisedDefectionPercent(c), 100);
  // One draw is enough here, because 100 percent leaves no room for a refusal.
  EXPECT_TRUE(bDefectionRoll(c));
}

TEST_F(Allegiance, AnIndependentArmyCountsTheMonthsItsProvisionsLast) {
  MCommander& c = world.person(10, "独", "立", STATUS_INDEPENDENT);
  MUnit& army = world.unit(1, c, nullptr, UNIT_ARMY, MPoint(30, 30));
  for (int32_t i = 0; i < kSectionCount; ++i) army.iSetSectionSoldiers(i, 200);
  army.iSetGoods(GOODS_PROVISIONS, 100);  // two months at 50 a month
  world.finish();
  c.iSetLoyalty(0);
  c.iSetDuty(0);
  // A retainer with loyalty 0 and duty 0 reaches 100 percent; with two months of provisions an
  // independent stands at 20.
  EXPECT_EQ(iDefectionPercent(c), 20);
}

TEST_F(Allegiance, CloseKinOfTheDaimyoNeverLeaveHoweverDisloyal) {
  MCommander& son = castleLord(10);
  son.iSetFatherNumber(1);
  MCommander& stranger = castleLord(11);
  stranger.pSetFormerHouse(*house2);
  // The percentage alone would send the son away, so what keeps him is the decision that follows
  // the draw, not the draw itself.
  ASSERT_EQ(iDefectionPercent(son), 100);
  MCommanderHandle target;
  EXPECT_EQ(iSteadyOutcome(son, target), OUTCOME_STAYS);
  EXPECT_EQ(iSteadyOutcome(stranger, target), OUTCOME_GOES_OVER);

  MCastleLordDefection phase;
  phase.vRun();
  EXPECT_TRUE(son.bIsRetainer());
  EXPECT_EQ(son.pHouse().pGet(), house1);
}

TEST_F(Allegiance, AHouseHeOnceLeftTakesHimBackBeforeLordOrKin) {
  MCommander& c = castleLord(10);
  MCommander& ronin = world.person(20, "浪", "人", STATUS_RONIN);
  c.pSetLord(ronin);
  c.pSetFormerHouse(*house2);
  MCommanderHandle target;
  EXPECT_EQ(iSteadyOutcome(c, target), OUTCOME_GOES_OVER);
  // The target is the head of house 2, a person and not the house record.
  EXPECT_EQ(target.pGet(), &gCommanders[1]);

  // The ronin is still his lord; only the former house is taken away, so the change of outcome
  // shows which of the two came first.
  c.pSetFormerHouse(MHouseHandle());
  EXPECT_EQ(iSteadyOutcome(c, target), OUTCOME_RISES_WITH) << "a ronin lord takes him along";
  EXPECT_EQ(target.pGet(), &ronin);
}

TEST_F(Allegiance, ALordInTheSameHouseAndNoKinOutsideLeaveHimOnHisOwn) {
  MCommander& c = castleLord(10);
  MCommander& lord = retainer(11, *castle1);
  c.pSetLord(lord);
  MCommanderHandle target;
  EXPECT_EQ(iSteadyOutcome(c, target), OUTCOME_LEAVES);
  EXPECT_TRUE(target.bIsNone());
}

TEST_F(Allegiance, ACastleLordGoingOverTakesHisCastleToTheOtherHouse) {
  MCommander& c = castleLord(10);
  c.pSetLord(gCommanders[0]);
  c.pSetFormerHouse(*house2);
  MCastleLordDefection phase;
  phase.vRun();
  EXPECT_EQ(castle3->pOwner().pGet(), house2);
  EXPECT_TRUE(c.pLord().bIsNone()) << "his old daimyo is no longer his lord";
  EXPECT_EQ(castle1->pOwner().pGet(), house1) << "a capital's lord is no candidate";
  // The message names the leaver, the daimyo he joins and the daimyo he left, in that order.
  EXPECT_TRUE(bSpoken(MTurnMessage(18017, {h(10), h(2), h(1)}))) << seen->sAll();
}

TEST_F(Allegiance, TheFoundingNoticeOnlyWhenTheNewHouseWasFounded) {
  MCommander& c = castleLord(10);
  // Every house record in use: the rising founds nothing.
  for (int32_t n = 3; n <= kHouseCount; ++n) world.house(n, world.person(100 + n, "家", "長", STATUS_DAIMYO));
  // With no free house record the rising fails after it was announced: he stays a retainer and the
  // castle keeps its owner.
  MCastleLordDefection full;
  full.vRun();
  EXPECT_FALSE(bBoxed(MTurnMessage(18034, {c}))) << seen->sAll();
  EXPECT_TRUE(bSpoken(MTurnMessage(18029, {c}))) << "the rising is reported before it is tried";
  EXPECT_TRUE(c.bIsRetainer());
  EXPECT_EQ(castle3->pOwner().pGet(), house1);

  // Person 100 + kHouseCount heads the last house and sits one index lower in gCommanders. He is
  // marked dead along with clearing his house, so no daimyo is left without one.
  gCommanders[100 + kHouseCount - 1].iSetStatus(STATUS_DEAD);
  gHouses[kHouseCount - 1].vClear();
  // Without this, lines logged by the first run could satisfy the check on the second.
  seen->lines.clear();
  MCastleLordDefection freeRecord;
  freeRecord.vRun();
  EXPECT_TRUE(bBoxed(MTurnMessage(18034, {c}))) << seen->sAll();
  EXPECT_TRUE(c.bIsDaimyo());
  // The new house takes the one record that was freed.
  EXPECT_EQ(castle3->pOwner().pGet(), &gHouses[kHouseCount - 1]);
}

TEST_F(Allegiance, AnArmyLeaderGoesOverWithHisArmyOrLeavesAsAnIndependent) {
  MUnit* unit = nullptr;
  MCommander& c = unitLeader(10, UNIT_ARMY, unit);
  MUnit& army = *unit;
  army.iSetSectionSoldiers(0, 500);
  c.pSetFormerHouse(*house2);
  MUnitLeaderDefection over;
  over.vRun();
  EXPECT_EQ(c.pHouse().pGet(), house2);
  EXPECT_EQ(c.pCastle().pGet(), castle2);
  EXPECT_EQ(c.pUnit().pGet(), &army) << "his army goes with him";
  EXPECT_EQ(army.pHomeCastle().pGet(), castle2);

  // Now with nowhere to go: he leaves house 2 and stands alone.
  c.iSetLoyalty(0);
  // Lord and former house are both possible destinations, so both must be empty for him to stand
  // alone.
  c.pSetLord(MCommanderHandle());
  c.pSetFormerHouse(MHouseHandle());
  MUnitLeaderDefection leaves;
  leaves.vRun();
  // A leader who keeps his army becomes independent; a leaver without a unit becomes a ronin
  // instead.
  EXPECT_TRUE(c.bIsIndependent());
  EXPECT_TRUE(c.pCastle().bIsNone());
  EXPECT_EQ(c.pFormerHouse().pGet(), house2);
  EXPECT_EQ(c.pUnit().pGet(), &army);
}

TEST_F(Allegiance, ARetainerLeadingAWorkPartyGoesOverWhileAnArmyLeaderIsNoCandidateHere) {
  MUnit* unit = nullptr;
  MCommander& c = unitLeader(10, UNIT_FARMING, unit);
  c.pSetFormerHouse(*house2);
  MCommanderDefection phase;
  phase.vRun();
  EXPECT_EQ(phase.iCandidateCount(), 1);
  EXPECT_EQ(c.pHouse().pGet(), house2);
  EXPECT_EQ(c.pUnit().pGet(), unit) << "he keeps his party, which is sent home";

  // The same man with the same unit drops out of this phase once the unit is an army.
  unit->iSetKind(UNIT_ARMY);
  MCommanderDefection armies;
  armies.vRun();
  EXPECT_EQ(armies.iCandidateCount(), 0);
}

TEST_F(Allegiance, ARetainerWhoLeavesWithoutAUnitBecomesARoninByHisCastle) {
  MCommander& c = retainer(10, *castle1, 0);
  world.finish();
  MCommanderDefection phase;
  // The handler is called directly, so neither the leave draw nor the choice of outcome can affect
  // the result.
  phase.vOnOutcome2(c);
  EXPECT_TRUE(c.bIsRonin());
  EXPECT_EQ(c.pFormerHouse().pGet(), house1);
  // He had no unit before, so the handler must have made one; its position is read next.
  ASSERT_TRUE(c.pUnit()->bIsValid());
  EXPECT_EQ(gHexMap.iDistance(c.pUnit()->ptPosition(), castle1->pPosition()), 1);
  EXPECT_TRUE(bBoxed(MTurnMessage(18043, {c, h(1)}))) << seen->sAll();
}

// Gives both castles known stocks, 6604 in total for castle1 and 7847 for castle2, so goods taken
// from the wrong castle show up in the sums.
class DefectorGoods : public Allegiance {
 protected:
  void SetUp() override {
    Allegiance::SetUp();
    castle1->iSetGold(5000);
    castle1->iSetFood(1000);
    castle1->iSetHorses(300);
    castle1->iSetGuns(300);
    castle1->iSetCannon(4);
    castle2->iSetGold(7000);
    castle2->iSetFood(700);
    castle2->iSetHorses(70);
    castle2->iSetGuns(70);
    castle2->iSetCannon(7);
  }
  // Adds unlike goods into one number. That is enough to see that nothing is lost or created, but
  // not which kind moved.
  int32_t iCastleTotal(const MCastle& c) const {
    return c.iGold() + c.iFood() + c.iHorses() + c.iGuns() + c.iCannon();
  }
};

TEST_F(DefectorGoods, GoodsLeaveTheCastleHeLeftOnlyAsFarAsHisUnitCanCarry) {
  MCommander& c = retainer(10, *castle2);
  MUnit& mover = world.unit(1, c, castle2, UNIT_MOVER, MPoint(61, 21));
  world.finish();
  // A cap of 3 is tiny beside the stocks, so the unit's room is what limits the load.
  for (int32_t g = 0; g < kGoodsCount; ++g) mover.iSetGoodsCap(g, 3);
  int32_t moved = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    // A fixed seed for each round makes a failing draw repeatable.
    gRandomSeed = seed;
    const int32_t before = iCastleTotal(*castle1);
    int32_t carried = 0;
    for (int32_t g = 0; g < kGoodsCount; ++g) carried += mover.iGoods(g);
    const bool any = MCommanderDefection::bGiveDefectorGoods(c, *castle1, mover, gCommanders[0]);
    int32_t nowCarried = 0;
    for (int32_t g = 0; g < kGoodsCount; ++g) {
      nowCarried += mover.iGoods(g);
      ASSERT_LE(mover.iGoods(g), 3) << "within the unit's capacity";
    }
    ASSERT_EQ(before - iCastleTotal(*castle1), nowCarried - carried) << "what leaves the castle is carried";
    ASSERT_EQ(iCastleTotal(*castle2), 7000 + 700 + 70 + 70 + 7) << "his new castle gives nothing";
    if (any) ++moved;
    // Emptied so that the next seed finds full room again. castle1 is not refilled, so its stocks
    // shrink from round to round.
    for (int32_t g = 0; g < kGoodsCount; ++g) mover.iSetGoods(g, 0);
  }
  // The sums above would also balance if nothing ever moved, so at least one round must report a
  // gift.
  EXPECT_GT(moved, 0);
}

TEST_F(DefectorGoods, ADefectorWithoutAUnitSetsOutInAMoverFromTheCastleHeLeft) {
  MCommander& c = retainer(10, *castle1, 0);
  world.finish();
  // Taken before the handler runs, since the goods leave castle1 inside it.
  const int32_t before = iCastleTotal(*castle1);
  MCommanderDefection phase;
  phase.vOnOutcome1(c, gCommanders[1]);
  EXPECT_EQ(c.pHouse().pGet(), house2);
  const MUnitHandle mover = c.pUnit();
  ASSERT_TRUE(mover->bIsValid());
  EXPECT_TRUE(mover->bIsMover());
  EXPECT_EQ(gHexMap.iDistance(mover->ptPosition(), castle1->pPosition()), 1) << "next to the castle he left";
  EXPECT_TRUE(mover->bTargetsCastle(*castle2));
  int32_t carried = 0;
  for (int32_t g = 0; g < kGoodsCount; ++g) carried += mover->iGoods(g);
  // Holds for any load, even an empty one: whatever the mover carries came out of castle1.
  EXPECT_EQ(before - iCastleTotal(*castle1), carried);
  EXPECT_EQ(iCastleTotal(*castle2), 7000 + 700 + 70 + 70 + 7);
}

}  // namespace
