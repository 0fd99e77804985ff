// The save records of houses (280 bytes), castles (52) and persons (92): their
// byte layout read back at literal offsets, byte-exact round trips, the clamps and
// checks of loading, and the repair of chains that a damaged file leaves
// disagreeing with their records.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "world/data_faults.h"
#include "world/handle_list.h"
#include "world/save_bytes.h"
#include "world/world.h"
#include "tests/support/world_builder.h"
#include "tests/support/game_test.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Links and other fields that may be negative are read signed. Amounts need the unsigned reader:
// 50000 gold would come out negative here.
int32_t s16(const Bytes& r, int32_t at) { return iReadS16(r.data() + at); }
int32_t u16(const Bytes& r, int32_t at) { return iReadU16(r.data() + at); }
// Stores the low 16 bits, so a negative number can be passed as it is: -3 is written as 0xFFFD and
// s16 reads -3 again.
void put(Bytes& r, int32_t at, int32_t v) { vWriteU16(r.data() + at, v); }

// The first offset at which two records differ; -1 when they are equal.
int32_t firstDifference(const Bytes& a, const Bytes& b) {
  // Records of different length count as different from the first byte on, so a wrong size cannot
  // pass as equal.
  if (a.size() != b.size()) return 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return static_cast<int32_t>(i);
  }
  return -1;
}

// Three global switches, one for each kind of record. They outlast a call, so the tests ask after
// saving and loading whether one was left on.
bool bAnySwitchOn() { return gHouseAllValid != 0 || gCastleAllValid != 0 || gCommanderAllValid != 0; }

// The buffer starts as 0xEE, not zero, so a byte that the writer forgets shows up in a comparison.
// The castle and person helpers do the same.
Bytes houseRecord(const MHouse& h) {
  Bytes r(280, 0xEE);
  h.vWriteSaveRecord(r.data());
  return r;
}
Bytes castleRecord(const MCastle& c) {
  Bytes r(52, 0xEE);
  c.vWriteSaveRecord(r.data());
  return r;
}
Bytes personRecord(const MCommander& p) {
  Bytes r(92, 0xEE);
  p.vStoreSaveRecord(r.data());
  return r;
}

// The check word of a hand-made record, so that loading and saving it again gives
// the same bytes.
void sealHouse(Bytes& r) { put(r, 278, MHouse::iCheckValue(r.data())); }
// Call this last: the word at 50 is computed from the bytes already in the record, so a later
// change would make it stale and break a byte-for-byte comparison.
void sealCastle(Bytes& r) { put(r, 50, MCastle::iCheckValue(r.data())); }

// Clears the whole field first, so a short name is followed by zeros. No terminator is written of
// its own, so the name must be shorter than the width.
void putName(Bytes& r, int32_t at, int32_t width, const char* utf8) {
  const std::string sjis = sjisFromUtf8(utf8);
  std::memset(r.data() + at, 0, static_cast<size_t>(width));
  std::memcpy(r.data() + at, sjis.data(), sjis.size());
}

// Three houses with numbers spaced apart, 5, 7 and 9, so that a link read from the wrong offset
// names a different house. A number is one more than its slot: house 5 is gHouses[4].
class SaveForms : public zmtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    world.calendar(1560, 5);
    head = &world.person(1, "織田", "信長");
    house = &world.house(5, *head);
    other = &world.house(7, world.person(2, "今川", "義元"));
    third = &world.house(9, world.person(3, "武田", "信玄"));
  }

  zmtest::WorldBuilder world;
  MCommander* head = nullptr;
  MHouse* house = nullptr;
  MHouse* other = nullptr;
  MHouse* third = nullptr;
};

// --- Houses ---------------------------------------------------------------------------

TEST_F(SaveForms, AHouseRecordLaysItsFieldsOutAtTheirOffsets) {
  // The house's only castle, and so the head of its castle chain, which the record keeps as number
  // 12 at offset 270.
  world.castle(12, "岐阜", house);
  house->iSetCrest(33);
  house->iSetCourtStandingMax(200);
  house->iSetCourtStanding(150);
  house->iSetIroncladsMax(7);
  house->iSetIronclads(3);
  house->iSetBannerColourMax();
  house->iSetBannerColourIndex(35);
  house->pSetTargetHouse(*other);
  house->pSetAidedHouse(*third);
  house->pSetReliefHouse(*other);
  house->bMarkCourtEnemy();
  house->bMarkPlansCourtPetition();
  world.ally(*house, *other, 20);
  world.marry(*house, *third);

  const Bytes r = houseRecord(*house);
  EXPECT_EQ(s16(r, 0), 5);
  EXPECT_EQ(s16(r, 2), 1);
  EXPECT_EQ(s16(r, 4), 33);
  // The three tables toward other houses are indexed by house number less one: 64 words from 6,
  // then 64 bytes from 134 and 64 more from 198. House 7 is therefore at 134 + 6.
  EXPECT_EQ(r[134 + 6], 20) << "alliance toward house 7";
  EXPECT_EQ(r[198 + 8], 1) << "marriage toward house 9";
  EXPECT_EQ(s16(r, 262), 150);
  EXPECT_EQ(s16(r, 264), 3);
  EXPECT_EQ(s16(r, 266), 7);
  // The word before this one, at 266, is the target house. The ironclad maximum is 7 as well in
  // this test but is not what stands there.
  EXPECT_EQ(s16(r, 268), 35);
  EXPECT_EQ(s16(r, 270), 12);
  EXPECT_EQ(s16(r, 272), 9);
  EXPECT_EQ(s16(r, 274), 7);
  EXPECT_EQ(u16(r, 276), 0x0804);
  EXPECT_EQ(u16(r, 278), MHouse::iCheckValue(r.data()));
  EXPECT_FALSE(bAnySwitchOn());
}

TEST_F(SaveForms, AHouseRecordRoundTripsByteForByte) {
  world.castle(12, "岐阜", house);
  // The record is built by hand, not saved from a house, so that it can hold values at the limits
  // of a load. None lies beyond its limit, because a clamped value would not come back the same.
  Bytes r(280, 0);
  put(r, 0, 5);
  put(r, 2, 1);
  put(r, 4, 146);
  // Neighbouring entries differ, so a table shifted by one place would be noticed.
  for (int32_t i = 0; i < 64; ++i) put(r, 6 + 2 * i, (i * 7) % 16);
  put(r, 6 + 2 * 10, -3);  // copied as it stands
  // Runs up to 63 x 3 = 189, above 127, so an alliance counter handled as a signed byte would not
  // survive.
  for (int32_t i = 0; i < 64; ++i) r[134 + i] = static_cast<uint8_t>(i * 3);
  for (int32_t i = 0; i < 64; ++i) r[198 + i] = static_cast<uint8_t>(i % 2);
  put(r, 262, 200);
  put(r, 264, 7);
  put(r, 266, 7);
  put(r, 268, 63);
  put(r, 270, 12);
  put(r, 272, 9);
  put(r, 274, 0);
  put(r, 276, 0x8FFF);
  sealHouse(r);

  // House 5 is not built here; what it holds after the load comes from the record. The persons,
  // houses and the castle that the record names are set up first, so its links lead to records in
  // use.
  zmtest::WorldBuilder fresh;
  fresh.person(1, "織田", "信長");
  fresh.house(7, fresh.person(2, "今川", "義元"));
  fresh.house(9, fresh.person(3, "武田", "信玄"));
  fresh.castle(12, "岐阜", nullptr);
  gHouses[4].vReadSaveRecord(r.data(), true);
  EXPECT_FALSE(bAnySwitchOn());
  EXPECT_EQ(gHouses[4].pHead().pGet(), &gCommanders[0]);
  EXPECT_EQ(gHouses[4].iFlags(), 0x8FFF);
  // Saving again must give the same 280 bytes, the check word included, which is why the record
  // was sealed.
  EXPECT_EQ(firstDifference(houseRecord(gHouses[4]), r), -1);
}

TEST_F(SaveForms, LoadingAHouseClampsItsValuesToTheCapsOfALoad) {
  Bytes r = houseRecord(*house);
  // The word 0xFFFF is -1 when read signed: a house without a crest, for which there is no picture
  // either.
  put(r, 4, 0xFFFF);
  put(r, 262, 250);
  put(r, 264, 9);
  put(r, 268, 70);
  gHouses[4].vReadSaveRecord(r.data(), false);
  EXPECT_EQ(house->iCrest(), -1);
  EXPECT_EQ(house->iCrestGraphic(), -1);
  EXPECT_EQ(house->iCourtStanding(), 200);
  // The record has no maxima of its own. Loading sets them to fixed caps and then clamps the
  // values: 250 becomes 200, 9 becomes 7, and 70 becomes 63.
  EXPECT_EQ(house->iCourtStandingMax(), 200);
  EXPECT_EQ(house->iIronclads(), 7);
  EXPECT_EQ(house->iIroncladsMax(), 7);
  EXPECT_EQ(house->iBannerColourIndex(), 63);

  put(r, 4, 12);
  gHouses[4].vReadSaveRecord(r.data(), false);
  // Crest pictures lie in one run that begins at 819, so crest 12 is picture 831.
  EXPECT_EQ(house->iCrestGraphic(), 819 + 12);
}

TEST_F(SaveForms, AHouseRecordsNumbersOutsideTheirTablesReadAsNone) {
  // Bad links turn into "none" one by one, and the rest of the house still loads. Only the head,
  // tried at the end, decides whether the record is in use at all.
  Bytes r = houseRecord(*house);
  put(r, 266, 65);   // target
  put(r, 270, 200);  // first castle
  put(r, 272, -4);   // aided
  put(r, 274, 64);   // relief: a record of the table, not in use
  put(r, 4, 147);    // a crest without a picture
  gHouses[4].vReadSaveRecord(r.data(), false);
  EXPECT_TRUE(house->pTargetHouse().bIsNone());
  EXPECT_TRUE(house->pCastleChain()->pHead().bIsNone());
  EXPECT_TRUE(house->pAidedHouse().bIsNone());
  EXPECT_EQ(house->pReliefHouse().pGet(), &gHouses[63]);
  EXPECT_EQ(house->iCrest(), -1);

  // The person table ends at 744, so 745 is the first number outside it. A house cannot exist
  // without a head.
  put(r, 2, 745);
  gHouses[4].vReadSaveRecord(r.data(), false);
  EXPECT_FALSE(house->bIsValid()) << "a head number beyond the table leaves the house free";
}

TEST_F(SaveForms, TheCheckWordCoversTheScalarWordsOnly) {
  const Bytes r = houseRecord(*house);
  Bytes changed = r;
  // The alliance byte toward house 4 and, on the next line, the relation toward house 41. Both lie
  // in the tables between 6 and 261, which the check word leaves out, while the standing at 262
  // enters it.
  changed[134 + 3] ^= 0x11;  // an alliance counter
  put(changed, 6 + 2 * 40, 9);
  EXPECT_EQ(MHouse::iCheckValue(changed.data()), MHouse::iCheckValue(r.data()));
  put(changed, 262, s16(r, 262) + 1);
  EXPECT_NE(MHouse::iCheckValue(changed.data()), MHouse::iCheckValue(r.data()));
  // A wrong stored word is not compared.
  put(changed, 278, 0x1234);
  gHouses[4].vReadSaveRecord(changed.data(), false);
  // The changed value was loaded although the stored word was wrong: the word is written on saving
  // but does not refuse a load.
  EXPECT_EQ(house->iCourtStanding(), s16(r, 262) + 1);
}

// --- Castles --------------------------------------------------------------------------

TEST_F(SaveForms, ACastleRecordLaysItsFieldsOutAtTheirOffsets) {
  MCastle& front = world.castle(21, "清洲", other);
  MCastle& next = world.castle(23, "那古野", house);
  // Built after castle 23, so it is appended behind it. Its own link to the next castle is then 0,
  // and castle 23 carries the 22.
  MCastle& c = world.castle(22, "岐阜", house, MPoint(101, 77));
  ASSERT_EQ(house->pCastleChain()->pHead().pGet(), &next);
  MCommander& lord = world.person(40, "柴田", "勝家");
  world.stay(lord, c);
  c.iSetScaleMax(6);
  c.iSetDefenceMax(600);
  c.iSetDefence(450);
  // Above 32767 on purpose, so that only an unsigned field can hold it.
  c.iSetGold(50000);
  c.iSetFood(1200);
  c.iSetHorses(300);
  c.iSetGuns(250);
  c.iSetCannon(31);
  c.iSetSoldiers(9000);
  c.iSetWounded(150);
  c.iSetFlags(0x0251);
  c.iSetSiegeMapKind(4);
  c.vSetMerchantKind(MERCHANT_TEA);
  c.pSetFrontCastle(front);

  const Bytes r = castleRecord(c);
  EXPECT_EQ(s16(r, 0), 22);
  // The string is read up to its first zero byte, so this also shows that the name is terminated
  // within its ten bytes.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data() + 2)), sjisFromUtf8("岐阜"));
  EXPECT_EQ(s16(r, 12), 5);
  // This word is the scale maximum. The defence maximum of 600 has no field; a load works it out
  // as 100 for each step of scale.
  EXPECT_EQ(u16(r, 14), 6);
  EXPECT_EQ(u16(r, 16), 450);
  EXPECT_EQ(u16(r, 18), 50000);
  EXPECT_EQ(u16(r, 20), 1200);
  EXPECT_EQ(u16(r, 22), 300);
  EXPECT_EQ(u16(r, 24), 250);
  EXPECT_EQ(u16(r, 26), 31);
  EXPECT_EQ(u16(r, 28), 9000);
  EXPECT_EQ(u16(r, 30), 150);
  EXPECT_EQ(u16(r, 32), 0x0251);
  EXPECT_EQ(u16(r, 34), 101);
  EXPECT_EQ(u16(r, 36), 77);
  EXPECT_EQ(u16(r, 38), 4);
  EXPECT_EQ(s16(r, 40), MERCHANT_TEA);
  EXPECT_EQ(s16(r, 42), 21);
  // Only the first person of the castle is stored here. The others follow through the links in the
  // persons' own records.
  EXPECT_EQ(s16(r, 44), 40);
  EXPECT_EQ(s16(r, 46), 0);
  EXPECT_EQ(s16(r, 48), 0) << "castle 22 ends the chain 23, 22";
  EXPECT_EQ(s16(castleRecord(next), 48), 22);
  EXPECT_EQ(u16(r, 50), MCastle::iCheckValue(r.data()));
  EXPECT_FALSE(bAnySwitchOn());
}

TEST_F(SaveForms, ACastleRecordRoundTripsByteForByte) {
  world.person(40, "柴田", "勝家");
  world.castle(64, "front", nullptr);
  world.castle(1, "next", house);
  // Like the house record, this one is made by hand with values within the limits of a load:
  // defence 799 is just below 8 x 100, and gold stands exactly at its cap of 50000.
  Bytes r(52, 0);
  put(r, 0, 22);
  putName(r, 2, 10, "小田原");
  put(r, 12, 5);
  put(r, 14, 8);
  put(r, 16, 799);
  put(r, 18, 50000);
  put(r, 20, 40000);
  put(r, 22, 1);
  put(r, 24, 2);
  put(r, 26, 30);
  put(r, 28, 45000);
  put(r, 30, 3);
  put(r, 32, 0x03FF);
  put(r, 34, 175);
  put(r, 36, 150);
  put(r, 38, 11);
  put(r, 40, MERCHANT_LUXURY);
  // 64 is the last castle number, so the highest valid link must survive.
  put(r, 42, 64);
  put(r, 44, 40);
  put(r, 46, 0);
  put(r, 48, 1);
  sealCastle(r);
  gCastles[21].vReadSaveRecord(r.data());
  EXPECT_FALSE(bAnySwitchOn());
  EXPECT_EQ(gCastles[21].iScale(), 8);
  EXPECT_EQ(gCastles[21].pLord().pGet(), &gCommanders[39]);
  EXPECT_EQ(firstDifference(castleRecord(gCastles[21]), r), -1);
}

TEST_F(SaveForms, LoadingACastleSetsTheMaximaOfALoadAndClampsToThem) {
  MCastle& c = world.castle(22, "岐阜", house);
  // Forts are not part of the record. The 5 set here must not outlive the load, which starts again
  // from 0 with a maximum of 8.
  c.iSetForts(5);
  Bytes r = castleRecord(c);
  // The scale is applied before the defence: 3 x 100 gives the maximum of 300, and the stored 500
  // is cut to that.
  put(r, 14, 3);      // scale maximum
  put(r, 16, 500);    // defence above 3 × 100
  put(r, 18, 60000);  // gold
  put(r, 26, 40);     // cannon
  put(r, 28, 65535);  // soldiers
  put(r, 40, -2);     // merchant kind
  c.vReadSaveRecord(r.data());
  EXPECT_EQ(c.iDefenceMax(), 300);
  EXPECT_EQ(c.iDefence(), 300);
  EXPECT_EQ(c.iGoldMax(), 50000);
  EXPECT_EQ(c.iGold(), 50000);
  EXPECT_EQ(c.iCannonMax(), 31);
  EXPECT_EQ(c.iCannon(), 31);
  // Loading clamps soldiers at 50000, not at the number the scale can house. A loaded castle may
  // therefore hold more than its iSoldiersMax, here 50000 against 16000.
  EXPECT_EQ(c.iSoldiers(), 50000);
  EXPECT_EQ(c.iSoldiersMax(), 16000) << "scale 3 houses 16000";
  EXPECT_EQ(c.iFortsMax(), 8);
  EXPECT_EQ(c.iForts(), 0);
  EXPECT_EQ(c.iMerchantKind(), 0);
}

TEST_F(SaveForms, ACastleNameThatDoesNotFitLeavesTheNameAsItWas) {
  MCastle& c = world.castle(22, "岐阜", house);
  Bytes r = castleRecord(c);
  // The field has ten bytes, but a name may use eight at most. Ten without a terminator and nine
  // with one are both refused, and the old name stays.
  std::memcpy(r.data() + 2, "ABCDEFGHIJ", 10);  // no terminator in the field
  c.vReadSaveRecord(r.data());
  EXPECT_EQ(std::string(c.sName()), sjisFromUtf8("岐阜"));
  std::memcpy(r.data() + 2, "ABCDEFGHI\0", 10);
  c.vReadSaveRecord(r.data());
  EXPECT_EQ(std::string(c.sName()), sjisFromUtf8("岐阜"));
  // Eight bytes is the longest name that is accepted.
  std::memcpy(r.data() + 2, "ABCDEFGH\0\0", 10);
  c.vReadSaveRecord(r.data());
  EXPECT_EQ(std::string(c.sName()), "ABCDEFGH");
  // Eight bytes whose last begins a double-byte character the field cut short.
  std::memcpy(r.data() + 2, "ABCDEFG\x82\0\0", 10);
  c.vReadSaveRecord(r.data());
  EXPECT_EQ(std::string(c.sName()), "ABCDEFG");
  // The length is checked before the broken last byte is dropped. In the other order this would
  // shrink to eight bytes and be accepted.
  std::memcpy(r.data() + 2, "ABCDEFGH\x82\0", 10);
  c.vReadSaveRecord(r.data());
  EXPECT_EQ(std::string(c.sName()), "ABCDEFG") << "nine stored bytes are too many";
}

TEST_F(SaveForms, ACastleRecordsLinksOutsideTheirTablesReadAsNone) {
  MCastle& c = world.castle(22, "岐阜", house);
  Bytes r = castleRecord(c);
  put(r, 0, 99);    // id: clamped to 64, then numbered by its slot when a section loads
  // 65 is the first number past the castle and house tables, and -1 lies below them. Each such
  // link becomes "none" on its own, without refusing the castle.
  put(r, 12, 65);   // owner
  put(r, 42, -1);   // front castle
  put(r, 44, 745);  // first person
  put(r, 46, 900);  // first unit
  put(r, 48, 65);   // next castle
  c.vReadSaveRecord(r.data());
  EXPECT_EQ(c.iId(), 64);
  EXPECT_TRUE(c.pOwner().bIsNone());
  EXPECT_TRUE(c.pFrontCastle().bIsNone());
  EXPECT_TRUE(c.pLord().bIsNone());
  EXPECT_TRUE(c.pUnitChain()->pHead().bIsNone());
  EXPECT_TRUE(c.pNextInHouse().bIsNone());
}

// --- Persons --------------------------------------------------------------------------

class PersonForms : public SaveForms {
 protected:
  // Builds person 300, slot 299, with a value in nearly every saved field. Most of the values
  // differ from one another, so fields stored in each other's place are noticed.
  MCommander& fullPerson() {
    MCommander& p = world.person(300, "羽柴", "秀吉", STATUS_RETAINER);
    MCastle& c = world.castle(22, "長浜", house);
    world.stay(p, c);
    p.iSetBirthYear(1537);
    p.iSetDebutYear(1554);
    p.iSetLifespanClass(3);
    p.iSetPolitics(95);
    p.iSetCombat(80);
    p.iSetIntelligence(105);
    p.iSetPortrait(1234);
    p.iSetLoyalty(88);
    p.iSetProfession(PROFESSION_TEA_MASTER);
    p.iSetRank(RANK_ELDER);
    p.iSetMerit(320);
    p.iSetDuty(11);
    p.iSetAffinity(14);
    p.iSetLineage(42);
    p.iSetFootAptitude(5);
    p.iSetCavalryAptitude(2);
    p.iSetGunAptitude(6);
    p.iSetNavyAptitude(1);
    p.iSetServiceYear(1554);
    p.iSetUnitNumber(700);
    p.iSetSpouseNumber(701);
    p.iSetFatherNumber(250);
    p.pSetFormerHouse(*third);
    p.iSetDomesticSkills(0x21);
    p.iSetBattleSkills(0x0A);
    vStoreWorkExperience(p.pWorkExperience(WORK_AGRICULTURE), 0x0407);
    // Both bytes are 0x0B, and the round trip test reads this word back as level 11.
    vStoreWorkExperience(p.pWorkExperience(WORK_COMMERCE), 0x0B0B);
    vStoreWorkExperience(p.pWorkExperience(WORK_BUILDING), 0x0001);
    p.iSetSpeechCode(7);
    p.pSetLord(*head);
    p.iSetSex(0);
    // The top bit is set, so the word is negative if it is handled as a signed 16-bit number.
    p.iSetEventFlags(0x8014);
    p.iSetStateFlags(0x4A00);
    return p;
  }
};

TEST_F(PersonForms, APersonRecordLaysItsFieldsOutAtTheirOffsets) {
  MCommander& p = fullPerson();
  // A second person in the castle gives the chain link at offset 64 something to hold; for the
  // last in a chain it would be 0.
  MCommander& next = world.person(301, "前田", "利家");
  world.stay(next, gCastles[21]);
  ASSERT_EQ(p.pNextInChain().pGet(), &next) << "the elder retainer leads";
  const Bytes r = personRecord(p);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data())), sjisFromUtf8("羽柴"));
  // The family name takes four of its eight bytes. Since the buffer was filled with 0xEE, a zero
  // in the last byte means that the writer cleared the rest.
  EXPECT_EQ(r[7], 0) << "name fields are padded with zeros";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data() + 8)), sjisFromUtf8("秀吉"));
  // Pairs of offset and value, running through the words after the two names. Offset 80 is the
  // person's own number and 82 that of his lord.
  const std::pair<int32_t, int32_t> fields[] = {
      {16, 1537}, {18, 1554}, {20, 3},    {22, 95},     {24, 80},     {26, 105},    {28, 1234}, {30, 88},
      {32, 1},    {34, 1},    {36, 3},    {38, 320},    {40, 11},     {42, 14},     {44, 42},   {46, 22},
      {48, 5},    {50, 2},    {52, 6},    {54, 1},      {56, 1554},   {58, 700},    {60, 701},  {62, 250},
      {64, 301},  {66, 9},    {68, 0x21}, {70, 0x0A},   {72, 0x0407}, {74, 0x0B0B}, {76, 1},    {78, 7},
      {80, 300},  {82, 1},    {84, 0},    {86, 0x8014}, {88, 0x4A00}};
  for (const auto& [at, value] : fields) EXPECT_EQ(u16(r, at), value & 0xFFFF) << "offset " << at;
  EXPECT_EQ(u16(r, 90), MCommander::iRecordChecksum(r.data()));
  EXPECT_FALSE(bAnySwitchOn());
}

TEST_F(PersonForms, APersonRecordRoundTripsByteForByte) {
  const Bytes first = personRecord(fullPerson());
  // The new world has the lord, the castle and the former house, but not the spouse 701 or the
  // father 250. Those are kept as plain numbers and must come back although nobody stands behind
  // them.
  zmtest::WorldBuilder fresh;
  fresh.person(1, "織田", "信長");
  fresh.castle(22, "長浜", nullptr);
  fresh.house(9, fresh.person(3, "武田", "信玄"));
  gCommanders[299].vLoadSaveRecord(first.data());
  gCommanders[299].vSetNumberLimit(kCommanderCount);
  // The record stores the person's number at offset 80, so it has to be 300 again before the
  // second save can match the first.
  gCommanders[299].iSetNumber(300);
  EXPECT_FALSE(bAnySwitchOn());
  EXPECT_EQ(gCommanders[299].iEventFlags(), 0x8014);
  EXPECT_EQ(iWorkExperienceLevel(gCommanders[299].pWorkExperience(WORK_COMMERCE)), 11);
  const Bytes second = personRecord(gCommanders[299]);
  EXPECT_EQ(firstDifference(second, first), -1);
}

TEST_F(PersonForms, LoadingAPersonClampsToTheLimitsOfALoad) {
  Bytes r = personRecord(fullPerson());
  put(r, 38, 600);  // merit
  put(r, 30, 120);  // loyalty
  put(r, 22, 130);  // politics
  put(r, 24, -5);   // combat
  put(r, 26, 111);  // intelligence
  put(r, 20, -1);   // lifespan class
  put(r, 40, -9);   // duty
  // An aptitude outside 1 to 6 is ignored, not clamped. The record is loaded over the person it
  // came from, so the 5 and the 2 set in fullPerson remain.
  put(r, 48, 0);    // foot aptitude outside 1..6 keeps the old value
  put(r, 50, 7);
  put(r, 58, 0xFFFF);  // unit number
  MCommander& p = gCommanders[299];
  p.vLoadSaveRecord(r.data());
  // Values too high stop at the cap and values below zero at 0: merit 600 becomes 500, combat -5
  // becomes 0.
  EXPECT_EQ(p.iMerit(), 500);
  EXPECT_EQ(p.iMeritLimit(), 500);
  EXPECT_EQ(p.iLoyalty(), 100);
  EXPECT_EQ(p.iPolitics(), 110);
  EXPECT_EQ(p.iCombat(), 0);
  EXPECT_EQ(p.iIntelligence(), 110);
  EXPECT_EQ(p.iLifespanClass(), 0);
  EXPECT_EQ(p.iDuty(), 0);
  EXPECT_EQ(p.iFootAptitudeBase(), 5);
  EXPECT_EQ(p.iCavalryAptitudeBase(), 2);
  EXPECT_EQ(p.iUnitNumber(), 0) << "a unit number beyond the table names no unit";
}

// A whole section loads into fresh records: an empty record's aptitudes (0, outside
// 1..6) read as a record never used has them, not as the game before the load left
// them, so the same file plays alike whatever was played before.
TEST_F(PersonForms, ALoadedSectionKeepsNothingOfTheRecordsBefore) {
  const MCommander& before = fullPerson();
  ASSERT_EQ(before.iFootAptitudeBase(), 5);
  // Slot 400 was never filled, so its saved form serves as the empty record, which is then
  // repeated for the whole table.
  const Bytes empty = personRecord(gCommanders[400]);
  Bytes section(static_cast<size_t>(kCommanderCount) * 92);
  for (int32_t i = 0; i < kCommanderCount; ++i) std::memcpy(section.data() + 92 * i, empty.data(), 92);
  gWorld.commanders.vApplySaveRecords(section.data(), false);
  const Bytes after = personRecord(gCommanders[299]);
  // Loading a single record over person 300 would have kept his aptitude of 5. The section load
  // has to reset each record first, and these zeros show that it does.
  for (const int32_t at : {48, 50, 52, 54}) EXPECT_EQ(s16(after, at), 0) << "aptitude at " << at;
  EXPECT_FALSE(gCommanders[299].bIsValid());
}

TEST_F(PersonForms, EventFlagsWithTheTopBitSetLoadWhole) {
  Bytes r = personRecord(fullPerson());
  // 0x8015 has the bits 1, 4 and 16 set besides the top one. The value must come back unsigned,
  // and the single flags must still answer.
  put(r, 86, 0x8015);
  gCommanders[299].vLoadSaveRecord(r.data());
  EXPECT_EQ(gCommanders[299].iEventFlags(), 0x8015);
  EXPECT_TRUE(gCommanders[299].bEventFlag4());
  EXPECT_TRUE(gCommanders[299].bEventFlag16());
}

TEST_F(PersonForms, APersonRecordsNumbersOutsideTheirTablesReadAsNone) {
  Bytes r = personRecord(fullPerson());
  // The first number past each table: 65 for castles and houses, 745 for persons. A spouse or
  // father is held as a number, so there "none" reads as 0.
  put(r, 46, 65);      // castle
  put(r, 60, 745);     // spouse
  put(r, 62, -20);     // father
  put(r, 64, 745);     // next of the chain
  put(r, 66, 65);      // former house
  put(r, 82, 0xFFFF);  // lord
  MCommander& p = gCommanders[299];
  p.vLoadSaveRecord(r.data());
  EXPECT_TRUE(p.pCastle().bIsNone());
  EXPECT_EQ(p.iSpouseNumber(), 0);
  EXPECT_EQ(p.iFatherNumber(), 0);
  EXPECT_TRUE(p.pNextInChain().bIsNone());
  EXPECT_TRUE(p.pFormerHouse().bIsNone());
  EXPECT_TRUE(p.pLord().bIsNone());
}

TEST_F(PersonForms, NamesAreReadWithinTheirFieldsAndNeverByHalfACharacter) {
  MCommander& p = fullPerson();
  const std::string before = p.sFullName();
  Bytes r = personRecord(p);
  // A family name may use six of the eight bytes. Without a terminator the reader must stop at the
  // end of the field, or the given name behind it would be taken in as well.
  std::memcpy(r.data(), "ABCDEFGH", 8);  // no terminator: refused, not read past
  p.vLoadSaveRecord(r.data());
  EXPECT_EQ(std::string(p.sFullName()), before);

  std::memcpy(r.data(), "ABCDEFG\0", 8);  // 7 bytes: refused
  p.vLoadSaveRecord(r.data());
  EXPECT_EQ(std::string(p.sFamilyName()), sjisFromUtf8("羽柴"));

  // A name whose last byte begins a double-byte character that the field cut off.
  const std::string kana = sjisFromUtf8("松永");
  std::memset(r.data(), 0, 8);
  // Three bytes: one whole character and the first half of the next. The half is dropped, which
  // leaves two bytes.
  std::memcpy(r.data(), kana.data(), 3);
  p.vLoadSaveRecord(r.data());
  EXPECT_EQ(std::string(p.sFamilyName()), kana.substr(0, 2));
  // Seven stored bytes are refused even when the last is such a broken byte.
  const std::string three = sjisFromUtf8("長宗我");
  std::memset(r.data(), 0, 8);
  std::memcpy(r.data(), three.data(), 6);
  // Six good bytes and a seventh that is half a character. The length is judged first, so the name
  // is refused, and the one left by the load before it stays.
  r[6] = 0x82;
  p.vLoadSaveRecord(r.data());
  EXPECT_EQ(std::string(p.sFamilyName()), kana.substr(0, 2));
}

TEST_F(PersonForms, TheNameFieldsDoNotEnterTheCheckWord) {
  const Bytes r = personRecord(fullPerson());
  Bytes renamed = r;
  putName(renamed, 0, 8, "木下");
  EXPECT_EQ(MCommander::iRecordChecksum(renamed.data()), MCommander::iRecordChecksum(r.data()));
  Bytes changed = r;
  // One flipped bit in the state flags must change the word, which shows that the check does cover
  // the fields behind the names.
  put(changed, 88, u16(r, 88) ^ 0x0100);
  EXPECT_NE(MCommander::iRecordChecksum(changed.data()), MCommander::iRecordChecksum(r.data()));
}

// --- Sections and the chains they link -----------------------------------------------

class LoadedChains : public SaveForms {
 protected:
  // Builds a sound world with two castle chains and two person chains, and saves its castles into
  // a section. Each test then damages one link and loads. Only castles go through the section;
  // persons are changed directly in their live records.
  void SetUp() override {
    SaveForms::SetUp();
    for (int32_t id : {1, 2, 3}) world.castle(id, "甲", house);
    for (int32_t id : {4, 5}) world.castle(id, "乙", other);
    world.stay(*head, gCastles[0]);
    // Merit puts the retainers of a castle in a known order.
    const auto retainer = [this](int32_t n, int32_t merit, int32_t castle) {
      MCommander& p = world.person(n, "家", "臣");
      // Merit is set before the person enters the castle, because his place in the chain depends
      // on it.
      p.iSetMerit(merit);
      world.stay(p, gCastles[castle - 1]);
    };
    retainer(10, 30, 1);
    retainer(11, 20, 1);
    retainer(12, 10, 1);
    retainer(20, 5, 4);
    retainer(21, 0, 4);
    for (int32_t i = 0; i < kCastleCount; ++i) gCastles[i].vWriteSaveRecord(section.data() + i * 52);
    // Forgets faults noted while the world was built, so that the counts below come from the load
    // alone.
    vResetDataFaults();
  }

  // Copies one castle's record into a shared scratch buffer. Changes reach the section only
  // through store with the same id, and the next call to record overwrites them.
  Bytes& record(int32_t id) {
    scratch.assign(section.begin() + (id - 1) * 52, section.begin() + id * 52);
    return scratch;
  }
  void store(int32_t id) { std::copy(scratch.begin(), scratch.end(), section.begin() + (id - 1) * 52); }
  void apply() { gWorld.castles.vApplySaveRecords(section.data(), false); }

  // Follows the links from the house's first castle and returns the numbers in that order, so a
  // comparison checks the order of the chain as well as its members. personsOf does the same for a
  // castle.
  std::vector<int32_t> castlesOf(const MHouse& h) {
    MCastleList list(64);
    h.pCastleChain()->iCopyToList(list);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < list.iCount(); ++i) ids.push_back(list.pAt(i)->iId());
    return ids;
  }
  std::vector<int32_t> personsOf(const MCastle& c) {
    MCommanderList list(64);
    c.pCommanderChain()->iCopyToList(list);
    std::vector<int32_t> numbers;
    for (int32_t i = 0; i < list.iCount(); ++i) numbers.push_back(list.pAt(i)->iNumber());
    return numbers;
  }

  Bytes section = Bytes(64 * 52, 0);
  Bytes scratch;
};

TEST_F(LoadedChains, SoundChainsLoadAsTheyWereSaved) {
  apply();
  EXPECT_EQ(castlesOf(*house), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(castlesOf(*other), (std::vector<int32_t>{4, 5}));
  // The daimyo leads, and the retainers follow by falling merit: 30, 20, 10.
  EXPECT_EQ(personsOf(gCastles[0]), (std::vector<int32_t>{1, 10, 11, 12}));
  EXPECT_EQ(personsOf(gCastles[3]), (std::vector<int32_t>{20, 21}));
  EXPECT_EQ(iDataFaultCount(), 0);
}

TEST_F(LoadedChains, ACastleLinkedIntoAnotherHousesChainIsTakenBackOut) {
  // This also cuts castle 3 off, since nothing leads to it any more. It returns to the chain
  // because its record still names house 5 as owner.
  put(record(2), 48, 4);  // castle 2 leads on into the chain of house 7
  store(2);
  apply();
  EXPECT_EQ(castlesOf(*house), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(castlesOf(*other), (std::vector<int32_t>{4, 5}));
  EXPECT_GT(iDataFaultCount(), 0);
}

TEST_F(LoadedChains, ALoopOfCastlesEnds) {
  // The last castle leads back to the first, so a walk along the chain would never end. The load
  // must cut this link and keep all three castles.
  put(record(3), 48, 1);
  store(3);
  apply();
  EXPECT_EQ(castlesOf(*house), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_TRUE(gCastles[2].pNextInHouse().bIsNone());
}

TEST_F(LoadedChains, ACastleOfAnotherOwnerLeavesTheChainAndJoinsItsOwners) {
  // The owner in the castle's record decides, not the chain it was found in. Castle 3 leaves house
  // 5 and is appended behind 4 and 5.
  put(record(3), 12, 7);  // castle 3 now names house 7 as owner
  store(3);
  apply();
  EXPECT_EQ(castlesOf(*house), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(castlesOf(*other), (std::vector<int32_t>{4, 5, 3}));
}

TEST_F(LoadedChains, APersonInTwoChainsStaysInHisOwnCastlesChainOnly) {
  // Slot 10 is person 11 and slot 19 is person 20. Person 12, who came after 11, is now reached by
  // no link and has to be put back from the castle his own record names.
  gCommanders[10].pSetNextInChain(gCommanders[19]);  // 11 leads on into castle 4's chain
  apply();
  EXPECT_EQ(personsOf(gCastles[0]), (std::vector<int32_t>{1, 10, 11, 12}));
  EXPECT_EQ(personsOf(gCastles[3]), (std::vector<int32_t>{20, 21}));
  EXPECT_GT(iDataFaultCount(), 0);
}

TEST_F(LoadedChains, APersonFollowsTheCastleHisRecordNames) {
  gCommanders[11].pSetCastle(gCastles[3]);  // 12 names castle 4 but stands in castle 1's chain
  apply();
  EXPECT_EQ(personsOf(gCastles[0]), (std::vector<int32_t>{1, 10, 11}));
  // The moved person is not appended but placed by merit: his 10 puts him ahead of the 5 and the 0
  // already there.
  EXPECT_EQ(personsOf(gCastles[3]), (std::vector<int32_t>{12, 20, 21}));
}

TEST_F(LoadedChains, APersonWhoLeadsAUnitIsNotPutIntoTheChain) {
  gCommanders[11].iSetUnitNumber(3);
  // Person 12 still names castle 1, which would normally bring him back as in the test of two
  // chains. Leading a unit is what keeps him out here.
  gCommanders[10].pSetNextInChain(MCommanderHandle());  // 12 falls out of castle 1's chain
  apply();
  EXPECT_EQ(personsOf(gCastles[0]), (std::vector<int32_t>{1, 10, 11}));
  EXPECT_TRUE(gCommanders[11].pNextInChain().bIsNone());
}

TEST_F(LoadedChains, ALoopOfPersonsEnds) {
  // The last person leads back to the daimyo at the front. As with castles, the closing link is
  // removed and nobody is lost.
  gCommanders[11].pSetNextInChain(gCommanders[0]);
  apply();
  EXPECT_EQ(personsOf(gCastles[0]), (std::vector<int32_t>{1, 10, 11, 12}));
  EXPECT_TRUE(gCommanders[11].pNextInChain().bIsNone());
}

}  // namespace
