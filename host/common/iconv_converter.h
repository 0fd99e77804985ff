// A converter between two character sets over one iconv descriptor, which it owns.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

class IconvConverter {
 public:
  // How many bytes of `rest` (which starts at a sequence the converter refused)
  // make up one character of the source set, so that it can be skipped whole.
  using SkipFunction = size_t (*)(std::string_view rest);

  IconvConverter(const char* to, const char* from);
  ~IconvConverter();
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;

  bool valid() const { return cd_ != invalid(); }

  // Converts `in`; every character that is malformed or has no counterpart in the
  // target set becomes `replacement`. False (with `out` holding what was converted)
  // only when the descriptor could not be opened.
  bool convert(std::string_view in, std::string& out, SkipFunction skip,
               std::string_view replacement);
  // Converts `in` only when every character of it is well formed and has a
  // counterpart; false (and `out` empty) otherwise or when the descriptor could
  // not be opened.
  bool convertExact(std::string_view in, std::string& out);

 private:
  static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
  iconv_t cd_;
};

// The length of one malformed or unmappable character in UTF-8 or in code page 932.
size_t utf8CharLength(std::string_view rest);
size_t sjisCharLength(std::string_view rest);

// Whether a byte begins a double-byte character of code page 932.
inline bool isSjisLead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace host
