// Builds small worlds in code for tests: houses, castles, persons, units,
// treasures, court ranks, posts and the calendar, each made through the records'
// own setters, chains and save-record readers, as a scenario load would leave them.
//
// Each builder starts from a clean world (every table, list and switch back at its
// start-up state) with the master lists bound to the tables. Records are named by
// their record numbers. Units must be made with the numbers 1, 2, 3, ... in turn,
// since the world keeps the units in use at the front of its unit list.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/geometry.h"
#include "world/court_rank.h"
#include "world/post.h"
#include "world/treasure.h"
#include "units/unit.h"

namespace zmtest {

struct TreasureFields {
  const char* name = "treasure";  // UTF-8
  int32_t kind = 0;
  int32_t grade = 5;
  uint16_t flags = 0;
  int32_t value = 0;
  int32_t secondValue = 0;
  int32_t pictureKind = 0;
  MCommander* holder = nullptr;
};

class WorldBuilder {
 public:
  WorldBuilder();
  ~WorldBuilder();
  WorldBuilder(const WorldBuilder&) = delete;
  WorldBuilder& operator=(const WorldBuilder&) = delete;

  // A clean game library with the master lists bound to their tables.
  static void vStartFresh();

  WorldBuilder& calendar(int32_t year, int32_t month, int32_t counter = 1);

  // A person in use with the limits a load sets; names are UTF-8.
  MCommander& person(int32_t number, const char* family, const char* given, int32_t status = STATUS_RETAINER);
  // A house led by the head, who becomes its daimyo.
  MHouse& house(int32_t number, MCommander& head);
  // A castle with the maxima a load gives (scale maximum 8), added to its owner's
  // chain when it has one.
  MCastle& castle(int32_t id, const char* name, MHouse* owner, MPoint cell = MPoint(0, 0));
  // A castle standing on its own main-castle cell of the real map.
  MCastle& castleOnMap(int32_t id, const char* name, MHouse* owner, MPoint cell);
  // The person joins the castle's chain of persons.
  WorldBuilder& stay(MCommander& person, MCastle& castle);
  // A unit led by the person, joined to its home castle's chain when it has one.
  MUnit& unit(int32_t number, MCommander& leader, MCastle* home, int32_t kind, MPoint cell);
  // A unit standing on its cell of the real map as a unit out on the map is: its
  // leader out of his castle's chain, its goods caps at their default, no standing
  // work, and foot soldiers in its first sections, the others empty.
  MUnit& unitOnMap(int32_t number, MCommander& leader, MCastle* home, int32_t kind, MPoint cell,
                   std::initializer_list<int32_t> soldiers = {});
  // Every unit record as loading a world leaves a free one: numbered by its place
  // in the table, with its goods and work caps. Call before making units.
  WorldBuilder& unitRecords();
  // Records of the three tables, read from their save form as a load reads them.
  MTreasure& treasure(int32_t number, const TreasureFields& form);
  MCourtRank& courtRank(int32_t number, const char* name, int32_t grade, MCommander* holder = nullptr);
  MPost& post(int32_t number, const char* name, int32_t value = 0, MHouse* holder = nullptr);
  // All 250 court ranks, the highest first, with as many ranks of each grade as the
  // game's tables count.
  WorldBuilder& courtRankTable();

  WorldBuilder& ally(MHouse& a, MHouse& b, int32_t points = 36);
  WorldBuilder& marry(MHouse& a, MHouse& b);
  WorldBuilder& current(MHouse* house);
  // Cells of the real map as the filters read them: a region, a flood, snow, and
  // the search layer's mark of a cell.
  WorldBuilder& region(const MPoint& cell, int32_t region);
  WorldBuilder& flood(const MPoint& cell);
  WorldBuilder& snow(const MPoint& cell);
  WorldBuilder& mark(const MPoint& cell, int32_t bits);
  // Indexes the units by number; call after the last unit.
  WorldBuilder& finish();
};

}  // namespace zmtest
