/*
 * Checks how handles and none records let game code follow links without testing for null. A
 * default handle refers to the none record of its type, whose links lead to further none records
 * and whose setters store nothing. The tests also cover lookup by number through gWorld, the unit
 * index that must be rebuilt after units are renumbered, and the player slots. Records live in
 * global tables, so the tests compare addresses to tell which record a handle refers to.
 */
#include <gtest/gtest.h>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "world/court_rank.h"
#include "world/post.h"
#include "world/treasure.h"
#include "world/world.h"
#include "tests/support/world_builder.h"
#include "units/unit.h"
#include "tests/support/game_test.h"

namespace {

class Handles : public zmtest::GameTest {
 protected:
  zmtest::WorldBuilder world;
};

TEST_F(Handles, DefaultHandlesNameTheNoneRecords) {
  EXPECT_EQ(MHouseHandle().pGet(), &gNoneHouse);
  EXPECT_EQ(MCastleHandle().pGet(), &gNoneCastle);
  EXPECT_EQ(MCommanderHandle().pGet(), &gNoneCommander);
  EXPECT_EQ(MUnitHandle().pGet(), &gNoneUnit);
  EXPECT_EQ(MTreasureHandle().pGet(), &gNoneTreasure);
  EXPECT_EQ(MCourtRankHandle().pGet(), &gNoneCourtRank);
  EXPECT_EQ(MPostHandle().pGet(), &gNonePost);
  EXPECT_TRUE(MHouseHandle().bIsNone());
  EXPECT_EQ(MCastleHandle(), MCastleHandle::pNone());
}

TEST_F(Handles, AssignmentsStoreWhatTheyAreGiven) {
  MHouseHandle h;
  EXPECT_EQ(h.pSet(gHouses[3]).pGet(), &gHouses[3]);
  EXPECT_EQ(h.pAssign(gHouses[5]).pGet(), &gHouses[5]);
  EXPECT_EQ(h, MHouseHandle(gHouses[5]));
  EXPECT_NE(h, MHouseHandle(gHouses[3]));
  // A null pointer becomes the none handle here, so pGet still yields a record afterwards.
  EXPECT_TRUE(h.pAssignOrNull(nullptr).bIsNone());
  EXPECT_EQ(h.pAssignOrNull(&gHouses[1]).pGet(), &gHouses[1]);
}

TEST_F(Handles, LinksOutOfNoneRecordsLeadToNoneRecords) {
  EXPECT_TRUE(gNoneCastle.pOwner().bIsNone());
  EXPECT_TRUE(gNoneCastle.pOwner()->pHead().bIsNone());
  // The links close into a circle: none castle, none house, none commander and back to the none
  // castle. A chain of arrows started from an empty link therefore never meets a null pointer on
  // this path.
  EXPECT_EQ(gNoneCastle.pOwner()->pHead()->pCastle().pGet(), &gNoneCastle);
  EXPECT_TRUE(gNoneCastle.pFrontCastle().bIsNone());
  EXPECT_TRUE(gNoneCastle.pNextInHouse().bIsNone());
  EXPECT_TRUE(gNoneCastle.pLord().bIsNone());
  EXPECT_TRUE(gNoneHouse.pCastleChain()->bIsEmpty());
  EXPECT_TRUE(gNoneHouse.pCapital().bIsNone());
  EXPECT_TRUE(gNoneCommander.pHouse().bIsNone());
  EXPECT_TRUE(gNoneCommander.pNextInChain().bIsNone());
  EXPECT_TRUE(gNoneCommander.pUnit().bIsNone());
  EXPECT_TRUE(gNoneUnit.pHomeCastle().bIsNone());
  EXPECT_TRUE(gNoneUnit.pLeader().bIsNone());
  EXPECT_TRUE(gNoneUnit.pNextInCastle().bIsNone());
  EXPECT_TRUE(gNoneUnit.pHouse().bIsNone());
  EXPECT_TRUE(gNoneTreasure.pHolder().bIsNone());
  EXPECT_TRUE(gNoneCourtRank.pHolder().bIsNone());
  EXPECT_TRUE(gNonePost.pHolder().bIsNone());
}

// One none record stands behind all default handles of its type. If a setter stored into it, each
// empty link in the game would suddenly answer with that value.
TEST_F(Handles, NoneRecordsAnswerNeutralValuesAndIgnoreSetters) {
  EXPECT_FALSE(gNoneHouse.bIsValid());
  EXPECT_FALSE(gNoneCastle.bIsValid());
  EXPECT_FALSE(gNoneCommander.bIsValid());
  EXPECT_FALSE(gNoneUnit.bIsValid());
  EXPECT_FALSE(gNoneTreasure.bIsValid());

  // Status and rank answer -1, as the kinds do below, while loyalty and price answer 0. Kind 0
  // belongs to real treasures, so 0 could not mark a missing one.
  EXPECT_EQ(gNoneCommander.iStatus(), -1);
  EXPECT_EQ(gNoneCommander.iRank(), -1);
  EXPECT_STREQ(gNoneCommander.sFullName(), "");
  // A refused setter returns the neutral value instead of its argument: 50 goes in, 0 comes out.
  // Reading loyalty back afterwards shows that nothing was kept.
  EXPECT_EQ(gNoneCommander.iSetLoyaltyLimit(100), 0);
  EXPECT_EQ(gNoneCommander.iSetLoyalty(50), 0);
  EXPECT_EQ(gNoneCommander.iLoyalty(), 0);
  EXPECT_STREQ(gNoneCommander.sSetFamilyName("A"), "");
  EXPECT_FALSE(gNoneCommander.bIsValid());

  EXPECT_FALSE(gNoneHouse.bMarkPlayer());
  EXPECT_FALSE(gNoneHouse.bIsPlayer());
  EXPECT_TRUE(gNoneHouse.pSetHeadRaw(MCommanderHandle()).bIsNone());

  EXPECT_FALSE(gNoneCastle.bSetName("X"));
  EXPECT_TRUE(gNoneCastle.pSetOwner(gHouses[0]).bIsNone());
  // The setter's return value alone would not prove that the owner was left alone, so the link is
  // read again.
  EXPECT_TRUE(gNoneCastle.pOwner().bIsNone());

  EXPECT_EQ(gNoneUnit.iKind(), -1);
  EXPECT_EQ(gNoneUnit.iSetKind(2), -1);
  EXPECT_EQ(gNoneUnit.iTargetKind(), -1);

  EXPECT_EQ(gNoneTreasure.iKind(), -1);
  EXPECT_EQ(gNoneTreasure.iPictureKind(), -1);
  EXPECT_EQ(gNoneTreasure.iPrice(), 0);
  EXPECT_EQ(gNoneTreasure.iSetMarked(), 0);
  EXPECT_FALSE(gNoneTreasure.bMarked());
  EXPECT_TRUE(gNoneTreasure.pSetHolder(gCommanders[0]).bIsNone());
  EXPECT_TRUE(gNoneCourtRank.pSetHolder(gCommanders[0]).bIsNone());
  EXPECT_TRUE(gNonePost.pSetHolder(gHouses[0]).bIsNone());
  EXPECT_STREQ(gNonePost.sRegionName(), "");
}

TEST_F(Handles, TheAllValidSwitchMakesEveryRecordCount) {
  EXPECT_FALSE(gCommanders[10].bIsValid());
  // The switch is global and overrides the records without changing them: person 11 counts while
  // it is 1 and is unused again once it is back to 0.
  gCommanderAllValid = 1;
  EXPECT_TRUE(gCommanders[10].bIsValid());
  gCommanderAllValid = 0;
  EXPECT_FALSE(gCommanders[10].bIsValid());
}

TEST_F(Handles, LookupsByNumberGiveNoneOutsideTheTable) {
  // Numbers start at 1 and table places at 0, so house 64 is gHouses[63]. Both 0 and 65 fall
  // outside and give none.
  EXPECT_EQ(gWorld.pHouse(1).pGet(), &gHouses[0]);
  EXPECT_EQ(gWorld.pHouse(64).pGet(), &gHouses[63]);
  EXPECT_TRUE(gWorld.pHouse(0).bIsNone());
  EXPECT_TRUE(gWorld.pHouse(65).bIsNone());
  EXPECT_TRUE(gWorld.pCommander(745).bIsNone());
  EXPECT_TRUE(gWorld.pTreasure(-1).bIsNone());
  EXPECT_TRUE(gWorld.pPost(8).bIsNone());
  EXPECT_TRUE(gWorld.pUnit(3).bIsNone());
}

// Indexing the units touches the units alone: a game that indexes them in the middle
// of a battle keeps its menus, its mode and what the player may do.
TEST_F(Handles, IndexingTheUnitsLeavesTheMenusAlone) {
  MCommander& a = world.person(1, "甲", "一");
  world.unit(1, a, nullptr, UNIT_ARMY, MPoint(1, 1));
  // Mode, menu bits and interaction word are set before the indexing, so that a change made by it
  // would show up in the checks that follow.
  gWorld.iEnterFieldBattleMode();
  gWorld.iSetMenuBits(0x3000);
  gWorld.vSetInteractionWord(0x8045);
  gWorld.vIndexUnits();
  EXPECT_TRUE(gWorld.bInFieldBattleMode());
  EXPECT_EQ(gWorld.iMenuBits(), 0x3000);
  EXPECT_EQ(gWorld.iInteractionWord(), 0x8045u);
  EXPECT_EQ(gWorld.iUnitsInUse(), 1);
}

TEST_F(Handles, TheUnitIndexFollowsTheUnitsNumbers) {
  MCommander& a = world.person(1, "甲", "一");
  MCommander& b = world.person(2, "乙", "二");
  MCommander& c = world.person(3, "丙", "三");
  world.unit(1, a, nullptr, UNIT_ARMY, MPoint(1, 1));
  world.unit(2, b, nullptr, UNIT_ARMY, MPoint(2, 1));
  MUnit& third = world.unit(3, c, nullptr, UNIT_ARMY, MPoint(3, 1));
  world.finish();
  EXPECT_EQ(gWorld.iUnitsInUse(), 3);
  // Lookup needs the index, which is why finish() comes before it; the person's own link to the
  // unit is checked separately.
  EXPECT_EQ(gWorld.pUnit(3).pGet(), &third);
  EXPECT_EQ(c.pUnit().pGet(), &third);
  EXPECT_TRUE(gWorld.pUnit(4).bIsNone());
  EXPECT_TRUE(gWorld.pUnit(0).bIsNone());

  // A number that no unit carries any more leaves no stale entry behind.
  third.vSetNumberCap(744);
  third.iSetNumber(9);
  world.finish();
  EXPECT_TRUE(gWorld.pUnit(3).bIsNone());
  // The record has not moved in the table. It now answers to the number it carries, 9, and not to
  // its place, 3.
  EXPECT_EQ(gWorld.pUnit(9).pGet(), &third);
}

TEST_F(Handles, PlayerSlotsTakeAHouseOnceAndDropHousesNoLongerInUse) {
  MHouse& a = world.house(1, world.person(1, "甲", "一"));
  MHouse& b = world.house(2, world.person(2, "乙", "二"));
  // House a takes slot 0 and b slot 1. Toggling a again empties slot 0 without moving b down, so
  // the next toggle of a finds slot 0 free.
  gWorld.vTogglePlayerHouse(a);
  gWorld.vTogglePlayerHouse(b);
  EXPECT_TRUE(a.bIsPlayer());
  EXPECT_EQ(gWorld.pPlayerSlot(1).pGet(), &b);
  gWorld.vTogglePlayerHouse(a);
  EXPECT_FALSE(a.bIsPlayer());
  EXPECT_TRUE(gWorld.pPlayerSlot(0).bIsNone());
  gWorld.vTogglePlayerHouse(a);
  EXPECT_EQ(gWorld.pPlayerSlot(0).pGet(), &a);

  // House b loses its head: its slot is emptied on the way to a free one.
  b.pSetHeadRaw(MCommanderHandle());
  MHouse& c = world.house(3, world.person(3, "丙", "三"));
  // Clearing slot 0 also ends a's time as a player, since the later toggle adds it instead of
  // removing it. House c takes slot 0 at once, so the search never reaches slot 1 and b still
  // stands there.
  gWorld.vSetPlayerSlot(0, MHouseHandle());
  gWorld.vTogglePlayerHouse(c);
  EXPECT_EQ(gWorld.pPlayerSlot(0).pGet(), &c);
  EXPECT_EQ(gWorld.pPlayerSlot(1).pGet(), &b);
  // Now the search passes c in slot 0, empties slot 1 because b is no longer in use, and settles a
  // in slot 2, not in the slot it has just emptied.
  gWorld.vTogglePlayerHouse(a);
  EXPECT_TRUE(gWorld.pPlayerSlot(1).bIsNone());
  EXPECT_EQ(gWorld.pPlayerSlot(2).pGet(), &a);
  EXPECT_EQ(gWorld.pPlayerSlot(8).pGet(), &gNoneHouse);
}

}  // namespace
