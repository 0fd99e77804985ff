// Persons: the neutral answers of a record not in use, names and their byte limits,
// stored aptitudes, flags and skill bits, work experience, the table names, links
// and the preview copy.
#include "people/commander.h"

#include <gtest/gtest.h>

#include <string>

#include "people/castle.h"
#include "people/house.h"
#include "people/people_tables.h"
#include "platform/sjis.h"
#include "world/world.h"
#include "tests/people/oda_house_fixture.h"
#include "tests/support/world_builder.h"

namespace {

using Persons = OdaHouseTest;

// The number stays readable while the record is not in use. Other values answer by kind: -1 for
// rank, status, aptitudes and portrait, 0 for flags, loyalty and properties, empty text for names,
// and none for links.
TEST_F(Persons, ARecordNotInUseAnswersNeutrally) {
  MCommander& p = gCommanders[99];
  p.vSetNumberLimit(744);
  p.iSetNumber(100);
  EXPECT_FALSE(p.bIsValid());
  EXPECT_EQ(p.iNumber(), 100);
  EXPECT_EQ(p.iRank(), -1);
  EXPECT_EQ(p.iStatus(), -1);
  EXPECT_EQ(p.iFootAptitudeBase(), -1);
  EXPECT_EQ(p.iFootAptitude(), -1);
  EXPECT_EQ(p.iPortrait(), -1);
  EXPECT_TRUE(p.pCastle().bIsNone());
  EXPECT_TRUE(p.pHouse().bIsNone());
  EXPECT_EQ(std::string(p.sFullName()), "");
  EXPECT_EQ(std::string(p.sRankName()), "");
  EXPECT_FALSE(p.bIsDead());
  EXPECT_FALSE(p.bSetActed());
  // The refused mark above must not have reached the stored flags either.
  EXPECT_EQ(p.iStateFlags(), 0);
  EXPECT_EQ(p.iSetLoyalty(50), 0);
  EXPECT_EQ(p.iPropertyValue(15), 0);
  EXPECT_EQ(std::string(p.sSetGivenName("x")), "") << "a record not in use is not named";
}

TEST_F(Persons, NamesKeepTheirSixBytes) {
  MCommander& p = world.person(10, "羽柴", "秀吉");
  // A refused name is answered with empty text and not with the name still stored, so the full
  // name is read next to show that nothing changed.
  EXPECT_EQ(std::string(p.sSetGivenName("ABCDEFG")), "") << "7 bytes are refused";
  EXPECT_EQ(std::string(p.sFullName()), sjisFromUtf8("羽柴秀吉"));
  EXPECT_EQ(std::string(p.sSetGivenName(sjisFromUtf8("藤吉郎").c_str())), sjisFromUtf8("藤吉郎"));
  EXPECT_EQ(std::string(p.sSetFamilyName(sjisFromUtf8("木下秀").c_str())), sjisFromUtf8("木下秀"));
  EXPECT_EQ(std::string(p.sFullName()), sjisFromUtf8("木下秀藤吉郎"));
  // Two names at the limit of 6 bytes each make 12, the longest full name these setters allow.
  EXPECT_EQ(std::string(p.sFullName()).size(), 12u);
  EXPECT_EQ(std::string(p.sPrincessName()), sjisFromUtf8("藤吉郎姫"));
  EXPECT_EQ(std::string(p.sSetFamilyName(nullptr)), "");
}

TEST_F(Persons, StoredAptitudesStayWithinOneToSix) {
  MCommander& p = world.person(10, "羽柴", "秀吉");
  p.iSetFootAptitude(3);
  // An aptitude out of range is refused, not clamped: asking for 0 leaves 3 and does not give 1.
  // Raising and lowering stop at the ends, 6 and 1.
  EXPECT_EQ(p.iSetFootAptitude(0), 3);
  EXPECT_EQ(p.iSetFootAptitude(7), 3);
  p.iSetFootAptitude(6);
  EXPECT_EQ(p.iRaiseFootAptitude(), 6);
  p.iSetNavyAptitude(1);
  EXPECT_EQ(p.iLowerNavyAptitude(), 1);
  EXPECT_EQ(p.iRaiseNavyAptitude(), 2);
  p.iSetCavalryAptitude(5);
  p.iSetGunAptitude(5);
  EXPECT_EQ(p.iLowerGunAptitude(), 4);
}

// Unlike the aptitudes, these values are clamped. Negative ones become 0, merit stays within 0 to
// 500, and loyalty stops at 100.
TEST_F(Persons, ValuesThatMayNotBeNegative) {
  MCommander& p = world.person(10, "羽柴", "秀吉");
  EXPECT_EQ(p.iSetDuty(-3), 0);
  EXPECT_EQ(p.iSetLineage(-1), 0);
  EXPECT_EQ(p.iSetFatherNumber(-7), 0);
  EXPECT_EQ(p.iSetEventFlags(-1), 0);
  EXPECT_EQ(p.iSetMerit(600), 500);
  EXPECT_EQ(p.iLowerMerit(700), 0);
  EXPECT_EQ(p.iRaiseLoyalty(150), 100);
}

TEST_F(Persons, EventFlags) {
  MCommander& p = world.person(10, "羽柴", "秀吉");
  p.iSetEventFlags(0x40);
  // The numbers in these method names are bit values, so 0x40 + 8 + 2 gives 0x4A.
  EXPECT_TRUE(p.bSetEventFlag8());
  EXPECT_TRUE(p.bSetEventFlag2());
  EXPECT_EQ(p.iEventFlags(), 0x4A);
  // Both bits are needed; in 0x4A the bit of value 2 is set and the bit of value 1 is not.
  EXPECT_FALSE(p.bEventFlags1And2());
  EXPECT_TRUE(p.bSetEventFlags1And2());
  EXPECT_EQ(p.iEventFlags(), 3) << "the whole word becomes 3";
  p.bClearEventFlags1And2();
  EXPECT_EQ(p.iEventFlags(), 0);
  // The bits stay below the sign bit; iSetEventFlags stores a negative word as 0.
  p.bSetEventFlagBits(0x7FFF0000);
  EXPECT_EQ(p.iEventFlagsMasked(0x00FF0000), 0x00FF0000);
  // Only the named bits go: 0x7FFF0000 without 0x0F000000 is 0x70FF0000.
  p.bClearEventFlagBits(0x0F000000);
  EXPECT_EQ(p.iEventFlags(), 0x70FF0000);
}

TEST_F(Persons, StateFlagsAndSkillBits) {
  MCommander& p = world.person(10, "羽柴", "秀吉");
  EXPECT_EQ(gCommanderFlagMasks[0], PERSON_NINJA_TRAINING);
  EXPECT_EQ(gCommanderFlagMasks[6], PERSON_NO_UNIT_NOTICE);
  p.bSetNinjaTraining();
  p.bSetPromisedDefection();
  p.bSetNoUnitNotice();
  // Three separate bits add up to 0x4300. Clearing the promised defection takes away 0x0200 and
  // leaves the other two.
  EXPECT_EQ(p.iStateFlags(), 0x4300);
  EXPECT_TRUE(p.bHasPromisedDefection());
  p.bClearPromisedDefection();
  EXPECT_EQ(p.iStateFlags(), 0x4100);

  p.bSetTunnelSkill();
  p.bSetAgricultureSkill();
  p.bSetMountedGunSkill();
  // Skills live in two words. Agriculture (0x01) and tunnelling (0x20) share the domestic one,
  // while mounted guns set 0x08 in the battle one.
  EXPECT_EQ(p.iDomesticSkills(), 0x21);
  EXPECT_EQ(p.iBattleSkills(), 0x08);
  EXPECT_TRUE(p.bTunnelSkillFlag());
  p.bClearAgricultureSkill();
  EXPECT_EQ(p.iDomesticSkills(), 0x20);
}

TEST_F(Persons, TheMonthlyHookClearsTheActedMarkExceptDuringTraining) {
  MCommander& p = world.person(10, "羽柴", "秀吉");
  MCommander& away = world.person(11, "前田", "利家");
  p.bSetActed();
  // Only the training mark is set on this person, yet he must count as having acted once the hook
  // has run.
  away.bSetTraining();
  p.vMonthlyHook();
  away.vMonthlyHook();
  EXPECT_FALSE(p.bHasActed());
  EXPECT_TRUE(away.bHasActed());
}

TEST_F(Persons, WorkExperienceSteps) {
  struct Case {
    // The pair is packed with the level in the high byte and the steps in the low byte, so 0x030B
    // is level 3 with 11 steps. One more step makes twelve and gives level 4 with 0 steps.
    uint16_t before;
    uint16_t after;
  };
  // (level, steps): twelve steps make a level, and the level stops at 11.
  for (const Case& k :
       {Case{0x0000, 0x0001}, Case{0x030B, 0x0400}, Case{0x0B0B, 0x0B00}, Case{0x0B05, 0x0B06}, Case{0x02FF, 0x0300}}) {
    // At level 11 a twelfth step still resets the steps, so 0x0B0B becomes 0x0B00. A step count
    // far out of range, as in 0x02FF, gains one level and no more.
    MWorkExperience pair;
    vStoreWorkExperience(&pair, k.before);
    iAddWorkExperience(&pair);
    EXPECT_EQ(iPackWorkExperience(&pair), k.after) << std::hex << k.before;
  }
  MWorkExperience pair;
  vStoreWorkExperience(&pair, 0x0703);
  // Spending takes levels and leaves the steps alone: 7 - 5 = 2, then 2 - 5 stops at 0, and the 3
  // steps remain in 0x0003.
  EXPECT_EQ(iSpendWorkExperience(&pair, 5), 2);
  EXPECT_EQ(iSpendWorkExperience(&pair, 5), 0);
  EXPECT_EQ(iPackWorkExperience(&pair), 0x0003);
  vClearWorkExperience(&pair);
  EXPECT_EQ(iPackWorkExperience(&pair), 0);
  EXPECT_EQ(iAddWorkExperience(nullptr), 0);

  MCommander& p = world.person(10, "羽柴", "秀吉");
  ASSERT_NE(p.pWorkExperience(WORK_BUILDING), nullptr);
  // A kind without an experience pair and a person not in use both give a null pointer, which
  // iAddWorkExperience accepts and answers with 0.
  EXPECT_EQ(p.pWorkExperience(static_cast<EWorkKind>(3)), nullptr);
  EXPECT_EQ(gCommanders[99].pWorkExperience(WORK_AGRICULTURE), nullptr);
}

TEST_F(Persons, TableNamesAndTheirDashes) {
  MCommander& p = world.person(10, "羽柴", "秀吉");
  p.iSetRank(RANK_ELDER);
  EXPECT_EQ(std::string(p.sRankName()), sjisFromUtf8("家老"));
  // Rank 6 lies past the end of the rank table. The setter takes it, and the name falls back to
  // dashes, not to the empty text of an unused record.
  p.iSetRank(6);
  EXPECT_EQ(std::string(p.sRankName()), sjisFromUtf8("－－－"));
  EXPECT_EQ(std::string(p.sStatusName()), sjisFromUtf8("現役"));
  p.iSetStatus(9);
  EXPECT_EQ(std::string(p.sStatusName()), sjisFromUtf8("－－－"));
  EXPECT_EQ(std::string(p.sProfessionName()), sjisFromUtf8("－－－")) << "no profession";
  p.iSetProfession(PROFESSION_CHRISTIAN);
  EXPECT_EQ(std::string(p.sProfessionName()), sjisFromUtf8("切支丹"));
  p.iSetSex(1);
  EXPECT_EQ(std::string(p.sSexName()), sjisFromUtf8("女性"));
  EXPECT_EQ(iMaxTroopsForRank(3), 3750);
  // Looking up a rank outside the table gives 0, for troops as for merit.
  EXPECT_EQ(iMaxTroopsForRank(6), 0);
  EXPECT_EQ(iMeritForRank(4), 500);
  EXPECT_EQ(iMeritForRank(-1), 0);
}

TEST_F(Persons, StatusPredicates) {
  struct Case {
    int32_t status;
    bool active;
    bool onStage;
    bool uprisingOrIndependent;
  };
  // The columns differ where it matters: uprising leaders are on stage without being active, and
  // an independent person is active and is also grouped with the uprisings.
  const Case cases[] = {{STATUS_DAIMYO, true, true, false},     {STATUS_RETAINER, true, true, false},
                        {STATUS_INDEPENDENT, true, true, true}, {STATUS_RONIN, true, true, false},
                        {STATUS_PRINCESS, false, false, false}, {STATUS_WAITING, false, false, false},
                        {STATUS_IKKO, false, true, true},       {STATUS_PEASANT, false, true, true},
                        {STATUS_DEAD, false, false, false}};
  MCommander& p = world.person(10, "羽柴", "秀吉");
  for (const Case& k : cases) {
    p.iSetStatus(k.status);
    EXPECT_EQ(p.bIsActive(), k.active) << k.status;
    EXPECT_EQ(p.bIsOnStage(), k.onStage) << k.status;
    EXPECT_EQ(p.bIsUprisingOrIndependent(), k.uprisingOrIndependent) << k.status;
  }
  MCommander& born = world.person(720, "若", "殿");
  // The answer hangs on the person's number, since 720 and 716 are otherwise built alike.
  EXPECT_TRUE(born.bIsBornRetainer());
  EXPECT_FALSE(world.person(716, "若", "殿").bIsBornRetainer());
}

TEST_F(Persons, LinksThroughTheCastle) {
  MCastle& castle = world.castle(5, "岐阜", oda, MPoint(30, 40));
  MCommander& p = world.person(10, "羽柴", "秀吉");
  // The head moves in first and is the lord. The retainer then finds his house, daimyo and castle
  // lord through the castle both stay in.
  world.stay(*head, castle);
  world.stay(p, castle);
  EXPECT_EQ(p.pHouse().pGet(), oda);
  EXPECT_EQ(p.pDaimyo().pGet(), head);
  EXPECT_EQ(p.pCastleLord().pGet(), head);
  EXPECT_TRUE(head->bIsCastleLord());
  EXPECT_FALSE(p.bIsCastleLord());
  EXPECT_EQ(p.ptMapPosition().x, 30);
  EXPECT_EQ(p.ptMapPosition().y, 40);
  // A princess has no place on the map, even though she was put in a castle before her status
  // changed.
  p.iSetStatus(STATUS_PRINCESS);
  EXPECT_EQ(p.ptMapPosition().x, -1);
  oda->iSetCrest(5);
  EXPECT_EQ(head->iHouseCrestPicture(), 824);
  MCommander& ronin = world.person(11, "浪", "人", STATUS_RONIN);
  // A ronin reaches the head and the crest of his old house through this link alone, as he stays
  // in no castle.
  ronin.pSetFormerHouse(*oda);
  EXPECT_EQ(ronin.pFormerHouseHead().pGet(), head);
  EXPECT_EQ(ronin.iFormerHouseCrestPicture(), 824);
  EXPECT_TRUE(ronin.bClearFormerHouse());
  EXPECT_FALSE(ronin.bHasFormerHouse());
}

TEST_F(Persons, TheHousePostOfADaimyo) {
  MCastle& castle = world.castle(5, "岐阜", oda);
  world.stay(*head, castle);
  // The posts must exist before the house can be given any of them.
  for (int32_t n = 1; n <= 7; ++n) world.post(n, "役職");
  EXPECT_FALSE(head->bHouseHoldsPost());
  // Post 6 is given before post 4, so the expected answer of 4 is not simply the first post
  // received.
  oda->pGivePost(gWorld.pPost(6));
  oda->pGivePost(gWorld.pPost(4));
  EXPECT_EQ(head->pHousePost()->iNumber(), 4);
  MCommander& p = world.person(10, "羽柴", "秀吉");
  world.stay(p, castle);
  EXPECT_TRUE(p.pHousePost().bIsNone()) << "only a daimyo answers for his house";
}

TEST_F(Persons, APreviewCopiesTheAbilitiesAndFlags) {
  MCommander& source = world.person(10, "羽柴", "秀吉");
  source.iSetLoyalty(77);
  source.iSetPolitics(90);
  source.iSetCombat(60);
  source.iSetIntelligence(108);
  source.bSetTraining();
  // This record is not in use, so its getters would answer neutrally. The test switches
  // gCommanderAllValid on to read what was really copied.
  MCommander& scratch = gCommanders[742];
  scratch.vCopyStatsForPreview(MCommanderHandle());
  EXPECT_EQ(gCommanderAllValid, 0);
  gCommanderAllValid = 1;
  EXPECT_EQ(scratch.iPolitics(), 0) << "the none person copies nothing";
  // Switched off before the second copy, so that the check after it shows the copy leaves the
  // switch off.
  gCommanderAllValid = 0;
  scratch.vCopyStatsForPreview(source);
  EXPECT_EQ(gCommanderAllValid, 0);
  gCommanderAllValid = 1;
  EXPECT_EQ(scratch.iLoyalty(), 77);
  EXPECT_EQ(scratch.iPolitics(), 90);
  EXPECT_EQ(scratch.iCombat(), 60);
  EXPECT_EQ(scratch.iIntelligence(), 108);
  EXPECT_EQ(scratch.iIntelligenceLimit(), 110);
  EXPECT_TRUE(scratch.bIsTraining());
  // The switch is global and would make unused records readable in whatever runs next.
  gCommanderAllValid = 0;
}

TEST_F(Persons, PropertyValuesFollowTheStatus) {
  MCastle& castle = world.castle(5, "岐阜", oda);
  world.stay(*head, castle);
  MCommander& retainer = world.person(10, "羽柴", "秀吉");
  world.stay(retainer, castle);
  retainer.iSetLoyalty(80);
  retainer.iSetMerit(120);
  MCommander& ronin = world.person(11, "浪", "人", STATUS_RONIN);
  MCommander& princess = world.person(701, "お", "市", STATUS_PRINCESS);
  MCommander& ikko = world.person(735, "一", "向", STATUS_IKKO);
  EXPECT_EQ(retainer.iPropertyValue(0), 734);
  EXPECT_EQ(retainer.iPropertyValue(10), 60);
  EXPECT_EQ(retainer.iPropertyValue(11), 59);
  // Properties 17 and 18 are the merit and loyalty set above.
  EXPECT_EQ(retainer.iPropertyValue(17), 120);
  EXPECT_EQ(retainer.iPropertyValue(18), 80);
  EXPECT_EQ(head->iPropertyValue(18), 65535) << "a daimyo sorts above every retainer";
  // -1 marks a property that does not apply to the person's status, as here for a ronin without a
  // castle and below for a princess.
  EXPECT_EQ(ronin.iPropertyValue(10), -1);
  EXPECT_EQ(ronin.iPropertyValue(11), -1);
  EXPECT_EQ(ronin.iPropertyValue(12), -1);
  EXPECT_EQ(princess.iPropertyValue(19), -1);
  EXPECT_EQ(princess.iPropertyValue(22), -1);
  EXPECT_EQ(princess.iPropertyValue(27), 1);
  EXPECT_EQ(ikko.iPropertyValue(27), -1);
  EXPECT_EQ(retainer.iPropertyValue(30), -1) << "no court rank";
  EXPECT_EQ(retainer.iPropertyValue(15), 31);
  EXPECT_EQ(retainer.iPropertyValue(57), 0);
}

}  // namespace
