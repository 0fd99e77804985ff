/*
 * Answers what land a castle holds and what it yields, from one slot per castle of gCastles that
 * is refilled only when its key no longer matches the castle and the map. The area questions all
 * go through pCurrentEntry, which picks the area once and splits it into the gold and farm lists,
 * so these three cannot disagree. Mine and port totals share the slot but have their own key and
 * are refilled apart from the area. A nullptr answer means the caller must work from the map
 * itself.
 */
#include "people/castle_area_cache.h"

#include "map/cell_list.h"
#include "people/castle.h"

int32_t gCheckCastleAreas = kKeptAnswerChecksByDefault;

MCastleAreaCache gCastleAreaCache;

namespace {

// The feature decides first and the terrain counts only for features not listed. A FEATURE_PADDY_2
// cell on plain thus gives 1 gold here besides its 7 farm points.
int32_t iTownGoldOf(int32_t terrain, int32_t feature) {
  switch (feature) {
    case FEATURE_TOWN_1: return 5;
    case FEATURE_TOWN_2: return 11;
    case FEATURE_TOWN_3: return 18;
    case FEATURE_BARRIER: return 3;
    // Ports and mines pay through their sites.
    case FEATURE_PORT:
    case FEATURE_GOLD_1:
    case FEATURE_GOLD_2:
    case FEATURE_GOLD_3: return 0;
    default: return terrain == TERRAIN_PLAIN ? 1 : 0;
  }
}

int32_t iFarmPointsOf(int32_t terrain, int32_t feature) {
  switch (feature) {
    case FEATURE_FIELD: return 4;
    case FEATURE_PADDY_1: return 3;
    case FEATURE_PADDY_2: return 7;
    case FEATURE_PADDY_3: return 12;
    default: return terrain == TERRAIN_PLAIN ? 1 : 0;
  }
}

}  // namespace

// Uses the same table as the kept cells, so a sum over a fresh pick can be compared with the kept
// one.
int32_t iTownGold(const MPoint& cell) { return iTownGoldOf(gHexMap.iTerrain(cell), gHexMap.iFeature(cell)); }

int32_t iFarmPoints(const MPoint& cell) { return iFarmPointsOf(gHexMap.iTerrain(cell), gHexMap.iFeature(cell)); }

MCastleAreaCache::MEntry* MCastleAreaCache::pCurrentEntry(const MCastle& castle) {
  // The slot is found by address, so a copy of a castle held outside gCastles gets nullptr even
  // with a valid id.
  if (&castle < gCastles || &castle >= gCastles + kCastleCount) return nullptr;
  const int32_t id = castle.iId();
  if (id < 0 || id > kMaxCastleNo) return nullptr;
  MEntry& entry = entries[&castle - gCastles];
  const MPoint position = castle.pPosition();
  const int32_t scale = castle.iScale();
  const uint64_t generation = gHexMap.iAreaGeneration(id);
  // The kept flag is needed because a new entry's zeros could match a real key, id 0 being
  // accepted above.
  if (!entry.kept || entry.position != position || entry.scale != scale || entry.id != id ||
      entry.generation != generation) {
    // The same pick as the area's, without the filters that change from day to day.
    // A pick of more cells than its list holds keeps only the first and counts the
    // rest, so a list of kAreaCapacity tells such an area.
    uint16_t buffer[kAreaCapacity];
    MList area(buffer, kAreaCapacity);
    const int32_t found =
        area.iPickWithinDistance(position.x, position.y, scale, PICK_SAME_CASTLE, 0, MHouseHandle(), id);
    entry.kept = true;
    entry.position = position;
    entry.scale = scale;
    entry.id = id;
    entry.generation = generation;
    // The vectors are refilled in place, so a list handed out earlier changes under its holder;
    // use it before asking again.
    entry.cells.clear();
    entry.goldCells.clear();
    entry.farmCells.clear();
    // Such an area is not kept, and its pick is made each time.
    entry.tooLarge = found > kAreaCapacity;
    if (entry.tooLarge) return nullptr;
    for (int32_t i = 0; i < area.iCount(); ++i) {
      const MPoint cell = area.ptItem(i);
      // The picked cells lie inside the map: their stored records are read once.
      const int32_t index = iCellIndex(cell);
      const MHexCell& stored = gHexMap.rCell(index);
      const int32_t terrain = iStoredTerrain(stored);
      const int32_t feature = iStoredFeature(stored);
      const MAreaCell c{cell,    iTownGoldOf(terrain, feature), iFarmPointsOf(terrain, feature),
                        feature == FEATURE_VILLAGE, gHexMap.iCellKind(cell), index};
      entry.cells.push_back(c);
      const int16_t x = static_cast<int16_t>(cell.x);
      const int16_t y = static_cast<int16_t>(cell.y);
      // A cell may enter both lists: bare plain gives 1 gold and 1 farm point.
      if (c.gold != 0) entry.goldCells.push_back({c.index, x, y, c.gold});
      if (c.farmPoints != 0) entry.farmCells.push_back({c.index, x, y, c.farmPoints});
    }
  }
  // An area found too large stays marked under its key, so later questions reach this line without
  // picking again.
  return entry.tooLarge ? nullptr : &entry;
}

const std::vector<MAreaCell>* MCastleAreaCache::pAreaOf(const MCastle& castle) {
  MEntry* entry = pCurrentEntry(castle);
  return entry != nullptr ? &entry->cells : nullptr;
}

const std::vector<MValueCell>* MCastleAreaCache::pGoldCellsOf(const MCastle& castle) {
  MEntry* entry = pCurrentEntry(castle);
  return entry != nullptr ? &entry->goldCells : nullptr;
}

const std::vector<MValueCell>* MCastleAreaCache::pFarmCellsOf(const MCastle& castle) {
  MEntry* entry = pCurrentEntry(castle);
  return entry != nullptr ? &entry->farmCells : nullptr;
}

// Sites count by castle number alone, however far they lie from the castle: one FEATURE_GOLD_1 and
// one FEATURE_GOLD_3 give 14 + 30 = 44.
int32_t MCastleAreaCache::iWalkMineIncome(int32_t id) {
  int32_t sum = 0;
  for (int32_t i = 0; i < kGoldMineSiteCount; ++i) {
    const MPoint site = ptGoldMineSite(i);
    if (gHexMap.iCastleNo(site) != id) continue;
    switch (gHexMap.iFeature(site)) {
      case FEATURE_GOLD_1: sum += 14; break;
      case FEATURE_GOLD_2: sum += 22; break;
      case FEATURE_GOLD_3: sum += 30; break;
      default: break;
    }
  }
  return sum;
}

int32_t MCastleAreaCache::iWalkPortCount(int32_t id) {
  int32_t ports = 0;
  for (int32_t i = 0; i < kPortSiteCount; ++i) {
    const MPoint site = ptPortSite(i);
    if (gHexMap.iCastleNo(site) == id && gHexMap.bIsPort(site)) ++ports;
  }
  return ports;
}

const MCastleAreaCache::MSites* MCastleAreaCache::pSitesOf(const MCastle& castle) {
  if (&castle < gCastles || &castle >= gCastles + kCastleCount) return nullptr;
  const int32_t id = castle.iId();
  if (id < 0 || id > kMaxCastleNo) return nullptr;
  MEntry& entry = entries[&castle - gCastles];
  const uint64_t generation = gHexMap.iAreaGeneration(id);
  // Position and scale are left out of this key because the site walks use neither.
  if (!entry.sitesKept || entry.sitesId != id || entry.sitesGeneration != generation) {
    entry.sitesKept = true;
    entry.sitesId = id;
    entry.sitesGeneration = generation;
    entry.sites = MSites{iWalkMineIncome(id), iWalkPortCount(id)};
  }
  return &entry.sites;
}

// Clears both kept flags, so the next question of either kind refills its part; lists handed out
// before become empty.
void MCastleAreaCache::vForget() {
  for (MEntry& entry : entries) entry = MEntry();
}
