// Each castle's area: the cells within its scale that carry its number, with what
// each brings in gold and in farm points, and which are villages. The month asks a
// castle's income, harvest and growth four to six times, and each time the area
// was picked from the map again, every cell through the whole filter. What
// invalidates a castle's entry: its position, scale or id changing, compared at
// every question, or the map's area generation of its number moving on (a cell
// carrying that number changes its terrain, feature or castle number, or the map
// is cleared or loaded). Whether an enemy army stands on a cell and whether a
// village is flooded change from day to day: they are asked at every question, of
// the cells that bring anything in.
#pragma once

#include <cstdint>
#include <vector>

#include "map/hex_map.h"
#include "platform/geometry.h"
#include "world/handle_list.h"
#include "world/kept_answer_checks.h"

class MCastle;

// While on, every answer from the kept areas is worked out again by picking the
// area from the map and a difference stops the program, so that a stale area fails
// a test instead of quietly changing the game.
extern int32_t gCheckCastleAreas;

// What a cell of an area brings in.
int32_t iTownGold(const MPoint& cell);
int32_t iFarmPoints(const MPoint& cell);

// A cell of an area that brings something in, and how much: the income and the
// harvest each walk only these.
struct MValueCell {
  int32_t index = 0;  // the map's index of the cell
  int16_t x = 0;
  int16_t y = 0;
  int32_t value = 0;
};

struct MAreaCell {
  MPoint cell;
  int32_t gold = 0;
  int32_t farmPoints = 0;
  bool village = false;
  int32_t kind = 0;  // the map's cell kind
  int32_t index = 0;  // the map's index of the cell
};

class MCastleAreaCache {
 public:
  // The castle's area cells, or nullptr when it is not kept (a castle outside the
  // table, an id the map does not number, or more cells than the area pick's list
  // of kAreaCapacity holds) and the caller picks the area itself.
  const std::vector<MAreaCell>* pAreaOf(const MCastle& castle);
  // The area's cells that bring in gold, and those that bring in farm points, in
  // the order of the area; nullptr where pAreaOf answers nullptr.
  const std::vector<MValueCell>* pGoldCellsOf(const MCastle& castle);
  const std::vector<MValueCell>* pFarmCellsOf(const MCastle& castle);
  void vForget();

  // What the castle's number holds of the map's mine and port sites: the mines'
  // income and the number of ports. These change only with cells that carry or
  // carried the number, so they are kept while its area generation stays; nullptr
  // for a castle outside the table or an id the map does not number.
  struct MSites {
    int32_t mineIncome = 0;
    int32_t portCount = 0;
  };
  const MSites* pSitesOf(const MCastle& castle);
  // The same worked out from the map's sites.
  static int32_t iWalkMineIncome(int32_t id);
  static int32_t iWalkPortCount(int32_t id);

  // The list size of the area picks.
  static constexpr int32_t kAreaCapacity = 512;

 private:
  struct MEntry {
    bool kept = false;
    bool tooLarge = false;
    MPoint position;
    int32_t scale = 0;
    int32_t id = 0;
    uint64_t generation = 0;
    std::vector<MAreaCell> cells;
    std::vector<MValueCell> goldCells;
    std::vector<MValueCell> farmCells;
    bool sitesKept = false;
    int32_t sitesId = 0;
    uint64_t sitesGeneration = 0;
    MSites sites;
  };
  // The castle's entry brought up to date; nullptr when its area is not kept.
  MEntry* pCurrentEntry(const MCastle& castle);
  MEntry entries[kCastleCount];
};

extern MCastleAreaCache gCastleAreaCache;
