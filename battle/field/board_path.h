// How the computer moves its troops over the battle board: one cell at a time
// along the cheapest path toward a goal cell. A search labels the 18 cells with
// their cost from a start cell; the next step follows the labels downhill, with a
// coin flip deciding between right and left; a walk moves the troop along it.
// The player's move command uses only the board step.
#pragma once

#include <cstdint>

#include "battle/field/troop.h"
#include "platform/geometry.h"
#include "world/handles.h"

// Directions 0..12 as (column, row) offsets; the search and the walks use 1-4 (up,
// right, down, left) only.
constexpr int32_t kStepDirectionCount = 13;
extern const MPoint gStepOffsets[kStepDirectionCount];
// The two orders in which the next step looks at the neighbours: up and down first,
// then right before left or left before right.
constexpr int32_t kStepOrderLength = 4;
extern const int32_t gStepOrderA[kStepOrderLength];
extern const int32_t gStepOrderB[kStepOrderLength];

// The labels of the last search, one per cell index (row x 3 + column).
constexpr uint16_t kLabelUnvisited = 65534;
constexpr uint16_t kLabelBlocked = 65535;
extern uint16_t gBoardLabels[kBoardCells];

// The cost of a cell no troop may enter.
constexpr int32_t kImpassableCell = 65535;

// Flags of the search.
enum EPathFlag : int32_t {
  PATH_STOP_AT_TROOP = 0x1,  // stop as soon as the moving troop's cell is reached
  PATH_FREE_CELLS = 0x2,     // occupied cells are impassable; stop at the label limit
  PATH_PASS_OCCUPIED = 0x8,  // what the callers pass when occupied cells may be crossed
};

// Whether the row is one of the troop's own three (0-2 for the side on the near
// rows, 3-5 for the other).
bool bInTroopRows(const MTroopHandle& troop, int32_t row);
// How far forward a row lies for the troop's side: the row itself on the near rows,
// 6 - row (at least 0) on the far ones.
int32_t iRowTerm(const MTroopHandle& troop, int32_t row);

// Moves the cell one step; false (cell unchanged) when the step leaves the board,
// and false with the cell set to (-1, -1) for a direction outside 0..12.
bool bBoardStep(int32_t& column, int32_t& row, int32_t direction);
// gStepOrderA or gStepOrderB, drawn at random.
const int32_t* iCoinFlipValue();
// What entering the cell costs the troop; kImpassableCell outside its rows.
int32_t iBoardCellCost(int32_t column, int32_t row, int32_t flags, const MTroopHandle& troop);
// Labels the board from the start cell; 1 when it stopped early (the troop's cell
// found, or the label limit reached), else 0.
int32_t iBoardPathSearch(int32_t column, int32_t row, int32_t flags, int32_t limit, const MTroopHandle& troop);
// The direction of the next step downhill from the cell, or kNoBattleValue.
int32_t iBestStepToward(int32_t column, int32_t row);
// The label of a cell; kLabelBlocked off the board.
int32_t iBoardLabelAt(int32_t column, int32_t row);
// The free cell nearest the goal on the troop's path to it, or (-1, -1).
MPoint pFreeCellOnPath(const MTroopHandle& troop, int32_t column, int32_t row);
// Walks the troop toward the cell; the step budget left (2 when it did not move).
int32_t iWalkTowardCell(const MTroopHandle& troop, int32_t column, int32_t row);
// True when the troop moved toward the goal.
bool bStepAlongPath(const MTroopHandle& troop, int32_t column, int32_t row);

// The labels as at start-up (the tests' reset).
void vResetBoardLabels();
