// The script interpreter: runs one message into the output buffer.
//
// The byte language was made for a reader that trusted its data. Here every read is
// bounded by the block the message lies in (running off it ends the message), slot
// numbers out of range name no record, a call that would overfill the return stack
// ends the message instead of leaving half an entry on it, expressions nest at most
// kMaxNesting deep, a message stops after kMaxGotos gotos (the only way round without
// end), arithmetic wraps instead of trapping, and the output is cut only between
// characters.

#include <cstring>

#include "platform/format.h"
#include "platform/util.h"
#include "ui/kana.h"
#include "ui/message_engine.h"

using namespace messageformat;

namespace {

// Chance and random operands hold an expression of their own, which may hold
// another: real messages nest one or two deep, so a deeper nest is corrupt data.
constexpr int32_t kMaxNesting = 16;
// Messages chain a few gotos at most.
constexpr int32_t kMaxGotos = 256;

// What a message shows when a record accessor fails while it is being built: "うっ……".
constexpr char kBuildFailedText[] = "\x82\xA4\x82\xC1\x81\x63\x81\x63";

bool bIsDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// Wrapping arithmetic of the script's signed 32-bit values.
int32_t iWrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// Working in 64 bits keeps the exact result until iWrap takes its low 32 bits: 2147483647 + 1
// becomes -2147483648. It also covers -2147483648 / -1, which has no 32-bit result; the quotient
// 2147483648 wraps back to -2147483648.
int32_t iApply(int32_t value, uint8_t op, int32_t operand) {
  switch (op) {
    case '+': return iWrap(int64_t{value} + operand);
    case '-': return iWrap(int64_t{value} - operand);
    case '*': return iWrap(int64_t{value} * operand);
    // A zero divisor leaves the left value as it was, so 7 / 0 and 7 % 0 both give 7. An unknown
    // operator does the same: its operand has been read but has no effect.
    case '/': return operand == 0 ? value : iWrap(int64_t{value} / operand);
    case '%': return operand == 0 ? value : iWrap(int64_t{value} % operand);
    default: return value;
  }
}

// '{' and '}' are the one-byte forms of "at most" and "at least". An unknown operator makes the
// comparison false, even for equal sides.
bool bCompare(int32_t left, uint8_t op, int32_t right) {
  switch (op) {
    case '!': return left != right;
    case '<': return left < right;
    case '=': return left == right;
    case '>': return left > right;
    case '{': return left <= right;
    case '}': return left >= right;
    default: return false;
  }
}

}  // namespace

// --- Reading -------------------------------------------------------------------------

bool MMessageEngine::bReadByte(uint8_t& b) {
  // The end is looked up from the position of the byte itself, so this must come before the
  // increment below.
  const uint32_t end = iRegionEnd(readPosition);
  const uint32_t at = readPosition++;
  if (at >= end) {
    // Ending the message here is what stops the loops that read on until endSwitch is set. The
    // zero gives callers that ignore the result a defined byte.
    endSwitch = 1;
    b = 0;
    return false;
  }
  b = area[at];
  return true;
}

// Past the end this returns 0, which looks the same as a real zero byte. A caller that acts on the
// value has to test endSwitch first, as vCall and the goto do before they select a message.
uint8_t MMessageEngine::iNextMessageByte() {
  uint8_t b = 0;
  bReadByte(b);
  return b;
}

// Unlike bReadByte this neither moves the position nor ends the message. The bound is that of the
// block holding readPosition, not of the byte looked at, so a look ahead stops at the block's end.
// The -1 equals no byte value, so a test against a marker byte simply fails there.
int32_t MMessageEngine::iPeekByte(uint32_t ahead) const {
  const uint32_t at = readPosition + ahead;
  if (at >= iRegionEnd(readPosition)) return -1;
  return area[at];
}

// --- Output --------------------------------------------------------------------------

void MMessageEngine::vPutByte(uint8_t b) {
  // There is no bound check here; vPutChar makes it before the first byte of a character.
  output[length++] = static_cast<char>(b);
  if (length >= kOutputLimit) endSwitch = 1;
}

// A trail of -1 means a one-byte character. The limit is tested once for the whole character, so a
// pair that starts at kOutputLimit - 1 is still written in full and leaves length at kOutputLimit
// + 1. With the zero that sRun adds, output needs room for kOutputLimit + 2 bytes.
void MMessageEngine::vPutChar(uint8_t lead, int32_t trail) {
  if (length >= kOutputLimit) {
    endSwitch = 1;
    return;
  }
  vPutByte(lead);
  if (trail >= 0) vPutByte(static_cast<uint8_t>(trail));
}

void MMessageEngine::vPutText(const char* text) {
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  while (*p != 0 && length < kOutputLimit) {
    // A lead byte right before the terminator goes out alone, because taking it as a pair would
    // step p over the terminating zero.
    if (bSjisLeadByte(*p) && p[1] != 0) {
      vPutChar(p[0], p[1]);
      p += 2;
    } else {
      vPutChar(*p++, -1);
    }
  }
}

// Copies a text into an expression's text buffer, cut between characters where it
// does not fit.
void MMessageEngine::vSetText(char* text, const char* source, size_t n) {
  // A null text is how conditions, select counts and the arguments of chance and random ask for
  // the value alone.
  if (text == nullptr) return;
  size_t used = 0;
  const auto* s = reinterpret_cast<const uint8_t*>(source);
  while (used < n && s[used] != 0) {
    const size_t width = bSjisLeadByte(s[used]) && used + 1 < n && s[used + 1] != 0 ? 2 : 1;
    // Stopping at "greater or equal" keeps one byte free for the terminator: with capacity C and C
    // - 2 bytes used, one more single byte fits but a pair does not.
    if (used + width >= static_cast<size_t>(kExpressionTextCapacity)) break;
    used += width;
  }
  std::memcpy(text, source, used);
  text[used] = 0;
}

// --- Running -------------------------------------------------------------------------

const char* MMessageEngine::sRun(uint16_t n, const MMessageCommander* commanders,
                                 const MMessageCastle* castles, const MMessageHouse* houses,
                                 const char* const* texts, const uint16_t* numbers) {
  // A null array leaves the slots of its kind as the previous run left them, scratch slot
  // included. A non-null array must hold an entry for each slot of its kind, since the loops copy
  // them all.
  if (commanders != nullptr) {
    for (int32_t i = 0; i < kCommanderSlots; ++i) commanderSlots[i] = commanders[i].pGet();
  }
  if (castles != nullptr) {
    for (int32_t i = 0; i < kCastleSlots; ++i) castleSlots[i] = castles[i].pGet();
  }
  if (houses != nullptr) {
    for (int32_t i = 0; i < kHouseSlots; ++i) houseSlots[i] = houses[i].pGet();
  }
  if (texts != nullptr) {
    for (int32_t i = 0; i < kTextSlots; ++i) textSlots[i] = texts[i] != nullptr ? texts[i] : "";
  }
  if (numbers != nullptr) {
    for (int32_t i = 0; i < kNumberSlots; ++i) numberSlots[i] = numbers[i];
  }
  length = 0;
  katakanaSwitch = 0;
  halfWidthSwitch = 0;
  endSwitch = 0;
  depth = 0;
  gotos = 0;
  // The mark lies at the bottom of the stack, where vReturn finds it in place of a caller's block.
  // A return from the outermost message therefore ends the run.
  stack[depth++] = kEndMark;
  try {
    iSelect(n);
    while (endSwitch == 0) vStep();
    output[length] = 0;
  } catch (...) {
    // Whatever was built so far is replaced as a whole. The copy includes the terminating zero,
    // which length leaves out: 9 bytes are copied and length is 8.
    std::memcpy(output, kBuildFailedText, sizeof kBuildFailedText);
    length = sizeof kBuildFailedText - 1;
  }
  // The result is the engine's own buffer, so the next run overwrites it. A caller that needs two
  // messages at once must copy the first.
  return output;
}

void MMessageEngine::vStep() {
  uint8_t b = 0;
  if (!bReadByte(b)) return;
  // From 0x20 up a byte is text, and below it a control byte. Half-width kana are tested first
  // because they need conversion, and only then are lead bytes paired with a trail.
  if (b >= 0x20) {
    if (bIsHalfWidthKana(b)) {
      vHalfWidthKana(b);
    } else if (bSjisLeadByte(b)) {
      // A lead byte whose trail lies past the block is dropped with it.
      uint8_t trail = 0;
      if (bReadByte(trail)) vPutChar(b, trail);
    } else {
      vPutChar(b, -1);
    }
    return;
  }
  // A control byte of any kind ends katakana mode, and this must happen before the switch so that
  // vEscape can turn it on again. The half-width mode is left alone and lasts until an escape
  // changes it.
  katakanaSwitch = 0;
  switch (b) {
    case kCommand: vCommand(); break;
    case kOperand: {
      // iMessageTerm expects to read the operand's introducing byte itself, so it is put back.
      --readPosition;
      char text[kExpressionTextCapacity] = {};
      const int32_t value = iMessageExpression(text, 0);
      // An expression cut off by the block's end shows nothing.
      if (endSwitch != 0) break;
      // Text wins over the number: once a term of the expression has written text, the computed
      // value is not shown.
      if (text[0] != 0) {
        vPutText(text);
      } else {
        char digits[16];
        iFormatText(digits, sizeof digits, "%lu", value);
        vPutText(digits);
      }
      break;
    }
    case kReturn:
      // Three of these bytes in a row make a return; one or two alone are skipped. A separator
      // whose first byte is also 0x05 thus returns when the script runs into it, while after
      // another first byte its two 0x05 have no effect.
      if (iPeekByte(0) == kReturn && iPeekByte(1) == kReturn) {
        readPosition += 2;
        vReturn();
      }
      break;
    case 0x08:
    case 0x09:
    case 0x0A: vPutChar(b, -1); break;
    case kEscape: vEscape(); break;
    default: break;  // every other control byte is skipped
  }
}

void MMessageEngine::vHalfWidthKana(uint8_t b) {
  // In half-width mode the byte goes out unconverted, and a voicing mark after it follows as a
  // character of its own on the next step.
  if (halfWidthSwitch != 0) {
    vPutChar(b, -1);
    return;
  }
  // The trail is worked out in its katakana form first, since the voicing steps work on that form;
  // iHiraganaTrail converts it at the end if hiragana is wanted. A voicing mark that follows is
  // merged into this character, so it has to be consumed here or it would be shown a second time.
  uint8_t t = iHalfKanaTrail(b);
  const int32_t mark = iPeekByte(0);
  if (mark == kVoicedMark) {
    t = iVoicedKanaTrail(t);
    ++readPosition;
  } else if (mark == kSemiVoicedMark) {
    t = iSemiVoicedKanaTrail(t);
    ++readPosition;
  }
  if (katakanaSwitch != 0) {
    vPutChar(kKatakanaLead, t);
  } else {
    vPutChar(kHiraganaLead, iHiraganaTrail(t));
  }
}

void MMessageEngine::vEscape() {
  const uint8_t e = iNextMessageByte();
  switch (e) {
    case kEscapeColour:
    // These escapes stay in the output for whoever draws the text. Passing both bytes as one
    // character keeps the limit from cutting them apart.
    case kEscapeW: vPutChar(kEscape, e); break;
    case kEscapeHiragana:
      katakanaSwitch = 0;
      halfWidthSwitch = 0;
      break;
    case kEscapeKatakana:
      katakanaSwitch = 1;
      halfWidthSwitch = 0;
      break;
    case kEscapeHalfWidth:
      katakanaSwitch = 1;
      halfWidthSwitch = 1;
      break;
    default: break;
  }
}

void MMessageEngine::vCommand() {
  const uint8_t c = iNextMessageByte();
  switch (c) {
    case kCall: vCall(); break;
    case kGoto: {
      // The message number is stored low byte first: 0x34 0x12 selects 0x1234.
      const uint8_t lo = iNextMessageByte();
      const uint8_t hi = iNextMessageByte();
      // A number cut off by the block's end would contain made-up zero bytes, so it must not be
      // selected.
      if (endSwitch != 0) break;
      // Gotos are the one way a script can go round without end and without
      // output; corrupt data that does so is stopped.
      if (++gotos > kMaxGotos) {
        // The count covers the whole run, calls included, and only sRun resets it: 256 gotos are
        // carried out and the 257th ends the message.
        endSwitch = 1;
        break;
      }
      iSelect(static_cast<uint16_t>(hi << 8 | lo));
      break;
    }
    case kIf:
      // When the condition holds, the script simply runs on behind it. Otherwise it resumes after
      // the next separator.
      if (!bMessageCondition()) vSkipPastSeparator();
      break;
    case kSelect: {
      // The value is the number of alternatives to pass over: 0 or less runs the first one, 2
      // skips two separators and runs the third. A value larger than the number of separators runs
      // into the block's end, which stops the loop.
      const int32_t v = iMessageExpression(nullptr, 0);
      for (int32_t i = 0; i < v && endSwitch == 0; ++i) vSkipPastSeparator();
      break;
    }
    default: break;
  }
}

// A call takes two entries of the return stack: the position after its operands and
// the block in the paged area. Without room for both the message ends, so that a
// return never takes a position for a block number.
void MMessageEngine::vCall() {
  const uint8_t lo = iNextMessageByte();
  const uint8_t hi = iNextMessageByte();
  if (endSwitch != 0) return;
  if (depth + 2 > kReturnStackEntries) {
    endSwitch = 1;
    return;
  }
  // The position is pushed first and the block second, because vReturn pops the block first and
  // tests it for the end mark. Both must be saved before iSelect moves to the called message.
  stack[depth++] = static_cast<uint16_t>(readPosition);
  stack[depth++] = currentBlock;
  iSelect(static_cast<uint16_t>(hi << 8 | lo));
}

void MMessageEngine::vReturn() {
  const uint16_t block = depth > 0 ? stack[--depth] : 0;
  if (block == kEndMark) {
    endSwitch = 1;
    return;
  }
  // The caller's block goes back into the paged area; block 0 never left its place.
  if (block != 0 && (block != currentBlock || upper.size == 0)) vReload(block);
  // This may change only after the reload test above, which compares the caller's block with the
  // one being left.
  currentBlock = block;
  readPosition = depth > 0 ? stack[--depth] : 0;
}

// A separator is any non-zero byte followed by 0x05 0x05; all three are consumed.
bool MMessageEngine::bMessageSeparator() {
  uint8_t b = 0;
  // The byte read here stays consumed when it opens no separator, so a search advances byte by
  // byte. A zero byte cannot open one even if two 0x05 follow.
  if (!bReadByte(b) || b == 0) return false;
  if (iPeekByte(0) == kReturn && iPeekByte(1) == kReturn) {
    readPosition += 2;
    return true;
  }
  return false;
}

// The search looks at raw bytes and does not interpret commands or operands on the way. It ends
// because each try consumes at least one byte, until a separator is found or the block's end sets
// endSwitch.
void MMessageEngine::vSkipPastSeparator() {
  while (endSwitch == 0 && !bMessageSeparator()) {
  }
}

// --- Expressions ---------------------------------------------------------------------

int32_t MMessageEngine::iMessageExpression(char* text, int32_t nesting) {
  // Operators apply strictly from left to right without precedence: 2 + 3 * 4 gives 20. The terms
  // share one text buffer, so a later text term replaces the text of an earlier one.
  int32_t value = iMessageTerm(text, nesting);
  while (endSwitch == 0 && iPeekByte(0) == kOperator) {
    ++readPosition;
    const uint8_t op = iNextMessageByte();
    const int32_t operand = iMessageTerm(text, nesting);
    value = iApply(value, op, operand);
  }
  return value;
}

bool MMessageEngine::bMessageComparison() {
  const int32_t left = iMessageExpression(nullptr, 0);
  // Without a comparison the value itself is the answer, non-zero being true. That lets a
  // condition consist of a single yes-or-no operand such as a kinship test.
  if (endSwitch != 0 || iPeekByte(0) != kComparison) return left != 0;
  ++readPosition;
  const uint8_t op = iNextMessageByte();
  const int32_t right = iMessageExpression(nullptr, 0);
  return bCompare(left, op, right);
}

bool MMessageEngine::bMessageCondition() {
  // '&' and '|' have equal rank and apply from left to right: true | false & false is (true |
  // false) & false, which is false. The right side has to be read in any case, or the position
  // would stay in the middle of the condition.
  bool result = bMessageComparison();
  while (endSwitch == 0 && iPeekByte(0) == kConjunction) {
    ++readPosition;
    const uint8_t op = iNextMessageByte();
    // Both sides are evaluated whatever the left one gave.
    const bool right = bMessageComparison();
    if (op == '&') result = result && right;
    if (op == '|') result = result || right;
  }
  return result;
}

// A literal is either bare digits or '%' followed by digits, so "12" and "%12" are both 12. The
// '%' is not stored, and the buffer has room for the first digit, kLiteralMoreDigits more and the
// terminator.
int32_t MMessageEngine::iLiteral(uint8_t first) {
  char digits[1 + kLiteralMoreDigits + 1] = {};
  int32_t n = 0;
  if (first != '%') digits[n++] = static_cast<char>(first);
  for (int32_t i = 0; i < kLiteralMoreDigits; ++i) {
    const int32_t b = iPeekByte(0);
    if (b < 0 || !bIsDigit(static_cast<uint8_t>(b))) break;
    digits[n++] = static_cast<char>(b);
    ++readPosition;
  }
  digits[n] = 0;
  return iTextToInt(digits);
}

MCommander* MMessageEngine::pCommanderSlot(int32_t slot) const {
  // Scripts count commanders from 1, and callers pass the byte less 1, so a slot byte of 0 arrives
  // here as -1 and names no record.
  return slot >= 0 && slot < kCommanderSlots ? commanderSlots[static_cast<size_t>(slot)] : nullptr;
}

int32_t MMessageEngine::iMessageTerm(char* text, int32_t nesting) {
  uint8_t b = 0;
  if (!bReadByte(b)) return 0;
  if (b == '%' || bIsDigit(b)) return iLiteral(b);
  // Any other byte counts as a term of value 0 and remains consumed.
  if (b != kOperand) return 0;
  const uint8_t s = iNextMessageByte();
  MMessageRecords* r = pMessageRecords();
  if (s >= kFirstCommanderOperand && s < kFirstCastleOperand) {
    return iRecordArgument(EKind::Commander, s - kFirstCommanderOperand, text);
  }
  if (s >= kFirstCastleOperand && s < kFirstHouseOperand) {
    return iRecordArgument(EKind::Castle, s - kFirstCastleOperand, text);
  }
  if (s >= kFirstHouseOperand && s < kFirstTextOperand) {
    return iRecordArgument(EKind::House, s - kFirstHouseOperand, text);
  }
  if (s >= kFirstTextOperand && s < kFirstNumberOperand) {
    // The range test above is the only bound on this index, so the operand constants and
    // kTextSlots must change together. The same holds for the number slots below.
    const std::string& t = textSlots[s - kFirstTextOperand];
    vSetText(text, t.c_str(), t.size());
    return 0;
  }
  if (s >= kFirstNumberOperand && s < kChanceOperand) {
    // A 16-bit number has at most five digits, so with its terminator it takes 6 of the 8 bytes.
    char digits[8];
    iFormatText(digits, sizeof digits, "%u", numberSlots[s - kFirstNumberOperand]);
    vSetText(text, digits, std::strlen(digits));
    return 0;
  }
  switch (s) {
    case kChanceOperand:
    case kRandomOperand: {
      // Only chance and random recurse. The outermost one runs at nesting 0 and sixteen may lie
      // inside one another; the seventeenth ends the message.
      if (nesting >= kMaxNesting) {
        endSwitch = 1;
        return 0;
      }
      // The argument is a full expression and takes in the operators that follow: chance 50 + 10
      // is a chance of 60, not the result of chance 50 plus 10. The null text keeps names inside
      // the argument from being shown.
      const int32_t v = iMessageExpression(nullptr, nesting + 1);
      if (s == kChanceOperand) return bChance(static_cast<uint32_t>(v)) ? 1 : 0;
      return iRandomBelow(v);
    }
    case kAffinityOperand:
    case kParentOrChildOperand:
    case kSiblingOperand:
    case kRelatedOperand:
    case kSpouseOperand: {
      // All four operand bytes are read before the test for records, so the script stays in step
      // even when there are none.
      iNextMessageByte();  // the 0x02 before each slot number is not examined
      const uint8_t a = iNextMessageByte();
      iNextMessageByte();
      const uint8_t c = iNextMessageByte();
      if (r == nullptr) return 0;
      MCommander* first = pCommanderSlot(a - 1);
      MCommander* second = pCommanderSlot(c - 1);
      switch (s) {
        case kAffinityOperand: return r->iAffinityDistance(first, second);
        case kParentOrChildOperand: return r->bIsParentOrChildOf(first, second) ? 1 : 0;
        case kSiblingOperand: return r->bIsSiblingOf(first, second) ? 1 : 0;
        case kRelatedOperand: return r->bIsRelatedTo(first, second) ? 1 : 0;
        default: return r->bIsSpouseOf(first, second) ? 1 : 0;
      }
    }
    case kYearOperand: return r != nullptr ? r->iYear() : 0;
    case kSeasonOperand: return r != nullptr ? r->iSeason() : 0;
    case kKinOfDaimyoOperand: {
      iNextMessageByte();
      const uint8_t a = iNextMessageByte();
      return r != nullptr && r->bIsKinOfDaimyo(pCommanderSlot(a - 1)) ? 1 : 0;
    }
    case kMonthOperand: return r != nullptr ? r->iMonth() : 0;
    default: return 0;  // kZeroOperand and every unknown kind
  }
}

// --- Record operands -----------------------------------------------------------------

// Follows the property bytes of a record operand: a chained property puts the
// related record into slot 5 of its kind and reads the next byte against it. The
// chain is walked in a loop, so a long one costs no stack.
int32_t MMessageEngine::iRecordArgument(EKind kind, int32_t slot, char* text) {
  // Example: a commander operand followed by kPersonHouse, kHouseHead and kPersonFullName puts the
  // house into the scratch house slot, its head into the scratch commander slot, and then writes
  // the head's name. Each turn reads one byte, so even an endless-looking chain stops at the
  // block's end.
  for (;;) {
    const uint8_t p = iNextMessageByte();
    MArgumentStep step;
    switch (kind) {
      case EKind::Commander: step = iCommanderArgument(slot, p, text); break;
      case EKind::Castle: step = iCastleArgument(slot, p, text); break;
      case EKind::House: step = iHouseArgument(slot, p, text); break;
    }
    if (!step.chained || endSwitch != 0) return step.value;
    kind = step.next;
    slot = kScratchSlot;
  }
}

MMessageEngine::MArgumentStep MMessageEngine::iCommanderArgument(int32_t slot, uint8_t p,
                                                                 char* text) {
  MMessageRecords* r = pMessageRecords();
  MCommander* c = pCommanderSlot(slot);
  MArgumentStep step;
  auto name = [&](std::string (MMessageRecords::*read)(MCommander*)) {
    if (r == nullptr) return vSetText(text, "", 0);
    const std::string s = (r->*read)(c);
    vSetText(text, s.c_str(), s.size());
  };
  // The codes between one name constant and the next all give the same text; for the given name it
  // is the constant and the two codes after it.
  if (p >= kPersonFullName && p < kPersonFamilyName) {
    name(&MMessageRecords::sFullName);
  } else if (p >= kPersonFamilyName && p < kPersonGivenName) {
    name(&MMessageRecords::sFamilyName);
  } else if (p >= kPersonGivenName && p < kPersonGivenName + 3) {
    name(&MMessageRecords::sGivenName);
  } else if (p == kPersonHouse) {
    // The chain goes on even without records, with a null house, because the next property byte
    // belongs to this operand and must still be consumed. The slot keeps its new record
    // afterwards, so a later operand naming that slot reads it.
    houseSlots[kScratchSlot] = r != nullptr ? r->pHouseOf(c) : nullptr;
    step.chained = true;
    step.next = EKind::House;
  } else if (p == kPersonCastle) {
    castleSlots[kScratchSlot] = r != nullptr ? r->pCastleOf(c) : nullptr;
    step.chained = true;
    step.next = EKind::Castle;
  } else if (r == nullptr) {
    // The branches above cope with missing records themselves; those below call through r, so they
    // must stay behind this test.
    step.value = 0;
  } else if (p == kPersonStatus) {
    step.value = r->iStatus(c);
  } else if (p == kPersonFemale) {
    step.value = r->bIsFemale(c) ? 1 : 0;
  } else if (p == kPersonMale) {
    step.value = r->bIsMale(c) ? 1 : 0;
  } else if (p == kPersonHouseNumber) {
    step.value = r->iHouseNumber(r->pHouseOf(c));
  } else {
    // Property bytes count from 1, while the accessor is given an index from 0.
    step.value = r->iPropertyValue(c, p - 1);
  }
  return step;
}

MMessageEngine::MArgumentStep MMessageEngine::iCastleArgument(int32_t slot, uint8_t p, char* text) {
  MMessageRecords* r = pMessageRecords();
  MCastle* castle =
      slot >= 0 && slot < kCastleSlots ? castleSlots[static_cast<size_t>(slot)] : nullptr;
  MArgumentStep step;
  if (r == nullptr) {
    if (p >= kCastleName && p <= kCastleLordName) vSetText(text, "", 0);
    return step;
  }
  std::string s;
  switch (p) {
    case kCastleName: s = r->sDisplayName(castle); break;
    case kCastleOwnerName: s = r->sHouseName(r->pOwnerOf(castle)); break;
    case kCastleLordName: s = r->sFullName(r->pLordOf(castle)); break;
    // Returning here leaves the text untouched, so that the number is what gets shown. The name
    // cases go on to vSetText.
    default: step.value = r->iColumnSortKey(castle, p - 1); return step;
  }
  vSetText(text, s.c_str(), s.size());
  return step;
}

MMessageEngine::MArgumentStep MMessageEngine::iHouseArgument(int32_t slot, uint8_t p, char* text) {
  MMessageRecords* r = pMessageRecords();
  MHouse* house = slot >= 0 && slot < kHouseSlots ? houseSlots[static_cast<size_t>(slot)] : nullptr;
  MArgumentStep step;
  // Handled before the test for records so that the chained property byte is read in either case,
  // as in iCommanderArgument.
  if (p == kHouseHead) {
    commanderSlots[kScratchSlot] = r != nullptr ? r->pHeadOf(house) : nullptr;
    step.chained = true;
    step.next = EKind::Commander;
    return step;
  }
  if (r == nullptr) {
    if (p == kHouseName || p == kHouseHeadName || p == kHouseCapitalName) vSetText(text, "", 0);
    return step;
  }
  std::string s;
  switch (p) {
    case kHouseName: s = r->sHouseName(house); break;
    case kHouseHeadName: s = r->sFullName(r->pHeadOf(house)); break;
    case kHouseCapitalName: s = r->sDisplayName(r->pCapitalOf(house)); break;
    default: step.value = r->iColumnSortKey(house, p - 1); return step;
  }
  vSetText(text, s.c_str(), s.size());
  return step;
}

// --- The interface -------------------------------------------------------------------

const char* sMessageText(uint16_t n, const MMessageCommander* commanders,
                         const MMessageCastle* castles, const MMessageHouse* houses,
                         const char* const* texts, const uint16_t* numbers) {
  // All the helpers below end up in this one engine and share its output buffer and slots.
  return gMessageEngine.sRun(n, commanders, castles, houses, texts, numbers);
}

namespace {

// sRun copies a full set of slots from a non-null array, so the helpers fill one of these even for
// a single argument. Slots they do not name hold default entries.
struct MCommanderArgs {
  MMessageCommander slot[kCommanderSlots];
};
struct MCastleArgs {
  MMessageCastle slot[kCastleSlots];
};
struct MTextArgs {
  // If kTextSlots grew, the further entries would be null, which sRun turns into the empty text as
  // well.
  const char* slot[kTextSlots] = {"", "", "", "", ""};
};
struct MNumberArgs {
  uint16_t slot[kNumberSlots] = {};
};

}  // namespace

// The commander slots are all replaced, the unnamed ones by default entries. The kinds passed as
// null keep what an earlier message put there.
const char* sMessageOfCommander(uint16_t n, MMessageCommander commander) {
  MCommanderArgs c;
  c.slot[0] = commander;
  return sMessageText(n, c.slot, nullptr, nullptr, nullptr, nullptr);
}

// Either text may be null and then counts as empty.
const char* sMessageOfTwoCommanders(uint16_t n, MMessageCommander first, MMessageCommander second,
                                    const char* text1, const char* text2) {
  MCommanderArgs c;
  c.slot[0] = first;
  c.slot[1] = second;
  MTextArgs t;
  t.slot[0] = text1;
  t.slot[1] = text2;
  return sMessageText(n, c.slot, nullptr, nullptr, t.slot, nullptr);
}

const char* sMessageOfTwoCommandersNumbers(uint16_t n, MMessageCommander first,
                                           MMessageCommander second, uint16_t number1,
                                           uint16_t number2) {
  MCommanderArgs c;
  c.slot[0] = first;
  c.slot[1] = second;
  MNumberArgs v;
  v.slot[0] = number1;
  v.slot[1] = number2;
  return sMessageText(n, c.slot, nullptr, nullptr, nullptr, v.slot);
}

const char* sMessageOfCommanderCastle(uint16_t n, MMessageCommander commander,
                                      MMessageCastle castle) {
  MCommanderArgs c;
  c.slot[0] = commander;
  MCastleArgs k;
  k.slot[0] = castle;
  return sMessageText(n, c.slot, k.slot, nullptr, nullptr, nullptr);
}

const char* sMessageOfTwoCommandersCastles(uint16_t n, MMessageCommander first,
                                           MMessageCommander second, MMessageCastle castle1,
                                           MMessageCastle castle2) {
  MCommanderArgs c;
  c.slot[0] = first;
  c.slot[1] = second;
  MCastleArgs k;
  k.slot[0] = castle1;
  k.slot[1] = castle2;
  return sMessageText(n, c.slot, k.slot, nullptr, nullptr, nullptr);
}

// Arguments fill the slots of their kind in order, so first and castle1 are slot 1 to the script,
// second and castle2 slot 2, and the number is number slot 1.
const char* sMessageOfTwoCommandersCastlesNumber(uint16_t n, MMessageCommander first,
                                                 MMessageCommander second, MMessageCastle castle1,
                                                 MMessageCastle castle2, uint16_t number) {
  MCommanderArgs c;
  c.slot[0] = first;
  c.slot[1] = second;
  MCastleArgs k;
  k.slot[0] = castle1;
  k.slot[1] = castle2;
  MNumberArgs v;
  v.slot[0] = number;
  return sMessageText(n, c.slot, k.slot, nullptr, nullptr, v.slot);
}

const char* sMessageOfCommanderText(uint16_t n, MMessageCommander commander, const char* text) {
  MCommanderArgs c;
  c.slot[0] = commander;
  MTextArgs t;
  t.slot[0] = text;
  return sMessageText(n, c.slot, nullptr, nullptr, t.slot, nullptr);
}

const char* sMessageOfCommanderTexts(uint16_t n, MMessageCommander commander, const char* text1,
                                     const char* text2) {
  MCommanderArgs c;
  c.slot[0] = commander;
  MTextArgs t;
  t.slot[0] = text1;
  t.slot[1] = text2;
  return sMessageText(n, c.slot, nullptr, nullptr, t.slot, nullptr);
}

const char* sMessageOfText(uint16_t n, const char* text) {
  MTextArgs t;
  t.slot[0] = text;
  return sMessageText(n, nullptr, nullptr, nullptr, t.slot, nullptr);
}

// The array must have kTextSlots entries, though single entries may be null.
const char* sMessageOfTexts(uint16_t n, const char* const* texts) {
  return sMessageText(n, nullptr, nullptr, nullptr, texts, nullptr);
}

const char* sMessageOfNumber(uint16_t n, uint16_t number) {
  MNumberArgs v;
  v.slot[0] = number;
  return sMessageText(n, nullptr, nullptr, nullptr, nullptr, v.slot);
}

// Each array is either null or holds a full set of slots for its kind; a shorter one would be read
// past its end.
const char* sMessageOfCommandersHouses(uint16_t n, const MMessageCommander* commanders,
                                       const MMessageHouse* houses) {
  return sMessageText(n, commanders, nullptr, houses, nullptr, nullptr);
}
