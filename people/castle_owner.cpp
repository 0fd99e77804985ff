// A castle changes hands: the one operation behind captures, defections, risings,
// submissions, abandonment, independence and historical events, and the two rules
// a house's succession asks of a castle (the retainers' reaction to a new head and
// the castle's leading retainer).
#include <algorithm>
#include <vector>

#include "map/hex_map.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/util.h"
#include "units/unit.h"
#include "world/handle_list.h"
#include "world/world.h"

namespace {

// The castle's daimyo and retainers who lead no unit.
constexpr uint32_t kPersonsWithoutUnit = 0x28018;
// The castle's retainers, unit leaders included.
constexpr uint32_t kCastleRetainers = 0x11;

// For these two causes the castle's people go over to the new house with it; for the others they
// may join, flee or die.
bool bFollowingCause(int32_t cause) { return cause == CAUSE_SUBMISSION || cause == CAUSE_EVENT; }

std::vector<MCommanderHandle> vListOf(MCommanderList& list) {
  std::vector<MCommanderHandle> persons;
  for (int32_t i = 0; i < list.iCount(); ++i) persons.push_back(list.pAt(i));
  return persons;
}

void vDrawCellOf(const MUnitHandle& unit) {
  gMapWindow.vDrawCell(unit->ptPosition());
}

// The loyalty a person brings when he follows his castle into the new house.
int32_t iFollowerLoyalty(const MCommanderHandle& person, const MHouseHandle& house) {
  const MCommanderHandle head = house->pHead();
  return person->iRecruitLoyalty(head, head);
}

}  // namespace

bool MCastle::bCapture(const MHouseHandle& house) { return bChangeOwner(CAUSE_CAPTURE, house); }

bool MCastle::bCaptureByUnit(const MUnitHandle& unit) {
  if (unit.bIsNone() || !unit->bIsValid()) return false;
  return bChangeOwner(CAUSE_CAPTURE, unit->pHouse());
}

// The none house as new owner makes the castle ownerless. One without a valid owner cannot be
// abandoned.
bool MCastle::bAbandon() {
  const MHouseHandle owner = pOwner();
  if (owner.bIsNone() || !owner->bIsValid()) return false;
  return bChangeOwner(CAUSE_ABANDONED, MHouseHandle());
}

// False means only that the owner would not change. The order matters: the persons are noted
// first, then the ownership links move, then missions, front castles, persons and units follow,
// and the old house's succession comes last, when it is known what became of its head.
bool MCastle::bChangeOwner(int32_t cause, const MHouseHandle& newHouse) {
  const MCastleHandle self(*this);
  const MHouseHandle old = pOwner();
  if (newHouse == old) return false;

  // Taken before anything moves, because the steps below send these persons away and the last one
  // must still find the same people.
  MCommanderList concerned(kCommanderCount);
  concerned.iSelectInCastle(self, kPersonsWithoutUnit);
  const std::vector<MCommanderHandle> persons = vListOf(concerned);

  old->bRemoveCastle(self);
  pSetOwner(newHouse);
  // A castle that becomes ownerless enters no house's chain.
  if (newHouse->bIsValid()) newHouse->bAddCastle(self);

  // Missions aimed at the castle are settled anew; one that cannot be may follow a
  // person of the castle instead.
  for (int32_t i = 0; i < kUnitCount; ++i) {
    const MUnitHandle unit = gWorld.units.pAt(i);
    // The walk ends at the first unused slot, so it relies on the units in use standing without
    // gaps at the front of the list.
    if (unit.bIsNone() || !unit->bIsValid()) break;
    if (unit->bFindMissionTarget(self)) continue;
    for (const MCommanderHandle& person : persons) {
      if (unit->bForgetCommander(person)) break;
    }
  }

  for (int32_t i = 0; i < kCastleCount; ++i) {
    const MCastleHandle castle = gWorld.castles.pAt(i);
    if (castle.bIsNone()) break;
    // Both directions are cleared: this castle's own front castle, and every castle that had this
    // one as its front.
    if (castle == self || castle->pFrontCastle() == self) castle->pSetFrontCastle(MCastleHandle());
  }

  for (const MCommanderHandle& person : persons) {
    person->bClearTraining();
    // The notice stays set through all the moves and the succession, and is cleared for the same
    // persons near the end.
    person->bSetNoUnitNotice();
  }

  MPoint start = pPosition();
  // Drawn once, so everyone driven out below leaves with the same start and direction.
  const int32_t direction = gHexMap.iRandomStep(start, true);
  std::vector<MCastleHandle> refuges;
  // The lost castle has already left the old house's chain, so only its remaining castles are
  // refuges. The step limit ends the walk even if the chain loops.
  if (old->bIsValid()) {
    int32_t steps = 0;
    for (MCastleHandle c = old->pCastleChain()->pHead(); !c.bIsNone() && steps < kCastleCount;
         c = c->pNextInHouse(), ++steps) {
      refuges.push_back(c);
    }
  }
  // Call it only when refuges is not empty, as there is no entry to pick otherwise. Each call
  // draws anew, so people of one castle may scatter to several.
  const auto pRefuge = [&refuges] {
    return refuges[static_cast<size_t>(iRandomBelow(static_cast<int32_t>(refuges.size())))];
  };
  MCommanderHandle oldHead;

  // A capture skips this loop; it touches only the units further down.
  if (cause != CAUSE_CAPTURE) {
    for (const MCommanderHandle& person : persons) {
      if (newHouse->bIsValid() && person == newHouse->pHead()) continue;
      if (old->bIsValid() && person == old->pHead()) {
        oldHead = person;
        // Only a submission spares the old head: he becomes a retainer and goes on below like the
        // others. His handle is kept either way, as it triggers the succession.
        if (cause != CAUSE_SUBMISSION) {
          person->bDie(MHouseHandle());
          continue;
        }
        person->iSetRank(RANK_SENIOR_ELDER);
        person->iSetStatus(STATUS_RETAINER);
      }
      if (bFollowingCause(cause)) {
        int32_t rank = person->iRank();
        if (cause == CAUSE_SUBMISSION) {
          if (person->bIsDaimyo()) person->iSetRank(RANK_SENIOR_ELDER);
          person->iHalveMeritAndRerank();
          // An event passes on the person's present rank, while a submission passes -1 after his
          // merit is halved and his rank worked out again.
          rank = -1;
        }
        person->bEnterService(self, iFollowerLoyalty(person, newHouse), MCommanderHandle(), rank);
        continue;
      }
      // For the remaining causes a person is first asked whether he joins the new house. If not,
      // he needs a free unit record to leave with, and dies when there is none.
      if (person->bJoinsConqueror(newHouse, old)) {
        person->bEnterService(self, person->iLoyaltyOnJoining(newHouse, 0), MCommanderHandle(), person->iRank());
        continue;
      }
      const MUnitHandle unit = gWorld.pFreeUnitRecord();
      if (unit.bIsNone()) {
        person->bDie(MHouseHandle());
      } else if (!refuges.empty()) {
        const MCastleHandle refuge = pRefuge();
        // Without a way out (no step from the castle) no unit can be made, and
        // the castle loses him as it loses a person with no unit record left.
        if (!unit->bCreateMover(person, start, direction, refuge)) {
          person->bDie(MHouseHandle());
          continue;
        }
        // The new mover may already hang in this castle's chain. Left there, it would be handled
        // again by the unit steps below.
        if (units.bContains(unit)) vRemoveUnit(unit);
        refuge->vAddUnit(unit);
      } else if (!person->bPlaceUnit(unit, start)) {
        person->bDie(MHouseHandle());
      }
    }
  }

  // Collected first because moving a unit to a refuge relinks it, and following its next link
  // would then lead into the refuge's chain.
  std::vector<MUnitHandle> castleUnits;
  {
    int32_t steps = 0;
    for (MUnitHandle u = units.pHead(); !u.bIsNone() && steps < kUnitCount; u = u->pNextInCastle(), ++steps) {
      castleUnits.push_back(u);
    }
  }
  for (const MUnitHandle& unit : castleUnits) {
    const MCommanderHandle leader = unit->pLeader();
    if (cause == CAUSE_EVENT) {
      unit->bEnterCastleAndRefresh(self);
    } else if (cause == CAUSE_SUBMISSION) {
      // A daimyo leading a unit is demoted like one without a unit and his unit is brought into
      // the castle. Other leaders change service but their units are not moved.
      if (leader->bIsDaimyo()) {
        oldHead = leader;
        leader->iSetRank(RANK_SENIOR_ELDER);
        leader->iSetStatus(STATUS_RETAINER);
        leader->iHalveMeritAndRerank();
        leader->bEnterService(self, iFollowerLoyalty(leader, newHouse), MCommanderHandle(), -1);
        unit->bEnterCastleAndRefresh(self);
      } else {
        leader->iHalveMeritAndRerank();
        leader->bEnterService(self, iFollowerLoyalty(leader, newHouse), MCommanderHandle(), -1);
      }
    } else if (!refuges.empty()) {
      const MCastleHandle refuge = pRefuge();
      vRemoveUnit(unit);
      refuge->vAddUnit(unit);
      if (unit->bIsWorkUnit()) {
        unit->bBecomeMover();
        vDrawCellOf(unit);
      }
    } else {
      // With no castle left to flee to, the unit becomes ronin, and a daimyo among the leaders
      // sets off the succession. Where a refuge exists he flees and stays head.
      if (leader->bIsDaimyo()) oldHead = leader;
      unit->vBecomeRonin();
      if (cause == CAUSE_CAPTURE && newHouse->bIsValid()) {
        const MCommanderHandle lord = leader->pLord();
        // The captor is recorded as former house unless the leader's lord already serves that
        // house.
        if (lord.bIsNone() || lord->pHouse() != newHouse) leader->pSetFormerHouse(newHouse);
      }
      vDrawCellOf(unit);
    }
  }

  // Missions are checked once more now that units have changed castle, house or kind.
  for (int32_t i = 0; i < kUnitCount; ++i) {
    const MUnitHandle unit = gWorld.units.pAt(i);
    if (unit.bIsNone() || !unit->bIsValid()) break;
    unit->bCheckMission();
  }

  if (!oldHead.bIsNone()) old->bSuccession(bFollowingCause(cause) ? false : true);
  for (const MCommanderHandle& person : persons) person->bClearNoUnitNotice();

  bUnmarkDelegated();
  pSetFrontCastle(MCastleHandle());
  return true;
}

// The house must already have its new head, since every reaction is measured against
// owner->pHead().
void MCastle::vCommandersReact(int32_t heirRank) {
  const MHouseHandle owner = pOwner();
  if (owner.bIsNone() || !owner->bIsValid()) return;
  MCommanderList retainers(kCommanderCount);
  if (retainers.iSelectInCastle(MCastleHandle(*this), kCastleRetainers) <= 0) return;
  const MCommanderHandle head = owner->pHead();
  // Politics 80 and intelligence 80 give 20 + 10 = 30, which lowers the chance of a promised
  // defection below.
  const int32_t bearing = head->iPolitics() / 4 + head->iIntelligence() / 8;
  for (const MCommanderHandle& c : vListOf(retainers)) {
    if (c == head) continue;
    const int32_t d = c->iAffinityDistance(head);
    // Grows with the retainer's rank from heirRank upward: with heirRank 3, rank 5 gives 3, rank 3
    // gives 1 and rank 2 gives 0.
    const int32_t e = std::max(0, c->iRank() - heirRank + 1);
    const int32_t loyalty = c->iLoyalty();
    if (c->bIsRelatedTo(head)) {
      // A distance of 3 adds 4 * 5 = 20, and 8 changes nothing.
      c->iSetLoyalty(std::min(100, loyalty + 4 * (8 - d)));
    } else if (c->pLord() == head) {
      // The head's own followers gain while e + d is below 8 and lose above it: e 1 and d 2 add
      // 10.
      c->iSetLoyalty(std::clamp(loyalty + 2 * (8 - e - d), 0, 100));
    } else {
      const int32_t lowered = std::max(0, loyalty - 2 * (e + d));
      c->iSetLoyalty(lowered);
      // Loyalty 70 with e 1 and d 5 drops to 58; with a bearing of 30 the chance is (10 + 100 - 58
      // - 30) / 2 = 11. The test for p > 0 must come before the cast, which would turn a negative
      // value into a huge one.
      const int32_t p = (2 * d + 100 - lowered - bearing) / 2;
      if (p > 0 && bChance(static_cast<uint32_t>(p))) c->bSetPromisedDefection();
    }
  }
}

// The house's capital answers none, as does a castle without a valid owner or without retainers.
MCommanderHandle MCastle::pSeniorCommander() const {
  const MHouseHandle owner = pOwner();
  if (owner.bIsNone() || !owner->bIsValid() || owner->pCapital().pGet() == this) return MCommanderHandle();
  MCommanderList retainers(kCommanderCount);
  retainers.iSelectInCastle(MCastleHandle(const_cast<MCastle&>(*this)), kCastleRetainers);
  const int32_t n = retainers.iCount();
  if (n <= 0) return MCommanderHandle();
  if (n == 1) return retainers.pAt(0);
  retainers.vSortByColumn(14, false);
  MCommanderHandle best = retainers.pAt(0);
  const auto sum = [](const MCommanderHandle& c) { return c->iPolitics() + c->iCombat() + c->iIntelligence(); };
  int32_t bestSum = sum(best);
  // The loop stops at the first different rank, so it needs the sort to bring the highest rank to
  // the front with equals together. Within that rank the largest sum of the three abilities wins,
  // and a tie keeps the earlier one.
  for (int32_t i = 1; i < n && retainers.pAt(i)->iRank() == best->iRank(); ++i) {
    const MCommanderHandle c = retainers.pAt(i);
    if (sum(c) > bestSum) {
      best = c;
      bestSum = sum(c);
    }
  }
  return best;
}
