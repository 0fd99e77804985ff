// The envoy panel: what its boxes print for each scene, the gift text, and a human
// house's alliance envoy shown on it from the greeting to the decision question.
#include <string>

#include "diplomacy/diplomatic_actions.h"
#include "diplomacy/house_proposal.h"
#include "diplomacy/proposal_decisions.h"
#include "host/scripted/scripted_host.h"
#include "platform/desktop.h"
#include "platform/sjis.h"
#include "tests/diplomacy/proposal_fixture.h"
#include "ui/grpmgr.h"
#include "ui/message_box.h"
#include "ui/speech.h"
#include "units/unit_commands.h"
#include "world/treasure.h"

namespace zmtest {
namespace {

class EnvoyPanel : public ProposalTest {
 protected:
  void SetUp() override {
    ProposalTest::SetUp();
    // The scene pictures and crests, as start-up opens them.
    ASSERT_TRUE(gGrpMgr.bInit());
    ASSERT_TRUE(gGrpMgr.bOpenPacks());
    // The game's colours, as its screens fade them in: without them the pictures
    // are drawn in the host's first colours.
    gGrpMgr.vSetPalette();
    houseA->iSetCrest(12);
    houseB->iSetCrest(40);
    gEnvoyPanel.vCreate();
  }
  static std::string sUtf8(const std::string& sjis) { return host::sjisToUtf8(sjis.c_str()); }
};

TEST_F(EnvoyPanel, TheCounterpartsHouseAndCapitalKeepTheirBlankUpTo19Bytes) {
  // The longest house name (8 bytes) with the temple's suffix "御坊" can pass 19.
  constexpr int32_t kTemple = 37;
  MCommander& head = world.person(3, "一二三", "某", STATUS_DAIMYO);
  MHouse& house = world.house(3, head);
  MCastle& capital = rCastleOnMap(kTemple, &house, MPoint(50, 30));
  world.stay(head, capital);
  ASSERT_EQ(std::string(house.sName()).size(), 8u);
  struct {
    const char* castle;
    const char* shown;
  } cases[] = {
      {"abcdefg", "一二三家 abcdefg御坊"},   // 8 + 11 bytes
      {"abcdefgh", "一二三家abcdefgh御坊"},  // 8 + 12 bytes
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(capital.bSetName(c.castle));
    gEnvoyPanel.vSetParties(kHallScene, *lordA, head, SJ("同盟"));
    EXPECT_EQ(sUtf8(gEnvoyPanel.sCounterpartText()), c.shown);
  }
  EXPECT_TRUE(gEnvoyPanel.bShown());
  EXPECT_EQ(gEnvoyPanel.iFriendliness(), house.iFriendshipPercent(*houseA));
}

TEST_F(EnvoyPanel, EachSceneShowsItsOwnFriendliness) {
  houseA->iSetCourtStandingMax(200);
  houseA->iSetCourtStanding(120);
  gEnvoyPanel.vSetParties(kHallScene, *lordA, *lordB, SJ("同盟"));
  EXPECT_EQ(sUtf8(gEnvoyPanel.sFriendlinessText()), "友好度  55") << "B's friendship towards A";
  gEnvoyPanel.vSetParties(kCourtScene, *lordA, *lordB, SJ("献上"));
  EXPECT_EQ(sUtf8(gEnvoyPanel.sFriendlinessText()), "友好度 120") << "the court shows A's standing";
  EXPECT_EQ(sUtf8(gEnvoyPanel.sCounterpartText()), std::string("朝廷 ") + host::sjisToUtf8(lordB->sFullName()));
  gEnvoyPanel.vSetParties(kFieldScene, *lordA, *lordB, SJ("説得"));
  EXPECT_TRUE(gEnvoyPanel.sFriendlinessText().empty());
  EXPECT_EQ(gEnvoyPanel.iFriendliness(), -1);
}

TEST_F(EnvoyPanel, AGiftOfNothingKeepsTheGiftShown) {
  gEnvoyPanel.vSetParties(kHallScene, *lordA, *lordB, SJ("同盟"));
  gEnvoyPanel.vSetGift(300, MTreasureHandle());
  EXPECT_EQ(sUtf8(gEnvoyPanel.sGiftText()), "手土産 金銭  300");
  gEnvoyPanel.vSetGift(0, MTreasureHandle());
  EXPECT_EQ(sUtf8(gEnvoyPanel.sGiftText()), "手土産 金銭  300") << "neither gold nor a treasure changes nothing";
  TreasureFields form;
  form.name = "茶碗";
  form.grade = 7;
  gEnvoyPanel.vSetGift(300, MTreasureHandle(world.treasure(1, form)));
  EXPECT_EQ(sUtf8(gEnvoyPanel.sGiftText()), "茶碗(7等級) ") << "a treasure comes before gold";
  gEnvoyPanel.vSetParties(kCourtScene, *lordA, *lordB, SJ("献上"));
  EXPECT_TRUE(gEnvoyPanel.sGiftText().empty()) << "a new scene starts without a gift";
  gEnvoyPanel.vSetGift(50, MTreasureHandle());
  EXPECT_EQ(sUtf8(gEnvoyPanel.sGiftText()), "献上品 金銭   50");
}

// A human house's alliance envoy to another human house's head: the panel, the
// speeches, the gift question (answered "none") and the decision question
// (answered yes), looked at as pictures when ZM_PNG_DIR names a folder.
TEST_F(EnvoyPanel, AHumanHousesAllianceEnvoyIsShownFromGreetingToAnswer) {
  vMakePlayer(*houseA, 0);
  vMakePlayer(*houseB, 1);
  lordB->iSetAffinity(2);
  MUnit& unit = rEnvoy(1, 80, 0, 500);
  const int32_t musicBefore = gAvMgr.currentMusic;
  int32_t shots = 0;
  int32_t musicDuringScene = -2;
  std::string lastSeen;
  log->alsoWatch = [&] {
    if (!gEnvoyPanel.bShown()) return;
    musicDuringScene = gAvMgr.currentMusic;
    std::string now;
    if (gSpeechWindow.bShown() && gSpeechWindow.sText() != nullptr) now = gSpeechWindow.sText();
    if (auto* box = dynamic_cast<MMessageBox*>(gDesktop.pTop()); box != nullptr && box->sText() != nullptr) {
      now += box->sText();
    }
    if (now == lastSeen) return;
    lastSeen = now;
    vDump(("envoy_panel_" + std::to_string(shots) + ".png").c_str());
    ++shots;
  };
  log->answers = {false, true};  // no gift; B accepts

  EXPECT_EQ(vSendAllianceProposal(unit, COMMAND_MODE_INPUT, *lordB, MCastleHandle()), 1);
  log->alsoWatch = nullptr;

  EXPECT_TRUE(houseA->bIsAlliedWith(*houseB)) << log->sAll();
  EXPECT_EQ(unit.iMoney(), 500) << "no gift was given";
  ASSERT_EQ(log->questions.size(), 2u) << log->sAll();
  EXPECT_EQ(log->questions[1], "北条家からの同盟要請を受け入れますか？");
  const std::string greeting =
      host::sjisToUtf8(sDiplomacyMessage(25011, unit.pLeader(), *lordB, *lordA, unit.pLeader()->pCastle()));
  EXPECT_TRUE(log->bShown(greeting)) << log->sAll();
  EXPECT_TRUE(log->bShown(sText(25014, *lordB, unit.pLeader(), *lordA))) << log->sAll();
  EXPECT_TRUE(log->bShown(sText(25025, *lordB, unit.pLeader()))) << "the head's yes";
  EXPECT_TRUE(log->bShown(sText(25027, unit.pLeader(), *lordB))) << "the report after the scene";
  EXPECT_EQ(musicDuringScene, kHallMusic);
  EXPECT_EQ(gAvMgr.currentMusic, musicBefore) << "the music before comes back";
  EXPECT_FALSE(gEnvoyPanel.bShown());
  EXPECT_EQ(sUtf8(gEnvoyPanel.sTitleText()), "同盟");
  EXPECT_GE(shots, 4);
}

}  // namespace
}  // namespace zmtest
