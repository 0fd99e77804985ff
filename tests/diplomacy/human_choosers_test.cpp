// The choosers a player meets on an envoy's road, driven with clicks on the game's
// own windows: the daimyo chooser of the court's mediation, subjugation and
// enemy requests (in the table or on the overview map), the princess chooser of a
// marriage, the court rank chooser of a recommendation, and the gift question with
// the treasure chooser. Each chooser offers what its request allows, a cancelled
// chooser is asked again, and the pick is what the world and the messages carry on
// with. Looked at as pictures when ZM_PNG_DIR names a folder.
//
// The choosers are the window registry's: a fixture without them would leave a
// request that repeats its chooser until a pick asking for ever.
#include <functional>
#include <string>
#include <vector>

#include "diplomacy/court_request.h"
#include "diplomacy/diplomatic_actions.h"
#include "diplomacy/envoy_panel.h"
#include "people/commander.h"
#include "people/house.h"
#include "tests/diplomacy/retainer_dialogs_fixture.h"
#include "turn/event_pictures.h"
#include "ui/month_random.h"
#include "ui/questions.h"
#include "units/unit_commands.h"
#include "world/court_rank.h"
#include "world/treasure.h"
#include "world/world_check.h"

namespace zmtest {
namespace {

class HumanChoosers : public RetainerDialogsTest {
 protected:
  void SetUp() override {
    RetainerDialogsTest::SetUp();
    gEnvoyPanel.vCreate();
    // The record the court's nobles are played on, kept dead as the sample world
    // keeps it.
    world->person(743, "予備", "某", STATUS_DEAD);
    for (MHouse* house : {houseA, houseB}) {
      house->iSetCourtStandingMax(200);
      house->iSetCourtStanding(200);
    }
    lordA->iSetAffinity(0);
    lordB->iSetAffinity(3);
    houseA->vSetRelationBoth(MHouseHandle(*houseB), 6);
    world->finish();
  }

  // House A's envoy of the record number, with the diplomacy skill and no standing
  // of his own, on a unit beside his castle.
  MUnit& rEnvoy(int32_t number, int32_t money = 0) {
    MCommander& leader = world->person(number, "使", "者");
    leader.pSetLord(MCommanderHandle(*lordA));
    leader.iSetAffinity(0);
    leader.bSetDiplomacySkill();
    world->stay(leader, *castleA);
    MUnit& unit = world->unitOnMap(1, leader, castleA, UNIT_ENVOY, MPoint(22, 20), {});
    world->finish();
    unit.iSetGoods(GOODS_MONEY, money);
    return unit;
  }
  // The first record number from 101 for which the month's draw of the percent
  // with the other side's person passes: an envoy the court agrees with.
  static int32_t iLuckyNumber(int32_t percent, int32_t otherSide) {
    int32_t number = 101;
    while (number < 700 && !bGamePercent(percent, number, otherSide)) ++number;
    EXPECT_LT(number, 700) << "no envoy's draw passes " << percent;
    return number;
  }
  MCourtRank& rRank(int32_t number, int32_t grade, MCommander* holder) {
    MCourtRank& rank = world->courtRank(number, ("官位" + std::to_string(number)).c_str(), grade, holder);
    if (holder != nullptr) rank.pSetHolder(*holder);
    return rank;
  }
  MTreasure& rTreasure(int32_t number, const char* name, MCommander& holder) {
    TreasureFields form;
    form.name = name;
    form.grade = 5;
    form.value = 400;
    form.holder = &holder;
    return world->treasure(number, form);
  }
  // A princess of house A's head, at home.
  MCommander& rPrincess(int32_t number, const char* given) {
    MCommander& p = world->person(number, "北条", given, STATUS_PRINCESS);
    p.iSetSex(1);
    p.iSetFatherNumber(lordA->iNumber());
    world->stay(p, *castleA);
    return p;
  }

  // --- The player at a chooser ---------------------------------------------------------
  // What the chooser shows when the step runs: whether it is up, its title and
  // the record numbers of its rows.
  struct Seen {
    bool shown = false;
    std::string title;
    std::vector<int32_t> records;
  };
  template <class Window>
  void vPlayLook(Window& chooser, std::vector<Seen>& into, const char* shot) {
    vPlay([this, &chooser, &into, shot] {
      Seen seen;
      seen.shown = chooser.bShown();
      seen.title = sUtf8(chooser.sTitle());
      for (int32_t row = 0; row < chooser.rowCount; ++row) {
        seen.records.push_back(chooser.pRecordAt(row)->iNumber());
      }
      into.push_back(seen);
      vDump(shot);
    });
  }
  // Cancels the chooser on top with its close button.
  void vPlayCancel() { vPlayOnTop(WINDOW_COMMAND_CANCEL); }
  // Clicks the row of the record in the chooser; a record it does not offer fails
  // the test and cancels.
  template <class Window>
  void vPlayPickRecord(Window& chooser, int32_t number) {
    vPlay([this, &chooser, number] {
      for (int32_t row = 0; row < chooser.rowCount; ++row) {
        if (chooser.pRecordAt(row)->iNumber() == number) {
          vQueueClickAt(pRowPoint(chooser, row));
          return;
        }
      }
      ADD_FAILURE() << "the chooser does not offer record " << number;
      vQueueClickAt(pControlCentre(chooser, WINDOW_COMMAND_CANCEL));
    });
  }

  static void vExpectSoundWorld() {
    std::vector<MWorldViolation> found;
    iCheckWorld(&found);
    for (const MWorldViolation& v : found) ADD_FAILURE() << sWorldRuleName(v.rule) << ": " << v.text;
  }
  // Message n with the diplomacy's slots, as the player reads it.
  static std::string sText(uint16_t n, const MCommanderHandle& first, const MCommanderHandle& second = {},
                           const MCommanderHandle& third = {}, const char* text = nullptr) {
    return sUtf8(sDiplomacyMessage(n, first, second, third, MCastleHandle(), text));
  }
  bool bSeen(const std::string& text) const {
    for (const ScreenLog::Line& line : seen->lines) {
      if (line.text == text) return true;
    }
    return false;
  }
  int32_t iSeen(const std::string& text) const {
    int32_t n = 0;
    for (const ScreenLog::Line& line : seen->lines) n += line.text == text ? 1 : 0;
    return n;
  }
};

// The three court requests that name a daimyo: the chooser comes up with its own
// caption over the houses the request may name (never the envoy's own, an ally or,
// for an enemy, a house already marked), a cancel brings the notice and the
// chooser back, and the picked house's head is the one the envoy pleads against.
TEST_F(HumanChoosers, TheCourtsDaimyoChooserOffersTheHousesTheRequestMayName) {
  struct Case {
    const char* what;
    int32_t (*send)(MUnit&, int32_t, const MCommanderHandle&, const MCastleHandle&);
    uint16_t notice;
    uint16_t plea;
    const char* caption;
    bool markD;  // house D is already an enemy of the court
    std::vector<int32_t> offered;
  };
  const Case cases[] = {
      {"mediation", vSendMediationRequest, 25094, 25102, "調停先大名選択", false, {2, 4}},
      {"subjugation", vSendSubjugationRequest, 25095, 25103, "討伐先大名選択", false, {2, 4}},
      {"enemy of the court", vSendEnemyOfCourtRequest, 25096, 25104, "朝敵指定大名選択", true, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // A third house allied with A, which no request may name, and a fourth.
    MCommander& lordC = world->person(5, "今川", "義元", STATUS_DAIMYO);
    MCommander& lordD = world->person(6, "上杉", "謙信", STATUS_DAIMYO);
    MHouse& houseC = world->house(3, lordC);
    MHouse& houseD = world->house(4, lordD);
    MCastle& castleC = rCastleOnMap(3, &houseC, MPoint(20, 30));
    MCastle& castleD = rCastleOnMap(4, &houseD, MPoint(40, 30));
    world->stay(lordC, castleC).stay(lordD, castleD);
    world->finish();
    ASSERT_TRUE(houseA->bConcludeAlliance(MHouseHandle(houseC)));
    if (c.markD) {
      ASSERT_TRUE(houseD.bMarkCourtEnemy());
    }
    // Every request's rank: the head of A holds a rank of grade 20.
    rRank(1, 20, lordA);
    MUnit& unit = rEnvoy(101);
    const MCommanderHandle envoy = unit.pLeader();

    std::vector<Seen> looks;
    const std::string shot = std::string("court_target_") + std::to_string(c.notice);
    const std::string first = shot + "_1.png";
    const std::string again = shot + "_2.png";
    vPlayLook(gHouseChooser, looks, first.c_str());
    vPlayCancel();
    vPlayLook(gHouseChooser, looks, again.c_str());
    vPlayPickRecord(gHouseChooser, 2);

    EXPECT_EQ(c.send(unit, COMMAND_MODE_INPUT, MCommanderHandle(), MCastleHandle()), 1) << seen->sAll();
    EXPECT_TRUE(bScriptDone()) << "the chooser did not come up twice\n" << seen->sAll();
    vDropScript();
    ASSERT_EQ(looks.size(), 2u);
    for (const Seen& look : looks) {
      EXPECT_TRUE(look.shown);
      EXPECT_EQ(look.title, c.caption);
      EXPECT_EQ(look.records, c.offered);
    }
    const MCommanderHandle noble = gWorld.pCommander(743);
    // The sample's texts of the notice and a report can read alike: at least one
    // notice before each chooser.
    EXPECT_GE(iSeen(sText(c.notice, envoy, noble)), 2) << seen->sAll();
    const MCommanderHandle pleaNoble = c.markD ? MCommanderHandle() : noble;
    EXPECT_TRUE(bSeen(sText(c.plea, envoy, pleaNoble, MCommanderHandle(*lordB))))
        << "the envoy pleads against the picked house's head\n"
        << seen->sAll();
    EXPECT_FALSE(gHouseChooser.bShown());
    EXPECT_FALSE(gEnvoyPanel.bShown());
    vExpectSoundWorld();
  }
}

// A mediation the court agrees to, with the computer house B picked: the two
// houses are allied at the court's price, and the player is told.
TEST_F(HumanChoosers, AMediationWithThePickedHouseAlliesIt) {
  rRank(1, 8, lordA);
  // W = 0 + 8 / 2 + 16 = 20: 200 + 20 - min(22, 0) - 160 = 60.
  MUnit& unit = rEnvoy(iLuckyNumber(60, lordB->iNumber()));
  std::vector<Seen> looks;
  vPlayLook(gHouseChooser, looks, "mediation_chooser.png");
  vPlayPickRecord(gHouseChooser, 2);
  EXPECT_EQ(vSendMediationRequest(unit, COMMAND_MODE_INPUT, MCommanderHandle(), MCastleHandle()), 1) << seen->sAll();
  EXPECT_TRUE(bScriptDone()) << seen->sAll();
  ASSERT_EQ(looks.size(), 1u);
  EXPECT_EQ(looks[0].records, std::vector<int32_t>{2});
  EXPECT_TRUE(houseA->bIsAlliedWith(MHouseHandle(*houseB)));
  EXPECT_EQ(houseA->iCourtStanding(), 40);
  EXPECT_TRUE(bSeen(sText(25139, unit.pLeader(), MCommanderHandle(*lordB)))) << seen->sAll();
  vExpectSoundWorld();
}

// A mediation between two players' houses: once the court agrees, the picked
// house's player is asked whether to accept. Yes allies the houses at A's cost;
// No costs B 50 standing and leaves them apart.
TEST_F(HumanChoosers, APlayerPickedForMediationAnswersTheCourt) {
  struct Case {
    const char* what;
    bool yes;
    bool allied;
    int32_t standingA;
    int32_t standingB;
  };
  const Case cases[] = {
      {"accepted", true, true, 40, 200},
      {"refused", false, false, 200, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    houseB->bMarkPlayer();
    gWorld.vSetPlayerSlot(1, MHouseHandle(*houseB));
    rRank(1, 8, lordA);
    MUnit& unit = rEnvoy(iLuckyNumber(60, lordB->iNumber()));
    vPlayPickRecord(gHouseChooser, 2);
    seen->answers = {c.yes};

    EXPECT_EQ(vSendMediationRequest(unit, COMMAND_MODE_INPUT, MCommanderHandle(), MCastleHandle()), 1) << seen->sAll();
    EXPECT_TRUE(bScriptDone()) << seen->sAll();
    vDropScript();
    EXPECT_EQ(seen->questions, std::vector<std::string>{"調停を受け入れますか？"}) << seen->sAll();
    EXPECT_EQ(houseA->bIsAlliedWith(MHouseHandle(*houseB)), c.allied);
    EXPECT_EQ(houseA->iCourtStanding(), c.standingA);
    EXPECT_EQ(houseB->iCourtStanding(), c.standingB);
    vExpectSoundWorld();
  }
}

// A player who left the daimyo chooser on the overview map is asked there: a
// castle of the ally C is no house the mediation may name and reads as a cancel,
// which brings the map back; B's castle then names B.
TEST_F(HumanChoosers, TheMediationsDaimyoIsPickedOnTheMapWhenThePlayerLeftTheChooserThere) {
  MCommander& lordC = world->person(5, "今川", "義元", STATUS_DAIMYO);
  MHouse& houseC = world->house(3, lordC);
  world->stay(lordC, rCastleOnMap(3, &houseC, MPoint(20, 30)));
  world->finish();
  ASSERT_TRUE(houseA->bConcludeAlliance(MHouseHandle(houseC)));
  rRank(1, 8, lordA);
  MUnit& unit = rEnvoy(iLuckyNumber(60, lordB->iNumber()));
  gWorld.vSetChooserViewWord(0x02);

  std::vector<bool> onMap;
  const auto look = [&](const char* shot) {
    vPlay([this, &onMap, shot] {
      onMap.push_back((gOverviewChooser.flags & CONTAINER_SHOWN) != 0 && !gHouseChooser.bShown());
      vDump(shot);
    });
  };
  look("mediation_map_1.png");
  vPlayMapCastle(3);
  vPlayOnTop(WINDOW_COMMAND_OK);
  look("mediation_map_2.png");
  vPlayMapCastle(2);
  vPlayOnTop(WINDOW_COMMAND_OK);

  EXPECT_EQ(vSendMediationRequest(unit, COMMAND_MODE_INPUT, MCommanderHandle(), MCastleHandle()), 1) << seen->sAll();
  EXPECT_TRUE(bScriptDone()) << seen->sAll();
  vDropScript();
  EXPECT_EQ(onMap, (std::vector<bool>{true, true}));
  EXPECT_TRUE(houseA->bIsAlliedWith(MHouseHandle(*houseB)));
  EXPECT_EQ(gOverviewChooser.flags & CONTAINER_SHOWN, 0u);
  vExpectSoundWorld();
}

// A marriage offered to the computer house B, which has an alliance with A: the
// player picks the second of the head's two princesses after cancelling the
// chooser once, then brings a treasure (the envoy carries no gold), cancelling
// the treasure chooser once and being asked again whether to bring one. B
// accepts (50 for the same aim, 20 for the envoy's skill, 59 for the friendship
// of allies and the treasure's worth, above 130): the picked princess is wed and
// the picked treasure handed over.
TEST_F(HumanChoosers, AMarriageWedsThePickedPrincessAndHandsOverThePickedTreasure) {
  houseA->vSetAlliancePointsBoth(MHouseHandle(*houseB), kAllianceCap);
  MCommander& elder = rPrincess(717, "市");
  MCommander& younger = rPrincess(718, "督");
  MTreasure& bowl = rTreasure(1, "茶碗", *lordA);
  MTreasure& caddy = rTreasure(2, "茶入", *lordA);
  MUnit& unit = rEnvoy(101);
  const MCommanderHandle envoy = unit.pLeader();
  world->finish();

  std::vector<Seen> princesses;
  std::vector<Seen> treasures;
  vPlayLook(gPrincessChooser, princesses, "marriage_princess_1.png");
  vPlayCancel();
  vPlayLook(gPrincessChooser, princesses, "marriage_princess_2.png");
  vPlayPickRecord(gPrincessChooser, 718);
  vPlayLook(gTreasureChooser, treasures, "marriage_treasure_1.png");
  vPlayCancel();
  vPlayLook(gTreasureChooser, treasures, "marriage_treasure_2.png");
  vPlayPickRecord(gTreasureChooser, 2);
  seen->answers = {true, true};  // a treasure; after the cancel, a treasure again
  // The wedding's picture waits for a click.
  bool wedding = false;
  seen->alsoWatch = [&] {
    auto* box = dynamic_cast<MPictureBox*>(gDesktop.pTop());
    if (box == nullptr || wedding || sh().pendingEvents() > 0 || gMouseButtons != 0) return;
    wedding = true;
    vDump("marriage_wedding.png");
    const MRect r = box->pAbsoluteRect();
    vQueueClickAt(MPoint(r.x + 10, r.y + 10));
  };

  EXPECT_EQ(vSendMarriageProposal(unit, COMMAND_MODE_INPUT, MCommanderHandle(*lordB), MCastleHandle()), 1)
      << seen->sAll();
  seen->alsoWatch = nullptr;
  EXPECT_TRUE(bScriptDone()) << seen->sAll();
  vDropScript();
  EXPECT_TRUE(wedding) << "the wedding's picture";
  ASSERT_EQ(princesses.size(), 2u);
  for (const Seen& look : princesses) {
    EXPECT_TRUE(look.shown);
    EXPECT_EQ(look.records, (std::vector<int32_t>{717, 718}));
  }
  ASSERT_EQ(treasures.size(), 2u);
  for (const Seen& look : treasures) {
    EXPECT_TRUE(look.shown);
    EXPECT_EQ(look.records, (std::vector<int32_t>{1, 2}));
  }
  EXPECT_EQ(seen->questions.size(), 2u) << "the gift question comes again after the cancel\n" << seen->sAll();
  EXPECT_GE(iSeen(sText(25034, envoy, MCommanderHandle(*lordB))), 2) << "the notice before each princess chooser";
  EXPECT_GE(iSeen(sText(25002, envoy, MCommanderHandle(*lordB))), 2) << "the notice before each treasure chooser";
  EXPECT_TRUE(bSeen(sText(25037, envoy, MCommanderHandle(*lordB), MCommanderHandle(younger))))
      << "the envoy offers the picked princess\n"
      << seen->sAll();

  EXPECT_EQ(younger.pSpouse(), MCommanderHandle(*lordB));
  EXPECT_EQ(lordB->pSpouse(), MCommanderHandle(younger));
  EXPECT_TRUE(elder.bHasNoSpouse());
  EXPECT_EQ(caddy.pHolder(), MCommanderHandle(*lordB)) << "the picked treasure is handed over";
  EXPECT_EQ(bowl.pHolder(), MCommanderHandle(*lordA));
  EXPECT_EQ(sUtf8(gEnvoyPanel.sGiftText().c_str()), "茶入(5等級) ");
  EXPECT_FALSE(gEnvoyPanel.bShown());
  vExpectSoundWorld();
}

// A recommendation to the computer house B, whose head holds a rank of grade 5:
// of the head of A's ranks of grades 20, 15 and 12 the chooser offers all but his
// first, the player cancels once and picks the one of grade 12, and B's head,
// accepting (20 for the envoy's skill and 59 for the friendship of allies, above
// 50), holds it.
TEST_F(HumanChoosers, ARecommendationGrantsThePickedRank) {
  houseA->vSetAlliancePointsBoth(MHouseHandle(*houseB), kAllianceCap);
  rRank(1, 20, lordA);
  rRank(2, 15, lordA);
  MCourtRank& picked = rRank(3, 12, lordA);
  rRank(4, 5, lordB);
  MUnit& unit = rEnvoy(101);
  const MCommanderHandle envoy = unit.pLeader();

  std::vector<Seen> looks;
  vPlayLook(gCourtRankChooser, looks, "recommendation_rank_1.png");
  vPlayCancel();
  vPlayLook(gCourtRankChooser, looks, "recommendation_rank_2.png");
  vPlayPickRecord(gCourtRankChooser, 3);

  EXPECT_EQ(vSendRecommendationRequest(unit, COMMAND_MODE_INPUT, MCommanderHandle(*lordB), MCastleHandle()), 1)
      << seen->sAll();
  EXPECT_TRUE(bScriptDone()) << seen->sAll();
  vDropScript();
  ASSERT_EQ(looks.size(), 2u);
  for (const Seen& look : looks) {
    EXPECT_TRUE(look.shown);
    EXPECT_EQ(look.title, "推挙する官位を選択して下さい");
    EXPECT_EQ(look.records, (std::vector<int32_t>{2, 3}));
  }
  EXPECT_GE(iSeen(sText(25006, envoy, MCommanderHandle(*lordB))), 2) << "the notice before each chooser";
  EXPECT_TRUE(bSeen(sText(25078, envoy, MCommanderHandle(*lordB), MCommanderHandle(), picked.sName())))
      << "the envoy names the picked rank\n"
      << seen->sAll();
  EXPECT_EQ(picked.pHolder(), MCommanderHandle(*lordB)) << seen->sAll();
  EXPECT_EQ(lordA->pCourtRankHeld(2)->iNumber(), 2) << "the rank not picked stays with the head of A";
  vExpectSoundWorld();
}

// A court offering by a player whose envoy carries no gold: a gift is required, so
// the treasure chooser comes without a question, again after a cancel, and the
// picked treasure goes to the court.
TEST_F(HumanChoosers, ACourtOfferingGivesThePickedTreasureToTheCourt) {
  houseA->iSetCourtStanding(100);
  MTreasure& bowl = rTreasure(1, "茶碗", *lordA);
  MTreasure& caddy = rTreasure(2, "茶入", *lordA);
  MUnit& unit = rEnvoy(101);
  world->finish();

  std::vector<Seen> looks;
  vPlayLook(gTreasureChooser, looks, "offering_treasure_1.png");
  vPlayCancel();
  vPlayLook(gTreasureChooser, looks, "offering_treasure_2.png");
  vPlayPickRecord(gTreasureChooser, 2);

  EXPECT_EQ(vSendCourtOffering(unit, COMMAND_MODE_INPUT, MCommanderHandle(), MCastleHandle()), 1) << seen->sAll();
  EXPECT_TRUE(bScriptDone()) << seen->sAll();
  vDropScript();
  ASSERT_EQ(looks.size(), 2u);
  for (const Seen& look : looks) {
    EXPECT_TRUE(look.shown);
    EXPECT_EQ(look.records, (std::vector<int32_t>{1, 2}));
  }
  EXPECT_TRUE(seen->questions.empty()) << "a required gift that can only be a treasure asks nothing\n" << seen->sAll();
  EXPECT_TRUE(bSeen(sText(25099, unit.pLeader()))) << "the envoy offers the treasure\n" << seen->sAll();
  EXPECT_TRUE(caddy.pHolder().bIsNone()) << "the court keeps the picked treasure";
  EXPECT_EQ(bowl.pHolder(), MCommanderHandle(*lordA));
  EXPECT_EQ(sUtf8(gEnvoyPanel.sGiftText().c_str()), "茶入(5等級) ");
  EXPECT_NE(houseA->iCourtStanding(), 100) << "the offering was answered";
  vExpectSoundWorld();
}

// An alliance offered to the computer house B by an envoy who carries gold and
// whose head holds treasures: the gift question has the three buttons gold,
// treasure and none. None brings no gift; a treasure opens the treasure chooser.
// B accepts either way (50 for the same aim, 20 for the skill and 23 for the
// friendship, above 90), and only a picked treasure changes hands.
TEST_F(HumanChoosers, TheThreeWayGiftQuestionLeadsToNoGiftOrToTheTreasureChooser) {
  struct Case {
    const char* what;
    int32_t button;  // the control the player clicks
    int32_t treasureHolder;
    const char* giftText;
  };
  const Case cases[] = {
      {"none", WINDOW_COMMAND_THIRD, 1, ""},
      {"a treasure", WINDOW_COMMAND_CANCEL, 2, "茶入(5等級) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    rTreasure(1, "茶碗", *lordA);
    MTreasure& caddy = rTreasure(2, "茶入", *lordA);
    MUnit& unit = rEnvoy(101, 500);
    world->finish();

    std::vector<int32_t> pictures;
    const std::string shot = std::string("gift_question_") + std::to_string(c.button) + ".png";
    // The screen's log would take the three-way question for a yes/no box and
    // answer it: the player here answers it himself, as soon as its run waits.
    seen.reset();
    const std::function<void()> player = gModalTestControl.step;
    gModalTestControl.step = [&, player, shot] {
      auto* dialog = dynamic_cast<MThreeChoiceDialog*>(gDesktop.pTop());
      if (dialog == nullptr || !pictures.empty() || sh().pendingEvents() > 0 || gMouseButtons != 0) {
        player();
        return;
      }
      pictures.assign(dialog->pictures, dialog->pictures + 3);
      vDump(shot.c_str());
      vQueueClickAt(pControlCentre(*dialog, c.button));
    };
    std::vector<Seen> looks;
    if (c.button == WINDOW_COMMAND_CANCEL) {
      vPlayLook(gTreasureChooser, looks, "gift_treasure.png");
      vPlayPickRecord(gTreasureChooser, 2);
    }

    EXPECT_EQ(vSendAllianceProposal(unit, COMMAND_MODE_INPUT, MCommanderHandle(*lordB), MCastleHandle()), 1);
    gModalTestControl.step = player;
    EXPECT_TRUE(bScriptDone());
    vDropScript();
    EXPECT_EQ(pictures, (std::vector<int32_t>{285, 165, 286})) << "gold, treasure, none";
    EXPECT_EQ(looks.size(), c.button == WINDOW_COMMAND_CANCEL ? 1u : 0u);
    EXPECT_TRUE(houseA->bIsAlliedWith(MHouseHandle(*houseB)));
    EXPECT_EQ(caddy.pHolder(), MCommanderHandle(*gWorld.pCommander(c.treasureHolder)));
    EXPECT_EQ(unit.iMoney(), 500) << "no gold was offered";
    EXPECT_EQ(sUtf8(gEnvoyPanel.sGiftText().c_str()), c.giftText);
    vExpectSoundWorld();
  }
}

}  // namespace
}  // namespace zmtest
