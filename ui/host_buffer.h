// A heap buffer of the host's memory, owned by the window or editor that holds it.
// The dialogs take their text copies from here rather than from the C++ heap, so
// that the host can refuse one and the refusal can be seen to be handled.
#pragma once

#include <cstddef>
#include <cstdint>

class MHostBuffer {
 public:
  MHostBuffer() = default;
  ~MHostBuffer() { vFree(); }
  MHostBuffer(const MHostBuffer&) = delete;
  MHostBuffer& operator=(const MHostBuffer&) = delete;

  // Replaces the buffer by n zeroed bytes; false (and no buffer) when refused.
  bool bAllocate(size_t n);
  // Replaces the buffer by a copy of the text with its zero; false (and no buffer)
  // when refused.
  bool bCopyText(const char* text);
  void vFree();

  char* pText() { return data; }
  const char* pText() const { return data; }
  size_t iSize() const { return size; }
  bool bHeld() const { return data != nullptr; }

 private:
  char* data = nullptr;
  size_t size = 0;
};
