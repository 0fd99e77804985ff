// The army detail window "軍勢詳細情報": an army's or navy's leader, the soldiers
// of its five sections on their formation grid, cannon, ironclads and provisions.
#pragma once

#include <cstdint>

#include "ui/window.h"
#include "world/handles.h"

class MArmyDetailWindow : public MWindow {
 public:
  // Takes the unit, its leader and its home castle.
  void vSetUnit(const MUnitHandle& unit);
  MUnitHandle pUnit() const;
  // Nothing for the none unit; redraws when shown, else opens.
  void vOpen() override;
  void vClose() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
};

extern MArmyDetailWindow gArmyDetailWindow;
