// What a unit's endings and a barrier's inspection ask of the command and
// information windows, which come later: the unit detail, army detail and unit
// information windows, and the army detail window run as the barrier question.
// Until those windows exist the quiet object below answers: nothing is shown and
// the barrier question lets the unit pass. Tests install recording ones.
#pragma once

#include <cstdint>

class MUnit;

// The answers of the barrier question: the unit is sent back, or let pass.
constexpr int32_t kBarrierSendBack = 0;
constexpr int32_t kBarrierLetPass = 0xFFFF;

class MUnitWindows {
 public:
  virtual ~MUnitWindows() = default;
  // A unit leaves the map: the detail windows showing it close and the unit
  // information window showing it is drawn again.
  virtual void vForgetUnit(const MUnit&) {}
  // A unit went into a castle: the unit information window, when shown, shows no
  // unit and opens again.
  virtual void vResetUnitInfo() {}
  // The inspecting player looks at the caught unit's army detail and closes it
  // with kBarrierSendBack or kBarrierLetPass.
  virtual int32_t iShowArmyDetail(const MUnit&) { return kBarrierLetPass; }
};

// nullptr puts the quiet one back. The object must outlive its use.
void vInstallUnitWindows(MUnitWindows* windows);
MUnitWindows& rUnitWindows();
