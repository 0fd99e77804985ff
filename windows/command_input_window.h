// The unit command input window "コマンド入力": the player gives one unit of his
// house its next command and picks its target on a small diagram of the unit's cell
// and its four neighbours. The unit's command loop gives it the unit, opens it,
// waits until it posts a result, reads the choice and closes it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/geometry.h"
#include "ui/buttons.h"
#include "ui/window.h"
#include "world/handles.h"

constexpr int32_t kCommandInputWindowId = 64;
// Command slots: the 44 unit commands and the plain move.
constexpr int32_t kCommandInputSlots = 45;
constexpr int32_t kPlainCommandButtons = 4;
constexpr int32_t kToggleCommandButtons = 41;

// Which unit on a cell a command addresses.
enum ETargetClass : int32_t {
  TARGETCLASS_OWN = 0,
  TARGETCLASS_ENEMY = 2,
  TARGETCLASS_FOREIGN = 3,
};

// Bits of the mode word.
enum ECommandInputMode : uint16_t {
  INPUTMODE_FACING = 0x0001,  // an army or navy may be turned to a neighbour
  INPUTMODE_TARGET = 0x0002,  // a toggle command waits for its target
};

// The marks of the diagram cells: the four facing arrows and the target marks.
constexpr int32_t kFacingMarkFirst = 19;
constexpr int32_t kMarkAttack = 245;
constexpr int32_t kMarkSupply = 246;
constexpr int32_t kMarkPlot = 247;
constexpr int32_t kMarkEnvoy = 248;

class MCommandInputWindow : public MWindow {
 public:
  MCommandInputWindow() = default;
  ~MCommandInputWindow() override = default;

  using MWindow::vCreate;
  void vCreate();

  // Builds the unit's menu of commands; targets and choice are cleared.
  void vSetUnit(const MUnitHandle& unit);
  bool bOnRightButton(MEvent& event) override;
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iOnIdle(MEvent& event) override;
  int32_t iDrawSelf() override;
  void vDestroy() override;

  // The target commander, the target castle and the chosen command (0..43, 44 the
  // unit was turned, 0xFFFF none) through the arguments; the posted result word as
  // the value.
  int32_t iPickedTarget(MCommanderHandle& person, MCastleHandle& castle, uint16_t& command);

  // --- The diagram and its targets (window coordinates, map cells) ---------------------
  // The diagram cell under a point: 0..3 a neighbour, 4 the centre, -1 none.
  static int32_t iHitTestTarget(const MPoint& point);
  // The top-left corner of a diagram cell's diamond (0..3 the neighbours, 4 the centre).
  static MPoint pDiagramCell(int32_t direction);
  // The mark of a map cell: 19..22 the facing arrows, 245..248 a target, -1 none.
  int32_t iTargetMark(const MPoint& cell) const;
  // The step taken on a click at a point of the window outside the buttons.
  int32_t iPickTarget(const MPoint& point);
  MUnitHandle pUnitOnCell(const MPoint& cell, int32_t targetClass) const;
  MUnitHandle pPreferUnit(const MUnitHandle& fresh, const MUnitHandle& held) const;
  static MUnitHandle pPreferWorkUnit(const MUnitHandle& fresh, const MUnitHandle& held);
  static MUnitHandle pPreferAgentUnit(const MUnitHandle& fresh, const MUnitHandle& held);
  MCommanderHandle pTargetLeaderAt(const MPoint& cell) const;
  static MCastleHandle pTargetCastleAt(const MPoint& cell);
  // The hover text of the command button under a point; empty for none.
  std::string sCostTip(const MPoint& point) const;

  static int32_t iTargetClass(int32_t command);

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  MUnitHandle pUnit() const { return unit; }
  int32_t iChosenCommand() const { return chosen == 0xFFFF ? -1 : chosen; }
  uint16_t iModes() const { return modes; }
  int32_t iCommandCount() const { return count; }
  void vResetForTest();

 private:
  void vBuildButtons();
  void vRemoveButtons();
  void vSelectCommand(int32_t id);
  void vDispatch();
  void vSetCommandHelp() const;
  bool bMayFace() const;
  void vPost(int32_t result);
  MPoint pCellOfDirection(int32_t direction, bool& onMap) const;
  MUnitHandle pShownUnitAt(const MPoint& cell, bool centre) const;
  void vDrawDiagram();

  std::array<MIconButton, kPlainCommandButtons> plainButtons;
  std::array<MToggleIconButton, kToggleCommandButtons> toggleButtons;
  std::array<bool, kPlainCommandButtons> plainAdded{};
  std::array<bool, kToggleCommandButtons> toggleAdded{};
  std::array<int16_t, kCommandInputSlots> commands{};
  std::array<int32_t, kCommandInputSlots> pictures{};
  uint16_t count = 0;
  int32_t rowsHeight = 0;
  MUnitHandle unit;
  uint16_t chosen = 0xFFFF;
  MCommanderHandle targetCommander;
  MCastleHandle targetCastle;
  uint16_t modes = 0;
  int32_t hovered = -1;
  int32_t posted = kNoModalResult;
};

extern MCommandInputWindow gCommandInputWindow;
