// The daimyo house record: one of the 64 fixed records of gHouses; record i has
// the house number i + 1. A record is in use while its head, the daimyo, is a
// person in use; free records wait for a person who founds a house.
#pragma once

#include <cstdint>

#include "people/commander.h"
#include "world/chains.h"
#include "world/handles.h"

class MCommanderList;

// Bits of the house's flag word; gHouseFlagMasks holds them in bit order.
enum EHouseFlag : uint16_t {
  HOUSE_PLAYER = 0x0001,
  HOUSE_HAD_EVENT2 = 0x0002,
  HOUSE_COURT_ENEMY = 0x0004,
  HOUSE_GUNSMITHS = 0x0008,
  HOUSE_EVENT16_ACCEPTED = 0x0010,
  HOUSE_FLAG5 = 0x0020,
  HOUSE_FLAG6 = 0x0040,
  HOUSE_MERCHANT_THIS_TURN = 0x0080,
  HOUSE_EVENT16_REFUSED = 0x0100,
  HOUSE_PLANS_THREAT = 0x0200,
  HOUSE_PLANS_RELIEF_REQUEST = 0x0400,
  HOUSE_PLANS_COURT_PETITION = 0x0800,
};

constexpr int32_t kMaxRelation = 15;
// Alliance counters: the cap between houses not bound by marriage (also the amount
// an alliance adds and the level of a full alliance), and between houses that are.
constexpr int32_t kAllianceCap = 36;
constexpr int32_t kMarriedAllianceCap = 255;
constexpr int32_t kMaxMarriageTie = 1;
// The caps a record gets when it is read from a file.
constexpr int32_t kCourtStandingCap = 200;
constexpr int32_t kIroncladsCap = 7;
constexpr int32_t kBannerColourCap = 63;
constexpr int32_t kHouseNumberCap = 64;
// Crests 0..146 are drawn as pictures 819..965.
constexpr int32_t kCrestCount = 147;
constexpr int32_t kFirstCrestPicture = 819;

// While on, every house counts as in use (only while one record is converted).
extern int32_t gHouseAllValid;

// While on, each answer from a house's border owners taken once is worked out
// again by the house's own walk, and a difference stops the program.
extern int32_t gCheckHouseBorders;

class MHouse {
 public:
  MHouse() = default;

  // A head whose record is not in use leaves the house free; a dead head still has
  // his name, so his house stays in use until it is passed on or destroyed. Inline:
  // the month asks this millions of times.
  bool bIsValid() const { return gHouseAllValid != 0 || (!head.bIsNone() && head->bIsValid()); }

  // --- Identity ---------------------------------------------------------------------
  // No validity test.
  int32_t iNumber() const { return number; }
  int32_t iSetNumber(int32_t n);
  void vSetNumberMax(int32_t m) { numberMax = m; }
  // Index 0..7 among the player slots, -1 for none.
  int32_t iPlayerSlot() const;

  // --- Head and name ----------------------------------------------------------------
  MCommanderHandle pHead() const;
  // Stores the head without any test (a person becomes daimyo or founds a house).
  MCommanderHandle pSetHeadRaw(const MCommanderHandle& head);
  // "%s家" of the head's family name; the empty text for a house not in use.
  const char* sName() const;
  const char* sNameChecked() const { return sName(); }
  const char* sHeadName() const;
  // The castle where the head stays.
  MCastleHandle pCapital() const;
  int32_t iCrest() const;
  int32_t iSetCrest(int32_t crest);
  // Picture 819 + crest; -1 without a crest (or one outside the crest pictures).
  int32_t iCrestGraphic() const;
  int32_t iDrawCrest(int32_t x, int32_t y) const;

  // --- Stored values with caps ------------------------------------------------------
  int32_t iCourtStanding() const;
  int32_t iSetCourtStanding(int32_t value);
  int32_t iAddCourtStanding(int32_t amount);
  int32_t iSubCourtStanding(int32_t amount);
  int32_t iCourtStandingMax() const;
  int32_t iSetCourtStandingMax(int32_t cap);
  int32_t iIronclads() const;
  int32_t iSetIronclads(int32_t value);
  int32_t iAddIronclads(int32_t amount);
  int32_t iSubIronclads(int32_t amount);
  int32_t iIroncladsMax() const;
  int32_t iSetIroncladsMax(int32_t cap);
  // The ironclads kept plus those its navies carry.
  int32_t iTotalIronclads() const;
  int32_t iBannerColourIndex() const;
  int32_t iSetBannerColourIndex(int32_t colour);
  int32_t iSetBannerColourMax();
  // The palette index of the banner colour.
  int32_t iBannerColour() const;

  // --- Links to other houses --------------------------------------------------------
  MHouseHandle pTargetHouse() const;
  MHouseHandle pSetTargetHouse(const MHouseHandle& house);
  MHouseHandle pAidedHouse() const;
  MHouseHandle pSetAidedHouse(const MHouseHandle& house);
  MHouseHandle pReliefHouse() const;
  MHouseHandle pSetReliefHouse(const MHouseHandle& house);

  // --- Flags ------------------------------------------------------------------------
  // A test answers yes for a house in use with the bit set; set and clear change the
  // bit of a house in use only and answer the test afterwards.
  int32_t iFlags() const;
  int32_t iSetFlags(int32_t word);
  bool bIsPlayer() const { return bFlag(HOUSE_PLAYER); }
  bool bMarkPlayer() { return bChangeFlag(HOUSE_PLAYER, true); }
  bool bUnmarkPlayer() { return bChangeFlag(HOUSE_PLAYER, false); }
  bool bHadEvent2() const { return bFlag(HOUSE_HAD_EVENT2); }
  bool bMarkHadEvent2() { return bChangeFlag(HOUSE_HAD_EVENT2, true); }
  bool bUnmarkHadEvent2() { return bChangeFlag(HOUSE_HAD_EVENT2, false); }
  bool bIsCourtEnemy() const { return bFlag(HOUSE_COURT_ENEMY); }
  bool bMarkCourtEnemy() { return bChangeFlag(HOUSE_COURT_ENEMY, true); }
  bool bUnmarkCourtEnemy() { return bChangeFlag(HOUSE_COURT_ENEMY, false); }
  bool bHasGunsmiths() const { return bFlag(HOUSE_GUNSMITHS); }
  bool bMarkGunsmiths() { return bChangeFlag(HOUSE_GUNSMITHS, true); }
  bool bUnmarkGunsmiths() { return bChangeFlag(HOUSE_GUNSMITHS, false); }
  bool bEventAccepted() const { return bFlag(HOUSE_EVENT16_ACCEPTED); }
  bool bMarkEventAccepted() { return bChangeFlag(HOUSE_EVENT16_ACCEPTED, true); }
  bool bUnmarkEventAccepted() { return bChangeFlag(HOUSE_EVENT16_ACCEPTED, false); }
  bool bFlag5() const { return bFlag(HOUSE_FLAG5); }
  bool bMarkFlag5() { return bChangeFlag(HOUSE_FLAG5, true); }
  bool bUnmarkFlag5() { return bChangeFlag(HOUSE_FLAG5, false); }
  bool bFlag6() const { return bFlag(HOUSE_FLAG6); }
  bool bMarkFlag6() { return bChangeFlag(HOUSE_FLAG6, true); }
  bool bUnmarkFlag6() { return bChangeFlag(HOUSE_FLAG6, false); }
  bool bHasMerchant() const { return bFlag(HOUSE_MERCHANT_THIS_TURN); }
  bool bMarkHasMerchant() { return bChangeFlag(HOUSE_MERCHANT_THIS_TURN, true); }
  bool bUnmarkHasMerchant() { return bChangeFlag(HOUSE_MERCHANT_THIS_TURN, false); }
  bool bEventRefused() const { return bFlag(HOUSE_EVENT16_REFUSED); }
  bool bMarkEventRefused() { return bChangeFlag(HOUSE_EVENT16_REFUSED, true); }
  bool bUnmarkEventRefused() { return bChangeFlag(HOUSE_EVENT16_REFUSED, false); }
  bool bPlansThreat() const { return bFlag(HOUSE_PLANS_THREAT); }
  bool bMarkPlansThreat() { return bChangeFlag(HOUSE_PLANS_THREAT, true); }
  bool bUnmarkPlansThreat() { return bChangeFlag(HOUSE_PLANS_THREAT, false); }
  bool bPlansReliefRequest() const { return bFlag(HOUSE_PLANS_RELIEF_REQUEST); }
  bool bMarkPlansReliefRequest() { return bChangeFlag(HOUSE_PLANS_RELIEF_REQUEST, true); }
  bool bUnmarkPlansReliefRequest() { return bChangeFlag(HOUSE_PLANS_RELIEF_REQUEST, false); }
  bool bPlansCourtPetition() const { return bFlag(HOUSE_PLANS_COURT_PETITION); }
  bool bMarkPlansCourtPetition() { return bChangeFlag(HOUSE_PLANS_COURT_PETITION, true); }
  bool bUnmarkPlansCourtPetition() { return bChangeFlag(HOUSE_PLANS_COURT_PETITION, false); }

  // --- Castles ----------------------------------------------------------------------
  // The castles of the house, its capital first.
  MCastleChain* pCastleChain() { return &castles; }
  const MCastleChain* pCastleChain() const { return &castles; }
  bool bAddCastle(const MCastleHandle& castle);
  bool bRemoveCastle(const MCastleHandle& castle);

  // --- Posts ------------------------------------------------------------------------
  // The first post, in number order, that the house holds.
  MPostHandle pPostHeld() const;
  MPostHandle pGivePost(const MPostHandle& post);
  bool bHoldsShogunPost() const;
  bool bHoldsShogunPostChecked() const { return bHoldsShogunPost(); }
  // The first post (without holder only, when asked) the house qualifies for.
  MPostHandle pFindPostFor(bool onlyUnheld) const;
  int32_t iPostCount() const;

  // --- The head's court ranks -------------------------------------------------------
  MCourtRankHandle pHeadCourtRank(int32_t n) const;
  int32_t iHeadCourtRankCount() const;
  bool bHeadHasCourtRank() const;
  bool bHeadRankAtLeast(int32_t grade) const;
  bool bHeadRankGrade6() const { return bHeadRankAtLeast(6); }
  bool bHeadRankGrade13() const { return bHeadRankAtLeast(13); }
  bool bHeadRankGrade15() const { return bHeadRankAtLeast(15); }
  // Some rank within reach of the house's court standing has no holder.
  bool bCourtRankAvailable() const;

  // --- Sums over the house's castles, persons and units -----------------------------
  int32_t iCastleCount() const;
  int32_t iCommanderCount() const;
  int32_t iTotalSoldiers() const;
  int32_t iTotalWounded() const;
  int32_t iTotalTroops() const;
  int32_t iTotalHorses() const;
  int32_t iTotalGuns() const;
  int32_t iTotalCannon() const;
  int32_t iTotalGold() const;
  int32_t iTotalGoldIncome() const;
  int32_t iTotalGoldExpense() const;
  int32_t iTotalGoldBalance() const;
  int32_t iTotalFood() const;
  int32_t iTotalExpectedHarvest() const;
  int32_t iTotalFoodUse() const;
  int32_t iTotalFoodBalance() const;
  int32_t iTotalCastleStrength() const;

  // --- The head and the house's persons ---------------------------------------------
  bool bHeadOfLineage42() const;
  bool bHeadIsListedDaimyo() const;
  // The head's princesses that pass the family tests of the princess fill.
  int32_t iHeadPrincessCount(uint32_t familyTests) const;
  // Raises every own retainer's loyalty by base + a draw below spread; answers how
  // many rose.
  int32_t iRaiseVassalLoyalty(int32_t base, int32_t spread);

  // --- Relations, alliances and marriages (kept per direction) ----------------------
  // Every operation answers 0 (or no) and changes nothing for a house not in use or
  // the none house as the other; setters refuse a value outside the field's range.
  int32_t iRelation(const MHouseHandle& other) const;
  int32_t iSetRelation(const MHouseHandle& other, int32_t value);
  void vSetRelationBoth(const MHouseHandle& other, int32_t value);
  int32_t iAddRelation(const MHouseHandle& other, int32_t amount);
  // The other's new relation toward this house.
  int32_t iAddRelationBoth(const MHouseHandle& other, int32_t amount);
  int32_t iSubRelation(const MHouseHandle& other, int32_t amount);
  int32_t iSubRelationBoth(const MHouseHandle& other, int32_t amount);
  // This house's relation toward the other and the other's toward this house.
  int32_t iSetRelationPair(const MHouseHandle& other, int32_t mine, int32_t theirs);
  // The friendship shown for the relation: 0, 10 .. 50, then 55 .. 100.
  int32_t iFriendshipPercent(const MHouseHandle& other) const;
  // A new house's relations: 12 - the affinity distance of the heads with every
  // other house, 0 with the house it left.
  void vRelationsFromAffinity(const MHouseHandle& except);
  int32_t iHeadAffinity(const MHouseHandle& other) const;
  bool bHeadsAreKin(const MHouseHandle& other) const;

  int32_t iAlliancePoints(const MHouseHandle& other) const;
  int32_t iAllianceMax(const MHouseHandle& other) const;
  int32_t iSetAlliancePoints(const MHouseHandle& other, int32_t value);
  void vSetAlliancePointsBoth(const MHouseHandle& other, int32_t value);
  int32_t iAddAlliancePoints(const MHouseHandle& other, int32_t amount);
  int32_t iAddAlliancePointsBoth(const MHouseHandle& other, int32_t amount);
  int32_t iSubAlliancePoints(const MHouseHandle& other, int32_t amount);
  int32_t iSubAlliancePointsBoth(const MHouseHandle& other, int32_t amount);
  // Reads this house's side only.
  bool bIsAlliedWith(const MHouseHandle& other) const {
    const int32_t i = iPairIndex(other, true);
    return i >= 0 && other.pGet() != this && alliance[i] != 0;
  }
  bool bIsNotAllied(const MHouseHandle& other) const;
  bool bIsAllianceFull(const MHouseHandle& other) const;
  bool bIsAlliedWithAll() const;
  bool bConcludeAlliance(const MHouseHandle& other);
  // Always answers no.
  bool bEndAlliance(const MHouseHandle& other);
  bool bConcludeAllianceSetRelations(const MHouseHandle& other, int32_t mine, int32_t theirs);
  bool bEndAllianceSetRelations(const MHouseHandle& other, int32_t mine, int32_t theirs);
  // What the alliance loses each month, and the months it still lasts at that pace.
  int32_t iAllianceMonthlyDecay(const MHouseHandle& other) const;
  int32_t iAllianceMonthsLeft(const MHouseHandle& other) const;

  int32_t iMarriageTie(const MHouseHandle& other) const;
  int32_t iSetMarriageTie(const MHouseHandle& other, int32_t value);
  bool bIsMarriedTo(const MHouseHandle& other) const;
  bool bConcludeMarriage(const MHouseHandle& other);
  // Always answer no.
  bool bEndMarriage(const MHouseHandle& other);
  bool bConcludeMarriageSetRelations(const MHouseHandle& other, int32_t mine, int32_t theirs);
  bool bEndMarriageSetRelations(const MHouseHandle& other, int32_t mine, int32_t theirs);
  bool bEndAllMarriages();

  // --- Relief between allies ----------------------------------------------------------
  // This house is relieved by the other, which aids it; a pairing this house had
  // before is dissolved first.
  void vPairRelief(const MHouseHandle& other);
  void vEndRelief();
  bool bIsRelievedBy(const MHouseHandle& other) const;

  // --- Geography ----------------------------------------------------------------------
  // One of this house's castles neighbours a castle of the other.
  bool bBordersHouse(const MHouseHandle& other) const;
  // The owners of the castles that neighbour this house's castles, as they stand:
  // a walk that asks bBordersHouse of every house takes them once and asks them.
  struct MBorderOwners {
    // By the owner's place in the house table; an owner outside it (the none
    // record) is not kept, and a house outside it is asked by the walk.
    bool owns[64] = {};
  };
  MBorderOwners mBorderOwners() const;
  // bBordersHouse(other) from owners taken of this house while no castle changed
  // owner and its chain of castles stayed.
  bool bBordersHouse(const MHouseHandle& other, const MBorderOwners& owners) const;

  // --- The end of a house (house_fate.cpp) --------------------------------------------
  // Returns the record to the free state: no crest, no ties to any house, no court
  // standing, ironclads, links, flags or head.
  void vClear();
  // The house's people are scattered, its castles abandoned and every reference to
  // it dropped; the destruction is announced when asked. False for a house not in
  // use (or one whose destruction is already under way).
  bool bDestroy(bool showMessage);
  // Every castle passes to the other house, the capital last.
  bool bSubmitTo(const MHouseHandle& other);
  // The percent chance (0..110) that the threatened house gives in to this house.
  int32_t iSubmissionChance(const MHouseHandle& threatened) const;

  // --- Succession (succession.cpp) ----------------------------------------------------
  // True when a new head was made; the destruction's answer when the house had to
  // end instead; false for a house not in use or whose head is in place.
  bool bSuccession(bool showMessage);
  // The recommended relative among the candidates and his heir kind 0..5 (left
  // unchanged when there is none).
  MCommanderHandle pChooseRelativeHeir(MCommanderList& candidates, int32_t& kind) const;
  // The computer's pick: the highest rank, then the best sum of the abilities.
  MCommanderHandle pComputerChooseHeir(MCommanderList& candidates) const;
  MCommanderHandle pPlayerChooseHeir(MCommanderList& candidates) const;
  void vVassalsReactToHeir(int32_t lineage, int32_t penalty);
  void vIndependenceCheck(int32_t formerRank);
  void vChooseCrest();
  void vChooseBannerColour();
  // 2 x the grade of the head's best court rank + 2, or 0 without one.
  void vCourtStandingFromRank();

  // --- The computer's decisions (house_decisions.cpp) ---------------------------------
  bool bChooseTarget();
  MHouseHandle pReliefCandidateAgainst(const MHouseHandle& enemy) const;
  MCourtRankHandle pSpareCourtRank(const MCommanderHandle& person) const;
  MCommanderHandle pRetainerToReward(const MCourtRankHandle& rank) const;
  void vRewardRetainerWithRank();
  MCommanderHandle pFirstPrincessForMarriage() const;
  MCommanderHandle pBestPoliticianIfAtLeast(int32_t minimum) const;
  int32_t iPlayRegionTheme();

  // --- Turn hooks (no effect) -------------------------------------------------------
  void vYearlyHook() {}
  void vSeasonHook() {}
  void vMonthlyHook() {}

  // --- Lists and save form ----------------------------------------------------------
  // The numbered house properties (0..32) of the house lists and messages: the text
  // written into the caller's buffer (whole or not at all; the buffer is returned,
  // the empty text without one), the sort and message value, and the picture of
  // the cell (-1 for none). Properties 5, 6, 7, 31 and 32 are seen from the house
  // whose turn it is.
  const char* sColumnText(int32_t column, char* buffer, int32_t size) const;
  int32_t iColumnSortKey(int32_t column) const;
  int32_t iPictureForColumn(int32_t column) const;
  // The 280-byte save record; nothing for a missing record.
  void vWriteSaveRecord(uint8_t* record) const;
  // The new-game flag is not used by houses.
  void vReadSaveRecord(const uint8_t* record, bool newGame);
  static uint16_t iCheckValue(const uint8_t* record);

 private:
  bool bFlag(uint16_t mask) const { return (iFlags() & mask) != 0; }
  bool bChangeFlag(uint16_t mask, bool on);
  // Index of another house in the per-house arrays; -1 for none or out of range.
  static int32_t iIndexOf(const MHouseHandle& other) {
    const int32_t n = other->iNumber();
    return other.bIsNone() || n < 1 || n > 64 ? -1 : n - 1;
  }
  // The linked house a getter answers, or the none house for a house not in use.
  MHouseHandle pLinkIfValid(const MHouseHandle& link) const { return bIsValid() ? link : MHouseHandle(); }
  MHouseHandle pSetLink(MHouseHandle& link, const MHouseHandle& house);
  // The index of the other house when both this house and the other may be used by
  // a relation operation (the other in use too, when asked); -1 otherwise.
  int32_t iPairIndex(const MHouseHandle& other, bool otherInUse) const {
    if (!bIsValid() || other.bIsNone()) return -1;
    if (otherInUse && !other->bIsValid()) return -1;
    return iIndexOf(other);
  }
  // Clears a target pointing at the other house.
  void vDropTarget(const MHouseHandle& other);

  MCommanderHandle head;
  int32_t crest = 0;
  int16_t relation[64] = {};
  uint8_t alliance[64] = {};
  uint8_t marriage[64] = {};
  int32_t courtStanding = 0;
  int32_t courtStandingMax = 0;
  int32_t ironclads = 0;
  int32_t ironcladsMax = 0;
  MHouseHandle target;
  MHouseHandle aided;
  MHouseHandle relief;
  uint16_t flags = 0;
  MCastleChain castles;
  int32_t bannerColour = 0;
  int32_t bannerColourMax = 0;
  int32_t number = 0;
  int32_t numberMax = 0;
};

extern MHouse gHouses[64];

// The house's destruction is under way (its succession then does nothing).
bool bHouseBeingDestroyed(const MHouse& house);

// A house in use other than the given one bears the crest or banner colour.
bool bCrestTaken(int32_t crest, const MHouseHandle& house);
bool bBannerColourTaken(int32_t colour, const MHouseHandle& house);
