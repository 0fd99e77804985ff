#include "people/commander.h"

#include <cstring>

#include "people/castle.h"
#include "people/house.h"
#include "shell/game_state.h"
#include "shell/saturating.h"
#include "shell/world.h"

int32_t gCommanderAllValid = 0;
MCommander gNoneCommander;
MCommander gCommanders[744];

namespace {

constexpr int32_t kNameBytes = 7;

// A value that may not be negative.
int32_t iNotNegative(int32_t v) { return v < 0 ? 0 : v; }

}  // namespace

void MCommander::vRebuildFullName() {
  const size_t family = std::strlen(familyName);
  const size_t given = std::strlen(givenName);
  std::memcpy(fullName, familyName, family);
  std::memcpy(fullName + family, givenName, given);
  fullName[family + given] = '\0';
}

const char* MCommander::sFullName() const { return bIsValid() ? fullName : ""; }
const char* MCommander::sFamilyName() const { return bIsValid() ? familyName : ""; }
const char* MCommander::sGivenName() const { return bIsValid() ? givenName : ""; }

const char* MCommander::sSetFamilyName(const char* text) {
  if (!bIsValid() || text == nullptr || std::strlen(text) >= kNameBytes) return "";
  std::strcpy(familyName, text);
  vRebuildFullName();
  return familyName;
}

const char* MCommander::sSetGivenName(const char* text) {
  if (!bIsValid() || text == nullptr || std::strlen(text) >= kNameBytes) return "";
  std::strcpy(givenName, text);
  vRebuildFullName();
  return givenName;
}

MCastleHandle MCommander::pCastle() const { return bIsValid() ? castle : MCastleHandle(); }

MCastleHandle MCommander::pSetCastle(const MCastleHandle& c) {
  if (!bIsValid()) return MCastleHandle();
  castle = c;
  return castle;
}

int32_t MCommander::iRank() const { return bIsValid() ? rank : -1; }
int32_t MCommander::iSetRank(int32_t v) { return bIsValid() ? rank = v : 0; }
int32_t MCommander::iBirthYear() const { return bIsValid() ? birthYear : 0; }
int32_t MCommander::iSetBirthYear(int32_t v) { return bIsValid() ? birthYear = v : 0; }
int32_t MCommander::iServiceYear() const { return bIsValid() ? serviceYear : 0; }
int32_t MCommander::iSetServiceYear(int32_t v) { return bIsValid() ? serviceYear = v : 0; }

int32_t MCommander::iMerit() const { return bIsValid() ? merit : 0; }
int32_t MCommander::iSetMerit(int32_t v) { return bIsValid() ? merit = iSatSet(v, meritLimit) : 0; }
int32_t MCommander::iMeritLimit() const { return bIsValid() ? meritLimit : 0; }
int32_t MCommander::iSetMeritLimit(int32_t v) { return bIsValid() ? meritLimit = v : 0; }
int32_t MCommander::iLoyalty() const { return bIsValid() ? loyalty : 0; }
int32_t MCommander::iSetLoyalty(int32_t v) { return bIsValid() ? loyalty = iSatSet(v, loyaltyLimit) : 0; }
int32_t MCommander::iRaiseLoyalty(int32_t v) { return bIsValid() ? loyalty = iSatAdd(loyalty, v, loyaltyLimit) : 0; }
int32_t MCommander::iLowerLoyalty(int32_t v) { return bIsValid() ? loyalty = iSatSub(loyalty, v) : 0; }
int32_t MCommander::iLoyaltyLimit() const { return bIsValid() ? loyaltyLimit : 0; }
int32_t MCommander::iSetLoyaltyLimit(int32_t v) { return bIsValid() ? loyaltyLimit = v : 0; }
int32_t MCommander::iPolitics() const { return bIsValid() ? politics : 0; }
int32_t MCommander::iSetPolitics(int32_t v) { return bIsValid() ? politics = iSatSet(v, politicsLimit) : 0; }
int32_t MCommander::iRaisePolitics(int32_t v) {
  return bIsValid() ? politics = iSatAdd(politics, v, politicsLimit) : 0;
}
int32_t MCommander::iLowerPolitics(int32_t v) { return bIsValid() ? politics = iSatSub(politics, v) : 0; }
int32_t MCommander::iPoliticsLimit() const { return bIsValid() ? politicsLimit : 0; }
int32_t MCommander::iSetPoliticsLimit(int32_t v) { return bIsValid() ? politicsLimit = v : 0; }
int32_t MCommander::iCombat() const { return bIsValid() ? combat : 0; }
int32_t MCommander::iSetCombat(int32_t v) { return bIsValid() ? combat = iSatSet(v, combatLimit) : 0; }
int32_t MCommander::iRaiseCombat(int32_t v) { return bIsValid() ? combat = iSatAdd(combat, v, combatLimit) : 0; }
int32_t MCommander::iLowerCombat(int32_t v) { return bIsValid() ? combat = iSatSub(combat, v) : 0; }
int32_t MCommander::iCombatLimit() const { return bIsValid() ? combatLimit : 0; }
int32_t MCommander::iSetCombatLimit(int32_t v) { return bIsValid() ? combatLimit = v : 0; }
int32_t MCommander::iIntelligence() const { return bIsValid() ? intelligence : 0; }
int32_t MCommander::iSetIntelligence(int32_t v) {
  return bIsValid() ? intelligence = iSatSet(v, intelligenceLimit) : 0;
}
int32_t MCommander::iRaiseIntelligence(int32_t v) {
  return bIsValid() ? intelligence = iSatAdd(intelligence, v, intelligenceLimit) : 0;
}
int32_t MCommander::iLowerIntelligence(int32_t v) {
  return bIsValid() ? intelligence = iSatSub(intelligence, v) : 0;
}
int32_t MCommander::iIntelligenceLimit() const { return bIsValid() ? intelligenceLimit : 0; }
int32_t MCommander::iSetIntelligenceLimit(int32_t v) { return bIsValid() ? intelligenceLimit = v : 0; }

int32_t MCommander::iStatus() const { return bIsValid() ? status : -1; }
int32_t MCommander::iSetStatus(int32_t v) { return bIsValid() ? status = v : 0; }
int32_t MCommander::iSex() const { return bIsValid() ? sex : -1; }
int32_t MCommander::iSetSex(int32_t v) { return bIsValid() ? sex = v : 0; }
int32_t MCommander::iProfession() const { return bIsValid() ? profession : -1; }
int32_t MCommander::iSetProfession(int32_t v) { return bIsValid() ? profession = v : 0; }
int32_t MCommander::iLineage() const { return bIsValid() ? lineage : 0; }
int32_t MCommander::iSetLineage(int32_t v) { return bIsValid() ? lineage = iNotNegative(v) : 0; }
int32_t MCommander::iFatherNumber() const { return bIsValid() ? father : 0; }
int32_t MCommander::iSetFatherNumber(int32_t v) { return bIsValid() ? father = iNotNegative(v) : 0; }
int32_t MCommander::iSpouseNumber() const { return bIsValid() ? spouse : 0; }
int32_t MCommander::iSetSpouseNumber(int32_t v) { return bIsValid() ? spouse = iNotNegative(v) : 0; }

int32_t MCommander::iEventFlags() const { return bIsValid() ? eventFlags : 0; }
int32_t MCommander::iSetEventFlags(int32_t v) { return bIsValid() ? eventFlags = iNotNegative(v) : 0; }
bool MCommander::bEventFlag4() const { return (iEventFlags() & 4) != 0; }
int32_t MCommander::iStateFlags() const { return bIsValid() ? stateFlags : 0; }
int32_t MCommander::iSetStateFlags(int32_t v) { return bIsValid() ? stateFlags = static_cast<uint16_t>(v) : 0; }
int32_t MCommander::iDomesticSkills() const { return bIsValid() ? domesticSkills : 0; }
int32_t MCommander::iSetDomesticSkills(int32_t v) {
  return bIsValid() ? domesticSkills = static_cast<uint16_t>(v) : 0;
}
int32_t MCommander::iBattleSkills() const { return bIsValid() ? battleSkills : 0; }
int32_t MCommander::iSetBattleSkills(int32_t v) { return bIsValid() ? battleSkills = static_cast<uint16_t>(v) : 0; }

bool MCommander::bChangeStateFlag(uint16_t mask, bool on) {
  if (!bIsValid()) return false;
  stateFlags = on ? static_cast<uint16_t>(stateFlags | mask) : static_cast<uint16_t>(stateFlags & ~mask);
  return on;
}

int32_t MCommander::iSetNumber(int32_t n) { return number = iSatSet(n, numberLimit); }
int32_t MCommander::iUnitNumber() const { return bIsValid() ? unitNumber : 0; }
int32_t MCommander::iSetUnitNumber(int32_t n) { return bIsValid() ? unitNumber = iSatSet(n, unitLimit) : 0; }
MCommanderHandle MCommander::pNextInChain() const { return bIsValid() ? nextInChain : MCommanderHandle(); }

MCommanderHandle MCommander::pSetNextInChain(const MCommanderHandle& next) {
  if (!bIsValid()) return MCommanderHandle();
  nextInChain = next;
  return nextInChain;
}

MHouseHandle MCommander::pHouse() const { return bIsValid() ? castle->pOwner() : MHouseHandle(); }
MCommanderHandle MCommander::pDaimyo() const { return bIsValid() ? pHouse()->pHead() : MCommanderHandle(); }
MUnitHandle MCommander::pUnit() const { return iUnitNumber() == 0 ? MUnitHandle() : gWorld.pUnit(unitNumber); }

int32_t MCommander::iAge() const {
  if (!bIsValid()) return 0;
  const int32_t year = gGameState.iYear();
  return (birthYear < year ? year - birthYear : 0) + 1;
}

int32_t MCommander::iYearsServed() const {
  switch (iStatus()) {
    case STATUS_DAIMYO:
    case STATUS_RETAINER:
    case STATUS_INDEPENDENT: return gGameState.iYear() - serviceYear + 1;
    default: return 0;
  }
}
