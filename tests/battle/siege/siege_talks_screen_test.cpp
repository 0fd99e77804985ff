// The talks across the walls as a player sees them, on the screen of the scripted
// host with the sample installation's message texts: the player who holds the
// castle answers the negotiator himself, and a winning-over attempt is spoken on
// the side of whoever speaks, with the report of a refusal shown.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/field/battle_manager.h"
#include "battle/siege/siege.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "tests/battle/siege/siege_fixture.h"
#include "tests/map/map_window_fixture.h"
#include "tests/support/world_builder.h"
#include "ui/buttons.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/speech.h"
#include "world/world.h"

namespace zmtest {
namespace {

// Runs the siege's talks with the message box and speech window live, and compares what they show
// with the expected message texts. SetUp builds a besieged castle, an attacking house and one
// piece led by the envoy, then installs an idle hook that samples both windows into speeches and
// boxes. A test calls gSiege directly, and while that call waits on a question, the step installed
// by vAnswerWith clicks the button. The recordings pile up across calls, so a test clears them
// between attempts. TearDown takes the hooks away before it resets the windows.
class SiegeOnScreen : public MapWindowTest {
 protected:
  void SetUp() override {
    MapWindowTest::SetUp();
    gMessageBox.vCreate();
    vLoadResidentMessages(0);
    world.calendar(1570, 5, 1);
    oda = &world.person(1, "織田", "信長", STATUS_DAIMYO);
    uesugi = &world.person(5, "上杉", "謙信", STATUS_DAIMYO);
    attacker = &world.house(1, *oda);
    defender = &world.house(2, *uesugi);
    capital = &world.castle(10, "岐阜", attacker);
    besieged = &world.castle(20, "春日山", defender);
    world.stay(*oda, *capital).stay(*uesugi, *besieged);
    envoy = &world.person(2, "柴田", "勝家");
    world.stay(*envoy, *capital);
    envoy->iSetRank(RANK_COMMANDER);

    SiegeMapFile file;
    file.fortress(1, 3);
    file.writeTo(sh().root() / "ATKDATA.KDX");
    ASSERT_TRUE(gSiege.bLoadMap(1));
    gSiege.vSetCastle(*besieged);
    gSiege.vSetAttackerHouse(*attacker);
    // The flag is negated: false keeps the player involved, which the questions and speeches below
    // depend on.
    gSiege.vSetPlayerNotInvolved(false);
    const MSiegePieceHandle p = gSiege.pieces.pAt(0);
    p->iSetSoldiers(300);
    p->vSetPosition(MPoint(0, 470));
    p->pSetCommander(*envoy);

    // What the player sees: each speech with its side, and each text of a box.
    sh().setIdleHook([this] {
      if (gSpeechWindow.sText() != nullptr) {
        const std::pair<std::string, int32_t> said(gSpeechWindow.sText(), gSpeechWindow.iKind());
        // The hook runs many times while one speech is up, so a text and side equal to the last
        // entry is dropped. The same words spoken twice in a row by one side would therefore count
        // once.
        if (speeches.empty() || speeches.back() != said) speeches.push_back(said);
      }
      if (gMessageBox.bShown() && gMessageBox.sText() != nullptr) {
        const std::string text = gMessageBox.sText();
        if (boxes.empty() || boxes.back() != text) boxes.push_back(text);
      }
    });
  }
  void TearDown() override {
    // Both this hook and the modal step capture the fixture, so neither may outlive it.
    sh().setIdleHook(nullptr);
    gModalTestControl.step = nullptr;
    vResetMessageBoxForTest();
    vResetSpeechForTest();
    MapWindowTest::TearDown();
  }

  // The player answers the question on top with the button of the id, once.
  void vAnswerWith(int32_t id) {
    answered = false;
    // The step has to be in place before the call that asks, because that call returns only once
    // the question is answered. It does nothing until a message box is on top, and answered stops
    // a second click.
    gModalTestControl.step = [this, id] {
      auto* dialog = dynamic_cast<MMessageBox*>(gDesktop.pTop());
      if (answered || dialog == nullptr) return;
      for (MComponent* c = dialog->firstChild; c != nullptr; c = c->next) {
        // If no button carries the id, nothing is clicked and answered stays false.
        if (static_cast<int32_t>(c->iCommandId()) != id) continue;
        // The text is taken before the click, while the question is still open.
        asked = dialog->sText() != nullptr ? dialog->sText() : "";
        const MRect r = pScreenRect(*c);
        // Aims at the middle of the button: with x 100 and width 40 the click lands at 120.
        sh().queueMouseDown(r.x + r.w / 2, r.y + r.h / 2);
        sh().queueMouseUp(r.x + r.w / 2, r.y + r.h / 2);
        answered = true;
        return;
      }
    };
  }

  // A retainer of the besieged castle on a post, out of the castle's chain.
  MCommander& stationed(int32_t number, int32_t post, int32_t soldiers) {
    MCommander& c = world.person(number, "直江", "兼続");
    c.iSetRank(RANK_COMMANDER);
    world.stay(c, *besieged);
    gSiege.pPostByNumber(post)->iSetSoldiers(soldiers);
    gSiege.pPostByNumber(post)->vSetCommander(c);
    // He leaves the castle's chain before he enters the defender chain, so that he never stands in
    // both.
    besieged->bRemoveCommander(c);
    gBattleManager.vAddDefenderCommander(c);
    return c;
  }

  using Said = std::vector<std::pair<std::string, int32_t>>;

  WorldBuilder world;
  MCommander* oda = nullptr;
  MCommander* uesugi = nullptr;
  MCommander* envoy = nullptr;
  MHouse* attacker = nullptr;
  MHouse* defender = nullptr;
  MCastle* capital = nullptr;
  MCastle* besieged = nullptr;
  Said speeches;
  std::vector<std::string> boxes;
  std::string asked;
  bool answered = false;
};

TEST_F(SiegeOnScreen, ThePlayerWhoHoldsTheCastleAnswersTheNegotiatorHimself) {
  defender->bMarkPlayer();
  // The house is marked as a player's and also put in slot 0, so that the question goes to the
  // person at the screen.
  gWorld.vSetPlayerSlot(0, MHouseHandle(*defender));
  stationed(6, 1, 200);
  // The keep's commander answers for the castle: the daimyo himself holds no post.
  const MCommanderHandle lord = gSiege.pDefendingLord();
  ASSERT_FALSE(lord.bIsNone());
  struct Case {
    const char* answer;
    int32_t button;
    int32_t relation;  // 15: the computer would accept outright; 0: refuse
    bool accepted;
  } cases[] = {
      {"no, where the computer would accept", WINDOW_COMMAND_CANCEL, 15, false},
      {"yes, where the computer would refuse", WINDOW_COMMAND_OK, 0, true},
  };
  for (const Case& k : cases) {
    speeches.clear();
    boxes.clear();
    // Each relation points the opposite way from the player's answer, so a result taken from the
    // computer's weighing would fail the case.
    attacker->iSetRelation(*defender, k.relation);
    vAnswerWith(k.button);
    EXPECT_EQ(gSiege.bNegotiateSurrender(*envoy), k.accepted) << k.answer;
    EXPECT_TRUE(answered) << k.answer << ": the question was put to the player";
    EXPECT_EQ(asked, std::string(sMessageOfCommander(28026, envoy))) << k.answer;
    const Said expected = {
        {sMessageOfTwoCommanders(28024, envoy, lord, "", ""), kAttackingSide},
        {sMessageOfTwoCommanders(k.accepted ? 28029 : 28027, lord, envoy, "", ""), kDefendingSide},
    };
    EXPECT_EQ(speeches, expected) << k.answer;
    ASSERT_FALSE(boxes.empty()) << k.answer;
    // Only the last box is compared, because the question is a message box too and may have been
    // recorded before the outcome.
    EXPECT_EQ(boxes.back(), std::string(sMessageOfTwoCommanders(k.accepted ? 28030 : 28028, lord, envoy, "", "")))
        << k.answer;
  }
}

TEST_F(SiegeOnScreen, AWinningOverAttemptIsSpokenOnTheSideOfEachSpeaker) {
  stationed(6, 1, 200);  // the keep's commander speaks for the castle
  MCommander& traitor = stationed(7, 7, 150);
  traitor.pSetLord(*oda);
  traitor.iSetDuty(0);
  const MCommanderHandle lord = gSiege.pDefendingLord();

  // At loyalty 96 he refuses even though his lord leads the attack and his duty is 0.
  traitor.iSetLoyalty(96);
  EXPECT_EQ(gSiege.iTryWinOver(*envoy, traitor), 0);
  Said expected = {
      {sMessageOfTwoCommandersCastles(28014, envoy, &traitor, besieged, MMessageCastle()), kAttackingSide},
      {sMessageOfTwoCommandersCastles(28015, &traitor, envoy, besieged, MMessageCastle()), kDefendingSide},
  };
  EXPECT_EQ(speeches, expected) << "refused";
  EXPECT_EQ(boxes, std::vector<std::string>{sMessageOfCommander(28016, &traitor)}) << "refused";

  speeches.clear();
  boxes.clear();
  traitor.iSetLoyalty(0);
  // The result is 0 here as well, since it tells whether the siege ended and not whether he was
  // won over. The speeches and his new piece show the difference.
  EXPECT_EQ(gSiege.iTryWinOver(*envoy, traitor), 0) << "the keep still holds";
  // His reply now comes from the attacking side, as he has already changed over, and the lord of
  // the castle answers him from the defending side.
  expected = {
      {sMessageOfTwoCommandersCastles(28014, envoy, &traitor, besieged, MMessageCastle()), kAttackingSide},
      {sMessageOfTwoCommanders(28017, &traitor, oda, "", ""), kAttackingSide},
      {sMessageOfTwoCommanders(28018, lord, &traitor, "", ""), kDefendingSide},
  };
  EXPECT_EQ(speeches, expected) << "won over";
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(gSiege.pPieceOfCommander(traitor).bIsNone());
}

}  // namespace
}  // namespace zmtest
