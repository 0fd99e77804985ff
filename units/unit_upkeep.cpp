// A unit's month: armies eat and may starve, broken sections recover, transports
// feed the soldiers they carry, work parties finish works on the map and learn
// their trade, castle repairers spend gold on walls, and ronin wander.
#include <algorithm>

#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "people/work_experience.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "turn/turn_helpers.h"
#include "world/game_state.h"
#include "world/saturating.h"
#include "world/world.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/speech.h"
#include "units/unit.h"

namespace {

constexpr uint16_t kStarvingWords = 18004;
constexpr uint16_t kCarriedSoldiersLostWords = 18005;
constexpr uint16_t kArmyLostWords = 18006;
constexpr uint16_t kArmyLostHomelessWords = 18007;
constexpr uint16_t kSectionsRecoveredWords = 18008;
// A castle keeps twenty months of its own food before it feeds an army outside.
constexpr int32_t kReserveMonths = 20;
// Turns a shortage into lost men in vStarve: a monthly need of 30 costs up to 600 soldiers.
constexpr int32_t kSoldiersPerProvision = 20;
constexpr int32_t kTransportSoldiersPerProvision = 30;
// Percentages of the lost men who come back to the home castle as wounded.
constexpr int32_t kWoundedOfLostArmy = 70;
constexpr int32_t kWoundedOfLostCargo = 80;
constexpr int32_t kAllTroopTypes = 0xF;
// Both the level at which the skill is granted and the number of levels spent on it.
constexpr int32_t kSkillFromLevel = 5;
constexpr int32_t kSkillNoticeSound = 4;
constexpr int32_t kRepairGoldPerScale = 10;
constexpr int32_t kRepairMerit = 2;
// Cell kinds of the works that the costs tell apart.
constexpr int32_t kKindField = KIND_FEATURE_BASE + static_cast<int32_t>(FCLASS_FIELD);
constexpr int32_t kKindPaddy = KIND_FEATURE_BASE + static_cast<int32_t>(FCLASS_PADDY);
constexpr int32_t kKindTown = KIND_FEATURE_BASE + static_cast<int32_t>(FCLASS_TOWN);




// The leader's aptitude that decides how fast a section of the troop type rallies.
int32_t iRallyAptitude(const MCommander& leader, int32_t troopType) {
  // Mounted guns rally by the better of two aptitudes. A type outside the four counts as 1.
  switch (troopType) {
    case TROOP_FOOT: return leader.iFootAptitude();
    case TROOP_CAVALRY: return leader.iCavalryAptitude();
    case TROOP_GUNS: return leader.iGunAptitude();
    case TROOP_MOUNTED_GUNS: return std::max(leader.iCavalryAptitude(), leader.iGunAptitude());
    default: return 1;
  }
}

struct MWorkField {
  EWorkKind kind;
  const char* notice;  // UTF-8
};

// An unknown work kind falls to building here and in the two switches below. The three defaults
// must agree, or a leader would be told of one skill and given another.
MWorkField WorkFieldOf(int32_t workKind) {
  switch (workKind) {
    case WORK_AGRICULTURE: return {WORK_AGRICULTURE, "%sの%sが農業能力を取得しました"};
    case WORK_COMMERCE: return {WORK_COMMERCE, "%sの%sが商業能力を取得しました"};
    default: return {WORK_BUILDING, "%sの%sが建設能力を取得しました"};
  }
}

bool bHasWorkSkill(const MCommander& leader, int32_t workKind) {
  switch (workKind) {
    case WORK_AGRICULTURE: return leader.bHasAgricultureSkill();
    case WORK_COMMERCE: return leader.bHasCommerceSkill();
    default: return leader.bHasBuildingSkill();
  }
}

void vGrantWorkSkill(MCommander& leader, int32_t workKind) {
  switch (workKind) {
    case WORK_AGRICULTURE: leader.bSetAgricultureSkill(); break;
    case WORK_COMMERCE: leader.bSetCommerceSkill(); break;
    default: leader.bSetBuildingSkill(); break;
  }
}

// The next level of a three-level work: level 1 becomes 2, 2 becomes 3, anything
// else starts at level 1.
int32_t iNextLevelFeature(int32_t feature, int32_t first) {
  // Counts on the three levels having consecutive codes, as bCompleteWork does when it derives the
  // level from the result.
  if (feature == first) return first + 1;
  if (feature == first + 1) return first + 2;
  return first;
}

// Gives 4, 7 and 12 merit for levels 1, 2 and 3.
int32_t iLevelMerit(int32_t level) { return level * level + 3; }

// The tamed code of a wild river or shallows code; -1 for a code outside the runs.
int32_t iTamedRiverCode(int32_t featureClass, int32_t code) {
  // River codes 35 to 44 become 15 to 24, and 55 to 58 become 63 to 66. The shallows below
  // continue both runs without overlap, with 25 to 34 and 67 to 70.
  if (featureClass == FCLASS_RIVER) {
    if (code >= 35 && code <= 44) return code - 20;
    if (code >= 55 && code <= 58) return code + 8;
    return -1;
  }
  if (code >= 45 && code <= 54) return code - 20;
  if (code >= 59 && code <= 62) return code + 8;
  return -1;
}

}  // namespace

// --- The month of one unit ---------------------------------------------------------------

void MUnit::vMonthlyUpkeep() {
  if (!bIsValid()) return;
  leader->bClearActed();
  bClearMovedThisMonth();
  bClearPlacing();
  switch (kind) {
    case UNIT_ARMY:
    case UNIT_NAVY: vArmyUpkeep(); break;
    case UNIT_TRANSPORT: vTransportUpkeep(); break;
    case UNIT_FARMING: vFarmingWork(); break;
    case UNIT_COMMERCE: vCommerceWork(); break;
    case UNIT_BUILDING: vBuildingWork(); break;
    case UNIT_RONIN: vRoninWander(); break;
    // The remaining kinds have no monthly work; clearing the marks above is their whole upkeep.
    default: break;
  }
}

void MUnit::vNoop1() const { (void)bIsValid(); }
void MUnit::vNoop2() const { (void)bIsValid(); }

void MUnit::vLeaderSays(uint16_t n) const {
  // Silent for other houses, so the upkeep steps can call this without asking who owns the unit.
  if (!bHouseIsPlayer()) return;
  // The map shows the unit before its leader speaks.
  iAnimateArrivalAtPoint(position, false);
  vShowSpeech(leader, sMessageOfCommander(n, leader), SPEECH_PAUSE, kSpeechDefault, kSpeechDefault,
              SPEECH_TAIL_LEFT, SPEECH_ANCHOR_TOP_LEFT, MRect());
}

void MUnit::vArmyUpkeep() {
  if (!bIsValid()) return;
  // Rebels live off the land.
  if (!leader->bIsUprisingOrIndependent()) {
    const int32_t need = iMonthlyProvisionNeed();
    int32_t have = goods[GOODS_PROVISIONS];
    if (gHexMap.iFeature(position) == FEATURE_BRANCH_CASTLE) {
      const MCastleHandle castle = gHexMap.pCastleAt(position);
      if (bInUse(castle) && !castle->bIsSurrounded() && castle->bFriendlyTo(pHouse())) {
        // With 5000 food and a monthly use of 200 the castle can spare 1000 and meets a need of
        // 150 in full. With 4050 it gives 50 and the army finds the other 100 itself. Below 4000
        // the clamp turns the negative spare into 0.
        const int32_t spare = castle->iFood() - kReserveMonths * castle->iMonthlyFoodUse();
        const int32_t draw = std::clamp(spare, 0, need);
        castle->iSubFood(draw);
        have += draw;
      }
    }
    goods[GOODS_PROVISIONS] = iSatSet(have - need, goodsCap[GOODS_PROVISIONS]);
    if (have - need < 0) {
      // vStarve may send the unit home, so validity and strength are asked again before the
      // sections are touched.
      vStarve(need);
      if (!bIsValid() || iSoldiersOfTypes(kAllTroopTypes) <= 0) return;
    }
  }
  vRecoverSections();
  bUpdateCannotAct();
}

// The whole month's need is lost, not only the part that was missing. The loss is
// shared out in passes so that small sections are emptied before big ones.
void MUnit::vStarve(int32_t need) {
  // Kept apart from the running loss, because the wounded are worked out from the full figure at
  // the end.
  const int32_t lost = std::min(kSoldiersPerProvision * need, iSoldiersOfTypes(kAllTroopTypes));
  vLeaderSays(kStarvingWords);
  int32_t loss = lost;
  // Sections of 50, 300 and 400 with a loss of 600 have a share of 200. The smallest holds less,
  // so 50 is cut from each, leaving 0, 250 and 350 and a loss of 450. The next share, 225, fits
  // both, leaves 25 and 125 and ends the loop. A further pass follows only when a section was
  // emptied, so the loop must end.
  while (loss > 0) {
    int32_t manned = 0;
    int32_t smallest = kSectionSoldiersMax;
    for (const MTroopSection& s : sections) {
      if (s.soldiers <= 0) continue;
      ++manned;
      smallest = std::min<int32_t>(smallest, s.soldiers);
    }
    if (manned == 0) break;
    // The remainder is dropped: a loss of 100 over three sections takes 33 from each, 99 in all.
    const int32_t share = loss / manned;
    const bool emptiesSmallest = smallest < share;
    const int32_t cut = emptiesSmallest ? smallest : share;
    for (MTroopSection& s : sections) {
      if (s.soldiers > 0) s.soldiers = static_cast<int16_t>(std::max(0, s.soldiers - cut));
    }
    if (iSoldiersOfTypes(kAllTroopTypes) <= 0) break;
    if (!emptiesSmallest) break;
    loss -= smallest * manned;
  }
  // The leader has to speak before vSendHome, since his speech needs the unit's position and its
  // leader.
  if (iSoldiersOfTypes(kAllTroopTypes) <= 0) {
    if (bInUse(homeCastle)) homeCastle->iAddWounded(lost * kWoundedOfLostArmy / 100);
    if (bHouseIsPlayer()) {
      vLeaderSays(kArmyLostWords);
      if (leader->pCastle().bIsNone()) vLeaderSays(kArmyLostHomelessWords);
    }
    vSendHome();
    return;
  }
  // Section 0 must stay manned while the army lives, so the first section with men lends it one: 0
  // and 125 become 1 and 124.
  if (sections[0].soldiers <= 0) {
    for (int32_t i = 1; i < kSectionCount; ++i) {
      if (sections[i].soldiers <= 0) continue;
      sections[i].soldiers = static_cast<int16_t>(sections[i].soldiers - 1);
      sections[0].soldiers = 1;
      break;
    }
  }
}

// Empty sections lose the broken flag without a roll and are not counted. The leader reports only
// when all the broken sections that still have men recover in the same month.
void MUnit::vRecoverSections() {
  int32_t broken = 0;
  int32_t healed = 0;
  for (MTroopSection& s : sections) {
    if (s.soldiers <= 0) {
      s.flags = static_cast<uint16_t>(s.flags & ~SECTION_BROKEN);
      continue;
    }
    if ((s.flags & SECTION_BROKEN) == 0) continue;
    ++broken;
    // Combat 60 and aptitude 2 give 60 * 3 / 5 = 36, plus a random part below 10.
    const int32_t chance = leader->iCombat() * (iRallyAptitude(*leader, s.troopType) + 1) / 5 + iRandomBelow(10);
    if (bChance(static_cast<uint32_t>(std::max(0, chance)))) {
      s.flags = static_cast<uint16_t>(s.flags & ~SECTION_BROKEN);
      ++healed;
    }
  }
  if (broken > 0 && healed == broken) vLeaderSays(kSectionsRecoveredWords);
}

void MUnit::vTransportUpkeep() {
  if (!bIsValid()) return;
  const int32_t carried = goods[GOODS_SOLDIERS];
  if (carried <= 0) return;
  // The store must outlast the meal: 900 soldiers eat 30, so 31 provisions leave 1 and nobody is
  // lost, while 30 leave 0 and all 900 are gone, 720 of them to the home castle as wounded.
  goods[GOODS_PROVISIONS] = std::max(0, goods[GOODS_PROVISIONS] - carried / kTransportSoldiersPerProvision);
  if (goods[GOODS_PROVISIONS] > 0) return;
  goods[GOODS_SOLDIERS] = 0;
  if (bInUse(homeCastle)) homeCastle->iAddWounded(carried * kWoundedOfLostCargo / 100);
  vLeaderSays(kCarriedSoldiersLostWords);
}

// --- Works --------------------------------------------------------------------------------

void MUnit::vFarmingWork() { vWorkMonth(WORK_AGRICULTURE); }
void MUnit::vCommerceWork() { vWorkMonth(WORK_COMMERCE); }

void MUnit::vBuildingWork() {
  // Repair has no fixed amount of work to count down and iWorkRateFor gives it no rate, so it
  // cannot go through vWorkMonth.
  if (bMissionIs(COMMAND_REPAIR)) {
    vRepairWork();
    return;
  }
  vWorkMonth(WORK_BUILDING);
}

void MUnit::vWorkMonth(int32_t workKind) {
  if (!bIsValid() || workLeft == 0) return;
  // A mission without a rate (none should carry work) makes no progress rather
  // than gaining work.
  const int32_t rate = std::max(0, iMonthlyWorkRate(true));
  // The rate was read before experience is added, so a level gained now speeds the next month's
  // work.
  workLeft = std::max(0, workLeft - rate);
  vGainWorkExperience(workKind);
  if (workLeft > 0) return;
  // Must run before the mission is cleared, because it picks the work by missionState and finds
  // the port's site through the target. Its answer is not used: a river that could not be tamed
  // ends the mission too.
  bCompleteWork();
  iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
}

bool MUnit::bCompleteWork() {
  const MPoint cell = position;
  const int32_t feature = gHexMap.iFeature(cell);
  int32_t merit = 0;
  switch (missionState) {
    case COMMAND_RECLAIM:
      // Reclaimable land climbs the paddy levels for 4, 7 and 12 merit; other land becomes a field
      // for 4.
      if (gHexMap.bCanReclaim(cell)) {
        const int32_t next = iNextLevelFeature(feature, FEATURE_PADDY_1);
        gHexMap.iSetFeature(cell, next);
        merit = iLevelMerit(next - FEATURE_PADDY_1 + 1);
      } else {
        gHexMap.iSetFeature(cell, FEATURE_FIELD);
        merit = 4;
      }
      break;
    case COMMAND_FLOOD_CONTROL: {
      // Cells that are neither river nor shallows keep their feature and still earn the merit.
      const int32_t cls = gHexMap.iFeatureClass(cell);
      if (cls == FCLASS_RIVER || cls == FCLASS_SHALLOWS) {
        const int32_t tamed = iTamedRiverCode(cls, feature);
        // A code outside the known runs cannot be tamed: the work is given up.
        if (tamed < 0) return false;
        gHexMap.iSetFeature(cell, tamed);
      }
      merit = 6;
      break;
    }
    case COMMAND_BUILD_TOWN: {
      const int32_t next = iNextLevelFeature(feature, FEATURE_TOWN_1);
      gHexMap.iSetFeature(cell, next);
      merit = iLevelMerit(next - FEATURE_TOWN_1 + 1);
      break;
    }
    case COMMAND_BUILD_BARRIER:
      gHexMap.iSetFeature(cell, FEATURE_BARRIER);
      merit = 3;
      break;
    case COMMAND_BUILD_PORT: {
      // The party works from a cell beside the bay, so the port goes on the target cell and not
      // under the unit.
      const MPoint site = ptTargetPosition();
      gHexMap.iSetFeature(site, FEATURE_PORT);
      gHexMap.iClearFlags(site, CELL_PORT_WORKS);
      if (bInUse(homeCastle)) gHexMap.iSetCastleNo(site, homeCastle->iId());
      merit = 10;
      break;
    }
    case COMMAND_BUILD_CASTLE: {
      gHexMap.iSetFeature(cell, FEATURE_BRANCH_CASTLE);
      const MCastleHandle castle = gHexMap.pCastleAt(cell);
      // Forts do not pass the castle's scale; at that limit the map gets its branch castle but the
      // count stays.
      if (bInUse(castle) && castle->iForts() < castle->iScale()) castle->iAddForts(1);
      merit = 8;
      break;
    }
    case COMMAND_BUILD_VILLAGE:
      gHexMap.iSetFeature(cell, FEATURE_VILLAGE);
      merit = 6;
      break;
    case COMMAND_BUILD_SMITHY:
      gHexMap.iSetFeature(cell, FEATURE_SMITHY);
      merit = 12;
      break;
    case COMMAND_BUILD_CHURCH: gHexMap.iSetFeature(cell, FEATURE_CHURCH); break;
    default: break;
  }
  if (merit > 0) leader->iGainMerit(merit, true);
  return true;
}

void MUnit::vRepairWork() {
  if (!bIsValid()) return;
  // A repair carries the marker 4095, which is not counted down. Another value, such as the 0 left
  // when the party walks away, ends the mission.
  if (workLeft != kOpenEndedRepair) {
    iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
    return;
  }
  const MCastleHandle castle = pTargetCastle();
  if (!bInUse(castle) || castle->iDefence() >= castle->iDefenceMax()) {
    iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
    return;
  }
  const int32_t cost = castle->iScale() * kRepairGoldPerScale;
  if (castle->iGold() < cost) {
    // A player's party waits for the gold; the computer's goes home.
    if (bHouseIsPlayer() || !bInUse(homeCastle)) return;
    // The party goes home only if that castle is unowned or still its house's own; otherwise it
    // keeps its mission and waits.
    const MHouseHandle owner = homeCastle->pOwner();
    if (owner.bIsNone() || owner == pHouse()) iSetMission(COMMAND_ENTER_CASTLE, TARGET_CASTLE, homeCastle->iId(), 0);
    return;
  }
  castle->iSubGold(cost);
  MWorkExperience* pair = leader->pWorkExperience(WORK_BUILDING);
  const int32_t skill = leader->bHasBuildingSkill() ? 100 : 0;
  // Combat 70, building level 2 and the skill give 70 + 40 + 100 = 210 and a divisor of 40 - 9 =
  // 31. With 300 defence missing the gain is 9 + 2 = 11. The lower bound of 1 prevents a division
  // by zero from x = 880 on.
  const int32_t x = leader->iCombat() + iWorkExperienceLevel(pair) * 20 + skill;
  const int32_t divisor = std::max(1, 40 - x / 22);
  int32_t gain = (castle->iDefenceMax() - castle->iDefence()) / divisor + 2;
  const MPoint site = castle->pPosition();
  // Rounded up, so 11 becomes 6 and the smallest gain of 2 still leaves 1. Snow and flood together
  // halve it once.
  if (gHexMap.bCellSnow(site) || gHexMap.bCellFlooded(site)) gain = (gain + 1) / 2;
  vBuildingExperience();
  if (gain < 1) return;
  // Read before the defence is added, so that a castle whose scale grew can be noticed and its
  // territory marked again.
  const int32_t scaleBefore = castle->iScale();
  castle->iAddDefence(gain);
  leader->iGainMerit(kRepairMerit, true);
  if (castle->iDefence() >= castle->iDefenceMax()) {
    iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
    const MHouseHandle house = pHouse();
    // The other repairers of the house at this castle are done as well.
    for (MUnit& other : gUnits) {
      if (&other == this || !other.bIsValid() || !other.bMissionIs(COMMAND_REPAIR)) continue;
      if (house.bIsNone() || other.pHouse() != house || !gHexMap.bAdjacent(other.position, site)) continue;
      other.iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
      leader->iGainMerit(kRepairMerit, true);
    }
  }
  if (castle->iScale() > scaleBefore) castle->vMarkTerritory();
}

void MUnit::vRoninWander() {
  if (!bIsValid()) return;
  // A ronin who has arrived gets a new goal and sets off the same month, since the target is read
  // again after iSetMission.
  if (position == ptTargetPosition()) {
    const MPoint next = ptRoninDestination(*this);
    iSetMission(COMMAND_ENTER_CASTLE, TARGET_CELL, iPackCell(next), 0);
  }
  iMoveAlongPath(ptTargetPosition());
}

// --- Experience ---------------------------------------------------------------------------

void MUnit::vAgricultureExperience() { vGainWorkExperience(WORK_AGRICULTURE); }
void MUnit::vCommerceExperience() { vGainWorkExperience(WORK_COMMERCE); }
void MUnit::vBuildingExperience() { vGainWorkExperience(WORK_BUILDING); }

// A leader without the skill learns twice as fast, and five levels make the skill.
void MUnit::vGainWorkExperience(int32_t workKind) {
  if (!bIsValid()) return;
  const MWorkField field = WorkFieldOf(workKind);
  MWorkExperience* pair = leader->pWorkExperience(field.kind);
  iAddWorkExperience(pair);
  if (bHasWorkSkill(*leader, field.kind)) return;
  iAddWorkExperience(pair);
  if (iWorkExperienceLevel(pair) < kSkillFromLevel) return;
  if (leader->bHouseIsPlayerControlled()) {
    char text[160];
    iFormatText(text, sizeof text, SJ(field.notice), leader->pCastle()->sDisplayName(), leader->sFullName());
    vNoticeMessage(text, kSkillNoticeSound);
  }
  vGrantWorkSkill(*leader, field.kind);
  // Five levels at 20 each weigh as much as the skill's 100 in iWorkRateFor, so trading them
  // leaves the leader's rate where it was.
  iSpendWorkExperience(pair, kSkillFromLevel);
}

// --- Work arithmetic ----------------------------------------------------------------------

int32_t MUnit::iWorkCostAt(int32_t state, const MPoint& cell) const {
  // The work a command needs on a cell, to be worn down by the monthly rate; -1 for a command
  // without a cost. Raising a first-level paddy costs 197, a second-level one 395.
  const int32_t cellKind = gHexMap.iCellKind(cell);
  const int32_t feature = gHexMap.iFeature(cell);
  const bool plainOrRoad = cellKind == KIND_PLAIN || cellKind == TCLASS_ROAD;
  switch (state) {
    case COMMAND_RECLAIM:
      if (cellKind == TCLASS_HILLS) return 165;
      if (plainOrRoad) return 100;
      if (cellKind == kKindField) return 48;
      if (cellKind == kKindPaddy) {
        if (feature == FEATURE_PADDY_1) return 197;
        if (feature == FEATURE_PADDY_2) return 395;
      }
      return 131;
    case COMMAND_FLOOD_CONTROL: return 100;
    case COMMAND_BUILD_TOWN:
      if (plainOrRoad) return 100;
      if (cellKind == kKindTown) {
        if (feature == FEATURE_TOWN_1) return 197;
        if (feature == FEATURE_TOWN_2) return 395;
      }
      return 131;
    case COMMAND_BUILD_BARRIER: return cellKind == TCLASS_ROAD ? 100 : 131;
    case COMMAND_BUILD_PORT: return 197;
    case COMMAND_REPAIR: return 0;
    case COMMAND_BUILD_CASTLE:
      if (cellKind == TCLASS_HILLS) return 230;
      return plainOrRoad ? 165 : 197;
    case COMMAND_BUILD_VILLAGE: return plainOrRoad ? 100 : 131;
    case COMMAND_BUILD_SMITHY: return plainOrRoad ? 165 : 230;
    default: return -1;
  }
}

int32_t MUnit::iMonthlyWorkRate(bool halve) const { return bIsValid() ? iWorkRateFor(missionState, halve) : -1; }

// The work one month would bring under the given command at the unit's present cell. The command
// need not be its mission. -1 means that the command has no rate.
int32_t MUnit::iWorkRateFor(int32_t state, bool halve) const {
  if (!bIsValid()) return -1;
  EWorkKind field = WORK_BUILDING;
  bool skill = false;
  switch (state) {
    case COMMAND_RECLAIM:
    case COMMAND_FLOOD_CONTROL:
      field = WORK_AGRICULTURE;
      skill = leader->bHasAgricultureSkill();
      break;
    case COMMAND_BUILD_TOWN:
    case COMMAND_BUILD_BARRIER:
      field = WORK_COMMERCE;
      skill = leader->bHasCommerceSkill();
      break;
    case COMMAND_BUILD_PORT:
    case COMMAND_BUILD_CASTLE:
    case COMMAND_BUILD_VILLAGE:
    case COMMAND_BUILD_SMITHY:
    case COMMAND_BUILD_CHURCH: skill = leader->bHasBuildingSkill(); break;
    default: return -1;
  }
  const int32_t x = leader->iPolitics() + iWorkExperienceLevel(leader->pWorkExperience(field)) * 20 + (skill ? 100 : 0);
  const int32_t feature = gHexMap.iFeature(position);
  int32_t rate = 0;
  if (state == COMMAND_RECLAIM) {
    // With x = 120 the three paddy levels are worked at 41, 61 and 73, so the rate grows more
    // slowly than the cost.
    const int32_t b = feature == FEATURE_PADDY_1 ? 2 : feature == FEATURE_PADDY_2 ? 3 : 1;
    rate = b * (x / (b + 2)) + 1;
  } else if (state == COMMAND_BUILD_TOWN) {
    const int32_t m = feature == FEATURE_TOWN_1 ? 2 : feature == FEATURE_TOWN_2 ? 3 : 1;
    rate = m * (x / (m + 2));
  } else {
    rate = x / 3;
  }
  // Snow and flood each halve the rate, rounding up: 41 becomes 21, and 11 if both lie. A rate of
  // 1 stays 1, so weather does not stop a work.
  if (halve && rate >= 0) {
    if (gHexMap.bCellSnow(position)) rate = (rate + 1) / 2;
    if (gHexMap.bCellFlooded(position)) rate = (rate + 1) / 2;
  }
  return rate;
}

// Snow lies until the third month and floods last until the ninth: the months
// until then run at half rate.
int32_t MUnit::iWorkMonths(int32_t work, int32_t state) const {
  if (work < 1) return -1;
  if (work == kOpenEndedRepair) return 0;
  const int32_t rate = iWorkRateFor(state == COMMAND_NONE ? iMission() : state, false);
  if (rate <= 0) return 0;
  const int32_t month = gGameState.iMonth();
  int32_t slow = 0;
  if (gHexMap.bCellSnow(position)) {
    // The count runs past the new year: snow in month 11 gives 15 - 11 = 4 slow months, in month 2
    // it gives 1. Where snow and flood both lie, the snow decides.
    slow = month < 4 ? 3 - month : 15 - month;
  } else if (gHexMap.bCellFlooded(position)) {
    slow = month < 10 ? 9 - month : 21 - month;
  }
  const int32_t halfRate = (rate + 1) / 2;
  // Work of 197 at rate 61 with one slow month: 31 is done at half rate, 166 remain, and (166 +
  // 60) / 61 = 3 further months make 4.
  for (int32_t i = 1; i <= slow; ++i) {
    work -= halfRate;
    if (work <= 0) return i;
  }
  return slow + (work + rate - 1) / rate;
}

// COMMAND_NONE makes iWorkMonths use the unit's own mission. 0 stands for an open-ended repair or
// a mission without progress, -1 for an invalid unit or no work left.
int32_t MUnit::iMonthsToFinish() const {
  if (!bIsValid()) return -1;
  if (workLeft == kOpenEndedRepair) return 0;
  return iWorkMonths(workLeft, COMMAND_NONE);
}
