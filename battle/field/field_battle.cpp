#include "battle/field/field_battle.h"

#include "people/commander.h"
#include "units/unit.h"
#include "world/world.h"
#include "ui/message_box.h"

MFieldBattle gFieldBattle;

MFieldBattle::MFieldBattle() : troops(kTroopCount), sides(kBattleSideCount) {}
MFieldBattle::~MFieldBattle() = default;

void MFieldBattle::vInit() {
  vCreate(battleRect.x, battleRect.y, kFieldBattleWidth, kFieldBattleHeight, CONTAINER_NO_RAISE, 1, gEmptyText,
          kFieldBattleWindowId);
}
bool MFieldBattle::bOnRightButton(MEvent& event) {
  gModalResult = 0;
  return MWindow::bOnRightButton(event);
}
void MFieldBattle::vOpen() { MWindow::vOpen(); }
void MFieldBattle::vClose() { MWindow::vClose(); }
int32_t MFieldBattle::iOnCommand(MEvent&) { return 0; }
void MFieldBattle::vDestroy() { MWindow::vDestroy(); }

void MFieldBattle::vRunBattle(MUnit&, MUnit&) {
  winner = kBattleUndecided;
  outcome = kBattleUndecided;
}
void MFieldBattle::vRunQuick(MUnit&, MUnit&) {}
void MFieldBattle::vFightWithoutWindow() {}
void MFieldBattle::vReset() {}
void MFieldBattle::vSetUp(MUnit&, MUnit&) {}
void MFieldBattle::vMarkGeneral() {}
void MFieldBattle::vOpeningSpeeches() {}
bool MFieldBattle::bSurpriseAttack() { return false; }
void MFieldBattle::vOpeningMorale() {}
bool MFieldBattle::bFight() { return false; }
bool MFieldBattle::bPlayDay() { return false; }
bool MFieldBattle::bCheckEnd() { return winner != kBattleUndecided; }
void MFieldBattle::vShowResult() {}
void MFieldBattle::vWriteBackResults() {}
bool MFieldBattle::bSideHasGeneral(int32_t) const { return false; }
void MFieldBattle::vWeatherStep() {}
void MFieldBattle::vDayUpkeep() {}

uint16_t MFieldBattle::iCell(int32_t column, int32_t row) const {
  if (column < 0 || column >= kBoardColumns || row < 0 || row >= kBoardRows) return 0;
  return board[row * kBoardColumns + column];
}
void MFieldBattle::vSetCell(int32_t column, int32_t row, uint16_t word) {
  if (column < 0 || column >= kBoardColumns || row < 0 || row >= kBoardRows) return;
  board[row * kBoardColumns + column] = word;
}
bool MFieldBattle::bCellHasFlag(int32_t column, int32_t row, int32_t bits) const {
  return (iCell(column, row) & bits) != 0;
}
void MFieldBattle::vSetCellFlag(int32_t column, int32_t row, int32_t bits) {
  vSetCell(column, row, static_cast<uint16_t>(iCell(column, row) | bits));
}
void MFieldBattle::vClearCellFlag(int32_t column, int32_t row, int32_t bits) {
  vSetCell(column, row, static_cast<uint16_t>(iCell(column, row) & ~bits));
}
void MFieldBattle::vClearFlagOnAllCells(int32_t bits) {
  for (uint16_t& w : board) w = static_cast<uint16_t>(w & ~bits);
}
void MFieldBattle::vOccupyCell(int32_t column, int32_t row, int32_t section, int32_t sideIndex) {
  uint16_t w = static_cast<uint16_t>((iCell(column, row) & ~(CELL_CODE_MASK | CELL_OCCUPIED | CELL_OF_ATTACKER)) |
                                     (section & CELL_CODE_MASK) | CELL_OCCUPIED);
  if (sideIndex == 1) w = static_cast<uint16_t>(w | CELL_OF_ATTACKER);
  vSetCell(column, row, w);
}
void MFieldBattle::vPutTroopOnCell(const MTroopHandle& troop) {
  if (!bInUse(troop)) return;
  const MPoint p = troop->pPosition();
  vOccupyCell(p.x, p.y, troop->iBoardCode(), troop->iSideIndex());
}
void MFieldBattle::vVacateCell(int32_t column, int32_t row) {
  vClearCellFlag(column, row, CELL_CODE_MASK | CELL_OCCUPIED | CELL_OF_ATTACKER);
}
MTroopHandle MFieldBattle::pTroopAtCell(int32_t, int32_t) const { return MTroopHandle(); }
MTroopHandle MFieldBattle::pTroopFromCellCode(int32_t, int32_t) const { return MTroopHandle(); }
int32_t MFieldBattle::iSideTerrain(int32_t sideIndex) const { return sideIndex == 1 ? attackerTerrain : defenderTerrain; }
bool MFieldBattle::bCanAdvanceProvoked(const MTroopHandle&) const { return false; }
bool MFieldBattle::bCloseRanks() { return false; }
void MFieldBattle::vCloseRanksFully() {}
void MFieldBattle::vClearTroopFlags(int32_t) {}
void MFieldBattle::vSetCommandHelp(int32_t) {}
void MFieldBattle::vShowCommandHelp() {}

int32_t iTroopInitiative(const MTroopHandle&) { return 0; }
int32_t iSideSoldiers(int32_t) { return 0; }
void vAdvanceTroop(const MTroopHandle&) {}
bool bBoardRowEmpty(int32_t) { return true; }
int32_t iBattleTerrainCode(const MPoint&) { return 2; }
int32_t iBattleTerrainOfClass(int32_t) { return 2; }
void vSetCommandPhaseFlag() {}
void vClearCommandPhaseFlag() {}
void vUpdateDelegationFlag() {}
int32_t iDeploymentCell(int32_t turn, int32_t slot) {
  static constexpr int32_t kTable[4][9] = {
      {0, 1, 2, 3, 4, 5, 6, 7, 8}, {6, 3, 0, 7, 4, 1, 8, 5, 2}, {8, 7, 6, 5, 4, 3, 2, 1, 0}, {2, 5, 8, 1, 4, 7, 0, 3, 6}};
  return kTable[turn & 3][slot >= 0 && slot < 9 ? slot : 0];
}
int32_t iDeploymentTurn(int32_t) { return 0; }
int32_t iFreeDeploymentSlot(int32_t, bool) { return 0; }
int32_t iWeatherClass() { return 0; }
int32_t iInitialWeather() { return 0; }
void vRainCellMarks() {}
int32_t iFireLoss(const MTroopHandle&) { return 0; }
void vBurnTroop(const MTroopHandle&, bool) {}
int32_t iStatusRecoveryChance(const MTroopHandle&) { return 0; }
bool bTerrainTakesMarks(int32_t code) { return code != 0 && code != 9 && code != 10; }
void vResetRainOrder() {}
int32_t iRainOrderAt(int32_t i) { return i; }
void vResetFieldBattleForTest() {
  for (MTroop& t : gTroops) t.vResetRecord();
  for (MBattleSide& s : gBattleSides) s.vResetRecord();
  vResetRainOrder();
}
