/*
 * Converts whole strings through one iconv descriptor, growing the output buffer whenever iconv
 * runs out of room. The descriptor keeps shift state between calls, so each conversion resets it
 * first and flushes it last. convert replaces what it cannot map and carries on, using a length
 * function such as the two at the end to step over the bad character; convertExact gives up
 * instead.
 */
#include "host/common/iconv_converter.h"

#include <algorithm>
#include <cerrno>

namespace host {

IconvConverter::IconvConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}

IconvConverter::~IconvConverter() {
  if (valid()) iconv_close(cd_);
}

// `in` must not point into `out`, which is cleared before the input is read.
bool IconvConverter::convert(std::string_view in, std::string& out, SkipFunction skip,
                             std::string_view replacement) {
  out.clear();
  if (!valid()) return false;
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial shift state

  // iconv takes a non-const input pointer but never writes through it.
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  std::string buffer(in.size() * 4 + 16, '\0');
  size_t used = 0;

  while (srcLeft > 0) {
    // Worked out afresh on each pass, since a resize may move the buffer; `used` is what carries
    // the position over.
    char* dst = buffer.data() + used;
    size_t dstLeft = buffer.size() - used;
    size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
    used = buffer.size() - dstLeft;
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    // EILSEQ (malformed or unmappable) or EINVAL (cut short at the end): put the
    // replacement in its place and go on after the offending character.
    buffer.resize(std::max(buffer.size(), used + replacement.size() + 16));
    buffer.replace(used, replacement.size(), replacement);
    used += replacement.size();
    // iconv leaves src at the sequence it refused. With EINVAL all that remains is one incomplete
    // character, so the rest is dropped.
    size_t n = errno == EINVAL ? srcLeft : skip(std::string_view(src, srcLeft));
    // Guarantees progress and keeps srcLeft from wrapping, whatever the skip function returns.
    if (n == 0 || n > srcLeft) n = 1;
    src += n;
    srcLeft -= n;
  }
  // Flush a pending shift sequence (none for the sets used here, but it is cheap).
  for (;;) {
    char* dst = buffer.data() + used;
    size_t dstLeft = buffer.size() - used;
    size_t rc = iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
    used = buffer.size() - dstLeft;
    if (rc != static_cast<size_t>(-1) || errno != E2BIG) break;
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(used);
  out = std::move(buffer);
  return true;
}

// Hands the result over only at the very end, so each failing return leaves `out` empty.
bool IconvConverter::convertExact(std::string_view in, std::string& out) {
  out.clear();
  if (!valid()) return false;
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  std::string buffer(in.size() * 4 + 16, '\0');
  size_t used = 0;
  while (srcLeft > 0) {
    char* dst = buffer.data() + used;
    size_t dstLeft = buffer.size() - used;
    size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
    used = buffer.size() - dstLeft;
    if (rc != static_cast<size_t>(-1)) break;
    if (errno != E2BIG) return false;  // malformed, unmappable or cut short
    buffer.resize(buffer.size() * 2);
  }
  for (;;) {
    char* dst = buffer.data() + used;
    size_t dstLeft = buffer.size() - used;
    size_t rc = iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
    used = buffer.size() - dstLeft;
    if (rc != static_cast<size_t>(-1)) break;
    if (errno != E2BIG) return false;
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(used);
  out = std::move(buffer);
  return true;
}

size_t utf8CharLength(std::string_view rest) {
  if (rest.empty()) return 0;
  unsigned char lead = static_cast<unsigned char>(rest[0]);
  size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 && lead <= 0xEF ? 3
           : lead >= 0xC2 && lead <= 0xDF ? 2 : 1;
  // Stops at the first byte that is not a continuation, so a cut-short character doesn't swallow
  // its neighbour: E3 81 41 gives 2 and the 41 is still converted.
  size_t i = 1;
  while (i < n && i < rest.size() && (static_cast<unsigned char>(rest[i]) & 0xC0) == 0x80) ++i;
  return i;
}

size_t sjisCharLength(std::string_view rest) {
  if (rest.empty()) return 0;
  if (rest.size() >= 2 && isSjisLead(static_cast<unsigned char>(rest[0]))) {
    unsigned char trail = static_cast<unsigned char>(rest[1]);
    // A lead byte followed by an impossible trail counts alone: 82 A0 gives 2, but 82 0A gives 1
    // and the line end survives.
    if (trail >= 0x40 && trail <= 0xFC && trail != 0x7F) return 2;
  }
  return 1;
}

}  // namespace host
