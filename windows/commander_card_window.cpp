/*
 * Shows a captured commander on a card and turns the player's click into his fate. Setting the
 * captive works out whether service may be offered, whether he would accept it and which of two
 * text tables speaks for him. A click then changes the balloon text, and an accepted service, a
 * release or a death also ends the modal run with its fate. The calls must come in the order
 * create, set captive, open, run, close, destroy: creating clears the captive, and both opening
 * and drawing read from him.
 */
#include "windows/commander_card_window.h"

#include "battle/field/battle_manager.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/draw_context.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/avmgr.h"
#include "ui/message.h"
#include "ui/speech.h"
#include "ui/waits.h"
#include "windows/army_detail_window.h"
#include "windows/biography_window.h"
#include "windows/commander_info_window.h"
#include "ui/help_context.h"

MCommanderCardWindow gCommanderCardWindow;

namespace {

constexpr uint32_t kCardStyle = 0x1011;
constexpr int32_t kInk = 16;
constexpr int32_t kPaper = 23;
constexpr int32_t kHelpContext = 2230;
// The balloon holds lines of this many bytes; a longer line is broken so that the
// text stays inside the card.
constexpr int32_t kCardTextWidth = 26;
// "Zanshu.wav", played to its end before the sentence stands.
constexpr int32_t kDeathSound = 12;

struct MCardButton {
  int32_t id;
  int32_t picture;
  int32_t x;
};
// The offer of service must stay first, because vOpen shows or hides buttons[0] by its position
// and not by its id.
constexpr MCardButton kCardButtons[4] = {
    {CARD_OFFER_SERVICE, 172, 128},
    {CARD_RELEASE, 173, 176},
    {CARD_DEATH, 174, 224},
    {CARD_COMMANDER, 171, 40},
};

// The card's texts by index (opening, service accepted, service refused, release,
// death), after a failed attempt and after a battle.
constexpr uint16_t kFailedAttemptTexts[5] = {17007, 17023, 17025, 17014, 17026};
// Both tables share their index order and differ only at 2 and 4, the refusal and the death.
constexpr uint16_t kBattleTexts[5] = {17007, 17023, 17011, 17014, 17018};

}  // namespace

MCommanderCardWindow::MCommanderCardWindow() {
  for (int32_t i = 0; i < 4; ++i) {
    buttons[i].idWord = static_cast<uint32_t>(kCardButtons[i].id);
    buttons[i].rect = MRect(kCardButtons[i].x, 144, 48, 24);
    buttons[i].picture = kCardButtons[i].picture;
  }
}

void MCommanderCardWindow::vCreate() {
  MWindow::vCreate(0, 32, 312, 176, 0, kCardStyle, SJ("捕虜"), kCommanderCardWindowId);
  // A new card starts without captive, captor or text, so nothing of the previous captive shows
  // through.
  captive = MCommanderHandle();
  captor = MHouseHandle();
  acceptsService = 0;
  serviceOffered = 0;
  failedAttempt = 0;
  text[0] = '\0';
  iCentreOnScreen(this);
}

void MCommanderCardWindow::vDestroy() {
  vClose();
  MWindow::vDestroy();
}

MIconButton* MCommanderCardWindow::pButton(int32_t id) {
  for (MIconButton& b : buttons) {
    if (static_cast<int32_t>(b.iCommandId()) == id) return &b;
  }
  return nullptr;
}

void MCommanderCardWindow::vSetCaptive(const MHouseHandle& house, const MCommanderHandle& person) {
  // With either handle none, the earlier captive, flags and text all stay as they were.
  if (house.bIsNone() || person.bIsNone()) return;
  captor = house;
  captive = person;
  acceptsService = gBattleManager.bCommanderDefects(captor, captive) ? 1 : 0;
  // The conditional binds last, so the whole "or" becomes 1 or 0. Anyone but a daimyo may be
  // offered service; a daimyo only when the siege test holds for him.
  serviceOffered = !captive->bIsDaimyo() || gBattleManager.bSiegeWonOverHouse(captive) ? 1 : 0;
  // This must be set before vSetText below, which chooses its table by it.
  failedAttempt = gBattleManager.iKind() == BATTLE_NONE ? 1 : 0;
  vSetText(0);
}

void MCommanderCardWindow::vSetText(int32_t index) {
  // The index must lie in 0..4, since each table has five entries.
  const uint16_t n = failedAttempt != 0 ? kFailedAttemptTexts[index] : kBattleTexts[index];
  iWrapMessageText(sMessageOfTwoCommanders(n, captive, captor->pHead(), nullptr, nullptr), text, kCardTextWidth,
                   sizeof text);
}

void MCommanderCardWindow::vRedraw() {
  if (bShown()) iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
}

void MCommanderCardWindow::vShowCaptiveWindow() {
  gCommanderInfoWindow.vSetCommander(captive, 0);
  gCommanderInfoWindow.vOpen();
}

// On a card already shown this only repaints, but the offer button and the neighbouring windows
// are brought up to date either way.
void MCommanderCardWindow::vOpen() {
  buttons[0].vSetShown(serviceOffered != 0);
  if (bShown()) {
    vRedraw();
  } else {
    if (!controlsAdded) {
      for (MIconButton& b : buttons) vAddChild(&b);
      controlsAdded = true;
    }
    vClampToScreen(this);
    MWindow::vOpen();
  }
  // An information window already open moves on to the captive, and its own vOpen makes the
  // biography follow; otherwise the biography is told here.
  if (gCommanderInfoWindow.bShown()) {
    vShowCaptiveWindow();
  } else {
    vBiographyFollows(captive);
  }
  if (gArmyDetailWindow.bShown()) {
    gArmyDetailWindow.style &= ~WINDOW_STYLE_HIDDEN_MARK;
    gArmyDetailWindow.vSetUnit(captive->pUnit());
    gArmyDetailWindow.vOpen();
  }
}

// Each step has its own guard, so a second call does nothing. iRunCaptiveCard relies on that: it
// closes the card, and vDestroy then closes it again.
void MCommanderCardWindow::vClose() {
  if (bShown()) MWindow::vClose();
  if (controlsAdded) {
    for (MIconButton& b : buttons) vRemoveChild(&b);
    controlsAdded = false;
  }
}

int32_t MCommanderCardWindow::iDrawSelf() {
  MHeldScreenUpdates hold;
  MWindow::iDrawSelf();
  if (!captive.bIsNone()) captive->bDrawPortrait(8, 56);
  gDrawContext.vSetTextColours(kInk, kPaper, RASTER_TRANSPARENT);
  gDrawContext.textPos = MPoint(8, 32);
  gDrawContext.vPrintf("%s", captive->sFullName());
  gDrawContext.textPos = MPoint(112, 32);
  gDrawContext.vPrintf(SJ("%3d歳"), captive->iAge());
  vDrawSpeechBalloon(72, 56, 232, 80, SPEECH_TAIL_LEFT, text, kSpeechDefault, 0);
  iSetHelpContext(kHelpContext);
  return 0;
}

int32_t MCommanderCardWindow::iOnCommand(MEvent& event) {
  if (event.type != EVENT_LEFT_CLICK) return 0;
  switch (event.code) {
    case CARD_OFFER_SERVICE:
      if (acceptsService != 0) {
        vSetText(1);
        vRedraw();
        vEndModal(FATE_SERVICE);
      } else {
        // A refusal does not end the modal run, so the player still has to choose another fate.
        // Asking again gives the same refusal, as acceptsService does not change.
        vSetText(2);
        vRedraw();
      }
      break;
    case CARD_RELEASE:
      vSetText(3);
      vRedraw();
      vEndModal(FATE_RELEASE);
      break;
    case CARD_DEATH:
      vSetText(4);
      vRedraw();
      gAvMgr.bPlaySound(kDeathSound, 0, 1, 0);
      // The wait comes before the run is ended, so the card stays up with its last sentence until
      // the sound is over.
      gAvMgr.vWaitSound(kDeathSound, 0);
      vEndModal(FATE_DEATH);
      break;
    case CARD_COMMANDER:
      vShowCaptiveWindow();
      break;
    default:
      break;
  }
  return 0;
}

int32_t iRunCaptiveCard(const MHouseHandle& captorHouse, const MCommanderHandle& captive) {
  gCommanderCardWindow.vCreate();
  gCommanderCardWindow.vSetCaptive(captorHouse, captive);
  gCommanderCardWindow.vOpen();
  const int32_t fate = iRunModal();
  // The run has ended but the card is still open, so this pause gives the player time to read the
  // final sentence.
  bWaitTicksOrInput(10, false);
  gCommanderCardWindow.vClose();
  gCommanderCardWindow.vDestroy();
  // A run given up without an answer lets the captive go, the gentlest fate.
  return fate == FATE_DEATH || fate == FATE_SERVICE ? fate : FATE_RELEASE;
}

void vResetCommanderCardWindowForTest() { gCommanderCardWindow.vDestroy(); }
