// Column texts of the list windows go into the caller's buffer. A text longer than
// the buffer keeps as many whole characters as fit: a double-byte character is
// never split, so the cell shows the text's beginning rather than nothing.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/util.h"

inline const char* sFitColumnText(std::string_view text, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return "";
  const size_t room = static_cast<size_t>(size) - 1;
  size_t kept = 0;
  while (kept < text.size()) {
    const size_t step = bSjisLeadByte(static_cast<uint8_t>(text[kept])) ? 2 : 1;
    if (kept + step > room || kept + step > text.size()) break;
    kept += step;
  }
  std::memcpy(buffer, text.data(), kept);
  buffer[kept] = '\0';
  return buffer;
}
