// The image packs held in memory: the window frames and the map tiles. Each is
// loaded whole from its picture pack, refusing entries that carry a tag or run
// past the block, and its entries are then drawn. The input is both files at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "ui/image_pack.h"

namespace {

void vDraw(MImagePack& pack, int32_t entries) {
  if (!pack.bLoaded()) return;
  for (int32_t n = 0; n < entries; n += 7) {
    const MPoint size = pack.pEntrySize(n);
    zmfuzz::vCheck(size.x >= 0 && size.y >= 0);
    if (size.x > 0 && size.y > 0) zmfuzz::vCheck(pack.pEntryData(n) != nullptr);
    pack.iDrawEntry(n, n % 700 - 20, n % 480 - 10, n % 5, 16, 16);
  }
  pack.iDrawStrip(entries - 3, 10, 10, 100, 0);
}

bool bReady() {
  zmfuzz::rScreenHost();
  zmfuzz::vAliasFile("MAPGRP01.KDX", "WINFRAME.KDX");
  // The packs' blocks go back before the host ends with the process.
  std::atexit(vResetImagePacksForTest);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = bReady();
  (void)ready;
  zmfuzz::vWriteFile("WINFRAME.KDX", data, size);
  gWinFramePack.bLoad();
  vDraw(gWinFramePack, MWinFramePack::kCount);
  gMapTilePack.bLoad();
  vDraw(gMapTilePack, MMapTilePack::kCount);
  return 0;
}
