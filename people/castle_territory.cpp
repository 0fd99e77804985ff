// A castle's land on the map: the cells it claims and gives up as its scale
// changes, whether enemies have closed every way out of it, and whether its people
// may rise.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "map/cell_list.h"
#include "map/hex_map.h"
#include "people/castle.h"
#include "people/castle_area_cache.h"
#include "people/commander.h"
#include "people/house.h"
#include "units/unit.h"

namespace {

// Every cell within the highest scale fits with room to spare (217 cells at 8).
constexpr int32_t kReachCapacity = 512;

// Regions where the lineage-37 faith is strong, and the castles that count as such
// wherever they stand.
constexpr int32_t kFaithRegions[] = {6, 7};
constexpr int32_t kFaithCastles[] = {29, 32, 33};
// Below this relation toward the lineage-37 house, its followers rise.
constexpr int32_t kFaithTolerance = 4;
constexpr int32_t kFaithLowestScale = 3;

// The cells of an unfiltered distance pick into a list of kReachCapacity, in its
// order: the pick's box visited directly, without the list and the filter (which
// with no flags only asks whether the cell lies inside, as the box already has).
// The walk over every castle runs each month, so the list's copies were a cost.
template <class Visit>
void vForEachCellWithin(const MPoint& at, int32_t distance, Visit visit) {
  int32_t kept = 0;
  vVisitDistanceBox(at.x, at.y, distance, [&](int32_t x, int32_t y) {
    visit(MPoint(x, y));
    return ++kept >= kReachCapacity;
  });
}

// The cells within a distance of a castle's cell depend on nothing but the two
// (and the map's size), while every castle marks its land every month: each castle
// record keeps the map indexes of its last such walk, in the walk's order.
struct MKeptDisc {
  bool kept = false;
  MPoint at;
  int32_t distance = 0;
  std::vector<int32_t> indexes;
};
MKeptDisc gKeptDiscs[kCastleCount];

std::vector<int32_t> vWalkDisc(const MPoint& at, int32_t distance) {
  std::vector<int32_t> indexes;
  vForEachCellWithin(at, distance, [&indexes](const MPoint& cell) { indexes.push_back(iCellIndex(cell)); });
  return indexes;
}

// The castle's disc, or nullptr for a castle outside the table (whose caller walks).
const std::vector<int32_t>* pDiscOf(const MCastle& castle, const MPoint& at, int32_t distance) {
  if (&castle < gCastles || &castle >= gCastles + kCastleCount) return nullptr;
  MKeptDisc& kept = gKeptDiscs[&castle - gCastles];
  if (!kept.kept || kept.at != at || kept.distance != distance) {
    kept.kept = true;
    kept.at = at;
    kept.distance = distance;
    kept.indexes = vWalkDisc(at, distance);
  } else if (gCheckCastleAreas != 0 && kept.indexes != vWalkDisc(at, distance)) {
    std::fprintf(stderr, "castle territory: the kept cells of castle %d differ from its walk\n", castle.iId());
    std::abort();
  }
  return &kept.indexes;
}

// Sea, mountains, the palace and estuaries belong to no castle.
bool bClaimable(const MPoint& cell) {
  switch (gHexMap.iCellKind(cell)) {
    case KIND_SEA:
    case TCLASS_MOUNTAINS:
    case TCLASS_PALACE:
    case KIND_ESTUARY: return false;
    default: return !gHexMap.bIsBlocked(cell);
  }
}

// Ports and mines stay with the castle that holds them whatever its scale.
bool bKeptOnRelease(const MPoint& cell) {
  const int32_t kind = gHexMap.iCellKind(cell);
  return kind == KIND_PORT || kind == static_cast<int32_t>(KIND_FEATURE_BASE) + static_cast<int32_t>(FCLASS_GOLD_MINE);
}

// The house whose head is of lineage 37, kept between calls and looked up again
// once it no longer qualifies.
MHouseHandle gLineage37House;

MHouseHandle pLineage37House() {
  const MHouseHandle kept = gLineage37House;
  if (!kept.bIsNone() && kept->bIsValid() && kept->pHead()->bOfLineage37()) return kept;
  gLineage37House = MHouseHandle();
  for (MHouse& house : gHouses) {
    if (house.bIsValid() && house.pHead()->bOfLineage37()) {
      gLineage37House = MHouseHandle(house);
      break;
    }
  }
  return gLineage37House;
}

}  // namespace

void MCastle::vMarkTerritory() {
  if (!bIsValid()) return;
  // Every castle's land is marked each month: the cell's number is read from its
  // stored record, the claim test asked only of a cell without one.
  const auto mark = [this](int32_t index) {
    if (iStoredCastleNo(gHexMap.rCell(index)) != 0) return;
    const MPoint cell = ptCellOfIndex(index);
    if (bClaimable(cell)) gHexMap.iSetCastleNo(cell, id);
  };
  const int32_t scale = iScale();
  if (const std::vector<int32_t>* disc = pDiscOf(*this, position, scale)) {
    for (const int32_t index : *disc) mark(index);
  } else {
    vForEachCellWithin(position, scale, [&mark](const MPoint& cell) { mark(iCellIndex(cell)); });
  }
}

void MCastle::vUnmarkTerritory(int32_t scale) {
  if (!bIsValid()) return;
  vForEachCellWithin(position, scale == 0 ? iScale() : scale, [this](const MPoint& cell) {
    if (!bKeptOnRelease(cell) && gHexMap.iCastleNo(cell) == id) gHexMap.iSetCastleNo(cell, 0);
  });
}

// A way out is closed by ground no unit can stand on, or by an army or navy of a
// house that is neither the owner nor its ally. An ownerless castle is closed in
// by ground alone.
bool MCastle::bIsSurrounded() const {
  if (!bIsValid()) return false;
  // The neighbours inside the map, in the order of the unfiltered neighbour pick.
  // A castle off the map has no way out to close.
  if (!bCellInside(position)) return false;
  MPoint around[4];
  int32_t count = 0;
  for (int32_t dir = 0; dir < 4; ++dir) {
    MPoint n = position;
    if (bStepCell(n, dir)) around[count++] = n;
  }
  if (count == 0) return false;
  const MHouseHandle o = pOwner();
  for (int32_t i = 0; i < count; ++i) {
    const MPoint cell = around[i];
    if (!gHexMap.bIsPassable(cell)) continue;
    if (o.bIsNone()) return false;
    const MUnitHandle army = gHexMap.pUnitAt(cell, MHexMap::UNIT_ARMY_OR_NAVY);
    if (army.bIsNone()) return false;
    const MHouseHandle house = army->pHouse();
    if (house == o || house->bIsAlliedWith(o)) return false;
  }
  return true;
}

bool MCastle::bUprisingRisk() const {
  if (!bIsValid()) return false;
  bool faithful = false;
  const int32_t region = gHexMap.iRegion(position);
  for (int32_t r : kFaithRegions) faithful = faithful || region == r;
  for (int32_t c : kFaithCastles) faithful = faithful || id == c;
  if (!faithful || iScale() < kFaithLowestScale) return false;
  const MHouseHandle faith = pLineage37House();
  if (faith.bIsNone()) return true;
  const MHouseHandle o = pOwner();
  if (o.bIsNone() || !o->bIsValid()) return false;
  if (o == faith || o->bIsAlliedWith(faith)) return false;
  return o->iRelation(faith) < kFaithTolerance;
}
