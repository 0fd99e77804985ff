/*
 * Turns an MTurnMessage into finished text and shows it as a balloon, an information box, a notice
 * or a question. Callers fill the message through its constructor and the chained setters; the
 * four output functions get their text from sTurnMessageText and pass it on at once, because the
 * next message made reuses the buffer.
 */
#include "turn/persons_screen.h"

#include "people/commander.h"
#include "people/castle.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/speech.h"

MTurnMessage::MTurnMessage(uint16_t n, std::initializer_list<MCommanderHandle> people) : number(n) {
  int32_t i = 0;
  for (const MCommanderHandle& p : people) {
    if (i >= kPersons) break;
    persons[i++] = p;
  }
}

// Only the pointer is kept, so the text has to outlive the message. Null becomes an empty text,
// and an index outside 0 to 2 is ignored.
MTurnMessage& MTurnMessage::withText(int32_t i, const char* text) {
  if (i >= 0 && i < kTexts) texts[i] = text != nullptr ? text : "";
  return *this;
}

const char* sTurnMessageText(const MTurnMessage& message) {
  MMessageCommander persons[messageformat::kCommanderSlots];
  for (int32_t i = 0; i < MTurnMessage::kPersons; ++i) persons[i] = message.persons[i];
  MMessageCastle castles[messageformat::kCastleSlots];
  castles[0] = message.castle;
  MMessageHouse houses[messageformat::kHouseSlots];
  // The engine has more slots than a message fills; the rest stay empty or zero.
  const char* texts[messageformat::kTextSlots] = {"", "", "", "", ""};
  for (int32_t i = 0; i < MTurnMessage::kTexts; ++i) texts[i] = message.texts[i];
  const uint16_t numbers[messageformat::kNumberSlots] = {};
  return sMessageText(message.number, persons, castles, houses, texts, numbers);
}

void vSpeakTurnMessage(const MTurnMessage& message) {
  vShowSpeech(message.persons[0], sTurnMessageText(message), SPEECH_PAUSE, kSpeechDefault, kSpeechDefault,
              SPEECH_TAIL_LEFT, SPEECH_ANCHOR_TOP_LEFT, MRect());
}

void vInformTurnMessage(const MTurnMessage& message) { vInfoMessage(sTurnMessageText(message), kNoSound); }

void vNoticeTurnMessage(const MTurnMessage& message) { vNoticeMessage(sTurnMessageText(message), kNoSound); }

bool bAskTurnMessage(const MTurnMessage& message) { return bAskYesNo(sTurnMessageText(message)); }
