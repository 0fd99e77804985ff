// The field battle's board view: the projection of the 3 x 6 board onto the window
// in the four orientations, the corner tables of the side boxes and the scenery,
// the troop sprites, the partial redraws every battle step asks for, and the small
// side panel.
#pragma once

#include <cstdint>

#include "battle/field/troop.h"
#include "platform/component.h"
#include "platform/geometry.h"
#include "ui/buttons.h"
#include "ui/window.h"

constexpr int32_t kBattleCellWidth = 160;
constexpr int32_t kBattleCellHeight = 80;
constexpr int32_t kBattleSidePanelId = 45;
constexpr int32_t kBattleSidePanelWidth = 272;
constexpr int32_t kBattleSidePanelHeight = 152;

// Top-left corner of the cell's 160 x 80 area in the battle window.
MPoint iBattleCellToScreen(int32_t column, int32_t row);
// Corner 0..3 of a side (0 defender, 1 attacker) in the current orientation.
int32_t iSideCorner(int32_t sideIndex);
MPoint ptSideBoxCorner(int32_t corner);
MPoint ptGroundCorner(int32_t corner);
MPoint ptSecondGroundCorner(int32_t corner);
// The ground-block corner of the attacker's side (flag set) or of the defender's.
MPoint ptSceneryCorner(bool attacker);
// The point of a cell on a side box's small plan.
MPoint ptMiniCell(const MPoint& cell);
// The picture the board draws for the troop in its display state.
int32_t iTroopSprite(const MTroopHandle& troop);
// Screen updates held and the drawing origin at the battle window for a scope.
class MBattleDrawing {
 public:
  MBattleDrawing();
  MBattleDrawing(const MBattleDrawing&) = delete;
  MBattleDrawing& operator=(const MBattleDrawing&) = delete;

 private:
  MHeldScreenUpdates hold;
  MDrawingStateScope drawing;
};

// The whole window again, and the header strip alone; nothing in quick mode.
void vRedrawFieldBattle(bool quick);
void vRedrawBattleHeader();

// A window beside the battle with both sides' morale and troops; no battle step
// opens it.
class MBattleSidePanel : public MWindow {
 public:
  void vInit();
  void vOpen() override;
  void vClose() override;
  int32_t iDrawSelf() override;
  void vDestroy() override;
};

extern MBattleSidePanel gBattleSidePanel;
