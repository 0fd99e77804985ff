/*
 * Plays out a field battle between two map units on a board of three columns and six rows.
 * vRunBattle resets the state, sets up sides and troops, applies the opening effects, and then
 * either fights unseen or opens the window; both ways share bFight, which runs day by day until
 * bCheckEnd finds a winner or the days run out. Cell words on the board mirror the troops'
 * positions, so the two must be changed together. Soldiers, losses and facing reach the map units
 * only at the end, through vWriteBackResults.
 */
#include "battle/field/field_battle.h"

#include <algorithm>

#include "battle/field/attack_damage.h"
#include "battle/field/battle_window.h"
#include "map/hex_map.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/input.h"
#include "platform/util.h"
#include "ui/avmgr.h"
#include "ui/grpmgr.h"
#include "ui/help_context.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/speech.h"
#include "ui/waits.h"
#include "units/unit.h"
#include "world/game_state.h"
#include "world/world.h"

MFieldBattle gFieldBattle;

namespace {

// The battle theme when the attacking house has none of its own.
constexpr int32_t kComputerBattleMusic = 11;
constexpr int32_t kPlayerBattleMusic = 12;

// Messages of the opening and the end.
constexpr uint16_t kAttackerSpeech[3] = {16021, 16023, 16026};
// Indexed by the same facing relation, 0 to 2, as the attacker's speeches, so that challenge and
// reply fit together.
constexpr uint16_t kDefenderSpeech[3] = {16022, 16024, 16027};
constexpr uint16_t kSurprisedSpeech = 16086;

// Banner designs of the lineages that carry their own, and the others' defaults.
struct MLineageBanner {
  int32_t lineage;
  int32_t banner;
};
// Lineages listed here override the random draw.
constexpr MLineageBanner kLineageBanners[] = {{5, 10},  {18, 1}, {19, 17}, {20, 14}, {21, 2},  {26, 19},
                                              {29, 11}, {30, 5}, {33, 12}, {58, 15}, {62, 4}, {74, 3}};
// Together with the lineage designs these cover 0 to 19 once each, so a drawn banner cannot be
// mistaken for a lineage's own. There must be eight, as the draw is masked with 7.
constexpr int32_t kDefaultBanners[8] = {0, 6, 7, 8, 9, 13, 16, 18};
constexpr int32_t kAttackerFallbackBanner = 13;
constexpr int32_t kDefenderFallbackBanner = 16;

// Indexed by command number; each value has to lie between kFirstHelp and kLastHelp, or
// vShowCommandHelp ignores it.
constexpr int32_t kCommandHelp[16] = {4550, 4640, 4560, 4650, 4562, 4570, 4590, 4600,
                                      4610, 4630, 4580, 4620, 4670, 4680, 4690, 4660};
constexpr int32_t kFirstHelp = 2192;
constexpr int32_t kLastHelp = 4690;

constexpr int32_t kMaxRankPasses = 255;

// The draw picks a default, a listed lineage replaces it, and the fallback steps in only for a
// design outside 0..19.
int32_t iBannerOf(const MUnitHandle& unit, int32_t draw, int32_t fallback) {
  const int32_t lineage = unit->pLeader()->iLineage();
  int32_t banner = kDefaultBanners[draw & 7];
  for (const MLineageBanner& b : kLineageBanners) {
    if (b.lineage == lineage) banner = b.banner;
  }
  return banner >= 0 && banner <= 19 ? banner : fallback;
}

// The house is checked for being in use before it is asked anything, so a unit without one counts
// as not the player's.
bool bEitherIsPlayers(const MUnitHandle& a, const MUnitHandle& b) {
  return (bInUse(a->pHouse()) && a->pHouse()->bIsPlayer()) || (bInUse(b->pHouse()) && b->pHouse()->bIsPlayer());
}

bool bUnitIsPlayers(const MUnitHandle& unit) { return bInUse(unit->pHouse()) && unit->pHouse()->bIsPlayer(); }

// The front row of a side: the row that touches the other side's block.
int32_t iFrontRow(bool nearRows) { return nearRows ? 2 : 3; }
// Near rows count upward to the front at 2, far rows downward to the front at 3.
int32_t iStepForward(bool nearRows) { return nearRows ? 1 : -1; }

}  // namespace

MFieldBattle::MFieldBattle() : troops(kTroopCount), sides(kBattleSideCount) {}
MFieldBattle::~MFieldBattle() { vFreeScratch(); }

void MFieldBattle::vFreeScratch() {
  scratchBlock.vFree();
  scratchPicture = nullptr;
}

// --- The window ----------------------------------------------------------------------------------

void MFieldBattle::vInit() {
  vCreate(battleRect.x, battleRect.y, kFieldBattleWidth, kFieldBattleHeight, CONTAINER_NO_RAISE, 1, gEmptyText,
          kFieldBattleWindowId);
}

bool MFieldBattle::bOnRightButton(MEvent& event) {
  gModalResult = 0;
  return MWindow::bOnRightButton(event);
}

void MFieldBattle::vOpen() {
  origin = battleRect.pPos();
  MWindow::vOpen();
}

void MFieldBattle::vClose() {
  MWindow::vClose();
  vFreeScratch();
}

// Commands end here and are not handed on to MWindow.
int32_t MFieldBattle::iOnCommand(MEvent&) { return 0; }

void MFieldBattle::vDestroy() {
  vFreeScratch();
  MWindow::vDestroy();
}

// --- The whole battle ------------------------------------------------------------------------------

void MFieldBattle::vReset() {
  vResetState();
  const MRect usable = pUsableScreenRect();
  // The left margin is half the free width rounded down to a multiple of 8: 200 free pixels give
  // 200 / 16 * 8 = 96.
  battleRect = MRect(usable.x + (usable.w - kFieldBattleWidth) / 16 * 8, usable.y + (usable.h - kFieldBattleHeight) / 2,
                     kFieldBattleWidth, kFieldBattleHeight);
}

// Restores only the battle's own fields; the troop and side records are filled anew by vSetUp.
void MFieldBattle::vResetState() {
  std::fill(std::begin(board), std::end(board), static_cast<uint16_t>(0));
  battleFlags = 0;
  day = 0;
  // Season 1 allows the longest battle and season 3 the shortest.
  switch (gGameState.iSeason()) {
    case 1:
      days = 5;
      break;
    case 3:
      days = 3;
      break;
    default:
      days = 4;
      break;
  }
  weather = WEATHER_FINE;
  winner = kBattleUndecided;
  outcome = kBattleUndecided;
  attackingUnit = MUnitHandle();
  defendingUnit = MUnitHandle();
  currentTroop = MTroopHandle();
  relativeFacing = 0;
  viewOrientation = 0;
  attackerTerrain = 2;
  defenderTerrain = 2;
  attackerBanner = 0;
  defenderBanner = 0;
  targetPicking = 0;
  idleTicks = 0;
  animationPhase = 0;
  helpContext = kFieldBattleHelp;
  vFreeScratch();
}

// The order matters: facing and terrain are fixed first, because the deployment of the troops
// depends on them, and the general is chosen last, from troops already placed.
void MFieldBattle::vSetUp(MUnit& attacker, MUnit& defender) {
  attackingUnit = attacker;
  defendingUnit = defender;
  // The board is seen from the attacker's facing, and the defender's is measured against it.
  viewOrientation = attacker.iFacing() & 3;
  attackerTerrain = iBattleTerrainCode(attacker.ptPosition());
  defenderTerrain = iBattleTerrainCode(defender.ptPosition());
  weather = iInitialWeather();

  const int32_t i = iRandomBelow(8);
  int32_t j = iRandomBelow(8);
  // On a tie the second draw moves on by one, 7 wrapping to 0, so the two default designs differ.
  if (j == i) j = (i + 1) % 8;
  attackerBanner = iBannerOf(attackingUnit, i, kAttackerFallbackBanner);
  defenderBanner = iBannerOf(defendingUnit, j, kDefenderFallbackBanner);

  // A defender in a branch castle stands behind its walls facing the enemy, so it is
  // never taken in the flank or the rear.
  if (defenderTerrain == 12) defender.bSetFacing((viewOrientation + 2) % 4);
  // Taken after the turn above. Defender facing 1 against a view of 3 gives (1 - 3 + 4) % 4 = 2;
  // adding 4 keeps the remainder from going negative.
  relativeFacing = ((defender.iFacing() & 3) - viewOrientation + 4) % 4;

  sides.vInitSides();
  troops.vPlaceTroops();
  // Index 1 is the attacker and 0 the defender, as in vOccupyCell and iSideTerrain.
  attackerSide = sides.pAt(1);
  defenderSide = sides.pAt(0);
  vMarkGeneral();

  const MHouseHandle house = defender.pHouse();
  // The cap of 4 is the last index of the support bonus table; a defender without a house counts
  // as level 1.
  supportLevel = bInUse(house) ? std::min(4, attacker.iAdjacentArmiesOfHouse(house)) : 1;
}

// Gives the general's mark to the first troop of each side that has men. bCheckEnd declares a side
// without a marked troop beaten, so this must run before the first check.
void MFieldBattle::vMarkGeneral() {
  for (int32_t s = 0; s < kBattleSideCount; ++s) {
    for (int32_t i = 0; i < troops.iCount(); ++i) {
      const MTroopHandle t = troops.pAt(i);
      if (t->iSideIndex() == s && t->bHasMen()) {
        t->vSetGeneral();
        break;
      }
    }
  }
}

void MFieldBattle::vOpeningSpeeches() {
  if (!bEitherIsPlayers(attackingUnit, defendingUnit)) return;
  // Held to 0..2 because it indexes the three speeches of each side.
  const int32_t r = std::clamp(iFacingRelation(attackerSide->iFacing(), defenderSide->iFacing()), 0, 2);
  const MCommanderHandle a = attackingUnit->pLeader();
  const MCommanderHandle d = defendingUnit->pLeader();
  // The side facing the viewer speaks at place 0 and the other at place 1, so the two balloons do
  // not share a place.
  const int32_t attackerPlace = attackerSide->bFacesViewer() ? 0 : 1;
  vShowSpeech(a, sMessageOfTwoCommanders(kAttackerSpeech[r], a, d, nullptr, nullptr), SPEECH_PAUSE, kSpeechDefault,
              kSpeechDefault, attackerPlace, SPEECH_ANCHOR_TOP_LEFT, MRect());
  vShowSpeech(d, sMessageOfTwoCommanders(kDefenderSpeech[r], d, a, nullptr, nullptr), SPEECH_PAUSE, kSpeechDefault,
              kSpeechDefault, 1 - attackerPlace, SPEECH_ANCHOR_TOP_LEFT, MRect());
}

bool MFieldBattle::bSurpriseAttack() {
  const int32_t r = iFacingRelation(attackerSide->iFacing(), defenderSide->iFacing());
  // With support 3 each defending troop is confused in 15 cases of 100 at relation 1 and in 30 at
  // relation 2. At relation 0 the chance is nil.
  const int32_t chance = r == 1 ? supportLevel * 5 : r == 2 ? supportLevel * 10 : 0;
  bool any = false;
  for (int32_t i = 0; i < troops.iCount(); ++i) {
    const MTroopHandle t = troops.pAt(i);
    if (!t->bHasMen() || t->bIsAttacker() || t->bIsConfused()) continue;
    if (bChance(static_cast<uint32_t>(chance))) {
      t->vSetConfused();
      any = true;
    }
  }
  // One speech for the whole side, however many troops were surprised.
  if (any && bEitherIsPlayers(attackingUnit, defendingUnit)) {
    const MCommanderHandle d = defendingUnit->pLeader();
    const MCommanderHandle a = attackingUnit->pLeader();
    vShowSpeech(d, sMessageOfTwoCommanders(kSurprisedSpeech, d, a, nullptr, nullptr), SPEECH_PAUSE, kSpeechDefault,
                kSpeechDefault, defenderSide->bFacesViewer() ? 0 : 1, SPEECH_ANCHOR_TOP_LEFT, MRect());
  }
  return any;
}

// Follows bSurpriseAttack, because every troop confused there costs its side a further 2 or 3
// morale at the end.
void MFieldBattle::vOpeningMorale() {
  const int32_t r = iFacingRelation(attackerSide->iFacing(), defenderSide->iFacing());
  if (r == 1) {
    // Relation 1 gives the attacker 2 to 3 and takes 3 to 5 from the defender; relation 2 gives 3
    // to 5 and takes 5 to 10.
    attackerSide->iRaiseMorale(2 + iRandomBelow(2));
    defenderSide->iLowerMorale(3 + iRandomBelow(3));
  } else if (r == 2) {
    attackerSide->iRaiseMorale(3 + iRandomBelow(3));
    defenderSide->iLowerMorale(5 + iRandomBelow(6));
  }
  static constexpr int32_t kSupportBonus[5] = {0, 0, 2, 3, 4};
  // Support 3 makes b 3, so each side's morale shifts by 3 to 6. Levels 0 and 1 make b 0 and
  // change nothing, since a draw below 1 can only be 0.
  const int32_t b = kSupportBonus[std::clamp(supportLevel, 0, 4)];
  attackerSide->iRaiseMorale(b + iRandomBelow(b + 1));
  defenderSide->iLowerMorale(b + iRandomBelow(b + 1));
  for (int32_t i = 0; i < troops.iCount(); ++i) {
    const MTroopHandle t = troops.pAt(i);
    if (t->bHasMen() && t->bIsConfused()) t->iLowerSideMorale(2 + iRandomBelow(2));
  }
}

// Carries one battle from set-up to write-back. Speeches, surprise and morale come before the
// choice between window and quick fight, so both kinds of battle start under the same conditions.
// The music and the interaction word are saved on entry, to be put back at the end.
void MFieldBattle::vRunBattle(MUnit& attacker, MUnit& defender) {
  const uint32_t savedLock = gWorld.iInteractionWord();
  const int32_t savedMusic = gAvMgr.iCurrentMusic();

  vReset();
  vClearBattleFlags(BATTLE_QUICK);
  vSetUp(attacker, defender);
  vOpeningSpeeches();
  bSurpriseAttack();
  vOpeningMorale();

  // A battle with a player's unit is shown in the window even when the setting hides the others.
  if (!gGameState.bShowFieldBattles() && !bEitherIsPlayers(attackingUnit, defendingUnit)) {
    vRunQuick(attacker, defender);
    return;
  }

  int32_t music = kComputerBattleMusic;
  const MHouseHandle house = attacker.pHouse();
  if (bInUse(house)) {
    const int32_t slot = house->iPlayerSlot();
    // A house without a player slot has theme 0, and so gets one of the two standard pieces.
    const int32_t theme = slot >= 0 ? gGameState.iBattleTheme(slot) : 0;
    if (theme > 0) {
      music = theme;
    } else {
      music = house->bIsPlayer() ? kPlayerBattleMusic : kComputerBattleMusic;
    }
  }
  gAvMgr.bPlayMusic(music, 0, 0);

  gWorld.iEnterFieldBattleMode();
  gWorld.vSetInteractionWord(0);
  vPrepareWindow();
  vOpen();

  const bool decided = bFight();
  gGrpMgr.iHoldScreen(1);
  vRedrawFieldBattle(bIsQuick());
  gGrpMgr.iHoldScreen(0);
  if (decided) bWaitTicksOrInput(2, true);

  vShowResult();
  // Comes after the message, which names the loser's leader, and applies the losses to the map
  // units.
  vWriteBackResults();
  gGrpMgr.iFlushCache();
  vClose();

  // The saved bits are added to the present word instead of replacing it, so that bits set during
  // the battle remain.
  gWorld.vSetInteractionWord(gWorld.iInteractionWord() | savedLock);
  gWorld.iEnterMapMode();
  gAvMgr.iStopMusic(0);
  if (savedMusic >= 0) gAvMgr.bPlayMusic(savedMusic, 0, 0);
}

void MFieldBattle::vRunQuick(MUnit& attacker, MUnit& defender) {
  const uint32_t savedLock = gWorld.iInteractionWord();
  gWorld.vSetInteractionWord(0);
  // Set after vReset, which clears all flags, and before the fight, because bFight and bPlayDay
  // skip the waits, the header and the player's commands by it.
  vSetBattleFlags(BATTLE_QUICK);
  vFightWithoutWindow();
  vShowResult();
  vWriteBackResults();
  gWorld.vSetInteractionWord(gWorld.iInteractionWord() | savedLock);
  // Both cells are drawn again, since bFight showed the battle on the map in place of the window.
  gMapWindow.vDrawCell(defender.ptPosition());
  gMapWindow.vDrawCell(attacker.ptPosition());
}

void MFieldBattle::vFightWithoutWindow() {
  gAvMgr.bPlaySound(kQuickBattleSound, 0, 1, 0);
  const bool decided = bFight();
  gAvMgr.vWaitSound(kQuickBattleSound, 0);
  if (decided) bWaitTicksOrInput(2, true);
}

// Returns true once the battle has a winner and false when a unit is missing. Each day runs in the
// same order: initiative, weather, the troops' actions, upkeep.
bool MFieldBattle::bFight() {
  if (attackingUnit.bIsNone() || defendingUnit.bIsNone()) return false;
  // The opening morale losses may already have decided the battle before the first day.
  if (bCheckEnd()) return true;
  if (!bIsQuick()) {
    const bool playerDelegated = (attackerSide->bHasPlayerUnit() && attackerSide->bIsDelegated()) ||
                                 (defenderSide->bHasPlayerUnit() && defenderSide->bIsDelegated());
    if (gWorld.iTestMenuBits(kDelegatedMenuBit) == 0 && playerDelegated) gWorld.iSetMenuBits(kDelegatedMenuBit);
    bWaitTicksOrInput(5, true);
  }
  vCloseRanksFully();
  while (day < days) {
    iPumpMessage();
    // Sorted anew each day, because the key contains a random part and depends on losses and on
    // the day.
    troops.bSortByKey(iTroopInitiative, 0);
    vWeatherStep();
    if (bIsQuick()) {
      if (!gAvMgr.bSoundPlaying(kQuickBattleSound)) gAvMgr.bPlaySound(kQuickBattleSound, 0, 1, 0);
      gMapWindow.vShowBattle(attackingUnit, defendingUnit);
    }
    // The first check catches what the weather step did, the second what the day's actions did;
    // the short circuit skips the actions when the battle is already over.
    if (bCheckEnd() || bPlayDay() || bCheckEnd()) return true;
    if (!bIsQuick()) bWaitTicksOrInput(5, true);
    vDayUpkeep();
    vRedrawFieldBattle(bIsQuick());
    if (bCheckEnd()) return true;
    if (!bIsQuick()) bWaitTicksOrInput(2, true);
    ++day;
  }
  if (winner != kBattleUndecided) return false;
  // An attacker who has not won when the days are over has lost.
  winner = kDefenderSide;
  outcome = OUTCOME_DAYS_OVER;
  return true;
}

// Gives each troop at most one action, in initiative order, and returns true as soon as the battle
// ends.
bool MFieldBattle::bPlayDay() {
  currentTroop = troops.pInOrder(0);
  if (!bIsQuick()) vDrawHeader();
  // Day 0 keeps the flags as the set-up left them.
  if (day > 0) vClearTroopFlags(TROOP_ACTED);
  for (int32_t i = 0; i < kTroopCount; ++i) {
    const MTroopHandle t = troops.pInOrder(i);
    if (!t->bHasMen() || t->bHasActed() || t->bCannotAct()) continue;
    // A held troop passes its turn unless it has been provoked.
    if (t->bIsHeld() && !t->bIsProvoked()) continue;
    currentTroop = t;
    if (!bIsQuick()) vDrawHeader();
    bool ended = false;
    // A provoked troop slips from the player's hand: it takes the computer's branch even if it
    // belongs to a player.
    if (!t->bIsComputerControlled() && !t->bIsProvoked()) {
      // A player's troop in a battle nobody watches has nobody to command it: it waits.
      if (!bIsQuick()) {
        vSetCommandPhaseFlag();
        ended = bPlayerCommand(t);
        vClearCommandPhaseFlag();
      }
    } else {
      vUpdateDelegationFlag();
      ended = bComputerTroopAction(t);
    }
    // Set even for a troop that merely waited, so that its turn is used up.
    t->vSetActed();
    // Checked before the ranks close, so that a beaten side does not shift its troops any more.
    if (bCheckEnd()) return true;
    vCloseRanksFully();
    if (ended) return true;
  }
  return false;
}

// The order of the tests is the order of precedence: men, then morale, then the general. Within
// each the attacker is tested first, so if both sides stand at morale 0 the defender wins. A
// winner already set is left as it is.
bool MFieldBattle::bCheckEnd() {
  if (winner != kBattleUndecided) return true;
  if (iSideSoldiers(kAttackerSide) <= 0) {
    vSetResult(kDefenderSide, OUTCOME_NO_TROOPS);
  } else if (iSideSoldiers(kDefenderSide) <= 0) {
    vSetResult(kAttackerSide, OUTCOME_NO_TROOPS);
  } else if (attackerSide->iMorale() <= 0) {
    vSetResult(kDefenderSide, OUTCOME_MORALE);
  } else if (defenderSide->iMorale() <= 0) {
    vSetResult(kAttackerSide, OUTCOME_MORALE);
  } else if (!bSideHasGeneral(kAttackerSide)) {
    vSetResult(kDefenderSide, OUTCOME_GENERAL_LOST);
  } else if (!bSideHasGeneral(kDefenderSide)) {
    vSetResult(kAttackerSide, OUTCOME_GENERAL_LOST);
  } else {
    return false;
  }
  return true;
}

// Shows nothing for an outcome outside the range, which relies on OUTCOME_GENERAL_SLAIN being the
// first value of the enumeration and OUTCOME_DAYS_OVER the last.
void MFieldBattle::vShowResult() {
  if (outcome < OUTCOME_GENERAL_SLAIN || outcome > OUTCOME_DAYS_OVER) return;
  const MUnitHandle loser = winner == kAttackerSide ? defendingUnit : attackingUnit;
  const MUnitHandle victor = winner == kAttackerSide ? attackingUnit : defendingUnit;
  const bool playerWon = bUnitIsPlayers(victor);
  uint16_t n = 0;
  switch (outcome) {
    case OUTCOME_GENERAL_SLAIN:
      n = playerWon ? 16048 : 16049;
      break;
    case OUTCOME_NO_TROOPS:
      // Only a player's victory tells apart a beaten lord from another leader.
      n = !playerWon ? 16041 : loser->bLeaderIsDaimyo() ? 16039 : 16040;
      break;
    case OUTCOME_MORALE:
      n = playerWon ? 16042 : 16043;
      break;
    case OUTCOME_RETREAT:
      n = 16044;
      break;
    case OUTCOME_GENERAL_LOST:
      n = playerWon ? 16046 : 16047;
      break;
    default:
      n = 16045;
      break;
  }
  vInfoMessage(sMessageOfCommander(n, loser->pLeader()), kNoSound);
}

void MFieldBattle::vWriteBackResults() {
  for (int32_t i = 0; i < troops.iCount(); ++i) {
    const MTroopHandle t = troops.pAt(i);
    const MUnitHandle unit = t->bIsAttacker() ? attackingUnit : defendingUnit;
    const int32_t section = t->iBoardCode();
    // Troops without men are written too, so that a destroyed section loses its soldiers on the
    // map unit as well.
    unit->iSetSectionSoldiers(section, t->iSoldiers());
    // Cleared for all sections and set again only for those that end the battle confused and with
    // men.
    unit->bClearSectionSpent(section);
    if (t->bIsConfused() && t->bHasMen()) unit->bSetSectionSpent(section);
  }
  for (int32_t s = 0; s < sides.iCount(); ++s) {
    const MBattleSideHandle side = sides.pAt(s);
    const MUnitHandle unit = side->pMapUnit();
    unit->bSetFacing(side->iFacing());
    // The men of a rising or of a leader without a lord go home to no castle.
    if (unit->pLeader()->bIsUprisingOrIndependent()) continue;
    const MCastleHandle home = unit->pHomeCastle();
    if (!bInUse(home)) continue;
    home->iAddWounded(side->iWounded());
    home->iAddGuns(side->iGunsReturned());
    home->iAddHorses(side->iHorsesReturned());
  }
  // Must wait until both loops are done: the board codes name the sections by their old places,
  // which compacting may change.
  defendingUnit->bCompactSections();
  attackingUnit->bCompactSections();
}

bool MFieldBattle::bSideHasGeneral(int32_t sideIndex) const {
  for (int32_t i = 0; i < troops.iCount(); ++i) {
    const MTroopHandle t = troops.pAt(i);
    if (t->iSideIndex() == sideIndex && t->bHasMen() && t->bIsGeneral()) return true;
  }
  return false;
}

// --- The board -------------------------------------------------------------------------------------

uint16_t MFieldBattle::iCell(int32_t column, int32_t row) const {
  // Off the board every flag reads as unset, so callers can look past the edge without a test of
  // their own.
  if (column < 0 || column >= kBoardColumns || row < 0 || row >= kBoardRows) return 0;
  return board[row * kBoardColumns + column];
}

void MFieldBattle::vSetCell(int32_t column, int32_t row, uint16_t word) {
  if (column < 0 || column >= kBoardColumns || row < 0 || row >= kBoardRows) return;
  board[row * kBoardColumns + column] = word;
}

bool MFieldBattle::bCellHasFlag(int32_t column, int32_t row, int32_t bits) const {
  return (iCell(column, row) & bits) != 0;
}

void MFieldBattle::vSetCellFlag(int32_t column, int32_t row, int32_t bits) {
  vSetCell(column, row, static_cast<uint16_t>(iCell(column, row) | bits));
}

void MFieldBattle::vClearCellFlag(int32_t column, int32_t row, int32_t bits) {
  vSetCell(column, row, static_cast<uint16_t>(iCell(column, row) & ~bits));
}

void MFieldBattle::vClearFlagOnAllCells(int32_t bits) {
  for (uint16_t& w : board) w = static_cast<uint16_t>(w & ~bits);
}

void MFieldBattle::vOccupyCell(int32_t column, int32_t row, int32_t section, int32_t sideIndex) {
  // The old code is cleared first, or the new section number would be mixed with its bits. Flags
  // other than these three groups stay on the cell.
  uint16_t w = static_cast<uint16_t>(iCell(column, row) & ~(CELL_CODE_MASK | CELL_OCCUPIED | CELL_OF_ATTACKER));
  w = static_cast<uint16_t>(w | (section & CELL_CODE_MASK) | CELL_OCCUPIED);
  if (sideIndex == 1) w = static_cast<uint16_t>(w | CELL_OF_ATTACKER);
  vSetCell(column, row, w);
}

void MFieldBattle::vPutTroopOnCell(const MTroopHandle& troop) {
  if (!bInUse(troop)) return;
  const MPoint p = troop->pPosition();
  vOccupyCell(p.x, p.y, troop->iBoardCode(), troop->iSideIndex());
}

void MFieldBattle::vVacateCell(int32_t column, int32_t row) {
  vClearCellFlag(column, row, CELL_CODE_MASK | CELL_OCCUPIED | CELL_OF_ATTACKER);
}

// Searches the troops' own positions and skips those without men, whereas pTroopFromCellCode
// trusts the cell word.
MTroopHandle MFieldBattle::pTroopAtCell(int32_t column, int32_t row) const {
  for (int32_t i = 0; i < troops.iCount(); ++i) {
    const MTroopHandle t = troops.pAt(i);
    if (t->bHasMen() && t->pPosition().x == column && t->pPosition().y == row) return t;
  }
  return MTroopHandle();
}

MTroopHandle MFieldBattle::pTroopFromCellCode(int32_t column, int32_t row) const {
  const uint16_t w = iCell(column, row);
  if ((w & CELL_OCCUPIED) == 0) return MTroopHandle();
  const int32_t code = w & CELL_CODE_MASK;
  if (code >= kTroopsPerSide) return MTroopHandle();
  const int32_t sideIndex = (w & CELL_OF_ATTACKER) != 0 ? 1 : 0;
  // Needs the list to hold the defender's troops first and then the attacker's, each by section
  // code: the attacker's section 4 is entry kTroopsPerSide + 4.
  return troops.pAt(sideIndex * kTroopsPerSide + code);
}

int32_t MFieldBattle::iSideTerrain(int32_t sideIndex) const {
  return sideIndex == 1 ? attackerTerrain : defenderTerrain;
}

// --- Closing ranks -----------------------------------------------------------------------------------

void vAdvanceTroop(const MTroopHandle& troop) {
  if (!bInUse(troop) || troop->bIsOffBoard()) return;
  const bool nearRows = troop->bOnNearRows();
  const MPoint from = troop->pPosition();
  // The limits keep a troop within its own three rows: 0, 1, 2 on the near side and 5, 4, 3 on the
  // far side, where it stops.
  const int32_t row = nearRows ? std::min(2, from.y + 1) : std::max(3, from.y - 1);
  // Vacated before the troop is put down again; the other way round, a troop already in front
  // would wipe out its own cell.
  gFieldBattle.vVacateCell(from.x, from.y);
  troop->vSetPosition(MPoint(from.x, row));
  gFieldBattle.vPutTroopOnCell(troop);
}

bool bBoardRowEmpty(int32_t row) {
  for (int32_t c = 0; c < kBoardColumns; ++c) {
    if (gFieldBattle.bCellHasFlag(c, row, CELL_OCCUPIED)) return false;
  }
  return true;
}

bool MFieldBattle::bCanAdvanceProvoked(const MTroopHandle& troop) const {
  if (!troop->bIsProvoked() || !troop->bHasMen() || troop->bIsOffBoard()) return false;
  const bool nearRows = troop->bOnNearRows();
  const MPoint p = troop->pPosition();
  // A front-row troop stays, as its next step would lead into the other side's block.
  if (p.y == iFrontRow(nearRows)) return false;
  return !bCellHasFlag(p.x, p.y + iStepForward(nearRows), CELL_OCCUPIED);
}

// One pass for both sides, moving a troop by one row at most. An empty front row pulls the whole
// side forward; after that, provoked troops advance alone wherever the cell ahead is free.
bool MFieldBattle::bCloseRanks() {
  bool moved = false;
  for (const bool nearRows : {true, false}) {
    const int32_t front = iFrontRow(nearRows);
    const int32_t back = nearRows ? 0 : 5;
    const int32_t step = iStepForward(nearRows);
    if (bBoardRowEmpty(front)) {
      // Goes from front to back, so that each row has moved up before the one behind it follows:
      // on the near side row 1 moves to 2, then row 0 to 1. Stopping at back - step includes the
      // rear row.
      for (int32_t row = front; row != back - step; row -= step) {
        for (int32_t c = 0; c < kBoardColumns; ++c) {
          const MTroopHandle t = pTroopAtCell(c, row);
          // The moved mark keeps a troop from being advanced twice in one pass.
          if (t.bIsNone() || t->bOnNearRows() != nearRows || t->bHasMoved()) continue;
          if (row == front) continue;
          vAdvanceTroop(t);
          t->vSetMoved();
          moved = true;
        }
      }
    }
    for (int32_t i = 0; i < troops.iCount(); ++i) {
      const MTroopHandle t = troops.pAt(i);
      if (t->bOnNearRows() != nearRows || t->bHasMoved() || !bCanAdvanceProvoked(t)) continue;
      vAdvanceTroop(t);
      t->vSetMoved();
      moved = true;
    }
  }
  return moved;
}

// Repeats the pass until nothing moves. The marks are cleared each time, so a troop two rows back
// reaches the front in two passes; kMaxRankPasses bounds the loop.
void MFieldBattle::vCloseRanksFully() {
  for (int32_t pass = 0; pass < kMaxRankPasses; ++pass) {
    vClearTroopFlags(TROOP_MOVED);
    const bool moved = bCloseRanks();
    vRedrawFieldBattle(bIsQuick());
    if (!moved) break;
  }
}

void MFieldBattle::vClearTroopFlags(int32_t bits) {
  for (int32_t i = 0; i < troops.iCount(); ++i) {
    const MTroopHandle t = troops.pAt(i);
    if (t->bHasMen()) t->vClearFlagBits(bits);
  }
}

// --- Help -------------------------------------------------------------------------------------------------

void MFieldBattle::vSetCommandHelp(int32_t command) {
  if (command >= 0 && command < 16) helpContext = kCommandHelp[command];
}

void MFieldBattle::vShowCommandHelp() {
  if (helpContext >= kFirstHelp && helpContext <= kLastHelp) iSetHelpContext(helpContext);
}

// --- The engine's free rules ----------------------------------------------------------------------------

int32_t iTroopInitiative(const MTroopHandle& troop) {
  // An empty section has no kind to look its base up by: it never acts, and sorts last.
  if (!bInUse(troop) || troop->iKind() < 0) return 0;
  static constexpr int32_t kBase[6] = {70, 110, 40, 110, 20, 10};
  const int32_t base = kBase[troop->iKind() % 6];
  // Kind 0 with aptitude 3, 500 men and combat 60 has 70 * 4 / 6 = 46, plus 501 * 11 / 300 = 18,
  // plus 30, so 94 and a random 0 to 22. Smaller troops act sooner; beyond 1000 men the size makes
  // no further difference.
  int32_t key = iRandomBelow(base / 3) + base * (troop->iAptitudeWeight() + 1) / 6 +
                (1001 - std::min(troop->iSoldiers(), 1000)) * 11 / 300 + troop->iCommanderCombat() / 2;
  // The attacker gains a quarter on the first day only: 94 becomes 117.
  if (gFieldBattle.iDay() == 0 && troop->bIsAttacker()) key = key * 5 / 4;
  if (!gGameState.bHardLevel() && troop->bIsGeneral() && troop->bIsPlayers()) key = key * 5 / 4;
  // Lets the attacker go first when the keys would otherwise be equal.
  if (troop->bIsAttacker()) key += 1;
  return key;
}

int32_t iSideSoldiers(int32_t sideIndex) {
  MTroopList list(kTroopCount);
  list.iSelect(TROOPS_OF_SIDE, sideIndex, -1);
  int32_t total = 0;
  for (int32_t i = 0; i < list.iCount(); ++i) total += list.pAt(i)->iSoldiers();
  return total;
}

int32_t iBattleTerrainOfClass(int32_t terrainClass) {
  switch (terrainClass) {
    case TCLASS_SEA:
    case TCLASS_LAKE:
    case TCLASS_BAY:
    case TCLASS_ESTUARY:
      return 0;
    case TCLASS_HILLS:
      return 1;
    case TCLASS_MARSH:
      return 3;
    case TCLASS_BEACH:
      return 4;
    case TCLASS_HORSE_GROUND:
      return 5;
    case TCLASS_ROAD:
    case TCLASS_BRIDGE:
      return 11;
    default:
      // Classes not named above count as 2, the same code vResetState starts both sides with.
      return 2;
  }
}

int32_t iBattleTerrainCode(const MPoint& cell) {
  const int32_t kind = gHexMap.iCellKind(cell);
  // Below KIND_FEATURE_BASE the kind is a terrain class; from there on it is a feature class with
  // that base added.
  if (kind < KIND_FEATURE_BASE) {
    if (kind == TCLASS_BIG_TOWN) return 8;
    return iBattleTerrainOfClass(kind);
  }
  switch (kind - KIND_FEATURE_BASE) {
    case FCLASS_FIELD:
      return 6;
    case FCLASS_PADDY:
      return 7;
    case FCLASS_TOWN:
      return 8;
    case FCLASS_PORT:
      return 9;
    case FCLASS_GOLD_MINE:
      return 1;
    case FCLASS_VILLAGE:
      return 13;
    case FCLASS_TAMED_RIVER:
    case FCLASS_TAMED_SHALLOWS:
    case FCLASS_RIVER:
    case FCLASS_SHALLOWS:
      return 10;
    case FCLASS_BRANCH_CASTLE:
      // This is the code by which vSetUp recognises a defender behind walls and turns him to face
      // the enemy.
      return 12;
    case FCLASS_BARRIER:
      return 14;
    case FCLASS_SMITHY:
    case FCLASS_CHURCH:
    case FCLASS_EMBANKMENT:
      // These features do not shape the battlefield themselves, so the ground beneath them
      // decides.
      return iBattleTerrainOfClass(gHexMap.iTerrainClass(cell));
    default:
      return 2;
  }
}

void vSetCommandPhaseFlag() { gWorld.iSetMenuBits(kCommandPhaseMenuBit); }
void vClearCommandPhaseFlag() { gWorld.iClearMenuBits(kCommandPhaseMenuBit); }

// Sets or clears the bit afresh before each computer-run action, whereas bFight only sets it at
// the start.
void vUpdateDelegationFlag() {
  const MBattleSideHandle a = gFieldBattle.pAttackerSide();
  const MBattleSideHandle d = gFieldBattle.pDefenderSide();
  const bool delegated = (a->bHasPlayerUnit() && a->bIsDelegated()) || (d->bHasPlayerUnit() && d->bIsDelegated());
  if (delegated) {
    gWorld.iSetMenuBits(kDelegatedMenuBit);
  } else {
    gWorld.iClearMenuBits(kDelegatedMenuBit);
  }
}

// Each row of the table is the 3 x 3 block turned by a further quarter: slot 0 lies at cell 0, 6,
// 8 or 2 for turns 0 to 3. A slot outside 0..8 is treated as slot 0.
int32_t iDeploymentCell(int32_t turn, int32_t slot) {
  static constexpr int32_t kTable[4][9] = {{0, 1, 2, 3, 4, 5, 6, 7, 8},
                                           {6, 3, 0, 7, 4, 1, 8, 5, 2},
                                           {8, 7, 6, 5, 4, 3, 2, 1, 0},
                                           {2, 5, 8, 1, 4, 7, 0, 3, 6}};
  return kTable[turn & 3][slot >= 0 && slot < 9 ? slot : 0];
}

int32_t iDeploymentTurn(int32_t sideIndex) {
  const int32_t v = gFieldBattle.iViewOrientation();
  // The attacker's block is only turned by half or not at all.
  if (sideIndex == 1) return v <= 1 ? 0 : 2;
  switch (v) {
    case 1:
      return gFieldBattle.iRelativeFacing() & 3;
    case 3:
      // Viewed from orientation 3 the defender's relative facing is turned by half: 1 becomes 3.
      return (gFieldBattle.iRelativeFacing() + 2) & 3;
    default:
      return gFieldBattle.pDefendingUnit()->iFacing() & 3;
  }
}

// Returns a slot number, not a cell: the caller has to pass it through iDeploymentCell with the
// same turn. A full block also gives 0.
int32_t iFreeDeploymentSlot(int32_t turn, bool nearRows) {
  for (int32_t i = 0; i < 9; ++i) {
    const int32_t index = iDeploymentCell(turn, i);
    // Cell 7 is column 1 of row 2 on the near side and of row 5 on the far side.
    if (!gFieldBattle.bCellHasFlag(index % 3, index / 3 + (nearRows ? 0 : 3), CELL_OCCUPIED)) return i;
  }
  return 0;
}

void vResetFieldBattleForTest() {
  // The records are cleared separately, since vResetState leaves them untouched.
  for (MTroop& t : gTroops) t.vResetRecord();
  for (MBattleSide& s : gBattleSides) s.vResetRecord();
  gFieldBattle.vResetState();
  vResetRainOrder();
}
