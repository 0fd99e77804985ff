// The reward window driven by the player: the loyalty tally of treasures given and
// taken (grade bonus for the daimyo's own stock, grade weight otherwise), court
// ranks given and refused, the undo that leaves the world's bytes as they were and
// the marks cleared after every run, and the commander's answer on OK: pleased, the
// loyal who never leave, the ninja unit that a non-ninja cannot keep, and a
// departure refused when no unit record is free.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "tests/diplomacy/trade_fixture.h"
#include "ui/message.h"
#include "units/unit.h"
#include "units/unit_types.h"
#include "windows/castle_command_window.h"
#include "world/court_rank.h"
#include "world/treasure.h"

namespace zmtest {
namespace {

// The first record of each grade in the court-rank table, the highest grades first.
constexpr int32_t kRanksOfGradeOrAbove[24] = {250, 248, 245, 242, 236, 230, 224, 207, 191, 157, 148, 91,
                                              66,  50,  47,  29,  18,  17,  8,   5,   4,   2,   1,   0};

class RewardTest : public DiplomacyWindowTest {
 protected:
  void SetUp() override {
    DiplomacyWindowTest::SetUp();
    houseA->bMarkPlayer();
    world->courtRankTable();
    captain->iSetLoyalty(60);
    rTreasure(1, 1, lordA);    // the daimyo's: bonus 38, weight 55
    rTreasure(2, 2, captain);  // the captain's: weight 50
    world->finish();
  }
  void TearDown() override {
    gAllUnitsValid = 0;
    sh().setIdleHook(nullptr);
    gCastleCommandWindow.vResetForTest();
    DiplomacyWindowTest::TearDown();
  }
  MTreasure& rTreasure(int32_t number, int32_t grade, MCommander* holder) {
    TreasureFields f;
    f.name = number == 1 ? "名刀" : "茶入";
    f.kind = TREASURE_WEAPON;
    f.grade = grade;
    f.holder = holder;
    return world->treasure(number, f);
  }
  static MCourtRank& rRank(int32_t grade, int32_t nth) { return gCourtRanks[kRanksOfGradeOrAbove[grade + 1] + nth]; }
  static void vHold(MCourtRank& rank, MCommander& person) {
    rank.pSetHolder(MCommanderHandle(person));
    person.bSetHoldsCourtRank();
  }

  // --- The player's moves ------------------------------------------------------------
  // A row of the daimyo's list dropped on the commander's, and back.
  void vPlayGive(int32_t row) {
    vPlay([this, row] {
      vQueueDrag(pIn(gRewardWindow, 300, kRewardLowerBoxY + 20 * row + 10), pIn(gRewardWindow, 300, 140));
    });
  }
  void vPlayTake(int32_t row) {
    vPlay([this, row] {
      vQueueDrag(pIn(gRewardWindow, 300, kRewardUpperBoxY + 20 * row + 10), pIn(gRewardWindow, 300, 360));
    });
  }
  void vPlayNote(std::vector<int32_t>& tallies) {
    vPlay([&tallies] { tallies.push_back(gRewardWindow.iTally()); });
  }
  // Answers a message box if one is up at this step.
  void vPlayAnswerIfShown() {
    vPlay([this] {
      if (!gMessageBox.bShown()) return;
      shownTexts.push_back(sUtf8(gMessageBox.sText()));
      vQueueClickAt(pControlCentre(gMessageBox, WINDOW_COMMAND_OK));
    });
  }
  int32_t iRunFor(MCommander& person) {
    const int32_t result = iRunRewardWindow(MCommanderHandle(person));
    gModalDone = 0;
    gModalResult = kNoModalResult;
    return result;
  }
  static bool bAnyTreasureMarked() {
    for (const MTreasure& t : gTreasures) {
      if (t.bMarked()) return true;
    }
    return false;
  }
};

TEST_F(RewardTest, TheTallyCountsBonusForTheDaimyosOwnStockAndWeightOtherwise) {
  enum Move { GIVE, TAKE, UNDO };
  struct Step {
    Move move;
    int32_t row;
    int32_t tally;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"the daimyo's grade-1 treasure given and taken back", {{GIVE, 0, 98}, {TAKE, 0, 60}}},
      {"the captain's grade-2 treasure taken and given back", {{TAKE, 0, 10}, {GIVE, 1, 60}}},
      {"after the restore button a treasure counts its weight", {{GIVE, 0, 98}, {UNDO, 0, 60}, {GIVE, 0, 115}}},
  };
  world->finish();
  const std::vector<uint8_t> before = vWorldBytes();
  for (const Case& k : cases) {
    std::vector<int32_t> tallies;
    std::vector<int32_t> loyalties;
    for (const Step& s : k.steps) {
      if (s.move == GIVE) vPlayGive(s.row);
      if (s.move == TAKE) vPlayTake(s.row);
      if (s.move == UNDO) vPlayClick(gRewardWindow, WINDOW_COMMAND_THIRD);
      vPlayNote(tallies);
      vPlay([&] { loyalties.push_back(captain->iLoyalty()); });
    }
    vPlayClick(gRewardWindow, WINDOW_COMMAND_CANCEL);
    EXPECT_EQ(iRunFor(*captain), WINDOW_COMMAND_CANCEL) << k.what;
    EXPECT_TRUE(bScriptDone()) << k.what;
    ASSERT_EQ(tallies.size(), k.steps.size()) << k.what;
    for (size_t i = 0; i < k.steps.size(); ++i) {
      EXPECT_EQ(tallies[i], k.steps[i].tally) << k.what << " step " << i;
      EXPECT_EQ(loyalties[i], std::clamp(k.steps[i].tally, 0, 100)) << k.what << " step " << i;
    }
    // Cancel puts every holder and both persons back, and leaves no mark behind.
    EXPECT_TRUE(vWorldBytes() == before) << k.what;
    EXPECT_FALSE(bAnyTreasureMarked()) << k.what;
    EXPECT_FALSE(gRewardWindow.bShown()) << k.what;
  }
}

TEST_F(RewardTest, TheHighestRankIsGivenOnlyWithAnotherOfItsGradeAndNeverDownward) {
  struct Case {
    const char* what;
    bool captainHoldsGrade15;
    int32_t row;
    const char* refusal;  // nullptr: given
  } cases[] = {
      {"the daimyo's highest rank while no other shares its grade", false, 0,
       "大名の所有する最高位の官位を\n与えることはできません"},
      {"a lower rank to a captain without one", false, 1, nullptr},
      {"a rank of the captain's own grade", true, 1, "武将の所持する官位以下の官位を\n与えることはできません"},
  };
  for (const Case& k : cases) {
    for (MCourtRank& r : gCourtRanks) r.pSetHolder(MCommanderHandle());
    lordA->bClearHoldsCourtRank();
    captain->bClearHoldsCourtRank();
    vHold(rRank(20, 0), *lordA);
    vHold(rRank(15, 0), *lordA);
    if (k.captainHoldsGrade15) vHold(rRank(15, 1), *captain);
    world->finish();
    shownTexts.clear();
    int32_t lowerCount = 0;
    vPlayClick(gRewardWindow, kRewardModeButton);
    vPlay([&] { lowerCount = gRewardWindow.iLowerCount(); });
    vPlayGive(k.row);
    if (k.refusal != nullptr) vPlayAnswer(true);
    vPlay([this] { vDump("reward_court_ranks.png"); });
    vPlayClick(gRewardWindow, WINDOW_COMMAND_OK);
    if (k.refusal == nullptr) {
      vPlayAnswerIfShown();
      vPlayAnswerIfShown();
    }
    iRunFor(*captain);
    vDropScript();
    EXPECT_EQ(lowerCount, 2) << k.what;
    if (k.refusal != nullptr) {
      ASSERT_FALSE(shownTexts.empty()) << k.what;
      EXPECT_EQ(shownTexts[0], k.refusal) << k.what;
      EXPECT_TRUE(rRank(20, 0).pHolder() == MCommanderHandle(*lordA)) << k.what;
      EXPECT_TRUE(rRank(15, 0).pHolder() == MCommanderHandle(*lordA)) << k.what;
    } else {
      EXPECT_TRUE(rRank(15, 0).pHolder() == MCommanderHandle(*captain)) << k.what;
      EXPECT_TRUE(captain->pCourtRankHeld(1) == MCourtRankHandle(rRank(15, 0))) << k.what;
    }
  }
}

TEST_F(RewardTest, TheRestoreButtonListsOnlyRanksAboveTheCaptainsOwn) {
  vHold(rRank(20, 0), *lordA);
  vHold(rRank(20, 1), *lordA);
  vHold(rRank(15, 0), *lordA);
  vHold(rRank(10, 0), *lordA);
  vHold(rRank(15, 1), *captain);
  world->finish();
  int32_t before = 0;
  int32_t after = 0;
  vPlayClick(gRewardWindow, kRewardModeButton);
  // The daimyo holds two of grade 20: one may go, and the captain's grade 15 passes
  // to the daimyo.
  vPlayGive(0);
  vPlay([&] { before = gRewardWindow.iLowerCount(); });
  vPlayClick(gRewardWindow, WINDOW_COMMAND_THIRD);
  vPlay([&] { after = gRewardWindow.iLowerCount(); });
  vPlayClick(gRewardWindow, WINDOW_COMMAND_CANCEL);
  iRunFor(*captain);
  vDropScript();
  EXPECT_EQ(before, 4);
  // Grade 16 and above: the two of grade 20.
  EXPECT_EQ(after, 2);
  EXPECT_TRUE(rRank(15, 1).pHolder() == MCommanderHandle(*captain));
  EXPECT_TRUE(rRank(20, 0).pHolder() == MCommanderHandle(*lordA));
}

TEST_F(RewardTest, CancelAndTheRightClickUndoEveryMoveAndOkLeavesNoMark) {
  vHold(rRank(20, 0), *lordA);
  vHold(rRank(20, 1), *lordA);
  world->finish();
  const std::vector<uint8_t> before = vWorldBytes();
  for (bool rightClick : {false, true}) {
    vPlayGive(0);
    vPlayTake(1);
    vPlayClick(gRewardWindow, kRewardModeButton);
    vPlayGive(0);
    if (rightClick) {
      vPlayRightClick(gRewardWindow);
    } else {
      vPlayClick(gRewardWindow, WINDOW_COMMAND_CANCEL);
    }
    iRunFor(*captain);
    EXPECT_TRUE(bScriptDone()) << rightClick;
    EXPECT_TRUE(vWorldBytes() == before) << rightClick;
    EXPECT_FALSE(gRewardWindow.bShown()) << rightClick;
  }
  // Confirmed, the treasure stays given and no treasure keeps the window's mark: a
  // mark left on it would make a later confiscation count its bonus.
  vPlayGive(0);
  vPlayClick(gRewardWindow, WINDOW_COMMAND_OK);
  vPlayAnswerIfShown();
  vPlayAnswerIfShown();
  iRunFor(*captain);
  vDropScript();
  EXPECT_TRUE(gTreasures[0].pHolder() == MCommanderHandle(*captain));
  EXPECT_FALSE(bAnyTreasureMarked());
  EXPECT_EQ(captain->iLoyalty(), 98);
}

TEST_F(RewardTest, AnUnchangedTallyOnlyPleasesAndTheLoyalNeverLeave) {
  // Given and taken back: the tally is the starting loyalty, no box is shown.
  vPlayGive(0);
  vPlayTake(0);
  vPlayClick(gRewardWindow, WINDOW_COMMAND_OK);
  vPlayAnswerIfShown();
  iRunFor(*captain);
  vDropScript();
  EXPECT_TRUE(shownTexts.empty());
  EXPECT_EQ(captain->iLoyalty(), 60);
  EXPECT_TRUE(captain->bIsRetainer());

  // Loyalty 100 losing a grade-10 treasure ends at 90: he neither leaves nor promises.
  rTreasure(3, 10, captain);
  world->finish();
  for (int32_t run = 0; run < 5; ++run) {
    captain->iSetLoyalty(100);
    gTreasures[2].vGiveTo(MCommanderHandle(*captain));
    vPlayTake(run == 0 ? 1 : 1);
    vPlayClick(gRewardWindow, WINDOW_COMMAND_OK);
    vPlayAnswerIfShown();
    vPlayAnswerIfShown();
    iRunFor(*captain);
    vDropScript();
    EXPECT_TRUE(gTreasures[2].pHolder() == MCommanderHandle(*lordA)) << run;
    EXPECT_EQ(captain->iLoyalty(), 90) << run;
    EXPECT_TRUE(captain->bIsRetainer()) << run;
    EXPECT_FALSE(captain->bHasPromisedDefection()) << run;
  }
}

TEST_F(RewardTest, ADaimyoWhoIsNoNinjaLosesHisNinjaUnitToTheSpies) {
  MUnit& unit = world->unit(1, *lordA, castleA, UNIT_NINJA, MPoint(21, 20));
  world->finish();
  ASSERT_FALSE(lordA->bIsNinja());
  shownTexts.clear();
  vPlayGive(0);
  vPlayClick(gRewardWindow, WINDOW_COMMAND_OK);
  for (int32_t i = 0; i < 3; ++i) vPlayAnswerIfShown();
  iRunFor(*captain);
  vDropScript();
  EXPECT_EQ(unit.iKind(), UNIT_SPY);
  ASSERT_FALSE(shownTexts.empty());
  EXPECT_EQ(shownTexts.back(), sUtf8(sMessageOfCommander(24012, MCommanderHandle(*lordA))));
}

// With every unit record taken a commander who leads no unit has nowhere to stand
// as a ronin: his departure is refused before anything of it changes, and he does
// not die for it.
TEST_F(RewardTest, ALeaveWithNoFreeUnitRecordKeepsHimServing) {
  rTreasure(3, 10, captain);
  world->finish();
  const MCommanderHandle lord = captain->pLord();
  bool refused = false;
  for (int32_t run = 0; run < 60 && !refused; ++run) {
    captain->iSetLoyalty(0);
    captain->bClearPromisedDefection();
    gTreasures[2].vGiveTo(MCommanderHandle(*captain));
    shownTexts.clear();
    vPlayTake(1);
    vPlay([this] {
      gAllUnitsValid = 1;
      vQueueClickAt(pControlCentre(gRewardWindow, WINDOW_COMMAND_OK));
    });
    for (int32_t i = 0; i < 3; ++i) vPlayAnswerIfShown();
    iRunFor(*captain);
    gAllUnitsValid = 0;
    vDropScript();
    ASSERT_TRUE(captain->bIsRetainer()) << run;
    for (const std::string& text : shownTexts) refused = refused || text.find("部隊の空き") != std::string::npos;
  }
  ASSERT_TRUE(refused) << "no run tried to leave";
  EXPECT_EQ(captain->iStatus(), STATUS_RETAINER);
  EXPECT_TRUE(captain->pLord() == lord);
  EXPECT_TRUE(captain->pFormerHouse().bIsNone());
  EXPECT_TRUE(captain->pCastle() == MCastleHandle(*castleA));
  EXPECT_EQ(captain->iLoyalty(), 0);
  EXPECT_TRUE(gTreasures[2].pHolder() == MCommanderHandle(*lordA));
}

// From the castle command window the window opens with nobody chosen; the captain
// is picked in the commander chooser and rewarded.
TEST_F(RewardTest, TheCastleCommandWindowOpensItWithNobodyChosen) {
  gCastleCommandWindow.vCreate();
  gCastleCommandWindow.vSetCastle(MCastleHandle(*castleA));
  gCastleCommandWindow.vOpen();
  bool emptyFirst = false;
  vPlayClick(gCastleCommandWindow, CASTLECMD_REWARD);
  vPlay([&] {
    emptyFirst = gRewardWindow.bShown() && gRewardWindow.pTarget().bIsNone() && gRewardWindow.iUpperCount() == 0;
    vQueueClickAt(pControlCentre(gRewardWindow, kRewardChooseButton));
  });
  vPlayRow(gCommanderChooser, 0);
  vPlayClick(gCommanderChooser, WINDOW_COMMAND_OK);
  // The picture of a drag in progress: the press and the move, then the release
  // once the screen is saved.
  vPlay([this] {
    const MPoint from = pIn(gRewardWindow, 300, kRewardLowerBoxY + 10);
    const MPoint to = pIn(gRewardWindow, 300, 140);
    sh().setIdleHook([this, to] {
      host::Event up;
      up.kind = host::EventKind::MouseUp;
      up.x = to.x;
      up.y = to.y;
      sh().queueEventAfter(up, 0);
      vDump("reward_drag.png");
      // The hook goes last: nothing of it may be touched once it is replaced.
      sh().setIdleHook(nullptr);
    });
    sh().queueMouseDown(from.x, from.y);
    host::Event move;
    move.kind = host::EventKind::MouseMove;
    move.x = to.x;
    move.y = to.y;
    sh().queueEventAfter(move, 60);
  });
  vPlay([this] { vDump("reward_given.png"); });
  vPlayClick(gRewardWindow, WINDOW_COMMAND_OK);
  for (int32_t i = 0; i < 3; ++i) vPlayAnswerIfShown();
  vPlay([] { gModalDone = 1; });
  iRunModal();
  gModalDone = 0;
  vDropScript();
  EXPECT_TRUE(emptyFirst);
  EXPECT_TRUE(gTreasures[0].pHolder() == MCommanderHandle(*captain));
  EXPECT_EQ(captain->iLoyalty(), 98);
}

}  // namespace
}  // namespace zmtest
