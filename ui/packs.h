// The three pack formats of the data files:
//
//  record pack      u16 count n; n x (u32 offset, u16 size), little-endian; the
//                   offsets count from the end of the index (2 + 6 n).
//  picture pack     u32 count n; n x (u32 offset, u32 size, u32 width, u32 height),
//                   little-endian; offsets from the end of the index (4 + 16 n). An
//                   entry is width x height palette indices, rows from the top,
//                   optionally after a 6-byte header '*' '8' w16 h16.
//  compressed pack  16 bytes not read; a 256-byte symbol table; from offset 272 an
//                   index of 12-byte entries (u32 not read, u32 unpacked size, u32
//                   data offset from the start of the file), big-endian, running up
//                   to 4 bytes before the first entry's data; the entries are
//                   compressed with the program's variable-length LZ scheme.
//
// Every index is checked against the real file size before anything is allocated or
// indexed; a pack whose index does not fit its file does not open. A picture entry
// whose size disagrees with its width and height fails alone: it reads nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.h"
#include "ui/data_file.h"

// Layout constants the readers and the writers of tools/ share.
namespace packformat {
constexpr int32_t kRecordHeader = 2;
constexpr int32_t kRecordIndexEntry = 6;
constexpr int32_t kPictureHeader = 4;
constexpr int32_t kPictureIndexEntry = 16;
constexpr int32_t kPictureTagBytes = 6;  // '*' '8' width16 height16
constexpr int32_t kCompressedTableOffset = 16;
constexpr int32_t kCompressedIndexOffset = 272;
constexpr int32_t kCompressedIndexEntry = 12;
// Entry 0's data offset lies at 280; its value v gives (v - 276) / 12 entries.
constexpr int32_t kCompressedFirstDataField = 280;
constexpr int32_t kCompressedCountBase = 276;
// The longest run of 1 bits that may open a code: its value needs 33 bits.
constexpr int32_t kMaxCodePrefix = 31;
}  // namespace packformat

class MRecordPack : public MDataFile {
 public:
  bool bOpen(const char* path, int32_t flags);
  void vClose();
  // Reads entry k whole into a buffer of `capacity` bytes; 0 for k out of range or a
  // buffer too small for the entry.
  int32_t iReadEntry(int32_t k, void* buffer, int32_t capacity);
  int32_t iEntrySize(int32_t k) const;
  int32_t iCount() const { return static_cast<int32_t>(entries.size()); }

 private:
  struct MEntry {
    int32_t offset = 0;  // absolute
    int32_t size = 0;
  };
  std::vector<MEntry> entries;
};

class MPicturePack : public MDataFile {
 public:
  bool bOpen(const char* path, int32_t flags);
  void vClose();
  // Reads entry k's data into a buffer of `capacity` bytes; 0 when not open, for k
  // out of range, for an entry whose size does not match its picture, or for a
  // buffer too small for the entry.
  int32_t iReadEntry(int32_t k, void* buffer, int32_t capacity);
  // The data size of entry k, with its width and height; 0 and (0, 0) when not open,
  // out of range, or for an entry whose size does not match its picture.
  int32_t iEntryBytes(int32_t k, MPoint& size) const;
  int32_t iTotalBytes() const;
  int32_t iFirstOffset() const;
  bool bIsOpen() const { return open; }
  int32_t iCount() const { return static_cast<int32_t>(entries.size()); }

 private:
  struct MEntry {
    int32_t offset = 0;  // absolute
    int32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool readable = false;  // its size is its picture's, with or without the tag
  };
  std::vector<MEntry> entries;
  bool open = false;
};

class MCompressedPack : public MDataFile {
 public:
  bool bOpen(const char* path, int32_t flags);
  void vClose();
  int32_t iCount() const { return static_cast<int32_t>(entries.size()); }
  // Decodes entry k into a buffer of `capacity` bytes. Returns the unpacked size; 0
  // for k out of range; -1 when the entry is unreadable (its data ends early, a code
  // is malformed, a copy reaches before the entry's start or past its size) or does
  // not fit the buffer. Bytes already written to the buffer are then meaningless.
  int32_t iUnpackEntry(int32_t k, uint8_t* buffer, int32_t capacity);
  // The same into a memory block, which must be at least the unpacked size.
  int32_t iUnpackEntryToBlock(int32_t k, MMemBlock& block);
  // -1 for k out of range or a size no buffer of this program can hold.
  int32_t iUnpackedSize(int32_t k) const;
  int32_t iReadRaw(int32_t offset, void* buffer, int32_t n);
  const uint8_t* pSymbolTable() const { return symbols; }

  // The decoder's steps. A code is the count k of leading 1 bits (at most 31), a 0
  // bit, and k + 1 further bits s: (2^(k+1) - 2) + s; -1 when the data ends or the
  // prefix is too long. The unpacking steps decode n bytes from the current read
  // position and give n, or -1 for unreadable data.
  int64_t iNextPackCode();
  int32_t iUnpackInto(uint8_t* buffer, int32_t n);
  int32_t iUnpackIntoBlock(MMemBlock& block, int32_t n);
  void vResetBits();

 private:
  struct MEntry {
    uint32_t unpackedSize = 0;
    uint32_t offset = 0;
  };
  bool bRefillBytes();
  void vFillBits();

  std::vector<MEntry> entries;
  uint8_t symbols[256] = {};

  // Bit input: bytes come from the file in pieces of 1024 into `bytes`; the bits not
  // yet used sit at the top of `bitWord`.
  static constexpr int32_t kInputPiece = 1024;
  uint8_t bytes[kInputPiece] = {};
  int32_t bytesLeft = 0;
  int32_t nextByte = 0;
  uint64_t bitWord = 0;
  int32_t bitsLeft = 0;
  bool inputEnded = false;
};
