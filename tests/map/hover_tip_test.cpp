#include <gtest/gtest.h>

#include "map/hover_tip.h"
#include "people/castle.h"
#include "people/house.h"
#include "platform/input.h"
#include "tests/map/map_window_fixture.h"
#include "tests/support/world_builder.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

using zmtest::sj;

class HoverTipTest : public zmtest::MapWindowTest {
 protected:
  void SetUp() override {
    MapWindowTest::SetUp();
    world = std::make_unique<zmtest::WorldBuilder>();
    world->calendar(1560, 6, 1).unitRecords();
    MCommander& head = world->person(1, "織田", "信長");
    rebel = &world->person(2, "一揆", "太郎", STATUS_PEASANT);
    MHouse& oda = world->house(5, head);
    kiyosu = &world->castle(1, "清洲城", &oda, MPoint(8, 9));
    world->stay(head, *kiyosu);
    rising = &world->unit(1, *rebel, nullptr, UNIT_ARMY, MPoint(3, 5));
    world->finish();
  }
  void TearDown() override {
    world.reset();
    MapWindowTest::TearDown();
  }

  // Moves the pointer to a screen point, as the host reports it.
  void vPointAt(int32_t x, int32_t y) {
    sh().queueMouseMove(x, y);
    iPumpMessage();
  }
  void vLetTicksPass(int32_t ticks) { sh().advance(static_cast<uint64_t>(ticks) * 50); }

  std::unique_ptr<zmtest::WorldBuilder> world;
  MCommander* rebel = nullptr;
  MCastle* kiyosu = nullptr;
  MUnit* rising = nullptr;
};

TEST_F(HoverTipTest, ShowsAtOnceGoesAfterItsTimeAndComesBackAfterSomethingElse) {
  vPointAt(300, 200);
  const uint8_t before = iPixel(300, 216 + 4);
  gHoverTip.vRequestCastle(MCastleHandle(*kiyosu));
  ASSERT_TRUE(gHoverTip.bShown());
  EXPECT_EQ(gHoverTip.sText(), std::string(kiyosu->pOwner()->sName()) + " " + kiyosu->sDisplayName());
  // In the middle half and the upper half of the screen: below the pointer.
  EXPECT_EQ(gHoverTip.rcTip().y, 200 + 16);

  // Asked again at once: still the same tip.
  gHoverTip.vRequestCastle(MCastleHandle(*kiyosu));
  EXPECT_TRUE(gHoverTip.bShown());
  vLetTicksPass(121);
  gHoverTip.vRequestCastle(MCastleHandle(*kiyosu));
  EXPECT_FALSE(gHoverTip.bShown());
  EXPECT_EQ(iPixel(300, 216 + 4), before);  // the screen under it is back
  gHoverTip.vRequestCastle(MCastleHandle(*kiyosu));
  EXPECT_FALSE(gHoverTip.bShown());
  // An empty cell hides with nothing shown, which forgets the expired tip.
  gHoverTip.vHide();
  gHoverTip.vRequestCastle(MCastleHandle(*kiyosu));
  EXPECT_TRUE(gHoverTip.bShown());
}

TEST_F(HoverTipTest, PlacementBySideOfTheScreen) {
  vPointAt(100, 300);  // left quarter: to the right
  gHoverTip.vRequestHelp(28);
  ASSERT_TRUE(gHoverTip.bShown());
  const int32_t n = static_cast<int32_t>(gHoverTip.sText().size());
  EXPECT_EQ(gHoverTip.rcTip().x, 116);
  EXPECT_EQ(gHoverTip.rcTip().y, 288);
  EXPECT_EQ(gHoverTip.rcTip().w, 8 * n + 24);
  gHoverTip.vHide();
  gHoverTip.vHide();  // harmless with nothing shown
  vPointAt(700, 20);  // right quarter, near the top: to the left, kept on the screen
  gHoverTip.vRequestHelp(29);
  ASSERT_TRUE(gHoverTip.bShown());
  const int32_t m = static_cast<int32_t>(gHoverTip.sText().size());
  EXPECT_EQ(gHoverTip.rcTip().x, 700 - (8 * m + 16) - 16);
  EXPECT_EQ(gHoverTip.rcTip().y, 8);
  gHoverTip.vHide();
  vPointAt(400, 400);  // middle, lower half: above
  gHoverTip.vRequestHelp(30);
  EXPECT_EQ(gHoverTip.rcTip().y, 400 - 40);
  EXPECT_EQ(gHoverTip.rcTip().h, 32);
}

TEST_F(HoverTipTest, UnitTipsNameTheLeaderAndHisSide) {
  vPointAt(300, 200);
  gHoverTip.vRequestUnit(MUnitHandle(*rising));
  ASSERT_TRUE(gHoverTip.bShown());
  EXPECT_EQ(gHoverTip.sText(), sj("一揆太郎(農民一揆)"));
}

TEST_F(HoverTipTest, TextsAreBoundedCutWholeAndNeverFormats) {
  vPointAt(300, 200);
  // A free text of 41 bytes or more gives no tip, and the tip before it is gone.
  gHoverTip.vRequestHelp(0);
  ASSERT_TRUE(gHoverTip.bShown());
  const std::string longText(41, 'a');
  gHoverTip.vRequest(TIP_TEXT, 1, longText.c_str());
  EXPECT_FALSE(gHoverTip.bShown());
  const std::string percent = "%s%n%d";
  gHoverTip.vRequest(TIP_TEXT, 2, percent.c_str());
  ASSERT_TRUE(gHoverTip.bShown());
  EXPECT_EQ(gHoverTip.sText(), percent);
  // Names are cut to 22 bytes without splitting a double-byte character.
  const std::string name = sj("ああああああああああ") + "a" + sj("いい");  // 20 + 1 + 4 bytes
  EXPECT_EQ(sCutSjis(name.c_str(), 22), sj("ああああああああああ") + "a");
  EXPECT_EQ(sCutSjis(name.c_str(), 21), sj("ああああああああああ") + "a");
  EXPECT_EQ(sCutSjis(sj("ああ").c_str(), 3), sj("あ"));
  // Help numbers without text or out of range give nothing.
  gHoverTip.vHide();
  gHoverTip.vRequestHelp(31);
  EXPECT_FALSE(gHoverTip.bShown());
  gHoverTip.vRequestHelp(32);
  EXPECT_FALSE(gHoverTip.bShown());
}

TEST_F(HoverTipTest, SuppressedTipIsNeitherShownNorHidden) {
  vPointAt(300, 200);
  gHoverTip.vRequestHelp(1);
  ASSERT_TRUE(gHoverTip.bShown());
  gHoverTip.vSetSuppression(1);
  gHoverTip.vHide();
  EXPECT_TRUE(gHoverTip.bShown());
  gHoverTip.vRequestHelp(2);
  EXPECT_EQ(gHoverTip.iCurrentNumber(), 1);
  gHoverTip.vSetSuppression(0);
  gHoverTip.vHide();
  EXPECT_FALSE(gHoverTip.bShown());
}

}  // namespace
