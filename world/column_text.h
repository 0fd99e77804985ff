// Column texts of the list windows go into the caller's buffer whole or not at
// all: a text that does not fit (with its terminator) leaves the buffer empty.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

inline const char* sFitColumnText(std::string_view text, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return "";
  if (text.size() + 1 > static_cast<size_t>(size)) {
    buffer[0] = '\0';
  } else {
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
  }
  return buffer;
}
