// A castle's turn under the computer: all castles of a computer house and the
// delegated castles of a player's house. It is a fixed sequence of deciders, each
// of which may turn its decision into a unit on a mission.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"

class MCommanderList;
class MUnitList;

class MCastleTurn {
 public:
  static void vTakeTurn(const MCastleHandle& castle);
  // A commander of the castle without a unit who serves and has not acted: none;
  // the only one; a random one for key -1; else the first by the property key
  // (descending unless ascending is set).
  static MCommanderHandle pRandomCommander(const MCastleHandle& castle, int32_t key, bool ascending);
  // The first of the shuffled list with the domestic skill (0 agriculture,
  // 1 commerce, 2 building), else the list's best politician.
  static MCommanderHandle pDomesticCommander(MCommanderList& list, int32_t skill);

  // --- War: the front castle, campaigns, agents, defence and deployment ------------
  // The castle's front castle toward the target house; rechoose drops the current
  // one; a delegated turn keeps what the player's castle aims at.
  static void vChooseFrontCastle(const MCastleHandle& castle, const MHouseHandle& target, int32_t rechoose,
                                 int32_t delegatedTurn);
  static bool bCanCampaign(const MCastleHandle& castle);
  // The percent of its strength a castle attacks with: a computer castle 80..120, a
  // delegated one 100..120 when bold, else 60..80.
  static int32_t iAttackFactor(const MCastleHandle& castle);
  // The front castle's defence: its garrison within its commanders' troop limits,
  // and a part of the rest.
  static int32_t iFrontDefence(const MCastleHandle& front);
  static void vCampaign(const MCastleHandle& castle);
  // One army from the castle (the none unit when none can be formed); the budget
  // falls by the soldiers taken.
  static MUnitHandle pFormArmy(const MCastleHandle& castle, int32_t& budget, bool sally);
  static MCommanderHandle pBestArmyLeader(const MCastleHandle& castle, int32_t budget);
  static bool bClearExitCell(const MCastleHandle& castle);
  static bool bSendSupplyTransport(const MCastleHandle& castle, int32_t soldiers);
  static MUnitHandle pUnitMostShortOfProvisions(const MCastleHandle& castle);
  static MUnitHandle pUnitMostShortOfSoldiers(const MCastleHandle& castle);
  static void vPlot(const MCastleHandle& castle);
  static void vAgentsAgainstFront(const MCastleHandle& castle);
  static bool bInciteNeighbour(const MCastleHandle& castle, const MCommanderHandle& agent,
                               const MCastleHandle& against);
  static MCommanderHandle pBestCommanderPresent(const MCastleHandle& castle);
  static MCommanderHandle pBestAgent(const MCastleHandle& castle);
  static bool bLaunchMissionUnit(const MCastleHandle& castle, const MCommanderHandle& agent,
                                 const MCommanderHandle& target, int32_t mission, const MCastleHandle& targetCastle);
  // False when the house whose turn it is ceased to exist.
  static bool bDefendCastle(const MCastleHandle& castle);
  static void vPlotNearbyEnemies(const MCastleHandle& castle);
  static MCommanderHandle pFindPlotTarget(const MCastleHandle& castle, const MCommanderHandle& agent,
                                          int32_t& mission);
  static int32_t iAttackersInRange(const MCastleHandle& castle, MUnitList& list, int32_t range);
  static bool bEnemyArmyAdjacent(const MCastleHandle& castle);
  static int32_t iRecallUnits(const MCastleHandle& castle, int32_t n);
  static void vDeployUnits(const MCastleHandle& castle);

  // --- Diplomacy, uprisings, ronin and the court ------------------------------------
  static void vDiplomacy(const MCastleHandle& castle);
  // False when a hostile army stands in the castle's area.
  static bool bWinOverUprisings(const MCastleHandle& castle);
  static bool bRecruitRonin(const MCastleHandle& castle);
  static void vCourtRelations(const MCastleHandle& castle);
  // The envoy unit for a court mission: a reused idle envoy or a free record; the
  // none unit when the castle already has an envoy at court or none is free.
  static MUnitHandle pCourtEnvoyUnit(const MCastleHandle& castle, int32_t mission);

  // --- Economy, management and commanders' work ---------------------------------
  static void vComputerEconomy(const MCastleHandle& castle);
  static bool bTradeFood(const MCastleHandle& castle, const MCommanderHandle& agent, int32_t& budget,
                         int32_t reference);
  static bool bTradeGuns(const MCastleHandle& castle, const MCommanderHandle& agent, int32_t& budget,
                         int32_t reference);
  static bool bTradeHorses(const MCastleHandle& castle, const MCommanderHandle& agent, int32_t& budget,
                           int32_t reference);
  static bool bBuyIronclad(const MCastleHandle& castle, const MCommanderHandle& agent, int32_t& budget);
  static bool bBuyCannons(const MCastleHandle& castle, const MCommanderHandle& agent, int32_t& budget);
  static bool bBuyFood(const MCastleHandle& castle, const MCommanderHandle& agent, int32_t amount);
  static bool bSellHorses(const MCastleHandle& castle, const MCommanderHandle& agent, int32_t& budget, int32_t sum);
  static bool bSellGuns(const MCastleHandle& castle, const MCommanderHandle& agent, int32_t& budget, int32_t sum);
  static int32_t iAddGoldCapped(const MCastleHandle& castle, int32_t amount);
  static void vComputerManage(const MCastleHandle& castle);
  static void vAssignCommanderWork(const MCastleHandle& castle);
  // A work unit (kind 3 farming, 4 commerce, 5 building) led by a commander of the
  // list, who leaves it; the none unit when none could be formed.
  static MUnitHandle pFormWorkUnit(const MCastleHandle& castle, int32_t kind, MCommanderList& commanders);
};

// The money an agent or envoy of the computer carries on a castle's errand (agents,
// relief requests, court envoys) is not taken from the castle: the computer's
// castles send them with money of their own, a rule of the game. Only the house's
// envoys with gifts are paid by their castle.
constexpr bool kComputerEnvoyMoneyIsFree = true;
