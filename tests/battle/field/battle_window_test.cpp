// The field battle's window, its two popups and its presentation, driven on the
// scripted host: the board's projection both ways, the troop sprites, the command
// menu and the pick prompt with the player's clicks, a battle fought unseen that
// neither waits nor draws, and effects at the board's edges inside the surface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle/field/battle_presentation.h"
#include "battle/field/battle_window.h"
#include "battle/field/command_menu.h"
#include "battle/field/field_battle.h"
#include "battle/field/pick_prompt.h"
#include "battle/field/troop.h"
#include "host/text.h"
#include "tests/battle/field/battle_popups_fixture.h"
#include "tests/battle/field/field_battle_fixture.h"
#include "tests/support/screen_log.h"
#include "ui/grpmgr.h"
#include "ui/speech.h"
#include "ui/window.h"

namespace zmtest {
namespace {

// Joins the window and popup set-up to a world that can hold two armies. The base SetUp only
// creates the windows; a test calls vShowBattle to stage the battle and open the board. The clicks
// are queued through vPlay before the call that waits for them, because that call does not return
// until it is answered.
class BattleWindowTest : public WithBattlePopups<FieldBattleTest> {
 protected:
  // Two armies of mixed kinds and sizes, the attacker facing v; the window opened as
  // a shown battle opens it.
  void vShowBattle(int32_t v) {
    MCommander& ga = rLeader(10, *castleA, 70);
    MCommander& gd = rLeader(20, *castleB, 60);
    MUnit& a =
        rArmy(1, ga, castleA, MPoint(30, 20), v,
              {{TROOP_FOOT, 800, 0}, {TROOP_CAVALRY, 450, 1}, {TROOP_GUNS, 250, 2}, {TROOP_MOUNTED_GUNS, 620, 4}});
    // The defender faces the opposite way, two quarter turns on: for v = 3, (3 + 2) & 3 = 1.
    MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), (v + 2) & 3,
                     {{TROOP_FOOT, 700, 0}, {TROOP_GUNS, 350, 1}, {TROOP_CAVALRY, 150, 3}});
    // The order matters: the troops are set up first, the quick flag is dropped so that the battle
    // counts as shown, and the window is prepared before it is opened. The redraw comes last, when
    // the current troop is known.
    gFieldBattle.vReset();
    gFieldBattle.vSetUp(a, d);
    gFieldBattle.vClearBattleFlags(BATTLE_QUICK);
    gFieldBattle.vPrepareWindow();
    gFieldBattle.vOpen();
    gFieldBattle.vSetCurrentTroop(MTroopHandle(rTroop(1, 0)));
    vRedrawFieldBattle(false);
  }

  // The screen point of a point of the battle window.
  static MPoint ptOnBattle(const MPoint& p) {
    // The projection works in points of the battle window, while mouse events and pixel reads use
    // screen points, so the window's corner is added.
    const MRect r = gFieldBattle.pAbsoluteRect();
    return MPoint(r.x + p.x, r.y + p.y);
  }
  // A cell fills a box 160 wide and 80 high whose upper left corner the projection gives, so half
  // of each leads to the middle. In orientation 0 cell (2,5) has its corner at (184,376) and its
  // centre at (264,416) in the window.
  static MPoint ptCellCentre(int32_t c, int32_t r) {
    const MPoint q = iBattleCellToScreen(c, r);
    return ptOnBattle(MPoint(q.x + 80, q.y + 40));
  }
};

// --- The projection --------------------------------------------------------------------------------------

TEST_F(BattleWindowTest, EveryCellsCentreMapsBackToItInAllFourOrientations) {
  // Each orientation needs a battle staged anew, because the view follows the attacker's facing at
  // set-up. Every cell goes to the screen and back, so an error in just one direction of the
  // projection is found.
  for (int32_t v = 0; v < 4; ++v) {
    SCOPED_TRACE(v);
    TearDown();
    SetUp();
    vShowBattle(v);
    ASSERT_EQ(gFieldBattle.iViewOrientation(), v);
    for (int32_t r = 0; r < kBoardRows; ++r) {
      for (int32_t c = 0; c < kBoardColumns; ++c) {
        const MPoint q = iBattleCellToScreen(c, r);
        EXPECT_EQ(gFieldBattle.pPointToCell(MPoint(q.x + 80, q.y + 40)), MPoint(c, r)) << c << "," << r;
      }
    }
    // A point left of or above the window must give (-1,-1) and not be rounded into a cell at the
    // edge.
    EXPECT_EQ(gFieldBattle.pPointToCell(MPoint(-1, 10)), MPoint(-1, -1));
    EXPECT_EQ(gFieldBattle.pPointToCell(MPoint(10, -1)), MPoint(-1, -1));
  }
  // In orientation 0 (the last above is 3): the corner of the far cell and a point
  // inside it.
  TearDown();
  SetUp();
  vShowBattle(0);
  EXPECT_EQ(iBattleCellToScreen(2, 5), MPoint(184, 376));
  EXPECT_EQ(gFieldBattle.pPointToCell(MPoint(264, 416)), MPoint(2, 5));
  // This point is inside the window but on no cell, and gets the same answer as one outside.
  EXPECT_EQ(gFieldBattle.pPointToCell(MPoint(0, 0)), MPoint(-1, -1));
}

// --- The sprites -----------------------------------------------------------------------------------------

TEST_F(BattleWindowTest, TheSpriteFollowsKindPoseFacingSizeAndSide) {
  // Gives one troop on each side every mix of inputs in the table and compares the picture number.
  // No drawing is needed, since the number is worked out from the troop and its side.
  struct Case {
    const char* what;
    int32_t side, pictureKind, men, facing, display, picture;
  };
  // Within a pose the number is the base + 6 * facing + 2 * size + side, with size 0 below 300
  // men, 1 up to 599 and 2 for the larger ones here. For 650 defenders facing 1 that is 1171 + 6 +
  // 4 + 0 = 1181. A pose or its blink moves on by whole blocks of 4 * 6 = 24, as from 1339
  // standing to 1363 swinging and 1387 blinking. Bit 0x8000 has to be there together with a pose
  // bit for anything but the standing picture.
  const Case cases[] = {
      {"a defender's standing foot troop of 650 facing 1", 0, 0, 650, 1, 0, 1181},
      {"the same troop of the attacker", 1, 0, 650, 1, 0, 1182},
      {"300 men: the middle size", 0, 0, 300, 0, 0, 1173},
      {"599 men: the middle size", 0, 0, 599, 0, 0, 1173},
      {"299 men: the smallest", 0, 0, 299, 0, 0, 1171},
      {"a swing", 0, 1, 100, 0, 0x8002, 1363},
      {"a swing blinking", 0, 1, 100, 0, 0x9002, 1387},
      {"the blink bit alone draws standing", 0, 1, 100, 0, 0x1002, 1339},
      {"mounted guns shooting share the ship row", 1, 4, 900, 3, 0x8004, 1867 + 18 + 4 + 1},
      {"struck by arrows", 0, 8, 100, 2, 0x8010, 2443 + 12},
      {"pose bit 15 without a pose stands", 0, 2, 100, 0, 0x8000, 1507},
  };
  MCommander& ga = rLeader(10, *castleA);
  MCommander& gd = rLeader(20, *castleB);
  MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 0, {{TROOP_FOOT, 500, 0}});
  MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), 2, {{TROOP_FOOT, 500, 0}});
  vStage(a, d);
  for (const Case& c : cases) {
    MTroop& t = rTroop(c.side, 0);
    // All five inputs are written for every row, so nothing left by the row before can affect the
    // picture.
    t.iSetPictureKind(c.pictureKind);
    t.iSetSoldiers(c.men);
    rSide(c.side).iSetFacing(c.facing);
    t.vSetDisplayState(c.display);
    EXPECT_EQ(iTroopSprite(MTroopHandle(t)), c.picture) << c.what;
  }
}

// --- The command menu ------------------------------------------------------------------------------------

TEST_F(BattleWindowTest, TheMenuLaysOutThreeToARowAndAnswersTheCommandOrCancelled) {
  const int32_t ids[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  const int32_t pictures[16] = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};
  // Buttons are 48 by 24, starting at (4,28), so button i stands at x = 4 + 48 * (i % 3) and y =
  // 28 + 24 * (i / 3). Four buttons need two rows, which makes the height 28 + 2 * 24 + 4 = 80;
  // the width stays 4 + 3 * 48 + 4 = 152 for any number of rows.
  gCommandMenu.vLayoutButtons(ids, pictures, 4);
  EXPECT_EQ(gCommandMenu.iWidth(), 152);
  EXPECT_EQ(gCommandMenu.iHeight(), 80);
  const MPoint corners[4] = {{4, 28}, {52, 28}, {100, 28}, {4, 52}};
  for (int32_t i = 0; i < 4; ++i) {
    const MRect& r = gCommandMenu.rButton(i).rect;
    EXPECT_EQ(MPoint(r.x, r.y), corners[i]) << i;
    EXPECT_EQ(MPoint(r.w, r.h), MPoint(48, 24)) << i;
  }
  // Sixteen buttons take six rows, the last with one button: 28 + 6 * 24 + 4 = 176.
  gCommandMenu.vLayoutButtons(ids, pictures, 16);
  EXPECT_EQ(gCommandMenu.iWidth(), 152);
  EXPECT_EQ(gCommandMenu.iHeight(), 176);
  // The menu is run below with buttons of its own, so the ones laid out by hand are taken out
  // first.
  gCommandMenu.vRemoveButtons();

  vShowBattle(0);
  // The last entry carries a bit above the low twelve: 0x100C must come back as 0x00C, which is
  // 12.
  const int32_t offered[5] = {0, 2, 5, 9, 0x100C};
  // A click on the fifth button answers its command (the id's low 12 bits).
  vPlay([this] {
    vDump("battle_command_menu_v0.png");
    const MIconButton& b = gCommandMenu.rButton(4);
    const MRect r = gCommandMenu.pAbsoluteRect();
    // Half the button's size is added to hit its middle. The button's rectangle is relative to the
    // menu, so the menu's place on the screen is added too.
    vQueueClickAt(MPoint(r.x + b.rect.x + 24, r.y + b.rect.y + 12));
  });
  EXPECT_EQ(iRunBattleCommandMenu(offered, pictures, 5), 12);
  EXPECT_FALSE(gCommandMenu.bIsTopWindow() && (gCommandMenu.flags & CONTAINER_SHOWN) != 0);
  // After an answer the menu must be neither shown on top nor keep its buttons, or the next run
  // would add to them.
  EXPECT_EQ(gCommandMenu.iButtonCount(), 0);
  // A right click cancels.
  vPlay([this] {
    const MRect r = gCommandMenu.pAbsoluteRect();
    vQueueClickAt(MPoint(r.x + 10, r.y + 10), true);
  });
  EXPECT_EQ(iRunBattleCommandMenu(offered, pictures, 5), kCommandMenuCancelled);
  // Both scripted clicks were used, so neither answer came about without the click meant for it.
  EXPECT_TRUE(script.empty());
}

// --- The pick prompt -------------------------------------------------------------------------------------

TEST_F(BattleWindowTest, ThePromptOpensByTheOrientationAndPicksOnlyCellsBesideIt) {
  struct Case {
    int32_t v;
    bool topRight;
  };
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{3, false}}) {
    SCOPED_TRACE(c.v);
    TearDown();
    SetUp();
    vShowBattle(c.v);
    const MRect battle = gFieldBattle.pAbsoluteRect();
    // These are filled in by the script while the prompt is open and read after the call has
    // returned. That works because the pick blocks in this scope until the script has cancelled
    // it.
    MRect prompt;
    MPoint under(-1, -1);
    // The first click falls on a cell under the prompt (no pick), the second
    // cancels.
    vPlay([&] {
      vDump("battle_pick_prompt_v" + std::to_string(c.v) + ".png");
      prompt = gPickPrompt.pAbsoluteRect();
      // Searches for a screen point that is on a cell and under the prompt as well, in steps of 4
      // pixels. The box around a cell also contains points that belong to no cell or to another,
      // so each point is put back through pPointToCell. All four loops stop at the first hit.
      for (int32_t r = 0; r < kBoardRows && under.x < 0; ++r) {
        for (int32_t col = 0; col < kBoardColumns && under.x < 0; ++col) {
          const MPoint q = iBattleCellToScreen(col, r);
          for (int32_t y = q.y; y < q.y + 80 && under.x < 0; y += 4) {
            for (int32_t x = q.x; x < q.x + 160 && under.x < 0; x += 4) {
              const MPoint s = ptOnBattle(MPoint(x, y));
              if (bPointInRect(s, prompt) && gFieldBattle.pPointToCell(MPoint(x, y)) == MPoint(col, r)) under = s;
            }
          }
        }
      }
      if (under.x >= 0) vQueueClickAt(under);
    });
    // Runs at a later wait than the first step, when the prompt's place is known. If the click
    // under the prompt had counted as a pick, the call would have ended before this one and not
    // answered -1.
    vPlay([&] { vQueueClickAt(MPoint(prompt.x + 20, prompt.y + 30), true); });
    // The 7 is only a marker: a cancelled pick must leave the caller's values alone.
    int32_t column = 7;
    int32_t row = 7;
    // Tall enough to cover part of the board.
    EXPECT_EQ(bPickBattleCell(column, row, SJ("攻撃目標を選んでください\n一\n二\n三\n四\n五")), -1);
    EXPECT_EQ(column, 7);
    EXPECT_EQ(prompt.y, battle.y + 32);
    if (c.topRight) {
      // Clearing the low three bits rounds down to a multiple of 8, so 565 would become 560. The
      // window's left edge is rounded the same way in the other orientations.
      EXPECT_EQ(prompt.x, (battle.x + 760 - prompt.w) & ~7);
    } else {
      EXPECT_EQ(prompt.x, battle.x & ~7);
    }
    // Makes sure the first click really was made; without a covered cell the test would pass
    // having shown nothing.
    EXPECT_GE(under.x, 0) << "no cell lies under the prompt";
    // The board's idle work must not stay suspended once the prompt is closed.
    EXPECT_EQ(gFieldBattle.iBattleFlags() & BATTLE_IDLE_SUSPENDED, 0);
  }
}

TEST_F(BattleWindowTest, ATargetPickAnswersTheTroopOnTheCellOrNone) {
  vShowBattle(1);
  const MTroop& enemy = rTroop(0, 0);
  const MPoint at = enemy.pPosition();
  MPoint empty(-1, -1);
  // The break leaves only the inner loop; the test of empty.x in the outer loop ends the search.
  for (int32_t r = 0; r < kBoardRows && empty.x < 0; ++r) {
    for (int32_t c = 0; c < kBoardColumns; ++c) {
      if (gFieldBattle.pTroopAtCell(c, r).bIsNone()) {
        empty = MPoint(c, r);
        break;
      }
    }
  }
  ASSERT_GE(empty.x, 0);
  vPlay([&] { vQueueClickAt(ptCellCentre(at.x, at.y)); });
  EXPECT_EQ(pPickBattleTarget(SJ("目標")).pGet(), &enemy);
  // A finished pick has to leave target picking off and the command phase bit on, or the next
  // mouse move or menu choice would be handled as if the pick were still open.
  EXPECT_EQ(gFieldBattle.iTargetPicking(), 0);
  EXPECT_NE(gWorld.iTestMenuBits(kCommandPhaseMenuBit), 0);
  // A click on an empty cell does end the pick, with no troop as its answer. A right click gives
  // none even on a cell with a troop, so a caller cannot tell these two apart by the value.
  vPlay([&] { vQueueClickAt(ptCellCentre(empty.x, empty.y)); });
  EXPECT_TRUE(pPickBattleTarget(SJ("目標")).bIsNone());
  vPlay([&] { vQueueClickAt(ptCellCentre(at.x, at.y), true); });
  EXPECT_TRUE(pPickBattleTarget(SJ("目標")).bIsNone());
  int32_t column = -1;
  int32_t row = -1;
  vPlay([&] { vQueueClickAt(ptCellCentre(at.x, at.y)); });
  // Picking a cell, unlike picking a target, reports the cell itself and does not look at who
  // stands on it.
  EXPECT_EQ(bPickBattleCell(column, row, SJ("移動先")), kFirstPickResult);
  EXPECT_EQ(MPoint(column, row), at);
  EXPECT_TRUE(script.empty());
}

TEST_F(BattleWindowTest, TheHoverCursorFollowsTheMouseAndLeavesTheBoardAsItWas) {
  vShowBattle(0);
  const MTroop& enemy = rTroop(0, 0);
  const MPoint at = enemy.pPosition();
  const MPoint centre = ptCellCentre(at.x, at.y);
  // Copies the window's pixels row by row from the screen, so that two moments can be compared.
  auto picture = [] {
    std::vector<uint8_t> pixels;
    const MRect r = gFieldBattle.pAbsoluteRect();
    for (int32_t y = 0; y < r.h; ++y) {
      for (int32_t x = 0; x < r.w; ++x) pixels.push_back(iPixel(r.x + x, r.y + y));
    }
    return pixels;
  };
  const std::vector<uint8_t> before = picture();
  int32_t steps = 0;
  int32_t drawn = 0;
  MPoint cursor(-1, -1);
  // Takes the place of the fixture's script and counts the waits. The mouse moves at the first
  // one; the look at the cursor comes 400 waits later, when the move has been handled and the
  // cursor drawn, and well within the pump limit of 4000. The right click then ends the pick.
  gModalTestControl.step = [&] {
    if (steps == 0) sh().queueMouseMove(centre.x, centre.y);
    if (steps == 400) {
      // Read while the prompt is still open, because closing it takes the cursor away and resets
      // this value, as is checked below.
      drawn = gPickPrompt.cursorDrawn;
      cursor = MPoint(gPickPrompt.cursorColumn, gPickPrompt.cursorRow);
      vDump("battle_hover_cursor_v0.png");
      vQueueClickAt(centre, true);
    }
    ++steps;
  };
  EXPECT_TRUE(pPickBattleTarget(SJ("目標")).bIsNone());
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(cursor, at);
  EXPECT_EQ(gPickPrompt.cursorDrawn, 0);
  // The prompt's own area aside (it is closed and the board below redrawn), the
  // cell under the cursor is as it was.
  const std::vector<uint8_t> after = picture();
  const MPoint q = iBattleCellToScreen(at.x, at.y);
  int32_t differing = 0;
  for (int32_t y = q.y; y < q.y + 80; ++y) {
    for (int32_t x = q.x; x < q.x + 160; ++x) {
      // The copy holds one window row after another, so a point is found at y * width + x with x
      // and y counted from the window's corner, which is what the projection gives.
      const size_t i = static_cast<size_t>(y) * kFieldBattleWidth + x;
      if (before[i] != after[i]) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

// --- The presentation ------------------------------------------------------------------------------------

TEST_F(BattleWindowTest, AnUnseenBattleNeitherWaitsNorDrawsButTellsItsResult) {
  MCommander& ga = rLeader(10, *castleA);
  MCommander& gd = rLeader(20, *castleB);
  MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 0, {{TROOP_FOOT, 500, 0}, {TROOP_GUNS, 400, 1}});
  MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), 2, {{TROOP_FOOT, 500, 0}});
  vStage(a, d);
  // Set after staging, so that the quick flag is sure to be on for the calls below.
  gFieldBattle.vSetBattleFlags(BATTLE_QUICK);
  ScreenLog seen(sh());
  // The host's clock and its count of presented pictures are the measure: a wait moves the first,
  // a drawing the second.
  const uint64_t clock = sh().milliseconds();
  const int presents = sh().presentCount();
  const MTroopHandle x(rTroop(1, 0));
  const MTroopHandle y(rTroop(0, 0));
  const MTroopHandle joiners[2] = {x, MTroopHandle(rTroop(1, 1))};
  // Every message, sound and animation of the presentation is called once. Each must return at
  // once for a battle that is not shown, or battles between computer sides would hold up the game.
  vBattleMessage(SJ("見えない"));
  vPairMessage(x, y, 16021);
  vTroopNameMessage(x, y, 16035);
  vBattleSpeech(x, y, 16021);
  vSpeechText(x, SJ("聞こえない"));
  iPlayBattleSound(8, 1);
  vWaitBattleSound(8);
  vAnimCritical(x, y);
  vAnimProvoke(x, y);
  vAnimConfuse(x, y);
  vAnimFeast(x, y);
  vAnimRally(x, y);
  vAnimDestroy(x, y);
  vAnimFire(x, y);
  vAnimNormalAttack(x, y, false);
  vAnimVolley(joiners, y, 2);
  vAnimBow(x, y, 0);
  vAnimGuns(x, y, 0);
  vAnimCharge(x, y);
  // The cannon is aimed at a cell. The target's position is read here, before the troop is taken
  // off the board in the next call.
  vAnimCannon(x, y->pPosition());
  vRemoveTroopFromBoard(y);
  // The target is already off the board here, so this also covers an effect on a troop without a
  // cell.
  vAnimExplosionOnTroop(y);
  gFieldBattle.vPlayEffectAt(MPoint(100, 100), 0);
  EXPECT_EQ(sh().milliseconds(), clock);
  EXPECT_EQ(sh().presentCount(), presents);
  EXPECT_TRUE(seen.lines.empty()) << seen.sAll();
  // An animation sets a pose and puts it back when done. No troop may be left in one, even where
  // the animation was skipped.
  for (int32_t i = 0; i < kTroopCount; ++i) EXPECT_EQ(gTroops[i].iDisplayState(), 0) << i;
  // The result is told all the same.
  gModalTestControl.step = [] {};
  // The outcome is the one text that the quick flag does not hold back.
  vResultMessage(SJ("勝敗"));
  EXPECT_TRUE(seen.bShown("勝敗")) << seen.sAll();
}

TEST_F(BattleWindowTest, NamesArrowsAndARoutedCommandersSilence) {
  MCommander& ga = rLeader(10, *castleA);
  MCommander& gd = rLeader(20, *castleB);
  MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 0, {{TROOP_FOOT, 500, 0}});
  MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), 2, {{TROOP_FOOT, 500, 0}});
  vStage(a, d);
  MTroop& t = rTroop(1, 0);
  // The cap is raised first so that code 7 in the cases below lies under it.
  t.vSetBoardCodeCap(9);
  struct Name {
    int32_t code;
    const char* name;
  };
  // The three names fit code % 5 + 1: code 0 is the first troop, 4 the fifth, and 7 gives 2 + 1,
  // the third.
  for (const Name n : {Name{0, "第１部隊"}, Name{4, "第５部隊"}, Name{7, "第３部隊"}}) {
    t.iSetBoardCode(n.code);
    EXPECT_EQ(host::sjisToUtf8(sTroopName(MTroopHandle(t))), n.name) << n.code;
  }
  struct Arrows {
    int32_t men, arrows;
  };
  // One arrow for each full hundred men, kept between 3 and 9: 250 men would give 2 and get 3, 400
  // give 4, 950 give 9, and 3000 would give 30 and get 9.
  for (const Arrows c : {Arrows{50, 3}, Arrows{250, 3}, Arrows{400, 4}, Arrows{950, 9}, Arrows{3000, 9}}) {
    t.iSetSoldiers(c.men);
    EXPECT_EQ(iArrowCount(MTroopHandle(t)), c.arrows) << c.men;
  }

  ScreenLog seen(sh());
  gModalTestControl.step = [] {};
  // The same speech is asked for twice with just the routed flag changed in between, so the
  // silence can only be due to that flag.
  t.vSetRouted();
  vBattleSpeech(MTroopHandle(t), MTroopHandle(rTroop(0, 0)), 16021);
  EXPECT_TRUE(seen.lines.empty()) << seen.sAll();
  t.vClearRouted();
  vBattleSpeech(MTroopHandle(t), MTroopHandle(rTroop(0, 0)), 16021);
  ASSERT_EQ(seen.lines.size(), 1u) << seen.sAll();
  EXPECT_TRUE(seen.lines[0].bSpeech());
}

// Puts effects and saved areas where part of them lies outside the window, in every orientation,
// since each one brings other cells to the edges.
TEST_F(BattleWindowTest, EffectsAndAreasAtTheBoardsEdgesStayInsideTheSurface) {
  for (int32_t v = 0; v < 4; ++v) {
    SCOPED_TRACE(v);
    TearDown();
    SetUp();
    vShowBattle(v);
    vDump("battle_board_v" + std::to_string(v) + ".png");
    // Effects cut short by a key each, on every cell of the board's top row and its
    // far corners.
    for (int32_t r = 0; r < kBoardRows; ++r) {
      for (int32_t c = 0; c < kBoardColumns; ++c) {
        const MPoint q = iBattleCellToScreen(c, r);
        sh().queueKey(0x20);
        // The point is 24 pixels above the cell's corner, so for cells near the top the effect
        // reaches beyond the surface.
        gFieldBattle.vPlayEffectAt(MPoint(q.x + 8, q.y - 24), 6);
      }
    }
    // An area that reaches past every edge is kept in a buffer of its own size.
    struct Corner {
      MPoint at;
      size_t outside;  // a byte of the buffer whose pixel lies off the window
    };
    // Each area sticks out at another corner, and the byte watched is the one for that corner's
    // outermost pixel: the first byte, the end of the first row, the start of the last row and the
    // last byte. With the area at (-100,-100), byte 0 belongs to the pixel (-100,-100).
    const Corner corners[4] = {{{-100, -100}, 0},
                               {{700, -50}, kEffectAreaWidth - 1},
                               {{-60, 470}, kEffectAreaBytes - kEffectAreaWidth},
                               {{720, 480}, kEffectAreaBytes - 1}};
    for (const Corner& c : corners) {
      // The filling makes writes visible. Saving must skip pixels off the window but keep the
      // others at their usual offsets, so the watched byte still holds 0xAB after both calls.
      std::vector<uint8_t> area(kEffectAreaBytes, 0xAB);
      gFieldBattle.vSaveArea(c.at.x, c.at.y, kEffectAreaWidth, kEffectAreaHeight, area.data());
      gFieldBattle.vRestoreArea(c.at.x, c.at.y, kEffectAreaWidth, kEffectAreaHeight, 0, area.data());
      EXPECT_EQ(area[c.outside], 0xAB) << c.at.x << "," << c.at.y;
    }
    // The cell is saved before the cursor goes over it and restored afterwards; in any other order
    // the cursor itself would be saved.
    gFieldBattle.vSaveCellImage(MPoint(0, 0));
    gFieldBattle.vDrawCellCursor(MPoint(0, 0));
    gFieldBattle.vRestoreCellImage(MPoint(0, 0));
  }
}

// The scratch picture saves drawing work but is not needed for a right result. The board is drawn
// once with it and once without, and both must agree in every pixel.
TEST_F(BattleWindowTest, WithoutItsScratchPictureTheBoardIsDrawnAfreshAndLooksTheSame) {
  auto picture = [] {
    std::vector<uint8_t> pixels;
    const MRect r = gFieldBattle.pAbsoluteRect();
    for (int32_t y = 0; y < r.h; ++y) {
      for (int32_t x = 0; x < r.w; ++x) pixels.push_back(iPixel(r.x + x, r.y + y));
    }
    return pixels;
  };
  vShowBattle(2);
  ASSERT_NE(gFieldBattle.pScratchPicture(), nullptr);
  const std::vector<uint8_t> kept = picture();
  gFieldBattle.vClose();
  EXPECT_EQ(gFieldBattle.pScratchPicture(), nullptr);
  // Allocations fail only while the window is being prepared, which is where the scratch picture
  // is made. With -1 they work again before anything else runs.
  sh().failAllocationsAfter(0);
  gFieldBattle.vPrepareWindow();
  sh().failAllocationsAfter(-1);
  ASSERT_EQ(gFieldBattle.pScratchPicture(), nullptr);
  gFieldBattle.vOpen();
  vRedrawFieldBattle(false);
  EXPECT_TRUE(picture() == kept);
  // A header redraw alone keeps the picture too.
  vRedrawBattleHeader();
  EXPECT_TRUE(picture() == kept);
}

// Idle ticks are sent by hand, so the phase depends on their number and not on a clock. Ten ticks
// with a confused troop bring it to 1.
TEST_F(BattleWindowTest, TheStatusMarksAnimateOnlyWhileAHeldTroopWaitsAndNoPickIsOpen) {
  vShowBattle(0);
  rTroop(0, 0).vSetConfused();
  rTroop(0, 0).vSetBurning();
  MEvent tick;
  tick.type = EVENT_TICK;
  for (int32_t i = 0; i < 10; ++i) gFieldBattle.iOnIdle(tick);
  EXPECT_EQ(gFieldBattle.iAnimationPhase(), 1);
  EXPECT_NE(gFieldBattle.iBattleFlags() & BATTLE_MARKS_ANIMATING, 0);
  // While a pick is open the phase stands still: thirty ticks would otherwise have moved it on.
  gFieldBattle.vSetBattleFlags(BATTLE_IDLE_SUSPENDED);
  for (int32_t i = 0; i < 30; ++i) gFieldBattle.iOnIdle(tick);
  EXPECT_EQ(gFieldBattle.iAnimationPhase(), 1);
  gFieldBattle.vClearBattleFlags(BATTLE_IDLE_SUSPENDED);
  // Without a held troop the marks do not just stop: the phase goes back to 0 and the animating
  // flag is dropped.
  rTroop(0, 0).vClearFlagBits(TROOP_HELD);
  for (int32_t i = 0; i < 10; ++i) gFieldBattle.iOnIdle(tick);
  EXPECT_EQ(gFieldBattle.iAnimationPhase(), 0);
  EXPECT_EQ(gFieldBattle.iBattleFlags() & BATTLE_MARKS_ANIMATING, 0);
}

// Plays one shown battle twice from the same seed and the same clicks. Anything taken from outside
// the seed, such as time or values left from the first battle, would make the two records differ.
TEST_F(BattleWindowTest, AShownBattlePlayedTwiceWithTheSameSeedDrawsTheSameNumbers) {
  houseA->bMarkPlayer();
  gWorld.vSetPlayerSlot(0, *houseA);
  std::vector<uint32_t> runs[2];
  for (std::vector<uint32_t>& run : runs) {
    TearDown();
    SetUp();
    // The new SetUp has built other houses, so the mark set before the loop is gone and the player
    // has to be named again.
    houseA->bMarkPlayer();
    gWorld.vSetPlayerSlot(0, *houseA);
    MCommander& ga = rLeader(10, *castleA, 70);
    MCommander& gd = rLeader(20, *castleB, 60);
    MUnit& a = rArmy(1, ga, castleA, MPoint(30, 20), 1, {{TROOP_FOOT, 800, 0}, {TROOP_GUNS, 400, 1}});
    MUnit& d = rArmy(2, gd, castleB, MPoint(31, 20), 3, {{TROOP_FOOT, 700, 0}, {TROOP_CAVALRY, 300, 4}});
    ScreenLog seen(sh());
    // The same clicks: a click into the window whenever a box waits; the player
    // closes the command menu and lets the troop wait.
    seen.whenNoneLeft = true;
    // Decides by what is on the screen and not by a count of waits: a right click closes the
    // command menu when it is shown, and anything else that waits gets a click in the window.
    gModalTestControl.step = [this] {
      if ((gCommandMenu.flags & CONTAINER_SHOWN) != 0) {
        const MRect r = gCommandMenu.pAbsoluteRect();
        vQueueClickAt(MPoint(r.x + 10, r.y + 10), true);
      } else {
        vQueueClickAt(MPoint(400, 300));
      }
    };
    // The seed is set last, directly before the battle, so that draws made while the world was
    // built cannot matter.
    gRandomSeed = 777;
    gFieldBattle.vRunBattle(a, d);
    for (const int32_t n : vDigest()) run.push_back(static_cast<uint32_t>(n));
    // The seed left at the end shows whether both battles made the same draws, even where the
    // troops came out alike. The number of texts shown does the same for the presentation.
    run.push_back(gRandomSeed);
    run.push_back(static_cast<uint32_t>(seen.lines.size()));
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_FALSE(gFieldBattle.bShown());
}

}  // namespace
}  // namespace zmtest
