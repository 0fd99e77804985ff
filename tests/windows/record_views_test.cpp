// The list views beside the map, what a clicked row opens, the refresh of open
// views, and the house and treasure information windows with the texts they draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "people/castle_list.h"
#include "tests/windows/list_windows_fixture.h"
#include "units/unit_types.h"
#include "world/column_text.h"
#include "world/world.h"

namespace zmtest {
namespace {

using Strings = std::vector<std::string>;

class RecordViews : public ListWindowsTest {};

// The map menu's views open for the current house and show what passes the filter;
// a filter that nothing passes opens nothing.
TEST_F(RecordViews, AViewOpensOnlyWhenSomethingPassesItsFilter) {
  // The list is asked for house 1 but shows both castles, the other house's as well.
  vShowCastleList(MHouseHandle(*houseA), 0x0F, 0, 0, 0, 0, gEmptyText);
  ASSERT_TRUE(gCastleListView.bShown());
  EXPECT_EQ(sUtf8(gCastleListView.sTitle()), "城一覧");
  EXPECT_EQ(gCastleListView.rowCount, 2);
  EXPECT_TRUE(gCastleListView.bContains(MCastleHandle(*castleB)));
  EXPECT_FALSE(gCastleListView.bContains(MCastleHandle()));

  vShowTreasureList(MHouseHandle(*houseA), 0x23F, 0, 0, 0, 0, gEmptyText);
  EXPECT_FALSE(gTreasureListView.bShown()) << "no treasure passes";

  // This castle has nobody in it, so the same filter that finds two people in castle A finds none
  // here.
  MCastle& empty = rCastleOnMap(5, houseA, MPoint(70, 70));
  EXPECT_EQ(vShowCommanderList(MHouseHandle(*houseA), 0x8019, empty.iId(), 0, 0, 0, gEmptyText), 0);
  EXPECT_FALSE(gCommanderListView.bShown());
  // The result tells whether the view opened, not how many rows it has: it is 1 while the view
  // holds two people.
  EXPECT_EQ(vShowCommanderList(MHouseHandle(*houseA), 0x8019, castleA->iId(), 0, 0, 0, gEmptyText), 1);
  EXPECT_TRUE(gCommanderListView.bShown());
  EXPECT_EQ(gCommanderListView.rowCount, 2);

  EXPECT_EQ(vShowCommanderTreasures(MCommanderHandle(*captain), 0, 0, 0, gEmptyText), 0);
  EXPECT_FALSE(gTreasureListView.bShown());
  // The same call opened nothing while the captain held no treasure; this one names him as its
  // holder, so now there is a row to show.
  TreasureFields sword;
  sword.name = "名刀";
  sword.holder = captain;
  world->treasure(1, sword);
  EXPECT_EQ(vShowCommanderTreasures(MCommanderHandle(*captain), 0, 0, 0, gEmptyText), 1);
  EXPECT_TRUE(gTreasureListView.bShown());
  EXPECT_EQ(column(gTreasureListView, 0), Strings{"名刀"});
}

// A computer house's army is refused with a warning; its transport and every unit
// of the player's house open their detail windows, which show nothing until those
// windows are built.
TEST_F(RecordViews, AComputerArmyInTheUnitListIsRefused) {
  // The army starts from house 2's castle, which makes it a computer's unit. It is the only unit
  // in the world, so it must be row 0.
  rUnit(UNIT_ARMY, *castleB, MPoint(41, 20));
  vShowUnitList(MHouseHandle(*houseA), OWNER_ANY | 0x1FF8, 0, 0, 0, 0, gEmptyText);
  ASSERT_TRUE(gUnitListView.bShown());
  ASSERT_EQ(gUnitListView.rowCount, 1);
  // The answer is queued before the click, because the warning waits for it while the click is
  // still being handled.
  vPlayAnswer(true);
  vClickNow(pRowPoint(gUnitListView, 0));
  ASSERT_EQ(shownTexts.size(), 1u);
  EXPECT_EQ(shownTexts[0], kComputerArmyRefusal);
  EXPECT_TRUE(gUnitListView.bShown()) << "the view stays";
  EXPECT_FALSE(gUnitListView.bMarked(0)) << "a clicked row is not left marked";
}

TEST_F(RecordViews, AClickedHouseOpensTheHouseWindow) {
  vShowHouseList(MHouseHandle(*houseA), OWNER_ANY, 0, 0, 0, 0, gEmptyText);
  ASSERT_TRUE(gHouseListView.bShown());
  // Row 1 is house 2; the window must take the house of the row clicked, not the one the list was
  // opened for.
  vClickNow(pRowPoint(gHouseListView, 1));
  EXPECT_TRUE(gHouseInfoWindow.bShown());
  EXPECT_EQ(gHouseInfoWindow.pHouse(), MHouseHandle(*houseB));
}

TEST_F(RecordViews, TheRefreshClosesAViewWhoseRecordIsGone) {
  EXPECT_EQ(vShowCommanderList(MHouseHandle(*houseA), 0x8019, castleA->iId(), 0, 0, 0, gEmptyText), 1);
  // The handles name the records that changed, here the captain alone; the none handles stand for
  // kinds with no change.
  gWorld.vRefreshViews(MHouseHandle(), MCastleHandle(), MCommanderHandle(*captain), MUnitHandle());
  EXPECT_TRUE(gCommanderListView.bShown()) << "a living retainer only redraws it";
  // Changing the status does not touch the screen by itself; the view goes at the next refresh. It
  // closes as a whole, although the lord is still in the castle.
  captain->iSetStatus(STATUS_DEAD);
  gWorld.vRefreshViews(MHouseHandle(), MCastleHandle(), MCommanderHandle(*captain), MUnitHandle());
  EXPECT_FALSE(gCommanderListView.bShown());

  gWorld.currentHouse = MHouseHandle(*houseA);
  gHouseInfoWindow.vSetHouse(MHouseHandle(*houseB));
  gHouseInfoWindow.vOpen();
  vShowHouseList(MHouseHandle(*houseA), OWNER_ANY, 0, 0, 0, 0, gEmptyText);
  // Both windows still refer to house 2 when it is cleared, and the single refresh naming it has
  // to close the two of them.
  houseB->vClear();
  gWorld.vRefreshViews(MHouseHandle(*houseB), MCastleHandle(), MCommanderHandle(), MUnitHandle());
  EXPECT_FALSE(gHouseInfoWindow.bShown());
  EXPECT_FALSE(gHouseListView.bShown());
}

// --- The house window --------------------------------------------------------------------

class HouseWindow : public ListWindowsTest {
 protected:
  Strings lines() {
    // The lines are composed into a local array, so the texts can be checked without opening the
    // window. Only as many as iComposeLines reports are read; a house with nothing to show gives
    // an empty result.
    MInfoLine composed[kHouseInfoLines];
    return texts(composed, gHouseInfoWindow.iComposeLines(composed));
  }
  static bool bHas(const Strings& all, const std::string& text) {
    for (const std::string& s : all) {
      // The whole line must match, padding blanks included, so the tests also hold the column
      // widths fixed.
      if (s == text) return true;
    }
    return false;
  }
};

TEST_F(HouseWindow, ShowsTheRelationsAsTheHouseWhoseTurnItIsSeesThem) {
  // It is house 1's turn, and a house has no relation with itself, so the three relation lines
  // show dashes instead of values.
  gHouseInfoWindow.vSetHouse(MHouseHandle(*houseA));
  Strings own = lines();
  EXPECT_TRUE(bHas(own, "友好 ---"));
  EXPECT_TRUE(bHas(own, "同盟 －－"));
  EXPECT_TRUE(bHas(own, "婚姻 ---"));

  struct Case {
    int32_t relation;
    const char* friendship;
  };
  // The friendship shown rises by five for one step of the relation, 5 giving 50 and 6 giving 55.
  // The number fills three places after the blank, hence two blanks before it.
  for (const Case& c : {Case{6, "友好  55"}, Case{5, "友好  50"}}) {
    houseB->iSetRelation(MHouseHandle(*houseA), c.relation);
    gHouseInfoWindow.vSetHouse(MHouseHandle(*houseB));
    const Strings other = lines();
    EXPECT_TRUE(bHas(other, c.friendship)) << c.relation;
    EXPECT_TRUE(bHas(other, "婚姻"));
    EXPECT_TRUE(bHas(other, "無"));
  }
  gHouseInfoWindow.vOpen();
  EXPECT_TRUE(gHouseInfoWindow.bShown());
  vClickNow(pControlCentre(gHouseInfoWindow, WINDOW_COMMAND_OK));
  EXPECT_FALSE(gHouseInfoWindow.bShown());
}

TEST_F(HouseWindow, CountsSoldiersBySectionsForArmiesAndGoodsForOthers) {
  // An army's soldiers are the sum of its sections, here 300 + 200, while a transport carries its
  // 150 as goods. Both count along with the castle's garrison.
  MUnit& army = rUnit(UNIT_ARMY, *castleA, MPoint(21, 20));
  army.iSetSectionSoldiers(0, 300);
  army.iSetSectionSoldiers(1, 200);
  MUnit& transport = rUnit(UNIT_TRANSPORT, *castleA, MPoint(22, 20));
  transport.iSetGoods(GOODS_SOLDIERS, 150);
  // The maximum goes in first, so that the 1000 soldiers are within it when they are set.
  castleA->iSetSoldiersMax(5000);
  castleA->iSetSoldiers(1000);
  gHouseInfoWindow.vSetHouse(MHouseHandle(*houseA));
  EXPECT_EQ(gHouseInfoWindow.iSoldiers(), 300 + 200 + 150 + 1000);
  EXPECT_EQ(gHouseInfoWindow.iCastles(), 1);
  // Lord and captain stay in the castle; each unit's leader counts as well.
  EXPECT_EQ(gHouseInfoWindow.iCommanders(), 2 + 2 + 2);
  // The text shows the same total, 300 + 200 + 150 + 1000 = 1650, padded to six places.
  EXPECT_TRUE(bHas(lines(), "兵士   1650人"));
}

TEST_F(HouseWindow, AHouseWithoutCastlesOrWithNobodyToTurnOpensNothing) {
  // This house has a head but no castle, which is enough to keep the window closed and to leave no
  // lines to compose.
  MCommander& head = world->person(30, "浪", "人");
  MHouse& homeless = world->house(3, head);
  gHouseInfoWindow.vSetHouse(MHouseHandle(homeless));
  gHouseInfoWindow.vOpen();
  EXPECT_FALSE(gHouseInfoWindow.bShown());
  EXPECT_TRUE(lines().empty());

  // House 2 does have a castle, so here the missing current house alone keeps the window from
  // opening.
  world->current(nullptr);
  gHouseInfoWindow.vSetHouse(MHouseHandle(*houseB));
  gHouseInfoWindow.vOpen();
  EXPECT_FALSE(gHouseInfoWindow.bShown());
}

// --- The treasure window ------------------------------------------------------------------

class TreasureWindow : public ListWindowsTest {
 protected:
  Strings lines() {
    MInfoLine composed[kTreasureInfoLines];
    return texts(composed, gTreasureInfoWindow.iComposeLines(composed));
  }
};

TEST_F(TreasureWindow, ShowsTheRaisedAbilitiesAndTheFavouredTroopKind) {
  TreasureFields book;
  book.name = "兵法書";
  book.kind = TREASURE_TACTICS_BOOK;
  // The value of 5 goes to each ability flagged here, politics and intelligence; fighting has no
  // flag and shows + 0.
  book.flags = TREASURE_RAISES_POLITICS | TREASURE_RAISES_INTELLIGENCE;
  book.value = 5;
  MTreasure& treasure = world->treasure(1, book);
  // A negative kind means that this treasure favours no troops, which is why the last four lines
  // must hold dashes.
  ASSERT_LT(treasure.iBoostedTroopKind(), 0);
  gTreasureInfoWindow.vSetTreasure(MTreasureHandle(treasure));
  const Strings shown = lines();
  // The size is asserted before the lines are indexed, since a shorter result would be read past
  // its end.
  ASSERT_EQ(shown.size(), 10u);
  EXPECT_EQ(shown[0], "兵法書");
  EXPECT_EQ(shown[3], "政治 + 5");
  EXPECT_EQ(shown[4], "戦闘 + 0");
  EXPECT_EQ(shown[5], "智謀 + 5");
  for (int32_t i = 6; i < 10; ++i) EXPECT_NE(shown[static_cast<size_t>(i)].find("－－"), std::string::npos) << i;

  gTreasureInfoWindow.vSetTreasure(MTreasureHandle());
  EXPECT_EQ(gTreasureInfoWindow.pTreasure(), MTreasureHandle(treasure)) << "the none treasure keeps the one shown";
  // Opening after the none treasure was passed still works, as the window kept the book.
  gTreasureInfoWindow.vOpen();
  EXPECT_TRUE(gTreasureInfoWindow.bShown());
  vClickNow(pControlCentre(gTreasureInfoWindow, WINDOW_COMMAND_OK));
  EXPECT_FALSE(gTreasureInfoWindow.bShown());
}

// --- Column texts --------------------------------------------------------------------------

TEST(ColumnText, ATextTooLongKeepsItsLeadingWholeCharacters) {
  struct Case {
    std::string text;
    int32_t size;
    std::string kept;
  };
  const std::string castle = sjisFromUtf8("清洲城");
  const std::string mixed = sjisFromUtf8("ab城");
  // The size includes the closing zero. The castle name is 6 bytes and fits in 7; a size of 6
  // leaves 5 bytes, enough for two characters and half of the third, which is dropped. With 2 not
  // even one character fits. In the mixed text a size of 4 leaves 3 bytes, so "ab" stays and the
  // split character goes.
  for (const Case& c : {Case{castle, 7, castle}, Case{castle, 6, sjisFromUtf8("清洲")}, Case{castle, 2, ""},
                        Case{mixed, 4, "ab"}, Case{mixed, 5, mixed}}) {
    // The buffer is larger than the largest size passed, 7, so the size argument alone decides
    // where the text is cut.
    char buffer[16];
    EXPECT_EQ(std::string(sFitColumnText(c.text, buffer, c.size)), c.kept) << c.size;
  }
}

}  // namespace
}  // namespace zmtest
