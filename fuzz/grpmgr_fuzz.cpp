// The graphics manager's checks of what it reads: the pictures of a picture pack
// (the index's size against the entry's tag and area, placing the entry in the
// cache, blending and drawing it) and the palettes of "C:GRPPAL.KDX" (an entry
// that is not a whole palette or does not decode). The input is both files at
// once: the pack of the crests (slot 3) and the palette file name one file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "ui/grpmgr.h"
#include "ui/packs.h"

namespace {

constexpr int32_t kSlot = 3;
constexpr int32_t kFirstPicture = 819;
constexpr int32_t kPictures = 147;
// Enough for every sample picture; a larger one is refused by the blend's own check.
constexpr int32_t kBlendBytes = 64 * 1024;

struct MFuzzGrp {
  std::unique_ptr<uint8_t[]> blend = std::make_unique<uint8_t[]>(kBlendBytes);

  MFuzzGrp() {
    zmfuzz::rScreenHost();
    zmfuzz::vAliasFile("GRPPAL.KDX", "KAMON.KDX");
    zmfuzz::vCheck(gGrpMgr.bInit());
    // The manager's block goes back before the host ends with the process.
    std::atexit([] { gGrpMgr.vClose(); });
  }
};

MFuzzGrp& rState() {
  static MFuzzGrp state;
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MFuzzGrp& state = rState();
  zmfuzz::vWriteFile("KAMON.KDX", data, size);

  MPicturePack& pack = gGrpMgr.rPack(kSlot);
  pack.vClose();
  gGrpMgr.iFlushCache();
  if (pack.bOpen(pPackOfSlot(kSlot)->file, 0)) {
    const int32_t count = std::min(kPictures, pack.iCount());
    for (int32_t k = 0; k < count && k < 32; ++k) {
      const int32_t n = kFirstPicture + k;
      const MPoint size = gGrpMgr.pPictureSize(n);
      if (size.x < 0) continue;
      zmfuzz::vCheck(size.x > 0 && size.y > 0);
      gGrpMgr.bBlendPictureInto(n, state.blend.get(), kBlendBytes, k % 5);
      gGrpMgr.iDrawPicture(n, k * 13 - 40, k * 7 - 20, k % 5, 16, 16);
    }
    // The cache keeps what it placed in order, each entry whole.
    for (int32_t i = 0; i < gGrpMgr.iCacheCount(); ++i) {
      const MPictureCacheEntry& e = gGrpMgr.rCacheEntry(i);
      zmfuzz::vCheck(e.bytes >= int64_t{e.width} * e.height && e.bytes <= gGrpMgr.iTotalBytes());
    }
  }

  for (int32_t k = 0; k < 2; ++k) {
    gGrpMgr.vSetPaletteNumber(k);
    gGrpMgr.vSetPalette();
  }
  return 0;
}
