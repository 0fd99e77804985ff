// The delegation window "ユニット委任": hands a player's unit to the computer with a
// standing order: a purpose (a unit command), a target for it (a house, a castle, a
// person, a unit, the imperial palace or a map cell) and, for work units, an
// automatic work taken up whenever the unit is idle. Every target is checked against
// the purpose; OK writes the order into the unit as its mission and automatic work.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "ui/buttons.h"
#include "ui/window.h"
#include "world/handles.h"

class MUnit;

constexpr int32_t kDelegateWindowId = 4993;
constexpr int32_t kDelegatePurposeButton = 80;
constexpr int32_t kDelegateTargetButton = 81;
constexpr int32_t kDelegateWorkButton = 82;
constexpr int32_t kDelegateClear = 84;
constexpr int32_t kDelegateCancel = 85;
// The validator slots: the commands 0..43, the move (44) and "always" (45).
constexpr int32_t kDelegateSlots = 46;
constexpr int32_t kRefusalBytes = 128;

// (unit, target house, castle, unit, person, cell, refusal text) -> 1 valid, 0 not.
using MDelegateValidator = int32_t (*)(const MUnit& unit, const MHouseHandle& house, const MCastleHandle& castle,
                                       const MUnitHandle& target, const MCommanderHandle& person, MPoint cell,
                                       char* buffer);
// The validators by slot; nullptr for the purposes that never apply.
extern const MDelegateValidator gDelegateValidators[kDelegateSlots];
// Whether a work unit may take up the automatic work (0..11).
using MAutoWorkTest = bool (*)(const MUnit& unit);
extern const MAutoWorkTest gAutoWorkTests[12];
extern const int32_t gAutoWorkPictures[12];

class MDelegateWindow : public MWindow {
 public:
  MDelegateWindow() = default;
  ~MDelegateWindow() override = default;

  bool bCreate();

  bool bOnRightButton(MEvent& event) override;
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iOnIdle(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  void vLoadFromUnit(const MUnitHandle& newUnit);
  void vClearDelegation();
  int32_t vApply();
  void vPickPurpose();
  int32_t iChoosePurpose();
  void vPickTarget();
  int32_t vRunTargetPick();
  // 0 accepted, 1 refused (the reason in the buffer), 2 cancelled.
  int32_t vPickTargetAt(MPoint cell, char* buffer);
  int32_t iChooseAutoWork();
  bool bValidateTarget(const MUnit& forUnit, int32_t forPurpose, const MHouseHandle& house, const MCastleHandle& castle,
                       const MUnitHandle& target, const MCommanderHandle& person, MPoint cell, char* buffer);
  static bool bTargetKindFits(int32_t forPurpose, int32_t kind);
  static bool bPurposeFitsKind(int32_t kind, int32_t forPurpose);
  void vTargetRefusalText(char* buffer) const;
  MPoint ptTargetPosition() const;
  const char* sButtonHelp(MPoint point) const;
  // The target as the window shows it.
  const char* sTargetText() const;
  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }

  MUnitHandle unit;
  MCommanderHandle leader;
  int32_t purpose = -1;
  int32_t autoWork = -1;
  int32_t targetKind = -1;
  MHouseHandle targetHouse;
  MCastleHandle targetCastle;
  MCommanderHandle targetCommander;
  MUnitHandle targetUnit;
  MPoint targetCell{-1, -1};
  int32_t workLeft = 0;
  MIconButton workButton;
  MIconButton purposeButton;
  MIconButton targetButton;

 private:
  void vClearTargets();
  // Purpose and target as the unit holds them.
  void vReloadPurposeAndTarget();
  bool bWorkBlocksChange() const;
  void vRedrawMapCell(MPoint cell) const;
  void vRedrawWindow();
  bool bWorkUnit() const;
  bool bControlsAdded = false;
};

extern MDelegateWindow gDelegateWindow;

// Command 40: the window cleared, loaded from the unit, opened and run; 1 after OK.
int32_t iRunDelegation(MUnit& unit);

void vResetDelegateWindowForTest();
