// The sixteen commands a troop carries out on its turn in a field battle: six attack
// kinds, six tactics, and wait, retreat, delegate and move. The tables keyed by the
// command number serve the player's menu and the computer side alike; the player's
// choice and dispatch, his attack with its follow-up and the aptitude a fight may
// raise live here too.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"

// The command number, stored and passed as a plain integer 0..15.
enum EBattleCommand : int32_t {
  ATTACK_NORMAL = 0,    // 通常
  ATTACK_VOLLEY = 1,    // 一斉
  ATTACK_BOW = 2,       // 弓
  ATTACK_CHARGE = 3,    // 突撃
  ATTACK_GUNS = 4,      // 鉄砲
  ATTACK_CANNON = 5,    // 大砲
  TACTIC_PROVOKE = 6,   // 挑発
  TACTIC_CONFUSE = 7,   // 混乱
  TACTIC_FEAST = 8,     // 酒盛
  TACTIC_RALLY = 9,     // 一喝
  TACTIC_DESTROY = 10,  // 破壊
  TACTIC_FIRE = 11,     // 放火
  WAIT = 12,            // 待機
  RETREAT = 13,         // 退却
  DELEGATE = 14,        // 委任
  MOVE = 15,            // 移動
};

constexpr int32_t kBattleCommandCount = 16;
constexpr int32_t kAttackKindCount = 6;
constexpr int32_t kTacticCommandCount = 10;  // commands 6..15

// A test of a candidate troop for an actor; a value of the pair (a chance, a score,
// a damage); a player's runner of one command; an executor of one command.
using MBattleTest = bool (*)(const MTroopHandle& actor, const MTroopHandle& troop);
using MBattleValue = int32_t (*)(const MTroopHandle& actor, const MTroopHandle& troop);
using MBattleRunner = bool (*)(const MTroopHandle& troop);
using MBattleExecutor = bool (*)(const MTroopHandle& actor, const MTroopHandle& target);

// Captions (Shift-JIS) of commands 0-5 and of 6-15.
extern const char* const gAttackNames[kAttackKindCount];
extern const char* const gTacticNames[kTacticCommandCount];
extern const int32_t gBattleCommandIcons[kBattleCommandCount];
extern const int32_t gBattleCommandHelp[kBattleCommandCount];
// The tables the player and the computer share, keyed by the command (the tactics'
// by command - 6 where a table has ten entries).
extern const MBattleTest gBattleCommandTests[kBattleCommandCount];
extern const MBattleTest gAttackTests[kAttackKindCount];
extern const MBattleExecutor gAttackExecutors[kAttackKindCount];
extern const MBattleValue gAttackEstimates[kAttackKindCount];
extern const MBattleRunner gCommandRunners[kTacticCommandCount];
// The computer's executors (the unit commands already own the name gCommandExecutors).
extern const MBattleExecutor gBattleCommandExecutors[kBattleCommandCount];
extern const MBattleValue gCommandChances[kBattleCommandCount];
extern const MBattleTest gTacticTestsAI[kTacticCommandCount];
extern const MBattleValue gTacticChancesAI[kTacticCommandCount];
// The computer side's scorers; iNoChance for 12-15, which it never plans.
extern const MBattleValue gCommandScorers[kBattleCommandCount];

bool bCommandAlways(const MTroopHandle& actor, const MTroopHandle& troop);
bool bCommandNever(const MTroopHandle& actor, const MTroopHandle& troop);
int32_t iNoChance(const MTroopHandle& actor, const MTroopHandle& troop);
bool bExecutorDone(const MTroopHandle& actor, const MTroopHandle& troop);

// --- Availability ---------------------------------------------------------------------------
// The usable commands in ascending order and their icons (either array may be null);
// their number. A troop without men, unable to act or held has none.
int32_t iUsableCommands(const MTroopHandle& troop, int32_t* commands, int32_t* icons);
// Troops on the board that pass test(actor, troop); with mark, cell bit 0x40 on each.
int32_t iCountTargets(const MTroopHandle& actor, MBattleTest test, bool mark);

// --- Follow-up and aptitude ------------------------------------------------------------------
void vFollowUpAttack(const MTroopHandle& troop, int32_t kind);
// The fight may raise the aptitude of the troop's kind; true when it rose.
bool bRaiseAptitude(const MTroopHandle& troop, bool routed);
void vAptitudeAfterFight(const MTroopHandle& actor, const MTroopHandle& target);
// The chance in percent that bRaiseAptitude rolls for (0 when nothing can rise).
int32_t iAptitudeGainChance(const MTroopHandle& troop, bool routed);

// --- Move, wait, retreat, delegate ----------------------------------------------------------------
// Cell bit 0x80: a cell the move command offers.
constexpr uint16_t kMoveCellMark = 0x0080;
// Free cells one step away within the troop's own rows; with mark, bit 0x80 on each.
int32_t iMarkMoveCells(const MTroopHandle& troop, bool mark);
bool bCanMove(const MTroopHandle& troop, const MTroopHandle& ignored);
// False when the cell holds a troop.
bool bMoveTroopTo(const MTroopHandle& troop, const MPoint& cell);
bool bRunWait(const MTroopHandle& troop);
bool bRunRetreat(const MTroopHandle& troop);
bool bRunDelegate(const MTroopHandle& troop);

// Messages of the commands.
constexpr uint16_t kAptitudeRisesMessage = 16035;
constexpr uint16_t kFollowUpMessage = 16057;
constexpr uint16_t kWaitQuestion = 16111;
constexpr uint16_t kRetreatQuestion = 16112;
constexpr uint16_t kRetreatSpeech = 16113;
constexpr uint16_t kDelegateQuestion = 16114;
constexpr uint16_t kPickTargetPrompt = 16128;
constexpr uint16_t kPickCellPrompt = 16130;
// The battle menu's commands: the commanders of both sides, and taking a delegated
// side back.
constexpr int32_t kListCommandersCommand = 155;
constexpr int32_t kRecallDelegationCommand = 158;
