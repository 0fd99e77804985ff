/*
 * Checks the linked chains that order a house's castles and a castle's commanders and units. A
 * chain knows its head and the records carry the links to their successors, so inserting and
 * removing rewrite the records themselves. The tests build chains by precedence, by pushing to the
 * front, through the world's own calls or by setting links by hand, then copy them to a list to
 * compare the order. Bare commander chains take their precedence from a table, while the castle
 * test uses the game's rules. The last tests cover copies that exceed the list, repeated insertion
 * and links that form a loop.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "world/chains.h"
#include "world/data_faults.h"
#include "world/handle_list.h"
#include "world/world.h"
#include "tests/support/world_builder.h"
#include "tests/support/game_test.h"

namespace {

// The list holds 64 entries, and a longer chain would be cut there without notice, since the count
// returned by the copy is not looked at.
std::vector<int32_t> personsOf(const MCommanderChain& chain) {
  MCommanderList list(64);
  chain.iCopyToList(list);
  std::vector<int32_t> numbers;
  for (int32_t i = 0; i < list.iCount(); ++i) numbers.push_back(list.pAt(i)->iNumber());
  return numbers;
}

std::vector<int32_t> castlesOf(const MCastleChain& chain) {
  MCastleList list(64);
  chain.iCopyToList(list);
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < list.iCount(); ++i) ids.push_back(list.pAt(i)->iId());
  return ids;
}

// An order given by a table of precedence values, so that the chain's insert can
// be followed without the rules of precedence between persons.
struct StubOrder {
  std::map<const MCommander*, int32_t> precedence;
  int32_t iStatus(const MCommanderHandle& p) const { return p->iStatus(); }
  // A higher value outranks a lower one, and equal values outrank neither way. at() throws for a
  // person without an entry, so whoever gets compared has to be in the table.
  bool bOutranks(const MCommanderHandle& a, const MCommanderHandle& b) const {
    return precedence.at(a.pGet()) > precedence.at(b.pGet());
  }
};

class Chains : public zmtest::GameTest {
 protected:
  // Enters the person in the table under the record's address, so the retainer is ready for an
  // insert by precedence.
  MCommander& retainer(int32_t n, int32_t precedence) {
    MCommander& p = world.person(n, "家", "臣", STATUS_RETAINER);
    order.precedence[&p] = precedence;
    return p;
  }

  zmtest::WorldBuilder world;
  StubOrder order;
};

TEST_F(Chains, TheCapitalGoesFirstAndOtherCastlesLast) {
  MCommander& head = world.person(1, "織田", "信長");
  MHouse& house = world.house(1, head);
  world.castle(1, "甲", &house);
  world.castle(2, "乙", &house);
  world.castle(3, "丙", &house);
  EXPECT_EQ(castlesOf(*house.pCastleChain()), (std::vector<int32_t>{1, 2, 3}));

  // Created without an owner, the castle is not yet in the house's chain. Owner and the head's
  // seat are set before bAddCastle, because the place is chosen at that moment: castle 4 is where
  // the head resides and goes first, castle 5 is not and goes last.
  MCastle& capital = world.castle(4, "丁", nullptr);
  capital.pSetOwner(house);
  head.pSetCastle(capital);
  house.bAddCastle(capital);
  EXPECT_EQ(castlesOf(*house.pCastleChain()), (std::vector<int32_t>{4, 1, 2, 3}));

  MCastle& other = world.castle(5, "戊", nullptr);
  other.pSetOwner(house);
  house.bAddCastle(other);
  EXPECT_EQ(castlesOf(*house.pCastleChain()), (std::vector<int32_t>{4, 1, 2, 3, 5}));
  EXPECT_EQ(house.pCastleChain()->pLast().pGet(), &other);
}

TEST_F(Chains, PrecedenceOrdersPersonsByStatusAndRank) {
  MCommanderChain chain;
  MCommander& r50 = retainer(1, 50);
  MCommander& r90 = retainer(2, 90);
  MCommander& r70 = retainer(3, 70);
  MCommander& ronin = world.person(4, "浪", "人", STATUS_RONIN);
  MCommander& princess = world.person(5, "お", "市", STATUS_PRINCESS);
  MCommander& daimyo = world.person(6, "大", "名", STATUS_DAIMYO);
  // The values run against the expected places on purpose: ronin and princess have the highest and
  // still end up behind all retainers, so status counts before the order. Among the retainers the
  // values decide, and 70 goes between 90 and 50.
  order.precedence[&ronin] = 100;
  order.precedence[&princess] = 100;
  order.precedence[&daimyo] = 0;

  chain.pInsertByPrecedence(r50, order);
  chain.pInsertByPrecedence(ronin, order);
  chain.pInsertByPrecedence(r90, order);
  chain.pInsertByPrecedence(princess, order);
  chain.pInsertByPrecedence(r70, order);
  EXPECT_EQ(personsOf(chain), (std::vector<int32_t>{2, 3, 1, 4, 5}));
  // A daimyo always goes to the head, whatever the order says.
  chain.pInsertByPrecedence(daimyo, order);
  EXPECT_EQ(personsOf(chain), (std::vector<int32_t>{6, 2, 3, 1, 4, 5}));
}

TEST_F(Chains, ARetainerStopsAfterTheLeadingRunOfThoseWhoOutrankHim) {
  MCommanderChain chain;
  MCommander& a = retainer(1, 90);
  MCommander& b = retainer(2, 10);
  MCommander& c = retainer(3, 80);
  MCommander& p = retainer(4, 50);
  // Linked by hand because the precedences 90, 10, 80 are out of order, which inserting would not
  // produce.
  chain.pSetHead(a);
  a.pSetNextInChain(b);
  b.pSetNextInChain(c);
  // c outranks p too, but p goes behind a, before the first who does not.
  chain.pInsertByPrecedence(p, order);
  EXPECT_EQ(personsOf(chain), (std::vector<int32_t>{1, 4, 2, 3}));
}

TEST_F(Chains, TheCastleChainsUseTheRulesOfPrecedence) {
  MCommander& head = world.person(1, "毛利", "元就");
  MHouse& house = world.house(1, head);
  MCastle& castle = world.castle(1, "吉田", &house);
  MCommander& ronin = world.person(2, "浪", "人", STATUS_RONIN);
  MCommander& junior = world.person(3, "若", "侍");
  MCommander& senior = world.person(4, "老", "臣");
  junior.iSetRank(1);
  senior.iSetRank(4);
  // They arrive as ronin, junior, head, senior and are sorted on arrival: the head of the house,
  // then rank 4 before rank 1, then the ronin.
  world.stay(ronin, castle).stay(junior, castle).stay(head, castle).stay(senior, castle);
  EXPECT_EQ(personsOf(*castle.pCommanderChain()), (std::vector<int32_t>{1, 4, 3, 2}));
  EXPECT_EQ(castle.pLord().pGet(), &head);

  // Units follow their leaders.
  MUnit& u1 = world.unit(1, junior, &castle, UNIT_ARMY, MPoint(3, 3));
  MUnit& u2 = world.unit(2, senior, &castle, UNIT_ARMY, MPoint(4, 3));
  MUnit& u3 = world.unit(3, ronin, &castle, UNIT_MOVER, MPoint(5, 3));
  MUnit& u4 = world.unit(4, head, &castle, UNIT_ARMY, MPoint(6, 3));
  MUnitList list(8);
  castle.pUnitChain()->iCopyToList(list);
  ASSERT_EQ(list.iCount(), 4);
  EXPECT_EQ(list.pAt(0).pGet(), &u4);
  EXPECT_EQ(list.pAt(1).pGet(), &u2);
  EXPECT_EQ(list.pAt(2).pGet(), &u1);
  EXPECT_EQ(list.pAt(3).pGet(), &u3);
  EXPECT_EQ(u1.pHomeCastle().pGet(), &castle);
}

TEST_F(Chains, RemovalUnlinksTheRecordAndRefusesStrangers) {
  MCommanderChain chain;
  MCommander& a = retainer(1, 30);
  MCommander& b = retainer(2, 20);
  MCommander& c = retainer(3, 10);
  MCommander& stranger = retainer(4, 5);
  for (MCommander* p : {&a, &b, &c}) chain.pInsertByPrecedence(*p, order);

  // pRemove hands back the record it took out, or an empty handle when there was nothing to take,
  // in which case the chain stays as it was.
  EXPECT_TRUE(chain.pRemove(stranger).bIsNone());
  EXPECT_TRUE(chain.pRemove(MCommanderHandle()).bIsNone());
  EXPECT_EQ(personsOf(chain), (std::vector<int32_t>{1, 2, 3}));

  // Taken from the middle: a now leads to c, and b's own link is cleared so that it does not still
  // point into the chain.
  EXPECT_EQ(chain.pRemove(b).pGet(), &b);
  EXPECT_TRUE(b.pNextInChain().bIsNone());
  EXPECT_EQ(personsOf(chain), (std::vector<int32_t>{1, 3}));

  // Removing the first record moves the head on to c. Removing c as well leaves an empty chain,
  // from which a further removal returns an empty handle.
  EXPECT_EQ(chain.pRemove(a).pGet(), &a);
  EXPECT_EQ(chain.pHead().pGet(), &c);
  EXPECT_EQ(chain.pRemove(c).pGet(), &c);
  EXPECT_TRUE(chain.bIsEmpty());
  EXPECT_TRUE(chain.pRemove(c).bIsNone());
}

TEST_F(Chains, EmptyChainsAndPushFront) {
  MCommanderChain chain;
  EXPECT_TRUE(chain.pHead().bIsNone());
  EXPECT_TRUE(chain.pLast().bIsNone());
  EXPECT_TRUE(chain.pPushFront(MCommanderHandle()).bIsNone());
  MCommander& a = retainer(1, 1);
  MCommander& b = retainer(2, 1);
  chain.pPushFront(a);
  chain.pPushFront(b);
  EXPECT_EQ(personsOf(chain), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(chain.pLast().pGet(), &a);
}

TEST_F(Chains, CopyingCountsBeyondTheCapacity) {
  MCommanderChain chain;
  // Precedence falls from 99 to 90 as the numbers rise, so the chain stands in the order 1 to 10.
  // The copy returns the full length of 10 although only the first 8 fit, which lets a caller
  // notice that the list is incomplete.
  for (int32_t n = 1; n <= 10; ++n) chain.pInsertByPrecedence(retainer(n, 100 - n), order);
  MCommanderList list(8);
  EXPECT_EQ(chain.iCopyToList(list), 10);
  EXPECT_EQ(list.iCount(), 8);
  EXPECT_EQ(list.pAt(7)->iNumber(), 8);
}

TEST_F(Chains, ARecordInsertedTwiceIsMovedNotLooped) {
  MCommanderChain chain;
  MCommander& a = retainer(1, 30);
  MCommander& b = retainer(2, 20);
  chain.pInsertByPrecedence(a, order);
  chain.pInsertByPrecedence(b, order);
  // b already stands behind a, then at the head. Linking it in front without taking it out first
  // would, on the second push, make b its own successor. Moving a record counts as ordinary use
  // and reports no fault.
  chain.pPushFront(b);
  chain.pPushFront(b);
  EXPECT_EQ(personsOf(chain), (std::vector<int32_t>{2, 1}));
  chain.pInsertByPrecedence(b, order);
  EXPECT_EQ(personsOf(chain), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(iDataFaultCount(), 0);
}

TEST_F(Chains, ALoopInStoredLinksIsReportedInsteadOfHanging) {
  MCommanderChain chain;
  MCommander& a = retainer(1, 30);
  MCommander& b = retainer(2, 20);
  MCommander& c = retainer(3, 10);
  chain.pSetHead(a);
  a.pSetNextInChain(b);
  b.pSetNextInChain(c);
  c.pSetNextInChain(b);  // as a damaged saved game could hold

  // b and c point at each other, so no walk finds an end. The search for the last record gives up
  // with an empty handle, and the copy stops at a count of 744 with the list filled to its 8
  // places.
  EXPECT_TRUE(chain.pLast().bIsNone());
  MCommanderList list(8);
  EXPECT_EQ(chain.iCopyToList(list), 744);
  EXPECT_EQ(list.iCount(), 8);
  MCommander& stranger = retainer(4, 5);
  EXPECT_TRUE(chain.pRemove(stranger).bIsNone());
  // A ronin belongs behind the retainers, so finding his place means walking into the loop. The
  // insert is refused, and with the three calls before it that makes at least four reported
  // faults.
  EXPECT_TRUE(chain.pInsertByPrecedence(world.person(5, "浪", "人", STATUS_RONIN), order).bIsNone());
  EXPECT_GE(iDataFaultCount(), 4);
}

}  // namespace
