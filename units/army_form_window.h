// The army formation window: five troop sections with their troop type, soldiers and
// place on a 3 x 3 grid, the provisions, and whether cannons and ironclad ships go
// along. In formation mode ("軍勢ユニット編成") the goods come from the leader's castle
// and the result is an order for MUnit::bCreateArmy; in supply mode ("補給") they come
// from a transport, and on OK the army and the transport are rewritten.
#pragma once

#include <cstdint>

#include "ui/buttons.h"
#include "ui/value_bar.h"
#include "ui/window.h"
#include "units/unit_types.h"
#include "world/handles.h"

// Id 47 belongs to the unit information window.
constexpr int32_t kArmyFormWindowId = 48;
constexpr int32_t kArmyFormWidth = 416;
constexpr int32_t kArmyFormHeight = 232;
constexpr int32_t kGridCells = 9;

enum EArmyFormCommand : int32_t {
  ARMYFORM_TYPE_FIRST = 86,  // 86..90
  ARMYFORM_CANNON = 91,
  ARMYFORM_IRONCLAD = 92,
  ARMYFORM_FILL = 93,
  ARMYFORM_GRID = 94,
  ARMYFORM_MINUS_FIRST = 97,  // 97..101
  ARMYFORM_PLUS_FIRST = 102,  // 102..106
  ARMYFORM_PROVISIONS_MINUS = 107,
  ARMYFORM_PROVISIONS_PLUS = 108,
};

enum EArmyFormMode : int32_t {
  ARMYFORM_MODE_FORMATION = 0,
  ARMYFORM_MODE_SUPPLY = 1,
};

// The stocks left, in the order the window prints them.
enum EArmyFormStock : int32_t {
  STOCK_SOLDIERS = 0,
  STOCK_HORSES = 1,
  STOCK_GUNS = 2,
  STOCK_PROVISIONS = 3,
  STOCK_CANNONS = 4,
  STOCK_IRONCLADS = 5,
};
constexpr int32_t kStockCount = 6;

class MArmyFormWindow : public MWindow {
 public:
  MArmyFormWindow() = default;
  ~MArmyFormWindow() override = default;

  using MWindow::vCreate;
  void vCreate();

  bool bOnRightButton(MEvent& event) override;
  // Opens again with the stored leader, transport and mode.
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  void vOpen(const MCommanderHandle& leader, const MUnitHandle& transport, int32_t mode);
  // The order after a confirmed formation; nothing in supply mode.
  void vGetResult(MArmyFormation& out) const;
  bool bRunSupply(const MUnitHandle& army, const MUnitHandle& transport);
  // The OK step: yes when the window may close with 1.
  bool bConfirmNoProvisions();

  // --- The state's rules (the controls call them; tests read them) -------------------
  void vInitState();
  int32_t iAddSoldiers(int32_t section, int32_t n);
  int32_t iRemoveSoldiers(int32_t section, int32_t n);
  void vNextTroopType(int32_t section);
  void vFill();
  // Moves provisions between the stock (negative n) and the bar (positive n).
  int32_t iMoveProvisions(int32_t n);
  void vToggleCannon(bool on);
  void vToggleIronclad(bool on);
  // Swaps the sections of two grid cells.
  void vSwapCells(int32_t from, int32_t to);
  int32_t iSectionLimit() const;
  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }

  MCommanderHandle leader;
  MCastleHandle castle;
  MUnitHandle army;
  MUnitHandle transport;
  int32_t mode = ARMYFORM_MODE_FORMATION;
  int32_t troopTypes[kSectionCount] = {};
  int32_t grid[kGridCells] = {};
  int32_t stocks[kStockCount] = {};
  bool cannonOn = false;
  bool ironcladOn = false;
  uint32_t spentMask = 0;
  MValueBar sectionBars[kSectionCount];
  MValueBar provisionsBar;
  MIconButton typeButtons[kSectionCount];
  MRepeatButton minusButtons[kSectionCount];
  MRepeatButton plusButtons[kSectionCount];
  MRepeatButton provisionsMinus;
  MRepeatButton provisionsPlus;
  MToggleIconButton cannonButton;
  MToggleIconButton ironcladButton;
  MIconButton fillButton;
  // Reports presses on the grid, which the window follows as drags.
  MHotArea gridArea;
  MArmyFormation result;
  // The last grid of each player slot.
  int32_t rememberedGrids[8][kGridCells] = {};

 private:
  int32_t iSoldiers(int32_t section) const { return sectionBars[section].position; }
  void vSetSoldiers(int32_t section, int32_t n);
  bool bCanEquip(int32_t type, int32_t soldiers, int32_t horses, int32_t guns) const;
  int32_t iPlayerSlot() const;
  void vShowStocks();
  void vRedrawGrid();
  void vAddControls();
  void vRemoveControls();
  void vTrack(const MPoint& start);
  int32_t iGridCellAt(const MPoint& p) const;
  bool controlsAdded = false;
};

extern MArmyFormWindow gArmyFormWindow;

void vResetArmyFormWindowForTest();
