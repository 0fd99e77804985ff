// The message engine on arbitrary message data. An input whose first byte is even
// is the whole file "MESSAGE.KDX" (pack index, decoder and engine); an odd one is
// split into two unpacked blocks placed straight into the work area, block 0 and
// block 1, so that mutations reach the scripts without passing the compression.
// A set of messages of both blocks and beyond is run with every slot filled. No
// read or write may leave the work area, the slots or the output buffer, and every
// text must end within its 256 bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>

#include "host/scripted/scripted_host.h"
#include "ui/message.h"
#include "ui/game_services.h"

namespace {

// Stand-ins for records: distinct addresses the fake maps to small facts.
alignas(8) char gPeople[10][8];
alignas(8) char gCastles[6][8];
alignas(8) char gHouses[6][8];

int32_t iIndex(const void* record, const void* first, size_t stride, int32_t count) {
  if (record == nullptr) return -1;
  const auto delta = reinterpret_cast<const char*>(record) - reinterpret_cast<const char*>(first);
  if (delta < 0 || delta % static_cast<std::ptrdiff_t>(stride) != 0) return -1;
  const auto i = delta / static_cast<std::ptrdiff_t>(stride);
  return i < count ? static_cast<int32_t>(i) : -1;
}

class FuzzRecords : public MMessageRecords {
 public:
  static int32_t person(MCommander* c) { return iIndex(c, gPeople, 8, 10); }
  static int32_t castle(MCastle* c) { return iIndex(c, gCastles, 8, 6); }
  static int32_t house(MHouse* h) { return iIndex(h, gHouses, 8, 6); }
  static MCommander* personAt(int32_t i) { return reinterpret_cast<MCommander*>(gPeople[i % 10]); }
  static MCastle* castleAt(int32_t i) { return reinterpret_cast<MCastle*>(gCastles[i % 6]); }
  static MHouse* houseAt(int32_t i) { return reinterpret_cast<MHouse*>(gHouses[i % 6]); }

  std::string sFullName(MCommander* c) override {
    return person(c) < 0 ? "" : "\x96\xBC\x91\x4F" + std::to_string(person(c));
  }
  std::string sFamilyName(MCommander* c) override { return person(c) < 0 ? "" : "fam"; }
  // A long name, to reach the cuts of the expression's text buffer.
  std::string sGivenName(MCommander* c) override {
    return person(c) < 0 ? "" : std::string(150, '\x82') + "\xA0";
  }
  MHouse* pHouseOf(MCommander* c) override { return person(c) < 0 ? nullptr : houseAt(person(c)); }
  MCastle* pCastleOf(MCommander* c) override {
    return person(c) < 0 ? nullptr : castleAt(person(c));
  }
  int32_t iStatus(MCommander* c) override { return person(c); }
  bool bIsFemale(MCommander* c) override { return person(c) % 2 == 1; }
  bool bIsMale(MCommander* c) override { return person(c) % 2 == 0; }
  int32_t iPropertyValue(MCommander* c, int32_t p) override { return person(c) * 1000 + p; }
  int32_t iAffinityDistance(MCommander* a, MCommander* b) override {
    return std::abs(person(a) - person(b)) % 9;
  }
  bool bIsParentOrChildOf(MCommander* a, MCommander* b) override {
    return person(a) + 1 == person(b);
  }
  bool bIsSiblingOf(MCommander* a, MCommander* b) override { return person(a) == person(b); }
  bool bIsRelatedTo(MCommander* a, MCommander* b) override { return person(a) < person(b); }
  bool bIsSpouseOf(MCommander* a, MCommander* b) override { return person(a) + person(b) == 9; }
  bool bIsKinOfDaimyo(MCommander* c) override { return person(c) == 0; }
  std::string sDisplayName(MCastle* c) override { return castle(c) < 0 ? "" : "castle"; }
  MHouse* pOwnerOf(MCastle* c) override { return castle(c) < 0 ? nullptr : houseAt(castle(c)); }
  MCommander* pLordOf(MCastle* c) override { return castle(c) < 0 ? nullptr : personAt(castle(c)); }
  int32_t iColumnSortKey(MCastle* c, int32_t p) override { return castle(c) - p; }
  std::string sHouseName(MHouse* h) override { return house(h) < 0 ? "" : "house"; }
  int32_t iHouseNumber(MHouse* h) override { return house(h) + 1; }
  MCommander* pHeadOf(MHouse* h) override {
    return house(h) < 0 ? nullptr : personAt(house(h) + 3);
  }
  MCastle* pCapitalOf(MHouse* h) override {
    return house(h) < 0 ? nullptr : castleAt(house(h) + 1);
  }
  int32_t iColumnSortKey(MHouse* h, int32_t p) override { return house(h) * -7 + p; }
  int32_t iYear() override { return 1582; }
  int32_t iSeason() override { return 1; }
  int32_t iMonth() override { return 6; }
};

FuzzRecords gRecords;

host::ScriptedHost& fuzzHost() {
  static host::ScriptedHost* installed = [] {
    host::install(std::make_unique<host::ScriptedHost>());
    return &host::scripted();
  }();
  return *installed;
}

void vRunMessages() {
  MMessageCommander people[messageformat::kCommanderSlots];
  for (int32_t i = 0; i < messageformat::kCommanderSlots; ++i) people[i] = FuzzRecords::personAt(i);
  MMessageCastle castles[messageformat::kCastleSlots];
  for (int32_t i = 0; i < messageformat::kCastleSlots; ++i) castles[i] = FuzzRecords::castleAt(i);
  MMessageHouse houses[messageformat::kHouseSlots];
  for (int32_t i = 0; i < messageformat::kHouseSlots; ++i) houses[i] = FuzzRecords::houseAt(i);
  const std::string longText(300, 'T');
  const char* texts[messageformat::kTextSlots] = {"text", longText.c_str(), "", nullptr,
                                                  "\x8A\xBF"};
  const uint16_t numbers[messageformat::kNumberSlots] = {0, 1, 1582, 65535, 7};
  static constexpr uint16_t kNumbers[] = {0,   1,    2,    3,    4,    5,    6,    7,
                                          999, 1000, 1001, 1002, 1003, 2000, 65535};
  for (uint16_t n : kNumbers) {
    const char* text = sMessageText(n, people, castles, houses, texts, numbers);
    if (std::strlen(text) > 255) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::ScriptedHost& sh = fuzzHost();
  if (size == 0) return 0;
  vResetMessagesForTest();
  gGameServices.messageRecords = &gRecords;
  const std::span<const uint8_t> rest(data + 1, size - 1);
  if ((data[0] & 1) == 0) {
    {
      std::ofstream out(sh.root() / "MESSAGE.KDX", std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(rest.data()),
                static_cast<std::streamsize>(rest.size()));
    }
    vLoadResidentMessages(0);
  } else {
    // Blocks of other numbers must not come from a file an earlier input left.
    std::error_code ignored;
    std::filesystem::remove(sh.root() / "MESSAGE.KDX", ignored);
    // The second byte says where block 0 ends.
    const size_t split =
        rest.empty() ? 0 : std::min<size_t>(rest.size(), 1 + rest[0] * rest.size() / 256);
    bPlaceMessageBlock(0,
                       rest.subspan(std::min<size_t>(1, rest.size()), split > 0 ? split - 1 : 0));
    bPlaceMessageBlock(1, rest.subspan(split));
  }
  vRunMessages();
  return 0;
}
