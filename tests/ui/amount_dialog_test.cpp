// The amount entry dialog: step buttons that speed up while held and stop at the
// bounds, the slider bar, reset, OK, cancel and right click, the size the text
// gives the dialog, and the automatic cancel when no player takes part.

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/dialogs_fixture.h"
#include "ui/amount_dialog.h"

namespace zmtest {
namespace {

class AmountTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    gMoneyDialog.vCreate();
  }
  void TearDown() override {
    vResetMoneyDialogForTest();
    DialogTest::TearDown();
  }

  int32_t iAsk(int32_t maximum, int32_t minimum, int32_t held = 300) {
    return iAskAmount(maximum, minimum, sj("贈る金額").c_str(), sj("金銭入力").c_str(), held);
  }

  // Holds a control of the dialog for `ms` of the clock.
  void vPlayHold(int32_t id, uint32_t ms) {
    vPlay([this, id, ms] { vQueueHeldClick(pControlCentre(gMoneyDialog, id), ms); });
  }

  // The amount after k commands of a held step button.
  static int32_t iAfterCommands(int32_t k) {
    int32_t sum = 0;
    for (int32_t i = 0; i < k; ++i) sum += iRepeatStep(i);
    return sum;
  }
};

TEST_F(AmountTest, TheStepGrowsTenfoldEveryTwentyRepeatsUpToTenThousand) {
  struct Case {
    int32_t repeats, step;
  } cases[] = {{0, 1},     {19, 1},     {20, 10},    {39, 10},  {40, 100},
               {60, 1000}, {79, 1000},  {80, 10000}, {5000, 10000}, {-3, 1}};
  for (const Case& c : cases) EXPECT_EQ(iRepeatStep(c.repeats), c.step) << c.repeats;
}

TEST_F(AmountTest, HoldingTheUpButtonSpeedsUpAndStopsAtTheMaximum) {
  // Held for 2.5 s: the first command, another after 10 ticks, then one a tick.
  vPlayHold(kAmountUpCommand, 2500);
  vPlayClickOn(gMoneyDialog, WINDOW_COMMAND_OK);
  const int32_t amount = iAsk(1000000, 0);
  int32_t k = 0;
  while (iAfterCommands(k) < amount) ++k;
  EXPECT_EQ(iAfterCommands(k), amount) << "every amount on the way is a sum of the steps";
  EXPECT_GE(k, 35);
  EXPECT_LE(k, 45);
  EXPECT_GT(amount, 20 + 200) << "the steps of 10 have begun";

  // Held for 4 s the steps reach 100 at a time, and the last one is cut at the end.
  vPlayHold(kAmountUpCommand, 4000);
  vPlayClickOn(gMoneyDialog, WINDOW_COMMAND_OK);
  EXPECT_EQ(iAsk(555, 0), 555);

  vPlayHold(kAmountDownCommand, 1000);
  vPlayClickOn(gMoneyDialog, WINDOW_COMMAND_OK);
  EXPECT_EQ(iAsk(50, 20), 20) << "the bar starts at 0 held in the range; down stops at the minimum";
}

TEST_F(AmountTest, ResetKeepsTheDialogOpenAndGoesBackToTheLowestAmount) {
  bool openAfterReset = false;
  int32_t afterReset = -1;
  vPlayHold(kAmountUpCommand, 800);
  vPlayClickOn(gMoneyDialog, WINDOW_COMMAND_THIRD);
  vPlay([&] {
    openAfterReset = gMoneyDialog.bShown() && gModalDone == 0;
    afterReset = gMoneyDialog.bar.position;
  });
  vPlayClickOn(gMoneyDialog, WINDOW_COMMAND_OK);
  EXPECT_EQ(iAsk(1, 500), 1) << "bounds in either order";
  EXPECT_TRUE(openAfterReset);
  EXPECT_EQ(afterReset, 1);
  EXPECT_FALSE(gMoneyDialog.bShown());
}

TEST_F(AmountTest, CancelAndRightClickAnswerMinusOne) {
  vPlayHold(kAmountUpCommand, 300);
  vPlayClickOn(gMoneyDialog, WINDOW_COMMAND_CANCEL);
  EXPECT_EQ(iAsk(1000, 0), -1);
  EXPECT_EQ(gMoneyDialog.bar.position, 0) << "cancel puts the bar back";

  vPlay([this] {
    const MRect r = gMoneyDialog.pAbsoluteRect();
    vQueueHeldClick(MPoint(r.x + 200, r.y + 100), 100, true);
  });
  EXPECT_EQ(iAsk(1000, 0), -1);
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(gMouseButtons, 0);
  EXPECT_FALSE(gMoneyDialog.bShown());
  EXPECT_EQ(gMoneyDialog.text.pText(), nullptr) << "the text goes with the dialog";
}

TEST_F(AmountTest, TheBarSetsTheAmountWhereItIsPressed) {
  vPlay([this] {
    const MRect r = gMoneyDialog.pAbsoluteRect();
    // 30 pixels into the 100-pixel bar, then dragged to 75.
    sh().queueMouseDown(r.x + 36 + 30, r.y + 60);
    sh().queueMouseMove(r.x + 36 + 75, r.y + 60);
    host::Event up;
    up.kind = host::EventKind::MouseUp;
    up.x = r.x + 36 + 75;
    up.y = r.y + 60;
    sh().queueEventAfter(up, 100);
  });
  vPlayClickOn(gMoneyDialog, WINDOW_COMMAND_OK);
  EXPECT_EQ(iAsk(1000, 0), 750);
}

TEST_F(AmountTest, TheTextGivesTheDialogItsHeight) {
  const std::string sixty(60, 'a');
  int32_t height = 0;
  vPlay([&] { height = gMoneyDialog.rect.h; });
  vPlayClickOn(gMoneyDialog, WINDOW_COMMAND_OK);
  iAskAmount(100, 0, sixty.c_str(), sj("贈物").c_str(), -50);
  EXPECT_EQ(height, 20 * 3 + 136);
  EXPECT_EQ(gMoneyDialog.textHeight, 68);
  EXPECT_EQ(gMoneyDialog.held, 0) << "a negative amount held shows as 0";
  EXPECT_EQ(sUtf8(gMoneyDialog.sTitle()), "贈物");

  EXPECT_EQ(gMoneyDialog.iSetText(gEmptyText), 0);
  EXPECT_EQ(gMoneyDialog.iSetText(sj("ああああああああああああああ").c_str()), 2)
      << "28 bytes of kana: 12 characters fit a line of 25 bytes";
  EXPECT_EQ(sUtf8(gMoneyDialog.text.pText()), "ああああああああああああ\nああ");
}

TEST_F(AmountTest, WithoutPlayersTheDialogCancelsAfterAPause) {
  FakeDialogGame::allComputer = true;
  bool shown = false;
  vAtTick(5, [&] { shown = gMoneyDialog.bShown(); });
  EXPECT_EQ(iTicksTaken([&] { EXPECT_EQ(iAsk(1000, 1), -1); }), 96);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(gMoneyDialog.bShown());
  EXPECT_EQ(gModalTestControl.limitHits, 0);
}

TEST_F(AmountTest, TheLargestAmountIsAnAnswerLikeAnyOther) {
  // 65535 is also the modal run's "no result": the answer must not be taken for it.
  vPlayHold(kAmountUpCommand, 300);
  vPlayClickOn(gMoneyDialog, WINDOW_COMMAND_OK);
  EXPECT_EQ(iAsk(65535, 65535), 65535);
}

}  // namespace
}  // namespace zmtest
