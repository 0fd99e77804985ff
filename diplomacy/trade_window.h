// The trade window "売買": a commander buys from or sells to the merchant of his
// castle. Five goods rows (rice, horses, guns, cannon, ironclads) and the gold row
// are set with held spinner buttons or by dragging on a bar, gold following the
// market rates; treasures are marked in an embedded treasure chooser. OK writes
// the result to the castle, its house and the house head and counts as the
// commander's action for the month. The castle command window runs it when a
// commander is dragged onto the buy or sell part.
#pragma once

#include <cstdint>

#include "ui/buttons.h"
#include "ui/value_bar.h"
#include "ui/window.h"
#include "windows/treasure_list_window.h"
#include "world/handles.h"
#include "world/table_lists.h"

constexpr int32_t kTradeGoodsRows = 5;
constexpr int32_t kTradeWidth = 280;
constexpr int32_t kTradeHeight = 408;
constexpr int32_t kTradeFirstMinus = 201;
constexpr int32_t kTradeFirstPlus = 206;
constexpr int32_t kTradeTreasureButton = 216;
constexpr int32_t kTradeBuying = 1;
constexpr int32_t kTradeSelling = 0;

class MTradeWindow : public MWindow {
 public:
  MTradeWindow() = default;
  ~MTradeWindow() override = default;

  using MWindow::vCreate;
  // Once at start-up: the window, its controls and the embedded chooser.
  void vCreate();
  // Stores the commander, his castle and (for a castle with an owner) the mode and
  // the title, and sets the rows up.
  int32_t iRun(const MCommanderHandle& commander, int32_t mode);
  // Every row's range and position for the stored castle and mode; no treasure
  // chosen.
  void vSetupRows();
  void vOpen() override;
  void vClose() override;
  void vDestroy() override;
  int32_t iDrawSelf() override;
  int32_t iOnCommand(MEvent& event) override;
  bool bOnRightButton(MEvent& event) override;

  // The OK and treasure-button actions.
  void vApplyTrade();
  void vChooseTreasure();

  // The row's rate in tenths of gold, halved when selling.
  int32_t iRowRate(int32_t row) const;
  // A row raised or lowered by a step, gold following (nothing on an inactive row).
  void vRaiseRow(int32_t row, int32_t step);
  void vLowerRow(int32_t row, int32_t step);

  // --- Reading (for the window's own drawing and tests) --------------------------------
  int32_t iAmount(int32_t row) const { return goodsBars[row].position; }
  int32_t iRowMaximum(int32_t row) const { return goodsBars[row].maximum; }
  bool bRowActive(int32_t row) const { return goodsBars[row].bHasRange(); }
  int32_t iGoldAfter() const { return goldBar.position; }
  int32_t iChosenCount() const { return chosenCount; }
  int32_t iChosenTotal() const { return chosenTotal; }
  int32_t iListCount() const { return listCount; }
  MTreasureHandle pFirstChosen() const { return firstChosen; }
  const MTreasureList& rTreasures() const { return treasures; }
  MCastleHandle pCastle() const { return castle; }
  int32_t iMode() const { return mode; }
  // The rate line of a row as drawn ("相場 ..."); empty for an ironclad row of a
  // castle without an owner.
  const char* sRateLine(int32_t row, char* buffer, int32_t size) const;
  MRepeatButton& rMinusButton(int32_t row) { return minusButtons[row]; }
  MRepeatButton& rPlusButton(int32_t row) { return plusButtons[row]; }
  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  void vResetForTest();

  MTreasureListWindow chooser;

 private:
  // What a treasure of the list fetches here: its price, half when selling.
  int32_t iTreasurePrice(const MTreasureHandle& treasure) const;
  void vOnMarkReport(int32_t report, int32_t row);
  void vTrackBar(const MPoint& start);
  void vShowBars(int32_t row);
  void vRedrawTreasureLines();
  void vAddControls();
  void vRemoveControls();

  MTreasureList treasures{200};
  int32_t chosenCount = 0;
  int32_t listCount = 0;
  uint16_t chooserFlags = 0;
  int32_t chosenTotal = 0;
  int32_t listTotal = 0;
  MTreasureHandle firstChosen;
  MRepeatButton minusButtons[kTradeGoodsRows];
  MRepeatButton plusButtons[kTradeGoodsRows];
  MIconButton treasureButton;
  MValueBar goldBar;
  MValueBar goodsBars[kTradeGoodsRows];
  MCastleHandle castle;
  MCommanderHandle commander;
  int32_t mode = kTradeBuying;
  // -1: the treasure window was open already as this one opened; 1: this one opened it.
  int32_t infoWindowFlag = 0;
  bool controlsAdded = false;
};

extern MTradeWindow gTradeWindow;
