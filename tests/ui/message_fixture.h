// The base of the message engine and compiler tests: a scripted host whose
// installation folder receives the message data the test builds, the engine back
// at its start state, and a small fake of the game's records installed as the
// engine's record reader.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/util.h"
#include "tests/support/engine_test.h"
#include "tools/pack_writer.h"
#include "ui/message.h"
#include "ui/game_services.h"

namespace zmtest {

struct FakeHouse;
struct FakeCastle;

// Names are given in UTF-8 and kept in Shift-JIS, as the game keeps them.
//
// A person as far as messages see one. The record classes live in layers above the
// engine, so the fake objects stand in for them through pointer casts.
struct FakePerson {
  FakePerson(std::string familyName = "", std::string givenName = "")
      : family(sj(familyName.c_str())), given(sj(givenName.c_str())) {}
  std::string family;
  std::string given;
  FakeHouse* house = nullptr;
  FakeCastle* castle = nullptr;
  int32_t status = 1;
  bool female = false;
  FakePerson* spouse = nullptr;
  FakePerson* parent = nullptr;
  int32_t affinity = 0;
  bool kinOfDaimyo = false;
  std::map<int32_t, int32_t> properties;
  // Runs when a name of this person is read (for faults in the middle of a message).
  std::function<void()> onName;
};

struct FakeCastle {
  FakeCastle(std::string castleName = "") : name(sj(castleName.c_str())) {}
  std::string name;
  FakeHouse* owner = nullptr;
  FakePerson* lord = nullptr;
  std::map<int32_t, int32_t> properties;
};

struct FakeHouse {
  FakeHouse(std::string houseName = "", int32_t houseNumber = 0)
      : name(sj(houseName.c_str())), number(houseNumber) {}
  std::string name;
  int32_t number = 0;
  FakePerson* head = nullptr;
  FakeCastle* capital = nullptr;
  std::map<int32_t, int32_t> properties;
};

inline MCommander* asRecord(FakePerson& p) { return reinterpret_cast<MCommander*>(&p); }
inline MCastle* asRecord(FakeCastle& c) { return reinterpret_cast<MCastle*>(&c); }
inline MHouse* asRecord(FakeHouse& h) { return reinterpret_cast<MHouse*>(&h); }

class FakeRecords : public MMessageRecords {
 public:
  int32_t year = 1560;
  int32_t season = 2;
  int32_t month = 7;
  // The person pointers the last two-person question received.
  MCommander* lastFirst = reinterpret_cast<MCommander*>(1);
  MCommander* lastSecond = reinterpret_cast<MCommander*>(1);

  static FakePerson* of(MCommander* c) { return reinterpret_cast<FakePerson*>(c); }
  static FakeCastle* of(MCastle* c) { return reinterpret_cast<FakeCastle*>(c); }
  static FakeHouse* of(MHouse* h) { return reinterpret_cast<FakeHouse*>(h); }

  std::string sFullName(MCommander* c) override {
    FakePerson* p = of(c);
    if (p == nullptr) return "";
    if (p->onName) p->onName();
    return p->family + p->given;
  }
  std::string sFamilyName(MCommander* c) override { return of(c) ? of(c)->family : ""; }
  std::string sGivenName(MCommander* c) override { return of(c) ? of(c)->given : ""; }
  MHouse* pHouseOf(MCommander* c) override {
    return of(c) && of(c)->house ? asRecord(*of(c)->house) : nullptr;
  }
  MCastle* pCastleOf(MCommander* c) override {
    return of(c) && of(c)->castle ? asRecord(*of(c)->castle) : nullptr;
  }
  int32_t iStatus(MCommander* c) override { return of(c) ? of(c)->status : 0; }
  bool bIsFemale(MCommander* c) override { return of(c) && of(c)->female; }
  bool bIsMale(MCommander* c) override { return of(c) && !of(c)->female; }
  int32_t iPropertyValue(MCommander* c, int32_t property) override {
    if (of(c) == nullptr) return 0;
    auto it = of(c)->properties.find(property);
    return it == of(c)->properties.end() ? 0 : it->second;
  }
  int32_t iAffinityDistance(MCommander* a, MCommander* b) override {
    vSeen(a, b);
    if (!of(a) || !of(b)) return 8;
    return std::abs(of(a)->affinity - of(b)->affinity);
  }
  bool bIsParentOrChildOf(MCommander* a, MCommander* b) override {
    vSeen(a, b);
    return of(a) && of(b) && (of(a)->parent == of(b) || of(b)->parent == of(a));
  }
  bool bIsSiblingOf(MCommander* a, MCommander* b) override {
    vSeen(a, b);
    return of(a) && of(b) && of(a) != of(b) && of(a)->parent != nullptr &&
           of(a)->parent == of(b)->parent;
  }
  bool bIsRelatedTo(MCommander* a, MCommander* b) override {
    return bIsParentOrChildOf(a, b) || bIsSiblingOf(a, b) || bIsSpouseOf(a, b);
  }
  bool bIsSpouseOf(MCommander* a, MCommander* b) override {
    vSeen(a, b);
    return of(a) && of(b) && of(a)->spouse == of(b);
  }
  bool bIsKinOfDaimyo(MCommander* c) override {
    vSeen(c, nullptr);
    return of(c) && of(c)->kinOfDaimyo;
  }

  std::string sDisplayName(MCastle* c) override { return of(c) ? of(c)->name : ""; }
  MHouse* pOwnerOf(MCastle* c) override {
    return of(c) && of(c)->owner ? asRecord(*of(c)->owner) : nullptr;
  }
  MCommander* pLordOf(MCastle* c) override {
    return of(c) && of(c)->lord ? asRecord(*of(c)->lord) : nullptr;
  }
  int32_t iColumnSortKey(MCastle* c, int32_t property) override {
    if (of(c) == nullptr) return 0;
    auto it = of(c)->properties.find(property);
    return it == of(c)->properties.end() ? 0 : it->second;
  }

  std::string sHouseName(MHouse* h) override { return of(h) ? of(h)->name : ""; }
  int32_t iHouseNumber(MHouse* h) override { return of(h) ? of(h)->number : 0; }
  MCommander* pHeadOf(MHouse* h) override {
    return of(h) && of(h)->head ? asRecord(*of(h)->head) : nullptr;
  }
  MCastle* pCapitalOf(MHouse* h) override {
    return of(h) && of(h)->capital ? asRecord(*of(h)->capital) : nullptr;
  }
  int32_t iColumnSortKey(MHouse* h, int32_t property) override {
    if (of(h) == nullptr) return 0;
    auto it = of(h)->properties.find(property);
    return it == of(h)->properties.end() ? 0 : it->second;
  }

  int32_t iYear() override { return year; }
  int32_t iSeason() override { return season; }
  int32_t iMonth() override { return month; }

 private:
  void vSeen(MCommander* a, MCommander* b) {
    lastFirst = a;
    lastSecond = b;
  }
};

class MessageTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    vResetMessagesForTest();
    vResetRandomForTest();
    gGameServices.messageRecords = &records;
  }

  void TearDown() override {
    vResetMessagesForTest();
    EngineTest::TearDown();
  }

  using MBytes = zmtools::MBytes;

  static MBytes B(const std::string& bytes) { return MBytes(bytes.begin(), bytes.end()); }

  // A block of the given scripts, message i at index i.
  static MBytes Block(const std::vector<MBytes>& scripts) {
    MBytes block(2 + 2 * scripts.size(), 0);
    block[0] = static_cast<uint8_t>(scripts.size());
    block[1] = static_cast<uint8_t>(scripts.size() >> 8);
    for (size_t i = 0; i < scripts.size(); ++i) {
      block[2 + 2 * i] = static_cast<uint8_t>(block.size());
      block[3 + 2 * i] = static_cast<uint8_t>(block.size() >> 8);
      block.insert(block.end(), scripts[i].begin(), scripts[i].end());
    }
    return block;
  }

  // Writes the message data with these blocks and loads the resident block.
  void vWriteData(const std::vector<MBytes>& blocks) {
    vWriteFile(zmtools::pPackCompressed(blocks));
    vLoadResidentMessages(0);
  }

  void vWriteFile(const MBytes& bytes) {
    std::ofstream out(sh().root() / "MESSAGE.KDX", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
  }

  // Places one script as message 0 of the resident block and runs it.
  std::string sRunScript(const std::string& script) {
    EXPECT_TRUE(bPlaceMessageBlock(0, Block({B(script)})));
    return sRun(0);
  }

  static std::string sRun(uint16_t n) {
    return sMessageText(n, nullptr, nullptr, nullptr, nullptr, nullptr);
  }

  // Fills the person slots 0.. with the given people, the rest none.
  static void vSetPersons(std::initializer_list<FakePerson*> people) {
    MMessageCommander slots[messageformat::kCommanderSlots];
    size_t i = 0;
    for (FakePerson* p : people) slots[i++] = p ? asRecord(*p) : nullptr;
    MMessageCastle castles[messageformat::kCastleSlots];
    MMessageHouse houses[messageformat::kHouseSlots];
    const char* texts[messageformat::kTextSlots] = {};
    const uint16_t numbers[messageformat::kNumberSlots] = {};
    // Any message fills the slots; 999 reads no block from the file.
    sMessageText(999, slots, castles, houses, texts, numbers);
  }

  FakeRecords records;
};

inline const std::string kRet = "\x05\x05\x05";

}  // namespace zmtest
