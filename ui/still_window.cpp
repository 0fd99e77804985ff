/*
 * Covers the usable screen with a plain background and one centred picture taken from a short
 * queue. Callers fill the queue with vPushPicture; vOpen starts at its first entry, and iDrawSelf
 * paints whichever entry currentEntry names. Closing the window also empties the shared picture
 * cache.
 */
#include "ui/still_window.h"

#include <algorithm>

#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/surface.h"
#include "ui/grpmgr.h"
#include "ui/movie.h"

MStillWindow gStillWindow;

namespace {

constexpr int32_t kBlack = 0;
constexpr int32_t kBackground = 16;

}  // namespace

// The minimum is applied last and wins when the limits cross: iClamp(5, 8, 6) gives 8.
int32_t iClamp(int32_t maximum, int32_t minimum, int32_t value) {
  return std::max(std::min(value, maximum), minimum);
}

void MStillWindow::vCreate() {
  const MRect usable = pUsableScreenRect();
  MWindow::vCreate(0, 0, usable.w, usable.h, CONTAINER_NO_RAISE, 0, nullptr, kStillWindowId);
  vClearQueue();
}

void MStillWindow::vClearQueue() {
  // currentEntry is left alone; with every slot at -1, the mark for no picture, bHasPicture is
  // false wherever it points.
  entryCount = 0;
  pictures.fill(-1);
  parameters.fill(0);
}

void MStillWindow::vPushPicture(int32_t picture, int32_t parameter) {
  if (entryCount >= kStillQueueSize) return;
  pictures[static_cast<size_t>(entryCount)] = picture;
  parameters[static_cast<size_t>(entryCount)] = parameter;
  ++entryCount;
}

bool MStillWindow::bHasPicture() const {
  // Tests the slot rather than entryCount, which works because unused slots hold -1.
  return currentEntry >= 0 && currentEntry < kStillQueueSize &&
         pictures[static_cast<size_t>(currentEntry)] != -1;
}

void MStillWindow::vOpen() {
  if (bShown()) return;
  // Set before the base class opens the window, so that drawing started by the opening already
  // finds the first entry.
  currentEntry = 0;
  MWindow::vOpen();
  openingTick = iTickCount();
}

void MStillWindow::vClose() {
  if (bShown()) MWindow::vClose();
  // The pictures shown here are large; nothing else needs them soon.
  gGrpMgr.iFlushCache();
}

void MStillWindow::vDestroy() {
  vClose();
  MWindow::vDestroy();
}

int32_t MStillWindow::iOnIdle(MEvent&) { return 0; }

void MStillWindow::vLayout() {
  MWindow::vLayout();
  const MRect usable = pUsableScreenRect();
  rect.w = usable.w;
  rect.h = usable.h;
  secondPoint = MPoint(0, 0);
  sizePoint = MPoint(usable.w, usable.h);
  // The new size is taken over even during a movie; only the repaint is left out then.
  if (bShown() && !bMoviePlaying()) iInvalidateRect(usable);
}

int32_t MStillWindow::iDrawSelf() {
  const MRect usable = pUsableScreenRect();
  const int32_t picture = bHasPicture() ? pictures[static_cast<size_t>(currentEntry)] : -1;
  // The background is painted first, so an empty queue or a picture without a size still leaves a
  // covered screen.
  vSetLineColours(RASTER_COPY, picture == kClosingPicture ? kBlack : kBackground, 0);
  gDrawContext.vBox(0, 0, usable.w - 1, usable.h - 1, BOX_FILLED);
  if (picture == -1) return 0;
  const MPoint size = gGrpMgr.pPictureSize(picture);
  if (size.x <= 0 || size.y <= 0) return 0;
  // A picture larger than the screen gets negative offsets and loses equal parts at both sides:
  // 800 wide on 640 starts at -80.
  gGrpMgr.vDrawPicture(picture, (usable.w - size.x) / 2, (usable.h - size.y) / 2, RASTER_COPY, 23,
                       kBackground);
  return 0;
}

void vResetStillWindowForTest() {
  gStillWindow.vDestroy();
  gStillWindow.vClearQueue();
  gStillWindow.currentEntry = 0;
  gStillWindow.openingTick = 0;
}
