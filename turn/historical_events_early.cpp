// The events at the first seven places of the month's order: a marriage alliance,
// the shogun post for the house holding the capital, a lord rising as a house of his
// own, a renamed capital, a new castle built in two stages, a scene at the new
// castle, and a general's revolt that splits a house in two.
#include <vector>

#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "turn/historical_event_cast.h"
#include "turn/event_stage.h"
#include "turn/historical_events.h"
#include "ui/avmgr.h"
#include "ui/message_box.h"
#include "units/unit.h"
#include "units/unit_list.h"
#include "world/game_state.h"
#include "world/post.h"
#include "world/world.h"

using namespace eventcast;

namespace {

constexpr int32_t kLeft = 0;
constexpr int32_t kRight = 1;
constexpr int32_t kMale = 0;
constexpr int32_t kFemale = 1;
constexpr uint32_t kOwnRetainers = 0x11;
// Alliance points given to both houses when a marriage seals the alliance, in events 1 and 3.
constexpr int32_t kAllianceMarried = 255;

// Picks the retainers who follow person 163 into his new house in event 3. Lineage 96 passes by
// the range, while person 175 passes by his record number whatever his lineage.
bool bInLineageGroup(const MCommanderHandle& p) {
  const int32_t lineage = p->iLineage();
  if ((lineage >= 94 && lineage <= 98) || lineage == 145) return true;
  switch (p->iNumber()) {
    case 175:
    case 178:
    case 179:
    case 180:
    case 181:
    case 187:
    case 194:
      return true;
    default:
      return false;
  }
}

}  // namespace

namespace eventcast {

// Only houses in use are asked for their head; a free record is passed over.
bool bSomeHeadOfLineage(int32_t lineage) {
  for (int32_t n = 1; n <= kHouseCount; ++n) {
    const MHouseHandle h = gWorld.pHouse(n);
    if (bUsed(h) && h->pHead()->iLineage() == lineage) return true;
  }
  return false;
}

// Counts records that exist but hold no valid house. Event 7 needs the number, since it founds two
// houses in one scene.
int32_t iFreeHouseRecords() {
  int32_t free = 0;
  for (int32_t n = 1; n <= kHouseCount; ++n) {
    const MHouseHandle h = gWorld.pHouse(n);
    if (!h.bIsNone() && !h->bIsValid()) ++free;
  }
  return free;
}

}  // namespace eventcast

const char* sEvent3FamilyName() { return SJ("北川"); }
const char* sEvent3GivenName() { return SJ("長景"); }
const char* sEvent7MonkFamilyName() { return SJ("南光"); }
const char* sEvent7MonkGivenName() { return SJ("坊"); }

// --- Event 1: a marriage alliance proposed through a daimyo's wife -------------------

MHistoricalEvent01::MHistoricalEvent01() : MHistoricalEvent(0) {}

// Possible in any April from 1553 on until it has run. The heads are confirmed as daimyo before
// their houses are compared, and the two houses must be allied already: the marriage strengthens a
// bond that exists.
bool MHistoricalEvent01::bCheck() {
  if (bDone() || iYear() <= 1552 || iMonth() != 4) return false;
  if (!bUsed(P(701)) || !P(701)->bIsSpouseOf(P(199))) return false;
  if (!bDaimyo(199) || !bDaimyo(268) || !bServes(269, 268)) return false;
  return P(199)->pHouse()->bIsAlliedWith(P(268)->pHouse());
}

void MHistoricalEvent01::vRun() {
  const MCommanderHandle a = P(199);
  const MCommanderHandle w = P(701);
  const MCommanderHandle b = P(268);
  const MCommanderHandle s = P(269);
  const MHouseHandle ha = a->pHouse();
  const MHouseHandle hb = b->pHouse();
  const MCommanderHandle m = pSpare("使者", "某", kMale, 755, 7);
  // The order fixes the person slots for every message below: b is the first, a the second, s the
  // third. The wife and the messenger speak without being in the cast.
  vSetMessagePersons({b, a, s});

  vPlace(b->pCastle());
  vMusic(10);
  vSay(b, 19048, kRight);
  vSay(m, {19049, 19050}, kLeft);
  // Both houses must agree, this one first and then a's. bAsk answers yes for a computer's house,
  // so only a player can refuse, and either refusal skips every change to the two houses.
  if (!bAsk(19051, hb)) {
    vSay(b, 19053);
    vSay(m, 19012);
  } else {
    vSay(b, 19052);
    vSay(m, 19010);
    vPlace(a->pCastle());
    vSay(w, 19054, kLeft);
    vSay(a, 19055, kRight);
    vSay(w, 19056, kLeft);
    if (!bAsk(19057, ha)) {
      vSay(a, 19061);
      vSay(w, 19062);
      // The messenger appears once more only when players lead both houses.
      if (bPlayerHouse(ha) && bPlayerHouse(hb)) {
        vBringIntoView(a->pCastle());
        vSay(m, 19011);
      }
    } else {
      vSay(a, 19058);
      vSay(w, 19059);
      vSay(a, 19060);
      vNotice(19063);
      vSay(b, 19064);
      vSay(m, 19003);
      vNotice(19065);
      vSay(m, 19066);
      vSay(b, 19067);
      vBox(2649);
      vSay(b, {19068, 19069, 19070});
      vSay(m, 19071);
      vSay(b, 19072);
      vBoxOff();
      vNotice(19073);
      vSay(b, 19074);
      vBox(2650);
      vSay(m, 19075);
      vSay(b, 19076);
      vSay(m, 19077);
      vSay(b, {19078, 19079});
      vSay(m, 19080);
      vSay(a, 19081);
      vSay(b, 19082);
      vSay(a, 19083);
      vBoxOff();
      vNotice(19084);
      vSay(b, 19001);
      vNotice(19085);
      vSay(m, 19086);
      vSay(b, {19087, 19088});
      vSay(m, 19089);
      vSay(b, 19090);
      vSay(m, 19091);
      vSay(b, {19092, 19093});
      vNotice(19094);
      vSay(s, {19095, 19096, 19097});

      ha->vSetRelationBoth(hb, kMaxRelation);
      ha->bConcludeAlliance(hb);
      // Set after the alliance is concluded, so that 255 is the value that stands.
      ha->vSetAlliancePointsBoth(hb, kAllianceMarried);
      vNotice(19098);
      ha->iRaiseVassalLoyalty(5, 5);
      if (bPlayerHouse(ha)) vNotice(19099);
      // The amount to take off is half his loyalty, rounded up: at 81 it is 41, which leaves 40.
      s->iLowerLoyalty((s->iLoyalty() + 1) / 2);
      if (bPlayerHouse(hb)) vNotice(19100);
    }
  }
  vEndScene();
  // Reached after a refusal too, so the proposal is made once a game whatever the answer.
  vSetDone();
}

// --- Event 2: the shogun post for the house that holds the capital city --------------

MHistoricalEvent02::MHistoricalEvent02() : MHistoricalEvent(0) {}

// The done mask plays no part here. An office with a holder in use blocks the event, and a house
// that refused is barred by its own flag, so another house can still qualify later. The owner
// needs castle 27 as its capital and at least 32 castles.
bool MHistoricalEvent02::bCheck() {
  const MPostHandle post = gWorld.pPost(kShogunPost);
  if (post.bIsNone() || !post->bIsValid() || bUsed(post->pHolder())) return false;
  const MHouseHandle h = C(27)->pOwner();
  if (!bUsed(C(27)) || !bUsed(h)) return false;
  return h->pCapital() == C(27) && h->iCastleCount() >= 32 && !h->bHadEvent2();
}

void MHistoricalEvent02::vRun() {
  const MHouseHandle h = C(27)->pOwner();
  const MCommanderHandle d = h->pHead();
  const MCommanderHandle v = h->pBestPoliticianIfAtLeast(0);
  const MCommanderHandle n = pSpare("公家", "某", kMale, 745, 3);
  const bool player = bPlayerHouse(h);
  vSetMessagePersons({d});

  vPlace(C(27));
  vMusic(14);
  // Stays true for a computer's house, which takes the office without the talk; the refusing
  // branch below is therefore a player's only.
  bool yes = true;
  if (player) {
    if (bUsed(v)) {
      // The adviser heads the cast for his one line, then the daimyo is put back alone for the
      // rest of the scene.
      vSetMessagePersons({v, d});
      vSay(v, 19015, kLeft);
      vSetMessagePersons({d});
    } else {
      vSay(n, 19014, kLeft);
    }
    vBackground(kEventBackgroundCourt);
    vSay(d, 19016, kRight);
    vSay(n, 19017, kLeft);
    yes = bAsk(19018, h);
  }
  if (yes) {
    if (player) {
      vSay(d, 19019);
      vSay(n, 19020);
      vSay(d, 19003);
    }
    vCloseEventWindow();
    gAvMgr.iStopMusic(0);
    vSound(19);
    vNotice(19021);
    // Holds the scene until the sound has played out; the earlier music comes back only with
    // vEndScene.
    gAvMgr.vWaitSound(19, 1);
    gWorld.pPost(kShogunPost)->pSetHolder(h);
    h->iSetCourtStanding(200);
    h->iRaiseVassalLoyalty(5, 5);
    for (int32_t i = 1; i <= kHouseCount; ++i) {
      const MHouseHandle other = gWorld.pHouse(i);
      // Each other house gains 3, 4 or 5, drawn separately.
      if (bUsed(other) && other != h) h->iAddRelationBoth(other, 3 + iRandomBelow(3));
    }
  } else {
    vSay(d, 19022);
    vSay(n, 19023);
    // Kept on the house, so it is not asked again although the office stays free.
    h->bMarkHadEvent2();
  }
  vEndScene();
}

// --- Event 3: a lord under another house rises as a house of his own -----------------

MHistoricalEvent03::MHistoricalEvent03() : MHistoricalEvent(1) {}

// Person 163 must be staying at castle 33 as a retainer, with 199 holding castle 32 but not 33.
// The castle may not be a capital nor his house a player's, because he takes it away from that
// house, and a free record is needed for the one he founds.
bool MHistoricalEvent03::bCheck() {
  if (bDone() || iYear() < 1562) return false;
  if (!bDaimyo(199) || !bHeadOfOwner(32, 199) || bHeadOfOwner(33, 199)) return false;
  if (!bUsed(P(163)) || P(163)->bIsDaimyo() || !bStaysAt(163, 33)) return false;
  if (C(33)->bIsCapital() || bPlayerHouseOf(163)) return false;
  return bFreeHouseRecord();
}

void MHistoricalEvent03::vRun() {
  const MCommanderHandle a = P(199);
  const MCommanderHandle b = P(163);
  const MCommanderHandle d = P(703);
  const MCommanderHandle s = P(168);
  const MCastleHandle k = C(33);
  vSetMessagePersons({a});

  vPlace(b->pCastle());
  vMusic(15);
  vSay(b, 19101, kRight);
  vPlace(a->pCastle());
  // A refusal founds nothing but still marks the event as done.
  if (bAsk(19102, a->pHouse())) {
    // The new house.
    const MHouseHandle old = b->pHouse();
    MCommanderList retainers(kCommanderCount);
    // The old house's retainers are noted before the founding. Afterwards those who went along
    // with the castle would no longer be found under the old house.
    retainers.iSelect(kOwnRetainers, old, -1);
    std::vector<MCommanderHandle> noted;
    for (int32_t i = 0; i < retainers.iCount(); ++i) noted.push_back(retainers.pAt(i));
    // Renamed before the founding, so that he already bears the new name when he becomes head of a
    // house.
    b->sSetFamilyName(sEvent3FamilyName());
    b->sSetGivenName(sEvent3GivenName());
    if (b->bFoundHouse(pEventFreeHouseRecord(), k)) {
      const MHouseHandle founded = b->pHouse();
      for (const MCommanderHandle& r : noted) {
        // Left out are those who became daimyo, those outside the lineage group, and those who
        // already came over to him with the castle.
        if (!bUsed(r) || r->bIsDaimyo() || !bInLineageGroup(r) || r->pDaimyo() == b) continue;
        const MUnitHandle unit = r->pUnit();
        // Read before he changes service and his unit enters the castle, so that the map cell it
        // leaves can be redrawn.
        const MPoint oldCell = unit->ptPosition();
        r->bEnterService(k, 90, b, -1);
        if (!unit.bIsNone() && unit->bIsValid()) {
          unit->bEnterCastleAndRefresh(k);
          gMapWindow.vDrawCell(oldCell);
        }
        r->bClearActed();
      }
      const MHouseHandle ha = a->pHouse();
      ha->vSetRelationBoth(founded, kMaxRelation);
      if (bUsed(d) && d->bIsWaiting()) d->iSetStatus(STATUS_PRINCESS);
      if (bUsed(s) && s->bIsWaiting()) {
        const MCastleHandle fathers = s->pFather()->pCastle();
        // The younger man appears at his father's castle with the new family name, keeping his own
        // loyalty and lord. If that castle is not in use he goes on waiting.
        if (bUsed(fathers)) {
          s->sSetFamilyName(b->sFamilyName());
          s->bEnterService(fathers, s->iLoyalty(), s->pLord(), 0);
          s->bClearActed();
        }
      }
      // Set on both records, so that each names the other as spouse.
      if (bUsed(d) && bUsed(s)) {
        d->pSetSpouse(s);
        s->pSetSpouse(d);
      }
      ha->bConcludeMarriage(founded);
      ha->vSetAlliancePointsBoth(founded, kAllianceMarried);
    }
    vMovie(3);
    vNotice(19103);
    vBox(2648);
    vSay(a, 19104, kRight);
    vSay(b, 19105, kLeft);
    vBoxOff();
    vNotice(19106);
  }
  vEndScene();
  vSetDone();
}

// --- Event 4: the daimyo renames his capital ----------------------------------------

MHistoricalEvent04::MHistoricalEvent04() : MHistoricalEvent(2) {}

// Castle 34 must be the capital as well as belong to the house of person 199; holding it alone is
// not enough.
bool MHistoricalEvent04::bCheck() {
  if (bDone() || !bDaimyo(199)) return false;
  return bHeadOfOwner(32, 199) && bHeadOfOwner(34, 199) && C(34)->bIsCapital();
}

void MHistoricalEvent04::vRun() {
  vSetMessagePersons({P(199)});
  vNotice(19107);
  // Done by hand in place of vMovie, which would bring the music back right after the film. Here
  // it stays off through the sound and the renaming and returns once the sound has ended.
  const int32_t before = gAvMgr.iChangeMusic(-1, 0, 0);
  gAvMgr.bPlayMovie(4, 0, 1);
  vSound(19);
  vNotice(19108);
  C(34)->bSetName(SJ("岐阜"));
  gAvMgr.vWaitSound(19, 1);
  gAvMgr.bPlayMusic(before, 0, 0);
  P(199)->pHouse()->iRaiseVassalLoyalty(5, 5);
  vSetDone();
}

// --- Event 5: a new castle, built in two stages --------------------------------------

MHistoricalEvent05::MHistoricalEvent05() : MHistoricalEvent(kEventIdCastleBuilding) {}

namespace {

// bDone looks only at an event's own bit. These two reach any bit, so event 5 can keep a second
// one for the finished castle and event 6 can read it.
bool bBitSet(int32_t bit) { return (gGameState.iEventBits() & (1u << bit)) != 0; }
void vChangeBit(int32_t bit, bool on) {
  const uint32_t bits = gGameState.iEventBits();
  gGameState.vSetEventBits(on ? bits | (1u << bit) : bits & ~(1u << bit));
}

}  // namespace

// Two bits hold the state. With the built bit set the event is over; with its own bit set work is
// under way and it runs every month, leaving vRun to decide what happens. With neither, it waits
// for a January after event 4 in which castle 30 is the capital.
bool MHistoricalEvent05::bCheck() {
  if (bBitSet(kEventIdCastleBuilt)) return false;
  if (bDone()) return true;
  if (!bBitSet(2) || iMonth() != 1 || !bDaimyo(199)) return false;
  if (!bHeadOfOwner(30, 199) || !bHeadOfOwner(34, 199) || !C(30)->bIsCapital()) return false;
  // Matches the price of 15000 that vRun takes: 15000 is enough, 14999 is not.
  return C(30)->iGold() > 14999;
}

// Handles one stage per call: the proposal, the completion in January, or in other months the
// check that the work can go on.
void MHistoricalEvent05::vRun() {
  const MCommanderHandle d = P(199);
  const MCastleHandle k = C(30);
  const MCommanderHandle carpenter = pSpare("大工", "棟梁", kMale, 755, 7);
  vSetMessagePersons({d});

  if (!bDone()) {
    // The proposal. A castle that is gone since the check is not built on.
    if (!bUsed(k)) return;
    const bool player = bPlayerHouseOf(199);
    vBringIntoView(k);
    vMusic(15);
    // A computer's house is not asked and always builds; it gets a plain message in place of the
    // talk.
    bool yes = true;
    if (player) {
      vBackground(kEventBackgroundCastle);
      vSay(d, 19110, kRight);
      vSay(carpenter, {19111, 19112}, kLeft);
      yes = bAsk(19113, d->pHouse());
    } else {
      vInfoMessage(line(19109).text, kNoSound);
    }
    if (yes) {
      vSay(d, 19114);
      vSay(carpenter, 19115);
      k->iSubGold(15000);
    } else {
      vSay(d, 19116);
      vSay(carpenter, 19012);
    }
    if (player) vCloseEventWindow();
    vMusicBack();
    // A refusal pays nothing and builds nothing: the proposal stays open for a
    // later January.
    if (yes) vSetDone();
    return;
  }

  // Work starts in a January and the event runs once a month, so the next January it meets is a
  // year later.
  if (iMonth() == 1) {
    // The castle is finished.
    if (!bUsed(k)) return;
    k->bSetName(SJ("安土"));
    k->iRebuildAsSpecial();
    vChangeBit(kEventIdCastleBuilt, true);
    gMapWindow.vDrawCell(k->pPosition());
    // Added after the rebuilding, so the 800 goes to the new castle and not to the old one.
    k->iAddDefence(800);
    k->vMarkTerritory();
    const MHouseHandle house = d->pHouse();
    if (bUsed(house)) {
      MUnitList near(kUnitCount);
      // The house's units beside the castle that were repairing it lose that order, which would
      // otherwise outlast the old building.
      near.iSelectAdjacentTo(k->pPosition(), 257, house, -1);
      for (int32_t i = 0; i < near.iCount(); ++i) {
        const MUnitHandle u = near.pAt(i);
        if (!u.bIsNone() && u->bIsValid() && u->iMission() == COMMAND_REPAIR) {
          u->iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
        }
      }
    }
    vPlace(k);
    vMusic(14);
    vSay(carpenter, 19120, kLeft);
    vBox(2642);
    vSay(d, {19121, 19122}, kRight);
    vBoxOff();
    vEndScene();
    return;
  }
  // In the other months nothing happens as long as 199 is daimyo and holds castle 30.
  if (bDaimyo(199) && bHeadOfOwner(30, 199)) return;
  // The work is abandoned.
  if (d->bIsDead()) {
    vSay(carpenter, 19118);
  } else if (bSomeHeadOfLineage(21)) {
    vSay(carpenter, 19117);
  } else {
    vSay(carpenter, 19119);
  }
  vChangeBit(kEventIdCastleBuilt, false);
  // With both bits clear a new proposal can come in a later January. The 15000 already paid is not
  // returned.
  vClearDone();
}

// --- Event 6: a scene at the new castle ----------------------------------------------

MHistoricalEvent06::MHistoricalEvent06() : MHistoricalEvent(4) {}

// From April 1581 on, and only once event 5 has finished the castle. Person 231 must still serve
// 199, as the two carry the talk.
bool MHistoricalEvent06::bCheck() {
  if (bDone() || iYear() <= 1580 || iMonth() != 4 || !bBitSet(kEventIdCastleBuilt)) return false;
  return bDaimyo(199) && bHeadOfOwner(30, 199) && bServes(231, 199);
}

void MHistoricalEvent06::vRun() {
  const MCommanderHandle a = P(199);
  const MCommanderHandle b = P(231);
  vSetMessagePersons({a});
  // All three roles borrow the one spare record, so each line sets the identity again before it is
  // spoken. Without that, the first maid's second line would come from the other maid.
  const auto maid1 = [this](uint16_t m) { vSay(pSpare("女中", "その１", kFemale, 718, 7), m, kLeft); };
  const auto maid2 = [this](uint16_t m) { vSay(pSpare("女中", "その２", kFemale, 719, 7), m, kLeft); };
  const auto abbot = [this](uint16_t m) { vSay(pSpare("桑実寺", "住職", kMale, 741, 7), m, kLeft); };

  vPlace(C(30));
  vMusic(15);
  vSay(a, 19123, kRight);
  vSay(b, 19124, kLeft);
  vSay(a, 19125);
  vNotice(19126);
  maid1(19127);
  maid2(19128);
  maid1(19129);
  maid2(19130);
  maid1(19131);
  vNotice(19132);
  vSay(b, 19133);
  vSay(a, 19134);
  vNotice(19135);
  vMusic(16);
  vSay(a, 19136);
  vSay(b, 19137);
  vSay(a, 19138);
  vNotice(19139);
  vSay(a, 19140);
  maid1(19141);
  vSay(a, 19142);
  maid1(19001);
  vSay(a, 19143);
  abbot(19144);
  vSay(a, 19145);
  vNotice(19146);
  vEndScene();
  vSetDone();
}

// --- Event 7: a general's revolt; the house splits between two generals -------------

MHistoricalEvent07::MHistoricalEvent07() : MHistoricalEvent(5) {}

// Needs each person at his post in a June from 1582 on: 199, 212 and 231 at castle 27, 242 and 516
// at 21, 391 and 277 at 24, and 205 at 35. The scene and the division of the house below are built
// on these places.
bool MHistoricalEvent07::bCheck() {
  if (bDone() || iYear() < 1582 || iMonth() != 6) return false;
  if (!bDaimyo(199) || !bStaysAt(199, 27)) return false;
  if (!bStaysAt(212, 27) || !bServes(212, 199) || !bStaysAt(231, 27) || !bServes(231, 199)) return false;
  if (!bServes(242, 199) || !bStaysAt(242, 21) || !bStaysAt(516, 21)) return false;
  if (!bServes(391, 199) || !bStaysAt(391, 24) || !bStaysAt(277, 24)) return false;
  if (!bServes(205, 199) || !bStaysAt(205, 35)) return false;
  // Both new houses are founded before the old one is destroyed, so its record cannot serve for
  // either.
  if (iFreeHouseRecords() < 2) return false;
  // Does not decide whether the event runs, only which ending vRun plays for person 391.
  survives = bDaimyo(163) && bDead(168) && !bSomeHeadOfLineage(29);
  return true;
}

void MHistoricalEvent07::vRun() {
  const MCommanderHandle l = P(199);
  const MCommanderHandle r = P(391);
  const MCommanderHandle w = P(242);
  const MCommanderHandle e = P(205);
  const MCommanderHandle k = pSpare("家臣", "某", kMale, 754, 7);
  vSetMessagePersons({r});

  vPlace(r->pCastle());
  vMusic(11);
  vSay(r, {19147, 19148});
  vNotice(19149);
  vSay(r, 19150);
  vPlace(C(27));
  vMovie(0);
  vSay(r, 19151);
  vSay(l, 19152);
  vBox(2644);
  vSay(r, 19153);
  vSay(l, 19154);
  vSay(r, 19155);
  vSound(29);
  vSay(l, {19156, 19157, 19158});
  vSay(r, 19001);
  vSay(l, {19159, 19160});
  vBoxOff();
  vSay(r, 19161);
  vSay(P(231), 19162);
  vSay(r, 19163);
  vSay(P(231), 19164);
  vSound(12);
  vSay(r, 19165);
  vSound(12);
  vSay(P(231), 19005);
  vSound(18);
  vNotice(19166);
  vSay(k, 19167);
  vSay(r, 19168);
  vNotice(19169);
  vPlace(C(21));
  vMusic(16);
  vNotice(19170);
  vSayRange(w, 19171, 19174);
  vSay(P(516), 19175);
  vSay(w, {19176, 19177});
  vSay(P(516), 19003);
  vNotice(19178);
  vPlace(C(27));
  vNotice(19179);
  vSay(r, 19180);
  // The next two passages play only if their persons still serve 199; otherwise the scene goes on
  // without them.
  if (bRetainerOf(430, 199) && bRetainerOf(431, 199)) {
    vSay(r, 19181);
    vSay(k, 19182);
    vPlace(P(430)->pCastle());
    vSay(P(430), {19183, 19184});
    vPlace(C(27));
  }
  if (bRetainerOf(465, 199)) {
    vSay(r, 19185);
    vSay(k, 19186);
    vSay(r, 19187);
    vNotice(19188);
  }
  vSay(r, 19189);
  vNotice(19190);
  vSay(r, 19191);
  vSay(k, 19192);
  vSay(r, 19193);

  // The rebel's fate.
  if (!survives) {
    vMovie(1);
    r->bDie(MHouseHandle());
  } else {
    vMovie(2);
    // His rank flag and treasures are dealt with before he dies. The new name and the waiting
    // status come after bDie, so that he is set to return in 1590 under another identity.
    r->vRefreshCourtRankFlag(true);
    r->vGiveAllTreasuresTo(MCommanderHandle());
    r->bDie(MHouseHandle());
    r->sSetFamilyName(sEvent7MonkFamilyName());
    r->sSetGivenName(sEvent7MonkGivenName());
    r->iSetDebutYear(1590);
    r->iSetStatus(STATUS_WAITING);
    r->pSetCastle(C(27));
    r->iSetPortrait(753);
  }

  // The split.
  const MHouseHandle h = l->pHouse();
  // Read now, because the old house is destroyed before the player is asked which side to follow.
  const bool wasPlayer = h->bIsPlayer();
  // The first entry of each list becomes the new lord's seat: 242 moves from castle 21 to 27,
  // while 205 is already at 35.
  std::vector<MCastleHandle> west{C(27)};
  std::vector<MCastleHandle> east{C(35)};
  {
    int32_t steps = 0;
    // The walk only collects. Handing castles over here would change the chain being followed, and
    // the step limit ends the walk even if the chain should loop.
    for (MCastleHandle c = h->pCastleChain()->pHead(); !c.bIsNone() && steps < kCastleCount;
         c = c->pNextInHouse(), ++steps) {
      if (!c->bIsValid() || c == C(27) || c == C(35)) continue;
      if (bEventCastleInWestGroup(c)) {
        west.push_back(c);
      } else {
        east.push_back(c);
      }
    }
  }
  // Must follow the sorting above, since the west group test fails for every castle once 199 no
  // longer heads the house.
  for (int32_t n : {199, 231, 392, 277, 212}) P(n)->bDie(MHouseHandle());
  // With 205 as the other person, his retainers in western castles are sent to him and do not stay
  // with 242. The second founding below does the same the other way round.
  const MHouseHandle westHouse =
      pEventMoveHeirAndFoundHouse(w, west.data(), static_cast<int32_t>(west.size()), e);
  vNotice(19195);
  if (bUsed(P(702)) && !P(702)->bIsDead()) {
    P(702)->pSetSpouse(e);
    e->pSetSpouse(P(702));
  }
  const MHouseHandle eastHouse = pEventFoundHouseWithCastles(e, east.data(), static_cast<int32_t>(east.size()), w);
  vNotice(19197);
  // The second founding has just set this pair to 5 like all the others, so the 1 has to come
  // after it.
  if (bUsed(westHouse) && bUsed(eastHouse)) westHouse->vSetRelationBoth(eastHouse, 1);
  h->bDestroy(true);
  gWorld.iSetState(STATE_CALENDAR);
  // Asked only when both houses came into being. 205 comes first, and without any player left the
  // answer is the house of 242.
  if (wasPlayer && bUsed(westHouse) && bUsed(eastHouse)) pEventChooseHouseToContinue(e, w);
  vEndScene();
  vSetDone();
}
