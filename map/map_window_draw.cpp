// Drawing of the map window: the landscape strips, the layers of every cell, the
// top bar, the one-cell redraw the rules call after every change, the flash, the
// blink, and the battle, flood, siege and earthquake animations.
#include <algorithm>
#include <cstdlib>

#include "map/hex_map.h"
#include "map/hover_tip.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/desktop.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "platform/util.h"
#include "ui/avmgr.h"
#include "ui/image_pack.h"
#include "ui/waits.h"
#include "units/delegate_window.h"
#include "units/unit.h"
#include "world/game_state.h"
#include "ui/help_context.h"
#include "windows/castle_command_window.h"
#include "windows/unit_info_window.h"
#include "world/world.h"

namespace {

constexpr int32_t kTileForeground = 23;
constexpr int32_t kTileBackground = 16;

// Numbers outside 0..640 are skipped, so the tile choosers can hand over their -1 without a test
// at the call.
void vTile(int32_t n, int32_t x, int32_t y) {
  if (n < 0 || n >= kMapTileCount) return;
  gMapTilePack.iDrawEntry(n, x, y, RASTER_TRANSPARENT, kTileForeground, kTileBackground);
}

// Here just the lower bound is tested; the caller answers for numbers past the end of the frame
// pack.
void vFramePicture(int32_t n, int32_t x, int32_t y) {
  if (n < 0) return;
  gWinFramePack.iDrawEntry(n, x, y, RASTER_TRANSPARENT, kTileForeground, kTileBackground);
}

// Banner offsets by ((army ? 0 : 4) + facing) * 3 + size class.
constexpr int8_t kBannerOffsets[24][2] = {
    {6, 7},   {5, 4},  {7, 6},  {34, 7}, {35, 4}, {33, 6}, {30, 0}, {26, 1},
    {29, 0},  {10, 0}, {14, 1}, {11, 0}, {5, 10}, {11, 7}, {0, 13}, {35, 10},
    {29, 7},  {40, 13}, {30, 4}, {23, 7}, {37, 0}, {10, 4}, {17, 7}, {3, 0},
};

// Gives 0 up to 1666 soldiers, 1 from 1667 to 3333 and 2 from 3334 on; 2000 soldiers give 1. The
// result steps the figure by eight tiles and picks the column in kBannerOffsets, so a fourth class
// would need changes in both.
int32_t iSizeClass(const MUnitHandle& unit) {
  const int32_t soldiers = unit->iSoldiersOfTypes(15);
  return (soldiers > 1666 ? 1 : 0) + (soldiers > 3333 ? 1 : 0);
}

// True for castle 30 alone, and then just while both event bits are set. It reads through the
// handle, so callers test for none first.
bool bSpecialCastle(const MCastleHandle& castle) {
  const uint32_t bits = gGameState.iEventBits();
  return castle->iId() == 30 && (bits & 0x4000) != 0 && (bits & 0x0008) != 0;
}

// Prints a text twice, the first one pixel down and right as its shadow.
void vShadowText(const char* text, int32_t x, int32_t y) {
  // The length is measured once for both prints. The shadow goes first, because the bright copy
  // has to cover it where they overlap.
  const int32_t n = iTextLength(text);
  gDrawContext.vSetTextColours(16, 15, RASTER_TRANSPARENT);
  gDrawContext.textPos = MPoint(x + 1, y + 1);
  gDrawContext.vPrintChars(text, n);
  gDrawContext.vSetTextColours(23, 15, RASTER_TRANSPARENT);
  gDrawContext.textPos = MPoint(x, y);
  gDrawContext.vPrintChars(text, n);
}

}  // namespace

// --- Tile choices ------------------------------------------------------------------------

int32_t MMapWindow::vDrawFeatureMark(MPoint cell) const {
  // Feature 0 returns tile 0, not -1, so vTile still draws it.
  const int32_t f = gHexMap.iFeature(cell);
  if (f == 0) return 0;
  if (f >= 1 && f <= 3) {
    // The first three features have four seasonal tiles each, in tiles 1..12. Months 9 to 2 fall
    // into the last season. Feature 2 in month 8 gives 1 + 4 * 1 + 2 = 7.
    const int32_t month = gGameState.iMonth();
    const int32_t season = (month == 3 || month == 4) ? 0 : (month == 5 || month == 6) ? 1 : (month == 7 || month == 8) ? 2 : 3;
    return 1 + 4 * (f - 1) + season;
  }
  if (f >= 4 && f <= 6) return 13 + (f - 4);
  if (f == 7) {
    // This feature follows the terrain it lies on: terrains 7..14 each have their own tile, in an
    // order that is not the terrain order, and other terrains show nothing.
    switch (gHexMap.iTerrain(cell)) {
      case 7: return 20;
      case 8: return 22;
      case 9: return 24;
      case 10: return 26;
      case 11: return 21;
      case 12: return 23;
      case 13: return 25;
      case 14: return 19;
      default: return -1;
    }
  }
  if (f == 9) return 27;
  if (f >= 10 && f <= 12) return 16 + (f - 10);
  if (f == 13 || f == 14) return 28 + (f - 13);
  // From here on runs of features map to runs of tiles, but the runs are not in the same order:
  // feature 20 gives 73 while feature 25 gives 40. A new run must not overlap an existing tile
  // run.
  if (f >= 15 && f <= 24) return 68 + (f - 15);
  if (f >= 25 && f <= 34) return 40 + (f - 25);
  if (f >= 35 && f <= 44) return 58 + (f - 35);
  if (f >= 45 && f <= 54) return 30 + (f - 45);
  if (f >= 55 && f <= 58) return 78 + (f - 55);
  if (f >= 59 && f <= 62) return 50 + (f - 59);
  if (f >= 63 && f <= 66) return 82 + (f - 63);
  if (f >= 67 && f <= 70) return 54 + (f - 67);
  if (f == 71) return 99;
  if (f == 73) return 100;
  // Reached by features 8 and 72 and by anything below 0 or above 73; vTile draws nothing for it.
  return -1;
}

// Returns the first tile of a block of eight: four facings with two blink frames each. The caller
// adds 2 * facing + frame. Armies and navies have three such blocks in a row, one for each size
// class.
int32_t MMapWindow::iUnitPicture(const MUnitHandle& unit) const {
  if (!unit->bIsValid()) return -1;
  const int32_t s = iSizeClass(unit);
  // The selected unit is shown idle even with work left, so that picking a working unit changes
  // its figure.
  const bool working = unit->iWorkLeft() != 0 && unit != selectedUnit;
  // Armies and navies ignore this; the other kinds, except the ronin, change to a separate figure
  // on water, which takes precedence over the working one.
  const bool water = gHexMap.bIsWaterKind(unit->ptPosition());
  switch (unit->iKind()) {
    case UNIT_ARMY: return (working ? 273 : 161) + 8 * s;
    case UNIT_NAVY: return 185 + 8 * s;
    case UNIT_TRANSPORT: return water ? 345 : 209;
    case UNIT_FARMING: return water ? 321 : working ? 249 : 137;
    case UNIT_COMMERCE: return water ? 329 : working ? 257 : 145;
    case UNIT_BUILDING: return water ? 337 : working ? 265 : 153;
    case UNIT_SPY: return water ? 353 : working ? 297 : 217;
    case UNIT_NINJA: return water ? 361 : working ? 305 : 225;
    case UNIT_ENVOY: return water ? 369 : working ? 313 : 233;
    case UNIT_MOVER: return water ? 377 : 241;
    // Shares the ninja's land tiles and has no working or water figure.
    case UNIT_RONIN: return 225;
    default: return -1;
  }
}

// Chooses the banner, which is drawn apart from the figure. The offset is relative to the figure's
// top-left corner and is zeroed first, so it is defined even when -1 comes back for other kinds of
// unit or for a unit without a valid house.
int32_t MMapWindow::iArmyPicture(const MUnitHandle& unit, MPoint& offset) const {
  offset = MPoint(0, 0);
  if (!unit->bIsValid() || !(unit->bIsArmy() || unit->bIsNavy())) return -1;
  const int32_t facing = std::clamp(unit->iFacing(), 0, 3);
  int32_t tile = -1;
  if (unit->bLeaderIsUprisingOrIndependent()) {
    // Each facing has 64 banner tiles, 385..448 for facing 0, and the last of them is for leaders
    // without a house. At facing 3 this gives 640, the last tile of the pack.
    tile = 448 + 64 * facing;
  } else {
    const MHouseHandle house = unit->pHouse();
    if (!house->bIsValid()) return -1;
    tile = 385 + std::clamp(house->iBannerColourIndex(), 0, kBannerColourCap) + 64 * facing;
  }
  // A navy facing 2 with size class 1 gives (4 + 2) * 3 + 1 = 19, the offset {23, 7}. The clamp of
  // the facing above keeps the index within the 24 entries.
  const int32_t index = ((unit->bIsArmy() ? 0 : 4) + facing) * 3 + iSizeClass(unit);
  offset = MPoint(kBannerOffsets[index][0], kBannerOffsets[index][1]);
  return tile;
}

// Gates the territory tints, the delegation marks and the acted marks, so these disappear while
// another house has its turn.
bool MMapWindow::bWindowHouseHasTurn() const {
  return windowHouse->bIsValid() && windowHouse->bIsPlayer() && windowHouse == gWorld.currentHouse;
}

// --- Layers of one cell --------------------------------------------------------------------

void MMapWindow::vDrawCellOutline(MPoint p, int32_t colour) {
  vSetLineColours(RASTER_COPY, colour, colour);
  for (int32_t d = 0; d < 2; ++d) {
    // The second pass lies one pixel further in at every corner, which makes the line two pixels
    // thick. The first runs through (0, 16), (32, 0), (63, 16) and (32, 31) of the 64 x 32 cell.
    const MPoint left(p.x + d, p.y + 16);
    const MPoint top(p.x + 32, p.y + d);
    const MPoint right(p.x + 63 - d, p.y + 16);
    const MPoint bottom(p.x + 32, p.y + 31 - d);
    gDrawContext.vSolidLine(left, top);
    gDrawContext.vSolidLine(top, right);
    gDrawContext.vSolidLine(right, bottom);
    gDrawContext.vSolidLine(bottom, left);
  }
}

void MMapWindow::vDrawCellLayers(MPoint cell) {
  // The callers walk a margin of cells beyond the map edge and rely on this test. They must also
  // have set the drawing origin and the clip, because the tiles below are placed in window
  // coordinates.
  if (!bCellInside(cell)) return;
  const MPoint p = ptCellToScreen(cell);
  const int32_t terrain = gHexMap.iTerrain(cell);
  const int32_t feature = gHexMap.iFeature(cell);
  const int32_t phase = iBlinkPhase();

  // 1. Feature marks and roads.
  if (terrain != TERRAIN_SEA) {
    if (feature >= 0 && feature <= 14) vTile(vDrawFeatureMark(cell), p.x, p.y);
    // Features 15..70 take the place of the road tile. With features 0..14 the road is drawn as
    // well, on top of them.
    if (feature >= 15 && feature <= 54) {
      vTile(vDrawFeatureMark(cell), p.x, p.y);
    } else if (feature >= 55 && feature <= 70) {
      vTile(vDrawFeatureMark(cell), p.x, p.y);
    } else if (terrain >= TERRAIN_ROAD_FIRST && terrain <= TERRAIN_BRIDGE_LAST) {
      vTile(terrain + 68, p.x, p.y);
    }
  }
  // 2. Branch castles, embankments, barriers; territory tints.
  if (terrain != TERRAIN_SEA && terrain != TERRAIN_MOUNTAINS && feature >= 71 && feature <= 73) {
    // Drawn after the roads, so these lie over a road in the same cell. Feature 72 has no tile and
    // leaves the cell as it is.
    vTile(vDrawFeatureMark(cell), p.x, p.y);
  }
  const bool ownTurn = bWindowHouseHasTurn();
  if (ownTurn) {
    // This is the castle whose territory the cell belongs to, so the tint covers the whole area;
    // pCastleOnCell below is about the castle standing on the cell itself.
    const MCastleHandle castle = gHexMap.pCastleAt(cell);
    if (!castle.bIsNone()) {
      const bool own = castle->pOwner() == windowHouse;
      if (own && gGameState.bMarkOwnCastles()) vTile(105, p.x, p.y);
      if (!own && gGameState.bMarkOtherCastles()) vTile(107, p.x, p.y);
      // Comes on top of the ordinary tint and does not depend on the two marking options.
      if (gCastleCommandWindow.bShown() && gCastleCommandWindow.pCastle() == castle) vTile(own ? 106 : 108, p.x, p.y);
    }
  }
  // 3. Cell flags.
  if (gHexMap.iTestFlags(cell, CELL_FLOODED)) vTile(111, p.x, p.y);
  // Snow has two frames, 116 and 117, that change with the blink phase; the other cell flags have
  // a still tile.
  if (gHexMap.iTestFlags(cell, CELL_SNOW)) vTile(116 + phase, p.x, p.y);
  if (gHexMap.iTestFlags(cell, CELL_STORM)) vTile(118, p.x, p.y);
  if (gHexMap.iTestFlags(cell, CELL_QUAKE)) vTile(118, p.x, p.y);
  // 4. The main castle.
  const MCastleHandle mainCastle = gHexMap.pCastleOnCell(cell);
  if (terrain == TERRAIN_MAIN_CASTLE) {
    // 103 remains for scales outside 1..6. The event castle is tested first and so gets 104
    // whatever its scale.
    int32_t tile = 103;
    const int32_t scale = mainCastle->iScale();
    if (!mainCastle.bIsNone() && bSpecialCastle(mainCastle)) {
      tile = 104;
    } else if (scale >= 1 && scale <= 3) {
      tile = 101;
    } else if (scale >= 4 && scale <= 6) {
      tile = 102;
    }
    // The castle picture starts 16 pixels above its cell and reaches into the rows above. This is
    // why a cell's picture area is taken as 64 x 48 and why rows are drawn from the top down.
    vTile(tile, p.x, p.y - 16);
    if (ownTurn && !mainCastle.bIsNone() && mainCastle->pOwner() == windowHouse && mainCastle->bDelegated()) {
      vTile(59 + phase, p.x, p.y - 16);
    }
  }
  // 5. Outline of what another window is about.
  bool outline = gCastleCommandWindow.bShown() && !mainCastle.bIsNone() && gCastleCommandWindow.pCastle() == mainCastle;
  // The windows are asked in turn and a later one is looked at just when no earlier one claimed
  // the cell, so a cell is outlined once at most.
  if (!outline && ((modes & MAPMODE_PICK_TARGET) != 0 || gDelegateWindow.bShown())) {
    const MPoint target = gDelegateWindow.ptTargetPosition();
    outline = target == cell;
  }
  if (!outline && gUnitInfoWindow.bShown()) {
    const MUnitHandle unit = gUnitInfoWindow.pUnit();
    outline = unit->bIsValid() && unit->ptPosition().x == cell.x && unit->ptPosition().y == cell.y;
  }
  if (outline) vDrawCellOutline(p, 23);
  // 6. The unit.
  if (gHexMap.iTestFlags(cell, CELL_UNIT)) {
    const MUnitHandle unit = pUnitShownAt(cell);
    if (!unit.bIsNone()) {
      int32_t frame = phase;
      // While vShowBattle runs, the phase moves the first unit alone; every other unit redrawn
      // meanwhile stands in frame 0.
      if (!battleFirst.bIsNone() && !battleSecond.bIsNone() && unit != battleFirst) frame = 0;
      const int32_t facing = std::clamp(unit->iFacing(), 0, 3);
      const int32_t base = iUnitPicture(unit);
      // An army of 2000 soldiers has base 169; with facing 3 in phase 1 it shows tile 169 + 6 + 1
      // = 176, the last of its block.
      if (base >= 0) vTile(base + 2 * facing + frame, p.x, p.y - 16);
      MPoint offset;
      const int32_t banner = iArmyPicture(unit, offset);
      if (banner >= 0) vTile(banner, p.x + offset.x, p.y - 16 + offset.y);
      int32_t mark = -1;
      // This mark is shown for units of any house; the marks below are for the window's own house
      // during its turn.
      if (unit->bCannotAct()) {
        mark = 58;
      } else if (ownTurn && unit->pHouse() == windowHouse) {
        const MCastleHandle home = unit->pHomeCastle();
        const bool acted = unit->bLeaderHasActed();
        // Delegation of the home castle goes before the unit's own delegation. In both pairs the
        // higher tile means that the leader has acted. A unit that is neither delegated nor acted
        // keeps -1 and gets no mark.
        if (home->bIsValid() && home->pOwner() == windowHouse && home->bDelegated()) {
          mark = acted ? 57 : 56;
        } else if (unit->bIsDelegated()) {
          mark = acted ? 55 : 54;
        } else if (acted) {
          mark = 53;
        }
      }
      vTile(mark, p.x + 36, p.y - 16 + 12);
    }
  }
  // 7. Reach.
  if (gHexMap.iTestFlags(cell, CELL_IN_REACH)) {
    const MCastleHandle castle = gHexMap.pCastleAt(cell);
    const MCastleHandle home = selectedUnit->pHomeCastle();
    // Compares the owner of the cell's castle with the owner of the unit's home castle, not with
    // the unit's house. Uprising or independent leaders, and cells without a castle, get the other
    // tint.
    const bool same = !selectedUnit->bLeaderIsUprisingOrIndependent() && !castle.bIsNone() && home->bIsValid() &&
                      castle->pOwner() == home->pOwner();
    vTile(same ? 110 : 109, p.x, p.y);
  }
  // 8. Flash.
  if (gHexMap.iTestFlags(cell, CELL_FLASH)) vTile(gHexMap.iTestFlags(cell, CELL_QUAKE) ? 106 : 113, p.x, p.y);
}

// --- Full redraw ----------------------------------------------------------------------------

void MMapWindow::vCopyStrips(int32_t firstX, int32_t lastX, int32_t y, int32_t rows) {
  // Strips are as long as the map area is high, so a block made for another window size would be
  // read at wrong offsets.
  if (picture.kind == MEM_NONE || pictureSize.x != rect.w || pictureSize.y != rect.h) return;
  vSetBitmapColours(RASTER_COPY, 0, 0);
  const int32_t stripCount = rect.w / kMapStripWidth;
  // The rows are counted from the clamped y and then cut at the lower window edge, since a strip
  // holds no rows for the bar or below the window.
  y = std::max(y, gTopBarHeight);
  rows = std::min(rows, rect.h - y);
  if (rows <= 0) return;
  // lastX is inclusive. A firstX left of the window, as for a cell cut by the left edge, starts at
  // strip 0.
  for (int32_t k = std::max(0, firstX / kMapStripWidth); k <= lastX / kMapStripWidth && k < stripCount; ++k) {
    // A strip is one run of 32-byte rows whose row 0 lies just under the bar: for y = 48 the data
    // start 16 * 32 = 512 bytes in.
    const uint8_t* data = pStrip(k) + static_cast<size_t>(y - gTopBarHeight) * kMapStripWidth;
    gDrawContext.iPutImage(k * kMapStripWidth, y, kMapStripWidth, rows, data);
  }
}

int32_t MMapWindow::iDrawSelf() {
  MHeldScreenUpdates hold;
  const MRect usable = pUsableScreenRect();
  // The picture block and the edge areas depend on the window size, so a changed screen is laid
  // out anew and this call draws nothing itself.
  if (usable.w != rect.w || usable.h != rect.h) {
    vLayout();
    return 0;
  }
  // The clip is in screen coordinates and is moved into the window's. A rectangle that misses the
  // window leads to a full redraw, not to none.
  MRect update = clip ? pRectMoved(*clip, MPoint(-MWindow::origin.x, -MWindow::origin.y)) : MRect(0, 0, rect.w, rect.h);
  update = pRectIntersection(update, MRect(0, 0, rect.w, rect.h));
  if (update.bEmpty()) update = MRect(0, 0, rect.w, rect.h);

  if ((state & MAPSTATE_TOP_BAR_ONLY) == 0) {
    const int32_t top = std::max(update.y, gTopBarHeight);
    const int32_t bottom = update.y + update.h;
    if (bottom > top) {
      vCopyStrips(update.x, update.x + update.w - 1, top, bottom - top);
      // Cells whose pictures can meet the rectangle, with one of margin on every
      // side so that tall figures from the neighbours are complete.
      const int32_t firstColumn = std::max(0, (update.x + mapOrigin.x) / 64 - 1) - 1;
      // Columns are 64 pixels apart. With mapOrigin.x = 128 and an update 800 wide from x = 0,
      // columns 0 to 928 / 64 + 1 = 15 are drawn.
      const int32_t lastColumn = std::min(kMapWidth - 1, (update.x + update.w + mapOrigin.x) / 64) + 1;
      // Rows are 16 pixels apart, though a cell is 32 high. With mapOrigin.y = 160 and an update
      // from 32 to 600 this gives rows 7 to 49. At the map edges the margin goes outside the map,
      // where vDrawCellLayers returns at once.
      const int32_t firstRow = std::max(0, (top - gTopBarHeight + mapOrigin.y) / 16 - 2) - 1;
      const int32_t lastRow = std::min(kMapHeight - 1, (bottom - gTopBarHeight + mapOrigin.y + 48) / 16) + 1;
      // Top to bottom matters: figures rise 16 pixels above their cell and must cover the row
      // behind them.
      for (int32_t y = firstRow; y <= lastRow; ++y) {
        for (int32_t x = firstColumn; x <= lastColumn; ++x) vDrawCellLayers(MPoint(x, y));
      }
    }
  }
  vDrawTopBar();
  // Clearing the pending bit tells vBlinkMarker that the last phase has reached the screen; until
  // then it starts no new one.
  state &= static_cast<uint8_t>(~(MAPSTATE_TOP_BAR_ONLY | MAPSTATE_BLINK_PENDING));
  gHoverTip.vHide();
  // Help asked for over the map is about the map, or about the reach shown on it.
  if ((modes & MAPMODE_REACH) != 0) {
    iSetHelpContext(kReachHelpContext);
  } else if (bIsTopWindow()) {
    iSetHelpContext(kMapHelpContext);
  }
  return 0;
}

void MMapWindow::vDrawNumber(int32_t value, int32_t slots, MPoint at) {
  // Widened so that the lowest int32_t can be negated. The sign itself is not shown.
  int64_t v = value < 0 ? -int64_t{value} : value;
  // Digits are set from the right, eight pixels apart, without leading zeros: 7 in two slots at x
  // = 64 stands at 72. Zero still prints one digit, and a number too long for its slots loses its
  // leading digits.
  int32_t x = at.x + 8 * (slots - 1);
  for (int32_t i = 0; i < slots; ++i) {
    vFramePicture(111 + static_cast<int32_t>(v % 10), x, at.y);
    v /= 10;
    x -= 8;
    if (v == 0) break;
  }
}

void MMapWindow::vDrawTopBar() {
  vSetBitmapColours(RASTER_COPY, 0, 0);
  gWinFramePack.iDrawEntry(50, 0, 0, RASTER_COPY, kTileForeground, kTileBackground);
  // The base picture is filled out to the right in 32-pixel pieces and closed with an end piece.
  // At a width of 1024 the filler runs from 736 to 960 and the end stands at 992.
  if (rect.w > kLeastScreenWidth) {
    int32_t x = 736;
    for (; x < rect.w - 32; x += 32) gWinFramePack.iDrawEntry(51, x, 0, RASTER_COPY, kTileForeground, kTileBackground);
    gWinFramePack.iDrawEntry(52, x, 0, RASTER_COPY, kTileForeground, kTileBackground);
  }
  vDrawNumber(gGameState.iYear(), 4, MPoint(8, 8));
  vDrawNumber(gGameState.iMonth(), 2, MPoint(64, 8));

  const MHouseHandle house = gWorld.currentHouse;
  if (house->bIsValid()) {
    house->iDrawCrest(104, 4);
    char label[64] = {};
    // On a player's turn the label tells of the cell under the pointer; on other turns it names
    // the house and its head. A pointer outside the map, cell (-1, -1), leaves it blank.
    if (house->bIsPlayer()) {
      if (bCellInside(pointerCell)) {
        const MCastleHandle castle = gHexMap.pCastleOnCell(pointerCell);
        if (!castle.bIsNone()) {
          const MHouseHandle owner = castle->pOwner();
          if (owner->bIsValid()) {
            iFormatText(label, "%8s %6s", owner->sName(), castle->sDisplayName());
          } else {
            // The nine spaces stand for the missing "%8s ", so the castle name keeps its column.
            iFormatText(label, "         %6s", castle->sDisplayName());
          }
        } else {
          const int32_t featureText = gHexMap.iFeatureTextIdAt(pointerCell);
          // Terrain, feature and region names are pictures drawn directly, so label stays empty
          // here and no text is printed over them.
          if (featureText >= 0) vFramePicture(featureText, 136, 4);
          vFramePicture(gHexMap.iTerrainTextIdAt(pointerCell), 216, 4);
          if (!gHexMap.bIsSea(pointerCell)) vFramePicture(gHexMap.iRegionTextIdAt(pointerCell), 296, 4);
        }
      }
    } else {
      const MCommanderHandle head = house->pHead();
      iFormatText(label, "%8s %6s %6s", house->sName(), head->sFamilyName(), head->sGivenName());
    }
    if (label[0] != '\0') vShadowText(label, 136, 8);
  }
  if (house->bIsValid() && (modes & MAPMODE_PICK_TARGET) == 0) {
    const int32_t food = gGameState.iFoodTradeRate();
    const int32_t horses = gGameState.iHorseTradeRate();
    const int32_t guns = gGameState.iGunTradeRate();
    // The rates are held in tenths, and the whole part and the tenth are drawn apart with one
    // digit's width between them. A horse rate of 125 shows 12 at 616 and 5 at 640.
    vDrawNumber(food / 10, 1, MPoint(536, 8));
    vDrawNumber(food % 10, 1, MPoint(552, 8));
    vDrawNumber(horses / 10, 2, MPoint(616, 8));
    vDrawNumber(horses % 10, 1, MPoint(640, 8));
    vDrawNumber(guns / 10, 2, MPoint(704, 8));
    vDrawNumber(guns % 10, 1, MPoint(728, 8));
  }
}

void MMapWindow::vRefreshTopBar() {
  if (!bShown()) return;
  // Makes iDrawSelf leave the landscape and the cells alone. It is cleared again below because
  // iDrawSelf can return for a new layout before it clears the bit.
  state |= MAPSTATE_TOP_BAR_ONLY;
  iRedrawRect(this, MRect(0, 0, rect.w, gTopBarHeight));
  state &= static_cast<uint8_t>(~MAPSTATE_TOP_BAR_ONLY);
}

// --- One cell -------------------------------------------------------------------------------

bool MMapWindow::bCellOnScreen(MPoint cell) const {
  if (!bCellInside(cell) || (flags & CONTAINER_SHOWN) == 0) return false;
  const MPoint p = ptCellToScreen(cell);
  // The area begins 16 pixels above the cell because castles and units stand that much higher; a
  // cell just below the window can therefore still count as visible.
  const MRect area = pRectIntersection(MRect(p.x, p.y - 16, 64, 48),
                                       MRect(0, gTopBarHeight, rect.w, rect.h - gTopBarHeight));
  return !area.bEmpty();
}

void MMapWindow::vDrawCell(MPoint cell) {
  if (!bCellInside(cell) || !bShown() || picture.kind == MEM_NONE) return;
  const MPoint p = ptCellToScreen(cell);
  const MRect area = pRectIntersection(MRect(p.x, p.y - 16, 64, 48),
                                       MRect(0, gTopBarHeight, rect.w, rect.h - gTopBarHeight));
  if (area.bEmpty()) return;
  gHoverTip.vHide();
  {
    // The rules call this outside the normal painting, so the origin and clip set here must not
    // leak into whatever is being drawn at the time.
    MDrawingStateScope saved;
    MHeldScreenUpdates hold;
    const MRect screenArea = pRectMoved(area, MWindow::origin);
    gDrawContext.vSetOrigin(MWindow::origin);
    gDrawContext.vSetClip(screenArea);
    // Puts back the bare landscape, which wipes the old figure but also the parts of the
    // neighbours inside this area; that is why they are drawn again below.
    vCopyStrips(p.x, p.x + 63, std::max(gTopBarHeight, p.y - 16), 48);
    // Two rows above, the upper neighbours, the row itself, the lower neighbours and
    // two rows below: each cell drawn after the ones its figure may stand in front of.
    auto step = [](MPoint c, std::initializer_list<int32_t> dirs) {
      for (int32_t d : dirs) bStepCell(c, d);
      return c;
    };
    const MPoint order[] = {
        step(cell, {DIR_UP_RIGHT, DIR_UP_LEFT}),
        step(cell, {DIR_UP_LEFT}),
        step(cell, {DIR_UP_RIGHT}),
        step(cell, {DIR_UP_LEFT, DIR_DOWN_LEFT}),
        cell,
        step(cell, {DIR_DOWN_RIGHT, DIR_UP_RIGHT}),
        step(cell, {DIR_DOWN_LEFT}),
        step(cell, {DIR_DOWN_RIGHT}),
        step(cell, {DIR_DOWN_LEFT, DIR_DOWN_RIGHT}),
    };
    // Neighbours are drawn whole, but the clip cuts them to the area of this one cell, so nothing
    // outside it changes. Steps that leave the map are dropped by vDrawCellLayers.
    for (const MPoint& c : order) vDrawCellLayers(c);
    vDrawTopBar();
    // Windows above the map stay on top.
    if (gDesktop.bAreaOverlapped(screenArea, this)) gDesktop.vRedrawAbove(screenArea, this);
  }
  gHoverTip.vHide();
}

void MMapWindow::vSetCellFlash(MPoint cell) { gHexMap.iSetFlags(cell, CELL_FLASH); }
void MMapWindow::vClearCellFlash(MPoint cell) { gHexMap.iClearFlags(cell, CELL_FLASH); }
bool MMapWindow::bCellFlash(MPoint cell) const { return gHexMap.iTestFlags(cell, CELL_FLASH) != 0; }

void MMapWindow::vFlashCell(MPoint cell) {
  // Unseen, the flash would only spend its twenty ticks.
  if (!bShown()) return;
  // Four rounds of 3 + 2 ticks, during which the caller waits. Each round ends with the flag
  // cleared and the cell redrawn, so no flash is left on the map.
  for (int32_t i = 0; i < 4; ++i) {
    vSetCellFlash(cell);
    vDrawCell(cell);
    iWaitTicks(3, false);
    vClearCellFlash(cell);
    vDrawCell(cell);
    iWaitTicks(2, false);
  }
}

void MMapWindow::vSetPlayerHouse(const MHouseHandle& house) {
  // For any other house the last player house stays, so the window keeps its point of view through
  // the turns in between.
  if (house->bIsValid() && house->bIsPlayer()) windowHouse = house;
}

void MMapWindow::vShowCastleArea(const MCastleHandle& castle, int32_t radius) {
  if (castle.bIsNone() || !castle->bIsValid() || !bShown()) return;
  // A radius of 0 stands for the castle's own scale.
  if (radius == 0) radius = castle->iScale();
  // The castle's cell: the main-castle cell that carries its number.
  MPoint centre(-1, -1);
  for (int32_t i = 0; i < kMapCells && centre.x < 0; ++i) {
    const MPoint c = ptCellOfIndex(i);
    if (gHexMap.iTerrain(c) == TERRAIN_MAIN_CASTLE && gHexMap.pCastleAt(c) == castle) centre = c;
  }
  if (centre.x >= 0) {
    // The width is counted in columns of 64 pixels and the height in rows of 16, hence the halved,
    // rounded-up column radius. Radius 5 around (80, 60) gives (77, 55) to (83, 65).
    const MPoint low(std::max(0, centre.x - (radius + 1) / 2), std::max(0, centre.y - radius));
    const MPoint high(std::min(kMapWidth - 1, centre.x + (radius + 1) / 2), std::min(kMapHeight - 1, centre.y + radius));
    const MRect r = rcCellRange(low, high);
    if (!r.bEmpty()) iRedrawRect(this, r);
  }
  // All port and gold mine sites are gone through, not just those near the castle.
  for (int32_t i = 0; i < kPortSiteCount; ++i) {
    if (gHexMap.bCellOnScreen(ptPortSite(i))) vDrawCell(ptPortSite(i));
  }
  for (int32_t i = 0; i < kGoldMineSiteCount; ++i) {
    if (gHexMap.bCellOnScreen(ptGoldMineSite(i))) vDrawCell(ptGoldMineSite(i));
  }
}

MRect MMapWindow::rcCellRange(MPoint topLeft, MPoint bottomRight) const {
  const MPoint a = ptCellToScreen(topLeft);
  const MPoint b = ptCellToScreen(bottomRight);
  int32_t x1 = a.x;
  int32_t y1 = a.y;
  int32_t x2 = b.x + 64;
  int32_t y2 = b.y + 32;
  // Odd rows lie half a cell to the right. A range that starts on an odd row is widened to the
  // left for its even rows, and one that ends on an even row to the right for its odd rows. Cells
  // (77, 55) to (83, 65) give 6 * 64 + 64 + 32 = 480 pixels before the cut at the window edges.
  if ((topLeft.y & 1) != 0) x1 -= 32;
  if ((bottomRight.y & 1) == 0) x2 += 32;
  y1 = std::max(y1, gTopBarHeight);
  y2 = std::min(y2, rect.h);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, rect.w);
  // A range outside the view gives an empty rectangle, which callers must test before they redraw.
  if (x2 <= x1 || y2 <= y1) return MRect(0, 0, 0, 0);
  return MRect(x1, y1, x2 - x1, y2 - y1);
}

// --- Blink ----------------------------------------------------------------------------------

bool MMapWindow::bEnableBlinkIfAnimated() {
  // Sets the bit but does not clear it when animation is off; the result just tells the caller
  // which case it was.
  const bool on = gGameState.bAnimationOn();
  if (on) state |= MAPSTATE_BLINK_ENABLED;
  return on;
}

bool MMapWindow::bWindowAboveCovers(const MRect& screenRect) const {
  return gDesktop.bAreaOverlapped(screenRect, const_cast<MMapWindow*>(this));
}

void MMapWindow::vBlinkMarker() {
  // Messages are handled first, so a waiting redraw can clear the pending bit before it is tested.
  iPumpMessage();
  if ((state & MAPSTATE_BLINK_PENDING) != 0) return;
  const int32_t now = iTickCount();
  if ((gWorld.iInteractionWord() & MAPLOCK_BLINK) != 0 && (state & MAPSTATE_BLINK_ENABLED) != 0 && bShown()) {
    blinkCheckTick = now;
    // Under a window above, the map rests in phase 0. The toggle time is left alone, so the first
    // call after it is uncovered may flip the phase at once.
    if (!bWindowAboveCovers(pRectMoved(MRect(0, 0, rect.w, rect.h), MWindow::origin))) {
      if (iTicksSince(now, blinkToggleTick) > kBlinkTicks) {
        // Set before the redraw is asked for, because iDrawSelf clears it; set afterwards, it
        // could stay on and stop the blinking.
        state |= MAPSTATE_BLINK_PENDING;
        state ^= MAPSTATE_BLINK_PHASE;
        blinkToggleTick = now;
        gHoverTip.vHide();
        vRedrawWhole();
      }
      return;
    }
    const bool pending = (state & MAPSTATE_BLINK_PENDING) != 0;
    state &= static_cast<uint8_t>(~(MAPSTATE_BLINK_PHASE | MAPSTATE_BLINK_PENDING));
    if (pending) vRedrawWhole();
    return;
  }
  // While blinking is off the count starts afresh, so that the first phase after it
  // is switched on lasts its full time. (Restarting it on every call while blinking
  // would never let a phase end.)
  blinkToggleTick = now;
  blinkCheckTick = now;
}

void MMapWindow::vSetBlinkPhase(int32_t phase) {
  if (phase != 0) {
    state |= MAPSTATE_BLINK_PHASE;
  } else {
    state &= static_cast<uint8_t>(~MAPSTATE_BLINK_PHASE);
  }
}

// --- Animations -----------------------------------------------------------------------------

bool MMapWindow::bIsShown(const MUnitHandle&, const MCastleHandle&, const MUnitHandle&, int32_t) const { return true; }

void MMapWindow::vShowBattle(const MUnitHandle& first, const MUnitHandle& second) {
  if (!(first->bIsArmy() || first->bIsNavy())) return;
  // While both are set, vDrawCellLayers animates the first unit alone. They must be emptied at the
  // end, or other units would stay in frame 0.
  battleFirst = first;
  battleSecond = second;
  const MPoint a = first->ptPosition();
  const MPoint b = second->ptPosition();
  if ((second->bIsArmy() || second->bIsNavy()) && gHexMap.iFeature(b) == FEATURE_BRANCH_CASTLE) {
    // A unit in a branch castle turns towards its opponent when the two cells are neighbours. This
    // facing is kept after the battle.
    const int32_t dir = gHexMap.iNeighbourDirection(b, a);
    if (dir >= 0 && second->bSetFacing(dir)) vDrawCell(b);
  }
  // Kept so that the order can be put back at the end; a new return in between would leave the
  // unit without its mission.
  const int32_t mission = first->iMission();
  const int32_t targetKind = first->iTargetKind();
  const int32_t targetId = first->iTargetId();
  const int32_t work = first->iWorkLeft();
  MUnit& unit = *first;
  // Stored field by field, not as a new mission, which would give up harbour works;
  // no work left, so that the figure is the idle one.
  unit.iSetMissionState(-1);
  unit.iSetTargetKind(-1);
  unit.iSetTargetId(0);
  unit.iSetWorkLeft(0);

  vSetBlinkPhase(1);
  vDrawCell(a);
  iWaitTicks(2, false);
  struct MFrame {
    int32_t phase;
    int32_t redraw[2];  // 1 first, 2 second, 0 none
    int32_t onSecond;
    int32_t onFirst;
  };
  // The effect on the second unit runs through pictures 38..41 twice; the one on the first runs
  // once, from the third to the sixth frame. A redraw of a cell also wipes its previous effect,
  // and the cell redrawn last lies on top where the two overlap.
  static constexpr MFrame kFrames[8] = {
      {0, {1, 0}, 38, -1}, {1, {1, 2}, 39, -1}, {0, {1, 2}, 40, 38}, {0, {2, 1}, 41, 39},
      {0, {2, 1}, 38, 40}, {0, {2, 1}, 39, 41}, {0, {2, 1}, 40, -1}, {0, {2, 0}, 41, -1},
  };
  for (const MFrame& f : kFrames) {
    {
      // The hold ends with this block, before the wait, so cells and effects appear together as
      // one frame.
      MHeldScreenUpdates hold;
      vSetBlinkPhase(f.phase);
      for (int32_t r : f.redraw) {
        if (r == 1) vDrawCell(a);
        if (r == 2) vDrawCell(b);
      }
      MDrawingStateScope saved;
      // Set after the cells, since vDrawCell puts the former origin and clip back when it returns.
      // The clip keeps the effects off the top bar.
      gDrawContext.vSetOrigin(MWindow::origin);
      gDrawContext.vSetClip(pRectMoved(MRect(0, gTopBarHeight, rect.w, rect.h - gTopBarHeight), MWindow::origin));
      if (f.onSecond >= 0 && bCellOnScreen(b)) {
        const MPoint p = ptCellToScreen(b);
        vFramePicture(f.onSecond, p.x, p.y - 16);
      }
      if (f.onFirst >= 0 && bCellOnScreen(a)) {
        const MPoint p = ptCellToScreen(a);
        vFramePicture(f.onFirst, p.x, p.y - 16);
      }
    }
    iWaitTicks(2, false);
  }
  // Wipes the last effects. The blink phase is then left at 0, whatever it was before the battle.
  vDrawCell(a);
  vDrawCell(b);
  unit.iSetMissionState(mission);
  unit.iSetTargetKind(targetKind);
  unit.iSetTargetId(targetId);
  unit.iSetWorkLeft(work);
  vSetBlinkPhase(0);
  battleFirst = MUnitHandle();
  battleSecond = MUnitHandle();
}

namespace {

// The main-castle cell of a castle; (-1, -1) when the map has none.
MPoint ptCastleCell(const MCastleHandle& castle) {
  for (int32_t i = 0; i < kMapCells; ++i) {
    const MPoint c = ptCellOfIndex(i);
    if (gHexMap.iTerrain(c) == TERRAIN_MAIN_CASTLE && gHexMap.pCastleAt(c) == castle) return c;
  }
  return MPoint(-1, -1);
}

// Shows a tile for some ticks over a restored area; true when a button cut it short.
bool bShowFrame(MMapWindow& window, MPoint cell, int32_t tile, MPoint at, int32_t ticks) {
  // Redrawing the cell first removes the previous frame, so transparent tiles do not pile up.
  window.vDrawCell(cell);
  {
    MDrawingStateScope saved;
    gDrawContext.vSetOrigin(window.MWindow::origin);
    gDrawContext.vSetClip(pRectMoved(MRect(0, gTopBarHeight, window.rect.w, window.rect.h - gTopBarHeight),
                                     window.MWindow::origin));
    vTile(tile, at.x, at.y);
  }
  // Waits half the given ticks, rounded up: 8 becomes 4 and 16 becomes 8.
  return bWaitTicksOrInput((ticks + 1) / 2, false);
}

}  // namespace

void MMapWindow::vAnimateFlood(const MCastleHandle& castle) {
  // Unseen, the flood would only spend its ticks and its sound.
  if (castle.bIsNone() || !castle->bIsValid() || !bShown()) return;
  const MPoint cell = ptCastleCell(castle);
  if (!bCellInside(cell)) return;
  // Must come before ptCellToScreen below, whose result depends on the scroll position.
  iScrollToCell(cell);
  const int32_t scale = castle->iScale();
  // Each castle picture has its own four flood tiles, chosen by the same tests as in
  // vDrawCellLayers, and a rise that sets how far above the cell they start.
  int32_t base = 127;
  int32_t rise = 29;
  if (bSpecialCastle(castle)) {
    base = 131;
  } else if (scale >= 1 && scale <= 3) {
    base = 119;
    rise = 32;
  } else if (scale >= 4 && scale <= 6) {
    base = 123;
    rise = 32;
  }
  const MPoint p = ptCellToScreen(cell);
  const MPoint at(p.x, p.y - rise);
  // Remembered because the music is started again after the flood sound, if there was any.
  const int32_t music = gAvMgr.iCurrentMusic();
  gAvMgr.bPlaySound(2, 0, 1, 0);
  // The water rises and falls again, with the highest frame shown twice. A button ends the loop,
  // but the cell, the sound and the music are still put in order below.
  static constexpr int32_t kOrder[8] = {0, 1, 2, 3, 3, 2, 1, 0};
  for (int32_t k : kOrder) {
    if (bShowFrame(*this, cell, base + k, at, 8)) break;
  }
  bWaitTicksOrInput(4, false);
  vDrawCell(cell);
  gAvMgr.vStopSound(2, 3000, 0);
  if (music > 0) gAvMgr.bPlayMusic(music, 0, 0);
}

void MMapWindow::vAnimateSiegeStart(const MCastleHandle& castle) {
  if (castle.bIsNone() || !castle->bIsValid()) return;
  const MPoint cell = ptCastleCell(castle);
  if (!bCellInside(cell)) return;
  iScrollToCell(cell);
  const MPoint p = ptCellToScreen(cell);
  const MPoint at(p.x - 16, p.y - 56);
  bool cut = bShowFrame(*this, cell, 135, at, 8);
  // Alternates 136 and 135 after the opening frame, six frames in all unless a button cuts them
  // short. The closing frame below is shown in either case.
  for (int32_t i = 0; i < 5 && !cut; ++i) cut = bShowFrame(*this, cell, (i % 2 == 0) ? 136 : 135, at, 8);
  iWaitTicks(8, false);
  bShowFrame(*this, cell, 136, at, 16);
  vDrawCell(cell);
}

void MMapWindow::vShake(int32_t count) {
  if (!bShown() || picture.kind == MEM_NONE) return;
  MDrawingStateScope saved;
  // The shifted picture reaches up to 15 pixels past the sides of the window, so this draws in
  // screen coordinates with the whole screen as clip.
  gDrawContext.vSetOrigin(0, 0);
  gDrawContext.vSetClip(gDrawContext.screen);
  const MRect area(MWindow::origin.x, MWindow::origin.y + gTopBarHeight, rect.w, rect.h - gTopBarHeight);
  // Borrows the landscape block as a buffer for the screen copy, which overwrites the map strips
  // in it.
  gDrawContext.pGetImage(area, picture.pAt(0));
  vSetBitmapColours(RASTER_COPY, 0, 0);
  for (int32_t i = 0; i < count; ++i) {
    // Each round goes 8 to 15 pixels left, back, 8 to 15 right and back, two ticks apiece. The
    // button is tested after a full round, when the picture is in place again.
    const int32_t shifts[4] = {-8 - iRandomBelow(8), 0, 8 + iRandomBelow(8), 0};
    for (int32_t dx : shifts) {
      gDrawContext.vPutImage(MRect(area.x + dx, area.y, area.w, area.h), picture.pAt(0));
      iWaitTicks(2, false);
    }
    if (bAnyButtonDown()) break;
  }
  // The block still holds the screen copy, not map strips, so the layout runs before anything is
  // drawn from it again.
  vLayout();
  if (bShown()) vRedrawWhole();
}
