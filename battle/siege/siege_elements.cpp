/*
 * Holds the siege element tables with their none records, and the code that changes, links and
 * hit-tests the elements. Setters leave the none record alone, and most answer the value now in
 * force, so a caller sees at once what clamping or a refused change left. Counts and defence
 * values that are set or added pass through one clamp against the element's own maximum, so that
 * maximum has to be in place first. Zones tie the rest together through handles to a post, a gate
 * and a chain of walls, while placing a piece, checking a full action counter and rating a strike
 * on the keep ask gSiege.
 */
#include "battle/siege/siege_elements.h"

#include "battle/siege/siege.h"
#include "battle/siege/siege_lists.h"
#include "people/commander.h"
#include "world/saturating.h"

// bIsNone compares addresses, not contents, so a table entry whose fields are all zero is still a
// real element and accepts changes.
MSiegeKeep gNoneSiegeKeep;
MSiegeZone gNoneSiegeZone;
MSiegeWall gNoneSiegeWall;
MSiegeGate gNoneSiegeGate;
MSiegePost gNoneSiegePost;
MSiegePiece gNoneSiegePiece;
MSiegeSpot gNoneSiegeSpot;

MSiegeKeep gSiegeKeeps[kSiegeKeepCount];
MSiegeZone gSiegeZones[kSiegeZoneCount];
MSiegeWall gSiegeWalls[kSiegeWallCount];
MSiegeGate gSiegeGates[kSiegeGateCount];
MSiegePost gSiegePosts[kSiegePostCount];
MSiegePiece gSiegePieces[kSiegePieceCount];
MSiegeSpot gSiegeSpots[kSiegeSpotCount];

namespace {

// Soldiers, wounded and defence stay within 0..maximum; a maximum of 0 or below
// (a post the map gives a negative maximum) holds nothing.
int32_t iWithin(int64_t value, int32_t maximum) {
  // The maximum is tested before the comparison below; otherwise a value of 50 against a maximum
  // of -10 would answer -10.
  if (value <= 0 || maximum <= 0) return 0;
  // The cast cannot lose anything, because a value that gets here is above 0 and no larger than a
  // 32-bit maximum.
  return value > maximum ? maximum : static_cast<int32_t>(value);
}

// The aptitude a post or piece fights with: guns when it carries them, else foot.
int32_t iFightingAptitude(const MCommanderHandle& commander, bool guns) {
  return guns ? commander->iGunAptitude() : commander->iFootAptitude();
}

}  // namespace

bool bSiegePointInBox(const MPoint& at, int32_t w, int32_t h, const MPoint& p) {
  // The left and top edges belong to the box, the right and bottom edges do not. A 40 x 40 box at
  // (100, 50) holds x 100 to 139 and y 50 to 89, so boxes set side by side never share a pixel.
  return p.x >= at.x && p.x < at.x + w && p.y >= at.y && p.y < at.y + h;
}

// --- Keep ----------------------------------------------------------------------------------------

int32_t MSiegeKeep::iSetDefence(int32_t value) {
  if (!bIsNone()) defence = iWithin(value, defenceMax);
  return defence;
}

int32_t MSiegeKeep::iLowerDefence(int32_t amount) {
  if (!bIsNone()) defence = iSatSub(defence, amount);
  return defence;
}

MPoint MSiegeKeep::pSetPosition(const MPoint& p) {
  if (!bIsNone()) position = p;
  return position;
}

MSiegePostHandle MSiegeKeep::pSetPost(const MSiegePostHandle& p) {
  if (!bIsNone()) post = p;
  return post;
}

bool MSiegeKeep::bContains(const MPoint& p) const {
  return !bIsNone() && bSiegePointInBox(position, kSiegeHitSize, kSiegeHitSize, p);
}

// --- Wall chains ---------------------------------------------------------------------------------

MSiegeWallHandle MSiegeWallChainLinks::pNext(const MSiegeWallHandle& wall) { return wall->pNext(); }

void MSiegeWallChainLinks::vSetNext(const MSiegeWallHandle& wall, const MSiegeWallHandle& next) {
  wall->pSetNext(next);
}

MSiegeWallHandle MSiegeWallChain::pAppend(MSiegeWallHandle wall) {
  if (wall.bIsNone()) return MSiegeWallHandle();
  vUnlinkBeforeInsert(wall);
  // The qualified call is needed because this method hides the base one of the same name.
  // Unlinking comes first so that a section already in the chain is not linked in twice.
  return MRecordChain::pAppend(wall);
}

int32_t MSiegeWallChain::iCopyToList(MSiegeWallList& list) const {
  return MRecordChain::iCopyToList<MSiegeWallList>(list);
}

// --- Wall sections -------------------------------------------------------------------------------

int32_t MSiegeWall::iSetMinScale(int32_t scale) {
  if (!bIsNone()) minScale = scale < 0 ? 0 : scale;
  return minScale;
}

MPoint MSiegeWall::pSetPosition(const MPoint& p) {
  if (!bIsNone()) position = p;
  return position;
}

int32_t MSiegeWall::iSetPictureOffset(int32_t offset) {
  if (!bIsNone()) pictureOffset = offset;
  return pictureOffset;
}

MSiegePostHandle MSiegeWall::pSetPost(const MSiegePostHandle& p) {
  if (!bIsNone()) post = p;
  return post;
}

MSiegeWallHandle MSiegeWall::pSetNext(const MSiegeWallHandle& wall) {
  if (!bIsNone()) next = wall;
  return next;
}

int32_t MSiegeWall::iPostStrength(int32_t key) const {
  const int32_t soldiers = post->iSoldiers();
  if (key == 0) return soldiers;
  if (key != 1) return 0;
  const MCommanderHandle commander = post->pCommander();
  // Without a commander the soldiers count once, as if the aptitude were 1. With one, 300 soldiers
  // carrying guns under a gun aptitude of 4 give 1200.
  if (commander.bIsNone()) return soldiers;
  return soldiers * iFightingAptitude(commander, post->bHasGuns());
}

bool MSiegeWall::bContains(const MPoint& p) const {
  return !bIsNone() && bSiegePointInBox(position, kSiegeHitSize, kSiegeHitSize, p);
}

// --- Zones ---------------------------------------------------------------------------------------

int32_t MSiegeZone::iSetCellCount(int32_t n) {
  // Lowering the count erases no positions: pCell still answers the cells beyond it, but iCellAt
  // and bPlaceOnFreeCell no longer look at them.
  if (!bIsNone()) cellCount = n < 0 ? 0 : n > kSiegeCornerCells ? kSiegeCornerCells : n;
  return cellCount;
}

MPoint MSiegeZone::pCell(int32_t i) const {
  if (i < 0 || i >= kSiegeCornerCells) return pNoPosition();
  return cells[i];
}

MPoint MSiegeZone::pSetCell(int32_t i, const MPoint& p) {
  // A refused change answers (-1, -1) here, not the stored point as in the other point setters.
  if (bIsNone() || i < 0 || i >= kSiegeCornerCells) return pNoPosition();
  return cells[i] = p;
}

int32_t MSiegeZone::iCellAt(const MPoint& p) const {
  if (bIsNone()) return 0xFFFF;
  for (int32_t i = 0; i < cellCount; ++i) {
    if (bSiegePointInBox(cells[i], kSiegeHitSize, kSiegeHitSize, p)) return i;
  }
  // The miss value is 65535, not -1, so a caller must compare with it before using the answer as a
  // cell index.
  return 0xFFFF;
}

MSiegePostHandle MSiegeZone::pSetPost(const MSiegePostHandle& p) {
  if (!bIsNone()) post = p;
  return post;
}

MPoint MSiegeZone::pSetPoint(const MPoint& p) {
  if (!bIsNone()) postPoint = p;
  return postPoint;
}

MSiegeGateHandle MSiegeZone::pSetGate(const MSiegeGateHandle& g) {
  if (!bIsNone()) gate = g;
  return gate;
}

MSiegeWallChain& MSiegeZone::pWallChain() {
  if (bIsNone()) {
    // Whatever a caller did to it last time is undone before it is handed out.
    static MSiegeWallChain empty;
    // The empty chain is one static object shared by all callers, so a section appended to it is
    // dropped from its head at the next request.
    empty.vReset();
    return empty;
  }
  return wallChain;
}

// The cast selects the non-const overload, so this does not call itself, and both forms share the
// none zone handling.
const MSiegeWallChain& MSiegeZone::pWallChain() const { return const_cast<MSiegeZone*>(this)->pWallChain(); }

MPoint MSiegeZone::pSetEntryMark(const MPoint& p) {
  if (!bIsNone()) entryMark = p;
  return entryMark;
}

bool MSiegeZone::bCellMarked(int32_t i) const {
  // Cell 0 uses bit 0x02 and cell 3 bit 0x10, together the 0x1E of ZONE_CELL_MARKS. The range
  // check matters because an index of 4 would give 0x20, which is ZONE_MARK.
  return i >= 0 && i < kSiegeCornerCells && bFlag(static_cast<uint8_t>(2 << i));
}

void MSiegeZone::vMarkCell(int32_t i) {
  if (i >= 0 && i < kSiegeCornerCells) iSetFlag(static_cast<uint8_t>(2 << i));
}

bool MSiegeZone::bPlaceOnFreeCell(const MSiegePieceHandle& piece) const {
  if (bIsNone() || piece.bIsNone()) return false;
  for (int32_t i = 0; i < cellCount; ++i) {
    // Cells are tried in index order and only up to cellCount, so lower cells fill first. When
    // none is free the piece keeps its old position.
    if (gSiege.pPieceAt(cells[i].x, cells[i].y).bIsNone()) {
      piece->vSetPosition(cells[i]);
      return true;
    }
  }
  return false;
}

bool MSiegeZone::bContains(const MPoint& p) const {
  return !bIsNone() && bSiegePointInBox(postPoint, kSiegeHitSize, kSiegeHitSize, p);
}

// --- Gates ---------------------------------------------------------------------------------------

int32_t MSiegeGate::iSetDefence(int32_t value) {
  if (!bIsNone()) defence = iWithin(value, defenceMax);
  return defence;
}

int32_t MSiegeGate::iLowerDefence(int32_t amount) {
  if (!bIsNone()) defence = iSatSub(defence, amount);
  return defence;
}

int32_t MSiegeGate::iBreak() {
  // Done before the broken test, so that a gate already broken loses its ongoing damage too.
  vClearOngoingDamage();
  if (bIsBroken()) return 1;
  iSetFlag(GATE_BROKEN);
  iSetDefence(0);
  return 0;
}

MPoint MSiegeGate::pSetPosition(const MPoint& p) {
  if (!bIsNone()) position = p;
  return position;
}

int32_t MSiegeGate::iSetPictureOffset(int32_t offset) {
  if (!bIsNone()) pictureOffset = offset;
  return pictureOffset;
}

bool MSiegeGate::bContains(const MPoint& p) const {
  return !bIsNone() && bSiegePointInBox(position, kSiegeHitSize, kSiegeGateHitHeight, p);
}

// --- Posts ---------------------------------------------------------------------------------------

int32_t MSiegePost::iSetSoldiers(int32_t value) {
  // With a maximum still at 0 any number becomes 0, so iSetMaxSoldiers has to come before this
  // when a post is filled.
  if (!bIsNone()) soldiers = iWithin(value, maxSoldiers);
  return soldiers;
}

int32_t MSiegePost::iAddSoldiers(int32_t amount) {
  // The sum is taken in 64 bits so it cannot overflow before the clamp. With a maximum of 1000,
  // 900 plus 200 gives 1000, and 100 plus -300 gives 0.
  if (!bIsNone()) soldiers = iWithin(static_cast<int64_t>(soldiers) + amount, maxSoldiers);
  return soldiers;
}

int32_t MSiegePost::iLoseSoldiers(int32_t amount) {
  // Reaching 0 this way leaves the commander, flags and action counter as they are; vEmpty is what
  // clears them.
  if (!bIsNone()) soldiers = iSatSub(soldiers, amount);
  return soldiers;
}

int32_t MSiegePost::iSetMaxSoldiers(int32_t value) {
  if (!bIsNone()) maxSoldiers = value;
  return maxSoldiers;
}

void MSiegePost::vSetCommander(const MCommanderHandle& c) {
  if (!bIsNone()) commander = c;
}

int32_t MSiegePost::iSetDeployRank(int32_t rank) {
  if (!bIsNone()) deployRank = rank < 0 ? 0 : rank;
  return deployRank;
}

int32_t MSiegePost::iSetActionsLeft(int32_t n) {
  // Raising the counter does not clear the spent mark. That takes vClearSpent, and until then
  // vDraw goes on showing the spent badge.
  if (!bIsNone()) actionsLeft = n < 0 ? 0 : n > actionCap ? actionCap : n;
  return actionsLeft;
}

int32_t MSiegePost::iSpendAction() {
  if (bIsNone()) return 0;
  if (actionsLeft > 0) --actionsLeft;
  // From 2 actions the first call leaves 1 and answers 0, the second leaves 0, marks the post
  // spent and answers 1. Further calls stay at 0 and 1.
  if (actionsLeft == 0) vSetSpent();
  return bIsSpent() ? 1 : 0;
}

bool MSiegePost::bActionsFull() const {
  // The comparison is with the aptitude gSiege works out, not with actionCap. The const_cast only
  // serves to build the handle.
  return actionsLeft == gSiege.iPostAptitude(MSiegePostHandle(const_cast<MSiegePost&>(*this)));
}

void MSiegePost::vEmpty(bool taken) {
  if (bIsNone()) return;
  soldiers = 0;
  actionsLeft = 0;
  // The flags are wiped before POST_TAKEN is set below; the other order would lose that mark. The
  // maximum, deployment rank and action cap stay, so the post keeps what the map gave it.
  flags = 0;
  commander = MCommanderHandle();
  if (taken) iSetFlag(POST_TAKEN);
}

int32_t MSiegePost::iSortValue(int32_t key) const { return key == 0 || key == 1 ? soldiers : 0; }

// --- Pieces --------------------------------------------------------------------------------------

int32_t MSiegePiece::iSetSoldiers(int32_t value) {
  if (!bIsNone()) soldiers = iWithin(value, maxSoldiers);
  return soldiers;
}

int32_t MSiegePiece::iAddSoldiers(int32_t amount) {
  if (!bIsNone()) soldiers = iWithin(static_cast<int64_t>(soldiers) + amount, maxSoldiers);
  return soldiers;
}

int32_t MSiegePiece::iLoseSoldiers(int32_t amount) {
  if (!bIsNone()) soldiers = iSatSub(soldiers, amount);
  return soldiers;
}

int32_t MSiegePiece::iSetMaxSoldiers(int32_t value) {
  if (!bIsNone()) maxSoldiers = value;
  return maxSoldiers;
}

int32_t MSiegePiece::iSetWounded(int32_t value) {
  if (!bIsNone()) wounded = iWithin(value, maxWounded);
  return wounded;
}

int32_t MSiegePiece::iAddWounded(int32_t amount) {
  if (!bIsNone()) wounded = iWithin(static_cast<int64_t>(wounded) + amount, maxWounded);
  return wounded;
}

int32_t MSiegePiece::iLoseWounded(int32_t amount) {
  if (!bIsNone()) wounded = iSatSub(wounded, amount);
  return wounded;
}

int32_t MSiegePiece::iSetMaxWounded(int32_t value) {
  if (!bIsNone()) maxWounded = value;
  return maxWounded;
}

MUnitHandle MSiegePiece::pSetMapUnit(const MUnitHandle& unit) {
  if (!bIsNone()) mapUnit = unit;
  return mapUnit;
}

int32_t MSiegePiece::iSetSection(int32_t i) {
  if (!bIsNone()) section = i < 0 ? 0 : i;
  return section;
}

void MSiegePiece::vSetPosition(const MPoint& p) {
  if (!bIsNone()) position = p;
}

MCommanderHandle MSiegePiece::pSetCommander(const MCommanderHandle& c) {
  if (!bIsNone()) commander = c;
  return commander;
}

MCastleHandle MSiegePiece::pSetCastle(const MCastleHandle& c) {
  if (!bIsNone()) castle = c;
  return castle;
}

void MSiegePiece::vSetSubverter() {
  // The subverter mark has its own byte because the eight bits of flags are all in use. iSetFlag,
  // iClearFlag and iSetFlags therefore do not reach it.
  if (!bIsNone()) secondFlags = static_cast<uint8_t>(secondFlags | PIECE_SUBVERTER);
}

void MSiegePiece::vClearSubverter() {
  if (!bIsNone()) secondFlags = static_cast<uint8_t>(secondFlags & ~PIECE_SUBVERTER);
}

int32_t MSiegePiece::iSortValue(int32_t key) const {
  const int32_t leader = bIsLeader() ? 1000 : 0;
  switch (key) {
    case 0:
      return soldiers;
    case 1:
      // A leader's piece of 600 soldiers without a map unit rates 600 + 1000 + 1000 = 2600.
      return soldiers + leader + (mapUnit.bIsNone() ? 1000 : 0);
    case 2:
      return soldiers + (commander->bIsNinja() ? 400 : 0) + leader;
    case 3:
      // The skill outweighs leadership: 500 soldiers with it rate 2500, the same number under a
      // leader without it 1500.
      return soldiers + (commander->bHasTunnelSkill() ? 2000 : 0) + leader;
    case 4:
      return gSiege.iPieceStrike(gSiege.pKeep(), MSiegePieceHandle(const_cast<MSiegePiece&>(*this)));
    default:
      return 0;
  }
}

bool MSiegePiece::bContains(const MPoint& p) const {
  return !bIsNone() && bSiegePointInBox(position, kSiegeHitSize, kSiegeHitSize, p);
}

void MSiegePiece::vReset() {
  if (bIsNone()) return;
  // The maxima go to 1000 rather than 0, so that iSetSoldiers and iSetWounded can fill the freed
  // piece straight away. Its number and table size are kept, since it remains the same table
  // entry.
  maxSoldiers = kResetMaximum;
  soldiers = 0;
  maxWounded = kResetMaximum;
  wounded = 0;
  flags = 0;
  secondFlags = 0;
  mapUnit = MUnitHandle();
  section = 0;
  // An x of -1 is what vDraw tests to skip a piece, so a freed one is no longer drawn.
  position = pNoPosition();
  commander = MCommanderHandle();
  castle = MCastleHandle();
}

// --- Spots ---------------------------------------------------------------------------------------

MPoint MSiegeSpot::pSetPosition(const MPoint& p) {
  if (!bIsNone()) position = p;
  return position;
}

bool MSiegeSpot::bContains(const MPoint& p) const {
  return !bIsNone() && bSiegePointInBox(position, kSiegeHitSize, kSiegeHitSize, p);
}
