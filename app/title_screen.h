// The calls the game shell makes into the set-up screen, until it lands: the
// screen itself and its completion marker. Tests install recording fakes.
#pragma once

#include <cstdint>

class MTitleScreen {
 public:
  virtual ~MTitleScreen() = default;
  // The set-up screen: it sets state 4 (start) or 7 (load).
  virtual void vRun() = 0;
  // Writes the completion marker (valid or not); false when it could not be written.
  virtual bool bWriteCompletionMarker(bool valid) = 0;
};

// Never null: the installed one, or a stand-in that waits on the set-up state.
MTitleScreen& rTitleScreen();
void vInstallTitleScreen(MTitleScreen* screen);
