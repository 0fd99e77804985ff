// The pictures of the siege elements: wall sections, gates and the troop figures of
// posts and pieces with their badges, each drawn with its top-left corner at the
// element's place, transparent over the map, with screen updates held meanwhile.
#include "battle/siege/siege_elements.h"
#include "ui/grpmgr.h"

namespace {

constexpr int32_t kTransparent = 4;
constexpr int32_t kInk = 23;
constexpr int32_t kPaper = 16;
constexpr int32_t kBadgeOffset = 23;

// Badges beside a figure.
constexpr int32_t kHeldBadge = 2498;
constexpr int32_t kSpentBadge = 2499;  // a post's counter adds to it; a piece that acted
constexpr int32_t kReadyBadge = 2500;

// Troop figures: runs of six for guns / no guns, size steps of two, highlighted odd.
constexpr int32_t kPostGuns[2] = {2520, 2568};
constexpr int32_t kPostFoot[2] = {2526, 2574};
constexpr int32_t kPostSizeStep[2] = {170, 340};
constexpr int32_t kCommanderStep = 12;
constexpr int32_t kPieceGuns[2] = {2544, 2508};
constexpr int32_t kPieceFoot[2] = {2550, 2514};
constexpr int32_t kPieceSizeStep = 340;
constexpr int32_t kLeaderStep = 12;
constexpr int32_t kCannonHit = 2497;

void vDrawHeld(int32_t picture, int32_t x, int32_t y) {
  gGrpMgr.iHoldScreen(1);
  gGrpMgr.iDrawPicture(picture, x, y, kTransparent, kInk, kPaper);
  gGrpMgr.iHoldScreen(0);
}

}  // namespace

void MSiegeWall::vDraw() const { vDrawHeld(iPicture(), position.x, position.y); }

void MSiegeGate::vDraw() const { vDrawHeld(iPicture(), position.x, position.y); }

int32_t MSiegePost::iPicture(int32_t variant) const {
  const int32_t v = variant == 0 ? 0 : 1;
  int32_t step = soldiers / kPostSizeStep[v];
  if (step > 2) step = 2;
  int32_t picture = (bHasGuns() ? kPostGuns[v] : kPostFoot[v]) + step * 2;
  if (bIsHighlighted()) picture += 1;
  if (!commander.bIsNone()) picture += kCommanderStep;
  return picture;
}

void MSiegePost::vDraw(int32_t x, int32_t y, int32_t variant) const {
  if (x == -1) return;
  vDrawHeld(iPicture(variant), x, y);
  int32_t badge = 0;
  if (bIsHeld()) {
    badge = kHeldBadge;
  } else if (bIsSpent()) {
    badge = kSpentBadge;
  } else if (actionsLeft > 0) {
    badge = kSpentBadge + actionsLeft;
  }
  if (badge != 0) vDrawHeld(badge, x + kBadgeOffset, y + kBadgeOffset);
}

int32_t MSiegePiece::iPicture(int32_t variant) const {
  if (bIsCannonHit()) return kCannonHit;
  const int32_t v = variant == 0 ? 0 : 1;
  int32_t picture = (bHasGuns() ? kPieceGuns[v] : kPieceFoot[v]) + (soldiers / kPieceSizeStep) * 2;
  if (v == 0 && bIsLeader()) picture += kLeaderStep;
  if (bIsSelected()) picture += 1;
  return picture;
}

void MSiegePiece::vDraw(int32_t variant) const {
  if (position.x == -1) return;
  vDrawHeld(iPicture(variant), position.x, position.y);
  const int32_t badge = bIsHeld() ? kHeldBadge : bHasActed() ? kSpentBadge : kReadyBadge;
  vDrawHeld(badge, position.x + kBadgeOffset, position.y + kBadgeOffset);
}
