// Answers about a cell that depend on the map's layout alone (the terrain and
// feature of the cells around it), kept per cell once worked out. The house turns
// ask of each cell of every castle's area whether it lies near water and whether
// it is a field a wild river may flood, a disc of radius three each time, from a
// map that changes a few cells a month.
// What invalidates an answer: a change of the cell's own terrain or feature; a
// change of what a cell within three columns and three rows of it (every cell the
// disc can reach) gives it, its water trait (still water, a wild river, tamed
// water, none), which the map reports for each such change; and a clear or a load
// of the map, which forgets every answer. A field turning into a paddy or a town
// growing changes no cell's trait and so no answer but its own. The flags (units,
// snow, floods) and the castle numbers are no part of any answer here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "map/map_geometry.h"
#include "world/kept_answer_checks.h"

// While on, every answer taken from the cache is worked out again and a difference
// stops the program, so that a stale answer fails a test instead of quietly
// changing the game.
extern int32_t gCheckMapAnswers;

// The answers kept, one byte per cell each.
enum EMapAnswer : int32_t {
  ANSWER_NEAR_WATER,              // wild water next door or tamed water within three
  ANSWER_FIELD_NEAR_WILD_RIVER,   // a field a flood of a wild river within three can reach
  kMapAnswerKinds,
};

class MMapAnswerCache {
 public:
  // How far an answer looks from its cell, in columns and in rows.
  static constexpr int32_t kReach = 3;

  // The answer of this kind for the cell (inside the map): the kept one, else
  // work(), kept.
  template <class Work>
  bool bAnswer(EMapAnswer kind, int32_t index, Work work) {
    uint8_t& kept = answers[kind][index];
    if (kept == kUnknown) {
      kept = work() ? 1 : 0;
    } else if (gCheckMapAnswers != 0 && (kept != 0) != work()) {
      std::fprintf(stderr, "map answer cache: answer %d of cell %d is stale\n", static_cast<int>(kind), index);
      std::abort();
    }
    return kept != 0;
  }

  // The terrain or feature of this cell changed, and with it its water trait.
  void vCellChanged(int32_t x, int32_t y) {
    for (uint8_t* kept : answers) {
      for (int32_t cx = std::max(x - kReach, 0); cx <= std::min(x + kReach, kMapWidth - 1); ++cx) {
        for (int32_t cy = std::max(y - kReach, 0); cy <= std::min(y + kReach, kMapHeight - 1); ++cy) {
          kept[iCellIndex(cx, cy)] = kUnknown;
        }
      }
    }
  }

  // The terrain or feature of this cell changed but not its water trait.
  void vOwnCellChanged(int32_t index) {
    for (uint8_t* kept : answers) kept[index] = kUnknown;
  }

  // Every cell may have changed.
  void vForget() {
    for (uint8_t* kept : answers) std::fill(kept, kept + kMapCells, kUnknown);
  }

 private:
  static constexpr uint8_t kUnknown = 2;
  uint8_t answers[kMapAnswerKinds][kMapCells] = {};

 public:
  MMapAnswerCache() { vForget(); }
};
