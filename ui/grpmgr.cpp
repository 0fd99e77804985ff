/*
 * Loads numbered pictures and the game's palettes from pack files and puts them on the screen.
 * bInit has to get the cache block and bOpenPacks the files before a picture can load. Drawing,
 * blending or measuring a picture by number goes through bLoadPicture, which leaves it at
 * cache[0]; the caller uses it at once, because a later load may move or evict it. The list is
 * ordered by use while the block holds the bytes without gaps, and vRecount keeps both in step.
 * paletteShown decides between a fade and an instant change, and the dissolves work on the
 * caller's buffers, not the cache.
 */
#include "ui/grpmgr.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/game_services.h"

MGrpMgr gGrpMgr;

namespace {

constexpr uint8_t kTag0 = '*';
constexpr uint8_t kTag1 = '8';

// Opening order of the packs at start-up: slot order, except that Logo (slot 11)
// comes before ItemData (slot 10).
constexpr int32_t kOpenOrder[kPicturePackCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 10};

void vErrorBox(const char* text) {
  if (bServiceInstalled(gGameServices.grpMgr.errorBox, "grpMgr.errorBox")) gGameServices.grpMgr.errorBox(text);
}

// This can return, so callers still have to back out after it.
void vQuit(int32_t code) {
  if (bServiceInstalled(gGameServices.grpMgr.quitGame, "grpMgr.quitGame")) gGameServices.grpMgr.quitGame(code);
}

// The length is tested first so that data shorter than a tag is not read.
bool bTagged(const uint8_t* data, int32_t bytes) {
  return bytes >= packformat::kPictureTagBytes && data[0] == kTag0 && data[1] == kTag1;
}

void vUse256Colours() {
  gText.colourMode = COLOUR_MODE_256;
  vSetColourMode(COLOUR_MODE_256);
  vSetPalettePrecision(8);
}

}  // namespace

// --- Picture numbers ---------------------------------------------------------------------

bool bPictureSlot(int32_t n, int32_t& slot, int32_t& entry) {
  // For example, 970 falls in the range that starts at 966, which gives slot 5 and entry 4. The
  // ranges do not overlap, so the first match is the only one.
  for (const MPicturePackInfo& p : kPicturePacks) {
    if (n >= p.first && n < p.first + p.count) {
      slot = p.slot;
      entry = n - p.first;
      return true;
    }
  }
  slot = -1;
  entry = -1;
  return false;
}

// Searches by slot because the table is in picture-number order: its index 4 holds slot 5.
const MPicturePackInfo* pPackOfSlot(int32_t slot) {
  for (const MPicturePackInfo& p : kPicturePacks) {
    if (p.slot == slot) return &p;
  }
  return nullptr;
}

// --- Life cycle ----------------------------------------------------------------------------

MGrpMgr::~MGrpMgr() { vClose(); }

// Setting paletteNumber last is what makes bReady true, so a first call that gets no cache leaves
// the manager not ready. A wrong pixel depth is only reported.
bool MGrpMgr::bInit() {
  if (gDrawContext.pixelDepth != 8) vErrorBox(SJ("２５６色ドライバではありません"));
  vUse256Colours();
  paletteShown = false;
  // The entries point into the block, so they are cleared before it is freed.
  if (count > 0) vEmptyCache();
  block.vFree();
  if (!bAllocateCache()) {
    vErrorBox(SJ("メモリの確保に失敗しました"));
    vQuit(1);
    return false;
  }
  paletteNumber = 0;
  return true;
}

bool MGrpMgr::bAllocateCache() {
  // Up to 65 sizes are tried, 2097152 bytes first, then 2080768, down to 1048576; the first one
  // granted is kept.
  for (int32_t size = kLargestCache; size >= kSmallestCache; size -= kCacheStep) {
    if (block.bAllocate(static_cast<uint32_t>(size), MEM_FIXED)) {
      totalBytes = size;
      freeBytes = size;
      freeStart = block.pAt(0);
      return true;
    }
    block.vFree();
  }
  totalBytes = 0;
  freeBytes = 0;
  freeStart = nullptr;
  return false;
}

void MGrpMgr::vShowProgress(int32_t dots) {
  if (!bServiceInstalled(gGameServices.grpMgr.progressCaption, "grpMgr.progressCaption")) return;
  std::string caption = SJ("初期化中");
  caption.append(static_cast<size_t>(dots), '.');
  gGameServices.grpMgr.progressCaption(caption.c_str());
}

// A file that fails to open is reported and the loop goes on, so one run names every faulty file.
// The captions grow from 2 to 13 dots: slot 0 shows two of them and slot 10 none.
bool MGrpMgr::bOpenPacks() {
  bool all = true;
  int32_t dots = 2;
  for (int32_t slot : kOpenOrder) {
    const MPicturePackInfo* info = pPackOfSlot(slot);
    if (!packs[static_cast<size_t>(slot)].bOpen(info->file, 0)) {
      // Broken rather than missing when the file is there: the player then knows
      // whether to copy it or to replace it.
      vErrorBox(sDataFileFault(info->file).c_str());
      all = false;
    }
    if (slot == 0) {
      vShowProgress(dots++);
      vShowProgress(dots++);
    } else if (slot != 10) {
      vShowProgress(dots++);
    }
  }
  MFile palette;
  // Opened only to find out early whether it can be; bUnpackPalette opens it again for each use.
  if (palette.bOpen(kPaletteFile, 0)) {
    bCloseFile(palette.handle);
  } else {
    vErrorBox(sDataFileFault(kPaletteFile).c_str());
    all = false;
  }
  if (count > 0) vEmptyCache();
  return all;
}

// paletteNumber is kept, so bReady can still be true afterwards; the null freeStart is what makes
// bInsert refuse pictures until a cache is allocated again.
void MGrpMgr::vClose() {
  vEmptyCache();
  block.vFree();
  totalBytes = 0;
  freeBytes = 0;
  freeStart = nullptr;
  for (MPicturePack& pack : packs) pack.vClose();
}

void MGrpMgr::vResetForTest() {
  vClose();
  paletteNumber = -1;
  paletteShown = false;
  messageGuard = false;
  paletteBusy = false;
}

bool MGrpMgr::bShrinkCacheForTest(int32_t bytes) {
  vEmptyCache();
  block.vFree();
  // Sizes below kSmallestCache are accepted here. The range is tested before the cast, which would
  // turn a negative size into a huge one.
  if (bytes <= 0 || bytes > kLargestCache || !block.bAllocate(static_cast<uint32_t>(bytes), MEM_FIXED)) {
    block.vFree();
    bAllocateCache();
    return false;
  }
  totalBytes = bytes;
  freeBytes = bytes;
  freeStart = block.pAt(0);
  return true;
}

void vResetGrpMgrForTest() {
  gGrpMgr.vResetForTest();
}

// --- The cache ----------------------------------------------------------------------------

int32_t MGrpMgr::iFindInCache(int32_t n) const {
  for (int32_t i = 0; i < count; ++i) {
    if (cache[static_cast<size_t>(i)].number == n) return i;
  }
  return -1;
}

// Only the list changes; the picture's bytes stay where they are. List order and address order
// therefore differ, and the last entry may lie in the middle of the block.
void MGrpMgr::vMoveToFront(int32_t i) {
  const MPictureCacheEntry moved = cache[static_cast<size_t>(i)];
  for (int32_t j = i; j > 0; --j) cache[static_cast<size_t>(j)] = cache[static_cast<size_t>(j - 1)];
  cache[0] = moved;
}

void MGrpMgr::vEmptyCache() {
  cache.fill(MPictureCacheEntry{});
  count = 0;
  vRecount();
}

// Derives freeBytes and freeStart afresh from the entries, so it must run after any change to an
// entry's bytes or to the list.
void MGrpMgr::vRecount() {
  int64_t used = 0;
  for (int32_t i = 0; i < count; ++i) {
    const MPictureCacheEntry& e = cache[static_cast<size_t>(i)];
    if (e.number != -1) used += e.bytes;
  }
  const int64_t free = int64_t{totalBytes} - used;
  if (totalBytes < 0 || free > totalBytes) {
    cache.fill(MPictureCacheEntry{});
    count = 0;
    block.vFree();
    bAllocateCache();
    return;
  }
  // More bytes in use than the block has means the entries cannot be right, so all of them are
  // dropped and the block is kept.
  if (free < 0 && count > 0) {
    cache.fill(MPictureCacheEntry{});
    count = 0;
    used = 0;
  }
  freeBytes = static_cast<int32_t>(int64_t{totalBytes} - used);
  freeStart = block.pAt(0) ? block.pAt(0) + used : nullptr;
}

// Takes the least recently used picture out and closes the gap its bytes leave.
void MGrpMgr::vEvictLast() {
  if (count <= 0) return;
  MPictureCacheEntry& last = cache[static_cast<size_t>(count - 1)];
  if (last.number != -1 && last.bytes > 0 && last.data) {
    uint8_t* gapEnd = last.data + last.bytes;
    // freeStart still marks the old end of the used run here; vRecount lowers it afterwards. With
    // pictures of 100, 50 and 30 bytes in a row, evicting the middle one moves 30 bytes from
    // offset 150 to 100, and freeStart goes from 180 to 130.
    const size_t tail = static_cast<size_t>(freeStart - gapEnd);
    std::memmove(last.data, gapEnd, tail);
    for (int32_t i = 0; i < count - 1; ++i) {
      MPictureCacheEntry& e = cache[static_cast<size_t>(i)];
      // Pictures behind the gap have moved, so their pointers follow; those before it stay.
      if (e.data && e.data > last.data) e.data -= last.bytes;
    }
  }
  last = MPictureCacheEntry{};
  --count;
  vRecount();
}

int32_t MGrpMgr::iRemoveEntry() {
  vEvictLast();
  return count;
}

// Removes the front entry, whose data is the last of the used run.
void MGrpMgr::vDropFront() {
  if (count <= 0) return;
  for (int32_t j = 0; j < count - 1; ++j) cache[static_cast<size_t>(j)] = cache[static_cast<size_t>(j + 1)];
  cache[static_cast<size_t>(count - 1)] = MPictureCacheEntry{};
  --count;
  vRecount();
}

// Makes room and puts an entry for n in front without reading anything. Its size and byte count
// stay 0 until the caller fills them in and calls vRecount; until then its space still counts as
// free. A picture as large as the whole cache is refused.
bool MGrpMgr::bInsert(int32_t n, int32_t bytes) {
  if (!freeStart || bytes < 0 || bytes > totalBytes - 1) return false;
  while (freeBytes < bytes) {
    if (freeBytes < 0 || count == 0) return false;
    vEvictLast();
  }
  // At 511 entries one is evicted, so the shift below stays inside the 512 elements.
  if (count >= kCacheListLimit) vEvictLast();
  for (int32_t j = count; j > 0; --j) cache[static_cast<size_t>(j)] = cache[static_cast<size_t>(j - 1)];
  ++count;
  // freeStart is read only now because each eviction above moves it.
  cache[0] = MPictureCacheEntry{0, 0, n, freeStart, 0};
  return true;
}

void MGrpMgr::vReallocCache() {
  vEmptyCache();
  block.vFree();
  bAllocateCache();
}

// The result is 0 in every case, since the cache is empty by then.
int32_t MGrpMgr::iFlushCache() {
  if (count > 0) vEmptyCache();
  return count;
}

// A cached picture only moves to the front; otherwise it is read from its pack straight into the
// block. On a failed read or check the new entry is dropped again, but pictures evicted to make
// room for it are gone.
bool MGrpMgr::bLoadPicture(int32_t n) {
  int32_t slot = 0;
  int32_t entry = 0;
  if (!bReady() || !bPictureSlot(n, slot, entry)) return false;
  const int32_t found = iFindInCache(n);
  if (found >= 0) {
    vMoveToFront(found);
    return true;
  }
  MPicturePack& pack = packs[static_cast<size_t>(slot)];
  MPoint size;
  const int32_t bytes = pack.iEntryBytes(entry, size);
  // A picture larger than the whole cache cannot be placed; it is reported, not
  // replaced by whatever picture happens to be in front.
  if (bytes <= 0 || !bInsert(n, bytes)) return false;
  MPictureCacheEntry& front = cache[0];
  if (pack.iReadEntry(entry, front.data, bytes) != bytes) {
    vDropFront();
    return false;
  }
  front.width = size.x;
  front.height = size.y;
  const int64_t area = int64_t{size.x} * size.y;
  // A 64 x 80 picture takes 5120 bytes untagged and 5126 with its tag.
  front.bytes = static_cast<int32_t>(area + (bTagged(front.data, bytes) ? packformat::kPictureTagBytes : 0));
  // The pack's index promised this size; data that disagrees with it (a tag where
  // none was counted, or none where one was) is not drawn.
  if (area <= 0 || front.bytes != bytes) {
    vDropFront();
    return false;
  }
  // Only now are the new bytes counted as used, which moves freeStart past them.
  vRecount();
  return true;
}

// Does not look for n in the cache first, so each call unpacks again and adds an entry. Since the
// newest is in front, iFindInCache meets it before an older one with the same number.
bool MGrpMgr::bLoadCompressedPicture(MCompressedPack& pack, int32_t k, int32_t n) {
  if (!bReady()) return false;
  const int32_t bytes = pack.iUnpackedSize(k);
  if (bytes < packformat::kPictureTagBytes || !bInsert(n, bytes)) return false;
  MPictureCacheEntry& front = cache[0];
  if (pack.iUnpackEntry(k, front.data, bytes) != bytes || !bTagged(front.data, bytes)) {
    vDropFront();
    return false;
  }
  // Width and height are stored low byte first: 0x40, 0x01 gives 320.
  const int32_t w = front.data[2] | (front.data[3] << 8);
  const int32_t h = front.data[4] | (front.data[5] << 8);
  // The product is taken in 64 bits because two 16-bit sizes can exceed a signed 32-bit value.
  if (int64_t{w} * h + packformat::kPictureTagBytes != bytes || w <= 0 || h <= 0) {
    vDropFront();
    return false;
  }
  front.width = w;
  front.height = h;
  front.bytes = bytes;
  vRecount();
  return true;
}

// The tag is recognised by the byte count exceeding the area, not by looking at the data again.
// The pointer holds only until the cache next changes.
const uint8_t* MGrpMgr::pFrontPixels() const {
  const MPictureCacheEntry& e = cache[0];
  if (!e.data) return nullptr;
  const int64_t area = int64_t{e.width} * e.height;
  return e.bytes > area ? e.data + packformat::kPictureTagBytes : e.data;
}

// --- Drawing --------------------------------------------------------------------------

int32_t MGrpMgr::iDrawPicture(int32_t n, int32_t x, int32_t y, int32_t mode,
                              int32_t foreground, int32_t background) {
  // After this cache[0] is picture n, which the lines below rely on.
  if (!bLoadPicture(n)) return 0;
  vSetLineColours(mode, foreground, background);
  return gDrawContext.iPutImage(x, y, cache[0].width, cache[0].height, pFrontPixels());
}

int32_t MGrpMgr::iDrawStrip(int32_t n, int32_t x, int32_t y, int32_t width, int32_t mode) {
  // Each piece is drawn with (mode, 16, 16); a piece that cannot be loaded is skipped.
  iDrawPicture(n, x, y, mode, 16, 16);
  // For x = 0 and width 40 the middle piece goes at 8, 16 and 24 and the end piece at 32. With
  // width 36 the end piece goes at 28, over part of the one at 24.
  for (int32_t at = x + 8; at < x + width - 8; at += 8) iDrawPicture(n + 1, at, y, mode, 16, 16);
  if (!bLoadPicture(n + 2)) return 0;
  iDrawPicture(n + 2, x + width - 8, y, mode, 16, 16);
  return 1;
}

// Loads the pixels as well, so asking for a size can evict other pictures.
MPoint MGrpMgr::pPictureSize(int32_t n) {
  if (!bLoadPicture(n)) return MPoint(-1, -1);
  return MPoint(cache[0].width, cache[0].height);
}

bool MGrpMgr::bBlendPictureInto(int32_t n, uint8_t* target, int32_t capacity, int32_t mode) {
  if (!target || !bLoadPicture(n)) return false;
  const int64_t area = int64_t{cache[0].width} * cache[0].height;
  // Tested before the first write, so a buffer that is too small stays untouched.
  if (area > capacity) return false;
  const uint8_t* source = pFrontPixels();
  for (int64_t i = 0; i < area; ++i) vRasterOpByte(mode, source[i], target[i]);
  return true;
}

bool MGrpMgr::bBlendPictureIntoBlock(int32_t n, MMemBlock& target, uint32_t offset, int32_t mode) {
  uint8_t* data = target.pAt(offset);
  if (!data || offset > target.size) return false;
  // The room is capped because the capacity is signed; a larger value would turn negative and
  // refuse every picture. An offset equal to the size leaves no room, so the blend fails.
  const uint32_t room = target.size - offset;
  return bBlendPictureInto(n, data, static_cast<int32_t>(std::min<uint32_t>(room, INT32_MAX)), mode);
}

// The sense is reversed: 1 here passes 0 to bHoldScreen, which starts the hold, and any other
// value passes 1, which ends it.
int32_t MGrpMgr::iHoldScreen(int32_t hold) { return bHoldScreen(hold == 1 ? 0 : 1) ? 1 : 0; }

// With source 0x0F and target 0x3C, XOR gives 0x33, AND 0x0C and OR 0x3F. The transparent mode
// skips source 0, and an unknown mode leaves the target alone.
void vRasterOpByte(int32_t mode, uint8_t source, uint8_t& target) {
  switch (mode) {
    case RASTER_COPY: target = source; break;
    case RASTER_XOR: target ^= source; break;
    case RASTER_AND: target &= source; break;
    case RASTER_OR: target |= source; break;
    case RASTER_TRANSPARENT:
      if (source != 0) target = source;
      break;
    default: break;
  }
}

// Works byte by byte so that the transparent mode tests each pixel by itself: source 0x00FF0011
// over 0x22334455 gives 0x22FF4411.
void vRasterOpLong(int32_t mode, uint32_t source, uint32_t& target) {
  uint32_t result = 0;
  for (int32_t shift = 0; shift < 32; shift += 8) {
    uint8_t t = static_cast<uint8_t>(target >> shift);
    vRasterOpByte(mode, static_cast<uint8_t>(source >> shift), t);
    result |= uint32_t{t} << shift;
  }
  target = result;
}

int32_t iDrawPixels(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* pixels) {
  bHoldScreen(0);
  const int32_t result = gDrawContext.iPutImage(x, y, w, h, pixels);
  bHoldScreen(1);
  return result;
}

// --- Dissolve ---------------------------------------------------------------------------

const uint8_t kDissolveOrder[8][8] = {
    {0, 0, 0, 0, 2, 2, 2, 1}, {3, 3, 5, 5, 5, 5, 2, 1}, {3, 4, 6, 6, 7, 7, 4, 1},
    {3, 4, 7, 6, 6, 7, 4, 1}, {1, 4, 7, 6, 6, 7, 4, 3}, {1, 4, 7, 7, 6, 6, 4, 3},
    {1, 2, 5, 5, 5, 5, 3, 3}, {1, 2, 2, 2, 0, 0, 0, 0},
};

// work starts as a copy of the screen and takes over the picture's pixels step by step. The order
// table holds only 0 to 7, so after the last step work equals the picture.
bool bDissolveIn(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* picture,
                 uint8_t* work, int32_t mode, int32_t delay) {
  if (!picture || !work || w <= 0 || h <= 0) return false;
  gDrawContext.vGetImage(x, y, w, h, work);
  for (uint8_t step = 0; step < 8; ++step) {
    const int32_t began = iTickCount();
    for (int32_t r = 0; r < h; ++r) {
      const uint8_t* order = kDissolveOrder[r & 7];
      const size_t row = static_cast<size_t>(r) * static_cast<size_t>(w);
      for (int32_t c = 0; c < w; ++c) {
        // The pixel at row 9, column 12 uses order row 1, column 4, which is 5, so it appears in
        // the sixth pass.
        if (order[c & 7] == step) work[row + static_cast<size_t>(c)] = picture[row + static_cast<size_t>(c)];
      }
    }
    bHoldScreen(0);
    vSetLineColours(mode, 16, 16);
    gDrawContext.iPutImage(x, y, w, h, work);
    bHoldScreen(1);
    // Time is counted from the start of the step, so drawing is part of the delay. Messages are
    // handled while waiting; with a delay of 0 or less none are.
    while (iTicksSince(iTickCount(), began) < delay) {
      iPumpMessage();
      vIdleWait();
    }
  }
  return true;
}

bool bDissolveBlocks(int32_t x, int32_t y, int32_t w, int32_t h, MMemBlock& picture,
                     uint32_t pictureOffset, MMemBlock& work, uint32_t workOffset, int32_t mode,
                     int32_t delay) {
  if (w <= 0 || h <= 0) return false;
  // The sizes are known to be positive before the cast, and 64 bits keep the sums from wrapping:
  // 70000 x 70000 is already 4900000000.
  const uint64_t area = uint64_t(w) * uint64_t(h);
  const bool pictureHolds = picture.pAt(0) && uint64_t{pictureOffset} + area <= picture.size;
  const bool workHolds = work.pAt(0) && uint64_t{workOffset} + area <= work.size;
  if (!pictureHolds || !workHolds) return false;
  return bDissolveIn(x, y, w, h, picture.pAt(pictureOffset), work.pAt(workOffset), mode, delay);
}

// --- Palettes ----------------------------------------------------------------------------

bool bPaletteDevice() { return !host::installed() || host::get().displayInfo().paletteDevice; }

// Only stores the choice; a set or fade must follow to show it. Other numbers are ignored, so -1
// cannot undo bReady, but 0 or 1 makes it true, so this belongs after bInit.
void MGrpMgr::vSetPaletteNumber(int32_t k) {
  if (k >= 0 && k < 2) paletteNumber = k;
}

// out must hold kPaletteBytes; the unpacked size is compared with that before anything is decoded
// into it.
bool MGrpMgr::bUnpackPalette(uint8_t* out) {
  MCompressedPack pack;
  if (!pack.bOpen(kPaletteFile, 0)) return false;
  // A palette entry that is not a whole palette, or that does not decode, is no
  // better than a missing one.
  const bool ok = pack.iUnpackedSize(paletteNumber) == kPaletteBytes &&
                  pack.iUnpackEntry(paletteNumber, out, kPaletteBytes) == kPaletteBytes;
  pack.vClose();
  return ok;
}

void MGrpMgr::vSetPalette() {
  // paletteBusy turns away a call that arrives while another is still setting the palette.
  if (!bReady() || paletteBusy) return;
  paletteBusy = true;
  uint8_t palette[kPaletteBytes];
  if (!bUnpackPalette(palette)) {
    paletteBusy = false;
    // paletteBusy is already clear here, so a call made while the error box is up gets this far
    // again; messageGuard keeps it from opening a second box.
    if (messageGuard) return;
    messageGuard = true;
    vErrorBox(SJ("パレットデータファイルが見つかりません\nもう一度インストールし直してみてください"));
    messageGuard = false;
    vQuit(1);
    return;
  }
  vUse256Colours();
  // Skips the first 10 triples, 30 bytes, and hands over the 236 that belong to entries 10 to 245.
  vSetPaletteColours(kFirstGameColour, kGameColourCount, palette + 3 * kFirstGameColour);
  paletteShown = true;
  paletteBusy = false;
}

// Needs no bInit, and clearing paletteShown lets the next vFadeInPalette really fade.
void MGrpMgr::vBlackPalette() {
  vUse256Colours();
  const uint8_t black[3 * kGameColourCount] = {};
  vSetPaletteColours(kFirstGameColour, kGameColourCount, black);
  paletteShown = false;
}

void MGrpMgr::vFadeInPalette(int32_t steps, int32_t delay) {
  if (!bReady()) return;
  uint8_t palette[kPaletteBytes];
  // Unlike vSetPalette, a missing palette ends this quietly and leaves the screen as it is.
  if (!bUnpackPalette(palette)) return;
  vUse256Colours();
  const uint8_t* colours = palette + 3 * kFirstGameColour;
  // Colours already on show, or a display without a palette, are set at once with no fade.
  if (!bPaletteDevice() || paletteShown) {
    vSetPaletteColours(kFirstGameColour, kGameColourCount, colours);
  } else {
    vFadePalette(kFirstGameColour, kGameColourCount, colours, steps, delay);
  }
  paletteShown = true;
}

void MGrpMgr::vFadeOutPalette(int32_t steps, int32_t delay) {
  if (!bReady()) return;
  vUse256Colours();
  const uint8_t black[3 * kGameColourCount] = {};
  // The mirror of the fade-in: with nothing on show there is nothing to fade from, so black is set
  // directly.
  if (!bPaletteDevice() || !paletteShown) {
    vSetPaletteColours(kFirstGameColour, kGameColourCount, black);
  } else {
    vFadePalette(kFirstGameColour, kGameColourCount, black, steps, delay);
  }
  paletteShown = false;
}
