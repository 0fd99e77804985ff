/*
 * Checks the handle lists that select, sort, shuffle and edit references to the game's global
 * records. The fixture fills the record tables through a world builder, a test selects records
 * into a list of chosen capacity or stores handles one by one, and the outcome is read back as
 * record numbers or record addresses. Lists keep an owner house and a key between selections, and
 * the master lists held by gWorld refuse refilling and shuffling. House order depends on the game
 * state, person order on the platform seed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/util.h"
#include "world/game_state.h"
#include "world/handle_list.h"
#include "world/world.h"
#include "tests/support/world_builder.h"
#include "tests/support/game_test.h"

namespace {

using zmtest::TreasureFields;

class HandleLists : public zmtest::GameTest {
 protected:
  // Treasures 1..n of kind 0 with the given grades.
  void vTreasuresOfGrades(const std::vector<int32_t>& grades) {
    for (size_t i = 0; i < grades.size(); ++i) {
      TreasureFields form;
      form.grade = grades[i];
      world.treasure(static_cast<int32_t>(i) + 1, form);
    }
  }

  // Reading stops at iCount, so entries stored beyond the count stay out of the result.
  template <class List>
  static std::vector<int32_t> numbersOf(const List& list) {
    std::vector<int32_t> numbers;
    for (int32_t i = 0; i < list.iCount(); ++i) numbers.push_back(list.pAt(i)->iNumber());
    return numbers;
  }

  zmtest::WorldBuilder world;
};

TEST_F(HandleLists, ARebuildFillsUpToTheCapacityAndCountsEveryRecordThatPassed) {
  vTreasuresOfGrades({5, 5, 5, 5, 5});
  MTreasureList list(3);
  // The return value is the number of matches, not the number stored: five treasures pass, three
  // fit. A loop over the list must therefore be bounded by iCount.
  EXPECT_EQ(list.iSelect(0x1, MHouseHandle(), 0), 5);
  EXPECT_EQ(list.iCount(), 3);
  EXPECT_EQ(numbersOf(list), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(HandleLists, RecordsNotInUseAreSkipped) {
  vTreasuresOfGrades({5, 5, 5});
  // Treasure 4 stays free, so the last match is number 5 at index 3: a list position says nothing
  // about a record's number.
  world.treasure(5, TreasureFields{});
  MTreasureList list(10);
  EXPECT_EQ(list.iSelect(0x1, MHouseHandle(), 0), 4);
  EXPECT_EQ(numbersOf(list), (std::vector<int32_t>{1, 2, 3, 5}));
}

TEST_F(HandleLists, SetAtLengthensCutsOrStoresBeyondTheCount) {
  MHouseList list(8);
  // Storing at an index equal to the count lengthens the list by one, so writing 0 to 3 in order
  // gives a count of 4.
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(list.pSetAt(i, gHouses[i]).pGet(), &gHouses[i]);
  EXPECT_EQ(list.iCount(), 4);

  // A real handle beyond the count is stored but does not lengthen the list.
  EXPECT_EQ(list.pSetAt(6, gHouses[6]).pGet(), &gHouses[6]);
  EXPECT_EQ(list.iCount(), 4);
  // Reads are bounded by the count, not by the capacity, which is why the handle just stored at 6
  // still reads as none.
  EXPECT_TRUE(list.pAt(6).bIsNone());

  // A none handle below the count cuts the list there.
  EXPECT_TRUE(list.pSetAt(1, MHouseHandle()).bIsNone());
  EXPECT_EQ(list.iCount(), 1);

  // Outside the capacity nothing is stored.
  EXPECT_TRUE(list.pSetAt(8, gHouses[8]).bIsNone());
  EXPECT_TRUE(list.pSetAt(-1, gHouses[8]).bIsNone());
  EXPECT_EQ(list.iCount(), 1);
}

TEST_F(HandleLists, AtOutsideTheCountIsNone) {
  MHouseList list(4);
  list.pSetAt(0, gHouses[0]);
  list.pSetAt(1, gHouses[1]);
  EXPECT_TRUE(list.pAt(-1).bIsNone());
  EXPECT_TRUE(list.pAt(2).bIsNone());
  EXPECT_EQ(list.pAt(1).pGet(), &gHouses[1]);
}

TEST_F(HandleLists, RemoveAtMovesTheLaterEntriesDown) {
  MHouseList list(3);
  for (int32_t i = 0; i < 3; ++i) list.pSetAt(i, gHouses[i]);
  // An index equal to the count, or a negative one, removes nothing; the unchanged count comes
  // back.
  EXPECT_EQ(list.iRemoveAt(3), 3);
  EXPECT_EQ(list.iRemoveAt(-1), 3);
  EXPECT_EQ(list.iRemoveAt(0), 2);
  EXPECT_EQ(list.pAt(0).pGet(), &gHouses[1]);
  EXPECT_EQ(list.pAt(1).pGet(), &gHouses[2]);
  EXPECT_TRUE(list.pAt(2).bIsNone());
}

TEST_F(HandleLists, RemoveTakesTheFirstEqualEntryOfARecordInUse) {
  MHouse& a = world.house(1, world.person(1, "甲", "一"));
  MHouse& b = world.house(2, world.person(2, "乙", "二"));
  MHouseList list(4);
  list.pSetAt(0, a);
  list.pSetAt(1, b);
  list.pSetAt(2, a);
  list.pSetAt(3, gHouses[9]);  // not in use
  // House 10 does sit at index 3, but its record is not in use, so the removal is refused and the
  // count stays 4.
  EXPECT_EQ(list.iRemove(gHouses[9]), 4);
  EXPECT_EQ(list.iRemove(MHouseHandle()), 4);
  // The list a, b, a, house 10 becomes b, a, house 10: the second a survives.
  EXPECT_EQ(list.iRemove(a), 3);
  EXPECT_EQ(list.pAt(0).pGet(), &b);
  EXPECT_EQ(list.pAt(1).pGet(), &a);

  // Court ranks are removed even when not in use; only none is refused.
  MCourtRankList ranks(2);
  ranks.pSetAt(0, gCourtRanks[4]);
  EXPECT_EQ(ranks.iRemove(MCourtRankHandle()), 1);
  EXPECT_EQ(ranks.iRemove(gCourtRanks[4]), 0);
}

TEST_F(HandleLists, SelectWithoutOwnerOrCurrentHouseKeepsThePreviousOwnerAndKey) {
  MHouse& a = world.house(1, world.person(1, "甲", "一"));
  vTreasuresOfGrades({5});
  MTreasureList list(4);
  list.pSetOwnerHouse(a);
  list.iSelect(0x1, MHouseHandle(), 7);
  // Key -1 leaves the stored key 7 alone, and a none owner leaves house a in place because no
  // house is current yet.
  EXPECT_EQ(list.iSelect(0x1, MHouseHandle(), -1), 1);
  EXPECT_EQ(list.pOwnerHouse().pGet(), &a);
  EXPECT_EQ(list.iKey(), 7);

  // With a current house, a none owner stands for it.
  MHouse& b = world.house(2, world.person(2, "乙", "二"));
  world.current(&b);
  list.iSelect(0x1, MHouseHandle(), -1);
  EXPECT_EQ(list.pOwnerHouse().pGet(), &b);
}

TEST_F(HandleLists, MasterListsAreNeverRefilledShuffledOrReordered) {
  vTreasuresOfGrades({5, 5});
  EXPECT_EQ(gWorld.treasures.iCount(), 200);
  // A refused refill returns 0, although two treasures would match, and the list still spans all
  // 200 records.
  EXPECT_EQ(gWorld.treasures.iSelect(0x1, MHouseHandle(), 0), 0);
  EXPECT_EQ(gWorld.treasures.iCount(), 200);
  EXPECT_EQ(gWorld.treasures.pAt(7).pGet(), &gTreasures[7]);
  gWorld.commanders.vShuffle();
  // ASSERT stops at the first misplaced person instead of reporting up to 744 failures.
  for (int32_t i = 0; i < 744; ++i) ASSERT_EQ(gWorld.commanders.pAt(i).pGet(), &gCommanders[i]);
}

TEST_F(HandleLists, SortingKeepsEqualValuesInOrderInEitherDirection) {
  // Column 2 sorts by 10 - grade: 5, 7, 5, 7, 5.
  vTreasuresOfGrades({5, 3, 5, 3, 5});
  MTreasureList list(8);
  list.iSelect(0x1F, MHouseHandle(), 0);
  // Equal values keep number order in both directions. Descending is thus 2, 4, 1, 3, 5 and not
  // the ascending result reversed, which would be 5, 3, 1, 4, 2.
  list.vSortByColumn(2, true);
  EXPECT_EQ(numbersOf(list), (std::vector<int32_t>{1, 3, 5, 2, 4}));
  list.iRebuild();
  list.vSortByColumn(2, false);
  EXPECT_EQ(numbersOf(list), (std::vector<int32_t>{2, 4, 1, 3, 5}));
  // Sorting an already sorted list changes nothing.
  list.vSortByColumn(2, false);
  EXPECT_EQ(numbersOf(list), (std::vector<int32_t>{2, 4, 1, 3, 5}));
  // Column 0 (200 - number) descending gives number order.
  list.vSortByColumn(0, false);
  EXPECT_EQ(numbersOf(list), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(HandleLists, TheHouseShuffleIsTheSameWithinAMonthAndChangesWithIt) {
  world.calendar(1560, 4, 1234);
  for (int32_t n = 1; n <= 12; ++n) world.house(n, world.person(n, "家", "主"));
  // A fresh list is filled for each call, so no order left by an earlier shuffle can influence the
  // next one.
  auto shuffled = [this] {
    MHouseList list(64);
    list.iSelect(0x7, MHouseHandle(), 0);
    list.vShuffle();
    return numbersOf(list);
  };
  const std::vector<int32_t> first = shuffled();
  EXPECT_EQ(first.size(), 12u);
  EXPECT_EQ(shuffled(), first);
  // Without this check a shuffle that moved nothing would pass the two before it.
  EXPECT_NE(first, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

  gGameState.iAdvanceMonth();
  EXPECT_NE(shuffled(), first);
  // Going back to month 4 brings the first order back: the shuffle depends on the current game
  // state, not on how many shuffles came before.
  gGameState.iSetMonth(4);
  EXPECT_EQ(shuffled(), first);
  gGameState.iSetRandomCounter(99);
  EXPECT_NE(shuffled(), first);
}

TEST_F(HandleLists, PersonsAreShuffledWithThePlatformGenerator) {
  for (int32_t n = 1; n <= 10; ++n) world.person(n, "人", "物", STATUS_RONIN);
  auto shuffled = [this](uint32_t seed) {
    // The seed is set anew in each call, so the result does not depend on which argument of the
    // comparison is evaluated first.
    gRandomSeed = seed;
    MCommanderList list(16);
    list.iSelect(0x7 | 0x40, MHouseHandle(), 0);
    list.vShuffle();
    return numbersOf(list);
  };
  EXPECT_EQ(shuffled(77), shuffled(77));
  EXPECT_NE(shuffled(77), shuffled(78));
}

TEST_F(HandleLists, AWorkingListFreesItsOwnArrayButNotABorrowedOne) {
  MHouseHandle storage[4];
  {
    // The inner scope ends the list's life before the array is read, so the check shows that the
    // caller's storage outlives the list with its entry intact.
    MHouseList borrowed(storage, 4);
    borrowed.pSetAt(0, gHouses[2]);
  }
  EXPECT_EQ(storage[0].pGet(), &gHouses[2]);
}

}  // namespace
