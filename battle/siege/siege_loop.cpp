// The course of a siege: its start, the defender's deployment, up to fifteen turns
// of upkeep, cannon fire, attack and interception, and its end, where the troops go
// back and the castle pays for its broken gates. Who plays each phase is decided
// here, phase by phase, so that a side handed to the computer or taken back in the
// middle of a phase has that phase finished by its new player.
#include <algorithm>

#include "battle/field/battle_manager.h"
#include "battle/siege/siege.h"
#include "battle/siege/siege_turns.h"
#include "battle/siege/siege_window.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "ui/grpmgr.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/waits.h"
#include "units/unit.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

constexpr int32_t kLastTurn = kSiegeTurnCount - 1;
constexpr int32_t kOngoingEndChance = 50;
constexpr int32_t kCannonLossChance = 1;

constexpr uint16_t kRecoveredSpeech = 28019;
constexpr uint16_t kUnderFireSpeech = 28031;
constexpr uint16_t kGunnerSpeech = 28033;
constexpr uint16_t kCannonOrder = 28034;
constexpr uint16_t kKeepFallenReport = 28038;
constexpr uint16_t kGarrisonGoneReport = 28040;
constexpr uint16_t kCannonLostSpeech = 16067;

// The phase results of the window and the computer: the attacker has won, the
// castle held, the cannon fire is over.
constexpr int32_t kPhaseAttackerWon = 0;
constexpr int32_t kPhaseCastleHeld = 1;
constexpr int32_t kPhaseCannonOver = 2;

bool bWatched() { return !gSiege.bPlayerNotInvolved(); }

// A phase that ended the siege, the attacker's win or the castle held, sets its
// outcome; true then.
bool bPhaseDecided(MSiege& siege, int32_t r) {
  if (r == kPhaseAttackerWon) {
    siege.iSetOutcome(1);
    return true;
  }
  if (r == kPhaseCastleHeld) {
    siege.iSetOutcome(0);
    return true;
  }
  return false;
}

// A report of the siege's end, for whoever watches.
void vReport(const char* text) {
  if (!bWatched()) return;
  vInfoMessage(text, kNoSound);
  vWaitButtonsUp();
}

const char* sReportText(uint16_t n) { return sMessageText(n, nullptr, nullptr, nullptr, nullptr, nullptr); }

// How a held post or piece comes back: its commander's combat weighed by his
// aptitude, and a little luck.
bool bRecovers(const MCommanderHandle& commander, int32_t aptitude) {
  const int32_t combat = commander.bIsNone() ? 50 : commander->iCombat();
  const int32_t apt = commander.bIsNone() ? 0 : aptitude;
  const int32_t c = combat * (apt + 1) / 5 + iRandomBelow(10);
  return bChance(static_cast<uint32_t>(std::max(c, 0)));
}

int32_t iPieceAptitude(const MSiegePieceHandle& piece) {
  const MCommanderHandle c = piece->pCommander();
  return piece->bHasGuns() ? c->iGunAptitude() : c->iFootAptitude();
}

// The unit whose cannon the commander fires: his first unit with cannon among the
// pieces that still have soldiers.
MUnitHandle pCannonUnit(const MCommanderHandle& commander) {
  for (int32_t i = 0; i < gSiege.pieces.iCount(); ++i) {
    const MSiegePieceHandle piece = gSiege.pieces.pAt(i);
    const MUnitHandle unit = piece->pMapUnit();
    if (piece->iSoldiers() > 0 && unit->bHasCannon() && unit->pLeader() == commander) return unit;
  }
  return MUnitHandle();
}

// Runs one phase until it ends without a side changing hands: the person plays it
// while his side is his, the computer otherwise; a change in the middle runs the
// phase again, no longer for the first time. Answers the last run's result.
template <class Person, class Computer>
int32_t iRunPhase(bool personSide, bool defenderSide, Person person, Computer computer) {
  bool first = true;
  for (;;) {
    gSiege.vClearRepeatPhase();
    const bool byComputer = defenderSide ? gSiege.bDefenderByComputer() : gSiege.bAttackerByComputer();
    const int32_t r = personSide && !byComputer ? person(first) : computer(first);
    if (r == kPhaseAttackerWon || r == kPhaseCastleHeld || !gSiege.bRepeatPhase()) return r;
    first = false;
  }
}

}  // namespace

// --- Start and end -------------------------------------------------------------------------------

bool MSiege::bRunSiege(const MHouseHandle& house, const MCastleHandle& besieged) {
  attackerHouse = house;
  outcome = 0;
  castle = besieged;
  keep = keeps.pAt(0);
  turn = 0;
  actingCommander = MCommanderHandle();

  const int32_t defence = castle->iDefence() / 4 + 50;
  keep->iSetDefence(defence);
  for (int32_t i = 0; i < zones.iCount(); ++i) {
    const MSiegeGateHandle gate = zones.pAt(i)->pGate();
    if (gate.bIsNone()) continue;
    gate->iSetDefence(defence);
    gate->vClearBroken();
  }
  vMarkAbsentWalls();
  garrisonSoldiers = castle->iSoldiers();
  castleGuns = castle->iGuns();
  playerNotInvolved = house->bIsPlayer() || castle->bOwnerIsPlayer() || gGameState.bShowSieges() ? 0 : 1;

  if (garrisonSoldiers != 0) {
    vTurnLoop(house, besieged);
    vWrapUp();
  } else {
    char text[256] = {};
    iFormatText(text, SJ("%sには籠城兵がいません"), castle->sDisplayName());
    vInfoMessage(text, kNoSound);
    outcome = 1;
    // Nothing was fought and the castle keeps its defence, but the pieces took
    // their men from units and from the relief castle: they go back all the same,
    // or the relief castle's soldiers would stay in pieces that the next siege
    // reuses.
    for (int32_t i = 0; i < pieces.iCount(); ++i) pieces.pAt(i)->vReturnTroops();
  }
  gMapWindow.vRedrawWhole();
  return outcome != 0;
}

void MSiege::vWrapUp() {
  for (int32_t i = 0; i < pieces.iCount(); ++i) pieces.pAt(i)->vReturnTroops();
  for (int32_t i = 0; i < posts.iCount(); ++i) {
    const MSiegePostHandle post = posts.pAt(i);
    const int32_t soldiers = post->iSoldiers();
    if (soldiers <= 0) continue;
    castle->iAddSoldiers(soldiers);
    if (post->bHasGuns()) castle->iAddGuns(soldiers);
  }
  int32_t broken = 0;
  for (int32_t i = 0; i < zones.iCount(); ++i) {
    const MSiegeGateHandle gate = zones.pAt(i)->pGate();
    if (gate.bIsNone()) break;
    if (gate->bIsBroken()) ++broken;
  }
  castle->iSubDefence((2 * broken + 15) * castle->iDefence() / 100);
}

void MSiegePiece::vReturnTroops() {
  if (bIsNone()) return;
  if (soldiers == 0) vClearHeld();
  if (!mapUnit.bIsNone()) {
    mapUnit->iSetSectionSoldiers(section, soldiers);
    const MCastleHandle home = mapUnit->pHomeCastle();
    home->iAddWounded(wounded);
    if (bHasGuns()) home->iAddGuns(wounded);
    if (bIsHeld()) {
      mapUnit->bSetSectionSpent(section);
    } else {
      mapUnit->bClearSectionSpent(section);
    }
  } else if (!castle.bIsNone() || !commander.bIsNone()) {
    // Relief troops count toward what the battle reports of the relief; those of a
    // commander without a unit only go home.
    const bool relief = !castle.bIsNone();
    const MCastleHandle home = relief ? castle : commander->pCastle();
    home->iAddSoldiers(soldiers);
    home->iAddWounded(wounded);
    if (bHasGuns()) home->iAddGuns(soldiers + wounded);
    if (relief) {
      gBattleManager.vAddReturnedTroops(soldiers);
      gBattleManager.vAddReturnedTroops(wounded);
    }
  }
  vReset();
}

// --- The turn loop -------------------------------------------------------------------------------

void MSiege::vTurnLoop(const MHouseHandle& house, const MCastleHandle& besieged) {
  MSiegeWindow& window = gSiegeWindow;
  const bool attackerIsPlayer = house->bIsPlayer();
  const bool defenderIsPlayer = besieged->bOwnerIsPlayer();
  gGrpMgr.iFlushCache();
  window.vResetBattle();
  if (bPlayerNotInvolved()) window.vDrawProgressPanel();
  window.vLayout();
  window.vOpen();

  // Every deployment result but 0 means the garrison stands.
  bool first = true;
  for (;;) {
    vClearRepeatPhase();
    const int32_t r =
        defenderIsPlayer && !bDefenderByComputer() ? window.iHumanDeployment(first) : iComputerDeployment(window);
    if (r == kPhaseAttackerWon) {
      outcome = 1;
      break;
    }
    if (!bRepeatPhase()) break;
    first = false;
  }

  if (outcome == 0) {
    for (turn = 0; turn < kSiegeTurnCount; ++turn) {
      vTurnStart();
      if (bTurnEndTest()) break;
      vRecoveryRolls();
      window.vRedrawAll();
      if (bCannonPhase(attackerIsPlayer)) break;
      const int32_t attack = iRunPhase(
          attackerIsPlayer, false, [&window](bool f) { return window.iHumanAttack(f); },
          [&window](bool f) { return iComputerAttack(window, f); });
      if (bPhaseDecided(*this, attack)) break;
      if (turn == kLastTurn) break;
      const int32_t intercept = iRunPhase(
          defenderIsPlayer, true, [&window](bool f) { return window.iHumanIntercept(f); },
          [&window](bool f) { return iComputerIntercept(window, f); });
      if (bPhaseDecided(*this, intercept)) break;
    }
  }
  window.vClose();
  gGrpMgr.iFlushCache();
}

void MSiege::vTurnStart() {
  for (int32_t i = 0; i < pieces.iCount(); ++i) pieces.pAt(i)->vClearActed();
  for (int32_t i = 0; i < posts.iCount(); ++i) {
    const MSiegePostHandle post = posts.pAt(i);
    post->vClearSpent();
    post->iSetActionsLeft(std::min(iPostAptitude(post), MSiegePost::kActionCap));
  }
}

bool MSiege::bTurnEndTest() {
  if (keep->bHasOngoingDamage()) {
    if (bChance(kOngoingEndChance)) {
      keep->vClearOngoingDamage();
    } else {
      vKeepDamage();
    }
  }
  vWallsOngoingDamage();
  for (int32_t i = 0; i < gates.iCount(); ++i) {
    const MSiegeGateHandle gate = gates.pAt(i);
    if (!gate->bHasOngoingDamage()) continue;
    if (bChance(kOngoingEndChance)) {
      gate->vClearOngoingDamage();
      continue;
    }
    gate->iLowerDefence(20 + iRandomBelow(40));
    if (gate->iDefence() == 0) vBreakGate(gate);
  }
  if (keep->iDefence() == 0) {
    outcome = 1;
    vReport(sReportText(kKeepFallenReport));
    return true;
  }
  if (iGarrisonCount() == 0) {
    outcome = 1;
    vReport(sReportText(kGarrisonGoneReport));
    return true;
  }
  if (iAttackerSoldiers() == 0) {
    outcome = 0;
    vReport(SJ("攻撃側は全滅しました"));
    return true;
  }
  return false;
}

void MSiege::vWallsOngoingDamage() {
  for (int32_t i = 0; i < walls.iCount(); ++i) {
    const MSiegeWallHandle wall = walls.pAt(i);
    if (wall->bIsAbsent() || !wall->bHasOngoingDamage()) continue;
    if (bChance(kOngoingEndChance)) {
      wall->vClearOngoingDamage();
    } else {
      vWallDamage(wall);
    }
  }
}

void MSiege::vRecoveryRolls() {
  for (int32_t i = 0; i < posts.iCount(); ++i) {
    const MSiegePostHandle post = posts.pAt(i);
    if (!post->bIsHeld()) continue;
    const MCommanderHandle c = post->pCommander();
    if (!bRecovers(c, iPostAptitude(post))) continue;
    post->vClearHeld();
    vSpeech(c, sMessageOfCommander(kRecoveredSpeech, c), kDefendingSide);
  }
  for (int32_t i = 0; i < pieces.iCount(); ++i) {
    const MSiegePieceHandle piece = pieces.pAt(i);
    if (!piece->bIsHeld()) continue;
    const MCommanderHandle c = piece->pCommander();
    if (!bRecovers(c, iPieceAptitude(piece))) continue;
    piece->vClearHeld();
    vSpeech(c, sMessageOfCommander(kRecoveredSpeech, c), kAttackingSide);
  }
}

int32_t MSiege::iCannonCommanders(MCommanderList& list) const {
  int32_t n = 0;
  list.pSetAt(0, MCommanderHandle());
  for (int32_t i = 0; i < pieces.iCount(); ++i) {
    const MSiegePieceHandle piece = pieces.pAt(i);
    const MUnitHandle unit = piece->pMapUnit();
    if (piece->iSoldiers() <= 0 || !unit->bHasCannon()) continue;
    const MCommanderHandle leader = unit->pLeader();
    if (leader.bIsNone()) continue;
    bool listed = false;
    for (int32_t j = 0; j < n && !listed; ++j) listed = list.pAt(j) == leader;
    if (listed) continue;
    list.pSetAt(n, leader);
    ++n;
  }
  return n;
}

bool MSiege::bCannonPhase(bool attackerIsPlayer) {
  MCommanderList gunners(kSiegePieceCount);
  // The list keeps what its capacity holds of the count the fill gives.
  const int32_t found = iCannonCommanders(gunners);
  const int32_t n = std::min(found, gunners.iCount());
  MSiegeWindow& window = gSiegeWindow;
  for (int32_t i = 0; i < n; ++i) {
    const MCommanderHandle gunner = gunners.pAt(i);
    vClearRepeatPhase();
    actingCommander = gunner;
    vSpeech(gunner, sMessageOfCommander(kGunnerSpeech, gunner), kAttackingSide);
    bool byComputer = !attackerIsPlayer || bAttackerByComputer();
    int32_t r = 0;
    if (!byComputer) {
      if (bWatched()) {
        vInfoMessage(sReportText(kCannonOrder), kNoSound);
        vWaitButtonsUp();
      }
      r = window.iHumanCannon();
      // Handed to the computer during the shot: it fires this commander's shot.
      byComputer = bRepeatPhase();
    }
    if (byComputer) r = iComputerCannon(window);
    if (r == kPhaseCannonOver) return false;
    if (bPhaseDecided(*this, r)) return true;
    if (bChance(kCannonLossChance)) {
      vSpeech(gunner, sMessageOfCommander(kCannonLostSpeech, gunner), kAttackingSide);
      pCannonUnit(gunner)->bClearCannon();
    }
  }
  return false;
}

// --- Ongoing damage ------------------------------------------------------------------------------

void MSiege::vKeepDamageSpeech() const {
  const MCommanderHandle c = keep->pPost()->pCommander();
  vSpeech(c, sMessageOfCommander(kUnderFireSpeech, c), kDefendingSide);
}

void MSiege::vKeepDamage() {
  const MSiegeKeepHandle k = keeps.pAt(0);
  k->iLowerDefence(20 + iRandomBelow(40));
  const MSiegePostHandle post = k->pPost();
  post->iLoseSoldiers(100 + iRandomBelow(100));
  if (post->iSoldiers() > 0) {
    vKeepDamageSpeech();
  } else {
    post->vEmpty(false);
  }
}

void MSiege::vGateDamage(const MSiegeGateHandle& gate) {
  if (gate.bIsNone()) return;
  gate->iLowerDefence(20 + iRandomBelow(40));
  if (gate->iDefence() == 0) vBreakGate(gate);
}

void MSiege::vWallDamage(const MSiegeWallHandle& wall) {
  if (wall.bIsNone()) return;
  const int32_t a = 100 + iRandomBelow(100);
  const MSiegePostHandle post = wall->pPost();
  if (post->bIsUnusable()) {
    const MPoint at = wall->pPosition();
    const MSiegePieceHandle piece = pPieceAt(at.x, at.y);
    if (piece.bIsNone()) return;
    if (piece->iLoseSoldiers(a) > 0) {
      const MCommanderHandle c = piece->pCommander();
      vSpeech(c, sMessageOfCommander(kUnderFireSpeech, c), kDefendingSide);
    } else {
      wall->vClearOngoingDamage();
    }
    return;
  }
  if (post->iLoseSoldiers(a) > 0) {
    const MCommanderHandle c = post->pCommander();
    vSpeech(c, sMessageOfCommander(kUnderFireSpeech, c), kDefendingSide);
    return;
  }
  wall->vClearOngoingDamage();
  post->vEmpty(false);
}

// --- The siege menu ------------------------------------------------------------------------------

void MSiege::vTakeBackSides() {
  vClearAttackerByComputer();
  vClearDefenderByComputer();
}
