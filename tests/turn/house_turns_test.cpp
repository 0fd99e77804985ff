// The cycle of house turns: every house in use takes its turn in a fresh order,
// the computer's turn with its plan of the month, the player's turn that ends with
// its delegated castles, the rebels after the last house, and the merchant notice.

#include "turn/house_turns.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "turn/house_evaluation.h"
#include "map/hex_map.h"
#include "platform/util.h"
#include "ui/avmgr.h"
#include "world/game_state.h"
#include "units/unit.h"
#include "windows/castle_command_window.h"
#include "world/world.h"
#include "app/main_window.h"
#include "platform/input.h"
#include "tests/support/game_test.h"
#include "tests/support/screen_log.h"
#include "tests/support/test_screen.h"
#include "ui/message_box.h"
#include "ui/window.h"
#include "world/menu_bar.h"
#include "tests/support/world_builder.h"

namespace {

using zmtest::sj;

// A seed under which the one-in-three draw of the computer turn's reward gives.
constexpr uint32_t kRewardingSeed = 3;

class HouseTurns : public zmtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The computer's choices draw from the game's generator: every test starts
    // from the same seed.
    vResetRandomForTest();
    world.calendar(1560, 4).unitRecords();
    for (int32_t n = 1; n <= 3; ++n) {
      MCommander& head = world.person(n, "家", std::to_string(n).c_str(), STATUS_DAIMYO);
      houses[n] = &world.house(n, head);
      castles[n] = &world.castle(n, "城", houses[n], MPoint(20 + 10 * n, 40));
      world.stay(head, *castles[n]);
    }
    gWorld.state = STATE_HOUSE_TURNS;
  }
  void TearDown() override {
    GameTest::TearDown();
  }

  // The player's turn of the house, which the player ends as he would: the watch
  // command from the menu bar of the main window, and yes to its question.
  void vPlayTurnEndedByWatch(MHouse& house) {
    zmtest::TestScreen screen(sh());
    ASSERT_TRUE(screen.bReady());
    gWindowProc = iMainWindowProc;
    vLoadMainMenu(kMapMenuResource);
    zmtest::ScreenLog seen(sh());
    seen.answers = {true};
    bool asked = false;
    seen.alsoWatch = [&] {
      if (asked || gWorld.state != STATE_HOUSE_TURNS || gMessageBox.bShown()) return;
      asked = true;
      if (!sh().clickMenuItem(110)) gWorld.iSetState(STATE_PHASE_ENDS);  // no menu: the test's own way out
    };
    gModalTestControl.pumpLimit = 3000;
    MHouseTurn::vPlayerTurn(house);
    EXPECT_EQ(gWorld.state, STATE_PHASE_ENDS);
    ASSERT_EQ(seen.questions.size(), 1u) << "the watch command asked: " << seen.sAll();
    EXPECT_EQ(seen.questions[0], "静観してもよろしいですか？");
  }

  // Castle 1 borders castles 2 and 3 by the neighbour table, which do not border
  // each other: house 1 has two neighbours to choose from, houses 2 and 3 only
  // house 1.
  MHouseHandle pTarget(int32_t n) const { return houses.at(n)->pTargetHouse(); }
  bool bTargetIsANeighbourOfHouse1() const {
    return pTarget(1).pGet() == houses.at(2) || pTarget(1).pGet() == houses.at(3);
  }

  zmtest::WorldBuilder world;
  std::map<int32_t, MHouse*> houses;
  std::map<int32_t, MCastle*> castles;
};

TEST_F(HouseTurns, EveryComputerHouseTakesOneTurnThenTheRebelsMoveAndTheCalendarIsNext) {
  MCommander& leader = world.person(10, "家臣", "甲");
  MCommander& rebel = world.person(11, "一揆", "衆", STATUS_PEASANT);
  leader.pSetCastle(*castles[2]);
  rebel.pSetCastle(*castles[3]);
  MUnit& army = world.unit(1, leader, castles[2], UNIT_ARMY, MPoint(35, 44));
  // A rising's army belongs to no castle.
  MUnit& rising = world.unit(2, rebel, nullptr, UNIT_ARMY, MPoint(45, 44));
  rising.iSetSectionTroopType(0, TROOP_FOOT);
  rising.iSetSectionSoldiers(0, 300);
  gHexMap.iSetFeature(MPoint(45, 44), FEATURE_VILLAGE);
  world.finish();
  gWorld.state = STATE_HOUSE_TURNS;

  vRunHouseTurns();

  EXPECT_EQ(gWorld.state, STATE_CALENDAR);
  EXPECT_TRUE(gWorld.currentHouse.bIsNone());
  EXPECT_EQ(gWorld.turnOrder.iCount(), 3);
  // Every house chose its target in its turn.
  EXPECT_TRUE(bTargetIsANeighbourOfHouse1());
  EXPECT_EQ(pTarget(2).pGet(), houses[1]);
  EXPECT_EQ(pTarget(3).pGet(), houses[1]);
  // The house's own unit acts in its house's turn; the rising's army acts once,
  // after every house, recruiting on its village.
  EXPECT_TRUE(army.bLeaderHasActed());
  EXPECT_TRUE(rising.bLeaderHasActed());
  EXPECT_EQ(rising.iSoldiersOfTypes(0xF), 500);
  EXPECT_EQ(gHouseEvaluation.iRecordCount(), 0) << "the evaluation is emptied after each turn";
}

// The turn plays the house's music, chooses the target, turns every castle toward
// it and ends by giving a spare court rank of the head to a wavering retainer.
TEST_F(HouseTurns, AComputerTurnChoosesItsTargetFacesItAndRewardsAWaveringRetainer) {
  world.courtRankTable();
  MCommander& head = *houses[2]->pHead();
  MCommander& wavering = world.person(20, "家", "臣");
  wavering.iSetRank(1);
  wavering.iSetLoyalty(50);
  world.stay(wavering, *castles[2]);
  for (const int32_t rank : {100, 150, 200}) gWorld.pCourtRank(rank)->pSetHolder(head);
  // Castle 2's other neighbour is the house's own: its only front is house 1's castle.
  world.castle(4, "支城", houses[2], MPoint(60, 50));
  world.region(castles[2]->pPosition(), 4);
  vResetAvMgrForTest();
  gWorld.turnOrder.pSetAt(0, *houses[2]);
  gRandomSeed = kRewardingSeed;
  gWorld.currentHouse = *houses[2];

  MHouseTurn::vComputerTurn(*houses[2]);

  EXPECT_EQ(gAvMgr.currentMusic, 5) << "the first house of the first month plays its region's music";
  EXPECT_EQ(pTarget(2).pGet(), houses[1]);
  ASSERT_FALSE(castles[2]->pFrontCastle().bIsNone());
  EXPECT_EQ(castles[2]->pFrontCastle()->pOwner().pGet(), houses[1]);
  EXPECT_EQ(wavering.iCourtRanksHeld(), 1);
  EXPECT_EQ(gCourtRanks[199].pHolder().pGet(), &wavering) << "the head's lowest rank";
}

TEST_F(HouseTurns, AMuchStrongerHouseThreatensTheTargetItChooses) {
  castles[1]->iSetSoldiers(9000);
  castles[2]->iSetSoldiers(1000);
  castles[3]->iSetSoldiers(1000);
  houses[1]->bMarkPlansReliefRequest();
  gWorld.currentHouse = *houses[1];
  MHouseTurn::vComputerTurn(*houses[1]);
  EXPECT_TRUE(bTargetIsANeighbourOfHouse1());
  EXPECT_TRUE(houses[1]->bPlansThreat());
  EXPECT_FALSE(houses[1]->bPlansReliefRequest()) << "the old plan goes";
}

// A target kept from an earlier month is no new choice: the month's plan stands,
// however strong the house has grown.
TEST_F(HouseTurns, AHouseThatKeepsItsTargetKeepsItsPlan) {
  houses[1]->pSetTargetHouse(*houses[2]);
  castles[1]->iSetSoldiers(9000);
  castles[2]->iSetSoldiers(1000);
  houses[1]->bMarkPlansReliefRequest();
  gWorld.currentHouse = *houses[1];
  MHouseTurn::vComputerTurn(*houses[1]);
  EXPECT_EQ(pTarget(1).pGet(), houses[2]);
  EXPECT_TRUE(houses[1]->bPlansReliefRequest());
  EXPECT_FALSE(houses[1]->bPlansThreat());
}

// With only allies for neighbours, the house turns on one of them.
TEST_F(HouseTurns, AnAllyAsTargetGetsAnEnvoyToEndTheAllianceAndNoOtherPlan) {
  world.ally(*houses[1], *houses[2]).ally(*houses[1], *houses[3]);
  castles[1]->iSetSoldiers(9000);
  castles[2]->iSetSoldiers(1000);
  castles[3]->iSetSoldiers(1000);
  MCommander& envoy = world.person(12, "使者", "乙");
  envoy.bSetDiplomacySkill();
  world.stay(envoy, *castles[1]);
  world.finish();
  gWorld.currentHouse = *houses[1];
  MHouseTurn::vComputerTurn(*houses[1]);
  ASSERT_TRUE(bTargetIsANeighbourOfHouse1());
  EXPECT_FALSE(houses[1]->bPlansThreat());
  ASSERT_TRUE(envoy.pUnit()->bIsValid());
  EXPECT_TRUE(envoy.pUnit()->bMissionBreakAlliance());
  EXPECT_EQ(envoy.pUnit()->iTargetId(), pTarget(1)->iNumber());
}

TEST_F(HouseTurns, APlayerHouseWithoutCapitalSkipsItsTurn) {
  houses[1]->bMarkPlayer();
  gWorld.vSetPlayerSlot(0, *houses[1]);
  houses[1]->pHead()->pSetCastle(MCastleHandle());
  gWorld.state = STATE_HOUSE_TURNS;
  MHouseTurn::vPlayerTurn(*houses[1]);
  EXPECT_EQ(gWorld.state, STATE_HOUSE_TURNS) << "no command phase";
  EXPECT_TRUE(pTarget(1).bIsNone()) << "no target chosen";
}

TEST_F(HouseTurns, AfterThePlayersPhaseOnlyTheDelegatedCastlesAct) {
  MCastle& second = world.castle(9, "砦", houses[1], MPoint(60, 60));
  second.bMarkDelegated();
  // The capital marked delegated takes its castle turn, which removes the mark.
  castles[1]->bMarkDelegated();
  houses[1]->bMarkPlayer();
  gWorld.vSetPlayerSlot(0, *houses[1]);
  gWorld.currentHouse = *houses[1];
  gWorld.state = STATE_CALENDAR;
  gGameState.iSetMainTheme(0, 11);
  vResetAvMgrForTest();
  vPlayTurnEndedByWatch(*houses[1]);
  EXPECT_TRUE(bTargetIsANeighbourOfHouse1()) << "the target is chosen after the phase";
  EXPECT_FALSE(castles[1]->bDelegated()) << "the capital's castle turn ran";
  EXPECT_TRUE(second.bDelegated());
}

// A player's turn that follows the calendar shows his capital in the castle command
// window, which, while it is missing, only keeps it.
TEST_F(HouseTurns, APlayersTurnAfterTheCalendarGivesTheCastleCommandWindowHisCapital) {
  houses[1]->bMarkPlayer();
  gWorld.vSetPlayerSlot(0, *houses[1]);
  gWorld.currentHouse = *houses[1];
  gWorld.previousState = STATE_CALENDAR;
  vPlayTurnEndedByWatch(*houses[1]);
  EXPECT_EQ(gCastleCommandWindow.pCastle().pGet(), castles[1]);
  EXPECT_FALSE(gCastleCommandWindow.bShown());
}

TEST_F(HouseTurns, AResumedCycleWhoseHouseLeftTheOrderStartsAtTheFirst) {
  gWorld.turnOrder.iSelect(OWNER_ANY, MHouseHandle(), -1);
  gWorld.currentHouse = gHouses[40];  // never in the order
  gWorld.state = STATE_HOUSE_TURNS;
  vRunHouseTurns();
  // Every house had its turn.
  EXPECT_TRUE(bTargetIsANeighbourOfHouse1());
  EXPECT_EQ(pTarget(2).pGet(), houses[1]);
  EXPECT_EQ(pTarget(3).pGet(), houses[1]);
  EXPECT_EQ(gWorld.state, STATE_CALENDAR);
}

TEST_F(HouseTurns, TheMerchantNoticeBreaksTheLineAfterTheSixthCastle) {
  MCommander& head = world.person(50, "大", "名", STATUS_DAIMYO);
  MHouse& trader = world.house(10, head);
  const char* names[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚"};
  for (int32_t i = 0; i < 7; ++i) {
    MCastle& c = world.castle(30 + i, names[i], &trader, MPoint(10 + i, 10));
    c.vSetMerchantKind(MERCHANT_RESIDENT);
  }
  // A merchant city is never listed.
  world.castle(25, "堺", &trader, MPoint(5, 5)).vSetMerchantKind(MERCHANT_RESIDENT);
  const std::string expected = sj("甲城・乙城・丙城・丁城・戊城・己城・\n庚城に、商人が来ているようです");
  EXPECT_EQ(sMerchantNoticeText(trader), expected);
}

TEST_F(HouseTurns, AShortMerchantNoticeEndsWithTheLineBreakAfterFourNames) {
  const char* names[] = {"甲", "乙", "丙", "丁"};
  MCommander& head = world.person(50, "大", "名", STATUS_DAIMYO);
  MHouse& trader = world.house(10, head);
  EXPECT_EQ(sMerchantNoticeText(trader), "");
  for (int32_t i = 0; i < 4; ++i) {
    world.castle(30 + i, names[i], &trader, MPoint(10 + i, 10)).vSetMerchantKind(MERCHANT_TEA);
  }
  EXPECT_EQ(sMerchantNoticeText(trader), sj("甲城・乙城・丙城・丁城に\n商人が来ているようです"));
}

}  // namespace
