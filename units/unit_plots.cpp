// The plots of spies and ninjas against persons and castles, run by the plot
// executors for the player and directly by the agents' missions on arrival.
// Random draws are the month's stable draws seeded by the agent's and the target's
// numbers, so that asking again in one month gives the same answer.
#include <algorithm>

#include "battle/field/battle_manager.h"
#include "map/hex_map.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "people/house.h"
#include "people/house_list.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "ui/message_box.h"
#include "ui/buttons.h"
#include "ui/message.h"
#include "ui/month_random.h"
#include "world/game_state.h"
#include "world/handle_list.h"
#include "world/world.h"
#include "units/unit.h"
#include "units/unit_commands.h"
#include "units/unit_messages.h"
#include "windows/commander_list_window.h"
#include "windows/house_list_window.h"

namespace {


bool bPlayerUnit(const MUnit& unit) { return unit.bHouseIsPlayer(); }
bool bPlayerPerson(const MCommanderHandle& p) { return bInUse(p) && p->bHouseIsPlayerControlled(); }

// Draws of one plot: each draw has its own salt so that the draws differ.
int32_t iDraw(int32_t n, const MCommanderHandle& a, const MCommanderHandle& t, int32_t salt) {
  // The factor 4 leaves room for salts 0 to 3: agent 5 with salt 3 gives 23, agent 6 with salt 0
  // gives 24. A salt of 4 would repeat the next agent's draw. Salt 0 decides the plots, 1 the
  // loyalty fall, 2 and 3 the escape.
  return iGameRandom(n, a->iNumber() * 4 + salt, t->iNumber());
}

// The map shows the agent's unit before he speaks to the other (unless the player is
// giving it a command right now).
void vAgentSpeaks(MUnit& unit, uint16_t n, MMessageCommander other, MMessageCastle castle = {}) {
  // Agents of other houses plot without a word, so callers need no player test of their own before
  // this call.
  if (!bPlayerUnit(unit)) return;
  if (!unit.bCommandInProgress()) vShowUnitOnMap(unit);
  vUnitSpeak(unit.pLeader(), n, other, castle);
}

// The common gate of the plot executors: a leader who has already acted cannot plot again, and
// only spies and ninjas can plot at all.
bool bMayPlot(const MUnit& unit) {
  return unit.bIsValid() && !unit.bLeaderHasActed() && unit.bIsSpyOrNinja();
}

// The loyalty a failed plot still costs the target.
int32_t iLoyaltyFall(const MCommanderHandle& agent, const MCommanderHandle& target, const MCommanderHandle& towards) {
  // The further the target stands from the person he is drawn towards, the more he loses. With a
  // draw of 2 and a distance of 6 the fall is 2 + 4 = 6; a distance of 12 already gives 7 before
  // the draw, so the clamp holds it there.
  const int32_t f = iDraw(3, agent, target, 1) + (target->iAffinityDistance(towards) + 2) / 2;
  return std::clamp(f, 1, 7);
}

}  // namespace

// Settles what happens to an agent whose plot was noticed. His draw is set against the target's:
// at least equal, he slips away; at least half, he is sent home; below that he must fight. With 60
// for the target, 60 or more is a clean escape, 30 to 59 sends him home, and less than 30 means
// battle. After false the plots end at once and do not mark the agent as having acted.
bool bAgentEscapes(const MCommanderHandle& agent, const MCommanderHandle& target, int32_t) {
  if (!bInUse(agent) || !bInUse(target)) return false;
  const MUnitHandle unit = agent->pUnit();
  if (!bInUse(unit)) return false;
  int32_t a = iDraw(agent->iIntelligence() + agent->iCombat(), agent, target, 2);
  // Doubling comes after the draw, so a ninja's result can pass the sum of his intelligence and
  // combat.
  if (agent->bIsNinja()) a *= 2;
  // Duty weighs most here. Loyalty 80, intelligence 70 and duty 10 give the draw a bound of 16 +
  // 35 + 20 = 71.
  const int32_t t = iDraw(target->iLoyalty() / 5 + target->iIntelligence() / 2 + 2 * target->iDuty(), agent, target, 3);
  // This treasure makes the escape certain, and the return stands before the target's line, so the
  // player sees no challenge.
  if (agent->bOwnsCavalryTreasure()) return true;
  const bool player = bPlayerUnit(*unit);
  if (player) vUnitSpeak(target, 21013, agent);
  if (a >= t) return true;
  if (a >= t / 2) {
    if (player) vUnitSpeak(agent, 21014, target);
    unit->vSendHome();
    return true;
  }
  if (player) vUnitInform(21067, agent, target);
  if (bPlayerPerson(target)) vUnitInform(21068, agent, target);
  const MUnitHandle defender = target->pUnit();
  // A target with a unit of his own fights in the field; otherwise the castle he is in repels the
  // agent. A result other than 0 counts as an escape.
  if (bInUse(defender)) return gBattleManager.iRepelUnitAttack(*unit, defender) != 0;
  return gBattleManager.iRepelCastleAttack(*unit, target->pCastle()) != 0;
}

// Tries to win the target over to the agent's side. The result 0 means that no attempt was made, 1
// that one was made, whatever its outcome. On success the order matters: the target gets a unit at
// his old castle, then changes service, then is sent to the agent's castle.
int32_t iPlotBetrayal(MUnit& unit, const MCommanderHandle& target, int32_t mode) {
  if (!unit.bIsValid() || !bInUse(target)) return 0;
  const MCommanderHandle agent = unit.pLeader();
  const MCommanderHandle lord = target->pDaimyo();
  const MCommanderHandle ownLord = agent->pDaimyo();
  // A daimyo cannot be won over. The agent's mission is replaced by a return to his castle, or
  // cleared if he has none, so that he does not keep aiming at this target; no money is spent.
  if (target->bIsDaimyo()) {
    const MCastleHandle castle = agent->pCastle();
    if (bInUse(castle)) {
      unit.iSetMission(COMMAND_ENTER_CASTLE, TARGET_CASTLE, castle->iId(), 0);
    } else {
      unit.iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
    }
    if (mode == COMMAND_MODE_INPUT) vInfoMessage(SJ("大名に内応はできません"), kNoSound);
    return 0;
  }
  if (!bPlayerUnit(unit) && bPlayerPerson(target)) vUnitInform(21061, target, lord, target->pCastle());
  const int32_t chance = agent->iBetrayalPlotChance(target, -1);
  // The attempt is made now: a player's agent pays for it once, after the chance
  // has counted the money he carried.
  agent->iPayForPlotAttempt();
  const int32_t r = iDraw(100, agent, target, 0);
  const int32_t fall = iLoyaltyFall(agent, target, ownLord);
  const int32_t skill = (target->iPolitics() + agent->iCombat() + agent->iIntelligence()) / 3;
  // Read before the target changes service, so the merit at the end counts the rank he held under
  // his old lord.
  const int32_t rankBonus = target->iRank() + 1;
  const bool player = bPlayerUnit(unit);
  vAgentSpeaks(unit, 21011, target);
  // Only half the chance wins the target, and the next 20 points still cost him loyalty. With a
  // chance of 60, a draw up to 30 makes him defect, 31 to 50 lowers his loyalty, and anything
  // above puts the agent to the escape test.
  if (r > chance / 2) {
    if (player) vUnitSpeak(target, 21012, agent);
    if (r <= chance / 2 + 20) {
      target->iLowerLoyalty(fall);
      if (player) {
        vUnitSpeak(target, 21021, agent);
        vUnitSpeak(agent, 21022, target);
      }
      agent->iGainMerit(skill / 20, true);
    } else if (!bAgentEscapes(agent, target, mode)) {
      return 1;
    }
    // The escape test can send the unit home or into battle, so the unit is checked again before
    // its leader is marked.
    if (unit.bIsValid()) agent->bSetActed();
    return 1;
  }
  // The target defects.
  if (player) vUnitSpeak(target, 21015, agent);
  vUnitInform(21016, agent, target);
  if (player && agent != ownLord) vUnitInform(21017, agent, target);
  if (bPlayerPerson(target)) vUnitInform(21018, agent, target);
  // Loyalty to the new side rises with the distance from the old lord and falls with the distance
  // from the new ones, the latter weighted by duty. Distances of 10 to the old lord, 4 to the
  // agent and 6 to his daimyo, duty 8, 12 years served and loyalty 70 give 10 - 20 - 3 - 70 + 150
  // = 67.
  int32_t loyalty = target->iAffinityDistance(lord) -
                    (target->iAffinityDistance(agent) + target->iAffinityDistance(ownLord)) * target->iDuty() / 4 -
                    target->iYearsServed() / 4 - target->iLoyalty() + 150;
  loyalty = std::clamp(loyalty, 0, 100);
  const MCastleHandle agentCastle = agent->pCastle();
  // A target without a unit needs one to travel, set on a cell next to his present castle. This
  // must come before bEnterService, which is given the agent's castle. If no unit record is free
  // or no step is possible, he still changes service, only without a march.
  if (!bInUse(target->pUnit())) {
    const MCastleHandle from = target->pCastle();
    const MUnitHandle mover = gWorld.pFreeUnitRecord();
    if (bInUse(from) && !mover.bIsNone()) {
      MPoint cell = from->pPosition();
      if (gHexMap.iRandomStep(cell, false) >= 0) mover->bCreateMover(target, cell, 0, agentCastle);
    }
  }
  // He serves whichever of the two is nearer to him in affinity: with 6 to the daimyo and 4 to the
  // agent, he takes the agent as lord. Equal distances go to the daimyo.
  const MCommanderHandle newLord =
      target->iAffinityDistance(ownLord) > target->iAffinityDistance(agent) ? agent : ownLord;
  // Kept from before the change of service, because the loss of relations further down concerns
  // the house he leaves.
  const MHouseHandle oldHouse = target->pHouse();
  target->bEnterService(agentCastle, loyalty, newLord, -1);
  target->pSetLord(newLord);
  target->bClearFormerHouse();
  // A promise won earlier by iPlotRebellion is settled once he has come over.
  target->bClearPromisedDefection();
  target->iSetServiceYear(gGameState.iYear());
  // Read again here, since the unit may have been created just above.
  const MUnitHandle moved = target->pUnit();
  if (bInUse(moved) && bInUse(agentCastle)) {
    moved->iSetMission(COMMAND_ENTER_CASTLE, TARGET_CASTLE, agentCastle->iId(), 0);
    gMapWindow.vDrawCell(moved->ptPosition());
  }
  if (bInUse(oldHouse) && bInUse(unit.pHouse())) oldHouse->iSubRelationBoth(unit.pHouse(), 1);
  // With skill 72 and a target of rank 2 the merit is 9 + 6 = 15.
  agent->iGainMerit(skill / 8 + 2 * rankBonus, true);
  agent->bSetActed();
  return 1;
}

// Wins a promise instead of an immediate defection: the target keeps his place and only the
// promise is recorded. Unlike betrayal, the full chance counts. With a chance of 30, a draw up to
// 30 wins the promise, 31 to 50 lowers loyalty, and above 50 the agent must escape.
int32_t iPlotRebellion(MUnit& unit, const MCommanderHandle& target, int32_t mode) {
  if (!unit.bIsValid() || !bInUse(target)) return 0;
  const MCommanderHandle agent = unit.pLeader();
  if (!bPlayerUnit(unit) && bPlayerPerson(target)) vUnitInform(21061, target, target->pDaimyo(), target->pCastle());
  const int32_t chance = agent->iRebellionChance(target, -1);
  agent->iPayForPlotAttempt();
  const int32_t r = iDraw(100, agent, target, 0);
  const int32_t skill = (target->iPolitics() + target->iCombat() + target->iIntelligence()) / 3;
  const bool player = bPlayerUnit(unit);
  vAgentSpeaks(unit, 21024, target);
  if (r <= chance) {
    target->bSetPromisedDefection();
    if (player) vUnitSpeak(target, 21026, agent);
    agent->iGainMerit(skill / 10 + 2 * target->iRank(), true);
  } else if (r > chance + 20) {
    if (player) vUnitSpeak(target, 21025, agent);
    if (!bAgentEscapes(agent, target, mode)) return 1;
  } else {
    // The fall is measured by the target's distance from the head of the agent's house, not from
    // the agent.
    target->iLowerLoyalty(iLoyaltyFall(agent, target, unit.pHouseHead()));
    if (player) {
      vUnitSpeak(target, 21027, agent);
      vUnitSpeak(agent, 21022, target);
    }
    agent->iGainMerit(skill / 24, true);
  }
  gMapWindow.vDrawCell(unit.ptPosition());
  return 1;
}

// Sets the target against his own daimyo, so a target whose daimyo is not in use cannot be chosen.
// Success lowers loyalty; failure leads to the escape test.
int32_t iPlotRumour(MUnit& unit, const MCommanderHandle& target, int32_t mode) {
  if (!unit.bIsValid() || !bInUse(target)) return 0;
  const MCommanderHandle lord = target->pDaimyo();
  if (!bInUse(lord)) return 0;
  const MCommanderHandle agent = unit.pLeader();
  if (!bPlayerUnit(unit) && bPlayerPerson(target)) {
    vUnitInform(21062, lord, MMessageCommander(), target->pCastle());
  }
  // The money is spent before the outcome is known. At most 200 is used, which adds 200 / 6 = 33
  // points to the attack; an agent without money simply gets no bonus.
  const int32_t paid = std::min(unit.iMoney(), 200);
  unit.iTakeMoney(paid);
  const int32_t bonus = paid / 6;
  const int32_t distance = target->iAffinityDistance(lord);
  // A ninja of intelligence 80 with the full bonus, against a target at distance 8 from his lord,
  // reaches 16 + 20 + 33 + 80 = 149. Against loyalty 80, 40 years served, duty 10 and intelligence
  // 60, the defence is 20 + 10 + 10 + 60 = 100, which leaves a chance of 49.
  const int32_t attack =
      std::min(2 * distance + (agent->bIsNinja() ? 20 : 0) + bonus + agent->iIntelligence(), 159);
  const int32_t defence = std::min(target->iLoyalty() / 4 + std::min(target->iYearsServed() / 4, 30) +
                                       target->iDuty() + target->iIntelligence(),
                                   170);
  const int32_t p = std::max(0, attack - defence);
  // Distance from the lord works both ways: it raises the chance above but lowers the loss here.
  // Intelligence 80, duty 10, distance 8 and 40 years served give 5 + 7 - 8 - 10, raised to 0, so
  // the loss is 3, the least a successful rumour costs.
  const int32_t k = std::max(0, std::min(agent->iIntelligence() / 15, 7) +
                                    std::min(std::max(0, 15 - target->iDuty() / 2), 7) - std::min(distance, 8) -
                                    std::min(target->iYearsServed() / 2, 10));
  const int32_t loss = k + 3;
  const bool player = bPlayerUnit(unit);
  vAgentSpeaks(unit, 21029, target);
  if (bGamePercent(p, agent->iNumber(), target->iNumber())) {
    if (player) vUnitSpeak(target, 21031, agent);
    target->iLowerLoyalty(loss);
    agent->iGainMerit(loss / 2 + 1, true);
  } else {
    if (player) vUnitSpeak(target, 21030, agent);
    if (!bAgentEscapes(agent, target, mode)) return 1;
  }
  gMapWindow.vDrawCell(unit.ptPosition());
  return 1;
}

// Picks the house that the daimyo is to be turned against. The player chooses from a list while
// giving the command; otherwise a single candidate is taken, then the agent's own house's target
// if it borders the daimyo's, then the owner of the strongest suitable castle. The result can be
// none, and callers must check for it.
MHouseHandle pChooseInciteVictim(MUnit& unit, const MCommanderHandle& daimyo, int32_t mode) {
  const MHouseHandle own = unit.pHouse();
  const MHouseHandle theirs = daimyo->pHouse();
  MHouseList candidates(kHouseCount);
  int32_t count = 0;
  for (int32_t i = 0; i < kHouseCount; ++i) {
    const MHouseHandle house = gWorld.houses.pAt(i);
    // Neither the agent's house nor the daimyo's own can be the victim.
    if (!bInUse(house) || house == own || house == theirs) continue;
    candidates.pSetAt(count++, house);
  }
  if (count == 0) {
    if (mode == COMMAND_MODE_INPUT) vUnitInform(21032, unit.pLeader(), daimyo);
    return MHouseHandle();
  }
  if (mode == COMMAND_MODE_INPUT && unit.bCommandInProgress()) {
    // The message is the chooser's title, kept apart from the message buffer that
    // the chooser's own texts reuse.
    char title[256];
    iFormatText(title, sizeof title, "%s", sMessageOfTwoCommanders(21033, unit.pLeader(), daimyo, "", ""));
    return pChooseHouse(candidates, own, 0, 0, 0, title);
  }
  if (count == 1) return candidates.pAt(0);
  // Turning the daimyo on the house that the agent's side already aims at helps most, but only a
  // neighbour of the daimyo's house will do.
  const MHouseHandle aimed = bInUse(own) ? own->pTargetHouse() : MHouseHandle();
  if (bInUse(aimed) && aimed != theirs && aimed->bBordersHouse(theirs)) return aimed;
  MHouseHandle victim;
  // Starting at -1 lets a castle without soldiers count. Single castles are compared, not the sums
  // of a house: one castle of 800 beats two of 500. On a tie the first castle in the table stays.
  int32_t most = -1;
  for (int32_t i = 0; i < kCastleCount; ++i) {
    const MCastleHandle castle = gWorld.castles.pAt(i);
    if (!bInUse(castle)) continue;
    const MHouseHandle owner = castle->pOwner();
    if (!bInUse(owner) || owner == own || owner == theirs) continue;
    // Castles that are neither hostile to the daimyo's house nor held by an ally of it are passed
    // over, so the search can end without a victim even though there were candidates.
    if (!castle->bHostileTo(theirs) && !castle->bOwnerAlliedWith(theirs)) continue;
    if (!owner->bBordersHouse(theirs)) continue;
    if (castle->iSoldiers() > most) {
      most = castle->iSoldiers();
      victim = owner;
    }
  }
  return victim;
}

// Good relations between the daimyo and the victim count double against the agent. Success only
// sets the target house of the daimyo's house; nothing else about the two houses changes here.
int32_t iPlotIncitement(MUnit& unit, const MCommanderHandle& daimyo, int32_t mode, const MHouseHandle& victim) {
  if (!unit.bIsValid() || !bInUse(daimyo) || !bInUse(victim)) return 0;
  const MCommanderHandle agent = unit.pLeader();
  const MHouseHandle house = daimyo->pHouse();
  // A ninja of intelligence 80 against a daimyo of intelligence 60, with a relation of 15, has 96
  // + 20 - 30 - 60 = 26, and succeeds on a draw of 26 or less. The value may be negative, which
  // then loses to a draw of 0 too.
  const int32_t p = agent->iIntelligence() * 6 / 5 + (agent->bIsNinja() ? 20 : 0) - 2 * house->iRelation(victim) -
                    daimyo->iIntelligence();
  const int32_t r = iDraw(100, agent, daimyo, 0);
  const bool player = bPlayerUnit(unit);
  vAgentSpeaks(unit, 21034, daimyo);
  if (p < r) {
    if (player) vUnitSpeak(daimyo, 21036, agent);
    if (bAgentEscapes(agent, daimyo, mode)) agent->bSetActed();
    return 1;
  }
  if (player) vUnitSpeak(daimyo, 21035, agent);
  house->pSetTargetHouse(victim);
  agent->iGainMerit(daimyo->iIntelligence() / 8, true);
  agent->bSetActed();
  return 1;
}

int32_t iPlotAssassination(MUnit& unit, const MCommanderHandle& target, int32_t mode) {
  if (!unit.bIsValid() || !bInUse(target)) return 0;
  const MCommanderHandle agent = unit.pLeader();
  const int32_t ninja = agent->bIsNinja() || target->bIsNinja() ? 20 : 0;
  const int32_t daimyo = agent->bIsDaimyo() || target->bIsDaimyo() ? 10 : 0;
  // Without a ninja or daimyo on either side, target intelligence 35 and combat 28 give 15 + 9 =
  // 24. An agent with combat 80 and intelligence 90 has 10 + 45 = 55, so the chance is 31. The
  // divisions drop fractions at each step, so regrouping them changes results.
  const int32_t defence =
      3 * target->iIntelligence() / 7 + 3 * (3 * target->iCombat() / 7) / 4 + daimyo + ninja;
  const int32_t attack = (agent->iCombat() / 4) / 2 + ninja + agent->iIntelligence() / 2;
  const int32_t p = std::max(0, attack - defence);
  const int32_t r = iDraw(100, agent, target, 0);
  const bool player = bPlayerUnit(unit);
  if (player) {
    vAgentSpeaks(unit, 21038, target);
  } else if (bPlayerPerson(target)) {
    vUnitInform(21063, target, agent);
  }
  // The first test is needed for a chance of 0, which would otherwise succeed on a draw of 0.
  if (p < 1 || p < r) {
    if (player) vUnitSpeak(target, 21043, agent);
    if (bAgentEscapes(agent, target, mode)) agent->bSetActed();
    return 1;
  }
  // House and daimyo are read while the target is still alive, for the messages and the succession
  // after his death.
  const MHouseHandle house = target->pHouse();
  const MCommanderHandle lord = target->pDaimyo();
  vUnitSpeak(target, 21039, agent);
  vUnitInform(21040, target, agent);
  if (player && agent != agent->pDaimyo()) vUnitInform(21041, agent, target);
  if (bPlayerPerson(target) && target != lord) vUnitInform(21042, agent, target);
  agent->iGainMerit((target->iPolitics() + target->iCombat() + target->iIntelligence()) / 24 + 2 * target->iRank(),
                    false);
  // The unit is removed before its leader dies, and the succession runs only once he is dead.
  const MUnitHandle own = target->pUnit();
  if (bInUse(own)) own->vRemove(true);
  target->bDie(MHouseHandle());
  if (bInUse(house)) house->bSuccession(true);
  agent->bSetActed();
  return 1;
}

// Tries to put the sections of the target's army out of action one by one, so one attempt can
// succeed in part. The sums over the sections tried then decide whether the agent must also pass
// the escape test.
int32_t iPlotDisruption(MUnit& unit, const MCommanderHandle& target, int32_t mode) {
  if (!unit.bIsValid() || !bInUse(target)) return 0;
  const MUnitHandle army = target->pUnit();
  if (!bInUse(army) || !army->bIsArmyOrNavy()) return 0;
  const MCommanderHandle agent = unit.pLeader();
  const int32_t paid = std::min(unit.iMoney(), 200);
  unit.iTakeMoney(paid);
  const int32_t bonus = paid / 6;
  int32_t attacks = 0;
  int32_t defences = 0;
  int32_t aptitudes = 0;
  int32_t spent = 0;
  for (int32_t i = 0; i < kSectionCount; ++i) {
    // Sections already spent or without soldiers are neither tried nor counted in the sums.
    if (army->bSectionSpent(i) || army->iSectionSoldiers(i) <= 0) continue;
    int32_t aptitude = target->iFootAptitude();
    switch (army->iSectionTroopType(i)) {
      case TROOP_CAVALRY: aptitude = target->iCavalryAptitude(); break;
      case TROOP_GUNS: aptitude = target->iGunAptitude(); break;
      // Mounted guns resist with the better of the leader's two aptitudes.
      case TROOP_MOUNTED_GUNS: aptitude = std::max(target->iGunAptitude(), target->iCavalryAptitude()); break;
      default: break;
    }
    const int32_t attack = std::min((bonus + agent->iIntelligence() + (agent->bIsNinja() ? 20 : 0)) * 4 / 5, 130);
    // Large sections are easier to confuse: each 100 soldiers take one point off the defence.
    // Aptitude 20, intelligence 50 and 1000 soldiers give 60 + 50 - 10 + 10 = 110.
    const int32_t defence =
        std::min(3 * aptitude + target->iIntelligence() - army->iSectionSoldiers(i) / 100 + 10, 138);
    // The section index goes into the seed so that each section has its own draw. The factor 8
    // keeps the seeds of neighbouring agents apart as long as there are no more than 8 sections.
    if (bGamePercent(std::max(0, attack - defence), agent->iNumber() * 8 + i, target->iNumber())) {
      army->bSetSectionSpent(i);
      ++spent;
    }
    attacks += attack;
    defences += defence;
    aptitudes += aptitude;
  }
  const bool player = bPlayerUnit(unit);
  if (player) {
    vAgentSpeaks(unit, 21045, target);
    vUnitSpeak(target, spent > 0 ? 21046 : 21047, agent);
  } else if (bPlayerPerson(target)) {
    vUnitInform(21064, target, agent);
    if (spent > 0) vUnitSpeak(target, 21046, agent);
  }
  // The escape test can follow even when some sections were spent, and losing it costs the agent
  // his merit. If no section could be tried, both sums are 0 and there is no test.
  if (attacks < defences && !bAgentEscapes(agent, target, mode)) return 1;
  if (spent > 0) agent->iGainMerit(aptitudes / 5 + spent, true);
  agent->bSetActed();
  return 1;
}

// Sabotages a castle's defence and, at best, its food as well. The outcome comes from
// iSabotageOutcome, which also supplies the losses: 2 hits both, 1 the defence alone, and any
// other value is a failure.
int32_t iPlotScheme(MUnit& unit, const MCastleHandle& castle, int32_t mode) {
  if (!unit.bIsValid() || !bInUse(castle)) return 0;
  const MCommanderHandle agent = unit.pLeader();
  if (castle->iDefence() <= 0) {
    if (mode == COMMAND_MODE_INPUT) vUnitWarn(21003, MMessageCommander(), MMessageCommander(), castle);
    return 0;
  }
  const bool player = bPlayerUnit(unit);
  if (player) {
    vAgentSpeaks(unit, 21072, MMessageCommander(), castle);
  } else if (castle->bOwnerIsPlayer()) {
    vUnitInform(21063, castle->pLord(), agent);
  }
  // Read before the defence falls, because the redraw at the end is given the scale from before
  // the damage.
  const int32_t oldScale = castle->iScale();
  int32_t defenceLoss = 0;
  int32_t foodLoss = 0;
  const int32_t outcome = agent->iSabotageOutcome(castle, -1, defenceLoss, foodLoss);
  // The players concerned hear of a success: the agent's as 21073 or 21074, the
  // castle owner's as 21065; between two computer houses nobody does.
  const auto vReport = [&](uint16_t own) {
    if (player) {
      vUnitInform(own, agent, MMessageCommander(), castle);
    } else if (castle->bOwnerIsPlayer()) {
      vUnitInform(21065, agent, MMessageCommander(), castle);
    }
  };
  if (outcome == 2) {
    vReport(21073);
    // A negative loss counts as 0, so that sabotage cannot add to the castle's stores or defence.
    castle->iSubDefence(std::max(0, defenceLoss));
    castle->iSubFood(std::max(0, foodLoss));
    agent->iGainMerit(15, true);
  } else if (outcome == 1) {
    vReport(21074);
    castle->iSubDefence(std::max(0, defenceLoss));
    agent->iGainMerit(7, true);
  } else {
    if (player) vUnitInform(21075, agent, MMessageCommander(), castle);
    // A castle whose lord is not in use has nobody to catch the agent, so he gets away without a
    // test.
    if (bInUse(castle->pLord()) && !bAgentEscapes(agent, castle->pLord(), mode)) return 1;
    agent->bSetActed();
    return 1;
  }
  gMapWindow.vShowCastleArea(castle, oldScale);
  agent->bSetActed();
  return 1;
}

int32_t iPlotBetrayalByUnit(MUnit& unit, const MCommanderHandle& target, int32_t mode) {
  return iPlotBetrayal(unit, target, mode);
}

// Finds the person and runs the plot on him. A castle takes precedence over a person, and its
// victim is picked from a list. The result is 1 as soon as the plot routine has been called, even
// if that routine itself returned 0.
int32_t iRunPlot(MUnit& unit, const MCommanderHandle& person, const MCastleHandle& castle, int32_t mode,
                 bool withDaimyo, MPlotRoutine plot) {
  if (bInUse(castle)) {
    if (!unit.bEnemyCastle(castle)) return 0;
    const MHouseHandle own = unit.pHouse();
    MCommanderList candidates(kCommanderCount);
    int32_t count = 0;
    for (int32_t i = 0; i < kCommanderCount; ++i) {
      const MCommanderHandle p = gWorld.commanders.pAt(i);
      // Only persons staying in this castle without a unit are offered; those with a unit have to
      // be reached as a person instead.
      if (!bInUse(p) || p->pCastle() != castle || p->bHasUnit()) continue;
      if (!(p->bIsRetainer() || (withDaimyo && p->bIsDaimyo()))) continue;
      const MHouseHandle house = p->pHouse();
      // Members of the agent's own house and of allied houses are left out. A person without a
      // house in use can still be listed.
      if (house == own || (bInUse(house) && house->bIsAlliedWith(own))) continue;
      candidates.pSetAt(count++, p);
    }
    if (count == 0) {
      vUnitInform(21009, unit.pLeader(), castle->pLord());
      return 0;
    }
    const MCommanderHandle pick = pChooseCommander(candidates, own, 0, 0, 0, gEmptyText);
    // No choice means no plot, and 0 tells the caller that nothing was done.
    if (!bInUse(pick)) return 0;
    plot(unit, pick, mode);
    return 1;
  }
  if (!bInUse(person)) return 0;
  plot(unit, person, mode);
  return 1;
}

// --- The plot executors -----------------------------------------------------------------------

int32_t iDoBetray(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle) {
  if (!bMayPlot(unit)) return 0;
  // Daimyos are kept off the castle's list here; one named directly is turned away by
  // iPlotBetrayal.
  return iRunPlot(unit, person, castle, mode, false, iPlotBetrayalByUnit);
}

int32_t iDoRebel(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle) {
  if (!bMayPlot(unit)) return 0;
  return iRunPlot(unit, person, castle, mode, false, iPlotRebellion);
}

int32_t iDoRumour(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle) {
  if (!bMayPlot(unit)) return 0;
  return iRunPlot(unit, person, castle, mode, false, iPlotRumour);
}

int32_t iDoAssassinate(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle) {
  if (!bMayPlot(unit)) return 0;
  // The only plot run this way that also lists daimyos among a castle's persons.
  return iRunPlot(unit, person, castle, mode, true, iPlotAssassination);
}

int32_t iDoIncite(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle) {
  if (!bMayPlot(unit)) return 0;
  // Only a daimyo can be incited, so a castle stands for its lord, and the command fails if that
  // lord is a mere retainer.
  const MCommanderHandle daimyo = bInUse(castle) ? castle->pLord() : person;
  if (!bInUse(daimyo) || !daimyo->bIsDaimyo()) return 0;
  const MHouseHandle victim = pChooseInciteVictim(unit, daimyo, mode);
  if (!bInUse(victim)) {
    // An agent who has arrived and finds no victim is sent back to his home castle instead of
    // being left waiting at the target.
    if (mode == COMMAND_MODE_ARRIVAL) unit.vReturnToCastle(unit.pHomeCastle());
    return 0;
  }
  return iPlotIncitement(unit, daimyo, mode, victim);
}

int32_t iDoDisrupt(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle&) {
  // This plot needs the person himself: the castle is ignored, and he must lead an enemy army or
  // navy.
  if (!bMayPlot(unit) || !bInUse(person)) return 0;
  const MUnitHandle army = person->pUnit();
  if (!bInUse(army) || !army->bIsArmyOrNavy() || !unit.bEnemyUnit(army)) return 0;
  return iPlotDisruption(unit, person, mode);
}

int32_t iDoScheme(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle) {
  // Sabotage is aimed at a castle alone, so a call that also names a person is refused.
  if (!bMayPlot(unit) || !person.bIsNone() || !bInUse(castle)) return 0;
  return iPlotScheme(unit, castle, mode);
}
