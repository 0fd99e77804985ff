/*
 * Plays one cycle of house turns and hands over to the calendar state. vRunHouseTurns walks
 * gWorld.turnOrder and gives the houses still valid to MHouseTurn::vTakeTurn, which branches into
 * the player's or the computer's turn; the rebels' units follow the last house.
 * gWorld.currentHouse keeps the place in the cycle, and none there makes the next call start a new
 * one. gHouseEvaluation is built before a house acts and freed after it.
 */
#include "turn/house_turns.h"

#include "map/hex_map.h"
#include "map/hover_tip.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/desktop.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "turn/castle_turn.h"
#include "turn/house_evaluation.h"
#include "ui/avmgr.h"
#include "ui/grpmgr.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/speech.h"
#include "ui/waits.h"
#include "units/unit.h"
#include "windows/castle_command_window.h"
#include "windows/house_list_window.h"
#include "world/game_state.h"
#include "world/handle_list.h"
#include "world/world.h"

namespace {

// Units of every house, armies and navies, led by an independent or a rising's
// leader.
constexpr uint32_t kRebelUnits = 0x400001F;
// The owner's units of kinds 0..9 whose leader has not acted this month.
constexpr uint32_t kHouseUnitsToAct = 0x9FF9;
// The owner's envoys.
constexpr uint32_t kHouseEnvoys = 0x801;
// Retainers with the diplomacy skill, no unit and not acted; the second with the
// daimyo.
constexpr uint32_t kEnvoyRetainers = 0x824011;
constexpr uint32_t kEnvoyRetainersAndDaimyo = 0x824019;
// Valid houses that are not players'.
constexpr uint32_t kComputerHouses = 0x47;
constexpr int32_t kTurnSound = 6;
constexpr int32_t kPaletteFadeSteps = 32;
constexpr uint32_t kPhaseLockBits = 0x807D;
// Clearing these after setting kPhaseLockBits leaves 0x8004 of the interaction word set, since
// 0x807D without 0x0079 is 0x8004.
constexpr uint32_t kPhaseUnlockBits = 0x0079;
constexpr int32_t kPhaseMenuBits = 0x03EA;
constexpr uint16_t kMerchantWords = 18084;
constexpr uint16_t kMerchantAnswer = 18086;
constexpr int32_t kNamesPerLine = 6;


void vSpeak(const MCommanderHandle& speaker, const char* text) {
  vShowSpeech(speaker, text, SPEECH_PAUSE, kSpeechDefault, kSpeechDefault, SPEECH_TAIL_LEFT, SPEECH_ANCHOR_TOP_LEFT,
              MRect());
}

int32_t iIndexInTurnOrder(const MHouseHandle& house) {
  for (int32_t i = 0; i < kHouseCount; ++i) {
    if (!house.bIsNone() && gWorld.turnOrder.pAt(i) == house) return i;
  }
  return -1;
}

void vRunRebels() {
  MUnitList rebels(kUnitCount);
  rebels.iSelect(kRebelUnits, MHouseHandle(), -1);
  for (int32_t i = 0; i < kUnitCount; ++i) {
    const MUnitHandle unit = rebels.pAt(i);
    if (unit.bIsNone()) break;
    unit->vTakeRebelTurn();
  }
}

}  // namespace

void vRunHouseTurns() {
  MHouseList& order = gWorld.turnOrder;
  int32_t start = 0;
  if (gWorld.currentHouse.bIsNone()) {
    order.iSelect(OWNER_ANY, MHouseHandle(), -1);
    order.vShuffle();
  } else {
    // A cycle resumed from a save goes on at the house whose turn it was.
    start = iIndexInTurnOrder(gWorld.currentHouse);
    // The current house is not in the order, so the entries already there are reshuffled and the
    // cycle starts at the first.
    if (start < 0) {
      start = 0;
      order.vShuffle();
    }
    if (!gWorld.bAllComputer()) gMapWindow.vCentreOnCastle(gWorld.currentHouse->pCapital(), 0);
  }
  if (gWorld.bAllComputer()) gMapWindow.vCentreOnCastle(order.pAt(0)->pCapital(), 0);
  gGrpMgr.vFadeInPalette(kPaletteFadeSteps, 2);

  int32_t index = start;
  while (true) {
    // After the last house this stores none in currentHouse, which ends the loop and lets the next
    // call select and shuffle again.
    gWorld.currentHouse = order.pAt(index);
    if (gWorld.currentHouse.bIsNone()) break;
    const MHouseHandle house = gWorld.currentHouse;
    ++index;
    // The order was fixed before the first turn, so a house destroyed since then is still listed
    // and has to be passed over.
    if (!house->bIsValid()) continue;
    gMapWindow.vRefreshTopBar();
    MHouseTurn::vTakeTurn(house);
    // Returning here keeps currentHouse on the house that was playing and skips both the rebels
    // and the change to STATE_CALENDAR.
    if (gWorld.bLeavingPlay()) return;
    if (house->bIsPlayer() && (gGameState.bMarkOtherCastles() || gGameState.bMarkOwnCastles())) {
      // The next house becomes current at once, so that the marks are drawn for it.
      gWorld.currentHouse = order.pAt(index);
      gMapWindow.vRedrawWhole();
    }
    if (gWorld.bAllComputer() && bBothButtonsDown()) vChooseUserHouses();
  }
  vRunRebels();
  gWorld.iSetState(STATE_CALENDAR);
}

// The merchant mark is rebuilt from the castles: cleared, then set at the first castle that has
// one. Both kinds of turn return here even when they end early, so the evaluation is freed in
// either case.
void MHouseTurn::vTakeTurn(const MHouseHandle& house) {
  iPumpMessage();
  house->bUnmarkHasMerchant();
  const MCastleChain* chain = house->pCastleChain();
  for (MCastleHandle c = chain->pHead(); !c.bIsNone() && c->bIsValid(); c = c->pNextInHouse()) {
    if (c->bHasMerchant()) {
      house->bMarkHasMerchant();
      break;
    }
  }
  gHouseEvaluation.iBuild(house);
  if (house->bIsPlayer()) {
    vPlayerTurn(house);
  } else {
    vComputerTurn(house);
    gWorld.bCheckGameEnd();
  }
  gHouseEvaluation.vFree();
}

// With stopEarly the pass breaks off once play is being left or the house is no longer valid; the
// test follows each unit's action because that action can bring either about. Without it every
// selected unit acts and the result is true.
bool MHouseTurn::bUnitPass(const MHouseHandle& house, bool stopEarly) {
  MUnitList units(kUnitCount);
  units.iSelect(kHouseUnitsToAct, house, -1);
  for (int32_t i = 0; i < kUnitCount; ++i) {
    const MUnitHandle unit = units.pAt(i);
    if (unit.bIsNone()) break;
    iPumpMessage();
    unit->vTakeTurn();
    if (stopEarly && (gWorld.bLeavingPlay() || !house->bIsValid())) return false;
  }
  return true;
}

void MHouseTurn::vPlayerTurn(const MHouseHandle& house) {
  const MCastleHandle capital = house->pCapital();
  // The castles are copied before the player acts, so one gained during the command phase takes no
  // part in the pass at the end of this turn.
  MCastleList castles(kCastleCount);
  int32_t n = 0;
  const MCastleChain* chain = house->pCastleChain();
  for (MCastleHandle c = chain->pHead(); !c.bIsNone() && c->bIsValid() && n < kCastleCount; c = c->pNextInHouse()) {
    castles.pSetAt(n++, c);
  }
  // Returning before the state and the windows change lets the cycle go straight on to the next
  // house.
  if (capital.bIsNone() || !capital->bIsValid() || n == 0) return;

  house->iPlayRegionTheme();
  gMapWindow.vSetPlayerHouse(house);
  gMapWindow.iScrollToCell(capital->pPosition());
  const int32_t previous = gWorld.previousState;
  // The greeting depends on the state the game came from. The test is a range, so the order of the
  // state values matters.
  if (previous >= STATE_CALENDAR && previous <= STATE_LOAD) {
    gMapWindow.vFlashCell(capital->pPosition());
    gCastleCommandWindow.vSetCastle(capital);
    gAvMgr.bPlaySound(kTurnSound, 0, 1, 0);
    vShowMerchantNotice(house);
    char text[128];
    iFormatText(text, sizeof text, SJ("%s様　あなたの番となりました"), house->pHead()->sFullName());
    vInfoMessage(text, kNoSound);
  }

  gWorld.vReshowWindows();
  gWorld.iSetState(STATE_HOUSE_TURNS);
  gWorld.vSetInteractionWord(gWorld.iInteractionWord() | kPhaseLockBits);
  gWorld.iSetMenuBits(kPhaseMenuBits);
  gMapWindow.vTrackMouse();
  gMouse.vShowPointer();
  // The player's commands arrive as events (menu commands, clicks on the windows)
  // until one of them ends the phase.
  while (gWorld.state == STATE_HOUSE_TURNS && house->bIsValid()) {
    MEvent event;
    gDesktop.vWaitEvent(event);
    gMapWindow.vOpenMainMenu();
  }
  gMouse.vHidePointer();
  gWorld.iClearMenuBits(kPhaseMenuBits);
  gWorld.vSetInteractionWord(gWorld.iInteractionWord() & ~kPhaseUnlockBits);
  gHoverTip.vHide();
  gWorld.vHideWindows(nullptr);
  // Only STATE_PHASE_ENDS lets the castles and units act; any other state stops the turn here,
  // after the pointer, menu bits and windows have been put back.
  if (gWorld.state != STATE_PHASE_ENDS) return;

  const int32_t choice = house->bChooseTarget() ? 1 : 0;
  for (int32_t i = 0; i < n; ++i) {
    iPumpMessage();
    const MCastleHandle castle = castles.pAt(i);
    // A house handed to the computer during its phase has every castle act.
    if (house->bIsPlayer() && !(castle->bIsValid() && castle->bDelegated())) continue;
    MCastleTurn::vChooseFrontCastle(castle, house->pTargetHouse(), choice, 1);
    MCastleTurn::vTakeTurn(castle);
  }
  bUnitPass(house, false);
}

// The target, plan, fronts and diplomacy are settled before the castles decide. The second unit
// pass selects again, so it also finds units formed since the first whose leaders have not acted.
// The rank reward is reached only if no stage ended the turn.
void MHouseTurn::vComputerTurn(const MHouseHandle& house) {
  house->iPlayRegionTheme();
  if (!bUnitPass(house, true)) return;

  const int32_t choice = house->bChooseTarget() ? 1 : 0;
  if (choice != 0) {
    // All three marks are cleared first, so the chain below leaves at most one set. When no target
    // is chosen the marks keep their earlier values.
    house->bUnmarkPlansThreat();
    house->bUnmarkPlansCourtPetition();
    house->bUnmarkPlansReliefRequest();
    const MHouseHandle target = house->pTargetHouse();
    if (house->bIsAlliedWith(target) && bSendBreakAllianceEnvoy(house, target) == 1) {
      // The envoy is the month's plan.
    } else if (3 * target->iTotalTroops() < house->iTotalTroops()) {
      // Taken when the house has more than three times the target's troops: against 10000, a
      // target of 3333 gives 9999 and qualifies, one of 3334 gives 10002 and does not.
      house->bMarkPlansThreat();
    } else if (target->bIsPlayer() && !gGameState.bHardLevel()) {
      // The lower difficulty spares the players the court and the relief plans.
    } else if (house->bHeadRankGrade13() || house->bHeadRankGrade15()) {
      house->bMarkPlansCourtPetition();
    } else if (house->pReliefHouse().bIsNone()) {
      house->bMarkPlansReliefRequest();
    }
  }
  vChooseFrontCastles(house, choice);
  gHouseEvaluation.vDiplomacyTurn();

  MCastleList castles(kCastleCount);
  castles.iSelect(OWNER_OWN, house, -1);
  for (int32_t i = 0; i < castles.iCount(); ++i) {
    iPumpMessage();
    MCastleTurn::vTakeTurn(castles.pAt(i));
    if (gWorld.bLeavingPlay()) return;
  }
  if (!bUnitPass(house, true)) return;
  house->vRewardRetainerWithRank();
}

void MHouseTurn::vChooseFrontCastles(const MHouseHandle& house, int32_t choice) {
  const MHouseHandle target = house->pTargetHouse();
  if (!bInUse(target) || house->iCastleCount() < 1) return;
  const MCastleChain* chain = house->pCastleChain();
  for (MCastleHandle c = chain->pHead(); !c.bIsNone() && c->bIsValid(); c = c->pNextInHouse()) {
    MCastleTurn::vChooseFrontCastle(c, target, choice, 0);
  }
}

// Tries three sources in turn: an envoy already on a diplomatic mission to the target, an envoy
// merely returning to his home castle, and a new envoy unit. The result is 0 when none of them can
// be used.
int32_t MHouseTurn::bSendBreakAllianceEnvoy(const MHouseHandle& house, const MHouseHandle& target) {
  if (house->bHeadOfLineage42() && house->bHoldsShogunPost()) return 0;
  const int32_t targetNo = target->iNumber();
  MUnitList envoys(kUnitCount);
  envoys.iSelect(kHouseEnvoys, house, -1);
  MUnitHandle spare;
  for (int32_t i = 0; i < kUnitCount; ++i) {
    const MUnitHandle envoy = envoys.pAt(i);
    if (envoy.bIsNone()) break;
    // The first homebound envoy is only remembered, since a later one in the list may already be
    // bound for the target and takes precedence.
    if (spare.bIsNone() && envoy->iMission() == COMMAND_ENTER_CASTLE && envoy->bTargetIsCastle() &&
        envoy->pTargetCastle() == envoy->pHomeCastle()) {
      spare = envoy;
    } else if (envoy->bOnDiplomaticMission() && envoy->bTargetIsHouse() && envoy->iTargetId() == targetNo) {
      if (!envoy->bMissionBreakAlliance()) envoy->iSetMission(COMMAND_BREAK_ALLIANCE, TARGET_HOUSE, targetNo, 0);
      return 1;
    }
  }
  if (!spare.bIsNone()) {
    spare->iSetMission(COMMAND_BREAK_ALLIANCE, TARGET_HOUSE, targetNo, 0);
    return 1;
  }
  const MUnitHandle record = gWorld.pFreeUnitRecord();
  if (record.bIsNone()) return 0;
  MCommanderList envoyLeaders(kCommanderCount);
  envoyLeaders.iSelect(kEnvoyRetainers, house, -1);
  // The daimyo is considered only when no other retainer qualifies.
  if (envoyLeaders.iCount() == 0) envoyLeaders.iSelect(kEnvoyRetainersAndDaimyo, house, -1);
  if (envoyLeaders.iCount() == 0) return 0;
  if (envoyLeaders.iCount() >= 2) envoyLeaders.vShuffle();
  const MCommanderHandle leader = envoyLeaders.pAt(0);
  MPoint cell = leader->pCastle()->pPosition();
  gHexMap.iRandomStep(cell, false);
  if (!record->bCreateEnvoy(leader, cell, 0, 0, TARGET_HOUSE, target)) return 0;
  record->iSetMission(COMMAND_BREAK_ALLIANCE, TARGET_HOUSE, targetNo, 0);
  return 1;
}

std::string sMerchantNoticeText(const MHouseHandle& house) {
  std::string text;
  if (!bInUse(house)) return text;
  int32_t listed = 0;
  int32_t onLine = 0;
  const MCastleChain* chain = house->pCastleChain();
  for (MCastleHandle c = chain->pHead(); !c.bIsNone() && c->bIsValid(); c = c->pNextInHouse()) {
    if (!c->bHasMerchant() || c->bIsMerchantCity()) continue;
    ++listed;
    ++onLine;
    if (!text.empty()) text += SJ("・");
    // The seventh name opens a new line. The separator is already written, so it closes the line
    // before, and the count restarts at 1 for the name that follows.
    if (onLine > kNamesPerLine) {
      text += "\n";
      onLine = 1;
    }
    text += c->sDisplayName();
  }
  if (listed == 0) return std::string();
  // Four or more names on the last line push the ending onto a line of its own: 4 castles break
  // here, while 7 leave one name on the second line and the sentence continues beside it.
  text += onLine >= 4 ? SJ("に\n") : SJ("に、");
  text += SJ("商人が来ているようです");
  return text;
}

void vShowMerchantNotice(const MHouseHandle& house) {
  const std::string text = sMerchantNoticeText(house);
  if (text.empty()) return;
  const MCommanderHandle head = house->pHead();
  const MCommanderHandle politician = house->pBestPoliticianIfAtLeast(0);
  if (!politician.bIsNone()) {
    vSpeak(politician, sMessageOfTwoCommanders(kMerchantWords, politician, head, "", ""));
  }
  vSpeak(head, sMessageOfTwoCommanders(kMerchantAnswer, head, politician, "", ""));
  vInfoMessage(text.c_str(), kNoSound);
}

void vChooseUserHouses() {
  int32_t free = 0;
  for (int32_t i = 0; i < kPlayerSlots; ++i) {
    if (!gWorld.pPlayerSlot(i)->bIsValid()) ++free;
  }
  if (free == 0) {
    vWarningMessage(SJ("これ以上ユーザー大名は選べません"), kNoSound);
    return;
  }
  MHouseList candidates(kHouseCount);
  candidates.iSelect(kComputerHouses, MHouseHandle(), -1);
  if (candidates.iCount() == 0) {
    vWarningMessage(SJ("すでに全大名をユーザーが担当しています"), kNoSound);
    return;
  }
  // The cycle calls this while both mouse buttons are down; they are released first so that the
  // same press does not reach the list.
  vWaitButtonsUp();
  uint16_t picked[kPlayerSlots + 1];
  int32_t count = iChooseHouses(candidates, MHouseHandle(), free, 0, picked, 0, 0, gEmptyText);
  if (count == kNoModalResult) return;
  // With one free slot only picked[0] is read, whatever number came back. The cancel test has to
  // come first, or a cancelled choice would become a count of 1.
  if (free == 1) count = 1;
  for (int32_t i = 0; i < count && i < kPlayerSlots && picked[i] != 0xFFFF; ++i) {
    const MHouseHandle house = gWorld.pHouse(picked[i]);
    // The call toggles, so a house that is already a player's has to be kept from it.
    if (bInUse(house) && !house->bIsPlayer()) gWorld.vTogglePlayerHouse(house);
  }
  gWorld.vClearHiddenMarks();
}
