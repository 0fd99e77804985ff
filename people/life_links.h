// What the life events of persons ask of rules that are not linked in yet.
//
// MPersonLifeLinks: taking a unit off the map and a unit entering a castle (the
// endings of units). They come with the unit turn; until then they are reached
// through this interface.
//
// A MPersonLifeLinks call with nothing installed reports itself as a data fault and
// does nothing (answering no), instead of answering silently.
//
// MHouseFoundingLinks: a castle's change of owner and a new house's court standing
// and crest as founding a house calls them. Each goes to the castle's or house's own
// rule; tests of the founding put a recorder in its place.
#pragma once

#include <cstdint>

#include "world/handles.h"

class MPersonLifeLinks {
 public:
  virtual ~MPersonLifeLinks() = default;
  // MUnit::vRemove: the unit leaves the map and its record is freed.
  virtual void vRemoveUnit(const MUnitHandle& unit, bool leaderHandled) = 0;
  // MUnit::bEnterCastleAndRefresh.
  virtual bool bEnterCastleAndRefresh(const MUnitHandle& unit, const MCastleHandle& castle) = 0;
};

class MHouseFoundingLinks {
 public:
  virtual ~MHouseFoundingLinks() = default;
  virtual bool bChangeOwner(const MCastleHandle& castle, int32_t cause, const MHouseHandle& newOwner) = 0;
  virtual void vCourtStandingFromRank(const MHouseHandle& house) = 0;
  virtual void vChooseCrest(const MHouseHandle& house) = 0;
};

// nullptr removes them. The objects must outlive their use.
void vInstallPersonLifeLinks(MPersonLifeLinks* links);
void vInstallHouseFoundingLinks(MHouseFoundingLinks* links);

void vRemoveUnitFromMap(const MUnitHandle& unit, bool leaderHandled);
bool bUnitEntersCastle(const MUnitHandle& unit, const MCastleHandle& castle);
bool bCastleChangesOwner(const MCastleHandle& castle, int32_t cause, const MHouseHandle& newOwner);
void vHouseCourtStandingFromRank(const MHouseHandle& house);
void vHouseChoosesCrest(const MHouseHandle& house);
