// The fixture of the unit turn, the walk, barriers, work-cell choices and the
// endings of units: the unit world on plain land, battles and the unit windows
// recorded instead of run, and the world checker at hand.
#pragma once

#include <string>
#include <vector>

#include "map/mark_layer.h"
#include "tests/units/unit_fixture.h"
#include "units/unit_command_outside.h"
#include "units/unit_windows.h"
#include "world/world_check.h"

namespace zmtest {

class RecordingBattles : public MQuietCommandOutside {
 public:
  int32_t iRunFieldBattle(MUnit& attacker, MUnit& defender) override {
    log.push_back("battle " + std::to_string(attacker.iNumber()) + " " + std::to_string(defender.iNumber()));
    return 1;
  }
  int32_t iOverrunUnit(MUnit& attacker, MUnit& defender) override {
    log.push_back("overrun " + std::to_string(attacker.iNumber()) + " " + std::to_string(defender.iNumber()));
    return 1;
  }
  bool bRunSiege(MUnit& attacker, const MCastleHandle& castle) override {
    log.push_back("siege " + std::to_string(attacker.iNumber()) + " " + std::to_string(castle->iId()));
    return true;
  }
  void vInform(uint16_t, const MCommanderHandle&) override {}
  void vWarn(uint16_t, const MCommanderHandle&) override {}
  void vSpeak(const MCommanderHandle&, uint16_t) override {}
  void vInformText(const char*) override {}
  void vConfirmText(const char* text) override { confirmed.push_back(text); }
  std::vector<std::string> confirmed;
  std::vector<std::string> log;
};

class RecordingUnitWindows : public MUnitWindows {
 public:
  void vForgetUnit(const MUnit& unit) override { forgotten.push_back(unit.iNumber()); }
  int32_t iShowArmyDetail(const MUnit& unit) override {
    asked.push_back(unit.iNumber());
    return answer;
  }
  std::vector<int32_t> forgotten;
  std::vector<int32_t> asked;
  int32_t answer = kBarrierLetPass;
};

class TurnTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    for (int32_t x = 10; x < 60; ++x) {
      for (int32_t y = 10; y < 40; ++y) {
        if (gHexMap.iTerrain(MPoint(x, y)) == TERRAIN_NONE) gHexMap.iSetTerrain(MPoint(x, y), TERRAIN_PLAIN);
      }
    }
    gMarkLayer.vResetForTest();
    vInstallUnitCommandOutside(&battles);
    vInstallUnitWindows(&windows);
    gWorld.currentHouse = *houseA;
  }
  void TearDown() override {
    vInstallUnitCommandOutside(nullptr);
    vInstallUnitWindows(nullptr);
    UnitTest::TearDown();
  }

  // A unit standing on its cell with its sections of foot soldiers.
  MUnit& rUnit(int32_t number, MCommander& leader, MCastle* home, int32_t kind, MPoint cell,
               std::initializer_list<int32_t> soldiers = {}) {
    // A leader out with his unit is no longer among his castle's people.
    if (!leader.pCastle().bIsNone()) leader.pCastle()->bRemoveCommander(leader);
    MUnit& u = world.unit(number, leader, home, kind, cell);
    gHexMap.iSetFlags(cell, CELL_UNIT);
    for (int32_t i = 0; i < kGoodsCount; ++i) u.iSetGoodsCap(i, kGoodsCapDefault);
    u.iSetAutoWork(AUTO_NONE);
    int32_t i = 0;
    for (int32_t n : soldiers) {
      u.iSetSectionTroopType(i, TROOP_FOOT);
      u.iSetSectionSoldiers(i++, n);
    }
    for (; i < kSectionCount; ++i) u.iSetSectionTroopType(i, TROOP_NONE);
    return u;
  }

  static MPoint ptStep(MPoint p, int32_t dir) {
    bStepCell(p, dir);
    return p;
  }
  static bool bAt(const MUnit& u, MPoint p) { return u.ptPosition() == p; }

  // The world breaks none of its rules.
  static void vExpectSoundWorld() {
    std::vector<MWorldViolation> found;
    EXPECT_EQ(iCheckWorld(&found), 0);
    for (const MWorldViolation& v : found) ADD_FAILURE() << sWorldRuleName(v.rule) << ": " << v.text;
  }

  RecordingBattles battles;
  RecordingUnitWindows windows;
};

}  // namespace zmtest
