/*
 * Runs the modal dialog in which a unit's standing order is edited, and writes the result back to
 * the unit. iRunDelegation clears the single shared window, loads the unit's current order into
 * its fields, opens it and runs the modal loop. Button commands change those fields alone; the
 * unit is written in vApply, which OK calls, so leaving any other way keeps its old order. Picking
 * a target closes the window, lets the player click map cells until one passes the validator for
 * the purpose, then opens the window again from the same fields. A purpose and a target kind must
 * agree by the bit table in iKindsOf, which is checked on loading, on picking and on applying.
 */
#include "units/delegate_window.h"

#include <algorithm>
#include <cstring>

#include "map/hex_map.h"
#include "map/hover_tip.h"
#include "map/map_geometry.h"

#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "people/house.h"
#include "platform/desktop.h"
#include "platform/draw_context.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/help_context.h"
#include "ui/message_box.h"
#include "ui/waits.h"
#include "units/map_pick_window.h"
#include "units/unit.h"
#include "units/unit_commands.h"
#include "units/unit_list.h"
#include "windows/commander_list_window.h"
#include "windows/notice_box.h"
#include "windows/unit_list_window.h"
#include "world/world.h"

// One instance serves each unit in turn, so its fields keep the last unit's order until
// iRunDelegation clears and reloads them.
MDelegateWindow gDelegateWindow;

namespace {

constexpr uint32_t kDelegateStyle = 0x1381;
constexpr int32_t kWidth = 160;
// The 24 pixels between the two heights are the extra row that work units get for workButton.
constexpr int32_t kWorkHeight = 184;
constexpr int32_t kPlainHeight = 160;
constexpr int32_t kButtonX = 8;
// Buttons start at x 8 and are 48 wide, so 8 + 48 = 56 is the first free column beside them.
constexpr int32_t kTextX = 56;
constexpr int32_t kAgentPurposePicture = 263;
constexpr int32_t kPurposePicture = 166;
constexpr int32_t kTargetPicture = 167;
constexpr int32_t kWorkPicture = 263;
constexpr int32_t kCancelPicture = 154;
constexpr int32_t kNoWorkPicture = 153;
constexpr int32_t kUnitFilter = 0x181FFF;
// Indexed by unit kind; iDrawSelf checks for 0 to 9 before reading it, so a new kind needs an
// entry here and a wider check there.
constexpr int32_t kHelpByKind[10] = {3770, 3820, 3850, 3890, 3940, 4020, 4450, 4450, 4260, 4490};
constexpr int32_t kHoverTextKind = 5;

// A plain range test: it relies on the commands from COMMAND_OFFER to COMMAND_LIFT_ENEMY being
// numbered in one run. These purposes take the palace as their target without a map pick.
bool bCourtPurpose(int32_t purpose) { return purpose >= COMMAND_OFFER && purpose <= COMMAND_LIFT_ENEMY; }

bool bAgent(const MUnit& unit) { return unit.bIsSpyOrNinja() || unit.bIsEnvoy(); }

// Which target kinds a purpose takes, as a bit per kind (bit 0 house .. bit 5 cell);
// 0 for the purposes that take none.
uint32_t iKindsOf(int32_t purpose) {
  // The bits are made from the TARGET_ constants, so bTargetKindFits can test a kind by shifting 1
  // by it. COMMAND_REPAIR, for example, gives the castle and cell bits together, which lets the
  // player point at either.
  constexpr uint32_t kHouse = 1u << TARGET_HOUSE, kCastle = 1u << TARGET_CASTLE, kPerson = 1u << TARGET_COMMANDER,
                     kUnit = 1u << TARGET_UNIT, kPalace = 1u << TARGET_PALACE, kCell = 1u << TARGET_CELL;
  switch (purpose) {
    case COMMAND_ATTACK:
    case COMMAND_SUPPLY:
      return kCastle | kUnit;
    case COMMAND_FLOOD_ATTACK:
    case COMMAND_SCHEME:
      return kCastle;
    case COMMAND_REPAIR:
      return kCastle | kCell;
    case COMMAND_BETRAY:
    case COMMAND_REBEL:
    case COMMAND_RUMOUR:
    case COMMAND_ASSASSINATE:
      return kPerson;
    case COMMAND_DISRUPT:
    case COMMAND_PERSUADE:
    case COMMAND_WIN_OVER:
      return kUnit;
    case COMMAND_ENTER_CASTLE:
      return kCastle | kUnit | kCell;
    default:
      break;
  }
  // These tests work on ranges of command numbers, so a command inserted inside a range takes on
  // its target kind unless the switch above has already answered for it.
  if (purpose == COMMAND_OCCUPY || (purpose >= COMMAND_RECLAIM && purpose <= COMMAND_BUILD_PORT) ||
      (purpose >= COMMAND_BUILD_CASTLE && purpose <= COMMAND_BUILD_CHURCH)) {
    return kCell;
  }
  if (purpose == COMMAND_INCITE || (purpose >= COMMAND_ALLIANCE && purpose <= COMMAND_RECOMMEND)) return kHouse;
  if (bCourtPurpose(purpose)) return kPalace;
  return 0;
}

// Gives the general refusal for a purpose, set before a cell is examined. A validator or
// vPickTargetAt may replace it with a closer reason. A purpose without a case, including -1, gets
// the plain text at the end.
const char* sRefusalFor(int32_t purpose) {
  switch (purpose) {
    case 0:
    case 16:
    case 17:
    case 18:
      return SJ("敵国の城、ユニット以外\n設定できません");
    case 1:
      return SJ("敵国の水攻め可能城以外\n設定できません");
    case 2:
      return SJ("港、金山以外\n設定できません");
    case 3:
      return SJ("自国の城、軍勢・水軍ユニット以外\n設定できません");
    case 4:
      return SJ("自国収入範囲内の街道、平地\n丘陵以外、設定できません");
    case 5:
      return SJ("未治水河川以外\n設定できません");
    case 6:
    case 13:
    case 14:
      return SJ("自国収入範囲内の街道、平地以外\n設定できません");
    case 7:
      return SJ("自国収入範囲内の街道以外\n設定できません");
    case 9:
      return SJ("湾以外\n設定できません");
    case 10:
      return SJ("自国の城以外\n設定できません");
    case 11:
      return SJ("自国収入範囲内の平地、丘陵以外\n設定できません");
    case 12:
      return SJ("自国収入範囲内の土地以外\n設定できません");
    case 19:
      return SJ("敵国の城、大名のユニット以外\n設定できません");
    case 20:
      return SJ("敵大名の居城以外\n設定できません");
    case 21:
      return SJ("敵国の軍勢、水軍ユニット\n及び独立勢力武将以外\n設定できません");
    case 22:
      return SJ("敵国の城以外\n設定できません");
    case 23:
    case 24:
    case 26:
    case 27:
    case 29:
      return SJ("他国の城、他大名のユニット以外\n設定できません");
    case 25:
    case 28:
      return SJ("同盟国の城、大名のユニット以外\n設定できません");
    case 30:
      return SJ("自国収入範囲内で発生した\n百姓一揆ユニット以外\n設定できません");
    case 37:
      return SJ("独立勢力武将以外\n設定できません");
    case 44:
      return SJ("進入できない地形は\n設定できません");
    default:
      return SJ("設定できません");
  }
}

// The buffer must hold at least kRefusalBytes: strncpy fills the first 127 bytes with zeros even
// after a short text. It adds no terminator when the text is too long, so the last byte is set by
// hand.
void vCopyText(char* buffer, const char* text) {
  std::strncpy(buffer, text, kRefusalBytes - 1);
  buffer[kRefusalBytes - 1] = '\0';
}

const char* sWorkChange() { return SJ("作業中は委任を変更するこはできません"); }

// The notice stays up while the player picks the target on the map, near the top so
// that it hides little of the map; it is not modal, or the map could not take the pick.
void vShowTargetNotice() {
  gNoticeBox.vSetText(SJ("委任目標を設定してください"), SJ("委任目標設定"), 0, kMessageTextColour);
  if (!gNoticeBox.bShown()) return;
  // The box is taken down before its origin changes and opened again at the new place. The
  // centring supplies x alone; y is fixed at 40.
  gNoticeBox.vHide();
  gNoticeBox.origin = MPoint(pCentredOnScreen(gNoticeBox.rect.w, gNoticeBox.rect.h).x, 40);
  gNoticeBox.vOpen();
}

}  // namespace

// --- Creation, opening, closing ---------------------------------------------------------------

bool MDelegateWindow::bCreate() {
  // Created at the taller size; vOpen sets the real height and button rows for the unit at hand.
  // The three option buttons are prepared here but become children of the window in vOpen.
  vCreate(0, 32, kWidth, kWorkHeight, CONTAINER_MODAL, kDelegateStyle, SJ("ユニット委任"), kDelegateWindowId);
  const auto setUp = [](MIconButton& b, int32_t id, int32_t y, int32_t picture) {
    b.idWord = static_cast<uint32_t>(id);
    b.rect = MRect(kButtonX, y, 48, 24);
    b.picture = picture;
  };
  setUp(workButton, kDelegateWorkButton, 72, kWorkPicture);
  setUp(purposeButton, kDelegatePurposeButton, 96, kPurposePicture);
  setUp(targetButton, kDelegateTargetButton, 120, kTargetPicture);
  workButton.vSetShown(true);
  purposeButton.vSetShown(true);
  targetButton.vSetShown(true);
  unit = MUnitHandle();
  leader = MCommanderHandle();
  iCentreOnScreen(this);
  return true;
}

// The option buttons are members of this object, so vClose takes them out of the child list before
// the base window is destroyed.
void MDelegateWindow::vDestroy() {
  vClose();
  MWindow::vDestroy();
}

bool MDelegateWindow::bWorkUnit() const { return unit->bIsWorkUnit(); }

void MDelegateWindow::vOpen() {
  // An invalid or ronin unit leaves the window closed without a message; iRunDelegation notices
  // this through bShown and returns 0 instead of entering the modal loop.
  if (!unit->bIsValid() || unit->bIsRonin()) return;
  if (bShown()) {
    vRedrawWindow();
    return;
  }
  const bool work = bWorkUnit();
  const int32_t h = work ? kWorkHeight : kPlainHeight;
  rect.h = h;
  sizePoint = rect.pSize();
  // The standard buttons stay in their row at the bottom.
  for (MIconButton* b : {okButton.get(), thirdButton.get(), cancelButton.get()}) {
    // Follows the height chosen above: the row sits at y 152 in the 184 high window and at y 128
    // in the 160 high one.
    if (b != nullptr) b->rect.y = h - 32;
  }
  workButton.rect = MRect(kButtonX, 72, 48, 24);
  // Without the work row the other two buttons move up by 24, purpose from 96 to 72 and target
  // from 120 to 96. iDrawSelf places its text by the same rule, so the two must change together.
  purposeButton.rect = MRect(kButtonX, work ? 96 : 72, 48, 24);
  targetButton.rect = MRect(kButtonX, work ? 120 : 96, 48, 24);
  purposeButton.picture = bAgent(*unit) ? kAgentPurposePicture : kPurposePicture;
  // The flag keeps the buttons from being added twice. vClose removes them and resets it, so the
  // next vOpen decides afresh whether workButton belongs in the window.
  if (!bControlsAdded) {
    if (work) vAddChild(&workButton);
    vAddChild(&purposeButton);
    vAddChild(&targetButton);
    bControlsAdded = true;
  }
  origin = pCentredOnScreen(rect.w, rect.h).pPos();
  MWindow::vOpen();
  vRedrawMapCell(ptTargetPosition());
}

void MDelegateWindow::vClose() {
  if (bShown()) MWindow::vClose();
  // Tested apart from bShown, so the controls are removed even if the window has already been
  // hidden.
  if (bControlsAdded) {
    vRemoveChild(&workButton);
    vRemoveChild(&purposeButton);
    vRemoveChild(&targetButton);
    bControlsAdded = false;
  }
  gHoverTip.vHide();
}

void MDelegateWindow::vRedrawWindow() {
  if (bShown()) iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
}

void MDelegateWindow::vRedrawMapCell(MPoint cell) const {
  // Lets callers pass on the (-1, -1) that ptTargetPosition returns for no position, without a
  // check of their own.
  if (!bCellInside(cell)) return;
  gMapWindow.vDrawCell(cell);
}

// --- Loading, clearing and applying -------------------------------------------------------------

void MDelegateWindow::vClearTargets() {
  targetHouse = MHouseHandle();
  targetCastle = MCastleHandle();
  targetCommander = MCommanderHandle();
  targetUnit = MUnitHandle();
  targetCell = MPoint(-1, -1);
}

// Overwrites unsaved choices with the unit's stored mission, which is how a cancelled chooser is
// undone. Auto work and the remaining work are not touched.
void MDelegateWindow::vReloadPurposeAndTarget() {
  vClearTargets();
  purpose = unit->iMission();
  targetKind = unit->bIsValid() ? unit->iTargetKind() : -1;
  switch (targetKind) {
    case TARGET_HOUSE:
      targetHouse = unit->pTargetHouse(false);
      break;
    case TARGET_CASTLE:
      targetCastle = unit->pTargetCastle();
      break;
    case TARGET_COMMANDER:
      targetCommander = unit->pTargetCommander();
      break;
    case TARGET_UNIT:
      targetUnit = unit->pTargetUnit();
      break;
    case TARGET_PALACE:
      targetCell = MPoint(-1, -1);
      break;
    case TARGET_CELL: {
      const int32_t n = unit->iTargetId();
      // Undoes the packing in vApply, x * 256 + y. The cell (10, 20) is stored as 2580, and 2580 /
      // 256 = 10 with 20 left over. This holds as long as y stays below 256.
      targetCell = MPoint(n / 256, n % 256);
      break;
    }
    default:
      targetKind = -1;
      break;
  }
}

void MDelegateWindow::vLoadFromUnit(const MUnitHandle& newUnit) {
  unit = newUnit;
  leader = newUnit->pLeader();
  vReloadPurposeAndTarget();
  workLeft = unit->iWorkLeft();
  // While the unit has moved this month, its leader has not acted and it is working, its mission
  // is not shown as a delegation. The same happens to a mission whose target kind does not suit
  // its purpose.
  const bool busy = unit->bMovedThisMonth() && !unit->bLeaderHasActed() && unit->bIsWorking();
  if (busy || !bTargetKindFits(purpose, targetKind) || !bPurposeFitsKind(targetKind, purpose)) {
    vClearTargets();
    purpose = -1;
    targetKind = -1;
    // Clearing workLeft as well matters: otherwise bWorkBlocksChange could refuse edits to an
    // order that the window no longer shows.
    workLeft = 0;
  }
  autoWork = unit->iAutoWork();
}

void MDelegateWindow::vClearDelegation() {
  // Read before the fields are emptied, since ptTargetPosition works from them; the old target's
  // cell could not be found for redrawing afterwards.
  const MPoint old = ptTargetPosition();
  vClearTargets();
  purpose = -1;
  targetKind = -1;
  autoWork = -1;
  workLeft = 0;
  vRedrawMapCell(old);
  if (unit->bIsValid()) vRedrawMapCell(unit->ptPosition());
}

// Writes auto work in each case, then the mission if the target can be turned into a number. It
// returns 1 even when the mission is left as it was.
int32_t MDelegateWindow::vApply() {
  if (!unit->bIsValid()) return 1;
  const bool wasDelegated = unit->bIsDelegated();
  // Both old values must be taken before iSetMission changes them; they decide which map cells are
  // redrawn at the end.
  const MPoint oldTarget = unit->ptTargetPosition();
  unit->iSetAutoWork(autoWork);
  int32_t work = 0;
  // Progress survives only if the purpose is unchanged and the unit has not moved this month or
  // its leader has acted. With 3 left and the same purpose 3 is written back; a new purpose starts
  // with 0.
  if (purpose == unit->iMission() && (!unit->bMovedThisMonth() || unit->bLeaderHasActed())) work = unit->iWorkLeft();
  int32_t number = -1;
  switch (targetKind) {
    case TARGET_HOUSE:
      number = targetHouse->bIsValid() ? targetHouse->iNumber() : -1;
      break;
    case TARGET_CASTLE:
      number = targetCastle->bIsValid() ? targetCastle->iId() : -1;
      break;
    case TARGET_COMMANDER:
      number = targetCommander->bIsValid() ? targetCommander->iNumber() : -1;
      break;
    case TARGET_UNIT:
      number = targetUnit->bIsValid() ? targetUnit->iNumber() : -1;
      break;
    case TARGET_PALACE:
      number = 0;
      break;
    case TARGET_CELL:
      number = bCellInside(targetCell) ? targetCell.x * 256 + targetCell.y : -1;
      break;
    default:
      break;
  }
  // No target kind means no mission, whatever purpose holds. This is how a cleared order reaches
  // the unit on OK.
  if (targetKind < 0) {
    unit->iSetMission(-1, -1, 0, 0);
  } else if (number < 0 || !bTargetKindFits(purpose, targetKind)) {
    // A target that went missing, or one the purpose does not take, leaves the mission as it was.
  } else {
    unit->iSetMission(purpose, targetKind, number, work);
  }
  // The unit's own cell is redrawn only when it has changed between delegated and not delegated;
  // the old and new target cells are redrawn regardless.
  if (wasDelegated != unit->bIsDelegated() && unit->bIsValid()) vRedrawMapCell(unit->ptPosition());
  vRedrawMapCell(oldTarget);
  vRedrawMapCell(unit->ptTargetPosition());
  return 1;
}

// --- Target kinds ---------------------------------------------------------------------------------

bool MDelegateWindow::bTargetKindFits(int32_t forPurpose, int32_t kind) {
  const uint32_t kinds = iKindsOf(forPurpose);
  // A kind of none suits a purpose whose mask is 0. Otherwise the kind's bit is tested:
  // COMMAND_OCCUPY yields the cell bit, 1 << 5 = 32, so kind 5 passes and kind 0, with bit 1,
  // fails. The range check before the shift keeps it within the mask.
  if (kind < 0) return kinds == 0;
  if (kind > TARGET_CELL) return false;
  return (kinds & (1u << kind)) != 0;
}

bool MDelegateWindow::bPurposeFitsKind(int32_t kind, int32_t forPurpose) {
  // The same relation read from the kind: a kind of none fits the purposes without
  // a target only.
  if (kind < -1 || kind > TARGET_CELL) return false;
  return bTargetKindFits(forPurpose, kind);
}

void MDelegateWindow::vTargetRefusalText(char* buffer) const { vCopyText(buffer, sRefusalFor(purpose)); }

bool MDelegateWindow::bValidateTarget(const MUnit& forUnit, int32_t forPurpose, const MHouseHandle& house,
                                      const MCastleHandle& castle, const MUnitHandle& target,
                                      const MCommanderHandle& person, MPoint cell, char* buffer) {
  int32_t answer = 0;
  // A purpose outside the table, or one whose slot is empty, counts as refused and leaves the
  // buffer as the caller filled it.
  if (forPurpose >= 0 && forPurpose < kDelegateSlots && gDelegateValidators[forPurpose] != nullptr) {
    answer = gDelegateValidators[forPurpose](forUnit, house, castle, target, person, cell, buffer);
  }
  // Must come after the validator has answered: vPickTargetAt passes this window's own target
  // fields by reference, and clearing them earlier would hand the validator empty targets.
  if (answer == 0) vClearTargets();
  return answer != 0;
}

MPoint MDelegateWindow::ptTargetPosition() const {
  const MPoint none(-1, -1);
  switch (targetKind) {
    case TARGET_HOUSE: {
      const MCommanderHandle head = targetHouse->pHead();
      const MUnitHandle headUnit = head->pUnit();
      // A house is located by its head's unit when that is valid and not of an agent kind,
      // otherwise by its capital. A commander is located the same way below, with the castle as
      // the fallback.
      if (headUnit->bIsValid() && !headUnit->bIsAgentKind()) return headUnit->ptPosition();
      const MCastleHandle capital = targetHouse->pCapital();
      return capital.bIsNone() ? none : capital->pPosition();
    }
    case TARGET_CASTLE:
      return targetCastle.bIsNone() ? none : targetCastle->pPosition();
    case TARGET_COMMANDER: {
      const MUnitHandle led = targetCommander->pUnit();
      if (led->bIsValid() && !led->bIsAgentKind()) return led->ptPosition();
      const MCastleHandle castle = targetCommander->pCastle();
      return castle.bIsNone() ? none : castle->pPosition();
    }
    case TARGET_UNIT:
      return targetUnit->bIsValid() && !targetUnit->bIsAgentKind() ? targetUnit->ptPosition() : none;
    case TARGET_PALACE:
    case TARGET_CELL:
      return bCellInside(targetCell) ? targetCell : none;
    default:
      return none;
  }
}

// --- Commands ---------------------------------------------------------------------------------------

bool MDelegateWindow::bWorkBlocksChange() const { return workLeft > 0 && purpose != COMMAND_REPAIR; }

bool MDelegateWindow::bOnRightButton(MEvent& event) {
  const bool handled = MWindow::bOnRightButton(event);
  // Ends the modal loop with 0, the same answer as cancel, so nothing is applied to the unit.
  if (handled && bShown()) {
    vClose();
    vEndModal(0);
  }
  return false;
}

int32_t MDelegateWindow::iOnCommand(MEvent& event) {
  if (event.type != EVENT_LEFT_CLICK || event.code == kNoCommand) return 0;
  switch (event.code) {
    case kDelegatePurposeButton:
      vPickPurpose();
      break;
    case kDelegateTargetButton:
      vPickTarget();
      break;
    case kDelegateWorkButton:
      iChooseAutoWork();
      vRedrawWindow();
      break;
    case kDelegateClear:
    case WINDOW_COMMAND_THIRD:
    // The close command clears the order here and leaves the window open. The unit keeps its
    // mission until OK, when vApply finds targetKind at -1 and writes an empty one.
    case WINDOW_COMMAND_CLOSE:
      if (bWorkBlocksChange()) {
        vWarningMessage(sWorkChange(), kNoSound);
        break;
      }
      vClearDelegation();
      vRedrawWindow();
      break;
    case kDelegateCancel:
    case WINDOW_COMMAND_CANCEL:
      vClose();
      vEndModal(0);
      break;
    case WINDOW_COMMAND_OK:
      // Applied before closing and ending the loop; the 1 given to vEndModal is what
      // iRunDelegation reports as a change.
      vApply();
      vClose();
      vEndModal(1);
      break;
    default:
      break;
  }
  return 0;
}

void MDelegateWindow::vPickPurpose() {
  if (bWorkBlocksChange()) {
    vWarningMessage(sWorkChange(), kNoSound);
    return;
  }
  const int32_t chosen = iChoosePurpose();
  if (chosen < 0) {
    vReloadPurposeAndTarget();
    vRedrawWindow();
    return;
  }
  // Other purposes go straight on to the map pick. Court purposes already had the palace set as
  // target by iChoosePurpose, so a redraw is enough.
  if (!bCourtPurpose(purpose)) {
    vPickTarget();
  } else {
    vRedrawWindow();
  }
}

int32_t MDelegateWindow::iChoosePurpose() {
  int32_t ids[kMapPickMaxEntries];
  int32_t pictures[kMapPickMaxEntries];
  int32_t n = 0;
  // Stops one short of the array size so that the cancel entry added after the loop has room.
  for (int32_t slot = 0; slot <= COMMAND_ENTER_CASTLE && n < kMapPickMaxEntries - 1; ++slot) {
    if (gDelegateValidators[slot] == nullptr) continue;
    // Called with empty targets and no buffer, a validator tells whether the unit can have this
    // purpose at all, so validators must accept nullptr for the text. Going through
    // bValidateTarget instead would clear the current target on each refusal.
    if (gDelegateValidators[slot](*unit, MHouseHandle(), MCastleHandle(), MUnitHandle(), MCommanderHandle(),
                                  MPoint(-1, -1), nullptr) != 1) {
      continue;
    }
    ids[n] = slot;
    pictures[n] = gUnitCommandIds[slot];
    ++n;
  }
  ids[n] = -1;
  pictures[n] = kCancelPicture;
  ++n;
  // If no purpose applies, n is 1 and ids[0] is the cancel entry, so -1 falls through as a cancel
  // without a chooser being shown.
  int32_t chosen = ids[0];
  if (n >= 2) {
    MMapPickWindow chooser;
    chosen = chooser.iChoose(ids, pictures, n);
  }
  if (chosen < 0 || chosen > COMMAND_ENTER_CASTLE) {
    purpose = unit->iMission();
    return -1;
  }
  purpose = chosen;
  // Old targets are dropped and the palace set at once, because vPickTarget turns court purposes
  // away.
  if (bCourtPurpose(purpose)) {
    vClearTargets();
    targetKind = TARGET_PALACE;
    targetCell = gPalacePoint;
  }
  return purpose;
}

void MDelegateWindow::vPickTarget() {
  if (bWorkBlocksChange()) {
    vWarningMessage(sWorkChange(), kNoSound);
    return;
  }
  if (bCourtPurpose(purpose)) {
    vWarningMessage(SJ("朝廷外交は目標の入力は不要です"), kNoSound);
    return;
  }
  if (purpose < 0) {
    vWarningMessage(bAgent(*unit) ? SJ("自動を入力してください") : SJ("目的を入力してください"), kNoSound);
    return;
  }
  // The window gives way to the map during the pick. The choice lives in the fields, so vOpen
  // shows the right state whether a target was accepted or the pick was given up.
  vClose();
  vShowTargetNotice();
  vRunTargetPick();
  gNoticeBox.vClose();
  vOpen();
}

int32_t MDelegateWindow::vRunTargetPick() {
  vRedrawMapCell(ptTargetPosition());
  char buffer[kRefusalBytes];
  for (;;) {
    // Refilled on each pass: the last try may have put a special reason in the buffer, and a
    // cancelled chooser may have restored another purpose.
    vTargetRefusalText(buffer);
    MPoint cell(-1, -1);
    // Giving up the map pick is the way out without a target; refusals and a cancelled chooser go
    // round the loop again.
    if (!gMapWindow.bPickTargetCell(cell)) return 0;
    const int32_t answer = vPickTargetAt(cell, buffer);
    if (answer == 1) {
      vWarningMessage(buffer, kNoSound);
      continue;
    }
    if (answer == 2) {
      vReloadPurposeAndTarget();
      continue;
    }
    vRedrawMapCell(ptTargetPosition());
    return 1;
  }
}

// Collects the kinds that both the cell and the purpose allow, asks the player if there are
// several, fills the matching target field and has it validated.
int32_t MDelegateWindow::vPickTargetAt(MPoint cell, char* buffer) {
  if (!bCellInside(cell)) return 1;
  int32_t ids[8];
  int32_t pictures[8];
  int32_t n = 0;
  // Adds a kind only if the purpose takes it. COMMAND_ATTACK on a castle cell therefore leaves
  // just the castle and skips the chooser, while COMMAND_ENTER_CASTLE on a cell with a visible
  // ordinary unit offers unit and cell.
  auto offer = [&](int32_t kind, int32_t picture) {
    if (!bTargetKindFits(purpose, kind)) return;
    ids[n] = kind;
    pictures[n] = picture;
    ++n;
  };
  const bool castleCell = gHexMap.bIsCastleTerrain(cell);
  const MCastleHandle castle = castleCell ? gHexMap.pCastleOnCell(cell) : MCastleHandle();
  // Stays empty for a castle cell; there the commanders come from the castle's chain instead.
  MUnitList units(16);
  MUnitHandle shown;
  if (castleCell) {
    offer(TARGET_HOUSE, 266);
    offer(TARGET_CASTLE, 164);
    offer(TARGET_COMMANDER, 162);
  } else {
    if (gHexMap.bHasUnit(cell)) {
      units.iSelectWithinRange(cell, 0, kUnitFilter, iPackCell(cell), gWorld.currentHouse);
      shown = gMapWindow.pUnitShownAt(cell);
      // A unit of an agent kind, or none shown, adds no choices, so the cell is treated as bare
      // ground.
      if (shown->bIsValid() && !shown->bIsAgentKind()) {
        offer(TARGET_HOUSE, 266);
        offer(TARGET_COMMANDER, 162);
        offer(TARGET_UNIT, 169);
      }
    }
    offer(TARGET_CELL, 278);
  }
  int32_t kind = -1;
  if (n >= 2) {
    // The cancel entry goes in place n, hence n + 1 entries. At most four kinds are offered for
    // one cell, so the arrays of 8 have room.
    ids[n] = -1;
    pictures[n] = kCancelPicture;
    MMapPickWindow chooser;
    const int32_t chosen = chooser.iChoose(ids, pictures, n + 1);
    if (chosen < 0 || chosen > TARGET_CELL) {
      vReloadPurposeAndTarget();
      return 2;
    }
    kind = chosen;
  } else if (n == 1) {
    kind = ids[0];
  }

  // Waits until the chooser is done, since its cancel path reloads the old target. From here one
  // field at most is filled, so the validator sees a single target.
  vClearTargets();
  switch (kind) {
    case TARGET_HOUSE: {
      // Off a castle, the house kind is offered only when shown is valid, so shown can be used
      // here without another check.
      const MHouseHandle house = castleCell ? castle->pOwner() : shown->pHouse();
      if (house.bIsNone()) {
        if (castleCell) vCopyText(buffer, SJ("未統治城は\n設定できません"));
        return 1;
      }
      targetHouse = house;
      break;
    }
    case TARGET_CASTLE:
      if (castle.bIsNone()) return 1;
      targetCastle = castle;
      break;
    case TARGET_COMMANDER: {
      MCommanderList persons(kCommanderCount);
      int32_t count = 0;
      bool daimyoRemoved = false;
      const bool noDaimyo = purpose >= COMMAND_BETRAY && purpose <= COMMAND_RUMOUR;
      auto add = [&](const MCommanderHandle& p) {
        // Shared by both sources of people: it skips empty and invalid handles, stops at 744 and
        // sifts out daimyo for the purposes from COMMAND_BETRAY to COMMAND_RUMOUR.
        if (p.bIsNone() || !p->bIsValid() || count >= 744) return;
        if (noDaimyo && p->bIsDaimyo()) {
          daimyoRemoved = true;
          return;
        }
        persons.pSetAt(count++, p);
      };
      if (!castle.bIsNone()) {
        MCommanderHandle p = castle->pCommanderChain()->pHead();
        // The step limit ends the walk even if the chain should run in a circle.
        for (int32_t steps = 0; !p.bIsNone() && steps < 744; ++steps) {
          add(p);
          p = p->pNextInChain();
        }
      }
      for (int32_t i = 0; i < units.iCount(); ++i) add(units.pAt(i)->pLeader());
      if (count == 0) {
        // Tells an empty place from one where only daimyo were found. A single unit led by a
        // daimyo, with COMMAND_BETRAY as purpose, ends with count 0 and daimyoRemoved true, so the
        // first text is used.
        vCopyText(buffer, daimyoRemoved ? SJ("大名は\n設定できません") : SJ("武将不在のため\n設定できません"));
        return 1;
      }
      // One candidate is taken directly; a list is shown for two or more, and leaving it without a
      // choice counts as a refusal.
      targetCommander = count == 1 ? persons.pAt(0) : pChooseCommander(persons, MHouseHandle(), 0, 0, 0, gEmptyText);
      if (targetCommander.bIsNone()) return 1;
      break;
    }
    case TARGET_UNIT: {
      if (units.iCount() == 1) {
        targetUnit = units.pAt(0);
      } else {
        vWaitButtonsUp();
        targetUnit = pChooseUnit(units, MHouseHandle(), 0, 0, 0, gEmptyText);
      }
      if (targetUnit.bIsNone()) return 1;
      break;
    }
    case TARGET_CELL:
      targetCell = cell;
      break;
    default:
      // Reached when the purpose takes nothing this cell offers; the buffer still holds the
      // general refusal from vRunTargetPick.
      return 1;
  }
  targetKind = kind;
  return bValidateTarget(*unit, purpose, targetHouse, targetCastle, targetUnit, targetCommander, targetCell, buffer)
             ? 0
             : 1;
}

int32_t MDelegateWindow::iChooseAutoWork() {
  // Room for the worst case: 12 works, the AUTO_ALL_WORKS entry and cancel.
  int32_t ids[14];
  int32_t pictures[14];
  int32_t n = 0;
  for (int32_t w = 0; w < 12; ++w) {
    if (!gAutoWorkTests[w](*unit)) continue;
    ids[n] = w;
    pictures[n] = gAutoWorkPictures[w];
    ++n;
  }
  ids[n] = AUTO_ALL_WORKS;
  pictures[n] = kNoWorkPicture;
  ++n;
  ids[n] = -1;
  pictures[n] = kCancelPicture;
  ++n;
  MMapPickWindow chooser;
  const int32_t chosen = chooser.iChoose(ids, pictures, n);
  if (chosen == AUTO_ALL_WORKS) {
    // This entry is stored as -1, which iDrawSelf shows as dashes.
    autoWork = -1;
  } else if (chosen >= 0 && chosen < AUTO_ALL_WORKS) {
    autoWork = chosen;
  } else {
    // Cancelling goes back to the unit's stored work, not to an earlier choice made while this
    // window was open.
    autoWork = unit->iAutoWork();
    return -1;
  }
  return autoWork;
}

// --- Drawing and hover help ---------------------------------------------------------------------------

int32_t MDelegateWindow::iDrawSelf() {
  MWindow::iDrawSelf();
  gDrawContext.vSetTextColours(16, 23, 4);
  gDrawContext.textPos = MPoint(8, 28);
  gDrawContext.vPrintf("%s", unit->pHouse()->sName());
  gDrawContext.textPos = MPoint(8, 52);
  gDrawContext.vPrintf("%s", SJ("武将"));
  gDrawContext.textPos = MPoint(kTextX, 52);
  gDrawContext.vPrintf("%s", leader->sFullName());
  // Text sits 4 pixels below the top of its button. A work unit has rows at 76, 100 and 124 beside
  // buttons at 72, 96 and 120; other units use the first two rows.
  int32_t y = 76;
  if (bWorkUnit()) {
    gDrawContext.textPos = MPoint(kTextX, y);
    gDrawContext.vPrintf("%=8s",
                         autoWork >= 0 && autoWork < kAutoWorkCount ? SJ(gAutoWorkNames[autoWork]) : SJ("－－－－"));
    y += 24;
  }
  gDrawContext.textPos = MPoint(kTextX, y);
  gDrawContext.vPrintf(
      "%=8s", purpose >= 0 && purpose <= COMMAND_ENTER_CASTLE ? SJ(gUnitCommandNames[purpose]) : SJ("－－－－"));
  y += 24;
  const char* target = sTargetText();
  gDrawContext.textPos = MPoint(kTextX, y);
  gDrawContext.vPrintf("%s", target);
  const int32_t kind = unit->iKind();
  if (kind >= 0 && kind < 10) iSetHelpContext(kHelpByKind[kind]);
  return 0;
}

const char* MDelegateWindow::sTargetText() const {
  const char* target = SJ("－－－－");
  // A court purpose shows the palace whatever targetKind holds, so TARGET_PALACE needs no case
  // below.
  if (bCourtPurpose(purpose)) {
    target = SJ("京都御所");
  } else {
    switch (targetKind) {
      case TARGET_HOUSE:
        if (!targetHouse.bIsNone()) target = targetHouse->sName();
        break;
      case TARGET_CASTLE:
        if (!targetCastle.bIsNone()) target = targetCastle->sDisplayName();
        break;
      case TARGET_COMMANDER:
        if (!targetCommander.bIsNone()) target = targetCommander->sFullName();
        break;
      case TARGET_UNIT:
        if (!targetUnit.bIsNone()) target = targetUnit->sLeaderName();
        break;
      case TARGET_CELL:
        if (bCellInside(targetCell)) target = gHexMap.sPlaceNameAt(targetCell);
        break;
      default:
        break;
    }
  }
  return target;
}

const char* MDelegateWindow::sButtonHelp(MPoint point) const {
  // Buttons that are not in the window give no help, though their rectangles keep their last
  // values.
  const auto in = [&](const MIconButton& b) { return bControlsAdded && bPointInRect(point, b.rect); };
  if (in(purposeButton)) {
    return bAgent(*unit) ? SJ("指定ｺﾏﾝﾄﾞを継続的に実行") : SJ("指定ｺﾏﾝﾄﾞを達成するまで実行");
  }
  if (in(targetButton)) return SJ("目的を実行する場所を設定");
  // For other units workButton's rectangle lies on the same row as purposeButton although it is
  // not in the window, hence the check of the unit first.
  if (bWorkUnit() && in(workButton)) return SJ("指定ｺﾏﾝﾄﾞを継続的に実行");
  return nullptr;
}

int32_t MDelegateWindow::iOnIdle(MEvent& event) {
  MWindow::iOnIdle(event);
  if (!bShown()) return 0;
  // Button rectangles are relative to the window. With the origin at (240, 100), a pointer at
  // (250, 180) becomes (10, 80), which is on workButton for a work unit.
  const MPoint point(event.x - origin.x, event.y - origin.y);
  if (const char* help = sButtonHelp(point)) {
    gHoverTip.vRequest(kHoverTextKind, 0, help);
  } else if (gDesktop.pTop() == this) {
    gHoverTip.vHide();
  }
  return 0;
}

// --- Command 40 --------------------------------------------------------------------------------------------

int32_t iRunDelegation(MUnit& unit) {
  if (!unit.bIsValid()) return 0;
  // Clearing comes before loading because it redraws the cells of the previous unit and target,
  // which are known only until the fields are replaced.
  gDelegateWindow.vClearDelegation();
  gDelegateWindow.vLoadFromUnit(MUnitHandle(unit));
  gDelegateWindow.vOpen();
  if (!gDelegateWindow.bShown()) return 0;
  const int32_t answer = iRunModal();
  // Harmless after OK or cancel, which have closed the window already; it covers a loop that ended
  // some other way.
  gDelegateWindow.vClose();
  // Reset so that this loop's end and answer are not left behind for the next modal loop.
  gModalDone = 0;
  gModalResult = kNoModalResult;
  return answer == 1 ? 1 : 0;
}

// Sets the fields directly rather than through vClearDelegation, which would also redraw map
// cells. A new field that holds state must be added here too.
void vResetDelegateWindowForTest() {
  gDelegateWindow.vClose();
  gDelegateWindow.unit = MUnitHandle();
  gDelegateWindow.leader = MCommanderHandle();
  gDelegateWindow.purpose = -1;
  gDelegateWindow.autoWork = -1;
  gDelegateWindow.targetKind = -1;
  gDelegateWindow.targetHouse = MHouseHandle();
  gDelegateWindow.targetCastle = MCastleHandle();
  gDelegateWindow.targetCommander = MCommanderHandle();
  gDelegateWindow.targetUnit = MUnitHandle();
  gDelegateWindow.targetCell = MPoint(-1, -1);
  gDelegateWindow.workLeft = 0;
}
