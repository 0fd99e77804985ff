// The delegation window and its icon chooser, driven by clicks: what OK writes into
// the unit (a purpose without a target kind clears the mission, a target that is
// missing leaves it as it was, a court purpose needs no target and shows the
// palace), the refusals while work is in hand, the clearing button that keeps the
// window open, the target checks by purpose, and the chooser's layout and cancels.

#include <gtest/gtest.h>

#include <cstring>

#include "map/map_window.h"
#include "people/castle.h"
#include "people/house.h"
#include "platform/desktop.h"
#include "tests/units/unit_window_fixture.h"
#include "units/delegate_window.h"
#include "units/map_pick_window.h"
#include "units/unit_commands.h"

namespace zmtest {
namespace {

// The scripted steps are queued first and run later: each vPlay call adds a step, and
// iRunDelegation plays them while the window is open. So the clicks stand above the call that
// carries them out, and the last one has to close the window.
class DelegateTest : public UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    gDelegateWindow.bCreate();
  }
  void TearDown() override {
    vResetDelegateWindowForTest();
    gDelegateWindow.vDestroy();
    UnitWindowTest::TearDown();
  }
  // Clicks the entry with the id in the chooser on top.
  void vPlayChoose(int32_t id) {
    // The chooser does not exist yet when the step is queued, so the top window and the button's
    // place are looked up when the step runs.
    vPlay([this, id] { vQueueClickAt(pControlCentre(*gDesktop.pTop(), id)); });
  }
  void vPlayOk() { vPlayClick(gDelegateWindow, WINDOW_COMMAND_OK); }
};

TEST_F(DelegateTest, APurposeWithoutATargetKindClearsTheMission) {
  vOpenMap();
  MUnit& army = rUnit(UNIT_ARMY, *castleA, MPoint(24, 24));
  army.iSetSectionSoldiers(0, 500);
  army.iSetMission(COMMAND_ATTACK, TARGET_CASTLE, 2, 0);
  // Clearing sets purpose and target kind to -1. Choosing the attack then sets the purpose again,
  // and cancelling the map pick leaves the target kind at -1, which is the state OK has to deal
  // with.
  vPlayClick(gDelegateWindow, WINDOW_COMMAND_THIRD);  // clear
  vPlayClick(gDelegateWindow, kDelegatePurposeButton);
  vPlayChoose(COMMAND_ATTACK);
  // The target pick on the map, given up with the map's own cancel button.
  vPlayClick(gMapWindow, MAPCMD_CANCEL_TARGET);
  vPlayOk();
  EXPECT_EQ(iRunDelegation(army), 1);
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(army.iMission(), -1);
  EXPECT_EQ(army.iTargetKind(), -1);
  EXPECT_FALSE(gDelegateWindow.bShown());
}

TEST_F(DelegateTest, AMissingTargetLeavesTheMissionAsItWas) {
  MUnit& spy = rUnit(UNIT_SPY, *castleA, MPoint(24, 24));
  spy.iSetMission(COMMAND_BETRAY, TARGET_COMMANDER, 99, 0);  // nobody holds record 99
  vPlayOk();
  // The result is still 1: it tells that OK was pressed, not that anything was written.
  EXPECT_EQ(iRunDelegation(spy), 1);
  EXPECT_EQ(spy.iMission(), COMMAND_BETRAY);
  EXPECT_EQ(spy.iTargetKind(), TARGET_COMMANDER);
  EXPECT_EQ(spy.iTargetId(), 99);
}

TEST_F(DelegateTest, ACourtPurposeNeedsNoTargetAndShowsThePalace) {
  MUnit& envoy = rUnit(UNIT_ENVOY, *castleA, MPoint(24, 24));
  std::string shown;
  vPlayClick(gDelegateWindow, kDelegatePurposeButton);
  vPlayChoose(COMMAND_OFFER);
  // The text is read inside the script because it belongs to the open window. The reference to
  // shown stays valid because the step runs inside iRunDelegation, before this function returns.
  vPlay([&] { shown = sUtf8(gDelegateWindow.sTargetText()); });
  vPlayClick(gDelegateWindow, kDelegateTargetButton);
  vPlayAnswer(true);
  vPlayOk();
  EXPECT_EQ(iRunDelegation(envoy), 1);
  EXPECT_EQ(shown, "京都御所");
  // The target button brings up one message instead of a pick: court diplomacy needs no target
  // entered. vPlayAnswer dismisses it so that the script can go on to OK.
  ASSERT_EQ(shownTexts.size(), 1u);
  EXPECT_EQ(shownTexts[0], "朝廷外交は目標の入力は不要です");
  EXPECT_EQ(envoy.iMission(), COMMAND_OFFER);
  EXPECT_EQ(envoy.iTargetKind(), TARGET_PALACE);
}

TEST_F(DelegateTest, WorkInHandAllowsOnlyTheAutomaticWorkToChange) {
  MUnit& builders = rUnit(UNIT_BUILDING, *castleA, MPoint(24, 24));
  // The last argument is the work left. With 200 still to do, the purpose button and the clearing
  // button are both refused. The target is the cell (24, 24), packed as 24 * 256 + 24 = 6168.
  builders.iSetMission(COMMAND_BUILD_VILLAGE, TARGET_CELL, 24 * 256 + 24, 200);
  vPlayClick(gDelegateWindow, kDelegatePurposeButton);
  vPlayAnswer(true);
  vPlayClick(gDelegateWindow, WINDOW_COMMAND_THIRD);
  vPlayAnswer(true);
  vPlayClick(gDelegateWindow, kDelegateWorkButton);
  vPlayChoose(AUTO_BUILD_VILLAGE);
  vPlayOk();
  EXPECT_EQ(iRunDelegation(builders), 1);
  ASSERT_EQ(shownTexts.size(), 2u);
  EXPECT_EQ(shownTexts[0], "作業中は委任を変更するこはできません");
  EXPECT_EQ(shownTexts[1], "作業中は委任を変更するこはできません");
  EXPECT_EQ(builders.iAutoWork(), AUTO_BUILD_VILLAGE);
  EXPECT_EQ(builders.iMission(), COMMAND_BUILD_VILLAGE);
  // Writing the automatic work must not disturb the building already under way: 200 stays 200.
  EXPECT_EQ(builders.iWorkLeft(), 200);
}

TEST_F(DelegateTest, TheClearingButtonClearsAndKeepsTheWindowOpenAndCancelWritesNothing) {
  MUnit& army = rUnit(UNIT_ARMY, *castleA, MPoint(24, 24));
  army.iSetSectionSoldiers(0, 500);
  army.iSetMission(COMMAND_ATTACK, TARGET_CASTLE, 2, 0);
  army.iSetAutoWork(-1);
  // These start with values the checks below would reject, so a step that never ran cannot pass
  // unnoticed.
  bool open = false;
  int32_t purpose = 0;
  int32_t kind = 0;
  vPlayClick(gDelegateWindow, WINDOW_COMMAND_THIRD);
  // Read between the two clicks: the clearing has changed the window's own fields, while the unit
  // has to wait for OK.
  vPlay([&] {
    open = gDelegateWindow.bShown();
    purpose = gDelegateWindow.purpose;
    kind = gDelegateWindow.targetKind;
  });
  vPlayClick(gDelegateWindow, WINDOW_COMMAND_CANCEL);
  EXPECT_EQ(iRunDelegation(army), 0);
  EXPECT_TRUE(open);
  EXPECT_EQ(purpose, -1);
  EXPECT_EQ(kind, -1);
  EXPECT_EQ(army.iMission(), COMMAND_ATTACK) << "cancel writes nothing";
  EXPECT_EQ(army.iTargetId(), 2);
}

TEST_F(DelegateTest, TargetsAreCheckedAgainstThePurpose) {
  MUnit& army = rUnit(UNIT_ARMY, *castleA, MPoint(24, 24));
  army.iSetSectionSoldiers(0, 500);
  MUnit& transport = rUnit(UNIT_TRANSPORT, *castleA, MPoint(25, 24));
  MUnit& builders = rUnit(UNIT_BUILDING, *castleA, MPoint(26, 24));
  MCastle& ownerless = rCastleOnMap(3, nullptr, MPoint(60, 60));
  gHexMap.iSetTerrain(MPoint(30, 30), TERRAIN_MOUNTAINS);
  // bValidateTarget is called directly here, without opening the window, so the window's unit has
  // to be set by hand.
  gDelegateWindow.unit = MUnitHandle(army);
  const MPoint none(-1, -1);
  // Each row names at most one candidate target. An army may not attack its home castle, an
  // ownerless one or itself. It may be told to enter a castle with no target given, but not with a
  // mountain cell. A transport may supply the army of its own castle, but not house B's castle.
  struct Case {
    MUnit* unit;
    int32_t purpose;
    MCastle* castle;
    MUnit* target;
    MPoint cell;
    bool valid;
    const char* refusal;  // UTF-8; nullptr: the purpose's own text stays
  } cases[] = {
      {&army, COMMAND_ATTACK, castleB, nullptr, none, true, nullptr},
      {&army, COMMAND_ATTACK, castleA, nullptr, none, false, nullptr},
      {&army, COMMAND_ATTACK, &ownerless, nullptr, none, false, "未統治城は\n設定できません"},
      {&army, COMMAND_ATTACK, nullptr, &army, none, false, nullptr},
      {&army, COMMAND_ENTER_CASTLE, nullptr, nullptr, MPoint(30, 30), false, nullptr},
      {&army, COMMAND_ENTER_CASTLE, nullptr, nullptr, MPoint(31, 30), true, nullptr},
      {&army, COMMAND_ENTER_CASTLE, castleA, nullptr, none, true, nullptr},
      {&army, COMMAND_ENTER_CASTLE, nullptr, nullptr, none, true, nullptr},
      {&transport, COMMAND_SUPPLY, nullptr, &army, none, true, nullptr},
      {&transport, COMMAND_SUPPLY, castleB, nullptr, none, false, nullptr},
      {&builders, COMMAND_ABOLISH_BARRIER, nullptr, nullptr, none, false, nullptr},
      {&builders, COMMAND_BUILD_CHURCH, nullptr, nullptr, none, false, nullptr},
      {&builders, COMMAND_LAND, nullptr, nullptr, none, false, nullptr},
      {&builders, 46, nullptr, nullptr, none, false, nullptr},
      {&builders, 45, nullptr, nullptr, none, true, nullptr},
  };
  for (const Case& c : cases) {
    char buffer[kRefusalBytes];
    std::strcpy(buffer, "-");
    const MCastleHandle castle = c.castle != nullptr ? MCastleHandle(*c.castle) : MCastleHandle();
    const MUnitHandle target = c.target != nullptr ? MUnitHandle(*c.target) : MUnitHandle();
    // Loaded beforehand so that the clearing can be seen. It proves something in the rows with a
    // castle; in the others the handle is none from the start.
    gDelegateWindow.targetCastle = castle;
    const bool valid = gDelegateWindow.bValidateTarget(*c.unit, c.purpose, MHouseHandle(), castle, target,
                                                       MCommanderHandle(), c.cell, buffer);
    EXPECT_EQ(valid, c.valid) << "purpose " << c.purpose;
    if (c.refusal != nullptr) {
      EXPECT_EQ(sUtf8(buffer), c.refusal) << "purpose " << c.purpose;
    }
    if (!valid) {
      EXPECT_TRUE(gDelegateWindow.targetCastle.bIsNone()) << "a refusal clears the targets";
    }
  }
}

TEST_F(DelegateTest, AbolishingAndChurchesAreNeverOfferedAndMovingAlwaysIs) {
  MUnit& builders = rUnit(UNIT_BUILDING, *castleA, MPoint(24, 24));
  std::vector<int32_t> offered;
  // The table is indexed by purpose and has empty slots. A validator called with no target and no
  // text buffer returns 1 when the purpose can be offered.
  for (int32_t slot = 0; slot <= COMMAND_ENTER_CASTLE; ++slot) {
    if (gDelegateValidators[slot] == nullptr) continue;
    if (gDelegateValidators[slot](builders, MHouseHandle(), MCastleHandle(), MUnitHandle(), MCommanderHandle(),
                                  MPoint(-1, -1), nullptr) == 1) {
      offered.push_back(slot);
    }
  }
  const std::vector<int32_t> want = {COMMAND_BUILD_PORT, COMMAND_REPAIR,        COMMAND_BUILD_CASTLE,
                                     COMMAND_DEMOLISH,   COMMAND_BUILD_VILLAGE, COMMAND_ENTER_CASTLE};
  EXPECT_EQ(offered, want);
  for (int32_t w = 0; w < 12; ++w) {
    // This relies on the building works having consecutive numbers: builders pass from
    // AUTO_BUILD_PORT to AUTO_BUILD_VILLAGE and fail the rest of the twelve.
    const bool expected = w >= AUTO_BUILD_PORT && w <= AUTO_BUILD_VILLAGE;
    EXPECT_EQ(gAutoWorkTests[w](builders), expected) << "work " << w;
  }
}

TEST_F(DelegateTest, TheChooserCancelsOnARightClickAndOnIdsAboveTheTable) {
  const int32_t ids[6] = {0, 1, 50, 3, 4, -1};
  const int32_t pictures[6] = {186, 195, 198, 199, 206, 154};
  int32_t width = 0;
  int32_t height = 0;
  MMapPickWindow chooser;
  vPlay([&] {
    // The size is taken before the click is queued, because choosing an entry closes the chooser.
    width = gDesktop.pTop()->rect.w;
    height = gDesktop.pTop()->rect.h;
    vQueueClickAt(pControlCentre(*gDesktop.pTop(), 3));
  });
  EXPECT_EQ(chooser.iChoose(ids, pictures, 6), 3);
  EXPECT_EQ(width, 200) << "six entries: three columns";
  // Six entries in three columns make two rows of 24, plus 28: 76.
  EXPECT_EQ(height, 2 * 24 + 28);

  MMapPickWindow second;
  // Id 50 is a real entry with a picture, yet clicking it comes back as a cancel.
  vPlayChoose(50);
  EXPECT_EQ(second.iChoose(ids, pictures, 6), kMapPickCancel);
  MMapPickWindow third;
  vPlay([this] {
    const MRect r = gDesktop.pTop()->pAbsoluteRect();
    vQueueHeldClick(MPoint(r.x + 10, r.y + 10), 60, true);
  });
  EXPECT_EQ(third.iChoose(ids, pictures, 5), kMapPickCancel);
  EXPECT_TRUE(bScriptDone());
}

TEST_F(DelegateTest, TheButtonsExplainThemselves) {
  MUnit& spy = rUnit(UNIT_SPY, *castleA, MPoint(24, 24));
  MUnit& builders = rUnit(UNIT_BUILDING, *castleA, MPoint(25, 24));
  // The purpose button explains itself differently by unit: for the spy the command is carried out
  // continuously, for the builders until it is achieved.
  struct Case {
    MUnit* unit;
    int32_t button;
    const char* help;
  } cases[] = {
      {&spy, kDelegatePurposeButton, "指定ｺﾏﾝﾄﾞを継続的に実行"},
      {&builders, kDelegatePurposeButton, "指定ｺﾏﾝﾄﾞを達成するまで実行"},
      {&builders, kDelegateTargetButton, "目的を実行する場所を設定"},
      {&builders, kDelegateWorkButton, "指定ｺﾏﾝﾄﾞを継続的に実行"},
  };
  for (const Case& c : cases) {
    std::string help;
    vPlay([&] {
      const MComponent* button = pControl(gDelegateWindow, c.button);
      // A failed ASSERT leaves only this lambda. The help text then stays empty and the comparison
      // below fails, while the queued cancel still closes the window.
      ASSERT_NE(button, nullptr);
      help = sUtf8(gDelegateWindow.sButtonHelp(MPoint(button->rect.x + 4, button->rect.y + 4)));
    });
    vPlayClick(gDelegateWindow, WINDOW_COMMAND_CANCEL);
    iRunDelegation(*c.unit);
    EXPECT_EQ(help, c.help) << c.button;
  }
  EXPECT_EQ(gDelegateWindow.sButtonHelp(MPoint(150, 20)), nullptr);
}

TEST_F(DelegateTest, TheOpenWindowShowsItsFrameAndButtons) {
  MUnit& army = rUnit(UNIT_ARMY, *castleA, MPoint(24, 24));
  bool plate = false;
  bool ok = false;
  vPlay([&] {
    plate = bShowsPicture(FRAME_TITLE_ACTIVE, gDelegateWindow.origin.x, gDelegateWindow.origin.y);
    const MRect b = pScreenRect(*gDelegateWindow.okButton);
    ok = bShowsPicture(kButtonStripReleased, b.x, b.y);
  });
  vPlayClick(gDelegateWindow, WINDOW_COMMAND_CANCEL);
  EXPECT_EQ(iRunDelegation(army), 0);
  EXPECT_TRUE(plate);
  EXPECT_TRUE(ok);
  EXPECT_EQ(gDelegateWindow.rect.h, 160) << "no work button for an army";
}

}  // namespace
}  // namespace zmtest
