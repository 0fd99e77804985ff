// The siege in progress: who attacks which castle, the turn, who plays each side,
// and the master lists of the castle's siege map, with the lookups, the zone
// topology and the totals that the siege's rules, turns, window and computer side
// read. One object serves every siege of the run; each siege loads its castle's map
// into it and sets the fields anew, and nothing is cleared when a siege ends.
//
// Zones are numbered from the inside out: zone 1 lies next to the keep, the gate of
// zone n leads out into zone n + 1, and the first zone without a gate is the open
// ground outside the walls (the zones after it take no part).
#pragma once

#include <cstdint>

#include "battle/siege/siege_elements.h"
#include "battle/siege/siege_lists.h"
#include "people/commander_list.h"
#include "platform/geometry.h"
#include "world/handles.h"

// "A:ATKDATA.KDX": one 642-byte record per map, map n at (n - 1) x 642, in the order
// keep, zones, wall sections, gates, posts, spots; signed 16-bit little-endian
// fields, record numbers 1-based with 0 for none.
constexpr const char* kSiegeMapFile = "A:ATKDATA.KDX";
constexpr int32_t kSiegeMapBytes = 642;
constexpr int32_t kSiegeKeepRecordBytes = 6;
constexpr int32_t kSiegeZoneRecordBytes = 34;
constexpr int32_t kSiegeWallRecordBytes = 12;
constexpr int32_t kSiegeGateRecordBytes = 6;
constexpr int32_t kSiegePostRecordBytes = 4;
constexpr int32_t kSiegeSpotRecordBytes = 4;
constexpr int32_t kSiegeKeepBlockAt = 0;
constexpr int32_t kSiegeZoneBlockAt = 6;
constexpr int32_t kSiegeWallBlockAt = 244;
constexpr int32_t kSiegeGateBlockAt = 412;
constexpr int32_t kSiegePostBlockAt = 454;
constexpr int32_t kSiegeSpotBlockAt = 542;
// Castles of this siege-map kind all fight on the last map.
constexpr int32_t kSharedSiegeMapKind = 11;
constexpr int32_t kSharedSiegeMap = 65;

// The world's menu bits that offer taking a side back from the computer.
constexpr int32_t kSiegeDelegatedMenuBits = 0x4000;

// What a piece does to a target, in the order the action menu offers the kinds.
enum ESiegeAction : int32_t {
  ACTION_STRIKE = 0,  // the target loses defence or its post soldiers
  ACTION_DAMAGE = 1,  // sets the target burning (ongoing damage)
  ACTION_OPEN = 2,    // opens a gate
  ACTION_OUTWIT = 3,  // a ruse that holds the target's post
  ACTION_CANCEL = 4,
};

// Terms of the month-stable draws, added the way the draws combine them: as unsigned
// 32-bit numbers, so that no number read from a record can overflow the sum.
inline int32_t iSeedSum(int32_t a, int32_t b, int32_t c = 0) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b) + static_cast<uint32_t>(c));
}

// The side a speech balloon stands on.
constexpr int32_t kDefendingSide = 0;
constexpr int32_t kAttackingSide = 1;

class MSiege {
 public:
  MSiege() = default;
  ~MSiege() = default;
  MSiege(const MSiege&) = delete;
  MSiege& operator=(const MSiege&) = delete;

  // Reads map n of the siege map file and fills every element record from it. The
  // whole record is read and checked first: a missing file, a failed seek, a file
  // that ends inside the map, a wall chain that loops back on itself or a wall
  // section in two chains answer false and leave every record as it was.
  bool bLoadMap(int32_t n);

  // Fights the siege of the castle by the house, once its map is loaded and the
  // sortie prepared: the deployment and up to fifteen turns. True when the attacker
  // won.
  bool bRunSiege(const MHouseHandle& attackerHouse, const MCastleHandle& castle);

  // --- The turn loop ---------------------------------------------------------------
  // The window, the deployment and turns 0 to 14, each opened by its upkeep; sets
  // the outcome. The phases are the window's for a person and the computer's
  // otherwise; a side that changes hands during a phase has it run again.
  void vTurnLoop(const MHouseHandle& house, const MCastleHandle& besieged);
  // The end of a siege that was fought: every piece and post hands its troops back
  // and the castle loses defence, the more the more gates were broken.
  void vWrapUp();
  // Nobody has acted yet, and every post's actions stand at its aptitude.
  void vTurnStart();
  // The ongoing damage of the keep, the wall sections and the gates, then the tests
  // that end the siege: the keep fallen, the garrison gone, the attacker wiped out.
  // True when the siege is over.
  bool bTurnEndTest();
  void vWallsOngoingDamage();
  // Held posts and pieces may come back into action.
  void vRecoveryRolls();
  // Each cannon commander fires once, by the player's hand or the computer's. True
  // when a shot decided the siege.
  bool bCannonPhase(bool attackerIsPlayer);
  // The leaders of the units with cannon that still have soldiers on the map, each
  // once, in the order of their first pieces; answers how many.
  int32_t iCannonCommanders(MCommanderList& list) const;
  // The keep's post commander cries out under the fire.
  void vKeepDamageSpeech() const;
  // Both sides back from the computer: the siege menu's command.
  void vTakeBackSides();

  // --- Fields -------------------------------------------------------------------
  int32_t iOutcome() const { return outcome; }
  int32_t iSetOutcome(int32_t value) { return outcome = value; }
  bool bPlayerNotInvolved() const { return playerNotInvolved != 0; }
  void vSetPlayerNotInvolved(bool value) { playerNotInvolved = value ? 1 : 0; }
  MHouseHandle pAttackerHouse() const { return attackerHouse; }
  void vSetAttackerHouse(const MHouseHandle& house) { attackerHouse = house; }
  MCastleHandle pCastle() const { return castle; }
  void vSetCastle(const MCastleHandle& c) { castle = c; }
  MSiegeKeepHandle pKeep() const { return keep; }
  void vSetKeep(const MSiegeKeepHandle& k) { keep = k; }
  int32_t iTurn() const { return turn; }
  int32_t iSetTurn(int32_t n) { return turn = n; }
  MCommanderHandle pActingCommander() const { return actingCommander; }
  void vSetActingCommander(const MCommanderHandle& c) { actingCommander = c; }
  int32_t iGarrisonSoldiers() const { return garrisonSoldiers; }
  int32_t iSetGarrisonSoldiers(int32_t n) { return garrisonSoldiers = n; }
  int32_t iCastleGuns() const { return castleGuns; }
  int32_t iSetCastleGuns(int32_t n) { return castleGuns = n; }
  bool bRepeatPhase() const { return repeatPhase != 0; }
  void vClearRepeatPhase() { repeatPhase = 0; }
  // The attacking house, and the castle's owner, is a player's.
  bool bAttackerIsPlayer() const;
  bool bDefenderIsPlayer() const;

  // Handing a side to the computer and back: each also asks for the phase in
  // progress to run again and sets or clears the menu bits of the siege menu.
  void vSetAttackerByComputer();
  void vClearAttackerByComputer();
  void vSetDefenderByComputer();
  void vClearDefenderByComputer();
  bool bAttackerByComputer() const { return attackerByComputer != 0; }
  bool bDefenderByComputer() const { return defenderByComputer != 0; }

  // --- Elements by number (1-based; the none record for any other number) ---------
  MSiegeZoneHandle pZoneByNumber(int32_t n) const;
  MSiegeWallHandle pWallByNumber(int32_t n) const;
  MSiegeGateHandle pGateByNumber(int32_t n) const;
  MSiegePostHandle pPostByNumber(int32_t n) const;

  // --- Elements at a point of the map (hit rectangles; the first in number order) --
  MSiegeKeepHandle pKeepAt(const MPoint& p) const;
  // By the zone's post point.
  MSiegeZoneHandle pZoneAt(const MPoint& p) const;
  // Present sections only.
  MSiegeWallHandle pWallAt(const MPoint& p) const;
  MSiegeGateHandle pGateAt(const MPoint& p) const;
  MSiegeSpotHandle pSpotAt(const MPoint& p) const;
  // The point of the corner cell of any zone; no position when none.
  MPoint pCornerCellAt(const MPoint& p) const;

  // --- Elements standing exactly on a point ----------------------------------------
  MSiegePieceHandle pPieceAt(int32_t x, int32_t y) const;
  // The zone with a corner cell, or a present section of its chain, exactly at the
  // point: zones in number order, within a zone the cells first.
  MSiegeZoneHandle pZoneOfPoint(int32_t x, int32_t y) const;
  // None while the piece is off the map; a piece on the open ground stands in no
  // zone (callers take the open-ground zone for it).
  MSiegeZoneHandle pZoneHoldingPiece(const MSiegePieceHandle& piece) const;
  MSiegeWallHandle pWallOfPiece(const MSiegePieceHandle& piece) const;
  MSiegeSpotHandle pSpotOfPiece(const MSiegePieceHandle& piece) const;
  // The piece's position when it is a corner cell of a zone, else no position.
  MPoint pCellOfPiece(const MSiegePieceHandle& piece) const;
  // The first used corner cell of the zone on which no piece stands, else no
  // position.
  MPoint pFreeCellOfZone(const MSiegeZoneHandle& zone) const;
  MSiegeSpotHandle pFreeSpot() const;
  // The first piece without soldiers.
  MSiegePieceHandle pFreePiece() const;

  // --- Elements by their links -----------------------------------------------------
  MSiegeKeepHandle pKeepOfPost(const MSiegePostHandle& post) const;
  MSiegeZoneHandle pZoneOfPost(const MSiegePostHandle& post) const;
  // Present sections only.
  MSiegeWallHandle pWallOfPost(const MSiegePostHandle& post) const;
  MSiegeZoneHandle pZoneOfGate(const MSiegeGateHandle& gate) const;
  MSiegeZoneHandle pZoneOfWall(const MSiegeWallHandle& wall) const;
  // The piece the commander leads in person: the first of his pieces that has no
  // map unit or holds troop section 0 of its unit. None for the none commander.
  MSiegePieceHandle pPieceOfCommander(const MCommanderHandle& commander) const;
  // No other piece of the piece's commander has soldiers left.
  bool bLastPieceOfCommander(const MSiegePieceHandle& piece) const;

  // --- Zone topology ---------------------------------------------------------------
  // The first zone without a gate: the open ground outside the walls.
  MSiegeZoneHandle pOpenGroundZone() const;
  // The zone numbered one lower; none for zone 1.
  MSiegeZoneHandle pInnerZone(const MSiegeZoneHandle& zone) const;
  // The same zone, or b the zone numbered one higher than a.
  bool bIsNextZone(const MSiegeZoneHandle& a, const MSiegeZoneHandle& b) const;
  // The first standing gate on the way between two zones: of the zones numbered from
  // the lower of the two up to one below the higher. None for a zone and itself and
  // when every one is broken.
  MSiegeGateHandle pBlockingGate(const MSiegeZoneHandle& a, const MSiegeZoneHandle& b) const;
  // The innermost zone open to the attacker: from the open ground inward while the
  // inner zone's gate is broken.
  MSiegeZoneHandle pFrontierZone() const;
  // A section of the zone's chain or of its inner neighbour's chain has a manned
  // post, or the keep's post is manned and the zone is zone 1 or 2.
  bool bZoneDefended(const MSiegeZoneHandle& zone) const;
  // The section of the zone's chain whose post is strongest (key 1); none when there
  // is none, when it is absent or unmanned, or (with the flag) below 1000.
  MSiegeWallHandle pStrongestWall(const MSiegeZoneHandle& zone, bool flag) const;

  // --- Totals ------------------------------------------------------------------------
  // Soldiers of the posts not taken; 0: the defender has nobody left on the map.
  int32_t iGarrisonCount() const;
  int32_t iAttackerSoldiers() const;
  // The action counters of the manned posts, leaving out the posts of present wall
  // sections in zones behind the attacker (numbered above the frontier zone).
  int32_t iDefenceStrength() const;
  // 0 without soldiers; 1 for a zone's post; else the commander's gun aptitude for an
  // armed post, his foot aptitude otherwise, and 1 without a commander.
  int32_t iPostAptitude(const MSiegePostHandle& post) const;

  // A month-stable percent chance whose third term moves with the turn.
  bool bTurnPercent(int32_t a, int32_t b, int32_t c) const;

  // Sections that need a larger castle than the besieged one are absent; only the
  // next load clears the mark.
  void vMarkAbsentWalls();
  // Breaks the gate, with its sound when a player watches.
  void vBreakGate(const MSiegeGateHandle& gate);
  // The commander says the text in a balloon on side 0 or 1; nothing when no player
  // watches or for the none commander.
  void vSpeech(const MCommanderHandle& commander, const char* text, int32_t side) const;

  // One hit of ongoing damage on the keep, a gate or a wall section: defence off the
  // keep and the gate, soldiers off the post (or off the piece on a taken section).
  void vKeepDamage();
  void vGateDamage(const MSiegeGateHandle& gate);
  void vWallDamage(const MSiegeWallHandle& wall);

  // --- Rules of combat ----------------------------------------------------------------
  // The numbers of every strike and shot. Their draws are month-stable: a piece's
  // draws are seeded by its number + 1 and the turn + 1, a post's by its number + 1
  // and its action counter + 1 + the turn, a commander's by his number and the turn
  // + 1, so the same action in the same turn and month always comes out the same and
  // the computer can foresee it. A none element counts as number 0.

  // Whether a damage attempt succeeds against a target of the value given (the
  // keep's or the gate's defence, 100 for a wall section).
  bool bActionSucceeds(const MSiegePieceHandle& piece, int32_t targetValue) const;
  bool bOpenGateSucceeds(const MSiegePieceHandle& piece, int32_t gateDefence) const;
  // A ruse that puts the post out of action; a post already held cannot be fooled
  // again.
  bool bOutwitPost(const MSiegePieceHandle& piece, const MSiegePostHandle& post) const;
  // The defence a plain strike of the piece takes off the keep.
  int32_t iPieceStrike(const MSiegeKeepHandle& keep, const MSiegePieceHandle& piece) const;
  // The defence a plain strike of the piece takes off a gate; with the flag it counts
  // twelve tenths.
  int32_t iGateStrike(const MSiegePieceHandle& piece, bool flag) const;
  // The soldiers the piece's strike costs the post of the keep, the zone or the wall
  // section. With the flag a zone's post is struck by the piece's guns.
  int32_t iKeepAttackLoss(const MSiegeKeepHandle& keep, const MSiegePieceHandle& piece) const;
  int32_t iZoneAttackLoss(const MSiegeZoneHandle& zone, const MSiegePieceHandle& piece, bool flag) const;
  int32_t iWallAttackLoss(const MSiegeWallHandle& wall, const MSiegePieceHandle& piece) const;
  // The soldiers the post's strike costs the piece; with the flag an armed post fires
  // its guns.
  int32_t iPostStrikeLoss(const MSiegePieceHandle& piece, const MSiegePostHandle& post, bool flag) const;

  // The computer's choice of action (ESiegeAction: 0 strike, 1 damage, 2 open, 3
  // outwit) once it has chosen the target.
  int32_t iChooseKeepAction(const MSiegeKeepHandle& keep, const MSiegePieceHandle& piece) const;
  int32_t iChooseZoneAction(const MSiegeZoneHandle& zone, const MSiegePieceHandle& piece) const;
  int32_t iChooseGateAction(const MSiegeGateHandle& gate, const MSiegePieceHandle& piece) const;
  int32_t iChooseWallAction(const MSiegeWallHandle& wall, const MSiegePieceHandle& piece) const;

  // Cannon fire of the acting commander: whether the shot hits, the farther the
  // target lies behind the frontier the less likely.
  bool bCannonHitsKeep() const;
  bool bCannonHitsWall(const MSiegeWallHandle& wall) const;
  bool bCannonHitsGate(const MSiegeGateHandle& gate) const;
  // Where a missed shot lands, drawn among the places around the target; no
  // position when there is none. Never on the corner cell of the firing piece.
  MPoint pKeepShotLanding() const;
  MPoint pWallShotLanding(const MSiegeWallHandle& wall) const;
  MPoint pGateShotLanding(const MSiegeGateHandle& gate) const;
  // What a hit costs: defence of the keep or a gate, soldiers of a post or a piece.
  int32_t iCannonDefenceDamage() const;
  int32_t iCannonPostLoss(const MSiegePostHandle& post) const;
  int32_t iCannonPieceLoss(const MSiegePieceHandle& piece) const;
  // Whether the hit post or piece of this commander is put out of action.
  bool bCannonHolds(const MCommanderHandle& commander) const;
  // The present wall sections whose posts are manned, into the list; their number.
  int32_t iMannedWalls(MSiegeWallList& list) const;

  // Merit for an action: type 0 a strike, 1 the keep's fall, 2 a gate's fall, 3 a
  // post emptied, 4 a success that did not decide the target.
  void vAwardMerit(const MCommanderHandle& commander, int32_t type) const;

  // Skills as the siege asks for them; the none commander has none.
  static bool bCommanderIsNinja(const MCommanderHandle& commander);
  static bool bCommanderHasTunnelSkill(const MCommanderHandle& commander);
  static bool bCommanderHasDiplomacySkill(const MCommanderHandle& commander);
  static bool bCommanderHasFirePotSkill(const MCommanderHandle& commander);
  // A swordmaster by profession who holds the sword, treasure 43.
  static bool bCommanderHasSword(const MCommanderHandle& commander);

  // --- Marks -----------------------------------------------------------------------------
  // What a moving piece may attack: the targets of every zone it can reach (from a
  // wall section only its own zone and the next outer one). Answers the marks set.
  int32_t iMarkTargets(const MSiegePieceHandle& piece);
  // The targets in one zone for a piece (standing on the wall section given, or on
  // none): the zone's manned post and manned sections, and from the ground its gate
  // and the keep or the next inner gate.
  int32_t iMarkTargetsInZone(const MSiegeZoneHandle& zone, const MSiegePieceHandle& piece,
                             const MSiegeWallHandle& wall);
  void vClearTargetMarks();
  // Where a moving piece may go: the free corner cells of every zone it can reach,
  // and the free spots of the open ground.
  int32_t iMarkDestinations(const MSiegePieceHandle& piece);
  int32_t iMarkFreePlaces(const MSiegeZoneHandle& zone);
  void vClearDestinationMarks();
  // The pieces a post being placed could strike; answers how many.
  int32_t iMarkThreatenedPieces(const MSiegePostHandle& post);
  void vClearThreatenedPieces();
  // The keep, zones and wall sections whose post waits to be manned; with the flag
  // every such mark is cleared instead.
  void vMarkManned(bool all);
  void vClearMarks() { vMarkManned(true); }
  // The keep, zones and wall sections whose post commander may be won over.
  void vMarkSubvertible();

  // --- The computer's deployment ---------------------------------------------------------
  // Mans the first post of the rank that is not taken, from the castle's soldiers,
  // guns and commanders; answers the post (also one already manned) or none.
  MSiegePostHandle pAutoDeployPost(int32_t rank);
  // Puts the castle's best commander for the post on it, armed when the offer of guns
  // stands; he leaves the castle for the defender chain.
  void vChoosePostCommander(const MSiegePostHandle& post, bool gunsOffered);

  // --- Candidates of the computer's turns (each list filled from 0; the count) -------------
  // Pieces that may still act; with a zone, only those no standing gate keeps from it.
  int32_t iPiecesReaching(const MSiegeZoneHandle& zone, MSiegePieceList& list) const;
  int32_t iTunnelPieces(MSiegePieceList& list) const;
  // Posts that may still strike, the most soldiers first.
  int32_t iReadyPosts(MSiegePostList& list) const;
  int32_t iSubvertingCommanders(MCommanderList& list) const;
  int32_t iPostCommanders(MCommanderList& list) const;
  int32_t iNegotiatorCommanders(MCommanderList& list) const;
  // Of the wall section's zone and the next outer zone, the one whose post holds the
  // most soldiers.
  MSiegeZoneHandle pStrongestNearZone(const MSiegeWallHandle& wall) const;
  // The piece the post strikes: the strongest within its reach.
  MSiegePieceHandle pInterceptTarget(const MSiegePostHandle& post) const;

  // --- Winning over and surrender talks ----------------------------------------------------
  // The attacking commander tries to win the post commander over. Answers 1 when his
  // going over ends the siege (the keep's post, or the last manned one).
  int32_t iTryWinOver(const MCommanderHandle& attacker, const MCommanderHandle& postCommander);
  bool bPostCommanderDefects(const MCommanderHandle& postCommander, const MHouseHandle& house) const;
  // The post's commander goes back into the besieged castle and the post's soldiers
  // become the free piece, led by him; the post is taken.
  void vPostBecomesPiece(const MSiegePostHandle& post, const MSiegePieceHandle& piece);
  // The first post commander who is a daimyo, else the keep post's commander.
  MCommanderHandle pDefendingLord() const;
  // The house of the first piece with soldiers led by the lord or by one of his
  // house; none for the none lord.
  MHouseHandle pHouseOfAttackingLord(const MCommanderHandle& lord) const;
  // The negotiator offers the castle terms; true when it opens its gates.
  bool bNegotiateSurrender(const MCommanderHandle& negotiator);
  bool bCastleAcceptsSurrender(const MCommanderHandle& negotiator) const;

  // Every field back to its start-up value and the lists unbound.
  void vResetForTest();

 private:
  // The list slots, which the lists below work over without owning them.
  MSiegeKeepHandle keepSlots[kSiegeKeepCount];
  MSiegeZoneHandle zoneSlots[kSiegeZoneCount];
  MSiegeWallHandle wallSlots[kSiegeWallCount];
  MSiegeGateHandle gateSlots[kSiegeGateCount];
  MSiegePostHandle postSlots[kSiegePostCount];
  MSiegePieceHandle pieceSlots[kSiegePieceCount];
  MSiegeSpotHandle spotSlots[kSiegeSpotCount];

  int32_t outcome = 0;
  int32_t playerNotInvolved = 0;
  MHouseHandle attackerHouse;
  MCastleHandle castle;
  MSiegeKeepHandle keep;
  int32_t turn = 0;
  MCommanderHandle actingCommander;

 public:
  // The master lists of the map's elements.
  MSiegeKeepList keeps{keepSlots, kSiegeKeepCount};
  MSiegeZoneList zones{zoneSlots, kSiegeZoneCount};
  MSiegeWallList walls{wallSlots, kSiegeWallCount};
  MSiegeGateList gates{gateSlots, kSiegeGateCount};
  MSiegePostList posts{postSlots, kSiegePostCount};
  MSiegePieceList pieces{pieceSlots, kSiegePieceCount};
  MSiegeSpotList spots{spotSlots, kSiegeSpotCount};

 private:
  // Binds every slot, then fills every record from a map record that passed its
  // checks.
  void vApplyMap(const uint8_t* map);

  // The seeded draws of the rules (see "Rules of combat").
  int32_t iPieceDraw(int32_t n, const MSiegePieceHandle& piece) const;
  bool bPiecePercent(int32_t p, const MSiegePieceHandle& piece) const;
  int32_t iPostDraw(int32_t n, const MSiegePostHandle& post) const;
  bool bCommanderPercent(int32_t p, const MCommanderHandle& commander) const;
  // The soldiers a strike of the piece costs the post, with the weapon term of the
  // piece's commander for that target.
  int32_t iStrikeOnPost(const MSiegePieceHandle& piece, const MSiegePostHandle& post, int32_t weapon) const;
  // A cannon shot of the acting commander at a target d zones behind the frontier.
  bool bCannonHitsAt(int32_t d) const;
  // The zones a post strikes into (up to two; the count).
  int32_t iZonesInReach(const MSiegePostHandle& post, MSiegeZoneHandle (&reach)[2]) const;

  int32_t garrisonSoldiers = 0;
  int32_t castleGuns = 0;
  int32_t attackerByComputer = 0;
  int32_t defenderByComputer = 0;
  int32_t repeatPhase = 0;
};

extern MSiege gSiege;

// The turns of a siege: 0 to 14.
constexpr int32_t kSiegeTurnCount = 15;

// The siege state, the element tables, their none records and the scratch lists
// back at their start-up state.
void vResetSiegeForTest();
