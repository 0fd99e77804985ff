// The map's reset for tests.
#include "map/cell_list.h"
#include "map/hex_map.h"
#include "map/mark_layer.h"

// Resets shared globals in place, both answer-check switches included, so one test's settings
// don't reach the next.
void vResetMapForTest() {
  gHexMap.vClear();
  gCheckMapAnswers = kKeptAnswerChecksByDefault;
  gCheckNearestToTarget = kKeptAnswerChecksByDefault;
  gMarkLayer.vResetForTest();
  gAllCells.vInitEmpty();
}
