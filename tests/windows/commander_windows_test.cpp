// The commander windows as a player meets them: the commander information window's
// forms, buttons, refusals and skill explanations, stopping a training, the
// biography's pages and how it follows the person shown, the princess window's
// relatives, the captive's card and its fates, and the question asked beside a
// person's card.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "battle/field/battle_manager.h"
#include "host/scripted/scripted_media.h"
#include "host/text.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "tests/units/unit_window_fixture.h"
#include "ui/avmgr.h"
#include "ui/grpmgr.h"
#include "ui/list_window.h"
#include "ui/message.h"
#include "ui/waits.h"
#include "windows/biography_window.h"
#include "windows/commander_card_window.h"
#include "windows/commander_confirm_dialog.h"
#include "windows/commander_info_window.h"
#include "windows/commander_list_window.h"
#include "windows/princess_info_window.h"
#include "windows/record_list_window.h"
#include "windows/skill_info_window.h"
#include "windows/unit_info_window.h"

namespace zmtest {
namespace {

class CommanderWindows : public UnitWindowTest {
 protected:
  // The base fixture comes first because it supplies the world, castles and people used here. The
  // graphics packs are opened before any window is created, and the commander window starts with
  // nobody, so no test begins with a person left from another.
  void SetUp() override {
    UnitWindowTest::SetUp();
    ASSERT_TRUE(gGrpMgr.bInit());
    ASSERT_TRUE(gGrpMgr.bOpenPacks());
    vLoadResidentMessages(0);
    gCommanderInfoWindow.vCreate();
    gSkillInfoWindow.vCreate();
    gBiographyWindow.vCreate();
    gPrincessInfoWindow.vCreate();
    gCommanderConfirmDialog.vCreate();
    info().vSetCommander(MCommanderHandle(), 0);
  }
  // The windows are reset in the reverse order of their creation, and the base fixture goes last.
  // The card window is reset here too, although only the captive tests create it.
  void TearDown() override {
    vResetCommanderConfirmDialogForTest();
    vResetCommanderCardWindowForTest();
    vResetPrincessInfoWindowForTest();
    vResetBiographyWindowForTest();
    vResetSkillInfoWindowForTest();
    vResetCommanderInfoWindowForTest();
    vResetAvMgrForTest();
    UnitWindowTest::TearDown();
  }

  static MCommanderInfoWindow& info() { return gCommanderInfoWindow; }

  // A person of the number staying in the castle.
  MCommander& rPerson(int32_t number, MCastle& at, int32_t status = STATUS_RETAINER) {
    // The number also serves as the given name, so two people with different numbers have
    // different full names and a warning shows whom it means. Person 20 is named 武 and 20.
    MCommander& p = world->person(number, "武", std::to_string(number).c_str(), status);
    world->stay(p, at);
    return p;
  }
  // Setting the person and opening are separate steps, and the person comes first because the form
  // and the buttons depend on him. The default 0 asks for the normal form; a ronin gets the short
  // one even so.
  void vShow(MCommander& person, int32_t shortForm = 0) {
    info().vSetCommander(MCommanderHandle(person), shortForm);
    info().vOpen();
  }

  // Takes the queued input now: a click on a window that runs no modal loop of its
  // own; one that does (a warning, a question) is answered by the script.
  void vDeliverQueued() {
    // Each poll handles one event, and a handler may queue more, so the loop runs on the count
    // still pending. The limit of 10000 keeps a queue that never empties from hanging the test;
    // the check below then reports it.
    for (int32_t polls = 0; sh().pendingEvents() > 0 && polls < 10000; ++polls) {
      MEvent event;
      gDesktop.bPollEvent(event);
    }
    EXPECT_EQ(sh().pendingEvents(), 0u);
  }
  // The click has been handled when this returns. If the click raises a question or a warning, its
  // answer must be scripted beforehand, because the modal loop runs inside this call.
  void vClick(MContainer& window, int32_t id) {
    vQueueClickAt(pControlCentre(window, id));
    vDeliverQueued();
  }
  void vRightClick(MContainer& window) {
    // The point is halfway across and 30 pixels below the top edge, which for the 256 pixel wide
    // commander window is (128, 30). Press and release are both queued before either is delivered.
    const MRect r = window.pAbsoluteRect();
    sh().queueMouseDown(r.x + r.w / 2, r.y + 30, true);
    sh().queueMouseUp(r.x + r.w / 2, r.y + 30, true);
    vDeliverQueued();
  }
  // The control with the id is on the window and shown.
  static bool bButtonShown(MContainer& window, int32_t id) {
    // The cast gives null both for a missing control and for one that is no framed button, so
    // either counts as not shown.
    auto* button = dynamic_cast<MFramedButton*>(pControl(window, id));
    return button != nullptr && button->bShown();
  }

  static std::vector<uint8_t> vPixels(const MRect& area) {
    // Pixels are gathered row by row, so two readings of the same area can be compared directly,
    // element by element.
    std::vector<uint8_t> pixels;
    for (int32_t y = area.y; y < area.y + area.h; ++y) {
      for (int32_t x = area.x; x < area.x + area.w; ++x) pixels.push_back(iPixel(x, y));
    }
    return pixels;
  }
  // Whether the window shows the text at (x, y) over its plain background in these
  // colours: the shown pixels against the text printed there on a fresh background.
  static bool bShowsText(MWindow& window, int32_t x, int32_t y, const char* text, int32_t ink, int32_t paper) {
    // Every byte takes 8 pixels, so a two-byte Shift-JIS character takes 16: the 8 bytes of "勲功
    // ---" make an area 64 pixels wide. The area is in screen coordinates, while the printing
    // below works in the window's own.
    const int32_t w = 8 * static_cast<int32_t>(std::strlen(text));
    const MRect area(window.origin.x + x, window.origin.y + y, w, 16);
    const std::vector<uint8_t> shown = vPixels(area);
    {
      // The inner block ends the saved drawing state before the window redraws itself, so the
      // origin and colours set here are not in force during that redraw.
      MDrawingStateScope saved;
      window.vSetDrawingOrigin();
      vSetLineColours(RASTER_COPY, window.windowColour, 0);
      // The box's corners are inclusive, hence the -1 and the 15 for an area of w by 16 pixels. It
      // wipes what the window showed, so the second reading holds nothing but the reference text.
      gDrawContext.vBox(x, y, x + w - 1, y + 15, BOX_FILLED);
      gDrawContext.vSetTextColours(ink, paper, RASTER_TRANSPARENT);
      gDrawContext.textPos = MPoint(x, y);
      // The text goes through "%s" so that a percent sign in it is printed and not taken as a
      // format.
      gDrawContext.vPrintf("%s", text);
    }
    const std::vector<uint8_t> printed = vPixels(area);
    // The reference text now stands on the window. Without this redraw the next check at the same
    // place would read the helper's own printing instead of the window's.
    window.iRedrawRect(&window, MRect(0, 0, window.rect.w, window.rect.h));
    return shown == printed;
  }
  // Some pixel of the area (window coordinates) is not the window's background.
  static bool bDrawnOn(MWindow& window, const MRect& part) {
    // One differing pixel is enough, so this proves that something was drawn there but not what.
    // Drawing in the background colour goes unnoticed.
    for (uint8_t p : vPixels(MRect(window.origin.x + part.x, window.origin.y + part.y, part.w, part.h))) {
      if (p != window.windowColour) return true;
    }
    return false;
  }
  // Rectangles are compared as text so that a failure prints both in readable form: MRect(104,
  // 352, 48, 24) becomes "104,352 48x24".
  static std::string sRect(const MRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
  }
  static std::string sMessage(uint16_t n) { return sMessageText(n, nullptr, nullptr, nullptr, nullptr, nullptr); }
};

// --- The commander information window ------------------------------------------------------------

TEST_F(CommanderWindows, TheFormAndTheButtonsFollowThePersonHisHouseAndTheBattle) {
  MCommander& ronin = rPerson(20, *castleA, STATUS_RONIN);
  MCommander& trainee = rPerson(21, *castleA);
  trainee.bSetTraining();
  MCommander& stranger = rPerson(22, *castleB);
  // The lists grow with what the player may do. Four buttons serve any retainer, a retainer of the
  // house in turn adds 154 and 156 to 158, and one in training adds 160, which stops it. Each id
  // of this full list is checked in every case, so a button too many fails as well as one missing.
  const std::vector<int32_t> all = {151, 152, 153, 154, 155, 156, 157, 158, 160};
  const std::vector<int32_t> anyone = {151, 152, 153, 155};
  const std::vector<int32_t> own = {151, 152, 153, 154, 155, 156, 157, 158};
  struct Case {
    const char* name;
    MCommander* person;
    bool battle;
    int32_t height;
    bool controls;
    std::vector<int32_t> shown;
  } cases[] = {
      {"a ronin asked for the normal form", &ronin, false, 296, false, {}},
      {"a retainer of the house whose turn it is", captain, false, 384, true, own},
      {"a retainer away in training", &trainee, false, 416, true, all},
      {"a retainer of another house", &stranger, false, 384, true, anyone},
      {"a retainer in training while a battle is resolved", &trainee, true, 416, true, anyone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The battle begins before the window opens, because the buttons are settled at opening. The
    // trainee keeps his height of 416 but loses every button beyond the four for anyone. The flag
    // is cleared at the end of the round so that it cannot reach the next case.
    if (c.battle) gBattleManager.vSetActive();
    vShow(*c.person);
    EXPECT_TRUE(info().bShown());
    EXPECT_EQ(info().rect.h, c.height);
    EXPECT_EQ(info().rect.w, 256);
    EXPECT_EQ(info().bShortForm(), c.height == 296);
    for (int32_t id : all) {
      const bool expected = std::find(c.shown.begin(), c.shown.end(), id) != c.shown.end();
      EXPECT_EQ(bButtonShown(info(), id), expected) << "button " << id;
    }
    for (int32_t id = 161; id <= 170; ++id) EXPECT_EQ(pControl(info(), id) != nullptr, c.controls) << "area " << id;
    if (c.controls) {
      // The lower controls are placed from the bottom edge. At height 384 the OK button is at y
      // 352 and the two button rows at 296 and 320; in training the window is 32 pixels taller and
      // all three move down by 32. The x of 104 centres 48 pixels in 256.
      EXPECT_EQ(sRect(info().okButton->rect), sRect(MRect(104, c.height - 32, 48, 24)));
      EXPECT_EQ(info().pButton(156)->rect.y, c.height - 88);
      EXPECT_EQ(info().pButton(151)->rect.y, c.height - 64);
    }
    // The skill boxes are drawn in either form.
    EXPECT_TRUE(bDrawnOn(info(), MRect(8, 136, 240, 56)));
    EXPECT_EQ(std::string(info().sTitle()), sj("武将情報 ") + c.person->pHouse()->sName());
    info().vClose();
    gBattleManager.vClearActive();
  }
}

TEST_F(CommanderWindows, ARoninsSkillBoxesTakeNoClicksAndATraineeShowsHisTraining) {
  MCommander& ronin = rPerson(20, *castleA, STATUS_RONIN);
  vShow(ronin);
  // The point is (176, 148) in the window, the centre of the fourth 48 pixel column in the first
  // row of skill boxes. The boxes are drawn for a ronin too, but he has none of the controls 161
  // to 170 that would take the click.
  vQueueClickAt(MPoint(info().origin.x + 8 + 3 * 48 + 24, info().origin.y + 136 + 12));
  vDeliverQueued();
  EXPECT_FALSE(gSkillInfoWindow.bShown());
  info().vClose();

  captain->bSetTraining();
  vShow(*captain);
  EXPECT_TRUE(bShowsText(info(), 8, 300, SJ("現在《足軽適正》修行中"), 18, 16));
  // The second text differs only in the skill's name and covers the same area. That it fails shows
  // that the comparison reads the words and not merely the presence of some text.
  EXPECT_FALSE(bShowsText(info(), 8, 300, SJ("現在《騎馬適正》修行中"), 18, 16));
}

TEST_F(CommanderWindows, StoppingATrainingReopensTheWindowWithoutItOnlyOnYes) {
  captain->bSetTraining();
  captain->bSetActed();
  // No comes first because it must leave the training as it was for the second round. After yes
  // there is no training left to stop.
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    vShow(*captain);
    ASSERT_EQ(info().rect.h, 416);
    vPlayAnswer(yes);
    vClick(info(), 160);
    EXPECT_TRUE(bScriptDone());
    ASSERT_EQ(shownTexts.size(), 1u);
    EXPECT_EQ(shownTexts[0], "足軽適正の修行を中断します\nよろしいですか");
    shownTexts.clear();
    EXPECT_TRUE(info().bShown());
    EXPECT_EQ(info().pCommander(), MCommanderHandle(*captain));
    // Stopping takes away the 32 pixels of the training line, from 416 down to 384, and clears the
    // acted flag together with the training.
    EXPECT_EQ(info().rect.h, yes ? 384 : 416);
    EXPECT_EQ(captain->bIsTraining(), !yes);
    EXPECT_EQ(captain->bHasActed(), !yes);
    EXPECT_EQ(pControl(info(), 160) != nullptr && bButtonShown(info(), 160), !yes);
  }
}

TEST_F(CommanderWindows, EachRefusalIsWarnedAndOpensNothing) {
  MCommander& woman = rPerson(20, *castleA);
  woman.iSetSex(1);
  MCommander& son = rPerson(21, *castleA);
  son.iSetFatherNumber(lordA->iNumber());
  MCommander& holder = rPerson(22, *castleA);
  // The holder is the counterpart to the captain: the same button 153 warns for the man without
  // treasures and stays silent for the man who has one.
  world->treasure(1, TreasureFields{.name = "茶器", .holder = &holder});
  houseA->bMarkPlayer();
  struct Case {
    const char* name;
    MCommander* person;
    int32_t id;
    std::string warning;  // empty: no warning
  } cases[] = {
      {"reward for a daimyo", lordA, 156, "大名には賞罰を行えません"},
      {"marriage for a daimyo", lordA, 157, "大名は縁組できません"},
      {"marriage for a woman", &woman, 157, sUtf8(woman.sFullName()) + "は女性です"},
      {"marriage for his son", &son, 157, sUtf8(son.sFullName()) + "はすでに一門衆です"},
      {"banishing a daimyo", lordA, 158, "大名は追放できません"},
      {"treasures of a man without", captain, 153, "家宝がありません"},
      {"treasures of their holder", &holder, 153, ""},
      {"court ranks of a man without", captain, 152, "官位がありません"},
      {"princesses of a man without", captain, 155, "姫がいません"},
      {"the army of a man without a unit", captain, 154, "この武将はユニット化していません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vShow(*c.person);
    // An answer is scripted only where a warning is expected. One left unused would fail the
    // script check, and a warning that nobody expected would show up in the list of texts.
    if (!c.warning.empty()) vPlayAnswer(true);
    vClick(info(), c.id);
    EXPECT_TRUE(bScriptDone());
    // The whole list is compared, so a second message after the right one fails too.
    EXPECT_EQ(shownTexts, c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
    EXPECT_EQ(gModalTestControl.limitHits, 0);
    EXPECT_TRUE(info().bShown()) << "the window stays";
    shownTexts.clear();
    info().vClose();
  }
  EXPECT_EQ(woman.iSex(), 1);
  EXPECT_EQ(captain->pHouse(), MHouseHandle(*houseA)) << "nobody was banished";
}

// While a battle is resolved the commands that change a person do nothing, even
// reached without their buttons.
TEST_F(CommanderWindows, RewardMarriageAndBanishmentAreInertDuringABattle) {
  gBattleManager.vSetActive();
  vShow(*lordA);
  // The ids are reward, marriage and banishment. Outside a battle each of them warns when used on
  // a daimyo, as the refusal table shows; here even that warning must stay away. The event goes
  // straight to iOnCommand because the buttons are not shown during a battle.
  for (const int32_t id : {156, 157, 158}) {
    MEvent click;
    click.type = EVENT_LEFT_CLICK;
    click.code = id;
    info().iOnCommand(click);
    EXPECT_FALSE(gMessageBox.bShown()) << id;
  }
  EXPECT_TRUE(shownTexts.empty());
  EXPECT_EQ(gModalTestControl.limitHits, 0);
}

TEST_F(CommanderWindows, ASkillAreaExplainsItsSkillInAWindowSizedToTheText) {
  struct Case {
    int32_t area;
    uint16_t message;
    const char* title;
    int32_t page;
    bool domestic;
  } cases[] = {
      {164, 27000, "内政特技情報", 3, true},
      {170, 27002, "戦闘特技情報", 4, false},
      {161, 27003, "内政特技情報", 0, true},
  };
  // The window stays open through all the cases, and each click replaces the skill explained
  // before. The pages count from 0 within each group: area 164 is page 3 counted from 161, and
  // area 170 is page 4 counted from 166.
  vShow(*captain);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    vClick(info(), c.area);
    ASSERT_TRUE(gSkillInfoWindow.bShown());
    EXPECT_EQ(std::string(gSkillInfoWindow.sText()), sMessage(c.message));
    EXPECT_EQ(std::string(gSkillInfoWindow.sTitle()), sj(c.title));
    EXPECT_EQ(gSkillInfoWindow.iPage(), c.page);
    EXPECT_EQ(gSkillInfoWindow.bDomestic(), c.domestic);
    const int32_t bytes = static_cast<int32_t>(std::strlen(gSkillInfoWindow.sText()));
    // The width is 8 pixels a byte plus 32, and the height is 20 for each line plus 88, so one
    // line makes a window 108 high.
    EXPECT_EQ(gSkillInfoWindow.rect.w, 8 * bytes + 32) << "one line";
    EXPECT_EQ(gSkillInfoWindow.rect.h, 20 + 88);
  }
  vClick(gSkillInfoWindow, WINDOW_COMMAND_OK);
  EXPECT_FALSE(gSkillInfoWindow.bShown());

  // Three lines, the longest of 30 bytes.
  gSkillInfoWindow.vSetText("abc\n012345678901234567890123456789\nxyz");
  gSkillInfoWindow.vOpen();
  EXPECT_EQ(gSkillInfoWindow.rect.w, 272);
  EXPECT_EQ(gSkillInfoWindow.rect.h, 148);
  EXPECT_EQ(sRect(gSkillInfoWindow.okButton->rect), sRect(MRect(112, 116, 48, 24)));
  // Reopened while shown, for a shorter text.
  gSkillInfoWindow.vSetText("abcd");
  gSkillInfoWindow.vOpen();
  EXPECT_TRUE(gSkillInfoWindow.bShown());
  EXPECT_EQ(gSkillInfoWindow.rect.w, 64);
  EXPECT_EQ(gSkillInfoWindow.rect.h, 108);
  vRightClick(gSkillInfoWindow);
  EXPECT_FALSE(gSkillInfoWindow.bShown());
}

TEST_F(CommanderWindows, ARightClickOrOkClosesTheWindow) {
  vShow(*captain);
  vRightClick(info());
  EXPECT_FALSE(info().bShown());
  // Closing removes the controls instead of hiding them, since the next person may need a
  // different set. Opening again has to put them back, which the OK click below relies on.
  for (int32_t id = 151; id <= 170; ++id) EXPECT_EQ(pControl(info(), id), nullptr) << "controls taken off";
  vShow(*captain);
  vClick(info(), WINDOW_COMMAND_OK);
  EXPECT_FALSE(info().bShown());
}

TEST_F(CommanderWindows, ARefreshClosesTheWindowOfADeadOrRoninPersonAndRedrawsOthers) {
  vShow(*captain);
  // The handles say whom a refresh concerns, and the empty ones leave house, castle and unit out.
  // For a living retainer, the window stays open.
  gWorld.vRefreshViews(MHouseHandle(), MCastleHandle(), MCommanderHandle(*captain), MUnitHandle());
  EXPECT_TRUE(info().bShown());
  gWorld.vRefreshViews(MHouseHandle(), MCastleHandle(), MCommanderHandle(*lordA), MUnitHandle());
  // The status alone does not reach the window. It closes when the refresh that names him comes
  // and finds him dead.
  captain->iSetStatus(STATUS_DEAD);
  EXPECT_TRUE(info().bShown()) << "only a refresh for him closes it";
  gWorld.vRefreshViews(MHouseHandle(), MCastleHandle(), MCommanderHandle(*captain), MUnitHandle());
  EXPECT_FALSE(info().bShown());
}

// --- The biography -----------------------------------------------------------------------------------

TEST_F(CommanderWindows, TheBiographyPageFollowsThePersonsNumberAndKind) {
  struct Case {
    int32_t number;
    int32_t kind;
    uint16_t first;
  } cases[] = {{1, 0, 2000}, {50, 0, 2098}, {51, 0, 3000}, {700, 0, 15098}, {705, 1, 29008}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // Person 1 already exists as the first lord, so he is used instead of being made a second
    // time.
    MCommander& p = c.number == 1 ? *lordA : rPerson(c.number, *castleA);
    gBiographyWindow.vRefreshCommanderSideCard(MCommanderHandle(p));
    EXPECT_EQ(gBiographyWindow.iPageKind(), c.kind);
    char first[256];
    char second[512];
    gBiographyWindow.vPageLines(first, second);
    // Each person has two messages in a row, and each block of 50 people starts 1000 further on.
    // Person 50 has 2000 + 2 * 49 = 2098 and person 51 starts at 3000; person 700 has 15000 + 98.
    // Person 705, of the other kind, has 29000 + 2 * 4 = 29008.
    EXPECT_EQ(std::string(first), sMessage(c.first));
    EXPECT_EQ(std::string(second), sMessage(static_cast<uint16_t>(c.first + 1)));
  }
}

TEST_F(CommanderWindows, APrincessPageNamesHerFatherOrHerHusband) {
  MCommander& princess = rPerson(717, *castleA, STATUS_PRINCESS);
  princess.iSetSex(1);
  princess.iSetFatherNumber(lordA->iNumber());
  princess.iSetBirthYear(1545);
  gBiographyWindow.vRefreshCommanderSideCard(MCommanderHandle(princess));
  EXPECT_EQ(gBiographyWindow.iPageKind(), BIOGRAPHY_PRINCESS);
  char first[256];
  char second[512];
  gBiographyWindow.vPageLines(first, second);
  const std::string she = sUtf8(princess.sFullName());
  const std::string father = sUtf8(lordA->sFullName());
  EXPECT_EQ(sUtf8(first), "［姫の列伝］" + she + "、1545年生まれ。父は" + father + "。");
  // The second line is wrapped at 36 bytes, so it is read without its breaks.
  const auto unwrapped = [](const char* text) {
    std::string joined;
    for (char ch : sUtf8(text)) {
      if (ch != '\n') joined += ch;
    }
    return joined;
  };
  EXPECT_EQ(unwrapped(second), "［姫の列伝］" + she + "は" + father + "の娘として育つ。");

  // The marriage is entered on both sides, with each naming the other's number. The page is then
  // read again without setting the person anew, so its lines must come from her present data.
  princess.iSetSpouseNumber(captain->iNumber());
  captain->iSetSpouseNumber(princess.iNumber());
  gBiographyWindow.vPageLines(first, second);
  EXPECT_EQ(sUtf8(first), "［姫の列伝］" + she + "、1545年生まれ。" + father + "の娘。");
  EXPECT_EQ(unwrapped(second), "［姫の列伝］" + she + "は" + sUtf8(captain->sFullName()) + "の妻となる。");

  // The number alone does not make the page: 717 above has the status of a princess, while 718 is
  // a retainer and gets the child's page. Person 744 has no page at all.
  MCommander& son = rPerson(718, *castleA);
  gBiographyWindow.vRefreshCommanderSideCard(MCommanderHandle(son));
  EXPECT_EQ(gBiographyWindow.iPageKind(), BIOGRAPHY_CHILD);
  MCommander& stranger = rPerson(744, *castleA);
  gBiographyWindow.vRefreshCommanderSideCard(MCommanderHandle(stranger));
  EXPECT_EQ(gBiographyWindow.iPageKind(), BIOGRAPHY_NONE);
}

TEST_F(CommanderWindows, AnOpenBiographyFollowsTheCommanderWindowAndClosesForPerson744) {
  MCommander& second = rPerson(51, *castleA);
  MCommander& last = rPerson(744, *castleA);
  vShow(*lordA);
  vClick(info(), 151);
  ASSERT_TRUE(gBiographyWindow.bShown());
  EXPECT_EQ(gBiographyWindow.pCommander(), MCommanderHandle(*lordA));
  // The commander window changes person while both windows are open, and the biography follows
  // without a click of its own.
  vShow(second);
  EXPECT_TRUE(gBiographyWindow.bShown());
  EXPECT_EQ(gBiographyWindow.pCommander(), MCommanderHandle(second));
  vShow(last);
  EXPECT_FALSE(gBiographyWindow.bShown());
  // For him the biography button opens nothing.
  vClick(info(), 151);
  EXPECT_FALSE(gBiographyWindow.bShown());
  // Person 51 does have a page, so only the earlier closing can keep the biography away. Following
  // a person must never open it.
  vShow(second);
  EXPECT_FALSE(gBiographyWindow.bShown()) << "a closed biography stays closed";
}

// --- The princess window -------------------------------------------------------------------------

TEST_F(CommanderWindows, APrincessShowsOnlyRelativesWhoCanBeShown) {
  MCommander& father = rPerson(20, *castleA);
  MCommander& husband = rPerson(21, *castleA);
  MCommander& princess = rPerson(717, *castleA, STATUS_PRINCESS);
  princess.iSetSex(1);
  princess.iSetFatherNumber(father.iNumber());
  princess.iSetSpouseNumber(husband.iNumber());
  husband.iSetSpouseNumber(princess.iNumber());
  struct Case {
    const char* name;
    int32_t id;
    int32_t fatherStatus;
    int32_t husbandStatus;
    const char* warning;
    MCommander* shown;
  } cases[] = {
      {"a dead father", 176, STATUS_DEAD, STATUS_RETAINER, "死亡している武将の情報を見ることはできません", nullptr},
      {"a ronin husband", 177, STATUS_RETAINER, STATUS_RONIN, "浪人の情報を見ることはできません", nullptr},
      {"a living father", 176, STATUS_RETAINER, STATUS_RETAINER, nullptr, &father},
      {"a husband in service", 177, STATUS_RETAINER, STATUS_RETAINER, nullptr, &husband},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both statuses are set in every round, because the people are shared and the dead father of
    // the first case would otherwise stay dead in the later ones.
    father.iSetStatus(c.fatherStatus);
    husband.iSetStatus(c.husbandStatus);
    gPrincessInfoWindow.vSetPrincess(MCommanderHandle(princess));
    gPrincessInfoWindow.vOpen();
    EXPECT_EQ(std::string(gPrincessInfoWindow.sTitle()), sj("姫情報"));
    if (c.warning != nullptr) vPlayAnswer(true);
    vClick(gPrincessInfoWindow, c.id);
    EXPECT_TRUE(bScriptDone());
    EXPECT_EQ(shownTexts, c.warning != nullptr ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
    shownTexts.clear();
    // The commander window opens only for a relative who may be shown. It is closed at the end of
    // each round, so an open window here belongs to the click just made.
    EXPECT_EQ(info().bShown(), c.shown != nullptr);
    if (c.shown != nullptr) {
      EXPECT_EQ(info().pCommander(), MCommanderHandle(*c.shown));
    }
    info().vClose();
    gPrincessInfoWindow.vClose();
  }
}

// A row clicked in the princess view or the commander view opens the window for
// that person: a princess's own window, anyone else's commander window.
TEST_F(CommanderWindows, ARowOfThePersonListsOpensThePrincessOrTheCommanderWindow) {
  vResetListStates();
  gCommanderListView.vCreateWindow(LIST_BROWSE, 33);
  gPrincessListView.vCreateWindow(LIST_BROWSE | LIST_PRINCESS_FORM, 34);
  MCommander& princess = rPerson(717, *castleA, STATUS_PRINCESS);
  princess.iSetSex(1);
  princess.iSetFatherNumber(lordA->iNumber());
  world->finish();
  // Rows are counted from the one at the top of the view: with topRow 2, row 2 lies on the first
  // line. The extra 10 pixels put the point inside the row and not on its edge.
  const auto rowPoint = [](const MListWindow& list, int32_t row) {
    return MPoint(list.origin.x + list.rowsArea.x + 10,
                  list.origin.y + list.rowsArea.y + kListRowHeight * (row - list.topRow) + 10);
  };

  ASSERT_EQ(vShowHousePrincesses(MCommanderHandle(*lordA), 0, 0, 0, gEmptyText), 1);
  ASSERT_TRUE(gPrincessListView.bShown());
  ASSERT_EQ(gPrincessListView.rowCount, 1);
  vQueueClickAt(rowPoint(gPrincessListView, 0));
  vDeliverQueued();
  ASSERT_TRUE(gPrincessInfoWindow.bShown());
  EXPECT_EQ(gPrincessInfoWindow.pPrincess(), MCommanderHandle(princess));
  EXPECT_FALSE(info().bShown());
  gPrincessInfoWindow.vClose();
  gPrincessListView.vClose();

  ASSERT_EQ(vShowCommanderList(MHouseHandle(*houseA), 0x8019, castleA->iId(), 0, 0, 0, gEmptyText), 1);
  ASSERT_TRUE(gCommanderListView.bShown());
  // Without this flag an empty list, or one with only princesses, would pass without testing a
  // single commander row.
  bool sawRetainer = false;
  for (int32_t row = 0; row < gCommanderListView.rowCount; ++row) {
    const MCommanderHandle person = gCommanderListView.pRecordAt(row);
    SCOPED_TRACE(person->iNumber());
    // The view shows a row at a time here: the player scrolls to each in turn.
    if (row > gCommanderListView.topRow) gCommanderListView.vScrollRowsDown(row - gCommanderListView.topRow);
    // The point is worked out after the scrolling, since it depends on the new topRow.
    vQueueClickAt(rowPoint(gCommanderListView, row));
    vDeliverQueued();
    if (person->bIsPrincess()) {
      EXPECT_TRUE(gPrincessInfoWindow.bShown());
      EXPECT_EQ(gPrincessInfoWindow.pPrincess(), person);
      EXPECT_FALSE(info().bShown());
    } else {
      sawRetainer = true;
      EXPECT_TRUE(info().bShown());
      EXPECT_EQ(info().pCommander(), person);
      EXPECT_FALSE(gPrincessInfoWindow.bShown());
    }
    // Both windows are closed in each round because the next one checks that the other kind did
    // not open.
    info().vClose();
    gPrincessInfoWindow.vClose();
  }
  EXPECT_TRUE(sawRetainer);
}

// The commander window opened from the unit panel goes on with the panel's next
// unit, and closes with the panel; one opened elsewhere stays with its person.
TEST_F(CommanderWindows, TheCommanderWindowFollowsTheUnitPanelToItsNextUnit) {
  gUnitInfoWindow.vCreate();
  MUnit& first = rUnit(UNIT_ARMY, *castleA, MPoint(21, 20));
  MUnit& second = rUnit(UNIT_ARMY, *castleA, MPoint(22, 20));
  gUnitInfoWindow.vSetUnit(MUnitHandle(first));
  gUnitInfoWindow.vOpen();
  // Opening by the panel's own button is what ties the commander window to the panel. The second
  // half shows the same window without that tie.
  vClick(gUnitInfoWindow, kUnitInfoCommanderButton);
  ASSERT_TRUE(info().bShown());
  EXPECT_EQ(info().pCommander(), first.pLeader());

  gUnitInfoWindow.vSetUnit(MUnitHandle(second));
  gUnitInfoWindow.vOpen();
  EXPECT_TRUE(info().bShown());
  EXPECT_EQ(info().pCommander(), second.pLeader()) << "the window follows the panel";
  gUnitInfoWindow.vClose();
  EXPECT_FALSE(info().bShown()) << "and closes with it";

  // Opened from elsewhere (here by hand, as the lists open it), it keeps its person.
  gUnitInfoWindow.vSetUnit(MUnitHandle(first));
  gUnitInfoWindow.vOpen();
  vShow(*captain);
  // The panel moves from one unit to the next exactly as before; only the way the commander window
  // was opened differs, so the captain must stay.
  gUnitInfoWindow.vSetUnit(MUnitHandle(second));
  gUnitInfoWindow.vOpen();
  EXPECT_EQ(info().pCommander(), MCommanderHandle(*captain));
  gUnitInfoWindow.vClose();
  EXPECT_TRUE(info().bShown());
  info().vClose();
  // The panel is created by this test and not by the fixture, so the test also has to destroy it.
  gUnitInfoWindow.vDestroy();
}

TEST_F(CommanderWindows, ThePrincessBiographyButtonOpensHerPage) {
  MCommander& princess = rPerson(717, *castleA, STATUS_PRINCESS);
  princess.iSetSex(1);
  gPrincessInfoWindow.vSetPrincess(MCommanderHandle(princess));
  gPrincessInfoWindow.vOpen();
  vClick(gPrincessInfoWindow, PRINCESS_INFO_BIOGRAPHY);
  ASSERT_TRUE(gBiographyWindow.bShown());
  EXPECT_EQ(gBiographyWindow.pCommander(), MCommanderHandle(princess));
  EXPECT_EQ(gBiographyWindow.iPageKind(), BIOGRAPHY_PRINCESS);
  vClick(gBiographyWindow, WINDOW_COMMAND_OK);
  EXPECT_FALSE(gBiographyWindow.bShown());
  vClick(gPrincessInfoWindow, WINDOW_COMMAND_OK);
  EXPECT_FALSE(gPrincessInfoWindow.bShown());
}

// --- The captive's card ----------------------------------------------------------------------------

class CaptiveCard : public CommanderWindows {
 protected:
  void SetUp() override {
    // The base comes first because the captive is placed in a castle of its world. Every test
    // starts with a captive who refuses; one that needs consent calls vMakeWilling afterwards.
    CommanderWindows::SetUp();
    captive = &rPerson(20, *castleB);
    gCommanderCardWindow.vCreate();
    vMakeLoyal(*captive);
  }
  // Loyal to his own lord and far from the captor: he refuses service whatever is
  // drawn.
  void vMakeLoyal(MCommander& person) {
    // The affinities decide by distance: the captive's 0 is 8 away from the captor's lord and
    // equal to his own lord's. With duty and loyalty high as well, the tests do not depend on
    // chance.
    person.iSetDuty(15);
    person.iSetLoyalty(100);
    person.iSetAffinity(0);
    lordA->iSetAffinity(8);
    lordB->iSetAffinity(0);
  }
  // Nothing keeps him with his own lord: he accepts service whatever is drawn.
  void vMakeWilling(MCommander& person) {
    // The distances are turned round: the captive's 4 equals the captor's lord and is 4 away from
    // his own. Duty and loyalty drop to 0.
    person.iSetDuty(0);
    person.iSetLoyalty(0);
    person.iSetAffinity(4);
    lordA->iSetAffinity(4);
    lordB->iSetAffinity(8);
  }
  // The card as the battle manager runs it (made for the run, destroyed after it):
  // its answer.
  int32_t iRunCard(MCommander& person) {
    const int32_t fate = iRunCaptiveCard(MHouseHandle(*houseA), MCommanderHandle(person));
    // The modal state is cleared after each run so that the answer of one card cannot carry over
    // into a second run in the same test.
    vResetModalState();
    return fate;
  }
  // The card's text of message n, broken into the balloon's lines of 26 bytes.
  std::string sCardText(uint16_t n, MCommander& person) {
    char wrapped[kCardTextCapacity];
    // The expected text passes through the same wrapping as the card's, so the two can be compared
    // with their line breaks. The captor's lord is the second person named in the message.
    iWrapMessageText(sMessageOfTwoCommanders(n, MCommanderHandle(person), MCommanderHandle(*lordA), nullptr, nullptr),
                     wrapped, 26, sizeof wrapped);
    return wrapped;
  }
  MCommander* captive = nullptr;
};

TEST_F(CaptiveCard, DeathPlaysItsSoundToTheEndBeforeTheCardAnswers) {
  ASSERT_TRUE(gAvMgr.bInit(1, 0, 1));
  bool soundingAtEnd = true;
  vPlayClick(gCommanderCardWindow, CARD_DEATH);
  const int32_t fate = iRunCard(*captive);
  // Read straight after the card has answered, before anything else can let time pass. The check
  // that a sound was played at all belongs with it, since a sound never started would also count
  // as not playing.
  soundingAtEnd = gAvMgr.bSoundPlaying(12);
  EXPECT_EQ(fate, FATE_DEATH);
  EXPECT_GE(sh().media().count("sound play"), 1);
  EXPECT_FALSE(soundingAtEnd);
  EXPECT_EQ(std::string(gCommanderCardWindow.sText()), sCardText(17018, *captive));
}

TEST_F(CaptiveCard, ReleaseAnswersZeroAndARefusedOfferKeepsTheCardOpen) {
  vPlayClick(gCommanderCardWindow, CARD_RELEASE);
  EXPECT_EQ(iRunCard(*captive), FATE_RELEASE);
  EXPECT_EQ(std::string(gCommanderCardWindow.sText()), sCardText(17014, *captive));

  // A loyal captive refuses: the offer shows the refusal, and the card waits for
  // another choice.
  std::string afterOffer;
  bool openAfterOffer = false;
  vPlayClick(gCommanderCardWindow, CARD_OFFER_SERVICE);
  vPlay([&] {
    // The text and the state are noted in the middle of the run, because the release that follows
    // changes the text and closes the card.
    afterOffer = gCommanderCardWindow.sText();
    openAfterOffer = gCommanderCardWindow.bShown();
    vQueueClickAt(pControlCentre(gCommanderCardWindow, CARD_RELEASE));
  });
  EXPECT_EQ(iRunCard(*captive), FATE_RELEASE);
  EXPECT_TRUE(bScriptDone());
  EXPECT_TRUE(openAfterOffer);
  EXPECT_EQ(afterOffer, sCardText(17011, *captive));
  EXPECT_FALSE(gCommanderCardWindow.bShown());
}

TEST_F(CaptiveCard, AWillingCaptiveAcceptsTheOfferAndTheCardAnswersService) {
  vMakeWilling(*captive);
  // One click is the whole script: consent ends the run by itself, where a refusal would leave the
  // card waiting for another choice.
  vPlayClick(gCommanderCardWindow, CARD_OFFER_SERVICE);
  EXPECT_EQ(iRunCard(*captive), FATE_SERVICE);
  EXPECT_TRUE(bScriptDone());
  EXPECT_TRUE(gCommanderCardWindow.bAcceptsService());
  EXPECT_EQ(std::string(gCommanderCardWindow.sText()), sCardText(17023, *captive));
  EXPECT_FALSE(gCommanderCardWindow.bShown());
}

TEST_F(CaptiveCard, ServiceIsOfferedToAnyoneButADaimyoAndAFailedAttemptSpeaksItsOwnRefusal) {
  // The captive is set without a run, so the opening text can be read before any choice has
  // changed it.
  gCommanderCardWindow.vSetCaptive(MHouseHandle(*houseA), MCommanderHandle(*captive));
  EXPECT_TRUE(gCommanderCardWindow.bServiceOffered());
  EXPECT_FALSE(gCommanderCardWindow.bFailedAttempt());
  EXPECT_EQ(std::string(gCommanderCardWindow.sText()), sCardText(17007, *captive));
  gCommanderCardWindow.vOpen();
  EXPECT_TRUE(bButtonShown(gCommanderCardWindow, CARD_OFFER_SERVICE));
  gCommanderCardWindow.vClose();

  // The second lord is the daimyo of his house. The offer is missing for him while the other three
  // buttons remain.
  gCommanderCardWindow.vSetCaptive(MHouseHandle(*houseA), MCommanderHandle(*lordB));
  EXPECT_FALSE(gCommanderCardWindow.bServiceOffered());
  gCommanderCardWindow.vOpen();
  EXPECT_FALSE(bButtonShown(gCommanderCardWindow, CARD_OFFER_SERVICE));
  for (const int32_t id : {CARD_RELEASE, CARD_DEATH, CARD_COMMANDER}) {
    EXPECT_TRUE(bButtonShown(gCommanderCardWindow, id)) << id;
  }
  gCommanderCardWindow.vClose();

  // The captive is the agent of a plot that failed: no battle was fought.
  MUnit& spy = rUnit(UNIT_SPY, *castleB, MPoint(31, 20));
  // This puts the battle manager in the state of a castle entered without a battle, from which the
  // card learns of the failed attempt. The refusal is then message 17025 and not the 17011 of a
  // captive taken in battle.
  gBattleManager.vSetUpCastleWithoutBattle(spy, MCastleHandle(*castleA));
  std::string refusal;
  vPlayClick(gCommanderCardWindow, CARD_OFFER_SERVICE);
  vPlay([&] {
    refusal = gCommanderCardWindow.sText();
    vQueueClickAt(pControlCentre(gCommanderCardWindow, CARD_RELEASE));
  });
  EXPECT_EQ(iRunCard(*captive), FATE_RELEASE);
  EXPECT_TRUE(gCommanderCardWindow.bFailedAttempt());
  EXPECT_EQ(refusal, sCardText(17025, *captive));
}

TEST_F(CaptiveCard, TheCommanderButtonAndAnOpenCommanderWindowShowTheCaptive) {
  bool shownDuring = false;
  vPlayClick(gCommanderCardWindow, CARD_COMMANDER);
  vPlay([&] {
    shownDuring = info().bShown() && info().pCommander() == MCommanderHandle(*captive);
    // It stands over the card; the player puts it away first.
    info().vClose();
    vQueueClickAt(pControlCentre(gCommanderCardWindow, CARD_RELEASE));
  });
  EXPECT_EQ(iRunCard(*captive), FATE_RELEASE);
  EXPECT_TRUE(shownDuring);

  // The window already open turns to the next captive as his card opens.
  MCommander& next = rPerson(21, *castleB);
  vShow(*captive);
  // The run above destroyed the card, so it is created again before being opened by hand.
  gCommanderCardWindow.vCreate();
  gCommanderCardWindow.vSetCaptive(MHouseHandle(*houseA), MCommanderHandle(next));
  gCommanderCardWindow.vOpen();
  // No click is needed: opening the card alone moves the open commander window to the new captive.
  // Its title names the second house, to which he still belongs.
  EXPECT_EQ(info().pCommander(), MCommanderHandle(next));
  EXPECT_EQ(std::string(info().sTitle()), sj("武将情報 ") + houseB->sName());
}

// --- The question beside a person's card ------------------------------------------------------------

TEST_F(CommanderWindows, TheQuestionBesideTheCardAnswersAsThePlayerChoosesAndLeavesItClosed) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    bool shownDuring = false;
    vPlay([&, yes] {
      shownDuring =
          gCommanderConfirmDialog.bShown() && gCommanderConfirmDialog.pCommander() == MCommanderHandle(*captain);
      // The answer is queued from inside the script because the buttons exist only while the
      // question is open; the check further down finds them gone.
      vQueueClickAt(pControlCentre(gCommanderConfirmDialog, yes ? CONFIRM_YES : CONFIRM_NO));
    });
    EXPECT_EQ(bAskWithCommanderCard(MCommanderHandle(*captain), SJ("召し抱えますか")), yes);
    EXPECT_TRUE(bScriptDone());
    EXPECT_TRUE(shownDuring);
    EXPECT_FALSE(gCommanderConfirmDialog.bShown());
    EXPECT_FALSE(gMessageBox.bShown());
    EXPECT_EQ(pControl(gCommanderConfirmDialog, CONFIRM_YES), nullptr) << "buttons taken off";
    // The question runs its own modal loop and must leave the shared result and the done flag at
    // rest, or its answer could be taken for that of another loop.
    EXPECT_EQ(gModalResult, kNoModalResult);
    EXPECT_EQ(gModalDone, 0);
  }
}

TEST_F(CommanderWindows, WithNobodyTheQuestionIsThePlainOneAndTheCardStaysClosed) {
  // It starts as true so that the script has to run and find the card closed to make it false.
  // That first step only looks; the second gives the answer to the plain question.
  bool cardShown = true;
  vPlay([&] { cardShown = gCommanderConfirmDialog.bShown(); });
  vPlayAnswer(true);
  EXPECT_TRUE(bAskWithCommanderCard(MCommanderHandle(), SJ("よろしいですか")));
  EXPECT_TRUE(bScriptDone());
  EXPECT_FALSE(cardShown);
  EXPECT_EQ(shownTexts, std::vector<std::string>{"よろしいですか"});
}

TEST_F(CommanderWindows, WithEveryHouseUnderTheComputerTheQuestionIsNoAfterAPause) {
  // Emptying the player's slot leaves no one to ask. No answer is scripted, so a question shown by
  // mistake would not be answered with yes, and both forms must come back with no.
  gWorld.vSetPlayerSlot(0, MHouseHandle());
  const uint64_t before = sh().milliseconds();
  EXPECT_FALSE(bAskWithCommanderCard(MCommanderHandle(*captain), SJ("召し抱えますか")));
  EXPECT_GT(sh().milliseconds(), before) << "the usual pause";
  EXPECT_FALSE(gCommanderConfirmDialog.bShown());
  EXPECT_EQ(gModalTestControl.limitHits, 0);
  EXPECT_FALSE(bAskWithCommanderCard(MCommanderHandle(), SJ("よろしいですか")));
  EXPECT_FALSE(gMessageBox.bShown());
}

TEST_F(CommanderWindows, TheQuestionIsCutIntoLinesOf26BytesKeepingCharactersWhole) {
  // After 25 single bytes one is left in the line, but the next character needs two. The break
  // therefore comes at 25, before the character, and not at 26 through its middle.
  const std::string singles(25, 'a');
  gCommanderConfirmDialog.vSetQuestion(MCommanderHandle(*captain), (singles + SJ("あい")).c_str());
  EXPECT_EQ(std::string(gCommanderConfirmDialog.sQuestion()), singles + "\n" + SJ("あい"));
  // A line of exactly 26 bytes is still full and legal; only the 27th byte starts a new one.
  const std::string exact(26, 'b');
  gCommanderConfirmDialog.vSetQuestion(MCommanderHandle(*captain), (exact + "c").c_str());
  EXPECT_EQ(std::string(gCommanderConfirmDialog.sQuestion()), exact + "\nc");
  // Far longer than the buffer: cut, ended, no half character.
  std::string flood;
  for (int32_t i = 0; i < 400; ++i) flood += SJ("あ");
  gCommanderConfirmDialog.vSetQuestion(MCommanderHandle(*captain), flood.c_str());
  const std::string kept = gCommanderConfirmDialog.sQuestion();
  // The size must stay below the capacity, not equal to it, because the ending zero needs a byte.
  // The 400 characters make 800 bytes before any breaks.
  EXPECT_LT(kept.size(), static_cast<size_t>(kConfirmQuestionCapacity));
  // Half a character would not survive the way to UTF-8 and back, so an unchanged text proves that
  // the cut fell between characters.
  EXPECT_EQ(sjisFromUtf8(utf8FromSjis(kept)), kept) << "only whole characters";
}

TEST_F(CommanderWindows, TheDialogsCardShowsTheCastleOnlyForARetainer) {
  // The two steps belong to the two questions at the end, in the same order: the captain first,
  // then the lord. Both click no, since only the card matters here and the answers are dropped.
  vPlay([&] {
    EXPECT_TRUE(bShowsText(gCommanderConfirmDialog, 28, 28, castleA->sDisplayName(), 16, 23));
    vQueueClickAt(pControlCentre(gCommanderConfirmDialog, CONFIRM_NO));
  });
  vPlay([&] {
    EXPECT_FALSE(bShowsText(gCommanderConfirmDialog, 28, 28, castleA->sDisplayName(), 16, 23));
    // For the lord, merit and loyalty are shown as dashes. These checks also show that the failed
    // castle check above is not caused by an empty card.
    EXPECT_TRUE(bShowsText(gCommanderConfirmDialog, 168, 88, SJ("勲功 ---"), 16, 23));
    EXPECT_TRUE(bShowsText(gCommanderConfirmDialog, 168, 108, SJ("忠誠 ---"), 16, 23));
    vQueueClickAt(pControlCentre(gCommanderConfirmDialog, CONFIRM_NO));
  });
  bAskWithCommanderCard(MCommanderHandle(*captain), SJ("召し抱えますか"));
  bAskWithCommanderCard(MCommanderHandle(*lordA), SJ("召し抱えますか"));
  EXPECT_TRUE(bScriptDone());
}

// --- A look at them -------------------------------------------------------------------------------

// The windows as a player sees them (pictures only with ZM_PNG_DIR set): each draws
// its figures somewhere on its plain background.
TEST_F(CaptiveCard, TheWindowsAsAPlayerSeesThem) {
  captain->iSetPolitics(78);
  captain->iSetCombat(64);
  captain->iSetIntelligence(81);
  captain->iSetLoyalty(90);
  captain->iSetMerit(120);
  captain->iSetBirthYear(1530);
  vShow(*captain);
  EXPECT_TRUE(bDrawnOn(info(), MRect(96, 48, 140, 80)));
  vDump("commander_info.png");
  info().vClose();
  // The second picture needs the taller form, so the window is closed and opened again after the
  // training is set. The skill and biography windows are then opened from it to stand together in
  // one picture.
  captain->bSetTraining();
  vShow(*captain);
  vClick(info(), 164);
  vClick(info(), 151);
  EXPECT_TRUE(bDrawnOn(gBiographyWindow, MRect(24, 28, 280, 40)));
  EXPECT_TRUE(bDrawnOn(gSkillInfoWindow, MRect(16, 32, 32, 16)));
  vDump("commander_info_training_skill_biography.png");
  gBiographyWindow.vClose();
  gSkillInfoWindow.vClose();
  info().vClose();

  // Here the card is opened by hand instead of being run, because a run would wait for a choice
  // and destroy the card before the picture.
  gCommanderCardWindow.vSetCaptive(MHouseHandle(*houseA), MCommanderHandle(*captive));
  gCommanderCardWindow.vOpen();
  EXPECT_TRUE(bDrawnOn(gCommanderCardWindow, MRect(72, 56, 232, 80)));
  vDump("captive_card.png");
  gCommanderCardWindow.vClose();

  vPlay([&] {
    // The confirm dialog exists on screen only while its question runs, so its check and its
    // picture are taken inside the script, before the click that ends it.
    EXPECT_TRUE(bDrawnOn(gCommanderConfirmDialog, MRect(24, 300, 200, 40)));
    vDump("confirm_dialog.png");
    vQueueClickAt(pControlCentre(gCommanderConfirmDialog, CONFIRM_YES));
  });
  EXPECT_TRUE(bAskWithCommanderCard(MCommanderHandle(*captain),
                                    sMessageText(18052, nullptr, nullptr, nullptr, nullptr, nullptr)));
}

}  // namespace
}  // namespace zmtest
