// The army detail window's formation grid: which cell a point falls in (also just
// outside the grid), the drag that moves or swaps sections as the player makes it,
// and the armies whose formation the player may not change.
#include <gtest/gtest.h>

#include <array>

#include "battle/field/battle_manager.h"
#include "tests/units/unit_window_fixture.h"
#include "units/unit.h"
#include "windows/army_detail_window.h"

namespace zmtest {
namespace {

TEST(ArmyDetailGrid, APointFallsInTheCellWhoseSquareHoldsIt) {
  struct Case {
    int32_t x, y, cell;
  } cases[] = {
      {132, 56, 2},   {164, 88, 4},   {227, 151, 6},
      {228, 100, -1}, {120, 60, -1},  {140, 50, -1},  // just left of and just above the grid
      {131, 100, -1}, {132, 152, -1}, {132, 151, 0},
      {196, 56, 8},   {195, 119, 4},  {163, 151, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MArmyDetailWindow::iGridCellAt(MPoint(c.x, c.y)), c.cell) << c.x << ", " << c.y;
  }
  EXPECT_TRUE(MArmyDetailWindow::pGridCellRect(9).bEmpty());
  EXPECT_TRUE(MArmyDetailWindow::pGridCellRect(-1).bEmpty());
}

class ArmyDetailTest : public UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    gArmyDetailWindow.vCreate();
    army = &rArmyOf(*castleA, MPoint(22, 22));
  }
  // Sections 0..2 of foot on cells 0, 4 and 8; sections 3 and 4 empty.
  MUnit& rArmyOf(MCastle& home, MPoint cell) {
    MUnit& u = rUnit(UNIT_ARMY, home, cell);
    const int32_t cells[] = {0, 4, 8};
    for (int32_t i = 0; i < 3; ++i) {
      u.iSetSectionTroopType(i, TROOP_FOOT);
      u.iSetSectionSoldiers(i, 300);
      u.iSetSectionCell(i, cells[i]);
    }
    u.iSetSectionCell(3, 5);
    return u;
  }
  static std::array<int32_t, 5> cells(const MUnit& u) {
    std::array<int32_t, 5> out{};
    for (int32_t i = 0; i < 5; ++i) out[i] = u.iSectionCell(i);
    return out;
  }
  // The centre of a grid cell on the screen.
  static MPoint ptCell(int32_t cell) {
    const MRect r = MArmyDetailWindow::pGridCellRect(cell);
    return MPoint(gArmyDetailWindow.origin.x + r.x + 16, gArmyDetailWindow.origin.y + r.y + 16);
  }
  // A drag as a hand makes it: the button goes down at `from`; once the window
  // waits, the pointer moves to `to`; once it has taken that, the button is let go.
  // The run ends when the button is up again.
  void vDrag(const MPoint& from, const MPoint& to) {
    int32_t stage = 0;
    sh().setIdleHook([this, &stage, to] {
      if (stage == 1) sh().queueMouseMove(to.x, to.y);
      if (stage == 2) sh().queueMouseUp(to.x, to.y);
      if (stage == 1 || stage == 2) ++stage;
    });
    vPlay([this, &stage, from] {
      sh().queueMouseDown(from.x, from.y);
      stage = 1;
    });
    vPlay([] { gModalDone = 1; });
    gModalTestControl.pumpLimit = 200;
    iRunModal();
    sh().setIdleHook(nullptr);
    EXPECT_EQ(stage, 3) << "the drag was not taken";
    EXPECT_TRUE(bScriptDone());
  }
  MUnit* army = nullptr;
};

TEST_F(ArmyDetailTest, TheHelpersFindTheSectionsWithSoldiers) {
  gArmyDetailWindow.vSetUnit(MUnitHandle(*army));
  EXPECT_EQ(gArmyDetailWindow.iSectionInCell(0), 0);
  EXPECT_EQ(gArmyDetailWindow.iSectionInCell(4), 1);
  EXPECT_EQ(gArmyDetailWindow.iSectionInCell(5), -1) << "section 3 stands there without soldiers";
  EXPECT_EQ(gArmyDetailWindow.iSectionInCell(9), -1);
  int32_t section = 7;
  const MRect r = gArmyDetailWindow.pSectionRectAt(MPoint(200, 60), section);
  EXPECT_EQ(section, 2);
  EXPECT_EQ(r.x, 196);
  EXPECT_EQ(r.y, 56);
  EXPECT_TRUE(gArmyDetailWindow.pSectionRectAt(MPoint(100, 60), section).bEmpty());
  EXPECT_EQ(section, -1);
  EXPECT_EQ(gArmyDetailWindow.iSectionAt(MPoint(140, 125)), 0);
}

TEST_F(ArmyDetailTest, DraggingASectionMovesOrSwapsItsCell) {
  struct Case {
    const char* what;
    int32_t from;  // cell pressed
    MPoint to;     // window point let go, or a cell centre when x < 0 (-1 - cell)
    std::array<int32_t, 5> after;
  } cases[] = {
      {"onto section 1: a swap", 0, MPoint(-1 - 4, 0), {4, 0, 8, 5, -1}},
      {"onto a free cell: a move", 4, MPoint(-1 - 1, 0), {1, 0, 8, 5, -1}},
      {"onto its own cell: nothing", 1, MPoint(-1 - 1, 0), {1, 0, 8, 5, -1}},
      {"outside the grid: nothing", 8, MPoint(20, 200), {1, 0, 8, 5, -1}},
      {"onto an empty section's cell: a move", 8, MPoint(-1 - 5, 0), {1, 0, 5, 5, -1}},
      {"from a cell without soldiers: nothing", 3, MPoint(-1 - 7, 0), {1, 0, 5, 5, -1}},
  };
  army->iSetSectionCell(4, -1);
  gArmyDetailWindow.vSetUnit(MUnitHandle(*army));
  gArmyDetailWindow.vOpen();
  ASSERT_TRUE(gArmyDetailWindow.bShown());
  for (const Case& c : cases) {
    const MPoint to = c.to.x < 0 ? ptCell(-1 - c.to.x)
                                 : MPoint(gArmyDetailWindow.origin.x + c.to.x, gArmyDetailWindow.origin.y + c.to.y);
    vDrag(ptCell(c.from), to);
    EXPECT_EQ(cells(*army), c.after) << c.what;
    EXPECT_TRUE(gArmyDetailWindow.bShown()) << c.what;
  }
}

TEST_F(ArmyDetailTest, AnotherHousesArmyOrABattleUnderWayIgnoresDrags) {
  MUnit& enemy = rArmyOf(*castleB, MPoint(42, 22));
  struct Case {
    const char* what;
    MUnit* unit;
    bool battle;
  } cases[] = {{"another house's army", &enemy, false}, {"a battle under way", army, true}};
  for (const Case& c : cases) {
    if (c.battle) gBattleManager.vSetActive();
    gArmyDetailWindow.vClose();
    gArmyDetailWindow.vSetUnit(MUnitHandle(*c.unit));
    gArmyDetailWindow.vOpen();
    const std::array<int32_t, 5> before = cells(*c.unit);
    vDrag(ptCell(0), ptCell(4));
    EXPECT_EQ(cells(*c.unit), before) << c.what;
    gBattleManager.vClearActive();
  }
}

}  // namespace
}  // namespace zmtest
