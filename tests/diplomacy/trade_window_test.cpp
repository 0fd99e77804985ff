// The trade window driven by the player: each row's amounts and gold at the market
// rates (the whole amount priced at once), what each merchant offers, the spinner's
// growing step, the treasure chooser with its warnings (an oversized sale is refused
// too), OK, cancel and the right click, and the window as the castle command window
// opens it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "tests/diplomacy/trade_fixture.h"
#include "ui/amount_dialog.h"
#include "windows/castle_command_window.h"
#include "world/game_state.h"
#include "world/treasure.h"

namespace zmtest {
namespace {

class TradeTest : public DiplomacyWindowTest {
 protected:
  void SetUp() override {
    DiplomacyWindowTest::SetUp();
    gGameState.iSetFoodTradeRate(15);
    gGameState.iSetHorseTradeRate(45);
    gGameState.iSetGunTradeRate(20);
    MCastle& c = *castleA;
    c.vSetMerchantKind(MERCHANT_WEAPONS);
    c.iSetGoldMax(30000);
    c.iSetFoodMax(30000);
    c.iSetHorsesMax(30000);
    c.iSetGunsMax(30000);
    c.iSetCannonMax(10);
    houseA->iSetIroncladsMax(7);
    houseA->bMarkPlayer();
    c.iSetGold(100);
    c.iSetFood(0);
    c.iSetHorses(0);
    c.iSetGuns(0);
    c.iSetCannon(0);
  }
  void TearDown() override {
    gCastleCommandWindow.vResetForTest();
    DiplomacyWindowTest::TearDown();
  }
  void vOpenTrade(int32_t mode) {
    ASSERT_EQ(gTradeWindow.iRun(MCommanderHandle(*captain), mode), 1);
    gTradeWindow.vOpen();
    ASSERT_TRUE(gTradeWindow.bShown());
  }
  // Runs the window until the script ends it (or the window closes).
  void vRun() {
    iRunModal();
    gModalDone = 0;
    gModalResult = kNoModalResult;
  }
  void vPlayEnd() {
    vPlay([] { gModalDone = 1; });
  }
  MTreasure& rTreasure(int32_t number, int32_t kind, int32_t grade, MCommander* holder = nullptr) {
    TreasureFields f;
    f.name = "茶碗";
    f.kind = kind;
    f.grade = grade;
    f.holder = holder;
    return world->treasure(number, f);
  }
  // Clicks the chooser's OK, or marks a row, whenever the chooser is up.
  void vPlayChooserRow(int32_t row) { vPlayRow(gTradeWindow.chooser, row); }
  void vPlayChooserOk() { vPlayClick(gTradeWindow.chooser, WINDOW_COMMAND_OK); }
  // A marked treasure is shown in the treasure window, which stays above the trade
  // window until the player clicks the trade window's title.
  // A drag from a row's bar past its right end asks for the most it can take. (A held
  // button would let the next scripted step in while it repeats.)
  void vPlayBarEnd(int32_t row) {
    vPlay([this, row] {
      const int32_t y = 60 + 48 * row + 12;
      vQueueDrag(pIn(gTradeWindow, 88 + 150, y), pIn(gTradeWindow, 88 + 300, y));
    });
  }
  void vPlayRaiseTrade() {
    vPlay([this] { vQueueClickAt(pIn(gTradeWindow, 40, 8)); });
  }
};

// The rows as the player sets them with the spinners: (button id, hold in ms; 0 a
// click) pressed in turn.
TEST_F(TradeTest, EachRowPricesItsWholeAmountAtTheRate) {
  struct Case {
    const char* what;
    int32_t mode;
    std::function<void()> arrange;
    std::vector<std::pair<int32_t, uint32_t>> presses;
    int32_t row;
    int32_t maximum;
    int32_t amount;
    int32_t gold;
    std::string rateLine;
  };
  MCastle& c = *castleA;
  const std::vector<Case> cases = {
      {"rice bought to the row's maximum",
       kTradeBuying,
       [] {},
       {{206, 2000}},
       0,
       66,
       66,
       1,
       "相場    1.5   保有     0"},
      {"ten single steps", kTradeBuying, [] {}, std::vector<std::pair<int32_t, uint32_t>>(10, {206, 0}), 0, 66, 10, 85,
       ""},
      {"ten steps and two back",
       kTradeBuying,
       [] {},
       {{206, 0},
        {206, 0},
        {206, 0},
        {206, 0},
        {206, 0},
        {206, 0},
        {206, 0},
        {206, 0},
        {206, 0},
        {206, 0},
        {201, 0},
        {201, 0}},
       0,
       66,
       8,
       88,
       ""},
      {"seven horses sold",
       kTradeSelling,
       [&] { c.iSetHorses(7); },
       {{207, 2000}},
       1,
       7,
       7,
       115,
       "相場    2.2   保有     7"},
      {"horses sold into a full treasury",
       kTradeSelling,
       [&] {
         c.iSetHorses(7);
         c.iSetGold(30000);
       },
       {{207, 0}},
       1,
       7,
       0,
       30000,
       ""},
      {"rice sold at rate 5 into a full treasury",
       kTradeSelling,
       [&] {
         c.iSetFood(50);
         c.iSetGold(30000);
         gGameState.iSetFoodTradeRate(10);
       },
       {{206, 0}},
       0,
       50,
       1,
       30000,
       "相場    0.5   保有    50"},
      {"guns sold near the top of the treasury",
       kTradeSelling,
       [&] {
         c.iSetGuns(100);
         c.iSetGold(29990);
       },
       {{208, 2000}},
       2,
       100,
       10,
       30000,
       ""},
  };
  for (const Case& k : cases) {
    c.iSetGold(100);
    c.iSetFood(0);
    c.iSetHorses(0);
    c.iSetGuns(0);
    gGameState.iSetFoodTradeRate(15);
    k.arrange();
    const int32_t goldBefore = c.iGold();
    vOpenTrade(k.mode);
    for (const auto& [id, ms] : k.presses) {
      if (ms == 0) {
        vPlayClick(gTradeWindow, id);
      } else {
        vPlayHeld(gTradeWindow, id, ms);
      }
    }
    vPlayEnd();
    vRun();
    EXPECT_EQ(gTradeWindow.iRowMaximum(k.row), k.maximum) << k.what;
    EXPECT_EQ(gTradeWindow.iAmount(k.row), k.amount) << k.what;
    EXPECT_EQ(gTradeWindow.iGoldAfter(), k.gold) << k.what;
    if (!k.rateLine.empty()) {
      char line[64];
      EXPECT_EQ(sUtf8(gTradeWindow.sRateLine(k.row, line, sizeof line)), k.rateLine) << k.what;
    }
    // Nothing is written before OK.
    EXPECT_EQ(c.iGold(), goldBefore) << k.what;
    gTradeWindow.vClose();
    gModalDone = 0;
  }
}

TEST_F(TradeTest, EachMerchantOffersHisGoods) {
  struct Case {
    const char* what;
    int32_t kind;
    bool cannon;
    bool ironclads;
    const char* warning;
  } cases[] = {
      {"resident", MERCHANT_RESIDENT, false, false, "買える家宝がありません"},
      {"cannon", MERCHANT_CANNON, true, false, "家宝は取り扱っておりません"},
      {"ironclads", MERCHANT_IRONCLAD, false, true, "家宝は取り扱っておりません"},
      {"black market", MERCHANT_BLACK_MARKET, true, true, "家宝は取り扱っておりません"},
      {"tea utensils dearer than the gold", MERCHANT_TEA, false, false, "買える家宝がありません"},
  };
  // A tea bowl that costs more than the castle holds is not offered.
  rTreasure(1, TREASURE_TEA_UTENSILS, 1);
  castleA->iSetGold(3000);
  for (const Case& k : cases) {
    castleA->vSetMerchantKind(k.kind);
    vOpenTrade(kTradeBuying);
    EXPECT_EQ(gTradeWindow.bRowActive(3), k.cannon) << k.what;
    EXPECT_EQ(gTradeWindow.bRowActive(4), k.ironclads) << k.what;
    for (int32_t row = 0; row < 3; ++row) EXPECT_TRUE(gTradeWindow.bRowActive(row)) << k.what;
    EXPECT_EQ(gTradeWindow.iListCount(), 0) << k.what;
    shownTexts.clear();
    vPlayClick(gTradeWindow, kTradeTreasureButton);
    vPlayAnswer(true);
    // An inactive row's buttons do nothing.
    vPlayClick(gTradeWindow, kTradeFirstPlus + 4);
    if (k.kind == MERCHANT_BLACK_MARKET) vPlay([this] { vDump("trade_buying_black_market.png"); });
    vPlayEnd();
    vRun();
    ASSERT_EQ(shownTexts.size(), 1u) << k.what;
    EXPECT_EQ(shownTexts[0], k.warning) << k.what;
    EXPECT_EQ(gTradeWindow.iAmount(4), k.ironclads ? 1 : 0) << k.what;
    gTradeWindow.vClose();
    gModalDone = 0;
  }
  // Selling, the list is the house head's treasures.
  shownTexts.clear();
  vOpenTrade(kTradeSelling);
  vPlayClick(gTradeWindow, kTradeTreasureButton);
  vPlayAnswer(true);
  vPlayEnd();
  vRun();
  ASSERT_EQ(shownTexts.size(), 1u);
  EXPECT_EQ(shownTexts[0], "売れる家宝がありません");
}

// Each command of a held plus button steps by 10 to the power of its repeats / 20.
TEST_F(TradeTest, AHeldSpinnerStepsGrowToTenThousand) {
  struct Case {
    int32_t repeats, step;
  } cases[] = {{0, 1}, {19, 1}, {20, 10}, {39, 10}, {40, 100}, {60, 1000}, {80, 10000}, {200, 10000}};
  gGameState.iSetFoodTradeRate(1);
  castleA->iSetGold(30000);
  vOpenTrade(kTradeBuying);
  for (const Case& k : cases) {
    const int32_t before = gTradeWindow.iAmount(0);
    gTradeWindow.rPlusButton(0).repeatCount = k.repeats;
    MEvent event;
    event.type = EVENT_LEFT_CLICK;
    event.code = kTradeFirstPlus;
    gTradeWindow.iOnCommand(event);
    EXPECT_EQ(gTradeWindow.iAmount(0) - before, k.step) << k.repeats;
    EXPECT_EQ(gTradeWindow.iGoldAfter(), 30000 - gTradeWindow.iAmount(0) / 10);
  }
  // A real hold climbs past the single steps.
  gTradeWindow.vClose();
  gModalDone = 0;
  vOpenTrade(kTradeBuying);
  vPlayHeld(gTradeWindow, kTradeFirstPlus, 3000);
  vPlayEnd();
  vRun();
  EXPECT_GT(gTradeWindow.iAmount(0), 20 + 10 * 10);
}

TEST_F(TradeTest, AnUnaffordableChoiceIsChosenAgainWithItsMarks) {
  castleA->vSetMerchantKind(MERCHANT_TEA);
  castleA->iSetGold(3000);
  rTreasure(1, TREASURE_TEA_UTENSILS, 8);  // 2000 each
  rTreasure(2, TREASURE_TEA_UTENSILS, 8);
  vOpenTrade(kTradeBuying);
  ASSERT_EQ(gTradeWindow.iListCount(), 2);
  shownTexts.clear();
  vPlayClick(gTradeWindow, kTradeTreasureButton);
  vPlayChooserRow(0);
  vPlayChooserRow(1);
  vPlayChooserOk();
  vPlayAnswer(true);
  bool markedAgain = false;
  vPlay([&] {
    markedAgain = gTradeWindow.chooser.bShown() && gTradeWindow.chooser.bMarked(0) && gTradeWindow.chooser.bMarked(1);
    vQueueClickAt(pRowPoint(gTradeWindow.chooser, 1));
  });
  vPlayChooserOk();
  vPlayEnd();
  vRun();
  ASSERT_EQ(shownTexts.size(), 1u);
  EXPECT_EQ(shownTexts[0], "購入予定価格が所持金を超えています");
  EXPECT_TRUE(markedAgain);
  EXPECT_EQ(gTradeWindow.iChosenCount(), 1);
  EXPECT_EQ(gTradeWindow.iChosenTotal(), 2000);
  EXPECT_EQ(gTradeWindow.iGoldAfter(), 1000);
  EXPECT_EQ(gTradeWindow.pFirstChosen().pGet(), &gTreasures[0]);
}

// A sale whose proceeds would pass the treasury's capacity would give the treasures
// away for gold the bar cannot hold: it is refused like an unaffordable purchase.
TEST_F(TradeTest, ASaleBeyondTheTreasurysCapacityIsRefused) {
  castleA->iSetGold(29500);
  rTreasure(1, TREASURE_WEAPON, 8, lordA);   // sells for 1000
  rTreasure(2, TREASURE_WEAPON, 10, lordA);  // sells for 400
  vOpenTrade(kTradeSelling);
  ASSERT_EQ(gTradeWindow.iListCount(), 2);
  shownTexts.clear();
  vPlayClick(gTradeWindow, kTradeTreasureButton);
  vPlayChooserRow(0);
  vPlayChooserRow(1);
  vPlayChooserOk();
  vPlayAnswer(true);
  bool markedAgain = false;
  vPlay([&] {
    markedAgain = gTradeWindow.chooser.bMarked(0) && gTradeWindow.chooser.bMarked(1);
    // Only the cheaper one fits.
    vQueueClickAt(pRowPoint(gTradeWindow.chooser, gTradeWindow.rTreasures().pAt(0).pGet() == &gTreasures[0] ? 0 : 1));
  });
  vPlayChooserOk();
  vPlayRaiseTrade();
  vPlayClick(gTradeWindow, WINDOW_COMMAND_OK);
  vRun();
  ASSERT_EQ(shownTexts.size(), 1u);
  EXPECT_EQ(shownTexts[0], "売却予定価格が金銭の上限を超えています");
  EXPECT_TRUE(markedAgain);
  EXPECT_EQ(castleA->iGold(), 29900);
  EXPECT_TRUE(gTreasures[0].pHolder() == MCommanderHandle(*lordA));
  EXPECT_TRUE(gTreasures[1].pHolder().bIsNone());
}

TEST_F(TradeTest, CancelRightClickAndAnEmptyOkLeaveTheWorldAsItWas) {
  castleA->iSetGold(900);
  castleA->vSetMerchantKind(MERCHANT_TEA);
  rTreasure(1, TREASURE_TEA_UTENSILS, 10);
  world->finish();
  const std::vector<uint8_t> before = vWorldBytes();
  struct Case {
    const char* what;
    std::function<void()> end;
  } cases[] = {
      {"cancel", [&] { vPlayClick(gTradeWindow, WINDOW_COMMAND_CANCEL); }},
      {"right click", [&] { vPlayRightClick(gTradeWindow); }},
  };
  for (const Case& k : cases) {
    vOpenTrade(kTradeBuying);
    vPlayClick(gTradeWindow, kTradeTreasureButton);
    vPlayChooserRow(0);
    vPlayRaiseTrade();
    vPlayBarEnd(0);
    k.end();
    vRun();
    EXPECT_FALSE(gTradeWindow.bShown()) << k.what;
    EXPECT_TRUE(vWorldBytes() == before) << k.what;
  }
  // OK with nothing set applies nothing: the commander has not acted.
  vOpenTrade(kTradeBuying);
  vPlayClick(gTradeWindow, WINDOW_COMMAND_OK);
  vRun();
  EXPECT_FALSE(gTradeWindow.bShown());
  EXPECT_FALSE(captain->bHasActed());
  EXPECT_TRUE(vWorldBytes() == before);
}

// The castle command window sends the captain to buy: the rice and the treasure are
// the castle's and the head's, and the captain has acted with 3 more merit.
TEST_F(TradeTest, ABuyFromTheCastleCommandWindowIsWrittenOnOk) {
  gCastleCommandWindow.vCreate();
  castleA->vSetMerchantKind(MERCHANT_TEA);
  castleA->iSetGold(900);
  castleA->iSetFood(500);
  rTreasure(1, TREASURE_TEA_UTENSILS, 10);  // 800
  world->finish();
  const int32_t merit = captain->iMerit();
  gCastleCommandWindow.vSetCastle(MCastleHandle(*castleA));
  gCastleCommandWindow.vOpen();
  // With one treasure listed, the chooser takes the first row marked.
  vPlayClick(gTradeWindow, kTradeTreasureButton);
  vPlayChooserRow(0);
  vPlayRaiseTrade();
  vPlayBarEnd(0);
  vPlay([this] { vDump("trade_buying.png"); });
  vPlay([this] { vQueueClickAt(pControlCentre(gTradeWindow, WINDOW_COMMAND_OK)); });
  gCastleCommandWindow.vCommanderCommand(MCommanderHandle(*captain), PART_BUY);
  EXPECT_TRUE(bScriptDone());
  EXPECT_FALSE(gTradeWindow.bShown());
  EXPECT_EQ(castleA->iFood(), 566);
  EXPECT_EQ(castleA->iGold(), 1);
  EXPECT_TRUE(gTreasures[0].pHolder() == MCommanderHandle(*lordA));
  EXPECT_TRUE(captain->bHasActed());
  EXPECT_EQ(captain->iMerit(), merit + 3);
}

// Selling at a black market: the rows reach to the stocks, the treasures go to
// nobody and the gold comes in at half the rates.
TEST_F(TradeTest, ASaleAtABlackMarketIsWrittenOnOk) {
  gCastleCommandWindow.vCreate();
  castleA->vSetMerchantKind(MERCHANT_BLACK_MARKET);
  castleA->iSetGold(1000);
  castleA->iSetHorses(7);
  castleA->iSetCannon(2);
  houseA->iSetIronclads(1);
  rTreasure(1, TREASURE_WEAPON, 10, lordA);  // sells for 400
  world->finish();
  gCastleCommandWindow.vSetCastle(MCastleHandle(*castleA));
  gCastleCommandWindow.vOpen();
  vPlayBarEnd(1);
  vPlayClick(gTradeWindow, kTradeFirstPlus + 3);
  vPlayClick(gTradeWindow, kTradeTreasureButton);
  vPlayChooserRow(0);
  vPlayRaiseTrade();
  vPlay([this] { vDump("trade_selling.png"); });
  vPlay([this] { vQueueClickAt(pControlCentre(gTradeWindow, WINDOW_COMMAND_OK)); });
  gCastleCommandWindow.vCommanderCommand(MCommanderHandle(*captain), PART_SELL);
  EXPECT_TRUE(bScriptDone());
  // 7 horses at 22 and a cannon at 20 × 600 / 2 bring 15 + 600, the treasure 400.
  EXPECT_EQ(castleA->iGold(), 1000 + 15 + 600 + 400);
  EXPECT_EQ(castleA->iHorses(), 0);
  EXPECT_EQ(castleA->iCannon(), 1);
  EXPECT_TRUE(gTreasures[0].pHolder().bIsNone());
  EXPECT_TRUE(captain->bHasActed());
}

}  // namespace
}  // namespace zmtest
