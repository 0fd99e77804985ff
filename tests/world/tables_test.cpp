/*
 * Checks what treasures, court ranks and posts derive from their stored fields: prices, bonuses,
 * column texts, sort values, merit, and which house qualifies for a post. Records are made through
 * the fixture's builder and then queried directly or through the global tables, where number n
 * sits in slot n - 1. Game texts are Shift-JIS and are converted to UTF-8 before they are compared
 * with the literals here. Links between records matter as well, since a new holder changes flags
 * and abilities on the person's side.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sjis.h"
#include "ui/message.h"
#include "world/court_rank.h"
#include "world/post.h"
#include "world/save_bytes.h"
#include "world/treasure.h"
#include "world/world.h"
#include "tests/support/world_builder.h"
#include "tests/support/game_test.h"

namespace {

using zmtest::TreasureFields;

std::string utf8(const char* sjis) { return utf8FromSjis(sjis); }

class Tables : public zmtest::GameTest {
 protected:
  // Rewrites the record of the given number with default fields apart from grade and kind. Calls
  // with the same number return the same record, so an earlier reference shows the later values.
  MTreasure& treasureOfGrade(int32_t number, int32_t grade, int32_t kind = 0) {
    TreasureFields form;
    form.grade = grade;
    form.kind = kind;
    return world.treasure(number, form);
  }

  zmtest::WorldBuilder world;
};

TEST_F(Tables, TreasurePricesBonusesAndWeightsByGrade) {
  // Grades run from 1 to 10, and 0 and 11 just outside must give zeros, not a neighbour's figures.
  // Grade 3 still counts as top and grade 4 no longer does.
  const struct {
    int32_t grade;
    int32_t price;
    int32_t bonus;
    int32_t weight;
    bool top;
  } cases[] = {{1, 12500, 38, 55, true},  {3, 8500, 26, 45, true}, {4, 6800, 21, 40, false},
               {10, 800, 5, 10, false},   {0, 0, 0, 0, false},       {11, 0, 0, 0, false}};
  for (const auto& c : cases) {
    const MTreasure& t = treasureOfGrade(1, c.grade);
    EXPECT_EQ(t.iPrice(), c.price) << "grade " << c.grade;
    EXPECT_EQ(t.iGradeBonus(), c.bonus) << "grade " << c.grade;
    EXPECT_EQ(t.iGradeWeight(), c.weight) << "grade " << c.grade;
    EXPECT_EQ(t.bIsTopGrade(), c.top) << "grade " << c.grade;
  }
}

TEST_F(Tables, TheKindDecidesTheRaisedTroopsAndTheDescription) {
  // A troop of -1 means that the kind raises none. Kind 30 has no entry of its own and falls back
  // to message 27010, which weapons and the compass use too.
  const struct {
    int32_t kind;
    int32_t troop;
    int32_t message;
  } cases[] = {{TREASURE_TEA_UTENSILS, -1, 27011}, {TREASURE_WEAPON, 0, 27010}, {TREASURE_FINE_HORSE, 1, 27012},
               {TREASURE_SHORT_GUN, 2, 27027},     {TREASURE_GUNNERY_BOOK, 2, 27015}, {TREASURE_COMPASS, 3, 27010},
               {TREASURE_ABACUS, -1, 27026},       {TREASURE_CROSS, -1, 27023},       {30, -1, 27010}};
  for (const auto& c : cases) {
    const MTreasure& t = treasureOfGrade(1, 5, c.kind);
    EXPECT_EQ(t.iBoostedTroopKind(), c.troop) << "kind " << c.kind;
    EXPECT_EQ(t.iKindDescriptionMessage(), c.message) << "kind " << c.kind;
  }
  EXPECT_EQ(gTreasures[1].iBoostedTroopKind(), -1);  // not in use
  EXPECT_EQ(gTreasures[1].iKindDescriptionMessage(), 27011);
}

// The description is the text of the kind's message: block 27 of the message data
// holds message 27000 + i as the text "D<i>".
TEST_F(Tables, TheDescriptionIsTheTextOfTheKindsMessage) {
  constexpr int32_t kMessages = 30;
  std::vector<std::string> scripts;
  // The three 0x05 bytes close a message; the texts expected below come back without them.
  for (int32_t i = 0; i < kMessages; ++i) scripts.push_back("D" + std::to_string(i) + "\x05\x05\x05");
  // The block starts with a two-byte count and 30 two-byte offsets, low byte first, so the first
  // text lies at 2 + 2 * 30 = 62. Ten texts of 5 bytes and one of 6 precede message 11, which puts
  // it at 118.
  std::vector<uint8_t> block(2 + 2 * kMessages, 0);
  block[0] = kMessages;
  for (int32_t i = 0; i < kMessages; ++i) {
    // The offset is taken before the text is appended, while the block's size is still the
    // position where that text will start.
    block[2 + 2 * static_cast<size_t>(i)] = static_cast<uint8_t>(block.size());
    block[3 + 2 * static_cast<size_t>(i)] = static_cast<uint8_t>(block.size() >> 8);
    block.insert(block.end(), scripts[static_cast<size_t>(i)].begin(), scripts[static_cast<size_t>(i)].end());
  }
  ASSERT_TRUE(bPlaceMessageBlock(27, block));
  const struct {
    int32_t kind;
    const char* text;
  } cases[] = {{TREASURE_TEA_UTENSILS, "D11"}, {TREASURE_WEAPON, "D10"},     {TREASURE_SHORT_GUN, "D27"},
               {TREASURE_BUDDHIST_BOOK, "D28"}, {TREASURE_WAR_TALE, "D29"}, {TREASURE_CROSS, "D23"},
               {30, "D10"}};
  for (const auto& c : cases) {
    EXPECT_STREQ(treasureOfGrade(1, 5, c.kind).sKindDescription(), c.text) << "kind " << c.kind;
  }
  EXPECT_STREQ(gTreasures[1].sKindDescription(), "D11") << "not in use reads as kind 0";
  // Message data lives outside the fixture, so the placed block has to be given up here or it
  // could reach later tests.
  vResetMessagesForTest();
}

TEST_F(Tables, PicturesOfTreasures) {
  TreasureFields form;
  form.pictureKind = 26;
  EXPECT_EQ(world.treasure(1, form).iPictureId(), 2641);
  // Picture kind 26 still has a picture, while 27 has none and gives -1 instead of an id.
  form.pictureKind = 27;
  EXPECT_EQ(world.treasure(2, form).iPictureId(), -1);
}

TEST_F(Tables, TreasureColumnTexts) {
  MCommander& holder = world.person(12, "千", "利休");
  TreasureFields form;
  form.name = "九十九髪茄子";
  form.kind = TREASURE_SHORT_GUN;
  form.grade = 2;
  form.flags = TREASURE_RAISES_POLITICS | TREASURE_RAISES_INTELLIGENCE;
  form.value = 12;
  form.holder = &holder;
  const MTreasure& t = world.treasure(7, form);
  // Default fields bring out the placeholders: no raised ability, no holder, no value and no
  // raised troops each have a text of their own.
  TreasureFields plain;
  const MTreasure& bare = world.treasure(8, plain);

  char buffer[32];
  const struct {
    const MTreasure* treasure;
    int32_t column;
    const char* text;
  } cases[] = {
      {&t, 0, "九十九髪茄子"}, {&t, 1, "短筒"},     {&t, 2, "2等級"},      {&t, 3, ""},
      {&t, 4, "政治・知謀"},   {&t, 5, "千利休"},   {&t, 6, "10400"},      {&t, 7, "12"},
      {&t, 8, "鉄砲上昇"},     {&bare, 4, "なし"},  {&bare, 5, "－－－－－－"}, {&bare, 7, "--"},
      {&bare, 8, "－－－－"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8(c.treasure->sColumnText(c.column, buffer, sizeof buffer)), c.text) << "column " << c.column;
  }
  // A text that does not fit keeps its leading whole characters.
  char tight[4];
  EXPECT_EQ(utf8(t.sColumnText(1, tight, sizeof tight)), "短");
  // Two characters of two bytes and the terminator need exactly five bytes. The four above leave
  // room for three bytes of text, which would split the second character.
  char fits[5];
  EXPECT_EQ(utf8(t.sColumnText(1, fits, sizeof fits)), "短筒");
  EXPECT_STREQ(gTreasures[50].sColumnText(0, buffer, sizeof buffer), "");
}

TEST_F(Tables, TreasureSortValues) {
  MCommander& holder = world.person(12, "千", "利休");
  TreasureFields form;
  form.kind = 3;
  form.grade = 4;
  form.flags = TREASURE_RAISES_BATTLE;
  form.value = 9;
  form.holder = &holder;
  const MTreasure& t = world.treasure(7, form);
  // Several columns count down, so that a lower number gets a higher sort value: treasure 7 gives
  // 200 - 7 = 193, kind 3 gives 30 - 3 = 27, grade 4 gives 10 - 4 = 6 and person 12 gives 745 - 12
  // = 733. Price and value stand as they are, and column 9 gives 0.
  const int32_t expected[] = {193, 27, 6, 0, 2, 733, 6800, 9, 1, 0};
  for (int32_t column = 0; column < 10; ++column) EXPECT_EQ(t.iColumnValue(column), expected[column]) << column;
  EXPECT_EQ(gTreasures[50].iColumnValue(0), 0);
}

TEST_F(Tables, MeritCurves) {
  // The curve is mirrored around zero, as 11 and -11 show. It rises in stairs, so different steps
  // can share one merit.
  const struct {
    int32_t v;
    int32_t merit;
  } curve[] = {{0, 0}, {1, 5}, {-2, -5}, {11, 14}, {-11, -14}, {23, 45}};
  for (const auto& c : curve) EXPECT_EQ(iMeritCurve(c.v), c.merit) << c.v;

  // These cases fit the smallest step whose merit reaches m: 5 needs step 1, but 6 already needs
  // step 4. Merits of zero or less give 0, and anything beyond the top of the curve stays at step
  // 23.
  const struct {
    int32_t m;
    int32_t step;
  } inverse[] = {{-3, 0}, {0, 0}, {1, 1}, {5, 1}, {6, 4}, {14, 11}, {15, 12}, {45, 23}, {10000, 23}};
  for (const auto& c : inverse) EXPECT_EQ(iInverseMeritCurve(c.m), c.step) << c.m;

  EXPECT_EQ(iLevelOfValue(8), 0);
  EXPECT_EQ(iLevelOfValue(9), 1);
  EXPECT_EQ(iLevelOfValue(250), 22);
}

TEST_F(Tables, TheMeritOfACourtRankFollowsTheGradeStep) {
  MCommander& holder = world.person(3, "足利", "義昭");
  MCommander& newcomer = world.person(4, "明智", "光秀");
  world.courtRank(1, "大納言", 12, &holder);
  const MCourtRank& offered = world.courtRank(2, "弾正", 10);
  // Grade 10 against the held grade 12 is a step of -2, which the curve above turns into -5.
  EXPECT_EQ(offered.iMeritFor(holder), -5);
  // Someone without a rank gets 14, the curve's value at 11, one more than the offered grade.
  EXPECT_EQ(offered.iMeritFor(newcomer), 14);
  EXPECT_EQ(offered.iMeritFor(MCommanderHandle()), 0);
  // A slot that is not in use counts like no person at all and gives 0.
  EXPECT_EQ(offered.iMeritFor(gCommanders[100]), 0);
}

TEST_F(Tables, ACourtRankMarksItsHolder) {
  MCommander& p = world.person(17, "松永", "久秀");
  EXPECT_FALSE(p.bHoldsCourtRankFlag());
  const MCourtRank& r = world.courtRank(1, "弾正少弼", 9, &p);
  EXPECT_TRUE(p.bHoldsCourtRankFlag());
  EXPECT_EQ(r.pHolder().pGet(), &p);
  EXPECT_EQ(p.pCourtRankHeld(1).pGet(), &r);
  MCommander& q = world.person(18, "三好", "長慶");
  // Slot 0 is the rank that r refers to, so the texts and sort values read through r from here on
  // show the new holder.
  gCourtRanks[0].pSetHolder(q);
  EXPECT_TRUE(q.bHoldsCourtRankFlag());

  char buffer[32];
  EXPECT_EQ(utf8(r.sColumnText(1, buffer, sizeof buffer)), "正六位上");
  EXPECT_EQ(utf8(r.sColumnText(2, buffer, sizeof buffer)), "三好長慶");
  EXPECT_EQ(r.iColumnValue(2), 745 - 18);
  // Rank 1 of 250 sorts as 250 - 1, the same countdown that turns person 18 into 745 - 18 above.
  EXPECT_EQ(r.iColumnValue(0), 249);
  EXPECT_EQ(utf8(world.courtRank(2, "x", 23).sColumnText(1, buffer, sizeof buffer)), "");
}

// Extends the Tables fixture with the seven posts and a helper that lays out a house's castles by
// region.
class Posts : public Tables {
 protected:
  // n castles of the house on cells of the region.
  void vCastlesInRegion(MHouse& house, int32_t firstId, int32_t n, int32_t region) {
    for (int32_t i = 0; i < n; ++i) {
      // The column follows the castle's number, so castles get cells of their own as long as the
      // number ranges of the calls do not overlap.
      const MPoint cell(10 + firstId + i, 20);
      world.region(cell, region);
      world.castle(firstId + i, "城", &house, cell);
    }
  }

  void SetUp() override {
    Tables::SetUp();
    const char* names[7] = {"将軍", "畿内管領", "関東管領", "奥州探題", "中国探題", "九州探題", "羽州探題"};
    for (int32_t n = 1; n <= 7; ++n) world.post(n, names[n - 1], n * 3);
  }

};

TEST_F(Posts, AHouseQualifiesByItsCastlesInThePostsRegion) {
  MHouse& kyushu = world.house(1, world.person(1, "島津", "義久"));
  MHouse& chugoku = world.house(2, world.person(2, "毛利", "輝元"));
  vCastlesInRegion(kyushu, 1, 8, 11);
  vCastlesInRegion(chugoku, 20, 5, 8);
  vCastlesInRegion(chugoku, 30, 4, 9);
  vCastlesInRegion(chugoku, 40, 3, 10);

  EXPECT_TRUE(gPosts[5].bHouseQualifies(kyushu));
  // The nine castles are the five in region 8 and the four in region 9; the three in region 10 do
  // not count for this post.
  EXPECT_EQ(gPosts[4].iCastlesInRegion(chugoku), 9);
  EXPECT_TRUE(gPosts[4].bHouseQualifies(chugoku));
  EXPECT_FALSE(gPosts[5].bHouseQualifies(chugoku));
  // Post 1 goes to neither house, although each of them qualifies for a regional post.
  EXPECT_FALSE(gPosts[0].bHouseQualifies(kyushu));
  EXPECT_FALSE(gPosts[0].bHouseQualifies(chugoku));
  EXPECT_FALSE(gPosts[5].bHouseQualifies(MHouseHandle()));

  // One castle fewer and Kyushu no longer qualifies.
  gCastles[0].pSetOwner(MHouseHandle());
  // The house is down to seven castles in the region, so eight is the fewest that qualifies in
  // this setup.
  EXPECT_FALSE(gPosts[5].bHouseQualifies(kyushu));
}

TEST_F(Posts, RegionNamesTextsAndSortValues) {
  MHouse& house = world.house(9, world.person(5, "足利", "義輝"));
  gPosts[0].pSetHolder(house);
  char buffer[32];
  EXPECT_EQ(utf8(gPosts[0].sRegionName()), "全国");
  EXPECT_EQ(utf8(gPosts[4].sRegionName()), "中国");
  EXPECT_EQ(utf8(gPosts[0].sColumnText(0, buffer, sizeof buffer)), "将軍");
  EXPECT_EQ(utf8(gPosts[0].sColumnText(2, buffer, sizeof buffer)), "足利家");
  EXPECT_EQ(utf8(gPosts[1].sColumnText(2, buffer, sizeof buffer)), "－－－－－－");
  // Posts count down like the other tables: post 1 of seven gives 7 - 1 = 6, and house 9 gives 65
  // - 9 = 56 below. A post without a holder gives 0, which no house from 1 to 64 can give.
  EXPECT_EQ(gPosts[0].iColumnValue(0), 6);
  EXPECT_EQ(gPosts[2].iColumnValue(1), 9);
  EXPECT_EQ(gPosts[0].iColumnValue(2), 56);
  EXPECT_EQ(gPosts[1].iColumnValue(2), 0);
}

TEST_F(Tables, GivingATreasureMovesItsBonusesAndReleasingEndsThem) {
  MCommander& a = world.person(1, "甲", "一");
  MCommander& b = world.person(2, "乙", "二");
  for (MCommander* p : {&a, &b}) {
    p->iSetPolitics(50);
    p->iSetLoyalty(60);
  }
  TreasureFields strong;
  strong.flags = TREASURE_RAISES_POLITICS;
  strong.value = 15;
  strong.grade = 10;
  MTreasure& t = world.treasure(1, strong);
  TreasureFields weaker = strong;
  weaker.value = 12;
  MTreasure& w = world.treasure(2, weaker);

  t.vGiveTo(a);
  EXPECT_EQ(t.pHolder().pGet(), &a);
  // Politics rises by the treasure's value, 50 + 15, and loyalty by the bonus of grade 10, 60 + 5.
  EXPECT_EQ(a.iPolitics(), 65);
  EXPECT_EQ(a.iLoyalty(), 65);
  w.vGiveTo(a);
  EXPECT_EQ(a.iPolitics(), 65);  // only the best treasure of an ability counts

  t.vGiveTo(b);
  EXPECT_EQ(a.iPolitics(), 62);  // back to the weaker treasure's bonus
  EXPECT_EQ(b.iPolitics(), 65);
  EXPECT_EQ(t.pHolder().pGet(), &b);

  // Releasing unlinks the treasure from both sides, sets its flag and takes the bonus back, so the
  // politics of b return to 50.
  EXPECT_EQ(t.iRelease(), 1);
  EXPECT_TRUE(t.bFlag20());
  EXPECT_TRUE(t.pHolder().bIsNone());
  EXPECT_EQ(b.iPolitics(), 50);
  EXPECT_FALSE(b.bOwnsTreasure(t));
}

}  // namespace
