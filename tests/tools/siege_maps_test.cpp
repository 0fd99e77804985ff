// The siege maps of the sample installation (ZM_SAMPLE_DIR): all 65 load through
// the game's own reader and keep the map rules measured against their backgrounds,
// and every castle of the five scenarios finds its map.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/siege/siege.h"
#include "host/scripted/scripted_host.h"
#include "people/castle.h"
#include "tests/support/game_test.h"
#include "tools/sample_siege_maps.h"
#include "tools/sample_world.h"
#include "world/save_game.h"
#include "world/world.h"

namespace zmtest {
namespace {

class SiegeMapsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    const char* dir = std::getenv("ZM_SAMPLE_DIR");
    if (!dir || !std::filesystem::exists(std::filesystem::path(dir) / "ATKDATA.KDX")) {
      GTEST_SKIP() << "ZM_SAMPLE_DIR does not name a written sample installation";
    }
    host::install(std::make_unique<host::ScriptedHost>(std::filesystem::path(dir)));
  }
  void TearDown() override {
    if (host::installed()) host::uninstall();
    GameTest::TearDown();
  }

  static std::string sJoined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += "\n  " + line;
    return all;
  }
};

TEST_F(SiegeMapsTest, EveryMapLoadsAndKeepsTheRulesOfItsBackground) {
  for (int32_t map = 1; map <= zmtools::kSampleSiegeMaps; ++map) {
    ASSERT_TRUE(gSiege.bLoadMap(map)) << "map " << map;
    const int32_t kind = zmtools::iSampleSiegeMapKind(map);
    EXPECT_EQ(kind, map == kSharedSiegeMap ? kSharedSiegeMapKind : 0);
    const std::vector<std::string> broken = zmtools::sBrokenSiegeMapRules(kind);
    EXPECT_TRUE(broken.empty()) << "map " << map << " (background " << 2467 + kind << "):" << sJoined(broken);
  }
  EXPECT_FALSE(gSiege.bLoadMap(zmtools::kSampleSiegeMaps + 1)) << "the file holds 65 maps and no more";
}

// A castle fights on the map of its number, or on the shared map for the shared
// kind; that map must exist and fit the background the castle's kind shows.
TEST_F(SiegeMapsTest, EveryCastleOfEveryScenarioHasItsMap) {
  for (int32_t scenario = 0; scenario < zmtools::kSampleScenarioCount; ++scenario) {
    ASSERT_EQ(iLoadScenarioFile(scenario), SAVE_OK) << "scenario " << scenario + 1;
    for (int32_t id = 1; id <= kCastleCount; ++id) {
      const MCastleHandle castle = gWorld.pCastle(id);
      if (!castle->bIsValid()) continue;
      const int32_t kind = castle->iSiegeMapKind();
      const int32_t map = kind == kSharedSiegeMapKind ? kSharedSiegeMap : castle->iId();
      ASSERT_TRUE(gSiege.bLoadMap(map)) << "scenario " << scenario + 1 << ", castle " << id;
      EXPECT_EQ(zmtools::iSampleSiegeMapKind(map), kind) << "scenario " << scenario + 1 << ", castle " << id;
      const std::vector<std::string> broken = zmtools::sBrokenSiegeMapRules(kind);
      EXPECT_TRUE(broken.empty()) << "scenario " << scenario + 1 << ", castle " << id << sJoined(broken);
    }
  }
}

}  // namespace
}  // namespace zmtest
