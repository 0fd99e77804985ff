// The siege elements' own rules: the troop figures by strength, arms, commander and
// marks; the wall chains; gates that break once; posts that spend their actions and
// empty; values kept within their maxima; none records that nothing changes; and
// the stable sorts of the lists.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/siege/siege.h"
#include "people/commander.h"
#include "tests/battle/siege/siege_fixture.h"
#include "tests/support/world_builder.h"
#include "units/unit.h"

namespace zmtest {
namespace {

using SiegeElements = SiegeTest;

// The expected pictures follow one sum: a base of 2520 in variant 0 or 2568 in variant 1, 6 more
// without guns, 2 for each strength step reached, 1 for the highlight and 12 for a commander. 340
// soldiers without guns in variant 0 give 2520 + 6 + 4 = 2530. Variant 0 takes its steps at 170
// and 340, half those of variant 1.
TEST_F(SiegeElements, APostsFigureShowsItsStrengthArmsCommanderAndHighlight) {
  WorldBuilder world;
  MCommander& captain = world.person(1, "山県", "昌景");
  vLoadFortress(3);
  struct Case {
    int32_t soldiers;
    bool guns;
    bool commander;
    bool highlight;
    int32_t variant;
    int32_t picture;
  } cases[] = {
      {340, false, false, false, 0, 2530},   // the largest step from 340 in variant 0
      {340, false, true, false, 0, 2542},    //
      {169, false, false, false, 0, 2526},   //
      {170, false, false, false, 0, 2528},   //
      {1000, false, false, false, 0, 2530},  // no step beyond the largest
      {0, true, false, false, 0, 2520},      //
      {339, false, false, false, 1, 2574},   // in variant 1 the steps are at 340 and 680
      {340, false, false, false, 1, 2576},   //
      {679, false, false, false, 1, 2576},   //
      {680, false, false, false, 1, 2578},   //
      {680, true, true, true, 1, 2568 + 4 + 1 + 12},
  };
  const MSiegePostHandle p = post(9);
  for (const Case& c : cases) {
    // Emptying the post first drops the guns and commander of the case before, which would
    // otherwise shift the next figure.
    p->vEmpty(false);
    p->iSetSoldiers(c.soldiers);
    if (c.guns) p->vSetGuns();
    if (c.highlight) p->vSetHighlight();
    p->vSetCommander(c.commander ? MCommanderHandle(captain) : MCommanderHandle());
    EXPECT_EQ(p->iPicture(c.variant), c.picture) << c.soldiers << " soldiers, variant " << c.variant;
  }
}

// Pieces add up like posts, from 2544 in variant 0 and 2508 in variant 1, with 1 for the
// selection. The leader's 12 counts in variant 0 only. A cannon hit overrides the whole sum:
// picture 2497 whatever the arms or variant.
TEST_F(SiegeElements, APiecesFigureShowsItsStrengthArmsLeaderAndSelection) {
  vLoadFortress(3);
  struct Case {
    int32_t soldiers;
    uint8_t flags;
    int32_t variant;
    int32_t picture;
  } cases[] = {
      {339, 0, 0, 2550},
      {340, 0, 0, 2552},
      {1000, 0, 0, 2554},
      {0, PIECE_GUNS, 0, 2544},
      {0, PIECE_LEADER, 0, 2562},  // a leader's piece in variant 0
      {0, PIECE_LEADER, 1, 2514},  // but not in variant 1
      {680, PIECE_GUNS | PIECE_SELECTED, 1, 2508 + 4 + 1},
      {500, PIECE_CANNON_HIT | PIECE_GUNS, 0, 2497},  // hit by cannon
      {500, PIECE_CANNON_HIT, 1, 2497},
  };
  const MSiegePieceHandle p = piece(5);
  for (const Case& c : cases) {
    // The reset comes before the setters, since it puts soldiers back to 0 and the maximum back to
    // 1000.
    p->vReset();
    p->iSetSoldiers(c.soldiers);
    p->iSetFlags(c.flags);
    EXPECT_EQ(p->iPicture(c.variant), c.picture) << c.soldiers << " soldiers, flags " << int(c.flags);
  }
}

// The fortress stores picture offsets 0 and 1 for sections 1 and 2, and 2 for gate 3. Sections
// count from 2600, gates from 2592, and a broken gate stands 4 further on.
TEST_F(SiegeElements, WallsAndGatesAreDrawnFromTheirOffsets) {
  vLoadFortress(3);
  EXPECT_EQ(wall(1)->iPicture(), 2600);
  EXPECT_EQ(wall(2)->iPicture(), 2601);
  EXPECT_EQ(gate(3)->iPicture(), 2592 + 2 + 4) << "broken since the load";
  gate(3)->vClearBroken();
  EXPECT_EQ(gate(3)->iPicture(), 2592 + 2);
}

// The link to the next section lives in the section itself, so the chain here is built from
// sections 7 to 11: the three-zone fortress already links 1 to 6 into its zones' chains.
TEST_F(SiegeElements, AWallChainKeepsItsSectionsInOrder) {
  vLoadFortress(3);
  MSiegeWallChain chain;
  EXPECT_TRUE(chain.pLast().bIsNone());
  // Reads the chain back through the shared scratch list. The count returned is the chain's
  // length, not the list's, so reading that many entries is right only while the list can hold
  // them all.
  const auto order = [&chain] {
    std::vector<int32_t> numbers;
    const int32_t n = chain.iCopyToList(gSiegeWallScratch);
    for (int32_t i = 0; i < n; ++i) numbers.push_back(gSiegeWallScratch.pAt(i)->iNumber());
    return numbers;
  };
  chain.pAppend(wall(7));
  chain.pAppend(wall(8));
  chain.pPushFront(wall(9));
  EXPECT_EQ(order(), std::vector<int32_t>({9, 7, 8}));
  EXPECT_EQ(chain.pLast(), wall(8));
  EXPECT_TRUE(wall(8)->pNext().bIsNone());
  chain.pAppend(wall(9));
  EXPECT_EQ(order(), std::vector<int32_t>({7, 8, 9})) << "a section already linked moves to the end";
  chain.pPushFront(wall(8));
  EXPECT_EQ(order(), std::vector<int32_t>({8, 7, 9}));
  // Removal hands back the section and clears its link; a section that is not in the chain gives a
  // none handle and leaves the order alone.
  EXPECT_EQ(chain.pRemove(wall(7)), wall(7));
  EXPECT_TRUE(wall(7)->pNext().bIsNone());
  EXPECT_TRUE(chain.pRemove(wall(10)).bIsNone()) << "not in the chain";
  EXPECT_EQ(order(), std::vector<int32_t>({8, 9}));

  // The chain is now 8, 9, 11 once the append below is done, one section more than this list can
  // take.
  MSiegeWallList two(2);
  chain.pAppend(wall(11));
  EXPECT_EQ(chain.iCopyToList(two), 3) << "the full length";
  EXPECT_EQ(two.iCount(), 2) << "as much as the list holds";
  chain.vReset();
  EXPECT_EQ(chain.iCopyToList(two), 0);
  EXPECT_EQ(two.iCount(), 0);
}

TEST_F(SiegeElements, GatesPostsAndPiecesKeepTheirValuesInBounds) {
  WorldBuilder world;
  MCommander& captain = world.person(1, "山県", "昌景");
  vLoadFortress(3);
  const MSiegeGateHandle g = gate(1);
  // Gates come out of the load broken. Without this the first iBreak below would already answer 1.
  g->vClearBroken();
  EXPECT_EQ(g->iSetDefence(1500), 1000);
  EXPECT_EQ(g->iLowerDefence(300), 700);
  EXPECT_EQ(g->iLowerDefence(900), 0);
  g->iSetDefence(400);
  g->vSetOngoingDamage();
  // The answer is 0 when this call breaks the gate and 1 when it was broken before.
  EXPECT_EQ(g->iBreak(), 0);
  EXPECT_TRUE(g->bIsBroken());
  EXPECT_EQ(g->iDefence(), 0);
  EXPECT_FALSE(g->bHasOngoingDamage());
  g->vSetOngoingDamage();
  EXPECT_EQ(g->iBreak(), 1) << "broken already";
  EXPECT_FALSE(g->bHasOngoingDamage()) << "the damage ends all the same";

  const MSiegePostHandle p = post(5);
  // The limit of 1000 is the maximum the fortress writes into each post record.
  EXPECT_EQ(p->iSetSoldiers(1200), 1000);
  EXPECT_EQ(p->iLoseSoldiers(1100), 0);
  EXPECT_EQ(p->iAddSoldiers(-5), 0);
  EXPECT_EQ(p->iSetActionsLeft(9), 6);
  p->iSetActionsLeft(2);
  // The answer tells whether no actions are left after the call: 2 to 1 gives 0, 1 to 0 gives 1,
  // and a further call stays at 0 and gives 1 again.
  EXPECT_EQ(p->iSpendAction(), 0);
  EXPECT_EQ(p->iActionsLeft(), 1);
  EXPECT_EQ(p->iSpendAction(), 1) << "spent at 0";
  EXPECT_EQ(p->iSpendAction(), 1);
  EXPECT_EQ(p->iActionsLeft(), 0);

  const MSiegePostHandle q = post(6);
  q->iSetSoldiers(300);
  q->vSetCommander(captain);
  q->vSetGuns();
  q->vSetHeld();
  q->iSetActionsLeft(3);
  // The argument decides whether the taken mark remains. Guns and the held mark go in either case,
  // and the second call with false makes the post usable again.
  q->vEmpty(true);
  EXPECT_EQ(q->iSoldiers(), 0);
  EXPECT_EQ(q->iActionsLeft(), 0);
  EXPECT_TRUE(q->pCommander().bIsNone());
  EXPECT_EQ(q->iFlags(), POST_TAKEN) << "taken, and nothing else";
  EXPECT_TRUE(q->bIsUnusable());
  q->vEmpty(false);
  EXPECT_FALSE(q->bIsUnusable());

  const MSiegePieceHandle s = piece(2);
  // Lowered maxima make the clamps visible, and let the reset below show that it restores 1000.
  s->iSetMaxSoldiers(200);
  s->iSetMaxWounded(50);
  EXPECT_EQ(s->iSetSoldiers(250), 200);
  EXPECT_EQ(s->iAddWounded(70), 50);
  EXPECT_EQ(s->iLoseWounded(60), 0);
  EXPECT_EQ(s->iSetSection(-2), 0);
  s->vSetSubverter();
  EXPECT_TRUE(s->bCanSubvert());
  s->vReset();
  EXPECT_FALSE(s->bCanSubvert());
  EXPECT_EQ(s->iMaxSoldiers(), 1000);
  EXPECT_EQ(s->iSoldiers(), 0);
}

// Nothing a careless caller does through a none handle reaches the none records,
// which every handle that names nothing reads.
TEST_F(SiegeElements, TheNoneRecordsStayNone) {
  vLoadFortress(3);
  MSiegeGateHandle()->iSetDefence(500);
  MSiegeGateHandle()->vClearBroken();
  MSiegeGateHandle()->iBreak();
  // Real elements are passed as links here and below, so a link that did stick would read back as
  // something other than none.
  MSiegeKeepHandle()->pSetPost(post(1));
  // The maximum goes first: if the record took writes, the 100 soldiers would fit under it and
  // show in the reading below.
  MSiegePostHandle()->iSetMaxSoldiers(100);
  MSiegePostHandle()->iSetSoldiers(100);
  MSiegePostHandle()->vSetGuns();
  MSiegePieceHandle()->vSetPosition(MPoint(5, 5));
  MSiegePieceHandle()->iSetSoldiers(100);
  MSiegeWallHandle()->pSetNext(wall(1));
  MSiegeWallHandle()->vSetAbsent();
  MSiegeZoneHandle()->pWallChain().pPushFront(wall(2));
  MSiegeZoneHandle()->vMarkCell(1);
  MSiegeSpotHandle()->vSetFree();
  EXPECT_FALSE(MSiegeGateHandle()->bIsBroken());
  EXPECT_EQ(MSiegeGateHandle()->iDefence(), 0);
  EXPECT_TRUE(MSiegeKeepHandle()->pPost().bIsNone());
  EXPECT_EQ(MSiegePostHandle()->iSoldiers(), 0);
  EXPECT_FALSE(MSiegePostHandle()->bHasGuns());
  EXPECT_EQ(MSiegePieceHandle()->pPosition().x, 0);
  EXPECT_EQ(MSiegePieceHandle()->iSoldiers(), 0);
  EXPECT_TRUE(MSiegeWallHandle()->pNext().bIsNone());
  EXPECT_FALSE(MSiegeWallHandle()->bIsAbsent());
  EXPECT_TRUE(MSiegeZoneHandle()->pWallChain().pHead().bIsNone());
  EXPECT_FALSE(MSiegeZoneHandle()->bCellMarked(1));
  EXPECT_FALSE(MSiegeSpotHandle()->bIsFree());
}

TEST_F(SiegeElements, SortsAreStableInEitherOrder) {
  WorldBuilder world;
  MCommander& ninja = world.person(1, "服部", "半蔵");
  ninja.iSetProfession(PROFESSION_NINJA);
  MCommander& digger = world.person(2, "大久保", "長安");
  digger.bSetTunnelSkill();
  vLoadFortress(3);

  const auto numbers = [](const auto& list) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < list.iCount(); ++i) out.push_back(list.pAt(i)->iNumber());
    return out;
  };
  // Posts 1..5 with 300, 500, 300, 0, 500 soldiers.
  const int32_t soldiers[] = {300, 500, 300, 0, 500};
  for (int32_t i = 0; i < 5; ++i) {
    post(i + 1)->iSetSoldiers(soldiers[i]);
    gSiegePostScratch.pSetAt(i, post(i + 1));
  }
  // A second argument of 0 sorts descending, 1 ascending. Equal posts keep their order both ways:
  // 2 before 5 at 500 soldiers, 1 before 3 at 300.
  gSiegePostScratch.vSortBySoldiers(0, 0);
  EXPECT_EQ(numbers(gSiegePostScratch), std::vector<int32_t>({2, 5, 1, 3, 4}));
  gSiegePostScratch.vSortBySoldiers(1, 1);
  EXPECT_EQ(numbers(gSiegePostScratch), std::vector<int32_t>({4, 1, 3, 2, 5}));
  gSiegePostScratch.vSortBySoldiers(2, 0);
  EXPECT_EQ(numbers(gSiegePostScratch), std::vector<int32_t>({4, 1, 3, 2, 5})) << "key 2 sorts nothing apart";

  // Pieces: 1 a plain piece of a unit, 2 a leader's piece, 3 without a unit, 4 the
  // ninja's, 5 the tunneller's.
  const MUnitHandle unit(gUnits[0]);
  for (int32_t i = 1; i <= 5; ++i) {
    pieceAt(i, MPoint(30 * i, 470), 100 * i);
    piece(i)->pSetMapUnit(i == 3 ? MUnitHandle() : unit);
    gSiegePieceScratch.pSetAt(i - 1, piece(i));
  }
  piece(2)->vSetLeader();
  piece(4)->pSetCommander(ninja);
  piece(5)->pSetCommander(digger);
  // Key 0 is the plain soldiers. Key 1 adds 1000 for a leader's piece or one without a unit. Keys
  // 2 and 3 keep the leader's 1000; key 2 counts the ninja's 400 as 800, key 3 the tunneller's 500
  // as 2500. Key 7 gives 0 throughout.
  struct Case {
    int32_t key;
    std::vector<int32_t> values;  // of pieces 1..5
    std::vector<int32_t> descending;
  } cases[] = {
      {0, {100, 200, 300, 400, 500}, {5, 4, 3, 2, 1}},
      {1, {100, 1200, 1300, 400, 500}, {3, 2, 5, 4, 1}},
      {2, {100, 1200, 300, 800, 500}, {2, 4, 5, 3, 1}},
      {3, {100, 1200, 300, 400, 2500}, {5, 2, 4, 3, 1}},
      {7, {0, 0, 0, 0, 0}, {5, 2, 4, 3, 1}},  // keeps the order it was given
  };
  for (const Case& c : cases) {
    for (int32_t i = 1; i <= 5; ++i) EXPECT_EQ(piece(i)->iSortValue(c.key), c.values[i - 1]) << "key " << c.key;
    // Each sort starts from the order the last one left, so the case for key 7 must follow key 3,
    // whose order it expects unchanged.
    gSiegePieceScratch.vSortByKey(c.key, 0);
    EXPECT_EQ(numbers(gSiegePieceScratch), c.descending) << "key " << c.key;
  }

  // Sections by the strength of their posts.
  for (int32_t i = 1; i <= 4; ++i) gSiegeWallScratch.pSetAt(i - 1, wall(i));
  // With three walled zones, section i belongs to post 4 + i. Sections 3 and 4 tie at 200, so they
  // must stay in that order in both directions.
  post(5)->iSetSoldiers(100);  // section 1
  post(6)->iSetSoldiers(400);  // section 2
  post(7)->iSetSoldiers(200);  // section 3
  post(8)->iSetSoldiers(200);  // section 4
  gSiegeWallScratch.vSortByStrength(0, 1);
  EXPECT_EQ(numbers(gSiegeWallScratch), std::vector<int32_t>({1, 3, 4, 2}));
  gSiegeWallScratch.vSortByStrength(0, 0);
  EXPECT_EQ(numbers(gSiegeWallScratch), std::vector<int32_t>({2, 3, 4, 1}));
}

}  // namespace
}  // namespace zmtest
