/*
 * Fills the game's global tables, so a builder holds no data of its own and making a second one
 * wipes what the first made. Each maker takes the record at number - 1 and returns a reference
 * into the table. Persons, houses, castles and units go through setters; treasures, court ranks
 * and posts are written as save-record bytes and read back by the record's reader. Links need
 * their other end made first, so the usual order is calendar, persons, houses, castles, units,
 * then finish.
 */
#include "tests/support/world_builder.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "people/people_tables.h"
#include "platform/sjis.h"
#include "world/game_state.h"
#include "world/save_bytes.h"
#include "tests/support/game_reset.h"
#include "world/world.h"
#include "map/hex_map.h"
#include "map/mark_layer.h"

namespace zmtest {

namespace {

// The court-rank table: how many ranks at its start have grade n or above.
constexpr int32_t kRanksOfGradeOrAbove[24] = {250, 248, 245, 242, 236, 230, 224, 207, 191, 157, 148, 91,
                                              66,  50,  47,  29,  18,  17,  8,   5,   4,   2,   1,   0};

// Zeros the whole field and copies at most width bytes: "rank 250" in a field of 14 leaves six
// zeros behind it, while a name of 14 bytes or more leaves no closing zero.
void vRecordName(uint8_t* field, int32_t width, const char* utf8) {
  const std::string sjis = sjisFromUtf8(utf8);
  std::memset(field, 0, static_cast<size_t>(width));
  std::memcpy(field, sjis.data(), sjis.size() < static_cast<size_t>(width) ? sjis.size() : static_cast<size_t>(width));
}

// Record numbers start at 1, so 0 can stand for nobody.
int32_t iNumberOf(const MCommander* person) { return person == nullptr ? 0 : person->iNumber(); }

}  // namespace

WorldBuilder::WorldBuilder() { vStartFresh(); }

// The reset comes first and the binding after it, so that the lists are bound to tables already
// cleared.
void WorldBuilder::vStartFresh() {
  vResetGameForTest();
  gWorld.houses.vBindToTable();
  gWorld.castles.vBindToTable();
  gWorld.commanders.vBindToTable();
  gWorld.treasures.vBindToTable();
  gWorld.courtRanks.vBindToTable();
  gWorld.units.vBindToTable();
  gWorld.posts.vBindToTable();
}

// Only the map is cleared here; the records stay in their tables until the next full reset.
WorldBuilder::~WorldBuilder() { vResetMapForTest(); }

WorldBuilder& WorldBuilder::calendar(int32_t year, int32_t month, int32_t counter) {
  gGameState.iSetYear(year);
  gGameState.iSetMonth(month);
  gGameState.iSetRandomCounter(counter);
  return *this;
}

MCommander& WorldBuilder::person(int32_t number, const char* family, const char* given, int32_t status) {
  MCommander& p = gCommanders[number - 1];
  // Names make a record a person in use; until then its setters refuse, so the
  // names are set as a load sets them.
  gCommanderAllValid = 1;
  p.sSetFamilyName(sjisFromUtf8(family).c_str());
  p.sSetGivenName(sjisFromUtf8(given).c_str());
  // The switch is shared by all persons, so it is on just for the two names; left on, empty
  // records would pass for persons in use.
  gCommanderAllValid = 0;
  p.vSetNumberLimit(kCommanderCount);
  p.iSetNumber(number);
  p.vSetUnitNumberLimit(kUnitCount);
  // Only the limits are set here, not the merit, loyalty or abilities they bound, so a test that
  // depends on those sets them itself.
  p.iSetMeritLimit(500);
  p.iSetLoyaltyLimit(100);
  p.iSetPoliticsLimit(110);
  p.iSetCombatLimit(110);
  p.iSetIntelligenceLimit(110);
  p.iSetStatus(status);
  p.iSetSex(status == STATUS_PRINCESS ? 1 : 0);
  p.iSetProfession(PROFESSION_NONE);
  p.iSetLineage(255);
  // Both years come from the calendar at this moment, so calendar() has to be called before: with
  // the year at 1560 the person is born in 1530 and serves from 1560.
  p.iSetBirthYear(gGameState.iYear() - 30);
  p.iSetServiceYear(gGameState.iYear());
  return p;
}

MHouse& WorldBuilder::house(int32_t number, MCommander& head) {
  MHouse& h = gHouses[number - 1];
  h.vSetNumberMax(kHouseCount);
  h.iSetNumber(number);
  h.pSetHeadRaw(head);
  // This replaces the status person() gave him. It does not place him in a castle; stay() does
  // that.
  head.iSetStatus(STATUS_DAIMYO);
  return h;
}

MCastle& WorldBuilder::castle(int32_t id, const char* name, MHouse* owner, MPoint cell) {
  MCastle& c = gCastles[id - 1];
  gCastleAllValid = 1;
  c.bSetName(sjisFromUtf8(name).c_str());
  gCastleAllValid = 0;
  c.vSetIdMax(kCastleCount);
  c.iSetId(id);
  // The maxima every loaded castle gets, for the largest scale.
  c.vSetLoadedCaps(kHighestScale);
  c.pSetPosition(cell);
  if (owner != nullptr) {
    // The castle names its owner and the house's chain holds the castle; both are set because the
    // game's rules expect the two to agree.
    c.pSetOwner(*owner);
    owner->bAddCastle(c);
  }
  return c;
}

MCastle& WorldBuilder::castleOnMap(int32_t id, const char* name, MHouse* owner, MPoint cell) {
  MCastle& c = castle(id, name, owner, cell);
  gHexMap.iSetTerrain(cell, TERRAIN_MAIN_CASTLE);
  // Only this one cell gets the castle's number, so the cells around it are not its lands until a
  // test claims them.
  gHexMap.iSetCastleNo(cell, id);
  return c;
}

WorldBuilder& WorldBuilder::stay(MCommander& person, MCastle& castle) {
  // Nothing here takes the person out of a chain he is already in, so he should not be staying in
  // another castle when this is called.
  person.pSetCastle(castle);
  castle.vAddCommander(person);
  return *this;
}

MUnit& WorldBuilder::unit(int32_t number, MCommander& leader, MCastle* home, int32_t kind, MPoint cell) {
  MUnit& u = gUnits[number - 1];
  u.pSetLeader(leader);
  u.vSetNumberCap(kUnitCount);
  u.iSetNumber(number);
  u.iSetKind(kind);
  u.vSetPosition(cell);
  u.iSetMission(-1, -1, 0, 0);
  // The link back from the leader to his unit. He keeps his place in a castle's chain here;
  // unitOnMap takes him out before it calls this.
  leader.iSetUnitNumber(number);
  if (home != nullptr) home->vAddUnit(u);
  return u;
}

MUnit& WorldBuilder::unitOnMap(int32_t number, MCommander& leader, MCastle* home, int32_t kind, MPoint cell,
                               std::initializer_list<int32_t> soldiers) {
  if (!leader.pCastle().bIsNone()) leader.pCastle()->bRemoveCommander(leader);
  MUnit& u = unit(number, leader, home, kind, cell);
  gHexMap.iSetFlags(cell, CELL_UNIT);
  for (int32_t i = 0; i < kGoodsCount; ++i) u.iSetGoodsCap(i, kGoodsCapDefault);
  u.iSetAutoWork(AUTO_NONE);
  int32_t i = 0;
  // With {100, 50}, section 0 gets 100 foot soldiers, section 1 gets 50, and the loop below marks
  // the rest as empty. The list may hold at most kSectionCount values.
  for (int32_t n : soldiers) {
    u.iSetSectionTroopType(i, TROOP_FOOT);
    u.iSetSectionSoldiers(i++, n);
  }
  for (; i < kSectionCount; ++i) u.iSetSectionTroopType(i, TROOP_NONE);
  return u;
}

WorldBuilder& WorldBuilder::unitRecords() {
  const uint8_t freeRecord[kUnitSaveBytes] = {};
  for (MUnit& u : gUnits) u.vLoadRecord(freeRecord, false);
  return *this;
}

MTreasure& WorldBuilder::treasure(int32_t number, const TreasureFields& form) {
  uint8_t record[kTreasureSaveBytes] = {};
  vWriteU16(record + 0x00, number);
  vRecordName(record + 0x02, 14, form.name);
  vWriteU16(record + 0x10, form.kind);
  vWriteU16(record + 0x12, form.grade);
  vWriteU16(record + 0x14, form.pictureKind);
  vWriteU16(record + 0x16, form.value);
  vWriteU16(record + 0x18, form.secondValue);
  // The holder is stored by number, so he must have been numbered by person() before.
  vWriteU16(record + 0x1A, iNumberOf(form.holder));
  vWriteU16(record + 0x1C, form.flags);
  MTreasure& t = gTreasures[number - 1];
  t.vFromFileRecord(record, false);
  t.vSetTableSize(kTreasureCount);
  t.iSetNumber(number);
  return t;
}

MCourtRank& WorldBuilder::courtRank(int32_t number, const char* name, int32_t grade, MCommander* holder) {
  uint8_t record[kCourtRankSaveBytes] = {};
  vWriteU16(record + 0x00, number);
  vRecordName(record + 0x02, 14, name);
  vWriteU16(record + 0x10, grade);
  vWriteU16(record + 0x12, iNumberOf(holder));
  MCourtRank& r = gCourtRanks[number - 1];
  r.vFromFileRecord(record, false);
  r.vSetTableSize(kCourtRankCount);
  r.iSetNumber(number);
  return r;
}

MPost& WorldBuilder::post(int32_t number, const char* name, int32_t value, MHouse* holder) {
  uint8_t record[kPostSaveBytes] = {};
  vWriteU16(record + 0x00, number);
  // A post's name field is 12 bytes, 0x02 to 0x0D, two shorter than in the other two records, so
  // the value follows at 0x0E.
  vRecordName(record + 0x02, 12, name);
  vWriteU16(record + 0x0E, value);
  vWriteU16(record + 0x10, holder == nullptr ? 0 : holder->iNumber());
  MPost& p = gPosts[number - 1];
  p.vFromFileRecord(record, false);
  p.vSetTableSize(kPostCount);
  p.iSetNumber(number);
  return p;
}

WorldBuilder& WorldBuilder::courtRankTable() {
  for (int32_t grade = 0; grade < kCourtGradeCount; ++grade) {
    // Grade 0 covers indexes 248 and 249, which are ranks 249 and 250; grade 1 covers 245 to 247.
    // Reading grade + 1 from a table of 24 entries allows at most 23 grades.
    for (int32_t index = kRanksOfGradeOrAbove[grade + 1]; index < kRanksOfGradeOrAbove[grade]; ++index) {
      courtRank(index + 1, ("rank " + std::to_string(index + 1)).c_str(), grade);
    }
  }
  return *this;
}

WorldBuilder& WorldBuilder::ally(MHouse& a, MHouse& b, int32_t points) {
  a.vSetAlliancePointsBoth(b, points);
  return *this;
}

WorldBuilder& WorldBuilder::marry(MHouse& a, MHouse& b) {
  // A marriage tie is set on each house in turn, while the alliance points above are set for both
  // by one call.
  a.iSetMarriageTie(b, 1);
  b.iSetMarriageTie(a, 1);
  return *this;
}

WorldBuilder& WorldBuilder::current(MHouse* house) {
  gWorld.currentHouse = house == nullptr ? MHouseHandle() : MHouseHandle(*house);
  return *this;
}

WorldBuilder& WorldBuilder::region(const MPoint& cell, int32_t region) {
  // The old region's bits have to go first: 0x2000 left under a new 0x5000 would give 0x7000.
  gHexMap.iClearFlags(cell, CELL_REGION);
  gHexMap.iSetFlags(cell, (region << 12) & CELL_REGION);
  return *this;
}

WorldBuilder& WorldBuilder::flood(const MPoint& cell) {
  gHexMap.iSetFlags(cell, CELL_FLOODED);
  return *this;
}

WorldBuilder& WorldBuilder::snow(const MPoint& cell) {
  gHexMap.iSetFlags(cell, CELL_SNOW);
  return *this;
}

WorldBuilder& WorldBuilder::mark(const MPoint& cell, int32_t bits) {
  gMarkLayer.vSetCellForTest(cell, bits);
  return *this;
}

WorldBuilder& WorldBuilder::finish() {
  // A unit made after this is not in the index until finish() is called again.
  gWorld.vIndexUnits();
  return *this;
}

}  // namespace zmtest
