// The unit detail window "ユニット詳細情報" with a unit's six goods and its work,
// and the same view asked as the barrier question when a unit is caught at one of
// the player's barriers.
#pragma once

#include <cstdint>

#include "ui/window.h"
#include "world/handles.h"

// The answers of the barrier question: the unit is sent back, or let pass (also
// the answer of a question closed without an answer).
constexpr int32_t kBarrierSendBack = 0;
constexpr int32_t kBarrierLetPass = 0xFFFF;

class MUnitDetailWindow : public MWindow {
 public:
  MUnitHandle pUnit() const;
  void vClose() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
};

extern MUnitDetailWindow gUnitDetailWindow;

// The barrier question for a caught unit, asked modally: kBarrierSendBack or
// kBarrierLetPass.
int32_t iShowArmyDetail(const MUnitHandle& unit);

// Shows a commander's unit: an army or a navy in the army detail window, any other
// unit in the unit detail window; nothing for the none unit.
void vShowArmyOfCommander(const MUnitHandle& unit);
