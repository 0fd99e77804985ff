// The availability tests of the unit commands. Each reads the world and changes
// nothing; a target record that is not in use counts as no target.
#include <algorithm>

#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "world/court_rank.h"
#include "world/game_state.h"
#include "world/world.h"
#include "units/unit.h"
#include "units/unit_commands.h"

namespace {

constexpr int32_t kSummer = 1;
constexpr int32_t kWorkGold = 200;
// The lineage whose members, and those married to them, do not attack Ikko units on arrival.
constexpr int32_t kIkkoFriendLineage = 37;
constexpr int32_t kFirstGiftTreasure = 1;
constexpr int32_t kLastGiftTreasure = 200;
constexpr uint32_t kMarriageFamilyTest = 11;


// Turns a record not in use into none, so the tests below can tell a named target from a missing
// one by bIsNone alone.
MCastleHandle pOrNone(const MCastleHandle& c) { return bInUse(c) ? c : MCastleHandle(); }
MCommanderHandle pOrNone(const MCommanderHandle& p) { return bInUse(p) ? p : MCommanderHandle(); }

// Handles are made from changeable records, hence the cast; the tests must still change nothing
// through it.
MUnitHandle pSelf(const MUnit& unit) { return MUnitHandle(const_cast<MUnit&>(unit)); }


// Every test of rows 0 to 39 refuses once the leader has acted this month.
bool bMayAct(const MUnit& unit) { return unit.bIsValid() && !unit.bLeaderHasActed(); }

bool bOnWater(const MUnit& unit) { return gHexMap.bIsWaterKind(unit.ptPosition()); }

bool bStepCompatible(const MPoint& a, const MPoint& b) { return gHexMap.bCanStepBetween(a, b); }

// On the unit's own cell or on a cell it could step to.
bool bWithinReach(const MUnit& unit, const MPoint& cell) {
  // The own cell is compared first because an agent may share a cell with its target, where no
  // step is involved.
  return (cell == unit.ptPosition()) || bStepCompatible(cell, unit.ptPosition());
}

bool bRebelStatus(const MCommanderHandle& p) { return p->bIsIndependent() || p->bIsIkko() || p->bIsPeasant(); }

// Both ends count, and the test depends on the order in which the unit kinds are numbered.
bool bKindIn(const MUnitHandle& u, int32_t first, int32_t last) {
  return u->iKind() >= first && u->iKind() <= last;
}

// The four step-compatible neighbours of the unit's cell and then, for the agents'
// and envoys' tests, the cell itself; the first non-agent unit standing there.
template <class Test>
bool bAnyUnitAround(const MUnit& unit, bool withOwnCell, int32_t options, Test test) {
  // Asks the map for one unit per cell and stops at the first that passes the test. Empty cells
  // and units not in use are passed over, so the test always gets a unit in use.
  const MPoint at = unit.ptPosition();
  for (int32_t dir = 0; dir < 4; ++dir) {
    MPoint cell = at;
    // A direction that leads nowhere, or across a border the unit cannot step over, is skipped.
    if (!bStepCell(cell, dir) || !bStepCompatible(at, cell)) continue;
    const MUnitHandle other = gHexMap.pUnitAt(cell, options);
    if (bInUse(other) && test(other)) return true;
  }
  if (!withOwnCell) return false;
  const MUnitHandle other = gHexMap.pUnitAt(at, options);
  // The unit may be the one found on its own cell and must not become its own target.
  return bInUse(other) && other.pGet() != &unit && test(other);
}

// Works are paid from the home castle's stock, not from money the unit carries; without a home
// castle in use the answer is no.
bool bHomeGoldAtLeast(const MUnit& unit, int32_t gold) {
  const MCastleHandle home = unit.pHomeCastle();
  return bInUse(home) && home->iGold() >= gold;
}

// Land belongs to whichever castle the map assigns the cell to, so this asks about that castle's
// owner and not about who stands there.
bool bOwnLand(const MUnit& unit, const MPoint& cell) { return unit.bOwnCastle(gHexMap.pCastleAt(cell)); }

// Armies and navies may also be barred from acting for reasons of their own, which the other
// groups below are not asked about.
bool bMilitary(const MUnit& unit) { return bMayAct(unit) && unit.bIsArmyOrNavy() && !unit.bCannotAct(); }

bool bWorkParty(const MUnit& unit, int32_t kind) { return bMayAct(unit) && unit.iKind() == kind; }

bool bAgent(const MUnit& unit) { return bMayAct(unit) && unit.bIsSpyOrNinja(); }

bool bEnvoy(const MUnit& unit) { return bMayAct(unit) && unit.bIsEnvoy(); }

// Houses are numbered from 1, and those not in use do not count. With no other house left the
// answer is true, so mediation and subjugation are then refused.
bool bAlliedWithEveryOtherHouse(const MHouseHandle& house) {
  for (int32_t n = 1; n <= kHouseCount; ++n) {
    const MHouseHandle other = gWorld.pHouse(n);
    if (!bInUse(other) || other == house) continue;
    if (!house->bIsAlliedWith(other)) return false;
  }
  return true;
}

bool bSomeOtherHouseNotCourtEnemy(const MHouseHandle& house) {
  for (int32_t n = 1; n <= kHouseCount; ++n) {
    const MHouseHandle other = gWorld.pHouse(n);
    if (bInUse(other) && other != house && !other->bIsCourtEnemy()) return true;
  }
  return false;
}

// A rank is free when it is in use itself but has no holder.
bool bSomeCourtRankFree() {
  for (int32_t i = 0; i < gWorld.courtRanks.iCount(); ++i) {
    const MCourtRankHandle rank = gWorld.courtRanks.pAt(i);
    if (rank.bIsNone() || !rank->bIsValid()) continue;
    if (rank->pHolder().bIsNone()) return true;
  }
  return false;
}

// Either the money carried by the unit or a treasure of the house's head will do. Both callers
// pass the unit's own house, the giver, and not the receiving one.
bool bBringsGift(const MUnit& unit, const MHouseHandle& house) {
  return unit.bHasMoney() || house->pHead()->bOwnsTreasureInRange(kFirstGiftTreasure, kLastGiftTreasure);
}

// --- The plots of spies and ninjas ------------------------------------------------------------

enum class EPlotLord { RETAINER, DAIMYO };

// The castle must be an enemy's, next to the unit, and held by the right sort of lord: a retainer
// for betrayal, rebellion and rumour, the daimyo for incitement.
bool bPlotCastle(const MUnit& unit, const MCastleHandle& castle, EPlotLord lord) {
  if (!bInUse(castle) || castle->bHasNoOwner() || !unit.bEnemyCastle(castle)) return false;
  if (!gHexMap.bAdjacent(castle->pPosition(), unit.ptPosition())) return false;
  return lord == EPlotLord::RETAINER ? castle->bHasRetainerLord() : castle->bLordIsDaimyo();
}

// A named castle decides alone, then a named person, and only without either is the surrounding
// land searched. The callers must have turned records not in use into none, since the person is
// read here without another check.
bool bPlotTest(const MUnit& unit, const MCommanderHandle& person, const MCastleHandle& castle, EPlotLord lord) {
  if (!bAgent(unit)) return false;
  if (!castle.bIsNone()) return !bOnWater(unit) && bPlotCastle(unit, castle, lord);
  if (!person.bIsNone()) {
    if (lord == EPlotLord::RETAINER ? !person->bIsRetainer() : !person->bIsDaimyo()) return false;
    const MUnitHandle target = person->pUnit();
    // The person can be reached only through a unit in the field, and only one of the kinds from
    // army to building party; a person inside a castle is reached by naming the castle.
    if (!bInUse(target) || !unit.bEnemyUnit(target) || !bKindIn(target, UNIT_ARMY, UNIT_BUILDING)) return false;
    // Leaders of uprisings and independents have no lord to be turned from, so the plots on
    // retainers leave them out.
    if (lord == EPlotLord::RETAINER && bRebelStatus(target->pLeader())) return false;
    return bWithinReach(unit, target->ptPosition());
  }
  // Castles come first and are out of reach from water; units around, and one on the same cell,
  // are tried next even there.
  if (!bOnWater(unit) && bPlotCastle(unit, gHexMap.pAdjacentCastle(unit.ptPosition()), lord)) return true;
  return bAnyUnitAround(unit, true, MHexMap::UNIT_NOT_AGENT, [&unit, lord](const MUnitHandle& other) {
    const MCommanderHandle leader = other->pLeader();
    if (!unit.bEnemyUnit(other) || !bInUse(leader)) return false;
    if (lord == EPlotLord::DAIMYO) return leader->bIsDaimyo();
    // In the search any leader who is neither a rebel nor a daimyo counts as a retainer.
    return !bRebelStatus(leader) && !leader->bIsDaimyo();
  });
}

// --- Envoys' filters on the target house (arrival only) --------------------------------------

bool bAllianceFilter(const MUnit& unit, const MHouseHandle& house) {
  // At the cap another alliance mission could add nothing.
  return unit.pHouse()->iAlliancePoints(house) < kAllianceCap;
}

// The house visited must have an unmarried male head who is no kin of ours, and our own head must
// have at least one princess who passes the family test.
bool bMarriageFilter(const MUnit& unit, const MHouseHandle& house) {
  const MHouseHandle ours = unit.pHouse();
  const MCommanderHandle theirHead = house->pHead();
  if (!bInUse(ours) || !bInUse(theirHead)) return false;
  if (theirHead->bIsFemale() || !theirHead->bHasNoSpouse()) return false;
  if (theirHead->bIsKinOf(ours->pHead())) return false;
  return ours->iHeadPrincessCount(kMarriageFamilyTest) >= 1;
}

bool bBreakAllianceFilter(const MUnit& unit, const MHouseHandle& house) { return unit.bAlliedWithHouse(house); }

// The house visited does not matter; what counts is that our side has something to give.
bool bTributeFilter(const MUnit& unit, const MHouseHandle&) { return bBringsGift(unit, unit.pHouse()); }

// Only an ally can be asked, and only while our house has no relief house already.
bool bReinforceFilter(const MUnit& unit, const MHouseHandle& house) {
  return unit.bAlliedWithHouse(house) && unit.pHouse()->pReliefHouse().bIsNone();
}

bool bRecommendFilter(const MUnit& unit, const MHouseHandle& house) {
  const MHouseHandle ours = unit.pHouse();
  // Two ranks are needed because the comparison below reads our head's second one.
  if (!bInUse(ours) || ours->iHeadCourtRankCount() < 2) return false;
  if (house->iHeadCourtRankCount() == 0) return true;
  // Their first rank must be below our second: with our second at grade 8, a house at grade 7 can
  // be recommended but one at grade 8 cannot.
  return house->pHeadCourtRank(1)->iGrade() < ours->pHeadCourtRank(2)->iGrade();
}

// --- The court ------------------------------------------------------------------------------

enum class ECourtRequest { OFFER, COURT_RANK, MEDIATE, SUBJUGATE, IMPERIAL_ENEMY, LIFT_ENEMY };

// All court requests need an envoy next to the palace. What the request itself demands is judged
// on arrival, so the menu offers it to houses that may yet fail.
bool bCourtTest(const MUnit& unit, int32_t mode, ECourtRequest request) {
  if (!bEnvoy(unit)) return false;
  if (!gHexMap.bAnyNeighbourTerrain(unit.ptPosition(), TERRAIN_PALACE)) return false;
  const MHouseHandle house = unit.pHouse();
  // This one condition already holds in the menu: a house that is no court enemy is not shown the
  // request.
  if (request == ECourtRequest::LIFT_ENEMY && !house->bIsCourtEnemy()) return false;
  if (mode != COMMAND_MODE_ARRIVAL) return true;
  switch (request) {
    case ECourtRequest::OFFER: return bBringsGift(unit, house);
    case ECourtRequest::COURT_RANK: return bSomeCourtRankFree();
    // An alliance with every other house leaves nobody to make peace with or to subjugate,
    // whatever the head's grade.
    case ECourtRequest::MEDIATE: return house->bHeadRankGrade6() && !bAlliedWithEveryOtherHouse(house);
    case ECourtRequest::SUBJUGATE: return house->bHeadRankGrade13() && !bAlliedWithEveryOtherHouse(house);
    // The request needs a house other than our own that could still be declared an enemy.
    case ECourtRequest::IMPERIAL_ENEMY: return house->bHeadRankGrade15() && bSomeOtherHouseNotCourtEnemy(house);
    case ECourtRequest::LIFT_ENEMY: return true;
  }
  return false;
}

// Persuading a peasant band or winning over an independent: a unit led by one.
bool bLeaderTest(const MUnit& unit, const MCommanderHandle& person, bool peasant) {
  // The same test serves both missions, with the flag choosing whether a peasant or an independent
  // leader is sought.
  if (!bEnvoy(unit)) return false;
  auto status = [peasant](const MCommanderHandle& p) { return peasant ? p->bIsPeasant() : p->bIsIndependent(); };
  if (!person.bIsNone()) {
    const MUnitHandle target = person->pUnit();
    // A named person must have that status and lead a unit on this cell or one step away.
    return status(person) && bInUse(target) && bWithinReach(unit, target->ptPosition());
  }
  return bAnyUnitAround(unit, true, MHexMap::UNIT_NOT_AGENT,
                        [&status](const MUnitHandle& other) { return status(other->pLeader()); });
}

// Work already under way on the unit's own target is not offered again.
bool bWorkingOn(const MUnit& unit, int32_t state) {
  // Each state asks the unit about its own kind of work. States not listed, such as repair, count
  // as not under way.
  switch (state) {
    case COMMAND_RECLAIM: return unit.bWorkingReclaim();
    case COMMAND_FLOOD_CONTROL: return unit.bWorkingFloodControl();
    case COMMAND_BUILD_TOWN: return unit.bWorkingBuildTown();
    case COMMAND_BUILD_BARRIER: return unit.bWorkingBuildBarrier();
    case COMMAND_BUILD_PORT: return unit.bWorkingBuildPort();
    case COMMAND_BUILD_CASTLE: return unit.bWorkingBuildCastle();
    case COMMAND_BUILD_VILLAGE: return unit.bWorkingBuildVillage();
    case COMMAND_BUILD_SMITHY: return unit.bWorkingBuildSmithy();
    default: return false;
  }
}

// The kind of the party is checked first, then that the same work is not already running.
bool bNewWork(const MUnit& unit, int32_t kind, int32_t state) {
  return bWorkParty(unit, kind) && !bWorkingOn(unit, state);
}

}  // namespace

// --- Cell costs -----------------------------------------------------------------------------

int32_t iReclaimCost(const MPoint& cell, int32_t& cost) {
  // Returns the feature the cell would turn into, or -1 when nothing can be gained. The cost is
  // cleared first, so it stays 0 with every refusal.
  cost = 0;
  if (!gHexMap.bCanReclaim(cell) && !gHexMap.bCanReclaimDry(cell)) return -1;
  bool marsh = false;
  const int32_t terrain = gHexMap.iTerrain(cell);
  // A cell without terrain skips the class test and is treated like plain.
  if (terrain != TERRAIN_NONE) {
    switch (gHexMap.iTerrainClass(cell)) {
      // Hills become a field at once, whatever the water nearby or the feature standing there.
      case TCLASS_HILLS: cost = kWorkGold; return FEATURE_FIELD;
      case TCLASS_PLAIN:
      case TCLASS_ROAD: break;
      case TCLASS_MARSH: marsh = true; break;
      default: return -1;
    }
  }
  // Water decides between paddy and field, and marsh stands in for water only on the group of
  // cells handled first below.
  const bool wet = gHexMap.bNearWater(cell);
  int32_t result = -1;
  switch (gHexMap.iFeature(cell)) {
    case FEATURE_NONE:
    case FEATURE_SMITHY:
    case FEATURE_VILLAGE:
    case FEATURE_BRANCH_CASTLE:
    // Such a cell loses its feature: near a river a village becomes a first-stage paddy, while on
    // dry plain it becomes a field.
    case FEATURE_BARRIER: result = wet || marsh ? FEATURE_PADDY_1 : FEATURE_FIELD; break;
    // A dry field is already the best the land can give, so it is refused; near water it can still
    // become a paddy.
    case FEATURE_FIELD: result = wet ? FEATURE_PADDY_1 : -1; break;
    case FEATURE_PADDY_1: result = FEATURE_PADDY_2; break;
    // Paddies rise one stage per work. The third stage falls to the default and is refused.
    case FEATURE_PADDY_2: result = FEATURE_PADDY_3; break;
    case FEATURE_TOWN_1:
    case FEATURE_TOWN_2:
    // Towns can be turned back into farmland from any stage, without regard to marsh.
    case FEATURE_TOWN_3: result = wet ? FEATURE_PADDY_1 : FEATURE_FIELD; break;
    default: break;
  }
  if (result != -1) cost = kWorkGold;
  return result;
}

// Returns the next feature for the cell, or -1 with a cost of 0. A town rises by one stage per
// work, from 1 to 2 and from 2 to 3.
int32_t iBuildTownCost(const MPoint& cell, int32_t& cost) {
  cost = 0;
  const int32_t feature = gHexMap.iFeature(cell);
  int32_t result = -1;
  if (feature == FEATURE_TOWN_1) {
    result = FEATURE_TOWN_2;
  } else if (feature == FEATURE_TOWN_2) {
    result = FEATURE_TOWN_3;
  } else if (feature == FEATURE_NONE) {
    const int32_t kind = gHexMap.iCellKind(cell);
    if (kind == KIND_PLAIN || kind == TCLASS_ROAD) result = FEATURE_TOWN_1;
  } else {
    // Building over one of these features starts at the first stage, whatever the old feature's
    // own stage was. Other classes are refused.
    switch (gHexMap.iFeatureClass(cell)) {
      case FCLASS_FIELD:
      case FCLASS_PADDY:
      case FCLASS_SMITHY:
      case FCLASS_CHURCH:
      case FCLASS_VILLAGE:
      case FCLASS_BRANCH_CASTLE:
      case FCLASS_BARRIER: result = FEATURE_TOWN_1; break;
      default: break;
    }
  }
  if (result != -1) cost = kWorkGold;
  return result;
}

// --- Cell tests of the works ----------------------------------------------------------------

bool MUnit::bCanReclaimAt(const MPoint& cell, int32_t mode) const {
  // The cell must lie on the map and on the land of a castle of our own, and the home castle that
  // pays must be in use.
  if (!bIsValid() || !bCellInside(cell) || !bInUse(pHomeCastle()) || !bOwnLand(*this, cell)) return false;
  int32_t cost = 0;
  if (iReclaimCost(cell, cost) == -1) return false;
  // Gold is looked at only on arrival, as the stock may change while the party travels.
  return mode != COMMAND_MODE_ARRIVAL || (cost != 0 && bHomeGoldAtLeast(*this, cost));
}

// Unlike farming and towns this does not ask whose land the river runs through, and the price is
// fixed instead of coming from the cell.
bool MUnit::bCanTameRiverAt(const MPoint& cell, int32_t mode) const {
  if (!bIsValid() || !bInUse(pHomeCastle()) || !gHexMap.bIsWildRiver(cell)) return false;
  return mode != COMMAND_MODE_ARRIVAL || bHomeGoldAtLeast(*this, kFloodControlGold);
}

bool MUnit::bCanBuildTownAt(const MPoint& cell, int32_t mode) const {
  if (!bIsValid() || !bCellInside(cell) || !bInUse(pHomeCastle()) || !bOwnLand(*this, cell)) return false;
  // The map's own rule and the stage rule below must both agree; the second also gives the price.
  if (!gHexMap.bCanBuildTown(cell)) return false;
  int32_t cost = 0;
  if (iBuildTownCost(cell, cost) == -1) return false;
  return mode != COMMAND_MODE_ARRIVAL || bHomeGoldAtLeast(*this, cost);
}

// --- Military commands ----------------------------------------------------------------------

bool bCanAttack(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& target) {
  // A castle named as target is judged first, then a commander, and with neither the four
  // neighbouring cells are searched for anything hostile.
  if (!bMilitary(unit)) return false;
  const MCastleHandle castle = pOrNone(target);
  const MCommanderHandle commander = pOrNone(person);
  const MPoint at = unit.ptPosition();
  if (!castle.bIsNone()) {
    // A castle can be attacked only by a unit that has not moved this month; units in the field
    // may be attacked after a move.
    if (unit.bMovedThisMonth() || castle->bHasNoOwner() || !unit.bEnemyCastle(castle)) return false;
    return bStepCompatible(castle->pPosition(), at);
  }
  if (!commander.bIsNone()) {
    const MHouseHandle house = commander->pHouse();
    // Our own house and its allies are no targets, whatever the mode.
    if (unit.bOfHouse(house) || unit.bAlliedWithHouse(house)) return false;
    const MUnitHandle other = commander->pUnit();
    // Spies, envoys and the other kinds up to ronin cannot be attacked by name.
    if (!bInUse(other) || bKindIn(other, UNIT_SPY, UNIT_RONIN)) return false;
    if (mode == COMMAND_MODE_ARRIVAL && other->bLeaderIsIkko()) {
      const MCommanderHandle leader = unit.pLeader();
      // The bond to the Ikko may come from the leader or from the spouse, and it counts only when
      // the attack is about to happen.
      if (leader->iLineage() == kIkkoFriendLineage || leader->pSpouse()->iLineage() == kIkkoFriendLineage) return false;
    }
    return bStepCompatible(other->ptPosition(), at);
  }
  for (int32_t dir = 0; dir < 4; ++dir) {
    MPoint cell = at;
    if (!bStepCell(cell, dir) || !bStepCompatible(at, cell)) continue;
    // The rule for named castles holds in the search as well: after a move castle cells are passed
    // over, but a hostile unit on another cell still makes the attack possible.
    if (unit.bMovedThisMonth() && gHexMap.bIsCastleTerrain(cell)) continue;
    if (gHexMap.bHostileAt(cell, pSelf(unit), MHexMap::UNIT_NOT_AGENT)) return true;
  }
  return false;
}

bool bCanFloodAttack(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& target) {
  // Flooding is a summer attack and takes the whole month, so a unit that has moved is refused.
  if (!bMilitary(unit) || unit.bMovedThisMonth() || gGameState.iSeason() != kSummer) return false;
  MCastleHandle castle = pOrNone(target);
  if (castle.bIsNone()) {
    // Water cannot be turned on a person, so a named commander refuses the command instead of
    // falling back to the castle nearby.
    if (!pOrNone(person).bIsNone()) return false;
    castle = gHexMap.pAdjacentCastle(unit.ptPosition());
  }
  if (!bInUse(castle) || !castle->bCanBeFlooded() || castle->bHasNoOwner() || !unit.bEnemyCastle(castle)) return false;
  const MPoint site = castle->pPosition();
  if (!bStepCompatible(site, unit.ptPosition())) return false;
  // On arrival there must be defence left to wash away, more than 1, and the home castle must have
  // the gold.
  if (mode == COMMAND_MODE_ARRIVAL && (castle->iDefence() <= 1 || !bHomeGoldAtLeast(unit, kFloodAttackGold))) {
    return false;
  }
  // The water rises only when every way out of the castle is held.
  for (int32_t dir = 0; dir < 4; ++dir) {
    MPoint cell = site;
    // Cells that cannot be walked are closed by nature and need no army: a castle with one lake
    // side and three open ones needs three armies around it.
    if (!bStepCell(cell, dir) || !gHexMap.bIsPassable(cell)) continue;
    const MUnitHandle army = gHexMap.pUnitAt(cell, MHexMap::UNIT_ARMY_OR_NAVY);
    // An empty cell or an army friendly to the castle leaves a way out, and one such cell is
    // enough to refuse.
    if (!bInUse(army) || army->bFriendCastle(castle)) return false;
  }
  return true;
}

bool bCanOccupy(const MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  if (!bMilitary(unit)) return false;
  const MPoint at = unit.ptPosition();
  // Only ports and gold mines can be occupied, and the unit must stand on the cell itself.
  if (!gHexMap.bIsPort(at) && !gHexMap.bIsGoldMine(at)) return false;
  const MCastleHandle land = gHexMap.pCastleAt(at);
  // The menu rules out our own castle's land alone, while arrival asks whether the land's castle
  // is a friend. The two answers may therefore differ for the same cell.
  return mode == COMMAND_MODE_ARRIVAL ? !unit.bFriendCastle(land) : !unit.bOwnCastle(land);
}

bool bCanSupply(const MUnit& unit, int32_t, const MCommanderHandle& person, const MCastleHandle& target) {
  // A transport needs only a leader who has not acted; the military check for units that cannot
  // act is not made.
  if (!bMayAct(unit) || !unit.bIsTransport()) return false;
  const MCastleHandle castle = pOrNone(target);
  const MCommanderHandle commander = pOrNone(person);
  const MPoint at = unit.ptPosition();
  if (!castle.bIsNone()) {
    // A castle is supplied from a land cell beside it and must belong to our own house; an ally's
    // castle is refused.
    return !bOnWater(unit) && unit.bOwnCastle(castle) && gHexMap.bAdjacent(castle->pPosition(), at);
  }
  if (!commander.bIsNone()) {
    const MUnitHandle other = commander->pUnit();
    // A unit receives goods only if it is an army or navy of the same house within one step.
    return bInUse(other) && bStepCompatible(other->ptPosition(), at) && unit.bSameHouseUnit(other) &&
           other->bIsArmyOrNavy();
  }
  // Units come before castles here because they can also be supplied from water. The own cell is
  // left out, so the receiver must stand on a neighbouring one.
  if (bAnyUnitAround(unit, false, MHexMap::UNIT_ARMY_OR_NAVY,
                     [&unit](const MUnitHandle& other) { return unit.bSameHouseUnit(other); })) {
    return true;
  }
  if (bOnWater(unit)) return false;
  return unit.bOwnCastle(gHexMap.pAdjacentCastle(at));
}

// --- Works ----------------------------------------------------------------------------------

bool bCanReclaim(const MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  // Farming parties do both reclaiming and river works. The cell rules live in the unit's own
  // tests, so other callers can ask about a cell the party does not stand on.
  return bNewWork(unit, UNIT_FARMING, COMMAND_RECLAIM) && unit.bCanReclaimAt(unit.ptPosition(), mode);
}

bool bCanFloodControl(const MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  return bNewWork(unit, UNIT_FARMING, COMMAND_FLOOD_CONTROL) && unit.bCanTameRiverAt(unit.ptPosition(), mode);
}

bool bCanBuildTown(const MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  return bNewWork(unit, UNIT_COMMERCE, COMMAND_BUILD_TOWN) && unit.bCanBuildTownAt(unit.ptPosition(), mode);
}

bool bCanBuildBarrier(const MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  if (!bNewWork(unit, UNIT_COMMERCE, COMMAND_BUILD_BARRIER)) return false;
  const MPoint at = unit.ptPosition();
  // A barrier needs a road on our own land and cannot be built twice on the same cell.
  if (!bOwnLand(unit, at) || gHexMap.bIsBarrier(at) || !gHexMap.bIsRoad(at)) return false;
  return mode != COMMAND_MODE_ARRIVAL || bHomeGoldAtLeast(unit, kBarrierGold);
}

// The answer is always no, so the row never reaches the menu although the tables hold an executor
// and an arrival handler for it.
bool bCanAbolishBarrier(const MUnit&, int32_t, const MCommanderHandle&, const MCastleHandle&) { return false; }

bool bCanBuildPort(const MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  if (!bNewWork(unit, UNIT_BUILDING, COMMAND_BUILD_PORT)) return false;
  const MPoint at = unit.ptPosition();
  MPoint bay = at;
  // The party may stand on the bay or beside it. Beside it, the first bay in the order of
  // directions is the site, and only that one is judged below.
  if (!gHexMap.bIsBay(at)) {
    bool found = false;
    for (int32_t dir = 0; dir < 4 && !found; ++dir) {
      MPoint cell = at;
      if (bStepCell(cell, dir) && gHexMap.bIsBay(cell)) {
        bay = cell;
        found = true;
      }
    }
    if (!found) return false;
  }
  // Works already begun on the bay block it as much as a finished port does.
  if (gHexMap.bIsPort(bay) || gHexMap.bHasPortWorks(bay)) return false;
  return mode != COMMAND_MODE_ARRIVAL || bHomeGoldAtLeast(unit, kPortGold);
}

bool bCanRepair(const MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle& target) {
  if (!bWorkParty(unit, UNIT_BUILDING)) return false;
  MCastleHandle castle = pOrNone(target);
  // Without a named castle the one next to the party is meant.
  if (castle.bIsNone()) castle = gHexMap.pAdjacentCastle(unit.ptPosition());
  // Repair stops at the castle's full defence, so an undamaged castle is never offered.
  if (!unit.bOwnCastle(castle) || castle->iDefence() >= castle->iDefenceMax()) return false;
  if (!gHexMap.bIsPassable(unit.ptPosition())) return false;
  // The price grows with the castle: scale 3 needs three times the gold of scale 1.
  return mode != COMMAND_MODE_ARRIVAL || bHomeGoldAtLeast(unit, kRepairGoldPerScale * castle->iScale());
}

bool bCanBuildCastle(const MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  if (!bNewWork(unit, UNIT_BUILDING, COMMAND_BUILD_CASTLE)) return false;
  const MPoint at = unit.ptPosition();
  // The ground must be our own and suit a branch castle by the map's rule; gold again counts only
  // on arrival.
  if (!bOwnLand(unit, at) || !gHexMap.bCanBuildBranchCastle(at)) return false;
  return mode != COMMAND_MODE_ARRIVAL || bHomeGoldAtLeast(unit, kBranchCastleGold);
}

// Demolition costs nothing, so the mode plays no part.
bool bCanDemolish(const MUnit& unit, int32_t, const MCommanderHandle&, const MCastleHandle&) {
  if (!bWorkParty(unit, UNIT_BUILDING)) return false;
  const MPoint at = unit.ptPosition();
  // There must be something to pull down, but ports, rivers, shallows and gold mines are kept even
  // when the map records them as features.
  if (gHexMap.iFeature(at) == FEATURE_NONE || gHexMap.bIsPort(at)) return false;
  if (gHexMap.bIsRiverOrShallows(at) || gHexMap.bIsGoldMine(at)) return false;
  return bOwnLand(unit, at);
}

bool bCanBuildVillage(const MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  if (!bNewWork(unit, UNIT_BUILDING, COMMAND_BUILD_VILLAGE)) return false;
  const MPoint at = unit.ptPosition();
  if (!bOwnLand(unit, at) || !gHexMap.bCanBuildVillage(at)) return false;
  return mode != COMMAND_MODE_ARRIVAL || bHomeGoldAtLeast(unit, kVillageGold);
}

bool bCanBuildSmithy(const MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  // Besides the right party, the house itself must have gunsmiths; without them the place is not
  // looked at.
  if (!bNewWork(unit, UNIT_BUILDING, COMMAND_BUILD_SMITHY) || !unit.pHouse()->bHasGunsmiths()) return false;
  const MPoint at = unit.ptPosition();
  if (!bOwnLand(unit, at) || !gHexMap.bCanBuildSmithy(at)) return false;
  return mode != COMMAND_MODE_ARRIVAL || bHomeGoldAtLeast(unit, kSmithyGold);
}

// Always refused, so the church stays out of the menu.
bool bCanBuildChurch(const MUnit&, int32_t, const MCommanderHandle&, const MCastleHandle&) { return false; }

// --- Agents ---------------------------------------------------------------------------------

bool bCanBetray(const MUnit& unit, int32_t, const MCommanderHandle& person, const MCastleHandle& castle) {
  // Betrayal, rebellion and rumour share this test, since all three work on a retainer; changing
  // it changes all of them.
  return bPlotTest(unit, pOrNone(person), pOrNone(castle), EPlotLord::RETAINER);
}

bool bCanRebel(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle) {
  return bCanBetray(unit, mode, person, castle);
}

bool bCanRumour(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle) {
  return bCanBetray(unit, mode, person, castle);
}

// Incitement aims at the head of a house, so it wants a castle held by the daimyo or a unit led by
// one.
bool bCanIncite(const MUnit& unit, int32_t, const MCommanderHandle& person, const MCastleHandle& castle) {
  return bPlotTest(unit, pOrNone(person), pOrNone(castle), EPlotLord::DAIMYO);
}

// The victim must be inside a castle. Unlike the other plots this one never looks at units in the
// field.
bool bCanAssassinate(const MUnit& unit, int32_t, const MCommanderHandle& person, const MCastleHandle& target) {
  if (!bAgent(unit)) return false;
  const MCastleHandle castle = pOrNone(target);
  const MCommanderHandle commander = pOrNone(person);
  const MPoint at = unit.ptPosition();
  auto qualifies = [&unit, &at](const MCastleHandle& c, bool testAdjacent) {
    if (!bInUse(c) || c->bHasNoOwner() || !unit.bEnemyCastle(c)) return false;
    if (testAdjacent && !gHexMap.bAdjacent(c->pPosition(), at)) return false;
    // Besides being next to the castle, the agent must be able to step to it, and there must be a
    // lord inside to kill.
    return bInUse(c->pLord()) && bStepCompatible(c->pPosition(), at);
  };
  if (!castle.bIsNone()) return !bOnWater(unit) && qualifies(castle, true);
  if (!commander.bIsNone()) {
    // A commander leading a unit is out of reach, and only a daimyo or a retainer is worth the
    // attempt; the commander's castle is then judged like a named one.
    if (commander->bHasUnit() || !commander->bIsDaimyoOrRetainer()) return false;
    return qualifies(commander->pCastle(), true);
  }
  // The map has just found this castle as a neighbour, so adjacency is not tested again.
  return qualifies(gHexMap.pAdjacentCastle(at), false);
}

bool bCanDisrupt(const MUnit& unit, int32_t, const MCommanderHandle& person, const MCastleHandle&) {
  if (!bAgent(unit)) return false;
  const MCommanderHandle commander = pOrNone(person);
  if (!commander.bIsNone()) {
    const MUnitHandle other = commander->pUnit();
    // Only enemy armies and navies can be disrupted, on the agent's own cell or one step away.
    return bInUse(other) && other->bIsArmyOrNavy() && unit.bEnemyUnit(other) && bWithinReach(unit, other->ptPosition());
  }
  return bAnyUnitAround(unit, true, MHexMap::UNIT_NOT_AGENT, [&unit](const MUnitHandle& other) {
    return other->bIsArmyOrNavy() && unit.bEnemyUnit(other);
  });
}

bool bCanScheme(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& target) {
  // The plot works on the castle and not on a person, so naming one refuses it.
  if (!bAgent(unit) || !pOrNone(person).bIsNone()) return false;
  const MCastleHandle given = pOrNone(target);
  const MCastleHandle castle = gHexMap.pAdjacentCastle(unit.ptPosition());
  // A named castle must be the very one the map finds beside the agent; any other is refused even
  // if it is hostile.
  if (!given.bIsNone() && given != castle) return false;
  if (bOnWater(unit) || !bInUse(castle)) return false;
  if (castle->bHasNoOwner() || !castle->bHostileTo(unit.pHouse())) return false;
  // From the menu a hostile castle nearby is enough, but on arrival it must have been named and
  // have some defence left to damage.
  return mode != COMMAND_MODE_ARRIVAL || (!given.bIsNone() && castle->iDefence() > 0);
}

// --- Envoys ---------------------------------------------------------------------------------

bool bCanSendEnvoy(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& target,
                   MEnvoyFilter filter) {
  // The common test of the missions to a house. The envoy must find its head, either in the
  // capital or leading a unit, so other castles and leaders are refused.
  if (!bEnvoy(unit)) return false;
  const MCastleHandle castle = pOrNone(target);
  const MCommanderHandle commander = pOrNone(person);
  const MPoint at = unit.ptPosition();
  if (!castle.bIsNone()) {
    if (bOnWater(unit) || castle->bHasNoOwner() || unit.bOwnCastle(castle)) return false;
    if (!gHexMap.bAdjacent(castle->pPosition(), at) || !castle->bIsCapital()) return false;
    // The filter is asked only for a named castle on arrival, when the house to be visited is
    // certain. A null filter means the mission has no further condition.
    return mode != COMMAND_MODE_ARRIVAL || filter == nullptr || filter(unit, castle->pOwner());
  }
  // Both enemies and units that are expressly not enemies can be visited; what is neither of the
  // two is refused.
  auto approachable = [&unit](const MUnitHandle& other) { return unit.bEnemyUnit(other) || unit.bNotEnemyUnit(other); };
  if (!commander.bIsNone()) {
    const MUnitHandle other = commander->pUnit();
    // A daimyo in the field can be visited with the party kinds up to building. The filter is not
    // asked on this path, so the mission's own terms are not settled here.
    return commander->bIsDaimyo() && bInUse(other) && approachable(other) && bKindIn(other, UNIT_ARMY, UNIT_BUILDING) &&
           bWithinReach(unit, other->ptPosition());
  }
  if (!bOnWater(unit)) {
    const MCastleHandle next = gHexMap.pAdjacentCastle(at);
    // In the menu a capital nearby is enough, whether hostile or allied; the house's terms wait
    // for arrival.
    if (bInUse(next) && (unit.bEnemyCastle(next) || unit.bAlliedWithCastle(next)) && next->bIsCapital()) return true;
  }
  // A daimyo passing by or sharing the envoy's cell will do as well, even while the envoy is on
  // water.
  return bAnyUnitAround(unit, true, MHexMap::UNIT_NOT_AGENT, [&approachable](const MUnitHandle& other) {
    return approachable(other) && other->bLeaderIsDaimyo();
  });
}

// This and the missions below differ only in the filter they hand over, so a rule for one mission
// belongs in its filter and a rule for all in the common test.
bool bCanAlliance(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle) {
  return bCanSendEnvoy(unit, mode, person, castle, bAllianceFilter);
}

bool bCanMarriage(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle) {
  return bCanSendEnvoy(unit, mode, person, castle, bMarriageFilter);
}

bool bCanBreakAlliance(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle) {
  return bCanSendEnvoy(unit, mode, person, castle, bBreakAllianceFilter);
}

// A threat needs nothing of the target house: it is always tested as from the menu.
bool bCanThreaten(const MUnit& unit, int32_t, const MCommanderHandle& person, const MCastleHandle& castle) {
  // The input mode is fixed, so the missing filter and the arrival rules never come into play.
  return bCanSendEnvoy(unit, COMMAND_MODE_INPUT, person, castle, nullptr);
}

bool bCanTribute(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle) {
  return bCanSendEnvoy(unit, mode, person, castle, bTributeFilter);
}

bool bCanReinforce(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle) {
  return bCanSendEnvoy(unit, mode, person, castle, bReinforceFilter);
}

bool bCanRecommend(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle) {
  return bCanSendEnvoy(unit, mode, person, castle, bRecommendFilter);
}

bool bCanPersuade(const MUnit& unit, int32_t, const MCommanderHandle& person, const MCastleHandle&) {
  // Seeks a peasant leader; a castle passed in is ignored, as such bands are met only in the
  // field.
  return bLeaderTest(unit, pOrNone(person), true);
}

// The six court requests take no target: the person and castle are ignored, and only the palace
// beside the envoy matters.
bool bCanOffer(const MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  return bCourtTest(unit, mode, ECourtRequest::OFFER);
}

bool bCanCourtRank(const MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  return bCourtTest(unit, mode, ECourtRequest::COURT_RANK);
}

bool bCanMediate(const MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  return bCourtTest(unit, mode, ECourtRequest::MEDIATE);
}

bool bCanSubjugate(const MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  return bCourtTest(unit, mode, ECourtRequest::SUBJUGATE);
}

bool bCanImperialEnemy(const MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  return bCourtTest(unit, mode, ECourtRequest::IMPERIAL_ENEMY);
}

bool bCanLiftEnemy(const MUnit& unit, int32_t mode, const MCommanderHandle&, const MCastleHandle&) {
  return bCourtTest(unit, mode, ECourtRequest::LIFT_ENEMY);
}

bool bCanWinOver(const MUnit& unit, int32_t, const MCommanderHandle& person, const MCastleHandle&) {
  // The same search as persuasion, but for an independent leader.
  return bLeaderTest(unit, pOrNone(person), false);
}

// --- Rows every kind has ----------------------------------------------------------------------

bool bCanLand(const MUnit&, int32_t, const MCommanderHandle&, const MCastleHandle&) { return false; }
// Refused for every unit, which keeps the empty executor slot of this row from being reached
// through the menu.
bool bCanEmbark(const MUnit&, int32_t, const MCommanderHandle&, const MCastleHandle&) { return false; }
// Delegating, details and end do not look at the leader, so they stay open after the month's
// action is spent.
bool bCanDelegate(const MUnit&, int32_t, const MCommanderHandle&, const MCastleHandle&) { return true; }
bool bCanDetails(const MUnit&, int32_t, const MCommanderHandle&, const MCastleHandle&) { return true; }
// Once the leader has acted there is nothing left to take back this month.
bool bCanCancel(const MUnit& unit, int32_t, const MCommanderHandle&, const MCastleHandle&) {
  return !unit.bLeaderHasActed();
}
bool bCanEnd(const MUnit&, int32_t, const MCommanderHandle&, const MCastleHandle&) { return true; }
