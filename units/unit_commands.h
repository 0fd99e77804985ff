// The unit command table: one row per command, indexed as EUnitCommand, with the
// picture of its button and the three routines that serve it (the availability
// test, the executor and the handler run when a unit on that mission arrives).
// The command menu, the command input window, the arrival dispatch and the
// delegation checks reach the routines only through these tables.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"
#include "units/unit_types.h"

class MUnit;

// The modes of the three routines: the player's command input (and the menu), or a
// unit carrying out its mission where it arrived.
enum ECommandMode : int32_t {
  COMMAND_MODE_INPUT = 0,
  COMMAND_MODE_ARRIVAL = 1,
};

// An availability test reads the world and changes nothing. With neither target it
// answers whether anything around the unit could take the command; with a target,
// whether the command may be used on it.
using MCommandTest = bool (*)(const MUnit& unit, int32_t mode, const MCommanderHandle& person,
                              const MCastleHandle& castle);
// Nonzero when the command was carried out or its window closed with a result.
using MCommandExecutor = int32_t (*)(MUnit& unit, int32_t mode, const MCommanderHandle& person,
                                     const MCastleHandle& castle);
// Run when a unit on that mission reaches its target (the flag) or is on its way.
using MCommandArrivalHandler = int32_t (*)(MUnit& unit, bool arrived);

// The picture drawn on each row's button (row 44, the plain move, included).
extern const int32_t gUnitCommandIds[kUnitCommandCount + 1];
// The availability tests; the command input window applies the same ones to a
// picked target.
extern const MCommandTest gCommandTests[kUnitCommandCount];
// The executors and arrival handlers; an empty slot (nullptr) is a command with
// nothing to carry out there (landing and embarking; the commands without a mission).
extern const MCommandExecutor gCommandExecutors[kUnitCommandCount];
extern const MCommandArrivalHandler gCommandArrivalHandlers[kUnitCommandCount];

// The rows the command menu tests for a unit kind, in menu order: kinds 6 to 10 the
// rows 16 to 43, every other kind 0 to 15 and then 38 to 43. Returns the count.
int32_t iCommandMenuRows(int32_t kind, int32_t rows[kUnitCommandCount]);
// The commands offered to the unit now (its menu rows whose test passes in input
// mode with no target). Returns the count.
int32_t iOfferedCommands(const MUnit& unit, int32_t rows[kUnitCommandCount]);

// --- The availability tests, in command order ---------------------------------------------
bool bCanAttack(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanFloodAttack(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanOccupy(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanSupply(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanReclaim(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanFloodControl(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanBuildTown(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanBuildBarrier(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanAbolishBarrier(const MUnit& unit, int32_t mode, const MCommanderHandle& person,
                        const MCastleHandle& castle);
bool bCanBuildPort(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanRepair(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanBuildCastle(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanDemolish(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanBuildVillage(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanBuildSmithy(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanBuildChurch(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanBetray(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanRebel(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanRumour(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanIncite(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanAssassinate(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanDisrupt(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanScheme(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanAlliance(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanMarriage(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanBreakAlliance(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanThreaten(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanTribute(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanReinforce(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanRecommend(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanPersuade(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanOffer(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanCourtRank(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanMediate(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanSubjugate(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanImperialEnemy(const MUnit& unit, int32_t mode, const MCommanderHandle& person,
                       const MCastleHandle& castle);
bool bCanLiftEnemy(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanWinOver(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanLand(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanEmbark(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanDelegate(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanDetails(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanCancel(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
bool bCanEnd(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);

// --- Cell tests and costs shared with the executors and the automatic works ---------------
// The gold a command costs its home castle: the tests look at it on arrival, the
// executors take it (half on arrival).
constexpr int32_t kFloodAttackGold = 1000;
constexpr int32_t kFloodControlGold = 400;
constexpr int32_t kBarrierGold = 50;
constexpr int32_t kPortGold = 1500;
constexpr int32_t kRepairGoldPerScale = 10;
constexpr int32_t kBranchCastleGold = 1000;
constexpr int32_t kVillageGold = 400;
constexpr int32_t kSmithyGold = 400;
// The feature the cell becomes by reclaiming (0 field, 1..3 paddy level), -1 when it
// cannot be reclaimed; the cost in gold goes to cost (0 with -1).
int32_t iReclaimCost(const MPoint& cell, int32_t& cost);
// The town feature the cell becomes (4..6), or -1; the cost in gold goes to cost.
int32_t iBuildTownCost(const MPoint& cell, int32_t& cost);
// The diplomatic condition on the target house of commands 23 to 29, from the unit.
using MEnvoyFilter = bool (*)(const MUnit& unit, const MHouseHandle& house);
bool bCanSendEnvoy(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle,
                   MEnvoyFilter filter);

// --- The executors, in command order -----------------------------------------------------
int32_t iDoAttack(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoFloodAttack(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoOccupy(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoSupply(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoReclaim(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoFloodControl(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoBuildTown(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoBuildBarrier(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoAbolishBarrier(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoBuildPort(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoRepair(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoBuildCastle(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoDemolish(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoBuildVillage(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoBuildSmithy(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoBuildChurch(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoBetray(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoRebel(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoRumour(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoIncite(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoAssassinate(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoDisrupt(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoScheme(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoAlliance(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoMarriage(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoBreakAlliance(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoThreaten(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoTribute(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoReinforce(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoRecommend(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoPersuade(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoOffer(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoCourtRank(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoMediate(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoSubjugate(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoImperialEnemy(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoLiftEnemy(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoWinOver(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoDelegate(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoDetails(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoCancel(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
int32_t iDoEnd(MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle);
// The diplomatic builder of an envoy row (23 to 37) with the unit's leader as envoy
// toward the person; 0 for any other row. The envoy executors and the envoys'
// missions on arrival call it.
int32_t iSendEnvoy(int32_t row, MUnit& unit, int32_t mode, const MCommanderHandle& person);

// The flood damage: n armies of the attacking house (the acting one among them) with
// the intelligence sum of their leaders, against the castle's scale and defence.
int32_t iFloodDamage(int32_t intelligenceSum, int32_t armies, int32_t scale, int32_t defence);

// --- The plots (agent's unit, target, mode) ----------------------------------------------
using MPlotRoutine = int32_t (*)(MUnit& unit, const MCommanderHandle& target, int32_t mode);
int32_t iPlotBetrayal(MUnit& unit, const MCommanderHandle& target, int32_t mode);
int32_t iPlotBetrayalByUnit(MUnit& unit, const MCommanderHandle& target, int32_t mode);
int32_t iPlotRebellion(MUnit& unit, const MCommanderHandle& target, int32_t mode);
int32_t iPlotRumour(MUnit& unit, const MCommanderHandle& target, int32_t mode);
int32_t iPlotIncitement(MUnit& unit, const MCommanderHandle& daimyo, int32_t mode, const MHouseHandle& victim);
int32_t iPlotAssassination(MUnit& unit, const MCommanderHandle& target, int32_t mode);
int32_t iPlotDisruption(MUnit& unit, const MCommanderHandle& target, int32_t mode);
int32_t iPlotScheme(MUnit& unit, const MCastleHandle& castle, int32_t mode);
// After a failed plot: yes when the agent got away (unnoticed or sent home).
bool bAgentEscapes(const MCommanderHandle& agent, const MCommanderHandle& target, int32_t mode);
MHouseHandle pChooseInciteVictim(MUnit& unit, const MCommanderHandle& daimyo, int32_t mode);
// The plot against the person, or against one of the castle's persons the player picks
// (the daimyo among them with the flag).
int32_t iRunPlot(MUnit& unit, const MCommanderHandle& person, const MCastleHandle& castle, int32_t mode,
                 bool withDaimyo, MPlotRoutine plot);

// --- The missions on arrival ----------------------------------------------------------------
int32_t iMissionFloodAttack(MUnit& unit, bool arrived);
int32_t iMissionOccupy(MUnit& unit, bool arrived);
int32_t iMissionSupply(MUnit& unit, bool arrived);
int32_t iMissionReclaim(MUnit& unit, bool arrived);
int32_t iMissionFloodControl(MUnit& unit, bool arrived);
int32_t iMissionBuildTown(MUnit& unit, bool arrived);
int32_t iMissionBuildBarrier(MUnit& unit, bool arrived);
int32_t iMissionAbolishBarrier(MUnit& unit, bool arrived);
// Acts when the unit stands on its bay or next to it.
int32_t iMissionBuildPort(MUnit& unit, bool arrived, bool nextTo);
int32_t iMissionBuildPortOnArrival(MUnit& unit, bool arrived);
int32_t iMissionRepair(MUnit& unit, bool arrived);
int32_t iMissionBuildCastle(MUnit& unit, bool arrived);
int32_t iMissionDemolish(MUnit& unit, bool arrived);
int32_t iMissionBuildVillage(MUnit& unit, bool arrived);
int32_t iMissionBuildSmithy(MUnit& unit, bool arrived);
int32_t iMissionBetray(MUnit& unit);
int32_t iMissionRebel(MUnit& unit);
int32_t iMissionRumour(MUnit& unit);
int32_t iMissionIncite(MUnit& unit, bool arrived);
int32_t iMissionAssassinate(MUnit& unit);
int32_t iMissionDisrupt(MUnit& unit);
int32_t iMissionScheme(MUnit& unit);
// The envoys' handlers take the table's flag and ignore it: their own test decides.
int32_t iMissionAlliance(MUnit& unit, bool);
int32_t iMissionMarriage(MUnit& unit, bool);
int32_t iMissionBreakAlliance(MUnit& unit, bool);
int32_t iMissionThreaten(MUnit& unit, bool);
int32_t iMissionTribute(MUnit& unit, bool);
int32_t iMissionReinforce(MUnit& unit, bool);
int32_t iMissionRecommend(MUnit& unit, bool);
int32_t iMissionPersuade(MUnit& unit, bool);
int32_t iMissionOffer(MUnit& unit, bool);
int32_t iMissionCourtRank(MUnit& unit, bool);
int32_t iMissionMediate(MUnit& unit, bool);
int32_t iMissionSubjugate(MUnit& unit, bool);
int32_t iMissionImperialEnemy(MUnit& unit, bool);
int32_t iMissionLiftEnemy(MUnit& unit, bool);
int32_t iMissionWinOver(MUnit& unit, bool);
// An army that stops on a port or gold mine not held by its house or an ally takes it.
int32_t iMissionAutoOccupy(MUnit& unit);
