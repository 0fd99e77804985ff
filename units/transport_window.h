// The transport window "輸送物入力": moves goods between two ends (a unit, a castle,
// or the goods block of a unit about to be formed) with one bar per end and goods,
// step buttons whose step grows while held, and a drag along the bars. Moving goods
// keeps each row's total and each end within its capacity; on OK the amounts are
// checked once more and written back to the ends.
#pragma once

#include <cstdint>

#include "ui/buttons.h"
#include "ui/value_bar.h"
#include "ui/window.h"
#include "units/unit_types.h"
#include "world/handles.h"

class MUnit;

constexpr int32_t kTransportWindowId = 46;
constexpr int32_t kTransportWidth = 416;
constexpr int32_t kTransportHeight = 232;
// Step buttons by row: the first end's minus and plus, the second end's minus and plus.
constexpr int32_t kTransportFirstMinus = 119;
constexpr int32_t kTransportFirstPlus = 125;
constexpr int32_t kTransportSecondMinus = 131;
constexpr int32_t kTransportSecondPlus = 137;

// The kinds of goods group of a new unit's end.
enum ETransportGroup : int32_t {
  TRANSPORT_GROUP_NONE = 0,
  TRANSPORT_GROUP_TRANSPORT = 1,
  TRANSPORT_GROUP_AGENT = 2,
  TRANSPORT_GROUP_ENVOY = 3,
};

class MTransportWindow : public MWindow {
 public:
  enum EEndKind : int32_t { END_NONE = 0, END_UNIT = 1, END_CASTLE = 2, END_BLOCK = 3 };

  struct MEnd {
    int32_t kind = END_NONE;
    MUnitHandle unit;
    MCastleHandle castle;
    MArmyFormation* block = nullptr;
    int32_t blockKind = -1;
  };

  MTransportWindow() = default;
  ~MTransportWindow() override = default;

  using MWindow::vCreate;
  void vCreate();

  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  void vReset();
  void vSetFirstUnit(const MUnitHandle& unit) { vSetUnit(0, unit); }
  void vSetSecondUnit(const MUnitHandle& unit) { vSetUnit(1, unit); }
  void vSetFirstCastle(const MCastleHandle& castle) { vSetCastle(0, castle); }
  void vSetSecondCastle(const MCastleHandle& castle) { vSetCastle(1, castle); }
  // The block must outlive the window's run.
  void vSetFirstBlock(int32_t kind, MArmyFormation* block) { vSetBlock(0, kind, block); }
  void vSetSecondBlock(int32_t kind, MArmyFormation* block) { vSetBlock(1, kind, block); }
  void vRecalcLimits();
  // Opens the window (posted command 1) or refuses it with a warning (0).
  int32_t iRun();
  // The OK questions; yes when the window may close.
  bool bConfirm();

  // --- Reading and moving (for the window's own controls and tests) --------------------
  int32_t iAmount(int32_t end, int32_t row) const { return amounts[end][row]; }
  int32_t iRange(int32_t end, int32_t row) const { return limits[end][row]; }
  bool bRowActive(int32_t end, int32_t row) const;
  // Moves up to n of the row from one end to the other; returns what moved.
  int32_t iMove(int32_t row, int32_t from, int32_t n);
  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }

  MEnd ends[2];
  int32_t mode = 0;
  MValueBar bars[2][kGoodsCount];
  MRepeatButton stepButtons[4][kGoodsCount];

 private:
  void vSetUnit(int32_t end, const MUnitHandle& unit);
  void vSetCastle(int32_t end, const MCastleHandle& castle);
  void vSetBlock(int32_t end, int32_t kind, MArmyFormation* block);
  void vClearEnd(int32_t end);
  // The amounts as the end holds them now, for its active rows.
  void vLoadEnd(int32_t end);
  int32_t iEndStock(int32_t end, int32_t row) const;
  int32_t iEndCapacity(int32_t end, int32_t row) const;
  bool bEndHasRange(int32_t end) const;
  // Every active row still holds its total and each end lies within 0..its range.
  bool bAmountsSound() const;
  void vWriteBack();
  void vShowBar(int32_t end, int32_t row);
  void vTrackBar(const MPoint& start);
  void vAddControls();
  void vRemoveControls();

  int32_t amounts[2][kGoodsCount] = {};
  int32_t limits[2][kGoodsCount] = {};
  int32_t totals[kGoodsCount] = {};
  bool controlsAdded = false;
};

extern MTransportWindow gTransportWindow;

// The supply between a transport and a castle: the window reset, given both ends
// and run; 1 after OK, 0 when it was cancelled or refused.
int32_t iRunTransportBetween(MUnit& transport, const MCastleHandle& castle);

void vResetTransportWindowForTest();
