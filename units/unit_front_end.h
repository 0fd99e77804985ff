// How a player commands a unit: the command menu, running a chosen command, the
// command input loop and the player's move to a cell. What these need of windows
// that are built elsewhere goes through the object below: the unit command input
// window (it shows the menu and answers the code the player chose) and the unit
// information window. Until those exist the plain object answers: no input opens
// (the input counts as cancelled). Tests install recording ones.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"

class MUnit;

// The codes the command input answers besides the command indices 0..43.
constexpr int32_t kInputCodeMove = 44;
constexpr int32_t kInputCodeNone = 0xFFFF;
// The menu state while the command input is up.
constexpr uint32_t kCommandInputMenuWord = 104;
constexpr uint32_t kCommandInputLockWord = 12;

class MUnitFrontEndOutside {
 public:
  virtual ~MUnitFrontEndOutside() = default;

  // --- The unit command input window -------------------------------------------------
  // Gives the window the unit (it builds its menu with MUnit::iBuildCommandMenu) and
  // opens it; false when no window opened. The window ends the modal run (gModalDone,
  // gModalResult) once the player chose.
  virtual bool bOpenCommandInput(const MUnitHandle& unit) {
    (void)unit;
    return false;
  }
  // The code the player chose (a command index, 44 to move, 0xFFFF or more for
  // nothing) and the target person and castle he picked with it.
  virtual int32_t iPickedTarget(MCommanderHandle& person, MCastleHandle& castle) {
    person = MCommanderHandle();
    castle = MCastleHandle();
    return kInputCodeNone;
  }
  virtual void vCloseCommandInput() {}
  // The unit information window: redrawn when shown.
  virtual void vRedrawUnitInfo() {}
};

// nullptr puts the plain object back. The object must outlive its use.
void vInstallUnitFrontEndOutside(MUnitFrontEndOutside* outside);
MUnitFrontEndOutside& rFrontEndOutside();

// The front end's object and the unit windows (formation, transport, delegation)
// back at their start.
void vResetUnitWindowsForTest();
