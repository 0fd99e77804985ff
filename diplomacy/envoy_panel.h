// The envoy panel: the full-screen picture of a diplomatic scene (audience hall,
// court or field) with a strip of four boxes along its top: the counterpart, the
// envoy, the friendliness of the two sides and the gift. The exchange's speech
// balloons appear over it. It is not run modally: it stands while the speeches and
// questions of the scene run their own waits.
#pragma once

#include <cstdint>
#include <string>

#include "platform/geometry.h"
#include "ui/window.h"
#include "world/handles.h"

constexpr int32_t kEnvoyPanelWindowId = 62;
constexpr int32_t kEnvoyPanelWidth = 768;
constexpr int32_t kEnvoyPanelHeight = 512;

// The four boxes of the top strip, in window coordinates.
inline const MRect kEnvoyCounterpartBox(0, 0, 184, 32);
inline const MRect kEnvoyEnvoyBox(184, 0, 276, 32);
inline const MRect kEnvoyFriendlinessBox(460, 0, 96, 32);
inline const MRect kEnvoyGiftBox(556, 0, 212, 32);

class MEnvoyPanel : public MWindow {
 public:
  MEnvoyPanel(int32_t windowId, int32_t scenePicture);
  ~MEnvoyPanel() override = default;

  // Full screen at (0, 0), no title.
  using MWindow::vCreate;
  void vCreate();
  // The scene's picture and both parties, the kind's name as the title, no gift
  // yet; then the panel shows itself.
  void vSetParties(int32_t picture, const MCommanderHandle& envoyGiven, const MCommanderHandle& counterpartGiven,
                   const char* titleText);
  // A treasure, else gold above 0; with neither the previous text stays.
  void vSetGift(int32_t gold, const MTreasureHandle& treasure);

  // Centred on the usable screen; a shown panel is only redrawn.
  void vOpen() override;
  // Only when shown; it then ends the modal loop that runs under it.
  void vClose() override;
  int32_t iDrawSelf() override;
  // Both texts emptied, then the window goes.
  void vDestroy() override;

  // --- What the boxes print (Shift-JIS) ----------------------------------------------
  // The counterpart's box; the empty text where nothing is printed.
  std::string sCounterpartText() const;
  // "友好度 %3d", or the empty text where the box stays empty.
  std::string sFriendlinessText() const;
  // -1 where the box stays empty.
  int32_t iFriendliness() const;
  const std::string& sTitleText() const { return title; }
  const std::string& sGiftText() const { return gift; }

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  int32_t iScenePicture() const { return scenePicture; }
  int32_t iWindowId() const { return windowId; }
  MCommanderHandle pEnvoy() const { return envoy; }
  MHouseHandle pEnvoyHouse() const { return envoyHouse; }
  MCommanderHandle pCounterpart() const { return counterpart; }
  MHouseHandle pCounterpartHouse() const { return counterpartHouse; }

  void vResetForTest();

 private:
  void vRedrawBoxes();
  // One box: its background, its text by the caller, its border.
  template <class Print>
  void vDrawBox(const MRect& box, Print print);
  void vDrawCounterpartBox();
  void vDrawEnvoyBox();
  void vDrawFriendlinessBox();
  void vDrawGiftBox();

  int32_t scenePicture = 2606;
  int32_t windowId = kEnvoyPanelWindowId;
  MCommanderHandle envoy;
  MHouseHandle envoyHouse;
  MCommanderHandle counterpart;
  MHouseHandle counterpartHouse;
  std::string title;
  std::string gift;
};

extern MEnvoyPanel gEnvoyPanel;
