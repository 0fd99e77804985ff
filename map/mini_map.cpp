/*
 * Keeps one point, the view centre in map-picture pixels, in step with the strategic map and draws
 * the map picture with a frame around it. When the strategic map moves, ptToMapOrigin derives the
 * centre from its origin; a click goes the other way, turning the point into an origin and handing
 * the centre's cell to iScrollToCell. The picture starts at (4, 24) in the window, an offset that
 * drawing, frame and click test must share.
 */
#include "map/mini_map.h"

#include <algorithm>

#include "map/map_window.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/grpmgr.h"
#include "ui/waits.h"

MMiniMapWindow gMiniMapWindow;

namespace {

constexpr uint32_t kMiniMapStyle = 0x1401;
constexpr int32_t kFrameInk = 23;
constexpr int32_t kFramePaper = 16;

}  // namespace

bool MMiniMapWindow::bInit() {
  const MRect usable = pUsableScreenRect();
  vCreate(usable.w - 344, 32, 176 * 2 + 8, 151 / 2 + 28, 0, kMiniMapStyle, SJ("小地図"), kMiniMapWindowId);
  origin = MPoint(usable.w - 344, 32);
  viewCentre = MPoint(0, 0);
  lastClick = MPoint(0, 0);
  return true;
}

void MMiniMapWindow::vDestroy() {
  if ((flags & CONTAINER_SHOWN) != 0) MWindow::vClose();
  MWindow::vDestroy();
}

MPoint MMiniMapWindow::ptToMapOrigin(MPoint mapOrigin) {
  const MPoint size = gMapWindow.ptViewSize();
  const int32_t w = std::max(size.x, 0);
  const int32_t h = std::max(size.y, 0);
  const int32_t x = std::clamp(mapOrigin.x, 0, std::max(0, kMapPictureWidth - w));
  const int32_t y = std::clamp(mapOrigin.y, 0, std::max(0, kMapPictureHeight - h));
  // Half the view is rounded down to whole cells of 64 x 16, so the centre keeps the clamped
  // origin's offset within its cell. A view 700 wide adds 64 * 5 = 320 to x, not 350.
  viewCentre = MPoint(x + 64 * ((w / 2) / 64), y + 16 * ((h / 2) / 16));
  return viewCentre;
}

MPoint MMiniMapWindow::ptCentreToCell() const { return MPoint(viewCentre.x / 64, viewCentre.y / 16); }

MRect MMiniMapWindow::pViewFrame() const {
  const MPoint size = gMapWindow.ptViewSize();
  const int32_t fw = size.x / kMiniMapScale;
  const int32_t fh = size.y / kMiniMapScale;
  return MRect(viewCentre.x / kMiniMapScale - fw / 2 + 4, viewCentre.y / kMiniMapScale - fh / 2 + 24, fw, fh);
}

void MMiniMapWindow::vOpen() {
  lastClick = MPoint(0, 0);
  if (gMapWindow.bShown()) ptToMapOrigin(gMapWindow.mapOrigin);
  if ((flags & CONTAINER_SHOWN) != 0) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
  } else {
    MWindow::vOpen();
  }
}

void MMiniMapWindow::vFollowMap() {
  if (!bShown()) return;
  lastClick = MPoint(0, 0);
  if (gMapWindow.bShown()) ptToMapOrigin(gMapWindow.mapOrigin);
  iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
}

void MMiniMapWindow::vClose() {
  if ((flags & CONTAINER_SHOWN) != 0) MWindow::vClose();
}

int32_t MMiniMapWindow::iDrawSelf() {
  MWindow::iDrawSelf();
  gGrpMgr.iDrawPicture(kMiniMapPicture, 4, 24, 0, kFrameInk, kFramePaper);
  const MRect frame = pViewFrame();
  if (frame.w > 0 && frame.h > 0) {
    vSetLineColours(RASTER_COPY, kFrameInk, kFramePaper);
    gDrawContext.vBox(frame.x, frame.y, frame.x + frame.w - 1, frame.y + frame.h - 1, BOX_FRAME);
  }
  return 0;
}

int32_t MMiniMapWindow::iOnCommand(MEvent& event) {
  if (event.type == EVENT_LEFT_CLICK) {
    const MRect picture(4, 24, rect.w - 8, rect.h - 28);
    const MPoint at(event.x, event.y);
    if (bPointInRect(at, picture)) {
      const MPoint p(at.x - 4, at.y - 24);
      if (p.x != lastClick.x || p.y != lastClick.y) {
        // Remembered so that a repeated click on the same point does not scroll again. With a 640
        // x 480 view, point (100, 40) stands for (3200, 1280), gives the origin (2880, 1040) and
        // ends at cell (50, 80).
        lastClick = p;
        MHeldScreenUpdates hold;
        const MPoint size = gMapWindow.ptViewSize();
        const MPoint centre(kMiniMapScale * p.x, kMiniMapScale * p.y);
        ptToMapOrigin(MPoint(centre.x - size.x / 2, centre.y - size.y / 2));
        gMapWindow.iScrollToCell(ptCentreToCell());
        vFlushInput(2);
      }
    }
    if (event.code == WINDOW_COMMAND_CLOSE) vClose();
  }
  return 0;
}

// The base class's answer only decides whether to close, and then just for the top window; the
// caller gets false either way, after the wait for the buttons.
bool MMiniMapWindow::bOnRightButton(MEvent& event) {
  const bool close = MWindow::bOnRightButton(event);
  if (close && bIsTopWindow()) vClose();
  vWaitButtonsUp();
  return false;
}

void vResetMiniMapForTest() {
  gMiniMapWindow.vDestroy();
}
