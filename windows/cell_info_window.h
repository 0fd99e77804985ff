// A small window describing one map cell: its place name, its coordinates and
// three figures. Nothing in the game opens it; the window registry creates it,
// hides and shows it with the other game windows and destroys it.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "ui/window.h"

constexpr int32_t kCellInfoWindowId = 39;

class MCellInfoWindow : public MWindow {
 public:
  MCellInfoWindow() = default;

  void vInit();
  void vSetCell(int32_t x, int32_t y);
  MPoint ptCell() const { return cell; }

  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  // The place line and the coordinates line as drawn.
  void vDescribe(char (&place)[64], char (&where)[32]) const;
  void vResetForTest() { cell = MPoint(-1, -1); }

 private:
  void vRedrawMapUnderCell();

  MPoint cell{-1, -1};
};

extern MCellInfoWindow gCellInfoWindow;

void vResetCellInfoWindowForTest();
