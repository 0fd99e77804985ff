/*
 * Answers the message engine's questions about persons, castles and houses from the live records
 * of the world. The engine works with raw pointers, the world with handles: each record query
 * wraps its pointer in a handle, asks the record, and turns a related record back into a pointer.
 * Dates come straight from gGameState. Nothing is cached, so an answer reflects the moment of the
 * call.
 */
#include "app/message_records.h"

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "world/game_state.h"

namespace {

// The engine passes null for a none record; handles name the none record instead.
MCommanderHandle hPerson(MCommander* p) { return p == nullptr ? MCommanderHandle() : MCommanderHandle(*p); }
// The null test must come before the dereference; a null pointer becomes a default handle.
MCastleHandle hCastle(MCastle* c) { return c == nullptr ? MCastleHandle() : MCastleHandle(*c); }
MHouseHandle hHouse(MHouse* h) { return h == nullptr ? MHouseHandle() : MHouseHandle(*h); }

class MWorldMessageRecords : public MMessageRecords {
 public:
  std::string sFullName(MCommander* c) override { return hPerson(c)->sFullName(); }
  std::string sFamilyName(MCommander* c) override { return hPerson(c)->sFamilyName(); }
  std::string sGivenName(MCommander* c) override { return hPerson(c)->sGivenName(); }
  // Related records leave as raw pointers through pGet, because the engine's interface knows no
  // handles.
  MHouse* pHouseOf(MCommander* c) override { return hPerson(c)->pHouse().pGet(); }
  MCastle* pCastleOf(MCommander* c) override { return hPerson(c)->pCastle().pGet(); }
  int32_t iStatus(MCommander* c) override { return hPerson(c)->iStatus(); }
  bool bIsFemale(MCommander* c) override { return hPerson(c)->bIsFemale(); }
  bool bIsMale(MCommander* c) override { return hPerson(c)->bIsMale(); }
  int32_t iPropertyValue(MCommander* c, int32_t property) override {
    return hPerson(c)->iPropertyValue(property);
  }
  int32_t iAffinityDistance(MCommander* a, MCommander* b) override {
    // Both persons are wrapped, so a null on either side is turned into a none handle before the
    // two are compared. The kinship tests below do the same.
    return hPerson(a)->iAffinityDistance(hPerson(b));
  }
  bool bIsParentOrChildOf(MCommander* a, MCommander* b) override {
    return hPerson(a)->bIsParentOrChildOf(hPerson(b));
  }
  bool bIsSiblingOf(MCommander* a, MCommander* b) override { return hPerson(a)->bIsSiblingOf(hPerson(b)); }
  bool bIsRelatedTo(MCommander* a, MCommander* b) override { return hPerson(a)->bIsRelatedTo(hPerson(b)); }
  bool bIsSpouseOf(MCommander* a, MCommander* b) override { return hPerson(a)->bIsSpouseOf(hPerson(b)); }
  bool bIsKinOfDaimyo(MCommander* c) override { return hPerson(c)->bIsKinOfDaimyo(); }

  std::string sDisplayName(MCastle* c) override { return hCastle(c)->sDisplayName(); }
  MHouse* pOwnerOf(MCastle* c) override { return hCastle(c)->pOwner().pGet(); }
  MCommander* pLordOf(MCastle* c) override { return hCastle(c)->pLord().pGet(); }
  int32_t iColumnSortKey(MCastle* c, int32_t property) override { return hCastle(c)->iColumnSortKey(property); }

  std::string sHouseName(MHouse* h) override { return hHouse(h)->sName(); }
  int32_t iHouseNumber(MHouse* h) override { return hHouse(h)->iNumber(); }
  MCommander* pHeadOf(MHouse* h) override { return hHouse(h)->pHead().pGet(); }
  MCastle* pCapitalOf(MHouse* h) override { return hHouse(h)->pCapital().pGet(); }
  // Shares its name with the castle version; the pointer's type picks the overload, so a bare
  // nullptr would be ambiguous.
  int32_t iColumnSortKey(MHouse* h, int32_t property) override { return hHouse(h)->iColumnSortKey(property); }

  int32_t iYear() override { return gGameState.iYear(); }
  int32_t iSeason() override { return gGameState.iSeason(); }
  int32_t iMonth() override { return gGameState.iMonth(); }
};

// Holds no data of its own, so one object can serve all callers.
MWorldMessageRecords gRecords;

}  // namespace

// The reference is to a static object and the caller must not delete it.
MMessageRecords& rWorldMessageRecords() { return gRecords; }
