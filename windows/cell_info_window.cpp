/*
 * Shows one map cell in a small fixed window: a place line, the coordinates and a row of figures.
 * vInit must run first to create the window; then vSetCell chooses the cell, and vOpen shows the
 * window or, when it is already shown, repaints it. iDrawSelf takes its two text lines from
 * vDescribe, which reads the hex map afresh at each paint. Opening and closing also repaint the
 * map picture under the cell, as long as the map window is shown.
 */
#include "windows/cell_info_window.h"

#include "map/hex_map.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/house.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/surface.h"

MCellInfoWindow gCellInfoWindow;

namespace {

constexpr uint32_t kCellInfoStyle = 4113;
constexpr int32_t kInk = 16;
constexpr int32_t kPaper = 23;
constexpr int32_t kCellPictureWidth = 64;
constexpr int32_t kCellPictureHeight = 32;

}  // namespace

void MCellInfoWindow::vInit() {
  vCreate(0, 32, 160, 92, 0, kCellInfoStyle, SJ("マス情報"), kCellInfoWindowId);
  origin = MPoint(0, 32);
  cell = MPoint(-1, -1);
}

// Calls the base vClose and not the window's own, so the map under the cell is not repainted
// during destruction.
void MCellInfoWindow::vDestroy() {
  if ((flags & CONTAINER_SHOWN) != 0) MWindow::vClose();
  MWindow::vDestroy();
}

// Stores the cell without painting, so vOpen must follow before the change shows. The pair (-1,
// -1) is ignored and the previous cell stays.
void MCellInfoWindow::vSetCell(int32_t x, int32_t y) {
  if (x == -1 && y == -1) return;
  if (x == cell.x && y == cell.y) return;
  cell = MPoint(x, y);
}

void MCellInfoWindow::vRedrawMapUnderCell() {
  if (!gMapWindow.bShown()) return;
  const MPoint at = gMapWindow.ptCellToScreen(cell);
  iRedrawRect(&gMapWindow, MRect(at.x, at.y, kCellPictureWidth, kCellPictureHeight));
}

void MCellInfoWindow::vOpen() {
  if ((flags & CONTAINER_SHOWN) != 0) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
  } else {
    MWindow::vOpen();
  }
  vRedrawMapUnderCell();
}

void MCellInfoWindow::vClose() {
  if ((flags & CONTAINER_SHOWN) == 0) return;
  MWindow::vClose();
  vRedrawMapUnderCell();
}

int32_t MCellInfoWindow::iOnCommand(MEvent& event) {
  MWindow::iOnCommand(event);
  if (event.type == EVENT_LEFT_CLICK && event.code == WINDOW_COMMAND_CLOSE) vClose();
  return 0;
}

// Names come from the map's tables and the records; they are printed through "%s",
// never used as the format, and the lines are cut at whole characters.
void MCellInfoWindow::vDescribe(char (&place)[64], char (&where)[32]) const {
  const int32_t feature = gHexMap.iFeature(cell);
  const char* featureName = feature == FEATURE_NONE ? nullptr : gHexMap.sFeatureNameAt(cell);
  // Ports and gold mines are named with the owning house in front. With no castle or no owner that
  // part is empty, and the line starts with the blank before the feature name.
  if (feature == FEATURE_PORT || gHexMap.iFeatureClass(cell) == FCLASS_GOLD_MINE) {
    const MCastleHandle castle = gHexMap.pCastleAt(cell);
    const MHouseHandle owner = castle.bIsNone() ? MHouseHandle() : castle->pOwner();
    iFormatText(place, "%s %s", owner.bIsNone() ? "" : owner->sName(), featureName ? featureName : "");
  } else if (featureName != nullptr && featureName[0] != '\0') {
    iFormatText(place, "%s", featureName);
  } else {
    // Reached when the cell has no feature or the feature's name is empty: the terrain then names
    // the place.
    iFormatText(place, "%s", gHexMap.sTerrainNameAt(cell));
  }
  iFormatText(where, "X %3d  Y %3d", cell.x, cell.y);
}

int32_t MCellInfoWindow::iDrawSelf() {
  MHeldScreenUpdates hold;
  MWindow::iDrawSelf();
  char place[64];
  char where[32];
  vDescribe(place, where);
  gDrawContext.vSetTextColours(kInk, kPaper, RASTER_TRANSPARENT);
  gDrawContext.textPos = MPoint(8, 28);
  gDrawContext.vPrintf("%s", place);
  gDrawContext.textPos = MPoint(32, 48);
  gDrawContext.vPrintf("%s", where);
  // Which cell values the three figures stand for is not settled: they show 0.
  gDrawContext.textPos = MPoint(8, 68);
  gDrawContext.vPrintf(SJ("移%2d"), 0);
  gDrawContext.textPos = MPoint(56, 68);
  gDrawContext.vPrintf(SJ("攻%2d"), 0);
  gDrawContext.textPos = MPoint(112, 68);
  gDrawContext.vPrintf(SJ("防%2d"), 0);
  return 0;
}

void vResetCellInfoWindowForTest() {
  gCellInfoWindow.vDestroy();
  gCellInfoWindow.vResetForTest();
}
