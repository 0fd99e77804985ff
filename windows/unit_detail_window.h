// The unit detail window "ユニット詳細情報" with a unit's six goods and its work,
// and the same view asked as the barrier question when a unit is caught at one of
// the player's barriers: it adds the unit's purpose and target and two answers.
#pragma once

#include <cstdint>

#include "ui/buttons.h"
#include "ui/window.h"
#include "world/handles.h"

constexpr int32_t kUnitDetailWindowId = 13;

enum EUnitDetailCommand : int32_t {
  UNITDETAIL_COMMANDER = 147,
  UNITDETAIL_CLOSE = 148,
  // The barrier question's answers.
  UNITDETAIL_SEND_BACK = 149,
  UNITDETAIL_LET_PASS = 150,
};

// The answers of the barrier question: the unit is sent back, or let pass (also
// the answer of a question closed without an answer).
constexpr int32_t kBarrierSendBack = 0;
constexpr int32_t kBarrierLetPass = 0xFFFF;

class MUnitDetailWindow : public MWindow {
 public:
  MUnitDetailWindow() = default;
  ~MUnitDetailWindow() override = default;

  using MWindow::vCreate;
  // The registry passes container flags 0.
  virtual void vCreate(uint32_t containerFlags);

  // The unit, its leader and its home castle.
  void vSetUnit(const MUnitHandle& unit);
  void vClear();
  MUnitHandle pUnit() const { return unit; }

  bool bOnRightButton(MEvent& event) override;
  // Redraws when shown, else adds the commander button and opens.
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  void vResetForTest();

 protected:
  void vCreateView(uint32_t containerFlags);
  void vAddCommanderButton();
  void vRemoveCommanderButton();
  void vShowLeader() const;

  MUnitHandle unit;
  MCommanderHandle leader;
  MCastleHandle homeCastle;
  MIconButton commanderButton;
  bool commanderButtonAdded = false;
};

// The barrier question: the detail view, modal, with the unit's purpose and target
// and the two answers; a right click does not dismiss it.
class MUnitMissionWindow : public MUnitDetailWindow {
 public:
  MUnitMissionWindow() = default;
  ~MUnitMissionWindow() override = default;

  void vCreate(uint32_t containerFlags) override;
  void vCreate() { vCreate(CONTAINER_MODAL); }

  bool bOnRightButton(MEvent& event) override;
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  // -1 from the moment the question opens.
  int16_t iAnswerState() const { return answer; }
  // The state the question opens with; iShowArmyDetail sets it before it opens.
  void vResetAnswer() { answer = -1; }

 private:
  MIconButton letPassButton;
  MIconButton sendBackButton;
  bool answerButtonsAdded = false;
  int16_t answer = -1;
};

extern MUnitDetailWindow gUnitDetailWindow;
extern MUnitMissionWindow gUnitMissionWindow;

// The barrier question for a caught unit, asked modally: kBarrierSendBack or
// kBarrierLetPass.
int32_t iShowArmyDetail(const MUnitHandle& unit);

// Shows a unit in its detail window: an army or navy in the army detail window,
// any other kind in the unit detail window. Nothing for the none unit.
void vShowArmyOfCommander(const MUnitHandle& unit);
