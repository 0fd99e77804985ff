/*
 * Fills lists of houses, castles, persons, treasures, court ranks, posts and units through
 * flag-and-key filters and compares the numbers or ids that come out with expected ones. A shared
 * fixture builds four houses with their castles; derived fixtures call its SetUp first and add
 * persons, treasures or units on top. Table rows run through one helper that refills the same list
 * with house A as the reference. Tests after the tables change the world through the fixture's
 * pointers or the global record arrays and fill again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "people/castle_person_index.h"
#include "world/game_state.h"
#include "world/handle_list.h"
#include "world/world.h"
#include "tests/support/world_builder.h"
#include "tests/support/game_test.h"

namespace {

using zmtest::TreasureFields;
using Numbers = std::vector<int32_t>;

// One table row: the bits to select with, the key some of them compare against, and the expected
// result in list order, since the vectors are compared element by element.
struct FilterCase {
  uint32_t flags;
  int32_t key;
  Numbers expected;
};

// Names the failing row. The longest text has 32 characters, with eight hex digits and an
// eleven-character negative key, so 48 bytes leave room for the terminator.
std::string describe(const FilterCase& c) {
  char text[48];
  std::snprintf(text, sizeof text, "flags 0x%X key %d", c.flags, c.key);
  return text;
}

// Numbers count from 1 while the global arrays count from 0, so an expected 11 is gCommanders[10].
template <class List>
Numbers numbersOf(const List& list) {
  Numbers numbers;
  for (int32_t i = 0; i < list.iCount(); ++i) {
    const auto h = list.pAt(i);
    numbers.push_back(h->iNumber());
  }
  return numbers;
}

// Castles are compared by id, a value of its own that iSetId can change, as a test below does.
Numbers idsOf(const MCastleList& list) {
  Numbers ids;
  for (int32_t i = 0; i < list.iCount(); ++i) ids.push_back(list.pAt(i)->iId());
  return ids;
}

// Bits 3 to 13, the unit kinds: the unit table picks out army 0x8, navy 0x10, transport 0x20, spy
// 0x200 and ronin 0x2000 singly. The same bits mean other things in other lists, so the constant
// is for unit lists.
constexpr uint32_t kAllKinds = 0x3FF8;
// The reference house 0x1, its allies 0x2 and the others 0x4 together, so that a row shows the
// effect of its remaining bits.
constexpr uint32_t kAnyOwner = 0x7;

// Four houses around house A, which the lists are taken relative to: B is its ally,
// C a stranger, D bound to it by marriage and led by a player.
class Filters : public zmtest::GameTest {
 protected:
  // Records are made in order of dependence: a house needs its leader, a castle its owner, and
  // stay() both person and castle. Expected lists throughout lean on these ids and cells.
  void SetUp() override {
    GameTest::SetUp();
    world.calendar(1570, 4, 321);
    p1 = &world.person(1, "甲", "大名");
    p2 = &world.person(2, "乙", "大名");
    p3 = &world.person(3, "丙", "大名");
    p4 = &world.person(4, "丁", "大名");
    a = &world.house(1, *p1);
    b = &world.house(2, *p2);
    c = &world.house(3, *p3);
    d = &world.house(4, *p4);
    // A marriage is not an alliance for the owner bits: B passes 0x2, while D passes 0x4 along
    // with C.
    world.ally(*a, *b).marry(*a, *d);
    d->bMarkPlayer();
    p3->iSetEventFlags(4);

    c1 = &world.castle(1, "甲城", a, MPoint(10, 10));
    c2 = &world.castle(2, "乙城", b, MPoint(20, 5));
    c3 = &world.castle(3, "丙城", c, MPoint(30, 5));
    // The three owner bits do not admit a castle without an owner; the castle list takes it in
    // with 0x8.
    c5 = &world.castle(5, "空城", nullptr, MPoint(40, 5));
    c8 = &world.castle(8, "丁城", d, MPoint(50, 5));
    c10 = &world.castle(10, "丙支城", c, MPoint(60, 5));
    // The front castles form a chain, 10 to 3 to 1, but the filter follows one link: 0x100 with
    // key 1 finds castle 3 and not 10.
    c3->pSetFrontCastle(*c1);
    c10->pSetFrontCastle(*c3);
    // One castle for each condition, told apart by the key of 0x800: 4 good harvest, 5 poor
    // harvest, 6 flood, 7 snow. Flood and snow are set on the castle's cell, not on the castle.
    c2->bMarkGoodHarvest();
    c8->bMarkPoorHarvest();
    world.flood(c10->pPosition());
    world.snow(c1->pPosition());

    world.stay(*p1, *c1).stay(*p2, *c2).stay(*p3, *c3).stay(*p4, *c8);
  }

  // Each case selects with the flags and key relative to house A.
  template <class List>
  void vExpectTable(List& list, const std::vector<FilterCase>& cases) {
    // The list is not cleared between rows, so each iSelect has to replace what the last one left.
    for (const FilterCase& fc : cases) {
      list.iSelect(fc.flags, *a, fc.key);
      // This has to be decided at compile time: idsOf takes an MCastleList, so with a plain if the
      // branch would not compile for the other lists.
      if constexpr (std::is_same_v<List, MCastleList>) {
        EXPECT_EQ(idsOf(list), fc.expected) << describe(fc);
      } else {
        EXPECT_EQ(numbersOf(list), fc.expected) << describe(fc);
      }
    }
  }

  zmtest::WorldBuilder world;
  // Pointers to records the fixture does not own, valid once SetUp has run. The digits are the
  // numbers and ids given to the builder, so gaps in the castle names are gaps in the ids.
  MCommander *p1, *p2, *p3, *p4;
  MHouse *a, *b, *c, *d;
  MCastle *c1, *c2, *c3, *c5, *c8, *c10;
};

// An absent house counts as one of the others, so 0x4 admits it, while the reference house itself
// is refused there. A mask of 0 does not admit even the stranger C.
TEST_F(Filters, OwnerBitsAdmitTheOwnerItsAlliesAndTheOthers) {
  EXPECT_TRUE(MHandleList::bPassesOwnerTest(0x1, *a, *a));
  EXPECT_FALSE(MHandleList::bPassesOwnerTest(0x1, *a, *b));
  EXPECT_TRUE(MHandleList::bPassesOwnerTest(0x2, *a, *b));
  EXPECT_FALSE(MHandleList::bPassesOwnerTest(0x2, *a, *c));
  EXPECT_TRUE(MHandleList::bPassesOwnerTest(0x4, *a, *c));
  EXPECT_TRUE(MHandleList::bPassesOwnerTest(0x4, *a, MHouseHandle()));
  EXPECT_FALSE(MHandleList::bPassesOwnerTest(0x4, *a, *a));
  EXPECT_FALSE(MHandleList::bPassesOwnerTest(0x0, *a, *c));
}

// D is both the player's house and A's relation by marriage, so 0x8 against 0x10 and 0x20 against
// 0x40 divide the houses alike. The border bit 0x80 gives B and C for castles 2 and 3 next to
// castle 1, and 0x100 leaves out the house named by the key.
TEST_F(Filters, HouseBits) {
  MHouseList list(64);
  vExpectTable(list, {
                         {kAnyOwner, 0, {1, 2, 3, 4}},
                         {0x1, 0, {1}},
                         {0x2, 0, {2}},
                         {0x4, 0, {3, 4}},
                         {kAnyOwner | 0x8, 0, {4}},
                         {kAnyOwner | 0x10, 0, {1, 2, 3}},
                         {kAnyOwner | 0x20, 0, {4}},
                         {kAnyOwner | 0x40, 0, {1, 2, 3}},
                         {kAnyOwner | 0x80, 0, {2, 3}},
                         {kAnyOwner | 0x100, 3, {1, 2, 4}},
                         {kAnyOwner | 0x200, 0, {1, 2, 4}},
                     });
}

// The border bit finds the castles bordering the reference house once for the
// whole list: it follows castles changing hands as the walk of each house does.
TEST_F(Filters, TheBorderBitFollowsCastlesChangingHands) {
  gCheckHouseBorders = 1;
  MHouseList list(64);
  const auto select = [&] {
    list.iSelect(kAnyOwner | 0x80, *a, 0);
    return numbersOf(list);
  };
  // bPasses takes no flags and works with those of the last iSelect, so walk() has to follow
  // select() for its answers to concern the border bit.
  const auto walk = [&] {
    Numbers passing;
    for (MHouse* h : {a, b, c, d}) {
      if (list.bPasses(*h, *a)) passing.push_back(h->iNumber());
    }
    return passing;
  };
  // Castle 1 neighbours 2, 3 and 4; castle 10 of C does not border it.
  EXPECT_EQ(select(), (Numbers{2, 3}));
  EXPECT_EQ(walk(), (Numbers{2, 3}));
  // C keeps castle 10, which does not touch castle 1, and drops out; D gains castle 3 and comes
  // in.
  c3->pSetOwner(*d);
  EXPECT_EQ(select(), (Numbers{2, 4}));
  EXPECT_EQ(walk(), (Numbers{2, 4}));
  // B loses its one castle, and an unowned neighbour counts for no house, so D is left alone.
  c2->pSetOwner(MHouseHandle());
  EXPECT_EQ(select(), (Numbers{4}));
  EXPECT_EQ(walk(), (Numbers{4}));
}

// 0x200 gives castles 2 and 3, the neighbours of A's castle 1, and 0x400 leaves out the castles of
// the house in the key, here 3 and 10. In the last row no castle meets condition 8, and the list
// comes out empty even with the unowned castle let in.
TEST_F(Filters, CastleBits) {
  MCastleList list(64);
  vExpectTable(list, {
                         {kAnyOwner, 0, {1, 2, 3, 8, 10}},
                         {kAnyOwner | 0x8, 0, {1, 2, 3, 5, 8, 10}},
                         {0x1, 0, {1}},
                         {0x2, 0, {2}},
                         {0x4, 0, {3, 8, 10}},
                         {0x4 | 0x8, 0, {3, 5, 8, 10}},
                         {kAnyOwner | 0x100, 1, {3}},
                         {kAnyOwner | 0x100, 3, {10}},
                         {kAnyOwner | 0x200, 0, {2, 3}},
                         {kAnyOwner | 0x400, 3, {1, 2, 8}},
                         {kAnyOwner | 0x800, 4, {2}},
                         {kAnyOwner | 0x800, 5, {8}},
                         {kAnyOwner | 0x800, 6, {10}},
                         {kAnyOwner | 0x800, 7, {1}},
                         {kAnyOwner | 0x8 | 0x800, 8, {}},
                     });
}

// Unlike a person list, a castle list refuses the absent house even with all three owner bits.
// iSelectOfHouse takes the house without flags and replaces the five castles of the first fill
// with C's two.
TEST_F(Filters, CastlesNeedAReferenceHouse) {
  MCastleList list(64);
  list.iSelect(kAnyOwner, *a, 0);
  ASSERT_EQ(list.iCount(), 5);
  MCastleList fresh(64);
  EXPECT_EQ(fresh.iSelect(kAnyOwner, MHouseHandle(), 0), 0);
  EXPECT_EQ(list.iSelectOfHouse(*c), 2);
  EXPECT_EQ(idsOf(list), (Numbers{3, 10}));
}

class PersonFilters : public Filters {
 protected:
  // Persons 13 to 19 each have a status of their own; the rest of the setup gives relations,
  // skills, treasures and places that single out a few people per bit. finish() comes after all of
  // it, and UnitFilters calls it once more after adding units.
  void SetUp() override {
    Filters::SetUp();
    MCommander& p11 = world.person(11, "甲", "嫡男");
    MCommander& p12 = world.person(12, "草", "者");
    world.person(13, "浪", "人", STATUS_RONIN);
    MCommander& p14 = world.person(14, "お", "市", STATUS_PRINCESS);
    world.person(15, "待", "機", STATUS_WAITING);
    world.person(16, "一", "向", STATUS_IKKO);
    world.person(17, "農", "民", STATUS_PEASANT);
    MCommander& p18 = world.person(18, "故", "人", STATUS_DEAD);
    world.person(19, "独", "立", STATUS_INDEPENDENT);
    MCommander& p21 = world.person(21, "乙", "臣");
    p11.iSetFatherNumber(1);
    p12.iSetProfession(PROFESSION_NINJA);
    p12.bSetActed();
    p12.bSetTraining();
    // The marriage of 1 and 14 is recorded on both sides. Person 2 names a spouse who is dead, and
    // 0x40000 still admits him while it leaves out person 1.
    p1->iSetSpouseNumber(14);
    p14.iSetSpouseNumber(1);
    p2->iSetSpouseNumber(18);
    // The skill bits look beyond a person's own skills. 0x100000 finds 21 by the skill set here,
    // 0x200000 and 0x800000 find 12 and 1, who hold treasures 193 and 136, and 0x4000000 finds 12,
    // a ninja by profession, and 21, who is in ninja training.
    p21.iSetDomesticSkills(SKILL_AGRICULTURE);
    p2->iSetDomesticSkills(SKILL_RECRUIT);
    p11.iSetDomesticSkills(SKILL_TUNNEL);
    p21.iSetStateFlags(PERSON_NINJA_TRAINING);
    TreasureFields diplomacy;
    diplomacy.holder = p1;
    world.treasure(136, diplomacy);
    TreasureFields commerce;
    commerce.holder = &p12;
    world.treasure(193, commerce);
    // The princess 14 and the dead 18 stay in castle 1 as well, so the tests by castle can show
    // that status keeps them out.
    world.stay(p11, *c1).stay(p12, *c1).stay(p14, *c1).stay(p18, *c1).stay(p21, *c2);
    world.unit(1, p11, c1, UNIT_ARMY, c1->pPosition());
    world.finish();
  }
};

// The leaders of the houses need both 0x8 and 0x10: 0x10 alone gives the retainers 11, 12 and 21,
// 0x8 alone nobody, and the two together add 1 to 4. No status bit admits the dead, so 18 is
// missing even from 0x7F8.
TEST_F(PersonFilters, StatusBits) {
  MCommanderList list(64);
  vExpectTable(list, {
                         {kAnyOwner | 0x18, 0, {1, 2, 3, 4, 11, 12, 21}},
                         {kAnyOwner | 0x10, 0, {11, 12, 21}},
                         {kAnyOwner | 0x8, 0, {}},
                         {0x1 | 0x18, 0, {1, 11, 12}},
                         {0x2 | 0x18, 0, {2, 21}},
                         {kAnyOwner | 0x20, 0, {19}},
                         {kAnyOwner | 0x40, 0, {13}},
                         {kAnyOwner | 0x80, 0, {14}},
                         {kAnyOwner | 0x100, 0, {15}},
                         {kAnyOwner | 0x200, 0, {16}},
                         {kAnyOwner | 0x400, 0, {17}},
                         {kAnyOwner | 0x7F8, 0, {1, 2, 3, 4, 11, 12, 13, 14, 15, 16, 17, 19, 21}},
                     });
}

// Each row starts from the seven serving persons and takes some away. Several bits are
// complements, such as 0x10000 with 11 against 0x20000 with the other six. 0x8000 depends on the
// key: 1 gives 1, 11 and 12, while 2 gives 2 and 21.
TEST_F(PersonFilters, OtherBits) {
  const uint32_t serving = kAnyOwner | 0x18;
  MCommanderList list(64);
  vExpectTable(list, {
                         {serving | 0x800, 0, {12}},
                         {serving | 0x1000, 0, {1, 2, 3, 4, 11}},
                         {serving | 0x2000, 0, {12, 21}},
                         {serving | 0x4000, 0, {1, 2, 3, 4, 11, 21}},
                         {serving | 0x8000, 1, {1, 11, 12}},
                         {serving | 0x8000, 2, {2, 21}},
                         {serving | 0x10000, 0, {11}},
                         {serving | 0x20000, 0, {1, 2, 3, 4, 12, 21}},
                         {serving | 0x40000, 0, {2, 3, 4, 11, 12, 21}},
                         {serving | 0x80000, 1, {11}},
                         {serving | 0x80000, 2, {}},
                         {serving | 0x100000, 0, {21}},
                         {serving | 0x200000, 0, {12}},
                         {serving | 0x400000, 0, {}},
                         {serving | 0x800000, 0, {1}},
                         {serving | 0x1000000, 0, {2}},
                         {serving | 0x2000000, 0, {11}},
                         {serving | 0x4000000, 0, {12, 21}},
                         {serving | 0x8000000, 0, {1, 2, 3, 4, 11, 21}},
                         {serving | 0x10000000, 0, {12}},
                         {serving | 0x20000000, 0, {1, 12}},
                     });
}

// Without a reference house a partial owner mask cannot be judged, so the fill returns 0 and
// leaves the entry put in by hand. All three bits together need no house, and the ronin 13 is
// found.
TEST_F(PersonFilters, WithoutAnyReferenceHouseOnlyAllOwnerBitsFill) {
  MCommanderList list(64);
  list.pSetAt(0, gCommanders[40]);
  EXPECT_EQ(list.iSelect(0x3 | 0x40, MHouseHandle(), 0), 0);
  EXPECT_EQ(list.iCount(), 1);
  EXPECT_EQ(list.iSelect(kAnyOwner | 0x40, MHouseHandle(), 0), 1);
  EXPECT_EQ(numbersOf(list), (Numbers{13}));
}

// No owner bits are needed here: 0x18 alone finds three persons, and 0x10 drops the leader. The
// world's own list of commanders is not refilled this way: the call returns 0 although the same
// castle gives 3 in another list.
TEST_F(PersonFilters, ThePersonsOfACastle) {
  MCommanderList list(64);
  EXPECT_EQ(list.iSelectInCastle(*c1, 0x18), 3);
  EXPECT_EQ(numbersOf(list), (Numbers{1, 11, 12}));
  EXPECT_EQ(list.iSelectInCastle(*c1, 0x10), 2);
  EXPECT_EQ(list.iSelectInCastle(MCastleHandle(), 0x18), 0);
  EXPECT_EQ(gWorld.commanders.iSelectInCastle(*c1, 0x18), 0);
}

// The persons of a castle come from the castle-to-persons index, checked against
// the walk at every fill: they follow a person's move, his change of status and
// his death, and the castle's id (the filter compares ids, so two castles
// carrying one id share their persons, as the walk finds them).
TEST_F(PersonFilters, ThePersonsOfACastleFollowMovesStatusDeathAndIds) {
  gCheckPersonIndex = 1;
  MCommanderList list(64);
  MCommander& p11 = gCommanders[10];
  MCommander& p12 = gCommanders[11];
  ASSERT_EQ(list.iSelectInCastle(*c1, kAnyOwner | 0x18), 3);
  p11.pSetCastle(*c2);
  EXPECT_EQ(list.iSelectInCastle(*c1, kAnyOwner | 0x18), 2);
  EXPECT_EQ(numbersOf(list), (Numbers{1, 12}));
  list.iSelectInCastle(*c2, kAnyOwner | 0x18);
  const Numbers atC2 = numbersOf(list);
  EXPECT_NE(std::find(atC2.begin(), atC2.end(), 11), atC2.end());
  // A ronin keeps his castle: made a retainer again without any move, he is back in the count. A
  // change of status must therefore update the index without losing the place.
  p12.iSetStatus(STATUS_RONIN);
  EXPECT_EQ(list.iSelectInCastle(*c1, kAnyOwner | 0x18), 1);
  p12.iSetStatus(STATUS_RETAINER);
  EXPECT_EQ(list.iSelectInCastle(*c1, kAnyOwner | 0x18), 2);
  ASSERT_TRUE(p12.bDie(*a));
  EXPECT_EQ(list.iSelectInCastle(*c1, kAnyOwner | 0x18), 1);
  EXPECT_EQ(numbersOf(list), (Numbers{1}));
  // Both castles now carry id 1 and answer with person 1, though he stays in c1. Once c1 takes id
  // 9 he goes with it, so the index has to follow the castle's present id, not the one it had when
  // he moved in.
  c5->iSetId(1);
  EXPECT_EQ(list.iSelectInCastle(*c5, kAnyOwner | 0x18), 1);
  EXPECT_EQ(numbersOf(list), (Numbers{1}));
  c1->iSetId(9);
  EXPECT_EQ(list.iSelectInCastle(*c5, kAnyOwner | 0x18), 0);
  EXPECT_EQ(list.iSelectInCastle(*c1, kAnyOwner | 0x18), 1);
}

TEST_F(PersonFilters, APersonChangedBehindTheIndexsBackStopsTheProgram) {
  // In this style the child process runs the test again from the top, so the overwrite below is
  // repeated there before the fill that has to die.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  MCommanderList list(64);
  // Fills once before the overwrite, so that the index is already in use when the record changes.
  list.iSelectInCastle(*c1, kAnyOwner | 0x18);
  // A record overwritten whole tells no one: the ronin becomes a copy of one of
  // the castle's retainers.
  gCommanders[12] = gCommanders[10];
  gCheckPersonIndex = 1;
  EXPECT_DEATH(list.iSelectInCastle(*c1, kAnyOwner | 0x18), "castle person index");
}

// Kin is read from the princess's record: 702 names person 1 as her spouse while his own spouse
// number stays 14. Princess 14 names him too, yet no row lists her, so the walk does not reach her
// number and the test places its princesses at 701 to 703.
TEST_F(PersonFilters, PrincessesOfAPerson) {
  MCommander& daughter = world.person(701, "甲", "姫", STATUS_PRINCESS);
  MCommander& wife = world.person(702, "乙", "姫", STATUS_PRINCESS);
  MCommander& other = world.person(703, "丙", "姫", STATUS_PRINCESS);
  daughter.iSetFatherNumber(1);
  wife.iSetSpouseNumber(1);
  other.iSetFatherNumber(2);
  // 0x1 takes daughters and 0x4 wives. The higher bits narrow that: 0x8 leaves 701, who has no
  // spouse, and 0x10 leaves 702, who has one.
  const struct {
    uint32_t kin;
    Numbers expected;
  } cases[] = {{0x1 | 0x4, {701, 702}}, {0x4, {702}},       {0x1, {701}},
               {0x1 | 0x4 | 0x10, {702}}, {0x1 | 0x4 | 0x8, {701}}};
  MCommanderList list(32);
  for (const auto& k : cases) {
    list.iSelectPrincessesFor(*p1, k.kin);
    EXPECT_EQ(numbersOf(list), k.expected) << "kin flags " << k.kin;
  }
  list.iSelectPrincessesFor(*p2, 0x7);
  EXPECT_EQ(numbersOf(list), (Numbers{703}));
}

TEST_F(PersonFilters, RelativesWithAndWithoutInLaws) {
  MCommander& brotherInLaw = world.person(23, "丙", "臣");
  // An equal father number is enough to make 23 a brother of 14, the spouse of person 1; the test
  // makes no record for person 50.
  gCommanders[13].iSetFatherNumber(50);
  brotherInLaw.iSetFatherNumber(50);
  world.stay(brotherInLaw, *c3);
  MCommanderList list(64);
  // Kinship crosses houses, since 23 stays in C's castle 3 and still counts. The wife herself is
  // in neither list.
  EXPECT_EQ(list.iSelectKinOf(*p1, false), 1);
  EXPECT_EQ(numbersOf(list), (Numbers{11}));
  EXPECT_EQ(list.iSelectKinOf(*p1, true), 2);
  EXPECT_EQ(numbersOf(list), (Numbers{11, 23}));
}

// Kinds 0, 3, 7, 25 and 29 fall under the group bits 0x1, 0x2, 0x4, 0x8 and 0x10 in that order.
// Kind 30 belongs to none of them, so treasure 6 stays out of every row. Person 12 is not the one
// of PersonFilters, which is no base of this fixture.
class TreasureFilters : public Filters {
 protected:
  void SetUp() override {
    Filters::SetUp();
    holder = &world.person(12, "千", "宗易");
    world.treasure(1, form(0, 2, 0, nullptr));
    world.treasure(2, form(3, 5, 0, holder));
    world.treasure(3, form(7, 9, TREASURE_RELEASED, nullptr));
    world.treasure(4, form(25, 1, TREASURE_EVENT_GOODS, nullptr));
    world.treasure(5, form(29, 10, 0, nullptr));
    world.treasure(6, form(30, 5, 0, nullptr));
  }

  static TreasureFields form(int32_t kind, int32_t grade, uint16_t flags, MCommander* who) {
    TreasureFields s;
    s.kind = kind;
    s.grade = grade;
    s.flags = flags;
    s.holder = who;
    return s;
  }

  MCommander* holder = nullptr;
};

// Flagged treasures need a second bit beside their group: the released 3 needs 0x20, the event
// goods 4 need 0x200. 0x800, 0x1000 and 0x2000 split by the remainder of the number divided by 3,
// being 1, 2 and 0. A low grade is a dear one, so a limit of 1000 leaves just 5, of grade 10.
TEST_F(TreasureFilters, Bits) {
  const uint32_t all = 0x3F | 0x200;
  MTreasureList list(16);
  vExpectTable(list, {
                         {0x1, 0, {1}},
                         {0x2, 0, {2}},
                         {0x4, 0, {}},
                         {0x4 | 0x20, 0, {3}},
                         {0x8, 0, {}},
                         {0x8 | 0x200, 0, {4}},
                         {0x10, 0, {5}},
                         {all, 0, {1, 2, 3, 4, 5}},
                         {all | 0x40, 12, {2}},
                         {all | 0x80, 0, {1, 3, 4, 5}},
                         {all | 0x100, 1000, {5}},
                         {all | 0x400, 0, {1, 4}},
                         {all | 0x800, 0, {1, 4}},
                         {all | 0x1000, 0, {2, 5}},
                         {all | 0x2000, 0, {3}},
                         {all | 0x4000, 0, {1, 5}},
                     });
  // 0x4000 goes by season: in month 4 it gave 1 and 5, in month 7 it gives 2. The fill needs no
  // reference house.
  gGameState.iSetMonth(7);
  list.iSelect(all | 0x4000, MHouseHandle(), 0);
  EXPECT_EQ(numbersOf(list), (Numbers{2}));
}

TEST_F(TreasureFilters, WhatAPersonHolds) {
  MTreasureList list(16);
  EXPECT_EQ(list.iSelectHeldBy(*holder), 1);
  EXPECT_EQ(numbersOf(list), (Numbers{2}));
  // Asking for nobody returns 0 but keeps the old contents, so a caller must go by the return
  // value and not by what the list holds.
  EXPECT_EQ(list.iSelectHeldBy(MCommanderHandle()), 0);
  EXPECT_EQ(list.iCount(), 1);
}

TEST_F(TreasureFilters, WhatAMerchantOffers) {
  MCastle& sakai = world.castle(25, "堺", a, MPoint(70, 70));
  sakai.iSetGold(20000);
  MTreasureList list(16);

  // A cannon merchant offers no treasures, and the refusal leaves the entry put in beforehand.
  sakai.vSetMerchantKind(MERCHANT_CANNON);
  list.pSetAt(0, gTreasures[0]);
  EXPECT_EQ(list.iSelectForSaleAt(sakai, -1), 0);
  EXPECT_EQ(list.iCount(), 1);

  // The resident merchant of castle 25 sells kinds 0 to 28 held by nobody, not
  // released, within the budget, from the middle third and of the season.
  for (int32_t n = 7; n <= 40; ++n) world.treasure(n, form(n % 29, 1 + n % 10, 0, nullptr));
  // Replaces three of the records just made: one is held, one released and one too dear.
  world.treasure(14, form(0, 5, 0, holder));
  world.treasure(38, form(0, 5, TREASURE_RELEASED, nullptr));
  world.treasure(26, form(0, 1, 0, nullptr));  // 12500, beyond the budget
  sakai.vSetMerchantKind(MERCHANT_RESIDENT);
  // From 7 to 40, just 17 and 29 leave 2 when divided by 3 and 1 when divided by 4, which is the
  // middle third in month 4. Treasure 5 fits both too, but its kind 29 is not sold here. The
  // budget stays behind as the list's key.
  list.iSelectForSaleAt(sakai, 10000);
  EXPECT_EQ(numbersOf(list), (Numbers{17, 29}));
  EXPECT_EQ(list.iKey(), 10000);

  // The event goods come to a house that took the event's offer.
  sakai.vSetMerchantKind(MERCHANT_CURIOS);
  // Treasures 22 to 28 have their number as kind, as n % 29 is n there, and this merchant is not
  // bound to a third or a season. 26 is missing because it was rewritten as kind 0.
  list.iSelectForSaleAt(sakai, -1);
  EXPECT_EQ(numbersOf(list), (Numbers{22, 23, 24, 25, 27, 28}));
  a->bMarkEventAccepted();
  list.iSelectForSaleAt(sakai, -1);
  EXPECT_EQ(numbersOf(list), (Numbers{4, 22, 23, 24, 25, 27, 28}));

  // A budget of -1 leaves the castle's gold as the limit, so with no gold nothing is offered.
  sakai.iSetGold(0);
  EXPECT_EQ(list.iSelectForSaleAt(sakai, -1), 0);
  EXPECT_EQ(list.iSelectForSaleAt(*c5, 500), 0);
}

// The key is a person's number for 0x1 and a grade for 0x4, 0x8 and 0x10: equal to 12, at most 12,
// at least 12. Bits combine by and, so 0x2 | 0x10 wants a vacant rank of at least 12, which is
// rank 2.
TEST_F(Filters, CourtRankBits) {
  MCommander& p5 = world.person(5, "近衛", "前久");
  world.courtRank(1, "太政大臣", 20, &p5);
  world.courtRank(2, "大納言", 12);
  world.courtRank(3, "中納言", 12, &p5);
  world.courtRank(4, "右近衛", 3);
  MCourtRankList list(16);
  vExpectTable(list, {
                         {0x1, 5, {1, 3}},
                         {0x2, 0, {2, 4}},
                         {0x4, 12, {2, 3}},
                         {0x8, 12, {2, 3, 4}},
                         {0x10, 12, {1, 2, 3}},
                         {0x2 | 0x10, 12, {2}},
                     });
  // The holder is an argument of its own here, which frees the key for the grade even beside 0x1:
  // 13 leaves rank 1 with its 20, and at most 12 leaves rank 3.
  EXPECT_EQ(list.iSelectHeldBy(p5, 0x10, MHouseHandle(), 13), 1);
  EXPECT_EQ(numbersOf(list), (Numbers{1}));
  EXPECT_EQ(list.iSelectHeldBy(p5, 0x1 | 0x8, MHouseHandle(), 12), 1);
  EXPECT_EQ(numbersOf(list), (Numbers{3}));
  EXPECT_EQ(list.iSelectHeldBy(gCommanders[99], 0, MHouseHandle(), 0), 0);
}

// A holds post 2 and B post 7, and the other five are vacant. 0x8 takes the holding house's number
// as key, so 1 finds post 2.
TEST_F(Filters, PostBits) {
  for (int32_t n = 1; n <= 7; ++n) world.post(n, "役職", 0, n == 2 ? a : n == 7 ? b : nullptr);
  MCastle& c4 = world.castle(4, "甲支城", a, MPoint(12, 10));
  world.region(c1->pPosition(), 2);
  world.region(c4.pPosition(), 2);
  MPostList list(8);
  vExpectTable(list, {
                         {0x8, 1, {2}},
                         {0x10, 0, {1, 3, 4, 5, 6}},
                         {0x20, 0, {7}},
                         {0x40, 0, {7}},
                     });
  // iRebuild takes no arguments and repeats the last select, the 0x40 row. Its one match was post
  // 7, at index 6, which has now lost its holder.
  gPosts[6].pSetHolder(MHouseHandle());
  list.iRebuild();
  EXPECT_EQ(numbersOf(list), Numbers{});
}

class UnitFilters : public PersonFilters {
 protected:
  // Indexes 20, 11 and 18 are persons 21, 12 and 19. Each mission aims at another kind of target,
  // so that the target bits can be told apart even with equal keys.
  void SetUp() override {
    PersonFilters::SetUp();
    MUnit& u2 = world.unit(2, gCommanders[20], c2, UNIT_NAVY, MPoint(20, 5));
    world.unit(3, gCommanders[11], c1, UNIT_SPY, MPoint(11, 10));
    MUnit& u4 = world.unit(4, *p2, c2, UNIT_TRANSPORT, MPoint(12, 10));
    MUnit& u5 = world.unit(5, gCommanders[18], nullptr, UNIT_RONIN, MPoint(40, 40));
    world.finish();
    u2.iSetMission(23, TARGET_HOUSE, 3, 0);
    u4.iSetMission(0, TARGET_CASTLE, 1, 5);
    u5.iSetMission(2, TARGET_UNIT, 1, 0);
  }
};

// Key 1 means unit 1 for 0x200000 and castle 1 for 0x400000, giving units 5 and 4. For 0x80000 the
// key is a cell with x in the high byte and y in the low one, so (12, 10) is 3082.
TEST_F(UnitFilters, Bits) {
  const uint32_t any = kAnyOwner | kAllKinds;
  MUnitList list(16);
  vExpectTable(list, {
                         {any, 0, {1, 2, 3, 4, 5}},
                         {0x1 | kAllKinds, 0, {1, 3}},
                         {0x2 | kAllKinds, 0, {2, 4}},
                         {0x4 | kAllKinds, 0, {5}},
                         {kAnyOwner | 0x8, 0, {1}},
                         {kAnyOwner | 0x10, 0, {2}},
                         {kAnyOwner | 0x20, 0, {4}},
                         {kAnyOwner | 0x200, 0, {3}},
                         {kAnyOwner | 0x2000, 0, {5}},
                         {any | 0x4000, 0, {4}},
                         {any | 0x8000, 0, {1, 2, 4, 5}},
                         {any | 0x10000, 0, {1, 2, 3, 4, 5}},
                         {any | 0x20000, 2, {2, 4}},
                         {any | 0x40000, 1, {1, 3}},
                         {any | 0x80000, (12 << 8) | 10, {4}},
                         {any | 0x100000, 0, {1, 2, 3, 4}},
                         {any | 0x200000, 1, {5}},
                         {any | 0x400000, 1, {4}},
                         {any | 0x800000, 3, {2}},
                         {any | 0x1000000, 1, {1}},
                         {any | 0x2000000, 0, {1, 3}},
                         {any | 0x4000000, 0, {5}},
                         {any | 0x8000000, 0, {1, 2, 3, 4}},
                     });
}

// Units in use must stand together at the front: with unit 2 free, units 3, 4 and 5 go unseen
// although they still have leaders.
TEST_F(UnitFilters, TheWalkEndsAtTheFirstUnitNotInUse) {
  gCommanders[11].iSetStatus(STATUS_DEAD);  // still in use: its unit stays
  gUnits[1].pSetLeader(MCommanderHandle());  // unit 2 is free now
  MUnitList list(16);
  list.iSelect(kAnyOwner | kAllKinds, *a, 0);
  EXPECT_EQ(numbersOf(list), (Numbers{1}));
}

TEST_F(UnitFilters, UnitsOfACastleAndNearACell) {
  MUnitList list(16);
  // Flags of 0 let in all the castle's units here, where the table's masks have to name kinds and
  // owners.
  EXPECT_EQ(list.iSelectInCastle(*c1, 0, -1), 2);
  EXPECT_EQ(numbersOf(list), (Numbers{1, 3}));
  EXPECT_EQ(list.iSelectInCastle(*c1, 0x200, -1), 1);
  EXPECT_EQ(numbersOf(list), (Numbers{3}));

  const uint32_t any = kAnyOwner | kAllKinds;
  // On the staggered rows, (11, 10) and (12, 10) touch (11, 11) and lie 2 and 4
  // steps from (10, 10); (20, 5) lies 21 steps away.
  EXPECT_EQ(list.iSelectAdjacentTo(MPoint(11, 11), any, MHouseHandle(), -1), 2);
  EXPECT_EQ(numbersOf(list), (Numbers{3, 4}));
  // The limit is inclusive and the centre counts: 2 takes unit 1 on the cell itself and unit 3
  // exactly 2 steps off, and 21 takes in unit 2. The key comes before the house in this call, but
  // after it in the adjacent and marked-area calls.
  EXPECT_EQ(list.iSelectWithinRange(MPoint(10, 10), 2, any, -1, *a), 2);
  EXPECT_EQ(numbersOf(list), (Numbers{1, 3}));
  EXPECT_EQ(list.iSelectWithinRange(MPoint(10, 10), 4, any, -1, *a), 3);
  EXPECT_EQ(numbersOf(list), (Numbers{1, 3, 4}));
  EXPECT_EQ(list.iSelectWithinRange(MPoint(10, 10), 21, any, -1, *a), 4);
  EXPECT_EQ(list.iSelectWithinRange(MPoint(10, 10), 21, kAnyOwner | 0x8, -1, *a), 1);
  EXPECT_EQ(list.iSelectAdjacentTo(MPoint(-1, -1), any, *a, -1), 0);

  // A mark of 0 is inside the area just as 7 is, so units 4 and 2 are found, while 4094 is not and
  // leaves out unit 5.
  world.mark(MPoint(20, 5), 7);
  world.mark(MPoint(40, 40), 4094);
  world.mark(MPoint(12, 10), 0);
  EXPECT_EQ(list.iSelectInMarkedArea(any, *a, -1), 2);
  EXPECT_EQ(numbersOf(list), (Numbers{2, 4}));
}

}  // namespace
