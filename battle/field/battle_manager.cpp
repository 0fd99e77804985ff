// The battle record, its set-ups, the five entry points and the course of a siege.
#include "battle/field/battle_manager.h"

#include <algorithm>

#include "battle/field/field_battle.h"
#include "battle/siege/siege.h"
#include "battle/siege/sortie_window.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "ui/avmgr.h"
#include "ui/grpmgr.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/speech.h"
#include "units/unit.h"
#include "world/game_state.h"
#include "world/window_registry.h"
#include "world/world.h"

// One global record carries a fight from set-up to settlement. An entry point first runs a set-up,
// which fills in the two sides, zeroes the result word and empties the five chains; then the
// fight, or the outright win, ORs a winner bit into the result; last, the aftermath or the captive
// steps work from that record. The order matters, because a set-up wipes whatever result and
// chains were there before. The active flag stays up from set-up to settlement, and the paths that
// skip the aftermath lower it themselves.
MBattleManager gBattleManager;

namespace {

template <class Handle>
bool bValid(const Handle& h) {
  // The none test has to come first: the handle is only followed when it refers to a record.
  return !h.bIsNone() && h->bIsValid();
}

// The menu of the siege and of the captive card: the map's commands that only show.
constexpr uint32_t kBattleMenuWord = 96;
constexpr uint32_t kBattleLockWord = 8;

constexpr int32_t kSiegeMusic = 13;
constexpr int32_t kErrorSound = 3;
// Won and lost are heard from the player's side, so a castle he holds against an attacker also
// gets the won sound.
constexpr int32_t kSiegeWonSound = 19;
constexpr int32_t kSiegeLostSound = 20;
constexpr int32_t kOthersWonSound = 33;
constexpr int32_t kOthersLostSound = 34;

// A unit's side is led by its leader when he rises on his own account, else by the
// head of its house.
MCommanderHandle pHeadOfUnit(const MUnit& unit) {
  return unit.bLeaderIsUprisingOrIndependent() ? unit.pLeader() : unit.pHouseHead();
}

// Place 0 puts the speech tail on the left, any other value on the right, so the two speakers of a
// dialogue pass 0 and 1.
void vSpeakAt(const MCommanderHandle& speaker, const char* text, int32_t place) {
  vShowSpeech(speaker, text, SPEECH_PAUSE, kSpeechDefault, kSpeechDefault,
              place == 0 ? SPEECH_TAIL_LEFT : SPEECH_TAIL_RIGHT, SPEECH_ANCHOR_TOP_LEFT, MRect());
}

}  // namespace

MBattleManager::MBattleManager() : captives(kCommanderCount), alliedHouses(kHouseCount) {}

// --- Chains ---------------------------------------------------------------------------------

void MBattleManager::vAddTo(MCommanderChain& chain, const MCommanderHandle& commander) {
  if (bValid(commander)) chain.pInsert(commander);
}

// The membership test keeps captivesTaken honest: a captive reported twice to the same chain is
// neither inserted nor counted again. Only the given chain is searched, so the caller takes the
// person out of any other chain first.
void MBattleManager::vAddCaptive(MCommanderChain& chain, const MCommanderHandle& commander) {
  if (!bValid(commander) || chain.bContains(commander)) return;
  vAddTo(chain, commander);
  ++captivesTaken;
}

void MBattleManager::vRemoveFrom(MCommanderChain& chain, const MCommanderHandle& commander) {
  if (bValid(commander)) chain.pRemove(commander);
}

void MBattleManager::vClear(MCommanderChain& chain) {
  // The head is removed again and again, which unlinks each person properly. The step limit is one
  // more than kCommanderCount, enough for the longest sound chain, and it ends the loop if damaged
  // links would never let the chain run empty.
  for (int32_t steps = 0; !chain.bIsEmpty() && steps <= kCommanderCount; ++steps) chain.pRemove(chain.pHead());
  // A chain whose links loop has been reported by the walk; it is let go whole.
  chain.pSetHead(MCommanderHandle());
}

// The commander leaves his side's chain before he enters the fallen one, since a person may stand
// in only one chain at a time.
void MBattleManager::vMoveToFallen(const MCommanderHandle& commander) {
  if (!bValid(commander)) return;
  if (attackerChain.bContains(commander)) {
    attackerChain.pRemove(commander);
  } else if (defenderChain.bContains(commander)) {
    defenderChain.pRemove(commander);
  }
  fallenChain.pInsert(commander);
}

void MBattleManager::vAddAlliedHouse(const MHouseHandle& house) {
  for (int32_t i = 0; i < alliedHouses.iCapacity(); ++i) {
    const MHouseHandle listed = alliedHouses.pAt(i);
    // The first none entry ends the list. With two houses listed, the scan stops at index 2;
    // naming either of them again returns early and leaves alliedCount at 2.
    if (listed.bIsNone()) break;
    if (listed == house) return;
  }
  alliedHouses.pSetAt(alliedHouses.iCount(), house);
  ++alliedCount;
}

// --- Set-ups --------------------------------------------------------------------------------

void MBattleManager::vClearSides() {
  // A none house in the first slot is enough to empty the list, because vAddAlliedHouse stops
  // reading there.
  alliedHouses.pSetAt(0, MHouseHandle());
  reliefHouse = MHouseHandle();
  alliedCount = 0;
  reliefTroopsReturned = 0;
  surrendered = 0;
  fallenHouse = MHouseHandle();
  // The entry points only OR winner bits into the result, so it must start from zero or an earlier
  // battle's winner would show through.
  result = 0;
}

// Both heads come from pHeadOfUnit, so a rising leader stands for himself and not for a house.
// Each side's chain is cleared before its leader is inserted; a unit not in use leaves its chain
// empty.
void MBattleManager::vSetUpFieldBattle(MUnit& attacker, MUnit& defender) {
  active = 1;
  castle = MCastleHandle();
  attackerHead = pHeadOfUnit(attacker);
  defenderHead = pHeadOfUnit(defender);
  attackingUnit = MUnitHandle(attacker);
  defendingUnit = MUnitHandle(defender);
  castleOwner = MHouseHandle();
  vClearSides();
  kind = BATTLE_FIELD;
  vClearAttackerChain();
  if (attacker.bIsValid()) vAddAttackerCommander(attacker.pLeader());
  vClearDefenderChain();
  if (defender.bIsValid()) vAddDefenderCommander(defender.pLeader());
  vClearAttackerCaptives();
  vClearDefenderCaptives();
  vClearFallen();
}

// Fills the record completely before anything can fail. On false the record therefore names this
// siege and is still active, and bRunSiege lowers the flag.
bool MBattleManager::bSetUpSiege(MUnit& attacker, const MCastleHandle& besieged) {
  active = 1;
  castle = besieged;
  attackerHead = attacker.pHouseHead();
  defenderHead = besieged->pOwnerHead();
  attackingUnit = MUnitHandle();
  defendingUnit = MUnitHandle();
  castleOwner = besieged->pOwner();
  vClearSides();
  kind = BATTLE_SIEGE;
  // The castle field must already be set, as bLoadSiegeMap reads it. The answer is kept until the
  // chains are cleared, so that a siege called off leaves nobody from an earlier battle in them.
  const bool loaded = bLoadSiegeMap();
  vClearAttackerChain();
  vClearDefenderChain();
  vClearAttackerCaptives();
  vClearDefenderCaptives();
  vClearFallen();
  // Without its map the siege would be fought on whatever the last one left in the
  // element tables: it is called off instead.
  if (!loaded) return false;
  // Runs after the chains are emptied; clearing them later would drop anyone entered during the
  // preparation.
  return gSortieWindow.bPrepareSiege(attacker, besieged);
}

bool MBattleManager::bLoadSiegeMap() {
  // Castles of the shared kind all use the one common map; any other castle's id is its map
  // number.
  const int32_t n = castle->iSiegeMapKind() == kSharedSiegeMapKind ? kSharedSiegeMap : castle->iId();
  if (gSiege.bLoadMap(n)) return true;
  vWarningMessage(SJ("攻城戦データのロードに失敗しました"), kErrorSound);
  return false;
}

// The agent's leader goes straight into the attacker captives, since no fight decides whether he
// is caught. Nobody enters the defender chain, and castleOwner stays none, unlike in a siege.
void MBattleManager::vSetUpCastleWithoutBattle(MUnit& attacker, const MCastleHandle& target) {
  castle = target;
  attackerHead = attacker.pHouseHead();
  defenderHead = target->pOwnerHead();
  attackingUnit = MUnitHandle();
  defendingUnit = MUnitHandle();
  castleOwner = MHouseHandle();
  vClearSides();
  kind = BATTLE_NONE;
  vClearAttackerChain();
  vClearDefenderChain();
  vClearAttackerCaptives();
  vClearDefenderCaptives();
  if (attacker.bIsValid()) vAddAttackerCaptive(attacker.pLeader());
  vClearFallen();
}

void MBattleManager::vSetUpUnitWithoutBattle(MUnit& attacker, const MUnitHandle& target) {
  castle = MCastleHandle();
  attackerHead = attacker.pHouseHead();
  defenderHead = pHeadOfUnit(*target);
  attackingUnit = MUnitHandle();
  defendingUnit = MUnitHandle();
  castleOwner = MHouseHandle();
  vClearSides();
  kind = BATTLE_NONE;
  vClearAttackerChain();
  vClearDefenderChain();
  // The target's leader is entered only for the time his side is heard; iRepelUnitAttack clears
  // this chain again before it returns.
  if (target->bIsValid()) vAddDefenderCommander(target->pLeader());
  vClearAttackerCaptives();
  vClearDefenderCaptives();
  if (attacker.bIsValid()) vAddAttackerCaptive(attacker.pLeader());
  vClearFallen();
}

// --- Entry points ---------------------------------------------------------------------------

namespace {

// The battle board takes the whole screen: the game's temporary windows go first,
// drawn away in one go.
void vClearScreenForBattle() {
  gGrpMgr.iHoldScreen(1);
  vHideTemporaryWindows();
  gGrpMgr.iHoldScreen(0);
}

}  // namespace

// The record is set up before the units are tested, so even a battle that is not fought replaces
// the previous record. An answer of 0 does not prove that nothing was fought: a settled battle
// without a succession gives 0 too.
int32_t MBattleManager::iRunFieldBattle(MUnit& attacker, MUnit& defender) {
  vClearScreenForBattle();
  if (gMapWindow.bShown()) gMapWindow.iScrollToCell(attacker.ptPosition());
  vSetUpFieldBattle(attacker, defender);
  // With a unit not in use there is nobody to fight: nothing is fought and nothing
  // settled, and the record reads undecided.
  if (!attacker.bIsValid() || !defender.bIsValid()) {
    // One of the two units may have been in use, and its leader then already stands in a chain. He
    // is unlinked here because no aftermath will do it.
    vClearAttackerChain();
    vClearDefenderChain();
    active = 0;
    return 0;
  }
  ++fieldBattlesFought;
  gFieldBattle.vRunBattle(attacker, defender);
  // Only a winner sets a bit: a battle whose days ran out, or that nobody won, stays
  // undecided.
  if (gFieldBattle.iOutcome() != OUTCOME_DAYS_OVER) {
    if (gFieldBattle.iWinner() == kAttackerSide) {
      result |= kAttackerWon;
    } else if (gFieldBattle.iWinner() == kDefenderSide) {
      result |= kDefenderWon;
    }
  }
  vClearScreenForBattle();
  return iSettleAftermath();
}

// The speeches and the looting come first, while the record still holds the previous battle. The
// win is set only after the set-up, which would otherwise erase it. No battle is fought, so
// fieldBattlesFought stays as it is.
int32_t MBattleManager::iOverrunUnit(MUnit& attacker, MUnit& defender) {
  vOverrunUnit(attacker, defender, defender.bIsTransport());
  vSetUpFieldBattle(attacker, defender);
  result |= kAttackerWon;
  return iSettleAftermath();
}

// The menu words are saved first and put back on both paths, after the return to map mode, so a
// siege called off leaves the menu as it was. Only a prepared siege is counted.
bool MBattleManager::bRunSiege(MUnit& attacker, const MCastleHandle& besieged) {
  uint32_t menuWord = 0;
  uint32_t lockWord = 0;
  gWorld.vSaveMenuState(menuWord, lockWord);
  gWorld.vRestoreMenuState(kBattleMenuWord, kBattleLockWord);
  gWorld.iEnterSiegeMode();
  const bool prepared = bSetUpSiege(attacker, besieged);
  if (prepared) {
    ++siegesFought;
    vFightSiege();
    iSettleAftermath();
    // Tested after the settlement, so this relies on the aftermath leaving kind and result in
    // place.
    if (bSiegeAttackerWon()) ++siegesWon;
  }
  gWorld.iEnterMapMode();
  gWorld.vRestoreMenuState(menuWord, lockWord);
  // A siege called off never reaches the aftermath, so the flag is lowered here; otherwise the
  // battle would go on reading as active.
  if (!prepared) active = 0;
  return prepared;
}

// Does without iSettleAftermath: the fates are decided with the defender's head as captor, then
// the fallen are settled, then a succession runs if needed. The flag is raised and lowered here
// because this set-up does not touch it.
int32_t MBattleManager::iRepelUnitAttack(MUnit& agentUnit, const MUnitHandle& target) {
  active = 1;
  vSetUpUnitWithoutBattle(agentUnit, target);
  result |= kDefenderWon;
  const int32_t fates = iDecideCommanderFates(defenderHead);
  vSettleFallen();
  // The set-up left fallenHouse none, so a house found here was recorded while the fates and the
  // fallen were settled.
  if (bValid(fallenHouse)) fallenHouse->bSuccession(true);
  // The target's leader stood in the defender chain only while his side was heard.
  vClearDefenderChain();
  active = 0;
  return fates;
}

// Takes the same steps as iRepelUnitAttack, but has no defender chain to clear, since this set-up
// leaves it empty.
int32_t MBattleManager::iRepelCastleAttack(MUnit& agentUnit, const MCastleHandle& target) {
  active = 1;
  vSetUpCastleWithoutBattle(agentUnit, target);
  result |= kDefenderWon;
  const int32_t fates = iDecideCommanderFates(defenderHead);
  vSettleFallen();
  if (bValid(fallenHouse)) fallenHouse->bSuccession(true);
  active = 0;
  return fates;
}

// --- The siege's course ---------------------------------------------------------------------

void MBattleManager::vFightSiege() {
  // Decided once, before the siege, so that starting, stopping and restoring the music follow the
  // same answer even if the castle changes hands.
  const bool shown = attackerHead->bHouseIsPlayerControlled() || castle->bOwnerIsPlayer() || gGameState.bShowSieges();
  const int32_t music = gAvMgr.iCurrentMusic();
  // A castle without soldiers gets no siege music, yet the music playing before is still stopped
  // and restored below.
  if (shown && castle->iSoldiers() > 0) gAvMgr.iChangeMusic(kSiegeMusic, 1, 0);
  result |= gSiege.bRunSiege(attackerHead->pHouse(), castle) ? kAttackerWon : kDefenderWon;
  // The music stops before the announcement so that the result sound is heard alone; the old track
  // returns only after vAnnounceSiegeResult has waited for that sound. A negative track number
  // means there is nothing to restore.
  if (shown) gAvMgr.iStopMusic(0);
  vAnnounceSiegeResult();
  if (shown && music >= 0) gAvMgr.iChangeMusic(music, 1, 0);
}

// The attacking player is tested first, then the defending one, then the onlooker's case. A
// player's victory sounds before the message, together with the castle animation; every other
// result sounds with the message box. If the player holds the castle and the attacker loses, the
// message is 28065 and kSiegeWonSound plays first.
void MBattleManager::vAnnounceSiegeResult() {
  const bool won = bAttackerWon();
  int32_t message = 0;
  int32_t before = kNoSound;
  int32_t with = kNoSound;
  if (attackerHead->bHouseIsPlayerControlled()) {
    message = won ? 28064 : 28066;
    if (won) {
      before = kSiegeWonSound;
    } else {
      with = kSiegeLostSound;
    }
  } else if (defenderHead->bHouseIsPlayerControlled()) {
    message = won ? 28067 : 28065;
    if (won) {
      with = kSiegeLostSound;
    } else {
      before = kSiegeWonSound;
    }
  } else {
    message = won ? 28068 : 28069;
    with = won ? kOthersWonSound : kOthersLostSound;
  }
  if (before != kNoSound) {
    gAvMgr.bPlaySound(before, 0, 1, 0);
    gMapWindow.vAnimateSiegeStart(castle);
  }
  vInfoMessage(sMessageOfCommanderCastle(static_cast<uint16_t>(message), MMessageCommander(), castle), with);
  // Each branch above sets exactly one of the two sounds, so this waits for the one that was
  // played.
  gAvMgr.vWaitSound(before != kNoSound ? before : with, 0);
  vReportAllyAid();
}

void MBattleManager::vReportAllyAid() {
  // The set-up clears reliefHouse, so the report appears only when a relief house was named during
  // this siege and the player leads it.
  if (!bValid(reliefHouse) || !reliefHouse->bIsPlayer()) return;
  vInfoMessage(sMessageOfNumber(28070, static_cast<uint16_t>(reliefTroopsReturned)), kNoSound);
  if (!bAttackerWon()) return;
  const MCommanderHandle reliefHead = reliefHouse->pHead();
  // Thanks are spoken only after a win: the attacker's head speaks first and the relief house's
  // head answers. The speaker is passed as the first commander of his own message.
  vSpeakAt(attackerHead, sMessageOfTwoCommandersCastles(28071, attackerHead, reliefHead, castle, MMessageCastle()), 0);
  vSpeakAt(reliefHead, sMessageOfTwoCommanders(28072, reliefHead, attackerHead, "", ""), 1);
}

// With loot false, only the speeches differ and the defender keeps its goods. With loot true, the
// goods are taken from it whether or not the attacker can keep them.
void MBattleManager::vOverrunUnit(MUnit& attacker, MUnit& defender, bool loot) {
  gMapWindow.vCentreOnUnit(MUnitHandle(attacker), 0);
  const MCommanderHandle attackingLeader = attacker.pLeader();
  const MCommanderHandle defendingLeader = defender.pLeader();
  if (attacker.bHouseIsPlayer() || defender.bHouseIsPlayer()) {
    vSpeakAt(attackingLeader, sMessageOfTwoCommanders(loot ? 16011 : 16016, attackingLeader, defendingLeader, "", ""),
             0);
    vSpeakAt(defendingLeader, sMessageOfTwoCommanders(loot ? 16014 : 16018, defendingLeader, attackingLeader, "", ""),
             1);
  }
  if (!loot) return;
  // A rising keeps no stores: what it takes is lost. Nothing reaches a castle that
  // is cut off.
  const bool keeps = !attacker.bLeaderIsUprisingOrIndependent();
  const MCastleHandle home = attackingLeader->pCastle();
  const bool toCastle = keeps && bValid(home) && !home->bIsSurrounded();
  // The loop relies on the goods numbers running without a gap from money to cannons.
  for (int32_t goods = GOODS_MONEY; goods <= GOODS_CANNONS; ++goods) {
    const int32_t b = defender.iGoods(goods);
    if (b == 0) continue;
    // Emptied before the test for a rising, so the transport loses its load even when nobody gains
    // it.
    defender.iSetGoods(goods, 0);
    if (!keeps) continue;
    if (goods == GOODS_PROVISIONS) {
      const int32_t before = attacker.iProvisions();
      attacker.iAddGoods(GOODS_PROVISIONS, b);
      // Provisions fill the attacker first, and only what exceeds his cap goes home. With 800 on
      // hand, 300 taken and a cap of 1000, the surplus is 300 + 800 - 1000 = 100; with 500 on hand
      // the sum is -200, held at 0. The old stock must be read before the goods are added, or the
      // loot would count twice.
      const int32_t surplus = std::max(0, b + before - attacker.iGoodsCap(GOODS_PROVISIONS));
      if (toCastle) home->iAddFood(surplus);
      continue;
    }
    // Other goods never join the attacking unit: they go straight to the leader's castle, or are
    // lost when it cannot be reached.
    if (!toCastle) continue;
    switch (goods) {
      case GOODS_MONEY:
        home->iAddGold(b);
        break;
      case GOODS_HORSES:
        home->iAddHorses(b);
        break;
      case GOODS_GUNS:
        home->iAddGuns(b);
        break;
      case GOODS_SOLDIERS:
        home->iAddSoldiers(b);
        break;
      case GOODS_CANNONS:
        home->iAddCannon(b);
        break;
      default:
        break;
    }
  }
}

void MBattleManager::vResetForTest() {
  fieldBattlesFought = 0;
  siegesFought = 0;
  siegesWon = 0;
  captivesTaken = 0;
  castle = MCastleHandle();
  attackerHead = MCommanderHandle();
  defenderHead = MCommanderHandle();
  fallenHouse = MHouseHandle();
  captives.pSetAt(0, MCommanderHandle());
  result = 0;
  attackingUnit = MUnitHandle();
  defendingUnit = MUnitHandle();
  castleOwner = MHouseHandle();
  alliedHouses.pSetAt(0, MHouseHandle());
  reliefHouse = MHouseHandle();
  alliedCount = 0;
  reliefTroopsReturned = 0;
  surrendered = 0;
  kind = BATTLE_FIELD;
  active = 0;
  // Only the heads are dropped here. Using vClear instead would walk links that may belong to
  // persons already reset.
  attackerChain.pSetHead(MCommanderHandle());
  defenderChain.pSetHead(MCommanderHandle());
  attackerCaptives.pSetHead(MCommanderHandle());
  defenderCaptives.pSetHead(MCommanderHandle());
  fallenChain.pSetHead(MCommanderHandle());
}
