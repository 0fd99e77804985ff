/*
 * Runs the modal windows in which the player marries a retainer to a princess or banishes one. A
 * run function checks the house, stores house and commander in one of the two global dialogs and
 * enters the modal loop; iOnCommand then hands the clicks to the pick, reset and confirm methods.
 * Picks change only the dialog's own handles and redraw their part of the panel. In a run, people
 * change only in the confirm step, after a yes to the question, and the window is closed before
 * anyone speaks.
 */
#include "diplomacy/marriage_dialog.h"

#include "people/castle.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "people/house.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/help_context.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/speech.h"
#include "ui/waits.h"
#include "units/unit.h"
#include "windows/commander_list_window.h"
#include "world/world.h"

MMarriageDialog gMarriageDialog;
MBanishDialog gBanishDialog;

namespace {

constexpr uint32_t kStatsStyle = 0x1381;
constexpr int32_t kInk = 16;
constexpr int32_t kLineStep = 16;
constexpr int32_t kWarningSound = 3;
// The menus while a dialog runs.
constexpr uint32_t kDialogMenuWord = 64;
constexpr uint32_t kDialogLockWord = 12;
constexpr uint16_t kSpeechFlags = 0x1000;

// Retainers who are not kin of the daimyo and have no spouse; the daimyo's
// retainers; the princesses of the head's family.
constexpr uint32_t kUnmarriedRetainers = 270353;
constexpr uint32_t kRetainers = 17;
constexpr uint32_t kPrincessKin = 11;
constexpr uint32_t kMarriageColumns = 8104;
constexpr uint32_t kBanishColumns = 8096;
constexpr uint32_t kPrincessColumnsLow = 65;
constexpr uint32_t kPrincessColumnsHigh = 32;

constexpr uint16_t kNoPrincessMessage = 24013;
constexpr uint16_t kNoSuitorMessage = 24014;
constexpr uint16_t kSuitorSpeech = 24015;
constexpr uint16_t kPrincessSpeech = 24016;
constexpr uint16_t kNoRetainerMessage = 24017;
constexpr uint16_t kFarewellSpeech = 24019;

constexpr int32_t kMarriageHelp = 3520;
constexpr int32_t kBanishHelp = 3530;

const char* const kTitles[4] = {"褒美", "没収", "縁組", "追放"};

const MRect kCommanderPortrait(12, 56, 64, 80);
const MRect kPrincessPortrait(196, 56, 64, 80);
// The parts redrawn after a pick, each reaching from the name line at y 32 to the portrait's last
// row at y 135 (56 + 80 - 1). Whatever is moved out of them must widen them too. kBothArea ends
// where the princess's part ends: 12 + 252 = 196 + 68 = 264.
const MRect kMarriageCommanderArea(12, 32, 140, 104);
const MRect kBanishCommanderArea(12, 32, 148, 104);
const MRect kPrincessArea(196, 32, 68, 104);
const MRect kBothArea(12, 32, 252, 104);

bool bInUse(const MCommanderHandle& c) { return !c.bIsNone() && c->bIsValid(); }
bool bInUse(const MHouseHandle& h) { return !h.bIsNone() && h->bIsValid(); }

void vWarnNumber(uint16_t n) {
  vWarningMessage(sMessageText(n, nullptr, nullptr, nullptr, nullptr, nullptr), kWarningSound);
}

void vEmptyFrame(const MRect& r) {
  vSetLineColours(RASTER_COPY, kInk, 0);
  gDrawContext.vBox(r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, BOX_FRAME);
}

void vSpeak(const MCommanderHandle& speaker, const char* text) {
  vShowSpeech(speaker, text, kSpeechFlags, kSpeechDefault, kSpeechDefault, SPEECH_TAIL_LEFT, SPEECH_ANCHOR_TOP_LEFT,
              MRect());
}

// Runs a dialog for the house and commander with the menus locked; it is closed
// after, whatever ended the run.
void vRunStatsDialog(MCommanderStatsDialog& dialog, const MHouseHandle& house, const MCommanderHandle& commander) {
  // The lock object holds the menus until this function returns. The modal loop is entered only
  // when the window really opened, since otherwise no dialog would be there to end it; the second
  // test is needed because a confirmed run has already closed the window. The last reset keeps
  // this run's modal result from reaching a later one.
  MMenuLock lock(kDialogMenuWord, kDialogLockWord);
  dialog.iOpenFor(house, commander);
  if (dialog.bShown()) iRunModal();
  if (dialog.bShown()) dialog.vClose();
  vResetModalState();
}

}  // namespace

// --- The shared panel ----------------------------------------------------------------------------

void MCommanderStatsDialog::vBuildButtons(const MRect& r, int32_t newKind) {
  // Keeps kTitles from being indexed outside its four entries. The given rectangle supplies only
  // the size, as the centred corner replaces its own; the marriage window gets id 55 + 2 = 57.
  if (newKind < STATS_KIND_REWARD || newKind > STATS_KIND_BANISH) return;
  const MRect at = pCentredOnScreen(r.w, r.h);
  MWindow::vCreate(at.x, at.y, r.w, r.h, CONTAINER_MODAL, kStatsStyle, SJ(kTitles[newKind]),
                   kCommanderStatsFirstId + newKind);
  kind = newKind;
  commanderButton.idWord = STATS_PICK_COMMANDER;
  commanderButton.rect = MRect(8, 76, 48, 24);
  commanderButton.frameStyle = 18;
  commanderButton.picture = 162;
  commanderButton.margin = 16;
  commanderButton.vSetShown(true);
  vAddPickButton();
  house = MHouseHandle();
  commander = MCommanderHandle();
}

void MCommanderStatsDialog::vAddPickButton() {
  if (pickAdded) return;
  vAddChild(&commanderButton);
  pickAdded = true;
}

void MCommanderStatsDialog::vRemovePickButton() {
  if (!pickAdded) return;
  vRemoveChild(&commanderButton);
  pickAdded = false;
}

int32_t MCommanderStatsDialog::iOpenFor(const MHouseHandle& newHouse, const MCommanderHandle& newCommander) {
  // Both handles are stored before the house is tested, so a call with the none house opens
  // nothing but still clears them, which the test reset relies on. vOpen is virtual: for a
  // marriage it first drops a commander who has a spouse.
  house = newHouse;
  commander = newCommander;
  if (!bInUse(house)) return 0;
  vOpen();
  return bShown() ? 1 : 0;
}

void MCommanderStatsDialog::vOpen() {
  if (bInUse(house)) MWindow::vOpen();
}

void MCommanderStatsDialog::vClose() {
  if (bShown()) MWindow::vClose();
}

int32_t MCommanderStatsDialog::iOnCommand(MEvent& event) {
  MWindow::iOnCommand(event);
  if (event.type != EVENT_LEFT_CLICK) return 0;
  switch (event.code) {
    case STATS_PICK_COMMANDER:
      vPickCommander();
      break;
    // Reset keeps the dialog running, so the modal state is cleared after it. Cancel ends the run
    // at once, while OK ends it only when vConfirm goes through to its last line.
    case WINDOW_COMMAND_THIRD:
      vReset();
      vResetModalState();
      break;
    case WINDOW_COMMAND_OK:
      vConfirm();
      break;
    case WINDOW_COMMAND_CANCEL:
      vEndModal(kNoModalResult);
      break;
    default:
      break;
  }
  return 0;
}

bool MCommanderStatsDialog::bOnRightButton(MEvent& event) {
  if (MWindow::bOnRightButton(event) && event.type != EVENT_NONE) {
    vEndModal(kNoModalResult);
  }
  vWaitButtonsUp();
  return false;
}

void MCommanderStatsDialog::vRedrawPart(const MRect& part) {
  if (bShown()) iRedrawRect(this, part);
}

void MCommanderStatsDialog::vDrawCommanderPanel(int32_t nameX) {
  gDrawContext.vSetTextColours(kInk, kInk, RASTER_TRANSPARENT);
  // Labels and values are two columns of five lines with the same start and step, so their order
  // must agree: loyalty, years served, politics, combat and intelligence at y 56, 72, 88, 104 and
  // 120. The placeholders for no commander keep the same five lines.
  vPrintAt(SJ("忠誠\n仕官\n政治\n戦闘\n知謀"), 84, 56, kLineStep);
  if (!bInUse(commander)) {
    vPrintAt(SJ("－－－－－－"), nameX, 32, kLineStep);
    vEmptyFrame(kCommanderPortrait);
    gDrawContext.vSetTextColours(kInk, kInk, RASTER_TRANSPARENT);
    vPrintAt(SJ("---\n--年\n---\n---\n---"), 120, 56, kLineStep);
    return;
  }
  const MCommander& c = *commander;
  vPrintAt(c.sFullName(), nameX, 32, kLineStep);
  c.bDrawPortrait(kCommanderPortrait.x, kCommanderPortrait.y);
  char values[64];
  iFormatText(values, SJ("%d\n%d年\n%d\n%d\n%d"), c.iLoyalty(), c.iYearsServed(), c.iPolitics(), c.iCombat(),
              c.iIntelligence());
  gDrawContext.vSetTextColours(kInk, kInk, RASTER_TRANSPARENT);
  vPrintAt(values, 120, 56, kLineStep);
}

MCommanderHandle MCommanderStatsDialog::pChooseRetainer(uint32_t filter, uint16_t noneMessage, uint32_t columns) {
  MCommanderList candidates(kCommanderCount);
  if (candidates.iSelect(filter, house, 0) <= 0) {
    vWarnNumber(noneMessage);
    return MCommanderHandle();
  }
  const MCommanderHandle picked = pChooseCommander(candidates, house, 0, columns, 0, gEmptyText);
  // Picking the present commander again counts as no pick, so the callers return without a redraw
  // and the choice stands. The none commander returned here never means that the choice should be
  // cleared.
  if (picked.bIsNone() || picked == commander) return MCommanderHandle();
  return picked;
}

// --- Marriage --------------------------------------------------------------------------------------

void MMarriageDialog::vCreate() {
  vBuildButtons(MRect(0, 0, 272, 176), STATS_KIND_MARRIAGE);
  princessButton.idWord = STATS_PICK_PRINCESS;
  princessButton.rect = MRect(164, 28, 48, 24);
  princessButton.frameStyle = 18;
  princessButton.picture = 163;
  princessButton.margin = 16;
  princessButton.vSetShown(true);
  if (!princessAdded) {
    vAddChild(&princessButton);
    princessAdded = true;
  }
  princess = MCommanderHandle();
}

void MMarriageDialog::vDestroy() {
  vClose();
  // Both buttons are members of the dialog, so they are taken out of the child list before the
  // window is destroyed; the cleared flags let a later vCreate add them again.
  vRemovePickButton();
  if (princessAdded) {
    vRemoveChild(&princessButton);
    princessAdded = false;
  }
  MWindow::vDestroy();
}

void MMarriageDialog::vOpen() {
  // A commander who already has a spouse is not the player's to marry again: the
  // dialog starts with none chosen.
  if (bInUse(commander) && !commander->bHasNoSpouse()) commander = MCommanderHandle();
  MCommanderStatsDialog::vOpen();
}

void MMarriageDialog::vClose() { MCommanderStatsDialog::vClose(); }

int32_t MMarriageDialog::iOnCommand(MEvent& event) {
  MCommanderStatsDialog::iOnCommand(event);
  if (event.type == EVENT_LEFT_CLICK && event.code == STATS_PICK_PRINCESS) vPickPrincess();
  return 0;
}

int32_t MMarriageDialog::iDrawSelf() {
  MHeldScreenUpdates hold;
  MWindow::iDrawSelf();
  vDrawCommanderPanel(60);
  gDrawContext.vSetTextColours(kInk, kInk, RASTER_TRANSPARENT);
  if (bInUse(princess)) {
    vPrintAt(princess->sPrincessName(), 216, 32, kLineStep);
    princess->bDrawPortrait(kPrincessPortrait.x, kPrincessPortrait.y);
  } else {
    vPrintAt(SJ("－－－"), 216, 32, kLineStep);
    vEmptyFrame(kPrincessPortrait);
  }
  vSetLineColours(RASTER_COPY, kInk, 0);
  gDrawContext.vSolidLine(MPoint(160, 24), MPoint(160, 140));
  gDrawContext.vSolidLine(MPoint(4, 140), MPoint(rect.w - 5, 140));
  iSetHelpContext(kMarriageHelp);
  return 0;
}

void MMarriageDialog::vPickCommander() {
  const MCommanderHandle picked = pChooseRetainer(kUnmarriedRetainers, kNoSuitorMessage, kMarriageColumns);
  if (picked.bIsNone()) return;
  commander = picked;
  vRedrawPart(kMarriageCommanderArea);
}

void MMarriageDialog::vPickPrincess() {
  // Princesses are sought through the head of the house, so a house whose head is not in use gets
  // the same warning as one without princesses.
  const MCommanderHandle head = bInUse(house) ? house->pHead() : MCommanderHandle();
  MCommanderList princesses(kCommanderCount);
  if (!bInUse(head) || princesses.iSelectPrincessesFor(head, kPrincessKin) <= 0) {
    vWarnNumber(kNoPrincessMessage);
    return;
  }
  const MCommanderHandle picked =
      pChoosePrincess(princesses, house, 0, kPrincessColumnsLow, kPrincessColumnsHigh, gEmptyText);
  if (picked.bIsNone() || picked == princess) return;
  princess = picked;
  vRedrawPart(kPrincessArea);
}

void MMarriageDialog::vReset() {
  const bool anySet = !commander.bIsNone() || !princess.bIsNone();
  commander = MCommanderHandle();
  princess = MCommanderHandle();
  if (anySet) vRedrawPart(kBothArea);
}

void MMarriageDialog::vConfirm() {
  // Each early return below leaves the dialog running, as vEndModal is called only at the end; the
  // modal state is therefore cleared before the checks and again after a no. With both people
  // missing, only the commander's warning appears.
  vResetModalState();
  if (!bInUse(commander)) {
    vWarningMessage(SJ("武将が選択されていません"), kWarningSound);
    return;
  }
  if (!bInUse(princess)) {
    vWarningMessage(SJ("姫が選択されていません"), kWarningSound);
    return;
  }
  char text[160];
  // A marriage never gives anyone a second spouse, and leaves no link one way.
  for (const MCommanderHandle& person : {commander, princess}) {
    if (person->bHasNoSpouse()) continue;
    iFormatText(text, SJ("%sはすでに結婚しています"), person->sFullName());
    vWarningMessage(text, kWarningSound);
    return;
  }
  // The princess's name is copied: the full name below reuses the same buffer.
  char princessName[32];
  iFormatText(princessName, "%s", princess->sPrincessName());
  iFormatText(text, SJ("%sと%sの婚儀を執り行います\nよろしいですか？"), commander->sFullName(), princessName);
  if (!bAskYesNo(text)) {
    vResetModalState();
    return;
  }
  vClose();
  // The handles are copied so that the steps after the closing do not depend on the dialog's
  // members. The link is set from both sides because bHasNoSpouse is asked of each person alone:
  // with one side set, the other would still count as unmarried.
  const MCommanderHandle groom = commander;
  const MCommanderHandle bride = princess;
  groom->pSetSpouse(bride);
  bride->pSetSpouse(groom);
  vSpeak(groom, sMessageOfTwoCommanders(kSuitorSpeech, groom, bride, nullptr, nullptr));
  vSpeak(bride, sMessageOfTwoCommanders(kPrincessSpeech, bride, groom, nullptr, nullptr));
  iFormatText(text, SJ("%sが一門衆に加わりました"), groom->sFullName());
  vConfirmMessage(text, kNoSound);
  vEndModal(WINDOW_COMMAND_OK);
}

// --- Banishment ------------------------------------------------------------------------------------

void MBanishDialog::vCreate() { vBuildButtons(MRect(0, 0, 168, 172), STATS_KIND_BANISH); }

void MBanishDialog::vDestroy() {
  vClose();
  vRemovePickButton();
  MWindow::vDestroy();
}

int32_t MBanishDialog::iDrawSelf() {
  MHeldScreenUpdates hold;
  MWindow::iDrawSelf();
  vDrawCommanderPanel(64);
  iSetHelpContext(kBanishHelp);
  return 0;
}

void MBanishDialog::vPickCommander() {
  const MCommanderHandle picked = pChooseRetainer(kRetainers, kNoRetainerMessage, kBanishColumns);
  if (picked.bIsNone()) return;
  commander = picked;
  vRedrawPart(kBanishCommanderArea);
}

void MBanishDialog::vConfirm() {
  vResetModalState();
  if (!bInUse(commander)) {
    vWarningMessage(SJ("武将が選択されていません"), kWarningSound);
    return;
  }
  char text[160];
  iFormatText(text, SJ("%sを追放します\nよろしいですか？"), commander->sFullName());
  if (!bAskYesNo(text)) {
    vResetModalState();
    return;
  }
  // Without a unit to lead he could not stand anywhere: he stays, and nothing of
  // his changes.
  if (!bDepartureFindsUnitRecord(commander)) {
    iFormatText(text, SJ("空いているユニットがないため\n%sを追放できません"), commander->sFullName());
    vWarningMessage(text, kWarningSound);
    vResetModalState();
    return;
  }
  vClose();
  const MCommanderHandle leaving = commander;
  // The house's name is taken before he goes; the house itself stays.
  char houseName[32];
  iFormatText(houseName, "%s", bInUse(house) ? house->sName() : "");
  vApplyBanish(leaving);
  const MCommanderHandle head = bInUse(gWorld.currentHouse) ? gWorld.currentHouse->pHead() : MCommanderHandle();
  vSpeak(leaving, sMessageOfTwoCommanders(kFarewellSpeech, leaving, head, nullptr, nullptr));
  iFormatText(text, SJ("%sが%sから去っていきました"), leaving->sFullName(), houseName);
  vConfirmMessage(text, kNoSound);
  vEndModal(WINDOW_COMMAND_OK);
}

void MBanishDialog::vApplyBanish(const MCommanderHandle& commander) {
  if (!bInUse(commander) || !bDepartureFindsUnitRecord(commander)) return;
  MCommander& c = *commander;
  // House, castle, unit and lord are read before he leaves, because the departure may change them
  // and the refresh needs the place he left. His unit is read again for the refresh: for a man who
  // led none, the value noted here stays none although he now has a unit.
  const MHouseHandle formerHouse = c.pHouse();
  const MCastleHandle castle = c.pCastle();
  const MUnitHandle unit = c.pUnit();
  const MCommanderHandle lord = c.pLord();
  // A man without a unit is given one by bPlaceUnit, for which the test above has already found a
  // free record; one who leads a unit goes with it as it turns ronin.
  if (unit.bIsNone()) {
    c.bPlaceUnit(MUnitHandle(), MPoint(-1, -1));
  } else {
    unit->vBecomeRonin();
  }
  // The tie to his lord is cut only when that lord is the head of the house he left; another lord
  // stays. The former house is recorded in either case.
  if (bInUse(formerHouse) && lord == formerHouse->pHead()) c.pSetLord(MCommanderHandle());
  c.pSetFormerHouse(formerHouse);
  gWorld.vRefreshViews(formerHouse, castle, commander, c.pUnit());
}

// --- Running them ----------------------------------------------------------------------------------

void vRunMarriageDialog(const MHouseHandle& house, const MCommanderHandle& commander) {
  if (!bInUse(house)) return;
  const MCommanderHandle head = house->pHead();
  MCommanderList princesses(kCommanderCount);
  if (!bInUse(head) || princesses.iSelectPrincessesFor(head, kPrincessKin) <= 0) {
    vWarnNumber(kNoPrincessMessage);
    return;
  }
  // iOpenFor sets only house and commander, so the princess of an earlier run must be cleared
  // here. The search above spares the player a dialog that he could not confirm.
  gMarriageDialog.vClearPrincess();
  vRunStatsDialog(gMarriageDialog, house, commander);
}

void vRunBanishDialog(const MHouseHandle& house, const MCommanderHandle& commander) {
  if (!bInUse(house)) return;
  vRunStatsDialog(gBanishDialog, house, commander);
}

// The princess chosen before is kept as well, since iOpenFor does not touch her. These two only
// open the window again and start no modal loop.
void vReshowMarriageDialog() { gMarriageDialog.iOpenFor(gMarriageDialog.pHouse(), gMarriageDialog.pCommander()); }
void vReshowBanishDialog() { gBanishDialog.iOpenFor(gBanishDialog.pHouse(), gBanishDialog.pCommander()); }

bool bDepartureFindsUnitRecord(const MCommanderHandle& commander) {
  if (!bInUse(commander)) return false;
  // A unit of his own is enough even when every record is taken; a free record matters only for a
  // man who leads none.
  return !commander->pUnit().bIsNone() || !gWorld.pFreeUnitRecord().bIsNone();
}

void vResetMarriageDialogsForTest() {
  // vDestroy leaves house and commander as they are, so each dialog is also opened for the none
  // house: that stores the empty handles and returns before any window opens.
  gMarriageDialog.vDestroy();
  gBanishDialog.vDestroy();
  gMarriageDialog.vClearPrincess();
  gMarriageDialog.iOpenFor(MHouseHandle(), MCommanderHandle());
  gBanishDialog.iOpenFor(MHouseHandle(), MCommanderHandle());
}
