// The garrison and the talks across the walls, on the fortress map and a world of
// three houses: the Oda (house 1) besiege castle 20 of the Uesugi (house 2) from
// their capital, castle 10; the Takeda (house 3) hold castle 30. The computer mans
// the posts from the castle's soldiers, guns and commanders; post commanders go
// over to the attacker or refuse; the castle accepts or refuses to open its gates.
// After every move each person stands in exactly one place (a castle's chain or a
// chain of the battle), and once the chains are settled as after a siege the world
// checker finds nothing wrong.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "battle/field/battle_manager.h"
#include "battle/siege/siege.h"
#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "tests/battle/siege/siege_fixture.h"
#include "tests/support/world_builder.h"
#include "world/game_state.h"
#include "world/world_check.h"

namespace zmtest {
namespace {

// Checks how the computer mans a siege's posts, how post commanders defect or are won over, and
// how a castle weighs surrender. SetUp builds the three houses, loads the fortress and ties gSiege
// to the besieged castle, with the player not involved so that the computer decides. Commanders
// move between the castles' chains and the two chains of gBattleManager, and the helpers keep
// those moves in step with the posts and pieces. Most tests act on gSiege, check that everyone
// stands in one place, and then settle the chains for the world checker. That order matters,
// because settling empties both battle chains. The siege state is global, so tests that loop over
// cases reset or refill it each time.
class SiegeTalks : public SiegeTest {
 protected:
  void SetUp() override {
    SiegeTest::SetUp();
    world.calendar(1570, 5, 1).unitRecords();
    oda = &world.person(1, "織田", "信長", STATUS_DAIMYO);
    uesugi = &world.person(5, "上杉", "謙信", STATUS_DAIMYO);
    takeda = &world.person(9, "武田", "信玄", STATUS_DAIMYO);
    attacker = &world.house(1, *oda);
    defender = &world.house(2, *uesugi);
    third = &world.house(3, *takeda);
    capital = &castleAt(10, "岐阜", attacker, MPoint(40, 40));
    besieged = &castleAt(20, "春日山", defender, MPoint(60, 40));
    kofu = &castleAt(30, "躑躅", third, MPoint(80, 40));
    world.stay(*oda, *capital).stay(*uesugi, *besieged).stay(*takeda, *kofu);
    odaCaptain = &retainer(2, "柴田", "勝家", *capital);
    takedaCaptain = &retainer(11, "山県", "昌景", *kofu);
    besieged->iSetSoldiers(3000);
    besieged->iSetGuns(1000);
    world.finish();

    vLoadFortress(3);
    // Gates start whole, so a broken gate found later is the work of the test.
    for (int32_t g = 1; g <= 3; ++g) gate(g)->vClearBroken();
    gSiege.vSetCastle(*besieged);
    gSiege.vSetAttackerHouse(*attacker);
    gSiege.vSetKeep(keep());
    gSiege.iSetTurn(kTurn);
    gSiege.vSetPlayerNotInvolved(true);
  }

  // A castle on its own map cell, as a scenario has it.
  MCastle& castleAt(int32_t id, const char* name, MHouse* owner, MPoint cell) {
    MCastle& c = world.castle(id, name, owner, cell);
    gHexMap.iSetCastleNo(cell, id);
    gHexMap.iSetTerrain(cell, TERRAIN_MAIN_CASTLE);
    world.region(cell, 3);
    return c;
  }
  MCommander& retainer(int32_t number, const char* family, const char* given, MCastle& at) {
    MCommander& c = world.person(number, family, given);
    c.iSetRank(RANK_COMMANDER);
    c.iSetLoyalty(70);
    // His lord is the head of the house that owns the castle; the defection tests replace this
    // lord to make him waver.
    c.pSetLord(at.pOwnerHead());
    world.stay(c, at);
    return c;
  }

  // A retainer of the besieged castle stationed on a post as the garrison's
  // deployment puts him there: out of the castle, into the defender chain.
  MCommander& stationed(int32_t number, int32_t postNumber, int32_t soldiers) {
    MCommander& c = retainer(number, "直江", "兼続", *besieged);
    const MSiegePostHandle p = post(postNumber);
    p->iSetSoldiers(soldiers);
    p->vSetCommander(c);
    // Leaving the castle comes before joining the defender chain; skipping it would leave him in
    // two places and fail the check below.
    besieged->bRemoveCommander(c);
    gBattleManager.vAddDefenderCommander(c);
    return c;
  }
  // An attacking piece with soldiers, led by the commander.
  static MSiegePieceHandle attacking(int32_t n, MCommander& commander, const MPoint& at) {
    const MSiegePieceHandle p = pieceAt(n, at, 300);
    p->pSetCommander(commander);
    return p;
  }

  // Counts the chains that hold the person: those of valid castles and the two of the battle. A
  // result of 0 means he was lost in a move, and 2 that he was added without being removed. Posts
  // and pieces are not counted, since their commanders also stand in a battle chain.
  static int32_t iPlacesOf(MCommander& person) {
    const MCommanderHandle h(person);
    int32_t n = 0;
    for (MCastle& c : gCastles) {
      if (c.bIsValid() && c.pCommanderChain()->bContains(h)) ++n;
    }
    if (gBattleManager.pAttackerChain()->bContains(h)) ++n;
    if (gBattleManager.pDefenderChain()->bContains(h)) ++n;
    return n;
  }
  static void vExpectEveryoneInOnePlace(const char* after) {
    for (MCommander& p : gCommanders) {
      // Persons who lead a unit are left out, as the chains counted here are not where they stand.
      if (p.bIsValid() && p.bIsDaimyoOrRetainer() && !p.bHasUnit()) {
        EXPECT_EQ(iPlacesOf(p), 1) << "person " << p.iNumber() << " after " << after;
      }
    }
  }
  // The chains settled as after a siege: the garrison's commanders back into the
  // castle, the attacker's into their own castles; then the world is sound.
  static void vSettleAndCheck(const char* after) {
    // The step limit keeps a damaged chain from looping forever. The head is read anew each time
    // because removing him changes the chain.
    for (int32_t steps = 0; steps < kCommanderCount && !gBattleManager.pDefenderChain()->bIsEmpty(); ++steps) {
      const MCommanderHandle c = gBattleManager.pDefenderChain()->pHead();
      gBattleManager.vRemoveDefenderCommander(c);
      gSiege.pCastle()->vAddCommander(c);
    }
    for (int32_t steps = 0; steps < kCommanderCount && !gBattleManager.pAttackerChain()->bIsEmpty(); ++steps) {
      const MCommanderHandle c = gBattleManager.pAttackerChain()->pHead();
      gBattleManager.vRemoveAttackerCommander(c);
      // He goes to the castle he belongs to, not to the besieged one. A commander who was won over
      // must therefore already have a castle of the attacker, here the capital.
      c->pCastle()->vAddCommander(c);
    }
    // The pieces' troops go home, as at the end of every siege.
    for (MSiegePiece& piece : gSiegePieces) {
      // Troops still on pieces must be returned before the world is checked.
      if (piece.iSoldiers() != 0 || piece.iWounded() != 0) piece.vReturnTroops();
    }
    std::vector<MWorldViolation> found;
    EXPECT_EQ(iCheckWorld(&found), 0) << after;
    // Each violation is reported by rule and text, so a failure names what broke and not just how
    // many.
    for (const MWorldViolation& v : found) ADD_FAILURE() << after << ": " << sWorldRuleName(v.rule) << ": " << v.text;
  }

  // The turn enters the chance tests, which pass it on as kTurn + 1.
  static constexpr int32_t kTurn = 3;

  WorldBuilder world;
  MCommander* oda = nullptr;
  MCommander* uesugi = nullptr;
  MCommander* takeda = nullptr;
  MCommander* odaCaptain = nullptr;
  MCommander* takedaCaptain = nullptr;
  MHouse* attacker = nullptr;
  MHouse* defender = nullptr;
  MHouse* third = nullptr;
  MCastle* capital = nullptr;
  MCastle* besieged = nullptr;
  MCastle* kofu = nullptr;
};

// --- The computer's deployment -------------------------------------------------------------------

TEST_F(SiegeTalks, ACastleWithoutSoldiersDeploysNothing) {
  besieged->iSetSoldiers(0);
  // Each rank is tried, so that no post gets a commander without troops; the daimyo stays in the
  // castle's chain.
  for (int32_t rank = 0; rank < kSiegePostCount; ++rank) EXPECT_TRUE(gSiege.pAutoDeployPost(rank).bIsNone());
  EXPECT_EQ(gSiege.iGarrisonCount(), 0);
  EXPECT_TRUE(gBattleManager.pDefenderChain()->bIsEmpty());
  EXPECT_EQ(iPlacesOf(*uesugi), 1);
}

TEST_F(SiegeTalks, TheKeepGoesToTheMostLoyalTheDaimyoFirst) {
  MCommander& loyal = retainer(6, "直江", "景綱", *besieged);
  loyal.iSetLoyalty(95);
  MCommander& away = retainer(7, "柿崎", "景家", *besieged);
  away.iSetLoyalty(99);
  // His loyalty of 99 would beat the 95 of the other retainer, but training rules him out.
  away.bSetTraining();
  // Foot 3 against gun 2 makes him decline the guns, so all 1000 stay in the castle.
  uesugi->iSetFootAptitude(3);
  uesugi->iSetGunAptitude(2);

  // Ranks count from 0 and posts from 1: rank 0 is post 1, the keep's.
  const MSiegePostHandle keepPost = gSiege.pAutoDeployPost(0);
  ASSERT_EQ(keepPost, post(1));
  EXPECT_EQ(keepPost->pCommander(), MCommanderHandle(*uesugi));
  EXPECT_FALSE(keepPost->bHasGuns()) << "the offer of guns withdrawn: he is better on foot";
  EXPECT_EQ(keepPost->iSoldiers(), 1000);
  EXPECT_EQ(besieged->iSoldiers(), 2000);
  EXPECT_EQ(besieged->iGuns(), 1000);
  EXPECT_TRUE(gBattleManager.pDefenderChain()->bContains(MCommanderHandle(*uesugi)));
  EXPECT_FALSE(besieged->pCommanderChain()->bContains(MCommanderHandle(*uesugi)));
  vExpectEveryoneInOnePlace("the daimyo took the keep");
  // A second call must not draw another 1000 soldiers from the castle.
  EXPECT_EQ(gSiege.pAutoDeployPost(0), post(1)) << "a manned post is answered as it is";
  EXPECT_EQ(post(1)->iSoldiers(), 1000);

  // Without the daimyo the most loyal retainer who is not away in training.
  gBattleManager.vRemoveDefenderCommander(*uesugi);
  besieged->vAddCommander(*uesugi);
  // With false the post can be manned again; with true, as in a later test, it stays closed. The
  // 1000 soldiers on it do not go back to the castle.
  post(1)->vEmpty(false);
  // While he is daimyo he would take the keep again whatever his loyalty, so he is made a retainer
  // with 50, below the 95 of the other.
  uesugi->iSetStatus(STATUS_RETAINER);
  uesugi->iSetLoyalty(50);
  gSiege.pAutoDeployPost(0);
  EXPECT_EQ(post(1)->pCommander(), MCommanderHandle(loyal));
  // He heads his house, so his status is put back before the world is checked.
  uesugi->iSetStatus(STATUS_DAIMYO);
  vSettleAndCheck("the keep was manned");
}

TEST_F(SiegeTalks, AZonesPostGoesToTheBestFighterWithoutGuns) {
  MCommander& veteran = retainer(6, "柿崎", "景家", *besieged);
  // Combat decides for a zone: 90 beats the daimyo's 80, so being daimyo gives no precedence here.
  veteran.iSetCombat(90);
  uesugi->iSetCombat(80);
  const MSiegePostHandle zonePost = gSiege.pAutoDeployPost(1);
  ASSERT_EQ(zonePost, post(2));
  EXPECT_EQ(zonePost->pCommander(), MCommanderHandle(veteran));
  EXPECT_FALSE(zonePost->bHasGuns());
  EXPECT_EQ(besieged->iGuns(), 1000);
  vExpectEveryoneInOnePlace("the zone was manned");
  vSettleAndCheck("the zone was manned");
}

TEST_F(SiegeTalks, AWallPostTakesTheGunnerWithGunsUnlessTheFootSoldierIsBetter) {
  MCommander& gunner = retainer(6, "鈴木", "重秀", *besieged);
  MCommander& footman = retainer(7, "本庄", "繁長", *besieged);
  // The aptitudes of 1 leave one real candidate for each arm: the gunner with guns, the footman
  // without. The daimyo has 1 in both and is never the best.
  gunner.iSetFootAptitude(1);
  footman.iSetGunAptitude(1);
  uesugi->iSetFootAptitude(1);
  uesugi->iSetGunAptitude(1);
  // The post wants 1000 soldiers and two thirds of that is 666. With 665 guns none are offered and
  // the footman brings 1000 men; with 666 the gunner gets 666 men and the castle has 0 guns left.
  // With 2000 guns the number no longer limits him, and the aptitudes decide: foot 5 beats gun 4,
  // but at 5 to 5 the gunner is taken.
  struct Case {
    const char* what;
    int32_t guns;
    int32_t gunAptitude;
    int32_t footAptitude;
    MCommander* chosen;
    bool armed;
    int32_t soldiers;
    int32_t gunsLeft;
  } cases[] = {
      {"guns short of two thirds of 1000: not offered", 665, 5, 4, &footman, false, 1000, 665},
      {"two thirds: offered, and as many soldiers as guns", 666, 5, 4, &gunner, true, 666, 0},
      {"the foot soldier's aptitude is higher", 2000, 4, 5, &footman, false, 1000, 2000},
      {"equal aptitudes: the gunner", 2000, 5, 5, &gunner, true, 1000, 1000},
  };
  for (const Case& k : cases) {
    // Soldiers and guns are refilled for each case, since the deployment before it drew on them.
    besieged->iSetSoldiers(3000);
    besieged->iSetGuns(k.guns);
    gunner.iSetGunAptitude(k.gunAptitude);
    footman.iSetFootAptitude(k.footAptitude);
    // Section 1's post 5 has rank 4.
    const MSiegePostHandle wallPost = gSiege.pAutoDeployPost(4);
    ASSERT_EQ(wallPost, post(5)) << k.what;
    EXPECT_EQ(wallPost->pCommander(), MCommanderHandle(*k.chosen)) << k.what;
    EXPECT_EQ(wallPost->bHasGuns(), k.armed) << k.what;
    EXPECT_EQ(wallPost->iSoldiers(), k.soldiers) << k.what;
    EXPECT_EQ(besieged->iSoldiers(), 3000 - k.soldiers) << k.what;
    EXPECT_EQ(besieged->iGuns(), k.gunsLeft) << k.what;
    vExpectEveryoneInOnePlace(k.what);
    vSettleAndCheck(k.what);
    // Settling sends the commander home but leaves the post occupied; it is emptied here so that
    // the next case can man it.
    wallPost->vEmpty(false);
  }
}

TEST_F(SiegeTalks, OnlyAPostOfTheKeepAZoneOrAPresentSectionIsManned) {
  // Posts 11 to 22 man nothing on this map; a taken post is never manned again.
  EXPECT_TRUE(gSiege.pAutoDeployPost(21).bIsNone());
  post(1)->vEmpty(true);
  EXPECT_TRUE(gSiege.pAutoDeployPost(0).bIsNone());
  wall(1)->vSetAbsent();
  EXPECT_TRUE(gSiege.pAutoDeployPost(4).bIsNone()) << "section 1 is absent";
  // The three refused calls must cost the castle nothing, neither soldiers nor commanders.
  EXPECT_EQ(besieged->iSoldiers(), 3000);
  EXPECT_TRUE(gBattleManager.pDefenderChain()->bIsEmpty());
}

TEST_F(SiegeTalks, APostOfNegativeMaximumTakesNoSoldiersFromTheCastle) {
  // The maximum limits how many soldiers are drawn, so a negative one has to end as a draw of 0.
  post(5)->iSetMaxSoldiers(-300);
  gSiege.pAutoDeployPost(4);
  EXPECT_EQ(post(5)->iSoldiers(), 0);
  EXPECT_EQ(besieged->iSoldiers(), 3000) << "taking -300 would have given the castle 300 soldiers";
  EXPECT_EQ(besieged->iGuns(), 1000);
  vSettleAndCheck("a post of negative maximum");
}

// --- Defection ----------------------------------------------------------------------------------

TEST_F(SiegeTalks, APostCommanderDefectsByHisLoyaltyDutyAndLord) {
  MCommander& p = stationed(6, 5, 100);
  // Affinities 3 and 5 give the distance of 2 named in the case where his lord leads the attacker.
  p.iSetAffinity(3);
  oda->iSetAffinity(5);
  attacking(1, *odaCaptain, MPoint(0, 470));
  // This piece brings the Takeda into the attack as a second house, which matters only to the
  // cases where his lord is Takeda.
  const MSiegePieceHandle ally = attacking(2, *takedaCaptain, MPoint(30, 470));
  // Loyalty 96 rules defection out. At loyalty 70 and duty 2 the chance is 6 percent without a
  // lord and 10 when his lord leads the attacker. A lord in another attacking house or in the
  // besieged one brings it to 0. Higher duty lowers it, from 10 to 7 in the last case.
  struct Case {
    const char* who;
    int32_t loyalty;
    int32_t duty;
    MCommander* lord;
    bool allyFights;
    int32_t percent;
  } cases[] = {
      {"loyalty 96", 96, 2, nullptr, true, 0},
      {"loyalty 70, duty 2, without a lord", 70, 2, nullptr, true, 6},
      {"his lord leads the attacker (affinity distance 2)", 70, 2, oda, true, 10},
      {"his lord leads another house", 70, 2, takeda, true, 0},
      {"his lord leads nobody here", 70, 2, takeda, false, 6},
      {"his lord serves the besieged house", 70, 2, uesugi, true, 0},
      {"a duty of 16 counts as 15", 70, 16, oda, true, 7},
  };
  for (const Case& k : cases) {
    p.iSetLoyalty(k.loyalty);
    p.iSetDuty(k.duty);
    p.pSetLord(k.lord != nullptr ? MCommanderHandle(*k.lord) : MCommanderHandle());
    // Without soldiers the Takeda piece no longer fights, so a Takeda lord counts like no lord at
    // all and the chance returns to 6.
    ally->iSetSoldiers(k.allyFights ? 300 : 0);
    EXPECT_EQ(iImpliedPercent([&] { return gSiege.bPostCommanderDefects(p, *attacker); }, p.iNumber(), kTurn + 1),
              k.percent)
        << k.who;
  }
  // Even at loyalty 0 the chance stays 0, so his rank decides before his loyalty is looked at.
  uesugi->iSetLoyalty(0);
  EXPECT_EQ(iImpliedPercent([&] { return gSiege.bPostCommanderDefects(*uesugi, *attacker); }, 5, kTurn + 1), 0)
      << "a daimyo never";
  // A missing house or commander is answered with false, so callers may pass an empty handle.
  EXPECT_FALSE(gSiege.bPostCommanderDefects(p, MHouseHandle()));
  EXPECT_FALSE(gSiege.bPostCommanderDefects(MCommanderHandle(), *attacker));
}

// --- Winning over -------------------------------------------------------------------------------

// A post commander certain to go over: no loyalty, no duty, and his former lord,
// the Oda head, leads the attack.
TEST_F(SiegeTalks, AWonOverCommanderTurnsHisPostIntoAPieceAndJoinsTheAttacker) {
  // The columns give the post he holds, where his new piece must appear, whether zone 2's gate
  // ends up broken, and the result. A result of 1 means the siege is over and 0 that it goes on.
  struct Case {
    const char* post;
    int32_t number;
    bool bothCellsTaken;
    MPoint at;
    bool gateBroken;
    int32_t result;
  } cases[] = {
      {"section 3's: he stands on the section", 7, false, MPoint(240, 100), false, 0},
      {"zone 2's: on its first free cell, and opens its gate", 3, false, MPoint(200, 300), true, 0},
      {"zone 2's with both cells taken: on the first free spot", 3, true, MPoint(60, 470), false, 0},
      {"the keep's: the keep is lost", 1, false, MPoint(360, 220), false, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.post);
    // Siege and battle are cleared and loaded again, because the case before left a closed post,
    // pieces and perhaps a broken gate.
    vResetSiegeForTest();
    gBattleManager.vResetForTest();
    vLoadFortress(3);
    for (int32_t g = 1; g <= 3; ++g) gate(g)->vClearBroken();
    gSiege.vSetCastle(*besieged);
    gSiege.vSetAttackerHouse(*attacker);
    gSiege.iSetTurn(kTurn);
    gSiege.vSetPlayerNotInvolved(true);

    MCommander& traitor = stationed(6, k.number, 150);
    traitor.iSetLoyalty(0);
    traitor.iSetDuty(0);
    traitor.pSetLord(*oda);
    traitor.iSetMerit(0);
    post(k.number)->vSetGuns();
    // With this post manned the garrison is never empty, so the result of 1 in the last case comes
    // from the loss of the keep alone.
    MCommander& guard = stationed(7, 9, 400);  // section 5's post stays manned
    attacking(1, *odaCaptain, MPoint(0, 470));
    // The two pieces take the spots at 0 and 30. When zone 2's cells at (200, 300) and (200, 350)
    // are taken as well, the next free spot is (60, 470).
    attacking(2, *odaCaptain, MPoint(30, 470));
    if (k.bothCellsTaken) {
      attacking(3, *odaCaptain, MPoint(200, 300));
      attacking(4, *odaCaptain, MPoint(200, 350));
    }

    EXPECT_EQ(gSiege.iTryWinOver(*odaCaptain, traitor), k.result);
    // The piece is looked up by its commander, since which free one he receives is left to the
    // siege.
    const MSiegePieceHandle p = gSiege.pPieceOfCommander(traitor);
    ASSERT_FALSE(p.bIsNone());
    EXPECT_EQ(p->iSoldiers(), 150);
    // The limit comes from the commander's own troops, not from the post, which held 150.
    EXPECT_EQ(p->iMaxSoldiers(), traitor.iMaxTroops() / 5);
    EXPECT_TRUE(p->bIsLeader());
    // The new piece counts as having acted already.
    EXPECT_TRUE(p->bHasActed());
    EXPECT_TRUE(p->bHasGuns()) << "his post was armed";
    EXPECT_TRUE(p->pMapUnit().bIsNone());
    EXPECT_EQ(p->pPosition().x, k.at.x);
    EXPECT_EQ(p->pPosition().y, k.at.y);
    // The gate opens only when he comes to stand on a cell of zone 2; from the spot at (60, 470)
    // he leaves it closed.
    EXPECT_EQ(gate(2)->bIsBroken(), k.gateBroken);
    EXPECT_TRUE(post(k.number)->bIsUnusable()) << "the post is taken";
    EXPECT_EQ(post(k.number)->iSoldiers(), 0);
    EXPECT_TRUE(post(k.number)->pCommander().bIsNone());
    // The attacking house is not marked as a player's here, so 5 becomes 10.
    EXPECT_EQ(traitor.iMerit(), 10) << "5 merit, doubled for a house the computer plays";
    EXPECT_EQ(traitor.pCastle(), MCastleHandle(*capital));
    EXPECT_EQ(traitor.pHouse(), MHouseHandle(*attacker));
    EXPECT_TRUE(gBattleManager.pAttackerChain()->bContains(MCommanderHandle(traitor)));
    EXPECT_EQ(post(9)->pCommander(), MCommanderHandle(guard));
    vExpectEveryoneInOnePlace(k.post);
    vSettleAndCheck(k.post);
    // He serves at the Oda capital now; the next case makes him a Uesugi retainer
    // on a post again.
    capital->bRemoveCommander(traitor);
  }
}

TEST_F(SiegeTalks, WinningOverTheLastMannedPostEndsTheSiege) {
  // Post 7 is the same post that gave 0 in the test above. There post 9 was still manned; here no
  // other post is, so the garrison falls to 0 and the result is 1.
  MCommander& traitor = stationed(6, 7, 150);
  traitor.iSetLoyalty(0);
  traitor.iSetDuty(0);
  traitor.pSetLord(*oda);
  attacking(1, *odaCaptain, MPoint(0, 470));
  EXPECT_EQ(gSiege.iTryWinOver(*odaCaptain, traitor), 1);
  EXPECT_EQ(gSiege.iGarrisonCount(), 0);
  vExpectEveryoneInOnePlace("the last post went over");
  vSettleAndCheck("the last post went over");
}

TEST_F(SiegeTalks, ARefusalChangesNothing) {
  // In the first and third cases loyalty 0, duty 0 and his lord's attack would make him go over
  // for certain, so only the missing piece or the missing post can stop him.
  struct Case {
    const char* why;
    int32_t loyalty;
    bool allPiecesInUse;
    bool stationedOnPost;
  } cases[] = {
      {"every piece is in use: refused before the test", 0, true, true},
      {"loyalty 96", 96, false, true},
      {"he holds no post", 0, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    vResetSiegeForTest();
    gBattleManager.vResetForTest();
    vLoadFortress(3);
    gSiege.vSetCastle(*besieged);
    gSiege.vSetAttackerHouse(*attacker);
    gSiege.vSetPlayerNotInvolved(true);
    // The unstationed man stays in the castle's chain, so the checks on post 7 and the defender
    // chain do not apply to him.
    MCommander& p = k.stationedOnPost ? stationed(6, 7, 150) : retainer(6, "直江", "兼続", *besieged);
    p.iSetLoyalty(k.loyalty);
    p.iSetDuty(0);
    p.pSetLord(*oda);
    attacking(1, *odaCaptain, MPoint(0, 470));
    if (k.allPiecesInUse) {
      // Fills the pieces from 2 up to the last, 30 apart, so that none is free for a defector.
      for (int32_t n = 2; n <= kSiegePieceCount; ++n) attacking(n, *odaCaptain, MPoint(30 * (n - 1), 470));
    }
    // Taken after all pieces are placed, so that any difference comes from the attempt itself.
    const int32_t before = gSiege.iAttackerSoldiers();
    EXPECT_EQ(gSiege.iTryWinOver(*odaCaptain, p), 0);
    EXPECT_EQ(gSiege.iAttackerSoldiers(), before);
    EXPECT_TRUE(gSiege.pPieceOfCommander(p).bIsNone());
    EXPECT_EQ(p.pHouse(), MHouseHandle(*defender));
    if (k.stationedOnPost) {
      EXPECT_EQ(post(7)->pCommander(), MCommanderHandle(p));
      EXPECT_FALSE(post(7)->bIsUnusable());
      EXPECT_TRUE(gBattleManager.pDefenderChain()->bContains(MCommanderHandle(p)));
    }
    vExpectEveryoneInOnePlace(k.why);
    vSettleAndCheck(k.why);
  }
}

TEST_F(SiegeTalks, TheDefendersLordIsTheDaimyoOnAPostElseTheKeepsCommander) {
  // With no commander on a post there is no lord to speak for the castle, although the daimyo is
  // inside it.
  EXPECT_TRUE(gSiege.pDefendingLord().bIsNone());
  MCommander& keeper = stationed(6, 1, 100);
  EXPECT_EQ(gSiege.pDefendingLord(), MCommanderHandle(keeper));
  // Only the post is set; he stays in the castle's chain. That is enough for him to come before
  // the keeper, even on post 12.
  post(12)->vSetCommander(*uesugi);
  EXPECT_EQ(gSiege.pDefendingLord(), MCommanderHandle(*uesugi));
  attacking(1, *odaCaptain, MPoint(0, 470));
  // The Oda head leads no piece himself; he is matched through the captain of his house who does.
  EXPECT_EQ(gSiege.pHouseOfAttackingLord(*oda), MHouseHandle(*attacker)) << "one of his house leads a piece";
  EXPECT_EQ(gSiege.pHouseOfAttackingLord(*odaCaptain), MHouseHandle(*attacker)) << "he leads one himself";
  EXPECT_TRUE(gSiege.pHouseOfAttackingLord(*takeda).bIsNone());
  EXPECT_TRUE(gSiege.pHouseOfAttackingLord(MCommanderHandle()).bIsNone());
  // Undoes the direct assignment. As no chain was changed, there is nothing else to put back.
  post(12)->vSetCommander(MCommanderHandle());
}

// --- Surrender talks ----------------------------------------------------------------------------

TEST_F(SiegeTalks, TheCastleWeighsRelationsAffinityTheDefenceLeftAndTheTurns) {
  MCommander& envoy = *odaCaptain;
  // Each case changes a little from the first, which refuses 8 percent. A computer attacker or the
  // upper level raises that to 17, and a strength of 12 on turn 5 makes refusal certain, while
  // relation 15 with affinity 0 brings it to 0.
  struct Case {
    const char* what;
    int32_t affinity;
    int32_t relation;
    bool playerAttacks;
    bool hard;
    int32_t strength;  // action counters of two manned posts
    int32_t turn;
    int32_t refused;  // percent
  } cases[] = {
      {"affinity 4, relation 10, m 2, s 0, 10 pieces: v = 8", 4, 10, true, false, 0, 3, 8},
      {"relation 15 and affinity 0: accepted outright", 0, 15, true, false, 0, 3, 0},
      {"s = 12 on turn 5: refused", 4, 10, true, false, 12, 5, 100},
      {"the computer attacks: m = 3", 4, 10, false, false, 0, 3, 17},
      {"the upper level: m = 3", 4, 10, true, true, 0, 3, 17},
      {"fewer turns left weigh the defence less", 4, 10, true, false, 2, 14, 30},
  };
  // All cases are weighed against ten pieces, the number the first one names.
  for (int32_t n = 1; n <= 10; ++n) attacking(n, envoy, MPoint(30 * (n - 1), 470));
  for (const Case& k : cases) {
    // One affinity is held at 0, so the distance between the two heads equals the case's value.
    oda->iSetAffinity(0);
    uesugi->iSetAffinity(k.affinity);
    attacker->iSetRelation(*defender, k.relation);
    // House mark and level outlast a case, so both branches set them outright.
    if (k.playerAttacks) {
      attacker->bMarkPlayer();
    } else {
      attacker->bUnmarkPlayer();
    }
    if (k.hard) {
      gGameState.iSetHardLevel();
    } else {
      gGameState.iClearHardLevel();
    }
    for (const int32_t n : {1, 2}) {
      // The soldiers make the posts count as manned. The strength is split evenly: 12 becomes 6
      // actions on each, which add up to 12 again, so the case values must be even.
      post(n)->iSetSoldiers(100);
      post(n)->iSetActionsLeft(k.strength / 2);
    }
    gSiege.iSetTurn(k.turn);
    // Stops here if the posts do not add up, as the percentages would then mean nothing.
    ASSERT_EQ(gSiege.iDefenceStrength(), k.strength) << k.what;
    // The answer is negated, so this is the chance of refusal and not of acceptance.
    EXPECT_EQ(iImpliedPercent([&] { return !gSiege.bCastleAcceptsSurrender(envoy); }, envoy.iNumber(), k.turn + 1),
              k.refused)
        << k.what;
  }
}

TEST_F(SiegeTalks, AComputerCastleAnswersTheNegotiatorByItsWeighing) {
  MCommander& envoy = *odaCaptain;
  attacking(1, envoy, MPoint(0, 470));
  stationed(6, 1, 100);
  oda->iSetAffinity(0);
  uesugi->iSetAffinity(0);
  // Relation 15 with affinity 0 is accepted outright, so one call is enough and no chance enters.
  attacker->iSetRelation(*defender, 15);
  EXPECT_TRUE(gSiege.bNegotiateSurrender(envoy));
  attacker->iSetRelation(*defender, 0);
  // Together with relation 0, the 6 actions left on the keep's post give the castle enough defence
  // to refuse.
  post(1)->iSetActionsLeft(6);
  EXPECT_FALSE(gSiege.bNegotiateSurrender(envoy));
}

}  // namespace
}  // namespace zmtest
