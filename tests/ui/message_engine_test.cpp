// The message engine: operands and operators, comparisons and conditions, choices,
// calls across blocks with the block reloads they cost, the argument slots and
// their wrappers, and every way corrupt message data is kept inside its block.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/message_fixture.h"
#include "ui/game_services.h"

namespace zmtest {
namespace {

using namespace messageformat;

// Also makes a zero byte, which a plain string literal would end at.
std::string b(int v) { return std::string(1, static_cast<char>(v)); }
// An operand of kind s (0x02 s), and a person, castle or house operand with a property.
std::string operand(int s) { return "\x02" + b(s); }
// Slots count from 0 here; adding the first operand of the kind gives the stored byte, so
// person(0, 1) is 02 01 01.
std::string person(int slot, int p) { return operand(kFirstCommanderOperand + slot) + b(p); }
std::string castle(int slot, int p) { return operand(kFirstCastleOperand + slot) + b(p); }
std::string house(int slot, int p) { return operand(kFirstHouseOperand + slot) + b(p); }
std::string op(char o) { return "\x03" + b(o); }
// The number goes low byte first: 3004 is 0x0BBC and gives BC 0B. The literal is split because C
// is a hex digit and would join the escape before it.
std::string call(int n) {
  return "\x01"
         "C" +
         b(n & 0xFF) + b(n >> 8);
}
std::string jump(int n) {
  return "\x01"
         "J" +
         b(n & 0xFF) + b(n >> 8);
}
const std::string kIfCmd =
    "\x01"
    "I";
const std::string kSelectCmd =
    "\x01"
    "S";
// A plain digit in a script is text, so a literal number is reached through an operand: kZero +
// op('+') + "7" is 0 + 7.
const std::string kZero = operand(kZeroOperand);  // an expression start worth 0

// expected is the shown text for the operand tests, but the word true or false for the condition
// tests.
struct ScriptCase {
  const char* name;
  std::string script;
  std::string expected;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

// --- Operands and operators ----------------------------------------------------------

class MessageOperandTest : public MessageTest, public ::testing::WithParamInterface<ScriptCase> {
 protected:
  // Links may be set before the linked records are filled, since the records are members and
  // assigning to one keeps its address. Property bytes are one higher than the index here:
  // properties[15] is read as person property 16.
  void SetUp() override {
    MessageTest::SetUp();
    oda = {"織田", "信長"};
    oda.house = &odaHouse;
    oda.castle = &kiyosu;
    oda.properties[15] = 26;  // age
    hideyoshi = {"木下", "藤吉郎"};
    hideyoshi.house = &odaHouse;
    odaHouse = {"織田家", 7};
    odaHouse.head = &oda;
    odaHouse.capital = &kiyosu;
    odaHouse.properties[10] = 12;  // castles
    kiyosu = {"清洲城"};
    kiyosu.owner = &odaHouse;
    kiyosu.lord = &hideyoshi;
    kiyosu.properties[4] = 3500;
    MMessageCommander persons[kCommanderSlots] = {asRecord(oda), asRecord(hideyoshi)};
    MMessageCastle castles[kCastleSlots] = {asRecord(kiyosu)};
    MMessageHouse houses[kHouseSlots] = {asRecord(odaHouse)};
    const char* texts[kTextSlots] = {rank.c_str(), ""};
    const uint16_t numbers[kNumberSlots] = {1582, 65535};
    // Run only for its arguments: they stay in the slots for the scripts of the cases, and the
    // text of message 999 is ignored.
    sMessageText(999, persons, castles, houses, texts, numbers);
  }

  const std::string rank = sj("足軽大将");
  FakePerson oda, hideyoshi;
  FakeHouse odaHouse;
  FakeCastle kiyosu;
};

TEST_P(MessageOperandTest, GivesItsTextOrValue) {
  EXPECT_EQ(sRunScript(GetParam().script + kRet), GetParam().expected);
}

// An operand with no operator behind it is an expression of its own, and one that yields no text
// shows its value. That is why the empty text slot and the unfilled person slot 7 both show 0.
INSTANTIATE_TEST_SUITE_P(
    Names, MessageOperandTest,
    ::testing::Values(
        ScriptCase{"FullName", person(0, 1) + person(0, 3), sj("織田信長織田信長")},
        ScriptCase{"FamilyAndGiven", person(1, 5) + "/" + person(1, 8), sj("木下/藤吉郎")},
        ScriptCase{"HouseOfPerson", person(0, kPersonHouse) + b(kHouseName), sj("織田家")},
        ScriptCase{"CastleOfPersonLord", person(0, kPersonCastle) + b(kCastleLordName),
                   sj("木下藤吉郎")},
        // The given name of the head of the house of the person in slot 0.
        ScriptCase{"ChainedTwice", "\x02\x01\x0B\x02\x07", sj("信長")},
        // The chain leaves the head in person slot 5, which slot operand 6 reads.
        ScriptCase{"ChainFillsScratchSlot", house(0, kHouseHead) + b(7) + "+" + person(5, 4),
                   sj("信長+織田")},
        ScriptCase{"CastleNames", castle(0, kCastleName) + castle(0, kCastleOwnerName),
                   sj("清洲城織田家")},
        ScriptCase{"HouseNames", house(0, kHouseHeadName) + house(0, kHouseCapitalName),
                   sj("織田信長清洲城")},
        ScriptCase{"TextSlot", operand(kFirstTextOperand), sj("足軽大将")},
        // An empty text leaves the expression without text: its value 0 shows.
        ScriptCase{"EmptyTextSlotShowsZero", operand(kFirstTextOperand + 1), "0"},
        ScriptCase{"NumberSlot",
                   operand(kFirstNumberOperand) + " " + operand(kFirstNumberOperand + 1),
                   "1582 65535"},
        ScriptCase{"NoneRecordIsEmpty", person(7, 1), "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// Operators run strictly left to right, so 0 + 7 - 1 * 3 is 6 * 3 = 18. Arithmetic wraps at 32
// bits and is shown unsigned: 0 - 1 gives 4294967295, and 12345678901 loses twice 4294967296 and
// leaves 3755744309. Year 1560, season 2 and month 7 come from the fixture's records. In the last
// case the number slot counts as text, so 1582 shows and the added 5 does not.
INSTANTIATE_TEST_SUITE_P(
    Values, MessageOperandTest,
    ::testing::Values(
        ScriptCase{"NumberedPersonProperty", person(0, 16), "26"},
        ScriptCase{"Status", person(0, kPersonStatus), "1"},
        ScriptCase{"Sex", person(0, kPersonFemale) + person(0, kPersonMale), "01"},
        ScriptCase{"HouseNumber", person(1, kPersonHouseNumber), "7"},
        ScriptCase{"NumberedCastleProperty", castle(0, 5), "3500"},
        ScriptCase{"NumberedHouseProperty", house(0, 11), "12"},
        ScriptCase{"ChainedHouseProperty", person(0, kPersonHouse) + b(11), "12"},
        ScriptCase{"YearPlusOne", operand(kYearOperand) + op('+') + "1", "1561"},
        ScriptCase{"SeasonAndMonth", operand(kSeasonOperand) + operand(kMonthOperand), "27"},
        ScriptCase{"NoPrecedence", kZero + op('+') + "7" + op('-') + "1" + op('*') + "3", "18"},
        ScriptCase{"DivideAndRemainder", kZero + op('+') + "17" + op('/') + "5" + op('%') + "2",
                   "1"},
        ScriptCase{"DivisionByZeroSkipped", kZero + op('+') + "9" + op('/') + "0" + op('%') + "0",
                   "9"},
        ScriptCase{"UnknownOperatorSkipped", kZero + op('+') + "5" + op('^') + "3", "5"},
        ScriptCase{"NegativeShownUnsigned", kZero + op('-') + "1", "4294967295"},
        // The smallest value divided by -1 (a literal that wraps) wraps as well.
        ScriptCase{"DivisionOverflowWraps",
                   kZero + op('-') + "2147483647" + op('-') + "1" + op('/') + "4294967295",
                   "2147483648"},
        ScriptCase{"OctalLiteral", kZero + op('+') + "010", "8"},
        ScriptCase{"PercentLiteral", kZero + op('+') + "%10", "10"},
        // After '%' ten digits belong to the number, the next is text; a first digit
        // takes ten more (and wraps).
        ScriptCase{"PercentLiteralTakesTenDigits", kZero + op('+') + "%12345678901", "12345678901"},
        ScriptCase{"DigitLiteralTakesEleven", kZero + op('+') + "12345678901", "3755744309"},
        ScriptCase{"OtherByteIsZero", kZero + op('+') + "x", "0"},
        ScriptCase{"UnknownOperandKind", operand(99) + "|" + operand(kZeroOperand), "0|0"},
        ScriptCase{"Relations", operand(kAffinityOperand) + "\x02\x01\x02\x02", "0"},
        ScriptCase{"KinOfDaimyo", operand(kKinOfDaimyoOperand) + "\x02\x01", "0"},
        // A text operand inside a sum still shows its text.
        ScriptCase{"TextWinsOverValue", operand(kFirstNumberOperand) + op('+') + "5", "1582"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageTest, ChanceAndRandomDrawFromThePlatformGenerator) {
  // The first draws of seed 1 are fixed; a random below 1 draws nothing.
  vResetRandomForTest();
  // Draws the expected numbers first, then rewinds the generator, so the script must make the same
  // draws in the same order.
  const int32_t first = iRandomBelow(100);
  const int32_t second = iRandomBelow(7);
  vResetRandomForTest();
  EXPECT_EQ(
      sRunScript(operand(kRandomOperand) + "100" + "," + operand(kRandomOperand) + "7" + kRet),
      std::to_string(first) + "," + std::to_string(second));
  // Rewound once more, because the check of gRandomSeed needs to see seed 1 untouched by the draw
  // below 1.
  vResetRandomForTest();
  EXPECT_EQ(sRunScript(operand(kRandomOperand) + "1" + kRet), "0");
  EXPECT_EQ(gRandomSeed, 1u);
  // Chances of 0 and 100 are certain, so the result does not depend on the seed.
  EXPECT_EQ(sRunScript(operand(kChanceOperand) + "0" + operand(kChanceOperand) + "100" + kRet),
            "01");
}

TEST_F(MessageTest, TwoPersonQuestionsReadTheirSlots) {
  FakePerson a{"甲", "一"}, c{"乙", "二"};
  // Links one way only: c has no spouse set, so the question with the persons swapped gives 0.
  a.spouse = &c;
  a.affinity = 10;
  c.affinity = 13;
  c.parent = &a;
  a.kinOfDaimyo = true;
  // Slot 1 stays empty to show that operand 3 reads the third slot; the affinity is then the
  // distance from 10 to 13.
  vSetPersons({&a, nullptr, &c});
  // 0x02 33 0x02 a 0x02 b: persons a - 1 and b - 1.
  EXPECT_EQ(sRunScript(operand(kAffinityOperand) + "\x02\x01\x02\x03" + kRet), "3");
  EXPECT_EQ(sRunScript(operand(kSpouseOperand) + "\x02\x01\x02\x03" + operand(kSpouseOperand) +
                       "\x02\x03\x02\x01" + kRet),
            "10");
  EXPECT_EQ(sRunScript(operand(kParentOrChildOperand) + "\x02\x03\x02\x01" + kRet), "1");
  EXPECT_EQ(sRunScript(operand(kKinOfDaimyoOperand) + "\x02\x01" + operand(kKinOfDaimyoOperand) +
                       "\x02\x03" + kRet),
            "10");
}

// --- Comparisons, conditions and choices ---------------------------------------------

class MessageConditionTest : public MessageTest,
                             public ::testing::WithParamInterface<ScriptCase> {};

// The angle brackets show in both outcomes. The closing one proves that reading goes on right
// behind the separator whether or not the branch was shown.
TEST_P(MessageConditionTest, ShowsItsBranchOnlyWhenTrue) {
  // The branch "Y" ends in its separator; the text after it always shows.
  const std::string script = "<" + kIfCmd + GetParam().script +
                             "Y\x05\x05"
                             ">" +
                             kRet;
  EXPECT_EQ(sRunScript(script), GetParam().expected == "true" ? "<Y>" : "<>");
}

std::string cmp(const char* left, char o, const char* right) {
  return kZero + op('+') + left + "\x04" + b(o) + kZero + op('+') + right;
}

// Conjunctions have no precedence: (true | false) & false is false, where an & taken first would
// give true. Comparing is signed, so 4294967295 counts as -1 and is less than 0. An unknown
// comparison is false, and an unknown conjunction leaves the result so far.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, MessageConditionTest,
    ::testing::Values(
        ScriptCase{"Unequal", cmp("3", '!', "4"), "true"},
        ScriptCase{"UnequalSame", cmp("3", '!', "3"), "false"},
        ScriptCase{"Less", cmp("3", '<', "4"), "true"},
        ScriptCase{"LessEqualValues", cmp("4", '<', "4"), "false"},
        ScriptCase{"Equal", cmp("4", '=', "4"), "true"},
        ScriptCase{"Greater", cmp("5", '>', "4"), "true"},
        ScriptCase{"GreaterNot", cmp("4", '>', "4"), "false"},
        ScriptCase{"LessOrEqual", cmp("4", '{', "4"), "true"},
        ScriptCase{"LessOrEqualNot", cmp("5", '{', "4"), "false"},
        ScriptCase{"GreaterOrEqual", cmp("4", '}', "4"), "true"},
        ScriptCase{"GreaterOrEqualNot", cmp("3", '}', "4"), "false"},
        ScriptCase{"SignedCompare", cmp("4294967295", '<', "0"), "true"},
        ScriptCase{"UnknownComparisonIsFalse", cmp("4", '?', "4"), "false"},
        ScriptCase{"BareNonZero", kZero + op('+') + "2", "true"},
        ScriptCase{"BareZero", kZero, "false"},
        ScriptCase{"YearTest",
                   operand(kYearOperand) + "\x04"
                                           "}1560",
                   "true"},
        ScriptCase{"And", cmp("1", '=', "1") + "\x06&" + cmp("1", '=', "2"), "false"},
        ScriptCase{"Or", cmp("1", '=', "2") + "\x06|" + cmp("1", '=', "1"), "true"},
        ScriptCase{"LeftToRight",
                   cmp("1", '=', "1") + "\x06|" + cmp("1", '=', "2") + "\x06&" + cmp("1", '=', "2"),
                   "false"},
        ScriptCase{"UnknownConjunctionKeepsResult", cmp("1", '=', "1") + "\x06^" + kZero, "true"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageTest, BothSidesOfAConditionAreEvaluated) {
  // The right side draws a random number even though the left already decides.
  vResetRandomForTest();
  sRunScript(kIfCmd + kZero + "\x06&" + operand(kRandomOperand) + "50" + "Y\x05\x05" + kRet);
  EXPECT_NE(gRandomSeed, 1u);
}

// A false branch is left at a non-zero byte followed by 05 05. In the last script the zero before
// the first 05 05 disqualifies it, so b is skipped with the branch and text resumes at c.
TEST_F(MessageTest, FalseBranchSkipsThroughItsLastCharacter) {
  // The separator's first byte belongs to the branch: here the trail byte of い.
  EXPECT_EQ(sRunScript(kIfCmd + kZero + sj("あい") + "\x05\x05" + "!" + kRet), "!");
  EXPECT_EQ(sRunScript(kIfCmd + kZero + op('+') + "1" + sj("あい") + "\x05\x05" + "!" + kRet),
            sj("あい!"));
  // A zero byte is no separator's start: skipping goes on to the next one.
  EXPECT_EQ(sRunScript(kIfCmd + kZero + "a" + b(0) +
                       "\x05\x05"
                       "b\x05\x05"
                       "c" +
                       kRet),
            "c");
}

TEST_F(MessageTest, SelectContinuesWithTheChosenAlternative) {
  const std::string alternatives =
      "A\x05\x05\x05"
      "B\x05\x05\x05"
      "C\x05\x05\x05";
  struct {
    std::string value;
    std::string expected;
  } cases[] = {{kZero, "A"},
               {kZero + op('+') + "1", "B"},
               {kZero + op('+') + "2", "C"},
               {kZero + op('-') + "1", "A"}};
  // No kRet is added: each alternative ends in a return of three fives, which also marks where the
  // next begins. A value below 0 takes the first alternative.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(sRunScript(">" + kSelectCmd + c.value + alternatives), ">" + c.expected);
  }
  // An alternative without a return of its own runs on into the next.
  EXPECT_EQ(sRunScript(kSelectCmd + kZero + op('+') + "1" +
                       "A\x05\x05"
                       "B\x05\x05"
                       "C" +
                       kRet),
            "BC");
}

TEST_F(MessageTest, CommandsAndEscapes) {
  // The length 10 given for the control bytes keeps the zero inside the string. In the trail-byte
  // case 83 05 is one character, so the two fives left join the return behind them, and the text
  // ends there.
  const std::vector<ScriptCase> cases = {
      {"LineBreakTabBackspace", "a\nb\tc\x08", "a\nb\tc\x08"},
      {"ColourEscapeCopied",
       "\x1b"
       "C4red",
       "\x1b"
       "C4red"},
      {"WEscapeCopied",
       "\x1b"
       "Wx",
       "\x1b"
       "Wx"},
      {"OtherEscapeSkipped",
       "\x1b"
       "Zq",
       "q"},
      {"OtherControlBytesSkipped",
       std::string("a\x00\x03\x04\x06\x07\x0b\x1a\x1f"
                   "b",
                   10),
       "ab"},
      {"UnknownCommandSkipsItsLetter",
       "\x01"
       "Qab",
       "ab"},
      {"LoneFivesSkipped",
       "a\x05"
       "b\x05\x05"
       "c",
       "abc"},
      {"ShiftJisTrailIsNotExamined", "\x83\x05\x05\x05", "\x83\x05"},
      {"SingleByteHighCharacters", "\x80\xa0\xfd", "\x80\xa0\xfd"},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sRunScript(c.script + kRet), c.expected);
  }
}

TEST_F(MessageTest, JustAReturnIsTheEmptyText) { EXPECT_EQ(sRunScript(kRet), ""); }

// --- Blocks, calls and returns -------------------------------------------------------

class MessageBlockTest : public MessageTest {
 protected:
  // Blocks 0..4; message k * 1000 + i says "k:i", with the scripts given here in
  // place of some.
  void vWriteBlocks(std::map<int, std::string> special) {
    std::vector<MBytes> blocks;
    for (int k = 0; k < 5; ++k) {
      std::vector<MBytes> scripts;
      // Block 0 runs to message 999 with most of its messages empty, to fit.
      const int count = k == 0 ? 1000 : 10;
      for (int i = 0; i < count; ++i) {
        const int n = k * 1000 + i;
        auto it = special.find(n);
        const bool said = k != 0 || i < 20 || i == 999;
        // A script in special wins over the default text. Block 0 has all its 1000 index entries,
        // so message 999 exists, but by default messages 20 to 998 are bare returns.
        scripts.push_back(B(it != special.end() ? it->second
                            : said              ? std::to_string(k) + ":" + std::to_string(i) + kRet
                                                : kRet));
      }
      blocks.push_back(Block(scripts));
    }
    vWriteData(blocks);
  }
};

TEST_F(MessageBlockTest, UpperBlocksLoadOnDemandAndStay) {
  vWriteBlocks({});
  EXPECT_EQ(iMessageBlockLoads(), 1u);  // the resident block
  EXPECT_EQ(sRun(999), "0:999");
  EXPECT_EQ(iMessageBlockLoads(), 1u);
  EXPECT_EQ(sRun(1000), "1:0");
  EXPECT_EQ(iMessageBlockLoads(), 2u);
  EXPECT_EQ(sRun(1001), "1:1");
  EXPECT_EQ(iMessageBlockLoads(), 2u);
  EXPECT_EQ(iCurrentMessageBlock(), 1);
  EXPECT_EQ(sRun(3009), "3:9");
  // Block 0 lies outside the paged area, so showing message 5 neither costs a load nor displaces
  // block 3.
  EXPECT_EQ(sRun(5), "0:5");
  EXPECT_EQ(iMessageBlockLoads(), 3u);
  EXPECT_EQ(iCurrentMessageBlock(), 3);
  // Past a block's count, and blocks the file does not have.
  EXPECT_EQ(sRun(3010), "");
  EXPECT_EQ(sRun(9000), "");
  EXPECT_EQ(sRun(65535), "");
}

TEST_F(MessageBlockTest, ACallIntoAnotherBlockReloadsTheCallersOnReturn) {
  // Text comes in the order of the calls: a[ from 2001, x from 3004, 4:2 from 4002, then y and ]b
  // on the way back.
  vWriteBlocks({{2001, "a[" + call(3004) + "]b" + kRet}, {3004, "x" + call(4002) + "y" + kRet}});
  EXPECT_EQ(sRun(2001), "a[x4:2y]b");
  // Block 2, then 3 and 4 for the calls, then 3 and 2 again for the returns.
  EXPECT_EQ(iMessageBlockLoads(), 1u + 5u);
  EXPECT_EQ(iCurrentMessageBlock(), 2);
}

TEST_F(MessageBlockTest, AReturnIntoBlockZeroNeverReloads) {
  vWriteBlocks({{7, "<" + call(2003) + ">" + kRet}});
  EXPECT_EQ(sRun(7), "<2:3>");
  EXPECT_EQ(iMessageBlockLoads(), 2u);
  EXPECT_EQ(iCurrentMessageBlock(), 0);
  // The paged area then counts as holding block 0, so block 2 is read again.
  EXPECT_EQ(sRun(2003), "2:3");
  EXPECT_EQ(iMessageBlockLoads(), 3u);
}

TEST_F(MessageBlockTest, GotoPushesNothing) {
  // The word never stands behind the jump and must not appear.
  vWriteBlocks({{10, "a" + jump(1002) + "never" + kRet}, {11, "b" + call(10) + "c" + kRet}});
  EXPECT_EQ(sRun(10), "a1:2");
  // The goto's return goes back to the caller of the message that jumped.
  EXPECT_EQ(sRun(11), "ba1:2c");
}

TEST_F(MessageBlockTest, ACallOfAMissingMessageEndsWithTheTextSoFar) {
  // Block 1 has ten messages, so 1500 is past its count, and block 8 is not in the file. Both end
  // the whole message, so the b and d behind them do not show.
  vWriteBlocks({{12, "a" + call(1500) + "b" + kRet}, {13, "c" + jump(8000) + "d" + kRet}});
  EXPECT_EQ(sRun(12), "a");
  EXPECT_EQ(sRun(13), "c");
}

TEST_F(MessageTest, ALoadingSwitchReadsNoBlocks) {
  vWriteData({Block({B("zero" + kRet)}), Block({B("one" + kRet)})});
  // A non-zero switch keeps the paged blocks unread: message 1000 stays empty although the file
  // holds it.
  vLoadResidentMessages(1);
  EXPECT_EQ(iMessageBlockLoads(), 1u);
  EXPECT_EQ(sRun(0), "zero");
  EXPECT_EQ(sRun(1000), "");
  EXPECT_EQ(iMessageBlockLoads(), 1u);
}

// --- Slots and wrappers --------------------------------------------------------------

class MessageWrapperTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    // Message 0 shows every slot the wrappers fill.
    std::string script;
    // Property 7 is the given name, so each slot shows as one short character; an empty slot shows
    // 0.
    for (int s = 0; s < 3; ++s) script += person(s, 7) + ".";
    script += "|" + castle(0, 1) + "." + castle(1, 1) + "|";
    for (int s = 0; s < 3; ++s) script += operand(kFirstTextOperand + s) + ".";
    script += "|";
    for (int s = 0; s < 3; ++s) script += operand(kFirstNumberOperand + s) + ".";
    script += "|" + house(0, 1) + "." + house(1, 1);
    // Placed directly, without a file, so message 0 is the sole message there is.
    ASSERT_TRUE(bPlaceMessageBlock(0, Block({B(script + kRet)})));
    p1 = {"", "一"};
    p2 = {"", "二"};
    k1 = {"甲城"};
    k2 = {"乙城"};
    h1 = {"北家"};
    h2 = {"南家"};
  }

  // Fills every slot with something the wrappers must replace or keep.
  void vFillAll() {
    FakePerson* x = &stale;
    MMessageCommander persons[kCommanderSlots] = {asRecord(*x), asRecord(*x), asRecord(*x)};
    MMessageCastle castles[kCastleSlots] = {asRecord(staleCastle), asRecord(staleCastle)};
    MMessageHouse houses[kHouseSlots] = {asRecord(staleHouse), asRecord(staleHouse)};
    const char* texts[kTextSlots] = {"s", "s", "s"};
    const uint16_t numbers[kNumberSlots] = {9, 9, 9};
    // Message 999 is not in the block and gives no text; the call merely leaves its arguments in
    // the slots.
    sMessageText(999, persons, castles, houses, texts, numbers);
  }

  FakePerson p1, p2, stale{"", "古"};
  FakeCastle k1, k2, staleCastle{"古城"};
  FakeHouse h1, h2, staleHouse{"古家"};
};

// A wrapper replaces each kind it takes as a whole and leaves the other kinds alone.
// sMessageOfTwoCommanders fills two persons and two texts, so the third of each turns to 0, while
// the castles, houses and the number 9 stay from the call before.
TEST_F(MessageWrapperTest, EachFillsItsKindsAndKeepsTheOthers) {
  const std::string s = sj("古");
  const std::string staleCastles = sj("古城.古城");
  const std::string staleHouses = sj("古家.古家");
  struct {
    const char* name;
    std::function<const char*()> call;
    std::string expected;
  } cases[] = {
      {"Commander", [&] { return sMessageOfCommander(0, asRecord(p1)); },
       sj("一.0.0.|") + staleCastles + "|s.s.s.|9.9.9.|" + staleHouses},
      {"TwoCommanders",
       [&] { return sMessageOfTwoCommanders(0, asRecord(p1), asRecord(p2), "t", "u"); },
       sj("一.二.0.|") + staleCastles + "|t.u.0.|9.9.9.|" + staleHouses},
      {"TwoCommandersNumbers",
       [&] { return sMessageOfTwoCommandersNumbers(0, asRecord(p1), asRecord(p2), 4, 5); },
       sj("一.二.0.|") + staleCastles + "|s.s.s.|4.5.0.|" + staleHouses},
      {"CommanderCastle", [&] { return sMessageOfCommanderCastle(0, asRecord(p1), asRecord(k1)); },
       sj("一.0.0.|甲城.0|") + "s.s.s.|9.9.9.|" + staleHouses},
      {"TwoCommandersCastles",
       [&] {
         return sMessageOfTwoCommandersCastles(0, asRecord(p1), asRecord(p2), asRecord(k1),
                                               asRecord(k2));
       },
       sj("一.二.0.|甲城.乙城|") + "s.s.s.|9.9.9.|" + staleHouses},
      {"TwoCommandersCastlesNumber",
       [&] {
         return sMessageOfTwoCommandersCastlesNumber(0, asRecord(p1), asRecord(p2), asRecord(k1),
                                                     asRecord(k2), 77);
       },
       sj("一.二.0.|甲城.乙城|") + "s.s.s.|77.0.0.|" + staleHouses},
      {"CommanderText", [&] { return sMessageOfCommanderText(0, asRecord(p1), "t"); },
       sj("一.0.0.|") + staleCastles + "|t.0.0.|9.9.9.|" + staleHouses},
      {"CommanderTexts", [&] { return sMessageOfCommanderTexts(0, asRecord(p1), "t", "u"); },
       sj("一.0.0.|") + staleCastles + "|t.u.0.|9.9.9.|" + staleHouses},
      {"Text", [&] { return sMessageOfText(0, "t"); },
       s + "." + s + "." + s + ".|" + staleCastles + "|t.0.0.|9.9.9.|" + staleHouses},
      {"Texts",
       [&] {
         const char* texts[kTextSlots] = {"a", "b", "c", "d", "e"};
         return sMessageOfTexts(0, texts);
       },
       s + "." + s + "." + s + ".|" + staleCastles + "|a.b.c.|9.9.9.|" + staleHouses},
      {"Number", [&] { return sMessageOfNumber(0, 3); },
       s + "." + s + "." + s + ".|" + staleCastles + "|s.s.s.|3.0.0.|" + staleHouses},
      {"CommandersHouses",
       [&] {
         // The gap in the middle must stay a gap: the null person shows 0 between the two names.
         MMessageCommander persons[kCommanderSlots] = {asRecord(p1), nullptr, asRecord(p2)};
         MMessageHouse houses[kHouseSlots] = {asRecord(h1), asRecord(h2)};
         return sMessageOfCommandersHouses(0, persons, houses);
       },
       sj("一.0.二.|") + staleCastles + "|s.s.s.|9.9.9.|" + sj("北家.南家")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Needed for each case, as a wrapper leaves slots behind that the next one would otherwise
    // inherit.
    vFillAll();
    EXPECT_EQ(std::string(c.call()), c.expected);
  }
}

TEST_F(MessageWrapperTest, TextSlotsOutliveTheCallersBuffer) {
  std::string caller = "before";
  sMessageOfText(999, caller.c_str());
  // Both texts are six characters long, so this writes over the same buffer; a slot that kept the
  // caller's pointer would now show the new text.
  caller = "after!";
  EXPECT_EQ(sRun(0), "0.0.0.|0.0|before.0.0.|0.0.0.|0.0");
}

TEST_F(MessageTest, AFailingRecordAccessorShowsTheFallbackText) {
  FakePerson p{"a", "b"};
  p.onName = [] { throw std::runtime_error("broken record"); };
  vSetPersons({&p});
  // The fallback replaces the whole message, including the abc written before the failure.
  EXPECT_EQ(sRunScript("abc" + person(0, 1) + kRet), sj("うっ……"));
  // The same script works as soon as the accessor does, so the failure left nothing broken behind.
  p.onName = nullptr;
  EXPECT_EQ(sRunScript("abc" + person(0, 1) + kRet), "abcab");
}

// A program that never installed its record reader is told so, loudly; a release
// build then goes on with empty names and zero values.
TEST_F(MessageTest, WithoutARecordReaderTheMissingServiceIsReported) {
  gGameServices.messageRecords = nullptr;
  // Four expressions, each 0 without a reader: a name, a house name through a person, a head's
  // property through a house, and the year.
  const std::string script =
      person(0, 1) + person(0, kPersonHouse) + b(1) + house(0, kHouseHead) + b(14) + operand(kYearOperand) + kRet;
  // In a debug build the statement must end the process with this message; in a release build it
  // runs normally and the inner EXPECT checks the text.
  EXPECT_DEBUG_DEATH(EXPECT_EQ(sRunScript(script), "0000"), "game service not installed: messageRecords");
}

// --- Corrupt data --------------------------------------------------------------------

TEST_F(MessageTest, BlocksThatDoNotFitTheirAreaAreAbsent) {
  // The text alone is as long as the area, and index and return come on top.
  const MBytes big = Block({B(std::string(kResidentCapacity, 'a') + kRet)});
  vWriteData({big, Block({B("one" + kRet)})});
  EXPECT_EQ(sRun(0), "");
  EXPECT_EQ(sRun(1000), "one");
  // The paged area takes the rest of the work area and no more.
  EXPECT_TRUE(bPlaceMessageBlock(1, Block({B(std::string(kUpperCapacity - 7, 'b') + kRet)})));
  // One script costs 2 bytes of count, 2 of offset and 3 of return besides its text, 7 in all.
  // With capacity - 7 letters the block fits exactly, and here it is one byte too long.
  EXPECT_FALSE(bPlaceMessageBlock(1, Block({B(std::string(kUpperCapacity - 6, 'b') + kRet)})));
}

TEST_F(MessageTest, IndexesAndOffsetsStayInsideTheBlock) {
  // The index must lie inside the block: a count of 100 needs 2 + 200 bytes and there are 6.
  // Offsets are not part of that check, so the last block is accepted with offsets 6 and 200, both
  // beyond its 6 bytes, and its messages are empty.
  struct {
    const char* name;
    MBytes block;
    bool valid;
  } cases[] = {
      {"Empty", {}, false},
      {"OneByte", {1}, false},
      {"CountOnly", {0, 0}, true},
      {"IndexPastEnd", {100, 0, 6, 0, 'a', 'b'}, false},
      {"IndexJustFits", {2, 0, 6, 0, 200, 0}, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bPlaceMessageBlock(0, c.block), c.valid);
    EXPECT_EQ(sRun(0), "");
    EXPECT_EQ(sRun(1), "");
  }
  // An offset past the block's end gives an empty message; the others still work.
  MBytes block = Block({B("ok" + kRet), B("fine" + kRet)});
  // Turns message 0's offset from 6 into 240 in a block of 18 bytes.
  block[2] = 0xF0;
  ASSERT_TRUE(bPlaceMessageBlock(0, block));
  EXPECT_EQ(sRun(0), "");
  EXPECT_EQ(sRun(1), "fine");
}

TEST_F(MessageTest, AMessageRunningOffItsBlockEnds) {
  // Whatever lies behind a block in the work area is never read as its text.
  ASSERT_TRUE(bPlaceMessageBlock(0, Block({B(std::string(200, 'x') + kRet)})));
  // The long run of x placed above still lies behind these short blocks, so a read past the end
  // would show up as x. An expression that is complete at the end still shows its value; one that
  // is cut does not. Skipping stops at the end as well, even with 2147483647 alternatives still to
  // pass.
  struct {
    const char* name;
    std::string script;
    std::string expected;
  } cases[] = {
      {"NoReturn", "abc", "abc"},
      {"HalfACharacter", "ab\x82", "ab"},
      {"CutOperand", "ab" + person(0, 1).substr(0, 2), "ab"},
      {"CutChain", "ab\x02\x01\x0B", "ab"},
      {"CompleteExpressionAtTheEnd", "ab" + operand(kFirstNumberOperand), "ab0"},
      {"CutEscape", "ab\x1b", "ab"},
      {"CutCall",
       "ab\x01"
       "C\x05",
       "ab"},
      {"ReturnCutShort", "ab\x05\x05", "ab"},
      {"KanaAtTheEnd", "ab" + sj("ｶ"), "ab" + sj("か")},
      // Skipping a false branch or alternatives that never end.
      {"MissingSeparator", "ab" + kIfCmd + kZero + "cd\x05", "ab"},
      {"TooFewAlternatives",
       "ab" + kSelectCmd + kZero + op('+') + "5" +
           "c\x05\x05\x05"
           "d",
       "ab"},
      {"HugeSelect", "ab" + kSelectCmd + kZero + op('+') + "2147483647" + "c\x05\x05\x05", "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(bPlaceMessageBlock(0, Block({B(c.script)})));
    EXPECT_EQ(sRun(0), c.expected);
  }
}

TEST_F(MessageTest, AReturnToTheCallersBlockMayFailAndEndTheMessage) {
  FakePerson p{"名", ""};
  vSetPersons({&p});
  // Message 1000 calls from block 1 into block 2, so its return has to read block 1 from the file
  // again.
  vWriteData({Block({}), Block({B("a" + call(2000) + "b" + kRet)}),
              Block({B("c" + person(0, 1) + kRet)})});
  EXPECT_EQ(sRun(1000), sj("ac名b"));
  // The file goes away while message 2000 runs: block 1 cannot come back.
  p.onName = [this] { sh().failOpenAfter(0); };
  EXPECT_EQ(sRun(1000), sj("ac名"));
  // Block 1 is no longer in the paged area and the file cannot be opened, so its messages stay
  // empty.
  EXPECT_EQ(sRun(1000), "");
  EXPECT_EQ(sRun(1001), "");
}

TEST_F(MessageTest, AFailedBlockLoadShowsNoOtherBlocksText) {
  const std::vector<MBytes> blocks = {Block({B("zero" + kRet)}), Block({B("one" + kRet)}),
                                     Block({B("two" + kRet)})};
  MBytes file = zmtools::pPackCompressed(blocks);
  // Block 2's data is cut short.
  file.erase(file.end() - 2, file.end());
  vWriteFile(file);
  vLoadResidentMessages(0);
  EXPECT_EQ(sRun(1000), "one");
  // Block 1 was in the paged area just before; its text must not answer for block 2.
  EXPECT_EQ(sRun(2000), "");
  EXPECT_EQ(sRun(0), "zero");
  EXPECT_EQ(sRun(2000), "");
  EXPECT_EQ(sRun(1000), "one");
}

TEST_F(MessageTest, AMissingFileLeavesEveryMessageEmpty) {
  vLoadResidentMessages(0);
  EXPECT_EQ(sRun(0), "");
  EXPECT_EQ(sRun(1000), "");
  EXPECT_EQ(sRun(999), "");
}

TEST_F(MessageTest, CallsTooDeepEndTheMessageWithItsStackIntact) {
  // Message 0 calls itself. With the end mark in place, 63 calls of two entries fit.
  vWriteData({Block({B("A" + call(0) + "B" + kRet), B("ok" + kRet)})});
  // The first run and 63 calls give 64 letters. The call too many ends the message at once, so no
  // B follows from the returns.
  EXPECT_EQ(sRun(0), std::string(64, 'A'));
  EXPECT_EQ(sRun(1), "ok");
}

TEST_F(MessageTest, GotosGoingRoundForeverEnd) {
  vWriteData(
      {Block({B(jump(0) + kRet), B(jump(2) + kRet), B("a" + jump(1) + kRet), B("ok" + kRet)})});
  EXPECT_EQ(sRun(0), "");
  // Messages 1 and 2 jump to each other and each round adds one a for two jumps, so the run is
  // stopped after some 256 jumps, well before the output is full.
  EXPECT_EQ(sRun(1), std::string(128, 'a'));
  EXPECT_EQ(sRun(3), "ok");
}

TEST_F(MessageTest, OutputStopsAt254BytesBetweenCharacters) {
  const std::string a300(300, 'a');
  std::string kanji;
  for (int i = 0; i < 150; ++i) kanji += sj("漢");
  // The limit is checked before a character and not inside it. After the letter a, 126 kanji reach
  // 1 + 252 = 253 bytes, one more may still start, and the text ends at 255. Digits are single
  // bytes, so 252 letters followed by 12345 stop after 12.
  struct {
    const char* name;
    std::string script;
    size_t length;
  } cases[] = {
      {"SingleBytes", a300, 254},
      {"DoubleBytes", kanji, 254},
      // A character begun at byte 253 is finished: 255 bytes.
      {"CharacterAcrossTheLimit", "a" + kanji, 255},
      {"Kana", "a" + std::string(200, '\xb1'), 255},
      {"EscapeAcrossTheLimit",
       std::string(253, 'a') + "\x1b"
                               "C4",
       255},
      {"TextSlotAcrossTheLimit", std::string(253, 'a') + operand(kFirstTextOperand), 255},
      {"NumberAtTheLimit", std::string(252, 'a') + operand(kFirstNumberOperand), 254},
  };
  // Two characters of two bytes each: at byte 253 the first one still goes out whole and the
  // second does not.
  const char* texts[kTextSlots] = {"\x8a\xbf\x8a\xbf"};
  const uint16_t numbers[kNumberSlots] = {12345};
  sMessageText(999, nullptr, nullptr, nullptr, texts, numbers);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = sRunScript(c.script + kRet);
    EXPECT_EQ(out.size(), c.length);
    // Never half a character at the end.
    size_t i = 0;
    while (i < out.size()) i += bSjisLeadByte(static_cast<uint8_t>(out[i])) ? 2 : 1;
    // The walk passes the end by one if the last character lost its second byte.
    EXPECT_EQ(i, out.size());
  }
}

TEST_F(MessageTest, NamesAreCutBetweenCharactersToTheExpressionBuffer) {
  const std::string longAscii(200, 'n');
  std::string longKanji = "a";
  for (int i = 0; i < 100; ++i) longKanji += sj("漢");
  const char* texts[kTextSlots] = {longAscii.c_str(), longKanji.c_str()};
  sMessageText(999, nullptr, nullptr, nullptr, texts, nullptr);
  EXPECT_EQ(sRunScript(operand(kFirstTextOperand) + kRet), std::string(119, 'n'));
  // 119 bytes are the letter a and 59 kanji of two bytes, so the text ends on a whole character.
  EXPECT_EQ(sRunScript(operand(kFirstTextOperand + 1) + kRet), longKanji.substr(0, 119));
}

TEST_F(MessageTest, SlotNumbersOutOfRangeNameNoRecord) {
  FakePerson p{"a", "b"};
  // All ten slots are filled, so a null below cannot come from an empty slot.
  vSetPersons({&p, &p, &p, &p, &p, &p, &p, &p, &p, &p});
  for (int slot : {0, 11, 200, 255}) {
    SCOPED_TRACE(slot);
    // An address no record has, marking the fields as unset; a null found afterwards was really
    // passed in by the engine.
    records.lastFirst = records.lastSecond = reinterpret_cast<MCommander*>(1);
    EXPECT_EQ(sRunScript(operand(kAffinityOperand) + "\x02" + b(slot) + "\x02" + b(slot) + kRet),
              "8");
    EXPECT_EQ(records.lastFirst, nullptr);
    EXPECT_EQ(records.lastSecond, nullptr);
  }
}

TEST_F(MessageTest, DeeplyNestedExpressionsEndTheMessage) {
  std::string nest = "ok";
  // Each random takes the next expression as its bound, so this is 3000 levels deep; the run ends
  // with the text before it.
  for (int i = 0; i < 3000; ++i) nest += operand(kRandomOperand);
  EXPECT_EQ(sRunScript(nest + "5" + kRet), "ok");
  // A few levels are fine.
  EXPECT_EQ(sRunScript(operand(kRandomOperand) + operand(kChanceOperand) + "100" + kRet), "0");
  // A long chain of properties is walked without nesting.
  std::string chain = "\x02\x01";
  for (int i = 0; i < 3000; ++i) chain += "\x0B\x02";
  FakePerson head{"頭", ""};
  FakeHouse h{"家"};
  // House and head point at each other, so a chain of any length comes back to the same person.
  h.head = &head;
  head.house = &h;
  vSetPersons({&head});
  EXPECT_EQ(sRunScript(chain + "\x01" + kRet), sj("頭"));
}

TEST_F(MessageTest, ACallerCanLendTheWorkArea) {
  std::vector<uint8_t> world(kWorkAreaSize);
  EXPECT_FALSE(bUseMessageWorkArea(world.data(), kWorkAreaSize - 1));
  ASSERT_TRUE(bUseMessageWorkArea(world.data(), kWorkAreaSize));
  vWriteData({Block({B("zero" + kRet)}), Block({B("one" + kRet)})});
  EXPECT_EQ(sRun(1000), "one");
  EXPECT_EQ(world[kUpperBlockOffset], 1);  // block 1's count lies at the upper offset
  // Block 0 starts at the front: 2 bytes of count and 2 of offset put the first script at 4.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(world.data()) + 4, 4), "zero");
  // Gives up the lent area before world is destroyed. Blocks loaded into world do not come along,
  // so message 0 is empty.
  ASSERT_TRUE(bUseMessageWorkArea(nullptr, 0));
  EXPECT_EQ(sRun(0), "");
}

}  // namespace
}  // namespace zmtest
