// Feeds arbitrary formats to the formatter, into buffers of every small capacity and
// to an unbounded sink, and arbitrary texts to the text measurer. Input: one byte that
// chooses the capacity, then the format (which is also the measured text).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/format.h"
#include "platform/util.h"

namespace {

// A buffer result must end on a character boundary: no lead byte as its last byte
// unless that byte is the trail of the character before.
bool bEndsOnCharacter(const char* text, size_t length) {
  size_t pos = 0;
  while (pos < length) {
    if (bSjisLeadByte(static_cast<uint8_t>(text[pos]))) {
      if (pos + 1 == length) return false;
      pos += 2;
    } else {
      ++pos;
    }
  }
  return true;
}

void vCheck(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t capacity = data[0] % 48;
  // Exactly as long as the text and its zero, so that a read past the zero is caught.
  auto text = std::make_unique<char[]>(size);
  std::memcpy(text.get(), data + 1, size - 1);
  text[size - 1] = '\0';

  int32_t lines = -1;
  const int32_t longest = iMeasureText(lines, text.get());
  vCheck(longest >= 0 && static_cast<size_t>(longest) < size);
  vCheck(lines >= 0 && static_cast<size_t>(lines) < size);

  static const char kNihon[] = "\x93\xfa\x96\x7b";
  const MFormatArg args[] = {42,     -1,  INT32_MIN, "abc", kNihon, 0x93, "",
                             0xFA,   7,   static_cast<const char*>(nullptr), 100000, "a\x93"};

  // Exactly the capacity, so that a write past it is caught.
  auto buffer = std::make_unique<char[]>(capacity);
  const int32_t written = iFormatTextArgs(buffer.get(), capacity, text.get(), args);
  if (capacity == 0) {
    vCheck(written == 0);
  } else {
    vCheck(written >= 0 && static_cast<size_t>(written) < capacity);
    vCheck(buffer[written] == '\0' && std::strlen(buffer.get()) == static_cast<size_t>(written));
    vCheck(bEndsOnCharacter(buffer.get(), static_cast<size_t>(written)));
  }

  // The buffer holds a prefix of what the formatter produces without a bound. Long
  // formats are left out here: each field may be kFormatFieldMax wide.
  if (size <= 512) {
    std::string full;
    const MFormatSink sink{[](void* c, char ch) { static_cast<std::string*>(c)->push_back(ch); },
                           &full};
    const int32_t produced = iFormatOutput(sink, text.get(), args);
    vCheck(static_cast<size_t>(produced) == full.size());
    if (capacity != 0) vCheck(full.compare(0, static_cast<size_t>(written), buffer.get()) == 0);
  }
  return 0;
}
