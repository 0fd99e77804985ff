/*
 * Chooses and carries out the action of one computer-led troop in a field battle.
 * bComputerTroopAction notes the side's general in gOwnGeneralTroop, which the rally and guard
 * decisions read later, then tries a move, a rally and an attack until one succeeds, with a second
 * try at moving as the last resort. For an attack every troop on the field is scored, and the best
 * command is left on the target itself, where bComputerAttack picks it up. Moves rate free cells
 * by setting the troop on them for a moment, then follow the labels of the latest board path
 * search, so a search and its use belong together.
 */
#include "battle/field/battle_ai.h"

#include <algorithm>

#include "battle/field/attack_damage.h"
#include "battle/field/attack_execution.h"
#include "battle/field/battle_commands.h"
#include "battle/field/battle_window.h"
#include "battle/field/board_path.h"
#include "battle/field/field_battle.h"
#include "battle/field/tactics.h"
#include "battle/field/troop.h"
#include "people/commander.h"
#include "platform/util.h"
#include "world/game_state.h"

// One score for each troop, placed by iTroopSlot. pChooseTarget clears and refills the table for
// every actor, so it holds the last actor's view.
int32_t gTargetScores[kTroopCount] = {};
// Set at the start of bComputerTroopAction, and the none handle when the side has no general with
// men. bComputerTactic and pGuardCell rely on it being current.
MTroopHandle gOwnGeneralTroop;

namespace {

const MPoint kNoCell(-1, -1);

// The attack kinds a troop's threat and potential count: cannon is left out.
constexpr int32_t kRatedAttackKinds = 5;
// The divisors of the payoff of holding the enemy, for 挑発 and for 酒盛.
constexpr int32_t kProvokePayoffDivisor = 20;
// The smaller divisor makes this payoff the larger one: 400 men count 400 / 16 + 1 = 26 here and
// 400 / 20 + 1 = 21 for the other.
constexpr int32_t kFeastPayoffDivisor = 16;

bool bQuick() { return gFieldBattle.bIsQuick(); }

bool bIsCell(const MPoint& cell) { return cell.x != -1; }

int32_t iOtherSide(const MTroopHandle& troop) { return troop->iSideIndex() == 1 ? 0 : 1; }

// The near half has rows 0 to 2 and the far half rows 3 to 5, so the two front rows lie next to
// each other.
int32_t iFrontRow(const MTroopHandle& troop) { return troop->bOnNearRows() ? 2 : 3; }

bool bOnFrontRow(const MTroopHandle& troop) { return troop->pPosition().y == iFrontRow(troop); }

// A step backward leads away from the enemy: toward row 0 on the near rows, row 5 on
// the far ones.
bool bLeadsBackward(const MTroopHandle& troop, int32_t fromRow, int32_t toRow) {
  // Both comparisons are strict, so a sideways step does not count as backward.
  return troop->bOnNearRows() ? toRow < fromRow : toRow > fromRow;
}

int32_t iFirstOwnRow(const MTroopHandle& troop) { return troop->bOnNearRows() ? 0 : 3; }

int32_t iTroopsWithMen(int32_t sideIndex) {
  const MTroopList& all = gFieldBattle.rTroops();
  int32_t n = 0;
  for (int32_t i = 0; i < all.iCount(); ++i) {
    const MTroopHandle t = all.pAt(i);
    if (bInUse(t) && t->iSideIndex() == sideIndex && t->bHasMen()) ++n;
  }
  return n;
}

// What a move asks first: a watched battle, a troop free to act, a side with more
// than this one troop.
bool bMayMove(const MTroopHandle& troop) {
  return !bQuick() && bInUse(troop) && !troop->bHasActed() && !troop->bIsHeld() &&
         iTroopsWithMen(troop->iSideIndex()) >= 2;
}

// The best estimate of the attacker against the defender over the rated kinds whose
// test holds; 0 when none does.
int32_t iBestEstimate(const MTroopHandle& attacker, const MTroopHandle& defender) {
  int32_t best = 0;
  for (int32_t k = 0; k < kRatedAttackKinds; ++k) {
    if (gAttackTests[k](attacker, defender)) best = std::max(best, gAttackEstimates[k](attacker, defender));
  }
  return best;
}

// The sum over the other side's troops with men, the troop attacking or attacked.
int32_t iSumOverEnemies(const MTroopHandle& troop, bool troopAttacks) {
  const MTroopList& all = gFieldBattle.rTroops();
  int32_t sum = 0;
  for (int32_t i = 0; i < all.iCount(); ++i) {
    const MTroopHandle t = all.pAt(i);
    if (!bInUse(t) || t->iSideIndex() == troop->iSideIndex() || !t->bHasMen()) continue;
    sum += troopAttacks ? iBestEstimate(troop, t) : iBestEstimate(t, troop);
  }
  return sum;
}

// A value of the troop as if it stood on the cell; the board itself is not changed.
template <class Rate>
int32_t iRatedAt(const MTroopHandle& troop, const MPoint& cell, Rate rate) {
  // The rating reads the troop's own position, so the troop carries the trial cell during the
  // call. The old position must be put back before anything else looks at the troop, or it would
  // stand on a cell the board does not know of.
  const MPoint home = troop->pPosition();
  troop->vSetPosition(cell);
  const int32_t value = rate(troop);
  troop->vSetPosition(home);
  return value;
}

// The first free cell of the troop's half (rows in order, columns 0-2) whose value
// beats the best so far, starting from the value where it stands; kNoCell when none.
template <class Better, class Rate>
MPoint pBestCellOfHalf(const MTroopHandle& troop, int32_t& best, Better better, Rate rate) {
  // best goes in as the value to beat and comes out as the value of the cell found, which
  // pBestAttackCell uses afterwards. With a strict comparison the first of several equal cells is
  // kept.
  MPoint found = kNoCell;
  const int32_t first = iFirstOwnRow(troop);
  for (int32_t row = first; row < first + 3; ++row) {
    for (int32_t column = 0; column < kBoardColumns; ++column) {
      if (gFieldBattle.bCellHasFlag(column, row, CELL_OCCUPIED)) continue;
      const int32_t value = iRatedAt(troop, MPoint(column, row), rate);
      if (better(value, best)) {
        best = value;
        found = MPoint(column, row);
      }
    }
  }
  return found;
}

// The first step of a search already made, from the cell, when it stays on the board:
// the cell it reaches, or kNoCell.
MPoint pFirstStep(const MPoint& from) {
  // Reads the labels left by the last iBoardPathSearch, so no other search may come between that
  // one and this call. No direction, or a step off the board, gives kNoCell.
  const int32_t direction = iBestStepToward(from.x, from.y);
  int32_t column = from.x;
  int32_t row = from.y;
  if (direction == kNoBattleValue || !bBoardStep(column, row, direction)) return kNoCell;
  return MPoint(column, row);
}

// The plain draws that decide whether the computer thinks of a status tactic.
bool bThinks(const MTroopHandle& actor) {
  // Two draws must both go well: one on the commander's wits, one that eases as the months pass.
  // At month 0 the second fails 96 times in 100, at month 60 36 times, and from month 91 on 5
  // times. Wits of 70 at month 60 therefore pass about 45 times in 100.
  const int32_t wits = std::max(0, actor->iCommanderWits());
  if (!bChance(static_cast<uint32_t>(wits))) return false;
  const int32_t early = std::max(96 - gGameState.iMonthsPlayed(), 5);
  return !bChance(static_cast<uint32_t>(early));
}

// 挑発 and 酒盛: the payoff when the computer thinks of it and the roll succeeds.
int32_t iScoreHolding(const MTroopHandle& actor, const MTroopHandle& target, MBattleValue chance, int32_t divisor) {
  // A score of 1 to 5 stands in when the tactic is not thought of or its roll fails. It is above 0
  // so that the command can still win when nothing better is open.
  const int32_t r = 1 + iRandomBelow(5);
  if (bThinksOfTactic(actor, target, true) && iCombatPercent(chance(actor, target), actor, target)) {
    return iStatusPayoff(actor, iHeldRecoveryChance, divisor);
  }
  return r;
}

}  // namespace

// --- Slots and the general -------------------------------------------------------------------------

int32_t iTroopSlot(const MTroopHandle& troop) {
  // A board code that leads outside the table falls back to the first slot of the side, so the
  // index is in range for gTargetScores.
  const int32_t side = std::clamp(troop->iSideIndex(), 0, 1);
  const int32_t slot = kTroopsPerSide * side + troop->iBoardCode();
  return slot >= 0 && slot < kTroopCount ? slot : kTroopsPerSide * side;
}

bool bIsOwnSideGeneral(const MTroopHandle& troop) {
  return bInUse(troop) && pGeneralTroopOfSide(troop->iSideIndex()) == troop;
}

MTroopHandle pGeneralTroopOfSide(int32_t sideIndex) {
  const MTroopList& all = gFieldBattle.rTroops();
  for (int32_t i = 0; i < all.iCount(); ++i) {
    const MTroopHandle t = all.pAt(i);
    if (bInUse(t) && t->iSideIndex() == sideIndex && t->bHasMen() && t->bIsGeneral()) return t;
  }
  return MTroopHandle();
}

// --- The troop's action ------------------------------------------------------------------------------

bool MFieldBattle::bComputerTroopAction(const MTroopHandle& troop) {
  // Each path returns false, whether the troop acted or not; what it did shows in its acted flag.
  // The general first tries to fall back while the others manoeuvre, and the first attempt that
  // succeeds ends the turn because the later ones are not evaluated.
  if (!bInUse(troop) || troop->bHasActed()) return false;
  gOwnGeneralTroop = pGeneralTroopOfSide(troop->iSideIndex());
  const bool general = gOwnGeneralTroop == troop;
  const bool moved = general ? bComputerWithdraw(troop) : bComputerManoeuvre(troop, false);
  if (moved || bComputerTactic(troop) || bComputerAttack(troop)) return false;

  const int32_t men = troop->iSoldiers();
  // The troop's men are added to the side's figure before the share is taken: 40 men and a side
  // figure of 960 give 4000 / 1000 = 4 percent, which counts as few.
  const int32_t total = men + iSideSoldiers(troop->iSideIndex());
  const bool few = total > 0 && static_cast<int64_t>(men) * 100 / total < 5;
  const bool idleHorse = troop->iKind() == TROOP_KIND_CAVALRY && !bHasAttackTarget(troop, false);
  if (idleHorse || general || few) {
    bComputerWithdraw(troop);
  } else {
    bComputerManoeuvre(troop, true);
  }
  return false;
}

// Takes one step toward the safest cell of the troop's half, and only if that step leads backward.
// Any refusal leaves the troop unacted, so the caller can go on to another action.
bool bComputerWithdraw(const MTroopHandle& troop) {
  if (!bMayMove(troop)) return false;
  const MPoint goal = pSafestCell(troop);
  if (!bIsCell(goal)) return false;
  iBoardPathSearch(goal.x, goal.y, PATH_STOP_AT_TROOP | PATH_PASS_OCCUPIED, 2, troop);
  const MPoint from = troop->pPosition();
  const MPoint step = pFirstStep(from);
  if (!bIsCell(step) || !bLeadsBackward(troop, from.y, step.y)) return false;
  if (!bStepAlongPath(troop, goal.x, goal.y)) return false;
  troop->vSetActed();
  return true;
}

bool bComputerManoeuvre(const MTroopHandle& troop, bool anyDay) {
  // Without anyDay a manoeuvre is limited to days up to 3. Making way for the general comes before
  // looking for a better cell to attack from.
  if (!bMayMove(troop) || (!anyDay && gFieldBattle.iDay() > 3)) return false;
  MPoint goal = pGuardCell(troop);
  if (!bIsCell(goal)) goal = pBestAttackCell(troop);
  if (!bIsCell(goal)) return false;
  // The search is made here even after pGuardCell, because that one lays labels of its own for the
  // general's refuge.
  iBoardPathSearch(goal.x, goal.y, PATH_STOP_AT_TROOP | PATH_FREE_CELLS, 2, troop);
  const MPoint step = pFirstStep(troop->pPosition());
  if (!bIsCell(step) || iBoardLabelAt(step.x, step.y) >= 6) return false;
  if (!bStepAlongPath(troop, goal.x, goal.y)) return false;
  troop->vSetActed();
  return true;
}

bool bComputerTactic(const MTroopHandle& troop) {
  if (!bInUse(troop) || gOwnGeneralTroop != troop || troop->bHasActed() || troop->bIsHeld()) return false;
  const MTroopList& all = gFieldBattle.rTroops();
  int64_t held = 0;
  for (int32_t i = 0; i < all.iCount(); ++i) {
    const MTroopHandle t = all.pAt(i);
    if (bInUse(t) && t->iSideIndex() == troop->iSideIndex() && t->bHasFlagBits(TROOP_RECOVERABLE)) {
      held += t->iSoldiers();
    }
  }
  if (held == 0) return false;
  const int64_t total = iSideSoldiers(troop->iSideIndex());
  // While the general can still strike, a rally must be worth it: with 300 men held and a side
  // figure of 1700 the share is 30000 / 2000 = 15 percent, and he leaves it. held is above 0 here,
  // so the divisor is too.
  if (iAttackPotential(troop) > 10 && held * 100 / (held + total) < 20) return false;
  const MTroopHandle target = pBestTacticTarget(troop, TACTIC_RALLY - TACTIC_PROVOKE);
  if (!bInUse(target) || !bCanRally(troop, target)) return false;
  bRally(troop, target);
  troop->vSetActed();
  return true;
}

bool MFieldBattle::bComputerAttack(const MTroopHandle& troop) {
  if (!bInUse(troop) || troop->bHasActed()) return false;
  const MTroopHandle target = pChooseTarget(troop);
  if (!bInUse(target) || !target->bHasMen()) return false;
  // The command was stored on the target by iScoreCommand during pChooseTarget. The range check
  // keeps it inside the tables, and its test is asked again before anything is carried out.
  const int32_t k = target->iPlannedCommand();
  if (k < 0 || k > TACTIC_FIRE) return false;
  const MBattleTest test = gBattleCommandTests[k];
  if (test == nullptr || !test(troop, target)) return false;
  if (k >= TACTIC_PROVOKE) {
    gBattleCommandExecutors[k](troop, target);
  } else {
    const bool followUp = gAttackExecutors[k](troop, target);
    // The cannon's executor raises the aptitude itself.
    if (k != ATTACK_CANNON) vAptitudeAfterFight(troop, target);
    vRedrawFieldBattle(bIsQuick());
    if (followUp) vFollowUpAttack(troop, k);
  }
  troop->vSetActed();
  return true;
}

// --- The target and the command ------------------------------------------------------------------------

MTroopHandle pChooseTarget(const MTroopHandle& actor) {
  // Works in two passes: the first scores every troop in use and leaves a planned command on it,
  // the second picks the winner. The none handle comes back when no score is above 0.
  std::fill(std::begin(gTargetScores), std::end(gTargetScores), 0);
  const MTroopList& all = gFieldBattle.rTroops();
  MTroopHandle best;
  int32_t bestScore = 0;
  for (int32_t i = 0; i < all.iCount(); ++i) {
    const MTroopHandle t = all.pAt(i);
    if (!bInUse(t)) continue;
    gTargetScores[iTroopSlot(t)] = iScoreCommand(actor, t);
  }
  // The first highest stored score above 0: equal scores keep the battle's order.
  for (int32_t i = 0; i < all.iCount(); ++i) {
    const MTroopHandle t = all.pAt(i);
    if (!bInUse(t)) continue;
    const int32_t score = gTargetScores[iTroopSlot(t)];
    if (score > bestScore) {
      bestScore = score;
      best = t;
    }
  }
  return best;
}

int32_t iScoreCommand(const MTroopHandle& actor, const MTroopHandle& target) {
  // Cleared first, so that a plan left by an earlier actor cannot be taken for this one's.
  target->vSetPlannedCommand(kNoBattleValue);
  bool marks[kBattleCommandCount];
  if (iPossibleCommandsAI(actor, target, marks) == 0) return 0;
  const bool enemyGeneral = pGeneralTroopOfSide(iOtherSide(actor)) == target;
  int32_t best = 0;
  int32_t winner = kNoBattleValue;
  for (int32_t i = 0; i <= TACTIC_FIRE; ++i) {
    if (!marks[i] || gCommandScorers[i] == nullptr) continue;
    int64_t s = gCommandScorers[i](actor, target);
    // Attacks on the enemy general count threefold, tactics do not. Destroying his troop of 200
    // men scores (2000 + 300) * 3 = 6900. The 64-bit value leaves room for this before the cap.
    if (i < kAttackKindCount && enemyGeneral) s *= 3;
    const int32_t score = static_cast<int32_t>(std::min<int64_t>(s, kNoBattleValue - 1));
    // A score of 0 cannot win, and of equal scores the command with the lower index stays.
    if (score > best) {
      best = score;
      winner = i;
    }
  }
  if (winner == kNoBattleValue) return 0;
  target->vSetPlannedCommand(winner);
  return std::max(best, 1);
}

// marks must have room for kBattleCommandCount entries. All are cleared first, so entries past
// TACTIC_FIRE stay false. Returns how many commands passed their test.
int32_t iPossibleCommandsAI(const MTroopHandle& actor, const MTroopHandle& target, bool* marks) {
  std::fill(marks, marks + kBattleCommandCount, false);
  if (!bInUse(actor) || !bInUse(target)) return 0;
  if (actor->iSideIndex() == target->iSideIndex() || !actor->bHasMen() || !target->bHasMen()) return 0;
  // A provoked troop may still attack; the other holds leave it nothing.
  if (actor->bCannotAct() || actor->bHasFlagBits(TROOP_CONFUSED | TROOP_FEASTING | TROOP_BURNING)) return 0;
  int32_t n = 0;
  for (int32_t i = 0; i <= TACTIC_FIRE; ++i) {
    const MBattleTest test = gBattleCommandTests[i];
    marks[i] = test != nullptr && test(actor, target);
    if (marks[i]) ++n;
  }
  return n;
}

// --- Scorers ----------------------------------------------------------------------------------------------

int32_t iKillBonus(const MTroopHandle& target) { return target->iSoldiers() * 10 + 300; }

// Nearer targets earn more: a value of 240 at row distance 1 adds 240 * 5 / 12 = 100, and from
// distance 6 on nothing is added.
int32_t iDistanceBonus(const MTroopHandle& actor, const MTroopHandle& target, int32_t x) {
  return x * std::max(0, 6 - iRowDistance(actor, target)) / 12;
}

int32_t iScoreNormal(const MTroopHandle& actor, const MTroopHandle& target) {
  // The high base hides differences in damage, so a provoked troop picks among its plain attacks
  // almost by the random part.
  if (actor->bIsProvoked()) return 2000 + iCombatRandom(20, actor, target);
  const int32_t n = target->iSoldiers();
  const int32_t c = iDamageNormal(actor, target);
  int32_t score = 0;
  // A blow that destroys the target, or puts its general to flight, earns the kill bonus whatever
  // the counterblow. Otherwise the side's own general holds back when the counterblow would finish
  // him: with 150 men, dealing 180 and taking 160, he scores 20, while another troop would score
  // 180.
  if (c < n && !bGeneralFleesRoll(actor, target, 1)) {
    const int32_t d = iDamageNormal(target, actor);
    score = bIsOwnSideGeneral(actor) && d >= actor->iSoldiers() ? std::max(0, c - d) : c;
  } else {
    score = iKillBonus(target);
  }
  // The attacker never lets a day pass while it can strike.
  if (score == 0 && actor->iSideIndex() == 1) score = 1;
  return score;
}

int32_t iScoreVolley(const MTroopHandle& actor, const MTroopHandle& target) {
  const int32_t r = iDamageVolley(actor, target);
  if (r >= target->iSoldiers()) return iKillBonus(target);
  if (!bIsOwnSideGeneral(actor)) return r;
  const int32_t counter = iDamageNormal(target, actor);
  return counter < actor->iSoldiers() ? r : std::max(0, r - counter);
}

int32_t iScoreBow(const MTroopHandle& actor, const MTroopHandle& target) {
  const int32_t b = iDamageBow(actor, target);
  if (b >= target->iSoldiers()) return iKillBonus(target);
  return b + iDistanceBonus(actor, target, b);
}

int32_t iScoreCharge(const MTroopHandle& actor, const MTroopHandle& target) {
  const int32_t b = iDamageCharge(actor, target);
  const int32_t c = iDamageNormal(target, actor);
  int32_t d = bIsOwnSideGeneral(actor) && c >= actor->iSoldiers() ? std::max(0, b - c) : b;
  // Unlike the plain attack, the charge weighs the counterblow before the kill. A general with 100
  // men who would deal 150 and take 170 scores 0, even against a target of 140 men.
  if (d != 0 && b >= target->iSoldiers()) d = iKillBonus(target);
  return d + iDistanceBonus(actor, target, d);
}

int32_t iScoreGuns(const MTroopHandle& actor, const MTroopHandle& target) {
  const int32_t n = target->iSoldiers();
  const int32_t b = iDamageGuns(actor, target);
  int32_t score = 0;
  if (b >= n) {
    score = iKillBonus(target);
  } else if (bGeneralFleesRoll(actor, target, 0)) {
    // A fleeing general is worth more than a destroyed troop: for 120 men 1700 against 1500.
    score = n * 10 + 500;
  } else {
    score = b + iDistanceBonus(actor, target, b);
  }
  return actor->pCommander()->bHasVolleySkill() ? score * 2 : score;
}

int32_t iScoreCannon(const MTroopHandle& actor, const MTroopHandle& target) {
  const int32_t n = target->iSoldiers();
  if (bShipSinkRoll(actor, target)) return n * 10 + 500;
  const int32_t d = iDamageCannon(actor, target);
  // Early in a battle the computer fires at a weaker troop now and then; from the
  // sixth day on never.
  const int32_t range = 1 + std::max(0, 5 - gFieldBattle.iDay());
  // The range is 6 on day 0 and shrinks to 1 from day 5 on, so a zero grows more likely by the
  // day. A shot that would destroy the target skips this draw.
  if (d < n && iCombatRandom(range, actor, target) == 0) return 0;
  return iCountSplashTargets(actor, target) * std::max(d, iCombatRandom(300, actor, target));
}

int32_t iScoreProvoke(const MTroopHandle& actor, const MTroopHandle& target) {
  return iScoreHolding(actor, target, iChanceProvoke, kProvokePayoffDivisor);
}

int32_t iScoreFeast(const MTroopHandle& actor, const MTroopHandle& target) {
  return iScoreHolding(actor, target, iChanceFeast, kFeastPayoffDivisor);
}

int32_t iScoreConfuse(const MTroopHandle& actor, const MTroopHandle& target) {
  const int32_t r = 1 + iRandomBelow(5);
  if (!bThinksOfTactic(actor, target, false) || !iCombatPercent(iChanceConfuse(actor, target), actor, target)) {
    return r;
  }
  // Each further troop that the confusion reaches adds the same fifth of the first target's men,
  // not of its own: 500 men give 100, and two more troops make it 300.
  const int32_t share = target->iSoldiers() / 5;
  int32_t score = share;
  const MTroopList& all = gFieldBattle.rTroops();
  for (int32_t i = 0; i < all.iCount(); ++i) {
    const MTroopHandle t = all.pAt(i);
    if (bSpreadsConfusion(target, t) && iCombatPercent(iSpreadConfusionChance(actor, t), actor, t)) score += share;
  }
  return score;
}

int32_t iScoreFire(const MTroopHandle& actor, const MTroopHandle& target) {
  const int32_t r = 1 + iRandomBelow(5);
  if (!bThinksOfTactic(actor, target, false) || !iCombatPercent(iChanceFire(actor, target), actor, target)) {
    return r;
  }
  const int32_t share = target->iSoldiers() / 5;
  int32_t score = share;
  // The spread counts for a ninja commander alone, and with half the chance of a direct fire.
  if (!actor->pCommander()->bIsNinja()) return score;
  const MTroopList& all = gFieldBattle.rTroops();
  for (int32_t i = 0; i < all.iCount(); ++i) {
    const MTroopHandle t = all.pAt(i);
    if (bFireSpreads(target, t) && iCombatPercent(iChanceFire(actor, t) / 2, actor, t)) score += share;
  }
  return score;
}

// Rallying is decided in bComputerTactic, so it takes no part in the contest of scores.
int32_t iScoreRally(const MTroopHandle&, const MTroopHandle&) { return 0; }

int32_t iScoreDestroy(const MTroopHandle& actor, const MTroopHandle& target) {
  // This tactic does not ask bThinksOfTactic. With a random part of 7 and a weight of 3 it scores
  // 7 + 30 + 1 = 38, or 76 when the roll succeeds.
  const int32_t s = iCombatRandom(20, actor, target) + 10 * target->iAptitudeWeight() + 1;
  return iCombatPercent(iChanceDestroy(actor, target), actor, target) ? s * 2 : s;
}

// The hard level lifts the limits on day and target. On other levels the tactic waits until day 0
// is over, and with againstGeneralOnly the target must be its side's general. The draws of bThinks
// apply on every level.
bool bThinksOfTactic(const MTroopHandle& actor, const MTroopHandle& target, bool againstGeneralOnly) {
  const bool upper = gGameState.bHardLevel();
  const bool later = gFieldBattle.iDay() != 0 && (!againstGeneralOnly || bIsOwnSideGeneral(target));
  return (upper || later) && bThinks(actor);
}

// The sum runs over the whole enemy side, not just the target. Each troop can count twice, once if
// it has yet to act and once if its recovery roll fails: with divisor 20, 400 men bring 21 or 42.
// The lower bound of 1 keeps the division valid.
int32_t iStatusPayoff(const MTroopHandle& actor, MRecoveryChance chance, int32_t divisor) {
  const MTroopList& all = gFieldBattle.rTroops();
  const int32_t d = std::max(1, divisor);
  int32_t payoff = 0;
  for (int32_t i = 0; i < all.iCount(); ++i) {
    const MTroopHandle t = all.pAt(i);
    if (!bInUse(t) || t->iSideIndex() == actor->iSideIndex() || !t->bHasMen()) continue;
    const int32_t share = t->iSoldiers() / d + 1;
    if (!t->bHasActed()) payoff += share;
    // The night's recovery rolls the same month-stable test: this counts the troops
    // that will in fact stay held.
    if (!iCombatPercent(chance(t), t, t)) payoff += share;
  }
  return payoff;
}

// --- Rating cells --------------------------------------------------------------------------------------------

int32_t iThreatOnTroop(const MTroopHandle& troop) {
  // Both parts depend on where the troop stands, which is what lets iRatedAt compare cells with
  // this function.
  return iRowTerm(troop, troop->pPosition().y) + iSumOverEnemies(troop, false);
}

int32_t iAttackPotential(const MTroopHandle& troop) {
  return iRowTerm(troop, troop->pPosition().y) + iSumOverEnemies(troop, true);
}

MPoint pSafestCell(const MTroopHandle& troop) {
  if (!bInUse(troop) || troop->bIsHeld() || troop->bIsOffBoard()) return kNoCell;
  // The present threat is the mark to beat, so a troop already on its safest cell gets kNoCell and
  // stays.
  int32_t best = iThreatOnTroop(troop);
  return pBestCellOfHalf(
      troop, best, [](int32_t value, int32_t b) { return value < b; }, iThreatOnTroop);
}

MPoint pBestAttackCell(const MTroopHandle& troop) {
  if (!bInUse(troop) || troop->bIsHeld() || troop->bIsOffBoard() || bOnFrontRow(troop)) return kNoCell;
  const int32_t here = iAttackPotential(troop);
  int32_t best = here;
  const MPoint cell = pBestCellOfHalf(
      troop, best, [](int32_t value, int32_t b) { return value > b; }, iAttackPotential);
  if (!bIsCell(cell)) return kNoCell;
  const int64_t sum = static_cast<int64_t>(best) + here;
  // The new cell must hold more than half of the two values together, after rounding down. From
  // 100 here, 104 gives 10400 / 204 = 50 and is refused, while 105 gives 10500 / 205 = 51 and is
  // taken.
  return sum > 0 && best * int64_t{100} / sum > 50 ? cell : kNoCell;
}

MPoint pGuardCell(const MTroopHandle& troop) {
  const MTroopHandle general = gOwnGeneralTroop;
  if (!bInUse(general) || !bInUse(troop) || iTroopDistance(general, troop) != 1 || bOnFrontRow(troop)) {
    return kNoCell;
  }
  // The general's own withdrawal is played through with the same search settings as in
  // bComputerWithdraw, so the step found here is the one he would try himself.
  const MPoint refuge = pSafestCell(general);
  if (!bIsCell(refuge)) return kNoCell;
  iBoardPathSearch(refuge.x, refuge.y, PATH_STOP_AT_TROOP | PATH_PASS_OCCUPIED, 2, general);
  const MPoint from = general->pPosition();
  const MPoint step = pFirstStep(from);
  // The general would fall back onto this troop's cell: the troop makes way.
  if (!bIsCell(step) || !bLeadsBackward(general, from.y, step.y) || step != troop->pPosition()) return kNoCell;
  return pStepAsideCell(troop, refuge.x, refuge.y);
}

MPoint pStepAsideCell(const MTroopHandle& troop, int32_t column, int32_t row) {
  if (!bInUse(troop) || troop->bIsOffBoard()) return kNoCell;
  const MPoint from = troop->pPosition();
  const int32_t* order = iCoinFlipValue();
  MPoint found = kNoCell;
  int32_t best = -1;
  for (int32_t i = 0; i < kStepOrderLength; ++i) {
    int32_t c = from.x;
    int32_t r = from.y;
    if (!bBoardStep(c, r, order[i]) || !bInTroopRows(troop, r)) continue;
    if (gFieldBattle.bCellHasFlag(c, r, CELL_OCCUPIED)) continue;
    // Any free cell but the general's refuge; the refuge only when it is the one left.
    const int32_t score = iRowTerm(troop, from.y) + 10 + (MPoint(c, r) != MPoint(column, row) ? 10 : 0);
    if (score > best) {
      best = score;
      found = MPoint(c, r);
    }
  }
  return found;
}

// Clears what outlives a single decision: the scores, the noted general and the labels of the last
// path search.
void vResetBattleAIForTest() {
  std::fill(std::begin(gTargetScores), std::end(gTargetScores), 0);
  gOwnGeneralTroop = MTroopHandle();
  vResetBoardLabels();
}
