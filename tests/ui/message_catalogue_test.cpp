// The catalogue that comes with the sources against the list of every message
// number the program asks for: each number compiles into its block, runs through
// the engine with records in every argument slot, and gives a text that shows the
// arguments its catalogue entry names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sjis.h"
#include "tests/ui/message_fixture.h"
#include "tools/message_compiler.h"

namespace zmtest {
namespace {

using namespace messageformat;

// The source text (UTF-8) of every message of the catalogue files, by number.
std::map<uint16_t, std::string> catalogueSources() {
  std::map<uint16_t, std::string> sources;
  for (const auto& entry : std::filesystem::directory_iterator(zmtools::sMessageCatalogueFolder())) {
    // Takes the numbered catalogue files and leaves out text files whose names start with a
    // letter, such as lists kept beside them.
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".txt" || name[0] < '0' || name[0] > '9') continue;
    std::ifstream in(entry.path());
    std::string line;
    // Starts at 0 in each file, meaning no entry yet, so an indented line before the first number
    // is dropped.
    uint16_t last = 0;
    while (std::getline(in, line)) {
      // Finds where the number ends: in "12: one" digits is 2 and the entry becomes " one". A
      // value of 0 means no number, npos a line of digits alone; neither starts an entry.
      const size_t digits = line.find_first_not_of("0123456789");
      if (digits != 0 && digits != std::string::npos && line[digits] == ':') {
        last = static_cast<uint16_t>(std::stoul(line.substr(0, digits)));
        sources[last] = line.substr(digits + 1);
      } else if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && last != 0) {
        sources[last] += line;
      }
    }
  }
  return sources;
}

// Fills every argument slot with its own recognisable record, text or number, so a message can run
// without the test knowing which slots it uses, and the shown text can be searched for what each
// marker names.
class MessageCatalogueTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    static const char* const kFamilies[] = {"武田", "上杉", "北条", "今川", "織田",
                                            "毛利", "島津", "伊達", "長宗我部", "大友"};
    static const char* const kGivens[] = {"信玄", "謙信", "氏康", "義元", "信長",
                                          "元就", "義久", "政宗", "元親", "宗麟"};
    static const char* const kHouses[] = {"甲斐家", "越後家", "相模家", "駿河家", "尾張家", "安芸家"};
    static const char* const kCastles[] = {"躑躅ヶ崎館", "春日山城", "小田原城",
                                           "駿府館", "清洲城", "吉田郡山城"};
    // The vectors are filled completely before any address is taken below; growing one later would
    // move its elements and leave the links and slot records pointing at freed memory.
    for (int i = 0; i < kHouseSlots; ++i) {
      houses.emplace_back(kHouses[i], i + 1);
      castles.emplace_back(kCastles[i]);
    }
    for (int i = 0; i < kCommanderSlots; ++i) persons.emplace_back(kFamilies[i], kGivens[i]);
    for (int i = 0; i < kCommanderSlots; ++i) {
      // Persons beyond the number of houses start again at the first house, so everyone belongs to
      // one.
      persons[i].house = &houses[i % kHouseSlots];
      persons[i].castle = &castles[i % kCastleSlots];
    }
    for (int i = 0; i < kHouseSlots; ++i) {
      houses[i].head = &persons[i];
      houses[i].capital = &castles[i];
      castles[i].owner = &houses[i];
      castles[i].lord = &persons[i];
    }
    for (int i = 0; i < kCommanderSlots; ++i) personSlots[i] = asRecord(persons[i]);
    for (int i = 0; i < kCastleSlots; ++i) castleSlots[i] = asRecord(castles[i]);
    for (int i = 0; i < kHouseSlots; ++i) houseSlots[i] = asRecord(houses[i]);
    // Sized once up front, so the c_str pointers put in the slots stay good.
    texts.resize(kTextSlots);
    for (int i = 0; i < kTextSlots; ++i) {
      texts[i] = sj(("文言" + std::to_string(i)).c_str());
      textSlots[i] = texts[i].c_str();
      // Gives 1500, 1511, 1522 and so on, four digits each, so one number cannot be found inside
      // another.
      numberSlots[i] = static_cast<uint16_t>(1500 + 11 * i);
    }
  }

  std::string sRunWithEverySlot(uint16_t n) {
    return sMessageText(n, personSlots, castleSlots, houseSlots, textSlots, numberSlots);
  }

  // What the marker (without its braces) shows with the slots filled above, or
  // nothing to look for.
  std::string sShown(const std::string& marker) {
    // A marker counts when it is one letter, one digit, and then the end or a dot: p0.name has
    // slot 0 and property .name, while year + 1 fails on its second character and p10.name on its
    // third.
    if (marker.size() < 2 || marker[1] < '0' || marker[1] > '9') return "";
    if (marker.size() > 2 && marker[2] != '.') return "";
    const char kind = marker[0];
    const int slot = marker[1] - '0';
    const std::string property = marker.substr(2);
    if (property.empty() && kind == 't' && slot < kTextSlots) return texts[slot];
    if (property.empty() && kind == 'n' && slot < kNumberSlots)
      return std::to_string(numberSlots[slot]);
    if (kind == 'p') {
      const FakePerson& p = persons[slot];
      if (property == ".name") return p.family + p.given;
      if (property == ".family") return p.family;
      if (property == ".given") return p.given;
      if (property == ".house.name") return p.house->name;
      // Chains other than .house.name give nothing to look for, and the caller skips them.
      return "";
    }
    if (kind == 'c' && slot < kCastleSlots) return property == ".name" ? castles[slot].name : "";
    if (kind == 'h' && slot < kHouseSlots) return property == ".name" ? houses[slot].name : "";
    return "";
  }

  std::vector<FakePerson> persons;
  std::vector<FakeCastle> castles;
  std::vector<FakeHouse> houses;
  std::vector<std::string> texts;
  MMessageCommander personSlots[kCommanderSlots];
  MMessageCastle castleSlots[kCastleSlots];
  MMessageHouse houseSlots[kHouseSlots];
  const char* textSlots[kTextSlots] = {};
  uint16_t numberSlots[kNumberSlots] = {};
};

TEST_F(MessageCatalogueTest, TheListHoldsEachNumberOnceAndTheCatalogueHasThemAll) {
  const std::vector<uint16_t> numbers = zmtools::pCitedMessageNumbers();
  ASSERT_FALSE(numbers.empty()) << "the list of cited message numbers is missing";
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  EXPECT_EQ(std::set<uint16_t>(numbers.begin(), numbers.end()).size(), numbers.size());
  // Every listed number has its entry in the catalogue files.
  const std::map<uint16_t, std::string> sources = catalogueSources();
  for (uint16_t n : numbers) EXPECT_EQ(sources.count(n), 1u) << n;
}

TEST_F(MessageCatalogueTest, EveryCitedMessageShowsItsTextAndArguments) {
  std::string error;
  // The data must be written before the resident block is loaded from it.
  ASSERT_TRUE(zmtools::bWriteMessageData(sh().root(), error)) << error;
  vLoadResidentMessages(0);
  const std::map<uint16_t, std::string> sources = catalogueSources();
  // This is what the engine shows in place of a message when a record accessor fails.
  const std::string buildFailed = sj("うっ……");

  // Compared with the loads at the end, which depends on the ascending order of the list. A cited
  // message that called into another paged block would raise the count, since the caller's block
  // is read again on return.
  std::set<uint16_t> pagedBlocks;
  // Taken after the resident block is in, so the difference counts the paged blocks alone.
  const uint32_t loadsBefore = iMessageBlockLoads();
  for (uint16_t n : zmtools::pCitedMessageNumbers()) {
    SCOPED_TRACE(n);
    const std::string text = sRunWithEverySlot(n);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text, buildFailed);
    // Placeholders and texts fit whole: nothing was cut at the output's end.
    EXPECT_LT(text.size(), static_cast<size_t>(kOutputLimit)) << utf8FromSjis(text);
    // Message 18015 belongs to block 18; numbers below 1000 are resident and cost no load.
    if (n >= kMessagesPerBlock) pagedBlocks.insert(n / kMessagesPerBlock);

    auto source = sources.find(n);
    ASSERT_NE(source, sources.end());
    const std::string& from = source->second;
    // Looks at the markers without following conditions, so a name inside a branch that is not
    // taken fails the search as well.
    for (size_t open = from.find('{'); open != std::string::npos; open = from.find('{', open + 1)) {
      const size_t close = from.find('}', open);
      if (close == std::string::npos) break;
      const std::string inside = from.substr(open + 1, close - open - 1);
      const std::string shown = sShown(inside);
      if (shown.empty()) continue;
      EXPECT_NE(text.find(shown), std::string::npos) << "{" << inside << "} in " << utf8FromSjis(text);
    }
  }
  // Walked in order, each paged block is read once.
  EXPECT_EQ(iMessageBlockLoads() - loadsBefore, pagedBlocks.size());
}

TEST_F(MessageCatalogueTest, CourtRankLinesKeepOneFormatSlot) {
  // The court's lines that callers use as a format for a court rank's name.
  std::string error;
  ASSERT_TRUE(zmtools::bWriteMessageData(sh().root(), error)) << error;
  vLoadResidentMessages(0);
  for (uint16_t n : {25081, 25115, 25118}) {
    SCOPED_TRACE(n);
    const std::string text = sRunWithEverySlot(n);
    ASSERT_NE(text.find("%s"), std::string::npos) << utf8FromSjis(text);
    // The first and the last percent sign being the same one proves there is exactly one.
    EXPECT_EQ(text.find('%'), text.rfind('%')) << utf8FromSjis(text);
  }
  // Every other cited text is shown as it stands, so none holds a format mark.
  for (uint16_t n : zmtools::pCitedMessageNumbers()) {
    if (n == 25081 || n == 25115 || n == 25118) continue;
    EXPECT_EQ(std::string(sRunWithEverySlot(n)).find('%'), std::string::npos) << n;
  }
}

}  // namespace
}  // namespace zmtest
