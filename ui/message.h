// The game's texts: numbered messages of the message data "A:MESSAGE.KDX", each a
// small byte-coded script that the engine runs into a finished Shift-JIS text.
//
// The data file is a compressed pack whose entry k is message block k, holding the
// messages k * 1000 .. k * 1000 + 999: a u16 count c, c u16 offsets from the block's
// start, then the scripts. Block 0 stays resident at the start of a 65535-byte work
// area; one other block at a time is unpacked behind it at offset 7823.
//
// A script copies its text bytes and acts on control bytes: 0x01 commands (call,
// goto, if, select), 0x02 expressions over the argument slots, record properties,
// the calendar and random draws, 0x05 0x05 0x05 return, 0x1B escapes (colour codes
// and the kana switches), and half-width katakana that become full-width hiragana
// or katakana. Callers fill up to 10 person, 6 castle, 6 house, 5 text and 5
// number slots; the wrappers below cover the usual combinations.
//
// The engine trusts nothing in the file: a block that does not fit its area or
// whose index runs past its end is absent, every read stays inside the block the
// message came from, and a message that runs off its block, calls deeper than its
// return stack holds, nests expressions too deeply or goes round through gotos
// simply ends.
#pragma once

#include <cstdint>
#include <span>

#include "ui/message_records.h"

namespace messageformat {
constexpr uint16_t kMessagesPerBlock = 1000;
constexpr uint32_t kWorkAreaSize = 65535;
// Block 0 fills the area below this offset; the paged block lies from it on.
constexpr uint32_t kUpperBlockOffset = 7823;
constexpr uint32_t kResidentCapacity = kUpperBlockOffset;
constexpr uint32_t kUpperCapacity = kWorkAreaSize - kUpperBlockOffset;

constexpr int32_t kCommanderSlots = 10;
constexpr int32_t kCastleSlots = 6;
constexpr int32_t kHouseSlots = 6;
constexpr int32_t kTextSlots = 5;
constexpr int32_t kNumberSlots = 5;
// Chained properties put the related record here, in its kind's slots.
constexpr int32_t kScratchSlot = 5;

// Output stops once it holds this many bytes; the second byte of a character
// already begun still follows, so a text has at most 255 bytes and its zero.
constexpr int32_t kOutputLimit = 254;
constexpr int32_t kOutputCapacity = 256;
constexpr int32_t kReturnStackEntries = 128;
constexpr uint16_t kEndMark = 0xFFFF;
// Text of one expression (names, text slots, numbers) is built in a buffer of this
// size, its zero included.
constexpr int32_t kExpressionTextCapacity = 120;

// Script bytes.
constexpr uint8_t kCommand = 0x01;
constexpr uint8_t kOperand = 0x02;
constexpr uint8_t kOperator = 0x03;
constexpr uint8_t kComparison = 0x04;
constexpr uint8_t kReturn = 0x05;
constexpr uint8_t kConjunction = 0x06;
constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kCall = 'C';
constexpr uint8_t kIf = 'I';
constexpr uint8_t kGoto = 'J';
constexpr uint8_t kSelect = 'S';
constexpr uint8_t kEscapeColour = 'C';
constexpr uint8_t kEscapeW = 'W';
constexpr uint8_t kEscapeHiragana = 'H';
constexpr uint8_t kEscapeKatakana = 'K';
constexpr uint8_t kEscapeHalfWidth = 'k';

// Operand kinds: the byte after 0x02.
constexpr uint8_t kFirstCommanderOperand = 1;  // 1..10: person slot s - 1
constexpr uint8_t kFirstCastleOperand = 11;    // 11..15: castle slot s - 11
constexpr uint8_t kFirstHouseOperand = 16;     // 16..20: house slot s - 16
constexpr uint8_t kFirstTextOperand = 21;      // 21..25: text slot s - 21
constexpr uint8_t kFirstNumberOperand = 26;    // 26..30: number slot s - 26
constexpr uint8_t kChanceOperand = 31;
constexpr uint8_t kRandomOperand = 32;
constexpr uint8_t kAffinityOperand = 33;
constexpr uint8_t kParentOrChildOperand = 34;
constexpr uint8_t kSiblingOperand = 35;
constexpr uint8_t kRelatedOperand = 36;
constexpr uint8_t kSpouseOperand = 37;
constexpr uint8_t kYearOperand = 38;
constexpr uint8_t kSeasonOperand = 39;
constexpr uint8_t kKinOfDaimyoOperand = 40;
constexpr uint8_t kZeroOperand = 41;
constexpr uint8_t kMonthOperand = 42;

// Person property bytes (any other p reads numbered property p - 1).
constexpr uint8_t kPersonFullName = 1;    // also 2 and 3
constexpr uint8_t kPersonFamilyName = 4;  // also 5 and 6
constexpr uint8_t kPersonGivenName = 7;   // also 8 and 9
constexpr uint8_t kPersonHouse = 11;      // chains to a house property
constexpr uint8_t kPersonCastle = 12;     // chains to a castle property
constexpr uint8_t kPersonStatus = 14;
constexpr uint8_t kPersonFemale = 41;
constexpr uint8_t kPersonMale = 42;
constexpr uint8_t kPersonHouseNumber = 43;
// Castle property bytes (any other p reads numbered property p - 1).
constexpr uint8_t kCastleName = 1;
constexpr uint8_t kCastleOwnerName = 2;
constexpr uint8_t kCastleLordName = 3;
// House property bytes (any other p reads numbered property p - 1).
constexpr uint8_t kHouseName = 1;
constexpr uint8_t kHouseHead = 2;  // chains to a person property
constexpr uint8_t kHouseHeadName = 3;
constexpr uint8_t kHouseCapitalName = 5;

// Digits a literal takes after its first byte.
constexpr int32_t kLiteralMoreDigits = 10;
}  // namespace messageformat

inline constexpr const char* kMessageFile = "A:MESSAGE.KDX";

// Runs message n and returns its text in the engine's output buffer, which the next
// call overwrites. Each array given (10 persons, 6 castles, 6 houses, 5 texts, 5
// numbers) is copied whole into the slots; a null array leaves its slots as the
// previous call left them. A message that does not exist gives the empty text.
const char* sMessageText(uint16_t n, const MMessageCommander* commanders,
                         const MMessageCastle* castles, const MMessageHouse* houses,
                         const char* const* texts, const uint16_t* numbers);

// Wrappers: the values given fill the first slots of their kind, the rest of that
// kind is none, empty or 0, and kinds not named keep their slots.
const char* sMessageOfCommander(uint16_t n, MMessageCommander commander);
const char* sMessageOfTwoCommanders(uint16_t n, MMessageCommander first, MMessageCommander second,
                                    const char* text1, const char* text2);
const char* sMessageOfTwoCommandersNumbers(uint16_t n, MMessageCommander first,
                                           MMessageCommander second, uint16_t number1,
                                           uint16_t number2);
const char* sMessageOfCommanderCastle(uint16_t n, MMessageCommander commander,
                                      MMessageCastle castle);
const char* sMessageOfTwoCommandersCastles(uint16_t n, MMessageCommander first,
                                           MMessageCommander second, MMessageCastle castle1,
                                           MMessageCastle castle2);
const char* sMessageOfTwoCommandersCastlesNumber(uint16_t n, MMessageCommander first,
                                                 MMessageCommander second, MMessageCastle castle1,
                                                 MMessageCastle castle2, uint16_t number);
const char* sMessageOfCommanderText(uint16_t n, MMessageCommander commander, const char* text);
const char* sMessageOfCommanderTexts(uint16_t n, MMessageCommander commander, const char* text1,
                                     const char* text2);
const char* sMessageOfText(uint16_t n, const char* text);
const char* sMessageOfTexts(uint16_t n, const char* const* texts);  // 5 texts
const char* sMessageOfNumber(uint16_t n, uint16_t number);
const char* sMessageOfCommandersHouses(uint16_t n, const MMessageCommander* commanders,
                                       const MMessageHouse* houses);  // 10 and 6

// Stores the loading switch; when it is clear, (re)opens the message data and
// unpacks block 0 to the start of the work area. The paged area is then empty and
// the current block 0.
void vLoadResidentMessages(int32_t loadingSwitch);
// What start-up finds of the message data: every block of it is read through once,
// so that a file cut short or otherwise damaged is found before the game relies on
// it, not as empty boxes later.
enum EMessageDataState { MESSAGE_DATA_OK, MESSAGE_DATA_MISSING, MESSAGE_DATA_BROKEN };
EMessageDataState iCheckMessageData();
// Points the read position at message n, loading its block when it is not the one
// in the paged area. Returns the block's count of messages; sets the end switch
// when n is not in its block (or the block is absent).
int32_t iSelectMessage(uint16_t n);
// Unpacks block k into its place (block 0 at the start, any other behind it) unless
// the loading switch is set. A block that cannot be read is absent afterwards.
void vReloadMessageBlock(uint16_t k);

// Lets the engine work in a block of the caller's (the world's message work block)
// instead of its own. The block must hold kWorkAreaSize bytes and outlive its use;
// null goes back to the engine's own area. Both areas start out empty: load the
// resident block after a change. False (and no change) for a block too small.
bool bUseMessageWorkArea(uint8_t* area, uint32_t size);

// How many times a block was read from the message data since start.
uint32_t iMessageBlockLoads();
// The number of the block the paged area is taken to hold.
uint16_t iCurrentMessageBlock();

// Places the bytes of block k as if they had been unpacked from the data (block 0
// at the start, any other in the paged area, which it then is the current block
// of). Goes through the checks a loaded block goes through: false, and the block
// absent, when it does not fit or its index runs past its end. For tests and the
// fuzzer.
bool bPlaceMessageBlock(uint16_t k, std::span<const uint8_t> bytes);

// Puts the engine back to its state at program start: no data, empty slots, its
// own work area, the loading switch clear.
void vResetMessagesForTest();
