/*
 * Turns a command number into action through parallel tables of names, icons, tests, runners,
 * executors, chances and scorers, so their entries must stay in the same order. On a player's turn
 * the tests decide which commands the menu offers, and the chosen one runs as an attack or through
 * a runner, repeating until something is carried out or the troop has acted. An attack marks its
 * targets, lets the player pick, executes, trains aptitudes and may lead to one follow-up. The
 * functions share the battle's troop list, its cell flags and each troop's acted flag; marks set
 * for a pick are cleared before the result is used.
 */
#include "battle/field/battle_commands.h"

#include <string>

#include "battle/field/attack_damage.h"
#include "battle/field/attack_execution.h"
#include "battle/field/battle_ai.h"
#include "battle/field/battle_presentation.h"
#include "battle/field/battle_window.h"
#include "battle/field/command_menu.h"
#include "battle/field/field_battle.h"
#include "battle/field/pick_prompt.h"
#include "battle/field/tactics.h"
#include "battle/field/troop.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "windows/commander_info_window.h"
#include "windows/commander_list_window.h"
#include "world/world.h"

// --- The tables -----------------------------------------------------------------------------------

const char* const gAttackNames[kAttackKindCount] = {SJ("通常"), SJ("一斉"), SJ("弓"),
                                                    SJ("突撃"), SJ("鉄砲"), SJ("大砲")};
// Indexed by command number minus kAttackKindCount, like gCommandRunners and the AI tactic tables:
// command 6 is entry 0 and command 15 is entry 9.
const char* const gTacticNames[kTacticCommandCount] = {SJ("挑発"), SJ("混乱"), SJ("酒盛"), SJ("一喝"), SJ("破壊"),
                                                       SJ("放火"), SJ("待機"), SJ("退却"), SJ("委任"), SJ("移動")};
const int32_t gBattleCommandIcons[kBattleCommandCount] = {260, 254, 261, 259, 157, 159, 249, 256,
                                                          257, 255, 252, 251, 258, 250, 253, 262};
const int32_t gBattleCommandHelp[kBattleCommandCount] = {4550, 4640, 4560, 4650, 4562, 4570, 4590, 4600,
                                                         4610, 4630, 4580, 4620, 4670, 4680, 4690, 4660};

// As a test for waiting, retreating and delegating, this lets iCountTargets count each in-use
// troop on the board, the actor included, so these commands need no special case in
// iUsableCommands.
bool bCommandAlways(const MTroopHandle&, const MTroopHandle&) { return true; }
bool bCommandNever(const MTroopHandle&, const MTroopHandle&) { return false; }
int32_t iNoChance(const MTroopHandle&, const MTroopHandle&) { return 0; }
bool bExecutorDone(const MTroopHandle&, const MTroopHandle&) { return true; }

namespace {

// Wraps the member function so that moving fits the plain function pointer type of
// gCommandRunners.
bool bRunMove(const MTroopHandle& troop) { return gFieldBattle.bCommandMove(troop); }

}  // namespace

// Indexed by the full command number. The first six entries repeat gAttackTests in the same order,
// so that a command offered in the menu passes the same test again when its target is picked.
const MBattleTest gBattleCommandTests[kBattleCommandCount] = {
    bCanAttackNormal, bCanAttackVolley, bCanAttackBow,  bCanAttackCharge, bCanAttackGuns, bCanAttackCannon,
    bCanProvoke,      bCanConfuse,      bCanFeast,      bCanRally,        bCanDestroy,    bCanSetFire,
    bCommandAlways,   bCommandAlways,   bCommandAlways, bCanMove};
const MBattleTest gAttackTests[kAttackKindCount] = {bCanAttackNormal, bCanAttackVolley, bCanAttackBow,
                                                    bCanAttackCharge, bCanAttackGuns,   bCanAttackCannon};
const MBattleExecutor gAttackExecutors[kAttackKindCount] = {bAttackNormal, bAttackVolley, bAttackBow,
                                                            bAttackCharge, bAttackGuns,   bAttackCannon};
const MBattleValue gAttackEstimates[kAttackKindCount] = {iDamageNormal, iDamageVolley, iDamageBow,
                                                         iDamageCharge, iDamageGuns,   iDamageCannon};
// Runners handle the player's whole dialogue for a command, while the executors below take a
// target that is already chosen. Entries from WAIT on set the acted flag themselves where the turn
// is used up; the tactics before them leave that to bDoCommand.
const MBattleRunner gCommandRunners[kTacticCommandCount] = {bRunProvoke,  bRunConfuse, bRunFeast, bRunRally,
                                                            bRunDestroy,  bRunFire,    bRunWait,  bRunRetreat,
                                                            bRunDelegate, bRunMove};
// The last four commands have no effect on a target, so their entries just report that they are
// done.
const MBattleExecutor gBattleCommandExecutors[kBattleCommandCount] = {
    bAttackNormal, bAttackVolley, bAttackBow,    bAttackCharge, bAttackGuns,    bAttackCannon,
    bProvoke,      bConfuse,      bFeast,        bRally,        bDestroyCannon, bSetFire,
    bExecutorDone, bExecutorDone, bExecutorDone, bExecutorDone};
const MBattleValue gCommandChances[kBattleCommandCount] = {
    iNoChance,    iNoChance,    iNoChance,      iNoChance,   iNoChance, iNoChance, iChanceProvoke, iChanceConfuse,
    iChanceFeast, iChanceRally, iChanceDestroy, iChanceFire, iNoChance, iNoChance, iNoChance,      iNoChance};
// Waiting, retreating, delegating and moving fail here for every target, unlike in
// gBattleCommandTests, so a choice made through this table cannot land on them.
const MBattleTest gTacticTestsAI[kTacticCommandCount] = {bCanProvoke,   bCanConfuse,  bCanFeast,     bCanRally,
                                                         bCanDestroy,   bCanSetFire,  bCommandNever, bCommandNever,
                                                         bCommandNever, bCommandNever};
const MBattleValue gTacticChancesAI[kTacticCommandCount] = {iChanceProvoke, iChanceConfuse, iChanceFeast, iChanceRally,
                                                            iChanceDestroy, iChanceFire,    iNoChance,    iNoChance,
                                                            iNoChance,      iNoChance};
const MBattleValue gCommandScorers[kBattleCommandCount] = {
    iScoreNormal, iScoreVolley, iScoreBow,     iScoreCharge, iScoreGuns, iScoreCannon, iScoreProvoke, iScoreConfuse,
    iScoreFeast,  iScoreRally,  iScoreDestroy, iScoreFire,   iNoChance,  iNoChance,    iNoChance,     iNoChance};

namespace {

bool bQuick() { return gFieldBattle.bIsQuick(); }
void vRedraw() { vRedrawFieldBattle(bQuick()); }

// The text of a message without arguments, kept while a popup shows it.
std::string sPlainMessage(uint16_t n) { return sMessageText(n, nullptr, nullptr, nullptr, nullptr, nullptr); }

bool bAsk(uint16_t n) { return bAskYesNo(sPlainMessage(n).c_str()); }

// The four steps of the board: up, right, down, left.
const MPoint kSteps[4] = {MPoint(0, -1), MPoint(1, 0), MPoint(0, 1), MPoint(-1, 0)};

// The board is split between the sides: rows 0 to 2 belong to the near side and rows 3 to 5 to the
// other.
bool bInOwnRows(const MTroopHandle& troop, int32_t row) {
  return troop->bOnNearRows() ? row >= 0 && row <= 2 : row >= 3 && row <= 5;
}

bool bOnBoard(const MPoint& cell) {
  return cell.x >= 0 && cell.x < kBoardColumns && cell.y >= 0 && cell.y < kBoardRows;
}

// The aptitude a fight trains: 0 foot, 1 cavalry, 2 guns, 4 the navy.
int32_t iTrainedAptitude(const MTroopHandle& troop) {
  const MCommanderHandle c = troop->pCommander();
  switch (troop->iKind()) {
    case TROOP_KIND_FOOT:
      return TROOP_KIND_FOOT;
    case TROOP_KIND_CAVALRY:
      return TROOP_KIND_CAVALRY;
    case TROOP_KIND_GUNS:
      return TROOP_KIND_GUNS;
    case TROOP_KIND_MOUNTED_GUNS:
      // Mounted guns train the weaker of their two aptitudes, and a tie goes to cavalry: guns 2
      // and cavalry 3 train guns, but 3 and 3 train cavalry.
      return c->iGunAptitude() < c->iCavalryAptitude() ? TROOP_KIND_GUNS : TROOP_KIND_CAVALRY;
    default:
      return TROOP_KIND_SHIP;
  }
}

void vRaiseAptitudeOf(MCommander& c, int32_t which) {
  switch (which) {
    case TROOP_KIND_FOOT:
      c.iRaiseFootAptitude();
      break;
    case TROOP_KIND_CAVALRY:
      c.iRaiseCavalryAptitude();
      break;
    case TROOP_KIND_GUNS:
      c.iRaiseGunAptitude();
      break;
    default:
      c.iRaiseNavyAptitude();
      break;
  }
}

const char* sAptitudeName(int32_t which) {
  switch (which) {
    case TROOP_KIND_FOOT:
      return SJ("足軽");
    case TROOP_KIND_CAVALRY:
      return SJ("騎馬");
    case TROOP_KIND_GUNS:
      return SJ("鉄砲");
    default:
      return SJ("水軍");
  }
}

// Levels run from 0 to 6, and anything outside that range, such as the -1 of a commander not in
// use, shows the lowest mark instead of reading past the array.
const char* sLevelLetter(int32_t level) {
  static const char* const kLetters[7] = {SJ("×"), SJ("Ｅ"), SJ("Ｄ"), SJ("Ｃ"), SJ("Ｂ"), SJ("Ａ"), SJ("Ｓ")};
  return kLetters[level >= 0 && level <= 6 ? level : 0];
}

}  // namespace

// --- Availability ---------------------------------------------------------------------------

int32_t iCountTargets(const MTroopHandle& actor, MBattleTest test, bool mark) {
  if (test == nullptr) return 0;
  const MTroopList& all = gFieldBattle.rTroops();
  int32_t n = 0;
  for (int32_t i = 0; i < all.iCount(); ++i) {
    const MTroopHandle t = all.pAt(i);
    // The usage check comes first because the later ones go through the handle. Side and men are
    // not checked here: a test that cares must do so itself, since some commands apply to the
    // actor's own side or to no target at all.
    if (!bInUse(t) || t->bIsOffBoard() || !test(actor, t)) continue;
    ++n;
    if (mark) gFieldBattle.vSetCellFlag(t->pPosition().x, t->pPosition().y, CELL_TARGET_MARK);
  }
  return n;
}

// Fills both arrays in step, so position n in one matches position n in the other; each needs room
// for kBattleCommandCount entries. Either may be null when just the count is wanted. A troop
// without men, held or unable to act gets no commands.
int32_t iUsableCommands(const MTroopHandle& troop, int32_t* commands, int32_t* icons) {
  if (!bInUse(troop) || !troop->bHasMen() || troop->bCannotAct() || troop->bIsHeld()) return 0;
  int32_t n = 0;
  for (int32_t i = 0; i < kBattleCommandCount; ++i) {
    if (iCountTargets(troop, gBattleCommandTests[i], false) == 0) continue;
    if (commands != nullptr) commands[n] = i;
    if (icons != nullptr) icons[n] = gBattleCommandIcons[i];
    ++n;
  }
  return n;
}

// Unlike iCountTargets, this accepts just enemy troops with men, whatever the attack's test says.
// With mark false the board is left untouched.
int32_t MFieldBattle::iMarkTargets(const MTroopHandle& actor, int32_t kind, bool mark) {
  if (kind < 0 || kind >= kAttackKindCount) return 0;
  int32_t n = 0;
  for (int32_t i = 0; i < troops.iCount(); ++i) {
    const MTroopHandle t = troops.pAt(i);
    if (!bInUse(t) || !t->bHasMen() || t->iSideIndex() == actor->iSideIndex() || !gAttackTests[kind](actor, t)) {
      continue;
    }
    ++n;
    if (mark) vSetCellFlag(t->pPosition().x, t->pPosition().y, CELL_TARGET_MARK);
  }
  return n;
}

bool MFieldBattle::bHasAttackTarget(const MTroopHandle& actor, bool mark) {
  bool found = false;
  for (int32_t i = 0; i < troops.iCount(); ++i) {
    const MTroopHandle t = troops.pAt(i);
    if (!bInUse(t) || !t->bHasMen() || t->iSideIndex() == actor->iSideIndex()) continue;
    for (MBattleTest test : gAttackTests) {
      if (!test(actor, t)) continue;
      found = true;
      if (mark) vSetCellFlag(t->pPosition().x, t->pPosition().y, CELL_TARGET_MARK);
      // One attack that reaches the troop is enough, so the remaining kinds are skipped for it.
      break;
    }
    // Stopping early is possible just for a plain query; when marking, the loop must go on to flag
    // the other reachable troops.
    if (found && !mark) return true;
  }
  return found;
}

// --- The player's turn -------------------------------------------------------------------------

bool MFieldBattle::bPlayerCommand(const MTroopHandle& troop) {
  // With no usable command the menu is skipped and the troop's acted flag stays as it was; the
  // check for the battle's end still runs.
  int32_t commands[kBattleCommandCount];
  int32_t icons[kBattleCommandCount];
  const int32_t n = iUsableCommands(troop, commands, icons);
  if (n > 0) {
    while (true) {
      const int32_t choice = iRunBattleCommandMenu(commands, icons, n);
      // A false result, such as a cancelled pick or a refused question, brings the menu back.
      // Delegating returns true without setting the acted flag, which is why the result is tested
      // as well as the flag.
      if (bDoCommand(troop, choice) || troop->bHasActed()) break;
    }
  }
  return bCheckEnd();
}

bool MFieldBattle::bDoCommand(const MTroopHandle& troop, int32_t command) {
  const bool known = command >= 0 && command < kBattleCommandCount;
  vSetCommandHelp(known ? command : WAIT);
  vShowCommandHelp();
  // A number outside the table, such as a menu closed without a choice, is treated as a request to
  // wait, so the player is still asked and can return to the menu.
  if (!known) return bRunWait(troop);
  if (command < kAttackKindCount) return bPlayerAttack(troop, command);
  const MBattleRunner runner = gCommandRunners[command - kAttackKindCount];
  if (runner == nullptr) return false;
  // These runners set the acted flag themselves when it is due. Going through the code below would
  // also mark a troop as having acted after delegation, which must leave its turn open.
  if (command >= WAIT) return runner(troop);
  // A tactic uses the troop's turn once it has been carried out.
  if (!runner(troop)) return false;
  troop->vSetActed();
  return true;
}

bool MFieldBattle::bPlayerAttack(const MTroopHandle& troop, int32_t kind) {
  if (kind < 0 || kind >= kAttackKindCount) return false;
  // The marks are set as a side effect of the count, so they are already on the board for the
  // redraw that follows. With no target nothing was marked and there is nothing to clear.
  if (iMarkTargets(troop, kind, true) == 0) return false;
  vRedraw();
  const MTroopHandle target = pPickBattleTarget(sPlainMessage(kPickTargetPrompt).c_str());
  vClearFlagOnAllCells(CELL_TARGET_MARK);
  vRedraw();
  // The picker's answer is checked again because it may be no troop, one of the actor's own side
  // or one out of reach. Returning false here leaves the turn unused.
  if (!bInUse(target) || target->iSideIndex() == troop->iSideIndex() || !gAttackTests[kind](troop, target)) {
    return false;
  }
  const bool followUp = gAttackExecutors[kind](troop, target);
  // The cannon's executor raises the aptitude itself.
  if (kind != ATTACK_CANNON) vAptitudeAfterFight(troop, target);
  vRedraw();
  // The follow-up runs before the acted flag is set, and the flag is set whether or not a second
  // attack takes place.
  if (followUp) vFollowUpAttack(troop, kind);
  troop->vSetActed();
  return true;
}

// Makes one more attack of the same kind on a random troop that is still in reach. Nothing happens
// if the first attack ended the battle, if the kind is the cannon or if no troop passes the test.
void vFollowUpAttack(const MTroopHandle& troop, int32_t kind) {
  if (gFieldBattle.bCheckEnd()) return;
  // Closing ranks can change positions, so it must come before the candidates are gathered;
  // targets found earlier might no longer be in reach.
  gFieldBattle.vCloseRanksFully();
  if (kind < 0 || kind >= kAttackKindCount || kind == ATTACK_CANNON) return;
  const MBattleTest test = gAttackTests[kind];
  const MTroopList& all = gFieldBattle.rTroops();
  MTroopHandle candidates[kTroopCount];
  int32_t n = 0;
  for (int32_t i = 0; i < all.iCount() && n < kTroopCount; ++i) {
    const MTroopHandle t = all.pAt(i);
    if (bInUse(t) && test(troop, t)) candidates[n++] = t;
  }
  if (n == 0) return;
  const MTroopHandle target = candidates[iRandomBelow(n)];
  if (!test(troop, target)) return;
  vBattleSpeech(troop, target, kFollowUpMessage);
  // Its own follow-up flag is ignored: there is never a third attack.
  gAttackExecutors[kind](troop, target);
  // The second attack gets its own aptitude check, so one turn can raise an aptitude twice.
  vAptitudeAfterFight(troop, target);
  vRedraw();
}

// --- Aptitude gain -----------------------------------------------------------------------------------

int32_t iAptitudeGainChance(const MTroopHandle& troop, bool routed) {
  if (!bInUse(troop) || !bInUse(troop->pCommander()) || troop->iKind() < 0) return 0;
  const int32_t value = troop->iAptitude(iTrainedAptitude(troop));
  // A commander not in use reads -1: nothing of his can rise.
  if (value < 0 || value >= 6) return 0;
  // The chance shrinks as the level rises: level 0 gives 6 / 2 + 1 = 4, level 3 gives 3 / 2 + 1 =
  // 2 by integer division, and level 5 gives 1. A rout multiplies it by five, so level 0 then
  // gives 20. Level 6 is the top and was turned away above.
  const int32_t b = (6 - value) / 2 + 1;
  return routed ? 5 * b : b;
}

bool bRaiseAptitude(const MTroopHandle& troop, bool routed) {
  const int32_t chance = iAptitudeGainChance(troop, routed);
  if (chance == 0 || !bChance(static_cast<uint32_t>(chance))) return false;
  const MCommanderHandle c = troop->pCommander();
  // Kept from before the raise, because asking again could give another answer: mounted guns with
  // guns 2 and cavalry 3 train guns, but once both stand at 3 the tie would name cavalry in the
  // message.
  const int32_t which = iTrainedAptitude(troop);
  vRaiseAptitudeOf(*c, which);
  const std::string name = sAptitudeName(which);
  // Read after the raise, so the message shows the new level.
  const std::string letter = sLevelLetter(troop->iAptitude(which));
  vBattleMessage(sMessageOfCommanderTexts(kAptitudeRisesMessage, c, name.c_str(), letter.c_str()));
  vRedraw();
  return true;
}

// At most one side learns from a fight. The attacker does if the target lost its men or was
// routed, with the fivefold chance just for a rout; otherwise the defender does if the attacker
// has no men left. When both survive unrouted, neither gains.
void vAptitudeAfterFight(const MTroopHandle& actor, const MTroopHandle& target) {
  if (!target->bHasMen() || target->bIsRouted()) {
    bRaiseAptitude(actor, target->bIsRouted());
  } else if (!actor->bHasMen()) {
    bRaiseAptitude(target, false);
  }
}

// --- Move -----------------------------------------------------------------------------------------------

int32_t iMarkMoveCells(const MTroopHandle& troop, bool mark) {
  if (!bInUse(troop) || troop->bIsOffBoard()) return 0;
  const MPoint from = troop->pPosition();
  int32_t n = 0;
  for (const MPoint& step : kSteps) {
    const MPoint cell(from.x + step.x, from.y + step.y);
    // A troop may not cross into the enemy's half: from row 2 on the near side, the step to row 3
    // is refused even if that cell is empty.
    if (!bOnBoard(cell) || !bInOwnRows(troop, cell.y)) continue;
    if (gFieldBattle.bCellHasFlag(cell.x, cell.y, CELL_OCCUPIED)) continue;
    ++n;
    if (mark) gFieldBattle.vSetCellFlag(cell.x, cell.y, kMoveCellMark);
  }
  return n;
}

// The target is ignored, so iCountTargets returns either zero or the number of troops on the
// board; callers should look just at whether it is zero.
bool bCanMove(const MTroopHandle& troop, const MTroopHandle&) {
  return bInUse(troop) && troop->bHasMen() && !troop->bIsHeld() && iMarkMoveCells(troop, false) > 0;
}

// Checks that the cell is on the board and free, but not that it is adjacent or in the troop's own
// rows. Callers must have settled that, as bCommandMove does through the move marks.
bool bMoveTroopTo(const MTroopHandle& troop, const MPoint& cell) {
  if (!bInUse(troop) || !bOnBoard(cell) || gFieldBattle.bCellHasFlag(cell.x, cell.y, CELL_OCCUPIED)) return false;
  const MPoint from = troop->pPosition();
  // The old cell is freed while its position is still known, and the new position is set before
  // the troop is put down, since vPutTroopOnCell is given just the troop.
  gFieldBattle.vVacateCell(from.x, from.y);
  troop->vSetPosition(cell);
  gFieldBattle.vPutTroopOnCell(troop);
  vRedraw();
  return true;
}

bool MFieldBattle::bCommandMove(const MTroopHandle& troop) {
  if (iMarkMoveCells(troop, true) == 0) return false;
  vRedraw();
  int32_t column = -1;
  int32_t row = -1;
  // The mark must be tested before the flags are cleared below, as it is what limits the pick to
  // legal cells. The flag is looked up just after a successful pick, so the initial -1 coordinates
  // are not used for a cancelled one.
  const bool picked = bPickBattleCell(column, row, sPlainMessage(kPickCellPrompt).c_str()) == 10000 &&
                      bCellHasFlag(column, row, kMoveCellMark);
  vClearFlagOnAllCells(kMoveCellMark);
  vRedraw();
  if (!picked || !bMoveTroopTo(troop, MPoint(column, row))) return false;
  troop->vSetActed();
  return true;
}

// --- Wait, retreat, delegate ---------------------------------------------------------------------------

bool bRunWait(const MTroopHandle& troop) {
  if (!bAsk(kWaitQuestion)) return false;
  troop->vSetActed();
  return true;
}

bool bRunRetreat(const MTroopHandle& troop) {
  if (!bAsk(kRetreatQuestion)) return false;
  // The result is recorded for the side that did not retreat: side 1 retreating gives 0, and side
  // 0 gives 1.
  const int32_t other = troop->iSideIndex() == 1 ? 0 : 1;
  const MTroopHandle general = pGeneralTroopOfSide(other);
  // The other side may have no general with men left, in which case the speech is skipped but the
  // retreat still counts.
  if (bInUse(general)) vBattleSpeech(troop, general, kRetreatSpeech);
  gFieldBattle.vSetResult(other, OUTCOME_RETREAT);
  troop->vSetActed();
  return true;
}

// Hands the whole side to the computer, not just this troop. The acted flag is left alone, so the
// menu closes with the troop's turn still unspent.
bool bRunDelegate(const MTroopHandle& troop) {
  if (!bAsk(kDelegateQuestion)) return false;
  const MBattleSideHandle side = gFieldBattle.rSides().pAt(troop->iSideIndex());
  if (!bInUse(side)) return false;
  side->vSetDelegated();
  gWorld.iSetMenuBits(kDelegatedMenuBit);
  return true;
}

// --- The battle menu -------------------------------------------------------------------------------------

void MFieldBattle::vListCommanders() {
  MCommanderList leaders(kCommanderCount);
  for (int32_t i = 0; i < kBattleSideCount; ++i) {
    const MBattleSideHandle side = sides.pAt(i);
    // Sides are expected to fill the list from the front, so the first unused one ends the search.
    if (!bInUse(side)) break;
    leaders.pSetAt(leaders.iCount(), side->pCommander());
  }
  if (leaders.iCount() == 0) return;
  const MCommanderHandle chosen = pChooseCommander(leaders, MHouseHandle(), 0, 0, 0, gEmptyText);
  if (!bInUse(chosen)) return;
  gCommanderInfoWindow.vSetCommander(chosen, 0);
  gCommanderInfoWindow.vOpen();
}

void MFieldBattle::vRecallDelegation() {
  int32_t counted = 0;
  int32_t taken = 0;
  for (int32_t i = 0; i < sides.iCount(); ++i) {
    const MBattleSideHandle side = sides.pAt(i);
    if (!bInUse(side) || !side->bHasPlayerUnit() || !side->bIsDelegated()) continue;
    ++counted;
    side->vClearDelegated();
    if (!side->bIsDelegated()) ++taken;
  }
  // The flag of each side is read back after clearing, and the menu bit goes just when none of
  // them stayed delegated. If two sides were counted and one still reads as delegated, taken is 1
  // against 2 and the bit stays; with no delegated player side it is not touched.
  if (counted > 0 && taken == counted) gWorld.iClearMenuBits(kDelegatedMenuBit);
}
