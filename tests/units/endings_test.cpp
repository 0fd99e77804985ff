// The endings of units: entering castles (taking ownerless ones), sending home,
// becoming ronin, removal with every mission aimed at the unit or its leader
// cancelled, and the missions that follow a castle's change of hands.
#include "tests/units/turn_fixture.h"

namespace zmtest {
namespace {

class Endings : public TurnTest {};

TEST_F(Endings, AnArmyEnteringAnOwnerlessCastleTakesItAndHandsOverEverything) {
  MCastle& free = rCastleOnMap(3, nullptr, MPoint(30, 30));
  free.bMarkDelegated();
  // High limits keep the stores from cutting off what is handed over; otherwise the sums below
  // would depend on the room left in the castle.
  free.iSetHorsesMax(50000);
  free.iSetGunsMax(50000);
  free.iSetGoldMax(50000);
  free.iSetFoodMax(50000);
  free.pSetFrontCastle(*castleB);
  MCommander& a = rRetainer(3, *castleA);
  MUnit& u = rUnit(1, a, castleA, UNIT_ARMY, MPoint(30, 30));
  u.iSetSectionTroopType(0, TROOP_CAVALRY);
  u.iSetSectionSoldiers(0, 600);
  u.iSetSectionTroopType(1, TROOP_GUNS);
  u.iSetSectionSoldiers(1, 100);
  u.iSetGoods(GOODS_MONEY, 300);
  u.iSetGoods(GOODS_PROVISIONS, 400);
  u.bSetCannon();
  const int32_t soldiers = free.iSoldiers();
  const int32_t horses = free.iHorses();
  const int32_t guns = free.iGuns();
  const int32_t gold = free.iGold();
  const int32_t food = free.iFood();
  const int32_t cannon = free.iCannon();

  // The none handle stands for the castle on the unit's own cell, here (30, 30).
  ASSERT_TRUE(u.bEnterCastleAndRefresh(MCastleHandle()));

  EXPECT_EQ(free.pOwner().pGet(), houseA);
  EXPECT_TRUE(houseA->pCastleChain()->bContains(free));
  EXPECT_FALSE(free.bDelegated());
  EXPECT_TRUE(free.pFrontCastle().bIsNone());
  // 600 horsemen and 100 gunners make 700 soldiers. Each horseman also hands over a horse and each
  // gunner a gun, so horses rise by 600 and guns by 100.
  EXPECT_EQ(free.iSoldiers(), soldiers + 700);
  EXPECT_EQ(free.iHorses(), horses + 600);
  EXPECT_EQ(free.iGuns(), guns + 100);
  EXPECT_EQ(free.iGold(), gold + 300);
  EXPECT_EQ(free.iFood(), food + 400);
  EXPECT_EQ(free.iCannon(), cannon + 1);
  // Entering ends the unit: its record is freed and its cell cleared, and the leader now belongs
  // to the castle he took, with his action used up.
  EXPECT_FALSE(u.bIsValid());
  EXPECT_EQ(a.pCastle().pGet(), &free);
  EXPECT_TRUE(a.bHasActed());
  EXPECT_FALSE(gHexMap.bHasUnit(MPoint(30, 30)));
  vExpectSoundWorld();
}

TEST_F(Endings, OnlyOwnOrOwnerlessCastlesAreEntered) {
  MCommander& a = rRetainer(3, *castleA);
  MUnit& u = rUnit(1, a, castleA, UNIT_ARMY, MPoint(30, 30), {100});
  EXPECT_FALSE(u.bEnterCastle(*castleB));
  world.ally(*houseA, *houseB);
  EXPECT_FALSE(u.bEnterCastle(*castleB)) << "not even an ally's";
  EXPECT_FALSE(u.bEnterCastle(MCastleHandle())) << "no castle on its cell";
  EXPECT_TRUE(u.bIsValid());
}

TEST_F(Endings, ATransportEarnsMeritOnlyOutsideItsHomeCastle) {
  MCastle& other = rCastleOnMap(3, houseA, MPoint(30, 30));
  MCommander& a = rRetainer(3, *castleA);
  a.iSetMeritLimit(500);
  for (MCastle* castle : {castleA, &other}) {
    SCOPED_TRACE(castle->iId());
    a.iSetMerit(0);
    MUnit& u = rUnit(1, a, castleA, UNIT_TRANSPORT, castle->pPosition());
    u.iSetGoods(GOODS_MONEY, 100);
    ASSERT_TRUE(u.bEnterCastle(*castle));
    if (castle == castleA) {
      EXPECT_EQ(a.iMerit(), 0);
    } else {
      EXPECT_GE(a.iMerit(), 1);
    }
    // Entering made him one of the castle's commanders; he is taken out before the next pass gives
    // him a unit again.
    castle->bRemoveCommander(a);
  }
}

TEST_F(Endings, SendingAnArmyOfAThousandHomeGivesItsCastleFiveHundred) {
  MCommander& a = rRetainer(3, *castleA);
  // Sections of 600, 300 and 101 make 1001 men. Half of each, rounded down, is 300 + 150 + 50 =
  // 500 soldiers, with 150 horses and 50 guns among them.
  MUnit& u = rUnit(1, a, castleA, UNIT_ARMY, MPoint(30, 30), {600});
  u.iSetSectionTroopType(1, TROOP_CAVALRY);
  u.iSetSectionSoldiers(1, 300);
  u.iSetSectionTroopType(2, TROOP_GUNS);
  u.iSetSectionSoldiers(2, 101);
  u.bSetSectionSpent(0);
  u.bSetCannotAct();
  u.iSetGoods(GOODS_PROVISIONS, 700);
  const int32_t soldiers = castleA->iSoldiers();
  const int32_t horses = castleA->iHorses();
  const int32_t guns = castleA->iGuns();
  u.vSendHome();
  EXPECT_EQ(castleA->iSoldiers(), soldiers + 500);
  EXPECT_EQ(castleA->iHorses(), horses + 150);
  EXPECT_EQ(castleA->iGuns(), guns + 50);
  // Sending home does not end the unit: the same record lives on as a mover bound for its castle,
  // stripped of soldiers, goods and the marks of a spent turn.
  EXPECT_EQ(u.iKind(), UNIT_MOVER);
  EXPECT_EQ(u.iSoldiersOfTypes(0xF), 0);
  EXPECT_EQ(u.iGoodsTotal(), 0);
  EXPECT_FALSE(u.bSectionSpent(0));
  EXPECT_FALSE(u.bCannotAct());
  EXPECT_TRUE(u.bTargetsCastle(*castleA));
  vExpectSoundWorld();
}

TEST_F(Endings, RemovalCancelsEveryMissionAimedAtTheUnitOrItsLeader) {
  const struct {
    const char* name;
    bool noNotice;
    int32_t atUnitAfter;
    int32_t atLeaderAfter;
  } cases[] = {
      {"with notice", false, COMMAND_NONE, COMMAND_NONE},
      // The leader lives on, so a mission aimed at him may stay; one aimed at the
      // freed record may not.
      {"leader without notice", true, COMMAND_NONE, COMMAND_RUMOUR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MCommander& a = rRetainer(3, *castleA);
    MUnit& gone = rUnit(1, a, castleA, UNIT_ARMY, MPoint(30, 30), {100});
    if (c.noNotice) a.bSetNoUnitNotice();
    MUnit& atUnit = rUnit(2, rRetainer(4, *castleB), castleB, UNIT_ARMY, MPoint(34, 30), {100});
    // Missions name their targets by number: 1 is the record of the unit to be removed, 3 below is
    // its leader. A mission left on a freed record would point at whichever unit takes that record
    // next.
    atUnit.iSetMission(COMMAND_ATTACK, TARGET_UNIT, 1, 0);
    MUnit& atLeader = rUnit(3, rRetainer(5, *castleB), castleB, UNIT_SPY, MPoint(36, 30));
    atLeader.iSetMission(COMMAND_RUMOUR, TARGET_COMMANDER, 3, 0);
    gone.vRemove(false);
    EXPECT_FALSE(gone.bIsValid());
    EXPECT_EQ(atUnit.iMission(), c.atUnitAfter);
    EXPECT_EQ(atLeader.iMission(), c.atLeaderAfter);
    EXPECT_TRUE(castleA->pCommanderChain()->bContains(a)) << "he goes back to his castle";
    EXPECT_FALSE(castleA->pUnitChain()->bContains(gone));
    EXPECT_EQ(a.iUnitNumber(), 0);
    vExpectSoundWorld();
    // The flag and both hunting units are cleared away, so the second case starts again with
    // records 1, 2 and 3 free.
    a.bClearNoUnitNotice();
    atUnit.vRemove(false);
    atLeader.vRemove(false);
  }
}

TEST_F(Endings, ALeaderWhoseCastleChangedHandsIsPutOnTheMapAndARoninWithoutCastleDies) {
  MCommander& a = rRetainer(3, *castleA);
  MUnit& u = rUnit(1, a, castleB, UNIT_ARMY, MPoint(30, 30), {100});
  // His castle is A's, but the unit's home castle now belongs to house B.
  a.pSetCastle(*castleA);
  u.vRemove(false);
  // The old record may be free or hold someone else, but it must no longer hold him, so his new
  // unit has to stand in another record.
  EXPECT_FALSE(u.bIsValid() && u.pLeader().pGet() == &a);
  ASSERT_FALSE(a.pUnit().bIsNone()) << "a new unit carries him";
  EXPECT_EQ(a.pUnit()->iKind(), UNIT_RONIN);
  EXPECT_EQ(a.iStatus(), STATUS_RONIN);
  vExpectSoundWorld();

  MCommander& r = rLoner(6, STATUS_RONIN);
  // This leader has no castle to return to and is a ronin already, so the removal ends in his
  // death and not in a further unit.
  MUnit& roninUnit = rUnit(5, r, nullptr, UNIT_RONIN, MPoint(40, 30));
  roninUnit.vRemove(false);
  EXPECT_EQ(r.iStatus(), STATUS_DEAD);
  EXPECT_FALSE(gHexMap.bHasUnit(MPoint(40, 30)));
  vExpectSoundWorld();
}

// A rebel's unit should be in no chain; should it be, its removal must not leave the
// freed record linked.
TEST_F(Endings, ARemovedRebelsUnitLeavesNoLinkInItsCastlesChain) {
  MCommander& rebel = rRetainer(3, *castleA, STATUS_INDEPENDENT);
  MUnit& u = rUnit(1, rebel, castleA, UNIT_ARMY, MPoint(30, 30), {100});
  // Guards the test itself: without the link in place beforehand, the checks after the removal
  // would pass for nothing.
  ASSERT_TRUE(castleA->pUnitChain()->bContains(u));
  u.vRemove(true);
  EXPECT_FALSE(castleA->pUnitChain()->bContains(u));
  // It was the only unit in the chain, so the head must be none too; a stale head would still lead
  // to the freed record.
  EXPECT_TRUE(castleA->pUnitChain()->pHead().bIsNone());
}

// With every unit record taken the leader cannot be put on the map again: he dies
// rather than being left nowhere.
TEST_F(Endings, ALeaderWithNoFreeUnitRecordToStandInDies) {
  MCommander& a = rRetainer(3, *castleA);
  MUnit& u = rUnit(1, a, castleB, UNIT_ARMY, MPoint(30, 30), {100});
  a.pSetCastle(*castleA);
  gAllUnitsValid = 1;  // every record counts as taken
  u.vRemove(false);
  // The flag is global and is put back before the checks, so it touches neither them nor the tests
  // that follow.
  gAllUnitsValid = 0;
  EXPECT_EQ(a.iStatus(), STATUS_DEAD);
  EXPECT_TRUE(a.pUnit().bIsNone());
}

TEST_F(Endings, AUnitBecomingRoninLeavesItsCastleAndCarriesNothing) {
  MCommander& a = rRetainer(3, *castleA);
  MUnit& u = rUnit(1, a, castleA, UNIT_ARMY, MPoint(30, 30), {500});
  u.iSetGoods(GOODS_MONEY, 100);
  MUnit& hunter = rUnit(2, rRetainer(4, *castleB), castleB, UNIT_ARMY, MPoint(34, 30), {100});
  hunter.iSetMission(COMMAND_ATTACK, TARGET_UNIT, 1, 0);
  // Unlike a removal, this keeps the record in use and changes what it is. Missions aimed at it
  // are cancelled all the same, though their target number would still be valid.
  u.vBecomeRonin();
  EXPECT_EQ(u.iKind(), UNIT_RONIN);
  EXPECT_TRUE(u.pHomeCastle().bIsNone());
  EXPECT_FALSE(castleA->pUnitChain()->bContains(u));
  EXPECT_EQ(u.iSoldiersOfTypes(0xF), 0);
  EXPECT_EQ(u.iGoodsTotal(), 0);
  EXPECT_EQ(a.iStatus(), STATUS_RONIN);
  EXPECT_EQ(hunter.iMission(), COMMAND_NONE);
  vExpectSoundWorld();
}

TEST_F(Endings, MissionsFollowACastleThatChangedHands) {
  MCastle& target = rCastleOnMap(3, houseB, MPoint(30, 30));
  // The outcome turns on who may enter. An attack becomes an entry when the castle is now ours or
  // ownerless, and ends when its owner is an ally. An army may still go into an ownerless castle,
  // while a transport loses that mission.
  const struct {
    const char* name;
    int32_t kind;
    int32_t mission;
    MHouse* newOwner;  // nullptr: ownerless
    bool ally;
    int32_t after;
  } cases[] = {
      {"an attack on a castle now ours goes in", UNIT_ARMY, COMMAND_ATTACK, houseA, false, COMMAND_ENTER_CASTLE},
      {"an attack on an ownerless castle goes in", UNIT_ARMY, COMMAND_ATTACK, nullptr, false, COMMAND_ENTER_CASTLE},
      {"an attack on a still hostile castle stays", UNIT_ARMY, COMMAND_ATTACK, houseB, false, COMMAND_ATTACK},
      {"an attack on an ally's castle ends", UNIT_ARMY, COMMAND_ATTACK, houseB, true, COMMAND_NONE},
      {"supplying a lost castle ends", UNIT_TRANSPORT, COMMAND_SUPPLY, houseB, false, COMMAND_NONE},
      {"an army keeps going into an ownerless castle", UNIT_ARMY, COMMAND_ENTER_CASTLE, nullptr, false,
       COMMAND_ENTER_CASTLE},
      {"a transport does not", UNIT_TRANSPORT, COMMAND_ENTER_CASTLE, nullptr, false, COMMAND_NONE},
  };
  MCommander& a = rRetainer(3, *castleA);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.ally) world.ally(*houseA, *houseB);
    target.pSetOwner(c.newOwner != nullptr ? MHouseHandle(*c.newOwner) : MHouseHandle());
    MUnit& u = rUnit(1, a, castleA, c.kind, MPoint(34, 34), {100});
    u.iSetMission(c.mission, TARGET_CASTLE, target.iId(), 0);
    u.bFindMissionTarget(target);
    EXPECT_EQ(u.iMission(), c.after);
    // The third argument, 0, ends the alliance, which would otherwise carry over into the later
    // row where house B holds the castle.
    if (c.ally) world.ally(*houseA, *houseB, 0);
  }
}

TEST_F(Endings, AHouseThatIsGoneIsForgotten) {
  MUnit& envoy = rUnit(1, rRetainer(3, *castleA), castleA, UNIT_ENVOY, MPoint(30, 30));
  envoy.iSetMission(COMMAND_ALLIANCE, TARGET_HOUSE, houseB->iNumber(), 0);
  // Asking with the wrong house first shows that the envoy loses its mission only over the house
  // it is aimed at.
  EXPECT_FALSE(envoy.bForgetHouse(*houseA));
  EXPECT_EQ(envoy.iMission(), COMMAND_ALLIANCE);
  EXPECT_TRUE(envoy.bForgetHouse(*houseB));
  EXPECT_EQ(envoy.iMission(), COMMAND_NONE);
}

TEST_F(Endings, AnEmptyFirstSectionTakesTheFirstMannedOne) {
  MCommander& a = rRetainer(3, *castleA);
  // The list gives soldiers by section: 0 and 1 are empty and 2 holds 700, so section 2 is the
  // first manned one.
  MUnit& u = rUnit(1, a, castleA, UNIT_ARMY, MPoint(30, 30), {0, 0, 700});
  u.iSetSectionTroopType(2, TROOP_MOUNTED_GUNS);
  u.iSetSectionCell(2, 4);
  // Men and grid cell move over unchanged, but the troop type is checked anew against the leader's
  // skills, and the section left behind is emptied to TROOP_NONE.
  ASSERT_TRUE(u.bCompactSections());
  EXPECT_EQ(u.iSectionSoldiers(0), 700);
  EXPECT_EQ(u.iSectionCell(0), 4);
  EXPECT_EQ(u.iSectionTroopType(0), TROOP_FOOT) << "without the mounted-gun skill";
  EXPECT_EQ(u.iSectionSoldiers(2), 0);
  EXPECT_EQ(u.iSectionTroopType(2), TROOP_NONE);
  EXPECT_FALSE(u.bCompactSections()) << "the first section is manned now";
}

}  // namespace
}  // namespace zmtest
