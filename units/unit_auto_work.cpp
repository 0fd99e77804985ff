// The computer's choice of work cells for a unit on automatic work: the next cell
// of its home castle's land where the work can be done, paid from a budget, the
// unit's own cell first, else the nearest.
#include "map/cell_list.h"
#include "map/hex_map.h"
#include "people/castle.h"
#include "people/house.h"
#include "units/unit.h"
#include "units/unit_commands.h"

namespace {

// Each budget is the highest price accepted for one cell of that work. The price compared is
// halved for a computer house, so its reclaiming cells may cost up to 401, since 401 / 2 gives
// 200.
constexpr int32_t kReclaimBudget = 200;
constexpr int32_t kFloodControlBudget = 400;
constexpr int32_t kTownBudget = 200;
constexpr int32_t kBarrierBudget = 50;
constexpr int32_t kPortBudget = 1500;
constexpr int32_t kCastleSiteBudget = 1000;
constexpr int32_t kVillageBudget = 400;
constexpr int32_t kSmithyBudget = 400;


// The cost and cell test of one work; a cost of -1 refuses the cell.
using MCellCost = int32_t (*)(const MPoint& cell);

int32_t iReclaimCellCost(const MPoint& cell) {
  const int32_t featureClass = gHexMap.iFeatureClass(cell);
  // Both comparisons rely on the order of the feature classes: whatever lies between town and
  // village, or between branch castle and barrier, is kept from being ploughed over.
  if ((featureClass >= FCLASS_TOWN && featureClass <= FCLASS_VILLAGE) ||
      (featureClass >= FCLASS_BRANCH_CASTLE && featureClass <= FCLASS_BARRIER)) {
    return -1;
  }
  int32_t cost = 0;
  // The cost is filled in by iReclaimCost and counts only if its return value is not -1.
  return iReclaimCost(cell, cost) == -1 ? -1 : cost;
}

int32_t iFloodControlCellCost(const MPoint& cell) {
  const int32_t featureClass = gHexMap.iFeatureClass(cell);
  return featureClass == FCLASS_RIVER || featureClass == FCLASS_SHALLOWS ? kFloodControlBudget : -1;
}

int32_t iTownCellCost(const MPoint& cell) {
  const int32_t feature = gHexMap.iFeature(cell);
  // Only empty cells and the first two town features pass, so that a town can be founded or
  // enlarged but no other work is replaced.
  if (feature != FEATURE_TOWN_1 && feature != FEATURE_TOWN_2 && feature != FEATURE_NONE) return -1;
  int32_t cost = 0;
  return iBuildTownCost(cell, cost) == -1 ? -1 : cost;
}

bool bNoWork(const MPoint& cell) { return gHexMap.iFeature(cell) == FEATURE_NONE; }

int32_t iBarrierCellCost(const MPoint& cell) { return gHexMap.bIsRoad(cell) && bNoWork(cell) ? kBarrierBudget : -1; }
int32_t iVillageCellCost(const MPoint& cell) {
  return gHexMap.bCanBuildVillage(cell) && bNoWork(cell) ? kVillageBudget : -1;
}
int32_t iSmithyCellCost(const MPoint& cell) {
  return gHexMap.bCanBuildSmithy(cell) && bNoWork(cell) ? kSmithyBudget : -1;
}
int32_t iCastleSiteCost(const MPoint& cell) {
  return gHexMap.bCanBuildBranchCastle(cell) && bNoWork(cell) ? kCastleSiteBudget : -1;
}

// The shared scheme of the choosers: the cost halved for a computer house, the
// unit's own cell first, else the nearest cell of the list that passes.
bool bChooseCell(MUnit& unit, MList& cells, int32_t& budget, int32_t state, MCellCost cellCost) {
  const MHouseHandle house = unit.pHouse();
  const bool human = house->bIsPlayer();
  // The position must be checked first, so that the later tests only see cells on the map. A
  // refusal stays -1 and is returned before the halving, since -1 / 2 would become 0 and look like
  // a free cell.
  auto price = [&](const MPoint& cell) {
    if (!bCellInside(cell) || !unit.bCellOfOwnHouse(cell)) return -1;
    const int32_t cost = cellCost(cell);
    if (cost < 0) return -1;
    return human ? cost : cost / 2;
  };
  MPoint chosen(-1, -1);
  int32_t chosenCost = -1;
  const MPoint own = unit.ptPosition();
  const int32_t ownCost = price(own);
  // The unit's own cell wins without a search, even if it is missing from the list.
  if (ownCost >= 0 && ownCost <= budget) {
    chosen = own;
    chosenCost = ownCost;
  } else {
    int32_t bestDistance = 0;
    for (int32_t i = 0; i < cells.iCount(); ++i) {
      const MPoint cell = cells.ptItem(i);
      const int32_t cost = price(cell);
      if (cost < 0 || cost > budget) continue;
      const int32_t d = gHexMap.iDistance(own, cell);
      // While chosenCost is negative nothing has been chosen, so the first passing cell is taken
      // whatever bestDistance holds. Of equally distant cells the first in the list stays.
      if (chosenCost < 0 || d < bestDistance) {
        chosen = cell;
        chosenCost = cost;
        bestDistance = d;
        // Only the unit's own cell could be nearer than 1, and that one has already been refused,
        // so the search can stop.
        if (d == 1) break;
      }
    }
  }
  if (chosenCost < 0) return false;
  unit.iSetMission(state, TARGET_CELL, iPackCell(chosen), 0);
  // The cell leaves the list and its price the budget, so that a further choice with the same list
  // and budget cannot count either twice.
  cells.iRemoveCell(chosen.x, chosen.y);
  budget -= chosenCost;
  return true;
}

}  // namespace

void MUnit::vChooseAutoWorkTarget() {
  // Only a unit without a mission gets a new target; one under way is never redirected here.
  if (!bIsValid() || iAutoWork() == AUTO_NONE || missionState != COMMAND_NONE) return;
  if (!bInUse(homeCastle)) return;
  MList cells(kMapCells);
  cells.iPickCastleArea(homeCastle, PICK_NO_UNIT, -1, homeCastle->pOwner());
  // The shuffle decides between cells at the same distance, and for ports, where the first
  // suitable bay is taken, it decides the place altogether.
  cells.vShuffle();
  int32_t budget = 0;
  switch (iAutoWork()) {
    case AUTO_RECLAIM:
      budget = kReclaimBudget;
      iChooseReclaimCell(cells, budget);
      break;
    case AUTO_FLOOD_CONTROL:
      budget = kFloodControlBudget;
      iChooseFloodControlCell(cells, budget);
      break;
    case AUTO_BUILD_TOWN:
      budget = kTownBudget;
      iChooseTownCell(cells, budget);
      break;
    case AUTO_BUILD_BARRIER:
      budget = kBarrierBudget;
      iChooseBarrierCell(cells, budget);
      break;
    case AUTO_BUILD_PORT:
      budget = kPortBudget;
      iChoosePortCell(cells, budget);
      break;
    case AUTO_REPAIR:
      // Repair aims at a castle and has no budget.
      iChooseRepairStep(cells);
      break;
    case AUTO_BUILD_CASTLE:
      budget = kCastleSiteBudget;
      iChooseCastleSite(cells, budget);
      break;
    case AUTO_BUILD_VILLAGE:
      budget = kVillageBudget;
      iChooseVillageCell(cells, budget);
      break;
    case AUTO_BUILD_SMITHY:
      budget = kSmithyBudget;
      iChooseSmithyCell(cells, budget);
      break;
    case AUTO_ALL_WORKS:
      vChooseAllWorksTarget(cells);
      break;
    default:
      break;  // abolishing barriers and churches are never chosen
  }
}

// The kind of unit decides which works are tried and in what order; the first success ends the
// choice. Each work starts with its own budget, so a refused one does not reduce what the next may
// spend. A farming unit tames rivers only when no cell can be reclaimed.
void MUnit::vChooseAllWorksTarget(MList& cells) {
  if (!bIsValid() || missionState != COMMAND_NONE) return;
  int32_t budget = 0;
  switch (kind) {
    case UNIT_FARMING:
      budget = kReclaimBudget;
      if (iChooseReclaimCell(cells, budget)) return;
      budget = kFloodControlBudget;
      iChooseFloodControlCell(cells, budget);
      return;
    case UNIT_COMMERCE:
      budget = kTownBudget;
      if (!iChooseTownCell(cells, budget)) iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
      return;
    case UNIT_BUILDING:
      budget = kPortBudget;
      if (iChoosePortCell(cells, budget)) return;
      if (iChooseRepairStep(cells)) return;
      budget = kCastleSiteBudget;
      if (iChooseCastleSite(cells, budget)) return;
      budget = kVillageBudget;
      if (iChooseVillageCell(cells, budget)) return;
      budget = kSmithyBudget;
      iChooseSmithyCell(cells, budget);
      return;
    default:
      return;
  }
}

bool MUnit::iChooseReclaimCell(MList& cells, int32_t& budget) {
  return bIsValid() && bChooseCell(*this, cells, budget, COMMAND_RECLAIM, iReclaimCellCost);
}
bool MUnit::iChooseFloodControlCell(MList& cells, int32_t& budget) {
  return bIsValid() && bChooseCell(*this, cells, budget, COMMAND_FLOOD_CONTROL, iFloodControlCellCost);
}
bool MUnit::iChooseTownCell(MList& cells, int32_t& budget) {
  return bIsValid() && bChooseCell(*this, cells, budget, COMMAND_BUILD_TOWN, iTownCellCost);
}
bool MUnit::iChooseBarrierCell(MList& cells, int32_t& budget) {
  return bIsValid() && bChooseCell(*this, cells, budget, COMMAND_BUILD_BARRIER, iBarrierCellCost);
}
bool MUnit::iChooseCastleSite(MList& cells, int32_t& budget) {
  return bIsValid() && bChooseCell(*this, cells, budget, COMMAND_BUILD_CASTLE, iCastleSiteCost);
}
bool MUnit::iChooseVillageCell(MList& cells, int32_t& budget) {
  return bIsValid() && bChooseCell(*this, cells, budget, COMMAND_BUILD_VILLAGE, iVillageCellCost);
}
bool MUnit::iChooseSmithyCell(MList& cells, int32_t& budget) {
  return bIsValid() && bChooseCell(*this, cells, budget, COMMAND_BUILD_SMITHY, iSmithyCellCost);
}

// A port is planned on the first bay of the list without a port or harbour works,
// however far: ports are rare and any of them will do.
bool MUnit::iChoosePortCell(MList& cells, int32_t& budget) {
  if (!bIsValid()) return false;
  // The price is the same for every bay, 1500 for the player and 750 for a computer house, so it
  // is checked once before the search.
  const int32_t cost = bHouseIsPlayer() ? kPortBudget : kPortBudget / 2;
  if (budget < cost) return false;
  for (int32_t i = 0; i < cells.iCount(); ++i) {
    const MPoint cell = cells.ptItem(i);
    if (!gHexMap.bIsBay(cell) || gHexMap.bIsPort(cell) || gHexMap.bHasPortWorks(cell)) continue;
    iSetMission(COMMAND_BUILD_PORT, TARGET_CELL, iPackCell(cell), 0);
    // Removing by index shifts the entries behind it, which does no harm because the loop is left
    // at once.
    cells.iRemoveAt(i);
    budget -= cost;
    return true;
  }
  return false;
}

// The list is not used, since the target is a castle and not a cell. A damaged own castle next to
// the unit comes first, even if it is not the home castle; the home castle follows.
bool MUnit::iChooseRepairStep(MList&) {
  if (!bIsValid()) return false;
  const MCastleHandle beside = gHexMap.pAdjacentCastle(position);
  if (bInUse(beside) && bOwnCastle(beside) && beside->iDefence() < beside->iDefenceMax()) {
    iSetMission(COMMAND_REPAIR, TARGET_CASTLE, beside->iId(), 0);
    return true;
  }
  if (bInUse(homeCastle) && homeCastle->iDefence() < homeCastle->iDefenceMax()) {
    MPoint cell = homeCastle->pPosition();
    // The home castle is chosen only if a step from its position can be found. The cell serves
    // this check alone; the mission names the castle.
    if (gHexMap.iRandomStep(cell, false) != -1) {
      iSetMission(COMMAND_REPAIR, TARGET_CASTLE, homeCastle->iId(), 0);
      return true;
    }
  }
  return false;
}
