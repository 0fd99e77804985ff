// The calls the game shell makes into the turn engine and the set-up screen, until
// those land: one month of processing, the cycle of house turns, and the set-up
// screen with its completion marker. Tests install recording fakes.
#pragma once

#include <cstdint>

class MTurnEngine {
 public:
  virtual ~MTurnEngine() = default;
  // One month of processing: the next state (5 normally, 2 when the last playable
  // year was reached).
  virtual int32_t iRunMonth() = 0;
  // The cycle of house turns; it sets the state (4 at its end).
  virtual void vRunHouseTurns() = 0;
};

class MTitleScreen {
 public:
  virtual ~MTitleScreen() = default;
  // The set-up screen: it sets state 4 (start) or 7 (load).
  virtual void vRun() = 0;
  // Writes the completion marker (valid or not); false when it could not be written.
  virtual bool bWriteCompletionMarker(bool valid) = 0;
};

// Never null: the installed ones, or stand-ins that say what is missing.
MTurnEngine& rTurnEngine();
void vInstallTurnEngine(MTurnEngine* engine);
MTitleScreen& rTitleScreen();
void vInstallTitleScreen(MTitleScreen* screen);
