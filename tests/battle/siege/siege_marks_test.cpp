// The marks of the siege window and the candidates of the computer's turns, on the
// fortress of three walled zones whose open ground (zone 4) has a post of its own
// (post 20): what a moving piece may strike and where it may go, which pieces a
// post could reach and strikes, which posts wait for a garrison or a traitor, and
// the pieces, posts and commanders the computer picks from.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "battle/siege/siege.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "tests/battle/siege/siege_fixture.h"
#include "tests/support/world_builder.h"

namespace zmtest {
namespace {

// Where pieces stand on the fortress.
const MPoint kOpenGround(0, 470);  // spot 1
// Zone cells on this fortress share a pattern: x is 100 times the zone number, the first cell has
// y 300 and the second 350. Zone 1's pair is (100, 300) and (100, 350), so the literal (300, 350)
// in the tests is zone 3's second cell.
const MPoint kZone1Cell(100, 300);
const MPoint kZone1OtherCell(100, 350);
const MPoint kZone2Cell(200, 300);
const MPoint kZone3Cell(300, 300);
const MPoint kOnSection3(240, 100);  // zone 2's chain

class SiegeMarks : public SiegeTest {
 protected:
  void SetUp() override {
    SiegeTest::SetUp();
    SiegeMapFile file;
    file.fortress(1, 3);
    ZoneFields open;
    open.post = 20;
    open.point = MPoint(400, 400);
    file.zone(1, 4, open);
    vInstall(file);
    // A fatal failure here makes gtest skip the test body, so no test runs on a map that did not
    // load.
    ASSERT_TRUE(gSiege.bLoadMap(1));
    // A load leaves the gates broken, so they are put up before each test.
    vStand({});
  }

  // The whole state of the three gates is set anew: those not listed stand again, whatever an
  // earlier call broke. After {3}, a call with {2} leaves gates 1 and 3 standing.
  static void vStand(std::initializer_list<int32_t> broken) {
    for (int32_t g = 1; g <= 3; ++g) gate(g)->vClearBroken();
    for (const int32_t g : broken) gate(g)->iBreak();
  }
  // Posts not listed keep their garrisons, so calls add up. On this fortress the keep has post 1,
  // zones 1 to 3 have posts 2 to 4, and sections 3 to 6 have posts 7 to 10.
  static void vMan(std::initializer_list<int32_t> manned, int32_t soldiers = 100) {
    for (const int32_t p : manned) post(p)->iSetSoldiers(soldiers);
  }
  static void vEmptyPosts() {
    for (int32_t p = 1; p <= kSiegePostCount; ++p) post(p)->vEmpty(false);
  }

  // The elements that carry the target mark, and those that carry the mark.
  static std::string sTargets() {
    // Each name is put in with one leading space, so the number of spaces equals the number of
    // marked elements. The order is fixed: keep, zones, sections, gates.
    std::string s;
    if (keep()->bIsTarget()) s += " keep";
    for (int32_t z = 1; z <= kSiegeZoneCount; ++z) {
      if (zone(z)->bIsTarget()) s += " zone" + std::to_string(z);
    }
    for (int32_t w = 1; w <= kSiegeWallCount; ++w) {
      if (wall(w)->bIsTarget()) s += " wall" + std::to_string(w);
    }
    for (int32_t g = 1; g <= kSiegeGateCount; ++g) {
      if (gate(g)->bIsTarget()) s += " gate" + std::to_string(g);
    }
    return s;
  }
  static std::string sMarks() {
    std::string s;
    if (keep()->bIsMarked()) s += " keep";
    for (int32_t z = 1; z <= kSiegeZoneCount; ++z) {
      if (zone(z)->bIsMarked()) s += " zone" + std::to_string(z);
    }
    for (int32_t w = 1; w <= kSiegeWallCount; ++w) {
      if (wall(w)->bIsMarked()) s += " wall" + std::to_string(w);
    }
    return s;
  }
  // Reads the first count entries in list order, so a test also checks how the list is sorted. It
  // serves piece, post and commander lists alike.
  template <class List>
  static std::vector<int32_t> numbers(const List& list, int32_t count) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(list.pAt(i)->iNumber());
    return out;
  }

  WorldBuilder world;
};

TEST_F(SiegeMarks, AMovingPieceSeesTheTargetsOfTheZonesItCanReach) {
  MCommander& miner = world.person(1, "金", "掘");
  // A manned zone post covers the gate ahead unless the piece's commander can tunnel. In zone 3,
  // posts 3 and 7 are manned too, but they belong to zone 2 behind the standing gate 2, so only
  // zone 3 (post 4) and section 5 (post 9) are targets.
  struct Case {
    const char* where;
    MPoint at;
    std::initializer_list<int32_t> broken;
    std::initializer_list<int32_t> manned;
    bool tunnel;
    const char* targets;
  } cases[] = {
      {"on the open ground, every gate standing", kOpenGround, {}, {}, false, " gate3"},
      {"on the open ground while zone 4's post is manned", kOpenGround, {}, {20}, false, " zone4"},
      {"the same with the tunnel skill", kOpenGround, {}, {20}, true, " zone4 gate3"},
      {"in zone 3 behind its broken gate", kZone3Cell, {3}, {4, 9, 3, 7}, false, " zone3 wall5"},
      {"in zone 1, every gate broken", kZone1Cell, {1, 2, 3}, {1}, false, " keep"},
      {"on section 3: its zone and the next only, no gate",
       kOnSection3,
       {},
       {1, 2, 3, 4, 8, 9},
       false,
       " zone2 zone3 wall4 wall5"},
  };
  for (const Case& k : cases) {
    // Garrisons outlast a case because vMan only adds to them; without this, post 20 of the second
    // case would still be manned in the fourth.
    vEmptyPosts();
    vStand(k.broken);
    vMan(k.manned);
    // The skill belongs to the commander, who is shared by all cases, so it must be taken away as
    // well as given.
    if (k.tunnel) {
      miner.bSetTunnelSkill();
    } else {
      miner.bClearTunnelSkill();
    }
    const MSiegePieceHandle p = pieceAt(1, k.at);
    p->pSetCommander(miner);
    const int32_t marked = gSiege.iMarkTargets(p);
    const std::string targets = sTargets();
    EXPECT_EQ(targets, k.targets) << k.where;
    // The returned count must match the marks set: " zone4 gate3" has two spaces, so 2.
    EXPECT_EQ(marked, static_cast<int32_t>(std::count(targets.begin(), targets.end(), ' '))) << k.where;
    gSiege.vClearTargetMarks();
    EXPECT_EQ(sTargets(), "") << k.where;
  }
}

TEST_F(SiegeMarks, AMovingPieceMayGoToTheFreePlacesNoStandingGateShutsOff) {
  const MSiegePieceHandle mover = pieceAt(1, kOpenGround);
  // Taking this cell leaves zone 3 one free cell, which tells a reachable zone from a free place
  // in it.
  pieceAt(2, MPoint(300, 350));  // zone 3's second cell
  EXPECT_EQ(gSiege.iMarkDestinations(mover), 24) << "the other 24 spots";
  EXPECT_FALSE(spot(1)->bIsFree()) << "the piece stands on it";
  EXPECT_TRUE(spot(25)->bIsFree());
  EXPECT_FALSE(zone(3)->bCellMarked(0));
  gSiege.vClearDestinationMarks();
  // Nothing stands on spot 25, yet it is no longer free: the flag is a mark left by
  // iMarkDestinations, not a live look at who stands there.
  EXPECT_FALSE(spot(25)->bIsFree());

  vStand({3});
  // 24 spots plus cell 0 of zone 3; cell 1 is taken by piece 2.
  EXPECT_EQ(gSiege.iMarkDestinations(mover), 25) << "and zone 3's free cell";
  EXPECT_TRUE(zone(3)->bCellMarked(0));
  EXPECT_FALSE(zone(3)->bCellMarked(1));
  gSiege.vClearDestinationMarks();

  vStand({2});
  // Changing the position is enough to move the piece; the next marking works out its zone from
  // there.
  mover->vSetPosition(kZone2Cell);
  EXPECT_EQ(gSiege.iMarkDestinations(mover), 2) << "zone 2's other cell and zone 3's free one; gate 3 shuts the rest";
  EXPECT_TRUE(zone(2)->bCellMarked(1));
  EXPECT_FALSE(zone(2)->bCellMarked(0)) << "the mover's own cell";
  EXPECT_TRUE(zone(3)->bCellMarked(0));
  // The mover has left spot 1, but gate 3 stands again, so an empty spot beyond it is not marked.
  EXPECT_FALSE(spot(1)->bIsFree());
  gSiege.vClearDestinationMarks();
  EXPECT_FALSE(zone(2)->bCellMarked(1));
}

// A leader's piece is struck first, even with 100 soldiers against 400; otherwise the most
// soldiers decide. A piece on a section counts for that section's zone, so piece 4 is within reach
// of zone 2's post.
TEST_F(SiegeMarks, APostThreatensAndStrikesThePiecesWithinItsReach) {
  pieceAt(1, kZone1Cell, 100)->vSetLeader();
  pieceAt(2, kZone2Cell, 300);
  pieceAt(3, kZone3Cell, 200);
  pieceAt(4, kOnSection3, 400);
  pieceAt(5, kOpenGround, 900);
  pieceAt(6, kZone1OtherCell, 0);   // without soldiers
  pieceAt(7, MPoint(-1, -1), 900);  // off the map
  struct Case {
    const char* post;
    int32_t number;
    std::vector<int32_t> threatened;
    int32_t target;  // 0: none
  } cases[] = {
      {"the keep's: zones 1 and 2", 1, {1, 2, 4}, 1},
      {"zone 2's: that zone", 3, {2, 4}, 4},
      {"section 3's: its zone 2 and zone 3", 7, {2, 3, 4}, 4},
      {"section 6's: its zone 3 and the open ground, where no piece stands in a zone", 10, {3}, 3},
      {"a post that mans nothing", 22, {}, 0},
  };
  for (const Case& k : cases) {
    const int32_t marked = gSiege.iMarkThreatenedPieces(post(k.number));
    std::vector<int32_t> threatened;
    for (int32_t n = 1; n <= kSiegePieceCount; ++n) {
      if (piece(n)->bIsThreatened()) threatened.push_back(n);
    }
    EXPECT_EQ(threatened, k.threatened) << k.post;
    EXPECT_EQ(marked, static_cast<int32_t>(k.threatened.size())) << k.post;
    // With nobody in reach the result is the none record, which can still be read and has number
    // 0.
    EXPECT_EQ(gSiege.pInterceptTarget(post(k.number))->iNumber(), k.target) << k.post;
    gSiege.vClearThreatenedPieces();
    for (int32_t n = 1; n <= kSiegePieceCount; ++n) EXPECT_FALSE(piece(n)->bIsThreatened());
  }
  // Piece 2 now equals the 400 of piece 4, which was post 3's target until here.
  piece(2)->iSetSoldiers(400);
  EXPECT_EQ(gSiege.pInterceptTarget(post(3)), piece(2)) << "equal values: the first in number order";
  EXPECT_TRUE(gSiege.pInterceptTarget(MSiegePostHandle()).bIsNone());
}

TEST_F(SiegeMarks, TheElementsWaitingForAGarrisonOrATraitorAreMarked) {
  MCommander& lord = world.person(1, "北条", "氏康", STATUS_DAIMYO);
  MCommander& captain = world.person(2, "北条", "綱成");
  vMan({1, 3, 7});
  // With false the elements whose post is empty are marked. Posts 1, 3 and 7 are manned, which
  // leaves out the keep, zone 2 and section 3.
  gSiege.vMarkManned(false);
  EXPECT_EQ(sMarks(), " zone1 zone3 zone4 wall1 wall2 wall4 wall5 wall6")
      << "empty posts; zones and sections without a post are never marked";
  gSiege.vClearMarks();
  EXPECT_EQ(sMarks(), "");

  post(1)->vSetCommander(lord);
  post(3)->vSetCommander(captain);
  // No soldiers were put into post 8, yet section 4 is marked below: the commander decides, not
  // the garrison.
  post(8)->vSetCommander(captain);
  gSiege.vMarkSubvertible();
  EXPECT_EQ(sMarks(), " zone2 wall4") << "a daimyo is never won over";
  // The keep would not be marked by the call itself, since a daimyo holds its post. Its mark
  // surviving shows that old marks stay until vClearMarks, so a caller must clear them first.
  keep()->vSetMarked();
  gSiege.vMarkSubvertible();
  EXPECT_TRUE(keep()->bIsMarked()) << "it only sets marks";
}

// Pieces 3, 5 and 7 are left out everywhere, as having acted, being held and having no soldiers.
// For a given zone, a piece must stand in it or have no standing gate between: with only gate 2
// broken, piece 6 on the open ground is still shut off from zone 2 by gate 3.
TEST_F(SiegeMarks, TheComputerPicksThePiecesThatCanStillActAndReach) {
  MCommander& miner = world.person(1, "金", "掘");
  miner.bSetTunnelSkill();
  pieceAt(1, kZone1Cell);
  pieceAt(2, kZone2Cell)->pSetCommander(miner);
  pieceAt(3, kZone3Cell)->vSetActed();
  pieceAt(4, kOnSection3)->pSetCommander(miner);
  pieceAt(5, kOpenGround)->vSetHeld();
  pieceAt(6, MPoint(30, 470))->pSetCommander(miner);
  piece(6)->vSetLeader();
  pieceAt(7, kZone1OtherCell, 0);
  struct Case {
    const char* zone;
    int32_t number;  // 0: any
    std::initializer_list<int32_t> broken;
    std::vector<int32_t> pieces;
  } cases[] = {
      {"no zone given", 0, {}, {1, 2, 4, 6}},
      {"zone 3, every gate standing", 3, {}, {}},
      {"zone 3, gate 3 broken: from the open ground too", 3, {3}, {6}},
      {"zone 2, gate 2 broken", 2, {2}, {2, 4}},
      {"zone 1, gate 2 broken but gate 1 standing", 1, {2}, {1}},
  };
  for (const Case& k : cases) {
    vStand(k.broken);
    // A none handle asks for all pieces that can act, wherever they stand.
    const MSiegeZoneHandle z = k.number == 0 ? MSiegeZoneHandle() : zone(k.number);
    const int32_t n = gSiege.iPiecesReaching(z, gSiegePieceScratch);
    EXPECT_EQ(numbers(gSiegePieceScratch, n), k.pieces) << k.zone;
    EXPECT_EQ(gSiegePieceScratch.iCount(), n) << k.zone;
  }
  // Pieces 2, 4 and 6 share the commander with the skill, and 6 drops out only as the leader's.
  const int32_t n = gSiege.iTunnelPieces(gSiegePieceScratch);
  EXPECT_EQ(numbers(gSiegePieceScratch, n), (std::vector<int32_t>{2, 4})) << "not the leader's piece";
}

// Posts 8 and 9 have the largest garrisons and would head the list, but one is spent and the other
// held. The rest sort as 500, 300, 100, which gives 3, 7, 1. Breaking gates 2 and 3 as well adds
// no post.
TEST_F(SiegeMarks, ThePostsReadyToStrikeComeMostSoldiersFirst) {
  vMan({1}, 100);
  vMan({2}, 700);  // zone 1's post never strikes out
  vMan({3}, 500);  // zone 2's, once gate 1 is broken
  vMan({7}, 300);
  vMan({8}, 900);
  post(8)->vSetSpent();
  vMan({9}, 800);
  post(9)->vSetHeld();
  struct Case {
    std::initializer_list<int32_t> broken;
    std::vector<int32_t> posts;
  } cases[] = {
      {{}, {7, 1}},
      {{1}, {3, 7, 1}},
      {{1, 2, 3}, {3, 7, 1}},
  };
  for (const Case& k : cases) {
    vStand(k.broken);
    const int32_t n = gSiege.iReadyPosts(gSiegePostScratch);
    EXPECT_EQ(numbers(gSiegePostScratch, n), k.posts);
  }
}

TEST_F(SiegeMarks, TheCommandersWhoMayWinOverNegotiateOrBeWonOver) {
  MCommander& lord = world.person(1, "北条", "氏康", STATUS_DAIMYO);
  MCommander& guard = world.person(2, "北条", "綱成");
  MCommander& envoy = world.person(3, "安国寺", "恵瓊");
  MCommander& schemer = world.person(4, "黒田", "孝高");
  MCommander& tired = world.person(5, "竹中", "重治");
  post(1)->vSetCommander(lord);
  post(5)->vSetCommander(guard);
  pieceAt(1, kOpenGround)->pSetCommander(envoy);
  piece(1)->vSetNegotiator();
  pieceAt(2, MPoint(30, 470))->pSetCommander(schemer);
  piece(2)->vSetSubverter();
  pieceAt(3, MPoint(60, 470))->pSetCommander(tired);
  // Piece 3 has both tasks but has already acted, so its commander must appear in neither list.
  piece(3)->vSetSubverter();
  piece(3)->vSetNegotiator();
  piece(3)->vSetActed();
  MCommanderList list(kCommanderCount);
  // The list is passed by reference and the call that fills it ends before numbers starts to read,
  // so both arguments can name the same list. The daimyo in post 1 is left out.
  EXPECT_EQ(numbers(list, gSiege.iPostCommanders(list)), (std::vector<int32_t>{2}));
  EXPECT_EQ(numbers(list, gSiege.iSubvertingCommanders(list)), (std::vector<int32_t>{4}));
  EXPECT_EQ(numbers(list, gSiege.iNegotiatorCommanders(list)), (std::vector<int32_t>{3}));
  EXPECT_EQ(list.iCount(), 1) << "each list is filled anew";
}

TEST_F(SiegeMarks, TheStrongerOfASectionsZoneAndTheNextOuterOneIsStruck) {
  vMan({3}, 100);  // zone 2
  vMan({4}, 200);  // zone 3
  EXPECT_EQ(gSiege.pStrongestNearZone(wall(3)), zone(3));
  // Both posts now hold 200, and the outer zone wins only with more soldiers.
  vMan({3}, 200);
  EXPECT_EQ(gSiege.pStrongestNearZone(wall(3)), zone(2)) << "equal: the section's own zone";
  EXPECT_EQ(gSiege.pStrongestNearZone(wall(6)), zone(3)) << "zone 4's post is empty";
  vMan({20}, 300);
  EXPECT_EQ(gSiege.pStrongestNearZone(wall(6)), zone(4));
  EXPECT_TRUE(gSiege.pStrongestNearZone(wall(7)).bIsNone()) << "a section of no zone";
}

}  // namespace
}  // namespace zmtest
