// The whole game played by the computer alone, without a window: a scenario is
// loaded, every house goes to the computer, and the months run through the
// calendar step and the cycle of house turns. The benchmark program and the tests
// share it; the host must already be installed over a folder with the scenarios.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

struct MHeadlessOptions {
  int32_t scenario = 0;  // 0..4
  int32_t months = 12;
  uint32_t seed = 1;
  // When given, the run starts from this saved game (header and sections) in place of
  // the scenario, as a player's load would; the generator is seeded all the same.
  const std::vector<uint8_t>* startFrom = nullptr;
  // Whether to take the world's digest at the end of every December (what the
  // golden digest compares); a run that does not ask spends nothing on it.
  bool yearDigests = false;
};

// What the houses did over one year of play (or over the run, summed).
struct MYearTotals {
  int32_t unitsFormed = 0;
  int32_t castlesTaken = 0;  // castles that changed hands, by any road
  int32_t siegesWon = 0;     // sieges the attacker won
  int32_t alliancesConcluded = 0;
  int32_t alliancesBroken = 0;  // between two houses that both still stand
  int32_t captivesTaken = 0;
  int32_t courtRanksGranted = 0;
  int32_t fieldBattles = 0;
  int32_t sieges = 0;

  // Something of what shows that the game is played happened: a unit formed, a
  // castle taken by siege, an alliance concluded or broken, a captive taken, a
  // court rank granted.
  bool bAnythingHappened() const;
  void vAdd(const MYearTotals& other);
};

struct MHeadlessResult {
  int32_t loadResult = 0;  // ESaveResult of loading the scenario or the saved game
  int32_t monthsRun = 0;
  // Over the years completed.
  MYearTotals totals;
  // One entry per December played.
  std::vector<MYearTotals> years;
  // The game ended before the months ran out: one house left, or the shogun allied
  // with every house. The date of the month it ended in, and the state it ended in.
  bool endedEarly = false;
  int32_t endYear = 0;
  int32_t endMonth = 0;
  int32_t endState = 0;
  // Modal runs that a window started, and those of them that waited for input until
  // the pump limit ended them; a run with any wait failed.
  int32_t modalRuns = 0;
  int32_t modalWaits = 0;
  // The world as a saved game at the end (header and sections).
  std::vector<uint8_t> save;
  // The year and iWorldDigest of the saved game at the end of every December played,
  // when the options ask for them.
  std::vector<std::pair<int32_t, uint64_t>> yearDigests;

  bool bFailed() const { return loadResult != 0 || modalWaits != 0; }
};

// The golden digest's text: a header saying how to regenerate it, a line with the
// scenario (1..5), seed and years, and a line "year digest" for each year.
void vWriteGoldenDigest(std::ostream& out, const MHeadlessOptions& options, const MHeadlessResult& result);

// The polls a modal run may take in a headless run before it counts as waiting for
// a player: a notice that closes itself by its timer takes far fewer.
constexpr int32_t kHeadlessModalPumpLimit = 2000;

// The number of consecutive years in the longest stretch in which nothing happened
// (bAnythingHappened); a run with ten such years is not being played.
int32_t iLongestQuietStretch(const std::vector<MYearTotals>& years);

// The world in memory as a saved game's bytes (header and sections).
std::vector<uint8_t> HeadlessSaveBytes();
// A 64-bit FNV-1a hash of the bytes, written as 16 hexadecimal digits by the
// golden digest.
uint64_t iWorldDigest(const std::vector<uint8_t>& bytes);

// Runs the months; a line of world totals at the start and one per year of play
// go to `out`, and a line when the game ends early or a window waits. Every modal
// run is held to kHeadlessModalPumpLimit polls meanwhile (a limit a test set
// already stays), and one that reaches it stops the run as failed.
// `afterMonth`, when given, is called after every month and may stop the run by
// answering false.
MHeadlessResult runHeadless(const MHeadlessOptions& options, std::ostream& out,
                            const std::function<bool()>& afterMonth = {});

// The world's totals, without the line's end: the date, the houses in use, the
// castles of each house, the soldiers and the gold (in castles and units), and the
// units on the map by kind. The yearly line adds the year's MYearTotals.
void vWriteWorldTotals(std::ostream& out);
