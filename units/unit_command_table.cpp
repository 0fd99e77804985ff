// The rows of the unit command table and the menu ranges of the unit kinds.
#include "units/unit.h"
#include "units/unit_commands.h"

// The position in this array is the row number, and the ids follow no order that could replace the
// lookup: row 8 has 281 between 209 and 211. The one entry beyond the command count, 277, belongs
// to row 44, the plain move, which has no test, executor or arrival handler.
const int32_t gUnitCommandIds[kUnitCommandCount + 1] = {
    186, 195, 198, 199, 206, 207, 208, 209, 281, 211, 212, 213, 210, 214, 215, 216,
    200, 201, 202, 203, 204, 205, 282, 217, 218, 219, 220, 221, 222, 223, 231, 224,
    225, 226, 227, 228, 229, 230, 197, 196, 193, 171, 154, 272, 277,
};

// The three tables below share their row numbers, so a command must be added or moved in all of
// them at once. The compiler checks only that there are not too many entries; a missing one would
// leave null at the end. Every slot is filled here, and the menu calls the tests without checking
// for null.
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

// Landing and embarking are never carried out through the table (their tests always
// refuse), so their slots stay empty; a caller treats an empty slot as "nothing happened".
const MCommandExecutor gCommandExecutors[kUnitCommandCount] = {
    iDoAttack, iDoFloodAttack, iDoOccupy, iDoSupply, iDoReclaim, iDoFloodControl,  // 0..5
    iDoBuildTown, iDoBuildBarrier, iDoAbolishBarrier, iDoBuildPort, iDoRepair,   // 6..10
    iDoBuildCastle, iDoDemolish, iDoBuildVillage, iDoBuildSmithy, iDoBuildChurch,  // 11..15
    iDoBetray, iDoRebel, iDoRumour, iDoIncite, iDoAssassinate, iDoDisrupt, iDoScheme,  // 16..22
    iDoAlliance, iDoMarriage, iDoBreakAlliance, iDoThreaten, iDoTribute, iDoReinforce,  // 23..28
    iDoRecommend, iDoPersuade, iDoOffer, iDoCourtRank, iDoMediate, iDoSubjugate,  // 29..34
    iDoImperialEnemy, iDoLiftEnemy, iDoWinOver,  // 35..37
    nullptr, nullptr,  // 38, 39
    iDoDelegate, iDoDetails, iDoCancel, iDoEnd,  // 40..43
};

namespace {

// The agents' handlers decide by their own test whether the unit has arrived.
template <int32_t (*Handler)(MUnit&)>
int32_t iIgnoringFlag(MUnit& unit, bool) {
  // The flag is dropped so that handlers with one parameter fit the table's two-parameter type.
  return Handler(unit);
}

}  // namespace

// Attacks happen on contact and the church, landing, embarking and the window commands
// have no mission; the dispatch ends a plain move (row 44) itself.
const MCommandArrivalHandler gCommandArrivalHandlers[kUnitCommandCount] = {
    nullptr, iMissionFloodAttack, iMissionOccupy, iMissionSupply, iMissionReclaim,  // 0..4
    iMissionFloodControl, iMissionBuildTown, iMissionBuildBarrier, iMissionAbolishBarrier,  // 5..8
    iMissionBuildPortOnArrival, iMissionRepair, iMissionBuildCastle, iMissionDemolish,  // 9..12
    iMissionBuildVillage, iMissionBuildSmithy, nullptr,  // 13..15
    iIgnoringFlag<iMissionBetray>, iIgnoringFlag<iMissionRebel>, iIgnoringFlag<iMissionRumour>,  // 16..18
    iMissionIncite, iIgnoringFlag<iMissionAssassinate>, iIgnoringFlag<iMissionDisrupt>,  // 19..21
    iIgnoringFlag<iMissionScheme>,  // 22
    iMissionAlliance, iMissionMarriage, iMissionBreakAlliance, iMissionThreaten, iMissionTribute,  // 23..27
    iMissionReinforce, iMissionRecommend, iMissionPersuade, iMissionOffer, iMissionCourtRank,  // 28..32
    iMissionMediate, iMissionSubjugate, iMissionImperialEnemy, iMissionLiftEnemy, iMissionWinOver,  // 33..37
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 38..43
};

// Fills rows in ascending order and returns how many were written. The caller's array must have
// room for every command, as no length is checked.
int32_t iCommandMenuRows(int32_t kind, int32_t rows[kUnitCommandCount]) {
  int32_t n = 0;
  // Spies to ronin get the single run from betrayal to end, rows 16 to 43, which is 28 rows.
  if (kind >= UNIT_SPY && kind <= UNIT_RONIN) {
    for (int32_t row = COMMAND_BETRAY; row <= COMMAND_END; ++row) rows[n++] = row;
    return n;
  }
  // The other kinds get two runs, 0 to 15 and 38 to 43, which is 22 rows; the plots and missions
  // between them are left out.
  for (int32_t row = COMMAND_ATTACK; row <= COMMAND_BUILD_CHURCH; ++row) rows[n++] = row;
  for (int32_t row = COMMAND_LAND; row <= COMMAND_END; ++row) rows[n++] = row;
  return n;
}

// Narrows the kind's rows to those whose test agrees. A valid unit whose leader has acted still
// gets three rows: delegate, details and end.
int32_t iOfferedCommands(const MUnit& unit, int32_t rows[kUnitCommandCount]) {
  if (!unit.bIsValid()) return 0;
  int32_t candidates[kUnitCommandCount];
  const int32_t count = iCommandMenuRows(unit.iKind(), candidates);
  int32_t n = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t row = candidates[i];
    // Without a person or castle each test looks around the unit by itself, and the input mode
    // leaves out conditions checked on arrival, such as the gold for a work. A row offered here
    // can therefore still be refused later.
    if (gCommandTests[row](unit, COMMAND_MODE_INPUT, MCommanderHandle(), MCastleHandle())) rows[n++] = row;
  }
  return n;
}
