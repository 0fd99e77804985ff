/*
 * Draws a small card for one princess and answers its buttons. vSetPrincess stores her handle and
 * looks up her father and husband; drawing and commands work from those three handles. vCreate
 * clears them, so the order is vCreate, vSetPrincess, vOpen, because drawing reads the name and
 * age through the princess handle. The three extra buttons are members that become children in
 * vOpen and stop being so in vClose.
 */
#include "windows/princess_info_window.h"

#include "people/commander.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/message_box.h"
#include "ui/waits.h"
#include "windows/biography_window.h"
#include "windows/commander_info_window.h"

MPrincessInfoWindow gPrincessInfoWindow;

namespace {

constexpr uint32_t kPrincessStyle = 0x1111;
constexpr int32_t kInk = 16;
constexpr int32_t kPaper = 23;
constexpr int32_t kOkPicture = 151;
constexpr int32_t kBiographyPicture = 168;
constexpr uint32_t kRelativeButtonColours = 0x1717;
constexpr int32_t kWarningSound = 3;

}  // namespace

MPrincessInfoWindow::MPrincessInfoWindow() {
  fatherButton.idWord = PRINCESS_INFO_FATHER;
  fatherButton.rect = MRect(208, 52, 24, 24);
  fatherButton.colours = kRelativeButtonColours;
  husbandButton.idWord = PRINCESS_INFO_HUSBAND;
  husbandButton.rect = MRect(208, 76, 24, 24);
  husbandButton.colours = kRelativeButtonColours;
  biographyButton.idWord = PRINCESS_INFO_BIOGRAPHY;
  biographyButton.rect = MRect(96, 104, 48, 24);
  biographyButton.picture = kBiographyPicture;
}

void MPrincessInfoWindow::vCreate() {
  MWindow::vCreate(0, 32, 240, 136, 0, kPrincessStyle, SJ("姫情報"), kPrincessInfoWindowId);
  if (okButton) {
    okButton->picture = kOkPicture;
    okButton->rect = MRect(144, 104, 48, 24);
  }
  fatherButton.vSetText(SJ("親"));
  husbandButton.vSetText(SJ("夫"));
  princess = MCommanderHandle();
  father = MCommanderHandle();
  husband = MCommanderHandle();
}

void MPrincessInfoWindow::vDestroy() {
  // Closing first takes the member buttons out of the child list before the base class destroys
  // the window.
  vClose();
  MWindow::vDestroy();
}

void MPrincessInfoWindow::vSetPrincess(const MCommanderHandle& given) {
  // The lookups below go through the handle, so none has to return first; the former princess
  // stays.
  if (given.bIsNone()) return;
  princess = given;
  father = given->pFather();
  husband = given->pSpouse();
  vSetTitle(SJ("姫情報"));
}

void MPrincessInfoWindow::vOpen() {
  if (bShown()) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
  } else {
    if (!controlsAdded) {
      vAddChild(&fatherButton);
      vAddChild(&husbandButton);
      vAddChild(&biographyButton);
      controlsAdded = true;
    }
    MWindow::vOpen();
  }
  // Runs on both paths, so a new princess in an already open window is passed on too.
  vBiographyFollows(princess);
}

void MPrincessInfoWindow::vClose() {
  if (bShown()) MWindow::vClose();
  // Tested apart from bShown, so the buttons also go when the window is already hidden, and a
  // second vClose does nothing.
  if (controlsAdded) {
    vRemoveChild(&fatherButton);
    vRemoveChild(&husbandButton);
    vRemoveChild(&biographyButton);
    controlsAdded = false;
  }
}

bool MPrincessInfoWindow::bOnRightButton(MEvent& event) {
  const bool close = MWindow::bOnRightButton(event);
  // A click the base class accepts closes the window only while it is on top; the result is false
  // either way.
  if (close && bIsTopWindow()) vClose();
  vWaitButtonsUp();
  return false;
}

void MPrincessInfoWindow::vShowRelative(const MCommanderHandle& relative) {
  if (relative.bIsNone()) return;
  // Death is tested before ronin, so a dead relative gets only the first message; both cases leave
  // the commander window untouched.
  if (relative->bIsDead()) {
    vWarningMessage(SJ("死亡している武将の情報を見ることはできません"), kWarningSound);
    return;
  }
  if (relative->bIsRonin()) {
    vWarningMessage(SJ("浪人の情報を見ることはできません"), kWarningSound);
    return;
  }
  gCommanderInfoWindow.vSetCommander(relative, 0);
  gCommanderInfoWindow.vOpen();
}

int32_t MPrincessInfoWindow::iOnCommand(MEvent& event) {
  if (event.type != EVENT_LEFT_CLICK) return 0;
  switch (event.code) {
    case PRINCESS_INFO_FATHER:
      vShowRelative(father);
      break;
    case PRINCESS_INFO_HUSBAND:
      vShowRelative(husband);
      break;
    case PRINCESS_INFO_BIOGRAPHY:
      gBiographyWindow.vRefreshCommanderSideCard(princess);
      gBiographyWindow.vOpen();
      break;
    case PRINCESS_INFO_CLOSE:
    case WINDOW_COMMAND_OK:
      vClose();
      break;
    default:
      break;
  }
  return 0;
}

int32_t MPrincessInfoWindow::iDrawSelf() {
  MHeldScreenUpdates hold;
  MWindow::iDrawSelf();
  if (!princess.bIsNone()) princess->bDrawPortrait(8, 28);
  gDrawContext.vSetTextColours(kInk, kPaper, RASTER_TRANSPARENT);
  gDrawContext.textPos = MPoint(80, 32);
  gDrawContext.vPrintf("%s", princess->sGivenName());
  gDrawContext.textPos = MPoint(136, 32);
  gDrawContext.vPrintf(SJ("%3d歳"), princess->iAge());
  // Father and husband may each be none; that line is then left out and the other keeps its place
  // beside its button.
  if (!father.bIsNone()) {
    gDrawContext.textPos = MPoint(80, 56);
    gDrawContext.vPrintf(SJ("%sの娘"), father->sFullName());
  }
  if (!husband.bIsNone()) {
    gDrawContext.textPos = MPoint(80, 80);
    gDrawContext.vPrintf(SJ("%sの妻"), husband->sFullName());
  }
  return 0;
}

void vResetPrincessInfoWindowForTest() {
  // vDestroy leaves the three handles set, so they are cleared separately.
  gPrincessInfoWindow.vDestroy();
  gPrincessInfoWindow.vResetForTest();
}
