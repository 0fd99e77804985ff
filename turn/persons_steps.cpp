/*
 * Changes persons' standing as game time passes: deaths by age, ranks by merit, ronin who rise or
 * take service, debuts, and daughters born or come of age. The MTurnEngine steps do not call one
 * another; they work on the person, unit, castle and house records reached through gWorld, so what
 * one step changes the next one sees. The two service steps collect handles first and test them
 * again before use, since taking a ronin into service alters the records being walked. Speech goes
 * through vSay, which tolerates a missing speaker.
 */
#include "turn/persons_steps.h"

#include <algorithm>
#include <vector>

#include "map/cell_list.h"
#include "map/hex_map.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "turn/persons_screen.h"
#include "turn/turn_engine.h"
#include "turn/turn_helpers.h"
#include "ui/month_random.h"
#include "units/unit.h"
#include "diplomacy/naming_dialog.h"
#include "windows/commander_confirm_dialog.h"
#include "windows/promotion_list.h"
#include "world/game_state.h"
#include "world/handle_list.h"
#include "world/world.h"

namespace {

constexpr int32_t kListCapacity = 744;
constexpr int32_t kHouseProperty = 10;
constexpr int32_t kDaimyoMerit = 500;
// Person numbers fall into blocks: debuts scan 1 to 700, coming of age scans 701 to 716, and
// newborn daughters take records from 717 to 732. The last two blocks adjoin, so a single loop
// from 701 to 732 counts a house's daughters.
constexpr int32_t kLastScenarioPerson = 700;
constexpr int32_t kFirstDaughter = 701;
constexpr int32_t kLastDaughter = 716;
constexpr int32_t kFirstBorn = 717;
constexpr int32_t kLastBorn = 732;
constexpr int32_t kComingOfAge = 12;
constexpr int32_t kFatherhoodAge = 25;
constexpr int32_t kBirthsPerYear = 2;
constexpr int32_t kCastlePersonsFilter = 0x287FF;
constexpr int32_t kRisingSoldiersMost = 5000;
constexpr int32_t kDebutArmySoldiers = 1000;
constexpr int32_t kNoLordDistance = 9;

bool bAlive(const MCommanderHandle& p) { return !p.bIsNone() && p->bIsValid() && !p->bIsDead(); }
bool bPlayers(const MHouseHandle& h) { return bInUse(h) && h->bIsPlayer(); }
int32_t iClamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); }

MHouseHandle pFirstPlayerHouse() {
  for (int32_t i = 0; i < kPlayerSlots; ++i) {
    const MHouseHandle h = gWorld.pPlayerSlot(i);
    if (bInUse(h)) return h;
  }
  return MHouseHandle();
}

// A message without a first person is dropped silently. Callers rely on this when they pass
// pPolitician's result, which is none for a house that has no politician.
void vSay(const MTurnMessage& m) {
  if (!m.persons[0].bIsNone()) vSpeakTurnMessage(m);
}

MCommanderHandle pPolitician(const MHouseHandle& h) {
  return bInUse(h) ? h->pBestPoliticianIfAtLeast(0) : MCommanderHandle();
}

// A person in a house's service: its daimyo, or a retainer whose house has one.
bool bServesHouse(const MCommanderHandle& p) {
  return bAlive(p) && (p->bIsDaimyo() || (p->bIsRetainer() && bAlive(p->pDaimyo())));
}

// The walk changes no one, so the person's side of the ties is read once.
bool bRelativeServes(const MCommanderHandle& person) {
  const MRelativesOf relatives(person);
  for (int32_t i = 0; i < kCommanderCount; ++i) {
    const MCommanderHandle p = gWorld.commanders.pAt(i);
    if (p.bIsNone()) break;
    if (p->bIsValid() && relatives.bIncludes(p) && bServesHouse(p)) return true;
  }
  return false;
}

// His unit's cell, or his castle's without a unit; (-1, -1) with neither.
MPoint ptWhereHeIs(const MCommanderHandle& p) {
  const MUnitHandle u = p->pUnit();
  if (bInUse(u)) return u->ptPosition();
  if (bInUse(p->pCastle())) return p->pCastle()->pPosition();
  return MPoint(-1, -1);
}

// A random cell of the pick around the point; false when none matches.
bool bRandomCellNear(MPoint at, int32_t distance, uint32_t flags, int32_t value, MPoint& cell) {
  // This also catches the (-1, -1) that ptWhereHeIs returns for a person with neither unit nor
  // castle. The cell is written only on success.
  if (MHexMap::bIsOutside(at.x, at.y)) return false;
  MList cells(kMapCells);
  cells.iPickWithinDistance(at.x, at.y, distance, flags, value, MHouseHandle(), 0);
  if (cells.iCount() < 1) return false;
  cell = cells.ptItem(iRandomBelow(cells.iCount()));
  return true;
}

// The unit's goods and soldiers go to the castle of a leader who died.
void vEmptyUnitInto(MUnit& unit, const MCastleHandle& castle) {
  if (unit.bIsArmyOrNavy()) {
    for (int32_t i = 0; i < kSectionCount; ++i) castle->iAddWounded(unit.iSectionSoldiers(i));
  }
  castle->iAddGold(unit.iMoney());
  castle->iAddWounded(unit.iSoldiers());
  castle->iAddFood(unit.iProvisions());
  castle->iAddGuns(unit.iGuns());
  castle->iAddHorses(unit.iHorses());
}

// The deaths of independents and daimyo are announced whoever they are; a retainer's only when his
// house is a player's. For a princess a living spouse in a player's house comes first, then a
// living guardian in one, and the text calls her wife or daughter accordingly. Other deaths pass
// without a message.
void vAnnounceDeath(const MCommanderHandle& p) {
  if (p->bIsIndependent()) {
    vInformTurnMessage(MTurnMessage(18001, {p}));
  } else if (p->bIsDaimyo()) {
    vNoticeTurnMessage(MTurnMessage(18000, {p}));
  } else if (p->bIsRetainer() && bPlayers(p->pHouse())) {
    vNoticeTurnMessage(MTurnMessage(18002, {p}).withText(0, p->sRankName()));
  } else if (p->bIsPrincess()) {
    const MCommanderHandle spouse = p->pSpouse();
    const MCommanderHandle guardian = p->pPrincessGuardian();
    if (bAlive(spouse) && bPlayers(spouse->pHouse())) {
      vNoticeTurnMessage(MTurnMessage(18003, {p, spouse}).withText(0, SJ("妻")));
    } else if (bAlive(guardian) && bPlayers(guardian->pHouse())) {
      vNoticeTurnMessage(MTurnMessage(18003, {p, p->pFather()}).withText(0, SJ("娘")));
    }
  }
}

}  // namespace

// Class 3 gives 10 * 3 + 30 = 60 years, or 70 with the treasure.
int32_t iLifeLimit(const MCommanderHandle& person) {
  return 10 * person->iLifespanClass() + 30 + (person->bOwnsLongLifeTreasure() ? 10 : 0);
}

// Tests the ranks from the highest down and returns the first whose merit is reached, so it needs
// rank values that rise with seniority. The lowest rank has no test of its own: it is the answer
// for any merit below the other thresholds.
int32_t iRankForMerit(int32_t merit) {
  for (int32_t rank = RANK_SENIOR_ELDER; rank > RANK_FOOT_CAPTAIN; --rank) {
    if (merit >= iMeritForRank(rank)) return rank;
  }
  return RANK_FOOT_CAPTAIN;
}

// --- Deaths by age -------------------------------------------------------------------------

void MTurnEngine::vStepDeathsByAge() {
  if (gGameState.iYearsPlayed() < 1) return;
  for (int32_t n = 1; n <= kCommanderCount; ++n) {
    const MCommanderHandle p = gWorld.pCommander(n);
    if (!bAlive(p)) continue;
    // Only the years beyond the limit count, so a person exactly at the limit is not at risk. With
    // a limit of 60, age 63 passes 15 to bChance and age 80 passes 100.
    const int32_t over = p->iAge() - iLifeLimit(p);
    if (over <= 0 || !bChance(static_cast<uint32_t>(5 * over))) continue;
    // The announcement reads the person's status, rank and house, so it has to come before bDie.
    // The unit, castle and house are fetched before it for the same reason.
    vAnnounceDeath(p);
    const MUnitHandle unit = p->pUnit();
    const MCastleHandle castle = p->pCastle();
    if (bInUse(unit) && bInUse(castle) &&
        (unit->bIsArmyNavyOrTransport() || unit->bIsSpyOrNinja() || unit->bIsEnvoy())) {
      vEmptyUnitInto(*unit, castle);
    }
    const MHouseHandle house = p->pHouse();
    p->bDie(MHouseHandle());
    // Called for whoever dies in a house in use, not just for its daimyo; the choice of what to do
    // is left to bSuccession.
    if (bInUse(house)) house->bSuccession(true);
  }
}

// --- Promotions by merit -------------------------------------------------------------------

void MTurnEngine::vStepMeritPromotions() {
  MCommanderList promoted(kListCapacity);
  int32_t count = 0;
  for (int32_t n = 1; n <= kCommanderCount; ++n) {
    const MCommanderHandle p = gWorld.pCommander(n);
    if (p.bIsNone() || !p->bIsValid()) continue;
    // A daimyo's merit is reset to the fixed value on each run, and his rank is not derived from
    // it.
    if (p->bIsDaimyo()) {
      p->iSetMerit(kDaimyoMerit);
      continue;
    }
    if (!p->bIsRetainer()) continue;
    const int32_t target = iRankForMerit(p->iMerit());
    if (target == p->iRank()) continue;
    // Compared before the rank is overwritten. A rank can also fall here, but then neither loyalty
    // nor the report follows.
    const bool higher = target > p->iRank();
    p->iSetRank(target);
    if (!higher) continue;
    // The raise grows with the new rank and with closeness to the daimyo. For rank value 3 at
    // distance 2 it is 3 + 6 / 2 + 1 = 7; at distance 3 the division drops the half and it is 6.
    p->iRaiseLoyalty(target + (8 - p->iAffinityDistance(p->pDaimyo())) / 2 + 1);
    if (bPlayers(p->pHouse())) promoted.pSetAt(count++, p);
  }
  if (promoted.iCount() > 0) vShowPromotions(promoted);
}

void vShowPromotions(MCommanderList& promoted) {
  // Sorting by house puts the people of one house side by side, which the run building below
  // depends on; unsorted, a house could be reported several times. Two people of one house
  // followed by one of another give runs of 2 and 1. A run holds at least the person at its start,
  // so the walk moves forward.
  promoted.vSortByColumn(kHouseProperty, false);
  int32_t from = 0;
  while (from < promoted.iCount()) {
    const MHouseHandle house = promoted.pAt(from)->pHouse();
    MCommanderList run(kListCapacity);
    int32_t n = 0;
    int32_t to = from;
    while (to < promoted.iCount() && promoted.pAt(to)->pHouse() == house) run.pSetAt(n++, promoted.pAt(to++));
    vReportPromotions(house, run);
    from = to;
  }
}

void vReportPromotions(const MHouseHandle& house, MCommanderList& promoted) {
  if (promoted.iCount() < 1) return;
  const MCommanderHandle d = house->pHead();
  MCommanderHandle politician = pPolitician(house);
  // A politician who is himself among the promoted does not announce it; clearing the handle sends
  // the news to the information box instead.
  for (int32_t i = 0; i < promoted.iCount(); ++i) {
    if (promoted.pAt(i) == politician) politician = MCommanderHandle();
  }
  if (promoted.iCount() == 1) {
    const MCommanderHandle c = promoted.pAt(0);
    const char* rank = c->sRankName();
    if (!politician.bIsNone()) {
      vSpeakTurnMessage(MTurnMessage(18009, {politician, d, c}).withText(0, rank));
    } else {
      vInformTurnMessage(MTurnMessage(18010, {c, d}).withText(0, rank));
    }
    vSay(MTurnMessage(18013, {d, c}).withText(0, rank));
    vSay(MTurnMessage(18016, {c, d}));
    return;
  }
  // Several promotions share one general announcement, and the names and ranks are left to the
  // list at the end.
  if (!politician.bIsNone()) {
    vSpeakTurnMessage(MTurnMessage(18011, {politician, d}));
  } else {
    vInformTurnMessage(MTurnMessage(18012, {d}));
  }
  vSay(MTurnMessage(18014, {d}));
  vShowPromotionList(promoted, promoted.iCount(), 0);
}

// --- Risings of ronin -----------------------------------------------------------------------

void MTurnEngine::vStepIndependentRisings() {
  // A ronin can rise in two ways: he founds a house in an undefended castle close by, or, at a
  // small chance, he places an army on a branch castle site. The tests that only read come first,
  // and a failed one leaves him for a later run.
  for (int32_t n = 1; n <= kCommanderCount; ++n) {
    const MCommanderHandle c = gWorld.pCommander(n);
    if (c.bIsNone() || !c->bIsValid() || !c->bIsRonin()) continue;
    // Only a ronin on the map rises; that test is cheap, the kin tests walk every
    // person, and none of them changes anything.
    const MUnitHandle unit = c->pUnit();
    if (!bInUse(unit)) continue;
    if (bRelativeServes(c)) continue;
    const MCommanderHandle lord = c->pLord();
    if (!lord.bIsNone() && !bRelativeServes(lord)) continue;
    const MPoint at = unit->ptPosition();
    MPoint castleCell;
    if (!bRandomCellNear(at, 2, PICK_TERRAIN, TERRAIN_MAIN_CASTLE, castleCell)) continue;
    const MCastleHandle k = gHexMap.pCastleOnCell(castleCell);
    if (!bInUse(k)) continue;
    const MHouseHandle owner = k->pOwner();

    MCommanderList inCastle(kListCapacity);
    // The castle is open to him only if the selection finds no persons in it and it has no
    // soldiers.
    if (inCastle.iSelectInCastle(k, kCastlePersonsFilter) == 0 && k->iSoldiers() == 0) {
      vSay(MTurnMessage(18064, {c}).withCastle(k));
      if (bPlayers(owner)) {
        const MCommanderHandle head = owner->pHead();
        vSay(MTurnMessage(18065, {pPolitician(owner), head, c}).withCastle(k));
        vSay(MTurnMessage(18066, {head, c}).withCastle(k));
      } else if (const MHouseHandle p = pFirstPlayerHouse(); !p.bIsNone()) {
        vSay(MTurnMessage(18067, {pPolitician(owner), p->pHead(), c}).withCastle(k));
        vSay(MTurnMessage(18068, {p->pHead(), c, owner->pHead()}).withCastle(k));
      }
      // Founding comes after the speeches because they still look up the old owner's politician
      // and head.
      c->bFoundHouse(gWorld.pFreeHouseRecord(), k);
      continue;
    }

    if (!bChance(3)) continue;
    MPoint site;
    if (!bRandomCellNear(at, 5, PICK_FEATURE | PICK_PASSABLE | PICK_NO_UNIT, FEATURE_BRANCH_CASTLE, site)) continue;
    if (gHexMap.bAdjacent(site, k->pPosition())) continue;
    const MCastleHandle near = pObjectNearRandomCell(site);
    // The division comes first and drops the remainder: 125 soldiers give 20 * 100 = 2000, fewer
    // than 6 give 0, and from 300 upward the limit of 5000 applies.
    const int32_t soldiers = std::min(kRisingSoldiersMost, near->iSoldiers() / 6 * 100);
    if (!unit->bPlaceArmyRandom(c, site, soldiers)) continue;
    gMapWindow.iScrollToCell(site);
    vSay(MTurnMessage(18069, {c}));
    vInformTurnMessage(MTurnMessage(18070, {c}));
  }
}

// --- Ronin asking for service at castles ---------------------------------------------------------

void MTurnEngine::vStepServiceAtCastles() {
  // The units are gathered before anyone is accepted, as service can change their records; the
  // loop below therefore tests validity and kind again.
  std::vector<MUnitHandle> ronin;
  for (int32_t i = 0; i < kUnitCount; ++i) {
    const MUnitHandle u = gWorld.units.pAt(i);
    if (u.bIsNone()) break;
    if (u->bIsValid() && u->bIsRonin()) ronin.push_back(u);
  }
  for (const MUnitHandle& unit : ronin) {
    if (!unit->bIsValid() || !unit->bIsRonin() || !unit->bTargetIsCell()) continue;
    // Only a ronin who has reached the cell he was heading for asks for service.
    if (unit->ptPosition() != unit->ptTargetCell()) continue;
    const MCastleHandle k = gHexMap.pAdjacentCastle(unit->ptPosition());
    const MCommanderHandle c = unit->pLeader();
    if (!bInUse(k) || k->bHasNoOwner() || k->pOwner() == c->pFormerHouse()) continue;
    const MCommanderHandle h = k->pOwner()->pHead();
    const MCommanderHandle lord = c->pLord();

    bool accepted = false;
    if (k->bOwnerIsPlayer()) {
      vAnimateArrivalAtCastle(k, true);
      vSay(MTurnMessage(18051, {c, h}));
      accepted = bAskWithCommanderCard(c, sTurnMessageText(MTurnMessage(18052, {h})));
      if (accepted) {
        vSay(MTurnMessage(18055, {h, c}));
        vSay(MTurnMessage(18056, {c, h}));
      } else {
        vSay(MTurnMessage(18053, {h, c}));
        vSay(MTurnMessage(18054, {c, h}));
      }
    } else if (lord == h || c->bIsRelatedTo(k->pLord()) || (!lord.bIsNone() && lord->pDaimyo() == h)) {
      // A computer's castle takes him without a roll when his lord is its head, when he is related
      // to the castle's lord, or when his own lord serves that head.
      accepted = true;
    } else {
      // Closeness to the head decides: distance 0 succeeds for 90 of the 100 values, distance 4
      // for 50, and from distance 9 on he is refused.
      accepted = iRandomBelow(100) < (9 - c->iAffinityDistance(h)) * 10;
    }

    if (accepted) {
      const int32_t toLord = lord.bIsNone() ? kNoLordDistance : c->iAffinityDistance(lord);
      // Both distances lower the loyalty, and a missing lord counts as distance 9. At distance 3
      // from the head with no lord it is 2 * (49 - 3 - 9) = 74. Two zero distances give 98, the
      // upper limit, and sums of 48 or more end at the lower limit of 2.
      const int32_t loyalty = iClamp(2 * (49 - c->iAffinityDistance(h) - toLord), 2, 98);
      c->bEnterService(k, loyalty, lord, RANK_FOOT_CAPTAIN);
    } else {
      const MPoint next = ptRoninDestination(*unit);
      // A refused ronin gets a new destination. The cell is packed into one number with x above
      // the low byte and y in it: (12, 34) becomes 12 * 256 + 34 = 3106.
      unit->iSetMission(COMMAND_ENTER_CASTLE, TARGET_CELL, next.x * 256 + (next.y & 0xFF), 0);
    }
  }
}

// --- Ronin recruited on the road ----------------------------------------------------------------

void MTurnEngine::vStepServiceOnTheRoad() {
  std::vector<MCommanderHandle> ronin;
  std::vector<MCommanderHandle> recruiters;
  for (int32_t n = 1; n <= kCommanderCount; ++n) {
    const MCommanderHandle p = gWorld.pCommander(n);
    if (p.bIsNone() || !p->bIsValid()) continue;
    if (p->bIsRonin()) ronin.push_back(p);
  }
  if (ronin.empty()) return;
  for (int32_t n = 1; n <= kCommanderCount; ++n) {
    const MCommanderHandle p = gWorld.pCommander(n);
    if (p.bIsNone() || !p->bIsValid() || !p->bIsRetainer()) continue;
    // The unit first: the skill test looks through the treasures.
    if (bInUse(p->pUnit()) && p->bHasRecruitSkill()) recruiters.push_back(p);
  }
  for (const MCommanderHandle& q : recruiters) {
    if (!q->bIsRetainer() || !bInUse(q->pCastle())) continue;
    const MPoint at = ptWhereHeIs(q);
    MCommanderHandle r;
    for (const MCommanderHandle& candidate : ronin) {
      // Whoever an earlier recruiter took in this step is now a retainer, so this test keeps him
      // from being recruited twice.
      if (!candidate->bIsRonin()) continue;
      const MUnitHandle u = candidate->pUnit();
      if (!bInUse(u) || MHexMap::bIsOutside(at.x, at.y)) continue;
      if (gHexMap.iDistance(u->ptPosition(), at) > 2) continue;
      if (!candidate->bRoninAccepts(q)) continue;
      // The first ronin in number order who is near enough and willing is taken, so a recruiter
      // gains at most one per step.
      r = candidate;
      break;
    }
    if (r.bIsNone()) continue;
    const MCommanderHandle d = q->pDaimyo();
    const bool player = bPlayers(q->pHouse());
    if (player) {
      iAnimateArrivalAtPoint(at, true);
      vSay(MTurnMessage(18057, {q, d, r}));
      // Asked before any record changes. After a refusal this recruiter does not try another
      // candidate, but the ronin stays open to the recruiters after him.
      if (!bAskWithCommanderCard(r, sTurnMessageText(MTurnMessage(18052, {d})))) {
        vSay(MTurnMessage(18058, {d, q, r}));
        continue;
      }
    }
    const MUnitHandle unit = r->pUnit();
    const MCastleHandle castle = q->pCastle();
    // The recruit keeps his unit. It turns into a mover and, once he has entered service, is sent
    // to the recruiter's castle, so he belongs to the house while still on the road.
    unit->iSetKind(UNIT_MOVER);
    r->iSetStatus(STATUS_RETAINER);
    r->pSetCastle(MCastleHandle());
    r->bEnterService(castle, r->iRecruitLoyalty(q, d), q, RANK_FOOT_CAPTAIN);
    unit->iSetMission(COMMAND_ENTER_CASTLE, TARGET_CASTLE, castle->iId(), 0);
    r->pSetLord(q);
    r->bSetActed();
    if (player) {
      gMapWindow.iScrollToCell(unit->ptPosition());
      vSay(MTurnMessage(18059, {d, q, r}));
      vSay(MTurnMessage(18060, {q, r, d}));
      vSay(MTurnMessage(18062, {r, q, d}));
      vSay(MTurnMessage(18063, {q, r}));
    } else {
      gMapWindow.vDrawCell(unit->ptPosition());
    }
  }
}

// --- Debuts ---------------------------------------------------------------------------------------

namespace {

// A ronin unit on the cell for the debuting person; false (and no change) without
// a free unit record.
bool bDebutAsRonin(const MCommanderHandle& c, MPoint cell) {
  const MUnitHandle unit = gWorld.pFreeUnitRecord();
  if (unit.bIsNone()) return false;
  const MCastleHandle castle = c->pCastle();
  // He leaves his castle's list before he becomes a ronin on the map, as a ronin here has no
  // castle; the handle is cleared below.
  if (bInUse(castle)) castle->bRemoveCommander(c);
  if (!unit->bCreateRonin(c, cell)) return false;
  c->iSetStatus(STATUS_RONIN);
  c->iSetRank(RANK_FOOT_CAPTAIN);
  c->pSetCastle(MCastleHandle());
  return true;
}

}  // namespace

void MTurnEngine::vStepCommanderDebuts(int32_t year) {
  for (int32_t n = 1; n <= kLastScenarioPerson; ++n) {
    const MCommanderHandle c = gWorld.pCommander(n);
    // The year test is not an equality, so someone who found no place in his debut year is tried
    // again whenever this step runs.
    if (c.bIsNone() || !c->bIsValid() || !c->bIsWaiting() || c->iDebutYear() > year) continue;
    const MCommanderHandle f = c->pFather();
    const bool fatherServes = bAlive(f) && f->bIsDaimyoOrRetainer() && bInUse(f->pCastle());
    // The father's standing decides the debut: a serving father brings him into his own castle, an
    // independent one gives him an army nearby, a ronin one shares his cell. With none of these he
    // becomes a ronin near his own castle.
    if (fatherServes) {
      c->bEnterService(f->pCastle(), c->iLoyalty(), c->pLord(), RANK_FOOT_CAPTAIN);
      if (bPlayers(c->pHouse())) {
        const MCommanderHandle d = c->pDaimyo();
        vInformTurnMessage(MTurnMessage(23000, {c, d}));
        vSay(MTurnMessage(23001, {c, d}));
      }
    } else if (bAlive(f) && f->bIsIndependent()) {
      // With no free cell or no free unit record he waits for a later year.
      MPoint cell;
      const MUnitHandle unit = gWorld.pFreeUnitRecord();
      // The conditions run in this order so that the army is placed only once a record and a cell
      // are found; his castle and status change only after the placing has succeeded.
      if (!unit.bIsNone() && bRandomCellNear(ptWhereHeIs(f), 4, PICK_PASSABLE | PICK_NO_UNIT, 0, cell) &&
          unit->bPlaceArmyRandom(c, cell, kDebutArmySoldiers)) {
        const MCastleHandle castle = c->pCastle();
        if (bInUse(castle)) castle->bRemoveCommander(c);
        c->pSetCastle(MCastleHandle());
        c->iSetStatus(STATUS_INDEPENDENT);
        c->iSetRank(RANK_ELDER);
      }
    } else if (bAlive(f) && f->bIsRonin()) {
      const MPoint at = ptWhereHeIs(f);
      if (!MHexMap::bIsOutside(at.x, at.y)) bDebutAsRonin(c, at);
    } else {
      MPoint cell;
      const MCastleHandle castle = c->pCastle();
      if (bInUse(castle) && bRandomCellNear(castle->pPosition(), 2, PICK_PASSABLE | PICK_NO_UNIT, 0, cell)) {
        bDebutAsRonin(c, cell);
      }
    }
    c->bClearActed();
  }
}

// --- Coming of age and new daughters ------------------------------------------------------------

void MTurnEngine::vStepComingOfAge() {
  // Indexed by house number less one. A house whose daimyo gains a grown princess in the first
  // half is passed over for births in the second.
  bool newPrincess[kHouseCount] = {};
  for (int32_t n = kFirstDaughter; n <= kLastDaughter; ++n) {
    const MCommanderHandle her = gWorld.pCommander(n);
    if (her.bIsNone() || !her->bIsValid() || !her->bIsWaiting() || her->iAge() < kComingOfAge) continue;
    her->iSetStatus(STATUS_PRINCESS);
    const MCommanderHandle g = her->pPrincessGuardian();
    if (!bAlive(g)) {
      // Without a living guardian she has no house to belong to, so her record is closed as dead
      // instead.
      her->iSetStatus(STATUS_DEAD);
      continue;
    }
    const MHouseHandle house = g->pHouse();
    if (bPlayers(house)) vInformTurnMessage(MTurnMessage(23002, {g, her}));
    if (g->bIsDaimyo() && bInUse(house)) {
      if (house->iNumber() >= 1 && house->iNumber() <= kHouseCount) newPrincess[house->iNumber() - 1] = true;
      if (house->bIsPlayer()) {
        vSay(MTurnMessage(23004, {g, her}));
        vSay(MTurnMessage(23005, {her, g}));
      }
    }
  }

  std::vector<MHouseHandle> houses;
  for (int32_t i = 0; i < kHouseCount; ++i) {
    const MHouseHandle h = gWorld.houses.pAt(i);
    if (bInUse(h)) houses.push_back(h);
  }
  const int32_t count = static_cast<int32_t>(houses.size());
  // The houses are shuffled because births stop at two per run; in record order the first houses
  // would be favoured.
  for (int32_t i = count - 1; i > 0; --i) {
    std::swap(houses[i], houses[iGameRandom(i + 1, i, gGameState.iYear())]);
  }

  int32_t births = 0;
  for (const MHouseHandle& h : houses) {
    if (births >= kBirthsPerYear) break;
    const int32_t number = h->iNumber();
    if (number >= 1 && number <= kHouseCount && newPrincess[number - 1]) continue;
    const MCommanderHandle head = h->pHead();
    if (!bAlive(head) || !head->bIsMale() || head->iAge() < kFatherhoodAge) continue;
    MCommanderHandle record;
    for (int32_t n = kFirstBorn; n <= kLastBorn && record.bIsNone(); ++n) {
      const MCommanderHandle p = gWorld.pCommander(n);
      if (!p.bIsNone() && (!p->bIsValid() || p->bIsDead())) record = p;
    }
    // The spare records are shared by all houses, so when none is left the whole search ends, not
    // just this house's turn.
    if (record.bIsNone()) break;
    int32_t d = 0;
    for (int32_t n = kFirstDaughter; n <= kLastBorn; ++n) {
      const MCommanderHandle p = gWorld.pCommander(n);
      // Daughters still waiting to come of age are not counted.
      if (bAlive(p) && !p->bIsWaiting() && p->pHouse() == h) ++d;
    }
    const bool player = h->bIsPlayer();
    int32_t chance = 0;
    if (d == 0 && h->iCommanderCount() < 5) {
      chance = 80;
    } else {
      // The chance shrinks with the daughters already there. With one daughter base is 3, giving a
      // player 3 * 3 * 2 = 18 and a computer 3; from four daughters on it is 0 for both. The 80
      // above applies only to a house with no daughter and fewer than 5 commanders.
      const int32_t base = std::max(0, 4 - d);
      chance = player ? base * base * 2 : base;
    }
    if (!bChance(static_cast<uint32_t>(chance))) continue;
    if (player) vInformTurnMessage(MTurnMessage(23003, {head}));
    if (!record->bCreateDaughter(head, sNextSpareName(), record->iNumber() - 1, true)) continue;
    ++births;
    bool stays = false;
    if (player) {
      // Naming comes before the question, so that the card and the message can show the name just
      // given.
      vRunNamingDialog(record);
      stays = bAskWithCommanderCard(record, sTurnMessageText(MTurnMessage(23009, {record, head})));
    } else {
      // The count was taken before this birth: a first daughter passes 0, a fourth passes 60.
      stays = bChance(static_cast<uint32_t>(20 * d));
    }
    // One who does not stay becomes a princess and leaves the castle's list; one who stays keeps
    // the status and place that bCreateDaughter gave her.
    if (!stays) {
      record->iSetStatus(STATUS_PRINCESS);
      const MCastleHandle castle = record->pCastle();
      if (bInUse(castle)) castle->bRemoveCommander(record);
    }
    if (player && stays) {
      vSay(MTurnMessage(23006, {record, head}));
      vSay(MTurnMessage(23007, {head, record}));
      vSay(MTurnMessage(23008, {record, head}));
    } else if (player) {
      vSay(MTurnMessage(23004, {head, record}));
      vSay(MTurnMessage(23005, {record, head}));
    }
  }
}
