// The battle record and its entry points: the result word of the battles that need
// no fight, who heads each side, the siege called off and held, the siege's reports
// and the loot of an overrun transport; after each the battle is settled and the
// world sound.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "battle/field/battle_manager.h"
#include "battle/siege/siege_window.h"
#include "map/map_window.h"
#include "ui/grpmgr.h"
#include "ui/image_pack.h"
#include "tests/battle/field/battle_fixture.h"
#include "world/world.h"

namespace zmtest {
namespace {

using BattleManagerTest = BattleTest;

// Runs each entry point that settles a battle without fighting and compares the result word and
// the kind left in the record. The two repelled attempts name the defender as winner but leave
// BATTLE_NONE, so a result may be present without a kind.
TEST_F(BattleManagerTest, ResultWordOfTheBattlesThatNeedNoFight) {
  // One row of the table: the call to make, given the army and the transport in that order, and
  // what the record must hold afterwards.
  struct Case {
    const char* name;
    std::function<void(BattleManagerTest&, MUnit&, MUnit&)> run;
    uint16_t result;
    EBattleKind kind;
  };
  const Case cases[] = {
      // Nobody to fight: neither side wins.
      {"field battle with the none unit",
       [](BattleManagerTest&, MUnit& a, MUnit&) { gBattleManager.iRunFieldBattle(a, gNoneUnit); }, 0, BATTLE_FIELD},
      {"overrun", [](BattleManagerTest&, MUnit& a, MUnit& t) { gBattleManager.iOverrunUnit(a, t); }, kAttackerWon,
       BATTLE_FIELD},
      {"repelled attempt on a unit",
       [](BattleManagerTest&, MUnit& a, MUnit& t) { gBattleManager.iRepelUnitAttack(a, MUnitHandle(t)); }, kDefenderWon,
       BATTLE_NONE},
      {"repelled attempt on a castle",
       [](BattleManagerTest&, MUnit& a, MUnit&) { gBattleManager.iRepelCastleAttack(a, gWorld.castles.pAt(1)); },
       kDefenderWon, BATTLE_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The test framework has already set up once, so each round first takes that world down and
    // builds a new one. The last SetUp is then matched by the framework's own TearDown, and no
    // result, chain or unit carries over between cases.
    TearDown();
    SetUp();
    MCommander& general = rRetainer(10, *castleA);
    MCommander& carrier = rRetainer(20, *castleB);
    MUnit& army = rUnit(1, general, castleA, UNIT_ARMY, MPoint(30, 20), {500});
    MUnit& transport = rUnit(2, carrier, castleB, UNIT_TRANSPORT, MPoint(31, 20));
    c.run(*this, army, transport);
    EXPECT_EQ(gBattleManager.iResult(), c.result);
    EXPECT_EQ(gBattleManager.iKind(), c.kind);
    vExpectSettled();
  }
}

// The same army is used for both set-ups, so the difference in the attacker's head comes from the
// kind of battle: the rebel himself in the field, the lord of his house in the siege. The
// defender's head is his lord in both.
TEST_F(BattleManagerTest, AnIndependentLeaderHeadsHisOwnSideInTheFieldAndHisHousesHeadInASiege) {
  MCommander& rebel = rRetainer(10, *castleA, STATUS_INDEPENDENT);
  MCommander& guard = rRetainer(20, *castleB);
  MUnit& army = rUnit(1, rebel, castleA, UNIT_ARMY, MPoint(39, 20), {500});
  MUnit& other = rUnit(2, guard, castleB, UNIT_ARMY, MPoint(38, 20), {500});

  gBattleManager.vSetUpFieldBattle(army, other);
  EXPECT_EQ(gBattleManager.pAttackerHead(), MCommanderHandle(rebel));
  EXPECT_EQ(gBattleManager.pDefenderHead(), MCommanderHandle(*lordB));
  EXPECT_TRUE(gBattleManager.pAttackerChain()->bContains(MCommanderHandle(rebel)));
  EXPECT_TRUE(gBattleManager.bIsActive());
  // Only the set-up ran, so nothing has emptied the chains. The same rebel is about to be entered
  // for the siege, and a commander has a single link to the next one, so he must be out of the
  // first chain before that.
  gBattleManager.vClearAttackerChain();
  gBattleManager.vClearDefenderChain();

  ASSERT_TRUE(gBattleManager.bSetUpSiege(army, *castleB));
  EXPECT_EQ(gBattleManager.pAttackerHead(), MCommanderHandle(*lordA));
  EXPECT_EQ(gBattleManager.pDefenderHead(), MCommanderHandle(*lordB));
  EXPECT_EQ(gBattleManager.pCastleOwner(), MHouseHandle(*houseB));
  EXPECT_EQ(gBattleManager.iKind(), BATTLE_SIEGE);
  // No siege is fought after this set-up, so the record, which is global and outlives the test, is
  // marked as no longer active by hand.
  gBattleManager.vClearActive();
}

TEST_F(BattleManagerTest, ASiegeMapThatCannotBeReadCallsTheSiegeOff) {
  // The siege maps' file is removed before the siege is run, so that the load fails inside
  // bRunSiege after the army has been sent against the castle.
  std::filesystem::remove(sh().root() / "ATKDATA.KDX");
  MCommander& general = rRetainer(10, *castleA);
  MUnit& army = rUnit(1, general, castleA, UNIT_ARMY, MPoint(39, 20), {500});
  const int32_t soldiers = castleB->iSoldiers();

  // False means the siege did not take place. Everything must then be as before: map mode, the
  // owner, the garrison and a result word of 0 for neither side, with the commanders out of the
  // battle's chains.
  EXPECT_FALSE(gBattleManager.bRunSiege(army, *castleB));

  EXPECT_TRUE(bWasShown(SJ("攻城戦データのロードに失敗しました")));
  EXPECT_TRUE(gWorld.bInMapMode());
  EXPECT_EQ(castleB->pOwner(), MHouseHandle(*houseB));
  EXPECT_EQ(castleB->iSoldiers(), soldiers);
  EXPECT_EQ(gBattleManager.iResult(), 0);
  vExpectSettled();
}

// The player's army, run by the computer for his delegated castle, cannot take a
// castle of many soldiers with a few hundred men.
TEST_F(BattleManagerTest, AHeldSiegeIsAnnouncedToThePlayerAndLeavesTheCastleToItsOwner) {
  houseA->bMarkPlayer();
  gWorld.vSetPlayerSlot(0, *houseA);
  castleA->bMarkDelegated();
  // The maximum goes up first, so that 8000 lies within it when the soldiers are set.
  castleB->iSetSoldiersMax(30000);
  castleB->iSetSoldiers(8000);
  // The siege window works with pictures, so the graphics and their packs are opened before it is
  // initialised.
  ASSERT_TRUE(gGrpMgr.bInit());
  ASSERT_TRUE(gGrpMgr.bOpenPacks());
  gSiegeWindow.vInit();
  MCommander& general = rRetainer(10, *castleA);
  MUnit& army = rUnit(1, general, castleA, UNIT_ARMY, MPoint(39, 20), {500});
  uint32_t menuWord = 0;
  uint32_t lockWord = 0;
  // The menu and lock words are kept as they stand before the siege, to be compared with those
  // after it: a siege may change them while it runs but has to give them back.
  gWorld.vSaveMenuState(menuWord, lockWord);

  // True says that the siege was carried through, not that it was won. The winner is read from the
  // result word, here the defender.
  EXPECT_TRUE(gBattleManager.bRunSiege(army, *castleB));
  gSiegeWindow.vDestroy();

  EXPECT_EQ(gBattleManager.iResult(), kDefenderWon);
  EXPECT_TRUE(bWasShown(sMessageOfCommanderCastle(28066, MMessageCommander(), castleB)));
  EXPECT_EQ(castleB->pOwner(), MHouseHandle(*houseB));
  EXPECT_TRUE(gWorld.bInMapMode());
  uint32_t menuAfter = 0;
  uint32_t lockAfter = 0;
  gWorld.vSaveMenuState(menuAfter, lockAfter);
  EXPECT_EQ(menuAfter, menuWord);
  EXPECT_EQ(lockAfter, lockWord);
  vExpectSettled();
}

// A castle the player's house takes is shown on the map: the siege's animation
// plays its flags over the castle.
TEST_F(BattleManagerTest, ASiegeThePlayerWinsPlaysTheSiegeAnimationOnTheMap) {
  houseA->bMarkPlayer();
  gWorld.vSetPlayerSlot(0, *houseA);
  castleA->bMarkDelegated();
  // Without a garrison the 500 men are certain to meet no soldiers, which makes the outcome the
  // attacker's.
  castleB->iSetSoldiers(0);
  vOpenMap();
  MCommander& general = rRetainer(10, *castleA);
  MUnit& army = rUnit(1, general, castleA, UNIT_ARMY, MPoint(39, 20), {500});
  // The animation's second flag over the castle, as the map draws its tiles.
  bool flagSeen = false;
  // This hook replaces the fixture's, so it has to note the message box texts itself. It looks for
  // the flag at every idle moment, since the picture is on the screen for only part of the
  // animation. It refers to a local of the test, and the fixture's TearDown removes the hook
  // before doing anything else.
  sh().setIdleHook([this, &flagSeen] {
    if (gMessageBox.bShown() && gMessageBox.sText() != nullptr) vNote(gMessageBox.sText());
    const MPoint p = gMapWindow.ptCellToScreen(castleB->pPosition());
    const MPoint at(gMapWindow.MWindow::origin.x + p.x - 16, gMapWindow.MWindow::origin.y + p.y - 56);
    const uint8_t* data = gMapTilePack.pEntryData(136);
    const MPoint size = gMapTilePack.pEntrySize(136);
    if (data == nullptr || size.x <= 0 || size.y <= 0) return;
    int32_t opaque = 0;
    for (int32_t r = 0; r < size.y; ++r) {
      for (int32_t c = 0; c < size.x; ++c) {
        const uint8_t want = data[r * size.x + c];
        // Value 0 is the transparent one: the map shows through there, so these pixels are not
        // compared. A single other pixel that differs ends this attempt, and the next idle moment
        // tries again.
        if (want == 0) continue;
        if (iPixel(at.x + c, at.y + r) != want) return;
        ++opaque;
      }
    }
    // A picture of nothing but transparent pixels would match anything, so at least one pixel must
    // really have been compared. Once set, the flag stays set for later idle moments.
    if (opaque > 0) flagSeen = true;
  });

  EXPECT_TRUE(gBattleManager.bRunSiege(army, *castleB));

  EXPECT_EQ(gBattleManager.iResult(), kAttackerWon);
  EXPECT_TRUE(flagSeen);
  EXPECT_EQ(castleB->pOwner(), MHouseHandle(*houseA));
  vExpectSettled();
}

// The third call names a house already in the list and must not add it again: C, A, C gives two.
// Returned troops are a running sum, 300 + 200 = 500, not the latest figure.
TEST_F(BattleManagerTest, AnAllyIsListedOnceAndTheReturnedTroopsAddUp) {
  MCommander& lordC = world.person(3, "上杉", "謙信", STATUS_DAIMYO);
  MHouse& houseC = world.house(3, lordC);
  gBattleManager.vAddAlliedHouse(houseC);
  gBattleManager.vAddAlliedHouse(*houseA);
  gBattleManager.vAddAlliedHouse(houseC);
  EXPECT_EQ(gBattleManager.iAlliedCount(), 2);
  EXPECT_EQ(gBattleManager.rAlliedHouses().iCount(), 2);
  gBattleManager.vAddReturnedTroops(300);
  gBattleManager.vAddReturnedTroops(200);
  EXPECT_EQ(gBattleManager.iReliefTroopsReturned(), 500);
}

// Covers the three places a commander may come from: the attackers' chain, the defenders' chain
// and no chain. The none commander is offered as well and must leave no entry, or the attackers'
// chain would not be empty at the end.
TEST_F(BattleManagerTest, TheFallenChainTakesACommanderFromEitherSideOrFromNowhere) {
  MCommander& a = world.person(10, "前田", "利家");
  MCommander& b = world.person(20, "山県", "昌景");
  MCommander& c = world.person(30, "浪人", "某", STATUS_RONIN);
  gBattleManager.vAddAttackerCommander(a);
  gBattleManager.vAddDefenderCommander(b);
  gBattleManager.vAddAttackerCommander(gNoneCommander);
  for (MCommander* p : {&a, &b, &c}) gBattleManager.vMoveToFallen(*p);
  EXPECT_TRUE(gBattleManager.pAttackerChain()->bIsEmpty());
  EXPECT_TRUE(gBattleManager.pDefenderChain()->bIsEmpty());
  for (MCommander* p : {&a, &b, &c}) EXPECT_TRUE(gBattleManager.pFallenChain()->bContains(*p));
  // Clearing has to cut each commander's own link and not just empty the head of the chain, since
  // a link left over would tie him to others in the next chain he enters.
  gBattleManager.vClearFallen();
  for (MCommander* p : {&a, &b, &c}) EXPECT_TRUE(p->pNextInChain().bIsNone());
}

// The army takes provisions up to its cap and the rest goes to its castle: 800 + 200 = 1000 for
// the army, and 500 - 200 = 300 for the castle, together with 300 money and 40 guns. A surrounded
// castle receives nothing, yet the transport is emptied all the same.
TEST_F(BattleManagerTest, AnOverrunTransportGivesItsGoodsToTheAttackerAndItsCastle) {
  struct Case {
    const char* name;
    bool surrounded;
  };
  for (const Case& c : {Case{"castle open", false}, Case{"castle surrounded", true}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.surrounded) {
      const MPoint at = castleA->pPosition();
      // Each of the four directions starts again from the castle's cell, because bStepCell changes
      // the cell it is given. Its answer is tested so that a step that fails changes no terrain.
      for (int32_t d = 0; d < 4; ++d) {
        MPoint cell = at;
        if (bStepCell(cell, d)) gHexMap.iSetTerrain(cell, TERRAIN_SEA);
      }
    }
    // Checks the premise before the loot is looked at: without it a change in what counts as
    // surrounded would show up as wrong goods.
    ASSERT_EQ(castleA->bIsSurrounded(), c.surrounded);
    MCommander& general = rRetainer(10, *castleA);
    MCommander& carrier = rRetainer(20, *castleB);
    MUnit& army = rUnit(1, general, castleA, UNIT_ARMY, MPoint(30, 20), {500});
    MUnit& transport = rUnit(2, carrier, castleB, UNIT_TRANSPORT, MPoint(31, 20));
    army.iSetGoodsCap(GOODS_PROVISIONS, 1000);
    army.iSetGoods(GOODS_PROVISIONS, 800);
    transport.iSetGoods(GOODS_MONEY, 300);
    transport.iSetGoods(GOODS_PROVISIONS, 500);
    transport.iSetGoods(GOODS_GUNS, 40);
    // Empty stores make the figures after the overrun exactly the castle's share of the loot.
    castleA->iSetGold(0);
    castleA->iSetFood(0);
    castleA->iSetGuns(0);

    gBattleManager.vOverrunUnit(army, transport, true);

    for (int32_t g = 0; g < kGoodsCount; ++g) EXPECT_EQ(transport.iGoods(g), 0) << g;
    EXPECT_EQ(army.iProvisions(), 1000);
    EXPECT_EQ(castleA->iGold(), c.surrounded ? 0 : 300);
    EXPECT_EQ(castleA->iFood(), c.surrounded ? 0 : 300);
    EXPECT_EQ(castleA->iGuns(), c.surrounded ? 0 : 40);
  }
}

// The leader is of the Ikko status and his army has no home castle. The 500 provisions leave the
// transport but reach nobody: the army's own stock must stay as it was.
TEST_F(BattleManagerTest, ARisingThatOverrunsATransportLosesTheLoot) {
  MCommander& monk = world.person(10, "一向", "宗", STATUS_IKKO);
  MCommander& carrier = rRetainer(20, *castleB);
  MUnit& army = rUnit(1, monk, nullptr, UNIT_ARMY, MPoint(30, 20), {500});
  MUnit& transport = rUnit(2, carrier, castleB, UNIT_TRANSPORT, MPoint(31, 20));
  transport.iSetGoods(GOODS_PROVISIONS, 500);
  const int32_t before = army.iProvisions();

  gBattleManager.vOverrunUnit(army, transport, true);

  EXPECT_EQ(transport.iProvisions(), 0);
  EXPECT_EQ(army.iProvisions(), before);
}

}  // namespace
}  // namespace zmtest
