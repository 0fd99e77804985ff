/*
 * Takes stock of one house's castles and answers questions about the result. iBuild selects the
 * castles, makes one record per castle in list order, attributes the units on the map to those
 * records, and then assesses each castle's commanders, neighbours, land and economy. The order
 * matters, because the flags set while assessing read the strengths, kind counts and transport
 * goods that the units brought in. Land scans are kept between builds per castle number and reused
 * while the map's generations stand still. The queries find a record through the castle list and
 * answer 0 or false without one.
 */
#include "turn/house_evaluation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "map/cell_list.h"
#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "units/unit.h"
#include "world/chains.h"
#include "world/game_state.h"
#include "world/world.h"

MHouseEvaluation gHouseEvaluation;
int32_t gCheckAreaScans = kKeptAnswerChecksByDefault;

namespace {

constexpr int32_t kAttributionBox = 7;
constexpr int32_t kCastleRange = 7;
constexpr int32_t kPoorGold = 1000;

bool bIndex(int32_t i, int32_t n) { return i >= 0 && i < n; }

// House numbers start at 1 and the strength arrays at 0, so house 1 has index 0. No house, or a
// number outside the table, gives -1, which callers must test before indexing.
int32_t iHouseIndex(const MHouseHandle& house) {
  if (house.bIsNone()) return -1;
  const int32_t i = house->iNumber() - 1;
  return bIndex(i, kHouseCount) ? i : -1;
}

uint16_t iCapped(int32_t v) { return static_cast<uint16_t>(std::clamp(v, 0, 0xFFFF)); }

// The sum is made in int32_t and then clamped, so a counter sticks at its ends instead of
// wrapping: 65535 plus 1 stays 65535, and 2 minus 5 gives 0.
void vBump(uint16_t& counter, int32_t n) { counter = iCapped(counter + n); }

// What the scan of a castle's area finds: its sites and its works.
struct MAreaScan {
  uint16_t townSites = 0;
  uint16_t reclaimSites = 0;
  uint16_t drySites = 0;
  uint16_t floodSites = 0;
  uint16_t flags = 0;  // NEED_HAS_SMITHY, NEED_HAS_VILLAGE
  bool operator==(const MAreaScan&) const = default;
};

// The cells within the castle's scale that carry its number, but its own cell.
MAreaScan mWalkCastleArea(MPoint at, int32_t scale, int32_t id) {
  MAreaScan scan;
  vVisitDistanceBox(at.x, at.y, scale, [&](int32_t x, int32_t y) {
    const MHexCell& stored = gHexMap.rCell(iCellIndex(x, y));
    // The distance box also covers cells of neighbouring castles, so the stored castle number
    // decides what belongs to this one.
    if (iStoredCastleNo(stored) != id || iStoredTerrain(stored) == TERRAIN_MAIN_CASTLE) return false;
    const MPoint cell(x, y);
    const int32_t feature = iStoredFeature(stored);
    if (feature == FEATURE_NONE && gHexMap.bCanBuildTown(cell)) vBump(scan.townSites, 1);
    // The range test relies on the field and paddy features standing next to each other in the
    // enum. A new feature placed between them would count as open land.
    const bool open = feature == FEATURE_NONE || (feature >= FEATURE_FIELD && feature <= FEATURE_PADDY_2) ||
                      feature == FEATURE_TOWN_1 || feature == FEATURE_TOWN_2;
    if (open) {
      // The three tests are independent, so one cell can count as a reclaiming, a dry field and a
      // flood site at once.
      if (gHexMap.bCanReclaim(cell)) vBump(scan.reclaimSites, 1);
      if (gHexMap.bCanReclaimDry(cell)) vBump(scan.drySites, 1);
      if (gHexMap.bFieldNearWildRiver(cell)) vBump(scan.floodSites, 1);
    }
    if (feature == FEATURE_SMITHY) scan.flags |= NEED_HAS_SMITHY;
    if (feature == FEATURE_VILLAGE) scan.flags |= NEED_HAS_VILLAGE;
    return false;
  });
  return scan;
}

// Each castle number's last scan. A scan reads the cells that carry the number and
// the near-water and flood answers of those cells, so it holds while the castle's
// position and scale and the map's area and near-water generations of the number
// stay.
struct MKeptScan {
  bool kept = false;
  MPoint position;
  int32_t scale = 0;
  uint64_t areaGeneration = 0;
  uint64_t nearWaterGeneration = 0;
  MAreaScan scan;
};
MKeptScan gKeptScans[kMaxCastleNo + 1];

// Returns a reference either into the kept table or to the caller's `walked`, so `walked` must
// live as long as the result is used. A kept result changes when the same number is scanned again.
const MAreaScan& rScanCastleArea(MPoint at, int32_t scale, int32_t id, MAreaScan& walked) {
  // Numbers outside the table have no slot to keep a scan in, so they are walked at every call.
  if (id < 1 || id > kMaxCastleNo) return walked = mWalkCastleArea(at, scale, id);
  MKeptScan& kept = gKeptScans[id];
  const uint64_t area = gHexMap.iAreaGeneration(id);
  const uint64_t nearWater = gHexMap.iNearWaterGeneration(id);
  // One difference is enough to walk again. Anything new that mWalkCastleArea comes to read must
  // also be covered by one of these keys, or an old scan would pass as current.
  if (!kept.kept || kept.position != at || kept.scale != scale || kept.areaGeneration != area ||
      kept.nearWaterGeneration != nearWater) {
    kept = MKeptScan{true, at, scale, area, nearWater, mWalkCastleArea(at, scale, id)};
  } else if (gCheckAreaScans != 0 && !(kept.scan == mWalkCastleArea(at, scale, id))) {
    std::fprintf(stderr, "house evaluation: the kept scan of castle %d's area is stale\n", static_cast<int>(id));
    std::abort();
  }
  return kept.scan;
}

}  // namespace

void vResetHouseEvaluationForTest() {
  gHouseEvaluation.vFree();
  // Kept scans outlive vFree, so without this a test whose map came to the same position, scale
  // and generations would get the scan of an earlier map.
  for (MKeptScan& kept : gKeptScans) kept = MKeptScan();
  gCheckAreaScans = kKeptAnswerChecksByDefault;
}

int32_t iCountedSoldiers(const MUnitHandle& unit) {
  if (unit->bIsFighting()) return unit->iSoldiersOfTypes(15);
  if (unit->bIsTransport()) return unit->iSoldiers();
  return 0;
}

// --- One castle's record --------------------------------------------------------------

void MCastleEvaluation::vAddCastleSoldiers(const MCastleHandle& castle, const MHouseHandle& house) {
  const int32_t index = iHouseIndex(castle->pOwner());
  const int32_t soldiers = castle->iSoldiers();
  if (index >= 0) strength[index] += soldiers;
  if (castle->bFriendlyTo(house)) {
    friendlyTotal += soldiers;
  } else {
    hostileTotal += soldiers;
  }
}

void MCastleEvaluation::vAddUnitStrength(const MUnitHandle& unit, const MHouseHandle& house, bool friendly) {
  const MHouseHandle unitHouse = unit->pHouse();
  if (unitHouse.bIsNone() || !unitHouse->bIsValid()) return;
  // Goods are added before the soldiers are looked at, so a transport without soldiers still
  // brings its money and provisions into the castle's economy.
  if (unit->bIsTransport()) {
    transportMoney += unit->iMoney();
    transportProvisions += unit->iProvisions();
  }
  const int32_t soldiers = iCountedSoldiers(unit);
  if (soldiers > 0) {
    const int32_t index = iHouseIndex(unitHouse);
    if (index >= 0) strength[index] += soldiers;
    if (friendly) {
      friendlyTotal += soldiers;
    } else {
      hostileTotal += soldiers;
    }
  }
  // Only leaders of the evaluated house add to the commander counts, and the leader of a supply
  // mission is left out.
  if (unitHouse == house && !unit->bMissionSupply()) vCountCommander(unit->pLeader());
  iAddKindCount(unit->iKind(), 1);
}

void MCastleEvaluation::vCountCommander(const MCommanderHandle& commander) {
  if (commander.bIsNone() || !commander->bIsValid()) return;
  const int32_t rank = commander->iRank();
  if (bIndex(rank, kEvaluatedRanks)) vBump(rankCount[rank], 1);
  // The daimyo counts by rank above but not by skill.
  if (commander->bIsDaimyo()) return;
  if (commander->bHasAgricultureSkill()) vBump(skillCount[0], 1);
  if (commander->bHasCommerceSkill()) vBump(skillCount[1], 1);
  if (commander->bHasBuildingSkill()) vBump(skillCount[2], 1);
}

// Takes commanders off the record as they are spent. The count stops at 0 when more are taken than
// are there.
int32_t MCastleEvaluation::iSubRankCount(int32_t rank, int32_t n) {
  if (!bIndex(rank, kEvaluatedRanks)) return 0;
  rankCount[rank] = iCapped(rankCount[rank] - n);
  return rankCount[rank];
}

int32_t MCastleEvaluation::iWeightedRankSum() const {
  int32_t sum = 0;
  for (int32_t r = 0; r < kEvaluatedRanks; ++r) sum += rankCount[r] * iMaxTroopsForRank(r);
  return sum;
}

// Compares the troops the counted commanders can lead with the owner's strength at the castle.
// With limits summing to 10000, a strength of 8000 and 2000 as the limit of the first occupied
// rank, the surplus of 2000 just reaches that limit and marks a spare commander. With a strength
// of 11000 the commanders fall short instead. Both flags are cleared first, so it can run again
// after the counts change.
void MCastleEvaluation::vSetCommanderFlags(const MHouseHandle& house) {
  const int32_t index = iHouseIndex(house);
  const int32_t own = index >= 0 ? strength[index] : 0;
  const int32_t sum = iWeightedRankSum();
  flags &= static_cast<uint16_t>(~(NEED_COMMANDERS | NEED_SPARE_COMMANDER));
  if (sum < own) flags |= NEED_COMMANDERS;
  // Stays 0 when no rank is occupied, and then no spare commander is reported.
  int32_t lowest = 0;
  for (int32_t r = 0; r < kEvaluatedRanks; ++r) {
    if (rankCount[r] > 0) {
      lowest = iMaxTroopsForRank(r);
      break;
    }
  }
  if (lowest > 0 && sum - own >= lowest) flags |= NEED_SPARE_COMMANDER;
}

// Takes a house's whole strength out of the hostile total but leaves its `strength` entry, so a
// second call for the same house would subtract it again.
void MCastleEvaluation::vRemoveHostile(int32_t index) {
  if (bIndex(index, kHouseCount)) hostileTotal -= strength[index];
}

int32_t MCastleEvaluation::iAddOwnerStrength(int32_t n) {
  if (!bIndex(ownerIndex, kHouseCount)) return 0;
  strength[ownerIndex] += n;
  return strength[ownerIndex];
}

int32_t MCastleEvaluation::iAddKindCount(int32_t kind, int32_t n) {
  if (!bIndex(kind, kEvaluatedKinds)) return 0;
  vBump(unitKindCount[kind], n);
  return unitKindCount[kind];
}

// Needs the final totals, so it runs after the units, the garrison and the neighbouring castles
// have been added. It also comes after vSetCommanderFlags, because NEED_COMMANDERS survives only
// at a castle that is outnumbered.
void MCastleEvaluation::vSetLinkFlags(const MCastleHandle& castle) {
  if (friendlyTotal < hostileTotal) {
    flags |= NEED_OUTNUMBERED;
  } else {
    flags &= static_cast<uint16_t>(~NEED_COMMANDERS);
  }
  if (!castle->pFrontCastle().bIsNone()) flags |= NEED_HAS_FRONT;
}

void MCastleEvaluation::vSetEconomyFlags(const MCastleHandle& castle) {
  const int32_t balance = castle->iGoldBalance();
  const int32_t foodUse = castle->iMonthlyFoodUse();
  // Money on transports counted for this castle is treated as already there, together with one
  // balance.
  if (castle->iGold() + transportMoney + balance < kPoorGold) flags |= NEED_POOR;
  if (balance < 0 && unitKindCount[4] == 0 && rankCount[1] == 0) flags |= NEED_COMMERCE;
  if (townSites == 0) flags |= NEED_NO_TOWN_SITE;
  // Run twice, because NEED_NO_FLOOD_SITE may be raised only further down and can then make the
  // condition true. Setting the flag a second time changes nothing.
  const auto building = [&] {
    if ((flags & (NEED_NO_TOWN_SITE | NEED_NO_FLOOD_SITE)) != 0 && castle->iScale() < castle->iScaleMax() &&
        unitKindCount[5] == 0 && rankCount[2] == 0) {
      flags |= NEED_BUILDING;
    }
  };
  building();
  const int32_t months = gGameState.iMonthsToAugust();
  // Asks whether the stock spread evenly over the months to August covers each month's use. Food
  // of 6000 over 4 months gives 1500, too little for a use of 2000. The test for months also keeps
  // the division from zero.
  if (months > 0 && (castle->iFood() + transportProvisions) / months < foodUse) flags |= NEED_FOOD_RUNS_OUT;
  // The harvest is held against a full year's use; a castle that feeds itself gets none of the
  // farming and site flags below.
  if (castle->iExpectedHarvest() < 12 * foodUse) {
    if (unitKindCount[3] == 0 && rankCount[0] == 0) flags |= NEED_FARMING;
    if (reclaimSites + drySites == 0) flags |= NEED_NO_RECLAIM_SITE;
    if ((flags & NEED_NO_RECLAIM_SITE) != 0 && floodSites == 0) flags |= NEED_NO_FLOOD_SITE;
    building();
  }
}

// --- The house's evaluation -----------------------------------------------------------

MHouseEvaluation::MHouseEvaluation() : castles(kCastleCount) {}

MHouseEvaluation::~MHouseEvaluation() { vFree(); }

// Drops only the castle records. The castle list, the house strengths and the envoy counts keep
// their last values, while a count of 0 makes every castle query answer as for an unknown castle.
void MHouseEvaluation::vFree() {
  records.reset();
  count = 0;
}

int32_t MHouseEvaluation::iBuild(const MHouseHandle& evaluated) {
  vFree();
  house = evaluated;
  castles.vClearForTest();
  if (house.bIsNone() || !house->bIsValid()) return 0;
  const int32_t n = castles.iSelect(OWNER_OWN, house, -1);
  if (n < 1) return 0;
  // The member initialisers zero each record, which the counting relies on. A failed allocation
  // gives null instead of throwing and ends the build without records.
  records.reset(new (std::nothrow) MCastleEvaluation[static_cast<size_t>(castles.iCount())]);
  if (!records) return 0;
  // Must be set before vAttributeUnits, since pFindCastleRecord finds nothing while the count is
  // 0.
  count = castles.iCount();
  std::fill(std::begin(houseStrength), std::end(houseStrength), 0);
  std::fill(std::begin(envoysUnderWay), std::end(envoysUnderWay), uint16_t{0});
  vAttributeUnits();
  for (int32_t i = 0; i < count; ++i) {
    // One castle that cannot be assessed discards the whole evaluation, so no caller sees a
    // half-filled set of records.
    if (!bAssessCastleArea(records[static_cast<size_t>(i)], castles.pAt(i))) {
      vFree();
      return 0;
    }
  }
  // Covers the castles of all houses, not only the evaluated one. Together with the units added in
  // vAttributeUnits this gives each house's strength over the whole map.
  for (int32_t i = 0; i < kCastleCount; ++i) {
    const MCastleHandle castle = gWorld.castles.pAt(i);
    if (castle.bIsNone() || !castle->bIsValid()) continue;
    iAddHouseStrength(iHouseIndex(castle->pOwner()), castle->iSoldiers());
  }
  return 1;
}

// Each record is read once: its house, and its place only for the units that count
// by place.
void MHouseEvaluation::vAttributeUnits() {
  const bool houseInUse = bInUse(house);
  for (int32_t i = 0; i < kUnitCount; ++i) {
    const MUnitHandle unit = gWorld.units.pAt(i);
    // The first record not in use ends the loop, which relies on the units in use standing
    // together at the front of the table.
    if (unit.bIsNone() || !unit->bIsValid()) break;
    const MUnit& u = *unit;
    // Ronin and the units of uprising or independent leaders count neither for a house's strength
    // nor around a castle.
    if (u.bIsRonin() || u.bLeaderIsUprisingOrIndependent()) continue;
    const MHouseHandle unitHouse = u.pHouse();
    iAddHouseStrength(iHouseIndex(unitHouse), iCountedSoldiers(unit));

    // The castles the unit counts for: the area it stands in, and on a port or a
    // gold mine every own castle close by.
    const auto attributeByPlace = [&](bool friendly) {
      const MPoint cell = u.ptPosition();
      const MCastleHandle areaCastle = gHexMap.pCastleAt(cell);
      if (areaCastle->bOwnedBy(house)) {
        if (MCastleEvaluation* record = pFindCastleRecord(areaCastle)) record->vAddUnitStrength(unit, house, friendly);
      }
      if (!gHexMap.bIsPort(cell) && !gHexMap.bIsGoldMine(cell)) return;
      // On a port or gold mine the unit counts for each own castle whose position lies within the
      // box of 7, whatever castle the cell itself belongs to.
      for (int32_t c = 0; c < count; ++c) {
        const MCastleHandle castle = castles.pAt(c);
        if (gHexMap.bInDistanceBox(cell.x, cell.y, kAttributionBox, castle->pPosition())) {
          records[static_cast<size_t>(c)].vAddUnitStrength(unit, house, friendly);
        }
      }
    };

    // The branches below exclude each other, so an own unit counts by its target, by its home
    // castle or by its place. Own units on other missions reach no castle record and show only in
    // the house strength above.
    if (houseInUse && unitHouse == house) {
      if (u.bIsEnvoy() && u.bOnDiplomaticMission() && u.bTargetIsHouse()) {
        // Target ids of houses start at 1 like house numbers, hence the minus 1. iAddHouseCounter
        // ignores an index outside the table.
        iAddHouseCounter(u.iTargetId() - 1, 1);
      }
      // A unit on its way to an own castle counts there already, wherever it stands, so its
      // soldiers and goods are not missed at the target. One bound for a castle of another house
      // counts for no castle.
      if ((u.bGoingIntoCastle() || u.bMissionSupply()) && u.bTargetIsCastle()) {
        const MCastleHandle target = u.pTargetCastle();
        if (target->bOwnedBy(house)) {
          if (MCastleEvaluation* record = pFindCastleRecord(target)) record->vAddUnitStrength(unit, house, true);
        }
      } else if (u.bIsSpyOrNinja() || u.bIsEnvoy()) {
        if (MCastleEvaluation* record = pFindCastleRecord(u.pHomeCastle())) {
          record->vAddUnitStrength(unit, house, true);
        }
      } else if (u.bHasNoMission() || u.bMissionIsWork()) {
        attributeByPlace(true);
      }
    } else if (u.bIsFighting()) {
      // Of the other houses only fighting units matter, and friendship with the evaluated house
      // decides which total they join.
      attributeByPlace(u.bFriendOfHouse(house));
    }
  }
}

bool MHouseEvaluation::bAssessCastleArea(MCastleEvaluation& record, const MCastleHandle& castle) {
  if (castle.bIsNone() || !castle->bIsValid()) return false;
  record.castleId = iCapped(castle->iId());
  // Must come before vAssessCommanders, which adds the garrison through iAddOwnerStrength; with
  // the index still at -1 that call would do nothing.
  record.ownerIndex = iHouseIndex(castle->pOwner());
  vAssessCommanders(record, castle);

  const MCommanderHandle head = castle->pOwner()->pHead();
  const int32_t politics = head->iPolitics();
  const int32_t combat = head->iCombat();
  // The head's leaning towards politics raises the surplus he demands. Politics 60 and combat 40
  // give a bias of 60, so income must reach 160 percent of expense. Income 800 against expense 400
  // is 200 percent and leaves a margin of 40. With both abilities at 0 the bias is 50.
  const int32_t bias = politics + combat > 0 ? politics * 100 / (politics + combat) : 50;
  // The divisor is at least 1, so a castle without expense does not divide by zero.
  record.goldMargin = castle->iGoldIncome() * 100 / std::max(1, castle->iGoldExpense()) - (100 + bias);
  record.foodMargin = castle->iExpectedHarvest() * 100 / std::max(1, 12 * castle->iMonthlyFoodUse()) - (100 + bias);

  const MPoint at = castle->pPosition();
  std::vector<MPoint>& cells = castleCellsNear;
  gHexMap.vMainCastleCellsInBox(at.x, at.y, kCastleRange, cells);
  for (const MPoint cell : cells) {
    const MCastleHandle other = gHexMap.pCastleOnCell(cell);
    if (!other.bIsNone() && other->bIsValid()) record.vAddCastleSoldiers(other, house);
  }
  record.vSetLinkFlags(castle);
  // The site counts must be in the record before vSetEconomyFlags reads them.
  vScanCastleArea(record, castle);
  record.vSetEconomyFlags(castle);
  return true;
}

void MHouseEvaluation::vAssessCommanders(MCastleEvaluation& record, const MCastleHandle& castle) {
  int32_t limits = 0;
  const MCommanderChain* chain = castle->pCommanderChain();
  for (MCommanderHandle c = chain->pHead(); !c.bIsNone() && c->bIsValid(); c = c->pNextInChain()) {
    record.vCountCommander(c);
    limits += iMaxTroopsForRank(c->iRank());
  }
  // Soldiers beyond what the castle's own commanders can lead do not count as garrison: limits of
  // 3000 with 5000 soldiers give 3000.
  const int32_t garrison = std::min(limits, castle->iSoldiers());
  record.iAddOwnerStrength(garrison);
  record.friendlyTotal += garrison;
  // Runs after the garrison is added, as the flags compare against the owner's strength including
  // it.
  record.vSetCommanderFlags(castle->pOwner());
}

void MHouseEvaluation::vScanCastleArea(MCastleEvaluation& record, const MCastleHandle& castle) {
  MAreaScan walked;
  const MAreaScan& scan = rScanCastleArea(castle->pPosition(), castle->iScale(), castle->iId(), walked);
  vBump(record.townSites, scan.townSites);
  vBump(record.reclaimSites, scan.reclaimSites);
  vBump(record.drySites, scan.drySites);
  vBump(record.floodSites, scan.floodSites);
  record.flags |= scan.flags;
}

// --- Queries ---------------------------------------------------------------------------

MCastleEvaluation* MHouseEvaluation::pFindRecordById(int32_t id) const {
  for (int32_t i = 0; i < count; ++i) {
    if (records[static_cast<size_t>(i)].castleId == id) return &records[static_cast<size_t>(i)];
  }
  return nullptr;
}

MCastleEvaluation* MHouseEvaluation::pFindCastleRecord(const MCastleHandle& castle) const {
  if (castle.bIsNone() || count == 0) return nullptr;
  // Records are made in castle-list order, so the list's index finds the record.
  for (int32_t i = 0; i < count; ++i) {
    if (castles.pAt(i) == castle) return &records[static_cast<size_t>(i)];
  }
  return nullptr;
}

int32_t MHouseEvaluation::iNetThreat(const MCastleHandle& castle, const MCastleHandle& otherCastle) const {
  const MCastleEvaluation* r = pFindCastleRecord(castle);
  if (r == nullptr) return 0;
  const int32_t index = iHouseIndex(otherCastle->pOwner());
  const int32_t other = index >= 0 ? r->strength[index] : 0;
  return std::max(0, other + r->friendlyTotal - r->hostileTotal);
}

int32_t MHouseEvaluation::iCountKind(const MCastleHandle& castle, int32_t kind) const {
  const MCastleEvaluation* r = pFindCastleRecord(castle);
  return r != nullptr && bIndex(kind, kEvaluatedKinds) ? r->unitKindCount[kind] : 0;
}

// Counts the commanders in the castle and those leading own units attributed to it, less what
// iSubRankCount has taken off.
int32_t MHouseEvaluation::iCommanderCount(const MCastleHandle& castle) const {
  const MCastleEvaluation* r = pFindCastleRecord(castle);
  if (r == nullptr) return 0;
  int32_t sum = 0;
  for (uint16_t n : r->rankCount) sum += n;
  return sum;
}

int32_t MHouseEvaluation::iCastleFlags(const MCastleHandle& castle, int32_t mask) const {
  const MCastleEvaluation* r = pFindCastleRecord(castle);
  return r != nullptr ? (r->flags & mask) : 0;
}

// A castle without a record answers false, the same as one whose harvest falls short.
bool MHouseEvaluation::bFoodMarginOk(const MCastleHandle& castle) const {
  const MCastleEvaluation* r = pFindCastleRecord(castle);
  return r != nullptr && r->foodMargin >= 0;
}

bool MHouseEvaluation::bGoldMarginOk(const MCastleHandle& castle) const {
  const MCastleEvaluation* r = pFindCastleRecord(castle);
  return r != nullptr && r->goldMargin >= 0;
}

int32_t MHouseEvaluation::iAddKindCount(const MCastleHandle& castle, int32_t kind, int32_t n) {
  MCastleEvaluation* r = pFindCastleRecord(castle);
  return r != nullptr ? r->iAddKindCount(kind, n) : 0;
}

int32_t MHouseEvaluation::iKindCountTotal(const MCastleHandle& castle) const {
  const MCastleEvaluation* r = pFindCastleRecord(castle);
  if (r == nullptr) return 0;
  int32_t sum = 0;
  for (uint16_t n : r->unitKindCount) sum += n;
  return sum;
}

int32_t MHouseEvaluation::iSkillCount(const MCastleHandle& castle, int32_t k) const {
  const MCastleEvaluation* r = pFindCastleRecord(castle);
  return r != nullptr && bIndex(k, kEvaluatedSkills) ? r->skillCount[k] : 0;
}

int32_t MHouseEvaluation::iAddHouseStrength(int32_t index, int32_t n) {
  if (!bIndex(index, kHouseCount)) return 0;
  houseStrength[index] += n;
  return houseStrength[index];
}

int32_t MHouseEvaluation::iAddHouseCounter(int32_t index, int32_t n) {
  if (!bIndex(index, kHouseCount)) return 0;
  vBump(envoysUnderWay[index], n);
  return envoysUnderWay[index];
}

int32_t MHouseEvaluation::iHouseStrength(int32_t index) const {
  return bIndex(index, kHouseCount) ? houseStrength[index] : 0;
}

int32_t MHouseEvaluation::iEnvoysUnderWay(int32_t index) const {
  return bIndex(index, kHouseCount) ? envoysUnderWay[index] : 0;
}

// Building for no house frees the records, empties the castle list and drops the house handle, so
// the global holds no reference into the world at exit.
void vExitHouseEvaluation() {
  gHouseEvaluation.vFree();
  gHouseEvaluation.iBuild(MHouseHandle());
}
