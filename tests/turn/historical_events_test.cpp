// The historical events: the done mask, the order of the month's events (a later
// check sees what an earlier event changed), the two stages of the new castle, the
// shogun post's castle count, the free house records of the revolt, the gunsmiths'
// limit, the order of the post grants, the year in the notice of the attack, the
// move rule of the new northern house, and every event played once on the sample
// world through a player who answers yes and no, with the world checker passing
// after each and no text naming a record its caller did not pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "host/scripted/scripted_host.h"
#include "host/text.h"
#include "platform/desktop.h"
#include "tests/support/game_test.h"
#include "tests/support/screen_log.h"
#include "tests/support/test_screen.h"
#include "ui/buttons.h"
#include "ui/window.h"
#include "tests/support/world_builder.h"
#include "tools/sample_map.h"
#include "tools/sample_world.h"
#include "app/message_records.h"
#include "ui/game_services.h"
#include "ui/message_records.h"
#include "turn/event_pictures.h"
#include "turn/event_stage.h"
#include "turn/historical_events.h"
#include "world/game_state.h"
#include "world/post.h"
#include "world/world.h"
#include "world/world_check.h"

namespace {

// The events whose lines the tests read, with the lines open to them.
struct Event02 : MHistoricalEvent02 {
  using MHistoricalEvent::line;
};
struct Event05 : MHistoricalEvent05 {
  using MHistoricalEvent::line;
};
struct Event18 : MHistoricalEvent18 {
  using MHistoricalEvent::line;
};
struct Event19 : MHistoricalEvent19 {
  using MHistoricalEvent::line;
};

std::string sUtf8(const MEventLine& line) { return host::sjisToUtf8(line.text); }

// The scenes play on the game's screen: the event picture window, the speech
// window and the message box, read and answered as the player reads and answers
// them.
class HistoricalEvents : public zmtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    screen = std::make_unique<zmtest::TestScreen>(sh());
    ASSERT_TRUE(screen->bReady());
    seen = std::make_unique<zmtest::ScreenLog>(sh());
    gModalTestControl.pumpLimit = 3000;
    vPrepare();
  }
  // A fresh world has the event picture window made again, every house record
  // numbered and every unit record free, as after a load.
  void fresh() {
    zmtest::WorldBuilder::vStartFresh();
    vPrepare();
  }
  void vPrepare() {
    gEventPictureWindow.vCreate();
    for (int32_t i = 0; i < kHouseCount; ++i) {
      gHouses[i].vSetNumberMax(kHouseCount);
      gHouses[i].iSetNumber(i + 1);
    }
    world.unitRecords();
  }
  void TearDown() override {
    seen.reset();
    vResetEventPicturesForTest();
    screen.reset();
    GameTest::TearDown();
  }

  MCommander& who(int32_t n, int32_t status = STATUS_RETAINER) {
    return world.person(n, "甲", std::to_string(n).c_str(), status);
  }
  MCommander& at(int32_t n, MCastle& castle, int32_t status = STATUS_RETAINER) {
    MCommander& p = who(n, status);
    world.stay(p, castle);
    return p;
  }
  // A house whose head stays at its first castle, the capital.
  MHouse& houseAt(int32_t number, int32_t head, int32_t capital, MPoint cell = MPoint(0, 0)) {
    MCommander& h = who(head, STATUS_DAIMYO);
    MHouse& house = world.house(number, h);
    MCastle& c = world.castle(capital, "城", &house, cell);
    world.stay(h, c);
    return house;
  }
  MCastle& castleOf(int32_t id, MHouse& owner, MPoint cell = MPoint(0, 0)) {
    return world.castle(id, "城", &owner, cell);
  }
  static uint32_t bits() { return gGameState.iEventBits(); }
  // The rules that tie the records together; the built worlds have no map, so the
  // castles' cells are left out.
  static std::string sRecordFaults() {
    std::vector<MWorldViolation> faults;
    iCheckWorld(&faults);
    std::string out;
    for (const MWorldViolation& v : faults) {
      if (v.rule != WORLD_RULE_MAP_CELL) out += v.text + "; ";
    }
    return out;
  }
  static MCommanderHandle P(int32_t n) { return gWorld.pCommander(n); }

  // The speech balloons the scene showed.
  std::vector<zmtest::ScreenLog::Line> speeches() const {
    std::vector<zmtest::ScreenLog::Line> out;
    for (const zmtest::ScreenLog::Line& l : seen->lines) {
      if (l.bSpeech()) out.push_back(l);
    }
    return out;
  }
  // A box (a notice or an information) showed the line.
  bool bNoticed(const MEventLine& line) const {
    const std::string text = sUtf8(line);
    for (const zmtest::ScreenLog::Line& l : seen->lines) {
      if (!l.bSpeech() && l.text == text) return true;
    }
    return false;
  }

  zmtest::WorldBuilder world;
  std::unique_ptr<zmtest::TestScreen> screen;
  std::unique_ptr<zmtest::ScreenLog> seen;
};

// --- The done mask ----------------------------------------------------------------------

TEST_F(HistoricalEvents, TheFirstEventWithIdZeroRunsOnceTheSecondIgnoresBitZero) {
  world.calendar(1553, 4);
  MHouse& a = houseAt(1, 199, 32);
  MHouse& b = houseAt(2, 268, 34);
  at(269, gCastles[33]);
  MCommander& wife = who(701, STATUS_PRINCESS);
  wife.iSetSpouseNumber(199);
  gCommanders[198].iSetSpouseNumber(701);
  world.ally(a, b);
  ASSERT_TRUE(wife.bIsSpouseOf(P(199)) || gCommanders[198].bIsSpouseOf(P(701)));

  MHistoricalEvent01 first;
  ASSERT_TRUE(first.bCheck());
  first.vRun();
  EXPECT_EQ(bits() & 1u, 1u);
  EXPECT_EQ(a.iRelation(b), kMaxRelation) << "both answers were yes";
  MHistoricalEvent01 again;
  EXPECT_FALSE(again.bCheck()) << "bit 0 closes the first event";

  // The shogun post for a house of 32 castles with the capital: bit 0 set or not.
  for (uint32_t start : {0u, 1u}) {
    SCOPED_TRACE(start);
    fresh();
    gGameState.vSetEventBits(start);
    MHouse& h = houseAt(1, 199, 27, MPoint(27, 3));
    for (int32_t id = 1; id <= 32; ++id) {
      if (id != 27) castleOf(id, h, MPoint(id, 3));
    }
    world.post(1, "将軍");
    MHistoricalEvent02 second;
    ASSERT_TRUE(second.bCheck());
    second.vRun();
    EXPECT_EQ(gPosts[0].pHolder(), MHouseHandle(h));
    EXPECT_EQ(bits(), start) << "event 2 neither tests nor sets bit 0";
  }
}

// --- The order of the month ---------------------------------------------------------------

// Event 3 takes castle 33 out of the house of 149 in May 1562; event 19, later in
// the same month, no longer finds 149 heading castle 33's owner.
TEST_F(HistoricalEvents, AnEventChangesWhatTheLaterChecksOfTheMonthSee) {
  for (bool riseFirst : {false, true}) {
    SCOPED_TRACE(riseFirst ? "the rising happens first" : "the rising happened before");
    fresh();
    world.calendar(1562, 5);
    MHouse& a = houseAt(1, 199, 32, MPoint(10, 10));
    at(205, gCastles[31]);
    at(242, gCastles[31]);
    MHouse& t = houseAt(2, 149, 36, MPoint(20, 10));
    MCastle& k33 = castleOf(33, t, MPoint(30, 10));
    at(163, k33);
    at(154, gCastles[35]);
    (void)a;
    gGameState.vSetEventBits(riseFirst ? 0u : 0x2u);

    vRunHistoricalEvents();
    EXPECT_EQ(bits() & 0x2u, 0x2u);
    if (riseFirst) {
      EXPECT_TRUE(P(163)->bIsDaimyo()) << "the lord of castle 33 rose";
      EXPECT_FALSE(P(149)->bIsDead());
      EXPECT_EQ(bits() & 0x8000u, 0u) << "the attack no longer finds its cast";
    } else {
      EXPECT_TRUE(P(149)->bIsDead());
      EXPECT_EQ(bits() & 0x8000u, 0x8000u);
    }
    EXPECT_EQ(sRecordFaults(), "");
  }
}

// --- Event 5: the castle built in two stages ----------------------------------------

class NewCastle : public HistoricalEvents {
 protected:
  void vBuild() {
    world.calendar(1571, 1);
    MHouse& h = houseAt(1, 199, 30, MPoint(40, 40));
    castleOf(34, h, MPoint(44, 40));
    gCastles[29].iSetGold(15000);
    gCastles[29].iSetDefence(100);
    gGameState.vSetEventBits(0x4);
  }
  static bool bRun(Event05&& e = Event05()) { return bRun(e); }
  static bool bRun(Event05& e) {
    if (!e.bCheck()) return false;
    e.vRun();
    return true;
  }
};

TEST_F(NewCastle, TheProposalPaysAndTheCastleIsFinishedInTheNextJanuary) {
  vBuild();
  ASSERT_TRUE(bRun());
  EXPECT_EQ(bits() & (1u << 14), 1u << 14);
  EXPECT_EQ(gCastles[29].iGold(), 0) << "exactly 15000 passes and leaves nothing";
  for (int32_t month = 2; month <= 12; ++month) {
    gGameState.iSetMonth(month);
    EXPECT_TRUE(bRun()) << "the building runs every month";
    EXPECT_EQ(bits() & ((1u << 14) | (1u << 3)), 1u << 14) << month;
  }
  gGameState.iSetYear(1572);
  gGameState.iSetMonth(1);
  ASSERT_TRUE(bRun());
  EXPECT_EQ(bits() & ((1u << 14) | (1u << 3)), (1u << 14) | (1u << 3));
  EXPECT_STREQ(gCastles[29].sName(), SJ("安土"));
  EXPECT_EQ(gCastles[29].iDefence(), std::min(900, gCastles[29].iDefenceMax())) << "the defence rose by 800";
  EXPECT_FALSE(bRun()) << "a built castle closes the event";
}

TEST_F(NewCastle, ARefusalLeavesTheEventIdleAndTheGoldUntouched) {
  vBuild();
  gWorld.vTogglePlayerHouse(MHouseHandle(gHouses[0]));
  seen->answers = {false};
  Event05 e;
  ASSERT_TRUE(bRun(e));
  EXPECT_EQ(seen->questions, std::vector<std::string>{sUtf8(e.line(19113))});
  EXPECT_EQ(bits() & ((1u << 14) | (1u << 3)), 0u);
  EXPECT_EQ(gCastles[29].iGold(), 15000);
  gGameState.iSetMonth(2);
  EXPECT_FALSE(bRun()) << "idle again until a later January";
}

TEST_F(NewCastle, TheWorkIsAbandonedWhenTheCastleLosesItsLord) {
  vBuild();
  ASSERT_TRUE(bRun());
  gGameState.iSetMonth(3);
  gCommanders[198].bDie(MHouseHandle());
  Event05 e;
  ASSERT_TRUE(bRun(e));
  EXPECT_EQ(bits() & ((1u << 14) | (1u << 3)), 0u);
  ASSERT_FALSE(speeches().empty());
  EXPECT_EQ(speeches().back().text, sUtf8(e.line(19118))) << "the carpenter tells of the lord's death";
}

// --- Event 2: the castle count --------------------------------------------------------

TEST_F(HistoricalEvents, TheShogunPostNeedsThirtyTwoCastlesAndARefusalBarsTheHouse) {
  struct Case {
    int32_t castles;
    bool runs;
  } cases[] = {{31, false}, {32, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.castles);
    fresh();
    MHouse& h = houseAt(1, 199, 27, MPoint(27, 3));
    for (int32_t id = 1, made = 1; made < c.castles; ++id) {
      if (id == 27) continue;
      castleOf(id, h, MPoint(id, 3));
      ++made;
    }
    world.post(1, "将軍");
    MHistoricalEvent02 e;
    EXPECT_EQ(e.bCheck(), c.runs);
  }
  // The player refuses: the house never has the offer again.
  gWorld.vTogglePlayerHouse(MHouseHandle(gHouses[0]));
  seen->answers = {false};
  Event02 offer;
  ASSERT_TRUE(offer.bCheck());
  offer.vRun();
  EXPECT_EQ(seen->questions, std::vector<std::string>{sUtf8(offer.line(19018))});
  EXPECT_TRUE(gPosts[0].pHolder().bIsNone());
  EXPECT_TRUE(gHouses[0].bHadEvent2());
  MHistoricalEvent02 later;
  EXPECT_FALSE(later.bCheck());
}

// --- Event 7: two free house records ------------------------------------------------

TEST_F(HistoricalEvents, TheRevoltNeedsTwoFreeHouseRecords) {
  for (int32_t free : {1, 2}) {
    SCOPED_TRACE(free);
    fresh();
    world.calendar(1582, 6);
    MHouse& h = houseAt(1, 199, 27, MPoint(27, 5));
    for (int32_t n : {212, 231}) at(n, gCastles[26]);
    at(242, castleOf(21, h, MPoint(21, 5)));
    at(516, gCastles[20]);
    at(391, castleOf(24, h, MPoint(24, 5)));
    at(277, gCastles[23]);
    at(205, castleOf(35, h, MPoint(35, 5)));
    // Fillers take all but `free` house records.
    for (int32_t n = 2; n <= kHouseCount - free; ++n) houseAt(n, 600 + n, 40 + (n % 20), MPoint(n, 60));
    MHistoricalEvent07 e;
    EXPECT_EQ(e.bCheck(), free == 2);
  }
}

// --- Event 15: at most three houses with gunsmiths ------------------------------------

TEST_F(HistoricalEvents, NoHouseGetsGunsmithsWhileThreeHaveThem) {
  for (int32_t n = 1; n <= 5; ++n) {
    MHouse& h = houseAt(n, 100 + n, n, MPoint(n * 3, 3));
    h.pHead()->bSetEventFlag8();
    if (n <= 3) h.bMarkGunsmiths();
  }
  MHistoricalEvent15 e;
  for (int32_t round = 0; round < 50; ++round) {
    for (int32_t n = 1; n <= 5; ++n) EXPECT_FALSE(e.bHouseQualifies(gWorld.pHouse(n))) << n;
  }
  EXPECT_EQ(e.gunsmithHouses, 3);
}

// --- Event 18: the higher post first ---------------------------------------------------

TEST_F(HistoricalEvents, TheGrantOffersTheHigherFreePostFirst) {
  MHouse& h = houseAt(1, 10, 1, MPoint(5, 5));
  castleOf(2, h, MPoint(9, 5));
  world.region(MPoint(5, 5), 7).region(MPoint(9, 5), 11);
  world.post(1, "将軍");
  world.post(2, "畿内");
  world.post(6, "九州");
  {
    Event18 e;
    ASSERT_TRUE(e.bCheck());
    EXPECT_EQ(e.chosenPost, gWorld.pPost(6));
    e.vRun();
    EXPECT_TRUE(bNoticed(e.line(19047))) << seen->sAll();
  }
  EXPECT_EQ(gPosts[5].pHolder(), MHouseHandle(h));
  {
    MHistoricalEvent18 e;
    ASSERT_TRUE(e.bCheck());
    EXPECT_EQ(e.chosenPost, gWorld.pPost(2)) << "the other post comes in a later month";
  }
}

// --- Event 19: the year in the notice --------------------------------------------------

TEST_F(HistoricalEvents, TheAttackNoticeShowsTheCurrentYear) {
  world.calendar(1567, 5);
  houseAt(1, 199, 32, MPoint(10, 10));
  at(205, gCastles[31]);
  at(242, gCastles[31]);
  MHouse& t = houseAt(2, 149, 33, MPoint(20, 10));
  at(163, gCastles[32]);
  at(154, gCastles[32]);
  (void)t;
  Event19 e;
  ASSERT_TRUE(e.bCheck());
  e.vRun();
  const MEventLine notice = e.line(19315);
  EXPECT_EQ(notice.number, 1567);
  EXPECT_TRUE(bNoticed(notice)) << seen->sAll();
  EXPECT_EQ(bits() & 0x8000u, 0x8000u);
  ASSERT_FALSE(speeches().empty());
  for (const auto& l : speeches()) EXPECT_EQ(l.pauseFlags, 0x2000) << "nobody plays: the unattended pause";
}

TEST_F(HistoricalEvents, TheAttackRefusedByThePlayerKillsNobodyAndClosesTheEvent) {
  world.calendar(1567, 5);
  MHouse& a = houseAt(1, 199, 32, MPoint(10, 10));
  at(205, gCastles[31]);
  at(242, gCastles[31]);
  houseAt(2, 149, 33, MPoint(20, 10));
  at(163, gCastles[32]);
  at(154, gCastles[32]);
  gWorld.vTogglePlayerHouse(MHouseHandle(a));
  seen->answers = {false};
  Event19 e;
  ASSERT_TRUE(e.bCheck());
  e.vRun();
  EXPECT_EQ(seen->questions, std::vector<std::string>{sUtf8(e.line(19323))});
  EXPECT_FALSE(P(149)->bIsDead());
  EXPECT_EQ(bits() & 0x8000u, 0x8000u) << "a refusal closes the event too";
  ASSERT_FALSE(speeches().empty());
  for (const auto& l : speeches()) EXPECT_EQ(l.pauseFlags, 0x1000) << "a player takes part";
}

// --- Event 12: who follows the founder ------------------------------------------------

// The persons at the founder's castle who join him are those whose record number
// is 122 (his companion of the scene), whatever the change of owner did with them.
TEST_F(HistoricalEvents, OnlyTheFoundersCompanionIsMovedIntoTheNewHouse) {
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    SCOPED_TRACE(seed);
    fresh();
    world.calendar(1571, 5);
    MHouse& h = houseAt(1, 4, 63, MPoint(50, 50));
    MCastle& k62 = castleOf(62, h, MPoint(54, 50));
    for (int32_t n : {5, 11, 122, 130}) at(n, k62);
    for (int32_t n : {8, 7}) at(n, gCastles[62]);
    // A free record that came without its number still founds house 2.
    gHouses[1].iSetNumber(0);
    MHistoricalEvent12 e;
    ASSERT_TRUE(e.bCheck());
    e.vRun();
    EXPECT_TRUE(P(5)->bIsDead());
    EXPECT_TRUE(P(11)->bIsDaimyo());
    EXPECT_EQ(P(11)->pHouse()->iNumber(), 2);
    // The change of owner may have cost him his life (no way out of a castle on
    // this mapless world); alive, he serves the founder there.
    if (!P(122)->bIsDead()) {
      EXPECT_EQ(P(122)->pDaimyo(), P(11)) << "the companion serves the founder";
      EXPECT_EQ(P(122)->pCastle(), MCastleHandle(k62));
    }
    EXPECT_EQ(sRecordFaults(), "");
  }
}

// --- Every event on the sample world ---------------------------------------------------

struct SampleCase {
  int32_t event;
  int32_t scenario;
  int32_t year;
  int32_t month;
  int32_t playerPerson;  // whose house the player leads (0: none)
  std::function<void()> prepare;
};

std::unique_ptr<MHistoricalEvent> pMakeEvent(int32_t n) {
  switch (n) {
    case 1: return std::make_unique<MHistoricalEvent01>();
    case 2: return std::make_unique<MHistoricalEvent02>();
    case 3: return std::make_unique<MHistoricalEvent03>();
    case 4: return std::make_unique<MHistoricalEvent04>();
    case 5: return std::make_unique<MHistoricalEvent05>();
    case 6: return std::make_unique<MHistoricalEvent06>();
    case 7: return std::make_unique<MHistoricalEvent07>();
    case 8: return std::make_unique<MHistoricalEvent08>();
    case 9: return std::make_unique<MHistoricalEvent09>();
    case 10: return std::make_unique<MHistoricalEvent10>();
    case 11: return std::make_unique<MHistoricalEvent11>();
    case 12: return std::make_unique<MHistoricalEvent12>();
    case 13: return std::make_unique<MHistoricalEvent13>();
    case 14: return std::make_unique<MHistoricalEvent14>();
    case 15: return std::make_unique<MHistoricalEvent15>();
    case 16: return std::make_unique<MHistoricalEvent16>();
    case 17: return std::make_unique<MHistoricalEvent17>();
    case 18: return std::make_unique<MHistoricalEvent18>();
    default: return std::make_unique<MHistoricalEvent19>();
  }
}

// Hands the castle (and the person, when given, to stay there) to the house of
// person 199.
void vGiveTo199(int32_t castle) {
  gWorld.pCastle(castle)->bChangeOwner(CAUSE_EVENT, gWorld.pCommander(199)->pHouse());
}

std::vector<SampleCase> vSampleCases() {
  return {
      {1, 1, 1560, 4, 199, nullptr},
      {2, 3, 1582, 3, 199,
       [] {
         // Other houses submit until the house of the capital holds 32 castles.
         const MHouseHandle mine = gWorld.pCommander(199)->pHouse();
         for (int32_t n = 1; n <= kHouseCount && mine->iCastleCount() < 32; ++n) {
           const MHouseHandle other = gWorld.pHouse(n);
           if (other->bIsValid() && other != mine) other->bSubmitTo(mine);
         }
       }},
      {3, 1, 1562, 4, 199, nullptr},
      {4, 1, 1561, 4, 199,
       [] {
         vGiveTo199(34);
         MCommanderHandle lord = gWorld.pCommander(199);
         gWorld.pCastle(32)->bRemoveCommander(lord);
         gWorld.pCastle(34)->vAddCommander(lord);
         lord->pSetCastle(gWorld.pCastle(34));
       }},
      {5, 2, 1571, 1, 199, nullptr},
      {6, 3, 1582, 4, 199, nullptr},
      {7, 3, 1582, 6, 0, nullptr},
      {8, 1, 1560, 11, 543, nullptr},
      {9, 1, 1560, 11, 543, nullptr},
      {10, 4, 1582, 8, 242,
       [] {
         // He has won the shogun post since.
         gWorld.pPost(1)->pSetHolder(gWorld.pCommander(242)->pHouse());
       }},
      {11, 2, 1571, 7, 292, nullptr},
      {12, 2, 1571, 5, 0, nullptr},
      {13, 1, 1561, 3, 350, nullptr},
      {13, 1, 1561, 3, 350,
       [] {
         // The rival daimyos' houses submit, so the rival's scene and slot stay empty.
         const MHouseHandle mine = gWorld.pCommander(350)->pHouse();
         for (int32_t n : {74, 77, 78}) {
           const MCommanderHandle rival = gWorld.pCommander(n);
           if (rival->bIsDaimyo()) {
             ASSERT_TRUE(rival->pHouse()->bSubmitTo(mine));
           }
         }
       }},
      {14, 3, 1582, 9, 163, nullptr},
      {15, 1, 1560, 6, 199, nullptr},
      {16, 1, 1560, 6, 199, nullptr},
      {17, 3, 1589, 6, 163,
       [] {
         // The revolt with the rebel surviving as a monk.
         gWorld.pCommander(168)->bDie(MHouseHandle());
         gGameState.iSetMonth(6);
         gGameState.iSetYear(1582);
         MHistoricalEvent07 revolt;
         ASSERT_TRUE(revolt.bCheck());
         ASSERT_TRUE(revolt.survives);
         revolt.vRun();
         gGameState.iSetYear(1589);
       }},
      {18, 1, 1560, 6, 0, nullptr},
      {19, 1, 1560, 5, 0, nullptr},
  };
}

// The world's record reader, noting every name a message asks of no record. The
// engine shows such a name as its value, so a slot its caller left unfilled (or a
// record that is none, such as the house of a masterless man) prints as "0".
class NameWatch : public MMessageRecords {
 public:
  MMessageRecords& r = rWorldMessageRecords();
  std::vector<std::string> absent;

  std::string sFullName(MCommander* c) override { return sNamed(r.sFullName(c), "a person's name"); }
  std::string sFamilyName(MCommander* c) override { return sNamed(r.sFamilyName(c), "a family name"); }
  std::string sGivenName(MCommander* c) override { return sNamed(r.sGivenName(c), "a given name"); }
  MHouse* pHouseOf(MCommander* c) override { return r.pHouseOf(c); }
  MCastle* pCastleOf(MCommander* c) override { return r.pCastleOf(c); }
  int32_t iStatus(MCommander* c) override { return r.iStatus(c); }
  bool bIsFemale(MCommander* c) override { return r.bIsFemale(c); }
  bool bIsMale(MCommander* c) override { return r.bIsMale(c); }
  int32_t iPropertyValue(MCommander* c, int32_t p) override { return r.iPropertyValue(c, p); }
  int32_t iAffinityDistance(MCommander* a, MCommander* b) override { return r.iAffinityDistance(a, b); }
  bool bIsParentOrChildOf(MCommander* a, MCommander* b) override { return r.bIsParentOrChildOf(a, b); }
  bool bIsSiblingOf(MCommander* a, MCommander* b) override { return r.bIsSiblingOf(a, b); }
  bool bIsRelatedTo(MCommander* a, MCommander* b) override { return r.bIsRelatedTo(a, b); }
  bool bIsSpouseOf(MCommander* a, MCommander* b) override { return r.bIsSpouseOf(a, b); }
  bool bIsKinOfDaimyo(MCommander* c) override { return r.bIsKinOfDaimyo(c); }
  std::string sDisplayName(MCastle* c) override { return sNamed(r.sDisplayName(c), "a castle's name"); }
  MHouse* pOwnerOf(MCastle* c) override { return r.pOwnerOf(c); }
  MCommander* pLordOf(MCastle* c) override { return r.pLordOf(c); }
  int32_t iColumnSortKey(MCastle* c, int32_t p) override { return r.iColumnSortKey(c, p); }
  std::string sHouseName(MHouse* h) override { return sNamed(r.sHouseName(h), "a house's name"); }
  int32_t iHouseNumber(MHouse* h) override { return r.iHouseNumber(h); }
  MCommander* pHeadOf(MHouse* h) override { return r.pHeadOf(h); }
  MCastle* pCapitalOf(MHouse* h) override { return r.pCapitalOf(h); }
  int32_t iColumnSortKey(MHouse* h, int32_t p) override { return r.iColumnSortKey(h, p); }
  int32_t iYear() override { return r.iYear(); }
  int32_t iSeason() override { return r.iSeason(); }
  int32_t iMonth() override { return r.iMonth(); }

 private:
  // Every record that is one has a name; only the none records' are empty.
  std::string sNamed(std::string name, const char* what) {
    if (name.empty()) absent.emplace_back(what);
    return name;
  }
};

class SampleEvents : public HistoricalEvents, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    HistoricalEvents::SetUp();
    gGameServices.messageRecords = &names;
  }
  void TearDown() override {
    gGameServices.messageRecords = &rWorldMessageRecords();
    HistoricalEvents::TearDown();
  }
  NameWatch names;
};

TEST_P(SampleEvents, EveryEventPlaysOnTheSampleWorldAndKeepsItWhole) {
  const bool answer = GetParam();
  for (const SampleCase& c : vSampleCases()) {
    SCOPED_TRACE("event " + std::to_string(c.event));
    fresh();
    zmtools::vBuildSampleWorld(c.scenario, zmtools::pSampleMap());
    names.absent.clear();
    const size_t firstLine = seen->lines.size();
    vPrepare();
    gGameState.iSetYear(c.year);
    gGameState.iSetMonth(c.month);
    if (c.prepare) c.prepare();
    ASSERT_FALSE(HasFatalFailure());
    if (c.playerPerson != 0) gWorld.vTogglePlayerHouse(gWorld.pCommander(c.playerPerson)->pHouse());
    seen->answers.assign(8, answer);
    // Past the scripted answers the player agrees; asked which house to go on
    // with, he takes the second.
    seen->whenNoneLeft = true;
    int32_t choiceRun = -1;
    seen->alsoWatch = [this, &choiceRun] {
      auto* choice = dynamic_cast<MEventChoiceDialog*>(gDesktop.pTop());
      if (choice == nullptr || choiceRun == gModalTestControl.runs || sh().pendingEvents() > 0) return;
      choiceRun = gModalTestControl.runs;
      const MRect r = pScreenRect(choice->secondButton);
      sh().queueClick(r.x + r.w / 2, r.y + r.h / 2);
    };
    std::unique_ptr<MHistoricalEvent> e = pMakeEvent(c.event);
    if (c.event == 15 || c.event == 16) {
      // Drawn by chance: played for the player's house directly.
      const MHouseHandle house = gWorld.pCommander(199)->pHouse();
      if (c.event == 15) house->pHead()->bSetEventFlag8();
      auto* perHouse = static_cast<MHouseEvent*>(e.get());
      perHouse->vRunForHouse(house);
      if (c.event == 15) {
        EXPECT_TRUE(house->bHasGunsmiths());
      } else {
        EXPECT_TRUE(answer ? house->bEventAccepted() : house->bEventRefused());
      }
    } else {
      if (!e->bCheck()) {
        const MHouseHandle h27 = gWorld.pCastle(27)->pOwner();
        ADD_FAILURE() << "the sample world holds the cast " << h27->iCastleCount() << " "
                      << (h27->pCapital() == gWorld.pCastle(27)) << " " << gWorld.pPost(1)->bIsValid() << " "
                      << gWorld.pPost(1)->pHolder()->iNumber();
        continue;
      }
      e->vRun();
      if (c.event != 2 && c.event != 18 && c.event != 5) {
        EXPECT_TRUE(e->bDone()) << "a once-only event closes on every answer";
      }
    }
    e.reset();
    std::vector<MWorldViolation> faults;
    EXPECT_EQ(iCheckWorld(&faults), 0) << (faults.empty() ? "" : faults[0].text);
    if (!names.absent.empty()) {
      std::string shown;
      for (size_t i = firstLine; i < seen->lines.size(); ++i) shown += seen->lines[i].text + "\n";
      ADD_FAILURE() << "the texts asked " << names.absent.size() << " name(s) of no record, first "
                    << names.absent[0] << "; they showed:\n"
                    << shown;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, SampleEvents, ::testing::Bool());

}  // namespace
