// The unit section of saved games and scenario files. After the records are read,
// the links between them are made to agree: a person leads at most one unit, and
// each castle's chain of units holds exactly the units whose home it is.
#include <array>

#include "units/unit_cell_index.h"
#include "people/castle.h"
#include "people/commander.h"
#include "world/chains.h"
#include "world/data_faults.h"
#include "world/handle_list.h"
#include "units/unit.h"
#include "units/unit_list.h"

namespace {

// A person named as leader by two units keeps the unit his own record names, or
// else the first; the other unit is free from then on.
void vRefuseSharedLeaders() {
  std::array<MUnit*, kCommanderCount + 1> ledBy{};
  for (MUnit& unit : gUnits) {
    if (!unit.bIsValid()) continue;
    const MCommanderHandle leader = unit.pLeader();
    const int32_t n = leader->iNumber();
    if (n < 1 || n > kCommanderCount) continue;
    MUnit*& first = ledBy[static_cast<size_t>(n)];
    if (first == nullptr) {
      first = &unit;
      continue;
    }
    vReportDataFault("a person leads two saved units");
    MUnit* refused = &unit;
    if (leader->iUnitNumber() == unit.iNumber() && leader->iUnitNumber() != first->iNumber()) {
      refused = first;
      first = &unit;
    }
    refused->pSetLeader(MCommanderHandle());
  }
}

bool bUnitIsHomedAt(const MUnit& unit, const MCastle& castle) {
  return unit.bIsValid() && unit.pHomeCastle().pGet() == &castle;
}

// The chain is sound when it ends, visits each unit once, holds only units in use
// whose home is this castle, and holds all of them.
bool bChainAgrees(MCastle& castle) {
  int32_t homed = 0;
  for (const MUnit& unit : gUnits) homed += bUnitIsHomedAt(unit, castle) ? 1 : 0;
  std::array<bool, kUnitCount> seen{};
  int32_t linked = 0;
  for (MUnitHandle u = castle.pUnitChain()->pHead(); !u.bIsNone(); u = u->pNextInCastle()) {
    const int32_t slot = u->iTableSlot();
    if (slot < 0 || seen[static_cast<size_t>(slot)]) return false;
    seen[static_cast<size_t>(slot)] = true;
    if (!bUnitIsHomedAt(*u, castle)) return false;
    ++linked;
  }
  return linked == homed;
}

void vRebuildChain(MCastle& castle) {
  MUnitChain& chain = *castle.pUnitChain();
  chain.pSetHead(MUnitHandle());
  for (MUnit& unit : gUnits) {
    if (bUnitIsHomedAt(unit, castle)) unit.pSetNextInCastle(MUnitHandle());
  }
  for (MUnit& unit : gUnits) {
    if (bUnitIsHomedAt(unit, castle)) chain.pInsert(unit);
  }
}

void vRepairCastleChains() {
  for (MCastle& castle : gCastles) {
    if (bChainAgrees(castle)) continue;
    vReportDataFault("a castle's chain of units disagrees with the units' home castles");
    vRebuildChain(castle);
  }
}

}  // namespace

void MUnitList::vReadSaveSection(MFile& file, uint8_t* buffer) {
  vReadSection(file, buffer, kUnitCount, kUnitSaveBytes, [](int32_t i) { return MUnitHandle(gUnits[i]); });
}

void MUnitList::vWriteSaveSection(MFile& file, uint8_t* buffer) {
  vWriteSection(file, buffer, kUnitCount, kUnitSaveBytes,
                [](int32_t i, uint8_t* record) { gUnits[i].vSaveRecord(record); });
}

void MUnitList::vApplySaveRecords(const uint8_t* buffer, bool newGame) {
  if (!bIsMasterList() || capacity != kUnitCount || buffer == nullptr) return;
  vApplySection(buffer, kUnitCount, kUnitSaveBytes,
                [newGame](int32_t i, const uint8_t* record) { gUnits[i].vLoadRecord(record, newGame); });
  vRefuseSharedLeaders();
  vRepairCastleChains();
  gUnitCellIndex.vRebuild();
}
