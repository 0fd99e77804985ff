// The princess window "姫情報": a princess's age, father and husband, with buttons
// that show either of them in the commander window and one for her biography.
#pragma once

#include <cstdint>

#include "ui/buttons.h"
#include "ui/window.h"
#include "world/handles.h"

constexpr int32_t kPrincessInfoWindowId = 17;

enum EPrincessInfoCommand : int32_t {
  PRINCESS_INFO_FATHER = 176,
  PRINCESS_INFO_HUSBAND = 177,
  PRINCESS_INFO_BIOGRAPHY = 178,
  PRINCESS_INFO_CLOSE = 179,
};

class MPrincessInfoWindow : public MWindow {
 public:
  MPrincessInfoWindow();

  void vCreate();
  // Takes the princess, her father and her husband; the none person changes nothing.
  void vSetPrincess(const MCommanderHandle& princess);
  MCommanderHandle pPrincess() const { return princess; }

  bool bOnRightButton(MEvent& event) override;
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  void vResetForTest() {
    princess = MCommanderHandle();
    father = MCommanderHandle();
    husband = MCommanderHandle();
  }

 private:
  void vShowRelative(const MCommanderHandle& relative);

  MTextButton fatherButton;
  MTextButton husbandButton;
  MIconButton biographyButton;
  bool controlsAdded = false;
  MCommanderHandle princess;
  MCommanderHandle father;
  MCommanderHandle husband;
};

extern MPrincessInfoWindow gPrincessInfoWindow;

void vResetPrincessInfoWindowForTest();
