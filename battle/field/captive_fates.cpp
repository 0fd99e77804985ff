// The fates of captives: each commander of the beaten side who did not get away is
// released, taken into the captor's service or put to death; a player captor
// decides on the commander card, the computer by its rules.
#include <algorithm>
#include <array>

#include "battle/field/battle_manager.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/util.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/month_random.h"
#include "units/unit.h"
#include "windows/army_detail_window.h"
#include "windows/biography_window.h"
#include "windows/castle_detail_window.h"
#include "windows/commander_card_window.h"
#include "windows/commander_info_window.h"
#include "windows/princess_info_window.h"
#include "windows/skill_info_window.h"
#include "windows/treasure_info_window.h"
#include "world/game_state.h"

namespace {

// The none test comes first so that the short circuit keeps an empty handle from being followed to
// a record.
template <class Handle>
bool bValid(const Handle& h) {
  return !h.bIsNone() && h->bIsValid();
}

constexpr uint32_t kCardMenuWord = 96;
constexpr uint32_t kCardLockWord = 8;
constexpr int32_t kExemptionKey = 2147483647;
// The sort key of the captive list: 9 - status, so that house heads come last.
constexpr int32_t kStatusOrderProperty = 13;

// The persons the computer spares as captives.
constexpr std::array<int32_t, 69> kExemptRecords = {
    11,  25,  26,  28,  77,  133, 136, 149, 151, 161, 163, 164, 168, 173, 178, 180, 182, 185, 199, 205, 207, 212, 222,
    231, 237, 242, 243, 254, 255, 268, 275, 292, 293, 297, 298, 302, 306, 314, 316, 350, 377, 391, 398, 404, 409, 422,
    424, 425, 430, 443, 444, 468, 502, 516, 543, 548, 551, 554, 564, 567, 595, 613, 614, 621, 624, 638, 649, 685, 686};

// Moves the chain over one head at a time. Each commander is removed before he is inserted, so he
// is not linked in both chains at once, and the step cap ends the loop even if the chain should
// not run empty.
void vFreeInto(MCommanderChain& captives, MCommanderChain& side) {
  for (int32_t steps = 0; !captives.bIsEmpty() && steps < kCommanderCount; ++steps) {
    const MCommanderHandle c = captives.pHead();
    captives.pRemove(c);
    side.pInsert(c);
  }
}

}  // namespace

// Fills the captives list with the beaten side's people and returns how many there are to decide
// on. The winner's own people held by the loser go back to the winner's chain first and are not
// judged. Without a winner it returns 0 and leaves both captive chains alone.
int32_t MBattleManager::iGatherCaptives() {
  captives.pSetAt(0, MCommanderHandle());
  int32_t n = 0;
  // An attacker's win without a battle kind does not count here; it falls through to the
  // defender's test and from there to 0.
  if (bAttackerWon() && kind != BATTLE_NONE) {
    vFreeInto(attackerCaptives, attackerChain);
    n = defenderCaptives.iCopyToList(captives);
  } else if (bDefenderWon()) {
    vFreeInto(defenderCaptives, defenderChain);
    n = attackerCaptives.iCopyToList(captives);
  } else {
    return 0;
  }
  // The chains are cleared only after the copy above, because from here on the list alone says who
  // was taken.
  vClearAttackerCaptives();
  vClearDefenderCaptives();
  captives.vSortByColumn(kStatusOrderProperty, true);
  // Bounded by what the list holds, so that the caller's index stays inside it.
  return std::min(n, captives.iCount());
}

// Judges the captives one by one, carrying out each fate before looking at the next. The answer is
// 1 only when nobody was killed or taken into service, which includes a battle without captives; a
// single death or change of service turns it to 0.
int32_t MBattleManager::iDecideCommanderFates(const MCommanderHandle& captorHead) {
  int32_t spared = 1;
  const int32_t count = iGatherCaptives();
  if (count == 0 || (!bAttackerWon() && !bDefenderWon())) return spared;
  const MHouseHandle captorHouse = captorHead->pHouse();
  for (int32_t i = 0; i < count; ++i) {
    const MCommanderHandle captive = captives.pAt(i);
    if (!bValid(captive)) continue;
    ECaptiveFate fate = FATE_RELEASE;
    // A captor without a lord has no house to offer service in, so he only kills, in 90 cases of
    // 100, or releases.
    if (captorHead->bIsUprisingOrIndependent()) {
      fate = bChance(90) ? FATE_DEATH : FATE_RELEASE;
    } else if (captive->bIsUprisingLeader()) {
      vInfoMessage(sMessageOfText(17020, captive->sFullName()), kNoSound);
      fate = FATE_DEATH;
    } else if (captorHead->bHouseIsPlayerControlled()) {
      {
        // The lock lives only inside these braces: it has to be gone before vResetModalState runs.
        MMenuLock lock(kCardMenuWord, kCardLockWord);
        const int32_t chosen = iRunCaptiveCard(captorHouse, captive);
        // Whatever the card returns besides death or service, such as closing it without a choice,
        // counts as release.
        fate = chosen == FATE_DEATH ? FATE_DEATH : chosen == FATE_SERVICE ? FATE_SERVICE : FATE_RELEASE;
      }
      vResetModalState();
    } else {
      fate = iChooseCaptiveFate(captorHouse, captive);
      // The fate itself is the index, so the messages must stay in the order of the ECaptiveFate
      // values, and those must run from 0 to 2.
      static constexpr uint16_t kFateMessages[3] = {17015, 17019, 17024};
      const char* text = sMessageOfTwoCommanders(kFateMessages[fate], captive, captorHead, "", "");
      // Outside a battle the news is shown only when one of the two heads belongs to a player.
      if (kind != BATTLE_NONE || bAnyHeadIsPlayer()) vInfoMessage(text, kNoSound);
    }

    // Has to be read before the switch, which moves the captive to a castle of the captor;
    // afterwards his old house could no longer be asked whether he was its head.
    if (fate == FATE_SERVICE && captive->pHouse()->pHead() == captive) fallenHouse = captive->pHouse();
    switch (fate) {
      case FATE_RELEASE:
        vAwardVictorMerit(MERIT_FOR_CAPTIVE);
        vSendCommanderHome(captive, captorHouse);
        break;
      case FATE_DEATH:
        vMoveToFallen(captive);
        spared = 0;
        break;
      case FATE_SERVICE:
        vAwardVictorMerit(MERIT_FOR_CAPTIVE);
        vMoveCommanderToCastle(captive, captorHouse);
        spared = 0;
        break;
    }
  }
  gCastleDetailWindow.vClose();
  gCommanderInfoWindow.vClose();
  gBiographyWindow.vClose();
  gTreasureInfoWindow.vClose();
  gArmyDetailWindow.vClose();
  gPrincessInfoWindow.vClose();
  gSkillInfoWindow.vClose();
  return spared;
}

bool MBattleManager::bAnyHeadIsPlayer() const {
  return attackerHead->bHouseIsPlayerControlled() || defenderHead->bHouseIsPlayerControlled();
}

// The tests run in a fixed order and the first that hits decides: defection, the fall of a
// player's last castle, exemption, hatred, ability and finally age. Moving one changes the odds of
// all that follow.
ECaptiveFate MBattleManager::iChooseCaptiveFate(const MHouseHandle& captorHouse, const MCommanderHandle& captive) {
  if (bCommanderDefects(captorHouse, captive)) return FATE_SERVICE;
  const MHouseHandle house = captive->pHouse();
  if (bSiegeWonOverHouse(captive) && house->bIsPlayer() && captive->bIsDaimyo()) return FATE_DEATH;
  if (bIsExemptCommander(captive)) return FATE_RELEASE;
  const int32_t r = captorHouse->iRelation(house);
  const int32_t d = captive->iAffinityDistance(captorHouse->pHead());
  // Lowest, at 1, with relation 15 and distance 8. Relation 5 and distance 4 give (100 + 64) / 20
  // + 1 = 9; relation 0 and distance 0 give 481 / 20 + 1 = 25.
  const int32_t hatred = ((15 - r) * (15 - r) + 4 * (8 - d) * (8 - d)) / 20 + 1;
  if (bChance(static_cast<uint32_t>(std::max(0, hatred)))) return FATE_DEATH;
  // Three separate rolls, one hit being enough: abilities of 50, 50 and 50 save the captive in
  // about seven cases of eight.
  if (bChance(static_cast<uint32_t>(std::max(0, captive->iPolitics()))) ||
      bChance(static_cast<uint32_t>(std::max(0, captive->iCombat()))) ||
      bChance(static_cast<uint32_t>(std::max(0, captive->iIntelligence())))) {
    return FATE_RELEASE;
  }
  // Comes to the age minus 20, held between 0 and 100: nobody up to 20 dies by this roll, and at
  // 60 the chance is 40.
  const int32_t age = 100 - std::min(100, std::max(0, 120 - captive->iAge()));
  return bChance(static_cast<uint32_t>(age)) ? FATE_DEATH : FATE_RELEASE;
}

// The two refusals come before the two grounds for sparing, so a player's commander on the hard
// level, or one who falls in the ten percent, is judged like anyone else even if he is on the
// list.
bool MBattleManager::bIsExemptCommander(const MCommanderHandle& captive) const {
  if (gGameState.bHardLevel() && captive->bHouseIsPlayerControlled()) return false;
  if (bGamePercent(10, captive->iNumber(), kExemptionKey)) return false;
  if (captive->bIsBornRetainer()) return true;
  return std::find(kExemptRecords.begin(), kExemptRecords.end(), captive->iNumber()) != kExemptRecords.end();
}

bool MBattleManager::bHouseHasOneCastle(const MCommanderHandle& commander) const {
  return commander->pHouse()->iCastleCount() == 1;
}

// Must be asked while the lost castle still counts for the beaten house; a count of 0 does not
// pass the test.
bool MBattleManager::bSiegeWonOverHouse(const MCommanderHandle& commander) const {
  return bSiegeAttackerWon() && bHouseHasOneCastle(commander);
}

// Not limited to 0..100; bCommanderDefects deals with both ends. Loyalty 80, distances 6 to the
// captor and 2 to his own lord, duty 8 and 12 years served give (80 + 60 + 80 + 12) / 4 = 58.
int32_t MBattleManager::iServiceRefusalChance(const MHouseHandle& captorHouse, const MCommanderHandle& captive) const {
  const int32_t towardCaptor = captive->iAffinityDistance(captorHouse->pHead());
  const int32_t towardOwn = captive->iAffinityDistance(captive->pDaimyo());
  return (captive->iLoyalty() + 15 * (towardCaptor - towardOwn) + 10 * captive->iDuty() + captive->iYearsServed()) / 4;
}

bool MBattleManager::bCommanderDefects(const MHouseHandle& captorHouse, const MCommanderHandle& captive) const {
  if (captive->iRank() == RANK_DAIMYO || captive->bIsKinOfDaimyo()) {
    // Only the last castle of a computer house lost to a siege breaks a lord's kin.
    if (!bSiegeWonOverHouse(captive) || captive->pHouse()->bIsPlayer()) return false;
  }
  // When the defender holds out in a siege, a captive without a unit does not change sides,
  // whatever his loyalty.
  if (kind == BATTLE_SIEGE && bDefenderWon() && !bValid(captive->pUnit())) return false;
  const int32_t b = iServiceRefusalChance(captorHouse, captive);
  if (b >= 100) return false;
  if (b <= 0) return true;
  // The value is the chance of refusing, hence the negation: with 58 he changes sides in 42 cases
  // of 100.
  return !bChance(static_cast<uint32_t>(b));
}

// Settles the new retainer in three steps: choosing a castle, moving him there with his unit if he
// has one, and resetting the record he brings from his old house.
void MBattleManager::vMoveCommanderToCastle(const MCommanderHandle& commander, const MHouseHandle& captorHouse) {
  MCastleHandle destination = castle;
  // After a field battle, or without a contested castle, he goes to the castle of the commander at
  // the head of the winner's chain.
  if (kind == BATTLE_FIELD || !bValid(destination)) {
    destination = bAttackerWon() ? attackerChain.pHead()->pCastle() : defenderChain.pHead()->pCastle();
  }
  // A side whose lead is gone leaves no castle to go to: the captor's capital takes
  // him, so that he stands somewhere.
  if (!bValid(destination)) destination = captorHouse->pCapital();

  commander->pSetCastle(destination);
  const MUnitHandle unit = commander->pUnit();
  if (bValid(unit)) {
    if (!commander->bIsUprisingOrIndependent()) {
      // The old home is looked up and left before pSetHomeCastle overwrites the link that leads to
      // it.
      const MCastleHandle home = unit->pHomeCastle();
      if (bValid(home)) home->vRemoveUnit(unit);
    }
    if (bValid(destination)) destination->vAddUnit(unit);
    unit->pSetHomeCastle(destination);
    unit->vSendHome();
    gMapWindow.vDrawCell(unit->ptPosition());
  } else if (bAttackerWon()) {
    vAddAttackerCommander(commander);
  } else if (bValid(destination)) {
    // Nothing after the fates links a defender's new retainer into a castle: he is
    // linked here, so that he stands in his castle's chain.
    destination->vAddCommander(commander);
  }

  // A former lord or rising leader starts again at the bottom as a foot captain without merit,
  // while others keep a share of theirs and are ranked by it.
  if (commander->bIsDaimyo() || commander->bIsUprisingOrIndependent()) {
    commander->iSetMerit(0);
    commander->iSetRank(RANK_FOOT_CAPTAIN);
    commander->iSetStatus(STATUS_RETAINER);
    commander->vRefreshCourtRankFlag(false);
  } else {
    commander->iHalveMeritAndRerank();
  }
  commander->bClearFormerHouse();
  commander->bClearPromisedDefection();
  commander->iSetServiceYear(gGameState.iYear());
  commander->bSetActed();
  commander->iRollLoyaltyFor(captorHouse);
}
