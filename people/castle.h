// The castle record: one of the 64 fixed records of gCastles, identified by its id
// 1..64, which also indexes the fixed table of neighbouring castles. A castle is in
// use while it has a name.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/chains.h"
#include "world/handles.h"

class MCommanderList;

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

enum EAttackPolicy : int32_t {
  POLICY_ATTACK = 0,
  POLICY_CAUTIOUS = 1,
  POLICY_NO_ATTACK = 2,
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

enum ETrainingKind : int32_t {
  TRAINING_NONE = -1,
  TRAINING_FOOT = 0,
  TRAINING_CAVALRY = 1,
  TRAINING_GUNS = 2,
  TRAINING_NAVY = 3,
  TRAINING_MOUNTED_GUNS = 4,
  TRAINING_NINJA = 5,
  TRAINING_MOVEMENT = 6,
};

// Why a castle changes hands; the cause decides what becomes of its people. With
// submission and events the people follow the castle; with defection, a rising,
// abandonment and independence each person decides; with a capture the battle
// settles the persons and only the units are dealt with here.
enum EOwnerChangeCause : int32_t {
  CAUSE_CAPTURE = 0,
  CAUSE_DEFECTION = 1,
  CAUSE_RISING = 2,
  CAUSE_SUBMISSION = 3,
  CAUSE_ABANDONED = 4,
  CAUSE_INDEPENDENCE = 5,
  CAUSE_EVENT = 6,
};

// The maxima a castle gets when it is read from a file.
constexpr int32_t kCastleStockCap = 50000;
constexpr int32_t kCastleCannonCap = 31;
constexpr int32_t kCastleFortsCap = 8;
constexpr int32_t kCastleIdCap = 64;
constexpr int32_t kHighestScale = 8;

// While on, every castle counts as in use (only while one record is converted).
extern int32_t gCastleAllValid;

// While on, the pay that a castle's upkeep works out once for all its people is
// worked out again for each of them, and a difference stops the program.
extern int32_t gCheckCastlePay;

class MCastle {
 public:
  MCastle() = default;

  bool bIsValid() const { return gCastleAllValid != 0 || name[0] != '\0'; }
  // Copies a castle in use whole (data, chains and links); nothing from the none
  // castle or a castle not in use.
  void vCopyFrom(const MCastleHandle& source);

  // --- Names and identity -----------------------------------------------------------
  const char* sName() const { return bIsValid() ? name : ""; }
  // The name with its suffix: "御坊" for castle 37, "館" for 43, "城" for the rest.
  const char* sDisplayName() const;
  // At most 8 bytes; a longer text or a castle not in use changes nothing.
  bool bSetName(const char* text);
  const char* sMerchantName() const;
  // No validity test for these three.
  int32_t iId() const { return id; }
  int32_t iSetId(int32_t n);
  void vSetIdMax(int32_t n) { idMax = n; }

  // --- Owner and links --------------------------------------------------------------
  MHouseHandle pOwner() const { return bIsValid() ? owner : MHouseHandle(); }
  // Stores the owner without any chain bookkeeping.
  MHouseHandle pSetOwner(const MHouseHandle& house);
  bool bHasNoOwner() const { return pOwner().bIsNone(); }
  MCommanderHandle pOwnerHead() const;
  bool bOwnerIsPlayer() const;
  int32_t iOwnerCrest() const;
  int32_t iDrawOwnerCrest(int32_t x, int32_t y) const;
  MCastleHandle pFrontCastle() const;
  MCastleHandle pSetFrontCastle(const MCastleHandle& castle);
  MCastleHandle pNextInHouse() const;
  MCastleHandle pSetNextInHouse(const MCastleHandle& castle);
  // The owner's head stays in this castle.
  bool bIsCapital() const;

  // --- Change of owner (castle_owner.cpp) ---------------------------------------------
  // Hands the castle to the house (the none house leaves it ownerless) with its
  // people and units dealt with by the cause; false when the house owns it already.
  bool bChangeOwner(int32_t cause, const MHouseHandle& house);
  bool bCapture(const MHouseHandle& house);
  bool bCaptureByUnit(const MUnitHandle& unit);
  // The owner house is gone: the castle is left ownerless.
  bool bAbandon();
  // The loyalty of the castle's retainers answers the owner's new head, who held
  // the rank before he became head.
  void vCommandersReact(int32_t heirRank);
  // The castle's leading retainer: the highest rank, then the best sum of the three
  // abilities; none for the capital or a castle without owner or retainer.
  MCommanderHandle pSeniorCommander() const;

  // --- Persons and units ------------------------------------------------------------
  MCommanderChain* pCommanderChain() { return &commanders; }
  const MCommanderChain* pCommanderChain() const { return &commanders; }
  MUnitChain* pUnitChain() { return &units; }
  const MUnitChain* pUnitChain() const { return &units; }
  // The first person of the castle's chain.
  MCommanderHandle pLord() const;
  int32_t iCommandersToList(MCommanderList& list) const;
  int32_t iCommanderCount() const;
  int32_t iUnitCount() const;
  // Commanders and unit leaders.
  int32_t iPersonCount() const { return iCommanderCount() + iUnitCount(); }
  int32_t iIdleCommanderCount() const;
  void vAddCommander(const MCommanderHandle& person);
  bool bRemoveCommander(const MCommanderHandle& person);
  void vAddUnit(const MUnitHandle& unit);
  void vRemoveUnit(const MUnitHandle& unit);
  bool bHasRetainerLord() const;
  bool bLordIsDaimyo() const;

  // --- Stocks: get, set (to the stored maximum), add (up to it), subtract (not below
  // 0), and the maximum ------------------------------------------------------------
  int32_t iDefence() const { return iStock(defence); }
  int32_t iSetDefence(int32_t v) { return iSetStock(defence, v); }
  int32_t iAddDefence(int32_t v) { return iAddStock(defence, v); }
  // Lowering the defence below a scale step releases territory and cuts soldiers.
  int32_t iSubDefence(int32_t v);
  int32_t iDefenceMax() const { return iStockMax(defence); }
  int32_t iSetDefenceMax(int32_t v) { return iSetStockMax(defence, v); }
  int32_t iGold() const { return iStock(gold); }
  int32_t iSetGold(int32_t v) { return iSetStock(gold, v); }
  int32_t iAddGold(int32_t v) { return iAddStock(gold, v); }
  int32_t iSubGold(int32_t v) { return iSubStock(gold, v); }
  int32_t iGoldMax() const { return iStockMax(gold); }
  int32_t iSetGoldMax(int32_t v) { return iSetStockMax(gold, v); }
  int32_t iFood() const { return iStock(food); }
  int32_t iSetFood(int32_t v) { return iSetStock(food, v); }
  int32_t iAddFood(int32_t v) { return iAddStock(food, v); }
  int32_t iSubFood(int32_t v) { return iSubStock(food, v); }
  int32_t iFoodMax() const { return iStockMax(food); }
  int32_t iSetFoodMax(int32_t v) { return iSetStockMax(food, v); }
  int32_t iHorses() const { return iStock(horses); }
  int32_t iSetHorses(int32_t v) { return iSetStock(horses, v); }
  int32_t iAddHorses(int32_t v) { return iAddStock(horses, v); }
  int32_t iSubHorses(int32_t v) { return iSubStock(horses, v); }
  int32_t iHorsesMax() const { return iStockMax(horses); }
  int32_t iSetHorsesMax(int32_t v) { return iSetStockMax(horses, v); }
  int32_t iGuns() const { return iStock(guns); }
  int32_t iSetGuns(int32_t v) { return iSetStock(guns, v); }
  int32_t iAddGuns(int32_t v) { return iAddStock(guns, v); }
  int32_t iSubGuns(int32_t v) { return iSubStock(guns, v); }
  int32_t iGunsMax() const { return iStockMax(guns); }
  int32_t iSetGunsMax(int32_t v) { return iSetStockMax(guns, v); }
  int32_t iCannon() const { return iStock(cannon); }
  int32_t iSetCannon(int32_t v) { return iSetStock(cannon, v); }
  int32_t iAddCannon(int32_t v) { return iAddStock(cannon, v); }
  int32_t iSubCannon(int32_t v) { return iSubStock(cannon, v); }
  int32_t iCannonMax() const { return iStockMax(cannon); }
  int32_t iSetCannonMax(int32_t v) { return iSetStockMax(cannon, v); }
  int32_t iSoldiers() const { return iStock(soldiers); }
  // To the stored maximum only; adding also keeps to the scale's capacity.
  int32_t iSetSoldiers(int32_t v) { return iSetStock(soldiers, v); }
  int32_t iAddSoldiers(int32_t v);
  int32_t iSubSoldiers(int32_t v) { return iSubStock(soldiers, v); }
  // The usable maximum: the stored one, at most the capacity of the current scale.
  int32_t iSoldiersMax() const;
  int32_t iSetSoldiersMax(int32_t v) { return iSetStockMax(soldiers, v); }
  int32_t iWounded() const { return iStock(wounded); }
  int32_t iSetWounded(int32_t v) { return iSetStock(wounded, v); }
  int32_t iAddWounded(int32_t v) { return iAddStock(wounded, v); }
  int32_t iSubWounded(int32_t v) { return iSubStock(wounded, v); }
  int32_t iWoundedMax() const { return iStockMax(wounded); }
  int32_t iSetWoundedMax(int32_t v) { return iSetStockMax(wounded, v); }
  int32_t iForts() const { return iStock(forts); }
  int32_t iSetForts(int32_t v) { return iSetStock(forts, v); }
  int32_t iAddForts(int32_t v) { return iAddStock(forts, v); }
  int32_t iSubForts(int32_t v) { return iSubStock(forts, v); }
  int32_t iFortsMax() const { return iStockMax(forts); }
  int32_t iSetFortsMax(int32_t v) { return iSetStockMax(forts, v); }
  // The caps a loaded castle gets: its scale maximum, the defence of that scale, and
  // the fixed caps of its stocks and forts. The stocks keep their values.
  void vSetLoadedCaps(int32_t newScaleMax);

  // --- Scale ------------------------------------------------------------------------
  // defence / 100 + 1, 9 read as 8, at most the scale maximum; 1 for a castle not in
  // use.
  int32_t iScale() const;
  int32_t iScaleMax() const;
  int32_t iSetScaleMax(int32_t n);
  // The soldier capacity of the current scale; 0 for a castle not in use.
  int32_t iSoldierCapacity() const;
  // (L × (L + 6) × 25 + 325) × 16: 8000 for scale 1 up to 50000 for scale 8.
  static int32_t iSoldierCapacityOfScale(int32_t scale);

  // --- Other fields -----------------------------------------------------------------
  MPoint pPosition() const;
  MPoint pSetPosition(const MPoint& cell);
  int32_t iSiegeMapKind() const;
  int32_t iSetSiegeMapKind(int32_t kind);
  // Castle 30 is rebuilt with its own siege map (kind 11).
  int32_t iRebuildAsSpecial();
  // No validity test for these two.
  int32_t iMerchantKind() const { return merchantKind; }
  void vSetMerchantKind(int32_t kind) { merchantKind = kind < 0 ? 0 : kind; }
  bool bHasMerchant() const;
  bool bHasCannonMerchant() const { return bHasMerchantKind(MERCHANT_CANNON); }
  bool bHasIroncladMerchant() const { return bHasMerchantKind(MERCHANT_IRONCLAD); }
  bool bHasBlackMarket() const { return bHasMerchantKind(MERCHANT_BLACK_MARKET); }
  bool bHasTeaMerchant() const { return bHasMerchantKind(MERCHANT_TEA); }
  bool bHasWeaponMerchant() const { return bHasMerchantKind(MERCHANT_WEAPONS); }
  bool bHasBookMerchant() const { return bHasMerchantKind(MERCHANT_BOOKS); }
  bool bHasCurioMerchant() const { return bHasMerchantKind(MERCHANT_CURIOS); }
  bool bHasLuxuryMerchant() const { return bHasMerchantKind(MERCHANT_LUXURY); }
  bool bIsMerchantCity() const;
  bool bCanBeFlooded() const;
  int32_t iTrainingKind() const;
  const char* sTrainingName() const;
  bool bOutsideRegions10And11() const;

  // --- Flags ------------------------------------------------------------------------
  int32_t iFlags() const;
  int32_t iSetFlags(int32_t word);
  bool bMerchantVisited() const { return bFlag(CASTLE_MERCHANT_VISITED); }
  bool bMarkMerchantVisited() { return bChangeFlag(CASTLE_MERCHANT_VISITED, true); }
  bool bUnmarkMerchantVisited() { return bChangeFlag(CASTLE_MERCHANT_VISITED, false); }
  bool bMarkGoodHarvest() { return bChangeFlag(CASTLE_GOOD_HARVEST, true); }
  bool bUnmarkGoodHarvest() { return bChangeFlag(CASTLE_GOOD_HARVEST, false); }
  bool bMarkPoorHarvest() { return bChangeFlag(CASTLE_POOR_HARVEST, true); }
  bool bUnmarkPoorHarvest() { return bChangeFlag(CASTLE_POOR_HARVEST, false); }
  bool bMarkFamine() { return bChangeFlag(CASTLE_FAMINE, true); }
  bool bUnmarkFamine() { return bChangeFlag(CASTLE_FAMINE, false); }
  bool bDelegated() const { return bFlag(CASTLE_DELEGATED); }
  bool bMarkDelegated() { return bChangeFlag(CASTLE_DELEGATED, true); }
  bool bUnmarkDelegated() { return bChangeFlag(CASTLE_DELEGATED, false); }
  // These two answer whether the castle is open to a water attack.
  bool bMarkFloodAttack();
  bool bUnmarkFloodAttack();
  bool bMarkFlag8() { return bChangeFlag(CASTLE_FLAG8, true); }
  bool bUnmarkFlag8() { return bChangeFlag(CASTLE_FLAG8, false); }
  bool bMarkFlooded() { return bChangeFlag(CASTLE_FLOODED, true); }
  bool bUnmarkFlooded() { return bChangeFlag(CASTLE_FLOODED, false); }
  // Attack policy of a delegated castle, bits 6-7; 2 for a castle not in use.
  int32_t iAttackPolicy() const;
  int32_t iSetAttackPolicy(int32_t policy);
  bool bHasAttackPolicy(int32_t policy) const { return iAttackPolicy() == policy; }
  bool bDelegatedAggressive() const { return bDelegated() && iAttackPolicy() == POLICY_ATTACK; }
  bool bDelegatedCautious() const { return bDelegated() && iAttackPolicy() == POLICY_CAUTIOUS; }
  bool bDelegatedNoAttack() const { return bDelegated() && iAttackPolicy() == POLICY_NO_ATTACK; }

  // --- Neighbours and relations -----------------------------------------------------
  // The n-th neighbour id (n 0..4); -1 outside the row or for an empty place.
  int32_t iNeighbourId(int32_t n) const;
  MCastleHandle pNeighbour(int32_t n) const;
  bool bIsNeighbourOf(const MCastleHandle& other) const;
  // Neighbours owned by the house (in use); every neighbour for any other house.
  int32_t iNeighbourCountOwnedBy(const MHouseHandle& house) const;
  // A neighbour is owned by the given house (which must be in use).
  bool bBordersHouse(const MHouseHandle& house) const;
  bool bHasHostileNeighbour() const;
  // Steps over the neighbour table: 0 to itself or the none castle.
  int32_t iStepsTo(const MCastleHandle& other) const;
  // One step of the search: every neighbour still at 64 in the distances gets value.
  void vMarkNeighbours(uint8_t* distances, uint8_t value) const;
  bool bOwnedBy(const MHouseHandle& house) const;
  bool bSameOwnerAs(const MCastleHandle& other) const;
  bool bOwnerAlliedWith(const MHouseHandle& house) const;
  bool bOwnerAlliedWithOwnerOf(const MCastleHandle& other) const;
  bool bFriendlyTo(const MHouseHandle& house) const;
  bool bFriendlyToOwnerOf(const MCastleHandle& other) const;
  bool bHostileTo(const MHouseHandle& house) const;
  bool bHostileToOwnerOf(const MCastleHandle& other) const;

  // --- Economy and territory --------------------------------------------------------
  // The castle lives from the cells of its area: the cells within its current scale
  // that carry its number. Income and farm value leave out cells held by an army or
  // navy hostile to the house whose turn it is. A besieged castle earns, harvests
  // and grows nothing and eats twice its food.
  int32_t iGoldIncome() const;
  int32_t iPortIncome() const;
  int32_t iMineIncome() const;
  // Monthly pay: 6 x (rank + 1) of every person of the castle who is not a daimyo.
  int32_t iGoldExpense() const;
  int32_t iGoldBalance() const;
  // Gold the castle may spend on orders without running into debt.
  int32_t iSpendableGold() const;
  int32_t iFarmValue() const;
  int32_t iExpectedHarvest() const;
  int32_t iMonthlyFoodUse() const;
  int32_t iYearlyFoodBalance() const;
  int32_t iSoldierGrowth() const;
  // Rank + 1 summed over the castle's commanders (mask 0x1) and unit leaders (0x2).
  int32_t iPayPoints(int32_t mask) const;
  // The gold expense and the pay points (mask 3) from one walk of the chains.
  struct MPay {
    int32_t expense = 0;
    int32_t points = 0;
  };
  MPay mPayDue() const;
  // One month of loyalty, food and pay; shortages cost soldiers.
  void vMonthlyUpkeep();
  bool bIsSurrounded() const;
  bool bUprisingRisk() const;
  int32_t iStrengthEstimate() const;
  int32_t iPortCount() const;
  bool bHasPort() const { return iPortCount() > 0; }
  // Claims the free cells within the current scale.
  void vMarkTerritory();
  // Gives up its cells within the scale (0: the current one), ports and mines kept.
  void vUnmarkTerritory(int32_t scale);

  // --- Calendar hooks (no effect) ---------------------------------------------------
  void vYearlyHook() {}
  void vSeasonHook() {}
  void vMonthlyHook() {}

  // --- Lists and save form ----------------------------------------------------------
  // The numbered castle properties (0..25) of the castle lists and messages: the
  // text written into the caller's buffer (whole or not at all; the buffer is
  // returned, the empty text without one), the sort and message value, and the
  // picture of the cell (-1 for none).
  const char* sColumnText(int32_t column, char* buffer, int32_t size) const;
  int32_t iColumnSortKey(int32_t column) const;
  int32_t iPictureForColumn(int32_t column) const;
  // The 52-byte save record.
  void vWriteSaveRecord(uint8_t* record) const;
  void vReadSaveRecord(const uint8_t* record);
  static uint16_t iCheckValue(const uint8_t* record);

 private:
  struct MStock {
    int32_t value = 0;
    int32_t max = 0;
  };

  int32_t iStock(const MStock& s) const { return bIsValid() ? s.value : 0; }
  int32_t iSetStock(MStock& s, int32_t v);
  int32_t iAddStock(MStock& s, int32_t v);
  int32_t iSubStock(MStock& s, int32_t v);
  int32_t iStockMax(const MStock& s) const { return bIsValid() ? s.max : 0; }
  int32_t iSetStockMax(MStock& s, int32_t v);
  bool bFlag(uint16_t mask) const { return (iFlags() & mask) != 0; }
  bool bChangeFlag(uint16_t mask, bool on);
  bool bHasMerchantKind(int32_t kind) const { return bIsValid() && merchantKind == kind; }
  // The scale a defence gives within the scale maximum.
  int32_t iScaleForDefence(int32_t value) const;

  char name[10] = {};
  MHouseHandle owner;
  MCastleHandle frontCastle;
  int32_t scaleMax = 0;
  MStock defence;
  MStock gold;
  MStock food;
  MStock horses;
  MStock guns;
  MStock cannon;
  MStock soldiers;
  MStock wounded;
  MStock forts;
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

// The text, or the empty text for a missing or empty one.
const char* sTextOrEmpty(const char* text);

// Asks every unit in use to check its mission again (after a castle's territory
// shrank), through the installed unit mission check.
void vRefreshAllUnits();
