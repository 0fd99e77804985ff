// What the computer's castle decisions ask of parts of the game that are not built
// yet: the units' own choices (the enemy unit an army goes for, the work cells of
// the automatic works). The quiet stand-in chooses nothing (no enemy in reach, no
// work cell), so the deciders run headless; tests install recording ones. The real members replace
// these calls once they land.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"

class MList;

class MDecisionLinks {
 public:
  virtual ~MDecisionLinks() = default;
  // An enemy unit within the unit's reach; the none unit when there is none.
  virtual MUnitHandle pChooseEnemyUnit(const MUnitHandle&) { return MUnitHandle(); }
  // Each work chooser gives the unit a work on a cell of the list, lowers the budget
  // by its cost and takes the cell from the list; 0 when it assigned nothing.
  virtual int32_t iChooseReclaimCell(const MUnitHandle&, MList&, int32_t& /*budget*/) { return 0; }
  virtual int32_t iChooseFloodControlCell(const MUnitHandle&, MList&, int32_t& /*budget*/) { return 0; }
  virtual int32_t iChooseTownCell(const MUnitHandle&, MList&, int32_t& /*budget*/) { return 0; }
  virtual int32_t iChooseBarrierCell(const MUnitHandle&, MList&, int32_t& /*budget*/) { return 0; }
  virtual int32_t iChoosePortCell(const MUnitHandle&, MList&, int32_t& /*budget*/) { return 0; }
  virtual int32_t iChooseVillageCell(const MUnitHandle&, MList&, int32_t& /*budget*/) { return 0; }
  virtual int32_t iChooseSmithyCell(const MUnitHandle&, MList&, int32_t& /*budget*/) { return 0; }
  virtual int32_t iChooseRepairStep(const MUnitHandle&, MList&) { return 0; }
};

// nullptr puts the quiet one back. The object must outlive its use.
void vInstallDecisionLinks(MDecisionLinks* choices);
MDecisionLinks& rDecisionLinks();
