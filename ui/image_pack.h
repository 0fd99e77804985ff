// Picture packs held wholly in memory: the window-frame pack (412 pictures: frames,
// title plates, buttons, gauges) and the map tile pack (641 tiles). Every entry is
// loaded into one block, back to back, and drawn with a raster mode.
#pragma once

#include <array>
#include <cstdint>

#include "platform/file.h"
#include "platform/geometry.h"

class MPicturePack;

class MImagePack {
 public:
  MImagePack() = default;
  virtual ~MImagePack();
  MImagePack(const MImagePack&) = delete;
  MImagePack& operator=(const MImagePack&) = delete;

  // Supplied by each pack: its file, where and how large each entry is, and how the
  // entries are read.
  virtual const char* sFileName() const { return nullptr; }
  virtual int32_t iEntryOffset(int32_t) const { return -1; }
  virtual MPoint pSlotEntrySize(int32_t) const { return MPoint(0, 0); }
  virtual bool bReadEntries(MPicturePack&) { return false; }

  bool bLoad();
  bool bLoaded() const { return loaded; }
  // Entry n's pixels, or nullptr when n has none.
  const uint8_t* pEntryData(int32_t n);
  MPoint pEntrySize(int32_t n) const { return pSlotEntrySize(n); }

  int32_t iDrawEntry(int32_t n, int32_t x, int32_t y, int32_t mode, int32_t foreground,
                     int32_t background);
  void vDrawEntry(int32_t n, int32_t x, int32_t y, int32_t mode, int32_t foreground,
                  int32_t background) {
    iDrawEntry(n, x, y, mode, foreground, background);
  }
  // A strip `width` wide: entry n at x, entry n + 1 every 8 pixels after it, entry
  // n + 2 at the right end.
  int32_t iDrawStrip(int32_t n, int32_t x, int32_t y, int32_t width, int32_t mode);

  // Frees the pixels and marks the pack not loaded (tests start each case afresh).
  void vUnload();

 protected:
  MMemBlock pixels;
  bool loaded = false;
};

// An image pack with a fixed number of entries and its tables of offsets and sizes.
template <int32_t kEntries>
class MFixedImagePack : public MImagePack {
 public:
  static constexpr int32_t kCount = kEntries;

  int32_t iEntryOffset(int32_t n) const override {
    return n >= 0 && n < kEntries ? offsets[static_cast<size_t>(n)] : -1;
  }
  MPoint pSlotEntrySize(int32_t n) const override {
    return n >= 0 && n < kEntries ? sizes[static_cast<size_t>(n)] : MPoint(0, 0);
  }
  bool bReadEntries(MPicturePack& pack) override;

 protected:
  std::array<int32_t, kEntries> offsets{};
  std::array<MPoint, kEntries> sizes{};
};

class MWinFramePack final : public MFixedImagePack<412> {
 public:
  const char* sFileName() const override { return "C:WINFRAME.KDX"; }
};

class MMapTilePack final : public MFixedImagePack<641> {
 public:
  const char* sFileName() const override { return "C:MAPGRP01.KDX"; }
};

extern MWinFramePack gWinFramePack;
extern MMapTilePack gMapTilePack;

// Both packs back to not loaded.
void vResetImagePacksForTest();
