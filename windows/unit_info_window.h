// The unit information window "ユニット情報": the small panel beside the map's
// selected unit with its leader, soldiers and provisions or its mission, target and
// months left. The map window gives it its unit and opens and closes it; a unit's
// endings redraw it. Its button shows the leader in the commander information
// window, which then follows the panel from unit to unit.
#pragma once

#include <cstdint>

#include "ui/buttons.h"
#include "ui/window.h"
#include "world/handles.h"

constexpr int32_t kUnitInfoWindowId = 47;
constexpr int32_t kUnitInfoCommanderButton = 74;

class MUnitInfoWindow : public MWindow {
 public:
  MUnitInfoWindow() = default;
  ~MUnitInfoWindow() override = default;

  using MWindow::vCreate;
  void vCreate();

  void vSetUnit(const MUnitHandle& unit);
  MUnitHandle pUnit() const { return unit; }
  // 1: the window follows the unit under the map's pointer.
  void vSetFollow(int32_t flag);
  int32_t iFollow() const { return follow; }

  bool bOnRightButton(MEvent& event) override;
  // Opens the window, or redraws it when it is shown.
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  // The two lines under the leader's name and the third (empty when the panel
  // shows none), as drawn.
  void vDescribe(char (&first)[64], char (&second)[64], char (&third)[64]) const;
  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }

  void vResetForTest();

 private:
  void vRedrawUnitCell() const;
  void vForgetLostUnit();

  MHouseHandle house;
  MUnitHandle unit;
  MCommanderHandle leader;
  MCastleHandle homeCastle;
  MIconButton commanderButton;
  int32_t follow = 1;
  // The commander information window was opened from here.
  int32_t commanderOpened = 0;
};

extern MUnitInfoWindow gUnitInfoWindow;

// The provisions' months as the unit windows print them: "%4d年分" from a year up,
// else "%2dカ月分". The monthly use is taken as at least 1.
void vFormatProvisionTime(char (&text)[32], int32_t provisions, int32_t monthlyUse);
