/*
 * Runs one recruiting attempt as a modal dialog. bSetTarget supplies the recruiter and his castle,
 * vPickTarget lets the player choose a rōnin near that castle, and vConfirm plays the conversation
 * and applies its outcome. iOnCommand joins these to the modal loop: it ends the loop after an
 * attempt or a cancel and keeps it going when nothing could be attempted. The chosen rōnin
 * outlives closing and reopening, so a new run needs vClearTarget first.
 */
#include "diplomacy/recruit_dialog.h"

#include "people/castle.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/speech.h"
#include "ui/waits.h"
#include "windows/commander_info_window.h"
#include "windows/commander_list_window.h"
#include "world/world.h"

MRecruitDialog gRecruitDialog;

namespace {

constexpr uint32_t kRecruitStyle = 0x1391;
constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 144;
constexpr int32_t kInk = 16;
constexpr int32_t kPaper = 23;
constexpr int32_t kWarningSound = 3;
constexpr uint16_t kSpeechFlags = 0x1000;
constexpr int32_t kMeritForRecruiting = 5;

constexpr uint16_t kNoCandidateMessage = 22001;
constexpr uint16_t kNoTargetMessage = 22002;
constexpr uint16_t kAskSpeech = 22003;
constexpr uint16_t kAcceptSpeech = 22005;
constexpr uint16_t kRefuseSpeech = 22007;
constexpr uint16_t kWelcomeSpeech = 22009;
constexpr uint16_t kRegretSpeech = 22011;

bool bInUse(const MCommanderHandle& c) { return !c.bIsNone() && c->bIsValid(); }

void vWarnNumber(uint16_t n) {
  vWarningMessage(sMessageText(n, nullptr, nullptr, nullptr, nullptr, nullptr), kWarningSound);
}

// The speaker says message n with the three persons as its commanders.
void vSpeak(uint16_t n, const MCommanderHandle& speaker, const MCommanderHandle& second,
            const MCommanderHandle& third) {
  // The order counts: the speaker comes first, then the two others. The remaining seven entries
  // are default-built.
  const MMessageCommander persons[10] = {speaker, second, third};
  vShowSpeech(speaker, sMessageText(n, persons, nullptr, nullptr, nullptr, nullptr), kSpeechFlags, kSpeechDefault,
              kSpeechDefault, SPEECH_TAIL_LEFT, SPEECH_ANCHOR_TOP_LEFT, MRect());
}

}  // namespace

void MRecruitDialog::vCreate() {
  const MRect at = pCentredOnScreen(kWidth, kHeight);
  MWindow::vCreate(at.x, at.y, kWidth, kHeight, CONTAINER_MODAL, kRecruitStyle, SJ("登用"), kRecruitDialogId);
  // Each button is tested before it is placed. The three stand in a row 48 pixels apart, from x 8
  // to 152, which leaves the same 8-pixel margin on both sides of the 160-pixel dialog.
  if (okButton) okButton->rect = MRect(8, 112, 48, 24);
  if (thirdButton) thirdButton->rect = MRect(56, 112, 48, 24);
  if (cancelButton) cancelButton->rect = MRect(104, 112, 48, 24);
  chooseButton.idWord = RECRUIT_CHOOSE;
  chooseButton.rect = MRect(8, 80, 48, 24);
  chooseButton.frameStyle = 18;
  chooseButton.picture = 170;
  chooseButton.margin = 16;
  chooseButton.vSetShown(true);
}

void MRecruitDialog::vClearTarget() { target = MCommanderHandle(); }

// Sets the recruiting side only and leaves the chosen rōnin alone. The castle is read once here;
// the candidate search and the recruiting itself use this stored handle.
bool MRecruitDialog::bSetTarget(const MCommanderHandle& person) {
  if (person.bIsNone()) return false;
  recruiter = person;
  castle = person->pCastle();
  return true;
}

void MRecruitDialog::vOpen() {
  if (bShown()) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
    return;
  }
  // The flag keeps the choose button from being added twice, since a failed confirmation closes
  // and reopens the same dialog.
  if (!chooseAdded) {
    vAddChild(&chooseButton);
    chooseAdded = true;
  }
  MWindow::vOpen();
}

void MRecruitDialog::vClose() {
  if (!bShown()) return;
  MWindow::vClose();
  if (chooseAdded) {
    vRemoveChild(&chooseButton);
    chooseAdded = false;
  }
  // The rōnin's information came up for this dialog only.
  if (gCommanderInfoWindow.bShown()) gCommanderInfoWindow.vClose();
}

void MRecruitDialog::vDestroy() {
  vClose();
  MWindow::vDestroy();
}

int32_t MRecruitDialog::iDrawSelf() {
  MHeldScreenUpdates hold;
  MWindow::iDrawSelf();
  gDrawContext.vSetTextColours(kInk, kPaper, RASTER_TRANSPARENT);
  if (bInUse(recruiter)) {
    const MCommander& r = *recruiter;
    gDrawContext.textPos = MPoint(56, 36);
    gDrawContext.vPrintf("%s", r.sFullName());
    gDrawContext.textPos = MPoint(20, 60);
    gDrawContext.vPrintf(SJ("政治%3d"), r.iPolitics());
    gDrawContext.textPos = MPoint(84, 60);
    gDrawContext.vPrintf(SJ("智謀%3d"), r.iIntelligence());
  }
  gDrawContext.textPos = MPoint(56, 84);
  gDrawContext.vPrintf("%s", bInUse(target) ? target->sFullName() : "");
  return 0;
}

void MRecruitDialog::vPickTarget() {
  MCommanderList candidates(kCommanderCount);
  // The key 0 is never searched for: with no castle the test below stops before iSelect and only
  // the warning appears.
  const int32_t key = castle.bIsNone() ? 0 : castle->iId();
  if (castle.bIsNone() || candidates.iSelect(kRecruitCandidates, gWorld.currentHouse, key) <= 0) {
    vWarnNumber(kNoCandidateMessage);
    return;
  }
  // The result is stored before it is tested, so leaving the list without a choice also drops the
  // rōnin chosen earlier.
  target = pChooseCommander(candidates, gWorld.currentHouse, 0, 0, 0, gEmptyText);
  if (target.bIsNone()) return;
  MHeldScreenUpdates hold;
  gCommanderInfoWindow.vSetCommander(target, 0);
  gCommanderInfoWindow.vOpen();
  // The dialog stays above the information it brought up.
  iShowOrRaise();
  if (gCommanderInfoWindow.bShown()) {
    gCommanderInfoWindow.iRedrawRect(&gCommanderInfoWindow,
                                     MRect(0, 0, gCommanderInfoWindow.rect.w, gCommanderInfoWindow.rect.h));
  }
}

int32_t MRecruitDialog::vConfirm() {
  if (target.bIsNone()) {
    vWarnNumber(kNoTargetMessage);
    return 0;
  }
  if (!bInUse(recruiter) || !bInUse(target)) return 0;
  // The daimyo is named in all the speeches, so without one the attempt ends before a word is
  // spoken and the recruiter keeps his action.
  const MCommanderHandle daimyo = recruiter->pDaimyo();
  if (!bInUse(daimyo)) return 0;
  vSpeak(kAskSpeech, recruiter, target, daimyo);
  if (target->bRoninAccepts(recruiter)) {
    vSpeak(kAcceptSpeech, target, recruiter, daimyo);
    vSpeak(kWelcomeSpeech, recruiter, target, daimyo);
    // Both speeches are over before the rōnin changes service. Merit is gained on this branch
    // only.
    target->bRecruitInto(castle, recruiter);
    recruiter->iGainMerit(kMeritForRecruiting, true);
  } else {
    vSpeak(kRefuseSpeech, target, recruiter, daimyo);
    vSpeak(kRegretSpeech, recruiter, target, daimyo);
  }
  // A refusal uses up the recruiter's action just as a success does.
  recruiter->bSetActed();
  return 1;
}

int32_t MRecruitDialog::iOnCommand(MEvent& event) {
  MWindow::iOnCommand(event);
  if (event.type != EVENT_LEFT_CLICK) return 0;
  switch (event.code) {
    case RECRUIT_CHOOSE:
      vPickTarget();
      if (bShown()) iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
      break;
    case RECRUIT_CONFIRM:
    case WINDOW_COMMAND_OK:
      // The dialog is taken down first so that the speeches play without it. If vConfirm returns 0
      // it is opened again and the modal state reset, so the player can go on choosing; the
      // rōnin's information window, closed along with it, does not come back.
      vClose();
      if (vConfirm() != 0) {
        vEndModal(WINDOW_COMMAND_OK);
      } else {
        vOpen();
        vResetModalState();
      }
      break;
    case RECRUIT_CLEAR:
    case WINDOW_COMMAND_THIRD:
      target = MCommanderHandle();
      if (bShown()) iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
      vResetModalState();
      break;
    case RECRUIT_CANCEL:
    case WINDOW_COMMAND_CLOSE:
    case WINDOW_COMMAND_CANCEL:
      vClose();
      vEndModal(kNoModalResult);
      break;
    default:
      break;
  }
  return 0;
}

bool MRecruitDialog::bOnRightButton(MEvent& event) {
  // The dialog is cancelled only when the base window took the click, the event is still live and
  // no window lies above. The wait for released buttons happens in either case.
  if (MWindow::bOnRightButton(event) && event.type != EVENT_NONE && bIsTopWindow()) {
    vClose();
    vEndModal(kNoModalResult);
  }
  vWaitButtonsUp();
  return false;
}

void MRecruitDialog::vResetForTest() {
  vDestroy();
  castle = MCastleHandle();
  recruiter = MCommanderHandle();
  target = MCommanderHandle();
}

void vResetRecruitDialogForTest() { gRecruitDialog.vResetForTest(); }
