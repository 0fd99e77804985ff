// What a battle leaves behind: the land laid waste, the relations strained or
// rewarded, the beaten units, the losers who get away or are taken, the castle
// that changes hands, what the victor learns and earns, and the fallen.
#include <algorithm>
#include <vector>

#include "battle/field/battle_manager.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/month_random.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

template <class Handle>
bool bValid(const Handle& h) {
  return !h.bIsNone() && h->bIsValid();
}

// The month-stable tests of the aftermath are keyed by the person and this term.
constexpr int32_t kAftermathKey = 2147483647;
constexpr int32_t kLearnSound = 4;
constexpr int32_t kDefenceMerit = 5;
constexpr int32_t kAllyReward = 5;

void vInform(const char* text) { vInfoMessage(text, kNoSound); }

// The result is a snapshot, so a caller may unlink commanders from the chain while walking them.
// The count is held to kCommanderCount, the size given to the list.
std::vector<MCommanderHandle> vChainCopy(const MCommanderChain& chain) {
  MCommanderList list(kCommanderCount);
  const int32_t n = std::min(chain.iCopyToList(list), kCommanderCount);
  std::vector<MCommanderHandle> out;
  for (int32_t i = 0; i < n; ++i) out.push_back(list.pAt(i));
  return out;
}

// The merit a leader gains scales down when he is of his daimyo's family.
int32_t iFamilyScaled(const MCommanderHandle& winner, int32_t n) {
  const MCommanderHandle daimyo = winner->pDaimyo();
  if (!winner->bIsRelatedTo(daimyo)) return n;
  // A distance of 8 leaves n unchanged, a smaller one raises it and a larger one lowers it: for n
  // 6, distance 0 gives 72 / 8 = 9 and distance 40 gives 72 / 28 = 2.
  return n * 12 / (winner->iAffinityDistance(daimyo) / 2 + 8);
}

// The cell laid waste is the one his unit stands on, so a commander without a valid unit does no
// damage. The draw is keyed by his number: asked again in the same month, it answers the same.
void vLayWaste(const MCommanderHandle& commander, int32_t chance) {
  const MUnitHandle unit = commander->pUnit();
  if (!bValid(unit)) return;
  if (!bGamePercent(chance, commander->iNumber(), kAftermathKey)) return;
  const MPoint cell = unit->ptPosition();
  gHexMap.vDegradeFeature(cell);
  gMapWindow.vDrawCell(cell);
}

}  // namespace

// The order matters, because later steps use up what earlier ones read: land and relations walk
// the chains while they are still filled, pSettleLosers empties the losing chain,
// vSettleCommanderChains deals with what is left, and vSettleFallen clears the fallen. Returns 1
// when the succession of fallenHouse succeeds, and 0 when it fails or there is no valid fallen
// house.
int32_t MBattleManager::iSettleAftermath() {
  if (kind == BATTLE_FIELD) {
    vDevastateFieldLand();
  } else if (kind == BATTLE_SIEGE) {
    vDevastateSiegeLand();
  }

  if (bSiegeAttackerWon()) {
    const MHouseHandle victor = attackerHead->pHouse();
    for (int32_t i = 0; i < alliedCount; ++i) {
      const MHouseHandle ally = alliedHouses.pAt(i);
      // A none handle ends the list early, even when alliedCount is larger.
      if (ally.bIsNone()) break;
      victor->iAddRelationBoth(ally, kAllyReward);
      victor->iAddAlliancePointsBoth(ally, kAllyReward);
    }
  }

  // Must come before pSettleLosers: after a won defence the attacker chain is emptied there, and
  // the attacking houses could no longer be read from it.
  vStrainRelations();

  if (kind == BATTLE_FIELD) {
    // In a draw both conditions can hold, so both units may be updated. After a win it can happen
    // to the winner alone, while the beaten unit is still fighting.
    if (!bDefenderWon() && defendingUnit->bIsFighting()) attackingUnit->bUpdateCannotAct();
    if (!bAttackerWon() && attackingUnit->bIsFighting()) defendingUnit->bUpdateCannotAct();
  }

  const MCommanderHandle winnerHead = pSettleLosers();
  // The castle's own commanders are taken out before vSettleCommanderChains puts the victors in,
  // or both would stand in one chain.
  if (bSiegeAttackerWon()) vTakeCastleCaptives();
  iDecideCommanderFates(winnerHead);
  vSettleCommanderChains();
  vSettleFallen();

  int32_t succeeded = 0;
  if (bValid(fallenHouse)) succeeded = fallenHouse->bSuccession(true) ? 1 : 0;
  active = 0;
  return succeeded;
}

// --- The land ----------------------------------------------------------------------------------

int32_t MBattleManager::iDevastationChance(int32_t p, int32_t q) const {
  // High politics lowers the chance, and the outcome decides whose politics counts: p after the
  // attacker's win, q after the defender's, the mean of both after a draw. With both at 61 the
  // results are 60 / 2 = 30, 60 / 4 = 15 and 60 / 3 = 20 percent.
  if (bAttackerWon()) return (121 - p) / 2;
  if (bDefenderWon()) return (121 - q) / 4;
  return (121 - (p + q) / 2) / 3;
}

// One chance, worked out from both leads, serves both, and each then draws for the cell under his
// own unit. When a side's chain is empty, the head of the shared fallen chain stands in as its
// lead.
void MBattleManager::vDevastateFieldLand() {
  const MCommanderHandle attackerLead = attackerChain.bIsEmpty() ? fallenChain.pHead() : attackerChain.pHead();
  const MCommanderHandle defenderLead = defenderChain.bIsEmpty() ? fallenChain.pHead() : defenderChain.pHead();
  const int32_t chance = iDevastationChance(attackerLead->iPolitics(), defenderLead->iPolitics());
  if (bValid(attackerLead)) vLayWaste(attackerLead, chance);
  if (bValid(defenderLead)) vLayWaste(defenderLead, chance);
}

void MBattleManager::vDevastateSiegeLand() {
  // This is still the defending lord, since the castle changes hands later, in
  // vSettleCommanderChains.
  const int32_t q = castle->pOwnerHead()->iPolitics();
  for (const MCommanderChain* chain : {&attackerChain, &fallenChain}) {
    for (const MCommanderHandle& c : vChainCopy(*chain)) {
      if (bValid(c)) vLayWaste(c, iDevastationChance(c->iPolitics(), q));
    }
  }
}

// --- Relations ---------------------------------------------------------------------------------

void MBattleManager::vStrainRelations() {
  // Each other house with a man in the attacking chain or among the fallen loses 1 point with the
  // defender's house, however many men it has there. An uprising or independent head on either
  // side leaves relations as they are.
  if (kind == BATTLE_NONE) return;
  if (attackerHead->bIsUprisingOrIndependent() || defenderHead->bIsUprisingOrIndependent()) return;
  const MHouseHandle wronged = defenderHead->pHouse();
  std::vector<MHouseHandle> strained;
  for (const MCommanderChain* chain : {&attackerChain, &fallenChain}) {
    for (const MCommanderHandle& c : vChainCopy(*chain)) {
      const MHouseHandle house = c->pHouse();
      if (house.bIsNone() || house == wronged) continue;
      if (std::find(strained.begin(), strained.end(), house) != strained.end()) continue;
      strained.push_back(house);
      house->iSubRelationBoth(wronged, 1);
    }
  }
}

// --- The losers --------------------------------------------------------------------------------

MCommanderHandle MBattleManager::pSettleLosers() {
  // A draw leaves both chains alone. The merit call ends in vAwardDrawMerit, and the none handle
  // says that there is no winning head.
  if (!bAttackerWon() && !bDefenderWon()) {
    vAwardVictorMerit(MERIT_FOR_CAPTIVE);
    return MCommanderHandle();
  }
  const bool attackerWon = bAttackerWon();
  const bool siege = kind == BATTLE_SIEGE;
  MCommanderChain& losers = attackerWon ? defenderChain : attackerChain;
  const MCommanderHandle lead = attackerWon ? attackerChain.pHead() : defenderChain.pHead();
  for (int32_t steps = 0; !losers.bIsEmpty() && steps < kCommanderCount; ++steps) {
    const MCommanderHandle loser = losers.pHead();
    // Unlinked before his fate is decided, because he ends up either in a captive chain or on his
    // way home.
    losers.pRemove(loser);
    if (bEscapesCapture(loser)) {
      if (!siege) {
        vInform(sMessageOfTwoCommanders(16037, loser, lead, "", ""));
      } else if (attackerWon) {
        vInform(sMessageOfCommanderCastle(surrendered != 0 ? 16053 : 16054, loser, castle));
      } else {
        vInform(sMessageOfCommanderCastle(16051, loser, castle));
      }
      vAwardVictorMerit(MERIT_FOR_ESCAPE);
      vSendCommanderHome(loser, lead->pHouse());
      continue;
    }
    if (!loser->bIsUprisingLeader()) {
      if (siege) {
        vInform(sMessageOfCommanderCastle(attackerWon ? 16055 : 16052, loser, castle));
      } else {
        vInform(sMessageOfTwoCommanders(16038, loser, lead, "", ""));
      }
    }
    // One lesson for each captive, in aptitude or in skill with even odds. The pupil is the head
    // of the winning chain, and both lessons do nothing outside a field battle.
    if (bChance(50)) {
      vLearnAptitude(lead, loser);
    } else {
      vLearnSkill(lead, loser);
    }
    if (attackerWon) {
      vAddDefenderCaptive(loser);
    } else {
      vAddAttackerCaptive(loser);
    }
    if (kind == BATTLE_FIELD) vSeizeProvisions(loser->pUnit(), lead->pUnit());
  }
  return attackerWon ? attackerHead : defenderHead;
}

// The feature on the cell decides first, and the land beneath counts only when the feature has no
// case of its own. A forest thus gives 0 even on hills, which by themselves give 40.
int32_t MBattleManager::iEscapeTerrainBonus(const MPoint& cell) {
  switch (gHexMap.iFeatureClass(cell)) {
    case FCLASS_FIELD:
      return 10;
    case FCLASS_TOWN:
      return 40;
    case FCLASS_PORT:
      return 10;
    case FCLASS_GOLD_MINE:
      return 40;
    case FCLASS_VILLAGE:
      return 40;
    case FCLASS_BRANCH_CASTLE:
      return 60;
    case FCLASS_BARRIER:
      return 40;
    case FCLASS_PADDY:
    case FCLASS_FOREST:
    case FCLASS_TAMED_RIVER:
    case FCLASS_TAMED_SHALLOWS:
    case FCLASS_RIVER:
    case FCLASS_SHALLOWS:
    case FCLASS_EMBANKMENT:
      return 0;
    default:
      break;  // none, smithy and church: the land beneath counts
  }
  switch (gHexMap.iTerrainClass(cell)) {
    case TCLASS_HILLS:
      return 40;
    case TCLASS_PLAIN:
      return 10;
    case TCLASS_HORSE_GROUND:
      return 10;
    case TCLASS_ROAD:
      return 20;
    case TCLASS_BRIDGE:
      return 10;
    case TCLASS_BIG_TOWN:
      return 40;
    default:
      return 0;
  }
}

int32_t MBattleManager::iEscapeAbility(const MCommanderHandle& commander) {
  int32_t v[3] = {commander->iCombat(), commander->iIntelligence(), commander->iPolitics()};
  // After the sort v[2] is the best ability and v[0] the weakest. Abilities of 80, 60 and 40 give
  // (480 + 180 + 40) / 11 = 63.
  std::sort(v, v + 3);
  return (6 * v[2] + 3 * v[1] + v[0]) / 11;
}

// Two adjacent armies cost 30 points, four or more cost 100. The clamp keeps the count inside the
// table.
int32_t MBattleManager::iEnemyArmiesPenalty(int32_t armies) {
  static constexpr int32_t kPenalty[5] = {0, 10, 30, 60, 100};
  return kPenalty[std::clamp(armies, 0, 4)];
}

// The certain cases come first and their order is the rule: an uprising leader is taken even after
// a surrender, while a surrender to the attacker lets the others go. A commander without a valid
// unit is held unless one of the tests above that point frees him. Only then is a percentage drawn
// from terrain, ability and the enemy armies around him.
bool MBattleManager::bEscapesCapture(const MCommanderHandle& commander) const {
  if (commander->bIsUprisingLeader()) return false;
  if (surrendered != 0 && bAttackerWon()) return true;
  if (kind == BATTLE_FIELD) {
    if (bAttackerWon() && attackerHead->bIsUprisingOrIndependent()) return true;
    if (bDefenderWon() && defenderHead->bIsUprisingOrIndependent()) return true;
  }
  if (commander->bOwnsCavalryTreasure()) return true;
  const MUnitHandle unit = commander->pUnit();
  if (!bValid(unit)) return false;
  if (unit->bIsWorkUnit()) return true;
  const MHouseHandle defenderHouse = defenderHead->pHouse();
  const MHouseHandle enemy = unit->pHouse() == defenderHouse ? attackerHead->pHouse() : defenderHouse;
  const int32_t penalty = enemy.bIsNone() ? 10 : iEnemyArmiesPenalty(unit->iAdjacentArmiesOfHouse(enemy));
  // Hills 40, ability 63 and two enemy armies give 40 + 63 - 30 = 73 percent. The lower bound is
  // needed because the value is cast to unsigned for the draw.
  const int32_t e = std::clamp(iEscapeTerrainBonus(unit->ptPosition()) + iEscapeAbility(commander) - penalty, 0, 100);
  return bChance(static_cast<uint32_t>(e));
}

void MBattleManager::vTakeCastleCaptives() {
  // A copy is walked because the loop unlinks each commander from the very chain it reads.
  for (const MCommanderHandle& c : vChainCopy(*castle->pCommanderChain())) {
    castle->bRemoveCommander(c);
    c->bClearTraining();
    if (bEscapesCapture(c)) {
      vInform(sMessageOfCommanderCastle(surrendered != 0 ? 16053 : 16054, c, castle));
      vSendCommanderHome(c, MHouseHandle());
    } else {
      vInform(sMessageOfCommanderCastle(16055, c, castle));
      vAddDefenderCaptive(c);
    }
  }
}

// A commander with a valid unit shares its fate: it turns ronin if he is an uprising's or
// independent, and is sent home otherwise. One without a unit is linked into his own castle and
// then sets out for the capital.
void MBattleManager::vSendCommanderHome(const MCommanderHandle& commander, const MHouseHandle& house) {
  const MUnitHandle unit = commander->pUnit();
  if (bValid(unit)) {
    if (commander->bIsUprisingOrIndependent()) {
      unit->vBecomeRonin();
      if (!house.bIsNone()) commander->pSetFormerHouse(house);
    } else {
      unit->vSendHome();
    }
    return;
  }
  const MCastleHandle own = commander->pCastle();
  if (bValid(own)) own->vAddCommander(commander);
  bWalkToCapital(commander);
}

bool MBattleManager::bWalkToCapital(const MCommanderHandle& commander) {
  // Away from a field battle there is no battle castle: he sets out from his own.
  const MCastleHandle from = bValid(castle) ? castle : commander->pCastle();
  const MPoint origin = from->pPosition();
  MPoint start = origin;
  // 4 is one past the directions tried. It stays when no neighbour is passable, and start then
  // remains the castle's own cell.
  int32_t direction = 4;
  for (int32_t d = 0; d < 4; ++d) {
    MPoint cell = origin;
    // bStepCell moves the cell it is given, so each try starts from a fresh copy of the origin.
    if (bStepCell(cell, d) && gHexMap.bIsPassable(cell)) {
      start = cell;
      direction = d;
      break;
    }
  }
  const MCastleHandle capital = commander->pHouse()->pCapital();
  if (!bValid(capital)) return false;
  const MUnitHandle unit = gWorld.pFreeUnitRecord();
  if (unit.bIsNone()) return false;
  // Without a way out the travelling unit cannot be made, and he stays where he was
  // linked, in his castle.
  return unit->bCreateMover(commander, start, direction, capital);
}

// --- The chains --------------------------------------------------------------------------------

void MBattleManager::vSettleCommanderChains() {
  if (kind == BATTLE_FIELD) {
    vClearAttackerChain();
    vClearDefenderChain();
    return;
  }
  if (kind == BATTLE_NONE) {
    vClearDefenderChain();
    return;
  }
  // A draw counts as the castle held: the defenders go back into it with their merit, and the
  // attacker chain is not touched.
  if (!bAttackerWon()) {
    for (int32_t steps = 0; !defenderChain.bIsEmpty() && steps < kCommanderCount; ++steps) {
      const MCommanderHandle c = defenderChain.pHead();
      c->iGainMerit(kDefenceMerit, true);
      defenderChain.pRemove(c);
      castle->vAddCommander(c);
    }
    return;
  }
  const MHouseHandle victor = attackerHead->pHouse();
  castle->bCapture(victor);
  gMapWindow.vRedrawWhole();
  for (int32_t steps = 0; !attackerChain.bIsEmpty() && steps < kCommanderCount; ++steps) {
    const MCommanderHandle c = attackerChain.pHead();
    attackerChain.pRemove(c);
    const MUnitHandle unit = c->pUnit();
    if (!bValid(unit)) {
      // Without a valid unit he goes straight into the castle and misses the merit below.
      castle->vAddCommander(c);
      continue;
    }
    if (unit->pHouse() == victor) {
      unit->bEnterCastleAndRefresh(castle);
    } else if (unit->iSectionSoldiers(0) <= 0) {
      unit->vSendHome();
    }
    c->iGainMerit(kDefenceMerit, true);
  }
}

void MBattleManager::vSettleFallen() {
  // The chain is copied and cleared, then the copy is walked twice, retainers in pass 0 and heads
  // of houses in pass 1. So the fallen retainers are dead before a fallen lord's succession is
  // settled, and cannot be counted among the living then.
  const std::vector<MCommanderHandle> fallen = vChainCopy(fallenChain);
  vClearFallen();
  for (int32_t pass = 0; pass < 2; ++pass) {
    for (const MCommanderHandle& c : fallen) {
      if (!bValid(c) || c->bIsDead()) continue;
      const bool head = c->bIsDaimyo();
      if (head != (pass == 1)) continue;

      if (kind == BATTLE_FIELD) {
        vAwardVictorMerit(MERIT_FOR_CAPTIVE);
        if (bAttackerWon()) {
          vSeizeProvisions(defendingUnit, attackingUnit);
        } else {
          vSeizeProvisions(attackingUnit, defendingUnit);
        }
      }
      // The victor is the one who receives the treasures. In a draw the dead man's own daimyo
      // stands in, and an uprising leader is replaced by the none handle.
      MCommanderHandle victor = bAttackerWon() ? attackerHead : bDefenderWon() ? defenderHead : c->pDaimyo();
      if (victor->bIsUprisingLeader()) victor = MCommanderHandle();

      MHouseHandle house;
      MHouseHandle opponent;
      // The two houses are worked out before vPutToDeath, which clears his castle. castleOwner is
      // used because the castle itself may already belong to the victor.
      if (head) {
        if (kind == BATTLE_SIEGE) {
          house = c->pCastle() == castle ? castleOwner : c->pHouse();
          opponent = house == castleOwner ? attackerHead->pHouse() : castleOwner;
        } else {
          house = c->pHouse();
          const MHouseHandle defenderHouse = defenderHead->pHouse();
          opponent = house == defenderHouse ? attackerHead->pHouse() : defenderHouse;
        }
      }
      vPutToDeath(c, victor);
      if (!head) continue;
      if (bValid(opponent) && !opponent->pHead()->bIsUprisingOrIndependent()) {
        // The whole present relation is taken off, for example 35 from 35, so nothing of it
        // remains.
        house->iSubRelationBoth(opponent, house->iRelation(opponent));
      }
      house->bSuccession(true);
    }
  }
}

// The treasures are handed on before he dies, and he is taken off his castle before the death as
// well. The victor may be the none handle.
void MBattleManager::vPutToDeath(const MCommanderHandle& commander, const MCommanderHandle& victorHead) {
  commander->vGiveAllTreasuresTo(victorHead);
  commander->pSetCastle(MCastleHandle());
  commander->bDie(MHouseHandle());
}

// --- Merit and learning ------------------------------------------------------------------------

void MBattleManager::vAwardVictorMerit(EVictorMerit cause) {
  // Merit goes to the leader of the winning unit, in a field battle alone. Daimyos and uprising or
  // independent leaders get none, and in a draw the cause is ignored.
  if (kind != BATTLE_FIELD) return;
  if (!bAttackerWon() && !bDefenderWon()) {
    vAwardDrawMerit();
    return;
  }
  const MUnitHandle winningUnit = bAttackerWon() ? attackingUnit : defendingUnit;
  const MUnitHandle losingUnit = bAttackerWon() ? defendingUnit : attackingUnit;
  const MCommanderHandle winner = winningUnit->pLeader();
  const MCommanderHandle loser = losingUnit->pLeader();
  if (!bValid(winner) || !bValid(loser)) return;
  if (winner->bIsDaimyo() || winner->bIsUprisingOrIndependent()) return;
  int32_t n = 0;
  // The rank is that of the losing unit's leader, whoever was taken or got away. At rank 4 a
  // captive or a fallen man brings 4 + 6 = 10, and an escape 4 + 3 = 7 while the unit still fights
  // or 4 / 2 + 2 = 4 when it does not.
  if (loser->bIsUprisingLeader()) {
    n = 3;
  } else if (cause == MERIT_FOR_CAPTIVE) {
    n = loser->iRank() + 6;
  } else {
    n = losingUnit->bIsFighting() ? loser->iRank() + 3 : loser->iRank() / 2 + 2;
  }
  winner->iGainMerit(iFamilyScaled(winner, n), true);
}

void MBattleManager::vAwardDrawMerit() {
  const MCommanderHandle first = attackingUnit->pLeader();
  const MCommanderHandle second = defendingUnit->pLeader();
  const auto vAward = [](const MCommanderHandle& own, const MCommanderHandle& other) {
    if (!bValid(own) || own->bIsDaimyo() || own->bIsUprisingOrIndependent()) return;
    // Holding out against a higher rank pays more: rank 2 against rank 7 gives 5 / 2 + 1 = 3, an
    // equal or lower opponent 1.
    const int32_t n = other->bIsUprisingLeader() ? 1 : std::max(0, other->iRank() - own->iRank()) / 2 + 1;
    own->iGainMerit(iFamilyScaled(own, n), false);
  };
  vAward(first, second);
  vAward(second, first);
}

void MBattleManager::vLearnAptitude(const MCommanderHandle& learner, const MCommanderHandle& teacher) {
  if (kind != BATTLE_FIELD || !bValid(learner) || !bValid(teacher)) return;
  if (learner->bIsUprisingLeader() || teacher->bIsUprisingLeader()) return;
  // Intelligence 80 gives 41 percent, and the + 1 leaves a chance even at 0. vLearnSkill asks with
  // the same chance and keys, so a pair that fails here in a month fails there too.
  if (!bGamePercent(learner->iIntelligence() / 2 + 1, learner->iNumber(), teacher->iNumber())) return;
  // Foot, cavalry, guns, navy: the name table and the switch below use the same order, since k
  // indexes all three.
  const int32_t gaps[4] = {
      std::max(0, teacher->iFootAptitude() - learner->iFootAptitude()),
      std::max(0, teacher->iCavalryAptitude() - learner->iCavalryAptitude()),
      std::max(0, teacher->iGunAptitude() - learner->iGunAptitude()),
      std::max(0, teacher->iNavyAptitude() - learner->iNavyAptitude()),
  };
  const int32_t widest = *std::max_element(gaps, gaps + 4);
  if (widest <= 0) return;
  int32_t kinds[4] = {};
  int32_t count = 0;
  for (int32_t k = 0; k < 4; ++k) {
    // Equal widest gaps all stay in the draw. The count is at least 1, because the widest value
    // comes from this same array.
    if (gaps[k] == widest) kinds[count++] = k;
  }
  static const char* const kAptitudeNames[4] = {"足軽", "騎馬", "鉄砲", "水軍"};
  static const char* const kLevelLetters[7] = {"×", "Ｅ", "Ｄ", "Ｃ", "Ｂ", "Ａ", "Ｓ"};
  const int32_t k = kinds[iRandomBelow(count)];
  int32_t level = 0;
  switch (k) {
    case 0:
      learner->iRaiseFootAptitude();
      level = learner->iFootAptitude();
      break;
    case 1:
      learner->iRaiseCavalryAptitude();
      level = learner->iCavalryAptitude();
      break;
    case 2:
      learner->iRaiseGunAptitude();
      level = learner->iGunAptitude();
      break;
    default:
      learner->iRaiseNavyAptitude();
      level = learner->iNavyAptitude();
      break;
  }
  const char* name = SJ(kAptitudeNames[k]);
  const char* letter = SJ(kLevelLetters[std::clamp(level, 0, 6)]);
  vInfoMessage(sMessageOfCommanderTexts(16035, learner, name, letter), kLearnSound);
}

void MBattleManager::vLearnSkill(const MCommanderHandle& learner, const MCommanderHandle& teacher) {
  if (kind != BATTLE_FIELD || !bValid(learner) || !bValid(teacher)) return;
  if (learner->bIsUprisingLeader() || teacher->bIsUprisingLeader()) return;
  if (!bGamePercent(learner->iIntelligence() / 2 + 1, learner->iNumber(), teacher->iNumber())) return;
  struct MSkillLesson {
    bool (MCommander::*has)() const;
    bool (MCommander::*set)();
    const char* name;
  };
  static const MSkillLesson kLessons[5] = {
      {&MCommander::bHasTunnelSkill, &MCommander::bSetTunnelSkill, "抜穴"},
      {&MCommander::bHasChargeSkill, &MCommander::bSetChargeSkill, "騎突"},
      {&MCommander::bHasVolleySkill, &MCommander::bSetVolleySkill, "三段"},
      {&MCommander::bHasFirePotSkill, &MCommander::bSetFirePotSkill, "焙烙"},
      {&MCommander::bHasMountedGunSkill, &MCommander::bSetMountedGunSkill, "騎鉄"},
  };
  const MSkillLesson* open[5] = {};
  int32_t count = 0;
  for (const MSkillLesson& lesson : kLessons) {
    // A skill is open when the teacher has it and the learner lacks it. With none open the lesson
    // ends without a message.
    if (((*teacher).*lesson.has)() && !((*learner).*lesson.has)()) open[count++] = &lesson;
  }
  if (count == 0) return;
  const MSkillLesson* chosen = open[iRandomBelow(count)];
  const char* text = sMessageOfCommanderText(16036, learner, SJ(chosen->name));
  ((*learner).*chosen->set)();
  vInfoMessage(text, kLearnSound);
}

// The loser's provisions are taken whole. What the winner cannot carry goes to his home castle,
// unless that is invalid or surrounded, and then it is lost. With 300 carried, 250 seized and a
// cap of 400 the surplus is 150.
void MBattleManager::vSeizeProvisions(const MUnitHandle& loser, const MUnitHandle& winner) {
  if (!bValid(loser) || !bValid(winner)) return;
  if (loser->bLeaderIsUprisingOrIndependent() || winner->bLeaderIsUprisingOrIndependent()) return;
  const int32_t a = loser->iProvisions();
  if (a <= 0) return;
  loser->iSetGoods(GOODS_PROVISIONS, 0);
  const int32_t before = winner->iProvisions();
  winner->iAddGoods(GOODS_PROVISIONS, a);
  const int32_t surplus = std::max(0, a + before - winner->iGoodsCap(GOODS_PROVISIONS));
  const MCastleHandle home = winner->pHomeCastle();
  if (bValid(home) && !home->bIsSurrounded()) home->iAddFood(surplus);
}
