// Pixel throughput of the platform layer on a 768 x 512 surface: row blits as
// copies and with a transparent key, and a line of glyph text, each beside a plain
// memcpy of the same bytes. The aim is a copy within 1.5x and a transparent blit
// within 4x of memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "host/text.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/surface.h"
#include "platform/system.h"

namespace {

constexpr int32_t kW = 768;
constexpr int32_t kH = 512;
constexpr size_t kBytes = static_cast<size_t>(kW) * kH;

// One registered and created 768 x 512 surface on the scripted host, made once.
void vEnsureScreen() {
  static bool ready = false;
  if (ready) return;
  host::install(std::make_unique<host::ScriptedHost>());
  vResetPlatformForTest();
  host::get().createMainWindow("");
  iRegisterWindow(1, kW, kH, true);
  iCreateSurfaces();
  gDrawContext.vReset();
  ready = true;
}

// A picture with about a third of its pixels at the transparent key (0, or a low
// nibble of 0 in the 16-colour mode).
std::vector<uint8_t> vPicture() {
  std::vector<uint8_t> picture(kBytes);
  uint32_t seed = 12345;
  for (uint8_t& p : picture) {
    seed = seed * 1103515245u + 12345u;
    const uint32_t r = (seed >> 16) & 0x7FFF;
    p = r % 3 == 0 ? 0 : static_cast<uint8_t>(16 + r % 240);
  }
  return picture;
}

// The visible surface as rows: row 0 first, one row step between rows.
uint8_t* pTopRow() { return pPixelAddress(0, 0); }
int32_t iStep() { return -kW; }

void BM_MemcpyScreen(benchmark::State& state) {
  const std::vector<uint8_t> source = vPicture();
  std::vector<uint8_t> target(kBytes);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), kBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}
BENCHMARK(BM_MemcpyScreen);

void BM_CopyRowsScreen(benchmark::State& state) {
  vEnsureScreen();
  const std::vector<uint8_t> source = vPicture();
  for (auto _ : state) {
    vCopyRows(source.data(), kW, pTopRow(), iStep(), kW, kH);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}
BENCHMARK(BM_CopyRowsScreen);

void BM_TransparentRowsScreen(benchmark::State& state) {
  vEnsureScreen();
  const std::vector<uint8_t> source = vPicture();
  const auto mode = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    vTransparentRows(source.data(), kW, pTopRow(), iStep(), kW, kH, mode);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}
BENCHMARK(BM_TransparentRowsScreen)->Arg(COLOUR_MODE_256)->Arg(COLOUR_MODE_16);

// The whole picture path: an 8-bit image put through the clip in the 256-colour
// mode, as the game draws its pictures.
void BM_PutImageScreen(benchmark::State& state) {
  vEnsureScreen();
  vSetColourMode(COLOUR_MODE_256);
  vSetLineColours(static_cast<int32_t>(state.range(0)), 0, 0);
  const std::vector<uint8_t> source = vPicture();
  bHoldScreen(0);  // measure drawing, not presenting
  for (auto _ : state) {
    iPutImage(0, 0, kW, kH, source.data());
    benchmark::ClobberMemory();
  }
  bHoldScreen(1);
  vSetLineColours(RASTER_COPY, 0, 0);
  vSetColourMode(COLOUR_MODE_16);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}
BENCHMARK(BM_PutImageScreen)->Arg(RASTER_COPY)->Arg(RASTER_TRANSPARENT);

// The bytes of one text line: 16 rows across the surface.
constexpr size_t kLineBytes = static_cast<size_t>(kW) * 16;

void BM_MemcpyTextLine(benchmark::State& state) {
  std::vector<uint8_t> source(kLineBytes, 31), target(kLineBytes);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), kLineBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kLineBytes);
}
BENCHMARK(BM_MemcpyTextLine);

// 48 double-byte characters fill the 768 pixels of a line.
void BM_GlyphTextLine(benchmark::State& state) {
  vEnsureScreen();
  std::string line;
  const std::string phrase = host::utf8ToSjis("天下統一の夢を追う戦国大名たち、城を築き兵を率いる。");
  while (line.size() < 96) line += phrase;
  line.resize(96);
  gDrawContext.vSetTextColours(15, 0, RASTER_TRANSPARENT);
  bHoldScreen(0);
  for (auto _ : state) {
    gDrawContext.textPos = MPoint(0, 100);
    gDrawContext.vPrintChars(line.c_str(), 96);
    benchmark::ClobberMemory();
  }
  bHoldScreen(1);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kLineBytes);
}
BENCHMARK(BM_GlyphTextLine);

}  // namespace

BENCHMARK_MAIN();
