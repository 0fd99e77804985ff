// The sortie window "出陣": before a siege the attacker chooses which of its armies
// around the castle sortie, allies are asked to join, relief is sent, the sides the
// computer plays are fixed and the attacking pieces are built.
#pragma once

#include "ui/window.h"
#include "world/handles.h"

class MSortieWindow : public MWindow {
 public:
  // The whole preparation; false when the player called the siege off.
  bool bPrepareSiege(MUnit& attacker, const MCastleHandle& castle);
};

extern MSortieWindow gSortieWindow;
