// The compressed pack and its decoder.
//
// The data is a stream of codes read most significant bit first. A code opens with k
// 1 bits and a 0 bit and carries k + 1 further bits s; its value is (2^(k+1) - 2) + s,
// so small values are short: 0-1 take 2 bits, 2-5 take 4, 6-13 take 6 and so on. A
// value up to 255 stands for the symbol table's byte of that number; a larger value
// v is followed by a second code m and copies m + 3 bytes from v - 256 bytes back in
// the output, one at a time, so that a copy may repeat what it is writing.
//
// The program trusted its files; this decoder stops an entry at the first thing that
// does not fit (data ending early, a prefix of more than 31 ones, a distance of 0 or
// before the entry's start, a copy past the unpacked size) and reports it unreadable.

#include <bit>
#include <cstring>
#include <vector>

#include "ui/packs.h"

namespace {

uint32_t iBig32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

bool MCompressedPack::bOpen(const char* name, int32_t flags) {
  using namespace packformat;
  vClose();
  if (!MDataFile::bOpen(name, flags)) return false;
  const int64_t fileSize = iFileSize();
  bool ok = false;
  const int64_t firstData = iReadLongAt(kCompressedFirstDataField, 1, &ok);
  // The index must reach entry 0's own field and end inside the file.
  if (!ok || firstData < kCompressedCountBase || firstData > fileSize) {
    MDataFile::vClose();
    return false;
  }
  const int64_t count = (firstData - kCompressedCountBase) / kCompressedIndexEntry;
  std::vector<uint8_t> index(static_cast<size_t>(count * kCompressedIndexEntry));
  const bool indexRead =
      index.empty() || iReadAt(kCompressedIndexOffset, index.data(),
                               static_cast<int32_t>(index.size())) == static_cast<int32_t>(index.size());
  const bool tableRead = iReadAt(kCompressedTableOffset, symbols, 256) == 256;
  if (!indexRead || !tableRead) {
    MDataFile::vClose();
    return false;
  }
  // An entry whose size or offset is nonsense stays listed; it is refused when it is
  // unpacked, so that one bad entry does not take the others with it.
  entries.resize(static_cast<size_t>(count));
  for (size_t k = 0; k < entries.size(); ++k) {
    const uint8_t* p = index.data() + k * kCompressedIndexEntry;
    entries[k] = {iBig32(p + 4), iBig32(p + 8)};
  }
  return true;
}

void MCompressedPack::vClose() {
  MDataFile::vClose();
  entries.clear();
  std::memset(symbols, 0, sizeof symbols);
  vResetBits();
}

int32_t MCompressedPack::iUnpackedSize(int32_t k) const {
  if (k < 0 || k >= iCount()) return -1;
  const uint32_t size = entries[static_cast<size_t>(k)].unpackedSize;
  return size > INT32_MAX ? -1 : static_cast<int32_t>(size);
}

int32_t MCompressedPack::iReadRaw(int32_t offset, void* buffer, int32_t n) {
  return iReadAt(offset, buffer, n);
}

int32_t MCompressedPack::iUnpackEntry(int32_t k, uint8_t* buffer, int32_t capacity) {
  if (k < 0 || k >= iCount()) return 0;
  const MEntry& e = entries[static_cast<size_t>(k)];
  const int32_t size = iUnpackedSize(k);
  if (size < 0 || size > capacity || !buffer || e.offset > static_cast<uint32_t>(iFileSize())) {
    return -1;
  }
  iSeek(static_cast<int32_t>(e.offset), 0);
  vResetBits();
  return iUnpackInto(buffer, size);
}

int32_t MCompressedPack::iUnpackEntryToBlock(int32_t k, MMemBlock& block) {
  if (k < 0 || k >= iCount()) return 0;
  uint8_t* data = block.pAt(0);
  if (!data) return -1;
  return iUnpackEntry(k, data, static_cast<int32_t>(std::min<uint32_t>(block.size, INT32_MAX)));
}

// --- Bit input -------------------------------------------------------------------------

void MCompressedPack::vResetBits() {
  bytesLeft = 0;
  nextByte = 0;
  bitWord = 0;
  bitsLeft = 0;
  inputEnded = false;
}

bool MCompressedPack::bRefillBytes() {
  if (inputEnded) return false;
  const int32_t got = iRead(bytes, kInputPiece);
  if (got <= 0) {
    inputEnded = true;
    return false;
  }
  nextByte = 0;
  bytesLeft = got;
  return true;
}

// Tops the bit word up to at least 57 bits while bytes remain.
void MCompressedPack::vFillBits() {
  while (bitsLeft <= 56) {
    if (bytesLeft == 0 && !bRefillBytes()) return;
    bitWord |= uint64_t{bytes[nextByte++]} << (56 - bitsLeft);
    bitsLeft += 8;
    --bytesLeft;
  }
}

int64_t MCompressedPack::iNextPackCode() {
  using packformat::kMaxCodePrefix;
  if (bitsLeft <= kMaxCodePrefix + 1) vFillBits();
  // Bits below the ones in use are always 0, so the run cannot count them.
  const int32_t ones = std::countl_one(bitWord);
  if (ones > kMaxCodePrefix || ones >= bitsLeft) return -1;
  const int32_t prefixBits = ones + 1;
  bitWord <<= prefixBits;
  bitsLeft -= prefixBits;
  const int32_t valueBits = ones + 1;
  if (bitsLeft < valueBits) {
    vFillBits();
    if (bitsLeft < valueBits) return -1;
  }
  const uint64_t value = bitWord >> (64 - valueBits);
  bitWord <<= valueBits;
  bitsLeft -= valueBits;
  return ((int64_t{1} << prefixBits) - 2) + static_cast<int64_t>(value);
}

int32_t MCompressedPack::iUnpackInto(uint8_t* buffer, int32_t n) {
  if (n < 0 || (n > 0 && !buffer)) return -1;
  int32_t done = 0;
  while (done < n) {
    const int64_t code = iNextPackCode();
    if (code < 0) return -1;
    if (code <= 255) {
      buffer[done++] = symbols[code];
      continue;
    }
    const int64_t extra = iNextPackCode();
    if (extra < 0) return -1;
    const int64_t distance = code - 256;
    const int64_t length = extra + 3;
    if (distance == 0 || distance > done || length > n - done) return -1;
    const uint8_t* from = buffer + done - distance;
    uint8_t* to = buffer + done;
    if (distance >= length) {
      std::memcpy(to, from, static_cast<size_t>(length));
    } else {
      // The copy overlaps what it writes: byte by byte repeats the run.
      for (int64_t i = 0; i < length; ++i) to[i] = from[i];
    }
    done += static_cast<int32_t>(length);
  }
  return n;
}

int32_t MCompressedPack::iUnpackIntoBlock(MMemBlock& block, int32_t n) {
  uint8_t* data = block.pAt(0);
  if (n < 0 || !data || static_cast<uint32_t>(n) > block.size) return -1;
  return iUnpackInto(data, n);
}
