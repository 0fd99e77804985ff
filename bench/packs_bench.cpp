// Decoding the compressed packs (bytes of output per second) beside a plain copy of
// the same output, and drawing a picture that the graphics manager has cached.

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "host/scripted/scripted_host.h"
#include "platform/draw_context.h"
#include "platform/surface.h"
#include "tools/canvas.h"
#include "tools/pack_writer.h"
#include "tools/sample_art.h"
#include "tools/sample_palette.h"
#include "ui/grpmgr.h"
#include "ui/packs.h"

namespace {

using zmtools::MBytes;

// One scripted host with a 768 x 512 screen for the whole run.
host::ScriptedHost& bench_host() {
  // The lambda runs on the first call only, so the benchmarks that need a host share one. Its
  // steps depend on each other: the host must be installed before it can be fetched, the window
  // registered before its surfaces are created, and the draw context reset last.
  static host::ScriptedHost* installed = [] {
    host::install(std::make_unique<host::ScriptedHost>());
    host::ScriptedHost& sh = host::scripted();
    sh.createMainWindow("bench");
    iRegisterWindow(1, 768, 512, true);
    iCreateSurfaces();
    gDrawContext.vReset();
    return &sh;
  }();
  return *installed;
}

// Asking bench_host() for the folder also sets the host up on first use, so a benchmark may write
// its packs before doing anything else. An older file of the same name is replaced.
void vWrite(const std::string& name, const MBytes& bytes) {
  std::ofstream out(bench_host().root() / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Message-like data: short phrases repeated with variations, and some noise.
MBytes textLike(size_t size) {
  static const char* const kWords[] = {"の城を攻め", "様　あなたの番となりました", "兵糧", "武将",
                                       "%sは%d人の兵を率いて", "同盟を結び", "\n", "鉄砲"};
  MBytes out;
  // The fixed seed makes equal sizes give equal bytes, so the decoder and the plain copy work on
  // the same data.
  zmtools::MRandom random(7);
  while (out.size() < size) {
    const char* word = kWords[random.iBelow(8)];
    out.insert(out.end(), word, word + std::strlen(word));
    if (random.iBelow(5) == 0) out.push_back(static_cast<uint8_t>(random.iNext()));
  }
  // The last phrase usually runs past the wanted size and is cut here, perhaps inside a character;
  // the data is only ever compared as bytes.
  out.resize(size);
  return out;
}

constexpr size_t kEntryBytes = 256 * 1024;

void BM_DecodeCompressedEntry(benchmark::State& state) {
  const MBytes entry = textLike(kEntryBytes);
  const MBytes entries[] = {entry};
  vWrite("BENCH.KDX", zmtools::pPackCompressed(entries));
  MCompressedPack pack;
  if (!pack.bOpen("C:BENCH.KDX", DATA_FILE_CACHE)) {
    state.SkipWithError("cannot open the pack");
    return;
  }
  MBytes out(kEntryBytes);
  // Packing, writing and opening are done by now, so the loop times nothing but the unpacking of
  // entry 0.
  for (auto _ : state) {
    const int32_t n = pack.iUnpackEntry(0, out.data(), static_cast<int32_t>(out.size()));
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  // Compared once after the loop, which keeps the check out of the timing; a short or failed
  // decode would show here too, since the returned count is not tested.
  if (out != entry) state.SkipWithError("decoded bytes differ");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kEntryBytes));
}
BENCHMARK(BM_DecodeCompressedEntry);

void BM_MemcpySameOutput(benchmark::State& state) {
  const MBytes entry = textLike(kEntryBytes);
  MBytes out(kEntryBytes);
  for (auto _ : state) {
    std::memcpy(out.data(), entry.data(), entry.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kEntryBytes));
}
BENCHMARK(BM_MemcpySameOutput);

void BM_DecodePalette(benchmark::State& state) {
  vWrite("PAL.KDX", zmtools::pBuildPalettePack());
  MCompressedPack pack;
  pack.bOpen("C:PAL.KDX", DATA_FILE_CACHE);
  uint8_t palette[768];
  for (auto _ : state) benchmark::DoNotOptimize(pack.iUnpackEntry(0, palette, 768));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 768);
}
BENCHMARK(BM_DecodePalette);

// A portrait drawn again and again: after the first, every draw comes from the cache.
void BM_DrawCachedPicture(benchmark::State& state) {
  bench_host();
  for (const MPicturePackInfo& info : kPicturePacks) {
    // Each pack gets just one picture, its first number, so that every file of the table exists
    // before bOpenPacks.
    std::vector<zmtools::MPicture> pictures;
    pictures.push_back(zmtools::pBuildPictureNumber(info.first));
    vWrite(pStripDrivePrefix(info.file), zmtools::pPackPictures(pictures));
  }
  vWrite("GRPPAL.KDX", zmtools::pBuildPalettePack());
  gGrpMgr.bInit();
  gGrpMgr.bOpenPacks();
  const int32_t mode = static_cast<int32_t>(state.range(0));
  int32_t x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(gGrpMgr.iDrawPicture(0, x, 100, mode, 23, 16));
    // x runs 0, 64, ... 640 and then returns to 0, eleven places in all.
    x = (x + 64) % 704;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  // The manager is global, so it is reset for the run with the other raster mode to start afresh.
  vResetGrpMgrForTest();
}
BENCHMARK(BM_DrawCachedPicture)->Arg(RASTER_COPY)->Arg(RASTER_TRANSPARENT);

}  // namespace

BENCHMARK_MAIN();
