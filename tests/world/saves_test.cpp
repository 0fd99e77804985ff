/*
 * Exercises saving and loading of treasures, court ranks and posts, first as single records and
 * then as whole table sections. A record is written into a byte buffer, checked at fixed offsets
 * or altered there, and read back into the global tables; sections take the same route through a
 * file. References are stored as numbers one higher than the slot, so person 17 is
 * gCommanders[16]. The people and houses are therefore set up before records naming them are
 * written or read, and again after each new builder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/file.h"
#include "world/court_rank.h"
#include "world/handle_list.h"
#include "world/post.h"
#include "world/save_bytes.h"
#include "world/treasure.h"
#include "world/world.h"
#include "tests/support/platform_test.h"
#include "tests/support/world_builder.h"
#include "tests/support/game_test.h"

namespace {

using zmtest::TreasureFields;

// The persons and houses the records below refer to.
void vPeople(zmtest::WorldBuilder& world) {
  world.person(17, "松永", "久秀");
  world.person(300, "今川", "義元");
  world.house(5, world.person(1, "武田", "信玄"));
}

// The switches are globals, not part of a record, so each round trip ends by demanding that all
// three read zero.
bool bAnySwitchOn() { return gTreasureAllValid != 0 || gCourtRankAllValid != 0 || gPostAllValid != 0; }

class SaveRecords : public zmtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    vPeople(world);
  }
  zmtest::WorldBuilder world;
};

TEST_F(SaveRecords, TreasureRecordsRoundTripByteForByte) {
  TreasureFields form;
  form.name = "平蜘蛛釜";
  form.kind = TREASURE_TEA_UTENSILS;
  form.grade = 1;
  form.flags = TREASURE_RAISES_POLITICS | TREASURE_EVENT_GOODS | TREASURE_MARKED;
  form.value = 14;
  form.secondValue = 2;
  form.pictureKind = 26;
  form.holder = &gCommanders[16];
  uint8_t first[kTreasureSaveBytes];
  world.treasure(33, form).vToFileRecord(first);

  EXPECT_EQ(iReadS16(first + 0x00), 33);
  EXPECT_EQ(iReadS16(first + 0x10), 0);
  EXPECT_EQ(iReadS16(first + 0x12), 1);
  EXPECT_EQ(iReadS16(first + 0x14), 26);
  EXPECT_EQ(iReadS16(first + 0x16), 14);
  EXPECT_EQ(iReadS16(first + 0x18), 2);
  EXPECT_EQ(iReadS16(first + 0x1A), 17);
  // The flag word has its top bit set, so it is read unsigned: as a signed 16-bit number 0x8009
  // would come back as -32759.
  EXPECT_EQ(iReadU16(first + 0x1C), 0x8009);

  zmtest::WorldBuilder fresh;
  vPeople(fresh);
  // Slot 32 belongs to treasure 33, and the stored holder number 17 has to resolve to
  // gCommanders[16] among the people just set up again.
  gTreasures[32].vFromFileRecord(first, true);
  EXPECT_EQ(gTreasures[32].pHolder().pGet(), &gCommanders[16]);
  uint8_t second[kTreasureSaveBytes];
  gTreasures[32].vToFileRecord(second);
  // Neither buffer is initialised, so equality also needs the writer to set each byte of the
  // record, including those behind a short name.
  EXPECT_EQ(std::memcmp(first, second, sizeof first), 0);
  EXPECT_FALSE(bAnySwitchOn());
}

TEST_F(SaveRecords, CourtRankAndPostRecordsRoundTripByteForByte) {
  uint8_t rank[kCourtRankSaveBytes];
  world.courtRank(40, "弾正少弼", 9, &gCommanders[299]).vToFileRecord(rank);
  EXPECT_EQ(iReadS16(rank + 0x00), 40);
  EXPECT_EQ(iReadS16(rank + 0x10), 9);
  EXPECT_EQ(iReadS16(rank + 0x12), 300);

  uint8_t post[kPostSaveBytes];
  world.post(2, "畿内管領", 30, &gHouses[4]).vToFileRecord(post);
  EXPECT_EQ(iReadS16(post + 0x00), 2);
  EXPECT_EQ(iReadS16(post + 0x0E), 30);
  EXPECT_EQ(iReadS16(post + 0x10), 5);

  zmtest::WorldBuilder fresh;
  vPeople(fresh);
  gCourtRanks[39].vFromFileRecord(rank, false);
  gPosts[1].vFromFileRecord(post, false);
  uint8_t rankAgain[kCourtRankSaveBytes];
  uint8_t postAgain[kPostSaveBytes];
  gCourtRanks[39].vToFileRecord(rankAgain);
  gPosts[1].vToFileRecord(postAgain);
  EXPECT_EQ(std::memcmp(rank, rankAgain, sizeof rank), 0);
  EXPECT_EQ(std::memcmp(post, postAgain, sizeof post), 0);
  // Reading a rank has to mark its holder as well as link to him, because the people were set up
  // anew without a court rank.
  EXPECT_TRUE(gCommanders[299].bHoldsCourtRankFlag());
  EXPECT_FALSE(bAnySwitchOn());
}

TEST_F(SaveRecords, ReadingClampsValuesAndDropsNumbersOutsideTheTable) {
  MTreasure& t = world.treasure(3, TreasureFields{});
  uint8_t record[kTreasureSaveBytes];
  t.vToFileRecord(record);
  // Negative numbers are stored as two's complement words, -4 as 0xFFFC, and read back signed.
  // Kind, grade and value are then raised to 0 and the record number 900 is lowered to 200, the
  // table size, but a holder outside the table becomes no holder rather than the nearest person.
  vWriteU16(record + 0x10, -4);
  vWriteU16(record + 0x12, -1);
  vWriteU16(record + 0x16, -30);
  vWriteU16(record + 0x1A, 745);
  vWriteU16(record + 0x00, 900);
  t.vFromFileRecord(record, false);
  EXPECT_EQ(t.iKind(), 0);
  EXPECT_EQ(t.iGrade(), 0);
  EXPECT_EQ(t.iValue(), 0);
  EXPECT_TRUE(t.pHolder().bIsNone());
  EXPECT_EQ(t.iNumber(), 200);

  vWriteU16(record + 0x1A, -3);
  t.vFromFileRecord(record, false);
  EXPECT_TRUE(t.pHolder().bIsNone());

  uint8_t rank[kCourtRankSaveBytes] = {};
  vWriteU16(rank + 0x12, 745);
  gCourtRanks[0].vFromFileRecord(rank, false);
  EXPECT_TRUE(gCourtRanks[0].pHolder().bIsNone());
  uint8_t post[kPostSaveBytes] = {};
  vWriteU16(post + 0x10, 65);
  gPosts[0].vFromFileRecord(post, false);
  EXPECT_TRUE(gPosts[0].pHolder().bIsNone());
}

TEST_F(SaveRecords, ANameTooLongForItsFieldLeavesTheOldName) {
  MTreasure& t = world.treasure(3, TreasureFields{});
  uint8_t record[kTreasureSaveBytes];
  t.vToFileRecord(record);
  // The name field spans 14 bytes, 0x02 to 0x0F, yet the longest name accepted has 12 characters,
  // so even this terminated one is refused.
  std::memset(record + 0x02, 'A', 13);  // 13 bytes and a terminator
  t.vFromFileRecord(record, false);
  EXPECT_STREQ(t.sName(), "treasure");
  std::memset(record + 0x02, 'B', 14);  // no terminator at all
  t.vFromFileRecord(record, false);
  EXPECT_STREQ(t.sName(), "treasure");
  // Clearing first supplies the terminator; without it the last two bytes of the field would still
  // hold 'B' behind the twelve new characters.
  std::memset(record + 0x02, 0, 14);
  std::memset(record + 0x02, 'C', 12);
  t.vFromFileRecord(record, false);
  EXPECT_STREQ(t.sName(), "CCCCCCCCCCCC");

  uint8_t post[kPostSaveBytes] = {};
  MPost& p = world.post(1, "将軍");
  std::memset(post + 0x02, 'D', 11);
  p.vFromFileRecord(post, false);
  EXPECT_STREQ(p.sName(), world.post(1, "将軍").sName());
  std::memset(post + 0x02, 0, 12);
  std::memset(post + 0x02, 'E', 10);
  p.vFromFileRecord(post, false);
  EXPECT_STREQ(p.sName(), "EEEEEEEEEE");
}

// Sections go through real files of the scripted host's installation folder.
class SaveSections : public zmtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    vPeople(world);
    TreasureFields form;
    // Numbers 1, 8, 15 up to 197 are filled, 29 treasures with unused slots between them. Numbers
    // divisible by 3 get a holder; treasure 15, in slot 14, is the one the round trip looks at.
    for (int32_t n = 1; n <= 200; n += 7) {
      form.grade = 1 + n % 10;
      form.holder = n % 3 == 0 ? &gCommanders[16] : nullptr;
      world.treasure(n, form);
    }
    world.courtRankTable();
    world.courtRank(7, "rank seven", 20, &gCommanders[299]);
    world.post(1, "将軍", 3, &gHouses[4]);
  }

  // Saves a list's section and returns all that the file then holds. The length is the file's own
  // size, so a list that writes nothing yields an empty vector. Each call uses the same path, and
  // vLoad reads whatever the last call left there.
  template <class List>
  std::vector<uint8_t> section(List& list, int32_t bytes) {
    MFile file;
    EXPECT_TRUE(file.bOpen("C:SECTION.KDX", 3));
    // The 0xEE filling makes bytes that the list leaves unset stand out, where a zero could pass
    // for a stored value.
    std::vector<uint8_t> buffer(static_cast<size_t>(bytes) + 64, 0xEE);
    list.vWriteSaveSection(file, buffer.data());
    bCloseFile(file.handle);
    MFile reader;
    EXPECT_TRUE(reader.bOpen("C:SECTION.KDX", 0));
    std::vector<uint8_t> bytesRead(static_cast<size_t>(reader.iSize()));
    iReadFile(reader.handle, bytesRead.data(), static_cast<int32_t>(bytesRead.size()));
    bCloseFile(reader.handle);
    return bytesRead;
  }

  // Loads in two steps: the section is read into the buffer, then the records are applied from it,
  // which no longer needs the file. The method returns void because ASSERT_TRUE leaves by a plain
  // return.
  template <class List>
  void vLoad(List& list, int32_t bytes, bool newGame) {
    MFile reader;
    ASSERT_TRUE(reader.bOpen("C:SECTION.KDX", 0));
    std::vector<uint8_t> buffer(static_cast<size_t>(bytes));
    list.vReadSaveSection(reader, buffer.data());
    bCloseFile(reader.handle);
    list.vApplySaveRecords(buffer.data(), newGame);
  }

  zmtest::WorldBuilder world;
};

TEST_F(SaveSections, TheTablesRoundTripThroughTheirSections) {
  const std::vector<uint8_t> written = section(gWorld.treasures, 200 * 32);
  ASSERT_EQ(written.size(), 6400u);
  // Loading numbers every record by its slot, records in use kept their own, so a
  // second save of a loaded section gives the same bytes.
  std::vector<uint8_t> loaded;
  // Pass 0 loads the original section and saves it over the same file, so pass 1 loads what pass 0
  // saved. The two results must be equal.
  for (int32_t pass = 0; pass < 2; ++pass) {
    zmtest::WorldBuilder fresh;
    vPeople(fresh);
    vLoad(gWorld.treasures, 6400, true);
    EXPECT_EQ(gWorld.treasures.iCount(), 200);
    EXPECT_EQ(gTreasures[8].iNumber(), 9);
    EXPECT_EQ(gTreasures[14].pHolder().pGet(), &gCommanders[16]);
    EXPECT_FALSE(gTreasures[1].bIsValid());
    EXPECT_EQ(gTreasures[1].iNumber(), 2);
    const std::vector<uint8_t> again = section(gWorld.treasures, 6400);
    if (pass == 1) {
      EXPECT_EQ(again, loaded);
    }
    loaded = again;
  }
  // Only the slots in use are compared with the original bytes, since loading gives the unused
  // ones a number. Treasure 8, for example, starts at byte 7 * 32 = 224.
  for (int32_t n = 1; n <= 200; n += 7) {
    const size_t at = static_cast<size_t>(n - 1) * 32;
    EXPECT_TRUE(std::equal(written.begin() + at, written.begin() + at + 32, loaded.begin() + at)) << n;
  }
  const std::vector<uint8_t> ranks = section(gWorld.courtRanks, 250 * 22);
  const std::vector<uint8_t> posts = section(gWorld.posts, 7 * 20);
  EXPECT_EQ(ranks.size(), 5500u);
  EXPECT_EQ(posts.size(), 140u);
  EXPECT_FALSE(bAnySwitchOn());
}

TEST_F(SaveSections, OnlyMasterListsWriteOrReadSections) {
  MTreasureList working(200);
  // This list is separate from gWorld.treasures. Its section comes out empty, and reading one must
  // leave the count that the selection gave it.
  working.iSelect(0x1F, MHouseHandle(), 0);
  EXPECT_TRUE(section(working, 6400).empty());
  MFile reader;
  ASSERT_TRUE(reader.bOpen("C:SECTION.KDX", 0));
  std::vector<uint8_t> buffer(6400, 0);
  const int32_t before = working.iCount();
  working.vReadSaveSection(reader, buffer.data());
  EXPECT_EQ(working.iCount(), before);
  bCloseFile(reader.handle);
}

}  // namespace
