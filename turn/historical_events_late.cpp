// The events at places 8 to 19 of the month's order: the one-time scenes of
// honours, deaths, new houses, new names and broken alliances, the gunsmiths and the
// mission drawn for one house a month, the grant of free regional posts, and the
// attack that kills a computer daimyo.
#include <cstring>
#include <string>
#include <vector>

#include "map/hex_map.h"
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
#include "turn/turn_helpers.h"
#include "units/unit.h"
#include "world/game_state.h"
#include "world/post.h"
#include "world/world.h"

using namespace eventcast;

namespace {

// Sides handed to vSay to place a speaker. Many calls leave the side out, and events 10, 11, 12
// and 14 never give one.
constexpr int32_t kLeft = 0;
constexpr int32_t kRight = 1;
constexpr int32_t kMale = 0;
// Selection masks. 0x91 is 0x11 with the bit 0x80 added, so the two retainer masks differ in that
// bit alone. Both go to iSelect, which picks by house, while kPersonsInCastle goes to
// iSelectInCastle.
constexpr uint32_t kOwnRetainers = 0x11;
constexpr uint32_t kRetainersAndPrincesses = 0x91;
constexpr uint32_t kPersonsInCastle = 0x10;

// Copies the selection into a vector, so a caller can change the persons while looping without
// depending on the list object. An unused house gives an empty vector, which spares callers a
// check before the loop.
std::vector<MCommanderHandle> vRetainersOf(const MHouseHandle& house, uint32_t filter) {
  std::vector<MCommanderHandle> out;
  if (!bUsed(house)) return out;
  MCommanderList list(kCommanderCount);
  list.iSelect(filter, house, -1);
  for (int32_t i = 0; i < list.iCount(); ++i) out.push_back(list.pAt(i));
  return out;
}

// Compares handles: each number is turned into a person with P() first. An empty list of numbers
// gives false.
bool bIsOneOf(const MCommanderHandle& p, std::initializer_list<int32_t> numbers) {
  for (int32_t n : numbers) {
    if (p == P(n)) return true;
  }
  return false;
}

}  // namespace

// --- Event 8: a daimyo honours three retainers ---------------------------------------

MHistoricalEvent08::MHistoricalEvent08() : MHistoricalEvent(10) {}

// The year is a lower bound but the month must match exactly, so a November that fails leaves
// another chance a year later. All three men must still be retainers of 543; losing one of them
// blocks the event.
bool MHistoricalEvent08::bCheck() {
  if (bDone() || iYear() < 1557 || iMonth() != 11 || !bDaimyo(543)) return false;
  return bRetainerOf(547, 543) && bRetainerOf(551, 543) && bRetainerOf(554, 543);
}

void MHistoricalEvent08::vRun() {
  const MCommanderHandle d = P(543);
  vSetMessagePersons({d});
  vBringIntoView(d->pCastle());
  vNotice(20054);
  vMovie(5);
  // The three honoured men are set to fixed values whatever they had before, so a loyalty of 60
  // becomes 100. Everyone else selected gains 10 on the present value, so 60 is raised by 10; this
  // loop applies no upper limit itself.
  for (const MCommanderHandle& r : vRetainersOf(d->pHouse(), kOwnRetainers)) {
    if (bIsOneOf(r, {547, 551, 554})) {
      r->iSetLoyalty(100);
      r->iSetMerit(255);
      r->iSetRank(RANK_SENIOR_ELDER);
    } else {
      r->iRaiseLoyalty(10);
    }
  }
  vSetDone();
}

// --- Event 9: two retainers of a computer daimyo die ---------------------------------

MHistoricalEvent09::MHistoricalEvent09() : MHistoricalEvent(11) {}

// The house of 494 loses two men without being asked, so the event is turned away when the player
// runs that house. The question in vRun goes to the house of 543 instead, which may be the
// player's.
bool MHistoricalEvent09::bCheck() {
  if (bDone() || iYear() < 1554 || iMonth() != 11) return false;
  if (!bDaimyo(494) || !bDaimyo(543) || bPlayerHouseOf(494)) return false;
  return bRetainerOf(495, 494) && bRetainerOf(496, 494) && bRetainerOf(551, 543);
}

void MHistoricalEvent09::vRun() {
  const MCommanderHandle t = P(494);
  const MCommanderHandle a = P(543);
  const MCommanderHandle b = P(551);
  const MCommanderHandle x = P(495);
  const MCommanderHandle y = P(496);
  const MCommanderHandle k = pSpare("密使", "某", kMale, 755, 7);
  vSetMessagePersons({t});

  vPlace(t->pCastle(), kEventBackgroundCastle);
  vMusic(16);
  vSay(t, 20055, kRight);
  vSay(k, 20056, kLeft);
  vSay(t, 20057);
  vSayRange(k, 20058, 20061);
  vSay(t, {20062, 20063});
  vBringIntoView(a->pCastle());
  vSay(a, 20064, kRight);
  vSay(b, {20065, 20066}, kLeft);
  vSay(a, {20067, 20068});
  // A refusal plays two lines and changes nobody. Consent leads on to the deaths below. Both
  // branches reach vSetDone, so the question is put only once and a refusal is final.
  if (!bAsk(20069, a->pHouse())) {
    vSay(a, 20073);
    vSay(b, 19012);
  } else {
    vSay(a, {20070, 20071});
    vSay(b, 19010);
    vSay(a, 20072);
    vCloseEventWindow();
    vPlace(t->pCastle());
    vNotice(20074);
    vNotices({20075, 20076});
    vNotice(20077);
    vNotices({20078, 20079});
    vNotice(20080);
    vBox(2643);
    vSay(k, 20081);
    vSay(x, 20082);
    vSay(k, 20083);
    vNotice(20084);
    vSay(k, 20085);
    vSay(x, 20086);
    vSay(y, 20087);
    vBoxOff();
    vNotice(20088);
    vMusic(11);
    vBox(2647);
    vSay(k, 20089);
    vSound(12);
    vSay(x, 19007);
    vSay(k, 20090);
    vSound(12);
    vSay(x, 20091);
    vSay(k, 20092);
    vSay(x, 20093);
    vSound(12);
    vSay(x, 19005);
    vBoxOff();
    vNotice(20094);
    // The deaths wait until here because x speaks almost to the end of the scene. The retainers
    // are selected only after both deaths, with the wider mask, and each person in that selection
    // loses 10 loyalty.
    const MHouseHandle house = t->pHouse();
    x->bDie(MHouseHandle());
    y->bDie(MHouseHandle());
    for (const MCommanderHandle& p : vRetainersOf(house, kRetainersAndPrincesses)) p->iLowerLoyalty(10);
  }
  vEndScene();
  vSetDone();
}

// --- Event 10: a scene at castle 44 --------------------------------------------------

MHistoricalEvent10::MHistoricalEvent10() : MHistoricalEvent(6) {}

// There is no date test: the event waits for the death of 199 and for 242 to rule castle 44.
// Either the shogun post in his house or a court rank of grade 22 is enough; the second is tried
// only when the first fails.
bool MHistoricalEvent10::bCheck() {
  if (bDone() || !bDead(199) || !bDaimyo(242)) return false;
  if (!P(242)->pHouse()->bHoldsShogunPost() && !P(242)->bHoldsCourtRankOfGrade(22)) return false;
  return bHeadOfOwner(44, 242);
}

// Plays the scene and changes no loyalty, relation or ownership. The done mark is its only lasting
// result here.
void MHistoricalEvent10::vRun() {
  const MCommanderHandle d = P(242);
  const MCommanderHandle k = pSpare("客人", "某", kMale, 756, 7);
  vSetMessagePersons({d});
  vPlace(C(44));
  vMusic(3);
  vNotice(19213);
  vBox(2651);
  vSayRange(d, 19214, 19221);
  vBoxOff();
  vNotice(19222);
  vBox(2651);
  vSay(k, 19223);
  vSay(d, 19224);
  vSayRange(k, 19225, 19229);
  vSay(d, 19230);
  vSay(k, {19231, 19232});
  vBoxOff();
  vSay(d, 19233);
  vNotice(19234);
  vEndScene();
  vSetDone();
}

// --- Event 11: two retainers of a daimyo die -----------------------------------------

MHistoricalEvent11::MHistoricalEvent11() : MHistoricalEvent(8) {}

// Needs 149 dead and 154 a daimyo. The consenting branch of event 19 kills 149, so that event can
// prepare the ground for this one. As in the other dated events, July must match exactly while
// 1564 is the earliest year.
bool MHistoricalEvent11::bCheck() {
  if (bDone() || iYear() < 1564 || iMonth() != 7 || !bDaimyo(292)) return false;
  if (!bRetainerOf(305, 292) || !bRetainerOf(299, 292) || !bRetainerOf(302, 292)) return false;
  return bDead(149) && bDead(293) && bDaimyo(154);
}

void MHistoricalEvent11::vRun() {
  const MCommanderHandle d = P(292);
  const MCommanderHandle a = P(305);
  const MCommanderHandle b = P(299);
  const MCommanderHandle c = P(302);
  vSetMessagePersons({d, a, b, c});
  vPlace(d->pCastle(), kEventBackgroundCastle);
  vMusic(10);
  vNotice(20000);
  vSayRange(d, 20001, 20004);
  vSay(a, 20005);
  vSay(d, 20006);
  vSay(a, 20007);
  vCloseEventWindow();
  vNotices({20008, 20009});
  vBackground(kEventBackgroundRoom);
  vSay(a, {20010, 20011});
  vSay(b, 20012);
  vSayRange(a, 20013, 20015);
  vSay(b, 20016);
  vSay(a, {20017, 20018});
  vSay(b, 19002);
  vSay(a, 20019);
  vSay(b, 20020);
  vSay(a, 20021);
  vCloseEventWindow();
  vBackground(kEventNoBackground);
  vNotice(20022);
  vSay(c, 20023);
  vSay(d, 19013);
  vSay(c, 20024);
  vSay(d, 20025);
  vSay(c, 20026);
  vNotice(20027);
  vSay(c, {20028, 20029});
  vNotice(20030);
  vBox(2646);
  vSay(b, {20031, 20032});
  vSound(12);
  vBoxOff();
  vNotice(20033);
  vBox(2646);
  vSay(a, 20034);
  vSound(12);
  vSay(a, 20035);
  vBoxOff();
  vNotice(20036);
  // No question is asked in this scene, so both men die whenever it runs. They are killed after
  // the last notice because both have lines in the scene.
  a->bDie(MHouseHandle());
  b->bDie(MHouseHandle());
  vEndScene();
  vSetDone();
}

// --- Event 12: a retainer founds his own house; another retainer dies ----------------

MHistoricalEvent12::MHistoricalEvent12() : MHistoricalEvent(12) {}

// The year test is strict: 1570 fails and May 1571 is the first date that passes. The cast must be
// split as the scene shows it, with 4, 7 and 8 at castle 63 and 5, 11 and 122 at castle 62. Castle
// 62 is the one the new house is founded on, and a free house record must exist for it.
bool MHistoricalEvent12::bCheck() {
  if (bDone() || iYear() <= 1570 || iMonth() != 5) return false;
  if (!bDaimyo(4) || bPlayerHouseOf(4) || !bHeadOfOwner(63, 4) || !bStaysAt(4, 63)) return false;
  if (!bHeadOfOwner(62, 4)) return false;
  for (int32_t n : {5, 11, 122}) {
    if (!bRetainerOf(n, 4) || !bStaysAt(n, 62)) return false;
  }
  for (int32_t n : {8, 7}) {
    if (!bRetainerOf(n, 4) || !bStaysAt(n, 63)) return false;
  }
  return bFreeHouseRecord();
}

void MHistoricalEvent12::vRun() {
  const MCommanderHandle l = P(4);
  const MHouseHandle h = l->pHouse();
  const MCommanderHandle v = P(5);
  const MCommanderHandle f = P(11);
  const MCommanderHandle g = P(122);
  const MCommanderHandle p8 = P(8);
  const MCommanderHandle p7 = P(7);
  const MCastleHandle k = C(62);
  vSetMessagePersons({l, v, f, g, p8, p7});

  vPlace(C(63), kEventBackgroundRoom);
  vMusic(16);
  vNotices({20095, 20096, 20097});
  vSay(p7, 20098);
  vSayRange(f, 20099, 20102);
  vSay(p7, 20103);
  vSay(f, 20104);
  vSay(p7, 20105);
  vSay(f, 20106);
  vSayRange(p7, 20107, 20111);
  vSay(f, 20112);
  vCloseEventWindow();
  vPlace(k, kEventBackgroundCastle);
  vSay(g, 20113);
  vSay(f, 20114);
  vSay(g, 20115);
  vSay(f, 20116);
  vCloseEventWindow();
  vNotice(20117);
  vBackground(kEventNoBackground);
  vMusic(11);
  vBox(2652);
  vSay(f, 20118);
  vSay(g, {20119, 20120});
  vSay(f, {20121, 20122});
  vSound(8);
  vSay(v, {20123, 20124});
  vSound(8);
  vSay(v, {20125, 20126});
  vSound(12);
  vBoxOff();
  vNotice(20127);
  vPlace(C(63));
  vMusic(16);
  vSay(l, 20128);
  vSay(p8, 20129);
  vSay(l, 20130);
  vSay(p8, {20131, 20132});
  vSay(p7, 20133);
  vSay(p8, 20134);
  vSay(p7, {20135, 20136});
  vSay(p8, 20137);
  vNotices({20138, 20139});

  v->bDie(MHouseHandle());
  // Who stands at the castle is taken before the founding: once the castle has
  // changed hands its own list holds only the founder's men.
  MCommanderList staying(kCommanderCount);
  staying.iSelectInCastle(k, kPersonsInCastle);
  std::vector<MCommanderHandle> there;
  for (int32_t i = 0; i < staying.iCount(); ++i) there.push_back(staying.pAt(i));
  // The founding can still fail although bCheck saw a free record. In that case nobody changes
  // service and no relation is touched, but the death of 5 above and the loyalty loss of 7 below
  // stand.
  if (f->bFoundHouse(pEventFreeHouseRecord(), k)) {
    const MHouseHandle founded = f->pHouse();
    // Only the founder's companion follows him into the new house.
    for (const MCommanderHandle& p : there) {
      // The number test lets 122 alone through. The other tests still matter for him: he is passed
      // over if he is dead, is a daimyo himself or has lineage 1.
      if (!bUsed(p) || p->bIsDead() || p->bIsDaimyo() || p->iLineage() == 1 || p->iNumber() != 122) continue;
      // Skips him if the founding has already put him under the founder, so he does not enter the
      // same service twice.
      if (p->pDaimyo() == f) continue;
      const MUnitHandle unit = p->pUnit();
      p->bEnterService(k, 90, f, -1);
      // He may lead no unit, so the handle is tested before use. The unit is fetched before he
      // changes service, then brought into the castle and its map cell redrawn so that the map
      // shows the change.
      if (!unit.bIsNone() && unit->bIsValid()) {
        unit->bEnterCastleAndRefresh(k);
        gMapWindow.vDrawCell(unit->ptPosition());
      }
      p->bClearActed();
    }
    if (bUsed(h)) {
      h->vSetRelationBoth(founded, 0);
      // A target house chosen earlier is kept; the new house becomes the target only when there
      // was none.
      if (h->pTargetHouse().bIsNone()) h->pSetTargetHouse(founded);
    }
  }
  // The loss is a third of the present loyalty, rounded up: 100 gives 102 / 3 = 34, and 90 gives
  // 92 / 3 = 30.
  p7->iLowerLoyalty((p7->iLoyalty() + 2) / 3);
  vEndScene();
  vSetDone();
}

// --- Event 13: a daimyo takes a new name and post 3 ----------------------------------

MHistoricalEvent13::MHistoricalEvent13() : MHistoricalEvent(9) {}

// Post 3 must have no holder in use. Event 18 can also grant this post, so once either event has
// filled it the other cannot give it while that holder lasts. The check also stores rivalScene for
// vRun, so it has to run first.
bool MHistoricalEvent13::bCheck() {
  if (bDone() || iYear() <= 1560 || iMonth() != 3) return false;
  const MPostHandle post = gWorld.pPost(3);
  if (post.bIsNone() || !post->bIsValid() || bUsed(post->pHolder())) return false;
  if (!bDaimyo(350) || !bServes(112, 350)) return false;
  rivalScene = bDaimyo(74) || bDaimyo(77) || bDaimyo(78);
  return true;
}

void MHistoricalEvent13::vRun() {
  const MCommanderHandle a = P(350);
  const MCommanderHandle b = P(112);
  MCommanderHandle r;
  // Takes the first of 74, 77 and 78 who is a daimyo; the bIsNone test stops a later one from
  // replacing him. If none rules, r stays an empty handle and the middle part of the scene is left
  // out.
  for (int32_t n : {74, 77, 78}) {
    if (r.bIsNone() && bDaimyo(n)) r = P(n);
  }
  const MHouseHandle h = a->pHouse();
  vSetMessagePersons({a, b, r});

  vPlace(a->pCastle(), kEventBackgroundRoom);
  vMusic(15);
  vNotice(20037);
  vSay(b, 20038, kLeft);
  vSay(a, 20039, kRight);
  vSay(b, 20040);
  vSay(a, 20041);
  if (rivalScene && bUsed(r)) {
    vSay(b, 20042);
    vPlace(r->pCastle(), kEventBackgroundCastle);
    vSayRange(b, 20043, 20045);
    vSayRange(r, 20046, 20048, kRight);
    vPlace(a->pCastle(), kEventBackgroundRoom);
    vSay(a, 20049, kRight);
  }
  vSay(b, {20050, 20051});
  vSay(a, 20052);
  vNotice(20053);

  // The names change only after the last line is spoken, so the whole scene plays under the old
  // ones.
  a->sSetFamilyName(sEvent13FamilyName());
  a->sSetGivenName(sEvent13GivenName());
  gWorld.pPost(3)->pSetHolder(h);
  b->iSetLoyalty(100);
  h->iRaiseVassalLoyalty(5, 5);
  vEndScene();
  vSetDone();
}

// Defined outside the unnamed namespace, so other source files can link to these names. Event 17
// uses the matching pair of event 7 in that way to recognise a person.
const char* sEvent13FamilyName() { return SJ("西条"); }
const char* sEvent13GivenName() { return SJ("輝宗"); }

// --- Event 14: the death of a wife and son, or the end of an alliance ----------------

MHistoricalEvent14::MHistoricalEvent14() : MHistoricalEvent(7) {}

// September 1579 is the first month that passes; from 1580 on every month does. 163, 199 and 306
// must all be daimyos, and no head of lineage 19 may exist.
bool MHistoricalEvent14::bCheck() {
  if (bDone() || iYear() < 1579 || (iYear() == 1579 && iMonth() < 9)) return false;
  if (!bDaimyo(199) || !bDaimyo(163) || !bDaimyo(306) || bSomeHeadOfLineage(19)) return false;
  for (int32_t n : {168, 164, 180, 178}) {
    if (!bServes(n, 163)) return false;
  }
  // The persons must be in use as well as linked as spouses. Both marriages are needed because the
  // scene ends one or both of them, whichever answer is given.
  return bUsed(P(707)) && P(163)->pSpouse() == P(707) && bUsed(P(703)) && P(168)->pSpouse() == P(703);
}

void MHistoricalEvent14::vRun() {
  const MCommanderHandle a = P(163);
  const MHouseHandle ha = a->pHouse();
  const MCommanderHandle o = P(199);
  const MHouseHandle ho = o->pHouse();
  const MCommanderHandle s = P(168);
  const MCommanderHandle w = P(707);
  const MCommanderHandle d = P(703);
  const MCommanderHandle p164 = P(164);
  const MCommanderHandle p180 = P(180);
  const MCommanderHandle k = pSpare("刺客", "某", kMale, 755, 7);
  vSetMessagePersons({a, o, s, w, d, p164, p180, k});

  vPlace(a->pCastle());
  vMusic(15);
  vNotices({19235, 19236});
  vSay(p164, 19237);
  vSay(d, {19238, 19239});
  vSay(p164, 19240);
  vSay(d, 19241);
  vNotice(19242);
  vSay(a, 19243);
  vSay(p164, 19244);
  vSay(a, 19245);
  vSay(p164, 19246);
  vMusic(16);
  vSay(a, 19008);
  vSay(p164, {19247, 19248});
  vSay(a, 19249);
  vNotice(19250);
  vSay(p164, 19251);
  vSay(a, 19252);
  vSay(p164, {19253, 19254});
  vSay(a, 19255);
  // The answer chooses who pays. Consent kills 168 and 707 and leaves the alliance calls out;
  // refusal spares both but breaks the alliance and the marriage tie between the houses. The event
  // is marked done either way.
  if (bAsk(19256, ha)) {
    vSay(a, 19257);
    vSay(s, 19013);
    vSay(a, 19258);
    vSay(s, 19009);
    vSay(a, 19259);
    vSay(s, 19260);
    vSay(a, 19261);
    vSay(s, 19262);
    vSay(a, {19263, 19264});
    vSay(s, {19265, 19266});
    vSay(a, 19001);
    vNotice(19267);
    vSay(s, 19268);
    vSay(a, 19269);
    vSayRange(s, 19270, 19272);
    vSay(a, 19273);
    vSay(s, 19274);
    vSay(a, 19275);
    vSay(s, 19276);
    vSay(a, 19277);
    vNotice(19278);
    vSay(k, 19279);
    vSay(w, 19280);
    vNotice(19281);
    vSay(k, 19282);
    vSound(12);
    vSay(w, 19283);
    vSay(k, 19284);
    vSound(12);
    vSay(w, 19285);
    vSay(k, 19286);
    vSay(a, 19287);
    vNotice(19288);
    vSay(s, {19289, 19290});
    vSay(p180, 19001);
    vSay(s, {19291, 19292});
    vSay(p180, 19293);
    vSay(s, 19294);
    vBox(2646);
    vSay(s, 19295);
    vSound(12);
    vSay(p180, 19296);
    vSound(12);
    vSay(s, 19005);
    vSay(p180, 19297);
    vBoxOff();
    vNotice(19298);
    // The links of the two survivors, 703 and 163, are cleared before their spouses die. The
    // marriage tie between the houses is then ended from both sides.
    d->pSetSpouse(MCommanderHandle());
    a->pSetSpouse(MCommanderHandle());
    s->bDie(MHouseHandle());
    w->bDie(MHouseHandle());
    ho->bEndMarriage(ha);
    ha->bEndMarriage(ho);
  } else {
    vSay(a, {19299, 19300});
    vNotice(19301);
    vSayRange(a, 19302, 19304);
    vSay(s, 19305);
    vSay(a, 19306);
    vSay(w, 19307);
    vSay(a, 19308);
    vSay(s, 19309);
    vSay(w, 19310);
    vSay(a, {19311, 19312});
    vSay(s, 19003);
    vSay(w, 19004);
    vNotice(19313);
    // Each tie is ended from both houses, and the relation drops to 0 both ways. Here 703 and 168
    // are parted, while the marriage of 163 and 707 is left as it was because both live on.
    ho->bEndAlliance(ha);
    ha->bEndAlliance(ho);
    ho->bEndMarriage(ha);
    ha->bEndMarriage(ho);
    ha->vSetRelationBoth(ho, 0);
    d->pSetSpouse(MCommanderHandle());
    s->pSetSpouse(MCommanderHandle());
    ha->iRaiseVassalLoyalty(5, 5);
  }
  vEndScene();
  vSetDone();
}

// --- Event 15: gunsmiths come to a house ---------------------------------------------

MHistoricalEvent15::MHistoricalEvent15() : MHouseEvent(kEventIdGunsmiths) {}

// This roll is separate from the one a house gets at the end of bHouseQualifies, which uses 3 or
// 1.
bool MHistoricalEvent15::bPrecondition() { return bChance(10); }

bool MHistoricalEvent15::bHouseQualifies(const MHouseHandle& house) {
  // The count walks every house record, so it is made while counted is unset and then reused for
  // the other houses. With three or more houses already marked, no further house qualifies.
  if (!counted) {
    gunsmithHouses = 0;
    for (int32_t n = 1; n <= kHouseCount; ++n) {
      if (bUsed(gWorld.pHouse(n)) && gWorld.pHouse(n)->bHasGunsmiths()) ++gunsmithHouses;
    }
    counted = true;
  }
  if (gunsmithHouses >= 3) return false;
  if (!bUsed(house) || house->bHasGunsmiths() || !house->pHead()->bEventFlag8()) return false;
  const MCastleHandle capital = house->pCapital();
  if (!bUsed(capital) || capital->bHasNoOwner()) return false;
  const int32_t id = capital->iId();
  // Three castles and the whole of region 11 raise the roll from 1 to 3. The capital is checked
  // before this because its id and position are read here.
  const bool favoured = id == 22 || id == 25 || id == 31 || gHexMap.iRegion(capital->pPosition()) == 11;
  return bChance(favoured ? 3 : 1);
}

// The map move and the movie are for the player's house; for another house one notice is shown.
// The mark at the end matters in both cases, since bHouseQualifies turns marked houses away.
void MHistoricalEvent15::vRunForHouse(const MHouseHandle& house) {
  const MCommanderHandle d = house->pHead();
  vSetMessagePersons({d});
  if (bPlayerHouse(house)) {
    vBringIntoView(d->pCastle());
    vNotice(19029);
    vMovie(7);
    vNotice(19030);
  } else {
    vNotice(19031);
  }
  house->bMarkGunsmiths();
}

// --- Event 16: a house accepts or refuses the mission --------------------------------

MHistoricalEvent16::MHistoricalEvent16() : MHouseEvent(kEventIdMission) {}

bool MHistoricalEvent16::bPrecondition() { return bChance(10); }

bool MHistoricalEvent16::bHouseQualifies(const MHouseHandle& house) {
  if (!bUsed(house)) return false;
  const MCommanderHandle head = house->pHead();
  if (head->bOfLineage37() || head->bProfessionIsMonk()) return false;
  const MCastleHandle capital = house->pCapital();
  if (!bUsed(capital) || capital->bHasNoOwner()) return false;
  // A house that has answered, either way, is not asked again.
  if (house->bEventAccepted() || house->bEventRefused()) return false;
  // The first match decides and the chances do not add up: a Christian head whose capital is
  // castle 25 rolls with 5, not with 5 and 3.
  if (head->bIsChristian()) return bChance(5);
  if (capital->iId() == 25 || gHexMap.iRegion(capital->pPosition()) == 11) return bChance(3);
  return bChance(1);
}

void MHistoricalEvent16::vRunForHouse(const MHouseHandle& house) {
  const MCommanderHandle d = house->pHead();
  const MCastleHandle capital = house->pCapital();
  vSetMessagePersons({d});
  castles[0] = capital;
  // Starts as true because only the player is asked. A computer house drawn for this event
  // therefore always accepts.
  bool accepted = true;
  if (bPlayerHouse(house)) {
    vBringIntoView(capital);
    vNotice(19024);
    vMovie(6);
    accepted = bAsk(19025, house);
    vNotice(accepted ? 19026 : 19027);
  } else {
    vNotice(19028);
  }
  if (!accepted) {
    house->bMarkEventRefused();
    return;
  }
  // Accepting costs the house its relation with the first house whose head is marked, which falls
  // to 0 both ways. The comparison keeps a house from being set against itself. A refusal returns
  // earlier and leaves relations alone.
  const MHouseHandle religious = pFirstHouseWithMarkedHead();
  if (bUsed(religious) && religious != house) religious->vSetRelationBoth(house, 0);
  house->bMarkEventAccepted();
}

// --- Event 17: the monk enters another daimyo's service ------------------------------

MHistoricalEvent17::MHistoricalEvent17() : MHistoricalEvent(13) {}

bool MHistoricalEvent17::bCheck() {
  // Bit 5 is the mask 32 in the event bits. Without it the event cannot run, whatever the year.
  if (bDone() || (gGameState.iEventBits() & (1u << 5)) == 0 || iYear() < 1589) return false;
  if (!bUsed(P(391)) || !P(391)->bIsWaiting() || !bDaimyo(163)) return false;
  // The number 391 alone does not prove who the person is, so the full name must equal the family
  // and given names of event 7 joined without a space. Changing either side of this comparison
  // would stop the event silently.
  const std::string monk = std::string(sEvent7MonkFamilyName()) + sEvent7MonkGivenName();
  return std::strcmp(P(391)->sFullName(), monk.c_str()) == 0;
}

void MHistoricalEvent17::vRun() {
  const MCommanderHandle a = P(163);
  const MCommanderHandle m = P(391);
  vSetMessagePersons({a, m});
  vPlace(a->pCastle());
  vMusic(10);
  vSay(a, 19200, kRight);
  vSay(m, 19201, kLeft);
  vSay(a, 19202);
  vSay(m, 19203);
  vSay(a, {19204, 19205});
  vSay(m, 19206);
  vSay(a, {19207, 19208});
  vSay(m, 19001);
  vSay(a, 19209);
  vSay(m, 19210);
  vSay(a, 19211);
  vSay(m, 19003);
  vNotice(19212);
  m->bEnterService(a->pCastle(), 90, a, 0);
  vEndScene();
  vSetDone();
}

// --- Event 18: the court grants a free regional post ---------------------------------

MHistoricalEvent18::MHistoricalEvent18() : MHistoricalEvent(kEventIdPostGrant) {}

// Looks for a post without a holder and a house with at least one castle in its region, passing
// over houses that hold the shogun post. Both loops run to the end, so with posts 3 and 7 free and
// houses 2 and 5 fitting each, post 7 goes to house 5. The pair is kept in members for vRun.
bool MHistoricalEvent18::bCheck() {
  for (int32_t n = 1; n <= kPostCount; ++n) {
    const MPostHandle post = gWorld.pPost(n);
    if (post.bIsNone() || !post->bIsValid() || bUsed(post->pHolder())) continue;
    for (int32_t i = 1; i <= kHouseCount; ++i) {
      const MHouseHandle house = gWorld.pHouse(i);
      if (!bUsed(house) || house->bHoldsShogunPostChecked()) continue;
      if (post->iCastlesInRegion(house) < 1) continue;
      // The last pair found is the one granted.
      chosenPost = post;
      chosenHouse = house;
    }
  }
  return !chosenPost.bIsNone();
}

// Picks the speaker for the court version of the scene: the first usable retainer of the shogun's
// house. An empty handle means the plain version, and that is the result when the chosen house is
// not the player's, the shogun post is unheld or its holder's head is not of lineage 42.
MCommanderHandle MHistoricalEvent18::pShogunEnvoy() const {
  if (!bPlayerHouse(chosenHouse)) return MCommanderHandle();
  const MHouseHandle shogun = gWorld.pPost(kShogunPost)->pHolder();
  if (!bUsed(shogun) || !shogun->bHeadOfLineage42()) return MCommanderHandle();
  for (const MCommanderHandle& r : vRetainersOf(shogun, kOwnRetainers)) {
    if (bUsed(r)) return r;
  }
  return MCommanderHandle();
}

// True only when 350 heads the chosen house, the post is number 3 and no house in use has crest 17
// yet. The last test covers the chosen house too, so a house that already has the crest gets
// false.
bool MHistoricalEvent18::bTakesCrest17() const {
  if (chosenHouse->pHead() != P(350) || !bUsed(P(350)) || chosenPost != gWorld.pPost(3)) return false;
  for (int32_t i = 1; i <= kHouseCount; ++i) {
    if (bUsed(gWorld.pHouse(i)) && gWorld.pHouse(i)->iCrest() == 17) return false;
  }
  return true;
}

void MHistoricalEvent18::vRun() {
  const MHouseHandle h = chosenHouse;
  const MPostHandle post = chosenPost;
  if (!bUsed(h) || post.bIsNone()) return;
  const MCommanderHandle d = h->pHead();
  // May be empty when the house has no fitting person. The scenes below test for that and let n
  // speak, or show a notice, in his place.
  const MCommanderHandle v = h->pBestPoliticianIfAtLeast(0);
  const MCommanderHandle n = pSpare("公家", "某", kMale, 745, 3);
  const MCommanderHandle e = pShogunEnvoy();
  vSetMessagePersons({d, v, n, e});
  vSetMessageText(0, post->sRegionName());

  vPlace(d->pCastle());
  vMusic(15);
  if (!bUsed(e)) {
    if (bUsed(v)) {
      vSay(v, 19033, kLeft);
      vSay(d, 19034, kRight);
      vSay(v, 19035);
      vSay(d, 19036);
      vSay(v, 19003);
    } else {
      vSay(n, 19037, kLeft);
      vSay(d, 19038, kRight);
      vSay(n, 19039);
      vSay(d, 19040);
      vSay(n, 19001);
    }
  } else {
    vCloseEventWindow();
    vBackground(kEventBackgroundCourt);
    if (bUsed(v)) {
      vSay(v, 19042, kLeft);
    } else {
      vNotice(19041);
    }
    vSay(d, 19043);
    vSay(e, 19044, kRight);
    vSay(d, 19045);
    vSay(e, 19046);
    vSay(d, 19003);
    vCloseEventWindow();
    vBackground(kEventNoBackground);
  }
  gAvMgr.iStopMusic(0);
  // The music is stopped first so that sound 19 is heard alone, and the wait after the notice
  // holds the changes below until that sound has been dealt with.
  vSound(19);
  vNotice(19047);
  gAvMgr.vWaitSound(19, 1);

  const bool crest = bTakesCrest17();
  post->pSetHolder(h);
  h->iRaiseVassalLoyalty(5, 5);
  // The grant improves relations with every other house in use by 1, in both directions. The house
  // itself is left out.
  for (int32_t i = 1; i <= kHouseCount; ++i) {
    const MHouseHandle other = gWorld.pHouse(i);
    if (bUsed(other) && other != h) h->iAddRelationBoth(other, 1);
  }
  if (crest) h->iSetCrest(17);
  // No done mark is set, and bCheck does not ask for one, so the event can come again for the next
  // free post.
  vEndScene();
}

// --- Event 19: another daimyo's attack kills a computer daimyo -----------------------

MHistoricalEvent19::MHistoricalEvent19() : MHistoricalEvent(15) {}

// The castles are tied to the scene: 199 must rule the owner of 32 and 149 the owner of 33, with
// 163 staying at 33. The house that loses its daimyo must not be the player's.
bool MHistoricalEvent19::bCheck() {
  if (bDone() || iYear() < 1560 || iMonth() != 5) return false;
  if (!bDaimyo(199) || !bHeadOfOwner(32, 199) || !bDaimyo(149) || !bHeadOfOwner(33, 149)) return false;
  if (bPlayerHouseOf(149) || !bServes(154, 149) || !bStaysAt(163, 33)) return false;
  if (!bServes(205, 199) || !bServes(242, 199)) return false;
  // The event is blocked while 151 serves under 149. If 151 is not in use, the test passes.
  return !(bUsed(P(151)) && P(151)->pDaimyo() == P(149));
}

void MHistoricalEvent19::vRun() {
  const MCommanderHandle a = P(199);
  const MCommanderHandle t = P(149);
  const MCommanderHandle p205 = P(205);
  const MCommanderHandle p242 = P(242);
  const MCommanderHandle k = pSpare("兵", "某", kMale, 754, 7);
  vSetMessagePersons({a});
  vSetMessageNumber(0, static_cast<uint16_t>(iYear()));

  vPlace(t->pCastle());
  vMusic(11);
  vSay(t, 19314, kRight);
  vNotice(19315);
  vPlace(a->pCastle());
  vNotice(19316);
  vBox(2643);
  vSay(p205, 19317, kLeft);
  vSay(a, 19318, kRight);
  vSay(p205, 19319, kLeft);
  vBoxOff();
  vNotice(19320);
  vSay(p242, {19321, 19322}, kLeft);
  if (!bAsk(19323, a->pHouse())) {
    vSay(a, 19340);
    vSay(p242, 19012);
  } else {
    vSay(a, {19324, 19325});
    vNotices({19326, 19327});
    vSay(a, {19328, 19329});
    vSound(24);
    vSay(t, 19330);
    vSay(k, 19331);
    vSound(8);
    vSay(t, 19332);
    vSay(k, 19333);
    vSound(12);
    vSay(t, 19334);
    vSay(k, 19335);
    vSay(a, 19336);
    vSay(p205, 19337);
    vSay(p242, 19338);
    vNotice(19339);

    // The house is fetched before its daimyo dies because the succession is then run on it. Asking
    // the dead man for his house afterwards might not give the same answer.
    const MHouseHandle fallen = t->pHouse();
    t->bDie(MHouseHandle());
    fallen->bSuccession(true);
    // Read after the succession, so the loss falls on the castles of whichever house 154 belongs
    // to by then.
    const MHouseHandle h154 = P(154)->pHouse();
    if (bUsed(h154)) {
      int32_t steps = 0;
      // The step limit ends the walk after kCastleCount castles, so a chain that loops back on
      // itself cannot hang the game.
      for (MCastleHandle c = h154->pCastleChain()->pHead(); !c.bIsNone() && steps < kCastleCount;
           c = c->pNextInHouse(), ++steps) {
        // Takes a third of the garrison, rounded up: 100 soldiers lose 34, a single soldier is
        // lost, and an empty castle loses none.
        c->iSubSoldiers((c->iSoldiers() + 2) / 3);
      }
    }
    a->pHouse()->iRaiseVassalLoyalty(5, 5);
  }
  vEndScene();
  vSetDone();
}
