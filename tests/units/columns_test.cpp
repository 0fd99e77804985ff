// The unit list's column texts and sort keys, with other houses' errands hidden.
#include <string>

#include "platform/sjis.h"
#include "tests/units/unit_fixture.h"

namespace zmtest {
namespace {

// Fills the first seven unit slots with fixed units and compares each listed column's text and
// sort key with literals, seen from house A. Later tests change single units to check the
// remaining months and the limits of the caller's buffer. Column texts come out in Shift-JIS, so
// this helper converts them for comparison with the literals here and turns a null pointer into a
// visible word.
std::string utf8(const char* sjis) { return sjis == nullptr ? "(null)" : utf8FromSjis(sjis); }

class Columns : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    // Plain ground under the units gives the farming party's target cell a known terrain name,
    // which column 12 shows.
    for (int32_t x = 10; x < 60; ++x) {
      for (int32_t y = 10; y < 40; ++y) gHexMap.iSetTerrain(MPoint(x, y), TERRAIN_PLAIN);
    }
    // House A is the viewer, so castle B's army must hide its errand while house A's own units
    // show theirs.
    world.current(houseA);
    // Unit numbers start at 1 but the table indexes gUnits from 0, so unit 1 here is row index 0.
    MUnit& a = world.unit(1, rRetainer(3, *castleA), castleA, UNIT_ARMY, MPoint(21, 21));
    // Two sections of different troops let the columns be told apart: 300 cavalry in column 7, 200
    // guns in column 8, and their sum of 500 in column 5.
    a.iSetSectionTroopType(0, TROOP_CAVALRY);
    a.iSetSectionSoldiers(0, 300);
    a.iSetSectionTroopType(1, TROOP_GUNS);
    a.iSetSectionSoldiers(1, 200);
    // Only section 1 is spent, so column 25 shows a cross while column 28 shows a circle.
    a.bSetSectionSpent(1);
    a.iSetGoods(GOODS_PROVISIONS, 450);
    a.bSetCannon();
    a.iSetMission(COMMAND_ATTACK, TARGET_CASTLE, castleB->iId(), 0);
    MUnit& t = world.unit(2, rRetainer(4, *castleA), castleA, UNIT_TRANSPORT, MPoint(22, 21));
    t.iSetGoods(GOODS_MONEY, 1234);
    t.iSetGoods(GOODS_CANNONS, 3);
    MUnit& f = world.unit(3, rRetainer(5, *castleA), castleA, UNIT_FARMING, MPoint(23, 21));
    f.iSetMission(COMMAND_RECLAIM, TARGET_CELL, iPackCell(MPoint(23, 21)), 0);
    MUnit& b = world.unit(4, rRetainer(6, *castleB), castleB, UNIT_ARMY, MPoint(24, 21));
    // This attack is real but must not show: column 11 gives dashes with key -1. The spy below, an
    // own unit without a mission, gives the same dashes with key 0.
    b.iSetMission(COMMAND_ATTACK, TARGET_CASTLE, castleA->iId(), 0);
    MUnit& s = world.unit(5, rRetainer(7, *castleA), castleA, UNIT_SPY, MPoint(25, 21));
    s.iSetGoods(GOODS_MONEY, 77);
    // This leader has no house although his unit's home is castle B, so columns 2 and 3 must still
    // show dashes, with key 64. House 1 has key 63.
    world.unit(6, rLoner(8, STATUS_INDEPENDENT), castleB, UNIT_ARMY, MPoint(26, 21));
    world.unit(7, rLoner(9, STATUS_RONIN), nullptr, UNIT_RONIN, MPoint(27, 21));
    world.finish();
  }
};

TEST_F(Columns, TextsAndKeys) {
  const struct {
    int32_t unit;
    int32_t column;
    const char* text;
    int32_t key;
  } cases[] = {
      {0, 0, "軍勢", 11},
      {1, 0, "輸送", 9},
      {0, 2, "北条家", 64 - 1},
      {5, 2, "－－－－", 64},
      {5, 3, "－－－－", 64},
      {6, 2, "－－－－", 64},
      {0, 4, "450", 450},
      {1, 4, "----", -1},
      {0, 5, "500", 500},
      {0, 6, "0", 0},
      {0, 7, "300", 300},
      {0, 8, "200", 200},
      {2, 8, "----", -1},
      {0, 11, "攻撃", 45},
      {3, 11, "－－", -1},
      {4, 11, "－－", 0},
      {6, 11, "－－", -1},
      {3, 12, "－－－－", -1},
      {2, 12, "平地", 6 - TARGET_CELL},
      {4, 12, "－－－－", 0},
      {2, 13, "－－－", -1},
      {0, 13, "－－－", -1},
      {1, 14, "1234", 1234},
      {1, 19, "3", 3},
      {0, 14, "------", -1},
      {0, 20, "○", 1},
      {0, 21, "×", 0},
      {1, 20, "－", 0},
      {0, 22, "未", 1},
      {6, 22, "－", 1},
      {0, 23, "騎馬", TROOP_CAVALRY},
      {0, 24, "300", 300},
      {0, 25, "×", 0},
      {0, 28, "○", 1},
      {0, 29, "－－－－", 0},
      {1, 23, "－－", -1},
      {1, 24, "----", -1},
      {1, 25, "－", 0},
      {4, 38, "77", 77},
      {0, 38, "------", -1},
  };
  char buffer[64];
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "unit " << c.unit << " column " << c.column);
    const MUnit& u = gUnits[c.unit];
    EXPECT_EQ(utf8(u.sColumnText(c.column, buffer, sizeof buffer)), c.text);
    EXPECT_EQ(u.iSortKey(c.column), c.key);
  }
}

TEST_F(Columns, AWorkPartyShowsTheMonthsItStillNeeds) {
  MUnit& f = gUnits[2];
  MCommanderHandle leader = f.pLeader();
  leader->iSetPolitics(60);
  leader->pWorkExperience(WORK_AGRICULTURE)->level = 2;
  // With no work left, the same party shows dashes and key -1 in the table above; the 100 set here
  // is what makes a number of months appear.
  f.iSetWorkLeft(100);
  char buffer[32];
  EXPECT_EQ(utf8(f.sColumnText(13, buffer, sizeof buffer)), "3カ月");
  EXPECT_EQ(f.iSortKey(13), 3);
  // The open-ended repair has no end to show, but sorts as 0.
  f.iSetKind(UNIT_BUILDING);
  // The last argument replaces the 100 set above as the work left.
  f.iSetMission(COMMAND_REPAIR, TARGET_CASTLE, castleA->iId(), kOpenEndedRepair);
  EXPECT_EQ(utf8(f.sColumnText(13, buffer, sizeof buffer)), "－－－");
  EXPECT_EQ(f.iSortKey(13), 0);
}

TEST_F(Columns, BufferRules) {
  const MUnit& t = gUnits[1];
  // A null buffer gives null back whatever size is claimed, and a size of 0 gives the buffer back
  // unwritten, so "xyz" survives.
  EXPECT_EQ(t.sColumnText(14, nullptr, 10), nullptr);
  char keep[4] = {'x', 'y', 'z', '\0'};
  EXPECT_EQ(t.sColumnText(14, keep, 0), keep);
  EXPECT_STREQ(keep, "xyz");
  char one[1] = {'x'};
  EXPECT_STREQ(t.sColumnText(14, one, 1), "");
  // 1234 needs five bytes with its end: in four, 0 is written instead.
  char four[4];
  // A number is never cut, since "123" would read as another amount. Words may be cut between
  // characters: the two-character kind name needs five bytes in Shift-JIS, so four hold one
  // character and the end.
  EXPECT_STREQ(t.sColumnText(14, four, 4), "0");
  char five[5];
  EXPECT_STREQ(t.sColumnText(14, five, 5), "1234");
  // A text that does not fit keeps its leading whole characters.
  EXPECT_STREQ(t.sColumnText(0, four, 4), SJ("輸"));
  char buffer[16];
  // Column 39 and the none unit both give an empty text and key 0, so a caller needs no check of
  // its own.
  EXPECT_STREQ(t.sColumnText(39, buffer, sizeof buffer), "");
  EXPECT_EQ(t.iSortKey(39), 0);
  EXPECT_STREQ(gNoneUnit.sColumnText(0, buffer, sizeof buffer), "");
  EXPECT_EQ(gNoneUnit.iSortKey(0), 0);
}

}  // namespace
}  // namespace zmtest
