// The unit information window "ユニット情報": the small panel beside the map's
// selected unit with its leader, soldiers and provisions or its mission, target and
// months left. The map window gives it its unit and opens and closes it; a unit's
// endings redraw it.
#pragma once

#include <cstdint>

#include "ui/window.h"
#include "world/handles.h"

class MUnitInfoWindow : public MWindow {
 public:
  void vSetUnit(const MUnitHandle& unit);
  MUnitHandle pUnit() const;
  // 1: the window follows the unit under the map's pointer.
  void vSetFollow(int32_t flag);
  // Opens the window, or redraws it when it is shown.
  void vOpen() override;
  void vClose() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
};

extern MUnitInfoWindow gUnitInfoWindow;
