// The graphics manager's checks of what it reads: the pictures of a picture pack
// (the index's size against the entry's tag and area, placing the entry in the
// cache, blending and drawing it) and the palettes of "C:GRPPAL.KDX" (an entry
// that is not a whole palette or does not decode). The input is both files at
// once: the pack of the crests (slot 3) and the palette file name one file.
//
// The cache is cut to a few kilobytes for the target, so that the pictures of one
// input fill it many times over: every placement past the first few evicts, and
// pictures drawn again are found in it or read anew. A rejected palette asks the
// game for its error box and its end, which the target answers by counting them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "ui/game_services.h"
#include "ui/grpmgr.h"
#include "ui/packs.h"

namespace {

constexpr int32_t kSlot = 3;
constexpr int32_t kFirstPicture = 819;
constexpr int32_t kPictures = 147;
// Enough for every sample picture; a larger one is refused by the blend's own check.
constexpr int32_t kBlendBytes = 64 * 1024;
// A dozen of the sample's crests.
constexpr int32_t kCacheBytes = 8 * 1024;

int32_t gErrorBoxes = 0;
int32_t gQuits = 0;

struct MFuzzGrp {
  std::unique_ptr<uint8_t[]> blend = std::make_unique<uint8_t[]>(kBlendBytes);

  MFuzzGrp() {
    zmfuzz::rScreenHost();
    zmfuzz::vAliasFile("GRPPAL.KDX", "KAMON.KDX");
    MGameServices services;
    services.grpMgr.errorBox = [](const char*) { ++gErrorBoxes; };
    services.grpMgr.quitGame = [](int32_t) { ++gQuits; };
    vInstallGameServices(services);
    zmfuzz::vCheck(gGrpMgr.bInit());
    zmfuzz::vCheck(gGrpMgr.bShrinkCacheForTest(kCacheBytes));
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
    for (int32_t k = 0; k < count; ++k) {
      // Every third step an earlier picture again: found in the cache, or evicted.
      const int32_t n = kFirstPicture + (k % 3 == 2 ? k / 2 : k);
      const MPoint size = gGrpMgr.pPictureSize(n);
      if (size.x < 0) continue;
      zmfuzz::vCheck(size.x > 0 && size.y > 0);
      gGrpMgr.bBlendPictureInto(n, state.blend.get(), kBlendBytes, k % 5);
      gGrpMgr.iDrawPicture(n, k * 13 - 40, k * 7 - 20, k % 5, 16, 16);
    }
    // The cache keeps each entry whole, the entries apart, and counts its bytes.
    std::vector<const MPictureCacheEntry*> entries;
    int64_t used = 0;
    for (int32_t i = 0; i < gGrpMgr.iCacheCount(); ++i) {
      const MPictureCacheEntry& e = gGrpMgr.rCacheEntry(i);
      zmfuzz::vCheck(e.bytes >= int64_t{e.width} * e.height && e.bytes <= gGrpMgr.iTotalBytes());
      entries.push_back(&e);
      used += e.bytes;
    }
    zmfuzz::vCheck(used + gGrpMgr.iFreeBytes() == gGrpMgr.iTotalBytes());
    std::sort(entries.begin(), entries.end(),
              [](const MPictureCacheEntry* a, const MPictureCacheEntry* b) { return a->data < b->data; });
    for (size_t i = 1; i < entries.size(); ++i) {
      zmfuzz::vCheck(entries[i - 1]->data + entries[i - 1]->bytes <= entries[i]->data);
    }
  }

  for (int32_t k = 0; k < 2; ++k) {
    gGrpMgr.vSetPaletteNumber(k);
    gGrpMgr.vSetPalette();
  }
  return 0;
}
