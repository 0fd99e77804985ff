// What the message boxes, questions, pauses and speech windows ask of the game
// above this layer: whether any human house takes part, the player's message
// speed, and the persons whose faces and names a speech window shows. They are part
// of the game services (ui/game_services.h) that the program installs at start-up.
#pragma once

#include <cstdint>
#include <string>

#include "ui/message_records.h"

// The message speed setting.
enum EMessageSpeed : int32_t {
  MESSAGE_SPEED_NORMAL = 0,
  MESSAGE_SPEED_FAST = 1,
  MESSAGE_SPEED_SLOW = 2,
};

struct MDialogServices {
  // True when no player slot holds a house: every house is under computer control.
  bool (*allComputer)() = nullptr;
  // 2 slow, 1 fast, 0 normal.
  int32_t (*messageSpeed)() = nullptr;

  // --- Speech faces -------------------------------------------------------------
  // True for the none record; a null pointer is none without asking.
  bool (*faceIsNone)(MCommander* face) = nullptr;
  std::string (*faceFullName)(MCommander* face) = nullptr;
  // Draws the person's portrait with its top-left corner at (x, y) of the current
  // drawing origin.
  bool (*drawPortrait)(MCommander* face, int32_t x, int32_t y) = nullptr;
};

bool bDialogAllComputer();
int32_t iDialogMessageSpeed();
bool bFaceIsNone(MCommander* face);
std::string sFaceFullName(MCommander* face);
bool bDrawFacePortrait(MCommander* face, int32_t x, int32_t y);
