// The missions on arrival: a unit that carried a command to a distant target tests
// it again where it stands and carries it out at half price and in silence; the
// computer's agents and envoys then choose what they do next. Also the automatic
// occupation of ports and gold mines and the arrival dispatch of the unit turn.
#include <algorithm>

#include "map/hex_map.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "turn/castle_turn.h"
#include "ui/month_random.h"
#include "world/court_rank.h"
#include "world/world.h"
#include "units/unit.h"
#include "units/unit_commands.h"

namespace {

// The mode handed to the command tests and to most executors here, so that one command function
// serves both the order at the castle and its repetition at the target.
constexpr int32_t kArrival = COMMAND_MODE_ARRIVAL;
// The least money with which a computer agent goes on after a plot of betrayal or rebellion; with
// 99 left it goes home, with 100 it may stay or take a new target.
constexpr int32_t kPlotMoney = 100;
// The least money with which a computer envoy plans another tribute or offering. It is a threshold
// for the choice only; nothing is deducted by it in these functions.
constexpr int32_t kGiftMoney = 200;


bool bComputer(const MUnit& unit) { return !unit.bHouseIsPlayer(); }
void vGoHome(MUnit& unit) { unit.vReturnToCastle(unit.pHomeCastle()); }
// Only the executors of schemes, incitement and envoys take this mode: the player's unit runs them
// in input mode, the computer's in arrival mode. The tests before them are given the arrival mode
// for both.
int32_t iModeFor(const MUnit& unit) { return bComputer(unit) ? kArrival : COMMAND_MODE_INPUT; }

// A work or military mission: the test again, then the executor, both on arrival.
int32_t iRetestAndRun(MUnit& unit, bool arrived, MCommandTest test, MCommandExecutor run,
                      const MCastleHandle& castle = MCastleHandle()) {
  // Before arrival nothing happens and the mission stays as it is, so the call can be repeated
  // until the unit stands at its target.
  if (!arrived || !unit.bIsValid()) return 0;
  // The situation may have changed since the order was given, so a refusal here returns 0 before
  // the executor has run. Test and executor get the same castle, which is an empty handle unless
  // the caller names one.
  if (!test(unit, kArrival, MCommanderHandle(), castle)) return 0;
  return run(unit, kArrival, MCommanderHandle(), castle);
}

using MCellTest = bool (MUnit::*)(const MPoint&, int32_t) const;

// The same scheme as iRetestAndRun for works whose test is a member of the unit and judges a cell.
// The cell tested is the one the unit stands on, not the stored target.
int32_t iCellWork(MUnit& unit, bool arrived, MCellTest test, MCommandExecutor run) {
  if (!arrived || !unit.bIsValid() || !(unit.*test)(unit.ptPosition(), kArrival)) return 0;
  return run(unit, kArrival, MCommanderHandle(), MCastleHandle());
}

// An agent's or envoy's target that cannot be acted on. The test of the command
// also decides whether the unit is near enough; while it is still on its way the
// mission stays, and only a unit standing at its target gives up.
int32_t iNotDone(MUnit& unit, bool targetGone) {
  // A computer unit three cells from its target keeps its mission and tries again later; at
  // distance 1 or 0 it gives up. With targetGone set the distance does not matter. The player's
  // unit keeps its mission in either case.
  if (bComputer(unit) && (targetGone || gHexMap.iDistance(unit.ptPosition(), unit.ptTargetPosition()) <= 1)) {
    vGoHome(unit);
  }
  return 0;
}

// A target whose record is no longer in use: the computer's unit goes home, the
// player's loses the mission, so that the number is never read as someone else.
int32_t iTargetGone(MUnit& unit) {
  if (bComputer(unit)) {
    vGoHome(unit);
  } else {
    unit.iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
  }
  return 0;
}

// The next plot of a computer agent: the best commander left at the castle.
void vNextTarget(MUnit& unit, const MCastleHandle& castle, bool throughPlotTarget) {
  // An unused castle or an empty choice of commander ends as command -1, which sends the agent
  // home. The order of the checks matters, because the leader is asked for a mission only when
  // there is a commander to aim at.
  const MCommanderHandle next = bInUse(castle) ? MCastleTurn::pBestCommanderPresent(castle) : MCommanderHandle();
  const int32_t command = bInUse(next) ? unit.pLeader()->iChooseAgentMission(next) : -1;
  if (command == -1) {
    vGoHome(unit);
  } else if (throughPlotTarget) {
    // Assassins get their next target through vSetPlotTarget, the other plots directly through
    // iSetMission with the commander's number.
    unit.vSetPlotTarget(command, next);
  } else {
    unit.iSetMission(command, TARGET_COMMANDER, next->iNumber(), 0);
  }
}

// The goods and soldiers a transport passes to a castle or an army go no further
// than the receiver's room, and the transport gives up exactly what the receiver
// took: nothing is made, nothing is lost.
int32_t iPass(int32_t carried, int32_t room) { return std::max(0, std::min(carried, room)); }

// Stock reads the receiver's amount and add raises it. What was taken is measured as the
// difference between two readings, so an add that accepts less than it was offered costs the unit
// only the accepted part. With 500 carried and room for 300, add gets 300, the stock rises by 300
// and the unit keeps 200.
template <typename Stock, typename Add>
int32_t iHandOver(MUnit& unit, int32_t goods, int32_t room, Stock stock, Add add) {
  const int32_t before = stock();
  add(iPass(unit.iGoods(goods), room));
  const int32_t taken = std::max(0, stock() - before);
  unit.iGoodsSub(goods, taken);
  return taken;
}

// Each kind of goods is limited by its own free room in the castle, so a full granary does not
// keep the money or the soldiers on the transport. What finds no room stays with the unit.
void vSupplyCastle(MUnit& unit, const MCastleHandle& castle) {
  MCastle& c = *castle;
  iHandOver(unit, GOODS_MONEY, c.iGoldMax() - c.iGold(), [&] { return c.iGold(); }, [&](int32_t n) { c.iAddGold(n); });
  iHandOver(unit, GOODS_PROVISIONS, c.iFoodMax() - c.iFood(), [&] { return c.iFood(); },
            [&](int32_t n) { c.iAddFood(n); });
  iHandOver(unit, GOODS_HORSES, c.iHorsesMax() - c.iHorses(), [&] { return c.iHorses(); },
            [&](int32_t n) { c.iAddHorses(n); });
  iHandOver(unit, GOODS_GUNS, c.iGunsMax() - c.iGuns(), [&] { return c.iGuns(); }, [&](int32_t n) { c.iAddGuns(n); });
  iHandOver(unit, GOODS_SOLDIERS, c.iSoldiersMax() - c.iSoldiers(), [&] { return c.iSoldiers(); },
            [&](int32_t n) { c.iAddSoldiers(n); });
  iHandOver(unit, GOODS_CANNONS, c.iCannonMax() - c.iCannon(), [&] { return c.iCannon(); },
            [&](int32_t n) { c.iAddCannon(n); });
}

void vSupplyArmy(MUnit& unit, MUnit& target) {
  const int32_t limit = target.pLeader()->iMaxTroops();
  // An army holds provisions for one and a half times its leader's troop limit, but never more
  // than 3000 by this rule: a limit of 1000 gives 1500, a limit of 2500 would give 3750 and is cut
  // to 3000. A negative room is turned into 0 by iPass.
  const int32_t foodRoom = std::min(limit * 150 / 100, 3000) - target.iProvisions();
  iHandOver(unit, GOODS_PROVISIONS, foodRoom, [&] { return target.iProvisions(); },
            [&](int32_t n) { target.iAddProvisions(n); });
  // An army either has a cannon or has none, so one at most changes hands and the others stay on
  // the transport.
  if (unit.iCannons() > 0 && !target.bHasCannon()) {
    target.bSetCannon();
    unit.iTakeCannons(1);
  }
  // Each section is filled up to a fifth of the leader's limit, for example 200 men for a limit of
  // 1000. Sections are served in order, so when soldiers run short the later ones go without.
  const int32_t share = limit / 5;
  for (int32_t i = 0; i < kSectionCount && unit.iSoldiers() > 0; ++i) {
    const int32_t room = share - target.iSectionSoldiers(i);
    if (room <= 0) continue;
    // An empty section is refilled as foot, which needs neither horses nor guns, whatever troop
    // type it had before.
    const bool empty = target.iSectionSoldiers(i) <= 0;
    const int32_t type = empty ? TROOP_FOOT : target.iSectionTroopType(i);
    const bool horses = type == TROOP_CAVALRY || type == TROOP_MOUNTED_GUNS;
    const bool guns = type == TROOP_GUNS || type == TROOP_MOUNTED_GUNS;
    // The scarcest item decides. A section of mounted guns with room for 120, served from 100
    // soldiers, 60 horses and 80 guns, gets 60 men.
    int32_t n = std::min(room, unit.iSoldiers());
    if (horses) n = std::min(n, unit.iHorses());
    if (guns) n = std::min(n, unit.iGuns());
    // A section that lacks its horses or guns is passed over, not the end of the loop, since a
    // later section of another type may still be filled.
    if (n <= 0) continue;
    if (empty) target.iSetSectionTroopType(i, TROOP_FOOT);
    // The real increase is measured, as in iHandOver, and soldiers, horses and guns are all
    // charged by that same number, so the equipment always matches the men who joined.
    const int32_t before = target.iSectionSoldiers(i);
    target.iAddSectionSoldiers(i, n);
    const int32_t added = std::max(0, target.iSectionSoldiers(i) - before);
    unit.iTakeSoldiers(added);
    if (horses) unit.iTakeHorses(added);
    if (guns) unit.iTakeGuns(added);
  }
}

// A computer army that withdrew for supplies turns back to its front.
void vSendBackToFront(MUnit& target) {
  const MCastleHandle front = target.pHomeCastle()->pFrontCastle();
  // Three cases: without a front castle, or with one already friendly, the army just becomes idle;
  // an ownerless front castle is simply entered; anything else is attacked.
  if (!bInUse(front) || target.bFriendCastle(front)) {
    target.iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
  } else if (front->bHasNoOwner()) {
    target.vReturnToCastle(front);
  } else {
    target.iSetMission(COMMAND_ATTACK, TARGET_CASTLE, front->iId(), 0);
  }
}

}  // namespace

int32_t iHandOverMerit(const MUnit& unit, const int32_t before[kGoodsCount], int32_t ironcladsBefore,
                       int32_t divisor);

// --- Military and works ---------------------------------------------------------------------

int32_t iMissionFloodAttack(MUnit& unit, bool arrived) {
  if (!unit.bIsValid()) return 0;
  const MCastleHandle castle = unit.pTargetCastle();
  // A castle target that is no longer in use ends the mission even on the way, because this check
  // comes before the test of arrival. A mission without a castle target only returns 0 and stays
  // unchanged.
  if (unit.bTargetIsCastle() && !bInUse(castle)) return iTargetGone(unit);
  if (!bInUse(castle)) return 0;
  return iRetestAndRun(unit, arrived, bCanFloodAttack, iDoFloodAttack, castle);
}

int32_t iMissionOccupy(MUnit& unit, bool arrived) { return iRetestAndRun(unit, arrived, bCanOccupy, iDoOccupy); }
int32_t iMissionReclaim(MUnit& unit, bool arrived) {
  return iCellWork(unit, arrived, &MUnit::bCanReclaimAt, iDoReclaim);
}
int32_t iMissionFloodControl(MUnit& unit, bool arrived) {
  return iCellWork(unit, arrived, &MUnit::bCanTameRiverAt, iDoFloodControl);
}
int32_t iMissionBuildTown(MUnit& unit, bool arrived) {
  return iCellWork(unit, arrived, &MUnit::bCanBuildTownAt, iDoBuildTown);
}
int32_t iMissionBuildBarrier(MUnit& unit, bool arrived) {
  return iRetestAndRun(unit, arrived, bCanBuildBarrier, iDoBuildBarrier);
}
int32_t iMissionAbolishBarrier(MUnit&, bool) { return 0; }
int32_t iMissionBuildPort(MUnit& unit, bool arrived, bool nextTo) {
  // A port can also be built from a neighbouring cell: nextTo counts as arrival here, and
  // bCanBuildPort still has the last word.
  return iRetestAndRun(unit, arrived || nextTo, bCanBuildPort, iDoBuildPort);
}
int32_t iMissionBuildPortOnArrival(MUnit& unit, bool arrived) { return iMissionBuildPort(unit, arrived, false); }
int32_t iMissionRepair(MUnit& unit, bool arrived) { return iRetestAndRun(unit, arrived, bCanRepair, iDoRepair); }
int32_t iMissionBuildCastle(MUnit& unit, bool arrived) {
  return iRetestAndRun(unit, arrived, bCanBuildCastle, iDoBuildCastle);
}
int32_t iMissionDemolish(MUnit& unit, bool arrived) { return iRetestAndRun(unit, arrived, bCanDemolish, iDoDemolish); }
int32_t iMissionBuildVillage(MUnit& unit, bool arrived) {
  return iRetestAndRun(unit, arrived, bCanBuildVillage, iDoBuildVillage);
}
int32_t iMissionBuildSmithy(MUnit& unit, bool arrived) {
  return iRetestAndRun(unit, arrived, bCanBuildSmithy, iDoBuildSmithy);
}

// --- Supply -------------------------------------------------------------------------------------

int32_t iMissionSupply(MUnit& unit, bool arrived) {
  if (!unit.bIsValid() || !unit.bIsTransport()) return 0;
  // Checked before arrival, so that a transport does not travel on towards a castle or unit whose
  // record has been given up.
  if ((unit.bTargetIsCastle() && !bInUse(unit.pTargetCastle())) ||
      (unit.bTargetIsUnit() && !bInUse(unit.pTargetUnit()))) {
    return iTargetGone(unit);
  }
  if (!arrived) return 0;
  // Both values must be taken before any goods move, because the hand-over changes the unit's
  // stock and the merit is worked out from the state before it.
  int32_t before[kGoodsCount];
  for (int32_t i = 0; i < kGoodsCount; ++i) before[i] = unit.iGoods(i);
  const int32_t ironclads = unit.pHouse()->iIronclads();
  int32_t divisor = 1000;
  if (unit.bTargetIsCastle()) {
    const MCastleHandle castle = unit.pTargetCastle();
    if (!bInUse(castle)) return iTargetGone(unit);
    // A castle that is no longer the unit's own gets nothing; the function leaves before the
    // hand-over and the mission stays.
    if (!unit.bOwnCastle(castle)) return 0;
    vSupplyCastle(unit, castle);
    // The mission is cleared first, so that the idle step finds a transport without a task.
    unit.iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
    unit.vTransportIdleStep();
    // Deliveries to a castle pass another divisor to the merit calculation than deliveries to an
    // army, which keep the 1000 set above.
    divisor = 20000;
  } else if (unit.bTargetIsUnit()) {
    const MUnitHandle target = unit.pTargetUnit();
    if (!bInUse(target)) return iTargetGone(unit);
    // A transport cannot supply itself, another house's unit or a unit that is neither army nor
    // navy. These cases return before anything has moved.
    if (target.pGet() == &unit || !unit.bSameHouseUnit(target) || !target->bIsArmyOrNavy()) {
      return 0;
    }
    vSupplyArmy(unit, *target);
    // A withdrawing computer army that now has enough goes back to its front, and the transport
    // becomes idle with what it still carries. The flag is cleared before the new order is given.
    if (!target->bHouseIsPlayer() && target->bIsWithdrawing() && !target->bNeedsSupplies()) {
      target->bClearWithdrawing();
      vSendBackToFront(*target);
      unit.iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
    } else {
      // For a player's army any goods left keep the transport with it. For a computer's army money
      // and cannons do not count: a transport with only 500 money and 2 cannons left goes home.
      const bool carrying = target->bHouseIsPlayer()
                                ? unit.iGoodsTotal() > 0
                                : unit.iGoodsTotal() - unit.iMoney() - unit.iCannons() > 0;
      if (!carrying) vGoHome(unit);
    }
  } else {
    return 0;
  }
  unit.pLeader()->iGainMerit(iHandOverMerit(unit, before, ironclads, divisor), true);
  return 1;
}

// --- Agents -------------------------------------------------------------------------------------

namespace {

int32_t iAgentMission(MUnit& unit, int32_t state, MPlotRoutine plot) {
  if (!unit.bIsValid()) return 0;
  const MCommanderHandle target = unit.pTargetCommander();
  if (!bInUse(target)) return iTargetGone(unit);
  // Assassination and a target in the field are tested without a castle; the other plots pass the
  // castle where the target stays.
  const MCastleHandle castle =
      state == COMMAND_ASSASSINATE || target->bHasUnit() ? MCastleHandle() : target->pCastle();
  // Kept from before the plot, since a successful plot can move the target to another castle. The
  // comparison below and the search for the next victim both need the old one.
  const MCastleHandle formerCastle = target->pCastle();
  // A commander who has already promised to defect needs no second plot, so the computer's agent
  // goes home without spending anything on it.
  if (state == COMMAND_REBEL && bComputer(unit) && target->bHasPromisedDefection()) return iNotDone(unit, true);
  if (!gCommandTests[state](unit, kArrival, target, castle)) return iNotDone(unit, false);
  const int32_t result = plot(unit, target, kArrival);
  // From here on only the computer's own agents choose. The unit is checked again because the plot
  // may have cost it its existence, and after a result of 0 the mission is left for another try.
  if (!bComputer(unit) || !unit.bIsValid() || !unit.bIsSpyOrNinja() || result == 0) return result;
  const bool rich = unit.iMoney() >= kPlotMoney;
  const MCommanderHandle agent = unit.pLeader();
  switch (state) {
    case COMMAND_BETRAY:
      if (!rich) {
        vGoHome(unit);
      } else if (target->bHasFormerHouse() || target->pCastle() != formerCastle) {
        vNextTarget(unit, formerCastle, false);
      }
      break;
    case COMMAND_REBEL:
      if (!rich) {
        vGoHome(unit);
      } else if (target->bHasPromisedDefection()) {
        vNextTarget(unit, formerCastle, false);
      }
      break;
    case COMMAND_RUMOUR:
      // Rumours prepare a stronger plot. A betrayal chance of 10 or more leads to betrayal; with 6
      // for betrayal and 12 for rebellion the agent turns to rebellion. With both below 10 it goes
      // on spreading rumours until loyalty is 9 or less, then goes home.
      if (agent->iBetrayalPlotChance(target, -1) >= 10) {
        unit.iSetMission(COMMAND_BETRAY, TARGET_COMMANDER, target->iNumber(), 0);
      } else if (target->bHasPromisedDefection() || agent->iRebellionChance(target, -1) < 10) {
        if (target->iLoyalty() <= 9) vGoHome(unit);
      } else {
        unit.iSetMission(COMMAND_REBEL, TARGET_COMMANDER, target->iNumber(), 0);
      }
      break;
    case COMMAND_ASSASSINATE:
      if (target->bIsDead() || !target->bIsValid()) vNextTarget(unit, formerCastle, true);
      break;
    default: break;
  }
  return result;
}

}  // namespace

int32_t iMissionBetray(MUnit& unit) { return iAgentMission(unit, COMMAND_BETRAY, iPlotBetrayalByUnit); }
int32_t iMissionRebel(MUnit& unit) { return iAgentMission(unit, COMMAND_REBEL, iPlotRebellion); }
int32_t iMissionRumour(MUnit& unit) { return iAgentMission(unit, COMMAND_RUMOUR, iPlotRumour); }
int32_t iMissionAssassinate(MUnit& unit) { return iAgentMission(unit, COMMAND_ASSASSINATE, iPlotAssassination); }

int32_t iMissionDisrupt(MUnit& unit) {
  if (!unit.bIsValid()) return 0;
  const MUnitHandle army = unit.pTargetUnit();
  if (!bInUse(army)) return iTargetGone(unit);
  const MCommanderHandle target = army->pLeader();
  // An army without active sections has nothing left to disrupt, so the computer's agent counts it
  // as a lost target wherever it stands.
  if (bComputer(unit) && army->iActiveSections() <= 0) return iNotDone(unit, true);
  if (!bCanDisrupt(unit, kArrival, target, MCastleHandle())) return iNotDone(unit, false);
  const int32_t result = iPlotDisruption(unit, target, kArrival);
  if (!bComputer(unit) || !unit.bIsValid() || !unit.bIsSpyOrNinja() || result == 0) return result;
  // With three or more active sections left the army is still worth another attempt and the
  // mission stays. Below that, or when the army is gone, a new plot is sought from the home
  // castle.
  if (bInUse(army) && army->iActiveSections() >= 3) return result;
  // The value -1 stands for no mission found; a new target is accepted only if the search has also
  // replaced it.
  int32_t mission = -1;
  const MCommanderHandle next = MCastleTurn::pFindPlotTarget(unit.pHomeCastle(), unit.pLeader(), mission);
  if (bInUse(next) && mission != -1) {
    unit.vSetPlotTarget(mission, next);
  } else {
    vGoHome(unit);
  }
  return result;
}

int32_t iMissionScheme(MUnit& unit) {
  if (!unit.bIsValid()) return 0;
  const MCastleHandle castle = unit.pTargetCastle();
  if (!bInUse(castle)) return iTargetGone(unit);
  if (!bCanScheme(unit, kArrival, MCommanderHandle(), castle)) return iNotDone(unit, false);
  const int32_t result = iPlotScheme(unit, castle, iModeFor(unit));
  if (!bComputer(unit) || !unit.bIsValid() || !unit.bIsSpyOrNinja() || result == 0) return result;
  // Once the defence is below 300 the computer sees its work as done; at 300 or more the agent
  // stays and repeats the scheme.
  if (castle->iDefence() < 300) vGoHome(unit);
  return result;
}

int32_t iMissionIncite(MUnit& unit, bool arrived) {
  if (!unit.bIsValid()) return 0;
  const MHouseHandle house = unit.pTargetHouse(false);
  if (!bInUse(house)) return iTargetGone(unit);
  const MCommanderHandle head = house->pHead();
  if (!bInUse(head)) return iNotDone(unit, true);
  // A head in the field has no castle to be tested against. His being in the field also matters
  // below, where arrival is demanded only if he is not with a unit.
  const MCastleHandle castle = head->bHasUnit() ? MCastleHandle() : head->pCastle();
  if (!bCanIncite(unit, kArrival, head, castle)) return iNotDone(unit, false);
  const MHouseHandle own = unit.pHouse();
  // When both houses already aim at the same one, there is nothing to incite and the computer's
  // unit turns back.
  if (bComputer(unit) && bInUse(own) && own->pTargetHouse() == house->pTargetHouse()) {
    vGoHome(unit);
    return 0;
  }
  if (!head->bHasUnit() && !arrived) return 0;
  // Success is read from a change of the house's target, so the old value must be kept before the
  // executor runs. If it is unchanged, the mission stays for another try.
  const MHouseHandle aimedBefore = house->pTargetHouse();
  const int32_t result = iDoIncite(unit, iModeFor(unit), head, MCastleHandle());
  if (bComputer(unit) && unit.bIsValid() && house->pTargetHouse() != aimedBefore) vGoHome(unit);
  return result;
}

// --- Envoys -------------------------------------------------------------------------------------

namespace {

// The level of the house's standing at court, and the grade its head may ask for next.
int32_t iCourtLevel(const MHouseHandle& house) { return std::min(house->iCourtStanding() / 9, 22); }
// A head without a court rank starts at grade 0, otherwise the grade after that of his rank 1 is
// next.
int32_t iNextGrade(const MHouseHandle& house) {
  return house->iHeadCourtRankCount() == 0 ? 0 : house->pHeadCourtRank(1)->iGrade() + 1;
}

bool bMayMarry(const MHouseHandle& own, const MHouseHandle& house) {
  const MCommanderHandle head = house->pHead();
  return bInUse(head) && head->bIsMale() && head->bHasNoSpouse() &&
         bInUse(own->pFirstPrincessForMarriage());
}

void vAimAt(MUnit& unit, int32_t state, const MHouseHandle& house) {
  unit.iSetMission(state, TARGET_HOUSE, house->iNumber(), 0);
}

void vAimAtPalace(MUnit& unit, int32_t state) { unit.iSetMission(state, TARGET_PALACE, 0, 0); }

int32_t iEnvoyMission(MUnit& unit, int32_t state);

// The offering to the court: a rank when the standing allows one, else more gifts.
void vAfterOffering(MUnit& unit, const MHouseHandle& own) {
  // Besides the level, a free rank is needed. Failing either, the envoy keeps offering while it
  // has at least 200 money and then goes home.
  if (iCourtLevel(own) >= iNextGrade(own) && own->bCourtRankAvailable()) {
    vAimAtPalace(unit, COMMAND_COURT_RANK);
  } else if (unit.iMoney() < kGiftMoney) {
    vGoHome(unit);
  }
}

// Works in four steps: find the person and castle for the state, repeat the command's test, send
// the envoy, then choose the computer's next mission. Missions follow one another through
// iSetMission, so one envoy can go from tribute to alliance to marriage over several calls.
int32_t iEnvoyMission(MUnit& unit, int32_t state) {
  if (!unit.bIsValid()) return 0;
  const MHouseHandle house = unit.pTargetHouse(false);
  const MHouseHandle own = unit.pHouse();
  MCommanderHandle person;
  MCastleHandle castle;
  if (state == COMMAND_PERSUADE || state == COMMAND_WIN_OVER) {
    const MUnitHandle target = unit.pTargetUnit();
    if (!bInUse(target)) return iTargetGone(unit);
    person = target->pLeader();
  } else if (state >= COMMAND_OFFER && state <= COMMAND_LIFT_ENEMY) {
    person = unit.pLeader();
  } else {
    if (!bInUse(house) || !bInUse(house->pHead())) return iTargetGone(unit);
    person = house->pHead();
    castle = house->pCapital();
  }
  if (!bInUse(own)) return 0;
  const MCommanderHandle tested = state == COMMAND_PERSUADE || state == COMMAND_WIN_OVER ? person : MCommanderHandle();
  if (!gCommandTests[state](unit, kArrival, tested, castle)) return iNotDone(unit, false);
  // The computer does not ask for a rank its standing cannot carry but makes an offering first, if
  // it has 200 money. The call goes only one level deep, since the offer state does not enter this
  // branch.
  if (state == COMMAND_COURT_RANK && bComputer(unit) && iCourtLevel(own) < iNextGrade(own)) {
    if (unit.iMoney() < kGiftMoney) {
      vGoHome(unit);
      return 0;
    }
    return iEnvoyMission(unit, COMMAND_OFFER);
  }
  // Taken before the envoy acts, so that the tribute case can tell whether the gift improved the
  // relation. Missions to the court without a house use 0.
  const int32_t relationBefore = bInUse(house) ? own->iRelation(house) : 0;
  const int32_t result = iSendEnvoy(state, unit, iModeFor(unit), person);
  if (result == 0) {
    // After a failure only the court requests from mediation to imperial enemy send the computer's
    // envoy home; other missions stay and can be tried again. This too depends on the order of the
    // command numbers.
    if (bComputer(unit) && state >= COMMAND_MEDIATE && state <= COMMAND_IMPERIAL_ENEMY) vGoHome(unit);
    return 0;
  }
  // A new ally must not remain the house's target. This stands before the return for the player,
  // so it holds for both kinds of house.
  if (state == COMMAND_ALLIANCE && own->bIsAlliedWith(house) && own->pTargetHouse() == house) {
    own->pSetTargetHouse(MHouseHandle());
  }
  if (!bComputer(unit) || !unit.bIsValid()) return result;
  switch (state) {
    case COMMAND_ALLIANCE:
      // After a refusal the envoy stays for another try only if the draw gives 0. After an
      // agreement it looks for the next step in order: marriage, a spare court rank, a tribute,
      // and otherwise home.
      if (!own->bIsAlliedWith(house)) {
        if (iGameRandom(3, unit.pLeader()->iNumber(), house->iNumber()) != 0) vGoHome(unit);
      } else if (!house->bIsPlayer() && !unit.bGoingIntoCastle()) {
        vGoHome(unit);
      } else if (bMayMarry(own, house)) {
        vAimAt(unit, COMMAND_MARRIAGE, house);
      } else if (!own->pSpareCourtRank(house->pHead()).bIsNone()) {
        vAimAt(unit, COMMAND_RECOMMEND, house);
      } else if (unit.iMoney() >= kGiftMoney) {
        vAimAt(unit, COMMAND_TRIBUTE, house);
      } else {
        vGoHome(unit);
      }
      break;
    case COMMAND_THREATEN: {
      // A relief house is sought only when there is none yet; the threat is then followed by a
      // request to that ally for reinforcements.
      const MHouseHandle ally =
          own->pReliefHouse().bIsNone() ? own->pReliefCandidateAgainst(house) : MHouseHandle();
      if (bInUse(ally)) {
        vAimAt(unit, COMMAND_REINFORCE, ally);
      } else {
        vGoHome(unit);
      }
      break;
    }
    case COMMAND_TRIBUTE: {
      const int32_t relationAfter = own->iRelation(house);
      if (unit.bGoingIntoCastle() && bMayMarry(own, house)) {
        vAimAt(unit, COMMAND_MARRIAGE, house);
      } else if (relationBefore >= relationAfter && (house->bIsPlayer() || !unit.bMissionTribute())) {
        if (!own->pSpareCourtRank(house->pHead()).bIsNone()) {
          vAimAt(unit, COMMAND_RECOMMEND, house);
        } else {
          vGoHome(unit);
        }
      } else if (unit.iMoney() < kGiftMoney) {
        vGoHome(unit);
      } else if (relationBefore < relationAfter &&
                 (house->bIsPlayer() || own->iFriendshipPercent(house) >= 80)) {
        vAimAt(unit, COMMAND_ALLIANCE, house);
      }
      break;
    }
    case COMMAND_REINFORCE:
      if (!house->pAidedHouse().bIsNone() || house->bIsPlayer()) vGoHome(unit);
      break;
    case COMMAND_PERSUADE:
      if (!bInUse(unit.pTargetUnit())) vGoHome(unit);
      break;
    case COMMAND_OFFER: vAfterOffering(unit, own); break;
    case COMMAND_COURT_RANK:
      if (iCourtLevel(own) < iNextGrade(own)) {
        if (unit.iMoney() >= kGiftMoney) {
          vAimAtPalace(unit, COMMAND_OFFER);
        } else {
          vGoHome(unit);
        }
      }
      break;
    case COMMAND_LIFT_ENEMY: break;
    case COMMAND_WIN_OVER: {
      const MUnitHandle target = unit.pTargetUnit();
      // When the leader's castle is the unit's own, he has been won and the envoy becomes idle
      // where it stands instead of going home.
      if (bInUse(target) && unit.bOwnCastle(target->pLeader()->pCastle())) {
        unit.iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
      }
      break;
    }
    default: vGoHome(unit); break;  // marriage, break-off, recommendation, the court's requests
  }
  return result;
}

}  // namespace

// Gives each mission the common signature of unit and arrival flag. The flag is dropped, because
// the command's test itself decides whether the envoy is near enough.
#define ZM_ENVOY_MISSION(name, state) \
  int32_t name(MUnit& unit, bool) { return iEnvoyMission(unit, state); }
ZM_ENVOY_MISSION(iMissionAlliance, COMMAND_ALLIANCE)
ZM_ENVOY_MISSION(iMissionMarriage, COMMAND_MARRIAGE)
ZM_ENVOY_MISSION(iMissionBreakAlliance, COMMAND_BREAK_ALLIANCE)
ZM_ENVOY_MISSION(iMissionThreaten, COMMAND_THREATEN)
ZM_ENVOY_MISSION(iMissionTribute, COMMAND_TRIBUTE)
ZM_ENVOY_MISSION(iMissionReinforce, COMMAND_REINFORCE)
ZM_ENVOY_MISSION(iMissionRecommend, COMMAND_RECOMMEND)
ZM_ENVOY_MISSION(iMissionPersuade, COMMAND_PERSUADE)
ZM_ENVOY_MISSION(iMissionOffer, COMMAND_OFFER)
ZM_ENVOY_MISSION(iMissionCourtRank, COMMAND_COURT_RANK)
ZM_ENVOY_MISSION(iMissionMediate, COMMAND_MEDIATE)
ZM_ENVOY_MISSION(iMissionSubjugate, COMMAND_SUBJUGATE)
ZM_ENVOY_MISSION(iMissionImperialEnemy, COMMAND_IMPERIAL_ENEMY)
ZM_ENVOY_MISSION(iMissionLiftEnemy, COMMAND_LIFT_ENEMY)
ZM_ENVOY_MISSION(iMissionWinOver, COMMAND_WIN_OVER)
#undef ZM_ENVOY_MISSION

// --- Occupation on the way ------------------------------------------------------------------------

int32_t iMissionAutoOccupy(MUnit& unit) {
  if (!unit.bIsArmyOrNavy() || unit.bLeaderIsUprisingOrIndependent()) return 0;
  const MPoint at = unit.ptPosition();
  if (!gHexMap.bIsPort(at) && !gHexMap.bIsGoldMine(at)) return 0;
  const MCastleHandle land = gHexMap.pCastleAt(at);
  // Own and allied land is left alone, while land without a castle in use can be occupied. The
  // cell is redrawn only after the occupation has succeeded.
  if (bInUse(land) && (unit.bOwnCastle(land) || unit.bAlliedWithCastle(land))) return 0;
  if (iDoOccupy(unit, kArrival, MCommanderHandle(), MCastleHandle()) == 0) return 0;
  gMapWindow.vDrawCell(at);
  return 1;
}
