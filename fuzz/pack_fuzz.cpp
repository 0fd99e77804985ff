// The pack readers on arbitrary files: the input is read as a compressed pack
// (every entry decoded), as a picture pack (every entry read through its checked
// index) and as a record pack. Nothing may read or write outside its buffers, and
// a decoded entry must be whole or reported unreadable.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "ui/packs.h"

namespace {

// Entries larger than this are skipped, so that one input cannot ask for gigabytes.
constexpr int32_t kLargestEntry = 1 << 18;

// One buffer for every entry of every input. An entry goes at its end, so that a
// write past the entry is a write past the buffer.
uint8_t* pEntryBuffer(int32_t bytes) {
  static const std::unique_ptr<uint8_t[]> buffer = std::make_unique<uint8_t[]>(kLargestEntry);
  return buffer.get() + (kLargestEntry - bytes);
}

void vCompressed() {
  MCompressedPack pack;
  if (!pack.bOpen("C:FUZZ.KDX", DATA_FILE_CACHE)) return;
  for (int32_t k = 0; k < pack.iCount() && k < 64; ++k) {
    const int32_t size = pack.iUnpackedSize(k);
    if (size < 0 || size > kLargestEntry) continue;
    const int32_t result = pack.iUnpackEntry(k, pEntryBuffer(size), size);
    if (result != -1 && result != size) std::abort();
  }
}

void vPictures() {
  MPicturePack pack;
  if (!pack.bOpen("C:FUZZ.KDX", DATA_FILE_CACHE)) return;
  for (int32_t k = 0; k < pack.iCount() && k < 256; ++k) {
    MPoint size;
    const int32_t bytes = pack.iEntryBytes(k, size);
    // The index was checked: every entry lies in the file and is its picture.
    const int64_t area = int64_t{size.x} * size.y;
    if (bytes != area && bytes != area + packformat::kPictureTagBytes) std::abort();
    if (bytes > kLargestEntry) continue;
    if (pack.iReadEntry(k, pEntryBuffer(bytes), bytes) != bytes) std::abort();
  }
  pack.iTotalBytes();
}

void vRecords() {
  MRecordPack pack;
  if (!pack.bOpen("C:FUZZ.KDX", DATA_FILE_CACHE)) return;
  for (int32_t k = 0; k < pack.iCount() && k < 256; ++k) {
    const int32_t bytes = pack.iEntrySize(k);
    if (pack.iReadEntry(k, pEntryBuffer(bytes), bytes) != bytes) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zmfuzz::vWriteFile("FUZZ.KDX", data, size);
  vCompressed();
  vPictures();
  vRecords();
  return 0;
}
