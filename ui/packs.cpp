// Record and picture packs. Both indexes are read whole and checked against the
// file's real size before any entry is kept.

#include "ui/packs.h"

#include <cstdint>
#include <vector>

namespace {

uint32_t iLittle32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

uint32_t iLittle16(const uint8_t* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8); }

// Reads `n` bytes of the index at `offset` whole, or gives false.
bool bReadIndex(MDataFile& file, int32_t offset, int64_t n, std::vector<uint8_t>& out) {
  if (n < 0 || n > file.iFileSize()) return false;
  out.assign(static_cast<size_t>(n), 0);
  if (n == 0) return true;
  return file.iReadAt(offset, out.data(), static_cast<int32_t>(n)) == n;
}

}  // namespace

// --- Record pack ----------------------------------------------------------------------

bool MRecordPack::bOpen(const char* name, int32_t flags) {
  using namespace packformat;
  vClose();
  if (!MDataFile::bOpen(name, flags | 4)) return false;
  const int64_t fileSize = iFileSize();
  bool ok = false;
  const uint32_t count = iReadWordAt(0, 0, &ok);
  const int64_t dataStart = kRecordHeader + int64_t{kRecordIndexEntry} * count;
  std::vector<uint8_t> index;
  if (!ok || dataStart > fileSize ||
      !bReadIndex(*this, kRecordHeader, dataStart - kRecordHeader, index)) {
    MDataFile::vClose();
    return false;
  }
  std::vector<MEntry> read(count);
  for (uint32_t k = 0; k < count; ++k) {
    const uint8_t* p = index.data() + size_t{k} * kRecordIndexEntry;
    const int64_t offset = dataStart + iLittle32(p);
    const int64_t bytes = iLittle16(p + 4);
    if (offset + bytes > fileSize) {
      MDataFile::vClose();
      return false;
    }
    read[k] = {static_cast<int32_t>(offset), static_cast<int32_t>(bytes)};
  }
  entries = std::move(read);
  return true;
}

void MRecordPack::vClose() {
  MDataFile::vClose();
  entries.clear();
}

int32_t MRecordPack::iReadEntry(int32_t k, void* buffer, int32_t capacity) {
  if (k < 0 || k >= iCount() || !buffer) return 0;
  const MEntry& e = entries[static_cast<size_t>(k)];
  if (capacity < e.size) return 0;
  return iReadAt(e.offset, buffer, e.size);
}

int32_t MRecordPack::iEntrySize(int32_t k) const {
  if (k < 0 || k >= iCount()) return 0;
  return entries[static_cast<size_t>(k)].size;
}

// --- Picture pack ----------------------------------------------------------------------

bool MPicturePack::bOpen(const char* name, int32_t flags) {
  using namespace packformat;
  vClose();
  if (!MDataFile::bOpen(name, flags)) return false;
  const int64_t fileSize = iFileSize();
  bool ok = false;
  const uint32_t count = iReadLongAt(0, 0, &ok);
  const int64_t dataStart = kPictureHeader + int64_t{kPictureIndexEntry} * count;
  std::vector<uint8_t> index;
  if (!ok || dataStart > fileSize ||
      !bReadIndex(*this, kPictureHeader, dataStart - kPictureHeader, index)) {
    MDataFile::vClose();
    return false;
  }
  std::vector<MEntry> read(count);
  for (uint32_t k = 0; k < count; ++k) {
    const uint8_t* p = index.data() + size_t{k} * kPictureIndexEntry;
    const int64_t offset = dataStart + iLittle32(p);
    const int64_t bytes = iLittle32(p + 4);
    const uint64_t width = iLittle32(p + 8);
    const uint64_t height = iLittle32(p + 12);
    const uint64_t pixels = width * height;  // below 2^64 for two 32-bit numbers
    // Data reaching past the file's end means the index is not this file's: the pack
    // is refused. Data of the wrong size for its picture (neither the pixels nor the
    // pixels and their tag) spoils that one picture only; it is kept unreadable.
    if (offset + bytes > fileSize) {
      MDataFile::vClose();
      return false;
    }
    const auto size = static_cast<uint64_t>(bytes);
    const bool shaped = size == pixels || size == pixels + kPictureTagBytes;
    const bool measurable = width <= INT32_MAX && height <= INT32_MAX;
    MEntry& e = read[k];
    e.offset = static_cast<int32_t>(offset);
    e.size = static_cast<int32_t>(bytes);
    e.readable = shaped && measurable;
    if (e.readable) {
      e.width = static_cast<int32_t>(width);
      e.height = static_cast<int32_t>(height);
    }
  }
  entries = std::move(read);
  open = true;
  return true;
}

void MPicturePack::vClose() {
  MDataFile::vClose();
  entries.clear();
  open = false;
}

int32_t MPicturePack::iReadEntry(int32_t k, void* buffer, int32_t capacity) {
  if (!open || k < 0 || k >= iCount() || !buffer) return 0;
  const MEntry& e = entries[static_cast<size_t>(k)];
  if (!e.readable || capacity < e.size) return 0;
  return iReadAt(e.offset, buffer, e.size);
}

int32_t MPicturePack::iEntryBytes(int32_t k, MPoint& size) const {
  size = MPoint(0, 0);
  if (!open || k < 0 || k >= iCount()) return 0;
  const MEntry& e = entries[static_cast<size_t>(k)];
  if (!e.readable) return 0;
  size = MPoint(e.width, e.height);
  return e.size;
}

int32_t MPicturePack::iTotalBytes() const {
  // Every entry lies inside the file, so the sum stays below the file size... unless
  // entries overlap, which the format does not forbid; the sum is capped.
  int64_t total = 0;
  for (const MEntry& e : entries) total += e.size;
  return total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
}

int32_t MPicturePack::iFirstOffset() const {
  if (!open || entries.empty()) return 0;
  return entries.front().offset;
}
