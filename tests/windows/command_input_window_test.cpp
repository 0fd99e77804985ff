// The unit command input window: its size and buttons by the number of commands,
// the cost tips of its buttons, the facing arrows and target marks of its diagram
// and what a click on them posts, which unit on a shared cell it addresses, and a
// feature removed from it asks the player first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/text.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "people/castle.h"
#include "people/commander.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "tests/units/unit_window_fixture.h"
#include "ui/help_context.h"
#include "ui/message.h"
#include "units/unit.h"
#include "units/unit_commands.h"
#include "units/unit_front_end.h"
#include "windows/army_detail_window.h"
#include "windows/command_input_window.h"
#include "windows/unit_detail_window.h"

namespace zmtest {
namespace {

class CommandInputWindowTest : public UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    gCommandInputWindow.vCreate();
    gUnitDetailWindow.vCreate(0);
    gArmyDetailWindow.vCreate();
  }
  MUnit& rArmy(MCastle& home, MPoint cell, int32_t kind = UNIT_ARMY) {
    MUnit& u = rUnit(kind, home, cell);
    u.iSetSectionSoldiers(0, 500);
    return u;
  }
  void vOpenFor(MUnit& unit) {
    gCommandInputWindow.vSetUnit(MUnitHandle(unit));
    gCommandInputWindow.vOpen();
    ASSERT_TRUE(gCommandInputWindow.bShown());
  }
  // The tip of the command's button, in UTF-8; "(no button)" when it is not listed.
  static std::string tipOf(int32_t command) {
    MComponent* button = pControl(gCommandInputWindow, command);
    if (button == nullptr) return "(no button)";
    const MRect r = button->rect;
    return host::sjisToUtf8(gCommandInputWindow.sCostTip(MPoint(r.x + r.w / 2, r.y + r.h / 2)));
  }
  // A point of the diagram cell in direction d (4 the centre), in screen coordinates.
  static MPoint ptDiagram(int32_t d) {
    const MPoint corner = MCommandInputWindow::pDiagramCell(d);
    const MRect w = gCommandInputWindow.pAbsoluteRect();
    return MPoint(w.x + corner.x + 32, w.y + corner.y + 16);
  }
  static MPoint ptNeighbour(const MUnit& unit, int32_t d) {
    MPoint cell = unit.ptPosition();
    bStepCell(cell, d);
    return cell;
  }
};

TEST_F(CommandInputWindowTest, TheWindowGrowsARowOfButtonsForEveryThreeCommands) {
  struct Case {
    int32_t kind;
    MPoint cell;
  } cases[] = {{UNIT_ARMY, MPoint(24, 24)},    {UNIT_TRANSPORT, MPoint(26, 26)}, {UNIT_BUILDING, MPoint(28, 24)},
               {UNIT_SPY, MPoint(30, 26)},     {UNIT_ENVOY, MPoint(32, 24)},     {UNIT_MOVER, MPoint(34, 26)},
               {UNIT_FARMING, MPoint(36, 24)}};
  std::vector<int32_t> heights;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    MUnit& unit = rUnit(c.kind, *castleA, c.cell);
    vOpenFor(unit);
    const int32_t n = gCommandInputWindow.iCommandCount();
    ASSERT_GT(n, 0);
    const int32_t rows = (n + 2) / 3;
    EXPECT_EQ(gCommandInputWindow.rect.w, 160);
    EXPECT_EQ(gCommandInputWindow.rect.h, 136 + 24 * rows) << n << " commands";
    uint16_t commands[kUnitCommandCount];
    ASSERT_EQ(unit.iBuildCommandMenu(commands, nullptr), n);
    for (int32_t i = 0; i < n; ++i) {
      MComponent* button = pControl(gCommandInputWindow, commands[i]);
      ASSERT_NE(button, nullptr) << "command " << commands[i];
      EXPECT_EQ(button->rect.x, 8 + 48 * (i % 3)) << "command " << commands[i];
      EXPECT_EQ(button->rect.y, 120 + 24 * (i / 3)) << "command " << commands[i];
      EXPECT_EQ(button->rect.w, 48);
      EXPECT_EQ(button->rect.h, 24);
    }
    heights.push_back(gCommandInputWindow.rect.h);
    gCommandInputWindow.vClose();
    EXPECT_EQ(pControl(gCommandInputWindow, COMMAND_END), nullptr) << "the buttons go with the window";
  }
}

TEST_F(CommandInputWindowTest, TheCostTipsNameThePriceAndTheMonths) {
  // A farming party on its own wild river, a builder beside its scale-4 castle, a
  // spy with 350 in money next to an enemy army.
  castleA->iSetGold(10000);
  const MPoint river(24, 24);
  gHexMap.iSetFeature(river, 40);
  gHexMap.iSetCastleNo(river, castleA->iId());
  MUnit& farmer = rUnit(UNIT_FARMING, *castleA, river);
  ASSERT_TRUE(gHexMap.bIsWildRiver(river));

  castleA->iSetScaleMax(8);
  castleA->iSetDefenceMax(800);
  castleA->iSetDefence(350);
  ASSERT_EQ(castleA->iScale(), 4);
  MPoint next = castleA->pPosition();
  ASSERT_TRUE(bStepCell(next, DIR_DOWN_RIGHT));
  gHexMap.iSetCastleNo(next, castleA->iId());
  MUnit& builder = rUnit(UNIT_BUILDING, *castleA, next);

  MUnit& spy = rUnit(UNIT_SPY, *castleA, MPoint(50, 30));
  spy.iSetGoodsCap(GOODS_MONEY, kGoodsCapDefault);
  spy.iSetGoods(GOODS_MONEY, 350);
  rArmy(*castleB, ptNeighbour(spy, DIR_UP_RIGHT));

  const int32_t months =
      farmer.iWorkMonths(farmer.iWorkCostAt(COMMAND_FLOOD_CONTROL, river), COMMAND_FLOOD_CONTROL);
  ASSERT_GE(months, 0);
  char monthsText[8];
  iFormatText(monthsText, "%2d", months);

  struct Case {
    MUnit* unit;
    int32_t command;
    std::string tip;
  } cases[] = {
      {&farmer, COMMAND_FLOOD_CONTROL, std::string("治水:金 400：作業数 ") + monthsText + "カ月"},
      {&builder, COMMAND_REPAIR, "改修:金 40"},
      {&spy, COMMAND_DISRUPT, "撹乱:金 200"},
      {&spy, COMMAND_END, ""},  // a plain button has no tip
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "command " << c.command);
    vOpenFor(*c.unit);
    EXPECT_EQ(tipOf(c.command), c.tip);
    gCommandInputWindow.vClose();
  }
  // An army's attack has no cost and no tip.
  MUnit& army = rArmy(*castleA, MPoint(60, 30));
  rArmy(*castleB, ptNeighbour(army, DIR_DOWN_LEFT));
  vOpenFor(army);
  EXPECT_EQ(tipOf(COMMAND_ATTACK), "");
}

TEST_F(CommandInputWindowTest, AnArmyThatMayStillActShowsTheFacingArrows) {
  MUnit& army = rArmy(*castleA, MPoint(24, 24));
  vOpenFor(army);
  EXPECT_EQ(gCommandInputWindow.iModes(), INPUTMODE_FACING);
  for (int32_t d = 0; d < 4; ++d) {
    EXPECT_EQ(gCommandInputWindow.iTargetMark(ptNeighbour(army, d)), 19 + d) << "direction " << d;
  }
  EXPECT_EQ(gCommandInputWindow.iTargetMark(army.ptPosition()), -1);
  gCommandInputWindow.vClose();

  MUnit& acted = rArmy(*castleA, MPoint(30, 24));
  acted.bSetLeaderActed();
  vOpenFor(acted);
  EXPECT_EQ(gCommandInputWindow.iModes(), 0);
  for (int32_t d = 0; d < 4; ++d) EXPECT_EQ(gCommandInputWindow.iTargetMark(ptNeighbour(acted, d)), -1);
}

// A click on an arrow turns the army and ends its input with the plain move, no
// result word posted.
TEST_F(CommandInputWindowTest, AClickOnAnArrowTurnsTheArmy) {
  MUnit& army = rArmy(*castleA, MPoint(24, 24));
  army.bSetFacing(0);
  vPlay([this] { vQueueClickAt(ptDiagram(DIR_DOWN_LEFT)); });
  EXPECT_TRUE(army.vCommandLoop(false));
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(army.iFacing(), DIR_DOWN_LEFT);
  MCommanderHandle person;
  MCastleHandle castle;
  uint16_t command = 0;
  EXPECT_EQ(gCommandInputWindow.iPickedTarget(person, castle, command), kNoModalResult);
  EXPECT_EQ(command, kInputCodeMove);
  EXPECT_TRUE(person.bIsNone());
  EXPECT_FALSE(army.bLeaderHasActed()) << "turning is no action";
}

// The toggle of a command waits for its target; pressed again it is released and
// the arrows come back; a right click cancels with 中止 and no result word.
TEST_F(CommandInputWindowTest, ATogglePressedTwiceReturnsToFacingAndARightClickCancels) {
  MUnit& army = rArmy(*castleA, MPoint(24, 24));
  rArmy(*castleB, ptNeighbour(army, DIR_UP_LEFT));
  std::vector<uint16_t> modes;
  std::vector<int32_t> chosen;
  auto note = [&] {
    modes.push_back(gCommandInputWindow.iModes());
    chosen.push_back(gCommandInputWindow.iChosenCommand());
  };
  vPlayClick(gCommandInputWindow, COMMAND_ATTACK);
  vPlay([&] {
    note();
    vQueueClickAt(pControlCentre(gCommandInputWindow, COMMAND_ATTACK));
  });
  vPlay([&] {
    note();
    const MRect r = gCommandInputWindow.pAbsoluteRect();
    vQueueHeldClick(MPoint(r.x + r.w / 2, r.y + 8), 60, true);
  });
  EXPECT_FALSE(army.vCommandLoop(false));
  EXPECT_TRUE(bScriptDone());
  ASSERT_EQ(modes.size(), 2u);
  EXPECT_EQ(modes[0], INPUTMODE_TARGET);
  EXPECT_EQ(chosen[0], COMMAND_ATTACK);
  EXPECT_EQ(modes[1], INPUTMODE_FACING);
  EXPECT_EQ(chosen[1], -1);
  MCommanderHandle person;
  MCastleHandle castle;
  uint16_t command = 0;
  EXPECT_EQ(gCommandInputWindow.iPickedTarget(person, castle, command), kNoModalResult);
  EXPECT_EQ(command, COMMAND_CANCEL);
  EXPECT_FALSE(army.bLeaderHasActed());
}

// The attack marks the enemy's cell; on an Ikkō leader a house of lineage 37 is
// warned and the window stays open. (Another enemy beside the army offers the attack:
// to that house an Ikkō army alone is no enemy.)
TEST_F(CommandInputWindowTest, AnIkkoLeaderCannotBeAttackedByLineage37) {
  MUnit& army = rArmy(*castleA, MPoint(24, 24));
  MUnit& enemy = rArmy(*castleB, ptNeighbour(army, DIR_UP_LEFT));
  enemy.pLeader()->iSetStatus(STATUS_IKKO);
  rArmy(*castleB, ptNeighbour(army, DIR_DOWN_RIGHT));
  lordA->iSetLineage(37);
  ASSERT_TRUE(lordA->bOfLineage37());
  std::vector<int32_t> marks;
  vPlayClick(gCommandInputWindow, COMMAND_ATTACK);
  vPlay([&] {
    marks.push_back(gCommandInputWindow.iTargetMark(enemy.ptPosition()));
    marks.push_back(gCommandInputWindow.iTargetMark(ptNeighbour(army, DIR_DOWN_LEFT)));
    vQueueClickAt(ptDiagram(DIR_UP_LEFT));
  });
  vPlayAnswer(true);
  vPlay([&] {
    EXPECT_TRUE(gCommandInputWindow.bShown()) << "the warning leaves the window open";
    const MRect r = gCommandInputWindow.pAbsoluteRect();
    vQueueHeldClick(MPoint(r.x + r.w / 2, r.y + 8), 60, true);
  });
  EXPECT_FALSE(army.vCommandLoop(false));
  EXPECT_TRUE(bScriptDone());
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0], kMarkAttack);
  EXPECT_EQ(marks[1], -1) << "an empty cell cannot be attacked";
  ASSERT_EQ(shownTexts.size(), 1u);
  EXPECT_EQ(shownTexts[0], host::sjisToUtf8(sMessageText(21076, nullptr, nullptr, nullptr, nullptr, nullptr)));
  EXPECT_TRUE(enemy.bIsValid());
  EXPECT_FALSE(army.bLeaderHasActed());
}

// Without the lineage the same click posts the attack with its target.
TEST_F(CommandInputWindowTest, AClickOnAMarkedCellPostsTheCommandAndItsTarget) {
  MUnit& army = rArmy(*castleA, MPoint(24, 24));
  MUnit& enemy = rArmy(*castleB, ptNeighbour(army, DIR_UP_RIGHT));
  gCommandInputWindow.vSetUnit(MUnitHandle(army));
  gCommandInputWindow.vOpen();
  // Once targets are marked, the help is the attack's page.
  int32_t helpWhileTargeting = -1;
  vPlayClick(gCommandInputWindow, COMMAND_ATTACK);
  vPlay([&] {
    helpWhileTargeting = iHelpContext();
    vQueueClickAt(ptDiagram(DIR_UP_RIGHT));
  });
  iRunModal();
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(helpWhileTargeting, 3750);
  MCommanderHandle person;
  MCastleHandle castle;
  uint16_t command = 0;
  EXPECT_EQ(gCommandInputWindow.iPickedTarget(person, castle, command), COMMAND_ATTACK);
  EXPECT_EQ(command, COMMAND_ATTACK);
  EXPECT_EQ(person, enemy.pLeader());
  EXPECT_TRUE(castle.bIsNone());
}

// At the map's corner the missing neighbours are neither drawn nor clickable: a click
// where one would be does nothing, and the arrow of a neighbour on the map turns.
TEST_F(CommandInputWindowTest, NeighboursOffTheMapAreNotClickable) {
  MUnit& army = rArmy(*castleA, MPoint(0, 0));
  army.bSetFacing(0);
  vPlay([this] { vQueueClickAt(ptDiagram(DIR_UP_LEFT)); });
  vPlay([this] { vQueueClickAt(ptDiagram(DIR_DOWN_RIGHT)); });
  EXPECT_TRUE(army.vCommandLoop(false));
  EXPECT_TRUE(bScriptDone()) << "the first click did not end the input";
  EXPECT_EQ(army.iFacing(), DIR_DOWN_RIGHT);
}

// The court requests mark the palace's cell, and a click there posts the request with
// no target person or castle.
TEST_F(CommandInputWindowTest, TheCourtRequestsMarkThePalace) {
  const MPoint palace(72, 72);
  gHexMap.iSetTerrain(palace, TERRAIN_PALACE);
  MPoint beside = palace;
  ASSERT_TRUE(bStepCell(beside, DIR_DOWN_RIGHT));
  MUnit& envoy = rUnit(UNIT_ENVOY, *castleA, beside);
  gCommandInputWindow.vSetUnit(MUnitHandle(envoy));
  gCommandInputWindow.vOpen();
  std::vector<int32_t> marks;
  // Before a command is chosen nothing is marked, and the help is the envoy's page;
  // with the palace marked, the offering's.
  int32_t helpUnmarked = -1;
  int32_t help = -1;
  vPlay([] {});  // the window is painted
  vPlay([&] { helpUnmarked = iHelpContext(); });
  vPlayClick(gCommandInputWindow, COMMAND_OFFER);
  vPlay([&] {
    marks.push_back(gCommandInputWindow.iTargetMark(palace));
    marks.push_back(gCommandInputWindow.iTargetMark(ptNeighbour(envoy, DIR_DOWN_RIGHT)));
    help = iHelpContext();
    vQueueClickAt(ptDiagram(DIR_UP_LEFT));
  });
  iRunModal();
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(helpUnmarked, 4030);
  EXPECT_EQ(help, 4210);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0], kMarkEnvoy);
  EXPECT_EQ(marks[1], -1);
  MCommanderHandle person;
  MCastleHandle castle;
  uint16_t command = 0;
  EXPECT_EQ(gCommandInputWindow.iPickedTarget(person, castle, command), COMMAND_OFFER);
  EXPECT_EQ(command, COMMAND_OFFER);
  EXPECT_TRUE(person.bIsNone());
  EXPECT_TRUE(castle.bIsNone());
}

// On a shared cell: army over transport over farming; envoy over spy over ninja; an
// agent loses to any unit of kinds 0-5, whichever of the two is new.
TEST_F(CommandInputWindowTest, TheTieBreaksOfASharedCell) {
  struct Case {
    int32_t fresh, held, winner;  // winner: 0 the new one, 1 the held one
    bool agents;                  // ranked as agents, else as work units
  } cases[] = {
      {UNIT_ARMY, UNIT_TRANSPORT, 0, false},  {UNIT_TRANSPORT, UNIT_ARMY, 1, false},
      {UNIT_TRANSPORT, UNIT_FARMING, 0, false}, {UNIT_FARMING, UNIT_TRANSPORT, 1, false},
      {UNIT_ENVOY, UNIT_SPY, 0, true},        {UNIT_SPY, UNIT_ENVOY, 1, true},
      {UNIT_SPY, UNIT_NINJA, 0, true},        {UNIT_NINJA, UNIT_SPY, 1, true},
      {UNIT_SPY, UNIT_BUILDING, 1, false},    {UNIT_BUILDING, UNIT_NINJA, 0, false},
  };
  int32_t x = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "new " << c.fresh << " held " << c.held);
    const MUnitHandle fresh(rUnit(c.fresh, *castleA, MPoint(x, 40)));
    const MUnitHandle held(rUnit(c.held, *castleA, MPoint(x, 40)));
    x += 2;
    const MUnitHandle answer = c.agents ? MCommandInputWindow::pPreferAgentUnit(fresh, held)
                                        : MCommandInputWindow::pPreferWorkUnit(fresh, held);
    EXPECT_EQ(answer, c.winner == 0 ? fresh : held);
  }
  // Two agents have no work rank, two work units no agent rank.
  const MUnitHandle spy(rUnit(UNIT_SPY, *castleA, MPoint(60, 40)));
  const MUnitHandle ninja(rUnit(UNIT_NINJA, *castleA, MPoint(60, 40)));
  EXPECT_TRUE(MCommandInputWindow::pPreferWorkUnit(spy, ninja).bIsNone());
  const MUnitHandle army(rUnit(UNIT_ARMY, *castleA, MPoint(62, 40)));
  const MUnitHandle farm(rUnit(UNIT_FARMING, *castleA, MPoint(62, 40)));
  EXPECT_TRUE(MCommandInputWindow::pPreferAgentUnit(army, farm).bIsNone());

  // Of two units of the player's house on one cell, the army is addressed as his own;
  // the first enemy unit found is addressed at once.
  houseA->bMarkPlayer();
  MUnit& acting = rUnit(UNIT_ENVOY, *castleA, MPoint(24, 50));
  const MPoint shared = ptNeighbour(acting, DIR_UP_RIGHT);
  rUnit(UNIT_TRANSPORT, *castleA, shared);
  MUnit& ownArmy = rArmy(*castleA, shared);
  const MPoint hostile = ptNeighbour(acting, DIR_DOWN_RIGHT);
  MUnit& firstEnemy = rUnit(UNIT_TRANSPORT, *castleB, hostile);
  rArmy(*castleB, hostile);
  gCommandInputWindow.vSetUnit(MUnitHandle(acting));
  EXPECT_EQ(gCommandInputWindow.pUnitOnCell(shared, TARGETCLASS_OWN), MUnitHandle(ownArmy));
  EXPECT_EQ(gCommandInputWindow.pUnitOnCell(hostile, TARGETCLASS_ENEMY), MUnitHandle(firstEnemy));
  EXPECT_TRUE(gCommandInputWindow.pUnitOnCell(MPoint(70, 70), TARGETCLASS_ENEMY).bIsNone());
}

// Removing a barrier from the window asks the player: no leaves it and the input
// opens again, yes removes it.
TEST_F(CommandInputWindowTest, AbolishingABarrierAsksThePlayer) {
  const MPoint barrier(24, 24);
  gHexMap.iSetFeature(barrier, FEATURE_BARRIER);
  gHexMap.iSetCastleNo(barrier, castleA->iId());
  MUnit& builder = rUnit(UNIT_BUILDING, *castleA, barrier);

  vPlayClick(gCommandInputWindow, COMMAND_DEMOLISH);
  vPlayAnswer(false);
  vPlayClick(gCommandInputWindow, COMMAND_CANCEL);
  EXPECT_FALSE(builder.vCommandLoop(false));
  EXPECT_TRUE(bScriptDone());
  ASSERT_EQ(shownTexts.size(), 1u);
  EXPECT_EQ(shownTexts[0], "関所を廃止しますか？");
  EXPECT_EQ(gHexMap.iFeature(barrier), FEATURE_BARRIER);

  vPlayClick(gCommandInputWindow, COMMAND_DEMOLISH);
  vPlayAnswer(true);
  EXPECT_TRUE(builder.vCommandLoop(false));
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(gHexMap.iFeature(barrier), FEATURE_NONE);
  EXPECT_TRUE(builder.bLeaderHasActed());
}

}  // namespace
}  // namespace zmtest
