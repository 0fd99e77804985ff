// The base of the tests of the siege's actions and turns: the siege window on the
// small fortress (zones 1 to 3 walled, zone 4 the open ground) with house 2 at the
// gates of house 1's castle, the turn fixed, and small helpers that man posts, lead
// pieces and answer the action menu as a player would.
#pragma once

#include <gtest/gtest.h>

#include "battle/siege/siege_turns.h"
#include "tests/battle/siege/siege_window_fixture.h"
#include "ui/picture_menu.h"

namespace zmtest {

class SiegeActionTest : public SiegeWindowTest {
 protected:
  void SetUp() override {
    SiegeWindowTest::SetUp();
    vUseFortress();
    vStartSiege(false);
    vOpenWindow();
    gSiege.iSetTurn(kTurn);
  }

  static constexpr int32_t kTurn = 2;

  // A person of house 2, who leads pieces; his abilities as given.
  MCommander& rFighter(int32_t number, int32_t combat, int32_t foot, int32_t gun) {
    MCommander& c = world->person(number, "真田", "幸村");
    c.iSetRank(RANK_COMMANDER);
    c.iSetProfession(PROFESSION_NONE);
    c.iSetPolitics(40);
    c.iSetCombat(combat);
    c.iSetIntelligence(40);
    c.iSetFootAptitude(foot);
    c.iSetGunAptitude(gun);
    world->stay(c, *castleB);
    return c;
  }
  // A piece freshly built: its soldiers at the point, led by the commander.
  static MSiegePieceHandle fresh(int32_t n, const MPoint& at, int32_t soldiers, const MCommanderHandle& commander) {
    const MSiegePieceHandle p = piece(n);
    p->vReset();
    p->iSetSoldiers(soldiers);
    p->vSetPosition(at);
    p->pSetCommander(commander);
    return p;
  }
  // A post with soldiers and a commander (none: nobody leads it), its actions full.
  static MSiegePostHandle manned(int32_t n, int32_t soldiers, const MCommanderHandle& commander = MCommanderHandle()) {
    const MSiegePostHandle p = post(n);
    p->vEmpty(false);
    p->iSetSoldiers(soldiers);
    p->vSetCommander(commander);
    p->iSetActionsLeft(gSiege.iPostAptitude(p));
    return p;
  }
  // The gates of zones n to 3 broken: the attacker stands in zone n.
  static void vOpenUpTo(int32_t n) {
    for (int32_t g = n; g <= 3; ++g) gate(g)->iBreak();
  }
  // The player answers the action menu with the kind; the kinds it offered are kept.
  void vAnswerMenu(int32_t kind) {
    vPlay([this, kind] {
      offered.clear();
      for (int32_t i = 0; i < gPictureMenu.optionCount; ++i) {
        offered.push_back(static_cast<int32_t>(gPictureMenu.options[static_cast<size_t>(i)].iCommandId()));
      }
      vQueueClickAt(pControlCentre(gPictureMenu, kind));
    });
  }
  // The point inside an element's rectangle where a player lets go.
  static MPoint pInside(const MPoint& at) { return MPoint(at.x + 20, at.y + 20); }

  std::vector<int32_t> offered;
};

}  // namespace zmtest
