// The sides' turns: a person's phase handed to the computer midway, the deployment's
// marks, and the computer's own choices: where its cannon aims, how often it offers
// terms, the piece shut in behind a gate, the keep assault it only starts when it
// can finish it, room made in a full zone, the tunnellers' estimate, and a garrison
// that strikes while its posts have actions left.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/field/battle_manager.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/desktop.h"
#include "platform/util.h"
#include "tests/battle/siege/siege_actions_fixture.h"
#include "world/game_state.h"

namespace zmtest {
namespace {

class SiegeTurns : public SiegeActionTest {
 protected:
  // A player watches: the full window with its buttons.
  void vWatch() {
    gSiege.vSetPlayerNotInvolved(false);
    gSiegeWindow.vClose();
    vOpenWindow();
  }
  // The player answers the question box on top, whichever it is.
  void vAnswerTop(bool yes) {
    vPlay([this, yes] {
      auto* dialog = dynamic_cast<MMessageBox*>(gDesktop.pTop());
      ASSERT_NE(dialog, nullptr);
      vQueueClickAt(pControlCentre(*dialog, yes ? WINDOW_COMMAND_OK : WINDOW_COMMAND_CANCEL));
    });
  }
  // A seed of the platform's generator whose first percent draw passes (or fails)
  // a chance of p.
  static uint32_t iSeedWhereChance(uint32_t p, bool passes) {
    for (uint32_t seed = 1;; ++seed) {
      gRandomSeed = seed;
      if (bChance(p) == passes) return seed;
    }
  }
};

// --- The person's phases -------------------------------------------------------------------------

// Handing the side to the computer in the middle of a person's phase ends the phase
// with the repeat flag raised, for the turn loop to let the computer finish it; a
// side taken back from the computer meanwhile leaves no flag behind.
TEST_F(SiegeTurns, APhaseHandedToTheComputerMidwayAsksToBeRunAgain) {
  vWatch();
  manned(2, 100);
  struct Case {
    const char* name;
    std::function<int32_t()> phase;
    bool defender;
    bool handOver;  // else: the side is taken back from the computer, the phase ended
    int32_t end;    // the button that ends the phase when nothing is handed over
  } cases[] = {
      {"deployment", [] { return gSiegeWindow.iHumanDeployment(false); }, true, true, 0},
      {"cannon fire", [] { return gSiegeWindow.iHumanCannon(); }, false, true, 0},
      {"attack", [] { return gSiegeWindow.iHumanAttack(false); }, false, true, 0},
      {"interception", [] { return gSiegeWindow.iHumanIntercept(false); }, true, true, 0},
      {"attack, taken back", [] { return gSiegeWindow.iHumanAttack(false); }, false, false, SIEGE_END_PHASE},
      {"deployment, taken back", [] { return gSiegeWindow.iHumanDeployment(false); }, true, false,
       SIEGE_END_DEPLOYMENT},
  };
  for (const Case& k : cases) {
    gSiege.vClearAttackerByComputer();
    gSiege.vClearDefenderByComputer();
    gSiege.vClearRepeatPhase();
    if (k.handOver) {
      vPlayClick(gSiegeWindow, SIEGE_DELEGATE);
      vPlayAnswer(true);
    } else {
      // The siege menu's command takes the side back while the phase runs.
      vPlay([&k] {
        if (k.defender) {
          gSiege.vClearDefenderByComputer();
        } else {
          gSiege.vClearAttackerByComputer();
        }
      });
      vPlayClick(gSiegeWindow, k.end);
    }
    const int32_t result = k.phase();
    EXPECT_TRUE(bScriptDone()) << k.name;
    EXPECT_EQ(gSiege.bRepeatPhase(), k.handOver) << k.name;
    EXPECT_EQ(k.defender ? gSiege.bDefenderByComputer() : gSiege.bAttackerByComputer(), k.handOver) << k.name;
    if (k.handOver) {
      EXPECT_EQ(result, kSiegeGoesOn) << k.name;
    }
    EXPECT_FALSE(gSiegeWindow.bInputEnabled()) << k.name;
  }
}

// The deployment marks the keep, zones and wall sections whose post is empty while
// the player places the garrison, and clears every mark when it ends.
TEST_F(SiegeTurns, TheDeploymentMarksTheEmptyPostsWhileItRuns) {
  vWatch();
  manned(3, 100);  // zone 2's post
  bool keepMarked = false;
  bool mannedMarked = true;
  vPlay([&] {
    keepMarked = keep()->bIsMarked() && zone(1)->bIsMarked() && wall(1)->bIsMarked();
    mannedMarked = zone(2)->bIsMarked();
  });
  vPlayClick(gSiegeWindow, SIEGE_END_DEPLOYMENT);
  EXPECT_EQ(gSiegeWindow.iHumanDeployment(true), kSiegeGoesOn);
  EXPECT_TRUE(bScriptDone());
  EXPECT_TRUE(keepMarked);
  EXPECT_FALSE(mannedMarked);
  EXPECT_FALSE(keep()->bIsMarked());
  for (int32_t z = 1; z <= 3; ++z) EXPECT_FALSE(zone(z)->bIsMarked()) << z;
  for (int32_t w = 1; w <= 6; ++w) EXPECT_FALSE(wall(w)->bIsMarked()) << w;
}

// --- The computer's cannon -----------------------------------------------------------------------

// The keep when its hit test or one chance in ten passes; else the strongest manned
// wall section that no broken gate lies inside; else the frontier zone's inner gate.
TEST_F(SiegeTurns, TheComputersCannonAimsByItsRules) {
  // His aim: combat 110 and ten for each step of gun aptitude.
  MCommander& gunner = rFighter(30, 110, 1, 1);
  gSiege.vSetActingCommander(gunner);
  fresh(1, spot(1)->pPosition(), 300, gunner);
  struct Case {
    const char* name;
    int32_t gun;         // the gunner's gun aptitude
    int32_t openFrom;    // gates of zones openFrom..3 broken
    bool innerBroken;    // gate 1 broken as well
    bool walls;          // wall sections manned
    bool tenPercent;     // the chance of one in ten comes up
    const char* target;  // "keep", "wall 5", "gate 2"
    bool keepHit;        // the shot at the keep hits it
  } cases[] = {
      {"the keep in reach", 6, 1, true, true, false, "keep", true},
      {"the keep out of reach, by the chance of one in ten", 1, 3, false, true, true, "keep", false},
      {"the strongest wall not behind a broken gate", 1, 3, true, true, false, "wall 5", false},
      {"no manned wall: the gate inside the frontier", 1, 3, false, false, false, "gate 2", false},
  };
  for (const Case& k : cases) {
    gunner.iSetGunAptitude(k.gun);
    for (int32_t g = 1; g <= 3; ++g) {
      gate(g)->vClearBroken();
      gate(g)->iSetDefence(400);
    }
    vOpenUpTo(k.openFrom);
    if (k.innerBroken) gate(1)->iBreak();
    keep()->iSetDefence(400);
    manned(1, 800);
    for (int32_t p = 5; p <= 10; ++p) post(p)->vEmpty(false);
    if (k.walls) {
      manned(7, 900);  // wall 3, zone 2: inside it zone 1's gate is broken
      manned(9, 500);  // wall 5, zone 3
      manned(5, 300);  // wall 1, zone 1
    }
    gRandomSeed = iSeedWhereChance(10, k.tenPercent);
    iComputerCannon(gSiegeWindow);
    // A shot at the keep that misses lands beside it, in zone 1.
    const bool wallHit = post(9)->iSoldiers() < 500 && k.walls;
    const bool gateHit = !gate(2)->bIsBroken() && gate(2)->iDefence() < 400;
    EXPECT_EQ(std::string(wallHit ? "wall 5" : gateHit ? "gate 2" : "keep"), k.target) << k.name;
    EXPECT_EQ(keep()->iDefence() < 400, k.keepHit) << k.name;
    if (k.walls) {
      EXPECT_EQ(post(7)->iSoldiers(), 900) << k.name << ": passed over";
    }
  }
}

// The player's shot: a click on a standing gate fires at it and ends the shot with
// the end test; a click on nothing fires nothing and the fire goes on.
TEST_F(SiegeTurns, APlayersShotGoesWhereHeClicks) {
  vWatch();
  MCommander& gunner = rFighter(30, 110, 1, 6);
  gSiege.vSetActingCommander(gunner);
  fresh(1, spot(1)->pPosition(), 300, gunner);
  manned(1, 500);
  vOpenUpTo(3);
  gate(2)->iSetDefence(400);
  // Gate 2 lies right behind the frontier: a sure hit.
  ASSERT_TRUE(gSiege.bCannonHitsGate(gate(2)));
  bool marked = false;
  vPlay([&marked] { marked = keep()->bIsTarget() && gate(2)->bIsTarget() && !gate(3)->bIsTarget(); });
  vPlay([this] { vQueueClickAt(pOnScreen(MPoint(600, 300))); });
  vPlay([this] { vQueueClickAt(pCentre(gate(2)->pPosition())); });
  EXPECT_EQ(gSiegeWindow.iHumanCannon(), kSiegeGoesOn);
  EXPECT_TRUE(bScriptDone());
  EXPECT_TRUE(marked) << "the targets are marked while he aims";
  EXPECT_LT(gate(2)->iDefence(), 400);
  EXPECT_FALSE(keep()->bIsTarget()) << "the marks go with the shot";
  EXPECT_FALSE(gate(2)->bIsTarget());
}

// --- The computer's attack -----------------------------------------------------------------------

// A castle that would refuse is offered terms only when the turn's draw of 3 in 100
// comes up, and at most one offer is made in a phase however many may make one.
TEST_F(SiegeTurns, TheComputerOffersTermsAtMostOnceAPhase) {
  houseA->bUnmarkPlayer();
  houseB->bUnmarkPlayer();
  MCommander& first = rFighter(30, 50, 3, 1);
  MCommander& second = rFighter(31, 50, 3, 1);
  // A garrison with all its actions: the castle would refuse.
  MCommander& keeper = rFighter(40, 50, 6, 1);
  manned(1, 900, keeper);
  post(1)->iSetActionsLeft(6);
  const auto negotiator = [this](int32_t n, MCommander& c) {
    const MSiegePieceHandle p = fresh(n, spot(n)->pPosition(), 200, c);
    p->vSetLeader();
    p->vSetNegotiator();
    return p;
  };
  int32_t firstTried = 0;
  int32_t secondTried = 0;
  for (int32_t month = 1; month <= 400; ++month) {
    gGameState.iSetRandomCounter(month);
    const MSiegePieceHandle a = negotiator(1, first);
    const MSiegePieceHandle b = negotiator(2, second);
    ASSERT_FALSE(gSiege.bCastleAcceptsSurrender(first));
    ASSERT_FALSE(gSiege.bCastleAcceptsSurrender(second));
    EXPECT_EQ(iComputerNegotiate(gSiegeWindow), kSiegeGoesOn);
    const bool triedA = !a->bCanNegotiate();
    const bool triedB = !b->bCanNegotiate();
    EXPECT_EQ(triedA, !gSiege.bTurnPercent(97, first.iNumber(), 1)) << "month " << month;
    EXPECT_FALSE(triedA && triedB) << "month " << month << ": one offer a phase";
    EXPECT_EQ(triedA, a->bHasActed()) << "month " << month;
    firstTried += triedA ? 1 : 0;
    secondTried += triedB ? 1 : 0;
  }
  EXPECT_GT(firstTried, 0);
  EXPECT_GT(secondTried, 0) << "the second tries when the first passes";
  EXPECT_LT(firstTried, 40);
  EXPECT_FALSE(gBattleManager.bIsSurrendered());
}

// A negotiator whose unit's first section had nobody leads his unit from a piece of
// another section: that piece, the one carrying his offer, is the one marked once he
// has made it, so that he does not offer again in the next phase.
TEST_F(SiegeTurns, TheNegotiatorsOwnPieceIsMarkedAfterHisOffer) {
  // The castle would listen, and its lord, a player, says no.
  houseA->bMarkPlayer();
  houseB->bUnmarkPlayer();
  houseB->iSetRelation(*houseA, 15);
  MCommander& envoy = rFighter(30, 50, 3, 1);
  MUnit& unit = rUnit(UNIT_ARMY, *castleB, MPoint(41, 21));
  const MSiegePieceHandle p = fresh(1, spot(1)->pPosition(), 200, envoy);
  p->pSetMapUnit(unit);
  p->iSetSection(1);
  p->vSetLeader();
  p->vSetNegotiator();
  ASSERT_TRUE(gSiege.pPieceOfCommander(envoy).bIsNone()) << "no piece of section 0";
  ASSERT_TRUE(gSiege.bCastleAcceptsSurrender(envoy));
  vAnswerTop(false);
  EXPECT_EQ(iComputerNegotiate(gSiegeWindow), kSiegeGoesOn);
  EXPECT_TRUE(bScriptDone()) << "the lord was asked";
  EXPECT_FALSE(gBattleManager.bIsSurrendered());
  EXPECT_FALSE(p->bCanNegotiate());
  EXPECT_TRUE(p->bHasActed());
  // In the next phase he has nothing more to offer.
  p->vClearActed();
  EXPECT_EQ(iComputerNegotiate(gSiegeWindow), kSiegeGoesOn);
  EXPECT_EQ(gModalTestControl.limitHits, 0) << "nobody was asked again";
}

// Pieces shut in behind a standing gate open it from inside, whole, before any other
// step of the attack: the first of them (fewest soldiers first) does it from the
// corner cell where it stands, its zone being full, and loses nobody.
TEST_F(SiegeTurns, APieceShutInOpensItsGateFromInsideFirst) {
  houseA->bUnmarkPlayer();
  vOpenUpTo(2);
  manned(1, 900);
  keep()->iSetDefence(1000);
  fresh(1, zone(1)->pCell(0), 300, *lordB);
  const MSiegePieceHandle smaller = fresh(2, zone(1)->pCell(1), 200, *lordB);
  EXPECT_EQ(iComputerAttack(gSiegeWindow, true), kSiegeGoesOn);
  EXPECT_TRUE(gate(1)->bIsBroken());
  EXPECT_EQ(gate(1)->iDefence(), 0);
  EXPECT_TRUE(smaller->bHasActed());
  EXPECT_EQ(smaller->iSoldiers(), 200) << "opening from inside costs nothing";
  EXPECT_TRUE(bSamePoint(smaller->pPosition(), zone(1)->pCell(1)));
}

// The keep assault starts only when the strikes it foresees take the keep's whole
// defence this phase, and then takes the keep.
TEST_F(SiegeTurns, TheKeepAssaultRunsOnlyWhenItCanTakeTheKeep) {
  vOpenUpTo(1);
  manned(1, 200);
  MCommander& c = rFighter(30, 80, 4, 4);
  struct Case {
    const char* name;
    int32_t defence;
    bool taken;
  } cases[] = {
      {"within reach", 15, true},
      {"out of reach", 1000, false},
  };
  for (const Case& k : cases) {
    for (int32_t n = 1; n <= 3; ++n) fresh(n, spot(n)->pPosition(), 600, c);
    manned(1, 200);
    keep()->iSetDefence(k.defence);
    EXPECT_EQ(iComputerAttackKeep(gSiegeWindow), k.taken ? 1 : 0) << k.name;
    EXPECT_EQ(keep()->iDefence() == 0, k.taken) << k.name;
    if (!k.taken) {
      EXPECT_EQ(keep()->iDefence(), k.defence) << k.name << ": nobody went in";
      for (int32_t n = 1; n <= 3; ++n) EXPECT_FALSE(piece(n)->bHasActed()) << k.name;
    }
  }
}

// The tunnellers' strikes are summed as the gate attack will count them: through the
// tunnel, with the sword's tenths for a swordmaster, for as many tunnellers as the
// zone has corner cells.
TEST_F(SiegeTurns, TheTunnelEstimateCountsTheStrikesToCome) {
  MCommander& digger = rFighter(30, 60, 3, 1);
  digger.bSetTunnelSkill();
  MCommander& master = rFighter(31, 60, 3, 1);
  master.bSetTunnelSkill();
  master.iSetProfession(PROFESSION_SWORDMASTER);
  world->treasure(43, TreasureFields{.name = "剣", .holder = &master});
  const MSiegePieceHandle a = fresh(1, spot(1)->pPosition(), 300, digger);
  const MSiegePieceHandle b = fresh(2, spot(2)->pPosition(), 200, master);
  fresh(3, spot(3)->pPosition(), 100, digger);  // a third: zone 3 has two cells
  const int32_t sum = gSiege.iGateStrike(a, false) + gSiege.iGateStrike(b, true);
  for (const int32_t defence : {sum, sum + 1}) {
    gate(2)->iSetDefence(defence);
    EXPECT_EQ(bComputerTunnelWorthwhile(zone(3), gate(2)), defence == sum) << defence;
  }
}

// Room in a full zone: a piece that has not acted is sent out to the open ground;
// pieces that acted stay, and a zone shut off from the outside sends nobody.
TEST_F(SiegeTurns, AFullZoneMakesRoomWithAPieceThatHasNotActed) {
  struct Case {
    const char* name;
    bool acted;
    bool open;
    int32_t room;
  } cases[] = {
      {"one may go out", false, true, 1},
      {"all have acted", true, true, 0},
      {"shut off", false, false, 0},
  };
  for (const Case& k : cases) {
    for (int32_t g = 1; g <= 3; ++g) gate(g)->vClearBroken();
    if (k.open) vOpenUpTo(1);
    const MSiegePieceHandle a = fresh(1, zone(1)->pCell(0), 100, *lordB);
    const MSiegePieceHandle b = fresh(2, zone(1)->pCell(1), 100, *lordB);
    if (k.acted) {
      a->vSetActed();
      b->vSetActed();
    }
    const MSiegePieceHandle newcomer = fresh(3, spot(5)->pPosition(), 100, *lordB);
    EXPECT_EQ(iComputerMakeRoom(gSiegeWindow, zone(1), newcomer), k.room) << k.name;
    EXPECT_EQ(bSamePoint(a->pPosition(), spot(1)->pPosition()), k.room == 1) << k.name << ": the first went out";
    EXPECT_TRUE(bSamePoint(b->pPosition(), zone(1)->pCell(1))) << k.name;
  }
}

// --- The computer's interception -----------------------------------------------------------------

// With no post that can strike the phase returns at once; a post strikes as long as
// it has actions, each blow spending one.
TEST_F(SiegeTurns, AGarrisonStrikesWhileItsPostsHaveActions) {
  vOpenUpTo(1);
  MCommander& guard = rFighter(40, 80, 2, 1);
  const MSiegePieceHandle target = fresh(1, zone(1)->pCell(0), 900, *lordB);

  manned(1, 500, guard)->vSetSpent();
  EXPECT_EQ(iComputerIntercept(gSiegeWindow, true), kSiegeGoesOn);
  EXPECT_EQ(target->iSoldiers(), 900) << "nobody could strike";

  const MSiegePostHandle p = manned(1, 500, guard);
  ASSERT_EQ(p->iActionsLeft(), 2);
  int32_t expected = 900;
  // What each of the two blows will cost: the post's draws move with its actions.
  for (int32_t left = 2; left >= 1; --left) {
    p->iSetActionsLeft(left);
    expected -= gSiege.iPostStrikeLoss(target, p, true);
  }
  p->iSetActionsLeft(2);
  target->iSetSoldiers(900);
  EXPECT_EQ(iComputerIntercept(gSiegeWindow, true), kSiegeGoesOn);
  EXPECT_TRUE(p->bIsSpent());
  EXPECT_EQ(p->iActionsLeft(), 0);
  EXPECT_EQ(target->iSoldiers(), expected) << "two blows";
}

}  // namespace
}  // namespace zmtest
