// The house evaluation: the computer's stock-taking of one house at the start of
// its turn. For every castle of the house it counts whose soldiers stand around
// it, which units and commanders it has, what land around it can still be
// developed and what it lacks; the castle decisions of the turn read it and a few
// update it as they spend strength. It is a snapshot: nothing of it is saved.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/geometry.h"
#include "world/handle_list.h"
#include "world/handles.h"
#include "people/castle_list.h"
#include "world/kept_answer_checks.h"

class MCommanderList;
class MList;
class MUnitList;
struct MArmyFormation;

// The seven transfer needs between a house's castles, each a pair of castle numbers
// (needy, giving), 0 for none: soldiers, gold, food, commanders, agriculture,
// commerce, building.
enum ETransferNeed : int32_t {
  TRANSFER_SOLDIERS = 0,
  TRANSFER_GOLD = 1,
  TRANSFER_FOOD = 2,
  TRANSFER_COMMANDERS = 3,
  TRANSFER_AGRICULTURE = 4,
  TRANSFER_COMMERCE = 5,
  TRANSFER_BUILDING = 6,
};
constexpr int32_t kTransferNeeds = 7;
struct MTransferNeeds {
  int32_t needy[kTransferNeeds] = {};
  int32_t giving[kTransferNeeds] = {};
};

// The need flags of a castle's record.
enum ECastleNeed : uint16_t {
  NEED_COMMANDERS = 0x0001,
  NEED_SPARE_COMMANDER = 0x0002,
  NEED_OUTNUMBERED = 0x0004,
  NEED_POOR = 0x0008,
  NEED_FOOD_RUNS_OUT = 0x0010,
  NEED_COMMERCE = 0x0020,
  NEED_NO_TOWN_SITE = 0x0040,
  NEED_BUILDING = 0x0080,
  NEED_FARMING = 0x0100,
  NEED_NO_RECLAIM_SITE = 0x0200,
  NEED_NO_FLOOD_SITE = 0x0400,
  NEED_HAS_FRONT = 0x0800,
  NEED_HAS_VILLAGE = 0x1000,
  NEED_HAS_SMITHY = 0x2000,
};

constexpr int32_t kEvaluatedKinds = 10;
constexpr int32_t kEvaluatedRanks = 6;
constexpr int32_t kEvaluatedSkills = 3;

struct MCastleEvaluation {
  int32_t strength[kHouseCount] = {};
  int32_t friendlyTotal = 0;
  int32_t hostileTotal = 0;
  int32_t transportMoney = 0;
  int32_t transportProvisions = 0;
  int32_t goldMargin = 0;
  int32_t foodMargin = 0;
  uint16_t unitKindCount[kEvaluatedKinds] = {};
  uint16_t rankCount[kEvaluatedRanks] = {};
  uint16_t skillCount[kEvaluatedSkills] = {};
  uint16_t townSites = 0;
  uint16_t reclaimSites = 0;
  uint16_t drySites = 0;
  uint16_t floodSites = 0;
  uint16_t flags = 0;
  uint16_t castleId = 0;

  void vAddCastleSoldiers(const MCastleHandle& castle, const MHouseHandle& house);
  void vAddUnitStrength(const MUnitHandle& unit, const MHouseHandle& house, bool friendly);
  // His rank, and his agriculture, commerce and building skills unless he is daimyo.
  void vCountCommander(const MCommanderHandle& commander);
  int32_t iSubRankCount(int32_t rank, int32_t n);
  // Sum over the ranks of the count × the rank's troop limit.
  int32_t iWeightedRankSum() const;
  void vSetCommanderFlags(const MHouseHandle& house);
  void vRemoveHostile(int32_t index);
  int32_t iAddOwnerStrength(int32_t n);
  int32_t iAddKindCount(int32_t kind, int32_t n);
  void vSetLinkFlags(const MCastleHandle& castle);
  void vSetEconomyFlags(const MCastleHandle& castle);

  // The house whose strength the owner's entries are; set while assessing.
  int32_t ownerIndex = -1;
};

class MHouseEvaluation {
 public:
  MHouseEvaluation();
  ~MHouseEvaluation();
  MHouseEvaluation(const MHouseEvaluation&) = delete;
  MHouseEvaluation& operator=(const MHouseEvaluation&) = delete;

  // Builds the evaluation for the house: 1, or 0 (no records) when the house is not
  // in use, holds no castle or a castle cannot be assessed.
  int32_t iBuild(const MHouseHandle& house);
  // Frees the records at the end of the house's turn.
  void vFree();

  // --- Queries by castle: 0 for a castle without a record ---------------------------
  int32_t iNetThreat(const MCastleHandle& castle, const MCastleHandle& otherCastle) const;
  int32_t iCountKind(const MCastleHandle& castle, int32_t kind) const;
  int32_t iCommanderCount(const MCastleHandle& castle) const;
  int32_t iCastleFlags(const MCastleHandle& castle, int32_t mask) const;
  bool bFoodMarginOk(const MCastleHandle& castle) const;
  bool bGoldMarginOk(const MCastleHandle& castle) const;
  int32_t iAddKindCount(const MCastleHandle& castle, int32_t kind, int32_t n);
  int32_t iKindCountTotal(const MCastleHandle& castle) const;
  int32_t iSkillCount(const MCastleHandle& castle, int32_t k) const;
  MCastleEvaluation* pFindCastleRecord(const MCastleHandle& castle) const;
  MCastleEvaluation* pFindRecordById(int32_t id) const;
  int32_t iAddHouseStrength(int32_t index, int32_t n);
  int32_t iAddHouseCounter(int32_t index, int32_t n);

  MHouseHandle pHouse() const { return house; }
  int32_t iRecordCount() const { return count; }
  const MCastleList& rCastles() const { return castles; }
  int32_t iHouseStrength(int32_t index) const;
  int32_t iEnvoysUnderWay(int32_t index) const;

  // --- The computer's house-level decisions on this evaluation -----------------------
  // Envoys with gifts to strong neighbours, then transfers between the castles.
  void vDiplomacyTurn();
  void vSendEnvoys();
  MHouseHandle pChooseEnvoyTarget() const;
  // The first commander with the skill (0..5) in a castle with at least that much
  // gold and two commanders; else the last other one seen.
  MCommanderHandle pChooseEnvoy(int32_t skill, int32_t minimumGold) const;
  // Fills the needs; returns how many entries it set.
  int32_t iRankCastles(MTransferNeeds& needs) const;
  void vTransferBetweenCastles(const MTransferNeeds& needs);
  // The leader and the order of one transfer from the giving to the needy castle;
  // the none person when nothing goes. `mover` tells that only the leader goes.
  MCommanderHandle pPrepareTransfer(const MTransferNeeds& needs, const MCastleHandle& giving,
                                    const MCastleHandle& needy, bool startCellFree, MArmyFormation& order,
                                    bool& mover);
  void vRedistribute();
  // Idle armies of the castle go to its free branch castles, or into the castle.
  void vGarrisonBranchCastles(const MCastleHandle& castle, MUnitList& units, MCommanderList& commanders);
  // The domestic works of the castle, paid from its spendable gold.
  void vCastleWorks(const MCastleHandle& castle, MUnitList& units, MCommanderList& commanders);
  void vFarmingWorks(const MCastleHandle& castle, MUnitList& units, MCommanderList& commanders, MList& cells,
                     int32_t& budget, bool floodFirst);
  void vCommerceWorks(const MCastleHandle& castle, MUnitList& units, MCommanderList& commanders, MList& cells,
                      int32_t& budget);
  void vBuildingWorks(const MCastleHandle& castle, MUnitList& units, MCommanderList& commanders, MList& cells,
                      int32_t& budget);
  bool bSendFloodControlFirst(const MCastleHandle& castle, const MUnitHandle& unit, int32_t& budget);

 private:
  void vAttributeUnits();
  bool bAssessCastleArea(MCastleEvaluation& record, const MCastleHandle& castle);
  void vAssessCommanders(MCastleEvaluation& record, const MCastleHandle& castle);
  void vScanCastleArea(MCastleEvaluation& record, const MCastleHandle& castle);

  MHouseHandle house;
  MCastleList castles;
  int32_t count = 0;
  std::unique_ptr<MCastleEvaluation[]> records;
  int32_t houseStrength[kHouseCount] = {};
  uint16_t envoysUnderWay[kHouseCount] = {};
  // The main-castle cells near the castle being assessed, kept to spare a list.
  std::vector<MPoint> castleCellsNear;
};

extern MHouseEvaluation gHouseEvaluation;

// The scan of a castle's area for sites (towns, reclaiming, dry fields, floods)
// and works (smithy, village) is kept per castle number: the house turns ask it of
// every castle of every house each month, of a map that changes a few cells a
// month. While on, every kept scan is walked again at its use and a difference
// stops the program, so that a stale scan fails a test instead of quietly changing
// the game.
extern int32_t gCheckAreaScans;
// Frees the evaluation, forgets the kept scans and puts their switch back, for
// tests.
void vResetHouseEvaluationForTest();

// The exit-time clean-up of the global evaluation.
void vExitHouseEvaluation();

// A unit's counted soldiers: every troop of an army or navy, a transport's
// soldiers, 0 for anything else.
int32_t iCountedSoldiers(const MUnitHandle& unit);
