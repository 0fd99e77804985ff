// The unit list's filter and its fills: the units of a castle and the units near a
// map cell.
#include "units/unit_cell_index.h"

#include <cstdio>
#include <cstdlib>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/util.h"
#include "world/chains.h"
#include "world/handle_list.h"
#include "map/hex_map.h"
#include "map/mark_layer.h"
#include "world/world.h"
#include "units/unit.h"

namespace {

constexpr uint32_t kAllKinds = 0x3FF8;
constexpr int32_t kReachedBelow = 4094;


// The unit stands on the cell of the castle numbered n.
bool bOnCastleCell(const MUnit& unit, int32_t n) {
  const MCastleHandle castle = gWorld.pCastle(n);
  return !castle.bIsNone() && unit.ptPosition() == castle->pPosition();
}

bool bTargets(const MUnit& unit, int32_t targetKind, int32_t id) {
  return unit.iTargetKind() == targetKind && unit.iTargetId() == id;
}

}  // namespace

bool MUnitList::bPasses(const MUnitHandle& unit, const MHouseHandle& reference) const {
  const MUnit& u = *unit;
  // The kind, from the record itself, before the owner test reads the castle's: a
  // record not in use has none and fails here.
  const int32_t kind = u.iKind();
  if (kind < UNIT_ARMY || kind > UNIT_RONIN || !(flags & (0x8u << kind))) return false;
  // The house is read once, from the home castle as stored (the record is in use,
  // so that is its house). Every owner passes when all three owner bits are on;
  // otherwise the list's own house passes by the first bit alone, and another
  // house fails at once when neither of the other two is on.
  const uint32_t owners = flags & OWNER_ANY;
  MHouseHandle house;
  if (owners != OWNER_ANY || (flags & (0x20000 | 0x100000))) {
    house = u.pStoredHomeCastle()->pOwner();
    if (owners != OWNER_ANY) {
      if (house == ownerHouse) {
        if ((owners & OWNER_OWN) == 0) return false;
      } else if ((owners & (OWNER_ALLIES | OWNER_OTHERS)) == 0 || !bPassesOwnerTest(flags, ownerHouse, house)) {
        return false;
      }
    }
  }
  if ((flags & 0x4000) && !u.bIsWorking()) return false;
  if ((flags & 0x8000) && u.bLeaderHasActed()) return false;
  if ((flags & 0x10000) && !(u.iTargetKind() < 6)) return false;
  if ((flags & 0x20000) && (house.bIsNone() || house->iNumber() != key)) return false;
  if ((flags & 0x40000) && (u.pHomeCastle().bIsNone() || u.pHomeCastle()->iId() != key)) return false;
  if ((flags & 0x80000) && u.ptPosition() != MPoint(key >> 8, key & 0xFF)) return false;
  if ((flags & 0x100000) && !(house == reference || u.bIsNotAgentKind())) return false;
  if ((flags & 0x200000) && !bTargets(u, TARGET_UNIT, key)) return false;
  if ((flags & 0x400000) && !bTargets(u, TARGET_CASTLE, key)) return false;
  if ((flags & 0x800000) && !(u.bOnDiplomaticMission() && bTargets(u, TARGET_HOUSE, key))) return false;
  if ((flags & 0x1000000) && !bOnCastleCell(u, key)) return false;
  if ((flags & 0x2000000) && !u.bHasNoMission()) return false;
  if ((flags & 0x4000000) && !u.bLeaderIsUprisingOrIndependent()) return false;
  if ((flags & 0x8000000) && u.bLeaderIsUprisingOrIndependent()) return false;
  return true;
}

int32_t MUnitList::iRebuild() {
  if (bIsMasterList()) return 0;
  const MHouseHandle reference = pReferenceHouse();
  if (reference.bIsNone() && (flags & OWNER_ANY) != OWNER_ANY) return 0;
  // A list of one house's units (the commonest fill: a house's units to act) passes
  // over the other houses' units in the walk itself, from the kind and the home
  // castle as stored (the walk hands over records in use only), before the call
  // of the full filter, which would fail them on the same two tests.
  if ((flags & OWNER_ANY) == OWNER_OWN) {
    const MHouseHandle own = ownerHouse;
    const uint32_t kinds = flags;
    return iWalkMaster(true, [this, &reference, &own, kinds](const MUnitHandle& u) {
      const int32_t kind = u->iStoredKind();
      if (kind < UNIT_ARMY || kind > UNIT_RONIN || !(kinds & (0x8u << kind))) return false;
      if (u->pStoredHomeCastle()->pOwner() != own) return false;
      return bPasses(u, reference);
    });
  }
  return iWalkMaster(true, [this, &reference](const MUnitHandle& u) { return bPasses(u, reference); });
}

int32_t MUnitList::iRemove(const MUnitHandle& unit) {
  if (unit.bIsNone() || !unit->bIsValid()) return count;
  return iRemoveFirst(unit);
}

void MUnitList::vShuffle() {
  vSwapShuffle([this](int32_t, int32_t& a, int32_t& b) {
    a = iRandomBelow(count);
    b = iRandomBelow(count);
  });
}

// The castle's own chain, walked from its head; at most the table's worth of units.
int32_t MUnitList::iSelectInCastle(const MCastleHandle& castle, uint32_t newFlags, int32_t newKey) {
  if (bIsMasterList() || castle.bIsNone()) return 0;
  const MHouseHandle owner = castle->pOwner();
  ownerHouse = owner;
  flags = (newFlags == 0 ? kAllKinds : newFlags) | OWNER_OWN;
  if (newKey != -1) key = newKey;
  count = 0;
  int32_t n = 0;
  int32_t walked = 0;
  for (MUnitHandle u = castle->pUnitChain()->pHead(); !u.bIsNone(); u = u->pNextInCastle()) {
    if (++walked > kUnitCount) {
      vReportDataFault(MUnitChainLinks::kName);
      break;
    }
    if (u->bIsValid() && bPasses(u, owner)) vAddCounted(n, u);
  }
  return n;
}

MHouseHandle MUnitList::pStoreSelection(uint32_t newFlags, MHouseHandle owner, int32_t newKey) {
  ownerHouse = owner.bIsNone() ? gWorld.currentHouse : owner;
  flags = newFlags;
  if (newKey != -1) key = newKey;
  return ownerHouse;
}

template <class Near>
int32_t MUnitList::iSelectNear(uint32_t newFlags, MHouseHandle owner, int32_t newKey, Near near) {
  const MHouseHandle reference = pStoreSelection(newFlags, owner, newKey);
  return iWalkMaster(true, [&](const MUnitHandle& u) { return near(*u) && bPasses(u, reference); });
}

// Every army asks this of its own cell each turn, and mostly nobody stands next to
// it: the units come from the cells around through the cell index, in the order of
// the world's list, and the walk's stop at the first record out of use is kept.
int32_t MUnitList::iSelectAdjacentTo(const MPoint& cell, uint32_t newFlags, MHouseHandle owner, int32_t newKey) {
  if (bIsMasterList() || !bCellInside(cell)) return 0;
  const int32_t n = iSelectAdjacentByIndex(cell, newFlags, owner, newKey);
  if (gCheckUnitIndex == 0) return n;
  MUnitHandle indexed[kUnitCount];
  const int32_t kept = count;
  for (int32_t i = 0; i < kept; ++i) indexed[i] = items[i];
  const int32_t walked = iSelectNear(newFlags, owner, newKey,
                                     [&cell](const MUnit& u) { return gHexMap.bAdjacent(u.ptPosition(), cell); });
  bool same = walked == n && count == kept;
  for (int32_t i = 0; same && i < kept; ++i) same = items[i] == indexed[i];
  if (!same) {
    std::fprintf(stderr, "unit cell index: the units next to (%d, %d) are %d, the walk finds %d\n", cell.x, cell.y, n,
                 walked);
    std::abort();
  }
  return n;
}

int32_t MUnitList::iSelectAdjacentByIndex(const MPoint& cell, uint32_t newFlags, MHouseHandle owner,
                                         int32_t newKey) {
  const MHouseHandle reference = pStoreSelection(newFlags, owner, newKey);
  count = 0;

  // The units in use on the cells at distance one, by their entry in the list.
  int16_t at[kUnitCount];
  int16_t slots[kUnitCount];
  int32_t found = 0;
  for (int32_t x = cell.x - 1; x <= cell.x + 1; ++x) {
    for (int32_t y = cell.y - 1; y <= cell.y + 1; ++y) {
      const MPoint around(x, y);
      if (!bCellInside(around) || iCellDistance(cell.x, cell.y, x, y) != 1) continue;
      gUnitCellIndex.vForEachOn(around, [&](int32_t slot) {
        if (!gUnits[slot].bIsValid() || found >= kUnitCount) return;
        const int32_t position = gUnitCellIndex.iListPositionOf(slot);
        if (position < 0) return;
        int32_t i = found++;
        for (; i > 0 && at[i - 1] > position; --i) {
          at[i] = at[i - 1];
          slots[i] = slots[i - 1];
        }
        at[i] = static_cast<int16_t>(position);
        slots[i] = static_cast<int16_t>(slot);
      });
    }
  }
  if (found == 0) return 0;

  // The walk ends at the first entry out of use: nobody behind it is seen.
  const MUnitList& master = rMasterList();
  int32_t reach = at[found - 1] + 1;
  for (int32_t i = 0; i < reach; ++i) {
    const MUnitHandle h = master.pAt(i);
    if (h.bIsNone() || !h->bIsValid()) reach = i;
  }
  int32_t n = 0;
  for (int32_t i = 0; i < found && at[i] < reach; ++i) {
    const MUnitHandle h(gUnits[slots[i]]);
    if (bPasses(h, reference)) pSetAt(n++, h);
  }
  return n;
}

int32_t MUnitList::iSelectWithinRange(const MPoint& cell, int32_t range, uint32_t newFlags, int32_t newKey,
                                      MHouseHandle owner) {
  if (bIsMasterList() || !bCellInside(cell)) return 0;
  return iSelectNear(newFlags, owner, newKey,
                     [&cell, range](const MUnit& u) { return gHexMap.iDistance(u.ptPosition(), cell) <= range; });
}

int32_t MUnitList::iSelectInMarkedArea(uint32_t newFlags, MHouseHandle owner, int32_t newKey) {
  if (bIsMasterList()) return 0;
  return iSelectNear(newFlags, owner, newKey,
                     [](const MUnit& u) { return gMarkLayer.iCell(u.ptPosition(), 0xFFF) < kReachedBelow; });
}

void MUnitList::vBindToTable() {
  vBindSlots(kUnitCount, [](int32_t i) { return MUnitHandle(gUnits[i]); });
  gUnitCellIndex.vRebuild();
}
