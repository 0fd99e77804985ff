// The unit record: anything that stands on the strategic map apart from castles,
// led by one person and, except a ronin, belonging to a home castle and through it
// to a house. One of the 744 fixed records of gUnits.
//
// Every accessor tests the record's validity first and answers a neutral value for
// a record not in use (-1 for kinds, states and facings, 0 for amounts, (0, 0) for
// the position, the none record for handles, the empty text for names); setters on
// such a record change nothing.
#pragma once

#include <cstdint>

#include "people/castle.h"
#include "people/commander.h"
#include "platform/geometry.h"
#include "world/handles.h"
#include "units/unit_types.h"

class MList;
class MReachNote;

// While on, every unit counts as in use (only while one record is converted).
extern int32_t gAllUnitsValid;

// The cell of the imperial palace.
extern const MPoint gPalacePoint;

class MUnit {
 public:
  MUnit() = default;

  // In use while its leader is a person in use. Inline: the month asks this
  // millions of times.
  bool bIsValid() const {
    return this != &gNoneUnit && (gAllUnitsValid != 0 || (!leader.bIsNone() && leader->bIsValid()));
  }

  int32_t iNumber() const { return number; }
  int32_t iSetNumber(int32_t n);
  void vSetNumberCap(int32_t n) { numberCap = n; }
  // The record's own position in gUnits; -1 for a record outside the table.
  int32_t iTableSlot() const;

  // --- Links and house ----------------------------------------------------------------
  MCastleHandle pHomeCastle() const { return bIsValid() ? homeCastle : MCastleHandle(); }
  MCastleHandle pSetHomeCastle(const MCastleHandle& castle);
  // The leader as stored, without the in-use test.
  MCommanderHandle pLeader() const { return leader; }
  MCommanderHandle pSetLeader(const MCommanderHandle& person);
  // The owner of the home castle.
  MHouseHandle pHouse() const { return pHomeCastle()->pOwner(); }
  int32_t iHouseNo() const;
  bool bHouseIsPlayer() const;
  MCommanderHandle pHouseHead() const;
  MUnitHandle pNextInCastle() const { return bIsValid() ? nextInCastle : MUnitHandle(); }
  MUnitHandle pSetNextInCastle(const MUnitHandle& next);

  // --- Kind -----------------------------------------------------------------------------
  int32_t iKind() const { return bIsValid() ? kind : -1; }
  int32_t iSetKind(int32_t kind);
  int32_t iToggleArmyNavy();
  const char* sKindName() const;
  bool bIsArmy() const { return bKindIn(UNIT_ARMY, UNIT_ARMY); }
  bool bIsNavy() const { return bKindIn(UNIT_NAVY, UNIT_NAVY); }
  bool bIsTransport() const { return bKindIn(UNIT_TRANSPORT, UNIT_TRANSPORT); }
  bool bIsFarming() const { return bKindIn(UNIT_FARMING, UNIT_FARMING); }
  bool bIsCommerce() const { return bKindIn(UNIT_COMMERCE, UNIT_COMMERCE); }
  bool bIsBuilding() const { return bKindIn(UNIT_BUILDING, UNIT_BUILDING); }
  bool bIsSpy() const { return bKindIn(UNIT_SPY, UNIT_SPY); }
  bool bIsNinja() const { return bKindIn(UNIT_NINJA, UNIT_NINJA); }
  bool bIsEnvoy() const { return bKindIn(UNIT_ENVOY, UNIT_ENVOY); }
  bool bIsMover() const { return bKindIn(UNIT_MOVER, UNIT_MOVER); }
  bool bIsRonin() const { return bKindIn(UNIT_RONIN, UNIT_RONIN); }
  bool bIsSpyOrNinja() const { return bKindIn(UNIT_SPY, UNIT_NINJA); }
  bool bIsWorkUnit() const { return bKindIn(UNIT_FARMING, UNIT_BUILDING); }
  bool bIsArmyOrNavy() const { return bKindIn(UNIT_ARMY, UNIT_NAVY); }
  bool bIsFighting() const { return bIsArmyOrNavy(); }
  bool bIsArmyNavyOrTransport() const { return bKindIn(UNIT_ARMY, UNIT_TRANSPORT); }
  bool bIsAgentKind() const { return bKindIn(UNIT_SPY, UNIT_RONIN); }
  bool bIsNotAgentKind() const { return !bIsValid() || bKindIn(UNIT_ARMY, UNIT_BUILDING); }
  bool bIsNotNinjaSpyEnvoyMover() const { return bIsNotAgentKind(); }
  // A work party whose castle changed hands goes home as a mover.
  bool bBecomeMover();

  // --- Leader ---------------------------------------------------------------------------
  bool bLeaderIsDaimyo() const;
  bool bLeaderIsIndependent() const;
  bool bLeaderIsIkko() const;
  bool bLeaderIsPeasant() const;
  bool bLeaderIsUprisingOrIndependent() const { return bIsValid() && leader->bIsUprisingOrIndependent(); }
  bool bLeaderHasActed() const { return bIsValid() && leader->bHasActed(); }
  // Sets the leader's acted flag and redraws the unit's cell.
  bool bSetLeaderActed();
  const char* sLeaderName() const;

  // --- Goods (index 0..5; others give 0 and change nothing) ---------------------------
  int32_t iGoods(int32_t i) const;
  int32_t iSetGoods(int32_t i, int32_t v);
  int32_t iAddGoods(int32_t i, int32_t v);
  int32_t iGoodsSub(int32_t i, int32_t v);
  int32_t iGoodsCap(int32_t i) const;
  int32_t iSetGoodsCap(int32_t i, int32_t cap);
  const char* sGoodsName(int32_t i) const;
  int32_t iGoodsTotal() const;
  bool bHasMoney() const { return iGoods(GOODS_MONEY) > 0; }
  bool bHasProvisions() const { return iGoods(GOODS_PROVISIONS) > 0; }
  bool bHasHorses() const { return iGoods(GOODS_HORSES) > 0; }
  bool bHasGuns() const { return iGoods(GOODS_GUNS) > 0; }
  bool bHasSoldiers() const { return iGoods(GOODS_SOLDIERS) > 0; }
  bool bHasCannons() const { return iGoods(GOODS_CANNONS) > 0; }
  int32_t iMoney() const { return iGoods(GOODS_MONEY); }
  int32_t iAddMoney(int32_t n) { return iAddGoods(GOODS_MONEY, n); }
  int32_t iTakeMoney(int32_t n) { return iGoodsSub(GOODS_MONEY, n); }
  int32_t iProvisions() const { return iGoods(GOODS_PROVISIONS); }
  int32_t iAddProvisions(int32_t n) { return iAddGoods(GOODS_PROVISIONS, n); }
  int32_t iTakeProvisions(int32_t n) { return iGoodsSub(GOODS_PROVISIONS, n); }
  int32_t iHorses() const { return iGoods(GOODS_HORSES); }
  int32_t iAddHorses(int32_t n) { return iAddGoods(GOODS_HORSES, n); }
  int32_t iTakeHorses(int32_t n) { return iGoodsSub(GOODS_HORSES, n); }
  int32_t iGuns() const { return iGoods(GOODS_GUNS); }
  int32_t iAddGuns(int32_t n) { return iAddGoods(GOODS_GUNS, n); }
  int32_t iTakeGuns(int32_t n) { return iGoodsSub(GOODS_GUNS, n); }
  int32_t iSoldiers() const { return iGoods(GOODS_SOLDIERS); }
  int32_t iAddSoldiers(int32_t n) { return iAddGoods(GOODS_SOLDIERS, n); }
  int32_t iTakeSoldiers(int32_t n) { return iGoodsSub(GOODS_SOLDIERS, n); }
  int32_t iCannons() const { return iGoods(GOODS_CANNONS); }
  int32_t iAddCannons(int32_t n) { return iAddGoods(GOODS_CANNONS, n); }
  int32_t iTakeCannons(int32_t n) { return iGoodsSub(GOODS_CANNONS, n); }

  // --- Position and facing --------------------------------------------------------------
  MPoint ptPosition() const { return bIsValid() ? position : MPoint(); }
  MPoint vSetPosition(const MPoint& cell);
  // The position as stored, without the in-use test (what the cell index holds).
  MPoint ptStoredCell() const { return position; }
  // What a walk over the records may read before the full question: the kind and
  // the mission state as stored, and whether the record may be in use at all. A
  // record that fails one of these fails the full test too, so passing it over
  // early changes no answer.
  int32_t iStoredKind() const { return kind; }
  MCastleHandle pStoredHomeCastle() const { return homeCastle; }
  int32_t iStoredMissionState() const { return missionState; }
  bool bMayBeValid() const { return gAllUnitsValid != 0 || !leader.bIsNone(); }
  int32_t iFacing() const;
  // Yes only for a facing 0..3 that differs from the current one.
  bool bSetFacing(int32_t f);

  // --- Automatic work of a delegated unit ------------------------------------------------
  int32_t iAutoWork() const;
  int32_t iSetAutoWork(int32_t w);
  bool bIsDelegated() const { return iAutoWork() >= 0; }
  bool bAutoReclaim() const { return iAutoWork() == AUTO_RECLAIM; }
  bool bAutoFloodControl() const { return iAutoWork() == AUTO_FLOOD_CONTROL; }
  bool bAutoBuildTown() const { return iAutoWork() == AUTO_BUILD_TOWN; }
  bool bAutoBuildBarrier() const { return iAutoWork() == AUTO_BUILD_BARRIER; }
  bool bAutoAbolishBarrier() const { return iAutoWork() == AUTO_ABOLISH_BARRIER; }
  bool bAutoBuildPort() const { return iAutoWork() == AUTO_BUILD_PORT; }
  bool bAutoRepair() const { return iAutoWork() == AUTO_REPAIR; }
  bool bAutoBuildCastle() const { return iAutoWork() == AUTO_BUILD_CASTLE; }
  bool bAutoBuildVillage() const { return iAutoWork() == AUTO_BUILD_VILLAGE; }
  bool bAutoBuildSmithy() const { return iAutoWork() == AUTO_BUILD_SMITHY; }
  bool bAutoBuildChurch() const { return iAutoWork() == AUTO_BUILD_CHURCH; }
  bool bAutoAllWorks() const { return iAutoWork() == AUTO_ALL_WORKS; }
  const char* sAutoWorkName() const;
  int32_t iAutoWorkTextId() const;

  // --- Mission --------------------------------------------------------------------------
  int32_t iMission() const;
  int32_t iSetMissionState(int32_t state);
  const char* sMissionName() const;
  bool bHasNoMission() const { return bIsValid() && missionState == COMMAND_NONE; }
  bool bMissionAttack() const { return bMissionIs(COMMAND_ATTACK); }
  bool bMissionFloodAttack() const { return bMissionIs(COMMAND_FLOOD_ATTACK); }
  bool bMissionSupply() const { return bMissionIs(COMMAND_SUPPLY); }
  bool bMissionReclaim() const { return bMissionIs(COMMAND_RECLAIM); }
  bool bMissionFloodControl() const { return bMissionIs(COMMAND_FLOOD_CONTROL); }
  bool bMissionBuildTown() const { return bMissionIs(COMMAND_BUILD_TOWN); }
  bool bMissionBuildBarrier() const { return bMissionIs(COMMAND_BUILD_BARRIER); }
  bool bMissionBuildPort() const { return bMissionIs(COMMAND_BUILD_PORT); }
  bool bMissionRepair() const { return bMissionIs(COMMAND_REPAIR); }
  bool bMissionBuildCastle() const { return bMissionIs(COMMAND_BUILD_CASTLE); }
  bool bMissionBuildVillage() const { return bMissionIs(COMMAND_BUILD_VILLAGE); }
  bool bMissionBuildSmithy() const { return bMissionIs(COMMAND_BUILD_SMITHY); }
  bool bMissionBuildChurch() const { return bMissionIs(COMMAND_BUILD_CHURCH); }
  bool bMissionAlliance() const { return bMissionIs(COMMAND_ALLIANCE); }
  bool bMissionMarriage() const { return bMissionIs(COMMAND_MARRIAGE); }
  bool bMissionBreakAlliance() const { return bMissionIs(COMMAND_BREAK_ALLIANCE); }
  bool bMissionThreaten() const { return bMissionIs(COMMAND_THREATEN); }
  bool bMissionTribute() const { return bMissionIs(COMMAND_TRIBUTE); }
  bool bMissionReinforce() const { return bMissionIs(COMMAND_REINFORCE); }
  bool bMissionRecommend() const { return bMissionIs(COMMAND_RECOMMEND); }
  bool bMissionPersuade() const { return bMissionIs(COMMAND_PERSUADE); }
  bool bMissionOffer() const { return bMissionIs(COMMAND_OFFER); }
  bool bMissionCourtRank() const { return bMissionIs(COMMAND_COURT_RANK); }
  bool bMissionMediate() const { return bMissionIs(COMMAND_MEDIATE); }
  bool bMissionSubjugate() const { return bMissionIs(COMMAND_SUBJUGATE); }
  bool bMissionImperialEnemy() const { return bMissionIs(COMMAND_IMPERIAL_ENEMY); }
  bool bMissionLiftEnemy() const { return bMissionIs(COMMAND_LIFT_ENEMY); }
  bool bMissionWinOver() const { return bMissionIs(COMMAND_WIN_OVER); }
  bool bGoingIntoCastle() const { return bMissionIs(COMMAND_ENTER_CASTLE); }
  bool bMissionIsWork() const { return bMissionIn(COMMAND_RECLAIM, COMMAND_BUILD_CHURCH); }
  bool bOnAgentMission() const { return bMissionIn(COMMAND_BETRAY, COMMAND_SCHEME); }
  bool bOnDiplomaticMission() const { return bMissionIn(COMMAND_ALLIANCE, COMMAND_WIN_OVER); }

  // Work in progress: the state, work left, and the unit at its work site.
  bool bWorkingFloodAttack() const;
  bool bWorkingReclaim() const { return bWorkingOnTarget(COMMAND_RECLAIM); }
  bool bWorkingFloodControl() const { return bWorkingOnTarget(COMMAND_FLOOD_CONTROL); }
  bool bWorkingBuildTown() const { return bWorkingOnTarget(COMMAND_BUILD_TOWN); }
  bool bWorkingBuildBarrier() const { return bWorkingOnTarget(COMMAND_BUILD_BARRIER); }
  bool bWorkingBuildPort() const;
  bool bRepairingHere() const;
  bool bWorkingBuildCastle() const { return bWorkingOnTarget(COMMAND_BUILD_CASTLE); }
  bool bWorkingBuildVillage() const { return bWorkingOnTarget(COMMAND_BUILD_VILLAGE); }
  bool bWorkingBuildSmithy() const { return bWorkingOnTarget(COMMAND_BUILD_SMITHY); }
  bool bWorkingBuildChurch() const { return bWorkingOnTarget(COMMAND_BUILD_CHURCH); }
  bool bIsWorking() const { return iWorkLeft() > 0; }
  // Going into the castle (the home castle for the none castle).
  bool bTargetsCastle(const MCastleHandle& castle) const;

  int32_t iWorkLeft() const;
  int32_t iSetWorkLeft(int32_t n);

  // --- Target ---------------------------------------------------------------------------
  int32_t iTargetKind() const { return bIsValid() ? targetKind : -1; }
  int32_t iSetTargetKind(int32_t k);
  bool bTargetIsHouse() const { return iTargetKind() == TARGET_HOUSE; }
  bool bTargetIsCastle() const { return iTargetKind() == TARGET_CASTLE; }
  bool bTargetIsCommander() const { return iTargetKind() == TARGET_COMMANDER; }
  bool bTargetIsUnit() const { return iTargetKind() == TARGET_UNIT; }
  bool bTargetIsPalace() const { return iTargetKind() == TARGET_PALACE; }
  bool bTargetIsCell() const { return iTargetKind() == TARGET_CELL; }
  int32_t iTargetId() const { return bIsValid() ? targetId : 0; }
  int32_t iSetTargetId(int32_t n);
  MCastleHandle pTargetCastle() const;
  MCommanderHandle pTargetCommander() const;
  MUnitHandle pTargetUnit() const;
  MPoint ptTargetCell() const;
  // Where the mission leads; the unit's own cell when nothing can be located.
  MPoint ptTargetPosition() const;
  // The target's house: a house target always; with the flag also through a target
  // castle, person or unit.
  MHouseHandle pTargetHouse(bool throughRecords) const;
  const char* sLocationName() const;
  bool bAtTarget() const;

  // --- Setting a mission ----------------------------------------------------------------
  // Stores the mission; returns the work left stored. Harbour works in progress
  // are given up first.
  int32_t iSetMission(int32_t state, int32_t targetKind, int32_t targetId, int32_t work);
  // Sends the unit into an own or ownerless castle; any other castle changes nothing.
  void vReturnToCastle(const MCastleHandle& castle);
  // Aims a spy's or ninja's plot at a person (his house, his unit or himself).
  void vSetPlotTarget(int32_t state, const MCommanderHandle& person);

  // --- The player's commands (the command front end) -----------------------------------
  // Fills the commands offered now and their button pictures (44 each at most);
  // returns the count.
  int32_t iBuildCommandMenu(uint16_t* commands, uint32_t* pictures) const;
  // Runs the command's executor with the picked targets; 0 for an index above 43.
  // The flag is not passed on.
  int32_t iExecuteCommand(uint16_t command, bool flag, const MCommanderHandle& person,
                          const MCastleHandle& castle);
  // The command input until a command was carried out (yes) or it was cancelled (no).
  bool vCommandLoop(bool afterMove);
  // Walks the player's unit to the cell; yes when the move stands, no when undone.
  bool vPlayerMoveTo(MPoint cell);

  // --- Mission validity and arrival --------------------------------------------------
  // Tests the mission against its target before the unit moves and cancels it when
  // it no longer holds; yes while it holds (and for a record not in use).
  bool bCheckMission();
  // The tests of single states; each answers yes for a record not in use.
  bool bMissionStillValidAttack() const;
  bool bMissionStillValidFloodAttack() const;
  bool bMissionStillValidOccupy() const;
  bool bMissionStillValidSupply() const;
  bool bMissionStillValidReclaim() const;
  bool bMissionStillValidFloodControl() const;
  bool bMissionStillValidBuildTown() const;
  bool bMissionStillValidBuildBarrier() const;
  bool bMissionStillValidAbolishBarrier() const;
  bool bMissionStillValidBuildPort() const;
  bool bMissionStillValidRepair() const;
  bool bMissionStillValidBuildCastle() const;
  bool bMissionStillValidDemolish() const;
  bool bMissionStillValidBuildVillage() const;
  bool bMissionStillValidBuildSmithy() const;
  bool bMissionStillValidBuildChurch() const;
  bool bMissionStillValidAgent() const;
  bool bMissionStillValidAssassinate() const;
  bool bMissionStillValidMarriage() const;
  bool bMissionStillValidTribute() const;
  bool bMissionStillValidRecommend() const;
  bool bMissionStillValidMediate() const;
  bool bMissionStillValidSubjugate() const;
  bool bMissionStillValidImperialEnemy() const;
  bool bMissionStillValidLiftEnemy() const;
  bool bMissionStillValidEnterCastle() const;
  bool bReinforceTargetValid() const;
  // A mission aimed at the person or at the unit he leads is cancelled; yes when it was.
  bool bForgetCommander(const MCommanderHandle& person);
  // After the move: the handler of the mission, told whether the unit stands on or
  // next to its target; a finished move (state 44) ends here.
  int32_t iOnArrival();

  // --- The monthly turn -------------------------------------------------------------
  // The unit's act in its house's turn: work, mission check, contact, walk, arrival.
  void vTakeTurn();
  // The monthly step of a unit led by an independent, an Ikko monk or a peasant
  // leader, after the cycle of house turns.
  void vTakeRebelTurn();
  // Contact with what stands next to the unit: a siege (only before moving) or a
  // field battle or overrun; 1 when one took place.
  int32_t iAttackOnContact(bool after);
  void vTransportIdleStep();
  bool bNeedsSupplies() const;
  void vReturnForSupplies();
  void vOccupyEmptyFrontCastle();
  MCastleHandle pNearestOwnCastle() const;
  MUnitHandle pChooseArmyToSupply() const;
  MCastleHandle pChooseCastleToSupply() const;
  MPoint ptRebelStep() const;
  MPoint ptUprisingStep() const;
  void vRebelRecruit();

  // --- The walk ----------------------------------------------------------------------
  // One month's walk toward the cell; 1 when the unit, still in use, ends on it.
  int32_t iMoveAlongPath(const MPoint& destination);
  // The same, straight after the unit's own reach search noted in `reach` (see
  // units/reach_reuse.h), whose marks it uses when the layer still holds them.
  int32_t iMoveAlongPath(const MPoint& destination, const MReachNote& reach);
  // The cell an attacker walks to this month (behind its enemy when it can). When
  // `reach` is given, the reach search this ran is noted there for the walk.
  MPoint ptChooseDestination(const MPoint& destination, MReachNote* reach = nullptr);
  MUnitHandle pChooseEnemyUnit();
  bool bRetargetSupplyRun();
  MPoint ptApproachCell(const MPoint& destination, bool waterAllowed) const;
  // A destination beyond the month's reach: the reachable cell from which the way
  // to it is cheapest (else a free neighbour at random). False when there is none.
  bool bHeadBeyondReach(const MList& reachable, MPoint& destination);
  // The same from the marks of a search from the destination already made.
  bool bFindReachableNear(const MList& reachable, MPoint& destination) const;
  // Its two halves: the cheapest marked cell, and a free neighbour at random.
  bool bPickCheapestReached(const MList& reachable, MPoint& destination) const;
  bool bStepAside(MPoint& destination) const;
  bool bStepToward(const MPoint& goal, int32_t& budget);
  int32_t iStepDirection(MPoint& cell, const MPoint& goal) const;
  bool bMayStayOnCell() const;
  void vTrampleFeature();

  // --- Barriers ----------------------------------------------------------------------
  // Yes when the barrier under the unit stops it (AT_BARRIER is then set).
  bool bBarrierStops();
  // 0xFFFF let pass, 0 sent back, 1 the leader changed sides.
  int32_t iBarrierInspection();

  // --- The computer's choice of work cells ---------------------------------------------
  void vChooseAutoWorkTarget();
  void vChooseAllWorksTarget(MList& cells);
  bool iChooseReclaimCell(MList& cells, int32_t& budget);
  bool iChooseFloodControlCell(MList& cells, int32_t& budget);
  bool iChooseTownCell(MList& cells, int32_t& budget);
  bool iChooseBarrierCell(MList& cells, int32_t& budget);
  bool iChoosePortCell(MList& cells, int32_t& budget);
  bool iChooseCastleSite(MList& cells, int32_t& budget);
  bool iChooseVillageCell(MList& cells, int32_t& budget);
  bool iChooseSmithyCell(MList& cells, int32_t& budget);
  bool iChooseRepairStep(MList& cells);

  // --- Endings -----------------------------------------------------------------------
  // Goods and troops go into the castle (the none castle: the main castle on the
  // unit's cell, taken for the house when ownerless) and the leader joins it.
  bool bEnterCastle(const MCastleHandle& castle);
  bool bEnterCastleAndRefresh(const MCastleHandle& castle);
  // Takes the unit off the map and frees the record; without leaderHandled the
  // leader goes to his castle, onto the map as a ronin, or dies.
  void vRemove(bool leaderHandled);
  bool vBecomeRonin();
  // Troops half back to the home castle, the unit a mover heading there.
  bool vSendHome();
  bool bForgetHouse(const MHouseHandle& house);
  bool bFindMissionTarget(const MCastleHandle& castle);
  bool bForgetUnit(const MUnitHandle& unit);
  // This unit is going: every mission aimed at it or at its leader is cancelled.
  void vNotifyUnitRemoved();
  // After a field battle: an empty first section takes the first manned one's place.
  bool bCompactSections();

  // --- Flags ----------------------------------------------------------------------------
  bool bChoosesOwnDestination() const { return bFlag(UNIT_FLAG_OWN_DESTINATION); }
  bool bSetOwnDestination() { return bChangeFlag(UNIT_FLAG_OWN_DESTINATION, true); }
  bool bClearOwnDestination() { return bChangeFlag(UNIT_FLAG_OWN_DESTINATION, false); }
  bool bIsPlacing() const { return bFlag(UNIT_FLAG_PLACING); }
  bool bSetPlacing() { return bChangeFlag(UNIT_FLAG_PLACING, true); }
  bool bClearPlacing() { return bChangeFlag(UNIT_FLAG_PLACING, false); }
  bool bStoppedAtBarrier() const { return bFlag(UNIT_FLAG_AT_BARRIER); }
  bool bSetStoppedAtBarrier() { return bChangeFlag(UNIT_FLAG_AT_BARRIER, true); }
  bool bClearStoppedAtBarrier() { return bChangeFlag(UNIT_FLAG_AT_BARRIER, false); }
  bool bMovedThisMonth() const { return bFlag(UNIT_FLAG_MOVED); }
  bool bSetMovedThisMonth() { return bChangeFlag(UNIT_FLAG_MOVED, true); }
  bool bClearMovedThisMonth() { return bChangeFlag(UNIT_FLAG_MOVED, false); }
  bool bHasCannon() const { return bFlag(UNIT_FLAG_CANNON); }
  bool bSetCannon() { return bChangeFlag(UNIT_FLAG_CANNON, true); }
  bool bClearCannon() { return bChangeFlag(UNIT_FLAG_CANNON, false); }
  bool bHasIronclad() const { return bFlag(UNIT_FLAG_IRONCLAD); }
  bool bSetIronclad() { return bChangeFlag(UNIT_FLAG_IRONCLAD, true); }
  bool bClearIronclad() { return bChangeFlag(UNIT_FLAG_IRONCLAD, false); }
  bool bCommandInProgress() const { return bFlag(UNIT_FLAG_COMMAND_RUNNING); }
  bool bSetCommandInProgress() { return bChangeFlag(UNIT_FLAG_COMMAND_RUNNING, true); }
  bool bClearCommandInProgress() { return bChangeFlag(UNIT_FLAG_COMMAND_RUNNING, false); }
  bool bCannotAct() const { return bFlag(UNIT_FLAG_CANNOT_ACT); }
  bool bSetCannotAct() { return bChangeFlag(UNIT_FLAG_CANNOT_ACT, true); }
  bool bClearCannotAct() { return bChangeFlag(UNIT_FLAG_CANNOT_ACT, false); }
  bool bOnDiplomaticApproach() const { return bFlag(UNIT_FLAG_DIPLOMATIC_APPROACH); }
  bool bSetDiplomaticApproach() { return bChangeFlag(UNIT_FLAG_DIPLOMATIC_APPROACH, true); }
  bool bClearDiplomaticApproach() { return bChangeFlag(UNIT_FLAG_DIPLOMATIC_APPROACH, false); }
  bool bIsWithdrawing() const { return bFlag(UNIT_FLAG_WITHDRAWING); }
  bool bSetWithdrawing() { return bChangeFlag(UNIT_FLAG_WITHDRAWING, true); }
  bool bClearWithdrawing() { return bChangeFlag(UNIT_FLAG_WITHDRAWING, false); }
  bool bHasFlag0002() const { return bFlag(UNIT_FLAG_SPARE_2); }
  bool bSetFlag0002() { return bChangeFlag(UNIT_FLAG_SPARE_2, true); }
  bool bClearFlag0002() { return bChangeFlag(UNIT_FLAG_SPARE_2, false); }
  bool bHasFlag0001() const { return bFlag(UNIT_FLAG_SPARE_1); }
  bool bSetFlag0001() { return bChangeFlag(UNIT_FLAG_SPARE_1, true); }
  bool bClearFlag0001() { return bChangeFlag(UNIT_FLAG_SPARE_1, false); }
  int32_t iFlags() const { return bIsValid() ? flags : 0; }

  // --- Troop sections (i 0..4; other i are refused) ----------------------------------
  int32_t iSectionTroopType(int32_t i) const;
  int32_t iSetSectionTroopType(int32_t i, int32_t type);
  int32_t iSectionCell(int32_t i) const;
  int32_t iSetSectionCell(int32_t i, int32_t cell);
  int32_t iSectionSoldiers(int32_t i) const;
  int32_t iSetSectionSoldiers(int32_t i, int32_t n);
  int32_t iAddSectionSoldiers(int32_t i, int32_t n);
  int32_t iTakeSectionSoldiers(int32_t i, int32_t n);
  int32_t iSectionFlags(int32_t i) const;
  bool bSectionSpent(int32_t i) const { return bSectionFlag(i, SECTION_BROKEN); }
  bool bSetSectionSpent(int32_t i) { return bChangeSectionFlag(i, SECTION_BROKEN, true); }
  bool bClearSectionSpent(int32_t i) { return bChangeSectionFlag(i, SECTION_BROKEN, false); }
  bool bSectionIronclad(int32_t i) const { return bSectionFlag(i, SECTION_IRONCLAD); }
  bool bSetSectionIronclad(int32_t i) { return bChangeSectionFlag(i, SECTION_IRONCLAD, true); }
  bool bClearSectionIronclad(int32_t i) { return bChangeSectionFlag(i, SECTION_IRONCLAD, false); }
  // Clears IRONCLAD on all five sections; returns the flag's new state.
  bool bClearIroncladSections();
  int32_t iIroncladSections() const;
  const char* sSectionTroopName(int32_t i) const;
  bool bSectionManned(int32_t i) const { return iSectionSoldiers(i) > 0; }
  // The ships a navy section needs: one per 50 soldiers begun.
  int32_t iSectionShips(int32_t i) const;
  int32_t iShips() const;

  // --- Sums ------------------------------------------------------------------------------
  // Soldiers of the sections whose troop type t has bit (1 << t) in the mask.
  int32_t iSoldiersOfTypes(int32_t mask) const;
  int32_t iCavalry() const { return iSoldiersOfTypes(1 << TROOP_CAVALRY); }
  int32_t iGunners() const { return iSoldiersOfTypes(1 << TROOP_GUNS); }
  int32_t iMountedGunners() const { return iSoldiersOfTypes(1 << TROOP_MOUNTED_GUNS); }
  int32_t iMonthlyProvisionNeed() const;
  int32_t iActiveSections() const;
  // Broken sections may leave the unit unable to act; returns the flag afterwards.
  bool bUpdateCannotAct();
  int32_t iMoveBudget() const;

  // --- Creation --------------------------------------------------------------------------
  bool bCreate(const MCommanderHandle& leader, int32_t kind, const MPoint& cell, int32_t facing);
  bool bCreateArmy(const MCommanderHandle& leader, const MPoint& cell, int32_t facing, const MArmyFormation& formation);
  bool bCreateTransport(const MCommanderHandle& leader, const MPoint& cell, int32_t facing,
                        const MArmyFormation& formation);
  bool bCreateSpy(const MCommanderHandle& leader, const MPoint& cell, int32_t facing, int32_t money, int32_t targetKind,
                  int32_t targetId);
  bool bCreateNinja(const MCommanderHandle& leader, const MPoint& cell, int32_t facing, int32_t money,
                    int32_t targetKind, int32_t targetId);
  bool bCreateEnvoy(const MCommanderHandle& leader, const MPoint& cell, int32_t facing, int32_t money,
                    int32_t targetKind, const MHouseHandle& targetHouse);
  bool bCreateFarming(const MCommanderHandle& leader, const MPoint& cell, int32_t facing, int32_t work,
                      const MPoint& workCell);
  bool bCreateCommerce(const MCommanderHandle& leader, const MPoint& cell, int32_t facing, int32_t work,
                       const MPoint& workCell);
  bool bCreateBuilding(const MCommanderHandle& leader, const MPoint& cell, int32_t facing, int32_t work,
                       const MPoint& workCell);
  bool bCreateMover(const MCommanderHandle& leader, const MPoint& cell, int32_t facing, const MCastleHandle& castle);
  bool bCreateRonin(const MCommanderHandle& leader, const MPoint& cell);
  // The army of an independent rising; the leader's own unit is taken over.
  bool bPlaceArmyRandom(const MCommanderHandle& leader, const MPoint& cell, int32_t soldiers);
  // The armies of religious and famine risings.
  bool bCreateRaidArmy(const MCommanderHandle& leader, const MPoint& cell, int32_t facing, int32_t soldiers);
  bool bCreateRaidArmyEven(const MCommanderHandle& leader, const MPoint& cell, int32_t facing, int32_t soldiers);

  // --- Relations (a none house, castle or unit, or one not in use, gives no) --------
  bool bOfHouse(const MHouseHandle& house) const;
  bool bOwnCastle(const MCastleHandle& castle) const;
  bool bSameHouseUnit(const MUnitHandle& other) const;
  bool bAlliedWithHouse(const MHouseHandle& house) const;
  bool bAlliedWithCastle(const MCastleHandle& castle) const;
  bool bFriendOfHouse(const MHouseHandle& house) const;
  bool bFriendCastle(const MCastleHandle& castle) const;
  bool bEnemyOfHouse(const MHouseHandle& house) const;
  bool bEnemyCastle(const MCastleHandle& castle) const;
  bool bNotEnemyUnit(const MUnitHandle& other) const;
  bool bEnemyUnit(const MUnitHandle& other) const;
  bool bFriendUnit(const MUnitHandle& other) const;
  bool bCellOfOwnHouse(const MPoint& cell) const;
  // Armies and navies of the house on the four cells next to the unit.
  int32_t iAdjacentArmiesOfHouse(const MHouseHandle& house) const;

  // --- The month: upkeep and work --------------------------------------------------
  void vMonthlyUpkeep();
  void vArmyUpkeep();
  void vTransportUpkeep();
  void vFarmingWork();
  void vCommerceWork();
  void vBuildingWork();
  void vRepairWork();
  void vRoninWander();
  void vAgricultureExperience();
  void vCommerceExperience();
  void vBuildingExperience();
  // The yearly and seasonal steps of a unit: nothing changes.
  void vNoop1() const;
  void vNoop2() const;

  // --- Work arithmetic --------------------------------------------------------------
  // Total work points of the work at the cell; -1 for a state that is not a priced work.
  int32_t iWorkCostAt(int32_t state, const MPoint& cell) const;
  // This month's work points of the own mission or of a work state; -1 without a rate.
  int32_t iMonthlyWorkRate(bool halve) const;
  int32_t iWorkRateFor(int32_t state, bool halve) const;
  // Months the work takes at the unit's cell (state -1: the own mission); -1 for work
  // below 1, 0 for the open-ended repair or a rate of 0.
  int32_t iWorkMonths(int32_t work, int32_t state) const;
  int32_t iMonthsToFinish() const;

  // --- Cell tests of the works that the missions repeat on arrival (mode 1 also
  // tests the home castle's gold) ---------------------------------------------------
  bool bCanReclaimAt(const MPoint& cell, int32_t mode) const;
  bool bCanTameRiverAt(const MPoint& cell, int32_t mode) const;
  bool bCanBuildTownAt(const MPoint& cell, int32_t mode) const;

  // --- List columns (0..38) --------------------------------------------------------
  const char* sColumnText(int32_t column, char* buffer, int32_t length) const;
  // Sort value of a list key.
  int32_t iSortKey(int32_t key) const;
  // The 82-byte save record.
  void vSaveRecord(uint8_t* record) const;
  void vLoadRecord(const uint8_t* record, bool newGame);

 private:
  struct MTroopSection {
    int16_t troopType = 0;
    int16_t formationCell = 0;
    int16_t soldiers = 0;
    uint16_t flags = 0;
  };

  // Every change of the stored position goes through here, so that the cell
  // index stays current.
  void vPlaceAt(const MPoint& cell);
  bool bKindIn(int32_t first, int32_t last) const { return bIsValid() && kind >= first && kind <= last; }
  bool bMissionIs(int32_t state) const { return bIsValid() && missionState == state; }
  bool bMissionIn(int32_t first, int32_t last) const {
    return bIsValid() && missionState >= first && missionState <= last;
  }
  bool bWorkingOnTarget(int32_t state) const;
  bool bFlag(uint16_t mask) const { return bIsValid() && (flags & mask) != 0; }
  bool bChangeFlag(uint16_t mask, bool on);
  bool bSectionIndexOk(int32_t i) const { return bIsValid() && i >= 0 && i < kSectionCount; }
  bool bSectionFlag(int32_t i, uint16_t mask) const;
  bool bChangeSectionFlag(int32_t i, uint16_t mask, bool on);
  // Harbour works in progress stop when the unit's mission changes.
  void vGiveUpPortWorks();
  void vClearMission();
  // Common end of the creations that take a mission and a castle or unit target.
  void vTakeFormationMission(const MArmyFormation& formation);
  void vTakeFormationGoods(const MArmyFormation& formation);
  bool bCreateAgent(const MCommanderHandle& leader, int32_t kind, const MPoint& cell, int32_t facing, int32_t money,
                    int32_t targetKind, int32_t targetId);
  bool bCreateWorkParty(const MCommanderHandle& leader, int32_t kind, const MPoint& cell, int32_t facing, int32_t work,
                        const MPoint& workCell, int32_t firstWork, int32_t lastWork);
  // One month of a work party: the points, the leader's experience, the finish.
  void vWorkMonth(int32_t workKind);
  // The finished work changes the map; false when a river code leaves nothing to do.
  bool bCompleteWork();
  void vGainWorkExperience(int32_t workKind);
  void vStarve(int32_t need);
  void vRecoverSections();
  // The leader speaks message n when the house is a player's, the map following him.
  void vLeaderSays(uint16_t n) const;
  // Undoes a creation that cannot go on.
  void vUndoCreation();
  // A religious rising gives section 0 an extra share and brings provisions.
  void vLoadRising(int32_t soldiers, int32_t troopType, bool religious);
  // Locates a target person or unit for this unit; the unit's own cell when it
  // may not see where an agent stands.
  MPoint ptLocate(const MUnitHandle& unit, const MPoint& otherwise) const;

  MCastleHandle homeCastle;
  int32_t kind = 0;
  MCommanderHandle leader;
  int32_t goods[kGoodsCount] = {};
  int32_t goodsCap[kGoodsCount] = {};
  MPoint position;
  int32_t autoWork = 0;
  int32_t missionState = 0;
  int32_t targetKind = 0;
  int32_t workLeft = 0;
  // The cap of the work points is a constant of the record.
  int32_t workCap = kWorkCap;
  uint16_t targetId = 0;
  MUnitHandle nextInCastle;
  int32_t facing = 0;
  MTroopSection sections[kSectionCount];
  int32_t number = 0;
  int32_t numberCap = 0;
  uint16_t flags = 0;
};

extern MUnit gUnits[744];

// Puts every unit record (and the none unit, the all-valid switch and the installed
// information box) back to its start-up state.
void vResetUnitsForTest();
