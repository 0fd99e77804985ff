/*
 * Asks the player for a daughter's given name and stores it only once it is valid and confirmed.
 * vRunNamingDialog builds the dialog on the stack, opens it for the person and runs it modally;
 * the typed text lives in the shared gImeEditor, and the window draws it and moves the caret. OK
 * leads to vConfirmName, which has bValidPrincessName test the text and then asks the question. A
 * refusal at either step empties the field and leaves the dialog running.
 */
#include "diplomacy/naming_dialog.h"

#include <cstring>

#include "people/commander.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "platform/util.h"
#include "ui/ime_editor.h"
#include "ui/message_box.h"
#include "ui/waits.h"
#include "turn/turn_helpers.h"
#include "world/world.h"

namespace {

constexpr uint32_t kNamingStyle = 0x3191;
constexpr int32_t kWidth = 248;
constexpr int32_t kHeight = 184;
constexpr int32_t kInk = 16;
constexpr int32_t kPaper = 23;
constexpr int32_t kPromptPaper = 210;
constexpr int32_t kWarningSound = 3;
constexpr uint32_t kDialogMenuWord = 64;
constexpr uint32_t kDialogLockWord = 12;
// The records the yearly step gives to newborn daughters.
constexpr int32_t kFirstDaughter = 717;
constexpr int32_t kLastDaughter = 732;
// The built-in given names the default button goes through.
constexpr int32_t kSpareNames = 109;

const MRect kFamilyBox(92, 40, 68, 24);
const MRect kPromptPanel(12, 120, 224, 52);
const MRect kEditField(168, 40, 68, 24);
const MPoint kEditText(172, 44);

bool bInUse(const MCommanderHandle& c) { return !c.bIsNone() && c->bIsValid(); }

void vFill(const MRect& r, int32_t colour) {
  vSetLineColours(RASTER_COPY, colour, 0);
  gDrawContext.vBox(r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, BOX_FILLED);
}

void vSetUpButton(MIconButton& b, uint32_t id, int32_t x, int32_t picture) {
  b.idWord = id;
  b.rect = MRect(x, 80, 48, 24);
  b.frameStyle = 18;
  b.picture = picture;
  b.margin = 16;
  b.vSetShown(true);
}

intptr_t iMainWindow() { return gSurfaceCount > 0 ? gSurfaces[0].window : 0; }

bool bSingleByteCharacter(uint8_t b) { return b <= 0x7F || (b >= 0xA1 && b <= 0xDF); }
bool bTrailByte(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Hiragana, katakana (without 0x837F) and the kanji of both levels.
bool bNameCharacter(uint32_t code) {
  // The ranges test the joined code alone and also contain codes whose second byte is no trail
  // byte, such as 0x8920, so bTrailByte must be checked first. Full-width Latin letters fall
  // outside: 0x8260 is below 0x829F.
  return (code >= 0x829F && code <= 0x82F1) || (code >= 0x8340 && code <= 0x8396 && code != 0x837F) ||
         (code >= 0x889F && code <= 0x9872) || (code >= 0x989F && code <= 0xEAA4);
}

// One of the records the yearly step gives to newborn daughters, found by its place
// in the table: a spare record's own number field may still be blank.
bool bDaughterRecord(const MCommanderHandle& person) {
  for (int32_t n = kFirstDaughter; n <= kLastDaughter; ++n) {
    if (gWorld.pCommander(n) == person) return true;
  }
  return false;
}

bool bRefuse(const char* text) {
  vWarningMessage(text, kWarningSound);
  return false;
}

}  // namespace

bool bValidPrincessName(const MCommanderHandle& person, const char* text) {
  // A person outside the sixteen daughter records (717 to 732) fails without a warning; every
  // later refusal shows its reason.
  if (!bInUse(person) || !bDaughterRecord(person)) return false;
  const char* t = text != nullptr ? text : "";
  const size_t n = std::strlen(t);
  if (n == 0) return bRefuse(SJ("名前が入力されていません"));
  if (n < 2) return bRefuse(SJ("最低全角１文字以上の名前を入力して下さい"));
  if (n > kPrincessNameBytes) {
    return bRefuse(SJ("入力された文字数が多すぎます\n全角３文字までの名前を付けて下さい"));
  }
  if (!bFullNameFree(person, t, true, true)) {
    char warning[128];
    iFormatText(warning, SJ("同じ名前が存在します\n「%s」と名付けることは出来ません"), t);
    return bRefuse(warning);
  }
  // The text is read in pairs. With a length of 3 the last pair starts at byte 2 and takes 0 as
  // its second byte, which is no trail byte, so a cut character is refused. The casts matter where
  // char is signed, as bytes from 0x80 up would be negative. The pair 0x82, 0xA0 joins to 0x82A0,
  // a hiragana, and passes.
  for (size_t i = 0; i < n; i += 2) {
    const auto lead = static_cast<uint8_t>(t[i]);
    const auto trail = static_cast<uint8_t>(i + 1 < n ? t[i + 1] : 0);
    if (bSingleByteCharacter(lead)) return bRefuse(SJ("半角文字を使った名前を付けることは出来ません"));
    if (!bSjisLeadByte(lead) || !bTrailByte(trail)) {
      return bRefuse(SJ("不正な文字を使った名前を付けることは出来ません"));
    }
    if (!bNameCharacter((static_cast<uint32_t>(lead) << 8) | trail)) {
      return bRefuse(SJ("名前には漢字・ひらがな・カタカナのみを使用して下さい"));
    }
  }
  return true;
}

// --- The dialog ----------------------------------------------------------------------------------

MNamingDialog::~MNamingDialog() { vRemoveDefaultButton(); }

void MNamingDialog::vBuild() {
  MWindow::vCreate(0, 0, kWidth, kHeight, CONTAINER_MODAL, kNamingStyle, gEmptyText, -1);
  vSetUpButton(defaultButton, kNamingDefaultName, 188, 263);
}

void MNamingDialog::vBeginEdit(const MCommanderHandle& named, const char* title, int32_t length) {
  vBuild();
  if (okButton) vSetUpButton(*okButton, WINDOW_COMMAND_OK, 92, 152);
  if (thirdButton) vSetUpButton(*thirdButton, WINDOW_COMMAND_THIRD, 140, 153);
  if (!defaultAdded) {
    vAddChild(&defaultButton);
    defaultAdded = true;
  }
  person = named;
  vSetTitle(title);
  maxLength = length;
  editWindow = iMainWindow();
  // Editing begins before the text is set, the same order as in vConfirmName. Both come before
  // vOpen, so the first drawing already shows the present given name, or an empty field for a
  // person not in use.
  gImeEditor.bBeginEdit(editWindow, maxLength);
  gImeEditor.bSetText(bInUse(person) ? person->sGivenName() : "");
  vOpen();
}

void MNamingDialog::vRemoveDefaultButton() {
  // The button is a member of the dialog, so the child list must drop it before the dialog goes.
  // The flag lets the destructor, vClose and vDestroy each call this without removing it twice.
  if (!defaultAdded) return;
  vRemoveChild(&defaultButton);
  defaultAdded = false;
}

void MNamingDialog::vOpen() {
  iCentreOnScreen(this);
  if (bShown()) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
  } else {
    MWindow::vOpen();
  }
}

void MNamingDialog::vClose() {
  // Editing ends even when the window is hidden; the rest runs only while it is shown, so a second
  // call after a confirmed name neither closes it again nor sets gModalDone.
  gImeEditor.vEndEdit();
  maxLength = 0;
  if (!bShown()) return;
  MWindow::vClose();
  vRemoveDefaultButton();
  gModalDone = 1;
}

void MNamingDialog::vDestroy() {
  vRemoveDefaultButton();
  MWindow::vDestroy();
}

int32_t MNamingDialog::iDrawSelf() {
  MHeldScreenUpdates hold;
  MWindow::iDrawSelf();
  if (bInUse(person)) {
    person->bDrawPortrait(12, 32);
    vFill(kFamilyBox, kPaper);
    char family[32];
    iFormatText(family, "%=8s", person->sFamilyName());
    gDrawContext.vSetTextColours(kInk, kPaper, RASTER_TRANSPARENT);
    vPrintAt(family, 96, 44, 16);
  }
  const MRect& p = kPromptPanel;
  vFill(p, kPromptPaper);
  vSetLineColours(RASTER_COPY, kInk, 0);
  gDrawContext.vSolidLine(MPoint(p.x, p.y), MPoint(p.x + p.w - 1, p.y));
  gDrawContext.vSolidLine(MPoint(p.x, p.y), MPoint(p.x, p.y + p.h - 1));
  vSetLineColours(RASTER_COPY, kPaper, 0);
  gDrawContext.vSolidLine(MPoint(p.x, p.y + p.h - 1), MPoint(p.x + p.w - 1, p.y + p.h - 1));
  gDrawContext.vSolidLine(MPoint(p.x + p.w - 1, p.y), MPoint(p.x + p.w - 1, p.y + p.h - 1));
  gDrawContext.vSetTextColours(kPaper, kPromptPaper, RASTER_TRANSPARENT);
  vPrintAt(SJ("姫の名前を全角３文字以内で\n入力して下さい"), 18, 126, 20);
  vFill(kEditField, kPaper);
  gDrawContext.vSetTextColours(kInk, kPaper, RASTER_TRANSPARENT);
  vPrintAt(gImeEditor.sText(), kEditText.x, kEditText.y, 16);
  gImeEditor.iSetCaretOrigin(origin.x + kEditText.x, origin.y + kEditText.y);
  return 0;
}

void MNamingDialog::vRedrawField() {
  if (bShown()) iRedrawRect(this, kEditField);
}

void MNamingDialog::vOfferDefaultName() {
  // The built-in names come round in turn; one that would repeat a living person's
  // full name is passed over, within one round of them.
  const char* offered = "";
  // Each non-empty name is noted before it is tested, so when the whole round is taken the last
  // one is still offered, and bValidPrincessName refuses it on OK. If the first two names are
  // taken the third is offered, and the next click goes on with the fourth.
  for (int32_t step = 0; step < kSpareNames; ++step) {
    const char* name = sNextSpareName();
    if (name[0] == '\0') continue;
    offered = name;
    if (!bInUse(person) || bFullNameFree(person, name, true, true)) break;
  }
  gImeEditor.bSetText(offered);
  vRedrawField();
}

void MNamingDialog::vConfirmName() {
  // Asked before editing ends, as ending it may change the answer; it decides whether editing
  // begins again after a refusal.
  const bool imeWasOpen = bImeOpen(editWindow);
  gImeEditor.vEndEdit();
  char name[kPrincessNameBytes + 1];
  iFormatText(name, "%s", gImeEditor.sText());
  if (bValidPrincessName(person, name)) {
    vRedrawField();
    char question[64];
    iFormatText(question, SJ("「%s姫」でよろしいですか？"), name);
    if (bAskYesNo(question)) {
      // The dialog writes to the person only here. A no to the question falls through to the same
      // clearing as an invalid name.
      person->sSetGivenName(name);
      vClose();
      vEndModal(0);
      return;
    }
  }
  vResetModalState();
  if (imeWasOpen) gImeEditor.bBeginEdit(editWindow, kPrincessNameBytes);
  gImeEditor.bSetText("");
  vRedrawField();
}

int32_t MNamingDialog::iOnCommand(MEvent& event) {
  MWindow::iOnCommand(event);
  // The paint notice comes after every drawing of the window, the field's own
  // redraw included, and the field was drawn with it: drawing it again here would
  // only call for the next notice. The caret follows the window instead.
  if (event.type == EVENT_PAINTED) {
    gImeEditor.iSetCaretOrigin(origin.x + kEditText.x, origin.y + kEditText.y);
    return 0;
  }
  if (event.type != EVENT_LEFT_CLICK) return 0;
  switch (event.code) {
    case kNamingDefaultName:
      vOfferDefaultName();
      break;
    case WINDOW_COMMAND_THIRD:
      vResetModalState();
      gImeEditor.bSetText("");
      vRedrawField();
      break;
    case WINDOW_COMMAND_OK:
      vResetModalState();
      vConfirmName();
      break;
    default:
      break;
  }
  return 0;
}

bool MNamingDialog::bOnKey(MEvent& event) {
  vRedrawField();
  return MWindow::bOnKey(event);
}

// A right click does not close it: a name must be given.
bool MNamingDialog::bOnRightButton(MEvent& event) { return MWindow::bOnRightButton(event); }

int32_t vRunNamingDialog(const MCommanderHandle& person) {
  MNamingDialog dialog;
  dialog.vBeginEdit(person, SJ("名前入力"), kPrincessNameBytes);
  // With only computer players no one would confirm a name, so a pause stands in for the modal
  // loop and the person keeps the name she has.
  if (!gWorld.bAllComputer()) {
    MMenuLock lock(kDialogMenuWord, kDialogLockWord);
    iRunModal();
  } else {
    iPauseBySpeed(2, false);
  }
  // These calls serve both branches: after a confirmed name the window is already closed, after
  // the pause it is closed here. The reset comes last because vClose sets gModalDone, which must
  // not end the next modal run.
  gImeEditor.vEndEdit();
  dialog.vClose();
  dialog.vDestroy();
  vResetModalState();
  return 1;
}
