/*
 * Turns a text catalogue of numbered messages into the byte scripts and numbered blocks that go
 * into a message data file. bWriteMessageData runs the whole chain: the catalogue files are read
 * and split into messages, each message is compiled, the scripts are laid out in blocks with
 * offset tables, and the packed result is written. Within one message, vCompile handles plain text
 * and escapes, vMarker handles what stands in braces, and MExpressionParser handles expressions.
 * All three append straight to one shared MScriptWriter without building a tree, so bytes come out
 * in reading order. Errors below bCompileMessage are thrown; from there up they become a false
 * result and an error string.
 */
#include "tools/message_compiler.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <utility>

#include "host/text.h"
#include "ui/message.h"

#ifndef ZM_MESSAGE_CATALOGUE_DIR
#define ZM_MESSAGE_CATALOGUE_DIR ""
#endif

namespace zmtools {

namespace {

using namespace messageformat;

// Carries an error out of the nested parsing calls. vFail throws it and bCompileMessage catches
// it, so callers outside this namespace see only the error string.
struct MCompileError {
  std::string what;
};

[[noreturn]] void vFail(std::string what) { throw MCompileError{std::move(what)}; }

// Plain ranges instead of the <cctype> calls: a byte of a UTF-8 sequence, negative where char is
// signed, is simply no digit, and the locale plays no part.
bool bIsDigit(char c) { return c >= '0' && c <= '9'; }
bool bIsWordChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || bIsDigit(c) || c == '_'; }

// The place after the first separator (a non-zero byte followed by 0x05 0x05) at or
// after `from`, found the way the engine skips a branch: byte by byte.
size_t iPastSeparator(const MBytes& b, size_t from) {
  // All three bytes must lie inside the buffer. For 41 05 05 42 the match is at 0 and the result
  // is 3, the place of 42. With no match the result is the buffer's size, which callers can't tell
  // from a separator at the very end.
  for (size_t i = from; i + 2 < b.size(); ++i) {
    if (b[i] != 0 && b[i + 1] == kReturn && b[i + 2] == kReturn) return i + 3;
  }
  return b.size();
}

// One message being compiled: the bytes so far and the open {if} or {select}.
class MScriptWriter {
 public:
  MBytes bytes;

  // Every byte goes through here. A literal number in an expression goes on for as
  // long as digits follow, so a digit may not come straight after one.
  void vEmit(uint8_t b) {
    // In {n0+1}2 the text digit 2 would land right after the literal 1 and be read as 12, so it is
    // refused. {n0}2 is fine, as no literal stands before the digit.
    if (literalOpen && bIsDigit(static_cast<char>(b))) {
      vFail("a number in braces may not be followed by a digit");
    }
    literalOpen = false;
    bytes.push_back(b);
  }
  void vLiteral(uint32_t value) {
    // The number is written as decimal text, one byte per digit. The flag is set only after the
    // loop, or the second digit of 12 would be refused as following a literal.
    for (char c : std::to_string(value)) vEmit(static_cast<uint8_t>(c));
    literalOpen = true;
  }
  void vText(std::string_view utf8) {
    if (utf8.empty()) return;
    for (unsigned char c : utf8) {
      if (c < 0x20) vFail("a control character in the text (write \\n or \\t)");
    }
    const std::string sjis = host::utf8ToSjis(utf8);
    // A rise in the number of question marks is taken as the sign that the conversion replaced a
    // character. Question marks the author wrote count on both sides, so they pass.
    if (std::count(sjis.begin(), sjis.end(), '?') != std::count(utf8.begin(), utf8.end(), '?')) {
      vFail("text with a character that code page 932 lacks: " + std::string(utf8));
    }
    for (unsigned char c : sjis) vEmit(c);
  }
  void vReturn() {
    vEmit(kReturn);
    vEmit(kReturn);
    vEmit(kReturn);
  }

  // State of the open {if}: ifBodyStart is the offset just after the condition's bytes, where the
  // search for the closing separator begins. It has meaning only while inIf is true.
  bool inIf = false;
  size_t ifBodyStart = 0;
  bool inSelect = false;
  // Offset of each alternative's first byte in bytes, in order. {select} sets the first entry and
  // each {or} adds one; vCompile checks them when the message is complete.
  std::vector<size_t> alternatives;

 private:
  // True only while the last byte written is the last digit of a vLiteral number. Bytes pushed
  // into the buffer without vEmit would leave it stale.
  bool literalOpen = false;
};

// Expressions and conditions inside one marker.
class MExpressionParser {
 public:
  MExpressionParser(std::string_view text, MScriptWriter& out) : s(text), out(out) {}

  // Terms and operators are written in the order they stand, with no precedence and no grouping
  // parentheses: n0+2*3 gives n0, +, 2, *, 3.
  void vExpression() {
    vTerm();
    for (;;) {
      vSkipSpace();
      if (i < s.size() && std::string_view("+-*/%").find(s[i]) != std::string_view::npos) {
        const char op = s[i++];
        out.vEmit(kOperator);
        out.vEmit(static_cast<uint8_t>(op));
        vTerm();
      } else {
        return;
      }
    }
  }

  // Joins comparisons in reading order, giving & no precedence over |. A doubled sign is written
  // as a single one, so && and & give the same bytes.
  void vCondition() {
    vComparison();
    for (;;) {
      vSkipSpace();
      if (i < s.size() && (s[i] == '&' || s[i] == '|')) {
        const char op = s[i++];
        if (i < s.size() && s[i] == op) ++i;  // && and || read as & and |
        out.vEmit(kConjunction);
        out.vEmit(static_cast<uint8_t>(op));
        vComparison();
      } else {
        return;
      }
    }
  }

  void vEnd() {
    vSkipSpace();
    if (i != s.size()) vFail("unexpected '" + std::string(s.substr(i)) + "'");
  }

  // Whether the next term is a plain number.
  bool bNumberNext() {
    vSkipSpace();
    return i < s.size() && bIsDigit(s[i]);
  }

 private:
  // The comparison is optional: without an operator the expression alone is the condition. At most
  // one is read, so in n0<n1<n2 the second < is left over and vEnd refuses it.
  void vComparison() {
    vExpression();
    vSkipSpace();
    // Two-character operators must come before their one-character beginnings. Were < tried first,
    // n0<=5 would leave =5 to be read as a term and fail. Both == and = give the same code.
    static constexpr std::pair<std::string_view, uint8_t> kOps[] = {{"==", '='}, {"!=", '!'}, {"<=", '{'}, {">=", '}'},
                                                                    {"<", '<'},  {">", '>'},  {"=", '='}};
    for (const auto& [text, code] : kOps) {
      if (s.substr(i, text.size()) == text) {
        i += text.size();
        out.vEmit(kComparison);
        out.vEmit(code);
        vExpression();
        return;
      }
    }
  }

  void vSkipSpace() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  }

  bool bEat(char c) {
    vSkipSpace();
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  void vExpect(char c) {
    if (!bEat(c)) vFail(std::string("expected '") + c + "'");
  }

  std::string sWord() {
    vSkipSpace();
    const size_t start = i;
    while (i < s.size() && bIsWordChar(s[i])) ++i;
    if (start == i) vFail("expected a name at '" + std::string(s.substr(start)) + "'");
    return std::string(s.substr(start, i - start));
  }

  // The limit is tested after each digit, so v never exceeds ten times max plus nine and can't
  // overflow its 64 bits, however long the number is.
  uint32_t iNumber(uint32_t max) {
    vSkipSpace();
    const size_t start = i;
    uint64_t v = 0;
    while (i < s.size() && bIsDigit(s[i])) {
      v = v * 10 + static_cast<uint64_t>(s[i] - '0');
      if (v > max) vFail("number too large: " + std::string(s.substr(start, i + 1 - start)));
      ++i;
    }
    if (start == i) vFail("expected a number");
    return static_cast<uint32_t>(v);
  }

  // "p3" → 3 when the letter is right and the slot in range.
  static int32_t iSlot(const std::string& word, char letter, int32_t count) {
    if (word.size() != 2 || word[0] != letter || !bIsDigit(word[1])) return -1;
    const int32_t slot = word[1] - '0';
    if (slot >= count) vFail("no slot " + word + ": there are " + std::to_string(count));
    return slot;
  }

  // The byte of a numbered property #N; it must not be one the engine reads as a
  // named property.
  uint8_t iNumbered(std::initializer_list<int32_t> named, const char* kind) {
    // The limit of 254 keeps the byte within 1 to 255, so it is never zero. For a person, #4 would
    // become byte 5, which is in the refused list 1 to 9.
    const uint32_t n = iNumber(254);
    const int32_t byte = static_cast<int32_t>(n) + 1;
    if (std::find(named.begin(), named.end(), byte) != named.end()) {
      vFail(std::string(kind) + " property #" + std::to_string(n) +
            " cannot be written: its byte names another property");
    }
    return static_cast<uint8_t>(byte);
  }

  // Properties chain by recursion between persons and houses: p0.house.head.name writes the house
  // byte, the head byte and then the full name byte. A chain must end in a property that leads no
  // further, since after house, castle or head another dot is required.
  void vPersonProperty() {
    vExpect('.');
    if (bEat('#')) {
      out.vEmit(iNumbered({1, 2, 3, 4, 5, 6, 7, 8, 9, kPersonHouse, kPersonCastle, kPersonStatus, kPersonFemale,
                           kPersonMale, kPersonHouseNumber},
                          "person"));
      return;
    }
    const std::string w = sWord();
    if (w == "name") return out.vEmit(kPersonFullName);
    if (w == "family") return out.vEmit(kPersonFamilyName);
    if (w == "given") return out.vEmit(kPersonGivenName);
    if (w == "status") return out.vEmit(kPersonStatus);
    if (w == "female") return out.vEmit(kPersonFemale);
    if (w == "male") return out.vEmit(kPersonMale);
    if (w == "housenumber") return out.vEmit(kPersonHouseNumber);
    if (w == "house") {
      out.vEmit(kPersonHouse);
      return vHouseProperty();
    }
    if (w == "castle") {
      out.vEmit(kPersonCastle);
      return vCastleProperty();
    }
    vFail("no person property '" + w + "'");
  }

  void vCastleProperty() {
    vExpect('.');
    if (bEat('#')) {
      out.vEmit(iNumbered({kCastleName, kCastleOwnerName, kCastleLordName}, "castle"));
      return;
    }
    const std::string w = sWord();
    if (w == "name") return out.vEmit(kCastleName);
    if (w == "owner") return out.vEmit(kCastleOwnerName);
    if (w == "lord") return out.vEmit(kCastleLordName);
    vFail("no castle property '" + w + "'");
  }

  void vHouseProperty() {
    vExpect('.');
    if (bEat('#')) {
      out.vEmit(iNumbered({kHouseName, kHouseHead, kHouseHeadName, kHouseCapitalName}, "house"));
      return;
    }
    const std::string w = sWord();
    if (w == "name") return out.vEmit(kHouseName);
    if (w == "headname") return out.vEmit(kHouseHeadName);
    if (w == "capital") return out.vEmit(kHouseCapitalName);
    if (w == "head") {
      out.vEmit(kHouseHead);
      return vPersonProperty();
    }
    vFail("no house property '" + w + "'");
  }

  // A person slot as an argument of a function: 0x02 and the slot number + 1.
  void vPersonArgument() {
    const std::string w = sWord();
    const int32_t slot = iSlot(w, 'p', kCommanderSlots);
    if (slot < 0) vFail("expected a person slot p0..p9, not '" + w + "'");
    out.vEmit(kOperand);
    // Function arguments number their slots from 1 and take no property, unlike the slots in
    // vTerm, which add a base code. p0 becomes 1 and p9 would become 10.
    out.vEmit(static_cast<uint8_t>(slot + 1));
  }

  // Reads a number, a slot, a named value or a function call. Slots are tried before names, so a
  // new name made of a slot letter and one digit would never be reached. Person, castle and house
  // slots must be followed by a property; text and number slots stand alone.
  void vTerm() {
    vSkipSpace();
    if (i < s.size() && bIsDigit(s[i])) {
      out.vLiteral(iNumber(0x7FFFFFFF));
      return;
    }
    const std::string w = sWord();
    static constexpr std::pair<std::string_view, uint8_t> kPairs[] = {{"affinity", kAffinityOperand},
                                                                      {"parentchild", kParentOrChildOperand},
                                                                      {"siblings", kSiblingOperand},
                                                                      {"related", kRelatedOperand},
                                                                      {"spouse", kSpouseOperand}};
    if (int32_t slot = iSlot(w, 'p', kCommanderSlots); slot >= 0) {
      out.vEmit(kOperand);
      out.vEmit(static_cast<uint8_t>(kFirstCommanderOperand + slot));
      return vPersonProperty();
    }
    if (int32_t slot = iSlot(w, 'c', kCastleSlots); slot >= 0) {
      out.vEmit(kOperand);
      out.vEmit(static_cast<uint8_t>(kFirstCastleOperand + slot));
      return vCastleProperty();
    }
    if (int32_t slot = iSlot(w, 'h', kHouseSlots); slot >= 0) {
      out.vEmit(kOperand);
      out.vEmit(static_cast<uint8_t>(kFirstHouseOperand + slot));
      return vHouseProperty();
    }
    if (int32_t slot = iSlot(w, 't', kTextSlots); slot >= 0) {
      out.vEmit(kOperand);
      out.vEmit(static_cast<uint8_t>(kFirstTextOperand + slot));
      return;
    }
    if (int32_t slot = iSlot(w, 'n', kNumberSlots); slot >= 0) {
      out.vEmit(kOperand);
      out.vEmit(static_cast<uint8_t>(kFirstNumberOperand + slot));
      return;
    }
    // Written before the name is known to be valid, because every remaining form begins with it.
    // An unknown name throws below and the byte is discarded with the message.
    out.vEmit(kOperand);
    if (w == "year") return out.vEmit(kYearOperand);
    if (w == "season") return out.vEmit(kSeasonOperand);
    if (w == "month") return out.vEmit(kMonthOperand);
    if (w == "chance" || w == "random") {
      out.vEmit(w == "chance" ? kChanceOperand : kRandomOperand);
      vExpect('(');
      vExpression();
      vExpect(')');
      return;
    }
    if (w == "kin") {
      out.vEmit(kKinOfDaimyoOperand);
      vExpect('(');
      vPersonArgument();
      vExpect(')');
      return;
    }
    for (const auto& [name, code] : kPairs) {
      if (w == name) {
        out.vEmit(code);
        vExpect('(');
        vPersonArgument();
        vExpect(',');
        vPersonArgument();
        vExpect(')');
        return;
      }
    }
    vFail("unknown term '" + w + "'");
  }

  std::string_view s;
  size_t i = 0;
  MScriptWriter& out;
};

uint16_t iMessageNumberArgument(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  uint32_t v = 0;
  const size_t start = i;
  while (i < text.size() && bIsDigit(text[i])) {
    v = v * 10 + static_cast<uint32_t>(text[i] - '0');
    // Testing after each digit keeps v small enough not to wrap: the largest value reached is
    // 65535 * 10 + 9. The highest number accepted is 65535.
    if (v > 0xFFFF) vFail("message number too large");
    ++i;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (start == i || i != text.size()) vFail("expected a message number");
  return static_cast<uint16_t>(v);
}

// The bytes of a branch must not end in a way that makes its separator unclear:
// the separator's first byte must be non-zero, and a branch ending in 0x05 would
// run into the 0x05 0x05 early.
void vEndBranch(MScriptWriter& w, size_t start) {
  // An empty branch needs the filler too: the skip starts at the branch itself, so the byte before
  // it can't serve as the separator's non-zero first byte. An empty alternative thus becomes 07 05
  // 05 05.
  if (w.bytes.size() == start || w.bytes.back() == 0 || w.bytes.back() == kReturn) {
    w.vEmit(0x07);  // a control byte the engine skips
  }
}

// Handles what stands between two braces. The leading word picks a command; if it matches none,
// the whole inner text is parsed as an expression, which is also how names like p0.name get
// through.
void vMarker(std::string_view inner, MScriptWriter& w) {
  size_t i = 0;
  while (i < inner.size() && inner[i] == ' ') ++i;
  size_t j = i;
  while (j < inner.size() && bIsWordChar(inner[j])) ++j;
  const std::string_view word = inner.substr(i, j - i);
  const std::string_view rest = inner.substr(j);
  auto bare = [&] {
    if (rest.find_first_not_of(' ') != std::string_view::npos) {
      vFail("{" + std::string(word) + "} takes nothing more");
    }
  };

  if (word == "if") {
    if (w.inIf) vFail("an {if} inside an {if}: the inner {end} would end both");
    w.vEmit(kCommand);
    w.vEmit(kIf);
    MExpressionParser p(rest, w);
    p.vCondition();
    p.vEnd();
    // Set only after the condition is parsed, because the body starts behind the condition's bytes
    // and the search must not look at them.
    w.inIf = true;
    w.ifBodyStart = w.bytes.size();
    return;
  }
  if (word == "end") {
    bare();
    if (!w.inIf) vFail("{end} without {if}");
    vEndBranch(w, w.ifBodyStart);
    w.vEmit(kReturn);
    w.vEmit(kReturn);
    // The first separator found from the start of the body must be the one just written. The
    // search looks at every byte, not only at text: {call 1285} writes its number as 05 05, which
    // ends the {if} early wherever the byte before is non-zero.
    if (iPastSeparator(w.bytes, w.ifBodyStart) != w.bytes.size()) {
      vFail(
          "the text of this {if} holds bytes the engine takes for its end "
          "(a marker such as {select}, {return} or a property byte 5 followed by 5)");
    }
    w.inIf = false;
    return;
  }
  if (word == "select") {
    // The reverse nesting is let through here, but the {if} brings its own separator, so vCompile
    // refuses it in every alternative except the last.
    if (w.inIf) vFail("{select} inside {if}");
    if (w.inSelect) vFail("a second {select}: the first one's alternatives run to the end");
    w.vEmit(kCommand);
    w.vEmit(kSelect);
    MExpressionParser p(rest, w);
    p.vExpression();
    p.vEnd();
    w.inSelect = true;
    w.alternatives = {w.bytes.size()};
    return;
  }
  if (word == "or") {
    bare();
    if (!w.inSelect) vFail("{or} without {select}");
    if (w.inIf) vFail("{or} inside {if}");
    // The filler has to go in before the three return bytes, and the next alternative's offset is
    // taken after them.
    vEndBranch(w, w.alternatives.back());
    w.vReturn();
    w.alternatives.push_back(w.bytes.size());
    return;
  }
  if (word == "call" || word == "goto") {
    const uint16_t n = iMessageNumberArgument(rest);
    w.vEmit(kCommand);
    w.vEmit(word == "call" ? kCall : kGoto);
    // Low byte first: message 300 is 0x012C and is written as 2C 01.
    w.vEmit(static_cast<uint8_t>(n & 0xFF));
    w.vEmit(static_cast<uint8_t>(n >> 8));
    return;
  }
  if (word == "return") {
    bare();
    w.vReturn();
    return;
  }
  if (word == "hiragana" || word == "katakana" || word == "halfwidth") {
    bare();
    w.vEmit(kEscape);
    w.vEmit(word == "hiragana" ? kEscapeHiragana : word == "katakana" ? kEscapeKatakana : kEscapeHalfWidth);
    return;
  }
  if (word == "colour") {
    const size_t k = rest.find_first_not_of(' ');
    const size_t end = rest.find_last_not_of(' ');
    const char digit = k == std::string_view::npos ? 0 : rest[k];
    // The first and last non-blank characters must be the same one, which leaves exactly one
    // character. It is written as its character code, so {colour A} ends in 41 and keeps the case
    // it was typed in.
    if (k == std::string_view::npos || end != k || !std::isxdigit(static_cast<unsigned char>(digit))) {
      vFail("{colour X} takes one hexadecimal digit");
    }
    w.vEmit(kEscape);
    w.vEmit(kEscapeColour);
    w.vEmit(static_cast<uint8_t>(digit));
    return;
  }
  // An expression to show. The engine recognises one by its first byte 0x02, which
  // a plain number does not have.
  MExpressionParser p(inner, w);
  if (p.bNumberNext()) vFail("a shown expression may not begin with a number: {" + std::string(inner) + "}");
  p.vExpression();
  p.vEnd();
}

// Plain characters gather in run, which has to be flushed before a marker or a \n or \t writes its
// own bytes, or the order would be lost. Looking for braces and backslashes byte by byte is sound
// in UTF-8, where the bytes of longer characters are all 0x80 or above, and a run is never cut
// inside a character.
void vCompile(std::string_view text, MScriptWriter& w) {
  std::string run;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\\') {
      if (i + 1 >= text.size()) vFail("a lone '\\' at the end");
      const char e = text[i + 1];
      i += 2;
      switch (e) {
        case 'n':
        case 't':
          // Line feed and tab bypass vText, which refuses control characters.
          w.vText(run);
          run.clear();
          w.vEmit(e == 'n' ? 0x0A : 0x09);
          break;
        case '\\':
        case '{':
        case '}':
          run += e;
          break;
        default:
          vFail(std::string("unknown escape '\\") + e + "'");
      }
      continue;
    }
    if (c == '{') {
      // The first closing brace ends the marker, so a marker can't contain one, not even escaped.
      const size_t close = text.find('}', i);
      if (close == std::string_view::npos) vFail("'{' without '}'");
      w.vText(run);
      run.clear();
      vMarker(text.substr(i + 1, close - i - 1), w);
      i = close + 1;
      continue;
    }
    if (c == '}') vFail("'}' without '{' (write \\})");
    run += c;
    ++i;
  }
  w.vText(run);
  if (w.inIf) vFail("{if} without {end}");
  // Every script ends with a return, including one whose text is empty or already ends with
  // {return}.
  w.vReturn();
  if (w.inSelect) {
    // Alternative v must be where skipping v separators from the first one lands,
    // or on the last 0x05 just before it, which the engine passes over.
    for (size_t v = 1; v < w.alternatives.size(); ++v) {
      size_t at = w.alternatives[0];
      for (size_t k = 0; k < v; ++k) at = iPastSeparator(w.bytes, at);
      // With A{or}B after the {select}, the bytes are 41 05 05 05 42 and so on. Skipping from 0
      // stops at 3, on the third 05, while the alternative starts at 4, so the second test accepts
      // it. The next skip starts from 3 and still finds the separator after B.
      const bool lands = at == w.alternatives[v] || (at + 1 == w.alternatives[v] && w.bytes[at] == kReturn);
      if (!lands) {
        vFail("alternative " + std::to_string(v - 1) +
              " holds bytes the engine takes for its end (an {if}, a {return} or a "
              "property byte 5 followed by 5)");
      }
    }
  }
}

// Dropping the carriage return lets files with either line ending give the same scripts. It also
// means a message line can't end in a space.
std::string sTrimEnd(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && (s[n - 1] == '\r' || s[n - 1] == ' ' || s[n - 1] == '\t')) --n;
  return std::string(s.substr(0, n));
}

}  // namespace

// On failure script keeps its former contents and only error is set; on success error is left
// alone.
bool bCompileMessage(std::string_view utf8, MBytes& script, std::string& error) {
  MScriptWriter w;
  try {
    vCompile(utf8, w);
  } catch (const MCompileError& e) {
    error = e.what;
    return false;
  }
  script = std::move(w.bytes);
  return true;
}

bool bParseCatalogue(std::string_view utf8, const std::string& source, MMessageCatalogue& into, std::string& error) {
  // Gather each message's text with its continuation lines first.
  struct MPending {
    uint16_t number;
    std::string text;
    int32_t line;
  };
  std::vector<MPending> pending;
  int32_t lineNumber = 0;
  size_t at = 0;
  // The comparison includes the size itself, so a last line without a line feed is still read.
  // After it, at is one past the size and the loop ends.
  while (at <= utf8.size()) {
    const size_t eol = std::min(utf8.find('\n', at), utf8.size());
    std::string line = sTrimEnd(utf8.substr(at, eol - at));
    at = eol + 1;
    ++lineNumber;
    const std::string where = source + ":" + std::to_string(lineNumber);
    // A blank line or a # line does not close a message: an indented line after it still continues
    // the message above. The # counts only in the first column, so an indented one is message
    // text.
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == ' ' || line[0] == '\t') {
      if (pending.empty()) {
        error = where + ": a continued line with no message above";
        return false;
      }
      // Trailing blanks are already gone and the line isn't empty, so a non-blank character is
      // sure to be found. Nothing is put between the joined parts: abc continued by def gives
      // abcdef.
      pending.back().text += line.substr(line.find_first_not_of(" \t"));
      continue;
    }
    size_t k = 0;
    uint32_t n = 0;
    while (k < line.size() && bIsDigit(line[k]) && n <= 0xFFFF) n = n * 10 + static_cast<uint32_t>(line[k++] - '0');
    if (k == 0 || k >= line.size() || line[k] != ':' || n > 0xFFFF) {
      error = where + ": expected 'number: text'";
      return false;
    }
    ++k;
    // Only one space after the colon is layout; further ones belong to the message.
    if (k < line.size() && line[k] == ' ') ++k;
    pending.push_back({static_cast<uint16_t>(n), line.substr(k), lineNumber});
  }
  for (MPending& p : pending) {
    const std::string where = source + ":" + std::to_string(p.line);
    // The sources map covers every file read into the same catalogue so far, so a number repeated
    // in another file is caught as well. Messages stored before an error stay in the catalogue.
    if (auto it = into.sources.find(p.number); it != into.sources.end()) {
      error = where + ": message " + std::to_string(p.number) + " is already given at " + it->second;
      return false;
    }
    MBytes script;
    std::string why;
    if (!bCompileMessage(p.text, script, why)) {
      error = where + ": message " + std::to_string(p.number) + ": " + why;
      return false;
    }
    into.scripts[p.number] = std::move(script);
    into.sources[p.number] = where;
  }
  return true;
}

bool bReadCatalogueFolder(const std::filesystem::path& folder, MMessageCatalogue& into, std::string& error) {
  std::error_code code;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
    // Catalogue files are named for their range ("18_houses.txt"); other text files
    // of the folder (the list of the numbers the program asks for) are not messages.
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && entry.path().extension() == ".txt" && !name.empty() && name[0] >= '0' &&
        name[0] <= '9')
      files.push_back(entry.path());
  }
  // Tested after the loop because a folder that can't be opened sets code and gives an iterator
  // already at its end.
  if (code) {
    error = "cannot read the message catalogue " + folder.string() + ": " + code.message();
    return false;
  }
  // A directory is listed in no fixed order. Sorting makes it repeatable which of two duplicate
  // messages, or of several errors, is reported.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
      error = "cannot read " + file.string();
      return false;
    }
    if (!bParseCatalogue(text.str(), file.filename().string(), into, error)) return false;
  }
  return true;
}

// Each block is a 16-bit count, then one 16-bit offset per number, then the scripts, with offsets
// measured from the block's start and low bytes first. A block holding only its messages 0 and 3
// has count 4 and a 10-byte header; the shared empty script sits at 10 and message 0 starts at 13.
bool bBuildMessageBlocks(const MMessageCatalogue& catalogue, std::vector<MBytes>& blocks, std::string& error) {
  blocks.clear();
  // The highest number decides how many blocks there are, and blocks between used ones are kept
  // even when empty, since a block's place gives its numbers. An empty catalogue still gives one
  // block with count 0.
  const size_t blockCount = catalogue.scripts.empty() ? 1 : catalogue.scripts.rbegin()->first / kMessagesPerBlock + 1u;
  for (size_t k = 0; k < blockCount; ++k) {
    const auto first = catalogue.scripts.lower_bound(static_cast<uint16_t>(k * kMessagesPerBlock));
    // The last block takes the map's end instead of a computed bound, which could pass 65535 and
    // wrap round in the 16-bit cast.
    const auto last = k + 1 < blockCount
                          ? catalogue.scripts.lower_bound(static_cast<uint16_t>((k + 1) * kMessagesPerBlock))
                          : catalogue.scripts.end();
    size_t count = 0;
    // The map is in ascending order, so the value left after the loop belongs to the highest
    // number in the block.
    for (auto it = first; it != last; ++it) count = it->first % kMessagesPerBlock + 1u;
    MBytes block(2 + 2 * count, 0);
    block[0] = static_cast<uint8_t>(count & 0xFF);
    block[1] = static_cast<uint8_t>(count >> 8);
    // Numbers without a message point at one shared empty script.
    size_t emptyAt = 0;
    if (static_cast<size_t>(std::distance(first, last)) < count) {
      emptyAt = block.size();
      block.insert(block.end(), {kReturn, kReturn, kReturn});
    }
    // Every number starts out pointing at the empty script. If the block has no gaps, emptyAt
    // stays 0, but then the loop below replaces every entry.
    std::vector<size_t> offsets(count, emptyAt);
    for (auto it = first; it != last; ++it) {
      offsets[it->first % kMessagesPerBlock] = block.size();
      block.insert(block.end(), it->second.begin(), it->second.end());
    }
    const size_t capacity = k == 0 ? kResidentCapacity : kUpperCapacity;
    // The size is checked before the offsets are cut down to 16 bits below. Block 0 has a limit of
    // its own.
    if (block.size() > capacity) {
      error = "message block " + std::to_string(k) + " holds " + std::to_string(block.size()) +
              " bytes, more than the " + std::to_string(capacity) + " it may";
      blocks.clear();
      return false;
    }
    for (size_t i = 0; i < count; ++i) {
      block[2 + 2 * i] = static_cast<uint8_t>(offsets[i] & 0xFF);
      block[3 + 2 * i] = static_cast<uint8_t>(offsets[i] >> 8);
    }
    blocks.push_back(std::move(block));
  }
  return true;
}

bool bBuildMessageData(const MMessageCatalogue& catalogue, MBytes& file, std::string& error) {
  std::vector<MBytes> blocks;
  if (!bBuildMessageBlocks(catalogue, blocks, error)) return false;
  file = pPackCompressed(blocks);
  return true;
}

std::filesystem::path sMessageCatalogueFolder() {
  const std::filesystem::path configured = ZM_MESSAGE_CATALOGUE_DIR;
  if (!configured.empty()) return configured;
  // Without the build's setting, the catalogue lies beside this source file.
  return std::filesystem::path(__FILE__).parent_path() / "messages";
}

// Reads one number per line and skips empty lines; a line that doesn't start with a number makes
// std::stoul throw. The file's name starts with a letter, so bReadCatalogueFolder passes over it.
// If it can't be opened, the list is empty.
std::vector<uint16_t> pCitedMessageNumbers() {
  std::ifstream in(sMessageCatalogueFolder() / "cited_numbers.txt");
  std::vector<uint16_t> numbers;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) numbers.push_back(static_cast<uint16_t>(std::stoul(line)));
  }
  return numbers;
}

// Each step returns at the first failure with error filled in, so writing starts only once every
// message has compiled and every block fits.
bool bWriteMessageData(const std::filesystem::path& folder, std::string& error) {
  MMessageCatalogue catalogue;
  if (!bReadCatalogueFolder(sMessageCatalogueFolder(), catalogue, error)) return false;
  MBytes file;
  if (!bBuildMessageData(catalogue, file, error)) return false;
  return bWriteFile(folder / "MESSAGE.KDX", file, &error);
}

}  // namespace zmtools
