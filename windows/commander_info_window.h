// The commander information window "武将情報": one person's castle, abilities,
// aptitudes, court rank, professions and skills, with the commands that act on a
// retainer of the house whose turn it is. Each caller gives it the person, then
// opens it.
#pragma once

#include <cstdint>

#include "ui/window.h"
#include "world/handles.h"

class MCommanderInfoWindow : public MWindow {
 public:
  // Short form 1: the window without its command buttons (always for a ronin).
  void vSetCommander(const MCommanderHandle& person, int32_t shortForm);
  void vOpen() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
};

extern MCommanderInfoWindow gCommanderInfoWindow;
