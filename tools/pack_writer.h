// Writers of the three pack formats the game reads (record, picture and compressed
// packs), and the encoder of the compressed scheme. Each writer builds the whole file
// in memory; bWriteFile puts it on disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace zmtools {

using MBytes = std::vector<uint8_t>;

// One picture: width x height palette indices, rows from the top. A tagged picture
// is stored with the 6-byte header '*' '8' width16 height16 before its pixels.
struct MPicture {
  int32_t width = 0;
  int32_t height = 0;
  MBytes pixels;
  bool tagged = false;

  MPicture() = default;
  MPicture(int32_t w, int32_t h, uint8_t fill = 0)
      : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}
};

// Record pack: u16 count, then (u32 offset, u16 size) per entry. Every entry must
// be at most 65535 bytes and there may be at most 65535 of them.
MBytes pPackRecords(std::span<const MBytes> entries);

// Picture pack: u32 count, then (u32 offset, u32 size, u32 width, u32 height).
MBytes pPackPictures(std::span<const MPicture> pictures);

// The compressed scheme. The symbol table ranks the bytes by how often they occur
// in all entries together, so that frequent bytes get the short codes; back-
// references are chosen where they cost fewer bits than the literals they replace.
// The encoder emits only codes the decoder reads: prefixes of at most 31 ones,
// distances from 1 to the bytes already produced, copies that end inside the entry.
struct MSymbolTable {
  uint8_t symbol[256] = {};  // byte of each literal code
  uint8_t code[256] = {};    // literal code of each byte
};
MSymbolTable pBuildSymbolTable(std::span<const MBytes> entries);
MBytes pCompressEntry(std::span<const uint8_t> data, const MSymbolTable& table);

// Compressed pack: 16 bytes of identification, the symbol table, the big-endian
// index of (entry number, unpacked size, offset) ending 4 bytes before the first
// entry's data, then the entries. There must be at least one entry.
MBytes pPackCompressed(std::span<const MBytes> entries);

// Bit writer of the compressed scheme, most significant bit first.
class MBitWriter {
 public:
  void vPutBits(uint64_t value, int32_t count);
  // A code of the scheme: k ones, a zero, and k + 1 bits of value - (2^(k+1) - 2).
  void vPutCode(uint64_t value);
  MBytes pFinish();

 private:
  MBytes out;
  uint64_t pending = 0;
  int32_t pendingBits = 0;
};
// How many bits vPutCode spends on a value.
int32_t iCodeBits(uint64_t value);

bool bWriteFile(const std::filesystem::path& file, std::span<const uint8_t> bytes, std::string* error = nullptr);

}  // namespace zmtools
