// The siege window's drawing: the map and its elements in eight layers, the marks
// and the animated markers, the top panel, the piece panel and the progress panel,
// the partial redraws that paint only what an action changed, and the idle step
// that shows the element under the pointer. Nothing but the progress panel is drawn
// while nobody watches.
#include <cstring>

#include "battle/siege/siege_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/grpmgr.h"
#include "ui/image_pack.h"
#include "units/unit.h"
#include "ui/help_context.h"

namespace {

// Paints the siege window from the shared gSiege state and works out which element lies under the
// pointer. iDrawSelf reads the layers flags, paints from the background upwards and ends with the
// panels; the partial redraws switch some flags off, ask for a small rectangle and then turn every
// flag on again. The idle path goes through pPieceUnderPointer, which advances animationFrame and
// then stores the hovered keep, post, gate and piece that vDrawPiecePanel turns into text. The
// flags must be back at 1 between calls, or the next ordinary repaint would leave elements out.
constexpr int32_t kInk = 23;
// Has to stay a constant that fits in a byte: the veil in iDrawSelf lists it in a braced uint8_t
// array, where a larger value would not compile.
constexpr int32_t kPaper = 16;

constexpr int32_t kFirstMapPicture = 2467;
// First of three consecutive pictures. animationFrame runs from 0 to 2, so the entrance marker
// takes 2482 to 2484 and the damage marker, which starts right behind it, 2485 to 2487.
constexpr int32_t kEntranceMarker = 2482;
constexpr int32_t kDamageMarker = 2485;
constexpr int32_t kTargetMark = 2506;
constexpr int32_t kMark = 2507;
// Added to y when a mark is drawn with atPosition false, so a target mark for a wall at y 100
// starts at 110.
constexpr int32_t kLowerMark = 10;
constexpr int32_t kFrames = 3;
// The animation moves on once more than this many ticks have passed.
constexpr int32_t kAnimationTicks = 14;

constexpr int32_t kTurns = 15;
constexpr int32_t kElementSize = 40;
// Redraw height for walls, gates and pieces, 20 pixels more than kElementSize. A target mark on a
// wall or gate starts 10 pixels below the element's position, so the square rectangle would be too
// tight for it.
constexpr int32_t kTallElement = 60;

// Badges of the piece panel, from the window-frame pack.
constexpr int32_t kNegotiatorBadge = 340;
constexpr int32_t kNinjaBadge = 341;
constexpr int32_t kTunnelBadge = 343;
constexpr int32_t kBadgeStep = 16;

constexpr int32_t kFootAptitude = 22;
constexpr int32_t kGunAptitude = 24;

// Help contexts by role.
constexpr int32_t kPanelHelp = 3750;
constexpr int32_t kDeployHelp = 2310;
constexpr int32_t kCannonHelp = 2320;
constexpr int32_t kPickPostHelp = 4710;
constexpr int32_t kBattleHelp = 2340;

void vDrawAt(int32_t picture, int32_t x, int32_t y) {
  gGrpMgr.iDrawPicture(picture, x, y, RASTER_TRANSPARENT, kInk, kPaper);
}

// Texts of the panels stand out from the map: a dark copy one pixel right and down,
// then the light text at its place.
template <typename... Args>
void vShadowText(int32_t x, int32_t y, const char* format, const Args&... args) {
  // The dark copy has to come first, because the light text is printed transparently over it. The
  // call leaves ink on paper as the current text colours.
  gDrawContext.vSetTextColours(kPaper, kInk, RASTER_TRANSPARENT);
  gDrawContext.textPos = MPoint(x + 1, y + 1);
  gDrawContext.vPrintf(format, args...);
  gDrawContext.vSetTextColours(kInk, kPaper, RASTER_TRANSPARENT);
  gDrawContext.textPos = MPoint(x, y);
  gDrawContext.vPrintf(format, args...);
}

template <typename... Args>
void vPlainText(int32_t x, int32_t y, const char* format, const Args&... args) {
  gDrawContext.vSetTextColours(kInk, kPaper, RASTER_TRANSPARENT);
  gDrawContext.textPos = MPoint(x, y);
  gDrawContext.vPrintf(format, args...);
}

// Counts bytes, not characters. In Shift-JIS a full-width character takes two bytes and two
// half-width columns, so the result also serves as a width in columns, which the centring in
// vDrawSmallPanel relies on. Null counts as 0.
int32_t iLength(const char* text) { return text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0; }

// Hover tracking is off while the window draws, and back as it was afterwards.
class MTrackingPause {
 public:
  // Keeps a reference, so the flag must outlive the pause. Saving the old value lets pauses nest:
  // when the hover step causes a redraw, the inner pause saves 0 and puts 0 back, and tracking
  // resumes only when the outer one ends.
  explicit MTrackingPause(int32_t& flag) : tracking(flag), saved(flag) { tracking = 0; }
  ~MTrackingPause() { tracking = saved; }
  // A copy would write its saved value back a second time, over whatever the flag had become
  // since.
  MTrackingPause(const MTrackingPause&) = delete;
  MTrackingPause& operator=(const MTrackingPause&) = delete;

 private:
  int32_t& tracking;
  int32_t saved;
};

}  // namespace

// --- The whole window ------------------------------------------------------------------------------

int32_t MSiegeWindow::iDrawSelf() {
  MTrackingPause paused(hoverTracking);
  MHeldScreenUpdates hold;
  // Without an involved player the map is not painted at all. The saved screen, frame, veil and
  // text go down in that order, and the early return keeps the layers below from covering them.
  if (gSiege.bPlayerNotInvolved()) {
    // Putting the saved screen back first wipes the previous figures. The veil and the text are
    // transparent, so repeated draws would otherwise pile up on each other.
    if (savedPanel) {
      vSetLineColours(RASTER_COPY, 0, 0);
      gDrawContext.iPutImage(0, 0, kSiegePanelWidth, kSiegePanelHeight, savedPanel.get());
    }
    iDrawFrame();
    // A checkerboard veil: every other pixel of what lies below shows through.
    static const uint8_t kVeil[2][8] = {
        {kPaper, 0, kPaper, 0, kPaper, 0, kPaper, 0},
        {0, kPaper, 0, kPaper, 0, kPaper, 0, kPaper},
    };
    vSetFillPattern(2, &kVeil[0][0]);
    vSetLineColours(RASTER_TRANSPARENT, kPaper, kPaper);
    gDrawContext.vBox(4, 4, rect.w - 5, rect.h - 5, BOX_PATTERN);
    vDrawSmallPanel();
    iSetHelpContext(kPanelHelp);
    return 0;
  }

  if (layers[LAYER_BACKGROUND] != 0) {
    const int32_t picture = kFirstMapPicture + gSiege.pCastle()->iSiegeMapKind();
    // The castle's map kind is an offset from the first picture, so kind 2 loads 2469. If loading
    // fails, the client area is filled instead, so that old contents do not stay visible behind
    // the elements.
    if (gGrpMgr.bLoadPicture(picture)) {
      gGrpMgr.iDrawPicture(picture, 0, 0, RASTER_COPY, kInk, kPaper);
    } else {
      iFillClient();
    }
  }
  if (layers[LAYER_ENTRANCES] != 0) vDrawEntranceMarks();
  if (layers[LAYER_KEEP] != 0) vDrawKeep();
  if (layers[LAYER_ZONES] != 0) {
    for (int32_t i = 0; i < gSiege.zones.iCount(); ++i) {
      const MSiegeZoneHandle zone = gSiege.zones.pAt(i);
      // The first none handle ends the loop, so the list has to be filled from the front without
      // gaps. The spot and piece loops below follow the same rule.
      if (zone.bIsNone()) break;
      // Inside one zone the post is painted first, then the walls, the gate and the cell marks, so
      // that each later element lies on top where they overlap.
      vDrawZone(zone);
      vDrawZoneWalls(zone);
      vDrawGate(zone->pGate());
      for (int32_t cell = 0; cell < zone->iCellCount(); ++cell) vDrawCornerCellMark(zone, cell);
    }
  }
  if (layers[LAYER_SPOTS] != 0) {
    for (int32_t i = 0; i < gSiege.spots.iCount(); ++i) {
      const MSiegeSpotHandle spot = gSiege.spots.pAt(i);
      if (spot.bIsNone()) break;
      if (spot->bIsFree()) vDrawMark(spot->pPosition().x, spot->pPosition().y, true);
    }
  }
  if (layers[LAYER_PIECES] != 0) {
    for (int32_t i = 0; i < gSiege.pieces.iCount(); ++i) {
      const MSiegePieceHandle piece = gSiege.pieces.pAt(i);
      if (piece.bIsNone()) break;
      // A piece standing on a wall is painted by vDrawWall, which puts the wall, its post, the
      // piece and the marks down in the right order. Drawing the piece here as well would paint it
      // over those marks, hence the continue.
      const MSiegeWallHandle wall = gSiege.pWallOfPiece(piece);
      if (!wall.bIsNone()) {
        vDrawWall(wall);
        continue;
      }
      piece->vDraw(0);
      const MPoint at = piece->pPosition();
      // An x of -1 means the piece has no place on the map, so there is nowhere to put its mark.
      if (piece->bIsThreatened() && at.x != -1) vDrawTargetMark(at.x, at.y, true);
    }
  }
  if (layers[LAYER_TOP_PANEL] != 0) vDrawTopPanel();
  if (layers[LAYER_PIECE_PANEL] != 0) vDrawPiecePanel();
  vSetRoleHelp();
  return 0;
}

void MSiegeWindow::vSetRoleHelp() const {
  switch (role) {
    case ROLE_DEPLOY:
      iSetHelpContext(kDeployHelp);
      break;
    case ROLE_CANNON:
      iSetHelpContext(kCannonHelp);
      break;
    case ROLE_PICK_POST:
      iSetHelpContext(kPickPostHelp);
      break;
    case ROLE_ATTACK:
    case ROLE_INTERCEPT:
      iSetHelpContext(kBattleHelp);
      break;
    // Any other role leaves the help context that was set before.
    default:
      break;
  }
}

// --- Elements ------------------------------------------------------------------------------------

void MSiegeWindow::vDrawKeep() {
  const MSiegeKeepHandle keep = gSiege.pKeep();
  if (keep.bIsNone()) return;
  const MPoint at = keep->pPosition();
  const MSiegePostHandle post = keep->pPost();
  // The figure appears only while the post has soldiers, but the damage and marks below do not
  // depend on that: an empty keep can still be shown as damaged, targeted or marked.
  if (post->iSoldiers() > 0) post->vDraw(at.x, at.y, 0);
  if (keep->bHasOngoingDamage()) vDrawDamageMarker(at.x, at.y);
  if (keep->bIsTarget()) vDrawTargetMark(at.x, at.y, true);
  if (keep->bIsMarked()) vDrawMark(at.x, at.y, true);
}

void MSiegeWindow::vDrawZone(const MSiegeZoneHandle& zone) {
  const MSiegePostHandle post = zone->pPost();
  if (post.bIsNone()) return;
  const MPoint at = zone->pPoint();
  if (post->iSoldiers() > 0) post->vDraw(at.x, at.y, 1);
  if (zone->bIsTarget()) vDrawTargetMark(at.x, at.y, true);
  if (zone->bIsMarked()) vDrawMark(at.x, at.y, true);
}

void MSiegeWindow::vDrawZoneWalls(const MSiegeZoneHandle& zone) {
  // The list works on these stack slots, so it must not be kept beyond this call. The zone's chain
  // is copied into it, and entries left as none are skipped in the loop.
  MSiegeWallHandle slots[kSiegeWallCount];
  MSiegeWallList chain(slots, kSiegeWallCount);
  zone->pWallChain().iCopyToList(chain);
  for (int32_t i = 0; i < chain.iCount(); ++i) {
    if (!chain.pAt(i).bIsNone()) vDrawWall(chain.pAt(i));
  }
}

void MSiegeWindow::vDrawWall(const MSiegeWallHandle& wall) {
  if (wall.bIsNone() || wall->bIsAbsent()) return;
  wall->vDraw();
  const MPoint at = wall->pPosition();
  const MSiegePostHandle post = wall->pPost();
  if (post->iSoldiers() > 0) post->vDraw(at.x, at.y, 0);
  // A piece at the wall's position is drawn with argument 1, whereas iDrawSelf passes 0 for pieces
  // standing elsewhere. It comes after the post and before the damage marker, which must stay
  // visible on top of both.
  const MSiegePieceHandle piece = gSiege.pPieceAt(at.x, at.y);
  if (!piece.bIsNone()) piece->vDraw(1);
  if (wall->bHasOngoingDamage()) vDrawDamageMarker(at.x, at.y);
  // The target mark goes 10 pixels lower than the wall's position, while the plain mark below sits
  // exactly on it, so the two do not coincide when both are shown.
  if (wall->bIsTarget() || piece->bIsThreatened()) vDrawTargetMark(at.x, at.y, false);
  if (wall->bIsMarked()) vDrawMark(at.x, at.y, true);
}

void MSiegeWindow::vDrawGate(const MSiegeGateHandle& gate) {
  if (gate.bIsNone()) return;
  gate->vDraw();
  const MPoint at = gate->pPosition();
  if (gate->bHasOngoingDamage()) vDrawDamageMarker(at.x, at.y);
  if (gate->bIsTarget()) vDrawTargetMark(at.x, at.y, false);
}

void MSiegeWindow::vDrawCornerCellMark(const MSiegeZoneHandle& zone, int32_t cell) {
  if (!zone->bCellMarked(cell)) return;
  const MPoint at = zone->pCell(cell);
  vDrawMark(at.x, at.y, true);
}

void MSiegeWindow::vDrawEntranceMarks() {
  for (int32_t i = 0; i < gSiege.zones.iCount(); ++i) {
    const MSiegeZoneHandle zone = gSiege.zones.pAt(i);
    const MSiegeZoneHandle inner = gSiege.pInnerZone(zone);
    // The marker belongs to the outer zone but depends on the gate of the zone inside it: it
    // appears once that inner gate is broken. Zones with no inner zone, or whose inner zone has no
    // gate, get none.
    if (inner.bIsNone() || inner->pGate().bIsNone() || !inner->pGate()->bIsBroken()) continue;
    const MPoint at = zone->pEntryMark();
    if (at.x != -1) vDrawAt(kEntranceMarker + animationFrame, at.x, at.y);
  }
}

void MSiegeWindow::vDrawTargetMark(int32_t x, int32_t y, bool atPosition) {
  vDrawAt(kTargetMark, x, atPosition ? y : y + kLowerMark);
}

void MSiegeWindow::vDrawMark(int32_t x, int32_t y, bool atPosition) {
  vDrawAt(kMark, x, atPosition ? y : y + kLowerMark);
}

void MSiegeWindow::vDrawDamageMarker(int32_t x, int32_t y) { vDrawAt(kDamageMarker + animationFrame, x, y); }

// --- Partial redraws --------------------------------------------------------------------------------

void MSiegeWindow::vAllLayers() {
  for (int32_t& layer : layers) layer = 1;
}

void MSiegeWindow::vPartialRedraw(std::initializer_list<int32_t> skipped, const MRect& part) {
  // The callers set or clear their highlight and selection flags before this test, so a hidden
  // window skips only the painting and shows the right state when it is next drawn.
  if (!bShown()) return;
  // The caller names layers its element does not need, which saves work inside the small
  // rectangle. A layer that does reach into that rectangle must not be named, since the repainted
  // background would erase it.
  for (const int32_t layer : skipped) layers[layer] = 0;
  iRedrawRect(this, part);
  // The flags must be restored before the piece panel is painted: with the top panel or the keep
  // still skipped, that second rectangle would be drawn incompletely.
  vAllLayers();
  iRedrawRect(this, rcSiegePiecePanel());
  vAllLayers();
}

void MSiegeWindow::vDrawKeepMark(bool highlight) {
  // Returning here also leaves the post's highlight untouched, so without an involved player the
  // call changes neither the screen nor the state. The other mark functions do the same.
  if (gSiege.bPlayerNotInvolved()) return;
  const MSiegeKeepHandle keep = gSiege.pKeep();
  if (highlight) {
    keep->pPost()->vSetHighlight();
  } else {
    keep->pPost()->vClearHighlight();
  }
  const MPoint at = keep->pPosition();
  vPartialRedraw({LAYER_ZONES, LAYER_SPOTS, LAYER_TOP_PANEL}, MRect(at.x, at.y, kElementSize, kElementSize));
}

void MSiegeWindow::vDrawZoneMark(const MSiegeZoneHandle& zone, bool highlight) {
  if (gSiege.bPlayerNotInvolved()) return;
  if (highlight) {
    zone->pPost()->vSetHighlight();
  } else {
    zone->pPost()->vClearHighlight();
  }
  const MPoint at = zone->pPoint();
  // The pieces layer stays on, so a piece overlapping the zone's square is painted back after the
  // background has covered it.
  vPartialRedraw({LAYER_KEEP, LAYER_SPOTS, LAYER_TOP_PANEL}, MRect(at.x, at.y, kElementSize, kElementSize));
}

void MSiegeWindow::vDrawWallMark(const MSiegeWallHandle& wall, bool highlight) {
  if (gSiege.bPlayerNotInvolved()) return;
  if (highlight) {
    wall->pPost()->vSetHighlight();
  } else {
    wall->pPost()->vClearHighlight();
  }
  const MPoint at = wall->pPosition();
  vPartialRedraw({LAYER_KEEP, LAYER_SPOTS, LAYER_TOP_PANEL}, MRect(at.x, at.y, kElementSize, kTallElement));
}

void MSiegeWindow::vDrawGateArea(const MSiegeGateHandle& gate) {
  if (gSiege.bPlayerNotInvolved()) return;
  const MPoint at = gate->pPosition();
  vPartialRedraw({LAYER_KEEP, LAYER_SPOTS, LAYER_TOP_PANEL}, MRect(at.x, at.y, kElementSize, kTallElement));
}

void MSiegeWindow::vDrawZoneAtPoint(const MPoint& p) {
  // A point outside every zone is ignored, so callers may pass a position without checking it
  // first.
  if (gSiege.bPlayerNotInvolved() || gSiege.pZoneOfPoint(p.x, p.y).bIsNone()) return;
  vPartialRedraw({LAYER_KEEP, LAYER_SPOTS, LAYER_TOP_PANEL}, MRect(p.x, p.y, kElementSize, kElementSize));
}

void MSiegeWindow::vDrawPiece(const MSiegePieceHandle& piece, bool selected) {
  if (gSiege.bPlayerNotInvolved()) return;
  if (selected) {
    piece->vSetSelected();
  } else {
    piece->vClearSelected();
  }
  const MPoint at = piece->pPosition();
  // Skipping the zones does not lose the wall under a piece, because the pieces layer draws that
  // wall itself through pWallOfPiece. The spots stay on, so a free spot inside the rectangle is
  // painted again.
  vPartialRedraw({LAYER_KEEP, LAYER_ZONES}, MRect(at.x, at.y, kElementSize, kTallElement));
}

void MSiegeWindow::vDrawSpot(const MSiegeSpotHandle& spot) {
  if (gSiege.bPlayerNotInvolved()) return;
  const MPoint at = spot->pPosition();
  vPartialRedraw({LAYER_KEEP, LAYER_ZONES, LAYER_TOP_PANEL}, MRect(at.x, at.y, kElementSize, kElementSize));
}

void MSiegeWindow::vRedrawAll() {
  if (gSiege.bPlayerNotInvolved()) return;
  vAllLayers();
  if (bShown()) iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
}

void MSiegeWindow::vRedrawPiecePanel() {
  if (gSiege.bPlayerNotInvolved() || !bShown()) return;
  // The panel's text is transparent, so the background and the elements behind it have to be
  // painted again to remove the old text. All layers are therefore switched on before the
  // rectangle is redrawn.
  vAllLayers();
  iRedrawRect(this, rcSiegePiecePanel());
}

void MSiegeWindow::vRedrawTopPanel() {
  if (gSiege.bPlayerNotInvolved() || !bShown()) return;
  vAllLayers();
  iRedrawRect(this, rcSiegeTopPanel());
}

void MSiegeWindow::vDrawPost(const MSiegePostHandle& post, bool highlight) {
  if (post.bIsNone()) return;
  // The owner is looked up in the order keep, zone, wall, and the first match does the drawing. A
  // post that belongs to none of them is neither highlighted nor redrawn.
  if (!gSiege.pKeepOfPost(post).bIsNone()) {
    vDrawKeepMark(highlight);
    return;
  }
  const MSiegeZoneHandle zone = gSiege.pZoneOfPost(post);
  if (!zone.bIsNone()) {
    vDrawZoneMark(zone, highlight);
    return;
  }
  const MSiegeWallHandle wall = gSiege.pWallOfPost(post);
  if (!wall.bIsNone()) vDrawWallMark(wall, highlight);
}

// --- Panels -------------------------------------------------------------------------------------------

void MSiegeWindow::vDrawTopPanel() {
  const MCastleHandle castle = gSiege.pCastle();
  vShadowText(604, 16, "%10s", castle->sDisplayName());
  // Turns left count down from 15: on turn 3 the panel shows 12.
  vShadowText(692, 16, SJ("残%2dﾀｰﾝ"), kTurns - gSiege.iTurn());
  vShadowText(616, 40, "%8s %5d", gSiege.pAttackerHouse()->sName(), gSiege.iAttackerSoldiers());
  vShadowText(616, 64, "%8s %5d", castle->pOwner()->sName(), gSiege.iGarrisonCount());
}

void MSiegeWindow::vDrawPiecePanel() {
  const char* const dashes = SJ("－－－－－－隊");
  const auto troop = [](bool guns) { return guns ? SJ("鉄砲") : SJ("足軽"); };
  char aptitude[16] = {};
  // The hovered piece takes precedence over a post, and a post over a gate. Each branch returns,
  // so texts that share the same coordinates are never printed over each other.
  if (!hoveredPiece.bIsNone()) {
    const MSiegePieceHandle piece = hoveredPiece;
    const MCommanderHandle c = piece->pCommander();
    const bool guns = piece->bHasGuns();
    if (c.bIsNone()) {
      vShadowText(448, 12, "%s", dashes);
    } else {
      vShadowText(448, 12, SJ("%12s隊"), c->sFullName());
    }
    vShadowText(448, 36, SJ("%s隊"), troop(guns));
    // The aptitude shown follows the arms carried: the gun column for a piece with guns, the foot
    // column otherwise. Without a commander a dash stands in its place.
    vShadowText(500, 36, "%s",
                c.bIsNone() ? SJ("－") : c->sPropertyText(guns ? kGunAptitude : kFootAptitude, aptitude, 3));
    vShadowText(520, 36, SJ("%4d人"), piece->iSoldiers());
    if (c.bIsNone()) {
      vShadowText(448, 56, "%s", SJ("戦闘 ---"));
    } else {
      vShadowText(448, 56, SJ("戦闘 %3d"), c->iCombat());
    }
    vShadowText(448, 76, "%s", piece->pMapUnit()->bHasCannon() ? SJ("大砲 有") : SJ("大砲 無"));
    // x moves on only when a badge is drawn, so the badges close up to the left. A ninja with the
    // tunnel skill who cannot negotiate gets them at 520 and 536.
    int32_t x = 520;
    const auto badge = [&x](int32_t n) {
      gWinFramePack.vDrawEntry(n, x, 56, RASTER_TRANSPARENT, kInk, kPaper);
      x += kBadgeStep;
    };
    if (piece->bCanNegotiate()) badge(kNegotiatorBadge);
    if (c->bIsNinja()) badge(kNinjaBadge);
    if (c->bHasTunnelSkill()) badge(kTunnelBadge);
    return;
  }
  if (!hoveredPost.bIsNone()) {
    const MSiegePostHandle post = hoveredPost;
    const MCommanderHandle c = post->pCommander();
    const int32_t soldiers = post->iSoldiers();
    if (c.bIsNone()) {
      vShadowText(448, 12, "%s", dashes);
    } else {
      vShadowText(448, 12, SJ("%12s隊"), c->sFullName());
    }
    if (soldiers > 0) {
      vShadowText(448, 36, SJ("%s隊"), troop(post->bHasGuns()));
    } else {
      vShadowText(448, 36, "%s", SJ("－－隊"));
    }
    // A commander whose post has no soldiers is still named, but his aptitude is dashed out, since
    // without men there is no troop type for it to apply to.
    const bool noLetter = c.bIsNone() || soldiers <= 0;
    vShadowText(500, 36, "%s",
                noLetter ? SJ("－") : c->sPropertyText(post->bHasGuns() ? kGunAptitude : kFootAptitude, aptitude, 3));
    vShadowText(520, 36, SJ("%4d人"), soldiers);
    if (c.bIsNone()) {
      vShadowText(448, 56, "%s", SJ("戦闘 ---"));
    } else {
      vShadowText(448, 56, SJ("戦闘 %3d"), c->iCombat());
    }
    // A daimyo has no loyalty figure to show, so he gets the same dashes as a post without a
    // commander.
    if (c.bIsNone() || c->bIsDaimyo()) {
      vShadowText(448, 76, "%s", SJ("忠誠 ---"));
    } else {
      vShadowText(448, 76, SJ("忠誠 %3d"), c->iLoyalty());
    }
    // Hovering over the keep stores both the keep and its post, so this branch adds the keep's
    // defence to the garrison's figures. For other posts hoveredKeep is none and the space stays
    // empty.
    if (!hoveredKeep.bIsNone()) {
      vShadowText(520, 56, "%s", SJ("防御度"));
      vShadowText(544, 76, "%3d", hoveredKeep->iDefence());
    }
    return;
  }
  if (!hoveredGate.bIsNone()) {
    vShadowText(520, 56, "%s", SJ("防御度"));
    vShadowText(544, 76, "%3d", hoveredGate->iDefence());
  }
}

void MSiegeWindow::vDrawSmallPanel() {
  const MCastleHandle castle = gSiege.pCastle();
  const char* name = castle->sDisplayName();
  // Centres the name in 30 columns of 8 pixels. A name of 6 bytes is 48 pixels wide, and (30 - 6)
  // * 4 starts it at 96, leaving 96 pixels on each side.
  vPlainText((30 - iLength(name)) * 4, 8, "%s", name);
  vPlainText(72, 28, SJ("残り%2dターン"), kTurns - gSiege.iTurn());
  vPlainText(16, 48, "%s", SJ("守備側    本丸の    攻撃側"));
  vPlainText(96, 68, "%s", SJ("防御度"));
  const char* defender = castle->pOwner()->sName();
  // Centres the house name in an 8-column field that starts at x 8: 4 bytes give 32 / 2 + 8 = 24.
  // The attacker's field works alike from x 168, where the same length starts at 184.
  vPlainText(((8 - iLength(defender)) * 8) / 2 + 8, 68, "%s", defender);
  const char* attacker = gSiege.pAttackerHouse()->sName();
  vPlainText(((8 - iLength(attacker)) * 8) / 2 + 168, 68, "%s", attacker);
  // The field widths place the three numbers under their headings. With 8-pixel columns from x 24
  // they end at 64, 144 and 224.
  vPlainText(24, 88, "%5d%10d%10d", gSiege.iGarrisonCount(), gSiege.pKeep()->iDefence(), gSiege.iAttackerSoldiers());
}

// --- The idle step ---------------------------------------------------------------------------------------

void MSiegeWindow::vAnimate() {
  const int32_t now = iTickCount();
  // Exactly 14 ticks is still too early: after a step at tick 100 the next comes at 115 at the
  // soonest.
  if (iTicksSince(now, animationTick) <= kAnimationTicks) return;
  animationFrame = (animationFrame + 1) % kFrames;
  vRedrawAll();
  // Stores the time read before the redraw, so time spent painting counts towards the next
  // interval.
  animationTick = now;
}

MSiegePieceHandle MSiegeWindow::pPieceUnderPointer() {
  // While tracking is paused the last hovered piece is returned unchanged. This also stops the
  // step from running again from within its own drawing.
  if (hoverTracking == 0 || gSiege.bPlayerNotInvolved()) return hoveredPiece;
  MHeldScreenUpdates hold;
  {
    MTrackingPause paused(hoverTracking);
    MDrawingStateScope drawing;
    vSetDrawingOrigin();
    const MPoint p = gMouse.pPosition();
    // Runs before the lookup, so the markers keep moving even when the pointer rests on the same
    // element.
    vAnimate();

    MSiegeKeepHandle keep;
    MSiegePostHandle post;
    MSiegeGateHandle gate;
    MSiegePieceHandle piece;
    const MSiegeKeepHandle keepAt = gSiege.pKeepAt(p);
    // The first match wins: the keep, then a manned post, an unbroken gate, and last a target with
    // soldiers. The keep counts even when it is empty, while an empty post or a broken gate lets
    // the search go on to what else is there.
    if (!keepAt.bIsNone()) {
      keep = keepAt;
      post = keepAt->pPost();
    } else if (const MSiegePostHandle manned = pPostAtPoint(p); !manned.bIsNone() && manned->iSoldiers() > 0) {
      post = manned;
    } else if (const MSiegeGateHandle standing = gSiege.pGateAt(p); !standing.bIsNone() && !standing->bIsBroken()) {
      gate = standing;
    } else if (const MSiegePieceHandle target = pTargetAtPoint(p); !target.bIsNone() && target->iSoldiers() > 0) {
      piece = target;
    }
    // All four handles are compared, so moving within one element repaints nothing. Over empty
    // ground they are all none, which differs from the last element and clears the panel once.
    const bool changed = keep != hoveredKeep || post != hoveredPost || gate != hoveredGate || piece != hoveredPiece;
    if (changed) {
      hoveredKeep = keep;
      hoveredPost = post;
      hoveredGate = gate;
      hoveredPiece = piece;
      vRedrawPiecePanel();
      vAllLayers();
    }
  }
  // Set after the inner block, whose pause has already restored the old nonzero value, so tracking
  // leaves here as exactly 1.
  hoverTracking = 1;
  return hoveredPiece;
}
