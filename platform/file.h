// Files, memory blocks and disk services. Every data-file name carries a
// two-character drive prefix, "C:" for files of the installation and "A:" for files
// that came from the disc; both are read from the installation folder.
#pragma once

#include <cstddef>
#include <cstdint>

using MFileHandle = int32_t;
constexpr MFileHandle kInvalidFileHandle = -1;

class MFile {
 public:
  // Modes: 0/4 read, 1/5 write, 2/6 read and write, 3/7 create or truncate.
  bool bOpen(const char* name, int32_t mode);
  int32_t iSize();
  bool bIsOpen() const { return handle != kInvalidFileHandle; }

  MFileHandle handle = kInvalidFileHandle;
};

// A name without a valid "C:" or "A:" prefix, or one that would leave the
// installation folder, gives an invalid handle.
MFileHandle pCreateNewFile(const char* name);
MFileHandle pOpenExistingFile(const char* name, int32_t access);
bool bCloseFile(MFileHandle handle);
// Whether a file of that name is there at all, readable or not: what tells a file
// that is missing from one that is broken.
bool bFileExists(const char* name);
bool bDeleteFile(const char* name);
// Puts what was written to the file on the disk; false when the disk refused it.
bool bFlushFile(MFileHandle handle);
// Renames a file, replacing one of the new name in one step; both names carry a
// drive prefix. False leaves both files as they were.
bool bRenameFile(const char* from, const char* to);
int32_t iReadFile(MFileHandle handle, void* buffer, int32_t n);
int32_t iWriteFile(MFileHandle handle, const void* buffer, int32_t n);
int32_t iSeekFile(MFileHandle handle, int32_t distance, int32_t method);
// The name without its drive prefix, or nullptr when the prefix is missing.
const char* pStripDrivePrefix(const char* name);

enum EMemKind : uint8_t {
  MEM_NONE = 0,
  MEM_FIXED = 1,
  MEM_PAGED = 2,
  MEM_LINEAR = 4,
};

class MMemBlock {
 public:
  MMemBlock() = default;
  ~MMemBlock();
  MMemBlock(const MMemBlock&) = delete;
  MMemBlock& operator=(const MMemBlock&) = delete;

  bool bAllocate(uint32_t bytes, uint32_t flags);
  void vFree();
  uint8_t* pAt(uint32_t offset);
  int32_t iRead(uint32_t offset, void* buffer, uint32_t n);
  int32_t iWrite(uint32_t offset, const void* buffer, uint32_t n);
  int32_t iTransfer(uint32_t offset, void* buffer, uint32_t n, bool toBlock);
  int32_t iMapPages(uint32_t first, uint32_t count);
  int32_t iMapPage(uint32_t page, uint32_t frame);
  void vFreePages();

  uint32_t size = 0;
  void* systemHandle = nullptr;
  uint8_t* locked = nullptr;
  uint8_t kind = MEM_NONE;
};
int32_t iPageFrameStub();

int32_t iCurrentDrive();
// Free bytes as a 64-bit count (a large disk must not wrap to a small number), and
// the 32-bit form the game's checks compare, saturated.
uint64_t iDriveFreeBytes64(int32_t drive);
uint32_t iDriveFreeBytes(int32_t drive);
int32_t iDriveType(int32_t drive);
