// Field battles fought unwatched, computer against computer, between two armies of
// five full sections (a thousand men each) of two houses of the first sample
// scenario: battles per second (items per second) and the days each lasted. The
// armies are made anew before every battle, so each battle starts from the same
// numbers; the scenario is loaded once a run. The sample installation comes from
// ZM_SAMPLE_DIR.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/program_services.h"
#include "battle/field/field_battle.h"
#include "host/host.h"
#include "host/scripted/scripted_host.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/draw_context.h"
#include "platform/surface.h"
#include "platform/util.h"
#include "units/unit.h"
#include "world/game_state.h"
#include "world/save_game.h"
#include "world/world.h"

namespace {

constexpr int32_t kSections = 5;
constexpr int32_t kSectionMen = 1000;

// The last two unit records, free in a scenario just loaded.
MUnit& rBenchArmy(int32_t record, MCommander& leader, MPoint cell, int32_t facing) {
  MUnit& u = gUnits[record];
  u.pSetLeader(leader);
  u.vSetNumberCap(kUnitCount);
  u.iSetNumber(record + 1);
  u.iSetKind(UNIT_ARMY);
  u.vSetPosition(cell);
  u.bSetFacing(facing);
  u.iSetGoodsCap(GOODS_PROVISIONS, 60000);
  u.iSetGoods(GOODS_PROVISIONS, 3000);
  static constexpr int32_t kTypes[kSections] = {TROOP_FOOT, TROOP_CAVALRY, TROOP_GUNS, TROOP_FOOT, TROOP_CAVALRY};
  for (int32_t i = 0; i < kSections; ++i) {
    u.iSetSectionTroopType(i, kTypes[i]);
    u.iSetSectionSoldiers(i, kSectionMen);
    u.iSetSectionCell(i, i * 2);
    u.bClearSectionSpent(i);
  }
  return u;
}

// The lords of the first two castles of different houses.
bool bTwoLords(MCastleHandle& first, MCastleHandle& second) {
  for (int32_t a = 1; a <= 64; ++a) {
    first = gWorld.pCastle(a);
    if (first.bIsNone() || !first->bIsValid() || !bInUse(first->pLord())) continue;
    for (int32_t b = a + 1; b <= 64; ++b) {
      second = gWorld.pCastle(b);
      if (second.bIsNone() || !second->bIsValid() || !bInUse(second->pLord())) continue;
      if (second->pOwner() != first->pOwner()) return true;
    }
  }
  return false;
}

// Both lords' houses are the computer's in a scenario just loaded, so every troop is
// run by the computer side; at the upper level it also weighs its tactics.
void vQuickFieldBattles(benchmark::State& state, bool upperLevel) {
  MCastleHandle first;
  MCastleHandle second;
  if (iLoadScenarioFile(0) != SAVE_OK || !bTwoLords(first, second)) {
    state.SkipWithError("the scenario did not load");
    return;
  }
  if (first->pOwner()->bIsPlayer() || second->pOwner()->bIsPlayer()) {
    state.SkipWithError("a player's house would fight");
    return;
  }
  if (upperLevel) {
    gGameState.iSetHardLevel();
  } else {
    gGameState.iClearHardLevel();
  }
  gRandomSeed = 7;
  int64_t battles = 0;
  int64_t days = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MUnit& attacker = rBenchArmy(kUnitCount - 2, *first->pLord(), first->pPosition(), 0);
    MUnit& defender = rBenchArmy(kUnitCount - 1, *second->pLord(), second->pPosition(), 2);
    state.ResumeTiming();
    gFieldBattle.vRunBattle(attacker, defender);
    benchmark::DoNotOptimize(gFieldBattle.iOutcome());
    days += gFieldBattle.iDay() + 1;
    ++battles;
  }
  state.SetItemsProcessed(battles);
  state.counters["days"] = benchmark::Counter(static_cast<double>(days), benchmark::Counter::kAvgIterations);
}

void BM_QuickFieldBattles(benchmark::State& state) { vQuickFieldBattles(state, false); }
void BM_QuickFieldBattlesUpperLevel(benchmark::State& state) { vQuickFieldBattles(state, true); }
BENCHMARK(BM_QuickFieldBattles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickFieldBattlesUpperLevel)->Unit(benchmark::kMillisecond);

}  // namespace

// The screen is made once for every run of the benchmark: the platform keeps one.
int main(int argc, char** argv) {
  const char* dir = std::getenv("ZM_SAMPLE_DIR");
  if (dir == nullptr || !std::filesystem::is_directory(dir)) {
    std::fprintf(stderr, "field_battle_bench: no sample installation (set ZM_SAMPLE_DIR)\n");
    return 1;
  }
  host::install(std::make_unique<host::ScriptedHost>(std::filesystem::path(dir)));
  vInstallProgramServices();
  if (!host::get().createMainWindow("bench") || iRegisterWindow(1, 768, 512, true) != 0 || iCreateSurfaces() != 0) {
    std::fprintf(stderr, "field_battle_bench: no screen\n");
    host::uninstall();
    return 1;
  }
  gDrawContext.vReset();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  host::uninstall();
  return 0;
}
