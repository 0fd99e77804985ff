#include "platform/format.h"

#include <algorithm>

#include "platform/util.h"

namespace {

// One walk over a format: the sink, the arguments not yet used and the count.
struct MFormatter {
  const MFormatSink& sink;
  std::span<const MFormatArg> args;
  const bool* stop;  // when set and true, the sink takes nothing more: stop early
  size_t next = 0;
  int32_t count = 0;

  bool bStopped() const { return stop && *stop; }
  void vPut(char c) {
    sink.put(sink.context, c);
    ++count;
  }
  // The next argument, or nullptr when none is left (nothing is read then).
  const MFormatArg* pTakeArg() { return next < args.size() ? &args[next++] : nullptr; }
};

struct MFormatItem {
  uint32_t flags = 0;
  int32_t width = 0;
  int32_t precision = 0;
};

bool bIsDigit(char c) { return c >= '0' && c <= '9'; }

uint32_t iParseFormatFlags(const char*& p) {
  uint32_t flags = 0;
  for (;; ++p) {
    switch (*p) {
      case '-': flags |= FORMAT_LEFT; break;
      case '+': flags |= FORMAT_SIGN; break;
      case '0': flags |= FORMAT_ZERO; break;
      case ' ': flags |= FORMAT_BLANK; break;
      case '#': flags |= FORMAT_ALTERNATE; break;
      case '=': flags |= FORMAT_CENTRE; break;
      default:
        if (flags & (FORMAT_LEFT | FORMAT_CENTRE)) flags &= ~FORMAT_ZERO;
        if (flags & FORMAT_SIGN) flags &= ~FORMAT_BLANK;
        return flags;
    }
  }
}

// Digits (saturating at the field limit) or '*' taking the next argument. A text
// given for '*' is used up and counts as 0, as does a missing argument; a negative
// value pads nothing and counts as 0 too, which also keeps the padding sums in range.
int32_t iParseFieldSize(const char*& p, MFormatter& f) {
  if (*p == '*') {
    ++p;
    const MFormatArg* arg = f.pTakeArg();
    if (!arg || arg->kind != MFormatArg::Kind::Number) return 0;
    return std::clamp(arg->number, 0, kFormatFieldMax);
  }
  int32_t value = 0;
  for (; bIsDigit(*p); ++p) value = std::min(value * 10 + (*p - '0'), kFormatFieldMax);
  return value;
}

int32_t iParseFormatWidth(const char*& p, MFormatter& f) { return iParseFieldSize(p, f); }

int32_t iParseFormatPrecision(const char*& p, MFormatter& f) {
  if (*p != '.') return 0;
  ++p;
  return iParseFieldSize(p, f);
}

// Every argument is 32 bits, so the size letter only needs skipping.
void iParseFormatSize(const char*& p) {
  if (*p == 'F' || *p == 'N' || *p == 'h' || *p == 'l') ++p;
}

void iEmitRepeated(MFormatter& f, char c, int32_t n) {
  for (int32_t i = 0; i < n && !f.bStopped(); ++i) f.vPut(c);
}

void iEmitDigits(MFormatter& f, const char* digits) {
  for (; *digits != '\0' && !f.bStopped(); ++digits) f.vPut(*digits);
}

void iEmitSignAndPrefix(MFormatter& f, char sign, char prefix) {
  if (sign) f.vPut(sign);
  if (prefix) f.vPut(prefix);
}

// Left-justified: body, then blanks. Otherwise L fill characters, the body, and for
// centring the rest of the padding as blanks; L is all of the padding when right-
// aligned and half of it (rounded down) when centred.
template <typename Body>
void vLayOut(MFormatter& f, uint32_t flags, int32_t padding, char fill, Body body) {
  padding = std::max(padding, 0);
  if (flags & FORMAT_LEFT) {
    body();
    iEmitRepeated(f, ' ', padding);
    return;
  }
  const int32_t before = (flags & FORMAT_CENTRE) ? padding / 2 : padding;
  iEmitRepeated(f, fill, before);
  body();
  iEmitRepeated(f, ' ', padding - before);
}

void iFormatNumber(MFormatter& f, MFormatItem item, char conversion, int32_t value) {
  const bool isSigned = conversion == 'd' || conversion == 'i';
  const bool isDecimal = isSigned || conversion == 'u';
  const int32_t base = isDecimal ? 10 : conversion == 'o' ? 8 : 16;

  uint32_t magnitude = static_cast<uint32_t>(value);
  if (isSigned && value < 0) {
    item.flags |= FORMAT_NEGATIVE;
    magnitude = 0u - magnitude;
  }
  char digits[16];
  pUIntDigits(magnitude, digits, base);
  if (conversion == 'X') {
    for (char* d = digits; *d; ++d) {
      if (*d >= 'a' && *d <= 'f') *d = static_cast<char>(*d - 'a' + 'A');
    }
  }
  const int32_t digitCount = iTextLength(digits);

  // The sign character, the later rule winning.
  char sign = 0;
  if (isDecimal && (item.flags & FORMAT_SIGN)) sign = '+';
  if (isDecimal && (item.flags & FORMAT_BLANK)) sign = ' ';
  if (!isDecimal && (item.flags & FORMAT_ALTERNATE)) sign = '0';
  if (item.flags & FORMAT_NEGATIVE) sign = '-';
  char prefix = 0;
  if (base == 16 && (item.flags & FORMAT_ALTERNATE)) {
    item.flags |= FORMAT_PREFIX;
    prefix = conversion;
  }

  const int32_t zeros = std::max(item.precision - digitCount, 0);
  const int32_t padding = item.width - (prefix ? 1 : 0) - (sign ? 1 : 0) -
                          std::max(item.precision, digitCount);
  if (item.flags & FORMAT_ZERO) {
    iEmitSignAndPrefix(f, sign, prefix);
    iEmitRepeated(f, '0', std::max(padding, 0) + zeros);
    iEmitDigits(f, digits);
    return;
  }
  vLayOut(f, item.flags, padding, ' ', [&] {
    iEmitSignAndPrefix(f, sign, prefix);
    iEmitRepeated(f, '0', zeros);
    iEmitDigits(f, digits);
  });
}

// The longest prefix of `text` of at most `limit` bytes that does not end in half a
// double-byte character.
int32_t iWholeCharacters(const char* text, int32_t limit) {
  int32_t end = 0;
  while (end < limit) {
    const int32_t step =
        (bSjisLeadByte(static_cast<uint8_t>(text[end])) && text[end + 1] != '\0') ? 2 : 1;
    if (end + step > limit) break;
    end += step;
  }
  return end;
}

void iFormatString(MFormatter& f, const MFormatItem& item, const char* text) {
  if (!text) text = "";
  int32_t length = iTextLength(text);
  if (item.precision != 0 && item.precision < length) {
    length = iWholeCharacters(text, item.precision);
  }
  const char fill = (item.flags & FORMAT_ZERO) ? '0' : ' ';
  vLayOut(f, item.flags, item.width - length, fill, [&] {
    for (int32_t i = 0; i < length && !f.bStopped(); ++i) f.vPut(text[i]);
  });
}

// Reads one item after its '%' and prints it; `p` is left after the item.
void vFormatItem(MFormatter& f, const char*& p) {
  MFormatItem item;
  item.flags = iParseFormatFlags(p);
  item.width = iParseFormatWidth(p, f);
  item.precision = iParseFormatPrecision(p, f);
  iParseFormatSize(p);

  const char conversion = *p;
  if (conversion == '\0') return;  // a format cut off inside an item prints nothing more
  ++p;
  switch (conversion) {
    case 'c':
    case 'd':
    case 'i':
    case 'u':
    case 'o':
    case 'x':
    case 'X': {
      const MFormatArg* arg = f.pTakeArg();
      if (!arg || arg->kind != MFormatArg::Kind::Number) return;
      if (conversion == 'c') {
        f.vPut(static_cast<char>(arg->number & 0xFF));
      } else {
        iFormatNumber(f, item, conversion, arg->number);
      }
      return;
    }
    case 's': {
      const MFormatArg* arg = f.pTakeArg();
      if (!arg || arg->kind != MFormatArg::Kind::Text) return;
      iFormatString(f, item, arg->text);
      return;
    }
    default:
      return;  // unknown conversion: nothing printed, no argument taken
  }
}

int32_t iRunFormat(const MFormatSink& sink, const char* format, std::span<const MFormatArg> args,
                   const bool* stop) {
  if (!sink.put || !format) return 0;
  MFormatter f{sink, args, stop};
  const char* p = format;
  while (*p != '\0' && !f.bStopped()) {
    if (*p != '%') {
      f.vPut(*p++);
      continue;
    }
    ++p;
    if (*p == '%') {
      f.vPut('%');
      ++p;
      continue;
    }
    vFormatItem(f, p);
  }
  return f.count;
}

}  // namespace

int32_t iFormatOutput(const MFormatSink& sink, const char* format, std::span<const MFormatArg> args) {
  return iRunFormat(sink, format, args, nullptr);
}

void vBufferSink(void* context, char c) {
  auto& b = *static_cast<MFormatBuffer*>(context);
  if (b.full) return;
  if (c == '\0' || b.length + 1 >= b.capacity) {
    // A zero ends the text early; a byte with no room besides the terminating zero
    // ends it at the capacity. Either way a lead byte still waiting for its trail
    // goes too, so that the text never ends in half a character.
    if (b.leadPending) --b.length;
    b.leadPending = false;
    b.full = true;
    return;
  }
  b.buffer[b.length++] = c;
  b.leadPending = !b.leadPending && bSjisLeadByte(static_cast<uint8_t>(c));
}

int32_t iEndBuffer(MFormatBuffer& b) {
  if (b.capacity == 0 || !b.buffer) return 0;
  if (b.leadPending) --b.length;
  b.leadPending = false;
  b.buffer[b.length] = '\0';
  return static_cast<int32_t>(b.length);
}

int32_t iFormatTextArgs(char* buffer, size_t capacity, const char* format,
                        std::span<const MFormatArg> args) {
  if (!buffer || capacity == 0) return 0;
  MFormatBuffer collected{buffer, capacity};
  const MFormatSink sink{vBufferSink, &collected};
  iRunFormat(sink, format, args, &collected.full);
  return iEndBuffer(collected);
}
