// What the persons' steps, the allegiance phases and the training offers show and
// ask: numbered messages with their persons, castle and texts, as speech balloons,
// timed information boxes, notices and questions on the message box and the speech
// window.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "world/handles.h"

// One numbered message with its arguments: persons (the first speaks), a castle
// and texts (Shift-JIS).
struct MTurnMessage {
  static constexpr int32_t kPersons = 6;
  static constexpr int32_t kTexts = 3;
  uint16_t number = 0;
  MCommanderHandle persons[kPersons];
  MCastleHandle castle;
  const char* texts[kTexts] = {"", "", ""};

  MTurnMessage() = default;
  MTurnMessage(uint16_t n, std::initializer_list<MCommanderHandle> people);
  MTurnMessage& withCastle(const MCastleHandle& c) {
    castle = c;
    return *this;
  }
  MTurnMessage& withText(int32_t i, const char* text);
};

// The message's finished text (the message engine's buffer: valid until the next
// message is made).
const char* sTurnMessageText(const MTurnMessage& message);

// The first person speaks the message in a balloon, with one message pause.
void vSpeakTurnMessage(const MTurnMessage& message);
// The timed information box.
void vInformTurnMessage(const MTurnMessage& message);
// A notice: timed while no player takes part, else waiting for its OK.
void vNoticeTurnMessage(const MTurnMessage& message);
// The yes/no question box; true for yes.
bool bAskTurnMessage(const MTurnMessage& message);
