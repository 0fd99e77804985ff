// The siege window as a player plays it on the scripted host: the buttons each role
// shows, what each button asks and ends the phase with, the post commander picked on
// the map, the commands the window does not take, which pieces and posts can be
// picked up, the end test's order, drags that end at the edges of the screen with
// everything put back, and the title-bar drag of another window that stops the
// pointer-following meanwhile.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/battle/siege/siege_window_fixture.h"
#include "platform/sjis.h"
#include "ui/ui_hooks.h"

namespace zmtest {
namespace {

class SiegeWindowPlay : public SiegeWindowTest {
 protected:
  void SetUp() override {
    SiegeWindowTest::SetUp();
    vUseFortress();
    vStartSiege();
    vOpenWindow();
  }
};

// --- Buttons ----------------------------------------------------------------------------------------

TEST_F(SiegeWindowPlay, EachRoleShowsItsButtonsWithItsPictures) {
  struct Case {
    int32_t role;
    std::vector<std::pair<int32_t, int32_t>> shown;  // command, picture
  } cases[] = {
      {ROLE_DEPLOY, {{227, 253}, {230, 109}}},
      {ROLE_CANNON, {{227, 253}, {230, 110}}},
      {ROLE_ATTACK, {{225, 276}, {226, 250}, {227, 253}, {228, 200}, {229, 287}}},
      {ROLE_INTERCEPT, {{225, 276}, {226, 275}, {227, 253}}},
  };
  for (const Case& c : cases) {
    gSiegeWindow.vSetRole(c.role);
    gSiegeWindow.vOpen();
    std::vector<std::pair<int32_t, int32_t>> shown;
    for (MIconButton& b : gSiegeWindow.buttons) {
      EXPECT_EQ(b.parent, &gSiegeWindow) << "role " << c.role;
      if (b.bShown()) shown.emplace_back(static_cast<int32_t>(b.iCommandId()), b.picture);
    }
    EXPECT_EQ(shown, c.shown) << "role " << c.role;
    // A shown button stands where the player sees its picture.
    for (const auto& [command, picture] : c.shown) {
      const MRect r = pScreenRect(*pControl(gSiegeWindow, command));
      EXPECT_TRUE(bShowsPicture(picture, r.x + (r.w - gWinFramePack.pEntrySize(picture).x) / 2,
                                r.y + (r.h - gWinFramePack.pEntrySize(picture).y) / 2))
          << "role " << c.role << ", button " << command;
    }
  }
  gSiegeWindow.vClose();
  for (MIconButton& b : gSiegeWindow.buttons) EXPECT_EQ(b.parent, nullptr) << "closing takes the buttons off";
}

// Each button of each role, with the player's answers in turn: a no leaves the
// phase running and changes nothing, a yes ends it with the role's result.
TEST_F(SiegeWindowPlay, EachRoleHandlesItsButtonsAndQuestions) {
  constexpr int32_t kNone = -1;
  const std::string delegate = "コンピュータに委任しますか？";
  const std::string empty = "兵が配置されていません\nこのままでは負けになります";
  struct Step {
    int32_t command;
    int32_t answer;  // kNone: no question, 0 no, 1 yes
  };
  struct Case {
    const char* name;
    int32_t role;
    std::function<void()> prepare;
    std::vector<Step> steps;
    std::vector<std::string> questions;
    int32_t result;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"nobody deployed: the loss only when accepted",
       ROLE_DEPLOY,
       [] {},
       {{230, 0}, {230, 1}},
       {empty, empty},
       0,
       [] { EXPECT_FALSE(gSiege.bDefenderByComputer()); }},
      {"a garrison deployed: the deployment ends",
       ROLE_DEPLOY,
       [] { post(2)->iSetSoldiers(100); },
       {{230, kNone}},
       {},
       -1,
       [] {}},
      {"the deployment handed to the computer",
       ROLE_DEPLOY,
       [] { gSiege.vMarkManned(false); },
       {{227, 0}, {227, 1}},
       {delegate, delegate},
       -1,
       [] {
         EXPECT_TRUE(gSiege.bDefenderByComputer());
         EXPECT_TRUE(gSiege.bRepeatPhase());
         EXPECT_FALSE(keep()->bIsMarked()) << "the deployment marks go";
         EXPECT_FALSE(zone(1)->bIsMarked());
       }},
      {"the cannon fire ended",
       ROLE_CANNON,
       [] { keep()->vSetTarget(); },
       {{230, 0}, {230, 1}},
       {"大砲攻撃を終了しますか？", "大砲攻撃を終了しますか？"},
       2,
       [] {
         EXPECT_FALSE(gSiege.bAttackerByComputer());
         EXPECT_FALSE(keep()->bIsTarget());
       }},
      {"the cannon fire handed to the computer",
       ROLE_CANNON,
       [] { keep()->vSetTarget(); },
       {{227, 1}},
       {delegate},
       -1,
       [] {
         EXPECT_TRUE(gSiege.bAttackerByComputer());
         EXPECT_FALSE(keep()->bIsTarget());
       }},
      {"the attack phase ended", ROLE_ATTACK, [] {}, {{225, kNone}}, {}, kNoModalResult, [] {}},
      {"the attacker retreats",
       ROLE_ATTACK,
       [] {},
       {{226, 0}, {226, 1}},
       {"本当に退却しますか？", "本当に退却しますか？"},
       1,
       [] { EXPECT_FALSE(gBattleManager.bIsSurrendered()); }},
      {"the attack handed to the computer",
       ROLE_ATTACK,
       [] {},
       {{227, 1}},
       {delegate},
       -1,
       [] {
         EXPECT_TRUE(gSiege.bAttackerByComputer());
         EXPECT_FALSE(gSiege.bDefenderByComputer());
       }},
      {"the interception ended", ROLE_INTERCEPT, [] {}, {{225, kNone}}, {}, kNoModalResult, [] {}},
      {"the castle surrenders",
       ROLE_INTERCEPT,
       [] {},
       {{226, 0}, {226, 1}},
       {"本当に降伏しますか？", "本当に降伏しますか？"},
       0,
       [] { EXPECT_TRUE(gBattleManager.bIsSurrendered()); }},
      {"the interception handed to the computer",
       ROLE_INTERCEPT,
       [] {},
       {{227, 1}},
       {delegate},
       -1,
       [] { EXPECT_TRUE(gSiege.bDefenderByComputer()); }},
  };
  for (const Case& c : cases) {
    gSiege.vClearAttackerByComputer();
    gSiege.vClearDefenderByComputer();
    gSiege.vClearRepeatPhase();
    gBattleManager.vClearSurrendered();
    for (int32_t i = 1; i <= kSiegePostCount; ++i) post(i)->iSetSoldiers(0);
    shownTexts.clear();
    c.prepare();
    bool ranOn = true;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      vPlayClick(gSiegeWindow, c.steps[i].command);
      if (c.steps[i].answer != kNone) vPlayAnswer(c.steps[i].answer == 1);
      // After a no, the phase still runs in its role.
      if (c.steps[i].answer == 0) {
        vPlay([&ranOn, &c] { ranOn = ranOn && gModalDone == 0 && gSiegeWindow.iRole() == c.role; });
      }
    }
    EXPECT_EQ(iRunPhase(c.role), c.result) << c.name;
    EXPECT_TRUE(bScriptDone()) << c.name;
    EXPECT_TRUE(ranOn) << c.name;
    EXPECT_EQ(shownTexts, c.questions) << c.name;
    EXPECT_EQ(gModalTestControl.limitHits, 0) << c.name;
    c.check();
  }
}

// Picking a post commander on the map answers his number; a daimyo, a post without
// a commander or a click on nothing answers 0, and the phase's buttons do nothing.
TEST_F(SiegeWindowPlay, APickedPostAnswersItsCommanderUnlessHeIsADaimyo) {
  MCommander& retainer = rStationed(20, 2, 100);
  post(1)->iSetSoldiers(100);
  post(1)->vSetCommander(*lordA);
  struct Case {
    const char* name;
    MPoint at;
    int32_t result;
  } cases[] = {
      {"a retainer at zone 1's post", zone(1)->pPoint(), retainer.iNumber()},
      {"the daimyo at the keep", keep()->pPosition(), 0},
      {"zone 2's post without a commander", zone(2)->pPoint(), 0},
      {"open ground", MPoint(600, 300), 0},
  };
  for (const Case& c : cases) {
    // The phase's buttons stay shown while the player picks on the map.
    gSiegeWindow.vSetRole(ROLE_ATTACK);
    gSiegeWindow.vOpen();
    for (int32_t command = 225; command <= 229; ++command) vPlayClick(gSiegeWindow, command);
    vPlay([this, &c] { vQueueClickAt(pCentre(c.at)); });
    // The pick runs inside the phase, in its window as it stands.
    gSiegeWindow.vSetRole(ROLE_PICK_POST);
    gSiegeWindow.vEnableInput();
    EXPECT_EQ(iRunModal(), c.result) << c.name;
    gSiegeWindow.vDisableInput();
    gModalDone = 0;
    gModalResult = kNoModalResult;
    EXPECT_TRUE(bScriptDone()) << c.name << ": the buttons did not end the pick";
    EXPECT_TRUE(shownTexts.empty()) << c.name << ": no button asked anything";
  }
}

// While input is off, while a command is handled, and for a side that the computer
// plays, a button does nothing: were it taken, its question would keep a modal run
// waiting until the test's limit.
TEST_F(SiegeWindowPlay, CommandsAreIgnoredWhileInputIsOffBusyOrForTheComputer) {
  struct Case {
    const char* name;
    int32_t role;
    int32_t command;
    std::function<void()> prepare;
  } cases[] = {
      {"input off", ROLE_ATTACK, 226, [] { gSiegeWindow.vDisableInput(); }},
      {"busy", ROLE_BUSY, 226, [] {}},
      {"an attack played by the computer", ROLE_ATTACK, 226, [] { gSiege.vSetAttackerByComputer(); }},
      {"a cannon fire played by the computer", ROLE_CANNON, 230, [] { gSiege.vSetAttackerByComputer(); }},
      {"a deployment played by the computer", ROLE_DEPLOY, 230, [] { gSiege.vSetDefenderByComputer(); }},
      {"an interception played by the computer", ROLE_INTERCEPT, 226, [] { gSiege.vSetDefenderByComputer(); }},
  };
  for (const Case& c : cases) {
    gSiege.vClearAttackerByComputer();
    gSiege.vClearDefenderByComputer();
    gSiegeWindow.vEnableInput();
    gSiegeWindow.vSetRole(c.role);
    c.prepare();
    gModalDone = 0;
    gModalResult = kNoModalResult;
    MEvent event;
    event.type = EVENT_LEFT_CLICK;
    event.code = c.command;
    gSiegeWindow.iOnCommand(event);
    EXPECT_EQ(gModalDone, 0) << c.name;
    EXPECT_EQ(gModalResult, kNoModalResult) << c.name;
    EXPECT_EQ(gSiegeWindow.iRole(), c.role) << c.name;
    EXPECT_EQ(gModalTestControl.limitHits, 0) << c.name << ": nothing was asked";
  }
}

// --- Picking up -----------------------------------------------------------------------------------------

TEST_F(SiegeWindowPlay, OnlyAPieceThatMayStillActIsPickedUp) {
  struct Case {
    const char* name;
    bool acted;
    bool held;
    bool picked;
  } cases[] = {
      {"fresh", false, false, true},
      {"acted", true, false, false},
      {"held", false, true, false},
  };
  for (const Case& c : cases) {
    const MSiegePieceHandle p = pieceAt(1, spot(1)->pPosition());
    p->iSetFlags(0);
    if (c.acted) p->vSetActed();
    if (c.held) p->vSetHeld();
    bool seen = false;
    bool dragBit = false;
    vHookDrag(pOnScreen(MPoint(400, 300)), [&] {
      seen = seen || p->bIsSelected();
      dragBit = dragBit || (gWorld.iInteractionWord() & 0x0002) != 0;
    });
    vPlay([this, p] { vStartDrag(pCentre(p->pPosition())); });
    vPlayClick(gSiegeWindow, SIEGE_END_PHASE);
    EXPECT_EQ(iRunPhase(ROLE_ATTACK), kNoModalResult) << c.name;
    EXPECT_TRUE(bDragDone()) << c.name;
    EXPECT_EQ(seen, c.picked) << c.name;
    EXPECT_EQ(dragBit, c.picked) << c.name;
    EXPECT_FALSE(p->bIsSelected()) << c.name;
    EXPECT_EQ(gWorld.iInteractionWord() & 0x0002, 0u) << c.name;
    EXPECT_EQ(sh().cursor(), host::Cursor::Arrow) << c.name;
    EXPECT_TRUE(bSamePoint(p->pPosition(), spot(1)->pPosition())) << c.name << ": no action moved it";
    sh().setIdleHook(nullptr);
  }
}

TEST_F(SiegeWindowPlay, OnlyAMannedPostThatMayStillActIsDragged) {
  struct Case {
    const char* name;
    int32_t soldiers;
    bool spent;
    bool held;
    bool dragged;
  } cases[] = {
      {"manned", 200, false, false, true},
      {"spent", 200, true, false, false},
      {"held", 200, false, true, false},
      {"empty", 0, false, false, false},
  };
  const MSiegePostHandle p = post(2);  // zone 1's
  pieceAt(1, zone(1)->pCell(0));
  for (const Case& c : cases) {
    p->iSetFlags(0);
    p->iSetSoldiers(c.soldiers);
    p->iSetActionsLeft(1);
    if (c.spent) p->vSetSpent();
    if (c.held) p->vSetHeld();
    bool highlighted = false;
    bool threatened = false;
    vHookDrag(pCentre(zone(1)->pCell(0)), [&] {
      highlighted = highlighted || p->bIsHighlighted();
      threatened = threatened || piece(1)->bIsThreatened();
    });
    vPlay([this] { vStartDrag(pCentre(zone(1)->pPoint())); });
    vPlayClick(gSiegeWindow, SIEGE_END_PHASE);
    EXPECT_EQ(iRunPhase(ROLE_INTERCEPT), kNoModalResult) << c.name;
    EXPECT_TRUE(bDragDone()) << c.name;
    EXPECT_EQ(highlighted, c.dragged) << c.name;
    EXPECT_EQ(threatened, c.dragged) << c.name << ": the pieces it could strike are marked";
    EXPECT_FALSE(p->bIsHighlighted()) << c.name;
    EXPECT_FALSE(piece(1)->bIsThreatened()) << c.name;
    // Let go on the piece it threatens, a dragged post strikes it and spends its action.
    EXPECT_EQ(p->iActionsLeft(), c.dragged ? 0 : 1) << c.name;
    sh().setIdleHook(nullptr);
  }
}

// --- Dragging ---------------------------------------------------------------------------------------------

// The image follows the pointer to each corner of the screen, where its rectangle
// lies partly off the surface, and the screen is whole again after the release;
// the drag bit, the cursor and the pointer's range are back.
TEST_F(SiegeWindowPlay, ADragEndingAtAnyEdgeOfTheScreenPutsTheScreenBack) {
  const MSiegePieceHandle p = pieceAt(1, spot(2)->pPosition());
  const MPoint start = pCentre(p->pPosition());
  const std::vector<uint8_t> before = vScreen();
  const uint32_t word = 0x0100;
  gWorld.vSetInteractionWord(word);
  const MPoint corners[] = {MPoint(0, 0), MPoint(767, 0), MPoint(0, 511), MPoint(767, 511), MPoint(400, 260)};
  for (const MPoint& corner : corners) {
    bool dragBit = false;
    bool dragCursor = false;
    bool imageShown = false;
    vHookDrag(corner, [&] {
      dragBit = dragBit || (gWorld.iInteractionWord() & 0x0002) != 0;
      dragCursor = dragCursor || sh().cursor() == host::Cursor::Drag;
      imageShown = imageShown || vScreen() != before;
    });
    vStartDrag(start);
    const MPoint drop = gSiegeWindow.bDragPiece(
        MPoint(start.x - gSiegeWindow.origin.x, start.y - gSiegeWindow.origin.y), p->pPosition(), p->iPicture(0));
    sh().setIdleHook(nullptr);
    EXPECT_TRUE(bDragDone());
    EXPECT_TRUE(bSamePoint(drop, MPoint(corner.x - gSiegeWindow.origin.x, corner.y - gSiegeWindow.origin.y)))
        << corner.x << "," << corner.y;
    EXPECT_TRUE(dragBit && dragCursor && imageShown) << corner.x << "," << corner.y;
    EXPECT_EQ(vScreen(), before) << corner.x << "," << corner.y << ": the screen under the image is back";
    EXPECT_EQ(gWorld.iInteractionWord(), word) << corner.x << "," << corner.y;
    EXPECT_EQ(sh().cursor(), host::Cursor::Arrow) << corner.x << "," << corner.y;
  }
}

// Another window dragged by its title bar while the siege window is shown: the
// siege window stops following the pointer during the drag, and follows it again
// afterwards.
TEST_F(SiegeWindowPlay, DraggingAnotherWindowsTitleBarPausesThePointerFollowing) {
  MWindow other;
  other.vCreate(160, 240, 200, 96, 0, WINDOW_STYLE_TITLE_BAR, SJ("移動"), 10);
  other.vOpen();
  std::vector<int32_t> duringDrag;
  const MPoint bar = pScreenRect(*other.dragBar).pPos();
  vHookDrag(MPoint(bar.x + 80, bar.y + 40), [&] { duringDrag.push_back(gSiegeWindow.hoverTracking); });
  vPlay([this, bar] { vStartDrag(MPoint(bar.x + 40, bar.y + 8)); });
  int32_t after = -1;
  vPlay([&after] { after = gSiegeWindow.hoverTracking; });
  vPlayClick(gSiegeWindow, SIEGE_END_PHASE);
  EXPECT_EQ(iRunPhase(ROLE_ATTACK), kNoModalResult);
  sh().setIdleHook(nullptr);
  other.vClose();
  EXPECT_TRUE(bDragDone());
  EXPECT_EQ(duringDrag, (std::vector<int32_t>{0, 0})) << "off while the title bar is dragged";
  EXPECT_EQ(after, 1) << "on again afterwards";
  EXPECT_NE(other.origin.y, 240) << "the window moved";
}

// --- The end test --------------------------------------------------------------------------------------

TEST_F(SiegeWindowPlay, TheEndTestNamesTheFirstEndThatHolds) {
  const std::string keepFallen = sUtf8(sMessageText(28038, nullptr, nullptr, nullptr, nullptr, nullptr));
  const std::string garrisonGone = sUtf8(sMessageText(28040, nullptr, nullptr, nullptr, nullptr, nullptr));
  ASSERT_FALSE(keepFallen.empty());
  struct Case {
    const char* name;
    int32_t attackers;
    int32_t keepDefence;
    int32_t garrison;
    int32_t result;
    std::string text;  // empty: none
  } cases[] = {
      {"no attackers, the keep down, nobody on the posts", 0, 0, 0, 1, "攻撃側は全滅しました"},
      {"the keep down, nobody on the posts", 100, 0, 0, 0, keepFallen},
      {"nobody on the posts", 100, 50, 0, 0, garrisonGone},
      {"all still fighting", 100, 50, 200, -1, ""},
  };
  vWatchBoxes();
  for (const bool watched : {true, false}) {
    gSiege.vSetPlayerNotInvolved(!watched);
    for (const Case& c : cases) {
      boxes.clear();
      pieceAt(1, spot(1)->pPosition(), c.attackers);
      keep()->iSetDefence(c.keepDefence);
      post(5)->iSetSoldiers(c.garrison);
      EXPECT_EQ(gSiegeWindow.iEndTest(), c.result) << c.name;
      const std::vector<std::string> shown =
          watched && !c.text.empty() ? std::vector<std::string>{c.text} : std::vector<std::string>{};
      EXPECT_EQ(boxes, shown) << c.name << (watched ? "" : ", nobody watching");
    }
  }
}

// --- The services the engine asks -----------------------------------------------------------------------

TEST_F(SiegeWindowPlay, TheEngineSeesTheRealSiegeWindow) {
  EXPECT_TRUE(bSiegeWindowShown());
  vSetSiegeSelecting(0);
  EXPECT_EQ(gSiegeWindow.hoverTracking, 0);
  vSetSiegeSelecting(1);
  EXPECT_EQ(gSiegeWindow.hoverTracking, 1);
  gSiegeWindow.vClose();
  EXPECT_FALSE(bSiegeWindowShown());
}

}  // namespace
}  // namespace zmtest
