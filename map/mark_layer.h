// The movement-cost search layer: one 16-bit mark per map cell and an open list.
// A search spreads movement costs from one cell over the four neighbours in order
// of increasing cost, applying the movement rules on the way (land and water meet
// at ports, enemy castles refuse entry, hostile units block or cost a penalty,
// cells next to an enemy form a zone of control). A reach search marks what a unit
// can reach in a month; a path search spreads from a target until it reaches the
// unit, which then walks downhill in the marks. There is one layer, gMarkLayer, and
// every search overwrites it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "map/map_geometry.h"
#include "platform/geometry.h"
#include "world/handles.h"
#include "world/kept_answer_checks.h"

struct MHexCell;
class MUnit;

// While on, every cell chosen by the goal-directed search for a unit's walk is
// chosen again from the marks of the search it stands in for, and a difference
// stops the program.
extern int32_t gCheckNearestToTarget;

// While on, every reach search within a budget, which takes its cells in any order
// among equal costs, is run again in the slot order of the other searches, and a
// difference in the marks or the box stops the program.
extern int32_t gCheckReachOrder;

// While on, every zone of control a search finds (from its kept answers of which
// cells hold something hostile) is tested again the plain way, and a difference
// stops the program.
extern int32_t gCheckZoneAnswers;

// Marks: a cost in the low 12 bits and four flags in the top bits, or one of three
// whole values.
constexpr uint16_t kMarkCostMask = 0x0FFF;
constexpr uint16_t kMarkUnreached = 0x0FFF;   // the search never got here
constexpr uint16_t kMarkRefused = 0x0FFE;     // cannot be entered
constexpr uint16_t kMarkOverBudget = 0x0FFD;  // could be entered, but not within the budget

enum EMarkBit : uint16_t {
  MARK_FOREIGN_CASTLE = 0x1000,  // a castle the unit may enter that is not its own
  MARK_ZONE = 0x2000,            // in the zone of control of an enemy
  MARK_FRIEND_UNIT = 0x4000,     // a unit that is neither agent nor enemy stands here
  MARK_ENEMY_UNIT = 0x8000,      // a hostile unit stands here (passed through at a penalty)
};

enum EMarkMode : uint16_t {
  MARK_BUDGET = 0x0001,         // reach search within the unit's budget, no goal
  MARK_NO_ZONE = 0x0002,        // no zones of control
  MARK_AGENT = 0x0004,          // units on cells are ignored
  MARK_STEPS = 0x0008,          // every step costs 1, no movement rules
  MARK_NO_SWAP = 0x0010,        // a path search spreads from the start, not the goal
  MARK_PASS_ENEMY = 0x0020,     // hostile units and zones cost a penalty instead of stopping
  MARK_NO_REACH_BITS = 0x0080,  // a reach search leaves the map's reach marks alone
  MARK_ENEMY_REFUSED = 0x0200,  // hostile units refuse entry; zones do not stop
};

class MMarkLayer {
 public:
  // Slots of the open list. Ties between equal costs are broken by slot order, so
  // this size shapes every path the game finds.
  static constexpr int32_t kOpenSlots = 464;

  MMarkLayer();
  ~MMarkLayer();
  MMarkLayer(const MMarkLayer&) = delete;
  MMarkLayer& operator=(const MMarkLayer&) = delete;

  // budgetFlag 0 or 1 clears or sets MARK_BUDGET in the mode; other values leave it.
  // False only when the search could not be completed; the marks are then those of
  // no search at all (every cell unreached) and must not be used.
  bool bSearch(MPoint start, MPoint goal, MUnitHandle unit, int32_t budgetFlag, int32_t mode);
  bool bSearchFromUnit(MUnitHandle unit, bool markReach);
  bool bSearchUnitToTarget(MUnitHandle unit, MPoint target, int32_t mode);
  bool bSearchPath(MPoint a, MPoint b, bool stepsOnly);

  // For a unit on its cell: the first of `cells` that bSearchUnitToTarget(walker,
  // target, MARK_PASS_ENEMY) would leave with the least cost and without a unit or
  // a castle not the walker's own on it, or -1 when it would leave no such cell,
  // found by a search that spreads from the target toward the unit's surroundings
  // only. kNearestUnsure when only that search itself can tell (then nothing has
  // been worked out). The marks are left alone, but count as changed.
  static constexpr int32_t kNearestUnsure = -2;
  int32_t iNearestToTarget(MUnitHandle walker, MPoint target, std::span<const MPoint> cells);

  // The mark under the mask; 4095 outside the map.
  int32_t iCell(int32_t x, int32_t y, int32_t mask) const;
  int32_t iCell(MPoint cell, int32_t mask) const { return iCell(cell.x, cell.y, mask); }
  // Sets the map's reach mark on every cell of the box the last search reached.
  void vMarkReach();
  // Makes the corners the box and clears the map's reach marks inside it.
  void vClearReachIn(MPoint low, MPoint high);

  int32_t iMode() const { return mode; }
  MPoint ptStart() const { return start; }
  MPoint ptGoal() const { return goal; }
  MUnitHandle pUnit() const { return unit; }
  int32_t iBudget() const { return budget; }
  MPoint ptBoxLow() const { return boxLow; }
  MPoint ptBoxHigh() const { return boxHigh; }

  // How often a search outgrew the open list of kOpenSlots and was run again over
  // a list as large as the map, since start or the last reset.
  int32_t iOverflowCount() const { return overflows; }
  // The size of the open list the last search finished with.
  int32_t iLastOpenSlots() const { return lastOpenSlots; }
  // Runs the next searches over an open list of this many slots (kOpenSlots at
  // start; at most one per cell). For tests and measurements.
  void vSetOpenSlotsForTest(int32_t slots);

  void vResetForTest();
  // Sets one cell's mark as a search would have left it, for tests of what reads
  // the marks.
  void vSetCellForTest(MPoint cell, int32_t bits);
  // The next searches give their unit this budget in place of its own (negative:
  // the unit's own again), so that tests can measure reach at any budget.
  void vSetBudgetForTest(int32_t budget) {
    testBudget = budget;
    ++serial;
  }

  // Moves on with every search and every other change of the marks, the box or
  // what the next search will use, so that whoever keeps the marks of a search to
  // use them again can tell whether the layer still holds them.
  uint32_t uSerial() const { return serial; }
  // A fingerprint of everything a search leaves in the layer (marks, box, mode,
  // start, goal, budget), for checks that a search repeated gives the same.
  uint64_t uDigest() const;

  template <int32_t kMaxWords>
  class MOpenList;
  class MStackOpenList;

 private:
  // One run of the search over an open list of `slots` slots; false when it
  // overflowed. `anyOrder`: the cells of equal cost may be taken in any order.
  bool bRun(int32_t slots, bool anyOrder);
  // The same, run again over a list as large as the map when it overflows.
  bool bRunGrowing(bool anyOrder);
  template <class List>
  bool bRunOver(List& open);
  template <class List>
  bool bSpread(List& open);
  void vClearMarks();
  // The entry test into cell `to` from a cell that is or is not a port or water;
  // adds the castle bit to `bits`. False when `to` is refused.
  bool bMayEnter(bool fromPort, bool fromWater, const MHexCell& target, bool targetPort, bool targetWater,
                 int32_t to, uint16_t& bits);
  // The part of the entry test for a main castle.
  bool bCastleEntry(int32_t to, uint16_t& bits);
  // The same for any unit, without marking: -1 when the castle on the cell refuses
  // it, else the castle bit it earns (or 0).
  static int32_t iCastleEntryBits(const MUnit& who, int32_t to);

  // What a search for this unit adds to its mode (MARK_AGENT, MARK_NO_ZONE), and
  // the penalty it pays for a hostile unit or a zone of control.
  static uint16_t uModeBitsFor(const MUnit& who);
  static int32_t iPenaltyFor(const MUnit& who);

  // The unit test on a cell: 0, MARK_FRIEND_UNIT or MARK_ENEMY_UNIT, or -1 when the
  // cell is refused (its mark is then set).
  int32_t iUnitBlock(int32_t cell);
  // The same for any unit that is not an agent, on a cell marked as holding a unit,
  // without refusing: 0, MARK_FRIEND_UNIT or MARK_ENEMY_UNIT.
  static int32_t iUnitBits(const MUnitHandle& who, int32_t cell);
  // Whether cell (x, y), of index `cell`, lies in a zone of control that stops
  // `who` (or costs it a penalty): a hostile neighbour and nothing friendly on the
  // cell. Between calls to vBeginHostileAnswers it may keep answers of its own, so
  // each search for another unit must begin with that call.
  static bool bZoneStops(const MUnitHandle& who, int32_t cell, int32_t x, int32_t y);
  // The same for a cell with a neighbour that may hold something hostile.
  static bool bZoneStopsNearHostile(const MUnitHandle& who, int32_t cell, int32_t x, int32_t y);
  static void vBeginHostileAnswers();
  static bool bUnitFriendAt(const MUnitHandle& who, int32_t cell);

  uint16_t marks[kMapCells];
  int32_t testBudget = -1;
  // The list of every search that fits kOpenSlots, and one for larger lists.
  using MSmallOpenList = MOpenList<(kOpenSlots + 63) / 64>;
  using MLargeOpenList = MOpenList<(kMapCells + 63) / 64>;
  std::unique_ptr<MSmallOpenList> openList;
  std::unique_ptr<MLargeOpenList> largeOpenList;
  std::unique_ptr<MStackOpenList> stackOpenList;
  uint16_t mode = 0;
  MPoint start;
  MPoint goal;
  MUnitHandle unit;
  uint16_t budget = 0;
  MPoint boxLow;
  MPoint boxHigh;
  // Every mark that is not unreached lies in this rectangle.
  MPoint dirtyLow{0, 0};
  MPoint dirtyHigh{-1, -1};
  int32_t penalty = 16;
  int32_t openSlots = kOpenSlots;
  int32_t lastOpenSlots = kOpenSlots;
  int32_t overflows = 0;
  uint32_t serial = 0;
  // The goal-directed search's own state per cell, valid in the round it was set
  // in, small so that a search over many cells stays in the cache; the index of a
  // cell asked about is kept apart. Its open list has one bucket per estimated
  // total cost, in a ring.
  struct MGoalCell {
    uint16_t round = 0;
    uint16_t cost = 0;
    uint8_t flags = 0;
    // What entering the cell costs beyond its move cost (hostile unit, zone).
    uint8_t extra = 0;
  };
  static constexpr int32_t kGoalBuckets = 64;
  std::vector<MGoalCell> goalCells;
  std::vector<int32_t> goalCandidates;
  std::vector<uint32_t> goalOpen[kGoalBuckets];
  uint16_t goalRound = 0;
};

extern MMarkLayer gMarkLayer;
