// Small free functions the whole game uses between its windows: waiting for a key,
// a click or a number of ticks; the message pause whose length follows the player's
// message speed; a ring of short text buffers for numbers formatted on the fly; and
// the wrapper that breaks texts into fixed-width lines without splitting a
// double-byte character. Every wait runs on the one thread and keeps the window
// message queue moving through the key and mouse reads, which pump as they read.
#pragma once

#include <cstddef>
#include <cstdint>

// --- Keys and buttons -------------------------------------------------------------------
// Pumps one window message; true when the key queue holds a key.
bool bKeyPending();
void vFlushKeys();
int32_t iWaitKey();
// The next key code if one is queued (taken out), else 0.
int32_t iPeekKey();
bool bLeftButtonDown();
bool bRightButtonDown();
bool bAnyButtonDown();
bool bBothButtonsDown();
void vWaitButtonsUp();
// Either button goes down, then both are up.
void vWaitClick();
// The left button goes down, then both are up.
void vWaitLeftClick();
// Both buttons are down together, then both are up.
void vWaitBothButtonsClick();
// Waits for a queued key or a button going down, then empties the key queue; the
// key's code, or 0 for a button.
int32_t iWaitKeyOrClick();
// As iWaitKeyOrClick, then waits for both buttons up and empties the key queue again.
int32_t iWaitKeyOrClickAndRelease();
// Waits for Esc, both buttons pressed together, or a completed click (a button seen
// down and then both up); other keys are dropped. 27 for Esc, else 0. The key queue
// is empty afterwards.
int32_t iWaitEscOrClick();
// A held button is waited out (until both are up, or both are down together) and
// counts as input; then the key state is taken and the key queue emptied. True on
// a key or a click.
bool bInputTaken();
// The third skip test beside the key and mouse tests of the battle animations.
bool bSkipInputStub();

// --- Timed waits -------------------------------------------------------------------------
// n below 2 counts as 1. Live: the desktop delivers n events, so windows keep
// getting ticks; otherwise waits until the tick count has moved on by n.
int32_t iWaitTicks(int32_t n, bool live);
// Empties the key queue, then runs 2 x n steps (an event each when live, a tick
// each otherwise), ending early on input. True when input ended it.
bool bWaitTicksOrInput(int32_t n, bool live);
// The message pause: 48 x n steps at normal speed, 12 x n when fast, 72 x n when
// slow, ended by a click (after its release) or a key: 1 when input ended it, else
// 0. The key queue is empty afterwards.
int32_t iPauseBySpeed(int32_t n, bool live);
// The units of the pause every message function takes.
constexpr int32_t kMessagePauseUnits = 2;
// Steps of one pause unit at a message speed (2 slow, 1 fast, else normal).
int32_t iPauseStepsPerUnit(int32_t speed);

// --- Texts -------------------------------------------------------------------------------
constexpr int32_t kTempStringCount = 10;
constexpr int32_t kTempStringBytes = 31;
// The next of the ten temporary buffers (31 bytes each): a text stays valid until
// ten further requests.
char* sNextTempString();

// Copies source into destination (capacity bytes, its zero included), breaking lines
// at width bytes: a double-byte character is never split, the marks "」", "。", "・"
// and "、" never begin a line, and colour escapes are left out. Returns the line
// count (1 for an empty text). A text too long for the destination is cut at a
// character boundary.
int32_t iWrapMessageText(const char* source, char* destination, int32_t width, size_t capacity);

// The temporary texts back at their start.
void vResetWaitsForTest();
