// The end of a house: its destruction, which scatters its people and drops every
// reference to it, and its submission, which hands its castles to another house;
// and the chance that a threatened house submits.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "ui/message_box.h"
#include "units/unit.h"
#include "world/handle_list.h"
#include "world/post.h"
#include "world/saturating.h"
#include "world/world.h"

namespace {

// The house's daimyo and retainers.
constexpr uint32_t kHousePersons = 0x19;

// Houses whose destruction is under way. Abandoning a castle may end in the old
// head's succession, and a succession without castles destroys the house: that
// second destruction of the same house would scatter a half-cleared record.
bool gDestroying[kHouseCount] = {};

// The place comes from pointer distance, so the third record gives 2. For -1 the callers do
// nothing: the mark sets no flag and bHouseBeingDestroyed answers false.
int32_t iHouseIndex(const MHouse& house) {
  const int32_t i = static_cast<int32_t>(&house - gHouses);
  return i >= 0 && i < kHouseCount ? i : -1;
}

// Holds the house's flag for as long as bDestroy runs and clears it on whichever return ends it.
// Copying is barred because the copy's destructor would clear the flag while the first mark still
// stands.
class MDestroyingMark {
 public:
  explicit MDestroyingMark(int32_t index) : i(index) {
    if (i >= 0) gDestroying[i] = true;
  }
  ~MDestroyingMark() {
    if (i >= 0) gDestroying[i] = false;
  }
  MDestroyingMark(const MDestroyingMark&) = delete;
  MDestroyingMark& operator=(const MDestroyingMark&) = delete;

 private:
  int32_t i;
};

void vRedrawWholeMap() {
  gMapWindow.vRedrawWhole();
}

}  // namespace

bool bHouseBeingDestroyed(const MHouse& house) {
  const int32_t i = iHouseIndex(house);
  return i >= 0 && gDestroying[i];
}

void MHouse::vClear() {
  if (!bIsValid()) return;
  const MHouseHandle self(*this);
  crest = -1;
  for (MHouse& other : gHouses) {
    if (&other == this || !other.bIsValid()) continue;
    vSetRelationBoth(other, 0);
    // This must run before relief and aided are emptied below: bEndAlliance reads them to find out
    // which fields of the other house to clear.
    bEndAlliance(other);
    bEndMarriage(other);
  }
  courtStanding = iSatSet(0, courtStandingMax);
  ironclads = iSatSet(0, ironcladsMax);
  target = MHouseHandle();
  aided = MHouseHandle();
  relief = MHouseHandle();
  flags = 0;
  head = MCommanderHandle();
}

bool MHouse::bDestroy(bool showMessage) {
  if (!bIsValid() || bHouseBeingDestroyed(*this)) return false;
  const MDestroyingMark mark(iHouseIndex(*this));
  const MHouseHandle self(*this);
  const MCommanderHandle h = head;

  // The name is taken from the head, so the message has to be built before vClear drops him.
  if (showMessage) {
    char name[32];
    char text[96];
    iFormatText(name, SJ("%s家"), h->sFamilyName());
    iFormatText(text, SJ("%sが滅亡しました"), name);
    vNoticeMessage(text, kNoSound);
  }

  if (h->bIsDead()) {
    h->vPassCourtRanksOnDeath(MCommanderHandle(), -1);
    h->vPassTreasuresOnDeath(self, MCommanderHandle());
    h->vReassignPrincesses();
  }

  if (bIsPlayer()) {
    gWorld.vRemovePlayerHouse(self);
    // Asked after the removal, so that the answer no longer counts this house among the players.
    if (gWorld.bAllComputer()) gWorld.iSetState(STATE_SETUP);
  }

  MCommanderList persons(kCommanderCount);
  persons.iSelect(kHousePersons, self, 0);
  std::vector<MCommanderHandle> released;
  // The handles are copied out first, so the release loop runs over a fixed set while its calls
  // change who belongs to the house.
  for (int32_t i = 0; i < persons.iCount(); ++i) released.push_back(persons.pAt(i));
  for (const MCommanderHandle& c : released) {
    if (c->bHasUnit()) {
      c->pUnit()->vBecomeRonin();
    } else if (!c->bPlaceUnit(MUnitHandle(), MPoint(-1, -1))) {
      // No unit record or no free cell beside his castle: he wanders as a ronin
      // without a unit rather than dying for want of a place on the map.
      const MCastleHandle castle = c->pCastle();
      if (!castle.bIsNone()) castle->bRemoveCommander(c);
      c->vBecomeRonin();
    }
  }

  std::vector<MCastleHandle> castleList;
  int32_t steps = 0;
  // The chain is copied before a castle is abandoned: bAbandon takes castles from the house, and a
  // walk that went on from such a castle would rely on a link that may have changed.
  for (MCastleHandle c = castles.pHead(); !c.bIsNone() && steps < kCastleCount; c = c->pNextInHouse(), ++steps) {
    castleList.push_back(c);
  }
  for (const MCastleHandle& c : castleList) c->bAbandon();

  for (MHouse& other : gHouses) {
    // vClear empties only this house's own target, so targets that point at it from other houses
    // are dropped here.
    if (&other != this && other.bIsValid() && other.pTargetHouse() == self) other.pSetTargetHouse(MHouseHandle());
  }
  for (int32_t n = 1; n <= kPostCount; ++n) {
    const MPostHandle post = gWorld.pPost(n);
    if (!post.bIsNone() && post->pHolder() == self) post->pSetHolder(MHouseHandle());
  }
  for (MCommander& person : gCommanders) {
    if (!person.bIsValid() || !(person.bIsActive() || person.bIsPrincess())) continue;
    if (person.pFormerHouse() == self) person.bClearFormerHouse();
  }
  for (int32_t i = 0; i < kUnitCount; ++i) {
    const MUnitHandle unit = gWorld.units.pAt(i);
    // The walk ends at the first empty or invalid entry, so it counts on the units in use standing
    // together at the front of the list.
    if (unit.bIsNone() || !unit->bIsValid()) break;
    unit->bForgetHouse(self);
  }

  // Clearing comes last, since the steps above still use the head and the castle chain.
  vClear();
  vRedrawWholeMap();
  return true;
}

bool MHouse::bSubmitTo(const MHouseHandle& other) {
  if (!bIsValid() || other.bIsNone() || !other->bIsValid() || other.pGet() == this) return false;
  const MHouseHandle self(*this);
  head->vRefreshCourtRankFlag(false);
  // Read before a castle changes hands, because a change of owner may move the head. The loop
  // below skips this castle so that it is the last to go over.
  const MCastleHandle capital = head->pCastle();
  for (int32_t i = 0; i < kCastleCount; ++i) {
    const MCastleHandle castle = gWorld.castles.pAt(i);
    if (castle.bIsNone()) break;
    if (castle != capital && castle->bOwnedBy(self)) castle->bChangeOwner(CAUSE_SUBMISSION, other);
  }
  if (!capital.bIsNone() && capital->bIsValid()) capital->bChangeOwner(CAUSE_SUBMISSION, other);
  vRedrawWholeMap();
  return true;
}

// The chance in percent, 0 unless this house is more than k times as strong and holds over half of
// the borders counted. With strength 4000 against 100, k 10, borders 4 and facing 3, diff is 3000
// and h is 2, so 3000 * 2 * 100 / 16000 gives 37.
int32_t MHouse::iSubmissionChance(const MHouseHandle& threatened) const {
  if (!bIsValid() || threatened.bIsNone() || !threatened->bIsValid()) return 0;
  int32_t housesInUse = 0;
  for (const MHouse& house : gHouses) housesInUse += house.bIsValid() ? 1 : 0;
  if (housesInUse == 2) return 0;

  const MHouseHandle self(const_cast<MHouse&>(*this));
  int64_t strength = 0;
  int64_t threatenedStrength = 0;
  int64_t borders = 0;
  int64_t facing = 0;
  for (int32_t i = 0; i < kCastleCount; ++i) {
    const MCastleHandle castle = gWorld.castles.pAt(i);
    if (castle.bIsNone() || !castle->bIsValid()) continue;
    if (castle->bOwnedBy(self)) strength += castle->iStrengthEstimate();
    if (castle->bOwnedBy(threatened)) {
      threatenedStrength += castle->iStrengthEstimate();
      borders += castle->iNeighbourCountOwnedBy(MHouseHandle());
      for (int32_t n = 0; n < 5; ++n) {
        const MCastleHandle neighbour = castle->pNeighbour(n);
        // Counted per pair of castles: one castle of this house that neighbours two threatened
        // castles adds 2.
        if (!neighbour.bIsNone() && neighbour->bOwnedBy(self)) ++facing;
      }
    }
  }
  const bool shogunLine = bHoldsShogunPost() && head->bOfLineage42() && threatened->pHead()->bEventFlag4();
  // The lower factor makes submission likelier: in the example above, k 8 raises diff to 3200 and
  // the chance to 40.
  const int64_t k = shogunLine ? 8 : 10;
  const int64_t diff = strength - k * threatenedStrength;
  const int64_t h = 2 * facing - borders;
  if (diff < 1 || h < 1) return 0;
  const int64_t divisor = borders * strength;
  // The divisor is 0 when no borders were counted, even though facing may have made h positive.
  int64_t p = divisor == 0 ? 0 : diff * h * 100 / divisor;
  p = std::clamp<int64_t>(p, 0, 100);
  // Added after the clamp, so the result can reach 110.
  if (threatened->pCapital()->bIsSurrounded()) p += 10;
  return static_cast<int32_t>(p);
}
