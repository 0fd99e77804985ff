// The recruit dialog: a commander of a castle tries to win over a rōnin staying in
// the castle's territory.
#pragma once

#include <cstdint>

#include "ui/window.h"
#include "world/handles.h"

class MRecruitDialog : public MWindow {
 public:
  void vClearTarget();
  // The recruiter and his castle; false (nothing set) for the none commander.
  bool bSetTarget(const MCommanderHandle& recruiter);
  void vOpen() override;
  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
};

extern MRecruitDialog gRecruitDialog;
