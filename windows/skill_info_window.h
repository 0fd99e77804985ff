// The skill window "特技情報": the explanation of one of the ten skills.
#pragma once

#include "ui/window.h"

class MSkillInfoWindow : public MWindow {
 public:
  void vClose() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
};

extern MSkillInfoWindow gSkillInfoWindow;
