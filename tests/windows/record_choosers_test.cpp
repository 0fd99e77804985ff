// The record choosers as the player drives them: rows clicked and marked, OK,
// cancel and the map button, the overview map in place of the castle table and
// back, the columns each chooser shows, and sorting with marks.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "people/castle_list.h"
#include "people/commander_list.h"
#include "tests/windows/list_windows_fixture.h"
#include "world/world.h"

namespace zmtest {
namespace {

using Strings = std::vector<std::string>;

class RecordChoosers : public ListWindowsTest {
 protected:
  void SetUp() override {
    ListWindowsTest::SetUp();
    castleC = &rCastleOnMap(3, houseA, MPoint(60, 20));
    castleD = &rCastleOnMap(4, houseB, MPoint(80, 40));
    world->finish();
    for (MCastle* c : {castleA, castleB, castleC, castleD}) castles.pSetAt(castles.iCount(), MCastleHandle(*c));
  }

  MCastle* castleC = nullptr;
  MCastle* castleD = nullptr;
  MCastleList castles{kCastleCount};
};

// One step of the player at a chooser.
struct Step {
  enum Kind { Row, Ok, StillOpen } kind;
  int32_t row = 0;
};

struct ChooserCase {
  const char* name;
  int32_t limit;
  uint32_t flags;
  std::vector<Step> steps;
  int32_t result;
  std::array<uint16_t, 4> array;
};

TEST_F(RecordChoosers, ClicksAndOkGiveTheRowsChosenAndNeverMoreThanTheLimit) {
  constexpr uint16_t kUntouched = 7;
  const std::vector<ChooserCase> cases = {
      {"OK with nothing marked", 3, 0, {{Step::Ok}}, kListCancelled, {kUntouched, kUntouched, kUntouched, kUntouched}},
      {"one pick", 1, 0, {{Step::Row, 2}}, 2, {3, kListResultEnd, kUntouched, kUntouched}},
      {"two of three marked",
       3,
       0,
       {{Step::Row, 0}, {Step::Row, 3}, {Step::Ok}},
       2,
       {1, 4, kListResultEnd, kUntouched}},
      {"a pick required: OK alone goes on",
       1,
       LIST_PICK_REQUIRED,
       {{Step::Ok}, {Step::StillOpen}, {Step::Row, 1}},
       1,
       {2, kListResultEnd, kUntouched, kUntouched}},
      {"marks beyond the limit are refused",
       2,
       0,
       {{Step::Row, 0}, {Step::Row, 1}, {Step::Row, 2}, {Step::Ok}},
       2,
       {1, 2, kListResultEnd, kUntouched}},
  };
  for (const ChooserCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool stillOpen = false;
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case Step::Row:
          vPlayRow(gCastleChooser, s.row);
          break;
        case Step::Ok:
          vPlayOnTop(WINDOW_COMMAND_OK);
          break;
        case Step::StillOpen:
          vPlayCheck([&stillOpen] { stillOpen = gCastleChooser.bShown(); });
          break;
      }
    }
    std::array<uint16_t, 4> array;
    array.fill(kUntouched);
    const int32_t result = iChooseCastles(castles, MHouseHandle(), c.limit, c.flags, array.data(), 0, 0, gEmptyText);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(array, c.array);
    EXPECT_TRUE(bScriptDone());
    EXPECT_FALSE(gCastleChooser.bShown());
    if ((c.flags & LIST_PICK_REQUIRED) != 0) {
      EXPECT_TRUE(stillOpen) << "OK with no row marked does not end it";
    }
  }
}

TEST_F(RecordChoosers, TheMenusAreLockedWhileARecordChooserRunsButNotAPersonChooser) {
  gWorld.vRestoreMenuState(0x3EA, 0x807D);
  uint32_t during[2] = {};
  vPlayCheck([&during] { gWorld.vSaveMenuState(during[0], during[1]); });
  vPlayOnTop(WINDOW_COMMAND_CANCEL);
  EXPECT_TRUE(pChooseCastle(castles, MHouseHandle(), 0, 0, 0, gEmptyText).bIsNone());
  EXPECT_EQ(during[0], kChooserMenuWord);
  EXPECT_EQ(during[1], kChooserLockWord);
  uint32_t after[2] = {};
  gWorld.vSaveMenuState(after[0], after[1]);
  EXPECT_EQ(after[0], 0x3EAu);
  EXPECT_EQ(after[1], 0x807Du);

  MCommanderList people(kCommanderCount);
  people.pSetAt(0, MCommanderHandle(*captain));
  uint32_t before[2] = {};
  gWorld.vSaveMenuState(before[0], before[1]);
  vPlayCheck([&during] { gWorld.vSaveMenuState(during[0], during[1]); });
  vPlayRow(gCommanderChooser, 0);
  EXPECT_EQ(pChooseCommander(people, MHouseHandle(), 0, 0, 0, gEmptyText), MCommanderHandle(*captain));
  // Only what every modal run keeps of the words.
  EXPECT_NE(during[0], kChooserMenuWord);
  EXPECT_EQ(during[1], before[1] & 0x0Du);
}

// Two castles marked in the table are chosen on the map after the map button, and
// marked again in the table after the map's way back; the chooser opens on the
// map next time when the player left it there.
TEST_F(RecordChoosers, TheCastleChooserSwitchesToTheMapAndBackWithItsMarks) {
  bool mapShown = false;
  std::vector<bool> chosenOnMap;
  std::vector<bool> markedInTable;
  vPlayRow(gCastleChooser, 0);
  vPlayRow(gCastleChooser, 2);
  vPlayOnTop(LIST_COMMAND_CLOSE);
  vPlayCheck([&] {
    mapShown = (gOverviewChooser.flags & CONTAINER_SHOWN) != 0;
    for (MCastle* c : {castleA, castleB, castleC, castleD}) {
      chosenOnMap.push_back(gOverviewChooser.bCastleChosen(MCastleHandle(*c)));
    }
  });
  vPlay([this] { vQueueClickAt(pControlCentre(gOverviewChooser, 4)); });
  vPlayCheck([&] {
    for (int32_t row = 0; row < 4; ++row) markedInTable.push_back(gCastleChooser.bMarked(row));
  });
  vPlayOnTop(WINDOW_COMMAND_OK);
  uint16_t array[4] = {7, 7, 7, 7};
  EXPECT_EQ(iChooseCastles(castles, MHouseHandle(), 3, 0, array, 0, 0, gEmptyText), 2);
  EXPECT_TRUE(mapShown);
  EXPECT_EQ(chosenOnMap, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(markedInTable, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(array[0], 1);
  EXPECT_EQ(array[1], 3);
  EXPECT_EQ(array[2], kListResultEnd);
  EXPECT_EQ(gWorld.iChooserViewWord() & 0x04, 0u) << "left in the table";

  // Left on the map: one more castle chosen there, then OK on the map.
  vPlayRow(gCastleChooser, 1);
  vPlayOnTop(LIST_COMMAND_CLOSE);
  vPlayMapCastle(4);
  vPlayOnTop(WINDOW_COMMAND_OK);
  uint16_t second[4] = {7, 7, 7, 7};
  EXPECT_EQ(iChooseCastles(castles, MHouseHandle(), 3, 0, second, 0, 0, gEmptyText), 2);
  EXPECT_EQ(second[0], 2);
  EXPECT_EQ(second[1], 4);
  EXPECT_EQ(second[2], kListResultEnd);
  EXPECT_NE(gWorld.iChooserViewWord() & 0x04, 0u) << "left on the map";

  bool opensOnMap = false;
  vPlayCheck([&] { opensOnMap = (gOverviewChooser.flags & CONTAINER_SHOWN) != 0 && !gCastleChooser.bShown(); });
  vPlayMapCastle(3);
  vPlayOnTop(WINDOW_COMMAND_OK);
  EXPECT_EQ(pChooseCastle(castles, MHouseHandle(), 0, 0, 0, gEmptyText), MCastleHandle(*castleC));
  EXPECT_TRUE(opensOnMap);
  EXPECT_TRUE(bScriptDone());
}

// On the map with one pick, a castle that is chosen must be one of the listed
// ones; a run that ends with none of them chosen reads as cancelled and leaves
// the caller's array alone.
TEST_F(RecordChoosers, AMapPickOfNoListedCastleReadsAsCancelled) {
  gWorld.vSetChooserViewWord(0x04);
  MCastleList two(kCastleCount);
  two.pSetAt(0, MCastleHandle(*castleA));
  two.pSetAt(1, MCastleHandle(*castleB));
  vPlayMapCastle(1);
  // The castle's mark goes back before OK, as when the castle left the list's
  // reach: the map still counts one chosen.
  vPlayCheck([] { gOverviewChooser.vSetMark(1, MARK_SHOWN); });
  vPlayOnTop(WINDOW_COMMAND_OK);
  uint16_t array[2] = {7, 7};
  EXPECT_EQ(iChooseCastles(two, MHouseHandle(), 1, 0, array, 0, 0, gEmptyText), kListCancelled);
  EXPECT_EQ(array[0], 7);
  EXPECT_EQ(array[1], 7);
  EXPECT_TRUE(bScriptDone());
}

// The house chooser on the map: the map may note up to eight houses, but the
// caller's array, sized for the mark limit, receives no more than the limit.
TEST_F(RecordChoosers, TheHouseChooserOnTheMapStoresNoMoreThanTheLimit) {
  gWorld.vSetChooserViewWord(0x02);
  MHouseList houses(kHouseCount);
  houses.pSetAt(0, MHouseHandle(*houseA));
  houses.pSetAt(1, MHouseHandle(*houseB));
  vPlayMapCastle(2);
  vPlayOnTop(WINDOW_COMMAND_OK);
  uint16_t array[3] = {7, 7, 7};
  EXPECT_EQ(iChooseHouses(houses, MHouseHandle(), 2, 0, array, 0, 0, gEmptyText), 1);
  EXPECT_EQ(array[0], 2);
  EXPECT_EQ(array[1], kListResultEnd);
  EXPECT_EQ(array[2], 7);
}

struct ColumnCase {
  const char* name;
  bool princess;
  uint32_t low;
  uint32_t high;
  Strings headings;
};

TEST_F(RecordChoosers, EachChooserShowsTheColumnsItsCallerAsks) {
  const std::vector<ColumnCase> cases = {
      {"default",
       false,
       0,
       0,
       {"武将名", "所属大名", "居城", "状態", "身分", "年齢", "勲功", "忠誠", "政治", "戦闘", "智謀", "行動",
        "修行内容"}},
      {"garrison", false, 48736, 0, {"武将名", "身分", "年齢", "忠誠", "政治", "戦闘", "智謀", "足軽", "鉄砲"}},
      {"marriage", false, 8104, 0, {"武将名", "一門", "身分", "仕官", "勲功", "忠誠", "政治", "戦闘", "智謀"}},
      {"banishment", false, 8096, 0, {"武将名", "身分", "仕官", "勲功", "忠誠", "政治", "戦闘", "智謀"}},
      {"princess", true, 65, 32, {"武将名", "年齢", "夫婦"}},
  };
  MCommanderList people(kCommanderCount);
  people.pSetAt(0, MCommanderHandle(*captain));
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.name);
    MCommanderListWindow& chooser = c.princess ? gPrincessChooser : gCommanderChooser;
    Strings shown;
    vPlayCheck([&] { shown = headings(chooser); });
    vPlayOnTop(WINDOW_COMMAND_CANCEL);
    const MCommanderHandle picked = c.princess ? pChoosePrincess(people, MHouseHandle(), 0, c.low, c.high, gEmptyText)
                                               : pChooseCommander(people, MHouseHandle(), 0, c.low, c.high, gEmptyText);
    EXPECT_TRUE(picked.bIsNone()) << "cancelled";
    EXPECT_EQ(shown, c.headings);
  }

  Strings castleHeadings;
  vPlayCheck([&] { castleHeadings = headings(gCastleChooser); });
  vPlayOnTop(WINDOW_COMMAND_CANCEL);
  pChooseCastle(castles, MHouseHandle(), 0, 0, 0, gEmptyText);
  EXPECT_EQ(castleHeadings, (Strings{"城", "大名家", "城主", "武将", "規模", "防御", "兵士", "金銭", "兵糧", "軍馬",
                                     "鉄砲", "大砲", "商人"}));
}

// A right click cancels a chooser the caller lets the player leave: the none
// person and the array as it was.
TEST_F(RecordChoosers, ARightClickCancelsAPersonChooser) {
  MCommanderList people(kCommanderCount);
  people.pSetAt(0, MCommanderHandle(*captain));
  people.pSetAt(1, MCommanderHandle(*lordA));
  vPlayRightClick(gCommanderChooser);
  uint16_t array[3] = {7, 7, 7};
  EXPECT_EQ(iChooseCommanders(people, MHouseHandle(), 2, 0, array, 0, 0, gEmptyText), kListCancelled);
  EXPECT_EQ(array[0], 7);
  vPlayRightClick(gCommanderChooser);
  EXPECT_TRUE(pChooseCommander(people, MHouseHandle(), 0, 0, 0, gEmptyText).bIsNone());
  EXPECT_TRUE(bScriptDone());
}

class PersonSorting : public ListWindowsTest {
 protected:
  void SetUp() override {
    ListWindowsTest::SetUp();
    const int32_t politics[4] = {40, 90, 10, 70};
    const int32_t ages[4] = {30, 20, 50, 40};
    for (int32_t i = 0; i < 4; ++i) {
      MCommander& p = world->person(20 + i, "家", "臣");
      world->stay(p, *castleA);
      p.iSetPoliticsLimit(100);
      p.iSetPolitics(politics[i]);
      p.iSetBirthYear(1560 - ages[i]);
      people.pSetAt(i, MCommanderHandle(p));
    }
  }
  std::vector<int32_t> numbers() const {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < people.iCount(); ++i) out.push_back(people.pAt(i)->iNumber());
    return out;
  }
  MCommanderList people{kCommanderCount};
};

// Sorting moves each mark with its person: the persons marked before the heading
// click are the ones the chooser gives back.
TEST_F(PersonSorting, SortingKeepsEveryMarkWithItsPerson) {
  vPlayRow(gCommanderChooser, 0);  // 20
  vPlayRow(gCommanderChooser, 2);  // 22
  vPlayHeading(gCommanderChooser, 1);
  std::vector<bool> marks;
  vPlayCheck([&] {
    for (int32_t row = 0; row < 4; ++row) marks.push_back(gCommanderChooser.bMarked(row));
  });
  vPlay([this] { vQueueClickAt(pControlCentre(gCommanderChooser, WINDOW_COMMAND_OK)); });
  uint16_t array[4] = {7, 7, 7, 7};
  // 武将名 and 政治.
  EXPECT_EQ(iChooseCommanders(people, MHouseHandle(), 3, 0, array, 1u << 10, 0, gEmptyText), 2);
  EXPECT_EQ(numbers(), (std::vector<int32_t>{21, 23, 20, 22})) << "highest politics first";
  EXPECT_EQ(marks, (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(array[0], 20);
  EXPECT_EQ(array[1], 22);
  EXPECT_EQ(array[2], kListResultEnd);
}

// In the princess instances only 武将名, 状態, 年齢 and 夫婦 sort; with every
// column shown only those four appear.
TEST_F(PersonSorting, OnlyFourPrincessColumnsSort) {
  // 武将名, 身分 (5) and 年齢 (6) shown.
  const uint32_t low = 1u << 5 | 1u << 6;
  vPlayHeading(gPrincessChooser, 1);
  std::vector<int32_t> afterRank;
  vPlayCheck([&] { afterRank = numbers(); });
  vPlayHeading(gPrincessChooser, 2);
  std::vector<int32_t> afterAge;
  Strings allColumns;
  vPlayCheck([&] { afterAge = numbers(); });
  vPlay([this] { vQueueClickAt(pControlCentre(gPrincessChooser, LIST_COMMAND_ALL_COLUMNS)); });
  vPlayCheck([&] { allColumns = headings(gPrincessChooser); });
  vPlayOnTop(WINDOW_COMMAND_CANCEL);
  pChoosePrincess(people, MHouseHandle(), 0, low, 0, gEmptyText);
  EXPECT_EQ(afterRank, (std::vector<int32_t>{20, 21, 22, 23})) << "身分 does not sort";
  EXPECT_EQ(afterAge, (std::vector<int32_t>{22, 23, 20, 21})) << "the oldest first";
  EXPECT_EQ(allColumns, (Strings{"武将名", "状態", "年齢", "夫婦"}));
}

}  // namespace
}  // namespace zmtest
