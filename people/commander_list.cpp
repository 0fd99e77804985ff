// The person list's filter and its fills: the persons of a castle, the princesses
// of a person and his relatives.
#include <cstdio>
#include <cstdlib>

#include "people/castle.h"
#include "people/castle_person_index.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/util.h"
#include "world/handle_list.h"
#include "world/world.h"
#include "units/unit.h"

namespace {

// Persons of the next generation, where the princess fill looks.
constexpr int32_t kFirstNextGeneration = 701;
constexpr int32_t kLastNextGeneration = 732;

// The status bits of the filter: a person of a status whose bit is clear is left
// out. Daimyos need both their own bit and the bit of serving persons.
struct MStatusBit {
  int32_t status;
  uint32_t bit;
};
constexpr MStatusBit kStatusBits[] = {
    {STATUS_DAIMYO, 0x8},    {STATUS_INDEPENDENT, 0x20}, {STATUS_RONIN, 0x40},    {STATUS_PRINCESS, 0x80},
    {STATUS_WAITING, 0x100}, {STATUS_IKKO, 0x200},       {STATUS_PEASANT, 0x400},
};
constexpr uint32_t kServingBit = 0x10;

// Skill bits of the filter and the tests they ask.
struct MSkillBit {
  uint32_t bit;
  bool (MCommander::*test)() const;
};
constexpr MSkillBit kSkillBits[] = {
    {0x100000, &MCommander::bHasAgricultureSkill},
    {0x200000, &MCommander::bHasCommerceSkill},
    {0x400000, &MCommander::bHasBuildingSkill},
    {0x800000, &MCommander::bHasDiplomacySkill},
    {0x1000000, &MCommander::bHasRecruitSkill},
    {0x2000000, &MCommander::bHasTunnelSkill},
    {0x4000000, &MCommander::bIsNinja},
};
constexpr uint32_t kAllSkillBits = [] {
  uint32_t bits = 0;
  for (const MSkillBit& s : kSkillBits) bits |= s.bit;
  return bits;
}();


bool bHasLivingSpouse(const MCommander& person) {
  const MCommanderHandle spouse = person.pSpouse();
  return spouse->bIsValid() && !spouse->bIsDead();
}

// Either of the two names the other as spouse.
bool bMarried(const MCommanderHandle& candidate, const MCommanderHandle& person) {
  return candidate->bIsSpouseOf(person) || person->bIsSpouseOf(candidate);
}

bool bStatusAdmitted(const MCommander& person, uint32_t flags) {
  const int32_t status = person.iStatus();
  if ((status == STATUS_DAIMYO || status == STATUS_RETAINER) && !(flags & kServingBit)) return false;
  for (const MStatusBit& s : kStatusBits) {
    if (status == s.status && !(flags & s.bit)) return false;
  }
  return true;
}

}  // namespace

bool MCommanderList::bPasses(const MCommanderHandle& person) const {
  const MCommander& p = *person;
  if (p.bIsDead()) return false;
  // Every test only reads, so their order changes no answer. The castle test is
  // cheap and rules out nearly everyone; the person's own status, flags and
  // profession follow; the owner test, which may ask about alliances, and the
  // kinship and treasure tests, which follow links to other records, come last.
  if ((flags & 0x8000) && (!p.bIsDaimyoOrRetainer() || p.pCastle()->iId() != key)) return false;
  if (!bStatusAdmitted(p, flags)) return false;
  if ((flags & 0x800) && p.iProfession() != key) return false;
  if (flags & (0x4000 | 0x8000000 | 0x10000000)) {
    if ((flags & 0x4000) && p.bHasActed()) return false;
    if ((flags & 0x8000000) && p.bIsTraining()) return false;
    if ((flags & 0x10000000) && !p.bIsTraining()) return false;
  }
  if (flags & (0x10000 | 0x20000)) {
    const bool hasUnit = p.bHasUnit();
    if ((flags & 0x10000) && !hasUnit) return false;
    if ((flags & 0x20000) && hasUnit) return false;
  }
  if ((flags & OWNER_ANY) != OWNER_ANY) {
    const MHouseHandle house = p.pHouse();
    if (house == ownerHouse ? (flags & OWNER_OWN) == 0 : !bPassesOwnerTest(flags, ownerHouse, house)) return false;
  }
  if (flags & (0x1000 | 0x2000)) {
    const bool kin = p.bIsKinOfDaimyo();
    if ((flags & 0x1000) && !kin) return false;
    if ((flags & 0x2000) && kin) return false;
  }
  if ((flags & 0x40000) && bHasLivingSpouse(p)) return false;
  if (flags & 0x80000) {
    const MCastleHandle castle = gWorld.pCastle(key);
    const MUnitHandle unit = p.pUnit();
    if (castle.bIsNone() || !unit->bIsValid() || unit->ptPosition() != castle->pPosition()) {
      return false;
    }
  }
  if (flags & kAllSkillBits) {
    for (const MSkillBit& s : kSkillBits) {
      if ((flags & s.bit) && !(p.*s.test)()) return false;
    }
  }
  if ((flags & 0x20000000) && !p.bOwnsTreasureInRange(1, kTreasureCount)) return false;
  return true;
}

int32_t MCommanderList::iRebuildFor(const MHouseHandle& reference) {
  if (bIsMasterList()) return 0;
  if (reference.bIsNone() && (flags & OWNER_ANY) != OWNER_ANY) return 0;
  return iWalkMaster(false, [this](const MCommanderHandle& p) { return bPasses(p); });
}

int32_t MCommanderList::iRebuild() { return iRebuildFor(pReferenceHouse()); }

int32_t MCommanderList::iRemove(const MCommanderHandle& person) {
  if (person.bIsNone() || !person->bIsValid()) return count;
  return iRemoveFirst(person);
}

void MCommanderList::vShuffle() {
  vSwapShuffle([this](int32_t, int32_t& a, int32_t& b) {
    a = iRandomBelow(count);
    b = iRandomBelow(count);
  });
}

// The castle's persons come from the castle-to-persons index rather than a walk
// of the whole table; each still passes the whole filter, in record order, which
// is the master list's order, so the list is the one the walk fills.
int32_t MCommanderList::iSelectInCastle(const MCastleHandle& castle, uint32_t statusFlags) {
  if (bIsMasterList() || castle.bIsNone()) return 0;
  ownerHouse = castle->pOwner();
  flags = statusFlags | 0x8001;
  key = castle->iId();
  if (ownerHouse.bIsNone() && (flags & OWNER_ANY) != OWNER_ANY) return 0;
  if (!gCastlePersonIndex.bCanAnswer() || rMasterList().iCount() != kCommanderCount) return iRebuildFor(ownerHouse);
  count = 0;
  int32_t n = 0;
  gCastlePersonIndex.vForEachCandidate(key, [&](int32_t record) {
    const MCommanderHandle p(gCommanders[record]);
    if (bPasses(p)) vAddCounted(n, p);
  });
  if (gCheckPersonIndex != 0) vCheckAgainstWalk(n);
  return n;
}

void MCommanderList::vCheckAgainstWalk(int32_t n) const {
  MCommanderList walked(capacity);
  walked.flags = flags;
  walked.key = key;
  walked.ownerHouse = ownerHouse;
  const int32_t walkedN = walked.iRebuildFor(ownerHouse);
  bool same = walkedN == n && walked.count == count;
  for (int32_t i = 0; same && i < count; ++i) same = walked.pAt(i) == pAt(i);
  if (!same) {
    std::fprintf(stderr, "castle person index: castle %d gives %d persons, the walk %d\n", key, n, walkedN);
    std::abort();
  }
}

bool MCommanderList::bPassesKinFilter(const MCommanderHandle& candidate, const MCommanderHandle& person) const {
  if (candidate.bIsNone() || candidate->bIsDead()) return false;
  if (candidate->bIsChildOf(person) && !(flags & 0x1)) return false;
  if (candidate->bIsSiblingOf(person) && !(flags & 0x2)) return false;
  if (bMarried(candidate, person) && !(flags & 0x4)) return false;
  const bool living = bHasLivingSpouse(*candidate);
  if ((flags & 0x8) && living) return false;
  if ((flags & 0x10) && !living) return false;
  return true;
}

int32_t MCommanderList::iSelectPrincessesFor(const MCommanderHandle& person, uint32_t kinFlags) {
  if (bIsMasterList() || person.bIsNone()) return 0;
  flags = kinFlags;
  count = 0;
  int32_t n = 0;
  for (int32_t number = kFirstNextGeneration; number <= kLastNextGeneration; ++number) {
    const MCommanderHandle c = gWorld.pCommander(number);
    if (!c->bIsValid() || !c->bIsPrincess()) continue;
    if ((bMarried(c, person) || person->bIsPrincessGuardian(c)) && bPassesKinFilter(c, person)) {
      vAddCounted(n, c);
    }
  }
  return n;
}

int32_t MCommanderList::iSelectKinOf(const MCommanderHandle& person, bool withInLaws) {
  if (bIsMasterList()) return 0;
  count = 0;
  int32_t n = 0;
  const MCommanderList& master = rMasterList();
  for (int32_t i = 0; i < kCommanderCount; ++i) {
    const MCommanderHandle p = master.pAt(i);
    if (p.bIsNone() || !p->bIsActive() || p == person) continue;
    if (person->bIsRelatedTo(p) || (withInLaws && person->bIsInLaw(p))) vAddCounted(n, p);
  }
  return count;
}

void MCommanderList::vBindToTable() {
  vBindSlots(kCommanderCount, [](int32_t i) { return MCommanderHandle(gCommanders[i]); });
}
