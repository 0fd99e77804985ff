/*
 * Serves the bytes of one file from a memory copy, a handle held open, or a fresh opening for each
 * read. bOpen comes first, since it records the path and mode that later steps use and picks the
 * source. The byte, word and long reads all come down to iReadAt, which follows the cached and
 * keptOpen flags and moves the shared position.
 */
#include "ui/data_file.h"

#include <algorithm>

#include "platform/sjis.h"

namespace {

constexpr int32_t kCachePiece = 512;

}  // namespace

std::string sDataFileFault(const char* path) {
  const char* bare = pStripDrivePrefix(path);
  std::string text = bare != nullptr ? bare : (path != nullptr ? path : "");
  text += bFileExists(path) ? SJ("が壊れています") : SJ("が見つかりません");
  return text;
}

// vClose ends only the kept handle and leaves the memory copy alone, so the copy is released here.
MDataFile::~MDataFile() {
  vClose();
  memoryCopy.vFree();
}

bool MDataFile::bOpen(const char* name, int32_t flags) {
  if (!name) return false;
  // A handle kept from an earlier opening would otherwise be lost.
  vClose();
  path = name;
  openMode = (flags & DATA_FILE_MODE_MASK) | 4;

  MFile probe;
  if (!probe.bOpen(path.c_str(), openMode)) return false;
  const int32_t probedSize = probe.iSize();
  bCloseFile(probe.handle);
  if (memoryCopy.kind != MEM_NONE) return true;

  position = 0;
  cached = false;
  keptOpen = false;
  size = std::max(probedSize, 0);
  // Caching wins over keeping the handle open. A failed cache load still returns true, and reads
  // then open the file each time.
  if (flags & DATA_FILE_CACHE) {
    cached = iCacheWhole() >= 0;
  } else if (flags & DATA_FILE_KEEP_OPEN) {
    keptOpen = handle.bOpen(path.c_str(), openMode);
    return keptOpen;
  }
  return true;
}

int32_t MDataFile::iCacheWhole() {
  MFile file;
  if (!file.bOpen(path.c_str(), openMode)) return -1;
  const int32_t fileSize = file.iSize();
  if (fileSize < 0 || !memoryCopy.bAllocate(static_cast<uint32_t>(fileSize), MEM_FIXED)) {
    bCloseFile(file.handle);
    return -1;
  }
  uint8_t piece[kCachePiece];
  int32_t done = 0;
  // A file of 1300 bytes arrives as 512, 512 and 276; a short piece ends the loop, so a read that
  // stops early cannot repeat forever.
  while (done < fileSize) {
    iSeekFile(file.handle, done, 0);
    const int32_t got = iReadFile(file.handle, piece, std::min(kCachePiece, fileSize - done));
    memoryCopy.iWrite(static_cast<uint32_t>(done), piece, static_cast<uint32_t>(got));
    done += got;
    if (got < kCachePiece) break;
  }
  bCloseFile(file.handle);
  // A file that shrank while it was read is held as far as it could be read.
  size = done;
  return size;
}

void MDataFile::vClose() {
  if (handle.bIsOpen()) bCloseFile(handle.handle);
  handle.handle = kInvalidFileHandle;
  keptOpen = false;
}

int32_t MDataFile::iFileSize() { return size; }

int32_t MDataFile::iSeek(int32_t offset, int32_t origin) {
  switch (origin) {
    case 0:
      position = std::max(offset, 0);
      break;
    case 1:
      // The sum is taken in 64 bits so that it cannot overflow. With size 100, position 90 plus
      // offset 20 stops at 100, while a position already past the end may stay there.
      position = static_cast<int32_t>(
          std::clamp<int64_t>(int64_t{position} + offset, 0, std::max(size, position)));
      break;
    case 2:
      // The offset counts back from the end: 10 in a file of 100 bytes gives 90.
      position = size - std::clamp(offset, 0, size);
      break;
    default:
      break;
  }
  if (keptOpen) iSeekFile(handle.handle, position, 0);
  return position;
}

int32_t MDataFile::iReadAt(int32_t offset, void* buffer, int32_t n) {
  if (!buffer || n <= 0 || offset < 0) return 0;
  int32_t got = 0;
  if (cached) {
    got = memoryCopy.iRead(static_cast<uint32_t>(offset), buffer, static_cast<uint32_t>(n));
  } else if (keptOpen) {
    if (iSeekFile(handle.handle, offset, 0) == offset) got = iReadFile(handle.handle, buffer, n);
  } else {
    MFile file;
    if (file.bOpen(path.c_str(), openMode)) {
      if (iSeekFile(file.handle, offset, 0) == offset) got = iReadFile(file.handle, buffer, n);
      bCloseFile(file.handle);
    }
  }
  // A short read moves the position only by what was got; arguments refused above leave it
  // untouched.
  position = offset + got;
  return got;
}

int32_t MDataFile::iRead(void* buffer, int32_t n) { return iReadAt(position, buffer, n); }

int32_t MDataFile::iReadByteAt(int32_t offset) {
  uint8_t b = 0;
  return iReadAt(offset, &b, 1) == 1 ? b : -1;
}

int32_t MDataFile::iReadByte() { return iReadByteAt(position); }

uint32_t MDataFile::iReadWordAt(int32_t offset, int32_t swap, bool* ok) {
  uint8_t b[2] = {};
  const bool whole = iReadAt(offset, b, 2) == 2;
  if (ok) *ok = whole;
  if (!whole) return 0;
  // Bytes 12 34 (hex) give 0x1234 with swap and 0x3412 without.
  return swap ? (uint32_t{b[0]} << 8) | b[1] : (uint32_t{b[1]} << 8) | b[0];
}

uint32_t MDataFile::iReadWord(int32_t swap, bool* ok) { return iReadWordAt(position, swap, ok); }

uint32_t MDataFile::iReadLongAt(int32_t offset, int32_t swap, bool* ok) {
  uint8_t b[4] = {};
  const bool whole = iReadAt(offset, b, 4) == 4;
  if (ok) *ok = whole;
  if (!whole) return 0;
  if (swap) {
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
  }
  return (uint32_t{b[3]} << 24) | (uint32_t{b[2]} << 16) | (uint32_t{b[1]} << 8) | b[0];
}

uint32_t MDataFile::iReadLong(int32_t swap, bool* ok) { return iReadLongAt(position, swap, ok); }
