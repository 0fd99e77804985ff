// The castle command window: the castle the player clicked on the map, its
// commanders, and the parts onto which he drags a commander to send him out as a
// unit, to trade or to recruit. The map window gives it its castle, opens and
// closes it and asks whether it is busy; the player's house turn gives it the
// capital.
#pragma once

#include <cstdint>

#include "people/commander_list.h"
#include "ui/buttons.h"
#include "ui/scroll_view.h"
#include "ui/window.h"
#include "units/unit_types.h"
#include "world/handles.h"

constexpr int32_t kCastleCommandWindowId = 53;
constexpr int32_t kCastleCommandWidth = 488;
constexpr int32_t kCastleCommandHeight = 320;
// The widths by what the window shows: commanders and parts, commanders only, the
// summary only.
constexpr int32_t kCastleCommandOwnWidth = 468;
constexpr int32_t kCastleCommandViewWidth = 364;
constexpr int32_t kCastleCommandEmptyWidth = 236;
constexpr int32_t kCastleCommandRows = 7;

enum ECastleCommand : int32_t {
  CASTLECMD_DETAIL = 187,
  CASTLECMD_HOUSE = 188,
  CASTLECMD_COMMANDERS = 189,
  CASTLECMD_UNITS = 190,
  CASTLECMD_DELEGATION = 191,
  CASTLECMD_CLOSE = 192,
  CASTLECMD_ROW_UP = 193,
  CASTLECMD_ROW_DOWN = 194,
  CASTLECMD_REWARD = 195,
  CASTLECMD_KIN = 196,
  CASTLECMD_MARRIAGE = 197,
  CASTLECMD_BANISH = 198,
  CASTLECMD_NEXT = 199,
  CASTLECMD_PREVIOUS = 200,
};

enum ECastlePart : int32_t {
  PART_ARMY = 0,
  PART_BUILDING = 1,
  PART_TRANSPORT = 2,
  PART_FARMING = 3,
  PART_SPY = 4,
  PART_ENVOY = 5,
  PART_COMMERCE = 6,
  PART_MOVE = 7,
  PART_BUY = 8,
  PART_SELL = 9,
  PART_RECRUIT = 10,
  kCastlePartCount = 11,
};

// Bits of the state word.
enum ECastleCommandState : uint16_t {
  CCSTATE_ROWS_ONLY = 0x0001,
  CCSTATE_VIEW_ONLY = 0x0002,
  CCSTATE_BUSY = 0x0004,
  CCSTATE_PARTS_ONLY = 0x0008,
  CCSTATE_COMMANDER_LIST = 0x0020,
  CCSTATE_UNIT_LIST = 0x0040,
};

// Neighbour slots of the castle's cell.
enum ENeighbourSlot : int16_t {
  SLOT_FREE = 0,
  SLOT_OCCUPIED = 1,
  SLOT_UNSUITABLE = 2,
};

class MCastleCommandWindow : public MWindow {
 public:
  MCastleCommandWindow();
  ~MCastleCommandWindow() override = default;

  using MWindow::vCreate;
  void vCreate();

  // Ignored for a none or unused castle.
  void vSetCastle(const MCastleHandle& castle);
  MCastleHandle pCastle() const;
  // Opens the window on its castle, or sizes and redraws it when it is shown.
  void vOpen() override;
  void vClose() override;
  void vDestroy() override;
  bool bOnLeftButton(MEvent& event) override;
  bool bOnRightButton(MEvent& event) override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iOnIdle(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vResetSelection();
  // A command of the window is in progress: the map leaves castle clicks alone.
  bool bBusy() const;
  int32_t iSetBusy();
  // The command that made the window busy is over: the map may open it again.
  void vClearBusy();

  // --- The commands (the window's controls call them; tests drive them) -------------
  // The refusals, each with its warning.
  bool bCommanderCanDeploy(int32_t part, const MCommanderHandle& person);
  // The chooser over the castle's idle commanders, then the part for the one chosen.
  void vDeployCommanders(int32_t part);
  void vCommanderCommand(const MCommanderHandle& person, int32_t part);
  // A new unit of the part's kind led by the commander, next to the castle.
  bool bPlaceUnit(const MCommanderHandle& person, int32_t part);
  // The neighbour slots; true when any is free.
  bool bFindFreeCell();
  // The part's dialog; its answer, 0 for cancelled.
  int32_t iFormUnit(const MCommanderHandle& person, int32_t part);
  bool bChoosePlacementCell(int32_t part);
  bool bCreateUnit(const MCommanderHandle& person, int32_t part);
  void vKinCommands(int32_t id);
  void vShowCastleCommanders();
  void vShowCastleUnits();
  // Forward (true) or backward through the owner's castles.
  void vNextCastle(bool forward);
  void vHoverHelp(const MPoint& at);
  // The part under a point of the window, -1 for none.
  int32_t iPartAt(const MPoint& at) const;
  // The list index of the commander in the row under a point, -1 for none.
  int32_t iRowAt(const MPoint& at) const;

  // --- State, read by tests ----------------------------------------------------------
  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  uint16_t iState() const { return state; }
  int32_t iFirstRow() const { return firstRow; }
  int32_t iCommanderCount() const { return commanders.iCount(); }
  MCommanderHandle pCommanderAt(int32_t i) const { return commanders.pAt(i); }
  bool bRoninPresent() const { return roninPresent != 0; }
  bool bScrollShown() const { return scrollAdded; }
  const MScrollView& rScroll() const { return scroll; }
  int32_t iSlot(int32_t direction) const { return slots[direction]; }
  MPoint pPlacementCell() const { return placementCell; }
  bool bButtonAdded(int32_t id) const;
  void vSetFirstRow(int32_t row) { firstRow = static_cast<int16_t>(row); }

  void vResetForTest();

 private:
  void vCopyCommanders();
  void vRecountRonin();
  void vSetTitleFromCastle();
  void vShowScrollIfNeeded();
  void vDrawSummary();
  void vDrawCommanderRows();
  void vDrawParts();
  void vDeployByMouse(const MPoint& at);
  void vDragRow(int32_t index, const MPoint& start);
  void vDragPart(int32_t part);
  void vTradeAndRecruit(const MCommanderHandle& person, int32_t part);
  void vRedrawRows();
  void vRedrawParts();
  void vMarkCells(bool mark);
  void vAddButton(MButton& button);
  void vRemoveButton(MButton& button);
  MButton* pButton(int32_t id);

  MCastleHandle castle;
  MScrollView scroll;
  bool scrollAdded = false;
  MIconButton iconButtons[8];
  MImageButton nextButton{CASTLECMD_NEXT, 20, 288, 24, 24, 31, 32};
  MImageButton previousButton{CASTLECMD_PREVIOUS, 188, 288, 24, 24, 33, 34};
  bool added[10] = {};
  int32_t opened = 0;
  int16_t firstRow = 0;
  MCommanderList commanders;
  uint16_t state = 0;
  int16_t highlightedPart = -1;
  MPoint placementCell;
  int32_t placementDirection = 0;
  int16_t slots[4] = {};
  MArmyFormation formation;
  int32_t roninPresent = 0;
};

extern MCastleCommandWindow gCastleCommandWindow;
