// The computer's dealings with other houses, uprisings, ronin and the court: the
// house's envoys with gifts, each castle's part of the house's plan of the month
// (threat, court petition, relief request), envoys to uprisings, the recruiting of
// ronin and the envoys to the imperial palace.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "people/house.h"
#include "platform/util.h"
#include "turn/castle_turn.h"
#include "turn/decision_steps.h"
#include "turn/house_evaluation.h"
#include "units/unit.h"
#include "units/unit_cell_index.h"
#include "world/chains.h"
#include "world/court_rank.h"
#include "world/world.h"

using namespace decision;

namespace {

// The limit is exclusive: a house with 10 or more alliance points gets no envoy from vSendEnvoys.
constexpr int32_t kFriendlyAlliancePoints = 10;
// Compared with "greater than", so an alliance is proposed from a friendship of 60 upwards.
constexpr int32_t kAllianceFriendship = 59;
constexpr int32_t kEnvoyMinimumGold = 2000;
constexpr int32_t kDiplomacySkill = 3;
// Envoys with money to bring are not sent out with less than this.
constexpr int32_t kSmallestGift = 200;
constexpr int32_t kCourtEnvoyCommanders = 4;
constexpr int32_t kCourtDraw = 12;
constexpr int32_t kShogunAllianceDraw = 6;
constexpr int32_t kImperialEnemyGrade = 15;

// House numbers start at 1 and the tables at 0, so house 1 gives index 0. None or a number outside
// the table gives -1.
int32_t iIndex(const MHouseHandle& house) {
  if (house.bIsNone()) return -1;
  const int32_t i = house->iNumber() - 1;
  return i >= 0 && i < kHouseCount ? i : -1;
}

bool bInArea(const MUnit& unit, const MCastleHandle& castle) {
  return gHexMap.iCastleNo(unit.ptPosition()) == castle->iId();
}

bool bIdleAtHome(const MUnitHandle& unit) {
  // A unit heading for, or standing with orders for, its own home castle counts as idle too, so an
  // envoy on his way back can be given new work.
  return unit->bHasNoMission() || (unit->bTargetIsCastle() && unit->pTargetCastle() == unit->pHomeCastle());
}

// Forms an envoy of the leader beside the castle, gives it the mission and lets it
// act; false when no record or start cell is free.
bool bSendEnvoy(const MCastleHandle& castle, const MCommanderHandle& leader, int32_t money, int32_t mission,
                int32_t targetKind, const MHouseHandle& house, int32_t targetId) {
  const MUnitHandle record = gWorld.pFreeUnitRecord();
  if (record.bIsNone() || !bInUse(leader)) return false;
  MPoint cell;
  // The start cell is found before the record is filled, so a castle with no room around it leaves
  // the record free.
  const int32_t facing = iStartCell(castle, cell, false);
  if (facing < 0) return false;
  if (!record->bCreateEnvoy(leader, cell, facing, money, targetKind, house)) return false;
  // The mission must be set before vActNow, which lets the envoy make his move at once instead of
  // waiting for a later turn.
  record->iSetMission(mission, targetKind, targetId, 0);
  vActNow(record, cell);
  return true;
}

// What one record adds to the search for an uprising in the castle's area and for
// the castle's envoys: the first of each in the table's order.
void vScanForWinOver(MUnit& unit, const MCastleHandle& castle, MUnitHandle& uprising, MUnitHandle& busy,
                     MUnitHandle& idle, bool& hostile) {
  if (!unit.bIsValid()) return;
  const MUnitHandle u(unit);
  const bool here = bInArea(unit, castle);
  // The none tests keep the first match in table order. The hostile flag below works differently:
  // once a record sets it, no later one clears it.
  if (here && uprising.bIsNone() && (unit.bLeaderIsIndependent() || unit.bLeaderIsPeasant())) uprising = u;
  if (here && unit.bIsFighting() && unit.bEnemyCastle(castle) && !unit.bOwnCastle(castle)) hostile = true;
  if (unit.bIsEnvoy() && unit.pHomeCastle() == castle) {
    // An envoy already winning somebody over is noted apart from an idle one, because he stops the
    // castle from sending another.
    if (unit.bMissionWinOver()) {
      if (busy.bIsNone()) busy = u;
    } else if (idle.bIsNone() && bIdleAtHome(u)) {
      idle = u;
    }
  }
}

}  // namespace

// --- The house's envoys --------------------------------------------------------------------

MHouseHandle MHouseEvaluation::pChooseEnvoyTarget() const {
  const MHouseHandle own = house;
  if (!bInUse(own)) return MHouseHandle();
  const int32_t ownStrength = iHouseStrength(iIndex(own));
  const bool shogun = bIsShogunHouse(own);
  // Nothing in the walks changes the house's target.
  const MHouseHandle ownTarget = own->pTargetHouse();
  const auto candidate = [&](const MHouseHandle& h) {
    // Excludes houses already friendly enough, houses an envoy is on his way to, and the house's
    // own target of attack.
    return bInUse(h) && h != own && own->iAlliancePoints(h) < kFriendlyAlliancePoints &&
           iEnvoysUnderWay(iIndex(h)) == 0 && h != ownTarget;
  };
  MHouseHandle best;
  int32_t bestGap = 0;
  // Nothing in the walk moves a castle: the house's border owners are taken once.
  const MHouse::MBorderOwners borders = own->mBorderOwners();
  for (int32_t i = 0; i < kHouseCount; ++i) {
    const MHouseHandle h = gWorld.houses.pAt(i);
    if (!candidate(h) || !own->bBordersHouse(h, borders)) continue;
    const int32_t strength = iHouseStrength(iIndex(h));
    // An ordinary house courts stronger neighbours: with strength 100 and neighbours of 80, 150
    // and 180, it picks 180. The shogun's house accepts weaker ones too, so its gap can be
    // negative and the first candidate has to be taken without comparing.
    if (!shogun && ownStrength >= strength) continue;
    const int32_t gap = strength - ownStrength;
    // A tie is settled by a coin toss against the current choice, so among three equals the last
    // one seen has an even chance and the first one a quarter.
    if (best.bIsNone() || gap > bestGap || (gap == bestGap && iRandomBelow(2) == 0)) {
      best = h;
      bestGap = gap;
    }
  }
  // The shogun's house alone goes on to a second walk when no neighbour qualifies. That walk drops
  // the border condition and takes the house whose capital is the fewest steps away.
  if (!best.bIsNone() || !shogun) return best;
  const MCastleHandle capital = own->pCapital();
  int32_t fewest = 0;
  for (int32_t i = 0; i < kHouseCount; ++i) {
    const MHouseHandle h = gWorld.houses.pAt(i);
    if (!candidate(h)) continue;
    // Without a capital of its own every distance is 0, and the coin tosses alone decide.
    const int32_t steps = bInUse(capital) ? capital->iStepsTo(h->pCapital()) : 0;
    if (best.bIsNone() || steps < fewest || (steps == fewest && iRandomBelow(2) == 0)) {
      best = h;
      fewest = steps;
    }
  }
  return best;
}

MCommanderHandle MHouseEvaluation::pChooseEnvoy(int32_t skill, int32_t minimumGold) const {
  MCommanderHandle fallback;
  MCommanderList list(kCommanderCount);
  for (int32_t i = 0; i < castles.iCount(); ++i) {
    const MCastleHandle castle = castles.pAt(i);
    if (!bInUse(castle)) continue;
    // A negative minimum switches the test off. The castle's expected balance counts along with
    // its gold, so the gold in hand may be lower than the minimum.
    if (minimumGold >= 0 && castle->iGold() + castle->iGoldBalance() < minimumGold) continue;
    // A castle with a single commander is passed over, so sending an envoy does not empty it.
    if (castle->iCommanderCount() < 2) continue;
    castle->iCommandersToList(list);
    for (int32_t k = 0; k < list.iCount(); ++k) {
      const MCommanderHandle c = list.pAt(k);
      if (!bInUse(c)) continue;
      if (skill == kDiplomacySkill && c->bIsDaimyo()) continue;
      // The first commander with the skill ends the search across all castles. Without one, the
      // last eligible commander seen goes instead, so none means that no castle qualified or had
      // anyone to send.
      if (c->bHasDomesticSkill(skill)) return c;
      fallback = c;
    }
  }
  return fallback;
}

void MHouseEvaluation::vSendEnvoys() {
  if (!bInUse(house)) return;
  // Each envoy sent marks its target as visited, so the walk ends after every house.
  for (int32_t round = 0; round < kHouseCount && !gWorld.pFreeUnitRecord().bIsNone(); ++round) {
    const MHouseHandle target = pChooseEnvoyTarget();
    if (target.bIsNone()) return;
    const MCommanderHandle envoy = pChooseEnvoy(kDiplomacySkill, kEnvoyMinimumGold);
    if (envoy.bIsNone()) return;
    const MCastleHandle castle = envoy->pCastle();
    if (!bInUse(castle)) return;
    MPoint cell;
    const int32_t facing = iStartCell(castle, cell, true);
    // Ends the round for the whole house: nothing has changed, so the next pass could pick the
    // same envoy and castle again.
    if (facing < 0) return;
    // Between 1000 and 1700, limited to the gold in hand. A castle with 900 gold and a balance of
    // 1200 passes the minimum of 2000, but can give no more than 900.
    const int32_t gold = std::min(1000 + iRandomBelow(201) + iRandomBelow(501), castle->iGold());
    // Read before the envoy is created, for the rank count that is corrected further down.
    const int32_t rank = envoy->iRank();
    const MUnitHandle record = gWorld.pFreeUnitRecord();
    // The same envoy would be chosen again: a refused creation ends the month's envoys.
    if (!record->bCreateEnvoy(envoy, cell, facing, gold, TARGET_HOUSE, target)) return;
    const int32_t mission = house->iFriendshipPercent(target) > kAllianceFriendship ? COMMAND_ALLIANCE : COMMAND_TRIBUTE;
    record->iSetMission(mission, TARGET_HOUSE, target->iNumber(), 0);
    iAddHouseCounter(iIndex(target), 1);
    castle->iSubGold(gold);
    // All castle records of the evaluation drop the target as hostile, so plans made later in the
    // turn do not treat the house being courted as an enemy.
    for (int32_t i = 0; i < count; ++i) records[i].vRemoveHostile(iIndex(target));
    // The evaluation was counted while the envoy was still in the castle; his rank is taken off
    // and the flags are set anew to match who is left.
    if (MCastleEvaluation* r = pFindCastleRecord(castle)) {
      r->iSubRankCount(rank, 1);
      r->vSetCommanderFlags(house);
    }
    vActNow(record, cell);
  }
}

// The envoys go first, so the redistribution works with the gold and commanders that remain after
// them.
void MHouseEvaluation::vDiplomacyTurn() {
  vSendEnvoys();
  vRedistribute();
}

// --- A castle's part of the house's plan -----------------------------------------------

void MCastleTurn::vDiplomacy(const MCastleHandle& castle) {
  if (!bInUse(castle)) return;
  const MHouseHandle owner = castle->pOwner();
  if (!bInUse(owner)) return;
  const MHouseHandle target = owner->pTargetHouse();
  if (gWorld.pFreeUnitRecord().bIsNone()) return;
  MPoint probe;
  // The cell found here is thrown away. It is an early test that an envoy could start at all, and
  // each sending looks up its own cell again.
  if (iStartCell(castle, probe, false) < 0) return;
  MCommanderList candidates(kCommanderCount);
  // Two commanders without a unit are required, so one stays behind when the other leaves as
  // envoy.
  if (iSelect(candidates, castle, kWithoutUnit) < 2) return;
  // The wider selection with the daimyo runs when the first found nobody, so he travels himself
  // only if no other diplomat is free.
  if (iSelect(candidates, castle, kFreeDiplomats) == 0 && iSelect(candidates, castle, kFreeDiplomatsAndDaimyo) == 0) {
    return;
  }
  candidates.vSortByColumn(kPolitics, false);
  // Takes the person off the list even if the sending then fails, so each plan below uses a
  // different envoy. The list must not be empty when this is called.
  const auto next = [&candidates]() {
    const MCommanderHandle c = candidates.pAt(0);
    candidates.iRemoveAt(0);
    return c;
  };
  const bool targetOk = bInUse(target) && target != owner;

  if (bIsShogunHouse(owner) && targetOk && target->pHead()->bEventFlag4() && !target->bIsPlayer()) {
    // An existing alliance, or a miss in five of six draws, ends the castle's diplomacy for this
    // turn, the plans below included. When the draw hits, the code goes on to them with one
    // candidate fewer.
    if (owner->bIsAlliedWith(target) || iRandomBelow(kShogunAllianceDraw) != 0) return;
    bSendEnvoy(castle, next(), 0, COMMAND_ALLIANCE, TARGET_HOUSE, target, target->iNumber());
  }
  if (owner->bPlansThreat() && targetOk && candidates.iCount() > 0) {
    if (bSendEnvoy(castle, next(), 0, COMMAND_THREATEN, TARGET_HOUSE, target, target->iNumber())) {
      // The plan is struck off once an envoy is really on his way. Otherwise the mark stays, and
      // another castle of the house can still carry it out.
      owner->bUnmarkPlansThreat();
    }
  }
  if (owner->bPlansCourtPetition() && targetOk && candidates.iCount() > 0) {
    const MHouseHandle current = gWorld.currentHouse;
    const bool enemyOfCourt = bInUse(current) && current->bHeadRankAtLeast(kImperialEnemyGrade) &&
                              !target->bIsCourtEnemy();
    // Having the target declared an enemy needs a head of high enough rank and a target that is
    // not one already. In all other cases the petition asks for an order to subjugate it.
    const int32_t mission = enemyOfCourt ? COMMAND_IMPERIAL_ENEMY : COMMAND_SUBJUGATE;
    if (bSendEnvoy(castle, next(), 0, mission, TARGET_PALACE, MHouseHandle(), 0)) owner->bUnmarkPlansCourtPetition();
  }
  if (owner->bPlansReliefRequest() && candidates.iCount() > 0) {
    const MHouseHandle helper = owner->pReliefCandidateAgainst(MHouseHandle());
    if (!bInUse(helper)) return;
    // The computer's own money (kComputerEnvoyMoneyIsFree): the castle does not pay it.
    const int32_t money = std::min(600 + iRandomBelow(201) + iRandomBelow(501), castle->iSpendableGold() / 2);
    if (money < kSmallestGift) return;
    if (bSendEnvoy(castle, next(), money, COMMAND_REINFORCE, TARGET_HOUSE, helper, helper->iNumber())) {
      owner->bUnmarkPlansReliefRequest();
      if (!kComputerEnvoyMoneyIsFree) castle->iSubGold(money);
    }
  }
}

// --- Uprisings and ronin ------------------------------------------------------------------

bool MCastleTurn::bWinOverUprisings(const MCastleHandle& castle) {
  // The result is about fighting, not about the envoy: true means that no hostile unit is fighting
  // in the castle's area, whether or not anybody was sent to an uprising.
  if (!bInUse(castle)) return true;
  struct MFound {
    MUnitHandle uprising;
    MUnitHandle busy;
    MUnitHandle idle;
    bool hostile = false;
    // Comparing all four fields lets the check below catch a unit that the quick walk missed, as
    // well as one it picked in a different order.
    bool operator==(const MFound&) const = default;
  };
  // Only a unit in the castle's area or an envoy counts here. This walk runs for
  // every castle of every house turn; with quick set, a record that is free, or
  // neither an envoy nor on a cell carrying the castle's number, is passed over
  // from its own fields without following its leader. The walk has no side
  // effects, so the plain walk can be run beside it and compared.
  const int32_t id = castle->iId();
  // The quick walk also ends past the last record ever given a leader.
  const auto scan = [&](bool quick) {
    MFound found;
    const int32_t end = quick ? gUnitCellIndex.iTableWalkEnd() : kUnitCount;
    for (int32_t slot = 0; slot < end; ++slot) {
      MUnit& unit = gUnits[slot];
      if (quick && (!unit.bMayBeValid() ||
                    (unit.iStoredKind() != UNIT_ENVOY && gHexMap.iCastleNo(unit.ptStoredCell()) != id))) {
        continue;
      }
      vScanForWinOver(unit, castle, found.uprising, found.busy, found.idle, found.hostile);
    }
    return found;
  };
  const MFound found = scan(true);
  // A debugging aid: with the switch on, both walks run and any difference stops the program,
  // since it would mean that the quick filter skips a record that counts.
  if (gCheckUnitIndex != 0 && !(scan(false) == found)) {
    std::fprintf(stderr, "castle turn: the quick walk over castle %d's area differs from the plain walk\n", id);
    std::abort();
  }
  const MUnitHandle uprising = found.uprising;
  const MUnitHandle busy = found.busy;
  const MUnitHandle idle = found.idle;
  const bool hostile = found.hostile;
  // One envoy at a time: while one of the castle's envoys is winning somebody over, no second one
  // is sent, even if another uprising stands in the area.
  if (busy.bIsNone() && !uprising.bIsNone()) {
    MUnitHandle envoy = idle;
    if (envoy.bIsNone()) {
      const MUnitHandle record = gWorld.pFreeUnitRecord();
      MCommanderList list(kCommanderCount);
      // Three selections are tried from the most suitable to the widest, and the first that finds
      // somebody is used. As above, two commanders without a unit must be there to begin with.
      if (!record.bIsNone() && iSelect(list, castle, kWithoutUnit) >= 2 &&
          (iSelect(list, castle, kFreeDiplomats) > 0 || iSelect(list, castle, kFreeDiplomatsAndDaimyo) > 0 ||
           iSelect(list, castle, kFreeRetainersToAct) > 0)) {
        list.vSortByColumn(kPolitics, false);
        MPoint cell;
        const int32_t facing = iStartCell(castle, cell, false);
        if (facing >= 0 && record->bCreateEnvoy(list.pAt(0), cell, facing, 0, TARGET_UNIT, MHouseHandle())) {
          envoy = record;
        }
      }
    }
    if (!envoy.bIsNone()) {
      // An independent leader is won over; the other kind the scan accepts, a peasant leader, is
      // persuaded.
      const int32_t mission = uprising->bLeaderIsIndependent() ? COMMAND_WIN_OVER : COMMAND_PERSUADE;
      envoy->iSetMission(mission, TARGET_UNIT, uprising->iNumber(), 0);
      vActNow(envoy, envoy->ptPosition());
    }
  }
  return !hostile;
}

bool MCastleTurn::bRecruitRonin(const MCastleHandle& castle) {
  if (!bInUse(castle)) return false;
  MCommanderList recruiters(kCommanderCount);
  // Each round uses up one recruiter, so the loop normally ends when none is free; the bound keeps
  // it finite in any case.
  for (int32_t round = 0; round < kCommanderCount; ++round) {
    if (iSelect(recruiters, castle, kFreeRecruiters) == 0) return false;
    const MCommanderHandle recruiter = recruiters.pAt(recruiters.iCount() - 1);
    MCommanderHandle ronin[kSectionCount * 8];
    int32_t n = 0;
    for (const MUnit& unit : gUnits) {
      if (!unit.bIsValid() || !unit.bIsRonin() || !bInArea(unit, castle)) continue;
      const MCommanderHandle person = unit.pLeader();
      // Ronin beyond the size of the array are left out of the draw instead of being written past
      // its end.
      if (bInUse(person) && person->bIsRonin() && n < static_cast<int32_t>(std::size(ronin))) ronin[n++] = person;
    }
    if (n == 0) return false;
    const MCommanderHandle chosen = ronin[iRandomBelow(n)];
    // Marked before the answer is known, so a refusal costs the recruiter his action too. The next
    // round draws afresh with another recruiter and may hit the same ronin again.
    recruiter->bSetActed();
    if (chosen->bRoninAccepts(recruiter)) {
      chosen->bRecruitInto(castle, recruiter);
      chosen->bSetActed();
      // One success is enough: at most one ronin joins per call.
      return true;
    }
  }
  return false;
}

// --- The court ----------------------------------------------------------------------------------

MUnitHandle MCastleTurn::pCourtEnvoyUnit(const MCastleHandle& castle, int32_t mission) {
  if (!bInUse(castle)) return MUnitHandle();
  if (gHouseEvaluation.iCountKind(castle, UNIT_ENVOY) > 0) {
    MUnitHandle reuse;
    bool atCourt = false;
    MUnitHandle u = castle->pUnitChain()->pHead();
    // The guard ends the walk after kUnitCount steps, even if the chain should run in a circle.
    for (int32_t guard = 0; !u.bIsNone() && guard < kUnitCount; ++guard, u = u->pNextInCastle()) {
      if (!u->bIsValid() || !u->bIsEnvoy()) continue;
      // Relies on the court commands lying side by side in the enumeration, from COMMAND_OFFER to
      // COMMAND_LIFT_ENEMY. A command inserted between them would count as a court mission.
      if (u->iMission() >= COMMAND_OFFER && u->iMission() <= COMMAND_LIFT_ENEMY) atCourt = true;
      // For an offering the envoy must still carry at least 200, the same smallest gift that a new
      // envoy needs. For a rank request his money does not matter.
      if (reuse.bIsNone() && bIdleAtHome(u) && (mission != COMMAND_OFFER || u->iMoney() > 199)) reuse = u;
    }
    if (atCourt) return MUnitHandle();
    if (!reuse.bIsNone()) return reuse;
  }
  return gWorld.pFreeUnitRecord();
}

void MCastleTurn::vCourtRelations(const MCastleHandle& castle) {
  if (!bInUse(castle) || castle->bOwnerIsPlayer()) return;
  // Each castle gets past this in one of twelve turns on average, which spaces out the missions to
  // the court.
  if (iRandomBelow(kCourtDraw) != 0) return;
  const MHouseHandle owner = castle->pOwner();
  if (!bInUse(owner)) return;
  const MCommanderHandle head = owner->pHead();
  const int32_t level = iLevelOfValue(owner->iCourtStanding());
  int32_t mission = COMMAND_COURT_RANK;
  // A rank is asked for when the head lacks the one his standing deserves and one is available.
  // Otherwise the envoy brings a gift, unless the standing is already at its maximum and a gift
  // could add nothing.
  if (head->bHoldsCourtRankOfGrade(level) || !owner->bCourtRankAvailable()) {
    if (owner->iCourtStanding() >= owner->iCourtStandingMax()) return;
    mission = COMMAND_OFFER;
  }
  const MUnitHandle unit = pCourtEnvoyUnit(castle, mission);
  if (unit.bIsNone()) return;
  // An invalid unit is a free record that still has to be made into an envoy. A reused envoy skips
  // this block and goes with the money he already has.
  if (!unit->bIsValid()) {
    if (castle->iCommanderCount() < kCourtEnvoyCommanders) return;
    MCommanderList list(kCommanderCount);
    if (iSelect(list, castle, kFreeDiplomats) == 0 && iSelect(list, castle, kFreeRetainersToAct) == 0) return;
    list.vSortByColumn(kPolitics, false);
    MPoint cell;
    const int32_t facing = iStartCell(castle, cell, false);
    if (facing < 0) return;
    // The computer's own money (kComputerEnvoyMoneyIsFree): the castle does not pay it.
    const int32_t money = std::min(300 + iRandomBelow(301) + iRandomBelow(301), castle->iSpendableGold() / 2);
    if (money < kSmallestGift) return;
    if (!unit->bCreateEnvoy(list.pAt(0), cell, facing, money, TARGET_PALACE, MHouseHandle())) return;
    if (!kComputerEnvoyMoneyIsFree) castle->iSubGold(money);
  }
  // New and reused envoys meet here. The order is given before vActNow so that the move made at
  // once already heads for the palace.
  unit->iSetMission(mission, TARGET_PALACE, 0, 0);
  vActNow(unit, unit->ptPosition());
}
