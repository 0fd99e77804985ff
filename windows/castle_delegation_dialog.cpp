/*
 * Runs a modal dialog that edits one castle's delegation, attack policy and target castle.
 * vRunCastleDelegationDialog sets the order: vBuild creates the window and stores the castle,
 * vOpen fills the copies from it, and iRunModal runs until a command or the right button calls
 * vEndModal. A command changes a copy and then redraws the area that shows it, with vDescribe
 * turning the copies into text. While delegation is off, the copies of an open dialog hold no
 * attack and no target; vReadPolicy and the toggle both set this up, and the OK branch relies on
 * it.
 */
#include "windows/castle_delegation_dialog.h"

#include "map/map_window.h"
#include "people/castle.h"
#include "people/castle_list.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/waits.h"
#include "windows/castle_list_window.h"
#include "ui/help_context.h"

namespace {

constexpr uint32_t kDelegationStyle = 0x1381;
constexpr int32_t kDelegationSize = 160;
constexpr int32_t kHelpContext = 3492;
constexpr int32_t kInk = 16;
constexpr int32_t kWarningSound = 3;
constexpr uint16_t kNoTargetMessage = 22021;
constexpr int32_t kCastleCapacity = 64;
// The menus while the dialog is up.
constexpr uint32_t kDialogMenuWord = 8;
constexpr uint32_t kDialogLockWord = 12;
// Castles of houses other than the owner and its allies.
constexpr uint32_t kEnemyCastles = 4;

// The text starts at y 36 with a line step of 32, so its three lines lie at 36, 68 and 100. The
// policy and target areas begin at the second and third, and the values area ends at 116, where
// the third line's area ends. Moving the text means moving all three areas.
const MRect kValuesArea(68, 36, 80, 80);
const MRect kPolicyArea(68, 68, 32, 16);
const MRect kTargetArea(68, 100, 80, 16);

void vSetUpButton(MIconButton& b, int32_t id, int32_t y, int32_t picture) {
  b.idWord = static_cast<uint32_t>(id);
  b.rect = MRect(12, y, 48, 24);
  b.picture = picture;
  b.vSetShown(true);
}

const char* sPolicyName(int32_t policy) {
  switch (policy) {
    case POLICY_ATTACK:
      return SJ("積極");
    case POLICY_CAUTIOUS:
      return SJ("消極");
    default:
      return SJ("禁止");
  }
}

bool bInUse(const MCastleHandle& c) { return !c.bIsNone() && c->bIsValid(); }

}  // namespace

MCastleDelegationDialog::~MCastleDelegationDialog() { vRemoveButtons(); }

void MCastleDelegationDialog::vBuild(const MCastleHandle& given) {
  const MRect at = pCentredOnScreen(kDelegationSize, kDelegationSize);
  vCreate(at.x, at.y, kDelegationSize, kDelegationSize, CONTAINER_MODAL, kDelegationStyle, SJ("城委任"),
          kCastleDelegationWindowId);
  vSetUpButton(delegationButton, DELEGATION_TOGGLE, 32, 193);
  vSetUpButton(policyButton, DELEGATION_POLICY, 64, 186);
  vSetUpButton(targetButton, DELEGATION_TARGET, 96, 167);
  vAddChild(&delegationButton);
  vAddChild(&policyButton);
  vAddChild(&targetButton);
  buttonsAdded = true;
  // A standard button that the window lacks is null and is passed over.
  if (okButton) okButton->rect = MRect(8, 128, 48, 24);
  if (thirdButton) thirdButton->rect = MRect(56, 128, 48, 24);
  if (cancelButton) cancelButton->rect = MRect(104, 128, 48, 24);
  // These values last only until vOpen, where vReadPolicy replaces them unless the castle is none.
  delegated = 0;
  policy = POLICY_CAUTIOUS;
  castle = given;
  target = MCastleHandle();
}

void MCastleDelegationDialog::vReadPolicy() {
  if (castle.bIsNone()) return;
  delegated = castle->bDelegated() ? 1 : 0;
  if (delegated != 0) {
    policy = castle->iAttackPolicy();
    target = castle->pFrontCastle();
  } else {
    // A policy or target still stored in the castle is not read here, so an undelegated castle
    // opens with no attack and no target.
    policy = POLICY_NO_ATTACK;
    target = MCastleHandle();
  }
}

void MCastleDelegationDialog::vOpen() {
  vReadPolicy();
  MWindow::vOpen();
}

void MCastleDelegationDialog::vClose() {
  if ((flags & CONTAINER_SHOWN) != 0) MWindow::vClose();
}

// Both vDestroy and the destructor call this. The flag makes the second call do nothing, so each
// button member is taken out once, before it ceases to exist.
void MCastleDelegationDialog::vRemoveButtons() {
  if (!buttonsAdded) return;
  vRemoveChild(&delegationButton);
  vRemoveChild(&policyButton);
  vRemoveChild(&targetButton);
  buttonsAdded = false;
}

void MCastleDelegationDialog::vDestroy() {
  vRemoveButtons();
  MWindow::vDestroy();
}

void MCastleDelegationDialog::vDescribe(char (&text)[64]) const {
  if (delegated == 0) {
    iFormatText(text, "%s", SJ("しない\n禁止\n－－－－－"));
    return;
  }
  // A target that is none or no longer valid shows as dashes; OK applies the same test when it
  // looks for a target.
  const char* aimedAt = bInUse(target) ? target->sDisplayName() : SJ("－－－－－");
  iFormatText(text, "%s\n%s\n%s", SJ("する"), sPolicyName(policy), aimedAt);
}

int32_t MCastleDelegationDialog::iFillClient() {
  // The base class has to fill first: the text is drawn transparently and would otherwise lie over
  // the old values.
  MWindow::iFillClient();
  char text[64];
  vDescribe(text);
  gDrawContext.vSetTextColours(kInk, 0, RASTER_TRANSPARENT);
  vPrintAt(text, kValuesArea.x, kValuesArea.y, 32);
  iSetHelpContext(kHelpContext);
  return 0;
}

void MCastleDelegationDialog::vRedrawPart(const MRect& part) {
  if ((flags & CONTAINER_SHOWN) != 0) iRedrawRect(this, part);
}

void MCastleDelegationDialog::vChooseAttackTarget() {
  if (delegated == 0) return;
  MCastleList candidates(kCastleCapacity);
  if (candidates.iSelect(kEnemyCastles, castle->pOwner(), 0) <= 0) {
    vWarningMessage(SJ("攻撃目標となる敵城がありません"), kWarningSound);
    return;
  }
  const MCastleHandle picked = pChooseCastle(candidates, castle->pOwner(), 0, 0, 0, gEmptyText);
  if (picked == target) return;
  target = picked;
  vRedrawPart(kTargetArea);
}

int32_t MCastleDelegationDialog::iOnCommand(MEvent& event) {
  MWindow::iOnCommand(event);
  if (event.type != EVENT_LEFT_CLICK) return 0;
  switch (event.code) {
    case DELEGATION_TOGGLE:
      delegated = delegated != 0 ? 0 : 1;
      // Switching off drops the policy and target at once. Switching on again therefore starts
      // from no attack, which OK accepts without a target.
      if (delegated == 0) {
        policy = POLICY_NO_ATTACK;
        target = MCastleHandle();
      }
      vRedrawPart(kValuesArea);
      break;
    case DELEGATION_POLICY:
      if (delegated == 0) break;
      // The policy runs through 0, 1 and 2 and wraps: from 2, (2 + 1) % 3 gives 0.
      policy = (policy + 1) % 3;
      vRedrawPart(kPolicyArea);
      break;
    case DELEGATION_TARGET:
      vChooseAttackTarget();
      break;
    case WINDOW_COMMAND_THIRD:
      vReadPolicy();
      vRedrawPart(kValuesArea);
      vResetModalState();
      break;
    case WINDOW_COMMAND_OK:
      // Only a delegated castle that may attack needs a target. The refusal leaves before the
      // writes and before vEndModal, so the castle is unchanged and the copies are kept.
      if (delegated != 0 && policy != POLICY_NO_ATTACK && !bInUse(target)) {
        vWarningMessage(sMessageText(kNoTargetMessage, nullptr, nullptr, nullptr, nullptr, nullptr), kWarningSound);
        vResetModalState();
        break;
      }
      if (delegated != 0) {
        castle->bMarkDelegated();
      } else {
        castle->bUnmarkDelegated();
      }
      // Both are written with delegation off too; the copies then hold no attack and the none
      // castle, which replace the castle's former values.
      castle->iSetAttackPolicy(policy);
      castle->pSetFrontCastle(target);
      vEndModal(WINDOW_COMMAND_OK);
      break;
    case WINDOW_COMMAND_CANCEL:
      vEndModal(kNoModalResult);
      break;
    default:
      break;
  }
  return 0;
}

bool MCastleDelegationDialog::bOnRightButton(MEvent& event) {
  if (MWindow::bOnRightButton(event) && event.type != EVENT_NONE) {
    vEndModal(kNoModalResult);
  }
  vWaitButtonsUp();
  return false;
}

void vRunCastleDelegationDialog(const MCastleHandle& castle) {
  if (castle.bIsNone()) return;
  // Read before the modal loop because OK writes to the castle. The later comparison catches a
  // flip of delegation only, so a new policy or target alone does not redraw the map.
  const bool wasDelegated = castle->bDelegated();
  // Declared before the dialog, so it is destroyed after it and outlasts the dialog's cleanup.
  MMenuLock lock(kDialogMenuWord, kDialogLockWord);
  MCastleDelegationDialog dialog;
  dialog.vBuild(castle);
  dialog.vOpen();
  iRunModal();
  // The map's castle marks show which castles the computer runs.
  if (castle->bDelegated() != wasDelegated && gMapWindow.bShown()) gMapWindow.vRedrawWhole();
  dialog.vClose();
  dialog.vDestroy();
  vResetModalState();
}
