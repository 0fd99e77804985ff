#include "people/record_texts.h"

#include <cstring>

#include "platform/util.h"
#include "ui/waits.h"

namespace {

// Copies what fits of the text, never half of a double-byte character; answers the
// bytes copied.
size_t iCopyWhole(char* target, size_t room, const char* text) {
  size_t n = 0;
  while (text[n] != '\0') {
    const size_t width = bSjisLeadByte(static_cast<uint8_t>(text[n])) ? 2 : 1;
    if (n + width > room || (width == 2 && text[n + 1] == '\0')) break;
    n += width;
  }
  std::memcpy(target, text, n);
  return n;
}

}  // namespace

const char* sJoinIntoTempString(const char* first, const char* second) {
  char* buffer = sNextTempString();
  constexpr size_t kRoom = kTempStringBytes - 1;
  size_t used = iCopyWhole(buffer, kRoom, first != nullptr ? first : "");
  used += iCopyWhole(buffer + used, kRoom - used, second != nullptr ? second : "");
  buffer[used] = '\0';
  return buffer;
}
