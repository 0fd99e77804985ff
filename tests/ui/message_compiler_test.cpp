// The message compiler: the bytes each marker becomes, the mistakes it refuses,
// catalogue files, block layout, and round trips through the engine, including the
// catalogue that comes with the sources.

#include "tools/message_compiler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/sjis.h"
#include "tests/ui/message_fixture.h"

namespace zmtest {
namespace {

using zmtools::MBytes;

// The bytes are a std::string and not a literal pointer because a script may hold zero bytes, as
// in the high half of a call number below 256.
struct EncodingCase {
  const char* text;
  std::string bytes;  // without the closing return
};

// gtest finds this by the argument type and then names a failing case by its catalogue text
// instead of raw bytes.
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.text; }

class MessageEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(MessageEncodingTest, CompilesToTheEngineBytes) {
  MBytes script;
  std::string error;
  ASSERT_TRUE(zmtools::bCompileMessage(GetParam().text, script, error)) << error;
  EXPECT_EQ(std::string(script.begin(), script.end()), GetParam().bytes + kRet);
}

std::string sjUtf8(const char* utf8) { return sj(utf8); }

// Byte 2 starts an operand, 3 an operator, 4 a comparison, 6 a conjunction and 1 a command.
// {p0.name} is 02 01 01: person slots count from 1 and name is property 1. A numbered property is
// stored one higher, so #15 becomes 0x10. Message numbers go low byte first: 1005 is 0x03ED and
// gives ED 03. Some literals are split because a hex escape takes in the hex digits after it, so
// the C of a call would join the 01 before it.
INSTANTIATE_TEST_SUITE_P(
    Markers, MessageEncodingTest,
    ::testing::Values(
        EncodingCase{"plain", "plain"}, EncodingCase{"a\\nb\\tc\\\\\\{\\}", "a\nb\tc\\{}"},
        EncodingCase{"{p0.name}{p9.family}{p2.given}", "\x02\x01\x01\x02\x0A\x04\x02\x03\x07"},
        EncodingCase{"{p0.house.head.given}", "\x02\x01\x0B\x02\x07"},
        EncodingCase{"{p1.castle.lord}{p1.status}{p1.female}{p1.male}{p1.housenumber}",
                     "\x02\x02\x0C\x03\x02\x02\x0E\x02\x02\x29\x02\x02\x2A\x02\x02\x2B"},
        EncodingCase{"{p3.#15}{c1.owner}{c4.#4}{h2.capital}{h0.headname}{h0.#10}",
                     "\x02\x04\x10\x02\x0C\x02\x02\x0F\x05\x02\x12\x05\x02\x10\x03\x02\x10\x0B"},
        EncodingCase{"{t4}{n0}", "\x02\x19\x02\x1A"},
        EncodingCase{"{year + 1}年", "\x02\x26\x03+1" + sjUtf8("年")},
        EncodingCase{"{random(n0 * 2)}", "\x02\x20\x02\x1A\x03*2"},
        EncodingCase{"{chance(50)}{season}{month}",
                     "\x02\x1F"
                     "50"
                     "\x02\x27\x02\x2A"},
        EncodingCase{"{affinity(p0, p2)}{kin(p1)}{spouse(p1,p0)}",
                     "\x02\x21\x02\x01\x02\x03\x02\x28\x02\x02\x02\x25\x02\x02\x02\x01"},
        EncodingCase{"{if season == 0 & month >= 3}春{end}",
                     "\x01I\x02\x27\x04=0\x06&\x02\x2A\x04}3" + sjUtf8("春") + "\x05\x05"},
        EncodingCase{
            "{if year != 1 | n0 < 2 && t0 <= 3 || h0.#3 > 4}x{end}",
            "\x01I\x02\x26\x04!1\x06|\x02\x1A\x04<2\x06&\x02\x15\x04{3\x06|\x02\x10\x04\x04>4"
            "x\x05\x05"},
        // An empty branch, or one ending in a zero byte, gets a byte the engine skips.
        EncodingCase{"{if year}{end}", "\x01I\x02\x26\x07\x05\x05"},
        EncodingCase{"{if year}{call 1}{end}",
                     "\x01I\x02\x26\x01"
                     "C\x01" +
                         std::string(1, '\0') + "\x07\x05\x05"},
        EncodingCase{"{select random(3)}a{or}b{or}",
                     "\x01S\x02\x20"
                     "3"
                     "a\x05\x05\x05"
                     "b\x05\x05\x05"},
        EncodingCase{"{call 1005}{goto 18015}{return}x",
                     "\x01"
                     "C\xED\x03\x01J\x5F\x46\x05\x05\x05x"},
        EncodingCase{"{hiragana}{katakana}{halfwidth}{colour c}",
                     "\x1bH\x1bK\x1bk\x1b"
                     "Cc"},
        EncodingCase{"ｶﾞ", "\xB6\xDE"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Some of these texts would compile to bytes that mean something else. In {p4.#4} the slot gives 5
// and the property 5, which is the end mark of a branch; {p0.#10} gives property byte 11, the step
// to the person's house; and {year+1}2 would be read as year + 12.
TEST(MessageCompilerTest, RefusesWhatTheEngineWouldMisread) {
  const char* cases[] = {
      "{if year}x",                        // no {end}
      "{end}",                             // no {if}
      "{if year}{if month}a{end}{end}",    // an {if} in an {if}
      "{or}",                              // no {select}
      "{select year}a{select month}b",     // two choices
      "{if year}{select month}a{end}",     // a choice in a branch
      "{select year}a{if n0}b{end}{or}c",  // a branch in an alternative that is skipped
      "{if year}{p4.#4}{end}",             // bytes 5 5 in a branch
      "{p10.name}",
      "{n5}",
      "{c6.name}",
      "{p0.nose}",
      "{p0.#10}",  // its byte reads the house
      "{c0.#1}",   // its byte reads the owner's name
      "{p0}",
      "{5}",        // a shown expression must start with an operand
      "{year+1}2",  // a digit would join the number
      "{select random(3)}1",
      "{colour xy}",
      "{call 70000}",
      "{call}",
      "{return x}",
      "{affinity(p0, c1)}",
      "{year",
      "abc}",
      "\\q",
      "\xF0\x9F\x98\x80",  // a character code page 932 lacks
      "a\tb",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    MBytes script;
    std::string error;
    EXPECT_FALSE(zmtools::bCompileMessage(text, script, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(MessageCompilerTest, ReadsCatalogueFiles) {
  zmtools::MMessageCatalogue catalogue;
  std::string error;
  ASSERT_TRUE(
      zmtools::bParseCatalogue("# comment\n"
                               "\n"
                               "12: one\r\n"
                               "13:two\n"
                               "    and more\n"
                               "\tand the rest  \n"
                               "1000:  spaced\n",
                               "a.txt", catalogue, error))
      << error;
  ASSERT_EQ(catalogue.scripts.size(), 3u);
  // The blank after the colon and the carriage return are dropped; with two blanks, as in message
  // 1000, the second one stays.
  EXPECT_EQ(std::string(catalogue.scripts[12].begin(), catalogue.scripts[12].end()), "one" + kRet);
  // Indented lines continue the entry: indent and trailing blanks go, and nothing is put between
  // the pieces.
  EXPECT_EQ(std::string(catalogue.scripts[13].begin(), catalogue.scripts[13].end()),
            "twoand moreand the rest" + kRet);
  EXPECT_EQ(std::string(catalogue.scripts[1000].begin(), catalogue.scripts[1000].end()),
            " spaced" + kRet);
  EXPECT_EQ(catalogue.sources[13], "a.txt:4");

  struct {
    const char* text;
    const char* where;
  } bad[] = {
      {"13: again", "b.txt:1: message 13 is already given at a.txt:4"},
      {"20: a\n  {end}", "b.txt:1: message 20: {end} without {if}"},
      {"  stray", "b.txt:1"},
      {"x: text", "b.txt:1"},
      {"70000: text", "b.txt:1"},
      {"\n\n21 text", "b.txt:3"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.text);
    // Each case starts from a copy of the good catalogue: the first one needs message 13 to be
    // taken, and what a failed parse leaves behind does not reach the next.
    zmtools::MMessageCatalogue copy = catalogue;
    ASSERT_FALSE(zmtools::bParseCatalogue(c.text, "b.txt", copy, error));
    EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
  }
}

TEST(MessageCompilerTest, AFolderGivesOnlyItsRangeFilesInNameOrder) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("zm_catalogue_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // The stream is a temporary, so the file is closed when the statement ends and complete before
  // it is read.
  auto put = [&](const char* name, const char* text) {
    std::ofstream(folder / name, std::ios::binary) << text;
  };
  put("18_houses.txt", "18000: b\n");
  put("01_system.txt", "1000: a\n");
  // Lists and notes beside the catalogue are not messages, even when they are text.
  put("cited_numbers.txt", "1000\n18000\n");
  put("README.md", "# notes\n");
  zmtools::MMessageCatalogue catalogue;
  std::string error;
  // cited_numbers.txt has bare numbers without a colon, which the parser refuses, so reading it by
  // mistake would fail here.
  EXPECT_TRUE(zmtools::bReadCatalogueFolder(folder, catalogue, error)) << error;
  EXPECT_EQ(catalogue.scripts.size(), 2u);
  EXPECT_EQ(catalogue.sources[1000], "01_system.txt:1");
  EXPECT_EQ(catalogue.sources[18000], "18_houses.txt:1");
  std::filesystem::remove_all(folder);
}

// A block is a count, one offset a message, then the scripts, each number in two bytes, low byte
// first. Block 1 must reach message 1002, so it has 3 offsets and its scripts begin at 2 + 3 * 2 =
// 8; 1000 and 1001 share the empty script there and 1002 follows at 11. Block 2 has no messages
// but still takes its place as a count of 0.
TEST(MessageCompilerTest, LaysOutBlocks) {
  zmtools::MMessageCatalogue catalogue;
  catalogue.scripts[1] = {'a', 5, 5, 5};
  catalogue.scripts[1002] = {'b', 5, 5, 5};
  catalogue.scripts[3000] = {'c', 5, 5, 5};
  std::vector<MBytes> blocks;
  std::string error;
  ASSERT_TRUE(zmtools::bBuildMessageBlocks(catalogue, blocks, error)) << error;
  ASSERT_EQ(blocks.size(), 4u);
  // Message 0 has no script: it shares the empty one.
  EXPECT_EQ(blocks[0], (MBytes{2, 0, 6, 0, 9, 0, 5, 5, 5, 'a', 5, 5, 5}));
  EXPECT_EQ(blocks[1], (MBytes{3, 0, 8, 0, 8, 0, 11, 0, 5, 5, 5, 'b', 5, 5, 5}));
  EXPECT_EQ(blocks[2], (MBytes{0, 0}));
  EXPECT_EQ(blocks[3], (MBytes{1, 0, 4, 0, 'c', 5, 5, 5}));

  // Block 0 must fit below the paged area.
  catalogue.scripts[2] = MBytes(messageformat::kResidentCapacity, 'x');
  // The script alone fills the resident area, so the index makes the block too large.
  EXPECT_FALSE(zmtools::bBuildMessageBlocks(catalogue, blocks, error));
  EXPECT_NE(error.find("block 0"), std::string::npos) << error;
}

class MessageRoundTripTest : public MessageTest {
 protected:
  // Runs text through the parser and the packer into the file the engine loads. A failed ASSERT
  // leaves this helper alone, not the test that calls it.
  void vCompileAndLoad(const char* catalogueText) {
    zmtools::MMessageCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(zmtools::bParseCatalogue(catalogueText, "test.txt", catalogue, error)) << error;
    MBytes file;
    ASSERT_TRUE(zmtools::bBuildMessageData(catalogue, file, error)) << error;
    vWriteFile(file);
    vLoadResidentMessages(0);
  }
};

TEST_F(MessageRoundTripTest, CompiledCatalogueReadsBackThroughTheEngine) {
  // With month 4 the choice 4 % 3 = 1 takes the second alternative of message 3, and month 5 takes
  // the third. Message 7 has no entry, so its text is empty.
  vCompileAndLoad(
      "1: {p0.name}は{c0.name}に入った。\\n{year}年{month}月\n"
      "2: {if year >= 1560}後{end}{if year < 1560}前{end}です\n"
      "3: {select month % 3}零{or}壱{or}弐\n"
      "4: <{call 2005}>\n"
      "5: {katakana}ｶﾞｯｻﾝ{hiragana}ｶﾞｯｻﾝ{halfwidth}ｶﾞｯｻﾝ\n"
      "6: {goto 1}\n"
      "2005: {p0.house.head.given}と{h0.name}{colour 4}!\n");
  FakePerson nobunaga{"織田", "信長"};
  FakeHouse oda{"織田家", 1};
  FakeCastle kiyosu{"清洲城"};
  nobunaga.house = &oda;
  oda.head = &nobunaga;
  records.year = 1555;
  records.month = 4;
  MMessageCommander persons[messageformat::kCommanderSlots] = {asRecord(nobunaga)};
  MMessageCastle castles[messageformat::kCastleSlots] = {asRecord(kiyosu)};
  MMessageHouse houses[messageformat::kHouseSlots] = {asRecord(oda)};
  // Also fills the slots for the runs below: message 4 reads the names from them through message
  // 2005.
  EXPECT_EQ(std::string(sMessageText(1, persons, castles, houses, nullptr, nullptr)),
            sj("織田信長は清洲城に入った。\n1555年4月"));
  EXPECT_EQ(sRun(2), sj("前です"));
  EXPECT_EQ(sRun(3), sj("壱"));
  records.year = 1560;
  records.month = 5;
  EXPECT_EQ(sRun(2), sj("後です"));
  EXPECT_EQ(sRun(3), sj("弐"));
  EXPECT_EQ(sRun(4), sj("<信長と織田家") +
                         "\x1b"
                         "C4!>");
  // The kana are half-width in the source; the katakana and hiragana modes widen them and join a
  // kana with its voicing mark, while halfwidth passes them through.
  EXPECT_EQ(sRun(5), sj("ガッサンがっさんｶﾞｯｻﾝ"));
  EXPECT_EQ(sRun(6), sRun(1));
  EXPECT_EQ(sRun(7), "");
}

// Every message number the program asks for so far gives a text that names what
// its callers put in its slots.
void vExpectTheCitedMessages() {
  // Shared by the catalogue of the sources and the data of a sample installation, so it looks for
  // the names put in the slots and not for exact wording.
  FakePerson head{"武田", "信玄"}, retainer{"山本", "勘助"}, other{"上杉", "謙信"};
  FakeHouse takeda{"武田家", 1}, uesugi{"上杉家", 2};
  FakeCastle castle{"躑躅ヶ崎館"};
  head.house = retainer.house = &takeda;
  other.house = &uesugi;
  takeda.head = &head;
  uesugi.head = &other;

  // Start-up, the set-up screen, saving and loading: plain texts.
  for (uint16_t n : {1005, 1006, 1007, 1008, 1009}) {
    SCOPED_TRACE(n);
    EXPECT_GT(std::string(sMessageText(n, nullptr, nullptr, nullptr, nullptr, nullptr)).size(),
              10u);
  }
  // A promotion: the head speaks to the promoted person, who answers.
  const std::string rank = sj("侍大将");
  const std::string promoted =
      sMessageOfTwoCommanders(18015, asRecord(head), asRecord(retainer), rank.c_str(), "");
  EXPECT_NE(promoted.find(sj("勘助")), std::string::npos) << utf8FromSjis(promoted);
  EXPECT_NE(promoted.find(rank), std::string::npos);
  // The speaker goes in the first slot, so the two persons change places for the answer.
  const std::string answer =
      sMessageOfTwoCommanders(18016, asRecord(retainer), asRecord(head), "", "");
  EXPECT_NE(answer.find(sj("武田家")), std::string::npos) << utf8FromSjis(answer);
  // An alliance ends: the other house is named.
  const std::string ended = sMessageOfTwoCommanders(18087, asRecord(head), asRecord(other), "", "");
  EXPECT_NE(ended.find(sj("上杉家")), std::string::npos) << utf8FromSjis(ended);
  // Castle reports name the castle.
  for (uint16_t n : {18090, 18091}) {
    SCOPED_TRACE(n);
    const std::string report = sMessageOfCommanderCastle(n, nullptr, asRecord(castle));
    EXPECT_NE(report.find(sj("躑躅ヶ崎館")), std::string::npos) << utf8FromSjis(report);
  }
}

TEST_F(MessageRoundTripTest, TheSourceCatalogueHasEveryMessageItsCallersAskFor) {
  std::string error;
  ASSERT_TRUE(zmtools::bWriteMessageData(sh().root(), error)) << error;
  vLoadResidentMessages(0);
  vExpectTheCitedMessages();
}

TEST_F(MessageRoundTripTest, TheSampleInstallationsMessageDataLoads) {
  const char* dir = std::getenv("ZM_SAMPLE_DIR");
  if (!dir || !std::filesystem::exists(std::filesystem::path(dir) / "MESSAGE.KDX")) {
    GTEST_SKIP() << "ZM_SAMPLE_DIR does not name a written sample installation";
  }
  // Puts a host over the sample folder in place of the current one, so the load below reads the
  // message data from there.
  host::install(std::make_unique<host::ScriptedHost>(dir));
  vLoadResidentMessages(0);
  EXPECT_EQ(iMessageBlockLoads(), 1u);
  vExpectTheCitedMessages();
}

}  // namespace
}  // namespace zmtest
