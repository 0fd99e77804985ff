// The rows of the unit command table and the menu ranges of the unit kinds.
#include "units/unit.h"
#include "units/unit_commands.h"

const int32_t gUnitCommandIds[kUnitCommandCount + 1] = {
    186, 195, 198, 199, 206, 207, 208, 209, 281, 211, 212, 213, 210, 214, 215, 216,
    200, 201, 202, 203, 204, 205, 282, 217, 218, 219, 220, 221, 222, 223, 231, 224,
    225, 226, 227, 228, 229, 230, 197, 196, 193, 171, 154, 272, 277,
};

const MCommandTest gCommandTests[kUnitCommandCount] = {
    bCanAttack,  // 0
    bCanFloodAttack,  // 1
    bCanOccupy,  // 2
    bCanSupply,  // 3
    bCanReclaim,  // 4
    bCanFloodControl,  // 5
    bCanBuildTown,  // 6
    bCanBuildBarrier,  // 7
    bCanAbolishBarrier,  // 8
    bCanBuildPort,  // 9
    bCanRepair,  // 10
    bCanBuildCastle,  // 11
    bCanDemolish,  // 12
    bCanBuildVillage,  // 13
    bCanBuildSmithy,  // 14
    bCanBuildChurch,  // 15
    bCanBetray,  // 16
    bCanRebel,  // 17
    bCanRumour,  // 18
    bCanIncite,  // 19
    bCanAssassinate,  // 20
    bCanDisrupt,  // 21
    bCanScheme,  // 22
    bCanAlliance,  // 23
    bCanMarriage,  // 24
    bCanBreakAlliance,  // 25
    bCanThreaten,  // 26
    bCanTribute,  // 27
    bCanReinforce,  // 28
    bCanRecommend,  // 29
    bCanPersuade,  // 30
    bCanOffer,  // 31
    bCanCourtRank,  // 32
    bCanMediate,  // 33
    bCanSubjugate,  // 34
    bCanImperialEnemy,  // 35
    bCanLiftEnemy,  // 36
    bCanWinOver,  // 37
    bCanLand,  // 38
    bCanEmbark,  // 39
    bCanDelegate,  // 40
    bCanDetails,  // 41
    bCanCancel,  // 42
    bCanEnd,  // 43
};

const MCommandTest gCommandTargetTests[kUnitCommandCount] = {
    bCanAttack,  // 0
    bCanFloodAttack,  // 1
    bCanOccupy,  // 2
    bCanSupply,  // 3
    bCanReclaim,  // 4
    bCanFloodControl,  // 5
    bCanBuildTown,  // 6
    bCanBuildBarrier,  // 7
    bCanAbolishBarrier,  // 8
    bCanBuildPort,  // 9
    bCanRepair,  // 10
    bCanBuildCastle,  // 11
    bCanDemolish,  // 12
    bCanBuildVillage,  // 13
    bCanBuildSmithy,  // 14
    bCanBuildChurch,  // 15
    bCanBetray,  // 16
    bCanRebel,  // 17
    bCanRumour,  // 18
    bCanIncite,  // 19
    bCanAssassinate,  // 20
    bCanDisrupt,  // 21
    bCanScheme,  // 22
    bCanAlliance,  // 23
    bCanMarriage,  // 24
    bCanBreakAlliance,  // 25
    bCanThreaten,  // 26
    bCanTribute,  // 27
    bCanReinforce,  // 28
    bCanRecommend,  // 29
    bCanPersuade,  // 30
    bCanOffer,  // 31
    bCanCourtRank,  // 32
    bCanMediate,  // 33
    bCanSubjugate,  // 34
    bCanImperialEnemy,  // 35
    bCanLiftEnemy,  // 36
    bCanWinOver,  // 37
    bCanLand,  // 38
    bCanEmbark,  // 39
    bCanDelegate,  // 40
    bCanDetails,  // 41
    bCanCancel,  // 42
    bCanEnd,  // 43
};

// The executors and the arrival handlers come with the commands' own effects; until
// then every slot is empty and a caller treats an empty slot as "nothing happened".
const MCommandExecutor gCommandExecutors[kUnitCommandCount] = {};
const MCommandArrivalHandler gCommandArrivalHandlers[kUnitCommandCount] = {};

int32_t iCommandMenuRows(int32_t kind, int32_t rows[kUnitCommandCount]) {
  int32_t n = 0;
  if (kind >= UNIT_SPY && kind <= UNIT_RONIN) {
    for (int32_t row = COMMAND_BETRAY; row <= COMMAND_END; ++row) rows[n++] = row;
    return n;
  }
  for (int32_t row = COMMAND_ATTACK; row <= COMMAND_BUILD_CHURCH; ++row) rows[n++] = row;
  for (int32_t row = COMMAND_LAND; row <= COMMAND_END; ++row) rows[n++] = row;
  return n;
}

int32_t iOfferedCommands(const MUnit& unit, int32_t rows[kUnitCommandCount]) {
  if (!unit.bIsValid()) return 0;
  int32_t candidates[kUnitCommandCount];
  const int32_t count = iCommandMenuRows(unit.iKind(), candidates);
  int32_t n = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t row = candidates[i];
    if (gCommandTests[row](unit, COMMAND_MODE_INPUT, MCommanderHandle(), MCastleHandle())) rows[n++] = row;
  }
  return n;
}
