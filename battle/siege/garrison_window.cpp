/*
 * Lets the player man one siege post from the castle's garrison: soldiers, guns and a commander.
 * Loading copies the post and the castle's stocks into working numbers, and the buttons and the
 * bar shift men and guns between those copies, so post soldiers plus garrison pool stays constant.
 * Nothing reaches the post, the castle or the battle's defender list before OK, so Cancel or the
 * right button just ends the modal run. A run loads first, then opens, so the bars already hold
 * their values when the window appears.
 */
#include "battle/siege/garrison_window.h"

#include <algorithm>

#include "battle/field/battle_manager.h"
#include "battle/siege/siege.h"
#include "people/castle.h"
#include "people/commander.h"
#include "windows/commander_list_window.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/amount_dialog.h"
#include "ui/message_box.h"
#include "ui/waits.h"
#include "world/world.h"

MGarrisonWindow gGarrisonWindow;

namespace {

constexpr uint32_t kGarrisonStyle = 0x1391;
constexpr int32_t kInk = 16;
constexpr int32_t kPaper = 23;
constexpr int32_t kArmedPicture = 157;
constexpr int32_t kUnarmedPicture = 155;
constexpr int32_t kWarningSound = 3;
// The columns the commander chooser shows: rank, age, loyalty to foot and guns.
constexpr uint32_t kChooserColumns = 48736;

MRect rcBottomButton(int32_t x) { return MRect(x, 128, 48, 24); }

}  // namespace

// --- Creation -----------------------------------------------------------------------------------

void MGarrisonWindow::vInit() {
  // The mask rounds x down to a multiple of 8: half a gap of 157 gives 152.
  const MRect usable = pUsableScreenRect();
  const int32_t x = ((usable.w - kGarrisonWidth) / 2) & ~7;
  const int32_t y = (usable.h - 192) / 2 + 32;
  vCreate(x, y, kGarrisonWidth, kGarrisonHeight, CONTAINER_MODAL, kGarrisonStyle, SJ("守備隊配置"), kGarrisonWindowId);
  if (okButton) okButton->rect = rcBottomButton(80);
  if (thirdButton) thirdButton->rect = rcBottomButton(136);
  if (cancelButton) cancelButton->rect = rcBottomButton(192);

  commanderButton.idWord = GARRISON_COMMANDER;
  commanderButton.rect = MRect(8, 96, 112, 24);
  // Packs the same colour into both low bytes: 23 | 23 << 8 is 5911.
  commanderButton.colours = static_cast<uint32_t>(kPaper | (kPaper << 8));
  commanderButton.vSetShown(true);
  gunsButton.idWord = GARRISON_GUNS;
  gunsButton.rect = MRect(120, 96, 48, 24);
  gunsButton.picture = kUnarmedPicture;
  gunsButton.vSetShown(true);
  lessButton.idWord = GARRISON_LESS;
  lessButton.rect = MRect(168, 96, 24, 24);
  lessButton.normalPicture = 31;
  lessButton.pressedPicture = 32;
  lessButton.vSetShown(true);
  moreButton.idWord = GARRISON_MORE;
  moreButton.rect = MRect(288, 96, 24, 24);
  moreButton.normalPicture = 33;
  moreButton.pressedPicture = 34;
  moreButton.vSetShown(true);
  // The bar exactly fills the gap between the two step buttons: 168 + 24 = 192 and 192 + 96 = 288.
  // Moving or widening one of the three means moving the others.
  postBar.vSetup(192, 96, 96, 24, 0, kPaper, kInk, 1);
  garrisonBar.vSetup(56, 32, 256, 24, 0, kPaper, kInk, 1);
  gunsBar.vSetup(56, 64, 256, 24, 0, kPaper, kInk, 1);
  vUpdateCaption();
}

void MGarrisonWindow::vDestroy() {
  vClose();
  MWindow::vDestroy();
}

void MGarrisonWindow::vAddControls() {
  // The flag makes repeated calls harmless, so no control is added twice; vRemoveControls tests it
  // the same way.
  if (controlsAdded) return;
  for (MComponent* c : std::initializer_list<MComponent*>{&commanderButton, &gunsButton, &moreButton, &lessButton,
                                                          &postBar, &garrisonBar, &gunsBar}) {
    vAddChild(c);
  }
  controlsAdded = true;
}

void MGarrisonWindow::vRemoveControls() {
  if (!controlsAdded) return;
  for (MComponent* c : std::initializer_list<MComponent*>{&commanderButton, &gunsButton, &moreButton, &lessButton,
                                                          &postBar, &garrisonBar, &gunsBar}) {
    vRemoveChild(c);
  }
  controlsAdded = false;
}

// --- Loading and running ------------------------------------------------------------------------

void MGarrisonWindow::vLoadPost(const MSiegePostHandle& newPost, const MCastleHandle& newCastle) {
  // Also serves the third button: as the post and castle are still unwritten, reading them again
  // undoes every edit made in the window.
  post = newPost;
  castle = newCastle;
  postSoldiers = post->iSoldiers();
  postGuns = post->bHasGuns() ? 1 : 0;
  commander = post->pCommander();
  previousCommander = commander;
  garrisonPool = castle->iSoldiers();
  gunsPool = castle->iGuns();
  // An empty post carries no guns, so filling it touches only the soldiers.
  if (postSoldiers <= 0) {
    // Takes as many men as fit and are at hand: with room for 300 and 200 in the castle, the post
    // gets 200 and the pool drops to 0. The outer max keeps a negative limit from adding men to
    // the pool.
    postSoldiers = std::max(0, std::min(post->iMaxSoldiers(), garrisonPool));
    garrisonPool -= postSoldiers;
  }
  postBar.iSetRange(0, std::max(0, post->iMaxSoldiers()));
  garrisonBar.iSetRange(0, gSiege.iGarrisonSoldiers());
  gunsBar.iSetRange(0, gSiege.iCastleGuns());
  vUpdateCaption();
  vShowNumbers();
}

void MGarrisonWindow::vRun(const MSiegePostHandle& newPost, const MCastleHandle& newCastle) {
  // A button still held from the click that led here must come up first, or it could act on the
  // new window.
  vWaitButtonsUp();
  vLoadPost(newPost, newCastle);
  vOpen();
  iRunModal();
  vClose();
  // The run that opened the window goes on.
  gModalDone = 0;
  gModalResult = kNoModalResult;
}

void MGarrisonWindow::vOpen() {
  if (bShown()) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
    return;
  }
  vAddControls();
  MWindow::vOpen();
}

void MGarrisonWindow::vClose() {
  if (bShown()) MWindow::vClose();
  // Runs even when the window is hidden, so controls cannot stay attached after a close; vDestroy
  // and vResetForTest rely on calling this in either state.
  vRemoveControls();
}

// --- Commands -----------------------------------------------------------------------------------

int32_t MGarrisonWindow::iOnCommand(MEvent& event) {
  if (event.type != EVENT_LEFT_CLICK || event.code == kNoCommand) return 0;
  switch (event.code) {
    case GARRISON_COMMANDER:
      vChooseCommander();
      break;
    case GARRISON_GUNS:
      vToggleGuns();
      break;
    case GARRISON_MORE:
      vAddSoldiers(iRepeatStep(moreButton.repeatCount));
      break;
    case GARRISON_LESS:
      vRemoveSoldiers(iRepeatStep(lessButton.repeatCount));
      break;
    case WINDOW_COMMAND_THIRD:
      vLoadPost(post, castle);
      if (bShown()) iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
      break;
    case WINDOW_COMMAND_OK:
      // A post left without men takes the clearing path, which ignores a commander picked in this
      // window. He is still in the castle then, because only vApply takes him out.
      if (postSoldiers > 0) {
        vApply();
      } else {
        vClearPost();
      }
      vEndModal(WINDOW_COMMAND_OK);
      break;
    case WINDOW_COMMAND_CANCEL:
      vEndModal(WINDOW_COMMAND_CANCEL);
      break;
    case WINDOW_COMMAND_DRAG:
      break;
    default:
      // Other clicks count only on the post bar, where they start a drag that lasts until the left
      // button is released.
      if (bPointInRect(MPoint(event.x, event.y), postBar.rect)) vTrackPostBar();
      break;
  }
  return 0;
}

bool MGarrisonWindow::bOnRightButton(MEvent& event) {
  vWaitButtonsUp();
  vEndModal(WINDOW_COMMAND_CANCEL);
  // Blanks the event so that the click that cancelled is not handled again as something else.
  event.type = EVENT_NONE;
  return true;
}

// Works as a toggle: with a commander set, a click dismisses him without asking; with none set, it
// opens the chooser. Backing out of the chooser leaves the post without one.
void MGarrisonWindow::vChooseCommander() {
  if (commander.bIsNone()) {
    if (iCollectCommanders() == 0) {
      vWarningMessage(SJ("武将がいません"), kWarningSound);
      return;
    }
    const MCommanderHandle chosen =
        pChooseCommander(candidates, gWorld.currentHouse, 0, kChooserColumns, 0, "");
    if (chosen.bIsNone()) return;
    commander = chosen;
  } else {
    commander = MCommanderHandle();
  }
  vUpdateCaption();
  if (bShown()) iRedrawRect(this, commanderButton.rect);
}

int32_t MGarrisonWindow::iCollectCommanders() {
  candidates.pSetAt(0, MCommanderHandle());
  castle->pCommanderChain()->iCopyToList(candidates);
  // Runs from the end so that removing an entry cannot make the loop skip the one after it.
  for (int32_t i = candidates.iCount() - 1; i >= 0; --i) {
    if (candidates.pAt(i)->bIsTraining()) candidates.iRemoveAt(i);
  }
  // The commander loaded with the post left the castle when he was assigned, so the chain does not
  // hold him. He is appended so that the player can dismiss him and pick him again.
  if (!previousCommander.bIsNone()) candidates.pSetAt(candidates.iCount(), previousCommander);
  return candidates.iCount();
}

// Guns are counted one per man. Arming 120 men with 150 in the pool leaves 30; with 100 in the
// pool the click is refused, as a post is armed wholly or not at all.
void MGarrisonWindow::vToggleGuns() {
  if (postGuns == 0) {
    if (gunsPool < postSoldiers) return;
    gunsPool -= postSoldiers;
    postGuns = 1;
  } else {
    gunsPool += postSoldiers;
    postGuns = 0;
  }
  vShowNumbers();
}

// The request shrinks to the tightest limit: asking for 50 with 80 men in the castle, 30 guns and
// room for 40 adds 30 to an armed post, but 40 to an unarmed one.
void MGarrisonWindow::vAddSoldiers(int32_t n) {
  n = std::min(n, garrisonPool);
  if (postGuns != 0) n = std::min(n, gunsPool);
  n = std::min(n, post->iMaxSoldiers() - postSoldiers);
  if (n <= 0) return;
  postSoldiers += n;
  garrisonPool -= n;
  if (postGuns != 0) gunsPool -= n;
  vShowNumbers();
}

void MGarrisonWindow::vRemoveSoldiers(int32_t n) {
  n = std::min(n, postSoldiers);
  if (n <= 0) return;
  postSoldiers -= n;
  garrisonPool += n;
  // Each man leaving an armed post hands his gun back, which keeps the one-gun-per-man count true.
  if (postGuns != 0) gunsPool += n;
  vShowNumbers();
}

bool MGarrisonWindow::bBarOffset(MPoint& offset) {
  int32_t x = 0;
  int32_t y = 0;
  bool left = false;
  bool right = false;
  gMouse.vReadState(x, y, left, right);
  if (!left) return false;
  // The mouse reads relative to its own origin; the bar lies in the window's points.
  const int32_t at = x + gMouseOrigin.x - origin.x - postBar.rect.x;
  // Clamping lets a drag run past either end and stay at the limit; only releasing the button ends
  // it. With the mouse at 300, its origin at 0 and the window at 60, the offset is 300 - 60 - 192
  // = 48, half the bar.
  offset = MPoint(std::clamp(at, 0, postBar.rect.w), 0);
  return true;
}

void MGarrisonWindow::vTrackPostBar() {
  MPoint offset;
  while (bBarOffset(offset)) {
    // Turns the pointer into a target and moves only the difference, so the pool, gun and room
    // limits still hold. With 100 men and a target of 70, 30 go back to the castle.
    const int32_t wanted = postBar.minimum + postBar.iValueAtOffset(offset);
    const int32_t difference = wanted - postSoldiers;
    if (difference > 0) vAddSoldiers(difference);
    if (difference < 0) vRemoveSoldiers(-difference);
    vIdleWait();
  }
}

// --- What OK writes -----------------------------------------------------------------------------

void MGarrisonWindow::vApply() {
  post->iSetSoldiers(postSoldiers);
  if (postGuns != 0) {
    post->vSetGuns();
  } else {
    post->vClearGuns();
  }
  post->vSetCommander(commander);
  // Each person stands in one place: the post's old commander goes back into the
  // castle before the new one leaves it for the defenders.
  if (!previousCommander.bIsNone()) {
    gBattleManager.vRemoveDefenderCommander(previousCommander);
    castle->vAddCommander(previousCommander);
  }
  // If the commander is unchanged, the step above has just put him back in the castle, and this
  // one takes him out again, so he ends where he began.
  if (!commander.bIsNone()) {
    castle->bRemoveCommander(commander);
    gBattleManager.vAddDefenderCommander(commander);
  }
  castle->iSetSoldiers(garrisonPool);
  castle->iSetGuns(gunsPool);
  post->vClearSpent();
  // Asked after soldiers, guns and commander are stored, so the answer is based on the new
  // garrison.
  post->iSetActionsLeft(gSiege.iPostAptitude(post));
}

void MGarrisonWindow::vClearPost() {
  post->iSetSoldiers(0);
  post->vClearGuns();
  post->vSetCommander(MCommanderHandle());
  if (!previousCommander.bIsNone()) {
    gBattleManager.vRemoveDefenderCommander(previousCommander);
    castle->vAddCommander(previousCommander);
  }
  // From OK this adds nothing, since the men were already returned to the pool one step at a time;
  // the sum keeps the total right for a post that still holds some.
  castle->iSetSoldiers(garrisonPool + postSoldiers);
  if (postGuns != 0) gunsPool += postSoldiers;
  castle->iSetGuns(gunsPool);
  post->vClearSpent();
  post->iSetActionsLeft(0);
}

// --- Drawing ------------------------------------------------------------------------------------

void MGarrisonWindow::vUpdateCaption() {
  // The text is kept in a member, so the pointer given to the button stays valid after this call.
  caption = commander.bIsNone() ? SJ("指揮武将なし") : commander->sFullName();
  commanderButton.vSetText(caption.c_str());
}

void MGarrisonWindow::vShowNumbers() {
  postBar.iSetPosition(postSoldiers);
  garrisonBar.iSetPosition(garrisonPool);
  gunsBar.iSetPosition(gunsPool);
  gunsButton.picture = postGuns != 0 ? kArmedPicture : kUnarmedPicture;
  // Positions and picture are set even while hidden, which lets vLoadPost run before the window
  // opens; only the redraw needs it on screen.
  if (!bShown()) return;
  for (const MComponent* c : std::initializer_list<const MComponent*>{&postBar, &garrisonBar, &gunsBar, &gunsButton}) {
    iRedrawRect(this, c->rect);
  }
}

int32_t MGarrisonWindow::iDrawSelf() {
  MWindow::iDrawSelf();
  gDrawContext.vSetTextColours(kInk, kPaper, RASTER_TRANSPARENT);
  // Each label starts 4 below the top of its bar: 36 beside the bar at 32, 68 beside the one at
  // 64.
  gDrawContext.textPos = MPoint(8, 36);
  gDrawContext.vPrintf("%s", SJ("籠城兵"));
  gDrawContext.textPos = MPoint(16, 68);
  gDrawContext.vPrintf("%s", SJ("鉄砲"));
  return 0;
}

void MGarrisonWindow::vResetForTest() {
  vClose();
  post = MSiegePostHandle();
  castle = MCastleHandle();
  commander = MCommanderHandle();
  previousCommander = MCommanderHandle();
  postSoldiers = 0;
  postGuns = 0;
  garrisonPool = 0;
  gunsPool = 0;
  candidates.pSetAt(0, MCommanderHandle());
  // Comes after the commander is cleared, so the button shows the no-commander text rather than
  // the last name.
  vUpdateCaption();
}
