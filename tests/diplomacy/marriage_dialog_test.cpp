// The marriage and banishment dialogs as the player drives them: the refusals
// before and inside the dialogs, the reset that redraws only what was chosen, the
// question answered No and Yes, a commander with a spouse never married again, a
// banished commander leaving as a rōnin with or without the unit he led, and a
// banishment refused while no unit record is free.
#include <gtest/gtest.h>

#include <string>

#include "people/castle.h"
#include "people/house.h"
#include "platform/surface.h"
#include "tests/diplomacy/retainer_dialogs_fixture.h"
#include "units/unit.h"
#include "world/world.h"
#include "world/window_registry.h"
#include "world/world_check.h"

namespace zmtest {
namespace {

class MarriageTest : public RetainerDialogsTest {
 protected:
  void SetUp() override {
    RetainerDialogsTest::SetUp();
    captain->pSetLord(MCommanderHandle(*lordA));
  }
  // A daughter of house 1's head, living at home as a princess.
  MCommander& rPrincess(int32_t number = 717, const char* given = "市") {
    MCommander& p = world->person(number, "北条", given, STATUS_PRINCESS);
    p.iSetSex(1);
    p.iSetFatherNumber(lordA->iNumber());
    world->stay(p, *castleA);
    return p;
  }
  // A wife for the person, married both ways.
  void vMarry(MCommander& person, int32_t wifeNumber) {
    MCommander& wife = world->person(wifeNumber, "今川", "嶺", STATUS_PRINCESS);
    wife.iSetSex(1);
    person.pSetSpouse(MCommanderHandle(wife));
    wife.pSetSpouse(MCommanderHandle(person));
  }
  static std::string sTwo(uint16_t n, const MCommander& first, const MCommander& second) {
    return sUtf8(sMessageOfTwoCommanders(n, MCommanderHandle(const_cast<MCommander&>(first)),
                                         MCommanderHandle(const_cast<MCommander&>(second)), nullptr, nullptr));
  }
  // A pixel of the dialog's own, set where a redraw of the area would paint over it.
  static MPoint pMarkPoint() { return MPoint(gMarriageDialog.origin.x + 140, gMarriageDialog.origin.y + 120); }
  static void vMarkArea() { *pPixelAddress(pMarkPoint().x, pMarkPoint().y) = kMark; }
  static bool bMarkStands() { return iPixel(pMarkPoint().x, pMarkPoint().y) == kMark; }
  static constexpr uint8_t kMark = 77;
};

TEST_F(MarriageTest, WithoutAPrincessOrASuitorNothingIsChosen) {
  bool opened = false;
  seen->alsoWatch = [&opened] { opened = opened || gMarriageDialog.bShown(); };
  vRunMarriageDialog(MHouseHandle(*houseA), MCommanderHandle());
  EXPECT_FALSE(opened) << "the head has no princess";
  EXPECT_TRUE(seen->bShown(sMessage(24013))) << seen->sAll();
  EXPECT_TRUE(bScriptDone());

  // A princess now, but the only retainer already has a wife.
  rPrincess();
  vMarry(*captain, 40);
  world->finish();
  seen->lines.clear();
  vPlayClick(gMarriageDialog, STATS_PICK_COMMANDER);
  vPlayClick(gMarriageDialog, WINDOW_COMMAND_OK);
  vPlayClick(gMarriageDialog, WINDOW_COMMAND_CANCEL);
  vRunMarriageDialog(MHouseHandle(*houseA), MCommanderHandle());
  EXPECT_TRUE(bScriptDone());
  EXPECT_TRUE(opened);
  EXPECT_TRUE(seen->bShown(sMessage(24014))) << seen->sAll();
  EXPECT_TRUE(seen->bShown("武将が選択されていません")) << seen->sAll();
  EXPECT_FALSE(gMarriageDialog.bShown());
}

TEST_F(MarriageTest, ResetRedrawsOnlyWhenSomethingWasChosen) {
  rPrincess();
  world->finish();
  bool keptWhenEmpty = false;
  bool keptWhenChosen = true;
  vPlay([] { vMarkArea(); });
  vPlayClick(gMarriageDialog, WINDOW_COMMAND_THIRD);
  vPlay([&] { keptWhenEmpty = bMarkStands(); });
  vPlayClick(gMarriageDialog, STATS_PICK_COMMANDER);
  vPlayPick(gCommanderChooser, *captain);
  vPlay([] { vMarkArea(); });
  vPlayClick(gMarriageDialog, WINDOW_COMMAND_THIRD);
  vPlay([&] {
    keptWhenChosen = bMarkStands();
    EXPECT_TRUE(gMarriageDialog.pCommander().bIsNone());
    EXPECT_TRUE(gMarriageDialog.bShown()) << "the reset keeps the dialog";
  });
  vPlayClick(gMarriageDialog, WINDOW_COMMAND_CANCEL);
  vRunMarriageDialog(MHouseHandle(*houseA), MCommanderHandle());
  EXPECT_TRUE(bScriptDone());
  EXPECT_TRUE(keptWhenEmpty) << "nothing was chosen: nothing to redraw";
  EXPECT_FALSE(keptWhenChosen) << "the chosen commander's panel is drawn again, empty";
}

TEST_F(MarriageTest, NoKeepsBothChoicesAndYesMarriesThemBothWays) {
  MCommander& princess = rPrincess();
  world->finish();
  const MCommanderHandle groom(*captain);
  const MCommanderHandle bride(princess);
  vPlayClick(gMarriageDialog, WINDOW_COMMAND_OK);
  vPlayClick(gMarriageDialog, STATS_PICK_COMMANDER);
  vPlayPick(gCommanderChooser, *captain);
  vPlayClick(gMarriageDialog, WINDOW_COMMAND_OK);
  vPlayClick(gMarriageDialog, STATS_PICK_PRINCESS);
  vPlayPick(gPrincessChooser, princess);
  vPlayDump("marriage_dialog.png");
  vPlayClick(gMarriageDialog, WINDOW_COMMAND_OK);
  vPlay([&] {
    EXPECT_TRUE(gMarriageDialog.bShown()) << "No keeps the dialog";
    EXPECT_EQ(gMarriageDialog.pCommander(), groom);
    EXPECT_EQ(gMarriageDialog.pPrincess(), bride);
    EXPECT_TRUE(captain->bHasNoSpouse());
    EXPECT_TRUE(princess.bHasNoSpouse());
  });
  vPlayClick(gMarriageDialog, WINDOW_COMMAND_OK);
  seen->answers = {false, true};
  vRunMarriageDialog(MHouseHandle(*houseA), MCommanderHandle());
  EXPECT_TRUE(bScriptDone());
  EXPECT_FALSE(gMarriageDialog.bShown());
  const std::string question =
      sName(*captain) + "と" + sUtf8(princess.sPrincessName()) + "の婚儀を執り行います\nよろしいですか？";
  EXPECT_EQ(seen->questions, (std::vector<std::string>{question, question}));
  EXPECT_TRUE(seen->bShown("武将が選択されていません"));
  EXPECT_TRUE(seen->bShown("姫が選択されていません"));
  EXPECT_EQ(captain->pSpouse(), bride);
  EXPECT_EQ(princess.pSpouse(), groom);
  EXPECT_TRUE(captain->bIsKinOfDaimyo()) << "he joined the daimyo's kin";
  EXPECT_TRUE(bSaid(*captain, sTwo(24015, *captain, princess))) << seen->sAll();
  EXPECT_TRUE(bSaid(princess, sTwo(24016, princess, *captain))) << seen->sAll();
  EXPECT_TRUE(seen->bShown(sName(*captain) + "が一門衆に加わりました")) << seen->sAll();
}

// A marriage never gives anyone a second spouse: a commander with a wife is not
// taken when the commander window presets him, and one who married meanwhile is
// refused at OK, so that no spouse link points one way.
TEST_F(MarriageTest, ACommanderWithASpouseIsNeverMarriedAgain) {
  MCommander& princess = rPrincess();
  MCommander& single = world->person(12, "風間", "小太郎");
  world->stay(single, *castleA);
  vMarry(*captain, 40);
  world->finish();
  MCommanderHandle presetMarried;
  MCommanderHandle presetSingle;
  vPlay([&] { presetMarried = gMarriageDialog.pCommander(); });
  vPlayClick(gMarriageDialog, WINDOW_COMMAND_CANCEL);
  vRunMarriageDialog(MHouseHandle(*houseA), MCommanderHandle(*captain));
  EXPECT_TRUE(presetMarried.bIsNone()) << "the married commander is not taken";

  vPlay([&] { presetSingle = gMarriageDialog.pCommander(); });
  vPlayClick(gMarriageDialog, STATS_PICK_PRINCESS);
  vPlayPick(gPrincessChooser, princess);
  // He takes a wife while the dialog is open.
  vPlay([&] { vMarry(single, 41); });
  vPlayClick(gMarriageDialog, WINDOW_COMMAND_OK);
  vPlayClick(gMarriageDialog, WINDOW_COMMAND_CANCEL);
  seen->answers = {true};
  vRunMarriageDialog(MHouseHandle(*houseA), MCommanderHandle(single));
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(presetSingle, MCommanderHandle(single));
  EXPECT_TRUE(seen->questions.empty()) << "refused before the question";
  EXPECT_TRUE(seen->bShown(sName(single) + "はすでに結婚しています")) << seen->sAll();
  EXPECT_TRUE(princess.bHasNoSpouse());
  EXPECT_EQ(single.pSpouse(), gWorld.pCommander(41));
}

// A full-screen scene hides the open dialogs; they come back for the house and
// commander they had, and one the player closed stays closed.
TEST_F(MarriageTest, TheRegistryShowsTheDialogsAgainForTheirCommander) {
  vRegisterWindow(&gMarriageDialog, EReshow::ForCommander, vReshowMarriageDialog);
  vRegisterWindow(&gBanishDialog, EReshow::ForCommander, vReshowBanishDialog);
  const MCommanderHandle person(*captain);
  ASSERT_EQ(gMarriageDialog.iOpenFor(MHouseHandle(*houseA), person), 1);
  gBanishDialog.iOpenFor(MHouseHandle(*houseA), person);
  gBanishDialog.vClose();
  gWorld.vHideWindows(nullptr);
  EXPECT_FALSE(gMarriageDialog.bShown());
  gWorld.vReshowWindows();
  EXPECT_TRUE(gMarriageDialog.bShown());
  EXPECT_EQ(gMarriageDialog.pCommander(), person);
  EXPECT_EQ(gMarriageDialog.pHouse(), MHouseHandle(*houseA));
  EXPECT_FALSE(gBanishDialog.bShown()) << "closed by the player, not by the scene";
  gMarriageDialog.vClose();
}

// --- Banishment ----------------------------------------------------------------------------------

class BanishTest : public MarriageTest {
 protected:
  // Banishes the person through the dialog, preset as the commander window does; a
  // refused banishment leaves the dialog to be cancelled.
  void vBanish(MCommander& person, bool refused = false) {
    vPlayClick(gBanishDialog, WINDOW_COMMAND_OK);
    if (refused) vPlayClick(gBanishDialog, WINDOW_COMMAND_CANCEL);
    seen->answers = {true};
    vRunBanishDialog(MHouseHandle(*houseA), MCommanderHandle(person));
  }
  static void vExpectSoundWorld() {
    std::vector<MWorldViolation> found;
    iCheckWorld(&found);
    for (const MWorldViolation& v : found) ADD_FAILURE() << sWorldRuleName(v.rule) << ": " << v.text;
  }
};

TEST_F(BanishTest, TheBanishedLeavesAsARoninWithHisUnitOrANewOne) {
  struct Case {
    const char* what;
    bool leadsUnit;
    bool lordIsHead;
  } cases[] = {
      {"a leader of a unit, the head his lord", true, true},
      {"a commander without a unit, the head his lord", false, true},
      {"a commander without a unit, another lord", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    MCommander* person = captain;
    MUnitHandle led;
    if (c.leadsUnit) {
      MUnit& unit = rUnit(UNIT_ARMY, *castleA, MPoint(21, 20));
      person = unit.pLeader().pGet();
      led = MUnitHandle(unit);
    }
    MCommander& elder = world->person(13, "北条", "幻庵");
    world->stay(elder, *castleA);
    world->finish();
    const MCommanderHandle lord = c.lordIsHead ? MCommanderHandle(*lordA) : MCommanderHandle(elder);
    person->pSetLord(lord);
    if (c.leadsUnit) vPlayDump("banish_dialog.png");
    vBanish(*person);
    EXPECT_TRUE(bScriptDone());
    EXPECT_FALSE(gBanishDialog.bShown());
    EXPECT_EQ(seen->questions, std::vector<std::string>{sName(*person) + "を追放します\nよろしいですか？"});
    EXPECT_TRUE(person->bIsRonin());
    EXPECT_FALSE(person->bIsDead());
    EXPECT_EQ(person->pFormerHouse(), MHouseHandle(*houseA));
    EXPECT_EQ(person->pLord(), c.lordIsHead ? MCommanderHandle() : lord);
    EXPECT_FALSE(castleA->pCommanderChain()->bContains(MCommanderHandle(*person)));
    const MUnitHandle unit = person->pUnit();
    ASSERT_FALSE(unit.bIsNone());
    EXPECT_TRUE(unit->bIsRonin());
    EXPECT_TRUE(unit->pHomeCastle().bIsNone()) << "a rōnin unit of no house";
    if (c.leadsUnit) {
      EXPECT_EQ(unit, led) << "his own unit leaves the house";
    } else {
      EXPECT_LE(gHexMap.iDistance(unit->ptPosition(), castleA->pPosition()), 1) << "next to his castle";
    }
    EXPECT_TRUE(bSaid(*person, sTwo(24019, *person, *lordA))) << seen->sAll();
    EXPECT_TRUE(seen->bShown(sName(*person) + "が" + sUtf8(houseA->sName()) + "から去っていきました")) << seen->sAll();
    vExpectSoundWorld();
  }
}

// Leaving with no free unit record: he would have nowhere to stand, so the
// banishment is refused before anything changes, and nobody dies for it.
TEST_F(BanishTest, WithNoFreeUnitRecordTheBanishmentIsRefused) {
  for (MUnit& unit : gUnits) {
    if (!unit.bIsValid()) unit.pSetLeader(*lordB);
  }
  world->finish();
  ASSERT_TRUE(gWorld.pFreeUnitRecord().bIsNone());
  const MCommanderHandle person(*captain);
  EXPECT_FALSE(bDepartureFindsUnitRecord(person));
  vBanish(*captain, true);
  EXPECT_TRUE(bScriptDone());
  EXPECT_TRUE(seen->bShown("空いているユニットがないため\n" + sName(*captain) + "を追放できません")) << seen->sAll();
  EXPECT_FALSE(seen->bShown("去っていきました"));
  const auto expectUnchanged = [&] {
    EXPECT_FALSE(captain->bIsDead());
    EXPECT_TRUE(captain->bIsRetainer());
    EXPECT_EQ(captain->pHouse(), MHouseHandle(*houseA));
    EXPECT_EQ(captain->pLord(), MCommanderHandle(*lordA));
    EXPECT_TRUE(captain->pFormerHouse().bIsNone());
    EXPECT_TRUE(castleA->pCommanderChain()->bContains(person));
  };
  expectUnchanged();
  MBanishDialog::vApplyBanish(person);
  expectUnchanged();
}

}  // namespace
}  // namespace zmtest
