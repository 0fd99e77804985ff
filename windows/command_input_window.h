// The unit command input window "コマンド入力": the player gives one unit of his
// house its next command and picks its target on a small diagram of the unit's cell
// and its four neighbours. The unit's command loop gives it the unit, opens it,
// waits until it posts a result, reads the choice and closes it.
#pragma once

#include <cstdint>

#include "ui/window.h"
#include "world/handles.h"

class MCommandInputWindow : public MWindow {
 public:
  // Builds the unit's menu of commands; targets and choice are cleared.
  void vSetUnit(const MUnitHandle& unit);
  void vOpen() override;
  void vClose() override;
  // The target commander, the target castle and the chosen command (0..43, 44 the
  // unit was turned, 0xFFFF none) through the arguments; the posted result word as
  // the value.
  int32_t iPickedTarget(MCommanderHandle& person, MCastleHandle& castle, uint16_t& command);

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
};

extern MCommandInputWindow gCommandInputWindow;
