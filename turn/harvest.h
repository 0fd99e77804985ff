// The September harvest with its bumper and poor years, the famines that follow a
// poor one and the peasant uprisings they breed, the religious uprisings, and the
// famine window that lists the famine castles.
#pragma once

#include <array>
#include <cstdint>

#include "ui/message_box.h"
#include "world/handles.h"

class MFamineWindow : public MMessageBox {
 public:
  MFamineWindow() = default;
  ~MFamineWindow() override = default;

  // Centred; redrawn at once when shown, else opened as a message box.
  void vOpen() override;
  int32_t iDrawSelf() override;

  // Lays the box out for the text, then the castles' names in rows below it.
  void vLayoutNames(const MCastleHandle* castles, int32_t count, const char* text, const char* title);
  void vDrawBorder();

  std::array<MCastleHandle, 64> castleList{};
  int32_t castleCount = 0;
  MPoint namesOrigin;
  MPoint frameOrigin;
  MPoint frameSize;
};

// Lists the famine castles in the famine window: for a pause without a player, else
// until its button is pressed.
void vShowFamineReport();

// The first generated person record (733..742) that is not in use or whose person
// has died; none when every one is taken.
MCommanderHandle pFreeUprisingLeader();
// The months-played count at the last religious uprising back at the start: the
// clock is not saved, so every game that starts or loads begins it afresh.
void vResetUprisingClock();
