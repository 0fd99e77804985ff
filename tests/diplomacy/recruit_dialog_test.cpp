// The recruit dialog as the castle command window runs it: no candidate at the
// castle, OK without a target, the target cleared, a rōnin who refuses or accepts
// (one attempt per opening either way), and a rōnin at another castle who is no
// candidate.
#include <gtest/gtest.h>

#include <string>

#include "people/castle.h"
#include "people/house.h"
#include "tests/diplomacy/retainer_dialogs_fixture.h"
#include "units/unit.h"
#include "world/world.h"

namespace zmtest {
namespace {

class RecruitTest : public RetainerDialogsTest {
 protected:
  // A rōnin leading rōnin unit n (made in turn from 1) at the cell.
  MCommander& rRonin(int32_t number, int32_t unitNumber, MPoint cell) {
    MCommander& r = world->person(number, "浪", "人", STATUS_RONIN);
    world->unit(unitNumber, r, nullptr, UNIT_RONIN, cell);
    world->finish();
    return r;
  }
  // The castle command window's order: the target cleared, the recruiter set, the
  // dialog opened and run.
  void vRunRecruit(MCommander& recruiter) {
    MMenuLock menus(8, 12);
    gRecruitDialog.vClearTarget();
    if (gRecruitDialog.bSetTarget(MCommanderHandle(recruiter))) gRecruitDialog.vOpen();
    if (gRecruitDialog.bShown()) iRunModal();
    vResetModalState();
  }
};

TEST_F(RecruitTest, WithoutACandidateOrATargetTheDialogStaysOpen) {
  // The only rōnin stands on the other castle's cell.
  rRonin(30, 1, castleB->pPosition());
  bool shownAfterChoose = false;
  bool shownAfterOk = false;
  vPlayClick(gRecruitDialog, RECRUIT_CHOOSE);
  vPlay([&] { shownAfterChoose = gRecruitDialog.bShown(); });
  vPlayClick(gRecruitDialog, WINDOW_COMMAND_OK);
  vPlay([&] { shownAfterOk = gRecruitDialog.bShown(); });
  vPlayClick(gRecruitDialog, WINDOW_COMMAND_CANCEL);
  vRunRecruit(*captain);
  EXPECT_TRUE(bScriptDone());
  EXPECT_TRUE(seen->bShown(sMessage(22001))) << seen->sAll();
  EXPECT_TRUE(seen->bShown(sMessage(22002))) << seen->sAll();
  EXPECT_TRUE(shownAfterChoose);
  EXPECT_TRUE(shownAfterOk) << "the dialog opens again";
  EXPECT_FALSE(gRecruitDialog.bShown());
  EXPECT_FALSE(captain->bHasActed());
}

TEST_F(RecruitTest, OneAttemptEndsTheDialogWhateverTheRoninAnswers) {
  struct Case {
    const char* what;
    bool accepts;
  } cases[] = {{"a rōnin who served this house refuses", false}, {"a rōnin whose lord serves here accepts", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    MCommander& ronin = rRonin(30, 1, castleA->pPosition());
    if (c.accepts) {
      ronin.pSetLord(MCommanderHandle(*lordA));
    } else {
      ronin.pSetFormerHouse(MHouseHandle(*houseA));
    }
    const int32_t merit = captain->iMerit();
    std::string shownTarget;
    bool infoShown = false;
    vPlayClick(gRecruitDialog, RECRUIT_CHOOSE);
    vPlayPick(gCommanderChooser, ronin);
    vPlay([&] {
      infoShown = gCommanderInfoWindow.bShown() && gCommanderInfoWindow.pCommander() == MCommanderHandle(ronin);
      EXPECT_EQ(gDesktop.pTop(), &gRecruitDialog) << "the dialog stays above the rōnin's information";
    });
    // 2451 clears the target and keeps the dialog; he is chosen again.
    vPlayClick(gRecruitDialog, WINDOW_COMMAND_THIRD);
    vPlay([&] {
      EXPECT_TRUE(gRecruitDialog.pTarget().bIsNone());
      EXPECT_TRUE(gRecruitDialog.bShown());
    });
    vPlayClick(gRecruitDialog, RECRUIT_CHOOSE);
    vPlayPick(gCommanderChooser, ronin);
    vPlayClick(gRecruitDialog, WINDOW_COMMAND_OK);
    vRunRecruit(*captain);
    EXPECT_TRUE(bScriptDone());
    EXPECT_TRUE(infoShown);
    EXPECT_FALSE(gRecruitDialog.bShown());
    EXPECT_FALSE(gCommanderInfoWindow.bShown());
    EXPECT_TRUE(captain->bHasActed());
    const MCommanderHandle recruiter(*captain);
    const MCommanderHandle target(ronin);
    const MCommanderHandle daimyo(*lordA);
    EXPECT_TRUE(bSaid(*captain, sMessage(22003, recruiter, target, daimyo))) << seen->sAll();
    if (c.accepts) {
      EXPECT_TRUE(bSaid(ronin, sMessage(22005, target, recruiter, daimyo))) << seen->sAll();
      EXPECT_TRUE(bSaid(*captain, sMessage(22009, recruiter, target, daimyo))) << seen->sAll();
      EXPECT_TRUE(ronin.bIsRetainer());
      EXPECT_EQ(ronin.pCastle(), MCastleHandle(*castleA));
      EXPECT_EQ(captain->iMerit(), merit + 5);
    } else {
      EXPECT_TRUE(bSaid(ronin, sMessage(22007, target, recruiter, daimyo))) << seen->sAll();
      EXPECT_TRUE(bSaid(*captain, sMessage(22011, recruiter, target, daimyo))) << seen->sAll();
      EXPECT_TRUE(ronin.bIsRonin());
      EXPECT_EQ(captain->iMerit(), merit);
    }
  }
}

TEST_F(RecruitTest, OnlyRoninStandingAtTheRecruitersCastleAreOffered) {
  MCommander& here = rRonin(30, 1, castleA->pPosition());
  MCommander& there = rRonin(31, 2, castleB->pPosition());
  std::vector<const MCommander*> offered;
  vPlayClick(gRecruitDialog, RECRUIT_CHOOSE);
  vPlay([&] {
    for (int32_t row = 0; row < gCommanderChooser.rowCount; ++row) {
      offered.push_back(gCommanderChooser.pRecordAt(row).pGet());
    }
    vQueueClickAt(pControlCentre(gCommanderChooser, WINDOW_COMMAND_CANCEL));
  });
  vPlayClick(gRecruitDialog, WINDOW_COMMAND_CANCEL);
  vRunRecruit(*captain);
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(offered, std::vector<const MCommander*>{&here});
  EXPECT_TRUE(there.bIsRonin());
  EXPECT_FALSE(captain->bHasActed()) << "cancelled: nothing was tried";
}

}  // namespace
}  // namespace zmtest
