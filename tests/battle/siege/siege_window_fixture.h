// The base of the siege window tests: the unit windows' test base (a 768 x 512
// screen on the scripted host with the sample installation, the message box, a
// player who acts one scripted step whenever a modal run waits, and a small world
// where house 1 is the player's), the graphics manager's packs and the message
// texts, and a siege set up as a siege starts: house 2 besieges house 1's castle,
// whose siege map is the small fortress of the siege tests (or, for a look at the
// window, the sample's own map of that castle). The siege and garrison windows are
// made as the window registry makes them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "battle/field/battle_manager.h"
#include "battle/siege/garrison_window.h"
#include "battle/siege/siege.h"
#include "battle/siege/siege_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "tests/battle/siege/siege_fixture.h"
#include "tests/units/unit_window_fixture.h"
#include "ui/grpmgr.h"
#include "ui/message.h"
#include "ui/picture_menu.h"
#include "ui/speech.h"

namespace zmtest {

class SiegeWindowTest : public UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    ASSERT_TRUE(gGrpMgr.bInit());
    ASSERT_TRUE(gGrpMgr.bOpenPacks());
    vLoadResidentMessages(0);
    castleA->iSetDefenceMax(1000);
    castleA->iSetDefence(400);
    castleA->iSetSoldiersMax(30000);
    castleA->iSetSoldiers(5000);
    castleA->iSetGunsMax(30000);
    castleA->iSetGuns(1000);
    gSiegeWindow.vInit();
    gGarrisonWindow.vInit();
    gPictureMenu.vCreate();
  }

  void TearDown() override {
    sh().setIdleHook(nullptr);
    gSiegeWindow.vDestroy();
    gGarrisonWindow.vDestroy();
    vResetSpeechForTest();
    UnitWindowTest::TearDown();
  }

  // The fortress of the siege tests (zones 1 to 3 walled, zone 4 the open ground) as
  // the castle's map.
  void vUseFortress() {
    SiegeMapFile file;
    file.fortress(1, 3);
    file.writeTo(sh().root() / "ATKDATA.KDX");
    ASSERT_TRUE(gSiege.bLoadMap(1));
  }
  // The sample installation's map of the castle.
  void vUseSampleMap() { ASSERT_TRUE(gSiege.bLoadMap(castleA->iId())); }

  // What the siege's start sets, without its turns: the attacker, the castle, the
  // keep, turn 0, the defences and standing gates, absent walls and the garrison
  // counted; `watched` tells whether a player takes part.
  void vStartSiege(bool watched = true) {
    gSiege.vSetAttackerHouse(*houseB);
    gSiege.vSetCastle(*castleA);
    gSiege.vSetKeep(gSiege.keeps.pAt(0));
    gSiege.iSetTurn(0);
    gSiege.vSetActingCommander(MCommanderHandle());
    gSiege.iSetOutcome(0);
    const int32_t defence = castleA->iDefence() / 4 + 50;
    gSiege.pKeep()->iSetDefence(defence);
    for (int32_t i = 0; i < gSiege.zones.iCount(); ++i) {
      const MSiegeGateHandle g = gSiege.zones.pAt(i)->pGate();
      if (g.bIsNone()) continue;
      g->iSetDefence(defence);
      g->vClearBroken();
    }
    gSiege.vMarkAbsentWalls();
    gSiege.iSetGarrisonSoldiers(castleA->iSoldiers());
    gSiege.iSetCastleGuns(castleA->iGuns());
    gSiege.vSetPlayerNotInvolved(!watched);
  }

  // The window as the turn loop opens it for a siege.
  void vOpenWindow() {
    gSiegeWindow.vResetBattle();
    if (gSiege.bPlayerNotInvolved()) gSiegeWindow.vDrawProgressPanel();
    gSiegeWindow.vLayout();
    gSiegeWindow.vOpen();
  }

  // One phase as a person plays it: the role's buttons, input on, the modal run;
  // its result.
  int32_t iRunPhase(int32_t role) {
    gModalDone = 0;
    gModalResult = kNoModalResult;
    gSiegeWindow.vEnableInput();
    gSiegeWindow.vSetRole(role);
    gSiegeWindow.vOpen();
    const int32_t result = iRunModal();
    gSiegeWindow.vDisableInput();
    gModalDone = 0;
    gModalResult = kNoModalResult;
    return result;
  }

  // --- The map's elements ------------------------------------------------------------------
  static MSiegeZoneHandle zone(int32_t n) { return gSiege.pZoneByNumber(n); }
  static MSiegeWallHandle wall(int32_t n) { return gSiege.pWallByNumber(n); }
  static MSiegeGateHandle gate(int32_t n) { return gSiege.pGateByNumber(n); }
  static MSiegePostHandle post(int32_t n) { return gSiege.pPostByNumber(n); }
  static MSiegePieceHandle piece(int32_t n) { return gSiege.pieces.pAt(n - 1); }
  static MSiegeSpotHandle spot(int32_t n) { return gSiege.spots.pAt(n - 1); }
  static MSiegeKeepHandle keep() { return gSiege.keeps.pAt(0); }

  // A piece of house 2's leader with soldiers at a point.
  MSiegePieceHandle pieceAt(int32_t n, const MPoint& at, int32_t soldiers = 300) {
    const MSiegePieceHandle p = piece(n);
    p->iSetMaxSoldiers(1000);
    p->iSetSoldiers(soldiers);
    p->vSetPosition(at);
    p->pSetCommander(*lordB);
    return p;
  }
  // A retainer of the castle on a post, out of the castle's chain and among the
  // defenders.
  MCommander& rStationed(int32_t number, int32_t postNumber, int32_t soldiers) {
    MCommander& c = world->person(number, "直江", "兼続");
    c.iSetRank(RANK_COMMANDER);
    world->stay(c, *castleA);
    post(postNumber)->iSetSoldiers(soldiers);
    post(postNumber)->vSetCommander(c);
    castleA->bRemoveCommander(c);
    gBattleManager.vAddDefenderCommander(c);
    return c;
  }

  // The point of the map on the screen.
  static MPoint pOnScreen(const MPoint& p) { return MPoint(gSiegeWindow.origin.x + p.x, gSiegeWindow.origin.y + p.y); }
  // The centre of an element's 40 x 40 rectangle on the screen.
  static MPoint pCentre(const MPoint& at) { return pOnScreen(MPoint(at.x + 20, at.y + 20)); }

  // --- What the player sees ---------------------------------------------------------------
  // Each text a box shows, and each text spoken in a balloon, in order, while the
  // idle hook watches.
  void vWatchBoxes() {
    sh().setIdleHook([this] {
      if (gSpeechWindow.sText() != nullptr) {
        const std::string said = sUtf8(gSpeechWindow.sText());
        if (speeches.empty() || speeches.back() != said) speeches.push_back(said);
      }
      if (!gMessageBox.bShown() || gMessageBox.sText() == nullptr) return;
      const std::string text = sUtf8(gMessageBox.sText());
      if (boxes.empty() || boxes.back() != text) boxes.push_back(text);
    });
  }
  // The screen's pixels in a rectangle, row by row.
  static std::vector<uint8_t> vPixels(const MRect& r) {
    std::vector<uint8_t> pixels(static_cast<size_t>(r.w) * static_cast<size_t>(r.h));
    // A row of the 8-bit surface lies in one piece.
    for (int32_t y = 0; y < r.h; ++y) {
      const uint8_t* row = pPixelAddress(r.x, r.y + y);
      std::copy(row, row + r.w, pixels.begin() + static_cast<ptrdiff_t>(y) * r.w);
    }
    return pixels;
  }
  static std::vector<uint8_t> vScreen() { return vPixels(MRect(0, 0, 768, 512)); }
  // Whether picture n's opaque pixels stand on the screen at (x, y).
  static bool bShowsSiegePicture(int32_t n, int32_t x, int32_t y) {
    if (!gGrpMgr.bLoadPicture(n)) return false;
    const MPictureCacheEntry& entry = gGrpMgr.rCacheEntry(0);
    const uint8_t* data = entry.data + (entry.bytes > entry.width * entry.height ? 6 : 0);
    int32_t opaque = 0;
    for (int32_t r = 0; r < entry.height; ++r) {
      for (int32_t c = 0; c < entry.width; ++c) {
        const uint8_t colour = data[r * entry.width + c];
        if (colour == 0) continue;
        ++opaque;
        if (iPixel(x + c, y + r) != colour) return false;
      }
    }
    return opaque > 0;
  }
  // A drag as a hand makes it, driven by the idle hook: the button goes down at
  // `from` (vStartDrag, from a step of the script or before the call that drags);
  // once the program has taken that and waits, the pointer moves to `to`; once it
  // has taken the move, the button is let go. `observe` runs at both waits.
  void vHookDrag(const MPoint& to, std::function<void()> observe = nullptr) {
    dragStage = 0;
    sh().setIdleHook([this, to, observe] {
      if (dragStage != 1 && dragStage != 2) return;
      if (observe) observe();
      if (dragStage == 1) {
        sh().queueMouseMove(to.x, to.y);
      } else {
        sh().queueMouseUp(to.x, to.y);
      }
      ++dragStage;
    });
  }
  void vStartDrag(const MPoint& from) {
    sh().queueMouseDown(from.x, from.y);
    dragStage = 1;
  }
  bool bDragDone() const { return dragStage == 3; }

  std::vector<std::string> boxes;
  std::vector<std::string> speeches;
  int32_t dragStage = 0;
};

}  // namespace zmtest
