/*
 * Finds ways over the 3 x 6 board by working backwards from the goal. A search labels each open
 * cell it reaches with its cost from the goal, and the walkers then read the labels around the
 * troop and step to the lowest one. All of this goes through one shared label table, which each
 * search overwrites, so iBestStepToward and iBoardLabelAt answer for the latest search.
 * bStepAlongPath joins the parts: pFreeCellOnPath picks a free cell with one search, and
 * iWalkTowardCell moves the troop towards it with a second.
 */
#include "battle/field/board_path.h"

#include <algorithm>

#include "battle/field/battle_ai.h"
#include "battle/field/battle_commands.h"
#include "battle/field/field_battle.h"
#include "platform/util.h"

// Direction 0 stays put, 1 to 4 are the straight steps, 5 to 8 the diagonals and 9 to 12 straight
// jumps of two cells.
const MPoint gStepOffsets[kStepDirectionCount] = {
    MPoint(0, 0),  MPoint(0, -1),  MPoint(1, 0),  MPoint(0, 1), MPoint(-1, 0), MPoint(1, -1), MPoint(1, 1),
    MPoint(-1, 1), MPoint(-1, -1), MPoint(0, -2), MPoint(2, 0), MPoint(0, 2),  MPoint(-2, 0)};
const int32_t gStepOrderA[kStepOrderLength] = {1, 3, 2, 4};
const int32_t gStepOrderB[kStepOrderLength] = {1, 3, 4, 2};

uint16_t gBoardLabels[kBoardCells] = {};

namespace {

// The search looks at the neighbours in this order; the queue keeps its own order.
constexpr int32_t kSearchOrder[4] = {1, 2, 3, 4};
// What a step costs the walk inside the troop's rows and outside them.
constexpr int32_t kWalkStepCost = 2;
// Far above the budget of 2, so the walk never leaves the troop's own half, while a step inside
// uses the whole budget and ends it.
constexpr int32_t kWalkStepCostOutside = 255;
constexpr int32_t kWalkBudget = 2;
// The largest label a path cost may take: the two above it mean unvisited and blocked.
constexpr int32_t kLargestPathLabel = kLabelUnvisited - 1;

bool bOnBoard(int32_t column, int32_t row) {
  return column >= 0 && column < kBoardColumns && row >= 0 && row < kBoardRows;
}

int32_t iCellIndex(int32_t column, int32_t row) { return row * kBoardColumns + column; }

void vSetLabel(int32_t column, int32_t row, int32_t label) {
  if (bOnBoard(column, row)) gBoardLabels[iCellIndex(column, row)] = static_cast<uint16_t>(label);
}

bool bIsTroopCell(const MTroopHandle& troop, int32_t column, int32_t row) {
  return troop->pPosition() == MPoint(column, row);
}

// The first neighbour, in the order drawn, with the smallest label below blocked.
int32_t iDownhillStep(int32_t column, int32_t row) {
  // The drawn order settles ties, since only a strictly lower label replaces the best. Blocked
  // cells can't win, but an unvisited one can when nothing better is near.
  const int32_t* order = iCoinFlipValue();
  int32_t best = kNoBattleValue;
  int32_t bestLabel = kLabelBlocked;
  for (int32_t i = 0; i < kStepOrderLength; ++i) {
    int32_t c = column;
    int32_t r = row;
    if (!bBoardStep(c, r, order[i])) continue;
    const int32_t label = iBoardLabelAt(c, r);
    if (label < bestLabel) {
      bestLabel = label;
      best = order[i];
    }
  }
  return best;
}

}  // namespace

bool bInTroopRows(const MTroopHandle& troop, int32_t row) {
  return troop->bOnNearRows() ? row >= 0 && row <= 2 : row >= 3 && row < kBoardRows;
}

// Grows towards the middle of the board: 0, 1, 2 for rows 0 to 2 and 3, 2, 1 for rows 3 to 5.
int32_t iRowTerm(const MTroopHandle& troop, int32_t row) {
  return troop->bOnNearRows() ? std::max(0, row) : std::max(0, 6 - row);
}

// An invalid direction sets both coordinates to -1, but a step off the board leaves them as they
// were.
bool bBoardStep(int32_t& column, int32_t& row, int32_t direction) {
  if (direction < 0 || direction >= kStepDirectionCount) {
    column = -1;
    row = -1;
    return false;
  }
  const int32_t c = column + gStepOffsets[direction].x;
  const int32_t r = row + gStepOffsets[direction].y;
  if (!bOnBoard(c, r)) return false;
  column = c;
  row = r;
  return true;
}

const int32_t* iCoinFlipValue() { return iRandomBelow(2) == 1 ? gStepOrderA : gStepOrderB; }

int32_t iBoardCellCost(int32_t column, int32_t row, int32_t flags, const MTroopHandle& troop) {
  if (!bOnBoard(column, row) || !bInTroopRows(troop, row)) return kImpassableCell;
  const bool occupied = gFieldBattle.bCellHasFlag(column, row, CELL_OCCUPIED);
  if ((flags & PATH_FREE_CELLS) != 0) return occupied ? kImpassableCell : 2;
  // For a troop on the near rows, a free cell in row 1 costs 3; with 450 soldiers of an ordinary
  // troop on it 3 + 4 + 1 = 8, and with a general's 3 + 4 + 6 = 13.
  int64_t cost = 2 + iRowTerm(troop, row);
  if (occupied) {
    const MTroopHandle occupant = gFieldBattle.pTroopFromCellCode(column, row);
    const bool general = bInUse(occupant) && pGeneralTroopOfSide(occupant->iSideIndex()) == occupant;
    cost += occupant->iSoldiers() / 100 + (general ? 6 : 1);
  }
  return static_cast<int32_t>(std::min<int64_t>(cost, kImpassableCell));
}

// Returns 1 when the search stops early, at the troop or at the limit, and 0 when the queue runs
// out or can't start. The goal gets label 0 without a cost check, so it may be occupied.
int32_t iBoardPathSearch(int32_t column, int32_t row, int32_t flags, int32_t limit, const MTroopHandle& troop) {
  std::fill(std::begin(gBoardLabels), std::end(gBoardLabels), kLabelUnvisited);
  if (!troop->bHasMen() || !bOnBoard(column, row)) return 0;
  const bool stopAtTroop = (flags & PATH_STOP_AT_TROOP) != 0;
  const bool freeCells = (flags & PATH_FREE_CELLS) != 0;
  vSetLabel(column, row, 0);
  if (stopAtTroop && bIsTroopCell(troop, column, row)) return 1;

  // The queue holds cell indexes sorted by label; a cell enters it at most once, when
  // it is first labelled, so the 18 cells bound it.
  int32_t queue[kBoardCells];
  int32_t count = 0;
  queue[count++] = iCellIndex(column, row);
  for (int32_t head = 0; head < count; ++head) {
    const int32_t c = queue[head] % kBoardColumns;
    const int32_t r = queue[head] / kBoardColumns;
    const int32_t d = gBoardLabels[queue[head]];
    // With limit 2 and a flat cost of 2 per free cell, only the goal and its neighbours are
    // labelled.
    if (freeCells && d >= limit) return 1;
    for (int32_t direction : kSearchOrder) {
      int32_t nc = c;
      int32_t nr = r;
      if (!bBoardStep(nc, nr, direction)) continue;
      if (stopAtTroop && bIsTroopCell(troop, nc, nr)) return 1;
      const int32_t index = iCellIndex(nc, nr);
      // The first label is final: the cost belongs to the cell entered, and cells leave the queue
      // in rising order, so a later neighbour can't offer less.
      if (gBoardLabels[index] != kLabelUnvisited) continue;
      const int32_t cost = iBoardCellCost(nc, nr, flags, troop);
      if (cost >= kImpassableCell) {
        gBoardLabels[index] = kLabelBlocked;
        continue;
      }
      const int32_t label = std::min(d + cost, kLargestPathLabel);
      gBoardLabels[index] = static_cast<uint16_t>(label);
      if (count >= kBoardCells) continue;
      // After every entry with an equal or lower label: the entries already taken all
      // have labels no higher than d, so the place is never before the head.
      int32_t at = count;
      while (at > head + 1 && gBoardLabels[queue[at - 1]] > label) --at;
      std::copy_backward(queue + at, queue + count, queue + count + 1);
      queue[at] = index;
      ++count;
    }
  }
  return 0;
}

// Reads the labels of an earlier search. A label of 0 means the goal itself, or a table cleared by
// vResetBoardLabels, and gives no step.
int32_t iBestStepToward(int32_t column, int32_t row) {
  if (!bOnBoard(column, row) || iBoardLabelAt(column, row) == 0) return kNoBattleValue;
  return iDownhillStep(column, row);
}

int32_t iBoardLabelAt(int32_t column, int32_t row) {
  return bOnBoard(column, row) ? gBoardLabels[iCellIndex(column, row)] : kLabelBlocked;
}

MPoint pFreeCellOnPath(const MTroopHandle& troop, int32_t column, int32_t row) {
  const MPoint none(-1, -1);
  const MPoint from = troop->pPosition();
  if (!bOnBoard(column, row) || !bOnBoard(from.x, from.y) || from == MPoint(column, row)) return none;
  iBoardPathSearch(column, row, PATH_STOP_AT_TROOP | PATH_PASS_OCCUPIED, 2, troop);

  // Downhill from the troop to the goal. Labels fall strictly along a found path; the
  // bound only matters when the search never reached the troop and the steps wander.
  MPoint path[kBoardCells];
  int32_t length = 0;
  int32_t c = from.x;
  int32_t r = from.y;
  while (length < kBoardCells && iBoardLabelAt(c, r) != 0) {
    const int32_t direction = iDownhillStep(c, r);
    if (direction == kNoBattleValue || !bBoardStep(c, r, direction)) break;
    path[length++] = MPoint(c, r);
  }
  // Scanning from the far end returns the last free cell on the path, which is the goal itself
  // when the path reaches it and it is free.
  for (int32_t i = length - 1; i >= 0; --i) {
    if (path[i] == from) continue;
    if (!gFieldBattle.bCellHasFlag(path[i].x, path[i].y, CELL_OCCUPIED)) return path[i];
  }
  return none;
}

int32_t iWalkTowardCell(const MTroopHandle& troop, int32_t column, int32_t row) {
  int32_t budget = kWalkBudget;
  if (column == -1 || row == -1) return budget;
  iBoardPathSearch(column, row, PATH_STOP_AT_TROOP | PATH_FREE_CELLS, 2, troop);
  while (true) {
    const MPoint at = troop->pPosition();
    if (!bOnBoard(at.x, at.y) || iBoardLabelAt(at.x, at.y) == 0) break;
    const int32_t direction = iDownhillStep(at.x, at.y);
    int32_t c = at.x;
    int32_t r = at.y;
    if (direction == kNoBattleValue || !bBoardStep(c, r, direction)) break;
    // The goal keeps label 0 even when occupied, so the lowest label alone doesn't prove the cell
    // is free.
    if (gFieldBattle.bCellHasFlag(c, r, CELL_OCCUPIED)) break;
    const int32_t cost = bInTroopRows(troop, r) ? kWalkStepCost : kWalkStepCostOutside;
    if (cost > budget) break;
    budget -= cost;
    if (!bMoveTroopTo(troop, MPoint(c, r))) break;
  }
  return budget;
}

bool bStepAlongPath(const MTroopHandle& troop, int32_t column, int32_t row) {
  const MPoint cell = pFreeCellOnPath(troop, column, row);
  if (cell.x == -1) return false;
  // An unspent budget means no step was tried.
  return iWalkTowardCell(troop, cell.x, cell.y) != kWalkBudget;
}

void vResetBoardLabels() { std::fill(std::begin(gBoardLabels), std::end(gBoardLabels), uint16_t{0}); }
