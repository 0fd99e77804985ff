// The map window's coordinates, scrolling by 32-pixel steps (the eight edge areas,
// scrolling to a cell, castle or unit), and the pointer: the cursor over the edges,
// the cell under the pointer and the hover tips.
#include <algorithm>
#include <cstring>

#include "map/hex_map.h"
#include "map/hover_tip.h"
#include "map/map_window.h"
#include "map/mini_map.h"
#include "people/castle.h"
#include "platform/desktop.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "ui/movie.h"
#include "ui/ui_hooks.h"
#include "ui/waits.h"
#include "units/unit.h"
#include "windows/unit_info_window.h"
#include "world/world.h"

namespace {

// Indexed by edge area. The order left, right, up, down, then the four corners must match the
// areas in vLayoutEdgeAreas and kSteps in vScrollStep.
constexpr int32_t kEdgeCursors[kEdgeAreaCount] = {
    UI_CURSOR_SCROLL_LEFT,    UI_CURSOR_SCROLL_RIGHT,    UI_CURSOR_SCROLL_UP,        UI_CURSOR_SCROLL_DOWN,
    UI_CURSOR_SCROLL_UP_LEFT, UI_CURSOR_SCROLL_UP_RIGHT, UI_CURSOR_SCROLL_DOWN_LEFT, UI_CURSOR_SCROLL_DOWN_RIGHT};

// Walks the cells in index order to the first one that is both main castle terrain and this
// castle's. The answer (-1, -1) means there is none, and callers test it with bCellInside.
MPoint ptCastleCellOf(const MCastleHandle& castle) {
  for (int32_t i = 0; i < kMapCells; ++i) {
    const MPoint c = ptCellOfIndex(i);
    if (gHexMap.iTerrain(c) == TERRAIN_MAIN_CASTLE && gHexMap.pCastleAt(c) == castle) return c;
  }
  return MPoint(-1, -1);
}

}  // namespace

// --- Coordinates ----------------------------------------------------------------------------

MPoint MMapWindow::ptCellToScreen(MPoint cell) const {
  // Far-off cells are pulled to just outside the map: x of -5 becomes -2, while -1 and kMapWidth
  // pass unchanged. An off-map cell thus stays off the map but its pixels stay small.
  const int32_t cx = cell.x < -1 ? -2 : cell.x > kMapWidth ? kMapWidth + 1 : cell.x;
  const int32_t cy = cell.y < -1 ? -2 : cell.y > kMapHeight ? kMapHeight + 1 : cell.y;
  const MPoint m = ptCellToMapPixel(cx, cy);
  // The result is in window coordinates: the map starts below the top bar, hence the added height
  // that ptPointToCell takes off again.
  return MPoint(m.x - mapOrigin.x, m.y - mapOrigin.y + gTopBarHeight);
}

MPoint MMapWindow::ptPointToCell(MPoint point) const {
  // A point in the top bar belongs to no cell, even though map pixels would exist for it once the
  // view is scrolled down.
  if (point.y - gTopBarHeight < 0) return MPoint(-1, -1);
  return ptMapPixelToCell(point.x + mapOrigin.x, point.y - gTopBarHeight + mapOrigin.y);
}

// --- Edge areas -----------------------------------------------------------------------------

void MMapWindow::vLayoutEdgeAreas() {
  const int32_t w = rect.w;
  const int32_t h = rect.h;
  const bool left = mapOrigin.x > 0;
  const bool right = mapOrigin.x < mapOriginMax.x;
  const bool up = mapOrigin.y > 0;
  const bool down = mapOrigin.y < mapOriginMax.y;
  // The straight areas leave the corners free: with h of 480 the left one runs from y 64 to 448,
  // between the two corner squares. A corner is present when either of its directions can still
  // scroll.
  const struct {
    bool present;
    MRect r;
  } areas[kEdgeAreaCount] = {
      {left, MRect(0, 64, 32, h - 96)},
      {right, MRect(w - 32, 64, 32, h - 96)},
      {up, MRect(32, 32, w - 64, 32)},
      {down, MRect(32, h - 32, w - 64, 32)},
      {left || up, MRect(0, 32, 32, 32)},
      {right || up, MRect(w - 32, 32, 32, 32)},
      {left || down, MRect(0, h - 32, 32, 32)},
      {right || down, MRect(w - 32, h - 32, 32, 32)},
  };
  for (int32_t i = 0; i < kEdgeAreaCount; ++i) {
    // An empty rectangle stands for a direction with nothing left to scroll; bOnIdleEdge and
    // vScrollStep both skip it.
    edgeAreas[static_cast<size_t>(i)].rect = areas[i].present ? areas[i].r : MRect(0, 0, 0, 0);
  }
}

// Takes a screen point and sets the cursor whatever the answer, the arrow when no edge applies.
// Edges count only while scrolling is unlocked, no other window covers the point and the top
// container is not modal.
bool MMapWindow::bOnIdleEdge(MPoint point) {
  const bool allowed = bShown() && (gWorld.iInteractionWord() & MAPLOCK_EDGE_SCROLL) != 0 &&
                       !gDesktop.bAreaOverlapped(MRect(point.x, point.y, 1, 1), this) &&
                       (gDesktop.pTop() == nullptr || (gDesktop.pTop()->flags & CONTAINER_MODAL) == 0);
  if (allowed) {
    const MPoint local(point.x - MWindow::origin.x, point.y - MWindow::origin.y);
    for (int32_t i = 0; i < kEdgeAreaCount; ++i) {
      const MRect& r = edgeAreas[static_cast<size_t>(i)].rect;
      if (!r.bEmpty() && bPointInRect(local, r)) {
        vShowCursor(kEdgeCursors[i]);
        return true;
      }
    }
  }
  vShowCursor(UI_CURSOR_ARROW);
  return false;
}

// --- Scroll steps ---------------------------------------------------------------------------

bool MMapWindow::bScrollHorizontal(int32_t dir) {
  // False means that this axis met the border and the picture was not moved. With mapOriginMax.x
  // at 320 and the origin there too, a step right would give 352, so the origin stays at 320.
  if (dir < 0 && mapOrigin.x - 32 < 0) {
    mapOrigin.x = 0;
    state &= static_cast<uint8_t>(~MAPSTATE_SCROLLING);
    return false;
  }
  if (dir > 0 && mapOrigin.x + 32 > mapOriginMax.x) {
    // The lower bound of 0 keeps the origin from going negative when mapOriginMax is below zero.
    mapOrigin.x = std::max(0, mapOriginMax.x);
    state &= static_cast<uint8_t>(~MAPSTATE_SCROLLING);
    return false;
  }
  mapOrigin.x += dir * 32;
  // Without a picture in memory the new origin is all there is to change.
  if (picture.kind == MEM_NONE) return true;
  const int32_t strips = rect.w / kMapStripWidth;
  // Strips lie one after another in memory, so shifting by one strip moves the picture sideways.
  // This fits the 32-pixel step only while kMapStripWidth is 32.
  const size_t stripBytes = static_cast<size_t>(iMapRows()) * kMapStripWidth;
  if (strips <= 0) return true;
  if (dir < 0) {
    // The ranges overlap, so memmove is needed. With 20 strips, 0 to 18 become 1 to 19 and only
    // strip 0 is read anew.
    std::memmove(pStrip(1), pStrip(0), stripBytes * static_cast<size_t>(strips - 1));
    bReadStrip(0);
  } else {
    std::memmove(pStrip(0), pStrip(1), stripBytes * static_cast<size_t>(strips - 1));
    bReadStrip(strips - 1);
  }
  return true;
}

bool MMapWindow::bScrollVertical(int32_t dir) {
  if (dir < 0 && mapOrigin.y - 32 < 0) {
    mapOrigin.y = 0;
    state &= static_cast<uint8_t>(~MAPSTATE_SCROLLING);
    return false;
  }
  if (dir > 0 && mapOrigin.y + 32 > mapOriginMax.y) {
    mapOrigin.y = std::max(0, mapOriginMax.y);
    state &= static_cast<uint8_t>(~MAPSTATE_SCROLLING);
    return false;
  }
  mapOrigin.y += dir * 32;
  if (picture.kind == MEM_NONE) return true;
  const int32_t strips = rect.w / kMapStripWidth;
  const int32_t rows = iMapRows();
  // Needs at least 32 rows, as a negative count would turn huge in size_t. With 448 rows, 416 are
  // moved within each strip and 32 are read.
  const size_t moved = static_cast<size_t>(rows - 32) * kMapStripWidth;
  // Rows are contiguous only within a strip, so a vertical step has to shift each strip by itself.
  for (int32_t k = 0; k < strips; ++k) {
    uint8_t* strip = pStrip(k);
    if (dir < 0) {
      std::memmove(strip + 32 * kMapStripWidth, strip, moved);
      bReadStripRows(k, 0, 32);
    } else {
      std::memmove(strip, strip + 32 * kMapStripWidth, moved);
      bReadStripRows(k, rows - 32, 32);
    }
  }
  return true;
}

// dx and dy are directions of -1, 0 or 1, not pixels. On a diagonal an axis that meets its border
// drops out and the other still scrolls.
void MMapWindow::vScrollBy(int32_t dx, int32_t dy) {
  const bool movedX = dx != 0 && bScrollHorizontal(dx);
  const bool movedY = dy != 0 && bScrollVertical(dy);
  if (!movedX && !movedY) return;
  const int32_t sx = movedX ? 32 * dx : 0;
  const int32_t sy = movedY ? 32 * dy : 0;
  if (bShown()) {
    const int32_t w = rect.w;
    const int32_t rows = iMapRows();
    {
      // The inner block ends both scope objects before the uncovered strips are redrawn below.
      MDrawingStateScope saved;
      MHeldScreenUpdates hold;
      gDrawContext.vSetOrigin(MWindow::origin);
      // The clip keeps the copy out of the top bar.
      gDrawContext.vSetClip(pRectMoved(MRect(0, gTopBarHeight, w, rows), MWindow::origin));
      // The part that stays in view moves against the step.
      const int32_t fromX = std::max(0, sx);
      // For a step right sx is 32: the copy goes from x 32 to x 0 with width w - 32, leaving the
      // rightmost 32 pixels to the redraw below.
      const int32_t toX = std::max(0, -sx);
      const int32_t fromY = gTopBarHeight + std::max(0, sy);
      const int32_t toY = gTopBarHeight + std::max(0, -sy);
      gDrawContext.vCopyArea(fromX, fromY, w - std::abs(sx), rows - std::abs(sy), toX, toY);
    }
    if (sx != 0) iRedrawRect(this, MRect(sx < 0 ? 0 : w - 32, gTopBarHeight, 32, rows));
    if (sy != 0) iRedrawRect(this, MRect(0, sy < 0 ? gTopBarHeight : rect.h - 32, w, 32));
    // The new strips are drawn without the dirty list, so the mini-map's frame is
    // moved here.
    gMiniMapWindow.vFollowMap();
  }
  vFlushInput(2);
}

void MMapWindow::vScrollLeft() { vScrollBy(-1, 0); }
void MMapWindow::vScrollRight() { vScrollBy(1, 0); }
void MMapWindow::vScrollUp() { vScrollBy(0, -1); }
void MMapWindow::vScrollDown() { vScrollBy(0, 1); }
void MMapWindow::vScrollUpLeft() { vScrollBy(-1, -1); }
void MMapWindow::vScrollUpRight() { vScrollBy(1, -1); }
void MMapWindow::vScrollDownLeft() { vScrollBy(-1, 1); }
void MMapWindow::vScrollDownRight() { vScrollBy(1, 1); }

// Scrolls for as long as the left button is held. The area under the pointer picks each step, so
// the direction can change on the way and the command is not needed.
void MMapWindow::vScrollStep(int32_t command) {
  (void)command;
  // Messages are pumped inside the loop, so another edge command could arrive and start a second
  // loop within this one.
  if ((state & MAPSTATE_SCROLLING) != 0) return;
  state |= MAPSTATE_SCROLLING;
  const uint32_t lock = gWorld.iInteractionWord();
  // The three bits are taken away for the scroll. At the end only those set in lock are put back,
  // so other bits changed meanwhile keep their new value.
  gWorld.vSetInteractionWord(lock & ~uint32_t{0x0004 | 0x0008 | 0x0010});
  // The game's windows go while the map scrolls under them (the map itself stays).
  gWorld.vHideWindows(this);
  static constexpr int32_t kSteps[kEdgeAreaCount][2] = {{-1, 0}, {1, 0},  {0, -1}, {0, 1},
                                                        {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  // The exit test lets the program close while the button is still down.
  while (bLeftButtonDown() && !bExiting()) {
    const MPoint screen = gMouse.pScreenPosition();
    const MPoint local(screen.x - MWindow::origin.x, screen.y - MWindow::origin.y);
    for (int32_t i = 0; i < kEdgeAreaCount; ++i) {
      const MRect& r = edgeAreas[static_cast<size_t>(i)].rect;
      if (r.bEmpty() || !bPointInRect(local, r)) continue;
      // bScrollHorizontal and bScrollVertical clear the bit when they meet a border, so it is set
      // again before each step.
      state |= MAPSTATE_SCROLLING;
      vScrollBy(kSteps[i][0], kSteps[i][1]);
      break;
    }
    iPumpMessage();
    // The origin has moved: an area whose direction is used up becomes empty and stops the
    // scrolling there, and the opposite one appears.
    vLayoutEdgeAreas();
    // One step a tick at most, so that the speed does not depend on the machine.
    iWaitTicks(1, false);
  }
  // The map moved under the pointer, so the cell below it is worked out anew even if the mouse
  // stood still.
  const MPoint screen = gMouse.pScreenPosition();
  pointerCell = ptPointToCell(MPoint(screen.x - MWindow::origin.x, screen.y - MWindow::origin.y));
  gWorld.vReshowWindows();
  gWorld.vSetInteractionWord(gWorld.iInteractionWord() | (lock & uint32_t{0x0004 | 0x0008 | 0x0010}));
  state &= static_cast<uint8_t>(~MAPSTATE_SCROLLING);
}

// --- Bringing things into view ----------------------------------------------------------------

int32_t MMapWindow::iScrollToCell(MPoint cell) {
  // Without the window there is no picture to move, and the layout would make one.
  if (!created) return 0;
  // Half the visible columns and rows are taken off to centre the cell: a width of 640 gives 10
  // columns, so cell x 30 puts column 25 at the left.
  const int32_t columns = rect.w / 64;
  const int32_t rows = (rect.h - gTopBarHeight) / 16;
  const int32_t ox = std::max(0, cell.x - columns / 2);
  const int32_t oy = std::max(0, cell.y - rows / 2);
  const MPoint wanted = ptCellToMapPixel(ox, oy);
  // What the layout would make of it, so that a view already there is not reloaded.
  const MPoint clamped(std::clamp(wanted.x, 0, std::max(0, mapOriginMax.x)) / 32 * 32,
                       std::clamp(wanted.y, 0, std::max(0, mapOriginMax.y)) / 32 * 32);
  // The comparison uses the origin rounded down to whole steps, so 336 counts as 320. The return
  // value is 0 when the view stayed and 1 when it was laid out anew.
  if (clamped == mapOrigin) {
    vRedrawWhole();
    return 0;
  }
  mapOrigin = wanted;
  vLayout();
  // Another cell now lies under the pointer, so pointerCell and the top bar must catch up.
  vTrackMouse();
  return 1;
}

namespace {

// Both the cell's screen position and the point 64 right and 48 below it must lie in the inner
// rectangle, so a cell cut off by an edge does not count as in view.
bool bComfortablyInside(const MMapWindow& window, MPoint cell) {
  const MPoint p = window.ptCellToScreen(cell);
  const MRect inner(32, 64, window.rect.w - 32, window.rect.h - 64);
  return bPointInRect(p, inner) && bPointInRect(MPoint(p.x + 64, p.y + 48), inner);
}

}  // namespace

void MMapWindow::vCentreOnCastle(const MCastleHandle& castle, int32_t force) {
  if (castle.bIsNone() || !castle->bIsValid()) return;
  // A window never made and not shown neither redraws nor scrolls, so the castle's
  // cell (a walk over the whole map) is not looked for: a run without a screen
  // centres on a castle every month.
  if (!created && !bShown()) return;
  const MPoint cell = ptCastleCellOf(castle);
  // A castle without a main castle cell on the map leaves the view as it is.
  if (!bCellInside(cell)) return;
  if (force == 0 && bComfortablyInside(*this, cell)) {
    vRedrawWhole();
  } else {
    iScrollToCell(cell);
  }
}

// A force other than 0 centres even on a unit already well in view; with 0 such a unit only causes
// a redraw.
void MMapWindow::vCentreOnUnit(const MUnitHandle& unit, int32_t force) {
  if (!unit->bIsValid()) return;
  const MPoint cell = unit->ptPosition();
  if (!bCellInside(cell)) return;
  if (force == 0 && bComfortablyInside(*this, cell)) {
    vRedrawWhole();
  } else {
    iScrollToCell(cell);
  }
}

// --- The pointer ----------------------------------------------------------------------------

void MMapWindow::vTrackMouse() {
  const MPoint screen = gMouse.pScreenPosition();
  vTrackPointer(MPoint(screen.x - MWindow::origin.x, screen.y - MWindow::origin.y));
}

void MMapWindow::vTrackPointer(MPoint point) {
  // The tracking bit stops a nested call: the windows opened and cells drawn below could lead back
  // here.
  if (bMoviePlaying() || !bShown() || (state & MAPSTATE_TRACKING) != 0) return;
  state |= MAPSTATE_TRACKING;
  const MPoint before = pointerCell;
  const MRect screenPoint(point.x + MWindow::origin.x, point.y + MWindow::origin.y, 1, 1);
  if (!gDesktop.bAreaOverlapped(screenPoint, this)) {
    const uint32_t lock = gWorld.iInteractionWord();
    if ((lock & MAPLOCK_INFO_FOLLOWS) != 0) {
      const MPoint cell = ptPointToCell(point);
      if (bCellInside(cell) && gHexMap.iTestFlags(cell, CELL_UNIT)) {
        const MUnitHandle unit = pUnitShownAt(cell);
        // Acts only when the unit changes, so that moving within one cell does not open the window
        // again and again.
        if (unit->bIsValid() && gUnitInfoWindow.bShown() && gUnitInfoWindow.pUnit() != unit) {
          gUnitInfoWindow.vSetUnit(unit);
          gUnitInfoWindow.vOpen();
          vDrawCell(cell);
        }
      }
    }
    // With this bit off pointerCell keeps its last value, while a covered point always sets it to
    // (-1, -1).
    if ((lock & MAPLOCK_TRACK_POINTER) != 0) pointerCell = ptPointToCell(point);
  } else {
    pointerCell = MPoint(-1, -1);
  }
  // Only the top bar part from x 104 to 376 depends on the cell here; it ends short of the buttons
  // at x 384.
  if (before.x != pointerCell.x || before.y != pointerCell.y) iRedrawRect(this, MRect(104, 4, 272, 24));
  state &= static_cast<uint8_t>(~MAPSTATE_TRACKING);
}

int32_t MMapWindow::iOnIdle(MEvent& event) {
  const MPoint local(event.x, event.y);
  const MRect screenPoint(local.x + MWindow::origin.x, local.y + MWindow::origin.y, 1, 1);
  if (bShown() && !gDesktop.bAreaOverlapped(screenPoint, this)) {
    bool onButton = false;
    for (int32_t i = 0; i < kMapButtonCount; ++i) {
      // Buttons are 24 pixels wide from x 384: button 2 covers 432 to 456 and asks for help text
      // 29.
      const MRect button(384 + 24 * i, 4, 24, 24);
      if (!bPointInRect(local, button)) continue;
      onButton = true;
      // A partly covered button gets no tip, but it still counts as hit, so no castle or unit tip
      // appears instead.
      if (!gDesktop.bAreaOverlapped(pRectMoved(button, MWindow::origin), this)) gHoverTip.vRequestHelp(27 + i);
      break;
    }
    if (!onButton) {
      // The castle is asked first, so a unit standing on a castle's cell does not get its
      // commander's tip.
      const MCastleHandle castle = gHexMap.pCastleOnCell(pointerCell);
      MUnitHandle unit;
      if (!castle.bIsNone()) {
        gHoverTip.vRequestCastle(castle);
      } else if (bCellInside(pointerCell) && !(unit = pUnitShownAt(pointerCell)).bIsNone()) {
        gHoverTip.vRequestCommander(unit->pLeader());
      } else {
        gHoverTip.vHide();
      }
    }
  }
  // Runs on each idle call, wherever the pointer is.
  vBlinkMarker();
  return 0;
}
