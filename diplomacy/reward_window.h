// The reward window "賞罰": the player moves treasures and court ranks between his
// daimyo and one of his commanders by dragging them from one list to the other.
// Every move is written to the records at once, so that the two commander cards
// show its effect, and the window keeps what it needs to undo them all. On OK the
// commander answers the net change of his loyalty: pleased, promising to defect
// later, or leaving the house. It is prepared for one commander (or none, to be
// chosen inside) and then run modally.
#pragma once

#include <cstdint>
#include <memory>

#include "people/commander.h"
#include "ui/buttons.h"
#include "ui/scroll_view.h"
#include "ui/window.h"
#include "world/handles.h"
#include "world/table_lists.h"

constexpr int32_t kRewardWindowId = 55;
constexpr int32_t kRewardWidth = 512;
constexpr int32_t kRewardHeight = 512;
constexpr int32_t kRewardModeButton = 0;
constexpr int32_t kRewardChooseButton = 1;
constexpr int32_t kRewardListRows = 10;
constexpr int32_t kRewardRowHeight = 20;
// The list boxes: the commander's above, the daimyo's below.
constexpr int32_t kRewardBoxX = 268;
constexpr int32_t kRewardUpperBoxY = 52;
constexpr int32_t kRewardLowerBoxY = 268;
constexpr int32_t kRewardBoxWidth = 236;
// The lower list's scroll commands are the upper one's plus this.
constexpr int32_t kRewardLowerScrollShift = 0x100;

enum ERewardMode : int32_t {
  REWARD_TREASURES = 0,
  REWARD_COURT_RANKS = 1,
};

class MRewardWindow : public MWindow {
 public:
  MRewardWindow() = default;
  ~MRewardWindow() override = default;

  using MWindow::vCreate;
  // Once at start-up: the controls and the blocks that keep the holders.
  void vCreate();
  // Prepares the window for the commander (possibly none); false when it cannot be
  // used now, and then it is not opened.
  bool bSetCommander(const MCommanderHandle& commander);
  // Both lists' counts, first rows and scroll bars.
  void vResetChoice();

  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  bool bOnRightButton(MEvent& event) override;
  void vDestroy() override;

  // The pointer on the list boxes: a row dragged to the other box, or shown.
  void vPickItem(const MPoint& at);
  // The daimyo's item at lower row `row` given to the target; false when refused.
  bool bCheckGift(int32_t row);
  // The target's item at upper row `row` taken back.
  void vApplyGift(int32_t row);
  // OK: the window closes and the commander answers.
  void vGiveReward();
  // Every move undone; false when nothing was moved.
  bool bUndoAll();

  // --- Reading (for drawing and tests) -------------------------------------------------------
  MCommanderHandle pTarget() const { return target; }
  MCommanderHandle pDaimyo() const { return daimyo; }
  int32_t iTally() const { return tally; }
  int32_t iMode() const { return mode; }
  bool bChanged() const { return changed != 0; }
  int32_t iUpperCount() const { return upperCount; }
  int32_t iLowerCount() const { return lowerCount; }
  int32_t iUpperFirst() const { return upperFirst; }
  int32_t iLowerFirst() const { return lowerFirst; }
  const MTreasureList& rDaimyoTreasures() const { return daimyoTreasures; }
  const MTreasureList& rTargetTreasures() const { return targetTreasures; }
  const MCourtRankList& rDaimyoRanks() const { return daimyoRanks; }
  MCourtRankHandle pCurrentRank() const { return currentRank; }
  // A row's rectangle in the window: rows 0..9 of the upper box, 10..19 of the lower.
  static MRect rcRow(int32_t row);
  // The row text as drawn; empty past the list.
  const char* sRowText(int32_t row, char* buffer, int32_t size) const;
  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  void vResetForTest();

  MScrollView upperScroll;
  MScrollView lowerScroll;

 private:
  void vSetTarget(const MCommanderHandle& commander);
  void vFillDaimyoLists();
  void vMarkDaimyoTreasures();
  void vRefillTreasureLists();
  void vRefillDaimyoRanks(bool filtered);
  void vRedraw();
  void vScroll(int32_t code);
  void vChooseTarget();
  void vDrawCard(const MCommanderHandle& person, int32_t y0) const;
  void vDrawBox(int32_t y0, bool upper) const;
  // The departure after a reward; false when he had to stay.
  bool bLeaveHouse();

  // The target's and the daimyo's values when they were chosen.
  MCommander savedTarget;
  MCommander savedDaimyo;
  MTreasureList daimyoTreasures{200};
  MTreasureList targetTreasures{200};
  MCourtRankList daimyoRanks{250};
  MCourtRankHandle currentRank;
  MCourtRankHandle startingRank;
  int32_t startingLoyalty = 0;
  // For each treasure and court rank of the world's tables, the record number of its
  // holder when the window was prepared (0 for none).
  std::unique_ptr<uint16_t[]> savedTreasureHolders;
  std::unique_ptr<uint16_t[]> savedRankHolders;
  int32_t changed = 0;
  MHouseHandle house;
  MCommanderHandle daimyo;
  MCommanderHandle target;
  int32_t mode = REWARD_TREASURES;
  MIconButton modeButton;
  MIconButton chooseButton;
  int32_t lowerFirst = 0;
  int32_t upperFirst = 0;
  int32_t lowerCount = 0;
  int32_t upperCount = 0;
  int32_t tally = 0;
  bool scrollsAdded[2] = {false, false};
};

extern MRewardWindow gRewardWindow;

// The reward window run modally from the castle command window, with the commander
// preset (the none commander for none).
int32_t iRunRewardWindow(const MCommanderHandle& commander);
