// The unit's 82-byte save record: round trips, where each field lies, what a load
// clamps or keeps, and how a loaded section is made to agree with itself.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "world/data_faults.h"
#include "world/save_bytes.h"
#include "tests/units/unit_fixture.h"

namespace zmtest {
namespace {

using Record = std::array<uint8_t, 82>;

// The buffer starts as zeros, so two saves compare the same way whatever bytes a save might leave
// alone.
Record save(const MUnit& u) {
  Record r{};
  u.vSaveRecord(r.data());
  return r;
}

// The offset counts bytes, and a negative value is stored as its low 16 bits, so -1 becomes
// 0xFFFF. The check word at offset 80 is not brought up to date.
void put(Record& r, int32_t offset, int32_t value) { vWriteU16(r.data() + offset, value); }

// Record 0 holds a mover and record 1 an army, both at home in castle A, so its chain has two
// units. The army's fields mostly differ from one another and from zero, so a field read from the
// wrong offset shows up.
class UnitSave : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    veteran = &rRetainer(3, *castleA);
    // Without this skill the mounted gunners of section 3 would come back from a load as foot.
    veteran->iSetBattleSkills(SKILL_MOUNTED_GUN);
    MArmyFormation f;
    const uint16_t goods[kGoodsCount] = {1234, 2999, 40, 50, 60, 7};
    const int16_t types[kSectionCount] = {TROOP_FOOT, TROOP_CAVALRY, TROOP_GUNS, TROOP_MOUNTED_GUNS, TROOP_NONE};
    const int16_t cells[kSectionCount] = {4, 3, 2, 6, -1};
    // The counts touch both ends of the range: 1000 fills a section, and the section without a
    // troop type has no men and cell -1.
    const int16_t men[kSectionCount] = {1000, 1, 50, 999, 0};
    for (int32_t i = 0; i < kGoodsCount; ++i) f.goods[i] = goods[i];
    for (int32_t i = 0; i < kSectionCount; ++i) {
      f.troopTypes[i] = types[i];
      f.formationCells[i] = cells[i];
      f.soldiers[i] = men[i];
    }
    f.cannon = 1;
    f.ironclad = 1;
    f.mission = COMMAND_ATTACK;
    f.targetKind = TARGET_CASTLE;
    f.targetId = 2;
    ASSERT_TRUE(army().bCreateArmy(*veteran, MPoint(21, 20), 3, f));
    ASSERT_TRUE(mover().bCreateMover(rRetainer(4, *castleA), MPoint(22, 20), 1, *castleB));
    army().iSetAutoWork(AUTO_REPAIR);
    army().iSetWorkLeft(kOpenEndedRepair);
    army().bSetSectionSpent(2);
    army().bSetSectionIronclad(3);
    army().bSetMovedThisMonth();
    army().bSetFlag0001();
  }
  MUnit& army() { return gUnits[1]; }
  MUnit& mover() { return gUnits[0]; }
  MCommander* veteran = nullptr;
};

TEST_F(UnitSave, AUnitInUseSurvivesSaveAndLoadByteForByte) {
  for (MUnit* u : {&army(), &mover()}) {
    const Record first = save(*u);
    // A copy of the fields, taken before the record is wiped. Comparing bytes alone would miss a
    // field that both the save and the load leave out.
    const MUnit before = *u;
    *u = MUnit();
    u->vLoadRecord(first.data(), false);
    EXPECT_EQ(save(*u), first);

    EXPECT_EQ(u->iNumber(), before.iNumber());
    EXPECT_EQ(u->iKind(), before.iKind());
    EXPECT_EQ(u->pLeader(), before.pLeader());
    EXPECT_EQ(u->pHomeCastle(), before.pHomeCastle());
    EXPECT_EQ(u->pNextInCastle(), before.pNextInCastle());
    for (int32_t i = 0; i < kGoodsCount; ++i) {
      EXPECT_EQ(u->iGoods(i), before.iGoods(i));
      EXPECT_EQ(u->iGoodsCap(i), before.iGoodsCap(i));
    }
    EXPECT_EQ(u->ptPosition().x, before.ptPosition().x);
    EXPECT_EQ(u->ptPosition().y, before.ptPosition().y);
    EXPECT_EQ(u->iFacing(), before.iFacing());
    EXPECT_EQ(u->iAutoWork(), before.iAutoWork());
    EXPECT_EQ(u->iMission(), before.iMission());
    EXPECT_EQ(u->iWorkLeft(), before.iWorkLeft());
    EXPECT_EQ(u->iTargetKind(), before.iTargetKind());
    EXPECT_EQ(u->iTargetId(), before.iTargetId());
    EXPECT_EQ(u->iFlags(), before.iFlags());
    for (int32_t i = 0; i < kSectionCount; ++i) {
      EXPECT_EQ(u->iSectionTroopType(i), before.iSectionTroopType(i));
      EXPECT_EQ(u->iSectionCell(i), before.iSectionCell(i));
      EXPECT_EQ(u->iSectionSoldiers(i), before.iSectionSoldiers(i));
      EXPECT_EQ(u->iSectionFlags(i), before.iSectionFlags(i));
    }
  }
  EXPECT_EQ(army().iSectionTroopType(3), TROOP_MOUNTED_GUNS);
  // Two units share castle A's chain, so one of them has to point at the other. This makes sure
  // the link was tested with a real value and not just with none.
  EXPECT_FALSE(army().pNextInCastle().bIsNone() && mover().pNextInCastle().bIsNone());
}

TEST_F(UnitSave, TheFieldsLieWhereTheFileFormatPutsThem) {
  Record r{};
  // Word w lies at byte 2 * w: number, kind, leader, six goods, x, y, automatic work, mission,
  // work left, target id, target kind, next unit, home castle, facing and flags, then five words
  // each for troop types, cells, soldiers and section flags. Soldiers thus start at word 30, byte
  // 60.
  const int32_t words[40] = {
      3,          UNIT_NAVY,  3,    10,     20,          30, 40, 50, 60,     101,        77,
      11,         44,         4095, 0x6514, TARGET_CELL, 0,  1,  2,  0x8401, TROOP_FOOT, TROOP_CAVALRY,
      TROOP_GUNS, TROOP_FOOT, -1,   0,      1,           2,  3,  4,  1,      2,          3,
      4,          5,          1,    2,      3,           0,  0};
  for (int32_t w = 0; w < 40; ++w) put(r, 2 * w, words[w]);
  put(r, 80, 0xBEEF);  // a wrong check word is not held against the record
  MUnit& u = gUnits[2];
  u.vLoadRecord(r.data(), false);

  EXPECT_EQ(u.iNumber(), 3);
  EXPECT_EQ(u.iKind(), UNIT_NAVY);
  EXPECT_EQ(u.pLeader().pGet(), veteran);
  EXPECT_EQ(u.iMoney(), 10);
  EXPECT_EQ(u.iProvisions(), 20);
  EXPECT_EQ(u.iHorses(), 30);
  EXPECT_EQ(u.iGuns(), 40);
  EXPECT_EQ(u.iSoldiers(), 50);
  EXPECT_EQ(u.iCannons(), 60);
  EXPECT_EQ(u.ptPosition().x, 101);
  EXPECT_EQ(u.ptPosition().y, 77);
  EXPECT_EQ(u.iAutoWork(), AUTO_ALL_WORKS);
  EXPECT_EQ(u.iMission(), COMMAND_ENTER_CASTLE);
  EXPECT_EQ(u.iWorkLeft(), 4095);
  EXPECT_EQ(u.iTargetId(), 0x6514);
  // A target cell is packed into the target id with x in the high byte and y in the low one:
  // 0x6514 is x 101 and y 20.
  EXPECT_EQ(u.ptTargetCell().x, 0x65);
  EXPECT_EQ(u.ptTargetCell().y, 0x14);
  EXPECT_TRUE(u.pNextInCastle().bIsNone());
  EXPECT_EQ(u.pHomeCastle().pGet(), castleA);
  EXPECT_EQ(u.iFacing(), 2);
  EXPECT_TRUE(u.bChoosesOwnDestination());
  EXPECT_TRUE(u.bHasCannon());
  EXPECT_TRUE(u.bHasFlag0001());
  EXPECT_EQ(u.iSectionTroopType(1), TROOP_CAVALRY);
  EXPECT_EQ(u.iSectionTroopType(4), TROOP_NONE);
  EXPECT_EQ(u.iSectionCell(4), 4);
  EXPECT_EQ(u.iSectionSoldiers(2), 3);
  EXPECT_TRUE(u.bSectionSpent(0));
  EXPECT_TRUE(u.bSectionIronclad(1));
  // Section flags are bits: 1 for spent, 2 for ironclad, so 3 is both.
  EXPECT_EQ(u.iSectionFlags(2), 3);

  const Record again = save(u);
  // The 80 bytes before the check word come back exactly as they were put in, so no valid value
  // was altered by the load.
  EXPECT_EQ(std::memcmp(again.data(), r.data(), 80), 0);
  // The save writes a check word of its own and does not hand back the one it was loaded with.
  EXPECT_NE(iReadU16(again.data() + 80), 0xBEEF);
}

// Amounts above their limit are cut to it. Codes that make no sense, such as a cell or a kind,
// leave the field as it was, and links to castles or units that can't exist become none.
TEST_F(UnitSave, ALoadClampsOrKeepsWhatIsOutOfRange) {
  const Record base = save(army());
  struct Case {
    const char* what;
    int32_t offset;
    int32_t value;
  };
  auto loaded = [&](const Case& c) -> MUnit& {
    Record r = base;
    put(r, c.offset, c.value);
    MUnit& u = gUnits[1];
    // A rejected value keeps what the record held before, so the sound bytes go in first;
    // otherwise the previous case would show through.
    u.vLoadRecord(base.data(), false);
    u.vLoadRecord(r.data(), false);
    return u;
  };
  const MUnit& u = army();

  EXPECT_EQ(loaded({"army provisions", 8, 3500}).iProvisions(), 3000);
  EXPECT_EQ(loaded({"money", 6, 60000}).iMoney(), 50000);
  EXPECT_EQ(loaded({"section soldiers", 60, 1200}).iSectionSoldiers(0), 1000);
  // Cells run from 0 to 8, with -1 for none, so 9 and -7 are both refused and the cells of the
  // base record, 4 and 3, stay.
  EXPECT_EQ(loaded({"formation cell", 50, 9}).iSectionCell(0), 4);
  EXPECT_EQ(loaded({"formation cell below the grid", 52, -7}).iSectionCell(1), 3);
  EXPECT_EQ(loaded({"kind", 2, 11}).iKind(), UNIT_ARMY);
  // The base army already faces 3, which is also the highest facing.
  EXPECT_EQ(loaded({"facing", 36, 4}).iFacing(), 3);
  // 11 is the highest automatic work, so 12 is refused and the repair stays, while -1 is a proper
  // value and is taken over.
  EXPECT_EQ(loaded({"automatic work", 22, 12}).iAutoWork(), AUTO_REPAIR);
  EXPECT_EQ(loaded({"no automatic work", 22, -1}).iAutoWork(), AUTO_NONE);
  EXPECT_EQ(loaded({"work left", 26, 5000}).iWorkLeft(), 4095);
  EXPECT_EQ(loaded({"negative work left", 26, -5}).iWorkLeft(), 0);
  // The number follows from the place of the record: index 1 is unit 2, whatever the file says.
  EXPECT_EQ(loaded({"number", 0, 999}).iNumber(), 2);
  EXPECT_EQ(loaded({"no number", 0, 0}).iNumber(), 2);
  EXPECT_TRUE(loaded({"home castle", 34, 65}).pHomeCastle().bIsNone());
  EXPECT_TRUE(loaded({"next unit", 32, 745}).pNextInCastle().bIsNone());
  // The result is not needed, as u is the same record. A leader who can't exist leaves the unit
  // without one, and a unit without a leader is free.
  loaded({"leader", 4, 800});
  EXPECT_FALSE(u.bIsValid());

  // A transport is not held to an army's provisions.
  Record transport = base;
  put(transport, 2, UNIT_TRANSPORT);
  put(transport, 8, 3500);
  // The record was an army until this load, so the cap has to follow the kind found in the bytes
  // and not the one the record had.
  army().vLoadRecord(transport.data(), false);
  EXPECT_EQ(army().iProvisions(), 3500);

  // Mounted gunners under a leader who lost the skill come back as foot.
  veteran->iSetBattleSkills(0);
  // The bytes still say mounted guns; the load looks at the skills the leader has now.
  army().vLoadRecord(base.data(), false);
  EXPECT_EQ(army().iSectionTroopType(3), TROOP_FOOT);
}

// Mission and target kind stand or fall together: if either is unknown, the mission, its target
// and the work left are all cleared, where a bad cell or kind would have kept the old value.
TEST_F(UnitSave, AnUnknownMissionOrTargetKindClearsTheMission) {
  const Record base = save(army());
  // Missions run from -1 to 44 and target kinds from -1 to 5, so 45 and 6 are one step too far,
  // and -1 is a valid "none" for both.
  const struct {
    int32_t state;
    int32_t targetKind;
    bool kept;
  } cases[] = {
      {COMMAND_ENTER_CASTLE, TARGET_CELL, true},
      {-1, -1, true},
      {45, TARGET_CASTLE, false},
      {-2, TARGET_CASTLE, false},
      {0, 6, false},
      {0, -3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << "/" << c.targetKind);
    Record r = base;
    put(r, 24, c.state);
    put(r, 30, c.targetKind);
    // Work left is not zero, so the clearing can be seen.
    put(r, 26, 300);
    army().vLoadRecord(r.data(), false);
    if (c.kept) {
      EXPECT_EQ(army().iMission(), c.state);
      EXPECT_EQ(army().iTargetKind(), c.targetKind);
      EXPECT_EQ(army().iWorkLeft(), 300);
    } else {
      EXPECT_EQ(army().iMission(), -1);
      EXPECT_EQ(army().iTargetKind(), -1);
      EXPECT_EQ(army().iTargetId(), 0);
      EXPECT_EQ(army().iWorkLeft(), 0);
    }
  }
}

// A leader of 0 at byte 4 marks a free record, but its number is still written: index 40 is saved
// as 41.
TEST_F(UnitSave, AFreeRecordIsSavedAndLoadedLikeAnyOther) {
  MUnit& u = gUnits[40];
  const Record r = save(u);
  EXPECT_EQ(iReadU16(r.data() + 0), 41);
  EXPECT_EQ(iReadU16(r.data() + 4), 0);
  u = MUnit();
  u.vLoadRecord(r.data(), false);
  EXPECT_EQ(save(u), r);
  EXPECT_FALSE(u.bIsValid());
  // Its caps were set by the load, so the unit formed in it can carry goods.
  ASSERT_TRUE(u.bCreateSpy(rRetainer(9, *castleA), MPoint(21, 22), 0, 700, -1, 0));
  EXPECT_EQ(u.iMoney(), 700);
}

// --- The whole section --------------------------------------------------------------------

class UnitSection : public UnitSave {
 protected:
  // The records lie back to back, so record i starts at i * kUnitSaveBytes.
  std::vector<uint8_t> section() {
    std::vector<uint8_t> bytes(static_cast<size_t>(kUnitCount) * kUnitSaveBytes);
    for (int32_t i = 0; i < kUnitCount; ++i) gUnits[i].vSaveRecord(bytes.data() + i * kUnitSaveBytes);
    return bytes;
  }
  // The record is an index from 0, while unit, leader and castle numbers written as values count
  // from 1.
  static void put(std::vector<uint8_t>& bytes, int32_t record, int32_t offset, int32_t value) {
    vWriteU16(bytes.data() + record * kUnitSaveBytes + offset, value);
  }
  // Unlike a load of one record, this takes the whole section, so leaders claimed twice and broken
  // castle chains can be put right across units.
  static void apply(const std::vector<uint8_t>& bytes) { gWorld.units.vApplySaveRecords(bytes.data(), false); }
  // The castle's chain, in order.
  static std::vector<MUnit*> chain(MCastle& castle) {
    std::vector<MUnit*> units;
    // The limit of 10 ends the walk on a chain that loops, so a bad chain fails a test and does
    // not hang it.
    for (MUnitHandle u = castle.pUnitChain()->pHead(); !u.bIsNone() && units.size() < 10; u = u->pNextInCastle()) {
      units.push_back(u.pGet());
    }
    return units;
  }
};

TEST_F(UnitSection, ASoundSectionLoadsUnchanged) {
  // A ronin without a castle and a spy of castle B are added, so units in no chain and in a second
  // chain are covered too.
  ASSERT_TRUE(gUnits[2].bCreateRonin(rLoner(60, STATUS_RONIN), MPoint(50, 50)));
  ASSERT_TRUE(gUnits[3].bCreateSpy(rRetainer(5, *castleB), MPoint(41, 20), 0, 0, -1, 0));
  const std::vector<MUnit*> chainA = chain(*castleA);
  ASSERT_EQ(chainA.size(), 2U);
  const std::vector<uint8_t> before = section();
  const int32_t faults = iDataFaultCount();
  apply(before);
  EXPECT_EQ(section(), before);
  EXPECT_EQ(chain(*castleA), chainA);
  EXPECT_EQ(chain(*castleB), std::vector<MUnit*>{&gUnits[3]});
  // Sound data must not be counted as a fault, or the count would say nothing about the damaged
  // cases below.
  EXPECT_EQ(iDataFaultCount(), faults);
}

TEST_F(UnitSection, APersonLeadingTwoUnitsKeepsTheOneHisRecordNames) {
  std::vector<uint8_t> bytes = section();
  const int32_t faults = iDataFaultCount();
  // Byte 4 is the leader. His own record names unit 2, so the army wins although the mover comes
  // first in the section.
  put(bytes, 0, 4, veteran->iNumber());  // the mover claims the army's leader
  apply(bytes);
  EXPECT_TRUE(army().bIsValid());
  EXPECT_FALSE(mover().bIsValid());
  EXPECT_EQ(chain(*castleA), std::vector<MUnit*>{&army()});
  EXPECT_GT(iDataFaultCount(), faults);

  // When his record names neither, the first unit keeps him.
  bytes = section();
  put(bytes, 5, 4, veteran->iNumber());
  // Commanders are not part of the unit bytes, so his link is cleared on the person himself. With
  // nothing to decide by, index 1 comes before index 5 and the army keeps him.
  veteran->iSetUnitNumber(0);
  apply(bytes);
  EXPECT_TRUE(army().bIsValid());
  EXPECT_FALSE(gUnits[5].bIsValid());
}

TEST_F(UnitSection, ALoopingChainIsRebuiltFromTheHomeCastles) {
  std::vector<uint8_t> bytes = section();
  // Byte 32 is the next unit: unit 1 now points to unit 2 and unit 2 back to unit 1, so neither is
  // the last.
  put(bytes, 0, 32, 2);
  put(bytes, 1, 32, 1);
  const int32_t faults = iDataFaultCount();
  apply(bytes);
  const std::vector<MUnit*> units = chain(*castleA);
  ASSERT_EQ(units.size(), 2U);
  // The order after a rebuild is left open; what counts is that both units are there once and that
  // the chain ends.
  EXPECT_NE(units[0], units[1]);
  EXPECT_TRUE(units.back()->pNextInCastle().bIsNone());
  EXPECT_GT(iDataFaultCount(), faults);
}

TEST_F(UnitSection, AChainThatDisagreesWithTheHomeCastlesIsRebuilt) {
  ASSERT_TRUE(gUnits[3].bCreateSpy(rRetainer(5, *castleB), MPoint(41, 20), 0, 0, -1, 0));
  std::vector<uint8_t> bytes = section();
  // Byte 34 is the home castle. The home castle decides and the links follow: castle A goes from
  // two units to three and castle B is left with none.
  put(bytes, 3, 34, 1);  // castle B's spy now names castle A as its home
  apply(bytes);
  const std::vector<MUnit*> units = chain(*castleA);
  EXPECT_EQ(units.size(), 3U);
  EXPECT_NE(std::find(units.begin(), units.end(), &gUnits[3]), units.end());
  EXPECT_TRUE(chain(*castleB).empty());
}

TEST_F(UnitSection, AFreedRecordLeavesTheChain) {
  std::vector<uint8_t> bytes = section();
  // Only the leader is cleared; the record still names its home castle and its next unit, and must
  // drop out of the chain all the same.
  put(bytes, 0, 4, 0);  // the mover's record is free in the file
  apply(bytes);
  EXPECT_EQ(chain(*castleA), std::vector<MUnit*>{&army()});
}

// Whatever the file holds, the loaded section obeys the rules the game relies on.
TEST_F(UnitSection, ARandomSectionLoadsIntoASoundWorld) {
  rRetainer(5, *castleB);
  rLoner(6, STATUS_RONIN);
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  gRandomSeed = 2024;
  std::vector<uint8_t> bytes(static_cast<size_t>(kUnitCount) * kUnitSaveBytes);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(iRandomBelow(256));
  // Purely random words would seldom name a real leader, and nearly all records would load as
  // free. The first 40 get values close to the valid range, so doubled leaders, loops and wrong
  // homes do occur.
  for (int32_t i = 0; i < 40; ++i) {
    put(bytes, i, 4, iRandomBelow(8));        // leaders 1..6 are persons in use
    put(bytes, i, 32, iRandomBelow(45));      // next in castle
    put(bytes, i, 34, iRandomBelow(4));       // home castles 1..2 are in use
    // This gives -3 to 46, so -3, -2, 45 and 46 fall outside the known missions.
    put(bytes, i, 24, iRandomBelow(50) - 3);  // mission states, some unknown
    put(bytes, i, 30, iRandomBelow(10) - 3);  // target kinds, some unknown
  }
  for (int32_t i = 40; i < kUnitCount; ++i) put(bytes, i, 4, 0);
  apply(bytes);

  // One place more than there are commanders, as their numbers start at 1.
  std::vector<int32_t> led(kCommanderCount + 1, 0);
  for (int32_t i = 0; i < kUnitCount; ++i) {
    const MUnit& u = gUnits[i];
    // Checked before free records are skipped, since a free record keeps its number too.
    EXPECT_EQ(u.iNumber(), i + 1);
    if (!u.bIsValid()) continue;
    EXPECT_GE(u.iMission(), -1);
    EXPECT_LE(u.iMission(), 44);
    EXPECT_GE(u.iTargetKind(), -1);
    EXPECT_LE(u.iTargetKind(), 5);
    EXPECT_GE(u.iKind(), 0);
    EXPECT_LE(u.iKind(), 10);
    EXPECT_LE(u.iProvisions(), u.iGoodsCap(GOODS_PROVISIONS));
    for (int32_t s = 0; s < kSectionCount; ++s) {
      EXPECT_LE(u.iSectionSoldiers(s), 1000);
      EXPECT_GE(u.iSectionCell(s), -1);
      EXPECT_LE(u.iSectionCell(s), 8);
    }
    // The count is raised before the comparison, so the second unit of the same leader fails here.
    EXPECT_EQ(++led[static_cast<size_t>(u.pLeader()->iNumber())], 1);
  }
  for (MCastle* castle : {castleA, castleB}) {
    int32_t homed = 0;
    for (const MUnit& u : gUnits) homed += u.bIsValid() && u.pHomeCastle().pGet() == castle ? 1 : 0;
    const std::vector<MUnit*> units = chain(*castle);
    // Leaders were drawn from 0 to 7, so at most seven units are valid. A looping chain would run
    // to the walk's limit of 10 and could not match this count.
    EXPECT_EQ(static_cast<int32_t>(units.size()), homed);
    for (MUnit* u : units) EXPECT_EQ(u->pHomeCastle().pGet(), castle);
  }
}

}  // namespace
}  // namespace zmtest
