// The computer's side of a field battle: what a troop run by the computer (a
// computer house's side, a side delegated with 委任, or a provoked troop) does on
// its turn. It may withdraw, make way for its general or take a better attacking
// cell, its general may rally the side, or it scores every command against every
// troop and carries out the best. It uses the player's own tables, tests, estimates
// and executors, and the month-stable rolls, so it can foresee what will succeed.
#pragma once

#include <cstdint>

#include "battle/field/troop.h"
#include "platform/geometry.h"
#include "world/handles.h"

// The score of each troop slot in the last target choice.
extern int32_t gTargetScores[kTroopCount];
// The acting troop's own general troop, set at the start of each computer action.
extern MTroopHandle gOwnGeneralTroop;

// 5 x side index + board code, or 5 x side index when that passes 9; always 0..9.
int32_t iTroopSlot(const MTroopHandle& troop);
// The general troop of the troop's own side is the troop itself.
bool bIsOwnSideGeneral(const MTroopHandle& troop);
// The first troop of the side with men that carries the general flag, or the none troop.
MTroopHandle pGeneralTroopOfSide(int32_t sideIndex);

// --- Moves and the general's rally --------------------------------------------------------
bool bComputerWithdraw(const MTroopHandle& troop);
bool bComputerManoeuvre(const MTroopHandle& troop, bool anyDay);
bool bComputerTactic(const MTroopHandle& troop);

// --- The target and the command ----------------------------------------------------------------
MTroopHandle pChooseTarget(const MTroopHandle& actor);
// Sets the target's planned command to the best-scored one (or none).
int32_t iScoreCommand(const MTroopHandle& actor, const MTroopHandle& target);
// marks[i] for commands 0..15 (only 0..11 can be set); the number set.
int32_t iPossibleCommandsAI(const MTroopHandle& actor, const MTroopHandle& target, bool* marks);

// --- The scorers of commands 0-11 ------------------------------------------------------------------
int32_t iScoreNormal(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iScoreVolley(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iScoreBow(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iScoreCharge(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iScoreGuns(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iScoreCannon(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iScoreProvoke(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iScoreConfuse(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iScoreFeast(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iScoreRally(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iScoreDestroy(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iScoreFire(const MTroopHandle& actor, const MTroopHandle& target);
// Whether the computer thinks of a status tactic now (plain draws): the upper level,
// or after the first day (for 挑発 and 酒盛 only against a general troop); then the
// commander's wits, and seldom early in a game.
bool bThinksOfTactic(const MTroopHandle& actor, const MTroopHandle& target, bool againstGeneralOnly);
// A troop's kill bonus n x 10 + 300, and the bonus of a value x for close rows.
int32_t iKillBonus(const MTroopHandle& target);
int32_t iDistanceBonus(const MTroopHandle& actor, const MTroopHandle& target, int32_t x);

// --- Rating cells -----------------------------------------------------------------------------------
int32_t iThreatOnTroop(const MTroopHandle& troop);
int32_t iAttackPotential(const MTroopHandle& troop);
// Cells answer (-1, -1) for none.
MPoint pSafestCell(const MTroopHandle& troop);
MPoint pBestAttackCell(const MTroopHandle& troop);
MPoint pGuardCell(const MTroopHandle& troop);
MPoint pStepAsideCell(const MTroopHandle& troop, int32_t column, int32_t row);
// What holding the enemy pays: for every enemy troop with men, its men / divisor + 1
// when it has yet to act today, and as much again when it will not recover tonight.
using MRecoveryChance = int32_t (*)(const MTroopHandle& troop);
int32_t iStatusPayoff(const MTroopHandle& actor, MRecoveryChance chance, int32_t divisor);

// The globals as at start-up (the tests' reset).
void vResetBattleAIForTest();
