// The family of approaches to a single person who leads a unit of his own (kinds
// 13 and 14): winning him over, or persuading his unit to disperse. The envoy may
// bring gold.
#pragma once

#include <cstdint>

#include "diplomacy/diplomatic_event.h"

class MGiftDiplomacyEvent : public MDiplomacyEvent {
 public:
  // The approached person's unit is taken here (the body lives with the base's, in
  // diplomatic_event.cpp).
  MGiftDiplomacyEvent(int32_t kind, const MCommanderHandle& envoy, const MCommanderHandle& counterpart);

  bool bCheck() override = 0;
  void vResolve() override {}

  // The win-over decision and outcome, and the dispersal after a persuasion.
  bool bDecide();
  void vApplySuccess();
  void vAfterOutcome();

  MUnitHandle counterpartUnit;
  int32_t goldOffered = 0;
};
