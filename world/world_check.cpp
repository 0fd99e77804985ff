/*
 * Checks the world in its saved form for broken links between records and for values out of range,
 * and reports each breach as a rule and a text. One entry point takes section bytes from the
 * caller; the other builds them from the live world, runs the same rules and then adds those on
 * battle and siege memory. Records are read as raw bytes at fixed offsets, numbered from 1, with 0
 * for none in the link fields. The rules share just the bytes, the count and the sink, so none
 * depends on another having run. Nothing is repaired.
 */
#include "world/world_check.h"

#include <array>
#include <cstdio>
#include <memory>

#include "battle/field/battle_manager.h"
#include "battle/siege/siege_elements.h"
#include "map/map_geometry.h"
#include "people/commander.h"
#include "world/handle_list.h"
#include "world/save_bytes.h"

namespace {

// Fields of the saved records that the rules read.
constexpr int32_t kStateMonthAt = 0x02;
constexpr int32_t kStateCurrentHouseAt = 0x06;
// The turn order starts at 0x08 and the player slots at 0x8A, 130 bytes later. That is room for 65
// two-byte numbers, so a kHouseCount above 65 would make the turn-order loop read into the slots.
constexpr int32_t kStateTurnOrderAt = 0x08;
constexpr int32_t kStateSlotsAt = 0x8A;

// Offsets count bytes from the start of one record. They must follow the layout the save code
// writes, since nothing here would notice a field that moved.
constexpr int32_t kHouseHeadAt = 2;
constexpr int32_t kHouseTargetAt = 266;
constexpr int32_t kHouseFirstCastleAt = 270;
constexpr int32_t kHouseAidedAt = 272;
constexpr int32_t kHouseReliefAt = 274;

constexpr int32_t kCastleNameAt = 2;
constexpr int32_t kCastleOwnerAt = 12;
constexpr int32_t kCastleXAt = 34;
constexpr int32_t kCastleYAt = 36;
constexpr int32_t kCastleFrontAt = 42;
constexpr int32_t kCastleFirstPersonAt = 44;
constexpr int32_t kCastleFirstUnitAt = 46;
constexpr int32_t kCastleNextAt = 48;

constexpr int32_t kPersonFamilyAt = 0;
constexpr int32_t kPersonGivenAt = 8;
constexpr int32_t kPersonStatusAt = 32;
constexpr int32_t kPersonCastleAt = 46;
constexpr int32_t kPersonUnitAt = 58;
constexpr int32_t kPersonSpouseAt = 60;
constexpr int32_t kPersonFatherAt = 62;
constexpr int32_t kPersonNextAt = 64;
constexpr int32_t kPersonFormerHouseAt = 66;
constexpr int32_t kPersonLordAt = 82;

constexpr int32_t kTreasureHolderAt = 0x1A;
constexpr int32_t kCourtRankHolderAt = 0x12;
constexpr int32_t kPostHolderAt = 0x10;

constexpr int32_t kUnitNumberAt = 0;
constexpr int32_t kUnitKindAt = 2;
constexpr int32_t kUnitLeaderAt = 4;
constexpr int32_t kUnitNextAt = 32;
constexpr int32_t kUnitHomeAt = 34;

constexpr int32_t kCellFlagsAt = 0;
constexpr int32_t kCellCastleAt = 4;
// Regions 0..11 are real ones; the four-bit field can also hold 12..15.
constexpr int32_t kRegions = 12;
constexpr int32_t kDaimyo = 0;
constexpr int32_t kRetainer = 1;
constexpr int32_t kDead = 8;
constexpr int32_t kLastStatus = 8;
// The borrowed speaker's record, whose identity a scene sets and leaves behind.
constexpr int32_t kSpeakerRecord = 743;
constexpr int32_t kLastUnitKind = 10;

// An object serves one pass: the count only grows, so a second iRun would add to the first. The
// section bytes and the sink are borrowed and must outlive the checker.
class MChecker {
 public:
  MChecker(const uint8_t* sections, std::vector<MWorldViolation>* sink) : s(sections), out(sink) {}

  int32_t iCount() const { return count; }

  int32_t iRun() {
    vCheckNumbers();
    vCheckHeads();
    vCheckCastleChains();
    vCheckPersonChains();
    vCheckUnitNumbers();
    vCheckMapCells();
    vCheckRanges();
    vCheckPlaces();
    vCheckHolders();
    vCheckSpouses();
    return count;
  }

 private:
  const uint8_t* house(int32_t i) const { return s + kHouseSectionAt + i * kHouseSaveBytes; }
  const uint8_t* castle(int32_t i) const { return s + kCastleSectionAt + i * kCastleSaveBytes; }
  const uint8_t* person(int32_t i) const { return s + kCommanderSectionAt + i * kCommanderSaveBytes; }
  const uint8_t* unit(int32_t i) const { return s + kUnitSectionAt + i * kUnitSaveBytes; }
  const uint8_t* cell(int32_t i) const { return s + kCellSectionAt + i * kMapCellSaveBytes; }

  // In use means that the first byte of either name is not 0. The range test comes first, so
  // callers may pass a raw field, even 0 or a negative number, without reading outside the
  // section.
  bool bPersonInUse(int32_t n) const {
    return n >= 1 && n <= kCommanderCount &&
           (person(n - 1)[kPersonFamilyAt] != 0 || person(n - 1)[kPersonGivenAt] != 0);
  }
  // A house is in use through its head: with head 0, a head out of range or a head whose record is
  // blank, the house counts as unused and most rules pass over it.
  bool bHouseInUse(int32_t n) const {
    return n >= 1 && n <= kHouseCount && bPersonInUse(iReadS16(house(n - 1) + kHouseHeadAt));
  }
  bool bCastleInUse(int32_t n) const { return n >= 1 && n <= kCastleCount && castle(n - 1)[kCastleNameAt] != 0; }
  // A unit is in use through its leader, in the same way as a house through its head.
  bool bUnitInUse(int32_t n) const {
    return n >= 1 && n <= kUnitCount && bPersonInUse(iReadS16(unit(n - 1) + kUnitLeaderAt));
  }

  // The arguments go straight to snprintf, so their types must match the format. A text longer
  // than 199 characters is cut.
  template <class... Args>
  void vReport(EWorldRule rule, const char* format, Args... args) {
    // Counting comes before the sink test, so a caller that passes no sink still gets the number
    // of breaches.
    ++count;
    if (out == nullptr) return;
    char text[200];
    std::snprintf(text, sizeof text, format, args...);
    out->push_back(MWorldViolation{rule, text});
  }

  // A number field: 0 for none or 1..limit.
  void vNumber(const char* where, int32_t record, const char* field, int32_t value, int32_t limit) {
    // Link fields are mostly read as signed 16-bit values, so stored bytes FF FF arrive as -1 and
    // are reported, while 0 passes as none.
    if (value < 0 || value > limit) {
      vReport(WORLD_RULE_RECORD_NUMBER, "%s %d: %s %d is outside 0..%d", where, record, field, value, limit);
    }
  }

  // Tests only that a number could name a record, not that the record is in use. Links of unused
  // houses, castles, persons and units are passed over, while treasures, court ranks and posts are
  // tested in every record.
  void vCheckNumbers() {
    const uint8_t* state = s + kGameStateSectionAt;
    vNumber("game state", 1, "current house", iReadS16(state + kStateCurrentHouseAt), kHouseCount);
    for (int32_t i = 0; i < kHouseCount; ++i) {
      vNumber("game state", 1, "turn-order house", iReadS16(state + kStateTurnOrderAt + 2 * i), kHouseCount);
    }
    for (int32_t k = 0; k < 8; ++k) {
      vNumber("game state", 1, "player-slot house", iReadS16(state + kStateSlotsAt + 2 * k), kHouseCount);
    }
    for (int32_t h = 1; h <= kHouseCount; ++h) {
      const uint8_t* r = house(h - 1);
      // The head is tested before the in-use test because that test depends on it. A head of -1 is
      // reported here; the house then counts as unused and its other fields are skipped.
      vNumber("house", h, "head", iReadS16(r + kHouseHeadAt), kCommanderCount);
      if (!bHouseInUse(h)) continue;
      vNumber("house", h, "target house", iReadS16(r + kHouseTargetAt), kHouseCount);
      vNumber("house", h, "first castle", iReadS16(r + kHouseFirstCastleAt), kCastleCount);
      vNumber("house", h, "aided house", iReadS16(r + kHouseAidedAt), kHouseCount);
      vNumber("house", h, "relief house", iReadS16(r + kHouseReliefAt), kHouseCount);
    }
    for (int32_t c = 1; c <= kCastleCount; ++c) {
      if (!bCastleInUse(c)) continue;
      const uint8_t* r = castle(c - 1);
      vNumber("castle", c, "owner", iReadS16(r + kCastleOwnerAt), kHouseCount);
      vNumber("castle", c, "front castle", iReadS16(r + kCastleFrontAt), kCastleCount);
      vNumber("castle", c, "first person", iReadS16(r + kCastleFirstPersonAt), kCommanderCount);
      vNumber("castle", c, "first unit", iReadS16(r + kCastleFirstUnitAt), kUnitCount);
      vNumber("castle", c, "next castle", iReadS16(r + kCastleNextAt), kCastleCount);
    }
    for (int32_t p = 1; p <= kCommanderCount; ++p) {
      if (!bPersonInUse(p)) continue;
      const uint8_t* r = person(p - 1);
      vNumber("person", p, "castle", iReadS16(r + kPersonCastleAt), kCastleCount);
      vNumber("person", p, "unit", iReadS16(r + kPersonUnitAt), kUnitCount);
      vNumber("person", p, "spouse", iReadS16(r + kPersonSpouseAt), kCommanderCount);
      vNumber("person", p, "father", iReadS16(r + kPersonFatherAt), kCommanderCount);
      vNumber("person", p, "next person", iReadS16(r + kPersonNextAt), kCommanderCount);
      vNumber("person", p, "former house", iReadS16(r + kPersonFormerHouseAt), kHouseCount);
      vNumber("person", p, "lord", iReadS16(r + kPersonLordAt), kCommanderCount);
    }
    for (int32_t t = 1; t <= kTreasureCount; ++t) {
      const uint8_t* r = s + kTreasureSectionAt + (t - 1) * kTreasureSaveBytes;
      vNumber("treasure", t, "holder", iReadS16(r + kTreasureHolderAt), kCommanderCount);
    }
    for (int32_t k = 1; k <= kCourtRankCount; ++k) {
      const uint8_t* r = s + kCourtRankSectionAt + (k - 1) * kCourtRankSaveBytes;
      vNumber("court rank", k, "holder", iReadS16(r + kCourtRankHolderAt), kCommanderCount);
    }
    for (int32_t k = 1; k <= kPostCount; ++k) {
      const uint8_t* r = s + kPostSectionAt + (k - 1) * kPostSaveBytes;
      vNumber("post", k, "holder house", iReadS16(r + kPostHolderAt), kHouseCount);
    }
    for (int32_t u = 1; u <= kUnitCount; ++u) {
      const uint8_t* r = unit(u - 1);
      // As with a house's head, a bad leader number would make the unit look unused, so it must be
      // tested before the skip.
      vNumber("unit", u, "leader", iReadS16(r + kUnitLeaderAt), kCommanderCount);
      if (!bUnitInUse(u)) continue;
      vNumber("unit", u, "next unit", iReadS16(r + kUnitNextAt), kUnitCount);
      vNumber("unit", u, "home castle", iReadS16(r + kUnitHomeAt), kCastleCount);
    }
  }

  // The head of a house in use must have status 0 and sit in a castle that the house owns.
  // bHouseInUse has already shown the head number to be in range, so indexing by head - 1 holds.
  void vCheckHeads() {
    for (int32_t h = 1; h <= kHouseCount; ++h) {
      if (!bHouseInUse(h)) continue;
      const int32_t head = iReadS16(house(h - 1) + kHouseHeadAt);
      const uint8_t* p = person(head - 1);
      const int32_t status = iReadS16(p + kPersonStatusAt);
      if (status != kDaimyo) vReport(WORLD_RULE_HEAD, "house %d: head %d has status %d, not 0", h, head, status);
      const int32_t home = iReadS16(p + kPersonCastleAt);
      if (!bCastleInUse(home)) {
        vReport(WORLD_RULE_HEAD, "house %d: head %d is in no castle in use (castle %d)", h, head, home);
        // With no castle in use there is no owner to compare. A wrong status does not stop the
        // walk this way, so one head can give two reports.
        continue;
      }
      const int32_t owner = iReadS16(castle(home - 1) + kCastleOwnerAt);
      if (owner != h) {
        vReport(WORLD_RULE_HEAD, "house %d: head %d sits in castle %d of house %d", h, head, home, owner);
      }
    }
  }

  // Tests ownership from both ends. The first pass follows each house's links and finds castles
  // that do not belong in the chain; the second starts from each castle's owner and finds castles
  // the chain has lost. Houses not in use are walked too, so a chain left behind by one is
  // reported.
  void vCheckCastleChains() {
    std::array<int32_t, kCastleCount + 1> chainOf{};
    for (int32_t h = 1; h <= kHouseCount; ++h) {
      // seen starts afresh for each house and catches a loop within one chain, while chainOf lasts
      // over all houses and catches a castle shared by two.
      std::array<bool, kCastleCount + 1> seen{};
      for (int32_t c = iReadS16(house(h - 1) + kHouseFirstCastleAt); c != 0;
           c = iReadS16(castle(c - 1) + kCastleNextAt)) {
        if (c < 1 || c > kCastleCount) {
          vReport(WORLD_RULE_CASTLE_CHAIN, "house %d: chain of castles names castle %d", h, c);
          break;
        }
        // Without this stop a loop would never end. For links 3, 7, 3 the third step finds castle
        // 3 already seen, reports it and leaves the chain.
        if (seen[c]) {
          vReport(WORLD_RULE_CASTLE_CHAIN, "house %d: chain of castles loops at castle %d", h, c);
          break;
        }
        seen[c] = true;
        const int32_t owner = iReadS16(castle(c - 1) + kCastleOwnerAt);
        // A wrong owner does not end the walk, since the link to the next castle can still be
        // followed. A castle not in use is shown with owner 0.
        if (!bCastleInUse(c) || owner != h) {
          vReport(WORLD_RULE_CASTLE_CHAIN, "house %d: chain of castles holds castle %d owned by house %d", h, c,
                  bCastleInUse(c) ? owner : 0);
        }
        // The first house to reach a castle stays on record. If houses 2 and 5 both lead to castle
        // 9, chainOf[9] remains 2 and the report names 2 and 5.
        if (chainOf[c] != 0) {
          vReport(WORLD_RULE_CASTLE_CHAIN, "castle %d is in the chains of houses %d and %d", c, chainOf[c], h);
        } else {
          chainOf[c] = h;
        }
      }
    }
    for (int32_t c = 1; c <= kCastleCount; ++c) {
      if (!bCastleInUse(c)) continue;
      const int32_t owner = iReadS16(castle(c - 1) + kCastleOwnerAt);
      // Owner 0 asks for no chain, and an owner out of range is left to the number rule.
      if (owner >= 1 && owner <= kHouseCount && chainOf[c] != owner) {
        vReport(WORLD_RULE_CASTLE_CHAIN, "castle %d: owner house %d has it not in its chain of castles", c, owner);
      }
    }
  }

  // Works like the castle chains, with castles as the owners and persons as the links. The second
  // pass is narrower, because not every person has to stand in a chain.
  void vCheckPersonChains() {
    std::array<int32_t, kCommanderCount + 1> chainOf{};
    for (int32_t c = 1; c <= kCastleCount; ++c) {
      std::array<bool, kCommanderCount + 1> seen{};
      for (int32_t p = iReadS16(castle(c - 1) + kCastleFirstPersonAt); p != 0;
           p = iReadS16(person(p - 1) + kPersonNextAt)) {
        if (p < 1 || p > kCommanderCount) {
          vReport(WORLD_RULE_PERSON_CHAIN, "castle %d: chain of persons names person %d", c, p);
          break;
        }
        if (seen[p]) {
          vReport(WORLD_RULE_PERSON_CHAIN, "castle %d: chain of persons loops at person %d", c, p);
          break;
        }
        seen[p] = true;
        const int32_t home = iReadS16(person(p - 1) + kPersonCastleAt);
        if (!bPersonInUse(p) || home != c) {
          vReport(WORLD_RULE_PERSON_CHAIN, "castle %d: chain of persons holds person %d of castle %d", c, p,
                  bPersonInUse(p) ? home : 0);
        }
        if (chainOf[p] != 0) {
          vReport(WORLD_RULE_PERSON_CHAIN, "person %d is in the chains of castles %d and %d", p, chainOf[p], c);
        } else {
          chainOf[p] = c;
        }
      }
    }
    for (int32_t p = 1; p <= kCommanderCount; ++p) {
      if (!bPersonInUse(p)) continue;
      const uint8_t* r = person(p - 1);
      const int32_t status = iReadS16(r + kPersonStatusAt);
      const int32_t home = iReadS16(r + kPersonCastleAt);
      // Only persons of status 0 or 1 who lead no unit must be in the chain of their castle. A
      // unit leader is expected outside it, which vCheckPlaces tests, and other statuses are not
      // required to be listed.
      if ((status == kDaimyo || status == kRetainer) && iReadS16(r + kPersonUnitAt) == 0 && bCastleInUse(home) &&
          chainOf[p] != home) {
        vReport(WORLD_RULE_PERSON_CHAIN, "person %d of castle %d leads no unit and is missing from its chain", p,
                home);
      }
    }
  }

  // This checker takes unit number u to be record u - 1 wherever it follows a link, so a record's
  // number must agree with its place. Unused records are held to this too.
  void vCheckUnitNumbers() {
    for (int32_t i = 0; i < kUnitCount; ++i) {
      const int32_t n = iReadS16(unit(i) + kUnitNumberAt);
      if (n != i + 1) vReport(WORLD_RULE_UNIT_NUMBER, "unit record %d carries the number %d", i + 1, n);
    }
  }

  // The first pass asks whether each castle number on the map names a castle in use; the second
  // asks whether each castle's own cell carries its number. Many cells may carry the same number,
  // so the first pass alone would not show a castle standing on another's land.
  void vCheckMapCells() {
    for (int32_t i = 0; i < kMapCellRecords; ++i) {
      // Cells are stored column by column: index kMapHeight is cell (1, 0), not (0, 1). The
      // coordinates found here serve only the messages.
      const int32_t x = i / kMapHeight;
      const int32_t y = i % kMapHeight;
      const int32_t number = iReadU16(cell(i) + kCellCastleAt);
      if (number != 0 && !bCastleInUse(number)) {
        vReport(WORLD_RULE_MAP_CELL, "cell (%d, %d) carries castle number %d, which is no castle in use", x, y,
                number);
      }
      // Regions 12..15 mean no region, which the open sea has; a castle's land lies
      // in one.
      const int32_t region = iReadU16(cell(i) + kCellFlagsAt) >> 12;
      // The region is the top four bits of the flags: 0xB123 gives 11, the last real region, and
      // 0xC123 gives 12, which is none. The unsigned read keeps a set top bit from turning the
      // region negative.
      if (number != 0 && region >= kRegions) {
        vReport(WORLD_RULE_MAP_CELL, "cell (%d, %d) of castle %d is in no region", x, y, number);
      }
    }
    for (int32_t c = 1; c <= kCastleCount; ++c) {
      if (!bCastleInUse(c)) continue;
      const int32_t x = iReadS16(castle(c - 1) + kCastleXAt);
      const int32_t y = iReadS16(castle(c - 1) + kCastleYAt);
      // This must come before iCellIndex, since a point off the map has no cell to read.
      if (!bCellInside(x, y)) {
        vReport(WORLD_RULE_MAP_CELL, "castle %d stands at (%d, %d), outside the map", c, x, y);
        continue;
      }
      const int32_t number = iReadU16(cell(iCellIndex(x, y)) + kCellCastleAt);
      if (number != c) {
        vReport(WORLD_RULE_MAP_CELL, "castle %d: its cell (%d, %d) carries castle number %d", c, x, y, number);
      }
    }
  }

  // Covers plain values rather than links: the month, which is tested whatever else the world
  // holds, and the status and kind of records in use.
  void vCheckRanges() {
    const int32_t month = iReadS16(s + kGameStateSectionAt + kStateMonthAt);
    if (month < 1 || month > 12) vReport(WORLD_RULE_RANGE, "game state: month %d is outside 1..12", month);
    for (int32_t p = 1; p <= kCommanderCount; ++p) {
      if (!bPersonInUse(p)) continue;
      const int32_t status = iReadS16(person(p - 1) + kPersonStatusAt);
      if (status < 0 || status > kLastStatus) {
        vReport(WORLD_RULE_RANGE, "person %d: status %d is outside 0..%d", p, status, kLastStatus);
      }
    }
    for (int32_t u = 1; u <= kUnitCount; ++u) {
      if (!bUnitInUse(u)) continue;
      const int32_t kind = iReadS16(unit(u - 1) + kUnitKindAt);
      if (kind < 0 || kind > kLastUnitKind) {
        vReport(WORLD_RULE_RANGE, "unit %d: kind %d is outside 0..%d", u, kind, kLastUnitKind);
      }
    }
  }

  // Also false for a number out of range, so callers that want only the number rule to report
  // those test the range first.
  bool bLiving(int32_t n) const { return bPersonInUse(n) && iReadS16(person(n - 1) + kPersonStatusAt) != kDead; }

  // A person stands in a castle's chain or leads a unit, not both, and a dead one does neither.
  // The first pass notes who is in which chain, the second compares each person with the unit they
  // name, and the third goes back from unit to leader. A living person with neither place passes
  // here.
  void vCheckPlaces() {
    std::array<int32_t, kCommanderCount + 1> chainOf{};
    for (int32_t c = 1; c <= kCastleCount; ++c) {
      if (!bCastleInUse(c)) continue;
      // A chain without repeats has at most kCommanderCount persons, so counting steps is enough
      // to end a loop and no table of visited persons is needed.
      int32_t steps = 0;
      // A link out of range ends the walk silently here; vCheckPersonChains reports it.
      for (int32_t p = iReadS16(castle(c - 1) + kCastleFirstPersonAt); p >= 1 && p <= kCommanderCount;
           p = iReadS16(person(p - 1) + kPersonNextAt)) {
        // A looping chain is the person-chain rule's to report.
        if (++steps > kCommanderCount) break;
        // The first castle found is kept, so a person in two chains is not reported again by this
        // rule for that reason.
        if (chainOf[p] == 0) chainOf[p] = c;
      }
    }
    for (int32_t p = 1; p <= kCommanderCount; ++p) {
      if (!bPersonInUse(p) || p == kSpeakerRecord) continue;
      const int32_t u = iReadS16(person(p - 1) + kPersonUnitAt);
      const bool dead = iReadS16(person(p - 1) + kPersonStatusAt) == kDead;
      if (dead && (chainOf[p] != 0 || u != 0)) {
        vReport(WORLD_RULE_ONE_PLACE, "person %d is dead and still stands in castle %d's chain or unit %d", p,
                chainOf[p], u);
        // One report is enough for a dead person; going on could add a second for the same unit.
        continue;
      }
      if (u == 0) continue;
      // A unit number out of range or a unit not in use gives leader 0. As p is at least 1, that
      // never matches and the person is reported.
      const int32_t leader = bUnitInUse(u) ? iReadS16(unit(u - 1) + kUnitLeaderAt) : 0;
      if (leader != p) {
        vReport(WORLD_RULE_ONE_PLACE, "person %d names unit %d, which person %d leads", p, u, leader);
      } else if (chainOf[p] != 0) {
        vReport(WORLD_RULE_ONE_PLACE, "person %d leads unit %d and stands in the chain of castle %d", p, u,
                chainOf[p]);
      }
    }
    // The way back is needed for units that share a leader. If units 3 and 8 both name person 20,
    // who names unit 3, the pass over persons finds nothing wrong and this one reports unit 8. The
    // speaker's record has no exemption here.
    for (int32_t u = 1; u <= kUnitCount; ++u) {
      if (!bUnitInUse(u)) continue;
      const int32_t leader = iReadS16(unit(u - 1) + kUnitLeaderAt);
      const int32_t named = iReadS16(person(leader - 1) + kPersonUnitAt);
      if (named != u) vReport(WORLD_RULE_ONE_PLACE, "unit %d: its leader %d names unit %d", u, leader, named);
    }
  }

  // A holder must be in use and not dead. Holder 0 means that nobody has the item, and numbers out
  // of range belong to the number rule. Posts are not looked at, because their holder is a house.
  void vCheckHolders() {
    for (int32_t t = 1; t <= kTreasureCount; ++t) {
      const int32_t holder = iReadS16(s + kTreasureSectionAt + (t - 1) * kTreasureSaveBytes + kTreasureHolderAt);
      if (holder >= 1 && holder <= kCommanderCount && !bLiving(holder)) {
        vReport(WORLD_RULE_HOLDER, "treasure %d: its holder %d is no living person", t, holder);
      }
    }
    for (int32_t k = 1; k <= kCourtRankCount; ++k) {
      const int32_t holder = iReadS16(s + kCourtRankSectionAt + (k - 1) * kCourtRankSaveBytes + kCourtRankHolderAt);
      if (holder >= 1 && holder <= kCommanderCount && !bLiving(holder)) {
        vReport(WORLD_RULE_HOLDER, "court rank %d: its holder %d is no living person", k, holder);
      }
    }
  }

  // Marriage must be named from both sides. If person 4 names 9 and 9 names nobody, the report is
  // made once, for person 4.
  void vCheckSpouses() {
    for (int32_t p = 1; p <= kCommanderCount; ++p) {
      if (!bPersonInUse(p)) continue;
      const int32_t spouse = iReadS16(person(p - 1) + kPersonSpouseAt);
      if (spouse < 1 || spouse > kCommanderCount) continue;
      // A spouse whose record is blank counts as naming nobody, so leftover bytes there cannot
      // make the pair match.
      const int32_t back = bPersonInUse(spouse) ? iReadS16(person(spouse - 1) + kPersonSpouseAt) : 0;
      if (back != p) vReport(WORLD_RULE_SPOUSE, "person %d: spouse %d has spouse %d", p, spouse, back);
    }
  }

 public:
  // The rules on what no save holds.
  void vCheckMemory() {
    const MBattleManager& battle = gBattleManager;
    if (battle.bIsActive()) vReport(WORLD_RULE_BATTLE_IDLE, "the battle manager is active between battles");
    const struct {
      const char* name;
      const MCommanderChain* chain;
    } chains[] = {{"attacker", battle.pAttackerChain()},
                  {"defender", battle.pDefenderChain()},
                  {"attacker captive", battle.pAttackerCaptiveChain()},
                  {"defender captive", battle.pDefenderCaptiveChain()},
                  {"fallen", battle.pFallenChain()}};
    for (const auto& c : chains) {
      // A chain gives one report however many persons it holds, naming the first. The test also
      // makes sure there is a head to ask for its number.
      if (!c.chain->bIsEmpty()) {
        vReport(WORLD_RULE_BATTLE_IDLE, "the battle manager's %s chain holds person %d between battles", c.name,
                c.chain->pHead()->iNumber());
      }
    }
    // Soldiers and wounded are both tested, since either one left in a piece breaks the rule.
    // Pieces are numbered from 1 in the report.
    for (int32_t i = 0; i < kSiegePieceCount; ++i) {
      const MSiegePiece& piece = gSiegePieces[i];
      if (piece.iSoldiers() != 0 || piece.iWounded() != 0) {
        vReport(WORLD_RULE_SIEGE_PIECE, "siege piece %d holds %d soldiers and %d wounded after the siege", i + 1,
                piece.iSoldiers(), piece.iWounded());
      }
    }
  }

 private:
  const uint8_t* s;
  std::vector<MWorldViolation>* out;
  int32_t count = 0;
};

}  // namespace

const char* sWorldRuleName(EWorldRule rule) {
  // There is no default case, so a compiler that warns about unhandled enum values can point out a
  // new rule without a name. A value outside the enum falls through to the last return.
  switch (rule) {
    case WORLD_RULE_RECORD_NUMBER: return "record-number";
    case WORLD_RULE_HEAD: return "head";
    case WORLD_RULE_CASTLE_CHAIN: return "castle-chain";
    case WORLD_RULE_PERSON_CHAIN: return "person-chain";
    case WORLD_RULE_UNIT_NUMBER: return "unit-number";
    case WORLD_RULE_MAP_CELL: return "map-cell";
    case WORLD_RULE_RANGE: return "range";
    case WORLD_RULE_BATTLE_IDLE: return "battle-idle";
    case WORLD_RULE_ONE_PLACE: return "one-place";
    case WORLD_RULE_HOLDER: return "holder";
    case WORLD_RULE_SPOUSE: return "spouse";
    case WORLD_RULE_SIEGE_PIECE: return "siege-piece";
  }
  return "unknown";
}

// The span's fixed size makes the length part of the type, so the rules can use section offsets
// without testing the length. The memory rules are left out, as the bytes may not be those of the
// running world.
int32_t iCheckWorldSections(std::span<const uint8_t, kWorldSectionsBytes> sections, std::vector<MWorldViolation>* out) {
  return MChecker(sections.data(), out).iRun();
}

int32_t iCheckWorld(std::vector<MWorldViolation>* out) {
  // make_unique fills the buffer with zeros, so any byte that vBuildWorldSections does not write
  // reads as 0.
  const auto bytes = std::make_unique<uint8_t[]>(kWorldSectionsBytes);
  const std::span<uint8_t, kWorldSectionsBytes> sections(bytes.get(), kWorldSectionsBytes);
  vBuildWorldSections(sections);
  MChecker checker(sections.data(), out);
  checker.iRun();
  checker.vCheckMemory();
  // The count is read again here because iRun's own answer does not include what vCheckMemory
  // added.
  return checker.iCount();
}
