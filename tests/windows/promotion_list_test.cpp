// The promotion list: which persons it lists, the size it takes from their names,
// the cut at 15 lines, and how it ends.
#include "windows/promotion_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "tests/app/shell_window_fixture.h"
#include "tests/support/world_builder.h"
#include "host/text.h"
#include "tests/support/screen_log.h"
#include "turn/persons_screen.h"
#include "ui/message.h"
#include "ui/speech.h"
#include "turn/persons_steps.h"
#include "world/world.h"

namespace zmtest {
namespace {

// House 1 (織田家, 6 bytes of name) and house 2, one castle each; every person's
// full name is 8 bytes.
class PromotionList : public ShellWindowTest {
 protected:
  // Each record needs the one before it: a house takes its head and a castle takes its house, so
  // the order is person, house, castle, and only then does the head move in.
  void SetUp() override {
    ShellWindowTest::SetUp();
    MCommander& head = world.person(1, "織田", "信長");
    oda = &world.house(1, head);
    odaCastle = &world.castle(1, "清洲城", oda, MPoint(40, 60));
    world.stay(head, *odaCastle);
    MCommander& other = world.person(2, "武田", "信玄");
    takeda = &world.house(2, other);
    takedaCastle = &world.castle(2, "躑躅城", takeda, MPoint(80, 60));
    world.stay(other, *takedaCastle);
    world.current(oda).finish();
    // The player slot and the mark on the house itself go together; the test with every house run
    // by the computer takes back both.
    gWorld.vSetPlayerSlot(0, *oda);
    oda->bMarkPlayer();
  }

  // A person of the house's castle with the rank, appended to the list.
  MCommander& rPromoted(int32_t number, MCastle& castle, int32_t rank) {
    // The tests number these persons from 10 up, because 1 and 2 are the two heads. Storing at
    // iCount() keeps the list without gaps and in call order, which decides where a layout stops.
    MCommander& p = world.person(number, "木下", "秀吉");
    world.stay(p, castle);
    p.iSetRank(rank);
    list.pSetAt(list.iCount(), p);
    return p;
  }

  WorldBuilder world;
  MHouse* oda = nullptr;
  MHouse* takeda = nullptr;
  MCastle* odaCastle = nullptr;
  MCastle* takedaCastle = nullptr;
  MCommanderList list{kCommanderCount};
};

// Each line of names is 20 pixels high, each rank shown adds 8, and 60 are fixed. Two ranks of one
// line each give 40 + 16 + 60 = 116, and the width is 29 * 8 + 96 = 328.
TEST_F(PromotionList, TheSizeFollowsTheWidestLineAndTheRows) {
  for (int32_t n = 10; n < 13; ++n) rPromoted(n, *odaCastle, RANK_COMMANDER);
  rPromoted(13, *odaCastle, RANK_FOOT_CAPTAIN);
  MPromotionListWindow w;
  // The second argument is how many persons to consider, the third the index in the list to start
  // from.
  w.vLayoutRows(list, list.iCount(), 0);
  EXPECT_EQ(w.house.pGet(), oda);
  EXPECT_EQ(w.total, 4);
  EXPECT_EQ(w.rows[RANK_COMMANDER].count, 3);
  EXPECT_EQ(w.rows[RANK_COMMANDER].lines, 1);
  EXPECT_EQ(w.rows[RANK_FOOT_CAPTAIN].count, 1);
  // Three names: 8 + 2 + 8 + 2 + 8 bytes, plus one; the house name needs 6 + 14.
  EXPECT_EQ(w.nameWidth, 29);
  EXPECT_EQ(w.size.x, 29 * 8 + 96);
  EXPECT_EQ(w.size.y, 2 * 20 + 2 * 8 + 60);
}

// One name needs 8 + 1 = 9 bytes, less than the 20 of the house name, so the larger figure sets
// the width: 256 pixels.
TEST_F(PromotionList, AShortListIsAsWideAsTheHouseNameAsks) {
  rPromoted(10, *odaCastle, RANK_ELDER);
  MPromotionListWindow w;
  w.vLayoutRows(list, 1, 0);
  EXPECT_EQ(w.nameWidth, 6 + 14);
  EXPECT_EQ(w.size.x, 20 * 8 + 96);
}

TEST_F(PromotionList, NamesWrapPastEightyBytesAndTheWindowStopsAtFifteenLines) {
  // Eight 8-byte names fill a line (78 bytes); 130 names make 17 lines.
  for (int32_t n = 10; n < 140; ++n) rPromoted(n, *odaCastle, RANK_SAMURAI_GENERAL);
  // A ninth name would bring the line to 88 bytes, past the limit of 80. 130 names at eight a line
  // are 16 full lines and one of two names.
  MPromotionListWindow w;
  w.vLayoutRows(list, list.iCount(), 0);
  EXPECT_EQ(w.total, 130);
  EXPECT_EQ(w.rows[RANK_SAMURAI_GENERAL].lines, 17);
  EXPECT_EQ(w.nameWidth, 79);
  // The row still reports its 17 lines; only the height is cut, to 368 pixels instead of 408.
  EXPECT_EQ(w.size.y, 15 * 20 + 8 + 60);
}

// A daimyo is passed over and the scan goes on, but a person of another house ends it. So 10 and
// 12 count, 11 does not, and 14 is never reached although he serves house 1.
TEST_F(PromotionList, TheListStopsAtAnotherHouseAndLeavesOutNewDaimyos) {
  rPromoted(10, *odaCastle, RANK_COMMANDER);
  rPromoted(11, *odaCastle, RANK_DAIMYO);
  rPromoted(12, *odaCastle, RANK_SENIOR_ELDER);
  rPromoted(13, *takedaCastle, RANK_COMMANDER);
  rPromoted(14, *odaCastle, RANK_COMMANDER);
  MPromotionListWindow w;
  // Ten are asked for while the list holds five, so the count may run past the end.
  w.vLayoutRows(list, 10, 0);
  EXPECT_EQ(w.total, 2) << "the daimyo is not listed, nobody after the other house";
  EXPECT_EQ(w.rows[RANK_SENIOR_ELDER].count, 1);
  MPromotionListWindow second;
  // Index 3 is person 13. The house is taken from the first person looked at, and person 14 of
  // house 1 ends this list after one name.
  second.vLayoutRows(list, 10, 3);
  EXPECT_EQ(second.house.pGet(), takeda);
  EXPECT_EQ(second.total, 1);
}

TEST_F(PromotionList, NoPersonOrNoHouseGivesTheFirstSizeAndNoTotal) {
  MPromotionListWindow none;
  none.vLayoutRows(list, 5, 0);
  EXPECT_EQ(none.size.x, 648);
  EXPECT_EQ(none.size.y, 372);
  EXPECT_EQ(none.total, 0);
  // A ronin has no house, so the layout has no house name to measure and ends as it does for the
  // empty list.
  MCommander& ronin = world.person(20, "浪人", "一人", STATUS_RONIN);
  list.pSetAt(0, ronin);
  MPromotionListWindow houseless;
  houseless.vLayoutRows(list, 1, 0);
  EXPECT_EQ(houseless.size.x, 648);
  EXPECT_EQ(houseless.total, 0);
}

TEST_F(PromotionList, ShownCutAtFifteenLinesWithTheFullCountInItsTitleUntilOk) {
  for (int32_t n = 10; n < 140; ++n) rPromoted(n, *odaCastle, RANK_SAMURAI_GENERAL);
  MPromotionListWindow* shown = nullptr;
  // This step is queued first because vShowPromotionList returns only after the window closes; the
  // checks and the click on OK run while it is open.
  vPlay([&] {
    shown = dynamic_cast<MPromotionListWindow*>(gDesktop.pTop());
    ASSERT_NE(shown, nullptr);
    vDump("promotion_list.png");
    EXPECT_EQ(std::string(shown->sTitle()), SJ("織田家 昇進者一覧（全130名） "));
    EXPECT_EQ(shown->rect.w, 79 * 8 + 96);
    EXPECT_EQ(shown->rect.h, 15 * 20 + 8 + 60);
    const MRect ok = shown->okButton->rect;
    EXPECT_EQ(ok.x, (shown->rect.w - 48) / 2);
    EXPECT_EQ(ok.y, shown->rect.h - 32);
    EXPECT_EQ(shown->okButton->picture, 191);
    // The name box ends after the fifteenth line.
    const MPoint o = shown->pPosition();
    EXPECT_EQ(iPixel(o.x + 12 + 64 + 2, o.y + 28 + 15 * 20 + 2), 210);
    EXPECT_EQ(iPixel(o.x + 12 + 64 + 2, o.y + 28 + 15 * 20 + 4), 23) << "its bottom edge";
    vPlayClick(*shown->okButton);
  });
  vShowPromotionList(list, list.iCount(), 0);
  // An empty script proves that the step above ran, and with it the checks inside.
  EXPECT_TRUE(script.empty());
  EXPECT_EQ(gDesktop.pTop(), nullptr) << "the window is gone";
}

TEST_F(PromotionList, WithEveryHouseToTheComputerItGoesAfterAPause) {
  rPromoted(10, *odaCastle, RANK_COMMANDER);
  gWorld.vSetPlayerSlot(0, MHouseHandle());
  oda->bUnmarkPlayer();
  // No click is queued here, so the window has to close by itself; the tick count must have moved
  // on by then.
  const int32_t start = iTickCount();
  vShowPromotionList(list, 1, 0);
  EXPECT_GT(iTicksSince(iTickCount(), start), 0);
  EXPECT_EQ(gDesktop.pTop(), nullptr);
}

// The month's report of a player's house with several promotions opens the list on
// them, after the head's words, and waits for its OK.
TEST_F(PromotionList, TheReportOfSeveralPromotionsOpensTheListOnThem) {
  // The head's words come from the message data, in the speech window.
  std::filesystem::create_symlink(std::filesystem::path(std::getenv("ZM_SAMPLE_DIR")) / "MESSAGE.KDX",
                                  sh().root() / "MESSAGE.KDX");
  // The link to the message file must exist before this load, and the load must come before the
  // expected words are composed below.
  vLoadResidentMessages(0);
  gSpeechWindow.vCreate(kSpeechWindowId);
  // The log has to be listening before the report starts, or the head's words would be missed.
  ScreenLog seen(sh());
  // The expected words are built from the same message with the head as its argument, so the test
  // does not depend on their wording.
  const std::string headWords = host::sjisToUtf8(sTurnMessageText(MTurnMessage(18014, {oda->pHead()})));
  rPromoted(10, *odaCastle, RANK_COMMANDER);
  rPromoted(11, *odaCastle, RANK_FOOT_CAPTAIN);
  MPromotionListWindow* shown = nullptr;
  vPlay([&] {
    shown = dynamic_cast<MPromotionListWindow*>(gDesktop.pTop());
    ASSERT_NE(shown, nullptr);
    bool spoke = false;
    // When this step runs the list is already on top, so a line found here was spoken before it
    // opened. The words and the speaker must both match.
    for (const ScreenLog::Line& line : seen.lines) {
      spoke = spoke || (line.bSpeech() && line.text == headWords && line.speaker == oda->pHead().pGet());
    }
    EXPECT_TRUE(spoke) << "the head speaks before the list opens: " << seen.sAll();
    EXPECT_EQ(std::string(shown->sTitle()), SJ("織田家 昇進者一覧（全 2名） "));
    EXPECT_EQ(shown->total, 2);
    vPlayClick(*shown->okButton);
  });
  vReportPromotions(*oda, list);
  EXPECT_TRUE(script.empty()) << "the list was shown";
  EXPECT_EQ(gDesktop.pTop(), nullptr);
}

}  // namespace
}  // namespace zmtest
