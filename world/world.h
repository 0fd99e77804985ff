// The world: the master lists of every record kind, the house turn order, the
// current house, the winner and the eight player slots, with the lookups by record
// number and the unit-number index.
#pragma once

#include <cstdint>

#include "people/castle_list.h"
#include "people/commander_list.h"
#include "people/house_list.h"
#include "units/unit_list.h"
#include "platform/file.h"
#include "world/handle_list.h"
#include "world/table_lists.h"
#include "world/handles.h"

constexpr int32_t kPlayerSlots = 8;

// The states of the game's state machine, kept in the world: each names what the
// loop runs next.
enum ETurnState : int32_t {
  STATE_UNIFIED = 0,      // one house holds the country: the victory
  STATE_SHOGUN_WINS = 1,  // the shogun and his allies hold it: the victory
  STATE_QUIT = 2,
  STATE_SETUP = 3,        // the set-up screen
  STATE_CALENDAR = 4,     // the month's processing
  STATE_HOUSE_TURNS = 5,  // the cycle of house turns
  STATE_PHASE_ENDS = 6,   // the end of a player's command phase
  STATE_LOAD = 7,         // a saved game is loaded
};

class MWindow;

class MWorld {
 public:
  MWorld();
  ~MWorld() = default;
  MWorld(const MWorld&) = delete;
  MWorld& operator=(const MWorld&) = delete;

  // Record n (1-based) of each table; the none record for any other number.
  MHouseHandle pHouse(int32_t n) const { return houses.pAt(n - 1); }
  MCastleHandle pCastle(int32_t n) const { return castles.pAt(n - 1); }
  MCommanderHandle pCommander(int32_t n) const { return commanders.pAt(n - 1); }
  MTreasureHandle pTreasure(int32_t n) const { return treasures.pAt(n - 1); }
  MCourtRankHandle pCourtRank(int32_t n) const { return courtRanks.pAt(n - 1); }
  MPostHandle pPost(int32_t n) const { return posts.pAt(n - 1); }
  // The unit whose number is n, through the unit-number index.
  MUnitHandle pUnit(int32_t n) const;

  // Unit-number index: position of unit number n (1..744) in the unit master list.
  void vIndexUnits();
  int32_t iUnitSlot(int32_t n) const;
  int32_t iSetUnitSlot(int32_t n, int32_t position);
  int32_t iUnitsInUse() const { return unitsInUse; }
  // Moves the units in use to the front of the unit list, keeping their order, and
  // indexes them again.
  void vCompactUnitsAfterLoad();
  // The count of units in use as creation and removal keep it: at most the table,
  // never below 0.
  void vCountUnitTaken() { unitsInUse = unitsInUse < kUnitCount ? unitsInUse + 1 : kUnitCount; }
  void vCountUnitFreed() { unitsInUse = unitsInUse > 0 ? unitsInUse - 1 : 0; }
  // The first record of the unit list that is not in use; the none unit when every
  // record is taken.
  MUnitHandle pFreeUnitRecord() const;
  // The first house record that is not in use; the none house when every one is.
  MHouseHandle pFreeHouseRecord() const;

  // Player slots: a house enters the first empty slot and is marked as a player's
  // house; a house already in a slot leaves it; slots of houses no longer in use
  // are emptied on the way.
  void vTogglePlayerHouse(const MHouseHandle& house);
  void vRemovePlayerHouse(const MHouseHandle& house);
  MHouseHandle pPlayerSlot(int32_t i) const;
  void vSetPlayerSlot(int32_t i, const MHouseHandle& house);
  // Both refresh the menu items that hand houses to the computer first.
  bool bAllComputer();
  MHouseHandle pFirstPlayerHouse();
  // Greys 149 and 109 unless enough slots hold a house (map mode only).
  void vRefreshPlayerItems();

  // --- The state of the game's state machine (app/game_loop.cpp runs it) ---
  // Makes s (one of ETurnState) the next state and remembers the previous one; any
  // other value quits.
  int32_t iSetState(int32_t s);
  int32_t iState() const { return state; }
  int32_t iPreviousState() const { return previousState; }
  bool bLeavingPlay() const;
  // One house left, or the shogun's house allied with every other: the winner and
  // the victory state. No house left: the set-up screen.
  bool bCheckGameEnd();

  // --- Window registry (world/window_registry.cpp) ---
  void vDestroyWindows();
  void vHideWindows(MWindow* except);
  void vClearHiddenMarks();
  void vReshowWindows();
  // The registry's windows in creation order; nullptr past the last.
  MWindow* pRegisteredWindow(int32_t index) const;
  // After a change to these records (any may be the none record): the open windows
  // that show them are redrawn, or closed when what they show has gone.
  void vRefreshViews(const MHouseHandle& house, const MCastleHandle& castle, const MCommanderHandle& person,
                     const MUnitHandle& unit);

  // --- Work blocks, from start-up to the end of the program ---
  bool bAllocWorkBlocks();
  void vFreeWorkBlocks();
  MMemBlock& pWorkBlock1() { return workBlocks[0]; }
  MMemBlock& pWorkBlock2() { return workBlocks[1]; }
  MMemBlock& pWorkBlock3() { return workBlocks[2]; }
  MMemBlock& pMessageBlock() { return workBlocks[3]; }
  MMemBlock& pWorkBlock5() { return workBlocks[4]; }

  void vSuspendEnvMenus();
  void vResumeEnvMenus();
  int32_t iMenuSuspension() const { return menuSuspension; }

  // --- Menu state: one menu word per mode (map, field battle, siege), the mode, and
  // the interaction word; modal windows save and restore them. ---
  void vRebuildMenu();
  int32_t iSetMenuBits(int32_t bits);
  int32_t iClearMenuBits(int32_t bits);
  int32_t iMenuBits() const;
  int32_t iTestMenuBits(int32_t bits) const { return iMenuBits() & bits; }
  void vSaveMenuState(uint32_t& word, uint32_t& interaction) const;
  void vRestoreMenuState(uint32_t word, uint32_t interaction);
  int32_t iEnterMapMode();
  int32_t iEnterFieldBattleMode();
  int32_t iEnterSiegeMode();
  // The current mode's menu word becomes 0.
  void vClearModeMenuWord();
  bool bInMapMode() const { return (modeWord & kMapMode) != 0; }
  bool bInFieldBattleMode() const { return (modeWord & kFieldBattleMode) != 0; }
  bool bInSiegeMode() const { return (modeWord & kSiegeMode) != 0; }
  uint32_t iInteractionWord() const { return interactionWord; }
  uint32_t iChooserViewWord() const { return chooserViewWord; }
  void vSetChooserViewWord(uint32_t word) { chooserViewWord = word; }
  // Zeroes the three menu words, the mode (back to the map), the suspension count,
  // the interaction and chooser view words, the current house and the player slots.
  void vResetShellState();
  void vSetInteractionWord(uint32_t word) { interactionWord = word; }
  // The movie menu (130) stands in for the mode's menu while a movie plays; the
  // mode's menu state is saved around it.
  void vShowMovieMenu(bool stopGreyed);
  void vRestoreGameMenu();
  // The menu resource the bar shows now (130, 2001, 2002 or 2003), and whether the
  // movie menu's stop item is greyed.
  int32_t iShownMenu() const { return shownMenu; }
  bool bMovieStopGreyed() const { return movieStopGreyed; }

  // Saved games and scenarios (world/save_game.cpp). With newGame the scenario's
  // file is loaded without asking; otherwise the player picks a saved game in the
  // slot window. Both answer a result code of ESaveResult.
  int32_t iLoadGame(int32_t scenario, bool newGame);
  int32_t iSaveGame();

  void vResetForTest();

  MHouseList houses;
  MCastleList castles;
  MCommanderList commanders;
  MTreasureList treasures;
  MCourtRankList courtRanks;
  MUnitList units;
  MPostList posts;
  MHouseList turnOrder;
  MHouseHandle currentHouse;
  MHouseHandle winner;
  MHouseHandle playerSlots[kPlayerSlots];
  // One of ETurnState.
  int32_t state = STATE_UNIFIED;
  int32_t previousState = STATE_UNIFIED;

  static constexpr uint16_t kMapMode = 1;
  static constexpr uint16_t kFieldBattleMode = 2;
  static constexpr uint16_t kSiegeMode = 4;

 private:
  static constexpr uint16_t kNoSlot = 0xFFFF;
  uint16_t unitIndex[kUnitCount + 1];
  int32_t unitsInUse = 0;

  uint16_t& rModeMenuWord();
  uint16_t menuWords[3] = {};
  uint16_t modeWord = kMapMode;
  uint32_t interactionWord = 0;
  uint32_t chooserViewWord = 0;
  int32_t menuSuspension = 0;
  MMemBlock workBlocks[5];
  int32_t shownMenu = 2001;
  bool movieMenuShown = false;
  bool movieStopGreyed = false;
  uint32_t savedMenuWord = 0;
  uint32_t savedInteraction = 0;
};

extern MWorld gWorld;

// Puts the world, the game state, the treasure, court-rank and post tables and the
// data-fault count back to their start-up state.
void vResetWorldDatabaseForTest();

// The end after an unrecoverable failure (a handle list that gets no memory).
[[noreturn]] void vFatalExit(int32_t code);
// The teardown: menu gone, windows hidden and destroyed, work blocks freed,
// graphics and sound managers ended, and the program leaves with the code.
[[noreturn]] void vStandardTeardown(int32_t code);
// The image packs hold memory of the host's: they let go of it before the host
// goes, not in the program's exit.
void vUnloadImagePacks();
