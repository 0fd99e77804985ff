/*
 * Runs three monthly passes in which retainers may change sides, each as one subclass of a shared
 * collect, decide and dispatch loop. vRun has the subclass fill the candidate list, then takes the
 * people out one by one through the cursor. For each it draws whether he leaves and works out
 * where to from his former house, his lord and his kin. The subclass handler then tells the
 * players first and changes the world second, because the messages read the house and daimyo he is
 * about to lose. Later candidates are judged on the world that earlier ones have changed.
 */
#include "turn/allegiance_phases.h"

#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "people/house.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "turn/persons_screen.h"
#include "turn/turn_engine.h"
#include "ui/message_box.h"
#include "units/unit.h"
#include "world/handle_list.h"
#include "world/treasure.h"
#include "world/world.h"

namespace {

constexpr int32_t kCandidateCapacity = 744;
constexpr int32_t kAgeProperty = 15;
constexpr int32_t kFullProvisionMonths = 10;
// Starting value of the second draw: affinity distance squared is added to it, duty and years
// served are taken off.
constexpr int32_t kPromiseBase = 60;

// The order of the tests matters: the none handle is ruled out before the person behind it is
// asked anything.
bool bAlive(const MCommanderHandle& p) { return !p.bIsNone() && p->bIsValid() && !p->bIsDead(); }
int32_t iClamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); }
bool bRoninOrIndependent(const MCommanderHandle& p) { return p->bIsRonin() || p->bIsIndependent(); }

// The daimyo of the person, when he is alive and not the one given.
MCommanderHandle pOtherDaimyo(const MCommanderHandle& person, const MCommanderHandle& own) {
  // A none result covers three cases alike: no daimyo, a dead one, or the same one as own. Callers
  // read it as "no other house to go to through this person".
  const MCommanderHandle d = person->pDaimyo();
  return bAlive(d) && d != own ? d : MCommanderHandle();
}

// --- Telling the players ---------------------------------------------------------------

MHouseHandle pFirstPlayerHouse() {
  // The lowest occupied slot wins, so with several players the message about a stranger's affair
  // is addressed to one house.
  for (int32_t i = 0; i < kPlayerSlots; ++i) {
    const MHouseHandle h = gWorld.pPlayerSlot(i);
    if (bInUse(h)) return h;
  }
  return MHouseHandle();
}

bool bPlayers(const MHouseHandle& h) { return bInUse(h) && h->bIsPlayer(); }

// persons[0] decides whether the line is spoken, so the speaker has to come first in each
// message's list. Later entries are not checked here.
void vSay(const MTurnMessage& m) {
  // A house without a politician leaves his line out.
  if (!m.persons[0].bIsNone()) vSpeakTurnMessage(m);
}

// A none result is expected here: vSay then drops the politician's line, while the daimyo's own
// line that follows is still spoken.
MCommanderHandle pPolitician(const MHouseHandle& h) {
  return bInUse(h) ? h->pBestPoliticianIfAtLeast(0) : MCommanderHandle();
}

// The lord's own line comes first, whoever is involved. Then one audience is served: the house he
// leaves if a player runs it, else the house he joins, else the first player as a bystander. When
// both houses are players', the one losing him gets the scene.
void vReportLordGoesOver(const MCommanderHandle& c, const MCommanderHandle& d, const MCommanderHandle& t) {
  vSay(MTurnMessage(18017, {c, t, d}));
  const MHouseHandle dh = d->pHouse();
  const MHouseHandle th = t->pHouse();
  if (bPlayers(dh)) {
    vSay(MTurnMessage(18018, {pPolitician(dh), d, c, t}));
    vSay(MTurnMessage(18019, {d, c, t}));
  } else if (bPlayers(th)) {
    vSay(MTurnMessage(18020, {pPolitician(th), t, c, d}));
    vSay(MTurnMessage(18021, {t, c, d}));
  } else if (const MHouseHandle p = pFirstPlayerHouse(); !p.bIsNone()) {
    vSay(MTurnMessage(18022, {pPolitician(p), p->pHead(), c, t, d}));
    vSay(MTurnMessage(18023, {p->pHead(), c, t}));
  }
}

void vReportLordRisesUnder(const MCommanderHandle& c, const MCommanderHandle& t) {
  // The daimyo is looked up through the lord's present house, so this has to run before the new
  // house is founded. Afterwards the same lookup would no longer lead to the man he rises against.
  const MHouseHandle ch = c->pHouse();
  const MCommanderHandle d = ch->pHead();
  vSay(MTurnMessage(18024, {c, t, d}));
  if (bPlayers(ch)) {
    vSay(MTurnMessage(18025, {pPolitician(ch), d, c, t}));
    vSay(MTurnMessage(18026, {d, c, t}));
  } else if (const MHouseHandle p = pFirstPlayerHouse(); !p.bIsNone()) {
    vSay(MTurnMessage(18027, {pPolitician(p), p->pHead(), c, t, d}));
    vSay(MTurnMessage(18028, {d, c, t}));
  }
}

void vReportLordRises(const MCommanderHandle& c) {
  const MHouseHandle ch = c->pHouse();
  const MCommanderHandle d = ch->pHead();
  vSay(MTurnMessage(18029, {c}));
  if (bPlayers(ch)) {
    vSay(MTurnMessage(18030, {pPolitician(ch), d, c}));
    vSay(MTurnMessage(18031, {d, c}));
  } else if (const MHouseHandle p = pFirstPlayerHouse(); !p.bIsNone()) {
    vSay(MTurnMessage(18032, {pPolitician(p), p->pHead(), c, d}));
    vSay(MTurnMessage(18033, {p->pHead(), c, d}));
  }
}

void vReportCommanderGoesOver(const MCommanderHandle& c, const MCommanderHandle& d, const MCommanderHandle& t) {
  const MHouseHandle dh = d->pHouse();
  // Here the receiving house is tested first, the reverse of the order for castle lords. If
  // players run both houses, the new daimyo's version is shown; if neither is a player's, a plain
  // information message replaces the dialogue.
  if (bPlayers(t->pHouse())) {
    vSay(MTurnMessage(18036, {c, t, d}));
    vSay(MTurnMessage(18037, {t, c, d}));
  } else if (!bPlayers(dh)) {
    vInformTurnMessage(MTurnMessage(18040, {c, d, t}));
  } else {
    vSay(MTurnMessage(18038, {pPolitician(dh), d, c, t}));
    vSay(MTurnMessage(18039, {d, c, t}));
  }
}

void vReportCommanderLeaves(const MCommanderHandle& c, const MCommanderHandle& d) {
  // Reads the house from the man himself, so the caller must report before it takes him out of
  // service.
  if (bPlayers(c->pHouse())) {
    vSay(MTurnMessage(18041, {c, d}));
    vSay(MTurnMessage(18042, {d, c}));
  } else {
    vInformTurnMessage(MTurnMessage(18043, {c, d}));
  }
}

void vReportLeaderGoesOver(const MCommanderHandle& c, const MCommanderHandle& d, const MCommanderHandle& t) {
  const MHouseHandle dh = d->pHouse();
  const MHouseHandle th = t->pHouse();
  // A change between two houses that no player runs produces no message at all, unlike the reports
  // for lords and other commanders.
  if (bPlayers(dh)) {
    vSay(MTurnMessage(18044, {pPolitician(dh), d, c, t}));
    vSay(MTurnMessage(18045, {d, c, t}));
  } else if (bPlayers(th)) {
    vSay(MTurnMessage(18046, {pPolitician(th), t, c, d}));
    vSay(MTurnMessage(18047, {c, t, d}));
    vSay(MTurnMessage(18048, {t, c, d}));
  }
}

void vReportLeaderLeaves(const MCommanderHandle& c, const MCommanderHandle& d) {
  const MHouseHandle ch = c->pHouse();
  if (bPlayers(ch)) {
    vSay(MTurnMessage(18049, {pPolitician(ch), d, c}));
    vSay(MTurnMessage(18050, {d, c}));
  }
}

void vForgetLordIf(const MCommanderHandle& c, const MCommanderHandle& d) {
  // A lord other than the daimyo he leaves is kept. The handlers that pass c->pLord() on to
  // bEnterService call this first, so the old daimyo is not carried into the new service as his
  // lord.
  if (c->pLord() == d) c->pSetLord(MCommanderHandle());
}

}  // namespace

// --- The leave draw ------------------------------------------------------------------------

int32_t iDefectionPercent(const MCommanderHandle& person) {
  if (person.bIsNone() || !person->bIsValid()) return 0;
  const int32_t a = person->iAffinityDistance(person->pDaimyo());
  const int32_t loyalty = person->iLoyalty();
  const int32_t duty = person->iDuty();
  int32_t s = kFullProvisionMonths;
  const MUnitHandle unit = person->pUnit();
  if (unit->bIsArmy() && unit->bLeaderIsIndependent()) {
    // A need below one is raised to one, which keeps the division in the next step defined for a
    // unit that eats nothing.
    const int32_t need = unit->iMonthlyProvisionNeed() < 1 ? 1 : unit->iMonthlyProvisionNeed();
    s = unit->iProvisions() / need;
    // Longer supplies count no more than ten months, the same value everyone else starts with.
    if (s > kFullProvisionMonths) s = kFullProvisionMonths;
  }
  // With s 10, duty 50, distance 10 and loyalty 20 this is ((500 - 50 + 10) x 2 - 400) / 10 = 52
  // percent. Loyalty counts squared: at 31 the same man gives (920 - 961) / 10, which is below
  // zero and clamps to 0.
  return iClamp(((50 * s - duty + a) * 2 - loyalty * loyalty) / 10, 0, 100);
}

int32_t iPromisedDefectionPercent(const MCommanderHandle& person) {
  if (person.bIsNone() || !person->bIsValid()) return 0;
  const int32_t a = person->iAffinityDistance(person->pDaimyo());
  // A distance of 5, duty 40 and 10 years served give 25 - 40 + 60 - 10 = 35 percent. The distance
  // is squared, so at 10 the same man reaches 110 and is clamped to 100.
  return iClamp(a * a - person->iDuty() + kPromiseBase - person->iYearsServed(), 0, 100);
}

bool bDefectionRoll(const MCommanderHandle& person) {
  if (person.bIsNone() || !person->bIsValid()) return false;
  // The promise gives a second chance on top of the first, not instead of it. With 20 percent here
  // and 50 percent for the promise, he leaves in 20 + 80 x 0.5 = 60 percent of the months.
  if (bChance(static_cast<uint32_t>(iDefectionPercent(person)))) return true;
  if (person->bHasPromisedDefection()) {
    return bChance(static_cast<uint32_t>(iPromisedDefectionPercent(person)));
  }
  return false;
}

// --- The base ------------------------------------------------------------------------------

MTurnPhase::MTurnPhase() = default;
MTurnPhase::~MTurnPhase() = default;

// Resets both counters together with the list, so a phase object can collect again without old
// entries or an old cursor position showing through.
bool MTurnPhase::bAllocCandidates(int32_t capacity) {
  candidates = std::make_unique<MCommanderList>(capacity);
  count = 0;
  cursor = 0;
  return candidates != nullptr;
}

void MTurnPhase::vClearCandidates() {
  candidates.reset();
  count = 0;
  cursor = 0;
}

MCommanderHandle MTurnPhase::pAddCandidate(const MCommanderHandle& person) {
  // A missing or full list refuses the person and hands back none. The collectors ignore the
  // result, so people beyond the capacity are simply not considered this month.
  if (candidates == nullptr || count >= candidates->iCapacity()) return MCommanderHandle();
  candidates->pSetAt(count++, person);
  return person;
}

MCommanderHandle MTurnPhase::pNextCandidate() {
  // The none person marks the end for vRun, so a none entry stored in the list would cut the walk
  // short. The collectors therefore have to keep such entries out.
  if (candidates == nullptr || cursor >= count) return MCommanderHandle();
  return candidates->pAt(cursor++);
}

void MTurnPhase::vRun() {
  if (!bCollect()) return;
  for (MCommanderHandle c = pNextCandidate(); !c.bIsNone(); c = pNextCandidate()) {
    // Candidates are collected once; a change made for an earlier one may have
    // taken this one out of any house's service, and only a retainer changes sides.
    if (!c->bIsValid() || !c->bIsRetainer()) continue;
    int32_t outcome = OUTCOME_STAYS;
    MCommanderHandle target;
    bDecideOutcome(c, outcome, target);
    switch (outcome) {
      case OUTCOME_GOES_OVER: vOnOutcome1(c, target); break;
      case OUTCOME_LEAVES: vOnOutcome2(c); break;
      // A phase that does not override this handler runs the empty base one, and the candidate
      // stays where he is.
      case OUTCOME_RISES_WITH: vOnOutcome3(c, target); break;
      default: vOnOutcome0(c); break;
    }
  }
}

bool MTurnPhase::bDecideOutcome(const MCommanderHandle& c, int32_t& outcome, MCommanderHandle& target) const {
  outcome = OUTCOME_STAYS;
  // Both results are set before the first early return, so a failed roll or a kinsman of the
  // daimyo leaves the caller with "stays" and no target.
  target = MCommanderHandle();
  if (!bDefectionRoll(c)) return false;
  const MCommanderHandle d = c->pDaimyo();
  // Kin of the daimyo do not leave, even when the roll went against them. The roll comes first, so
  // it uses up its random draws for them too.
  if (c->bIsKinOf(d)) return false;

  auto decide = [&](int32_t o, const MCommanderHandle& t) {
    outcome = o;
    target = t;
    return o != OUTCOME_STAYS;
  };

  // Back to the house he once left, while it stands under another head.
  const MCommanderHandle formerHead = c->pFormerHouse()->pHead();
  // This comes before any look at lord or kin. The former house is the one stored by the "leaves"
  // handlers, so a man who once walked out and later serves elsewhere is drawn back there first.
  if (bAlive(formerHead) && formerHead != d) return decide(OUTCOME_GOES_OVER, formerHead);

  const MCommanderHandle lord = c->pLord();
  if (bAlive(lord)) {
    // A living lord leads the way: to the lord's daimyo if that is another one, or into a rising
    // if the lord is a ronin or independent. His kin are asked when the lord offers neither.
    if (const MCommanderHandle t = pOtherDaimyo(lord, d); !t.bIsNone()) return decide(OUTCOME_GOES_OVER, t);
    if (bRoninOrIndependent(lord)) return decide(OUTCOME_RISES_WITH, lord);
    const MCommanderHandle k = pFirstCandidateFor(c);
    if (k.bIsNone() || k == c || !bAlive(k)) return decide(OUTCOME_LEAVES, MCommanderHandle());
    if (const MCommanderHandle t = pOtherDaimyo(k, d); !t.bIsNone()) return decide(OUTCOME_GOES_OVER, t);
    // Age counts when the kinsman has no other daimyo to offer. A man of 40 does not follow a
    // ronin kinsman of 30 and leaves alone, while a man of 25 would rise with him.
    if (c->iAge() >= k->iAge()) return decide(OUTCOME_LEAVES, MCommanderHandle());
    if (bRoninOrIndependent(k)) return decide(OUTCOME_RISES_WITH, k);
    return decide(OUTCOME_LEAVES, MCommanderHandle());
  }
  // Without a living lord, the dead lord's kin.
  const MCommanderHandle k = lord.bIsNone() ? MCommanderHandle() : pFirstCandidateFor(lord);
  // bAlive also covers the none handle, so a man who has no lord at all ends here and leaves on
  // his own. No ages are compared on this path.
  if (!bAlive(k)) return decide(OUTCOME_LEAVES, MCommanderHandle());
  if (const MCommanderHandle t = pOtherDaimyo(k, d); !t.bIsNone()) return decide(OUTCOME_GOES_OVER, t);
  if (bRoninOrIndependent(k)) return decide(OUTCOME_RISES_WITH, k);
  return decide(OUTCOME_LEAVES, MCommanderHandle());
}

MCommanderHandle MTurnPhase::pFirstCandidateFor(const MCommanderHandle& person) {
  if (person.bIsNone() || !person->bIsValid()) return MCommanderHandle();
  MCommanderList kin(kCandidateCapacity);
  kin.iSelectKinOf(person, false);
  // Sorting before the walk is what gives the result its meaning: the first entry that is not dead
  // is returned.
  kin.vSortByColumn(kAgeProperty, true);
  for (int32_t i = 0; i < kin.iCount(); ++i) {
    const MCommanderHandle k = kin.pAt(i);
    if (!k->bIsDead()) return k;
  }
  return MCommanderHandle();
}

// --- Castle lords ------------------------------------------------------------------------------

bool MCastleLordDefection::bCollect() {
  if (!bAllocCandidates(kCandidateCapacity)) {
    vClearCandidates();
    return false;
  }
  for (int32_t i = 0; i < kCastleCount; ++i) {
    const MCastleHandle castle = gWorld.castles.pAt(i);
    // Capitals are passed over, and so are castles held by a daimyo in person, since neither has a
    // lord who could break away from him.
    if (!bInUse(castle) || castle->bIsCapital()) continue;
    const MCommanderHandle lord = castle->pLord();
    if (lord.bIsNone() || !lord->bIsValid() || lord->bIsDaimyo()) continue;
    pAddCandidate(lord);
  }
  return true;
}

void MCastleLordDefection::vOnOutcome1(const MCommanderHandle& c, const MCommanderHandle& t) {
  // The daimyo is read before the castle changes hands; the report and vForgetLordIf both need the
  // old one.
  const MCommanderHandle d = c->pDaimyo();
  vReportLordGoesOver(c, d, t);
  vForgetLordIf(c, d);
  // The castle is what changes owner here; there is no separate call that moves the lord into the
  // new service.
  c->pCastle()->bChangeOwner(CAUSE_DEFECTION, t->pHouse());
}

void MCastleLordDefection::vOnOutcome2(const MCommanderHandle& c) {
  const MCommanderHandle d = c->pDaimyo();
  vReportLordRises(c);
  vForgetLordIf(c, d);
  // The notice only for a house that was founded: without a free house record
  // nothing changed.
  if (c->bFoundHouse(gWorld.pFreeHouseRecord(), c->pCastle())) {
    vNoticeTurnMessage(MTurnMessage(18034, {c}));
  }
}

void MCastleLordDefection::vOnOutcome3(const MCommanderHandle& c, const MCommanderHandle& t) {
  const MCommanderHandle d = c->pDaimyo();
  vReportLordRisesUnder(c, t);
  vForgetLordIf(c, d);
  // The target, not the castle lord, founds the house, and the candidate's castle is its seat. As
  // with a lone rising, the notice depends on the founding having succeeded.
  if (t->bFoundHouse(gWorld.pFreeHouseRecord(), c->pCastle())) {
    vNoticeTurnMessage(MTurnMessage(18035, {c, t}));
  }
}

// --- Retainers leading a unit that is not an army ---------------------------------------------

bool MCommanderDefection::bCollect() {
  if (!bAllocCandidates(kCandidateCapacity)) {
    vClearCandidates();
    return false;
  }
  for (int32_t i = 0; i < kCommanderCount; ++i) {
    const MCommanderHandle p = gWorld.commanders.pAt(i);
    // Castle lords had their chance in the phase before, and army leaders get theirs in the next
    // one, so nobody is meant to be drawn for twice in a month.
    if (p.bIsNone() || !p->bIsValid() || !p->bIsRetainer() || p->bIsCastleLord()) continue;
    const MUnitHandle unit = p->pUnit();
    if (unit.bIsNone() || !unit->bIsValid() || unit->bIsArmy()) continue;
    pAddCandidate(p);
  }
  return true;
}

bool MCommanderDefection::bGiveDefectorGoods(const MCommanderHandle& c, const MCastleHandle& from, MUnit& unit,
                                             const MCommanderHandle& formerDaimyo) {
  // One draw settles everything: 0..49 nothing, 50..59 money, 60..69 provisions, 70..79 horses,
  // 80..89 guns, 90..94 cannons, 95..99 a treasure.
  const int32_t r = iRandomBelow(100);
  if (r < 50) return false;
  if (r >= 95) {
    // A treasure of the daimyo he left, drawn among those he holds.
    MTreasureHandle held[kTreasureCount];
    int32_t n = 0;
    // Treasure numbers start at 1. Each number adds at most one entry, so the array of
    // kTreasureCount cannot overflow.
    for (int32_t number = 1; number <= kTreasureCount; ++number) {
      const MTreasureHandle t = gWorld.pTreasure(number);
      if (!t.bIsNone() && bAlive(formerDaimyo) && formerDaimyo->bOwnsTreasure(t)) held[n++] = t;
    }
    if (n == 0) return false;
    const MTreasureHandle t = held[iRandomBelow(n)];
    // Taken from the old owner before it is given to the new one, so the treasure is not held by
    // two people at once.
    formerDaimyo->vTakeTreasure(t, false);
    c->pGiveTreasure(t);
    return true;
  }
  if (!bInUse(from) || !unit.bIsValid()) return false;
  // The goods kind, what the castle has of it and the most one defector takes.
  int32_t goods = GOODS_MONEY;
  int32_t stock = 0;
  int32_t most = 0;
  if (r < 60) {
    goods = GOODS_MONEY, stock = from->iGold(), most = 750;
  } else if (r < 70) {
    goods = GOODS_PROVISIONS, stock = from->iFood(), most = 100;
  } else if (r < 80) {
    goods = GOODS_HORSES, stock = from->iHorses(), most = 20;
  } else if (r < 90) {
    goods = GOODS_GUNS, stock = from->iGuns(), most = 20;
  } else {
    goods = GOODS_CANNONS, stock = from->iCannon(), most = stock;
  }
  // Up to a fifth of the stock is drawn, except for cannons, which go as a whole. With 4000 gold
  // the draw is 0..799 and the limit of 750 cuts it; with 3000 it is 0..599 and the limit has no
  // effect.
  int32_t b = goods == GOODS_CANNONS ? stock : iRandomBelow(stock / 5);
  if (b > most) b = most;
  // Only what his unit can carry leaves the castle.
  const int32_t room = unit.iGoodsCap(goods) - unit.iGoods(goods);
  if (b > room) b = room;
  // Covers an unlucky draw of zero as well as a full unit, whose room is zero or less. Nothing has
  // been moved yet at this point.
  if (b <= 0) return false;
  switch (goods) {
    case GOODS_MONEY: from->iSubGold(b); break;
    case GOODS_PROVISIONS: from->iSubFood(b); break;
    case GOODS_HORSES: from->iSubHorses(b); break;
    case GOODS_GUNS: from->iSubGuns(b); break;
    default: from->iSubCannon(b); break;
  }
  unit.iAddGoods(goods, b);
  return true;
}

void MCommanderDefection::vOnOutcome1(const MCommanderHandle& c, const MCommanderHandle& t) {
  const MCommanderHandle d = c->pDaimyo();
  const MHouseHandle newHouse = t->pHouse();
  // The old castle and daimyo are noted before he enters the new service, because the goods he
  // takes come from them.
  const MCastleHandle left = c->pCastle();
  vReportCommanderGoesOver(c, d, t);
  vForgetLordIf(c, d);
  const MCastleHandle capital = newHouse->pCapital();
  if (!bInUse(capital) || !c->bEnterService(capital, c->iLoyaltyOnJoining(newHouse, 0), c->pLord(), -1)) {
    char text[128];
    iFormatText(text, SJ("%sの%s大名家への所属変更に失敗"), c->sFullName(), newHouse->sName());
    vWarningMessage(text, kNoSound);
    return;
  }
  // His unit is looked up again after the change of service, so the branches below act on what he
  // has now. Without a valid unit he gets a mover from beside the old castle to the new capital;
  // with one, that unit is sent home.
  const MUnitHandle unit = c->pUnit();
  if (bInUse(left) && (unit.bIsNone() || !unit->bIsValid())) {
    const MUnitHandle mover = gWorld.pFreeUnitRecord();
    MPoint cell = left->pPosition();
    gHexMap.iRandomStep(cell, false);
    if (mover.bIsNone() || !mover->bCreateMover(c, cell, iRandomBelow(4), capital)) {
      vWarningMessage(SJ("ユニットの作成に失敗しました"), kNoSound);
      return;
    }
    bGiveDefectorGoods(c, left, *mover, d);
  } else if (!unit.bIsNone() && unit->bIsValid()) {
    unit->vSendHome();
  }
}

void MCommanderDefection::vOnOutcome2(const MCommanderHandle& c) {
  const MCommanderHandle d = c->pDaimyo();
  const MHouseHandle left = c->pHouse();
  vReportCommanderLeaves(c, d);
  const MUnitHandle unit = c->pUnit();
  // A man with a unit leaves through the unit, which becomes a ronin one; a man without leaves the
  // house directly.
  if (unit.bIsNone() || !unit->bIsValid()) {
    c->bLeaveHouse();
  } else {
    unit->vBecomeRonin();
  }
  // Only once he is out of its service does the house become the one he left.
  if (c->bIsValid() && !c->bIsDead() && c->pHouse() != left) c->pSetFormerHouse(left);
  c->bClearPromisedDefection();
}

// --- Leaders of armies --------------------------------------------------------------------------

bool MUnitLeaderDefection::bCollect() {
  if (!bAllocCandidates(kCandidateCapacity)) {
    vClearCandidates();
    return false;
  }
  for (int32_t i = 0; i < kUnitCount; ++i) {
    const MUnitHandle unit = gWorld.units.pAt(i);
    // The first none handle ends the walk, while free records and other kinds of unit are merely
    // skipped.
    if (unit.bIsNone()) break;
    if (!unit->bIsValid() || !unit->bIsArmy() || unit->bLeaderIsUprisingOrIndependent()) continue;
    const MCommanderHandle leader = unit->pLeader();
    if (!leader->bIsRetainer() || leader->bIsCastleLord()) continue;
    pAddCandidate(leader);
  }
  return true;
}

void MUnitLeaderDefection::vOnOutcome1(const MCommanderHandle& c, const MCommanderHandle& t) {
  const MCommanderHandle d = c->pDaimyo();
  const MHouseHandle newHouse = t->pHouse();
  vReportLeaderGoesOver(c, d, t);
  vForgetLordIf(c, d);
  const MCastleHandle capital = newHouse->pCapital();
  // Without a capital to be received at he would be left in no house's service.
  if (!bInUse(capital)) return;
  c->bEnterService(capital, c->iLoyaltyOnJoining(newHouse, 0), c->pLord(), -1);
  c->bClearPromisedDefection();
}

void MUnitLeaderDefection::vOnOutcome2(const MCommanderHandle& c) {
  const MCommanderHandle d = c->pDaimyo();
  // The house is noted before the service ends and stored as the former one afterwards. A later
  // decision looks there first for a place to go.
  const MHouseHandle left = c->pHouse();
  vReportLeaderLeaves(c, d);
  // Entering service at no castle, with loyalty 0 and no lord, is how an army leader is released
  // here.
  c->bEnterService(MCastleHandle(), 0, MCommanderHandle(), -1);
  c->pSetLord(MCommanderHandle());
  c->pSetFormerHouse(left);
  c->bClearPromisedDefection();
}

// --- The month's step -------------------------------------------------------------------------

void MTurnEngine::vRunAllegiancePhases() {
  // Each phase collects when its own vRun starts, so the later ones see the houses and services as
  // the earlier ones left them. Changing the order changes who is eligible.
  MCastleLordDefection lords;
  lords.vRun();
  MCommanderDefection commanders;
  commanders.vRun();
  MUnitLeaderDefection leaders;
  leaders.vRun();
}
