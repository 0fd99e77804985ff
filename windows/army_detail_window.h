// The army detail window "軍勢詳細情報": an army's or navy's leader, the soldiers
// of its five sections on their 3 x 3 formation grid, cannon, ironclads and
// provisions. For a unit of the house whose turn it is the player rearranges the
// formation by dragging a section to another cell of the grid.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "ui/buttons.h"
#include "ui/window.h"
#include "world/handles.h"

constexpr int32_t kArmyDetailWindowId = 12;

enum EArmyDetailCommand : int32_t {
  ARMYDETAIL_COMMANDER = 172,
  ARMYDETAIL_CLOSE = 173,
};

// The formation grid: nine cells of 32 x 32; cell g stands in column g / 3 from the
// left and row g mod 3 from the bottom.
constexpr int32_t kFormationX = 132;
constexpr int32_t kFormationY = 56;
constexpr int32_t kFormationCell = 32;
constexpr int32_t kFormationCells = 9;

class MArmyDetailWindow : public MWindow {
 public:
  MArmyDetailWindow() = default;
  ~MArmyDetailWindow() override = default;

  using MWindow::vCreate;
  void vCreate();

  // The unit, its leader and its home castle.
  void vSetUnit(const MUnitHandle& unit);
  void vClear();
  MUnitHandle pUnit() const { return unit; }

  bool bOnRightButton(MEvent& event) override;
  // Nothing for the none unit; redraws when shown, else adds the commander button
  // and opens.
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  // --- The grid ----------------------------------------------------------------------
  // The cell 0..8 under a point of the window, -1 outside the grid.
  static int32_t iGridCellAt(const MPoint& p);
  // The cell's rectangle in the window; empty for a cell outside 0..8.
  static MRect pGridCellRect(int32_t cell);
  // The first section with soldiers standing on the cell, -1 for none.
  int32_t iSectionInCell(int32_t cell) const;
  int32_t iSectionAt(const MPoint& p) const;
  // The rectangle of the cell under the point (empty outside the grid) and the
  // section standing there (-1 for none).
  MRect pSectionRectAt(const MPoint& p, int32_t& section) const;
  // The drag of a section pressed at the point, until the button is let go.
  void vTrackPointer(const MPoint& start);

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  void vResetForTest();

 private:
  void vDrawFormation() const;
  bool bTakesDrags() const;
  // The section's new cell for a drop on `to`; a section on that cell swaps.
  void vDropSection(int32_t section, int32_t to);

  MUnitHandle unit;
  MCommanderHandle leader;
  MCastleHandle homeCastle;
  MIconButton commanderButton;
  bool commanderButtonAdded = false;
};

extern MArmyDetailWindow gArmyDetailWindow;
