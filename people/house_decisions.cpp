// The computer's decisions at the level of a house: the target house and the plan
// of the turn against it, the ally asked for relief, a spare court rank for a
// wavering retainer, the princess offered in marriage, the envoy, and the house's
// music at the start of its turn.
#include <cstdint>
#include <cstdlib>

#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/util.h"
#include "ui/avmgr.h"
#include "world/court_rank.h"
#include "world/game_state.h"
#include "world/handle_list.h"
#include "world/world.h"

namespace {

// Selection masks handed to iSelect of the house and person lists. The bits combine: 0x80 is in
// both bordering masks, 0x4 in each of the three unallied ones, and the idle retainers' mask is
// the retainers' mask plus 0x20000.
constexpr uint32_t kBorderingUnallied = 0x84;
constexpr uint32_t kUnalliedWithoutFlag4 = 0x204;
constexpr uint32_t kUnallied = 0x4;
constexpr uint32_t kBorderingAllies = 0x82;
constexpr uint32_t kHouseRetainers = 0x11;
constexpr uint32_t kIdleRetainers = 0x20011;
constexpr uint32_t kPrincessKinTests = 11;
constexpr int32_t kAgeProperty = 15;
constexpr int32_t kPoliticsProperty = 19;
// The castle of the imperial capital.
constexpr int32_t kCapitalCastleId = 27;
constexpr int32_t kWaveringLoyalty = 80;
// Indexed by map region 0..11; iPlayRegionTheme checks the range before it reads here.
constexpr int32_t kRegionMusic[12] = {2, 2, 2, 3, 5, 4, 4, 6, 7, 7, 8, 9};

// The house's troops as a percentage of the other's: 9000 against 3000 gives 300. The product is
// formed in 64 bits so that it cannot overflow, and a house without troops counts as one man to
// avoid dividing by zero.
int32_t iTroopRatio(const MHouse& house, const MHouseHandle& other) {
  const int64_t theirs = other->iTotalTroops();
  return static_cast<int32_t>(static_cast<int64_t>(house.iTotalTroops()) * 100 / (theirs < 1 ? 1 : theirs));
}

}  // namespace

// Either keeps the present target and perhaps marks one plan against it, or drops it and picks a
// new one. Answers false when the target is kept or no candidate is found.
bool MHouse::bChooseTarget() {
  if (!bIsValid()) return false;
  const MHouseHandle self(*this);
  const bool shogunLine = head->bOfLineage42() && bHoldsShogunPost();
  const bool hard = gGameState.bHardLevel();

  const MHouseHandle t = target;
  if (!t.bIsNone() && t != self && t->bIsValid() && (shogunLine || bBordersHouse(t))) {
    // One plan at a time: while any of the three is marked, no further draw is made.
    if (bPlansThreat() || bPlansReliefRequest() || bPlansCourtPetition()) return false;
    const int32_t ratio = iTroopRatio(*this, t);
    const int32_t r = iRandomBelow(101);
    // The bar is drawn between 300 and 400, so a ratio below 300 never reaches it and one of 400
    // always does. At 350 the draw must be 50 or less.
    if (ratio >= r + 300) {
      if (iRandomBelow(6) == 0) {
        bMarkPlansThreat();
        return false;
      }
    } else if (iRandomBelow(6) == 0 && (!t->bIsPlayer() || hard) && !t->bIsCourtEnemy() && bHeadRankGrade15()) {
      bMarkPlansCourtPetition();
      return false;
    }
    // Reached when neither a threat nor a petition was marked, including when the ratio was high
    // enough but the draw of six failed.
    if (iRandomBelow(3) == 0 && relief.bIsNone()) bMarkPlansReliefRequest();
    return false;
  }

  // The old target goes before the search, so finding no candidate leaves the house without one.
  target = MHouseHandle();
  MHouseList candidates(kHouseCount);
  int32_t n = candidates.iSelect(kBorderingUnallied, self, 0);
  // With no unallied neighbour, a shogun's line looks at unallied houses beyond its borders, while
  // other houses turn to allies on their border.
  if (n <= 0 && shogunLine) {
    n = candidates.iSelect(kUnalliedWithoutFlag4, self, 0);
    if (n <= 0) n = candidates.iSelect(kUnallied, self, 0);
  } else if (n <= 0) {
    n = candidates.iSelect(kBorderingAllies, self, 0);
  }
  n = candidates.iCount();
  if (n <= 0) return false;
  if (n == 1) {
    target = candidates.pAt(0);
    return true;
  }

  // The loop below keeps the first of equal candidates, so the shuffle decides full ties and which
  // player house is met first.
  candidates.vShuffle();
  const bool f1 = head->bEventFlag1();
  const bool f2 = head->bEventFlag2();
  const bool f4 = head->bEventFlag4();
  const int32_t g = gHexMap.iRegion(pCapital()->pPosition());
  MHouseHandle best;
  int32_t bestScore = 0;
  int32_t bestWeight = 0;
  for (int32_t i = 0; i < candidates.iCount(); ++i) {
    const MHouseHandle x = candidates.pAt(i);
    if (f4 && x->bHeadOfLineage42() && x->bHoldsShogunPost()) continue;
    if (!shogunLine && hard && x->bIsPlayer()) {
      target = x;
      return true;
    }
    const MCastleHandle k = x->pCapital();
    // Lower is better, which favours weak and unfriendly houses: friendship 40 with 5000 troops
    // weighs 2000.
    const int32_t w =
        static_cast<int32_t>(static_cast<int64_t>(iFriendshipPercent(x)) * x->iTotalTroops() / 100);
    // These are differences between castle numbers and between region numbers, not distances
    // measured on the map.
    const int32_t dt = std::abs(kCapitalCastleId - k->iId());
    const int32_t dr = std::abs(g - gHexMap.iRegion(k->pPosition()));
    int32_t score = w;
    // The head's event flags replace the weight as score. With both set, dt 9 and dr 2 give 4 + 4
    // = 8; the weight then only breaks ties.
    if (f1 && f2) {
      score = dt / 2 + 2 * dr;
    } else if (f1) {
      score = dt;
    } else if (f2) {
      score = dr;
    }
    if (best.bIsNone() || score < bestScore || (score == bestScore && w < bestWeight)) {
      best = x;
      bestScore = score;
      bestWeight = w;
    }
  }
  target = best;
  return true;
}

// Falls back to this house's own target when the given enemy is unusable. An ally already
// targeting the enemy is answered at once, the first in table order; otherwise the one with the
// most troops, the earlier on a tie.
MHouseHandle MHouse::pReliefCandidateAgainst(const MHouseHandle& enemy) const {
  if (!bIsValid()) return MHouseHandle();
  const auto bUsable = [this](const MHouseHandle& e) { return !e.bIsNone() && e->bIsValid() && e.pGet() != this; };
  MHouseHandle e = enemy;
  if (!bUsable(e)) e = target;
  if (!bUsable(e)) return MHouseHandle();
  MHouseHandle strongest;
  for (MHouse& x : gHouses) {
    const MHouseHandle xh(x);
    if (!x.bIsValid() || &x == this || xh == e) continue;
    // A helper must not be aiding a house already, must have alliance points on this house's side,
    // and must border the enemy.
    if (!x.pAidedHouse().bIsNone() || iAlliancePoints(xh) == 0 || !x.bBordersHouse(e)) continue;
    if (x.pTargetHouse() == e) return xh;
    if (strongest.bIsNone() || x.iTotalTroops() > strongest->iTotalTroops()) strongest = xh;
  }
  return strongest;
}

// The first rank the head holds, in number order, is never given away; the last one found after it
// is answered. Holding 3, 8 and 12 yields 12 when no person is given.
MCourtRankHandle MHouse::pSpareCourtRank(const MCommanderHandle& person) const {
  if (!bIsValid()) return MCourtRankHandle();
  const bool forPerson = !person.bIsNone();
  int32_t held = 0;
  MCourtRankHandle spare;
  for (int32_t n = 1; n <= kCourtRankCount; ++n) {
    const MCourtRankHandle rank = gWorld.pCourtRank(n);
    if (rank.bIsNone() || !rank->bIsValid() || rank->pHolder() != head) continue;
    // The first held rank for which the person has no merit ends the scan, so later ranks are not
    // considered. With 3, 8 and 12 held and no merit for 12, the answer is 8.
    if (forPerson && rank->iMeritFor(person) <= 0) break;
    if (++held >= 2) spare = rank;
  }
  return spare;
}

// The house's own retainers are weighed, whichever house's turn it is, so that a
// rank is never handed to another house's retainer.
MCommanderHandle MHouse::pRetainerToReward(const MCourtRankHandle& rank) const {
  if (!bIsValid()) return MCommanderHandle();
  MCommanderList retainers(kCommanderCount);
  retainers.iSelect(kHouseRetainers, MHouseHandle(const_cast<MHouse&>(*this)), 0);
  MCommanderHandle chosen;
  int32_t bestMerit = 0;
  for (int32_t i = 0; i < retainers.iCount(); ++i) {
    const MCommanderHandle c = retainers.pAt(i);
    if (c->iLoyalty() >= kWaveringLoyalty) continue;
    // Without a rank to measure by, each wavering retainer replaces the one before, so the last in
    // the list is answered.
    if (rank.bIsNone()) {
      chosen = c;
      continue;
    }
    const int32_t merit = rank->iMeritFor(c);
    if (merit > 0 && merit > bestMerit) {
      chosen = c;
      bestMerit = merit;
    }
  }
  return chosen;
}

// Tries the rank first and looks for the retainer with the most merit for it. If none has merit,
// it takes a wavering retainer first and looks for a spare rank that suits him.
void MHouse::vRewardRetainerWithRank() {
  if (!bIsValid() || iRandomBelow(3) != 0) return;
  MCourtRankHandle rank = pSpareCourtRank(MCommanderHandle());
  if (rank.bIsNone()) return;
  MCommanderHandle retainer = pRetainerToReward(rank);
  if (retainer.bIsNone()) {
    retainer = pRetainerToReward(MCourtRankHandle());
    if (retainer.bIsNone()) return;
    rank = pSpareCourtRank(retainer);
    if (rank.bIsNone()) return;
  }
  retainer->vGrantCourtRank(rank);
}

MCommanderHandle MHouse::pFirstPrincessForMarriage() const {
  if (!bIsValid()) return MCommanderHandle();
  MCommanderList princesses(kCommanderCount);
  const int32_t n = princesses.iSelectPrincessesFor(head, kPrincessKinTests);
  if (n <= 0) return MCommanderHandle();
  if (n > 1) princesses.vSortByColumn(kAgeProperty, false);
  return princesses.pAt(0);
}

// Only the first retainer after the sort is measured against the minimum; if he falls short,
// nobody is answered.
MCommanderHandle MHouse::pBestPoliticianIfAtLeast(int32_t minimum) const {
  if (!bIsValid()) return MCommanderHandle();
  MCommanderList retainers(kCommanderCount);
  if (retainers.iSelect(kIdleRetainers, MHouseHandle(const_cast<MHouse&>(*this)), 0) <= 0) return MCommanderHandle();
  retainers.vSortByColumn(kPoliticsProperty, false);
  const MCommanderHandle best = retainers.pAt(0);
  return best->iPolitics() >= minimum ? best : MCommanderHandle();
}

// Answers the music it started, or -1 when it left the music alone.
int32_t MHouse::iPlayRegionTheme() {
  if (!bIsValid()) return -1;
  const MCastleHandle seat = head->pCastle();
  if (seat.bIsNone() || !seat->bIsValid()) return -1;
  const int32_t slot = iPlayerSlot();
  // A player slot's own theme comes first; -1 there, or no slot, falls back to the region of the
  // head's castle, so region 4 gives music 5.
  int32_t music = slot >= 0 ? gGameState.iMainTheme(slot) : -1;
  if (music == -1) {
    const int32_t region = gHexMap.iRegion(seat->pPosition());
    if (region < 0 || region >= 12) return -1;
    music = kRegionMusic[region];
  }
  const bool firstOfTurn = gWorld.turnOrder.pAt(0).pGet() == this && gGameState.iMonthsPlayed() <= 1;
  if (firstOfTurn || bIsPlayer()) {
    gAvMgr.iChangeMusic(music, 1, 0);
    return music;
  }
  // Other houses change the music only when all are run by the computer and a different piece is
  // playing.
  if (gAvMgr.iCurrentMusic() != music && gWorld.bAllComputer()) {
    gAvMgr.iChangeMusic(music, 1, 1);
    return music;
  }
  return -1;
}
