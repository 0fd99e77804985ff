// Kinship on one small family, the classes and order of heirs, precedence within a
// house and the guardians of princesses.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "world/world.h"
#include "tests/support/world_builder.h"
#include "tests/support/game_test.h"

namespace {

// The family, by record number:
//   1 H, the head (lineage 77), married to 2 W, whose father is 30.
//   3 A (1540) and 4 B (1545), sons of H; 5 C (1538), his daughter, a princess.
//   6 G (1560) and 8 G2 (1562), sons of A; 7 Bw, B's wife, daughter of 20.
//   21, a son of 20; 9 K, of H's lineage; 10 X, a stranger.
class Family : public zmtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    world.calendar(1565, 5);
    h = &make(1, 1520, 0, STATUS_DAIMYO);
    h->iSetLineage(77);
    house = &world.house(4, *h);
    castle = &world.castle(5, "岐阜", house);
    world.stay(*h, *castle);
    w = &make(2, 1525, 30, STATUS_PRINCESS);
    marry(*h, *w);
    a = &make(3, 1540, 1, STATUS_RETAINER);
    b = &make(4, 1545, 1, STATUS_RETAINER);
    c = &make(5, 1538, 1, STATUS_PRINCESS);
    g = &make(6, 1560, 3, STATUS_WAITING);
    g2 = &make(8, 1562, 3, STATUS_WAITING);
    bw = &make(7, 1547, 20, STATUS_PRINCESS);
    marry(*b, *bw);
    make(20, 1510, 0, STATUS_RONIN);
    brother = &make(21, 1544, 20, STATUS_RONIN);
    make(30, 1500, 0, STATUS_RETAINER);
    k = &make(9, 1530, 0, STATUS_RETAINER);
    k->iSetLineage(77);
    x = &make(10, 1530, 0, STATUS_RETAINER);
  }

  MCommander& make(int32_t number, int32_t born, int32_t father, int32_t status) {
    MCommander& p = world.person(number, "家", "人", status);
    p.iSetBirthYear(born);
    p.iSetFatherNumber(father);
    return p;
  }
  void marry(MCommander& one, MCommander& other) {
    one.pSetSpouse(other);
    other.pSetSpouse(one);
  }
  MCommander& at(int32_t number) { return gCommanders[number - 1]; }

  zmtest::WorldBuilder world;
  MHouse* house = nullptr;
  MCastle* castle = nullptr;
  MCommander* h = nullptr;
  MCommander* w = nullptr;
  MCommander* a = nullptr;
  MCommander* b = nullptr;
  MCommander* c = nullptr;
  MCommander* g = nullptr;
  MCommander* g2 = nullptr;
  MCommander* bw = nullptr;
  MCommander* brother = nullptr;
  MCommander* k = nullptr;
  MCommander* x = nullptr;
};

TEST_F(Family, KinshipAsATable) {
  struct Row {
    int32_t self;
    int32_t other;
    bool childOf;
    bool parentOrChild;
    bool sibling;
    bool byMarriage;
    bool siblingInLaw;
    bool related;
    bool inLaw;
    bool kin;
  };
  // clang-format off
  const Row rows[] = {
      // self other child  p/c    sib    p/c-m  sib-l  rel    in-law kin
      {3,  1,  true,  true,  false, false, false, true,  false, true},   // son and father
      {1,  3,  false, true,  false, false, false, true,  false, true},
      {3,  4,  false, false, true,  false, false, true,  false, true},   // brothers
      {5,  3,  false, false, true,  false, false, true,  false, true},   // a princess and her brother
      {3,  2,  true,  true,  false, false, false, true,  false, true},   // stepson and stepmother
      {2,  3,  false, true,  false, false, false, true,  false, true},
      {2,  1,  false, false, false, false, false, false, true,  true},   // spouses
      {7,  1,  false, false, false, true,  false, false, true,  true},   // daughter-in-law
      {30, 1,  false, false, false, true,  false, false, true,  true},   // father-in-law
      {7,  3,  false, false, false, false, true,  false, true,  true},   // sister-in-law
      {21, 4,  false, false, false, false, true,  false, true,  true},   // brother-in-law
      {6,  1,  false, false, false, false, false, false, false, false},  // a grandson is no close kin
      {6,  8,  false, false, true,  false, false, true,  false, true},
      {9,  1,  false, false, false, false, false, true,  false, true},   // one lineage
      {10, 1,  false, false, false, false, false, false, false, false},  // both without father
      {10, 2,  false, false, false, false, false, false, false, false},  // both of lineage 255
      {3,  3,  false, false, false, false, false, true,  false, true},   // himself
  };
  // clang-format on
  for (const Row& r : rows) {
    const MCommander& p = at(r.self);
    const MCommanderHandle o(at(r.other));
    SCOPED_TRACE(testing::Message() << r.self << " toward " << r.other);
    EXPECT_EQ(p.bIsChildOf(o), r.childOf);
    EXPECT_EQ(p.bIsParentOrChildOf(o), r.parentOrChild);
    EXPECT_EQ(p.bIsSiblingOf(o), r.sibling);
    EXPECT_EQ(p.bIsParentOrChildByMarriage(o), r.byMarriage);
    EXPECT_EQ(p.bIsSiblingInLaw(o), r.siblingInLaw);
    EXPECT_EQ(p.bIsRelatedTo(o), r.related);
    EXPECT_EQ(p.bIsInLaw(o), r.inLaw);
    EXPECT_EQ(p.bIsKinOf(o), r.kin);
  }
  EXPECT_FALSE(a->bIsRelatedTo(MCommanderHandle()));
  EXPECT_FALSE(gCommanders[99].bIsKinOf(*a));
}

// The ties read once for a walk over many persons answer as bIsRelatedTo for every
// pair of the family, a record not in use and none, each tie of the table among
// them; the switch is off so that each answer stands on its own.
TEST_F(Family, RelativesReadOnceAnswerAsTheTests) {
  gCheckRelatives = 0;
  const int32_t numbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 21, 30, 99};
  int32_t related = 0;
  for (const int32_t self : numbers) {
    const MRelativesOf relatives(MCommanderHandle(at(self)));
    for (const int32_t other : numbers) {
      SCOPED_TRACE(testing::Message() << self << " toward " << other);
      const MCommanderHandle o(at(other));
      EXPECT_EQ(relatives.bIncludes(o), at(self).bIsRelatedTo(o));
      related += relatives.bIncludes(o) ? 1 : 0;
    }
    EXPECT_FALSE(relatives.bIncludes(MCommanderHandle()));
  }
  EXPECT_GT(related, static_cast<int32_t>(std::size(numbers))) << "the family has ties besides each himself";
  // The ties one at a time: son, father, stepmother, her stepson, brothers, one
  // lineage, a stranger.
  const struct {
    int32_t self;
    int32_t other;
    bool related;
  } ties[] = {{3, 1, true}, {1, 3, true}, {3, 2, true}, {2, 3, true}, {21, 7, true}, {9, 1, true}, {10, 1, false}};
  for (const auto& t : ties) {
    EXPECT_EQ(MRelativesOf(MCommanderHandle(at(t.self))).bIncludes(at(t.other)), t.related) << t.self << " " << t.other;
  }
}

// Read anew, they follow a marriage; kept across it, the check finds them stale.
TEST_F(Family, RelativesReadBeforeATieChangesAreCaught) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  gCheckRelatives = 1;
  EXPECT_FALSE(MRelativesOf(MCommanderHandle(*x)).bIncludes(*g));
  const MRelativesOf before{MCommanderHandle(*x)};
  a->pSetSpouse(*x);
  x->pSetSpouse(*a);
  EXPECT_TRUE(MRelativesOf(MCommanderHandle(*x)).bIncludes(*g)) << "the father of 6 is now his spouse";
  EXPECT_DEATH(before.bIncludes(*g), "relatives");
}

TEST_F(Family, LinksByNumber) {
  EXPECT_EQ(a->pFather().pGet(), h);
  EXPECT_TRUE(h->pFather().bIsNone());
  EXPECT_EQ(w->pSpouse().pGet(), h);
  EXPECT_TRUE(h->bIsSpouseOf(*w));
  EXPECT_FALSE(a->bIsSpouseOf(MCommanderHandle()));
  EXPECT_TRUE(a->bHasNoSpouse());
  h->iSetStatus(STATUS_DEAD);
  EXPECT_EQ(a->pFather().pGet(), h) << "a dead father is still the father";
  EXPECT_TRUE(a->bIsParentOrChildOf(*h));
  a->iSetFatherNumber(800);
  EXPECT_TRUE(a->pFather().bIsNone());
  EXPECT_TRUE(w->pSetSpouse(MCommanderHandle()).bIsNone());
  EXPECT_EQ(w->iSpouseNumber(), 0);
  EXPECT_EQ(h->iSpouseNumber(), 2) << "only one side is changed";
}

TEST_F(Family, LineagesOfAPersonOrHisSpouse) {
  bw->iSetLineage(42);
  EXPECT_TRUE(bw->bOfLineage42());
  EXPECT_TRUE(b->bOfLineage42()) << "through his wife";
  EXPECT_FALSE(a->bOfLineage42());
  k->iSetLineage(37);
  EXPECT_TRUE(k->bOfLineage37());
}

TEST_F(Family, ThisKinOfTheDaimyo) {
  world.stay(*a, *castle);
  world.stay(*x, *castle);
  world.stay(*k, *castle);
  EXPECT_TRUE(a->bIsKinOfDaimyo());
  EXPECT_TRUE(k->bIsKinOfDaimyo());
  EXPECT_FALSE(x->bIsKinOfDaimyo());
  EXPECT_FALSE(brother->bIsKinOfDaimyo()) << "a ronin has no daimyo";
}

TEST_F(Family, HeirClassesOfTheHead) {
  struct Case {
    int32_t person;
    int32_t heirClass;
  };
  for (const Case& k2 : {Case{3, 0}, Case{6, 1}, Case{4, 2}, Case{8, 3}, Case{7, 4}, Case{2, 5}, Case{9, 5},
                         Case{30, 5}, Case{10, 6}, Case{21, 6}}) {
    EXPECT_EQ(at(k2.person).iHeirClass(*h), k2.heirClass) << k2.person;
  }
  EXPECT_EQ(h->pEldestChild().pGet(), a) << "the elder princess is never chosen";
  EXPECT_EQ(gCommanders[99].iHeirClass(*h), -1);
  EXPECT_EQ(a->iHeirClass(MCommanderHandle()), -1);
  a->iSetStatus(STATUS_DEAD);
  EXPECT_EQ(a->iHeirClass(*h), 0) << "callers test the heir's status themselves";
  EXPECT_EQ(g->iHeirClass(*h), 1);
}

// The scan the callers make: candidates in record-number order, the current choice
// kept unless the next one goes before it.
MCommanderHandle pFirstHeir(const std::vector<MCommander*>& candidates) {
  MCommanderHandle chosen;
  for (MCommander* p : candidates) {
    if (p->bPrecedesInSuccession(chosen)) chosen = *p;
  }
  return chosen;
}

TEST_F(Family, TheOrderOfHeirs) {
  EXPECT_EQ(pFirstHeir({a, b, c}).pGet(), a);
  EXPECT_EQ(pFirstHeir({b, c}).pGet(), b) << "a woman never goes before a man";
  EXPECT_EQ(pFirstHeir({c, bw}).pGet(), c);
  MCommander& twin = make(11, 1540, 1, STATUS_RETAINER);
  EXPECT_EQ(pFirstHeir({a, &twin}).pGet(), a) << "equal years go to the lower number";
  EXPECT_TRUE(c->bPrecedesInSuccession(MCommanderHandle()));
  EXPECT_FALSE(a->bPrecedesInSuccession(*a));
  EXPECT_FALSE(gCommanders[99].bPrecedesInSuccession(*a));
  // Not an ordering: an elder with a higher number and a younger with a lower one
  // each go before the other, which is why it serves scans and never a sort.
  MCommander& elder = make(50, 1530, 0, STATUS_RETAINER);
  MCommander& younger = make(12, 1550, 0, STATUS_RETAINER);
  EXPECT_TRUE(elder.bPrecedesInSuccession(younger));
  EXPECT_TRUE(younger.bPrecedesInSuccession(elder));
}

TEST_F(Family, PrecedenceWithinAHouse) {
  for (MCommander* p : {a, k, x}) world.stay(*p, *castle);
  x->iSetRank(RANK_SENIOR_ELDER);
  EXPECT_TRUE(h->bOutranks(*a));
  EXPECT_FALSE(a->bOutranks(*h));
  EXPECT_TRUE(a->bOutranks(*x)) << "the daimyo's son before a higher rank";
  EXPECT_TRUE(k->bOutranks(*x)) << "the daimyo's lineage before a higher rank";
  EXPECT_TRUE(a->bOutranks(*k)) << "a son before a clansman";

  MCommander& y = make(13, 1530, 0, STATUS_RETAINER);
  world.stay(y, *castle);
  struct Step {
    void (*vary)(MCommander&);
  };
  const Step steps[] = {
      {[](MCommander& p) { p.iSetRank(2); }},           {[](MCommander& p) { p.iSetMerit(200); }},
      {[](MCommander& p) { p.iSetServiceYear(1550); }}, {[](MCommander& p) { p.iSetPolitics(50); }},
      {[](MCommander& p) { p.iSetBirthYear(1520); }},
  };
  for (const Step& s : steps) {
    x->iSetRank(0);
    for (MCommander* p : {x, &y}) {
      p->iSetRank(0);
      p->iSetMerit(0);
      p->iSetServiceYear(1565);
      p->iSetPolitics(0);
      p->iSetBirthYear(1530);
    }
    EXPECT_FALSE(x->bOutranks(y));
    EXPECT_FALSE(y.bOutranks(*x)) << "equal persons outrank nobody";
    s.vary(y);
    EXPECT_TRUE(y.bOutranks(*x));
    EXPECT_FALSE(x->bOutranks(y));
  }
}

TEST_F(Family, TheChainOfACastleKeepsPrecedence) {
  x->iSetRank(RANK_ELDER);
  for (MCommander* p : {x, k, a}) world.stay(*p, *castle);
  std::vector<int32_t> order;
  for (MCommanderHandle p = castle->pLord(); !p.bIsNone(); p = p->pNextInChain()) order.push_back(p->iNumber());
  EXPECT_EQ(order, (std::vector<int32_t>{1, 3, 9, 10}));
}

TEST_F(Family, GuardiansOfPrincesses) {
  EXPECT_EQ(c->pPrincessGuardian().pGet(), h) << "her father while he is active";
  EXPECT_TRUE(h->bIsPrincessGuardian(*c));
  EXPECT_EQ(bw->pPrincessGuardian().pGet(), &at(20)) << "a ronin father";
  at(20).iSetStatus(STATUS_DEAD);
  EXPECT_EQ(bw->pPrincessGuardian().pGet(), brother) << "her eldest active brother";
  brother->iSetStatus(STATUS_DEAD);
  EXPECT_TRUE(bw->pPrincessGuardian().bIsNone());
  MCommander& orphan = make(702, 1550, 0, STATUS_PRINCESS);
  EXPECT_TRUE(orphan.pPrincessGuardian().bIsNone()) << "without a recorded father, no guardian";
  EXPECT_TRUE(a->pPrincessGuardian().bIsNone()) << "not a princess";
}

TEST_F(Family, TheEldestLivingRelative) {
  EXPECT_EQ(a->pFirstLivingByAge().pGet(), h);
  h->iSetStatus(STATUS_DEAD);
  EXPECT_EQ(a->pFirstLivingByAge().pGet(), b);
  EXPECT_TRUE(x->pFirstLivingByAge().bIsNone());
}

}  // namespace
