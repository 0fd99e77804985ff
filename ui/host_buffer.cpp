#include "ui/host_buffer.h"

#include <cstring>

#include "host/host.h"

bool MHostBuffer::bAllocate(size_t n) {
  vFree();
  if (n == 0) return false;
  void* memory = host::get().allocate(n);
  if (memory == nullptr) return false;
  std::memset(memory, 0, n);
  data = static_cast<char*>(memory);
  size = n;
  return true;
}

bool MHostBuffer::bCopyText(const char* text) {
  const size_t length = text != nullptr ? std::strlen(text) : 0;
  if (!bAllocate(length + 1)) return false;
  if (length > 0) std::memcpy(data, text, length);
  return true;
}

void MHostBuffer::vFree() {
  // A buffer still held when the program ends after its host has gone is left to
  // the system.
  if (data != nullptr && host::installed()) host::get().release(data);
  data = nullptr;
  size = 0;
}
