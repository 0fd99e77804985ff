// The siege state on a loaded map: where the attacker has come to and which gate
// stands in its way, which element stands where and belongs to what, the totals
// the end of a siege and the computer read, handing sides to the computer with the
// siege menu, and what a player watching sees and hears.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "battle/siege/siege.h"
#include "host/scripted/scripted_media.h"
#include "people/castle.h"
#include "people/commander.h"
#include "tests/battle/siege/siege_fixture.h"
#include "tests/support/world_builder.h"
#include "ui/avmgr.h"
#include "ui/month_random.h"
#include "ui/speech.h"
#include "units/unit.h"
#include "world/world.h"

namespace zmtest {
namespace {

// Sets up no map of its own: a test loads the fortress size it needs and then places gates, posts
// and pieces on it. Gates have to be stood after the load, since loading breaks them.
class SiegeState : public SiegeTest {
 protected:
  // Gates stand until a siege breaks them; the load leaves them broken.
  static void vStandGates(std::initializer_list<int32_t> broken) {
    // Stands the whole row first and then breaks the listed gates, so the result depends on the
    // list alone and not on the case before.
    for (int32_t g = 1; g <= kSiegeGateCount; ++g) gate(g)->vClearBroken();
    for (const int32_t g : broken) gate(g)->iBreak();
  }
};

// Fortress of three walled zones: zone 4 is the open ground.
TEST_F(SiegeState, TheFrontierIsTheInnermostZoneTheBrokenGatesOpen) {
  struct Case {
    std::initializer_list<int32_t> broken;
    int32_t frontier;
  };
  // The attacker advances from the outside in and stops at the first standing gate. With 3 and 1
  // broken, gate 2 still stands and he stays in zone 3; with 1 and 2 broken, gate 3 keeps him on
  // the open ground in zone 4.
  const Case cases[] = {
      {{}, 4}, {{3}, 3}, {{3, 1}, 3}, {{3, 2}, 2}, {{3, 2, 1}, 1}, {{1, 2}, 4},
  };
  vLoadFortress(3);
  EXPECT_EQ(gSiege.pOpenGroundZone(), zone(4));
  for (const Case& c : cases) {
    vStandGates(c.broken);
    EXPECT_EQ(gSiege.pFrontierZone()->iNumber(), c.frontier) << "first broken gate " << *c.broken.begin();
  }
}

// Fortress of six walled zones: zone 7 is the open ground.
TEST_F(SiegeState, TheBlockingGateIsTheFirstStandingOneBetweenTwoZones) {
  struct Case {
    int32_t a;
    int32_t b;
    std::initializer_list<int32_t> broken;
    int32_t gate;  // 0: none
  };
  // The gates between two zones run from the lower zone's number to one below the higher: 2, 3 and
  // 4 between zones 2 and 5. The search starts at the low end whichever way round the zones are
  // given.
  const Case cases[] = {
      {2, 2, {}, 0},                  // a zone and itself
      {2, 5, {2, 3, 4}, 0},           // gates 1 and 5 standing do not count
      {5, 2, {2, 3, 4}, 0},           // either way round
      {2, 5, {2, 4}, 3},              //
      {2, 5, {}, 2},                  // the lower zone's gate first
      {7, 1, {1, 2, 3, 4, 5}, 6},     // the open ground to zone 1
      {1, 7, {1, 2, 3, 4, 5, 6}, 0},  // every gate on the way broken
  };
  vLoadFortress(6);
  for (const Case& c : cases) {
    vStandGates(c.broken);
    const MSiegeGateHandle blocking = gSiege.pBlockingGate(zone(c.a), zone(c.b));
    // When nothing blocks the way the handle is empty, and an empty handle answers 0 as its
    // number, which is what the table expects.
    EXPECT_EQ(blocking->iNumber(), c.gate) << c.a << " to " << c.b;
  }
  // The order of the two zones matters. The second may be the first itself or the one just outside
  // it, so 2 to 3 holds and 3 to 2 does not.
  EXPECT_TRUE(gSiege.bIsNextZone(zone(3), zone(3)));
  EXPECT_TRUE(gSiege.bIsNextZone(zone(2), zone(3)));
  EXPECT_FALSE(gSiege.bIsNextZone(zone(3), zone(2)));
  EXPECT_FALSE(gSiege.bIsNextZone(zone(2), zone(4)));
  EXPECT_TRUE(gSiege.pInnerZone(zone(1)).bIsNone());
  EXPECT_EQ(gSiege.pInnerZone(zone(3)), zone(2));
  EXPECT_TRUE(gSiege.pInnerZone(MSiegeZoneHandle()).bIsNone());
}

TEST_F(SiegeState, APieceStandsInTheZoneOfItsCornerCellOrWallSection) {
  vLoadFortress(3);
  struct Case {
    const char* where;
    MPoint at;
    int32_t zone;  // 0: none
  } cases[] = {
      {"on the open ground", MPoint(0, 470), 0},
      {"on zone 2's second corner cell", MPoint(200, 350), 2},
      {"on section 3 of zone 2's chain", MPoint(240, 100), 2},
      {"on section 6 of zone 3's chain", MPoint(420, 100), 3},
      {"off the map", MPoint(-1, -1), 0},
      {"next to a corner cell", MPoint(201, 350), 0},
  };
  for (const Case& c : cases) {
    const MSiegePieceHandle p = pieceAt(1, c.at);
    // The position has to match exactly: one point beside the corner cell at (200, 350) belongs to
    // no zone. A piece on the open ground gets no zone either, not zone 4.
    EXPECT_EQ(gSiege.pZoneHoldingPiece(p)->iNumber(), c.zone) << c.where;
  }
  wall(3)->vSetAbsent();
  EXPECT_TRUE(gSiege.pZoneHoldingPiece(pieceAt(1, MPoint(240, 100))).bIsNone()) << "an absent section holds nobody";
  // The piece still stands at (240, 100), where section 3 was until it was marked absent.
  EXPECT_TRUE(gSiege.pWallOfPiece(piece(1)).bIsNone());
  EXPECT_EQ(gSiege.pWallOfPiece(pieceAt(1, MPoint(300, 100))), wall(4));
  EXPECT_EQ(gSiege.pCellOfPiece(pieceAt(1, MPoint(300, 350))).x, 300);
  EXPECT_EQ(gSiege.pCellOfPiece(pieceAt(1, MPoint(30, 470))).x, -1);
  // The piece was last put at (30, 470) by the check before, and that is spot 2.
  EXPECT_EQ(gSiege.pSpotOfPiece(piece(1)), spot(2));
}

TEST_F(SiegeState, ElementsAreFoundByTheirLinks) {
  WorldBuilder world;
  MCommander& leader = world.person(1, "武田", "信玄", STATUS_DAIMYO);
  MCommander& captain = world.person(2, "山県", "昌景");
  vLoadFortress(3);
  // Post 1 belongs to the keep, the next ones to the zones, so post 3 is zone 2's own, and a
  // section's post is its number plus 4: section 3 has post 7.
  EXPECT_EQ(gSiege.pKeepOfPost(post(1)), keep());
  EXPECT_TRUE(gSiege.pKeepOfPost(post(2)).bIsNone());
  EXPECT_EQ(gSiege.pZoneOfPost(post(3)), zone(2));
  EXPECT_EQ(gSiege.pWallOfPost(post(7)), wall(3));
  EXPECT_EQ(gSiege.pZoneOfGate(gate(2)), zone(2));
  EXPECT_EQ(gSiege.pZoneOfWall(wall(6)), zone(3));
  EXPECT_TRUE(gSiege.pZoneOfWall(wall(7)).bIsNone()) << "in no chain";
  wall(3)->vSetAbsent();
  EXPECT_TRUE(gSiege.pWallOfPost(post(7)).bIsNone()) << "an absent section mans nothing";

  // The leader's unit gave two pieces; he leads the one of its section 0 in person.
  const MUnitHandle unit(gUnits[0]);
  // The piece of section 2 has the lower number, so a search that stopped at the leader's first
  // piece would return the wrong one.
  const MSiegePieceHandle second = pieceAt(1, MPoint(0, 470));
  second->pSetCommander(leader);
  second->pSetMapUnit(unit);
  second->iSetSection(2);
  const MSiegePieceHandle first = pieceAt(2, MPoint(30, 470));
  first->pSetCommander(leader);
  first->pSetMapUnit(unit);
  first->iSetSection(0);
  const MSiegePieceHandle relief = pieceAt(3, MPoint(60, 470));
  relief->pSetCommander(captain);
  EXPECT_EQ(gSiege.pPieceOfCommander(leader), first);
  EXPECT_EQ(gSiege.pPieceOfCommander(captain), relief) << "a piece without a map unit";
  EXPECT_TRUE(gSiege.pPieceOfCommander(MCommanderHandle()).bIsNone());
  EXPECT_FALSE(gSiege.bLastPieceOfCommander(first));
  // A piece without soldiers no longer counts as his, which leaves the other one as the last.
  second->iSetSoldiers(0);
  EXPECT_TRUE(gSiege.bLastPieceOfCommander(first));
  EXPECT_TRUE(gSiege.bLastPieceOfCommander(relief));
}

TEST_F(SiegeState, ElementsAreFoundAtAPointOfTheMap) {
  vLoadFortress(3);
  // The right and lower edges lie outside: 399 is still on the keep and 400 is not. Gate 1 at
  // (100, 30) reaches down to 89 by its height of 60.
  EXPECT_EQ(gSiege.pKeepAt(MPoint(399, 259)), keep());
  EXPECT_TRUE(gSiege.pKeepAt(MPoint(400, 220)).bIsNone());
  EXPECT_EQ(gSiege.pGateAt(MPoint(139, 89)), gate(1)) << "a gate is 60 high";
  EXPECT_TRUE(gSiege.pGateAt(MPoint(139, 90)).bIsNone());
  EXPECT_EQ(gSiege.pZoneAt(MPoint(220, 420)), zone(2)) << "by its post point";
  EXPECT_EQ(gSiege.pWallAt(MPoint(130, 110)), wall(1));
  wall(1)->vSetAbsent();
  EXPECT_TRUE(gSiege.pWallAt(MPoint(130, 110)).bIsNone());
  EXPECT_EQ(gSiege.pSpotAt(MPoint(35, 480)), spot(1)) << "spots 1 and 2 overlap there: the first wins";
  EXPECT_EQ(gSiege.pCornerCellAt(MPoint(205, 389)).y, 350);
  // Nothing found is reported in two ways: a point with x at -1 here, the index 0xFFFF from
  // iCellAt below.
  EXPECT_EQ(gSiege.pCornerCellAt(MPoint(5, 5)).x, -1);
  EXPECT_EQ(zone(2)->iCellAt(MPoint(239, 339)), 0);
  EXPECT_EQ(MSiegeZoneHandle()->iCellAt(MPoint(0, 0)), 0xFFFF);

  // Free places: a piece stands on a point only when its position is the point.
  EXPECT_EQ(gSiege.pFreeSpot(), spot(1));
  EXPECT_EQ(gSiege.pFreePiece(), piece(1));
  // Piece 1 takes spot 1, and piece 2 takes zone 1's first corner cell, which leaves that zone the
  // cell at (100, 350).
  pieceAt(1, MPoint(0, 470));
  pieceAt(2, MPoint(100, 300));
  EXPECT_EQ(gSiege.pFreeSpot(), spot(2));
  EXPECT_EQ(gSiege.pFreePiece(), piece(3));
  EXPECT_EQ(gSiege.pPieceAt(100, 300), piece(2));
  EXPECT_TRUE(gSiege.pPieceAt(101, 300).bIsNone());
  EXPECT_EQ(gSiege.pFreeCellOfZone(zone(1)).y, 350);
  // Placing takes the last free cell. The attempt with piece 4 then fails and has to leave that
  // piece where it was, off the map.
  EXPECT_TRUE(zone(1)->bPlaceOnFreeCell(piece(3)));
  EXPECT_EQ(piece(3)->pPosition().y, 350);
  EXPECT_EQ(gSiege.pFreeCellOfZone(zone(1)).x, -1);
  EXPECT_FALSE(zone(1)->bPlaceOnFreeCell(piece(4))) << "both corner cells are taken";
  EXPECT_EQ(piece(4)->pPosition().x, -1);
}

TEST_F(SiegeState, AZoneIsDefendedFromItsWallsTheInnerWallsOrTheKeep) {
  vLoadFortress(3);
  struct Case {
    const char* manned;
    // The one post that has soldiers in this case. A manned section defends its own zone and the
    // next one outwards: post 7 in zone 2 covers zones 2 and 3. The keep covers zones 1 and 2, and
    // a zone's own post defends nothing.
    int32_t post;  // 0: none
    bool defended[3];
  } cases[] = {
      {"nothing", 0, {false, false, false}},
      {"a section of zone 2 (post 7)", 7, {false, true, true}},
      {"a section of zone 1 (post 5)", 5, {true, true, false}},
      {"the keep", 1, {true, true, false}},
      {"zone 2's own post", 3, {false, false, false}},
  };
  for (const Case& c : cases) {
    // Writes the soldiers of the whole row of posts, so the one manned by the previous case is
    // emptied again.
    for (int32_t p = 1; p <= kSiegePostCount; ++p) post(p)->iSetSoldiers(p == c.post ? 100 : 0);
    for (int32_t z = 1; z <= 3; ++z)
      EXPECT_EQ(gSiege.bZoneDefended(zone(z)), c.defended[z - 1]) << c.manned << ", zone " << z;
  }
}

TEST_F(SiegeState, TheStrongestWallWeighsSoldiersByTheCommandersAptitude) {
  WorldBuilder world;
  MCommander& gunner = world.person(1, "鈴木", "重秀");
  gunner.iSetFootAptitude(3);
  gunner.iSetGunAptitude(1);
  vLoadFortress(3);
  // Zone 2's sections: 3 (post 7) and 4 (post 8).
  post(7)->iSetSoldiers(500);
  // Fewer soldiers, but 300 times foot aptitude 3 makes 900 and beats the 500 on section 3, which
  // have no commander.
  post(8)->iSetSoldiers(300);
  post(8)->vSetCommander(gunner);
  EXPECT_EQ(wall(4)->iPostStrength(1), 900);
  EXPECT_EQ(wall(4)->iPostStrength(0), 300);
  EXPECT_EQ(gSiege.pStrongestWall(zone(2), false), wall(4));
  EXPECT_TRUE(gSiege.pStrongestWall(zone(2), true).bIsNone()) << "900 is short of 1000";
  gunner.iSetFootAptitude(4);
  // With true the strongest section must also reach 1000: foot aptitude 4 makes 300 x 4 = 1200,
  // enough where 900 was not.
  EXPECT_EQ(gSiege.pStrongestWall(zone(2), true), wall(4));
  // Armed, his gun aptitude of 1 counts and leaves 300, below section 3's 500.
  post(8)->vSetGuns();
  EXPECT_EQ(gSiege.pStrongestWall(zone(2), false), wall(3)) << "armed, he counts by his guns";
  wall(3)->vSetAbsent();
  // Section 3 is still the strongest by its soldiers, and since it is absent the answer is none.
  // The search does not fall back on section 4.
  EXPECT_TRUE(gSiege.pStrongestWall(zone(2), false).bIsNone()) << "the strongest is absent";
  EXPECT_TRUE(gSiege.pStrongestWall(zone(3), false).bIsNone()) << "nobody on zone 3's walls";
}

TEST_F(SiegeState, TheTotalsCountWhatStillStandsInTheAttackersWay) {
  WorldBuilder world;
  MCommander& gunner = world.person(1, "鈴木", "重秀");
  gunner.iSetFootAptitude(2);
  gunner.iSetGunAptitude(5);
  vLoadFortress(3);
  post(1)->iSetSoldiers(300);
  post(2)->iSetSoldiers(200);
  post(5)->iSetSoldiers(100);
  post(5)->iSetFlag(POST_TAKEN);
  // 300 + 200; the 100 on post 5 are left out because the post is taken.
  EXPECT_EQ(gSiege.iGarrisonCount(), 500) << "a taken post's soldiers do not count";
  pieceAt(1, MPoint(0, 470), 100);
  pieceAt(2, MPoint(30, 470), 250);
  EXPECT_EQ(gSiege.iAttackerSoldiers(), 350);

  struct Aptitude {
    const char* post;
    int32_t number;
    int32_t soldiers;
    bool commander;
    bool guns;
    int32_t aptitude;
  } aptitudes[] = {
      {"without soldiers", 6, 0, true, true, 0},      {"of a zone", 3, 100, true, true, 1},
      {"without commander", 6, 100, false, true, 1},  {"armed, on a wall", 6, 100, true, true, 5},
      {"unarmed, on a wall", 6, 100, true, false, 2}, {"of the keep", 1, 100, true, false, 2},
  };
  for (const Aptitude& a : aptitudes) {
    const MSiegePostHandle p = post(a.number);
    // Post 6 appears in four cases, so guns set for one must be gone before the next.
    p->vEmpty(false);
    p->iSetSoldiers(a.soldiers);
    p->vSetCommander(a.commander ? MCommanderHandle(gunner) : MCommanderHandle());
    if (a.guns) p->vSetGuns();
    EXPECT_EQ(gSiege.iPostAptitude(p), a.aptitude) << a.post;
    // A post with as many actions as its aptitude is full, so the one without soldiers is full at
    // 0.
    p->iSetActionsLeft(a.aptitude);
    EXPECT_TRUE(p->bActionsFull()) << a.post;
  }

  // The defence: gates 3 and 2 broken, so the attacker stands in zone 2.
  vStandGates({3, 2});
  // Posts keep soldiers from the checks above, and those would add their actions to the sum below.
  for (int32_t p = 1; p <= kSiegePostCount; ++p) post(p)->vEmpty(false);
  const auto man = [](int32_t number, int32_t actions) {
    post(number)->iSetSoldiers(100);
    post(number)->iSetActionsLeft(actions);
  };
  man(1, 1);   // the keep
  man(4, 1);   // zone 3's own post: zones are never left behind
  man(5, 3);   // section 1, zone 1
  man(7, 2);   // section 3, zone 2 (the frontier)
  man(9, 4);   // section 5, zone 3: behind the attacker
  man(10, 5);  // section 6, zone 3, but absent
  wall(6)->vSetAbsent();
  post(11)->iSetActionsLeft(6);  // no soldiers
  // Comes to 12. Left out are the 4 of section 5, which the attacker has passed, and the 6 of post
  // 11, which has no soldiers. The 5 of section 6 count although it lies in zone 3 too, because
  // the section is absent.
  EXPECT_EQ(gSiege.iDefenceStrength(), 1 + 1 + 3 + 2 + 5);
}

TEST_F(SiegeState, HandingASideToTheComputerOffersTheSiegeMenusTakeBack) {
  // The menu item is looked up in a real window, so the window has to exist before the siege mode
  // is entered and the sides are handed over.
  ASSERT_TRUE(sh().createMainWindow("test"));
  gWorld.iEnterSiegeMode();
  struct Case {
    const char* what;
    void (MSiege::*operation)();
    bool attacker;
    bool defender;
    // The cases build on one another, and the offer follows the latest operation: once the
    // attacker is taken back it is gone, although the defender is still with the computer.
    bool offered;
  } cases[] = {
      {"attacker to the computer", &MSiege::vSetAttackerByComputer, true, false, true},
      {"defender to the computer", &MSiege::vSetDefenderByComputer, true, true, true},
      {"attacker back", &MSiege::vClearAttackerByComputer, false, true, false},
      {"defender back", &MSiege::vClearDefenderByComputer, false, false, false},
  };
  for (const Case& c : cases) {
    // Cleared each time so that the operation under test has to set it again itself.
    gSiege.vClearRepeatPhase();
    (gSiege.*c.operation)();
    EXPECT_EQ(gSiege.bAttackerByComputer(), c.attacker) << c.what;
    EXPECT_EQ(gSiege.bDefenderByComputer(), c.defender) << c.what;
    EXPECT_TRUE(gSiege.bRepeatPhase()) << c.what << ": the phase runs again for its new player";
    EXPECT_EQ(gWorld.iTestMenuBits(kSiegeDelegatedMenuBits) != 0, c.offered) << c.what;
    // Stops the test if the item is missing, since the next line reads through the pointer. The
    // item is checked besides the menu bits, so both have to agree.
    ASSERT_NE(sh().findMenuItem(248), nullptr);
    EXPECT_EQ(sh().findMenuItem(248)->enabled, c.offered) << c.what;
  }
}

TEST_F(SiegeState, AWatchingPlayerHearsTheGateBreakAndSeesTheSpeech) {
  WorldBuilder world;
  world.calendar(1570, 5, 3);
  MCommander& captain = world.person(1, "山県", "昌景");
  vLoadFortress(3);
  const char* sample = std::getenv("ZM_SAMPLE_DIR");
  ASSERT_NE(sample, nullptr);
  // The sound file has to lie in the host's folder before the gate breaks, or there would be
  // nothing to play.
  std::filesystem::copy_file(std::filesystem::path(sample) / "Door.wav", sh().root() / "Door.wav");
  ASSERT_TRUE(gAvMgr.bInit(0, 0, 0));
  // The balloon stands only while the game pauses on it, so the test looks then.
  std::vector<std::string> said;
  sh().setIdleHook([&said] {
    if (gSpeechWindow.sText() == nullptr) return;
    const std::string seen = gSpeechWindow.sText() + std::string(" on side ") + std::to_string(gSpeechWindow.iKind());
    // The hook may run many times while one balloon stands, so a text equal to the last one is not
    // noted again.
    if (said.empty() || said.back() != seen) said.push_back(seen);
  });
  for (const bool watching : {false, true}) {
    SCOPED_TRACE(watching ? "a player watches" : "nobody watches");
    // Gate 2 is broken in both rounds, so it has to stand again at the start of the second.
    vStandGates({});
    gSiege.vSetPlayerNotInvolved(!watching);
    sh().media().clearLog();
    said.clear();
    gSiege.vBreakGate(gate(2));
    EXPECT_TRUE(gate(2)->bIsBroken());
    EXPECT_EQ(gate(2)->iDefence(), 0);
    EXPECT_EQ(sh().media().count("sound play"), watching ? 1 : 0);
    gSiege.vSpeech(captain, "attack", 1);
    // Without a commander nobody speaks, so this text is missing even from the round in which a
    // player watches.
    gSiege.vSpeech(MCommanderHandle(), "nobody", 0);
    EXPECT_EQ(said, watching ? std::vector<std::string>{"attack on side 1"} : std::vector<std::string>{});
  }
  // The hook refers to the local list of texts and has to be removed before that list goes out of
  // scope.
  sh().setIdleHook(nullptr);
  EXPECT_EQ(gate(2)->iBreak(), 1) << "broken already";

  gSiege.iSetTurn(4);
  // The turn is added to the last seed term: 2 in turn 4 draws like a plain game percent with 6.
  for (const int32_t a : {10, 50, 90}) EXPECT_EQ(gSiege.bTurnPercent(a, 7, 2), bGamePercent(a, 7, 6));
}

TEST_F(SiegeState, SectionsNeedingALargerCastleAreAbsent) {
  WorldBuilder world;
  MCastle& castle = world.castle(1, "小谷", nullptr);
  castle.iSetDefence(250);
  // The expectations rest on this scale, so the test stops here if a defence of 250 no longer
  // gives 3.
  ASSERT_EQ(castle.iScale(), 3);
  SiegeMapFile file;
  file.fortress(1, 3);
  // Writes i into section i's record, as the castle scale that section needs. Against a castle of
  // scale 3, sections 4, 5 and 6 ask too much.
  for (int32_t i = 1; i <= 6; ++i) file.set(1, kSiegeWallBlockAt + (i - 1) * kSiegeWallRecordBytes, i);
  vInstall(file);
  ASSERT_TRUE(gSiege.bLoadMap(1));
  // The castle has to be set before the marking, which compares the sections with its scale, and
  // both come after the load, which clears the marks.
  gSiege.vSetCastle(castle);
  gSiege.vMarkAbsentWalls();
  for (int32_t i = 1; i <= 6; ++i) EXPECT_EQ(wall(i)->bIsAbsent(), i > 3) << "section " << i;
  EXPECT_FALSE(wall(7)->bIsAbsent()) << "scale 0";
  ASSERT_TRUE(gSiege.bLoadMap(1));
  EXPECT_FALSE(wall(6)->bIsAbsent()) << "the next load clears the marks";
}

}  // namespace
}  // namespace zmtest
