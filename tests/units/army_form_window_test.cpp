// The army formation window: the troop type cycle and what the stocks allow, the
// OK that refuses an army whose first section is empty, the order a confirmed
// formation gives and what it takes from the castle, and supply mode, which
// rewrites the army and the transport.

#include <gtest/gtest.h>

#include <vector>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "tests/units/unit_window_fixture.h"
#include "units/army_form_window.h"

namespace zmtest {
namespace {

// Steps passed to vPlay, vPlayClick and vPlayAnswer are queued before the window opens and run in
// order once iRunModal or bRunSupply takes over, so locals that a step captures by reference must
// live until that call returns. Horses and guns are left to the tests that depend on them, since
// they decide which troop types can be chosen.
class ArmyFormTest : public UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    gArmyFormWindow.vCreate();
    castleA->iSetSoldiers(5000);
    castleA->iSetFood(8000);
    castleA->iSetCannon(2);
  }
  void TearDown() override {
    // The window is a global and a confirmed grid arrangement outlives vClose, so its state is
    // reset between tests; otherwise section 0 could start on cell 5 where another test expects it
    // on cell 4.
    vResetArmyFormWindowForTest();
    gArmyFormWindow.vDestroy();
    UnitWindowTest::TearDown();
  }
  // Clicks section 0's type button n times and notes the type after each click.
  std::vector<int32_t> typesAfterClicks(int32_t n) {
    // A reading step follows each click, so the list gets one entry per click. The cancel at the
    // end is what lets iRunModal return, with 0.
    std::vector<int32_t> types;
    for (int32_t i = 0; i < n; ++i) {
      vPlayClick(gArmyFormWindow, ARMYFORM_TYPE_FIRST);
      vPlay([&types] { types.push_back(gArmyFormWindow.troopTypes[0]); });
    }
    vPlayClick(gArmyFormWindow, WINDOW_COMMAND_CANCEL);
    gArmyFormWindow.vOpen(MCommanderHandle(*captain), MUnitHandle(), ARMYFORM_MODE_FORMATION);
    EXPECT_EQ(iRunModal(), 0);
    gArmyFormWindow.vClose();
    return types;
  }
};

// Each opening starts section 0 on foot, and a click moves on through cavalry, guns and mounted
// guns, skipping what is not allowed. With no horses and 100 guns, three clicks give guns, foot,
// guns; with neither, the type stays foot even with the skill.
TEST_F(ArmyFormTest, TheTypeCycleTakesOnlyWhatTheStocksAndSkillsAllow) {
  struct Case {
    int32_t horses, guns;
    bool skill;
    std::vector<int32_t> types;
  } cases[] = {
      // The skill, once given, stays: the cases without it come first.
      {100, 100, false, {TROOP_CAVALRY, TROOP_GUNS, TROOP_FOOT, TROOP_CAVALRY}},
      {0, 0, true, {TROOP_FOOT, TROOP_FOOT}},
      {0, 100, true, {TROOP_GUNS, TROOP_FOOT, TROOP_GUNS}},
      {100, 100, true, {TROOP_CAVALRY, TROOP_GUNS, TROOP_MOUNTED_GUNS, TROOP_FOOT}},
  };
  for (const Case& c : cases) {
    castleA->iSetHorses(c.horses);
    castleA->iSetGuns(c.guns);
    if (c.skill) captain->bSetMountedGunSkill();
    EXPECT_EQ(typesAfterClicks(static_cast<int32_t>(c.types.size())), c.types)
        << c.horses << " horses, " << c.guns << " guns, skill " << c.skill;
  }
}

// Calls the window's methods directly between vOpen and vClose, with no modal loop, so the
// window's own stock figures can be read after each step.
TEST_F(ArmyFormTest, ASectionKeepsItsHorsesWhenItChangesTypeAndTheStocksFollow) {
  castleA->iSetHorses(300);
  castleA->iSetGuns(0);
  gArmyFormWindow.vOpen(MCommanderHandle(*captain), MUnitHandle(), ARMYFORM_MODE_FORMATION);
  gArmyFormWindow.vNextTroopType(0);
  ASSERT_EQ(gArmyFormWindow.troopTypes[0], TROOP_CAVALRY);
  // 1000 are asked for but each rider needs a horse, so 300 are added and the soldiers in stock
  // fall from 5000 to 4700.
  EXPECT_EQ(gArmyFormWindow.iAddSoldiers(0, 1000), 300) << "cut to the horses left";
  EXPECT_EQ(gArmyFormWindow.stocks[STOCK_HORSES], 0);
  EXPECT_EQ(gArmyFormWindow.stocks[STOCK_SOLDIERS], 4700);
  // With no guns in stock the next type after cavalry is foot. The 300 men stay in the section,
  // which is why the removal below, asking for 5000, yields 300.
  gArmyFormWindow.vNextTroopType(0);
  EXPECT_EQ(gArmyFormWindow.troopTypes[0], TROOP_FOOT);
  EXPECT_EQ(gArmyFormWindow.stocks[STOCK_HORSES], 300) << "the horses go back";
  EXPECT_EQ(gArmyFormWindow.iRemoveSoldiers(0, 5000), 300);
  EXPECT_EQ(gArmyFormWindow.stocks[STOCK_SOLDIERS], 5000);
  gArmyFormWindow.vClose();
}

// The 300 men go into section 1 and section 0 stays empty, so OK brings up a box instead of
// closing the window. The answer must be queued right after OK, and the cancel is still needed to
// end the modal run.
TEST_F(ArmyFormTest, AnArmyWithoutItsFirstSectionIsRefused) {
  int32_t manned = 0;
  bool stillOpen = false;
  vPlay([&] { manned = gArmyFormWindow.iAddSoldiers(1, 300); });
  vPlayClick(gArmyFormWindow, WINDOW_COMMAND_OK);
  vPlayAnswer(true);  // the warning
  vPlay([&] { stillOpen = gArmyFormWindow.bShown(); });
  vPlayClick(gArmyFormWindow, WINDOW_COMMAND_CANCEL);
  gArmyFormWindow.vOpen(MCommanderHandle(*captain), MUnitHandle(), ARMYFORM_MODE_FORMATION);
  EXPECT_EQ(iRunModal(), 0);
  gArmyFormWindow.vClose();
  EXPECT_EQ(manned, 300);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(shownTexts.size(), 1u);
  EXPECT_EQ(castleA->iSoldiers(), 5000) << "nothing left the castle";
}

TEST_F(ArmyFormTest, AConfirmedFormationGivesTheOrderAndTakesTheGoods) {
  houseA->iSetIroncladsMax(7);
  houseA->iSetIronclads(1);
  castleA->iSetHorses(0);
  castleA->iSetGuns(0);
  // Filling also sets provisions, so OK asks nothing here and no answer is queued.
  vPlayClick(gArmyFormWindow, ARMYFORM_FILL);
  vPlayClick(gArmyFormWindow, ARMYFORM_CANNON);
  vPlayClick(gArmyFormWindow, WINDOW_COMMAND_OK);
  gArmyFormWindow.vOpen(MCommanderHandle(*captain), MUnitHandle(), ARMYFORM_MODE_FORMATION);
  ASSERT_EQ(iRunModal(), 1);
  gArmyFormWindow.vClose();
  MArmyFormation order;
  order.vClear();
  gArmyFormWindow.vGetResult(order);
  // The expected share of each section; the castle must lose exactly the sum of what the sections
  // received.
  const int32_t limit = captain->iMaxTroops() / 5;
  int32_t soldiers = 0;
  for (int32_t i = 0; i < kSectionCount; ++i) {
    EXPECT_EQ(order.soldiers[i], limit) << i;
    EXPECT_EQ(order.troopTypes[i], TROOP_FOOT);
    EXPECT_GE(order.formationCells[i], 0);
    soldiers += order.soldiers[i];
  }
  EXPECT_EQ(order.formationCells[0], 4) << "the first section stands in the middle";
  EXPECT_EQ(order.goods[GOODS_PROVISIONS], 3000);
  EXPECT_EQ(order.cannon, 1);
  EXPECT_EQ(order.ironclad, 0);
  EXPECT_EQ(order.mission, -1);
  // The castle pays for what the order holds: 8000 food less 3000 leaves 5000, and 2 cannon less 1
  // leaves 1. The ironclad was not chosen, so the house keeps it.
  EXPECT_EQ(castleA->iSoldiers(), 5000 - soldiers);
  EXPECT_EQ(castleA->iFood(), 5000);
  EXPECT_EQ(castleA->iCannon(), 1);
  EXPECT_EQ(houseA->iIronclads(), 1);
}

// Dragging: a manned section's grid cell dropped on another cell swaps the two;
// a section's bar dragged to its middle mans it with half its limit.
TEST_F(ArmyFormTest, DraggingSwapsGridCellsAndSetsSoldiersAlongTheBar) {
  int32_t limit = 0;
  // The bar's place on the screen is known only while the window is open, so it is worked out
  // inside the step. This drag comes first because the grid drag needs section 0 manned.
  vPlay([&] {
    limit = gArmyFormWindow.sectionBars[0].maximum;
    const MRect bar = pScreenRect(gArmyFormWindow.sectionBars[0]);
    sh().queueMouseDown(bar.x + bar.w / 2, bar.y + 8);
    sh().queueMouseMove(bar.x + bar.w / 2, bar.y + 8);
    host::Event up;
    up.kind = host::EventKind::MouseUp;
    up.x = bar.x + bar.w / 2;
    up.y = bar.y + 8;
    // The release is delayed by 100 so that it comes after the press and the move.
    sh().queueEventAfter(up, 100);
  });
  vPlay([this] {
    // From the middle cell (4, section 0) to the cell above it (5).
    const MPoint o = gArmyFormWindow.origin;
    // Grid cells are 32 pixels apart and 16 reaches the middle of one; going from y 60 to y 28
    // moves up exactly one cell.
    sh().queueMouseDown(o.x + 52 + 16, o.y + 60 + 16);
    sh().queueMouseMove(o.x + 52 + 16, o.y + 28 + 16);
    host::Event up;
    up.kind = host::EventKind::MouseUp;
    up.x = o.x + 52 + 16;
    up.y = o.y + 28 + 16;
    sh().queueEventAfter(up, 100);
  });
  vPlayClick(gArmyFormWindow, WINDOW_COMMAND_OK);
  vPlayAnswer(true);  // no provisions: go on
  gArmyFormWindow.vOpen(MCommanderHandle(*captain), MUnitHandle(), ARMYFORM_MODE_FORMATION);
  ASSERT_EQ(iRunModal(), 1);
  gArmyFormWindow.vClose();
  MArmyFormation order;
  gArmyFormWindow.vGetResult(order);
  // The tolerance is a twentieth of the limit, as a pixel position cannot hit every count: a limit
  // of 300 accepts 135 to 165.
  EXPECT_NEAR(order.soldiers[0], limit / 2, limit / 20);
  // formationCells maps a section to its cell, while grid maps a cell to its section, so the swap
  // is checked from both sides.
  EXPECT_EQ(order.formationCells[0], 5);
  EXPECT_EQ(gArmyFormWindow.grid[4], 4) << "section 4 took the middle";
  ASSERT_EQ(shownTexts.size(), 1u);
  EXPECT_EQ(shownTexts[0], "兵糧が設定されていません\nこのまま作成しますか？");
  // The player's arrangement comes back the next time.
  gArmyFormWindow.vOpen(MCommanderHandle(*captain), MUnitHandle(), ARMYFORM_MODE_FORMATION);
  EXPECT_EQ(gArmyFormWindow.grid[5], 0);
  gArmyFormWindow.vClose();
}

TEST_F(ArmyFormTest, SupplyMovesSoldiersBothWaysAndKeepsProvisionsUnderTheCap) {
  MUnit& army = rUnit(UNIT_ARMY, *castleA, MPoint(24, 24));
  MUnit& transport = rUnit(UNIT_TRANSPORT, *castleA, MPoint(25, 24));
  army.iSetSectionTroopType(0, TROOP_FOOT);
  army.iSetSectionSoldiers(0, 300);
  // Cell 7 differs from section 0's usual cell 4, so the test can tell that supply mode takes the
  // army's own arrangement.
  army.iSetSectionCell(0, 7);
  army.iSetGoods(GOODS_PROVISIONS, 2500);
  transport.iSetGoods(GOODS_SOLDIERS, 100);
  transport.iSetGoods(GOODS_PROVISIONS, 2000);
  vPlay([&] {
    EXPECT_EQ(sUtf8(gArmyFormWindow.sTitle()), "補給");
    EXPECT_EQ(gArmyFormWindow.provisionsBar.maximum, 3000);
    EXPECT_EQ(gArmyFormWindow.grid[7], 0) << "the manned section stands on its own cell";
    gArmyFormWindow.iRemoveSoldiers(0, 120);  // back into the transport
    // The army holds 2500 of at most 3000, so only 500 of the 5000 asked for move over, and the
    // transport goes from 2000 to 1500.
    gArmyFormWindow.iMoveProvisions(5000);
  });
  vPlayClick(gArmyFormWindow, WINDOW_COMMAND_OK);
  // bRunSupply opens the window, runs it and writes both units back on OK. The 120 men taken out
  // leave the army 180 and bring the transport from 100 to 220.
  EXPECT_TRUE(gArmyFormWindow.bRunSupply(MUnitHandle(army), MUnitHandle(transport)));
  EXPECT_EQ(army.iSectionSoldiers(0), 180);
  EXPECT_EQ(army.iSectionCell(0), 7);
  EXPECT_EQ(transport.iSoldiers(), 220);
  EXPECT_EQ(army.iProvisions(), 3000);
  EXPECT_EQ(transport.iProvisions(), 1500) << "what the army could not take stays";
  EXPECT_FALSE(gArmyFormWindow.bRunSupply(MUnitHandle(transport), MUnitHandle(army))) << "kinds swapped";
}

}  // namespace
}  // namespace zmtest
