// The command front end: the menu of a unit's commands, running one, the command
// input loop and the player's move with its undo.
#include "units/unit_front_end.h"

#include "map/hex_map.h"
#include "map/map_window.h"
#include "map/mark_layer.h"
#include "people/commander.h"
#include "platform/desktop.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "ui/avmgr.h"
#include "ui/message_box.h"
#include "ui/waits.h"
#include "ui/window.h"
#include "units/unit.h"
#include "units/unit_commands.h"
#include "windows/command_input_window.h"
#include "windows/unit_info_window.h"
#include "world/world.h"

namespace {

// Sound effects of a walk: over the sea, an army on land, any other unit on land.
constexpr int32_t kSeaMoveSound = 28;
constexpr int32_t kArmyMoveSound = 27;
constexpr int32_t kUnitMoveSound = 7;
constexpr int32_t kPlayerMoveSearchMode = 0x60;

// Waits for the command input to post its code: every event for a commanding unit,
// only the first for a ronin or a unit that is gone.
int32_t iWaitForCode(const MUnit& unit) {
  return iRunModal([&unit] { return unit.bIsRonin() || !unit.bIsValid(); });
}

}  // namespace

// Fills both arrays in step and answers how many rows passed; either pointer may be null when the
// caller wants just the count or one of them. The tests run without a target, since none has been
// picked yet, and an invalid unit is offered the army's rows.
int32_t MUnit::iBuildCommandMenu(uint16_t* commands, uint32_t* pictures) const {
  int32_t rows[kUnitCommandCount];
  const int32_t count = iCommandMenuRows(bIsValid() ? kind : UNIT_ARMY, rows);
  int32_t n = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t row = rows[i];
    if (!gCommandTests[row](*this, COMMAND_MODE_INPUT, MCommanderHandle(), MCastleHandle())) continue;
    if (commands != nullptr) commands[n] = static_cast<uint16_t>(row);
    if (pictures != nullptr) pictures[n] = static_cast<uint32_t>(gUnitCommandIds[row]);
    ++n;
  }
  return n;
}

int32_t MUnit::iExecuteCommand(uint16_t command, bool flag, const MCommanderHandle& person,
                               const MCastleHandle& castle) {
  (void)flag;
  if (command >= kUnitCommandCount) return 0;
  // The mark tells executors such as iDoOccupy that the player is at the unit. Validity is asked
  // again before clearing it, because the command may have destroyed the unit.
  if (bIsValid()) bSetCommandInProgress();
  const MCommandExecutor executor = gCommandExecutors[command];
  const int32_t result = executor != nullptr ? executor(*this, COMMAND_MODE_INPUT, person, castle) : 0;
  if (bIsValid()) bClearCommandInProgress();
  if (gUnitInfoWindow.bShown()) gUnitInfoWindow.vOpen();
  return result;
}

bool MUnit::vCommandLoop(bool afterMove) {
  if (!bIsValid()) return false;
  uint32_t savedMenu = 0;
  uint32_t savedLock = 0;
  // The menu state is saved here and each way out below must restore it, or the map would stay in
  // the command input's state.
  gWorld.vSaveMenuState(savedMenu, savedLock);
  gWorld.vRestoreMenuState(kCommandInputMenuWord, kCommandInputLockWord);
  vWaitButtonsUp();
  int32_t code = kInputCodeNone;
  for (;;) {
    const bool ronin = bIsRonin();
    gCommandInputWindow.vSetUnit(MUnitHandle(*this));
    gCommandInputWindow.vOpen();
    // A window that did not open posts nothing and the input reads as none; a
    // ronin's wait takes one event in any case.
    if (gCommandInputWindow.bShown() || ronin) iWaitForCode(*this);
    vWaitButtonsUp();
    MCommanderHandle person;
    MCastleHandle castle;
    uint16_t chosen = kInputCodeNone;
    gCommandInputWindow.iPickedTarget(person, castle, chosen);
    code = chosen;
    gCommandInputWindow.vClose();
    // A ronin's input ends after one round and runs no command, whatever was chosen.
    if (ronin) break;
    // The loop does not move the unit; it closes the input and leaves with true.
    if (code == kInputCodeMove) {
      bClearPlacing();
      gWorld.vRestoreMenuState(savedMenu, savedLock);
      return true;
    }
    if (code == COMMAND_CANCEL || code >= kInputCodeNone || code < 0) {
      gWorld.vRestoreMenuState(savedMenu, savedLock);
      return false;
    }
    if (code == COMMAND_DETAILS) continue;
    // A result of 0, such as a refusal or a no to a question, opens the input again so that the
    // player can choose something else.
    if (iExecuteCommand(static_cast<uint16_t>(code), false, person, castle) != 0) break;
  }
  // Done.
  gWorld.vRestoreMenuState(savedMenu, savedLock);
  bClearPlacing();
  if (bIsRonin()) return true;
  if (!bIsValid()) return false;
  if (code < COMMAND_LAND || code > COMMAND_DETAILS) {
    bSetLeaderActed();
    gMapWindow.vDrawCell(ptPosition());
  }
  if (afterMove && code == COMMAND_END) {
    // Ending after a move drops unfinished work. The port-works flag set by iDoBuildPort must come
    // off the bay before the work is zeroed, because this test reads the work left.
    if (missionState == COMMAND_BUILD_PORT && workLeft > 0) {
      gHexMap.iClearFlags(ptTargetCell(), CELL_PORT_WORKS);
    }
    iSetWorkLeft(0);
  }
  return true;
}

bool MUnit::vPlayerMoveTo(MPoint cell) {
  if (!bIsValid()) return false;
  const MUnitHandle self(*this);
  // An unreachable cell ends the call here, before anything about the unit has changed.
  if (!gMarkLayer.bSearchUnitToTarget(self, cell, kPlayerMoveSearchMode)) return false;
  const MPoint start = ptPosition();
  const int32_t startFacing = iFacing();
  int32_t budget = iMoveBudget();
  const uint32_t savedLock = gWorld.iInteractionWord();
  gWorld.vSetInteractionWord(0);
  bClearMovedThisMonth();

  int32_t playing = -1;
  // The walk ends on arrival, when the budget is spent, when a step is refused or when the unit is
  // lost on the way, so the unit may stop short of the chosen cell.
  while (bIsValid() && (ptPosition().x != cell.x || ptPosition().y != cell.y) && budget > 0) {
    const int32_t sound = gHexMap.bIsSea(cell) ? kSeaMoveSound : (bIsArmy() ? kArmyMoveSound : kUnitMoveSound);
    if (sound != playing) {
      if (playing >= 0) gAvMgr.vStopSound(playing, 0, 0);
      gAvMgr.bPlaySound(sound, 0, 1, 0);
      playing = sound;
    }
    if (!bStepToward(cell, budget)) break;
  }
  if (playing >= 0) gAvMgr.vStopSound(playing, 0, 0);

  bool result = false;
  const MPoint here = ptPosition();
  // A unit lost during the walk counts as a finished move, since there is nothing left to put
  // back.
  if (!bIsValid()) {
    result = true;
  } else if (gHexMap.bIsCastleTerrain(here)) {
    vWaitButtonsUp();
    if (bIsPlacing() && gHexMap.pCastleOnCell(here) == pHomeCastle()) {
      if (bAskYesNo(SJ("配置をやめますか？"))) {
        bClearPlacing();
        result = bEnterCastle(MCastleHandle());
      }
    } else if (bAskYesNo(SJ("入城します\nよろしいですか？"))) {
      // The leader is fetched before the entry, so that marking him as having acted does not
      // depend on the unit afterwards.
      const MCommanderHandle person = pLeader();
      if (bEnterCastle(MCastleHandle())) {
        person->bSetActed();
        result = true;
      }
    }
  } else {
    bSetMovedThisMonth();
    if (vCommandLoop(true)) {
      if (bIsValid()) {
        bSetLeaderActed();
        gMapWindow.vDrawCell(ptPosition());
        vTrampleFeature();
      }
      if (bIsValid() && bStoppedAtBarrier()) iBarrierInspection();
      result = true;
    }
  }

  // Undo of a move that was not confirmed: form, position, facing and map flags return to the
  // start.
  if (!result && bIsValid()) {
    const MPoint left = ptPosition();
    // A walk from land to water or back has changed the unit's form, so it is toggled back when
    // the two cells differ in kind.
    if (gHexMap.bIsWaterKind(left) != gHexMap.bIsWaterKind(start)) iToggleArmyNavy();
    vSetPosition(start);
    bSetFacing(startFacing);
    if (left.x != start.x || left.y != start.y) {
      // The cell's unit flag is shared by all units on it and may be cleared only when no other
      // valid unit stands there.
      bool unitRemains = false;
      for (const MUnit& other : gUnits) {
        if (&other != this && other.bIsValid() && other.ptPosition() == left) {
          unitRemains = true;
          break;
        }
      }
      if (!unitRemains) gHexMap.iClearFlags(left, CELL_UNIT);
    }
    gMapWindow.vDrawCell(left);
    gMapWindow.vDrawCell(start);
    gHexMap.iSetFlags(start, CELL_UNIT);
    bClearMovedThisMonth();
  }
  // The saved bits are added to the current ones rather than replacing them, so bits set during
  // the move survive: 12 saved and 1 set meanwhile give 13.
  gWorld.vSetInteractionWord(gWorld.iInteractionWord() | savedLock);
  return result;
}
