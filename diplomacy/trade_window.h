// The trade window: a commander buys from or sells to the merchant of his castle.
// The castle command window runs it when a commander is dragged onto the buy or sell
// part.
#pragma once

#include <cstdint>

#include "ui/window.h"
#include "world/handles.h"

class MTradeWindow : public MWindow {
 public:
  // Stores the commander, his castle and the mode (1 buying, 0 selling) and sets the
  // rows up.
  int32_t iRun(const MCommanderHandle& commander, int32_t mode);
  // Every row's range and position for the stored castle and mode.
  void vSetupRows();
  void vOpen() override;
  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
};

extern MTradeWindow gTradeWindow;
