// Recording fakes of what the fate of houses calls outside its own rules: the life
// events of persons and the unit operations of missions and castles. Each call is
// written to one shared log in the order made; the fakes change the records only as
// far as the worlds of the tests need to stay sound (a dead person leaves his
// castle, a new daimyo heads his house...).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "map/hex_map.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "people/life_events.h"
#include "platform/input.h"
#include "units/unit.h"
#include "units/unit_missions.h"
#include "world/world.h"
#include "tests/map/map_window_fixture.h"
#include "tests/support/game_test.h"
#include "tests/support/world_builder.h"

namespace zmtest {

using Log = std::vector<std::string>;

inline std::string sNo(const MCommanderHandle& c) { return std::to_string(c->iNumber()); }

class FakeLifeEvents : public MLifeEvents {
 public:
  explicit FakeLifeEvents(Log& log) : log(log) {}

  bool bDie(const MCommanderHandle& p, const MHouseHandle&) override {
    log.push_back("die " + sNo(p));
    const MCastleHandle castle = p->pCastle();
    if (!castle.bIsNone() && !p->bHasUnit()) castle->bRemoveCommander(p);
    p->iSetStatus(STATUS_DEAD);
    p->pSetCastle(MCastleHandle());
    return true;
  }
  bool bEnterService(const MCommanderHandle& p, const MCastleHandle& castle, int32_t loyalty,
                     const MCommanderHandle&, int32_t rank) override {
    log.push_back("serve " + sNo(p) + " at " + std::to_string(castle->iId()) + " loyalty " + std::to_string(loyalty) +
                  " rank " + std::to_string(rank));
    if (!p->bHasUnit()) {
      const MCastleHandle from = p->pCastle();
      if (!from.bIsNone()) from->bRemoveCommander(p);
      p->pSetCastle(castle);
      castle->vAddCommander(p);
    }
    p->iSetStatus(STATUS_RETAINER);
    if (rank >= 0) p->iSetRank(rank);
    p->iSetLoyalty(loyalty);
    return true;
  }
  void vBecomeRonin(const MCommanderHandle& p) override {
    log.push_back("ronin " + sNo(p));
    p->iSetStatus(STATUS_RONIN);
    p->pSetCastle(MCastleHandle());
  }
  bool bPlaceUnit(const MCommanderHandle& p, const MUnitHandle&, const MPoint&) override {
    log.push_back("place " + sNo(p));
    if (onPlace) onPlace();
    if (!placeSucceeds) return false;
    const MCastleHandle castle = p->pCastle();
    if (!castle.bIsNone()) castle->bRemoveCommander(p);
    p->iSetStatus(STATUS_RONIN);
    p->pSetCastle(MCastleHandle());
    return true;
  }
  bool bBecomeDaimyo(const MCommanderHandle& p, const MHouseHandle& house) override {
    log.push_back("daimyo " + sNo(p));
    if (!house.bIsNone()) house->pSetHeadRaw(p);
    p->iSetStatus(STATUS_DAIMYO);
    p->iSetRank(RANK_DAIMYO);
    return true;
  }
  bool bFoundHouse(const MCommanderHandle& p, const MHouseHandle&, const MCastleHandle&) override {
    log.push_back("found " + sNo(p));
    return foundSucceeds;
  }
  void vPassTreasuresOnDeath(const MCommanderHandle& p, const MHouseHandle&, const MCommanderHandle& heir) override {
    log.push_back("treasures " + sNo(p) + " to " + sNo(heir));
  }
  void vReassignPrincesses(const MCommanderHandle& p) override { log.push_back("princesses " + sNo(p)); }
  int32_t iRecruitLoyalty(const MCommanderHandle&, const MCommanderHandle&, const MCommanderHandle&) override {
    return 70;
  }
  bool bJoinsConqueror(const MCommanderHandle& p, const MHouseHandle&, const MHouseHandle&) override {
    log.push_back("asked " + sNo(p));
    for (int32_t n : joiners) {
      if (n == p->iNumber()) return true;
    }
    return false;
  }
  int32_t iLoyaltyOnJoining(const MCommanderHandle&, const MHouseHandle&, int32_t) override { return 40; }

  Log& log;
  std::vector<int32_t> joiners;
  bool placeSucceeds = true;
  bool foundSucceeds = true;
  std::function<void()> onPlace;
};

class FakeUnitOps : public MUnitMissionChecks {
 public:
  explicit FakeUnitOps(Log& log) : log(log) {}
  bool bCheckMission(const MUnitHandle&) override {
    ++checks;
    return false;
  }
  bool bRetargetToCommander(const MUnitHandle&, const MCommanderHandle&) override { return false; }
  bool bFindMissionTarget(const MUnitHandle&, const MCastleHandle&) override { return true; }
  bool bFindWorkTarget(const MUnitHandle& u, const MHouseHandle&) override {
    log.push_back("forget house unit " + std::to_string(u->iNumber()));
    return false;
  }
  bool bEnterCastleAndRefresh(const MUnitHandle& u, const MCastleHandle& c) override {
    log.push_back("enter unit " + std::to_string(u->iNumber()) + " into " + std::to_string(c->iId()));
    return true;
  }
  void vBecomeRonin(const MUnitHandle& u) override {
    log.push_back("ronin unit " + std::to_string(u->iNumber()));
    const MCastleHandle home = u->pHomeCastle();
    if (!home.bIsNone()) home->vRemoveUnit(u);
    u->pSetHomeCastle(MCastleHandle());
    u->iSetKind(UNIT_RONIN);
    u->pLeader()->iSetStatus(STATUS_RONIN);
    u->pLeader()->pSetCastle(MCastleHandle());
  }

  Log& log;
  int32_t checks = 0;
};

// A game test with the fakes installed and a builder, on the scripted screen with
// the sample's map window at hand.
class HouseFateTest : public MapWindowTest {
 protected:
  void SetUp() override {
    MapWindowTest::SetUp();
    vResetMapForTest();
    world.calendar(1560, 5).unitRecords();
    vInstallLifeEvents(&life);
    vInstallUnitMissionChecks(&units);
  }
  void TearDown() override {
    vInstallLifeEvents(nullptr);
    vInstallUnitMissionChecks(nullptr);
    MapWindowTest::TearDown();
  }

  // Opens the map window and marks a point of it that only a redraw of the whole
  // window paints again (no cell of these worlds lies under it).
  void vOpenMapWithMark() {
    vOpenMap();
    *pPixelAddress(kMarkX, kMarkY) = kMark;
  }
  static bool bMapRedrawn() { return iPixel(kMarkX, kMarkY) != kMark; }
  static constexpr int32_t kMarkX = 400;
  static constexpr int32_t kMarkY = 300;
  static constexpr uint8_t kMark = 0xAB;

  // A castle with its own cell on the map and passable land around it.
  MCastle& castleAt(int32_t id, const char* name, MHouse* owner, MPoint cell) {
    MCastle& c = world.castle(id, name, owner, cell);
    gHexMap.iSetCastleNo(cell, id);
    gHexMap.iSetTerrain(cell, TERRAIN_MAIN_CASTLE);
    for (int32_t dx = -1; dx <= 1; ++dx) {
      for (int32_t dy = -1; dy <= 1; ++dy) {
        if (dx != 0 || dy != 0) gHexMap.iSetTerrain(MPoint(cell.x + dx, cell.y + dy), TERRAIN_PLAIN);
      }
    }
    world.region(cell, 3);
    return c;
  }

  MCommander& retainer(int32_t number, const char* family, const char* given, MCastle& at, int32_t rank = 1) {
    MCommander& p = world.person(number, family, given);
    p.iSetRank(rank);
    p.iSetLoyalty(60);
    world.stay(p, at);
    return p;
  }

  // The ticks a call takes on the scripted clock: every notice shown while no
  // player takes part is a timed box of the same length.
  static int32_t iTicksTaken(const std::function<void()>& call) {
    const int32_t start = iTickCount();
    call();
    return iTicksSince(iTickCount(), start);
  }

  Log log;
  WorldBuilder world;
  FakeLifeEvents life{log};
  FakeUnitOps units{log};
};

}  // namespace zmtest
