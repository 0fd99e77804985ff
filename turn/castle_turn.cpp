/*
 * Runs one castle's month as a fixed chain of deciders: defence, ronin, diplomacy, war,
 * deployment, then economy and commanders' work. A player's castle goes through it only when
 * delegated, and then without diplomacy, court relations, management or work orders. The two
 * pickers at the end choose a commander from a list and give the none handle when there is nobody
 * to choose.
 */
#include "turn/castle_turn.h"

#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/util.h"
#include "world/handle_list.h"
#include "world/world.h"

namespace {

// Serving commanders of the castle, the daimyo excluded, without a unit and not
// yet acted this month.
constexpr uint32_t kFreeRetainers = 0x24010;
constexpr int32_t kPoliticsProperty = 19;

bool bHouseInUse(const MHouseHandle& house) { return !house.bIsNone() && house->bIsValid(); }

}  // namespace

void MCastleTurn::vTakeTurn(const MCastleHandle& castle) {
  if (castle.bIsNone() || !castle->bIsValid()) return;
  // A capital is never delegated: the player's marking goes at its first turn.
  if (castle->bDelegated() && castle->bIsCapital()) castle->bUnmarkDelegated();
  const MHouseHandle owner = castle->pOwner();
  const bool player = owner->bIsPlayer();
  if (player && !castle->bDelegated()) return;

  gMapWindow.vBlinkMarker();
  if (!bDefendCastle(castle)) return;
  bRecruitRonin(castle);
  if (!player) vDiplomacy(castle);
  // The no-attack policy binds only a player's delegated castle; a computer castle goes on to war
  // whatever its policy says.
  if (!(player && castle->iAttackPolicy() == POLICY_NO_ATTACK)) {
    if (bCanCampaign(castle)) {
      vCampaign(castle);
    } else {
      vAgentsAgainstFront(castle);
    }
    // The war steps can bring down the house whose turn it is, and the steps below would then act
    // for a house that is gone.
    if (!bHouseInUse(gWorld.currentHouse)) return;
  }
  vDeployUnits(castle);
  if (!player) vComputerManage(castle);
  vComputerEconomy(castle);
  if (!player) {
    vCourtRelations(castle);
    vAssignCommanderWork(castle);
  }
}

MCommanderHandle MCastleTurn::pRandomCommander(const MCastleHandle& castle, int32_t key, bool ascending) {
  MCommanderList list(kCommanderCount);
  const int32_t n = list.iSelectInCastle(castle, kFreeRetainers);
  if (n < 1) return MCommanderHandle();
  if (list.iCount() == 1) return list.pAt(0);
  if (key == -1) return list.pAt(iRandomBelow(list.iCount()));
  list.vSortByColumn(key, ascending);
  return list.pAt(0);
}

MCommanderHandle MCastleTurn::pDomesticCommander(MCommanderList& list, int32_t skill) {
  if (list.iCount() < 1) return MCommanderHandle();
  // Shuffling makes the pick random among several skilled commanders. The caller's list stays
  // reordered afterwards.
  list.vShuffle();
  for (int32_t i = 0; i < list.iCount(); ++i) {
    if (list.pAt(i)->bHasDomesticSkill(skill)) return list.pAt(i);
  }
  list.vSortByColumn(kPoliticsProperty, false);
  return list.pAt(0);
}
