// The army detail window "軍勢詳細情報": an army's or navy's leader, the soldiers
// of its five sections on their formation grid, cannon, ironclads and provisions.
#pragma once

#include <cstdint>

#include "ui/window.h"
#include "world/handles.h"

class MArmyDetailWindow : public MWindow {
 public:
  MUnitHandle pUnit() const;
  void vClose() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
};

extern MArmyDetailWindow gArmyDetailWindow;
