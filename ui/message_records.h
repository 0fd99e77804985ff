// What the message engine reads of the game's records: names and numbered
// properties of persons, castles and houses, their kinship, and the calendar.
//
// The records live in the layers above this one, so the engine sees them only as
// forward-declared classes and asks an installed MMessageRecords for everything it
// needs. The program installs the real one with the game services at start-up;
// engine tests install a small fake. With none installed every name is empty and
// every number 0, after the missing service is reported.
//
// A record pointer that is null stands for the none record of its kind: the slots
// start out null because this layer cannot name the none records, while callers
// pass their handles, which point at the none records. An implementation treats
// both alike.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>

class MCommander;
class MCastle;
class MHouse;

class MMessageRecords {
 public:
  virtual ~MMessageRecords() = default;

  // --- Persons ---------------------------------------------------------------------
  virtual std::string sFullName(MCommander* commander) = 0;
  virtual std::string sFamilyName(MCommander* commander) = 0;
  virtual std::string sGivenName(MCommander* commander) = 0;
  virtual MHouse* pHouseOf(MCommander* commander) = 0;
  virtual MCastle* pCastleOf(MCommander* commander) = 0;
  virtual int32_t iStatus(MCommander* commander) = 0;
  virtual bool bIsFemale(MCommander* commander) = 0;
  virtual bool bIsMale(MCommander* commander) = 0;
  // The numbered person property (0..56) as a number.
  virtual int32_t iPropertyValue(MCommander* commander, int32_t property) = 0;
  // Affinity distance 0..8 between two persons.
  virtual int32_t iAffinityDistance(MCommander* a, MCommander* b) = 0;
  virtual bool bIsParentOrChildOf(MCommander* a, MCommander* b) = 0;
  virtual bool bIsSiblingOf(MCommander* a, MCommander* b) = 0;
  virtual bool bIsRelatedTo(MCommander* a, MCommander* b) = 0;
  // True when b is a's spouse.
  virtual bool bIsSpouseOf(MCommander* a, MCommander* b) = 0;
  virtual bool bIsKinOfDaimyo(MCommander* commander) = 0;

  // --- Castles ---------------------------------------------------------------------
  // The name with its suffix, as lists and messages show it.
  virtual std::string sDisplayName(MCastle* castle) = 0;
  virtual MHouse* pOwnerOf(MCastle* castle) = 0;
  virtual MCommander* pLordOf(MCastle* castle) = 0;
  // The numbered castle property (0..25) as its sort and message value.
  virtual int32_t iColumnSortKey(MCastle* castle, int32_t property) = 0;

  // --- Houses ----------------------------------------------------------------------
  virtual std::string sHouseName(MHouse* house) = 0;
  virtual int32_t iHouseNumber(MHouse* house) = 0;
  virtual MCommander* pHeadOf(MHouse* house) = 0;
  virtual MCastle* pCapitalOf(MHouse* house) = 0;
  // The numbered house property (0..32) as its sort and message value.
  virtual int32_t iColumnSortKey(MHouse* house, int32_t property) = 0;

  // --- Calendar --------------------------------------------------------------------
  virtual int32_t iYear() = 0;
  virtual int32_t iSeason() = 0;  // 0..3
  virtual int32_t iMonth() = 0;   // 1..12
};

// The record reader of the game services (ui/game_services.h); null, after a report,
// when none is installed.
MMessageRecords* pMessageRecords();

// One record argument of a message. It is made from a record pointer or from any
// record handle of the layers above (anything whose pGet() gives the record), so
// that callers pass their handles as they hold them.
template <class T>
class MMessageRef {
 public:
  MMessageRef() = default;
  MMessageRef(T* r) : record(r) {}  // NOLINT(google-explicit-constructor)
  template <class H>
    requires requires(const H& h) {
      { h.pGet() } -> std::convertible_to<T*>;
    }
  MMessageRef(const H& handle) : record(handle.pGet()) {}  // NOLINT(google-explicit-constructor)

  T* pGet() const { return record; }

 private:
  T* record = nullptr;
};

using MMessageCommander = MMessageRef<MCommander>;
using MMessageCastle = MMessageRef<MCastle>;
using MMessageHouse = MMessageRef<MHouse>;
