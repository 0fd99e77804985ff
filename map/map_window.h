// The strategic map window: the campaign's main screen, one window (gMapWindow) that
// fills the usable screen with a scrolled view of the 176 x 151 cell map under a
// 32-pixel bar with the date, the crest of the house whose turn it is, a place label
// and the market rates. The landscape is one large picture read from
// "C:Mainmap.kdx" in vertical strips as the view scrolls; everything that changes
// (marks, castles, territory tints, units, reach, flashes) is drawn over it from the
// map tile pack, cell by cell.
//
// map_window.cpp holds the state, the strip file, creation and layout;
// map_window_draw.cpp the drawing and the animations; map_window_scroll.cpp the
// coordinates, scrolling and the pointer; map_window_pick.cpp the units shown,
// clicks, reach and the modal picks.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "map/map_view_geometry.h"
#include "platform/file.h"
#include "platform/geometry.h"
#include "ui/buttons.h"
#include "ui/window.h"
#include "world/handles.h"

// State bits of the window.
enum EMapWindowState : uint8_t {
  MAPSTATE_SCROLLING = 0x01,
  MAPSTATE_TOP_BAR_ONLY = 0x04,
  MAPSTATE_TRACKING = 0x08,
  MAPSTATE_BLINK_PHASE = 0x20,
  MAPSTATE_BLINK_PENDING = 0x40,
  MAPSTATE_BLINK_ENABLED = 0x80,
};

// Mode bits.
enum EMapWindowMode : uint16_t {
  MAPMODE_REACH = 0x01,
  MAPMODE_PICK_IN_REACH = 0x02,
  MAPMODE_PICK_TARGET = 0x04,
};

// Bits of the world's interaction word that the map window reads.
enum EMapInteraction : uint32_t {
  MAPLOCK_EDGE_SCROLL = 0x0001,
  MAPLOCK_TRACK_POINTER = 0x0004,
  MAPLOCK_INFO_FOLLOWS = 0x0010,
  MAPLOCK_CASTLE_CLICKS = 0x0020,
  MAPLOCK_UNIT_CLICKS = 0x0040,
  MAPLOCK_BLINK = 0x8000,
};

// Command ids of the window's parts.
enum EMapWindowCommand : int32_t {
  MAPCMD_EDGE_LEFT = 10,
  MAPCMD_EDGE_RIGHT = 11,
  MAPCMD_EDGE_UP = 12,
  MAPCMD_EDGE_DOWN = 13,
  MAPCMD_EDGE_UP_LEFT = 14,
  MAPCMD_EDGE_UP_RIGHT = 15,
  MAPCMD_EDGE_DOWN_LEFT = 16,
  MAPCMD_EDGE_DOWN_RIGHT = 17,
  MAPCMD_CANCEL_TARGET = 18,
  MAPCMD_UNIT_INFO = 27,
  MAPCMD_MINI_MAP = 28,
  MAPCMD_OWN_TERRITORY = 29,
  MAPCMD_OTHER_TERRITORY = 30,
};

constexpr const char* kMainMapFileName = "C:Mainmap.kdx";
constexpr int32_t kMapTileCount = 641;
constexpr int32_t kEdgeAreaCount = 8;
constexpr int32_t kMapButtonCount = 4;
// Ticks between two blink phases.
constexpr int32_t kBlinkTicks = 25;
// Help topics of the map, and of the map while it shows a unit's reach.
constexpr int32_t kMapHelpContext = 2110;
constexpr int32_t kReachHelpContext = 2140;

class MMapWindow : public MWindow {
 public:
  MMapWindow();
  ~MMapWindow() override;

  // --- Life cycle ------------------------------------------------------------------
  // Opens the strip file and creates the window. False (and nothing created) when
  // the file is missing or shorter than the whole map picture; sError() then names it.
  bool bInit();
  const char* sError() const { return error; }
  void vDestroy() override;
  void vOpen() override;
  void vClose() override;
  void vLayout() override;
  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  // Made by bInit and not yet destroyed. A headless run never makes it, and every
  // call from the rules then does nothing.
  bool bCreated() const { return created; }
  // The window's size; nothing before it is made.
  MPoint ptViewSize() const { return created ? MPoint(rect.w, rect.h) : MPoint(0, 0); }

  // --- Drawing ---------------------------------------------------------------------
  int32_t iDrawSelf() override;
  void vDrawTopBar();
  void vRefreshTopBar();
  // Draws one cell again with everything that stands on it.
  void vDrawCell(MPoint cell);
  // The cell's 64 x 48 picture area overlaps the visible part of the window.
  bool bCellOnScreen(MPoint cell) const;
  void vFlashCell(MPoint cell);
  void vSetCellFlash(MPoint cell);
  void vClearCellFlash(MPoint cell);
  bool bCellFlash(MPoint cell) const;
  void vInvalidateRect(const MRect& r);
  void vRedrawWhole();
  void vSetPlayerHouse(const MHouseHandle& house);
  void vShowCastleArea(const MCastleHandle& castle, int32_t radius);
  bool bEnableBlinkIfAnimated();
  void vBlinkMarker();
  void vShowBattle(const MUnitHandle& first, const MUnitHandle& second);
  bool bIsShown(const MUnitHandle& a, const MCastleHandle& castle, const MUnitHandle& b, int32_t flag) const;
  void vAnimateFlood(const MCastleHandle& castle);
  void vAnimateSiegeStart(const MCastleHandle& castle);
  void vShake(int32_t count);
  MRect rcCellRange(MPoint topLeft, MPoint bottomRight) const;

  // Tile choices (-1: no tile).
  int32_t iUnitPicture(const MUnitHandle& unit) const;
  int32_t iArmyPicture(const MUnitHandle& unit, MPoint& offset) const;
  int32_t vDrawFeatureMark(MPoint cell) const;
  void vDrawCellOutline(MPoint screenPos, int32_t colour);
  void vDrawNumber(int32_t value, int32_t slots, MPoint at);

  // --- Coordinates, scrolling and the pointer ---------------------------------------
  MPoint ptCellToScreen(MPoint cell) const;
  MPoint ptPointToCell(MPoint point) const;
  void vScrollLeft();
  void vScrollRight();
  void vScrollUp();
  void vScrollDown();
  void vScrollUpLeft();
  void vScrollUpRight();
  void vScrollDownLeft();
  void vScrollDownRight();
  void vScrollStep(int32_t command);
  int32_t iScrollToCell(MPoint cell);
  void vCentreOnCastle(const MCastleHandle& castle, int32_t force);
  void vCentreOnUnit(const MUnitHandle& unit, int32_t force);
  bool bOnIdleEdge(MPoint point);
  void vTrackPointer(MPoint point);
  // Follows the pointer where the mouse is now.
  void vTrackMouse();
  int32_t iOnIdle(MEvent& event) override;
  void vLayoutEdgeAreas();
  // The edge area of a command id 10..17.
  const MHotArea& rEdgeArea(int32_t command) const { return edgeAreas[static_cast<size_t>(command - MAPCMD_EDGE_LEFT)]; }

  // --- Clicks, units and picks -------------------------------------------------------
  int32_t iOnCommand(MEvent& event) override;
  bool bOnRightButton(MEvent& event) override;
  void vOnMapClick(int32_t command);
  bool vSelectUnitAt();
  void vShowPath(const MUnitHandle& unit);
  void vResetSelection();
  MPoint bPickCell(MPoint cell);
  bool bPickTargetCell(MPoint& cell);
  MUnitHandle pUnitShownAt(MPoint cell) const;
  void vOpenMainMenu();

  // --- State (read by tests and by the windows around the map) ----------------------
  MPoint mapOrigin;  // map pixel at the top-left of the map area
  MPoint mapOriginMax;
  MPoint scrollStep{32, 32};
  MPoint pointerCell{-1, -1};
  MPoint reachLow{0, 0};
  MPoint reachHigh{-1, -1};
  uint8_t state = 0;
  uint16_t modes = 0;
  MHouseHandle windowHouse;
  MUnitHandle selectedUnit;
  MUnitHandle battleFirst;
  MUnitHandle battleSecond;
  int32_t blinkToggleTick = 0;
  int32_t blinkCheckTick = 0;
  uint32_t savedMenuWord = 0;
  uint32_t savedLockWord = 0;

  // The off-screen copy of the part of the map picture the view shows, in the
  // strip layout of the file: strip k holds (height - 32) rows of 32 bytes.
  MMemBlock picture;
  MPoint pictureSize;  // the window size the block was made for

  void vResetForTest();

 private:
  // Layer drawing of one cell at its screen position.
  void vDrawCellLayers(MPoint cell);
  void vCopyStrips(int32_t firstX, int32_t lastX, int32_t y, int32_t rows);
  bool bReadStrip(int32_t k);
  bool bReadStripRows(int32_t k, int32_t firstRow, int32_t rows);
  uint8_t* pStrip(int32_t k);
  int32_t iMapRows() const { return rect.h - gTopBarHeight; }
  bool bAllocatePicture();
  bool bScrollHorizontal(int32_t dir);
  bool bScrollVertical(int32_t dir);
  void vScrollBy(int32_t dx, int32_t dy);
  bool bWindowAboveCovers(const MRect& screenRect) const;
  int32_t iBlinkPhase() const { return (state & MAPSTATE_BLINK_PHASE) != 0 ? 1 : 0; }
  bool bWindowHouseHasTurn() const;
  void vSetBlinkPhase(int32_t phase);
  void vEnterReachMenuWords();
  void vLeaveReach();

  MFile mapFile;
  std::array<MHotArea, kEdgeAreaCount> edgeAreas;
  std::array<std::unique_ptr<MImageButton>, kMapButtonCount> buttons;
  MTextButton cancelButton;
  char error[160] = {};
  bool created = false;
};

extern MMapWindow gMapWindow;
