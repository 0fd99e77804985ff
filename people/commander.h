// The person record: a commander (daimyo, retainer, independent, ronin, uprising
// leader) or a princess, one of the 744 fixed records of gCommanders; record i has
// the record number i + 1. Records are never allocated or freed: a person is
// filled, changed and at last marked dead, keeping his name.
#pragma once

#include <cstdint>

#include "people/work_experience.h"
#include "platform/geometry.h"
#include "world/handles.h"

enum ECommanderStatus : int32_t {
  STATUS_DAIMYO = 0,
  STATUS_RETAINER = 1,
  STATUS_INDEPENDENT = 2,
  STATUS_RONIN = 3,
  STATUS_PRINCESS = 4,
  STATUS_WAITING = 5,
  STATUS_IKKO = 6,
  STATUS_PEASANT = 7,
  STATUS_DEAD = 8,
};

enum ECommanderRank : int32_t {
  RANK_FOOT_CAPTAIN = 0,
  RANK_SAMURAI_GENERAL = 1,
  RANK_COMMANDER = 2,
  RANK_ELDER = 3,
  RANK_SENIOR_ELDER = 4,
  RANK_DAIMYO = 5,
};

enum EProfession : int32_t {
  PROFESSION_NONE = -1,
  PROFESSION_NINJA = 0,
  PROFESSION_TEA_MASTER = 1,
  PROFESSION_SWORDMASTER = 2,
  PROFESSION_MONK = 3,
  PROFESSION_CHRISTIAN = 4,
};

// Bits of the state-flag word.
enum ECommanderFlag : uint16_t {
  PERSON_NINJA_TRAINING = 0x4000,
  PERSON_MOVEMENT_TRAINING = 0x2000,
  PERSON_IN_TRAINING = 0x1000,
  PERSON_ACTED = 0x0800,
  PERSON_HOLDS_COURT_RANK = 0x0400,
  PERSON_PROMISED_DEFECTION = 0x0200,
  PERSON_NO_UNIT_NOTICE = 0x0100,
};

// Bits of the domestic and battle skill words.
enum ESkillBit : uint16_t {
  SKILL_AGRICULTURE = 0x01,
  SKILL_COMMERCE = 0x02,
  SKILL_BUILDING = 0x04,
  SKILL_DIPLOMACY = 0x08,
  SKILL_RECRUIT = 0x10,
  SKILL_TUNNEL = 0x20,
  SKILL_CHARGE = 0x01,
  SKILL_VOLLEY = 0x02,
  SKILL_FIRE_POT = 0x04,
  SKILL_MOUNTED_GUN = 0x08,
};

// The ten skills by number, as gSkillNames lists them: 0..5 are the bits of the
// domestic word in order, 6..9 those of the battle word.
enum class ESkill : int32_t {
  AGRICULTURE = 0,
  COMMERCE = 1,
  BUILDING = 2,
  DIPLOMACY = 3,
  RECRUIT = 4,
  TUNNEL = 5,
  CHARGE = 6,
  VOLLEY = 7,
  FIRE_POT = 8,
  MOUNTED_GUN = 9,
};

// Lineages with a role of their own; 255 is no lineage.
constexpr int32_t kNoLineage = 255;
constexpr int32_t kLineage37 = 37;
constexpr int32_t kLineage42 = 42;
// The limits every loaded person gets.
constexpr int32_t kMeritLimit = 500;
constexpr int32_t kLoyaltyLimit = 100;
constexpr int32_t kAbilityLimit = 110;

// While on, every person counts as in use (only while one record is converted or
// copied for a preview).
extern int32_t gCommanderAllValid;

class MCommander {
 public:
  MCommander() = default;

  bool bIsValid() const { return gCommanderAllValid != 0 || fullName[0] != '\0'; }

  // --- Names (a text of 7 bytes or more is refused: the empty text is returned) -----
  const char* sFullName() const;
  const char* sFullNameCopy() const { return sFullName(); }
  const char* sFamilyName() const;
  const char* sGivenName() const;
  const char* sSetFamilyName(const char* text);
  const char* sSetGivenName(const char* text);
  // Table names; "－－－" for a value outside the table.
  const char* sRankName() const;
  const char* sStatusName() const;
  const char* sSexName() const;
  const char* sProfessionName() const;
  // "%s姫" of the given name.
  const char* sPrincessName() const;

  // --- Plain fields -----------------------------------------------------------------
  MCastleHandle pCastle() const { return bIsValid() ? castle : MCastleHandle(); }
  MCastleHandle pSetCastle(const MCastleHandle& castle);
  int32_t iRank() const;
  int32_t iSetRank(int32_t v);
  int32_t iBirthYear() const;
  int32_t iSetBirthYear(int32_t v);
  int32_t iDebutYear() const;
  int32_t iSetDebutYear(int32_t v);
  int32_t iServiceYear() const;
  int32_t iSetServiceYear(int32_t v);
  // These six never store a negative value.
  int32_t iLifespanClass() const;
  int32_t iSetLifespanClass(int32_t v);
  int32_t iDuty() const;
  int32_t iSetDuty(int32_t v);
  int32_t iAffinity() const;
  int32_t iSetAffinity(int32_t v);
  int32_t iLineage() const;
  int32_t iSetLineage(int32_t v);
  int32_t iFatherNumber() const { return bIsValid() ? father : 0; }
  int32_t iSetFatherNumber(int32_t v);
  int32_t iSpouseNumber() const;
  int32_t iSetSpouseNumber(int32_t v);

  // Merit is raised only by iGainMerit.
  int32_t iMerit() const;
  int32_t iSetMerit(int32_t v);
  int32_t iLowerMerit(int32_t v);
  int32_t iMeritLimit() const;
  int32_t iSetMeritLimit(int32_t v);
  int32_t iLoyalty() const;
  int32_t iSetLoyalty(int32_t v);
  int32_t iRaiseLoyalty(int32_t v);
  int32_t iLowerLoyalty(int32_t v);
  int32_t iLoyaltyLimit() const;
  int32_t iSetLoyaltyLimit(int32_t v);
  int32_t iPolitics() const;
  int32_t iSetPolitics(int32_t v);
  int32_t iRaisePolitics(int32_t v);
  int32_t iLowerPolitics(int32_t v);
  int32_t iPoliticsLimit() const;
  int32_t iSetPoliticsLimit(int32_t v);
  int32_t iCombat() const;
  int32_t iSetCombat(int32_t v);
  int32_t iRaiseCombat(int32_t v);
  int32_t iLowerCombat(int32_t v);
  int32_t iCombatLimit() const;
  int32_t iSetCombatLimit(int32_t v);
  int32_t iIntelligence() const;
  int32_t iSetIntelligence(int32_t v);
  int32_t iRaiseIntelligence(int32_t v);
  int32_t iLowerIntelligence(int32_t v);
  int32_t iIntelligenceLimit() const;
  int32_t iSetIntelligenceLimit(int32_t v);

  // Aptitudes as stored, 1..6 (-1 for a record not in use). A setter stores only
  // 1..6; raising stops at 6 and lowering at 1. Each answers the value afterwards.
  int32_t iFootAptitudeBase() const;
  int32_t iCavalryAptitudeBase() const;
  int32_t iGunAptitudeBase() const;
  int32_t iNavyAptitudeBase() const;
  int32_t iSetFootAptitude(int32_t v) { return iSetAptitude(footAptitude, v); }
  int32_t iSetCavalryAptitude(int32_t v) { return iSetAptitude(cavalryAptitude, v); }
  int32_t iSetGunAptitude(int32_t v) { return iSetAptitude(gunAptitude, v); }
  int32_t iSetNavyAptitude(int32_t v) { return iSetAptitude(navyAptitude, v); }
  int32_t iRaiseFootAptitude() { return iStepAptitude(footAptitude, 1); }
  int32_t iRaiseCavalryAptitude() { return iStepAptitude(cavalryAptitude, 1); }
  int32_t iRaiseGunAptitude() { return iStepAptitude(gunAptitude, 1); }
  int32_t iRaiseNavyAptitude() { return iStepAptitude(navyAptitude, 1); }
  int32_t iLowerFootAptitude() { return iStepAptitude(footAptitude, -1); }
  int32_t iLowerCavalryAptitude() { return iStepAptitude(cavalryAptitude, -1); }
  int32_t iLowerGunAptitude() { return iStepAptitude(gunAptitude, -1); }
  int32_t iLowerNavyAptitude() { return iStepAptitude(navyAptitude, -1); }

  int32_t iPortrait() const;
  int32_t iPortraitIfValid() const { return iPortrait(); }
  int32_t iSetPortrait(int32_t v);
  int32_t iStatus() const { return bIsValid() ? status : -1; }
  int32_t iSetStatus(int32_t v);
  int32_t iSex() const;
  int32_t iSetSex(int32_t v);
  int32_t iProfession() const;
  int32_t iSetProfession(int32_t v);
  int32_t iSpeechCode() const;
  int32_t iSetSpeechCode(int32_t v);
  MHouseHandle pFormerHouse() const;
  MHouseHandle pSetFormerHouse(const MHouseHandle& house);
  bool bHasFormerHouse() const { return !pFormerHouse().bIsNone(); }
  bool bClearFormerHouse();
  MCommanderHandle pLord() const;
  MCommanderHandle pSetLord(const MCommanderHandle& person);

  // --- Event flags: kept within 0..2147483647 ---------------------------------------
  int32_t iEventFlags() const;
  int32_t iSetEventFlags(int32_t v);
  bool bEventFlag1() const { return bEventBit(1); }
  bool bEventFlag2() const { return bEventBit(2); }
  bool bEventFlag4() const { return bEventBit(4); }
  bool bEventFlag8() const { return bEventBit(8); }
  bool bEventFlag16() const { return bEventBit(16); }
  bool bSetEventFlag1() { return bSetEventFlagBits(1); }
  bool bClearEventFlag1() { return bClearEventFlagBits(1); }
  bool bSetEventFlag2() { return bSetEventFlagBits(2); }
  bool bClearEventFlag2() { return bClearEventFlagBits(2); }
  bool bSetEventFlag4() { return bSetEventFlagBits(4); }
  bool bClearEventFlag4() { return bClearEventFlagBits(4); }
  bool bSetEventFlag8() { return bSetEventFlagBits(8); }
  bool bClearEventFlag8() { return bClearEventFlagBits(8); }
  bool bSetEventFlag16() { return bSetEventFlagBits(16); }
  bool bClearEventFlag16() { return bClearEventFlagBits(16); }
  bool bEventFlags1And2() const { return bEventBit(1) && bEventBit(2); }
  // Replaces the whole word by 3.
  bool bSetEventFlags1And2();
  bool bClearEventFlags1And2() { return bClearEventFlagBits(3); }
  bool bSetEventFlagBits(int32_t mask);
  bool bClearEventFlagBits(int32_t mask);
  int32_t iEventFlagsMasked(int32_t mask) const { return iEventFlags() & mask; }

  // --- State flags and skill words --------------------------------------------------
  int32_t iStateFlags() const;
  int32_t iSetStateFlags(int32_t v);
  int32_t iDomesticSkills() const;
  int32_t iSetDomesticSkills(int32_t v);
  int32_t iBattleSkills() const;
  int32_t iSetBattleSkills(int32_t v);
  bool bHasNinjaTraining() const { return bStateFlag(PERSON_NINJA_TRAINING); }
  bool bSetNinjaTraining() { return bChangeStateFlag(PERSON_NINJA_TRAINING, true); }
  bool bClearNinjaTraining() { return bChangeStateFlag(PERSON_NINJA_TRAINING, false); }
  bool bHasMovementTraining() const { return bStateFlag(PERSON_MOVEMENT_TRAINING); }
  bool bSetMovementTraining() { return bChangeStateFlag(PERSON_MOVEMENT_TRAINING, true); }
  bool bClearMovementTraining() { return bChangeStateFlag(PERSON_MOVEMENT_TRAINING, false); }
  bool bIsTraining() const { return bStateFlag(PERSON_IN_TRAINING); }
  bool bSetTraining() { return bChangeStateFlag(PERSON_IN_TRAINING, true); }
  bool bClearTraining() { return bChangeStateFlag(PERSON_IN_TRAINING, false); }
  bool bHasActed() const { return bStateFlag(PERSON_ACTED); }
  bool bSetActed() { return bChangeStateFlag(PERSON_ACTED, true); }
  bool bClearActed() { return bChangeStateFlag(PERSON_ACTED, false); }
  bool bHoldsCourtRankFlag() const { return bStateFlag(PERSON_HOLDS_COURT_RANK); }
  bool bSetHoldsCourtRank() { return bChangeStateFlag(PERSON_HOLDS_COURT_RANK, true); }
  bool bClearHoldsCourtRank() { return bChangeStateFlag(PERSON_HOLDS_COURT_RANK, false); }
  bool bHasPromisedDefection() const { return bStateFlag(PERSON_PROMISED_DEFECTION); }
  bool bSetPromisedDefection() { return bChangeStateFlag(PERSON_PROMISED_DEFECTION, true); }
  bool bClearPromisedDefection() { return bChangeStateFlag(PERSON_PROMISED_DEFECTION, false); }
  bool bNoUnitNotice() const { return bStateFlag(PERSON_NO_UNIT_NOTICE); }
  bool bSetNoUnitNotice() { return bChangeStateFlag(PERSON_NO_UNIT_NOTICE, true); }
  bool bClearNoUnitNotice() { return bChangeStateFlag(PERSON_NO_UNIT_NOTICE, false); }

  // The skill bits as stored, and their set and clear.
  bool bAgricultureSkillFlag() const { return bSkillBit(ESkill::AGRICULTURE); }
  bool bCommerceSkillFlag() const { return bSkillBit(ESkill::COMMERCE); }
  bool bBuildingSkillFlag() const { return bSkillBit(ESkill::BUILDING); }
  bool bDiplomacySkillFlag() const { return bSkillBit(ESkill::DIPLOMACY); }
  bool bRecruitSkillFlag() const { return bSkillBit(ESkill::RECRUIT); }
  bool bTunnelSkillFlag() const { return bSkillBit(ESkill::TUNNEL); }
  bool bChargeSkillFlag() const { return bSkillBit(ESkill::CHARGE); }
  bool bVolleySkillFlag() const { return bSkillBit(ESkill::VOLLEY); }
  bool bFirePotSkillFlag() const { return bSkillBit(ESkill::FIRE_POT); }
  bool bMountedGunSkillFlag() const { return bSkillBit(ESkill::MOUNTED_GUN); }
  bool bSetAgricultureSkill() { return bChangeSkillBit(ESkill::AGRICULTURE, true); }
  bool bClearAgricultureSkill() { return bChangeSkillBit(ESkill::AGRICULTURE, false); }
  bool bSetCommerceSkill() { return bChangeSkillBit(ESkill::COMMERCE, true); }
  bool bClearCommerceSkill() { return bChangeSkillBit(ESkill::COMMERCE, false); }
  bool bSetBuildingSkill() { return bChangeSkillBit(ESkill::BUILDING, true); }
  bool bClearBuildingSkill() { return bChangeSkillBit(ESkill::BUILDING, false); }
  bool bSetDiplomacySkill() { return bChangeSkillBit(ESkill::DIPLOMACY, true); }
  bool bClearDiplomacySkill() { return bChangeSkillBit(ESkill::DIPLOMACY, false); }
  bool bSetRecruitSkill() { return bChangeSkillBit(ESkill::RECRUIT, true); }
  bool bClearRecruitSkill() { return bChangeSkillBit(ESkill::RECRUIT, false); }
  bool bSetTunnelSkill() { return bChangeSkillBit(ESkill::TUNNEL, true); }
  bool bClearTunnelSkill() { return bChangeSkillBit(ESkill::TUNNEL, false); }
  bool bSetChargeSkill() { return bChangeSkillBit(ESkill::CHARGE, true); }
  bool bClearChargeSkill() { return bChangeSkillBit(ESkill::CHARGE, false); }
  bool bSetVolleySkill() { return bChangeSkillBit(ESkill::VOLLEY, true); }
  bool bClearVolleySkill() { return bChangeSkillBit(ESkill::VOLLEY, false); }
  bool bSetFirePotSkill() { return bChangeSkillBit(ESkill::FIRE_POT, true); }
  bool bClearFirePotSkill() { return bChangeSkillBit(ESkill::FIRE_POT, false); }
  bool bSetMountedGunSkill() { return bChangeSkillBit(ESkill::MOUNTED_GUN, true); }
  bool bClearMountedGunSkill() { return bChangeSkillBit(ESkill::MOUNTED_GUN, false); }

  // --- Work experience: agriculture, commerce and building --------------------------
  // The pair of the kind; nullptr for a record not in use or another kind.
  MWorkExperience* pWorkExperience(EWorkKind kind);

  // --- Identity ---------------------------------------------------------------------
  // No validity test for the number and the limits.
  int32_t iNumber() const { return number; }
  int32_t iSetNumber(int32_t n);
  void vSetNumberLimit(int32_t n) { numberLimit = n; }
  int32_t iUnitNumber() const;
  int32_t iSetUnitNumber(int32_t n);
  void vSetUnitNumberLimit(int32_t n) { unitLimit = n; }
  MCommanderHandle pNextInChain() const;
  MCommanderHandle pSetNextInChain(const MCommanderHandle& next);

  // --- Status and sex predicates (no for a record not in use) -----------------------
  bool bIsDaimyo() const { return iStatus() == STATUS_DAIMYO; }
  bool bIsRetainer() const { return iStatus() == STATUS_RETAINER; }
  bool bIsDaimyoOrRetainer() const { return bIsDaimyo() || bIsRetainer(); }
  bool bIsIndependent() const { return iStatus() == STATUS_INDEPENDENT; }
  bool bIsRonin() const { return iStatus() == STATUS_RONIN; }
  bool bIsPrincess() const { return iStatus() == STATUS_PRINCESS; }
  bool bIsWaiting() const { return iStatus() == STATUS_WAITING; }
  bool bIsIkko() const { return iStatus() == STATUS_IKKO; }
  bool bIsPeasant() const { return iStatus() == STATUS_PEASANT; }
  bool bIsUprisingLeader() const { return bIsIkko() || bIsPeasant(); }
  bool bIsUprisingOrIndependent() const { return bIsIndependent() || bIsUprisingLeader(); }
  bool bIsDead() const { return iStatus() == STATUS_DEAD; }
  bool bIsActive() const { return iStatus() >= STATUS_DAIMYO && iStatus() <= STATUS_RONIN; }
  bool bIsOnStage() const { return bIsValid() && !bIsPrincess() && !bIsWaiting() && !bIsDead(); }
  // A retainer of the next generation's records 717..732.
  bool bIsBornRetainer() const { return bIsRetainer() && number >= 717 && number <= 732; }
  bool bIsMale() const { return iSex() == 0; }
  bool bIsFemale() const { return iSex() == 1; }
  bool bProfessionIsNinja() const { return iProfession() == PROFESSION_NINJA; }
  bool bProfessionIsTeaMaster() const { return iProfession() == PROFESSION_TEA_MASTER; }
  bool bProfessionIsSwordmaster() const { return iProfession() == PROFESSION_SWORDMASTER; }
  bool bProfessionIsMonk() const { return iProfession() == PROFESSION_MONK; }
  bool bProfessionIsChristian() const { return iProfession() == PROFESSION_CHRISTIAN; }

  // --- Links and position -----------------------------------------------------------
  // His house is his castle's owner.
  MHouseHandle pHouse() const;
  bool bHouseIsPlayerControlled() const;
  int32_t iHouseCrestPicture() const;
  MCommanderHandle pDaimyo() const;
  // The first person of his castle's chain.
  MCommanderHandle pCastleLord() const;
  bool bIsCastleLord() const;
  MCommanderHandle pFormerHouseHead() const;
  int32_t iFormerHouseCrestPicture() const;
  // For a daimyo, the first post his house holds.
  MPostHandle pHousePost() const;
  bool bHouseHoldsPost() const;
  MUnitHandle pUnit() const;
  bool bHasUnit() const { return !pUnit().bIsNone(); }
  // The soldiers of his army or navy's troop sections; 0 for anything else.
  int32_t iUnitSectionTroops() const;
  // His unit's cell, or his castle's for a daimyo or retainer; (-1, -1) otherwise.
  MPoint ptMapPosition() const;
  bool bDrawPortrait(int32_t x, int32_t y) const;
  int32_t iMaxTroops() const;

  // --- Calendar hooks ---------------------------------------------------------------
  // A person away in training counts as having acted; everyone else may act again.
  void vMonthlyHook();
  void vSeasonalHook() {}
  void vYearlyHook() {}

  // --- Merit, rank, loyalty and age -------------------------------------------------
  // Distance 0..8 of the two affinities on a circle of 16.
  int32_t iAffinityDistance(const MCommanderHandle& other) const;
  // 1 in his year of birth.
  int32_t iAge() const;
  bool bHasDebuted() const;
  int32_t iYearsServed() const;
  // Rank of a retainer from his merit; answers the change.
  int32_t iUpdateRankFromMerit();
  int32_t iGainMerit(int32_t amount, bool tell);
  int32_t iHalveMeritAndRerank();
  int32_t iPromoteOneRank();
  // Loyalty toward the head of the house: 48 + a draw below 30 - the affinity
  // distance; answers the value before the cap.
  int32_t iRollLoyaltyFor(const MHouseHandle& house);
  // The loyalty after this month's upkeep of his castle.
  int32_t iMonthlyLoyalty() const;
  // The same for a person of a valid castle whose gold expense and pay points
  // (mask 3) are given: the castle's upkeep works them out once for all its people.
  int32_t iMonthlyLoyaltyAtPay(int32_t expense, int32_t payPoints) const;
  // The kind (0 foot, 1 cavalry, 2 gun) of his n-th best stored land aptitude.
  int32_t iAptitudeByOrder(int32_t n) const;

  // --- Kinship ----------------------------------------------------------------------
  MCommanderHandle pFather() const;
  MCommanderHandle pSpouse() const;
  // Only this person's side of a marriage: call it on both.
  MCommanderHandle pSetSpouse(const MCommanderHandle& other);
  bool bIsSpouseOf(const MCommanderHandle& other) const;
  bool bHasNoSpouse() const;
  bool bOfLineage42() const;
  bool bOfLineage37() const;
  bool bIsChildOf(const MCommanderHandle& other) const;
  bool bIsParentOrChildOf(const MCommanderHandle& other) const;
  bool bIsSiblingOf(const MCommanderHandle& other) const;
  bool bIsParentOrChildByMarriage(const MCommanderHandle& other) const;
  bool bIsSiblingInLaw(const MCommanderHandle& other) const;
  bool bIsRelatedTo(const MCommanderHandle& other) const;
  bool bIsInLaw(const MCommanderHandle& other) const;
  bool bIsKinOf(const MCommanderHandle& other) const;
  bool bIsKinOfDaimyo() const;
  MCommanderHandle pEldestChild() const;
  // 0 (the head's eldest child) .. 6 (anyone); -1 when either is not in use.
  int32_t iHeirClass(const MCommanderHandle& head) const;
  // Whether this person goes before the other among heirs. Not an ordering (it is
  // not transitive): it serves only the scans that keep the current choice unless
  // the next candidate goes before it. Never use it to sort.
  bool bPrecedesInSuccession(const MCommanderHandle& other) const;
  MCommanderHandle pFirstLivingByAge() const;
  // Precedence of two persons of one house; a castle's chain stays in this order.
  bool bOutranks(const MCommanderHandle& other) const;
  MCommanderHandle pPrincessGuardian() const;
  bool bIsPrincessGuardian(const MCommanderHandle& princess) const;

  // --- Treasures --------------------------------------------------------------------
  int32_t iTreasuresOwnedInRange(bool stopAtFirst, int32_t first, int32_t last) const;
  bool bOwnsTreasureInRange(int32_t first, int32_t last) const;
  bool bOwnsTreasure(const MTreasureHandle& treasure) const;
  bool bOwnsTreasureNumber(int32_t n) const;
  bool bOwnsTeaTreasure() const;
  bool bOwnsChargeTreasure() const;
  bool bOwnsCavalryTreasure() const { return bOwnsChargeTreasure(); }
  bool bOwnsMountedGunTreasure() const;
  bool bOwnsSwordTreasure() const;
  bool bOwnsVolleyTreasure() const;
  bool bOwnsLongLifeTreasure() const;
  bool bOwnsNinjaTreasure() const;
  bool bOwnsRecruitTreasure() const;
  bool bOwnsAgricultureTreasure() const;
  bool bOwnsDiplomacyTreasure() const;
  bool bOwnsDiplomacyTreasure2() const { return bOwnsDiplomacyTreasure(); }
  bool bOwnsTunnelTreasure() const;
  bool bOwnsBuildingTreasure() const;
  bool bOwnsChristianTreasure() const;
  bool bOwnsMonkTreasure() const;
  bool bOwnsFirePotTreasure() const;
  bool bOwnsCommerceTreasure() const;
  bool bOwnsMapTreasure() const;
  // The largest aptitude bonus among his treasures for the troop kind.
  int32_t iFootTreasureBonus() const;
  int32_t iCavalryTreasureBonus() const;
  int32_t iGunTreasureBonus() const;
  int32_t iNavyTreasureBonus() const;
  // Stored aptitude plus the treasure bonus, at most 6; -1 for a record not in use.
  int32_t iFootAptitude() const;
  int32_t iCavalryAptitude() const;
  int32_t iGunAptitude() const;
  int32_t iNavyAptitude() const;

  // Professions and skills: by profession or skill bit, or by a treasure that grants
  // them.
  bool bIsNinja() const;
  bool bIsTeaMaster() const;
  bool bIsSwordmaster() const;
  bool bIsMonk() const;
  bool bIsChristian() const;
  bool bHasAgricultureSkill() const;
  bool bHasCommerceSkill() const;
  bool bHasBuildingSkill() const;
  bool bHasDiplomacySkill() const;
  bool bHasRecruitSkill() const;
  bool bHasTunnelSkill() const;
  bool bHasChargeSkill() const;
  bool bHasVolleySkill() const;
  bool bHasFirePotSkill() const;
  bool bHasMountedGunSkill() const;
  // 0..5 in the order 農業 商業 建設 外交 登用 抜穴; no for any other.
  bool bHasDomesticSkill(int32_t skill) const;

  void vBestTreasureBonuses(int32_t abilityMask, int32_t& politicsBonus, int32_t& combatBonus,
                            int32_t& intelligenceBonus) const;
  MTreasureHandle pGiveTreasure(const MTreasureHandle& treasure);
  void vTakeTreasure(const MTreasureHandle& treasure, bool toDaimyo);
  void vGiveAllTreasuresTo(const MCommanderHandle& person);

  // --- Court ranks ------------------------------------------------------------------
  // The n-th rank he holds in table order, from 1 (his best).
  MCourtRankHandle pCourtRankHeld(int32_t n) const;
  int32_t iCourtRanksHeld() const;
  bool bHoldsCourtRank(const MCourtRankHandle& rank) const;
  // A rank of grade n (0..22) or better.
  bool bHoldsCourtRankOfGrade(int32_t grade) const;
  bool bHoldsCourtRankOfGrade6() const { return bHoldsCourtRankOfGrade(6); }
  bool bHoldsCourtRankOfGrade13() const { return bHoldsCourtRankOfGrade(13); }
  bool bHoldsCourtRankOfGrade15() const { return bHoldsCourtRankOfGrade(15); }
  bool bHoldsTopCourtGrade() const;
  int32_t iCourtRankEffect(int32_t value) const;
  void vGrantCourtRank(const MCourtRankHandle& rank);
  void vRefreshCourtRankFlag(bool dropAll);
  // Every rank goes to the heir when its grade is at most the limit (-1: 22), else
  // to nobody.
  void vPassCourtRanks(const MCommanderHandle& heir, int32_t gradeLimit);
  void vPassCourtRanksOnDeath(const MCommanderHandle& heir, int32_t gradeLimit);

  // --- Life events (each does nothing, answering 0 or false, for a record not in
  // use; the creations fill a free record whether or not it is in use) -----------
  // Service of the castle's owner at the castle, or independence without a castle;
  // rank -1 keeps a daimyo's or retainer's rank and merit.
  bool bEnterService(const MCastleHandle& castle, int32_t loyalty, const MCommanderHandle& lord, int32_t rank);
  // Becomes a ronin where he stands; no unit is made.
  void vBecomeRonin();
  // Becomes a ronin leading a ronin unit (the none unit: the first free record) at
  // the cell (outside the map: one step from his castle or the palace).
  bool bPlaceUnit(const MUnitHandle& unit, const MPoint& cell);
  // Leaves his house with a ronin unit by his castle; dies when no unit record is
  // free.
  bool bLeaveHouse();
  // His ranks and treasures pass within the house (the none house: his castle's
  // owner); a daimyo's are left to the succession of his house.
  bool bDie(const MHouseHandle& house);
  // Head of the house (the none house: the house record is not touched).
  bool bBecomeDaimyo(const MHouseHandle& house);
  // A new house at the castle; the none house takes the first free house record,
  // the none castle his own.
  bool bFoundHouse(const MHouseHandle& house, const MCastleHandle& castle);
  void vPassTreasuresOnDeath(const MHouseHandle& house, const MCommanderHandle& heir);
  // Settles the princesses tied to him once he is dead.
  void vReassignPrincesses();
  // A name that is missing, empty or longer than 6 bytes is left as it is.
  void vSetIdentity(const char* family, const char* given, int32_t newSex, int32_t newPortrait, int32_t newSpeechCode);
  bool bCreateDaughter(const MCommanderHandle& father, const char* given, int32_t newPortrait, bool asRetainer);
  bool bCreatePeasantLeader();
  bool bCreateMonkLeader(const MCommanderHandle& newLord);

  // --- Recruiting, defection and plots ----------------------------------------------
  // The loyalty he brings to a house he is recruited into (the head of that house
  // and the recruiter), 0..90.
  int32_t iRecruitLoyalty(const MCommanderHandle& recruiter, const MCommanderHandle& head) const;
  bool bRecruitInto(const MCastleHandle& castle, const MCommanderHandle& recruiter);
  int32_t iLoyaltyOnJoining(const MHouseHandle& house, int32_t a) const;
  bool bWillDefectTo(const MHouseHandle& house) const;
  // Whether a retainer of a castle that passed from the former owner goes over.
  bool bJoinsConqueror(const MHouseHandle& house, const MHouseHandle& formerOwner) const;
  bool bRoninAccepts(const MCommanderHandle& recruiter) const;
  // Percent chances of this agent's plots against the target. Money -1 takes the
  // term from the money his unit carries; nothing is paid here: the caller that
  // makes the attempt pays once, through iPayForPlotAttempt, after asking.
  int32_t iBetrayalPlotChance(const MCommanderHandle& target, int32_t money) const;
  int32_t iRebellionChance(const MCommanderHandle& target, int32_t money) const;
  // The money term of a plot: the money given, or with -1 the money his unit
  // carries (at most 200) / 6. With -1 and no unit a plot cannot be made: each
  // plot answers 0 then.
  int32_t iPlotMoneyTerm(int32_t money) const;
  // A player house's agent pays 200 of his unit's money for an attempt; answers the
  // money his unit still carries.
  int32_t iPayForPlotAttempt();
  // Sabotage at the castle, the attempt itself (money -1 is paid here): 0 failure,
  // 1 defence damaged, 2 defence and food damaged; the losses are written out (0 on
  // failure) for the caller to apply.
  int32_t iSabotageOutcome(const MCastleHandle& castle, int32_t money, int32_t& defenceLoss, int32_t& foodLoss);
  // The unit command a computer agent is given against the person; -1 for none.
  int32_t iChooseAgentMission(const MCommanderHandle& target) const;

  // --- Lists, preview and save form -------------------------------------------------
  // The numbered person properties (0..56) of the person lists and messages: the
  // text written into the caller's buffer (whole or not at all; the buffer is
  // returned, the empty text without one), the sort and message value, and the
  // picture of a property shown as one (-1 for none).
  const char* sPropertyText(int32_t property, char* buffer, int32_t size) const;
  int32_t iPropertyValue(int32_t property) const;
  int32_t iPictureProperty(int32_t property) const;
  // A scratch record takes the source's loyalty, abilities and state flags.
  void vCopyStatsForPreview(const MCommanderHandle& source);
  // The 92-byte save record.
  void vStoreSaveRecord(uint8_t* record) const;
  void vLoadSaveRecord(const uint8_t* record);
  static uint16_t iRecordChecksum(const uint8_t* record);

 private:
  bool bStateFlag(uint16_t mask) const { return (iStateFlags() & mask) != 0; }
  bool bChangeStateFlag(uint16_t mask, bool on);
  bool bEventBit(int32_t mask) const { return (iEventFlags() & mask) != 0; }
  bool bSkillBit(ESkill skill) const;
  bool bChangeSkillBit(ESkill skill, bool on);
  int32_t iSetAptitude(int32_t& field, int32_t v);
  int32_t iStepAptitude(int32_t& field, int32_t step);
  int32_t iEffectiveAptitude(int32_t base, int32_t bonus) const;
  // One ability loses a treasure bonus (not below 0) and gains another (within its
  // limit); the ability is named by its treasure bit (1, 2 or 4).
  void vReplaceBonus(int32_t abilityBit, int32_t lose, int32_t gain);
  // Where the treasure beats the best bonus held for an ability, the ability takes
  // its value in place of that bonus (gained) or gives it back for it (lost).
  void vShiftBestBonuses(const MTreasureHandle& treasure, bool gained);
  void vRebuildFullName();
  // Tells the castle-to-persons index that his status, castle or name may have
  // changed; every write of those calls it.
  void vPlaceChanged() const;
  // The princess settlement after a death, with the spouse he had before the
  // marriage was dissolved.
  void vSettlePrincesses(int32_t formerSpouse);
  // Writes both names of a record being filled, in use or not; refuses (changing
  // nothing) a name of 7 bytes or more, or two empty names.
  bool bFillNames(const char* family, const char* given);
  // What a generated peasant or monk leader shares: the names from the tails, a
  // grown man's birth year and this year's debut and service; then the low rank, no
  // merit, a drawn duty and affinity, no kin, no castle and the given lord.
  bool bStartGeneratedLeader(const char* family, const char* const (&tails)[15]);
  void vFinishGeneratedLeader(const MCommanderHandle& newLord, int32_t speech);

  char familyName[7] = {};
  char givenName[7] = {};
  char fullName[14] = {};
  MCastleHandle castle;
  int32_t rank = 0;
  int32_t birthYear = 0;
  int32_t debutYear = 0;
  int32_t serviceYear = 0;
  int32_t lifespanClass = 0;
  int32_t duty = 0;
  int32_t affinity = 0;
  int32_t merit = 0;
  int32_t meritLimit = 0;
  int32_t loyalty = 0;
  int32_t loyaltyLimit = 0;
  int32_t politics = 0;
  int32_t politicsLimit = 0;
  int32_t combat = 0;
  int32_t combatLimit = 0;
  int32_t intelligence = 0;
  int32_t intelligenceLimit = 0;
  int32_t footAptitude = 0;
  int32_t cavalryAptitude = 0;
  int32_t gunAptitude = 0;
  int32_t navyAptitude = 0;
  int32_t portrait = 0;
  int32_t status = 0;
  int32_t sex = 0;
  int32_t profession = 0;
  int32_t lineage = 0;
  int32_t father = 0;
  int32_t spouse = 0;
  int32_t speechCode = 0;
  MHouseHandle formerHouse;
  MCommanderHandle lord;
  int32_t eventFlags = 0;
  uint16_t stateFlags = 0;
  uint16_t domesticSkills = 0;
  uint16_t battleSkills = 0;
  MWorkExperience workExperience[3];
  int32_t number = 0;
  int32_t numberLimit = 0;
  int32_t unitNumber = 0;
  int32_t unitLimit = 0;
  MCommanderHandle nextInChain;
};

extern MCommander gCommanders[744];

// While on, each answer of MRelativesOf is worked out again by bIsRelatedTo and a
// difference stops the program.
extern int32_t gCheckRelatives;

// bIsRelatedTo of one person asked of many others in a walk that changes no one:
// what the person's side of each tie reads (his number, father, spouse and
// lineage) is read once, and each other person's side without the calls.
class MRelativesOf {
 public:
  explicit MRelativesOf(const MCommanderHandle& person);
  // person->bIsRelatedTo(other), as long as nobody's father, spouse, lineage or
  // use changed since this was made.
  bool bIncludes(const MCommanderHandle& other) const;

 private:
  bool bWorkOut(const MCommanderHandle& other) const;

  MCommanderHandle person;
  bool valid = false;
  int32_t number = 0;
  int32_t father = 0;
  int32_t lineage = 0;
  MCommanderHandle fatherRecord;
  MCommanderHandle spouseRecord;
};

// The troop limit and the merit of a rank; 0 outside 0..5.
int32_t iMaxTroopsForRank(int32_t rank);
int32_t iMeritForRank(int32_t rank);

// Helpers of the link setters: store a record reference into a handle field and
// also hand it back through an out-parameter.
MCommanderHandle pSetCommanderHandle(MCommanderHandle& field, const MCommanderHandle& person, MCommanderHandle& out);
void vStoreCastleHandle(MCastleHandle& field, const MCastleHandle& castle, MCastleHandle& out);
void vStoreCommanderHandle(MCommanderHandle& field, const MCommanderHandle& person, MCommanderHandle& out);
// A person test that always passes.
bool bAlwaysTrue();

// Tells every unit in use that the person changed, so that missions aimed at him
// follow him; nothing for the none person or a person with the no-notice flag.
void vNotifyUnitsOfCommander(const MCommanderHandle& person);
