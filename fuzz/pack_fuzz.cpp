// The pack readers on arbitrary files: the input is read as a compressed pack
// (its entries decoded, up to a limit), as a picture pack (every entry read through its checked
// index) and as a record pack. Nothing may read or write outside its buffers, and
// a decoded entry must be whole or reported unreadable.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "ui/packs.h"

namespace {

// Entries larger than this are skipped, and an input's entries together are decoded
// up to the second limit, so that one small input cannot ask for gigabytes, nor
// spend its run decoding megabytes that a few back-references made.
constexpr int32_t kLargestEntry = 1 << 16;
constexpr int64_t kDecodedPerInput = 1 << 16;

// One buffer for every entry of every input. An entry goes at its end, so that a
// write past the entry is a write past the buffer.
uint8_t* pEntryBuffer(int32_t bytes) {
  static const std::unique_ptr<uint8_t[]> buffer = std::make_unique<uint8_t[]>(kLargestEntry);
  return buffer.get() + (kLargestEntry - bytes);
}

void vCompressed() {
  MCompressedPack pack;
  if (!pack.bOpen("C:FUZZ.KDX", DATA_FILE_CACHE)) return;
  int64_t decoded = 0;
  for (int32_t k = 0; k < pack.iCount() && k < 64 && decoded < kDecodedPerInput; ++k) {
    const int32_t size = pack.iUnpackedSize(k);
    if (size < 0 || size > kLargestEntry) continue;
    decoded += size;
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
