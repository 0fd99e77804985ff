// The course of a person's life: entering a house's service, leaving it as a
// ronin, founding or inheriting a house, and death. Each operation changes the
// person first and then the castle, unit and house records around him, so that the
// chains of persons, units and castles agree with the persons afterwards.
#include <cstring>

#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "units/unit.h"
#include "world/data_faults.h"
#include "world/game_state.h"
#include "world/handle_list.h"
#include "world/world.h"

namespace {

constexpr int32_t kFirstNextGeneration = 701;
constexpr int32_t kLastNextGeneration = 732;
constexpr int32_t kFirstTreasure = 1;
constexpr int32_t kLastTreasure = 200;
constexpr int32_t kRoninLoyalty = 50;
// Causes of a change of castle owner.
constexpr int32_t kCauseRetainerRising = 2;
constexpr int32_t kCauseFounded = 5;

MCommanderHandle pSelf(MCommander& c) { return MCommanderHandle(c); }


// Keeps the candidate that goes first among heirs; the scan keeps the current
// choice unless the next one goes before it.
void vKeepFirstHeir(MCommanderHandle& best, const MCommanderHandle& candidate) {
  if (best.bIsNone() || candidate->bPrecedesInSuccession(best)) best = candidate;
}

}  // namespace

// --- Service -------------------------------------------------------------------------

bool MCommander::bEnterService(const MCastleHandle& k, int32_t v, const MCommanderHandle& newLord, int32_t r) {
  if (!bIsValid()) return false;
  const MCommanderHandle self = pSelf(*this);
  const MCastleHandle q = castle;
  const MUnitHandle u = pUnit();
  int32_t newMerit = merit;
  bool meritFromTable = true;
  // Whether he arrives with his unit, so that the castle's chain of units takes
  // him rather than its chain of persons.
  bool arrivesWithUnit = false;

  switch (status) {
    case STATUS_RONIN:
      if (bInUse(u)) u->vRemove(true);
      r = 0;
      break;
    case STATUS_INDEPENDENT:
      r = 0;
      // An independent without a unit (or without a castle to go to) joins the
      // castle's chain himself, or he would be a retainer found in no chain.
      if (bInUse(u) && bInUse(k)) {
        k->vAddUnit(u);
        u->iSetMission(COMMAND_ENTER_CASTLE, TARGET_CASTLE, k->iId(), 0);
        arrivesWithUnit = true;
      }
      break;
    case STATUS_DAIMYO:
    case STATUS_RETAINER:
      if (r == -1) {
        r = rank;
        meritFromTable = false;
      }
      if (bInUse(u)) {
        if (k != q) {
          if (!q.bIsNone()) q->vRemoveUnit(u);
          if (!k.bIsNone()) k->vAddUnit(u);
          u->pSetHomeCastle(k);
        }
        u->iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
        arrivesWithUnit = true;
      } else if (bInUse(q)) {
        q->bRemoveCommander(self);
      }
      break;
    default:
      break;
  }
  if (meritFromTable) newMerit = iMeritForRank(r);

  castle = k;
  if (k.bIsNone()) {
    rank = RANK_SENIOR_ELDER;
    status = STATUS_INDEPENDENT;
  } else {
    rank = r;
    status = STATUS_RETAINER;
  }
  vPlaceChanged();
  if (!k.bIsNone() && !arrivesWithUnit) k->vAddCommander(self);

  serviceYear = gGameState.iYear();
  iSetMerit(newMerit);
  bSetActed();
  iSetLoyalty(v);
  if (v >= 80 && !newLord.bIsNone()) lord = newLord;
  bClearPromisedDefection();
  bClearTraining();
  formerHouse = MHouseHandle();
  vNotifyUnitsOfCommander(self);
  return true;
}

void MCommander::vBecomeRonin() {
  if (!bIsValid()) return;
  // He leaves his castle's chain too: a person of no castle found in a castle's
  // chain would be counted among its people.
  if (bInUse(castle)) castle->bRemoveCommander(pSelf(*this));
  vRefreshCourtRankFlag(false);
  status = STATUS_RONIN;
  castle = MCastleHandle();
  vPlaceChanged();
  serviceYear = 0;
  iSetLoyalty(kRoninLoyalty);
  iSetMerit(0);
  rank = RANK_FOOT_CAPTAIN;
  bClearPromisedDefection();
  bClearTraining();
  formerHouse = MHouseHandle();
}

bool MCommander::bPlaceUnit(const MUnitHandle& given, const MPoint& cell) {
  if (!bIsValid()) return false;
  const MUnitHandle u = given.bIsNone() ? gWorld.pFreeUnitRecord() : given;
  if (u.bIsNone()) return false;
  MPoint p = cell;
  if (MHexMap::bIsOutside(p.x, p.y)) {
    p = bInUse(castle) ? castle->pPosition() : gPalacePoint;
    gHexMap.iRandomStep(p, false);
  }
  if (!u->bCreateRonin(pSelf(*this), p)) return false;
  vBecomeRonin();
  vNotifyUnitsOfCommander(pSelf(*this));
  return true;
}

bool MCommander::bLeaveHouse() {
  if (!bIsValid()) return false;
  const MHouseHandle h = pHouse();
  if (!bPlaceUnit(MUnitHandle(), MPoint(-1, -1))) {
    // Every unit record is taken: he has nowhere to stand, and dies.
    vReportDataFault("a person leaving his house found no free unit record and dies");
    return bDie(MHouseHandle());
  }
  if (!bInUse(h)) return true;
  if (lord == h->pHead()) lord = MCommanderHandle();
  formerHouse = h;
  return true;
}

// --- Death ---------------------------------------------------------------------------

bool MCommander::bDie(const MHouseHandle& house) {
  if (!bIsValid()) return false;
  const MCommanderHandle self = pSelf(*this);
  const MHouseHandle g = house.bIsNone() ? pHouse() : house;
  const bool wasDaimyo = bIsDaimyo();

  const MCommanderHandle s = pSpouse();
  const int32_t formerSpouse = spouse;
  if (bInUse(s)) {
    const MCommanderHandle guardian = pPrincessGuardian();
    if (s->bIsDaimyo() && bInUse(guardian) && guardian->bIsDaimyo()) s->pHouse()->bEndMarriage(guardian->pHouse());
    s->iSetSpouseNumber(0);
  }
  if (!s.bIsNone()) spouse = 0;

  const MUnitHandle u = pUnit();
  if (!bInUse(u)) {
    if (bIsDaimyoOrRetainer() && bInUse(castle)) castle->bRemoveCommander(self);
  } else {
    u->vRemove(true);
  }
  vNotifyUnitsOfCommander(self);
  status = STATUS_DEAD;
  vPlaceChanged();

  if (!wasDaimyo) {
    vPassCourtRanksOnDeath(g->pHead(), -1);
    vPassTreasuresOnDeath(g, MCommanderHandle());
    vSettlePrincesses(formerSpouse);
  }
  castle = MCastleHandle();
  vPlaceChanged();
  return true;
}

void MCommander::vPassTreasuresOnDeath(const MHouseHandle& g, const MCommanderHandle& givenHeir) {
  if (!bIsValid() || !bOwnsTreasureInRange(kFirstTreasure, kLastTreasure)) return;
  MCommanderHandle heir = givenHeir;
  if (bInUse(g) && givenHeir.bIsNone()) {
    MCommanderHandle child;
    MCommanderHandle sibling;
    MCommanderHandle parent;
    for (int32_t i = 0; i < kCommanderCount; ++i) {
      const MCommanderHandle p = gWorld.commanders.pAt(i);
      if (p.bIsNone()) break;
      if (!p->bIsValid() || !p->bIsActive() || p->pHouse() != g) continue;
      if (p->iFatherNumber() == number) {
        vKeepFirstHeir(child, p);
      } else if (child.bIsNone() && p->bIsSiblingOf(pSelf(*this))) {
        vKeepFirstHeir(sibling, p);
      } else if (father != 0 && p->iNumber() == father) {
        parent = p;
      }
    }
    heir = !child.bIsNone() ? child : (!sibling.bIsNone() ? sibling : parent);
  }
  vGiveAllTreasuresTo(heir);
}

void MCommander::vReassignPrincesses() { vSettlePrincesses(spouse); }

// The spouse is passed in because death dissolves the marriage before the
// princesses are settled: his widow is still recognised as his.
void MCommander::vSettlePrincesses(int32_t formerSpouse) {
  if (!bIsValid()) return;
  for (int32_t n = kFirstNextGeneration; n <= kLastNextGeneration; ++n) {
    const MCommanderHandle p = gWorld.pCommander(n);
    if (!bInUse(p) || !p->bIsPrincess()) continue;
    // The guardian is looked for (a walk over every person) only where the answer
    // is used.
    const auto guardianLeft = [&p] { return !p->pPrincessGuardian().bIsNone(); };
    if (formerSpouse != 0 && p->iNumber() == formerSpouse) {
      if (!guardianLeft()) {
        p->iSetStatus(STATUS_DEAD);
      } else {
        p->iSetSpouseNumber(0);
      }
    } else if ((bIsParentOrChildOf(p) || bIsSiblingOf(p)) && p->bHasNoSpouse() && !guardianLeft()) {
      p->iSetStatus(STATUS_DEAD);
    }
  }
}

// --- Heads of houses -----------------------------------------------------------------

bool MCommander::bBecomeDaimyo(const MHouseHandle& house) {
  if (!bIsValid()) return false;
  const MCommanderHandle self = pSelf(*this);
  if (!house.bIsNone()) house->pSetHeadRaw(self);
  status = STATUS_DAIMYO;
  vPlaceChanged();
  rank = RANK_DAIMYO;
  iSetMerit(meritLimit);
  const MCastleHandle k = castle;
  if (!k.bIsNone() && !bInUse(pUnit())) {
    // Taken out and added again: the chain's order puts the daimyo first.
    k->bRemoveCommander(self);
    k->vAddCommander(self);
  }
  if (!house.bIsNone()) {
    // The same for the house's castles: the capital goes first.
    house->bRemoveCastle(k);
    house->bAddCastle(k);
  }
  return true;
}

bool MCommander::bFoundHouse(const MHouseHandle& givenHouse, const MCastleHandle& givenCastle) {
  if (!bIsValid()) return false;
  const MCommanderHandle self = pSelf(*this);
  const MHouseHandle h = givenHouse.bIsNone() ? gWorld.pFreeHouseRecord() : givenHouse;
  const MCastleHandle k = givenCastle.bIsNone() ? castle : givenCastle;
  if (h.bIsNone() || k.bIsNone()) return false;
  const MHouseHandle formerOwner = k->pOwner();

  h->pSetHeadRaw(self);
  int32_t cause = kCauseRetainerRising;
  const MUnitHandle u = pUnit();
  if (bIsRonin() || bIsIndependent()) {
    if (bInUse(u)) u->vRemove(true);
    k->vAddCommander(self);
    castle = k;
    vPlaceChanged();
    cause = kCauseFounded;
  } else {
    if (bInUse(u)) {
      u->bEnterCastleAndRefresh(k);
    } else if (castle != k) {
      // Rising in another castle than his own, he moves into its chain.
      if (bInUse(castle)) castle->bRemoveCommander(self);
      k->vAddCommander(self);
    }
    castle = k;
    vPlaceChanged();
  }
  bBecomeDaimyo(MHouseHandle());
  k->bChangeOwner(cause, h);
  h->vCourtStandingFromRank();
  h->vRelationsFromAffinity(formerOwner);
  h->vChooseCrest();
  return true;
}

// --- Identity ------------------------------------------------------------------------

void MCommander::vSetIdentity(const char* family, const char* given, int32_t newSex, int32_t newPortrait,
                              int32_t newSpeechCode) {
  if (!bIsValid()) return;
  if (family != nullptr && family[0] != '\0') sSetFamilyName(family);
  if (given != nullptr && given[0] != '\0') sSetGivenName(given);
  sex = newSex;
  portrait = newPortrait;
  speechCode = newSpeechCode;
}

bool MCommander::bFillNames(const char* family, const char* given) {
  const char* f = family != nullptr ? family : "";
  const char* g = given != nullptr ? given : "";
  const size_t fl = std::strlen(f);
  const size_t gl = std::strlen(g);
  if (fl >= sizeof familyName || gl >= sizeof givenName || fl + gl == 0) return false;
  std::memset(familyName, 0, sizeof familyName);
  std::memset(givenName, 0, sizeof givenName);
  std::memcpy(familyName, f, fl);
  std::memcpy(givenName, g, gl);
  vRebuildFullName();
  return true;
}
