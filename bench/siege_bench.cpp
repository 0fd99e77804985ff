// Sieges played by the computer on both sides, unwatched, on the generated map of
// every castle of the first sample scenario: sieges per second (items per second).
// Each besieged castle is attacked by five pieces of a thousand men from one of its
// neighbours of another house; the scenario is loaded anew for every round of
// sieges. The sample installation comes from ZM_SAMPLE_DIR.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/program_services.h"
#include "battle/siege/siege.h"
#include "battle/siege/siege_window.h"
#include "host/host.h"
#include "host/scripted/scripted_host.h"
#include "people/castle.h"
#include "people/house.h"
#include "platform/draw_context.h"
#include "platform/surface.h"
#include "platform/util.h"
#include "world/save_game.h"
#include "world/world.h"

namespace {

constexpr int32_t kPieces = 5;
constexpr int32_t kPieceMen = 1000;

// The neighbour of another house that sends the attackers; none when every
// neighbour is the castle's own house's.
MCastleHandle pAttackingNeighbour(const MCastleHandle& castle) {
  for (int32_t n = 0; n < 5; ++n) {
    const MCastleHandle other = castle->pNeighbour(n);
    if (other.bIsNone()) break;
    if (other->bIsValid() && other->pOwner() != castle->pOwner()) return other;
  }
  return MCastleHandle();
}

// One siege of the castle from the neighbour; 1 when it was fought.
int32_t iSiegeOf(const MCastleHandle& castle) {
  const MCastleHandle from = pAttackingNeighbour(castle);
  if (from.bIsNone() || castle->iSoldiers() == 0) return 0;
  const int32_t map = castle->iSiegeMapKind() == kSharedSiegeMapKind ? kSharedSiegeMap : castle->iId();
  if (!gSiege.bLoadMap(map)) return 0;
  for (int32_t i = 0; i < kPieces; ++i) {
    const MSiegePieceHandle piece = gSiege.pFreePiece();
    piece->vReset();
    piece->iSetMaxSoldiers(kPieceMen);
    piece->iSetMaxWounded(kPieceMen);
    piece->iSetSoldiers(kPieceMen);
    piece->vSetPosition(gSiege.pFreeSpot()->pPosition());
    piece->pSetCastle(from);
  }
  gSiege.vClearAttackerByComputer();
  gSiege.vClearDefenderByComputer();
  benchmark::DoNotOptimize(gSiege.bRunSiege(from->pOwner(), castle));
  return 1;
}

void BM_ComputerSiegesOfScenarioOne(benchmark::State& state) {
  const char* dir = std::getenv("ZM_SAMPLE_DIR");
  if (dir == nullptr || !std::filesystem::is_directory(dir)) {
    state.SkipWithError("no sample installation (set ZM_SAMPLE_DIR)");
    return;
  }
  host::install(std::make_unique<host::ScriptedHost>(std::filesystem::path(dir)));
  vInstallProgramServices();
  // The progress panel of an unwatched siege keeps the screen under it.
  if (!host::get().createMainWindow("bench") || iRegisterWindow(1, 768, 512, true) != 0 || iCreateSurfaces() != 0) {
    state.SkipWithError("no screen");
    host::uninstall();
    return;
  }
  gDrawContext.vReset();
  gSiegeWindow.vInit();
  int64_t sieges = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (iLoadScenarioFile(0) != SAVE_OK) {
      state.SkipWithError("the scenario did not load");
      break;
    }
    gRandomSeed = 7;
    state.ResumeTiming();
    for (int32_t id = 1; id <= 64; ++id) {
      const MCastleHandle castle = gWorld.pCastle(id);
      if (!castle.bIsNone() && castle->bIsValid()) sieges += iSiegeOf(castle);
    }
  }
  state.SetItemsProcessed(sieges);
  gSiegeWindow.vDestroy();
  host::uninstall();
}
BENCHMARK(BM_ComputerSiegesOfScenarioOne)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
