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
extern const MCommandTest gCommandTests[kUnitCommandCount];
// The tests the command input window applies to a picked target: the same routines.
extern const MCommandTest gCommandTargetTests[kUnitCommandCount];
// The executors and arrival handlers are filled in as the commands are carried out;
// an empty slot (nullptr) is a command that does nothing yet.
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
// The feature the cell becomes by reclaiming (0 field, 1..3 paddy level), -1 when it
// cannot be reclaimed; the cost in gold goes to cost (0 with -1).
int32_t iReclaimCost(const MPoint& cell, int32_t& cost);
// The town feature the cell becomes (4..6), or -1; the cost in gold goes to cost.
int32_t iBuildTownCost(const MPoint& cell, int32_t& cost);
// The diplomatic condition on the target house of commands 23 to 29, from the unit.
using MEnvoyFilter = bool (*)(const MUnit& unit, const MHouseHandle& house);
bool bCanSendEnvoy(const MUnit& unit, int32_t mode, const MCommanderHandle& person, const MCastleHandle& castle,
                   MEnvoyFilter filter);
