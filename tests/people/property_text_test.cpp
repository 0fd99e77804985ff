// The numbered properties of houses, castles and persons as the lists and message
// texts read them: the text of each column, its sort value and its picture, and how
// texts fit the caller's buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "world/world.h"
#include "tests/support/world_builder.h"
#include "tests/support/game_test.h"

namespace {

std::string utf8(const char* sjis) { return utf8FromSjis(sjis); }

// Red text starts with this escape sequence. In the house rows below, the balances of columns 21
// and 25 carry it in place of a minus sign.
const std::string kRed = "\x1b[31m";

// One expected row: the property number, the text, and the number the column sorts by. For houses
// and castles the key is compared with iColumnSortKey, for persons with iPropertyValue.
struct Column {
  int32_t property;
  std::string text;  // UTF-8
  int32_t key;
};

// Oda's turn: Imagawa holds Gifu with four elders and 3000 soldiers; Takeda holds
// an empty castle.
class Properties : public zmtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The hex map is a global shared between tests, so it is cleared here and again in TearDown;
    // otherwise the hills laid below would reach the next test.
    gHexMap.vClear();
    // Open ground around the castles, so that none counts as besieged.
    for (int32_t x = 30; x <= 70; ++x) {
      for (int32_t y = 30; y <= 70; ++y) gHexMap.iSetTerrain(MPoint(x, y), TERRAIN_HILLS);
    }
    world.calendar(1560, 5);
    daimyo = &world.person(1, "織田", "信長");
    oda = &world.house(1, *daimyo);
    yoshimoto = &world.person(2, "今川", "義元");
    imagawa = &world.house(2, *yoshimoto);
    takeda = &world.house(3, world.person(3, "武田", "信玄"));
    gifu = &world.castle(5, "岐阜", imagawa, MPoint(50, 50));
    world.stay(*yoshimoto, *gifu);
    // With Yoshimoto these four make the 5 persons of house column 11. The pay of 120 counts only
    // the elders: 4 x 30.
    for (int32_t n = 10; n < 14; ++n) {
      MCommander& elder = world.person(n, "家", "老");
      elder.iSetRank(RANK_SENIOR_ELDER);
      world.stay(elder, *gifu);
    }
    gifu->iSetGold(500);
    gifu->iSetSoldiers(3000);
    world.castle(8, "躑躅", takeda, MPoint(40, 40));
    // The house whose turn it is decides what the relation, aid and attack policy columns reveal,
    // so tests that need another viewpoint call this again.
    world.current(oda);
  }
  void TearDown() override {
    gHexMap.vClear();
    GameTest::TearDown();
  }

  // The text comes back in Shift-JIS and is converted before the comparison. Sixty-four bytes
  // leave room for the texts expected here, so the fitting rules play no part; they have tests of
  // their own. A failure names the property, and the caller's loop goes on to the next row.
  static void vExpectHouse(const MHouse& house, const Column& c) {
    char buffer[64];
    EXPECT_EQ(utf8(house.sColumnText(c.property, buffer, sizeof buffer)), c.text) << "property " << c.property;
    EXPECT_EQ(house.iColumnSortKey(c.property), c.key) << "property " << c.property;
  }
  static void vExpectCastle(const MCastle& castle, const Column& c) {
    char buffer[64];
    EXPECT_EQ(utf8(castle.sColumnText(c.property, buffer, sizeof buffer)), c.text) << "property " << c.property;
    EXPECT_EQ(castle.iColumnSortKey(c.property), c.key) << "property " << c.property;
  }
  static void vExpectPerson(const MCommander& person, const Column& c) {
    char buffer[64];
    EXPECT_EQ(utf8(person.sPropertyText(c.property, buffer, sizeof buffer)), c.text) << "property " << c.property;
    EXPECT_EQ(person.iPropertyValue(c.property), c.key) << "property " << c.property;
  }

  zmtest::WorldBuilder world;
  MCommander* daimyo = nullptr;
  MCommander* yoshimoto = nullptr;
  MHouse* oda = nullptr;
  MHouse* imagawa = nullptr;
  MHouse* takeda = nullptr;
  MCastle* gifu = nullptr;
};

TEST_F(Properties, HouseColumnsSeenFromTheCurrentHouse) {
  // Allied for 36 points with heads as far apart as can be and no friendship: it
  // loses 4 a month.
  daimyo->iSetAffinity(0);
  yoshimoto->iSetAffinity(8);
  // Column 6 shows the months the alliance still lasts: 36 points at 4 a month give 9.
  world.ally(*oda, *imagawa);
  // Names sort by number, counted down from the table size so that a low number gets a high key:
  // house 2 gives 64 - 2 = 62, person 2 gives 744 - 2 = 742, castle 5 gives 64 - 5 = 59. Balances
  // keep their sign in the key while the text shows the bare amount in red. The 1200 of column 25
  // is twelve times the monthly 100 of column 27.
  const Column columns[] = {
      {0, "今川家", 62},
      {1, "今川義元", 742},
      {3, "", 62},
      {4, "岐阜", 59},
      {5, "0", 0},
      {6, "9カ月", 9},
      {7, "×", 0},
      {8, "0", 0},
      {9, "－－－－", -1},
      {10, "1", 1},
      {11, "5", 5},
      {12, "3000", 3000},
      {14, "3000", 3000},
      {17, "0", 0},
      {20, "500", 500},
      {21, kRed + "120", -120},  // four elders at 30 a month, no income
      {22, "0", 0},
      {23, "120", 120},
      {25, kRed + "1200", -1200},  // 3000 soldiers eat 100 a month
      {27, "100", 100},
      {28, "－－－－－－", -1},
      {29, "－－－－－", -1},
      {30, "×", 0},
      {31, "－－－－", -1},
      {32, "－－－－", -1},
      {33, "", 0},
  };
  for (const Column& c : columns) vExpectHouse(*imagawa, c);
}

TEST_F(Properties, TheCurrentHousesOwnRowAndAnUnalliedHouse) {
  // A house has no relation to itself, so columns 5 to 7 are dashes with key -1. Columns 31 and 32
  // say "none" with key 0 here, while on Imagawa's row they are dashes.
  const Column own[] = {
      {5, "---", -1}, {6, "－－", -1}, {7, "－", -1}, {31, "なし", 0}, {32, "なし", 0},
  };
  for (const Column& c : own) vExpectHouse(*oda, c);
  oda->vPairRelief(*imagawa);
  vExpectHouse(*oda, {31, "今川家", 62});
  // Imagawa is the other half of the pair just made, yet its own row still hides it: these two
  // columns are open only on the current house's row.
  vExpectHouse(*imagawa, {32, "－－－－", -1});

  takeda->iSetRelation(*oda, 9);
  world.marry(*takeda, *oda);
  takeda->bMarkCourtEnemy();
  // Without an alliance column 6 has the same dashes as on the own row, but key 0 instead of -1. A
  // balance of zero in column 21 is still written in red.
  const Column unallied[] = {
      {5, "70", 70}, {6, "－－", 0}, {7, "○", 1}, {21, kRed + "0", 0}, {30, "○", 1},
  };
  for (const Column& c : unallied) vExpectHouse(*takeda, c);

  // With no current house there is nobody to relate to. The texts are those of the own row, but
  // the key is 0, not -1, so text and key have to be checked together.
  world.current(nullptr);
  vExpectHouse(*takeda, {5, "---", 0});
  vExpectHouse(*takeda, {7, "－", 0});
}

TEST_F(Properties, HouseTextsFitTheBufferOrGiveWay) {
  gifu->iSetSoldiers(12000);
  // Three bytes hold two digits and the terminator, and 12000 needs five digits. The number is
  // replaced by "0" as a whole, since a cut "12" would read as a real amount.
  char tight[3];
  EXPECT_STREQ(imagawa->sColumnText(12, tight, sizeof tight), "0") << "a number too long for the column";
  // Five bytes take two double-byte characters and the terminator. The full text of three
  // characters would need seven.
  char name[5];
  EXPECT_STREQ(imagawa->sColumnText(0, name, sizeof name), SJ("今川")) << "a name too long keeps whole characters";
  // Filled with a letter first, so that the empty result proves the terminator was written into
  // the only byte there is.
  char one[1] = {'x'};
  EXPECT_STREQ(imagawa->sColumnText(0, one, sizeof one), "");
  EXPECT_STREQ(imagawa->sColumnText(0, nullptr, 10), "");
  char buffer[32];
  EXPECT_STREQ(gHouses[40].sColumnText(0, buffer, sizeof buffer), "") << "a house without head";
  EXPECT_EQ(gHouses[40].iColumnSortKey(0), 0);
  EXPECT_STREQ(imagawa->sColumnText(33, buffer, sizeof buffer), "");
  // Column 1 brings the head's portrait and column 3 the crest; a column without a picture answers
  // -1.
  EXPECT_EQ(imagawa->iPictureForColumn(1), yoshimoto->iPortrait());
  EXPECT_EQ(imagawa->iPictureForColumn(3), imagawa->iCrestGraphic());
  EXPECT_EQ(imagawa->iPictureForColumn(4), -1);
}

TEST_F(Properties, CastleColumns) {
  // The castle list writes a negative balance with a minus sign, where the house list uses red.
  // Column 24 has key -2 because Gifu does not belong to the current house.
  const Column columns[] = {
      {0, "岐阜", 59},
      {1, "今川家", 62},
      {2, "今川義元", 742},
      {3, "5", 5},
      {5, "1", 1},
      {7, "500", 500},
      {11, "", 0},
      {14, "3000", 3000},
      {15, "0", 0},
      {16, "-120", -120},
      {17, "0", 0},
      {18, "120", 120},
      {19, "-1200", -1200},
      {21, "100", 100},
      {22, "－－", 0},
      {24, "－－－－", -2},
      {25, "－－－－", -1},
      {26, "", 0},
  };
  for (const Column& c : columns) vExpectCastle(*gifu, c);
  // Castle 8 has neither gold nor people. The minus sign is written before the amount is looked
  // at, so zero reads "-0" while its key is plain 0.
  vExpectCastle(gCastles[7], {16, "-0", 0});
  // The two ends of the castle table: 64 - 1 = 63 and 64 - 64 = 0.
  EXPECT_EQ(world.castle(1, "a", nullptr).iColumnSortKey(0), 63);
  EXPECT_EQ(world.castle(64, "b", nullptr).iColumnSortKey(0), 0);
  EXPECT_EQ(gifu->iPictureForColumn(1), imagawa->iCrestGraphic());
  EXPECT_EQ(gifu->iPictureForColumn(2), yoshimoto->iPortrait());
  EXPECT_EQ(gifu->iPictureForColumn(0), -1);
}

TEST_F(Properties, AnOwnerlessCastleHidesPersonsMoneyAndFood) {
  MCastle& empty = world.castle(9, "空", nullptr, MPoint(60, 60));
  // The -1 here marks a hidden value and is not a balance: in column 16 it ranks above Gifu's -120
  // and below the 0 of an owned castle without costs.
  const Column columns[] = {
      {1, "－－－－", -1}, {2, "－－－－－－", -1}, {3, "---", -1},   {4, "---", -1},   {16, "-----", -1},
      {17, "-----", -1},   {18, "-----", -1},       {19, "-----", -1}, {20, "-----", -1}, {21, "-----", -1},
  };
  for (const Column& c : columns) vExpectCastle(empty, c);
  EXPECT_EQ(empty.iPictureForColumn(1), -1);
  EXPECT_EQ(empty.iPictureForColumn(2), -1);
}

TEST_F(Properties, SignedCastleBalancesInTightColumns) {
  char buffer[8];
  // "-120" and its terminator fill exactly five bytes. With four the amount falls back to "0"
  // behind the sign, and with two that "-0" is itself cut to "-".
  EXPECT_STREQ(gifu->sColumnText(16, buffer, 5), "-120");
  EXPECT_STREQ(gifu->sColumnText(16, buffer, 4), "-0") << "sign and digits do not fit";
  EXPECT_STREQ(gifu->sColumnText(16, buffer, 2), "-") << "cut like any text";
  EXPECT_STREQ(gifu->sColumnText(0, nullptr, 8), "");
  EXPECT_STREQ(gCastles[40].sColumnText(0, buffer, sizeof buffer), "");
  EXPECT_EQ(gCastles[40].iColumnSortKey(7), 0);
}

TEST_F(Properties, TheAttackPolicyShowsForTheCurrentHousesCastlesOnly) {
  MCastle& kiyosu = world.castle(4, "清洲", oda, MPoint(45, 45));
  MCastle& capital = world.castle(6, "那古野", oda, MPoint(55, 55));
  // The daimyo's presence makes the difference below: the castle he stays in shows no policy
  // although it is marked delegated, just like kiyosu once its mark is taken away.
  world.stay(*daimyo, capital);
  kiyosu.bMarkDelegated();
  kiyosu.iSetAttackPolicy(POLICY_CAUTIOUS);
  capital.bMarkDelegated();
  vExpectCastle(kiyosu, {24, "消極攻撃", 1});
  vExpectCastle(capital, {24, "なし", -1});
  kiyosu.bUnmarkDelegated();
  vExpectCastle(kiyosu, {24, "なし", -1});
  kiyosu.bMarkDelegated();
  // Only the viewpoint changes here; kiyosu keeps its mark and its policy. The keys rank a shown
  // policy (1) above none (-1) and none above another house's castle (-2).
  world.current(imagawa);
  vExpectCastle(kiyosu, {24, "－－－－", -2});
}

TEST_F(Properties, PersonColumnsFollowTheStatus) {
  MCastle& kiyosu = world.castle(4, "清洲", oda, MPoint(45, 45));
  world.stay(*daimyo, kiyosu);
  MCommander& retainer = world.person(20, "羽柴", "秀吉");
  world.stay(retainer, kiyosu);
  retainer.iSetLoyalty(80);
  retainer.iSetMerit(120);
  retainer.iSetPolitics(95);
  retainer.iSetFootAptitude(5);
  // 20 is 0x14: column 35 prints the flags as four hexadecimal digits, while column 39 has only
  // the key.
  retainer.iSetEventFlags(20);
  retainer.iSetSpeechCode(7);
  retainer.bSetActed();
  // The portrait column has no text and sorts by 65535 minus the portrait number, so low numbers
  // get high keys. The names in columns 0, 3 and 6 share the key 744 - 20 = 724, so sorting by any
  // of them gives the same order.
  const Column columns[] = {
      {0, "羽柴秀吉", 724},
      {3, "羽柴", 724},
      {6, "秀吉", 724},
      {9, "", 65535 - retainer.iPortrait()},
      {10, "織田家", 63},
      {11, "清洲", 60},
      {12, "×", 0},
      {13, "現役", 8},
      {17, "120", 120},
      {18, "80", 80},
      {19, "95", 95},
      {22, "Ａ", 5},
      {26, "済", 0},
      {27, "男性", 2},
      {29, "0", 0},
      {30, "－－－－－－", -1},
      {31, "", 0},
      {34, "－－－－－－", 0},
      {35, "0x0014", 20},
      {36, "", 7},
      {39, "", 20},
      {55, "－－－－", -1},
      {56, "×", 0},
      {57, "", 0},
  };
  for (const Column& c : columns) vExpectPerson(retainer, c);
  // A daimyo has no loyalty to show. His key of 65535 places him above the retainers, unlike the
  // -1 that goes with dashes elsewhere.
  vExpectPerson(*daimyo, {18, "---", 65535});
  vExpectPerson(*daimyo, {16, "--", 65535});
  vExpectPerson(*daimyo, {26, "未", 1});
  EXPECT_EQ(retainer.iPictureProperty(10), oda->iCrestGraphic());
  EXPECT_EQ(retainer.iPictureProperty(9), retainer.iPortrait());
  EXPECT_EQ(retainer.iPictureProperty(11), -1);
}

TEST_F(Properties, PersonsOffStageShowDashes) {
  MCommander& ronin = world.person(21, "浪", "人", STATUS_RONIN);
  MCommander& princess = world.person(701, "お", "市", STATUS_PRINCESS);
  MCommander& ikko = world.person(735, "一", "向", STATUS_IKKO);
  // A ronin has no house, castle or loyalty, and no turn to act in, so these columns are dashes
  // with -1. That keeps him apart from a retainer whose value is really 0.
  const Column roninColumns[] = {
      {10, "－－－－", -1}, {11, "－－－－", -1}, {12, "－", -1}, {14, "－－－", -1}, {18, "---", -1}, {26, "－", -1},
  };
  for (const Column& c : roninColumns) vExpectPerson(ronin, c);
  const Column princessColumns[] = {
      {19, "---", -1}, {22, "－", -1}, {27, "女性", 1}, {40, "－", -1}, {54, "－", -1}, {56, "－", -1},
  };
  for (const Column& c : princessColumns) vExpectPerson(princess, c);
  vExpectPerson(ikko, {27, "－", -1});
  vExpectPerson(ikko, {29, "---", -1});
  EXPECT_EQ(ronin.iPictureProperty(10), -1);

  // Room for one double-byte character and the terminator, so the given name and the rest of the
  // family name fall away.
  char tight[3];
  EXPECT_STREQ(ronin.sPropertyText(0, tight, sizeof tight), SJ("浪")) << "a name too long keeps whole characters";
  // Slot 600 was never filled: it gives an empty name and no portrait instead of whatever its
  // fields hold.
  EXPECT_STREQ(gCommanders[600].sPropertyText(0, tight, sizeof tight), "");
  EXPECT_EQ(gCommanders[600].iPictureProperty(9), -1);
}

}  // namespace
