// The pack readers on arbitrary files: the input is read as a compressed pack
// (every entry decoded), as a picture pack (every entry read through its checked
// index) and as a record pack. Nothing may read or write outside its buffers, and
// a decoded entry must be whole or reported unreadable.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "ui/packs.h"

namespace {

// Entries larger than this are skipped, so that one input cannot ask for gigabytes.
constexpr int32_t kLargestEntry = 1 << 20;

host::ScriptedHost& fuzz_host() {
  static host::ScriptedHost* installed = [] {
    host::install(std::make_unique<host::ScriptedHost>());
    return &host::scripted();
  }();
  return *installed;
}

void vCompressed() {
  MCompressedPack pack;
  if (!pack.bOpen("C:FUZZ.KDX", DATA_FILE_CACHE)) return;
  std::vector<uint8_t> out;
  for (int32_t k = 0; k < pack.iCount() && k < 64; ++k) {
    const int32_t size = pack.iUnpackedSize(k);
    if (size < 0 || size > kLargestEntry) continue;
    out.assign(static_cast<size_t>(size), 0);
    const int32_t result = pack.iUnpackEntry(k, out.data(), size);
    if (result != -1 && result != size) std::abort();
  }
}

void vPictures() {
  MPicturePack pack;
  if (!pack.bOpen("C:FUZZ.KDX", DATA_FILE_CACHE)) return;
  std::vector<uint8_t> out;
  for (int32_t k = 0; k < pack.iCount() && k < 256; ++k) {
    MPoint size;
    const int32_t bytes = pack.iEntryBytes(k, size);
    // The index was checked: every entry lies in the file and is its picture.
    const int64_t area = int64_t{size.x} * size.y;
    if (bytes != area && bytes != area + packformat::kPictureTagBytes) std::abort();
    if (bytes > kLargestEntry) continue;
    out.assign(static_cast<size_t>(bytes), 0);
    if (pack.iReadEntry(k, out.data(), bytes) != bytes) std::abort();
  }
  pack.iTotalBytes();
}

void vRecords() {
  MRecordPack pack;
  if (!pack.bOpen("C:FUZZ.KDX", DATA_FILE_CACHE)) return;
  std::vector<uint8_t> out;
  for (int32_t k = 0; k < pack.iCount() && k < 256; ++k) {
    out.assign(static_cast<size_t>(pack.iEntrySize(k)), 0);
    if (pack.iReadEntry(k, out.data(), static_cast<int32_t>(out.size())) != pack.iEntrySize(k)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::ScriptedHost& sh = fuzz_host();
  {
    std::ofstream out(sh.root() / "FUZZ.KDX", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  vCompressed();
  vPictures();
  vRecords();
  return 0;
}
