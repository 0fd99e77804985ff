// Answers about a cell that depend on the map's layout alone (the terrain and
// feature of the cells around it), kept per cell once worked out. The house turns
// ask whether each cell of every castle's area lies near water, a disc of radius
// three with a filter each time, from a map that changes a few cells a month.
// What invalidates an answer: a change of terrain or feature on any cell within
// three columns and three rows of it (every cell the disc can reach), which the
// map reports for each such change, and a clear or a load of the map, which
// forgets every answer. The flags (units, snow, floods) and the castle numbers are
// no part of any answer here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "map/map_geometry.h"

// While on, every answer taken from the cache is worked out again and a difference
// stops the program, so that a stale answer fails a test instead of quietly
// changing the game. On in debug builds; tests may switch it on.
extern int32_t gCheckMapAnswers;
#ifdef NDEBUG
constexpr int32_t kCheckMapAnswersByDefault = 0;
#else
constexpr int32_t kCheckMapAnswersByDefault = 1;
#endif

class MMapAnswerCache {
 public:
  // How far an answer looks from its cell, in columns and in rows.
  static constexpr int32_t kReach = 3;

  // Whether the cell (inside the map) lies near water: the kept answer, else
  // work(), kept.
  template <class Work>
  bool bNearWater(int32_t index, Work work) {
    if (nearWater[index] == kUnknown) {
      nearWater[index] = work() ? 1 : 0;
    } else if (gCheckMapAnswers != 0 && (nearWater[index] != 0) != work()) {
      std::fprintf(stderr, "map answer cache: near water of cell %d is stale\n", index);
      std::abort();
    }
    return nearWater[index] != 0;
  }

  // The terrain or feature of this cell changed.
  void vCellChanged(int32_t x, int32_t y) {
    for (int32_t cx = std::max(x - kReach, 0); cx <= std::min(x + kReach, kMapWidth - 1); ++cx) {
      for (int32_t cy = std::max(y - kReach, 0); cy <= std::min(y + kReach, kMapHeight - 1); ++cy) {
        nearWater[iCellIndex(cx, cy)] = kUnknown;
      }
    }
  }

  // Every cell may have changed.
  void vForget() { std::fill(std::begin(nearWater), std::end(nearWater), kUnknown); }

 private:
  static constexpr uint8_t kUnknown = 2;
  uint8_t nearWater[kMapCells] = {};

 public:
  MMapAnswerCache() { vForget(); }
};
