// The castle and unit windows over the strategic map as a player sees them: the
// castle detail window of a castle with training, the delegation dialog, the unit
// panel beside its unit and the army detail window while a section is dragged. With
// ZM_PNG_DIR set, each screen is written there to be looked at.
#include <gtest/gtest.h>

#include "battle/field/battle_manager.h"
#include "map/map_window.h"
#include "tests/units/unit_window_fixture.h"
#include "ui/grpmgr.h"
#include "ui/image_pack.h"
#include "units/unit.h"
#include "windows/army_detail_window.h"
#include "windows/castle_delegation_dialog.h"
#include "windows/castle_detail_window.h"
#include "windows/unit_info_window.h"

namespace zmtest {
namespace {

class UnitWindowsLook : public UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    gGrpMgr.vSetPaletteNumber(0);
    gGrpMgr.vSetPalette();
    vOpenMap();
    gCastleDetailWindow.vCreate();
    gUnitInfoWindow.vCreate();
    gArmyDetailWindow.vCreate();
  }
  // How many pixels of a window-frame picture's opaque colours show at (x, y).
  static int32_t iPictureMatches(int32_t n, int32_t x, int32_t y) {
    const uint8_t* data = gWinFramePack.pEntryData(n);
    const MPoint size = gWinFramePack.pEntrySize(n);
    int32_t matches = 0;
    for (int32_t r = 0; data != nullptr && r < size.y; ++r) {
      for (int32_t c = 0; c < size.x; ++c) {
        const uint8_t want = data[r * size.x + c];
        if (want != 0 && iPixel(x + c, y + r) == want) ++matches;
      }
    }
    return matches;
  }
};

TEST_F(UnitWindowsLook, TheCastleAndUnitWindowsOverTheMap) {
  // Castle 1 trains foot soldiers.
  castleA->iSetSoldiers(3000);
  castleA->iSetFood(2400);
  castleA->iSetGold(1200);
  gCastleDetailWindow.vSetCastle(MCastleHandle(*castleA));
  gCastleDetailWindow.vOpen();
  ASSERT_EQ(gCastleDetailWindow.rect.h, kCastleDetailTrainingHeight);
  vDump("castle_detail.png");
  gCastleDetailWindow.vClose();

  castleA->bMarkDelegated();
  castleA->iSetAttackPolicy(POLICY_CAUTIOUS);
  castleA->pSetFrontCastle(MCastleHandle(*castleB));
  vPlay([this] { vDump("castle_delegation.png"); });
  vPlay([] { vEndModal(kNoModalResult); });
  vRunCastleDelegationDialog(MCastleHandle(*castleA));
  EXPECT_TRUE(bScriptDone());

  MUnit& army = rUnit(UNIT_ARMY, *castleA, MPoint(24, 22));
  for (int32_t i = 0; i < kGoodsCount; ++i) army.iSetGoodsCap(i, kGoodsCapDefault);
  army.pLeader()->bSetMountedGunSkill();
  const int32_t soldiers[] = {1000, 800, 600, 400};
  const int32_t types[] = {TROOP_FOOT, TROOP_CAVALRY, TROOP_GUNS, TROOP_MOUNTED_GUNS};
  const int32_t cells[] = {1, 4, 3, 7};
  for (int32_t i = 0; i < 4; ++i) {
    army.iSetSectionTroopType(i, types[i]);
    army.iSetSectionSoldiers(i, soldiers[i]);
    army.iSetSectionCell(i, cells[i]);
  }
  army.bSetSectionSpent(2);
  army.iSetGoods(GOODS_PROVISIONS, 900);
  gMapWindow.iScrollToCell(army.ptPosition());
  gUnitInfoWindow.vSetUnit(MUnitHandle(army));
  gUnitInfoWindow.vOpen();
  ASSERT_TRUE(gUnitInfoWindow.bShown());
  vDump("unit_panel.png");
  gUnitInfoWindow.vClose();

  gArmyDetailWindow.vSetUnit(MUnitHandle(army));
  gArmyDetailWindow.vOpen();
  ASSERT_TRUE(gArmyDetailWindow.bShown());
  const MPoint o = gArmyDetailWindow.origin;
  const MRect first = MArmyDetailWindow::pGridCellRect(1);
  // Section 0 (foot) stands on its cell.
  EXPECT_GT(iPictureMatches(372, o.x + first.x, o.y + first.y), 0);
  // Section 0 is lifted from cell 1 and carried below the window's grid; the
  // screen is looked at while it is held there.
  const MPoint from(o.x + first.x + 16, o.y + first.y + 16);
  const MPoint over(o.x + 60, o.y + 150);
  int32_t stage = 0;
  bool liftedShown = false;
  sh().setIdleHook([&] {
    if (stage == 1) sh().queueMouseMove(over.x, over.y);
    if (stage == 2) {
      vDump("army_detail_drag.png");
      liftedShown = iPictureMatches(373, over.x - 16, over.y - 16) > 0;
      sh().queueMouseUp(over.x, over.y);
    }
    if (stage == 1 || stage == 2) ++stage;
  });
  vPlay([&] {
    sh().queueMouseDown(from.x, from.y);
    stage = 1;
  });
  vPlay([] { gModalDone = 1; });
  iRunModal();
  sh().setIdleHook(nullptr);
  EXPECT_EQ(stage, 3);
  EXPECT_TRUE(liftedShown) << "the lifted picture follows the pointer";
  EXPECT_EQ(army.iSectionCell(0), 1) << "a drop outside the grid changes nothing";
  vDump("army_detail_after.png");
}

}  // namespace
}  // namespace zmtest
