// Whole sieges through the battle manager, from the sortie to the aftermath, with
// the computer playing both sides: on the generated map of every castle each ends
// within its fifteen turns and leaves a sound world, and the same seed gives the same
// world, whether nobody watches or the siege is shown through the scripted host.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "battle/field/battle_manager.h"
#include "battle/siege/garrison_window.h"
#include "battle/siege/siege.h"
#include "battle/siege/siege_window.h"
#include "battle/siege/sortie_window.h"
#include "tests/battle/siege/siege_window_fixture.h"
#include "map/map_geometry.h"
#include "tests/battle/field/battle_fixture.h"
#include "ui/grpmgr.h"
#include "world/game_state.h"
#include "world/save_game.h"

namespace zmtest {
namespace {

constexpr int32_t kMaps = kSharedSiegeMap;

class WholeSiegeTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    ASSERT_TRUE(gGrpMgr.bInit());
    ASSERT_TRUE(gGrpMgr.bOpenPacks());
    gSiegeWindow.vInit();
    gGarrisonWindow.vInit();
  }
  void TearDown() override {
    gSiegeWindow.vDestroy();
    gGarrisonWindow.vDestroy();
    BattleTest::TearDown();
  }

  // The siege of the castle whose generated map is n, by an army of the other
  // house standing next to it; every castle of the fixture keeps its number, and a
  // new one takes the others'. Answers the besieged castle; the army in `army`.
  MCastle& rSiegeOfMap(int32_t n, MUnit*& army) {
    MCastle* target = castleB;
    MCastle* home = castleA;
    if (n == 1) {
      target = castleA;
      home = castleB;
    } else if (n == 3) {
      target = castleB2;
    } else if (n == kSharedSiegeMap) {
      castleB->iSetSiegeMapKind(kSharedSiegeMapKind);
    } else if (n != 2) {
      target = &rCastleOnMap(n, houseB, MPoint(30, 30));
    }
    target->iSetSoldiersMax(30000);
    target->iSetSoldiers(3000);
    target->iSetGunsMax(30000);
    target->iSetGuns(1000);
    target->iSetDefenceMax(1000);
    target->iSetDefence(200);
    rRetainer(60, *target).iSetRank(RANK_ELDER);
    rRetainer(61, *target);

    MCommander& general = rRetainer(70, *home);
    general.iSetRank(RANK_SENIOR_ELDER);
    MPoint cell = target->pPosition();
    EXPECT_TRUE(bStepCell(cell, 0));
    army = &rUnit(1, general, home, UNIT_ARMY, cell, {800, 800, 800, 800, 800});
    army->bSetCannon();
    return *target;
  }

  // One siege of map n from the seed; the world's bytes afterwards.
  std::vector<uint8_t> vRunSiege(int32_t n, uint32_t seed, bool shown) {
    if (shown) gGameState.iSetShowSieges();
    MUnit* army = nullptr;
    MCastle& target = rSiegeOfMap(n, army);
    gRandomSeed = seed;
    EXPECT_TRUE(gBattleManager.bRunSiege(*army, target));
    EXPECT_LE(gSiege.iTurn(), kSiegeTurnCount - 1);
    EXPECT_TRUE(gBattleManager.bAttackerWon() || gBattleManager.bDefenderWon());
    vExpectSettled();
    std::vector<uint8_t> bytes(kWorldSectionsBytes);
    vBuildWorldSections(std::span<uint8_t, kWorldSectionsBytes>(bytes.data(), bytes.size()));
    return bytes;
  }
};

// The generated maps, every other one to keep the run short (the last, shared map
// included): the siege ends and the aftermath leaves a world that breaks none of its
// rules. Some castles fall and some hold.
TEST_F(WholeSiegeTest, ASiegeOnTheGeneratedMapsEndsAndLeavesASoundWorld) {
  int32_t won = 0;
  int32_t held = 0;
  for (int32_t n = 1; n <= kMaps; n += 2) {
    SCOPED_TRACE(n);
    TearDown();
    SetUp();
    vRunSiege(n, static_cast<uint32_t>(1000 + n), false);
    (gBattleManager.bAttackerWon() ? won : held) += 1;
  }
  EXPECT_GT(won, 0);
  EXPECT_GT(held, 0);
}

// The same seed twice gives the same world, unshown and shown.
TEST_F(WholeSiegeTest, TheSameSeedGivesTheSameWorld) {
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "shown" : "unshown");
    std::array<std::vector<uint8_t>, 2> runs;
    for (std::vector<uint8_t>& bytes : runs) {
      TearDown();
      SetUp();
      bytes = vRunSiege(5, 77, shown);
    }
    EXPECT_TRUE(runs[0] == runs[1]);
  }
}

// A person's siege on the sample map: he sends his army on the sortie window, the
// computer deploys the garrison, he drags a piece to another place on the open
// ground and then retreats: the castle holds and the battle is settled.
class HumanSiegeTest : public SiegeWindowTest {
 protected:
  void SetUp() override {
    SiegeWindowTest::SetUp();
    gSortieWindow.vInit();
  }
  void TearDown() override {
    gSortieWindow.vDestroy();
    SiegeWindowTest::TearDown();
  }
};

TEST_F(HumanSiegeTest, APersonSendsHisArmyDragsAPieceAndRetreats) {
  houseA->bMarkPlayer();
  castleB->iSetSoldiersMax(30000);
  castleB->iSetSoldiers(3000);
  castleB->iSetDefenceMax(1000);
  castleB->iSetDefence(300);
  MPoint cell = castleB->pPosition();
  ASSERT_TRUE(bStepCell(cell, 0));
  MUnit& army = rUnit(UNIT_ARMY, *castleA, cell);
  army.pLeader()->iSetRank(RANK_DAIMYO);
  for (int32_t i = 0; i < 2; ++i) {
    army.iSetSectionTroopType(i, TROOP_FOOT);
    army.iSetSectionSoldiers(i, 500);
  }
  vWatchBoxes();
  MPoint moved(-1, -1);
  vPlay([this] {
    EXPECT_TRUE(gSortieWindow.bShown());
    vDump("sortie.png");
  });
  vPlayClick(gSortieWindow, WINDOW_COMMAND_OK);
  vPlay([this, &moved] {
    vDump("siege_deployed.png");
    // The first piece stands on the first spot; it goes to the last free one.
    const MPoint from = pCentre(spot(1)->pPosition());
    const MSiegeSpotHandle free = gSiege.pFreeSpot();
    moved = free->pPosition();
    vHookDrag(pCentre(moved));
    vStartDrag(from);
  });
  vPlay([this] {
    if (!bDragDone()) return;
    vQueueClickAt(pControlCentre(gSiegeWindow, SIEGE_RETREAT));
  });
  vPlayAnswer(true);

  EXPECT_TRUE(gBattleManager.bRunSiege(army, *castleB));

  EXPECT_TRUE(bScriptDone());
  EXPECT_TRUE(bDragDone());
  EXPECT_TRUE(gBattleManager.bDefenderWon());
  EXPECT_EQ(castleB->pOwner(), MHouseHandle(*houseB));
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), "攻撃してください"), boxes.end());
  EXPECT_TRUE(gBattleManager.pAttackerChain()->bIsEmpty());
  EXPECT_TRUE(gBattleManager.pDefenderChain()->bIsEmpty());
  EXPECT_FALSE(gSiegeWindow.bShown());
}

}  // namespace
}  // namespace zmtest
