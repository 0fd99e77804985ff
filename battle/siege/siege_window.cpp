/*
 * Runs the player's side of a siege on the window: creation, the two layouts, the routing of
 * clicks, the end test, the hit tests and the dragging of figures. A click enters iOnCommand,
 * which sets the role to busy, passes the event to the handler of the former role and restores
 * that role unless the run has ended. Handlers answer nothing; they end a phase through vEndModal,
 * and the value given there is the phase's result. The siege itself lives in gSiege, while the
 * window keeps the state of input, hovering and drawing. vInit must have set up the buttons before
 * vOpen can choose among them by role.
 */
#include "battle/siege/siege_window.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "battle/field/battle_manager.h"
#include "battle/siege/garrison_window.h"
#include "battle/siege/sortie_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "platform/util.h"
#include "ui/grpmgr.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/saved_screen.h"
#include "ui/ui_hooks.h"
#include "ui/waits.h"
#include "world/world.h"

MSiegeWindow gSiegeWindow;

namespace {

// Modal, and never raised by a click: the windows it opens stay above it.
constexpr uint32_t kSiegeContainerFlags = CONTAINER_MODAL | CONTAINER_NO_RAISE;
// No frame bits at creation; vLayout sets them for the progress panel and clears them for the full
// window.
constexpr uint32_t kSiegeStyle = 0;
// The frame kind of the progress panel: a thin border.
constexpr uint32_t kPanelFrame = 1;
constexpr int32_t kButtonHeight = 24;

// The interaction word's bit of a siege figure being dragged (the main window then
// leaves the pointer alone).
constexpr uint32_t kFigureDragBit = 0x0002;
// Side of the square that a dragged figure may fill. A picture larger than this in either
// direction is dragged without an image.
constexpr int32_t kDragSize = 40;
constexpr int32_t kDragArea = kDragSize * kDragSize;

constexpr uint16_t kKeepFallenMessage = 28038;
constexpr uint16_t kGarrisonGoneMessage = 28040;

// Each button's place and the roles in which it is shown (bit r for role r).
struct MButtonPlace {
  // Also gives the button's index: rButton subtracts kSiegeFirstCommand, so 227 is buttons[2].
  int32_t command;
  int32_t x;
  int32_t y;
  int32_t w;
  // Deployment and cannon together give 1 | 2 = 3; the cannon role then matches because 3 & 2 is
  // not 0.
  uint32_t roles;
};
constexpr uint32_t kRole(int32_t r) { return 1u << r; }
// The end-of-deployment button covers x 652 to 748, the very place of retreat and end-phase side
// by side. Their role masks share no bit, so they are not shown together; keep it so when a role
// is added.
constexpr MButtonPlace kButtonPlaces[kSiegeButtonCount] = {
    {SIEGE_END_PHASE, 700, 120, 48, kRole(ROLE_ATTACK) | kRole(ROLE_INTERCEPT)},
    {SIEGE_RETREAT, 652, 120, 48, kRole(ROLE_ATTACK) | kRole(ROLE_INTERCEPT)},
    {SIEGE_DELEGATE, 604, 120, 48,
     kRole(ROLE_DEPLOY) | kRole(ROLE_CANNON) | kRole(ROLE_ATTACK) | kRole(ROLE_INTERCEPT)},
    {SIEGE_WIN_OVER, 628, 88, 48, kRole(ROLE_ATTACK)},
    {SIEGE_NEGOTIATE, 676, 88, 48, kRole(ROLE_ATTACK)},
    {SIEGE_END_DEPLOYMENT, 652, 120, 96, kRole(ROLE_DEPLOY) | kRole(ROLE_CANNON)},
};

// The picture of a button in a role.
int32_t iButtonPicture(int32_t command, int32_t role) {
  // Two pictures depend on the role: retreat, which means surrender in the interception, and end
  // of deployment, which ends the fire in the cannon phase.
  switch (command) {
    case SIEGE_END_PHASE:
      return 276;
    case SIEGE_RETREAT:
      return role == ROLE_INTERCEPT ? 275 : 250;
    case SIEGE_DELEGATE:
      return 253;
    case SIEGE_WIN_OVER:
      return 200;
    case SIEGE_NEGOTIATE:
      return 287;
    case SIEGE_END_DEPLOYMENT:
      return role == ROLE_CANNON ? 110 : 109;
    default:
      return kNoPicture;
  }
}

// A window of w x h centred on the usable screen, its x on a multiple of 8.
MPoint pCentredPlace(int32_t w, int32_t h) {
  // Clearing the low three bits rounds x down: a usable width of 1020 with w = 768 leaves 252,
  // half is 126, and x becomes 120.
  const MRect usable = pUsableScreenRect();
  return MPoint(((usable.w - w) / 2) & ~7, (usable.h - h) / 2);
}

// The result alone cannot tell, because the end-phase button ends a run with kNoModalResult
// itself; hence the done flag is tested as well.
bool bRunEnded() { return gModalDone != 0 || gModalResult != kNoModalResult; }

// A figure being dragged sets the interaction word's drag bit and the drag cursor;
// whichever way the drag ends, the arrow, the word and the pointer's range are back.
class MFigureDragScope {
 public:
  // The word is kept whole and put back whole, so a change to its other bits during the drag does
  // not outlast it.
  MFigureDragScope() : savedWord(gWorld.iInteractionWord()) {
    gWorld.vSetInteractionWord(savedWord | kFigureDragBit);
    vShowCursor(UI_CURSOR_DRAG);
  }
  ~MFigureDragScope() {
    vShowCursor(UI_CURSOR_ARROW);
    gWorld.vSetInteractionWord(savedWord);
    gMouse.vSetRange(pUsableScreenRect());
  }
  MFigureDragScope(const MFigureDragScope&) = delete;
  MFigureDragScope& operator=(const MFigureDragScope&) = delete;

 private:
  uint32_t savedWord;
};

// A flag raised for a scope, also when an exit unwinds through it.
class MFlagScope {
 public:
  // The exit lowers the flag instead of restoring its former value, so two scopes on the same flag
  // must not be nested.
  explicit MFlagScope(bool& flag) : held(flag) { held = true; }
  ~MFlagScope() { held = false; }
  MFlagScope(const MFlagScope&) = delete;
  MFlagScope& operator=(const MFlagScope&) = delete;

 private:
  bool& held;
};

}  // namespace

// --- Creation -----------------------------------------------------------------------------------

void MSiegeWindow::vInit() {
  const MPoint at = pCentredPlace(kSiegeWindowWidth, kSiegeWindowHeight);
  vCreate(at.x, at.y, kSiegeWindowWidth, kSiegeWindowHeight, kSiegeContainerFlags, kSiegeStyle, gEmptyText,
          kSiegeWindowId);
  for (const MButtonPlace& place : kButtonPlaces) {
    MIconButton& b = rButton(place.command);
    b.idWord = static_cast<uint32_t>(place.command);
    b.rect = MRect(place.x, place.y, place.w, kButtonHeight);
    // A provisional picture: vShowRoleButtons sets the right one when a role shows the button.
    b.picture = iButtonPicture(place.command, ROLE_DEPLOY);
    b.vSetShown(false);
  }
}

void MSiegeWindow::vDestroy() {
  // Closing first takes the buttons off the child list. They are members of the window, not
  // separate allocations, so they must leave it before the base class tears the container down.
  vClose();
  MWindow::vDestroy();
}

// --- One siege ----------------------------------------------------------------------------------

void MSiegeWindow::vResetBattle() {
  vAllLayers();
  hoverTracking = gSiege.bPlayerNotInvolved() ? 0 : 1;
  animationTick = iTickCount();
  animationFrame = 0;
  hoveredPiece = MSiegePieceHandle();
  hoveredKeep = MSiegeKeepHandle();
  hoveredGate = MSiegeGateHandle();
  hoveredPost = MSiegePostHandle();
}

void MSiegeWindow::vLayout() {
  // During an opening the size, place and frame stay as they were. Outside one, the full window
  // gets all six buttons shown, whatever the role, and the next vOpen narrows them to the role's
  // own.
  if (!opening) {
    const bool panel = gSiege.bPlayerNotInvolved();
    const int32_t w = panel ? kSiegePanelWidth : kSiegeWindowWidth;
    const int32_t h = panel ? kSiegePanelHeight : kSiegeWindowHeight;
    origin = pCentredPlace(w, h);
    rect = MRect(0, 0, w, h);
    for (MIconButton& b : buttons) b.vSetShown(!panel);
    vSetBitField(style, panel ? kPanelFrame : 0, WINDOW_STYLE_FRAME);
    vClampToScreen(this);
  }
  MWindow::vLayout();
}

void MSiegeWindow::vDrawProgressPanel() {
  // One byte a pixel, 240 x 112 = 26880. Without memory nothing is kept and pSavedPanel answers
  // null.
  savedPanel.reset(new (std::nothrow) uint8_t[kSiegePanelWidth * kSiegePanelHeight]());
  if (!savedPanel) return;
  // The same calculation as in vLayout, so the kept pixels lie exactly under the panel. This has
  // to run before the panel is painted, or the panel itself would be kept.
  const MPoint at = pCentredPlace(kSiegePanelWidth, kSiegePanelHeight);
  MDrawingStateScope saved;
  // The place is in screen coordinates, so the origin and clip are widened to the screen for the
  // copy; the scope above puts them back.
  gDrawContext.vSetOrigin(0, 0);
  gDrawContext.vSetClip(gDrawContext.screen);
  gDrawContext.vGetImage(at.x, at.y, kSiegePanelWidth, kSiegePanelHeight, savedPanel.get());
}

void MSiegeWindow::vShowRoleButtons() {
  for (const MButtonPlace& place : kButtonPlaces) {
    MIconButton& b = rButton(place.command);
    // The range check comes before the shift, which is undefined for a negative role or one of 32
    // and more. The pick-post and busy roles are in no mask, so they hide the whole row.
    const bool shown = role >= 0 && role < 32 && (place.roles & kRole(role)) != 0;
    b.vSetShown(shown);
    if (shown) b.picture = iButtonPicture(place.command, role);
  }
}

void MSiegeWindow::vAddButtons() {
  // vOpen and vClose may be called repeatedly; the flag keeps a button from being added or removed
  // twice.
  if (buttonsAdded) return;
  for (MIconButton& b : buttons) vAddChild(&b);
  buttonsAdded = true;
}

void MSiegeWindow::vRemoveButtons() {
  if (!buttonsAdded) return;
  for (MIconButton& b : buttons) vRemoveChild(&b);
  buttonsAdded = false;
}

void MSiegeWindow::vOpen() {
  if (!gSiege.bPlayerNotInvolved()) vShowRoleButtons();
  // A window left open between phases just changes its buttons and is redrawn; it is not opened a
  // second time.
  if (bShown()) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
    return;
  }
  vAddButtons();
  MFlagScope raised(opening);
  MWindow::vOpen();
}

void MSiegeWindow::vClose() {
  // May be called on a window that is not shown: the buttons and the saved screen are let go
  // either way.
  if (bShown()) MWindow::vClose();
  vRemoveButtons();
  savedPanel.reset();
}

// --- Commands -----------------------------------------------------------------------------------

int32_t MSiegeWindow::iOnCommand(MEvent& event) {
  // The busy test matters because handlers put up questions and run drags of their own; a click
  // arriving here meanwhile would start a second action inside the first.
  if (event.type != EVENT_LEFT_CLICK || inputActive == 0 || role == ROLE_BUSY) return 0;
  const int32_t phaseRole = role;
  // The remaining roles, picking a post included, count as the attacker's.
  const bool defenderRole = phaseRole == ROLE_DEPLOY || phaseRole == ROLE_INTERCEPT;
  // A side handed to the computer plays itself; its phase ends on its own.
  if (defenderRole ? gSiege.bDefenderByComputer() : gSiege.bAttackerByComputer()) return 0;
  role = ROLE_BUSY;
  switch (phaseRole) {
    case ROLE_DEPLOY:
      vOnDeployCommand(event);
      break;
    case ROLE_CANNON:
      vOnCannonCommand(event);
      break;
    case ROLE_ATTACK:
      vOnAttackCommand(event);
      break;
    case ROLE_INTERCEPT:
      vOnInterceptCommand(event);
      break;
    case ROLE_PICK_POST:
      vOnPickPostCommand(event);
      break;
    default:
      break;
  }
  // After the end of a run the role stays busy, so late clicks are dropped until vSetRole gives a
  // new one.
  if (!bRunEnded()) role = phaseRole;
  return 0;
}

void MSiegeWindow::vOnDeployCommand(const MEvent& event) {
  switch (event.code) {
    case SIEGE_DELEGATE:
      if (bAskYesNo(SJ("コンピュータに委任しますか？"))) {
        gSiege.vMarkManned(true);
        gSiege.vSetDefenderByComputer();
        vEndModal(kSiegeGoesOn);
      }
      return;
    case SIEGE_END_DEPLOYMENT:
      // An empty garrison is a lost siege by iEndTest's rule, so the player is asked first. Yes
      // loses at once; no leaves the deployment running.
      if (gSiege.iGarrisonCount() > 0) {
        vEndModal(kSiegeGoesOn);
      } else if (bAskYesNo(SJ("兵が配置されていません\nこのままでは負けになります"))) {
        vEndModal(kSiegeAttackerWins);
      }
      return;
    // These have no meaning in this role but must return here, or the click on the button would go
    // on to the map's hit test.
    case SIEGE_END_PHASE:
    case SIEGE_RETREAT:
    case SIEGE_WIN_OVER:
    case SIEGE_NEGOTIATE:
      return;
    default:
      break;
  }
  const MSiegePostHandle post = pPostAtPoint(MPoint(event.x, event.y));
  if (post.bIsNone()) return;
  gGarrisonWindow.vRun(post, gSiege.pCastle());
  gSiege.vMarkManned(false);
  vDrawPost(post, false);
  // The garrison's total in the top panel follows what the player placed.
  vRedrawTopPanel();
}

void MSiegeWindow::vOnCannonCommand(const MEvent& event) {
  switch (event.code) {
    case SIEGE_DELEGATE:
      if (bAskYesNo(SJ("コンピュータに委任しますか？"))) {
        vClearCannonTargets();
        gSiege.vSetAttackerByComputer();
        vEndModal(kSiegeGoesOn);
      }
      return;
    case SIEGE_END_DEPLOYMENT:
      if (bAskYesNo(SJ("大砲攻撃を終了しますか？"))) {
        vClearCannonTargets();
        // 2 tells the caller that the player has stopped firing, as opposed to kSiegeGoesOn after
        // a shot that decided nothing.
        vEndModal(2);
      }
      return;
    case SIEGE_END_PHASE:
    case SIEGE_RETREAT:
    case SIEGE_WIN_OVER:
    case SIEGE_NEGOTIATE:
      return;
    default:
      break;
  }
  // A click that aims at nothing leaves the phase open. A shot ends the run even when the siege is
  // undecided; the result is then kSiegeGoesOn.
  if (iHumanCannonShot() != 0) vEndModal(iEndTest());
}

void MSiegeWindow::vOnAttackCommand(const MEvent& event) {
  switch (event.code) {
    case SIEGE_END_PHASE:
      vEndModal(kNoModalResult);
      return;
    case SIEGE_RETREAT:
      if (bAskYesNo(SJ("本当に退却しますか？"))) vEndModal(kSiegeDefenderWins);
      return;
    case SIEGE_DELEGATE:
      if (bAskYesNo(SJ("コンピュータに委任しますか？"))) {
        gSiege.vSetAttackerByComputer();
        vEndModal(kSiegeGoesOn);
      }
      return;
    case SIEGE_WIN_OVER:
      // True means that the siege is over, not merely that a commander came over, so other
      // outcomes leave the phase running.
      if (bPlayerSubvert()) vEndModal(kSiegeAttackerWins);
      return;
    case SIEGE_NEGOTIATE:
      if (bPlayerNegotiate()) {
        gBattleManager.vSetSurrendered();
        vEndModal(kSiegeAttackerWins);
      }
      return;
    case SIEGE_END_DEPLOYMENT:
      return;
    default:
      break;
  }
  const MSiegePieceHandle piece = pTargetAtPoint(MPoint(event.x, event.y));
  if (piece.bIsNone() || piece->bHasActed() || piece->bIsHeld()) return;
  // The pointer is not followed during the drag, which keeps hover redraws out of the screen that
  // bDragPiece saves and restores.
  hoverTracking = 0;
  const MPoint drop = pPlayerMovePiece(piece, MPoint(event.x, event.y));
  hoverTracking = 1;
  // The piece is wiped from its place before the drop is resolved, and drawn again at the end
  // wherever it then stands.
  vClearPieceArea(piece, false);
  // A drop that leads to no action does not use up the piece, so the player may drag it again.
  if (iClickAction(drop, piece) != 0) {
    piece->vSetActed();
    const int32_t end = iEndTest();
    if (end == kSiegeAttackerWins || end == kSiegeDefenderWins) vEndModal(end);
  }
  vDrawPiece(piece, false);
}

void MSiegeWindow::vOnInterceptCommand(const MEvent& event) {
  switch (event.code) {
    case SIEGE_END_PHASE:
      vEndModal(kNoModalResult);
      return;
    case SIEGE_RETREAT:
      if (bAskYesNo(SJ("本当に降伏しますか？"))) {
        gBattleManager.vSetSurrendered();
        vEndModal(kSiegeAttackerWins);
      }
      return;
    case SIEGE_DELEGATE:
      if (bAskYesNo(SJ("コンピュータに委任しますか？"))) {
        gSiege.vSetDefenderByComputer();
        vEndModal(kSiegeGoesOn);
      }
      return;
    case SIEGE_WIN_OVER:
    case SIEGE_NEGOTIATE:
    case SIEGE_END_DEPLOYMENT:
      return;
    default:
      break;
  }
  const MSiegePostHandle post = pPostAtPoint(MPoint(event.x, event.y));
  // A post that is empty, spent or held cannot be picked up, so no drag starts.
  if (post.bIsNone() || post->iSoldiers() <= 0 || post->bIsSpent() || post->bIsHeld()) return;
  hoverTracking = 0;
  const MPoint drop = pDragPost(post, MPoint(event.x, event.y));
  hoverTracking = 1;
  vDrawPost(post, false);
  // The post's action is spent only after an interception took place; a drop on nothing costs
  // nothing.
  if (bDefenderClick(drop, post)) {
    post->iSpendAction();
    vDrawPost(post, false);
    const int32_t end = iEndTest();
    if (end == kSiegeAttackerWins || end == kSiegeDefenderWins) vEndModal(end);
  }
}

void MSiegeWindow::vOnPickPostCommand(const MEvent& event) {
  if (event.code >= SIEGE_END_PHASE && event.code <= SIEGE_NEGOTIATE) return;
  const MSiegePostHandle post = pPostAtPoint(MPoint(event.x, event.y));
  const MCommanderHandle commander = post->pCommander();
  const bool mayBeWon = !post.bIsNone() && !commander.bIsNone() && !commander->bIsDaimyo();
  // The result here is a commander's number, not a siege result. 0 stands for nobody: a click on
  // an empty place, a post without commander, or a daimyo, who cannot be won over. One click on
  // the map ends the pick either way.
  vEndModal(mayBeWon ? commander->iNumber() : 0);
}

int32_t MSiegeWindow::iOnIdle(MEvent&) {
  pPieceUnderPointer();
  return 0;
}

// --- The end test -------------------------------------------------------------------------------

int32_t MSiegeWindow::iEndTest() {
  pPieceUnderPointer();
  const bool shown = !gSiege.bPlayerNotInvolved();
  const auto announce = [shown](const char* text) {
    if (!shown) return;
    vInfoMessage(text, kNoSound);
    vWaitButtonsUp();
  };
  // The order decides ties: if one action leaves neither attackers nor garrison, the castle has
  // held, because the attacker's losses are tested first.
  if (gSiege.iAttackerSoldiers() == 0) {
    announce(SJ("攻撃側は全滅しました"));
    return kSiegeDefenderWins;
  }
  if (gSiege.pKeep()->iDefence() == 0) {
    announce(sMessageText(kKeepFallenMessage, nullptr, nullptr, nullptr, nullptr, nullptr));
    return kSiegeAttackerWins;
  }
  if (gSiege.iGarrisonCount() == 0) {
    announce(sMessageText(kGarrisonGoneMessage, nullptr, nullptr, nullptr, nullptr, nullptr));
    return kSiegeAttackerWins;
  }
  return kSiegeGoesOn;
}

// --- Hit tests ----------------------------------------------------------------------------------

MSiegePostHandle MSiegeWindow::pPostAtPoint(const MPoint& p) const {
  // The lookups are chained without a test between them, so a none keep or zone has to answer a
  // none post for the search to reach the next kind.
  const MSiegePostHandle ofKeep = gSiege.pKeepAt(p)->pPost();
  if (!ofKeep.bIsNone()) return ofKeep;
  const MSiegePostHandle ofZone = gSiege.pZoneAt(p)->pPost();
  if (!ofZone.bIsNone()) return ofZone;
  return gSiege.pWallAt(p)->pPost();
}

MSiegePieceHandle MSiegeWindow::pTargetAtPoint(const MPoint& p) const {
  // Pieces are looked up by the exact position of the place under the pointer, not by the
  // pointer's own coordinates, so a click anywhere within the place finds the piece.
  const MSiegeSpotHandle spot = gSiege.pSpotAt(p);
  if (!spot.bIsNone()) {
    const MSiegePieceHandle piece = gSiege.pPieceAt(spot->pPosition().x, spot->pPosition().y);
    if (!piece.bIsNone()) return piece;
  }
  const MPoint cell = gSiege.pCornerCellAt(p);
  // An x of -1 means that no corner cell lies at the point.
  if (cell.x != -1) {
    const MSiegePieceHandle piece = gSiege.pPieceAt(cell.x, cell.y);
    if (!piece.bIsNone()) return piece;
  }
  const MSiegeWallHandle wall = gSiege.pWallAt(p);
  if (!wall.bIsNone()) return gSiege.pPieceAt(wall->pPosition().x, wall->pPosition().y);
  return MSiegePieceHandle();
}

// --- Dragging -----------------------------------------------------------------------------------

MPoint MSiegeWindow::bDragPiece(const MPoint& start, const MPoint& position, int32_t picture) {
  // The first half keeps the screen under the image, the second the image itself.
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[2 * kDragArea]());
  MDrawingStateScope drawing;
  vSetDrawingOrigin();
  gDrawContext.vSetClip(gDrawContext.screen);
  MFigureDragScope dragging;

  // With 40 x 40 = 1600 bytes to a half, the image starts at byte 1600 of 3200. A null figure
  // makes the drag go on without an image.
  uint8_t* figure = buffer ? buffer.get() + kDragArea : nullptr;
  const MPoint size = gGrpMgr.pPictureSize(picture);
  const bool fits = size.x > 0 && size.y > 0 && size.x <= kDragSize && size.y <= kDragSize;
  if (figure != nullptr && !(fits && gGrpMgr.bBlendPictureInto(picture, figure, kDragArea, RASTER_COPY))) {
    figure = nullptr;
  }
  MSavedScreen under(buffer.get(), kDragSize);
  // A figure at (100, 200) gripped at (112, 205) gives the offset (-12, -5); with the pointer at
  // (300, 300) it is drawn at (288, 295), so it does not jump to the pointer.
  const MPoint offset(position.x - start.x, position.y - start.y);
  MRect box(position.x, position.y, kDragSize, kDragSize);
  const auto show = [&] {
    MHeldScreenUpdates hold;
    // The screen is kept before the figure is painted over it; the other way round vRestore would
    // leave the figure behind.
    under.vSave(box);
    if (figure == nullptr) return;
    vSetLineColours(RASTER_TRANSPARENT, 0, 0);
    gDrawContext.iPutImage(box.x, box.y, size.x, size.y, figure);
  };
  show();

  MPoint pointer = start;
  int32_t x = 0;
  int32_t y = 0;
  bool left = true;
  bool right = false;
  // If the button is already up, the loop is skipped and the present pointer position is the drop.
  gMouse.vReadState(x, y, left, right);
  while (left) {
    if (x != pointer.x || y != pointer.y) {
      pointer = MPoint(x, y);
      MHeldScreenUpdates hold;
      // The old place is restored before the new one is saved. The two squares usually overlap,
      // and the figure's own pixels would otherwise be kept as background and leave a trail.
      under.vRestore();
      box = MRect(pointer.x + offset.x, pointer.y + offset.y, kDragSize, kDragSize);
      show();
    }
    vIdleWait();
    gMouse.vReadState(x, y, left, right);
  }
  // The button may come up at a point the loop has not drawn yet, so the drop is taken from the
  // last reading.
  pointer = MPoint(x, y);
  under.vRestore();
  return pointer;
}

MPoint MSiegeWindow::pPlayerMovePiece(const MSiegePieceHandle& piece, const MPoint& start) {
  // The marks and the selection are set before the redraw that shows them, and cleared before the
  // second redraw that removes them.
  gSiege.iMarkTargets(piece);
  gSiege.iMarkDestinations(piece);
  piece->vSetSelected();
  vRedrawAll();
  const bool onWall = !gSiege.pWallOfPiece(piece).bIsNone();
  const MPoint drop = bDragPiece(start, piece->pPosition(), piece->iPicture(onWall ? 1 : 0));
  gSiege.vClearDestinationMarks();
  gSiege.vClearTargetMarks();
  piece->vClearSelected();
  vRedrawAll();
  return drop;
}

MPoint MSiegeWindow::pDragPost(const MSiegePostHandle& post, const MPoint& start) {
  const MSiegeKeepHandle keep = gSiege.pKeepOfPost(post);
  const MSiegeZoneHandle zone = gSiege.pZoneOfPost(post);
  const MSiegeWallHandle wall = gSiege.pWallOfPost(post);
  MPoint position;
  int32_t variant = 0;
  // The same order as in pPostAtPoint: keep, zone, wall section. A zone's figure uses picture
  // variant 1.
  if (!keep.bIsNone()) {
    position = keep->pPosition();
  } else if (!zone.bIsNone()) {
    position = zone->pPoint();
    variant = 1;
  } else if (!wall.bIsNone()) {
    position = wall->pPosition();
  } else {
    // Left before a mark or highlight is set, so there is nothing to clear.
    return MPoint(0, 0);
  }
  gSiege.iMarkThreatenedPieces(post);
  post->vSetHighlight();
  vRedrawAll();
  const MPoint drop = bDragPiece(start, position, post->iPicture(variant));
  gSiege.vClearThreatenedPieces();
  post->vClearHighlight();
  vRedrawAll();
  return drop;
}

void MSiegeWindow::vResetForTest() {
  // Closing comes first, while the window still knows whether it is shown and whether its buttons
  // are added.
  vClose();
  vAllLayers();
  animationTick = 0;
  animationFrame = 0;
  hoveredPiece = MSiegePieceHandle();
  hoveredKeep = MSiegeKeepHandle();
  hoveredGate = MSiegeGateHandle();
  hoveredPost = MSiegePostHandle();
  // Unlike vResetBattle, this does not ask the siege who takes part; following the pointer and
  // input both stay off until switched on.
  hoverTracking = 0;
  inputActive = 0;
  role = ROLE_DEPLOY;
  style = kSiegeStyle;
  opening = false;
}

void vResetSiegeWindowsForTest() {
  gSiegeWindow.vResetForTest();
  gGarrisonWindow.vResetForTest();
  gSortieWindow.vResetForTest();
}
