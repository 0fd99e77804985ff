// The treasure information window "家宝情報": one treasure's picture, name, kind
// and grade, what it raises, the troop kind it favours and its kind's description.
// The treasure list, the trade window and the reward window set a treasure and
// open it; opening it while shown replaces the contents in place.
#pragma once

#include <cstdint>

#include "ui/window.h"
#include "windows/house_info_window.h"
#include "world/handles.h"

constexpr int32_t kTreasureInfoWindowId = 18;
constexpr int32_t kTreasureInfoLines = 10;
// The other command that closes the window besides OK.
constexpr int32_t kTreasureInfoCloseCommand = 180;

class MTreasureInfoWindow : public MWindow {
 public:
  void vCreate();
  // The none treasure keeps the one shown.
  void vSetTreasure(const MTreasureHandle& given);
  MTreasureHandle pTreasure() const { return treasure; }

  bool bOnRightButton(MEvent& event) override;
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  // The texts the window draws, in drawing order; returns how many.
  int32_t iComposeLines(MInfoLine (&lines)[kTreasureInfoLines]) const;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  void vResetForTest();

 private:
  MTreasureHandle treasure;
};

extern MTreasureInfoWindow gTreasureInfoWindow;
