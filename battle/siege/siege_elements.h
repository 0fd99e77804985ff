// The siege map's elements: the keep, the zones (numbered from the inside out, zone
// 1 next to the keep), the wall sections, the gates, the defence posts, the
// attacking pieces and the spots on the open ground. Each kind is a fixed table
// that lives for the whole run and is filled anew by every map load; its none
// record answers 0, the point (0, 0) and none links, and ignores every change, so a
// caller that forgot to test for it changes nothing.
//
// Points are pixels of the siege map picture; (-1, -1) is no position. Every element
// is hit through a 40 x 40 rectangle at its position (a gate's is 40 x 60).
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/chains.h"
#include "world/handles.h"

constexpr int32_t kSiegeKeepCount = 1;
constexpr int32_t kSiegeZoneCount = 7;
constexpr int32_t kSiegeWallCount = 14;
constexpr int32_t kSiegeGateCount = 7;
constexpr int32_t kSiegePostCount = 22;
constexpr int32_t kSiegePieceCount = 25;
constexpr int32_t kSiegeSpotCount = 25;
constexpr int32_t kSiegeCornerCells = 4;

// The hit rectangle of an element at `at`: w x h pixels from its top-left corner.
constexpr int32_t kSiegeHitSize = 40;
constexpr int32_t kSiegeGateHitHeight = 60;
bool bSiegePointInBox(const MPoint& at, int32_t w, int32_t h, const MPoint& p);
inline bool bSamePoint(const MPoint& a, const MPoint& b) { return a.x == b.x && a.y == b.y; }
// (-1, -1): not on the map.
inline MPoint pNoPosition() { return MPoint(-1, -1); }

// What every element record begins with: its number within its table (limited to
// the table size), the table size and a flag byte with a test, a set (answering 1)
// and a clear (answering 0) for each bit.
template <class T>
class MSiegeRecord {
 public:
  bool bIsNone() const { return static_cast<const T*>(this) == pNoneRecord<T>(); }

  int32_t iNumber() const { return number; }
  int32_t iSetNumber(int32_t n) {
    if (bIsNone()) return 0;
    number = n < 0 ? 0 : n > tableSize ? tableSize : n;
    return number;
  }
  int32_t iTableSize() const { return tableSize; }
  void vSetTableSize(int32_t n) {
    if (!bIsNone()) tableSize = n < 0 ? 0 : n;
  }

  uint8_t iFlags() const { return flags; }
  uint8_t iSetFlags(uint8_t value) {
    if (!bIsNone()) flags = value;
    return flags;
  }
  bool bFlag(uint8_t bit) const { return (flags & bit) != 0; }
  int32_t iSetFlag(uint8_t bit) {
    if (!bIsNone()) flags = static_cast<uint8_t>(flags | bit);
    return 1;
  }
  int32_t iClearFlag(uint8_t bit) {
    if (!bIsNone()) flags = static_cast<uint8_t>(flags & ~bit);
    return 0;
  }

 protected:
  int32_t number = 0;
  int32_t tableSize = 0;
  uint8_t flags = 0;
};

// --- Keep --------------------------------------------------------------------------------------

enum ESiegeKeepFlag : uint8_t {
  KEEP_TARGET = 0x01,  // the acting piece or the cannon may attack it
  KEEP_MARK = 0x02,    // highlighted in the siege window
  KEEP_DAMAGE = 0x04,  // ongoing damage
};

class MSiegeKeep : public MSiegeRecord<MSiegeKeep> {
 public:
  int32_t iDefence() const { return defence; }
  int32_t iDefenceMax() const { return defenceMax; }
  int32_t iSetDefence(int32_t value);
  int32_t iLowerDefence(int32_t amount);

  MPoint pPosition() const { return position; }
  MPoint pSetPosition(const MPoint& p);
  MSiegePostHandle pPost() const { return post; }
  MSiegePostHandle pSetPost(const MSiegePostHandle& p);

  bool bHasOngoingDamage() const { return bFlag(KEEP_DAMAGE); }
  void vSetOngoingDamage() { iSetFlag(KEEP_DAMAGE); }
  void vClearOngoingDamage() { iClearFlag(KEEP_DAMAGE); }
  bool bIsTarget() const { return bFlag(KEEP_TARGET); }
  void vSetTarget() { iSetFlag(KEEP_TARGET); }
  void vClearTarget() { iClearFlag(KEEP_TARGET); }
  bool bIsMarked() const { return bFlag(KEEP_MARK); }
  void vSetMarked() { iSetFlag(KEEP_MARK); }
  void vClearMarked() { iClearFlag(KEEP_MARK); }

  bool bContains(const MPoint& p) const;
  // The 6-byte file record: post number, x, y.
  void vLoadRecord(const uint8_t* record);

 private:
  int32_t defence = 0;
  int32_t defenceMax = 0;
  MPoint position;
  MSiegePostHandle post;
};

// --- Wall sections and their chains -------------------------------------------------------------

struct MSiegeWallChainLinks {
  static constexpr int32_t kLimit = kSiegeWallCount;
  static constexpr const char* kName = "a zone's chain of wall sections loops";
  static MSiegeWallHandle pNext(const MSiegeWallHandle& wall);
  static void vSetNext(const MSiegeWallHandle& wall, const MSiegeWallHandle& next);
};

class MSiegeWallList;

// The wall sections of one zone; each section keeps the link to the next. Every
// walk stops after as many steps as the table has sections.
class MSiegeWallChain : public MRecordChain<MSiegeWall, MSiegeWallChainLinks> {
 public:
  // Links the section behind the last one (an empty chain gets it as its head) and
  // ends its own link; a section already in the chain is moved to the end.
  MSiegeWallHandle pAppend(MSiegeWallHandle wall);
  int32_t iCopyToList(MSiegeWallList& list) const;
  void vReset() { head = MSiegeWallHandle(); }
};

enum ESiegeWallFlag : uint8_t {
  WALL_TARGET = 0x01,
  WALL_MARK = 0x02,
  WALL_DAMAGE = 0x04,
  WALL_ABSENT = 0x08,  // the castle is too small for this section
};

class MSiegeWall : public MSiegeRecord<MSiegeWall> {
 public:
  static constexpr int32_t kFirstPicture = 2600;

  int32_t iMinScale() const { return minScale; }
  int32_t iSetMinScale(int32_t scale);
  MPoint pPosition() const { return position; }
  MPoint pSetPosition(const MPoint& p);
  int32_t iPictureOffset() const { return pictureOffset; }
  int32_t iSetPictureOffset(int32_t offset);
  int32_t iPicture() const { return kFirstPicture + pictureOffset; }
  void vDraw() const;

  MSiegePostHandle pPost() const { return post; }
  MSiegePostHandle pSetPost(const MSiegePostHandle& p);
  MSiegeWallHandle pNext() const { return next; }
  MSiegeWallHandle pSetNext(const MSiegeWallHandle& wall);

  bool bIsAbsent() const { return bFlag(WALL_ABSENT); }
  void vSetAbsent() { iSetFlag(WALL_ABSENT); }
  bool bHasOngoingDamage() const { return bFlag(WALL_DAMAGE); }
  void vSetOngoingDamage() { iSetFlag(WALL_DAMAGE); }
  void vClearOngoingDamage() { iClearFlag(WALL_DAMAGE); }
  bool bIsTarget() const { return bFlag(WALL_TARGET); }
  void vSetTarget() { iSetFlag(WALL_TARGET); }
  void vClearTarget() { iClearFlag(WALL_TARGET); }
  bool bIsMarked() const { return bFlag(WALL_MARK); }
  void vSetMarked() { iSetFlag(WALL_MARK); }
  void vClearMarked() { iClearFlag(WALL_MARK); }

  // Key 0: the soldiers of the section's post; key 1: those soldiers times the post
  // commander's aptitude (guns for an armed post, else foot), the soldiers alone
  // without a commander; any other key 0.
  int32_t iPostStrength(int32_t key) const;

  bool bContains(const MPoint& p) const;
  // The 12-byte file record: minimum scale, x, y, picture offset, post number,
  // number of the next section.
  void vLoadRecord(const uint8_t* record);

 private:
  int32_t minScale = 0;
  MPoint position;
  int32_t pictureOffset = 0;
  MSiegePostHandle post;
  MSiegeWallHandle next;
};

// --- Zones --------------------------------------------------------------------------------------

enum ESiegeZoneFlag : uint8_t {
  ZONE_TARGET = 0x01,
  ZONE_CELL_MARKS = 0x1E,  // 2 << i: corner cell i is marked as a free destination
  ZONE_MARK = 0x20,
};

class MSiegeZone : public MSiegeRecord<MSiegeZone> {
 public:
  int32_t iCellCount() const { return cellCount; }
  // 0..4: a negative count is 0, one above 4 is 4.
  int32_t iSetCellCount(int32_t n);
  // Corner cell i (0..3); no position for any other index.
  MPoint pCell(int32_t i) const;
  MPoint pSetCell(int32_t i, const MPoint& p);
  // The first used corner cell whose rectangle holds the point; 0xFFFF when none
  // does, and for the none zone.
  int32_t iCellAt(const MPoint& p) const;

  MSiegePostHandle pPost() const { return post; }
  MSiegePostHandle pSetPost(const MSiegePostHandle& p);
  // Where the zone's post is shown and the zone is clicked.
  MPoint pPoint() const { return postPoint; }
  MPoint pSetPoint(const MPoint& p);
  int32_t iReserved() const { return reserved; }
  MSiegeGateHandle pGate() const { return gate; }
  MSiegeGateHandle pSetGate(const MSiegeGateHandle& g);
  // The none zone answers an empty chain of its own that nobody can change.
  MSiegeWallChain& pWallChain();
  const MSiegeWallChain& pWallChain() const;
  MPoint pEntryMark() const { return entryMark; }
  MPoint pSetEntryMark(const MPoint& p);

  bool bCellMarked(int32_t i) const;
  void vMarkCell(int32_t i);
  void vClearCellMarks() { iClearFlag(ZONE_CELL_MARKS); }
  bool bIsTarget() const { return bFlag(ZONE_TARGET); }
  void vSetTarget() { iSetFlag(ZONE_TARGET); }
  void vClearTarget() { iClearFlag(ZONE_TARGET); }
  bool bIsMarked() const { return bFlag(ZONE_MARK); }
  void vSetMarked() { iSetFlag(ZONE_MARK); }
  void vClearMarked() { iClearFlag(ZONE_MARK); }

  // Moves the piece to the first used corner cell on which no piece stands; false
  // when every one is taken.
  bool bPlaceOnFreeCell(const MSiegePieceHandle& piece) const;
  // The post point's rectangle holds the point.
  bool bContains(const MPoint& p) const;
  // The 34-byte file record: corner cell count, four corner cells, post number,
  // post point, reserved value, gate number, first wall section, entrance mark.
  void vLoadRecord(const uint8_t* record);

 private:
  int32_t cellCount = 0;
  MPoint cells[kSiegeCornerCells];
  MSiegePostHandle post;
  MPoint postPoint;
  int32_t reserved = 0;
  MSiegeGateHandle gate;
  MSiegeWallChain wallChain;
  MPoint entryMark;
};

// --- Gates --------------------------------------------------------------------------------------

enum ESiegeGateFlag : uint8_t {
  GATE_TARGET = 0x01,
  GATE_BROKEN = 0x02,
  GATE_DAMAGE = 0x04,
};

class MSiegeGate : public MSiegeRecord<MSiegeGate> {
 public:
  static constexpr int32_t kFirstPicture = 2592;
  static constexpr int32_t kBrokenStep = 4;

  int32_t iDefence() const { return defence; }
  int32_t iDefenceMax() const { return defenceMax; }
  int32_t iSetDefence(int32_t value);
  int32_t iLowerDefence(int32_t amount);

  bool bIsBroken() const { return bFlag(GATE_BROKEN); }
  void vClearBroken() { iClearFlag(GATE_BROKEN); }
  // Ends the ongoing damage; a standing gate is broken with defence 0. Answers 1
  // when it was broken already.
  int32_t iBreak();
  bool bHasOngoingDamage() const { return bFlag(GATE_DAMAGE); }
  void vSetOngoingDamage() { iSetFlag(GATE_DAMAGE); }
  void vClearOngoingDamage() { iClearFlag(GATE_DAMAGE); }
  bool bIsTarget() const { return bFlag(GATE_TARGET); }
  void vSetTarget() { iSetFlag(GATE_TARGET); }
  void vClearTarget() { iClearFlag(GATE_TARGET); }

  MPoint pPosition() const { return position; }
  MPoint pSetPosition(const MPoint& p);
  int32_t iPictureOffset() const { return pictureOffset; }
  int32_t iSetPictureOffset(int32_t offset);
  int32_t iPicture() const { return kFirstPicture + pictureOffset + (bIsBroken() ? kBrokenStep : 0); }
  void vDraw() const;

  bool bContains(const MPoint& p) const;
  // The 6-byte file record: x, y, picture offset.
  void vLoadRecord(const uint8_t* record);

 private:
  int32_t defence = 0;
  int32_t defenceMax = 0;
  MPoint position;
  int32_t pictureOffset = 0;
};

// --- Defence posts ------------------------------------------------------------------------------

enum ESiegePostFlag : uint8_t {
  POST_HIGHLIGHT = 0x01,  // being placed
  POST_TAKEN = 0x02,      // emptied by the attacker; no longer part of the garrison
  POST_GUNS = 0x04,
  POST_SPENT = 0x08,  // no actions left this turn
  POST_HELD = 0x10,   // out of action until a recovery roll frees it
};

class MSiegePost : public MSiegeRecord<MSiegePost> {
 public:
  static constexpr int32_t kActionCap = 6;

  int32_t iSoldiers() const { return soldiers; }
  int32_t iSetSoldiers(int32_t value);
  int32_t iAddSoldiers(int32_t amount);
  int32_t iLoseSoldiers(int32_t amount);
  // As the map gives it, also when negative (the post then holds nobody).
  int32_t iMaxSoldiers() const { return maxSoldiers; }
  int32_t iSetMaxSoldiers(int32_t value);

  MCommanderHandle pCommander() const { return commander; }
  void vSetCommander(const MCommanderHandle& c);
  int32_t iDeployRank() const { return deployRank; }
  int32_t iSetDeployRank(int32_t rank);

  bool bIsHighlighted() const { return bFlag(POST_HIGHLIGHT); }
  void vSetHighlight() { iSetFlag(POST_HIGHLIGHT); }
  void vClearHighlight() { iClearFlag(POST_HIGHLIGHT); }
  bool bIsUnusable() const { return bFlag(POST_TAKEN); }
  bool bHasGuns() const { return bFlag(POST_GUNS); }
  void vSetGuns() { iSetFlag(POST_GUNS); }
  void vClearGuns() { iClearFlag(POST_GUNS); }
  bool bIsSpent() const { return bFlag(POST_SPENT); }
  void vSetSpent() { iSetFlag(POST_SPENT); }
  void vClearSpent() { iClearFlag(POST_SPENT); }
  bool bIsHeld() const { return bFlag(POST_HELD); }
  void vSetHeld() { iSetFlag(POST_HELD); }
  void vClearHeld() { iClearFlag(POST_HELD); }

  int32_t iActionsLeft() const { return actionsLeft; }
  int32_t iActionCap() const { return actionCap; }
  int32_t iSetActionsLeft(int32_t n);
  // One action less (not below 0); at 0 the post is spent. Answers the spent mark.
  int32_t iSpendAction();
  // The counter stands at the post's aptitude.
  bool bActionsFull() const;
  // Nobody left: soldiers and counter 0, every flag cleared, no commander; marked
  // taken when the attacker emptied it.
  void vEmpty(bool taken);

  // The troop figure: variant 0 on the map, 1 the other form.
  int32_t iPicture(int32_t variant) const;
  // The figure and its badge at (x, y); nothing when x is -1.
  void vDraw(int32_t x, int32_t y, int32_t variant) const;
  // Keys 0 and 1: the soldiers; any other key 0.
  int32_t iSortValue(int32_t key) const;

  // The 4-byte file record: maximum soldiers, deployment rank.
  void vLoadRecord(const uint8_t* record);

 private:
  int32_t soldiers = 0;
  int32_t maxSoldiers = 0;
  MCommanderHandle commander;
  int32_t deployRank = 0;
  int32_t actionsLeft = 0;
  int32_t actionCap = 0;
};

// --- Attacking pieces ---------------------------------------------------------------------------

enum ESiegePieceFlag : uint8_t {
  PIECE_THREATENED = 0x01,  // a post being placed could strike it
  PIECE_SELECTED = 0x02,    // being moved
  PIECE_ACTED = 0x04,
  PIECE_GUNS = 0x08,
  PIECE_HELD = 0x10,        // out of action until a recovery roll frees it
  PIECE_LEADER = 0x20,      // the unit's leader fights in it in person
  PIECE_CANNON_HIT = 0x40,  // hit by cannon fire (also shown while it fires)
  PIECE_NEGOTIATOR = 0x80,  // a leader's piece whose commander may negotiate
};

enum ESiegePieceSecondFlag : uint8_t {
  PIECE_SUBVERTER = 0x01,  // may try to win post commanders over
};

class MSiegePiece : public MSiegeRecord<MSiegePiece> {
 public:
  static constexpr int32_t kResetMaximum = 1000;

  int32_t iSoldiers() const { return soldiers; }
  int32_t iSetSoldiers(int32_t value);
  int32_t iAddSoldiers(int32_t amount);
  int32_t iLoseSoldiers(int32_t amount);
  int32_t iMaxSoldiers() const { return maxSoldiers; }
  int32_t iSetMaxSoldiers(int32_t value);
  int32_t iWounded() const { return wounded; }
  int32_t iSetWounded(int32_t value);
  int32_t iAddWounded(int32_t amount);
  int32_t iLoseWounded(int32_t amount);
  int32_t iMaxWounded() const { return maxWounded; }
  int32_t iSetMaxWounded(int32_t value);

  MUnitHandle pMapUnit() const { return mapUnit; }
  MUnitHandle pSetMapUnit(const MUnitHandle& unit);
  int32_t iSection() const { return section; }
  int32_t iSetSection(int32_t i);
  MPoint pPosition() const { return position; }
  void vSetPosition(const MPoint& p);
  MCommanderHandle pCommander() const { return commander; }
  MCommanderHandle pSetCommander(const MCommanderHandle& c);
  MCastleHandle pCastle() const { return castle; }
  MCastleHandle pSetCastle(const MCastleHandle& c);

  bool bIsThreatened() const { return bFlag(PIECE_THREATENED); }
  void vSetThreatened() { iSetFlag(PIECE_THREATENED); }
  void vClearThreatened() { iClearFlag(PIECE_THREATENED); }
  bool bIsSelected() const { return bFlag(PIECE_SELECTED); }
  void vSetSelected() { iSetFlag(PIECE_SELECTED); }
  void vClearSelected() { iClearFlag(PIECE_SELECTED); }
  bool bHasActed() const { return bFlag(PIECE_ACTED); }
  void vSetActed() { iSetFlag(PIECE_ACTED); }
  void vClearActed() { iClearFlag(PIECE_ACTED); }
  bool bHasGuns() const { return bFlag(PIECE_GUNS); }
  void vSetGuns() { iSetFlag(PIECE_GUNS); }
  bool bIsHeld() const { return bFlag(PIECE_HELD); }
  void vSetHeld() { iSetFlag(PIECE_HELD); }
  void vClearHeld() { iClearFlag(PIECE_HELD); }
  bool bIsLeader() const { return bFlag(PIECE_LEADER); }
  void vSetLeader() { iSetFlag(PIECE_LEADER); }
  bool bIsCannonHit() const { return bFlag(PIECE_CANNON_HIT); }
  void vSetCannonHit() { iSetFlag(PIECE_CANNON_HIT); }
  void vClearCannonHit() { iClearFlag(PIECE_CANNON_HIT); }
  bool bCanNegotiate() const { return bFlag(PIECE_NEGOTIATOR); }
  void vSetNegotiator() { iSetFlag(PIECE_NEGOTIATOR); }
  void vClearNegotiator() { iClearFlag(PIECE_NEGOTIATOR); }

  uint8_t iSecondFlags() const { return secondFlags; }
  bool bCanSubvert() const { return (secondFlags & PIECE_SUBVERTER) != 0; }
  void vSetSubverter();
  void vClearSubverter();

  // The troop figure: variant 0 on the ground, 1 on a wall section.
  int32_t iPicture(int32_t variant) const;
  // The figure and its badge at the piece's position; nothing while off the map.
  void vDraw(int32_t variant) const;
  // Key 0 soldiers; 1 soldiers + 1000 for a leader's piece + 1000 without a map
  // unit; 2 soldiers + 400 for a ninja + 1000 for a leader's piece; 3 soldiers +
  // 2000 with the tunnel skill + 1000 for a leader's piece; 4 its strike against the
  // keep; any other key 0.
  int32_t iSortValue(int32_t key) const;
  bool bContains(const MPoint& p) const;

  // Free again: maxima 1000, no soldiers or wounded, no flags, no unit, section 0,
  // off the map, no commander and no castle.
  void vReset();
  // The piece's soldiers and wounded go back where they came from (its unit's
  // section, or a castle), and the piece is free again.
  void vReturnTroops();

 private:
  int32_t soldiers = 0;
  int32_t maxSoldiers = 0;
  int32_t wounded = 0;
  int32_t maxWounded = 0;
  MUnitHandle mapUnit;
  int32_t section = 0;
  MPoint position;
  MCommanderHandle commander;
  MCastleHandle castle;
  uint8_t secondFlags = 0;
};

// --- Spots on the open ground -------------------------------------------------------------------

enum ESiegeSpotFlag : uint8_t {
  SPOT_FREE = 0x02,  // marked as a free destination
};

class MSiegeSpot : public MSiegeRecord<MSiegeSpot> {
 public:
  MPoint pPosition() const { return position; }
  MPoint pSetPosition(const MPoint& p);
  bool bIsFree() const { return bFlag(SPOT_FREE); }
  void vSetFree() { iSetFlag(SPOT_FREE); }
  void vClearFree() { iClearFlag(SPOT_FREE); }
  bool bContains(const MPoint& p) const;
  // The 4-byte file record: x, y.
  void vLoadRecord(const uint8_t* record);

 private:
  MPoint position;
};

// The element tables.
extern MSiegeKeep gSiegeKeeps[kSiegeKeepCount];
extern MSiegeZone gSiegeZones[kSiegeZoneCount];
extern MSiegeWall gSiegeWalls[kSiegeWallCount];
extern MSiegeGate gSiegeGates[kSiegeGateCount];
extern MSiegePost gSiegePosts[kSiegePostCount];
extern MSiegePiece gSiegePieces[kSiegePieceCount];
extern MSiegeSpot gSiegeSpots[kSiegeSpotCount];
