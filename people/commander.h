// The person record: a commander (daimyo, retainer, independent, ronin, uprising
// leader) or a princess, one of the 744 fixed records of gCommanders.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "shell/handles.h"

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

// While on, every person counts as in use (only while one record is converted).
extern int32_t gCommanderAllValid;

class MCommander {
 public:
  MCommander() = default;

  bool bIsValid() const { return gCommanderAllValid != 0 || fullName[0] != '\0'; }

  // Names. A text of 7 bytes or more is refused (the empty text is returned).
  const char* sFullName() const;
  const char* sFamilyName() const;
  const char* sGivenName() const;
  const char* sSetFamilyName(const char* text);
  const char* sSetGivenName(const char* text);

  MCastleHandle pCastle() const;
  MCastleHandle pSetCastle(const MCastleHandle& castle);
  int32_t iRank() const;
  int32_t iSetRank(int32_t v);
  int32_t iBirthYear() const;
  int32_t iSetBirthYear(int32_t v);
  int32_t iServiceYear() const;
  int32_t iSetServiceYear(int32_t v);

  int32_t iMerit() const;
  int32_t iSetMerit(int32_t v);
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

  int32_t iStatus() const;
  int32_t iSetStatus(int32_t v);
  int32_t iSex() const;
  int32_t iSetSex(int32_t v);
  int32_t iProfession() const;
  int32_t iSetProfession(int32_t v);
  int32_t iLineage() const;
  int32_t iSetLineage(int32_t v);
  int32_t iFatherNumber() const;
  int32_t iSetFatherNumber(int32_t v);
  int32_t iSpouseNumber() const;
  int32_t iSetSpouseNumber(int32_t v);

  int32_t iEventFlags() const;
  int32_t iSetEventFlags(int32_t v);
  bool bEventFlag4() const;
  int32_t iStateFlags() const;
  int32_t iSetStateFlags(int32_t v);
  int32_t iDomesticSkills() const;
  int32_t iSetDomesticSkills(int32_t v);
  int32_t iBattleSkills() const;
  int32_t iSetBattleSkills(int32_t v);

  bool bHasNinjaTraining() const { return bStateFlag(PERSON_NINJA_TRAINING); }
  bool bIsTraining() const { return bStateFlag(PERSON_IN_TRAINING); }
  bool bSetTraining() { return bChangeStateFlag(PERSON_IN_TRAINING, true); }
  bool bClearTraining() { return bChangeStateFlag(PERSON_IN_TRAINING, false); }
  bool bHasActed() const { return bStateFlag(PERSON_ACTED); }
  bool bSetActed() { return bChangeStateFlag(PERSON_ACTED, true); }
  bool bClearActed() { return bChangeStateFlag(PERSON_ACTED, false); }
  bool bHoldsCourtRankFlag() const { return bStateFlag(PERSON_HOLDS_COURT_RANK); }
  bool bSetHoldsCourtRank() { return bChangeStateFlag(PERSON_HOLDS_COURT_RANK, true); }
  bool bClearHoldsCourtRank() { return bChangeStateFlag(PERSON_HOLDS_COURT_RANK, false); }

  int32_t iNumber() const { return number; }
  int32_t iSetNumber(int32_t n);
  void vSetNumberLimit(int32_t n) { numberLimit = n; }
  int32_t iUnitNumber() const;
  int32_t iSetUnitNumber(int32_t n);
  void vSetUnitNumberLimit(int32_t n) { unitLimit = n; }
  MCommanderHandle pNextInChain() const;
  MCommanderHandle pSetNextInChain(const MCommanderHandle& next);

  // Status predicates (no for a record not in use).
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

  // Links through the castle: his house is the castle's owner.
  MHouseHandle pHouse() const;
  MCommanderHandle pDaimyo() const;
  MUnitHandle pUnit() const;
  bool bHasUnit() const { return !pUnit().bIsNone(); }

  // Age and service.
  int32_t iAge() const;
  int32_t iYearsServed() const;

  // Kinship.
  MCommanderHandle pFather() const;
  MCommanderHandle pSpouse() const;
  bool bIsSpouseOf(const MCommanderHandle& other) const;
  bool bHasNoSpouse() const;
  bool bIsChildOf(const MCommanderHandle& other) const;
  bool bIsParentOrChildOf(const MCommanderHandle& other) const;
  bool bIsSiblingOf(const MCommanderHandle& other) const;
  bool bIsParentOrChildByMarriage(const MCommanderHandle& other) const;
  bool bIsSiblingInLaw(const MCommanderHandle& other) const;
  bool bIsRelatedTo(const MCommanderHandle& other) const;
  bool bIsInLaw(const MCommanderHandle& other) const;
  bool bIsKinOf(const MCommanderHandle& other) const;
  bool bIsKinOfDaimyo() const;
  // Precedence of two persons of one house; a castle's chain stays in this order.
  bool bOutranks(const MCommanderHandle& other) const;
  MCommanderHandle pPrincessGuardian() const;
  bool bIsPrincessGuardian(const MCommanderHandle& princess) const;

  // Treasures and court ranks he holds, and what they grant.
  int32_t iTreasuresOwnedInRange(bool stopAtFirst, int32_t first, int32_t last) const;
  bool bOwnsTreasureInRange(int32_t first, int32_t last) const;
  bool bOwnsTreasure(const MTreasureHandle& treasure) const;
  bool bIsNinja() const;
  bool bHasAgricultureSkill() const;
  bool bHasCommerceSkill() const;
  bool bHasBuildingSkill() const;
  bool bHasDiplomacySkill() const;
  bool bHasRecruitSkill() const;
  bool bHasTunnelSkill() const;
  void vBestTreasureBonuses(int32_t abilityMask, int32_t& politicsBonus, int32_t& combatBonus,
                            int32_t& intelligenceBonus) const;
  MTreasureHandle pGiveTreasure(const MTreasureHandle& treasure);
  void vTakeTreasure(const MTreasureHandle& treasure, bool toDaimyo);
  MCourtRankHandle pCourtRankHeld(int32_t n) const;
  int32_t iCourtRanksHeld() const;

  // Sort and message value of a numbered person property (0..56).
  int32_t iPropertyValue(int32_t property) const;
  // The 92-byte save record.
  void vStoreSaveRecord(uint8_t* record) const;
  void vLoadSaveRecord(const uint8_t* record);

 private:
  bool bStateFlag(uint16_t mask) const { return (iStateFlags() & mask) != 0; }
  bool bChangeStateFlag(uint16_t mask, bool on);
  // One ability loses a treasure bonus (not below 0) and gains another (within its
  // limit); the ability is named by its treasure bit (1, 2 or 4).
  void vReplaceBonus(int32_t abilityBit, int32_t lose, int32_t gain);
  void vRebuildFullName();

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
  uint8_t workExperience[3][2] = {};
  int32_t number = 0;
  int32_t numberLimit = 0;
  int32_t unitNumber = 0;
  int32_t unitLimit = 0;
  MCommanderHandle nextInChain;
};

extern MCommander gCommanders[744];
