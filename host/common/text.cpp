#include "host/text.h"

#include <algorithm>

#include "host/common/iconv_converter.h"

namespace host {
namespace {

// The vendor rows of code page 932 (circled numbers, the "髙" variants and so on)
// are missing from plain Shift-JIS, and the game's texts use them.
constexpr const char* kGameCharset = "CP932";

// One descriptor per direction and thread: opening one costs far more than a
// conversion, and conversions happen for every text-entry event and test message.
IconvConverter& toSjis() {
  thread_local IconvConverter converter(kGameCharset, "UTF-8");
  return converter;
}

IconvConverter& fromSjis() {
  thread_local IconvConverter converter("UTF-8", kGameCharset);
  return converter;
}

// Without the character-set tables only ASCII can be trusted to mean the same on
// both sides; everything else becomes the replacement.
std::string asciiOnly(std::string_view text, size_t (*skip)(std::string_view)) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else {
      out += '?';
      i += std::max<size_t>(1, skip(text.substr(i)));
    }
  }
  return out;
}

}  // namespace

std::string utf8ToSjis(std::string_view utf8) {
  std::string out;
  if (!toSjis().convert(utf8, out, utf8CharLength, "?")) return asciiOnly(utf8, utf8CharLength);
  return out;
}

std::string sjisToUtf8(std::string_view sjis) {
  std::string out;
  if (!fromSjis().convert(sjis, out, sjisCharLength, "?")) return asciiOnly(sjis, sjisCharLength);
  return out;
}

bool sjisToUtf8Exact(std::string_view sjis, std::string& utf8) {
  if (fromSjis().valid()) return fromSjis().convertExact(sjis, utf8);
  // Without the tables only ASCII is known to mean itself.
  utf8.clear();
  for (char c : sjis) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  utf8.assign(sjis);
  return true;
}

}  // namespace host
