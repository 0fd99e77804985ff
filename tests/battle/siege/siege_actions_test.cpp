// The actions on the siege window: what a player's drop of a piece does, the strikes
// on the keep, the gates and the wall sections with what they cost each side, the
// sword, an opened gate, the merit of the keep's fall, fire pots, the garrison's
// strikes back with the wounded they leave, a unit leaving the field with its
// leader, and effects that stay inside the window whatever their place.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "people/commander.h"
#include "people/house.h"
#include "tests/battle/siege/siege_actions_fixture.h"
#include "ui/message.h"
#include "units/unit.h"
#include "world/game_state.h"

namespace zmtest {
namespace {

class SiegeActions : public SiegeActionTest {};

// --- A player's drop -----------------------------------------------------------------------------

TEST_F(SiegeActions, ADropMovesOrActsByWhatLiesWhereThePieceIsLetGo) {
  constexpr int32_t kNoMenu = -1;
  MCommander& tunneller = rFighter(30, 60, 3, 1);
  struct Case {
    const char* name;
    std::function<void()> prepare;
    MPoint start;
    MPoint drop;
    int32_t menu;  // the player's answer, kNoMenu when no menu opens
    bool watched;  // shown, so that what is said is heard
    int32_t result;
    MPoint end;
    std::function<void()> check;
  };
  int32_t gateDefence = 0;
  int32_t tunnelStrike = 0;
  const Case cases[] = {
      {"its own spot", [] {}, spot(1)->pPosition(), pInside(spot(1)->pPosition()), kNoMenu, false, 0,
       spot(1)->pPosition(), [] {}},
      {"another piece's spot: the first free spot instead", [this] { fresh(2, spot(1)->pPosition(), 100, *lordB); },
       spot(3)->pPosition(), pInside(spot(1)->pPosition()), kNoMenu, false, 0, spot(2)->pPosition(), [] {}},
      {"a corner cell of an open zone", [] { vOpenUpTo(3); }, spot(1)->pPosition(), pInside(zone(3)->pCell(0)), kNoMenu,
       false, 0, zone(3)->pCell(0), [] {}},
      {"a corner cell behind a standing gate", [] {}, spot(1)->pPosition(), pInside(zone(3)->pCell(0)), kNoMenu, false,
       0, spot(1)->pPosition(), [] {}},
      {"a zone's post from outside the zone: into the zone, then the strike",
       [] {
         vOpenUpTo(3);
         manned(4, 500);
       },
       spot(1)->pPosition(), pInside(zone(3)->pPoint()), ACTION_STRIKE, false, 1, zone(3)->pCell(0),
       [] { EXPECT_LT(post(4)->iSoldiers(), 500) << "the post was struck"; }},
      {"a gate whose outer zone is manned, without the tunnel",
       [] {
         vOpenUpTo(3);
         manned(4, 500);
       },
       spot(1)->pPosition(), pInside(gate(2)->pPosition()), kNoMenu, false, 0, spot(1)->pPosition(),
       [] { EXPECT_EQ(gate(2)->iDefence(), 150) << "untouched"; }},
      {"a gate whose outer zone is manned, with the unit leader's tunnel",
       [&] {
         vOpenUpTo(3);
         manned(4, 500);
         tunneller.bSetTunnelSkill();
         piece(1)->pSetCommander(tunneller);
         gateDefence = gate(2)->iDefence();
         tunnelStrike = gSiege.iGateStrike(piece(1), false);
       },
       spot(1)->pPosition(), pInside(gate(2)->pPosition()), kNoMenu, true, 1, zone(3)->pCell(0),
       [&] {
         EXPECT_EQ(gate(2)->iDefence(), gateDefence - tunnelStrike) << "struck through the tunnel";
         const std::string under = sUtf8(sMessageOfCommander(28047, MCommanderHandle(tunneller)));
         EXPECT_NE(std::find(speeches.begin(), speeches.end(), under), speeches.end()) << "he says he goes under";
       }},
      {"the keep from a wall section",
       [] {
         vOpenUpTo(1);
         post(5)->vEmpty(true);
         manned(1, 500);
       },
       wall(1)->pPosition(), pInside(keep()->pPosition()), kNoMenu, false, 0, wall(1)->pPosition(),
       [] { EXPECT_EQ(post(1)->iSoldiers(), 500); }},
  };
  vWatchBoxes();
  for (const Case& c : cases) {
    for (int32_t g = 1; g <= 3; ++g) {
      gate(g)->iSetDefence(150);
      gate(g)->vClearBroken();
    }
    for (int32_t i = 1; i <= kSiegePostCount; ++i) post(i)->vEmpty(false);
    for (int32_t i = 1; i <= kSiegePieceCount; ++i) piece(i)->vReset();
    tunneller.bClearTunnelSkill();
    const MSiegePieceHandle p = fresh(1, c.start, 300, *lordB);
    c.prepare();
    speeches.clear();
    offered.clear();
    gSiege.vSetPlayerNotInvolved(!c.watched);
    if (c.menu != kNoMenu) vAnswerMenu(c.menu);
    EXPECT_EQ(gSiegeWindow.iClickAction(c.drop, p), c.result) << c.name;
    EXPECT_TRUE(bSamePoint(p->pPosition(), c.end)) << c.name << ": at " << p->pPosition().x << "," << p->pPosition().y;
    EXPECT_EQ(!offered.empty(), c.menu != kNoMenu) << c.name << ": the menu";
    EXPECT_TRUE(bScriptDone()) << c.name;
    EXPECT_EQ(gModalTestControl.limitHits, 0) << c.name;
    c.check();
  }
}

// --- Strikes -------------------------------------------------------------------------------------

// The plain strike: on the keep a piece with guns fires from afar and loses nothing;
// on a wall section the piece loses nothing at all; on the keep a piece on foot
// meets the keep's post. Every strike on the keep also costs the keep's post the
// rule's loss (the piece fights the garrison there as it does at zones and walls).
TEST_F(SiegeActions, WhatAPlainStrikeCostsEachSide) {
  MCommander& c = rFighter(30, 70, 4, 4);
  struct Case {
    const char* name;
    bool keepTarget;
    bool guns;
    bool pieceLoses;
  } cases[] = {
      {"the keep, with guns", true, true, false},
      {"the keep, on foot", true, false, true},
      {"a wall section, on foot", false, false, false},
      {"a wall section, with guns", false, true, false},
  };
  vOpenUpTo(1);
  for (const Case& k : cases) {
    const MSiegePieceHandle p = fresh(1, zone(1)->pCell(0), 400, c);
    if (k.guns) p->vSetGuns();
    const MSiegePostHandle guard = k.keepTarget ? manned(1, 600, *lordA) : manned(5, 600);
    keep()->iSetDefence(300);
    const int32_t strike = gSiege.iPieceStrike(keep(), p);
    const int32_t postLoss = k.keepTarget ? gSiege.iKeepAttackLoss(keep(), p) : gSiege.iWallAttackLoss(wall(1), p);
    const int32_t pieceLoss = gSiege.iPostStrikeLoss(p, guard, false);
    ASSERT_GT(postLoss, 0) << k.name;
    ASSERT_GT(pieceLoss, 0) << k.name;
    bool done = false;
    if (k.keepTarget) {
      done = gSiegeWindow.bAttackKeep(keep(), p, false, true);
    } else {
      vAnswerMenu(ACTION_STRIKE);
      done = gSiegeWindow.bAttackWall(wall(1), p, true);
    }
    EXPECT_TRUE(done) << k.name;
    EXPECT_EQ(p->iSoldiers(), k.pieceLoses ? 400 - pieceLoss : 400) << k.name;
    EXPECT_EQ(guard->iSoldiers(), 600 - postLoss) << k.name;
    if (k.keepTarget) {
      EXPECT_EQ(keep()->iDefence(), 300 - strike) << k.name;
    }
    EXPECT_EQ(p->iWounded(), k.pieceLoses ? pieceLoss * 7 / 10 : 0) << k.name;
    EXPECT_TRUE(bScriptDone()) << k.name;
  }
}

// A plain strike on the keep reports the three values a player follows, and a
// strike that empties the keep's post earns the merit of a post emptied.
TEST_F(SiegeActions, AStrikeOnTheKeepReportsAndRewardsItsPost) {
  houseB->bMarkPlayer();
  MCommander& c = rFighter(30, 70, 4, 4);
  vOpenUpTo(1);
  struct Case {
    const char* name;
    int32_t guards;
    int32_t defence;
    int32_t merit;
  } cases[] = {
      {"the post holds", 600, 300, 1},
      {"the post is emptied", 10, 300, 3},
      {"the keep falls", 600, 5, 5},
  };
  vWatchBoxes();
  for (const Case& k : cases) {
    gSiege.vSetPlayerNotInvolved(false);
    const MSiegePieceHandle p = fresh(1, zone(1)->pCell(0), 400, c);
    manned(1, k.guards, *lordA);
    keep()->iSetDefence(k.defence);
    const int32_t strike = gSiege.iPieceStrike(keep(), p);
    const int32_t postLoss = gSiege.iKeepAttackLoss(keep(), p);
    const int32_t pieceLoss = gSiege.iPostStrikeLoss(p, post(1), false);
    c.iSetMerit(0);
    boxes.clear();
    EXPECT_TRUE(gSiegeWindow.bAttackKeep(keep(), p, false, true)) << k.name;
    EXPECT_EQ(c.iMerit(), k.merit) << k.name;
    const int32_t after = std::max(0, k.guards - postLoss);
    const std::string report = "防御度 : " + std::to_string(k.defence) + " ---> " +
                               std::to_string(std::max(0, k.defence - strike)) + "\n攻撃部隊 : 400 ---> " +
                               std::to_string(400 - pieceLoss) + "\n防御拠点 : " + std::to_string(k.guards) + " ---> " +
                               std::to_string(after);
    EXPECT_EQ(boxes, std::vector<std::string>{report}) << k.name;
    if (after == 0) {
      EXPECT_TRUE(post(1)->pCommander().bIsNone()) << k.name << ": the emptied post is cleared";
    }
  }
}

// The sword cuts any gate in one blow, but only in the hand of the swordmaster who
// holds it and leads his unit in person, and not through a tunnel; any other blow
// of his counts twelve tenths, as the gate rule's flag says.
TEST_F(SiegeActions, TheSwordCutsAGateOnlyInItsLeadersHand) {
  MCommander& master = rFighter(30, 80, 4, 1);
  master.iSetProfession(PROFESSION_SWORDMASTER);
  world->treasure(43, TreasureFields{.name = "剣", .holder = &master});
  MCommander& plain = rFighter(31, 80, 4, 1);
  struct Case {
    const char* name;
    MCommander* commander;
    bool leader;
    bool tunnel;
    bool cut;
    bool sword;  // the strike counts the sword's twelve tenths
  } cases[] = {
      {"the swordmaster leading in person", &master, true, false, true, true},
      {"the swordmaster's other troops", &master, false, false, false, true},
      {"the swordmaster through a tunnel", &master, true, true, false, true},
      {"a tunneller without the sword", &plain, true, true, false, false},
  };
  vOpenUpTo(2);
  vWatchBoxes();
  for (const Case& k : cases) {
    gSiege.vSetPlayerNotInvolved(false);
    gate(1)->vClearBroken();
    gate(1)->iSetDefence(1000);
    const MSiegePieceHandle p = fresh(1, zone(2)->pCell(0), 500, *k.commander);
    if (k.leader) p->vSetLeader();
    const int32_t strike = gSiege.iGateStrike(p, k.sword);
    speeches.clear();
    if (!k.tunnel) vAnswerMenu(ACTION_STRIKE);
    EXPECT_TRUE(gSiegeWindow.bAttackGate(gate(1), p, false, true, k.tunnel)) << k.name;
    EXPECT_EQ(gate(1)->bIsBroken(), k.cut) << k.name;
    EXPECT_EQ(gate(1)->iDefence(), k.cut ? 0 : 1000 - strike) << k.name;
    const bool cried = std::find(speeches.begin(), speeches.end(), "斬鉄剣") != speeches.end();
    EXPECT_EQ(cried, k.cut) << k.name;
    EXPECT_TRUE(bScriptDone()) << k.name;
  }
}

// A gate that opens to a ninja leading in person breaks outright; one that holds
// loses nothing.
TEST_F(SiegeActions, AnOpenedGateIsBroken) {
  MCommander& ninja = rFighter(30, 100, 6, 1);
  ninja.iSetProfession(PROFESSION_NINJA);
  MCommander& clumsy = rFighter(31, 0, 1, 1);
  struct Case {
    const char* name;
    MCommander* commander;
    int32_t defence;
    bool opened;
  } cases[] = {
      {"a ninja at a weak gate", &ninja, 50, true},
      {"nobody clever at a sound gate", &clumsy, 1000, false},
  };
  vOpenUpTo(2);
  for (const Case& k : cases) {
    gate(1)->vClearBroken();
    gate(1)->iSetDefence(k.defence);
    const MSiegePieceHandle p = fresh(1, zone(2)->pCell(0), 500, *k.commander);
    p->vSetLeader();
    // A sure success and a sure failure: the rule's own verdict.
    ASSERT_EQ(gSiege.bOpenGateSucceeds(p, k.defence), k.opened) << k.name;
    vAnswerMenu(ACTION_OPEN);
    EXPECT_TRUE(gSiegeWindow.bAttackGate(gate(1), p, false, true, false)) << k.name;
    EXPECT_EQ(offered, (std::vector<int32_t>{ACTION_STRIKE, ACTION_DAMAGE, ACTION_OPEN, ACTION_CANCEL})) << k.name;
    EXPECT_EQ(gate(1)->bIsBroken(), k.opened) << k.name;
    EXPECT_EQ(gate(1)->iDefence(), k.opened ? 0 : k.defence) << k.name;
    EXPECT_EQ(p->iSoldiers(), 500) << k.name;
  }
}

// Fire pots thrown with the arrows set a manned wall section burning when the attempt
// succeeds; guns, or arrows without the pots, do not.
TEST_F(SiegeActions, FirePotsSetAMannedWallSectionBurning) {
  MCommander& c = rFighter(30, 110, 6, 6);
  c.iSetPolitics(110);
  c.iSetIntelligence(110);
  c.iSetProfession(PROFESSION_NINJA);
  struct Case {
    const char* name;
    bool pots;
    bool guns;
    bool burning;
  } cases[] = {
      {"fire pots with arrows", true, false, true},
      {"fire pots with guns", true, true, false},
      {"arrows without pots", false, false, false},
  };
  vOpenUpTo(1);
  for (const Case& k : cases) {
    if (k.pots) {
      c.bSetFirePotSkill();
    } else {
      c.bClearFirePotSkill();
    }
    wall(1)->vClearOngoingDamage();
    manned(5, 900);
    const MSiegePieceHandle p = fresh(1, zone(1)->pCell(0), 100, c);
    p->vSetLeader();
    if (k.guns) p->vSetGuns();
    ASSERT_TRUE(gSiege.bActionSucceeds(p, 100)) << k.name << ": a sure success";
    vAnswerMenu(ACTION_STRIKE);
    EXPECT_TRUE(gSiegeWindow.bAttackWall(wall(1), p, true)) << k.name;
    ASSERT_GT(post(5)->iSoldiers(), 0) << k.name;
    EXPECT_EQ(wall(1)->bHasOngoingDamage(), k.burning) << k.name;
  }
}

// The menu offers what each target allows: a ruse only against a post that stands
// and is not held, cancel whenever there is a choice.
TEST_F(SiegeActions, TheActionMenuOffersWhatTheTargetAllows) {
  struct Case {
    const char* name;
    int32_t targetClass;
    int32_t soldiers;
    bool held;
    std::vector<int32_t> kinds;
    std::vector<int32_t> pictures;
  } cases[] = {
      {"the keep, manned", 0, 100, false, {0, 1, 3, 4}, {260, 251, 256, 154}},
      {"a wall section, empty", 0, 0, false, {0, 1, 4}, {260, 251, 154}},
      {"a zone, manned", 1, 100, false, {0, 3, 4}, {260, 256, 154}},
      {"a zone whose post is held", 1, 100, true, {0}, {260}},
      {"a gate", 2, 0, false, {0, 1, 2, 4}, {260, 251, 271, 154}},
  };
  for (const Case& k : cases) {
    const MSiegePostHandle p = manned(2, k.soldiers);
    if (k.held) p->vSetHeld();
    int32_t kinds[5] = {};
    int32_t pictures[5] = {};
    const int32_t n = gSiegeWindow.iActionMenu(k.targetClass, kinds, pictures, p);
    EXPECT_EQ(std::vector<int32_t>(kinds, kinds + n), k.kinds) << k.name;
    EXPECT_EQ(std::vector<int32_t>(pictures, pictures + n), k.pictures) << k.name;
  }
}

// --- The garrison strikes back -------------------------------------------------------------------

// A zone's post strikes a piece in its zone: both lose, and seven tenths of what the
// piece really loses stay with it as wounded (a piece with fewer soldiers than the
// blow leaves as many wounded as it had men, times seven tenths).
TEST_F(SiegeActions, AZonesPostStrikesAPieceInItsZoneAndLeavesWounded) {
  MCommander& guard = rFighter(40, 90, 6, 1);
  MCommander& c = rFighter(30, 20, 1, 1);
  castleB->iSetWoundedMax(30000);
  vOpenUpTo(1);
  struct Case {
    const char* name;
    int32_t soldiers;
  } cases[] = {{"a strong piece", 500}, {"a piece of a few men", 12}};
  for (const Case& k : cases) {
    const MSiegePostHandle p = manned(2, 800, guard);
    const MSiegePieceHandle target = fresh(1, zone(1)->pCell(0), k.soldiers, c);
    const int32_t pieceLoss = gSiege.iPostStrikeLoss(target, p, false);
    const int32_t postLoss = gSiege.iZoneAttackLoss(zone(1), target, false);
    ASSERT_GT(pieceLoss, 0) << k.name;
    ASSERT_GT(postLoss, 0) << k.name;
    const int32_t lost = std::min(pieceLoss, k.soldiers);
    const int32_t woundedHome = castleB->iWounded();
    EXPECT_TRUE(gSiegeWindow.bInterceptWithPost(target, p)) << k.name;
    EXPECT_EQ(p->iSoldiers(), 800 - postLoss) << k.name;
    if (lost < k.soldiers) {
      EXPECT_EQ(target->iSoldiers(), k.soldiers - lost) << k.name;
      EXPECT_EQ(target->iWounded(), lost * 7 / 10) << k.name;
    } else {
      EXPECT_TRUE(bSamePoint(target->pPosition(), pNoPosition())) << k.name << ": wiped out, it left";
      // Its wounded went home: as many as seven tenths of the men it had, no more.
      EXPECT_EQ(castleB->iWounded() - woundedHome, lost * 7 / 10) << k.name;
    }
  }
}

// A piece that loses 100 soldiers to a post keeps 70 of them as wounded.
TEST_F(SiegeActions, ALossOfAHundredLeavesSeventyWounded) {
  vOpenUpTo(1);
  MCommander& guard = rFighter(40, 30, 1, 1);
  const MSiegePostHandle p = manned(2, 500, guard);
  const MSiegePieceHandle target = fresh(1, zone(1)->pCell(0), 400, MCommanderHandle());
  // The month in which the post's blow costs the piece exactly 100.
  int32_t month = 1;
  while (month < 2000 && gSiege.iPostStrikeLoss(target, p, false) != 100) gGameState.iSetRandomCounter(++month);
  ASSERT_EQ(gSiege.iPostStrikeLoss(target, p, false), 100);
  EXPECT_TRUE(gSiegeWindow.bInterceptWithPost(target, p));
  EXPECT_EQ(target->iSoldiers(), 300);
  EXPECT_EQ(target->iWounded(), 70);
}

// The keep's post reaches the pieces in zones 1 and 2 only; a wall section's post its
// own zone and the next outer one.
TEST_F(SiegeActions, APostStrikesOnlyWithinItsReach) {
  vOpenUpTo(1);
  struct Case {
    const char* name;
    int32_t post;
    int32_t zone;
    bool struck;
  } cases[] = {
      {"the keep's post at zone 1", 1, 1, true},  {"the keep's post at zone 2", 1, 2, true},
      {"the keep's post at zone 3", 1, 3, false}, {"wall 1's post at zone 1", 5, 1, true},
      {"wall 1's post at zone 2", 5, 2, true},    {"wall 1's post at zone 3", 5, 3, false},
      {"zone 2's post at zone 2", 3, 2, true},    {"zone 2's post at zone 1", 3, 1, false},
  };
  for (const Case& k : cases) {
    const MSiegePostHandle p = manned(k.post, 500);
    const MSiegePieceHandle target = fresh(1, zone(k.zone)->pCell(0), 400, *lordB);
    EXPECT_EQ(gSiegeWindow.bInterceptWithPost(target, p), k.struck) << k.name;
    EXPECT_EQ(target->iSoldiers() < 400, k.struck) << k.name;
  }
}

// A leader's piece that loses its last soldier takes every piece of its unit off the
// field; their troops go back to the unit's sections. Another unit's piece stays.
TEST_F(SiegeActions, AFallenLeaderTakesHisUnitsPiecesOffTheField) {
  MUnit& unit = rUnit(UNIT_ARMY, *castleB, MPoint(41, 21));
  MUnit& other = rUnit(UNIT_ARMY, *castleB, MPoint(42, 21));
  const MCommanderHandle leader = unit.pLeader();
  for (int32_t s = 0; s < 3; ++s) unit.iSetSectionSoldiers(s, 0);
  vOpenUpTo(1);
  const MSiegePieceHandle head = fresh(1, zone(1)->pCell(0), 10, leader);
  head->vSetLeader();
  const int32_t sections[] = {0, 1, 2};
  const int32_t soldiers[] = {10, 250, 180};
  for (int32_t i = 0; i < 3; ++i) {
    const MSiegePieceHandle p = i == 0 ? head : fresh(i + 1, spot(i)->pPosition(), soldiers[i], leader);
    p->pSetMapUnit(unit);
    p->iSetSection(sections[i]);
  }
  const MSiegePieceHandle stranger = fresh(4, spot(5)->pPosition(), 300, other.pLeader());
  stranger->pSetMapUnit(other);
  manned(2, 900, *lordA);

  ASSERT_GE(gSiege.iPostStrikeLoss(head, post(2), false), 10);
  EXPECT_TRUE(gSiegeWindow.bInterceptWithPost(head, post(2)));
  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(piece(i)->iSoldiers(), 0) << "piece " << i;
    EXPECT_TRUE(bSamePoint(piece(i)->pPosition(), pNoPosition())) << "piece " << i;
  }
  EXPECT_EQ(unit.iSectionSoldiers(0), 0);
  EXPECT_EQ(unit.iSectionSoldiers(1), 250);
  EXPECT_EQ(unit.iSectionSoldiers(2), 180);
  EXPECT_EQ(stranger->iSoldiers(), 300);
  EXPECT_TRUE(bSamePoint(stranger->pPosition(), spot(5)->pPosition()));
}

// --- Winning over and negotiating ------------------------------------------------------------------

// Without anyone to send, or anyone to win over, the player is told so and nothing
// happens; the phase goes on.
TEST_F(SiegeActions, WinningOverOrNegotiatingNeedsSomeoneOnBothSides) {
  gSiege.vSetPlayerNotInvolved(false);
  gSiegeWindow.vClose();
  vOpenWindow();
  MCommander& retainer = rStationed(20, 2, 100);
  struct Case {
    const char* name;
    int32_t command;
    bool subverter;
    bool postCommander;
    uint16_t warning;
  } cases[] = {
      {"winning over with nobody to send", SIEGE_WIN_OVER, false, true, 28020},
      {"winning over with nobody to win", SIEGE_WIN_OVER, true, false, 28011},
      {"negotiating with nobody to send", SIEGE_NEGOTIATE, false, true, 28020},
  };
  for (const Case& k : cases) {
    const MSiegePieceHandle p = fresh(1, spot(1)->pPosition(), 300, *lordB);
    if (k.subverter) p->vSetSubverter();
    post(2)->vSetCommander(k.postCommander ? MCommanderHandle(retainer) : MCommanderHandle());
    shownTexts.clear();
    vPlayClick(gSiegeWindow, k.command);
    vPlayAnswer(true);
    vPlayClick(gSiegeWindow, SIEGE_END_PHASE);
    EXPECT_EQ(iRunPhase(ROLE_ATTACK), kNoModalResult) << k.name;
    EXPECT_TRUE(bScriptDone()) << k.name;
    EXPECT_EQ(shownTexts, std::vector<std::string>{sUtf8(sMessageOfCommander(k.warning, MCommanderHandle(*lordB)))})
        << k.name;
    EXPECT_FALSE(p->bHasActed()) << k.name;
  }
}

// The post commander to win over is picked on the map: the posts whose commanders may
// be won over are marked meanwhile; the pick answers the commander, and the marks
// go afterwards.
TEST_F(SiegeActions, ThePostCommanderToWinOverIsPickedOnTheMap) {
  gSiege.vSetPlayerNotInvolved(false);
  gSiegeWindow.vClose();
  vOpenWindow();
  MCommander& retainer = rStationed(20, 2, 100);
  manned(1, 100, *lordA);
  bool marked = false;
  vPlay([&marked] { marked = zone(1)->bIsMarked() && !keep()->bIsMarked(); });
  vPlay([this] { vQueueClickAt(pCentre(zone(1)->pPoint())); });
  gSiegeWindow.vEnableInput();
  gSiegeWindow.vSetRole(ROLE_BUSY);
  EXPECT_EQ(gSiegeWindow.bPickSubverted(), MCommanderHandle(retainer));
  gSiegeWindow.vDisableInput();
  EXPECT_TRUE(bScriptDone());
  EXPECT_TRUE(marked) << "a daimyo is not marked";
  EXPECT_FALSE(zone(1)->bIsMarked());
  EXPECT_EQ(gSiegeWindow.iRole(), ROLE_BUSY) << "the role is back";
  EXPECT_EQ(gModalDone, 0) << "the phase's own run goes on";
}

// --- Effects -------------------------------------------------------------------------------------

// Effects at the window's edges, with the window partly off the screen: nothing is
// drawn outside the window while they play, and the screen is whole again after.
TEST_F(SiegeActions, EffectsStayInsideTheWindowAndPutTheScreenBack) {
  gSiege.vSetPlayerNotInvolved(false);
  gSiegeWindow.vClose();
  vOpenWindow();
  // The window moved left, so that its left part lies off the screen and the screen
  // shows something else right of it.
  gSiegeWindow.origin = MPoint(-200, 0);
  gSiegeWindow.vRedrawAll();
  // The screen just right of the window, where an effect at its right edge would
  // spill over.
  const MRect outside(568, 0, 64, 512);
  const std::vector<uint8_t> before = vScreen();
  bool strayed = false;
  bool drawn = false;
  const std::vector<uint8_t> outsideBefore = vPixels(outside);
  sh().setIdleHook([&] {
    drawn = drawn || vScreen() != before;
    strayed = strayed || vPixels(outside) != outsideBefore;
  });
  struct Case {
    const char* name;
    std::function<void()> play;
  } cases[] = {
      {"a strike across the right edge", [] { gSiegeWindow.vStrikeEffect(MPoint(750, 200), false, kNoSound); }},
      {"a strike off the left of the screen", [] { gSiegeWindow.vStrikeEffect(MPoint(180, 200), true, kNoSound); }},
      {"the sword above the top", [] { gSiegeWindow.vSwordEffect(MPoint(740, 60)); }},
      {"a volley to the corner", [] { gSiegeWindow.vGunVolley(MPoint(500, 300), MPoint(760, 500)); }},
      {"arrows to the corner", [] { gSiegeWindow.vArrowVolley(MPoint(300, 100), MPoint(760, 500), true); }},
      {"a cannonball out of the window", [] { gSiegeWindow.vCannonballFlight(MPoint(300, 300), MPoint(800, 520)); }},
  };
  for (const Case& k : cases) {
    drawn = false;
    strayed = false;
    k.play();
    EXPECT_TRUE(drawn) << k.name;
    EXPECT_FALSE(strayed) << k.name;
    EXPECT_TRUE(vScreen() == before) << k.name << ": the screen is whole again";
  }
  sh().setIdleHook(nullptr);
}

}  // namespace
}  // namespace zmtest
