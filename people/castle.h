// The castle record: one of the 64 fixed records of gCastles, identified by its id
// 1..64, which also indexes the fixed table of neighbouring castles. A castle is in
// use while it has a name.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "shell/chains.h"
#include "shell/handles.h"

enum ECastleFlag : uint16_t {
  CASTLE_MERCHANT_VISITED = 0x0001,
  CASTLE_GOOD_HARVEST = 0x0002,
  CASTLE_POOR_HARVEST = 0x0004,
  CASTLE_FAMINE = 0x0008,
  CASTLE_DELEGATED = 0x0010,
  CASTLE_FLOOD_ATTACK = 0x0020,
  CASTLE_ATTACK_POLICY = 0x00C0,
  CASTLE_FLAG8 = 0x0100,
  CASTLE_FLOODED = 0x0200,
};

enum EMerchantKind : int32_t {
  MERCHANT_NONE = 0,
  MERCHANT_RESIDENT = 1,
  MERCHANT_CANNON = 2,
  MERCHANT_IRONCLAD = 3,
  MERCHANT_BLACK_MARKET = 4,
  MERCHANT_TEA = 5,
  MERCHANT_WEAPONS = 6,
  MERCHANT_BOOKS = 7,
  MERCHANT_CURIOS = 8,
  MERCHANT_LUXURY = 9,
};

// While on, every castle counts as in use (only while one record is converted).
extern int32_t gCastleAllValid;

class MCastle {
 public:
  MCastle() = default;

  bool bIsValid() const { return gCastleAllValid != 0 || name[0] != '\0'; }

  const char* sName() const { return bIsValid() ? name : ""; }
  // At most 8 bytes; a longer text or a castle not in use changes nothing.
  bool bSetName(const char* text);
  int32_t iId() const { return id; }
  int32_t iSetId(int32_t n);
  void vSetIdMax(int32_t n) { idMax = n; }

  MHouseHandle pOwner() const;
  // Stores the owner without any chain bookkeeping.
  MHouseHandle pSetOwner(const MHouseHandle& house);
  bool bHasNoOwner() const { return pOwner().bIsNone(); }
  MCastleHandle pFrontCastle() const;
  MCastleHandle pSetFrontCastle(const MCastleHandle& castle);
  MCastleHandle pNextInHouse() const;
  MCastleHandle pSetNextInHouse(const MCastleHandle& castle);
  // The owner's head stays in this castle.
  bool bIsCapital() const;

  MCommanderChain* pCommanderChain() { return &commanders; }
  MUnitChain* pUnitChain() { return &units; }
  // The first person of the castle's chain.
  MCommanderHandle pLord() const;
  void vAddCommander(const MCommanderHandle& person);
  bool bRemoveCommander(const MCommanderHandle& person);
  void vAddUnit(const MUnitHandle& unit);
  void vRemoveUnit(const MUnitHandle& unit);

  int32_t iGold() const;
  int32_t iSetGold(int32_t v);
  int32_t iGoldMax() const;
  int32_t iSetGoldMax(int32_t v);

  MPoint pPosition() const;
  MPoint pSetPosition(const MPoint& cell);
  int32_t iMerchantKind() const { return merchantKind; }
  void vSetMerchantKind(int32_t kind) { merchantKind = kind < 0 ? 0 : kind; }

  int32_t iFlags() const;
  int32_t iSetFlags(int32_t word);
  bool bMarkGoodHarvest() { return bChangeFlag(CASTLE_GOOD_HARVEST, true); }
  bool bUnmarkGoodHarvest() { return bChangeFlag(CASTLE_GOOD_HARVEST, false); }
  bool bMarkPoorHarvest() { return bChangeFlag(CASTLE_POOR_HARVEST, true); }
  bool bUnmarkPoorHarvest() { return bChangeFlag(CASTLE_POOR_HARVEST, false); }
  bool bMarkDelegated() { return bChangeFlag(CASTLE_DELEGATED, true); }
  bool bUnmarkDelegated() { return bChangeFlag(CASTLE_DELEGATED, false); }

  // Neighbours by the fixed table.
  int32_t iNeighbourId(int32_t n) const;
  bool bIsNeighbourOf(const MCastleHandle& other) const;
  // A neighbour is owned by the given house (which must be in use).
  bool bBordersHouse(const MHouseHandle& house) const;

  // Sort value of a list column.
  int32_t iColumnSortKey(int32_t column) const;
  // The 52-byte save record.
  void vWriteSaveRecord(uint8_t* record) const;
  void vReadSaveRecord(const uint8_t* record);

 private:
  bool bChangeFlag(uint16_t mask, bool on);

  char name[10] = {};
  MHouseHandle owner;
  MCastleHandle frontCastle;
  int32_t scaleMax = 0;
  int32_t defence = 0;
  int32_t defenceMax = 0;
  int32_t gold = 0;
  int32_t goldMax = 0;
  int32_t food = 0;
  int32_t foodMax = 0;
  int32_t horses = 0;
  int32_t horsesMax = 0;
  int32_t guns = 0;
  int32_t gunsMax = 0;
  int32_t cannon = 0;
  int32_t cannonMax = 0;
  int32_t soldiers = 0;
  int32_t soldiersMax = 0;
  int32_t wounded = 0;
  int32_t woundedMax = 0;
  int32_t forts = 0;
  int32_t fortsMax = 0;
  MPoint position;
  int32_t siegeMapKind = 0;
  int32_t merchantKind = 0;
  uint16_t flags = 0;
  MCommanderChain commanders;
  MUnitChain units;
  int32_t id = 0;
  int32_t idMax = 0;
  MCastleHandle nextInHouse;
};

extern MCastle gCastles[64];
