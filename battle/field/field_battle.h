// The field battle of two map units on the battle board: the battle manager hands
// it the attacking and the defending unit, and reads afterwards who won and how the
// battle ended. The one object is at once the battle's state (the board of 3 x 6
// cells, the ten troops and two sides, the days, the weather) and its screen window;
// a battle nobody watches runs the same day loop with nothing drawn (quick mode).
#pragma once

#include <cstdint>

#include "battle/field/troop.h"
#include "platform/file.h"
#include "platform/geometry.h"
#include "ui/window.h"
#include "world/handles.h"

// Why a field battle ended.
enum EOutcome : int32_t {
  OUTCOME_GENERAL_SLAIN = 0,
  OUTCOME_NO_TROOPS = 1,
  OUTCOME_MORALE = 2,
  OUTCOME_RETREAT = 3,
  OUTCOME_GENERAL_LOST = 4,
  OUTCOME_DAYS_OVER = 5,
};

// The winner and the outcome before a battle is decided.
constexpr int32_t kBattleUndecided = 2147483647;
// The winner's side.
constexpr int32_t kDefenderSide = 0;
constexpr int32_t kAttackerSide = 1;

constexpr int32_t kFieldBattleWindowId = 42;
constexpr int32_t kFieldBattleWidth = 768;
constexpr int32_t kFieldBattleHeight = 512;
constexpr int32_t kFieldBattleHeaderHeight = 32;
// The backdrop's scratch buffer.
constexpr int32_t kFieldBattleScratchBytes = 480000;

// Board cell word.
enum EBoardCell : uint16_t {
  CELL_CODE_MASK = 0x0007,       // board code (section 0..4) of the troop standing there
  CELL_OCCUPIED = 0x0010,
  CELL_TARGET_MARK = 0x0040,     // set and cleared by the commands
  CELL_RAIN_MARKS = 0x0700,      // 0x100, 0x200, 0x400: ground marks of rain
  CELL_RAIN_MARK_FIRST = 0x0100,
  CELL_OF_ATTACKER = 0x8000,
};

// Battle flags.
enum EFieldBattleFlag : uint16_t {
  BATTLE_QUICK = 0x0001,             // no window, nothing drawn
  BATTLE_SLAIN_NOT_FALLEN = 0x0002,  // a general put to flight stays out of the fallen chain
  BATTLE_MARKS_ANIMATING = 0x0010,
  BATTLE_IDLE_SUSPENDED = 0x0020,
};

// The weather of a battle day.
enum EWeather : int32_t {
  WEATHER_FINE = 0,
  WEATHER_CLOUDY = 1,
  WEATHER_RAIN = 2,
  WEATHER_SNOW = 3,
};

// The world's menu bits the battle sets: a player chooses a command; a player's side
// is delegated to the computer.
constexpr int32_t kCommandPhaseMenuBit = 4096;
constexpr int32_t kDelegatedMenuBit = 8192;
// The help context of the battle window when no command is chosen.
constexpr int32_t kFieldBattleHelp = 2270;
// The sound of a battle fought out of sight.
constexpr int32_t kQuickBattleSound = 8;

class MFieldBattle : public MWindow {
 public:
  MFieldBattle();
  ~MFieldBattle() override;
  MFieldBattle(const MFieldBattle&) = delete;
  MFieldBattle& operator=(const MFieldBattle&) = delete;

  // --- The window ------------------------------------------------------------------------
  // Made once at start-up: id 42, an empty title.
  void vInit();
  bool bOnRightButton(MEvent& event) override;
  // Opens at the battle rectangle.
  void vOpen() override;
  // Closes and lets go of the scratch picture.
  void vClose() override;
  // Commands are read by the battle loop, not here.
  int32_t iOnCommand(MEvent& event) override;
  int32_t iOnIdle(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;
  MRect rcBattle() const { return battleRect; }

  // --- The whole battle ---------------------------------------------------------------------
  // From the set-up to the write-back to the map units (the battle manager calls it).
  void vRunBattle(MUnit& attacker, MUnit& defender);
  // The same battle without its window.
  void vRunQuick(MUnit& attacker, MUnit& defender);
  void vFightWithoutWindow();
  void vReset();
  // The per-battle state without the battle rectangle (which asks the screen).
  void vResetState();
  void vSetUp(MUnit& attacker, MUnit& defender);
  void vMarkGeneral();
  // The opening rolls.
  void vOpeningSpeeches();
  bool bSurpriseAttack();
  void vOpeningMorale();
  // The day loop; true when the battle was decided.
  bool bFight();
  // One day of actions; true when the battle ended during it.
  bool bPlayDay();
  // The end test; true when decided.
  bool bCheckEnd();
  void vShowResult();
  void vWriteBackResults();
  bool bSideHasGeneral(int32_t sideIndex) const;

  // --- Weather and daily upkeep --------------------------------------------------------------
  void vWeatherStep();
  void vDayUpkeep();

  // --- A troop's turn (the commands and the computer side fill these in) -----------------------
  // The player chooses and carries out the troop's command; the end test's answer.
  bool bPlayerCommand(const MTroopHandle& troop);
  // The computer decides and carries out the troop's action; always false.
  bool bComputerTroopAction(const MTroopHandle& troop);
  // The computer's best-scored attack or tactic against its best-scored target; true
  // when the troop acted.
  bool bComputerAttack(const MTroopHandle& troop);
  // Carries out the command for the player's troop; true when it was carried out
  // (or the troop otherwise finished its turn).
  bool bDoCommand(const MTroopHandle& troop, int32_t command);
  // The player picks the target of an attack kind; true when an attack was made.
  bool bPlayerAttack(const MTroopHandle& troop, int32_t kind);
  // The player picks a free cell; true when the troop moved.
  bool bCommandMove(const MTroopHandle& troop);
  // Enemy troops with men that the attack kind can reach; with mark, cell bit 0x40.
  int32_t iMarkTargets(const MTroopHandle& actor, int32_t kind, bool mark);
  // Some enemy troop with men passes one of the six attack tests.
  bool bHasAttackTarget(const MTroopHandle& actor, bool mark);
  // The battle menu: the commanders of both sides; a delegated side taken back.
  void vListCommanders();
  void vRecallDelegation();

  // --- The board ---------------------------------------------------------------------------------
  // Cells outside 3 x 6 are ignored (and read as 0).
  uint16_t iCell(int32_t column, int32_t row) const;
  void vSetCell(int32_t column, int32_t row, uint16_t word);
  bool bCellHasFlag(int32_t column, int32_t row, int32_t bits) const;
  void vSetCellFlag(int32_t column, int32_t row, int32_t bits);
  void vClearCellFlag(int32_t column, int32_t row, int32_t bits);
  void vClearFlagOnAllCells(int32_t bits);
  // Code + 0x10, + 0x8000 for the attacker (side 1).
  void vOccupyCell(int32_t column, int32_t row, int32_t section, int32_t sideIndex);
  void vPutTroopOnCell(const MTroopHandle& troop);
  // Clears the troop bits (0-2, 4, 15) and keeps the marks.
  void vVacateCell(int32_t column, int32_t row);
  // The troop with men standing there, else the none troop.
  MTroopHandle pTroopAtCell(int32_t column, int32_t row) const;
  // The troop the cell word names (by side and board code), else the none troop.
  MTroopHandle pTroopFromCellCode(int32_t column, int32_t row) const;
  // 1 the attacker's terrain code, 0 the defender's.
  int32_t iSideTerrain(int32_t sideIndex) const;
  bool bIsSideOnView() const { return viewOrientation == 1 || viewOrientation == 3; }

  // --- Closing ranks --------------------------------------------------------------------------------
  bool bCanAdvanceProvoked(const MTroopHandle& troop) const;
  // One pass; true when anything moved.
  bool bCloseRanks();
  void vCloseRanksFully();
  void vClearTroopFlags(int32_t bits);

  // --- Help ---------------------------------------------------------------------------------------
  void vSetCommandHelp(int32_t command);
  void vShowCommandHelp();

  // --- Presentation (the battle window fills these in) -------------------------------------------
  // Builds the backdrop before the window opens; nothing in quick mode.
  void vPrepareWindow();
  // The 768 x 32 strip with the date, the weather, the days and the current troop.
  void vDrawHeader();

  // --- The board view (battle_window.cpp) ----------------------------------------------------
  // The backdrop picture and the scenery over the filled window, drawn afresh.
  void vDrawBackdrop();
  // Ground blocks, second grounds, side boxes and the leaders' portraits.
  void vDrawScenery();
  void vDrawSideBox(int32_t sideIndex);
  void vDrawBoard();
  void vDrawTroop(const MTroopHandle& troop);
  void vDrawGeneralBanner(const MTroopHandle& troop, const MPoint& cellPoint);
  void vDrawStatusMarks(const MTroopHandle& troop, const MPoint& cellPoint);
  void vDrawSoldierCount(const MTroopHandle& troop, const MPoint& cellPoint);
  int32_t iAnimationPhase() const { return animationPhase; }
  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  // The backdrop kept for the redraws (768 x 512, row by row), or nullptr when it is
  // drawn afresh every time.
  const uint8_t* pScratchPicture() const { return scratchPicture; }

  // --- Drawing services of the presentation (battle_presentation.cpp) -------------------------
  // A w x h area of the window to and from a buffer of w x h bytes; the part outside
  // the window and the surface is neither read nor written.
  void vSaveArea(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t* buffer);
  void vRestoreArea(int32_t x, int32_t y, int32_t w, int32_t h, int32_t rasterMode, const uint8_t* buffer);
  void vDrawSprite(int32_t picture, int32_t x, int32_t y);
  // The 160 x 80 image under a cell, kept at the start of the fifth work block.
  void vSaveCellImage(const MPoint& cell);
  void vRestoreCellImage(const MPoint& cell);
  void vDrawCellCursor(const MPoint& cell);
  // The board cell under a point of the window, or (-1, -1).
  MPoint pPointToCell(const MPoint& point) const;
  MPoint pPointToCellFront(const MPoint& point) const;
  // Effect 0..6 of gEffectPictures over the 144 x 104 area at the point.
  void vPlayEffectAt(const MPoint& point, int32_t effect);

  // --- State -------------------------------------------------------------------------------------
  int32_t iDay() const { return day; }
  int32_t iDays() const { return days; }
  int32_t iWeather() const { return weather; }
  void vSetWeather(int32_t w) { weather = w; }
  int32_t iRelativeFacing() const { return relativeFacing; }
  int32_t iViewOrientation() const { return viewOrientation; }
  int32_t iSupportLevel() const { return supportLevel; }
  MTroopHandle pCurrentTroop() const { return currentTroop; }
  void vSetCurrentTroop(const MTroopHandle& troop) { currentTroop = troop; }
  uint16_t iBattleFlags() const { return battleFlags; }
  void vSetBattleFlags(uint16_t bits) { battleFlags = static_cast<uint16_t>(battleFlags | bits); }
  void vClearBattleFlags(uint16_t bits) { battleFlags = static_cast<uint16_t>(battleFlags & ~bits); }
  bool bIsQuick() const { return (battleFlags & BATTLE_QUICK) != 0; }
  int32_t iAttackerTerrain() const { return attackerTerrain; }
  int32_t iDefenderTerrain() const { return defenderTerrain; }
  int32_t iAttackerBanner() const { return attackerBanner; }
  int32_t iDefenderBanner() const { return defenderBanner; }
  uint16_t iTargetPicking() const { return targetPicking; }
  void vSetTargetPicking(uint16_t v) { targetPicking = v; }
  int32_t iHelpContext() const { return helpContext; }
  MTroopList& rTroops() { return troops; }
  const MTroopList& rTroops() const { return troops; }
  MBattleSideList& rSides() { return sides; }
  const MBattleSideList& rSides() const { return sides; }
  MUnitHandle pAttackingUnit() const { return attackingUnit; }
  MUnitHandle pDefendingUnit() const { return defendingUnit; }
  MBattleSideHandle pAttackerSide() const { return attackerSide; }
  MBattleSideHandle pDefenderSide() const { return defenderSide; }
  int32_t iWinner() const { return winner; }
  int32_t iOutcome() const { return outcome; }
  // Decides the battle (a command that ends it: a retreat, a general slain).
  void vSetResult(int32_t side, int32_t why) {
    winner = side;
    outcome = why;
  }

 protected:
  int32_t day = 0;
  int32_t weather = WEATHER_FINE;
  int32_t relativeFacing = 0;
  int32_t viewOrientation = 0;
  int32_t supportLevel = 0;
  MTroopHandle currentTroop;
  uint16_t board[kBoardCells] = {};
  uint16_t battleFlags = 0;
  uint8_t* scratchPicture = nullptr;
  // The memory behind scratchPicture.
  MMemBlock scratchBlock;
  int32_t attackerTerrain = 2;
  int32_t defenderTerrain = 2;
  int32_t attackerBanner = 0;
  int32_t defenderBanner = 0;
  uint16_t targetPicking = 0;
  int32_t idleTicks = 0;
  int32_t animationPhase = 0;
  int32_t helpContext = kFieldBattleHelp;
  MTroopList troops;
  MBattleSideList sides;
  MUnitHandle attackingUnit;
  MUnitHandle defendingUnit;
  MBattleSideHandle attackerSide;
  MBattleSideHandle defenderSide;
  int32_t winner = kBattleUndecided;
  int32_t outcome = kBattleUndecided;
  uint8_t days = 4;
  MRect battleRect;

 private:
  void vFreeScratch();
};

extern MFieldBattle gFieldBattle;

// Every troop and side record, the battle's state and the rain order as at start-up.
void vResetFieldBattleForTest();

// --- The engine's free rules -------------------------------------------------------------------
// The key of the day's order (largest acts first).
int32_t iTroopInitiative(const MTroopHandle& troop);
// Total men of side 0 (defender) or 1 (attacker).
int32_t iSideSoldiers(int32_t sideIndex);
// One row forward toward the enemy (row 2 or row 3 at most).
void vAdvanceTroop(const MTroopHandle& troop);
bool bBoardRowEmpty(int32_t row);
// Battle terrain code 0..14 of a map cell, and of a bare terrain class.
int32_t iBattleTerrainCode(const MPoint& cell);
int32_t iBattleTerrainOfClass(int32_t terrainClass);
// The world's menu bits while a player chooses a command, and while a player's side
// is delegated.
void vSetCommandPhaseFlag();
void vClearCommandPhaseFlag();
void vUpdateDelegationFlag();
// The deployment cell index 0..8 for a turn 0..3 and a slot 0..8.
int32_t iDeploymentCell(int32_t turn, int32_t slot);
// The table row a side deploys by in this battle.
int32_t iDeploymentTurn(int32_t sideIndex);
// The first slot whose cell on the side's rows is free; 0 when none is.
int32_t iFreeDeploymentSlot(int32_t turn, bool nearRows);
// The troop kind a section fights as: -1 empty, ships on water or for a navy.
int32_t iSectionTroopKind(const MUnitHandle& unit, int32_t section);

// --- Weather and upkeep ---------------------------------------------------------------------------
int32_t iWeatherClass();
int32_t iInitialWeather();
void vRainCellMarks();
// Men a burning troop loses now.
int32_t iFireLoss(const MTroopHandle& troop);
void vBurnTroop(const MTroopHandle& troop, bool force);
// Percent chance that a held troop recovers (its fire goes out).
int32_t iStatusRecoveryChance(const MTroopHandle& troop);
// Percent chance that a troop held by confusion, provocation or a feast recovers at the
// day's end.
int32_t iHeldRecoveryChance(const MTroopHandle& troop);
// False for water (0), a harbour (9), rivers and shallows (10).
bool bTerrainTakesMarks(int32_t terrainCode);
// The rain marks' cell order lasts across battles; a new or loaded game starts it
// afresh.
void vResetRainOrder();
int32_t iRainOrderAt(int32_t i);
