/*
 * Keeps the record of a house and derives from its head, the castles and the persons whatever it
 * does not store. Counts and sums walk the global tables and compare owners by address, so they
 * work only for the house object the handles point to, not for a copy. Most methods test bIsValid
 * first and answer an invalid house with 0, -1, false, an empty text or a none handle. Capped
 * values go through the saturating helpers with a cap held in the same record, so the cap must be
 * set before the value.
 */
#include "people/house.h"

#include "people/castle.h"
#include "people/commander.h"
#include "people/people_tables.h"
#include "people/record_texts.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "world/court_rank.h"
#include "world/handle_list.h"
#include "world/post.h"
#include "world/saturating.h"
#include "world/world.h"
#include "ui/grpmgr.h"

int32_t gHouseAllValid = 0;
MHouse gNoneHouse;
MHouse gHouses[64];

namespace {

// Heads whose houses the computer moves by their own rules.
constexpr int32_t kListedDaimyos[] = {25, 163, 199, 242, 292};

}  // namespace

// There is no validity test, so the number can also be set on a record that is not in use. The cap
// numberMax must hold its value first.
int32_t MHouse::iSetNumber(int32_t n) { return number = iSatSet(n, numberMax); }

// Slots count from 0, so 0 is a player's house and only -1 means that no player has it.
int32_t MHouse::iPlayerSlot() const {
  if (!bIsValid()) return -1;
  for (int32_t i = 0; i < kPlayerSlots; ++i) {
    if (gWorld.pPlayerSlot(i).pGet() == this) return i;
  }
  return -1;
}

// --- Head and name -------------------------------------------------------------------

MCommanderHandle MHouse::pHead() const { return bIsValid() ? head : MCommanderHandle(); }

// Changes the link and nothing else: it makes no validity test, and the status, castle and court
// ranks of the old and new head stay as they are.
MCommanderHandle MHouse::pSetHeadRaw(const MCommanderHandle& newHead) { return head = newHead; }

// The name is not stored but built from the head's family name at each call, so a new head with
// another family name renames the house.
const char* MHouse::sName() const {
  if (!bIsValid()) return "";
  return sJoinIntoTempString(head->sFamilyName(), SJ("家"));
}

const char* MHouse::sHeadName() const { return bIsValid() ? head->sFullName() : ""; }

// The capital is simply the castle the head is in; when he moves, it moves with him.
MCastleHandle MHouse::pCapital() const { return bIsValid() ? head->pCastle() : MCastleHandle(); }

int32_t MHouse::iCrest() const { return bIsValid() ? crest : -1; }

// The number is stored without a range test; iCrestGraphic makes that test when a picture is
// wanted.
int32_t MHouse::iSetCrest(int32_t newCrest) { return bIsValid() ? crest = newCrest : -1; }

// A crest number without a picture of its own (from a damaged file) is no crest:
// it would otherwise draw whatever picture follows the crests.
int32_t MHouse::iCrestGraphic() const {
  // An invalid house gives -1 here and falls out at the same range test. Crest 0 gives
  // kFirstCrestPicture itself, and a crest equal to kCrestCount already gives -1.
  const int32_t c = iCrest();
  return c >= 0 && c < kCrestCount ? kFirstCrestPicture + c : -1;
}

int32_t MHouse::iDrawCrest(int32_t x, int32_t y) const {
  const int32_t picture = iCrestGraphic();
  // Without a crest nothing is drawn and the answer is 0.
  if (picture < 0) return 0;
  return gGrpMgr.iDrawPicture(picture, x, y, 0, 23, 16);
}

// --- Stored values with caps ---------------------------------------------------------

int32_t MHouse::iCourtStanding() const { return bIsValid() ? courtStanding : 0; }
int32_t MHouse::iSetCourtStanding(int32_t value) {
  return bIsValid() ? courtStanding = iSatSet(value, courtStandingMax) : 0;
}
int32_t MHouse::iAddCourtStanding(int32_t amount) {
  return bIsValid() ? courtStanding = iSatAdd(courtStanding, amount, courtStandingMax) : 0;
}
int32_t MHouse::iSubCourtStanding(int32_t amount) {
  return bIsValid() ? courtStanding = iSatSub(courtStanding, amount) : 0;
}
int32_t MHouse::iCourtStandingMax() const { return bIsValid() ? courtStandingMax : 0; }
// Only the cap changes. A standing already above a lowered cap is not cut here. The same holds for
// the ironclads below.
int32_t MHouse::iSetCourtStandingMax(int32_t cap) { return bIsValid() ? courtStandingMax = cap : 0; }

int32_t MHouse::iIronclads() const { return bIsValid() ? ironclads : 0; }
int32_t MHouse::iSetIronclads(int32_t value) { return bIsValid() ? ironclads = iSatSet(value, ironcladsMax) : 0; }
int32_t MHouse::iAddIronclads(int32_t amount) {
  return bIsValid() ? ironclads = iSatAdd(ironclads, amount, ironcladsMax) : 0;
}
int32_t MHouse::iSubIronclads(int32_t amount) { return bIsValid() ? ironclads = iSatSub(ironclads, amount) : 0; }
int32_t MHouse::iIroncladsMax() const { return bIsValid() ? ironcladsMax : 0; }
int32_t MHouse::iSetIroncladsMax(int32_t cap) { return bIsValid() ? ironcladsMax = cap : 0; }

int32_t MHouse::iBannerColourIndex() const { return bIsValid() ? bannerColour : 0; }
int32_t MHouse::iSetBannerColourIndex(int32_t colour) {
  return bIsValid() ? bannerColour = iSatSet(colour, bannerColourMax) : 0;
}
// Takes no value, since the cap is the same for each house. It has to run before
// iSetBannerColourIndex, which limits the colour to the cap stored here.
int32_t MHouse::iSetBannerColourMax() { return bIsValid() ? bannerColourMax = kBannerColourCap : 0; }

int32_t MHouse::iBannerColour() const {
  const int32_t colour = iBannerColourIndex();
  // An index outside 0..63 uses entry 0 instead of reading past the table; an invalid house ends
  // there too, as its index is 0.
  return gBannerColours[colour >= 0 && colour < 64 ? colour : 0];
}

// --- Links to other houses -----------------------------------------------------------

MHouseHandle MHouse::pSetLink(MHouseHandle& link, const MHouseHandle& house) {
  // The link passed in is one of this house's own members. On an invalid house it keeps its value,
  // and the none handle returned does not tell what it holds.
  if (!bIsValid()) return MHouseHandle();
  return link = house;
}

MHouseHandle MHouse::pTargetHouse() const { return pLinkIfValid(target); }
MHouseHandle MHouse::pSetTargetHouse(const MHouseHandle& house) { return pSetLink(target, house); }
MHouseHandle MHouse::pAidedHouse() const { return pLinkIfValid(aided); }
MHouseHandle MHouse::pSetAidedHouse(const MHouseHandle& house) { return pSetLink(aided, house); }
MHouseHandle MHouse::pReliefHouse() const { return pLinkIfValid(relief); }
MHouseHandle MHouse::pSetReliefHouse(const MHouseHandle& house) { return pSetLink(relief, house); }

// --- Flags ---------------------------------------------------------------------------

int32_t MHouse::iFlags() const { return bIsValid() ? flags : 0; }

int32_t MHouse::iSetFlags(int32_t word) {
  if (!bIsValid()) return 0;
  // Only the low 16 bits are kept: 0x12345 is stored, and returned, as 0x2345.
  flags = static_cast<uint16_t>(word);
  return flags;
}

// Returns what the flag reads after the change, not whether the change worked, so false can mean a
// cleared flag or an invalid house. With flags 0x0006, clearing mask 0x0002 leaves 0x0004.
bool MHouse::bChangeFlag(uint16_t mask, bool on) {
  if (!bIsValid()) return false;
  flags = on ? static_cast<uint16_t>(flags | mask) : static_cast<uint16_t>(flags & ~mask);
  return bFlag(mask);
}

// --- Castles -------------------------------------------------------------------------

bool MHouse::bAddCastle(const MCastleHandle& castle) {
  if (!bIsValid() || castle.bIsNone() || !castle->bIsValid()) return false;
  // Enters the castle in the house's own list. The counts and sums further down do not read this
  // list but ask each castle for its owner, so both have to agree.
  castles.pInsert(castle);
  return true;
}

// True means that house and castle were valid, not that the castle was in the list: the result of
// the removal is not looked at.
bool MHouse::bRemoveCastle(const MCastleHandle& castle) {
  if (!bIsValid() || castle.bIsNone() || !castle->bIsValid()) return false;
  castles.pRemove(castle);
  return true;
}

// --- Posts ---------------------------------------------------------------------------

MPostHandle MHouse::pPostHeld() const {
  if (!bIsValid()) return MPostHandle();
  // Posts are numbered from 1. A house with several gets the one with the lowest number;
  // iPostCount tells how many there are.
  for (int32_t n = 1; n <= kPostCount; ++n) {
    const MPostHandle post = gWorld.pPost(n);
    if (!post.bIsNone() && post->pHolder().pGet() == this) return post;
  }
  return MPostHandle();
}

// The holder is recorded in the post and the house keeps no note of it, so giving a post away also
// takes it from the holder before. A none handle is passed back with nothing changed.
MPostHandle MHouse::pGivePost(const MPostHandle& post) {
  if (!bIsValid()) return MPostHandle();
  if (!post.bIsNone()) post->pSetHolder(MHouseHandle(*this));
  return post;
}

bool MHouse::bHoldsShogunPost() const { return bIsValid() && gWorld.pPost(kShogunPost)->pHolder().pGet() == this; }

MPostHandle MHouse::pFindPostFor(bool onlyUnheld) const {
  if (!bIsValid()) return MPostHandle();
  // The handle needs a house that is not const, hence the cast; it is used only to ask whether the
  // house qualifies.
  const MHouseHandle self(const_cast<MHouse&>(*this));
  for (int32_t n = 1; n <= kPostCount; ++n) {
    const MPostHandle post = gWorld.pPost(n);
    // Without onlyUnheld, posts that have a holder are offered as well, including those this house
    // holds itself.
    if (post.bIsNone() || (onlyUnheld && !post->pHolder().bIsNone())) continue;
    if (post->bHouseQualifies(self)) return post;
  }
  return MPostHandle();
}

int32_t MHouse::iPostCount() const {
  if (!bIsValid()) return 0;
  int32_t held = 0;
  for (int32_t n = 1; n <= kPostCount; ++n) {
    const MPostHandle post = gWorld.pPost(n);
    if (post->bIsValid() && post->pHolder().pGet() == this) ++held;
  }
  return held;
}

// --- The head's court ranks ----------------------------------------------------------

MCourtRankHandle MHouse::pHeadCourtRank(int32_t n) const {
  return bIsValid() ? head->pCourtRankHeld(n) : MCourtRankHandle();
}

int32_t MHouse::iHeadCourtRankCount() const { return bIsValid() ? head->iCourtRanksHeld() : 0; }

bool MHouse::bHeadHasCourtRank() const { return !pHeadCourtRank(1).bIsNone(); }

// The court-rank table starts with the best, so the head passes when he holds one of its first
// gCourtRankGradeCounts[grade] entries. A grade outside 0..22 gives false.
bool MHouse::bHeadRankAtLeast(int32_t grade) const { return bIsValid() && head->bHoldsCourtRankOfGrade(grade); }

bool MHouse::bCourtRankAvailable() const {
  if (!bIsValid()) return false;
  const int32_t level = iLevelOfValue(courtStanding);
  // A negative level starts where level 0 does. The loop has no bound of its own: it ends at the
  // first rank without a holder, or at the none handle behind the last entry, so the table must
  // keep answering with that handle.
  for (int32_t i = gFirstRankIndexByLevel[level < 0 ? 0 : level];; ++i) {
    const MCourtRankHandle rank = gWorld.courtRanks.pAt(i);
    if (rank.bIsNone()) return false;
    if (rank->pHolder().bIsNone()) return true;
  }
}

// --- Sums over the house's castles and persons ---------------------------------------

int32_t MHouse::iCastleCount() const {
  if (!bIsValid()) return 0;
  int32_t count = 0;
  for (const MCastle& castle : gCastles) {
    if (castle.bIsValid() && castle.pOwner().pGet() == this) ++count;
  }
  return count;
}

int32_t MHouse::iCommanderCount() const {
  if (!bIsValid()) return 0;
  int32_t count = 0;
  for (const MCommander& person : gCommanders) {
    // Status is tested first, so a person who is neither daimyo nor retainer does not count,
    // whatever house he is linked to.
    if (person.bIsDaimyoOrRetainer() && person.pHouse().pGet() == this) ++count;
  }
  return count;
}

namespace {

// A sum of one castle value over the castles the house owns.
template <class Value>
int32_t iSumOverCastles(const MHouse& house, Value value) {
  if (!house.bIsValid()) return 0;
  // The sum is kept in 64 bits and limited once at the end. Two castles of 2,000,000,000 add up to
  // 4,000,000,000 and return 2,147,483,647; a 32-bit sum would overflow.
  int64_t sum = 0;
  for (const MCastle& castle : gCastles) {
    if (castle.pOwner().pGet() == &house) sum += value(castle);
  }
  return sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum));
}

}  // namespace

int32_t MHouse::iTotalWounded() const {
  return iSumOverCastles(*this, [](const MCastle& c) { return c.iWounded(); });
}

int32_t MHouse::iTotalGold() const {
  return iSumOverCastles(*this, [](const MCastle& c) { return c.iGold(); });
}

int32_t MHouse::iTotalFood() const {
  return iSumOverCastles(*this, [](const MCastle& c) { return c.iFood(); });
}

int32_t MHouse::iTotalGoldExpense() const {
  return iSumOverCastles(*this, [](const MCastle& c) { return c.iGoldExpense(); });
}

// --- The head and the house's persons ------------------------------------------------

bool MHouse::bHeadOfLineage42() const { return bIsValid() && head->bOfLineage42(); }

// The test goes by the person number of the present head, so a house joins or leaves this group
// when its head changes.
bool MHouse::bHeadIsListedDaimyo() const {
  if (!bIsValid()) return false;
  for (int32_t n : kListedDaimyos) {
    if (head->iNumber() == n) return true;
  }
  return false;
}

int32_t MHouse::iHeadPrincessCount(uint32_t familyTests) const {
  if (!bIsValid()) return 0;
  MCommanderList princesses(kCommanderCount);
  return princesses.iSelectPrincessesFor(head, familyTests);
}

// Each retainer draws his own random part on top of the base. The result counts those whose
// loyalty really went up, so one who stays at his limit is passed over, and the count can be lower
// than the number of retainers.
int32_t MHouse::iRaiseVassalLoyalty(int32_t base, int32_t spread) {
  if (!bIsValid()) return 0;
  // Own persons of the serving statuses without the daimyo: its retainers.
  constexpr uint32_t kOwnRetainers = 0x11;
  MCommanderList retainers(kCommanderCount);
  retainers.iSelect(kOwnRetainers, MHouseHandle(*this), 0);
  int32_t risen = 0;
  for (int32_t i = 0; i < retainers.iCount(); ++i) {
    const MCommanderHandle person = retainers.pAt(i);
    if (!person->bIsValid()) continue;
    // Taken before the raise, because iRaiseLoyalty changes the person and the comparison needs
    // the old value.
    const int32_t before = person->iLoyalty();
    if (person->iRaiseLoyalty(base + iRandomBelow(spread)) > before) ++risen;
  }
  return risen;
}
