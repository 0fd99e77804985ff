/*
 * Tests the checker that looks for broken rules in the world, both in the records in memory and in
 * their saved bytes. The fixture builds a small sound world; a test then breaks something and
 * compares the reported rules and texts with the expected ones. Saved-byte cases patch a copy of
 * the sections at fixed record offsets, while battle cases alter global objects that the sections
 * do not contain. A break must usually be accompanied by further edits that keep the other rules
 * intact, since most cases demand that a single rule is reported.
 */
#include "world/world_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "battle/field/battle_manager.h"
#include "battle/siege/siege_elements.h"
#include "map/hex_map.h"
#include "platform/sjis.h"
#include "world/court_rank.h"
#include "world/treasure.h"
#include "world/save_bytes.h"
#include "world/world.h"
#include "tests/support/world_builder.h"
#include "tests/support/game_test.h"

namespace {

// One house with two castles, three persons, one unit and the castles' cells: a
// world that breaks no rule until a case breaks one.
class WorldCheck : public zmtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    vResetMapForTest();
    world.calendar(1555, 3).unitRecords();
    MCommander& head = world.person(1, "今川", "義元");
    MCommander& retainer = world.person(2, "太原", "雪斎");
    MCommander& leader = world.person(3, "岡部", "元信");
    MHouse& imagawa = world.house(4, head);
    MCastle& sunpu = world.castle(10, "駿府館", &imagawa, MPoint(60, 40));
    MCastle& kakegawa = world.castle(11, "掛川城", &imagawa, MPoint(58, 42));
    world.stay(head, sunpu).stay(retainer, kakegawa);
    // The leader belongs to castle 11 but is not put among those staying there, because a person
    // who leads a unit must not also stand in a castle's chain.
    leader.pSetCastle(kakegawa);
    world.unit(1, leader, &kakegawa, UNIT_ARMY, MPoint(57, 42));
    // The cell has to name its castle just as the castle names its cell; otherwise the sound world
    // would already break the map-cell rule.
    gHexMap.iSetCastleNo(MPoint(60, 40), 10);
    gHexMap.iSetCastleNo(MPoint(58, 42), 11);
    world.current(&imagawa).finish();
  }

  // The rules the world breaks, each once.
  static std::set<EWorldRule> rules(std::vector<MWorldViolation>& found) {
    // One fault can be reported at several records, so the set reduces the findings to the
    // distinct rules behind them.
    std::set<EWorldRule> out;
    for (const MWorldViolation& v : found) out.insert(v.rule);
    return out;
  }

  // Turns the current world into the bytes of its saved sections. The span has a fixed extent, so
  // the vector must have exactly kWorldSectionsBytes bytes.
  static std::vector<uint8_t> sections() {
    std::vector<uint8_t> bytes(kWorldSectionsBytes);
    vBuildWorldSections(std::span<uint8_t, kWorldSectionsBytes>(bytes.data(), kWorldSectionsBytes));
    return bytes;
  }

  zmtest::WorldBuilder world;
};

TEST_F(WorldCheck, ASoundWorldBreaksNoRule) {
  std::vector<MWorldViolation> found;
  EXPECT_EQ(iCheckWorld(&found), 0);
  for (const MWorldViolation& v : found) ADD_FAILURE() << sWorldRuleName(v.rule) << ": " << v.text;
}

// Each rule broken on its own, in the world's records or in their saved bytes.
TEST_F(WorldCheck, EachBrokenRuleIsReportedReadably) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> breakIt;
    EWorldRule rule;
    const char* text;
  };
  // Gives the address of a field in a castle's saved record. Numbers start at 1 and records take
  // 52 bytes, so field 48 of castle 11 lies 10 * 52 + 48 = 568 bytes into the section.
  const auto castle = [](std::vector<uint8_t>& s, int32_t n, int32_t at) {
    return s.data() + kCastleSectionAt + (n - 1) * 52 + at;
  };
  // Does the same for persons, whose records take 92 bytes.
  const auto person = [](std::vector<uint8_t>& s, int32_t n, int32_t at) {
    return s.data() + kCommanderSectionAt + (n - 1) * 92 + at;
  };
  const Case cases[] = {
      {"head not a daimyo", [&](std::vector<uint8_t>& s) { vWriteU16(person(s, 1, 32), 1); }, WORLD_RULE_HEAD,
       "house 4: head 1 has status 1, not 0"},
      {"head in a castle of another house",
       [&](std::vector<uint8_t>& s) {
         // Castle 12 of nobody, named and on its cell, holds the head.
         std::memcpy(castle(s, 12, 2), "X", 2);
         vWriteU16(castle(s, 12, 34), 10);
         vWriteU16(castle(s, 12, 36), 10);
         // Cells take 8 bytes and are ordered by the first coordinate in strides of 151, so (10,
         // 10) is cell 1520. Its castle number, at byte 4, has to match the new castle or the
         // map-cell rule would break too.
         vWriteU16(s.data() + kCellSectionAt + 8 * (10 * 151 + 10) + 4, 12);
         // The head is moved completely: castle 10's chain is emptied, castle 12's chain starts
         // with him, and his own record names castle 12. He was alone in castle 10, so nobody else
         // drops out of a chain.
         vWriteU16(castle(s, 10, 44), 0);
         vWriteU16(castle(s, 12, 44), 1);
         vWriteU16(person(s, 1, 46), 12);
       },
       WORLD_RULE_HEAD, "house 4: head 1 sits in castle 12 of house 0"},
      {"castle missing from its owner's chain", [&](std::vector<uint8_t>& s) { vWriteU16(castle(s, 10, 48), 0); },
       WORLD_RULE_CASTLE_CHAIN, "castle 11: owner house 4 has it not in its chain of castles"},
      {"chain of castles loops", [&](std::vector<uint8_t>& s) { vWriteU16(castle(s, 11, 48), 10); },
       WORLD_RULE_CASTLE_CHAIN, "house 4: chain of castles loops at castle 10"},
      {"person in the chain of another castle", [&](std::vector<uint8_t>& s) { vWriteU16(person(s, 2, 46), 10); },
       WORLD_RULE_PERSON_CHAIN, "castle 11: chain of persons holds person 2 of castle 10"},
      {"retainer left out of his castle's chain", [&](std::vector<uint8_t>& s) { vWriteU16(castle(s, 11, 44), 0); },
       WORLD_RULE_PERSON_CHAIN, "person 2 of castle 11 leads no unit and is missing from its chain"},
      {"unit record numbered wrongly",
       [](std::vector<uint8_t>& s) { vWriteU16(s.data() + kUnitSectionAt + 82 * 3, 7); }, WORLD_RULE_UNIT_NUMBER,
       "unit record 4 carries the number 7"},
      {"castle's cell without its number",
       [](std::vector<uint8_t>& s) { vWriteU16(s.data() + kCellSectionAt + 8 * (58 * 151 + 42) + 4, 0); },
       WORLD_RULE_MAP_CELL, "castle 11: its cell (58, 42) carries castle number 0"},
      {"cell of a castle not in use",
       [](std::vector<uint8_t>& s) { vWriteU16(s.data() + kCellSectionAt + 8 * 5 + 4, 30); }, WORLD_RULE_MAP_CELL,
       "cell (0, 5) carries castle number 30, which is no castle in use"},
      {"castle land in no region",
       [](std::vector<uint8_t>& s) {
         // This replaces the first word of cell 58 * 151 + 42 = 8800 and leaves the castle number
         // at byte 4 alone, so the cell still belongs to castle 11.
         vWriteU16(s.data() + kCellSectionAt + 8 * (58 * 151 + 42), 0xC000);
       },
       WORLD_RULE_MAP_CELL, "cell (58, 42) of castle 11 is in no region"},
      {"number outside its table", [&](std::vector<uint8_t>& s) { vWriteU16(person(s, 3, 62), 745); },
       WORLD_RULE_RECORD_NUMBER, "person 3: father 745 is outside 0..744"},
      {"treasure held by a person beyond the table",
       [](std::vector<uint8_t>& s) { vWriteU16(s.data() + kTreasureSectionAt + 0x1A, -2); },
       WORLD_RULE_RECORD_NUMBER, "treasure 1: holder -2 is outside 0..744"},
      {"month out of range", [](std::vector<uint8_t>& s) { vWriteU16(s.data() + kGameStateSectionAt + 2, 13); },
       WORLD_RULE_RANGE, "game state: month 13 is outside 1..12"},
      {"unknown status", [&](std::vector<uint8_t>& s) { vWriteU16(person(s, 2, 32), 9); }, WORLD_RULE_RANGE,
       "person 2: status 9 is outside 0..8"},
      {"unknown unit kind", [](std::vector<uint8_t>& s) { vWriteU16(s.data() + kUnitSectionAt + 2, 11); },
       WORLD_RULE_RANGE, "unit 1: kind 11 is outside 0..10"},
      {"unit leader also in his castle's chain",
       [&](std::vector<uint8_t>& s) {
         // The leader is put in front of the retainer: the chain starts at person 3, whose next
         // link leads on to person 2. Overwriting the start alone would drop person 2 and break
         // the person-chain rule as well.
         vWriteU16(castle(s, 11, 44), 3);
         vWriteU16(person(s, 3, 64), 2);
       },
       WORLD_RULE_ONE_PLACE, "person 3 leads unit 1 and stands in the chain of castle 11"},
      {"person naming a unit another leads", [&](std::vector<uint8_t>& s) { vWriteU16(person(s, 2, 58), 1); },
       WORLD_RULE_ONE_PLACE, "person 2 names unit 1, which person 3 leads"},
      {"unit leader naming another unit", [&](std::vector<uint8_t>& s) { vWriteU16(person(s, 3, 58), 2); },
       WORLD_RULE_ONE_PLACE, "unit 1: its leader 3 names unit 2"},
      {"dead person still in a castle's chain", [&](std::vector<uint8_t>& s) { vWriteU16(person(s, 2, 32), 8); },
       WORLD_RULE_ONE_PLACE, "person 2 is dead and still stands in castle 11's chain or unit 0"},
      {"treasure held by nobody in use",
       [](std::vector<uint8_t>& s) { vWriteU16(s.data() + kTreasureSectionAt + 0x1A, 5); }, WORLD_RULE_HOLDER,
       "treasure 1: its holder 5 is no living person"},
      {"court rank held by the dead",
       [&](std::vector<uint8_t>& s) {
         // The second record of 22 bytes is court rank 2, and its holder becomes person 3, who is
         // then marked dead with status 8.
         vWriteU16(s.data() + kCourtRankSectionAt + 22 + 0x12, 3);
         vWriteU16(person(s, 3, 32), 8);
         // The dead leader's unit is gone with him.
         vWriteU16(person(s, 3, 58), 0);
         // The unit's side of the link is cleared along with the person's, because a dead person
         // still tied to a unit breaks the one-place rule.
         vWriteU16(s.data() + kUnitSectionAt + 4, 0);
       },
       WORLD_RULE_HOLDER, "court rank 2: its holder 3 is no living person"},
      {"spouse link one way", [&](std::vector<uint8_t>& s) { vWriteU16(person(s, 1, 60), 2); }, WORLD_RULE_SPOUSE,
       "person 1: spouse 2 has spouse 0"},
      {"spouse links crossing",
       [&](std::vector<uint8_t>& s) {
         // Persons 2 and 3 name each other and are in order; the link from person 1 is the one
         // that is not returned.
         vWriteU16(person(s, 1, 60), 2);
         vWriteU16(person(s, 2, 60), 3);
         vWriteU16(person(s, 3, 60), 2);
       },
       WORLD_RULE_SPOUSE, "person 1: spouse 2 has spouse 3"},
  };
  const std::vector<uint8_t> sound = sections();
  for (const Case& c : cases) {
    // Each case works on a fresh copy, so its damage does not carry over into the next.
    std::vector<uint8_t> s = sound;
    c.breakIt(s);
    std::vector<MWorldViolation> found;
    const int32_t n = iCheckWorldSections(std::span<const uint8_t, kWorldSectionsBytes>(s.data(), s.size()), &found);
    EXPECT_EQ(n, static_cast<int32_t>(found.size())) << c.what;
    // The whole set is compared, so a case also fails when its break sets off a second rule.
    EXPECT_EQ(rules(found), std::set<EWorldRule>{c.rule}) << c.what;
    // The same rule may be reported more than once, so the expected text is looked for among all
    // the findings, not just in the first.
    bool named = false;
    for (const MWorldViolation& v : found) named = named || v.text == c.text;
    EXPECT_TRUE(named) << c.what << ": " << (found.empty() ? "nothing" : found[0].text);
  }
}

// The checker works on the world in memory as well as on files.
TEST_F(WorldCheck, ChangedRecordsInMemoryAreCaught) {
  // These two edits go straight to the live records. Other rules may be reported alongside, so the
  // test asks for a count above zero and for these two rules among the findings.
  gCommanders[0].iSetStatus(STATUS_RETAINER);
  gUnits[0].iSetNumber(5);
  std::vector<MWorldViolation> found;
  EXPECT_GT(iCheckWorld(&found), 0);
  EXPECT_TRUE(rules(found).count(WORLD_RULE_HEAD) == 1);
  EXPECT_TRUE(rules(found).count(WORLD_RULE_UNIT_NUMBER) == 1);
  EXPECT_STREQ(sWorldRuleName(WORLD_RULE_MAP_CELL), "map-cell");
}

// Spouses both ways, a living holder of a treasure and of a court rank, and the
// borrowed speaker's record dressed as a court noble, living or dead, in no place:
// a world that breaks none of the rules.
TEST_F(WorldCheck, SpousesHoldersAndTheCourtNoblesRecordBreakNoRule) {
  // Spouses are stored as person numbers, not slots: slot 0 is person 1, who names 2, and slot 1
  // names 1 in return. One of the two calls alone would break the spouse rule.
  gCommanders[0].iSetSpouseNumber(2);
  gCommanders[1].iSetSpouseNumber(1);
  gTreasures[0].pSetHolder(gCommanders[2]);
  gCourtRanks[0].pSetHolder(gCommanders[0]);
  MCommander& noble = world.person(743, "使者", "某", STATUS_DEAD);
  // The same record is tried with each status, because neither a daimyo without a house nor a
  // retainer without a castle may count as a fault here.
  for (const int32_t status : {STATUS_DEAD, STATUS_DAIMYO, STATUS_RETAINER}) {
    noble.vSetIdentity(SJ("山科"), SJ("言継"), 0, 756, 3);
    noble.iSetStatus(status);
    std::vector<MWorldViolation> found;
    EXPECT_EQ(iCheckWorld(&found), 0) << status;
    for (const MWorldViolation& v : found) ADD_FAILURE() << sWorldRuleName(v.rule) << ": " << v.text;
    // What holds in memory holds in the saved bytes that loading judges.
    const std::vector<uint8_t> s = sections();
    // A null list is accepted when the count alone is wanted.
    EXPECT_EQ(iCheckWorldSections(std::span<const uint8_t, kWorldSectionsBytes>(s.data(), s.size()), nullptr), 0);
  }
}

// The battle manager and the siege pieces are not saved: only the world in memory
// shows a battle left unsettled.
TEST_F(WorldCheck, ABattleLeftUnsettledIsCaughtInMemory) {
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    EWorldRule rule;
    const char* text;
  };
  // The texts give numbers, one higher than the slots: gCommanders[2] is person 3 and
  // gSiegePieces[4] is siege piece 5.
  const Case cases[] = {
      {"manager left active", [] { gBattleManager.vSetActive(); }, WORLD_RULE_BATTLE_IDLE,
       "the battle manager is active between battles"},
      {"a fallen commander left in his chain", [] { gBattleManager.vAddFallen(gCommanders[2]); },
       WORLD_RULE_BATTLE_IDLE, "the battle manager's fallen chain holds person 3 between battles"},
      {"a captive left in his chain", [] { gBattleManager.vAddDefenderCaptive(gCommanders[2]); },
       WORLD_RULE_BATTLE_IDLE, "the battle manager's defender captive chain holds person 3 between battles"},
      {"a siege piece keeps its troops", [] {
         // The limit of 100 is set first, so the 30 wounded that follow lie within it.
         gSiegePieces[4].iSetMaxWounded(100);
         gSiegePieces[4].iSetWounded(30);
       }, WORLD_RULE_SIEGE_PIECE,
       "siege piece 5 holds 0 soldiers and 30 wounded after the siege"},
  };
  for (const Case& c : cases) {
    c.breakIt();
    std::vector<MWorldViolation> found;
    EXPECT_EQ(iCheckWorld(&found), 1) << c.what;
    // The size is asserted, not merely expected, because the next lines read found[0].
    ASSERT_EQ(found.size(), 1U) << c.what;
    EXPECT_EQ(found[0].rule, c.rule) << c.what;
    EXPECT_EQ(found[0].text, c.text) << c.what;
    const std::vector<uint8_t> s = sections();
    EXPECT_EQ(iCheckWorldSections(std::span<const uint8_t, kWorldSectionsBytes>(s.data(), s.size()), nullptr), 0)
        << c.what << ": the saved bytes hold nothing of a battle";
    // These objects are global, so each turn undoes all the breaks, whichever one it made. A
    // leftover would add a second finding to the next case, which expects exactly one.
    gBattleManager.vResetForTest();
    gBattleManager.vClearFallen();
    gBattleManager.vClearDefenderCaptives();
    gSiegePieces[4].iSetWounded(0);
  }
  EXPECT_STREQ(sWorldRuleName(WORLD_RULE_SIEGE_PIECE), "siege-piece");
}

}  // namespace
