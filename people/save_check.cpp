/*
 * Copies a name by whole characters; a 5-byte field cut inside its third double-byte character
 * yields 4 bytes of text but still returns 5.
 */
#include "people/save_check.h"

#include "platform/util.h"

int32_t iSaveRecordName(const uint8_t* field, int32_t width, char* text) {
  const int32_t length = iFieldTextLength(reinterpret_cast<const char*>(field), width);
  int32_t whole = 0;
  while (whole < length) {
    const int32_t step = bSjisLeadByte(field[whole]) ? 2 : 1;
    if (whole + step > length) break;
    whole += step;
  }
  for (int32_t i = 0; i < whole; ++i) text[i] = static_cast<char>(field[i]);
  text[whole] = '\0';
  return length;
}
