// The map, the main map picture and the five scenarios of the sample installation
// (ZM_SAMPLE_DIR): each loads through the game's own readers, and the world it
// gives keeps the rules the game relies on: the map's size, regions and fixed
// sites, castles on their cells with lands around them and neighbours near each
// other, houses headed from one of their own castles, chains that agree with the
// owners, and the casts the historical events ask for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "map/hex_map.h"
#include "map/overview_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "people/people_tables.h"
#include "platform/file.h"
#include "tools/sample_map.h"
#include "tools/sample_world.h"
#include "units/unit.h"
#include "world/court_rank.h"
#include "world/data_faults.h"
#include "world/game_state.h"
#include "world/post.h"
#include "world/save_bytes.h"
#include "world/world.h"
#include "world/save_game.h"
#include "tests/support/game_test.h"

namespace zmtest {
namespace {

using zmtools::MBytes;

constexpr size_t kScenarioBytes = 375560;
// Where each section starts in a scenario file (no header).
constexpr size_t kHousesAt = 208;
constexpr size_t kCastlesAt = kHousesAt + 64 * 280;
constexpr size_t kCommandersAt = kCastlesAt + 64 * 52;
constexpr size_t kTreasuresAt = kCommandersAt + 744 * 92;
constexpr size_t kCourtRanksAt = kTreasuresAt + 200 * 32;
constexpr size_t kPostsAt = kCourtRanksAt + 250 * 22;
constexpr size_t kUnitsAt = kPostsAt + 7 * 20;
constexpr size_t kCellsAt = kUnitsAt + 744 * 82;

class SampleWorldTest : public zmtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    const char* dir = std::getenv("ZM_SAMPLE_DIR");
    if (!dir || !std::filesystem::exists(std::filesystem::path(dir) / "SNDATA01.KDX")) {
      GTEST_SKIP() << "ZM_SAMPLE_DIR does not name a written sample installation";
    }
    folder = dir;
    host::install(std::make_unique<host::ScriptedHost>(folder));
  }
  void TearDown() override {
    if (host::installed()) host::uninstall();
    GameTest::TearDown();
  }

  MBytes readFile(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    return MBytes(std::istreambuf_iterator<char>(in), {});
  }

  static std::string scenarioName(int32_t s) { return "SNDATA0" + std::to_string(s + 1) + ".KDX"; }

  // Loads a scenario the way the game loads a new game: the nine sections through
  // their readers, then the buffered records applied in the game's order.
  void loadScenario(int32_t s) {
    vResetWorldDatabaseForTest();
    vResetPeopleForTest();
    vResetUnitsForTest();
    vResetMapForTest();
    vResetDataFaults();
    gWorld.houses.vBindToTable();
    gWorld.castles.vBindToTable();
    gWorld.commanders.vBindToTable();
    gWorld.treasures.vBindToTable();
    gWorld.courtRanks.vBindToTable();
    gWorld.units.vBindToTable();
    gWorld.posts.vBindToTable();
    MFile file;
    ASSERT_TRUE(file.bOpen(("C:" + scenarioName(s)).c_str(), 0));
    std::vector<uint8_t> state(208), houses(64 * 280), castles(64 * 52), persons(744 * 92), treasures(200 * 32),
        ranks(250 * 22), posts(7 * 20), units(744 * 82);
    gGameState.vReadSaveSection(file, state.data());
    gWorld.houses.vReadSaveSection(file, houses.data());
    gWorld.castles.vReadSaveSection(file, castles.data());
    gWorld.commanders.vReadSaveSection(file, persons.data());
    gWorld.treasures.vReadSaveSection(file, treasures.data());
    gWorld.courtRanks.vReadSaveSection(file, ranks.data());
    gWorld.posts.vReadSaveSection(file, posts.data());
    gWorld.units.vReadSaveSection(file, units.data());
    ASSERT_EQ(gHexMap.iLoad(file.handle), MAPFILE_OK) << gHexMap.sLoadMessage();
    bCloseFile(file.handle);
    gWorld.houses.vApplySaveRecords(houses.data(), true);
    gWorld.commanders.vApplySaveRecords(persons.data(), true);
    gWorld.castles.vApplySaveRecords(castles.data(), true);
    gWorld.treasures.vApplySaveRecords(treasures.data(), true);
    gWorld.courtRanks.vApplySaveRecords(ranks.data(), true);
    gWorld.posts.vApplySaveRecords(posts.data(), true);
    gWorld.units.vApplySaveRecords(units.data(), true);
    gWorld.vIndexUnits();
  }

  static MCommander& person(int32_t n) { return gCommanders[n - 1]; }
  static MCastle& castle(int32_t id) { return gCastles[id - 1]; }
  static MCommanderHandle daimyoOf(int32_t n) { return person(n).pDaimyo(); }
  static bool isDaimyo(int32_t n) { return person(n).bIsDaimyo(); }
  static bool headOfOwner(int32_t castleId, int32_t n) { return castle(castleId).pOwnerHead() == MCommanderHandle(person(n)); }
  static bool servesUnder(int32_t n, int32_t head) { return person(n).bIsRetainer() && daimyoOf(n) == MCommanderHandle(person(head)); }
  static bool staysAt(int32_t n, int32_t castleId) { return person(n).pCastle() == MCastleHandle(castle(castleId)); }

  std::filesystem::path folder;
};

TEST_F(SampleWorldTest, MapDataIsOneTerrainCodePerCellAndTheGeneratorsOwn) {
  const MBytes data = readFile("MAPDATA.KDX");
  ASSERT_EQ(data.size(), static_cast<size_t>(kMapCells));
  EXPECT_EQ(data, zmtools::pBuildMapData(zmtools::pSampleMap()));
  EXPECT_EQ(gHexMap.iLoadTerrain(), MAPFILE_OK) << gHexMap.sLoadMessage();
  std::set<int32_t> kinds;
  for (int32_t x = 0; x < kMapWidth; ++x) {
    for (int32_t y = 0; y < kMapHeight; ++y) {
      const int32_t t = gHexMap.iTerrain(MPoint(x, y));
      ASSERT_GE(t, TERRAIN_SEA) << x << "," << y;
      ASSERT_LE(t, TERRAIN_HAKATA) << x << "," << y;
      kinds.insert(gHexMap.iTerrainClass(MPoint(x, y)));
    }
  }
  // Sea, lake, mountains, hills, plain, marsh, beach, bay, horse ground, palace,
  // estuary, road, bridge, castle, big town: every class of the game.
  EXPECT_EQ(kinds.size(), 15u);
}

TEST_F(SampleWorldTest, MapHasRegionsPalacePortsMinesAndCastlesOnTheirSites) {
  loadScenario(0);
  int32_t regionCells[12] = {};
  int32_t castleCells = 0;
  std::map<int32_t, int32_t> featureCount;
  for (int32_t x = 0; x < kMapWidth; ++x) {
    for (int32_t y = 0; y < kMapHeight; ++y) {
      const MPoint p(x, y);
      const int32_t r = gHexMap.iRegion(p);
      if (r >= 0) ++regionCells[r];
      if (gHexMap.bIsCastleTerrain(p)) ++castleCells;
      ++featureCount[gHexMap.iFeatureClass(p)];
    }
  }
  for (int32_t r = 0; r < 12; ++r) EXPECT_GT(regionCells[r], 0) << "region " << r;
  EXPECT_EQ(castleCells, kCastleCount);
  // Fields, paddies, towns, ports, forests, mines, villages and rivers are there.
  for (int32_t featureClass : {0, 1, 2, 3, 4, 6, 8, 11, 12}) EXPECT_GT(featureCount[featureClass], 0) << featureClass;

  EXPECT_EQ(gHexMap.iTerrain(MPoint(72, 72)), TERRAIN_PALACE);
  for (int32_t i = 0; i < kPortSiteCount; ++i) {
    const MPoint p = ptPortSite(i);
    SCOPED_TRACE("port site " + std::to_string(i));
    EXPECT_TRUE(gHexMap.bIsPort(p));
    EXPECT_TRUE(gHexMap.bIsBay(p));
    bool shore = false;
    for (int32_t dir = 0; dir < 4; ++dir) {
      MPoint q = p;
      if (bStepCell(q, dir) && !gHexMap.bIsWater(q)) shore = true;
    }
    EXPECT_TRUE(shore);
  }
  for (int32_t i = 0; i < kGoldMineSiteCount; ++i) EXPECT_TRUE(gHexMap.bIsGoldMine(ptGoldMineSite(i))) << i;

  for (int32_t id = 1; id <= kCastleCount; ++id) {
    SCOPED_TRACE("castle " + std::to_string(id));
    const MPoint cell = castle(id).pPosition();
    EXPECT_TRUE(gHexMap.bIsCastleTerrain(cell));
    EXPECT_EQ(gHexMap.pCastleOnCell(cell), MCastleHandle(castle(id)));
    EXPECT_EQ(gHexMap.iRegion(cell), zmtools::pSampleMap().castleRegion[static_cast<size_t>(id - 1)]);
    // Its lands: the cells around it within its scale that it claims.
    int32_t lands = 0;
    for (int32_t x = cell.x - 8; x <= cell.x + 8; ++x) {
      for (int32_t y = cell.y - 8; y <= cell.y + 8; ++y) {
        if (gHexMap.iDistance(cell, MPoint(x, y)) > castle(id).iScale()) continue;
        if (gHexMap.iCastleNo(MPoint(x, y)) == id) ++lands;
      }
    }
    EXPECT_GE(lands, 7);
  }
}

TEST_F(SampleWorldTest, CastlesLieNearTheirNeighboursOfTheTable) {
  loadScenario(0);
  for (int32_t id = 1; id <= kCastleCount; ++id) {
    const MPoint here = castle(id).pPosition();
    for (int32_t other = 1; other <= kCastleCount; ++other) {
      if (other == id) continue;
      const int32_t d = gHexMap.iDistance(here, castle(other).pPosition());
      if (castle(id).bIsNeighbourOf(MCastleHandle(castle(other))) ||
          castle(other).bIsNeighbourOf(MCastleHandle(castle(id)))) {
        EXPECT_LE(d, 40) << id << " and its neighbour " << other;
      }
    }
  }
}

// The overview map shows every castle at a fixed point: the sample puts the castle
// on the cell under it, on land, so that the overview's marks and its pictures
// agree with the map.
TEST_F(SampleWorldTest, EveryCastleLiesUnderItsOverviewPointOnLand) {
  loadScenario(0);
  for (int32_t id = 1; id <= kCastleCount; ++id) {
    SCOPED_TRACE("castle " + std::to_string(id));
    const MPoint cell = castle(id).pPosition();
    const MRect point = pCastlePointArea(id);
    const MRect box = pOverviewCellBox(cell);
    // The cell's box lies within a few pixels of the point's middle (a castle moved
    // off a fixed site stays beside it).
    EXPECT_LE(std::abs(box.x + 2 - (point.x + 4)), 8);
    EXPECT_LE(std::abs(box.y + 1 - (point.y + 4)), 4);
    EXPECT_FALSE(gHexMap.bIsWater(cell));
  }
}

TEST_F(SampleWorldTest, MainMapPictureIsStripsOfTheLandscape) {
  const MBytes picture = readFile("Mainmap.kdx");
  ASSERT_EQ(picture.size(), static_cast<size_t>(353) * 2432 * 32);
  ASSERT_EQ(gHexMap.iLoadTerrain(), MAPFILE_OK);
  // The colour most of a cell's middle shows, read where the map window reads it.
  auto middleColour = [&](MPoint cell) {
    std::map<uint8_t, int32_t> seen;
    const int32_t cx = 64 * cell.x + 32 * (cell.y & 1) + 32;
    const int32_t cy = 16 * cell.y + 16;
    for (int32_t dy = -2; dy <= 2; ++dy) {
      for (int32_t dx = -4; dx <= 4; ++dx) {
        const int32_t X = cx + dx;
        const int32_t Y = cy + dy;
        ++seen[picture[(static_cast<size_t>(X / 32) * 2432 + static_cast<size_t>(Y)) * 32 + static_cast<size_t>(X % 32)]];
      }
    }
    return std::max_element(seen.begin(), seen.end(), [](auto a, auto b) { return a.second < b.second; })->first;
  };
  std::map<int32_t, std::set<uint8_t>> colourOfTerrain;
  for (int32_t x = 0; x < kMapWidth; x += 3) {
    for (int32_t y = 0; y < kMapHeight; y += 3) {
      const int32_t t = gHexMap.iTerrain(MPoint(x, y));
      if (t == TERRAIN_SEA || t == TERRAIN_PLAIN || t == TERRAIN_LAKE) colourOfTerrain[t].insert(middleColour(MPoint(x, y)));
    }
  }
  // Sea, plain and lake are told apart at a glance: each shows its one colour.
  for (int32_t t : {TERRAIN_SEA, TERRAIN_PLAIN, TERRAIN_LAKE}) ASSERT_EQ(colourOfTerrain[t].size(), 1u) << t;
  EXPECT_NE(*colourOfTerrain[TERRAIN_SEA].begin(), *colourOfTerrain[TERRAIN_PLAIN].begin());
  EXPECT_NE(*colourOfTerrain[TERRAIN_LAKE].begin(), *colourOfTerrain[TERRAIN_PLAIN].begin());
}

class SampleScenarioTest : public SampleWorldTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(SampleScenarioTest, SectionsHaveTheirSizesAndUnitRecordsTheirNumbers) {
  const MBytes bytes = readFile(scenarioName(GetParam()));
  ASSERT_EQ(bytes.size(), kScenarioBytes);
  EXPECT_EQ(kCellsAt + static_cast<size_t>(kMapCells) * 8, kScenarioBytes);
  for (int32_t i = 0; i < kUnitCount; ++i) {
    EXPECT_EQ(iReadU16(bytes.data() + kUnitsAt + 82 * static_cast<size_t>(i)), i + 1) << "unit record " << i;
  }
  for (int32_t i = 0; i < kCastleCount; ++i) {
    EXPECT_EQ(iReadU16(bytes.data() + kCastlesAt + 52 * static_cast<size_t>(i)), i + 1) << "castle record " << i;
  }
  for (int32_t i = 0; i < 700; ++i) {
    EXPECT_NE(bytes[kCommandersAt + 92 * static_cast<size_t>(i)], 0) << "person " << i + 1 << " has a name";
  }
  // The file is what the generator builds now (written into a scratch folder, as
  // the scenarios of the other tests are read from the sample one meanwhile).
  auto scratch = std::make_unique<host::ScriptedHost>();
  const std::filesystem::path scratchRoot = scratch->root();
  host::install(std::move(scratch));
  zmtools::vBuildSampleWorld(GetParam(), zmtools::pSampleMap());
  ASSERT_EQ(iWriteScenarioFile("C:CHECK.KDX"), SAVE_OK);
  std::ifstream in(scratchRoot / "CHECK.KDX", std::ios::binary);
  EXPECT_EQ(MBytes(std::istreambuf_iterator<char>(in), {}), bytes);
}

TEST_P(SampleScenarioTest, LoadsWithoutFaultAndKeepsTheCrossRecordRules) {
  const int32_t s = GetParam();
  loadScenario(s);
  EXPECT_EQ(iDataFaultCount(), 0);
  EXPECT_EQ(gGameState.iYear(), zmtools::kSampleScenarioDates[s].year);
  EXPECT_EQ(gGameState.iMonth(), zmtools::kSampleScenarioDates[s].month);
  EXPECT_EQ(gGameState.iScenario(), s);

  // Every castle is in use, owned, and in its owner's chain once.
  std::map<const MCastle*, int32_t> inChains;
  int32_t houses = 0;
  for (int32_t h = 0; h < kHouseCount; ++h) {
    MHouse& house = gHouses[h];
    if (!house.bIsValid()) continue;
    ++houses;
    SCOPED_TRACE("house " + std::to_string(h + 1));
    const MCommanderHandle head = house.pHead();
    EXPECT_TRUE(head->bIsDaimyo());
    EXPECT_TRUE(house.pCapital()->bOwnedBy(MHouseHandle(house))) << "the head stays in a castle of his house";
    EXPECT_TRUE(house.pCapital()->pCommanderChain()->bContains(head));
    EXPECT_GT(house.iCastleCount(), 0);
    int32_t steps = 0;
    for (MCastleHandle c = house.pCastleChain()->pHead(); !c.bIsNone() && steps < 64; c = c->pNextInHouse(), ++steps) {
      EXPECT_TRUE(c->bOwnedBy(MHouseHandle(house))) << c->iId();
      ++inChains[&*c];
    }
  }
  EXPECT_LE(houses, kHouseCount - 2) << "two house records stay free for houses founded in play";
  for (int32_t id = 1; id <= kCastleCount; ++id) {
    EXPECT_TRUE(castle(id).bIsValid()) << id;
    EXPECT_FALSE(castle(id).bHasNoOwner()) << id;
    EXPECT_EQ(inChains[&castle(id)], 1) << id;
    EXPECT_FALSE(castle(id).pLord().bIsNone()) << "castle " << id << " has a lord";
  }

  // Persons: those in service stay in their castle's chain, and only they.
  for (int32_t n = 1; n <= kCommanderCount; ++n) {
    MCommander& p = person(n);
    SCOPED_TRACE("person " + std::to_string(n));
    EXPECT_EQ(p.iNumber(), n);
    if (!p.bIsValid()) continue;
    EXPECT_LE(std::strlen(p.sFamilyName()), 6u);
    EXPECT_LE(std::strlen(p.sGivenName()), 6u);
    const bool serving = p.bIsDaimyoOrRetainer();
    EXPECT_EQ(serving, !p.pCastle().bIsNone() && p.pCastle()->pCommanderChain()->bContains(MCommanderHandle(p)));
  }
  // The chain's precedence: nobody stands behind a person he outranks (an in-law
  // of the house before the other retainers).
  for (int32_t id = 1; id <= kCastleCount; ++id) {
    int32_t steps = 0;
    MCommanderHandle before;
    for (MCommanderHandle p = castle(id).pCommanderChain()->pHead(); !p.bIsNone() && steps < 744;
         before = p, p = p->pNextInChain(), ++steps) {
      EXPECT_EQ(p->pCastle(), MCastleHandle(castle(id)));
      EXPECT_TRUE(p->bIsDaimyoOrRetainer());
      if (!before.bIsNone()) {
        EXPECT_FALSE(p->bOutranks(before))
            << "castle " << id << ": person " << p->iNumber() << " stands behind " << before->iNumber();
      }
    }
  }

  // The fixed ranges of records.
  for (int32_t n = 1; n <= 700; ++n) EXPECT_TRUE(person(n).bIsValid()) << n;
  for (int32_t n = 701; n <= 716; ++n) {
    EXPECT_TRUE(person(n).bIsWaiting()) << n;
    EXPECT_TRUE(person(n).bIsFemale()) << n;
    const int32_t father = person(n).iFatherNumber();
    ASSERT_TRUE(father >= 1 && father <= 700) << n;
    EXPECT_TRUE(person(father).bIsDaimyo()) << n;
    EXPECT_NE(person(n).iFatherNumber(), person(n).iSpouseNumber()) << n;
  }
  for (int32_t n = 717; n <= 732; ++n) EXPECT_FALSE(person(n).bIsValid()) << n;
  for (int32_t n = 733; n <= 742; ++n) {
    EXPECT_TRUE(person(n).bIsValid()) << n;
    EXPECT_TRUE(person(n).bIsDead()) << "uprising record " << n << " is free";
  }
  EXPECT_TRUE(person(743).bIsValid());
  EXPECT_EQ(gWorld.iUnitsInUse(), 0);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, SampleScenarioTest, ::testing::Range(0, zmtools::kSampleScenarioCount));

// The casts of the historical events, where the scenario's year lets the event
// come: each condition that the world itself decides (who leads, serves, stays and
// owns where) holds at the start.
TEST_F(SampleWorldTest, FirstScenarioHoldsTheCastOfTheMarriageAndTheEarlyEvents) {
  for (int32_t s : {0, 1}) {
    SCOPED_TRACE("scenario " + std::to_string(s + 1));
    loadScenario(s);
    // The marriage alliance through the daimyo's wife.
    EXPECT_TRUE(person(701).bIsSpouseOf(MCommanderHandle(person(199))));
    EXPECT_TRUE(isDaimyo(199));
    EXPECT_TRUE(isDaimyo(268));
    EXPECT_TRUE(servesUnder(269, 268));
    EXPECT_TRUE(person(199).pDaimyo()->pCastle()->pOwner()->bIsAlliedWith(castle(34).pOwner()));
    // The lord under another house who rises, and the battle of the early summer.
    EXPECT_TRUE(headOfOwner(32, 199));
    EXPECT_TRUE(headOfOwner(33, 149));
    EXPECT_FALSE(isDaimyo(163));
    EXPECT_TRUE(staysAt(163, 33));
    EXPECT_FALSE(castle(33).bIsCapital());
    EXPECT_TRUE(servesUnder(154, 149));
    EXPECT_TRUE(servesUnder(205, 199));
    EXPECT_TRUE(servesUnder(242, 199));
    EXPECT_FALSE(daimyoOf(151) == MCommanderHandle(person(149)));
    // The far houses of the later autumns.
    EXPECT_TRUE(isDaimyo(543));
    for (int32_t n : {547, 551, 554}) EXPECT_TRUE(servesUnder(n, 543)) << n;
    EXPECT_TRUE(isDaimyo(494));
    for (int32_t n : {495, 496}) EXPECT_TRUE(servesUnder(n, 494)) << n;
    EXPECT_TRUE(isDaimyo(350));
    EXPECT_TRUE(servesUnder(112, 350));
    EXPECT_TRUE(gPosts[2].pHolder().bIsNone());
    // The northern house of the two castles.
    EXPECT_TRUE(isDaimyo(4));
    EXPECT_TRUE(castle(63).bIsCapital());
    EXPECT_TRUE(headOfOwner(63, 4));
    EXPECT_TRUE(headOfOwner(62, 4));
    for (int32_t n : {5, 11, 122}) EXPECT_TRUE(servesUnder(n, 4) && staysAt(n, 62)) << n;
    for (int32_t n : {8, 7}) EXPECT_TRUE(servesUnder(n, 4) && staysAt(n, 63)) << n;
  }
}

TEST_F(SampleWorldTest, LaterScenariosHoldTheCastsTheirYearsAllow) {
  loadScenario(2);
  // The castle built on the lake, and the eastern houses after the fall of the old.
  EXPECT_EQ(gGameState.iEventBits() & 0x4, 0x4u);
  EXPECT_TRUE(headOfOwner(30, 199));
  EXPECT_TRUE(headOfOwner(34, 199));
  EXPECT_TRUE(castle(30).bIsCapital());
  EXPECT_GT(castle(30).iGold(), 14999);
  EXPECT_TRUE(isDaimyo(292));
  for (int32_t n : {305, 299, 302}) EXPECT_TRUE(servesUnder(n, 292)) << n;
  EXPECT_TRUE(person(149).bIsDead());
  EXPECT_TRUE(person(293).bIsDead());
  EXPECT_TRUE(isDaimyo(154));

  loadScenario(3);
  // The revolt at the capital.
  EXPECT_TRUE(isDaimyo(199));
  EXPECT_TRUE(staysAt(199, 27));
  for (int32_t n : {212, 231}) EXPECT_TRUE(servesUnder(n, 199) && staysAt(n, 27)) << n;
  EXPECT_TRUE(servesUnder(242, 199) && staysAt(242, 21));
  EXPECT_TRUE(staysAt(516, 21));
  EXPECT_TRUE(servesUnder(391, 199) && staysAt(391, 24));
  EXPECT_TRUE(staysAt(277, 24));
  EXPECT_TRUE(servesUnder(205, 199) && staysAt(205, 35));
  EXPECT_TRUE(headOfOwner(30, 199));
  EXPECT_EQ(gGameState.iEventBits() & 0x8, 0x8u);
  // The alliance in the east.
  EXPECT_TRUE(isDaimyo(163));
  EXPECT_TRUE(isDaimyo(306));
  for (int32_t n : {168, 164, 180, 178}) EXPECT_TRUE(servesUnder(n, 163)) << n;
  EXPECT_TRUE(person(707).bIsSpouseOf(MCommanderHandle(person(163))));
  EXPECT_TRUE(person(703).bIsSpouseOf(MCommanderHandle(person(168))));

  loadScenario(4);
  // The heir who holds the capital after the revolt.
  EXPECT_TRUE(person(199).bIsDead());
  EXPECT_TRUE(isDaimyo(242));
  EXPECT_TRUE(headOfOwner(44, 242));
  EXPECT_EQ(gGameState.iEventBits() & 0x20, 0x20u);
  EXPECT_EQ(gGameState.iEventBits() & 0x40, 0u);
  // He holds a court rank already; the highest, or the shogun post, he must win.
  EXPECT_TRUE(person(242).bHoldsCourtRankOfGrade(0));
  EXPECT_TRUE(gCourtRanks[0].pHolder().bIsNone());
  EXPECT_TRUE(gPosts[0].pHolder().bIsNone());
}

}  // namespace
}  // namespace zmtest
