// Loading a castle's siege map: each map from its own place in the file, each field
// by its rule, the elements ready for the start of a siege; and a map that cannot be
// read whole or whose wall chains would loop or cross refused without touching the
// map loaded before.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/siege/siege.h"
#include "tests/battle/siege/siege_fixture.h"
#include "world/data_faults.h"
#include "world/world.h"

namespace zmtest {
namespace {

using SiegeMapLoad = SiegeTest;

// Every field of every element record, the none records included, and the master
// lists' slots: what a load may change.
std::vector<int64_t> vDumpSiege() {
  std::vector<int64_t> d;
  const auto pt = [&d](const MPoint& p) {
    d.push_back(p.x);
    d.push_back(p.y);
  };
  const auto h = [&d](const auto& handle) { d.push_back(reinterpret_cast<intptr_t>(handle.pGet())); };
  const auto head = [&d](const auto& r) {
    d.push_back(r.iNumber());
    d.push_back(r.iTableSize());
    d.push_back(r.iFlags());
  };
  const auto keep = [&](const MSiegeKeep& r) {
    head(r);
    d.push_back(r.iDefence());
    d.push_back(r.iDefenceMax());
    pt(r.pPosition());
    h(r.pPost());
  };
  const auto zone = [&](const MSiegeZone& r) {
    head(r);
    d.push_back(r.iCellCount());
    for (int32_t c = 0; c < kSiegeCornerCells; ++c) pt(r.pCell(c));
    h(r.pPost());
    pt(r.pPoint());
    d.push_back(r.iReserved());
    h(r.pGate());
    h(r.pWallChain().pHead());
    pt(r.pEntryMark());
  };
  const auto wall = [&](const MSiegeWall& r) {
    head(r);
    d.push_back(r.iMinScale());
    pt(r.pPosition());
    d.push_back(r.iPictureOffset());
    h(r.pPost());
    h(r.pNext());
  };
  const auto gate = [&](const MSiegeGate& r) {
    head(r);
    d.push_back(r.iDefence());
    d.push_back(r.iDefenceMax());
    pt(r.pPosition());
    d.push_back(r.iPictureOffset());
  };
  const auto post = [&](const MSiegePost& r) {
    head(r);
    d.push_back(r.iSoldiers());
    d.push_back(r.iMaxSoldiers());
    h(r.pCommander());
    d.push_back(r.iDeployRank());
    d.push_back(r.iActionsLeft());
    d.push_back(r.iActionCap());
  };
  const auto piece = [&](const MSiegePiece& r) {
    head(r);
    d.push_back(r.iSecondFlags());
    d.push_back(r.iSoldiers());
    d.push_back(r.iMaxSoldiers());
    d.push_back(r.iWounded());
    d.push_back(r.iMaxWounded());
    h(r.pMapUnit());
    d.push_back(r.iSection());
    pt(r.pPosition());
    h(r.pCommander());
    h(r.pCastle());
  };
  const auto spot = [&](const MSiegeSpot& r) {
    head(r);
    pt(r.pPosition());
  };
  for (const MSiegeKeep& r : gSiegeKeeps) keep(r);
  for (const MSiegeZone& r : gSiegeZones) zone(r);
  for (const MSiegeWall& r : gSiegeWalls) wall(r);
  for (const MSiegeGate& r : gSiegeGates) gate(r);
  for (const MSiegePost& r : gSiegePosts) post(r);
  for (const MSiegePiece& r : gSiegePieces) piece(r);
  for (const MSiegeSpot& r : gSiegeSpots) spot(r);
  keep(gNoneSiegeKeep);
  zone(gNoneSiegeZone);
  wall(gNoneSiegeWall);
  gate(gNoneSiegeGate);
  post(gNoneSiegePost);
  piece(gNoneSiegePiece);
  spot(gNoneSiegeSpot);
  const auto list = [&](const auto& l) {
    d.push_back(l.iCount());
    for (int32_t i = 0; i < l.iCapacity(); ++i) h(l.pAt(i));
  };
  list(gSiege.keeps);
  list(gSiege.zones);
  list(gSiege.walls);
  list(gSiege.gates);
  list(gSiege.posts);
  list(gSiege.pieces);
  list(gSiege.spots);
  return d;
}

TEST_F(SiegeMapLoad, EachMapIsReadFromItsOwnPlaceInTheFile) {
  // Every map differs at its first field (the keep) and its last (spot 25).
  SiegeMapFile file(65);
  for (int32_t n = 1; n <= 65; ++n) {
    file.keep(n, n % 22 + 1, MPoint(100 + n, n));
    file.spot(n, 25, MPoint(1000 + n, 2000 + n));
  }
  vInstall(file);
  for (const int32_t n : {3, 65, 1, 64}) {
    ASSERT_TRUE(gSiege.bLoadMap(n)) << n;
    EXPECT_EQ(keep()->pPosition().x, 100 + n);
    EXPECT_EQ(keep()->pPosition().y, n);
    EXPECT_EQ(keep()->pPost(), post(n % 22 + 1));
    EXPECT_EQ(spot(25)->pPosition().x, 1000 + n);
    EXPECT_EQ(spot(25)->pPosition().y, 2000 + n);
  }
  for (const int32_t n : {0, -1, 66}) EXPECT_FALSE(gSiege.bLoadMap(n)) << "no map " << n;
}

// The file's values as the records take them, and the state a siege starts from.
TEST_F(SiegeMapLoad, EachFieldIsTakenByItsRule) {
  SiegeMapFile file;
  file.fortress(1, 3);
  ZoneFields many;
  many.cells = 7;
  many.post = -3;
  many.gate = 9;
  many.firstWall = 4;
  many.reserved = -1234;
  file.zone(1, 4, many);
  ZoneFields none;
  none.cells = -2;
  none.gate = 0;
  file.zone(1, 5, none);
  // Zone 4's chain 4 -> 3, the sections taken from zone 2.
  file.wall(1, 4, WallFields{-3, MPoint(5, 6), 1, 0, 3});
  file.wall(1, 3, WallFields{2, MPoint(7, 8), 0, 15, 0});
  file.zoneChainHead(1, 2, 0);
  file.post(1, 7, -5, -4);
  file.keep(1, 0, MPoint(11, 12));
  vInstall(file);
  ASSERT_TRUE(gSiege.bLoadMap(1));

  EXPECT_EQ(zone(4)->iCellCount(), 4) << "a zone has four corner cells";
  EXPECT_EQ(zone(5)->iCellCount(), 0) << "a negative count is none";
  EXPECT_TRUE(zone(4)->pGate().bIsNone()) << "gate 9 lies outside the table";
  EXPECT_TRUE(zone(4)->pPost().bIsNone());
  EXPECT_EQ(zone(4)->iReserved(), -1234);
  EXPECT_TRUE(keep()->pPost().bIsNone()) << "post number 0 is none";
  EXPECT_EQ(gSiege.pOpenGroundZone(), zone(4)) << "the first zone without a gate";

  MSiegeWallChain& chain = zone(4)->pWallChain();
  EXPECT_EQ(chain.pHead(), wall(4));
  EXPECT_EQ(chain.pLast(), wall(3)) << "a next link of 0 ends the chain";
  EXPECT_EQ(chain.iCopyToList(gSiegeWallScratch), 2);
  EXPECT_EQ(wall(4)->iMinScale(), 0) << "a negative scale is 0";
  EXPECT_EQ(wall(3)->iMinScale(), 2);
  EXPECT_EQ(wall(3)->pPost(), post(15));
  EXPECT_TRUE(zone(2)->pWallChain().pHead().bIsNone());

  const MSiegePostHandle odd = post(7);
  EXPECT_EQ(odd->iMaxSoldiers(), -5) << "stored as the file gives it";
  EXPECT_EQ(odd->iDeployRank(), 0) << "a negative rank is 0";
  EXPECT_EQ(odd->iSetSoldiers(100), 0);
  EXPECT_EQ(odd->iAddSoldiers(50), 0);
  EXPECT_EQ(odd->iSoldiers(), 0) << "a post of negative maximum holds nobody";
  EXPECT_EQ(post(8)->iActionCap(), MSiegePost::kActionCap);

  EXPECT_EQ(keep()->iDefence(), 0);
  EXPECT_EQ(keep()->iDefenceMax(), 1000);
  for (int32_t g = 1; g <= kSiegeGateCount; ++g) {
    EXPECT_TRUE(gate(g)->bIsBroken()) << "gate " << g;
    EXPECT_EQ(gate(g)->iDefence(), 0) << "gate " << g;
    EXPECT_EQ(gate(g)->iDefenceMax(), 1000) << "gate " << g;
  }
  for (int32_t i = 1; i <= kSiegePieceCount; ++i) {
    EXPECT_EQ(piece(i)->iSoldiers(), 0);
    EXPECT_EQ(piece(i)->iMaxSoldiers(), 1000);
    EXPECT_EQ(piece(i)->pPosition().x, -1) << "off the map";
    EXPECT_EQ(piece(i)->iNumber(), i);
    EXPECT_EQ(piece(i)->iTableSize(), kSiegePieceCount);
  }
  EXPECT_EQ(wall(14)->iNumber(), 14);
  EXPECT_EQ(post(22)->iTableSize(), 22);
}

// A refused load changes nothing: not the elements of the map before (as a siege
// has changed them), not their none records, not the lists; and the menu lock word
// comes back, as it does after a load that works.
TEST_F(SiegeMapLoad, ARefusedLoadLeavesThePreviousMapAsItWas) {
  struct Case {
    const char* what;
    bool loads;
    int32_t map;
    void (*damage)(SiegeMapFile&);
    size_t length;
  };
  const Case cases[] = {
      {"a sound map", true, 65, [](SiegeMapFile&) {}, SIZE_MAX},
      {"no file", false, 1, nullptr, 0},
      {"a file ending inside map 65", false, 65, [](SiegeMapFile&) {}, 65 * kSiegeMapBytes - 10},
      {"a file ending before map 65", false, 65, [](SiegeMapFile&) {}, 64 * kSiegeMapBytes},
      {"a chain 3 -> 5 -> 3", false, 65,
       [](SiegeMapFile& f) {
         f.zoneChainHead(65, 2, 3);
         f.zoneChainHead(65, 3, 0);
         f.wallNext(65, 3, 5);
         f.wallNext(65, 5, 3);
       },
       SIZE_MAX},
      {"a section that links to itself", false, 65, [](SiegeMapFile& f) { f.wallNext(65, 1, 1); }, SIZE_MAX},
      {"section 4 in the chains of zones 1 and 2", false, 65,
       [](SiegeMapFile& f) {
         f.zoneChainHead(65, 1, 4);
         f.zoneChainHead(65, 2, 3);  // 3 -> 4 as the fortress links them
       },
       SIZE_MAX},
      {"section 2 at the head of two zones", false, 65,
       [](SiegeMapFile& f) {
         f.zoneChainHead(65, 1, 2);
         f.zoneChainHead(65, 6, 2);
       },
       SIZE_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vLoadFortress(3);
    // A siege has been under way on it.
    gate(2)->vClearBroken();
    gate(2)->iSetDefence(300);
    post(3)->iSetSoldiers(700);
    pieceAt(4, MPoint(100, 300), 250);
    wall(2)->vSetAbsent();
    const std::vector<int64_t> before = vDumpSiege();

    SiegeMapFile file(65);
    for (int32_t n = 1; n <= 65; ++n) file.fortress(n, 5);
    std::filesystem::remove(sh().root() / "ATKDATA.KDX");
    if (c.damage != nullptr) {
      c.damage(file);
      vInstall(file, c.length);
    }
    gWorld.vSetInteractionWord(12);
    EXPECT_EQ(gSiege.bLoadMap(c.map), c.loads);
    EXPECT_EQ(gWorld.iInteractionWord(), 12u) << "the menu lock word is back";
    EXPECT_EQ(sh().openFileCount(), 0u);
    if (c.loads) {
      EXPECT_NE(vDumpSiege(), before);
      EXPECT_EQ(gSiege.pOpenGroundZone(), zone(6));
    } else {
      EXPECT_EQ(vDumpSiege(), before);
    }
  }
}

// Links tied into a loop while a siege runs stop every walk after the table's size
// (and are reported), instead of running on.
TEST_F(SiegeMapLoad, ALoopTiedAtRunTimeStopsEveryWalk) {
  vLoadFortress(3);
  const int32_t faults = iDataFaultCount();
  wall(2)->pSetNext(wall(1));  // zone 1: 1 -> 2 -> 1 ...
  const MSiegeWallChain& chain = zone(1)->pWallChain();
  EXPECT_TRUE(chain.pLast().bIsNone());
  EXPECT_EQ(chain.iCopyToList(gSiegeWallScratch), kSiegeWallCount);
  EXPECT_EQ(gSiege.pZoneOfWall(wall(5)), zone(3)) << "zone 1's loop is left behind";
  EXPECT_TRUE(gSiege.pZoneOfWall(wall(14)).bIsNone());
  EXPECT_TRUE(gSiege.pZoneOfPoint(999, 999).bIsNone());
  EXPECT_FALSE(gSiege.bZoneDefended(zone(1)));
  EXPECT_TRUE(gSiege.pStrongestWall(zone(1), false).bIsNone());
  EXPECT_GT(iDataFaultCount(), faults);
}

}  // namespace
}  // namespace zmtest
