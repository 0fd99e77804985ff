// Diplomatic scenes as a player sees them, with the pictures and windows the game
// starts with: the scenes' pictures and the nobles' faces in the sample data, a
// human house's court offering from the opening to the report, and an envoy's gift
// whose amount the player cancels and is asked for again; looked at as pictures
// when ZM_PNG_DIR names a folder.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "diplomacy/court_request.h"
#include "diplomacy/diplomatic_actions.h"
#include "host/scripted/scripted_host.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/desktop.h"
#include "platform/input.h"
#include "tests/diplomacy/proposal_fixture.h"
#include "ui/amount_dialog.h"
#include "ui/buttons.h"
#include "ui/grpmgr.h"
#include "ui/message_box.h"
#include "ui/speech.h"
#include "units/unit_commands.h"

namespace zmtest {
namespace {

class PlayerScene : public ProposalTest {
 protected:
  void SetUp() override {
    ProposalTest::SetUp();
    // The pictures, the panel and the amount dialog, as start-up and the window
    // registry make them.
    ASSERT_TRUE(gGrpMgr.bInit());
    ASSERT_TRUE(gGrpMgr.bOpenPacks());
    // The game's colours, as the game's screens fade them in.
    gGrpMgr.vSetPalette();
    gEnvoyPanel.vCreate();
    gMoneyDialog.vCreate();
    // The record the nobles are played on, kept dead as the sample world keeps it.
    noble = &world.person(743, "予備", "某", STATUS_DEAD);
    houseA->iSetCourtStandingMax(200);
    houseA->iSetCourtStanding(100);
    vMakePlayer(*houseA, 0);
  }
  void TearDown() override {
    vResetMoneyDialogForTest();
    ProposalTest::TearDown();
  }

  // Presses a control of the amount dialog for `holdMs` of the clock, as a player.
  void vHold(int32_t id, uint32_t holdMs) {
    for (MComponent* c = gMoneyDialog.firstChild; c != nullptr; c = c->next) {
      if (static_cast<int32_t>(c->iCommandId()) != id || c->bIsNestedContainer()) continue;
      const MRect r = pScreenRect(*c);
      sh().queueMouseDown(r.x + r.w / 2, r.y + r.h / 2);
      host::Event up;
      up.kind = host::EventKind::MouseUp;
      up.x = r.x + r.w / 2;
      up.y = r.y + r.h / 2;
      sh().queueEventAfter(up, holdMs);
      return;
    }
    ADD_FAILURE() << "no control " << id << " on the amount dialog";
  }

  // What the player does in each run of the amount dialog, in turn: a run is
  // cancelled, or the up button held for `holdMs` and OK pressed. Runs beyond the
  // script are accepted as they stand, so that a fault cannot keep the game asking.
  struct AmountAnswer {
    bool accept;
    uint32_t holdMs;
  };
  MCommander* noble = nullptr;
  std::vector<AmountAnswer> amountAnswers;
  int32_t amountRuns = 0;
  // The amount on the bar when the last run was answered.
  int32_t amountChosen = -1;
  bool amountOverScene = false;
  // The name under which each dialog is dumped once its amount is set.
  std::string amountShot = "amount";

  // Called whenever the screen log looks: true while the amount dialog waits.
  bool bPlayAmountDialog() {
    if (!gMoneyDialog.bShown()) return false;
    if (gModalTestControl.runs != amountRun) {
      amountRun = gModalTestControl.runs;
      amountOverScene = gEnvoyPanel.bShown();
      const AmountAnswer answer = amountRuns < static_cast<int32_t>(amountAnswers.size())
                                      ? amountAnswers[static_cast<size_t>(amountRuns)]
                                      : AmountAnswer{true, 0};
      ++amountRuns;
      const std::string name = amountShot + "_" + std::to_string(amountRuns) + ".png";
      steps.clear();
      step = 0;
      if (answer.holdMs > 0) steps.push_back([this, answer] { vHold(kAmountUpCommand, answer.holdMs); });
      steps.push_back([this, name] {
        amountChosen = gMoneyDialog.bar.position;
        vDump(name.c_str());
      });
      steps.push_back([this, answer] { vHold(answer.accept ? WINDOW_COMMAND_OK : WINDOW_COMMAND_CANCEL, 50); });
    }
    // One step at a time, once the previous one has been played out.
    if (step < steps.size() && sh().pendingEvents() == 0 && gMouseButtons == 0) steps[step++]();
    return true;
  }

 private:
  int32_t amountRun = -1;
  std::vector<std::function<void()>> steps;
  size_t step = 0;
};

// The pictures of the three scenes and the faces of the court's three nobles are
// in the sample installation the game reads.
TEST_F(PlayerScene, TheScenesAndTheNoblesFacesAreInTheSampleData) {
  for (const int32_t scene : {kHallScene, kCourtScene, kFieldScene}) {
    const MPoint size = gGrpMgr.pPictureSize(scene);
    EXPECT_EQ(size.x, 760) << scene;
    EXPECT_EQ(size.y, 504) << scene;
  }
  for (int32_t portrait = 745; portrait <= 747; ++portrait) {
    EXPECT_GT(gGrpMgr.pPictureSize(portrait).x, 0) << portrait;
  }
}

// W = 8 (politics 88, no ranks, no skill) and 676 gold: a sum of 15, accepted.
// The player cancels the amount the first time, is asked again, and then holds
// the up button until the whole 676 is offered.
TEST_F(PlayerScene, AHumanHousesOfferingIsShownFromOpeningToReport) {
  MUnit& unit = rEnvoy(1, 88, 0, 676);
  int32_t shots = 0;
  int32_t sceneShown = -1;
  int32_t noblePortrait = -1;
  std::string lastSeen;
  amountAnswers = {{false, 300}, {true, 4000}};
  amountShot = "court_offering_amount";
  log->alsoWatch = [&] {
    if (bPlayAmountDialog()) return;
    std::string now;
    if (gSpeechWindow.bShown() && gSpeechWindow.sText() != nullptr) now = gSpeechWindow.sText();
    if (auto* box = dynamic_cast<MMessageBox*>(gDesktop.pTop()); box != nullptr && box->sText() != nullptr) {
      now += box->sText();
    }
    if (now.empty() || now == lastSeen) return;
    lastSeen = now;
    if (gEnvoyPanel.bShown()) {
      sceneShown = gEnvoyPanel.iScenePicture();
      if (gSpeechWindow.bShown() && gSpeechWindow.pFace() != nullptr &&
          gSpeechWindow.pFace()->iNumber() == 743) {
        noblePortrait = gSpeechWindow.pFace()->iPortrait();
      }
    }
    vDump(("court_offering_" + std::to_string(shots) + ".png").c_str());
    ++shots;
  };

  EXPECT_EQ(vSendCourtOffering(unit, COMMAND_MODE_INPUT, MCommanderHandle(), MCastleHandle()), 1);
  log->alsoWatch = nullptr;

  EXPECT_EQ(amountRuns, 2) << "a cancelled amount is asked for again";
  EXPECT_TRUE(amountOverScene) << "the amount is asked over the court";
  EXPECT_EQ(sceneShown, kCourtScene);
  EXPECT_GE(noblePortrait, 745) << log->sAll();
  EXPECT_LE(noblePortrait, 747);
  EXPECT_EQ(unit.iMoney(), 0) << "the court keeps the whole 676";
  EXPECT_EQ(houseA->iCourtStanding(), 115) << log->sAll();
  EXPECT_TRUE(log->bShown(sText(25097, unit.pLeader()))) << "the envoy offers the gold\n" << log->sAll();
  const std::string report = host::sjisToUtf8(sDiplomacyMessage(25134, unit.pLeader(), MCommanderHandle(),
                                                                 MCommanderHandle(), MCastleHandle(), nullptr, 115));
  EXPECT_TRUE(log->bShown(report)) << "the report after the scene\n" << log->sAll();
  EXPECT_FALSE(gEnvoyPanel.bShown());
  EXPECT_FALSE(gMoneyDialog.bShown());
}

// A human house's alliance envoy to a computer house: he is to bring gold, the
// player cancels the amount, is asked again whether to bring a gift, and then
// gives the amount he chose.
TEST_F(PlayerScene, AnEnvoysCancelledAmountAsksForTheGiftAgain) {
  MUnit& unit = rEnvoy(1, 80, 0, 500);
  amountAnswers = {{false, 300}, {true, 600}};
  amountShot = "envoy_amount";
  log->answers = {true, true};  // gold; after the cancel, gold again
  log->alsoWatch = [&] { bPlayAmountDialog(); };

  EXPECT_EQ(vSendAllianceProposal(unit, COMMAND_MODE_INPUT, *lordB, MCastleHandle()), 1);
  log->alsoWatch = nullptr;

  EXPECT_EQ(amountRuns, 2) << log->sAll();
  EXPECT_TRUE(amountOverScene) << "the amount is asked over the hall";
  ASSERT_GE(log->questions.size(), 2u) << log->sAll();
  EXPECT_EQ(log->questions[0], log->questions[1]) << "the gift question comes again after the cancel";
  EXPECT_GT(amountChosen, 0);
  char expected[64];
  std::snprintf(expected, sizeof expected, "手土産 金銭 %4d", amountChosen);
  EXPECT_EQ(host::sjisToUtf8(gEnvoyPanel.sGiftText().c_str()), expected) << "the gift shown is the amount chosen";
}

}  // namespace
}  // namespace zmtest
