// One data file of the installation, read either from a whole-file copy in memory,
// through a handle kept open between reads, or by opening the file for every read.
// The pack readers build on it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file.h"

// Open flags of MDataFile::bOpen.
enum EDataFileFlag : int32_t {
  DATA_FILE_MODE_MASK = 0x00FF,  // the MFile open mode (bit 2 is always added)
  DATA_FILE_CACHE = 0x0100,      // read the whole file into memory
  DATA_FILE_KEEP_OPEN = 0x0200,  // keep the handle open between reads
};

// What the player is told of a data file that cannot be had: its name without the
// drive prefix, and that it is broken when it is there but cannot be read, or that
// it is not found. Code page 932.
std::string sDataFileFault(const char* path);

class MDataFile {
 public:
  MDataFile() = default;
  virtual ~MDataFile();
  MDataFile(const MDataFile&) = delete;
  MDataFile& operator=(const MDataFile&) = delete;

  bool bOpen(const char* path, int32_t flags);
  void vClose();
  bool bCached() const { return cached; }

  // Reads the whole file into a memory block; the size, or -1.
  int32_t iCacheWhole();

  int32_t iSeek(int32_t offset, int32_t origin);
  int32_t iReadAt(int32_t offset, void* buffer, int32_t n);
  int32_t iRead(void* buffer, int32_t n);

  // Byte, 16- and 32-bit values; swap reads them big-endian. A value that cannot be
  // read whole gives -1 (the byte) or 0 (the words), and the ok flag, when given,
  // says whether the read was whole.
  int32_t iReadByteAt(int32_t offset);
  int32_t iReadByte();
  uint32_t iReadWordAt(int32_t offset, int32_t swap, bool* ok = nullptr);
  uint32_t iReadWord(int32_t swap, bool* ok = nullptr);
  uint32_t iReadLongAt(int32_t offset, int32_t swap, bool* ok = nullptr);
  uint32_t iReadLong(int32_t swap, bool* ok = nullptr);

  // The size of the file: known at once when cached, else asked of the file.
  int32_t iFileSize();
  int32_t iPosition() const { return position; }
  const std::string& sPath() const { return path; }

 protected:
  MFile handle;
  MMemBlock memoryCopy;
  std::string path;
  int32_t openMode = 4;
  bool cached = false;
  bool keptOpen = false;
  int32_t size = 0;
  int32_t position = 0;
};
