// The succession of a house: the heir within the family or, without one, the most
// senior retainer; the retainers' answer to the new head; the outlying castles that
// break away after a succession outside the family; and the crest and banner
// colour of a house with a new line.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "ui/list_window.h"
#include "ui/message_box.h"
#include "windows/commander_list_window.h"
#include "world/court_rank.h"
#include "world/handle_list.h"
#include "world/post.h"
#include "world/world.h"

namespace {

constexpr uint32_t kHousePersons = 0x19;
constexpr uint32_t kHouseKin = 0x1019;
constexpr uint32_t kHouseRetainers = 0x11;
constexpr int32_t kRankProperty = 14;
constexpr int32_t kLineage33 = 33;
constexpr int32_t kLineage33Post = 3;
constexpr int32_t kLineage33Crest = 17;
constexpr int32_t kLineage33Colour = 12;
constexpr int32_t kFirstFreeCrest = 75;
constexpr int32_t kFreeCrests = 72;
constexpr int32_t kBannerColours = 64;

struct MCrestColour {
  int32_t crest;
  int32_t colour;
};
constexpr MCrestColour kCrestColours[] = {{5, 19},  {18, 44}, {20, 40}, {21, 20}, {29, 4},
                                          {33, 12}, {58, 11}, {62, 62}, {74, 53}};

int32_t iAbilitySum(const MCommanderHandle& c) { return c->iPolitics() + c->iCombat() + c->iIntelligence(); }

// Sorted by rank, highest first (equals keep their order); of the leading run of
// the first one's rank the best sum of the three abilities, the earlier on a tie.
MCommanderHandle pHighestRankBestSum(MCommanderList& list) {
  const int32_t n = std::min(list.iCount(), list.iCapacity());
  if (n <= 0) return MCommanderHandle();
  list.vSortByColumn(kRankProperty, false);
  MCommanderHandle best = list.pAt(0);
  // Relies on the sort above and stops at the first lower rank, so a person of lower rank never
  // wins, however high his abilities.
  for (int32_t i = 1; i < n && list.pAt(i)->iRank() == best->iRank(); ++i) {
    if (iAbilitySum(list.pAt(i)) > iAbilitySum(best)) best = list.pAt(i);
  }
  return best;
}

bool bServes(const MCommanderHandle& person, const MHouseHandle& house) {
  return person->bIsValid() && person->bIsRetainer() && person->pHouse() == house;
}

void vRedrawWholeMap() {
  gMapWindow.vRedrawWhole();
}

}  // namespace

// Tries the head's eldest child, then that child's eldest child, and only then scans the
// candidates. The kind is 0 or 1 for those two and 2 to 5 for child, grandchild, son-in-law and
// other kin; bSuccession turns it into a penalty. When nobody is found, kind keeps the caller's
// value.
MCommanderHandle MHouse::pChooseRelativeHeir(MCommanderList& candidates, int32_t& kind) const {
  if (!bIsValid()) return MCommanderHandle();
  const MHouseHandle self(const_cast<MHouse&>(*this));
  const MCommanderHandle h = head;
  const MCommanderHandle eldest = h->pEldestChild();
  if (bServes(eldest, self)) {
    kind = 0;
    return eldest;
  }
  if (eldest->bIsValid()) {
    const MCommanderHandle grandson = eldest->pEldestChild();
    if (bServes(grandson, self)) {
      kind = 1;
      return grandson;
    }
  }
  MCommanderHandle child;
  MCommanderHandle grandchild;
  MCommanderHandle sonInLaw;
  MCommanderHandle kin;
  for (int32_t i = 0; i < candidates.iCount(); ++i) {
    const MCommanderHandle c = candidates.pAt(i);
    if (c->pFather() == h && c->bPrecedesInSuccession(child)) child = c;
    // Each further group is searched only while no nearer one has a candidate. One found earlier
    // in the list may stay set, but the order of the array after the loop puts the nearer relative
    // first.
    if (child.bIsNone() && eldest->bIsValid() && c->pFather() == eldest && c->bPrecedesInSuccession(grandchild)) {
      grandchild = c;
    }
    if (child.bIsNone() && grandchild.bIsNone() && c->bIsKinOf(h)) {
      const MCommanderHandle spouse = c->pSpouse();
      // This group is kin married to a child of the head; two such candidates are ranked by their
      // spouses' precedence, not their own.
      if (spouse->bIsValid() && spouse->pFather() == h &&
          (sonInLaw.bIsNone() || spouse->bPrecedesInSuccession(sonInLaw->pSpouse()))) {
        sonInLaw = c;
      }
    }
    if (child.bIsNone() && grandchild.bIsNone() && sonInLaw.bIsNone() && c->bIsKinOf(h) &&
        c->bPrecedesInSuccession(kin)) {
      kin = c;
    }
  }
  const MCommanderHandle found[] = {child, grandchild, sonInLaw, kin};
  for (int32_t k = 0; k < 4; ++k) {
    if (!found[k].bIsNone()) {
      kind = k + 2;
      return found[k];
    }
  }
  return MCommanderHandle();
}

MCommanderHandle MHouse::pComputerChooseHeir(MCommanderList& candidates) const {
  return pHighestRankBestSum(candidates);
}

MCommanderHandle MHouse::pPlayerChooseHeir(MCommanderList& candidates) const {
  // The house must go on: the player's chooser has no cancel.
  return pChooseCommander(candidates, MHouseHandle(const_cast<MHouse&>(*this)), LIST_PICK_REQUIRED, 0, 0, gEmptyText);
}

// Chooses the heir, makes him daimyo, hands over ranks and treasures, then lets the vassals or the
// outlying castles react. The reactions read the member head as the new one, so they must come
// after bBecomeDaimyo; the old head stays reachable through h.
bool MHouse::bSuccession(bool showMessage) {
  if (!bIsValid() || bHouseBeingDestroyed(*this)) return false;
  const MHouseHandle self(*this);
  const MCommanderHandle h = head;
  const MCastleHandle seat = h->pCastle();
  if (!seat.bIsNone() && seat->pOwner() == self && h->bIsDaimyo()) return false;

  MCommanderList persons(kCommanderCount);
  if (persons.iSelect(kHousePersons, self, 0) <= 0 || castles.bIsEmpty()) return bDestroy(showMessage);

  MCommanderList kinList(kCommanderCount);
  const bool withinFamily = kinList.iSelect(kHouseKin, self, 0) > 0;
  MCommanderHandle pick;
  int32_t penalty = 0;
  if (withinFamily) {
    int32_t kind = -1;
    const MCommanderHandle recommended = pChooseRelativeHeir(kinList, kind);
    pick = bIsPlayer() ? pPlayerChooseHeir(kinList) : recommended;
    // A house is never left to the none person: without a pick the computer's
    // choice over the kin stands, and over the retainers after that.
    if (pick.bIsNone()) pick = pComputerChooseHeir(kinList);
    if (pick.bIsNone()) pick = pComputerChooseHeir(persons);
    // Taking the recommended heir costs his kind; another costs his heir class less that kind.
    // With a recommended kind of 2, keeping to it costs 2, and choosing someone of class 5 costs
    // 3.
    penalty = pick == recommended ? kind : pick->iHeirClass(h) - kind;
    if (penalty < 0) penalty = 0;
  } else {
    persons.iSelect(kHousePersons, self, 0);
    if (bIsPlayer()) {
      pick = pPlayerChooseHeir(persons);
      // The chooser gets the list by non-const reference, so it is selected afresh before the
      // computer picks from it.
      if (pick.bIsNone()) persons.iSelect(kHousePersons, self, 0);
    }
    if (pick.bIsNone()) pick = persons.iCount() > 1 ? pComputerChooseHeir(persons) : persons.pAt(0);
  }
  if (pick.bIsNone()) return false;

  // Read before he becomes daimyo, because vIndependenceCheck measures the castles' senior
  // commanders against the rank he held until then.
  const int32_t formerRank = pick->iRank();
  pick->bBecomeDaimyo(self);

  char text[96];
  iFormatText(text, SJ("%sが後継者となりました"), pick->sFullName());
  vNoticeMessage(text, kNoSound);

  const int32_t k = h->bIsKinOf(pick) ? 3 : 2;
  // Standing 60, politics 80 and intelligence 60 give (45 + 11) / 9 = 6 for an heir who is kin of
  // the old head, and (30 + 11) / 9 = 4 for one who is not.
  const int32_t gradeLimit =
      (iCourtStanding() * k / 4 + (pick->iPolitics() / 2 + pick->iIntelligence() / 4) / 5) / 9;
  h->vPassCourtRanksOnDeath(pick, gradeLimit);
  h->vPassTreasuresOnDeath(self, pick);
  h->vReassignPrincesses();

  if (withinFamily) {
    const int32_t lineage = h->iLineage();
    vVassalsReactToHeir(lineage == kNoLineage ? -1 : lineage, penalty);
  } else {
    vChooseCrest();
    vIndependenceCheck(formerRank);
  }
  bEndAllMarriages();
  vRedrawWholeMap();
  return true;
}

// Expects the new head to be in place already, while lineage is the old head's. A negative penalty
// skips the whole reaction.
void MHouse::vVassalsReactToHeir(int32_t lineage, int32_t penalty) {
  if (!bIsValid() || penalty < 0) return;
  const MCommanderHandle n = head;
  const int32_t bearing = n->iPolitics() / 4 + n->iIntelligence() / 8;
  MCommanderList retainers(kCommanderCount);
  retainers.iSelect(kHouseRetainers, MHouseHandle(*this), 0);
  std::vector<MCommanderHandle> list;
  for (int32_t i = 0; i < retainers.iCount(); ++i) list.push_back(retainers.pAt(i));
  for (const MCommanderHandle& r : list) {
    if (r == n) continue;
    const int32_t e = r->iAffinityDistance(n);
    // The heir's own followers can gain: loyalty 70, distance 3 and penalty 2 give 70 + 10 - 2 =
    // 78. They also skip the defection roll.
    if (r->pLord() == n) {
      r->iSetLoyalty(std::clamp(r->iLoyalty() + 2 * (8 - e) - penalty, 0, 100));
      continue;
    }
    // With the same loyalty 70, distance 3 and penalty 2, a retainer of the old head's lineage
    // falls to 70 - 6 - 8 = 56, another with duty 10 to 70 - 10 - 10 = 50.
    int32_t loyalty = r->iLineage() == lineage ? r->iLoyalty() - 2 * e - 4 * penalty
                                                : r->iLoyalty() - (r->iDuty() * penalty) / 2 - 2 * (penalty + e);
    loyalty = std::max(0, loyalty);
    r->iSetLoyalty(loyalty);
    // Uses the loyalty just lowered: distance 3, loyalty 50 and bearing 27 give (6 + 100 - 50 -
    // 27) / 2 = 14. The sign test keeps a negative value out of the unsigned cast.
    const int32_t x = (2 * e + 100 - loyalty - bearing) / 2;
    if (x > 0 && bChance(static_cast<uint32_t>(x))) r->bSetPromisedDefection();
  }
}

void MHouse::vIndependenceCheck(int32_t formerRank) {
  if (!bIsValid()) return;
  MCastleList list(kCastleCount);
  if (list.iSelect(OWNER_OWN, MHouseHandle(*this), 0) < 2) return;
  std::vector<MCastleHandle> castleList;
  for (int32_t i = 0; i < list.iCount(); ++i) castleList.push_back(list.pAt(i));
  const MCommanderHandle n = head;
  const MCastleHandle capital = n->pCastle();
  for (const MCastleHandle& k : castleList) {
    if (k == capital) continue;
    const MCommanderHandle lord = k->pLord();
    const MCommanderHandle s = k->pSeniorCommander();
    if (s.bIsNone()) continue;
    // A tie between the new head and the castle's lord or senior rules out a break; the castle's
    // commanders react instead.
    if (n->bIsRelatedTo(lord) || n->bIsRelatedTo(s) || s->pLord() == n) {
      k->vCommandersReact(formerRank);
      continue;
    }
    const int32_t d = std::max(0, s->iRank() - formerRank);
    const int32_t e = s->iAffinityDistance(n);
    const int32_t steps = k->iStepsTo(capital);
    // A senior two ranks above the heir's former rank, at distance 4 and 3 steps from the capital,
    // gives 5 * (4 + 4) + 12 = 52. A senior of lower rank counts as level, so he does not reduce
    // the chance.
    const int32_t chance = std::min(5 * (e + 2 * d) + 4 * steps, 100);
    if (!bChance(static_cast<uint32_t>(chance))) continue;
    // Only a house that was really founded is announced.
    if (s->bFoundHouse(MHouseHandle(), MCastleHandle())) {
      char text[96];
      iFormatText(text, SJ("%sが%sで独立しました"), s->sFullName(), k->sDisplayName());
      vNoticeMessage(text, kNoSound);
    }
  }
}

bool bCrestTaken(int32_t crest, const MHouseHandle& house) {
  for (const MHouse& other : gHouses) {
    if (&other != house.pGet() && other.bIsValid() && other.iCrest() == crest) return true;
  }
  return false;
}

bool bBannerColourTaken(int32_t colour, const MHouseHandle& house) {
  for (const MHouse& other : gHouses) {
    if (&other != house.pGet() && other.bIsValid() && other.iBannerColourIndex() == colour) return true;
  }
  return false;
}

void MHouse::vChooseCrest() {
  if (!bIsValid()) return;
  const MHouseHandle self(*this);
  // The head's lineage number serves as the first crest to try; random crests from 75 to 146
  // follow if it is out of range or taken.
  int32_t c = head->iLineage();
  if (c == kLineage33 && gWorld.pPost(kLineage33Post)->pHolder() == self && !bCrestTaken(kLineage33Crest, self)) {
    c = kLineage33Crest;
  }
  // At most 63 other houses hold a crest, so a free one of the 72 is always found.
  while (c < 0 || c >= kCrestCount || bCrestTaken(c, self)) c = kFirstFreeCrest + iRandomBelow(kFreeCrests);
  crest = c;
  // Must follow the assignment of crest, by which the colour table is searched.
  vChooseBannerColour();
}

void MHouse::vChooseBannerColour() {
  if (!bIsValid()) return;
  const MHouseHandle self(*this);
  int32_t n = bannerColour;
  if (head->iLineage() == kLineage33) {
    n = kLineage33Colour;
  } else {
    for (const MCrestColour& cc : kCrestColours) {
      if (cc.crest == crest) n = cc.colour;
    }
  }
  // A colour out of range or used by another house gives way to the lowest free one; with all 64
  // taken the house's colour stays unchanged.
  if (n < 0 || n >= kBannerColours || bBannerColourTaken(n, self)) {
    int32_t free = -1;
    for (int32_t c = 0; c < kBannerColours && free < 0; ++c) {
      if (!bBannerColourTaken(c, self)) free = c;
    }
    if (free < 0) return;
    n = free;
  }
  iSetBannerColourIndex(n);
}

void MHouse::vCourtStandingFromRank() {
  if (!bIsValid()) return;
  const MCourtRankHandle best = head->pCourtRankHeld(1);
  // Grade 4 gives 10 and even grade 0 gives 2, so 0 is left for a head without a valid rank.
  iSetCourtStanding(best.bIsNone() || !best->bIsValid() ? 0 : 2 * best->iGrade() + 2);
}
