// The graphics resource manager: every picture of the game has a number from 0 to
// 2656 that names an entry of one of twelve picture packs. Recently used pictures
// stay in a cache of 1 to 2 MB, most recently used first, with their data packed
// from the start of the block so that a new picture always goes at the end of the
// used run. The manager also loads the two palettes of "C:GRPPAL.KDX" (colour
// triples blue, red, green; only entries 10-245 are the game's) with instant set,
// fade-in and fade-out, and wraps the screen-update hold for the game's code.
#pragma once

#include <array>
#include <cstdint>

#include "platform/file.h"
#include "platform/geometry.h"
#include "ui/packs.h"

// One picture pack of the numbering: its file, its slot among the manager's packs,
// and the picture numbers it holds (first .. first + count - 1).
struct MPicturePackInfo {
  const char* file;
  int32_t slot;
  int32_t first;
  int32_t count;
};

constexpr int32_t kPicturePackCount = 12;
constexpr int32_t kPictureNumberCount = 2657;  // 0 .. 2656

// In picture-number order; the slot order differs for the last packs.
constexpr std::array<MPicturePackInfo, kPicturePackCount> kPicturePacks = {{
    {"C:KAODATA.KDX", 0, 0, 769},
    {"C:HEXMAP.KDX", 1, 769, 32},
    {"C:MSMAP.KDX", 2, 801, 18},
    {"C:KAMON.KDX", 3, 819, 147},
    {"C:HEXMARK.KDX", 5, 966, 205},
    {"C:HEXUNIT.KDX", 4, 1171, 1296},
    {"C:ATKMAP.KDX", 6, 2467, 12},
    {"C:ATKGRP.KDX", 7, 2479, 127},
    {"C:GaikouCG.KDX", 8, 2606, 3},
    {"C:Logo.KDX", 11, 2609, 6},
    {"C:ItemData.KDX", 10, 2615, 27},
    {"C:EvtStill.KDX", 9, 2642, 15},
}};

constexpr const char* kPaletteFile = "C:GRPPAL.KDX";
constexpr int32_t kPaletteBytes = 768;
constexpr int32_t kFirstGameColour = 10;  // the game's palettes fill entries 10-245
constexpr int32_t kGameColourCount = 236;

// The pack slot and entry of picture n; false for a number without a picture.
bool bPictureSlot(int32_t n, int32_t& slot, int32_t& entry);
// The pack of a slot (nullptr outside 0..11).
const MPicturePackInfo* pPackOfSlot(int32_t slot);

struct MPictureCacheEntry {
  int32_t width = 0;
  int32_t height = 0;
  int32_t number = -1;       // -1: empty
  uint8_t* data = nullptr;   // in the cache block; a tagged picture starts with its tag
  int32_t bytes = 0;         // width x height, plus 6 when the data starts with the tag
};

// What the manager asks of the game above it, part of the game services
// (ui/game_services.h).
struct MGrpMgrServices {
  void (*errorBox)(const char* text) = nullptr;         // the game's error box
  void (*quitGame)(int32_t code) = nullptr;             // the orderly end of the program
  void (*progressCaption)(const char* caption) = nullptr;  // start-up progress window
};

class MGrpMgr {
 public:
  static constexpr int32_t kCacheEntries = 512;
  static constexpr int32_t kCacheListLimit = 511;
  static constexpr int32_t kLargestCache = 2 * 1024 * 1024;
  static constexpr int32_t kSmallestCache = 1024 * 1024;
  static constexpr int32_t kCacheStep = 16 * 1024;

  MGrpMgr() = default;
  ~MGrpMgr();
  MGrpMgr(const MGrpMgr&) = delete;
  MGrpMgr& operator=(const MGrpMgr&) = delete;

  // --- Life cycle ----------------------------------------------------------------
  bool bInit();
  bool bOpenPacks();
  bool bReady() const { return paletteNumber != -1; }
  void vClose();

  // --- Pictures ------------------------------------------------------------------
  // Makes picture n the front entry of the cache; false when it has no picture or
  // cannot be read or placed.
  bool bLoadPicture(int32_t n);
  bool bLoadLargePicture(int32_t n) { return bLoadPicture(n); }
  int32_t iDrawPicture(int32_t n, int32_t x, int32_t y, int32_t mode, int32_t foreground,
                       int32_t background);
  void vDrawPicture(int32_t n, int32_t x, int32_t y, int32_t mode, int32_t foreground,
                    int32_t background) {
    iDrawPicture(n, x, y, mode, foreground, background);
  }
  // A strip like the image packs' (pieces n, n + 1 every 8 pixels, n + 2 at the end);
  // 0 when piece n + 2 cannot be loaded.
  int32_t iDrawStrip(int32_t n, int32_t x, int32_t y, int32_t width, int32_t mode);
  // (-1, -1) when the picture cannot be loaded.
  MPoint pPictureSize(int32_t n);
  // Combines picture n's pixels into a buffer of its width and height (at least
  // `capacity` bytes) by raster mode 0-4.
  bool bBlendPictureInto(int32_t n, uint8_t* target, int32_t capacity, int32_t mode);
  bool bBlendPictureIntoBlock(int32_t n, MMemBlock& block, uint32_t offset, int32_t mode);
  int32_t iFlushCache();
  int32_t iHoldScreen(int32_t hold);

  // Loads entry k of a compressed pack as picture number n, its size taken from the
  // 6-byte tag that starts the entry.
  bool bLoadCompressedPicture(MCompressedPack& pack, int32_t k, int32_t n);
  // An insertion whose failure nobody hears of.
  void vInsert(int32_t n, int32_t bytes) { bInsert(n, bytes); }
  // Evicts the least recently used picture; the count left.
  int32_t iRemoveEntry();
  void vReallocCache();

  // --- Palettes --------------------------------------------------------------------
  void vSetPaletteNumber(int32_t k);
  void vSetPalette();
  void vBlackPalette();
  void vFadeInPalette(int32_t steps, int32_t delay);
  void vFadeOutPalette(int32_t steps, int32_t delay);

  // --- What the cache holds (for tests and the benchmarks) ---------------------------
  int32_t iCacheCount() const { return count; }
  int32_t iFreeBytes() const { return freeBytes; }
  int32_t iTotalBytes() const { return totalBytes; }
  const MPictureCacheEntry& rCacheEntry(int32_t i) const { return cache[static_cast<size_t>(i)]; }
  int32_t iPaletteNumber() const { return paletteNumber; }
  bool bPaletteShown() const { return paletteShown; }
  MPicturePack& rPack(int32_t slot) { return packs[static_cast<size_t>(slot)]; }

  void vResetForTest();
  // A cache of `bytes` in place of the game's own size, until the next bInit or
  // vReallocCache: a few small pictures then fill it, so that a test or a fuzz
  // target reaches the eviction. False (and the game's size back) when `bytes` is
  // not a size the game could have or the block cannot be had.
  bool bShrinkCacheForTest(int32_t bytes);

 private:
  bool bInsert(int32_t n, int32_t bytes);
  void vEvictLast();
  void vDropFront();
  void vEmptyCache();
  void vRecount();
  bool bAllocateCache();
  int32_t iFindInCache(int32_t n) const;
  void vMoveToFront(int32_t i);
  const uint8_t* pFrontPixels() const;
  bool bUnpackPalette(uint8_t* out);
  void vShowProgress(int32_t dots);

  std::array<MPicturePack, kPicturePackCount> packs;
  MMemBlock block;
  std::array<MPictureCacheEntry, kCacheEntries> cache{};
  int32_t count = 0;
  int32_t freeBytes = 0;
  int32_t totalBytes = 0;
  uint8_t* freeStart = nullptr;
  int32_t paletteNumber = -1;
  bool paletteShown = false;
  bool messageGuard = false;
  bool paletteBusy = false;
};

extern MGrpMgr gGrpMgr;

// Whether the display shows colours through a palette (fades need one).
bool bPaletteDevice();

// The five blend rules on one byte and on four bytes.
void vRasterOpByte(int32_t mode, uint8_t source, uint8_t& target);
void vRasterOpLong(int32_t mode, uint32_t source, uint32_t& target);
// Draws raw pixels with screen updates held.
int32_t iDrawPixels(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* pixels);

// The 8 x 8 order in which a dissolve reveals the pixels of each block.
extern const uint8_t kDissolveOrder[8][8];
// Reveals a w x h picture over the screen at (x, y) in 8 steps, `delay` ticks apart;
// `work` is a w x h buffer.
bool bDissolveIn(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* picture,
                 uint8_t* work, int32_t mode, int32_t delay);
// The same from one memory block into another, after checking that both hold w x h
// bytes at their offsets.
bool bDissolveBlocks(int32_t x, int32_t y, int32_t w, int32_t h, MMemBlock& picture,
                     uint32_t pictureOffset, MMemBlock& work, uint32_t workOffset, int32_t mode,
                     int32_t delay);

void vResetGrpMgrForTest();
