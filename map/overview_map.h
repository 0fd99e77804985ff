// The overview map: the whole strategic map at a small scale in one window, a mark
// for every castle and panels about the selected house, castle, unit or the
// commanders of one castle. One class serves five uses: the overview from the map
// menu, the daimyo and castle choices, the harvest and disaster displays, and the
// commander move. gOverviewMap is the modeless overview; gOverviewChooser runs
// every other use modally.
#pragma once

#include <cstdint>
#include <memory>

#include "map/hex_map.h"
#include "platform/geometry.h"
#include "ui/buttons.h"
#include "ui/scroll_view.h"
#include "ui/window.h"
#include "world/handle_list.h"
#include "world/handles.h"
#include "people/castle_list.h"
#include "people/commander_list.h"
#include "people/house_list.h"

constexpr int32_t kOverviewWindowId = 59;
constexpr int32_t kOverviewWidth = 720;
constexpr int32_t kOverviewHeight = 428;
constexpr uint32_t kOverviewStyle = 0x3381;
constexpr uint16_t kEndOfHouses = 0xFFFF;
// The run ended by button 4 (back to the chooser list).
constexpr int32_t kOverviewBackResult = 0xFFFE;
constexpr int32_t kOverviewMaxShownHouses = 8;

// Bits 0..4 of the mode word.
enum EOverviewOption : uint16_t {
  OVERVIEW_CHOOSER_LIST = 0x01,
  OVERVIEW_CASTLE_CHOICE = 0x02,
  OVERVIEW_STAND_ALONE = 0x04,
  OVERVIEW_GAME_START = 0x08,
  OVERVIEW_REOPENED = 0x10,
};

enum EOverviewGroup : int32_t {
  OVERVIEW_GROUP_CHOICE = 0,
  OVERVIEW_GROUP_OVERVIEW = 1,
  OVERVIEW_GROUP_SEASON = 2,
  OVERVIEW_GROUP_MOVE = 3,
};

enum EOverviewSubMode : int32_t {
  OVERVIEW_CASTLES = 0,
  OVERVIEW_TERRITORIES = 1,
  OVERVIEW_UNITS = 2,
  OVERVIEW_CASTLE_POINTS = 3,
  OVERVIEW_HARVEST = 4,
  OVERVIEW_POOR_HARVEST = 5,
  OVERVIEW_FLOOD = 6,
  OVERVIEW_SNOW = 7,
};

enum EOverviewMark : uint8_t {
  MARK_HIDDEN = 0,
  MARK_SHOWN = 1,
  MARK_CHOSEN = 2,
};

// The geometry of the small map, in window coordinates.
inline const MRect kOverviewMapArea(4, 24, 712, 304);
inline const MRect kDaimyoPanel(8, 336, 232, 80);
inline const MRect kCastlePanel(492, 336, 212, 80);
inline const MRect kCommanderListArea(24, 336, 216, 80);
inline const MRect kChosenHousesPanel(304, 336, 416, 80);
inline const MRect kUnitPanelLeft(8, 336, 232, 80);
inline const MRect kUnitPanelRight(480, 336, 224, 80);
constexpr int32_t kCommanderRowHeight = 20;
constexpr int32_t kCommanderRowsShown = 4;

// The 4 x 2 box of cell (x, y).
MRect pOverviewCellBox(MPoint cell);
// The 24 x 24 mark area and the 8 x 8 castle point of castle n; an empty rectangle
// for a number outside 1..64.
MRect pCastleMarkArea(int32_t castleNo);
MRect pCastlePointArea(int32_t castleNo);

class MOverviewMapWindow : public MWindow {
 public:
  MOverviewMapWindow() = default;
  ~MOverviewMapWindow() override;

  // Argument 1: the modeless overview in group 1; 0: the modal chooser in group 0.
  void vInit(int32_t overview);

  // --- Runs -----------------------------------------------------------------------------
  static void vRunOverview();
  // The houses chosen at game start, written to the result list (ended by 0xFFFF);
  // the modal result: the chosen count, 0 when OK was pressed with none, 0xFFFF on
  // cancel.
  static int32_t iRunDaimyoChoice(uint16_t* resultList);
  static void vShowSeasonEvent(int32_t kind);
  static int32_t iRunCommanderMove(MCastleHandle castle);

  void vSetMode(uint16_t options, bool castleChoice, int32_t newMaximum, uint16_t* newResultList);

  // --- For the chooser lists --------------------------------------------------------
  void vResetCastleChoice(const MCastleList& castles);
  void vResetDaimyoChoice(const MHouseList& houses);
  void vSetCastleMark(MCastleHandle castle, int32_t mark);
  void vMarkHouseCastles(MHouseHandle house, int32_t mark);
  bool bCastleChosen(MCastleHandle castle) const;
  bool bHouseChosen(MHouseHandle house) const;
  void vMarkCastlesOfHouses(const MHouseList& houses);

  // --- Window operations --------------------------------------------------------------
  bool bOnRightButton(MEvent& event) override;
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iOnIdle(MEvent& event) override;
  void vDestroy() override;
  int32_t iFillClient() override;

  // --- Clicks and choices ---------------------------------------------------------------
  void vOnClick(MPoint at);
  void vToggleCastle(int32_t castleNo, int32_t mark);
  void vToggleHouse(int32_t castleNo, int32_t mark);
  bool bDragCommander(MPoint at);
  // The castle a dragged commander is over: by mark area among the castles, by
  // castle point among the units and castle points, none on the territories.
  int32_t iCastleUnderDrag(MPoint at) const;
  // Drops the commander on a window point (the end of a drag).
  void vDropCommander(MCommanderHandle commander, MPoint at);
  void vClearChoice();
  void vGoToSelection();
  void vExecuteMoves();
  int32_t iBuildCommanderList();

  // The cell under a window point; (-1, -1) outside the map area.
  static MPoint ptCellAt(MPoint at);
  // The castle whose mark area (or castle point) holds a window point; 0 for none.
  static int32_t iCastleAtMark(MPoint at);
  static int32_t iCastleAtPoint(MPoint at);
  // The house of a cell in the territories view.
  MHouseHandle pHouseOfCell(MPoint cell) const;

  // --- State, read by the drawing and by tests ------------------------------------------
  int32_t iOptions() const { return mode & 0x1F; }
  int32_t iGroup() const { return (mode >> 5) & 3; }
  int32_t iSubMode() const { return (mode >> 7) & 7; }
  void vSetGroup(int32_t group) { mode = static_cast<uint16_t>((mode & ~0x60) | ((group & 3) << 5)); }
  void vSetSubMode(int32_t sub) { mode = static_cast<uint16_t>((mode & ~0x380) | ((sub & 7) << 7)); }
  bool bCastleChoice() const { return (mode & OVERVIEW_CASTLE_CHOICE) != 0; }
  int32_t iMark(int32_t castleNo) const;
  void vSetMark(int32_t castleNo, int32_t mark);
  int32_t iChosen() const { return chosen; }
  int32_t iMaximum() const { return maximum; }
  MHouseHandle pSelectedHouse() const { return selectedHouse; }
  MCastleHandle pSelectedCastle() const { return selectedCastle; }
  MUnitHandle pSelectedUnit() const { return selectedUnit; }
  void vSelectCastle(MCastleHandle castle);
  // A commander's destination castle number (0: stays; also for numbers outside
  // 1..744 and while there is no table).
  int32_t iDestination(int32_t commanderNo) const;
  void vSetDestination(int32_t commanderNo, int32_t castleNo);
  bool bHasDestinationTable() const { return destinations != nullptr; }
  const MCommanderList& rCommanders() const { return commanders; }
  int32_t iFirstRow() const { return firstRow; }
  int32_t iRegionOwner(int32_t region) const;

  // --- Drawing (overview_map_draw.cpp) --------------------------------------------------
  void vDrawMapArea();
  void vDrawTerritories();
  void vDrawUnits();
  void vDrawCastleMark(int32_t castleNo, int32_t mark);
  void vDrawPanels();
  void vDrawDaimyoPanel();
  void vDrawCastlePanel();
  void vDrawCommanderList();
  void vDrawChosenHouses();
  void vDrawUnitPanel();

  // Destroys the window and puts every field back at its start.
  void vResetForTest();

  MIconButton modeButtons[4];
  MIconButton button4;
  MScrollView scroll;

 private:
  int32_t iCountChosen() const;
  void vRedrawMark(int32_t castleNo);
  void vRedrawPart(const MRect& part);
  void vRedrawPanels();
  void vFreeDestinations();
  void vHideModeButtons();
  void vPlaceStandardButtons();
  void vShowScrollIfNeeded();
  void vScrollRowsTo(int32_t row);
  void vRemoveHouseFromResult(int32_t number);
  void vUnchooseHouseCastles(MHouseHandle house);

  uint16_t mode = 0;
  uint8_t marks[kMaxCastleNo] = {};
  int32_t maximum = 0;
  int32_t chosen = 0;
  uint16_t* resultList = nullptr;
  MHouseHandle selectedHouse;
  MCastleHandle selectedCastle;
  MUnitHandle selectedUnit;
  uint16_t regionOwners[kRegionCount] = {};
  MCommanderList commanders{kCommanderCount};
  int32_t firstRow = 0;
  int32_t rowCount = 0;
  bool scrollAdded = false;
  bool controlsAdded = false;
  std::unique_ptr<uint16_t[]> destinations;
  int32_t okPicture = kNoPicture;
};

extern MOverviewMapWindow gOverviewMap;
extern MOverviewMapWindow gOverviewChooser;

// Both instances destroyed and their state back at the start.
void vResetOverviewMapsForTest();
