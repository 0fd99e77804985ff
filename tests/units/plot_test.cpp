// Agents' plots carried out by their missions on arrival, through the program's own
// rules, boxes and speech: what an attempt costs its unit, and who is told of a
// sabotage.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/units/unit_fixture.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "units/unit_commands.h"

namespace zmtest {
namespace {

MPoint ptStep(MPoint cell, int32_t dir) {
  bStepCell(cell, dir);
  return cell;
}

class AgentPlots : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    // The game's own message texts, so that what it tells can be seen.
    const char* dir = std::getenv("ZM_SAMPLE_DIR");
    ASSERT_NE(dir, nullptr) << "ZM_SAMPLE_DIR is not set (run through ctest)";
    std::filesystem::copy_file(std::filesystem::path(dir) / "MESSAGE.KDX", sh().root() / "MESSAGE.KDX");
    vLoadResidentMessages(0);
    for (int32_t x = 10; x < 60; ++x) {
      for (int32_t y = 10; y < 40; ++y) {
        const MPoint cell(x, y);
        if (gHexMap.iTerrain(cell) == TERRAIN_NONE) gHexMap.iSetTerrain(cell, TERRAIN_PLAIN);
        if (gHexMap.iCastleNo(cell) == 0) gHexMap.iSetCastleNo(cell, x < 30 ? 1 : 2);
      }
    }
    // A target who cannot see the agent coming: he never catches him.
    target = &rRetainer(60, *castleB);
    target->iSetLoyalty(0);
    target->iSetDuty(0);
    target->iSetIntelligence(0);
    lordB->iSetIntelligence(0);
    castleB->iSetDefenceMax(800);
    castleB->iSetDefence(800);

    MCommander& agent = rRetainer(101, *castleA);
    agent.iSetIntelligenceLimit(255);
    agent.iSetIntelligence(255);
    agent.iSetCombatLimit(255);
    agent.iSetCombat(255);
    spy = &world.unit(1, agent, castleA, UNIT_SPY, ptStep(castleB->pPosition(), 0));
    gHexMap.iSetFlags(spy->ptPosition(), CELL_UNIT);
    spy->iSetGoodsCap(GOODS_MONEY, 5000);
    spy->iSetGoods(GOODS_MONEY, 500);
  }

  // Every information box the game pauses on while the test runs.
  void vCountBoxes() {
    sh().setIdleHook([this] {
      const char* text = gMessageBox.sText();
      if (text != nullptr && lastBox != text) {
        ++boxes;
        lastBox = text;
      }
    });
  }

  MCommander* target = nullptr;
  MUnit* spy = nullptr;
  int32_t boxes = 0;
  std::string lastBox;
};

struct MFeeCase {
  const char* name;  // also the case's test name
  int32_t command;
  bool player;
  int32_t moneyAfter;
};

class PlotFee : public AgentPlots, public ::testing::WithParamInterface<MFeeCase> {};

// Every attempt a player's agent makes costs his unit 200, once; a computer's agent
// pays nothing.
TEST_P(PlotFee, EachAttemptPaysOnce) {
  const MFeeCase& c = GetParam();
  if (c.player) houseA->bMarkPlayer();
  if (c.command == COMMAND_SCHEME) {
    spy->iSetMission(COMMAND_SCHEME, TARGET_CASTLE, castleB->iId(), 0);
  } else {
    spy->iSetMission(c.command, TARGET_COMMANDER, target->iNumber(), 0);
  }
  const int32_t defence = castleB->iDefence();
  EXPECT_EQ(spy->iOnArrival(), 1) << c.name;
  ASSERT_TRUE(spy->bIsValid()) << c.name;
  EXPECT_EQ(spy->iMoney(), c.moneyAfter) << c.name;
  // The attempts were made, and they worked.
  if (c.command == COMMAND_BETRAY) {
    EXPECT_EQ(target->pHouse(), MHouseHandle(*houseA)) << c.name;
  } else if (c.command == COMMAND_REBEL) {
    EXPECT_TRUE(target->bHasPromisedDefection()) << c.name;
  } else {
    EXPECT_LT(castleB->iDefence(), defence) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Missions, PlotFee,
                         ::testing::Values(MFeeCase{"BetrayalByAPlayer", COMMAND_BETRAY, true, 300},
                                           MFeeCase{"RebellionByAPlayer", COMMAND_REBEL, true, 300},
                                           MFeeCase{"SabotageByAPlayer", COMMAND_SCHEME, true, 300},
                                           MFeeCase{"BetrayalByAComputer", COMMAND_BETRAY, false, 500},
                                           MFeeCase{"RebellionByAComputer", COMMAND_REBEL, false, 500},
                                           MFeeCase{"SabotageByAComputer", COMMAND_SCHEME, false, 500}),
                         [](const ::testing::TestParamInfo<MFeeCase>& info) { return std::string(info.param.name); });

// A computer's sabotage against another computer house tells nobody; the castle's
// owner hears of it when a player leads that house.
TEST_F(AgentPlots, ASabotageBetweenComputersIsToldToNoPlayer) {
  vCountBoxes();
  spy->iSetMission(COMMAND_SCHEME, TARGET_CASTLE, castleB->iId(), 0);
  const int32_t defence = castleB->iDefence();
  spy->iOnArrival();
  ASSERT_LT(castleB->iDefence(), defence) << "the sabotage worked";
  EXPECT_EQ(boxes, 0);

  houseB->bMarkPlayer();
  castleB->iSetDefence(800);
  spy->pLeader()->bClearActed();
  spy->iSetMission(COMMAND_SCHEME, TARGET_CASTLE, castleB->iId(), 0);
  spy->iOnArrival();
  sh().setIdleHook(nullptr);
  ASSERT_LT(castleB->iDefence(), 800);
  EXPECT_EQ(boxes, 2) << "the owner hears of the attempt and of its result";
}

}  // namespace
}  // namespace zmtest
