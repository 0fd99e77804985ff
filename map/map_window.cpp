// The map window's state, its strip file, creation, opening and closing, and the
// layout that fits it to the screen and reloads the off-screen picture.
#include "map/map_window.h"

#include <algorithm>
#include <cstring>

#include "map/hover_tip.h"
#include "map/mini_map.h"
#include "platform/desktop.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/grpmgr.h"
#include "ui/message_box.h"
#include "ui/movie.h"
#include "ui/still_window.h"
#include "world/world.h"

MMapWindow gMapWindow;

namespace {

// Image buttons of the top bar: id, x, normal and pressed window-frame pictures.
struct MButtonPlace {
  int32_t id;
  int32_t x;
  int32_t normal;
  int32_t pressed;
};
constexpr MButtonPlace kButtons[kMapButtonCount] = {
    {MAPCMD_UNIT_INFO, 384, 44, 45},
    {MAPCMD_MINI_MAP, 408, 42, 43},
    {MAPCMD_OWN_TERRITORY, 432, 46, 47},
    {MAPCMD_OTHER_TERRITORY, 456, 48, 49},
};

constexpr int32_t kStripRowBytes = kMapStripWidth;

}  // namespace

MMapWindow::MMapWindow() {
  for (int32_t i = 0; i < kEdgeAreaCount; ++i) {
    edgeAreas[static_cast<size_t>(i)].idWord = static_cast<uint32_t>(MAPCMD_EDGE_LEFT + i);
    edgeAreas[static_cast<size_t>(i)].rect = MRect(0, 0, 0, 0);
  }
  for (int32_t i = 0; i < kMapButtonCount; ++i) {
    const MButtonPlace& b = kButtons[i];
    buttons[static_cast<size_t>(i)] =
        std::make_unique<MImageButton>(static_cast<uint32_t>(b.id), b.x, 4, 24, 24, b.normal, b.pressed);
  }
  cancelButton.idWord = MAPCMD_CANCEL_TARGET;
  cancelButton.rect = MRect(488, 4, kLeastScreenWidth - 492, 24);
  cancelButton.vSetShown(false);
}

MMapWindow::~MMapWindow() {
  picture.vFree();
  if (mapFile.bIsOpen()) bCloseFile(mapFile.handle);
  mapFile.handle = kInvalidFileHandle;
}

bool MMapWindow::bInit() {
  error[0] = '\0';
  if (!mapFile.bIsOpen() && !mapFile.bOpen(kMainMapFileName, 0)) {
    iFormatText(error, SJ("地図画像 %s を開けません"), kMainMapFileName);
    return false;
  }
  // The view reads strips anywhere in the file: a short file would show garbage or
  // fail in the middle of a scroll, so it is refused at once.
  if (mapFile.iSize() < kMapPictureBytes) {
    iFormatText(error, SJ("地図画像 %s が壊れています"), kMainMapFileName);
    bCloseFile(mapFile.handle);
    mapFile.handle = kInvalidFileHandle;
    return false;
  }
  vCreate(0, 0, kLeastScreenWidth, kLeastScreenHeight, CONTAINER_NO_RAISE, 0, gEmptyText, 0);
  for (MHotArea& area : edgeAreas) vAddChild(&area);
  for (auto& button : buttons) vAddChild(button.get());
  cancelButton.caption = SJ("委任目標設定キャンセル");
  cancelButton.vSetShown(false);
  vAddChild(&cancelButton);
  mapOrigin = MPoint(0, 0);
  state = 0;
  modes = 0;
  windowHouse = MHouseHandle();
  vLayout();
  if (error[0] != '\0') return false;
  created = true;
  return true;
}

void MMapWindow::vDestroy() {
  if (bShown()) vClose();
  for (MHotArea& area : edgeAreas) vRemoveChild(&area);
  for (auto& button : buttons) vRemoveChild(button.get());
  vRemoveChild(&cancelButton);
  MWindow::vDestroy();
  created = false;
  // The teardown destroys the windows while the host still runs; what they hold goes
  // with them, not with the program's exit.
  picture.vFree();
  pictureSize = MPoint(0, 0);
  if (mapFile.bIsOpen()) bCloseFile(mapFile.handle);
  mapFile.handle = kInvalidFileHandle;
}

void MMapWindow::vOpen() {
  if (gStillWindow.bShown()) {
    gGrpMgr.vFadeOutPalette(32, 2);
    gStillWindow.vClose();
  }
  if (bShown()) {
    vRedrawWhole();
    return;
  }
  state = 0;
  modes = 0;
  selectedUnit = MUnitHandle();
  battleFirst = MUnitHandle();
  battleSecond = MUnitHandle();
  windowHouse = MHouseHandle();
  MWindow::vOpenAt(0, 0, rect.w, rect.h);
  gGrpMgr.vFadeInPalette(32, 2);
}

void MMapWindow::vClose() {
  if (!bShown()) return;
  gWorld.vSetInteractionWord(0);
  gGrpMgr.vFadeOutPalette(32, 2);
  vClearSurface();
  MWindow::vClose();
}

bool MMapWindow::bAllocatePicture() {
  const uint32_t bytes = static_cast<uint32_t>(rect.w) * static_cast<uint32_t>(rect.h);
  if (picture.kind != MEM_NONE && picture.size == bytes) return true;
  picture.vFree();
  pictureSize = MPoint(0, 0);
  if (!picture.bAllocate(bytes, MEM_FIXED)) {
    picture.vFree();
    return false;
  }
  pictureSize = rect.pSize();
  return true;
}

uint8_t* MMapWindow::pStrip(int32_t k) {
  return picture.pAt(static_cast<uint32_t>(k) * static_cast<uint32_t>(iMapRows()) * kStripRowBytes);
}

bool MMapWindow::bReadStripRows(int32_t k, int32_t firstRow, int32_t rows) {
  if (!mapFile.bIsOpen() || picture.kind == MEM_NONE || rows <= 0) return false;
  const int32_t strip = mapOrigin.x / kMapStripWidth + k;
  const int32_t mapRow = mapOrigin.y + firstRow;
  if (strip < 0 || strip >= kMapStripCount || mapRow < 0 || mapRow + rows > kMapPictureHeight) return false;
  const int64_t offset = (int64_t{strip} * kMapPictureHeight + mapRow) * kStripRowBytes;
  uint8_t* target = pStrip(k) + static_cast<size_t>(firstRow) * kStripRowBytes;
  if (iSeekFile(mapFile.handle, static_cast<int32_t>(offset), 0) < 0) return false;
  const int32_t bytes = rows * kStripRowBytes;
  return iReadFile(mapFile.handle, target, bytes) == bytes;
}

bool MMapWindow::bReadStrip(int32_t k) { return bReadStripRows(k, 0, iMapRows()); }

void MMapWindow::vLayout() {
  MWindow::vLayout();
  const MRect usable = pUsableScreenRect();
  int32_t w = usable.w;
  int32_t h = usable.h;
  for (;;) {
    rect = MRect(0, 0, w, h);
    secondPoint = MPoint(0, 0);
    sizePoint = MPoint(w, h);
    if (bAllocatePicture()) break;
    vInfoMessage(SJ("メモリーが足りません"), 0);
    // A smaller view needs a smaller picture; below the least screen there is no
    // view at all, and the start-up reports it instead of shrinking for ever.
    if (w - 32 < kLeastScreenWidth || h - 32 < kLeastScreenHeight) {
      iFormatText(error, SJ("地図画像のためのメモリーが足りません"));
      return;
    }
    w -= 32;
    h -= 32;
  }
  mapOriginMax = MPoint(kMapPictureWidth - w, kMapPictureHeight + gTopBarHeight - h);
  mapOrigin.x = std::clamp(mapOrigin.x, 0, std::max(0, mapOriginMax.x)) / 32 * 32;
  mapOrigin.y = std::clamp(mapOrigin.y, 0, std::max(0, mapOriginMax.y)) / 32 * 32;
  vLayoutEdgeAreas();
  cancelButton.vSetRect(488, 4, w - 492, 24);
  for (int32_t k = 0; k < w / kMapStripWidth; ++k) bReadStrip(k);
  if (bShown() && !bMoviePlaying()) vRedrawWhole();
}

void MMapWindow::vRedrawWhole() {
  if (!bShown()) return;
  vInvalidateRect(pRectMoved(MRect(0, 0, rect.w, rect.h), MWindow::origin));
}

void MMapWindow::vInvalidateRect(const MRect& r) {
  MHeldScreenUpdates hold;
  iInvalidateRect(r);
  gMiniMapWindow.vFollowMap();
}

void MMapWindow::vResetForTest() {
  // The map window is a global that is never deleted on close: it only leaves the
  // desktop here, so no road from this reset can reach a delete.
  if (bShown()) {
    gDesktop.vClose(this);
    flags &= ~CONTAINER_SHOWN;
  }
  for (MHotArea& area : edgeAreas) vRemoveChild(&area);
  for (auto& button : buttons) vRemoveChild(button.get());
  vRemoveChild(&cancelButton);
  MWindow::vDestroy();
  picture.vFree();
  pictureSize = MPoint(0, 0);
  if (mapFile.bIsOpen()) bCloseFile(mapFile.handle);
  mapFile.handle = kInvalidFileHandle;
  idWord = 0;
  flags = 0;
  mapOrigin = MPoint(0, 0);
  mapOriginMax = MPoint(0, 0);
  pointerCell = MPoint(-1, -1);
  reachLow = MPoint(0, 0);
  reachHigh = MPoint(-1, -1);
  state = 0;
  modes = 0;
  windowHouse = MHouseHandle();
  selectedUnit = MUnitHandle();
  battleFirst = MUnitHandle();
  battleSecond = MUnitHandle();
  blinkToggleTick = 0;
  blinkCheckTick = 0;
  savedMenuWord = 0;
  savedLockWord = 0;
  error[0] = '\0';
  created = false;
  cancelButton.vSetShown(false);
}
