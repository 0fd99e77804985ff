/*
 * Plays a loaded world month by month with no human player and reports the outcome as text, totals
 * and saved-game bytes. runHeadless drives it: it loads, seeds the generator, hands the houses
 * over, then alternates the turn engine's month with the house turns. After each month a change
 * counter compares the global world with its own copy of the month before, while a scoped guard
 * limits modal windows. December closes a year: its counts are printed, stored, summed and, on
 * request, hashed from the same bytes a save would hold.
 */
#include "turn/headless_run.h"

#include <cstdio>
#include <span>

#include "battle/field/battle_manager.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/util.h"
#include "turn/house_turns.h"
#include "turn/turn_engine.h"
#include "ui/window.h"
#include "units/unit.h"
#include "world/court_rank.h"
#include "world/game_state.h"
#include "world/save_game.h"
#include "world/world.h"

namespace {

// Clears both records of a player, the world's slots and the mark on each house, so that neither
// still names one.
void vGiveEveryHouseToTheComputer() {
  for (int32_t i = 0; i < kPlayerSlots; ++i) gWorld.vSetPlayerSlot(i, MHouseHandle());
  for (MHouse& house : gHouses) house.bUnmarkPlayer();
}

// What the houses did, counted month by month against the world as it stood the
// month before (units, castles, alliances, court ranks) and the battle manager's
// tallies.
struct MYearActivity {
  // Counts since the last December; runHeadless replaces this member alone and leaves the
  // comparison values below in place.
  MYearTotals year;
  bool unitInUse[kUnitCount] = {};
  int32_t castleOwner[kCastleCount] = {};
  bool allied[kHouseCount][kHouseCount] = {};
  int32_t rankHolder[kCourtRankCount] = {};
  // The battle manager's running tallies as last read, not counts for the year.
  int32_t fieldBattles = 0;
  int32_t sieges = 0;
  int32_t siegesWon = 0;
  int32_t captives = 0;

  // Sets the baseline and has to run before the first vCountMonth; otherwise units, owners,
  // alliances and ranks present at the start would count as new.
  void vSnapshot() {
    for (int32_t i = 0; i < kUnitCount; ++i) unitInUse[i] = gUnits[i].bIsValid();
    for (int32_t i = 0; i < kCastleCount; ++i) castleOwner[i] = iOwnerNumber(gCastles[i]);
    for (int32_t a = 0; a < kHouseCount; ++a) {
      // Only pairs with b above a are filled, so an alliance is counted once and not once from
      // each side.
      for (int32_t b = a + 1; b < kHouseCount; ++b) allied[a][b] = bAllied(a, b);
    }
    for (int32_t k = 0; k < kCourtRankCount; ++k) rankHolder[k] = iHolderNumber(k);
    vKeepBattleTallies();
  }
  // Compares the world with the stored state, then stores the new state for the next call. Only
  // the two month ends are seen: a castle lost and regained between calls adds nothing.
  void vCountMonth() {
    for (int32_t i = 0; i < kUnitCount; ++i) {
      const bool now = gUnits[i].bIsValid();
      if (now && !unitInUse[i]) ++year.unitsFormed;
      unitInUse[i] = now;
    }
    for (int32_t i = 0; i < kCastleCount; ++i) {
      const int32_t owner = iOwnerNumber(gCastles[i]);
      // Owner 0 stands for none, so a castle that loses its owner without gaining another counts
      // as well.
      if (owner != castleOwner[i]) ++year.castlesTaken;
      castleOwner[i] = owner;
    }
    for (int32_t a = 0; a < kHouseCount; ++a) {
      for (int32_t b = a + 1; b < kHouseCount; ++b) {
        const bool now = bAllied(a, b);
        if (now && !allied[a][b]) ++year.alliancesConcluded;
        // An alliance that ends with a house is no alliance broken.
        if (!now && allied[a][b] && gHouses[a].bIsValid() && gHouses[b].bIsValid()) ++year.alliancesBroken;
        allied[a][b] = now;
      }
    }
    for (int32_t k = 0; k < kCourtRankCount; ++k) {
      const int32_t holder = iHolderNumber(k);
      // A rank falling vacant adds nothing, but 0 is stored, so granting it again later counts,
      // even to the same holder.
      if (holder != 0 && holder != rankHolder[k]) ++year.courtRanksGranted;
      rankHolder[k] = holder;
    }
    // The manager's tallies keep running, so the month's share is the difference: 7 battles at the
    // last reading and 9 now add 2. The new readings are stored only after all four differences
    // are taken.
    year.fieldBattles += gBattleManager.iFieldBattlesFought() - fieldBattles;
    year.sieges += gBattleManager.iSiegesFought() - sieges;
    year.siegesWon += gBattleManager.iSiegesWon() - siegesWon;
    year.captivesTaken += gBattleManager.iCaptivesTaken() - captives;
    vKeepBattleTallies();
  }
  void vKeepBattleTallies() {
    fieldBattles = gBattleManager.iFieldBattlesFought();
    sieges = gBattleManager.iSiegesFought();
    siegesWon = gBattleManager.iSiegesWon();
    captives = gBattleManager.iCaptivesTaken();
  }
  // The validity and ownership tests come first, so pOwner is followed only for a castle that has
  // an owner.
  static int32_t iOwnerNumber(const MCastle& castle) {
    return castle.bIsValid() && !castle.bHasNoOwner() ? castle.pOwner()->iNumber() : 0;
  }
  static bool bAllied(int32_t a, int32_t b) {
    return gHouses[a].bIsValid() && gHouses[b].bIsValid() && gHouses[a].bIsAlliedWith(gHouses[b]);
  }
  static int32_t iHolderNumber(int32_t k) {
    const MCommanderHandle holder = gCourtRanks[k].pHolder();
    return holder.bIsNone() ? 0 : holder->iNumber();
  }
};

// The modal runs of the game's windows held to a fixed number of polls for the run,
// and the test control as it was given back after it.
class MModalWatch {
 public:
  // Keeps the limit and both counters as they stand, so the results cover only what happens during
  // this object's life.
  MModalWatch() : saved(gModalTestControl.pumpLimit), runs(gModalTestControl.runs),
                  hits(gModalTestControl.limitHits) {
    // Zero or less is taken as no limit set; a positive one stays.
    if (gModalTestControl.pumpLimit <= 0) gModalTestControl.pumpLimit = kHeadlessModalPumpLimit;
  }
  ~MModalWatch() { gModalTestControl.pumpLimit = saved; }
  MModalWatch(const MModalWatch&) = delete;
  MModalWatch& operator=(const MModalWatch&) = delete;
  int32_t iRuns() const { return gModalTestControl.runs - runs; }
  int32_t iWaits() const { return gModalTestControl.limitHits - hits; }

 private:
  int32_t saved;
  int32_t runs;
  int32_t hits;
};

}  // namespace

// The header fills the front of the buffer and the world sections follow at kSaveHeaderBytes. The
// fixed-size span requires kSaveFileBytes to be at least the two sizes together.
std::vector<uint8_t> HeadlessSaveBytes() {
  std::vector<uint8_t> bytes(kSaveFileBytes);
  MSaveHeader header;
  header.vBuild(bytes.data());
  vBuildWorldSections(std::span<uint8_t, kWorldSectionsBytes>(bytes.data() + kSaveHeaderBytes, kWorldSectionsBytes));
  return bytes;
}

uint64_t iWorldDigest(const std::vector<uint8_t>& bytes) {
  uint64_t hash = kFingerprintStart;
  for (const uint8_t b : bytes) hash = uFingerprintMix(hash, b);
  return hash;
}

void vWriteGoldenDigest(std::ostream& out, const MHeadlessOptions& options, const MHeadlessResult& result) {
  out << "# The golden digest: a hash (64-bit FNV-1a) of the saved game at the end of every\n"
         "# year of one seeded headless run, which tests/turn/headless_soak_test.cpp compares.\n"
         "# A change of any of the game's outcomes changes it. When a change of the rules is\n"
         "# meant, regenerate it with\n"
         "#   scripts/golden_digest.sh\n"
         "# and give the reason in the commit's message.\n";
  // The option counts scenarios from 0 and the text from 1, so option 0 is written as 1. The years
  // are the digests actually taken, not the months asked for.
  out << "scenario " << options.scenario + 1 << " seed " << options.seed << " years " << result.yearDigests.size()
      << "\n";
  for (const auto& [year, digest] : result.yearDigests) {
    // Sixteen hexadecimal digits and the terminating null; leading zeros are kept.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    out << year << " " << text << "\n";
  }
}

bool MYearTotals::bAnythingHappened() const {
  // Field battles, sieges fought and castles changing hands are left out: a year with three
  // sieges, none won, and nothing else still counts as quiet.
  return unitsFormed + siegesWon + alliancesConcluded + alliancesBroken + captivesTaken + courtRanksGranted > 0;
}

// Adds field by field, so a new count in MYearTotals needs its own line here to reach the run's
// totals.
void MYearTotals::vAdd(const MYearTotals& other) {
  unitsFormed += other.unitsFormed;
  castlesTaken += other.castlesTaken;
  siegesWon += other.siegesWon;
  alliancesConcluded += other.alliancesConcluded;
  alliancesBroken += other.alliancesBroken;
  captivesTaken += other.captivesTaken;
  courtRanksGranted += other.courtRanksGranted;
  fieldBattles += other.fieldBattles;
  sieges += other.sieges;
}

// Quiet, quiet, active, quiet takes the run through 1, 2, 0, 1 and returns 2; an empty list
// returns 0.
int32_t iLongestQuietStretch(const std::vector<MYearTotals>& years) {
  int32_t longest = 0;
  int32_t run = 0;
  for (const MYearTotals& year : years) {
    run = year.bAnythingHappened() ? 0 : run + 1;
    if (run > longest) longest = run;
  }
  return longest;
}

void vWriteWorldTotals(std::ostream& out) {
  int64_t soldiers = 0;
  int64_t gold = 0;
  int32_t houses = 0;
  for (const MCastle& castle : gCastles) {
    if (!castle.bIsValid()) continue;
    soldiers += castle.iSoldiers();
    gold += castle.iGold();
  }
  for (const MUnit& unit : gUnits) {
    if (!unit.bIsValid()) continue;
    // An army's soldiers stand in its sections, a transport's among its goods.
    soldiers += unit.bIsFighting() ? unit.iSoldiersOfTypes(15) : unit.iSoldiers();
    gold += unit.iMoney();
  }
  out << gGameState.iYear() << "/" << gGameState.iMonth() << " houses ";
  for (const MHouse& house : gHouses) {
    if (house.bIsValid()) ++houses;
  }
  out << houses << " castles";
  for (const MHouse& house : gHouses) {
    if (house.bIsValid()) out << " " << house.iNumber() << ":" << house.iCastleCount();
  }
  out << " soldiers " << soldiers << " gold " << gold;
  int32_t byKind[kUnitKindCount] = {};
  int32_t units = 0;
  for (const MUnit& unit : gUnits) {
    if (!unit.bIsValid()) continue;
    ++units;
    const int32_t kind = unit.iKind();
    // A kind outside the table still counts in the total, so the groups in brackets may add up to
    // less than the units.
    if (kind >= 0 && kind < kUnitKindCount) ++byKind[kind];
  }
  out << " units " << units << " (armies " << byKind[UNIT_ARMY] + byKind[UNIT_NAVY] << ", transports "
      << byKind[UNIT_TRANSPORT] << ", works " << byKind[UNIT_FARMING] + byKind[UNIT_COMMERCE] + byKind[UNIT_BUILDING]
      << ", agents " << byKind[UNIT_SPY] + byKind[UNIT_NINJA] << ", envoys " << byKind[UNIT_ENVOY] << ")";
}

MHeadlessResult runHeadless(const MHeadlessOptions& options, std::ostream& out,
                            const std::function<bool()>& afterMonth) {
  MHeadlessResult result;
  result.loadResult = options.startFrom != nullptr
                          ? iLoadWorldBytes(std::span<const uint8_t>(*options.startFrom), true, false)
                          : iLoadScenarioFile(options.scenario);
  // A failed load returns before anything is written, with the save left empty.
  if (result.loadResult != SAVE_OK) return result;
  // Seeded after loading, so the first month starts from this seed whatever the load did to the
  // generator.
  gRandomSeed = options.seed;
  vGiveEveryHouseToTheComputer();
  gWorld.currentHouse = MHouseHandle();
  gWorld.iSetState(STATE_CALENDAR);
  vWriteWorldTotals(out);
  out << "\n";
  MYearActivity activity;
  activity.vSnapshot();
  // Built after the load, so windows run during loading are not counted; its destructor puts the
  // old limit back on leaving the function.
  MModalWatch modals;
  for (int32_t m = 0; m < options.months; ++m) {
    const int32_t next = gTurnEngine.iRunMonth();
    gWorld.iSetState(next);
    // Only a month that goes on to the house turns counts as run; another state skips them and
    // ends the game below.
    if (next == STATE_HOUSE_TURNS) {
      vRunHouseTurns();
      ++result.monthsRun;
    }
    activity.vCountMonth();
    // Tested again after the house turns, since play can also be left during them. Breaking here
    // skips the December block, so the unfinished year stays out of the totals.
    if (next != STATE_HOUSE_TURNS || gWorld.bLeavingPlay()) {
      result.modalWaits = modals.iWaits();
      result.endedEarly = true;
      result.endYear = gGameState.iYear();
      result.endMonth = gGameState.iMonth();
      result.endState = gWorld.state;
      const char* why = result.endState == STATE_UNIFIED       ? "one house is left"
                        : result.endState == STATE_SHOGUN_WINS ? "the shogun is allied with every house"
                                                               : "play was left";
      out << result.endYear << "/" << result.endMonth << " the game ends after " << result.monthsRun
          << " months: " << why << "\n";
      if (result.modalWaits != 0) out << "a window waited for a player: the run fails\n";
      break;
    }
    // A run that starts in mid-year closes a shorter first year, and months after the last
    // December reach neither years nor totals.
    if (gGameState.iMonth() == 12) {
      const MYearTotals& y = activity.year;
      vWriteWorldTotals(out);
      out << " formed " << y.unitsFormed << " taken " << y.castlesTaken << " sieges won " << y.siegesWon << "/"
          << y.sieges << " battles " << y.fieldBattles << " alliances +" << y.alliancesConcluded << " -"
          << y.alliancesBroken << " captives " << y.captivesTaken << " ranks " << y.courtRanksGranted << "\n";
      result.years.push_back(y);
      if (options.yearDigests) result.yearDigests.emplace_back(gGameState.iYear(), iWorldDigest(HeadlessSaveBytes()));
      result.totals.vAdd(y);
      activity.year = MYearTotals();
    }
    // Called before the waits are checked, so a window the callback leaves waiting fails the run
    // too. An empty callback means go on.
    const bool goOn = !afterMonth || afterMonth();
    if (modals.iWaits() != 0) {
      result.modalWaits = modals.iWaits();
      out << gGameState.iYear() << "/" << gGameState.iMonth() << " a window waited for a player: the run fails\n";
      break;
    }
    if (!goOn) break;
  }
  // Reached however the loop ended, so a run cut short still reports its modal runs and the world
  // as it stopped.
  result.modalRuns = modals.iRuns();
  result.save = HeadlessSaveBytes();
  return result;
}
