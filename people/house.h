// The daimyo house record: one of the 64 fixed records of gHouses. A record is in
// use while its head, the daimyo, is a person in use.
#pragma once

#include <cstdint>

#include "shell/chains.h"
#include "shell/handles.h"

// Bits of the house's flag word.
enum EHouseFlag : uint16_t {
  HOUSE_PLAYER = 0x0001,
  HOUSE_HAD_EVENT2 = 0x0002,
  HOUSE_COURT_ENEMY = 0x0004,
  HOUSE_GUNSMITHS = 0x0008,
  HOUSE_EVENT16_ACCEPTED = 0x0010,
  HOUSE_FLAG5 = 0x0020,
  HOUSE_FLAG6 = 0x0040,
  HOUSE_MERCHANT_THIS_TURN = 0x0080,
  HOUSE_EVENT16_REFUSED = 0x0100,
  HOUSE_PLANS_THREAT = 0x0200,
  HOUSE_PLANS_RELIEF_REQUEST = 0x0400,
  HOUSE_PLANS_COURT_PETITION = 0x0800,
};

// Alliance counters: the cap between houses not bound by marriage, and between
// houses that are.
constexpr int32_t kAllianceCap = 36;
constexpr int32_t kMarriedAllianceCap = 255;

// While on, every house counts as in use (only while one record is converted).
extern int32_t gHouseAllValid;

class MHouse {
 public:
  MHouse() = default;

  bool bIsValid() const;

  int32_t iNumber() const { return number; }
  int32_t iSetNumber(int32_t n);
  void vSetNumberMax(int32_t m) { numberMax = m; }

  MCommanderHandle pHead() const;
  // Stores the head without any test (a person becomes daimyo or founds a house).
  MCommanderHandle pSetHeadRaw(const MCommanderHandle& head);
  // The castle where the head stays.
  MCastleHandle pCapital() const;

  int32_t iFlags() const;
  int32_t iSetFlags(int32_t word);
  bool bIsPlayer() const { return bFlag(HOUSE_PLAYER); }
  bool bMarkPlayer() { return bChangeFlag(HOUSE_PLAYER, true); }
  bool bUnmarkPlayer() { return bChangeFlag(HOUSE_PLAYER, false); }
  bool bEventAccepted() const { return bFlag(HOUSE_EVENT16_ACCEPTED); }
  bool bMarkEventAccepted() { return bChangeFlag(HOUSE_EVENT16_ACCEPTED, true); }
  bool bUnmarkEventAccepted() { return bChangeFlag(HOUSE_EVENT16_ACCEPTED, false); }

  // The castles of the house, its capital first.
  MCastleChain* pCastleChain() { return &castles; }
  const MCastleChain* pCastleChain() const { return &castles; }
  bool bAddCastle(const MCastleHandle& castle);
  bool bRemoveCastle(const MCastleHandle& castle);

  // Alliances and marriages, kept per direction: this house's side toward other.
  int32_t iAlliancePoints(const MHouseHandle& other) const;
  int32_t iAllianceMax(const MHouseHandle& other) const;
  int32_t iSetAlliancePoints(const MHouseHandle& other, int32_t value);
  void vSetAlliancePointsBoth(const MHouseHandle& other, int32_t value);
  bool bIsAlliedWith(const MHouseHandle& other) const;
  int32_t iMarriageTie(const MHouseHandle& other) const;
  int32_t iSetMarriageTie(const MHouseHandle& other, int32_t value);
  bool bIsMarriedTo(const MHouseHandle& other) const;

  // Sort value of a list column.
  int32_t iColumnSortKey(int32_t column) const;
  // The 280-byte save record.
  void vWriteSaveRecord(uint8_t* record) const;
  void vReadSaveRecord(const uint8_t* record, bool newGame);

 private:
  bool bFlag(uint16_t mask) const { return (iFlags() & mask) != 0; }
  bool bChangeFlag(uint16_t mask, bool on);
  // Index of another house in the per-house arrays; -1 for none or out of range.
  static int32_t iIndexOf(const MHouseHandle& other);

  MCommanderHandle head;
  int32_t crest = 0;
  int16_t relation[64] = {};
  uint8_t alliance[64] = {};
  uint8_t marriage[64] = {};
  int32_t courtStanding = 0;
  int32_t courtStandingMax = 0;
  int32_t ironclads = 0;
  int32_t ironcladsMax = 0;
  MHouseHandle target;
  MHouseHandle aided;
  MHouseHandle relief;
  uint16_t flags = 0;
  MCastleChain castles;
  int32_t bannerColour = 0;
  int32_t bannerColourMax = 0;
  int32_t number = 0;
  int32_t numberMax = 0;
};

extern MHouse gHouses[64];
