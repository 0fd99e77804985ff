// MHouseFoundingLinks: a castle's change of owner and a new house's court standing
// and crest as founding a house calls them. Each goes to the castle's or house's own
// rule; tests of the founding put a recorder in its place.
#pragma once

#include <cstdint>

#include "world/handles.h"

class MHouseFoundingLinks {
 public:
  virtual ~MHouseFoundingLinks() = default;
  virtual bool bChangeOwner(const MCastleHandle& castle, int32_t cause, const MHouseHandle& newOwner) = 0;
  virtual void vCourtStandingFromRank(const MHouseHandle& house) = 0;
  virtual void vChooseCrest(const MHouseHandle& house) = 0;
};

// nullptr removes it. The object must outlive its use.
void vInstallHouseFoundingLinks(MHouseFoundingLinks* links);

bool bCastleChangesOwner(const MCastleHandle& castle, int32_t cause, const MHouseHandle& newOwner);
void vHouseCourtStandingFromRank(const MHouseHandle& house);
void vHouseChoosesCrest(const MHouseHandle& house);
