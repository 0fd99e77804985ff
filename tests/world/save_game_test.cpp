/*
 * Checks that a game written to disk and read back is the same game, and that a save or load that
 * fails changes nothing. The fixture builds a small world in the global tables; tests write it
 * through the scripted host, inspect the raw bytes, and load it over a different world. A save is
 * a 62-byte header followed by the world sections, a scenario is the sections alone. Faults are
 * injected through the host and must be cleared again before the next attempt. The last test loads
 * sample scenarios from a directory named by the environment.
 */
#include "world/save_game.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "map/hex_map.h"
#include "platform/file.h"
#include "platform/system.h"
#include "world/game_state.h"
#include "world/save_bytes.h"
#include "world/world.h"
#include "world/world_check.h"
#include "tests/support/platform_test.h"
#include "tests/support/world_builder.h"

namespace {

// A small world as a scenario leaves it: two houses with their castles and persons,
// a few units, treasures, the court ranks, a post and the castles' cells.
class SaveGame : public zmtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    vBuildWorld();
  }

  // Tests also call this halfway through to replace the world in memory, so it starts from a new
  // builder and a reset map.
  void vBuildWorld() {
    world = std::make_unique<zmtest::WorldBuilder>();
    vResetMapForTest();
    world->calendar(1560, 5, 77).unitRecords();
    MCommander& nobunaga = world->person(1, "織田", "信長");
    MCommander& katsuie = world->person(2, "柴田", "勝家");
    MCommander& shingen = world->person(3, "武田", "信玄");
    MCommander& nobushige = world->person(4, "武田", "信繁");
    MHouse& oda = world->house(5, nobunaga);
    MHouse& takeda = world->house(9, shingen);
    MCastle& kiyosu = world->castle(1, "清洲城", &oda, MPoint(40, 60));
    MCastle& nagoya = world->castle(2, "那古野城", &oda, MPoint(41, 62));
    MCastle& kofu = world->castle(7, "躑躅ヶ崎", &takeda, MPoint(70, 30));
    world->stay(nobunaga, kiyosu).stay(katsuie, nagoya).stay(shingen, kofu);
    // He leads unit 1, so his castle link is set directly and he is not entered with stay() like
    // the other three.
    nobushige.pSetCastle(kofu);
    world->unit(1, nobushige, &kofu, UNIT_ARMY, MPoint(71, 31));
    // A castle's position and the number in its map cell are separate data and have to be set to
    // match.
    for (MCastle* c : {&kiyosu, &nagoya, &kofu}) gHexMap.iSetCastleNo(c->pPosition(), c->iId());
    gHexMap.iSetZoneNo(MPoint(40, 60), 3);
    gHexMap.iSetFlags(MPoint(40, 61), 0x5000 | CELL_PORT_WORKS);
    zmtest::TreasureFields form;
    form.name = "平蜘蛛釜";
    form.holder = &katsuie;
    world->treasure(4, form);
    world->courtRankTable();
    world->post(1, "将軍", 3, &oda);
    world->current(&oda).finish();
    gGameState.iSetScenario(2);
  }

  // A file that cannot be opened gives an empty vector, the same as an empty file, so comparing
  // two missing files would succeed. Checks of size or existence rule that out where it matters.
  std::vector<uint8_t> vFile(const char* name) {
    std::ifstream in(sh().root() / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  // Truncation matters when a shorter file replaces a longer one: without it the old tail would
  // remain and the file would keep its old length.
  void vPutFile(const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(sh().root() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  bool bExists(const char* name) { return std::filesystem::exists(sh().root() / name); }

  // Turns the running world into section bytes without touching the disk, so that one vector
  // comparison covers everything a save would hold.
  static std::vector<uint8_t> vWorldBytes() {
    std::vector<uint8_t> bytes(kWorldSectionsBytes);
    vBuildWorldSections(std::span<uint8_t, kWorldSectionsBytes>(bytes.data(), kWorldSectionsBytes));
    return bytes;
  }

  std::unique_ptr<zmtest::WorldBuilder> world;
};

TEST_F(SaveGame, HeaderBytesAndSectionOffsetsAreTheFileFormat) {
  ASSERT_EQ(iSaveGameToSlot(3, nullptr), SAVE_OK);
  const std::vector<uint8_t> file = vFile("SAVEDA03.KDX");
  // The total is 62 bytes of header plus 375560 bytes of sections.
  ASSERT_EQ(file.size(), 375622u);

  const uint8_t signature[12] = {'K', 'O', 'R', 'I', 'D', 'A', 'N', '0', '0', '1', '0', 0};
  EXPECT_EQ(std::memcmp(file.data(), signature, 12), 0);
  const int32_t sizes[9] = {208, 280, 92, 52, 22, 20, 32, 82, 8};
  // Nine 16-bit record sizes fill bytes 12 to 29, right after the signature, so the year follows
  // at 30.
  for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(iReadU16(file.data() + 12 + 2 * i), sizes[i]) << i;
  EXPECT_EQ(iReadS16(file.data() + 30), 1560);
  EXPECT_EQ(iReadS16(file.data() + 32), 5);
  EXPECT_EQ(iReadS16(file.data() + 34), 2);
  EXPECT_EQ(iReadS16(file.data() + 36), 1);  // the head of the current house
  const uint8_t date[10] = {'1', '1', '/', '2', '2', '/', '9', '6', 0, 0};
  const uint8_t time[10] = {'0', '9', ':', '0', '5', ':', '3', '0', 0, 0};
  EXPECT_EQ(std::memcmp(file.data() + 38, date, 10), 0);
  EXPECT_EQ(std::memcmp(file.data() + 48, time, 10), 0);
  // The expected file size takes bytes 58 to 61 and closes the header; the sections begin at 62.
  EXPECT_EQ(iReadS32(file.data() + 58), 375622);

  // Each section's first record where the format puts it.
  EXPECT_EQ(iReadS16(file.data() + 62 + 0x06), 5);      // game state: current house
  // The houses start at 62 + 208 = 270, behind the game state. House 5 is the fifth record, so it
  // begins at 270 + 4 * 280 = 1390.
  EXPECT_EQ(iReadS16(file.data() + 270 + 4 * 280), 5);  // house 5's number
  EXPECT_EQ(iReadS16(file.data() + 270 + 4 * 280 + 2), 1);
  EXPECT_EQ(iReadS16(file.data() + 18190), 1);  // castle 1's id
  // Castle 7 is the seventh 52-byte record, and its owner, house 9, is stored 12 bytes into it.
  EXPECT_EQ(iReadS16(file.data() + 18190 + 6 * 52 + 12), 9);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + 21518)), zmtest::sj("織田"));
  EXPECT_EQ(iReadS16(file.data() + 89966 + 3 * 32), 4);  // treasure 4's number
  EXPECT_EQ(iReadS16(file.data() + 96366), 1);           // court rank 1's number
  EXPECT_EQ(iReadS16(file.data() + 101866), 1);          // post 1's number
  EXPECT_EQ(iReadS16(file.data() + 102006), 1);          // unit 1's number
  EXPECT_EQ(iReadS16(file.data() + 102006 + 4), 4);      // its leader
  // Cells are stored column by column with 151 to a column, so position (40, 60) is cell 6100, and
  // its 8-byte record begins at 163014 + 48800 = 211814.
  const int32_t cell = 40 * 151 + 60;
  EXPECT_EQ(iReadU16(file.data() + 163014 + 8 * cell + 4), 1);  // the cell of castle 1
  EXPECT_EQ(iReadU16(file.data() + 163014 + 8 * cell + 6), 3);

  // The slot's ruler in the slot-name file: "%6s %6s" cut to 13 bytes and a NUL.
  const std::vector<uint8_t> names = vFile("SAVENAME.KDX");
  // Saving to slot 3 alone still gives three entries of 14 bytes, because an entry's place follows
  // from its slot: the third begins at byte 28.
  ASSERT_EQ(names.size(), 3u * 14u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(names.data() + 28)), zmtest::sj("  織田   信長"));
}

TEST_F(SaveGame, SaveOfALoadedGameGivesTheSameBytes) {
  ASSERT_EQ(iWriteSaveFile("C:SAVEDA01.KDX"), SAVE_OK);
  const std::vector<uint8_t> first = vFile("SAVEDA01.KDX");
  vBuildWorld();  // another world in memory, to be replaced
  // The rebuilt world has the same year as the file, so the year is changed to make the effect of
  // the load visible.
  gGameState.iSetYear(1600);
  ASSERT_EQ(iLoadWorldFile("C:SAVEDA01.KDX", true, false), SAVE_OK);
  EXPECT_EQ(gGameState.iYear(), 1560);
  EXPECT_EQ(iCheckWorld(nullptr), 0);
  ASSERT_EQ(iWriteSaveFile("C:SAVEDA02.KDX"), SAVE_OK);
  const std::vector<uint8_t> second = vFile("SAVEDA02.KDX");
  ASSERT_EQ(iLoadWorldFile("C:SAVEDA02.KDX", true, false), SAVE_OK);
  ASSERT_EQ(iWriteSaveFile("C:SAVEDA03.KDX"), SAVE_OK);
  // One load settles the numbers of the free records, so from the second file on, saving and
  // loading must reproduce each byte. The first file can be compared by selected records only.
  EXPECT_EQ(vFile("SAVEDA03.KDX"), second);
  // The records the builder made come back as they were written; loading only
  // numbers the free records by their places.
  const auto same = [&](int32_t at, int32_t n) {
    // Offsets count from the start of the sections; adding 62 skips the header, which is left out
    // of the comparison.
    return std::equal(first.begin() + 62 + at, first.begin() + 62 + at + n, second.begin() + 62 + at);
  };
  EXPECT_TRUE(same(kGameStateSectionAt, 208));
  EXPECT_TRUE(same(kHouseSectionAt + 4 * 280, 280));
  EXPECT_TRUE(same(kHouseSectionAt + 8 * 280, 280));
  EXPECT_TRUE(same(kCastleSectionAt, 2 * 52));
  EXPECT_TRUE(same(kCommanderSectionAt, 4 * 92));
  EXPECT_TRUE(same(kUnitSectionAt, 82));
  EXPECT_TRUE(same(kCellSectionAt, kMapCellRecords * 8));
}

TEST_F(SaveGame, ScenarioFilesAreTheSectionsWithoutAHeader) {
  // File names count from 01 and scenario indices from 0, so SNDATA03 is loaded as scenario 2
  // below.
  ASSERT_EQ(iWriteScenarioFile("C:SNDATA03.KDX"), 0);
  const std::vector<uint8_t> scenario = vFile("SNDATA03.KDX");
  ASSERT_EQ(scenario.size(), 375560u);
  EXPECT_EQ(scenario, vWorldBytes());
  vBuildWorld();
  gGameState.iSetYear(1582);
  ASSERT_EQ(iLoadScenarioFile(2), SAVE_OK);
  EXPECT_EQ(gGameState.iYear(), 1560);
  ASSERT_EQ(iWriteScenarioFile("C:SNDATA04.KDX"), 0);
  const std::vector<uint8_t> loaded = vFile("SNDATA04.KDX");
  ASSERT_EQ(iLoadScenarioFile(3), SAVE_OK);
  EXPECT_EQ(vWorldBytes(), loaded);
  // Index 4 stands for SNDATA05, which was not written.
  EXPECT_EQ(iLoadScenarioFile(4), SAVE_READ_ERROR);
}

// Files that are not this version's, or whose records do not hold together, are
// refused and the running world stays exactly as it was.
TEST_F(SaveGame, ABadFileLeavesTheRunningWorldUntouched) {
  ASSERT_EQ(iWriteSaveFile("C:SAVEDA01.KDX"), SAVE_OK);
  const std::vector<uint8_t> good = vFile("SAVEDA01.KDX");
  gGameState.iSetYear(1570);
  // The snapshot is taken after the year became 1570, so it differs from the good file's 1560 and
  // even a partial load would show.
  const std::vector<uint8_t> running = vWorldBytes();

  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
    int32_t result;
  };
  // Each case spoils one thing in an otherwise good file. The castle case gives castle 2 to house
  // 9 while house 5's chain still leads to it; the unit case puts number 9 into the sixth unit
  // record. Both have a correct header and length, so only a check of the records themselves can
  // refuse them.
  const Case cases[] = {
      {"one byte short", [](std::vector<uint8_t>& f) { f.pop_back(); }, SAVE_VERSION_ERROR},
      {"one byte long", [](std::vector<uint8_t>& f) { f.push_back(0); }, SAVE_VERSION_ERROR},
      {"empty", [](std::vector<uint8_t>& f) { f.clear(); }, SAVE_VERSION_ERROR},
      {"signature", [](std::vector<uint8_t>& f) { f[10] = '1'; }, SAVE_VERSION_ERROR},
      {"unit record size", [](std::vector<uint8_t>& f) { vWriteU16(f.data() + 26, 84); }, SAVE_VERSION_ERROR},
      {"expected size", [](std::vector<uint8_t>& f) { vWriteU32(f.data() + 58, 375621); }, SAVE_VERSION_ERROR},
      {"castle chain", [](std::vector<uint8_t>& f) { vWriteU16(f.data() + 18190 + 52 + 12, 9); },
       SAVE_VERSION_ERROR},
      {"unit number", [](std::vector<uint8_t>& f) { vWriteU16(f.data() + 102006 + 82 * 5, 9); },
       SAVE_VERSION_ERROR},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    c.spoil(bad);
    vPutFile("SAVEDA02.KDX", bad);
    EXPECT_EQ(iLoadWorldFile("C:SAVEDA02.KDX", true, false), c.result) << c.what;
    EXPECT_EQ(vWorldBytes(), running) << c.what;
    // Refusing a file must also close it, whichever check turned it down.
    EXPECT_EQ(sh().openFileCount(), 0u) << c.what;
  }
  // A file that is not there is a read error, distinct from the version error for one that is
  // there but unsuitable.
  EXPECT_EQ(iLoadWorldFile("C:SAVEDA09.KDX", true, false), SAVE_READ_ERROR);
  // A scenario's length is checked too.
  std::vector<uint8_t> scenario(good.begin() + 62, good.end());
  scenario.pop_back();
  vPutFile("SNDATA01.KDX", scenario);
  EXPECT_EQ(iLoadScenarioFile(0), SAVE_VERSION_ERROR);
  EXPECT_EQ(vWorldBytes(), running);
}

TEST_F(SaveGame, HeaderCheckReadsAFileAndLeavesItBehindTheHeader) {
  ASSERT_EQ(iWriteSaveFile("C:SAVEDA01.KDX"), SAVE_OK);
  MFile file;
  ASSERT_TRUE(file.bOpen("C:SAVEDA01.KDX", 0));
  MSaveHeader header;
  EXPECT_TRUE(header.bReadAndCheck(file));
  // Seeking by 0 from the current position returns that position: the check has consumed exactly
  // the header, so the sections can be read next.
  EXPECT_EQ(iSeekFile(file.handle, 0, 1), 62);
  EXPECT_EQ(header.iYear(), 1560);
  EXPECT_EQ(header.iMonth(), 5);
  EXPECT_EQ(header.iScenario(), 2);
  EXPECT_EQ(header.pRuler().pGet(), &gCommanders[0]);
  EXPECT_STREQ(header.sDate(), "11/22/96");
  EXPECT_STREQ(header.sTime(), "09:05:30");
  bCloseFile(file.handle);

  // A date field without its end stops at the field's width, on a whole character.
  std::vector<uint8_t> bytes = vFile("SAVEDA01.KDX");
  // The 19 bytes cover the date at 38 to 47 and all but the last byte of the time at 48 to 57. The
  // date therefore yields ten letters with no NUL to stop it, and the time nine, as the lone lead
  // byte is dropped.
  std::memset(bytes.data() + 38, 'A', 19);
  bytes[57] = 0x82;  // a lead byte cut off by the field's end
  EXPECT_TRUE(header.bCheckBytes(bytes));
  EXPECT_STREQ(header.sDate(), "AAAAAAAAAA");
  EXPECT_STREQ(header.sTime(), "AAAAAAAAA");
  // The person table ends at 744. A ruler number of 745 does not make the header fail; it only
  // leaves the ruler as none.
  vWriteU16(bytes.data() + 36, 745);
  EXPECT_TRUE(header.bCheckBytes(bytes));
  EXPECT_TRUE(header.pRuler().bIsNone());
}

// Every way a save can fail leaves the previous save and its slot name as they
// were, and leaves no temporary file behind.
TEST_F(SaveGame, AFailingSaveKeepsTheOldSave) {
  ASSERT_EQ(iSaveGameToSlot(1, nullptr), SAVE_OK);
  const std::vector<uint8_t> old = vFile("SAVEDA01.KDX");
  const std::vector<uint8_t> oldNames = vFile("SAVENAME.KDX");
  // Another year and another current house make a wrongly replaced save visible in the save file
  // as well as in the slot names.
  gGameState.iSetYear(1575);
  world->current(&gHouses[8]);

  struct Case {
    const char* what;
    std::function<void(host::ScriptedHost&)> fault;
    int32_t result;
  };
  // The faults strike at different stages. Room for 200000 bytes runs out partway through the
  // 375622 that are needed, while 375621 free bytes are one too few and give SAVE_NO_ROOM. The
  // last case fails on the slot-name file and must still leave the old save in place.
  const Case cases[] = {
      {"failing write", [](host::ScriptedHost& h) { h.failWriteAfter(2); }, SAVE_WRITE_ERROR},
      {"disk full while writing", [](host::ScriptedHost& h) { h.setDiskRoomForWrites(200000); },
       SAVE_WRITE_ERROR},
      {"too little free space", [](host::ScriptedHost& h) { h.setFreeBytes(375621); }, SAVE_NO_ROOM},
      {"failing flush", [](host::ScriptedHost& h) { h.failFlushAfter(0); }, SAVE_WRITE_ERROR},
      {"failing rename", [](host::ScriptedHost& h) { h.failRenameAfter(0); }, SAVE_WRITE_ERROR},
      {"slot-name file cannot open", [](host::ScriptedHost& h) { h.failOpenAfter(0); }, SAVE_OPEN_ERROR},
  };
  for (const Case& c : cases) {
    c.fault(sh());
    EXPECT_EQ(iSaveGameToSlot(1, nullptr), c.result) << c.what;
    // All cases share one host, so each fault is lifted here; a leftover one would spoil the next
    // case and the final good save.
    sh().failWriteAfter(-1);
    sh().setDiskRoomForWrites(-1);
    sh().setFreeBytes(512ull * 1024 * 1024);
    sh().failFlushAfter(-1);
    sh().failRenameAfter(-1);
    sh().failOpenAfter(-1);
    EXPECT_EQ(vFile("SAVEDA01.KDX"), old) << c.what;
    EXPECT_EQ(vFile("SAVENAME.KDX"), oldNames) << c.what;
    EXPECT_FALSE(bExists("SAVEDA01.KDX.NEW")) << c.what;
    EXPECT_FALSE(bExists("SAVETEMP.KDX")) << c.what;
    EXPECT_EQ(sh().openFileCount(), 0u) << c.what;
  }
  // Without a fault the same save replaces the old one and names its new ruler.
  ASSERT_EQ(iSaveGameToSlot(1, nullptr), SAVE_OK);
  EXPECT_EQ(iReadS16(vFile("SAVEDA01.KDX").data() + 30), 1575);
  // House 9 is current by now, so its head has replaced the earlier ruler in the first entry.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(vFile("SAVENAME.KDX").data())), zmtest::sj("  武田   信玄"));
}

TEST_F(SaveGame, FreeSpaceIsCountedInSixtyFourBits) {
  // 4 GiB + 100 bytes free: a 32-bit count would see only 100.
  sh().setFreeBytes((1ull << 32) + 100);
  EXPECT_EQ(iWriteSaveFile("C:SAVEDA01.KDX"), SAVE_OK);
}

TEST_F(SaveGame, SlotNamesFillThirteenBytesAndEndInANul) {
  uint8_t entry[kSlotNameBytes];
  // The filler makes a byte that was never written stand out from a real NUL.
  std::memset(entry, 0xEE, sizeof entry);
  vSlotNameEntry(MCommanderHandle(world->person(20, "長宗我", "元親")), entry);
  // Each name is padded on the left to six bytes and a space stands between them: 6 + 1 + 6 = 13.
  // The second name takes four bytes and so gets two spaces of padding.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry)), zmtest::sj("長宗我   元親"));
  EXPECT_EQ(entry[13], 0);
  vSlotNameEntry(MCommanderHandle(), entry);
  // A none ruler clears the whole entry, which also removes the name written just before.
  for (uint8_t b : entry) EXPECT_EQ(b, 0);
}

// A player whose house was not in use in the world being replaced keeps his slot.
TEST_F(SaveGame, PlayerSlotsAreFilledFromTheLoadedHouses) {
  gWorld.vTogglePlayerHouse(MHouseHandle(gHouses[4]));
  gWorld.vTogglePlayerHouse(MHouseHandle(gHouses[8]));
  gGameState.iSetMainTheme(0, 4);
  gGameState.iSetMainTheme(1, 7);
  ASSERT_EQ(iWriteSaveFile("C:SAVEDA01.KDX"), SAVE_OK);

  // The outgoing world has neither house in use.
  world = std::make_unique<zmtest::WorldBuilder>();
  vResetMapForTest();
  ASSERT_EQ(iLoadWorldFile("C:SAVEDA01.KDX", true, false), SAVE_OK);
  EXPECT_EQ(gWorld.pPlayerSlot(0).pGet(), &gHouses[4]);
  EXPECT_EQ(gWorld.pPlayerSlot(1).pGet(), &gHouses[8]);
  EXPECT_EQ(gGameState.iMainTheme(0), 4);
  EXPECT_EQ(gGameState.iMainTheme(1), 7);
  // The current house comes from the file too, while the turn order starts out empty after a load.
  EXPECT_EQ(gWorld.currentHouse.pGet(), &gHouses[4]);
  EXPECT_EQ(gWorld.turnOrder.iCount(), 0);
}

TEST_F(SaveGame, LoadedUnitsStandAtTheFrontOfTheUnitList) {
  ASSERT_EQ(iWriteSaveFile("C:SAVEDA01.KDX"), SAVE_OK);
  ASSERT_EQ(iLoadWorldFile("C:SAVEDA01.KDX", true, false), SAVE_OK);
  // Just one unit was saved, so the count shows that free unit records are not taken for units.
  EXPECT_EQ(gWorld.iUnitsInUse(), 1);
  EXPECT_EQ(gWorld.units.pAt(0).pGet(), &gUnits[0]);
  EXPECT_EQ(gWorld.pUnit(1).pGet(), &gUnits[0]);
}

// The scenarios of the sample installation, when it has them, load and pass the
// checker.
TEST(SampleScenarios, EveryWrittenScenarioLoads) {
  const char* dir = std::getenv("ZM_SAMPLE_DIR");
  if (dir == nullptr || !std::filesystem::exists(std::filesystem::path(dir) / "SNDATA01.KDX")) {
    GTEST_SKIP() << "no sample scenarios written";
  }
  // No fixture prepares this test, so it installs its own host and resets the platform around its
  // use, the second time while the host is still installed.
  host::install(std::make_unique<host::ScriptedHost>(std::filesystem::path(dir)));
  vResetPlatformForTest();
  zmtest::WorldBuilder world;
  for (int32_t s = 0; s < kScenarioFileCount; ++s) {
    char name[kSaveFileNameBytes];
    vScenarioFileName(s, name);
    // Adding 2 skips the drive prefix "C:", which has no place in a path below the directory.
    // Scenarios that are not there are passed over.
    if (!std::filesystem::exists(std::filesystem::path(dir) / (name + 2))) continue;
    EXPECT_EQ(iLoadScenarioFile(s), SAVE_OK) << name;
    std::vector<MWorldViolation> violations;
    // The first violation's text is read only if there is one, since indexing an empty vector is
    // undefined.
    EXPECT_EQ(iCheckWorld(&violations), 0) << name << ": " << (violations.empty() ? "" : violations[0].text);
  }
  vResetPlatformForTest();
  host::uninstall();
}

}  // namespace
