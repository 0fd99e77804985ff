// The castle command window driven by the player: its size and buttons by the
// castle's owner and commanders, the refusals before a commander is sent out, a
// cancelled or failed placement giving back what the army formation took, the drag
// of a commander's row, the merchant's hidden spot, and next castle with a castle
// that left its owner's chain, and the hover help of its parts and spots.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "map/hover_tip.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "tests/units/unit_window_fixture.h"
#include "ui/message.h"
#include "units/army_form_window.h"
#include "windows/castle_command_window.h"
#include "windows/commander_info_window.h"
#include "world/completion_marker.h"
#include "world/save_game.h"

namespace zmtest {
namespace {

class CastleCommandTest : public UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    gCastleCommandWindow.vCreate();
    gArmyFormWindow.vCreate();
    gCommanderInfoWindow.vCreate();
    castleA->iSetSoldiers(5000);
    castleA->iSetFood(8000);
    castleA->iSetGold(3000);
    world->finish();
    vOpenMap();
    gWorld.vSetInteractionWord(0x807D);
  }
  void TearDown() override {
    gCastleCommandWindow.vResetForTest();
    vResetArmyFormWindowForTest();
    gArmyFormWindow.vDestroy();
    UnitWindowTest::TearDown();
  }
  // n more persons in the castle.
  void vAddPersons(MCastle& castle, int32_t n) {
    for (int32_t i = 0; i < n; ++i) world->stay(world->person(nextExtra++, "家", "臣"), castle);
    world->finish();
  }
  void vOpenOn(MCastle& castle) {
    gCastleCommandWindow.vSetCastle(MCastleHandle(castle));
    gCastleCommandWindow.vOpen();
  }
  static std::vector<uint8_t> vWorldBytes() {
    std::vector<uint8_t> bytes(kWorldSectionsBytes);
    vBuildWorldSections(std::span<uint8_t, kWorldSectionsBytes>(bytes.data(), kWorldSectionsBytes));
    return bytes;
  }
  // A point of the window in screen coordinates.
  static MPoint pInWindow(int32_t x, int32_t y) {
    return MPoint(gCastleCommandWindow.origin.x + x, gCastleCommandWindow.origin.y + y);
  }

  int32_t nextExtra = 40;
};

TEST_F(CastleCommandTest, TheWindowIsSizedByOwnerAndCommanders) {
  MCastle& empty = rCastleOnMap(3, houseA, MPoint(60, 20));
  world->finish();
  struct Case {
    const char* what;
    MCastle* castle;
    int32_t width;
    bool houseButtons;
    bool viewOnly;
  } cases[] = {
      {"another house's castle", castleB, 364, false, true},
      {"no commanders", &empty, 236, true, true},
      {"own castle", castleA, 468, true, false},
  };
  for (const Case& c : cases) {
    vOpenOn(*c.castle);
    ASSERT_TRUE(gCastleCommandWindow.bShown()) << c.what;
    EXPECT_EQ(gCastleCommandWindow.rect.w, c.width) << c.what;
    EXPECT_EQ(gCastleCommandWindow.rect.h, 320) << c.what;
    for (int32_t id : {195, 197, 198, 191}) EXPECT_EQ(gCastleCommandWindow.bButtonAdded(id), c.houseButtons) << c.what;
    for (int32_t id : {187, 188, 189, 190}) EXPECT_TRUE(gCastleCommandWindow.bButtonAdded(id)) << c.what;
    EXPECT_EQ((gCastleCommandWindow.iState() & CCSTATE_VIEW_ONLY) != 0, c.viewOnly) << c.what;
    // House 1 holds two castles now, house 2 one.
    EXPECT_EQ(gCastleCommandWindow.bButtonAdded(199), c.castle->pOwner() == MHouseHandle(*houseA)) << c.what;
    const std::string title = sUtf8(gCastleCommandWindow.sTitle());
    EXPECT_EQ(title, sUtf8(c.castle->sDisplayName()) + " " + sUtf8(c.castle->pOwner()->sName())) << c.what;
  }
  gCastleCommandWindow.vClose();
  EXPECT_FALSE(gCastleCommandWindow.bShown());
  for (int32_t id : {187, 195, 199}) EXPECT_FALSE(gCastleCommandWindow.bButtonAdded(id));
}

TEST_F(CastleCommandTest, MoreThanSevenCommandersShowTheScrollBarWithTheFirstRowClamped) {
  vAddPersons(*castleA, 5);  // 7 with the lord and the captain
  vOpenOn(*castleA);
  EXPECT_EQ(gCastleCommandWindow.iCommanderCount(), 7);
  EXPECT_FALSE(gCastleCommandWindow.bScrollShown());
  gCastleCommandWindow.vClose();

  vAddPersons(*castleA, 2);
  gCastleCommandWindow.vSetFirstRow(6);
  vOpenOn(*castleA);
  EXPECT_EQ(gCastleCommandWindow.iCommanderCount(), 9);
  ASSERT_TRUE(gCastleCommandWindow.bScrollShown());
  EXPECT_LE(gCastleCommandWindow.iFirstRow(), 2);
  EXPECT_EQ(gCastleCommandWindow.rScroll().extent.y, 9);
  EXPECT_EQ(gCastleCommandWindow.rScroll().visible.y, 7);
  EXPECT_EQ(gCastleCommandWindow.rScroll().position.y, gCastleCommandWindow.iFirstRow());
  // The bar's down arrow moves the rows by one.
  const int32_t first = gCastleCommandWindow.iFirstRow();
  gCastleCommandWindow.vSetFirstRow(0);
  gCastleCommandWindow.vOpen();
  ASSERT_EQ(gCastleCommandWindow.iFirstRow(), 0);
  // The arrows are parts of the bar, placed in the window's coordinates.
  const MRect arrow = gCastleCommandWindow.rScroll().downArrow.rect;
  const MPoint arrowCentre = pInWindow(arrow.x + arrow.w / 2, arrow.y + arrow.h / 2);
  vPlay([this, arrowCentre] { vQueueClickAt(arrowCentre); });
  vPlay([] { gModalDone = 1; });
  iRunModal();
  gModalDone = 0;
  EXPECT_EQ(gCastleCommandWindow.iFirstRow(), 1);
  EXPECT_EQ(gCastleCommandWindow.rScroll().position.y, 1);
  gCastleCommandWindow.vSetFirstRow(first);
  // A row below the list reads no commander.
  EXPECT_EQ(gCastleCommandWindow.iRowAt(MPoint(260, 28 + 40 * 6 + 4)), gCastleCommandWindow.iFirstRow() + 6);
  gCastleCommandWindow.vClose();
  MCastle& few = rCastleOnMap(4, houseA, MPoint(60, 30));
  world->finish();
  vAddPersons(few, 2);
  vOpenOn(few);
  EXPECT_EQ(gCastleCommandWindow.iRowAt(MPoint(260, 28 + 40 * 2 + 4)), -1);
  EXPECT_EQ(gCastleCommandWindow.iRowAt(MPoint(260, 28 + 40 * 1 + 4)), 1);
}

TEST_F(CastleCommandTest, EachRefusalShowsItsWarning) {
  const auto message = [](uint16_t n, MCastle* castle) {
    const MMessageCastle castles[6] = {MMessageCastle(castle)};
    return sUtf8(sMessageText(n, nullptr, castles, nullptr, nullptr, nullptr));
  };
  const std::string name = sUtf8(captain->sFullName());
  struct Case {
    const char* what;
    int32_t part;
    std::function<void()> arrange;
    std::string text;
  };
  std::vector<Case> cases = {
      {"acted", PART_BUILDING, [&] { captain->bSetActed(); }, name + "はすでに行動済みです"},
      {"in training", PART_BUILDING, [&] { captain->bSetActed(); captain->bSetTraining(); },
       name + "は" + sUtf8(castleA->sTrainingName()) + "の修行中です"},
      {"no merchant", PART_BUY, [&] { castleA->vSetMerchantKind(0); }, message(22013, castleA)},
      {"court enemy", PART_SELL, [&] { castleA->vSetMerchantKind(2); houseA->bMarkCourtEnemy(); }, message(22018, castleA)},
      {"no gold to buy", PART_BUY, [&] { castleA->vSetMerchantKind(2); castleA->iSetGold(0); }, message(22014, castleA)},
      {"gold full", PART_SELL, [&] { castleA->vSetMerchantKind(2); castleA->iSetGold(castleA->iGoldMax()); },
       message(22017, castleA)},
      {"no ronin", PART_RECRUIT, [] {}, message(22001, castleA)},
      {"no soldiers", PART_ARMY, [&] { castleA->iSetSoldiers(0); }, "兵士がいません"},
      // Last, since the besiegers stay on the map: no merchant comes through a ring
      // of enemy armies, even with gold to spend.
      {"surrounded", PART_BUY,
       [&] {
         castleA->vSetMerchantKind(2);
         for (int32_t dir = 0; dir < 4; ++dir) {
           MPoint cell(20, 20);
           if (bStepCell(cell, dir)) rUnit(UNIT_ARMY, *castleB, cell);
         }
         ASSERT_TRUE(castleA->bIsSurrounded());
       },
       message(22015, castleA)},
  };
  vOpenOn(*castleA);
  for (const Case& c : cases) {
    captain->bClearActed();
    captain->bClearTraining();
    houseA->bUnmarkCourtEnemy();
    castleA->iSetGold(3000);
    castleA->iSetSoldiers(5000);
    c.arrange();
    shownTexts.clear();
    vPlayAnswer(true);
    EXPECT_FALSE(gCastleCommandWindow.bCommanderCanDeploy(c.part, MCommanderHandle(*captain))) << c.what;
    EXPECT_TRUE(bScriptDone()) << c.what;
    ASSERT_EQ(shownTexts.size(), 1u) << c.what;
    EXPECT_EQ(shownTexts[0], c.text) << c.what;
  }
  // A sound commander may go.
  captain->bClearActed();
  captain->bClearTraining();
  castleA->iSetSoldiers(5000);
  EXPECT_TRUE(gCastleCommandWindow.bCommanderCanDeploy(PART_ARMY, MCommanderHandle(*captain)));

  // The daimyo's own castle is not delegated.
  ASSERT_TRUE(castleA->bIsCapital());
  shownTexts.clear();
  vPlayClick(gCastleCommandWindow, CASTLECMD_DELEGATION);
  vPlayAnswer(true);
  vPlay([] { gModalDone = 1; });
  iRunModal();
  gModalDone = 0;
  ASSERT_EQ(shownTexts.size(), 1u);
  EXPECT_EQ(shownTexts[0], "大名の居城は委任できません");
}

TEST_F(CastleCommandTest, AnArmyNeedsAFreeNeighbourWhileAnEnvoyMayStartFromAnOccupiedOne) {
  // Two neighbours under water, two under units.
  const MPoint home(20, 20);
  std::vector<MPoint> around;
  for (int32_t dir = 0; dir < 4; ++dir) {
    MPoint cell = home;
    ASSERT_TRUE(bStepCell(cell, dir));
    around.push_back(cell);
  }
  gHexMap.iSetTerrain(around[0], TERRAIN_SEA);
  gHexMap.iSetTerrain(around[1], TERRAIN_SEA);
  rUnit(UNIT_ARMY, *castleB, around[2]);
  rUnit(UNIT_ARMY, *castleB, around[3]);
  gCastleCommandWindow.vSetCastle(MCastleHandle(*castleA));
  const std::vector<uint8_t> before = vWorldBytes();
  shownTexts.clear();
  vPlayAnswer(true);
  EXPECT_FALSE(gCastleCommandWindow.bPlaceUnit(MCommanderHandle(*captain), PART_ARMY));
  ASSERT_EQ(shownTexts.size(), 1u);
  EXPECT_EQ(shownTexts[0], "ユニットを配置できません");
  const int16_t want[4] = {SLOT_UNSUITABLE, SLOT_UNSUITABLE, SLOT_OCCUPIED, SLOT_OCCUPIED};
  for (int32_t dir = 0; dir < 4; ++dir) EXPECT_EQ(gCastleCommandWindow.iSlot(dir), want[dir]) << dir;
  EXPECT_EQ(vWorldBytes(), before);
  EXPECT_FALSE(captain->bHasUnit());

  // The pick on the map: an envoy may set out from an occupied neighbour, an army
  // may not.
  for (int32_t part : {PART_ENVOY, PART_ARMY}) {
    vPlay([this, &around] {
      gMapWindow.pointerCell = around[2];
      sh().queueClick(400, 300);
    });
    const bool picked = gCastleCommandWindow.bChoosePlacementCell(part);
    EXPECT_TRUE(bScriptDone()) << part;
    EXPECT_EQ(picked, part == PART_ENVOY) << part;
    if (picked) {
      EXPECT_EQ(gCastleCommandWindow.pPlacementCell(), around[2]);
    }
    // The marks are gone again.
    for (const MPoint& cell : around) EXPECT_EQ(gHexMap.iTestFlags(cell, CELL_IN_REACH), 0) << part;
  }
  EXPECT_FALSE(captain->bHasUnit());
}

TEST_F(CastleCommandTest, ACancelledFormationOrAFailedPickGivesBackWhatWasTaken) {
  houseA->iSetIroncladsMax(7);
  houseA->iSetIronclads(1);
  gCastleCommandWindow.vSetCastle(MCastleHandle(*castleA));
  const std::vector<uint8_t> before = vWorldBytes();

  // Cancelled: the formation window took nothing yet.
  vPlayClick(gArmyFormWindow, ARMYFORM_FILL);
  vPlayClick(gArmyFormWindow, WINDOW_COMMAND_CANCEL);
  EXPECT_FALSE(gCastleCommandWindow.bPlaceUnit(MCommanderHandle(*captain), PART_ARMY));
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(vWorldBytes(), before);

  // Confirmed, then the pick on the map fails: the soldiers, provisions, cannon and
  // ironclads the formation took come back, and no unit record is in use.
  int32_t soldiersDuringPick = -1;
  vPlayClick(gArmyFormWindow, ARMYFORM_FILL);
  vPlayClick(gArmyFormWindow, WINDOW_COMMAND_OK);
  vPlay([this, &soldiersDuringPick] {
    soldiersDuringPick = castleA->iSoldiers();
    // A cell that is not a neighbour ends the pick with nothing.
    gMapWindow.pointerCell = MPoint(30, 30);
    sh().queueClick(400, 300);
  });
  EXPECT_FALSE(gCastleCommandWindow.bPlaceUnit(MCommanderHandle(*captain), PART_ARMY));
  EXPECT_TRUE(bScriptDone());
  EXPECT_GE(soldiersDuringPick, 0);
  EXPECT_LT(soldiersDuringPick, 5000) << "the formation took its soldiers before the pick";
  EXPECT_EQ(castleA->iSoldiers(), 5000);
  EXPECT_EQ(vWorldBytes(), before);
  EXPECT_FALSE(captain->bHasUnit());
}

TEST_F(CastleCommandTest, TheHiddenSpotGivesAMerchantOnlyWithAValidMarker) {
  castleA->vSetMerchantKind(0);
  vOpenOn(*castleA);
  ASSERT_TRUE(gCastleCommandWindow.bShown());
  struct Case {
    bool marker;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    ASSERT_TRUE(bWriteCompletionMarker(c.marker));
    ASSERT_EQ(bReadCompletionMarker(), c.marker);
    vPlay([this] { vQueueClickAt(pInWindow(381, 269)); });
    vPlay([] { gModalDone = 1; });
    iRunModal();
    gModalDone = 0;
    const int32_t kind = castleA->iMerchantKind();
    if (c.marker) {
      EXPECT_GE(kind, 4);
      EXPECT_LE(kind, 8);
    } else {
      EXPECT_EQ(kind, 0);
    }
  }
}

TEST_F(CastleCommandTest, ARowDroppedOnItselfShowsItsPersonAndOnAPartItRunsItsTest) {
  castleA->iSetSoldiers(0);
  vOpenOn(*castleA);
  const MPoint row = pInWindow(256 + 40, 28 + 40 + 10);  // the second row: the captain
  ASSERT_EQ(gCastleCommandWindow.pCommanderAt(1), MCommanderHandle(*captain));
  // Dropped on its own row: no refusal, no unit.
  shownTexts.clear();
  vPlay([this, row] { vQueueHeldClick(row, 60); });
  vPlay([] { gModalDone = 1; });
  iRunModal();
  gModalDone = 0;
  EXPECT_TRUE(shownTexts.empty());
  EXPECT_FALSE(captain->bHasUnit());
  EXPECT_TRUE(gCastleCommandWindow.bShown());
  EXPECT_TRUE(gCommanderInfoWindow.bShown()) << "the row's person is shown";
  EXPECT_EQ(gCommanderInfoWindow.pCommander(), MCommanderHandle(*captain));
  gCommanderInfoWindow.vClose();
  // Dropped on the army part of a castle without soldiers: the refusal.
  const MPoint army = pInWindow(368 + 16, 44 + 16);
  vPlay([this, row, army] {
    sh().queueMouseDown(row.x, row.y);
    sh().queueMouseMove(army.x, army.y);
    sh().queueMouseUp(army.x, army.y);
  });
  vPlayAnswer(true);
  vPlay([] { gModalDone = 1; });
  iRunModal();
  gModalDone = 0;
  ASSERT_EQ(shownTexts.size(), 1u);
  EXPECT_EQ(shownTexts[0], "兵士がいません");
}

TEST_F(CastleCommandTest, HoverHelpNamesThePartTheMerchantAndNothingElsewhere) {
  struct Case {
    const char* what;
    int32_t merchant;
    MPoint at;  // in the window
    int32_t entry;  // -1: no tip
  };
  std::vector<Case> cases;
  const MPoint corners[11] = {{368, 44}, {368, 124}, {416, 44}, {368, 84}, {368, 164}, {416, 124},
                              {416, 84}, {416, 164}, {360, 220}, {392, 220}, {424, 220}};
  for (int32_t part = 0; part < 11; ++part) {
    cases.push_back({"part", 0, MPoint(corners[part].x + 16, corners[part].y + 16), part});
  }
  cases.push_back({"a cannon merchant", 2, MPoint(380 + 12, 268 + 12), 15});
  cases.push_back({"a black market", 4, MPoint(380 + 12, 268 + 12), 17});
  // A foreign merchant speaks only in his three ports; this castle is none of them.
  cases.push_back({"a foreign merchant elsewhere", 1, MPoint(380 + 12, 268 + 12), -1});
  cases.push_back({"no merchant at the spot", 0, MPoint(380 + 12, 268 + 12), -1});
  cases.push_back({"no ronin at the spot", 2, MPoint(428 + 12, 268 + 12), -1});
  cases.push_back({"the commanders' rows", 2, MPoint(256 + 40, 28 + 10), -1});

  vOpenOn(*castleA);
  for (const Case& c : cases) {
    castleA->vSetMerchantKind(c.merchant);
    gHoverTip.vHide();
    std::string shown = "(none)";
    const MPoint at = pInWindow(c.at.x, c.at.y);
    vPlay([this, at] { sh().queueMouseMove(at.x, at.y); });
    vPlay([&shown] {
      if (gHoverTip.bShown()) shown = gHoverTip.sText();
    });
    vPlay([] { gModalDone = 1; });
    iRunModal();
    gModalDone = 0;
    const std::string want = c.entry < 0 ? std::string("(none)") : std::string(sHelpTipText(c.entry));
    EXPECT_EQ(shown, want) << c.what << " " << c.entry;
  }
}

TEST_F(CastleCommandTest, NextCastleWrapsAndACastleOutOfTheChainStays) {
  MCastle& second = rCastleOnMap(3, houseA, MPoint(60, 20));
  world->finish();
  vOpenOn(*castleA);
  gCastleCommandWindow.vNextCastle(true);
  const MCastleHandle afterForward = gCastleCommandWindow.pCastle();
  EXPECT_NE(afterForward, MCastleHandle(*castleA));
  gCastleCommandWindow.vNextCastle(true);
  EXPECT_EQ(gCastleCommandWindow.pCastle(), MCastleHandle(*castleA)) << "wraps";
  gCastleCommandWindow.vNextCastle(false);
  EXPECT_EQ(gCastleCommandWindow.pCastle(), afterForward);

  // The shown castle leaves its owner's chain: the window stays on it.
  const MCastleHandle shown = gCastleCommandWindow.pCastle();
  houseA->pCastleChain()->pRemove(shown);
  for (bool forward : {true, false}) {
    gCastleCommandWindow.vNextCastle(forward);
    EXPECT_EQ(gCastleCommandWindow.pCastle(), shown);
    EXPECT_TRUE(gCastleCommandWindow.bShown());
  }
  (void)second;
}

// A unit's orders close the window busy; once they are over the map's idle step opens
// it again on its castle (mend: the busy mark used to outlive the orders, and the
// map then ignored every castle click for the rest of the turn).
TEST_F(CastleCommandTest, AUnitsOrdersKeepTheWindowBusyOnlyWhileTheyLast) {
  vOpenOn(*castleA);
  ASSERT_TRUE(gCastleCommandWindow.bShown());
  MUnit& unit = rUnit(UNIT_ARMY, *castleA, MPoint(22, 22));
  gMapWindow.vShowPath(MUnitHandle(unit));
  EXPECT_FALSE(gCastleCommandWindow.bShown());
  EXPECT_TRUE(gCastleCommandWindow.bBusy());
  gMapWindow.vOpenMainMenu();
  EXPECT_FALSE(gCastleCommandWindow.bShown()) << "not while the reach is shown";
  gMapWindow.vResetSelection();
  EXPECT_FALSE(gCastleCommandWindow.bBusy());
  gMapWindow.vOpenMainMenu();
  EXPECT_TRUE(gCastleCommandWindow.bShown());
  EXPECT_EQ(gCastleCommandWindow.pCastle(), MCastleHandle(*castleA));

  // A deployment that ends without a unit leaves the window free as well.
  vPlayClick(gArmyFormWindow, WINDOW_COMMAND_CANCEL);
  gCastleCommandWindow.vCommanderCommand(MCommanderHandle(*captain), PART_ARMY);
  EXPECT_TRUE(bScriptDone());
  EXPECT_FALSE(gCastleCommandWindow.bShown());
  EXPECT_FALSE(gCastleCommandWindow.bBusy());
  EXPECT_FALSE(captain->bHasUnit());
}

}  // namespace
}  // namespace zmtest
