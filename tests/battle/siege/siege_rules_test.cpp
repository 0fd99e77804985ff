// The numbers of siege combat on the fortress map: the success tests, the strikes on
// the keep and the gates, the losses both sides inflict, the computer's choice of
// action where it is certain, cannon fire with its distance, damage, hold chance and
// landings, merit and the sword. The seeded draws are read back over many months:
// a percent is the one that explains every answer, a strike or loss the range its
// answers cover.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <utility>

#include "battle/siege/siege.h"
#include "people/commander.h"
#include "people/house.h"
#include "tests/battle/siege/siege_fixture.h"
#include "tests/support/world_builder.h"
#include "world/game_state.h"

namespace zmtest {
namespace {

using Range = std::pair<int32_t, int32_t>;

// Fixes what the draws depend on: May 1570, the three-zone fortress and turn 3. The expected
// percents and ranges below hold for these settings, so a test that changes the turn or breaks
// gates has to set them itself, after this has run.
class SiegeRules : public SiegeTest {
 protected:
  void SetUp() override {
    SiegeTest::SetUp();
    world.calendar(1570, 5, 1);
    vLoadFortress(3);
    // Loading leaves the gates broken, so they are stood up again after the load. Left broken,
    // they would put the attacker in zone 1 instead of on the open ground, zone 4.
    for (int32_t g = 1; g <= 3; ++g) gate(g)->vClearBroken();
    // The turn goes into the seed of the draws, so it has to equal the kTurn from which kPieceTurn
    // is made; otherwise the answers would be compared with draws of another seed.
    gSiege.iSetTurn(kTurn);
  }

  // The three abilities come first, then the two aptitudes, all plain integers that the compiler
  // cannot tell apart when swapped. The profession is not set here: tests in which being a ninja
  // matters set it themselves.
  MCommander& fighter(int32_t number, int32_t politics, int32_t combat, int32_t intelligence, int32_t foot,
                      int32_t gun) {
    MCommander& c = world.person(number, "武", "将");
    c.iSetPolitics(politics);
    c.iSetCombat(combat);
    c.iSetIntelligence(intelligence);
    c.iSetFootAptitude(foot);
    c.iSetGunAptitude(gun);
    return c;
  }

  // A fresh piece of soldiers, led by the commander (none: nobody).
  static MSiegePieceHandle fresh(int32_t n, MCommander* commander, int32_t soldiers = 100) {
    // Cases reuse the same piece number, so the reset comes before the setters: a leader, guns or
    // held mark of the case before would otherwise count in the next. Callers set such marks after
    // this returns. The position depends on n, so pieces of different numbers do not share a
    // point; piece 3, for example, stands at (90, 470).
    const MSiegePieceHandle p = piece(n);
    p->vReset();
    p->iSetSoldiers(soldiers);
    p->vSetPosition(MPoint(30 * n, 470));
    if (commander != nullptr) p->pSetCommander(*commander);
    return p;
  }
  // Empties the post before filling it, because the tests man one post again and again. A held
  // mark has to be set after this call, since manning the post anew takes it away.
  static MSiegePostHandle manned(int32_t n, int32_t soldiers, MCommander* commander = nullptr) {
    const MSiegePostHandle p = post(n);
    p->vEmpty(false);
    p->iSetSoldiers(soldiers);
    if (commander != nullptr) p->vSetCommander(*commander);
    return p;
  }

  // The seed terms of a piece's draws and of a commander's.
  static int32_t b(const MSiegePieceHandle& p) { return p->iNumber() + 1; }
  static constexpr int32_t kTurn = 3;
  // Second seed term of the piece draws: 1 plus the turn, so 4 in turn 3. The cannon draws use the
  // same term, but with the commander's own number as the first one instead of the piece's number
  // plus 1.
  static constexpr int32_t kPieceTurn = 1 + kTurn;

  WorldBuilder world;
};

// The percents fit a base of 30 plus a fifth of the three abilities, 20 more for a leader, less a
// fifth of the target's value. Abilities 60 + 70 + 50 = 180 give 30 + 36 = 66, the leader 86, and
// a keep of defence 300 takes 60 away, leaving 26. Without a commander, a value of 150 takes away
// the whole base.
TEST_F(SiegeRules, AnActionSucceedsByTheCommandersAbilitiesAgainstTheTargetsValue) {
  MCommander& c = fighter(1, 60, 70, 50, 4, 1);
  struct Case {
    const char* who;
    bool commander;
    bool leader;
    bool ninja;
    // What the attempt is up against, such as the keep's defence; 0 leaves the commander's own
    // chance unreduced.
    int32_t target;
    int32_t percent;
  } cases[] = {
      {"politics 60, combat 70, intelligence 50", true, false, false, 0, 66},
      {"the same as his unit's leader", true, true, false, 0, 86},
      {"the leader against a keep of defence 300", true, true, false, 300, 26},
      {"no commander", false, false, false, 0, 30},
      {"a ninja leader of foot aptitude 4: certain, without a draw", true, true, true, 0, 100},
      {"no commander against a value of 150: never", false, false, false, 150, 0},
  };
  for (const Case& k : cases) {
    // One commander serves the whole table, so his profession is written in both directions; the
    // case after the ninja must not inherit it.
    c.iSetProfession(k.ninja ? PROFESSION_NINJA : PROFESSION_NONE);
    const MSiegePieceHandle p = fresh(3, k.commander ? &c : nullptr);
    if (k.leader) p->vSetLeader();
    // The seed terms handed over have to be the ones the rule draws with. With others, the answers
    // would not line up with a single percent.
    EXPECT_EQ(iImpliedPercent([&] { return gSiege.bActionSucceeds(p, k.target); }, b(p), kPieceTurn), k.percent)
        << k.who;
  }
}

// Opening fits 30 plus three tenths of combat, so combat 70 gives 51. The ninja of foot aptitude 4
// gains 28 more, leading his unit another 20, and a gate's defence of 100 costs a fifth of itself:
// 99 - 20 = 79. Outwitting puts intelligence in combat's place: 50 gives 45, a ninja leader gains
// 40, and a post commander of intelligence 80 takes away 24, leaving 61.
TEST_F(SiegeRules, OpeningAGateAndOutwittingAPostHaveTheirOwnChances) {
  MCommander& c = fighter(1, 10, 70, 50, 4, 1);
  MCommander& guard = fighter(2, 10, 10, 80, 1, 1);
  MCommander& sage = fighter(3, 10, 10, 110, 1, 1);
  struct Case {
    const char* what;
    MCommander* commander;
    bool leader;
    bool ninja;
    // The post is manned inside the rule, not beforehand, so each draw meets a newly manned post
    // whatever the draw before did to it. One case captures the guard, which a plain function
    // pointer could not do.
    std::function<bool(const MSiegePieceHandle&)> rule;
    int32_t percent;
  } cases[] = {
      {"opening without a commander", nullptr, false, false,
       [](const MSiegePieceHandle& p) { return gSiege.bOpenGateSucceeds(p, 0); }, 30},
      {"opening with combat 70", &c, false, false,
       [](const MSiegePieceHandle& p) { return gSiege.bOpenGateSucceeds(p, 0); }, 51},
      {"opening as a ninja of foot aptitude 4", &c, false, true,
       [](const MSiegePieceHandle& p) { return gSiege.bOpenGateSucceeds(p, 0); }, 79},
      {"opening as a ninja leader", &c, true, true,
       [](const MSiegePieceHandle& p) { return gSiege.bOpenGateSucceeds(p, 0); }, 99},
      {"opening a gate of defence 100", &c, true, true,
       [](const MSiegePieceHandle& p) { return gSiege.bOpenGateSucceeds(p, 100); }, 79},
      {"outwitting without commanders", nullptr, false, false,
       [](const MSiegePieceHandle& p) { return gSiege.bOutwitPost(p, manned(1, 100)); }, 30},
      {"outwitting with intelligence 50", &c, false, false,
       [](const MSiegePieceHandle& p) { return gSiege.bOutwitPost(p, manned(1, 100)); }, 45},
      {"outwitting as a ninja leader", &c, true, true,
       [](const MSiegePieceHandle& p) { return gSiege.bOutwitPost(p, manned(1, 100)); }, 85},
      {"outwitting a post commander of intelligence 80", &c, true, true,
       [&guard](const MSiegePieceHandle& p) { return gSiege.bOutwitPost(p, manned(1, 100, &guard)); }, 61},
      {"outwitting a held post, however certain", &sage, true, true,
       [](const MSiegePieceHandle& p) {
         // The order matters: manned empties the post first, so a mark set before it would be
         // lost.
         const MSiegePostHandle held = manned(1, 100);
         held->vSetHeld();
         return gSiege.bOutwitPost(p, held);
       },
       0},
  };
  for (const Case& k : cases) {
    // Outwitting with intelligence 50 comes after three ninja cases of the same commander, so the
    // profession has to be taken back here or that case would come out too high. Cases without a
    // commander have nothing to set.
    if (k.commander != nullptr) k.commander->iSetProfession(k.ninja ? PROFESSION_NINJA : PROFESSION_NONE);
    const MSiegePieceHandle p = fresh(5, k.commander);
    if (k.leader) p->vSetLeader();
    EXPECT_EQ(iImpliedPercent([&] { return k.rule(p); }, b(p), kPieceTurn), k.percent) << k.what;
  }
  sage.iSetProfession(PROFESSION_NINJA);
  const MSiegePieceHandle p = fresh(5, &sage);
  p->vSetLeader();
  // By the same sums the sage reaches 30 + 33 + 40 = 103, which is past certainty. The 0 in the
  // table therefore comes from the held mark alone and not from a poor chance.
  EXPECT_EQ(iImpliedPercent([&] { return gSiege.bOutwitPost(p, manned(1, 100)); }, b(p), kPieceTurn), 100)
      << "the same ruse on a post not held is certain";
}

// Combat raises both ends of a range, aptitude only the upper one. At a gate, combat 70 lifts 20
// to 27, and foot aptitude 3 widens the 20 possible strikes to 26, giving 27 to 52. A leader adds
// 13, half of 27, to both ends: 40 to 65. At the keep, going from aptitude 3 to 5 with guns widens
// 16 possible strikes to 20, and the low end stays at 34.
TEST_F(SiegeRules, StrikesOnTheKeepAndTheGatesCoverTheirRanges) {
  MCommander& c = fighter(1, 10, 70, 10, 3, 5);
  struct Case {
    const char* what;
    bool commander;
    bool leader;
    bool guns;
    std::function<int32_t(const MSiegePieceHandle&)> rule;
    Range range;
  } cases[] = {
      {"the keep, without a commander",
       false,
       false,
       false,
       [](const MSiegePieceHandle& p) { return gSiege.iPieceStrike(keep(), p); },
       {10, 19}},
      {"the keep, a leader of combat 70 and foot aptitude 3",
       true,
       true,
       false,
       [](const MSiegePieceHandle& p) { return gSiege.iPieceStrike(keep(), p); },
       {34, 49}},
      {"the keep, the leader carrying guns (gun aptitude 5)",
       true,
       true,
       true,
       [](const MSiegePieceHandle& p) { return gSiege.iPieceStrike(keep(), p); },
       {34, 53}},
      {"a gate, without a commander",
       false,
       false,
       false,
       [](const MSiegePieceHandle& p) { return gSiege.iGateStrike(p, false); },
       {20, 39}},
      {"a gate, the same commander",
       true,
       false,
       false,
       [](const MSiegePieceHandle& p) { return gSiege.iGateStrike(p, false); },
       {27, 52}},
      {"a gate, the commander as his unit's leader",
       true,
       true,
       false,
       [](const MSiegePieceHandle& p) { return gSiege.iGateStrike(p, false); },
       {40, 65}},
      {"a gate, the leader with the flag",
       true,
       true,
       false,
       [](const MSiegePieceHandle& p) { return gSiege.iGateStrike(p, true); },
       {48, 78}},
  };
  for (const Case& k : cases) {
    const MSiegePieceHandle p = fresh(7, k.commander ? &c : nullptr);
    if (k.leader) p->vSetLeader();
    // Guns change which aptitude counts: the commander has 3 on foot and 5 with guns, so a mix-up
    // of the two would show in the upper end.
    if (k.guns) p->vSetGuns();
    EXPECT_EQ(range([&] { return k.rule(p); }), k.range) << k.what;
  }
  // The flag counts the very same strike twelve tenths.
  const MSiegePieceHandle p = fresh(7, &c);
  for (int32_t month = 1; month <= 50; ++month) {
    // Both calls have to see the same month, or they would compare two different draws. The tenths
    // are taken in integers, multiplying first: a strike of 27 gives 324 / 10 = 32.
    gGameState.iSetRandomCounter(month);
    EXPECT_EQ(gSiege.iGateStrike(p, true), gSiege.iGateStrike(p, false) * 12 / 10);
  }
}

// The loss is bounded from both sides. Strength stops growing at 500 soldiers, and the result does
// not fall below 10 unless the piece itself is smaller than that: 30 soldiers inflict 10, 5
// inflict 5. A guarding commander pulls down only the low end, from 135 to 105, while the high end
// stays at 165.
TEST_F(SiegeRules, APieceInflictsLossesOnAPostCountingAtMost500Soldiers) {
  MCommander& c = fighter(1, 10, 70, 10, 3, 2);
  MCommander& guard = fighter(2, 10, 10, 10, 2, 1);
  struct Case {
    const char* what;
    int32_t soldiers;
    // Six flags follow one another and are filled by position, so a case shifted by one still
    // compiles and tests something else.
    bool commander;
    bool leader;
    bool guns;
    // A held piece inflicts 0 although its case also gives it a commander and the leader's mark:
    // the held mark outweighs both, and the floor of 10 does not apply either.
    bool heldPiece;
    bool heldPost;
    bool guarded;
    std::function<int32_t(const MSiegePieceHandle&)> rule;
    // Half as much again does not land exactly on the ends: 135 and 165 times 3/2 would be about
    // 202 and 247, while 205 and 245 are expected. With 100 soldiers under combat 70 the low end
    // is 48 everywhere, and place and weapon move only the high end: on foot 60 at a zone or wall
    // and 66 at the keep, with guns 64 and 70.
    Range range;
  } cases[] = {
      {"1000 soldiers count as 500",
       1000,
       false,
       false,
       false,
       false,
       false,
       false,
       [](const MSiegePieceHandle& p) { return gSiege.iKeepAttackLoss(keep(), p); },
       {135, 165}},
      {"a piece of 5 inflicts its 5",
       5,
       false,
       false,
       false,
       false,
       false,
       false,
       [](const MSiegePieceHandle& p) { return gSiege.iKeepAttackLoss(keep(), p); },
       {5, 5}},
      {"a piece of 30 inflicts at least 10",
       30,
       false,
       false,
       false,
       false,
       false,
       false,
       [](const MSiegePieceHandle& p) { return gSiege.iKeepAttackLoss(keep(), p); },
       {10, 10}},
      {"a held piece inflicts nothing",
       1000,
       true,
       true,
       false,
       true,
       false,
       false,
       [](const MSiegePieceHandle& p) { return gSiege.iKeepAttackLoss(keep(), p); },
       {0, 0}},
      {"a held post takes half as much again",
       1000,
       false,
       false,
       false,
       false,
       true,
       false,
       [](const MSiegePieceHandle& p) { return gSiege.iKeepAttackLoss(keep(), p); },
       {205, 245}},
      {"a leader's piece strikes half as hard again",
       1000,
       false,
       true,
       false,
       false,
       false,
       false,
       [](const MSiegePieceHandle& p) { return gSiege.iKeepAttackLoss(keep(), p); },
       {205, 245}},
      {"a post commander of foot aptitude 2 guards it",
       1000,
       false,
       false,
       false,
       false,
       false,
       true,
       [](const MSiegePieceHandle& p) { return gSiege.iKeepAttackLoss(keep(), p); },
       {105, 165}},
      {"the keep, combat 70 on foot (aptitude 3)",
       100,
       true,
       false,
       false,
       false,
       false,
       false,
       [](const MSiegePieceHandle& p) { return gSiege.iKeepAttackLoss(keep(), p); },
       {48, 66}},
      {"the keep, combat 70 with guns (aptitude 2)",
       100,
       true,
       false,
       true,
       false,
       false,
       false,
       [](const MSiegePieceHandle& p) { return gSiege.iKeepAttackLoss(keep(), p); },
       {48, 70}},
      {"a zone, guns with the flag",
       100,
       true,
       false,
       true,
       false,
       false,
       false,
       [](const MSiegePieceHandle& p) { return gSiege.iZoneAttackLoss(zone(1), p, true); },
       {48, 64}},
      {"a zone, guns without the flag fight on foot",
       100,
       true,
       false,
       true,
       false,
       false,
       false,
       [](const MSiegePieceHandle& p) { return gSiege.iZoneAttackLoss(zone(1), p, false); },
       {48, 60}},
      {"a wall section, guns",
       100,
       true,
       false,
       true,
       false,
       false,
       false,
       [](const MSiegePieceHandle& p) { return gSiege.iWallAttackLoss(wall(1), p); },
       {48, 64}},
      {"a wall section, on foot",
       100,
       true,
       false,
       false,
       false,
       false,
       false,
       [](const MSiegePieceHandle& p) { return gSiege.iWallAttackLoss(wall(1), p); },
       {48, 60}},
  };
  // The keep's post 1, zone 1's post 2 and section 1's post 5 stand at 1000.
  for (const Case& k : cases) {
    // The three posts are manned for each case, so the table needs no field for where the blow
    // falls. At 1000 soldiers they stand well above 245, the largest loss expected here.
    for (const int32_t n : {1, 2, 5}) {
      const MSiegePostHandle p = manned(n, 1000, k.guarded ? &guard : nullptr);
      if (k.heldPost) p->vSetHeld();
    }
    const MSiegePieceHandle p = fresh(4, k.commander ? &c : nullptr, k.soldiers);
    if (k.leader) p->vSetLeader();
    if (k.guns) p->vSetGuns();
    if (k.heldPiece) p->vSetHeld();
    EXPECT_EQ(range([&] { return k.rule(p); }), k.range) << k.what;
  }
}

// Mirrors the piece's losses with the roles exchanged: the post's soldiers, guns and held mark now
// decide the blow, and the piece's commander does the guarding. The first five ranges are the same
// as on the other side.
TEST_F(SiegeRules, APostInflictsLossesOnAPieceCountingAtMost500Soldiers) {
  MCommander& gunner = fighter(1, 10, 70, 10, 3, 5);
  MCommander& footman = fighter(2, 10, 10, 10, 2, 1);
  struct Case {
    const char* what;
    int32_t soldiers;
    bool commander;
    bool armed;
    // The flag decides whether an armed post's guns count. With it the gunner's gun aptitude of 5
    // reaches 68; without it his foot aptitude of 3 reaches 60, although the post is still armed.
    bool flag;
    bool heldPost;
    bool heldPiece;
    bool guardedPiece;
    Range range;
  } cases[] = {
      {"1000 soldiers count as 500", 1000, false, false, false, false, false, false, {135, 165}},
      {"a post of 5 inflicts its 5", 5, false, false, false, false, false, false, {5, 5}},
      {"a held post inflicts nothing", 1000, true, true, true, true, false, false, {0, 0}},
      {"a held piece takes half as much again", 1000, false, false, false, false, true, false, {205, 245}},
      {"a piece commander of foot aptitude 2 guards it", 1000, false, false, false, false, false, true, {105, 165}},
      {"an armed post fires its guns with the flag", 100, true, true, true, false, false, false, {48, 68}},
      {"without the flag it fights on foot", 100, true, true, false, false, false, false, {48, 60}},
  };
  for (const Case& k : cases) {
    const MSiegePostHandle p = manned(6, k.soldiers, k.commander ? &gunner : nullptr);
    if (k.armed) p->vSetGuns();
    if (k.heldPost) p->vSetHeld();
    // The target has 1000 soldiers whatever the post has, so the small results in the table come
    // from the striking post and not from a lack of soldiers to lose.
    const MSiegePieceHandle target = fresh(9, k.guardedPiece ? &footman : nullptr, 1000);
    if (k.heldPiece) target->vSetHeld();
    // The piece that is struck comes first, the post that strikes second.
    EXPECT_EQ(range([&] { return gSiege.iPostStrikeLoss(target, p, k.flag); }), k.range) << k.what;
  }
}

// The choice is tested where one action must win. A keep of defence 10 falls to even the weakest
// strike, which is 10, and a gate of defence 10 breaks under the least gate strike, 20. A ninja
// leader of high aptitude is certain of his attempts, so when the strike cannot finish the job,
// burning or opening is taken instead.
TEST_F(SiegeRules, TheComputerTakesTheActionThatIsCertain) {
  MCommander& master = fighter(1, 110, 110, 110, 6, 1);
  master.iSetProfession(PROFESSION_NINJA);
  struct Case {
    const char* what;
    bool leader;
    int32_t soldiers;
    bool firePot;
    // Puts the target into the state the case is about. Nothing undoes it afterwards, so a new
    // case has to set again whatever its rule reads and may not count on the values after loading.
    std::function<void()> target;
    std::function<int32_t(const MSiegePieceHandle&)> rule;
    int32_t action;
  } cases[] = {
      {"a strike that brings the keep down", false, 100, false, [] { keep()->iSetDefence(10); },
       [](const MSiegePieceHandle& p) { return gSiege.iChooseKeepAction(keep(), p); }, ACTION_STRIKE},
      {"a certain attempt to set the keep burning", true, 100, false, [] { keep()->iSetDefence(100); },
       [](const MSiegePieceHandle& p) { return gSiege.iChooseKeepAction(keep(), p); }, ACTION_DAMAGE},
      {"a strike that empties the zone's post", false, 100, false, [] { manned(2, 5); },
       [](const MSiegePieceHandle& p) { return gSiege.iChooseZoneAction(zone(1), p); }, ACTION_STRIKE},
      {"a strike that breaks the gate", false, 100, false, [] { gate(1)->iSetDefence(10); },
       [](const MSiegePieceHandle& p) { return gSiege.iChooseGateAction(gate(1), p); }, ACTION_STRIKE},
      {"a ninja's certain opening of the gate", true, 100, false, [] { gate(1)->iSetDefence(115); },
       [](const MSiegePieceHandle& p) { return gSiege.iChooseGateAction(gate(1), p); }, ACTION_OPEN},
      {"a strike that empties the section's post", false, 100, false, [] { manned(5, 5); },
       [](const MSiegePieceHandle& p) { return gSiege.iChooseWallAction(wall(1), p); }, ACTION_STRIKE},
      {"fire pots burn the section with the strike", true, 100, true, [] { manned(5, 1000); },
       [](const MSiegePieceHandle& p) { return gSiege.iChooseWallAction(wall(1), p); }, ACTION_STRIKE},
      {"a weak strike leaves the certain burning", true, 50, false, [] { manned(5, 1000); },
       [](const MSiegePieceHandle& p) { return gSiege.iChooseWallAction(wall(1), p); }, ACTION_DAMAGE},
  };
  for (const Case& k : cases) {
    // The skill stays with the shared commander. The last case expects burning instead of a strike
    // and follows the one with fire pots, so the skill has to be cleared, not just left unset.
    if (k.firePot) {
      master.bSetFirePotSkill();
    } else {
      master.bClearFirePotSkill();
    }
    k.target();
    const MSiegePieceHandle p = fresh(2, &master, k.soldiers);
    if (k.leader) p->vSetLeader();
    // A range whose two ends are the same action means that the choice came out alike in all the
    // answers read. An action that is merely likely would fail here as soon as another one turned
    // up.
    EXPECT_EQ(range([&] { return k.rule(p); }), Range(k.action, k.action)) << k.what;
  }
}

// Distance runs from the zone the attacker has reached to the target's zone. From the open ground,
// zone 4, a section of zone 3 is one zone away (40), of zone 2 two (12), of zone 1 three (0). The
// keep counts as one zone inside zone 1. A gate counts as one zone nearer than the walls of its
// own zone, so gate 3 is at no distance and gate 2 at one.
TEST_F(SiegeRules, CannonFireLosesAimWithEveryZoneOfDistance) {
  MCommander& gunner = fighter(1, 50, 80, 60, 1, 3);
  // The cannon rules take no commander as an argument; they read the acting one. He has to be set
  // before any of them is asked, and his number seeds their draws.
  gSiege.vSetActingCommander(gunner);
  struct Case {
    const char* target;
    // Gates broken for this case, from the outermost inwards. They move the attacker and so the
    // distance: with gate 3 broken he stands in zone 3, and section 5 goes from 40 to 100.
    std::initializer_list<int32_t> broken;
    std::function<bool()> rule;
    int32_t percent;
  } cases[] = {
      {"section 5 of zone 3, one zone inside the open ground", {}, [] { return gSiege.bCannonHitsWall(wall(5)); }, 40},
      {"section 3 of zone 2", {}, [] { return gSiege.bCannonHitsWall(wall(3)); }, 12},
      {"section 1 of zone 1", {}, [] { return gSiege.bCannonHitsWall(wall(1)); }, 0},
      {"section 5 from zone 3 itself: no distance", {3}, [] { return gSiege.bCannonHitsWall(wall(5)); }, 100},
      {"the keep from the open ground", {}, [] { return gSiege.bCannonHitsKeep(); }, 0},
      {"the keep from zone 1", {3, 2, 1}, [] { return gSiege.bCannonHitsKeep(); }, 40},
      {"gate 3 on the open ground's edge", {}, [] { return gSiege.bCannonHitsGate(gate(3)); }, 100},
      {"gate 2", {}, [] { return gSiege.bCannonHitsGate(gate(2)); }, 40},
  };
  for (const Case& k : cases) {
    // Gates broken by an earlier case would bring the attacker closer, so they are stood up before
    // this case breaks its own.
    for (int32_t g = 1; g <= 3; ++g) gate(g)->vClearBroken();
    for (const int32_t g : k.broken) gate(g)->iBreak();
    EXPECT_EQ(iImpliedPercent(k.rule, gunner.iNumber(), 1 + kTurn), k.percent) << k.target;
  }
  // An empty handle stands for nobody and takes 0 as its number in the seed. Even gate 3, a
  // certain hit for the gunner, is then missed.
  gSiege.vSetActingCommander(MCommanderHandle());
  EXPECT_EQ(iImpliedPercent([] { return gSiege.bCannonHitsGate(gate(3)); }, 0, 1 + kTurn), 0) << "nobody fires";
}

TEST_F(SiegeRules, ACannonHitCostsDefenceOrSoldiersAndMayHoldItsTarget) {
  // These draws take no seed terms of piece or turn, so they are read with the helpers for free
  // random draws instead of the monthly ones.
  EXPECT_EQ(randomRange([] { return gSiege.iCannonDefenceDamage(); }), Range(30, 49));
  struct Loss {
    int32_t soldiers;
    Range range;
  } losses[] = {{1000, {50, 90}}, {100, {10, 10}}, {3, {10, 10}}};
  // A post and a piece lose alike. The least loss is 10 even where only 3 soldiers stand, so the
  // result can be larger than the number present.
  for (const Loss& l : losses) {
    const MSiegePostHandle p = manned(3, l.soldiers);
    const MSiegePieceHandle q = fresh(2, nullptr, l.soldiers);
    EXPECT_EQ(randomRange([&] { return gSiege.iCannonPostLoss(p); }), l.range) << l.soldiers << " on a post";
    EXPECT_EQ(randomRange([&] { return gSiege.iCannonPieceLoss(q); }), l.range) << l.soldiers << " in a piece";
  }
  MCommander& statesman = fighter(1, 50, 10, 10, 1, 1);
  MCommander& chancellor = fighter(2, 110, 10, 10, 1, 1);
  // The chance fits 70 less a fifth of the target commander's politics: 50 gives 60, 110 gives 70
  // - 22 = 48, and nobody leaves the full 70.
  EXPECT_EQ(iImpliedChance([] { return gSiege.bCannonHolds(MCommanderHandle()); }), 70);
  EXPECT_EQ(iImpliedChance([&] { return gSiege.bCannonHolds(statesman); }), 60);
  EXPECT_EQ(iImpliedChance([&] { return gSiege.bCannonHolds(chancellor); }), 48);
}

TEST_F(SiegeRules, AMissedShotLandsAroundItsTargetButNeverOnTheFiringPiece) {
  MCommander& gunner = fighter(1, 10, 10, 10, 1, 1);
  gSiege.vSetActingCommander(gunner);
  // His own piece stands on zone 1's first corner cell.
  const MSiegePieceHandle own = fresh(1, &gunner);
  // Has to follow fresh, which puts the piece on the open ground. Standing here he takes (100,
  // 300) out of the possible landings of the shot at the keep.
  own->vSetPosition(MPoint(100, 300));
  const auto landings = [](const std::function<MPoint()>& rule) {
    std::set<std::pair<int32_t, int32_t>> seen;
    // Gathers the points hit over 300 fixed seeds, so the outcome repeats from run to run. The
    // sets are compared whole: a landing that is missing fails as surely as one that should not
    // occur. The longest list has nine points, which leaves many seeds for each.
    for (uint32_t seed = 1; seed <= 300; ++seed) {
      gRandomSeed = seed;
      const MPoint p = rule();
      seen.insert({p.x, p.y});
    }
    return seen;
  };
  using Points = std::set<std::pair<int32_t, int32_t>>;
  gate(1)->iBreak();
  EXPECT_EQ(landings([] { return gSiege.pKeepShotLanding(); }), (Points{{100, 350}, {120, 100}, {180, 100}}))
      << "zone 1's other cell and its sections; its gate is broken";
  // The next shot counts zone 1's gate at (100, 30) among its landings, and a broken gate would be
  // left out. The target itself, section 3 at (240, 100), is not in the expected set.
  gate(1)->vClearBroken();
  EXPECT_EQ(landings([] { return gSiege.pWallShotLanding(wall(3)); }),
            (Points{{200, 400}, {200, 300}, {200, 350}, {300, 100}, {200, 30}, {100, 30}}))
      << "zone 2's post point, cells, other section and gate, and zone 1's gate";
  // Takes (420, 100) out of zone 3's sections, so the shot at gate 2 is left with three present
  // sections. That shot lists no gates, unlike the one at a wall.
  wall(6)->vSetAbsent();
  EXPECT_EQ(
      landings([] { return gSiege.pGateShotLanding(gate(2)); }),
      (Points{
          {200, 400}, {200, 300}, {200, 350}, {240, 100}, {300, 100}, {300, 400}, {300, 300}, {300, 350}, {360, 100}}))
      << "zones 2 and 3: post points, cells and present sections";
  // Without a zone around the target there is nothing to land on, and the point (-1, -1) says so.
  // A missing gate gives the same answer.
  EXPECT_EQ(landings([] { return gSiege.pWallShotLanding(wall(7)); }), (Points{{-1, -1}})) << "a section of no zone";
  EXPECT_EQ(landings([] { return gSiege.pGateShotLanding(MSiegeGateHandle()); }), (Points{{-1, -1}}));
}

TEST_F(SiegeRules, TheComputersCannonChoosesAmongTheMannedPresentSections) {
  manned(5, 100);   // section 1
  manned(7, 300);   // section 3
  manned(10, 200);  // section 6, absent
  wall(6)->vSetAbsent();
  // The call returns the count and also fills the shared list in the order of the section numbers,
  // so the list can be read only after it. Section 6 has soldiers but is absent and is left out.
  EXPECT_EQ(gSiege.iMannedWalls(gSiegeWallScratch), 2);
  EXPECT_EQ(gSiegeWallScratch.pAt(0), wall(1));
  EXPECT_EQ(gSiegeWallScratch.pAt(1), wall(3));
  EXPECT_EQ(gSiegeWallScratch.iCount(), 2);
}

TEST_F(SiegeRules, MeritGoesByTheKindOfSuccess) {
  MCommander& lord = world.person(1, "上", "杉", STATUS_DAIMYO);
  MHouse& house = world.house(1, lord);
  house.bMarkPlayer();
  MCastle& home = world.castle(1, "春日山", &house);
  MCommander& captain = world.person(2, "直", "江");
  // The captain is given no house directly, just a stay in a castle of the house. The lord stays
  // there too, and the house is marked as the player's for the first round.
  world.stay(lord, home).stay(captain, home);
  // Indexed by the type of success, so type 1 earns 5 and type 5 nothing. A negative type has no
  // entry, which is why the comparison below tests the sign before it looks here.
  const int32_t merit[] = {1, 5, 3, 3, 2, 0, 0};
  for (int32_t type = -1; type <= 5; ++type) {
    // Merit adds up, so it starts from 0 for each type.
    captain.iSetMerit(0);
    gSiege.vAwardMerit(captain, type);
    EXPECT_EQ(captain.iMerit(), type < 0 ? 0 : merit[type]) << "type " << type;
  }
  house.bUnmarkPlayer();
  captain.iSetMerit(0);
  gSiege.vAwardMerit(captain, 1);
  EXPECT_EQ(captain.iMerit(), 10) << "the computer's commanders earn double";
  // Nothing to compare: an award to nobody just has to pass without harm.
  gSiege.vAwardMerit(MCommanderHandle(), 1);
}

// Both conditions are needed, and each failing case lacks exactly one: the holder of treasure 43
// without the profession, and a swordmaster who holds treasure 42.
TEST_F(SiegeRules, TheSwordIsASwordmastersWhoHoldsTreasure43) {
  MCommander& master = world.person(1, "塚原", "卜伝");
  MCommander& other = world.person(2, "上泉", "信綱");
  world.treasure(43, TreasureFields{.name = "剣", .holder = &master});
  world.treasure(42, TreasureFields{.name = "刀", .holder = &other});
  struct Case {
    const char* who;
    MCommander* commander;
    int32_t profession;
    bool sword;
  } cases[] = {
      {"a swordmaster holding it", &master, PROFESSION_SWORDMASTER, true},
      {"its holder without the profession", &master, PROFESSION_NONE, false},
      {"a swordmaster holding another treasure", &other, PROFESSION_SWORDMASTER, false},
  };
  for (const Case& k : cases) {
    k.commander->iSetProfession(k.profession);
    EXPECT_EQ(MSiege::bCommanderHasSword(*k.commander), k.sword) << k.who;
  }
  // An empty handle has no profession, treasure or skill, so callers may ask about a post or piece
  // without a commander.
  EXPECT_FALSE(MSiege::bCommanderHasSword(MCommanderHandle()));
  EXPECT_FALSE(MSiege::bCommanderIsNinja(MCommanderHandle()));
  EXPECT_FALSE(MSiege::bCommanderHasTunnelSkill(MCommanderHandle()));
  EXPECT_FALSE(MSiege::bCommanderHasDiplomacySkill(MCommanderHandle()));
  EXPECT_FALSE(MSiege::bCommanderHasFirePotSkill(MCommanderHandle()));
}

TEST_F(SiegeRules, TheSameActionInTheSameTurnAndMonthDrawsAlike) {
  MCommander& c = fighter(1, 10, 70, 10, 3, 1);
  const MSiegePieceHandle p = fresh(6, &c, 500);
  manned(1, 500, &c);
  // One fixed month for the whole test. Strike and loss are then asked in turn, so a draw that
  // moved some shared random state on would change the next answer.
  gGameState.iSetRandomCounter(77);
  const int32_t strike = gSiege.iPieceStrike(keep(), p);
  const int32_t loss = gSiege.iKeepAttackLoss(keep(), p);
  for (int32_t again = 0; again < 3; ++again) {
    EXPECT_EQ(gSiege.iPieceStrike(keep(), p), strike);
    EXPECT_EQ(gSiege.iKeepAttackLoss(keep(), p), loss);
  }
  // The seed terms stay sound for any number a record may hold.
  gSiege.iSetTurn(INT32_MAX);
  // Turn and actions left are now both at the largest 32-bit value. Adding even 1 to either in
  // signed arithmetic would overflow, which C++ leaves undefined, so the seed has to be put
  // together without that.
  post(1)->iSetActionsLeft(INT32_MAX);
  // The least values still hold: 10 for a loss, and 10 + 70 / 10 = 17 for a strike under combat
  // 70. A chance of 0 stays impossible with the largest seed terms.
  EXPECT_GE(gSiege.iKeepAttackLoss(keep(), p), 10);
  EXPECT_GE(gSiege.iPieceStrike(keep(), p), 17);
  EXPECT_FALSE(gSiege.bTurnPercent(0, INT32_MAX, INT32_MAX));
}

}  // namespace
}  // namespace zmtest
