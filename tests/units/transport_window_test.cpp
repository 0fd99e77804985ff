// The transport window: which ends it opens for, goods moved by held step buttons
// whose step grows to 10000 without a row's total or either end's capacity ever
// being broken, the questions on OK, what OK and cancel write back, and the window
// as it stands on the screen.

#include <gtest/gtest.h>

#include "people/castle.h"
#include "tests/units/unit_window_fixture.h"
#include "ui/amount_dialog.h"
#include "units/transport_window.h"
#include "units/unit_types.h"

namespace zmtest {
namespace {

// Each test gets a created window and a transport at home in castle A. Input is queued first and
// plays while the window runs, so the steps of a test are written before the call that opens it.
class TransportTest : public UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    gTransportWindow.vCreate();
    transport = &rUnit(UNIT_TRANSPORT, *castleA, MPoint(21, 20));
  }
  void TearDown() override {
    // The window's state is reset before it is destroyed, and both happen before the base fixture
    // is torn down.
    vResetTransportWindowForTest();
    gTransportWindow.vDestroy();
    UnitWindowTest::TearDown();
  }
  // With all six goods at zero, a test sets just the ones it is about and no other row can move
  // anything or raise a question.
  void vEmptyCastle(MCastle& c) {
    c.iSetGold(0);
    c.iSetFood(0);
    c.iSetHorses(0);
    c.iSetGuns(0);
    c.iSetSoldiers(0);
    c.iSetCannon(0);
  }
  void vHold(int32_t id, uint32_t ms) {
    // The button is looked up when the step plays, not when it is queued, since the window is not
    // open yet at that moment.
    vPlay([this, id, ms] { vQueueHeldClick(pControlCentre(gTransportWindow, id), ms); });
  }
  MUnit* transport = nullptr;
};

// With nothing at either end there is nothing to move, so the player gets a message and the window
// does not open.
TEST_F(TransportTest, AnEmptyTransportAtAnEmptyCastleIsRefused) {
  vEmptyCastle(*castleA);
  vPlayAnswer(true);
  EXPECT_EQ(iRunTransportBetween(*transport, MCastleHandle(*castleA)), 0);
  ASSERT_EQ(shownTexts.size(), 1u);
  EXPECT_EQ(shownTexts[0], "補給作業ができません");
  EXPECT_FALSE(gTransportWindow.bShown());
}

TEST_F(TransportTest, ANewSpyFromACastleWithoutMoneyIsRefused) {
  vEmptyCastle(*castleA);
  // Food alone does not help: a spy takes money, so a castle with 500 food and no gold is still
  // refused.
  castleA->iSetFood(500);
  MArmyFormation block;
  block.vClear();
  gTransportWindow.vReset();
  gTransportWindow.vSetFirstCastle(MCastleHandle(*castleA));
  // The spy does not exist yet, so the second end is a formation block and not a unit.
  gTransportWindow.vSetSecondBlock(UNIT_SPY, &block);
  vPlayAnswer(true);
  EXPECT_EQ(gTransportWindow.iRun(), 0);
  EXPECT_EQ(gModalResult, 0);
  ASSERT_EQ(shownTexts.size(), 1u);
  EXPECT_EQ(shownTexts[0], "金がありません");
  // With money the spy's money row is the only one that opens.
  castleA->iSetGold(300);
  gTransportWindow.vSetFirstCastle(MCastleHandle(*castleA));
  // The range of the money row is what the castle can give, 300, while provisions stay at 0
  // despite the 500 food.
  EXPECT_EQ(gTransportWindow.iRange(1, GOODS_MONEY), 300);
  EXPECT_EQ(gTransportWindow.iRange(1, GOODS_PROVISIONS), 0);
  // No input was queued for this run, so the test closes the window itself.
  EXPECT_EQ(gTransportWindow.iRun(), 1);
  gTransportWindow.vClose();
}

// Each step of a held button: what moves is the step, cut to what the giving end
// holds and what the taking end can still store.
TEST_F(TransportTest, EveryRepeatStepKeepsTheTotalAndBothCapacities) {
  struct Case {
    // The step grows tenfold with every 20 repeats: 1 at first, 10 from 20, 100 from 40, 1000 from
    // 60 and 10000 from 80.
    int32_t repeats, step;
  } cases[] = {{0, 1}, {20, 10}, {40, 100}, {60, 1000}, {80, 10000}};
  vEmptyCastle(*castleA);
  castleA->iSetGoldMax(25000);
  // The castle has room for just 1000 more. The first round moves 1, 10 and 100, then 889 where
  // the step asks for 1000, then nothing, as the castle is full at 25000.
  castleA->iSetGold(24000);
  transport->iSetGoods(GOODS_MONEY, 26000);
  gTransportWindow.vReset();
  gTransportWindow.vSetFirstUnit(MUnitHandle(*transport));
  gTransportWindow.vSetSecondCastle(MCastleHandle(*castleA));
  const int32_t total = 50000;
  // On the way back the castle runs dry instead: two rounds of 11111 leave 2778, the next takes
  // 1111 and then the last 1667, and the fourth moves nothing.
  for (int32_t direction = 0; direction < 2; ++direction) {
    // Plus of the second end moves from the first; plus of the first moves back.
    const int32_t group = direction == 0 ? 3 : 1;
    const int32_t id = (direction == 0 ? kTransportSecondPlus : kTransportFirstPlus) + GOODS_MONEY;
    for (int32_t round = 0; round < 4; ++round) {
      for (const Case& c : cases) {
        const int32_t giver = direction == 0 ? 0 : 1;
        const int32_t before = gTransportWindow.iAmount(giver, GOODS_MONEY);
        const int32_t room =
            gTransportWindow.iRange(1 - giver, GOODS_MONEY) - gTransportWindow.iAmount(1 - giver, GOODS_MONEY);
        // The repeat count is set by hand and the command sent directly, so each step size is
        // tested without holding a button for seconds.
        gTransportWindow.stepButtons[group][GOODS_MONEY].repeatCount = c.repeats;
        MEvent event;
        event.type = EVENT_LEFT_CLICK;
        event.code = id;
        gTransportWindow.iOnCommand(event);
        const int32_t moved = before - gTransportWindow.iAmount(giver, GOODS_MONEY);
        // The step, what the giver holds and the room at the taker each limit the move; the
        // smallest wins.
        EXPECT_EQ(moved, std::min({c.step, before, room})) << c.step;
        EXPECT_EQ(gTransportWindow.iAmount(0, GOODS_MONEY) + gTransportWindow.iAmount(1, GOODS_MONEY), total);
        EXPECT_LE(gTransportWindow.iAmount(1, GOODS_MONEY), 25000) << "the castle's capacity";
        EXPECT_LE(gTransportWindow.iAmount(0, GOODS_MONEY), 50000) << "the transport's capacity";
        EXPECT_GE(gTransportWindow.iAmount(0, GOODS_MONEY), 0);
        EXPECT_GE(gTransportWindow.iAmount(1, GOODS_MONEY), 0);
      }
    }
  }
  EXPECT_EQ(iRepeatStep(80), 10000);
}

TEST_F(TransportTest, HoldingAButtonLoadsTheStockedCastlesGoodsUpToWhatItHolds) {
  vEmptyCastle(*castleA);
  castleA->iSetGold(23456);
  castleA->iSetFood(3456);
  // The values start at -1, which no amount can be, so a script step that did not run would show.
  int32_t held = -1;
  int32_t left = -1;
  int32_t food = -1;
  // The first end's plus takes from the castle; held for 6 s the steps reach 10000.
  vHold(kTransportFirstPlus + GOODS_MONEY, 6000);
  vHold(kTransportFirstPlus + GOODS_PROVISIONS, 6000);
  // Queued between the holds and OK, so it reads the window's own amounts before they are written
  // back.
  vPlay([&] {
    held = gTransportWindow.iAmount(0, GOODS_MONEY);
    left = gTransportWindow.iAmount(1, GOODS_MONEY);
    food = gTransportWindow.iAmount(0, GOODS_PROVISIONS);
  });
  vPlayClick(gTransportWindow, WINDOW_COMMAND_OK);
  EXPECT_EQ(iRunTransportBetween(*transport, MCastleHandle(*castleA)), 1);
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(held, 23456);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(transport->iMoney(), 23456);
  EXPECT_EQ(castleA->iGold(), 0);
  // The transport's provisions stop at its capacity; the rest stays in the castle.
  const int32_t cap = transport->iGoodsCap(GOODS_PROVISIONS);
  EXPECT_EQ(food, std::min(cap, 3456));
  // Whatever the cap cuts off must still be in the castle, so the sum stays at 3456.
  EXPECT_EQ(transport->iProvisions() + castleA->iFood(), 3456);
}

TEST_F(TransportTest, TheSupplyCommandRunsTheWindowBetweenTheTransportAndTheCastle) {
  vEmptyCastle(*castleA);
  castleA->iSetHorses(70);
  vHold(kTransportFirstPlus + GOODS_HORSES, 2500);
  vPlayClick(gTransportWindow, WINDOW_COMMAND_OK);
  // The same window is reached through the unit's command, so the castle passed here has to arrive
  // as the other end.
  EXPECT_EQ(transport->iExecuteCommand(COMMAND_SUPPLY, false, MCommanderHandle(), MCastleHandle(*castleA)), 1);
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(transport->iHorses(), 70);
  EXPECT_EQ(castleA->iHorses(), 0);
}

TEST_F(TransportTest, CancelWritesNothingBack) {
  vEmptyCastle(*castleA);
  castleA->iSetGold(900);
  vHold(kTransportFirstPlus + GOODS_MONEY, 1500);
  vPlayClick(gTransportWindow, WINDOW_COMMAND_CANCEL);
  // Moves are kept in the window until OK, so cancel has nothing to undo at either end.
  EXPECT_EQ(iRunTransportBetween(*transport, MCastleHandle(*castleA)), 0);
  EXPECT_EQ(castleA->iGold(), 900);
  EXPECT_EQ(transport->iMoney(), 0);
}

TEST_F(TransportTest, OkWritesNothingWhenTheEndsChangedUnderTheWindow) {
  vEmptyCastle(*castleA);
  castleA->iSetGold(900);
  vHold(kTransportFirstPlus + GOODS_MONEY, 1500);
  // The castle falls from 900 gold to 100 while the window is open. Writing back the window's
  // amounts would bring lost gold back, so OK gives up, closes the window and returns 0.
  vPlay([this] { castleA->iSetGold(100); });
  vPlayClick(gTransportWindow, WINDOW_COMMAND_OK);
  EXPECT_EQ(iRunTransportBetween(*transport, MCastleHandle(*castleA)), 0);
  EXPECT_EQ(castleA->iGold(), 100) << "no gold is made from nothing";
  EXPECT_EQ(transport->iMoney(), 0);
  EXPECT_FALSE(gTransportWindow.bShown());
}

TEST_F(TransportTest, SoldiersWithoutProvisionsAreQuestioned) {
  vEmptyCastle(*castleA);
  castleA->iSetSoldiers(400);
  vHold(kTransportFirstPlus + GOODS_SOLDIERS, 4000);
  // Each OK needs its answer queued right after it: the first question is refused and leaves the
  // amounts standing, so the second OK asks again without a new hold.
  vPlayClick(gTransportWindow, WINDOW_COMMAND_OK);
  vPlayAnswer(false);  // no: the window stays
  vPlayClick(gTransportWindow, WINDOW_COMMAND_OK);
  vPlayAnswer(true);
  EXPECT_EQ(iRunTransportBetween(*transport, MCastleHandle(*castleA)), 1);
  // One question for each OK, so the answer "no" is not remembered.
  ASSERT_EQ(shownTexts.size(), 2u);
  EXPECT_EQ(shownTexts[0], "兵糧が設定されていません\nこのままでよろしいですか？");
  EXPECT_EQ(transport->iSoldiers(), 400);
  EXPECT_EQ(castleA->iSoldiers(), 0);
}

TEST_F(TransportTest, TheOpenWindowShowsItsFrameAndStepButtons) {
  vEmptyCastle(*castleA);
  castleA->iSetGold(100);
  bool frame = false;
  bool minus = false;
  bool plus = false;
  // The pictures can be checked only while the window is on the screen, so the results are kept in
  // variables and tested after cancel has closed it.
  vPlay([&] {
    // The title plate of the window on top, at its corner.
    frame = bShowsPicture(FRAME_TITLE_ACTIVE, gTransportWindow.origin.x, gTransportWindow.origin.y);
    // Group 0 holds the minus buttons of the first end and group 3 the plus buttons of the second.
    const MRect m = pScreenRect(gTransportWindow.stepButtons[0][GOODS_MONEY]);
    const MRect p = pScreenRect(gTransportWindow.stepButtons[3][GOODS_MONEY]);
    minus = bShowsPicture(31, m.x, m.y);
    plus = bShowsPicture(33, p.x, p.y);
  });
  vPlayClick(gTransportWindow, WINDOW_COMMAND_CANCEL);
  iRunTransportBetween(*transport, MCastleHandle(*castleA));
  EXPECT_TRUE(frame);
  EXPECT_TRUE(minus);
  EXPECT_TRUE(plus);
  EXPECT_EQ(gTransportWindow.rect.w, 416);
  EXPECT_EQ(gTransportWindow.rect.h, 232);
}

}  // namespace
}  // namespace zmtest
