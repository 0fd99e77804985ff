// The map window's answers to the player: which one unit a cell shows, what a click
// on a castle, a unit or a cell leads to, a unit's reach, the right button, the
// window's commands and the two modal cell picks other windows use.
#include <algorithm>

#include "map/hex_map.h"
#include "map/hover_tip.h"
#include "map/map_window.h"
#include "map/mini_map.h"
#include "map/mark_layer.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "ui/message_box.h"
#include "ui/waits.h"
#include "units/unit.h"
#include "units/unit_list.h"
#include "windows/castle_command_window.h"
#include "windows/unit_info_window.h"
#include "windows/unit_list_window.h"
#include "world/game_state.h"
#include "world/handle_list.h"
#include "world/world.h"

namespace {

// A unit's orders take the screen: the castle command window, when shown, is marked
// busy and closed.
void vCloseBusyCastleWindow() {
  // A hidden window gets no busy mark either, so callers must not count on bBusy() after this
  // call.
  if (!gCastleCommandWindow.bShown()) return;
  gCastleCommandWindow.iSetBusy();
  gCastleCommandWindow.vClose();
}

// The unit information window, when shown, shows the unit.
void vShowInUnitInfo(const MUnitHandle& unit) {
  if (!gUnitInfoWindow.bShown()) return;
  gUnitInfoWindow.vSetUnit(unit);
  gUnitInfoWindow.vOpen();
}

// Tests a range, so it depends on the order of the kind constants: a kind placed between UNIT_SPY
// and UNIT_RONIN counts as an agent too.
bool bIsAgent(const MUnitHandle& u) {
  const int32_t k = u->iKind();
  return k >= UNIT_SPY && k <= UNIT_RONIN;
}

bool bArmyOrNavy(const MUnitHandle& u) { return u->bIsArmy() || u->bIsNavy(); }

// Only an army or navy can be empty by this test; another unit passes as not empty whatever its
// soldier count.
bool bEmptyArmy(const MUnitHandle& u) { return bArmyOrNavy(u) && u->iSoldiersOfTypes(15) <= 0; }

bool bOnCell(const MUnitHandle& u, MPoint cell) {
  const MPoint p = u->ptPosition();
  return p == cell;
}

// Army or navy wins, then UNIT_TRANSPORT, UNIT_FARMING, UNIT_COMMERCE and UNIT_BUILDING; an agent
// loses to a unit that is not one. On a tie within these kinds a wins. Two agents give none, which
// callers read as undecided. With a UNIT_COMMERCE and b UNIT_FARMING the answer is b, and swapped
// it is still the farming unit.
MUnitHandle pKindPreference(const MUnitHandle& a, const MUnitHandle& b) {
  if (!bIsAgent(a)) {
    if (bIsAgent(b) || bArmyOrNavy(a)) return a;
    const int32_t kb = b->iKind();
    switch (a->iKind()) {
      case UNIT_TRANSPORT: return bArmyOrNavy(b) ? b : a;
      case UNIT_FARMING: return (bArmyOrNavy(b) || kb == UNIT_TRANSPORT) ? b : a;
      case UNIT_COMMERCE: return (bArmyOrNavy(b) || kb == UNIT_TRANSPORT || kb == UNIT_FARMING) ? b : a;
      case UNIT_BUILDING:
        return (bArmyOrNavy(b) || kb == UNIT_TRANSPORT || kb == UNIT_FARMING || kb == UNIT_COMMERCE) ? b : a;
      // A kind outside the list gives way to b, which cannot be an agent at this point.
      default: return b;
    }
  }
  return bIsAgent(b) ? MUnitHandle() : b;
}

// ENVOY before SPY before NINJA before MOVER; 4 for the other kinds.
int32_t iAgentRank(const MUnitHandle& u) {
  switch (u->iKind()) {
    case UNIT_ENVOY: return 0;
    case UNIT_SPY: return 1;
    case UNIT_NINJA: return 2;
    case UNIT_MOVER: return 3;
    default: return 4;
  }
}

// The lower iAgentRank wins and a wins a tie: UNIT_SPY (1) beats UNIT_NINJA (2) in either order.
// Two units of rank 4 give none.
MUnitHandle pAgentPreference(const MUnitHandle& a, const MUnitHandle& b) {
  const int32_t ra = iAgentRank(a);
  const int32_t rb = iAgentRank(b);
  if (ra == 0) return a;
  if (rb < ra) return b;
  if (ra < 4) return a;
  return rb < 4 ? b : MUnitHandle();
}

// Decides in steps: a unit of the player's house beats another house's, then windowHouse's unit
// beats the rest, then kind, then agent rank. Between two units that are not the player's only the
// kind counts, so two such agents give none.
MUnitHandle pPreferred(const MUnitHandle& a, const MUnitHandle& b, const MHouseHandle& windowHouse) {
  const bool pa = a->bHouseIsPlayer();
  const bool pb = b->bHouseIsPlayer();
  if (pa && !pb) return a;
  if (pb && !pa) return b;
  if (!pa && !pb) return pKindPreference(a, b);
  if (windowHouse.bIsNone()) {
    const MUnitHandle k = pKindPreference(a, b);
    return k.bIsNone() ? pAgentPreference(a, b) : k;
  }
  const bool ha = a->pHouse() == windowHouse;
  const bool hb = b->pHouse() == windowHouse;
  if (ha && hb) {
    const MUnitHandle k = pKindPreference(a, b);
    return k.bIsNone() ? pAgentPreference(a, b) : k;
  }
  if (ha) return a;
  if (hb) return b;
  // Both are the player's but neither is windowHouse's, so the kind is not asked: two units of
  // rank 4 give none here.
  return pAgentPreference(a, b);
}

}  // namespace

// --- The unit a cell shows -------------------------------------------------------------------

MUnitHandle MMapWindow::pUnitShownAt(MPoint cell) const {
  // The flag test saves the walk over the unit list for empty cells, so a unit is found only where
  // its cell carries CELL_UNIT.
  if (!bCellInside(cell) || !gHexMap.iTestFlags(cell, CELL_UNIT)) return MUnitHandle();
  const MUnitHandle selected = selectedUnit;
  // The selected unit keeps its cell whatever else stands there, unless it is an empty army or an
  // agent that is not both the player's and windowHouse's.
  if (selected->bIsValid() && bOnCell(selected, cell) &&
      (!bIsAgent(selected) || (selected->bHouseIsPlayer() && selected->pHouse() == windowHouse)) &&
      !bEmptyArmy(selected)) {
    return selected;
  }
  // battleSecond comes first and so wins when both units stand on the cell.
  for (const MUnitHandle& u : {battleSecond, battleFirst}) {
    if (u->bIsValid() && bOnCell(u, cell) && !bIsAgent(u) && !bEmptyArmy(u)) return u;
  }
  MUnitHandle candidate;
  const MUnitList& all = gWorld.units;
  for (int32_t i = 0; i < all.iCount(); ++i) {
    const MUnitHandle u = all.pAt(i);
    if (!u->bIsValid() || bEmptyArmy(u) || !bOnCell(u, cell)) continue;
    // Consulted only where a unit becomes the candidate without a contest; pPreferred decides the
    // contests by its own rules.
    const bool eligible = !bIsAgent(u) || (u->bHouseIsPlayer() && u->pHouse() == windowHouse);
    if (candidate.bIsNone() || candidate == u) {
      if (eligible) candidate = u;
    } else {
      // No preference clears the candidate, and this unit is looked at afresh.
      candidate = pPreferred(u, candidate, windowHouse);
      if (candidate.bIsNone() && eligible) candidate = u;
    }
  }
  return candidate;
}

// --- Reach ----------------------------------------------------------------------------------

void MMapWindow::vEnterReachMenuWords() {
  // Keeps the current words for vLeaveReach. A second call in reach mode would overwrite them with
  // the reach words, so vShowPath calls this only when it turns the mode on.
  gWorld.vSaveMenuState(savedMenuWord, savedLockWord);
  gWorld.vRestoreMenuState(0x0060, 0x004D);
}

void MMapWindow::vShowPath(const MUnitHandle& unit) {
  vCloseBusyCastleWindow();
  if (unit->bIsValid()) {
    gMarkLayer.bSearchFromUnit(unit, true);
    // The box is kept because vResetSelection clears and redraws exactly these cells later.
    reachLow = gMarkLayer.ptBoxLow();
    reachHigh = gMarkLayer.ptBoxHigh();
    selectedUnit = unit;
    vShowInUnitInfo(unit);
    const MRect r = rcCellRange(reachLow, reachHigh);
    if (bShown() && !r.bEmpty()) iRedrawRect(this, r);
  }
  // Moving from one unit's reach to another's skips this block, so the words saved on first entry
  // stay intact.
  if ((modes & MAPMODE_REACH) == 0) {
    modes |= MAPMODE_REACH;
    vEnterReachMenuWords();
    // After the menu words: their rebuild starts the blinking by the option.
    state &= static_cast<uint8_t>(~MAPSTATE_BLINK_ENABLED);
  }
}

void MMapWindow::vLeaveReach() {
  // Outside reach mode the saved words may be stale and must not be put back.
  if ((modes & MAPMODE_REACH) == 0) return;
  modes &= static_cast<uint16_t>(~MAPMODE_REACH);
  gWorld.vRestoreMenuState(savedMenuWord, savedLockWord);
  bEnableBlinkIfAnimated();
}

void MMapWindow::vResetSelection() {
  // A box whose high corner lies below its low one holds no cells. selectedUnit is left alone
  // here: callers clear it or hand it to vShowPath again.
  if (reachHigh.x >= reachLow.x && reachHigh.y >= reachLow.y) {
    gMarkLayer.vClearReachIn(reachLow, reachHigh);
    const MRect r = rcCellRange(reachLow, reachHigh);
    if (bShown() && !r.bEmpty()) iRedrawRect(this, r);
  }
  vLeaveReach();
  // The unit's orders that closed the castle command window are over.
  gCastleCommandWindow.vClearBusy();
}

// --- Clicks ----------------------------------------------------------------------------------

bool MMapWindow::vSelectUnitAt() {
  // The result tells vOnMapClick whether the click is used up; false lets it go on to the castle
  // on the cell.
  if ((gWorld.iInteractionWord() & MAPLOCK_UNIT_CLICKS) == 0) return false;
  const MHouseHandle turn = gWorld.currentHouse;
  // A click on the unit already selected opens its orders if its house is on turn; otherwise the
  // cell is looked at afresh below.
  if (selectedUnit->bIsValid() && bOnCell(selectedUnit, pointerCell)) {
    // Remembered now because vResetSelection clears the mode bit, and an unfinished command must
    // bring the reach back.
    const bool wasReach = (modes & MAPMODE_REACH) != 0;
    if (wasReach) vResetSelection();
    if (selectedUnit->pHouse() == turn) {
      // A copy of the handle, since selectedUnit may be cleared before the last redraw needs the
      // unit.
      const MUnitHandle unit = selectedUnit;
      if (unit->vCommandLoop(false)) {
        selectedUnit = MUnitHandle();
        // Any earlier reach was reset above, so a bit set here was turned on during the command
        // loop.
        if ((modes & MAPMODE_REACH) != 0) vResetSelection();
      } else if (wasReach) {
        vShowPath(unit);
      }
      vDrawCell(unit->ptPosition());
      return true;
    }
  }
  selectedUnit = MUnitHandle();
  if ((modes & MAPMODE_REACH) != 0) {
    vResetSelection();
    gModalDone = 1;
  }
  MUnitList list(16);
  const int32_t count = list.iSelectWithinRange(pointerCell, 0, 0x181FFF, iPackCell(pointerCell), MHouseHandle());
  MUnitHandle unit;
  if (count <= 0) return false;
  if (count == 1) {
    unit = list.pAt(0);
  } else {
    vWaitButtonsUp();
    unit = pChooseUnit(list, MHouseHandle(), 0, 0, 0, gEmptyText);
    // A cancelled choice counts as no unit, so the click can still open a castle on the same cell.
    if (unit.bIsNone()) return false;
  }
  // A unit on turn that has acted, or an army or navy that cannot act, goes straight to its
  // commands without showing a reach. It is selected only for the length of the loop, so that
  // pUnitShownAt prefers it meanwhile.
  if (unit->pHouse() == turn && (unit->bLeaderHasActed() || (bArmyOrNavy(unit) && unit->bCannotAct()))) {
    vCloseBusyCastleWindow();
    selectedUnit = unit;
    vDrawCell(unit->ptPosition());
    unit->vCommandLoop(false);
    selectedUnit = MUnitHandle();
    vDrawCell(unit->ptPosition());
    // This path does not pass through vResetSelection, so the busy mark set above is lifted by
    // hand.
    gCastleCommandWindow.vClearBusy();
    return true;
  }
  vShowPath(unit);
  if (unit->pHouse() == turn) vShowInUnitInfo(unit);
  return true;
}

// The order of the tests sets the priority: modal picks, then a move within the reach, then units,
// then castles. A click during a pick therefore never selects a unit.
void MMapWindow::vOnMapClick(int32_t command) {
  (void)command;
  if ((state & MAPSTATE_SCROLLING) != 0) return;
  if ((modes & MAPMODE_PICK_TARGET) != 0) {
    vEndModal(bCellInside(pointerCell) ? iPackCell(pointerCell) : kNoModalResult);
    vWaitButtonsUp();
    return;
  }
  // The bounds test comes first, so that flags are read only for cells on the map.
  const bool inReach = bCellInside(pointerCell) && gHexMap.iTestFlags(pointerCell, CELL_IN_REACH) != 0;
  if ((modes & MAPMODE_PICK_IN_REACH) != 0) {
    vEndModal(inReach ? iPackCell(pointerCell) : kNoModalResult);
    vWaitButtonsUp();
    return;
  }
  // A click inside the reach is used up here even when the unit is not on turn, so the reach of
  // another house's unit can be looked at but not used.
  if ((modes & MAPMODE_REACH) != 0 && inReach) {
    const MUnitHandle unit = selectedUnit;
    if (unit->bIsValid() && unit->pHouse() == gWorld.currentHouse) {
      // The reach goes before the move; if the move is refused, vShowPath searches and marks it
      // again.
      vResetSelection();
      if (unit->vPlayerMoveTo(pointerCell)) {
        selectedUnit = MUnitHandle();
        vDrawCell(pointerCell);
        gModalDone = 1;
        vWaitButtonsUp();
        return;
      }
      vShowPath(unit);
    }
    vWaitButtonsUp();
    return;
  }
  if (vSelectUnitAt()) {
    vWaitButtonsUp();
    return;
  }
  // With unit clicks locked, vSelectUnitAt returns before it can end reach mode, and no castle may
  // open over the reach.
  if ((modes & MAPMODE_REACH) != 0) return;
  if ((gWorld.iInteractionWord() & MAPLOCK_CASTLE_CLICKS) != 0 && bCellInside(pointerCell)) {
    const MCastleHandle castle = gHexMap.pCastleOnCell(pointerCell);
    if (!castle.bIsNone() && !gCastleCommandWindow.bBusy()) {
      gCastleCommandWindow.vResetSelection();
      gCastleCommandWindow.vSetCastle(castle);
      gCastleCommandWindow.vOpen();
      vWaitButtonsUp();
    }
  }
}

bool MMapWindow::bOnRightButton(MEvent& event) {
  (void)event;
  gHoverTip.vHide();
  // bPickCell turns this result into the cell (-1, -1), bPickTargetCell into false.
  if ((modes & (MAPMODE_PICK_IN_REACH | MAPMODE_PICK_TARGET)) != 0) vEndModal(kNoModalResult);
  if ((modes & MAPMODE_REACH) != 0) {
    const MUnitHandle unit = selectedUnit;
    selectedUnit = MUnitHandle();
    vResetSelection();
    if (unit->bIsPlacing()) {
      vWaitButtonsUp();
      // The question box may change the modal globals. They are put back so that a pick ended just
      // above, or an outer loop, still sees its own values.
      const int32_t done = gModalDone;
      const int32_t result = gModalResult;
      const bool yes = bAskYesNo(SJ("配置をやめますか？"));
      gModalDone = done;
      gModalResult = result;
      if (yes) {
        // Yes ends the placing and returns the unit to its home castle; no leaves it where it
        // stands, only unselected.
        unit->bClearPlacing();
        unit->bEnterCastle(unit->pHomeCastle());
      }
    }
    vDrawCell(unit->ptPosition());
  }
  vWaitButtonsUp();
  return false;
}

int32_t MMapWindow::iOnCommand(MEvent& event) {
  if (gWorld.bInFieldBattleMode() || gWorld.bInSiegeMode() || event.type != EVENT_LEFT_CLICK) return 0;
  const int32_t id = event.code & static_cast<int32_t>(kCommandIdMask);
  // Relies on the edge ids being consecutive from MAPCMD_EDGE_LEFT to MAPCMD_EDGE_DOWN_RIGHT. With
  // edge scrolling locked the click is dropped and does not become a map click.
  if (id >= MAPCMD_EDGE_LEFT && id <= MAPCMD_EDGE_DOWN_RIGHT) {
    if ((gWorld.iInteractionWord() & MAPLOCK_EDGE_SCROLL) != 0) vScrollStep(id);
    return 0;
  }
  switch (id) {
    case MAPCMD_UNIT_INFO:
      if (gUnitInfoWindow.bShown()) {
        gUnitInfoWindow.vClose();
      } else {
        gUnitInfoWindow.vSetFollow(1);
        gUnitInfoWindow.vOpen();
      }
      return 0;
    case MAPCMD_MINI_MAP:
      if (!gMiniMapWindow.bShown()) {
        gMiniMapWindow.vOpen();
      } else {
        gMiniMapWindow.vClose();
      }
      return 0;
    case MAPCMD_OWN_TERRITORY:
      if (gGameState.bMarkOwnCastles()) {
        gGameState.bSetMarkOwnCastlesOff();
      } else {
        gGameState.bSetMarkOwnCastlesOn();
      }
      vRedrawWhole();
      return 0;
    case MAPCMD_OTHER_TERRITORY:
      if (gGameState.bMarkOtherCastles()) {
        gGameState.bSetMarkOtherCastlesOff();
      } else {
        gGameState.bSetMarkOtherCastlesOn();
      }
      vRedrawWhole();
      return 0;
    default:
      vOnMapClick(id);
      return 0;
  }
}

// --- Modal picks -----------------------------------------------------------------------------

MPoint MMapWindow::bPickCell(MPoint cell) {
  uint32_t menuWord = 0;
  uint32_t lockWord = 0;
  // Kept in locals, not in savedMenuWord and savedLockWord, so that words saved for reach mode
  // survive the pick.
  gWorld.vSaveMenuState(menuWord, lockWord);
  gWorld.vRestoreMenuState(0x0060, 0x000D);
  state &= static_cast<uint8_t>(~MAPSTATE_BLINK_ENABLED);
  const MPoint p = ptCellToScreen(cell);
  // Reaches 32 pixels left of and 16 above the cell's position: a cell at (200, 100) redraws x 168
  // to 296 and y 84 to 148.
  const MRect area(p.x - 32, p.y - 16, 128, 64);
  if (bShown()) iRedrawRect(this, area);
  modes |= MAPMODE_PICK_IN_REACH;
  const int32_t result = iRunModal();
  // The result is already copied, so the globals can be reset for the next modal loop.
  gModalDone = 0;
  gModalResult = kNoModalResult;
  modes &= static_cast<uint16_t>(~MAPMODE_PICK_IN_REACH);
  if (bShown()) iRedrawRect(this, area);
  gWorld.vRestoreMenuState(menuWord, lockWord);
  bEnableBlinkIfAnimated();
  if (result == kNoModalResult) return MPoint(-1, -1);
  return ptUnpackCell(static_cast<uint16_t>(result));
}

bool MMapWindow::bPickTargetCell(MPoint& cell) {
  uint32_t menuWord = 0;
  uint32_t lockWord = 0;
  gWorld.vSaveMenuState(menuWord, lockWord);
  gWorld.vRestoreMenuState(0x0060, 0x000D);
  // Unlike bPickCell this accepts any cell on the map, marked or not, and offers the cancel button
  // for as long as the loop runs.
  modes |= MAPMODE_PICK_TARGET;
  cancelButton.vSetShown(true);
  vRefreshTopBar();
  const int32_t result = iRunModal();
  const bool picked = result != kNoModalResult;
  // On a cancel the caller's cell is overwritten with (-1, -1), not left as it was.
  cell = picked ? ptUnpackCell(static_cast<uint16_t>(result)) : MPoint(-1, -1);
  gModalDone = 0;
  gModalResult = kNoModalResult;
  modes &= static_cast<uint16_t>(~MAPMODE_PICK_TARGET);
  gWorld.vRestoreMenuState(menuWord, lockWord);
  cancelButton.vSetShown(false);
  vRefreshTopBar();
  return picked;
}

void MMapWindow::vOpenMainMenu() {
  // The menu is the castle command window, so it must not open while the map scrolls, a reach is
  // shown or a unit's orders hold that window busy.
  if (bShown() && (state & MAPSTATE_SCROLLING) == 0 && (modes & (MAPMODE_REACH | MAPMODE_PICK_IN_REACH)) == 0 &&
      !gCastleCommandWindow.bBusy() && !gCastleCommandWindow.bShown()) {
    gCastleCommandWindow.vOpen();
  }
}
