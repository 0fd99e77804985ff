// The castle delegation dialog "城委任": whether the computer runs a castle, how
// boldly it attacks and which enemy castle it aims at. The dialog edits working
// copies; only OK writes them to the castle.
#pragma once

#include <cstdint>

#include "ui/buttons.h"
#include "ui/window.h"
#include "world/handles.h"

constexpr int32_t kCastleDelegationWindowId = 9;

enum ECastleDelegationCommand : int32_t {
  DELEGATION_TOGGLE = 0,
  DELEGATION_POLICY = 1,
  DELEGATION_TARGET = 2,
};

class MCastleDelegationDialog : public MWindow {
 public:
  MCastleDelegationDialog() = default;
  ~MCastleDelegationDialog() override;

  void vBuild(const MCastleHandle& castle);
  // The castle's own values into the working copies.
  void vReadPolicy();

  bool bOnRightButton(MEvent& event) override;
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  void vDestroy() override;
  int32_t iFillClient() override;

  // The three lines the dialog shows: delegated, policy, target.
  void vDescribe(char (&text)[64]) const;
  bool bDelegatedCopy() const { return delegated != 0; }
  int32_t iPolicyCopy() const { return policy; }
  MCastleHandle pTargetCopy() const { return target; }

 private:
  void vChooseAttackTarget();
  void vRedrawPart(const MRect& part);
  void vRemoveButtons();

  MIconButton delegationButton;
  MIconButton policyButton;
  MIconButton targetButton;
  int32_t delegated = 0;
  int32_t policy = 1;
  MCastleHandle castle;
  MCastleHandle target;
  bool buttonsAdded = false;
};

// Runs the dialog for a castle (nothing for the none castle) with the menus locked.
void vRunCastleDelegationDialog(const MCastleHandle& castle);
