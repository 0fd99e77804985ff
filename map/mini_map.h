// The mini-map: a small movable window showing the whole strategic map as one
// picture, with a frame around the part the strategic map window shows; a click
// scrolls the strategic map there.
#pragma once

#include "map/map_view_geometry.h"

#include <cstdint>

#include "platform/geometry.h"
#include "ui/window.h"

constexpr int32_t kMiniMapWindowId = 41;
constexpr int32_t kMiniMapPicture = 805;
// One mini-map pixel stands for 32 x 32 pixels of the 11296 x 2432 map picture.
constexpr int32_t kMiniMapScale = 32;

class MMiniMapWindow : public MWindow {
 public:
  MMiniMapWindow() = default;

  bool bInit();
  bool bOnRightButton(MEvent& event) override;
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  // Sets the view centre from a strategic-map origin; answers the centre.
  MPoint ptToMapOrigin(MPoint mapOrigin);
  // The cell at the view centre.
  MPoint ptCentreToCell() const;
  // The view frame in window coordinates.
  MRect pViewFrame() const;
  MPoint ptViewCentre() const { return viewCentre; }
  MPoint ptLastClick() const { return lastClick; }
  // The map window was drawn again: the next click counts even on the same point.
  void vForgetLastClick() { lastClick = MPoint(0, 0); }
  // The map window was drawn again: when shown, the frame follows its view.
  void vFollowMap();
  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }

 private:
  MPoint viewCentre;
  MPoint lastClick;
};

extern MMiniMapWindow gMiniMapWindow;

void vResetMiniMapForTest();
