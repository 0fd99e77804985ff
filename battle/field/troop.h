// The field battle's troops and sides. Ten troop records (0-4 the defender's, 5-9
// the attacker's) and two side records (0 the defender, 1 the attacker) live for the
// whole run and are filled again by every battle: a troop stands for one of the five
// sections of its side's map unit, a side for the map unit itself.
//
// The none troop and the none side stand for "no troop" and "no side": they answer
// 0 (a none troop's position is (-1, -1)) and ignore every change, so that a rule
// that forgot to test for them changes nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/geometry.h"
#include "world/handle_list.h"
#include "world/handles.h"

constexpr int32_t kTroopCount = 10;
constexpr int32_t kTroopsPerSide = 5;
constexpr int32_t kBattleSideCount = 2;
// The board: three columns, six rows; rows 0-2 are one side's block, 3-5 the other's.
constexpr int32_t kBoardColumns = 3;
constexpr int32_t kBoardRows = 6;
constexpr int32_t kBoardCells = kBoardColumns * kBoardRows;
// A stored value that names nothing (no command, no key, no decision).
constexpr int32_t kNoBattleValue = 2147483647;

// The troop kinds; -1 is an empty section.
enum ETroopKind : int32_t {
  TROOP_KIND_NONE = -1,
  TROOP_KIND_FOOT = 0,           // 足軽
  TROOP_KIND_CAVALRY = 1,        // 騎馬
  TROOP_KIND_GUNS = 2,           // 鉄砲
  TROOP_KIND_MOUNTED_GUNS = 3,   // 騎鉄
  TROOP_KIND_SHIP = 4,           // 船
  TROOP_KIND_IRONCLAD = 5,       // 鉄船
};

// Troop status bits.
enum ETroopStatus : uint16_t {
  TROOP_ACTED = 0x0010,
  TROOP_CANNOT_ACT = 0x0040,  // a side caught facing away, until the end of day 0
  TROOP_MOVED = 0x0080,       // moved in the current pass of closing ranks
  TROOP_CONFUSED = 0x0100,    // 混乱
  TROOP_PROVOKED = 0x0200,    // 挑発
  TROOP_FEASTING = 0x0400,    // 酒盛
  TROOP_BURNING = 0x0800,     // 放火
  TROOP_STUNNED = 0x1000,
  TROOP_HELD = 0x1F00,        // a held troop does not act unless it is provoked
  TROOP_RECOVERABLE = 0x0700, // what a recovery roll clears
  TROOP_ROUTED = 0x2000,
  TROOP_GENERAL = 0x4000,     // 本陣: losing it ends the battle
};

// Side flag bits.
enum EBattleSideFlag : uint16_t {
  SIDE_ATTACKER = 0x0001,
  SIDE_NEAR_ROWS = 0x0002,     // stands on rows 0-2
  SIDE_DELEGATED = 0x0004,     // run by the computer (委任)
  SIDE_CANNON = 0x0008,
  SIDE_FACING_AWAY = 0x8000,   // does not face the view
};

class MTroop {
 public:
  bool bIsValid() const { return this != &gNoneTroop; }

  // --- Names --------------------------------------------------------------------------
  // "足軽" .. "鉄船" for kinds 0-5, "－－" otherwise (Shift-JIS).
  const char* sKindName() const;
  // The leader's aptitude for the troop's kind as a letter, "－" for no kind.
  const char* sAptitudeLetter() const;

  // --- The leader and the side ----------------------------------------------------------
  // The leader's aptitude for a kind: 0 foot, 1 cavalry, 2 guns, 3 the better of guns
  // and cavalry, any other the navy.
  int32_t iAptitude(int32_t kind) const;
  // For the troop's own kind; 0 when above 6.
  int32_t iOwnAptitude() const;
  int32_t iAptitudeWeight() const;
  // Weight of an aptitude level 0..6: 0, 0, 1, 2, 3, 4, 5; any other level weighs 0.
  static int32_t iWeightOfLevel(int32_t level);
  int32_t iCommanderCombat() const;
  int32_t iCommanderWits() const;
  MCommanderHandle pCommander() const;
  MUnitHandle pMapUnit() const;
  MBattleSideHandle pSide() const { return bIsValid() ? side : MBattleSideHandle(); }
  MBattleSideHandle pSetSide(const MBattleSideHandle& s);
  int32_t iSideFacing() const;
  bool bIsPlayers() const;
  bool bOnNearRows() const;
  bool bIsComputerControlled() const;
  bool bFacesViewer() const;
  int32_t iSideMorale() const;
  int32_t iLowerSideMorale(int32_t n);
  int32_t iRaiseSideMorale(int32_t n);
  int32_t iSideIndex() const { return bIsValid() ? sideIndex : 0; }
  bool bIsAttacker() const { return iSideIndex() == 1; }

  // --- Kind, position, numbers -----------------------------------------------------------
  bool bIsShip() const { return iKind() == TROOP_KIND_SHIP || iKind() == TROOP_KIND_IRONCLAD; }
  MPoint pPosition() const { return bIsValid() ? position : MPoint(-1, -1); }
  void vSetPosition(const MPoint& p);
  bool bIsOffBoard() const { return pPosition().x == -1; }
  // Vacates its cell, clears the status and leaves the board.
  void vTakeOffBoard();
  int32_t iKind() const { return bIsValid() ? kind : 0; }
  // 6 or more stores 0.
  int32_t iSetKind(int32_t k);
  int32_t iBoardCode() const { return bIsValid() ? boardCode : 0; }
  int32_t iSetBoardCode(int32_t code);
  void vSetBoardCodeCap(int32_t cap);
  int32_t iSoldiers() const { return bIsValid() ? soldiers : 0; }
  int32_t iSetSoldiers(int32_t n);
  int32_t iLoseSoldiers(int32_t n);
  void vSetSoldiersCap(int32_t cap);
  bool bHasMen() const { return iSoldiers() > 0; }
  int32_t iPictureKind() const { return bIsValid() ? pictureKind : 0; }
  int32_t iSetPictureKind(int32_t k);
  void vSetPictureKindCap(int32_t cap);
  // A stored value of 16 or more reads as kNoBattleValue.
  int32_t iPlannedCommand() const;
  void vSetPlannedCommand(int32_t command);

  // --- Status word -------------------------------------------------------------------------
  int32_t iFlags() const { return bIsValid() ? status : 0; }
  void vSetFlags(int32_t bits);
  int32_t iSetFlagBits(int32_t bits);
  bool bHasFlagBits(int32_t bits) const { return (iFlags() & bits) != 0; }
  void vClearFlagBits(int32_t bits);
  bool bHasActed() const { return bHasFlagBits(TROOP_ACTED); }
  void vSetActed() { iSetFlagBits(TROOP_ACTED); }
  void vClearActed() { vClearFlagBits(TROOP_ACTED); }
  bool bHasMoved() const { return bHasFlagBits(TROOP_MOVED); }
  void vSetMoved() { iSetFlagBits(TROOP_MOVED); }
  void vClearMoved() { vClearFlagBits(TROOP_MOVED); }
  bool bCannotAct() const { return bHasFlagBits(TROOP_CANNOT_ACT); }
  void vSetCannotAct() { iSetFlagBits(TROOP_CANNOT_ACT); }
  void vClearCannotAct() { vClearFlagBits(TROOP_CANNOT_ACT); }
  bool bIsConfused() const { return bHasFlagBits(TROOP_CONFUSED); }
  void vSetConfused() { iSetFlagBits(TROOP_CONFUSED); }
  void vClearConfused() { vClearFlagBits(TROOP_CONFUSED); }
  bool bIsProvoked() const { return bHasFlagBits(TROOP_PROVOKED); }
  void vSetProvoked() { iSetFlagBits(TROOP_PROVOKED); }
  void vClearProvoked() { vClearFlagBits(TROOP_PROVOKED); }
  bool bIsFeasting() const { return bHasFlagBits(TROOP_FEASTING); }
  void vSetFeasting() { iSetFlagBits(TROOP_FEASTING); }
  void vClearFeasting() { vClearFlagBits(TROOP_FEASTING); }
  bool bIsBurning() const { return bHasFlagBits(TROOP_BURNING); }
  void vSetBurning() { iSetFlagBits(TROOP_BURNING); }
  void vClearBurning() { vClearFlagBits(TROOP_BURNING); }
  bool bIsStunned() const { return bHasFlagBits(TROOP_STUNNED); }
  void vSetStunned() { iSetFlagBits(TROOP_STUNNED); }
  void vClearStunned() { vClearFlagBits(TROOP_STUNNED); }
  bool bIsHeld() const { return bHasFlagBits(TROOP_HELD); }
  void vSetAllHeld() { iSetFlagBits(TROOP_HELD); }
  void vClearHeld() { vClearFlagBits(TROOP_HELD); }
  bool bIsRouted() const { return bHasFlagBits(TROOP_ROUTED); }
  void vSetRouted() { iSetFlagBits(TROOP_ROUTED); }
  void vClearRouted() { vClearFlagBits(TROOP_ROUTED); }
  bool bIsGeneral() const { return bHasFlagBits(TROOP_GENERAL); }
  void vSetGeneral() { iSetFlagBits(TROOP_GENERAL); }
  void vClearGeneral() { vClearFlagBits(TROOP_GENERAL); }

  // --- Display state (the presentation's bits) -----------------------------------------------
  int32_t iDisplayState() const { return bIsValid() ? displayState : 0; }
  void vSetDisplayState(int32_t bits);
  int32_t iSetDisplayBits(int32_t bits);
  bool bHasDisplayBits(int32_t bits) const { return (iDisplayState() & bits) != 0; }
  void vClearDisplayBits(int32_t bits);
  void vClearDisplayState() { vSetDisplayState(0); }

  // --- Placement and casualties ---------------------------------------------------------------
  // Fills the troop from section `section` of the unit for side `sideIndex` and puts it
  // on its deployment cell (a troop without men leaves the board again).
  void vPlaceOnBoard(const MUnitHandle& unit, int32_t section, int32_t sideIndex);
  // Men lost to an attack: a share of them, by the troop's state and its side's
  // morale, comes home as wounded.
  void vCountCasualties(int32_t lost);
  // n men to the side's wounded, and by the section's troop type horses and guns.
  void vAddSideLosses(int32_t n);

  // Back to the state of a record no battle has filled (the tests' reset).
  void vResetRecord();

 private:
  int32_t sideIndex = 0;
  int32_t kind = TROOP_KIND_NONE;
  int32_t plannedCommand = kNoBattleValue;
  MBattleSideHandle side;
  MPoint position = MPoint(-1, -1);
  int32_t boardCode = 0;
  int32_t boardCodeCap = 4;
  int32_t soldiers = 0;
  int32_t soldiersCap = 1000;
  int32_t pictureKind = 0;
  int32_t pictureKindCap = 8;
  uint16_t status = 0;
  uint16_t displayState = 0;
};

class MBattleSide {
 public:
  bool bIsValid() const { return this != &gNoneBattleSide; }

  MUnitHandle pMapUnit() const;
  MUnitHandle pSetMapUnit(const MUnitHandle& unit);
  MCommanderHandle pCommander() const;
  MHouseHandle pHouse() const;
  bool bHasPlayerUnit() const;
  bool bFacesViewer() const;
  int32_t iFacing() const { return bIsValid() ? facing : 0; }
  int32_t iSetFacing(int32_t f);

  int32_t iProvisions() const { return bIsValid() ? provisions : 0; }
  int32_t iSetProvisions(int32_t n);
  int32_t iAddProvisions(int32_t n);
  int32_t iTakeProvisions(int32_t n);
  int32_t iProvisionsCap() const { return bIsValid() ? provisionsCap : 0; }
  void vSetProvisionsCap(int32_t cap);
  int32_t iMorale() const { return bIsValid() ? morale : 0; }
  int32_t iSetMorale(int32_t n);
  int32_t iRaiseMorale(int32_t n);
  int32_t iLowerMorale(int32_t n);
  void vSetMoraleCap(int32_t cap);
  int32_t iWounded() const { return bIsValid() ? wounded : 0; }
  int32_t iSetWounded(int32_t n);
  int32_t iAddWounded(int32_t n);
  void vSetWoundedCap(int32_t cap);
  int32_t iGunsReturned() const { return bIsValid() ? gunsReturned : 0; }
  int32_t iSetGunsReturned(int32_t n);
  int32_t iAddGunsReturned(int32_t n);
  void vSetGunsReturnedCap(int32_t cap);
  int32_t iHorsesReturned() const { return bIsValid() ? horsesReturned : 0; }
  int32_t iSetHorsesReturned(int32_t n);
  int32_t iAddHorsesReturned(int32_t n);
  void vSetHorsesReturnedCap(int32_t cap);

  int32_t iFlags() const { return bIsValid() ? flags : 0; }
  void vSetFlags(int32_t bits);
  int32_t iSetFlagBits(int32_t bits);
  bool bHasFlagBits(int32_t bits) const { return (iFlags() & bits) != 0; }
  void vClearFlagBits(int32_t bits);
  bool bIsAttacker() const { return bHasFlagBits(SIDE_ATTACKER); }
  // True for the none side too.
  bool bIsDefender() const { return !bIsAttacker(); }
  bool bOnNearRows() const { return bHasFlagBits(SIDE_NEAR_ROWS); }
  void vSetDelegated() { iSetFlagBits(SIDE_DELEGATED); }
  bool bIsDelegated() const { return bHasFlagBits(SIDE_DELEGATED); }
  void vClearDelegated() { vClearFlagBits(SIDE_DELEGATED); }
  void vSetCannon() { iSetFlagBits(SIDE_CANNON); }
  bool bHasCannon() const { return bHasFlagBits(SIDE_CANNON); }
  void vLoseCannon() { vClearFlagBits(SIDE_CANNON); }
  bool bFacingDiffers() const { return bHasFlagBits(SIDE_FACING_AWAY); }
  void vClearFacingDiffers() { vClearFlagBits(SIDE_FACING_AWAY); }

  // Fills the side from the map unit for side index 0 (defender) or 1 (attacker).
  void vInit(const MUnitHandle& unit, int32_t sideIndex);

  // Back to the state of a record no battle has filled (the tests' reset).
  void vResetRecord();

 private:
  int32_t facing = 0;
  MUnitHandle mapUnit;
  int32_t provisions = 0;
  int32_t provisionsCap = 3000;
  int32_t morale = 0;
  int32_t moraleCap = 120;
  int32_t wounded = 0;
  int32_t woundedCap = 5000;
  int32_t gunsReturned = 0;
  int32_t gunsReturnedCap = 5000;
  int32_t horsesReturned = 0;
  int32_t horsesReturnedCap = 5000;
  uint16_t flags = 0;
};

// The ten troop records and the two side records.
extern MTroop gTroops[kTroopCount];
extern MBattleSide gBattleSides[kBattleSideCount];

// Filter flags of a troop list.
enum ETroopFilter : uint32_t {
  TROOPS_OF_SIDE = 0x1,     // side index equal to the side key
  TROOPS_OF_OTHERS = 0x2,   // the other side
  TROOPS_NOT_ACTED = 0x4,   // only troops that have not acted
};

// Lists of troops. The battle owns the master list of ten (troop record i at index
// i); filtered lists are built on the stack from it. Sorting never moves the
// handles: it orders the index array, through which callers visit the troops.
class MTroopList : public MTypedList<MTroop, MTroopList> {
 public:
  using KeyFunction = std::function<int32_t(const MTroopHandle&)>;
  using PairTest = std::function<bool(const MTroopHandle&, const MTroopHandle&)>;

  explicit MTroopList(int32_t cap);
  MTroopList(MTroopHandle* array, int32_t cap);
  static MTroopList& rMasterList();

  // Refused on the master list (answers kNoBattleValue).
  int32_t iSetSideKey(int32_t key);
  int32_t iSideKey() const { return sideKey; }
  int32_t iKindKey() const { return key; }
  bool bKeyMatches(int32_t sideIndex) const;
  bool bPassesFilter(const MTroopHandle& troop) const;
  // Stores the flags, the side key (kNoBattleValue becomes 0) and the kind key (unless -1),
  // then refills from the master list; the master list answers 0 unchanged.
  int32_t iSelect(uint32_t newFlags, int32_t newSideKey, int32_t kindKey);
  int32_t iReselect();
  // The valid troops among the first ten of the master list that pass test(reference,
  // troop); 0 on the master list.
  int32_t iSelectBy(const MTroopHandle& reference, const PairTest& test);
  int32_t iRebuild() { return iReselect(); }

  // Master list of ten only: places troop record i (0-4 the defender's sections, 5-9
  // the attacker's) and stores it at i.
  void vPlaceTroops();

  // Bubble sort of the index array by key: order 0 largest first, 1 smallest first.
  // True when anything moved; fewer than two troops leave the index array at 0..n-1.
  bool bSortByKey(const KeyFunction& keyOf, int32_t order);
  // One pass over the first n keys; true when it swapped.
  bool bSortStep(int32_t* keys, int32_t n, int32_t order);
  // Entry i of the index array (-1 outside 0..9), and the troop it names.
  int32_t iIndexAt(int32_t i) const { return i >= 0 && i < kTroopCount ? order[i] : -1; }
  MTroopHandle pInOrder(int32_t i) const { return pAt(iIndexAt(i)); }
  void vResetOrder();

 private:
  int32_t sideKey = kNoBattleValue;
  int32_t order[kTroopCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
};

// Lists of sides; the battle owns the master list of two (0 defender, 1 attacker).
class MBattleSideList : public MTypedList<MBattleSide, MBattleSideList> {
 public:
  using MTypedList::MTypedList;
  static MBattleSideList& rMasterList();
  int32_t iRebuild() { return count; }
  // Master list of two only: side 0 from the defending unit, side 1 from the attacker.
  void vInitSides();
};
