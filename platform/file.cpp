// Files, memory blocks and disk services over the host.
//
// The host resolves every name inside the installation folder (no absolute names,
// no "..", "\" as "/", letter case ignored); this layer checks and drops the drive
// prefix and keeps the program's 32-bit counts honest.

#include "platform/file.h"

#include <algorithm>
#include <limits>
#include <string>

#include "host/host.h"
#include "platform/util.h"

namespace {

bool bValidHandle(MFileHandle handle) { return handle != kInvalidFileHandle; }

// The host's answer as the program's 32-bit byte count: never negative, never more
// than was asked for.
int32_t iByteCount(int64_t done, int32_t asked) {
  if (done < 0) return 0;
  return static_cast<int32_t>(std::min<int64_t>(done, asked));
}

MFileHandle pOpenStripped(const char* name, host::FileMode mode) {
  const char* rest = pStripDrivePrefix(name);
  if (!rest || !*rest) return kInvalidFileHandle;
  const host::FileHandle handle = host::get().openFile(rest, mode);
  return handle < 0 ? kInvalidFileHandle : handle;
}

}  // namespace

const char* pStripDrivePrefix(const char* name) {
  if (!name) return nullptr;
  const char drive = name[0];
  const bool known = drive == 'C' || drive == 'c' || drive == 'A' || drive == 'a';
  if (!known || name[1] != ':') return nullptr;
  return name + 2;
}

// --- File object and functions ---------------------------------------------------------

bool MFile::bOpen(const char* name, int32_t mode) {
  // Bit 2 of the mode has no meaning; anything past the eight modes is refused.
  if (mode < 0 || mode > 7) {
    handle = kInvalidFileHandle;
    return false;
  }
  switch (mode & 3) {
    case 0: handle = pOpenExistingFile(name, 0); break;
    case 1: handle = pOpenExistingFile(name, 1); break;
    case 2: handle = pOpenExistingFile(name, 2); break;
    default: handle = pOpenStripped(name, host::FileMode::Create); break;
  }
  return bValidHandle(handle);
}

int32_t MFile::iSize() {
  const int32_t position = iSeekFile(handle, 0, 1);
  const int32_t size = iSeekFile(handle, 0, 2);
  iSeekFile(handle, position, 0);
  return size;
}

MFileHandle pCreateNewFile(const char* name) {
  const char* rest = pStripDrivePrefix(name);
  if (!rest || !*rest) return kInvalidFileHandle;
  // A new file only: an existing one is reported as a failure, as the system does.
  if (host::get().fileExists(rest)) return kInvalidFileHandle;
  return pOpenStripped(name, host::FileMode::Create);
}

MFileHandle pOpenExistingFile(const char* name, int32_t access) {
  switch (access) {
    case 0: return pOpenStripped(name, host::FileMode::Read);
    case 1: return pOpenStripped(name, host::FileMode::Write);
    case 2: return pOpenStripped(name, host::FileMode::ReadWrite);
    default: return kInvalidFileHandle;
  }
}

bool bCloseFile(MFileHandle handle) {
  return bValidHandle(handle) && host::get().closeFile(handle);
}

bool bFileExists(const char* name) {
  const char* rest = pStripDrivePrefix(name);
  return rest != nullptr && *rest != '\0' && host::get().fileExists(rest);
}

bool bDeleteFile(const char* name) {
  const char* rest = pStripDrivePrefix(name);
  if (!rest || !*rest) return false;
  return host::get().deleteFile(rest);
}

bool bFlushFile(MFileHandle handle) { return bValidHandle(handle) && host::get().flushFile(handle); }

bool bRenameFile(const char* from, const char* to) {
  const char* source = pStripDrivePrefix(from);
  const char* target = pStripDrivePrefix(to);
  if (!source || !*source || !target || !*target) return false;
  return host::get().renameFile(source, target);
}

int32_t iReadFile(MFileHandle handle, void* buffer, int32_t n) {
  if (!bValidHandle(handle) || !buffer || n <= 0) return 0;
  return iByteCount(host::get().readFile(handle, buffer, n), n);
}

int32_t iWriteFile(MFileHandle handle, const void* buffer, int32_t n) {
  if (!bValidHandle(handle) || !buffer || n <= 0) return 0;
  return iByteCount(host::get().writeFile(handle, buffer, n), n);
}

int32_t iSeekFile(MFileHandle handle, int32_t distance, int32_t method) {
  if (!bValidHandle(handle)) return -1;
  host::Seek seek;
  switch (method) {
    case 0: seek = host::Seek::Begin; break;
    case 1: seek = host::Seek::Current; break;
    case 2: seek = host::Seek::End; break;
    default: return -1;
  }
  const int64_t position = host::get().seekFile(handle, distance, seek);
  // A position the 32-bit answer cannot carry is a failure, not a small number.
  if (position < 0 || position > std::numeric_limits<int32_t>::max()) return -1;
  return static_cast<int32_t>(position);
}

// --- Memory blocks ------------------------------------------------------------------------

MMemBlock::~MMemBlock() { vFree(); }

bool MMemBlock::bAllocate(uint32_t bytes, uint32_t flags) {
  if (kind != MEM_NONE) return false;
  size = bytes;
  if ((flags & 7) == 0) return false;
  // A block of 0 bytes still gets memory of its own, so that it counts as held.
  void* memory = host::get().allocate(bytes ? bytes : 1);
  if (!memory) return false;
  systemHandle = memory;
  locked = static_cast<uint8_t*>(memory);
  kind = MEM_FIXED;
  return true;
}

void MMemBlock::vFree() {
  if (kind == MEM_FIXED && systemHandle) host::get().release(systemHandle);
  systemHandle = nullptr;
  locked = nullptr;
  size = 0;
  kind = MEM_NONE;
}

uint8_t* MMemBlock::pAt(uint32_t offset) {
  if ((kind != MEM_FIXED && kind != MEM_LINEAR) || !locked) return nullptr;
  return locked + std::min(offset, size);
}

int32_t MMemBlock::iRead(uint32_t offset, void* buffer, uint32_t n) {
  return iTransfer(offset, buffer, n, false);
}

int32_t MMemBlock::iWrite(uint32_t offset, const void* buffer, uint32_t n) {
  // The shared body only reads from the buffer when copying into the block.
  return iTransfer(offset, const_cast<void*>(buffer), n, true);
}

int32_t MMemBlock::iTransfer(uint32_t offset, void* buffer, uint32_t n, bool toBlock) {
  if ((kind != MEM_FIXED && kind != MEM_LINEAR) || !locked || !buffer) return 0;
  offset = std::min(offset, size);
  n = std::min(n, size - offset);
  // The count is returned as a 32-bit signed number.
  n = std::min<uint32_t>(n, static_cast<uint32_t>(std::numeric_limits<int32_t>::max()));
  if (n == 0) return 0;
  if (toBlock) {
    vBlockCopy(buffer, locked + offset, n);
  } else {
    vBlockCopy(locked + offset, buffer, n);
  }
  return static_cast<int32_t>(n);
}

int32_t MMemBlock::iMapPages(uint32_t, uint32_t) { return 0; }
int32_t MMemBlock::iMapPage(uint32_t, uint32_t) { return 0; }
void MMemBlock::vFreePages() {}
int32_t iPageFrameStub() { return 0; }

// --- Disk services ---------------------------------------------------------------------

int32_t iCurrentDrive() { return host::get().currentDrive(); }

uint64_t iDriveFreeBytes64(int32_t drive) {
  if (drive < 0 || drive > 26) return 0;
  return host::get().freeBytes(drive);
}

uint32_t iDriveFreeBytes(int32_t drive) {
  return static_cast<uint32_t>(
      std::min<uint64_t>(iDriveFreeBytes64(drive), std::numeric_limits<uint32_t>::max()));
}

int32_t iDriveType(int32_t drive) {
  if (drive < 0 || drive > 26) return -1;
  switch (host::get().driveType(drive)) {
    case host::DriveType::Removable:
      return 0;
    case host::DriveType::Fixed:
    case host::DriveType::CdRom:
    case host::DriveType::RamDisk:
      return 1;
    default:
      return -1;
  }
}
