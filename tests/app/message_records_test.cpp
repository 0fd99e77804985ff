// The message engine over the program's own record reader: a sample scenario's
// houses, castles and persons fill every argument slot, and every message the
// program asks for runs to a text without a fault.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "tests/support/game_test.h"
#include "tools/message_compiler.h"
#include "ui/game_services.h"
#include "ui/message.h"
#include "world/data_faults.h"
#include "world/save_game.h"
#include "world/world.h"

namespace zmtest {
namespace {

using namespace messageformat;

// Runs the message engine on records loaded from a real scenario, not on hand-made ones. SetUp
// copies three data files from the ZM_SAMPLE_DIR folder into the test's root, loads scenario 1
// from there and then clears the fault count. One test looks for a name in a single message; the
// other calls vFillSlots first, formats each cited number and judges the whole loop by the fault
// and missing-service counters.
class WorldMessages : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    const char* dir = std::getenv("ZM_SAMPLE_DIR");
    ASSERT_NE(dir, nullptr) << "ZM_SAMPLE_DIR is not set";
    for (const char* name : {"MESSAGE.KDX", "MAPDATA.KDX", "SNDATA02.KDX"}) {
      std::error_code error;
      std::filesystem::copy_file(std::filesystem::path(dir) / name, sh().root() / name,
                                 std::filesystem::copy_options::overwrite_existing, error);
      ASSERT_FALSE(error) << name << ": " << error.message();
    }
    ASSERT_EQ(iLoadScenarioFile(1), SAVE_OK);  // "C:SNDATA02.KDX"
    vLoadResidentMessages(0);
    // Faults counted during loading must not reach the zero check after the cited messages.
    vResetDataFaults();
  }

  // Houses, their heads and capitals, in the argument slots.
  void vFillSlots() {
    int32_t h = 0;
    // h counts filled slots separately from n, so an invalid house leaves no gap: if house 2 is
    // invalid, house 3 goes to slot 1.
    for (int32_t n = 1; n <= kHouseCount && h < kHouseSlots; ++n) {
      const MHouseHandle house = gWorld.pHouse(n);
      if (!house->bIsValid()) continue;
      houses[h] = house;
      castles[h] = house->pCapital();
      persons[h] = house->pHead();
      ++h;
    }
    // The slots left without a house head get commanders by slot number: with h at 3, slot 3 gets
    // commander 103.
    for (int32_t i = h; i < kCommanderSlots; ++i) persons[i] = gWorld.pCommander(100 + i);
  }

  MMessageCommander persons[kCommanderSlots];
  MMessageCastle castles[kCastleSlots];
  MMessageHouse houses[kHouseSlots];
};

TEST_F(WorldMessages, NamesComeFromTheRecords) {
  const MHouseHandle house = gWorld.pHouse(1);
  ASSERT_TRUE(house->bIsValid());
  const std::string text = sMessageOfCommander(21083, house->pHead());
  EXPECT_NE(text.find(house->pHead()->sFullName()), std::string::npos) << text;
}

TEST_F(WorldMessages, EveryCitedMessageRunsWithoutAFault) {
  vFillSlots();
  const char* texts[kTextSlots] = {"a", "b", "c", "d", "e"};
  const uint16_t numbers[kNumberSlots] = {1, 2, 3, 4, 5};
  const std::vector<uint16_t> cited = zmtools::pCitedMessageNumbers();
  // With an empty list the loop would pass without formatting anything.
  ASSERT_FALSE(cited.empty());
  for (uint16_t n : cited) {
    const std::string text = sMessageText(n, persons, castles, houses, texts, numbers);
    EXPECT_FALSE(text.empty()) << "message " << n;
  }
  EXPECT_EQ(iDataFaultCount(), 0);
  EXPECT_EQ(iMissingServiceReports(), 0);
}

}  // namespace
}  // namespace zmtest
