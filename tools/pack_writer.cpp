/*
 * Turns lists of byte strings and pictures into complete pack files in memory, and writes finished
 * bytes to disk. The record and picture packs put a count and an index first, then the contents in
 * the same order. The compressed pack ranks the bytes of all its entries in one symbol table and
 * then encodes each entry separately with it, so the table must be complete before the first entry
 * is encoded. The encoder sends literals and back-references through MBitWriter, whose last
 * partial byte appears only when it is finished. Failed checks throw std::invalid_argument, while
 * a failed write returns false.
 */
#include "tools/pack_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <numeric>
#include <stdexcept>

#include "ui/packs.h"

namespace zmtools {

namespace {

// Low byte first. Bits above the requested bytes are dropped, so the value must fit: 0x1234 in 2
// bytes becomes 34 12.
void vPutLittle(MBytes& out, uint32_t value, int32_t bytes) {
  for (int32_t i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void vPutBig(MBytes& out, uint32_t value) {
  for (int32_t i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void vCheck(bool ok, const char* what) {
  if (!ok) throw std::invalid_argument(what);
}

}  // namespace

// --- Record and picture packs -----------------------------------------------------------

MBytes pPackRecords(std::span<const MBytes> entries) {
  vCheck(entries.size() <= 0xFFFF, "too many records");
  MBytes out;
  vPutLittle(out, static_cast<uint32_t>(entries.size()), 2);
  // Offsets count from the end of the index: entries of 10 and 5 bytes get 0 and 10. With both
  // limits of 65535 kept, the sum stays below 2^32.
  uint32_t offset = 0;
  for (const MBytes& e : entries) {
    vCheck(e.size() <= 0xFFFF, "record too large");
    vPutLittle(out, offset, 4);
    vPutLittle(out, static_cast<uint32_t>(e.size()), 2);
    offset += static_cast<uint32_t>(e.size());
  }
  for (const MBytes& e : entries) out.insert(out.end(), e.begin(), e.end());
  return out;
}

MBytes pPackPictures(std::span<const MPicture> pictures) {
  MBytes out;
  vPutLittle(out, static_cast<uint32_t>(pictures.size()), 4);
  uint32_t offset = 0;
  for (const MPicture& p : pictures) {
    vCheck(p.pixels.size() == static_cast<size_t>(p.width) * static_cast<size_t>(p.height),
           "picture pixels do not match its size");
    // The tag is part of the stored size; left out, the offsets after a tagged picture would fall
    // short by its length.
    const uint32_t size = static_cast<uint32_t>(p.pixels.size()) + (p.tagged ? packformat::kPictureTagBytes : 0);
    vPutLittle(out, offset, 4);
    vPutLittle(out, size, 4);
    vPutLittle(out, static_cast<uint32_t>(p.width), 4);
    vPutLittle(out, static_cast<uint32_t>(p.height), 4);
    offset += size;
  }
  for (const MPicture& p : pictures) {
    if (p.tagged) {
      out.push_back('*');
      out.push_back('8');
      vPutLittle(out, static_cast<uint32_t>(p.width), 2);
      vPutLittle(out, static_cast<uint32_t>(p.height), 2);
    }
    out.insert(out.end(), p.pixels.begin(), p.pixels.end());
  }
  return out;
}

// --- Bits and codes ----------------------------------------------------------------------

int32_t iCodeBits(uint64_t value) {
  // Adding 2 makes each group of equal code length start at a power of two: 0 and 1 give k = 0 and
  // 2 bits, 2 to 5 give k = 1 and 4 bits, 256 gives k = 7 and 16 bits.
  const int32_t k = static_cast<int32_t>(std::bit_width(value + 2)) - 2;
  return 2 * k + 2;
}

void MBitWriter::vPutBits(uint64_t value, int32_t count) {
  for (int32_t i = count - 1; i >= 0; --i) {
    pending = (pending << 1) | ((value >> i) & 1);
    // Between calls 0 to 7 bits wait in pending, so codes run on across byte boundaries.
    if (++pendingBits == 8) {
      out.push_back(static_cast<uint8_t>(pending));
      pending = 0;
      pendingBits = 0;
    }
  }
}

void MBitWriter::vPutCode(uint64_t value) {
  const int32_t k = static_cast<int32_t>(std::bit_width(value + 2)) - 2;
  vCheck(k <= packformat::kMaxCodePrefix, "code too large for the decoder");
  // This number is both the first value of the group and, written in k + 1 bits, its prefix. Value
  // 4 has k = 1 and base 2, so it goes out as 10 and then 10.
  const uint64_t base = (uint64_t{1} << (k + 1)) - 2;
  vPutBits((uint64_t{1} << (k + 1)) - 2, k + 1);  // k ones and a zero
  vPutBits(value - base, k + 1);
}

// Fills the last byte with zero bits on the right and moves the buffer out, so it must come after
// the last code.
MBytes MBitWriter::pFinish() {
  if (pendingBits > 0) {
    out.push_back(static_cast<uint8_t>(pending << (8 - pendingBits)));
    pending = 0;
    pendingBits = 0;
  }
  return std::move(out);
}

// --- The compressor ------------------------------------------------------------------------

MSymbolTable pBuildSymbolTable(std::span<const MBytes> entries) {
  std::array<uint64_t, 256> counts{};
  for (const MBytes& e : entries) {
    for (uint8_t b : e) ++counts[b];
  }
  std::array<int32_t, 256> order{};
  std::iota(order.begin(), order.end(), 0);
  // Ties keep byte order, so that the same entries always give the same table.
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return counts[static_cast<size_t>(a)] > counts[static_cast<size_t>(b)];
  });
  // The two arrays are inverse permutations of all 256 bytes, including those that never occur.
  // Rank 0 costs 2 bits, ranks 254 and 255 cost 16.
  MSymbolTable table;
  for (int32_t rank = 0; rank < 256; ++rank) {
    const auto byte = static_cast<uint8_t>(order[static_cast<size_t>(rank)]);
    table.symbol[rank] = byte;
    table.code[byte] = static_cast<uint8_t>(rank);
  }
  return table;
}

namespace {

// Lengths are stored less this amount, and iHash3 reads exactly this many bytes, so they must
// change together.
constexpr int32_t kMinMatch = 3;
constexpr int32_t kMaxMatch = 4096;
// The farthest distance, 65536, becomes code 65792, which has a prefix of 15 ones and takes 32
// bits.
constexpr int32_t kWindow = 1 << 16;
constexpr int32_t kChainDepth = 48;
constexpr int32_t kHashBits = 15;

// Needs three readable bytes at p. Different triples can share a hash, which is why the search
// compares the bytes themselves.
uint32_t iHash3(const uint8_t* p) {
  const uint32_t v = uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
  return (v * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

// At each position takes the back-reference that saves the most bits among the candidates tried,
// or else writes one literal. Empty data gives no bytes.
MBytes pCompressEntry(std::span<const uint8_t> data, const MSymbolTable& table) {
  const int32_t n = static_cast<int32_t>(data.size());
  // Bits of the literals up to each position, to price a back-reference against them.
  std::vector<int64_t> literalBits(static_cast<size_t>(n) + 1, 0);
  for (int32_t i = 0; i < n; ++i) {
    literalBits[static_cast<size_t>(i) + 1] =
        literalBits[static_cast<size_t>(i)] + iCodeBits(table.code[data[static_cast<size_t>(i)]]);
  }
  // head holds the newest position of each hash and previous links it to the older ones; -1 ends a
  // chain.
  std::vector<int32_t> head(size_t{1} << kHashBits, -1);
  std::vector<int32_t> previous(static_cast<size_t>(n), -1);
  auto insert = [&](int32_t at) {
    if (at + kMinMatch > n) return;
    const uint32_t h = iHash3(&data[static_cast<size_t>(at)]);
    previous[static_cast<size_t>(at)] = head[h];
    head[h] = at;
  };

  MBitWriter bits;
  int32_t i = 0;
  while (i < n) {
    int32_t bestLength = 0;
    int32_t bestDistance = 0;
    int64_t bestGain = 0;
    if (i + kMinMatch <= n) {
      const int32_t limit = std::min(kMaxMatch, n - i);
      int32_t candidate = head[iHash3(&data[static_cast<size_t>(i)])];
      for (int32_t depth = 0; candidate >= 0 && depth < kChainDepth; ++depth) {
        const int32_t distance = i - candidate;
        // Positions only get older along a chain, so the remaining ones would be too far as well.
        if (distance > kWindow) break;
        int32_t length = 0;
        // The match may run past i into bytes the copy itself produces: in a run of one byte,
        // distance 1 can reach up to limit.
        while (length < limit &&
               data[static_cast<size_t>(candidate + length)] == data[static_cast<size_t>(i + length)]) {
          ++length;
        }
        if (length >= kMinMatch) {
          const int64_t cost =
              iCodeBits(256 + static_cast<uint64_t>(distance)) + iCodeBits(static_cast<uint64_t>(length - kMinMatch));
          const int64_t gain =
              literalBits[static_cast<size_t>(i + length)] - literalBits[static_cast<size_t>(i)] - cost;
          // A tie keeps the nearer match. Distance 1 with length 3 costs 16 + 2 bits, so it loses
          // against three literals of 2 bits each.
          if (gain > bestGain) {
            bestGain = gain;
            bestLength = length;
            bestDistance = distance;
          }
        }
        candidate = previous[static_cast<size_t>(candidate)];
      }
    }
    if (bestLength >= kMinMatch) {
      // Literal codes end at 255, so a larger code marks a distance with a length after it.
      bits.vPutCode(256 + static_cast<uint64_t>(bestDistance));
      bits.vPutCode(static_cast<uint64_t>(bestLength - kMinMatch));
      // Positions are inserted only after the search, so none finds itself; those inside the copy
      // are added too, so that later matches can begin there.
      for (int32_t k = 0; k < bestLength; ++k) insert(i + k);
      i += bestLength;
    } else {
      bits.vPutCode(table.code[data[static_cast<size_t>(i)]]);
      insert(i);
      ++i;
    }
  }
  return bits.pFinish();
}

MBytes pPackCompressed(std::span<const MBytes> entries) {
  using namespace packformat;
  vCheck(!entries.empty(), "a compressed pack needs an entry");
  const MSymbolTable table = pBuildSymbolTable(entries);
  std::vector<MBytes> packed;
  packed.reserve(entries.size());
  for (const MBytes& e : entries) packed.push_back(pCompressEntry(e, table));

  // Identification (not read by the game), then the symbol table.
  MBytes out(kCompressedIndexOffset, 0);
  const char id[] = "ZANMARU PACK";
  std::memcpy(out.data(), id, sizeof id);
  std::memcpy(out.data() + kCompressedTableOffset, table.symbol, sizeof table.symbol);
  // Offsets here count from the start of the file, unlike in the other two packs, so this must
  // equal the length of out once the index and its closing word are written.
  const uint64_t dataStart = kCompressedCountBase + uint64_t{kCompressedIndexEntry} * entries.size();
  uint64_t offset = dataStart;
  for (size_t k = 0; k < entries.size(); ++k) {
    vCheck(offset <= 0x7FFFFFFF && entries[k].size() <= 0x7FFFFFFF, "pack too large");
    vPutBig(out, static_cast<uint32_t>(k));
    vPutBig(out, static_cast<uint32_t>(entries[k].size()));
    vPutBig(out, static_cast<uint32_t>(offset));
    offset += packed[k].size();
  }
  vPutBig(out, 0);  // the unread word that closes the index
  for (const MBytes& p : packed) out.insert(out.end(), p.begin(), p.end());
  return out;
}

bool bWriteFile(const std::filesystem::path& file, std::span<const uint8_t> bytes, std::string* error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace zmtools
