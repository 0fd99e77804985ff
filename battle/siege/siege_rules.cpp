// The numbers of siege combat: success tests, strikes, losses, the computer's choice
// of action, cannon fire and merit. None of them keeps state; each reads the
// element records and the commanders' abilities and answers a value that the
// window's actions and the computer's turns apply.
#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "battle/siege/siege.h"
#include "people/commander.h"
#include "platform/util.h"
#include "ui/month_random.h"
#include "world/game_state.h"

namespace {

// All chances are percentages. The base holds for any piece, with or without a commander, and his
// abilities add to it.
constexpr int32_t kBaseChance = 30;
// Added for the leader's piece in every success test; bOutwitPost also gives it to a ninja, so a
// ninja who leads gets 40.
constexpr int32_t kLeaderBonus = 20;
// At this value or above a test succeeds without a draw.
constexpr int32_t kSure = 100;
// A loss counts at most this many soldiers of the side that strikes.
constexpr int32_t kCountedSoldiers = 500;
// The floor for strikes and for cannon losses alike.
constexpr int32_t kLeastLoss = 10;
// The draws without a commander.
constexpr int32_t kPlainWeapon = 6;
// A side without a commander strikes like one led by a commander of combat 40, since 40 * 7 / 10
// is 28.
constexpr int32_t kPlainPower = 28;
// Equal to what 3 * aptitude + 2 gives for an aptitude of 0.
constexpr int32_t kPlainGuard = 2;
// The sword that cuts a gate down.
constexpr int32_t kSwordTreasure = 43;
// Cannon: each zone of distance costs isqrt(4900 d) of the aim.
constexpr uint32_t kRangeFalloff = 4900;
constexpr int32_t kHoldChance = 70;
// Room for the landing places of one shot: two zones' post points, corner cells and
// wall sections, and two gates.
constexpr int32_t kMostLandings = 2 * (1 + kSiegeCornerCells + kSiegeWallCount) + 2;

// a ⊖ b: what is left of a after b, never below 0.
int32_t iLess(int32_t a, int32_t b) { return a > b ? a - b : 0; }

// A handle may point to a record that is no longer valid, so both tests are needed before any
// ability is read.
bool bPresent(const MCommanderHandle& c) { return !c.bIsNone() && c->bIsValid(); }

// A piece fights with its commander's gun aptitude when it carries guns, else with
// his foot aptitude; a post likewise.
int32_t iPieceAptitude(const MSiegePieceHandle& piece) {
  const MCommanderHandle c = piece->pCommander();
  return piece->bHasGuns() ? c->iGunAptitude() : c->iFootAptitude();
}

// Like iPieceAptitude, this reads the commander without testing him; callers ask bPresent first
// and use kPlainGuard when there is none.
int32_t iGuardAptitude(const MSiegePostHandle& post) {
  const MCommanderHandle c = post->pCommander();
  return post->bHasGuns() ? c->iGunAptitude() : c->iFootAptitude();
}

// A loss below 10 counts 10, or every soldier when fewer than 10 are left.
int32_t iAtLeastTen(int32_t loss, int32_t soldiers) {
  if (loss >= kLeastLoss) return loss;
  return soldiers < kLeastLoss ? soldiers : kLeastLoss;
}

// Beyond 500 soldiers numbers add nothing to a strike: 1200 hit as hard as 500.
int32_t iCountedSoldiers(int32_t soldiers) { return std::min(soldiers, kCountedSoldiers); }

// The odd chance that the computer tries something else than its best guess: the
// less clever the commander, the likelier (20 for none).
uint32_t iWhim(const MCommanderHandle& c) { return static_cast<uint32_t>(iLess(100, c->iIntelligence()) / 5); }

// The candidate points of one missed cannon shot.
class MLandings {
 public:
  explicit MLandings(const MPoint& excluded) : ownCell(excluded) {}

  // Points beyond the room of the array are dropped, so the fill can never run past its end.
  void vAdd(const MPoint& p) {
    if (count < kMostLandings) points[count++] = p;
  }
  // The used corner cells of the zone, but for the firing piece's own.
  void vAddCells(const MSiegeZoneHandle& zone) {
    for (int32_t i = 0; i < zone->iCellCount(); ++i) {
      const MPoint cell = zone->pCell(i);
      if (cell.x != -1 && !bSamePoint(cell, ownCell)) vAdd(cell);
    }
  }
  // The present sections of the zone's chain, but for the one given.
  void vAddWalls(const MSiegeZoneHandle& zone, const MSiegeWallHandle& except) {
    MSiegeWallHandle wall = zone->pWallChain().pHead();
    for (int32_t steps = 0; steps < kSiegeWallCount && !wall.bIsNone(); ++steps) {
      // The excepted section is the one the shot was aimed at: a miss must not land on it. A none
      // handle excepts nothing.
      if (wall != except && !wall->bIsAbsent() && wall->pPosition().x != -1) vAdd(wall->pPosition());
      wall = wall->pNext();
    }
  }
  // A broken gate is no landing place, and a none gate may be passed without a test by the caller.
  void vAddStandingGate(const MSiegeGateHandle& gate) {
    if (!gate.bIsNone() && !gate->bIsBroken()) vAdd(gate->pPosition());
  }
  void vAddPostPoint(const MSiegeZoneHandle& zone) {
    if (!zone->pPost().bIsNone()) vAdd(zone->pPoint());
  }

  // Each collected point is equally likely. With none collected the answer is the no-position
  // point, which the caller has to expect.
  MPoint pDraw() const { return count == 0 ? pNoPosition() : points[iRandomBelow(count)]; }

 private:
  // The firing piece's cell, or the no-position point when the acting commander has no piece, in
  // which case no used cell is left out.
  MPoint ownCell;
  MPoint points[kMostLandings];
  int32_t count = 0;
};

}  // namespace

// --- Seeded draws ------------------------------------------------------------------------------------

int32_t MSiege::iPieceDraw(int32_t n, const MSiegePieceHandle& piece) const {
  // The seeds come from the piece's number and the turn alone. While the turn stands, a test made
  // when choosing an action and the same test made when carrying it out pass the same arguments.
  return iGameRandom(n, iSeedSum(piece->iNumber(), 1), iSeedSum(1, turn));
}

bool MSiege::bPiecePercent(int32_t p, const MSiegePieceHandle& piece) const {
  return bGamePercent(p, iSeedSum(piece->iNumber(), 1), iSeedSum(1, turn));
}

int32_t MSiege::iPostDraw(int32_t n, const MSiegePostHandle& post) const {
  // The post's remaining actions go into the seed as well, so a post that strikes twice in one
  // turn does not draw with the same seeds.
  return iGameRandom(n, iSeedSum(post->iNumber(), 1), iSeedSum(post->iActionsLeft(), 1, turn));
}

bool MSiege::bCommanderPercent(int32_t p, const MCommanderHandle& commander) const {
  // The commander's number is read here directly, so callers must have made sure he is present, as
  // bCannonHitsAt does.
  return bGamePercent(p, commander->iNumber(), iSeedSum(turn, 1));
}

// --- Success tests -----------------------------------------------------------------------------------

bool MSiege::bActionSucceeds(const MSiegePieceHandle& piece, int32_t targetValue) const {
  const MCommanderHandle c = piece->pCommander();
  int32_t s = kBaseChance;
  if (bPresent(c)) {
    // The three abilities are summed and divided by 5, not averaged. Politics 60, combat 70 and
    // intelligence 70 give 200 / 5 + 30 = 70.
    s = (c->iPolitics() + c->iCombat() + c->iIntelligence()) / 5 + kBaseChance;
    if (c->bIsNinja()) s += c->iFootAptitude() * 3 + 2;
  }
  if (piece->bIsLeader()) s += kLeaderBonus;
  // The target's value is taken off after all bonuses, so strength beyond 100 still offsets a
  // tough target: 110 against a value of 100 leaves 90, and a draw is needed.
  s = iLess(s, targetValue / 5);
  return s >= kSure || bPiecePercent(s, piece);
}

bool MSiege::bOpenGateSucceeds(const MSiegePieceHandle& piece, int32_t gateDefence) const {
  const MCommanderHandle c = piece->pCommander();
  int32_t s = kBaseChance;
  if (bPresent(c)) {
    // Combat alone counts for forcing a gate, and a ninja's foot aptitude weighs twice as much as
    // in bActionSucceeds. Combat 80 and aptitude 2 give 24 + 30 + 16 = 70; a gate with defence 200
    // takes off 40 and leaves 30.
    s = c->iCombat() * 3 / 10 + kBaseChance;
    if (c->bIsNinja()) s += c->iFootAptitude() * 6 + 4;
  }
  if (piece->bIsLeader()) s += kLeaderBonus;
  s = iLess(s, gateDefence / 5);
  return s >= kSure || bPiecePercent(s, piece);
}

bool MSiege::bOutwitPost(const MSiegePieceHandle& piece, const MSiegePostHandle& post) const {
  // A post already held cannot be outwitted again, so the test fails before any draw.
  if (post->bIsHeld()) return false;
  const MCommanderHandle c = piece->pCommander();
  int32_t s = kBaseChance;
  if (bPresent(c)) {
    s = c->iIntelligence() * 3 / 10 + kBaseChance;
    if (c->bIsNinja()) s += kLeaderBonus;
  }
  if (piece->bIsLeader()) s += kLeaderBonus;
  const MCommanderHandle guard = post->pCommander();
  // The guard's wit weighs as much as the attacker's. Intelligence 90 gives 57, and a guard with
  // 80 takes off 24, leaving 33. A post without a commander offers no resistance.
  if (bPresent(guard)) s = iLess(s, guard->iIntelligence() * 3 / 10);
  return s >= kSure || bPiecePercent(s, piece);
}

// --- Strikes and losses ------------------------------------------------------------------------------

int32_t MSiege::iPieceStrike(const MSiegeKeepHandle&, const MSiegePieceHandle& piece) const {
  // The keep is not looked at; the parameter only keeps the call in line with the other strikes. A
  // leader doubles the fixed part but not the draw: combat 75 gives 17, or 34 for the leader, and
  // aptitude 3 adds a draw out of 16.
  const MCommanderHandle c = piece->pCommander();
  int32_t a = 10;
  int32_t r = 10;
  if (bPresent(c)) {
    a = c->iCombat() / 10 + 10;
    if (piece->bIsLeader()) a *= 2;
    r = iPieceAptitude(piece) * 2 + 10;
  }
  return a + iPieceDraw(r, piece);
}

int32_t MSiege::iGateStrike(const MSiegePieceHandle& piece, bool flag) const {
  const MCommanderHandle c = piece->pCommander();
  int32_t a = 20;
  int32_t r = 20;
  if (bPresent(c)) {
    r = c->iFootAptitude() * 2 + 20;
    // The leader's form is one and a half times the plain one: combat 80 gives 28, or (24 + 60) /
    // 2 = 42 for the leader. Guns play no part against a gate.
    a = piece->bIsLeader() ? (c->iCombat() / 10 * 3 + 60) / 2 : c->iCombat() / 10 + 20;
  }
  const int32_t v = a + iPieceDraw(r, piece);
  // The flag adds a fifth, so 35 becomes 42.
  return flag ? v * 12 / 10 : v;
}

// The common core of the attacks on keep, zone and wall, which differ only in the weapon range
// they pass. The result is the number of soldiers the post loses, and it is not limited to those
// the post still has.
int32_t MSiege::iStrikeOnPost(const MSiegePieceHandle& piece, const MSiegePostHandle& post, int32_t weapon) const {
  if (piece->bIsHeld()) return 0;
  const MCommanderHandle c = piece->pCommander();
  int32_t w = kPlainWeapon;
  int32_t p = kPlainPower;
  if (bPresent(c)) {
    // The weapon range given by the caller counts only with a commander present; otherwise it is
    // dropped for the plain one.
    w = weapon;
    p = c->iCombat() * 7 / 10;
  }
  int32_t d = p + iPieceDraw(w, piece);
  // This and the bonus against a held post build on each other: 60 becomes 90 for a leader and 135
  // if the post is held too.
  if (piece->bIsLeader()) d = d * 3 / 2;
  // A post out of action cannot hold its ground either.
  if (post->bIsHeld()) d = d * 3 / 2;
  const int32_t g = bPresent(post->pCommander()) ? 3 * iGuardAptitude(post) + 2 : kPlainGuard;
  const int32_t m = iLess(d, iPostDraw(g, post));
  // The margin is a percentage of the striking piece's soldiers, not of the post's. A margin of 60
  // with 300 soldiers costs the post 180. The floor also looks at the striker, so a piece of 4
  // soldiers causes at least 4 and an empty one 0.
  return iAtLeastTen(m * iCountedSoldiers(piece->iSoldiers()) / 100, piece->iSoldiers());
}

int32_t MSiege::iKeepAttackLoss(const MSiegeKeepHandle& keep, const MSiegePieceHandle& piece) const {
  const MCommanderHandle c = piece->pCommander();
  // Against the keep both ranges are 6 wider than against a wall section: with aptitude 3 it is 26
  // for guns and 18 without, where iWallAttackLoss has 20 and 12.
  const int32_t weapon = piece->bHasGuns() ? c->iGunAptitude() * 4 + 14 : c->iFootAptitude() * 4 + 6;
  return iStrikeOnPost(piece, keep->pPost(), weapon);
}

int32_t MSiege::iZoneAttackLoss(const MSiegeZoneHandle& zone, const MSiegePieceHandle& piece, bool flag) const {
  const MCommanderHandle c = piece->pCommander();
  // Guns count only when the flag is set; otherwise even a piece with guns fights with its
  // commander's foot aptitude.
  const int32_t weapon = flag && piece->bHasGuns() ? c->iGunAptitude() * 4 + 8 : c->iFootAptitude() * 4;
  return iStrikeOnPost(piece, zone->pPost(), weapon);
}

int32_t MSiege::iWallAttackLoss(const MSiegeWallHandle& wall, const MSiegePieceHandle& piece) const {
  const MCommanderHandle c = piece->pCommander();
  const int32_t weapon = piece->bHasGuns() ? c->iGunAptitude() * 4 + 8 : c->iFootAptitude() * 4;
  return iStrikeOnPost(piece, wall->pPost(), weapon);
}

// The counterpart of iStrikeOnPost, with the post striking and the piece guarding. A held post
// does nothing, a held piece suffers half as much again, and leading the attack gives the piece no
// protection.
int32_t MSiege::iPostStrikeLoss(const MSiegePieceHandle& piece, const MSiegePostHandle& post, bool flag) const {
  if (post->bIsHeld()) return 0;
  const MCommanderHandle guard = post->pCommander();
  int32_t p = kPlainPower;
  int32_t w = kPlainWeapon;
  if (bPresent(guard)) {
    p = guard->iCombat() * 7 / 10;
    w = 4 * (flag && post->bHasGuns() ? guard->iGunAptitude() : guard->iFootAptitude());
  }
  int32_t d = p + iPostDraw(w, post);
  if (piece->bIsHeld()) d = d * 3 / 2;
  // The piece guards with the aptitude of the arms it carries, whatever the flag says; the flag
  // concerns only the post's guns.
  const int32_t g = bPresent(piece->pCommander()) ? 3 * iPieceAptitude(piece) + 2 : kPlainGuard;
  const int32_t m = iLess(d, iPieceDraw(g, piece));
  // Here the post's soldiers set the scale and the floor, since the post is the one striking.
  return iAtLeastTen(m * iCountedSoldiers(post->iSoldiers()) / 100, post->iSoldiers());
}

// --- The computer's choice of action -----------------------------------------------------------------

int32_t MSiege::iChooseKeepAction(const MSiegeKeepHandle& keep, const MSiegePieceHandle& piece) const {
  const int32_t defence = keep->iDefence();
  // When one strike would bring down what is left of the defence, nothing else is worth trying.
  if (iPieceStrike(keep, piece) >= defence) return ACTION_STRIKE;
  // The whim is drawn only if the test fails. A commander with intelligence 70 then still tries
  // damage in 30 / 5 = 6 of 100 cases.
  if (bActionSucceeds(piece, defence) || bChance(iWhim(piece->pCommander()))) return ACTION_DAMAGE;
  const MSiegePostHandle post = keep->pPost();
  if (post->iSoldiers() > 0 && bChance(50) && bOutwitPost(piece, post)) return ACTION_OUTWIT;
  return ACTION_STRIKE;
}

int32_t MSiege::iChooseZoneAction(const MSiegeZoneHandle& zone, const MSiegePieceHandle& piece) const {
  const MSiegePostHandle post = zone->pPost();
  if (iZoneAttackLoss(zone, piece, true) >= post->iSoldiers()) return ACTION_STRIKE;
  if (post->iSoldiers() > 0 && bChance(50) && bOutwitPost(piece, post)) return ACTION_OUTWIT;
  // On a whim the piece tries to outwit the post although the test spoke against it. A held post
  // is left out because bOutwitPost always refuses it.
  if (bChance(iWhim(piece->pCommander())) && !post->bIsHeld()) return ACTION_OUTWIT;
  return ACTION_STRIKE;
}

int32_t MSiege::iChooseGateAction(const MSiegeGateHandle& gate, const MSiegePieceHandle& piece) const {
  const int32_t defence = gate->iDefence();
  const MCommanderHandle c = piece->pCommander();
  if (iGateStrike(piece, false) >= defence) return ACTION_STRIKE;
  if (bOpenGateSucceeds(piece, defence)) {
    // Either the upper difficulty or a player's attack alone makes the computer bolder.
    const bool bold = gGameState.bHardLevel() != bAttackerIsPlayer();
    // A ninja always opens the gate once the test succeeds. Any other commander does so in 50 or
    // 30 of 100 cases and otherwise goes on to the test for damage.
    if (bCommanderIsNinja(c) || bChance(bold ? 50 : 30)) return ACTION_OPEN;
  }
  if (bActionSucceeds(piece, defence)) return ACTION_DAMAGE;
  // Both tests spoke against the clever ways, so the piece strikes; only on a whim does it pick
  // one of the two at even odds.
  if (!bChance(iWhim(c))) return ACTION_STRIKE;
  return bChance(50) ? ACTION_OPEN : ACTION_DAMAGE;
}

int32_t MSiege::iChooseWallAction(const MSiegeWallHandle& wall, const MSiegePieceHandle& piece) const {
  const MSiegePostHandle post = wall->pPost();
  const int32_t loss = iWallAttackLoss(wall, piece);
  if (loss >= post->iSoldiers()) return ACTION_STRIKE;
  const MCommanderHandle c = piece->pCommander();
  // A section has no defence value of its own here, so a fixed 100 stands in and takes 20 off the
  // chance.
  if (bActionSucceeds(piece, 100)) {
    // Fire pots set the wall burning with every strike anyway.
    if (bCommanderHasFirePotSkill(c)) return ACTION_STRIKE;
    // A strike costing the post less than 100 soldiers is weaker than one round of vWallDamage,
    // which takes at least that many. With a greater loss the choice goes on to outwitting or
    // striking.
    if (loss < 100) return ACTION_DAMAGE;
  } else if (bChance(iWhim(c))) {
    return ACTION_DAMAGE;
  }
  if (post->iSoldiers() > 0 && bChance(50) && !post->bIsHeld() && bOutwitPost(piece, post)) return ACTION_OUTWIT;
  return ACTION_STRIKE;
}

// --- Cannon fire -------------------------------------------------------------------------------------

bool MSiege::bCannonHitsAt(int32_t d) const {
  const MCommanderHandle c = actingCommander;
  if (!bPresent(c)) return false;
  // The commander's best ability counts, whichever it is, and each point of gun aptitude adds 10.
  // Best 90 with aptitude 3 gives 120; at distance 1 the falloff is 70 and leaves 50, at distance
  // 4 it is 140 and leaves 0.
  const int32_t best = std::max({c->iCombat(), c->iPolitics(), c->iIntelligence()});
  const auto falloff = static_cast<int32_t>(iSquareRoot(kRangeFalloff * static_cast<uint32_t>(d)));
  return bCommanderPercent(iLess(best + c->iGunAptitude() * 10, falloff), c);
}

// The keep lies one step beyond zone 1, so the distance is at least 1 and the falloff never
// vanishes. From zone 3 it is 3.
bool MSiege::bCannonHitsKeep() const { return bCannonHitsAt(iLess(pFrontierZone()->iNumber(), 1) + 1); }

bool MSiege::bCannonHitsWall(const MSiegeWallHandle& wall) const {
  // A section in the frontier zone itself is at distance 0 and costs no aim; one further out than
  // the frontier also counts as 0.
  return bCannonHitsAt(iLess(pFrontierZone()->iNumber(), pZoneOfWall(wall)->iNumber()));
}

bool MSiege::bCannonHitsGate(const MSiegeGateHandle& gate) const {
  // A gate stands on the outer side of its zone, so it is reckoned to the next zone outward. From
  // zone 3 the gate of zone 2 is at distance 0 and that of zone 1 at distance 1.
  return bCannonHitsAt(iLess(pFrontierZone()->iNumber(), pZoneOfGate(gate)->iNumber() + 1));
}

MPoint MSiege::pKeepShotLanding() const {
  const MSiegePieceHandle own = pPieceOfCommander(actingCommander);
  // The firing piece's own cell is excluded so that its commander's missed shot cannot come down
  // on himself.
  MLandings landings(own.bIsNone() ? pNoPosition() : pCellOfPiece(own));
  const MSiegeZoneHandle inner = pZoneByNumber(1);
  landings.vAddCells(inner);
  landings.vAddWalls(inner, MSiegeWallHandle());
  landings.vAddStandingGate(inner->pGate());
  return landings.pDraw();
}

MPoint MSiege::pWallShotLanding(const MSiegeWallHandle& wall) const {
  const MSiegePieceHandle own = pPieceOfCommander(actingCommander);
  MLandings landings(own.bIsNone() ? pNoPosition() : pCellOfPiece(own));
  const MSiegeZoneHandle zone = pZoneOfWall(wall);
  if (zone.bIsNone()) return pNoPosition();
  // A shot that misses the wall may still hit the zone's post, its corner cells, its other
  // sections or the standing gates on either side of the zone.
  landings.vAddPostPoint(zone);
  landings.vAddCells(zone);
  landings.vAddWalls(zone, wall);
  landings.vAddStandingGate(zone->pGate());
  landings.vAddStandingGate(pInnerZone(zone)->pGate());
  return landings.pDraw();
}

MPoint MSiege::pGateShotLanding(const MSiegeGateHandle& gate) const {
  // The none gate would be taken for the open ground's, which has none.
  if (gate.bIsNone()) return pNoPosition();
  const MSiegePieceHandle own = pPieceOfCommander(actingCommander);
  MLandings landings(own.bIsNone() ? pNoPosition() : pCellOfPiece(own));
  const MSiegeZoneHandle zone = pZoneOfGate(gate);
  if (zone.bIsNone()) return pNoPosition();
  // The gate lies between these two zones, so a miss comes down in either of them. No gate is
  // added, which keeps the missed one from being hit after all.
  for (const MSiegeZoneHandle& z : {zone, pZoneByNumber(zone->iNumber() + 1)}) {
    if (z.bIsNone()) continue;
    landings.vAddPostPoint(z);
    landings.vAddCells(z);
    landings.vAddWalls(z, MSiegeWallHandle());
  }
  return landings.pDraw();
}

// Between 30 and 49 points of defence.
int32_t MSiege::iCannonDefenceDamage() const { return 30 + iRandomBelow(20); }

int32_t MSiege::iCannonPostLoss(const MSiegePostHandle& post) const {
  // Costs 5 to 9 percent of the soldiers, multiplied before dividing so that small numbers are not
  // lost: 400 at 7 percent give 28, while 100 at 5 percent give 5 and are raised to 10. Unlike
  // iAtLeastTen, the floor does not look at how many are left.
  return std::max(kLeastLoss, post->iSoldiers() * (5 + iRandomBelow(5)) / 100);
}

int32_t MSiege::iCannonPieceLoss(const MSiegePieceHandle& piece) const {
  return std::max(kLeastLoss, piece->iSoldiers() * (5 + iRandomBelow(5)) / 100);
}

bool MSiege::bCannonHolds(const MCommanderHandle& commander) const {
  if (!bPresent(commander)) return bChance(kHoldChance);
  // Politics lowers the chance from the 70 that holds without a commander: 60 gives 58 and 100
  // gives 50.
  return bChance(static_cast<uint32_t>(iLess(kHoldChance, commander->iPolitics() / 5)));
}

int32_t MSiege::iMannedWalls(MSiegeWallList& list) const {
  list.pSetAt(0, MSiegeWallHandle());
  int32_t n = 0;
  for (int32_t i = 0; i < walls.iCount(); ++i) {
    const MSiegeWallHandle wall = walls.pAt(i);
    // Absent sections are dropped before their posts are asked for soldiers. The list starts with
    // a none entry, as the candidate lists of the computer's turns do.
    if (!wall->bIsAbsent() && wall->pPost()->iSoldiers() > 0) list.pSetAt(n++, wall);
  }
  return n;
}

// --- Merit and skills --------------------------------------------------------------------------------

void MSiege::vAwardMerit(const MCommanderHandle& commander, int32_t type) const {
  static constexpr int32_t kMeritByType[] = {1, 5, 3, 3, 2};
  // The type is the index into the table, so the range is tested before it is used. Type 1 earns
  // the most, 5; a type outside the table or a missing commander earns nothing.
  if (!bPresent(commander) || type < 0 || type >= static_cast<int32_t>(std::size(kMeritByType))) return;
  commander->iGainMerit(kMeritByType[type], false);
}

bool MSiege::bCommanderIsNinja(const MCommanderHandle& commander) {
  return bPresent(commander) && commander->bIsNinja();
}

// Each of these skill questions answers no for a none or invalid commander, so callers can pass a
// piece's commander without testing him, as iTunnelPieces does.
bool MSiege::bCommanderHasTunnelSkill(const MCommanderHandle& commander) {
  return bPresent(commander) && commander->bHasTunnelSkill();
}

bool MSiege::bCommanderHasDiplomacySkill(const MCommanderHandle& commander) {
  return bPresent(commander) && commander->bHasDiplomacySkill();
}

bool MSiege::bCommanderHasFirePotSkill(const MCommanderHandle& commander) {
  return bPresent(commander) && commander->bHasFirePotSkill();
}

bool MSiege::bCommanderHasSword(const MCommanderHandle& commander) {
  // Being a swordmaster is not enough; he must also own this very sword. The range has the same
  // number at both ends and so covers one treasure.
  return bPresent(commander) && commander->bProfessionIsSwordmaster() &&
         commander->bOwnsTreasureInRange(kSwordTreasure, kSwordTreasure);
}
