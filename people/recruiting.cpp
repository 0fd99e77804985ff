// Persons changing sides: the loyalty a person brings to a house he enters, his
// decisions to go over to another house or to the conqueror of his castle, and a
// ronin's answer to a recruiter. How well two persons get on is the distance of
// their affinities (0..8).
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/util.h"
#include "ui/month_random.h"
#include "world/handle_list.h"
#include "world/world.h"

namespace {

constexpr int32_t kRecruitBase = 77;
constexpr int32_t kRecruitCap = 90;
// The distance to a lord he does not have: farther than any real one.
constexpr int32_t kNoLordDistance = 9;
constexpr int32_t kJoiningBase = 130;
constexpr int32_t kFormerHouseBonus = 21;
constexpr int32_t kMostDutiful = 15;
constexpr int32_t kConquerorLoyaltyLimit = 90;
constexpr int32_t kRecruitSkillBonus = 30;


int32_t iClamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); }

MCommanderHandle pSelf(const MCommander& c) { return MCommanderHandle(const_cast<MCommander&>(c)); }

}  // namespace

// Closeness to the new head and the recruiter raises the loyalty, closeness to the present lord
// lowers it. With distances 4 to the lord, 2 to the head and 3 to the recruiter it is 77 + 3 * (4
// - 2 - 3) = 74; without a lord, 9 replaces the 4 and gives 89.
int32_t MCommander::iRecruitLoyalty(const MCommanderHandle& recruiter, const MCommanderHandle& head) const {
  if (!bIsValid() || !bInUse(recruiter) || !bInUse(head)) return 0;
  const int32_t toLord = bInUse(lord) ? iAffinityDistance(lord) : kNoLordDistance;
  const int32_t v = kRecruitBase + 3 * (toLord - iAffinityDistance(head) - iAffinityDistance(recruiter));
  return iClamp(v, 0, kRecruitCap);
}

bool MCommander::bRecruitInto(const MCastleHandle& castle, const MCommanderHandle& recruiter) {
  if (!bIsValid() || castle.bIsNone()) return false;
  return bEnterService(castle, iRecruitLoyalty(recruiter, castle->pOwnerHead()), MCommanderHandle(), -1);
}

// Distance 6 to his daimyo, loyalty 60, a 1, 8 years, duty 10 and distance 3 to the new head give
// 130 + 6 - 60 - 10 - 2 - 7 = 57; each division drops its remainder.
int32_t MCommander::iLoyaltyOnJoining(const MHouseHandle& house, int32_t a) const {
  if (!bIsValid()) return 0;
  const MCommanderHandle newHead = house->pHead();
  int32_t v = kJoiningBase + iAffinityDistance(pDaimyo()) - iLoyalty() - 10 * a - iYearsServed() / 4 -
              duty * iAffinityDistance(newHead) / 4;
  if (!house.bIsNone() && house == formerHouse) v += kFormerHouseBonus - iAffinityDistance(newHead);
  return iClamp(v, 0, 100);
}

// The order of the tests decides: kinship with the daimyo, or duty 15 towards a daimyo who is his
// own lord, holds him even after a promise to defect. The final roll is inverted, so higher
// loyalty makes him likelier to stay.
bool MCommander::bWillDefectTo(const MHouseHandle& house) const {
  if (!bIsValid()) return false;
  const MCommanderHandle daimyo = pDaimyo();
  if (bIsKinOf(daimyo)) return false;
  if (!daimyo.bIsNone() && lord == daimyo && duty == kMostDutiful) return false;
  if (bHasPromisedDefection()) return true;
  const MCommanderHandle newHead = house->pHead();
  if (!house.bIsNone() && house == formerHouse) return true;
  if (!newHead.bIsNone() && (lord == newHead || bIsRelatedTo(newHead))) return true;
  return !bChance(static_cast<uint32_t>(iLoyalty()));
}

bool MCommander::bJoinsConqueror(const MHouseHandle& house, const MHouseHandle& formerOwner) const {
  if (!bIsValid() || !bInUse(house) || !bIsRetainer() || !bInUse(formerOwner)) return false;
  const MCommanderHandle formerHead = formerOwner->pHead();
  const MCommanderHandle newHead = house->pHead();
  if (lord == formerHead) return false;
  const bool lordServesFormer = !lord.bIsNone() && lord->pCastle()->pOwner() == formerOwner;
  // A lord serving the former owner from another castle keeps him back. Past this line
  // lordServesFormer means that the lord is in this same castle.
  if (lordServesFormer && lord->pCastle() != castle) return false;
  if (bInUse(formerHead) && (bIsRelatedTo(formerHead) || bIsInLaw(formerHead))) return false;
  if (iLoyalty() >= kConquerorLoyaltyLimit) return false;
  if (!lord.bIsNone() && lord == newHead) return true;
  if (lordServesFormer) return true;
  if (bIsKinOf(newHead)) return true;
  // Equals 75 - loyalty + duty: loyalty 70 and duty 5 give 10. A negative value becomes 0 before
  // the cast, which would otherwise turn it into a huge unsigned number.
  const int32_t p = 90 - (iLoyalty() - duty + 15);
  return bChance(static_cast<uint32_t>(p > 0 ? p : 0));
}

bool MCommander::bRoninAccepts(const MCommanderHandle& recruiter) const {
  if (!bIsValid() || !bIsRonin()) return false;
  const MCommanderHandle self = pSelf(*this);
  const MHouseHandle h = recruiter->pHouse();
  if (h == formerHouse) return false;

  bool kinServes = false;
  bool lordServes = false;
  for (int32_t i = 0; i < kCommanderCount; ++i) {
    const MCommanderHandle p = gWorld.commanders.pAt(i);
    if (p.bIsNone()) break;
    if (!p->bIsValid() || !p->bIsDaimyoOrRetainer()) continue;
    const bool related = bIsRelatedTo(p);
    kinServes = kinServes || related;
    lordServes = lordServes || p == lord;
    // A relative or his lord in the recruiter's house settles it at once; in other houses they
    // only set the flags that choose the formula below.
    if (p->pHouse() == h && (related || p == lord)) return true;
  }

  const int32_t toRecruiter = recruiter->iAffinityDistance(self);
  const int32_t pol = recruiter->iPolitics();
  const int32_t toLord = bInUse(lord) ? lord->iAffinityDistance(self) : 0;
  const int32_t bonus = recruiter->bHasRecruitSkill() ? kRecruitSkillBonus : 0;
  int32_t f = 0;
  int32_t cap = 103;
  // With his lord in service, distance 3 to him, duty 10, distance 2 to the recruiter, politics 80
  // and no skill give -60 + 14 + 40 = -6, a refusal. With only kin serving it is 16 + 14 = 30,
  // with neither 40 + 14 = 54.
  if (!lord.bIsNone() && lordServes) {
    f = (toLord - 9) * duty + 2 * (9 - toRecruiter) + pol / 2 + bonus;
  } else if (kinServes) {
    f = pol / 5 + 2 * (9 - toRecruiter) + bonus;
    cap = 70;
  } else {
    f = pol / 2 + 2 * (9 - toRecruiter) + bonus;
  }
  const int32_t chance = f < cap ? f : cap;
  if (chance <= 0) return false;
  return bGamePercent(chance, recruiter->iNumber(), number);
}
