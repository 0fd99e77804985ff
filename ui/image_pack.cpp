#include "ui/image_pack.h"

#include "platform/draw_context.h"
#include "platform/surface.h"
#include "ui/packs.h"

MWinFramePack gWinFramePack;
MMapTilePack gMapTilePack;

MImagePack::~MImagePack() { pixels.vFree(); }

bool MImagePack::bLoad() {
  vUnload();
  const char* name = sFileName();
  if (!name) return false;
  MPicturePack pack;
  if (!pack.bOpen(name, 0)) return false;
  const int32_t total = pack.iTotalBytes();
  if (pixels.bAllocate(static_cast<uint32_t>(total), MEM_FIXED) && bReadEntries(pack)) {
    loaded = true;
  } else {
    pixels.vFree();
  }
  pack.vClose();
  return loaded;
}

void MImagePack::vUnload() {
  loaded = false;
  pixels.vFree();
}

const uint8_t* MImagePack::pEntryData(int32_t n) {
  const int32_t offset = iEntryOffset(n);
  if (offset < 0) return nullptr;
  return pixels.pAt(static_cast<uint32_t>(offset));
}

int32_t MImagePack::iDrawEntry(int32_t n, int32_t x, int32_t y, int32_t mode,
                               int32_t foreground, int32_t background) {
  if (!loaded) return 0;
  const uint8_t* data = pEntryData(n);
  const MPoint size = pSlotEntrySize(n);
  if (!data || size.x <= 0 || size.y <= 0) return 0;
  vSetLineColours(mode, foreground, background);
  return gDrawContext.iPutImage(x, y, size.x, size.y, data);
}

int32_t MImagePack::iDrawStrip(int32_t n, int32_t x, int32_t y, int32_t width, int32_t mode) {
  iDrawEntry(n, x, y, mode, 16, 16);
  for (int32_t at = x + 8; at < x + width - 8; at += 8) iDrawEntry(n + 1, at, y, mode, 16, 16);
  return iDrawEntry(n + 2, x + width - 8, y, mode, 16, 16);
}

template <int32_t kEntries>
bool MFixedImagePack<kEntries>::bReadEntries(MPicturePack& pack) {
  int64_t offset = 0;
  bool ok = true;
  for (int32_t j = 0; j < kEntries && ok; ++j) {
    MPoint size;
    const int32_t bytes = pack.iEntryBytes(j, size);
    const int64_t area = int64_t{size.x} * size.y;
    // Entries of these packs are raw pixels; one with a tag or past the block is
    // refused rather than let its pixels run into the next entry or out of the block.
    if (bytes != area || offset + area > pixels.size) {
      ok = false;
      break;
    }
    offsets[static_cast<size_t>(j)] = static_cast<int32_t>(offset);
    sizes[static_cast<size_t>(j)] = size;
    // A read of nothing (an entry the file lacks) fails the load, and so does a short
    // one (the file changed under us).
    const int32_t got = pack.iReadEntry(j, pixels.pAt(static_cast<uint32_t>(offset)), bytes);
    ok = got > 0 && got == bytes;
    offset += area;
  }
  if (!ok) {
    offsets.fill(-1);
    sizes.fill(MPoint(0, 0));
  }
  return ok;
}

template class MFixedImagePack<412>;
template class MFixedImagePack<641>;

void vResetImagePacksForTest() {
  gWinFramePack.vUnload();
  gMapTilePack.vUnload();
}
