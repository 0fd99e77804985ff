// The library's own formatter, used for every formatted text of the game, with the
// '=' flag that centres a field. It is type-safe (arguments carry their kind) and
// bounded: a buffer has a capacity that is never passed, a cut never splits a
// Shift-JIS character, and an item with no argument left prints nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>

enum EFormatFlag : uint32_t {
  FORMAT_LEFT = 0x01,
  FORMAT_SIGN = 0x02,
  FORMAT_ZERO = 0x04,
  FORMAT_BLANK = 0x08,
  FORMAT_ALTERNATE = 0x10,
  FORMAT_PREFIX = 0x20,
  FORMAT_NEGATIVE = 0x40,
  FORMAT_CENTRE = 0x80,
};

// One argument: a 32-bit number or a text. A text item given a number, or a number
// item given a text, prints nothing and uses the argument up.
struct MFormatArg {
  enum class Kind { Number, Text } kind = Kind::Number;
  int32_t number = 0;
  const char* text = nullptr;

  MFormatArg() = default;
  template <typename T, typename = std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>>>
  MFormatArg(T v) : kind(Kind::Number), number(static_cast<int32_t>(v)) {}
  MFormatArg(const char* s) : kind(Kind::Text), text(s) {}
  MFormatArg(char* s) : kind(Kind::Text), text(s) {}
  MFormatArg(const std::string& s) : kind(Kind::Text), text(s.c_str()) {}
};

// Receives each produced character.
struct MFormatSink {
  void (*put)(void* context, char c) = nullptr;
  void* context = nullptr;
};

// Walks the format and gives each produced character to the sink; returns the number
// of characters produced. Flags ' ', '#', '+', '-', '0', '=' (centre); width and
// precision as digits or '*' (taken from the arguments; a negative one counts as 0,
// and a field is at most kFormatFieldMax wide); one size letter F, N, h or l is
// skipped; conversions c, d, i, u, o, x, X, s and "%%". An unknown conversion prints
// nothing and takes no argument; a text cut by its precision never ends in half a
// double-byte character.
int32_t iFormatOutput(const MFormatSink& sink, const char* format, std::span<const MFormatArg> args);

// Widths and precisions above this are taken as this, so that a stray or corrupt
// format cannot ask for billions of characters.
constexpr int32_t kFormatFieldMax = 0x7FFF;

// A sink that collects into a buffer of `capacity` bytes, keeping room for the zero.
// Once a byte does not fit, or a zero byte comes (from "%c"), it is full and takes
// nothing more; a double-byte character that does not fit whole is left out whole.
struct MFormatBuffer {
  char* buffer = nullptr;
  size_t capacity = 0;
  size_t length = 0;
  bool leadPending = false;  // the last byte taken is a lead byte still waiting for its trail
  bool full = false;
};
void vBufferSink(void* context, char c);
// Drops a lead byte left without its trail, writes the zero and returns the length.
int32_t iEndBuffer(MFormatBuffer& buffer);

// Formats into a buffer of `capacity` bytes and always ends it with a zero byte
// (capacity 0 writes nothing). Returns the length written.
int32_t iFormatTextArgs(char* buffer, size_t capacity, const char* format,
                        std::span<const MFormatArg> args);

template <typename... Args>
int32_t iFormatText(char* buffer, size_t capacity, const char* format, const Args&... args) {
  const MFormatArg list[] = {MFormatArg(args)..., MFormatArg()};
  return iFormatTextArgs(buffer, capacity, format, std::span<const MFormatArg>(list, sizeof...(Args)));
}

template <size_t N, typename... Args>
int32_t iFormatText(char (&buffer)[N], const char* format, const Args&... args) {
  return iFormatText(buffer, N, format, args...);
}

// Convenience for tests and callers that want a std::string.
template <typename... Args>
std::string sFormat(const char* format, const Args&... args) {
  const MFormatArg list[] = {MFormatArg(args)..., MFormatArg()};
  std::string out;
  MFormatSink sink{[](void* c, char ch) { static_cast<std::string*>(c)->push_back(ch); }, &out};
  iFormatOutput(sink, format, std::span<const MFormatArg>(list, sizeof...(Args)));
  return out;
}
